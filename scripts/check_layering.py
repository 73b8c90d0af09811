#!/usr/bin/env python3
"""Reads the #include lines of our sources and fails on an include that goes
up a layer or closes a cycle between units.

The layers, lowest first (ARCHITECTURE.md says what each holds):
    engine  <-  report  <-  files
                report  <-  export
    io (checked reading and writing, Qt Core only)  <-  files, export
    files, export  <-  output (the table of outputs over both)
    engine, io, report, files, export, output  <-  wizard  <-  app, bench, fuzz
files and export are siblings: neither includes the other.

A unit is a header with its source (calc_file.h and calc_file.cpp); two
units that include each other, directly or round a longer loop, are a cycle
wherever they live.

Tests live in each folder's tests/ and may include what their folder may,
the test headers of those folders, and files/ (the golden cases are
calculation files, whichever layer reads them); the benchmarks share the
tests' fixtures.

Usage: check_layering.py PROJECT_ROOT
"""
import os
import re
import sys

ALLOWED = {
    "engine": {"engine"},
    "io": {"io"},
    "report": {"engine", "report"},
    "files": {"engine", "io", "report", "files"},
    "export": {"engine", "io", "report", "export"},
    "output": {"engine", "io", "report", "files", "export", "output"},
    "wizard": {"engine", "io", "report", "files", "export", "output", "wizard"},
    "app": {"engine", "io", "report", "files", "export", "output", "wizard", "app"},
    "bench": {"engine", "io", "report", "files", "export", "output", "wizard", "bench"},
    "fuzz": {"engine", "io", "report", "files", "export", "fuzz"},
}
SOURCE = re.compile(r".*\.(h|hpp|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root):
    for layer in ALLOWED:
        for folder, dirs, names in os.walk(os.path.join(root, layer)):
            dirs[:] = [d for d in dirs if d != "build"]
            for name in names:
                if SOURCE.match(name):
                    path = os.path.join(folder, name)
                    rel = os.path.relpath(path, root)
                    yield rel, layer, "/tests/" in "/" + rel.replace(os.sep, "/")


def main(root):
    files = list(sources(root))
    headers = {}  # base name -> [(relative path, layer, is test)]
    for rel, layer, test in files:
        if rel.endswith((".h", ".hpp")):
            headers.setdefault(os.path.basename(rel), []).append((rel, layer, test))

    faults = []
    unit_edges = {}  # unit -> set of units it includes
    for rel, layer, test in files:
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            text = f.read()
        unit = os.path.splitext(rel)[0]
        for name in INCLUDE.findall(text):
            found = headers.get(os.path.basename(name))
            if not found:
                continue  # generated (version.h, moc) or a library's own
            # The header of the including file's own folder first.
            here = os.path.dirname(rel)
            target = next((h for h in found if os.path.dirname(h[0]) == here), found[0])
            target_rel, target_layer, target_test = target
            allowed = set(ALLOWED[layer])
            if test:
                allowed.add("files")
            if target_layer not in allowed:
                faults.append(f"{rel}: includes {target_rel}, a layer above or beside {layer}/")
            elif target_test and not test and layer != "bench":
                faults.append(f"{rel}: includes the test header {target_rel}")
            target_unit = os.path.splitext(target_rel)[0]
            if target_unit != unit:
                unit_edges.setdefault(unit, set()).add(target_unit)

    # Cycles between units, by depth-first search.
    state = {}
    stack = []

    def visit(unit):
        state[unit] = "open"
        stack.append(unit)
        for nxt in sorted(unit_edges.get(unit, ())):
            if state.get(nxt) == "open":
                loop = stack[stack.index(nxt):] + [nxt]
                faults.append("include cycle: " + " -> ".join(loop))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[unit] = "done"

    for unit in sorted(unit_edges):
        if unit not in state:
            visit(unit)

    for fault in faults:
        print(fault)
    print(f"{len(files)} sources read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
