"""The checks of menus and windows: the wobblet, the counter, the catalog,
the camera hint, the film and the SD card's photo."""
import os
import struct

import make_e2e_disc

from ..base import Failure, read_ppm
from ..cards import SD_IMAGE, SD_PHOTO, sd_tool
from ..pixels import (
    SCREEN_H, SCREEN_W, colour_flags, colour_share, menu_units_box, near_colour, pixel_rows, shows, text_mask)
from ..text import all_of, dark_text, line_problem, text_at, white_text

# The Wobblet's storage window at rest: its line from (96.25, 33) of the
# text space at 0.875, dark on the window's face, and the figure in its
# 128 x 128 view from (39, 19) of the 320 x 240 screen (the test disc's plain
# clay figure, make_e2e_disc.WOBBLET_SHAPES, with its dark eyes and mouth).
WOBBLET_VIEW = (78, 38, 334, 294)  # screen pixels, end excluded
WOBBLET_FIGURE_LEAST = 2000        # clay pixels in the view
WOBBLET_FACE_LEAST = 150           # dark eye and mouth pixels among them
# The message board at rest: its four lines from (46, 54) of the text space
# in (90, 10, 130), the figure's view from (230, 6) (cut by the screen's
# right edge).
BOARD_VIEW = (460, 12, 640, 268)


def board_ink(c):
    """The board's purple text and its blend with the panel's light face."""
    return c[2] - c[1] >= 50


def wobblet_figure(view=WOBBLET_VIEW, beside=()):
    """A check: the view shows the clay figure with its face and no clay
    lies outside the view but in the boxes `beside` (screen pixels), where
    other parts of the screen are drawn in a colour near the clay's."""
    def check(pixels):
        clay = near_colour(make_e2e_disc.WOBBLET_CLAY)
        dark = near_colour(make_e2e_disc.WOBBLET_DARK)
        body = pixel_rows(pixels)
        shown = text_mask(body, view, clay)
        if len(shown) < WOBBLET_FIGURE_LEAST:
            return "the Wobblet's view shows %d pixels of its figure, not %d" % (len(shown), WOBBLET_FIGURE_LEAST)
        xs, ys = [x for x, _ in shown], [y for _, y in shown]
        face = text_mask(body, (min(xs), min(ys), max(xs) + 1, max(ys) + 1), dark)
        if len(face) < WOBBLET_FACE_LEAST:
            return "the Wobblet's figure shows no face (%d dark pixels)" % len(face)
        outside = len(text_mask(body, (0, 0, SCREEN_W, SCREEN_H), clay) - shown -
                      set().union(*(text_mask(body, box, clay) for box in beside)))
        if outside > 0:
            return "%d pixels of the Wobblet's figure lie outside its view" % outside
        return None
    return check


def wobblet_window(line):
    """A check: the Wobblet's line on its window and the figure beside it."""
    return all_of(text_at(line, 96.25, 33, dark_text, 0.875), wobblet_figure())


def wobblet_board(line, beside=()):
    """A check: the board's first line and the figure beside it."""
    return all_of(text_at(line, 46, 54, board_ink), wobblet_figure(BOARD_VIEW, beside))


# The bell counter: its window (the test disc's mny_win_ueT_model in the
# program's purple) at the upper right, its six digits in yellow from
# (214, 48) of the text space at 0.75; the player's pink in the middle of
# the shop's picture.
COUNTER_FACE = (95, 50, 175)
COUNTER_BOX = (360, 84, 552, 136)  # screen pixels inside the window
COUNTER_FACE_SHARE = 0.5
PLAYER_BOX = (280, 120, 360, 250)


def counter_ink(c):
    """The counter's yellow digits and their blend with its purple face."""
    return c[0] >= 160 and c[2] <= 110


DIGIT_SHOWN = 0.8  # least share of a digit's glyph pixels with ink next to them


