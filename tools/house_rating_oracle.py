#!/usr/bin/env python3
"""House rating and feng-shui powers over a synthetic furniture catalogue.

Usage: house_rating_oracle.py SEED ROOMS

Builds a synthetic 1,304-row catalogue from SEED (rating rows, feng-shui rows
and footprints, with the catalogue's counts: 206 directional and 57 lucky
pieces, the series sizes, 934 pieces without a series, the colour-kind
counts), a set of hand-built rooms and ROOMS random ones, and rates each house
as the game does: the ground floor, the upper floor of a size-3 house, the
feng-shui sums of every floor. Prints

  T index series group info clean kind facing shape     (1,304 rows)
  H size basement wall0 carpet0 wall1 carpet1 name      (one per house)
  I floor layer x z item                                (its items, hex)
  E score letter_bits money goods                       (what the game stores)

Items are furniture numbers (index x 4 + direction, plus 0x1000, or 0x2000
from index 1024 on) or other items lying in the room.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import random
import sys

FTR_NUM = 1304
NO_SERIES = 53

# kind, theme per series (the game's own table).
SERIES = {}
for s, t in [(0, 8), (1, 7), (2, 1), (3, 22), (4, 24), (5, 20), (6, 23), (7, 21), (8, 19), (9, 13), (10, 17),
             (11, 47), (12, 54), (54, 25), (57, 66)]:
    SERIES[s] = (1, t, 10)
for s, n, t in [(13, 6, 9), (14, 6, 16), (15, 6, 68), (16, 20, 14), (17, 9, 15), (18, 11, 67), (19, 14, 6),
                (20, 12, 53), (55, 10, 18), (56, 15, 26), (58, 10, 65), (59, 10, 64)]:
    SERIES[s] = (2, t, n)
SET_SIZES = {21: 3, 22: 3, 23: 3, 24: 4, 25: 4, 26: 0, 27: 3, 28: 3, 29: 7, 30: 4, 44: 4, 45: 3}
for s in range(31, 41):
    SET_SIZES[s] = 3
for s in range(41, 44):
    SET_SIZES[s] = 2
for s in range(46, 53):
    SET_SIZES[s] = 2
for s, n in SET_SIZES.items():
    SERIES[s] = (3, 255, n)
SERIES[NO_SERIES] = (0, 255, 0)

BIRTH_POINT = [51, 51, 51, 412, 1000, 1031, 821, 1029, 3, 3, 3, 3, 300, 1000, 700, 1224, 0, 888, 1031, 1111,
               1111, 1111, 412, 1000, 1983, 1300, 1983, 3, 1983, 1111, 412, 0, 412, 412, 1000, 1177, 1400, 412,
               1400, 412]
WALL_FROM = [0, 1, 2, 0, 1, 2, 3, 0, 1, 3, 2, 0, 0, 1, 3, 3, 3, 5, 3, 2, 0, 1, 2, 0, 1, 17, 0, 3, 2, 0, 2, 2,
             0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 3, 3, 2, 3, 15, 3, 3, 0, 1, 3, 3, 2, 0, 3, 3, 2, 1, 3, 1, 2, 1,
             34, 3, 35, 3, 1]
FLOOR_FROM = [1, 0, 0, 2, 2, 1, 3, 1, 0, 3, 0, 2, 1, 2, 3, 3, 3, 5, 3, 1, 2, 0, 0, 1, 2, 17, 2, 3, 1, 1, 2, 0,
              2, 0, 1, 1, 2, 0, 2, 0, 1, 1, 2, 3, 3, 0, 3, 15, 3, 3, 2, 0, 3, 3, 1, 1, 3, 3, 0, 0, 3, 0, 1, 2,
              34, 3, 35, 3, 2]
UNIT_MAX = [5, 7, 9, 9]
EDGE_FRONT = [4, 6, 8, 8]
HUUSUI_MAX = [6, 8, 10, 10]
MONEY = [(0, 0), (8, 4), (0, 0), (4, 2), (1, 2), (15, 4)]
GOODS = [(0, 0), (0, 0), (2, 8), (4, 4), (1, 4), (15, 8)]
CLEAN_SKIP = {0, 0x4080, 0xFE1E, 0xFE1F, 0xFE22, 0xFFFE, 0xFFFF}
# Footprint units by shape and direction (shape 3 two units, 4 one, 5 four).
TWO = [[(0, 0), (1, 0)], [(0, 0), (0, -1)], [(0, 0), (-1, 0)], [(0, 0), (0, 1)]]
FOUR = [(0, 0), (1, 0), (1, 1), (0, 1)]


def item_no(index, direction):
    v = index * 4 + (direction & 3)
    return v + (0x2000 if index >= 1024 else 0x1000)


def is_furniture(item):
    return (item >> 12) in (1, 3)


def ftr_index(item):
    return item // 4 - (1024 if item >> 12 == 1 else 2048)


class Catalogue:
    def __init__(self, rng):
        order = list(range(FTR_NUM))
        rng.shuffle(order)
        self.series = [NO_SERIES] * FTR_NUM
        self.group = [0] * FTR_NUM
        at = 0
        for s in sorted(SERIES):
            kind, _, n = SERIES[s]
            if kind == 0:
                continue
            for k in range(n):
                i = order[at]
                at += 1
                self.series[i] = s
                if kind == 1:
                    self.group[i] = k if k < 5 else rng.randrange(5, 1024)
                else:
                    self.group[i] = rng.randrange(0, 1024)
        assert self.series.count(NO_SERIES) == 934
        for i in range(FTR_NUM):
            if self.series[i] == NO_SERIES:
                self.group[i] = rng.randrange(0, 1024)
        directional = set(rng.sample(range(FTR_NUM), 206))
        lucky = set(rng.sample(range(FTR_NUM), 57))
        self.info = [(1 if i in directional else 0) | (2 if i in lucky else 0) | (rng.randrange(40) << 2)
                     for i in range(FTR_NUM)]
        self.clean = [1 if rng.random() < 0.15 else 0 for _ in range(FTR_NUM)]
        kinds = [0] * 1113 + [1] * 24 + [2] * 53 + [3] * 27 + [4] * 54 + [5] * 33
        rng.shuffle(kinds)
        self.kind = kinds
        self.facing = [1 if i in directional else 0 for i in range(FTR_NUM)]
        self.shape = [rng.choice([3, 4, 4, 5]) for _ in range(FTR_NUM)]

    def members(self, s):
        return [i for i in range(FTR_NUM) if self.series[i] == s]

    def footprint(self, item, x, z):
        i = ftr_index(item)
        shape = self.shape[i]
        if shape == 4:
            units = [(0, 0)]
        elif shape == 5:
            units = FOUR
        else:
            units = TWO[item & 3]
        return [(x + dx, z + dz) for dx, dz in units]


def occupancy(cat, layer):
    occ = [0] * 256
    for z in range(16):
        for x in range(16):
            item = layer[z * 16 + x]
            if not is_furniture(item):
                continue
            for ux, uz in cat.footprint(item, x, z):
                if 0 <= ux <= 15 and 0 <= uz <= 15:
                    occ[uz * 16 + ux] = item
    return occ


class Rating:
    def __init__(self, cat):
        self.cat = cat
        self.bits = 0
        self.counts = {}
        self.groups = list(cat.group)
        # Group indexes as every rating assigns them.
        for s in range(60):
            kind = SERIES.get(s, (0, 255, 0))[0]
            nxt = 5 if kind == 1 else 0
            n = 0
            for i in range(FTR_NUM):
                if cat.series[i] != s:
                    continue
                n += 1
                if kind == 1 and self.groups[i] < 5:
                    continue
                self.groups[i] = nxt & 1023
                nxt += 1
            self.counts[s] = n

    def remark(self, bit):
        self.bits |= 1 << bit

    def floor(self, layer0, layer1, size, wall, carpet, mask):
        cat = self.cat
        r = UNIT_MAX[size]
        occ0 = occupancy(cat, layer0)
        pieces = []
        for layer in (layer0, layer1):
            for z in range(1, r):
                for x in range(1, r):
                    item = layer[z * 16 + x]
                    if is_furniture(item) and 0 <= ftr_index(item) < FTR_NUM:
                        pieces.append((item, ftr_index(item), x, z))
        search = [0] * 60
        for _, i, _, _ in pieces:
            s = cat.series[i]
            if s != NO_SERIES:
                search[s] |= 1 << (self.groups[i] & 31)
        score = 0
        complete = None
        kinds = lambda k: [s for s in range(60) if SERIES.get(s, (0,))[0] == k]
        if mask & 1:
            for _, i, _, _ in pieces:
                score += BIRTH_POINT[cat.info[i] >> 2]
            score += BIRTH_POINT[27] if 90 <= carpet <= 97 else (BIRTH_POINT[FLOOR_FROM[carpet]] if carpet < 69 else 0)
            score += BIRTH_POINT[27] if 74 <= wall <= 81 else (BIRTH_POINT[WALL_FROM[wall]] if wall < 69 else 0)
        if mask & 2:
            union = 0
            bonus = 0
            for s in kinds(1):
                if search[s] & 0x1F == 0x1F:
                    bonus = 16000
                    self.remark(1)
                    break
                union |= search[s] & 0x1F
            if bonus == 0 and union == 0x1F:
                bonus = 4400
                self.remark(0)
            score += bonus
        if mask & 4:
            for s in kinds(1):
                if self.counts[s] == 0:
                    continue
                t = SERIES[s][1]
                present = search[s] & 0x3FF
                missing = 0x3FF & ~present
                if present == 0x3FF:
                    score += 48000
                    self.remark(2)
                    if wall == t and carpet == t:
                        score += 10000
                        self.remark(4)
                    elif wall == t or carpet == t:
                        score += 4800
                        self.remark(3)
                    break
                if bin(missing).count("1") == 1:
                    self.remark(34)
                    break
                if bin(present).count("1") > 5:
                    self.remark(33)
                    break
        if mask & 8:
            done = False
            for s in kinds(2):
                n = self.counts[s]
                if n == 0:
                    continue
                t = SERIES[s][1]
                full = (1 << n) - 1
                present = search[s] & full
                both = wall == t and carpet == t
                if present == full:
                    if both:
                        score += 7000 * n + 15000
                        self.remark(6)
                        complete = s
                        done = True
                        break
                    if wall == t or carpet == t:
                        self.remark(35)
                elif both and bin(full & ~present).count("1") == 1:
                    self.remark(35)
                elif bin(present).count("1") > 5:
                    self.remark(33)
            if not done:
                for s in kinds(2):
                    t = SERIES[s][1]
                    if self.counts[s] and wall == t and carpet == t:
                        score += 10000
                        self.remark(5)
                        break
        if mask & 0x10:
            for s in kinds(3):
                n = self.counts[s]
                if n and search[s] & ((1 << n) - 1) == (1 << n) - 1:
                    score += 3000 * n
                    self.remark(32)
        if mask & 0x20:
            score += 777 * sum(1 for _, i, _, _ in pieces if cat.info[i] & 2)
        if mask & 0x40:
            n = 0
            for item, i, x, z in pieces:
                if not cat.info[i] & 1:
                    continue
                d = item & 3
                for ux, uz in cat.footprint(item, x, z):
                    if (d == 0 and uz == EDGE_FRONT[size]) or (d == 1 and ux == EDGE_FRONT[size]) or \
                            (d == 2 and uz == 1) or (d == 3 and ux == 1):
                        n += 1
                        break
            if n:
                score -= 800 * n
                self.remark(16)
        if mask & 8 and complete is not None:
            n = sum(1 for _, i, _, _ in pieces if cat.series[i] != complete)
            if n:
                score -= 4000 * n
                self.remark(7)
        if mask & 0x80:
            n = sum(1 for item in layer0 if not is_furniture(item) and item not in CLEAN_SKIP)
            for u, item in enumerate(layer1):
                if is_furniture(item) or item in CLEAN_SKIP or 0x2B00 <= item <= 0x2B0F:
                    continue
                under = occ0[u]
                if is_furniture(under) and cat.clean[ftr_index(under)] & 3 == 1:
                    n += 1
            if n:
                score -= n
                self.remark(17)
        return max(score, 0)


def huusui(cat, layer0, layer1, r):
    money = goods = 0
    for layer in (layer0, layer1):
        for z in range(r):
            for x in range(r):
                item = layer[z * 16 + x]
                if not is_furniture(item):
                    continue
                i = ftr_index(item)
                units = cat.footprint(item, x, z)
                n = len(units)
                m = 1 if r == 6 and n == 1 else 2
                zone = [0] * 4
                touch = [0] * 4
                for ux, uz in units:
                    if uz <= m:
                        zone[2] += 1
                        touch[2] += uz <= 1
                    elif uz >= r - m - 1:
                        zone[0] += 1
                        touch[0] += uz >= r - 2
                    if ux <= m:
                        zone[3] += 1
                        touch[3] += ux <= 1
                    elif ux >= r - m - 1:
                        zone[1] += 1
                        touch[1] += ux >= r - 2
                kind = cat.kind[i]
                if kind == 5:
                    money += 4
                    goods += 8
                if not any(zone[side] == n for side in range(4)):
                    continue
                if kind != 5:
                    for side in range(4):
                        if zone[side] != n:
                            continue
                        if MONEY[kind][0] >> side & 1:
                            money += MONEY[kind][1]
                        if GOODS[kind][0] >> side & 1:
                            goods += GOODS[kind][1]
                if cat.facing[i]:
                    d = item & 3
                    if (touch[d] > 1) if n > 1 else (touch[d] == 1):
                        money -= 10
                        goods -= 5
    return money, goods


def halve(goods):
    goods = min(goods, 40)
    return (goods + 1) // 2 if goods >= 0 else -((-goods + 1) // 2)


class House:
    def __init__(self, size, basement=False, walls=(0, 0), carpets=(0, 0)):
        self.size = size
        self.basement = basement
        self.walls = walls
        self.carpets = carpets
        self.layers = [[[0] * 256 for _ in range(2)] for _ in range(3)]
        self.name = ""

    def put(self, floor, layer, x, z, item):
        self.layers[floor][layer][z * 16 + x] = item


def rate(cat, h):
    rating = Rating(cat)
    score = rating.floor(h.layers[0][0], h.layers[0][1], h.size, h.walls[0], h.carpets[0], 0xFF)
    if h.size == 3:
        score += rating.floor(h.layers[1][0], h.layers[1][1], 1, h.walls[1], h.carpets[1], 0xF1)
    money, goods = huusui(cat, h.layers[0][0], h.layers[0][1], HUUSUI_MAX[h.size])
    if h.size == 3:
        m, g = huusui(cat, h.layers[1][0], h.layers[1][1], 8)
        money, goods = money + m, goods + g
    if h.basement:
        m, g = huusui(cat, h.layers[2][0], h.layers[2][1], 10)
        money, goods = money + m, goods + g
    return score, rating.bits, money, halve(goods)


def hand_built(cat, rng):
    houses = []
    theme = cat.members(16)  # 20 pieces, theme 14
    h = House(2, walls=(14, 0), carpets=(14, 0))
    h.name = "complete-theme-with-foreign-pieces"
    for k, i in enumerate(theme):
        h.put(0, 0 if k < 16 else 1, 1 + k % 8, 1 + (k // 8) % 8 + (0 if k < 16 else 2), item_no(i, 0))
    others = cat.members(NO_SERIES)
    h.put(0, 0, 8, 8, item_no(others[0], 1))
    h.put(0, 1, 7, 7, item_no(others[1], 2))
    houses.append(h)
    h = House(1, walls=(8, 0), carpets=(3, 0))
    h.name = "complete-base-series-wall-match"
    for k, i in enumerate(cat.members(0)):
        h.put(0, 0, 1 + k % 5, 1 + k // 5, item_no(i, 0))
    houses.append(h)
    h = House(1, walls=(8, 0), carpets=(8, 0))
    h.name = "base-one-missing-both-match"
    for k, i in enumerate(cat.members(0)[:9]):
        h.put(0, 0, 1 + k % 5, 1 + k // 5, item_no(i, 0))
    houses.append(h)
    h = House(0)
    h.name = "core-pieces-across-series"
    for k in range(5):
        core = [i for i in cat.members(k + 1) if cat.group[i] == k]
        h.put(0, 0, 1 + k % 4, 1 + k // 4, item_no(core[0], 0))
    houses.append(h)
    h = House(2, walls=(9, 0), carpets=(9, 0))
    h.name = "set-series-and-theme-colours"
    for k, i in enumerate(cat.members(29) + cat.members(41)):
        h.put(0, 0, 1 + k % 8, 1 + k // 8, item_no(i, k & 3))
    houses.append(h)
    h = House(3, walls=(0, 5), carpets=(0, 6))
    h.name = "walls-facing-and-upper-floor"
    directional = [i for i in range(FTR_NUM) if cat.info[i] & 1][:12]
    for k, i in enumerate(directional[:6]):
        x, z, d = [(4, 8, 0), (8, 4, 1), (4, 1, 2), (1, 4, 3), (2, 8, 0), (8, 2, 1)][k]
        h.put(0, 0, x, z, item_no(i, d))
    for k, i in enumerate(directional[6:]):
        h.put(1, 0, 1 + k, 6, item_no(i, 0))
    houses.append(h)
    h = House(2, basement=True)
    h.name = "clutter-and-basement"
    clean = [i for i in range(FTR_NUM) if cat.clean[i] == 1 and cat.shape[i] == 5][:2]
    dirty = [i for i in range(FTR_NUM) if cat.clean[i] == 0 and cat.shape[i] == 4][:1]
    h.put(0, 0, 2, 2, item_no(clean[0], 0))
    h.put(0, 1, 3, 3, 0x2100)
    h.put(0, 1, 2, 2, 0x2B03)
    h.put(0, 0, 6, 6, item_no(dirty[0], 0))
    h.put(0, 1, 6, 6, 0x2101)
    h.put(0, 0, 5, 1, 0x2200)
    h.put(0, 0, 0, 0, 0xFE1E)
    for k, i in enumerate([i for i in range(FTR_NUM) if cat.kind[i] in (2, 5)][:8]):
        h.put(2, k & 1, 1 + k, 8 - (k & 1), item_no(i, k & 3))
    houses.append(h)
    h = House(0)
    h.name = "negative-floor"
    for k, i in enumerate([i for i in range(FTR_NUM) if cat.info[i] & 1 and cat.info[i] >> 2 in (8, 16, 31)][:4]):
        h.put(0, 0, 1, 1 + k, item_no(i, 3))
    houses.append(h)
    return houses


def random_house(cat, rng, n):
    size = rng.randrange(4)
    h = House(size, basement=rng.random() < 0.3, walls=(rng.randrange(98), rng.randrange(98)),
              carpets=(rng.randrange(98), rng.randrange(98)))
    h.name = f"random-{n}"
    for floor in range(3):
        for layer in range(2):
            for _ in range(rng.randrange(0, 25)):
                x, z = rng.randrange(16), rng.randrange(16)
                if rng.random() < 0.85:
                    if rng.random() < 0.3:
                        s = rng.choice(sorted(k for k in SERIES if SERIES[k][2]))
                        i = rng.choice(cat.members(s))
                    else:
                        i = rng.randrange(FTR_NUM)
                    h.put(floor, layer, x, z, item_no(i, rng.randrange(4)))
                else:
                    h.put(floor, layer, x, z, rng.choice([0x2100, 0x2B05, 0x4080, 0xFE1F, 0x2511, 0x0805]))
    return h


def main(argv):
    seed, rooms = int(argv[1]), int(argv[2])
    rng = random.Random(seed)
    cat = Catalogue(rng)
    out = []
    for i in range(FTR_NUM):
        out.append(f"T {i} {cat.series[i]} {cat.group[i]} {cat.info[i]} {cat.clean[i]} {cat.kind[i]} "
                   f"{cat.facing[i]} {cat.shape[i]}")
    houses = hand_built(cat, rng) + [random_house(cat, rng, n) for n in range(rooms)]
    for h in houses:
        out.append(f"H {h.size} {int(h.basement)} {h.walls[0]} {h.carpets[0]} {h.walls[1]} {h.carpets[1]} {h.name}")
        for floor in range(3):
            for layer in range(2):
                for u, item in enumerate(h.layers[floor][layer]):
                    if item:
                        out.append(f"I {floor} {layer} {u % 16} {u // 16} {item:04x}")
        score, bits, money, goods = rate(cat, h)
        out.append(f"E {score} {bits} {money} {goods}")
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
