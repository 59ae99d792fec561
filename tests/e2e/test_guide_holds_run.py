"""The winning-numbers guide's box holds a run. A fully automatic run is started by
keyboard and the guide opened with Alt+L during its chase; the box stays open longer than
the chase, the first flash phase and the first pause together. Meanwhile the main window
shows the same pixels, and over AT-SPI the first result box still reads "LOTO Number 1"
and the lucky number "00". Once the box is closed with Return, the clipboard holds the
page's address, the discs move again, and the run goes on to its end: three sets and a
lucky number."""

import re

import harness
from harness import LUCKY, RESULT_CAPTIONS, SET_FORMAT
from harness.atspi import State, states, text

ADDRESS = "http://www.takarakuji-official.jp/takarakuji/prize.html"
# Chase 2.79 s, then a 3 s flash phase and a 3 s pause: a run that went on behind the
# box would have drawn its first set by the end of the hold.
HOLD_S = 12.0
SHOTS = 8
RUN_S = 90


def picture(app):
    """The main window's pixels as the X server holds them."""
    return app.session.run(["import", "-window", str(app.main), "rgb:-"], 20, check=True, binary=True).stdout


def test_guide_box_holds_the_run(app):
    harness.need_tools("import", "xclip")
    harness.step("choose 全自動 and press Start by keyboard")
    boxes = app.result_boxes()
    start = app.button("Start")
    app.start_run(harness.Mode.FULLY_AUTOMATIC)
    harness.wait_until(lambda: State.ENABLED not in states(start), 10, "Start locked by the run")
    first = picture(app)
    harness.wait_until(lambda: picture(app) != first, 10, "the chase to move the marker")

    harness.step("Alt+L opens the guide's box during the chase; behind it nothing changes")
    app.open_guide()
    harness.pause(0.3)  # a frame drawn just before the box came up reaches the screen
    held = picture(app)
    for shot in range(SHOTS):
        harness.pause(HOLD_S / SHOTS)
        assert picture(app) == held, "the main window changed while the guide's box was open (shot %d)" % shot
        assert text(boxes[RESULT_CAPTIONS[0]]) == "LOTO Number 1", \
            "a set was drawn behind the box: %r" % text(boxes[RESULT_CAPTIONS[0]])
        assert text(boxes[LUCKY]) == "00"
    assert app.alive()

    harness.step("Return closes the box: the address is on the clipboard and the run goes on")
    app.close_guide()
    assert harness.wait_until(lambda: app.x.clipboard() == ADDRESS and app.x.clipboard(), 10,
                              "the address on the clipboard") == ADDRESS
    harness.wait_until(lambda: picture(app) != held, 10, "the discs to move again after the box closed")

    harness.step("the run ends with three sets and a lucky number")
    lucky = app.wait_lucky_number(RUN_S)
    assert re.fullmatch(r"[0-9]{1,2}", lucky) and 1 <= int(lucky) <= 31, "lucky number %r" % lucky
    for row in RESULT_CAPTIONS:
        match = SET_FORMAT.fullmatch(text(boxes[row]) or "")
        assert match, "%s: %r is not a set" % (row, text(boxes[row]))
        assert len(set(match.groups())) == 5, "%s: a number twice" % row

    harness.step("closing the main window ends the program with status 0")
    app.close_main()
