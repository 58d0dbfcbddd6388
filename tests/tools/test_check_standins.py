"""The stand-in check: a stand-in planted in the sources or compiled into a
library fails it, each of its definitions named; libraries and sources
without one pass, whatever weak definitions or look-alike names they hold."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
SCRIPT = os.path.join(TOOLS, "check_standins.py")
sys.path.insert(0, TOOLS)
import check_standins  # noqa: E402

CXX = os.environ.get("PI_CXX", "g++")

SHARED_H = r"""
#pragma once
// Inline: every object that uses these carries its own copy.
inline int shared_helper(int x) { static int calls; return x + ++calls; }
"""

# A program with no stand-in: weak definitions of its own (hooks a test
# replaces, data the disc may fill), and names that only contain "standin".
CLEAN = {
    "game/m_town.cpp": r"""
#include "shared.h"
__attribute__((weak)) int town_hook(int a) { return shared_helper(a); }
__attribute__((weak)) int town_weather = 4;
static int town_private(int a) { return a + 1; }
int town_calls_private(int a) { return town_private(a); }
""",
    "game/m_font_standin.cpp": "int font_lines(int a) { return a; }\n",
    "game/standins_table.cpp": "int table_size() { return 3; }\n",
}

# The stand-ins planted beside it: a file of the game's, a folder of the
# port's (one of its objects defines nothing).
PLANTED_GAME = {
    "game/standin_town.cpp": r"""
