"""The checks of the house's floors: the floor of each storey, the room
layer on the card, and a piece put and pushed."""
import os
import struct
import subprocess
import sys

import card_layout
import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, Failure, SOURCE, read_ppm, summary
from ..cards import POCKETS_AT, checked_town_images
from ..world import box_problem, colour_pixels

# ---- her house's floors (stage "house_floors") ------------------------------
def floor_of_colour(block_type):
    """A shot check: the picture's lower part (below where she stands) is
    the floor of the given block type's colour (each floor of her house has
    its own), so a blank frame, another floor or the town fails."""
    colour = make_e2e_disc.ground_colour(block_type)

    def check(pixels):
        below = [pixels[y * 640 + x] for y in range(320, 480, 8) for x in range(0, 640, 8)]
        share = sum(1 for p in below if p == colour) / len(below)
        if share < 0.9:
            return "the floor %s covers %d%% below row 320: %s" % (colour, 100 * share, summary(pixels))
        return None
    return check


def floor_below(pixels):
    """The colour covering the picture's lower part (below where she
    stands) and its share of it."""
    below = [pixels[y * 640 + x] for y in range(320, 480, 8) for x in range(0, 640, 8)]
    colour = max(set(below), key=below.count)
    return colour, below.count(colour) / len(below)


def shaded_floor_of_colour(block_type):
    """A shot check of the floor drawn under the room's lights: one colour
    covers the lower part, its own colour times a shade (no channel
    brighter, not black, not all of it), so a blank frame or an unlit floor
    fails."""
    own = make_e2e_disc.ground_colour(block_type)

    def check(pixels):
        colour, share = floor_below(pixels)
        if share < 0.9 or colour == (0, 0, 0) or any(c > o + 2 for c, o in zip(colour, own)):
            return "not the floor %s under the lights below row 320 (%s covers %d%%): %s" % (
                own, colour, 100 * share, summary(pixels))
        # A switch room's directional lights are dimmed (0.7): never the
        # floor's full colour.
        if all(o - c <= 8 for c, o in zip(colour, own)):
            return "the floor %s shows its full colour under the switch room's lights" % (colour,)
        return None
    return check


def house_floor_check(scene):
    ground, block_type, _ = make_e2e_disc.HOUSE_FLOOR_GROUNDS[scene]
    if ground == make_e2e_disc.HOUSE_SHADED_GROUND:
        return shaded_floor_of_colour(block_type)
    return floor_of_colour(block_type)


# The ground floor's light switch turned on between two shots: the room's
# directional lights dim as the light's power rises, so the shaded floor is
# darker: no channel brighter, a twentieth less light at least.
HOUSE_FLOORS_SWITCH = ("ground", "switched")


def check_light_switch(folder, name, before, after):
    colours = [floor_below(read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2])[0] for shot in (before, after)]
    if any(a > b for b, a in zip(*colours)) or 20 * sum(colours[1]) > 19 * sum(colours[0]):
        raise Failure("%s: the floor is %s before the light switch and %s after it, not dimmer" %
                      (name, colours[0], colours[1]))


# Where the stage leaves the piece of furniture: put down north-west of
# her, pushed a unit west, turned a quarter (its item's low bits).
HOUSE_FLOORS_PIECE_UNIT = (2, 4)
HOUSE_FLOORS_PIECE_TURNED = make_card_fixture.HOUSE_FLOORS_PIECE + 1
HOUSE_GROUND_FLOOR_AT = make_card_fixture.HOMES + make_card_fixture.HOME_ROOMS


def house_floors_layer(image):
    return struct.unpack_from("<256H", image, HOUSE_GROUND_FLOOR_AT)


def house_floors_wanted():
    """The ground floor's layer 0 as the stage must leave it: the floor's
    walls, opening and stairs as the card had them, and the piece at its
    place and turn; nothing else."""
    want = [0] * 256
    for (x, z), item in make_card_fixture.house_floor_items(make_card_fixture.HOUSE_FLOOR_ROWS[0]).items():
        want[x + 16 * z] = item
    x, z = HOUSE_FLOORS_PIECE_UNIT
    want[x + 16 * z] = HOUSE_FLOORS_PIECE_TURNED
    return tuple(want)


