"""The end-to-end harness: the real program on an X server of the test's own.

Modules (each documents its own API):
    wait      wait_until(predicate, timeout, what), step(text), GiveUp, pause
    proc      run(cmd, timeout) and call(cmd, timeout) bounded calls, Program (a
              process group of its own), leftovers(marker)
    xserver   XServer: Xvfb under the start lock; windows by title, keys, clicks,
              WM_DELETE_WINDOW, menus by access keys, the clipboard; start_detached,
              stop_detached (a server that outlives its starter, bounded in time)
    bus       SessionBus, AccessibilityBus, NO_BUS
    session   Session: work folder, environment, what was started, the leftover check
    atspi     Accessibility, find(root, role, name), text, states, Events (imported on
              demand: it needs python3-gi and gir1.2-atspi-2.0)
    wine      WinePrefix, prepare_prefix (Windows 10, the font replacements ...),
              wine_command, wineserver (imported on demand)
    config    the paths CTest hands over (SORUVEKA_EXE, ...), need(...) skips, titles,
              captions, field names and focus orders of the program's windows
    driver    Copy: the program as a user drives it (start, the maxim, a run, the
              settings window, menus, exit); Mode; portable_copy(session)
    wine_driver   WineCopy: the same under Wine, by keys and titles (imported on demand)

Everything is importable from ``harness`` except ``atspi``, ``wine`` and ``wine_driver``,
which the tests that need them import as modules.
"""

from .config import (APP_ID, BINARY_DIR, LUCKY, MAIN_FOCUS_ORDER, PROFILE_FIELDS, PROFILE_FILE,  # noqa: F401
                     RESULT_CAPTIONS, SET_FORMAT, SETTINGS_FOCUS_ORDER, SOURCE_DIR, TITLES, exe, need_atspi, need_exe,
                     need_tools, skip)
from .proc import CallFailed, CallTimeout, Program, call, leftovers, run  # noqa: F401
from .session import LeftoverProcesses, Session  # noqa: F401
from .wait import GiveUp, WaitTimeout, current_step, pause, step, wait_until  # noqa: F401
from .xserver import CALL_S, LOCK_PATH, TIMEOUT_S, XServer, XServerError, xlock  # noqa: F401
from .bus import AccessibilityBus, NO_BUS, SessionBus  # noqa: F401
from .driver import Copy, Mode, portable_copy  # noqa: F401
