"""The checks of the aquarium and the museum: the fish in their tanks, the
eel on its rails and the exhibits shown."""
import math
import os
import re

import make_e2e_disc

from ..base import Failure, Pixels, read_ppm
from ..logs import player_positions
from ..pixels import PERSON_COLOUR_SLACK, SCREEN_H, SCREEN_W, pixel_rows
from ..world import camera_at, people_at, person_place, to_screen

# The aquarium: the fish the museum town's card shows (make_card_fixture.py's
# MUSEUM_FISH) with their tanks, and each tank's centre and the half sizes
# (x, -z, +z) no fish of it leaves (the walls plus a fish's margin).
AQUARIUM_FISH_TANKS = {0: 0, 2: 0, 3: 0, 11: 0, 31: 4, 37: 4, 23: 0, 26: 0, 33: 1, 35: 4, 45: 4}
# The heights each fish keeps to, where they are not the swimmers' 60 to
# 110: the goldfish up to the surface less its length, the eel on its rails
# near the bottom, the frog on its pad above the water (116 and a bob), the
# jellyfish between its floor and ceiling, the octopus at its pot.
AQUARIUM_FISH_HEIGHTS = {23: (60, 110.2), 26: (55, 60), 33: (115, 117), 35: (60.5, 104.5)}
# The octopus's pot, and the eel's rails: its three loops and the two paths
# that cross between them, all from the junction; the eel starts just off
# them and swims to the first loop's second point.
AQUARIUM_POT = (378.0, 50.0, -20.0)
AQUARIUM_EEL_START = (225.0, 55.0, 185.0)
AQUARIUM_EEL_RAILS = [
    [(228, 57, 192), (231, 57, 203), (237, 57, 215), (245, 58, 225), (252, 59, 233), (254, 60, 245), (248, 60, 255),
     (238, 60, 256), (231, 60, 247), (222, 60, 240), (212, 60, 243), (203, 60, 249), (196, 60, 248), (191, 60, 241),
     (191, 60, 234), (187, 60, 223), (183, 60, 212), (181, 60, 203), (182, 57, 191), (187, 56, 183), (193, 56, 176),
     (201, 56, 172), (209, 56, 173), (216, 56, 176), (221, 56, 182)],
    [(228, 57, 192), (236, 57, 201), (244, 57, 204), (250, 58, 213), (254, 59, 225), (250, 60, 238), (243, 60, 242),
     (235, 60, 238), (226, 60, 233), (215, 60, 229), (205, 60, 228), (198, 60, 229), (191, 60, 227), (186, 60, 222),
     (181, 60, 216), (181, 60, 207), (184, 60, 196), (191, 60, 186), (201, 57, 177), (213, 56, 178)],
    [(228, 57, 192), (231, 57, 203), (229, 57, 213), (222, 58, 225), (212, 59, 226), (204, 60, 227), (197, 60, 230),
     (193, 60, 236), (195, 60, 246), (201, 60, 253), (212, 60, 256), (222, 60, 255), (237, 60, 254), (243, 60, 246),
     (240, 60, 232), (232, 60, 227), (223, 60, 225), (209, 60, 225), (198, 60, 220), (190, 60, 209), (187, 60, 196),
     (191, 60, 184), (197, 60, 178), (207, 59, 173), (221, 57, 180)],
    [(228, 57, 192), (236, 57, 201), (244, 57, 204), (250, 58, 213), (254, 59, 225), (250, 60, 238), (243, 60, 242),
     (235, 60, 236), (226, 60, 228), (225, 60, 219), (228, 58, 208), (228, 57, 192)],
    [(228, 57, 192), (218, 56, 178), (204, 57, 176), (191, 58, 186), (184, 59, 196), (189, 60, 208), (198, 60, 215),
     (205, 60, 224), (204, 60, 235), (196, 60, 242), (188, 60, 241), (183, 60, 233), (180, 60, 219), (181, 60, 207),
     (184, 60, 196), (191, 59, 186), (204, 57, 176), (218, 56, 178), (228, 57, 192)],
]
# The eel's top speed (its least speed and range): how far a listed place
# may lie off the segments (a step after a change of path leaves them).
AQUARIUM_EEL_SPEED = 0.45


