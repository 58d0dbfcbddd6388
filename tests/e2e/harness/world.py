"""Things placed in the world and found on a shot by the camera the log
prints: people, scenery, insects, fish shadows, mailbox flags, marks over
heads, sunshine, fireworks, the summoning light, the sky's edge and the
ground."""
import math
import os

import make_e2e_disc
from e2e_disc import structure_data

from .base import Failure, read_ppm
from .logs import structure_positions
from .pictures import GROUND_SHARE, GROUND_SLACK, ground_under_sky, noon_sky_colours
from .pixels import (
    PERSON_COLOUR_SLACK, SCREEN_H, SCREEN_W, colour_flags, near, near_colour, pixel_rows, share_near, text_mask)

# ---- people on screen --------------------------------------------------------
# A person's box (the test disc's player and NPC boxes) projected with the
# camera a [POS] listing gives on the frame of the shot (the field camera's
# view angle on the 4:3 screen), standing where the listing's lines and its
# height lines put the person. At least PERSON_LEAST pixels of the box's
# place must be the person's colour.
CAMERA_FOVY = 30.0
PERSON_MARGIN = 12        # pixels around the box's place

PERSON_LEAST = 200


def camera_at(lines, frame):
    """(eye, centre) of the [POS] camera line of the frame, or None."""
    for line in lines:
        p = line.split()
        if len(p) >= 9 and p[0] == "[POS]" and p[2] == str(frame) and p[3] == "camera":
            centre = tuple(float(v) for v in p[6].split(","))
            eye = tuple(float(v) for v in p[8].split(","))
            return eye, centre
    return None


def people_at(lines, frame):
    """{id: (x, y, z)} of the [POS] player (id 0) and npc lines of the
    frame with their height lines; y None where none is listed."""
    places, heights = {}, {}
    for line in lines:
        p = line.split()
        if len(p) < 7 or p[0] != "[POS]" or p[2] != str(frame):
            continue
        if len(p) >= 9 and p[3] in ("player", "npc"):
            places.setdefault(0 if p[3] == "player" else int(p[4], 16), (float(p[6]), float(p[8])))
        elif p[3] == "height" and p[5] == "y":
            heights.setdefault(int(p[4], 16), float(p[6]))
    return {person: (x, heights.get(person), z) for person, (x, z) in places.items()}


def to_screen(point, camera):
    """(x, y) pixel of a world point on the 640 x 480 screen, or None
    behind the eye."""
    eye, centre = camera
    f = [c - e for c, e in zip(centre, eye)]
    n = math.sqrt(sum(v * v for v in f))
    f = [v / n for v in f]
    r = (-f[2], 0.0, f[0])  # forward x up (0, 1, 0)
    n = math.sqrt(r[0] ** 2 + r[2] ** 2)
    r = (r[0] / n, 0.0, r[2] / n)
    u = (r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0])
    d = [a - b for a, b in zip(point, eye)]
    x, y, z = (sum(a * b for a, b in zip(d, axis)) for axis in (r, u, f))
    if z <= 1.0:
        return None
    t = math.tan(math.radians(CAMERA_FOVY) / 2)
    return (SCREEN_W / 2 + x / (z * t * SCREEN_W / SCREEN_H) * SCREEN_W / 2, SCREEN_H / 2 - y / (z * t) * SCREEN_H / 2)


def person_place(position, camera, box):
    """The screen rectangle (x0, y0, x1, y1) where a person's box standing
    at (x, y, z) shows, or None when it is off the screen."""
    x, y, z = position
    w, h, d = (v / 100.0 for v in box)
    corners = [to_screen((x + dx, y + dy, z + dz), camera) for dx in (-w, w) for dz in (-d, d) for dy in (0, h)]
    if None in corners:
        return None
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    place = (max(0, int(min(xs)) - PERSON_MARGIN), max(0, int(min(ys)) - PERSON_MARGIN),
             min(SCREEN_W, int(max(xs)) + PERSON_MARGIN + 1), min(SCREEN_H, int(max(ys)) + PERSON_MARGIN + 1))
    return place if place[0] < place[2] and place[1] < place[3] else None


def person_shown(pixels, colour, position, camera, box):
    """None when the picture shows a person's box in its colour where it
    stands, else what is wrong."""
    return sight_shown(pixels, (colour,), position, camera, box)


def check_people(stage, lines, folder, name):
    """The stage's "people" shots: (shot, frame of its [POS] listing, ids
    (0 the player)): each person's box in its colour where the listing puts
    it."""
    if not stage.get("people"):
        return
    objs = make_e2e_disc.with_people(make_e2e_disc.VARIANTS[stage["disc"]][0](make_e2e_disc.objects()))
    colours = make_e2e_disc.people_colours(objs)
    for shot, frame, ids in stage["people"]:
        camera = camera_at(lines, frame)
        places = people_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        for person in ids:
            if person not in places or places[person][1] is None:
                raise Failure("%s: %04X not listed at frame %d" % (name, person, frame))
            box = make_e2e_disc.PLAYER_BOX if person == 0 else make_e2e_disc.NPC_BOX
            problem = person_shown(pixels, colours[person], places[person], camera, box)
            if problem:
                raise Failure("%s: %s does not show %s: %s" % (name, shot, "the player" if person == 0 else
                                                              "%04X" % person, problem))


# ---- scenery on screen -------------------------------------------------------
# A stage's "scenery" shots: (shot, frame of its [POS] listing, sights). A
# sight ("tree", (x, z)) is the item layer's tree on the unit of that centre
# (("shaken_tree", (x, z)) the shape covering it while it is shaken),
# standing at the player's height (the towns' ground is flat); ("house",
# item), ("my_house", item), ("bridge", item), ("shop", item),
# ("station", item), ("post_office", item), ("police_box", item) or
# ("tailor", item), ("windmill", item), ("boat", item), ("cottage", item)
# (her island cottage) or ("island_cottage", item) is the structure of that item number
# where the listing's structure line puts it; ("mailbox", (x, z)) and
# ("mailbox_flag", (x, z)) a house's mailbox and its flag on the unit of
# that centre. Each shows its shape's colours
# (the crown; the walls or the roof; the deck; the other buildings' walls)
# where it stands, as people do.
WINDOW_LIGHT = (255, 255, 150)  # the buildings' window light at night
LIT_LEAST_CHANGE = 60           # summed over the channels, off the wall's colour
SNOW_HUT_BOX, STALL_BOX = (4000, 3600, 4000), (6000, 4000, 10000)
FLAG_BOX = (structure_data.FLAG_CLOTH_SIZE[1] + 400, structure_data.FLAG_POLE,
            structure_data.FLAG_CLOTH_SIZE[1] + 400)
