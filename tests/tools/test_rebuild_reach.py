"""The rebuild-reach tool reads `ninja -t deps` output as Ninja writes it:
objects with their dependency lists, some without any recorded."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "rebuild_reach.py")
sys.path.insert(0, os.path.dirname(TOOL))
import rebuild_reach  # noqa: E402

DEPS = """\
src/CMakeFiles/a.dir/a.cpp.o: #deps 3, deps mtime 1 (VALID)
    ../src/a.cpp
    ../src/game/save/m_save_types.h
    /usr/include/stdc-predef.h

src/CMakeFiles/b.dir/b.cpp.o: #deps 3, deps mtime 2 (STALE)
    ../src/b.cpp
    ../src/game/save/m_save_types.h
    ../src/game/other/m_save_types.h

src/CMakeFiles/c.dir/c.cpp.o: #deps 2, deps mtime 3 (VALID)
    ../src/c.cpp
    ../src/game/xsave/m_save_types.h.in

gen/stamp: #deps 0, deps mtime 0 (VALID)

src/CMakeFiles/d.dir/d.cpp.o: #deps 2, deps mtime 4 (STALE)

"""


class RebuildReach(unittest.TestCase):
    def test_counts_objects_by_path_suffix(self):
        objects = rebuild_reach.parse_deps(DEPS)
        self.assertEqual(len(objects), 3)
        cases = [
            ("src/game/save/m_save_types.h", 2),
            ("game/save/m_save_types.h", 2),
            ("save/m_save_types.h", 2),
            ("m_save_types.h", 2),  # b lists two headers of that name: counted once
            ("ave/m_save_types.h", 0),  # a suffix only at a path step
            ("/usr/include/stdc-predef.h", 1),
            ("src/c.cpp", 1),
        ]
        for header, count in cases:
            with self.subTest(header=header):
                self.assertEqual(rebuild_reach.reach(objects, header), count)

    def test_top_lists_project_headers_only(self):
        objects = rebuild_reach.parse_deps(DEPS)
        self.assertEqual(rebuild_reach.top_headers(objects, 1), [("src/game/save/m_save_types.h", 2)])

    def test_report(self):
        r = subprocess.run([sys.executable, TOOL, "--deps", "-", "src/game/save/m_save_types.h"], input=DEPS,
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = [line.split() for line in r.stdout.splitlines()]
        self.assertEqual(lines, [["src/game/save/m_save_types.h", "2"], ["objects", "3"]])

    def test_no_deps_is_an_error(self):
        r = subprocess.run([sys.executable, TOOL, "--deps", "-", "x.h"], input="", capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)


if __name__ == "__main__":
    unittest.main()
