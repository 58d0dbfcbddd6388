#!/usr/bin/env python3
"""Checks the house and mother's-letter records of a town file on a card.

    check_house_shop.py FOLDER [--first-letter]

FOLDER is a card folder holding the town file; its main town image is read.
Every resident with a house must keep these rules:

- the mother's-letter record holds a date (a first start stored it), and
  its first-letter bit is set only when that letter went out;
- with --first-letter: resident 0 has mother's first letter (present
  0x2E01, paper 17, letter kind 4) addressed to it, in the house mailbox or
  kept at the post office, and the first-letter bit is set;
- the house's rating bits are only the known ones (0-5) and its hint bits
  fit in 19 bits;
- the museum's display entries are 0-5 and its unused nibbles zero.

Prints one line per broken rule and a summary line; the exit status is 1
when a rule broke, 2 when the file cannot be read."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_layout as L  # noqa: E402

HOMES, HOME_SIZE = 41792, 14432
HOME_HINT_BITS, HOME_FLAGS, HOME_MAILBOX = 28, 32, 6696
HOUSE_ARRANGE = 140702
MAIL_SIZE, MAILBOX_NUM = 186, 10
MAIL_PRESENT, MAIL_TYPE, MAIL_KIND, MAIL_PAPER = 36, 38, 40, 41
POST_OFFICE, KEEP_MAIL = 140712, 5
MOTHER_MAIL, MOTHER_SIZE = 143076, 16
MUSEUM, MUSEUM_SIZE = 143280, 70
FIRST_PRESENT, FIRST_PAPER, MOTHER_KIND = 0x2E01, 17, 4


def letters(image, start, count):
    for i in range(count):
        at = start + i * MAIL_SIZE
        if image[at + MAIL_TYPE] != 255:
            yield image[at:at + MAIL_SIZE]


def is_first_letter(mail, pid):
    present = struct.unpack_from("<H", mail, MAIL_PRESENT)[0]
    return (mail[0:16] == pid and present == FIRST_PRESENT and mail[MAIL_PAPER] == FIRST_PAPER
            and mail[MAIL_KIND] == MOTHER_KIND)


def check(image, first_letter):
    problems = []
    arrange = image[HOUSE_ARRANGE]
    for p in range(4):
        at = L.PLAYERS + p * L.PLAYER_SIZE
        pid = image[at:at + 16]
        if pid[0:6] == b" " * 6:
            continue
        house = (arrange >> (2 * p)) & 3
        home = HOMES + house * HOME_SIZE
        mother = image[MOTHER_MAIL + p * MOTHER_SIZE:MOTHER_MAIL + (p + 1) * MOTHER_SIZE]
        year, month, day = struct.unpack_from("<HBB", mother, 0)
        if year == 0xFFFF or month == 0xFF or day == 0xFF:
            problems.append(f"resident {p}: mother's letters never noted a day")
        found = any(is_first_letter(m, pid) for m in letters(image, home + HOME_MAILBOX, MAILBOX_NUM))
        found = found or any(is_first_letter(m, pid) for m in letters(image, POST_OFFICE, KEEP_MAIL))
        sent_bit = mother[14] & 2
        if first_letter and p == 0:
            if not found:
                problems.append("resident 0: mother's first letter (0x2E01, paper 17) is in no mailbox")
            if not sent_bit:
                problems.append("resident 0: the first letter is not marked sent")
        if found and not sent_bit:
            problems.append(f"resident {p}: a first letter is out but not marked")
        flags = image[home + HOME_FLAGS]
        if flags & 0xC0:
            problems.append(f"house {house}: unknown flag bits {flags:#04x}")
        hints = struct.unpack_from("<I", image, home + HOME_HINT_BITS)[0]
        if hints >> 19:
            problems.append(f"house {house}: hint bits {hints:#x} beyond 19")
    museum = image[MUSEUM:MUSEUM + MUSEUM_SIZE]
    nibbles = [(b >> s) & 15 for b in museum for s in (0, 4)]
    if any(n > 5 for n in nibbles):
        problems.append("museum: a display entry above 5")
    for unused in (25, 41, 90, 91):  # fossil 25, painting 15, byte 45
        if nibbles[unused]:
            problems.append(f"museum: unused nibble {unused} set")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    image = L.read_town_image(argv[1])
    if image is None:
        return 2
    problems = check(image, "--first-letter" in argv[2:])
    for p in problems:
        print(p)
    print(f"house and shop records: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
