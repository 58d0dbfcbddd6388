#!/usr/bin/env python3
"""Checks the rules of reach between the program's floors.

Every source under pc/ and src/ stands on the floor of the folder that holds
it (FLOORS below, bottom up):

  0 sdk       pc/include/: the console SDK's headers over the host and the
              port's own headers
  1 engines   src/engines/: engines that stand on the SDK alone
  2 shell     pc/: the port's shell and the SDK's implementation
  3 framework src/static/: the framework and the engines over the shell
  4 game      src/game/, src/actor/, src/bg_item/, src/effect/
  5 features  src/port/: the port's features that drive or read the game

A source includes files in its own floor's folders and in the floors' below,
never a file in a higher floor's folder. A lower floor calls a higher one
only through a hook header (its file name ends in "_hooks.h"): it declares
what the upper floor offers the lower ones (a table of calls, or plain
functions defined above) and sits in a folder of the lowest floor that
includes it. The same rule holds for it, hook header or not, so it brings
nothing of a higher floor down.

Quoted includes and those in angle brackets are both followed through the
build's include paths (only quoted ones look in the source's own folder
first). A name those miss is looked for on the other libraries' paths too:
the shell's own paths stop at the engines, so the compiler refuses such an
include, and the check names the floor it climbs to. System headers are not
in the tree and pass.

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
    the build gives them: the port's shell (down to the engines), the game's
    library (game, framework, engines) and the features above the game."""
    shell = ["pc/include", "pc"] + header_dirs(root, "pc", skip=("pc/include",))
    engines = ["src/engines", "src/engines/Kestro"]
    game = ["src", "src/game", "src/static", "src/engines", "src/engines/Kestro", "src/engines/sdcard"]
    features = header_dirs(root, "src/port")
    return {"pc": shell + engines, "src/port": features + game + shell, "src": game + shell + features}


def resolve(root, source, name, quoted=True, roots=None):
    """The tree's file that an include of `name` in `source` reaches, relative
    to the checkout, through the source's own paths and then the other
    libraries'; None for a header outside the tree (the system's)."""
    roots = roots if roots is not None else include_roots(root)
    rel = os.path.relpath(source, root).replace(os.sep, "/")
    key = "pc" if rel.startswith("pc/") else "src/port" if rel.startswith("src/port/") else "src"
    others = [r for k in roots if k != key for r in roots[k] if r not in roots[key]]
    bases = ([os.path.dirname(source)] if quoted else []) + [os.path.join(root, r) for r in roots[key] + others]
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
        if here is None or there is None or there[0] <= here[0]:
            continue
        why = "the %s floor never reaches up to the %s floor" % (describe(here), describe(there))
        if is_hooks(target):
            why += ": a *%s header sits on the lowest floor that includes it" % HOOKS_SUFFIX
        found.append("%s:%d: includes %s: %s" % (rel, number, target, why))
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
