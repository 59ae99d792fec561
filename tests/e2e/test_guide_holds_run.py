"""The winning-numbers guide's box holds a run. A fully automatic run is started by
keyboard and the guide opened with Alt+L during its chase; the box stays open longer than
the chase, the first flash phase and the first pause together. Meanwhile the main window
shows the same pixels, and over AT-SPI the first result box still reads "LOTO Number 1"
and the lucky number "00". Once the box is closed with Return, the clipboard holds the
page's address, the discs move again, and the run goes on to its end: three sets and a
lucky number."""

import re

import harness
from harness import TITLES
from harness.atspi import Role, State, find, labels_by_caption, states, text

GUIDE = "当選番号案内"
ADDRESS = "http://www.takarakuji-official.jp/takarakuji/prize.html"
ROWS = ["１組", "２組", "３組"]
LUCKY = "本日のラッキー数字"
# Chase 2.79 s, then a 3 s flash phase and a 3 s pause: a run that went on behind the
# box would have drawn its first set by the end of the hold.
HOLD_S = 12.0
SHOTS = 8
RUN_S = 90
SET_FORMAT = re.compile(r" ([0-9]+)   ([0-9]+)   ([0-9]+)   ([0-9]+)   ([0-9]+)")


def picture(s, wid):
    """The window's pixels as the X server holds them."""
    return s.run(["import", "-window", str(wid), "rgb:-"], 20, check=True, binary=True).stdout


def test_guide_box_holds_the_run(a11y_desktop):
    s, x, reader = a11y_desktop, a11y_desktop.x, a11y_desktop.reader
    harness.need_tools("import", "xclip")
    harness.step("start, pass the maxim, choose 全自動 and press Start by keyboard")
    program = s.start([s.copy_program(harness.need_exe())])
    x.focus(x.wait_window(TITLES["maxim"], program))
    x.key("Return")
    main = x.wait_window(TITLES["main"], program)
    frame = reader.frame(program, TITLES["main"])
    boxes = harness.wait_until(lambda: set(ROWS + [LUCKY]) <= set(labels_by_caption(frame)) and labels_by_caption(frame),
                               harness.TIMEOUT_S, "the four boxes labelled by their captions")
    start = find(frame, Role.PUSH_BUTTON, "Start", timeout=harness.TIMEOUT_S)
    # The focus opens on 設定; seven Tabs reach the mode group, Up selects 全自動, and
    # six more pass the three result boxes and the lucky number to reach Start.
    x.focus(main)
    x.key(*["Tab"] * 7, "Up", *["Tab"] * 6, "space")
    harness.wait_until(lambda: State.ENABLED not in states(start), 10, "Start locked by the run")
    first = picture(s, main)
    harness.wait_until(lambda: picture(s, main) != first, 10, "the chase to move the marker")

    harness.step("Alt+L opens the guide's box during the chase; behind it nothing changes")
    x.key("alt+l")
    box = x.wait_window(GUIDE, program)
    harness.pause(0.3)  # a frame drawn just before the box came up reaches the screen
    held = picture(s, main)
    for shot in range(SHOTS):
        harness.pause(HOLD_S / SHOTS)
        assert picture(s, main) == held, "the main window changed while the guide's box was open (shot %d)" % shot
        assert text(boxes[ROWS[0]]) == "LOTO Number 1", "a set was drawn behind the box: %r" % text(boxes[ROWS[0]])
        assert text(boxes[LUCKY]) == "00"
    assert program.alive()

    harness.step("Return closes the box: the address is on the clipboard and the run goes on")
    x.focus(box)
    x.key("Return")
    x.wait_gone(GUIDE)
    assert harness.wait_until(lambda: x.clipboard() == ADDRESS and x.clipboard(), 10,
                              "the address on the clipboard") == ADDRESS
    harness.wait_until(lambda: picture(s, main) != held, 10, "the discs to move again after the box closed")

    harness.step("the run ends with three sets and a lucky number")
    lucky = harness.wait_until(lambda: text(boxes[LUCKY]) != "00" and text(boxes[LUCKY]), RUN_S,
                               "the lucky number")
    assert re.fullmatch(r"[0-9]{1,2}", lucky) and 1 <= int(lucky) <= 31, "lucky number %r" % lucky
    for row in ROWS:
        match = SET_FORMAT.fullmatch(text(boxes[row]) or "")
        assert match, "%s: %r is not a set" % (row, text(boxes[row]))
        assert len(set(match.groups())) == 5, "%s: a number twice" % row

    harness.step("closing the main window ends the program with status 0")
    x.close(main)
    assert program.wait(harness.TIMEOUT_S, "the program to end after its main window closed") == 0, program.output()
