#!/usr/bin/env python3
"""How far a change to a header reaches: of the objects of a Ninja build that
have recorded dependencies, how many list the header, and so are rebuilt when
it changes.

usage: rebuild_reach.py [-h] (-C BUILD_DIR | --deps FILE) [--top N] HEADER...

Each HEADER is matched against the end of every dependency path
(src/game/save/m_save_types.h matches ../src/game/save/m_save_types.h).
The dependencies are those `ninja -C BUILD_DIR -t deps` prints, or that
output saved in FILE ('-' reads it from standard input). The report gives one
line per header, objects listing it, then the objects with dependencies in
all; --top N also lists the N headers of the source tree that reach most
objects.
"""
import argparse
import collections
import subprocess
import sys


def parse_deps(text):
    """The objects of `ninja -t deps` output and the paths each depends on,
    as a dict of object -> set of paths. Objects without recorded deps
    (#deps 0, or marked STALE with none listed) are left out."""
    objects = {}
    current = None
    for line in text.splitlines():
        if not line.strip():
            current = None
            continue
        if line[0] not in " \t":
            head, sep, rest = line.partition(": #deps ")
            if not sep:
                current = None
                continue
            current = head
            count = rest.split(",", 1)[0].strip()
            if count != "0":
                objects[current] = set()
            else:
                current = None
            continue
        if current is not None:
            objects[current].add(norm(line.strip()))
    return {o: d for o, d in objects.items() if d}


def norm(path):
    """A dependency path without the leading ./ and ../ steps Ninja writes for
    files outside the build folder."""
    while path.startswith("../") or path.startswith("./"):
        path = path[path.index("/") + 1:]
    return path


def matches(dep, header):
    header = norm(header)
    return dep == header or dep.endswith("/" + header)


def reach(objects, header):
    """The number of objects whose dependencies list header."""
    return sum(1 for deps in objects.values() if any(matches(d, header) for d in deps))


def top_headers(objects, n, prefix=("src/", "pc/")):
    """The n project headers listed by most objects, as (header, count)."""
    counts = collections.Counter()
    for deps in objects.values():
        for d in deps:
            if d.startswith(prefix) and d.endswith((".h", ".hpp")):
                counts[d] += 1
    return counts.most_common(n)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 usage="rebuild_reach.py [-h] (-C BUILD_DIR | --deps FILE) [--top N] HEADER...")
    src = ap.add_mutually_exclusive_group(required=True)
    src.add_argument("-C", dest="build", help="the Ninja build folder to ask for its dependencies")
    src.add_argument("--deps", help="saved `ninja -t deps` output; '-' standard input")
    ap.add_argument("--top", type=int, default=0, help="also list the N project headers of widest reach")
    ap.add_argument("headers", nargs="*", help="headers to count")
    args = ap.parse_args(argv)
    if args.build:
        text = subprocess.run(["ninja", "-C", args.build, "-t", "deps"], check=True, capture_output=True,
                              text=True).stdout
    elif args.deps == "-":
        text = sys.stdin.read()
    else:
        with open(args.deps) as f:
            text = f.read()
    objects = parse_deps(text)
    if not objects:
        print("rebuild_reach.py: no object has recorded dependencies (build first)", file=sys.stderr)
        return 1
    width = max([len(h) for h in args.headers] + [10])
    for h in args.headers:
        print(f"{h:<{width}} {reach(objects, h):5d}")
    for h, c in top_headers(objects, args.top):
        print(f"{h:<{width}} {c:5d}")
    print(f"{'objects':<{width}} {len(objects):5d}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
