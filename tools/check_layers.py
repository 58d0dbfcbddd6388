#!/usr/bin/env python3
"""Checks the rules of reach between the program's layers.

  src/static/ (the framework and the chips and engines) never includes a
  header of the game (src/game/, src/actor/, src/bg_item/, src/effect/).
  pc/ (the port and the SDK) reaches the game only through named hook
  headers: game headers whose file names end in "_hooks.h".

A source that breaks a rule for a reason is listed in EXCEPTIONS below with
that reason (docs/architecture.md lists the same); any other include that
breaks a rule is reported, and so is an exception that no longer breaks one
(it must leave the list).

  check_layers.py [SOURCE_DIR]   the checkout (default: the one this tool is in)

Exit status: 0 when every include keeps the rules, 1 when one does not (each
printed on a line of its own), 2 when the tree cannot be read.
"""
import argparse
import os
import re
import sys

GAME_DIRS = ("src/game", "src/actor", "src/bg_item", "src/effect")

# Sources allowed to reach the game directly, with the reason.
EXCEPTIONS = {
    "pc/menus/pc_minimap.cpp": "the town map reads the play scene's submenu and the field's blocks, the player's "
                               "and villagers' records, and opens submenus itself",
    "pc/menus/pc_touch_world.cpp": "full touch reads the play scene, the player, the villagers, the item layer, "
                                   "the ground and the message windows, and turns the player and fills the pockets",
    "pc/menus/pc_gui.cpp": "the menus draw their 3-D preview through the game's matrix stack",
    "pc/platform/pc_boot_fixup.cpp": "the boot applies the disc's data objects to the game's named records",
    "pc/multiplayer/pc_mp_world.cpp": "the multiplayer reads the current player, the loaded town and where the "
                                      "player stands, and asks the save layer for the town file",
    "pc/multiplayer/pc_mp_houses_world.cpp": "house and design sync read and write the shared town's houses and "
                                             "the players' designs, and ask where the player stands",
    "pc/multiplayer/pc_mp_regions_world.cpp": "a shared town's saved regions, event places, weather and clock are "
                                              "the game's records",
    "pc/multiplayer/pc_mp_items_world.cpp": "the shared item layer reads the town's item grids, the actors "
                                            "standing on them and the player's pockets",
    "pc/multiplayer/pc_mp_villagers_world.cpp": "a shared town's villagers are the game's records and actors",
    "pc/multiplayer/pc_mp_players_world.cpp": "the multiplayer reads the current player's record and the player "
                                              "actor, and makes the remote players' puppets in the actor list",
    "pc/multiplayer/pc_mp_fx_world.cpp": "the effect relay catches the effect and bg-item clips' entries, calls "
                                         "them again and moves the local player around a replay",
    "pc/services/pc_autosave_world.cpp": "the autosave asks the game whether the town can be saved now",
    "pc/services/pc_input_script_world.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_command.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_event.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_field.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_log.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_menu.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_player.cpp": "the input-script harness drives and watches the game",
    "pc/services/pc_script_sound.cpp": "the input-script harness drives and watches the game",
}

# Quoted includes and those in angle brackets: both reach the tree through
# the include paths (only the quoted ones look in the source's own folder
# first).
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")


def search_roots(root, rel):
    """Where a quoted include of a source under `rel` is looked for, after
    the source's own folder, as the build's include paths give them."""
    if rel.startswith("pc/"):
        first = [os.path.join(root, "pc", "include"), os.path.join(root, "pc")]
    else:
        first = []
    return first + [os.path.join(root, "src"), os.path.join(root, "src", "game"), os.path.join(root, "src", "static")]


def resolve(root, source, name, quoted=True):
    here = os.path.dirname(source)
    rel = os.path.relpath(source, root).replace(os.sep, "/")
    for base in ([here] if quoted else []) + search_roots(root, rel):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return os.path.relpath(path, root).replace(os.sep, "/")
    return None


def in_game(rel):
    return any(rel == d or rel.startswith(d + "/") for d in GAME_DIRS)


def problems(root):
    found = []
    broken = set()
    for top in ("pc", os.path.join("src", "static")):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if not f.endswith(SOURCE_SUFFIXES):
                    continue
                source = os.path.join(folder, f)
                rel = os.path.relpath(source, root).replace(os.sep, "/")
                with open(source, encoding="utf-8", errors="replace") as src:
                    for number, line in enumerate(src, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quoted = m.group(1) is not None
                        target = resolve(root, source, m.group(1) if quoted else m.group(2), quoted)
                        if target is None or not in_game(target):
                            continue
                        if rel.startswith("pc/") and os.path.basename(target).endswith("_hooks.h"):
                            continue
                        broken.add(rel)
                        if rel in EXCEPTIONS:
                            continue
                        rule = ("src/static never includes the game" if rel.startswith("src/")
                                else "pc reaches the game only through *_hooks.h headers")
                        found.append("%s:%d: includes %s (%s)" % (rel, number, target, rule))
    for rel in sorted(EXCEPTIONS):
        if not os.path.isfile(os.path.join(root, rel)):
            found.append("%s: listed as an exception but gone: take it off the list" % rel)
        elif rel not in broken:
            found.append("%s: listed as an exception but reaches no game header: take it off the list" % rel)
    return found


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("source_dir", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    a = ap.parse_args(argv)
    if not os.path.isdir(os.path.join(a.source_dir, "pc")) or not os.path.isdir(os.path.join(a.source_dir, "src")):
        print("%s: not a checkout (no pc/ and src/)" % a.source_dir)
        return 2
    found = problems(a.source_dir)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
