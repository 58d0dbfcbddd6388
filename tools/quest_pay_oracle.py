#!/usr/bin/env python3
"""Expected quest pay, computed in numpy single precision.

Usage: quest_pay_oracle.py CASE...
Each CASE is "base,power,r1,r2": the definition's base pay, the player's
money power and the two random values the pay draws (the sign, then the
spread). Prints one line per case: the case, a colon, the rate and the pay.

rate: 0 for a power of 0 or less; else power x factor + offset of the row
min(power / 100, 6), truncated, at most 700.
pay: f = 100 + 10 x s x t with s = +1 / -1 by the first draw and t the
second; pay = truncate(base x (f x (rate + 100) / 10000)).
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32
ROWS = [(0.3, 0.0), (0.7, -40.0), (2.7, -440.0), (1.3, -20.0), (1.0, 100.0), (0.6, 300.0), (0.0012, 660.0)]


def rate(power):
    if power <= 0:
        return 0
    factor, offset = ROWS[min(power // 100, 6)]
    h = int(F(F(power) * F(factor)) + F(offset))
    return min(h, 700)


def pay(base, power, r1, r2):
    sign = [F(1.0), F(-1.0)][int(F(r1) * F(2.0))]
    f = F(100.0) + F(F(F(10.0) * sign) * F(r2))
    h = rate(power)
    scale = F(F(f * F(h + 100)) / F(10000.0))
    return h, int(F(F(base) * scale))


def main(argv):
    for case in argv[1:]:
        base, power, r1, r2 = case.split(",")
        h, p = pay(int(base), int(power), float(r1), float(r2))
        print(f"{case}: {h} {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
