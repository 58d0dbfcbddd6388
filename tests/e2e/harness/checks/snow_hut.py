"""The snow hut's room on the New Year's Eve disc (stage "countdown"): its
floor and walls in the wall texture, the brazier's fire in the flame
texture, the candles' halos over the back wall, the cloth mural's sixteen
panels, and the way back out before the hut."""
import collections

from e2e_disc import snow_hut, structure_data

from ..base import Failure
from ..logs import player_positions, scenes_at
from ..pixels import SCREEN_W, pixel_rows

# A texture's colour as the screen shows it: five bits a channel, widened.
TEXEL_SLACK = 3
# A shot's least pixels of each thing it must show.
FLOOR_LEAST, WALL_STRIPE_LEAST, FIRE_LEAST, HALO_LEAST, PANEL_LEAST = 60000, 15000, 4000, 5000, 2000
# A halo is the candle's colour, red full and no blue, over the wall at
# part of its opacity (the draw's alpha runs 50 to 100 of 255; two halos
# overlap near the candles' middle).
HALO_ALPHA = (0.12, 0.7)
HALO_GREEN = (200, 255)
HALO_SLACK = 6
# The mural's panels by their centres on the screen: a row's within
# ROW_SLACK pixels of one height, a column's within COLUMN_SLACK of one
# place across (the camera looks down on the mural), and neighbours at
# least PANEL_STEP apart.
ROW_SLACK, COLUMN_SLACK, PANEL_STEP = 20, 40, 40


def texel_drawn(rgb):
    return tuple((c >> 3) * 255 // 31 for c in rgb)


def colour_counts(pixels):
    body = pixel_rows(pixels)
    return collections.Counter(zip(body[0::3], body[1::3], body[2::3]))


def count_near(counts, colour, slack):
    return sum(n for c, n in counts.items() if all(abs(a - b) <= slack for a, b in zip(c, colour)))


def halo_over(pixel, wall):
    """True when the pixel is a halo's colour over the wall's."""
    r, g, b = pixel
    wr, wg, wb = wall
    alpha = 1.0 - b / wb
    if not HALO_ALPHA[0] <= alpha <= HALO_ALPHA[1]:
        return False
    if abs(wr * (1 - alpha) + 255 * alpha - r) > HALO_SLACK:
        return False
    return HALO_GREEN[0] - HALO_SLACK <= (g - wg * (1 - alpha)) / alpha <= HALO_GREEN[1] + HALO_SLACK


def snow_room_wall(pixels):
    """None when the shot by the back wall shows the room's floor, both of
    the wall texture's stripes, the brazier's fire in a flame texture and
    its light stripe, and the candles' halos over the wall; else what is
    wrong."""
    counts = colour_counts(pixels)
    walls = [texel_drawn(c) for c in structure_data.SNOW_ROOM_WALL]
    wanted = [("the floor", [structure_data.SNOW_ROOM_FLOOR], FLOOR_LEAST)]
    wanted += [("the wall's stripe %s" % (c,), [c], WALL_STRIPE_LEAST) for c in walls]
    wanted += [("the fire's flame", [texel_drawn(c) for c in structure_data.SNOW_ROOM_FIRE.values()], FIRE_LEAST),
               ("the fire's light stripe", [texel_drawn(structure_data.SNOW_ROOM_FIRE_LIGHT)], FIRE_LEAST)]
    for what, colours, least in wanted:
        seen = sum(count_near(counts, c, TEXEL_SLACK) for c in colours)
        if seen < least:
            return "showing %d pixels of %s, not %d" % (seen, what, least)
    halo = sum(n for c, n in counts.items() if any(halo_over(c, w) for w in walls))
    if halo < HALO_LEAST:
        return "showing %d pixels of the candles' halos over the wall, not %d" % (halo, HALO_LEAST)
    return None


def panel_centres(pixels):
    """{panel: (x, y, pixels)} of each cloth colour the mural's panels show."""
    body = pixel_rows(pixels)
    colours = {texel_drawn(snow_hut.cloth_colour(n)): n for n in range(len(snow_hut.MURAL_CLOTH_COLOURS))}
    sums = {}
    for i in range(0, len(body) - 2, 3):
        n = colours.get((body[i], body[i + 1], body[i + 2]))
        if n is None:
            continue
        x, y = (i // 3) % SCREEN_W, (i // 3) // SCREEN_W
        sx, sy, k = sums.get(n, (0, 0, 0))
        sums[n] = (sx + x, sy + y, k + 1)
    return {n: (sx / k, sy / k, k) for n, (sx, sy, k) in sums.items()}


def snow_room_mural(pixels):
    """None when the shot shows the mural's sixteen panels in a 4 x 4 grid,
    panel 4r + k in row r (top to bottom) and column k (left to right) in
    cloth 4r + k's colour; else what is wrong."""
    centres = panel_centres(pixels)
    for n in range(16):
        seen = centres.get(n, (0, 0, 0))[2]
        if seen < PANEL_LEAST:
            return "showing %d pixels of panel %d's cloth %s, not %d" % (
                seen, n, texel_drawn(snow_hut.cloth_colour(n)), PANEL_LEAST)
    for r in range(4):
        row = [centres[4 * r + k] for k in range(4)]
        ys = [y for _, y, _ in row]
        if max(ys) - min(ys) > ROW_SLACK:
            return "row %d's panels at heights %s, not in a row" % (r, [round(y) for y in ys])
        xs = [x for x, _, _ in row]
        if any(b - a < PANEL_STEP for a, b in zip(xs, xs[1:])):
            return "row %d's panels at %s, not left to right" % (r, [round(x) for x in xs])
    for k in range(4):
        column = [centres[4 * r + k] for r in range(4)]
        xs = [x for x, _, _ in column]
        if max(xs) - min(xs) > COLUMN_SLACK:
            return "column %d's panels at %s, not in a column" % (k, [round(x) for x in xs])
        ys = [y for _, y, _ in column]
        if any(b - a < PANEL_STEP for a, b in zip(ys, ys[1:])):
            return "column %d's panels at heights %s, not top to bottom" % (k, [round(y) for y in ys])
    return None


# The way out puts her before the hut's door (the hut's place plus 86 to
# the south), facing south.
SNOW_HUT_PLACE, SNOW_HUT_OUT = (2020, 1420), 86
OUT_SLACK = 8


def check_snow_hut_visit(lines, name):
    """In the room by its door at frame 2190; back in the town before the
    hut's door at frame 2550."""
    scenes, places = scenes_at(lines), player_positions(lines)
    if scenes.get(2190) != 31 or scenes.get(2550) != 7:
        raise Failure("%s: in scenes %s and %s at frames 2190 and 2550, not the snow hut's room and the town" %
                      (name, scenes.get(2190), scenes.get(2550)))
    x, z, _ = places.get(2550, (0.0, 0.0, 0))
    want = (SNOW_HUT_PLACE[0], SNOW_HUT_PLACE[1] + SNOW_HUT_OUT)
    if abs(x - want[0]) > OUT_SLACK or abs(z - want[1]) > OUT_SLACK:
        raise Failure("%s: out of the snow hut at %s, not before its door at %s" % (name, (x, z), want))
