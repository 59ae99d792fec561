"""A fully automatic run through the real program: pass the maxim, choose 全自動 and press
Start by keyboard, wait for the lucky number, then read the three result boxes over AT-SPI:
each holds five different numbers 1 to 31 in the result format. One box is also copied as
a user copies it (a click, Ctrl+A, Ctrl+C): the clipboard holds what the box shows. Exit by
the menu's access keys."""

import re

import harness
from harness import TITLES
from harness.atspi import centre, labels_by_caption, text

ROWS = ["１組", "２組", "３組"]
LUCKY = "本日のラッキー数字"
# A run takes about 21 s: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
RUN_S = 90
SET_FORMAT = re.compile(r" ([0-9]+)   ([0-9]+)   ([0-9]+)   ([0-9]+)   ([0-9]+)")


def test_a_fully_automatic_run_read_back(a11y_desktop):
    s, x, reader = a11y_desktop, a11y_desktop.x, a11y_desktop.reader
    harness.need_tools("xclip")
    harness.step("start and pass the maxim")
    program = s.start([s.copy_program(harness.need_exe())])
    x.focus(x.wait_window(TITLES["maxim"], program))
    x.key("Return")
    main = x.wait_window(TITLES["main"], program)
    frame = reader.frame(program, TITLES["main"])
    boxes = harness.wait_until(lambda: set(ROWS + [LUCKY]) <= set(labels_by_caption(frame)) and labels_by_caption(frame),
                               harness.TIMEOUT_S, "the four boxes labelled by their captions")
    assert text(boxes[LUCKY]) == "00"

    harness.step("choose 全自動 and press Start by keyboard")
    # The focus opens on 設定; seven Tabs reach the mode group, Up selects 全自動, and
    # six more pass the three result boxes and the lucky number to reach Start.
    x.focus(main)
    x.key(*["Tab"] * 7, "Up", *["Tab"] * 6, "space")

    harness.step("wait for the lucky number")
    lucky = harness.wait_until(lambda: text(boxes[LUCKY]) != "00" and text(boxes[LUCKY]), RUN_S,
                               "the lucky number")
    assert re.fullmatch(r"[0-9]{1,2}", lucky) and 1 <= int(lucky) <= 31, "lucky number %r" % lucky

    for row in ROWS:
        harness.step("read result box " + row)
        shown = text(boxes[row])
        match = SET_FORMAT.fullmatch(shown)
        assert match, "%s: %r is not a set" % (row, shown)
        numbers = [int(n) for n in match.groups()]
        assert all(1 <= n <= 31 for n in numbers), "%s: %s" % (row, numbers)
        assert len(set(numbers)) == 5, "%s: a number twice in %s" % (row, numbers)
        print("%s: %r" % (row, shown))

    harness.step("copy the third set as a user does: click, Ctrl+A, Ctrl+C")
    x.click(*centre(boxes["３組"]))
    x.key("ctrl+a", "ctrl+c")
    third = text(boxes["３組"])
    harness.wait_until(lambda: x.clipboard() == third, harness.TIMEOUT_S, "the clipboard to hold %r" % third)

    harness.step("exit by the menu's access keys")
    x.choose_menu(main, "f", "x")
    assert program.wait(harness.TIMEOUT_S, "the program to end after 終了") == 0, program.output()
