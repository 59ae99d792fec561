"""Programs under Wine, for the Windows build: a Wine prefix of the test's own on the
session's X server. Wine shows no AT-SPI tree, so windows are found by title
(``XServer.wait_window``, ``xdotool search --name``) and driven by keys (``XServer.key``).

    wine_command() -> [path] of ``wine64``, else ``wine``, on PATH; None when neither is
    with WinePrefix(session) as w:       WINEPREFIX=session.work/"wine", made on first use
        w.env                            the session's environment plus WINEPREFIX,
                                         WINEDEBUG=-all, no Mono/Gecko install prompts
        w.start(exe, *args, log="wine", cwd=None, wrapper=()) -> Program (a group of its
                                         own, as Session.start); ``wrapper`` goes before
                                         ``wine`` (a command that ends by running the rest)
        w.run(args, timeout)             a bounded ``wine`` call (e.g. ["cmd", "/c", "ver"])
        w.to_windows(path) -> str        the Z: path Wine gives a Unix file
        w.kill_server(wrapper=())        ``wineserver -k`` (bounded), after ``wrapper``

At the end ``wineserver -k`` (bounded) ends every Wine process of the prefix; whatever is
left is caught by the session's leftover check (their environment names the work folder).
"""

import os
import shutil

from .proc import run
from .wait import wait_until

__all__ = ["WinePrefix", "wine_command", "WINE_BOOT_S"]

# Making a fresh prefix (wineboot) takes seconds to a minute on a busy machine.
WINE_BOOT_S = 180


def wine_command():
    for name in ("wine64", "wine"):
        path = shutil.which(name)
        if path:
            return [path]
    return None


def _wineserver():
    for name in ("wineserver", "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver"):
        path = shutil.which(name) or (name if os.path.isabs(name) and os.access(name, os.X_OK) else None)
        if path:
            return path
    return None


class WinePrefix:
    def __init__(self, session, folder="wine"):
        self.session = session
        self.prefix = session.work / folder
        self.wine = wine_command()
        self.env = None

    def __enter__(self):
        if self.wine is None:
            raise RuntimeError("neither wine64 nor wine is on PATH")
        self.env = dict(self.session.env)
        self.env.update(WINEPREFIX=str(self.prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINEARCH="win64")
        self.session.enter(_ServerKill(self))
        if not (self.prefix / "system.reg").exists():
            run(self.wine + ["wineboot", "--init"], WINE_BOOT_S, env=self.env, check=True, cwd=str(self.session.work))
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
        return "Z:" + str(path).replace("/", "\\")

    def kill_server(self, wrapper=()):
        server = _wineserver()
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
