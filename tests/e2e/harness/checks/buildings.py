"""The checks of the town's buildings: errands, the post office and its
letters, the police box, the villager's room, the sights and the buildings
made."""
import os
import re
import struct

import card_layout
import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, CARD_BEFORE_THEN, Failure
from ..cards import LETTER_SIZE, POCKETS_AT, WALLET, checked_town_images, friends_of
from .first_day import first_job_words
from ..logs import player_positions, pockets_at, pos_records, structure_positions
from ..pixels import shows
from ..text import all_of, talk_window, text_at


def errand_jobs_at(lines):
    """frame -> (job, progress, target, item) of the [POS] first job lines."""
    return {f: (int(p[5]), int(p[7]), p[9], p[11]) for f, p in first_job_words(lines).items()}


SAVINGS = card_layout.PLAYERS + 4532
LETTER_TYPE_AT, LETTER_FREE = card_layout.PLAYERS + 2220 + 38, 255


def written_letter(lines, name):
    """The body of the letter the run wrote, as its log line gives it, with
    the spaces that fill it to its length."""
    for line in lines:
        m = re.fullmatch(r"\[PC\] letter: written, body((?: [0-9A-F]{2})+)\n?", line)
        if m:
            typed = bytes(int(h, 16) for h in m.group(1).split())
            return typed + b" " * (MAIL_BODY - len(typed))
    raise Failure("%s: no letter was written" % name)


MAIL_BODY = 110


def check_post_office_again(first, again, folder, name):
    """Both saves (as the post office run quit and, the next day, as the
    second start quit) pass the card check and keep the deposit, 3000 bells
    in ANNA's wallet and 2000 in her savings, and the letter she wrote: gone
    from her first letter place, kept by ELLA (the first villager) with the
    text she typed."""
    check_post_office_letters(again, folder, name)
    body = written_letter(first, name)
    for image in checked_town_images(folder, name):
        wallet, savings = struct.unpack_from("<I", image, WALLET)[0], struct.unpack_from("<I", image, SAVINGS)[0]
        if (wallet, savings) != (3000, 2000):
            raise Failure("%s: the card holds %d bells in the wallet and %d saved, not 3000 and 2000" %
                          (name, wallet, savings))
        if image[LETTER_TYPE_AT] != LETTER_FREE:
            raise Failure("%s: ANNA still carries her letter (type %d)" % (name, image[LETTER_TYPE_AT]))
        if body not in image[card_layout.ANIMALS:card_layout.ANIMALS + card_layout.ANIMAL_SIZE]:
            raise Failure("%s: ELLA's record does not keep the letter %r" % (name, body))


# The post office's letter folders on card A: the letters file the clerk
# wrote (its record after the file's comments and pictures), ELLA's letter
# to ANNA moved there from her second letter place.
POST_LETTERS_FILE = "PellavineIvra_LT0"
POST_LETTERS_SIZE, POST_LETTERS_RECORD_AT, POST_LETTERS_RECORD = 0xA000, 0x1460, 29856
POST_FOLDERS_AT, POST_FOLDERS, POST_FOLDER_LETTERS, POST_NAMES_AT = 84, 8, 20, 4

FIXTURE_LETTER_AT = card_layout.PLAYERS + make_card_fixture.PLAYER_LETTERS + \
    make_card_fixture.TOWN_FULL_PAPER_LETTER_SLOT * LETTER_SIZE
# The tag over a letter in the folders screen: to whom (its first row) and
# from whom (its second), at 0.75, dark on its yellow face (the glyphs'
# edges blend with it); the pockets' letter tag stands left of the
# folder's.
POST_TAG_ROWS = {"pockets": (128, 64, 128, 88), "folder": (188, 64, 188, 88)}
POST_TAG_SCALE = 0.75


def tag_text(c):
    return max(c) <= 160


def post_office_card_shots():
    """The letter's tag in the folders screen, as she moves ELLA's letter
    (pockets) and finds it in the first folder the next day; the clerk's
    line naming the card the letters were saved on."""
    def tag(where):
        to_x, to_y, from_x, from_y = POST_TAG_ROWS[where]
        return all_of(text_at(b"ANNA", to_x, to_y, tag_text, POST_TAG_SCALE, 2),
                      text_at(b"ELLA", from_x, from_y, tag_text, POST_TAG_SCALE, 2))
    saved = make_e2e_disc.POST_CARD_TEXTS[make_e2e_disc.POST_CARD_SAVED].replace(b"CARD", b"card A")
    return {"folders": all_of(tag("pockets"), card_letters_window),
            "folders_again": tag("folder"), "saved": talk_window([saved])}


