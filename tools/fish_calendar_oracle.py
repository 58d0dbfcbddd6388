#!/usr/bin/env python3
"""The fish calendar, typed as the design lists it, against the compiled tables.

The lists below are the fishing calendar in its readable form: by month (or
half of one), by time of day (N 21:00-3:59, M 4:00-8:59 and 16:00-20:59,
D 9:00-15:59), "as M with karei 10" meaning M's list with those weights
changed, and "D: kurage 66, and tatu 6" meaning the list before it with those
two weights. The script expands them into 24 half-months x 4 time records
and compares them, entry by entry (kind, place, weight, in order), with the
tables in src/actor/fish/ac_set_ovl_gyoei_tables.cpp.

  fish_calendar_oracle.py [--tables FILE]     check; exit 1 on a difference
  fish_calendar_oracle.py --emit FILE         write the tables file
"""
import argparse
import re
import sys

KINDS = ("funa hera koi nisiki namazu bass_s bass_m bass_l blue_gill oonamazu raigyo nigoi ugui oikawa tanago "
         "dojyo wakasagi ayu yamame iwana niji ito sake kingyo pirania aroana unagi donko angel gupi demekin "
         "kaseki zarigani kaeru medaka kurage suzuki tai ishidai piraluku hari hirame ika kajiki karei tako tatu "
         "aji").split()
KIND = {n: i for i, n in enumerate(KINDS)}
KIND["kind 52"] = 52

