#!/usr/bin/env python3
"""Checks the layout of the source tree.

Usage: check_layout.py <source root> <folder>...   (the source folders, lowest first,
as the top-level CMakeLists.txt lists them)

- Each source folder includes only its own files and those of the folders listed
  before it; any other project include is reported, and so is any circle
  among the folders (which the order alone rules out, but is named when it appears).
- No CMake file collects sources with file(GLOB): every file is listed by name.
Exits 0 when all is in order, 1 otherwise, printing one line per fault."""
import os
import pathlib
import re
import sys

LAYERS = []  # the source folders, lowest first, from the command line
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)
GLOB = re.compile(r'\bfile\s*\(\s*GLOB', re.IGNORECASE)


def folder_includes(root):
    edges = {}
    for folder in LAYERS:
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                edges.setdefault((folder, target), []).append(path.relative_to(root).as_posix())
    return edges


def circles(edges):
    graph = {}
    for (a, b) in edges:
        if a != b and b in LAYERS:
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

    for node in LAYERS:
        if node not in state:
            visit(node, [node])
    return found


def cmake_files(root):
    for folder, subfolders, names in os.walk(root):
        # Build trees and the repository's own data are no sources.
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith(".") and d != "build" and not (pathlib.Path(folder, d) / "CMakeCache.txt").exists())
        for name in sorted(names):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield pathlib.Path(folder, name)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    root = pathlib.Path(sys.argv[1])
    LAYERS.extend(sys.argv[2:])
    missing = [f for f in LAYERS if not (root / f).is_dir()]
    if missing:
        print("no such folder: " + ", ".join(missing))
        return 1
    edges = folder_includes(root)
    faults = []
    for (a, b), files in sorted(edges.items()):
        if b not in LAYERS:
            faults.append(f"{files[0]} includes {b}/, which is no source folder")
        elif LAYERS.index(b) > LAYERS.index(a):
            faults.append(f"{files[0]} includes {b}/, a folder above {a}/")
    for circle in circles(edges):
        faults.append("folders include each other: " + " -> ".join(circle))
    for path in cmake_files(root):
        if GLOB.search(path.read_text(encoding="utf-8")):
            faults.append(f"{path.relative_to(root).as_posix()} uses file(GLOB): list the files by name")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
