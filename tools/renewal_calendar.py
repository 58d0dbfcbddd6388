#!/usr/bin/env python3
"""Prints random cases of the daily renewal's calendar rules, worked out
with the standard library's datetime, for the renewal tests to compare.

    renewal_calendar.py SEED COUNT

Each line: the last renewal (year month day hour minute), the current time
(the same fields), then
  past    days to apply: d in 0-5 with next + d days earlier than now
  spoil   1 when the first Sunday at or after next (next's time) is reached
  weeds   5 x (calendar days between next and now + 1, less 1 when that is
          above 1 and now's hour is 5 or less)
  dump    1 when the dates lie 7 or more days apart, or the first Monday or
          Thursday at or after next (next's time) is reached
  gap     calendar days from the last renewal's date (at 1:01:01) to now's,
          0 when now is earlier
  days    calendar days from the last renewal to now, 0 when now is earlier
next is the last renewal with minutes and seconds 0, a day later when its
hour is 6 or more, at 6:00. Years run 2001-2098.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import datetime as dt
import random
import sys


def sunday_weekday(t):
    return (t.weekday() + 1) % 7


def first_weekday_at_or_after(t, wd):
    return t + dt.timedelta(days=(wd - sunday_weekday(t)) % 7)


def case(rng):
    start = dt.datetime(2001, 1, 1)
    span = (dt.datetime(2098, 12, 1) - start).days
    last = start + dt.timedelta(days=rng.randrange(span), hours=rng.randrange(24), minutes=rng.randrange(60))
    shape = rng.randrange(4)
    if shape == 0:  # within a day or two either side of 6:00
        now = last + dt.timedelta(minutes=rng.randrange(-600, 3000))
    elif shape == 1:
        now = last + dt.timedelta(days=rng.randrange(0, 12), minutes=rng.randrange(1440))
    elif shape == 2:  # exactly at a 6:00 mark
        base = last.replace(minute=0) + dt.timedelta(days=1 if last.hour >= 6 else 0)
        now = base.replace(hour=6) + dt.timedelta(days=rng.randrange(0, 8))
    else:
        now = last - dt.timedelta(minutes=rng.randrange(1, 20000))
    nxt = last.replace(minute=0, second=0)
    if nxt.hour >= 6:
        nxt += dt.timedelta(days=1)
    nxt = nxt.replace(hour=6)
    past = 0
    for d in range(6):
        if nxt + dt.timedelta(days=d) < now:
            past += 1
        else:
            break
    sunday = nxt
    if 1 <= sunday_weekday(sunday) <= 6:
        sunday += dt.timedelta(days=7 - sunday_weekday(sunday))
    spoil = int(sunday <= now)
    days = abs((now.date() - nxt.date()).days) + 1
    if days > 1 and now.hour <= 5:
        days -= 1
    weeds = 5 * days
    dump = int(abs((now.date() - nxt.date()).days) >= 7 or first_weekday_at_or_after(nxt, 1) <= now
               or first_weekday_at_or_after(nxt, 4) <= now)
    stamp = last.replace(hour=1, minute=1, second=1)
    gap = (now.date() - stamp.date()).days if now >= stamp else 0
    good = (now.date() - last.date()).days if now >= last else 0
    return "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d" % (
        last.year, last.month, last.day, last.hour, last.minute, now.year, now.month, now.day, now.hour,
        now.minute, past, spoil, weeds, dump, gap, good)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    rng = random.Random(int(argv[0]))
    for _ in range(int(argv[1])):
        print(case(rng))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
