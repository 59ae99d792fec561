"""The Windows program under Wine, driven as harness.driver.Copy drives the Linux one,
by keys and window titles alone: Wine shows no screen-reader tree. What a test reads, it
reads as a user copies it (Wine's clipboard is the X clipboard); the labels that only a
click selects, and 全自動 and Start for a run, are clicked where the window design puts
them.

    WineCopy.launch(session, prefix, exe, log="program", cwd=None, wrapper=()) -> WineCopy
                                     ``exe`` (a Unix path or a Windows one) in the
                                     harness.wine.WinePrefix ``prefix``; ``wrapper`` goes
                                     before wine (prefix.start); ``cwd`` defaults to the
                                     folder of ``exe``
    WineCopy.open(session, prefix, exe, ...)   launched and past the maxim

Beside what Copy does (windows by role, menus, the settings window, exit by the menu):

    app.choose_mode(mode), app.press_start()   clicks at the design's places
    app.start_run(mode)              both
    app.click_in_main(place)         a click in the middle of a design place (twips)
    app.copied_text(select=None)     what Ctrl+A, Ctrl+C put on the clipboard after ``select()``
    app.result_box_text(row)         a result box (0 to 2) by a click and copying
    app.lucky_number_text()          the lucky number's box, the same way
    app.box_text(wid)                a message box's text as Ctrl+C copies it
    app.set_clipboard(text)          ``text`` on the clipboard (an xclip of the session)
    app.shoot(name)                  a screenshot into $SORUVEKA_WINE_SHOTS, when set

Imported on demand (``from harness import wine_driver``), as harness.wine is.
"""

import os
import pathlib

from . import wine as _wine  # noqa: F401  (the prefix this driver's copies run in)
from .driver import Copy, Mode
from .proc import run
from .wait import WaitTimeout, wait_until

__all__ = ["WineCopy", "Mode", "TWIPS_PER_PX"]

# The main window's fixed client area and the places of its result boxes, in twips of
# the window design (15 to a pixel): the boxes take the focus only by a click.
TWIPS_PER_PX = 15
MAIN_CLIENT_TWIPS = (8670, 7485)
RESULT_BOXES_TWIPS = [(5460, 660, 2700, 480), (5460, 1260, 2700, 465), (5460, 1875, 2700, 450)]
LUCKY_BOX_TWIPS = (7515, 2565, 660, 540)
# The options inside their frame at 2010, 4425, and Start: a key sequence that depends on
# where the focus starts can lose a key on a busy machine under Wine; a click cannot.
MODE_OPTIONS_TWIPS = {Mode.FULLY_AUTOMATIC: (2010 + 200, 4425 + 255, 975, 420),
                      Mode.MANUAL: (2010 + 195, 4425 + 750, 975, 420)}
START_TWIPS = (525, 4455, 1260, 1260)
# Tries of a copy to the clipboard: a click or a key can be lost on a busy machine.
COPY_TRIES = 5
COPY_WAIT_S = 5


def windows_stage():
    """The Windows program's portable folder that the Windows build's CTest names in
    SORUVEKA_WINDOWS_STAGE (soruveka.exe with its DLLs and plugins); the test is skipped
    where it is not set."""
    from .config import skip
    stage = os.environ.get("SORUVEKA_WINDOWS_STAGE")
    if not stage:
        skip("SORUVEKA_WINDOWS_STAGE is not set (the Windows build's CTest sets it)")
    path = pathlib.Path(stage)
    assert (path / "soruveka.exe").is_file(), "no soruveka.exe in %s" % path
    return path


class WineCopy(Copy):
    # A whole window's wait under Wine on a busy machine.
    TIMEOUT_S = 90
    PRESS_KEY = "Return"

    def __init__(self, session, program, prefix):
        super().__init__(session, program)
        self.prefix = prefix

    @classmethod
    def launch(cls, session, prefix, exe, log="program", cwd=None, wrapper=()):
        folder = cwd or (exe.parent if hasattr(exe, "parent") else None)
        return cls(session, prefix.start(exe, log=log, cwd=folder, wrapper=wrapper), prefix)

    def pass_maxim(self):
        maxim = self.window("maxim")
        self.shoot("maxim")
        self.x.focus(maxim)
        self.x.key("Return")
        self.main = self.window("main")
        return self.main

    def shoot(self, name):
        shots = os.environ.get("SORUVEKA_WINE_SHOTS")
        if shots:
            run(["import", "-window", "root", os.path.join(shots, name + ".png")], 30, env=self.x.env())

    # -- a run, by clicks --------------------------------------------------------------
    def click_in_main(self, place):
        """Clicks the middle of a design place of the main window's client area, which
        lies at the bottom of the window, below the menu bar."""
        left, top, width, height = place
        _, _, w, h = self.x.geometry(self.main)
        client_w, client_h = (v // TWIPS_PER_PX for v in MAIN_CLIENT_TWIPS)
        x0 = max(0, (w - client_w) // 2)
        y0 = h - client_h - x0
        px = x0 + (left + width // 2) // TWIPS_PER_PX
        py = y0 + (top + height // 2) // TWIPS_PER_PX
        self.x.xdotool("mousemove", "--window", self.main, px, py, "click", 1)

    def choose_mode(self, mode):
        self.x.focus(self.main)
        self.click_in_main(MODE_OPTIONS_TWIPS[mode])

    def press_start(self):
        self.click_in_main(START_TWIPS)

    def start_run(self, mode=Mode.FULLY_AUTOMATIC):
        self.choose_mode(mode)
        self.press_start()

    # -- reading by copying ------------------------------------------------------------
    def set_clipboard(self, text):
        """Puts ``text`` on the clipboard: xclip keeps it until another program (the
        copy under Wine) takes the clipboard, and is ended with the session."""
        self.session.start(["sh", "-c", 'printf %s "$1" | exec xclip -selection clipboard -i -quiet', "sh", text],
                           log="xclip")
        wait_until(lambda: self.x.clipboard() == text, 10, "the marker %r on the clipboard" % text)

    def _copied(self, keys, before, what):
        for attempt in range(COPY_TRIES):
            marker = "(nothing copied, try %d)" % attempt
            self.set_clipboard(marker)
            before()
            self.x.key(*keys)
            try:
                return wait_until(lambda: (lambda t: t if t not in (None, marker) else None)(self.x.clipboard()),
                                  COPY_WAIT_S, what)
            except WaitTimeout:
                continue
        raise AssertionError("%s: nothing reached the clipboard after %d tries" % (what, COPY_TRIES))

    def copied_text(self, select=None):
        """The text that Ctrl+A, Ctrl+C put on the clipboard, after ``select()``."""
        return self._copied(("ctrl+a", "ctrl+c"), select or (lambda: None), "the copied text")

    def result_box_text(self, row):
        return self.copied_text(lambda: self.click_in_main(RESULT_BOXES_TWIPS[row]))

    def lucky_number_text(self):
        return self.copied_text(lambda: self.click_in_main(LUCKY_BOX_TWIPS))

    def box_text(self, box):
        """The text of the message box ``box`` as Ctrl+C copies it (Qt's message boxes on
        Windows put their title, text and buttons on the clipboard)."""
        return self._copied(("ctrl+c",), lambda: self.x.focus(box), "the box's text")
