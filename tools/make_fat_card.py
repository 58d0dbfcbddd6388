#!/usr/bin/env python3
"""Builds a FAT16 card image with folders and many small files at once,
where placing them one by one with mtools would take minutes (a camera
folder holding all of its 9,999 photo numbers, for instance).

    make_fat_card.py OUT [--sectors N] [--mkdir PATH]...
                     [--fill FOLDER PATTERN FIRST LAST]...

--mkdir makes a folder (its parents first, as needed); --fill makes the
empty files PATTERN % n for n from FIRST to LAST in FOLDER (made as by
--mkdir). Paths use "/" and 8.3 names in capitals. The volume sits at
sector 0 like one from `mkfs.fat -F 16`, 4 sectors a cluster, with a
512-entry root folder; `fsck.fat -n` finds it clean.
"""
import argparse
import struct
import sys

SECTOR = 512
SPC = 4
RESERVED = 4
FATS = 2
ROOT_ENTRIES = 512
ATTR_DIR = 0x10
ATTR_ARCHIVE = 0x20


def short_name(name):
    base, _, ext = name.partition(".")
    if not (1 <= len(base) <= 8 and len(ext) <= 3) or name != name.upper() or "/" in name:
        raise SystemExit("not an 8.3 name in capitals: %r" % name)
    return base.ljust(8).encode("ascii") + ext.ljust(3).encode("ascii")


def entry(name11, attr, cluster, size=0):
    # 2003-01-01 12:00:00 for every entry.
    time, date = (12 << 11), ((2003 - 1980) << 9) | (1 << 5) | 1
    return struct.pack("<11sBBBHHHHHHHI", name11, attr, 0, 0, time, date, date, 0, time, date, cluster, size)


class Folder:
    def __init__(self, parent):
        self.parent = parent
        self.children = {}  # name -> Folder, in the order made
        self.files = []  # names of empty files, in the order made
        self.cluster = 0


def build(a):
    root = Folder(None)

    def folder(path):
        f = root
        for part in [p for p in path.split("/") if p]:
            short_name(part)
            if part not in f.children:
                f.children[part] = Folder(f)
            f = f.children[part]
        return f

    for path in a.mkdir:
        folder(path)
    for path, pattern, first, last in a.fill:
        f = folder(path)
        for n in range(int(first), int(last) + 1):
            name = pattern % n
            short_name(name)
            f.files.append(name)

    total = a.sectors
    root_sectors = ROOT_ENTRIES * 32 // SECTOR
    # The FAT's size: enough 2-byte entries for every cluster that fits.
    spf = 1
    while True:
        clusters = (total - RESERVED - FATS * spf - root_sectors) // SPC
        if (clusters + 2) * 2 <= spf * SECTOR:
            break
        spf += 1
    if not 4085 <= clusters < 65525:
        raise SystemExit("%d sectors make no FAT16 volume" % total)
    data_start = RESERVED + FATS * spf + root_sectors
    fat = [0] * (clusters + 2)
    fat[0], fat[1] = 0xFFF8, 0xFFFF
    next_free = [2]
    img = bytearray(total * SECTOR)

    def chain(n):
        first = next_free[0]
        if first + n > clusters + 2:
            raise SystemExit("the card is full")
        for c in range(first, first + n):
            fat[c] = c + 1 if c + 1 < first + n else 0xFFFF
        next_free[0] += n
        return first

    def place(f):
        # Entries: ".", "..", the folders, then the files.
        count = 2 + len(f.children) + len(f.files) + 1
        f.cluster = chain((count * 32 + SPC * SECTOR - 1) // (SPC * SECTOR))
        for child in f.children.values():
            place(child)

    for child in root.children.values():
        place(child)

    def write_entries(f, at):
        out = bytearray()
        if f is not root:
            out += entry(b".          ", ATTR_DIR, f.cluster)
            out += entry(b"..         ", ATTR_DIR, f.parent.cluster)
        for name, child in f.children.items():
            out += entry(short_name(name), ATTR_DIR, child.cluster)
        for name in f.files:
            out += entry(short_name(name), ATTR_ARCHIVE, 0)
        img[at:at + len(out)] = out
        for child in f.children.values():
            write_entries(child, (data_start + (child.cluster - 2) * SPC) * SECTOR)

    if len(root.children) + len(root.files) > ROOT_ENTRIES:
        raise SystemExit("too many entries in the root folder")
    write_entries(root, (RESERVED + FATS * spf) * SECTOR)

    bs = bytearray(SECTOR)
    bs[0:3] = b"\xeb\x3c\x90"
    bs[3:11] = b"mkfs.fat"
    struct.pack_into("<HBHBHHBHHHII", bs, 11, SECTOR, SPC, RESERVED, FATS, ROOT_ENTRIES,
                     total if total < 0x10000 else 0, 0xF8, spf, 32, 64, 0, total if total >= 0x10000 else 0)
    bs[36] = 0x80
    bs[38] = 0x29
    struct.pack_into("<I", bs, 39, 0x1234ABCD)
    bs[43:54] = b"NO NAME    "
    bs[54:62] = b"FAT16   "
    bs[510:512] = b"\x55\xaa"
    img[0:SECTOR] = bs
    table = struct.pack("<%dH" % len(fat), *fat)
    for i in range(FATS):
        at = (RESERVED + i * spf) * SECTOR
        img[at:at + len(table)] = table
    with open(a.out, "wb") as f:
        f.write(img)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--sectors", type=int, default=65536)
    ap.add_argument("--mkdir", action="append", default=[])
    ap.add_argument("--fill", nargs=4, action="append", default=[], metavar=("FOLDER", "PATTERN", "FIRST", "LAST"))
    build(ap.parse_args(argv))


if __name__ == "__main__":
    main(sys.argv[1:])
