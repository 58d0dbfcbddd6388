"""Towns that test the load's mends: home_town with one record past what
the game writes (such as a wallet, a pocket, a villager's home, a name, a design's
palette or order, catalog marks, an order, a fortune, a diary page), with
the last genuine value of each, and with text-command bytes in the town's
and ANNA's names; each checksum made to hold."""
import struct

import card_layout as L

from .files import THIS, town_file
from .home import HOMES, MONEY, POCKETS, home_town_image
from .players import DESIGNS, DESIGN_ORDER, FORTUNE, FTR_MARKS, LOAN, ORDERS, SAVINGS, SONG_MARKS, WALL_MARKS


# Damaged records, each written into home_town's image with its checksum
# made to hold: name -> (offset in the image, struct format, value).
TOWN_DESIGNS = 143392
BRIDGE_RECORD = 143360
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
    # The bridge record all 0xFF: built and booked in block 255,255.
    "bridge": (BRIDGE_RECORD, "<8B", (0xFF,) * 8),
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
# A diary page of the first player's first month all 0x80, the text-command
# byte no stored text holds, with the diary's sum made to hold.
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
    data[at:at + size] = b"\x80" * size
    L.fix_sum(data, L.DIARY, L.DIARY_SIZE, L.DIARY)
    return data
