"""The real executable in an install tree made by ``cmake --install --prefix <tmp>``, run
by whoever runs the tests (root in CI, who may write anywhere):

- start-up and an exit without a save leave the program's folder exactly as it was
  (listing and modification time) and make no per-user folder;
- it reads the Loto.dat shipped beside it until the first save; 設定保存 writes
  ~/.local/share/soruveka/Loto.dat, never its own folder; after that the per-user file is
  what the fields show;
- with a read-only HOME (a private read-only bind mount, which holds for root too) the
  save fails with a message box and writes nowhere else; with a HOME the user may not
  write (an ordinary user), the same;
- a portable copy (the executable alone in a folder) leaves its folder as it was too."""

import os
import shutil

import harness
from harness.atspi import Role, text

SHIPPED = b'"1961","0101","","","","","",""\r\n'
TYPED = ["1999", "0930", "12345678", "242", "19981231", "0216", "19990406", "23"]
SAVED = b'"1999","0930","12345678","242","19981231","0216","19990406","23"\r\n'
FIRST_FIELD = "あなたが生まれた西暦"
# kernel's "nobody": never root, for whom every folder would be writable
NOBODY = 65534


def state(folder):
    """Its listing (hidden entries too) and its modification time."""
    return sorted(os.listdir(folder)), os.stat(folder).st_mtime_ns


def date_back(folder):
    """So far back that any change to it shows in its modification time."""
    os.utime(folder, (1000000000, 1000000000))


def save_fails_visibly(app):
    """A save from the settings window brings up the failure box; the copy then ends."""
    app.open_settings()
    app.save_settings()
    app.dismiss("save_box")
    app.close()


def test_installed_and_portable_copies_keep_their_folders(a11y_desktop):
    s = a11y_desktop
    harness.need_exe()
    assert harness.BINARY_DIR, "SORUVEKA_BINARY_DIR is not set"

    harness.step("install into a temporary prefix")
    prefix = s.work / "prefix"
    s.run(["cmake", "--install", harness.BINARY_DIR, "--prefix", prefix], 300, check=True)
    bin_dir = prefix / "bin"
    exe = bin_dir / "soruveka"
    assert os.access(exe, os.X_OK), "no installed program in %s" % bin_dir
    (bin_dir / "Loto.dat").write_bytes(SHIPPED)
    per_user = s.home / ".local" / "share" / "soruveka" / "Loto.dat"

    harness.step("installed copy: start and end without a save")
    date_back(bin_dir)
    before = state(bin_dir)
    app = harness.Copy.open(s, [exe], log="installed")
    assert state(bin_dir) == before, "start-up changed %s" % bin_dir
    assert not (s.home / ".local").exists(), "start-up made ~/.local"
    app.close()
    assert state(bin_dir) == before, "a run without a save changed %s" % bin_dir
    assert not (s.home / ".local").exists(), "a run without a save made ~/.local"

    harness.step("installed copy: the shipped profile, then a save into the per-user folder")
    app = harness.Copy.open(s, [exe], log="installed")
    app.open_settings()
    assert text(app.find(Role.TEXT, FIRST_FIELD, window="settings")) == "1961"
    app.type_profile(TYPED)
    app.save_settings()
    harness.wait_until(lambda: per_user.exists() and per_user.read_bytes() == SAVED, harness.TIMEOUT_S,
                       "the per-user Loto.dat to hold what was typed")
    assert app.windows("save_box") == [], "the save reported a failure"
    assert (bin_dir / "Loto.dat").read_bytes() == SHIPPED, "the shipped Loto.dat changed"
    assert state(bin_dir) == before, "a save changed %s" % bin_dir
    app.close()

    harness.step("installed copy: the per-user file now shadows the shipped one")
    app = harness.Copy.open(s, [exe], log="installed")
    app.open_settings()
    assert text(app.find(Role.TEXT, FIRST_FIELD, window="settings")) == "1999"
    app.close()
    assert state(bin_dir) == before

    harness.step("a read-only HOME: the save fails visibly and writes nowhere else")
    can_unshare = os.geteuid() == 0 and shutil.which("unshare") and \
        s.run(["unshare", "-m", "true"], harness.CALL_S).returncode == 0
    if can_unshare:
        ro_home = s.work / "home-ro"
        ro_home.mkdir()
        # The program runs in a mount namespace of its own, where its HOME is read-only.
        env = dict(s.env, HOME=str(ro_home))
        save_fails_visibly(harness.Copy.open(
            s, ["unshare", "-m", "sh", "-c", 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"',
                "ro-home", ro_home, exe], log="ro-home", env=env))
        assert list(ro_home.iterdir()) == []
        assert state(bin_dir) == before, "a failed save changed %s" % bin_dir
    else:
        print("read-only HOME: left out (needs root and 'unshare -m')")

    harness.step("a HOME the user may not write: the save fails visibly, as an ordinary user")
    if os.geteuid() == 0 and shutil.which("setpriv"):
        closed_home = s.work / "home-closed"
        closed_home.mkdir(mode=0o555)
        os.chmod(s.work, 0o755)
        runtime = s.work / "runtime-nobody"
        runtime.mkdir(mode=0o700)
        os.chown(runtime, NOBODY, NOBODY)
        env = dict(s.env, HOME=str(closed_home), XDG_RUNTIME_DIR=str(runtime))
        save_fails_visibly(harness.Copy.open(
            s, ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", exe], log="nobody", env=env))
        assert list(closed_home.iterdir()) == []
        assert state(bin_dir) == before, "a failed save changed %s" % bin_dir
    else:
        print("a closed HOME as another user: left out (needs root to become user %d)" % NOBODY)

    harness.step("a portable copy leaves its folder as it was")
    portable = harness.portable_copy(s, folder="portable")
    date_back(portable.parent)
    before_portable = state(portable.parent)
    shutil.rmtree(s.home / ".local")
    harness.Copy.open(s, [portable], log="portable").close()
    assert state(portable.parent) == before_portable, "a portable run changed its folder"
    assert not (s.home / ".local").exists(), "a portable run made ~/.local"
