"""The checks of the tailor's shop: its menu, the card it writes, the
sister's story and the displays."""
import os
import struct

import card_layout
import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, Failure, Pixels, read_ppm
from ..cards import checked_town_images
from ..pixels import PERSON_COLOUR_SLACK, SCREEN_H, SCREEN_W, pixel_rows
from ..text import talk_window
from ..world import SCENERY_SIGHTS, camera_at, sight_shown, to_screen

# The tailor's: her menu's answers; the design file as the sister's save
# left it on card A (its record whole, its folders named as before).
def tailor_menu():
    return [make_e2e_disc.TAILOR_MENU_CHOICES[n] for n in sorted(make_e2e_disc.TAILOR_MENU_CHOICES)]


def check_tailor_again(first, again, folder, name):
    """The town the sister saved passes the card check; the design file is
    whole after the second start read it."""
    checked_town_images(folder, name)
    check_tailor_card(folder, name)


def check_tailor_card(folder, name):
    path = os.path.join(folder, CARD_A, make_card_fixture.DESIGN_FILE_NAME)
    with open(path, "rb") as f:
        data = f.read()
    at = make_card_fixture.DESIGN_RECORD_AT
    record = data[at:at + make_card_fixture.DESIGN_RECORD_SIZE]
    if len(record) != make_card_fixture.DESIGN_RECORD_SIZE or card_layout.word_sum(record) & 0xFFFF:
        raise Failure("%s: the design file's record is cut or its sum is not 0" % name)
    names = [record[4 + 10 * f:14 + 10 * f].rstrip(b" ") for f in range(8)]
    if names != make_card_fixture.DESIGN_FOLDER_NAMES:
        raise Failure("%s: the design file's folders are %s" % (name, names))


# ---- the tailor's elder sister (stage "tailor_story") ----
# Her story record of the player (date of the last day she talked to her,
# then the count of such days) in the player record on the card.
TAILOR_SISTER_AT = card_layout.PLAYERS + make_card_fixture.SISTER_DAYS
TAILOR_TODAY = (2026, 11, 1)


def tailor_sister_record(image):
    return struct.unpack_from("<HBBB", image, TAILOR_SISTER_AT)


def check_tailor_story_again(first, again, folder, name):
    """Both saves pass the card check and hold her record of ANNA as the
    first talk left it: today's date and one day more; the second talk the
    same day leaves it."""
    want = TAILOR_TODAY + (make_card_fixture.TAILOR_SISTER_COUNT + 1,)
    for label, image in zip(("first", "second"), checked_town_images(folder, name)):
        got = tailor_sister_record(image)
        if got != want:
            raise Failure("%s: the %s save's story record is %s, not %s" % (name, label, got, want))


# The room's displays in the "displays" shot (its name, the frame of its
# listing). Each shows its shape's colour in its projected box (as the
# shops' scenery does) and about the point a quarter up its box, in a
# square of TAILOR_DISPLAY_SQUARE pixels a side of which at least
# TAILOR_DISPLAY_LEAST are its colour: so a display moved half a unit
# sideways (into the gap beside it) or two units back or forth is missed.
TAILOR_DISPLAYS_SHOT = ("displays", 2000)
TAILOR_DISPLAY_SQUARE, TAILOR_DISPLAY_LEAST = 9, 40
TAILOR_DISPLAY_MOVES = [(20, 0), (-20, 0), (0, 80), (0, -80)]


def tailor_displays():
    """[(kind, (x, y, z))]: the four mannequins and the four stands."""
    y = make_e2e_disc.TAILOR_DISPLAY_Y
    return ([("mannequin", (x, y, z)) for x, z in make_e2e_disc.TAILOR_MANNEQUINS] +
            [("umbrella_stand", (x, y, z)) for x, z in make_e2e_disc.TAILOR_STANDS])


def display_body_problem(pixels, colour, place, camera, box):
    """None when the square about the point a quarter up the box is
    mostly the colour, else what is wrong."""
    x, y, z = place
    point = to_screen((x, y + box[1] / 400.0, z), camera)
    if point is None:
        return "behind the camera"
    body = pixel_rows(pixels)
    half = TAILOR_DISPLAY_SQUARE // 2
    cx, cy = int(point[0]), int(point[1])
    count = 0
    for py in range(max(0, cy - half), min(SCREEN_H, cy + half + 1)):
        for px in range(max(0, cx - half), min(SCREEN_W, cx + half + 1)):
            at = 3 * (SCREEN_W * py + px)
            count += all(abs(body[at + i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3))
    if count < TAILOR_DISPLAY_LEAST:
        return "%d pixels of %s about (%d, %d), not %d" % (count, colour, cx, cy, TAILOR_DISPLAY_LEAST)
    return None


def tailor_displays_problem(pixels, camera, displays):
    for kind, place in displays:
        colours, box = SCENERY_SIGHTS[kind]
        problem = (sight_shown(pixels, colours, place, camera, box) or
                   display_body_problem(pixels, colours[0], place, camera, box))
        if problem:
            return "the %s at %s: %s" % (kind, place, problem)
    return None


def check_tailor_displays(folder, name):
    """The "displays" shot shows each of the room's mannequins and stands
    where the room places it; the same check fails on a blank picture and
    with any one display moved (TAILOR_DISPLAY_MOVES)."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    shot, frame = TAILOR_DISPLAYS_SHOT
    camera = camera_at(lines, frame)
    if camera is None:
        raise Failure("%s: no camera listed at frame %d" % (name, frame))
    pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2]
    displays = tailor_displays()
    problem = tailor_displays_problem(pixels, camera, displays)
    if problem:
        raise Failure("%s: %s does not show %s" % (name, shot, problem))
    blank = Pixels(bytes(3 * SCREEN_W * SCREEN_H))
    if tailor_displays_problem(blank, camera, displays) is None:
        raise Failure("%s: the displays' check passes on a blank picture" % name)
    for k, (kind, (x, y, z)) in enumerate(displays):
        for dx, dz in TAILOR_DISPLAY_MOVES:
            moved = displays[:k] + [(kind, (x + dx, y, z + dz))] + displays[k + 1:]
            if tailor_displays_problem(pixels, camera, moved) is None:
                raise Failure("%s: the displays' check passes with the %s at %s moved by %s" %
                              (name, kind, (x, z), (dx, dz)))


def tailor_story_line(n):
    return make_e2e_disc.TAILOR_STORY_TEXTS[n]


def tailor_story_again_shown(pixels):
    """A check: her window reads one of the chapter's one-line stories."""
    problems = [talk_window([tailor_story_line(n)])(pixels) for n in make_e2e_disc.TAILOR_STORY_AGAIN]
    return None if None in problems else problems[0]


def tailor_story_again_line():
    texts = ["[PC] npc D071: talk %d" % n for n in make_e2e_disc.TAILOR_STORY_AGAIN]
    return (" or ".join(texts), lambda line: line.rstrip("\n") in texts)
