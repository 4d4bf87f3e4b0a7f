#!/usr/bin/env python3
"""The include check itself: each row is a small source tree and the faults it must report."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

CASES = [
    # (name, {file: [included headers]}, expected fault words, one list per fault)
    ("layered", {
        "platform/core/A.h": [],
        "shared/F.h": ["platform/core/A.h"],
        "world/W.cpp": ["shared/F.h", "world/W.h"],
        "world/W.h": [],
        "content/B.cpp": ["world/W.h"],
        "launcher/L.cpp": ["content/B.h"],
        "content/B.h": [],
        "app/main.cpp": ["launcher/L.h"],
        "launcher/L.h": [],
    }, []),
    ("two folders include each other", {
        "truck/T.cpp": ["controls/C.h"], "truck/T.h": [],
        "controls/C.cpp": ["truck/T.h"], "controls/C.h": [],
    }, [["controls and truck include each other"], ["cycle", "controls", "truck"]]),
    ("a sub-folder and its parent", {
        "gameplay/G.cpp": ["gameplay/parking/P.h"], "gameplay/G.h": [],
        "gameplay/parking/P.cpp": ["gameplay/G.h"], "gameplay/parking/P.h": [],
    }, [["gameplay and gameplay/parking include each other"], ["cycle"]]),
    ("a cycle of three", {
        "a/A.cpp": ["b/B.h"], "a/A.h": [],
        "b/B.cpp": ["c/C.h"], "b/B.h": [],
        "c/C.cpp": ["a/A.h"], "c/C.h": [],
    }, [["cycle", "a, b, c"]]),
    ("the builders from below", {
        "world/W.cpp": ["content/world/K.h"], "content/world/K.h": [],
    }, [["world includes content/"]]),
    ("the launcher from below", {
        "gameplay/G.cpp": ["launcher/RunSummary.h"], "launcher/RunSummary.h": [],
    }, [["gameplay includes launcher/"]]),
    ("a relative include", {
        "world/W.cpp": ["../content/B.h"], "content/B.h": [],
    }, [["world includes content/"]]),
]


def build(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("#pragma once\n#include <vector>\n")
            for inc in includes:
                f.write(f'#include "{inc}"\n')


class IncludeCheck(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                build(root, files)
                found = check_includes.faults(check_includes.scan(root))
                self.assertEqual(len(found), len(expected), f"{name}: {found}")
                for words, fault in zip(expected, found):
                    for w in words:
                        self.assertIn(w, fault, name)

    def test_the_game_is_layered(self):
        src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
        found = check_includes.faults(check_includes.scan(src))
        self.assertEqual(found, [], "\n".join(found))


if __name__ == "__main__":
    unittest.main()
