#!/usr/bin/env python3
"""Writes a relocation map: the "RELO" header with its anchor, then 16-byte
records (little-endian).

    make_relmap.py OUT [--anchor ADDR] [--record MOD,SEC,KIND,FLAGS,SRC,SIZE,DST]...

Numbers may be decimal or 0x-prefixed. With no records the map is empty.
KIND: 0 bytes, 1 16-bit numbers, 2 32-bit numbers, 3 vertices, 4 one 8-byte
pointer (main executable only; the disc holds the big-endian 32-bit address
it points at, then four zero bytes, and the program turns it into the host
address the same distance into the destination of the map's record whose
source holds it), 5 a lead (SRC is where the copy of an object's longer data
starts, in the module and section given, which another record of the map
places in a store; SIZE is the room of the object at DST that leads there: a
display list becomes a branch into the copy, any other object is found in
the copy by the drawing; docs/relocation_map.md).

    make_relmap.py --batch FILE

writes several maps: each non-empty line of FILE holds the arguments of one
map as above (shell quoting).
"""
import argparse
import shlex
import struct
import sys


def build(records, anchor=0):
    out = bytearray(b"RELO")
    out += struct.pack("<III", 0, len(records), anchor & 0xFFFFFFFF)
    for mod, sec, kind, flags, src, size, dst in records:
        out += struct.pack("<BBBBIII", mod, sec, kind, flags, src & 0xFFFFFFFF,
                           size & 0xFFFFFFFF, dst & 0xFFFFFFFF)
    return bytes(out)


def main(argv):
    if len(argv) == 2 and argv[0] == "--batch":
        with open(argv[1], encoding="utf-8") as f:
            for line in f:
                if line.strip():
                    main(shlex.split(line))
        return 0
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("out")
    ap.add_argument("--anchor", type=lambda s: int(s, 0), default=0)
    ap.add_argument("--record", action="append", default=[])
    a = ap.parse_args(argv)
    recs = [tuple(int(x, 0) for x in r.split(",")) for r in a.record]
    for r in recs:
        if len(r) != 7:
            ap.error("a record has seven fields")
    with open(a.out, "wb") as f:
        f.write(build(recs, a.anchor))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
