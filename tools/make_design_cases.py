#!/usr/bin/env python3
"""Writes test cases for the design canvas's flood fill, ellipse and line as
C++ table rows, computed here by a separate transcription: the fill as a
plain 4-connected search, the shapes from their integer formulas.

usage: make_design_cases.py OUT.inc

Canvases are 1,024 hex digits, row by row from the top left (one digit a
pixel). Fill rows: {"canvas", x, y, value, "expected"}. Shape rows:
{kind (0 line, 1 outline ellipse, 2 filled ellipse), x0, y0, x1, y1,
"expected"} drawn with colour 1 on a blank canvas."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math
import random
import sys

SIDE = 32


def flood(canvas, x, y, value):
    c = [row[:] for row in canvas]
    target = c[y][x]
    if target == value:
        return c
    stack = [(x, y)]
    while stack:
        a, b = stack.pop()
        if 0 <= a < SIDE and 0 <= b < SIDE and c[b][a] == target:
            c[b][a] = value
            stack += [(a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)]
    return c


def blank():
    return [[0] * SIDE for _ in range(SIDE)]


def put(c, x, y):
    if 0 <= x < SIDE and 0 <= y < SIDE:
        c[y][x] = 1


def line(x0, y0, x1, y1):
    c = blank()
    dx, dy = abs(x1 - x0), abs(y1 - y0)
    sx = 1 if x1 > x0 else -1
    sy = 1 if y1 > y0 else -1
    x, y = x0, y0
    if dx < dy:
        e = -dy
        for _ in range(dy + 1):
            put(c, x, y)
            e += 2 * dx
            if e >= 0:
                x += sx
                e -= 2 * dy
            y += sy
    else:
        e = -dx
        for _ in range(dx + 1):
            put(c, x, y)
            e += 2 * dy
            x += sx
            if e >= 0:
                y += sy
                e -= 2 * dx
    return c


def sin_table(i):
    return int(256 * math.sin(2 * math.pi * i / 256))


def ellipse(x0, y0, x1, y1, filled):
    c = blank()
    left, right = min(x0, x1), max(x0, x1)
    top, bottom = min(y0, y1), max(y0, y1)
    w, h = right - left, bottom - top
    a, b = w >> 1, h >> 1
    cx, cy = left + a, top + b
    k = ((a + b) >> 1) - ((a + b) >> 3) - (abs(a - b) >> 1) - 5
    step = 64 // ((a + b - k) | 1)
    i = 0
    while i <= 63:
        dx = (45 + sin_table(i + 64) * a) >> 8
        dy = (45 + sin_table(i) * b) >> 8
        xr, yb = cx + dx + (w & 1), cy + dy + (h & 1)
        if filled:
            for x in range(cx - dx, xr + 1):
                put(c, x, cy - dy)
                put(c, x, yb)
        else:
            for p in ((xr, yb), (xr, cy - dy), (cx - dx, yb), (cx - dx, cy - dy)):
                put(c, *p)
        i += step if step > 0 else 1
    return c


def hexed(c):
    return "".join("%x" % v for row in c for v in row)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(121)
    rows = []
    for n in range(40):
        colours = rng.choice([2, 3, 4])
        wall = rng.choice([0.2, 0.35, 0.45, 0.55])
        canvas = [[(rng.randrange(1, colours + 1) if rng.random() < wall else 0) for _ in range(SIDE)]
                  for _ in range(SIDE)]
        x, y = rng.randrange(SIDE), rng.randrange(SIDE)
        value = rng.randrange(1, 16)
        rows.append('{"%s", %d, %d, %d, "%s"},' % (hexed(canvas), x, y, value, hexed(flood(canvas, x, y, value))))
    with open(sys.argv[1], "w") as out:
        out.write("// Written by tools/make_design_cases.py.\n#ifdef DESIGN_FILL_ROWS\n")
        out.write("\n".join(rows) + "\n#else\n")
        shapes = []
        for n in range(40):
            kind = n % 3
            x0, y0, x1, y1 = (rng.randrange(SIDE) for _ in range(4))
            c = line(x0, y0, x1, y1) if kind == 0 else ellipse(x0, y0, x1, y1, kind == 2)
            shapes.append('{%d, %d, %d, %d, %d, "%s"},' % (kind, x0, y0, x1, y1, hexed(c)))
        out.write("\n".join(shapes) + "\n#endif\n")


if __name__ == "__main__":
    main()
