#!/usr/bin/env python3
"""Frame-by-frame models of the room's play blocks and fountains.

    room_play_timelines.py OUT

Writes one line per frame, computed apart from the game:

  pal_coin N I     the coin's palette entry I (0..6) at draw frame N
                   (the counter read unsigned: entry (N / 8) mod 7)
  pal_block N I    the marked block's, the same cycle
  pal_flower N I   the flame flower's: (N / 20) & 3
  pal_star_on N I  a lit star's: the counter read as a signed 32-bit value,
                   divided by 10 with truncation toward zero, & 3
  script NAME INDEX ON QUIET T...
                   a fountain script: the furniture index, whether it is
                   built switched on, whether it stands in a quiet state
                   (being placed) and the frames in which it is touched
  fountain_NAME N LEVEL WORK0 LOOP TOGGLE
                   a lion piece or sprinkler touched at fixed frames: its
                   level after frame N as the bits of its single-precision
                   value, its shown state, 1 when its looping sound was
                   kept alive in that frame, and the toggle sound it made
                   (22, 23 or -)

Draw frames run 0..300 and across the 2^31 and 2^32 wraps of the counter.
Levels move by 4.0 a frame toward 0.0 or the full level (126.0 for the
lion, 100.0 for the sprinkler) in float32; a touch counts only when the
level stands on its target.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys


def f(x):
    """The value rounded to single precision (sums of two singles are exact
    in double, so rounding once after gives the single-precision result)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def frames():
    out = list(range(0, 301))
    for base in (0x7FFFFF00, 0xFFFFFF00):
        out += list(range(base, base + 0x200))
    return [n & 0xFFFFFFFF for n in out]


def as_signed(n):
    return n - (1 << 32) if n >= (1 << 31) else n


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def palettes(out):
    for n in frames():
        out.write(f"pal_coin {n} {(n // 8) % 7}\n")
        out.write(f"pal_block {n} {(n // 8) % 7}\n")
        out.write(f"pal_flower {n} {(n // 20) & 3}\n")
        out.write(f"pal_star_on {n} {trunc_div(as_signed(n), 10) & 3}\n")


LION = (1033, 126.0, False)
SPRINKLER = (1258, 100.0, True)
# name, kind, on at the start, quiet, touch frames
FOUNTAINS = [
    ("lion_on", LION, 1, False, (1, 5, 31, 32, 33, 40, 41, 75, 200)),
    ("lion_off", LION, 0, False, (3, 4, 36, 37, 80)),
    ("sprinkler_off", SPRINKLER, 0, False, (2, 10, 26, 27, 28, 60, 61)),
    ("sprinkler_quiet", SPRINKLER, 1, True, (1, 26, 27, 60)),
]


def fountain(out, name, kind, on, quiet, touches):
    index, full, sounds = kind
    out.write(f"script {name} {index} {on} {1 if quiet else 0} {' '.join(str(t) for t in touches)}\n")
    full = f(full)
    work0 = on
    level = full if work0 == 1 else f(0.0)
    for n in range(1, 121):
        touched = n in touches
        target = full if work0 == 1 else f(0.0)
        loop = 1 if work0 == 1 and not quiet else 0
        toggle = "-"
        if level > target:
            level = f(level - f(4.0))
            if level < target:
                level = target
        elif level < target:
            level = f(level + f(4.0))
            if level > target:
                level = target
        elif touched:
            work0 = 0 if work0 == 1 else 1
            if sounds:
                toggle = "22" if work0 == 1 else "23"
        out.write(f"fountain_{name} {n} {bits(level)} {work0} {loop} {toggle}\n")


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: room_play_timelines.py OUT\n")
        return 2
    with open(sys.argv[1], "w") as out:
        palettes(out)
        for row in FOUNTAINS:
            fountain(out, *row)
    return 0


if __name__ == "__main__":
    sys.exit(main())
