"""The home town every other town grows from: ANNA at home with one
villager, ELLA, and the day in town (saved at home, a tree, a board, tools
and bells); with the places in the town's image that most towns set (her
record's pockets and wallet, house 0's record, the block of her door, the
blocks' combination words, a villager's memories)."""
import struct

import card_layout as L

from .files import THIS, town_image


# ANNA's record: at home (she last left by saving there); her eight designs
# in their places in order, as a new game sets them.
IN_TOWN = 4082
DESIGN_ORDER = 8896
HOME_VILLAGER = 0xE000
HOME_VILLAGER_NAME = b"ELLA  "


def home_town_image():
    """this_town's image with ANNA at home, the other three player records
    free and one villager (looks 0), its checksum made again."""
    img = town_image(THIS)
    land_name, land_id, _ = THIS
    img[L.PLAYERS + IN_TOWN] = 1
    img[L.PLAYERS + DESIGN_ORDER:L.PLAYERS + DESIGN_ORDER + 8] = bytes(range(8))
    for p in range(1, 4):
        at = L.PLAYERS + p * L.PLAYER_SIZE
        img[at:at + 16] = L.personal_id(b" " * 6, b" " * 6, 0xFFFF, 0xFFFF)
    at = L.ANIMALS
    struct.pack_into("<HH6s", img, at, HOME_VILLAGER, land_id, land_name)
    img[at + L.ANIMAL_LOOKS] = 0
    img[at + 12:at + 18] = HOME_VILLAGER_NAME
    img[L.NOW_NPC_MAX] = 1
    img[HOMES + HOME_BOARD_TEXT:HOMES + HOME_BOARD_TEXT + 64] = b" " * 64
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# House 0's Wobblet board text: blank, as a house the game set up holds it
# before anyone writes on the board.
HOME_BOARD_TEXT = 8588


# ANNA's pockets and wallet in her record; house 0's record (its owner's
# identity, its flag byte with bit 1 "she has saved here") and the town's
# "saved to a card" byte; the item grid of the block of her door (block
# x 3, z 2: grid 7) and the units of the tree and the board.
POCKETS, MONEY = 100, 148
HOMES, HOME_FLAGS, HOME_SAVED = 41792, 32, 0x02
CARD_SAVED = 0x22B1A
DOOR_GRID = 7
APPLE_TREE, MESSAGE_BOARD, NET, SHOVEL = 0x080C, 0x0007, 0x2200, 0x2202
TREE_UNIT, BOARD_UNIT = (5, 7), (7, 5)
DAY_BELLS = 500


def saved_at_home(img):
    """House 0 ANNA's, where she has saved, and the town saved to a card:
    quitting saves such a town."""
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[CARD_SAVED] = 1


def town_day_image():
    """home_town's image with the tree, the board, the net, the shovel and
    the bells."""
    img = home_town_image()
    saved_at_home(img)
    struct.pack_into("<HH", img, L.PLAYERS + POCKETS, NET, SHOVEL)
    struct.pack_into("<I", img, L.PLAYERS + MONEY, DAY_BELLS)
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for (ux, uz), item in ((TREE_UNIT, APPLE_TREE), (BOARD_UNIT, MESSAGE_BOARD)):
        struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The pockets stage's town: ANNA's wallet a little short of the most it
# holds (99,999) and a 100-bell bag in her fifth pocket (the top row's
# last), so that the bag dropped on the wallet would overflow it; house 0
# hers, its Wobblet keeping a shovel for sale in its second slot
# (POCKETS_STORED: slot, item, trade state, price).
POCKETS_BELLS = 99950
POCKETS_BAG, POCKETS_BAG_SLOT = 0x2103, 4
HOME_WOBBLET_KEEP = 8556
POCKETS_STORED = (1, SHOVEL, 2, 500)


def pockets_town_image():
    """home_town's image with the nearly full wallet, the bag and the
    stored shovel in her own house."""
    img = home_town_image()
    saved_at_home(img)
    struct.pack_into("<H", img, L.PLAYERS + POCKETS + 2 * POCKETS_BAG_SLOT, POCKETS_BAG)
    struct.pack_into("<I", img, L.PLAYERS + MONEY, POCKETS_BELLS)
    slot, item, state, price = POCKETS_STORED
    struct.pack_into("<HhI", img, HOMES + HOME_WOBBLET_KEEP + 8 * slot, item, state, price)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The blocks' combination words: row by row, seven blocks a row.
COMBI_WORDS = 114880
# A villager's memories of the players it has met (the first one's identity
# first), in its record.
ANIMAL_MEMORIES = 24       # after the villager's identity
