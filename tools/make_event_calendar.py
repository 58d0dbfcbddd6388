#!/usr/bin/env python3
"""Writes a synthetic event calendar and an oracle of today's list per date.

The calendar is the game's fixed-width table: 119 rows of 20 bytes
(rule, month, day, weekday, u32 hour mask, u32 next-day mask, start handler,
place kind, s8 layout map, joint flag, s8 weather, s8 weather intensity,
2 pad), then 119 rumour lists of 18 bytes (u16 count, u16 numbers[8]), all
little-endian. It covers every rule kind, an event across midnight, a
forced weather and rumours.

The oracle has one line per date: "YYYY-MM-DD type:mask ..." with the list
in the order the game builds it. Lunisolar dates come from the committed
conversion table (src/game/services/lb_reki_table.inc).

usage: make_event_calendar.py CALENDAR ORACLE [FIRST_YEAR LAST_YEAR]
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import datetime
import os
import re
import struct
import sys

TYPES = 119
LIST_MAX = 16
DATE, WEEKDAY, LUNAR, HARVEST, WEEKLY = 1, 2, 3, 4, 5
ALL_DAY = 0x00FFFFFF


def hours(first, last):
    return sum(1 << h for h in range(first, last + 1))


# type: (rule, month, day, weekday, hour mask, next-day mask, start, weather, intensity)
ROWS = {
    1: (DATE, 1, 1, 0, ALL_DAY, 0, 0, -1, 0),
    5: (WEEKDAY, 1, 2, 1, hours(9, 17), 0, 0, -1, 0),      # 2nd Monday of January
    10: (WEEKDAY, 11, 6, 4, hours(9, 18), 0, 0, -1, 0),    # last Thursday of November
    13: (WEEKLY, 0, 0, 0b0000010, hours(6, 6), 0, 1, -1, 0),  # Mondays, 6:00
    20: (LUNAR, 1, 1, 0, ALL_DAY, 0, 0, -1, 0),
    21: (LUNAR, 7, 7, 0, hours(18, 21), 0, 0, -1, 0),
    30: (HARVEST, 0, 0, 0, hours(18, 23), 0, 0, -1, 0),
    40: (DATE, 6, 10, 0, hours(6, 10), 0, 0, 1, 3),        # forced heavy rain
    50: (WEEKLY, 0, 0, 0b0001001, hours(6, 7), 0, 0, -1, 0),  # Sundays and Wednesdays
    64: (DATE, 12, 31, 0, hours(23, 23), hours(0, 0), 0, -1, 0),
    78: (DATE, 8, 20, 0, hours(9, 17), 0, 7, -1, 0),
    117: (DATE, 3, 3, 0, ALL_DAY, 0, 0, -1, 0),
}
RUMORS = {1: [100, 101, 102], 50: [7]}


def read_tables(source_dir):
    text = open(os.path.join(source_dir, "src", "game", "services", "lb_reki_table.inc")).read()
    convert_part = text[text.index("l_lbRk_ConvertTable"):text.index("};", text.index("l_lbRk_ConvertTable"))]
    convert = {}
    for line in convert_part.splitlines():
        m = re.search(r"//\s*(\d+)\s*$", line)
        if not m:
            continue
        pairs = [(int(a), int(b)) for a, b in re.findall(r"\{(\d+), (\d+)\}", line)]
        convert[int(m.group(1))] = pairs
    harvest_part = text[text.index("l_lbRk_HarvestMoonTable"):]
    harvest_part = harvest_part[harvest_part.index("=") + 1:harvest_part.index("};")]
    pairs = [(int(a), int(b)) for a, b in re.findall(r"\{(\d+), (\d+)\}", harvest_part)]
    harvest = {2002 + i: p for i, p in enumerate(pairs)}
    return convert, harvest


def lunar_to_date(convert, year, month, day):
    if year not in convert:
        return None
    gm, gd = convert[year][month - 1]
    if gm == 0:
        return None
    gyear = year + 1 if gm < month else year
    return datetime.date(gyear, gm, gd) + datetime.timedelta(days=day - 1)


def on_date(row, d, convert, harvest):
    rule, month, day, weekday = row[:4]
    if rule == DATE:
        return d.month == month and d.day == day
    if rule == WEEKDAY:
        if d.month != month:
            return False
        days = [x for x in range(1, 32) if valid(d.year, month, x) and
                datetime.date(d.year, month, x).weekday() == (weekday - 1) % 7]
        want = days[-1] if day == 6 else (days[day - 1] if day - 1 < len(days) else None)
        return want == d.day
    if rule == LUNAR:
        return any(lunar_to_date(convert, y, month, day) == d for y in (d.year - 1, d.year))
    if rule == HARVEST:
        return harvest.get(d.year) == (d.month, d.day)
    if rule == WEEKLY:
        return bool((weekday >> ((d.weekday() + 1) % 7)) & 1)
    return False


def valid(y, m, d):
    try:
        datetime.date(y, m, d)
        return True
    except ValueError:
        return False


def today_list(d, convert, harvest):
    out = []
    yesterday = d - datetime.timedelta(days=1)
    for t in sorted(ROWS):
        row = ROWS[t]
        mask = 0
        if on_date(row, d, convert, harvest):
            mask |= row[4]
        if row[5] and on_date(row, yesterday, convert, harvest):
            mask |= row[5]
        if mask and len(out) < LIST_MAX:
            out.append((t, mask))
    return out


def calendar_bytes():
    blob = bytearray()
    for t in range(TYPES):
        if t in ROWS:
            rule, month, day, weekday, mask, nxt, start, weather, intensity = ROWS[t]
            blob += struct.pack("<BBBBIIBBbBbb2x", rule, month, day, weekday, mask, nxt, start, 0, -1, 0,
                                weather, intensity)
        else:
            blob += struct.pack("<BBBBIIBBbBbb2x", 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, -1, 0)
    for t in range(TYPES):
        nums = RUMORS.get(t, [])
        blob += struct.pack("<H8H", len(nums), *(nums + [0] * (8 - len(nums))))
    return bytes(blob)


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    first, last = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) == 5 else (2026, 2028)
    source_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    convert, harvest = read_tables(source_dir)
    with open(sys.argv[1], "wb") as f:
        f.write(calendar_bytes())
    d = datetime.date(first, 1, 1)
    with open(sys.argv[2], "w") as f:
        while d.year <= last:
            entries = " ".join("%d:%X" % e for e in today_list(d, convert, harvest))
            f.write("%s %s\n" % (d.isoformat(), entries))
            d += datetime.timedelta(days=1)


if __name__ == "__main__":
    main()
