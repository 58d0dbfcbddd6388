"""A player's own things: her record's savings, loan, orders, fortune,
catalog marks and designs' places; her full pockets for the chief, her
catches for the fish trophy, her catalog and an order at the shop; her
house's floors and the pieces in its room."""
import struct

import card_layout as L

from .files import THIS, town_file
from .home import (CARD_SAVED, DESIGN_ORDER, DOOR_GRID, HOMES, HOME_FLAGS, HOME_SAVED, MONEY, NET, POCKETS,
    home_town_image, saved_at_home, town_day_image)
from .town_full import town_full_image
from .villagers import errand_town_image


# Places in a player's record: her savings and loan; her catalog orders and
# fortune; the furniture, wallpaper and song marks; her designs and their
# order.
SAVINGS, LOAN = 4532, 152
ORDERS, FORTUNE, FTR_MARKS, WALL_MARKS, SONG_MARKS, DESIGNS = 4122, 4116, 4232, 4412, 4444, 4544


# The chief's town: home_town with ANNA's fifteen pockets full, so that
# the chief at his event has no room for his keepsake (until she drops
# one); saved at home, so that quitting saves what he gave.
CHIEF_POCKET_ITEM = NET


def chief_town_image():
    img = home_town_image()
    saved_at_home(img)
    struct.pack_into("<15H", img, L.PLAYERS + POCKETS, *([CHIEF_POCKET_ITEM] * 15))
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The present town: ANNA has caught every fish (the 48 collection bits from
# FISH_FIRST_BIT of her furniture-collection words) and has not won the
# fish trophy: coming out of her house she is met with the reward.
FTR_COLLECT, FISH_FIRST_BIT, FISH_KINDS = 4232, 802, 48


def present_town_image():
    img = town_day_image()
    at = L.PLAYERS + FTR_COLLECT
    for bit in range(FISH_FIRST_BIT, FISH_FIRST_BIT + FISH_KINDS):
        word = at + 4 * (bit >> 5)
        value = struct.unpack_from("<I", img, word)[0] | 1 << (bit & 31)
        struct.pack_into("<I", img, word, value)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The catalog town: home_town with ANNA's catalog holding the five furniture
# rows of the catalog disc (make_e2e_disc.py) and one piece no row names.
CATALOG_FURNITURE = (214, 195, 218, 25, 12, 999)


def catalog_town_image():
    img = home_town_image()
    at = L.PLAYERS + FTR_COLLECT
    for bit in CATALOG_FURNITURE:
        word = at + 4 * (bit >> 5)
        value = struct.unpack_from("<I", img, word)[0] | 1 << (bit & 31)
        struct.pack_into("<I", img, word, value)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The catalog's flat pages: catalog_town with one piece on each of the
# wallpaper, carpet, stationery and music pages (wallpaper 3 and carpet 2,
# whose pictures the e2e disc's "catalog_pages" variant holds, stationery 5,
# music 3), as bit numbers of each kind's bit array in her record.
FLAT_COLLECT = {4412: (3,), 4424: (2,), 4436: (5,), 4444: (3,)}


def catalog_pages_town_image():
    img = catalog_town_image()
    for at, bits in FLAT_COLLECT.items():
        for bit in bits:
            word = L.PLAYERS + at + 4 * (bit >> 5)
            struct.pack_into("<I", img, word, struct.unpack_from("<I", img, word)[0] | 1 << (bit & 31))
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The clerk's order town: the catalog town with the small shop in the
# block of her door (as in the buildings town), her house saved, bells
# for one order and a loan still open, so that the clerk greets her with
# his plain line rather than a house offer.
ORDER_SHOP = ((2, 2), 0x5804)
ORDER_BELLS, ORDER_LOAN = 5000, 1000


def order_town_image():
    img = catalog_town_image()
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[CARD_SAVED] = 1
    (ux, uz), item = ORDER_SHOP
    struct.pack_into("<H", img, L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE + 2 * (uz * 16 + ux), item)
    struct.pack_into("<I", img, L.PLAYERS + MONEY, ORDER_BELLS)
    struct.pack_into("<I", img, L.PLAYERS + LOAN, ORDER_LOAN)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# Her house with its floors (stage "house_floors"): town_full with ANNA's
# house (house 0's item, 0x5800) on the unit of the block of her door whose
# door step is where she comes out (TOWN_PLAYER_PLACE of the test disc), its
# basement built (the flag byte's bit 3: the size-3 house then has its upper
# floor and its basement, each reached by stairs), each floor's layer 0 the
# walls, opening and stairs a house the game set up holds for its size, and
# one plain piece of furniture in her pockets to put down in her room: in
# the first place of their last row, where the pockets' hand starts; her
# record rack holds a few songs.
HOUSE_FLOORS_HOUSE_UNIT = (3, 3)
HOME_BASEMENT = 0x08
HOME_ROOMS, ROOM_SIZE, ROOM_LAYER_SIZE = 48, 2216, 552
HOUSE_FLOORS_PIECE = 0x1010  # furniture index 4 (the test disc's plain piece), facing south
HOUSE_FLOORS_POCKET = 10
# Her house's record rack: the records of the first nine songs and the live
# form of the third (the music player's list shows seven of the nine rows).
HOME_MUSIC_BOX = 8684
HOUSE_FLOORS_RECORDS = tuple(range(9))
HOUSE_FLOORS_LIVE = (2,)
# Each floor's walls ("#" 0xFFFE), the two-by-two opening ("D" 0xFE1E), the
# stairs ("X" 0x4000, "Y" 0x4001) and the way out ("E" 0x4080), rows from the
# north wall down: the ground floor of sizes 2 and 3, the upper floor, the
# basement.
HOUSE_FLOOR_ROWS = [
    ["##########"] + ["#........#"] * 8 + ["#Y##DD##X#", "####DD####", "...#EE#", "...####"],
    ["########"] + ["#......#"] * 6 + ["X##DD###", "###DD#", "..####"],
    ["##########"] + ["#........#"] * 8 + ["####DD##X#", "...#DD####", "...####"],
]
HOUSE_FLOOR_LEGEND = {"#": 0xFFFE, "D": 0xFE1E, "X": 0x4000, "Y": 0x4001, "E": 0x4080}


def house_floor_items(rows):
    """{(unit x, unit z): item} of a floor's template rows."""
    return {(x, z): HOUSE_FLOOR_LEGEND[c] for z, row in enumerate(rows) for x, c in enumerate(row)
            if c in HOUSE_FLOOR_LEGEND}


def house_floors_image():
    img = town_full_image()
    img[HOMES + HOME_FLAGS] |= HOME_BASEMENT
    for floor, rows in enumerate(HOUSE_FLOOR_ROWS):
        layer = HOMES + HOME_ROOMS + floor * ROOM_SIZE
        img[layer:layer + 512] = bytes(512)
        for (ux, uz), item in house_floor_items(rows).items():
            struct.pack_into("<H", img, layer + 2 * (uz * 16 + ux), item)
    struct.pack_into("<H", img, L.PLAYERS + POCKETS + 2 * HOUSE_FLOORS_POCKET, HOUSE_FLOORS_PIECE)
    rack = [0] * 5
    for bit in HOUSE_FLOORS_RECORDS + tuple(70 + song for song in HOUSE_FLOORS_LIVE):
        rack[bit // 32] |= 1 << (bit % 32)
    struct.pack_into("<5I", img, HOMES + HOME_MUSIC_BOX, *rack)
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    ux, uz = HOUSE_FLOORS_HOUSE_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), 0x5800)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def house_floors_files():
    return {"town_full_floors": town_file(THIS, image=house_floors_image())}


# The room town: errand_town whose house 0 (ANNA's, in the plaza) has the
# two pieces a new house's ground floor starts with on its floor layer:
# (unit x, unit z) in the room, item (furniture index 934 and 1102, facing
# south). Her pockets keep the old shirt in the first and room for more.
ROOM_FLOOR = HOMES + 48  # house 0's main floor, layer 0's items
ROOM_PIECES = {(4, 1): 0x1E98, (1, 1): 0x3138}


def room_town_image():
    img = errand_town_image()
    for (ux, uz), item in ROOM_PIECES.items():
        struct.pack_into("<H", img, ROOM_FLOOR + 2 * (ux + 16 * uz), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img