#include "shared.h"
#define STANDIN __attribute__((weak))
STANDIN int town_unbuilt(int a) { return shared_helper(a); }
STANDIN int town_fish[4];
int town_map[8];
namespace mus {
struct Player { int play(int) const; };
STANDIN int Player::play(int a) const { return a; }
}
static int town_quiet(int a) { return a; }
int town_uses_quiet(int a);
""",
}
PLANTED_PORT = {
    "standin/port_menus.cpp": "__attribute__((weak)) int menu_open() { return 0; }\n",
    "standin/port_empty.cpp": "static int nothing() { return 0; }\n",
    "menus/menu.cpp": "int menu_close(int page) { return page; }\n",
}

# And one in a library the build lists as well, whatever its name.
PLANTED_FEATURES = {
    "menus/standin_minimap.cpp": "int minimap_blocks() { return 0; }\n",
}

EXPECTED = [
    "libpi_game.a game/standin_town.cpp: stand-in mus::Player::play(int) const [weak function]",
    "libpi_game.a game/standin_town.cpp: stand-in town_fish [weak data]",
    "libpi_game.a game/standin_town.cpp: stand-in town_map [data]",
    "libpi_game.a game/standin_town.cpp: stand-in town_unbuilt(int) [weak function]",
    "libpi_port.a standin/port_empty.cpp: a stand-in object",
    "libpi_port.a standin/port_menus.cpp: stand-in menu_open() [weak function]",
    "libpi_port_game.a menus/standin_minimap.cpp: stand-in minimap_blocks() [function]",
]

FINDING = re.compile(r"^.*: (stand-in .*|a stand-in (object|folder|source))$")


def build_library(build, target, sources):
    """Compiles the sources as the build does (sanitized, into
    CMakeFiles/TARGET.dir) and makes the thin archive libTARGET.a."""
    src_dir = os.path.join(build, "..", "src")
    out_dir = os.path.join(build, "src")
    os.makedirs(src_dir, exist_ok=True)
    with open(os.path.join(src_dir, "shared.h"), "w") as f:
        f.write(SHARED_H)
    objects = []
    for rel, code in sources.items():
        source = os.path.join(src_dir, rel)
        os.makedirs(os.path.dirname(source), exist_ok=True)
        with open(source, "w") as f:
            f.write(code)
        obj = os.path.join("CMakeFiles", "%s.dir" % target, rel + ".o")
        os.makedirs(os.path.join(out_dir, os.path.dirname(obj)), exist_ok=True)
        subprocess.run([CXX, "-std=c++20", "-c", "-fsanitize=address,undefined", "-I", src_dir,
                        source, "-o", os.path.join(out_dir, obj)], check=True)
        objects.append(obj)
    subprocess.run(["ar", "qcT", "lib%s.a" % target] + objects, cwd=out_dir, check=True)
    return os.path.join(out_dir, "lib%s.a" % target)


def write_area_list(build, libraries):
    """The list of the area libraries the build writes beside them."""
    with open(os.path.join(build, check_standins.AREA_LIST), "w") as f:
        f.write("".join(lib + "\n" for lib in libraries))


def check(*args):
    result = subprocess.run([sys.executable, SCRIPT] + list(args), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, universal_newlines=True)
    return result.returncode, result.stdout, result.stderr


def findings(out):
    return [line for line in out.splitlines() if FINDING.match(line)]


class Libraries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # Under a folder named "standin": only the source part of an
        # object's path may mark it.
        clean = os.path.join(cls.tmp.name, "standin", "clean", "build")
        cls.clean_build = clean
        cls.clean = [build_library(clean, "pi_game", CLEAN),
                     build_library(clean, "pi_port", {"menus/menu.cpp": PLANTED_PORT["menus/menu.cpp"]})]
        planted = os.path.join(cls.tmp.name, "planted", "build")
        cls.planted_build = planted
        cls.planted = [build_library(planted, "pi_game", dict(CLEAN, **PLANTED_GAME)),
                       build_library(planted, "pi_port", PLANTED_PORT),
                       build_library(planted, "pi_port_game", PLANTED_FEATURES)]
        write_area_list(clean, cls.clean)
        write_area_list(planted, cls.planted)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_libraries_without_a_stand_in_pass(self):
        # Their weak hooks and data, statics, inlines and look-alike names
        # are no stand-ins.
        for args in (self.clean, [self.clean_build]):
            with self.subTest(args=args):
                code, out, err = check(*args)
                self.assertEqual((code, err, findings(out)), (0, "", []), out)
                self.assertRegex(out, r"^no stand-in: none of the 4 objects ")

    def test_a_planted_stand_in_fails_with_each_definition_named(self):
        for args in (self.planted, [self.planted_build]):
            with self.subTest(args=args):
                code, out, err = check(*args)
                self.assertEqual(code, 1, out + err)
                self.assertEqual(findings(out), EXPECTED)
                self.assertIn("7 stand-in finding(s)", out)

    def test_unreadable_input_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            text = os.path.join(tmp, "libpi_game.a")
            with open(text, "w") as f:
                f.write("not an archive\n")
            os.makedirs(os.path.join(tmp, "empty"))
            # A build whose list names nothing, or a library not built.
            for name, listed in (("none", []), ("unbuilt", [self.clean[0], os.path.join(tmp, "libpi_gone.a")])):
                os.makedirs(os.path.join(tmp, name))
                write_area_list(os.path.join(tmp, name), listed)
            for args in ([os.path.join(tmp, "missing.a")], [text], [os.path.join(tmp, "empty")],
                         [os.path.join(tmp, "none")], [os.path.join(tmp, "unbuilt")],
                         ["--source", os.path.join(tmp, "nowhere")] + self.clean):
                with self.subTest(args=args):
                    code, out, err = check(*args)
                    self.assertEqual(code, 2, out)
                    self.assertIn("check_standins:", err)


class Sources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.lib = build_library(os.path.join(cls.tmp.name, "build"), "pi_game", CLEAN)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def tree(self, root, files, folders=()):
        for rel in files:
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("int x;\n")
        for rel in folders:
            os.makedirs(os.path.join(root, rel), exist_ok=True)

    def test_a_stand_in_folder_or_source_fails_and_look_alikes_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            cases = [
                ("clean", ["src/game/m_font_standin.cpp", "src/game/standins/x.cpp", "pc/menus/menu.cpp",
                           "tests/game/standin_fixture.cpp", "build/standin/y.cpp"], [], []),
                ("an empty stand-in folder", ["src/game/m.cpp"], ["src/game/standin"],
                 ["src/game/standin: a stand-in folder"]),
                ("a stand-in source of the port", ["pc/audio/standin_engine.cpp"], [],
                 ["pc/audio/standin_engine.cpp: a stand-in source"]),
                ("a folder with a source", ["src/game/standin/standin_sound.cpp"], [],
                 ["src/game/standin: a stand-in folder",
                  "src/game/standin/standin_sound.cpp: a stand-in source"]),
            ]
            for what, files, folders, expected in cases:
                with self.subTest(what):
                    root = os.path.join(tmp, what.replace(" ", "_"))
                    self.tree(root, files, folders)
                    code, out, err = check("--source", root, self.lib)
                    self.assertEqual((code, findings(out)), (1 if expected else 0, expected), out + err)


class Paths(unittest.TestCase):
    def test_what_marks_a_stand_in(self):
        cases = {
            "src/CMakeFiles/pi_game.dir/game/standin_npc.cpp.o": True,
            "src/CMakeFiles/pi_game.dir/game/standin/standin_npc.cpp.o": True,
            "pc/CMakeFiles/pi_port.dir/standin/audio_engine.cpp.o": True,
            "/tmp/x/standin_a.o": True,
            "src/CMakeFiles/pi_game.dir/game/m_font.cpp.o": False,
            "src/CMakeFiles/pi_game.dir/game/m_standin_lines.cpp.o": False,
            "src/CMakeFiles/pi_game.dir/game/standins.cpp.o": False,
            "src/CMakeFiles/pi_game.dir/standins/m_x.cpp.o": False,
            "/work/standin/build/src/CMakeFiles/pi_game.dir/game/m_npc.cpp.o": False,
            "standin/CMakeFiles/pi_game.dir/game/m_npc.cpp.o": False,
        }
        for member, expected in cases.items():
            with self.subTest(member=member):
                self.assertEqual(check_standins.is_standin(member), expected)

    def test_source_path_is_the_part_below_the_target_folder(self):
        self.assertEqual(check_standins.source_path("src/CMakeFiles/pi_game.dir/game/standin/standin_npc.cpp.o"),
                         "game/standin/standin_npc.cpp")
        self.assertEqual(check_standins.source_path("x/y.o"), "x/y")


if __name__ == "__main__":
    unittest.main()