RIVER = """\
- January, February, December: N: funa 5, hera 5, koi 3, nisiki 1, bass_s 3, bass_m 2, bass_l 1, nigoi 15, ugui 15, tanago 15, wakasagi 30, ito 1, kingyo 1, donko 3. M: funa 5, hera 5, koi 3, nisiki 1, bass_s 3, bass_m 2, bass_l 1, nigoi 5, ugui 10, tanago 20, wakasagi 40, ito 1, kingyo 1, donko 3. D: funa 7, hera 5, koi 3, bass_s 3, bass_m 3, bass_l 2, blue_gill 2, nigoi 5, oikawa 5, tanago 20, wakasagi 40, kingyo 1, donko 3, demekin 1.
- March: N: funa 21, hera 10, koi 3, nisiki 1, bass_s 3, bass_m 2, bass_l 1, nigoi 15, ugui 15, dojyo 25, kingyo 1, donko 3. M: funa 11, hera 10, koi 3, nisiki 1, bass_s 3, bass_m 2, bass_l 1, nigoi 5, ugui 5, dojyo 25, yamame 10, iwana 10, niji 10, kingyo 1, donko 3. D: funa 22, hera 15, koi 3, bass_s 3, bass_m 3, bass_l 2, blue_gill 2, nigoi 5, oikawa 5, dojyo 35, kingyo 1, donko 3, demekin 1.
- April: N: funa 20, hera 10, koi 14, nisiki 1, bass_s 5, bass_m 3, bass_l 2, nigoi 15, ugui 15, dojyo 10, kingyo 1, donko 3, medaka 1. M: funa 10, hera 10, koi 14, nisiki 1, bass_s 5, bass_m 3, bass_l 2, nigoi 5, ugui 5, dojyo 10, yamame 10, iwana 10, niji 10, kingyo 1, donko 3, medaka 1. D: funa 24, hera 15, koi 3, bass_s 5, bass_m 3, bass_l 2, blue_gill 2, nigoi 5, oikawa 10, dojyo 24, kingyo 1, donko 3, gupi 1, demekin 1, medaka 1.
- May: N: funa 16, hera 10, koi 14, nisiki 1, namazu 5, bass_s 5, bass_m 15, bass_l 5, nigoi 10, ugui 10, dojyo 3, kingyo 1, donko 3, angel 1, medaka 1. M: funa 11, hera 10, koi 14, nisiki 1, namazu 2, bass_s 5, bass_m 15, bass_l 5, nigoi 3, ugui 5, dojyo 3, yamame 5, iwana 10, niji 5, kingyo 1, donko 3, angel 1, medaka 1. D: funa 18, hera 15, koi 3, bass_s 20, bass_m 5, bass_l 2, blue_gill 10, nigoi 5, oikawa 10, dojyo 5, kingyo 1, donko 3, gupi 1, demekin 1, medaka 1.
- June: N: funa 5, hera 5, koi 5, nisiki 1, namazu 29, bass_s 5, bass_m 10, bass_l 5, oonamazu 10, nigoi 5, ugui 3, kingyo 1, pirania 1, unagi 10, donko 3, angel 1, medaka 1. M: funa 7, hera 5, koi 14, nisiki 1, namazu 5, bass_s 5, bass_m 15, bass_l 5, oonamazu 5, nigoi 3, ugui 3, yamame 5, iwana 10, niji 5, kingyo 1, aroana 1, unagi 5, donko 3, angel 1, medaka 1. D: funa 17, hera 15, koi 3, bass_s 20, bass_m 5, bass_l 2, blue_gill 10, raigyo 5, nigoi 5, oikawa 10, kingyo 1, pirania 1, donko 3, gupi 1, demekin 1, medaka 1.
- July and August: N: funa 7, hera 5, koi 3, nisiki 1, namazu 23, bass_s 5, bass_m 5, bass_l 5, oonamazu 10, nigoi 5, ugui 3, ayu 5, kingyo 1, pirania 1, unagi 15, donko 3, angel 1, medaka 1, piraluku 1. M: funa 7, hera 5, koi 5, nisiki 1, namazu 5, bass_s 5, bass_m 15, bass_l 5, oonamazu 10, nigoi 3, ugui 3, ayu 23, kingyo 1, aroana 1, unagi 5, donko 3, angel 1, medaka 1, piraluku 1. D: funa 8, hera 5, koi 3, bass_s 15, bass_m 5, bass_l 2, blue_gill 10, raigyo 10, nigoi 5, oikawa 5, ayu 24, kingyo 1, pirania 1, donko 3, gupi 1, demekin 1, medaka 1.
- September 1 to 15: N: funa 16, hera 5, koi 3, nisiki 1, namazu 24, bass_s 5, bass_m 15, bass_l 5, nigoi 5, ugui 3, ayu 5, kingyo 2, pirania 1, unagi 5, donko 3, angel 1, piraluku 1. M: funa 8, hera 5, koi 5, nisiki 1, namazu 5, bass_s 5, bass_m 15, bass_l 5, nigoi 3, ugui 3, ayu 5, yamame 10, iwana 10, niji 10, kingyo 2, aroana 1, unagi 2, donko 3, angel 1, piraluku 1. D: funa 16, hera 15, koi 3, bass_s 20, bass_m 5, bass_l 2, blue_gill 10, nigoi 5, oikawa 10, ayu 5, kingyo 2, pirania 1, donko 3, gupi 1, demekin 2.
- September 16 to 30: N: funa 5, hera 5, koi 3, nisiki 1, namazu 15, bass_s 3, bass_m 3, bass_l 2, nigoi 5, ugui 3, sake 49, kingyo 1, donko 3, angel 1, piraluku 1. M: funa 4, hera 5, koi 3, nisiki 1, namazu 3, bass_s 3, bass_m 3, bass_l 2, nigoi 3, ugui 3, yamame 5, iwana 5, niji 5, sake 49, kingyo 1, donko 3, angel 1, piraluku 1. D: funa 6, hera 10, koi 3, bass_s 5, bass_m 3, bass_l 2, blue_gill 5, nigoi 5, oikawa 5, sake 50, kingyo 1, donko 3, gupi 1, demekin 1.
- October: N: funa 19, hera 10, koi 15, nisiki 1, namazu 5, bass_s 5, bass_m 15, bass_l 5, nigoi 10, ugui 10, kingyo 1, donko 3, angel 1. M: funa 6, hera 10, koi 15, nisiki 1, namazu 2, bass_s 5, bass_m 15, bass_l 5, nigoi 3, ugui 3, yamame 10, iwana 10, niji 10, kingyo 1, donko 3, angel 1. D: funa 24, hera 15, koi 3, bass_s 20, bass_m 5, bass_l 2, blue_gill 10, nigoi 5, oikawa 10, kingyo 1, donko 3, gupi 1, demekin 1.
- November: N: funa 15, hera 10, koi 15, nisiki 1, bass_s 5, bass_m 15, bass_l 5, nigoi 15, ugui 15, kingyo 1, donko 3. M: funa 15, hera 10, koi 15, nisiki 1, bass_s 5, bass_m 15, bass_l 5, nigoi 5, ugui 5, yamame 5, iwana 10, niji 5, kingyo 1, donko 3. D: funa 24, hera 15, koi 3, bass_s 20, bass_m 5, bass_l 2, blue_gill 10, nigoi 5, oikawa 10, kingyo 1, donko 3, gupi 1, demekin 1.
"""

