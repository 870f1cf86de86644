"""Kolbex from Python: garnet analyses recalculated into formulas, named after Grew et al. (2013), and
their Fe2+-Mg exchange temperatures by thirty published calibrations, as pandas DataFrames.

The numbers are those of ``kolbex-calc --format tidy`` to the last bit: both run the one calculation of
Kolbex with "no value" as its fallback, so a step that fails leaves NaN, never another analysis's value.

Worked example::

    >>> import kolbex
    >>> analyses = kolbex.read("probe_session.csv")      # any file kolbex-calc reads
    >>> analyses.attrs["summary"][0]                      # what the reading found
    '37 analyses, 12 columns recognised, ...'
    >>> results = kolbex.calculate(analyses)
    >>> results[["sample", "species", "Si_apfu", "Alm", "Prp", "Grs", "flags"]]

    A DataFrame of your own works the same way, under any heading kolbex-calc accepts ("SiO2",
    "SiO2 wt%", "FeO*", "Sample", ...):

    >>> import pandas as pd
    >>> df = pd.DataFrame({"Sample": ["G1"], "SiO2": [37.4], "Al2O3": [21.2], "FeO": [33.1],
    ...                    "MgO": [3.9], "MnO": [0.6], "CaO": [3.3]})
    >>> kolbex.calculate(df).loc[0, ["species", "Alm", "Prp"]]

The columns, their units and meanings: :func:`columns`. Garnet-partner pairs: :func:`pairs`,
:func:`pair_summary`. Monte Carlo uncertainty: :func:`uncertainty`. The calibrations and their published ranges: :func:`calibrations`.
"""

import os

import numpy as np
import pandas as pd

from . import _kolbex

__version__ = _kolbex.version

__all__ = ["read", "calculate", "pairs", "pair_summary", "uncertainty", "calibrations", "columns",
           "__version__"]


def _frame(columns, order, summary=None):
    frame = pd.DataFrame({name: columns[name] for name in order}, columns=list(order))
    if summary is not None:
        frame.attrs["summary"] = list(summary)
    return frame


def _table(frame):
    """A DataFrame's headings and its columns in bulk: numbers as arrays of doubles, anything else as
    texts (None for an empty cell)."""
    headings, columns = [], []
    for name in frame.columns:
        column = frame[name]
        headings.append(str(name))
        if pd.api.types.is_bool_dtype(column.dtype):
            columns.append(np.where(column.to_numpy(), "True", "False").tolist())
        elif pd.api.types.is_numeric_dtype(column.dtype):
            columns.append(np.ascontiguousarray(column.to_numpy(dtype=np.float64, na_value=np.nan)))
        else:
            values = column.astype(object)
            columns.append(values.where(values.notna(), None).tolist())
    return headings, columns


def _path(value):
    if isinstance(value, (str, os.PathLike)):
        return os.fspath(value)
    return None


def _run(analyses, partners, pressure, options, draws=None):
    draws = draws or {}
    no_headings = bool(options.pop("no_headings", False))
    keep_negatives = options.pop("keep_negatives", None)
    if pressure is not None:
        options["pressure"] = float(pressure)
    if partners is not None and _path(partners) is None:
        if not isinstance(partners, pd.DataFrame):
            raise TypeError("partners must be a path or a DataFrame")
        partners = tuple(_table(partners))
    elif partners is not None:
        partners = _path(partners)
    path = _path(analyses)
    if path is not None:
        return _kolbex.calculate_file(path, no_headings, partners, options, draws)
    if not isinstance(analyses, pd.DataFrame):
        raise TypeError("analyses must be a path or a DataFrame")
    # The analyses of read() keep their negative values as the file had them, and their rows.
    if keep_negatives is None:
        keep_negatives = "source" in analyses.attrs
    rows = None
    if "row" in analyses.columns:
        rows = analyses["row"].to_numpy(dtype=np.float64)
        analyses = analyses.drop(columns="row")
    headings, columns = _table(analyses)
    out = _kolbex.calculate_table(headings, columns, bool(keep_negatives), partners, options, draws)
    if rows is not None and len(out["columns"]["row"]) == len(rows):
        out["columns"]["row"] = rows
    return out


def read(path, no_headings=False):
    """The analyses of a file, read through the front door of Kolbex (the one kolbex-calc uses): a data set
    (.gsg), a workbook (.xlsx, .xls) or a text separated by commas, semicolons or TABs, imported by its
    column headings or, without a heading row, in the analysis table's layout.

    Returns a DataFrame, one row per analysis: ``row`` (the file's row, 1 the first), ``sample``, the
    oxides in wt% (``SiO2_wt`` ... ``Lu2O3_wt``), ``cubic``, the partner-mineral inputs (``Bt_P_kbar``,
    ``Bt_AlVI_apfu`` ...), and what the file says beyond them (``rock_sample``, ``position``,
    ``pair_key``, ``P_kbar``). ``df.attrs["summary"]`` holds what the reading found and did, one line each,
    and ``df.attrs["partners"]`` the number of partner analyses in the file (``calculate(path)`` pairs
    them), ``df.attrs["source"]`` the path. Raises ValueError when the file cannot be read or holds no
    analysis.
    """
    out = _kolbex.read(os.fspath(path), no_headings)
    frame = _frame(out, out["order"], out["summary"])
    frame.attrs["partners"] = out["partners"]
    frame.attrs["source"] = os.fspath(path)
    return frame


