"""A fully automatic run through the real program: pass the maxim, choose 全自動 and press
Start by keyboard, wait for the lucky number, then read the three result boxes over AT-SPI:
each holds five different numbers 1 to 31 in the result format. One box is also copied as
a user copies it (a click, Ctrl+A, Ctrl+C): the clipboard holds what the box shows. Exit by
the menu's access keys."""

import re

import harness
from harness import LUCKY, RESULT_CAPTIONS, SET_FORMAT
from harness.atspi import text

# A run takes about 21 s: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
RUN_S = 90


def test_a_fully_automatic_run_read_back(app):
    harness.need_tools("xclip")
    boxes = app.result_boxes()
    assert text(boxes[LUCKY]) == "00"

    harness.step("choose 全自動 and press Start by keyboard")
    app.start_run(harness.Mode.FULLY_AUTOMATIC)

    harness.step("wait for the lucky number")
    lucky = app.wait_lucky_number(RUN_S)
    assert re.fullmatch(r"[0-9]{1,2}", lucky) and 1 <= int(lucky) <= 31, "lucky number %r" % lucky

    for row in RESULT_CAPTIONS:
        harness.step("read result box " + row)
        shown = text(boxes[row])
        match = SET_FORMAT.fullmatch(shown)
        assert match, "%s: %r is not a set" % (row, shown)
        numbers = [int(n) for n in match.groups()]
        assert all(1 <= n <= 31 for n in numbers), "%s: %s" % (row, numbers)
        assert len(set(numbers)) == 5, "%s: a number twice in %s" % (row, numbers)
        print("%s: %r" % (row, shown))

    harness.step("copy the third set as a user does: click, Ctrl+A, Ctrl+C")
    app.click(boxes["３組"])
    app.x.key("ctrl+a", "ctrl+c")
    third = text(boxes["３組"])
    harness.wait_until(lambda: app.x.clipboard() == third, harness.TIMEOUT_S, "the clipboard to hold %r" % third)

    harness.step("exit by the menu's access keys")
    app.exit_by_menu()
