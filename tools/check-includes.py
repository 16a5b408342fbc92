#!/usr/bin/env python3
"""Fails when an include runs upward between the program's layers, when a Qt-free file
includes Qt, or when two folders include each other through any chain.

Layers, bottom to top:
  0 foundation/                      plain C++ shared by everything
  1 model files of a subsystem       files a folder adds to tolvane_core
  2 platform/ and platform files     files a folder adds to tolvane_platform
  3 widgets/                         Qt widgets shared by every subsystem
  4 user interface of a subsystem    files a folder adds to tolvane_ui
  5 app/                             the application object, frames and templates
A file may include files of its own layer or below. Layers 0 and 1 never include Qt.
No two folders include each other through any chain, and below the widgets no two files
do (a header and its source count as one file).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = {"tests", "bench", "fuzz", "build", "docs", "tools", "res"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
TARGETS = {"tolvane_core": 1, "tolvane_platform": 2, "tolvane_ui": 4}
NAMES = {0: "foundation", 1: "model", 2: "platform", 3: "shared widget", 4: "subsystem UI", 5: "shell"}


def folders():
    for name in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, name)
        if name.startswith(".") or name in SKIP or name.startswith("build") or not os.path.isdir(path):
            continue
        if os.path.exists(os.path.join(path, "CMakeLists.txt")):
            yield name


def target_of_sources(folder):
    """Maps each .cpp named in the folder's CMakeLists.txt to the library it joins."""
    text = open(os.path.join(ROOT, folder, "CMakeLists.txt")).read()
    text = re.sub(r"#[^\n]*", "", text)
    out = {}
    for m in re.finditer(r"target_sources\(\s*(\w+)\s+PRIVATE([^)]*)\)", text):
        for src in m.group(2).split():
            out[src] = m.group(1)
    return out


def layer_of(folder, rel, targets, text):
    if folder == "foundation":
        return 0
    if folder == "widgets":
        return 3
    if folder == "platform":
        return 2
    if folder == "app":
        return 5
    stem = os.path.splitext(os.path.basename(rel))[0]
    target = targets.get(stem + ".cpp")
    if target is None and rel.endswith(".cpp"):
        target = targets.get(os.path.basename(rel))
    if target is None:  # a header alone: Qt makes it user interface
        return 4 if re.search(r"#\s*include\s*<Q", text) else 1
    return TARGETS[target]


def main():
    files = {}
    for folder in folders():
        targets = target_of_sources(folder)
        for dirpath, _, names in os.walk(os.path.join(ROOT, folder)):
            for n in names:
                if not n.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, n), ROOT)
                text = open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace").read()
                files[rel] = (folder, layer_of(folder, rel, targets, text), text)

    problems = []
    edges = {}
    units = {}  # a header and its source are one unit: "config/config_document"
    for rel, (folder, layer, text) in sorted(files.items()):
        for kind, inc in INCLUDE.findall(text):
            if kind == "<":
                if layer <= 1 and re.match(r"Q|qt", inc):
                    problems.append(f"{rel} ({NAMES[layer]}) includes Qt <{inc}>")
                continue
            if inc not in files:
                continue
            ifolder, ilayer, _ = files[inc]
            if ilayer > layer:
                problems.append(f"{rel} ({NAMES[layer]}) includes {inc} ({NAMES[ilayer]})")
            if ifolder != folder:
                edges.setdefault(folder, set()).add(ifolder)
            a, b = os.path.splitext(rel)[0], os.path.splitext(inc)[0]
            if a != b and layer <= 2 and ilayer <= 2:
                units.setdefault(a, set()).add(b)

    # Circles between folders, and between files: anything that reaches itself.
    def reach(start, graph=edges):
        seen, todo = set(), [start]
        while todo:
            for nxt in graph.get(todo.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen

    for folder in sorted(edges):
        if folder in reach(folder):
            back = sorted(f for f in edges.get(folder, ()) if folder in reach(f) or f == folder)
            problems.append(f"folder {folder}/ is in a circle through {', '.join(b + '/' for b in back)}")

    for unit in sorted(units):
        if unit in reach(unit, units):
            back = sorted(u for u in units[unit] if unit in reach(u, units))
            problems.append(f"{unit} is in a circle of files through {', '.join(back)}")

    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include problem(s)")
        return 1
    print(f"includes flow one way ({len(files)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
