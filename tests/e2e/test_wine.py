"""The Windows program under Wine, on an X server of the test's own.

What a Windows user meets: the maxim and the main window; a fully automatic run whose
three sets and lucky number are read back by selecting and copying them (Wine's
clipboard is the X clipboard); values typed and saved in the settings window landing
byte-exact in Loto.dat beside the program, with CR LF, and shown again after a restart;
a save to a full USB stick refused with its Japanese reason, the old profile whole;
a second copy that ends without a word; the portable zip's copy keeping its run history
beside the program across a restart; the installer run silently, whose copy saves under
%APPDATA% and whose uninstaller removes the program and keeps the profile.

Wine shows no screen-reader tree: the program is driven by harness.wine_driver.WineCopy,
which finds windows by title and drives controls by keys; the labels that only a click
selects, and 全自動 and Start for the run, are clicked where the design puts them.

    SORUVEKA_WINDOWS_STAGE       a folder holding soruveka.exe with its DLLs and plugins
                                 (the portable copy, as the zip unpacks)
    SORUVEKA_WINDOWS_INSTALLER   the installer (…-setup.exe)
    SORUVEKA_WINDOWS_ZIP         the portable zip; the staged copy stands in without it
    SORUVEKA_WINE_FIGURES        optional: a file that the run's wall time and CPU
                                 seconds are appended to (figures, never compared)

Without them (or without Wine, Xvfb, xdotool or xclip) the tests are skipped.
"""

import os
import pathlib
import re
import shutil
import time


import harness
from harness import PROFILE_FILE as PROFILE, SET_FORMAT
from harness.wine_driver import Mode, WineCopy, windows_stage

TIMEOUT_S = WineCopy.TIMEOUT_S
# A whole run: three laps, three sets of three seconds of flashing and the lucky number
# take about 21 s; on a busy machine under Wine several times that.
RUN_DEADLINE_S = 240

TYPED = ["19-85", "09/30", "2001a0101", "242", "1999 1231", "0216", "2024x0612", "7.5"]
SAVED = [b"1985", b"0930", b"20010101", b"242", b"19991231", b"0216", b"20240612", b"7.5"]
SAVED_LINE = b",".join(b'"' + v + b'"' for v in SAVED) + b"\r\n"


def portable_folder(session, folder="app"):
    """The portable copy in a folder of the session's own (as the zip unpacks)."""
    target = session.work / folder
    shutil.copytree(windows_stage(), target)
    return target


def figures(text):
    path = os.environ.get("SORUVEKA_WINE_FIGURES")
    if path:
        with open(path, "a", encoding="utf-8") as out:
            out.write(text + "\n")


def cpu_seconds_of_group(pgid):
    """User and system CPU seconds of the live processes of group ``pgid`` (Wine's
    processes of the program), from /proc."""
    total = 0
    tick = os.sysconf("SC_CLK_TCK")
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid:
            total += int(fields[11]) + int(fields[12])
    return total / tick


def test_a_fully_automatic_run_reads_back_by_copying(wine_desktop):
    session, prefix = wine_desktop
    harness.step("the maxim, then the main window")
    app = WineCopy.open(session, prefix, portable_folder(session) / "soruveka.exe")
    app.shoot("main")

    harness.step("choose 全自動 and press Start")
    app.choose_mode(Mode.FULLY_AUTOMATIC)
    started = time.monotonic()
    cpu_before = cpu_seconds_of_group(app.program.pid)
    app.press_start()

    harness.step("wait for the lucky number")

    def lucky_shown():
        text = app.lucky_number_text().strip()
        return text if text != "00" else None
    lucky = harness.wait_until(lucky_shown, RUN_DEADLINE_S, "the lucky number", interval=0.5)
    wall = time.monotonic() - started
    cpu = cpu_seconds_of_group(app.program.pid) - cpu_before
    figures("wine run: wall %.1f s, cpu %.1f s (goal 21.0 s)" % (wall, cpu))
    app.shoot("main-after-run")
    assert re.fullmatch(r"[0-9]{1,2}", lucky) and 1 <= int(lucky) <= 31, "lucky number %r" % lucky

    for box in range(len(harness.RESULT_CAPTIONS)):
        harness.step("read result box %d" % box)
        text = app.result_box_text(box)
        m = SET_FORMAT.fullmatch(text)
        assert m, "box %d holds %r, not a set" % (box, text)
        numbers = [int(n) for n in m.groups()]
        assert all(1 <= n <= 31 for n in numbers) and len(set(numbers)) == 5, "box %d: %r" % (box, text)

    harness.step("exit by ファイル → 終了 (Alt+F, X)")
    app.exit_by_menu()


