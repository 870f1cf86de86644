#!/usr/bin/python3
"""kolbex.calculate over 100,000 analyses in a DataFrame against kolbex-calc --format tidy over the same
analyses as a CSV file: the 386 published analyses of tests/fixtures/import/real-garnets.csv repeated,
every sample name its own.

    PYTHONPATH=build/ci/python /usr/bin/python3 bench/python_bench.py build/ci/cli/kolbex-calc

Prints the best of three of each (seconds) and their ratio. The DataFrame is made before the clock starts;
kolbex-calc's time includes reading the file, writing its CSV and its diagram data files.
"""

import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pandas as pd

import kolbex

ROOT = Path(__file__).resolve().parents[1]
COUNT = 100_000
OXIDES = ["SiO2", "TiO2", "ZrO2", "Al2O3", "Cr2O3", "V2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "ZnO",
          "Y2O3", "F", "H2O"]


def analyses():
    source = pd.read_csv(ROOT / "tests/fixtures/import/real-garnets.csv", float_precision="round_trip")
    frame = source[["sample", *OXIDES]]
    frame = pd.concat([frame] * (COUNT // len(frame) + 1), ignore_index=True).iloc[:COUNT].copy()
    frame["sample"] = frame["sample"] + "_" + frame.index.astype(str)
    return frame


def best_of(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    calc = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/ci/cli/kolbex-calc")
    frame = analyses()
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "analyses.csv"
        frame.to_csv(path, index=False)
        command = [calc, "--format", "tidy", "--diagrams", folder, "--results", str(Path(folder) / "tidy.csv"),
                   str(path)]
        cli = best_of(3, lambda: subprocess.run(command, check=True, stderr=subprocess.DEVNULL))
        result = None

        def python():
            nonlocal result
            result = kolbex.calculate(frame)

        module = best_of(3, python)
    assert len(result) == COUNT, len(result)
    print(f"analyses: {COUNT}")
    print(f"kolbex-calc --format tidy (file): {cli:.2f} s")
    print(f"kolbex.calculate (DataFrame):     {module:.2f} s")
    print(f"ratio module / kolbex-calc:       {module / cli:.2f}")
    return 0 if module <= 1.5 * cli else 1


if __name__ == "__main__":
    sys.exit(main())
