"""The Wine launcher of the harness, on Wine's own Notepad: a prefix of the test's own,
a window found by its title, driven by keys, closed, and nothing of Wine left behind."""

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