def read_digits(pixels, count, left, top, is_text, scale, slack=2):
    """The digits a line of `count` characters from (left, top) shows: in
    each character's cell the digit whose glyph the cell's ink fits best
    (its glyph pixels with ink next to them, less the cell's ink next to
    none of them), a space where no digit's glyph is shown."""
    body = pixel_rows(pixels)
    out = ""
    around = [(ex, ey) for ex in (-1, 0, 1) for ey in (-1, 0, 1)]
    for i in range(count):
        x = left + i * make_e2e_disc.MSG_CODE_WIDTH * scale
        cell = make_e2e_disc.message_line_ink(b"8", x, top, scale) | make_e2e_disc.message_line_ink(b"0", x, top, scale)
        xs, ys = [p[0] for p in cell], [p[1] for p in cell]
        right = int(round(2 * (x + make_e2e_disc.MSG_CODE_WIDTH * scale)))
        ink = text_mask(body, (int(round(2 * x)), min(ys) - 1, right, max(ys) + 2), is_text)
        # Ties of the near fit (the test font's small glyphs lie within a
        # pixel of each other) go to the exact fit: the share of the ink on
        # the glyph's own pixels and of the glyph's pixels inked.
        best = ((0.0, 0.0), " ")
        for d in b"0123456789":
            glyph = make_e2e_disc.message_line_ink(bytes([d]), x, top, scale)
            for dy in range(-slack, slack + 1):
                for dx in range(-slack, slack + 1):
                    placed = {(gx + dx, gy + dy) for gx, gy in glyph}
                    near = {(gx + ex, gy + ey) for gx, gy in placed for ex, ey in around}
                    covered = sum(any((gx + ex, gy + ey) in ink for ex, ey in around)
                                  for gx, gy in placed) / len(glyph)
                    extra = sum(1 for p in ink if p not in near) / max(1, len(ink))
                    exact = (len(placed & ink) / len(glyph) + len(placed & ink) / max(1, len(ink))) / 2
                    score = (covered - extra, exact)
                    if covered >= DIGIT_SHOWN and score > best[0]:
                        best = (score, chr(d))
        out += best[1]
    return out


def counter_shown(digits):
    """A check: the counter's window with `digits` (six places) on it."""
    def check(pixels):
        share = colour_share(pixels, COUNTER_BOX, near_colour(COUNTER_FACE))
        if share < COUNTER_FACE_SHARE:
            return "the bell counter's window covers %.0f%% of its place" % (100 * share)
        shown = read_digits(pixels, len(digits), 214, 48, counter_ink, 0.75)
        if shown != digits:
            return "the bell counter shows %r, not %r" % (shown, digits)
        return None
    return check


def counter_hidden(pixels):
    """A check: the player in the shop and no counter's window or digits."""
    if colour_share(pixels, PLAYER_BOX, near_colour(make_e2e_disc.PLAYER_COLOUR)) < 0.3:
        return "the player is not in the middle of the shop"
    if colour_share(pixels, COUNTER_BOX, lambda c: near_colour(COUNTER_FACE)(c) or counter_ink(c)) > 0.01:
        return "the bell counter shows"
    return None


# The catalog: the names of its rows from (120, 53) of the text space, 18
# apart at 0.875, white on the cursor's red row and grey on dark blue
# elsewhere; the rows' backgrounds 124 x 16 menu units from menu (-42, 68).
CATALOG_NAMES_AT = (120, 53)
CATALOG_CURSOR_ROW = (205, 0, 0)


def catalog_lit(c):
    """The cursor row's white name over its red."""
    return c[0] >= 150 and c[1] >= 60


def catalog_grey(c):
    """Another row's grey name over its dark blue."""
    return max(c) >= 70 and c[0] < 150


def catalog_row_box(row):
    """The screen pixels of a row's background, inset by two."""
    left, top = 2 * (160 - 42), 2 * (120 - 68 + 18 * row)
    return (left + 2, top + 2, left + 2 * 124 - 2, top + 2 * 16 - 2)


