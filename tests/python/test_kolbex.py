"""The kolbex module against kolbex-calc: the same analyses give the same doubles, bit for bit."""

import io
import os
import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import kolbex

SOURCE = Path(os.environ.get("KOLBEX_SOURCE", Path(__file__).resolve().parents[2]))
CALC = os.environ.get("KOLBEX_CALC", str(SOURCE / "build/ci/cli/kolbex-calc"))
FIXTURES = SOURCE / "tests/fixtures"

# The example data set, the 386 published analyses imported by their headings and the same in the table's
# layout, and a data set of three.
INPUTS = [
    SOURCE / "data/examples/garnets.gsg",
    FIXTURES / "import/real-garnets.csv",
    FIXTURES / "import/real_garnets_fixed.tsv",
    FIXTURES / "three_garnets.gsg",
]

# PET's example garnet and biotites, a clinopyroxene found by its composition.
PAIRS_CSV = """Point,Mineral,Position,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O
G083-12_grt1_rim,Grt,rim,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0
G083-12_grt1_core,Grt,core,38.40,0,21.80,33.10,5.50,2.1,1.10,0,0
G099_grt,Grt,,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0
G083-12_bt_m1,Bt,matrix,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9
G083-12_bt_m2,Bt,matrix,36.10,1.50,19.60,18.60,0.10,9.90,0.05,0.25,8.1
G083-12_bt_i1,Bt,inclusion,36.00,1.20,19.90,17.90,0.11,10.40,0.09,0.22,8.0
G099_px,,,53.14,.08,2.06,9.48,.11,11.3,22.57,1.33,0
"""


def run_calc(tmp_path, *args):
    done = subprocess.run([CALC, "--diagrams", str(tmp_path / "dat"), *map(str, args)], capture_output=True,
                          check=True)
    return done.stdout.decode("utf-8")


def read_csv(text, text_columns):
    """A tidy CSV as kolbex-calc wrote it: texts as texts (empty for none), each number by Python's float(),
    which gives the double its text stands for (pandas' own readers may round the last bit, or drop the
    sign of -0)."""
    frame = pd.read_csv(io.StringIO(text), dtype=str, keep_default_na=False)
    for name in frame.columns:
        if name not in text_columns:
            frame[name] = np.array([float(x) if x else np.nan for x in frame[name]], dtype=np.float64)
    return frame


def assert_same(frame, csv_frame, kinds):
    assert list(frame.columns) == list(csv_frame.columns)
    assert len(frame) == len(csv_frame)
    for name in frame.columns:
        if kinds[name] == "text":
            got = frame[name].fillna("").astype(str).tolist()
            assert got == csv_frame[name].fillna("").tolist(), name
        else:
            a = frame[name].to_numpy(dtype=np.float64)
            b = csv_frame[name].to_numpy(dtype=np.float64)
            # Bit for bit, NaN being NaN whatever its sign bit.
            a = np.where(np.isnan(a), np.nan, a)
            b = np.where(np.isnan(b), np.nan, b)
            assert a.tobytes() == b.tobytes(), (name, a[a.tobytes() != b.tobytes()][:5])


def kinds_of(frame):
    return dict(zip(frame["name"], frame["kind"]))


@pytest.mark.parametrize("path", INPUTS, ids=lambda p: p.name)
def test_the_module_and_kolbex_calc_give_the_same_doubles(path, tmp_path):
    columns = kolbex.columns()
    kinds = kinds_of(columns)
    text_columns = [n for n, k in kinds.items() if k == "text"]
    expected = read_csv(run_calc(tmp_path, "--format", "tidy", path), text_columns)
    from_path = kolbex.calculate(path)
    assert_same(from_path, expected, kinds)
    # The analyses read into a DataFrame and calculated from it: the same numbers again.
    analyses = kolbex.read(path)
    assert len(analyses) == len(expected)
    assert analyses.attrs["summary"][0]
    assert_same(kolbex.calculate(analyses), expected, kinds)


