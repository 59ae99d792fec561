"""Saves of the Windows program under Wine where Windows makes them hard.

A portable copy in a folder so deep that its Loto.dat lies past MAX_PATH saves there
and reads the values back after a restart. A Loto.dat that another program holds open,
sharing it with nobody (the helper hold_file.exe, as a virus scanner or a sync client
holds a file it has just seen change), is saved once that program lets go a moment
after the save began; held on, the save says the file is in use (使用中) and the old
file stays byte for byte.

    SORUVEKA_WINDOWS_STAGE   a folder holding soruveka.exe with its DLLs and plugins
    SORUVEKA_HOLD_FILE       hold_file.exe, built beside the tests

Without them (or without Wine, Xvfb, xdotool or xclip: the wine_desktop fixture) the
tests are skipped.
"""

import os
import pathlib
import shutil

import harness
from harness import wine as hwine
from harness.wine_driver import WineCopy, windows_stage

TIMEOUT_S = 90
PROFILE = "Loto.dat"
OLD = b'"1961","0101","","","","","",""\r\n'
TYPED = ["1985", "0930", "20010101", "242", "19991231", "0216", "20240612", "07"]
SAVED_LINE = b",".join(b'"' + v.encode() + b'"' for v in TYPED) + b"\r\n"
# How deep the profile lies, in characters of its Windows path.
DEEP_PATH_CHARS = 300
# How long the other program holds the file after the save began: a moment that the
# save waits out, and a hold that outlasts the save's patience (well under a second).
MOMENT_MS = 200
HELD_ON_MS = 10000


def _hold_file():
    helper = os.environ.get("SORUVEKA_HOLD_FILE")
    if not helper:
        harness.skip("SORUVEKA_HOLD_FILE is not set (the Windows build's CTest sets it)")
    assert pathlib.Path(helper).is_file(), "no %s" % helper
    return helper


def portable_copy(folder):
    shutil.copytree(windows_stage(), folder)
    return folder


def temporaries(folder):
    return sorted(p.name for p in folder.iterdir() if p.name.startswith(PROFILE) and p.name != PROFILE)


def test_a_profile_past_max_path_saves_and_reads_back(wine_desktop):
    session, prefix = wine_desktop
    folder = session.work / "deep"
    part = "a-folder-with-a-rather-long-name-as-synced-folders-have"
    while len(hwine.to_windows(folder / PROFILE)) < DEEP_PATH_CHARS:
        folder = folder / part
    assert len(hwine.to_windows(folder / PROFILE)) >= DEEP_PATH_CHARS
    portable_copy(folder)
    profile = folder / PROFILE

    harness.step("a save %d characters deep" % len(hwine.to_windows(profile)))
    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="first")
    app.open_settings()
    app.type_profile(TYPED)
    app.save_settings()
    harness.wait_until(lambda: profile.is_file() and profile.read_bytes() == SAVED_LINE, TIMEOUT_S,
                       "Loto.dat holding %r" % SAVED_LINE)
    assert not app.windows("save_box"), "the save reported a failure"
    assert temporaries(folder) == [], "a temporary file stayed"
    harness.step("a second save replaces the first")
    app.save_settings()
    harness.wait_until(lambda: temporaries(folder) == [] and profile.read_bytes() == SAVED_LINE, TIMEOUT_S,
                       "Loto.dat replaced")
    assert not app.windows("save_box"), "the second save reported a failure"
    app.close_settings()
    app.exit_by_menu()

    harness.step("after a restart the fields show what was saved")
    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="second")
    app.open_settings()
    for want in TYPED:
        assert app.copied_text() == want, "a field after the restart"
        app.x.key("Return")
    app.close_settings()
    app.exit_by_menu()


def _held(session, prefix, folder, hold_ms, log):
    """hold_file.exe holding folder/Loto.dat; returns the running helper once it holds it."""
    marker = session.work / ("%s.holding" % log)
    helper = prefix.start(_hold_file(), hwine.to_windows(folder / PROFILE), hwine.to_windows(marker), hold_ms,
                          log=log, cwd=session.work)
    harness.wait_until(marker.is_file, TIMEOUT_S, "the helper holding Loto.dat")
    return helper


def test_a_file_held_for_a_moment_is_saved(wine_desktop):
    session, prefix = wine_desktop
    folder = portable_copy(session.work / "app")
    profile = folder / PROFILE
    profile.write_bytes(OLD)
    app = WineCopy.open(session, prefix, folder / "soruveka.exe")
    app.open_settings()
    app.type_profile(TYPED)

    harness.step("another program holds Loto.dat, and lets go %d ms after the save began" % MOMENT_MS)
    helper = _held(session, prefix, folder, MOMENT_MS, "moment")
    app.save_settings()
    assert helper.wait(TIMEOUT_S, "the helper's end") == 0, "the helper never saw the save begin"
    harness.wait_until(lambda: profile.read_bytes() == SAVED_LINE, TIMEOUT_S, "Loto.dat holding %r" % SAVED_LINE)
    assert not app.windows("save_box"), "the save reported a failure"
    assert temporaries(folder) == [], "a temporary file stayed"
    app.close_settings()
    app.exit_by_menu()


def test_a_file_held_on_is_reported_in_use_and_kept(wine_desktop):
    session, prefix = wine_desktop
    folder = portable_copy(session.work / "app")
    profile = folder / PROFILE
    profile.write_bytes(OLD)
    app = WineCopy.open(session, prefix, folder / "soruveka.exe")
    app.open_settings()
    app.type_profile(TYPED)

    harness.step("another program holds Loto.dat for %d s after the save began" % (HELD_ON_MS // 1000))
    helper = _held(session, prefix, folder, HELD_ON_MS, "held-on")
    app.save_settings()
    text = app.box_text(app.window("save_box"))
    lines = text.splitlines()
    assert any(line.startswith("保存先のファイルはほかのプログラムが使用中です") for line in lines), \
        "the box does not say the file is in use: %r" % text
    assert hwine.to_windows(profile) in lines, "the box does not name %s: %r" % (hwine.to_windows(profile), text)
    assert profile.read_bytes() == OLD, "the failed save changed Loto.dat"
    assert temporaries(folder) == [], "a temporary file stayed"

    harness.step("once the other program has let go, the next save lands")
    assert helper.wait(TIMEOUT_S, "the helper's end") == 0, "the helper never saw the save begin"
    app.dismiss("save_box")
    app.save_settings()
    harness.wait_until(lambda: profile.read_bytes() == SAVED_LINE, TIMEOUT_S, "Loto.dat holding %r" % SAVED_LINE)
    app.close_settings()
    app.exit_by_menu()
