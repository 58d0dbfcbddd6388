"""The card's files themselves: the two towns (PINE and OAK), the save
time, a town's image and the town file that holds it twice after its
comment lines, a player's passport file, a copy with bytes changed, and
writing a file out."""
import os
import struct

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


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
