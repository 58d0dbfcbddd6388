#!/usr/bin/env python3
"""Checks that no stand-in is left in the program.

A stand-in was a definition under a real name that answered "absent" until
its subsystem was built, kept in a stand-in source: a source whose path has a
folder named "standin" or whose file name starts with "standin_". Every
subsystem is built now, so any such source, and any object of the program's
libraries compiled from one, is a finding: its definitions (weak ones could
keep a real definition out at link time) are named one per line.

  check_standins.py [--source DIR] LIBRARY_OR_OBJECT...   the archives (thin ones too)
  check_standins.py [--source DIR] BUILD_DIR              the program's area libraries in it,
                                                          as its pi_area_libraries.txt lists them

--source DIR also walks the program's sources (DIR/src and DIR/pc) for a
stand-in folder or source. Only the part of an object's path below its
CMake target folder counts, so a build folder that happens to be named
"standin" marks nothing.

Exit status: 0 when no stand-in is found, 1 when one is (each printed on a
line of its own), 2 when the inputs cannot be read.
"""
import argparse
import os
import re
import subprocess
import sys
import time

# The build's list of the program's area libraries (cmake/area.cmake), a
# path a line: the build names them, so a library added later is checked.
AREA_LIST = "pi_area_libraries.txt"

# Symbols the sanitizers make beside each global: they follow their global,
# so reporting them would only repeat its line.
TOOL_PREFIXES = ("__odr_asan", "__asan_", "__ubsan_", "__sancov")

GLOBAL_BINDS = {"GLOBAL": "", "WEAK": "weak ", "UNIQUE": "unique "}
KINDS = {"FUNC": "function", "IFUNC": "function", "OBJECT": "data", "TLS": "data", "NOTYPE": "symbol"}


class InputError(Exception):
    pass


def source_path(member):
    """The member's path as its source reads, for CMake's objects
    (".../CMakeFiles/pi_game.dir/game/x.cpp.o" is "game/x.cpp"); other
    objects keep their path. Only this part says whether it is a stand-in,
    so a build folder that happens to be named "standin" changes nothing."""
    parts = member.replace("\\", "/").split("/")
    for i in range(len(parts) - 2, -1, -1):
        if parts[i] == "CMakeFiles" and parts[i + 1].endswith(".dir"):
            parts = parts[i + 2:]
            break
    path = "/".join(parts)
    if path.endswith(".o"):
        path = path[:-2]
    return path


def is_standin(member):
    parts = source_path(member).split("/")
    return "standin" in parts[:-1] or parts[-1].startswith("standin_")


def run(command):
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except OSError as e:
        raise InputError("cannot run %s: %s" % (command[0], e))
    if result.returncode != 0:
        raise InputError("%s failed: %s" % (" ".join(command), result.stderr.decode(errors="replace").strip()))
    return result.stdout.decode(errors="replace")


_FILE = re.compile(r"^File: (.*)$")
_GROUP = re.compile(r"^\S.*group section \[\s*\d+\]")
_GROUP_MEMBER = re.compile(r"^\s+\[\s*(\d+)\]\s+\S")
_SYMBOL = re.compile(r"^\s*\d+:\s+[0-9a-fA-F]+\s+(?:0x)?[0-9a-fA-F]+\s+(\S+)\s+(\S+)\s+\S+\s+(\S+)\s+(\S+)\s*$")


def definitions(path, readelf="readelf"):
    """Yields (member, mangled name, bind, type) for each global definition
    in the object or archive that is not in a section group. Read with
    readelf rather than nm: only the symbol table tells the section, and so
    the group, that a symbol is in."""
    text = run([readelf, "--wide", "--section-groups", "--syms", path])
    member = path
    grouped = set()
    in_group = False
    for line in text.splitlines():
        m = _FILE.match(line)
        if m:
            where = m.group(1)
            # An archive's member is shown as "ARCHIVE[MEMBER]".
            if where.startswith(path + "[") and where.endswith("]"):
                member = where[len(path) + 1:-1]
            else:
                member = where
            grouped = set()
            in_group = False
            continue
        if _GROUP.match(line):
            in_group = True
            continue
        if in_group:
            m = _GROUP_MEMBER.match(line)
            if m:
                grouped.add(int(m.group(1)))
                continue
            if line.strip().startswith("[Index]"):
                continue
            in_group = False
        m = _SYMBOL.match(line)
        if not m:
            continue
        kind, bind, ndx, name = m.groups()
        if bind not in GLOBAL_BINDS or ndx == "UND" or kind in ("FILE", "SECTION"):
            continue
        if name.startswith(TOOL_PREFIXES):
            continue
        if ndx.isdigit() and int(ndx) in grouped:
            continue
        yield member, name, bind, kind


