#!/usr/bin/env python3
"""Expected turnip weeks, computed in numpy single precision.

Usage: kabu_oracle.py OUT CASE...
Each CASE is "market,r1,r2,...": the market of the week before and the
random values a full week draws, in order (the Sunday price, the market,
then the pattern's draws). Writes one line per case to OUT: the new market
and the seven prices.

Sunday: trunc(100 x (1 + (r - 0.5) x 0.6)). Market: rows of two thresholds
(A 0.5 0.3, B 0.6 0.2, C 0.6 0.3); below the first A, else the remainder
below the second B, else C. Pattern B: f = p0, rise 1.05, drop 0.1; per day
a draw below drop falls (f = min(0.7 f, 0.8 p0), drop = min(0.3 drop, 0.1)),
else f = f x rise, rise += 0.01, drop += 0.14. Pattern A: B, then day
1 + trunc(r x 5) is 8 x p0. Pattern C: f = f x (0.8 + c x r) with c the
single-precision value of bits 0x3E199998.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32
ROWS = [(F(0.5), F(0.3)), (F(0.6), F(0.2)), (F(0.6), F(0.3))]
SPREAD = np.frombuffer(np.uint32(0x3E199998).tobytes(), dtype=np.float32)[0]


def week(market, draws):
    it = iter(F(d) for d in draws)
    p0 = int(F(100) * F(F(1) + F(F(next(it) - F(0.5)) * F(0.6))))
    row = ROWS[market if market <= 2 else 0]
    r = next(it)
    if row[0] > r:
        new = 0
    else:
        r = F(r - row[0])
        new = 1 if row[1] > r else 2
    prices = [p0] + [0] * 6
    if new in (0, 1):
        f, rise, drop = F(p0), F(1.05), F(0.1)
        for day in range(1, 7):
            if drop > next(it):
                f = min(F(F(0.7) * f), F(F(0.8) * F(p0)))
                drop = min(F(F(0.3) * drop), F(0.1))
            else:
                f = F(f * rise)
                rise = F(rise + F(0.01))
                drop = F(drop + F(0.14))
            prices[day] = int(f)
        if new == 0:
            prices[1 + int(F(next(it) * F(5)))] = 8 * p0
    else:
        f = F(p0)
        for day in range(1, 7):
            f = F(f * F(F(0.8) + F(SPREAD * next(it))))
            prices[day] = int(f)
    return new, prices


def main():
    with open(sys.argv[1], "w") as out:
        for case in sys.argv[2:]:
            vals = case.split(",")
            new, prices = week(int(vals[0]), [float(v) for v in vals[1:]])
            out.write(" ".join(str(v) for v in [new] + prices) + "\n")


if __name__ == "__main__":
    main()
