"""Pictures of what the disc's objects point at, which the test disc places
in the program's shared stores (tools/e2e_disc/stores.py, store_data.py):
a villager's body of its own, the room's skeleton pieces, the maker's
logo, the lit rooms and carriage. Each check reads its stage's own key and
fails on a picture that lacks what the stores draw."""
import os

import make_e2e_disc
from e2e_disc import mark_glow

from ..base import Failure, read_ppm
from ..pixels import PERSON_COLOUR_SLACK, pixel_rows, text_mask
from ..world import camera_at, people_at, person_place, sight_shown


def shape_shown(pixels, colour, position, camera, box, least):
    """None when at least `least` pixels of the shape's place (a box in
    model units standing at `position`) are `colour`, else what is wrong."""
    place = person_place(position, camera, box)
    if place is None:
        return "off the screen at %s" % (position,)
    count = len(text_mask(pixel_rows(pixels), place,
                          lambda p: all(abs(p[i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3))))
    return None if count >= least else "%d pixels of %s in %s, not %d" % (count, colour, place, least)


# A stage's "own_bodies": (shot, frame of its [POS] listing, NPC id): the
# NPC's draw row wears a skeleton of its own whose extra joint carries a
# box of its own colour over the people's box, where the listing puts it.
def check_own_bodies(stage, lines, folder, name):
    for shot, frame, npc in stage.get("own_bodies", []):
        camera = camera_at(lines, frame)
        place = people_at(lines, frame).get(npc)
        if camera is None or place is None or place[1] is None:
            raise Failure("%s: %04X or the camera not listed at frame %d" % (name, npc, frame))
        x, y, z = place
        head = (x, y + make_e2e_disc.OWN_BODY_HEIGHT / 100.0, z)
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = sight_shown(pixels, (make_e2e_disc.OWN_BODY_COLOUR,), head, camera, make_e2e_disc.OWN_BODY_BOX)
        if problem:
            raise Failure("%s: %s does not show %04X's own body: %s" % (name, shot, npc, problem))


# A stage's "room_kinds": (shot, frame of its [POS] listing, [(furniture
# index, (unit x, unit z))]): each kind's skeleton shows every colour of its
# joints' boxes (the clock both hands) where it stands in the room's block.
ROOM_KIND_LEAST = 40


def check_room_kinds(stage, lines, folder, name):
    for shot, frame, kinds in stage.get("room_kinds", []):
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        for index, (ux, uz) in kinds:
            place, box = make_e2e_disc.room_kind_place(index, ux, uz)
            for colour in make_e2e_disc.ROOM_KIND_COLOURS[index]:
                problem = shape_shown(pixels, colour, place, camera, box, ROOM_KIND_LEAST)
                if problem:
                    raise Failure("%s: %s does not show furniture %d's joints: %s" % (name, shot, index, problem))


# The maker's logo of the trademark scene's hold: its quad in the logo's
# blue in the middle of the screen, black all round.
def maker_logo_shown(pixels):
    x0, y0, x1, y1 = make_e2e_disc.logo_box()
    width = 640
    inside = outside = wrong = stray = 0
    for i, p in enumerate(pixels):
        x, y = i % width, i // width
        if x0 + 4 <= x < x1 - 4 and y0 + 4 <= y < y1 - 4:
            inside += 1
            wrong += 0 if all(abs(p[k] - make_e2e_disc.LOGO_COLOUR[k]) <= PERSON_COLOUR_SLACK for k in range(3)) else 1
        elif not (x0 - 4 <= x < x1 + 4 and y0 - 4 <= y < y1 + 4):
            outside += 1
            stray += 0 if p == (0, 0, 0) else 1
    if inside == 0 or wrong > inside // 20:
        return "%d of %d pixels of the logo's place are not its blue" % (wrong, inside)
    if stray:
        return "%d pixels round the logo are not black" % stray
    return None


# A stage's "carriage_light": (dark shot, its frame, lit shot, its frame) of
# the train car: its door is drawn under the scene's lights (its colour
# times their shade). In the dark shot the door is drawn, not black; in the
# lit one, once the car's light has eased in, it shows its own colour.
CARRIAGE_DOOR_BOX = (1000, 4000, 100)
CARRIAGE_DOOR_LEAST = 200


def door_pixels(lines, folder, name, shot, frame):
    camera = camera_at(lines, frame)
    if camera is None:
        raise Failure("%s: no camera listed at frame %d" % (name, frame))
    place = person_place(make_e2e_disc.TRAIN_DOOR_PLACE, camera, CARRIAGE_DOOR_BOX)
    if place is None:
        raise Failure("%s: the car's door off the screen in %s" % (name, shot))
    x0, y0, x1, y1 = place
    _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
    # The door's middle: its edges meet the floor and the wall.
    dx, dy = (x1 - x0) // 4, (y1 - y0) // 4
    return [pixels[y * 640 + x] for y in range(y0 + dy, y1 - dy) for x in range(x0 + dx, x1 - dx)]


def check_carriage_light(stage, lines, folder, name):
    for dark, dark_frame, lit, lit_frame in stage.get("carriage_light", []):
        colour = make_e2e_disc.TRAIN_DOOR_COLOUR
        shown = door_pixels(lines, folder, name, lit, lit_frame)
        own = sum(1 for p in shown if all(abs(p[i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3)))
        if own < max(CARRIAGE_DOOR_LEAST, len(shown) // 2):
            raise Failure("%s: %s shows the car's door lit in %d of %d pixels, not its colour %s" %
                          (name, lit, own, len(shown), colour))
        # Dimmer than its colour, never black; the floor round it is brighter.
        drawn = sum(1 for p in door_pixels(lines, folder, name, dark, dark_frame)
                    if p != (0, 0, 0) and all(p[i] <= colour[i] + PERSON_COLOUR_SLACK for i in range(3)))
        if drawn < CARRIAGE_DOOR_LEAST:
            raise Failure("%s: %s does not show the car's door (%d pixels)" % (name, dark, drawn))


# A stage's "store_shapes": (shot, frame of its [POS] listing, [(what,
# (x, y, z) world place, box in model units, colours)]): each skeleton
# whose joints' lists lie in the stores shows every colour there.
def check_store_shapes(stage, lines, folder, name):
    for shot, frame, shapes in stage.get("store_shapes", []):
        camera = camera_at(lines, frame)
        if camera is None:
            raise Failure("%s: no camera listed at frame %d" % (name, frame))
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        for what, place, box, colours in shapes:
            for colour in colours:
                problem = shape_shown(pixels, colour, place, camera, box, ROOM_KIND_LEAST)
                if problem:
                    raise Failure("%s: %s does not show the %s: %s" % (name, shot, what, problem))


# A stage's "material_glow": (shot, later shot): the tanks' water takes the
# colour its material animation gives each frame, sliding from GLOW_FROM to
# GLOW_TO (blue and red + green kept): both shots show the water, in
# colours that moved on between them.
GLOW_LEAST, GLOW_MOVED = 200, 20


def glow_pixels(pixels):
    a, b = make_e2e_disc.AQUARIUM_GLOW_FROM, make_e2e_disc.AQUARIUM_GLOW_TO
    return [p for p in pixels if abs(p[2] - a[2]) <= 8 and abs(p[0] + p[1] - a[0] - a[1]) <= 10 and
            min(a[0], b[0]) - 4 <= p[0] <= max(a[0], b[0]) + 4]


def check_material_glow(stage, folder, name):
    for first, later in stage.get("material_glow", []):
        reds = []
        for shot in (first, later):
            found = glow_pixels(read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2])
            if len(found) < GLOW_LEAST:
                raise Failure("%s: %s shows the tanks' water in %d pixels, not %d" % (name, shot, len(found), GLOW_LEAST))
            reds.append(sum(p[0] for p in found) / len(found))
        if abs(reds[0] - reds[1]) < GLOW_MOVED:
            raise Failure("%s: the tanks' water has not moved on from %s to %s (red %.0f and %.0f)" %
                          (name, first, later, reds[0], reds[1]))


# A stage's "scrolling_glow": (first, later) shots while the heart mark's
# glow is up: its dark stripes show in both, and its material animation's
# scroll has moved them between the two (a tile left still keeps them).
SCROLL_LEAST, SCROLL_MOVED = 200, 100


def stripe_mask(pixels):
    dark = mark_glow.GLOW_STRIPES[1]
    return {i for i, p in enumerate(pixels) if all(abs(p[k] - dark[k]) <= PERSON_COLOUR_SLACK for k in range(3))}


def check_scrolling_glow(stage, folder, name):
    for first, later in stage.get("scrolling_glow", []):
        masks = [stripe_mask(read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2]) for shot in (first, later)]
        for shot, mask in zip((first, later), masks):
            if len(mask) < SCROLL_LEAST:
                raise Failure("%s: %s shows the glow's stripes in %d pixels, not %d" % (name, shot, len(mask),
                                                                                       SCROLL_LEAST))
        moved = len(masks[0] ^ masks[1])
        if moved < SCROLL_MOVED:
            raise Failure("%s: the glow's stripes moved on %d pixels from %s to %s, not %d" % (name, moved, first,
                                                                                             later, SCROLL_MOVED))


def check_store_shots(stage, lines, folder, name):
    """Every check of this module the stage names."""
    check_own_bodies(stage, lines, folder, name)
    check_room_kinds(stage, lines, folder, name)
    check_carriage_light(stage, lines, folder, name)
    check_store_shapes(stage, lines, folder, name)
    check_material_glow(stage, folder, name)
    check_scrolling_glow(stage, folder, name)