def demangle(names, cxxfilt="c++filt"):
    names = sorted(set(names))
    if not names:
        return {}
    try:
        result = subprocess.run([cxxfilt], input="\n".join(names) + "\n", stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, universal_newlines=True, check=False)
    except OSError as e:
        raise InputError("cannot run %s: %s" % (cxxfilt, e))
    out = result.stdout.split("\n")
    if result.returncode != 0 or len(out) < len(names):
        raise InputError("%s failed: %s" % (cxxfilt, result.stderr.strip()))
    return dict(zip(names, out))


def find_libraries(build_dir):
    listing = os.path.join(build_dir, AREA_LIST)
    try:
        with open(listing, encoding="utf-8") as f:
            paths = [line.strip() for line in f if line.strip()]
    except OSError as e:
        raise InputError("no list of the area libraries in %s (%s): configure it with CMake" % (build_dir, e.strerror))
    if not paths:
        raise InputError("%s names no library" % listing)
    for path in paths:
        if not os.path.exists(path):
            raise InputError("%s names %s, which is not built" % (listing, path))
    return paths



def source_findings(root):
    """The stand-in folders and sources under the program's source folders."""
    found = []
    for top in ("src", "pc"):
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            rel = os.path.relpath(folder, root)
            for d in dirs:
                if d == "standin":
                    found.append("%s: a stand-in folder" % os.path.join(rel, d))
            for f in sorted(files):
                if f.startswith("standin_"):
                    found.append("%s: a stand-in source" % os.path.join(rel, f))
    return found


def members(path, readelf="readelf"):
    """The object members of an archive (or the object itself)."""
    text = run([readelf, "--wide", "--file-header", path])
    out = []
    for line in text.splitlines():
        m = _FILE.match(line)
        if m:
            where = m.group(1)
            out.append(where[len(path) + 1:-1] if where.startswith(path + "[") and where.endswith("]") else where)
    return out or [path]


def library_findings(paths, readelf="readelf", cxxfilt="c++filt"):
    """(lines naming each stand-in object's definitions, objects looked at)."""
    standin_members, seen = {}, 0
    for path in paths:
        for member in members(path, readelf):
            seen += 1
            if is_standin(member):
                standin_members.setdefault((path, member), [])
        for member, name, bind, kind in definitions(path, readelf):
            if is_standin(member):
                standin_members.setdefault((path, member), []).append((name, bind, kind))
    plain = demangle([name for defs in standin_members.values() for name, _, _ in defs], cxxfilt)
    found = []
    for (path, member), defs in sorted(standin_members.items()):
        where = source_path(member) if member == path else "%s %s" % (os.path.basename(path), source_path(member))
        if not defs:
            found.append("%s: a stand-in object" % where)
        for name, bind, kind in sorted(defs, key=lambda d: plain[d[0]]):
            found.append("%s: stand-in %s [%s%s]" % (where, plain[name], GLOBAL_BINDS[bind], KINDS.get(kind, kind.lower())))
    return found, seen


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("paths", nargs="+", help="archives or objects, or a build folder")
    parser.add_argument("--source", help="the source folder whose src/ and pc/ are walked too")
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--cxxfilt", default="c++filt")
    args = parser.parse_args(argv)
    start = time.monotonic()
    try:
        if args.source is not None and not os.path.isdir(args.source):
            raise InputError("no such folder: %s" % args.source)
        paths = []
        for p in args.paths:
            if os.path.isdir(p):
                paths.extend(find_libraries(p))
            elif os.path.exists(p):
                paths.append(p)
            else:
                raise InputError("no such file: %s" % p)
        found = source_findings(args.source) if args.source is not None else []
        in_libraries, seen = library_findings(paths, args.readelf, args.cxxfilt)
        found += in_libraries
    except InputError as e:
        print("check_standins: %s" % e, file=sys.stderr)
        return 2
    for line in found:
        print(line)
    seconds = time.monotonic() - start
    if found:
        print("%d stand-in finding(s): every subsystem is built, so each must go (%.1f s)" % (len(found), seconds))
        return 1
    where = " nor under %s" % args.source if args.source is not None else ""
    print("no stand-in: none of the %d objects of the libraries comes from a stand-in source%s (%.1f s)" % (
        seen, where, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
