#!/usr/bin/env python3
"""Lists the weak references a linked program left unresolved although the
project's libraries define them.

A weak reference (`#pragma weak name`, `__attribute__((weak))` on a
declaration) does not make the linker take an archive member: the name is
bound only when some other, strong reference pulls the member in. When
nothing does, the reference stays zero at run time and the code behind it
quietly does nothing -- a menu tab that stays blank, a feature that seems
absent. A definition in the libraries the program links means the program
was meant to have it, so each such name is reported.

  check_weak_refs.py PROGRAM LIBRARY_OR_OBJECT...

PROGRAM is the linked executable; the libraries are the archives (thin ones
too) or objects it was linked from. Names the libraries do not define (the C
library's optional hooks, the sanitizers' and the tool chain's own) are not
the project's to resolve and are left alone.

Exit status: 0 when every such reference is resolved, 1 when one is not
(each printed on a line of its own, with the library member that defines
it), 2 when an input cannot be read.
"""
import argparse
import os
import subprocess
import sys

# nm's letters for an undefined weak reference (a function or an object).
WEAK_UNDEFINED = ("w", "v")
# nm's letters for a global definition, strong or weak; common symbols too.
DEFINED = set("ABCDGRSTVWiu")


class InputError(Exception):
    pass


def run_nm(args, path):
    if not os.path.exists(path):
        raise InputError(f"{path}: no such file")
    try:
        out = subprocess.run(["nm", "-P", *args, path], capture_output=True, text=True, check=False)
    except OSError as e:
        raise InputError(f"nm: {e}") from e
    if out.returncode != 0:
        raise InputError(f"{path}: {out.stderr.strip() or 'nm failed'}")
    return out.stdout


def weak_undefined(program):
    """The names the program references weakly and leaves undefined."""
    names = set()
    for line in run_nm([], program).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] in WEAK_UNDEFINED:
            names.add(parts[0])
    return names


def definitions(library):
    """Name -> the first member (or the object) of the library defining it."""
    found = {}
    for line in run_nm(["-A", "--defined-only"], library).splitlines():
        # "lib.a[member.o]: name T value size" or "obj.o: name T ..."
        head, sep, rest = line.partition(": ")
        if not sep:
            continue
        parts = rest.split()
        if len(parts) < 2 or parts[1] not in DEFINED:
            continue
        member = head
        if head.endswith("]") and "[" in head:
            member = head[head.index("[") + 1:-1]
        found.setdefault(parts[0], member)
    return found


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=False)
        lines = out.stdout.splitlines()
        if out.returncode == 0 and len(lines) == len(names):
            return lines
    except OSError:
        pass
    return list(names)


def library_weak_refs(library):
    """The names the library's members reference weakly."""
    names = set()
    for line in run_nm(["-A", "--undefined-only"], library).splitlines():
        head, sep, rest = line.partition(": ")
        parts = rest.split()
        if sep and len(parts) >= 2 and parts[1] in WEAK_UNDEFINED:
            names.add(parts[0])
    return names


def program_definitions(program):
    names = set()
    for line in run_nm(["--defined-only"], program).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] in DEFINED:
            names.add(parts[0])
    return names


def unresolved(program, libraries):
    """(name, member) for each weak reference left undefined whose
    definition one of the libraries holds, sorted by name. The linker may
    drop a weak reference it left unresolved from the program's symbols, so
    the references the libraries' own members make count too: a name they
    reference weakly and define, that the program does not define."""
    refs = weak_undefined(program)
    for lib in libraries:
        refs |= library_weak_refs(lib)
    defined = program_definitions(program)
    result = {}
    for lib in libraries:
        for name, member in definitions(lib).items():
            if name in refs and name not in defined and name not in result:
                result[name] = member
    return sorted(result.items())


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Report weak references a linked program left unresolved although the given "
                    "libraries define them (nothing pulled those definitions in).",
        epilog="Exit status: 0 none, 1 some (one per line), 2 an input cannot be read.")
    parser.add_argument("program", help="the linked executable")
    parser.add_argument("libraries", nargs="+", metavar="library", help="archives or objects it was linked from")
    args = parser.parse_args(argv)
    try:
        found = unresolved(args.program, args.libraries)
    except InputError as e:
        print(f"check_weak_refs: {e}", file=sys.stderr)
        return 2
    if not found:
        return 0
    shown = demangle([name for name, _ in found])
    for (name, member), pretty in zip(found, shown):
        print(f"{os.path.basename(args.program)}: weak reference to {pretty} left unresolved; "
              f"defined in {member}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
