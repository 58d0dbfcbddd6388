"""The layer check: an include that climbs to a higher floor's folder is
reported with its file and line, a hook header's too (one left above the
lowest floor that includes it, or one that brings a higher floor down); the
checkout itself keeps the rules, and an include planted into a copy of it
that climbs is caught."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(CHECKOUT, "tools"))
import check_layers  # noqa: E402


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class LayerCheck(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp(prefix="pi-layers-")
        self.addCleanup(shutil.rmtree, root)
        # pc_map_hooks.h: the features' hook header, beside the shell's menus
        # that call through it; m_card_pc_hooks.h: one the game defines and
        # the game and the features include; pc_left_hooks.h: one left in the
        # features' folder.
        base = {"src/game/frame/game.h": "", "src/game/save/m_card_pc_hooks.h": "", "src/actor/a/ac_x.h": "",
                "src/static/zaudio/zaudio.h": "", "src/static/k/k_hooks.h": "", "src/engines/sdcard/sd_card.h": "",
                "pc/include/pc_main.h": "", "pc/menus/pc_gui.h": "", "src/port/menus/pc_map.h": "",
                "pc/menus/pc_map_hooks.h": "", "src/port/menus/pc_left_hooks.h": ""}
        base.update(files)
        write_tree(root, base)
        return root

    def check(self, files):
        return check_layers.problems(self.tree(files))

    def test_includes_by_floor(self):
        cases = [
            ("static into the game", {"src/static/k/k.cpp": '#include "frame/game.h"\n'}, 1),
            ("static into an actor", {"src/static/k/k.cpp": '#include "actor/a/ac_x.h"\n'}, 1),
            ("static into static", {"src/static/k/k.cpp": '#include "zaudio/zaudio.h"\n'}, 0),
            ("static into the shell", {"src/static/k/k.cpp": '#include "pc_gui.h"\n'}, 0),
            ("pc into the game", {"pc/menus/m.cpp": '#include "frame/game.h"\n'}, 1),
            ("pc through a hook header left in the game", {"pc/menus/m.cpp": '#include "save/m_card_pc_hooks.h"\n'}, 1),
            ("pc into its own", {"pc/menus/m.cpp": '#include "pc_main.h"\n#include "pc_gui.h"\n'}, 0),
            ("pc into the framework", {"pc/menus/m.cpp": '#include "zaudio/zaudio.h"\n'}, 1),
            ("pc into an engine", {"pc/menus/m.cpp": '#include "sdcard/sd_card.h"\n'}, 0),
            ("pc into the features", {"pc/menus/m.cpp": '#include "pc_map.h"\n'}, 1),
            ("pc through a features' hook header", {"pc/menus/m.cpp": '#include "pc_map_hooks.h"\n'}, 0),
            ("pc through a features' hook header left in their folder",
             {"pc/menus/m.cpp": '#include "pc_left_hooks.h"\n'}, 1),
            ("pc through the framework's hook header", {"pc/menus/m.cpp": '#include "k/k_hooks.h"\n'}, 1),
            ("an engine into the shell", {"src/engines/sdcard/fs.cpp": '#include "pc_gui.h"\n'}, 1),
            ("an engine into the SDK", {"src/engines/sdcard/fs.cpp": '#include "pc_main.h"\n'}, 0),
            ("an engine into an engine", {"src/engines/libcq/q.cpp": '#include "sdcard/sd_card.h"\n'}, 0),
            ("an engine into the framework", {"src/engines/sdcard/fs.cpp": '#include "zaudio/zaudio.h"\n'}, 1),
            ("an engine into the game", {"src/engines/sdcard/fs.cpp": '#include "frame/game.h"\n'}, 1),
            ("an engine through the shell's hook header", {"src/engines/sdcard/fs.cpp": '#include "pc_map_hooks.h"\n'},
             1),
            ("an engine through the framework's hook header", {"src/engines/libcq/q.cpp": "#include <k/k_hooks.h>\n"},
             1),
            ("the framework into an engine", {"src/static/k/k.cpp": '#include "sdcard/sd_card.h"\n'}, 0),
            ("the framework through a hook header left in the game",
             {"src/static/k/k.cpp": '#include "save/m_card_pc_hooks.h"\n'}, 1),
            ("the game through the framework's hook header", {"src/game/frame/g.cpp": '#include "k/k_hooks.h"\n'}, 0),
            ("the SDK through the shell's hook header", {"pc/include/sdk/os.h": '#include "pc_map_hooks.h"\n'}, 1),
            ("the SDK into the shell", {"pc/include/sdk/os.h": '#include "pc_gui.h"\n'}, 1),
            ("the game into the shell and below",
             {"src/game/frame/g.cpp": '#include "pc_main.h"\n#include "pc_gui.h"\n#include "zaudio/zaudio.h"\n'}, 0),
            ("the game into the features", {"src/game/frame/g.cpp": '#include "pc_map.h"\n'}, 1),
            ("the game through a features' hook header", {"src/game/frame/g.cpp": '#include "pc_map_hooks.h"\n'}, 0),
            ("the game through a features' hook header left in their folder",
             {"src/game/frame/g.cpp": '#include "pc_left_hooks.h"\n'}, 1),
            ("the game through its own hook header", {"src/game/frame/g.cpp": '#include "save/m_card_pc_hooks.h"\n'},
             0),
            ("the features into anything",
             {"src/port/menus/pc_map.cpp": '#include "pc_map.h"\n#include "frame/game.h"\n#include "pc_gui.h"\n'}, 0),
            # pc/net/ holds no header, so it is not on the include paths.
            ("a local header first", {"pc/net/m.cpp": '#include "frame/game.h"\n', "pc/net/frame/game.h": ""}, 0),
            # Angle brackets reach the tree through the same include paths,
            # but never the source's own folder.
            ("pc into the game in brackets", {"pc/menus/m.cpp": "#include <frame/game.h>\n"}, 1),
            ("static into the game in brackets", {"src/static/k/k.cpp": "# include  <actor/a/ac_x.h>\n"}, 1),
            ("pc into the features in brackets", {"pc/menus/m.cpp": "#include <pc_map.h>\n"}, 1),
            ("brackets skip the local header",
             {"pc/net/m.cpp": "#include <frame/game.h>\n", "pc/net/frame/game.h": ""}, 1),
            ("a system header", {"pc/menus/m.cpp": "#include <cstdio>\n#include <sys/socket.h>\n"}, 0),
            ("pc through a hook header in brackets", {"pc/menus/m.cpp": "#include <pc_map_hooks.h>\n"}, 0),
            ("pc through a hook header left in the game in brackets",
             {"pc/menus/m.cpp": "#include <save/m_card_pc_hooks.h>\n"}, 1),
            # A hook header carries nothing above the floor it is included
            # from, through another hook header too.
            ("a hook header that brings the game down",
             {"pc/menus/m.cpp": '#include "pc_map_hooks.h"\n', "pc/menus/pc_map_hooks.h": '#include "frame/game.h"\n'},
             1),
            ("a hook header over the shell", {"pc/menus/m.cpp": '#include "pc_map_hooks.h"\n',
                                              "pc/menus/pc_map_hooks.h": '#include "pc_gui.h"\n'}, 0),
            ("a hook header through another",
             {"pc/menus/m.cpp": '#include "pc_map_hooks.h"\n',
              "pc/menus/pc_map_hooks.h": '#include "save/m_card_pc_hooks.h"\n',
              "src/game/save/m_card_pc_hooks.h": '#include "frame/game.h"\n'}, 1),
            ("a hook header under one no source includes",
             {"src/game/frame/g_hooks.h": '#include "pc_map_hooks.h"\n',
              "pc/menus/pc_map_hooks.h": '#include "pc_map.h"\n'}, 1),
            ("a hook header only the game includes",
             {"src/game/frame/g.cpp": '#include "save/m_card_pc_hooks.h"\n',
              "src/game/save/m_card_pc_hooks.h": '#include "frame/game.h"\n'}, 0),
            ("a hook header only the game includes, left in the features' folder",
             {"src/game/frame/g.cpp": '#include "pc_left_hooks.h"\n',
              "src/port/menus/pc_left_hooks.h": '#include "frame/game.h"\n'}, 1),
            ("a folder on no floor", {"src/tools/t.cpp": '#include "pc_main.h"\n'}, 1),
        ]
        for what, files, n in cases:
            with self.subTest(what):
                found = self.check(files)
                self.assertEqual(len(found), n, found)

    def test_the_report_names_file_and_line(self):
        found = self.check({"pc/menus/m.cpp": '// the map\n#include "pc_main.h"\n#include "pc_map.h"\n'})
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith("pc/menus/m.cpp:3: includes src/port/menus/pc_map.h"), found)

    def test_the_exit_status(self):
        tool = os.path.join(CHECKOUT, "tools", "check_layers.py")
        climbing = self.tree({"pc/menus/m.cpp": '#include "pc_map.h"\n'})
        empty = tempfile.mkdtemp(prefix="pi-layers-empty-")
        self.addCleanup(shutil.rmtree, empty)
        for what, root, status, says in [("a climb", climbing, 1, "pc/menus/m.cpp:1: includes src/port/menus/pc_map.h"),
                                          ("no checkout", empty, 2, "not a checkout"),
                                          ("the checkout", CHECKOUT, 0, "")]:
            with self.subTest(what):
                run = subprocess.run([sys.executable, tool, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout)
                self.assertIn(says, run.stdout)


class CheckoutLayers(unittest.TestCase):
    """The checkout's own sources, and a copy of them with one climbing
    include planted for each rule."""

    def copy(self):
        root = tempfile.mkdtemp(prefix="pi-layers-checkout-")
        self.addCleanup(shutil.rmtree, root)
        for top in ("pc", "src"):
            for folder, _, files in os.walk(os.path.join(CHECKOUT, top)):
                for f in files:
                    if f.endswith(check_layers.SOURCE_SUFFIXES):
                        rel = os.path.relpath(os.path.join(folder, f), CHECKOUT)
                        os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                        shutil.copyfile(os.path.join(CHECKOUT, rel), os.path.join(root, rel))
        return root

    def test_the_checkout_keeps_the_rules(self):
        self.assertEqual(check_layers.problems(CHECKOUT), [])

    def test_a_planted_climb_is_caught(self):
        root = self.copy()
        self.assertEqual(check_layers.problems(root), [])
        plants = [
            ("src/static/libvinery/dlemu/dlemu.cpp", '#include "frame/m_play.h"', "src/game/frame/m_play.h"),
            ("pc/platform/pc_settings.cpp", '#include "frame/m_common_data.h"', "src/game/frame/m_common_data.h"),
            ("pc/menus/pc_gui.cpp", '#include "pc_script_game.h"', "src/port/script/pc_script_game.h"),
            ("src/game/frame/boot.cpp", "#include <pc_script_game.h>", "src/port/script/pc_script_game.h"),
            ("pc/services/pc_ko_glyphs.cpp", '#include "Kervane/kervwrap.h"', "src/static/Kervane/kervwrap.h"),
            # Hook headers the shell must not reach where they stand.
            ("pc/platform/pc_main.cpp", '#include "save/m_card_pc_hooks.h"', "src/game/save/m_card_pc_hooks.h"),
            ("pc/kestro/pc_tarvik.cpp", '#include "Ruvex/ruvex/ruvex_hooks.h"', "src/static/Ruvex/ruvex/ruvex_hooks.h"),
            # The engines reach nothing above the SDK, a hook header neither.
            ("src/engines/sdcard/fs_dir.cpp", '#include "Kervane/kervwrap.h"', "src/static/Kervane/kervwrap.h"),
            ("src/engines/libcq/qrand.cpp", '#include "pc_gui.h"', "pc/menus/pc_gui.h"),
            ("src/engines/Kestro/cpu.cpp", '#include "pc_minimap_hooks.h"', "pc/menus/pc_minimap_hooks.h"),
        ]
        for rel, line, target in plants:
            with open(os.path.join(root, rel)) as f:
                lines = f.read().split("\n")
            with open(os.path.join(root, rel), "w") as f:
                f.write("\n".join(lines[:1] + [line] + lines[1:]))
        found = check_layers.problems(root)
        self.assertEqual(len(found), len(plants), found)
        for rel, _, target in plants:
            with self.subTest(rel):
                self.assertTrue(any(f.startswith("%s:2: includes %s" % (rel, target)) for f in found), found)


if __name__ == "__main__":
    unittest.main()
