"""The museum's towns: its unit and display record (the aquarium's fish,
the insects, a fossil and a painting), the mailboxes in its view, and the
curator's town with things to give in her pockets."""
import struct

import card_layout as L

from .files import THIS, town_file
from .home import DOOR_GRID, HOMES, POCKETS, home_town_image
from .post import HOME_MAILBOX, HOME_RECORD, MAILBOX_LETTERS, MAIL_FREE, MAIL_SIZE, MAIL_TYPE
from .town_full import town_full_image


# The museum's town: the museum on a unit of the block of her door, east
# of her house, and the aquarium's display record: fish 0, 2, 11, 31 and
# 37 given by ANNA (player 1) and fish 3 by a player who has left (5);
# then the frog, the eel, a goldfish, the octopus and the jellyfish, ANNA's
# too. Each fish takes a nibble, the even fish the low one. In her pockets,
# beside the net and shovel, an item of the goldfish's food's kind (item
# kind 2, category 8) that is not the carps' food (0x2806).
MUSEUM_ITEM, MUSEUM_UNIT = 0x584A, (11, 6)
# The museum stage's town adds ANNA's house's mailbox south-west of the
# museum, in its view (museum_mailbox_town; the aquarium's town keeps
# without it, as its fish swim by the town's shared random draws).
MAILBOX_ITEM, MAILBOX_UNIT = 0xA000, (9, 13)
# The mailbox of the town's second house, which no one owns, stands east of
# her: its ten letters' type bytes say free, and the post office delivers
# the letters it keeps to her house, so its flag stays down while hers
# waves over the letters the day brings.
EMPTY_MAILBOX_ITEM, EMPTY_MAILBOX_UNIT = 0xA001, (13, 13)
MUSEUM_FISH_RECORD = 143280 + 21
MUSEUM_FISH = {0: 1, 2: 1, 3: 5, 11: 1, 31: 1, 37: 1, 33: 1, 26: 1, 23: 1, 45: 1, 35: 1}
MUSEUM_BAIT, MUSEUM_BAIT_SLOT = 0x2800, 5


# The museum's other rooms in the same record: insects 0 and 25 given by
# ANNA and 27 by a player who has left, the stag beetles 21 and 29 (a pair
# on the first trunk) by ANNA, fossil 0 by ANNA, painting 0 by a player who
# has left (the fossils from byte 0, the paintings from 13, the insects from
# 46; a nibble each as the fish).
MUSEUM_DISPLAY_RECORD = 143280
MUSEUM_ROOMS_DISPLAY = {"fossil": (0, {0: 1}), "art": (13, {0: 5}),
                        "insect": (46, {0: 1, 25: 1, 27: 5, 21: 1, 29: 1})}


def museum_rooms_display(img):
    for at, shown in MUSEUM_ROOMS_DISPLAY.values():
        for n, donor in shown.items():
            img[MUSEUM_DISPLAY_RECORD + at + n // 2] |= donor << (4 * (n & 1))


def museum_town_image():
    img = home_town_image()
    museum_rooms_display(img)
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    ux, uz = MUSEUM_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), MUSEUM_ITEM)
    for fish, donor in MUSEUM_FISH.items():
        img[MUSEUM_FISH_RECORD + fish // 2] |= donor << (4 * (fish & 1))
    struct.pack_into("<H", img, L.PLAYERS + POCKETS + 2 * MUSEUM_BAIT_SLOT, MUSEUM_BAIT)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The curator's town: the whole town (saved as the game saves it) with the
# museum's unit and display record of museum_town and, in ANNA's pockets
# after the aquarium's food, a fish the museum lacks (fish 1), an insect it
# lacks (insect 0) and a second fish 1, which the museum then holds.
MUSEUM_INSECT_RECORD = 143280 + 46
DONATE_FISH, DONATE_INSECT = 0x2301, 0x2D00
DONATE_POCKETS = {6: DONATE_FISH, 7: DONATE_INSECT, 8: DONATE_FISH}


def museum_donate_town_image():
    img = town_full_image()
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    ux, uz = MUSEUM_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), MUSEUM_ITEM)
    for fish, donor in MUSEUM_FISH.items():
        img[MUSEUM_FISH_RECORD + fish // 2] |= donor << (4 * (fish & 1))
    struct.pack_into("<H", img, L.PLAYERS + POCKETS + 2 * MUSEUM_BAIT_SLOT, MUSEUM_BAIT)
    for slot, item in DONATE_POCKETS.items():
        struct.pack_into("<H", img, L.PLAYERS + POCKETS + 2 * slot, item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def museum_donate_files():
    return {"museum_donate_town": town_file(THIS, image=museum_donate_town_image())}


def museum_mailbox_town_image():
    img = museum_town_image()
    ux, uz = MAILBOX_UNIT
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), MAILBOX_ITEM)
    ux, uz = EMPTY_MAILBOX_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), EMPTY_MAILBOX_ITEM)
    house = EMPTY_MAILBOX_ITEM - 0xA000
    for letter in range(MAILBOX_LETTERS):
        img[HOMES + house * HOME_RECORD + HOME_MAILBOX + letter * MAIL_SIZE + MAIL_TYPE] = MAIL_FREE
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img
