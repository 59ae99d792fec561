"""The Wine launcher of the harness, on Wine's own Notepad: a prefix of the test's own,
a window found by its title, driven by keys, closed, and nothing of Wine left behind; and
the prefix itself, the Windows every Wine test of ours runs on."""

import harness
from harness import wine


def test_a_wine_program_is_found_by_title_and_driven_by_keys(desktop):
    if wine.wine_command() is None:
        harness.skip("neither wine64 nor wine is on PATH (Debian: wine, wine64)")
    s, x = desktop, desktop.x
    harness.step("a Wine prefix of the test's own")
    w = s.enter(wine.WinePrefix(s))
    assert (s.work / "wine" / "system.reg").exists()

    harness.step("Notepad, found by its title")
    notepad = w.start("notepad")
    window = x.wait_window("Untitled - Notepad", notepad, timeout=120)

    harness.step("keys reach it: a typed text and Ctrl+A Ctrl+C land on the clipboard")
    x.focus(window)
    x.type("soruveka 42")
    x.key("ctrl+a", "ctrl+c")
    harness.wait_until(lambda: x.clipboard() == "soruveka 42", harness.TIMEOUT_S, "the copied text")

    harness.step("closing asks whether to save; Alt+N (Don't Save) ends it")
    x.close(window)
    box = x.wait_window("Notepad", notepad)
    x.focus(box)
    x.key("alt+n")
    assert notepad.wait(harness.TIMEOUT_S) == 0


def test_a_prefix_is_the_windows_of_the_tests(desktop):
    """Every prefix of the tests (this one, the Qt Test pass's) is a Windows 10 with a
    Japanese Windows' gothic faces by name, and no crash dialog to wait for a click."""
    if wine.wine_command() is None:
        harness.skip("neither wine64 nor wine is on PATH (Debian: wine, wine64)")
    s = desktop
    w = s.enter(wine.WinePrefix(s))
    assert "10.0." in w.run(["cmd", "/c", "ver"], 60, check=True).stdout
    crash = w.run(["reg", "query", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog"], 60, check=True).stdout
    assert "0x0" in crash.split()
    # Exported to a file (UTF-16): the console's code page would lose the Japanese names.
    exported = s.work / "replacements.reg"
    w.run(["reg", "export", r"HKCU\Software\Wine\Fonts\Replacements", w.to_windows(exported), "/y"], 60, check=True)
    text = exported.read_bytes().decode("utf-16")
    for name, face in [("MS PGothic", "IPAPGothic"), ("ＭＳ Ｐゴシック", "IPAPGothic"),
                       ("MS Gothic", "IPAGothic"), ("ＭＳ ゴシック", "IPAGothic")]:
        assert '"%s"="%s"' % (name, face) in text, text
