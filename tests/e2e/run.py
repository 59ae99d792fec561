"""Runs one file of end-to-end tests, as CTest does:

    /usr/bin/python3 tests/e2e/run.py tests/e2e/test_x.py [pytest options]

Status: pytest's, except 77 (CTest's "skipped") when every test of the file was skipped
or pytest itself is missing, like any other tool a test needs, and 1 when the file holds
no test (pytest's 5, which must not pass for an empty file).
"""

import os
import sys

SKIPPED = 77


class _Outcomes:
    def __init__(self):
        self.ran = 0
        self.skipped = 0

    def pytest_runtest_logreport(self, report):
        if report.when == "call" or (report.when == "setup" and report.outcome != "passed"):
            if report.skipped:
                self.skipped += 1
            else:
                self.ran += 1


def main(argv):
    try:
        import pytest
    except ImportError:
        print("SKIP: pytest is missing (Debian: python3-pytest)", file=sys.stderr)
        return SKIPPED
    os.environ["PYTHONDONTWRITEBYTECODE"] = "1"
    sys.dont_write_bytecode = True
    outcomes = _Outcomes()
    # One line per test, written at once: when CTest ends a file at its timeout, what it
    # shows says which test was running.
    sys.stdout.reconfigure(line_buffering=True)
    status = pytest.main(["-v", "-rs", "-p", "no:cacheprovider", "-o", "console_output_style=classic"] + argv[1:],
                         plugins=[outcomes])
    if status == 5:
        print("FAIL: no test collected", file=sys.stderr)
        return 1
    if status == 0 and outcomes.ran == 0 and outcomes.skipped > 0:
        return SKIPPED
    return int(status)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
