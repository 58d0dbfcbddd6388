#!/usr/bin/env python3
"""The insect spawn tables typed kind by kind, as the design lists them,
pivoted to one list per (month, term) and per island term; checks that the
compiled tables in src/actor/insects/ac_set_insect_tables.cpp hold exactly
those entries (kind, live area, weight) in kind order.

usage: insect_table_oracle.py [--emit] <path to ac_set_insect_tables.cpp>
  --emit writes the compiled tables instead of checking them."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import re
import sys

ALL = [0, 1, 2, 3, 4, 5]

# kind: (live area, [(terms, "month:weight, ..."), ...])
TOWN = {
    0: (19, [([2], "3:5, 4:22, 5:16, 6:13, 7-10:3"), ([3], "4-6:5, 7-8:3")]),
    1: (19, [([2], "3:5, 4:22, 5:16, 6:13, 7-8:2, 9-10:3"), ([3], "4-6:5, 7-8:3")]),
    2: (19, [([2], "4:2, 5:4, 6:5, 7-9:3"), ([3], "5-8:1")]),
    3: (0, [([2], "6:1, 7-8:2"), ([3], "6-8:1")]),
    4: (0, [([2], "7:13, 8:11")]),
    5: (0, [([2], "7:3, 8:6, 9:4")]),
    6: (0, [([1], "7-8:30"), ([3], "7:26, 8:25"), ([4], "7:43, 8:42")]),
    7: (0, [([2], "7:16, 8:10"), ([3], "7-8:3")]),
    9: (4, [([2], "5:11, 6:13, 7:5"), ([3], "5:15, 6:23, 7:8")]),
    10: (4, [([2, 4], "9-10:5"), ([3], "9:48, 10:47")]),
    11: (4, [([2], "6:6, 7-8:4"), ([3], "6:10, 7-8:4")]),
    12: (4, [([2, 3], "7-8:4")]),
    13: (5, [([2], "8:3, 9-10:15, 11:5"), ([3], "8:3, 9:8, 10:10, 11:5"), ([4], "8:3, 9:10, 10:5")]),
    14: (5, [([2], "9-10:15, 11:5"), ([3], "9:8, 10:10, 11:5"), ([4], "9:10, 10:5")]),
    15: (6, [([0], "9:27, 10:30, 11:10"), ([1, 4], "9:20, 10:5, 11:3"), ([5], "9:31, 10:30, 11:10")]),
    16: (6, [([2], "8:6, 9:11"), ([3], "8:8, 9:5")]),
    17: (6, [([0], "9:15, 10:10"), ([1, 4], "9-10:3"), ([5], "9:12, 10:10")]),
    18: (6, [([0], "9:27, 10:20"), ([1, 4], "9-10:5"), ([5], "9:23, 10:20")]),
    19: (0, [([0, 1, 5], "7-8:10"), ([2], "7:3, 8:4"), ([3], "7:6, 8:7"), ([4], "7-8:8")]),
    20: (0, [([0, 1, 5], "7-8:5")]),
    21: (0, [([0, 1, 5], "6:2, 7-8:5")]),
    22: (0, [([2], "7-8:2")]),
    23: (0, [([2], "6-8:3"), ([3], "6:5, 7:4, 8:3")]),
    24: (2, [([2], "3:15, 4:12, 5:11, 6:4, 7:2, 10:10"), ([3], "3:5, 4-5:10, 6:5, 7:2, 10:5")]),
    25: (2, [([2], "3:15, 4:12, 5:11, 6:4, 7:2, 10:10"), ([3], "3:5, 4-5:10, 6:5, 7:2, 10:5")]),
    26: (2, [([2], "8:4, 9-10:10"), ([3], "8-9:4, 10:5")]),
    27: (8, [([0], "6:20"), ([5], "6:56")]),
    28: ((0, 2), [(ALL, "3:1, 4-10:2, 11:1")]),
    29: (0, [([0, 1, 5], "7-8:5")]),
    30: (0, [([0, 1, 5], "7-8:5")]),
    31: (0, [([0, 1], "7-8:1")]),
    32: (3, [([0], "4-8:4, 9:3"), ([1, 5], "4-9:4"), ([2], "4-6:4, 7:3, 8:2, 9:3"), ([3], "4-7:4, 8:2, 9:3"),
             ([4], "4-7:4, 8:2, 9:4")]),
    33: (18, [(ALL, "1-4:10, 5:3, 11:3, 12:10")]),
    34: (9, [([2], "6:5, 7:3, 8:5, 9:3"), ([3], "6-7:5, 8:8, 9:3"), ([4], "6:5, 7-8:8, 9:5")]),
    35: (0, [(ALL, "1-3:2, 10-12:2")]),
    36: (17, [([0, 1, 4, 5], "1-12:5"), ([2, 3], "1-8:5, 9:4, 10-12:5")]),
    37: (0, [(ALL, "4-9:2")]),
    39: (4, [([4], "5:2, 6:10, 7-8:16, 9:5"), ([5], "5:1, 6:7, 7-8:15, 9:2")]),
    41: (15, [([0, 1, 5], "3:3, 4:4, 5-8:5, 9:4, 10:3"), ([4], "3:3, 4:4, 10:3")]),
    42: (7, [([2], "5:7, 6-7:10, 8:9, 9:8"), ([3], "5-7:5, 8:3, 9:4")]),
    44: (13, [([0, 1, 4, 5], "1-2:1, 3:3, 4-10:4, 11:2, 12:1"),
              ([2], "1-2:1, 3:3, 4-5:2, 6:3, 7-9:2, 10:4, 11:2, 12:1"),
              ([3], "1-2:1, 3:3, 4-6:4, 7-9:2, 10:4, 11:2, 12:1")]),
    45: (16, [(ALL, "3-4:1, 5-9:2, 10-11:1")]),
    46: (13, [([0, 1, 4, 5], "3:2, 4:3, 5-8:4, 9:3, 10:2, 11-12:1"), ([2], "3-10:2, 11-12:1"),
              ([3], "3:2, 4:3, 5-7:4, 8-9:3, 10:2, 11-12:1")]),
    47: (1, [([0, 5], "6-8:5, 9:4"), ([1], "6-8:2, 9:1")]),
}

# kind: (live area, "term:weight, ...")
ISLAND = {
    0: (19, "2:8, 3:8"), 1: (19, "2:8, 3:8"), 2: (19, "2:10, 3:10"), 3: (0, "2:6, 3:5"), 4: (0, "2:10"),
    5: (0, "2:8"), 6: (0, "1:30, 3:23, 4:42"), 7: (0, "2:10, 3:3"), 11: (4, "2:5, 3:5"), 12: (4, "2:5, 3:5"),
    19: (0, "0:8, 1:8, 2:3, 3:6, 4:8, 5:8"), 20: (0, "0:3, 1:3, 5:3"), 21: (0, "0:3, 1:3, 5:3"), 22: (0, "2:2"),
    23: (0, "2:3, 3:3"), 24: (2, "2:4, 3:4"), 25: (2, "2:4, 3:4"), 26: (2, "2:4, 3:4"), 29: (0, "0:2, 1:2, 5:2"),
    30: (0, "0:2, 1:2, 5:2"), 31: (0, "0:1, 1:1"), 32: (3, "0:3, 1:3, 2:3, 3:3, 4:3, 5:3"), 39: (4, "4:10, 5:7"),
    40: (0, "2:1, 3:1"), 43: (0, "0:1, 1:1"), 44: (13, "0:4, 1:4, 2:2, 3:2, 4:4, 5:4"), 45: (16, "0:2, 1:2, 2:2, 3:2, 4:2, 5:2"),
    46: (13, "0:4, 1:4, 2:2, 3:4, 4:4, 5:4"),
}


def months(items):
    out = {}
    for item in items.split(","):
        span, weight = item.strip().split(":")
        lo, _, hi = span.partition("-")
        for m in range(int(lo), int(hi or lo) + 1):
            out[m] = int(weight)
    return out


def pivot():
    town = {(m, t): [] for m in range(1, 13) for t in range(6)}
    for kind in sorted(TOWN):
        areas, rules = TOWN[kind]
        areas = areas if isinstance(areas, tuple) else (areas,)
        for area in areas:
            for terms, items in rules:
                for m, w in months(items).items():
                    for t in terms:
                        town[(m, t)].append((kind, area, w))
    island = {t: [] for t in range(6)}
    for kind in sorted(ISLAND):
        area, items = ISLAND[kind]
        for t, w in months(items).items():
            island[t].append((kind, area, w))
    return town, island


def name(m, t):
    if m in (1, 2):
        return "l_insect_m_other_t"
    if m == 12:
        return "l_insect_m12_t"
    return "l_insect_m%d_t%d" % (m, t + 1)


def emit(path):
    town, island = pivot()
    # Months 1 and 2 share one table for every term, month 12 its own.
    for m in (1, 2, 12):
        assert all(town[(m, t)] == town[(m, 0)] for t in range(6)), m
    assert town[(1, 0)] == town[(2, 0)]
    lines = ["// The insect spawn tables, one per month and term of the day and one per",
             "// island term: kind, live area, weight. Checked against the kind-by-kind",
             "// listing by tools/insect_table_oracle.py.",
             '#include "ac_set_insect_tables.h"', ""]
    done = set()

    def table(n, entries):
        lines.append("const aSOI_entry %s[%d] = {" % (n, len(entries)))
        for e in entries:
            lines.append("    {%d, %d, %d}," % e)
        lines.append("};")

    for m in range(1, 13):
        for t in range(6):
            n = name(m, t)
            if n in done:
                continue
            done.add(n)
            table(n, town[(m, t)])
    for t in range(6):
        table("l_insect_isl_t%d" % (t + 1), island[t])
    lines.append("")
    lines.append("const aSOI_table l_insect_month[12][6] = {")
    for m in range(1, 13):
        row = ", ".join("{%d, %s}" % (len(town[(m, t)]), name(m, t)) for t in range(6))
        lines.append("    {%s}," % row)
    lines.append("};")
    lines.append("const aSOI_table l_insect_island[6] = {")
    lines.append("    " + ", ".join("{%d, l_insect_isl_t%d}" % (len(island[t]), t + 1) for t in range(6)) + ",")
    lines.append("};")
    open(path, "w").write("\n".join(lines) + "\n")


def parse(path):
    text = open(path).read()
    tables = {}
    for m in re.finditer(r"const aSOI_entry (\w+)\[(\d+)\] = \{(.*?)\};", text, re.S):
        entries = [tuple(int(v) for v in e) for e in re.findall(r"\{(\d+), (\d+), (\d+)\}", m.group(3))]
        if len(entries) != int(m.group(2)):
            sys.exit("%s: %s entries, declared %s" % (m.group(1), len(entries), m.group(2)))
        tables[m.group(1)] = entries
    month = re.search(r"l_insect_month\[12\]\[6\] = \{(.*?)\n\};", text, re.S).group(1)
    refs = re.findall(r"\{(\d+), (\w+)\}", month)
    isl = re.search(r"l_insect_island\[6\] = \{(.*?)\};", text, re.S).group(1)
    irefs = re.findall(r"\{(\d+), (\w+)\}", isl)
    return tables, refs, irefs


def check(path):
    town, island = pivot()
    tables, refs, irefs = parse(path)
    bad = 0
    if len(refs) != 72 or len(irefs) != 6:
        sys.exit("the month table needs 72 records and the island table 6")
    for i, (count, n) in enumerate(refs):
        m, t = i // 6 + 1, i % 6
        got = tables.get(n)
        if got != town[(m, t)] or int(count) != len(town[(m, t)]):
            print("month %d term %d (%s) differs: %s != %s" % (m, t, n, got, town[(m, t)]))
            bad += 1
    for t, (count, n) in enumerate(irefs):
        if tables.get(n) != island[t] or int(count) != len(island[t]):
            print("island term %d (%s) differs" % (t, n))
            bad += 1
    if bad:
        sys.exit(1)
    print("insect tables match: 72 month records, 6 island records")


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--emit":
        emit(args[1])
    else:
        check(args[0])
