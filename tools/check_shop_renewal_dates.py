#!/usr/bin/env python3
"""Checks the shop's renewal announcements day by day against the calendar.

The input file, written by the shop-level tests, starts with a line
"bargain M D open H" and then has one line per day:
"YYYY-MM-DD 0" (not announced) or "YYYY-MM-DD 1 YYYY-MM-DD HH" (announced,
renewal day and hour). A renewal is announced on a day unless that day, the
next day or the day after next is the last day of its month, one of 1-3
January or the bargain-sale day; it falls two days later at the opening hour.
Exit status 0 when every line agrees, 1 otherwise (the first mismatches are
printed).
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import datetime
import sys


def refused(day, bargain):
    for d in (day, day + datetime.timedelta(days=1), day + datetime.timedelta(days=2)):
        if (d + datetime.timedelta(days=1)).month != d.month:
            return True
        if d.month == 1 and d.day <= 3:
            return True
        if (d.month, d.day) == bargain:
            return True
    return False


def main(path):
    with open(path) as f:
        head = f.readline().split()
        bargain = (int(head[1]), int(head[2]))
        hour = int(head[4])
        bad = 0
        seen = 0
        for line in f:
            parts = line.split()
            day = datetime.date.fromisoformat(parts[0])
            seen += 1
            if refused(day, bargain):
                want = [parts[0], "0"]
            else:
                due = day + datetime.timedelta(days=2)
                want = [parts[0], "1", due.isoformat(), "%02d" % hour]
            if parts != want:
                bad += 1
                if bad <= 10:
                    print("got %s, want %s" % (" ".join(parts), " ".join(want)))
    if seen == 0:
        print("no days")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