# The town tune's score at rest (the test disc's make_e2e_disc.TUNE_*): the
# window's face beside the notes, and each of the 16 notes at its value's
# height above its row in its value's colour: a sounding value's solid
# square, a silent value's ring (about two fifths of its square).
TUNE_RING_SHARE = 0.3


def town_tune_score(notes):
    def check(pixels):
        (x0, y0), (x1, y1) = make_e2e_disc.TUNE_WINDOW
        face = make_e2e_disc.TUNE_WINDOW_COLOURS[1]
        problems = [shows(pixels, ((x0 + 6, 42), (x1 - 6, 52)), face, 0.9, "the score window's face")]
        for n, value in enumerate(notes):
            x, y = make_e2e_disc.town_tune_note_place(n, value)
            colour = make_e2e_disc.TUNE_NOTE_COLOURS[value]
            what = "note %d (value %d)" % (n, value)
            if value <= 13:
                problems.append(shows(pixels, ((x - 3, y - 3), (x + 3, y + 3)), colour, 0.8, what, 0))
            else:
                problems.append(shows(pixels, ((x - 5, y - 5), (x + 5, y + 5)), colour, TUNE_RING_SHARE, what, 0))
        return next((p for p in problems if p), None)
    return check


def catalog_cursor_on(row, names):
    """A check: the catalog's rows show `names`, row `row` white on the red
    cursor row, every other grey on dark blue."""
    def check(pixels):
        for r, name in enumerate(names):
            top = CATALOG_NAMES_AT[1] + 18 * r
            red = colour_share(pixels, catalog_row_box(r), near_colour(CATALOG_CURSOR_ROW))
            if r == row:
                problem = line_problem(pixels, name, CATALOG_NAMES_AT[0], top, catalog_lit, "the cursor's row", 0.875)
                if problem:
                    return problem
                if red < 0.5:
                    return "the cursor's row %d is red on %.0f%% of its place" % (r, 100 * red)
            else:
                problem = line_problem(pixels, name, CATALOG_NAMES_AT[0], top, catalog_grey, "the row", 0.875)
                if problem:
                    return problem
                if red > 0.05:
                    return "row %d is red on %.0f%% of its place" % (r, 100 * red)
        return None
    return check


# The catalog's window on the test disc (make_e2e_disc.CATALOG_*): the page
# model's face and edge where the window stands at rest, the current
# page's tab lit (its face (0, 20, 110) in an edge of (50, 50, 255), its
# picture white, its plate beside it), every other tab dark with its pale
# picture, and the bell mark of an item for sale.
def catalog_window(current, for_sale):
    def check(pixels):
        (x0, y0), (x1, y1) = make_e2e_disc.CATALOG_PAGE
        edge, face = make_e2e_disc.CATALOG_PAGE_COLOURS
        e = make_e2e_disc.CATALOG_TAB_EDGE
        problems = [shows(pixels, ((x0 + 10, 20), (-50, y1 - 10)), face, 0.9, "the page's face"),
                    shows(pixels, ((x0, y0 + 4), (x0 + 4, y1 - 4)), edge, 0.9, "the page's edge", 1)]
        for page in range(9):
            (tx0, ty0), (tx1, ty1) = make_e2e_disc.catalog_tab(page)
            lit = page == current
            picture = (255, 255, 255) if lit else (145, 145, 205)
            problems.append(shows(pixels, ((tx0 + 6, ty0 + 4), (tx1 - 6, ty1 - 4)), picture, 0.8,
                                  "page %d's tab picture" % page))
            problems.append(shows(pixels, ((tx0 + e, ty0 + e), (tx0 + 6, ty1 - e)), (0, 20, 110) if lit else (0, 0, 0),
                                  0.6, "page %d's tab face" % page, 1))
            problems.append(shows(pixels, ((tx0, ty0), (tx0 + e, ty1)), (50, 50, 255) if lit else (50, 50, 125), 0.6,
                                  "page %d's tab edge" % page, 1))
            if lit:
                problems.append(shows(pixels, ((tx0 - 6, ty0), (tx0, ty1)), make_e2e_disc.CATALOG_PLATE_COLOUR, 0.8,
                                      "the front tab's plate"))
        bell = shows(pixels, make_e2e_disc.CATALOG_BELL, make_e2e_disc.CATALOG_BELL_COLOUR, 0.9, "the bell mark")
        if for_sale:
            problems.append(bell)
        elif bell is None:
            problems.append("the bell mark shows for an item not for sale")
        return next((p for p in problems if p), None)
    return check


