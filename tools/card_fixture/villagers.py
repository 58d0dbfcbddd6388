"""The villagers and their houses: the first-job town (the station, its
plaza's houses and the shop, two villagers who do not know ANNA yet, her
first job), ELLA's house in the whole town, ELLA as the neighbour north of
ANNA's door, and the six villagers of the days stage."""
import struct

import card_layout as L
from ko_game_text import ko_text

from .files import SAVE_TIME, THIS, town_file
from .home import (ANIMAL_MEMORIES, CARD_SAVED, COMBI_WORDS, DOOR_GRID, HOMES, HOME_FLAGS, HOME_SAVED, HOME_VILLAGER,
    POCKETS, TREE_UNIT, home_town_image, town_day_image)
from .field import LAST_RENEWAL
from .town_full import SHOP_EXCHANGE_DAY, SHOP_GOODS, SHOP_RECORD, town_full_image


# The errand town's blocks (x, z) and their combination words (the disc's
# first-day numbers): the shop west of the station, the station, and the
# plaza below it.
ERRAND_BLOCKS = {(2, 1): 0xBE, (3, 1): 0xBF, (3, 2): 0xC0}
# Items of the saved grids (blocks x 1-5, z 1-6): the plaza's player houses
# and the shop, at their units.
PLAZA_GRID, SHOP_GRID = 7, 1
PLAZA_HOUSES = {(3, 4): 0x5800, (12, 4): 0x5801, (3, 9): 0x5802, (12, 9): 0x5803}
SHOP = ((8, 8), 0x5804)
# The villagers (id, name, looks, house unit in the plaza): a house is the
# villager's id + 0x7000 with a ring of blocked units and its front unit
# south-west of it; the villager's home bytes name the unit below it.
ERRAND_VILLAGERS = [(0xE000, b"ELLA  ", 0, (3, 13)), (0xE0B8, b"BOB   ", 1, (12, 13))]
HOUSE_FRONT, HOUSE_RING = 0xA012, 0xFFFF
# ANNA's work clothes and old shirt; her first-job record (the first errand
# record) and the event word whose bit 2 marks player 0's first job.
CLOTH = 4086
WORK_CLOTH, OLD_SHIRT = 0x2410, 0x2408
ERRANDS, ERRAND_SIZE = 1476, 120
DELIVERIES, DELIVERY_SIZE, DELIVERY_NUM = 156, 88, 15
QUEST_FREE = 3
ERRAND_TYPE, GREETING_JOB = 1, 10
ERRAND_CHAIN_FIRST_JOB = 2
EVENT_FLAGS, FIRST_JOB_FLAG = 140408, 1 << 2


def put_errand_town(img, land_name, land_id, villagers):
    """The errand town's blocks on `img`: the station, plaza and shop
    combination words, the plaza's houses, the shop, and `villagers` (id,
    name, looks, house unit) each in a house of the plaza."""
    for (bx, bz), word in ERRAND_BLOCKS.items():
        struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), word)

    def put(grid, ux, uz, item):
        struct.pack_into("<H", img, L.ITEM_GRIDS + grid * L.GRID_SIZE + 2 * (uz * 16 + ux), item)

    for (ux, uz), item in PLAZA_HOUSES.items():
        put(PLAZA_GRID, ux, uz, item)
    put(SHOP_GRID, *SHOP[0], SHOP[1])
    for i, (npc_id, name, looks, (ux, uz)) in enumerate(villagers):
        at = L.ANIMALS + i * L.ANIMAL_SIZE
        struct.pack_into("<HH6s", img, at, npc_id, land_id, land_name)
        img[at + L.ANIMAL_LOOKS] = looks
        img[at + 12:at + 18] = name
        img[at + L.ANIMAL_HOME + 1:at + L.ANIMAL_HOME + 5] = bytes((3, 2, ux, uz + 1))
        for dz in (-1, 0, 1):
            for dx in (-1, 0, 1):
                ring = HOUSE_FRONT if (dx, dz) == (-1, 1) else HOUSE_RING
                put(PLAZA_GRID, ux + dx, uz + dz, (npc_id + 0x7000) & 0xFFFF if dx == dz == 0 else ring)
    img[L.NOW_NPC_MAX] = len(villagers)


