"""The layout check finds what it promises to find: planted faults in a small tree
shaped like the program's, each on its own, and nothing in a clean one."""
import pathlib
import subprocess
import sys

import pytest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layout.py"
FOLDERS = ["base", "toolkit", "ui/design", "ui/widgets", "ui/accessible", "ui/windows", "startup"]

CLEAN = {
    "base/Clock.h": "#pragma once\n",
    "toolkit/Toolkit.h": '#include "base/Clock.h"\n',
    "ui/design/Fonts.h": '#include "toolkit/Toolkit.h"\n',
    "ui/widgets/DiscShape.h": '#include "ui/design/Fonts.h"\n',
    "ui/widgets/DiscShape.cpp": '#include "ui/widgets/DiscShape.h"\n#include <QWidget>\n',
    "ui/accessible/DiscShapeAccessible.cpp": '#include "ui/widgets/DiscShape.h"\n',
    "ui/windows/frmLOTO.cpp": '#include "ui/widgets/DiscShape.h"\n#include "ui/design/Fonts.h"\n',
    "startup/Startup.cpp": '#include "ui/accessible/AccessibleFactory.h"\n#include "ui/windows/frmLOTO.h"\n',
    "ui/accessible/AccessibleFactory.h": "#pragma once\n",
    "ui/windows/frmLOTO.h": "#pragma once\n",
    "CMakeLists.txt": "add_subdirectory(base)\n",
}


def check(tmp_path, changes):
    files = dict(CLEAN)
    files.update(changes)
    for name, text in files.items():
        if text is None:
            continue
        path = tmp_path / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    result = subprocess.run([sys.executable, str(SCRIPT), str(tmp_path), *FOLDERS],
                            capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout


def test_clean_tree_passes(tmp_path):
    assert check(tmp_path, {}) == (0, "")


@pytest.mark.parametrize("changes, fault", [
    pytest.param({"ui/widgets/DiscShape.cpp": '#include "ui/windows/frmLOTO.h"\n'},
                 "ui/widgets/DiscShape.cpp includes ui/windows/, a folder above ui/widgets/",
                 id="widget includes a window"),
    pytest.param({"ui/widgets/DiscShape.cpp": '#include "ui/accessible/AccessibleFactory.h"\n'},
                 "ui/widgets/DiscShape.cpp includes ui/accessible/, a folder above ui/widgets/",
                 id="widget includes the accessibility factory"),
    pytest.param({"ui/design/Fonts.h": '#include "startup/Startup.h"\n'},
                 "ui/design/Fonts.h includes startup/, a folder above ui/design/",
                 id="design room includes start-up"),
    pytest.param({"ui/widgets/DiscShape.cpp": '#include "ui/DiscLabel.h"\n'},
                 "ui/widgets/DiscShape.cpp includes ui/, which is no source folder",
                 id="include of the bare ui folder"),
    pytest.param({"ui/Stray.h": "#pragma once\n"},
                 "ui/Stray.h lies in ui/, which is no source folder",
                 id="file beside the rooms"),
    pytest.param({"ui/extras/Stray.cpp": "int x;\n"},
                 "ui/extras/Stray.cpp lies in ui/extras/, which is no source folder",
                 id="room nobody listed"),
    pytest.param({"ui/widgets/CMakeLists.txt": "file(GLOB x *.cpp)\n"},
                 "ui/widgets/CMakeLists.txt uses file(GLOB): list the files by name",
                 id="glob in a room"),
])
def test_planted_fault_is_named(tmp_path, changes, fault):
    status, output = check(tmp_path, changes)
    assert status == 1
    assert fault in output.splitlines()


def test_circle_between_rooms_is_named(tmp_path):
    status, output = check(tmp_path, {
        "ui/design/Fonts.h": '#include "ui/widgets/DiscShape.h"\n',
    })
    assert status == 1
    assert "folders include each other: ui/design -> ui/widgets -> ui/design" in output.splitlines()