def segment_distance(p, a, b):
    ab = [b[i] - a[i] for i in range(3)]
    length = sum(v * v for v in ab)
    t = 0.0 if length == 0 else max(0.0, min(1.0, sum((p[i] - a[i]) * ab[i] for i in range(3)) / length))
    return math.dist(p, [a[i] + t * ab[i] for i in range(3)])


def eel_off_rails(place):
    """How far the eel's listed place lies from its rails (the start's way
    onto them counted among them)."""
    segments = [(AQUARIUM_EEL_START, AQUARIUM_EEL_RAILS[0][1])]
    for rail in AQUARIUM_EEL_RAILS:
        segments += list(zip(rail, rail[1:] + rail[:1]))
    return min(segment_distance(place, a, b) for a, b in segments)


AQUARIUM_TANKS = {0: (220, 220, 60, 60, 60), 1: (420, 220, 60, 60, 60), 2: (220, 460, 60, 60, 60),
                  3: (420, 460, 60, 60, 60), 4: (320, 20, 240, 36, 36)}
AQUARIUM_FISH_LINE = re.compile(r"\[POS\] frame (\d+) fish (\d+) tank (-?\d+) x (\S+) y (\S+) z (\S+)$")


def aquarium_fish(lines):
    """{frame: {fish: (tank, x, y, z)}} from the POS lines."""
    out = {}
    for line in lines:
        m = AQUARIUM_FISH_LINE.match(line.rstrip("\n"))
        if m:
            out.setdefault(int(m.group(1)), {})[int(m.group(2))] = (int(m.group(3)), *map(float, m.group(4, 5, 6)))
    return out


def catch_panel(c):
    """The face of the catch's talk window, tinted (185, 245, 80): green
    above red and well above blue."""
    r, g, b = c
    return g >= 160 and g >= r + 30 and g >= b + 80


def aquarium_panel(c):
    """The face of the aquarium signs' talk window, tinted (255, 255, 205):
    light, with less blue than red and green."""
    r, g, b = c
    return r >= 170 and g >= 170 and 110 <= b <= min(r, g) - 20


def check_aquarium(lines, name):
    """Each POS in the room lists the eleven fish shown, each in its own
    tank's box and at its heights (the swimmers' between 60 and 110), the
    eel on its rails and the octopus at its pot; the hall's POS lists
    none."""
    fish = aquarium_fish(lines)
    if 1400 in fish:
        raise Failure("%s: fish listed in the museum's hall: %s" % (name, fish[1400]))
    for frame in (1800, 2130, 2200, 2940, 3790, 4100, 4390):
        seen = fish.get(frame, {})
        if sorted(seen) != sorted(AQUARIUM_FISH_TANKS):
            raise Failure("%s: at frame %d the fish shown are %s, not %s" %
                          (name, frame, sorted(seen), sorted(AQUARIUM_FISH_TANKS)))
        for k, (tank, x, y, z) in sorted(seen.items()):
            if tank != AQUARIUM_FISH_TANKS[k]:
                raise Failure("%s: at frame %d fish %d is in tank %d" % (name, frame, k, tank))
            cx, cz, hx, hnz, hpz = AQUARIUM_TANKS[tank]
            low, high = AQUARIUM_FISH_HEIGHTS.get(k, (60, 110))
            if k == 45:
                continue  # at its pot, in the sea tank's back rocks (checked below)
            if not (abs(x - cx) <= hx and cz - hnz <= z <= cz + hpz and low <= y <= high):
                raise Failure("%s: at frame %d fish %d is at %.1f,%.1f,%.1f, outside tank %d" %
                              (name, frame, k, x, y, z, tank))
        eel = seen[26][1:]
        if eel_off_rails(eel) > AQUARIUM_EEL_SPEED:
            raise Failure("%s: at frame %d the eel is at %.1f,%.1f,%.1f, %.2f off its rails" %
                          (name, frame, *eel, eel_off_rails(eel)))
        if math.dist(seen[45][1:], AQUARIUM_POT) > 0.05:
            raise Failure("%s: at frame %d the octopus is at %s, not at its pot" % (name, frame, seen[45][1:]))
    pos = player_positions(lines)
    x, z = pos.get(2130, (0.0, 0.0, 0))[:2]
    if abs(x - 260) > 20 or abs(z - 300) > 20:
        raise Failure("%s: at frame 2130 the player is at %s, not at the first sign" % (name, (x, z)))