def test_pairs_are_those_of_kolbex_calc(tmp_path):
    path = tmp_path / "pairs.csv"
    path.write_text(PAIRS_CSV)
    run_calc(tmp_path, "--format", "tidy", "--pressure", "6", "--pairs", tmp_path / "p.csv", "--pair-summary",
             tmp_path / "s.csv", path)
    for got, written in ((kolbex.pairs(path, pressure=6), "p.csv"),
                         (kolbex.pair_summary(path, pressure=6), "s.csv")):
        text = [c for c in got.columns if got[c].dtype == object]
        expected = read_csv((tmp_path / written).read_text(), text)
        assert_same(got, expected, {c: "text" if c in text else "number" for c in got.columns})
    pairs = kolbex.pairs(path, pressure=6)
    assert len(pairs) == 4
    first = pairs.iloc[0]
    assert first["partner"] == "G083-12_bt_m1" and first["rule"] == "position"
    assert abs(first["lnKD"] - -2.08361) < 5e-6  # PET's example biotite and garnet
    assert "T_TFS78:outside_T" in first["flags"]
    # The garnet's own row has its averaged biotite and the temperatures of the pair.
    analyses = kolbex.calculate(path, pressure=6)
    assert analyses.loc[0, "Bt_P_kbar"] == 6 and not np.isnan(analyses.loc[0, "T_TFS78"])
    # Without a pressure no pair has a temperature.
    assert kolbex.calculate(path)["T_TFS78"].isna().all()
    # The garnets and the partners as two DataFrames pair as the one file does (the garnets' rows aside).
    table = pd.read_csv(io.StringIO(PAIRS_CSV), dtype={"Mineral": object, "Position": object})
    garnets, partners = table[table["Mineral"] == "Grt"], table[table["Mineral"] != "Grt"]
    apart = kolbex.pairs(garnets, partners=partners, pressure=6)
    pd.testing.assert_frame_equal(apart.drop(columns="garnet_row"), pairs.drop(columns="garnet_row"))


def test_any_accepted_heading_gives_the_same_analysis():
    """A probe's headings, total iron as FeO*, a unit in the heading, a Comment column for the sample, an
    empty cell as NaN: the same as the tidy names, and as a file would give."""
    oxides = {"SiO2": [36.7, 38.53], "TiO2": [0.75, np.nan], "Al2O3": [21.4, 21.85], "FeO": [29.9, 33.77],
              "MnO": [1.14, 4.86], "MgO": [0.9, 2.3], "CaO": [9.02, 0.87]}
    tidy = pd.DataFrame({"sample": ["alm", "rim"], **{k + "_wt": v for k, v in oxides.items()}})
    probe = pd.DataFrame({"Comment": ["alm", "rim"],
                          **{(k + "*" if k == "FeO" else k + " wt%"): v for k, v in oxides.items()}})
    a, b = kolbex.calculate(tidy), kolbex.calculate(probe)
    kinds = kinds_of(kolbex.columns())
    for name in a.columns:
        if kinds[name] == "number":
            np.testing.assert_array_equal(a[name].to_numpy(), b[name].to_numpy(), err_msg=name)
        else:
            assert a[name].tolist() == b[name].tolist(), name
    assert a["species"].tolist() == ["almandine", "almandine"]
    assert a.loc[0, "SiO2_wt"] == 36.7 and a.loc[1, "TiO2_wt"] == 0
    assert abs(a.loc[0, "Si_apfu"] - 2.949) < 5e-4  # the DHZ almandine, 2.949 Si on 12 oxygens
    assert a["Z_Si"].dtype == np.float64 and a["species"].dtype == object


def test_no_value_is_nan_never_the_previous_rows():
    """A pyrope without Fe2+ after an almandine, both with PET's biotite at 6 kbar: the garnet-biotite KD
    divides by the pyrope's Fe, so its pair fails and has no ln KD (the results table keeps the almandine's)."""
    biotite = {"Bt_P_kbar": 6, "Bt_AlVI_apfu": 0.50356, "Bt_Ti_apfu": 0.081326, "Bt_Fe2_apfu": 1.160101,
               "Bt_Mg_apfu": 1.131446}
    frame = pd.DataFrame({"sample": ["alm", "prp"], "SiO2": [36.7, 44.6], "Al2O3": [21.4, 25.3],
                          "FeO": [29.9, 0], "MgO": [0.9, 29.9], **{k: [v, v] for k, v in biotite.items()}})
    got = kolbex.calculate(frame)
    assert np.isfinite(got.loc[0, "Bt_lnKD"]) and np.isfinite(got.loc[0, "T_TFS78"])
    assert np.isnan(got.loc[1, "Bt_lnKD"]) and np.isnan(got.loc[1, "T_TFS78"])
    assert got.loc[1, "failed"] == "biotite_pair" and got.loc[0, "failed"] is None
    assert got.loc[1, "species"] == "pyrope"


