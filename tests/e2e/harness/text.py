"""Text and windows on a shot: a line of the disc's font found where a
window puts it, the message and choice windows, the card folders, the
calendar, the map, the pockets and the command tags."""
import os

import make_e2e_disc

from .base import read_ppm
from .pixels import (
    PANEL_SHARE, SCREEN_W, colour_share, model_absent, model_shown, near_colour, pixel_rows, shows, text_mask,
    unit_box)

TEXT_COVERED = 0.75  # least share of the line's glyph pixels that must show
TEXT_STRAY = 0.1     # most text-coloured pixels off the glyphs, as a share of them

# ---- the card design folders (stages "design" and "tailor") ------------------
# Needlework's card mode shows the card file's front folder on the test
# disc's models (make_e2e_disc.CARD_DESIGNS_*), the window at rest at the
# middle of the screen: its frame, top bar and name plate, the front
# folder's name centred at (194, 39) of the text space at 0.875 in dark ink,
# the other seven folders' tabs down its right side (folder n moved down
# 14.5 n, from pale gold to dark brown), none in the front folder's place,
# and the chosen folder's mark on its tab at (105, 52 - 14.5 n).
CARD_FOLDER_FRONT = (194, 39, 0.875)


def card_folder_ink(c):
    """The folders' dark ink and its blend with the plate under the glyph
    edges."""
    return max(c) <= 150


def card_folder_over_room(c):
    """The folders' dark ink and its darkened outline: neither black nor the
    plate's cream."""
    return 6 <= max(c) <= 150


def card_folder_tab(folder):
    (x0, y0), (x1, y1) = make_e2e_disc.CARD_DESIGNS_TAB
    dy = 14.5 * folder
    return ((x0, y0 - dy), (x1, y1 - dy))


