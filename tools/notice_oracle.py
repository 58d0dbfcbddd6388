#!/usr/bin/env python3
"""The automatic notices of the town's notice board, worked out here
independently of the game.

Dated town events (43 list entries, month x 256 + day; the equinox-based and
last-Sunday-based dates taken for the current year; undated entries last
after a selection sort that keeps the first of equal dates) and fishing
tourney days are written for the time between the board's previous run and
now, at most five, oldest first.

usage: notice_oracle.py <cases file> <seed> <count>
Each line: prev y m d h | now y m d h | fish days y-m-d ... (latest last) |
written notices handbill/y-m-d ... | marker year idx
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import calendar
import random
import struct
import sys

NO_DATE = 0xFFFF
TABLE = [
    (1, 1), (1, 15), (1, 25), (2, 1), (2, 15), (3, 15),
    (3, 11), (3, 16), (3, 20),
    (4, 3), (4, 21), (5, 6), (5, 20), (6, 8), (6, 23), (6, 25), (7, 1), (7, 5), (7, 15), (7, 25),
    (8, 1), (8, 30), (9, 1), (9, 15),
    (9, 13), (9, 18), (9, 22),
    (10, 10), (10, 16), (10, 20), (10, 25), (11, 8), (11, 10), (11, 12), (11, 23), (12, 9), (12, 20),
    (12, 25), (12, 28),
    None, None,
    (3, 31), (10, 31),
]
assert len(TABLE) == 43


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def equinox(year, base):
    dy = year - 1980
    v = f32(f32(base) + f32(f32(dy) * f32(0.242194)))
    q = abs(dy) // 4
    return int(v) - (q if dy >= 0 else -q)


def last_sunday(year, month):
    days = calendar.monthrange(year, month)[1]
    return max(d for d in range(1, days + 1) if calendar.weekday(year, month, d) == calendar.SUNDAY)


def date(m, d):
    return (m << 8) | (d & 0xFF)


def build_list(year):
    entries = [(k, NO_DATE if md is None else date(*md)) for k, md in enumerate(TABLE)]
    v = equinox(year, 20.8431)
    a = equinox(year, 23.2488)
    for k, n in ((6, 10), (7, 5), (8, 1)):
        entries[k] = (k, date(3, v - n))
    for k, n in ((24, 10), (25, 5), (26, 1)):
        entries[k] = (k, date(9, a - n))
    entries[41] = (41, date(3, last_sunday(year, 3)))
    entries[42] = (42, date(10, last_sunday(year, 10) - 7))
    for i in range(len(entries) - 1):
        m = i
        for j in range(i + 1, len(entries)):
            if entries[j][1] < entries[m][1]:
                m = j
        entries[i], entries[m] = entries[m], entries[i]
    return entries


def last_dated(lst):
    return max(i for i, e in enumerate(lst) if e[1] != NO_DATE)


def near_old(lst, t):
    y, m, d, h = t
    today = date(m, d)
    for i in range(len(lst) - 1, -1, -1):
        dd = lst[i][1]
        if dd == NO_DATE:
            continue
        if dd < today or (dd == today and h >= 6):
            return (y, i)
    return (y - 1, last_dated(lst))


def run(prev, now, fish):
    lst = build_list(now[0])
    marker = near_old(lst, prev)  # set at start-up from the kept run time
    pdate = (prev[0], date(prev[1], prev[2]))
    kept = []
    for (fy, fm, fd) in fish:
        fdt = date(fm, fd)
        if fy > prev[0] or (fy == prev[0] and fdt > pdate[1]) or (fy == prev[0] and fdt == pdate[1] and prev[3] <= 17):
            kept.append((fy, fm, fd))
    cur = near_old(lst, now)
    pos = cur
    slots = []
    f = len(kept) - 1
    while len(slots) < 5:
        if f >= 0:
            fy, fm, fd = kept[f]
            key = (fy, date(fm, fd))
            if key >= pdate and key >= (pos[0], lst[pos[1]][1]):
                slots.append(("F", kept[f]))
                f -= 1
                continue
        if not (pos > marker):
            break
        slots.append(("E", pos))
        y, i = pos
        i -= 1
        if i < 0:
            i = last_dated(lst)
            y -= 1
        pos = (y, i)
    written = []
    for tag, what in reversed(slots):
        if tag == "F":
            fy, fm, fd = what
            written.append((578 + (fd // 7) % 4, fy, fm, fd))
        else:
            y, i = what
            k, dd = lst[i]
            written.append((420 + k, y, dd >> 8, dd & 0xFF))
    return written, cur


def rand_time(rng, lo, hi):
    while True:
        y = rng.randint(lo, hi)
        m = rng.randint(1, 12)
        d = rng.randint(1, calendar.monthrange(y, m)[1])
        return (y, m, d, rng.randint(0, 23))


def days_before(t, n):
    import datetime
    dt = datetime.date(t[0], t[1], t[2]) - datetime.timedelta(days=n)
    return (dt.year, dt.month, dt.day)


def main():
    path, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    with open(path, "w") as out:
        for _ in range(count):
            now = rand_time(rng, 2001, 2030)
            gap = rng.choice([0, 0, 1, 2, 5, 20, 60, 200, 400, 900])
            gap = rng.randint(0, gap)
            py, pm, pd = days_before(now, gap)
            prev = (py, pm, pd, rng.randint(0, 23))
            if prev[:3] == now[:3] and prev[3] > now[3]:
                prev = (py, pm, pd, now[3])
            fish = sorted({days_before(now, rng.randint(0, gap + 30)) for _ in range(rng.randint(0, 5))})
            written, cur = run(prev, now, fish)
            fields = [
                "%d %d %d %d" % prev,
                "%d %d %d %d" % now,
                " ".join("%d-%d-%d" % f for f in fish),
                " ".join("%d/%d-%d-%d" % w for w in written),
                "%d %d" % cur,
            ]
            out.write(" | ".join(fields) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