# The catalog's furniture preview of the water bowl, whose skeleton the test
# disc gives (make_e2e_disc.CATALOG_BOWL): its lit box in the bowl's colour
# inside the preview's place below the rows (the 3-D view's square), at
# least CATALOG_BOWL_LEAST pixels, and hardly any of that colour elsewhere.
CATALOG_BOWL_PLACE = (160, 250, 420, SCREEN_H)
CATALOG_BOWL_LEAST = 150


def catalog_bowl_shown(pixels):
    colour = make_e2e_disc.CATALOG_BOWL_COLOUR
    flags = colour_flags(pixel_rows(pixels), colour)
    x0, y0, x1, y1 = CATALOG_BOWL_PLACE
    inside = sum(flags[SCREEN_W * y + x0:SCREEN_W * y + x1].count(1) for y in range(y0, y1))
    outside = flags.count(1) - inside
    if inside < CATALOG_BOWL_LEAST:
        return "the preview shows %d pixels of the bowl's %s, not %d" % (inside, colour, CATALOG_BOWL_LEAST)
    if outside > inside // 10:
        return "%d pixels of the bowl's colour outside its preview place" % outside
    return None


def catalog_bowl_lit(pixels):
    """The bowl under the catalog's light: its box turned away from the
    light in the ambient light's share of the bowl's colour, beside the
    lit one (catalog_bowl_shown)."""
    colour = make_e2e_disc.CATALOG_BOWL_SHADE
    flags = colour_flags(pixel_rows(pixels), colour)
    x0, y0, x1, y1 = CATALOG_BOWL_PLACE
    inside = sum(flags[SCREEN_W * y + x0:SCREEN_W * y + x1].count(1) for y in range(y0, y1))
    if inside < CATALOG_BOWL_LEAST:
        return "the preview shows %d pixels of the bowl's unlit side %s, not %d" % (inside, colour,
                                                                                  CATALOG_BOWL_LEAST)
    return None


def check_catalog_bowl_only(folder, name):
    """The bowl's check fails on the picture of the third row's preview."""
    pixels = read_ppm(os.path.join(folder, "shots", "catalog.ppm"))[2]
    if catalog_bowl_shown(pixels) is None:
        raise Failure("%s: the bowl's check passes on the clock's preview" % name)


# The catalog's flat previews at rest, centred at (78, 120 - (96 + y
# position)) of the text space, on the test disc's models
# (make_e2e_disc.catalog_flat_objects): a wallpaper or carpet 64 units
# square (its picture), the stationery sheet 256 x 192 at 0.28 (paper with
# ruled lines), the record 66 square with a label of a third of that,
# rocking up to a sixteenth of a turn and bobbing 6 each way. Boxes in
# screen pixels, inset from the edges.
CATALOG_FLAT_CENTRE_X = 78


def catalog_units_box(x0, y0, x1, y1):
    return (2 * x0, 2 * y0, 2 * x1, 2 * y1)


