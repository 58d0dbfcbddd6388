"""Readers of the card files a run leaves: the town file and its players'
records, the town images before and after a follow-up run, the pictures kept
on the card, and that a run left no half-written card behind."""
import os
import struct
import subprocess
import sys

import card_layout
import card_pictures
import make_card_fixture

from .base import CARD_A, CARD_BEFORE_THEN, Failure, SOURCE, TOWN_CARD_NAME


def friends_of(records):
    """The count of villagers who know the player, from the first job's line."""
    for line in records:
        p = line.split()
        if p[:2] == ["first", "job"] and "friends" in p:
            return int(p[p.index("friends") + 1])
    return None


def remembered_players(image):
    """The names of the town's players that some villager's memory holds."""
    players = [image[card_layout.PLAYERS + card_layout.PLAYER_SIZE * i:][:16] for i in range(4)]
    # An empty record: a blank name and no town (id 0xFFFF).
    players = [pid for pid in players if struct.unpack_from("<H", pid, 14)[0] != 0xFFFF]
    known = set()
    for v in range(card_layout.ANIMAL_NUM):
        record = image[card_layout.ANIMALS + card_layout.ANIMAL_SIZE * v:][:card_layout.ANIMAL_SIZE]
        for m in range(7):
            memory = record[24 + 200 * m:][:16]
            known.update(pid[:card_layout.NAME_LEN] for pid in players if memory == pid)
    return known


def checked_town_images(folder, name):
    """The town images of card A as the first run left it and as the
    follow-up run left it, each card first passing tools/check_card.py."""
    images = []
    for card in (os.path.join(folder, CARD_BEFORE_THEN), os.path.join(folder, CARD_A)):
        done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("%s: check_card.py %s: %s" % (name, card, done.stdout.strip()))
        with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
            images.append(f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART])
    return images


def unchanged_between_saves(saved, again_saved, pockets, letters, name):
    """The player's pockets to loan, her letters and the villagers' records
    are byte for byte the same in the two saved town images."""
    for what, at, size in ((pockets, *POCKETS_TO_LOAN), (letters, *LETTERS),
                           ("the villagers' records", card_layout.ANIMALS,
                            card_layout.ANIMAL_SIZE * card_layout.ANIMAL_NUM)):
        if saved[at:at + size] != again_saved[at:at + size]:
            differ = [hex(i) for i in range(size) if saved[at + i] != again_saved[at + i]][:8]
            raise Failure("%s: %s changed between the saves at %s" % (name, what, differ))


# Where the town image keeps the town's station kind (0-14), which picks the
# town file's icon.
STATION_KIND = 0x22B18


def check_card_pictures(card, name):
    """The town file the game saved carries the disc's pictures: check_card.py
    --pictures finds none blank, the banner is the season banner's (all four
    seasons share one picture on the test disc) and the icon the one of the
    town's station kind, each with its palette."""
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), "--pictures", card],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: check_card.py --pictures: %s" % (name, done.stdout.strip()))
    with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
        data = f.read()
    kind = data[card_layout.MAIN + STATION_KIND]
    for what, at, (image, palette) in (("banner", card_layout.BANNER, card_pictures.picture(13)),
                                       ("icon", card_layout.ICON, card_pictures.picture(37 + kind))):
        if data[at:at + len(image) + len(palette)] != image + palette:
            raise Failure("%s: the town file's %s is not the disc's picture (station kind %d)" % (name, what, kind))


TOWN_IMAGE = card_layout.MAIN
# ANNA's record: pockets, their conditions, wallet and loan; her letters.
POCKETS_TO_LOAN = (card_layout.PLAYERS + 100, 56)
LETTERS = (card_layout.PLAYERS + 2220, 10 * 186)
WALLET = card_layout.PLAYERS + 148
# The tool in her hand.
HELD = card_layout.PLAYERS + 2164

LETTER_SIZE = make_card_fixture.MAIL_SIZE

POCKETS_AT = card_layout.PLAYERS + 100

# The virtual SD card (stages "sd_photo" and "sd_photo_protected").
SD_IMAGE = "sd.img"
SD_PHOTO = "::/DCIM/100HLVSK/VINE0001.TIF"


def sd_tool(*args):
    """Runs a dosfstools, mtools or TIFF tool; (status, output)."""
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1", PATH=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
    done = subprocess.run(list(args), capture_output=True, text=True, env=env)
    return done.returncode, done.stdout + done.stderr


# Card slot B's folder: the other town of a trip (stages "trip" and "trip_kill").
CARD_B = os.path.join("save", "card_b")


def town_file_image(path):
    with open(path, "rb") as f:
        data = f.read()
    return data[card_layout.MAIN:card_layout.MAIN + card_layout.PART]


def player_records(image):
    """[(name, town, pockets as hex words, wallet, visited towns' names)] of
    the town image's four player records."""
    out = []
    for k in range(4):
        at = card_layout.PLAYERS + k * card_layout.PLAYER_SIZE
        pockets = ["%04X" % w for w in struct.unpack_from("<15H", image, at + 100)]
        wallet = struct.unpack_from("<I", image, at + 148)[0]
        maps = [image[at + 4468 + 8 * i:at + 4468 + 8 * i + 6] for i in range(8)]
        out.append((image[at:at + 6], image[at + 6:at + 12], pockets, wallet, [m for m in maps if m.strip(b"\0 ")]))
    return out


def card_checked(folder, name, between_parts=False):
    """check_card.py passes on the card folder's town file."""
    args = [sys.executable, os.path.join(SOURCE, "tools", "check_card.py")]
    if between_parts:
        args.append("--between-parts")
    done = subprocess.run(args + [folder], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: the card checker refuses %s: %s" % (name, folder, done.stdout.strip()))


def check_cards_settled(folder, name):
    """A card write the program left unfinished stays a hidden copy beside
    its file (".NAME.pitx"): its bytes never reached the card."""
    for card in ("card_a", "card_b"):
        path = os.path.join(folder, "save", card)
        if not os.path.isdir(path):
            continue
        left = sorted(f for f in os.listdir(path) if f.startswith(".") and f.endswith(".pitx"))
        if left:
            raise Failure("%s left unfinished card writes in save/%s: %s" % (name, card, ", ".join(left)))
