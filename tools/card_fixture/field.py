"""The town's ground and what stands on it: a sign of her design, the
town tune's board, the town a terrace level up, the sights and the
buildings in the block of her door, the river and the bridge's site,
wooded blocks, flowers and trees for the insects, and the shrine among
good blocks."""
import struct

import card_layout as L

from .files import SAVE_TIME
from .home import (CARD_SAVED, COMBI_WORDS, DOOR_GRID, HOMES, HOME_FLAGS, HOME_SAVED, NET, POCKETS, home_town_image,
    town_day_image)


# The winter town: the sign's unit in the door's grid and the two sign
# items.
SIGN_UNIT = (2, 6)
DESIGN_SIGN, WHITE_SIGN = 0x0900, 0x251E


def winter_town_image():
    """town_day's image with ANNA's design-0 sign and a white sign in her
    third pocket, the whole town on the first terrace (raise_town)."""
    img = town_day_image()
    struct.pack_into("<H", img, L.PLAYERS + POCKETS + 4, WHITE_SIGN)
    ux, uz = SIGN_UNIT
    struct.pack_into("<H", img, L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE + 2 * (uz * 16 + ux), DESIGN_SIGN)
    raise_town(img)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The town-tune board's item: the unit the player faces to open the score.
TUNE_BOARD = 14
# The tune town's tune: 16 note values (0-13 sounding, 14 and 15 silent),
# every one a height of its own on the score; packed 4 bits a note, the
# first note highest.
TOWN_TUNE = 142088
TUNE_TOWN_NOTES = (0, 4, 8, 12, 13, 9, 5, 1, 14, 2, 6, 10, 15, 11, 7, 3)


def tune_town_image():
    """winter_town's image with the town-tune board's item where the sign
    stood and on the unit south of it, where the walk up from the south
    stops, and a tune of every height."""
    img = winter_town_image()
    ux, uz = SIGN_UNIT
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for z in (uz, uz + 1):
        struct.pack_into("<H", img, grid + 2 * (z * 16 + ux), TUNE_BOARD)
    tune = 0
    for note in TUNE_TOWN_NOTES:
        tune = tune << 4 | note
    struct.pack_into("<Q", img, TOWN_TUNE, tune)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# A block's ground lies 120 above the sea for each terrace level, the top
# two bits of its combination word. On level 0 with the plain ground's flat
# units the town lies at the water line, where a ball floats off; one level
# up it rolls and comes to rest as on land.
TOWN_BLOCKS = 7 * 10
TERRACE_LEVEL_1 = 0x4000


def raise_town(img):
    """Every block of the town one terrace level up (the checksum is the
    caller's to make again)."""
    for i in range(TOWN_BLOCKS):
        at = COMBI_WORDS + 2 * i
        word = struct.unpack_from("<H", img, at)[0]
        struct.pack_into("<H", img, at, (word & 0x3FFF) | TERRACE_LEVEL_1)


# The sights' town: house 0 is ANNA's at its last stage (the ordered-size
# bits 3-5 of its size byte at 5), so the statue row shows her statue; the
# structures on units of the block of her door (grid 7, block 3,2).
HOME_SIZE, STATUE_STAGE = 38, 5
SIGHTS = {
    (9, 1): 0x5843,    # the statues; hers stands 200 south of it
    (12, 12): 0x5853,  # the clock monument
    (2, 12): 0x5855,   # the windmill monument
    (2, 9): 0x583C,    # a windmill
    (14, 2): 0x580D,   # a waterfall
    (12, 8): 0x584B,   # the diagonal bridge
    (9, 10): 0x5817,   # a reserved site of kind 7
}


def sights_town_image():
    """home_town's image with ANNA's house at its last stage and the
    sights in the block of her door."""
    img = home_town_image()
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[HOMES + HOME_SIZE] = STATUE_STAGE << 3 | 3
    img[CARD_SAVED] = 1
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for (ux, uz), item in SIGHTS.items():
        struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The buildings' town: on units of the block of her door, the shop, a
# windmill and the post office north of her door's row, the police box and
# the tailor's four units south of it, all clear of the column she walks
# down.
BUILDINGS = {
    (2, 2): 0x5804,   # the small shop
    (7, 1): 0x5808,   # the post office
    (2, 9): 0x580C,   # the police box
    (9, 9): 0x584D,   # the tailor's
    (4, 1): 0x583C,   # a windmill, between the shop and the post office
}


def buildings_town_image():
    """home_town's image with ANNA's house saved and the buildings in the
    block of her door."""
    img = home_town_image()
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[CARD_SAVED] = 1
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for (ux, uz), item in BUILDINGS.items():
        struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The fishing town: town_day whose block east of ANNA's door (x 4, z 2)
# names the e2e disc's river combination (make_e2e_disc.py's RIVER_COMBI),
# with a fishing rod and a net in her first two pockets.
RIVER_BLOCK, RIVER_COMBI = (4, 2), 0xC8
ROD = 0x2203