def card_folder_tab_face(folder):
    return (205 - 110 * folder // 7, 195 - 150 * folder // 7, 110 - 90 * folder // 7)


def card_design_place(place):
    """The middle of the card design at `place` of the front folder (three a
    row, four rows), in menu units."""
    return 32 * (place % 3), 44 - 29 * (place // 3)


def card_folders(names, ink=card_folder_ink, front=0):
    """A check: the card design folders' window with folder `front` (named
    names[front]) in front and chosen, in `ink`, its face left of its
    designs, and each of its twelve designs' squares over the face."""
    def check(pixels):
        edge, face = make_e2e_disc.CARD_DESIGNS_COLOURS
        (x0, y0), (x1, y1) = make_e2e_disc.CARD_DESIGNS_WINDOW
        problems = [shows(pixels, ((x0 + 4, y0 + 12), (x0 + 10, y1 - 8)), face, 0.9, "the folder window's face"),
                    shows(pixels, ((x0, y0 + 8), (x0 + 4, y1 - 8)), edge, 0.9, "the folder window's edge", 1),
                    shows(pixels, make_e2e_disc.CARD_DESIGNS_BAR, make_e2e_disc.CARD_DESIGNS_BAR_COLOUR, 0.5,
                          "the folder's top bar", 1)]
        for folder in range(8):
            (tx0, ty0), (tx1, ty1) = card_folder_tab(folder)
            inside = ((tx0 + 3, ty0 + 3), (tx1 - 3, ty1 - 3))
            if folder == front:
                if shows(pixels, inside, card_folder_tab_face(folder), 0.3, "") is None:
                    problems.append("the front folder %d has a tab of its own" % folder)
                cx, cy = 105, 52 - 14.5 * folder
                (mx0, my0), (mx1, my1) = make_e2e_disc.CARD_DESIGNS_CHOSEN
                problems.append(shows(pixels, ((cx + mx0, cy + my0), (cx + mx1, cy + my1)),
                                      make_e2e_disc.CARD_DESIGNS_CHOSEN_COLOUR, 0.8, "the chosen folder's mark"))
            else:
                problems.append(shows(pixels, inside, card_folder_tab_face(folder), 0.8, "folder %d's tab" % folder))
        for place in range(12):
            x, y = card_design_place(place)
            problems.append(model_absent(pixels, "the face over card design %d" % place,
                                         unit_box((x - 6, y - 6), (x + 6, y + 6)), face))
        text = names[front]
        left = CARD_FOLDER_FRONT[0] - len(text) * make_e2e_disc.MSG_CODE_WIDTH * CARD_FOLDER_FRONT[2] / 2
        problems.append(line_problem(pixels, text, left, CARD_FOLDER_FRONT[1], ink, "the folder",
                                     CARD_FOLDER_FRONT[2], 4))
        return next((p for p in problems if p), None)
    return check


# ---- the calendar (stage "calendar") -----------------------------------------
# A page shows its month's background colour (the disc's palette of that
# month) above the weekday headings beside the year and the title, and the
# month view's panel below the grid; in the day view the cursor stands right
# of the selected cell's raised box. The warning window's face (the test
# disc's panel) covers the inside of its place over the page.
CALENDAR_BACKGROUND = unit_box((4, 86), (120, 102))
WARNING_FACE = (60, 80, 160)
WARNING_INSIDE = (150, 165, 490, 315)


def calendar_page(month):
    """A check: the month view of the page of `month` (1-12)."""
    colour = make_e2e_disc.texel_drawn(make_e2e_disc.CALENDAR_MONTHS[month - 1])
    panel = make_e2e_disc.CALENDAR_PANEL

    def check(pixels):
        return (model_shown(pixels, "month %d's page" % month, CALENDAR_BACKGROUND, colour) or
                model_shown(pixels, "the month view's panel", unit_box(panel[0], panel[1], inset=12),
                            make_e2e_disc.CALENDAR_PANEL_COLOURS[1]))
    return check


def calendar_cell_cursor(month, cell, other_cell):
    """A check: the day view of the page of `month` with the cursor at the
    raised cell `cell` (7 x row + column), not at `other_cell`."""
    def place(n):
        (x0, y0), (dx, dy) = make_e2e_disc.CALENDAR_CELL0, make_e2e_disc.CALENDAR_CELL_STEP
        return (x0 + dx * (n % 7), y0 + dy * (n // 7) + 4)
    lo, hi = make_e2e_disc.CALENDAR_CURSOR_QUAD
    cursor = make_e2e_disc.CALENDAR_CURSOR
    colour = make_e2e_disc.texel_drawn(make_e2e_disc.CALENDAR_MONTHS[month - 1])

    def check(pixels):
        return (model_shown(pixels, "month %d's page" % month, CALENDAR_BACKGROUND, colour) or
                model_shown(pixels, "the cursor", unit_box(lo, hi, place(cell), 2), cursor) or
                model_absent(pixels, "the cursor", unit_box(lo, hi, place(other_cell)), cursor))
    return check


def warning_ink(c):
    """The warning's yellow lines and their blend with its blue face."""
    r, g, b = c
    return r >= 110 and g >= 110 and b <= 140


def warning_lines_problem(pixels, scale, lines):
    """None when the warning window's face shows with its lines, else what
    is wrong. `scale` is the kind's (x, y) scale of the full window, each
    line (text, x, y): x from the window's left edge, y the gap above it
    (the line before ends 16 units below its top)."""
    share = colour_share(pixels, WARNING_INSIDE, near_colour(WARNING_FACE))
    if share < PANEL_SHARE:
        return "the warning window's face covers %.0f%% of its place, not %.0f%%" % (100 * share,
                                                                                     100 * PANEL_SHARE)
    left, top = 160 - 120 * scale[0], 120 - 60 * scale[1]
    for text, x, y in lines:
        top += y
        problem = line_problem(pixels, text, left + x, top, warning_ink, "the warning")
        if problem:
            return problem
        top += 16
    return None


def answer_white(c):
    """A white answer's glyphs and their blend with the window's blue face
    (red and green alike, unlike the chosen answer's pink)."""
    return c[0] >= 95 and abs(c[0] - c[1]) <= 15


def mailbox_question(pixels):
    """The mailbox's question (warning kind 0, the full window): its two
    yellow lines, "Yes" in white and the chosen "No" (not white, in the
    chosen answer's pink) on one row below them, the cursor over "No"."""
    lines = make_e2e_disc.WARNING_MAILBOX_LINES
    problem = warning_lines_problem(pixels, (1.0, 1.0), [(lines[0], 44, 27), (lines[1], 29, 7)])
    if problem:
        return problem
    row = 120 - 60 + 27 + 16 + 7 + 16 + 7
    problem = line_problem(pixels, b"Yes", 40 + 63, row, answer_white, "the answer")
    if problem:
        return problem
    if find_line(pixels, b"No", 40 + 150, row, answer_white)[0] > 0.3:
        return "the chosen answer 'No' shows in white"
    lo, hi = make_e2e_disc.WARNING_CURSOR
    return (model_shown(pixels, "the cursor", unit_box(lo, hi, (25, -21), 2), make_e2e_disc.WARNING_CURSOR_COLOUR) or
            model_absent(pixels, "the cursor", unit_box(lo, hi, (-62, -21)), make_e2e_disc.WARNING_CURSOR_COLOUR))


def warning_over_calendar(month):
    """A check: the warning window's face with the locked diary's two lines
    over the page of `month`, whose background still shows above it. The
    window of kind 19 is 0.8 x 0.78 of the full one; its lines stand 27 and
    8 units apart from its top, at 48 and 36 units from its left."""
    lines = make_e2e_disc.WARNING_LOCKED_LINES

    def check(pixels):
        return (warning_lines_problem(pixels, (0.8, 0.78), [(lines[0], 48, 27), (lines[1], 36, 8)]) or
                model_shown(pixels, "month %d's page" % month, CALENDAR_BACKGROUND,
                            make_e2e_disc.texel_drawn(make_e2e_disc.CALENDAR_MONTHS[month - 1])))
    return check


def wallet_full_warning(pixels):
    """The full wallet's warning (kind 2, 0.85 x 0.84 of the full window):
    its two lines at (32, 30) and (36, 8)."""
    lines = make_e2e_disc.WARNING_WALLET_LINES
    return warning_lines_problem(pixels, (0.85, 0.84), [(lines[0], 32, 30), (lines[1], 36, 8)])


def diary_page(pixels):
    """The diary's page at its top with the write button (the player's own
    diary, before writing)."""
    (x0, y0), (x1, y1) = make_e2e_disc.DIARY_BUTTON
    return (model_shown(pixels, "the diary's page", unit_box((-100, -60), (100, 40)),
                        make_e2e_disc.DIARY_PAGE_COLOURS[1]) or
            model_shown(pixels, "the write button", unit_box((x0 + 22, y0), (x1, y1), inset=2),
                        make_e2e_disc.DIARY_BUTTON_COLOUR))


# The lock prompt: a warning window at full size over the diary with the
# cursor on the right answer (19, -21), not on the left one (-44, -21).
def lock_prompt_on_right(pixels):
    lo, hi = make_e2e_disc.WARNING_CURSOR
    cursor = make_e2e_disc.WARNING_CURSOR_COLOUR
    return (model_shown(pixels, "the prompt's window", WARNING_INSIDE, WARNING_FACE) or
            model_shown(pixels, "the cursor", unit_box(lo, hi, (19, -21), 2), cursor) or
            model_absent(pixels, "the cursor", unit_box(lo, hi, (-44, -21)), cursor))


def dark_text(c):
    """The talks' text colour (40, 40, 40) and its blend with the window's
    light face at the glyphs' edges."""
    return max(c) <= 120


def lit_text(c):
    """Text drawn in any colour over a black screen."""
    return max(c) >= 60


def name_ink(c):
    """The name editor's blue ink and its blend at the glyphs' edges, over
    whatever the picture of the town behind the editor shows."""
    r, g, b = c
    return b >= max(r, g) + 20


def letter_header_ink(c):
    """The letter's header: dark red (139, 0, 0) at three quarters over the
    town's picture behind the editor. Neither its outline (the picture a
    fifth darker) nor a deep red-purple roof (128, 0, 64) is the ink."""
    r, g, b = c
    return 100 <= r <= 180 and g <= 60 and b <= 50


def white_text(c):
    """White text, and its blend with what lies under it at the glyphs'
    edges."""
    return min(c) >= 110


def shot_covers(folder, front, behind, box, least):
    """None when shot `front` differs from shot `behind` (the scene before
    a window opened over it) in at least the share `least` of the box
    (left, top, right, bottom of the 320 x 240 text space), else what is
    wrong."""
    w, _, a = read_ppm(os.path.join(folder, "shots", front + ".ppm"))
    _, _, b = read_ppm(os.path.join(folder, "shots", behind + ".ppm"))
    a, b = pixel_rows(a), pixel_rows(b)
    x0, y0, x1, y1 = (2 * v for v in box)
    changed = 0
    for y in range(y0, y1):
        for at in range(3 * (w * y + x0), 3 * (w * y + x1), 3):
            if max(abs(a[at] - b[at]), abs(a[at + 1] - b[at + 1]), abs(a[at + 2] - b[at + 2])) > 24:
                changed += 1
    share = changed / ((x1 - x0) * (y1 - y0))
    if share < least:
        return "covers %.0f%% of its window's place over %s, not %.0f%%" % (100 * share, behind, 100 * least)
    return None


# The town map's window in the text space, over the scene.
MAP_WINDOW_BOX = (48, 60, 288, 216)
# Its 5 x 6 block pictures, 22 apart from (171.7, 74.3) of the text space
# with the window at rest.
MAP_BLOCKS_BOX = (172, 75, 281, 206)


def map_blocks_shown(least=0.9):
    """A check: the map's block pictures fill their place in the colours of
    the test disc's two map palettes (5 bits a channel, as the renderer
    widens them; a little filtering between two of them allowed), but for
    the cursor and the marks over them."""
    widen = lambda v: (v << 3) | (v >> 2)  # noqa: E731
    colours = [tuple(widen(v) for v in c) for palette in make_e2e_disc.MAP_PALETTES for c in palette[1:]]

    def check(pixels):
        body = pixel_rows(pixels)
        x0, y0, x1, y1 = (2 * v for v in MAP_BLOCKS_BOX)
        judged, shown = {}, 0
        for y in range(y0, y1):
            row = body[3 * (SCREEN_W * y + x0):3 * (SCREEN_W * y + x1)]
            for c in zip(row[0::3], row[1::3], row[2::3]):
                if c not in judged:
                    judged[c] = any(max(abs(a - b) for a, b in zip(c, p)) <= 12 for p in colours)
                shown += judged[c]
        share = shown / ((x1 - x0) * (y1 - y0))
        if share < least:
            return "the block pictures show the map's palettes over %.0f%% of their place, not %.0f%%" % (
                100 * share, 100 * least)
        return None
    return check


def map_block_tile_shown(col, row, tile, least=0.6):
    """A check: the map's block picture at column `col`, row `row` shows the
    test disc's acre tile `tile` (its ground index, in either map palette)
    over at least the share `least` of its inside."""
    widen = lambda v: (v << 3) | (v >> 2)  # noqa: E731
    index = 1 + tile % 15
    colours = [tuple(widen(v) for v in palette[index]) for palette in make_e2e_disc.MAP_PALETTES]

    def check(pixels):
        body = pixel_rows(pixels)
        left, top = MAP_BLOCKS_BOX[0] + 22 * col, MAP_BLOCKS_BOX[1] + 22 * row
        x0, y0, x1, y1 = 2 * (left + 4), 2 * (top + 4), 2 * (left + 17), 2 * (top + 17)
        shown = 0
        for y in range(y0, y1):
            row_px = body[3 * (SCREEN_W * y + x0):3 * (SCREEN_W * y + x1)]
            shown += sum(any(max(abs(a - b) for a, b in zip(c, p)) <= 12 for p in colours)
                         for c in zip(row_px[0::3], row_px[1::3], row_px[2::3]))
        share = shown / ((x1 - x0) * (y1 - y0))
        if share < least:
            return "the map's block %d,%d shows tile %d over %.0f%% of its picture, not %.0f%%" % (
                col, row, tile, 100 * share, 100 * least)
        return None
    return check


# The info window's pictures of the cursor's column and row (left, top, 10
# each way in the text space) with the window at rest.
MAP_NUMBER_PLACES = ((124, 134), (136, 134))


def map_numbers_shown(col, row, least=0.35):
    """A check: the info window shows the test disc's pictures of column
    `col` and row `row`, each in its own colour over at least the share
    `least` of its place (a little filtering allowed)."""
    def check(pixels):
        body = pixel_rows(pixels)
        for what, n, (left, top) in (("column", col, MAP_NUMBER_PLACES[0]), ("row", row, MAP_NUMBER_PLACES[1])):
            want = make_e2e_disc.texel_drawn(make_e2e_disc.MAP_NUMBER_COLOURS[n])
            x0, y0, x1, y1 = 2 * left, 2 * top, 2 * (left + 10), 2 * (top + 10)
            shown = 0
            for y in range(y0, y1):
                row_px = body[3 * (SCREEN_W * y + x0):3 * (SCREEN_W * y + x1)]
                shown += sum(max(abs(a - b) for a, b in zip(c, want)) <= 12
                             for c in zip(row_px[0::3], row_px[1::3], row_px[2::3]))
            share = shown / ((x1 - x0) * (y1 - y0))
            if share < least:
                return "the info window's %s picture %d shows over %.0f%% of its place, not %.0f%%" % (
                    what, n, 100 * share, 100 * least)
        return None
    return check


# The town map's house markers: each in its terrace layer's colour (the
# program's own), at its block's corner and the place its position code
# names (the block pictures' corner at (11.7, 45.7) of the window's space,
# centred with y up, blocks 22 apart).
MAP_LAYER_COLOURS = ((0xFF, 0x60, 0x40), (0xFF, 0xC0, 0x40), (0x40, 0xA0, 0xFF))
MAP_MARK_ACROSS, MAP_MARK_DOWN = (5, 13, 17), (-4, -11, -18)


def map_house_marker_shown(col, row, code, least=0.6):
    """A check: a house marker in a layer's colour on block (col, row)
    where position code `code` puts it: most of its four units each way
    (8 x 8 pixels of the 640 x 480 shot) within 5 units of that place."""
    cx = 160 + 11.7 + 22 * col + MAP_MARK_ACROSS[code % 3]
    cy = 120 - (45.7 - 22 * row + MAP_MARK_DOWN[code // 3])

    def check(pixels):
        body = pixel_rows(pixels)
        x0, y0 = round(2 * cx) - 10, round(2 * cy) - 10
        shown = 0
        for y in range(y0, y0 + 20):
            row_px = body[3 * (SCREEN_W * y + x0):3 * (SCREEN_W * y + x0 + 20)]
            shown += sum(any(max(abs(a - b) for a, b in zip(c, want)) <= 12 for want in MAP_LAYER_COLOURS)
                         for c in zip(row_px[0::3], row_px[1::3], row_px[2::3]))
        if shown < least * 64:
            return "no house marker on block %d,%d near (%.0f, %.0f): %d pixels in a layer's colour, not %d" % (
                col, row, cx, cy, shown, least * 64)
        return None
    return check


def map_block_colour(pixels, col, row):
    """The commonest colour inside block (col, row)'s picture (its middle,
    clear of the cursor's frame and the marks at its corners)."""
    body = pixel_rows(pixels)
    left, top = round(2 * (160 + 11.7 + 22 * col)), round(2 * (120 - 45.7 + 22 * row))
    counts = {}
    for y in range(top + 12, top + 32):
        row_px = body[3 * (SCREEN_W * y + left + 12):3 * (SCREEN_W * y + left + 32)]
        for c in zip(row_px[0::3], row_px[1::3], row_px[2::3]):
            counts[c] = counts.get(c, 0) + 1
    return max(counts, key=counts.get)


def map_pictures_differ(*blocks):
    """A check: the town map shows blocks of other types in other pictures:
    each of `blocks` ((col, row) pairs, each beside the one before it in
    the town and of another type) differs from the one before it."""
    def check(pixels):
        colours = [map_block_colour(pixels, col, row) for col, row in blocks]
        for (a, ca), (b, cb) in zip(zip(blocks, colours), zip(blocks[1:], colours[1:])):
            if ca == cb:
                return "blocks %d,%d and %d,%d of the map show one picture (%s)" % (a + b + (ca,))
        return None
    return check


def own_house_label(c):
    """The map's label of the player's own house (255, 75, 40) and its
    blend at the glyphs' edges."""
    return c[0] >= 150 and c[0] - c[2] >= 80


def light_panel(c):
    """The message and choice windows' face."""
    return min(c) >= 170


def sign_panel(c):
    """The face of a sign's talk window, tinted (185, 60, 40)."""
    r, g, b = c
    return r >= 100 and r >= g + 50 and r >= b + 50


def find_line(pixels, text, left, top, is_text, scale=1.0, slack=8, offsets=None):
    """How well the picture shows the line `text` drawn at (left, top) of
    the text space at that scale, within `slack` pixels of there: (share of
    its glyph pixels shown, text-coloured pixels off them as a share of
    those, the offset found). `offsets`: the font's offset table in use,
    where it is not all zero."""
    ink = make_e2e_disc.message_line_ink(text, left, top, scale, offsets=offsets)
    if not ink:
        raise ValueError("no glyph pixels in %r" % text)
    xs, ys = [x for x, _ in ink], [y for _, y in ink]
    box = (min(xs) - slack - 2, min(ys) - slack - 2, max(xs) + slack + 3, max(ys) + slack + 3)
    shown = text_mask(pixel_rows(pixels), box, is_text)
    near = {(x + dx, y + dy) for x, y in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    best = (0.0, 1.0, None)
    for dy in range(-slack, slack + 1):
        for dx in range(-slack, slack + 1):
            covered = sum((x + dx, y + dy) in shown for x, y in ink) / len(ink)
            if covered < best[0]:
                continue
            lx0, ly0, lx1, ly1 = min(xs) + dx - 2, min(ys) + dy - 2, max(xs) + dx + 2, max(ys) + dy + 2
            stray = sum(1 for x, y in shown if lx0 <= x <= lx1 and ly0 <= y <= ly1
                        and (x - dx, y - dy) not in near) / len(ink)
            if (covered, -stray) > (best[0], -best[1]):
                best = (covered, stray, (dx, dy))
    return best


def line_problem(pixels, text, left, top, is_text, what, scale=1.0, slack=8, offsets=None):
    """None when the picture shows the line, else what is wrong."""
    covered, stray, _ = find_line(pixels, text, left, top, is_text, scale, slack, offsets)
    if covered >= TEXT_COVERED and stray <= TEXT_STRAY:
        return None
    return "%s %r at (%g, %g) not shown: %.0f%% of its glyphs, %.0f%% stray" % (
        what, text.decode("ascii"), left, top, 100 * covered, 100 * stray)


# The message window: its text from (centre x - 128, centre y - 24), rows 16
# apart, its face 16 left of that and 8 above, 288 x 80 (the window's
# default centre). The choice window, centred at x 230, stands on the
# message window's face: its answers from x 182 (12 in from its left edge),
# 16 apart, the last one ending at y 144, its frame at the face; five or six
# answers start at y 76, below the screen's top band, and reach over it.
MSG_TEXT_AT = (32, 156)
MSG_FACE = (16, 148, 288, 80)
CHOICE_TEXT_AT = (182, 144)
CHOICE_TOP = 76


def choice_text_at(count, row):
    """Where answer `row` of a choice window of `count` answers starts."""
    return CHOICE_TEXT_AT[0], max(CHOICE_TEXT_AT[1] - 16 * count, CHOICE_TOP) + 16 * row


def talk_window(lines, choices=(), panel=light_panel, offsets=None):
    """A check: the message window's face (its pixels `panel`) with the
    talk's lines on it, and the choice window's answers; `offsets` the
    font's offset table in use where it is not all zero."""
    def check(pixels):
        body = pixel_rows(pixels)
        x, y, w, h = (2 * v for v in MSG_FACE)
        inner = (x + 16, y + 16, x + w - 16, y + h - 16)
        face = len(text_mask(body, inner, panel)) / ((inner[2] - inner[0]) * (inner[3] - inner[1]))
        if face < PANEL_SHARE:
            return "the message window's face covers %.0f%% of its place, not %.0f%%" % (100 * face, 100 * PANEL_SHARE)
        for row, text in enumerate(lines):
            problem = line_problem(pixels, text, MSG_TEXT_AT[0], MSG_TEXT_AT[1] + 16 * row, dark_text, "the line",
                                   offsets=offsets)
            if problem:
                return problem
        for row, text in enumerate(choices):
            problem = line_problem(pixels, text, *choice_text_at(len(choices), row), dark_text, "the answer",
                                   offsets=offsets)
            if problem:
                return problem
        return None
    return check


def text_at(text, left, top, is_text=lit_text, scale=1.0, slack=8):
    """A check: the line drawn at (left, top) of the text space (within
    `slack` pixels: a menu sliding in stands a few pixels off its place)."""
    return lambda pixels: line_problem(pixels, text, left, top, is_text, "the text", scale, slack)


# A spaced line's glyphs are drawn at 0.9 of a texel's size: their strokes
# fall on one pixel or two as the texels round, so each of a glyph's pixels
# counts as shown when a text pixel lies next to it.
SPACED_COVERED, SPACED_STRAY = 0.9, 0.05


def glyph_near(pixels, code, left, top, is_text, scale, slack):
    """(share of the glyph's pixels with a text pixel within one pixel,
    text pixels in its box further than that from it as a share) at the
    best offset within `slack` pixels."""
    ink = make_e2e_disc.message_line_ink(bytes([code]), left, top, scale)
    xs, ys = [x for x, _ in ink], [y for _, y in ink]
    shown = text_mask(pixel_rows(pixels), (min(xs) - slack - 3, min(ys) - slack - 3, max(xs) + slack + 4,
                                           max(ys) + slack + 4), is_text)
    around = [(ex, ey) for ex in (-1, 0, 1) for ey in (-1, 0, 1)]
    best = (0.0, 1.0)
    for dy in range(-slack, slack + 1):
        for dx in range(-slack, slack + 1):
            near = {(x + dx + ex, y + dy + ey) for x, y in ink for ex, ey in around}
            covered = sum(any((x + dx + ex, y + dy + ey) in shown for ex, ey in around) for x, y in ink) / len(ink)
            x0, y0, x1, y1 = min(xs) + dx - 2, min(ys) + dy - 2, max(xs) + dx + 2, max(ys) + dy + 2
            stray = sum(1 for x, y in shown if x0 <= x <= x1 and y0 <= y <= y1 and (x, y) not in near) / len(ink)
            if (covered, -stray) > (best[0], -best[1]):
                best = (covered, stray)
    return best


def spaced_text_at(text, left, top, is_text, scale, slack=3):
    """A check: a line drawn with one unit more between its characters (the
    roll's spaced lines), each character where the spacing puts it."""
    step = (make_e2e_disc.MSG_CODE_WIDTH + 1) * scale

    def check(pixels):
        for i, code in enumerate(text):
            if code == 0x20:
                continue
            covered, stray = glyph_near(pixels, code, left + i * step, top, is_text, scale, 2 * slack)
            if covered < SPACED_COVERED or stray > SPACED_STRAY:
                return "%r of the spaced line %r at (%g, %g) not shown: %.0f%% of its glyph, %.0f%% stray" % (
                    chr(code), text.decode("ascii"), left, top, 100 * covered, 100 * stray)
        return None
    return check


def all_of(*checks):
    def check(pixels):
        for c in checks:
            problem = c(pixels)
            if problem:
                return problem
        return None
    return check


# ---- menu windows and item icons on screen -----------------------------------
# The test disc's item icons (make_e2e_disc.ICON_COLOURS): a ring round a
# face, each of its table's colours, 24 x 24 text units at a pocket's place;
# the tag windows: a face of the fill colour inside an edge, the row cursor
# and the arrow in the program's colours.
POCKET_COLS = (-77, -53, -29, -5, 19)
POCKET_LINES = (-10, -34, -58)


def pocket_icon_box(slot):
    """The screen pixels (x0, y0, x1, y1) of a pocket's icon at rest."""
    x, y = POCKET_COLS[slot % 5], POCKET_LINES[slot // 5]
    left = 160 + int(0.975 * x) - 12
    top = 120 - y - 12
    return 2 * left, 2 * top, 2 * (left + 24), 2 * (top + 24)


def pocket_icons(tables):
    """A check: each pocket of `tables` ({slot: icon table}) shows its
    table's icon: the face in the middle, the ring at the four sides."""
    def check(pixels):
        for slot, table in sorted(tables.items()):
            ring, face = (make_e2e_disc.icon_drawn(c) for c in make_e2e_disc.ICON_COLOURS[table])
            x0, y0, x1, y1 = pocket_icon_box(slot)
            middle = (x0 + 14, y0 + 14, x1 - 14, y1 - 14)
            if colour_share(pixels, middle, near_colour(face)) < 0.9:
                return "pocket %d does not show the face of a %s icon %s" % (slot, table, face)
            for side in ((x0 + 2, y0 + 10, x0 + 6, y1 - 10), (x1 - 7, y0 + 10, x1 - 3, y1 - 10),
                         (x0 + 10, y0 + 2, x1 - 10, y0 + 6), (x0 + 10, y1 - 6, x1 - 10, y1 - 2)):
                if colour_share(pixels, side, near_colour(ring)) < 0.8:
                    return "pocket %d does not show the ring of a %s icon %s" % (slot, table, ring)
        return None
    return check


COMMAND_FILL = (190, 235, 245)   # a command tag's face, the chain's second tag
NAME_FILL = (255, 245, 140)      # the item name tag's face
NAME_EDGE = (215, 165, 60)       # its edge and arrow
ROW_CURSOR = (215, 30, 215)
SELECTED_ROW = (120, 35, 255)
OTHER_ROW = (140, 150, 190)


def selected_row(c):
    """The selected row's purple and its blend with the face."""
    return c[2] - c[1] >= 60


def other_row(c):
    """The other rows' grey blue and its blend with the face."""
    return c[1] <= 205 and 0 <= c[2] - c[1] <= 60 and c[0] < 180


def command_rows(rows, left, top, selected=0, face_colour=COMMAND_FILL, lit=selected_row, dim=other_row,
                 cursor=ROW_CURSOR):
    """A check: a command tag listing `rows` from (left, top) of the text
    space, row `selected` (in `lit`, the others in `dim`) with the cursor
    before it, on the tag's face."""
    def check(pixels):
        for n, text in enumerate(rows):
            problem = line_problem(pixels, text, left, top + 16 * n, lit if n == selected else dim,
                                   "the command row", slack=6)
            if problem:
                return problem
        x, y = 2 * left, 2 * top
        if colour_share(pixels, (x - 24, y + 4 + 32 * selected, x - 8, y + 20 + 32 * selected),
                        near_colour(cursor)) < 0.5:
            return "no row cursor before %r" % rows[selected]
        width = max(len(r) for r in rows) * 16
        face = (x, y - 4, x + width, y + 32 * len(rows))
        on_face = (lambda c: near_colour(face_colour)(c) or lit(c) or dim(c))
        if colour_share(pixels, face, on_face) < 0.95:
            return "the command tag's face does not lie under its rows"
        if colour_share(pixels, face, near_colour(face_colour)) < 0.6:
            return "the command tag's face is not its colour %s" % (face_colour,)
        return None
    return check


# The music list's command tags: a dark face, the chosen row in yellow after
# a cyan cursor, the others olive (each blended with the face).
MUSIC_TAG_FACE = (20, 20, 20)
MUSIC_TAG_CURSOR = (0, 255, 255)


def music_tag_lit(c):
    return c[0] >= 70 and c[2] <= 0.45 * c[0]


def music_tag_dim(c):
    return c[0] >= 35 and 0.5 * c[0] < c[2] <= 0.75 * c[0]


def music_command_rows(rows, left, top):
    return command_rows(rows, left, top, 0, MUSIC_TAG_FACE, music_tag_lit, music_tag_dim, MUSIC_TAG_CURSOR)


def command_tag(rows, left, top):
    """A check: a command tag listing `rows` from (left, top) of the text
    space, the first selected with the cursor before it, on the tag's face,
    over the item name tag's face with its arrow."""
    listed = command_rows(rows, left, top)

    def check(pixels):
        problem = listed(pixels)
        if problem:
            return problem
        x, y = 2 * left, 2 * top
        width = max(len(r) for r in rows) * 16
        below = (x - 40, y + 32 * len(rows) + 48, x + width, y + 32 * len(rows) + 60)
        if colour_share(pixels, below, near_colour(NAME_FILL)) < 0.9:
            return "no item name tag's face below the command tag"
        arrow = (x - 120, y + 40, x - 40, y + 104)
        if colour_share(pixels, arrow, near_colour(NAME_EDGE)) < 0.05:
            return "no arrow of the item name tag"
        return None
    return check
