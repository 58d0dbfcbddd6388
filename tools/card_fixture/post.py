"""Letters as the game keeps them: the letter record, the post office's and
a player's letter places, a house's mailbox, and the two letters between
ANNA and ELLA that the whole town's files carry."""
import struct

import card_layout as L

from .files import THIS
from .home import HOME_VILLAGER, HOME_VILLAGER_NAME


# Letters as the game keeps them: a free letter has type 255. The post
# office's kept letters and ANNA's ten letters start free, as a town the game
# made has them (a letter of type 0 is one in use).
MAIL_SIZE, MAIL_TYPE, MAIL_FREE = 186, 38, 255
POST_OFFICE, KEEP_MAIL = 140712, 5
POST_LEAFLETS, POST_LEAFLETS_DONE = 938, 1312
PLAYER_LETTERS, PLAYER_LETTER_NUM = 2220, 10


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


# A letter ELLA sent ANNA, read and kept in her second letter place (a
# received letter: type 0), for the post office's letter folders on the
# card to take.
TOWN_FULL_PAPER_LETTER_SLOT = 1
TOWN_FULL_PAPER_LETTER_BODY = b"Come and see my garden!"
LETTER_RECEIVED = 0


def letter_from_villager():
    # The header's greeting names her at its name place.
    return letter_between(True, LETTER_RECEIVED, len(b"Dear "), b"Dear ,", TOWN_FULL_PAPER_LETTER_BODY, b"ELLA")


# A house's mailbox: its ten letters in the house record.
HOME_RECORD, HOME_MAILBOX = 14432, 6696  # bytes of a house record; its mailbox
MAILBOX_LETTERS = 10