SCENERY_SIGHTS = {
    "tree": ((make_e2e_disc.TREE_CROWN,), make_e2e_disc.TREE_BOX),
    # The item kinds whose lists the disc gives a shape of their own: the
    # apple tree in fruit and the flower, in their own colours.
    "apple_tree": ((make_e2e_disc.APPLE_TREE_CROWN,), make_e2e_disc.APPLE_TREE_BOX),
    "flower": ((make_e2e_disc.FLOWER_BLOOM,), make_e2e_disc.FLOWER_BOX),
    "house": ((make_e2e_disc.HOUSE_WALL, make_e2e_disc.HOUSE_ROOF), make_e2e_disc.HOUSE_BOX),
    "my_house": ((make_e2e_disc.MY_HOUSE_WALL, make_e2e_disc.MY_HOUSE_ROOF), make_e2e_disc.HOUSE_BOX),
    "bridge": ((make_e2e_disc.BRIDGE_DECK,), make_e2e_disc.BRIDGE_BOX),
    "shop": ((make_e2e_disc.SHOP_WALL,), make_e2e_disc.SHOP_BOX),
    "station": ((make_e2e_disc.STATION_WALL,), make_e2e_disc.STATION_BOX),
    "post_office": ((make_e2e_disc.POST_OFFICE_WALL,), make_e2e_disc.POST_OFFICE_BOX),
    "police_box": ((make_e2e_disc.POLICE_BOX_WALL,), make_e2e_disc.POLICE_BOX_BOX),
    "tailor": ((make_e2e_disc.TAILOR_WALL,), make_e2e_disc.TAILOR_BOX),
    "shaken_tree": ((make_e2e_disc.SHAKEN_TREE_CROWN,), make_e2e_disc.SHAKEN_TREE_BOX),
    "windmill": ((make_e2e_disc.WINDMILL_COLOUR,), make_e2e_disc.WINDMILL_BOX),
    "museum": ((make_e2e_disc.MUSEUM_WALL,), make_e2e_disc.MUSEUM_BOX),
    "boat": ((make_e2e_disc.BOAT_COLOUR,), make_e2e_disc.BOAT_BOX),
    "cottage": ((make_e2e_disc.COTTAGE_MY_COLOUR,), make_e2e_disc.COTTAGE_MY_BOX),
    "island_cottage": ((make_e2e_disc.COTTAGE_NPC_COLOUR,), make_e2e_disc.COTTAGE_NPC_BOX),
    # The shops' mannequins and umbrella stands on the units of those centres.
    "mannequin": ((make_e2e_disc.MANNEQUIN_COLOUR,), make_e2e_disc.MANNEQUIN_BOX),
    "umbrella_stand": ((make_e2e_disc.UMBRELLA_STAND_COLOUR,), make_e2e_disc.UMBRELLA_STAND_BOX),
    # A house's mailbox on the unit of that centre, and its flag: the
    # flag turns with the post, so its box is the flag's reach either way.
    "mailbox": ((make_e2e_disc.MAILBOX_COLOUR,), make_e2e_disc.MAILBOX_BOX),
    "mailbox_flag": ((make_e2e_disc.MAILBOX_FLAG_COLOUR,), make_e2e_disc.MAILBOX_FLAG_BOX),
}


def lit_over(wall, light=WINDOW_LIGHT, least=None):
    """A pixel of a lit window blended over a wall: between the wall's
    colour and the light's in every channel, and clearly off the wall's
    (an unlit window leaves the wall alone)."""
    spans = [(min(w, l) - PERSON_COLOUR_SLACK, max(w, l) + PERSON_COLOUR_SLACK) for w, l in zip(wall, light)]
    change = LIT_LEAST_CHANGE if least is None else least

    def lit(p):
        return (all(lo <= v <= hi for v, (lo, hi) in zip(p, spans)) and
                sum(abs(v - w) for v, w in zip(p, wall)) >= change)
    lit.what = "a window's light over %s" % (wall,)
    return lit


# Night sights: a building's lit windows over its walls, as a predicate
# over the building's box.
# The shrine's base, drawn by the list its model leads to.
SHRINE_BOX = (6000, 4000, 6000)
SCENERY_SIGHTS.update({
    "shrine": ((make_e2e_disc.SHRINE_COLOUR,), SHRINE_BOX),
    "house_lit": (lit_over(make_e2e_disc.HOUSE_WALL), make_e2e_disc.HOUSE_BOX),
    "police_box_lit": (lit_over(make_e2e_disc.POLICE_BOX_WALL), make_e2e_disc.POLICE_BOX_BOX),
    "shop_lit": (lit_over(make_e2e_disc.SHOP_WALL), make_e2e_disc.SHOP_BOX),
    # The snow hut's white walls leave the light only its blue to lower.
    "snow_hut": ((make_e2e_disc.SNOW_HUT_COLOUR,), SNOW_HUT_BOX),
    "snow_hut_lit": (lit_over(make_e2e_disc.SNOW_HUT_COLOUR, least=30), SNOW_HUT_BOX),
    # A festival stall's opaque list, its counter reaching south of its unit.
    "stall": ((make_e2e_disc.STALL_COLOUR,), STALL_BOX),
    # The island flag's cloth, east of its pole near the top, whichever way
    # it waves.
    "flag_cloth": ((structure_data.FLAG_CLOTH,), FLAG_BOX),
})
# The larger shops (the convenience store, the supermarket and the
# department store) light their windows in a paler light than the small
# shop's, through the translucent list, over the same wall and box. That
# light's span over the shop's wall takes in the player's pink too, so a
# pixel counts only on the line from the wall's colour to the light's.
LARGE_SHOP_LIGHT = (255, 255, 220)
LIT_LEAST_SHARE = 0.2  # of the way from the wall's colour to the light's


