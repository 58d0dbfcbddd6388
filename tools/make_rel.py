#!/usr/bin/env python3
"""Builds a small relocatable module of the console game's kind for tests.

    make_rel.py OUT [--id N] [--section SPEC]... [--relocs LIST]...
                [--sections N] [--section-table N] [--import-size N] [--yaz0]

Layout (all big-endian): a 0x40-byte header (module id 0x00, section count
0x0C, section-table offset 0x10, version 0x1C, import-table offset 0x28 and
size 0x2C), the section table at 0x40 (8-byte entries: u32 file offset whose
bit 0 flags an executable section, 0 when the section has no bytes in the
file; u32 size), the section bytes (8-byte aligned), the import table (8-byte
entries: u32 module id, u32 offset of a relocation list) and the relocation
lists (8-byte entries: u16 offset delta, u8 type, u8 section, u32 addend).

SPEC      hex:0011AA  text:hello  zero:N   the section's bytes
          bss:N                            N bytes that are not in the file
          none                             an empty entry (offset 0, size 0)
          x:SPEC                           the same, flagged executable
LIST      comma-separated DELTA:TYPE:SECTION[:ADDEND] entries, one import
          each --relocs; an end entry (type 203) is appended unless the list
          already ends with one. "open:" before the list leaves it without.
          Types: 1, 2, 10 patch four bytes, 201 only advances, 202 selects
          the section, 203 ends; others patch two bytes.
--sections, --section-table, --import-size   override the header's fields
          (to make damaged modules)
--yaz0    write the module Yaz0-compressed (tools/yaz0.py)

    make_rel.py --batch FILE   builds several modules: each non-empty line
                               of FILE holds one module's arguments

Numbers may be decimal or 0x-prefixed. As a module: build(sections,
reloc_lists, ...) returns the bytes; sections is a list of (bytes or None,
size, executable), reloc_lists a list of lists of (delta, type, section,
addend).
"""
import argparse
import os
import shlex
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yaz0  # noqa: E402

HEADER_SIZE = 0x40
R_END, R_SECTION, R_NOP = 203, 202, 201


def _align(v, a):
    return (v + a - 1) // a * a


def build(sections, reloc_lists, module_id=1, section_count=None, section_table=None,
          import_size=None, compress=False):
    out = bytearray(HEADER_SIZE)
    table_at = len(out)
    out += bytes(8 * len(sections))
    entries = []
    for data, size, executable in sections:
        if data is None:
            entries.append((0, size))
            continue
        at = _align(len(out), 8)
        out += bytes(at - len(out)) + data
        entries.append((at | (1 if executable else 0), len(data)))
    for i, (off, size) in enumerate(entries):
        struct.pack_into(">II", out, table_at + i * 8, off, size)

    imports_at = _align(len(out), 8)
    out += bytes(imports_at - len(out))
    out += bytes(8 * len(reloc_lists))
    for i, lst in enumerate(reloc_lists):
        list_at = len(out)
        struct.pack_into(">II", out, imports_at + i * 8, module_id, list_at)
        for delta, rtype, sec, addend in lst:
            out += struct.pack(">HBBI", delta, rtype, sec, addend & 0xFFFFFFFF)

    struct.pack_into(">I", out, 0x00, module_id)
    struct.pack_into(">I", out, 0x0C, len(sections) if section_count is None else section_count)
    struct.pack_into(">I", out, 0x10, table_at if section_table is None else section_table)
    struct.pack_into(">I", out, 0x1C, 1)
    struct.pack_into(">I", out, 0x28, imports_at)
    struct.pack_into(">I", out, 0x2C, 8 * len(reloc_lists) if import_size is None else import_size)
    data = bytes(out)
    return yaz0.encode(data) if compress else data


def num(s):
    return int(s, 0)


def parse_section(spec):
    executable = spec.startswith("x:")
    if executable:
        spec = spec[2:]
    if spec == "none":
        return (None, 0, executable)
    kind, _, value = spec.partition(":")
    if kind == "hex":
        data = bytes.fromhex(value)
    elif kind == "text":
        data = value.encode("utf-8")
    elif kind == "zero":
        data = bytes(num(value))
    elif kind == "bss":
        return (None, num(value), executable)
    else:
        raise ValueError("unknown section source: " + spec)
    return (data, len(data), executable)


def parse_relocs(spec):
    open_list = spec.startswith("open:")
    if open_list:
        spec = spec[5:]
    lst = []
    for item in filter(None, spec.split(",")):
        f = [num(x) for x in item.split(":")]
        if len(f) not in (3, 4):
            raise ValueError("a relocation is DELTA:TYPE:SECTION[:ADDEND]: " + item)
        lst.append((f[0], f[1], f[2], f[3] if len(f) == 4 else 0))
    if not open_list and (not lst or lst[-1][1] != R_END):
        lst.append((0, R_END, 0, 0))
    return lst


def main(argv):
    if len(argv) == 2 and argv[0] == "--batch":
        with open(argv[1], encoding="utf-8") as f:
            for line in f:
                if line.strip():
                    main(shlex.split(line))
        return 0
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--id", type=num, default=1)
    ap.add_argument("--section", action="append", default=[])
    ap.add_argument("--relocs", action="append", default=[])
    ap.add_argument("--sections", type=num)
    ap.add_argument("--section-table", type=num)
    ap.add_argument("--import-size", type=num)
    ap.add_argument("--yaz0", action="store_true")
    a = ap.parse_args(argv)
    try:
        sections = [parse_section(s) for s in a.section]
        relocs = [parse_relocs(s) for s in a.relocs]
    except ValueError as e:
        ap.error(str(e))
    data = build(sections, relocs, a.id, a.sections, a.section_table, a.import_size, a.yaz0)
    with open(a.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