def errand_town_image():
    """home_town's image with the plaza, the shop, two villagers in their
    houses and ANNA's first job waiting at the shop for its next task."""
    img = home_town_image()
    land_name, land_id, _ = THIS
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[CARD_SAVED] = 1
    put_errand_town(img, land_name, land_id, ERRAND_VILLAGERS)
    player = L.PLAYERS
    struct.pack_into("<H", img, player + CLOTH, WORK_CLOTH)
    struct.pack_into("<H", img, player + POCKETS, OLD_SHIRT)
    # The first job's record: the greeting job, reported done (progress 0),
    # no target, no item, no pocket (31).
    at = player + ERRANDS
    img[at:at + ERRAND_SIZE] = bytes(ERRAND_SIZE)
    img[at] = GREETING_JOB << 2 | ERRAND_TYPE
    img[at + 54] = ERRAND_CHAIN_FIRST_JOB << 5 | 31
    # The other quest records free, as a new player's are.
    for e in range(1, 5):
        img[player + ERRANDS + e * ERRAND_SIZE] = QUEST_FREE
    for d in range(DELIVERY_NUM):
        img[player + DELIVERIES + d * DELIVERY_SIZE] = QUEST_FREE
    struct.pack_into("<I", img, EVENT_FLAGS, struct.unpack_from("<I", img, EVENT_FLAGS)[0] | FIRST_JOB_FLAG)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The whole town with ELLA at home: her house east of ANNA's door in the
# block of her door, its ring and front unit as the errand town's houses,
# her home bytes naming the unit below it (TOWN_FULL_BUILDINGS stays as
# it is, so the other buildings' towns keep their paths).
TOWN_FULL_VILLAGER_HOUSE = (12, 5)


def town_full_home_image():
    img = town_full_image()
    ux, uz = TOWN_FULL_VILLAGER_HOUSE
    at = L.ANIMALS
    img[at + L.ANIMAL_HOME + 1:at + L.ANIMAL_HOME + 5] = bytes((3, 2, ux, uz + 1))
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for dz in (-1, 0, 1):
        for dx in (-1, 0, 1):
            item = HOUSE_FRONT if (dx, dz) == (-1, 1) else HOUSE_RING
            if dx == dz == 0:
                item = (HOME_VILLAGER + 0x7000) & 0xFFFF
            struct.pack_into("<H", img, grid + 2 * ((uz + dz) * 16 + ux + dx), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The neighbour's town: ELLA's house on a unit of the block north of her
# door (block x 3, z 1: grid 2), with its ring and front unit as the errand
# town's houses; the blocks of row 0 take a combination word whose ground
# has no model (a word past the town's own, as the e2e discs give it).
NEIGHBOUR_BLOCK, NEIGHBOUR_GRID, NEIGHBOUR_HOUSE = (3, 1), 2, (8, 6)
EDGE_COMBI = 0xC3


def neighbour_day_image():
    img = town_day_image()
    for bx in range(7):
        struct.pack_into("<H", img, COMBI_WORDS + 2 * bx, EDGE_COMBI)
    ux, uz = NEIGHBOUR_HOUSE
    at = L.ANIMALS
    img[at + L.ANIMAL_HOME + 1:at + L.ANIMAL_HOME + 5] = bytes((*NEIGHBOUR_BLOCK, ux, uz + 1))
    grid = L.ITEM_GRIDS + NEIGHBOUR_GRID * L.GRID_SIZE
    for dz in (-1, 0, 1):
        for dx in (-1, 0, 1):
            item = HOUSE_FRONT if (dx, dz) == (-1, 1) else HOUSE_RING
            if dx == dz == 0:
                item = (HOME_VILLAGER + 0x7000) & 0xFFFF
            struct.pack_into("<H", img, grid + 2 * ((uz + dz) * 16 + ux + dx), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The town of the days stage: six villagers (the least with which one is
# picked to move away), each in a house in the row south of ANNA's door;
# all of looks 0, whose lines the test disc's host speaks; the town last
# renewed at its save, and the shop's goods laid out then. The apple tree
# south of her door was shaken bare (its first grown item without fruit):
# it bears fruit again after three nights.
DAYS_VILLAGERS = [(0xE000, b"ELLA  "), (0xE001, b"FINN  "), (0xE002, b"GUS   "), (0xE003, b"HANA  "),
                  (0xE004, b"IVY   "), (0xE005, b"JADE  ")]
DAYS_HOUSE_ROW, DAYS_HOUSE_COLUMNS = 13, (1, 4, 7, 10, 13)
DAYS_LAST_HOUSE = (13, 9)
BARE_APPLE_TREE = 0x0809
# The villager picked to move out: none yet (the next start picks one).
DAYS_MOVING_OUT = 45
DAYS_GOODS = 0x2200
# Every villager has met ANNA (its first memory is hers), so that a new
# villager may move in; the free house plot it gets, a reserve mark in the
# block of her door (its house goes on the unit below).
DAYS_RESERVE_PLOT, DAYS_RESERVE_MARK = (9, 9), 0x5810


def days_town_image():
    img = town_day_image()
    land_name, land_id, _ = THIS
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    units = [(ux, DAYS_HOUSE_ROW) for ux in DAYS_HOUSE_COLUMNS] + [DAYS_LAST_HOUSE]
    for i, ((npc_id, name), (ux, uz)) in enumerate(zip(DAYS_VILLAGERS, units)):
        at = L.ANIMALS + i * L.ANIMAL_SIZE
        struct.pack_into("<HH6s", img, at, npc_id, land_id, land_name)
        img[at + L.ANIMAL_LOOKS] = 0
        img[at + 12:at + 18] = name
        img[at + L.ANIMAL_HOME + 1:at + L.ANIMAL_HOME + 5] = bytes((3, 2, ux, uz + 1))
        img[at + ANIMAL_MEMORIES:at + ANIMAL_MEMORIES + 16] = L.personal_id(THIS[2], land_name, 0xF000, land_id)
        for dz in (-1, 0, 1):
            for dx in (-1, 0, 1):
                item = HOUSE_FRONT if (dx, dz) == (-1, 1) else HOUSE_RING
                if dx == dz == 0:
                    item = (npc_id + 0x7000) & 0xFFFF
                struct.pack_into("<H", img, grid + 2 * ((uz + dz) * 16 + ux + dx), item)
    ux, uz = DAYS_RESERVE_PLOT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), DAYS_RESERVE_MARK)
    # The other records are free as the game leaves a cleared one: no home.
    for i in range(len(DAYS_VILLAGERS), L.ANIMAL_NUM):
        at = L.ANIMALS + i * L.ANIMAL_SIZE + L.ANIMAL_HOME
        img[at + 1:at + 5] = b"\xff" * 4
    img[L.NOW_NPC_MAX] = len(DAYS_VILLAGERS)
    ux, uz = TREE_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), BARE_APPLE_TREE)
    img[DAYS_MOVING_OUT] = 0xFF
    img[LAST_RENEWAL:LAST_RENEWAL + 8] = SAVE_TIME
    struct.pack_into("<H", img, SHOP_RECORD + SHOP_GOODS, DAYS_GOODS)
    img[SHOP_RECORD + SHOP_EXCHANGE_DAY:SHOP_RECORD + SHOP_EXCHANGE_DAY + 8] = SAVE_TIME
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def days_files():
    return {"days_town": town_file(THIS, image=days_town_image())}


