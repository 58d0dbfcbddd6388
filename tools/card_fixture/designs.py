"""Designs on the card: the tailor's design file of eight named folders
of twelve designs, and the trip's towns with their players' eight designs
painted apart."""
import card_layout as L

from .files import OTHER, THIS, town_file
from .home import NET, SHOVEL
from .villagers import ERRAND_VILLAGERS
from .outings import APPLE, OAK_VILLAGER, TRIP_BELLS, trip_town_image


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