def calculate(analyses, partners=None, pressure=None, **options):
    """Every analysis recalculated: its formula, sites, charge classes, name, anion site, end-members and
    exchange temperatures, one row per analysis under the tidy names (see :func:`columns`).

    ``analyses``: a path (read as :func:`read` reads it, with the partner analyses it holds) or a DataFrame
    whose columns carry any heading kolbex-calc accepts for an oxide ("SiO2", "SiO2 wt%", "FeO*",
    "FeOt", "Fe2O3T" ...), the sample ("Sample", "Comment" ...), and optionally a mineral, rock sample,
    position, pair key and pressure; the tidy input names of :func:`read` are accepted too.
    ``partners``: partner analyses (biotite, clinopyroxene, orthopyroxene) as a path or a DataFrame of
    oxides with a mineral column; each garnet is paired within its sample. ``pressure``: kbar, for every
    pair without its own.

    Options: ``input_pressure`` (TT76 and TFS78 use the entered pressure), ``ganguly`` (Ganguly's 1979
    form of TG79), ``total_range=(98, 102)``, ``sample_rule`` ("upto:_", "prefix:N", "whole"),
    ``pyroxene_fe2``, ``no_headings`` (a file read in the table's layout), ``keep_negatives`` (negative values
    of a DataFrame kept rather than set to 0; the default for a DataFrame of :func:`read`, which holds them as
    the file had them). A ``row`` column (as :func:`read` gives) numbers the rows of the result.

    Numbers are float64, NaN for no value; texts (``species``, ``flags`` ...) are str, None for none.
    ``df.attrs["summary"]`` holds what the reading, the pairing and the quality checks said.
    """
    out = _run(analyses, partners, pressure, dict(options))
    return _frame(out["columns"], out["order"], out["summary"])


def pairs(analyses, partners=None, pressure=None, **options):
    """The garnet-partner pairs of :func:`calculate`'s analyses, one row per pair: the garnet's row and
    sample, the partner, the pairing rule, the pressure and where it came from, the partner's formula, ln KD,
    the ten temperatures of its mineral (``T_TFS78`` ...) and their range flags."""
    out = _run(analyses, partners, pressure, dict(options))
    return _frame(out["pairs"], out["pairs_order"], out["summary"])


def pair_summary(analyses, partners=None, pressure=None, **options):
    """The pairs by sample, mineral and calibration: how many, how many with a temperature or without a
    pressure, and the median, least and greatest temperature."""
    out = _run(analyses, partners, pressure, dict(options))
    return _frame(out["pair_summary"], out["pair_summary_order"], out["summary"])


def uncertainty(analyses, partners=None, pressure=None, draws=1000, seed=1, sigma=None, threads=1,
                **options):
    """Monte Carlo uncertainty of :func:`calculate`'s analyses: each analysis's oxides (and its pairs'
    partner oxides and pressures) drawn ``draws`` times (100 to 100,000) from normal distributions of their
    1 sigma, each draw calculated anew. The sigmas: an analysis's own sigma columns ("SiO2 σ", "SiO2 SD" ...),
    else ``sigma``, a sigma file (CSV of quantity, sigma, unit), else the default concentration bands.
    ``seed`` makes the run repeatable; ``threads`` 1 or 2 give the same numbers.

    Returns a DataFrame, one row per quantity of an analysis or pair: ``row``, ``analysis``, ``pair``,
    ``kind``, ``quantity`` (the tidy column it describes: ``Si_apfu``, ``Alm``, ``Bt_lnKD``, ``T_TFS78``;
    ``group`` or ``species`` with ``name`` the one named), ``value`` (without draws), ``median``, ``sd``,
    ``p2_5``, ``p97_5``, ``valid`` (draws with a value), ``share`` (of draws naming it, or of a temperature's
    valid draws outside its calibration's range), ``scatter_minus``, ``scatter_plus`` (the publication's
    quoted scatter, never added to the draws' spread), ``draws``, ``seed``, ``sigma_source``.
    ``df.attrs["caption"]`` says how the run was made.
    """
    draws_options = {"draws": int(draws), "seed": int(seed), "threads": int(threads), "sigma": _path(sigma)}
    out = _run(analyses, partners, pressure, dict(options), draws_options)
    frame = _frame(out["uncertainty"], out["uncertainty_order"], out["summary"])
    frame.attrs["caption"] = list(out["uncertainty_caption"])
    return frame


def calibrations():
    """The thirty calibrations: code, the tidy column of their temperature, partner mineral, publication
    (citation and reference), the published range as text, and its temperature (degrees Celsius) and
    pressure (kbar) limits, NaN where the publication gives none."""
    rows = _kolbex.calibrations()
    names = ["code", "column", "pair", "citation", "reference", "range", "T_min", "T_max", "P_min", "P_max"]
    return pd.DataFrame(rows, columns=names)


def columns():
    """The tidy columns of :func:`calculate`: name, unit, kind (number or text) and meaning."""
    return pd.DataFrame(_kolbex.columns(), columns=["name", "unit", "kind", "meaning"])

