#!/usr/bin/env python3
"""Checks the layout of the source tree.

Usage: check_layout.py <source root> <folder>...   (the source folders, lowest first,
as the top-level CMakeLists.txt lists them; a folder may be a room of another, as
ui/widgets is of ui)

- Each source folder includes only its own files and those of the folders listed
  before it; any other project include is reported, and so is any circle among the
  folders (which the order alone rules out, but is named when it appears).
- Every source file lies in one of the listed folders: a file beside the rooms of a
  folder (ui/x.h beside ui/widgets/) or in a room nobody listed is reported, since
  nothing would check its includes.
- No CMake file collects sources with file(GLOB): every file is listed by name.
Exits 0 when all is in order, 1 otherwise, printing one line per fault."""
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp")
# A project include names its folder: "ui/widgets/DiscShape.h" lies in ui/widgets.
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:[^"/]+/)+)[^"/]+"', re.MULTILINE)
GLOB = re.compile(r'\bfile\s*\(\s*GLOB', re.IGNORECASE)


def skipped_folder(folder, name):
    # Build trees and the repository's own data are no sources.
    return name.startswith(".") or name == "build" or (pathlib.Path(folder, name) / "CMakeCache.txt").exists()


def source_files(root, top):
    for folder, subfolders, names in os.walk(root / top):
        subfolders[:] = sorted(d for d in subfolders if not skipped_folder(folder, d))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield pathlib.Path(folder, name)


def folder_includes(root, layers):
    edges = {}
    for folder in layers:
        for path in sorted((root / folder).iterdir()):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                edges.setdefault((folder, target.rstrip("/")), []).append(path.relative_to(root).as_posix())
    return edges


def circles(edges, layers):
    graph = {}
    for (a, b) in edges:
        if a != b and b in layers:
            graph.setdefault(a, set()).add(b)
    found, state = [], {}

    def visit(node, stack):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, stack + [nxt])
        state[node] = "done"

    for node in layers:
        if node not in state:
            visit(node, [node])
    return found


def cmake_files(root):
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not skipped_folder(folder, d))
        for name in sorted(names):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield pathlib.Path(folder, name)


def faults_of(root, layers):
    faults = []
    missing = [f for f in layers if not (root / f).is_dir()]
    if missing:
        return ["no such folder: " + ", ".join(missing)]
    edges = folder_includes(root, layers)
    for (a, b), files in sorted(edges.items()):
        if b not in layers:
            faults.append(f"{files[0]} includes {b}/, which is no source folder")
        elif layers.index(b) > layers.index(a):
            faults.append(f"{files[0]} includes {b}/, a folder above {a}/")
    for circle in circles(edges, layers):
        faults.append("folders include each other: " + " -> ".join(circle))
    for top in sorted({f.split("/")[0] for f in layers}):
        for path in source_files(root, top):
            folder = path.parent.relative_to(root).as_posix()
            if folder not in layers:
                faults.append(f"{path.relative_to(root).as_posix()} lies in {folder}/, which is no source folder")
    for path in cmake_files(root):
        if GLOB.search(path.read_text(encoding="utf-8")):
            faults.append(f"{path.relative_to(root).as_posix()} uses file(GLOB): list the files by name")
    return faults


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    faults = faults_of(pathlib.Path(sys.argv[1]), sys.argv[2:])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
