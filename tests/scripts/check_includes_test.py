#!/usr/bin/env python3
"""The include checker on small trees: it refuses includes against the graph, cycles and
folders no library names, and accepts what the graph allows (transitively), the
browser backend's folders and listed exceptions.

    check_includes_test.py <path of scripts/check-includes>
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-includes")

# base <- mid <- top; base/web is the browser backend.
GRAPH = ("base\tengine/base\tglm::glm\n"
         "mid\tgame/mid\tbase\n"
         "top\tgame/top game/top2\tmid\n")


class CheckIncludes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.write("graph.tsv", GRAPH)
        self.write("engine/base/Base.h", '#pragma once\n#include <vector>\n')
        self.write("engine/base/Base.cpp", '#include "engine/base/Base.h"\n#include "Local.h"\n')
        self.write("game/mid/Mid.cpp", '#include "engine/base/Base.h"\n')
        # top reaches base through mid, and has two folders.
        self.write("game/top/Top.cpp", '#include "engine/base/Base.h"\n#include "game/mid/Mid.h"\n'
                                       '#include "game/top2/Other.h"\n')

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_checker(self, *extra):
        return subprocess.run([sys.executable, CHECKER, "--graph", os.path.join(self.root, "graph.tsv"),
                               "--root", self.root, *extra], capture_output=True, text=True)

    def test_accepts_a_tree_that_follows_its_graph(self):
        result = self.run_checker()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_refuses_includes_against_the_graph(self):
        cases = {
            "upward": ("engine/base/Up.cpp", '#include "game/mid/Mid.h"\n',
                       "engine/base/Up.cpp:1: includes game/mid/Mid.h (mid), but base uses only nothing"),
            "downward two steps is fine, upward one is not": (
                "game/mid/Up.h", '#pragma once\n\n#include "game/top2/Other.h"\n',
                "game/mid/Up.h:3: includes game/top2/Other.h (top), but mid uses only base"),
            "a folder no library has": ("game/mid/Stray.cpp", '#  include "game/nowhere/X.h"\n',
                                        "game/mid/Stray.cpp:1: includes game/nowhere/X.h, which is in no library"),
        }
        for what, (rel, text, message) in cases.items():
            with self.subTest(what):
                self.write(rel, text)
                result = self.run_checker()
                os.remove(os.path.join(self.root, rel))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_refuses_a_folder_that_no_library_names(self):
        self.write("game/loose/Loose.cpp", '#include "engine/base/Base.h"\n')
        result = self.run_checker()
        self.assertEqual(result.returncode, 1)
        self.assertIn("game/loose: no ug_module line", result.stderr)

    def test_refuses_a_cycle_among_the_libraries(self):
        self.write("graph.tsv", GRAPH.replace("glm::glm", "top"))
        result = self.run_checker()
        self.assertEqual(result.returncode, 1)
        self.assertIn("cycle: base -> top -> mid -> base", result.stderr)

    def test_the_browser_backend_is_left_out(self):
        self.write("engine/base/web/WebBase.cpp", '#include "game/top/Top.h"\n')
        self.write("engine/base/Files.cpp", '#ifdef __EMSCRIPTEN__\n#include "game/top/web/Storage.h"\n#endif\n')
        result = self.run_checker()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_listed_exceptions_pass_and_stale_ones_are_reported(self):
        self.write("engine/base/Up.cpp", '#include "game/mid/Mid.h"\n')
        self.write("exceptions.txt", "# known\nengine/base/Up.cpp game/mid/Mid.h  # being moved\n"
                                     "engine/base/Gone.cpp game/mid/Mid.h\n")
        result = self.run_checker("--exceptions", os.path.join(self.root, "exceptions.txt"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("exceptions.txt:3: engine/base/Gone.cpp no longer includes game/mid/Mid.h", result.stderr)
        self.assertNotIn("Up.cpp", result.stderr)

    def test_bad_graph_is_an_input_error(self):
        self.write("graph.tsv", "base engine/base\n")
        self.assertEqual(self.run_checker().returncode, 2)


if __name__ == "__main__":
    unittest.main()