def test_settings_save_beside_the_program_and_read_back(wine_desktop):
    session, prefix = wine_desktop
    folder = portable_folder(session)
    profile = folder / PROFILE

    harness.step("Enter on the focused 設定 button opens the settings window")
    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="first")
    app.open_settings()
    app.shoot("settings")
    harness.step("type a profile into the eight fields")
    app.type_profile(TYPED)
    harness.step("save by ファイル → 設定保存 (Alt+F, S)")
    app.save_settings()
    harness.wait_until(lambda: profile.is_file() and profile.read_bytes() == SAVED_LINE, TIMEOUT_S,
                       "Loto.dat holding %r" % SAVED_LINE)

    harness.step("the blood-type window")
    brad = app.open_blood_types()
    app.shoot("brad")
    app.x.close(brad)
    app.gone("brad")
    harness.step("close the settings window, then the program")
    app.close_settings()
    app.exit_by_menu()

    harness.step("second run: the fields show what was saved")
    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="second")
    app.open_settings()
    for want in SAVED:
        assert app.copied_text() == want.decode(), "a field after the restart"
        app.x.key("Return")
    app.close_settings()
    assert profile.read_bytes() == SAVED_LINE, "closing the settings window changed Loto.dat"
    app.exit_by_menu()


def test_the_era_table_and_a_refused_save(wine_desktop):
    session, prefix = wine_desktop
    folder = portable_folder(session)
    profile = folder / PROFILE
    old = b'"1961","0101","","","","","",""\r\n'
    profile.write_bytes(old)
    # Wine shows a file without write bits as read-only, as Windows' attribute.
    profile.chmod(0o444)
    app = WineCopy.open(session, prefix, folder / "soruveka.exe")
    app.open_settings()

    harness.step("西暦参照 by Tab and Enter: the era table")
    gokan = app.open_era_table()
    app.shoot("gokan")
    app.x.close(gokan)
    app.gone("gokan")

    harness.step("a save over the read-only Loto.dat is refused with its reason")
    app.save_settings()
    app.window("save_box")
    app.shoot("save-failure")
    app.dismiss("save_box")
    assert profile.read_bytes() == old, "the refused save changed Loto.dat"
    assert sorted(p.name for p in folder.iterdir() if p.name.startswith(PROFILE)) == [PROFILE], \
        "a temporary file stayed"
    app.close_settings()
    app.exit_by_menu()


# A USB stick that holds the portable copy and is full to the last block: a tmpfs of its
# own, in a mount namespace of the program's own (the rest of the machine never sees it),
# which the prefix shows as drive F:. The copy runs from the stick's root, so its profile
# is F:\Loto.dat.
FULL_DRIVE = "f:"
FULL_DISK_SCRIPT = r"""
mount -t tmpfs -o "size=$1" tmpfs "$2" || exit 97
cp -R "$3"/. "$2"/ || exit 98
# Until the disk says no more.
dd if=/dev/zero of="$2/filler" bs=4096 2>/dev/null
cd "$2" || exit 99
shift 3
exec "$@"
"""


def private_mount_namespace(session):
    """The unshare command whose child has a mount namespace of its own and may mount a
    tmpfs there: as root, a mount namespace alone; otherwise a user namespace as well, in
    which the caller is root. The test skips, saying why, where the kernel allows neither."""
    probe = session.work / "mount-probe"
    probe.mkdir()
    candidates = [["unshare", "--mount", "--propagation", "private"]] if os.geteuid() == 0 else []
    candidates.append(["unshare", "--user", "--map-root-user", "--mount", "--propagation", "private"])
    refusals = []
    for command in candidates:
        result = session.run(command + ["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", probe], 30)
        if result.returncode == 0:
            return command
        refusals.append("%s: %s" % (" ".join(command), (result.stderr or "").strip()))
    harness.skip("no private mount namespace for a full disk: " + "; ".join(refusals))


