#!/usr/bin/python3
"""Checks that the committed input template Kolbex.xls is what make_xls_template.py writes from today's
column table (engine/analysis_columns.h), so a changed heading, colour or width cannot leave the .xls
behind the .xlsx, which is written at every build.

xlwt writes no time, user or random bytes of its own (its last-saved-by name is the fixed text "None"), so
the same table gives the same file, byte for byte, and the two files are compared whole. Exits 77, which
ctest counts as skipped, when python3-xlwt is not installed.
"""
import importlib.util
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "make_xls_template.py")
COMMITTED = os.path.join(HERE, "Kolbex.xls")


def main():
    if importlib.util.find_spec("xlwt") is None:
        print("skipped: python3-xlwt is not installed")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        written = os.path.join(folder, "Kolbex.xls")
        run = subprocess.run([sys.executable, SCRIPT, written], capture_output=True, text=True)
        if run.returncode != 0:
            print("make_xls_template.py failed (exit %d):\n%s%s" % (run.returncode, run.stdout, run.stderr))
            return 1
        fresh = open(written, "rb").read()
    committed = open(COMMITTED, "rb").read()
    if fresh == committed:
        return 0
    first = next((i for i, (a, b) in enumerate(zip(fresh, committed)) if a != b),
                 min(len(fresh), len(committed)))
    print("%s is not what make_xls_template.py writes: %d bytes written, %d committed, first difference at "
          "byte %d. Write it again with\n    /usr/bin/python3 %s"
          % (COMMITTED, len(fresh), len(committed), first, SCRIPT))
    return 1


if __name__ == "__main__":
    sys.exit(main())
