"""The icons the program's windows offer a window manager (_NET_WM_ICON, as xprop reads
it): the maxim box, the main window, the settings window and the guide's box each offer
icons of 16 to 64 px only, the largest at least 48 px. (Launchers take the 256 px icon
from the icon theme, not from the windows.)"""

import re

import harness

ICON = re.compile(r"Icon \((\d+) x (\d+)\)")


def icon_sizes(s, wid):
    out = s.run(["xprop", "-id", str(wid), "_NET_WM_ICON"], 20, check=True).stdout
    return sorted({int(w) for w, h in ICON.findall(out) if w == h})


def check_icons(s, wid, name):
    sizes = icon_sizes(s, wid)
    assert sizes, "%s offers no icon" % name
    assert all(16 <= size <= 64 for size in sizes), "%s offers icons of %s px" % (name, sizes)
    assert max(sizes) >= 48, "%s offers no icon of 48 px or more: %s" % (name, sizes)


def test_every_window_offers_small_icons_only(desktop):
    harness.need_tools("xprop")
    app = harness.Copy.launch(desktop)

    harness.step("the maxim box")
    check_icons(desktop, app.window("maxim"), "the maxim box")

    harness.step("the main window")
    check_icons(desktop, app.pass_maxim(), "the main window")

    harness.step("the settings window")
    check_icons(desktop, app.open_settings(), "the settings window")
    app.x.close(app.settings)
    app.gone("settings")

    harness.step("the guide's box")
    check_icons(desktop, app.open_guide(), "the guide's box")
    app.close_guide()

    harness.step("closing the main window ends the program with status 0")
    app.close_main()
