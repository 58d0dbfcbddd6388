#!/usr/bin/env python3
"""Builds synthetic town-field data: the two item-layout files on a game disc,
the block combination table, the ground records, a scene actor table and a
save image, for the field-make tests and the fuzz seeds.

    make_field_data.py OUTDIR

Writes into OUTDIR:
  fgdata.bin     layouts 0-414, 518-byte big-endian records: u16 number,
                 256 u16 items (row-major), 4 step bytes; 415, which a
                 table may name, is missing
  fgnpcdata.bin  layouts 416-951, the same records
  game.iso       a game disc (make_game_disc.py) holding the two layout files
                 in its archives
  combi.bin      369 combination entries of 6 bytes, big-endian: u16 ground
                 number, u16 layout number, s8 block type, a pad byte;
                 entry i: ground i % 294, layout i, type i % 108
  town_combi.bin a combination table for making new towns (same entry
                 format), TOWN_COMBI below
  bgd.bin        294 ground records, little-endian: u16 number, u16 pad, 256
                 u32 unit collision words; record r, unit u: attribute r % 64
                 (bits 26-31), centre height u % 32 (bits 1-5)
  actable.bin    a 96-byte scene actor table of 24-byte big-endian entries:
                 the police (0xD00D) placed by block kind 0x20; actor 0x0123
                 at block (4, 5), unit (3, 7), kind 2, argument 9; end mark
  save.bin       a 0x2E000-byte save image (below)

Every layout record n: tree 0x0804 at unit (3, 2), rock 0x0063 at (5, 4),
house 0x5800 at (6, 6), police box 0x580C at (6, 9), shrine 0x5825 at
(10, 3), 0x5810 at (12, 12), the number n itself at unit (15, 15); step
bytes n & 255, n >> 8, 0xA5, 0x5A.

The save image's town: every combination word 0 except (1, 1) = 200,
(2, 2) = 66 (the shrine's kind), (3, 4) = 0x400B (type 11, the police
station's kind, ground level 1), (2, 8) = 98 and (3, 8) = 99 (the island);
each saved grid g (blocks x 1-5, z 1-6, g = (z - 1) x 5 + x - 1) holds
0x1000 + 4 g at unit (15, 15); block (3, 4) holds 0x580C at (6, 9), block
(2, 2) 0x5825 at (5, 3). House 1 hosts its island, whose grids hold
0x0804 at unit 0 (grid 0) and 0x0063 at unit 1 (grid 1). Markers at further
offsets (MARKERS below) let a test read the image back through its records.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_game_disc  # noqa: E402

SAVE_IMAGE_SIZE = 0x2E000
HOMES = 41792
HOME_SIZE = 14432
ISLAND = 8736
FG = 0x184C0
COMBI = 0x1C0C0

# Markers at the save image's offsets, read back through the game's records.
MARKERS = [
    (0x22B1C + (7 * 16 + 3) * 2, "<H", 0xBEEF),  # buried rows of saved block 7, row 3
    (140700, "<H", 0x2802),  # the town's fruit
    (0x2D7F0, "<B", 2),  # the town's ground texture set
    (0x2D7F2, "<H", 0x8421),  # live-music versions the town offers
    (HOMES + 2 * HOME_SIZE + 38, "<B", 0x05),  # house 2's size byte
    (HOMES + 3 * HOME_SIZE + 48 + 2 * 2216 + 3 * 552 + 5 * 2, "<H", 0x1234),  # house 3, basement, layer 3
    (HOMES + 2 * HOME_SIZE + 48 + 552 + 512, "<B", 0x81),  # house 2, main floor, layer 1's first switch byte
    (HOMES + ISLAND + 1048, "<H", 0x2A85),  # house 0's island cottage room, first item
    (HOMES + ISLAND + 5536 + (16 + 15) * 2, "<H", 0x4321),  # house 0's island, buried rows of block 1, row 15
    (HOMES + ISLAND + 5602, "<B", 1),  # house 0's island ground texture set
    (143392 + 5 * 544 + 12, "<B", 7),  # the town's design 5, attribute byte
]

LAYOUT_ITEMS = {
    2 * 16 + 3: 0x0804,
    4 * 16 + 5: 0x0063,
    6 * 16 + 6: 0x5800,
    9 * 16 + 6: 0x580C,
    3 * 16 + 10: 0x5825,
    12 * 16 + 12: 0x5810,
}


def layout_record(n, items, steps=bytes(4)):
    """One layout record: number n, the items by unit (unit -> item, unit =
    z * 16 + x), the four step bytes."""
    grid = [0] * 256
    for unit, item in items.items():
        grid[unit] = item
    return struct.pack(">H256H", n, *grid) + bytes(steps)


def layout(n):
    items = dict(LAYOUT_ITEMS)
    items[255] = n
    return layout_record(n, items, [n & 255, n >> 8, 0xA5, 0x5A])


def layouts(first, end):
    return b"".join(layout(n) for n in range(first, end))


def combi_table():
    return b"".join(struct.pack(">HHbx", i % 294, i, i % 108) for i in range(369))


# The new-town table: every block type a town can hold gets two or three
# combinations of its own ground numbers (from 300 on, layout = entry number),
# except the beach row and the sea below it, which pair through the sea
# mapping, the railway facilities, whose second combination lacks their
# unique ground (so some towns need the adjustment), and the island halves.
SPECIAL_TYPES = {
    63: [120, 121, 122], 64: [123], 82: [124], 80: [80], 81: [85], 85: [130], 100: [131],
    65: [237, 200], 67: [231, 201], 68: [102, 202], 84: [108, 203],
    98: [0x74, 0x75, 0x76, 0x77], 99: [0x70, 0x71, 0x72, 0x73],
}
# Sea grounds (type 101) and how many combinations each has.
SEA_GROUNDS = [(81, 1), (86, 1), (144, 2), (145, 1), (146, 1), (147, 1), (148, 1), (156, 1), (157, 1)]
# Entries chosen by nobody (type -1), one sharing a sea ground.
NEVER = [(81, 0), (999, 0), (998, 0)]


def town_combi_entries():
    rows = [(0, -1)]
    bg = 300
    for t in range(108):
        if t == 101:
            continue
        if t in SPECIAL_TYPES:
            rows += [(g, t) for g in SPECIAL_TYPES[t]]
            continue
        for _ in range(2 + t % 2):
            rows.append((bg, t))
            bg += 1
    for g, n in SEA_GROUNDS:
        rows += [(g, 101)] * n
    rows += [(g, -1) for g, _ in NEVER]
    return rows


def town_combi_table():
    return b"".join(struct.pack(">HHbx", g, i, t) for i, (g, t) in enumerate(town_combi_entries()))


def ground_records():
    out = bytearray()
    for r in range(294):
        out += struct.pack("<HH", r, 0)
        out += struct.pack("<256I", *[((r % 64) << 26) | ((u % 32) << 1) for u in range(256)])
    return bytes(out)


def actor_table():
    def entry(name, bx, bz, ux, uz, kind, arg, flags):
        return struct.pack(">H2xiiBBBxh2xI", name, bx, bz, ux, uz, kind, arg, flags)

    t = entry(0xD00D, 0, 0, 0, 0, 1, 0, 0x20) + entry(0x0123, 4, 5, 3, 7, 2, 9, 0)
    t += struct.pack(">H", 0xFFFF).ljust(24, b"\0")
    return t.ljust(96, b"\0")


def save_image():
    img = bytearray(SAVE_IMAGE_SIZE)
    words = [0] * 70
    for (bx, bz), w in {(1, 1): 200, (2, 2): 66, (3, 4): 0x400B, (2, 8): 98, (3, 8): 99}.items():
        words[bz * 7 + bx] = w
    struct.pack_into("<70H", img, COMBI, *words)

    def put(grid, ux, uz, item):
        struct.pack_into("<H", img, FG + grid * 512 + (uz * 16 + ux) * 2, item)

    for g in range(30):
        put(g, 15, 15, 0x1000 + 4 * g)
    put((4 - 1) * 5 + 3 - 1, 6, 9, 0x580C)
    put((2 - 1) * 5 + 2 - 1, 5, 3, 0x5825)
    for h in range(4):
        struct.pack_into("<i", img, HOMES + h * HOME_SIZE + ISLAND + 5628, 1 if h == 1 else -1)
    island = HOMES + HOME_SIZE + ISLAND
    struct.pack_into("<H", img, island + 16, 0x0804)
    struct.pack_into("<H", img, island + 16 + 512 + 2, 0x0063)
    for offset, fmt, value in MARKERS:
        struct.pack_into(fmt, img, offset, value)
    return bytes(img)


def main(argv):
    if len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    files = {
        "fgdata.bin": layouts(0, 415),
        "fgnpcdata.bin": layouts(416, 952),
        "combi.bin": combi_table(),
        "town_combi.bin": town_combi_table(),
        "bgd.bin": ground_records(),
        "actable.bin": actor_table(),
        "save.bin": save_image(),
    }
    files["game.iso"] = make_game_disc.build(
        [("fgdata.bin", files["fgdata.bin"]), ("fgnpcdata.bin", files["fgnpcdata.bin"])])
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