# The card letter folders' window on the test disc (make_e2e_disc.CARD_LETTERS_*)
# at rest: its face and edge, and the chosen folder's mark on the first
# folder's tab at (97, 51).
def card_letters_window(pixels):
    edge, face = make_e2e_disc.CARD_LETTERS_COLOURS
    (x0, y0), (x1, y1) = make_e2e_disc.CARD_LETTERS_WINDOW
    (mx0, my0), (mx1, my1) = make_e2e_disc.CARD_LETTERS_MARK
    # Its lower part: the letter's tag stands over the upper one.
    problems = [shows(pixels, ((x0 + 4, y0 + 4), (x1 - 4, -40)), face, 0.9, "the letter folders' face"),
                shows(pixels, ((x1 - 4, y0 + 4), (x1, y1 - 4)), edge, 0.9, "the letter folders' edge", 1),
                shows(pixels, ((97 + mx0, 51 + my0), (97 + mx1, 51 + my1)), make_e2e_disc.CARD_LETTERS_MARK_COLOUR, 0.8,
                      "the chosen folder's mark")]
    return next((p for p in problems if p), None)


def check_post_office_letters(again, folder, name):
    """Card A holds the letters file the first run saved: its record whole
    (its words sum to 0), the folders unnamed, ELLA's letter byte for byte
    as the card fixture made it in the first folder's first place and every
    other place free; ANNA's second letter place is free in both town saves.
    The second start threw its changes away: the file is as the first run
    left it and no save of it was made."""
    path = os.path.join(folder, CARD_A, POST_LETTERS_FILE)
    if not os.path.exists(path):
        raise Failure("%s: card A has no %s" % (name, POST_LETTERS_FILE))
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != POST_LETTERS_SIZE:
        raise Failure("%s: the letters file holds %d bytes, not %d" % (name, len(data), POST_LETTERS_SIZE))
    record = data[POST_LETTERS_RECORD_AT:POST_LETTERS_RECORD_AT + POST_LETTERS_RECORD]
    if card_layout.word_sum(record) & 0xFFFF:
        raise Failure("%s: the letters file's check value is wrong" % name)
    if record[POST_NAMES_AT:POST_FOLDERS_AT] != b" " * (POST_FOLDERS_AT - POST_NAMES_AT):
        raise Failure("%s: the folders are named %r" % (name, record[POST_NAMES_AT:POST_FOLDERS_AT]))
    for place in range(POST_FOLDERS * POST_FOLDER_LETTERS):
        letter = record[POST_FOLDERS_AT + place * LETTER_SIZE:POST_FOLDERS_AT + (place + 1) * LETTER_SIZE]
        if place == 0:
            if letter != make_card_fixture.letter_from_villager():
                raise Failure("%s: the first folder's first letter is %r, not ELLA's" % (name, letter))
        elif letter[make_card_fixture.MAIL_TYPE] != LETTER_FREE:
            raise Failure("%s: folder %d place %d holds a letter" %
                          (name, place // POST_FOLDER_LETTERS + 1, place % POST_FOLDER_LETTERS))
    with open(os.path.join(folder, CARD_BEFORE_THEN, POST_LETTERS_FILE), "rb") as f:
        if f.read() != data:
            raise Failure("%s: the second start changed the letters file" % name)
    if any(line.startswith("[PC] card: PellavineIvra_LT") and " written " in line for line in again):
        raise Failure("%s: the second start saved the letters file" % name)
    for image in checked_town_images(folder, name):
        if image[FIXTURE_LETTER_AT + make_card_fixture.MAIL_TYPE] != LETTER_FREE:
            raise Failure("%s: ANNA still carries ELLA's letter" % name)


# The police box's lost and found on the card: twenty places.
POLICE_BOX_AT, POLICE_BOX_PLACES = 142036, 20


def check_police_again(first, again, folder, name):
    """The card as the police box run saved it keeps the shovel in ANNA's
    first pocket and the lost and found packed: the axe first, the rest
    empty."""
    for image in checked_town_images(folder, name):
        pocket = struct.unpack_from("<H", image, POCKETS_AT)[0]
        kept = struct.unpack_from("<%dH" % POLICE_BOX_PLACES, image, POLICE_BOX_AT)
        want = tuple(make_card_fixture.TOWN_FULL_LOST[1:]) + (0,) * (POLICE_BOX_PLACES - 1)
        if pocket != make_card_fixture.TOWN_FULL_LOST[0] or kept != want:
            raise Failure("%s: first pocket %04X, lost and found %s" % (name, pocket, " ".join("%04X" % i for i in kept)))


def check_villager_room_again(first, again, folder, name):
    """Both saves keep ELLA's record as the fixture made it: her id, town
    and name, and her home (the house the first run knocked at), so the
    second start read her room from the same record."""
    home = (3, 2) + tuple(make_card_fixture.TOWN_FULL_VILLAGER_HOUSE)
    home = home[:3] + (home[3] + 1,)
    for image in checked_town_images(folder, name):
        at = card_layout.ANIMALS
        npc = struct.unpack_from("<H", image, at)[0]
        kept = tuple(image[at + card_layout.ANIMAL_HOME + 1:at + card_layout.ANIMAL_HOME + 5])
        if npc != make_card_fixture.HOME_VILLAGER or kept != home or \
                image[at + 12:at + 18] != make_card_fixture.HOME_VILLAGER_NAME:
            raise Failure("%s: ELLA's record holds villager %04X, home %s, name %r" %
                          (name, npc, kept, bytes(image[at + 12:at + 18])))


# The outdoor officer's post: two units east of the police box's unit
# (make_card_fixture.py's BUILDINGS) in the block of ANNA's door, a unit's
# centre.
POLICE_OFFICER_PLACE = (640 * (make_card_fixture.DOOR_GRID % 5 + 1) + 40 * (2 + 2) + 20,
                        640 * (make_card_fixture.DOOR_GRID // 5 + 1) + 40 * 9 + 20)


def police_called_once(lines, name):
    """The officer outside calls her once, not again after the call."""
    calls = [line for line in lines if line.rstrip() == "[PC] npc D00D: talk %d" % make_e2e_disc.POLICE_CALL]
    if len(calls) != 1:
        raise Failure("%s: the officer outside called %d times" % (name, len(calls)))


# The furniture job (2 in the listing), the letter job after it (3), the
# villager the script walks to and her old shirt in the first pocket.
FURNITURE_JOB, LETTER_JOB, GREETING_JOB = 2, 3, 9
ERRAND_VILLAGER = "E000"
OLD_SHIRT, LETTER_PAPER = "2408", "2037"

# The sights' structures (tools/make_card_fixture.py SIGHTS) and their
# profiles: each is made once, as its own kind.
SIGHTS_MADE = {0x5843: 173, 0x5853: 258, 0x5855: 258, 0x583C: 169, 0x580D: 83, 0x584B: 188, 0x5817: 63}


def check_sights(lines, name):
    """Every sight is made as its profile and none is left unmade."""
    for item, profile in sorted(SIGHTS_MADE.items()):
        want = "[PC] structure: made 0x%04X (profile %d)" % (item, profile)
        if sum(1 for line in lines if line.rstrip() == want) != 1:
            raise Failure("%s: not once: %s" % (name, want))
    unmade = [line for line in lines if line.startswith("[PC] structure:") and "not made" in line]
    if unmade:
        raise Failure("%s: structures left unmade: %s" % (name, unmade[:3]))
    standing = structure_positions(lines).get(1000, {})
    missing = sorted(item for item in SIGHTS_MADE if item not in standing)
    if missing:
        raise Failure("%s: at frame 1000 no structure of %s" % (name, ", ".join("%04X" % i for i in missing)))
    pos = player_positions(lines)
    x, z = pos.get(2320, (0.0, 0.0, 0))[:2]
    if abs(x - 2420) > 20 or abs(z - 1700) > 20:
        raise Failure("%s: at frame 2320 the player is at %s, not past the bridge" % (name, (x, z)))


# The buildings' town's buildings and the profiles that make them.
BUILDINGS_MADE = {0x5804: 42, 0x5808: 56, 0x580C: 77, 0x584D: 143}


def check_buildings(lines, name):
    """Each building is first made as its profile and stands at frame
    1000; at frame 1300 the player has walked down to 2128,1800."""
    for item, profile in sorted(BUILDINGS_MADE.items()):
        want = "[PC] structure: made 0x%04X (profile %d)" % (item, profile)
        if sum(1 for line in lines if line.rstrip() == want) != 1:
            raise Failure("%s: not once: %s" % (name, want))
    standing = structure_positions(lines).get(1000, {})
    missing = sorted(item for item in BUILDINGS_MADE if item not in standing)
    if missing:
        raise Failure("%s: at frame 1000 no structure of %s" % (name, ", ".join("%04X" % i for i in missing)))
    x, z = player_positions(lines).get(1300, (0.0, 0.0, 0))[:2]
    if abs(x - 2128) > 20 or abs(z - 1800) > 20:
        raise Failure("%s: at frame 1300 the player is at %s, not south of her door" % (name, (x, z)))


def check_errand(lines, name):
    """The greeting job reported done at the start; the shop owner's talk
    gives the furniture job for the villager the script walks to, its
    item in her second pocket; while the inventory is open for the
    hand-over the job still waits, the item then leaves her pockets, and
    once the talk is over the job is done and the item is back in that
    pocket; the villager knows her from the talk on. Back at the shop the
    letter job names the other villager and brings the paper."""
    jobs, pockets = errand_jobs_at(lines), pockets_at(lines)
    rest = ["0000"] * 13

    def expect(frame, job, pocket_list, what):
        if jobs.get(frame) != job or pockets.get(frame) != pocket_list:
            raise Failure("%s: %s at %d: the job %s, the pockets %s" % (name, what, frame, jobs.get(frame),
                                                                       pockets.get(frame)))

    expect(1000, (GREETING_JOB, 0, "0000", "0000"), [OLD_SHIRT, "0000"] + rest, "the start")
    item = (jobs.get(1731) or (0, 0, "", "0000"))[3]
    if item == "0000":
        raise Failure("%s: the furniture job brought no item: %s" % (name, jobs.get(1731)))
    given = (FURNITURE_JOB, 2, ERRAND_VILLAGER, item)
    expect(1731, given, [OLD_SHIRT, item] + rest, "the job given")
    expect(2730, given, [OLD_SHIRT, item] + rest, "the inventory open")
    expect(2810, given, [OLD_SHIRT, "0000"] + rest, "the hand-over")
    expect(3151, (FURNITURE_JOB, 0, "0000", item), [OLD_SHIRT, item] + rest, "the delivery done")
    friends = {f: friends_of(pos_records(lines, f)) for f in (1731, 2730, 3741)}
    if friends != {1731: 0, 2730: 1, 3741: 2}:
        raise Failure("%s: villagers who know her: %s" % (name, friends))
    job, progress, target, _ = jobs.get(3741, (None, None, None, None))
    if (job, progress) != (LETTER_JOB, 2) or target in ("0000", ERRAND_VILLAGER):
        raise Failure("%s: after the delivery the job is %s" % (name, jobs.get(3741)))
    expect(3741, jobs[3741], [OLD_SHIRT, item, LETTER_PAPER] + rest[1:], "the letter job given")


# ANNA's pocket conditions, her first errand record (kind and type, progress,
# target) and a villager memory's player identity.
POCKET_CONDS = card_layout.PLAYERS + 132
ERRAND_RECORD = card_layout.PLAYERS + 1476
MEMORY, MEMORY_SIZE, MEMORY_NUM = 24, 200, 7


def check_errand_again(first, again, folder, name):
    """The second start finds the delivery's end: the letter job under way
    with its villager, and the same pockets, as the first run's last
    listing had them. The saved town passes the card check after each run;
    in it the furniture lies in her pocket as an ordinary item (condition
    0, no longer the job's), the paper beside it, her errand record is the
    letter job for that villager, and the villager she delivered to
    remembers her."""
    last, start = max(errand_jobs_at(first)), 1000
    if errand_jobs_at(again).get(start) != errand_jobs_at(first)[last]:
        raise Failure("%s: at the second start the job is %s, the first run ended with %s" % (
            name, errand_jobs_at(again).get(start), errand_jobs_at(first)[last]))
    if pockets_at(again).get(start) != pockets_at(first).get(last):
        raise Failure("%s: pockets %s, the first run's %s" % (name, pockets_at(again).get(start),
                                                             pockets_at(first).get(last)))
    target = int(errand_jobs_at(first)[last][2], 16)
    for image in checked_town_images(folder, name):
        conds = list(image[POCKET_CONDS:POCKET_CONDS + 3])
        if conds != [0, 0, 0]:
            raise Failure("%s: the first pockets' conditions are %s" % (name, conds))
        kind, state = image[ERRAND_RECORD], image[ERRAND_RECORD + 1]
        saved_target = struct.unpack_from("<H", image, ERRAND_RECORD + 12)[0]
        if (kind >> 2, kind & 3, (state >> 1) & 15, saved_target) != (LETTER_JOB + 1, 1, 2, target):
            raise Failure("%s: the saved errand record is %02X %02X for %04X" % (name, kind, state, saved_target))
        anna = image[card_layout.PLAYERS:card_layout.PLAYERS + 16]
        villagers = [image[card_layout.ANIMALS + card_layout.ANIMAL_SIZE * v:][:card_layout.ANIMAL_SIZE]
                     for v in range(card_layout.ANIMAL_NUM)]
        villager = next((v for v in villagers if struct.unpack_from("<H", v, 0)[0] == int(ERRAND_VILLAGER, 16)),
                        None)
        if villager is None or not any(
                villager[MEMORY + MEMORY_SIZE * m:][:16] == anna for m in range(MEMORY_NUM)):
            raise Failure("%s: villager %s does not remember ANNA" % (name, ERRAND_VILLAGER))


# The town's bridge record (block x, block z, flags: bit 0 built, bit 1
# booked) in the town image.
ADDED_BRIDGE_AT = 143360


def check_bridge_again(first, again, folder, name):
    """Both saves keep the bridge: its record built and booked for the
    river block, its item on the river unit where it was built; the second
    start built none."""
    if any(line.startswith("[PC] event: bridge ") for line in again):
        raise Failure("%s: the second start built the bridge again" % name)
    bx, bz = make_card_fixture.RIVER_BLOCK
    ux, uz = make_e2e_disc.BRIDGE_SITE
    grid = card_layout.ITEM_GRIDS + ((bz - 1) * 5 + bx - 1) * card_layout.GRID_SIZE
    for image in checked_town_images(folder, name):
        record = tuple(image[ADDED_BRIDGE_AT:ADDED_BRIDGE_AT + 3])
        if record != (bx, bz, 3):
            raise Failure("%s: the bridge record is %s, not built in block %d,%d" % (name, record, bx, bz))
        item = struct.unpack_from("<H", image, grid + 2 * (uz * 16 + ux))[0]
        if item != make_e2e_disc.BRIDGE_ITEM:
            raise Failure("%s: unit %d,%d of block %d,%d holds %04X, not the bridge" % (name, ux, uz, bx, bz, item))


# How far the test disc's sway turns a board from its base angle (65536ths
# of a turn), with the slack of the keys' curve.
BRIDGE_SWAY_REACH = make_e2e_disc.BRIDGE_SWAY_TENTHS * 65536 // 3600 + 64


def check_bridge_sway(out_lines, name):
    """The boards swayed as she came on: the angles the bridge logs at the
    sway's twentieth frame are its animation's, turned from the base angles
    by no more than the sway reaches and by some of it; at rest they are
    the base angles again."""
    def angles(what):
        prefix = "[PC] bridge %04X: the boards %s, z " % (make_e2e_disc.BRIDGE_ITEM, what)
        return [[int(v) for v in line[len(prefix):].split()] for line in out_lines if line.startswith(prefix)]
    sways, rests = angles("sway"), angles("at rest")
    base = list(make_e2e_disc.BRIDGE_BOARD_BASES)
    if len(sways) < 2 or not rests:
        raise Failure("%s: the bridge logged no sway and rest (%d, %d lines)" % (name, len(sways), len(rests)))
    if rests[0] != base:
        raise Failure("%s: the boards came to rest at %s, not %s" % (name, rests[0], base))
    turned = [a - b for a, b in zip(sways[1], base)]
    if len(turned) != 4 or max(abs(t) for t in turned) > BRIDGE_SWAY_REACH or max(abs(t) for t in turned) < 256:
        raise Failure("%s: twenty frames into the sway the boards stood at %s (base %s)" % (name, sways[1], base))
