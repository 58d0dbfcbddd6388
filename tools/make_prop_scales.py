#!/usr/bin/env python3
"""Writes the expected sizes of the umbrella and the phone, frame by frame,
as C++ table rows for the props' tests, computed here from the key tables
as the design lists them (a separate reading from the game's own code).

usage: make_prop_scales.py OUT.inc

Umbrella rows: {mode, frame, handle p, handle q, canopy p, canopy q}, for
modes 0-4 and frames 0 to 31 in half steps. Phone rows: {frame, take-out
size, put-away size} for frames 0 to 70 in half steps."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

# (key frame, p, q); the scale is (p, q, q).
OPEN_HANDLE = [(0, 0, 0), (7, 0, 0), (11, 0.5, 1), (18, 0.5, 1), (22, 1, 1), (26, 1, 1)]
OPEN_CANOPY = [(0, 3, 0.15), (15, 3, 0.15), (22, 1, 1), (26, 0.9, 1)]
CLOSE_HANDLE = [(0, 1, 1), (4, 1, 1), (12, 0.5, 1), (15, 0.5, 1), (22, 0, 0), (30, 0, 0)]
CLOSE_CANOPY = [(0, 1, 1), (4, 1.2, 1), (12, 3, 0.15), (30, 3, 0.15)]


def along(keys, frame):
    """The pair at a frame: whole frames only, straight lines between keys."""
    whole = int(frame)
    for (f0, p0, q0), (f1, p1, q1) in zip(keys, keys[1:]):
        if whole <= f1:
            t = (whole - f0) / (f1 - f0)
            return p0 + (p1 - p0) * t, q0 + (q1 - q0) * t
    return keys[-1][1], keys[-1][2]


def phone_out(f):
    return 0.0 if f < 10 else 1.0 if f > 20 else (f - 10) / 10


def phone_away(f):
    return 1.0 if f < 33 else 0.0 if f > 41 else 1 - (f - 33) / 8


def main(out):
    rows = []
    for mode in range(5):
        handle, canopy = (CLOSE_HANDLE, CLOSE_CANOPY) if mode in (2, 3) else (OPEN_HANDLE, OPEN_CANOPY)
        for half in range(0, 63):
            f = half / 2
            hp, hq = along(handle, f)
            cp, cq = along(canopy, f)
            rows.append("    {%d, %.1ff, %.6ff, %.6ff, %.6ff, %.6ff}," % (mode, f, hp, hq, cp, cq))
    phone = ["    {%.1ff, %.6ff, %.6ff}," % (h / 2, phone_out(h / 2), phone_away(h / 2)) for h in range(0, 141)]
    with open(out, "w", encoding="utf-8") as fh:
        fh.write("// Written by tools/make_prop_scales.py.\n")
        fh.write("#define PROP_SCALES_UMBRELLA \\\n" + " \\\n".join(r for r in rows) + "\n")
        fh.write("#define PROP_SCALES_PHONE \\\n" + " \\\n".join(phone) + "\n")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