def blended_over(wall, light, least=LIT_LEAST_SHARE):
    """A pixel of a window's light blended over a wall: the wall's colour
    moved toward the light's by one share in every channel (read off the
    channel the two differ most in), at least `least` of the way."""
    span = [l - w for w, l in zip(wall, light)]
    k = max(range(3), key=lambda i: abs(span[i]))

    def lit(p):
        share = (p[k] - wall[k]) / span[k]
        return (least <= share <= 1.0 + PERSON_COLOUR_SLACK / abs(span[k]) and
                all(abs(v - (w + share * s)) <= PERSON_COLOUR_SLACK for v, w, s in zip(p, wall, span)))
    lit.what = "a window's light %s blended over %s" % (light, wall)
    return lit


SCENERY_SIGHTS.update({
    "large_shop_lit": (blended_over(make_e2e_disc.SHOP_WALL, LARGE_SHOP_LIGHT), make_e2e_disc.SHOP_BOX),
})
# A statue's face: its player's eyes and mouth in their textures' colours.
# The row's item stands on its unit; the first player's statue 200 south.
STATUE_BOX, FIRST_STATUE_SOUTH = (1600, 6000, 1600), 200.0
SCENERY_SIGHTS.update({
    "statue_eyes": ((structure_data.FACE_COLOURS[0],), STATUE_BOX),
    "statue_mouth": ((tuple(255 - c for c in structure_data.FACE_COLOURS[0]),), STATUE_BOX),
})
# The countdown's clock board shows each digit in its texture's colour.
COUNT_CLOCK_BOX = (4000, 4000, 800)
SCENERY_SIGHTS.update({"count_digit%d" % d: ((colour,), COUNT_CLOCK_BOX)
                       for d, colour in enumerate(structure_data.DIGIT_COLOURS)})
# At night the broker's tent's and the fortune teller's wagon's windows are
# lit over their walls; the lighthouse's tower, and its beam about the lamp
# in the draw's light: full red and green, its blue lowered as the lamp
# turns from its rest (the lamp's white box keeps its blue, and the
# windows' light is blended with their walls).
TENT_BOX, WAGON_BOX = (5600, 4400, 5600), (5000, 4400, 4000)
BEAM_REACH = structure_data.LIGHTHOUSE_BEAM[1][0] + 300
LIGHTHOUSE_BOX = (4000, structure_data.LIGHTHOUSE_LAMP_Y, 4000)
BEAM_BOX = (BEAM_REACH, structure_data.LIGHTHOUSE_LAMP_Y + 300, BEAM_REACH)
BEAM_LEAST_WHITE, BEAM_BLUE_BELOW = 235, 30


def beam_light(p):
    return p[0] >= BEAM_LEAST_WHITE and p[1] >= BEAM_LEAST_WHITE and p[2] <= min(p[0], p[1]) - BEAM_BLUE_BELOW


beam_light.what = "the lighthouse beam's light"
SCENERY_SIGHTS.update({
    "tent_lit": (lit_over(make_e2e_disc.BROKER_COLOUR), TENT_BOX),
    "wagon_lit": (lit_over(structure_data.WAGON_WALL), WAGON_BOX),
    "lighthouse": ((structure_data.LIGHTHOUSE_WALL,), LIGHTHOUSE_BOX),
    "lighthouse_beam": (beam_light, BEAM_BOX),
})


def turning_beam():
    """Two shot checks for a stage's "shots", the first shot's before the
    second's: each shot shows the beam's light on at least PERSON_LEAST
    pixels, and the second's stand apart from the first's on at least as
    many (a lamp that stands still leaves its beam where it was)."""
    seen = {}

    def beam_pixels(pixels):
        return text_mask(pixel_rows(pixels), (0, 0, SCREEN_W, SCREEN_H), beam_light)

    def first(pixels):
        seen["first"] = beam_pixels(pixels)
        if len(seen["first"]) < PERSON_LEAST:
            return "showing %d pixels of the beam, not %d" % (len(seen["first"]), PERSON_LEAST)
        return None

    def second(pixels):
        mask = beam_pixels(pixels)
        if len(mask) < PERSON_LEAST:
            return "showing %d pixels of the beam, not %d" % (len(mask), PERSON_LEAST)
        if "first" not in seen:
            return "checked before the first shot of the beam"
        moved = len(mask ^ seen.pop("first"))
        if moved < PERSON_LEAST:
            return "showing the beam moved on %d pixels, not %d" % (moved, PERSON_LEAST)
        return None

    return first, second


def sight_place(kind, where, frame, lines):
    """(x, y, z) a sight stands at, or None when the listing lacks it."""
    player = people_at(lines, frame).get(0)
    y = player[1] if player is not None and player[1] is not None else 0.0
    if kind in ("tree", "apple_tree", "flower", "shaken_tree", "mailbox", "mailbox_flag", "mannequin", "umbrella_stand"):
        return (where[0], y, where[1])
    place = structure_positions(lines).get(frame, {}).get(where)
    if place is None:
        return None
    south = FIRST_STATUE_SOUTH if kind.startswith("statue_") else 0.0
    return (place[0], y, place[1] + south)


def sight_shown(pixels, colours, position, camera, box):
    """None when the picture shows a sight's shape in its colours where it
    stands, else what is wrong."""
    place = person_place(position, camera, box)
    if place is None:
        return "off the screen at %s" % (position,)
    if callable(colours):
        is_colour = colours
    else:
        def is_colour(p):
            return any(all(abs(p[i] - c[i]) <= PERSON_COLOUR_SLACK for i in range(3)) for c in colours)
    count = len(text_mask(pixel_rows(pixels), place, is_colour))
    if count >= PERSON_LEAST:
        return None
    return "%d pixels of %s in %s, not %d" % (count, getattr(colours, "what", colours), place, PERSON_LEAST)


