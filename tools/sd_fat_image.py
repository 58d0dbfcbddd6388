#!/usr/bin/env python3
"""Builds FAT12/FAT16 card images that mkfs.fat will not make: a FAT
declared larger than the clusters need, a volume of exactly 4,085 clusters
with or without a type label, and boot sectors with chosen fields.

    sd_fat_image.py --batch FILE     (one argument list per line)
    sd_fat_image.py OUT --card SECTORS --total N --spc N --spf N
                    [--reserved N] [--root N] [--fats N] [--bps N]
                    [--type LABEL|none] [--offset N] [--bits 12|16]

The volume starts at --offset (a partition table entry then points at it) or
at sector 0. The FATs start with the media entries; everything else is zero.
"""
import argparse
import shlex
import struct
import sys


def build(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--card", type=int, required=True)
    ap.add_argument("--total", type=int, required=True)
    ap.add_argument("--spc", type=int, default=1)
    ap.add_argument("--spf", type=int, required=True)
    ap.add_argument("--reserved", type=int, default=1)
    ap.add_argument("--root", type=int, default=512)
    ap.add_argument("--fats", type=int, default=2)
    ap.add_argument("--bps", type=int, default=512)
    ap.add_argument("--type", default="none")
    ap.add_argument("--offset", type=int, default=0)
    ap.add_argument("--bits", type=int, default=16)
    a = ap.parse_args(argv)

    # Only the system area is built; the rest of the card is a hole.
    head = a.offset + a.reserved + a.fats * a.spf + (a.root * 32 + 511) // 512 + 1
    img = bytearray(min(a.card, max(head, 1)) * 512)
    base = a.offset * 512
    if a.offset:
        entry = struct.pack("<B3sB3sII", 0, b"\0\0\0", 6, b"\0\0\0", a.offset, a.total)
        img[446:462] = entry
        img[510:512] = b"\x55\xaa"
    bs = bytearray(512)
    bs[0:3] = b"\xeb\x3c\x90"
    bs[3:11] = b"PYTHON  "
    total16 = a.total if a.total < 0x10000 else 0
    total32 = a.total if a.total >= 0x10000 else 0
    struct.pack_into("<HBHBHHBHHHII", bs, 11, a.bps, a.spc, a.reserved, a.fats, a.root, total16, 0xF8,
                     a.spf, 32, 2, a.offset, total32)
    bs[36] = 0x80
    bs[38] = 0x29
    struct.pack_into("<I", bs, 39, 0x1234ABCD)
    bs[43:54] = b"NO NAME    "
    typ = b"        " if a.type == "none" else a.type.encode().ljust(8)[:8]
    bs[54:62] = typ
    bs[510:512] = b"\x55\xaa"
    if base + 512 <= len(img):
        img[base:base + 512] = bs
    media = b"\xf8\xff\xff\xff" if a.bits == 16 else b"\xf8\xff\xff"
    for i in range(a.fats):
        pos = base + (a.reserved + i * a.spf) * 512
        if pos + len(media) <= len(img):
            img[pos:pos + len(media)] = media
    with open(a.out, "wb") as f:
        f.write(img)
        f.truncate(a.card * 512)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--batch":
        with open(sys.argv[2]) as f:
            for line in f:
                if line.strip():
                    build(shlex.split(line))
    else:
        build(sys.argv[1:])


if __name__ == "__main__":
    main()
