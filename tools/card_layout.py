"""Where things lie in the files the game keeps on a memory card: the town
file (part 0 with the comment lines and the diary, the main and backup town
images), the town image's header, the player records and the passport file.
Shared by the card tools so the layout is written down once."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct

# The town file.
FILE = "PellavineIvra_MURA"
SIZE = 0x72000
MAIN, BACKUP, PART = 0x10000, 0x3E000, 0x2E000
SAVE_AREA = 0x2D800          # bytes of the image that hold the town; the rest is zero
ZERO_TAIL = 0x6C000          # the file's last bytes, never written
COMMENT_LEN = 32
TITLE = b"PellavineIvra"
DIARY, DIARY_SIZE = 0x1460, 53696
# The pictures of the card directory: (name, offset, size) in part 0.
BANNER, BANNER_PALETTE, ICON, ICON_PALETTE = 0x40, 0xC40, 0xE40, 0x1240
PICTURES = (("banner", BANNER, 3072), ("banner palette", BANNER_PALETTE, 512),
            ("icon", ICON, 1024), ("icon palette", ICON_PALETTE, 512))

# The town image's header and the fields after it.
VERSION = 6
GAME_CODE = b"JLPV"
HEADER_LAND_ID = 8
HEADER_TIME = 10             # an 8-byte game time: sec, min, hour, day, weekday, month, year (u16)
CHECKSUM = 18
LAND_NAME = 20
LAND_PRESENT = 26
# The clock's two marks (1 each): a start found the clock before the time
# the town had reached; the date or time was changed or stood before the save.
TIME_BACK, CLOCK_CHANGED = 0x191, 0x19F
LAND_ID = 28
PLAYERS, PLAYER_SIZE = 448, 9888   # four player records, each opening with its identity

# A player's identity (16 bytes): name, town name, player id, town id.
NAME_LEN = 6


def personal_id(player_name, land_name, player_id, land_id):
    return struct.pack("<6s6sHH", player_name, land_name, player_id, land_id)


# The passport file: a record whose 16-bit words sum to 0, the player's
# record 32 bytes into it.
PASSPORT_PREFIX = "PellavineIvra_PL_"
PASSPORT_SIZE = 0x8000
PASSPORT_RECORD, PASSPORT_RECORD_SIZE = 0x3040, 13504
PASSPORT_PLAYER = 32

MAX_FILES = 127


def game_time(data, at=HEADER_TIME):
    """The game time of 8 bytes at `at` (the save's own by default): second,
    minute, hour, day, weekday, month, year."""
    return struct.unpack_from("<6BH", data, at)


def word_sum(data):
    """The 16-bit sum of little-endian words; an odd last byte counts as a
    low byte."""
    total = sum(struct.unpack("<%dH" % (len(data) // 2), data[: len(data) // 2 * 2]))
    if len(data) % 2:
        total += data[-1]
    return total & 0xFFFF


def fix_sum(buf, start, size, at):
    """Sets the word at `at` (inside the block) so the block sums to 0."""
    buf[at:at + 2] = b"\0\0"
    struct.pack_into("<H", buf, at, (-word_sum(bytes(buf[start:start + size]))) & 0xFFFF)


def land_comment(name):
    """Comment line 2 of a town file for a town name of capital letters:
    "｢NAME｣村の記録" in Shift-JIS, the letters full-width."""
    wide = "".join(chr(0xFF21 + ord(c) - ord("A")) for c in name.decode("ascii").rstrip(" "))
    return ("\uff62" + wide + "\uff63村の記録").encode("shift_jis")

# The town image's villagers: fifteen records with their identity (villager
# id, town id, town name, a byte, looks, name, name id) and the five home
# bytes (a byte, block x 1-5, block z 1-6, unit x, the unit row in front of
# the house); the town's count of villagers; the have-appeared bits of the
# default villagers; the number of house places found when houses were first
# placed; the item grids of the 30 town blocks (x 1-5, z 1-6, row by row).
NOW_NPC_MAX = 44
ANIMALS, ANIMAL_SIZE, ANIMAL_NUM = 115024, 1664, 15
ANIMAL_LOOKS = 11
ANIMAL_HOME = 1424
ANIMAL_RACE = 1638
NPC_HAVE_APPEARED = 143190
HOUSE_PLACE_NUM = 148619
ITEM_GRIDS, GRID_SIZE = 0x184C0, 512


def read_town_image(folder):
    """The town's save image from the card folder's town file, or None with
    the reason printed (an unreadable file or one of the wrong size)."""
    import os
    path = os.path.join(folder, FILE)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        print("cannot read %s: %s" % (path, e))
        return None
    if len(data) != SIZE:
        print("%s: %d bytes, not %d" % (path, len(data), SIZE))
        return None
    return data[MAIN:MAIN + SAVE_AREA]

