#!/usr/bin/env python3
"""Checks the villager and post records of a town file on a memory card.

    check_town_records.py FOLDER

FOLDER is a card folder holding the town file. Its main town image is read
and checked for the rules every saved town keeps:

- the sick villager (the sick record's identity) lives in the town, or
  nobody is sick (a free identity, or level 5);
- the post office keeps at most five letters, and its counts agree with the
  letters it holds;
- the police box holds only kept kinds of item (kinds 1-3), at most 20,
  packed from the front.

Prints one line per broken rule and a summary line; the exit status is 1
when a rule broke, 2 when the file cannot be read."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_layout as L  # noqa: E402

ANIMALS, ANIMAL_SIZE, ANIMAL_NUM = 115024, 1664, 15
ANIMAL_ID = 20                     # npc id, town id, town name, -, looks, name, name id, pad
POST_OFFICE, MAIL_SIZE, KEEP_MAIL = 140712, 186, 5
MAIL_TO_KIND, MAIL_TYPE, MAIL_FREE = 16, 38, 255
POLICE_BOX, POLICE_ITEMS = 142036, 20
SICK = 185996
SICK_LEVEL = 126


def villager(npc_id):
    return npc_id != 0 and npc_id >> 12 == 0xE


def check(image):
    broken = []
    ids = [image[ANIMALS + i * ANIMAL_SIZE:ANIMALS + i * ANIMAL_SIZE + ANIMAL_ID] for i in range(ANIMAL_NUM)]
    sick_id = image[SICK:SICK + ANIMAL_ID]
    (sick_npc,) = struct.unpack_from("<H", sick_id)
    level = image[SICK + SICK_LEVEL]
    if villager(sick_npc) and level <= 4:
        if sick_id not in [i for i in ids if villager(struct.unpack_from("<H", i)[0])]:
            broken.append("sick villager 0x%04X does not live in the town" % sick_npc)
    elif villager(sick_npc) and level != 5:
        broken.append("sick record of 0x%04X has level %d" % (sick_npc, level))

    keep_sum, other_sum, houses = struct.unpack_from("<HHH", image, POST_OFFICE)
    kept = []
    for k in range(KEEP_MAIL):
        at = POST_OFFICE + 8 + k * MAIL_SIZE
        if image[at + MAIL_TYPE] != MAIL_FREE:
            kept.append(image[at + MAIL_TO_KIND])
    if keep_sum + other_sum > KEEP_MAIL:
        broken.append("post office counts %d + %d letters" % (keep_sum, other_sum))
    if keep_sum > len(kept) or keep_sum != sum(1 for kind in kept if kind == 0):
        broken.append("post office counts %d kept letters for players, holds %d" % (keep_sum, len(kept)))
    if houses & ~0xF:
        broken.append("post office waits for houses 0x%04X" % houses)

    items = struct.unpack_from("<%dH" % POLICE_ITEMS, image, POLICE_BOX)
    seen_empty = False
    for n, item in enumerate(items):
        if item == 0:
            seen_empty = True
        elif seen_empty:
            broken.append("police box item %d (0x%04X) after an empty place" % (n, item))
        elif not 1 <= item >> 12 <= 3:
            broken.append("police box item %d is 0x%04X" % (n, item))
    return broken, sick_npc if villager(sick_npc) and level <= 4 else None, len(kept), sum(1 for i in items if i)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    path = os.path.join(sys.argv[1], L.FILE)
    image = L.read_town_image(sys.argv[1])
    if image is None:
        return 2
    broken, sick, kept, items = check(image)
    for line in broken:
        print(line)
    print("%s: sick %s, %d kept letters, %d police-box items, %d broken"
          % (path, "none" if sick is None else "0x%04X" % sick, kept, items, len(broken)))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