def check_scenery(stage, lines, folder, name):
    for shot, frame, sights in stage.get("scenery", []):
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        for kind, where in sights:
            colours, box = SCENERY_SIGHTS[kind]
            place = sight_place(kind, where, frame, lines)
            if place is None:
                raise Failure("%s: the %s %r not listed at frame %d" % (name, kind, where, frame))
            problem = sight_shown(pixels, colours, place, camera, box)
            if problem:
                raise Failure("%s: %s does not show the %s at %s: %s" % (name, shot, kind, where, problem))


# ---- moving water on screen ---------------------------------------------------
# A stage's "moving_water": (first shot, second shot, frame of its [POS]
# listing, item): the waterfall of that item shows its water's dark stripes
# in both shots, and they have moved between them (a still texture, or none,
# leaves them where they were).
FALL_BOX = (4000, 8000, 800)
WATER_DARK = structure_data.WATER_STRIPES[1]


def check_moving_water(stage, lines, folder, name):
    for first, second, frame, item in stage.get("moving_water", []):
        camera = camera_at(lines, frame)
        place = sight_place("fall", item, frame, lines)
        if camera is None or place is None:
            raise Failure("%s: no camera or waterfall %04X listed at frame %d" % (name, item, frame))
        box = person_place(place, camera, FALL_BOX)
        if box is None:
            raise Failure("%s: the waterfall %04X is off the screen at frame %d" % (name, item, frame))
        masks = []
        for shot in (first, second):
            _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
            mask = text_mask(pixel_rows(pixels), box,
                             lambda p: all(abs(p[i] - WATER_DARK[i]) <= PERSON_COLOUR_SLACK for i in range(3)))
            if len(mask) < PERSON_LEAST:
                raise Failure("%s: %s shows %d pixels of the water's stripes in %s, not %d" %
                              (name, shot, len(mask), box, PERSON_LEAST))
            masks.append(mask)
        moved = len(masks[0] ^ masks[1])
        if moved < PERSON_LEAST:
            raise Failure("%s: the water's stripes moved on %d pixels between %s and %s, not %d" %
                          (name, moved, first, second, PERSON_LEAST))


# ---- the flag waving ------------------------------------------------------------
# A stage's "waving_flag": (first shot, its [POS] frame, second shot, its
# frame, item): the camera listed alike at both frames, the flag of that
# item shows its cloth in both shots, and the cloth's pixels differ between
# them (a cloth that stands still, or a still frame drawn twice, leaves them
# where they were).
def check_waving_flag(stage, lines, folder, name):
    for first, first_frame, second, second_frame, item in stage.get("waving_flag", []):
        camera = camera_at(lines, first_frame)
        if camera is None or camera != camera_at(lines, second_frame):
            raise Failure("%s: the camera not listed alike at frames %d and %d" % (name, first_frame, second_frame))
        colours, reach = SCENERY_SIGHTS["flag_cloth"]
        place = sight_place("flag_cloth", item, first_frame, lines)
        box = None if place is None else person_place(place, camera, reach)
        if box is None:
            raise Failure("%s: the flag %04X not listed or off the screen at frame %d" % (name, item, first_frame))
        masks = []
        for shot in (first, second):
            _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
            mask = text_mask(pixel_rows(pixels), box,
                             lambda p: any(all(abs(p[i] - c[i]) <= PERSON_COLOUR_SLACK for i in range(3))
                                           for c in colours))
            if len(mask) < PERSON_LEAST:
                raise Failure("%s: %s shows %d pixels of the flag's cloth in %s, not %d" %
                              (name, shot, len(mask), box, PERSON_LEAST))
            masks.append(mask)
        moved = len(masks[0] ^ masks[1])
        if moved < PERSON_LEAST:
            raise Failure("%s: the flag's cloth moved on %d pixels between %s and %s, not %d" %
                          (name, moved, first, second, PERSON_LEAST))


# ---- shadows under the buildings ---------------------------------------------------
# A stage's "shadows": (shot, frame of its [POS] listing, kind, item): the
# building of that item (a SCENERY_SIGHTS kind, for its box) lays its
# shadow on the ground before its front: that strip shows the ground
# darker than the ground a little further out.
SHADOW_STRIP = structure_data.SHADOW_REACH / 100.0  # world units the shadow lies out
SHADOW_LEAST_DARKER = 24                              # summed over the channels


def ground_rect(camera, x0, x1, z0, z1, y):
    corners = [to_screen((x, y, z), camera) for x in (x0, x1) for z in (z0, z1)]
    if None in corners:
        return None
    rect = (max(0, int(min(c[0] for c in corners))), max(0, int(min(c[1] for c in corners))),
            min(SCREEN_W, int(max(c[0] for c in corners))), min(SCREEN_H, int(max(c[1] for c in corners))))
    return rect if rect[2] - rect[0] >= 8 and rect[3] - rect[1] >= 4 else None


def rect_pixels(body, rect):
    x0, y0, x1, y1 = rect
    return [tuple(body[3 * (SCREEN_W * row + col) + i] for i in range(3))
            for row in range(y0, y1) for col in range(x0, x1)]


