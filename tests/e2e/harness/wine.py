"""Programs under Wine, for the Windows build: a Wine prefix of the test's own on the
session's X server. Wine shows no AT-SPI tree, so windows are found by title
(``XServer.wait_window``, ``xdotool search --name``) and driven by keys (``XServer.key``).

    wine_command() -> [path] of ``wine64``, else ``wine``, on PATH; None when neither is
    wineserver() -> path of Wine's server program, or None
    with WinePrefix(session) as w:       WINEPREFIX=session.work/"wine", made on first use
                                         by ``prepare_prefix``
        w.env                            the session's environment plus ``wine_environment``
        w.start(exe, *args, log="wine", cwd=None, wrapper=()) -> Program (a group of its
                                         own, as Session.start); ``wrapper`` goes before
                                         ``wine`` (a command that ends by running the rest)
        w.run(args, timeout)             a bounded ``wine`` call (e.g. ["cmd", "/c", "ver"])
        w.to_windows(path) -> str        the Z: path Wine gives a Unix file
        w.kill_server(wrapper=())        ``wineserver -k`` (bounded), after ``wrapper``

At the end ``wineserver -k`` (bounded) ends every Wine process of the prefix; whatever is
left is caught by the session's leftover check (their environment names the work folder).

Every prefix of the tests is made the same way, here: the end-to-end tests, the
benchmarks and the Qt Test pass (tests/windows/wine_run.py) all run the program on the
same Windows.

    wine_environment(base, prefix) -> ``base`` plus WINEPREFIX, WINEARCH=win64, no debug
                                     noise (WINEDEBUG) and no .NET or HTML install prompts
                                     (WINEDLLOVERRIDES)
    prepare_prefix(env, cwd=None)    makes the prefix of ``env`` (``wineboot``), sets it to
                                     Windows 10, turns the crash dialog off (nothing waits
                                     for a click) and writes the font replacements;
                                     ``PrefixError`` when a step fails or a face is missing

The font replacements stand in for a Japanese Windows: it has MS PGothic and MS Gothic,
the faces the program asks for first, and Wine has neither. Wine draws the IPA gothics
(proportional and fixed-pitch, fonts-ipafont-gothic, which the Linux build has too) for
those names, English and Japanese; Wine takes them from the system through fontconfig. A
prefix is not made when they are missing, rather than letting a test measure captions in
a face no Japanese Windows draws them in.
"""

import os
import shutil
import subprocess
import tempfile

from .proc import call, run
from .wait import wait_until

__all__ = ["WinePrefix", "PrefixError", "wine_command", "wineserver", "wine_environment", "prepare_prefix",
           "to_windows", "WINE_BOOT_S", "WINE_CALL_S", "WINDOWS_VERSION", "FONT_REPLACEMENTS"]

# Making a fresh prefix (wineboot) takes seconds to a minute on a busy machine; the
# Qt Test pass allows more (its first wineboot shares the machine with the pass's build).
WINE_BOOT_S = 180
# winecfg, reg and the like.
WINE_CALL_S = 120
WINDOWS_VERSION = "win10"
DLL_OVERRIDES = "mscoree,mshtml="
CRASH_DIALOG_KEY = r"HKCU\Software\Wine\WineDbg"
# Wine's replacements: a face name the program asks for, and the installed face drawn
# for it. The names are written to a UTF-16 registry file, whatever the locale.
FONT_REPLACEMENTS_KEY = r"HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements"
FONT_REPLACEMENTS = {
    "MS PGothic": "IPAPGothic",
    "ＭＳ Ｐゴシック": "IPAPGothic",
    "MS Gothic": "IPAGothic",
    "ＭＳ ゴシック": "IPAGothic",
}


class PrefixError(AssertionError):
    """A Wine prefix that could not be made as the tests need it."""


def wine_command():
    for name in ("wine64", "wine"):
        path = shutil.which(name)
        if path:
            return [path]
    return None


def wineserver():
    for name in ("wineserver", "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver"):
        path = shutil.which(name) or (name if os.path.isabs(name) and os.access(name, os.X_OK) else None)
        if path:
            return path
    return None