def test_a_save_on_a_full_disk_keeps_the_old_profile(wine_desktop):
    session, prefix = wine_desktop
    if shutil.which("unshare") is None:
        harness.skip("unshare is missing (Debian: util-linux)")
    namespace = private_mount_namespace(session)
    in_user_namespace = "--user" in namespace
    content = portable_folder(session, "stick-content")
    old = b'"1961","0101","","","","","",""\r\n'
    (content / PROFILE).write_bytes(old)
    stick = session.work / "stick"
    stick.mkdir()
    (prefix.prefix / "dosdevices" / FULL_DRIVE).symlink_to(stick)
    # The copy's files and a little room, which the filler then takes.
    size_kib = sum(p.stat().st_size for p in content.rglob("*") if p.is_file()) // 1024 + 1024

    harness.step("the prefix's server ends, so that the copy starts one inside its namespace")
    prefix.kill_server()
    app = WineCopy.open(session, prefix, FULL_DRIVE.upper() + "\\soruveka.exe", log="full-disk", cwd=stick,
                        wrapper=namespace + ["sh", "-c", FULL_DISK_SCRIPT, "sh", "%dk" % size_kib, stick, content])
    app.open_settings()
    # The stick as the copy sees it, from outside its namespace.
    seen = pathlib.Path("/proc/%d/root" % app.program.pid) / str(stick).lstrip("/")
    disk = os.statvfs(seen)
    assert disk.f_bavail == 0, "the stick still has %d free blocks" % disk.f_bavail
    assert (seen / PROFILE).read_bytes() == old

    harness.step("type a profile and save it to the full stick")
    app.type_profile(TYPED)
    app.save_settings()
    text = app.box_text(app.window("save_box"))
    reason = next((line for line in text.splitlines() if line.startswith("ディスクの空き容量が足りません。")), None)
    assert reason is not None, "the box gives no full-disk reason: %r" % text
    figures("wine full disk: %s" % reason)
    assert "F:\\" + PROFILE in text.splitlines(), "the box does not name F:\\%s: %r" % (PROFILE, text)
    assert (seen / PROFILE).read_bytes() == old, "the failed save changed Loto.dat"
    assert sorted(p.name for p in seen.iterdir() if p.name.startswith(PROFILE)) == [PROFILE], \
        "a temporary file stayed"

    harness.step("room on the stick again: the next save lands")
    (seen / "filler").unlink()
    app.dismiss("save_box")
    app.save_settings()
    harness.wait_until(lambda: (seen / PROFILE).read_bytes() == SAVED_LINE, TIMEOUT_S,
                       "Loto.dat holding %r" % SAVED_LINE)
    app.close_settings()
    app.exit_by_menu()
    if in_user_namespace:
        # Root in the user namespace has a wine server of its own, which only root there finds.
        prefix.kill_server(wrapper=["unshare", "--user", "--map-root-user"])


HISTORY_FILE = "Loto-history.sqlite"
# What the portable zip must carry for the history: Qt's SQL module and its SQLite driver.
HISTORY_DLLS = ["Qt6Sql.dll", "plugins/sqldrivers/qsqlite.dll"]


def unpacked_zip(session):
    """The portable copy as a user has it: the zip unpacked into a folder of the session's
    own; the staged copy (the zip's contents) where the zip has not been made."""
    archive = os.environ.get("SORUVEKA_WINDOWS_ZIP")
    if not archive or not os.path.isfile(archive):
        print("no zip (%s): the staged copy stands in for it" % archive)
        return portable_folder(session)
    target = session.work / "unzipped"
    shutil.unpack_archive(archive, target, "zip")
    folders = [p for p in target.iterdir() if (p / "soruveka.exe").is_file()]
    assert len(folders) == 1, "the zip holds %s" % sorted(p.name for p in target.iterdir())
    return folders[0]


def test_the_portable_copys_history_survives_a_restart(wine_desktop):
    session, prefix = wine_desktop
    folder = unpacked_zip(session)
    for dll in HISTORY_DLLS:
        assert (folder / dll).is_file(), "the portable copy lacks %s" % dll
    history = folder / HISTORY_FILE

    harness.step("a fully automatic run")
    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="history-first")
    app.start_run(Mode.FULLY_AUTOMATIC)

    def lucky_shown():
        text = app.lucky_number_text().strip()
        return text if text != "00" else None
    lucky = harness.wait_until(lucky_shown, RUN_DEADLINE_S, "the lucky number", interval=0.5)
    shown = []
    for box in range(len(harness.RESULT_CAPTIONS)):
        m = SET_FORMAT.fullmatch(app.result_box_text(box))
        assert m, "result box %d" % box
        shown.append([int(n) for n in m.groups()])
    harness.wait_until(lambda: history.is_file() and history.stat().st_size > 0, TIMEOUT_S,
                       "%s beside soruveka.exe" % HISTORY_FILE)
    harness.step("exit, and start again")
    app.exit_by_menu()

    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="history-second")
    harness.step("ファイル → 履歴 by its access keys; Ctrl+C copies the newest run's row")
    app.open_menu_item("f", "h")
    wid = app.window("history")
    app.shoot("history")
    row = app._copied(("ctrl+c",), lambda: app.x.focus(wid), "the history's first row")
    # The program puts CR LF on the clipboard; Wine hands the X clipboard LF alone.
    lines = row.replace("\r\n", "\n").split("\n")
    assert len(lines) == 2 and lines[1] == "", "one row with its line end: %r" % row
    cells = lines[0].split("\t")
    print("first row:", cells)
    assert len(cells) == 7, cells
    assert cells[1] == "全自動", cells
    assert [[int(n) for n in re.findall(r"[0-9]+", c)] for c in cells[2:5]] == shown, (cells, shown)
    assert cells[5] == lucky and cells[6] == "未照合", cells
    assert sorted(p.name for p in folder.iterdir() if p.name.startswith(HISTORY_FILE)) == [HISTORY_FILE], \
        "the history moved aside or left a journal"

    harness.step("close the history (Escape), exit")
    app.x.focus(wid)
    app.x.key("Escape")
    app.gone("history")
    app.exit_by_menu()


