#!/usr/bin/env python3
"""Writes the expected calendar pages of 2001-2099 as C++ table rows for the
calendar's tests, computed here with Python's own `calendar` module (a
separate reading from the game's code).

usage: make_calendar_table.py OUT.inc

One row per month: {year, month, weekday of the 1st (0 Sunday), days,
"day:kind ..."}: the town events of the month in the order the calendar
lays them (fixed days, then the n-th weekdays, the Sundays of June and
November, the equinoxes). The town's July day, the harvest moon and the
birthday depend on the save and the lunisolar table, and are left out."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import calendar
import struct
import sys

FIXED = [(1, 1, 0), (2, 2, 13), (4, 1, 3), (4, 5, 7), (4, 6, 7), (4, 7, 7), (4, 22, 9), (5, 1, 10), (7, 4, 15),
         (8, 12, 16), (8, 21, 1), (10, 31, 21), (11, 11, 19), (12, 1, 23), (12, 23, 25), (12, 31, 26)]
# (month, n, weekday with 0 Sunday, days added, kind)
NTH = [(5, 2, 0, 0, 5), (6, 2, 5, 0, 2), (6, 3, 0, 0, 11), (9, 1, 1, 0, 24), (10, 2, 1, 0, 14), (11, 1, 1, 1, 18),
       (11, 4, 4, 0, 27), (11, 4, 4, 1, 6)]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def equinox(year, base):
    """Single-precision arithmetic, each step rounded as the game's floats
    are; the quarter-day correction divides toward zero."""
    dy = year - 1980
    v = f32(f32(base) + f32(f32(dy) * f32(0.242194)))
    q = int(dy / 4)
    return int(v) - q


def sunday_weekday(year, month, day):
    return (calendar.weekday(year, month, day) + 1) % 7


def nth(year, month, n, weekday):
    days = [d for d in range(1, calendar.monthrange(year, month)[1] + 1) if sunday_weekday(year, month, d) == weekday]
    return days[n - 1]


def month_events(year, month):
    out = [(d, k) for m, d, k in FIXED if m == month]
    out += [(nth(year, m, n, w) + add, k) for m, n, w, add, k in NTH if m == month]
    if month in (6, 11):
        cal = calendar.Calendar(firstweekday=6)
        kind = 12 if month == 6 else 22
        out += [(week[0], kind) for week in cal.monthdayscalendar(year, month) if week[0] != 0]
    if month == 3:
        out.append((equinox(year, 20.8431), 8))
    if month == 9:
        out.append((equinox(year, 23.2488), 20))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = []
    for year in range(2001, 2100):
        for month in range(1, 13):
            first = sunday_weekday(year, month, 1)
            days = calendar.monthrange(year, month)[1]
            events = " ".join("%d:%d" % e for e in month_events(year, month))
            rows.append('{%d, %d, %d, %d, "%s"},' % (year, month, first, days, events))
    with open(sys.argv[1], "w") as out:
        out.write("// Written by tools/make_calendar_table.py.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
