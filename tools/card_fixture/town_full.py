"""The whole town to go about (town_full: her house at its savings size,
bells, a letter to send, the lost and found, the shop's goods) and the
towns grown from it for its buildings: the shop at each size, the paper
for a letter, the department store's goods, the police box's block, the
tailor's elder sister's days and the shop about to grow."""
import struct

import card_layout as L

from .files import SAVE_TIME, THIS, town_file
from .home import (ANIMAL_MEMORIES, CARD_SAVED, COMBI_WORDS, DOOR_GRID, HOMES, HOME_FLAGS, HOME_SAVED, MONEY, POCKETS,
    home_town_image)
from .field import BUILDINGS, HOME_SIZE, STATUE_STAGE
from .post import (HOME_MAILBOX, KEEP_MAIL, MAILBOX_LETTERS, MAIL_FREE, MAIL_SIZE, MAIL_TYPE, PLAYER_LETTERS,
    PLAYER_LETTER_NUM, POST_LEAFLETS, POST_LEAFLETS_DONE, POST_OFFICE, TOWN_FULL_PAPER_LETTER_SLOT, free_letters,
    letter_from_villager, letter_to_villager)


# The whole town: buildings_town with ANNA's house at the size past which
# the post office opens her savings (size 3, the next size ordered 5: the
# statue stage), bells in her wallet for the counters, and the shop of the
# given size (0 the small shop to 3 the department store) on the shop's
# unit. Later buildings join TOWN_FULL_BUILDINGS.
TOWN_FULL_HOUSE_SIZE = STATUE_STAGE << 3 | 3
TOWN_FULL_BELLS = 5000
TOWN_FULL_SHOP_UNIT = (2, 2)
TOWN_FULL_BUILDINGS = dict(BUILDINGS)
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


# The whole town with a sheet of paper in ANNA's first pocket and no letter
# written yet: she writes hers on it (in her first letter place, the first
# free one); ELLA's letter to her is in the second. ELLA has met her (her
# first memory is ANNA's), so the address book lists her.
TOWN_FULL_PAPER = 0x2000  # one sheet of the first paper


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
