"""The stand-in check: it names each stand-in that a real definition has
caught up with, whatever the two signatures, and nothing that only looks
like one (header inlines, statics, the sanitizers' companions)."""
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
struct Shape {
    int v;
    Shape() : v(1) {}
    explicit Shape(long v);
};
"""

# The game library: stand-ins beside their real counterparts.
GAME = {
    "game/standin_town.cpp": r"""
#include "shared.h"
#define STANDIN __attribute__((weak))
STANDIN int town_drifted(int a) { return a; }
STANDIN int town_same(int a) { return a; }
int town_real_uses(int a);
STANDIN int town_unbuilt(int a) { return shared_helper(a) + Shape().v + town_real_uses(a); }
static int town_private(int a) { return a + 1; }
int town_calls_private(int a) { return town_private(a); }
STANDIN int town_weather = 3;
STANDIN int town_fish[4];
int town_map[8];
int town_strong_standin(int a) { return a; }
namespace mus {
struct Player { int play(int) const; };
STANDIN int Player::play(int a) const { return a; }
}
STANDIN void town_hook() {}
""",
    "game/m_town.cpp": r"""
#include "shared.h"
int town_drifted(int a, int b) { return a + b; }
int town_same(int a) { return a * 2; }
int town_private(int a) { return a; }
int town_weather = 4;
extern const char town_fish[];
const char town_fish[] = "carp";
char town_map[16];
long town_strong_standin(long a) { return a; }
namespace mus {
struct Player { int play(int); };
int Player::play(int a) { return a; }
}
// A real definition that is weak itself still takes the stand-in's name.
__attribute__((weak)) void town_hook() {}
Shape::Shape(long v) : v(int(v)) {}
int town_real_uses(int a) { return shared_helper(a); }
""",
    # Not stand-ins: "standin" inside a name is no mark.
    "game/m_font_standin.cpp": "int font_lines(int a) { return a; }\n",
    "game/standins_table.cpp": "int table_size() { return 3; }\n",
}

# The port library: stand-ins in a folder of their own.
PORT = {
    "standin/port_menus.cpp": r"""
