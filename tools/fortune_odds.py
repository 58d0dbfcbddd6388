#!/usr/bin/env python3
"""Checks the fortune teller's draws against a model of its own: the
game's linear congruential generator (seed * 1664525 + 1013904223, a float
in [0, 1) from the seed's top 23 bits) and the telling's rule (v = the
whole part of the float times ten in single precision; fortune v - 4 for v
of 4 or more, else none). Each telling first draws four item strings, then
the fortune.

    fortune_odds.py SEED COUNT DRAWS

DRAWS is a text file of the fortunes (0-5) the program drew in COUNT
tellings from SEED, one a line. The tool prints the counts of each fortune
and the chi-square against the odds (none 0.5, each of 1-5 0.1), and exits
with 1 when the program's draws differ from the model's in any telling or
the counts do not fit the odds (5 degrees of freedom, at the 0.999 level).
It writes nothing.
"""
import argparse
import struct
import sys

MASK = 0xFFFFFFFF
STRINGS_PER_TELLING = 4
ODDS = [0.5, 0.1, 0.1, 0.1, 0.1, 0.1]
CHI2_999_5DF = 20.515


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Generator:
    def __init__(self, seed):
        self.seed = seed & MASK

    def unit(self):
        self.seed = (self.seed * 1664525 + 1013904223) & MASK
        return (self.seed >> 9) / float(1 << 23)


def fortune(r):
    v = int(f32(f32(r) * f32(10.0)))
    return v - 4 if v >= 4 else 0


def model(seed, count):
    g = Generator(seed)
    out = []
    for _ in range(count):
        for _ in range(STRINGS_PER_TELLING):
            g.unit()
        out.append(fortune(g.unit()))
    return out


def chi_square(counts, total):
    return sum((c - p * total) ** 2 / (p * total) for c, p in zip(counts, ODDS))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("seed", type=lambda s: int(s, 0))
    ap.add_argument("count", type=int)
    ap.add_argument("draws")
    args = ap.parse_args()
    with open(args.draws) as f:
        got = [int(line) for line in f if line.strip()]
    want = model(args.seed, args.count)
    if len(got) != len(want):
        print("%d draws, the model made %d" % (len(got), len(want)))
        return 1
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            print("telling %d: fortune %d, the model says %d" % (i, g, w))
            return 1
    counts = [want.count(k) for k in range(6)]
    chi2 = chi_square(counts, len(want))
    print("%d tellings, fortunes %s, chi-square %.2f" % (len(want), " ".join(map(str, counts)), chi2))
    return 0 if chi2 < CHI2_999_5DF else 1


if __name__ == "__main__":
    sys.exit(main())
