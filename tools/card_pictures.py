#!/usr/bin/env python3
"""The town file's card pictures on the test disc: the season banner
("mura_spring.bti", texture resources 13-16) and the fifteen station icons
("eki1.bti" to "eki3_5.bti", resources 37-51), each a small 8-bit
colour-indexed texture made here with a pattern and a palette of its own,
so a town file's banner and icon show which resources the save copied.

  files()              [(resource file name, texture bytes)], for a disc
  picture(number)      (image bytes, palette bytes) of resource 13-16 or 37-51,
                       as a save copies them into the town file
  card_pictures.py --help   this text

Texture layout (big-endian): a 32-byte header (format 9, colour-indexed 8
bits; width, height; palette format 2 with 256 colours and its offset at
byte 12; the image offset at byte 28), the image, then the palette.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct

BANNER_FILE = "mura_spring.bti"
BANNER_SIZE = (96, 32)
ICON_SIZE = (32, 32)
BANNER_RESOURCES = range(13, 17)
ICON_RESOURCES = range(37, 52)
ICON_FILES = ["%s%s.bti" % (e, "" if i == 1 else "_%d" % i) for e in ("eki1", "eki2", "eki3") for i in range(1, 6)]
COLOURS = 256


def texture(width, height, seed):
    """The texture file and its (image, palette)."""
    image = bytes((x * 7 + y * 13 + seed * 29 + 1) & 0xFF for y in range(height) for x in range(width))
    palette = b"".join(struct.pack(">H", 0x8000 | ((seed * 977 + i * 131 + 1) & 0x7FFF)) for i in range(COLOURS))
    header = bytearray(32)
    struct.pack_into(">BBHH", header, 0, 9, 0, width, height)
    struct.pack_into(">BBHI", header, 8, 1, 2, COLOURS, 32 + len(image))
    struct.pack_into(">I", header, 28, 32)
    return bytes(header) + image + palette, (image, palette)


def _made():
    made = {BANNER_FILE: texture(*BANNER_SIZE, seed=100)}
    for k, name in enumerate(ICON_FILES):
        made[name] = texture(*ICON_SIZE, seed=k)
    return made


def files():
    return [(name, data) for name, (data, _) in _made().items()]


def picture(number):
    if number in BANNER_RESOURCES:
        return _made()[BANNER_FILE][1]
    if number in ICON_RESOURCES:
        return _made()[ICON_FILES[number - ICON_RESOURCES.start]][1]
    raise ValueError("no card picture is resource %d" % number)
