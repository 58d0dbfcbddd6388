#!/usr/bin/env python3
"""Writes memory-card files for the card tests, made apart from the game's
own save code so the two cross-check each other.

    make_card_fixture.py OUT

OUT/this_town        a town file: "PINE" (id 0x3021), player "ANNA" (0xF000)
OUT/other_town       a town file: "OAK" (id 0x3055), player "BERT" (0xF000)
OUT/bad_main         this_town with a byte of the main image changed
OUT/bad_backup       this_town with a byte of the backup image changed
OUT/bad_both         this_town with both images changed
OUT/short            this_town cut off inside the backup image
OUT/bad_version      this_town whose two images claim version 0x7FFFFFFF,
                     their checksums made to hold
OUT/passport         ANNA's passport file, its record summing to 0
OUT/passport_bad_sum the same with a byte of the record changed
OUT/full/            127 passport files of BERT, numbers 0-126: a card
                     whose directory is full
OUT/home_town        this_town where ANNA, its one player, is at home and
                     one villager, 0xE000 of looks 0, lives: a town to go
                     on playing
OUT/town_day         home_town as the game leaves it once saved: house 0
                     is ANNA's and she has saved there, the town is marked
                     as saved to a card; for a day in town she holds 500
                     bells and a net and a shovel in her pockets (her
                     hands empty), an apple tree with
                     its fruit stands two units south of her door and a
                     message board two units east of it
OUT/errand_town      home_town grown into a first-job town: the station
                     plaza's four player houses (house 0 ANNA's, saved
                     there), the shop west of the station, two villagers
                     with houses in the plaza who do not know her yet;
                     ANNA in her work clothes, her old shirt in her
                     pockets, her first job at the greeting job reported
                     done, so that the shop owner's next talk ends it and
                     gives the first delivery
OUT/room_town        errand_town whose house 0 ground floor holds the two
                     pieces a new house starts with (ROOM_PIECES)
OUT/winter_town      town_day with a sign of ANNA's design 0 three units
                     west and one south of her door and a white sign in
                     her third pocket, the town one terrace level up
                     (ground 120 above the water line)
OUT/tune_town        winter_town with the town-tune board's item (TUNE_BOARD)
                     in place of the sign and on the unit south of it,
                     beside ANNA's door on the plaza
OUT/harvest_town     town_day whose block east of ANNA's door is the event
                     square (the e2e disc's "harvest" combination word),
                     where the harvest festival sets its tables
OUT/sights_town      home_town with house 0 ANNA's, its statue ordered,
                     and in the block of her door a statue row, a clock
                     monument, two windmills, a waterfall, the diagonal
                     bridge and a reserved site (SIGHTS)
OUT/buildings_town   home_town with house 0 ANNA's and in the block of her
                     door the small shop and the post office north of her
                     door, the police box and the tailor's south of it
                     (BUILDINGS)
OUT/town_full      buildings_town grown into a whole town to go about: ANNA's
                     house big enough that the post office keeps her
                     savings (TOWN_FULL_HOUSE_SIZE), TOWN_FULL_BELLS in
                     her wallet and none saved, a letter to ELLA in
                     her pockets, two tools in the police box's lost
                     and found, a net and a carpet on sale
                     (TOWN_FULL_GOODS); town_full_shop1 to _shop3
                     the same with the shop grown to the convenience
                     store, the supermarket and the department store;
                     town_full_renewal the same with the small shop's
                     sales just short of the corner shop's, her
                     mailbox empty, a shovel where the corner shop
                     will stand and the block of her door of the
                     shop's kind;
                     town_full_home the same with ELLA's house in the
                     block of ANNA's door (TOWN_FULL_VILLAGER_HOUSE);
                     town_full_paper the same with a sheet of paper in
                     her first pocket instead of the written letter and
                     a letter from ELLA in her second letter place;
                     town_full_floors the same with her house on the
                     grid, its basement built, its floors' walls and
                     stairs, and a piece of furniture in her pockets;
                     town_full_store the department store's town with
                     goods for both its floors (STORE_GOODS);
                     town_full_police the same with the block of her
                     door of the police box's kind (POLICE_COMBI)
OUT/countdown_town   home_town with the New Year boards (COUNTDOWN) in the
                     block of her door
OUT/radio_town       home_town whose block east of ANNA's door (RADIO_BLOCK)
                     names the e2e disc's shrine-block combination word
                     (RADIO_COMBI), where the radio exercise is held;
                     her house and the town saved (quitting saves it)
OUT/show_town        home_town whose weekly event on the day the clock
                     starts (1 November) is the musician's concert
OUT/turnips_town     town_day whose week's turnip prices start at a
                     Sunday price of 100 on the day the deterministic
                     clock starts (TURNIP_PRICE)
OUT/ghost_town       town_day with a row of weeds in the far north-west
                     block (GHOST_WEEDS), enough for the night ghost to come
OUT/neighbour_day    town_day where ELLA lives in a house in the block north
                     of ANNA's door (NEIGHBOUR_HOUSE) and the blocks of
                     the town's north edge show no ground (EDGE_COMBI), so
                     that the sky shows above the town's north edge
OUT/halloween_town   town_day with empty pockets and two villagers, ELLA and BOB, whose
                     homes lie in the block of ANNA's door
                     (HALLOWEEN_VILLAGERS), for the costumed visits
OUT/present_town     town_day where ANNA has caught every fish and not yet
                     won their trophy (FISH_FIRST_BIT)
OUT/order_town       catalog_town with house 0 ANNA's, the small shop in the
                     block of her door (ORDER_SHOP), bells for an order and
                     a loan still open
OUT/catalog_pages_town catalog_town with one piece on each of the
                     wallpaper, carpet, stationery and music pages
OUT/chief_town       home_town with ANNA's fifteen pockets full, her house
                     and the town saved (quitting saves it)
OUT/design_file      a design file of the tailor's card service (file 0):
                     eight named folders (DESIGN_FOLDER_NAMES) of twelve
                     named designs, its record summing to 0
OUT/trip_town       PINE with the errand town's station, plaza and shop
                     blocks and the station building, ANNA at home and saved,
                     her first job over, a net, a shovel and an apple in her
                     pockets and TRIP_BELLS bells, her visited towns PINE then
                     OAK, ELLA in the plaza: a player who may take the train
OUT/trip_town_b      OAK (card B of the trip) with the same blocks, BERT at
                     home and saved, BOB in the plaza
OUT/houses_town      trip_town with ANNA's eight designs painted apart
OUT/houses_town_b    trip_town_b with BERT's eight designs painted apart
OUT/fishing_town     town_day with the river block east of ANNA's door
                     (RIVER_COMBI) and a rod and a net in her pockets
OUT/bridge_town      town_day with a river block east of ANNA's door
                     (BRIDGE_RIVER_COMBI) where the chief booked the
                     bridge for the card's day
OUT/insects_town     town_day with flowers and trees around ANNA's door
                     (INSECT_GRIDS), for a summer day's insects
OUT/island_town      fishing_town's town with the dock block (DOCK_BLOCK,
                     the e2e disc's DOCK_COMBI) and its boat, the sea
                     row and the island's two blocks (ISLAND_COMBIS);
                     house 0's island PALM is ANNA's, with her cottage,
                     the island villager's cottage, the island's boat and
                     an apple on its ground (ISLAND_ITEMS), its villager
                     ISLAND_VILLAGER wandering, given by ANNA the
                     piece of its room's first slot
OUT/demo_town        town_full_home grown into the demo's town (make demo,
                     tools/setup_demo.py): her house, ELLA's, BOB and his
                     house (in the block west of hers), the museum, the
                     station, trees and flowers, its blocks of two plain
                     types in turn (DEMO_MAP_COMBIS)
OUT/damaged/NAME     home_town with one record beyond what the game writes
                     (DAMAGED_RECORDS: a wallet, loan or savings of
                     0xFFFFFFFF, a pocket of 0xFFFF, a villager's home
                     block (200, 200), a villager count of 255, a house size
                     byte 0xFF, a name with text-command bytes, a design
                     palette above 15 (a player's or the town's), a design
                     order holding one design twice, catalog marks past the
                     furniture or the songs, an order of item 0xFFFF, a
                     fortune of 0xFF), its checksum made to hold;
                     damaged/diary: a diary page all 0xFF, the diary's sum
                     made to hold
OUT/genuine_edges    home_town with the last value of each of those records
                     the game writes (GENUINE_EDGES), checksum made to hold
OUT/mended_names     home_town whose town name (in the town's, ANNA's and
                     the villagers' records) holds a text-command byte
                     (MENDED_TOWN_NAME), as does ANNA's name, checksum
                     made to hold

Each town file has its comment lines, an empty diary (sums to 0), main and
backup images equal, version, game code, both town ids and the checksum."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import struct
import sys

import card_layout as L

THIS = (b"PINE  ", 0x3021, b"ANNA  ")
OTHER = (b"OAK   ", 0x3055, b"BERT  ")
# 2026-11-01 12:00:00, a Sunday: seconds, minutes, hour, day, weekday, month, year.
SAVE_TIME = struct.pack("<BBBBBBH", 0, 0, 12, 1, 0, 11, 2026)


def town_image(town, version=L.VERSION):
    land_name, land_id, player = town
    img = bytearray(L.PART)
    struct.pack_into("<i", img, 0, version)
    img[4:8] = L.GAME_CODE
    struct.pack_into("<H", img, L.HEADER_LAND_ID, land_id)
    img[L.HEADER_TIME:L.HEADER_TIME + 8] = SAVE_TIME
    img[L.LAND_NAME:L.LAND_NAME + L.NAME_LEN] = land_name
    img[L.LAND_PRESENT] = 1
    struct.pack_into("<H", img, L.LAND_ID, land_id)
    img[L.PLAYERS:L.PLAYERS + 16] = L.personal_id(player, land_name, 0xF000, land_id)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# ANNA's record: at home (she last left by saving there).
IN_TOWN = 4082
HOME_VILLAGER = 0xE000
HOME_VILLAGER_NAME = b"ELLA  "


def home_town_image():
    """this_town's image with ANNA at home, the other three player records
    free and one villager (looks 0), its checksum made again."""
    img = town_image(THIS)
    land_name, land_id, _ = THIS
    img[L.PLAYERS + IN_TOWN] = 1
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


# The errand town's blocks (x, z) and their combination words (the disc's
# first-day numbers): the shop west of the station, the station, and the
# plaza below it. Combination words lie row by row, seven blocks a row.
COMBI_WORDS = 114880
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


# The whole town: buildings_town with ANNA's house at the size past which
# the post office opens her savings (size 3, the next size ordered 5: the
# statue stage), bells in her wallet for the counters, and the shop of the
# given size (0 the small shop to 3 the department store) on the shop's
# unit. Later buildings join TOWN_FULL_BUILDINGS.
TOWN_FULL_HOUSE_SIZE = STATUE_STAGE << 3 | 3
TOWN_FULL_BELLS = 5000
TOWN_FULL_SHOP_UNIT = (2, 2)
TOWN_FULL_BUILDINGS = dict(BUILDINGS)
# Letters as the game keeps them: a free letter has type 255. The post
# office's kept letters and ANNA's ten letters start free, as a town the game
# made has them (a letter of type 0 is one in use).
MAIL_SIZE, MAIL_TYPE, MAIL_FREE = 186, 38, 255
POST_OFFICE, KEEP_MAIL = 140712, 5
POST_LEAFLETS, POST_LEAFLETS_DONE = 938, 1312
PLAYER_LETTERS, PLAYER_LETTER_NUM = 2220, 10
# The shop's record: its goods list (a net first, a carpet of another kind
# after it) and its level in the low bits of its flags.
SHOP_RECORD, SHOP_GOODS, SHOP_FLAGS = 140012, 22, 188
TOWN_FULL_GOODS = (0x2200, 0x2600)
SHOP_EXCHANGE_DAY, SHOP_RENEWAL_DAY = 196, 204
# The police box's lost and found (twenty places, kept at the front): a
# shovel and an axe.
POLICE_BOX = 142036
TOWN_FULL_LOST = (0x2201, 0x2202)
SHOP_RENEWAL_TIME = struct.pack("<BBBBBBH", 0, 0, 0, 1, 2, 12, 2026)


def free_letters(img, at, count):
    for k in range(count):
        img[at + k * MAIL_SIZE + MAIL_TYPE] = MAIL_FREE


# A letter ANNA has written to ELLA (the town's villager), kept in her first
# letter place for the post office to take: to the villager (kind 1, her
# name id in the identity's high byte), from ANNA (kind 0).
TOWN_FULL_LETTER_BODY = b"See you at the shop."
LETTER_TO_SEND = 1  # a letter type: written, not yet sent


def letter_between(to_anna, letter_type, name_at, header, body, footer):
    """A letter between ANNA (a player, kind 0) and ELLA (a villager, kind 1,
    her name id in the identity's high byte), to ANNA or from her; its
    header's name place at `name_at`."""
    land_name, land_id, player = THIS
    anna = L.personal_id(player, land_name, 0xF000, land_id) + bytes([0, 0])
    ella = L.personal_id(HOME_VILLAGER_NAME, land_name, (HOME_VILLAGER & 0xFF) << 8, land_id) + bytes([1, 0])
    to, sender = (anna, ella) if to_anna else (ella, anna)
    head = struct.pack("<HBBBB", 0, letter_type, name_at, 0, 0)
    mail = to + sender + head + header.ljust(14, b" ") + body.ljust(110, b" ") + footer.ljust(20, b" ")
    assert len(mail) == MAIL_SIZE
    return mail


def letter_to_villager():
    return letter_between(False, LETTER_TO_SEND, 0, b"Dear ELLA,", TOWN_FULL_LETTER_BODY, b"ANNA")


def town_full_image(shop_size=0):
    img = home_town_image()
    img[HOMES:HOMES + 16] = img[L.PLAYERS:L.PLAYERS + 16]
    img[HOMES + HOME_FLAGS] |= HOME_SAVED
    img[HOMES + HOME_SIZE] = TOWN_FULL_HOUSE_SIZE
    img[CARD_SAVED] = 1
    struct.pack_into("<I", img, L.PLAYERS + MONEY, TOWN_FULL_BELLS)
    free_letters(img, POST_OFFICE + 8, KEEP_MAIL)
    # No shop or event leaflet waits: both free, every house marked as
    # having had them, as the game's new town leaves them (a zero leaflet
    # with no house marked would be delivered as a blank letter).
    free_letters(img, POST_OFFICE + POST_LEAFLETS, 2)
    struct.pack_into("<HH", img, POST_OFFICE + POST_LEAFLETS_DONE, 0x000F, 0x000F)
    free_letters(img, L.PLAYERS + PLAYER_LETTERS, PLAYER_LETTER_NUM)
    img[L.PLAYERS + PLAYER_LETTERS:L.PLAYERS + PLAYER_LETTERS + MAIL_SIZE] = letter_to_villager()
    struct.pack_into("<%dH" % len(TOWN_FULL_LOST), img, POLICE_BOX, *TOWN_FULL_LOST)
    struct.pack_into("<%dH" % len(TOWN_FULL_GOODS), img, SHOP_RECORD + SHOP_GOODS, *TOWN_FULL_GOODS)
    struct.pack_into("<H", img, SHOP_RECORD + SHOP_FLAGS, shop_size)
    # Its goods were laid out today, so the start keeps them; the next
    # renewal a month away.
    img[SHOP_RECORD + SHOP_EXCHANGE_DAY:SHOP_RECORD + SHOP_EXCHANGE_DAY + 8] = SAVE_TIME
    img[SHOP_RECORD + SHOP_RENEWAL_DAY:SHOP_RECORD + SHOP_RENEWAL_DAY + 8] = SHOP_RENEWAL_TIME
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    buildings = dict(TOWN_FULL_BUILDINGS)
    buildings[TOWN_FULL_SHOP_UNIT] = 0x5804 + shop_size
    for (ux, uz), item in buildings.items():
        struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# A letter ELLA sent ANNA, read and kept in her second letter place (a
# received letter: type 0), for the post office's letter folders on the
# card to take.
TOWN_FULL_PAPER_LETTER_SLOT = 1
TOWN_FULL_PAPER_LETTER_BODY = b"Come and see my garden!"
LETTER_RECEIVED = 0


def letter_from_villager():
    # The header's greeting names her at its name place.
    return letter_between(True, LETTER_RECEIVED, len(b"Dear "), b"Dear ,", TOWN_FULL_PAPER_LETTER_BODY, b"ELLA")


# The whole town with a sheet of paper in ANNA's first pocket and no letter
# written yet: she writes hers on it (in her first letter place, the first
# free one); ELLA's letter to her is in the second. ELLA has met her (her
# first memory is ANNA's), so the address book lists her.
TOWN_FULL_PAPER = 0x2000  # one sheet of the first paper
ANIMAL_MEMORIES = 24       # after the villager's identity


def town_full_paper_image():
    img = town_full_image()
    free_letters(img, L.PLAYERS + PLAYER_LETTERS, PLAYER_LETTER_NUM)
    at = L.PLAYERS + PLAYER_LETTERS + TOWN_FULL_PAPER_LETTER_SLOT * MAIL_SIZE
    img[at:at + MAIL_SIZE] = letter_from_villager()
    struct.pack_into("<H", img, L.PLAYERS + POCKETS, TOWN_FULL_PAPER)
    land_name, land_id, player = THIS
    at = L.ANIMALS + ANIMAL_MEMORIES
    img[at:at + 16] = L.personal_id(player, land_name, 0xF000, land_id)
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


# Her house with its floors (stage "house_floors"): town_full with ANNA's
# house (house 0's item, 0x5800) on the unit of the block of her door whose
# door step is where she comes out (TOWN_PLAYER_PLACE of the test disc), its
# basement built (the flag byte's bit 3: the size-3 house then has its upper
# floor and its basement, each reached by stairs), each floor's layer 0 the
# walls, opening and stairs a house the game set up holds for its size, and
# one plain piece of furniture in her pockets to put down in her room: in
# the first place of their last row, where the pockets' hand starts.
HOUSE_FLOORS_HOUSE_UNIT = (3, 3)
HOME_BASEMENT = 0x08
HOME_ROOMS, ROOM_SIZE, ROOM_LAYER_SIZE = 48, 2216, 552
HOUSE_FLOORS_PIECE = 0x1010  # furniture index 4 (the test disc's plain piece), facing south
HOUSE_FLOORS_POCKET = 10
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
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    ux, uz = HOUSE_FLOORS_HOUSE_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), 0x5800)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def house_floors_files():
    return {"town_full_floors": town_file(THIS, image=house_floors_image())}


