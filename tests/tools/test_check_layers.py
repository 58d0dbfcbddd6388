"""The layer check: an include from src/static or pc into the game is
reported unless it is a hook header (pc) or its source is a listed
exception, and a listed exception that no longer reaches the game is
reported too."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import check_layers  # noqa: E402


class LayerCheck(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp(prefix="pi-layers-")
        self.addCleanup(lambda: __import__("shutil").rmtree(root))
        base = {"src/game/frame/game.h": "", "src/game/save/m_card_pc_hooks.h": "", "src/actor/a/ac_x.h": "",
                "src/static/zaudio/zaudio.h": "", "pc/include/pc_main.h": ""}
        base.update(files)
        for rel, text in base.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return root

    def check(self, files, exceptions=None):
        saved = check_layers.EXCEPTIONS
        check_layers.EXCEPTIONS = exceptions or {}
        try:
            return check_layers.problems(self.tree(files))
        finally:
            check_layers.EXCEPTIONS = saved

    def test_includes_by_layer(self):
        cases = [
            ("static into the game", {"src/static/k/k.cpp": '#include "frame/game.h"\n'}, 1),
            ("static into an actor", {"src/static/k/k.cpp": '#include "actor/a/ac_x.h"\n'}, 1),
            ("static into static", {"src/static/k/k.cpp": '#include "zaudio/zaudio.h"\n'}, 0),
            ("pc into the game", {"pc/menus/m.cpp": '#include "frame/game.h"\n'}, 1),
            ("pc through a hook header", {"pc/menus/m.cpp": '#include "save/m_card_pc_hooks.h"\n'}, 0),
            ("pc into its own", {"pc/menus/m.cpp": '#include "pc_main.h"\n'}, 0),
            ("the game into anything", {"src/game/frame/g.cpp": '#include "pc_main.h"\n#include "zaudio/zaudio.h"\n'}, 0),
            ("a local header first", {"pc/menus/m.cpp": '#include "frame/game.h"\n', "pc/menus/frame/game.h": ""}, 0),
            # Angle brackets reach the tree through the same include paths,
            # but never the source's own folder.
            ("pc into the game in brackets", {"pc/menus/m.cpp": "#include <frame/game.h>\n"}, 1),
            ("static into the game in brackets", {"src/static/k/k.cpp": "# include  <actor/a/ac_x.h>\n"}, 1),
            ("brackets skip the local header",
             {"pc/menus/m.cpp": "#include <frame/game.h>\n", "pc/menus/frame/game.h": ""}, 1),
            ("a system header", {"pc/menus/m.cpp": "#include <cstdio>\n#include <sys/socket.h>\n"}, 0),
            ("pc through a hook header in brackets", {"pc/menus/m.cpp": "#include <save/m_card_pc_hooks.h>\n"}, 0),
        ]
        for what, files, n in cases:
            with self.subTest(what):
                self.assertEqual(len(self.check(files)), n, self.check(files))

    def test_exceptions_are_listed_and_kept_honest(self):
        files = {"pc/menus/m.cpp": '#include "frame/game.h"\n', "pc/menus/n.cpp": '#include "pc_main.h"\n'}
        self.assertEqual(self.check(files, {"pc/menus/m.cpp": "why"}), [])
        found = self.check(files, {"pc/menus/m.cpp": "why", "pc/menus/n.cpp": "why", "pc/gone.cpp": "why"})
        self.assertEqual(len(found), 2, found)
        self.assertTrue(any("pc/menus/n.cpp" in f and "reaches no game header" in f for f in found), found)
        self.assertTrue(any("pc/gone.cpp" in f and "gone" in f for f in found), found)


if __name__ == "__main__":
    unittest.main()
