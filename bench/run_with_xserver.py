#!/usr/bin/python3
"""Runs a benchmark on an X server of its own, the one the end-to-end tests use
(tests/e2e/harness: Xvfb under the X server start lock, so a benchmark can run beside
the tests), with DISPLAY set for it, and a D-Bus session bus of its own (without one, a
program's D-Bus library autolaunches a bus through the X server, which outlives the run),
and ends both afterwards:

    bench/run_with_xserver.py [--timeout SECONDS] PROGRAM [ARGS...]

The program's own environment is kept otherwise (but DBUS_SESSION_BUS_ADDRESS). Its status is the status; a program
still running after SECONDS (default 3600) is killed with what it started (status 124).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.dont_write_bytecode = True

import harness  # noqa: E402

TIMED_OUT = 124


def main(argv):
    args = argv[1:]
    limit = 3600.0
    if len(args) >= 2 and args[0] == "--timeout":
        limit = float(args[1])
        args = args[2:]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with harness.Session(prefix="soruveka-bench-") as session:
        x = session.x_server()
        bus = session.session_bus()
        print("X server %s, session bus %s" % (x.display, bus.address), flush=True)
        # The work folder in the environment: what the benchmark leaves running is found
        # and killed by the session's leftover check.
        env = dict(os.environ, DISPLAY=x.display, DBUS_SESSION_BUS_ADDRESS=bus.address,
                   SORUVEKA_BENCH_WORK=str(session.work) + "/")
        # No log: the figures go straight to our output.
        program = harness.Program(args, None, env=env)
        try:
            return program.wait(limit, "the benchmark to end")
        except harness.WaitTimeout as error:
            print("run_with_xserver: %s" % error, file=sys.stderr)
            return TIMED_OUT
        finally:
            program.kill()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
