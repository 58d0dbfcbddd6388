"""The lighthouse's room on the lighthouse disc (stage "lighthouse_room"):
the lamp's switch and its turning pole where the game data stands them,
each in its own colour, the lamp on the pole's top, the pole's shadow on
the floor south of it and no list of the joint that carries the shadow;
once she throws the switch, its lever tilted by its on animation and the
pole's lamp turning."""
import os

from e2e_disc import lighthouse_room, structure_data

from ..base import Failure, Pixels, read_ppm
from ..pixels import PERSON_COLOUR_SLACK, SCREEN_H, SCREEN_W, pixel_rows, text_mask
from ..world import camera_at, ground_rect, person_place, rect_pixels, sight_shown, to_screen

# The shot by the switch and the pole, and the frame of its listing.
ROOM_SHOT = ("room", 1130)
# Of the floor inside the shadow's quad (inset by SHADOW_INSET world units)
# at least SHADOW_SHARE lies darker than the floor east of it, by at least
# SHADOW_LEAST_DARKER summed over the channels.
SHADOW_INSET, SHADOW_SHARE, SHADOW_LEAST_DARKER = 2.0, 0.6, 60
# The floor it is measured against: a strip this far east of the quad.
FLOOR_EAST = (6.0, 16.0)
# The pole's joint 13 carries only the shadow: its own list (a black box at
# the pole's foot) is left out, so at most this many black pixels show there.
JOINT13_BOX = (300, 300, 300)
JOINT13_MOST = 20
# By the switch before and after she throws it: before, the top of the
# switch's box shows within LEVER_SLACK pixels of where the box upright
# puts it; after, its on animation has tilted it, the top at least
# LEVER_DROP pixels lower.
LEVER_SHOTS = (("lever_off", 1240), ("lever_on", 1320))
LEVER_SLACK, LEVER_DROP, SWITCH_LEAST = 2, 5, 200
# Two shots of the turning pole: at least LAMP_TURN_LEAST pixels of its
# lamp have moved between them (she stands still).
TURN_SHOTS = (("turn_a", 1420), ("turn_b", 1450))
LAMP_TURN_LEAST = 100


def to_world(v):
    return v / 100.0