def test_what_cannot_be_read_is_refused(tmp_path):
    with pytest.raises(ValueError, match="missing.csv"):
        kolbex.calculate(tmp_path / "missing.csv")
    with pytest.raises(ValueError):
        kolbex.read(tmp_path / "missing.csv")
    with pytest.raises(ValueError):
        kolbex.calculate(pd.DataFrame({"name": ["a"], "colour": ["red"]}))
    with pytest.raises(TypeError, match="colour"):
        kolbex.calculate(pd.DataFrame({"SiO2": [36.7], "Al2O3": [21.4], "FeO": [29.9]}), colour="red")
    with pytest.raises(ValueError, match="pressure"):
        kolbex.calculate(FIXTURES / "three_garnets.gsg", pressure=-1)
    with pytest.raises(TypeError):
        kolbex.calculate([1, 2, 3])


def test_the_columns_are_documented_and_those_of_kolbex_calc(tmp_path):
    columns = kolbex.columns()
    heading = run_calc(tmp_path, "--format", "tidy", FIXTURES / "three_garnets.gsg").split("\n", 1)[0]
    assert heading.split(",") == columns["name"].tolist()
    assert columns["name"].is_unique
    doc = (SOURCE / "docs/tidy_columns.md").read_text(encoding="utf-8")
    assert kolbex._kolbex.columns_markdown() in doc, "docs/tidy_columns.md differs from kolbex.columns()"


def test_uncertainty_names_its_quantities_as_the_tidy_table(tmp_path):
    path = tmp_path / "pairs.csv"
    path.write_text(PAIRS_CSV)
    report = kolbex.uncertainty(path, pressure=6, draws=200, seed=3)
    names = set(kolbex.columns()["name"])
    fractions = {"Fe3_ratio", "XMg", "XFe", "XCa", "XMn", "MgNumber", "XCaPrime", "group", "species"}
    assert set(report["quantity"]) - names <= fractions, set(report["quantity"]) - names - fractions
    assert {"Si_apfu", "Alm", "Bt_lnKD", "T_TFS78", "Cpx_lnKD", "T_TP85_Cpx", "species"} <= set(report["quantity"])
    # The value without draws is the calculation's own, for the garnet's results row.
    analyses = kolbex.calculate(path, pressure=6)
    own = report[(report["row"] == 2) & report["pair"].isna()].set_index("quantity")
    for name in ("Si_apfu", "Alm", "Bt_lnKD", "T_TFS78"):
        assert own.loc[name, "value"] == analyses.loc[0, name], name
    assert own.loc["species", "name"] == analyses.loc[0, "species"]
    assert (report["draws"] == 200).all() and (report["seed"] == "3").all()
    # The same seed gives the same numbers, on one thread or two.
    again = kolbex.uncertainty(path, pressure=6, draws=200, seed=3, threads=2)
    pd.testing.assert_frame_equal(report, again)
    assert report.attrs["caption"][0].startswith("Monte Carlo uncertainty: 200 draws")
    with pytest.raises(ValueError, match="draws"):
        kolbex.uncertainty(path, draws=50)
    # kolbex-calc's uncertainty table in tidy form holds the same doubles.
    run_calc(tmp_path, "--format", "tidy", "--pressure", "6", "--monte-carlo", "200", "--seed", "3",
             "--uncertainty", tmp_path / "u.csv", path)
    text = [c for c in report.columns if report[c].dtype == object]
    expected = read_csv((tmp_path / "u.csv").read_text(), text)
    assert_same(report, expected, {c: "text" if c in text else "number" for c in report.columns})


def test_calibrations():
    table = kolbex.calibrations()
    assert len(table) == 30
    assert not table.duplicated(["code", "pair"]).any()
    assert set(table["column"]) <= set(kolbex.columns()["name"])
    tfs78 = table[table["code"] == "TFS78"].iloc[0]
    assert (tfs78["pair"], tfs78["T_min"], tfs78["T_max"], tfs78["P_min"]) == ("Bt", 550, 800, 2.07)
    assert tfs78["citation"] == "Ferry & Spear (1978)"
    assert table[table["code"] == "TT76"].iloc[0][["T_min", "T_max"]].isna().all()


def test_version_is_the_programs():
    done = subprocess.run([CALC, "--version"], capture_output=True, text=True, check=True)
    assert done.stdout.strip() == "kolbex-calc " + kolbex.__version__