# The aquarium's fish on screen: the test disc dresses each fish in a plain
# shape of its own colour (make_e2e_disc.aquarium_fish_colour), a body box
# with a tail. Each fish the shot's [POS] listing puts wholly on the picture
# shows at least AQUARIUM_FISH_LEAST pixels of its colour within its body's
# reach round where the listing puts it (seen end on, a small fish still
# shows a few times that many), and their middle lies within half a body
# length (and a unit) of that place, whichever way the fish heads; a stage
# names the fish that must be among them, so that a listing that puts them
# off the picture fails too.
AQUARIUM_FISH_LEAST = 60
AQUARIUM_FISH_SHOT = ("fish", 2940, (0, 2, 3, 11))
# The fish the picture is checked for: those a body box in their own colour
# dresses at a size that shows (the frog is a speck on its pad, the jellyfish
# wears its bell's own colour, the octopus shows at its pot, the goldfish and
# the eel are checked by the listing).
AQUARIUM_PICTURED = (0, 2, 3, 11, 31, 37)


def aquarium_fish_place(fish, position, camera):
    """The screen rectangle where fish `fish` at `position` shows, or None
    when some of it lies off the picture."""
    _, _, _, height, length = make_e2e_disc.AQUARIUM_FISH_ROWS[fish]
    x, y, z = position
    reach = 0.7 * length + 2.0
    corners = [to_screen((x + dx, y + dy, z + dz), camera)
               for dx in (-reach, reach) for dy in (-height, height) for dz in (-reach, reach)]
    if None in corners:
        return None
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    place = (int(min(xs)), int(min(ys)), int(max(xs)) + 1, int(max(ys)) + 1)
    if place[0] < 0 or place[1] < 0 or place[2] > SCREEN_W or place[3] > SCREEN_H:
        return None
    return place


def hidden_by_player(place, position, lines, frame, camera):
    """Whether most of a screen rectangle `place` showing something at
    `position` lies behind the player's box where the listing of `frame`
    puts her (she stands nearer the camera)."""
    her = people_at(lines, frame).get(0)
    if her is None or her[1] is None:
        return False
    box = person_place(her, camera, make_e2e_disc.PLAYER_BOX)
    if box is None:
        return False
    eye = camera[0]
    middle = (her[0], her[1] + make_e2e_disc.PLAYER_BOX[1] / 200.0, her[2])
    if math.dist(eye, middle) >= math.dist(eye, position):
        return False
    w = min(place[2], box[2]) - max(place[0], box[0])
    h = min(place[3], box[3]) - max(place[1], box[1])
    area = (place[2] - place[0]) * (place[3] - place[1])
    return w > 0 and h > 0 and 2 * w * h >= area