def shadow_problem(pixels, camera, pole):
    """None when the floor under the pole's shadow quad lies darker than the
    floor beside it, else what is wrong."""
    x, _, z = pole
    x0, x1, z0, z1 = (to_world(v) for v in structure_data.LIGHTHOUSE_POLE_SHADOW)
    under = ground_rect(camera, x + x0 + SHADOW_INSET, x + x1 - SHADOW_INSET, z + z0 + SHADOW_INSET,
                        z + z1 - SHADOW_INSET, 0.0)
    beside = ground_rect(camera, x + x1 + FLOOR_EAST[0], x + x1 + FLOOR_EAST[1], z + z0, z + z1, 0.0)
    if under is None or beside is None:
        return "the pole's shadow off the picture"
    body = pixel_rows(pixels)
    floor = sorted(rect_pixels(body, beside), key=sum)
    floor = floor[len(floor) // 2]
    seen = rect_pixels(body, under)
    dark = [p for p in seen if sum(floor) - sum(p) >= SHADOW_LEAST_DARKER and all(v <= f for v, f in zip(p, floor))]
    if len(dark) >= SHADOW_SHARE * len(seen):
        return None
    return "%d of %d pixels in %s darker than the floor %s, not %d%%" % (len(dark), len(seen), under, floor,
                                                                       100 * SHADOW_SHARE)


def joint13_problem(pixels, camera, pole):
    """None when no black box stands at the pole's foot, else what is
    wrong."""
    place = person_place(pole, camera, JOINT13_BOX)
    if place is None:
        return "the pole's foot off the picture"
    black = len(text_mask(pixel_rows(pixels), place, lambda p: max(p) == 0))
    if black > JOINT13_MOST:
        return "%d black pixels at the pole's foot in %s: joint 13's own list drawn" % (black, place)
    return None


def room_problem(pixels, camera):
    """None when the shot shows the switch, the pole with its lamp and its
    shadow where the room's data stands them, else what is wrong."""
    sd = structure_data
    pole, switch = lighthouse_room.LIGHTHOUSE_POLE_PLACE, lighthouse_room.LIGHTHOUSE_SWITCH_PLACE
    lamp = (pole[0], to_world(sd.LIGHTHOUSE_POLE_HEIGHT), pole[2])
    sights = [
        ("the switch", sd.LIGHTHOUSE_SWITCH_COLOUR, switch, (sd.LIGHTHOUSE_SWITCH_HALF, sd.LIGHTHOUSE_SWITCH_HEIGHT,
                                                            sd.LIGHTHOUSE_SWITCH_HALF)),
        ("the pole", sd.LIGHTHOUSE_TOWER, pole, (sd.LIGHTHOUSE_POLE_HALF, sd.LIGHTHOUSE_POLE_HEIGHT,
                                                 sd.LIGHTHOUSE_POLE_HALF)),
        ("the pole's lamp", sd.LIGHTHOUSE_POLE_LAMP, lamp, (sd.LIGHTHOUSE_POLE_LAMP_HALF,
                                                            sd.LIGHTHOUSE_POLE_LAMP_HEIGHT,
                                                            sd.LIGHTHOUSE_POLE_LAMP_HALF)),
    ]
    for what, colour, place, box in sights:
        problem = sight_shown(pixels, [colour], place, camera, box)
        if problem:
            return "%s at %s: %s" % (what, place, problem)
    return shadow_problem(pixels, camera, pole) or joint13_problem(pixels, camera, pole)


def colour_mask(pixels, camera, place, box, colour):
    """The set of pixels of the colour about the box standing at place."""
    area = person_place(place, camera, box)
    if area is None:
        return set()
    return text_mask(pixel_rows(pixels), area,
                     lambda p: all(abs(a - b) <= PERSON_COLOUR_SLACK for a, b in zip(p, colour)))


def lever_problem(pixels, camera, thrown):
    """None when the switch's top shows where the switch upright (thrown
    False) or tilted (thrown True) puts it, else what is wrong."""
    sd = structure_data
    x, y, z = lighthouse_room.LIGHTHOUSE_SWITCH_PLACE
    half, height = to_world(sd.LIGHTHOUSE_SWITCH_HALF), to_world(sd.LIGHTHOUSE_SWITCH_HEIGHT)
    corners = [to_screen((x + dx, y + height, z + dz), camera) for dx in (-half, half) for dz in (-half, half)]
    if None in corners:
        return "the switch off the picture"
    upright = min(c[1] for c in corners)
    seen = colour_mask(pixels, camera, (x, y, z), (sd.LIGHTHOUSE_SWITCH_HALF, sd.LIGHTHOUSE_SWITCH_HEIGHT,
                                                   sd.LIGHTHOUSE_SWITCH_HALF), sd.LIGHTHOUSE_SWITCH_COLOUR)
    if len(seen) < SWITCH_LEAST:
        return "%d pixels of the switch, not %d" % (len(seen), SWITCH_LEAST)
    top = min(p[1] for p in seen)
    if thrown and top < upright + LEVER_DROP:
        return "the switch's top at row %d, not tilted below the upright top at %d" % (top, round(upright))
    if not thrown and abs(top - upright) > LEVER_SLACK:
        return "the switch's top at row %d, not upright at %d" % (top, round(upright))
    return None


def lamp_turn_problem(first, second, camera):
    """None when the pole's lamp shows turned between the two pictures."""
    sd = structure_data
    x, _, z = lighthouse_room.LIGHTHOUSE_POLE_PLACE
    place = (x, to_world(sd.LIGHTHOUSE_POLE_HEIGHT), z)
    box = (sd.LIGHTHOUSE_POLE_LAMP_HALF, sd.LIGHTHOUSE_POLE_LAMP_HEIGHT, sd.LIGHTHOUSE_POLE_LAMP_HALF)
    a, b = (colour_mask(p, camera, place, box, sd.LIGHTHOUSE_POLE_LAMP) for p in (first, second))
    if min(len(a), len(b)) < LAMP_TURN_LEAST:
        return "%d and %d pixels of the pole's lamp" % (len(a), len(b))
    moved = len(a ^ b)
    if moved < LAMP_TURN_LEAST:
        return "the pole's lamp moved on %d pixels, not %d" % (moved, LAMP_TURN_LEAST)
    return None


def check_lighthouse_room(folder, name):
    """The room shot shows the switch, the pole, its lamp and its shadow
    (room_problem); the same check fails on a blank picture. By the switch
    its lever stands upright, then tilted once she has thrown it; then the
    pole's lamp turns."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()

    def shot_at(shot, frame):
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        return read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2], camera

    shot, frame = ROOM_SHOT
    pixels, camera = shot_at(shot, frame)
    problem = room_problem(pixels, camera)
    if problem:
        raise Failure("%s: %s does not show %s" % (name, shot, problem))
    if room_problem(Pixels(bytes(3 * SCREEN_W * SCREEN_H)), camera) is None:
        raise Failure("%s: the lighthouse room's check passes on a blank picture" % name)
    for (shot, frame), thrown in zip(LEVER_SHOTS, (False, True)):
        problem = lever_problem(*shot_at(shot, frame), thrown)
        if problem:
            raise Failure("%s: %s shows %s" % (name, shot, problem))
    (first, first_frame), (second, second_frame) = TURN_SHOTS
    a, camera = shot_at(first, first_frame)
    b, camera_b = shot_at(second, second_frame)
    if camera != camera_b:
        raise Failure("%s: the camera moved between %s and %s" % (name, first, second))
    problem = lamp_turn_problem(a, b, camera)
    if problem:
        raise Failure("%s: %s and %s: %s" % (name, first, second, problem))
