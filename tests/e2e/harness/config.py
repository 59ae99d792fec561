"""What CTest hands the tests, and the skips for missing tools.

    exe()            $SORUVEKA_EXE, the program under test (fails when it is not executable)
    SOURCE_DIR, BINARY_DIR, APP_ID    $SORUVEKA_SOURCE_DIR, $SORUVEKA_BINARY_DIR, $SORUVEKA_APP_ID
    need_tools(*names)   skips the test (pytest.skip) when a command is not on PATH,
                         naming the Debian package
    need_exe()           skips when $SORUVEKA_EXE is unset; fails when it names no executable
    need_atspi()         skips without the launcher or the Python AT-SPI bindings
    skip(reason)         pytest.skip
    TITLES               the program's window titles by role: "maxim", "main", "settings",
                         "brad" (blood types), "save_box", "gokan" (the era table),
                         "guide" (the winning-numbers guide's box)
    RESULT_CAPTIONS, LUCKY   the captions of the main window's three result boxes and of
                         the lucky number's box (their accessible labels)
    SET_FORMAT           a drawn set as a result box shows it (a compiled pattern)
    PROFILE_FIELDS       the settings window's eight fields by accessible name, in order
    PROFILE_FILE         the profile's file name, "Loto.dat"
    MAIN_FOCUS_ORDER, SETTINGS_FOCUS_ORDER   the Tab stops of the main window and of the
                         settings window, each beginning where the window puts the focus
                         when it opens (harness.driver presses Tab by them)

A run through ``tests/e2e/run.py`` (as CTest does) ends with status 77 when every test of
the file was skipped, which CTest shows as "skipped".
"""

import os
import re
import shutil

__all__ = ["exe", "need_tools", "need_exe", "need_atspi", "skip", "TITLES", "SOURCE_DIR", "BINARY_DIR", "APP_ID",
           "RESULT_CAPTIONS", "LUCKY", "SET_FORMAT", "PROFILE_FIELDS", "PROFILE_FILE", "MAIN_FOCUS_ORDER",
           "SETTINGS_FOCUS_ORDER"]

SOURCE_DIR = os.environ.get("SORUVEKA_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BINARY_DIR = os.environ.get("SORUVEKA_BINARY_DIR")
APP_ID = os.environ.get("SORUVEKA_APP_ID", "io.github.soruveka.soruveka")

TITLES = {
    "maxim": "今回の格言",
    "main": "ぽるかな　－SORUVEKA当選番号予想ソフト－",
    "settings": "設定",
    "brad": "血液型対応表",
    "save_box": "設定保存",
    "gokan": "西暦和暦互換表",
    "guide": "当選番号案内",
}

RESULT_CAPTIONS = ("１組", "２組", "３組")
LUCKY = "本日のラッキー数字"
# Five numbers, each after blanks, as a result box shows a set.
SET_FORMAT = re.compile(r" ([0-9]+)   ([0-9]+)   ([0-9]+)   ([0-9]+)   ([0-9]+)")

PROFILE_FIELDS = ("あなたが生まれた西暦", "あなたが生まれた月日", "あなたの記念日", "あなたの血液型",
                  "大切な人の記念日", "特別な日", "抽選日", "好きな数字")
PROFILE_FILE = "Loto.dat"

# Each Tab stop by the accessible name of its control (a group of options is one stop,
# named by its frame); Tab goes round from the last to the first.
MAIN_FOCUS_ORDER = ("設定", "Start", "ウエイト１", "ウエイト２", "ウエイト３", "ウエイト４", "Stop", "操作方法") \
    + RESULT_CAPTIONS + (LUCKY,)
SETTINGS_FOCUS_ORDER = PROFILE_FIELDS + ("設定完了", "西暦参照", "閉じる", "参照")

_PACKAGES = {"Xvfb": "xvfb", "flock": "util-linux", "setpriv": "util-linux", "unshare": "util-linux",
             "import": "imagemagick", "timeout": "coreutils", "dbus-daemon": "dbus-daemon",
             "wine": "wine", "wine64": "wine64", "xclip": "xclip", "xdotool": "xdotool",
             "xprop": "x11-utils", "xwininfo": "x11-utils", "openbox": "openbox", "makensis": "nsis"}


def skip(reason):
    # Imported here: the harness also serves programs that run without pytest (CTest's
    # Wine emulator tests/windows/wine_run.py, the benchmarks).
    import pytest
    pytest.skip(reason)


def need_tools(*names):
    for name in names:
        if shutil.which(name) is None:
            skip("%s is missing (Debian: %s)" % (name, _PACKAGES.get(name, name)))


def need_exe():
    path = os.environ.get("SORUVEKA_EXE")
    if not path:
        skip("SORUVEKA_EXE is not set (CTest sets it)")
    assert os.access(path, os.X_OK), "SORUVEKA_EXE is not an executable: %s" % path
    return path


def exe():
    return need_exe()


def need_atspi():
    from .bus import LAUNCHER
    if not os.access(LAUNCHER, os.X_OK):
        skip("at-spi-bus-launcher is missing (Debian: at-spi2-core)")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
    except (ImportError, ValueError):
        skip("the AT-SPI bindings for Python are missing (Debian: python3-gi, gir1.2-atspi-2.0)")
    need_tools("dbus-daemon")
