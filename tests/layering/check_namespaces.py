#!/usr/bin/env python3
"""Checks that the namespaces of src/ follow its folders.

Code in src/<a>/<b>/ opens namespace a::b, a namespace nested in it, or an anonymous one; the
engine layer (src/platform/**) opens engine or a namespace nested in it. A folder never opens
another folder's namespace (a sub-folder's included) except to forward-declare. PascalCase
namespaces are the static classes the game's design names and stay in the global namespace, as do
its component classes. Prints each fault; exits 1 on a fault.
"""
import os
import re
import sys

OPEN = re.compile(r"\bnamespace\s+([A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*)?\s*\{")
FORWARD = re.compile(
    r"\s*(?:(?:template\s*<[^<>{};]*>\s*)?(?:class|struct|enum(?:\s+class)?)\s+\w+(?:\s*:\s*[\w:]+)?\s*;\s*)*")


def strip(text):
    """Comments, strings and preprocessor lines blanked, so braces and names are code only."""
    text = re.sub(r'R"([^(\s]*)\(.*?\)\1"', '""', text, flags=re.S)
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^\s*#[^\n]*', re.S | re.M)
    return pattern.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def blocks(code):
    """(name, forward only, line, nested blocks) of each outermost namespace; name '' if anonymous."""
    out, i = [], 0
    while True:
        m = OPEN.search(code, i)
        if not m:
            return out
        depth, j = 1, m.end()
        while j < len(code) and depth:
            depth += {"{": 1, "}": -1}.get(code[j], 0)
            j += 1
        body = code[m.end():j - 1]
        nested = blocks(body)
        own = body
        for _ in range(len(nested) + 1):  # blank nested namespaces, then every other braced body
            own = re.sub(r"\bnamespace\s+[\w:]*\s*\{[^{}]*\}", "", own)
        while re.search(r"\{[^{}]*\}", own):
            own = re.sub(r"\{[^{}]*\}", ";", own)
        own = re.sub(r"\bnamespace\s+[\w:]*\s*\{|\}", "", own)
        forward = FORWARD.fullmatch(own) is not None and all(b[1] for b in nested)
        out.append((re.sub(r"\s+", "", m.group(1) or ""), forward, code.count("\n", 0, m.start()) + 1, nested))
        i = j


def folder_namespace(folder):
    parts = folder.split("/")
    return "engine" if parts[0] == "platform" else "::".join(parts)


def under(name, ns):
    return name == ns or name.startswith(ns + "::")


def faults(src):
    folders, files = set(), []
    for dirpath, _, names in os.walk(src):
        rel = os.path.relpath(dirpath, src).replace(os.sep, "/")
        if rel != ".":
            folders.add(rel)
            files += [f"{rel}/{n}" for n in names if n.endswith((".h", ".hpp", ".cpp"))]
    found = []
    for path in sorted(files):
        folder = os.path.dirname(path)
        with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
            code = strip(f.read())
        own = folder_namespace(folder)
        for ns, forward, line, _ in blocks(code):
            if forward or not ns or ns[0].isupper():
                continue
            if not under(ns, own):
                found.append(f"{path}:{line}: opens namespace {ns}; {folder}/ is namespace {own}")
            elif ns != own and own != "engine" and ns.replace("::", "/") in folders:
                found.append(f"{path}:{line}: opens namespace {ns}, which belongs to {ns.replace('::', '/')}/")
    return found


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    if not os.path.isdir(src):
        print(f"check_namespaces: no source folder at {src}", file=sys.stderr)
        return 2
    found = faults(src)
    for f in found:
        print(f)
    if found:
        print(f"check_namespaces: {len(found)} fault(s) in {os.path.abspath(src)}")
        return 1
    print("check_namespaces: namespaces follow the folders")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