SEA = """\
- January: N: suzuki 15, tai 1, ika 12, karei 12, tako 4, aji 20. M and D: suzuki 15, tai 1, ika 8, karei 12, tako 7, aji 20.
- February: N: suzuki 15, tai 1, ika 12, karei 12, aji 20. M and D: suzuki 15, tai 1, ika 8, karei 12, aji 20.
- March: N: suzuki 15, tai 7, ishidai 3, hirame 1, ika 12, karei 12, tako 4, aji 20. M: suzuki 15, tai 7, ishidai 3, hirame 1, ika 8, karei 12, tako 7, aji 20. D: as M with karei 10.
- April: N: suzuki 15, tai 8, ishidai 5, hirame 1, ika 12, karei 10, tako 6, tatu 2, aji 20. M: as N with ika 8, tako 10. D: suzuki 15, tai 8, ishidai 5, hirame 1, ika 8, karei 8, tako 10, tatu 4, aji 20.
- May: N: suzuki 15, tai 8, ishidai 5, hirame 3, ika 12, tako 6, tatu 6, aji 20. M: as N with ika 6, tako 10. D: as M with tatu 8.
- June: N: suzuki 15, tai 8, ishidai 3, hirame 4, ika 12, tako 6, tatu 8, aji 20. M: as N with ika 8, tako 10. D: as M with tatu 10.
- July: N: suzuki 15, tai 8, ishidai 1, hirame 5, ika 10, tako 4, tatu 10, aji 20. M: as N with ika 6, tako 7. D: as M with tatu 12.
- August 1 to 15: N and M: suzuki 15, tai 7, ishidai 1, hirame 4, tatu 10, aji 20. D: as N with tatu 12.
- August 16 to 31: N and M: kurage 60, suzuki 9, tai 4, ishidai 1, hirame 2, tatu 4, aji 10. D: kurage 66, and tatu 6.
- September 1 to 15: N and M: kind 52 60, suzuki 9, tai 4, ishidai 1, hirame 2, tatu 4, aji 10. D: kind 52 66, and tatu 6.
- September 16 to 30: N and M: suzuki 15, tai 7, ishidai 5, hirame 2, tako 7, tatu 8, aji 20. D: as N with tatu 10.
- October: N: suzuki 15, tai 7, ishidai 5, hirame 1, karei 8, tako 6, tatu 6, aji 20. M: as N with tako 10. D: as M with karei 10, tatu 8.
- November: N: suzuki 15, tai 3, ishidai 3, hirame 1, karei 12, tako 6, tatu 2, aji 20. M: as N with tako 10. D: as M with karei 10, tatu 4.
- December: N and M: suzuki 15, tai 3, hirame 1, ika 6, karei 12, tako 10, aji 20. D: as N with karei 10.
"""

POND = {"April": "medaka 3, zarigani 20", "May to August": "medaka 3, zarigani 20, kaeru 15",
        "September 1 to 15": "zarigani 20"}
TOURNEY = "N: bass_s 20, bass_m 70, bass_l 10. M: bass_s 10, bass_m 70, bass_l 20. D: bass_s 50, bass_m 40, bass_l 10."
ISLAND = ("N: suzuki 15, tai 7, ishidai 2, hari 11, hirame 3, ika 10, kajiki 1, karei 10, tako 6, tatu 4, aji 18. "
          "M: as N with ika 6, tako 10. D: suzuki 15, tai 7, ishidai 2, hari 12, hirame 3, ika 6, kajiki 1, "
          "karei 7, tako 10, tatu 8, aji 18.")

MONTHS = "January February March April May June July August September October November December".split()


def half_months(name):
    """The half-month numbers (0-23) a heading names."""
    out = []
    for part in re.split(r", | and ", name):
        part = part.strip()
        m = re.fullmatch(r"(\w+) (\d+) to (\d+)", part)
        if m:
            mo = MONTHS.index(m.group(1))
            out.append(mo * 2 + (0 if m.group(2) == "1" else 1))
            continue
        m = re.fullmatch(r"(\w+) to (\w+)", part)
        if m:
            a, b = MONTHS.index(m.group(1)), MONTHS.index(m.group(2))
            for mo in range(a, b + 1):
                out += [mo * 2, mo * 2 + 1]
            continue
        mo = MONTHS.index(part)
        out += [mo * 2, mo * 2 + 1]
    return out


def entries(text):
    out = []
    for item in text.split(","):
        item = item.strip()
        if item.startswith("and "):
            item = item[4:]
        m = re.fullmatch(r"(.+) (\d+)", item)
        out.append((KIND[m.group(1)], int(m.group(2))))
    return out


def with_changes(base, changes):
    changed = dict(changes)
    return [(k, changed.get(k, w)) for k, w in base]


def time_lists(text):
    """'N: ... M: ... D: ...' into records N, M, D."""
    recs = {}
    last = None
    for label, body in re.findall(r"(N and M and D|N and M|M and D|N|M|D): (.*?)(?=\. (?:N|M|D)[ a-zA-Z]*: |\.?$)",
                                  text.strip()):
        body = body.rstrip(".")
        m = re.fullmatch(r"as (N|M|D) with (.*)", body)
        if m:
            lst = with_changes(recs[m.group(1)], entries(m.group(2)))
        elif ", and " in body:
            lst = with_changes(recs[last], entries(body))
        else:
            lst = entries(body)
        for l in label.split(" and "):
            recs[l] = lst
        last = label.split(" and ")[0]
    return recs


