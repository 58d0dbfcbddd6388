"""The towns she leaves from: the train trip's two towns (PINE on card A,
OAK on card B) and the island town with its dock, the sea and house 0's
island PALM with its cottages and villager."""
import struct

import card_layout as L

from .files import OTHER, SAVE_TIME, THIS, town_file, town_image
from .home import (ANIMAL_MEMORIES, CARD_SAVED, COMBI_WORDS, HOMES, HOME_BOARD_TEXT, HOME_FLAGS, HOME_SAVED, IN_TOWN,
    MONEY, NET, POCKETS, SHOVEL, town_day_image)
from .field import LAST_RENEWAL
from .villagers import (DELIVERIES, DELIVERY_NUM, DELIVERY_SIZE, ERRANDS, ERRAND_SIZE, ERRAND_VILLAGERS, QUEST_FREE,
    put_errand_town)


# The trip's two towns, each with the errand town's station, plaza and shop
# blocks (the e2e disc's first-day combination words) and its player at
# home, saved there: PINE on card A, where ANNA's first job is over (the
# station master offers her a trip) and the passenger of her first trip
# from home is the guide (bit 0 of her state flags: the masked cat came
# last time); OAK on card B, BERT's town, with a villager of its own.
# ANNA carries a net, a shovel and an apple and TRIP_BELLS bells.
STATE_FLAGS, MASK_CAT_CAME = 8904, 0x1
# Her visited towns (8 entries of a name and an id, oldest first): PINE,
# then OAK, whose map she has, so that the trip's arrivals move each town
# she arrives in to the newest place.
MAP_LIST = 4468
TRIP_BELLS = 1234
APPLE = 0x2800
OAK_VILLAGER = (0xE0B8, b"BOB   ", 1, (12, 13))
# The station building (its item) in the station's block (grid 2), west of
# the platform where the station master stands.
STATION_GRID, STATION = 2, ((1, 3), 0x5809)


def trip_town_image(town, villagers, pockets=(), bells=0, maps=()):
    """A town of the trip: `town` (name, id, player) with the station's
    blocks, the plaza's houses and the shop, its player at home and saved
    in house 0, `villagers` (id, name, looks, house unit) in the plaza."""
    land_name, land_id, _ = town
    img = town_image(town)
    img[L.PLAYERS + IN_TOWN] = 1
    for p in range(1, 4):
        at = L.PLAYERS + p * L.PLAYER_SIZE
        img[at:at + 16] = L.personal_id(b" " * 6, b" " * 6, 0xFFFF, 0xFFFF)
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[HOMES + HOME_BOARD_TEXT:HOMES + HOME_BOARD_TEXT + 64] = b" " * 64
    img[CARD_SAVED] = 1
    put_errand_town(img, land_name, land_id, villagers)
    struct.pack_into("<H", img, L.ITEM_GRIDS + STATION_GRID * L.GRID_SIZE + 2 * (STATION[0][1] * 16 + STATION[0][0]),
                     STATION[1])
    player = L.PLAYERS
    for e in range(5):
        img[player + ERRANDS + e * ERRAND_SIZE] = QUEST_FREE
    for d in range(DELIVERY_NUM):
        img[player + DELIVERIES + d * DELIVERY_SIZE] = QUEST_FREE
    for slot, item in enumerate(pockets):
        struct.pack_into("<H", img, player + POCKETS + 2 * slot, item)
    struct.pack_into("<I", img, player + MONEY, bells)
    struct.pack_into("<I", img, player + STATE_FLAGS, MASK_CAT_CAME)
    for i, (name, town_id, _) in enumerate(maps):
        struct.pack_into("<6sH", img, player + MAP_LIST + 8 * i, name, town_id)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def trip_files():
    """trip_town (PINE, card A) and trip_town_b (OAK, card B)."""
    return {"trip_town": town_file(THIS, image=trip_town_image(THIS, ERRAND_VILLAGERS[:1], (NET, SHOVEL, APPLE),
                                                                 TRIP_BELLS, (THIS, OTHER))),
            "trip_town_b": town_file(OTHER, image=trip_town_image(OTHER, [OAK_VILLAGER]))}


