"""The towns of the days' events: the harvest festival's square, the radio
exercise's block, the New Year boards, the weekly concert, the week's
turnip prices, the weeds that bring the night ghost, and the villagers'
homes for the Halloween visits."""
import struct

import card_layout as L

from .files import THIS
from .home import COMBI_WORDS, DOOR_GRID, POCKETS, home_town_image, saved_at_home, town_day_image


# The harvest town: the block east of her door (x 4, z 2) names the e2e
# disc's event-square combination word.
HARVEST_BLOCK, HARVEST_COMBI = (4, 2), 0xC2


def harvest_town_image():
    img = town_day_image()
    bx, bz = HARVEST_BLOCK
    struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), HARVEST_COMBI)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The radio exercise's town: the block east of her door (x 4, z 2) names
# the e2e disc's shrine-block combination word; saved at home, so that
# quitting saves the mayor's stamp card.
RADIO_BLOCK, RADIO_COMBI = (4, 2), 0xE4


def radio_town_image():
    img = home_town_image()
    saved_at_home(img)
    bx, bz = RADIO_BLOCK
    struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), RADIO_COMBI)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The New Year's Eve town: the celebration board and the clock board on
# units of the block of her door, and north of her door the winter's snow
# hut, its window lit at night, and a festival's left stall; south of her
# door, near the camera, the island's flag (its cloth near the pole's top
# shows in the top half of the picture taken at her door).
COUNTDOWN = {(9, 3): 0x5832, (12, 3): 0x5833,
             (2, 3): 0x5829,   # the snow hut
             (6, 1): 0x582D,   # the left stall
             (4, 8): 0x584E}   # the flag


def countdown_town_image():
    """home_town's image with the two New Year boards."""
    img = home_town_image()
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for (ux, uz), item in COUNTDOWN.items():
        struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The show's town: the calendar block's weekly event (its type and its
# date, month x 256 + day) is the concert, on 1 November.
CALENDAR_BLOCK, WEEKLY_EVENT, WEEKLY_DATE = 0x2247C, 10, 12
CONCERT, CONCERT_DATE = 71, 11 * 256 + 1


def show_town_image():
    img = home_town_image()
    img[CALENDAR_BLOCK + WEEKLY_EVENT] = CONCERT
    struct.pack_into("<H", img, CALENDAR_BLOCK + WEEKLY_DATE, CONCERT_DATE)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The turnip town: the week's prices (Sunday 100), the week starting on
# Sunday 1 November 2026, the deterministic clock's first day.
KABU_INFO, TURNIP_PRICE = 140232, 100
KABU_WEEK = (0, 0, 0, 1, 0, 11, 2026)  # sec, min, hour, day, weekday, month, year


def turnips_town_image():
    img = town_day_image()
    struct.pack_into("<7HH", img, KABU_INFO, TURNIP_PRICE, 90, 95, 100, 105, 110, 115, 2)
    struct.pack_into("<6BH", img, KABU_INFO + 16, *KABU_WEEK)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The ghost town: the night ghost keeps away from a town with fewer than
# eight weeds; these lie in a row in block x 1, z 1 (grid 0).
WEED, GHOST_WEEDS = 0x0008, 8


def ghost_town_image():
    img = town_day_image()
    for ux in range(GHOST_WEEDS):
        struct.pack_into("<H", img, L.ITEM_GRIDS + 2 * ux, WEED)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The Halloween town: ELLA (0xE000, looks 0) and BOB (0xE0B8, looks 1) have
# their home units in the block of ANNA's door, south-east of it (there are
# no houses: the costumed villagers come out where their homes are).
HALLOWEEN_VILLAGERS = [(0xE000, b"ELLA  ", 0, (8, 8)), (0xE0B8, b"BOB   ", 1, (11, 8))]


def halloween_town_image():
    img = town_day_image()
    land_name, land_id, _ = THIS
    # Empty pockets: the candy the script gives lands in the first.
    img[L.PLAYERS + POCKETS:L.PLAYERS + POCKETS + 30] = bytes(30)
    for i, (npc_id, name, looks, (ux, uz)) in enumerate(HALLOWEEN_VILLAGERS):
        at = L.ANIMALS + i * L.ANIMAL_SIZE
        struct.pack_into("<HH6s", img, at, npc_id, land_id, land_name)
        img[at + L.ANIMAL_LOOKS] = looks
        img[at + 12:at + 18] = name
        img[at + L.ANIMAL_HOME + 1:at + L.ANIMAL_HOME + 5] = bytes((3, 2, ux, uz))
    img[L.NOW_NPC_MAX] = len(HALLOWEEN_VILLAGERS)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img
