"""Whole pictures: the sky by the hour, the touch and upright layouts'
buttons, the pause screen, the ground under the sky, the television and the
design window; and the check of a stage's shots by the table's picture
checks."""
import math
import os
import struct

import make_e2e_disc
from e2e_disc import player_data, room_kinds, screens

from .base import Failure, read_ppm, summary
from .pixels import (SCREEN_H, SCREEN_W, blend, colour_share, menu_units_box, model_absent, model_shown, near,
    share_near, unit_box)

# ---- the demo sky -----------------------------------------------------------

TERM_STARTS = [0, 14400, 21600, 28800, 43200, 57600, 64800, 72000, 86400]
# Clear colours of the fine weather table, by lighting term.
FINE_CLEAR = [(28, 32, 92), (44, 52, 112), (60, 76, 120), (56, 72, 140), (52, 78, 144), (48, 72, 140),
              (32, 32, 92), (28, 28, 92)]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def sky_colour(now):
    """The fine-weather clear colour at `now` seconds of the day, as the
    environment blends it (term and next term, single-precision floats, no
    weather blend, light rates 1)."""
    term = next(i for i in range(8) if now <= TERM_STARTS[i + 1])
    start, end = TERM_STARTS[term], TERM_STARTS[term + 1]
    t = min(max(f32(f32(now - start) / f32(end - start)), 0.0), 1.0)
    n0, n1 = FINE_CLEAR[term], FINE_CLEAR[(term + 1) % 8]
    return tuple(int(f32(f32(f32(b - a) * t) + a)) for a, b in zip(n0, n1))


def demo_sky_colours():
    """Demo 1 sets 13:00 and keeps the live clock's seconds, which may have
    run past a minute by then: 13:00:00 to 13:01:59."""
    return {sky_colour(13 * 3600 + s) for s in range(120)}


# The on-screen pad in the 640 x 480 window: the centres of A and B, where
# the middle row of each label's letter is drawn near-white.
PAD_LABEL_CENTRES = [(496, 336), (400, 384)]


def touch_icons_shown(slots, width=640, height=480):
    """A check: the full-touch HUD's round icons of the top row (0 menu,
    1 save, 2 pad at the left; 3 bag, 4 map at the right) are drawn: the tan
    face ring between the cream middle and the dark outline shows all round
    each of them."""
    s = min(width, height)
    centres = {0: 0.08 * s, 1: 0.2 * s, 2: 0.32 * s, 3: width - 0.08 * s, 4: width - 0.2 * s}
    def check(pixels):
        y0, r = 0.085 * s, 0.05 * s
        for slot in slots:
            x0 = centres[slot]
            for k in range(8):
                a = math.pi * k / 4
                x, y = int(round(x0 + 0.865 * r * math.cos(a))), int(round(y0 + 0.865 * r * math.sin(a)))
                p = pixels[y * width + x]
                if abs(p[0] - 243) > 24 or abs(p[1] - 206) > 24 or abs(p[2] - 138) > 24:
                    return "without the icon %d's face at %d,%d: %s" % (slot, x, y, p)
        return None
    return check


def upright_buttons_shown(count, width, height):
    """A check: the upright layout's `count` answer buttons are drawn at the
    window's bottom: a light face (cream, or pale orange when chosen) inside
    a dark outline, the buttons stacked upward from 0.93 of the height."""
    a = width / height
    def check(pixels):
        for i in range(count):
            bottom = 0.93 - (count - i - 1) * 0.15 * a
            top, mid = bottom - 0.115 * a, bottom - 0.0575 * a
            for fx in (0.25, 0.5, 0.75):
                x = int(fx * width)
                face = pixels[int((mid - 0.3 * 0.115 * a) * height) * width + x]
                if min(face) < 190:
                    return "without button %d's face at %d: %s" % (i, x, face)
                edge = pixels[int((top + 0.01 * 0.115 * a) * height) * width + x]
                if max(edge) > 110:
                    return "without button %d's outline at %d: %s" % (i, x, edge)
        return None
    return check