def fishing_town_image():
    img = town_day_image()
    struct.pack_into("<HH", img, L.PLAYERS + POCKETS, ROD, NET)
    bx, bz = RIVER_BLOCK
    struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), RIVER_COMBI)
    wooded_blocks(img)
    # Renewed as the town was saved: the start grows no weeds over the
    # wooded blocks (five a day since the last renewal would spoil them).
    img[LAST_RENEWAL:LAST_RENEWAL + 8] = SAVE_TIME
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The bridge town: town_day whose block east of ANNA's door (RIVER_BLOCK)
# names the e2e disc's river with a site for the bridge
# (make_e2e_disc.py's BRIDGE_RIVER_COMBI), and the chief's booking of the
# bridge in that block for the card's own day (the town's bridge record:
# block x, block z, bit 1 booked, a pad byte, the build year, month, day).
BRIDGE_RIVER_COMBI = 0xCD
ADDED_BRIDGE = 143360
BRIDGE_BOOKED = 0x02


def bridge_town_image():
    img = town_day_image()
    bx, bz = RIVER_BLOCK
    struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), BRIDGE_RIVER_COMBI)
    _, _, _, day, _, month, year = L.game_time(SAVE_TIME, 0)
    struct.pack_into("<BBBxHBB", img, ADDED_BRIDGE, bx, bz, BRIDGE_BOOKED, year, month, day)
    # Renewed as the town was saved: the start grows no weeds where the
    # bridge would stand.
    img[LAST_RENEWAL:LAST_RENEWAL + 8] = SAVE_TIME
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# A town's rank grows with its wooded blocks: a block with 12 to 14 trees
# and no trash counts as good, and five good blocks give the rank at which
# every block with water gets its fish (at the lowest rank half of them get
# none). The fishing town's fifth row of blocks (grids 20-24, far south of
# her door and the river) is wooded so.
WOODED_GRIDS = range(20, 25)
WOODED_UNITS = [(ux, uz) for uz in (3, 7, 11) for ux in (2, 6, 10, 13)]


def wooded_blocks(img):
    for g in WOODED_GRIDS:
        grid = L.ITEM_GRIDS + g * L.GRID_SIZE
        for ux, uz in WOODED_UNITS:
            struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), CEDAR)


# The insects town: town_day with flowers and trees in the block of ANNA's
# door and the eight blocks around it, where the insect spawner of a summer
# day puts butterflies and cicadas.
INSECT_GRIDS = (1, 2, 3, 6, DOOR_GRID, 8, 11, 12, 13)
FLOWER, CEDAR = 0x0845, 0x0804
FLOWER_UNITS = [(9, 9), (10, 9), (11, 9), (9, 10), (10, 10), (11, 10)]
TREE_UNITS = [(3, 12), (8, 13), (12, 12)]


def insects_town_image():
    img = town_day_image()
    for g in INSECT_GRIDS:
        grid = L.ITEM_GRIDS + g * L.GRID_SIZE
        for units, item in ((FLOWER_UNITS, FLOWER), (TREE_UNITS, CEDAR)):
            for ux, uz in units:
                struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The shrine's town: the shrine stands north-east of ANNA's door, and the
# town has held the top rank for the days the shrine's reward asks: every
# one of the 30 saved blocks holds 12 young trees along its south edge and
# no weeds or trash (a good block), and the top-rank record counts 15 days
# since a date long past. The field was last renewed as the town was saved,
# so no weeds grow when it loads. ANNA's first job is over, her pockets
# have room and she has not had the reward yet.
SHRINE_ITEM, SHRINE_UNIT = 0x5825, (9, 3)
GOOD_TREE, GOOD_TREES_ROW, GOOD_TREES = 0x0800, 15, range(2, 14)
SAVED_BLOCKS = 30
DUST_FLAG, GOOD_FIELD, LAST_RENEWAL = 143260, 148600, 0x2D7A0
GOOD_FIELD_DATE = struct.pack("<BBBBBBH", 0, 0, 12, 1, 1, 1, 2001)
GOOD_FIELD_DAYS = 15


def shrine_town_image():
    img = home_town_image()
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[CARD_SAVED] = 1
    for block in range(SAVED_BLOCKS):
        grid = L.ITEM_GRIDS + block * L.GRID_SIZE
        for ux in GOOD_TREES:
            struct.pack_into("<H", img, grid + 2 * (GOOD_TREES_ROW * 16 + ux), GOOD_TREE)
    ux, uz = SHRINE_UNIT
    struct.pack_into("<H", img, L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE + 2 * (uz * 16 + ux), SHRINE_ITEM)
    img[DUST_FLAG] = 0
    img[LAST_RENEWAL:LAST_RENEWAL + 8] = SAVE_TIME
    img[GOOD_FIELD:GOOD_FIELD + 8] = GOOD_FIELD_DATE
    struct.pack_into("<i", img, GOOD_FIELD + 8, GOOD_FIELD_DAYS)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img