def place(kind, table):
    if table == "pond":
        return 6
    if table in ("sea", "island"):
        return 2 if kind == 52 else 4
    if kind in (KIND["hera"], KIND["oonamazu"], KIND["raigyo"]):
        return 0
    if kind == KIND["iwana"]:
        return 1
    return 5


def as_records(recs, table):
    # Time records 0 N, 1 and 3 M, 2 D.
    return [[(k, place(k, table), w) for k, w in recs[t]] for t in ("N", "M", "D", "M")]


def calendar(text, table):
    months = [None] * 24
    for line in text.strip().splitlines():
        m = re.fullmatch(r"- (.+?): (N.*)", line.strip())
        recs = as_records(time_lists(m.group(2)), table)
        for h in half_months(m.group(1)):
            months[h] = recs
    return months


def expected():
    pond = [None] * 24
    for name, body in POND.items():
        lst = [(k, 6, w) for k, w in entries(body)]
        for h in half_months(name):
            pond[h] = [lst] * 4
    return {
        "r_month": calendar(RIVER, "river"),
        "s_month": calendar(SEA, "sea"),
        "p_month": pond,
        "f_event": [as_records(time_lists(TOURNEY), "river")],
        "f_island": [as_records(time_lists(ISLAND), "island")],
    }


def emit(path):
    exp = expected()
    lines = ["// The fishing calendar: per half-month (0-23) four time records (N, M, D,",
             "// M again), each a list of {kind, place, weight}. Written by",
             "// tools/fish_calendar_oracle.py --emit; checked by it in the tests.",
             '#include "ac_set_ovl_gyoei.h"', "", "namespace {", ""]
    names = {}
    for table, months in exp.items():
        for h, recs in enumerate(months):
            if recs is None:
                continue
            for t, lst in enumerate(recs):
                key = tuple(lst)
                if key in names:
                    continue
                name = f"{table}_{h}_{t}"
                names[key] = name
                body = ", ".join(f"{{{k}, {p}, {w}}}" for k, p, w in lst)
                lines.append(f"const aSOG_entry {name}[] = {{{body}}};")
    lines.append("")
    lines.append("#define L(n) {static_cast<u8>(sizeof(n) / sizeof(n[0])), n}")
    for table, months in exp.items():
        for h, recs in enumerate(months):
            if recs is None:
                continue
            refs = ", ".join(f"L({names[tuple(l)]})" for l in recs)
            lines.append(f"const aSOG_list {table}_{h}[4] = {{{refs}}};")
    lines.append("#undef L")
    lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    for table, months in exp.items():
        if table in ("f_event", "f_island"):
            lines.append(f"const aSOG_list* const {table} = {table}_0;")
            continue
        refs = ", ".join(f"{table}_{h}" if r is not None else "nullptr" for h, r in enumerate(months))
        lines.append(f"const aSOG_list* const {table}[24] = {{{refs}}};")
    open(path, "w").write("\n".join(lines) + "\n")


def compiled(path):
    src = open(path).read()
    arrays = {m.group(1): [tuple(int(x) for x in e) for e in re.findall(r"\{(\d+), (\d+), (\d+)\}", m.group(2))]
              for m in re.finditer(r"const aSOG_entry (\w+)\[\] = \{(.*?)\};", src)}
    lists = {m.group(1): re.findall(r"L\((\w+)\)", m.group(2))
             for m in re.finditer(r"const aSOG_list (\w+)\[4\] = \{(.*?)\};", src)}
    out = {}
    for m in re.finditer(r"const aSOG_list\* const (\w+)(\[24\])? = \{?(.*?)\}?;", src):
        table, refs = m.group(1), [r.strip() for r in m.group(3).split(",")]
        out[table] = [None if r == "nullptr" else [arrays[a] for a in lists[r]] for r in refs]
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tables", default="src/actor/fish/ac_set_ovl_gyoei_tables.cpp")
    ap.add_argument("--emit")
    a = ap.parse_args()
    if a.emit:
        emit(a.emit)
        return 0
    exp, got = expected(), compiled(a.tables)
    bad = 0
    for table, months in exp.items():
        g = got.get(table)
        if g is None or len(g) != len(months):
            print(f"{table}: missing or of the wrong length")
            bad += 1
            continue
        for h, (e, c) in enumerate(zip(months, g)):
            if e != c:
                print(f"{table}[{h}]: expected {e}\n  compiled {c}")
                bad += 1
    print("fish calendar:", "ok" if bad == 0 else f"{bad} differences")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