def upright_message_placed(width, height):
    """A check: in the upright layout the message window is moved up under
    the top icons: its light face across the window's width between 0.16
    and 0.31 of the height, dark text on its first row; no game window
    below it."""
    def check(pixels):
        for fy in (0.22, 0.27):
            for fx in (0.25, 0.5, 0.75):
                face = pixels[int(fy * height) * width + int(fx * width)]
                if min(face) < 170:
                    return "no message window face at %.2f, %.2f: %s" % (fx, fy, face)
        ink = sum(1 for y in range(int(0.17 * height), int(0.2 * height))
                  for x in range(0, int(0.9 * width), 2) if max(pixels[y * width + x]) <= 120)
        if ink < 200:
            return "no text on the message window's first row (%d dark pixels)" % ink
        # Below it only the room and the answer buttons: no grey window face
        # (the game's own choice window is not drawn under the buttons).
        grey = sum(1 for y in range(int(0.33 * height), height, 2) for x in range(0, width, 2)
                   if abs(pixels[y * width + x][0] - pixels[y * width + x][1]) <= 14
                   and abs(pixels[y * width + x][1] - pixels[y * width + x][2]) <= 14
                   and 150 <= pixels[y * width + x][0] <= 225)
        if grey > 200:
            return "a grey window face below the message window (%d pixels)" % grey
        return None
    return check


def pad_labels_shown(shown):
    """A check: the pad's A and B labels are drawn (or, hidden, neither)."""
    def check(pixels):
        lit = [pixels[y * SCREEN_W + x] for x, y in PAD_LABEL_CENTRES]
        white = [all(c >= 200 for c in p) for p in lit]
        if shown and not all(white):
            return "the pad's labels are not drawn: %s" % lit
        if not shown and any(white):
            return "the pad is still drawn: %s" % lit
        return None
    return check


def all_black(pixels):
    return None if set(pixels) == {(0, 0, 0)} else "not all black: %s" % summary(pixels)


def one_sky_colour(pixels):
    colours = set(pixels)
    allowed = demo_sky_colours()
    if len(colours) == 1 and colours <= allowed:
        return None
    return "not one sky colour of %s: %s" % (sorted(allowed), summary(pixels))


# The pause menu's backdrop: red 16, green 12, blue 6 at alpha 144 over the
# picture; the main page's background (255, 248, 231) at alpha 0.97 over that.
BACKDROP = (16, 12, 6)
PAGE_BG = (255, 248, 231)


def paused_over_sky(pixels):
    """Corners: a demo sky colour under the backdrop; a point inside the
    main page, left of its buttons: the page's background over that."""
    skies = [blend(sky, BACKDROP, 144 / 255) for sky in demo_sky_colours()]
    corners = [pixels[0], pixels[639], pixels[479 * 640], pixels[479 * 640 + 639]]
    for c in corners:
        if not any(near(c, s) for s in skies):
            return "corner %s is not a darkened sky of %s" % (c, sorted(skies))
    inside = pixels[240 * 640 + 178]
    if not any(near(inside, blend(s, PAGE_BG, 0.97)) for s in skies):
        return "the page at (178, 240) is %s, not its background" % (inside,)
    return None


def sky_corners(pixels):
    allowed = demo_sky_colours()
    corners = [pixels[0], pixels[639], pixels[479 * 640], pixels[479 * 640 + 639]]
    if all(c in allowed for c in corners):
        return None
    return "corners %s are not the plain sky %s" % (corners, sorted(allowed))


# The title logo at rest (stage "title", once START has skipped its
# animation): each of the six letters' faces in the program's face colour
# in its place of the overlay's text space, and the trademark symbol.
def logo_shown(pixels):
    def inset(box, by=3):
        x0, y0, x1, y1 = box
        return x0 + by, y0 + by, x1 - by, y1 - by

    for i in range(6):
        # The last letter wears the edition marker over the middle of its face.
        box = inset(screens.logo_screen_box(screens.logo_letter_place(i), screens.LOGO_FACE_HALF[6 if i == 5 else i]))
        problem = model_shown(pixels, "the logo's letter %d" % i, box, screens.LOGO_FACE_COLOUR, 0.4 if i == 5 else 0.8)
        if problem:
            return problem + ": " + summary(pixels)
    box = inset(screens.logo_screen_box(screens.TRADEMARK_AT, screens.TRADEMARK_HALF), 4)
    problem = model_shown(pixels, "the trademark symbol", box, screens.TRADEMARK_COLOUR, 0.8)
    return problem and problem + ": " + summary(pixels)


