#!/usr/bin/env python3
"""Zones and routes of the four shop floors, written from the floor rules.

Usage: shop_floor_oracle.py
Prints, for each shop in the order first shop, convenience store,
supermarket, department store:
  zones <shop> <zone at (x, z)> ...   for x = 0, 10 .. 590 (outer), z likewise (inner)
  next <shop> <row 0 ...> | <row 1 ...> | ...   rows by the clerk's zone
"""

GRID = range(0, 600, 10)


def first_above(thresholds, v):
    for i, t in enumerate(thresholds):
        if v < t:
            return i
    return len(thresholds)


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def first_shop(x, z):
    if x < 120:
        return 1 if z < 180 else 2
    return 0 if z < 160 else 3


def convenience(x, z):
    if x < 80:
        base = 0
    elif x < 240:
        base = 3
    elif x < 360:
        base = 6
    else:
        base = 9
    rows = (140.0, 220.0) if base != 9 else (120.0, 200.0)
    return base + first_above(rows, z)


def supermarket(x, z):
    if z < 120:
        return trunc_div(int(x - 40.0), 80)
    if z < 160:
        return 5 + first_above((140.0, 240.0, 280.0, 400.0), x)
    if z < 280:
        if x < 220:
            return 10 + first_above((140.0,), x)
        if z < 200:
            return 12 if x < 340 else 13
        return 14 + first_above((300.0, 380.0), x)
    i = first_above((140.0, 220.0, 300.0, 380.0), x)
    line = 400 if i <= 1 else 360
    return 17 + i if z < line else 22 + i


def department(x, z):
    if x < 220:
        zone = first_above((200.0, 320.0, 440.0), z)
        if zone == 3:
            if x > 200:
                return 10
            if x > 160:
                return 9
            return 3
        return zone
    zone = 4 + first_above((280.0, 400.0, 440.0), z)
    if zone == 6 and x >= 360:
        zone = 8
    if zone == 7:
        if x < 240:
            zone = 10
        elif x < 280:
            zone = 11
    return zone


NEXT = {
    0: """0 1 1 1
0 1 2 2
1 1 2 3
2 2 2 3""",
    1: """0 1 1 3 1 1 3 1 1 3 1 1
0 1 2 0 4 2 4 4 4 4 4 4
1 1 2 1 1 5 5 5 5 5 5 5
0 0 0 3 6 6 6 6 6 6 6 6
1 1 1 7 4 7 7 7 7 7 7 7
2 2 2 8 8 5 8 8 8 8 8 8
3 3 3 3 7 7 6 7 7 9 7 7
4 4 4 6 4 8 6 7 8 6 10 10
5 5 5 7 7 5 7 7 8 7 7 7
6 6 6 6 6 6 6 6 6 6 6 6
7 7 7 7 7 7 7 7 7 7 7 11
10 10 10 10 10 10 10 10 10 10 10 10""",
    2: """0 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5
6 1 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6
7 7 2 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7
8 8 8 3 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8
9 9 9 9 4 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9
0 6 6 6 6 5 6 6 6 6 10 6 6 6 6 6 6 10 6 6 6 6 10 6 6 6 6
5 1 7 7 7 5 6 7 7 7 5 11 7 7 7 7 7 5 11 7 7 7 5 11 7 7 7
6 6 2 8 8 6 6 7 8 8 6 6 12 8 12 12 12 6 6 12 12 12 6 6 12 12 12
7 7 7 3 9 7 7 7 8 9 7 7 7 9 7 7 9 7 7 7 7 9 7 7 7 7 9
8 8 8 8 4 8 8 8 8 9 8 8 8 13 13 13 13 8 8 8 13 13 8 8 8 13 13
5 5 5 5 5 5 5 5 5 5 10 5 5 5 5 5 5 17 17 17 17 17 17 17 17 17 17
6 6 6 6 6 6 6 6 6 6 6 11 6 6 6 6 6 18 18 18 18 18 18 18 18 18 18
7 7 7 7 7 7 7 7 7 7 7 7 12 7 14 14 14 14 14 14 14 14 14 14 14 14 14
9 9 9 9 9 9 9 9 9 9 9 9 9 13 16 16 16 16 16 16 16 16 16 16 16 16 16
12 12 12 12 12 12 12 12 12 12 12 12 12 15 14 15 15 19 19 19 15 15 19 19 19 15 15
14 14 14 16 16 14 14 14 16 16 14 14 14 16 14 15 16 14 14 14 20 16 14 14 14 20 16
13 13 13 13 13 13 13 13 13 13 15 15 15 13 15 15 16 15 15 15 15 21 15 15 15 15 21
10 10 10 10 10 10 10 10 10 10 10 10 10 10 22 22 22 17 22 22 22 22 22 22 22 22 22
11 11 11 11 11 11 11 11 11 11 11 11 11 11 23 23 23 23 18 23 23 23 23 23 23 23 23
14 14 14 14 14 14 14 14 14 14 14 14 14 14 14 14 14 24 24 19 24 24 24 24 24 24 24
15 15 15 15 15 15 15 15 15 15 15 15 15 15 15 15 15 25 25 25 20 25 25 25 25 25 25
16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 26 26 26 26 21 26 26 26 26 26
17 17 17 17 17 17 17 17 17 17 17 17 17 17 23 23 23 17 23 23 23 23 22 23 23 23 23
18 18 18 18 18 18 18 18 18 18 22 18 24 24 24 24 24 22 18 24 24 24 22 23 24 24 24
19 19 19 19 19 19 19 19 19 19 23 23 19 25 19 19 25 23 23 19 25 25 23 23 24 25 25
20 20 20 20 20 20 20 20 20 20 24 24 20 20 20 20 20 24 24 24 20 26 24 24 24 25 26
21 21 21 21 21 21 21 21 21 21 25 25 21 21 21 21 21 25 25 25 25 21 25 25 25 25 26""",
    3: """0 1 1 1 4 4 4 4 4 1 1 4
0 1 2 2 0 0 2 2 2 2 2 2
1 1 2 3 1 1 3 3 3 9 9 9
2 2 2 3 7 7 7 7 7 9 9 9
0 0 0 0 4 5 5 5 5 0 5 5
4 4 6 6 4 5 6 6 6 6 6 6
5 5 7 7 5 5 6 7 8 11 11 11
3 3 3 3 6 6 6 7 6 11 11 11
6 6 6 6 6 6 6 6 8 6 6 6
2 2 2 3 10 10 10 10 10 9 10 10
9 9 9 9 11 11 11 11 11 9 10 11
10 10 10 10 6 6 6 7 7 10 10 11""",
}

ZONES = [first_shop, convenience, supermarket, department]


def main():
    for shop, zone in enumerate(ZONES):
        values = [str(zone(float(x), float(z))) for x in GRID for z in GRID]
        print(f"zones {shop} " + " ".join(values))
        rows = [r.strip() for r in NEXT[shop].splitlines()]
        print(f"next {shop} " + " | ".join(rows))
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
