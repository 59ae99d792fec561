"""The program as a user drives it: the one place that knows its windows, where the focus
goes and which keys reach a control. A test says what it does (``start_run()``,
``open_settings()``, ``exit_by_menu()``) and checks what it promises.

    portable_copy(session) -> Path       the executable alone in session.work/"app"
                                         (copied on the first call; later calls give it)
    Copy.launch(session, cmd=None, log="program", env=None, cwd=None) -> Copy
                                         started (the portable copy unless ``cmd``); its
                                         maxim is on the way
    Copy.open(session, ...) -> Copy      launched and past the maxim: the main window shown
    Copy(session, program)               a copy around a harness.Program already started

    app.program, app.x, app.session      the process, the X server, the session
    app.main, app.settings               window ids, once shown (None before)

Windows, by role (a key of TITLES) or by title, and menus by access keys:

    app.window(name, timeout=None) -> wid    the first shown window; fails when the copy ends
    app.windows(name) -> [wid]           the windows so titled shown now (no wait)
    app.gone(name)                       waits until no such window is shown
    app.pass_maxim() -> wid              Return on the maxim box; the main window
    app.close_maxim() -> wid             the maxim box's close box; the main window
    app.open_menu_item(menu_key, item_key, window="main")   Alt+menu_key, then item_key
    app.press_focused(window="main")     the key that presses a push button (PRESS_KEY), on
                                         the one that has the focus
    app.open_settings() -> wid           by the 設定 button, focused when the main window opens
    app.type_profile(values)             each value into a field, Return to the next (each
                                         field opens selected)
    app.save_settings()                  ファイル → 設定保存 of the settings window
    app.close_settings()                 ファイル → 閉じる; waits until it is gone
    app.open_blood_types() -> wid        from the first field, Tab to 参照 and Space
    app.open_era_table() -> wid          from the first field, Tab to 西暦参照 and Return
    app.dismiss(name)                    Return on a message box (say "save_box"); waits
                                         until it is gone
    app.open_guide() -> wid              Alt+L in the main window: the guide's box
    app.close_guide()                    dismisses it
    app.exit_by_menu()                   ファイル → 終了; the copy ends with status 0
    app.close_main()                     the main window's close box; status 0
    app.close()                          open settings windows and the main window by their
                                         close boxes; status 0
    app.ended(what) / app.alive()        asserts status 0 within the deadline / still runs

The keyboard, by the focus orders of harness.config:

    app.tab_to(target, order=MAIN_FOCUS_ORDER, start=None)   Tab from ``start`` (the
                                         stop where the window opens its focus) to ``target``
    app.tab_round(start, until, order=MAIN_FOCUS_ORDER)   yields each stop after a Tab
                                         (for a test that listens at every stop)
    app.start_run(mode=Mode.FULLY_AUTOMATIC)   by keys from the main window's first focus:
                                         the mode chosen, then Start pressed

What a screen reader sees (needs session.reader: the a11y_desktop fixture):

    app.frame(name="main") -> node       a window of the copy in the accessibility tree
    app.find(role, name, window="main", timeout=None) -> node
    app.result_boxes() -> {caption: node}    the three result boxes and the lucky number
    app.discs() -> [nodes]               the 31 discs (check boxes)
    app.button(name), app.option(name)   a push button, a radio button of the main window
    app.fields() -> [nodes]              the settings window's eight fields, in order
    app.click(node)                      a click in the middle of ``node``
    app.wait_lucky_number(timeout) -> str    the lucky number once a run has drawn one

A subclass for another platform (harness.wine_driver.WineCopy) keeps the roles and the
flow and changes how a step is taken. Add a window or a menu item here, as a method named
after what the user does, and give its title to TITLES.
"""

import enum

from .config import LUCKY, MAIN_FOCUS_ORDER, PROFILE_FIELDS, RESULT_CAPTIONS, SETTINGS_FOCUS_ORDER, TITLES, need_exe
from .wait import wait_until
from .xserver import TIMEOUT_S

__all__ = ["Copy", "Mode", "portable_copy"]

DISC_COUNT = 31
NO_LUCKY_NUMBER = "00"


class Mode(enum.Enum):
    """The main window's 操作方法, by the accessible names of its options."""
    FULLY_AUTOMATIC = "全自動"
    MANUAL = "手　動"


def portable_copy(session, folder="app"):
    path = session.work / folder / "soruveka"
    if not path.exists():
        session.copy_program(need_exe(), folder=folder)
    return path