# The title's press-start caption (stage "title"): its three 64 x 16
# pictures side by side, one texel a pixel of the 320 x 240 screen (two of
# the shot), each of its own bars: picture t bars 4 + 2t texels wide with
# gaps as wide. Each picture bound before its rectangle draws: a row through
# the bars' middle shows exactly the runs of its own picture (another
# texture, or a picture of the others, shows other runs or none).
CAPTION_LEFT, CAPTION_ROW = 79, 162


def caption_runs(pixels, t, background):
    """The lengths in texels of the runs unlike the background along the
    caption's middle row over picture t."""
    y = 2 * CAPTION_ROW
    runs, run = [], 0
    for x in range(2 * (CAPTION_LEFT + 64 * t), 2 * (CAPTION_LEFT + 64 * t + 64)):
        p = pixels[y * SCREEN_W + x]
        if sum(abs(a - b) for a, b in zip(p, background)) > 60:
            run += 1
        elif run:
            runs.append(run)
            run = 0
    if run:
        runs.append(run)
    return [r / 2 for r in runs]


def caption_shown(pixels):
    background = pixels[2 * (CAPTION_ROW - 20) * SCREEN_W + 2 * CAPTION_LEFT]
    for t in range(3):
        bar = screens.caption_bar(t)
        want = [bar] * ((64 + 2 * bar - 1) // (2 * bar))
        if 64 % (2 * bar) and 64 % (2 * bar) < bar:
            want[-1] = 64 % (2 * bar)
        got = caption_runs(pixels, t, background)
        if got != want:
            return "the caption's picture %d shows runs %s, not %s: %s" % (t, got, want, summary(pixels))
    return None


# The town's opening wipe (stage "continue"): the disc's first wipe
# pattern, a band across the top of the screen in its own colour, while the
# wipe runs; the town alone once it is over.
def wipe_band(shown):
    colour = screens.WIPE_MODELS["ef_wipe1_modelT"][2]
    top, bottom = screens.WIPE_BAND_ROWS
    box = (0, top + 4, SCREEN_W, bottom - 4)

    def check(pixels):
        if shown:
            problem = model_shown(pixels, "the opening wipe's band", box, colour, 0.9)
        else:
            problem = model_absent(pixels, "the opening wipe's band", box, colour)
        return problem and problem + ": " + summary(pixels)
    return check


# The town seen from above (stage "new_game"'s arrival): the ground of the
# block she stands in fills the picture below the block's far edge, in the
# colour the disc gives its block type (fog moves it a little towards the
# sky), and the sky shows above that edge. Shares, not every pixel: people
# and things standing on the ground cover some of it.
GROUND_SLACK = 24
GROUND_SHARE = 0.75
SKY_SHARE = 0.9


def ground_under_sky(block_type, horizon, skies):
    """Rows below `horizon` + 8 show the ground of `block_type`; rows above
    `horizon` - 8 one of the `skies` (horizon 0: ground all over)."""
    ground = make_e2e_disc.ground_colour(block_type)
    kind = make_e2e_disc.ground_kind(block_type)

    def check(pixels):
        below = share_near(pixels, range(horizon + 8 if horizon > 0 else 0, SCREEN_H, 4), [ground], GROUND_SLACK)
        if below < GROUND_SHARE:
            return "not the %s ground %s below row %d (%.0f%% of it): %s" % (kind, ground, horizon, 100 * below,
                                                                           summary(pixels))
        if horizon <= 0:
            return None
        above = share_near(pixels, range(0, max(horizon - 8, 1)), skies, 2)
        if above < SKY_SHARE:
            return "not the sky %s above row %d (%.0f%% of it): %s" % (sorted(skies), horizon, 100 * above,
                                                                   summary(pixels))
        return None
    return check


def palette_ground_shown():
    """The border ground all over the picture in its palette's colour, as
    the disc's sources give it (the palette's 5-bit steps widened), within
    a few levels: a ground drawn without the palette shows none of it."""
    sources = {name: data for name, data, _ in make_e2e_disc.ground_palette_objects()}["mFM_bg_common_pal_src"]
    c = struct.unpack_from(">H", sources, 0)[0]
    colour = tuple(v << 3 | v >> 2 for v in (c >> 10 & 31, c >> 5 & 31, c & 31))

    def check(pixels):
        share = share_near(pixels, range(0, SCREEN_H, 4), [colour], 3)
        if share < GROUND_SHARE:
            return "the ground's palette colour %s covers %.0f%% of it: %s" % (colour, 100 * share, summary(pixels))
        return None
    return check


def clock_shown():
    """The town's clock in the lower right corner: the disc's plate below
    the row of values and its frame above it in the program's colours, and
    the values' pictures (their frames and bits in the digits' white) in the
    row between."""
    def inset(box, by=2):
        x0, y0, x1, y1 = box
        return x0 + by, y0 + by, x1 - by, y1 - by

    def check(pixels):
        for what, rect, colour in (("plate", screens.CLOCK_PLATE, screens.CLOCK_PLATE_COLOUR),
                                   ("frame", screens.CLOCK_FRAME, screens.CLOCK_FRAME_COLOUR)):
            problem = model_shown(pixels, "the clock's " + what, inset(screens.clock_screen_box(*rect)), colour, 0.8)
            if problem:
                return problem
        row = screens.clock_screen_box((screens.CLOCK_PLATE[0][0], screens.CLOCK_ROW[0]),
                                       (screens.CLOCK_PLATE[1][0], screens.CLOCK_ROW[1]))
        values = colour_share(pixels, row, lambda c: c[0] > 230 and c[1] > 230 and c[2] > 200)
        if values < 0.05:
            return "the clock's values cover %.0f%% of their row %s: %s" % (100 * values, row, summary(pixels))
        return None
    return check


def held_item_shown(row, least):
    """The held item of the data table's `row` in her hand: at least `least`
    pixels of the shot in its own colour (no other picture of the town has
    it)."""
    colour = player_data.item_colour(row)

    def check(pixels):
        share = colour_share(pixels, (0, 0, SCREEN_W, SCREEN_H), lambda c: near(c, colour, 12))
        seen = round(share * SCREEN_W * SCREEN_H)
        if seen < least:
            return "%s's colour %s covers %d pixels, not %d: %s" % (player_data.ITEM_ROWS[row], colour, seen, least,
                                                                    summary(pixels))
        return None
    return check


def noon_sky_colours():
    """The fine-weather sky of the first five minutes after noon, when the
    new town's first day starts."""
    return {sky_colour(12 * 3600 + s) for s in range(300)}


# The room's floor (stage "room"): the test disc's plain floor model fills the lower
# part of the 320 x 240 screen of the lists, drawn twice as large; above it
# the background shows.
def floor_below(pixels):
    floor = make_e2e_disc.fill_drawn(make_e2e_disc.FLOOR_RGB5)
    top = make_e2e_disc.FLOOR_RECT[1] * 2
    for y in range(0, 480, 8):
        for x in range(0, 640, 8):
            p = pixels[y * 640 + x]
            if (y >= top) != (p == floor):
                return "(%d, %d) is %s; the floor %s is the colour below row %d alone: %s" % (
                    x, y, p, floor, top, summary(pixels))
    return None


# The furniture kinds' rectangles (room_kinds.py): each in its place of the
# 320 x 240 screen of the lists, drawn twice as large.
def kind_rects(shown, absent=()):
    """A check that each (what, rect, 5-bit colour) of `shown` fills its
    rectangle and none of `absent` shows in its own."""
    def box(rect):
        x0, y0, x1, y1 = rect
        return 2 * x0 + 2, 2 * y0 + 2, 2 * x1, 2 * y1

    def check(pixels):
        for what, rect, rgb5 in shown:
            problem = model_shown(pixels, what, box(rect), make_e2e_disc.fill_drawn(rgb5), 0.9)
            if problem:
                return problem + ": " + summary(pixels)
        for what, rect, rgb5 in absent:
            problem = model_absent(pixels, what, box(rect), make_e2e_disc.fill_drawn(rgb5))
            if problem:
                return problem + ": " + summary(pixels)
        return None
    return check


CONSOLE_SHOWN = [("the console's body", room_kinds.CONSOLE_BODY_RECT, room_kinds.CONSOLE_BODY_RGB5),
                 ("the console's labelled cartridge", room_kinds.CONSOLE_CARTRIDGE_RECT,
                  room_kinds.CONSOLE_CARTRIDGE_RGB5)]


def fires_shown():
    """The camp fire's and the torch's bodies and flames and the record
    player's turntable, and never the joint each flame takes the place of."""
    shown, absent = [], []
    for stem, what in (("tent_fire01", "the camp fire"), ("heto_torch", "the torch")):
        _, body, dropped, flame = room_kinds.FIRE_KINDS[stem]
        shown += [(what + "'s body", body, room_kinds.FIRE_BODY_RGB5),
                  (what + "'s flame", flame, room_kinds.FIRE_FLAME_RGB5)]
        absent.append((what + "'s flame joint's own list", dropped, room_kinds.FIRE_DROPPED_RGB5))
    shown.append(("the record player", room_kinds.RECORD_PLAYER_RECT, room_kinds.RECORD_PLAYER_RGB5))
    return kind_rects(shown, absent)


def touch_pieces_shown():
    """The nesting doll's body and second part, the pot's body and its
    flame (never the joint the flame takes the place of) and the mouth
    figure's body."""
    def body(name):
        i = room_kinds.touch_place_of(name)
        return room_kinds.touch_place(i)[0], room_kinds.touch_colour(i)

    doll, pot = room_kinds.touch_place_of("rul_jny_rosia01"), room_kinds.touch_place_of("tix_nabe")
    shown = [("the nesting doll's body", *body("rul_jny_rosia01")),
             ("the nesting doll's head", room_kinds.touch_place(doll)[1], room_kinds.TOUCH_TOP_RGB5),
             ("the pot's body", *body("tix_nabe")),
             ("the pot's flame", *body("int_tix_nabe_fire_model")),
             ("the mouth figure", *body("int_rul_jny_truth01_body_model"))]
    absent = [("the pot's flame joint's own list", room_kinds.touch_place(pot)[1], room_kinds.TOUCH_TOP_RGB5)]
    return kind_rects(shown, absent)


# The television's screen (stage "tv"): a square of one of its pictures.
def tv_screen(pixels):
    x0, y0 = (2 * v for v in make_e2e_disc.TV_SCREEN_RECT)
    size = 2 * make_e2e_disc.TV_SCREEN_SIZE
    return {pixels[(y0 + y) * 640 + x0 + x] for y in range(size) for x in range(size)}


def tv_shows(pictures):
    colours = {make_e2e_disc.texel_drawn(make_e2e_disc.TV_SCREENS[p]): p for p in pictures}

    def check(pixels):
        seen = tv_screen(pixels)
        if len(seen) == 1 and next(iter(seen)) in colours:
            return None
        return "the screen shows %s, not one of %s" % (sorted(seen), sorted(colours.values()))
    return check


# ---- the design editor (stage "design") ------------------------------------
def design_strokes_crc():
    """The CRC-32 of the design the "design" stage paints: colour 3
    everywhere, colour 2 at (15..17, 15), in the console's tiled 4-bit
    layout (8 x 8 tiles, the left pixel of a byte in its high nibble)."""
    import zlib
    texture = bytearray(512)
    for y in range(32):
        for x in range(32):
            v = 2 if (y == 15 and 15 <= x <= 17) else 3
            i = (y // 8) * 128 + (x // 8) * 32 + (y % 8) * 4 + (x % 8) // 2
            texture[i] |= v if x & 1 else v << 4
    return zlib.crc32(bytes(texture))


def design_canvas_cell(pixels, column, row):
    """The colour inside a canvas pixel of the design editor at rest: the
    canvas's 32 x 32 pixels lie five screen units apart from (80, 40) of
    the 320 x 240 screen, two picture pixels a unit."""
    x, y = 2 * (80 + 5 * column) + 5, 2 * (40 + 5 * row) + 5
    return pixels[y * SCREEN_W + x]


def design_shows_dots(pixels):
    """None when the canvas shows the three dots of row 15 in one colour and
    their neighbours and the rest in another."""
    dots = {design_canvas_cell(pixels, c, 15) for c in (15, 16, 17)}
    around = {design_canvas_cell(pixels, c, r) for c, r in
              ((14, 15), (18, 15), (15, 14), (16, 16), (17, 14), (0, 0), (31, 31), (5, 25))}
    if len(dots) != 1 or len(around) != 1 or dots == around:
        return "the dots show %s, around them %s" % (sorted(dots), sorted(around))
    return None


# The editor's window at rest stands at the screen's centre: its frame's
# face shows below the canvas, and the cursor picture of the fill tool (the
# one at the shot) stands at pixel (17, 16) plus the tool's offset (1, 11),
# the pixel's place being (5 x 17 - 75, 75 - 5 x 16) from the window's origin.
DESIGN_CURSOR_AT = (5 * 17 - 75 + 1, 75 - 5 * 16 + 11)


def design_window(pixels):
    """The design editor's frame, its canvas with the three dots, and the
    fill tool's cursor at the pixel the fill started from."""
    face = make_e2e_disc.DESIGN_PANEL_COLOURS[1]
    cursor = make_e2e_disc.DESIGN_CURSOR
    lo, hi = make_e2e_disc.DESIGN_CURSOR_QUAD
    return (model_shown(pixels, "the window's frame", unit_box((0, -95), (120, -86)), face) or
            design_shows_dots(pixels) or
            model_shown(pixels, "the cursor", unit_box(lo, hi, DESIGN_CURSOR_AT, 2), cursor) or
            model_absent(pixels, "the cursor", unit_box(lo, hi, (DESIGN_CURSOR_AT[0] - 20, DESIGN_CURSOR_AT[1])),
                         cursor))


def mean_colour(pixels, box):
    """The mean (red, green, blue) of the screen pixels in `box` (x0, y0,
    x1, y1, end excluded)."""
    body = pixels.body
    x0, y0, x1, y1 = box
    sums, n = [0, 0, 0], 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            at = 3 * (SCREEN_W * y + x)
            for c in range(3):
                sums[c] += body[at + c]
            n += 1
    return tuple(v / n for v in sums)


def check_designs_exchanged(own, card, before, after):
    """A card check: own design `own` (beside the card folders) and card
    design `card` of the front folder changed places between the shots
    `before` and `after`: each square now shows what the other showed (the
    middle of each, away from the marks), and the two differed."""
    from e2e_disc.menu_letters import NEEDLEWORK_PLACES
    places = {"own design %d" % own: NEEDLEWORK_PLACES[own],
              "card design %d" % card: (32 * (card % 3), 44 - 29 * (card // 3))}

    def middle(pixels, at):
        x, y = at
        return mean_colour(pixels, menu_units_box(((x - 5, y - 5), (x + 5, y + 5)), 0))

    def check(folder, name):
        shots = [read_ppm(os.path.join(folder, "shots", shot + ".ppm"))[2] for shot in (before, after)]
        (a_name, a_at), (b_name, b_at) = places.items()
        a0, b0 = middle(shots[0], a_at), middle(shots[0], b_at)
        a1, b1 = middle(shots[1], a_at), middle(shots[1], b_at)
        if max(abs(u - v) for u, v in zip(a0, b0)) < 30:
            raise Failure("%s: %s and %s look alike in %s (%s, %s)" % (name, a_name, b_name, before, a0, b0))
        for what, now, was in ((a_name, a1, b0), (b_name, b1, a0)):
            if max(abs(u - v) for u, v in zip(now, was)) > 8:
                raise Failure("%s: %s in %s shows %s, not the other design's %s" % (name, what, after, now, was))
    return check


def check_shots(stage, folder, name):
    shots = {}
    for shot, check in stage["shots"].items():
        path = os.path.join(folder, "shots", shot + ".ppm")
        if not os.path.exists(path):
            raise Failure("%s saved no %s" % (name, path))
        w, h, pixels = read_ppm(path)
        if (w, h) != stage.get("screen", (640, 480)):
            raise Failure("%s: %s is %d x %d" % (name, shot, w, h))
        problem = check(pixels) if check else None
        if problem:
            raise Failure("%s: %s is %s" % (name, shot, problem))
        with open(path, "rb") as f:
            shots[shot] = f.read()
    return shots
