#!/usr/bin/env python3
"""Expected rank draws of the goods picker, computed in numpy single precision.

Usage: shop_rank_oracle.py POWER...
For each goods power prints one line: the power, a colon, the number of
draws that gave ranks 0, 1 and 2, a colon, and the rank of every draw as one
digit. The draws are r = k / 1000 for k = 0..999, both in single precision.

d = truncate(r x 100); bound2 = 5 when power < 0, else power + 5;
bound1 = power + 40; rank 2 when d < bound2, rank 1 when d < bound1,
else rank 0.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32
DRAWS = 1000


def rank(power, r):
    d = int(F(F(r) * F(100.0)))
    bound2 = 5 if power < 0 else power + 5
    bound1 = power + 40
    if d < bound2:
        return 2
    if d < bound1:
        return 1
    return 0


def main(argv):
    for arg in argv[1:]:
        power = int(arg)
        ranks = [rank(power, F(F(k) / F(DRAWS))) for k in range(DRAWS)]
        tally = " ".join(str(ranks.count(n)) for n in range(3))
        print(f"{power}: {tally}: {''.join(map(str, ranks))}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
