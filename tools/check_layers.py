#!/usr/bin/env python3
"""Checks the rules of reach between the program's floors.

Every source under pc/ and src/ stands on a floor (FLOORS below, bottom up):

  0 sdk       pc/include/: the console SDK's headers over the host and the
              port's own headers
  1 engines   src/engines/: engines that stand on the SDK alone
  2 shell     pc/: the port's shell and the SDK's implementation
  3 framework src/static/: the framework and the engines over the shell
  4 game      src/game/, src/actor/, src/bg_item/, src/effect/
  5 features  src/port/: the port's features that drive or read the game

A source includes headers of its own floor and of the floors below it. A
header whose file name ends in "_hooks.h" may be included from any floor
below its own too: it declares what an upper floor offers the lower ones (a
table of calls, or plain functions defined above). Such a header includes
nothing above the lowest floor that includes it, so that it carries nothing
of its own floor down. Quoted includes and those in angle brackets are both
followed through the build's include paths (only quoted ones look in the
source's own folder first); system headers are not in the tree and pass.

  check_layers.py [SOURCE_DIR]   the checkout (default: the one this tool is in)

Exit status: 0 when every include keeps the rules, 1 when one does not (each
printed as FILE:LINE: ..., a line of its own), 2 when the tree cannot be read.
"""
import argparse
import os
import re
import sys

# Folder -> (floor, name); a source stands on the floor of the longest folder
# that holds it.
FLOORS = {
    "pc/include": (0, "sdk"),
    "src/engines": (1, "engines"),
    "pc": (2, "shell"),
    "src/static": (3, "framework"),
    "src/game": (4, "game"),
    "src/actor": (4, "game"),
    "src/bg_item": (4, "game"),
    "src/effect": (4, "game"),
    "src/port": (5, "features"),
}

HOOKS_SUFFIX = "_hooks.h"
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")


def floor_of(rel):
    best = None
    for folder, floor in FLOORS.items():
        if (rel == folder or rel.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return FLOORS[best] if best else None


def header_dirs(root, top, skip=()):
    """Folders under `top` that hold headers, as the build adds each of them
    to the include paths (pc/CMakeLists.txt, src/port/CMakeLists.txt)."""
    found = []
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        if any(rel == s or rel.startswith(s + "/") for s in skip):
            continue
        if any(f.endswith((".h", ".hpp")) for f in files):
            found.append(rel)
    return found


def include_roots(root):
    """The include paths each library's sources search, its own first, as
    the build gives them: the port's shell, the game's library (game,
    framework, engines) and the features above the game."""
    shell = ["pc/include", "pc"] + header_dirs(root, "pc", skip=("pc/include",))
    game = ["src", "src/game", "src/static", "src/engines", "src/engines/Kestro", "src/engines/sdcard"]
    features = header_dirs(root, "src/port")
    return {"pc": shell + game + features, "src/port": features + game + shell, "src": game + shell + features}


def resolve(root, source, name, quoted=True, roots=None):
    """The tree's file that an include of `name` in `source` reaches, relative
    to the checkout; None for a header outside it (the system's)."""
    roots = roots if roots is not None else include_roots(root)
    rel = os.path.relpath(source, root).replace(os.sep, "/")
    key = "pc" if rel.startswith("pc/") else "src/port" if rel.startswith("src/port/") else "src"
    bases = ([os.path.dirname(source)] if quoted else []) + [os.path.join(root, r) for r in roots[key]]
    for base in bases:
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return os.path.relpath(path, root).replace(os.sep, "/")
    return None


def is_hooks(rel):
    return os.path.basename(rel).endswith(HOOKS_SUFFIX)


def includes(root):
    """Every include of the tree's sources that reaches a file of the tree:
    (source, line, target), paths relative to the checkout."""
    roots = include_roots(root)
    found = []
    for top in ("pc", "src"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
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
                        target = resolve(root, source, m.group(1) if quoted else m.group(2), quoted, roots)
                        if target is not None:
                            found.append((rel, number, target))
    return found


def describe(floor):
    return "%s (%d)" % (floor[1], floor[0])


def problems(root):
    found = []
    edges = includes(root)
    unplaced = sorted({rel for rel, _, _ in edges if floor_of(rel) is None})
    for rel in unplaced:
        found.append("%s: stands on no floor: give its folder one in FLOORS" % rel)
    for rel, number, target in edges:
        here, there = floor_of(rel), floor_of(target)
        if here is None or there is None or there[0] <= here[0] or is_hooks(target):
            continue
        found.append("%s:%d: includes %s: the %s floor never reaches up to the %s floor but through a *%s header"
                     % (rel, number, target, describe(here), describe(there), HOOKS_SUFFIX))
    # The lowest floor each hook header is included from, through other hook
    # headers too: what it includes must stand no higher.
    reach = {}
    changed = True
    while changed:
        changed = False
        for rel, _, target in edges:
            if not is_hooks(target) or floor_of(target) is None:
                continue
            low = reach.get(rel, floor_of(rel)[0]) if is_hooks(rel) else floor_of(rel)[0]
            if low < reach.get(target, floor_of(target)[0]):
                reach[target] = low
                changed = True
    for rel, number, target in edges:
        if not is_hooks(rel) or is_hooks(target) or rel not in reach or floor_of(target) is None:
            continue
        if floor_of(target)[0] > reach[rel]:
            found.append("%s:%d: includes %s: a hook header included from the floor %d brings nothing above it"
                         % (rel, number, target, reach[rel]))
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
