#!/usr/bin/env python3
"""Lists stand-ins that a real definition has caught up with.

A subsystem that is not built yet is stood in for by definitions under its
real names, kept in stand-in sources: any source whose path has a folder
named "standin" or whose file name starts with "standin_". They are weak, so
the real definition replaces them at link time -- but only if its mangled
name is the stand-in's. When the real function's signature has drifted, the
stand-in quietly keeps running beside it. So every name (demangled, without
its parameter list) that a stand-in source defines and any other object of
the program also defines is reported, whatever the two signatures are; a
data stand-in with a real definition is reported the same way, since it is
dead and must go.

What counts as a definition of a source's own: a global symbol (strong,
weak or unique) that is not in a COMDAT section group. Group members are the
inline functions, templates and inline variables that every object using a
header carries a copy of; they belong to no one source, so they neither
stand in nor count as the real thing. Static functions and data are local
and never meet across objects.

  check_standins.py LIBRARY_OR_OBJECT...   the archives (thin ones too)
  check_standins.py BUILD_DIR              the program's area libraries in it

Exit status: 0 when no stand-in has a real definition, 1 when one has (each
printed on a line of its own), 2 when the inputs cannot be read.
"""
import argparse
import os
import re
import subprocess
import sys
import time

# The area libraries the program links.
AREA_LIBRARIES = ("pi_game", "pi_port", "pi_kestro", "pi_sdcard")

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


_TRAILING_QUALIFIER = re.compile(r"(?:\s*(?:\[clone [^\]]*\]|\[abi:[^\]]*\]|const|volatile|noexcept|&&|&))+$")


def bare_name(demangled):
    """The qualified name without its parameter list and the qualifiers
    after it: "ns::f(int) const" is "ns::f", "A::operator()(int)" is
    "A::operator()". Data names are returned as they are."""
    name = _TRAILING_QUALIFIER.sub("", demangled)
    if not name.endswith(")"):
        return name
    depth = 0
    for i in range(len(name) - 1, -1, -1):
        if name[i] == ")":
            depth += 1
        elif name[i] == "(":
            depth -= 1
            if depth == 0:
                return name[:i] if i > 0 else name
    return name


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
    wanted = {"lib%s.a" % name: name for name in AREA_LIBRARIES}
    found = {}
    for root, dirs, files in os.walk(build_dir):
        dirs[:] = sorted(d for d in dirs if d != "CMakeFiles")
        for f in files:
            if f in wanted:
                found.setdefault(wanted[f], os.path.join(root, f))
    if not found:
        raise InputError("no area library (%s) under %s" % (", ".join(AREA_LIBRARIES), build_dir))
    return [found[name] for name in AREA_LIBRARIES if name in found]


class Definition:
    def __init__(self, library, member, mangled, bind, kind, demangled):
        self.library = library
        self.member = member
        self.mangled = mangled
        self.bind = bind
        self.kind = kind
        self.demangled = demangled

    def where(self):
        if self.member == self.library:
            return source_path(self.member)
        return "%s %s" % (os.path.basename(self.library), source_path(self.member))

    def describe(self):
        return "%s [%s%s]" % (self.demangled, GLOBAL_BINDS[self.bind], KINDS.get(self.kind, self.kind.lower()))


def findings(paths, readelf="readelf", cxxfilt="c++filt"):
    """Returns (pairs of stand-in and real definition sharing a name,
    number of stand-in definitions)."""
    raw = []
    for path in paths:
        for member, name, bind, kind in definitions(path, readelf):
            raw.append((path, member, name, bind, kind))
    plain = demangle([r[2] for r in raw], cxxfilt)
    standins, real = [], {}
    for path, member, name, bind, kind in raw:
        d = Definition(path, member, name, bind, kind, plain[name])
        if is_standin(member):
            standins.append(d)
        else:
            real.setdefault(bare_name(d.demangled), []).append(d)
    pairs = []
    for s in standins:
        for r in real.get(bare_name(s.demangled), []):
            pairs.append((s, r))
    pairs.sort(key=lambda p: (p[0].where(), p[0].demangled, p[1].where(), p[1].demangled))
    return pairs, len(standins)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("paths", nargs="+", help="archives or objects, or a build folder")
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--cxxfilt", default="c++filt")
    args = parser.parse_args(argv)
    start = time.monotonic()
    try:
        paths = []
        for p in args.paths:
            if os.path.isdir(p):
                paths.extend(find_libraries(p))
            elif os.path.exists(p):
                paths.append(p)
            else:
                raise InputError("no such file: %s" % p)
        pairs, count = findings(paths, args.readelf, args.cxxfilt)
    except InputError as e:
        print("check_standins: %s" % e, file=sys.stderr)
        return 2
    for s, r in pairs:
        print("%s: stand-in %s has a real definition in %s: %s" % (s.where(), s.describe(), r.where(), r.describe()))
    seconds = time.monotonic() - start
    if pairs:
        flagged = len({id(s) for s, _ in pairs})
        print("%d stand-in(s) of %d have a real definition and must go; callers of a drifted signature move "
              "to the real one (%.1f s)" % (flagged, count, seconds))
        return 1
    print("%d stand-in definitions, none with a real definition (%.1f s)" % (count, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
