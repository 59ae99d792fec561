"""Closing the main window at five random moments of a real roulette run: the process
ends with status 0 every time. Runs 1, 3 and 5 are fully automatic, 2 and 4 manual with a
click of Stop at a random moment before the close. Controls are clicked where AT-SPI says
they are; the moments come from a seed that the test prints."""

import os
import random

import harness
from harness.atspi import State, states

# A run: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
RUN_S = 22


def test_closing_during_a_run_ends_with_status_0(a11y_desktop):
    seed = int(os.environ.get("SORUVEKA_TEST_SEED", random.SystemRandom().randrange(1 << 30)))
    print("seed %d (SORUVEKA_TEST_SEED repeats it)" % seed)
    chance = random.Random(seed)
    for run in range(1, 6):
        automatic = run % 2 == 1
        mode = "automatic" if automatic else "manual"
        harness.step("run %d: start and close the maxim box" % run)
        app = harness.Copy.launch(a11y_desktop, log="run%d" % run)
        app.close_maxim()
        start = app.button("Start")
        if automatic:
            harness.step("run %d: choose 全自動" % run)
            option = app.option(harness.Mode.FULLY_AUTOMATIC.value)
            app.click(option)
            harness.wait_until(lambda: State.CHECKED in states(option), harness.TIMEOUT_S, "全自動 chosen")

        harness.step("run %d (%s): press Start" % (run, mode))
        app.click(start)
        harness.wait_until(lambda: State.ENABLED not in states(start), harness.TIMEOUT_S,
                           "Start disabled by the run it started")
        at = round(chance.uniform(0, RUN_S), 1)
        if not automatic:
            stop_at = round(chance.uniform(0, at), 1)
            harness.pause(stop_at)
            harness.step("run %d (%s): press Stop %.1f s after Start" % (run, mode, stop_at))
            app.click(app.button("Stop"))
            harness.pause(at - stop_at)
        else:
            harness.pause(at)

        harness.step("run %d (%s): close the main window %.1f s after Start" % (run, mode, at))
        assert app.alive(), "the program ended before it was closed: %s" % app.program.output()
        app.close_main()
        print("run %d: %s, closed %.1f s after Start: status 0" % (run, mode, at))