def to_windows(path):
    """The Z: path Wine gives a Unix file (drive Z: is the Unix root)."""
    return "Z:" + str(path).replace("/", "\\")


def wine_environment(base, prefix):
    env = dict(base)
    env.update(WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES=DLL_OVERRIDES, WINEARCH="win64")
    return env


def check_replacement_fonts():
    """The faces the replacements name must be the system's, as fontconfig lists them."""
    if not shutil.which("fc-list"):
        raise PrefixError("fc-list is missing (Debian: fontconfig)")
    for face in sorted(set(FONT_REPLACEMENTS.values())):
        if run(["fc-list", "-q", face], WINE_CALL_S).returncode != 0:
            raise PrefixError("the font %s is missing (Debian: fonts-ipafont-gothic)" % face)


def _font_replacements_file(folder):
    lines = ["Windows Registry Editor Version 5.00", "", "[%s]" % FONT_REPLACEMENTS_KEY]
    lines += ['"%s"="%s"' % item for item in FONT_REPLACEMENTS.items()]
    handle, path = tempfile.mkstemp(prefix="fonts-", suffix=".reg", dir=folder)
    with os.fdopen(handle, "wb") as f:
        f.write("\r\n".join(lines + [""]).encode("utf-16"))
    return path


def prepare_prefix(env, cwd=None, boot_timeout=WINE_BOOT_S):
    """Makes the prefix ``env["WINEPREFIX"]`` (which must not hold one yet) on the display
    of ``env``. The registry lives in the prefix's wine server until it ends."""
    check_replacement_fonts()
    wine = wine_command()
    if wine is None:
        raise PrefixError("neither wine64 nor wine is on PATH (Debian: wine, wine64)")
    os.makedirs(os.path.dirname(os.path.abspath(env["WINEPREFIX"])), exist_ok=True)
    fonts = _font_replacements_file(os.path.dirname(os.path.abspath(env["WINEPREFIX"])))
    try:
        steps = [
            (["wineboot", "-i"], boot_timeout),
            (["winecfg", "-v", WINDOWS_VERSION], WINE_CALL_S),
            (["reg", "add", CRASH_DIALOG_KEY, "/v", "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0", "/f"],
             WINE_CALL_S),
            (["reg", "import", to_windows(os.path.abspath(fonts))], WINE_CALL_S),
        ]
        for args, timeout in steps:
            status = call(wine + args, timeout, env=env, cwd=cwd, stdout=subprocess.DEVNULL)
            if status != 0:
                raise PrefixError("wine %s ended with status %d" % (" ".join(args), status))
    finally:
        os.unlink(fonts)


class WinePrefix:
    def __init__(self, session, folder="wine"):
        self.session = session
        self.prefix = session.work / folder
        self.wine = wine_command()
        self.env = None

    def __enter__(self):
        if self.wine is None:
            raise RuntimeError("neither wine64 nor wine is on PATH")
        self.env = wine_environment(self.session.env, self.prefix)
        self.session.enter(_ServerKill(self))
        if not (self.prefix / "system.reg").exists():
            prepare_prefix(self.env, cwd=str(self.session.work))
            wait_until(lambda: (self.prefix / "system.reg").exists(), 30, "the Wine prefix's registry")
        return self

    def __exit__(self, *exc):
        return False

    def start(self, exe, *args, log="wine", cwd=None, wrapper=()):
        return self.session.start([str(w) for w in wrapper] + self.wine + [str(exe)] + [str(a) for a in args],
                                  log=log, env=self.env, cwd=cwd)

    def run(self, args, timeout, **kw):
        return run(self.wine + [str(a) for a in args], timeout, env=self.env, cwd=str(self.session.work), **kw)

    def to_windows(self, path):
        return to_windows(path)

    def kill_server(self, wrapper=()):
        server = wineserver()
        if server and self.env is not None:
            try:
                run([str(w) for w in wrapper] + [server, "-k"], 30, env=self.env)
            except AssertionError:
                pass


class _ServerKill:
    def __init__(self, prefix):
        self.prefix = prefix

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.prefix.kill_server()
        return False
