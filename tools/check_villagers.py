#!/usr/bin/env python3
"""Checks the villagers of a town file on a memory card.

    check_villagers.py FOLDER [--new]

FOLDER is a card folder holding the town file; its main town image is read
and checked for the rules every saved town keeps:

- each villager record holds a villager id (kind 0xE) or is free, with looks
  0-5 and race below 32; the town's count of villagers (5-15) equals the
  records in use;
- each villager's house stands at its record's home bytes: the house item
  (villager id + 0x7000) on the centre, one row above the stored unit row,
  0xA012 one unit left of the unit in front of it, 0xFFFF on the other seven
  units of the ring, all inside the block (unit x 1-14, centre row 1-14);
- no house item stands without its villager, and no villager is homeless
  while a free house place (0x5810-0x5824) is left inside a block;
- the house places found first (the kept count) are the houses and the free
  places of now;
- each default villager living here has its have-appeared bit.

With --new the town is a new one: six villagers, all of different looks.
Prints one line per broken rule and a summary line; the exit status is 1
when a rule broke, 2 when the file cannot be read. Written from the rules
alone, apart from the game it checks."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_layout as L  # noqa: E402

MARK_FIRST, MARK_LAST = 0x5810, 0x5824
FRONT = 0xA012
ADDED_FIRST = 0xE0EC


def grid(image, bx, bz):
    at = L.ITEM_GRIDS + ((bz - 1) * 5 + (bx - 1)) * L.GRID_SIZE
    return list(struct.unpack_from("<256H", image, at))


def check(image, new_town=False):
    broken = []
    villagers = []
    for i in range(L.ANIMAL_NUM):
        at = L.ANIMALS + i * L.ANIMAL_SIZE
        (npc_id,) = struct.unpack_from("<H", image, at)
        if npc_id == 0 or npc_id >> 12 != 0xE:
            continue
        looks = image[at + L.ANIMAL_LOOKS]
        race = image[at + L.ANIMAL_RACE]
        home = image[at + L.ANIMAL_HOME:at + L.ANIMAL_HOME + 5]
        if looks > 5:
            broken.append("villager %d (0x%04X) has looks %d" % (i, npc_id, looks))
        if race >= 32:
            broken.append("villager %d (0x%04X) has race %d" % (i, npc_id, race))
        villagers.append((i, npc_id, looks, home))

    count = image[L.NOW_NPC_MAX]
    if count != len(villagers) or not 5 <= count <= 15:
        broken.append("the town counts %d villagers, %d records are in use" % (count, len(villagers)))
    if new_town:
        if len(villagers) != 6:
            broken.append("a new town has %d villagers" % len(villagers))
        if len({v[2] for v in villagers}) != len(villagers):
            broken.append("a new town's villagers share looks: %s" % sorted(v[2] for v in villagers))

    grids = {(bx, bz): grid(image, bx, bz) for bz in range(1, 7) for bx in range(1, 6)}
    houses = 0
    homeless = []
    owners = set()
    for i, npc_id, _, home in villagers:
        bx, bz, ux, uz = home[1], home[2], home[3], home[4]
        if bx == 0xFF and bz == 0xFF:
            homeless.append(i)
            continue
        if not (1 <= bx <= 5 and 1 <= bz <= 6 and 1 <= ux <= 14 and 2 <= uz <= 15):
            broken.append("villager %d (0x%04X) has home bytes %s" % (i, npc_id, list(home)))
            continue
        items = grids[(bx, bz)]
        cz = uz - 1
        for dz in (-1, 0, 1):
            for dx in (-1, 0, 1):
                want = (npc_id + 0x7000) & 0xFFFF if (dx, dz) == (0, 0) else FRONT if (dx, dz) == (-1, 1) else 0xFFFF
                got = items[(cz + dz) * 16 + ux + dx]
                if got != want:
                    broken.append("villager %d (0x%04X): block (%d, %d) unit (%d, %d) holds 0x%04X, not 0x%04X"
                                  % (i, npc_id, bx, bz, ux + dx, cz + dz, got, want))
        houses += 1
        owners.add((npc_id + 0x7000) & 0xFFFF)

    marks = 0
    inner_marks = 0
    for (bx, bz), items in grids.items():
        for u, item in enumerate(items):
            x, z = u % 16, u // 16
            if MARK_FIRST <= item <= MARK_LAST:
                marks += 1
                inner_marks += 1 <= x <= 14 and 1 <= z <= 14
            elif 0x5000 <= item <= 0x50FF and item not in owners:
                broken.append("block (%d, %d) unit (%d, %d): house 0x%04X without its villager" % (bx, bz, x, z, item))
    if homeless and inner_marks:
        broken.append("villagers %s have no house while %d places are free" % (homeless, inner_marks))
    places = image[L.HOUSE_PLACE_NUM]
    if places != houses + marks:
        broken.append("%d house places were found, now %d houses and %d free places" % (places, houses, marks))

    for i, npc_id, _, _ in villagers:
        n = npc_id & 0xFFF
        if npc_id < ADDED_FIRST and not image[L.NPC_HAVE_APPEARED + n // 8] >> (n % 8) & 1:
            broken.append("villager %d (0x%04X) lives here but has not appeared" % (i, npc_id))
    return broken, len(villagers), houses, marks


def main(argv):
    new_town = "--new" in argv
    args = [a for a in argv if a != "--new"]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    path = os.path.join(args[0], L.FILE)
    image = L.read_town_image(args[0])
    if image is None:
        return 2
    broken, count, houses, marks = check(image, new_town)
    for line in broken:
        print(line)
    print("%s: %d villagers, %d houses, %d free places, %d broken" % (path, count, houses, marks, len(broken)))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