def house_floors_layer_problem(image):
    got, want = house_floors_layer(image), house_floors_wanted()
    wrong = ["%d,%d: %04X, not %04X" % (u % 16, u // 16, g, w) for u, (g, w) in enumerate(zip(got, want)) if g != w]
    return ", ".join(wrong) or None


def check_house_floors_card(folder, name):
    """Card A passes tools/check_card.py and its house record keeps the
    piece in her ground floor where and as she left it; her pockets are
    empty."""
    card = os.path.join(folder, CARD_A)
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: check_card.py: %s" % (name, done.stdout.strip()))
    img = card_layout.read_town_image(card)
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    problem = house_floors_layer_problem(img)
    if problem:
        raise Failure("%s: her ground floor on the card: %s" % (name, problem))
    pockets = struct.unpack_from("<15H", img, POCKETS_AT)
    if any(pockets):
        raise Failure("%s: her pockets on the card: %s" % (name, " ".join("%04X" % v for v in pockets)))


def check_house_floors_again(first, again, folder, name):
    """The second start leaves the saved room as it was."""
    for image in checked_town_images(folder, name):
        problem = house_floors_layer_problem(image)
        if problem:
            raise Failure("%s: her ground floor on the card: %s" % (name, problem))


def house_floors_piece_row(x_first=60):
    """The FGDUMP row (z 180, units from x 60) with the piece at its place."""
    units = ["0000"] * 7
    units[HOUSE_FLOORS_PIECE_UNIT[0] - x_first // 40] = "%04X" % HOUSE_FLOORS_PIECE_TURNED
    return "[INPUT] fg z  180: %s   (x from %d)" % (" ".join(units), x_first)


# The piece of furniture in pictures: the room manager draws its box (the
# test disc's model of the plain piece, a colour of its own) on the unit
# the item layer gives. Put down on the unit north-west of her ("put"),
# pushed a unit west ("pushed"), turned there ("turned"), and at the second
# start where she left it ("room_again"). Each check must fail on a blank
# picture and with the piece a unit away in any direction.
HOUSE_FLOORS_PUT_UNIT = (HOUSE_FLOORS_PIECE_UNIT[0] + 1, HOUSE_FLOORS_PIECE_UNIT[1])
HOUSE_FLOORS_PIECE_SHOTS = [("put", 3300, HOUSE_FLOORS_PUT_UNIT), ("pushed", 3480, HOUSE_FLOORS_PIECE_UNIT),
                            ("turned", 3580, HOUSE_FLOORS_PIECE_UNIT)]
HOUSE_FLOORS_AGAIN_SHOT = ("room_again", 1480, HOUSE_FLOORS_PIECE_UNIT)


def room_piece_problem(found, lines, frame, unit, shift=(0, 0)):
    """box_problem for the piece of furniture on the room's unit (moved by
    `shift` units)."""
    x, _, z = make_e2e_disc.room_piece_place(unit[0] + shift[0], unit[1] + shift[1])
    return box_problem(found, lines, frame, x, z, make_e2e_disc.ROOM_PIECE_BOX, make_e2e_disc.ROOM_PIECE_SCALE)


def check_room_piece_shots(folder, lines, shots, name):
    """Each shot finds the piece on its unit; the same check fails on a
    blank picture and with the unit moved one west, east, north or south."""
    colour = make_e2e_disc.ROOM_PIECE_COLOUR
    for shot, frame, unit in shots:
        found = colour_pixels(read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2], colour)
        problem = room_piece_problem(found, lines, frame, unit)
        if problem:
            raise Failure("%s: %s does not show the piece on unit %d,%d: %s" % (name, shot, unit[0], unit[1],
                                                                                problem))
        if room_piece_problem([], lines, frame, unit) is None:
            raise Failure("%s: the check of %s passes on a blank picture" % (name, shot))
        for shift in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if room_piece_problem(found, lines, frame, unit, shift) is None:
                raise Failure("%s: the check of %s passes with the piece moved by %s" % (name, shot, shift))


def check_house_floors_card_and_pieces(folder, name):
    check_house_floors_card(folder, name)
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    check_room_piece_shots(folder, lines, HOUSE_FLOORS_PIECE_SHOTS, name)
    check_light_switch(folder, name, *HOUSE_FLOORS_SWITCH)


def check_house_floors_again_and_piece(first, again, folder, name):
    check_house_floors_again(first, again, folder, name)
    check_room_piece_shots(folder, again, [HOUSE_FLOORS_AGAIN_SHOT], name)
