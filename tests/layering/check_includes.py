#!/usr/bin/env python3
"""Checks the folder structure of src/ from its #include lines.

Every directory is a folder of its own (sub-folders counted). Fails when
  - two folders include each other,
  - includes between folders form a cycle,
  - anything but the launcher includes the scene and template builders (content/),
  - anything but app/ includes the launcher.
Prints each fault with the include lines behind it; exits 1 on a fault.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# (folder prefix that may only be included from, allowed includers)
GUARDED = [
    ("content", ("launcher",)),
    ("launcher", ("app",)),
]


def under(folder, top):
    return folder == top or folder.startswith(top + "/")


def scan(src):
    files = set()
    for dirpath, _, names in os.walk(src):
        for n in names:
            if n.endswith((".h", ".hpp", ".cpp")):
                files.add(os.path.relpath(os.path.join(dirpath, n), src).replace(os.sep, "/"))
    edges = defaultdict(list)  # (from folder, to folder) -> ["file -> header"]
    for f in sorted(files):
        here = os.path.dirname(f)
        with open(os.path.join(src, f), encoding="utf-8", errors="replace") as text:
            for line in text:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target not in files:
                    local = os.path.normpath(os.path.join(here, target)).replace(os.sep, "/")
                    if local not in files:
                        continue  # a system or library header
                    target = local
                there = os.path.dirname(target)
                if there != here:
                    edges[(here, there)].append(f"{f} -> {target}")
    return edges


def cycles(edges):
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def faults(edges):
    found = []
    for (a, b), lines in sorted(edges.items()):
        if a < b and (b, a) in edges:
            found.append(f"{a} and {b} include each other:\n    " + "\n    ".join(lines + edges[(b, a)]))
    for group in cycles(edges):
        inner = [l for (a, b), ls in sorted(edges.items()) if a in group and b in group for l in ls]
        found.append("include cycle through " + ", ".join(group) + ":\n    " + "\n    ".join(inner))
    for (a, b), lines in sorted(edges.items()):
        for guarded, allowed in GUARDED:
            if under(b, guarded) and not under(a, guarded) and not any(under(a, x) for x in allowed):
                found.append(f"{a} includes {guarded}/, which only {', '.join(allowed)} may:\n    " + "\n    ".join(lines))
    return found


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    if not os.path.isdir(src):
        print(f"check_includes: no source folder at {src}", file=sys.stderr)
        return 2
    found = faults(scan(src))
    for f in found:
        print(f)
    if found:
        print(f"check_includes: {len(found)} fault(s) in {os.path.abspath(src)}")
        return 1
    print("check_includes: folders are layered")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
