#!/usr/bin/env python3
"""Builds the compressed data blocks of added villagers, good and hostile.

    make_added_villagers.py DIR
    make_added_villagers.py --town DIR
    make_added_villagers.py --one OUT [--number N] [--name NAME] [--race R]
        [--looks L] [--island] [--shirt S] [--layout A] [--layout2 B]
        [--tex-size T] [--literal-only] [--magic M] [--size S] [--cut N]

A block is 1,865 bytes: a Yaz0 stream (magic, big-endian decoded size, eight
zero bytes, coded data) padded with zeros. The decoded record (big-endian):
0 number, 1-6 name, 7-10 word ending, 11 race, 12 island flag, 13 looks,
14 shirt number, 15 house type, 16 house colour, 17 wall, 18 floor, 19-20
room layout, 21-22 second room layout, 23 umbrella, 24 a kept byte, 25-26 draw
parameter, 27-28 shirt tastes, 29-36 parameters, 37-2116 unread, then the
texture bytes (tex-size of them). Zero padding decodes as copies of the
last byte, so a stream is only cut where it outgrows the block.

With DIR, writes the fixture set the tests use (one file per case, named
below in CASES); with --town, the 19 blocks of a full town that the
villagers' benchmark loads (block0.bin to block18.bin: numbers 100 to 118,
looks cycling 0 to 5, textures of 512 + 300 k bytes); with --one, writes one
block. --size writes that decoded
size into the header whatever the data is; --cut keeps only the first N
bytes of the stream (the rest zero); --magic replaces the magic. A stream
longer than the block is cut at 1,865 bytes, as the save image would hold it.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yaz0  # noqa: E402

BLOCK = 1865
HEAD = 2117
TEX_MAX = 6784


def record(number=200, name=b"Nibble", race=5, looks=3, island=0, shirt=0x12, layout=420, layout2=421,
           tex_size=TEX_MAX, ending=b"pip!", noisy=False):
    head = bytearray(HEAD)
    head[0] = number
    head[1:7] = name.ljust(6)[:6]
    head[7:11] = ending.ljust(4)[:4]
    head[11] = race
    head[12] = island
    head[13] = looks
    head[14] = shirt
    head[15:19] = bytes([3, 4, 5, 6])
    head[19:21] = struct.pack(">H", layout)
    head[21:23] = struct.pack(">H", layout2)
    head[23] = 7
    head[24] = 9
    head[25:27] = struct.pack(">H", 0x1234)
    head[27] = 1
    head[28] = 2
    head[29:37] = bytes(range(1, 9))
    # Textures of repeating rows: they compress, as real ones mostly do.
    tex = bytes((i // 64 + (i % 8)) & 0xFF for i in range(tex_size))
    if noisy:
        # Textures that do not compress: the stream outgrows the block.
        x, noise = 1, bytearray()
        for _ in range(tex_size):
            x = (x * 1103515245 + 12345) & 0x7FFFFFFF
            noise.append(x >> 16 & 0xFF)
        tex = bytes(noise)
    return bytes(head) + tex


def block(data, literal_only=False, magic=None, size=None, cut=None):
    stream = bytearray(yaz0.encode(data, literal_only=literal_only))
    if magic is not None:
        stream[0:4] = magic
    if size is not None:
        stream[4:8] = struct.pack(">I", size)
    if cut is not None:
        stream = stream[:cut]
    stream = stream[:BLOCK]
    return bytes(stream) + bytes(BLOCK - len(stream))


def cases():
    good = record()
    return {
        # Taken in.
        "good_max.bin": block(good),
        "good_min_island.bin": block(record(number=201, name=b"Pommel", race=31, looks=0, island=1, shirt=0xFE,
                                            layout=416, layout2=951, tex_size=1)),
        "good_other.bin": block(record(number=202, name=b"Quill ", race=0, looks=5, tex_size=256)),
        # The same number as good_max: already here once that one is.
        "good_same_number.bin": block(record(number=200, name=b"Twin  ", looks=1, tex_size=64)),
        # Refused.
        "literal_only.bin": block(record(tex_size=1), literal_only=True),
        "size_2117.bin": block(record(tex_size=0)),
        "size_8902.bin": block(record(tex_size=TEX_MAX + 1)),
        "cut.bin": block(record(tex_size=TEX_MAX, noisy=True)),
        "bad_magic.bin": block(good, magic=b"Yay0"),
        "race_32.bin": block(record(race=32)),
        "looks_6.bin": block(record(looks=6)),
        "shirt_ff.bin": block(record(shirt=0xFF)),
        "layout_415.bin": block(record(layout=415)),
        "layout2_952.bin": block(record(layout2=952)),
        "name_control.bin": block(record(name=b"Ni\x7fble")),
    }


def town():
    """The full town's saved blocks, each of a different number and size."""
    return {"block%d.bin" % k: block(record(number=100 + k, looks=k % 6, tex_size=512 + 300 * k)) for k in range(19)}


def write_all(folder, blocks):
    os.makedirs(folder, exist_ok=True)
    for name, data in blocks.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main(argv):
    if argv and argv[0] == "--town":
        if len(argv) != 2:
            print(__doc__, file=sys.stderr)
            return 2
        write_all(argv[1], town())
        return 0
    if argv and argv[0] != "--one":
        if len(argv) != 1:
            print(__doc__, file=sys.stderr)
            return 2
        write_all(argv[0], cases())
        return 0
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--one", required=True, metavar="OUT")
    ap.add_argument("--number", type=int, default=200)
    ap.add_argument("--name", default="Nibble")
    ap.add_argument("--race", type=int, default=5)
    ap.add_argument("--looks", type=int, default=3)
    ap.add_argument("--island", action="store_true")
    ap.add_argument("--shirt", type=int, default=0x12)
    ap.add_argument("--layout", type=int, default=420)
    ap.add_argument("--layout2", type=int, default=421)
    ap.add_argument("--tex-size", type=int, default=TEX_MAX)
    ap.add_argument("--literal-only", action="store_true")
    ap.add_argument("--magic")
    ap.add_argument("--size", type=int)
    ap.add_argument("--cut", type=int)
    a = ap.parse_args(argv)
    data = record(a.number, a.name.encode("latin-1"), a.race, a.looks, 1 if a.island else 0, a.shirt, a.layout,
                  a.layout2, a.tex_size)
    out = block(data, a.literal_only, a.magic.encode("latin-1") if a.magic else None, a.size, a.cut)
    with open(a.one, "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