# The Korean town (the "korean" stage's second start): the errand town with
# a Korean name, last saved on 24 October, so that the start on 1 November
# pins the notice of 25 October; five quits without saving counted for ANNA
# and a sixth behind her (her reset code still set), so the start counts it
# and brings the sixth visit, the typed apology.
KOREAN_TOWN = "솔숲"
KOREAN_LAND_NAME = ko_text(KOREAN_TOWN) + b"  "
KOREAN_SAVE_TIME = struct.pack("<BBBBBBH", 0, 0, 12, 24, 6, 10, 2026)
RESET_COUNT, RESET_CODE = 19, 4196
KOREAN_RESETS = 5
# The notice board (15 notices of 118 bytes: the text, then the time at
# 110), every notice free as a new town's board past its first notices, and
# the times of the last automatic notices' run, in the town and as the start
# saw it.
NOTICE_BOARD, NOTICE_SIZE, NOTICE_NUM, NOTICE_TEXT, NOTICE_TIME = 40000, 118, 15, 96, 110
NOTICE_LAST_RUN, NOTICE_LAST_RUN_SEEN = 143246, 185976


def korean_town_image():
    img = errand_town_image()
    land_name = THIS[0]
    at = img.find(land_name)
    while at >= 0:
        img[at:at + len(land_name)] = KOREAN_LAND_NAME
        at = img.find(land_name, at + len(land_name))
    img[L.HEADER_TIME:L.HEADER_TIME + 8] = KOREAN_SAVE_TIME
    img[L.PLAYERS + RESET_COUNT] = KOREAN_RESETS
    for n in range(NOTICE_NUM):
        at = NOTICE_BOARD + n * NOTICE_SIZE
        img[at:at + NOTICE_TEXT] = b" " * NOTICE_TEXT
        img[at + NOTICE_TIME:at + NOTICE_TIME + 8] = b"\xff" * 8
    for at in (NOTICE_LAST_RUN, NOTICE_LAST_RUN_SEEN):
        img[at:at + 8] = KOREAN_SAVE_TIME
    struct.pack_into("<I", img, L.PLAYERS + RESET_CODE, 0x1234)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img