# The New Year's Eve town: the celebration board and the clock board on
# units of the block of her door.
COUNTDOWN = {(9, 3): 0x5832, (12, 3): 0x5833}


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


# Damaged records, each written into home_town's image with its checksum
# made to hold: name -> (offset in the image, struct format, value).
SAVINGS, LOAN = 4532, 152
ORDERS, FORTUNE, FTR_MARKS, WALL_MARKS, SONG_MARKS, DESIGNS, DESIGN_ORDER = 4122, 4116, 4232, 4412, 4444, 4544, 8896
TOWN_DESIGNS = 143392
DAMAGED_RECORDS = {
    "wallet": (L.PLAYERS + MONEY, "<I", 0xFFFFFFFF),
    "loan": (L.PLAYERS + LOAN, "<I", 0xFFFFFFFF),
    "savings": (L.PLAYERS + SAVINGS, "<I", 0xFFFFFFFF),
    "pocket": (L.PLAYERS + POCKETS, "<H", 0xFFFF),
    "villager_home": (L.ANIMALS + L.ANIMAL_HOME + 1, "<BB", (200, 200)),
    "villager_count": (L.NOW_NPC_MAX, "<B", 255),
    "house_size": (HOMES + 38, "<B", 0xFF),
    "player_name": (L.PLAYERS, "<6s", b"AN\x7fA\x80 "),
    "design_palette": (L.PLAYERS + DESIGNS + 10, "<B", 0x10),
    "town_design_palette": (TOWN_DESIGNS + 10, "<B", 0x13),
    "design_order": (L.PLAYERS + DESIGN_ORDER, "<8B", (0, 1, 2, 3, 4, 5, 7, 7)),
    "catalog_marks": (L.PLAYERS + FTR_MARKS + 160, "<I", 0xFFFFFFFF),
    "song_marks": (L.PLAYERS + SONG_MARKS + 16, "<I", 0xFFFFFFFF),
    "order": (L.PLAYERS + ORDERS, "<HBB", (0xFFFF, 0xFF, 0)),
    "fortune": (L.PLAYERS + FORTUNE, "<B", 0xFF),
}
# The last of each kind the game writes, in one town that must load
# untouched: palette 15, a design order 7 to 0, the last furniture, wallpaper
# and song marks and the first wallpaper's and carpet's, orders of the last furniture
# piece, wallpaper and song at shop level 3 and of the first wallpaper, and
# fortune 5.
GENUINE_EDGES = [
    (L.PLAYERS + DESIGNS + 10, "<B", 15),
    (L.PLAYERS + DESIGN_ORDER, "<8B", (7, 6, 5, 4, 3, 2, 1, 0)),
    (L.PLAYERS + FTR_MARKS + 160, "<I", 0x00FFFFFF),
    (L.PLAYERS + WALL_MARKS, "<I", 1),
    (L.PLAYERS + WALL_MARKS + 12, "<I", 1),  # the first carpet
    (L.PLAYERS + WALL_MARKS + 8, "<I", 0x1F),
    (L.PLAYERS + SONG_MARKS + 16, "<I", 0xFFF),
    (L.PLAYERS + ORDERS, "<HBBHBBHBBHBB", (0x3000 + 4 * 279, 3, 0, 0x2744, 3, 0, 0x2A8B, 3, 0, 0x2700, 0, 0)),
    (L.PLAYERS + FORTUNE, "<B", 5),
]
# A diary page of the first player's first month all 0xFF, a byte no page
# holds outside a Korean pair, with the diary's sum made to hold.
DAMAGED_DIARY_PAGE = (L.DIARY + 2, 1118)