def colour_in_place(body, place, colour):
    """The pixels of about the colour in a box of the screen: how many, and
    the sums of their x and of their y (for their centre)."""
    count = sum_x = sum_y = 0
    for py in range(place[1], place[3]):
        row = 3 * SCREEN_W * py
        for px in range(place[0], place[2]):
            at = row + 3 * px
            if all(abs(body[at + i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3)):
                count, sum_x, sum_y = count + 1, sum_x + px, sum_y + py
    return count, sum_x, sum_y


def aquarium_fish_shown(pixels, lines, frame, wanted):
    """None when every fish the listing of `frame` puts on the picture shows
    its colour there and the `wanted` fish are among them, else what is
    wrong. A fish that the player, standing before the tanks, hides is not
    asked for; at least one fish must show."""
    camera = camera_at(lines, frame)
    if camera is None:
        return "no camera listed at frame %d" % frame
    fish = aquarium_fish(lines).get(frame, {})
    body = pixel_rows(pixels)
    seen, hidden = [], []
    for k, (_, x, y, z) in sorted(fish.items()):
        if k not in AQUARIUM_PICTURED:
            continue
        place = aquarium_fish_place(k, (x, y, z), camera)
        if place is None:
            continue
        if hidden_by_player(place, (x, y, z), lines, frame, camera):
            hidden.append(k)
            continue
        colour = make_e2e_disc.aquarium_fish_colour(k)
        count, sum_x, sum_y = colour_in_place(body, place, colour)
        if count < AQUARIUM_FISH_LEAST:
            return "fish %d at %.1f,%.1f,%.1f: %d pixels of %s in %s, not %d" % (
                k, x, y, z, count, colour, place, AQUARIUM_FISH_LEAST)
        centre = to_screen((x, y, z), camera)
        edge = to_screen((x + 0.5 * make_e2e_disc.AQUARIUM_FISH_ROWS[k][4] + 1.0, y, z), camera)
        middle = (sum_x / count, sum_y / count)
        if math.dist(middle, centre) > math.dist(edge, centre):
            return "fish %d at %.1f,%.1f,%.1f shows round pixel %.0f,%.0f, not %.0f,%.0f" % (
                k, x, y, z, middle[0], middle[1], centre[0], centre[1])
        seen.append(k)
    if not seen:
        return "no fish to be seen (listed: %s, hidden by her: %s)" % (sorted(fish), hidden)
    missing = sorted(set(wanted) - set(seen) - set(hidden))
    if missing:
        return "fish %s not on the picture (listed: %s)" % (missing, sorted(fish))
    return None


def check_aquarium_fish(folder, name):
    """The "fish" shot shows the first tank's fish where the run's listing
    puts them."""
    shot, frame, wanted = AQUARIUM_FISH_SHOT
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
    problem = aquarium_fish_shown(pixels, lines, frame, wanted)
    if problem:
        raise Failure("%s: %s does not show the fish: %s" % (name, shot, problem))


# The museum's other rooms on screen: the test disc dresses each shown insect
# kind (make_e2e_disc.MUSEUM_INSECT_SHAPES, the stag beetles' skeletons) and
# the first painting in a plain box of a colour of its own. Each exhibit
# whose middle a shot's [POS] listing puts on the picture (at least
# MUSEUM_EXHIBIT_MARGIN pixels inside its edges) shows at least
# MUSEUM_EXHIBIT_LEAST pixels of its colour within its reach round where the
# listing puts it, with their middle in that reach; a stage names the
# exhibits that must be among them, so a blank picture, a room drawn
# without its exhibits, or a listing that puts them off the picture fails.
MUSEUM_EXHIBIT_LEAST = 8
MUSEUM_EXHIBIT_MARGIN = 10
MUSEUM_INSECT_REACH = 14.0  # world units: a stag beetle's box turned up its trunk
MUSEUM_ART_PLACE = (300.0, 40.0, 60.0)  # painting 0 (its table's cell 7, 1), 40 up
MUSEUM_ART_REACH = 26.0
MUSEUM_INSECT_LINE = re.compile(r"\[POS\] frame (\d+) insect (\d+) x (\S+) y (\S+) z (\S+)$")
# (shot, frame of its listing, what must show): the insects round her at
# the foot of the first trunk (the ladybird on its flower, the lower stag
# beetle; the upper one, the flying butterfly and the resting firefly are
# checked where they lie wholly on the picture), the first painting before
# her in the gallery.
MUSEUM_INSECT_SHOT = ("insects", 2860, ("insect 25", "insect 29"))
MUSEUM_ART_SHOT = ("painting", 6050, ("painting 0",))


def museum_insects(lines):
    """{frame: {kind: (x, y, z)}} from the insect room's POS lines."""
    out = {}
    for line in lines:
        m = MUSEUM_INSECT_LINE.match(line.rstrip("\n"))
        if m:
            out.setdefault(int(m.group(1)), {})[int(m.group(2))] = tuple(map(float, m.group(3, 4, 5)))
    return out


def exhibits_shown(pixels, lines, frame, exhibits, wanted):
    """None when every exhibit {name: (place, colour, reach)} whose middle
    lies on the picture of `frame` shows its colour round it, not hidden by
    the player, and the `wanted` ones are among those seen; else what is
    wrong."""
    camera = camera_at(lines, frame)
    if camera is None:
        return "no camera listed at frame %d" % frame
    body = pixel_rows(pixels)
    seen, hidden = [], []
    for name, (position, colour, reach) in sorted(exhibits.items()):
        x, y, z = position
        corners = [to_screen((x + dx, y + dy, z + dz), camera)
                   for dx in (-reach, reach) for dy in (-reach, reach) for dz in (-reach, reach)]
        if None in corners:
            continue
        centre = to_screen(position, camera)
        margin = MUSEUM_EXHIBIT_MARGIN
        if centre is None or not (margin <= centre[0] < SCREEN_W - margin and margin <= centre[1] < SCREEN_H - margin):
            continue
        xs, ys = [c[0] for c in corners], [c[1] for c in corners]
        place = (max(0, int(min(xs))), max(0, int(min(ys))), min(SCREEN_W, int(max(xs)) + 1),
                 min(SCREEN_H, int(max(ys)) + 1))
        if hidden_by_player(place, position, lines, frame, camera):
            hidden.append(name)
            continue
        count, sum_x, sum_y = colour_in_place(body, place, colour)
        if count < MUSEUM_EXHIBIT_LEAST:
            return "%s at %.1f,%.1f,%.1f: %d pixels of %s in %s, not %d" % (
                name, x, y, z, count, colour, place, MUSEUM_EXHIBIT_LEAST)
        edge = to_screen((x + reach, y, z), camera)
        if edge is None or math.dist((sum_x / count, sum_y / count), centre) > max(
                math.dist(edge, centre), 4.0):
            return "%s at %.1f,%.1f,%.1f shows round pixel %.0f,%.0f, away from its place" % (
                name, x, y, z, sum_x / count, sum_y / count)
        seen.append(name)
    missing = sorted(set(wanted) - set(seen) - set(hidden))
    if missing:
        return "%s not on the picture (seen: %s, hidden by her: %s)" % (missing, seen, hidden)
    if not seen:
        return "nothing to be seen (hidden by her: %s)" % hidden
    return None


def museum_insect_exhibits(lines, frame):
    out = {}
    for kind, place in museum_insects(lines).get(frame, {}).items():
        colour = make_e2e_disc.museum_insect_colour(kind)
        if colour is not None:
            out["insect %d" % kind] = (place, colour, MUSEUM_INSECT_REACH)
    return out


def museum_art_exhibits():
    return {"painting 0": (MUSEUM_ART_PLACE, make_e2e_disc.MUSEUM_ART_SHAPE[2], MUSEUM_ART_REACH)}


# The first fossil stands beyond her as she reads its plate: the room
# manager builds it from the layer and draws its profile's box where the
# fossil layout puts it (a fixed place, as the painting's).
MUSEUM_FOSSIL_SHOT = ("fossil", 4390, ("fossil 0",))
MUSEUM_FOSSIL_REACH = 16.0  # world units: the box's half width, a little more


def museum_fossil_exhibits():
    return {"fossil 0": (make_e2e_disc.museum_fossil_place(), make_e2e_disc.MUSEUM_FOSSIL_COLOUR,
                         MUSEUM_FOSSIL_REACH)}


def check_museum_exhibits(folder, name):
    """The "insects" shot shows the shown insects where the run's listing
    puts them, the "fossil" shot the first fossil on its stand's unit and
    the "painting" shot the first painting on its wall; each check fails
    on a blank picture and on the other rooms' shots (the insects are not
    in the gallery, the painting is not in the insect room)."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    checks = [(MUSEUM_INSECT_SHOT, museum_insect_exhibits(lines, MUSEUM_INSECT_SHOT[1])),
              (MUSEUM_FOSSIL_SHOT, museum_fossil_exhibits()),
              (MUSEUM_ART_SHOT, museum_art_exhibits())]
    shots = {shot: read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2] for (shot, _, _), _ in checks}
    blank = Pixels(bytes(3 * SCREEN_W * SCREEN_H))
    for (shot, frame, wanted), exhibits in checks:
        problem = exhibits_shown(shots[shot], lines, frame, exhibits, wanted)
        if problem:
            raise Failure("%s: %s does not show its exhibits: %s" % (name, shot, problem))
        # The same check on a blank picture and on the other rooms'
        # pictures, seen from this one's camera, must fail: it looks for
        # these exhibits, not for any colour.
        others = [(other, shots[other]) for other in shots if other != shot] + [("a blank picture", blank)]
        for other, pixels in others:
            if exhibits_shown(pixels, lines, frame, exhibits, wanted) is None:
                raise Failure("%s: the check of %s passes on %s" % (name, shot, other))
