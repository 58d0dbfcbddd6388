"""The demo's town (tools/setup_demo.py, `make demo`): the whole town with
ELLA at home grown into the richest town the town disc shows."""
import struct

import card_layout as L

from .files import THIS, town_file
from .home import APPLE_TREE, COMBI_WORDS, DOOR_GRID, HOME_VILLAGER, POCKETS
from .field import CEDAR, FLOWER
from .villagers import HOUSE_FRONT, HOUSE_RING, TOWN_FULL_VILLAGER_HOUSE, town_full_home_image
from .players import HOUSE_FLOORS_HOUSE_UNIT
from .museum import MUSEUM_ITEM
from .town_full import TOWN_FULL_PAPER
from .outings import STATION


# The demo's town (tools/setup_demo.py, `make demo`): the whole town with
# ELLA at home (town_full_home) grown into the richest one the town disc
# shows: ANNA's house where she comes out (as town_full_floors has it), BOB
# a second villager with his house in the block west of hers, the museum,
# the station, and trees and flowers round her door; the other blocks
# about it keep their ground.
DEMO_VILLAGER = (0xE0B8, b"BOB   ", 0, (12, 13))  # looks 0: the host of the town disc speaks for looks 0
# BOB's house stands in the block west of ANNA's door (the map's block 6, as
# the game keeps villagers' houses out of the players' block 7), so that the
# town map marks it. ELLA's stays in the block of her door, on the unit
# (DEMO_ELLA_HOUSE) from which ELLA's walk brings her up beside ANNA as she
# comes out (the demo stage's arrival shot shows the two of them).
DEMO_VILLAGER_GRID = 6
DEMO_ELLA_HOUSE = (9, 13)
# The town's other blocks alternate between two plain combinations of the
# e2e disc's town variant (TOWN_MAP_COMBIS there), of two block types, so
# that the town map shows two pictures; the block of her door keeps its own.
DEMO_MAP_COMBIS = (0x140, 0x141)
DEMO_MUSEUM_UNIT = (13, 9)
DEMO_STATION_UNIT = (13, 2)
DEMO_TREES = [(7, 12), (1, 5), (14, 1)]
DEMO_FLOWERS = [(6, 7), (7, 7), (8, 7), (6, 8), (8, 8)]
DEMO_APPLE_TREE = (9, 5)
# She carries a sheet of writing paper in her first pocket: once she has
# met ELLA, the address book lists ELLA and a letter can be written to her
# and sent at the post office.
DEMO_PAPER = TOWN_FULL_PAPER


def demo_town_image():
    img = town_full_home_image()
    land_name, land_id, _ = THIS
    npc_id, name, looks, (ux, uz) = DEMO_VILLAGER
    at = L.ANIMALS + L.ANIMAL_SIZE
    struct.pack_into("<HH6s", img, at, npc_id, land_id, land_name)
    img[at + L.ANIMAL_LOOKS] = looks
    img[at + 12:at + 18] = name
    img[at + L.ANIMAL_HOME + 1:at + L.ANIMAL_HOME + 5] = bytes((DEMO_VILLAGER_GRID % 5 + 1, DEMO_VILLAGER_GRID // 5 + 1,
                                                             ux, uz + 1))
    img[L.NOW_NPC_MAX] = 2
    struct.pack_into("<H", img, L.PLAYERS + POCKETS, DEMO_PAPER)

    def put(unit, item, grid_no=DOOR_GRID):
        struct.pack_into("<H", img, L.ITEM_GRIDS + grid_no * L.GRID_SIZE + 2 * (unit[1] * 16 + unit[0]), item)
    for dz in (-1, 0, 1):
        for dx in (-1, 0, 1):
            item = HOUSE_FRONT if (dx, dz) == (-1, 1) else HOUSE_RING
            put((ux + dx, uz + dz), (npc_id + 0x7000) & 0xFFFF if dx == dz == 0 else item, DEMO_VILLAGER_GRID)
    # ELLA's house moves from where town_full_home has it.
    ex, ez = TOWN_FULL_VILLAGER_HOUSE
    if DEMO_ELLA_HOUSE != (ex, ez):
        for dz in (-1, 0, 1):
            for dx in (-1, 0, 1):
                put((ex + dx, ez + dz), 0)
        hx, hz = DEMO_ELLA_HOUSE
        home = L.ANIMALS + L.ANIMAL_HOME
        img[home + 1:home + 5] = bytes((3, 2, hx, hz + 1))
        for dz in (-1, 0, 1):
            for dx in (-1, 0, 1):
                item = HOUSE_FRONT if (dx, dz) == (-1, 1) else HOUSE_RING
                put((hx + dx, hz + dz), (HOME_VILLAGER + 0x7000) & 0xFFFF if dx == dz == 0 else item)
    for bz in range(1, 7):
        for bx in range(1, 6):
            struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), DEMO_MAP_COMBIS[(bx + bz) % 2])
    put(HOUSE_FLOORS_HOUSE_UNIT, 0x5800)
    put(DEMO_MUSEUM_UNIT, MUSEUM_ITEM)
    put(DEMO_STATION_UNIT, STATION[1])
    put(DEMO_APPLE_TREE, APPLE_TREE)
    for unit in DEMO_TREES:
        put(unit, CEDAR)
    for unit in DEMO_FLOWERS:
        put(unit, FLOWER)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def demo_town_file():
    return town_file(THIS, image=demo_town_image())


# The hostile disc's town (its stage "hostile"): the demo's town with a
# waterfall between ELLA's house and the museum, whose material animation
# runs while the two are in view.
HOSTILE_WATERFALL = (11, 11)
WATERFALL = 0x580D


def hostile_town_file():
    img = demo_town_image()
    ux, uz = HOSTILE_WATERFALL
    struct.pack_into("<H", img, L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE + 2 * (uz * 16 + ux), WATERFALL)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return town_file(THIS, image=img)
