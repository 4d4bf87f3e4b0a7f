#!/usr/bin/env python3
"""The namespace check itself: each row is a small source tree and the faults it must report."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_namespaces  # noqa: E402

CASES = [
    # (name, {file: text}, expected fault words, one list per fault)
    ("following", {
        "platform/core/A.h": "namespace engine { namespace math { int f(); } }\nnamespace engine::handles { int g(); }",
        "content/world/W.h": "namespace content::world {\nnamespace kit { int box(); }\nnamespace { int x; }\n}",
        "gameplay/G.h": "namespace gameplay::missions { int read(); }\nclass MenuController {};",
        "toolkit/T.h": "namespace VXParticleSystemExtension { void play(); }",
    }, []),
    ("forward declarations of other folders", {
        "gameplay/G.h": "namespace engine {\nclass GameObject;\n}\nnamespace content::world { struct WorldData; }",
    }, []),
    ("another word for the folder", {
        "content/world/W.cpp": "namespace worldcontent {\nint tree() { return 1; }\n}  // namespace worldcontent",
    }, [["content/world/W.cpp:2", "worldcontent", "content::world"]]),
    ("a helper beside the folder's namespace", {
        "truck/L.h": "// namespace truck { is only a comment\nnamespace lamps { bool isOn(); }",
    }, [["truck/L.h:3", "lamps"]]),
    ("the engine layer outside engine", {
        "platform/ui/P.h": "namespace ui { int f(); }",
    }, [["platform/ui/P.h", "namespace ui", "engine"]]),
    ("a parent opening its sub-folder's namespace", {
        "gameplay/G.cpp": "namespace gameplay::parking { void markCompleted() {} }",
        "gameplay/parking/P.h": "namespace gameplay::parking { void markCompleted(); }",
    }, [["gameplay/G.cpp", "gameplay/parking/"]]),
    ("a definition behind a forward declaration", {
        "world/W.h": 'namespace navigation {\nclass PathFinder;\nconst char* k = "}";\nint size();\n}',
    }, [["world/W.h:2", "navigation"]]),
]


def build(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("#pragma once\n" + text + "\n")


class NamespaceCheck(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                build(root, files)
                found = check_namespaces.faults(root)
                self.assertEqual(len(found), len(expected), f"{name}: {found}")
                for words, fault in zip(expected, found):
                    for w in words:
                        self.assertIn(w, fault, name)

    def test_the_game_follows_its_folders(self):
        src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
        found = check_namespaces.faults(src)
        self.assertEqual(found, [], "\n".join(found))


if __name__ == "__main__":
    unittest.main()