class Copy:
    """One start of the program, driven by keys on its windows (found by title), and
    read over AT-SPI where the session has a reader."""

    TIMEOUT_S = TIMEOUT_S
    # The key that presses the focused push button.
    PRESS_KEY = "space"

    def __init__(self, session, program):
        self.session = session
        self.x = session.x
        self.program = program
        self.main = None
        self.settings = None
        self._frames = {}

    @classmethod
    def launch(cls, session, cmd=None, log="program", env=None, cwd=None):
        return cls(session, session.start(cmd or [portable_copy(session)], log=log, env=env, cwd=cwd))

    @classmethod
    def open(cls, *args, **kw):
        app = cls.launch(*args, **kw)
        app.pass_maxim()
        return app

    def __repr__(self):
        return "<%s %r>" % (type(self).__name__, self.program)

    # -- windows ---------------------------------------------------------------------
    @staticmethod
    def title(name):
        return TITLES.get(name, name)

    def window(self, name, timeout=None):
        return self.x.wait_window(self.title(name), self.program, timeout or self.TIMEOUT_S)

    def windows(self, name, visible=True):
        return self.x.windows(self.title(name), visible=visible)

    def gone(self, name, timeout=None):
        self.x.wait_gone(self.title(name), timeout or self.TIMEOUT_S)

    def _wid(self, window):
        if isinstance(window, int):
            return window
        if window == "main" and self.main is not None:
            return self.main
        if window == "settings" and self.settings is not None:
            return self.settings
        return self.window(window)

    def pass_maxim(self):
        self.x.focus(self.window("maxim"))
        self.x.key("Return")
        self.main = self.window("main")
        return self.main

    def close_maxim(self):
        self.x.close(self.window("maxim"))
        self.main = self.window("main")
        return self.main

    def open_menu_item(self, menu_key, item_key, window="main"):
        """The item of a menu of ``window`` (a role, a title or a window id), chosen by
        the access keys as a user does with the keyboard."""
        self.x.choose_menu(self._wid(window), menu_key, item_key, timeout=self.TIMEOUT_S)

    def press_focused(self, window="main"):
        self.x.focus(self._wid(window))
        self.x.key(self.PRESS_KEY)

    def open_settings(self):
        self.press_focused("main")
        self.settings = self.window("settings")
        self.x.focus(self.settings)
        self._frames.pop("settings", None)
        return self.settings

    def type_profile(self, values):
        for value in values:
            self.x.type(value)
            self.x.key("Return")

    def save_settings(self):
        self.open_menu_item("f", "s", window="settings")

    def close_settings(self):
        self.open_menu_item("f", "x", window="settings")
        self.gone("settings")
        self.settings = None

    def open_blood_types(self):
        self.x.focus(self.settings)
        self.tab_to("参照", order=SETTINGS_FOCUS_ORDER)
        self.x.key("space")
        return self.window("brad")

    def open_era_table(self):
        self.x.focus(self.settings)
        self.tab_to("西暦参照", order=SETTINGS_FOCUS_ORDER)
        self.x.key("Return")
        return self.window("gokan")

    def open_guide(self):
        self.x.focus(self.main)
        self.x.key("alt+l")
        return self.window("guide")

    def close_guide(self):
        self.dismiss("guide")

    def dismiss(self, name):
        self.x.focus(self.window(name))
        self.x.key("Return")
        self.gone(name)

    def ended(self, what="the program to end"):
        status = self.program.wait(self.TIMEOUT_S, what)
        assert status == 0, "%s: status %s: %s" % (what, status, self.program.output()[-4000:])

    def alive(self):
        return self.program.alive()

    def exit_by_menu(self):
        self.open_menu_item("f", "x")
        self.ended("the program to end after 終了")

    def close_main(self):
        self.x.close(self.main)
        self.ended("the program to end after its main window closed")

    def close(self):
        for window in self.x.windows(self.title("settings")):
            self.x.close(window)
        self.gone("settings")
        self.close_main()

    # -- the keyboard ----------------------------------------------------------------
    @staticmethod
    def tabs(start, target, order):
        return (order.index(target) - order.index(start)) % len(order)

    def tab_to(self, target, order=MAIN_FOCUS_ORDER, start=None):
        count = self.tabs(start or order[0], target, order)
        if count:
            self.x.key(*["Tab"] * count)

    def tab_round(self, start, until, order=MAIN_FOCUS_ORDER):
        at = order.index(start)
        while order[at] != until:
            self.x.key("Tab")
            at = (at + 1) % len(order)
            yield order[at]

    def start_run(self, mode=Mode.FULLY_AUTOMATIC):
        """From the focus the main window opens with: Tab to the mode's options, Up for
        全自動 (the options open on 手動), Tab on to Start and Space."""
        self.x.focus(self.main)
        self.tab_to("操作方法")
        if mode is Mode.FULLY_AUTOMATIC:
            self.x.key("Up")
        self.tab_to("Start", start="操作方法")
        self.x.key("space")

    # -- the accessibility tree ------------------------------------------------------
    def frame(self, name="main"):
        if name not in self._frames:
            self._frames[name] = self.session.reader.frame(self.program, self.title(name))
        return self._frames[name]

    def find(self, role, name, window="main", timeout=None):
        from . import atspi
        return atspi.find(self.frame(window), role, name, timeout=timeout or self.TIMEOUT_S)

    def result_boxes(self):
        """The boxes by caption, once the bridge has labelled all four."""
        from . import atspi
        wanted = set(RESULT_CAPTIONS) | {LUCKY}

        def labelled():
            found = atspi.labels_by_caption(self.frame())
            return {c: n for c, n in found.items() if c in wanted} if wanted <= set(found) else None
        return wait_until(labelled, self.TIMEOUT_S, "the four boxes labelled by their captions")

    def discs(self):
        from . import atspi
        # The bridge may still be filling the tree when the window shows.
        return wait_until(lambda: (lambda d: d if len(d) >= DISC_COUNT else None)(
            atspi.find_all(self.frame(), atspi.Role.CHECK_BOX)), self.TIMEOUT_S, "the discs in the tree")

    def button(self, name):
        from . import atspi
        return self.find(atspi.Role.PUSH_BUTTON, name)

    def option(self, name):
        from . import atspi
        return self.find(atspi.Role.RADIO_BUTTON, name)

    def fields(self):
        from . import atspi
        return [self.find(atspi.Role.TEXT, name, window="settings") for name in PROFILE_FIELDS]

    def click(self, node):
        from . import atspi
        self.x.click(*atspi.centre(node))

    def wait_lucky_number(self, timeout):
        from . import atspi
        lucky = self.result_boxes()[LUCKY]
        return wait_until(lambda: (lambda t: t if t != NO_LUCKY_NUMBER else None)(atspi.text(lucky)), timeout,
                          "the lucky number")