__attribute__((weak)) int menu_open() { return 0; }
__attribute__((weak)) int menu_unbuilt() { return 0; }
int font_lines(long a) { return int(a); }
__attribute__((weak)) int table_size() { return 0; }
""",
    "menus/menu.cpp": "int menu_open(int page) { return page; }\n",
}

EXPECTED = [
    ("libpi_game.a game/standin_town.cpp", "mus::Player::play(int) const [weak function]",
     "libpi_game.a game/m_town.cpp", "mus::Player::play(int) [function]"),
    ("libpi_game.a game/standin_town.cpp", "town_drifted(int) [weak function]",
     "libpi_game.a game/m_town.cpp", "town_drifted(int, int) [function]"),
    ("libpi_game.a game/standin_town.cpp", "town_fish [weak data]",
     "libpi_game.a game/m_town.cpp", "town_fish [data]"),
    ("libpi_game.a game/standin_town.cpp", "town_hook() [weak function]",
     "libpi_game.a game/m_town.cpp", "town_hook() [weak function]"),
    ("libpi_game.a game/standin_town.cpp", "town_map [data]",
     "libpi_game.a game/m_town.cpp", "town_map [data]"),
    ("libpi_game.a game/standin_town.cpp", "town_same(int) [weak function]",
     "libpi_game.a game/m_town.cpp", "town_same(int) [function]"),
    ("libpi_game.a game/standin_town.cpp", "town_strong_standin(int) [function]",
     "libpi_game.a game/m_town.cpp", "town_strong_standin(long) [function]"),
    ("libpi_game.a game/standin_town.cpp", "town_weather [weak data]",
     "libpi_game.a game/m_town.cpp", "town_weather [data]"),
    ("libpi_port.a standin/port_menus.cpp", "font_lines(long) [function]",
     "libpi_game.a game/m_font_standin.cpp", "font_lines(int) [function]"),
    ("libpi_port.a standin/port_menus.cpp", "menu_open() [weak function]",
     "libpi_port.a menus/menu.cpp", "menu_open(int) [function]"),
    ("libpi_port.a standin/port_menus.cpp", "table_size() [weak function]",
     "libpi_game.a game/standins_table.cpp", "table_size() [function]"),
]

FINDING = re.compile(r"^(.*): stand-in (.*) has a real definition in (.*): (.*)$")


def build_library(build, target, sources):
    """Compiles the sources as the build does (sanitized, into
    CMakeFiles/TARGET.dir) and makes the thin archive libTARGET.a."""
    src_dir = os.path.join(build, "..", "src")
    out_dir = os.path.join(build, "src")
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


def check(*paths):
    result = subprocess.run([sys.executable, SCRIPT] + list(paths), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, universal_newlines=True)
    return result.returncode, result.stdout, result.stderr


def findings(out):
    return [FINDING.match(line).groups() for line in out.splitlines() if FINDING.match(line)]


class Findings(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # Under a folder named "standin": only the source part of an
        # object's path may mark it.
        cls.build = os.path.join(cls.tmp.name, "standin", "build")
        os.makedirs(os.path.join(cls.build, "..", "src"))
        with open(os.path.join(cls.build, "..", "src", "shared.h"), "w") as f:
            f.write(SHARED_H)
        cls.game = build_library(cls.build, "pi_game", GAME)
        cls.port = build_library(cls.build, "pi_port", PORT)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_stand_in_with_a_real_definition_is_named_once(self):
        # Different and same signatures, data, a strong stand-in, a weak
        # real definition and other libraries alike; the header inlines,
        # the static and the stand-ins without a real definition are not.
        for args in ([self.game, self.port], [self.build]):
            with self.subTest(args=args):
                code, out, err = check(*args)
                self.assertEqual(code, 1, out + err)
                self.assertEqual(findings(out), [tuple(e) for e in EXPECTED])
                self.assertIn("11 stand-in(s) of 14 ", out)

    def test_stand_ins_without_a_real_definition_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            lib = build_library(os.path.join(tmp, "build"), "pi_port",
                                {"standin/port_menus.cpp": PORT["standin/port_menus.cpp"]})
            code, out, err = check(lib)
        self.assertEqual((code, err), (0, ""))
        self.assertRegex(out, r"^4 stand-in definitions, none with a real definition")

    def test_unreadable_input_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            text = os.path.join(tmp, "libpi_game.a")
            with open(text, "w") as f:
                f.write("not an archive\n")
            for args in ([os.path.join(tmp, "missing.a")], [text], [os.path.join(tmp, "empty")]):
                with self.subTest(args=args):
                    os.makedirs(os.path.join(tmp, "empty"), exist_ok=True)
                    code, out, err = check(*args)
                    self.assertEqual(code, 2, out)
                    self.assertIn("check_standins:", err)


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


class Names(unittest.TestCase):
    def test_the_parameter_list_and_its_qualifiers_go(self):
        cases = {
            "town_drifted(int, int)": "town_drifted",
            "mus::Player::play(int) const": "mus::Player::play",
            "A::operator()(int) const &&": "A::operator()",
            "A::operator()()": "A::operator()",
            "f(void (*)(int), int (&) [3])": "f",
            "g(std::function<void (int)>) [clone .isra.0]": "g",
            "S::h() volatile &": "S::h",
            "S::operator int() const": "S::operator int",
            "town_weather": "town_weather",
            "vtable for mus::Player": "vtable for mus::Player",
            "foo(int)::counter": "foo(int)::counter",
        }
        for demangled, expected in cases.items():
            with self.subTest(demangled=demangled):
                self.assertEqual(check_standins.bare_name(demangled), expected)


if __name__ == "__main__":
    unittest.main()
