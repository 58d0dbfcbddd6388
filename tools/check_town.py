#!/usr/bin/env python3
"""Checks new towns against the rules every generated town must keep.

    check_town.py TOWNS [--image SAVE]
    check_town.py --rank [--dump X,Z] SAVE...

TOWNS holds the combination table and the towns to check: u32 entry count,
the entries (6 bytes each, big-endian u16 ground, u16 layout, s8 type, pad),
u32 town count, then per town u32 seed and 70 little-endian u16 words (row
by row, 7 x 10). With --image, the one town in the save image SAVE (words
at 0x1C0C0) is checked against TOWNS's table instead of its towns.

Prints one line per broken rule ("seed N: what broke") and a summary line;
the exit status is 1 when any town broke a rule. Written from the rules
alone, apart from the generator it checks.

With --rank, each save image's 30 item grids (0x184C0, 512 bytes each,
little-endian u16 items, blocks x 1-5 and z 1-6 row by row) are assessed
afresh: per image one line "good G half H bad B trash T rank R" with the
good blocks after the half-good ones are halved (0 when more than 4 pieces
of trash lie outside the dump area) and the town rank 0-6. --dump names the
saved block (x 1-5, z 1-6) that holds the dump; trash on the 5 x 5 units
ending at the block's first dump structure (0x583B) counts for nothing.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys

W, H = 7, 10
COMBI_OFFSET = 0x1C0C0

# Exits by cliff shape 0-6 (types 15-21) and river shape 0-6 (types 40-46).
N, WEST, S, E = (0, -1), (-1, 0), (0, 1), (1, 0)
CLIFF_EXIT = [E, N, N, E, S, S, E]
RIVER_EXIT = [S, E, WEST, E, S, WEST, S]
CROSS = {}
for r, row in enumerate([[22, 23, 24, 25, 26, 27, 28], [29, 30, 31, 32, 33, None, None],
                         [34, None, None, 35, 36, 37, 38]]):
    for c, t in enumerate(row):
        if t is not None:
            CROSS[t] = (c, r)
WATERFALLS = {22, 23, 26, 30, 31, 37, 38}
UNIQUE_GROUNDS = {102, 108, 231, 237}


def cliff_shape(t):
    if 15 <= t <= 21:
        return t - 15
    if 54 <= t <= 60:
        return t - 54
    if t in CROSS:
        return CROSS[t][0]
    return None


def river_shape(t):
    if 40 <= t <= 46:
        return t - 40
    if 47 <= t <= 53:  # bridge
        return t - 47
    if 69 <= t <= 75:  # pond
        return t - 69
    if t in CROSS:
        return CROSS[t][1]
    return None


def sea_below(g):
    if g == 80:
        return 81
    if g == 85:
        return 86
    if 120 <= g <= 129:
        return g + 24
    if 130 <= g <= 143:
        return g + 26
    return g


def check(words, table, problems):
    def entry(i):
        c = words[i] & 0x3FFF
        return table[c] if c < len(table) else None

    def bad(what):
        problems.append(what)

    ents = [entry(i) for i in range(W * H)]
    if any(e is None for e in ents):
        bad("a word outside the combination table")
        return
    types = [e[2] for e in ents]
    levels = [w >> 14 for w in words]

    def at(x, z):
        return types[x + W * z]

    def where(t):
        return [(i % W, i // W) for i in range(56) if types[i] == t]

    # Railway row facilities.
    shop, post = where(65), where(67)
    if len(shop) != 1 or len(post) != 1 or shop[0][1] != 1 or post[0][1] != 1:
        bad("shop and post office not once each in row 1")
    elif sorted([shop[0][0] <= 2, post[0][0] <= 2]) != [False, True] or \
            not all(x in (1, 2, 4, 5) for x in (shop[0][0], post[0][0])):
        bad("shop and post office not one at x 1-2 and one at x 4-5")
    # Blocks on the lower flat land: some cliff above them in their column.
    for t, name in ((66, "shrine"), (68, "police box"), (84, "museum")):
        got = where(t)
        if len(got) != 1:
            bad("%s placed %d times" % (name, len(got)))
            continue
        x, z = got[0]
        if not any(cliff_shape(at(x, zz)) is not None for zz in range(1, z)):
            bad("%s at (%d, %d) not south of the cliff line" % (name, x, z))
    tailors = where(85)
    if len(tailors) != 1 or tailors[0][1] != 6:
        bad("tailors not once in row 6")
    if at(5, 6) != 100:
        bad("no dock at (5, 6)")
    ponds = [i for i in range(W * H) if 69 <= types[i] <= 75]
    if len(ponds) != 1:
        bad("%d ponds" % len(ponds))
    # Cliff lines: from column 0 (61) through shapes to 62 in column 6.
    lines = [z for z in range(H) if at(0, z) == 61]
    if not lines:
        bad("no cliff line")
    for z0 in lines:
        x, z, steps, ok = 1, z0, 0, False
        while 0 <= x < W and 0 <= z < H and steps < 70:
            t = at(x, z)
            if t == 62:
                ok = x == 6
                break
            s = cliff_shape(t)
            if s is None:
                break
            dx, dz = CLIFF_EXIT[s]
            x, z, steps = x + dx, z + dz, steps + 1
        if not ok:
            bad("cliff line from row %d broken at (%d, %d)" % (z0, x, z))
    if sum(1 for z in range(H) if at(6, z) == 62) != len(lines):
        bad("cliff ends and starts differ in number")
    # The river: source in row 0, railway over it in row 1, down to the mouth.
    sources = [x for x in range(W) if at(x, 0) == 1]
    first_fall = min((i // W for i in range(56) if types[i] in WATERFALLS), default=None)
    if len(sources) != 1 or at(sources[0], 1) != 13:
        bad("not one river source under the railway")
    else:
        x, z, steps, path = sources[0], 2, 0, []
        while 0 <= x < W and 0 <= z < 6 and steps < 70:
            s = river_shape(at(x, z))
            if s is None:
                break
            path.append((x, z))
            dx, dz = RIVER_EXIT[s]
            x, z, steps = x + dx, z + dz, steps + 1
        if z != 6 or at(x, 6) not in (64, 82):
            bad("river broken at (%d, %d)" % (x, z))
        if first_fall is None:
            bad("no waterfall")
        elif not any(47 <= at(px, pz) <= 53 and pz < first_fall for px, pz in path):
            bad("no bridge above the first waterfall")
    # Ground levels: one step down below each row-running cliff.
    for x in range(W):
        level = 0
        for z in range(H - 1, -1, -1):
            t = at(x, z)
            if levels[x + W * z] != level:
                bad("level of (%d, %d) is %d, not %d" % (x, z, levels[x + W * z], level))
            if cliff_shape(t) in (0, 3, 4) or t in (61, 62):
                level += 1
    if not any(ents[i][0] in UNIQUE_GROUNDS for i in range(56)):
        bad("no block of rows 0-7 with ground 102, 108, 231 or 237")
    # The sea row follows the beach above it.
    for x in range(W):
        if ents[x + W * 7][0] != sea_below(ents[x + W * 6][0]) or ents[x + W * 7][2] == -1:
            bad("sea block (%d, 7) does not follow the beach above" % x)
    # Used once while unused ones of the type remain.
    by_type = {}
    for i in range(W * H):
        if i // W != 7:
            by_type.setdefault(types[i], []).append(words[i] & 0x3FFF)
    for t, used in by_type.items():
        available = sum(1 for e in table if e[2] == t)
        if len(set(used)) != min(len(used), available):
            bad("type %d: %d blocks use %d of %d combinations" % (t, len(used), len(set(used)), available))
    return len(lines) == 2


FG_OFFSET = 0x184C0
TREE_BOUNDS = [8, 11, 14, 17, 255]
TREE_VALUE = [0, 1, 2, 1, 0]
RANK_BOUNDS = [0, 2, 4, 7, 12, 16, 255]


def is_tree(n):
    return (0x800 <= n <= 0x83B or 0x84E <= n <= 0x869 or 0x5E <= n <= 0x61 or n == 0x69
            or 0x78 <= n <= 0x7A or 0x7F <= n <= 0x82)


def first_at_least(bounds, value):
    for i, b in enumerate(bounds):
        if b >= value:
            return i
    return -1


def rank_image(img, dump):
    grids = [struct.unpack_from("<256H", img, FG_OFFSET + 512 * b) for b in range(30)]
    anchor = None
    if dump is not None:
        grid = grids[(dump[1] - 1) * 5 + dump[0] - 1]
        for u in range(256):
            if grid[u] == 0x583B:
                anchor = (u % 16, u // 16)
                break
    good = half = trash_total = 0
    for b, grid in enumerate(grids):
        trees = flowers = weeds = trash = 0
        for u, n in enumerate(grid):
            if is_tree(n):
                trees += 1
            elif 0x83C <= n <= 0x84D:
                flowers += 1
            elif 0x08 <= n <= 0x0A:
                weeds += 1
            elif 0x250E <= n <= 0x2510:
                x, z = u % 16, u // 16
                if (anchor is not None and b == (dump[1] - 1) * 5 + dump[0] - 1
                        and anchor[0] - 4 <= x <= anchor[0] and anchor[1] - 4 <= z <= anchor[1]):
                    continue
                trash += 1
        trash_total += trash
        if trash or weeds - flowers >= 3:
            continue
        value = TREE_VALUE[first_at_least(TREE_BOUNDS, trees % 256)]
        good += value == 2
        half += value == 1
    bad = 30 - good - half
    total = good + half // 2
    if trash_total > 4:
        total = 0
    return "good %d half %d bad %d trash %d rank %d" % (total, half, bad, trash_total,
                                                         first_at_least(RANK_BOUNDS, total))


def main(argv):
    if not argv:
        sys.stderr.write(__doc__)
        return 2
    if argv[0] == "--rank":
        args = argv[1:]
        dump = None
        if len(args) >= 2 and args[0] == "--dump":
            dump = tuple(int(v) for v in args[1].split(","))
            args = args[2:]
        for path in args:
            print(rank_image(open(path, "rb").read(), dump))
        return 0
    data = open(argv[0], "rb").read()
    (count,) = struct.unpack_from("<I", data, 0)
    table = [struct.unpack_from(">HHbx", data, 4 + 6 * i) for i in range(count)]
    pos = 4 + 6 * count
    towns = []
    if len(argv) == 3 and argv[1] == "--image":
        img = open(argv[2], "rb").read()
        towns.append(("image", list(struct.unpack_from("<70H", img, COMBI_OFFSET))))
    else:
        (n,) = struct.unpack_from("<I", data, pos)
        pos += 4
        for _ in range(n):
            seed = struct.unpack_from("<I", data, pos)[0]
            towns.append((seed, list(struct.unpack_from("<70H", data, pos + 4))))
            pos += 4 + 140
    broken = 0
    steps = 0
    for seed, words in towns:
        problems = []
        steps += bool(check(words, table, problems))
        for p in problems:
            print("seed %s: %s" % (seed, p))
        broken += bool(problems)
    print("%d towns, %d broken, %d with two cliff lines" % (len(towns), broken, steps))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
