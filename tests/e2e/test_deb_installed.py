"""The program installed from the Debian package (scripts/test-deb.sh installs it, runs
this file with SORUVEKA_DEB naming the package, and removes it again; skipped otherwise),
run as an ordinary user (user 65534 when the tests run as root, who could write /usr/bin),
found on PATH as a menu entry starts it:

- the user cannot write /usr/bin; --version names the package's version; without a
  display the program ends with status 1 and says why;
- on a private X server: maxim, Return, main window, settings window, a value typed and
  saved by the menu lands in the user's ~/.local/share/soruveka/Loto.dat, owned by the
  user, and nothing beside /usr/bin/soruveka;
- closed as a user closes it (閉じる in the settings window, then 終了 in the main window,
  by their access keys), it ends with status 0."""

import os

import harness

EXE = "/usr/bin/soruveka"
NOBODY = 65534


def test_the_installed_package_as_a_user(desktop):
    deb = os.environ.get("SORUVEKA_DEB")
    if not deb:
        harness.skip("SORUVEKA_DEB is not set: scripts/test-deb.sh installs the package and runs this")
    s, x = desktop, desktop.x
    assert os.access(EXE, os.X_OK), "the package installed no %s" % EXE

    harness.step("an ordinary user of the test's own")
    os.chmod(s.work, 0o755)
    home, runtime = s.work / "user-home", s.work / "user-runtime"
    home.mkdir()
    runtime.mkdir(mode=0o700)
    as_user = []
    if os.geteuid() == 0:
        os.chown(home, NOBODY, NOBODY)
        os.chown(runtime, NOBODY, NOBODY)
        as_user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]
    user_id = int(s.run(as_user + ["id", "-u"], harness.CALL_S, check=True).stdout)
    assert user_id != 0
    probe = s.run(as_user + ["touch", "/usr/bin/.soruveka-test"], harness.CALL_S)
    if probe.returncode == 0:
        os.unlink("/usr/bin/.soruveka-test")
    assert probe.returncode != 0, "the test user can write /usr/bin"
    bare = ["env", "-i", "PATH=/usr/bin:/bin", "HOME=%s" % home, "XDG_RUNTIME_DIR=%s" % runtime, "LANG=C.UTF-8"]

    harness.step("the answers without a display")
    version = s.run(["dpkg-deb", "-f", deb, "Version"], 60, check=True).stdout.strip()
    answer = s.run(as_user + bare + ["soruveka", "--version"], 20, check=True).stdout.strip()
    assert answer == "soruveka " + version
    nodisplay = s.run(as_user + bare + ["soruveka"], 20)
    assert nodisplay.returncode == 1, nodisplay.stderr
    assert "needs a graphical display" in nodisplay.stderr

    harness.step("start the installed program, found on PATH")
    app = harness.Copy.open(s, as_user + bare + ["DISPLAY=" + x.display, "DBUS_SESSION_BUS_ADDRESS=" +
                                                 harness.NO_BUS(runtime), "QT_QPA_PLATFORM=xcb", "soruveka"],
                            log="installed")

    harness.step("save a profile through the settings window")
    app.open_settings()
    x.type("1999")  # the first field opens focused with its text selected
    app.save_settings()
    profile = home / ".local" / "share" / "soruveka" / "Loto.dat"
    harness.wait_until(lambda: profile.exists() and profile.read_bytes().startswith(b'"1999",'), harness.TIMEOUT_S,
                       "the saved profile in the per-user folder")
    assert profile.stat().st_uid == user_id, "the profile does not belong to the user"
    assert not os.path.exists("/usr/bin/Loto.dat"), "a profile appeared in /usr/bin"

    harness.step("close the settings window and exit, as a user does")
    app.close_settings()
    app.exit_by_menu()
