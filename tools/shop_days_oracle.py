#!/usr/bin/env python3
"""The shop's and the fishing tourney's calendar days, from Python's datetime.

Usage: shop_days_oracle.py OUT FIRST_YEAR LAST_YEAR
Writes one line per year: the year, the lucky-bag day (the day after the
fourth Thursday of November), then the June Sundays and the November
Sundays as month*100+day.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import datetime
import sys


def sundays(year, month):
    d = datetime.date(year, month, 1)
    out = []
    while d.month == month:
        if d.weekday() == 6:
            out.append(month * 100 + d.day)
        d += datetime.timedelta(days=1)
    return out


def lucky_bag(year):
    thursdays = [d for d in range(1, 31) if datetime.date(year, 11, d).weekday() == 3]
    return thursdays[3] + 1


def main():
    out_path, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(out_path, "w") as out:
        for y in range(first, last + 1):
            out.write(" ".join(str(v) for v in [y, lucky_bag(y)] + sundays(y, 6) + sundays(y, 11)) + "\n")


if __name__ == "__main__":
    main()
