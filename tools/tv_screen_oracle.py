#!/usr/bin/env python3
"""The pictures of the five television sets, frame by frame, written from
their screen sequences (runs of pictures) rather than from the game's tables.

    tv_screen_oracle.py OUT

Writes one line per television and counter value: the set's name, the
counter and the picture shown while it is switched on; then one line per
set with "off" and the picture of the switched-off screen. Counters: 0 to
107, and a few on either side of 2^31 and below 2^32 (the counter is an
unsigned 32-bit number).
"""
import argparse
import sys

# name: (counter frames per picture, picture runs, off picture); the turkey
# set repeats its four pictures, the others run through their sequence.
TELEVISIONS = {
    "tv01": (2, [("front2", 3), ("front3", 3), ("front2", 3), ("front3", 3), ("front2", 3), ("front3", 3),
                 ("front4", 4), ("front2", 5)], "front1"),
    "tv02": (2, [("front2", 2), ("front3", 3)], "front1"),
    "fruittv01": (2, [("front2", 4), ("front3", 4), ("front4", 5)], "front1"),
    "snowtv": (2, [("07b", 10), ("07c", 10), ("07d", 10)], "07a"),
    "turkey": (6, [("g", 1), ("h", 1), ("i", 1), ("h", 1)], "f"),
}


def counters():
    out = list(range(108))
    out += [2 ** 31 + d for d in range(-6, 7)]
    out += [2 ** 32 - d for d in range(6, 0, -1)]
    return out


def picture(tv, c):
    per, runs, _ = TELEVISIONS[tv]
    sequence = [name for name, n in runs for _ in range(n)]
    return sequence[(c // per) % len(sequence)]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    a = ap.parse_args(argv)
    with open(a.out, "w", encoding="ascii") as f:
        for tv in TELEVISIONS:
            for c in counters():
                f.write("%s %d %s\n" % (tv, c, picture(tv, c)))
            f.write("%s off %s\n" % (tv, TELEVISIONS[tv][2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
