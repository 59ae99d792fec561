"""The icons the program's windows offer a window manager (_NET_WM_ICON, as xprop reads
it): the maxim box, the main window, the settings window and the guide's box each offer
icons of 16 to 64 px only, the largest at least 48 px. (Launchers take the 256 px icon
from the icon theme, not from the windows.)"""

import re

import harness
from harness import TITLES

ICON = re.compile(r"Icon \((\d+) x (\d+)\)")
GUIDE = "当選番号案内"


def icon_sizes(s, wid):
    out = s.run(["xprop", "-id", str(wid), "_NET_WM_ICON"], 20, check=True).stdout
    return sorted({int(w) for w, h in ICON.findall(out) if w == h})


def check_icons(s, wid, name):
    sizes = icon_sizes(s, wid)
    assert sizes, "%s offers no icon" % name
    assert all(16 <= size <= 64 for size in sizes), "%s offers icons of %s px" % (name, sizes)
    assert max(sizes) >= 48, "%s offers no icon of 48 px or more: %s" % (name, sizes)


def test_every_window_offers_small_icons_only(desktop):
    s, x = desktop, desktop.x
    harness.need_tools("xprop")
    program = s.start([s.copy_program(harness.need_exe())])

    harness.step("the maxim box")
    maxim = x.wait_window(TITLES["maxim"], program)
    check_icons(s, maxim, "the maxim box")
    x.focus(maxim)
    x.key("Return")

    harness.step("the main window")
    main = x.wait_window(TITLES["main"], program)
    check_icons(s, main, "the main window")

    harness.step("the settings window (設定 has the focus when the main window opens)")
    x.focus(main)
    x.key("space")
    settings = x.wait_window(TITLES["settings"], program)
    check_icons(s, settings, "the settings window")
    x.close(settings)
    x.wait_gone(TITLES["settings"])

    harness.step("the guide's box")
    x.focus(main)
    x.key("alt+l")
    box = x.wait_window(GUIDE, program)
    check_icons(s, box, "the guide's box")
    x.focus(box)
    x.key("Return")
    x.wait_gone(GUIDE)

    harness.step("closing the main window ends the program with status 0")
    x.close(main)
    assert program.wait(harness.TIMEOUT_S, "the program to end after its main window closed") == 0, program.output()