def shadow_shown(pixels, place, camera, box):
    """None when the ground before a building's front lies in its shadow,
    else what is wrong."""
    x, y, z = place
    w, d = box[0] / 100.0, box[2] / 100.0
    side = 1.0 if camera[0][2] > z else -1.0
    front = z + side * d
    near_rect = ground_rect(camera, x - w + 2, x + w - 2, front + side * 2, front + side * (SHADOW_STRIP - 2), y)
    far_rect = ground_rect(camera, x - w, x + w, front + side * (SHADOW_STRIP + 6),
                           front + side * (SHADOW_STRIP + 16), y)
    if near_rect is None or far_rect is None:
        return "the ground before it is off the picture"
    body = pixel_rows(pixels)
    ground = sorted(rect_pixels(body, far_rect), key=sum)
    ground = ground[len(ground) // 2]
    dark = [p for p in rect_pixels(body, near_rect)
            if sum(ground) - sum(p) >= SHADOW_LEAST_DARKER and
            all(v <= g + PERSON_COLOUR_SLACK for v, g in zip(p, ground))]
    if len(dark) >= PERSON_LEAST:
        return None
    return "%d pixels in %s darker than the ground %s of %s, not %d" % (len(dark), near_rect, ground, far_rect,
                                                                      PERSON_LEAST)


def check_shadows(stage, lines, folder, name):
    for shot, frame, kind, item in stage.get("shadows", []):
        camera = camera_at(lines, frame)
        place = sight_place(kind, item, frame, lines)
        if camera is None or place is None:
            raise Failure("%s: no camera or %s %04X listed at frame %d" % (name, kind, item, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = shadow_shown(pixels, place, camera, SCENERY_SIGHTS[kind][1])
        if problem:
            raise Failure("%s: %s shows no shadow before the %s %04X: %s" % (name, shot, kind, item, problem))


# ---- insects on screen -----------------------------------------------------------
# A stage's "creatures" shots: (shot, frame of its [POS] listing, kind,
# slot): the insect of that slot, listed as of that kind, shows its model's
# colour (make_e2e_disc's CICADA_COLOUR or BUTTERFLY_COLOUR by kind) about
# the place the listing gives, held, perched or in flight alike.
CREATURE_REACH = (2000, 4000, 2000)  # model units about the listed place
CREATURE_BELOW = 20.0                # world units the reach starts under it


def insects_at(lines, frame):
    """{slot: (kind, (x, y, z))} of the [POS] insect lines of a frame."""
    out = {}
    head = "[POS] frame %d insect " % frame
    for line in lines:
        if line.startswith(head):
            p = line.split()
            out[int(p[6])] = (int(p[4]), (float(p[8]), float(p[10]), float(p[12])))
    return out


def insect_colour(kind):
    return make_e2e_disc.CICADA_COLOUR if 4 <= kind <= 7 else make_e2e_disc.BUTTERFLY_COLOUR


def check_creatures(stage, lines, folder, name):
    for shot, frame, kind, slot in stage.get("creatures", []):
        camera = camera_at(lines, frame)
        listed = insects_at(lines, frame).get(slot)
        if camera is None or listed is None or listed[0] != kind:
            raise Failure("%s: no camera or insect %d in slot %d listed at frame %d" % (name, kind, slot, frame))
        x, y, z = listed[1]
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = sight_shown(pixels, (insect_colour(kind),), (x, y - CREATURE_BELOW, z), camera, CREATURE_REACH)
        if problem:
            raise Failure("%s: %s does not show the insect of slot %d: %s" % (name, shot, slot, problem))


# ---- fish shadows on screen -----------------------------------------------------
# A stage's "fish_shadows": (shot, frame of its [POS] listing, kind, slot):
# the fish of that slot, listed as of that kind, shows the test disc's
# shadow slab (make_e2e_disc's FISH_SHADOW_COLOUR) about the place the
# listing gives in the water, whichever way it heads.
FISH_SHADOW_REACH = (2000, 500, 2000)  # model units about the listed place


def fish_at(lines, frame):
    """{slot: (kind, (x, y, z))} of the [POS] river fish lines of a frame."""
    out = {}
    head = "[POS] frame %d fish " % frame
    for line in lines:
        p = line.split()
        if line.startswith(head) and len(p) == 13 and p[5] == "slot":
            out[int(p[6])] = (int(p[4]), (float(p[8]), float(p[10]), float(p[12])))
    return out


def check_fish_shadows(stage, lines, folder, name):
    for shot, frame, kind, slot in stage.get("fish_shadows", []):
        camera = camera_at(lines, frame)
        listed = fish_at(lines, frame).get(slot)
        if camera is None or listed is None or listed[0] != kind:
            raise Failure("%s: no camera or fish %d in slot %d listed at frame %d" % (name, kind, slot, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = sight_shown(pixels, (make_e2e_disc.FISH_SHADOW_COLOUR,), listed[1], camera, FISH_SHADOW_REACH)
        if problem:
            raise Failure("%s: %s does not show the shadow of the fish in slot %d: %s" % (name, shot, slot, problem))


# ---- the mailboxes' flags -------------------------------------------------------
# A stage's "mailbox_flags": (shot, frame of its [POS] listing, mailbox item,
# up). The listing's mailbox line gives the flag's animation and the flag
# joint's drawn turn: waving (5) and upright with letters, lowered (6) and
# turned level without. In the picture, around the mailbox where its
# structure line puts it, the flag's colour shows above the height
# FLAG_SPLIT (between the lowered flag's top and the post's) when it is up,
# and only below it when it is down.
FLAG_SPLIT = 17.0      # world units over the ground
FLAG_REACH = (2000, 3000, 2000)
FLAG_LEAST = 100       # pixels of the flag's colour
FLAG_UP, FLAG_DOWN = 5, 6


def flag_shown(pixels, position, camera, up):
    """None when the picture shows a mailbox's flag up (or down) at
    `position`, else what is wrong."""
    place = person_place(position, camera, FLAG_REACH)
    if place is None:
        return "off the screen at %s" % (position,)
    split = to_screen((position[0], position[1] + FLAG_SPLIT, position[2]), camera)[1]
    body = pixel_rows(pixels)
    colour = make_e2e_disc.MAILBOX_FLAG_COLOUR
    above = below = 0
    for y in range(place[1], place[3]):
        row = 3 * SCREEN_W * y
        for x in range(place[0], place[2]):
            at = row + 3 * x
            if all(abs(body[at + i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3)):
                if y < split:
                    above += 1
                else:
                    below += 1
    if up and above < FLAG_LEAST:
        return "%d pixels of the flag over its post, not %d" % (above, FLAG_LEAST)
    if not up and (above > 0 or below < FLAG_LEAST):
        return "%d pixels of the flag over its post and %d under, not none and %d" % (above, below, FLAG_LEAST)
    return None


def mailbox_flag_listed(lines, frame, item):
    """(animation, turn) of the mailbox's line at the frame, or None."""
    for line in lines:
        p = line.split()
        if len(p) >= 9 and p[0] == "[POS]" and p[2] == str(frame) and p[3] == "mailbox" and int(p[4], 16) == item:
            return int(p[6]), int(p[8])
    return None


def check_mailbox_flags(stage, lines, folder, name):
    down_turn = round(make_e2e_disc.MAILBOX_FLAG_DOWN * 65536 / 3600)
    for shot, frame, item, up in stage.get("mailbox_flags", []):
        listed = mailbox_flag_listed(lines, frame, item)
        wanted = (FLAG_UP, 0) if up else (FLAG_DOWN, down_turn)
        if listed != wanted:
            raise Failure("%s: mailbox %04X at frame %d lists flag and turn %s, not %s" % (name, item, frame, listed,
                                                                                         wanted))
        camera = camera_at(lines, frame)
        where = structure_positions(lines).get(frame, {}).get(item)
        if camera is None or where is None:
            raise Failure("%s: no camera or mailbox %04X listed at frame %d" % (name, item, frame))
        player = people_at(lines, frame).get(0)
        y = player[1] if player is not None and player[1] is not None else 0.0
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = flag_shown(pixels, (where[0], y, where[1]), camera, up)
        if problem:
            raise Failure("%s: %s does not show mailbox %04X's flag %s: %s" % (name, shot, item,
                                                                          "up" if up else "down", problem))


# ---- emotion marks over the villagers' heads -----------------------------------
# A stage's "marks" shots: (shot, frame of its [POS] listing, NPC id, mark
# kind). The NPC's log line "[PC] npc ID: mark K at x,y,z facing A" gives
# the head the mark was made at: it must stand over the NPC where the
# listing puts it, at the height of its head. The mark's own offset from
# the head (turned by the facing) puts the panel of the test disc's mark
# model, which must show in its colour there.
MARK_OFFSETS = {7: (0.0, 15.0, -3.0)}  # the exclamation mark
MARK_HEAD_HEIGHT = (20.0, 60.0)       # above the NPC's feet
MARK_BOX = (800, 1000, 800)           # the panel's place, model units
MARK_LEAST = 500                      # pixels of its colour


def mark_made(lines, npc, kind):
    """((x, y, z), facing) of the NPC's first mark of that kind, or None."""
    text = "[PC] npc %04X: mark %d at " % (npc, kind)
    for line in lines:
        if line.startswith(text):
            at, _, facing = line[len(text):].split()
            return tuple(float(v) for v in at.split(",")), int(facing, 16)
    return None


def check_marks(stage, lines, folder, name):
    for shot, frame, npc, kind in stage.get("marks", []):
        made = mark_made(lines, npc, kind)
        if made is None:
            raise Failure("%s: %04X showed no mark %d" % (name, npc, kind))
        (hx, hy, hz), facing = made
        place = people_at(lines, frame).get(npc)
        if place is None or place[1] is None:
            raise Failure("%s: %04X not listed at frame %d" % (name, npc, frame))
        x, y, z = place
        if abs(hx - x) > 2 or abs(hz - z) > 2 or not MARK_HEAD_HEIGHT[0] <= hy - y <= MARK_HEAD_HEIGHT[1]:
            raise Failure("%s: the mark of %04X was made at %s, not over its head at %s" % (name, npc, made[0], place))
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        a = facing * 2 * math.pi / 65536
        ox, oy, oz = MARK_OFFSETS[kind]
        centre = (hx + ox * math.cos(a) + oz * math.sin(a), hy + oy, hz + oz * math.cos(a) - ox * math.sin(a))
        box = person_place((centre[0], centre[1] - MARK_BOX[1] / 200.0, centre[2]), camera, MARK_BOX)
        if box is None:
            raise Failure("%s: the mark of %04X is off the screen" % (name, npc))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        count = len(text_mask(pixel_rows(pixels), box, near_colour(make_e2e_disc.MARK_COLOUR, PERSON_COLOUR_SLACK)))
        if count < MARK_LEAST:
            raise Failure("%s: %s shows %d pixels of the mark of %04X in %s, not %d" % (name, shot, count, npc, box,
                                                                                         MARK_LEAST))


# ---- a villager's hat ------------------------------------------------------------
# A stage's "hats": (shot, frame of its [POS] listing, NPC id): the test
# disc's hat (a flat box of its own colour on the skeleton's hat joint)
# shows on the NPC's head where the listing puts the NPC, and none of it
# higher up (at the eye point, where a skeleton without the joint wears it).
HAT_LEAST = 400   # pixels of its colour
HAT_ABOVE = 20    # pixels of it above the hat's place


def check_hats(stage, lines, folder, name):
    for shot, frame, npc in stage.get("hats", []):
        place = people_at(lines, frame).get(npc)
        if place is None or place[1] is None:
            raise Failure("%s: %04X not listed at frame %d" % (name, npc, frame))
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        x, y, z = place
        box = person_place((x, y + make_e2e_disc.HAT_HEIGHT, z), camera,
                           tuple(v * 100 for v in make_e2e_disc.HAT_BOX))
        if box is None:
            raise Failure("%s: the hat of %04X is off the screen" % (name, npc))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        rows = pixel_rows(pixels)
        is_hat = near_colour(make_e2e_disc.HAT_COLOUR, PERSON_COLOUR_SLACK)
        count = len(text_mask(rows, box, is_hat))
        if count < HAT_LEAST:
            raise Failure("%s: %s shows %d pixels of the hat of %04X in %s, not %d" % (name, shot, count, npc, box,
                                                                                       HAT_LEAST))
        # Inside the margin, short of where the hat's own top shows.
        top = box[1] + PERSON_MARGIN // 2
        above = len(text_mask(rows, (0, 0, SCREEN_W, top), is_hat))
        if above > HAT_ABOVE:
            raise Failure("%s: %s shows %d pixels of the hat of %04X above its joint's place %s" %
                          (name, shot, above, npc, box))


# ---- the window's sunshine on a room's floor ------------------------------------
# A stage's "sunshine" shots: (shot, frame of its [POS] listing, the patch
# that lies on the floor: 0 the left, 1 the right, None neither; the hour).
# The test disc's patch is a flat quad of one colour centred on its actor,
# its length along x the actor's scale x at that hour (1.5 sin of the
# hours from noon, a quarter turn to eight hours). The picture shows that
# colour only there.
SUNSHINE_LEAST = 100


def sunshine_place(patch, hour, camera):
    x, y, z = make_e2e_disc.SUNSHINE_PLACES[patch]
    w, d = make_e2e_disc.SUNSHINE_PATCH
    scale = 1.5 * math.sin(abs(hour - 12) / 8.0 * math.pi / 2)
    corners = [to_screen((x + dx * w * scale, y, z + dz * d), camera) for dx in (-1, 1) for dz in (-1, 1)]
    if None in corners:
        return None
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return (int(min(xs)) - PERSON_MARGIN, int(min(ys)) - PERSON_MARGIN, int(max(xs)) + PERSON_MARGIN + 1,
            int(max(ys)) + PERSON_MARGIN + 1)


def check_sunshine(stage, lines, folder, name):
    is_patch = near_colour(make_e2e_disc.SUNSHINE_COLOUR, PERSON_COLOUR_SLACK)
    for shot, frame, patch, hour in stage.get("sunshine", []):
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        found = text_mask(pixel_rows(pixels), (0, 0, SCREEN_W, SCREEN_H), is_patch)
        if patch is None:
            if found:
                raise Failure("%s: %s shows %d pixels of a sunshine patch" % (name, shot, len(found)))
            continue
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        place = sunshine_place(patch, hour, camera)
        if place is None:
            raise Failure("%s: the patch %d is behind the camera" % (name, patch))
        inside = [p for p in found if place[0] <= p[0] < place[2] and place[1] <= p[1] < place[3]]
        if len(inside) < SUNSHINE_LEAST or len(inside) < len(found):
            raise Failure("%s: %s shows %d pixels of the patch %d in %s and %d elsewhere" % (
                name, shot, len(inside), patch, place, len(found) - len(inside)))


# ---- the evening shows over the pool ----------------------------------------------
# A stage's "fireworks" shots: (shot, frame of its [POS] listing, least
# pixels of bursts, least pixels of shooting stars). The log lines
# "[PC] fireworks: kind K at x,y,z" and "[PC] shooting star at x,y,z" give
# where each was made; the test disc draws each as two crossed upright
# panels over that point, at most the largest scale times the model's
# size. Each colour must show, and only inside the places of those made; a
# least of 0 means none of that colour may show.
FIREWORK_SCALE = 0.08 * 1.07  # the largest burst's scale, its pulse at most
STAR_SCALE = 0.01 * 1.035     # the streak's scale and its wobble


def shows_made(lines, text):
    out = []
    for line in lines:
        if line.startswith(text):
            at = line[len(text):].split()[-1]
            out.append(tuple(float(v) for v in at.split(",")))
    return out


def panels_place(at, panel, scale, camera):
    w, h = panel
    half, tall = w * scale, h * scale
    corners = [to_screen((at[0] + dx * half, at[1] + dy * tall, at[2] + dz * half), camera)
               for dx in (-1, 1) for dy in (0, 1) for dz in (-1, 1)]
    if None in corners:
        return None
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return (int(min(xs)) - PERSON_MARGIN, int(min(ys)) - PERSON_MARGIN, int(max(xs)) + PERSON_MARGIN + 1,
            int(max(ys)) + PERSON_MARGIN + 1)


def check_fireworks(stage, lines, folder, name):
    kinds = [("bursts", "[PC] fireworks: kind ", make_e2e_disc.FIREWORK_COLOUR, make_e2e_disc.FIREWORK_PANEL,
              FIREWORK_SCALE),
             ("shooting stars", "[PC] shooting star at ", make_e2e_disc.STAR_COLOUR, make_e2e_disc.STAR_PANEL,
              STAR_SCALE)]
    for shot, frame, *leasts in stage.get("fireworks", []):
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        for (what, text, colour, panel, scale), least in zip(kinds, leasts):
            found = text_mask(pixel_rows(pixels), (0, 0, SCREEN_W, SCREEN_H), near_colour(colour, PERSON_COLOUR_SLACK))
            if least == 0:
                if found:
                    raise Failure("%s: %s shows %d pixels of %s" % (name, shot, len(found), what))
                continue
            made = shows_made(lines, text)
            places = [p for p in (panels_place(at, panel, scale, camera) for at in made) if p is not None]
            inside = [p for p in found if any(b[0] <= p[0] < b[2] and b[1] <= p[1] < b[3] for b in places)]
            if len(inside) < least or len(inside) < len(found):
                raise Failure("%s: %s shows %d pixels of %s where %d were made and %d elsewhere" % (
                    name, shot, len(inside), what, len(made), len(found) - len(inside)))


# ---- the summoning light over the shrine ----------------------------------------
# A stage's "summoning" shots: (shot, frame of its [POS] listing, least
# pixels). The sphere's colour shows at least that many pixels, all inside
# the screen area of the sphere the log made (its panels at the sphere's
# largest scale); a least of 0 asks for none of the colour at all.
SPHERE_SCALE = 0.00575
SUMMONING_TEXT = "[PC] summoning light: point light "


def summoning_made(lines):
    out = []
    for line in lines:
        if line.startswith(SUMMONING_TEXT) and " arrival at " in line:
            out.append(tuple(float(v) for v in line.split()[-1].split(",")))
    return out


def check_summoning(stage, lines, folder, name):
    for shot, frame, least in stage.get("summoning", []):
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        colour = make_e2e_disc.SPHERE_COLOUR
        found = text_mask(pixel_rows(pixels), (0, 0, SCREEN_W, SCREEN_H), near_colour(colour, PERSON_COLOUR_SLACK))
        if least == 0:
            if found:
                raise Failure("%s: %s shows %d pixels of the summoning light" % (name, shot, len(found)))
            continue
        places = [p for p in (panels_place(at, make_e2e_disc.SPHERE_PANEL, SPHERE_SCALE, camera)
                              for at in summoning_made(lines)) if p is not None]
        inside = [p for p in found if any(b[0] <= p[0] < b[2] and b[1] <= p[1] < b[3] for b in places)]
        if len(inside) < least or len(inside) < len(found):
            raise Failure("%s: %s shows %d pixels of the summoning light where %d spheres were made and %d "
                          "elsewhere" % (name, shot, len(inside), len(places), len(found) - len(inside)))


# ---- the sky above the town's edge ---------------------------------------------
# A stage's "sky" shots: (shot, frame of its [POS] listing, block type of
# the ground she stands on, z of the town's edge ahead). The edge projects,
# with the camera the listing gives, to a row of the picture: the ground's
# colour fills the picture below that row, the sky of the first minutes
# after noon above it. A picture of ground only, of sky only, or with the
# edge elsewhere fails.
SKY_BAND = 48  # rows below the edge that must show the ground


def sky_row(camera, x, edge_z):
    """The picture row where the ground's edge at `edge_z` meets the sky,
    seen straight ahead at `x`, or None when it lies off the picture."""
    point = to_screen((x, 0.0, edge_z), camera)
    if point is None or not 0 < point[1] < SCREEN_H:
        return None
    return int(round(point[1]))


def check_sky(stage, lines, folder, name):
    for shot, frame, block_type, edge_z in stage.get("sky", []):
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        row = sky_row(camera, camera[1][0], edge_z)
        if row is None:
            raise Failure("%s: the edge at z %d is off the picture at frame %d" % (name, edge_z, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = ground_under_sky(block_type, row, noon_sky_colours())(pixels)
        # The ground reaches up to the edge: a band of sky a little lower
        # than the edge would leave most of the picture's ground in place.
        ground = make_e2e_disc.ground_colour(block_type)
        band = share_near(pixels, range(row + 8, min(row + SKY_BAND, SCREEN_H)), [ground], GROUND_SLACK)
        if problem is None and band < GROUND_SHARE:
            problem = "not the ground %s just below row %d (%.0f%% of it)" % (ground, row, 100 * band)
        if problem:
            raise Failure("%s: %s does not show the sky above the edge: %s" % (name, shot, problem))


# ---- the ground at a structure's foot -------------------------------------------
# A stage's "ground" shots: (shot, frame of its [POS] listing, sight, block
# type). The ground between the sight's side that faces the camera and the
# point the camera looks at, as wide as the sight, lies on the sight's
# block: the picture shows that block type's ground colour over most of it
# (what stands on it, the plants, takes the rest). Sky there fails.
GROUND_AT_FOOT_SHARE = 0.6


def ground_at_foot(pixels, camera, place, box, block_type):
    """None when the ground before a sight at `place` (x, y, z) of `box`
    shows the block type's colour, else what is wrong."""
    eye, centre = camera
    x, y, z = place
    w, d = box[0] / 100.0, box[2] / 100.0
    side = 1.0 if eye[2] > z else -1.0
    near_z, far_z = z + side * (d + 8.0), centre[2] - side * 8.0
    if (far_z - near_z) * side <= 0:
        return "the camera looks at the sight's own foot"
    corners = [to_screen((x + dx, y, zz), camera) for dx in (-w, w) for zz in (near_z, far_z)]
    if None in corners:
        return "the ground before it is behind the camera"
    x0 = max(0, int(min(c[0] for c in corners)))
    x1 = min(SCREEN_W, int(max(c[0] for c in corners)))
    y0 = max(0, int(min(c[1] for c in corners)))
    y1 = min(SCREEN_H, int(max(c[1] for c in corners)))
    if x1 - x0 < 8 or y1 - y0 < 8:
        return "the ground before it is off the picture (%d,%d)-(%d,%d)" % (x0, y0, x1, y1)
    ground = make_e2e_disc.ground_colour(block_type)
    body = pixel_rows(pixels)
    hits = total = 0
    for row in range(y0, y1, 2):
        for col in range(x0, x1, 2):
            at = 3 * (SCREEN_W * row + col)
            total += 1
            hits += near((body[at], body[at + 1], body[at + 2]), ground, GROUND_SLACK)
    if hits >= GROUND_AT_FOOT_SHARE * total:
        return None
    return "%.0f%% of (%d,%d)-(%d,%d) shows the %s ground %s" % (
        100.0 * hits / total, x0, y0, x1, y1, make_e2e_disc.ground_kind(block_type), ground)


def check_ground(stage, lines, folder, name):
    for shot, frame, (kind, where), block_type in stage.get("ground", []):
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        place = sight_place(kind, where, frame, lines)
        if place is None:
            raise Failure("%s: the %s %r not listed at frame %d" % (name, kind, where, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = ground_at_foot(pixels, camera, place, SCENERY_SIGHTS[kind][1], block_type)
        if problem:
            raise Failure("%s: %s does not show the ground before the %s: %s" % (name, shot, kind, problem))


# Of the piece's own colour, at least this share of the screen rectangle its
# box fills must show it, and this share of all its pixels must lie there.
ROOM_PIECE_FILLED, ROOM_PIECE_INSIDE = 0.6, 0.9


def colour_pixels(pixels, colour):
    """The (x, y) of every pixel of the colour (within the people's slack)."""
    flags = colour_flags(pixel_rows(pixels), colour)
    out = []
    i = flags.find(1)
    while i >= 0:
        out.append((i % SCREEN_W, i // SCREEN_W))
        i = flags.find(1, i + 1)
    return out


def box_problem(found, lines, frame, x, z, box, scale):
    """None when the pixels of a box's colour (`found`) fill the screen
    rectangle of the box (a model's corners at `scale`) standing on the
    floor at world x, z and lie there, else what is wrong."""
    camera = camera_at(lines, frame)
    if camera is None:
        return "no camera listed at frame %d" % frame
    lo, hi = box
    corners = [to_screen((x + dx * scale, dy * scale, z + dz * scale), camera)
               for dx in (lo[0], hi[0]) for dy in (lo[1], hi[1]) for dz in (lo[2], hi[2])]
    if None in corners:
        return "its place is behind the camera"
    x0, y0 = min(c[0] for c in corners), min(c[1] for c in corners)
    x1, y1 = max(c[0] for c in corners), max(c[1] for c in corners)
    inside = sum(1 for px, py in found if x0 <= px <= x1 and y0 <= py <= y1)
    area = (x1 - x0) * (y1 - y0)
    if inside < ROOM_PIECE_FILLED * area or inside < ROOM_PIECE_INSIDE * len(found):
        return "%d of its %d pixels in %.0f,%.0f-%.0f,%.0f (%.0f pixels)" % (inside, len(found), x0, y0, x1, y1,
                                                                          area)
    return None