def test_a_second_copy_ends_silently(wine_desktop):
    session, prefix = wine_desktop
    folder = portable_folder(session)
    harness.step("the maxim, then the main window")
    first = WineCopy.open(session, prefix, folder / "soruveka.exe", log="first")
    harness.step("a second copy while the first runs")
    second = prefix.start(folder / "soruveka.exe", log="second", cwd=folder)
    status = second.wait(TIMEOUT_S, "the second copy's end")
    assert status == 0, "the second copy ended with status %s" % status
    assert len(first.windows("main")) == 1 and not first.windows("maxim"), "the second copy showed a window"
    harness.step("exit by ファイル → 終了 (Alt+F, X)")
    first.exit_by_menu()


def test_help_answers_in_utf8_where_its_output_goes(wine_desktop):
    session, prefix = wine_desktop
    app = portable_folder(session)
    for args, status, needle in ((["--version"], 0, "soruveka "), (["--help"], 0, "ぽるかな"),
                                 (["--bogus"], 1, "Unknown option")):
        result = prefix.run([app / "soruveka.exe"] + args, TIMEOUT_S, binary=True)
        out = (result.stdout or b"") + (result.stderr or b"")
        assert result.returncode == status, "%s: status %s" % (args, result.returncode)
        assert needle in out.decode("utf-8"), "%s answered %r" % (args, out[:400])


def test_the_installer_installs_saves_per_user_and_uninstalls(wine_desktop):
    session, prefix = wine_desktop
    installer = os.environ.get("SORUVEKA_WINDOWS_INSTALLER")
    if not installer:
        harness.skip("SORUVEKA_WINDOWS_INSTALLER is not set (the Windows build's CTest sets it)")
    if not os.path.isfile(installer):
        harness.skip("no installer at %s (bash scripts/build-windows.sh makes it)" % installer)
    harness.step("the installer, silently (/S)")
    result = prefix.run([installer, "/S"], 300)
    assert result.returncode == 0, "the installer ended with status %s" % result.returncode
    drive_c = prefix.prefix / "drive_c"
    installed = drive_c / "Program Files" / "soruveka"
    exe = installed / "soruveka.exe"
    harness.wait_until(lambda: exe.is_file(), TIMEOUT_S, "the installed soruveka.exe")

    app = WineCopy.open(session, prefix, exe, log="installed")
    app.open_settings()
    app.type_profile(TYPED)
    app.save_settings()
    users = drive_c / "users"
    harness.step("the profile lands under %APPDATA%\\soruveka, not in Program Files")

    def per_user_profile():
        found = list(users.glob("*/AppData/Roaming/soruveka/" + PROFILE))
        return found[0] if found and found[0].read_bytes() == SAVED_LINE else None
    profile = harness.wait_until(per_user_profile, TIMEOUT_S, "the per-user Loto.dat")
    assert not (installed / PROFILE).exists(), "the installed copy wrote into Program Files"
    app.close_settings()
    app.exit_by_menu()

    harness.step("the uninstaller removes the program and keeps the profile")
    uninstaller = installed / "uninstall.exe"
    assert uninstaller.is_file(), "no uninstaller in %s: %s" % (installed, sorted(os.listdir(installed)))
    result = prefix.run([uninstaller, "/S"], 300)
    assert result.returncode == 0, "the uninstaller ended with status %s" % result.returncode
    # NSIS's uninstaller copies itself away and returns before the copy has finished.
    harness.wait_until(lambda: not exe.exists(), TIMEOUT_S, "soruveka.exe removed")
    assert profile.read_bytes() == SAVED_LINE, "the uninstaller changed the profile"