# The town's name with a text-command byte wherever the town names itself,
# and ANNA's with one; the load makes both bytes spaces.
MENDED_TOWN_NAME = b"PI\x7fE  "


def mended_names_image():
    img = bytearray(bytes(home_town_image()).replace(THIS[0], MENDED_TOWN_NAME))
    struct.pack_into("<6s", img, L.PLAYERS, b"AN\x7fA  ")
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def damaged_town_image(name):
    img = home_town_image()
    at, fmt, value = DAMAGED_RECORDS[name]
    struct.pack_into(fmt, img, at, *(value if isinstance(value, tuple) else (value,)))
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def genuine_edges_image():
    img = home_town_image()
    for at, fmt, value in GENUINE_EDGES:
        struct.pack_into(fmt, img, at, *(value if isinstance(value, tuple) else (value,)))
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def damaged_diary_town():
    data = town_file(THIS)
    at, size = DAMAGED_DIARY_PAGE
    data[at:at + size] = b"\xff" * size
    L.fix_sum(data, L.DIARY, L.DIARY_SIZE, L.DIARY)
    return data


def town_file(town, version=L.VERSION, image=None):
    data = bytearray(L.SIZE)
    data[0:len(L.TITLE)] = L.TITLE
    comment = L.land_comment(town[0])
    data[L.COMMENT_LEN:L.COMMENT_LEN + len(comment)] = comment
    img = town_image(town, version) if image is None else image
    data[L.MAIN:L.MAIN + L.PART] = img
    data[L.BACKUP:L.BACKUP + L.PART] = img
    return data


