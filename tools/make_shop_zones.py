#!/usr/bin/env python3
"""Writes the next-zone tables of the two-clerk shop's normal floor (68 zones)
and furniture-sale floor (60 zones) as C++ source.

Each floor is a 10 x 10 grid of units (40 x 40 world units, unit column c at
x 40c + 40 to 40c + 80, row r at z 40r + 120 to 40r + 160) with a hand-made
obstacle grid: '#' where goods or fixtures stand, '.' open floor. A clerk
walks in straight legs from zone centre to zone centre; a leg may touch no
obstacle unit. Entry [clerk zone][player zone] of a table is the centre the
clerk heads for next. Two rows of the normal floor are authored routes kept
as they are; every other entry is the first leg of a shortest route over
clear legs (of equal routes the one with the longest first leg, then the
lower zone number). The tool refuses to write a
table in which a leg crosses an obstacle, the diagonal is not the zone
itself, or following the table from some zone does not reach some other.

usage: make_shop_zones.py OUT.cpp       write the table source
       make_shop_zones.py --check FILE  exit 1 unless FILE is what it writes
       make_shop_zones.py --self-test   the tool's own checks
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import heapq
import math
import sys

NORMAL_MAP = [
    "0 0 1 2 3 4 5 6 7 7",
    "8 8 9 10 11 12 13 14 15 7",
    "16 16 17 18 19 20 21 22 23 24",
    "25 25 26 27 28 29 30 31 32 33",
    "34 34 34 35 36 37 38 39 40 41",
    "34 34 34 42 43 44 45 46 47 48",
    "49 50 50 51 52 53 54 55 56 57",
    "58 58 58 58 59 59 59 60 61 62",
    "63 64 64 64 64 64 65 66 66 67",
    "63 64 64 64 64 64 65 66 66 67",
]
FTR_MAP = [
    "0 0 1 2 3 4 5 6 7 7",
    "8 8 9 10 11 12 13 14 15 7",
    "16 16 17 18 19 20 21 22 23 24",
    "25 25 26 27 28 29 30 31 32 33",
    "34 34 35 35 35 35 36 37 38 39",
    "34 34 35 35 35 35 40 41 42 43",
    "44 45 46 46 46 46 47 48 49 50",
    "51 51 51 52 52 52 53 54 55 56",
    "51 51 51 52 52 52 57 58 58 59",
    "51 51 51 52 52 52 57 58 58 59",
]

_UPPER = [(100, 140), (140, 140), (180, 140), (220, 140), (260, 140), (300, 140), (340, 140), (420, 180),
          (100, 180), (140, 180), (180, 180), (220, 180), (260, 180), (300, 180), (340, 180), (380, 180),
          (100, 220), (140, 220), (180, 220), (220, 220), (260, 220), (300, 220), (340, 220), (380, 220),
          (420, 220), (100, 260), (140, 260), (180, 260), (220, 260), (260, 260), (300, 260), (340, 260),
          (380, 260), (420, 260)]
NORMAL_CENTRES = _UPPER + [
    (120, 320), (180, 300), (220, 300), (260, 300), (300, 300), (340, 300), (380, 300), (420, 300),
    (180, 340), (220, 340), (260, 340), (300, 340), (340, 340), (380, 340), (420, 340), (60, 380),
    (120, 380), (180, 380), (220, 380), (260, 380), (300, 380), (340, 380), (380, 380), (420, 380),
    (60, 420), (300, 420), (340, 420), (380, 420), (420, 420), (60, 480), (180, 480), (300, 480),
    (360, 480), (420, 480)]
FTR_CENTRES = _UPPER + [
    (100, 320), (200, 320), (300, 300), (340, 300), (380, 300), (420, 300), (300, 340), (340, 340),
    (380, 340), (420, 340), (60, 380), (100, 380), (200, 380), (300, 380), (340, 380), (380, 380),
    (420, 380), (80, 460), (200, 460), (300, 420), (340, 420), (380, 420), (420, 420), (300, 460),
    (360, 460), (420, 460)]

# The goods. Both floors: the shelf along the left wall and the display in
# the back right corner. The normal floor has a row of low tables across the
# front; on the furniture sale two large displays stand either side of the
# middle of the floor and two more by the front.
NORMAL_GRID = [
    "#.......##",
    "#.........",
    "#.........",
    "#.........",
    "#.........",
    "#.........",
    "..........",
    "...###....",
    "..........",
    "..........",
]
FTR_GRID = [
    "#.......##",
    "#.........",
    "#.........",
    "#.........",
    "#.#..#....",
    "#.#..#....",
    "..........",
    ".#..#.....",
    "..........",
    "..........",
]

# Authored routes of the normal floor: the clerk's zone -> the next zone for
# the player's zones 0 to 67.
NORMAL_FIXED = {
    0: [0, 1, 2, 3, 4, 5, 6, 5, 8, 9, 2, 3, 4, 5, 5, 5, 16, 16, 16, 5, 5, 5, 5, 5, 5, 25, 25, 25, 25, 25, 5, 5, 5,
        5, 25, 25, 25, 25, 5, 5, 5, 5, 25, 25, 25, 25, 5, 5, 5, 25, 25, 25, 25, 25, 25, 25, 5, 5, 25, 25, 5, 5, 5,
        25, 25, 25, 25, 25],
    64: [65, 65, 65, 65, 65, 65, 65, 67, 65, 65, 65, 65, 65, 65, 65, 67, 65, 65, 65, 65, 65, 65, 65, 67, 67, 65,
         65, 65, 65, 65, 65, 65, 67, 67, 65, 65, 65, 65, 65, 65, 67, 67, 65, 65, 65, 65, 65, 67, 67, 49, 49, 49,
         49, 65, 65, 65, 65, 67, 58, 65, 65, 65, 67, 63, 64, 65, 66, 67],
}

FLOORS = [
    ("normal", NORMAL_MAP, NORMAL_CENTRES, NORMAL_GRID, NORMAL_FIXED),
    ("ftr", FTR_MAP, FTR_CENTRES, FTR_GRID, {}),
]

STEPS = 160  # samples per leg, besides both ends


def parse_map(rows):
    return [[int(v) for v in row.split()] for row in rows]


def cells_at(v, lo=40, size=40, scale=1):
    """Unit indexes whose closed span holds coordinate v / scale (two on a
    border)."""
    q, r = divmod(v - lo * scale, size * scale)
    return [q - 1, q] if r == 0 else [q]


def leg_clear(grid, a, b):
    """True when the straight leg a -> b touches no obstacle unit. The leg is
    sampled in whole steps of 1/STEPS, in integers scaled by STEPS."""
    (ax, az), (bx, bz) = a, b
    for i in range(STEPS + 1):
        x = ax * STEPS + (bx - ax) * i
        z = az * STEPS + (bz - az) * i
        for c in cells_at(x, scale=STEPS):
            for r in cells_at(z, lo=120, scale=STEPS):
                if 0 <= r < 10 and 0 <= c < 10 and grid[r][c] == "#":
                    return False
    return True


def clear_legs(grid, centres):
    n = len(centres)
    return [[leg_clear(grid, centres[i], centres[j]) for j in range(n)] for i in range(n)]


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def build_table(centres, clear, fixed):
    n = len(centres)
    table = [[0] * n for _ in range(n)]
    for goal in range(n):
        # Shortest route length from every zone to the goal over clear legs.
        d = [math.inf] * n
        d[goal] = 0.0
        heap = [(0.0, goal)]
        while heap:
            du, u = heapq.heappop(heap)
            if du > d[u]:
                continue
            for v in range(n):
                if v != u and clear[v][u]:
                    nd = du + dist(centres[v], centres[u])
                    if nd < d[v] - 1e-9:
                        d[v] = nd
                        heapq.heappush(heap, (nd, v))
        for z in range(n):
            if z == goal:
                table[z][goal] = z
                continue
            # Of equally short routes, the one with the longest first leg:
            # he does not stop at centres on his way.
            best, best_key = None, None
            for v in range(n):
                if v != z and clear[z][v] and d[v] < math.inf:
                    leg = dist(centres[z], centres[v])
                    key = (round(leg + d[v], 6), -round(leg, 6), v)
                    if best_key is None or key < best_key:
                        best, best_key = v, key
            if best is None:
                raise ValueError("zone %d cannot reach zone %d" % (z, goal))
            table[z][goal] = best
    for z, row in fixed.items():
        table[z] = list(row)
    return table


def problems(name, zone_map, centres, grid, table):
    """What is wrong with a table; empty when it is sound."""
    out = []
    n = len(centres)
    zones = {z for row in zone_map for z in row}
    if zones != set(range(n)):
        out.append("%s: the map's zones are not 0-%d" % (name, n - 1))
    for z, (x, zz) in enumerate(centres):
        if not any(zone_map[r][c] == z for c in cells_at(x) for r in cells_at(zz, lo=120)
                   if 0 <= r < 10 and 0 <= c < 10):
            out.append("%s: centre of zone %d lies outside the zone" % (name, z))
        if not leg_clear(grid, (x, zz), (x, zz)):
            out.append("%s: centre of zone %d touches goods" % (name, z))
    for z in range(n):
        if table[z][z] != z:
            out.append("%s: diagonal %d holds %d" % (name, z, table[z][z]))
        for goal in range(n):
            v = table[z][goal]
            if not 0 <= v < n:
                out.append("%s: [%d][%d] = %d is no zone" % (name, z, goal, v))
            elif v != z and not leg_clear(grid, centres[z], centres[v]):
                out.append("%s: leg %d -> %d crosses goods" % (name, z, v))
    if out:
        return out
    for z in range(n):
        for goal in range(n):
            at, seen = z, set()
            while at != goal:
                if at in seen:
                    out.append("%s: from %d the route to %d loops" % (name, z, goal))
                    break
                seen.add(at)
                at = table[at][goal]
    return out


def make_tables():
    tables = []
    for name, rows, centres, grid, fixed in FLOORS:
        zone_map = parse_map(rows)
        table = build_table(centres, clear_legs(grid, centres), fixed)
        bad = problems(name, zone_map, centres, grid, table)
        if bad:
            raise ValueError("\n".join(bad))
        tables.append((name, table))
    return tables


def render(tables):
    out = [
        "// Generated by tools/make_shop_zones.py from the floors' obstacle grids;",
        "// edit the tool, not this file. Entry [clerk zone][player zone]: the zone",
        "// whose centre the clerk walks to next.",
        '#include "actor/special_npcs/ac_npc_mamedanuki.h"',
        "",
    ]
    for name, table in tables:
        n = len(table)
        out.append("const u8 aNMD_next_zone_%s[%d * %d] = {" % (name, n, n))
        for row in table:
            out.append("    " + ", ".join(str(v) for v in row) + ",")
        out.append("};")
    return "\n".join(out) + "\n"


def self_test():
    tables = dict(make_tables())
    normal = tables["normal"]
    for z, row in NORMAL_FIXED.items():
        assert normal[z] == row, "authored row %d changed" % z
    assert len(normal) == 68 and len(tables["ftr"]) == 60
    # The checks bite: a shelf across an authored leg, a route that loops and
    # a wrong diagonal are each refused.
    zone_map = parse_map(NORMAL_MAP)
    blocked = list(NORMAL_GRID)
    blocked[1] = "." + "#" + blocked[1][2:]  # goods on the x 100 aisle: 0 -> 25 crosses them
    assert any("0 -> 25" in p for p in problems("t", zone_map, NORMAL_CENTRES, blocked, normal))
    looped = [row[:] for row in normal]
    looped[25][67] = 0  # zone 0 sends him to 25 for 67
    assert any("loops" in p for p in problems("t", zone_map, NORMAL_CENTRES, NORMAL_GRID, looped))
    diag = [row[:] for row in normal]
    diag[3][3] = 4
    assert any("diagonal 3" in p for p in problems("t", zone_map, NORMAL_CENTRES, NORMAL_GRID, diag))
    # A leg along a unit border touches the units on both sides.
    grid = ["." * 10] * 10
    grid = grid[:4] + ["..#......."] + grid[5:]
    assert not leg_clear(grid, (120, 300), (120, 340))
    assert leg_clear(grid, (100, 300), (100, 340))
    print("make_shop_zones: self-test passed")


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        self_test()
        return 0
    text = render(make_tables())
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if f.read() != text:
                print("%s differs from the tool's output: run tools/make_shop_zones.py %s" % (argv[2], argv[2]))
                return 1
        return 0
    if len(argv) == 2:
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