# The island town: town_day's town with the boat's pier in the block of the
# town's south-east corner (DOCK_BLOCK, the e2e disc's DOCK_COMBI, the
# boat on the pier's water unit), the sea south of it (SEA_COMBI, row 7
# and the west of row 8) and the island's two blocks in row 8
# (ISLAND_COMBIS: the combination words the boat trip names for the
# island's ground variant 0). House 0's island, PALM, is ANNA's: it is
# there (flag bit 0), its record names house 0, its villager
# ISLAND_VILLAGER wanders the island (its day record all 0xFF), and its
# grids hold her cottage, the villager's cottage, the boat that takes her
# back (on the water unit where the trip ends) and an apple where she steps
# off the boat
# (ISLAND_ITEMS, by grid 0 or 1, unit and item).
DOCK_BLOCK, DOCK_COMBI, SEA_COMBI = (5, 6), 0xC9, 0xCA
ISLAND_COMBIS = {(4, 8): 0xCB, (5, 8): 0xCC}
BOAT, DOCK_BOAT_UNIT = 0x584F, (5, 10)
ISLAND_RECORD, ISLAND_NAME = 8736, b"PALM  "
ISLAND_GRIDS, ISLAND_ANIMAL, ISLAND_FLAGS, ISLAND_HOUSE, ISLAND_NPC_DAY = 16, 3872, 5605, 5628, 5632
ISLAND_SPARE = 5603
ISLAND_MEMORY_SLOTS, ISLAND_GIVEN_SLOTS = 28, 0x0003
ISLAND_VILLAGER = (0xE001, b"KIKI  ", 1)
# Its home unit: the unit in front of its cottage's door.
ISLAND_VILLAGER_HOME_UNIT = (8, 10)
# ANNA carries a lamp in her fourth pocket, the piece the villager's room
# wants for its third slot (the e2e disc's ISLAND_ROOM_WANTED): its first
# talk of the visit asks her for it.
ISLAND_LAMP, ISLAND_LAMP_POCKET = 0x158C, 3
ISLAND_ITEMS = [(1, (11, 5), BOAT), (1, (5, 9), 0x5850), (0, (8, 8), 0x5851), (1, (12, 6), APPLE)]
# The floor layer of her cottage's room in the island record (after the
# cottage's 8-byte head), and the room's return door units.
ISLAND_COTTAGE_FLOOR = 1048
COTTAGE_EXIT_UNITS = [(x, 10) for x in (4, 5, 6)]


def island_town_image():
    img = town_day_image()
    for (bx, bz), word in [(DOCK_BLOCK, DOCK_COMBI)] + [((bx, 7), SEA_COMBI) for bx in range(1, 6)] + \
            [((bx, 8), SEA_COMBI) for bx in range(1, 4)] + list(ISLAND_COMBIS.items()):
        struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), word)
    bx, bz = DOCK_BLOCK
    ux, uz = DOCK_BOAT_UNIT
    struct.pack_into("<H", img, L.ITEM_GRIDS + ((bz - 1) * 5 + bx - 1) * L.GRID_SIZE + 2 * (uz * 16 + ux), BOAT)
    island = HOMES + ISLAND_RECORD
    img[island:island + 6] = ISLAND_NAME
    img[island + 6:island + 16] = img[L.LAND_NAME:L.LAND_NAME + 10]
    for grid, (ux, uz), item in ISLAND_ITEMS:
        struct.pack_into("<H", img, island + ISLAND_GRIDS + 512 * grid + 2 * (uz * 16 + ux), item)
    npc_id, name, looks = ISLAND_VILLAGER
    at = island + ISLAND_ANIMAL
    land_name, land_id, _ = THIS
    struct.pack_into("<HH6s", img, at, npc_id, land_id, land_name)
    img[at + L.ANIMAL_LOOKS] = looks
    img[at + 12:at + 18] = name
    # Its home: the unit in front of its cottage's door, in the island's
    # first block (a byte, block x, block z, unit x, unit row in front).
    img[at + L.ANIMAL_HOME:at + L.ANIMAL_HOME + 5] = bytes([0, 4, 8]) + bytes(ISLAND_VILLAGER_HOME_UNIT)
    # It has met ANNA, who gave it the pieces of its room's two slots (the
    # slot bits at memory byte 28): one of them it sets aside as a present
    # when she arrives.
    memory = at + ANIMAL_MEMORIES
    img[memory:memory + 16] = L.personal_id(THIS[2], land_name, 0xF000, land_id)
    struct.pack_into("<H", img, memory + ISLAND_MEMORY_SLOTS, ISLAND_GIVEN_SLOTS)
    img[island + 5600:island + 5602] = b"\0\0"          # both blocks' ground variant 0
    img[island + ISLAND_SPARE:island + ISLAND_SPARE + 2] = b"\xff\xff"   # no verse sung yet
    img[island + ISLAND_FLAGS] = 0x01
    struct.pack_into("<i", img, island + ISLAND_HOUSE, 0)
    struct.pack_into("<HBB", img, island + ISLAND_NPC_DAY, 0xFFFF, 0xFF, 0xFF)
    # Her cottage's room (the floor layer of the island's cottage): the
    # return door on the row south of where she comes in.
    for ux, uz in COTTAGE_EXIT_UNITS:
        struct.pack_into("<H", img, island + ISLAND_COTTAGE_FLOOR + 2 * (uz * 16 + ux), 0x4080)
    struct.pack_into("<H", img, L.PLAYERS + POCKETS + 2 * ISLAND_LAMP_POCKET, ISLAND_LAMP)
    img[LAST_RENEWAL:LAST_RENEWAL + 8] = SAVE_TIME
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img