def passport(town):
    land_name, land_id, player = town
    data = bytearray(L.PASSPORT_SIZE)
    at = L.PASSPORT_RECORD + L.PASSPORT_PLAYER
    data[at:at + 16] = L.personal_id(player, land_name, 0xF000, land_id)
    L.fix_sum(data, L.PASSPORT_RECORD, L.PASSPORT_RECORD_SIZE, L.PASSPORT_RECORD)
    return data


def flipped(data, *offsets):
    out = bytearray(data)
    for at in offsets:
        out[at] ^= 0x5A
    return out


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
HOME_RECORD, HOME_MAILBOX = 14432, 6696  # bytes of a house record; its mailbox
MAIL_SIZE, MAIL_TYPE, MAIL_FREE, MAILBOX_LETTERS = 186, 38, 0xFF, 10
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


# A design file of the tailor's card service (file 0, "PellavineIvra_MD0"):
# its record (the checksum word, the compare code, the eight folder names,
# then eight folders of twelve designs) at the record offset of the file,
# the rest zero. Each design is named, with a palette and a picture of
# bands in two colours of its own.
DESIGN_FILE_NAME = "PellavineIvra_MD0"
DESIGN_FILE_SIZE, DESIGN_RECORD_AT, DESIGN_RECORD_SIZE = 0x10000, 0x1460, 52352
DESIGN_FOLDER_NAMES = [b"SPRING", b"SUMMER", b"AUTUMN", b"WINTER", b"FLOWERS", b"STRIPES", b"DOTS", b"PLAIN"]
DESIGN_NAMES_AT, DESIGNS_AT, DESIGN_SIZE = 4, 96, 544