def rgb5(c):
    return tuple(v * 255 // 31 for v in c)


def catalog_flat_picture(colours, split_x):
    """A check: the wallpaper's or carpet's preview shows its picture's
    first colour in its left (or top) half and its second in the other."""
    cx, cy, half = CATALOG_FLAT_CENTRE_X, 120 - 6, 32
    first = (cx - half + 2, cy - half + 2, cx - 2, cy + half - 2) if split_x else \
        (cx - half + 2, cy - half + 2, cx + half - 2, cy - 2)
    second = (cx + 2, cy - half + 2, cx + half - 2, cy + half - 2) if split_x else \
        (cx - half + 2, cy + 2, cx + half - 2, cy + half - 2)

    def check(pixels):
        for box, colour in ((first, colours[0]), (second, colours[1])):
            share = colour_share(pixels, catalog_units_box(*box), near_colour(rgb5(colour)))
            if share < 0.9:
                return "the preview shows %s on %.0f%% of %s" % (rgb5(colour), 100 * share, box)
        return None
    return check


def catalog_flat_paper(pixels):
    """A check: the stationery sheet, its paper and its ruled lines."""
    cx, cy, w, h = CATALOG_FLAT_CENTRE_X, 120 - 3, 256 * 0.28, 192 * 0.28
    box = catalog_units_box(int(cx - w / 2) + 2, int(cy - h / 2) + 2, int(cx + w / 2) - 2, int(cy + h / 2) - 2)
    paper = colour_share(pixels, box, near_colour(make_e2e_disc.CATALOG_PAPER))
    lines = colour_share(pixels, box, near_colour(make_e2e_disc.CATALOG_PAPER_LINE))
    if paper < 0.75 or not 0.03 < lines < 0.2:
        return "the sheet is paper on %.0f%% and lines on %.0f%% of %s" % (100 * paper, 100 * lines, box)
    return None


def catalog_flat_record(pixels):
    """A check: the record, dark all round its label. The label is found
    first (it may stand 6 off either way); the dark is looked for 22 units
    from its middle on four sides, inside the record however it is turned
    and outside the label."""
    cx, cy = CATALOG_FLAT_CENTRE_X, 120 - 6
    around = catalog_units_box(cx - 45, cy - 45, cx + 45, cy + 45)
    label = text_mask(pixel_rows(pixels), around, near_colour(make_e2e_disc.CATALOG_RECORD_LABEL))
    if not label:
        return "no label in %s" % (around,)
    lx = round(sum(x for x, _ in label) / len(label) / 2)
    ly = round(sum(y for _, y in label) / len(label) / 2)
    if abs(lx - cx) > 7 or abs(ly - cy) > 7:
        return "the label's middle is at (%d, %d), not near (%d, %d)" % (lx, ly, cx, cy)
    boxes = [(catalog_units_box(lx - 4, ly - 4, lx + 4, ly + 4), make_e2e_disc.CATALOG_RECORD_LABEL, "label")]
    for dx, dy in ((-22, 0), (22, 0), (0, -22), (0, 22)):
        x, y = lx + dx, ly + dy
        boxes.append((catalog_units_box(x - 3, y - 3, x + 3, y + 3), make_e2e_disc.CATALOG_RECORD, "record"))
    for box, colour, what in boxes:
        share = colour_share(pixels, box, near_colour(colour))
        if share < 0.9:
            return "the %s shows on %.0f%% of %s" % (what, 100 * share, box)
    return None


# The camera hint: the test disc's quads (make_e2e_disc.CAMERA_HINT_QUADS,
# screen units from the centre, y up) in the colours the program gives
# them; the light switch's parts only where the room has one.
CAMERA_HINT_COLOURS = {"cam_win_winT_model": (40, 40, 140), "cam_win_cT_model": (245, 245, 30),
                       "cam_win_yajirushi_model": (30, 165, 30), "cam_win_mojiT_model": (255, 255, 255),
                       "elc_win_winT_model": (40, 40, 140), "elc_win_crossT_model": (130, 120, 140),
                       "elc_win_moji2T_model": (255, 255, 255)}
HINT_INSET = (8, 4)  # screen pixels kept off a quad's edges


def hint_quad_box(corners):
    """The screen pixels (x0, y0, x1, y1) well inside a hint's quad."""
    (x0, y0), (x1, y1) = corners
    return (2 * (160 + x0) + HINT_INSET[0], 2 * (120 - y1) + HINT_INSET[1],
            2 * (160 + x1) - HINT_INSET[0], 2 * (120 - y0) - HINT_INSET[1])


def camera_hint(light_switch):
    """A check: the camera hint's window with its camera, arrow and text
    parts, and its light-switch window only when `light_switch`."""
    def check(pixels):
        for name, corners in make_e2e_disc.CAMERA_HINT_QUADS:
            is_window = name.endswith("_winT_model")
            shown = colour_share(pixels, hint_quad_box(corners), near_colour(CAMERA_HINT_COLOURS[name]))
            wanted = light_switch or not name.startswith("elc_")
            least = 0.5 if is_window else 0.9
            if wanted and shown < least:
                return "the camera hint's %s covers %.0f%% of its place" % (name, 100 * shown)
            if not wanted and is_window and shown > 0.05:
                return "the camera hint shows the light switch's %s" % name
        return None
    return check


def sd_card_clean(folder, name):
    status, out = sd_tool("fsck.fat", "-n", os.path.join(folder, SD_IMAGE))
    if status != 0:
        raise Failure("%s left a damaged SD card: %s" % (name, out.strip()))


def tiff_rgb(data):
    """(width, height, RGB bytes) of an uncompressed 8-bit RGB TIFF with
    strips, in either byte order."""
    order = {b"II": "<", b"MM": ">"}.get(data[:2])
    if order is None or struct.unpack(order + "H", data[2:4])[0] != 42:
        raise Failure("the photo is no TIFF")
    at = struct.unpack(order + "I", data[4:8])[0]
    count = struct.unpack(order + "H", data[at:at + 2])[0]
    tags = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack(order + "HHII", data[at + 2 + 12 * i:at + 14 + 12 * i])
        size = {3: 2, 4: 4}.get(kind, 1)
        raw = data[at + 10 + 12 * i:at + 14 + 12 * i] if size * n <= 4 else data[value:value + size * n]
        tags[tag] = list(struct.unpack(order + ("H" if size == 2 else "I" if size == 4 else "B") * n, raw[:size * n]))
    width, height = tags[256][0], tags[257][0]
    body = b"".join(data[o:o + c] for o, c in zip(tags[273], tags[279]))
    if tags.get(259, [1])[0] != 1 or len(body) != width * height * 3:
        raise Failure("the photo is not 8-bit RGB without compression")
    return width, height, body


def picture_distance(shot, left, top, scale, photo):
    """The mean difference per channel between the shot's pixels from
    (left, top) and the photo's (width, height, RGB) at `scale` photo pixels
    a shot pixel, over a grid of points."""
    width, height, body = photo
    total, n = 0, 0
    for y in range(4, height // scale - 4, 7):
        for x in range(4, width // scale - 4, 7):
            a = shot[(top + y) * 640 + left + x]
            i = ((y * scale) * width + x * scale) * 3
            total += abs(a[0] - body[i]) + abs(a[1] - body[i + 1]) + abs(a[2] - body[i + 2])
            n += 3
    return total / n


def check_sd_photo(folder, name):
    """The photo on the card: the camera folder's first file, 640 x 480 in
    96 strips with the maker's name, holding the town as shot before the
    film opened; the film's view of photo 1 shows that photo in its frame."""
    image = os.path.join(folder, SD_IMAGE)
    status, listing = sd_tool("mdir", "-/", "-b", "-i", image, "::/")
    if status != 0 or SD_PHOTO not in listing.split():
        raise Failure("%s: the SD card holds no %s:\n%s" % (name, SD_PHOTO, listing))
    sd_card_clean(folder, name)
    photo = os.path.join(folder, "photo.tif")
    status, out = sd_tool("mcopy", "-o", "-i", image, SD_PHOTO, photo)
    if status != 0:
        raise Failure("%s: mcopy failed: %s" % (name, out))
    status, info = sd_tool("tiffinfo", "-D", photo)
    for want in ("Image Width: 640 Image Length: 480", "Rows/Strip: 5", "Photometric Interpretation: RGB color"):
        if status != 0 or want not in info:
            raise Failure("%s: tiffinfo does not read %r in the photo:\n%s" % (name, want, info))
    status, dump = sd_tool("tiffdump", photo)
    if "StripByteCounts (279) LONG (4) 96<9600 9600" not in dump:
        raise Failure("%s: the photo is not 96 strips of 9,600 bytes:\n%s" % (name, dump[:2000]))
    status, exif = sd_tool("exiftool", "-s", "-Make", photo)
    if "Halvorsk Co.,Ltd." not in exif:
        raise Failure("%s: exiftool finds no maker in the photo: %s" % (name, exif))
    with open(photo, "rb") as f:
        pixels = tiff_rgb(f.read())
    # A blank or one-colour frame is no photo; the town's flat test-disc
    # pictures give a handful of colours (ground, flowers, tree, people).
    colours = {pixels[2][i:i + 3] for i in range(0, len(pixels[2]), 3 * 97)}
    if len(colours) < 4:
        raise Failure("%s: the photo is nearly blank (%d colours)" % (name, len(colours)))
    town = read_ppm(os.path.join(folder, "shots", "town.ppm"))[2]
    taken = picture_distance(town, 0, 0, 1, pixels)
    if taken > 12:
        raise Failure("%s: the photo is not the town as shot (mean difference %.1f)" % (name, taken))
    view = read_ppm(os.path.join(folder, "shots", "view.ppm"))[2]
    shown = picture_distance(view, 160, 120, 2, pixels)
    if shown > 16:
        raise Failure("%s: the film's frame does not show the photo (mean difference %.1f)" % (name, shown))


# Where the film window's message starts in the text space, the window slid
# fully in.
FILM_TEXT_AT = (64, 177)


def film_says(line):
    """A check: the film window's message box shows the line."""
    return text_at(line, FILM_TEXT_AT[0], FILM_TEXT_AT[1], white_text)


# The film window on the test disc (make_e2e_disc.FILM_*), at rest in the
# middle: the photo frame's edge round the picture, the message box's face
# right of its text, and no error picture over the photo.
def film_window(pixels):
    edge, _ = make_e2e_disc.FILM_FRAME_COLOURS
    (x0, y0), (x1, y1) = make_e2e_disc.FILM_FRAME
    (bx0, by0), (bx1, by1) = make_e2e_disc.FILM_BOX
    box_edge, box_face = make_e2e_disc.FILM_BOX_COLOURS
    problems = [shows(pixels, ((x0, y0 + 10), (x0 + 4, y1 - 10)), edge, 0.9, "the photo frame's left edge", 1),
                shows(pixels, ((x0 + 10, y1 - 4), (x1 - 10, y1)), edge, 0.9, "the photo frame's top edge", 1),
                shows(pixels, ((64, by0 - 77 + 6), (bx1 - 6, by1 - 77 - 6)), box_face, 0.9, "the message box's face"),
                shows(pixels, ((bx1 - 4, by0 - 77 + 4), (bx1, by1 - 77 - 4)), box_edge, 0.9, "the message box's edge",
                      1)]
    error = colour_share(pixels, menu_units_box(make_e2e_disc.FILM_ERROR), near_colour(make_e2e_disc.FILM_ERROR_COLOUR))
    if error > 0.01:
        problems.append("the error picture covers %.0f%% of the photo" % (100 * error))
    return next((p for p in problems if p), None)


def check_sd_refused(folder, name):
    """The protected card is left as it was made: no camera folder."""
    status, listing = sd_tool("mdir", "-/", "-b", "-i", os.path.join(folder, SD_IMAGE), "::/")
    if "DCIM" in listing:
        raise Failure("%s wrote to the protected SD card:\n%s" % (name, listing))
    sd_card_clean(folder, name)
