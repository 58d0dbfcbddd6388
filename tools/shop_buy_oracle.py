#!/usr/bin/env python3
"""What the shop pays for an offer and what the pockets hold afterwards.

Reads cases from standard input, one per line, words separated by spaces:
  NAME wallet=W turnip=P weekday=D prices=ITEM:PRICE,... pockets=ITEM:COND,...
       select=ITEM:SLOT,... pieces=all|one accept=1|0
Items are hexadecimal, all other numbers decimal; pockets lists 15 slots.
Prints one line per case:
  NAME class=C count=N sum=S r=R wallet=W sales=S pockets=ITEM:COND,...
with r = - when the flow ends before the offer (classes 1 to 4) and sales
the amount added to the shop's takings.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

BAG = 0x2102
CAP = 99998
KABU = {0x2F00: 10, 0x2F01: 50, 0x2F02: 100, 0x2F03: 0}


def is_paper(i):
    return 0x2000 <= i <= 0x20FF


def design(i):
    return (i - 0x2000) % 64


def sheets(i):
    return (i - 0x2000) // 64 + 1


def paper(d, n):
    return 0x2000 + d + 64 * (n - 1)


def turnip(i):
    return i & 0xFF00 == 0x2F00


def on_offer(cond):
    # neither a wrapped present (1) nor a refused item (2)
    return cond & 3 == 0


class Case:
    def __init__(self, words):
        self.name = words[0]
        kv = dict(w.split("=", 1) for w in words[1:])
        self.wallet = int(kv["wallet"])
        self.turnip = int(kv["turnip"])
        self.weekday = int(kv["weekday"])
        self.prices = {}
        for p in filter(None, kv["prices"].split(",")):
            i, v = p.split(":")
            self.prices[int(i, 16)] = int(v)
        self.pockets = []
        for p in kv["pockets"].split(","):
            i, c = p.split(":")
            self.pockets.append([int(i, 16), int(c)])
        self.select = []
        for p in filter(None, kv["select"].split(",")):
            i, s = p.split(":")
            self.select.append([int(i, 16), int(s)])
        self.pieces = kv["pieces"]
        self.accept = kv["accept"] == "1"

    def price(self, i):
        return self.prices.get(i, 0)


def classify(c):
    if not c.select or c.select[0][0] == 0:
        return 1, 0
    if len(c.select) == 1:
        i, s = c.select[0]
        if c.pockets[s][1] & 2:
            return 3, 0
        if turnip(i):
            if i >= 0x2F03:
                return 4, 1
            if c.weekday == 0:
                return 2, 0
        elif c.price(i) == 0:
            return 4, 1
        if is_paper(i):
            n = sum(sheets(p) for p, cond in c.pockets if is_paper(p) and design(p) == design(i) and on_offer(cond))
        else:
            n = sum(1 for p, cond in c.pockets if p == i and on_offer(cond))
        return (5 if n >= 2 else 0), n
    for i, _ in c.select:
        if turnip(i) or c.price(i) != 0:
            return 6, len(c.select)
    return 7, len(c.select)


def first_empty(pk):
    for s, (i, _) in enumerate(pk):
        if i == 0:
            return s
    return -1


def bags_left(pk, w):
    while w > CAP:
        w -= 30000
        s = first_empty(pk)
        pk[s] = [BAG, 0]
    return w


def payout(c, count):
    pk = [list(p) for p in c.pockets]
    old = c.wallet
    n = len(c.select)
    m = count if n <= 1 else 1
    total = 0
    for i, _ in c.select:
        total += (KABU.get(i, 0) * c.turnip if turnip(i) else c.price(i)) * m
    w = old + total
    need, x = 0, w
    while x > CAP:
        x -= 30000
        need += 1
    if not c.accept:
        return total, 2, old, 0, pk
    if count + sum(1 for i, _ in pk if i == 0) < need:
        return total, 3, old, 0, pk
    slot = c.select[0][1]
    item = pk[slot][0]
    r = 1
    if n >= 2:
        for _, s in c.select[:count]:
            if w > CAP:
                w -= 30000
                pk[s] = [BAG, 0]
                r = 0
            else:
                pk[s] = [0, 0]
        w = bags_left(pk, w)
    elif count == 1:
        bag = w > CAP
        if bag:
            w -= 30000
            r = 0
        if is_paper(item):
            d = design(item)
            for size in range(1, 5):
                hit = [s for s, (i, cond) in enumerate(pk) if i == paper(d, size) and on_offer(cond)]
                if not hit:
                    continue
                s = hit[0]
                if size == 1:
                    pk[s] = [BAG if bag else 0, 0]
                else:
                    if bag and first_empty(pk) < 0:
                        return total, 3, old, 0, [list(p) for p in c.pockets]
                    pk[s] = [paper(d, size - 1), pk[s][1]]
                    if bag:
                        pk[first_empty(pk)] = [BAG, 0]
                break
        else:
            pk[slot] = [BAG if bag else 0, 0]
        w = bags_left(pk, w)
    elif is_paper(item):
        bag = w > CAP
        if bag:
            w -= 30000
            r = 0
        d = design(item)
        got = 0
        for size in range(1, 5):
            for s in range(15):
                if got >= count:
                    break
                i, cond = pk[s]
                if i == paper(d, size) and on_offer(cond):
                    pk[s] = [BAG if bag else 0, 0]
                    bag = False
                    got += size
    else:
        for _ in range(count):
            hit = [s for s, (i, cond) in enumerate(pk) if i == item and on_offer(cond)]
            if not hit:
                break
            if w > CAP:
                w -= 30000
                r = 0
                pk[hit[0]] = [BAG, 0]
            else:
                pk[hit[0]] = [0, 0]
        w = bags_left(pk, w)
    return total, r, w, total // 2, pk


def run(c):
    cls, count = classify(c)
    if cls in (1, 2, 3, 4):
        return cls, count, 0, "-", c.wallet, 0, c.pockets
    if cls == 5:
        if c.pieces == "one":
            count = 1
        i = c.select[0][0]
        if is_paper(i):
            c.select[0][0] = paper(design(i), 1)
    total, r, w, sales, pk = payout(c, count)
    return cls, count, total, r, w, sales, pk


def main():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        c = Case(words)
        cls, count, total, r, w, sales, pk = run(c)
        pockets = ",".join(f"{i:x}:{cond}" for i, cond in pk)
        print(f"{c.name} class={cls} count={count} sum={total} r={r} wallet={w} sales={sales} pockets={pockets}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