def design_file():
    rec = bytearray(DESIGN_RECORD_SIZE)
    for f, name in enumerate(DESIGN_FOLDER_NAMES):
        rec[DESIGN_NAMES_AT + 10 * f:DESIGN_NAMES_AT + 10 * f + 10] = name.ljust(10)
    for i in range(8 * 12):
        at = DESIGNS_AT + DESIGN_SIZE * i
        rec[at:at + 10] = (b"D%02d" % i).ljust(10)
        rec[at + 10] = i % 16
        low, high = 1 + i % 15, 1 + (i + 7) % 15
        for row in range(32):
            colour = low if (row // 4) % 2 == 0 else high
            for tile_x in range(4):
                t = at + 32 + ((row // 8) * 4 + tile_x) * 32 + (row % 8) * 4
                rec[t:t + 4] = bytes([colour << 4 | colour]) * 4
    L.fix_sum(rec, 0, len(rec), 0)
    data = bytearray(DESIGN_FILE_SIZE)
    data[DESIGN_RECORD_AT:DESIGN_RECORD_AT + len(rec)] = rec
    return data


def trip_files():
    """trip_town (PINE, card A) and trip_town_b (OAK, card B)."""
    return {"trip_town": town_file(THIS, image=trip_town_image(THIS, ERRAND_VILLAGERS[:1], (NET, SHOVEL, APPLE),
                                                                 TRIP_BELLS, (THIS, OTHER))),
            "trip_town_b": town_file(OTHER, image=trip_town_image(OTHER, [OAK_VILLAGER]))}


# The towns of the designs' stage: trip_town and trip_town_b with their
# player's eight designs painted apart, palette and texture saying whose
# design and which.
def painted(img, seed):
    img = bytearray(img)
    for d in range(8):
        at = L.PLAYERS + 4544 + 544 * d
        img[at + 10] = (seed + d) & 15
        img[at + 32:at + 544] = bytes(((seed * 16 + d) ^ i) & 0xFF for i in range(512))
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def houses_files():
    """houses_town (PINE) and houses_town_b (OAK)."""
    return {"houses_town": town_file(THIS, image=painted(trip_town_image(
                THIS, ERRAND_VILLAGERS[:1], (NET, SHOVEL, APPLE), TRIP_BELLS, (THIS, OTHER)), 1)),
            "houses_town_b": town_file(OTHER, image=painted(trip_town_image(OTHER, [OAK_VILLAGER]), 9))}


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
ISLAND_MEMORY_SLOTS, ISLAND_GIVEN_SLOTS = 28, 0x0001
ISLAND_VILLAGER = (0xE001, b"KIKI  ", 1)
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
    img[at + L.ANIMAL_HOME:at + L.ANIMAL_HOME + 5] = bytes([0, 4, 8, 8, 10])
    # It has met ANNA, who gave it the piece of its room's first slot (the
    # slot bits at memory byte 28).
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
    img[LAST_RENEWAL:LAST_RENEWAL + 8] = SAVE_TIME
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The department store with goods for both floors: the net first (the
# ground floor's tools), the plain piece of furniture the upper floor
# sells, two shirts for the upper floor's mannequins, an umbrella for
# the ground floor's stand and a carpet on the upper floor's shelf.
STORE_GOODS = (0x2200, 0x1010, 0x2401, 0x2402, 0x2204, 0x2600)


def town_full_store_image():
    img = town_full_image(3)
    struct.pack_into("<%dH" % len(STORE_GOODS), img, SHOP_RECORD + SHOP_GOODS, *STORE_GOODS)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def store_files():
    """OUT/town_full_store: town_full_shop3 with STORE_GOODS on sale;
    OUT/town_full_police: town_full whose block of ANNA's door, where the
    police box stands, is of the police box's kind (the e2e disc's
    POLICE_COMBI), so that the outdoor officer stands beside it."""
    return {"town_full_store": town_file(THIS, image=town_full_store_image()),
            "town_full_police": town_file(THIS, image=town_full_police_image())}


# The e2e disc's combination word of the police box's block kind.
POLICE_COMBI = 0xD8


def town_full_police_image():
    img = town_full_image()
    bx, bz = (DOOR_GRID % 5) + 1, (DOOR_GRID // 5) + 1
    struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), POLICE_COMBI)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The tailor's elder sister's story record of ANNA (in her player record:
# the date she last talked to her, u16 year, month, day, then the count of
# days she did): four days, the last of them the day before the saved date,
# so today's first talk opens the second chapter.
SISTER_DAYS = 9016
TAILOR_SISTER_DATE = (2026, 10, 31)
TAILOR_SISTER_COUNT = 4


def town_full_tailor_image():
    img = town_full_image()
    struct.pack_into("<HBBB", img, L.PLAYERS + SISTER_DAYS, *TAILOR_SISTER_DATE, TAILOR_SISTER_COUNT)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The shop about to grow: town_full with the small shop's sales a net short
# of the corner shop's 25,000 and a bit more (the purchase takes them past
# it, and the level-0 shop keeps 25,000), ANNA's house's mailbox empty as
# the game leaves a new house's (the leaflets go there), and a shovel left
# on a unit that the corner shop covers but the small shop does not, for the
# police box's lost and found once the building grows.
RENEWAL_SALES = 24700
SHOP_SALES = 192
RENEWAL_LEFT_ITEM, RENEWAL_LEFT_UNIT = 0x2201, (1, 0)
# The e2e disc's combination word of the shop's block kind (plain ground),
# which the shop-level manager looks for: the block of ANNA's door takes it.
SHOP_RENEWAL_COMBI = 0xD9


def town_full_renewal_image():
    img = town_full_image()
    struct.pack_into("<I", img, SHOP_RECORD + SHOP_SALES, RENEWAL_SALES)
    for letter in range(MAILBOX_LETTERS):
        img[HOMES + HOME_MAILBOX + letter * MAIL_SIZE + MAIL_TYPE] = MAIL_FREE
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    ux, uz = RENEWAL_LEFT_UNIT
    struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), RENEWAL_LEFT_ITEM)
    bx, bz = (DOOR_GRID % 5) + 1, (DOOR_GRID // 5) + 1
    struct.pack_into("<H", img, COMBI_WORDS + 2 * (bz * 7 + bx), SHOP_RENEWAL_COMBI)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def renewal_files():
    """OUT/town_full_renewal: town_full_renewal_image's town."""
    return {"town_full_renewal": town_file(THIS, image=town_full_renewal_image())}


def tailor_files():
    """OUT/town_full_tailor: town_full whose ANNA has talked to the
    tailor's elder sister on four days, the last the day before the saved
    date (TAILOR_SISTER_DATE, TAILOR_SISTER_COUNT at SISTER_DAYS of her
    player record)."""
    return {"town_full_tailor": town_file(THIS, image=town_full_tailor_image())}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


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


def main():
    out = sys.argv[1]
    this = town_file(THIS)
    # A byte inside the town area, past the header: only the checksum sees it.
    main_byte, backup_byte = L.MAIN + 0x1000, L.BACKUP + 0x1000
    files = {
        "this_town": this,
        "other_town": town_file(OTHER),
        "bad_main": flipped(this, main_byte),
        "bad_backup": flipped(this, backup_byte),
        "bad_both": flipped(this, main_byte, backup_byte),
        "short": this[:L.BACKUP + L.PART // 2],
        "bad_version": town_file(THIS, 0x7FFFFFFF),
        "passport": passport(THIS),
        "passport_bad_sum": flipped(passport(THIS), L.PASSPORT_RECORD + 0x100),
        "home_town": town_file(THIS, image=home_town_image()),
        "mended_names": town_file(THIS, image=mended_names_image()),
        "catalog_town": town_file(THIS, image=catalog_town_image()),
        "order_town": town_file(THIS, image=order_town_image()),
        "catalog_pages_town": town_file(THIS, image=catalog_pages_town_image()),
        "chief_town": town_file(THIS, image=chief_town_image()),
        "design_file": design_file(),
        "town_day": town_file(THIS, image=town_day_image()),
        "errand_town": town_file(THIS, image=errand_town_image()),
        "room_town": town_file(THIS, image=room_town_image()),
        "winter_town": town_file(THIS, image=winter_town_image()),
        "tune_town": town_file(THIS, image=tune_town_image()),
        "harvest_town": town_file(THIS, image=harvest_town_image()),
        "radio_town": town_file(THIS, image=radio_town_image()),
        "sights_town": town_file(THIS, image=sights_town_image()),
        "countdown_town": town_file(THIS, image=countdown_town_image()),
        "buildings_town": town_file(THIS, image=buildings_town_image()),
        "town_full": town_file(THIS, image=town_full_image()),
        "town_full_shop1": town_file(THIS, image=town_full_image(1)),
        "town_full_shop2": town_file(THIS, image=town_full_image(2)),
        "town_full_shop3": town_file(THIS, image=town_full_image(3)),
        "town_full_home": town_file(THIS, image=town_full_home_image()),
        "town_full_paper": town_file(THIS, image=town_full_paper_image()),
        "show_town": town_file(THIS, image=show_town_image()),
        "turnips_town": town_file(THIS, image=turnips_town_image()),
        "ghost_town": town_file(THIS, image=ghost_town_image()),
        "neighbour_day": town_file(THIS, image=neighbour_day_image()),
        "museum_town": town_file(THIS, image=museum_town_image()),
        "museum_mailbox_town": town_file(THIS, image=museum_mailbox_town_image()),
        "halloween_town": town_file(THIS, image=halloween_town_image()),
        "present_town": town_file(THIS, image=present_town_image()),
        "shrine_town": town_file(THIS, image=shrine_town_image()),
        "fishing_town": town_file(THIS, image=fishing_town_image()),
        "bridge_town": town_file(THIS, image=bridge_town_image()),
        "insects_town": town_file(THIS, image=insects_town_image()),
        "island_town": town_file(THIS, image=island_town_image()),
        "demo_town": demo_town_file(),
    }
    files.update(trip_files())
    files.update(houses_files())
    files.update(days_files())
    files.update(museum_donate_files())
    files.update(house_floors_files())
    files.update(store_files())
    files.update(tailor_files())
    files.update(renewal_files())
    for name, data in files.items():
        write(os.path.join(out, name), data)
    for name in DAMAGED_RECORDS:
        write(os.path.join(out, "damaged", name), town_file(THIS, image=damaged_town_image(name)))
    write(os.path.join(out, "damaged", "diary"), damaged_diary_town())
    write(os.path.join(out, "genuine_edges"), town_file(THIS, image=genuine_edges_image()))
    bert = passport(OTHER)
    for n in range(L.MAX_FILES):
        write(os.path.join(out, "full", "%s%d" % (L.PASSPORT_PREFIX, n)), bert)
    return 0


if __name__ == "__main__":
    sys.exit(main())
