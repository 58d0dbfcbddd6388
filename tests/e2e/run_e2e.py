#!/usr/bin/env python3
"""End-to-end runs of the program: builds the synthetic disc and relocation
map for the program under test (tools/make_e2e_disc.py), then runs the
program on them with an input script, each run in a fresh scratch folder,
and checks what the runs printed and drew.

    run_e2e.py --program PATH [--stage NAME]... [--keep] [--files DIR]
    run_e2e.py --program PATH --files DIR --prepare

A stage is one script with its expectations (STAGES below): the lines its log
must show in order, what its screenshots hold, further options of the
program and the files its runs must write alike and those they must
remove, the card files put in card slot A before each run ("card",
CARD_NAMES), and whether its fast run draws with the uber program only; no run may
print what FORBIDDEN lists. A stage may name a follow-up run ("then") that
starts the program again on the folder its run left, as a player starting
the game a second time would (run_then). Every stage runs once normally and
once with --script-fast (RUNS); the two runs must agree (pictures, the
compared files such as the WAV dump and the card files, and logs). --prepare builds every stage's disc
and the card files into DIR once, for the stages of a whole test run to
share (--files DIR or $PI_E2E_FILES); each stage prints the wall-clock and
processor time of its runs.
"""
import argparse
import math
import atexit
import hashlib
import json
import os
import random
import re
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
import card_layout  # noqa: E402
import card_pictures  # noqa: E402
import make_e2e_disc  # noqa: E402
import make_card_fixture  # noqa: E402

RUN_TIMEOUT = 480  # seconds for one run of the sanitized program (the menu stage is long)
# Seconds a run may go without a frame (its sound dump, written every frame,
# not growing) before it is taken as hung and fails with its threads' stacks.
NO_FRAME_LIMIT = 60

SETTINGS = """[Graphics]
window_width = 640
window_height = 480
fullscreen = 0
vsync = 0
msaa = 0
renderer = 0
specialized_shaders = %d
"""

# The name on the card of each file tools/make_card_fixture.py writes: the
# town files under the town file's name, a passport under the first
# passport's; a folder of the tool's puts every file in it under its own.
PASSPORT_CARD_NAME = "PellavineIvra_PL_0"
TOWN_CARD_NAME = "PellavineIvra_MURA"
CARD_NAMES = {"passport": PASSPORT_CARD_NAME, "passport_bad_sum": PASSPORT_CARD_NAME,
              "design_file": "PellavineIvra_MD0"}
CARD_A = os.path.join("save", "card_a")
# Card A as the run before a follow-up run left it.
CARD_BEFORE_THEN = "card_a_before_the_follow_up"
# The copy a card write keeps of the town file until the write is complete.
PENDING_TOWN_COPY = "." + TOWN_CARD_NAME + ".pitx"

# Output that no run may show.
FORBIDDEN = ["[PC] CRASH", "HungUp", "gave up waiting", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
             "runtime error:", "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer",
             "[GUI] The font ",
             # The game's heaps: an allocation the game's reserve could not
             # meet, a block list found damaged.
             ":::cannot alloc memory", ":::Heap may be broken"]


# What a start prints when the disc lacks data the game reads: the test
# discs hold all of it, so no run may print these (a stage that still
# meets one names it under "known_warnings", with why).
DATA_WARNINGS = ["[PC] message data: ", " combination words past the table, blocks left empty",
                 "[PC] town generation: no combination with ground ",
                 "[RUVEX] ruvex.arc mount failed"]


def check_data_warnings(stage, out_lines, err_lines, name):
    """No line of the run says the disc lacked what the game read, but the
    stage's known ones."""
    known = stage.get("known_warnings", [])
    for line in out_lines + err_lines:
        if any(w in line for w in DATA_WARNINGS) and not any(k in line for k in known):
            raise Failure("%s printed a missing-data warning: %r" % (name, line.rstrip()))


def differs_between_runs(line):
    """Lines left out of the comparison of two runs' logs: those carrying
    wall-clock figures, and the boot's reports of a code address and of the
    sound heap's address, which move with the addresses the program is
    loaded at and allocates from; and the autosave's note that it waits,
    which its wall-clock timer prints; and the report of the shader
    programs a run starts with (whether it draws with specialised programs,
    and how many a follow-up run found in the cache of the run before it,
    which drew as much as its mode drew); and the multiplayer's port and
    room code, which name the machine's address and the port it could bind."""
    return (line.startswith("[VI]") or "FPS" in line or line.startswith("[STUTTER]")
            or line.startswith("[AUTOSAVE] waiting for a quiet moment")
            or (line.startswith("[TexturePack]") and line.rstrip().endswith(" ms)"))
            or (line.startswith("[PC/TEV]") and line.rstrip().endswith(" ms compiling"))
            or line.startswith("[PC/TEV] GX shader: uber program ready")
            or line.startswith("ホットスタート(") or line.startswith("AUDIOHEAP SET ADDR")
            or line.startswith("[MP] UDP port ") or line.startswith("[MP] hosting on port "))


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


# ---- stages -----------------------------------------------------------------

def loaded_all_assets(line):
    prefix = "[PC] loaded "
    if not line.startswith(prefix) or "data objects from the disc (" not in line:
        return False
    counts = line.rsplit("(", 1)[1].rstrip(")\n").split()
    return len(counts) == 4 and counts[1] == "of" and counts[0] == counts[2] and counts[3] == "assets"


def exact(text):
    return (text, lambda line: line.rstrip("\n") == text)


def ending(text):
    return (text, lambda line: line.rstrip("\n").endswith(text))


class NthLine:
    """A signal's line test that holds only on the n-th line passing
    test (counted per run): a line a program prints more than once."""

    def __init__(self, n, test):
        self.n, self.test = n, test


def arrival_of(name):
    """The arrival line of a new game's player of that name in the town CE."""
    text = "[PC] arrival: player %s, sex 1, face " % name
    return (text + "<n>, town CE, file PellavineIvra_MURA",
            lambda line: line.startswith(text) and line.rstrip("\n").endswith(", town CE, file PellavineIvra_MURA"))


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


def starting(text, hex_digits):
    """A line of `text` followed by exactly that many hexadecimal digits."""
    def match(line):
        rest = line.rstrip("\n")
        if not rest.startswith(text):
            return False
        rest = rest[len(text):]
        return len(rest) == hex_digits and all(c in "0123456789ABCDEF" for c in rest)
    return (text + "<%d hex digits>" % hex_digits, match)


def line_edit_result(mode):
    """The line editor's report of the typed text: one typed code (not a
    space) and five spaces."""
    text = "[PC] submenu: line edit mode %d:" % mode
    def match(line):
        rest = line.rstrip("\n")
        if not rest.startswith(text):
            return False
        codes = rest[len(text):].split(" ")[1:]
        return len(codes) == 6 and codes[0] != "20" and codes[1:] == ["20"] * 5
    return (text + " <code> 20 20 20 20 20", match)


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


def blend(under, over, alpha):
    return tuple(round(u * (1 - alpha) + o * alpha) for u, o in zip(under, over))


def near(a, b, slack=2):
    return all(abs(x - y) <= slack for x, y in zip(a, b))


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


# The town seen from above (stage "new_game"'s arrival): the ground of the
# block she stands in fills the picture below the block's far edge, in the
# colour the disc gives its block type (fog moves it a little towards the
# sky), and the sky shows above that edge. Shares, not every pixel: people
# and things standing on the ground cover some of it.
GROUND_SLACK = 24
GROUND_SHARE = 0.75
SKY_SHARE = 0.9


def share_near(pixels, rows, colours, slack):
    """The share of the pixels of `rows` (every fourth pixel of each) within
    `slack` of one of `colours`."""
    body = pixel_rows(pixels)
    hits = total = 0
    for y in rows:
        for x in range(0, SCREEN_W, 4):
            at = 3 * (SCREEN_W * y + x)
            c = (body[at], body[at + 1], body[at + 2])
            total += 1
            hits += any(near(c, colour, slack) for colour in colours)
    return hits / total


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


def noon_sky_colours():
    """The fine-weather sky of the first five minutes after noon, when the
    new town's first day starts."""
    return {sky_colour(12 * 3600 + s) for s in range(300)}


# The room's floor (stage "room"): the stand-in floor model fills the lower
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


def unit_box(lo, hi, origin=(0, 0), inset=0):
    """The screen pixels (x0, y0, x1, y1, end excluded) of a box of window
    units (y up, two pixels a unit, from the screen's centre) moved to
    `origin` and shrunk by `inset` pixels each side."""
    (x0, y0), (x1, y1) = lo, hi
    ox, oy = origin
    return (320 + 2 * (ox + x0) + inset, 240 - 2 * (oy + y1) + inset,
            320 + 2 * (ox + x1) - inset, 240 - 2 * (oy + y0) - inset)


def model_shown(pixels, what, box, colour, share=None):
    """None when at least `share` (a panel's share by default) of the box
    shows the colour."""
    share = PANEL_SHARE if share is None else share
    seen = colour_share(pixels, box, near_colour(colour))
    if seen < share:
        return "%s covers %.0f%% of its place %s, not %.0f%%" % (what, 100 * seen, box, 100 * share)
    return None


def model_absent(pixels, what, box, colour):
    seen = colour_share(pixels, box, near_colour(colour))
    if seen > 0.1:
        return "%s shows at %s too (%.0f%%)" % (what, box, 100 * seen)
    return None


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


# ---- text on screen ----------------------------------------------------------
# The game draws its text with the disc's message font (make_e2e_disc.py), on
# a 640 x 480 screen of two pixels a text unit. A line is looked for near its
# place: each glyph pixel of the font must show in the text's colour, and few
# pixels of that colour may lie beside them in the line's box.
SCREEN_W, SCREEN_H = 640, 480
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


def card_folders(names, ink=card_folder_ink, front=0):
    """A check: the card design folders' window with folder `front` (named
    names[front]) in front and chosen, in `ink`."""
    def check(pixels):
        edge, face = make_e2e_disc.CARD_DESIGNS_COLOURS
        (x0, y0), (x1, y1) = make_e2e_disc.CARD_DESIGNS_WINDOW
        problems = [shows(pixels, ((x0 + 8, y0 + 12), (x1 - 8, y1 - 8)), face, 0.9, "the folder window's face"),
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


def warning_over_calendar(month):
    """A check: the warning window's face with the locked diary's two lines
    over the page of `month`, whose background still shows above it. The
    window of kind 19 is 0.8 x 0.78 of the full one; its lines stand 27 and
    8 units apart from its top, at 48 and 36 units from its left."""
    left, top = 160 - 120 * 0.8, 120 - 60 * 0.78
    lines = make_e2e_disc.WARNING_LOCKED_LINES

    def check(pixels):
        share = colour_share(pixels, WARNING_INSIDE, near_colour(WARNING_FACE))
        if share < PANEL_SHARE:
            return "the warning window's face covers %.0f%% of its place, not %.0f%%" % (100 * share,
                                                                                         100 * PANEL_SHARE)
        first = top + 27
        return (line_problem(pixels, lines[0], left + 48, first, warning_ink, "the warning") or
                line_problem(pixels, lines[1], left + 36, first + 16 + 8, warning_ink, "the warning") or
                model_shown(pixels, "month %d's page" % month, CALENDAR_BACKGROUND,
                            make_e2e_disc.texel_drawn(make_e2e_disc.CALENDAR_MONTHS[month - 1])))
    return check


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


def pixel_rows(pixels):
    body = pixels.body if isinstance(pixels, Pixels) else bytes(v for p in pixels for v in p)
    return body


def colour_flags(body, colour):
    """One byte a pixel of the screen (row by row): 1 where each channel of
    the pixel is within the people's slack (PERSON_COLOUR_SLACK) of the
    colour's, else 0. Each channel is judged by a table of its 256 values
    over the whole picture at once and the three joined as one big number:
    a test of each of a screen's 307,200 pixels in turn took about half a
    second a call, and a check of goods boxes calls for the colours of one
    picture many times."""
    pixels = SCREEN_W * SCREEN_H
    if len(body) < 3 * pixels:
        raise ValueError("a picture of %d bytes, not %d" % (len(body), 3 * pixels))
    body = bytes(body[:3 * pixels])
    flags = -1
    for k in range(3):
        table = bytes(1 if abs(v - colour[k]) <= PERSON_COLOUR_SLACK else 0 for v in range(256))
        flags &= int.from_bytes(body[k::3].translate(table), "little")
    return flags.to_bytes(pixels, "little")


def text_mask(body, box, is_text):
    """The set of (x, y) in the box (x0, y0, x1, y1; end excluded) whose
    pixel is_text."""
    x0, y0, x1, y1 = (max(0, box[0]), max(0, box[1]), min(SCREEN_W, box[2]), min(SCREEN_H, box[3]))
    out = set()
    # A picture holds far fewer colours than pixels: each colour is judged
    # once (the tests of colour are plain functions of it), the pixels then
    # looked up; calling the test for every pixel of a whole screen took
    # most of a second a check.
    judged = {}
    xs = range(x0, x1)
    for y in range(y0, y1):
        row = body[3 * (SCREEN_W * y + x0):3 * (SCREEN_W * y + x1)]
        for x, colour in zip(xs, zip(row[0::3], row[1::3], row[2::3])):
            hit = judged.get(colour)
            if hit is None:
                hit = judged[colour] = bool(is_text(colour))
            if hit:
                out.add((x, y))
    return out


def find_line(pixels, text, left, top, is_text, scale=1.0, slack=8):
    """How well the picture shows the line `text` drawn at (left, top) of
    the text space at that scale, within `slack` pixels of there: (share of
    its glyph pixels shown, text-coloured pixels off them as a share of
    those, the offset found)."""
    ink = make_e2e_disc.message_line_ink(text, left, top, scale)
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


def line_problem(pixels, text, left, top, is_text, what, scale=1.0, slack=8):
    """None when the picture shows the line, else what is wrong."""
    covered, stray, _ = find_line(pixels, text, left, top, is_text, scale, slack)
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
PANEL_SHARE = 0.6  # least share of the window's face that must show it


def talk_window(lines, choices=(), panel=light_panel):
    """A check: the message window's face (its pixels `panel`) with the
    talk's lines on it, and the choice window's answers."""
    def check(pixels):
        body = pixel_rows(pixels)
        x, y, w, h = (2 * v for v in MSG_FACE)
        inner = (x + 16, y + 16, x + w - 16, y + h - 16)
        face = len(text_mask(body, inner, panel)) / ((inner[2] - inner[0]) * (inner[3] - inner[1]))
        if face < PANEL_SHARE:
            return "the message window's face covers %.0f%% of its place, not %.0f%%" % (100 * face, 100 * PANEL_SHARE)
        for row, text in enumerate(lines):
            problem = line_problem(pixels, text, MSG_TEXT_AT[0], MSG_TEXT_AT[1] + 16 * row, dark_text, "the line")
            if problem:
                return problem
        for row, text in enumerate(choices):
            problem = line_problem(pixels, text, *choice_text_at(len(choices), row), dark_text, "the answer")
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
COLOUR_SLACK = 24  # per channel


def near_colour(want, slack=COLOUR_SLACK):
    return lambda c: all(abs(a - b) <= slack for a, b in zip(c, want))


def colour_share(pixels, box, is_colour):
    """The share of the box (x0, y0, x1, y1 in screen pixels, end excluded)
    whose pixels are_colour."""
    x0, y0, x1, y1 = box
    return len(text_mask(pixel_rows(pixels), box, is_colour)) / max(1, (x1 - x0) * (y1 - y0))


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


def command_tag(rows, left, top):
    """A check: a command tag listing `rows` from (left, top) of the text
    space, the first selected with the cursor before it, on the tag's face,
    over the item name tag's face with its arrow."""
    def check(pixels):
        for n, text in enumerate(rows):
            problem = line_problem(pixels, text, left, top + 16 * n, selected_row if n == 0 else other_row,
                                   "the command row", slack=6)
            if problem:
                return problem
        x, y = 2 * left, 2 * top
        if colour_share(pixels, (x - 24, y + 4, x - 8, y + 20), near_colour(ROW_CURSOR)) < 0.5:
            return "no row cursor before %r" % rows[0]
        width = max(len(r) for r in rows) * 16
        face = (x, y - 4, x + width, y + 32 * len(rows))
        on_face = (lambda c: near_colour(COMMAND_FILL)(c) or selected_row(c) or other_row(c))
        if colour_share(pixels, face, on_face) < 0.95:
            return "the command tag's face does not lie under its rows"
        if colour_share(pixels, face, near_colour(COMMAND_FILL)) < 0.6:
            return "the command tag's face is not its colour %s" % (COMMAND_FILL,)
        below = (x - 40, y + 32 * len(rows) + 48, x + width, y + 32 * len(rows) + 60)
        if colour_share(pixels, below, near_colour(NAME_FILL)) < 0.9:
            return "no item name tag's face below the command tag"
        arrow = (x - 120, y + 40, x - 40, y + 104)
        if colour_share(pixels, arrow, near_colour(NAME_EDGE)) < 0.05:
            return "no arrow of the item name tag"
        return None
    return check

# ---- people on screen --------------------------------------------------------
# A person's box (the test disc's player and NPC boxes) projected with the
# camera a [POS] listing gives on the frame of the shot (the field camera's
# view angle on the 4:3 screen), standing where the listing's lines and its
# height lines put the person. At least PERSON_LEAST pixels of the box's
# place must be the person's colour.
CAMERA_FOVY = 30.0
PERSON_MARGIN = 12        # pixels around the box's place
PERSON_COLOUR_SLACK = 12  # per channel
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
SCENERY_SIGHTS = {
    "tree": ((make_e2e_disc.TREE_CROWN,), make_e2e_disc.TREE_BOX),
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


def sight_place(kind, where, frame, lines):
    """(x, y, z) a sight stands at, or None when the listing lacks it."""
    player = people_at(lines, frame).get(0)
    y = player[1] if player is not None and player[1] is not None else 0.0
    if kind in ("tree", "shaken_tree", "mailbox", "mailbox_flag", "mannequin", "umbrella_stand"):
        return (where[0], y, where[1])
    place = structure_positions(lines).get(frame, {}).get(where)
    return None if place is None else (place[0], y, place[1])


def sight_shown(pixels, colours, position, camera, box):
    """None when the picture shows a sight's shape in its colours where it
    stands, else what is wrong."""
    place = person_place(position, camera, box)
    if place is None:
        return "off the screen at %s" % (position,)
    count = len(text_mask(pixel_rows(pixels), place,
                          lambda p: any(all(abs(p[i] - c[i]) <= PERSON_COLOUR_SLACK for i in range(3)) for c in colours)))
    if count >= PERSON_LEAST:
        return None
    return "%d pixels of %s in %s, not %d" % (count, colours, place, PERSON_LEAST)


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


# The HD texture pack put in a run's texture_pack folder where its stage
# asks ("packs"): one texture and a readme whose first line is the pack's
# title in the settings' list.
PACK_TITLE = "E2E test pack"


def png_8x4():
    """An 8 x 4 RGBA picture in PNG, as a pack's replacement texture."""
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes([200, 80, 40, 255]) * 8 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 4, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write_texture_pack(folder):
    import zipfile
    packs = os.path.join(folder, "texture_pack")
    os.makedirs(packs, exist_ok=True)
    with zipfile.ZipFile(os.path.join(packs, "e2e_pack.zip"), "w") as z:
        z.writestr("readme.txt", PACK_TITLE + "\nmade for the end-to-end run\n")
        z.writestr("tex1_8x4_0123456789abcdef_1.png", png_8x4())


def hd_textures_tab(pixels):
    """The HD textures tab of the settings, 640 x 480: below the tab bar the
    pack's entry (its title, second line and size line as rows of dark text
    on the page) and under it the full-width Install button (a band of one
    colour that is not the page's, with its label's text inside). A tab that
    draws nothing is the page's colour alone and fails both."""
    left, right, top, bottom = 70, 560, 112, 420
    counts = {}
    for y in range(top, bottom, 4):
        for x in range(left, right, 4):
            c = pixels[y * 640 + x]
            counts[c] = counts.get(c, 0) + 1
    page = max(counts, key=counts.get)

    def ink(c):
        return sum(c) < sum(page) - 240  # text, far darker than the page

    # The first band of rows, a button's height, filled across with one
    # colour (rules under the headings are a row or two).
    button, y = None, top
    while y < bottom and button is None:
        row = pixels[y * 640 + left + 5:y * 640 + right - 5]
        colour = max(set(row), key=row.count)
        height = 1
        if not near(colour, page, 6) and row.count(colour) >= 0.85 * len(row):
            height = 0
            while y + height < bottom and near(pixels[(y + height) * 640 + left + 8], colour, 6):
                height += 1
            if height >= 12:
                button = (y, colour)
        y += max(height, 1)
    if button is None:
        return "no full-width button below the tabs (page %s; %s)" % (page, summary(pixels))
    y0, colour = button
    height = 0
    while y0 + height < bottom and near(pixels[(y0 + height) * 640 + left + 8], colour, 6):
        height += 1
    label = sum(1 for y in range(y0, y0 + height) for x in range(left + 8, right - 8) if ink(pixels[y * 640 + x]))
    if label < 40:
        return "the button at row %d holds %d text pixels, not its label" % (y0, label)
    lines, inked = 0, False
    for y in range(top + 18, y0):
        has = any(ink(pixels[y * 640 + x]) for x in range(left, left + 240))
        lines += has and not inked
        inked = has
    if lines < 3:
        return "%d rows of text above the button, not the pack's three" % lines
    return None


def update_popup(button, label=40):
    """A check: the update popup over the settings, 640 x 480: its light face
    across the middle and its first button (x0, y0, x1, y1) a band of the
    menus' green holding at least `label` pixels of white text. A frame
    without the popup has neither."""
    def check(pixels):
        face = sum(1 for y in range(200, 220) for x in range(170, 470) if sum(pixels[y * 640 + x]) >= 660)
        if face < 0.8 * 20 * 300:
            return "no light popup face in the middle (%s)" % summary(pixels)
        x0, y0, x1, y1 = button
        box = [pixels[y * 640 + x] for y in range(y0, y1) for x in range(x0, x1)]
        green = sum(1 for c in box if c[1] >= c[0] + 40 and c[1] >= c[2] + 40)
        text = sum(1 for c in box if min(c) >= 200)
        if green < 0.6 * len(box) or text < label:
            return "the button at %s is not a green button with its label (%d green, %d text pixels)" % (
                button, green, text)
        return None
    return check


def check_card_read_only(err_lines, name):
    """Standard error names card A's folder once, as one that cannot be
    written, and says nothing else."""
    said = [line for line in err_lines if "cannot be written" in line]
    if (len(said) != 1 or not said[0].startswith("[PC] The card folder save/card_a (card A) cannot be written (")
            or not said[0].endswith("): the game cannot save to it\n")):
        raise Failure("%s said of the card folder: %r" % (name, said))
    if len(err_lines) != 1:
        raise Failure("%s printed on standard error: %r" % (name, err_lines))


def check_disc_damaged(err_lines, name):
    """The game's own report, the file named, and the image said once to
    look damaged."""
    want = ["[PC/DVD] Could not read vinery_msg.arc from the disc image\n",
            "[PC/DVD] The disc image rom/e2e.iso looks damaged or incomplete: the game goes on without what it "
            "could not read; a new copy of the disc should mend it\n",
            "[PC/DVD] Fatal DVD error\n"]
    if [line for line in err_lines if line.startswith("[PC/DVD]")] != want:
        raise Failure("%s printed on standard error: %r" % (name, err_lines))


def check_names_mended(err_lines, name):
    """The load said once that names were mended, and nothing else."""
    said = [line for line in err_lines if line.startswith("[CARD] The town read from the card held text-command bytes "
                                                          "in names (made spaces): ")]
    if len(said) != 1 or len(err_lines) != 1:
        raise Failure("%s printed on standard error: %r" % (name, err_lines))


def check_mended_names_saved(folder, name):
    """The card's town now holds the mended names, in both of its images."""
    with open(os.path.join(folder, CARD_A, TOWN_CARD_NAME), "rb") as f:
        data = f.read()
    for bad in (b"PI\x7fE", b"AN\x7fA"):
        if bad in data:
            raise Failure("%s left %r on the card" % (name, bad))
    if data.count(b"PI E  ") < 2 or data.count(b"AN A  ") < 2:
        raise Failure("%s did not write the mended names to the card" % name)


def check_card_untouched(folder, name):
    """Card A holds its town file alone, byte for byte as it was put there."""
    card = os.path.join(folder, CARD_A)
    entries = sorted(os.listdir(card))
    if entries != [TOWN_CARD_NAME]:
        raise Failure("%s left %s on card A" % (name, entries))
    with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f, \
            open(os.path.join(card_files(), "home_town"), "rb") as g:
        if f.read() != g.read():
            raise Failure("%s changed the town on a card that cannot be written" % name)


def check_update_installed(folder, name):
    """The new program and map are in place, each beside its backup."""
    for path in ("PellavineIvra.old", "PellavineIvra.relmap.old", "update_old.txt"):
        if not os.path.exists(os.path.join(folder, path)):
            raise Failure("%s left no %s" % (name, path))
    with open(os.path.join(folder, "update_old.txt"), encoding="utf-8") as f:
        if f.read() != "PellavineIvra.old\nPellavineIvra.relmap.old\n":
            raise Failure("%s listed other backups in update_old.txt" % name)
    if not os.access(os.path.join(folder, "PellavineIvra"), os.X_OK):
        raise Failure("%s left the new program without its execute mode" % name)


def check_update_cleaned(first, again, folder, name):
    """The second start deleted the backups and their list."""
    for path in ("PellavineIvra.old", "PellavineIvra.relmap.old", "update_old.txt"):
        if os.path.exists(os.path.join(folder, path)):
            raise Failure("%s left %s after its second start" % (name, path))


def check_update_refused(folder, name):
    """Nothing of the refused release reached the run folder: no backup,
    staged file, list or journal (the stage compares the program and its
    map between the runs)."""
    for entry in os.listdir(folder):
        if entry.endswith((".old", ".new")) or entry in ("update_old.txt", "update_journal.txt"):
            raise Failure("%s left %s after a refused update" % (name, entry))


def check_pause(lines, name):
    opened = [line for line in lines if line.rstrip("\n") == "[PAUSE] opened"]
    if len(opened) != 1:
        raise Failure("%s: the menu opened %d times, not once" % (name, len(opened)))


def minimap_off(text):
    lines = [line.split("=", 1)[1].strip() for line in text.splitlines()
             if line.split("=", 1)[0].strip() == "minimap"]
    return None if lines == ["0"] else "minimap is %s, not 0" % lines


def player_positions(lines):
    """frame -> (x, z, facing) of the [POS] player lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) >= 11 and p[0] == "[POS]" and p[3] == "player":
            out[int(p[2])] = (float(p[6]), float(p[8]), int(p[10], 16))
    return out


def scenes_at(lines):
    """frame -> scene number of the [POS] scene lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 5 and p[0] == "[POS]" and p[3] == "scene":
            out[int(p[2])] = int(p[4])
    return out


def structure_positions(lines):
    """frame -> {item: (x, z)} of the [POS] structure lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) >= 9 and p[0] == "[POS]" and p[3] == "structure":
            out.setdefault(int(p[2]), {})[int(p[4], 16)] = (float(p[6]), float(p[8]))
    return out


def check_title_train(lines, name, scenes):
    """The title demo stands the train at the platform: the locomotive at
    x 2367 and the car 250 behind it (within the coupling's 2 of slack),
    both on the track line z 740, in every listing of the demo scene."""
    listed = structure_positions(lines)
    frames = [f for f in sorted(scenes) if scenes[f] == 33]
    if not frames:
        raise Failure("%s: no listing in scene 33" % name)
    for f in frames:
        found = listed.get(f, {})
        loco, car = found.get(0x580A), found.get(0x580B)
        if loco is None or car is None:
            raise Failure("%s: frame %d lists no train: %s" % (name, f, found))
        if loco != (2367.0, 740.0):
            raise Failure("%s: frame %d: locomotive at %s, not (2367, 740)" % (name, f, loco))
        if abs(car[0] - 2117.0) > 2.0 or car[1] != 740.0:
            raise Failure("%s: frame %d: car at %s, not (2117, 740)" % (name, f, car))


def check_title(lines, name):
    """The title demo's player walks its recorded square: two of its
    positions in the demo scene differ; no talk step runs; the train stands
    at the platform."""
    pos = player_positions(lines)
    scenes = scenes_at(lines)
    seen = sorted({pos[f][:2] for f in pos if scenes.get(f) == 33})
    if len(seen) < 2:
        raise Failure("%s: the demo player did not move in scene 33: %s" % (name, seen))
    # Every POS in the demo scene lists the block's buildings at their places.
    want = {"%04X x %d z %d" % place for place in make_e2e_disc.demo_structure_places()}
    for frame in sorted(f for f in pos if scenes.get(f) == 33):
        listed = set()
        for line in lines:
            p = line.split()
            if len(p) == 9 and p[:4] == ["[POS]", "frame", str(frame), "structure"]:
                listed.add(" ".join(p[4:]))
        if not want <= listed:
            raise Failure("%s: frame %d lists the structures %s, not %s" % (name, frame, sorted(listed), sorted(want)))
    check_title_train(lines, name, scenes)
    # The title demo holds the quest manager: no villager talks under it.
    talk = next((line for line in lines if line.startswith("[PC] quest: villager")), None)
    if talk is not None:
        raise Failure("%s: a talk step ran under the title demo: %r" % (name, talk.rstrip()))


def pit_row(item):
    """The dump's row of unit row 8 (centre z 340) with the item in its
    middle column (unit 6)."""
    def match(line):
        p = line.split()
        return line.startswith("[INPUT] fg z  340:") and len(p) >= 11 and p[7] == item
    return match


def check_npc(lines, name):
    """Every villager that leaves had appeared before, and none appears twice
    without leaving in between; the second demo's umbrella is made once."""
    umbrellas = sum(1 for line in lines if line.startswith("[PC] tools: kind 0 made as profile 47"))
    if umbrellas != 1:
        raise Failure("%s: the umbrella was reported %d times" % (name, umbrellas))
    present = set()
    for line in lines:
        words = line.split()
        if len(words) >= 4 and words[:2] == ["[PC]", "npc:"] and words[3] in ("appears", "leaves"):
            who = words[2]
            if words[3] == "appears":
                if who in present:
                    raise Failure("%s: %s appears twice: %s" % (name, who, line.rstrip()))
                present.add(who)
            elif who not in present:
                raise Failure("%s: %s leaves without having appeared" % (name, who))
            else:
                present.discard(who)
        elif line.startswith("[PC] play_init:"):
            present.clear()


def check_pitfall(lines, name):
    """The player ends standing on the pit's unit, climbed out where it fell."""
    pos = player_positions(lines)
    if 1200 not in pos:
        raise Failure("%s logged no player at frame 1200" % name)
    x, z, _ = pos[1200]
    if (x - 260) ** 2 + (z - 340) ** 2 > 20 ** 2:
        raise Failure("%s: the player stands at %.0f,%.0f, not on the pit at 260,340" % (name, x, z))


# The player's exercise moves: the speed factor of each move the radio stage
# makes. The sequencer counts 48 ticks a beat and the sound runs 60 frames a
# second, so at tempo t the music moves 48 t / 3600 ticks a sound frame while
# a move's animation moves factor x 0.012 t frames: whatever the tempo, a
# move of n frames at full speed lasts the same stretch of the music.
RADIO_MOVE_FACTORS = {0: 0.5, 3: 0.5}
RADIO_SECTION_TICKS = 768


def check_radio_exercise(lines, name):
    """Each of her moves ends at the speed the music's tempo gives it, and a
    move begun at that speed (a chained one) lasts its animation's stretch
    of the music."""
    moves = []
    for line in lines:
        m = re.fullmatch(r"\[PC\] player: exercise move (\d+) (starts|ends) at music section (\d), (\d\.\d\d), "
                         r"tempo (\d+), speed (\d+\.\d\d)\n?", line)
        if m:
            moves.append((int(m.group(1)), m.group(2), int(m.group(3)) + float(m.group(4)), int(m.group(5)),
                          float(m.group(6))))
    starts = [m for m in moves if m[1] == "starts"]
    if [m[0] for m in starts] != [0, 3] or len(moves) != 4:
        raise Failure("%s: her moves were %s, not 0 and then 3" % (name, moves))
    frames = make_e2e_disc.RADIO_ANIME_FRAMES[144]
    for (move, _, begun, tempo, speed_in), (_, _, ended, _, speed) in zip(moves[0::2], moves[1::2]):
        factor = RADIO_MOVE_FACTORS[move]
        want = factor * 0.012 * tempo
        if abs(speed - want) > 0.011:
            raise Failure("%s: move %d ended at speed %.2f, not %.2f from the tempo %d" % (name, move, speed, want,
                                                                                       tempo))
        if speed_in == 0.0:
            continue
        span = (ended - begun) * RADIO_SECTION_TICKS
        ticks = frames / want * 48 * tempo / 3600.0
        if abs(span - ticks) > 0.03 * RADIO_SECTION_TICKS:
            raise Failure("%s: move %d lasted %.0f ticks of the music, not about %.0f" % (name, move, span, ticks))


def check_walk(lines, name):
    """Up the stick walks away from the camera (z falls, facing 0x8000);
    right with B dashes along +x (facing 0x4000); SEEK ends near its point;
    at rest the camera's centre sits on the player."""
    pos = player_positions(lines)
    need = [700, 740, 750, 800, 840, 850, 900, 1150]
    if any(f not in pos for f in need):
        raise Failure("%s logged no player at frames %s" % (name, [f for f in need if f not in pos]))
    # A move adds half the frame's velocity: full stick runs at 4.875, so
    # 24.375 units in 10 frames; with B 7.5, so 37.5 (the log rounds to 1).
    north = pos[740][1] - pos[750][1]
    if not (pos[740][0] == pos[750][0] and 23.5 <= north <= 25.5 and pos[750][2] == 0x8000):
        raise Failure("%s: full stick up did not run north at 24.4 a 10 frames: %s -> %s" % (name, pos[740],
                                                                                             pos[750]))
    east = pos[850][0] - pos[840][0]
    if not (pos[840][1] == pos[850][1] and 36.5 <= east <= 38.5 and pos[850][2] == 0x4000):
        raise Failure("%s: right with B did not dash east at 37.5 a 10 frames: %s -> %s" % (name, pos[840],
                                                                                             pos[850]))
    x, z, _ = pos[1150]
    if (x - 300) ** 2 + (z - 380) ** 2 > 40 ** 2:
        raise Failure("%s: SEEK ended at %.0f,%.0f, not near 300,380" % (name, x, z))
    for line in lines:
        p = line.split()
        if len(p) >= 7 and p[0] == "[POS]" and p[2] == "800" and p[3] == "camera":
            cx, _, cz = (float(v) for v in p[6].split(","))
            if abs(cx - pos[800][0]) > 1 or abs(cz - pos[800][1]) > 1:
                raise Failure("%s: at rest the camera centre %s is not on the player %s" % (name, p[6], pos[800]))


def check_continue(lines, name):
    """ANNA, living in house 0, starts at its door (2128, 1488) in the town
    and stays there: every listing after the start names scene 7 and that
    place."""
    pos = player_positions(lines)
    scenes = scenes_at(lines)
    for f in (900, 1000):
        if scenes.get(f) != 7 or f not in pos:
            raise Failure("%s: frame %d is not in the town (scene %s)" % (name, f, scenes.get(f)))
        if pos[f][:2] != (2128.0, 1488.0):
            raise Failure("%s: frame %d: the player at %s, not at house 0's door (2128, 1488)" % (name, f, pos[f][:2]))


# Where a player record keeps its reset mark: a start writes a fresh one to
# the card, a save clears it.
RESET_CODE = 4196


def check_start_written(folder, name):
    """The start's write reached the card: ANNA's record there carries the
    start's reset mark (the card's file had none)."""
    img = card_layout.read_town_image(os.path.join(folder, CARD_A))
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    mark = struct.unpack_from("<I", img, card_layout.PLAYERS + RESET_CODE)[0]
    if mark == 0:
        raise Failure("%s: ANNA's record on card A has no reset mark: the start's write was lost" % name)


# The clerk's order on ANNA's record: the first of her five furniture
# orders (item, shop level), after her wallet.
FTR_ORDERS = card_layout.PLAYERS + 4122


def check_order_kept(folder, name):
    """The quit's save reached the card: ANNA's first furniture order is
    the catalog's third row, and the clerk took its price from her wallet."""
    img = card_layout.read_town_image(os.path.join(folder, CARD_A))
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    orders = [struct.unpack_from("<H", img, FTR_ORDERS + 4 * i)[0] for i in range(5)]
    wallet = struct.unpack_from("<I", img, WALLET)[0]
    if orders != [0x1368, 0, 0, 0, 0] or wallet != 5000 - 1218:
        raise Failure("%s: card A keeps the orders %s and a wallet of %d" % (
            name, " ".join("%04X" % o for o in orders), wallet))


def npc_positions(lines, name_id):
    """frame -> (x, z) of the [POS] lines of one NPC."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 9 and p[0] == "[POS]" and p[3] == "npc" and p[4] == name_id:
            out[int(p[2])] = (float(p[6]), float(p[8]))
    return out


def check_first_day(lines, name):
    """After the tour the player stands in the houses' block (the block row
    from z 1280 on), beside the guide, with the four houses of the disc's
    plaza around; then she stands at the first house's door."""
    pos = player_positions(lines)
    guide = npc_positions(lines, "D014")
    frame = 1103
    if frame not in pos or frame not in guide:
        raise Failure("%s: no player or guide at frame %d" % (name, frame))
    (x, z), (gx, gz) = pos[frame][:2], guide[frame]
    if z < 1280:
        raise Failure("%s: the player at %.0f,%.0f is still north of the houses' block" % (name, x, z))
    if abs(gx - x) + abs(gz - z) > 80:
        raise Failure("%s: the player at %.0f,%.0f is not beside the guide at %.0f,%.0f" % (name, x, z, gx, gz))
    houses = structure_positions(lines).get(frame, {})
    for item, hx, hz in make_e2e_disc.plaza_house_places():
        if houses.get(item) != (hx, hz):
            raise Failure("%s: house %04X at %s, not at %d,%d" % (name, item, houses.get(item), hx, hz))
    door = make_e2e_disc.plaza_house_door(0x5800)
    x, z = pos.get(1331, (None, None, None))[:2]
    if x is None or abs(x - door[0]) > 20 or abs(z - door[1]) > 20:
        raise Failure("%s: at frame 1331 the player at %s,%s is not at the first house's door %s" % (name, x, z, door))
    # In the room she stands where its door record puts her.
    room = make_e2e_disc.FIRST_ROOM_PLAYER_PLACE
    if pos.get(1341, (None, None))[:2] != (float(room[0]), float(room[2])):
        raise Failure("%s: at frame 1341 the player is at %s, not at the room's door %s" % (name, pos.get(1341), room))
    # Out again she is back in the town, in front of the first house, the
    # guide beside her.
    if scenes_at(lines).get(1441) != 7:
        raise Failure("%s: at frame 1441 the scene is %s, not the town" % (name, scenes_at(lines).get(1441)))
    (x, z), (gx, gz) = pos.get(1441, (0, 0, 0))[:2], guide.get(1441, (0, 0))
    if abs(x - door[0]) > 60 or abs(z - door[1]) > 60 or abs(gx - x) + abs(gz - z) > 100:
        raise Failure("%s: at frame 1441 the player at %.0f,%.0f and the guide at %.0f,%.0f are not at the first "
                      "house's door %s" % (name, x, z, gx, gz, door))
    # The money bag was in her pockets for the payment and is gone after it.
    pockets = pockets_at(lines)
    if pockets.get(1441, [None])[0] != "2100" or any(item != "0000" for item in pockets.get(1521, ["?"])):
        raise Failure("%s: the pockets before and after the payment are %s and %s" %
                      (name, pockets.get(1441), pockets.get(1521)))
    # He walks off the square after the payment: gone, the loan set (it was
    # not yet at the payment).
    if 2120 in guide or 1521 not in guide:
        raise Failure("%s: the guide at the payment %s and after his walk off %s" %
                      (name, guide.get(1521), guide.get(2120)))
    loans = loans_at(lines)
    if loans.get(1521) == FIRST_LOAN or loans.get(2120) != FIRST_LOAN:
        raise Failure("%s: the loan at the payment %s and after the guide left %s, not %d" %
                      (name, loans.get(1521), loans.get(2120), FIRST_LOAN))
    check_first_job(lines, name)


def first_job_words(lines):
    """frame -> the words of the [POS] first job line ("[POS] frame F first
    job J progress P to T item I friends N of M haddoch H")."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) > 11 and p[0] == "[POS]" and p[3:5] == ["first", "job"]:
            out[int(p[2])] = p
    return out


def first_jobs_at(lines):
    """frame -> (job, progress, item) of the [POS] first job lines."""
    return {f: (int(p[5]), int(p[7]), p[11]) for f, p in first_job_words(lines).items()}


def check_first_job(lines, name):
    """The shop stands where the walk to it went (the block the POS names,
    the building at its place), she walked in (the shop's scene, at its
    door) and the owner's first talk gave the first job, the work clothes
    (job 0 under way), into her first pocket; before it no job ran. Then
    the clothes job's end and the planting's start."""
    shop = make_e2e_disc.first_shop_place()
    if structure_positions(lines).get(2120, {}).get(make_e2e_disc.SHOP_ITEM) != shop[1:]:
        raise Failure("%s: the shop is at %s, not %s" % (name, structure_positions(lines).get(2120), shop))
    if not any(line.rstrip("\n") == "[POS] frame 2120 shop block %d,%d" % shop[0] for line in lines):
        raise Failure("%s: no shop block %d,%d at frame 2120" % ((name,) + shop[0]))
    scenes, pos = scenes_at(lines), player_positions(lines)
    if scenes.get(3242) != 9 or pos.get(3242, (None, None))[:2] != (float(make_e2e_disc.SHOP_PLAYER_PLACE[0]),
                                                                    float(make_e2e_disc.SHOP_PLAYER_PLACE[2])):
        raise Failure("%s: at frame 3242 scene %s, player %s: not inside the shop's door" %
                      (name, scenes.get(3242), pos.get(3242)))
    jobs, pockets = first_jobs_at(lines), pockets_at(lines)
    if jobs.get(2120) != (-1, 0, "0000") or jobs.get(3242) != (0, 2, "2410"):
        raise Failure("%s: the first job before the shop %s and after his talk %s" %
                      (name, jobs.get(2120), jobs.get(3242)))
    if pockets.get(3242, [None])[0] != "2410" or any(item != "0000" for item in pockets[3242][1:]):
        raise Failure("%s: the pockets after his talk are %s" % (name, pockets.get(3242)))
    # Wearing the clothes finishes the job (progress 0); his next talk ends
    # it and starts the planting (job 1 under way): her old shirt in the
    # first pocket, then seven flower seeds (2902-290A) and three saplings.
    if jobs.get(3440) != (0, 0, "2410") or pockets.get(3440, [None])[0] in ("2410", "0000"):
        raise Failure("%s: after dressing the job is %s, the pockets %s" % (name, jobs.get(3440), pockets.get(3440)))
    planting = pockets.get(3531, [])
    seeds = [item for item in planting[1:8] if 0x2902 <= int(item, 16) <= 0x290A]
    if (jobs.get(3531, (None,))[:2] != (1, 2) or planting[:1] != pockets[3440][:1] or len(seeds) != 7 or
            planting[8:11] != ["2900"] * 3 or planting[11:] != ["0000"] * 4):
        raise Failure("%s: after his second talk the job is %s, the pockets %s" % (name, jobs.get(3531), planting))
    # Out again, she stands in front of the shop's door (40 west and 40
    # south of the building), the planting still to do.
    x, z = pos.get(3740, (None, None))[:2]
    if scenes.get(3740) != 7 or x is None or abs(x - (shop[1] - 40)) > 40 or abs(z - (shop[2] + 40)) > 40:
        raise Failure("%s: at frame 3740 scene %s, the player at %s,%s: not out in front of the shop" %
                      (name, scenes.get(3740), x, z))
    if jobs.get(3740, (None,))[:2] != (1, 2):
        raise Failure("%s: outside the job is %s, not the planting under way" % (name, jobs.get(3740)))
    check_planting(lines, name)


# The units of the town she plants on, in the order of the script: the
# sapling south-west of her door, six flowers south of it, and a flower
# and two saplings beside the house south of hers (the second on the free
# unit east of the first).
PLANTED_UNITS = [(2020, 1580), (2140, 1500), (2100, 1540), (2140, 1540), (2060, 1580), (2100, 1580), (2140, 1580),
                 (2140, 1700), (2140, 1740), (2180, 1740)]


def check_planting(lines, name):
    """Every seed and sapling went from her pockets into the ground: the
    planting is done (job 1, progress 0) with only her old shirt left in
    her pockets; the units she planted hold seven flowers (each seed's
    flower, 0x0845-0x084D) and three saplings (0x0800), and no other unit
    of the dump changed. Back in the shop, his talk ends the planting and,
    as she knows only one villager of six, gives the greeting job (job 9
    under way); outside she stands in front of the shop with it."""
    jobs, pockets, scenes, pos = first_jobs_at(lines), pockets_at(lines), scenes_at(lines), player_positions(lines)
    if jobs.get(5984, (None,))[:2] != (1, 0) or pockets.get(5984, [None])[1:] != ["0000"] * 14:
        raise Failure("%s: after the planting the job is %s, the pockets %s" % (name, jobs.get(5984),
                                                                               pockets.get(5984)))
    dumps = fg_dumps(lines)
    if len(dumps) != 2:
        raise Failure("%s: %d item-layer dumps, not one before and one after the planting" % (name, len(dumps)))
    before, after = dumps
    planted = [fg_row(after, z, x) for x, z in PLANTED_UNITS]
    flowers = [item for item in planted if 0x0845 <= int(item, 16) <= 0x084D]
    if len(flowers) != 7 or planted.count("0800") != 3 or any(fg_row(before, z, x) != "0000" for x, z in
                                                                PLANTED_UNITS):
        raise Failure("%s: the planted units held %s and hold %s" %
                      (name, [fg_row(before, z, x) for x, z in PLANTED_UNITS], planted))
    changed = [(x, z) for z in range(1500, 1741, 40) for x in range(1980, 2221, 40)
               if fg_row(before, z, x) != fg_row(after, z, x)]
    if sorted(changed) != sorted(PLANTED_UNITS):
        raise Failure("%s: the planting changed the units %s" % (name, changed))
    if scenes.get(6652) != 9 or jobs.get(6652, (None,))[:2] != (1, 0):
        raise Failure("%s: at frame 6652 scene %s, the job %s: not in the shop with the planting done" %
                      (name, scenes.get(6652), jobs.get(6652)))
    if jobs.get(6741, (None,))[:2] != (9, 2) or jobs.get(6950, (None,))[:2] != (9, 2):
        raise Failure("%s: after his talk the job is %s, outside %s: not the greeting under way" %
                      (name, jobs.get(6741), jobs.get(6950)))
    shop = make_e2e_disc.first_shop_place()
    x, z = pos.get(6950, (None, None))[:2]
    if scenes.get(6950) != 7 or x is None or abs(x - (shop[1] - 40)) > 40 or abs(z - (shop[2] + 40)) > 40:
        raise Failure("%s: at frame 6950 scene %s, the player at %s,%s: not out in front of the shop" %
                      (name, scenes.get(6950), x, z))
    check_greeting_job(lines, name)


def greetings_at(lines):
    """frame -> (job, progress, target, friends, villagers, met the chief)
    of the [POS] first job lines."""
    return {f: (int(p[5]), int(p[7]), p[9], int(p[13]), int(p[15]), int(p[17]))
            for f, p in first_job_words(lines).items() if len(p) == 18}


# The listings after each greeting of the first day: (frame, the first job
# and its progress, how many villagers know her, whether she has met the
# chief). The first greeting comes before the first job; the others are the
# greeting job's, the chief before the last two villagers, who are out on
# their walks: the second one's greeting ends the job.
GREETED = [(2226, (-1, 0), 1, 0), (6741, (9, 2), 1, 0), (7672, (9, 2), 2, 0), (8472, (9, 2), 3, 0),
           (8732, (9, 2), 4, 0), (9041, (9, 2), 4, 1), (10843, (9, 2), 5, 1)]
LAST_GREETED = 11152
# The listing where she stands in the shrine's block: the walker stays there.
WALKER_FOUND = 10540
WALKER = "E019"


def walks_at(lines, frame):
    """{villager: (goal kind, (block x, z), status)} of the [POS] walk lines
    of the frame."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 11 and p[0] == "[POS]" and p[2] == str(frame) and p[3] == "walk":
            bx, bz = (int(v) for v in p[8].split(","))
            out[p[4]] = (int(p[6]), (bx, bz), int(p[10]))
    return out


def check_greeting_job(lines, name):
    """Each greeting makes one more of the town's six villagers know her,
    and the chief is met before the last: the greeting job is done
    (progress 0) with the last greeting, and not before. The last villager
    is out on its walk: the listing as she comes up to it names the block
    it stands in as its walk's goal, where it stays (status 2)."""
    jobs = greetings_at(lines)
    for frame, job, friends, chief in GREETED:
        if jobs.get(frame, (None,) * 6)[:2] != job or jobs[frame][3:] != (friends, 6, chief):
            raise Failure("%s: at frame %d the first job is %s, not %s with %d of 6 villagers knowing her and the "
                          "chief met %d" % (name, frame, jobs.get(frame), job, friends, chief))
    if jobs.get(LAST_GREETED, (None,) * 6)[:2] != (9, 0) or jobs[LAST_GREETED][3:] != (6, 6, 1):
        raise Failure("%s: after the last greeting the first job is %s: not the greeting job done" %
                      (name, jobs.get(LAST_GREETED)))
    walk = walks_at(lines, WALKER_FOUND).get(WALKER)
    x, _, z = people_at(lines, WALKER_FOUND).get(int(WALKER, 16), (None, None, None))
    there = None if x is None else (int(x // 640), int(z // 640))
    if walk is None or walk[1] != there or walk[2] != 2:
        raise Failure("%s: at frame %d the walk of %s is %s, it stands in block %s" %
                      (name, WALKER_FOUND, WALKER, walk, there))


def mark_over(villager):
    """The exclamation mark over the villager's head as its goodbye types."""
    return ("the exclamation mark over " + villager,
            lambda line: line.startswith("[PC] npc %s: mark 7 at " % villager))


def first_save_made(line):
    p = line.split()
    return (len(p) == 11 and p[:2] == ["[AUTOSAVE]", "frame"] and p[3:6] == ["the", "first", "save,"]
            and p[7:] == ["frames", "after", "the", "villager"])


# The loan of the house the guide gives a new player.
FIRST_LOAN = 17400


def loans_at(lines):
    """frame -> the loan of the [POS] house lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) > 15 and p[0] == "[POS]" and p[3] == "house" and p[14] == "loan":
            out[int(p[2])] = int(p[15])
    return out


def pos_records(lines, frame):
    """What the [POS] listing of that frame says of the town's records: the
    villagers' house lines, the house line (loan, wallet), the pockets and
    the first job's line with its count of villagers who know the player;
    each line without its frame."""
    kinds = ("home", "house", "pockets", "first")
    out = []
    for line in lines:
        p = line.split()
        if len(p) > 3 and p[0] == "[POS]" and p[2] == str(frame) and p[3] in kinds:
            out.append(" ".join(p[3:]))
    return out


def friends_of(records):
    """The count of villagers who know the player, from the first job's line."""
    for line in records:
        p = line.split()
        if p[:2] == ["first", "job"] and "friends" in p:
            return int(p[p.index("friends") + 1])
    return None


def remembered_players(image):
    """The names of the town's players that some villager's memory holds."""
    players = [image[card_layout.PLAYERS + card_layout.PLAYER_SIZE * i:][:16] for i in range(4)]
    # An empty record: a blank name and no town (id 0xFFFF).
    players = [pid for pid in players if struct.unpack_from("<H", pid, 14)[0] != 0xFFFF]
    known = set()
    for v in range(card_layout.ANIMAL_NUM):
        record = image[card_layout.ANIMALS + card_layout.ANIMAL_SIZE * v:][:card_layout.ANIMAL_SIZE]
        for m in range(7):
            memory = record[24 + 200 * m:][:16]
            known.update(pid[:card_layout.NAME_LEN] for pid in players if memory == pid)
    return known


def checked_town_images(folder, name):
    """The town images of card A as the first run left it and as the
    follow-up run left it, each card first passing tools/check_card.py."""
    images = []
    for card in (os.path.join(folder, CARD_BEFORE_THEN), os.path.join(folder, CARD_A)):
        done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("%s: check_card.py %s: %s" % (name, card, done.stdout.strip()))
        with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
            images.append(f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART])
    return images


def unchanged_between_saves(saved, again_saved, pockets, letters, name):
    """The player's pockets to loan, her letters and the villagers' records
    are byte for byte the same in the two saved town images."""
    for what, at, size in ((pockets, *POCKETS_TO_LOAN), (letters, *LETTERS),
                           ("the villagers' records", card_layout.ANIMALS,
                            card_layout.ANIMAL_SIZE * card_layout.ANIMAL_NUM)):
        if saved[at:at + size] != again_saved[at:at + size]:
            differ = [hex(i) for i in range(size) if saved[at + i] != again_saved[at + i]][:8]
            raise Failure("%s: %s changed between the saves at %s" % (name, what, differ))


def check_first_day_again(first, again, folder, name):
    """Saves before the first villager was met were refused. The second
    start finds the first day as it ended: she stands at her door (where a
    start at home puts her; the day ended below the cliff), and the first
    run's last listing and the second run's first one agree on the
    villagers' houses, her loan, wallet and pockets and on how many
    villagers know her; the greeting job is done, and her pockets hold
    only her old shirt. The card files pass the card check
    after each run; the saved town holds her in a villager's memory, and
    her record, letters and the villagers' records are as the first day
    saved them."""
    # Before she met a villager the game refused every save and nothing
    # reached the card.
    met = next((i for i, line in enumerate(first) if line.rstrip().endswith(": a villager met, the first save can be "
                                                                             "made")), len(first))
    early = [line.rstrip() for line in first[:met]
             if line.startswith("[AUTOSAVE]") and not differs_between_runs(line)]
    if not any(line.endswith(": not now (the Wobblet would not save either)") for line in early) or \
            any(line.endswith("(card A)") or "a new town file" in line for line in early):
        raise Failure("%s: the saves before the villager: %s" % (name, early))
    scenes, scenes2 = scenes_at(first), scenes_at(again)
    last = max((f for f in scenes if scenes[f] == 7), default=None)
    start = min((f for f in scenes2 if scenes2[f] == 7), default=None)
    if last is None or start is None:
        raise Failure("%s: no town listing in the first run (%s) or the second (%s)" % (name, last, start))
    (x, z, _), (lx, lz) = player_positions(again)[start], make_e2e_disc.plaza_house_door(0x5800)
    if (x - lx) ** 2 + (z - lz) ** 2 > 40 ** 2:
        raise Failure("%s: she starts at %.0f,%.0f, not at her door %.0f,%.0f" % (name, x, z, lx, lz))
    before, after = pos_records(first, last), pos_records(again, start)
    if before != after:
        differ = [(a, b) for a, b in zip(before, after) if a != b] or (before, after)
        raise Failure("%s: the records at the first day's end and at the second start differ: %s" % (name, differ))
    if not friends_of(before):
        raise Failure("%s: no villager knows her: %s" % (name, before))
    # The day's work is kept: the greeting job done, every villager knows
    # her and the chief is met; everything planted, nothing in her pockets
    # but her old shirt.
    job, pockets = greetings_at(again).get(start), pockets_at(again).get(start, [])
    if (job or (None,) * 6)[:2] != (9, 0) or job[3:] != (6, 6, 1) or pockets[:1] in ([], ["0000"]) or \
            pockets[1:] != ["0000"] * 14:
        raise Failure("%s: at the second start the first job is %s, the pockets %s" % (name, job, pockets))
    images = checked_town_images(folder, name)
    # The new town's file, made by the game's first save, shows the disc's
    # banner and station icon in the card directory.
    check_card_pictures(os.path.join(folder, CARD_A), name)
    saved, again_saved = images
    if not remembered_players(saved):
        raise Failure("%s: no villager's memory in the saved town holds a player" % name)
    unchanged_between_saves(saved, again_saved, "her pockets, wallet and loan", "her letters", name)


# The new town's shop (stage "first_day"): the new game drew the ranks of
# its five goods kinds, each one of the six permutations, and its renewal
# made the first stock (and the lottery, from the disc's lists: empty here,
# so no prizes) on the town's first day; the run logs them, and the card
# holds them as they were made.
NEW_SHOP_LINE = re.compile(r"\[PC\] shop: a new town's shop, ranks ((?:[0-9A-F]{2} ){4}[0-9A-F]{2}), "
                           r"lottery ((?:[0-9A-F]{4} ){2}[0-9A-F]{4}), stock((?: [0-9A-F]{4}){39})$")
SHOP_RANK_PERMUTATIONS = {36, 24, 33, 18, 6, 9}
SHOP_LOTTERY, SHOP_SIZE = 180, 220
NEW_SHOP_LEAST_GOODS = 5  # a tool, an umbrella, the bag of the day, a sapling and a seed


def check_new_town_shop(folder, name):
    """The shop record on card A after the first day: level 0, the ranks the
    new game drew, its first stock (made on the town's first day and left
    unsold) and lottery as the run logged them."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        made = [m for m in map(NEW_SHOP_LINE.match, (line.rstrip("\n") for line in f)) if m]
    if len(made) != 1:
        raise Failure("%s: %d new shops set up, not one" % (name, len(made)))
    ranks, lottery, stock = ([int(v, 16) for v in g.split()] for g in made[0].groups())
    if not set(ranks) <= SHOP_RANK_PERMUTATIONS or sum(1 for g in stock if g) < NEW_SHOP_LEAST_GOODS:
        raise Failure("%s: the new shop's ranks %s, its stock %s" % (name, ranks, made[0].group(3)))
    card_checked(os.path.join(folder, CARD_A), name)
    img = card_layout.read_town_image(os.path.join(folder, CARD_A))
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    shop = img[make_card_fixture.SHOP_RECORD:make_card_fixture.SHOP_RECORD + SHOP_SIZE]
    flags = struct.unpack_from("<H", shop, make_card_fixture.SHOP_FLAGS)[0]
    _, _, _, d, _, m, y = struct.unpack_from("<BBBBBBH", shop, make_card_fixture.SHOP_EXCHANGE_DAY)
    saved = {"ranks": list(shop[:5]), "stock": list(struct.unpack_from("<39H", shop, make_card_fixture.SHOP_GOODS)),
             "lottery": list(struct.unpack_from("<3H", shop, SHOP_LOTTERY)), "stock day": (y, m, d),
             "level": flags & 3, "renewed": flags >> 4 & 1}
    want = {"ranks": ranks, "stock": stock, "lottery": lottery, "stock day": (2026, 11, 1), "level": 0, "renewed": 1}
    if saved != want:
        raise Failure("%s: the card's shop %s, not as made %s" % (name, saved, want))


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


def wobblet_figure(view=WOBBLET_VIEW):
    """A check: the view shows the clay figure with its face and no clay
    lies outside the view."""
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
        outside = len(text_mask(body, (0, 0, SCREEN_W, SCREEN_H), clay)) - len(shown)
        if outside > 0:
            return "%d pixels of the Wobblet's figure lie outside its view" % outside
        return None
    return check


def wobblet_window(line):
    """A check: the Wobblet's line on its window and the figure beside it."""
    return all_of(text_at(line, 96.25, 33, dark_text, 0.875), wobblet_figure())


def wobblet_board(line):
    """A check: the board's first line and the figure beside it."""
    return all_of(text_at(line, 46, 54, board_ink), wobblet_figure(BOARD_VIEW))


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


MENU_UNITS_ACROSS = 0.975  # the menus' projection narrows x a little


def menu_units_box(corners, inset=2):
    """The screen pixels (x0, y0, x1, y1) inside a quad of menu units (from
    the centre, y up), `inset` pixels off its edges."""
    (x0, y0), (x1, y1) = corners
    left, right = (int(round(2 * (160 + MENU_UNITS_ACROSS * x))) for x in (x0, x1))
    top, bottom = (int(round(2 * (120 - y))) for y in (y1, y0))
    return (left + inset, top + inset, right - inset, bottom - inset)


def shows(pixels, corners, colour, least, what, inset=2):
    share = colour_share(pixels, menu_units_box(corners, inset), near_colour(colour))
    if share < least:
        return "%s shows %s on %.0f%% of its place %s" % (what, colour, 100 * share, corners)
    return None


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
# disc gives (make_e2e_disc.CATALOG_BOWL): its box in the bowl's colour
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


def check_commands(lines, name):
    """The warp in the player-select room changed no scene; the one in the
    town put ANNA where it said; the full pockets took no sixteenth item."""
    if sum(1 for line in lines if line.rstrip("\n") == "[PC] play_init: scene 27") != 1:
        raise Failure("%s: the warp indoors changed the scene" % name)
    pos = player_positions(lines)
    if pos.get(1400, (None, None))[:2] != (2000.0, 1400.0):
        raise Failure("%s: after the warp the player is at %s, not at 2000,1400" % (name, pos.get(1400)))
    if any("221F" in line for line in lines if line.startswith("[POS]")):
        raise Failure("%s: the sixteenth item went into the pockets" % name)


def pockets_at(lines):
    """frame -> the 15 pocket items of the [POS] pockets lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 19 and p[0] == "[POS]" and p[3] == "pockets":
            out[int(p[2])] = p[4:]
    return out


def fg_dumps(lines):
    """The item-layer dumps in order, each a list of its rows."""
    dumps, rows = [], []
    for line in lines:
        if line.startswith("[INPUT] fg z "):
            rows.append(line.rstrip("\n"))
            if len(rows) == 7:
                dumps.append(rows)
                rows = []
    return dumps


def fg_row(dump, z, x):
    """The item of the dump's unit at (x, z), as its four hex digits."""
    for row in dump:
        head, items = row.split(":", 1)
        if int(head.split()[-1]) == z:
            first = int(items.split("x from")[1].strip(" )"))
            return items.split()[(x - first) // 40]
    raise Failure("no row z %d in %s" % (z, dump))


def check_harvest(lines, name):
    """The fork leaves the third table's top (its unit taken by the table
    again) for her third pocket; nothing else on the layer changes."""
    pockets = pockets_at(lines)
    for frame, third in ((1200, "0000"), (1320, "2530")):
        if pockets.get(frame, [None] * 3)[2] != third:
            raise Failure("%s: the third pocket at %d is %s, not %s" % (name, frame, pockets.get(frame), third))
    dumps = fg_dumps(lines)
    if len(dumps) != 2:
        raise Failure("%s: %d item-layer dumps, not 2" % (name, len(dumps)))
    before, after = dumps
    if fg_row(before, 1740, 2900) != "2530" or fg_row(after, 1740, 2900) != "FFFF":
        raise Failure("%s: the fork's unit is %s, then %s" % (name, before[4], after[4]))
    if before[:4] + before[5:] != after[:4] + after[5:]:
        raise Failure("%s: more of the layer changed: %s -> %s" % (name, before, after))


def check_show(lines, name):
    """Her pockets are empty before she asks; from his answer on, and still
    after the show, the first holds one of the 55 songs."""
    pockets = pockets_at(lines)
    if pockets.get(1200, [None])[0] != "0000":
        raise Failure("%s: her first pocket before the talk is %s" % (name, pockets.get(1200)))
    for frame in (1400, 9800):
        first = pockets.get(frame, ["none"])[0]
        if not (first != "none" and 0x2A00 <= int(first, 16) <= 0x2A36):
            raise Failure("%s: her first pocket at %d is %s, not a song" % (name, frame, first))


def wallets_at(lines):
    """frame -> the wallet of the [POS] wallet lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 5 and p[0] == "[POS]" and p[3] == "wallet":
            out[int(p[2])] = int(p[4])
    return out


def check_turnips(lines, name):
    """The bundle of ten (2F00) in her first free pocket, nothing else of
    the pockets changed, and the wallet lower by exactly ten times the
    Sunday price of 100, once: the hand-over that follows gives nothing
    twice."""
    pockets, wallets = pockets_at(lines), wallets_at(lines)
    before, after, later = pockets.get(1310), pockets.get(1340), pockets.get(1350)
    if before is None or after is None or later is None:
        raise Failure("%s: pockets not listed at 1310, 1340 and 1350" % name)
    free = before.index("0000")
    want = before[:free] + ["2F00"] + before[free + 1:]
    if after != want or later != want:
        raise Failure("%s: pockets %s, then %s and %s; want %s" % (name, before, after, later, want))
    got = [wallets.get(f) for f in (1310, 1340, 1350)]
    if got != [1000, 0, 0]:
        raise Failure("%s: the wallet at 1310, 1340 and 1350 is %s, not 1000, 0, 0" % (name, got))


def ghost_talk(first):
    """A line of the ghost's talk from the five starting at first."""
    def match(line):
        head, _, number = line.rstrip("\n").rpartition(" ")
        return head == "[PC] npc D06F: talk" and number.isdigit() and first <= int(number) < first + 5
    return match


def check_ghost(lines, name):
    """He is gone once, and after that says nothing more; before 4:00 he
    neither leaves nor says farewell."""
    ghost = [line.rstrip("\n") for line in lines if line.startswith("[PC] npc D06F: ")]
    if ghost.count("[PC] npc D06F: gone") != 1 or ghost[-1] != "[PC] npc D06F: gone":
        raise Failure("%s: the ghost's lines end %s; want one \"gone\" at the end" % (name, ghost[-4:]))
    farewells = [line for line in lines if ghost_talk(11997)(line)]
    if len(farewells) != 1:
        raise Failure("%s: %d farewells, not one" % (name, len(farewells)))


def check_castaway(lines, name):
    """His one piece of furniture (1004) comes into her first free pocket
    in the talk where he gives it and stays the only change: no later talk
    gives it again."""
    pockets = pockets_at(lines)
    if 1100 not in pockets:
        raise Failure("%s: pockets not listed at 1100" % name)
    before = pockets[1100]
    free = before.index("0000")
    given = before[:free] + ["1004"] + before[free + 1:]
    seen = [pockets[f] for f in sorted(pockets) if f >= 1100]
    changes = [p for p in seen if p != before]
    if not changes or any(p != given for p in changes):
        raise Failure("%s: pockets %s become %s; want %s once" % (name, before, changes[:3], given))
    if seen[-1] != given:
        raise Failure("%s: at the end the pockets are %s, not %s" % (name, seen[-1], given))


FORTUNE_LINE = re.compile(r"\[PC\] npc D00C: fortune [0-5]$")
FORTUNE_GONE = re.compile(r"\[PC\] fortune: ([1-5]) of 2026-11-01 gone$")


def check_fortune(lines, name):
    """49 bells are refused and kept; 50 pay for one telling, whose message
    (2420 + the draw) follows its fortune, and leave none."""
    wallets = wallets_at(lines)
    got = [wallets.get(f) for f in (1400, 1510, 1540)]
    if got[1:] != [49, 0]:
        raise Failure("%s: the wallet at 1510 and 1540 is %s, not 49 and 0" % (name, got[1:]))
    told = [line.rstrip("\n") for line in lines if FORTUNE_LINE.match(line.rstrip("\n"))]
    if len(told) != 1:
        raise Failure("%s: %d fortunes told, not one" % (name, len(told)))
    fortune = int(told[0].split()[-1])
    talks = [line.rstrip("\n") for line in lines if line.startswith("[PC] npc D00C: talk ")]
    want = "[PC] npc D00C: talk %d" % (2420 + fortune)
    if not talks or talks[-1] != want:
        raise Failure("%s: her last line is %s, not %s" % (name, talks[-1:] or None, want))
    # The fortune told is the one that ends when the next day comes, once.
    gone = [FORTUNE_GONE.match(line.rstrip("\n")) for line in lines]
    gone = [int(m.group(1)) for m in gone if m]
    if gone != [fortune]:
        raise Failure("%s: fortunes gone %s, not the one told (%d)" % (name, gone, fortune))


def check_halloween(lines, name):
    """The candy leaves her pockets with the first visitor, who plays no
    trick; the second, given nothing, plays one trick: the costume."""
    pockets = pockets_at(lines)
    if pockets.get(1011, [None])[0] != "2806":
        raise Failure("%s: the candy is not in her first pocket at 1011: %s" % (name, pockets.get(1011)))
    for frame in (1100, 1140):
        if pockets.get(frame) != ["0000"] * 15:
            raise Failure("%s: her pockets at %d are %s, not empty" % (name, frame, pockets.get(frame)))
    tricks = [line.rstrip("\n") for line in lines if re.match(r"\[PC\] npc D02[0-4]: trick (?!or)", line)]
    if tricks != ["[PC] npc D021: trick cloth 2411"]:
        raise Failure("%s: the tricks played are %s, not the second visitor's costume" % (name, tricks))


def check_present(lines, name):
    """The golden rod (223C) comes into her first free pocket once, before
    the visitor leaves, and stays; he leaves once."""
    pockets = pockets_at(lines)
    town_day = ["2200", "2202"] + ["0000"] * 13
    want = ["2200", "2202", "223C"] + ["0000"] * 12
    got = [pockets.get(f) for f in (1000, 1020, 3990)]
    if got != [want] * 3:
        raise Failure("%s: her pockets at 1000, 1020 and 3990 are %s; want %s (from %s)" % (name, got, want, town_day))
    gone = [line for line in lines if line.rstrip("\n") == "[PC] npc D073: gone"]
    if len(gone) != 1:
        raise Failure("%s: the visitor left %d times, not once" % (name, len(gone)))


def chat_after_gift(line):
    text = line.rstrip("\n")
    return text.startswith("[PC] npc D064: talk ") and 9226 <= int(text.split()[-1]) <= 9231


SNOWMAN_LINE = re.compile(r"\[PC\] snowman: result ([0-3]), message (\d+), record ([0-2])$")


def snowball_pushed(line):
    """A snowball grown past a fifth of its size, pushed."""
    m = re.match(r"\[PC\] snowball: part [01] ratio (\d+\.\d+), pushed$", line.rstrip())
    return m is not None and float(m.group(1)) > 0.2


def positions_at(lines, frame, kind, name):
    """(x, z) of the POS line of that frame for an actor of that kind and
    name ("player 0000", "ball 800E"), or None."""
    for p in (line.split() for line in lines):
        if len(p) >= 9 and p[:5] == ["[POS]", "frame", str(frame), kind, name] and p[5] == "x" and p[7] == "z":
            return int(p[6]), int(p[8])
    return None


def check_snow(lines, name):
    """The snowball crossed the block's edge with her both ways and lay
    beside her after each crossing; the snowman's message is one of its
    result's three, and once she has left its block its record's item
    (0xA008 + 3 x record) stands on the unit where head and body stood."""
    made = [SNOWMAN_LINE.match(line.rstrip()) for line in lines]
    made = [m for m in made if m]
    if len(made) != 1:
        raise Failure("%s: %d snowmen made, not 1" % (name, len(made)))
    result, message, record = (int(g) for g in made[0].groups())
    if not 2209 + 3 * result <= message <= 2211 + 3 * result:
        raise Failure("%s: message %d for result %d" % (name, message, result))
    # Pushed over the block's south edge and back, the grown snowball lies
    # beside her in the block she crossed into.
    for frame, block in ((2740, (1, 2)), (3090, (1, 1))):
        her = positions_at(lines, frame, "player", "0000")
        ball = positions_at(lines, frame, "ball", "800E")
        if her is None or ball is None:
            raise Failure("%s: no position of her or the ball at %d" % (name, frame))
        if (her[0] // 640, her[1] // 640) != block or (ball[0] // 640, ball[1] // 640) != block:
            raise Failure("%s: at %d she is at %s and the ball at %s, not both in block %s" %
                          (name, frame, her, ball, block))
        if (her[0] - ball[0]) ** 2 + (her[1] - ball[1]) ** 2 > 45 ** 2:
            raise Failure("%s: at %d the ball at %s is not beside her at %s" % (name, frame, ball, her))
    balls = [(int(p[6]), int(p[8])) for p in (line.split() for line in lines)
             if len(p) == 9 and p[:4] == ["[POS]", "frame", "3411", "ball"]]
    spots = set(balls)
    if len(balls) != 2 or len(spots) != 1:
        raise Failure("%s: head and body at %s, not on one spot" % (name, sorted(spots)))
    x, z = spots.pop()
    dumps = fg_dumps(lines)
    if len(dumps) != 1:
        raise Failure("%s: %d item-layer dumps, not 1" % (name, len(dumps)))
    item = fg_row(dumps[0], z // 40 * 40 + 20, x // 40 * 40 + 20)
    if item != "%04X" % (0xA008 + 3 * record):
        raise Failure("%s: the snowman's unit holds %s, record %d" % (name, item, record))


def check_sign(lines, name):
    """The white sign leaves her third pocket for the unit east of her and
    comes back; ANNA's design sign stays where it stood; the ball she walks
    into is kicked away from her and comes to rest."""
    pockets = pockets_at(lines)
    for frame, third in ((1400, "251E"), (1600, "0000"), (1710, "251E")):
        if pockets.get(frame, [None] * 3)[2] != third:
            raise Failure("%s: the third pocket at %d is %s, not %s" % (name, frame, pockets.get(frame), third))
    dumps = fg_dumps(lines)
    if len(dumps) != 2:
        raise Failure("%s: %d item-layer dumps, not 2" % (name, len(dumps)))
    for dump, white in zip(dumps, ("0920", "0000")):
        if fg_row(dump, 1540, 2180) != white or fg_row(dump, 1540, 2020) != "0900":
            raise Failure("%s: the signs' row is %s" % (name, dump[3]))
    # The ball put down west of her lies there until she walks into it,
    # and is then kicked on west, away from her.
    balls = {int(p[2]): (int(p[6]), int(p[8])) for p in (line.split() for line in lines)
             if len(p) == 9 and p[:2] == ["[POS]", "frame"] and p[3:5] == ["ball", "8001"]}
    if balls.get(1714) != (2080, 1545):
        raise Failure("%s: before the kick the ball is at %s" % (name, balls.get(1714)))
    x, _ = balls.get(1760, (2080, 1545))
    if x > 2080 - 10:
        raise Failure("%s: after she walked into it the ball is at %s" % (name, balls.get(1760)))
    # Left alone it comes to rest on the town's ground near where it was
    # kicked, and keeps its place.
    rest = [balls.get(frame) for frame in (1840, 1880, 1920)]
    if None in rest or len(set(rest)) != 1:
        raise Failure("%s: the ball does not rest: %s" % (name, rest))
    rx, rz = rest[0]
    if (rx - 2080) ** 2 + (rz - 1545) ** 2 > 60 ** 2:
        raise Failure("%s: the ball rests at %s, far from where it was kicked" % (name, rest[0]))


def pocket_actions_shown(pixels):
    """A check: the list of what she can do with a pocket's item, its pale
    blue face right of the pockets, with violet text on its first row."""
    body = pixel_rows(pixels)
    face = text_mask(body, (290, 120, 400, 270), lambda c: c[2] >= 230 and c[1] >= 220 and c[0] <= 200)
    if len(face) < 0.6 * 110 * 150:
        return "the item's list covers %d pixels of its place" % len(face)
    ink = text_mask(body, (315, 156, 390, 180), lambda c: min(c) <= 110 and c[2] >= 150)
    if len(ink) < 40:
        return "the item's list shows no text on its first row (%d pixels)" % len(ink)
    return None


def room_outline_at(lit, dark):
    """A check: furniture mode's outline of the picked piece fills the room
    cell box `lit` (x0, y0, x1, y1 on the 640 x 480 shot) with its dark
    green face and leaves the box `dark` without it."""
    def face(c):
        return abs(c[0] - 30) <= 8 and abs(c[1] - 70) <= 10 and abs(c[2] - 40) <= 8

    def check(pixels):
        body = pixel_rows(pixels)
        for box, least, most in ((lit, 0.5, 1.0), (dark, 0.0, 0.05)):
            area = (box[2] - box[0]) * (box[3] - box[1])
            share = len(text_mask(body, box, face)) / area
            if not least <= share <= most:
                return "the outline covers %.0f%% of %s, not %.0f%% to %.0f%%" % (
                    100 * share, box, 100 * least, 100 * most)
        return None
    return check


# The room's cells on the furniture-mode shots of stage "touch_room" (its
# units 4,1 and 4,2 on the right, 1,1 on the left, clear of the hint line).
ROOM_CELL_41 = (415, 50, 465, 70)
ROOM_CELL_42 = (458, 90, 498, 110)
ROOM_CELL_11 = (165, 48, 225, 72)


# ANNA's ground floor (house 0, main floor, floor layer) in the town image.
ROOM_FLOOR_ITEMS = 41792 + 48


# Where the town image keeps the town's station kind (0-14), which picks the
# town file's icon.
STATION_KIND = 0x22B18


def check_card_pictures(card, name):
    """The town file the game saved carries the disc's pictures: check_card.py
    --pictures finds none blank, the banner is the season banner's (all four
    seasons share one picture on the test disc) and the icon the one of the
    town's station kind, each with its palette."""
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), "--pictures", card],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: check_card.py --pictures: %s" % (name, done.stdout.strip()))
    with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
        data = f.read()
    kind = data[card_layout.MAIN + STATION_KIND]
    for what, at, (image, palette) in (("banner", card_layout.BANNER, card_pictures.picture(13)),
                                       ("icon", card_layout.ICON, card_pictures.picture(37 + kind))):
        if data[at:at + len(image) + len(palette)] != image + palette:
            raise Failure("%s: the town file's %s is not the disc's picture (station kind %d)" % (name, what, kind))


def check_touch_room_card(folder, name):
    """Card A passes tools/check_card.py and holds what the run logged: the
    piece at 1,1 turned once, 4,1 and 4,2 empty (moved, then stored), her
    pockets as the last [POS] line showed them, the stored piece among them."""
    card = os.path.join(folder, CARD_A)
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: check_card.py: %s" % (name, done.stdout.strip()))
    img = card_layout.read_town_image(card)
    if img is None:
        raise Failure("%s: no town image on card A" % name)

    def unit(x, z):
        return struct.unpack_from("<H", img, ROOM_FLOOR_ITEMS + 2 * (x + 16 * z))[0]

    room = {(x, z): unit(x, z) for x, z in ((1, 1), (4, 1), (4, 2))}
    if room != {(1, 1): 0x3139, (4, 1): 0, (4, 2): 0}:
        raise Failure("%s: her room on the card: %s" % (name, {k: "%04X" % v for k, v in room.items()}))
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        logged = [line.split()[4:] for line in f if line.startswith("[POS] frame 1800 pockets ")]
    pockets = ["%04X" % v for v in struct.unpack_from("<15H", img, card_layout.PLAYERS + 100)]
    if not logged or logged[-1] != pockets or "1E98" not in pockets:
        raise Failure("%s: her pockets on the card %s, logged %s" % (name, pockets, logged[-1:] or None))


def check_touch_day(lines, name):
    """The touch on the tree's front shook the apples down beside her and
    left the tree bare (0x0809)."""
    dumps = fg_dumps(lines)
    if len(dumps) != 1:
        raise Failure("%s: %d item-layer dumps, not 1" % (name, len(dumps)))
    if "2800 0000 2800" not in dumps[0][2] or "0809" not in dumps[0][3]:
        raise Failure("%s: no apples beside a bare tree after the touches: %s" % (name, dumps[0][2:4]))


def check_town_day(lines, name):
    """The shaken tree is bare (0x0809) with two apples (0x2800) beside it,
    which end in the pockets; the shovel, moved from the pockets to her
    hand, digs a hole (0x0011) where the first apple lay and fills it,
    leaving the ground as the pick-ups left it; the net, moved to her hand
    in turn, puts the shovel back into its pocket and swings at nothing
    (pockets unchanged); the board opened and closed."""
    dumps = fg_dumps(lines)
    if len(dumps) != 4:
        raise Failure("%s: %d item-layer dumps, not 4" % (name, len(dumps)))
    shaken, picked, dug, filled = dumps
    # Rows z 1540 (where she stands) and z 1580 (the tree's).
    if "2800 0000 2800" not in shaken[2] or "0809" not in shaken[3]:
        raise Failure("%s: no apples beside a bare tree after the shake: %s" % (name, shaken[2:4]))
    if "2800" in " ".join(picked) or "0809" not in picked[3]:
        raise Failure("%s: apples left or the tree changed after the pick-ups: %s" % (name, picked[2:4]))
    if fg_row(dug, 1540, 2100) != "0011" or [r for r in dug if r != dug[2]] != [r for r in picked if r != picked[2]]:
        raise Failure("%s: no hole where the first apple lay, or more changed: %s" % (name, dug))
    if filled != picked:
        raise Failure("%s: the filled ground %s is not as before the hole %s" % (name, filled, picked))
    pockets = pockets_at(lines)
    for frame, want in ((1560, ["2200", "2202", "2800", "2800"]), (1760, ["2200", "0000", "2800", "2800"]),
                        (2300, ["2202", "0000", "2800", "2800"]), (2400, ["2202", "0000", "2800", "2800"])):
        if pockets.get(frame, [])[:4] != want or pockets.get(frame, [])[4:] != ["0000"] * 11:
            raise Failure("%s: the pockets at %d are %s" % (name, frame, pockets.get(frame)))


TOWN_IMAGE = card_layout.MAIN
# ANNA's record: pockets, their conditions, wallet and loan; her letters.
POCKETS_TO_LOAN = (card_layout.PLAYERS + 100, 56)
LETTERS = (card_layout.PLAYERS + 2220, 10 * 186)
WALLET = card_layout.PLAYERS + 148
# The tool in her hand.
HELD = card_layout.PLAYERS + 2164


def check_town_day_again(first, again, folder, name):
    """The second start finds the first day: ANNA at her door (where the
    start at home places her; the first day ended there), the same pockets,
    the same item layer around the tree; the card files pass the card check
    before and after, hold the net in her hand, and keep her record,
    wallet, letters and the villagers' records as the first day saved
    them."""
    pos, pockets, scenes = player_positions(first), pockets_at(first), scenes_at(first)
    last = max(f for f in pos if scenes.get(f) == 7)
    pos2, pockets2 = player_positions(again), pockets_at(again)
    if 1000 not in pos2:
        raise Failure("%s: no player at frame 1000" % name)
    x, z, _ = pos2[1000]
    lx, lz, _ = pos[last]
    if (x, z) != (2128.0, 1488.0) or (x - lx) ** 2 + (z - lz) ** 2 > 40 ** 2:
        raise Failure("%s: ANNA starts at %s, the first day ended at %s" % (name, (x, z), (lx, lz)))
    if pockets2.get(1000) != pockets[last]:
        raise Failure("%s: pockets %s, the first day's %s" % (name, pockets2.get(1000), pockets[last]))
    if fg_dumps(again)[-1] != fg_dumps(first)[-1]:
        raise Failure("%s: the tree's surroundings %s, not the first day's %s" % (name, fg_dumps(again)[-1],
                                                                                 fg_dumps(first)[-1]))
    images = checked_town_images(folder, name)
    saved, again_saved = images
    if struct.unpack_from("<I", saved, WALLET)[0] != 500:
        raise Failure("%s: the wallet holds %d bells, not 500" % (name, struct.unpack_from("<I", saved, WALLET)[0]))
    for image in images:
        if struct.unpack_from("<H", image, HELD)[0] != 0x2200:
            raise Failure("%s: she holds %04X, not the net" % (name, struct.unpack_from("<H", image, HELD)[0]))
    unchanged_between_saves(saved, again_saved, "ANNA's pockets and wallet", "ANNA's letters", name)


def check_fishing(lines, name):
    """One fish caught, the first carp; the second, pulled at before its
    bite, fled and left no fish in the block."""
    caught = [line for line in lines if line.startswith("[PC] player: caught fish")]
    if len(caught) != 1:
        raise Failure("%s: %d catches, not one: %s" % (name, len(caught), caught))
    left = [line.rstrip() for line in lines if line.startswith("[POS] frame 4250 fish")]
    if left:
        raise Failure("%s: a fish is still in the river after the pull: %s" % (name, left))


def check_insects(lines, name):
    """The cicada she netted never left its tree before the net came; the
    one she ran past is gone by the end."""
    fright = "[PC] insect: kind 4 leaves from x 1780 z 1778, escaping 0"
    early = [line.rstrip() for line in lines if line.startswith(fright)]
    if early:
        raise Failure("%s: the netted cicada took fright first: %s" % (name, early))
    if any(line.startswith("[POS] frame 2200 insect 4 slot 1") for line in lines):
        raise Failure("%s: the cicada she ran past is still on its tree" % name)


def check_insects_again(first, again, folder, name):
    """The card the insects run saved passes the card check and holds the
    cicada in ANNA's first pocket and the net in her hand."""
    for image in checked_town_images(folder, name):
        pocket, held = struct.unpack_from("<H", image, POCKETS_AT)[0], struct.unpack_from("<H", image, HELD)[0]
        if (pocket, held) != (0x2D04, 0x2200):
            raise Failure("%s: her first pocket holds %04X and her hand %04X, not the cicada and the net" %
                          (name, pocket, held))


# The second start's catch, a dace (kind 5): the disc has no model of its
# own for it, so it must show as the crucian carp's shape (FISH_COLOUR) where
# the listing puts it, as it flies out of the water and as she holds it up.
DACE_SHOTS = (("dace_out", 1920), ("dace_catch", 2200))
DACE_REACH = (1500, 2000, 2000)   # model units about the listed place, from 10 units below it
DACE_ITEM = 0x2305


def check_fishing_again(first, again, folder, name):
    """The card the fishing run saved on quitting passes the card check and
    holds the crucian carp in ANNA's first pocket and the rod in her hand;
    the second start leaves them so and adds the dace it caught in her third
    pocket, drawn as the carp while it flies out and while she holds it."""
    for shot, frame in DACE_SHOTS:
        camera, listed = camera_at(again, frame), fish_at(again, frame).get(0)
        if camera is None or listed is None or listed[0] != 5:
            raise Failure("%s: no camera or dace in slot 0 listed at frame %d" % (name, frame))
        (x, y, z) = listed[1]
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = sight_shown(pixels, (make_e2e_disc.FISH_COLOUR,), (x, y - 10, z), camera, DACE_REACH)
        if problem:
            raise Failure("%s: %s does not show the dace as the carp: %s" % (name, shot, problem))
    # Her line names the dace, not the carp (the line check alone takes a
    # longer line that starts alike).
    _, _, pixels = read_ppm(os.path.join(folder, "shots", "dace_catch.ppm"))
    if not line_problem(pixels, make_e2e_disc.FISH_CATCH_LINES[4903], MSG_TEXT_AT[0], MSG_TEXT_AT[1], dark_text,
                        "the line"):
        raise Failure("%s: dace_catch shows the carp's line" % name)
    images = checked_town_images(folder, name)
    for image, third in zip(images, (0, DACE_ITEM)):
        pocket, held = struct.unpack_from("<H", image, POCKETS_AT)[0], struct.unpack_from("<H", image, HELD)[0]
        if (pocket, held) != (0x2300, 0x2203):
            raise Failure("%s: her first pocket holds %04X and her hand %04X, not the carp and the rod" %
                          (name, pocket, held))
        if struct.unpack_from("<H", image, POCKETS_AT + 4)[0] != third:
            raise Failure("%s: her third pocket holds %04X, not %04X" %
                          (name, struct.unpack_from("<H", image, POCKETS_AT + 4)[0], third))


ISLAND_AT = make_card_fixture.HOMES + make_card_fixture.ISLAND_RECORD
ISLAND_FLAGS_AT = ISLAND_AT + make_card_fixture.ISLAND_FLAGS
ISLAND_VERSES_AT = ISLAND_AT + make_card_fixture.ISLAND_SPARE


def island_grid_item(image, grid, unit):
    ux, uz = unit
    return struct.unpack_from("<H", image, ISLAND_AT + make_card_fixture.ISLAND_GRIDS + 512 * grid +
                              2 * (uz * 16 + ux))[0]


def island_verses(lines):
    """The verses the boat demo sang, going out and coming back."""
    return [int(line.split()[5].rstrip(",")) for line in lines if line.startswith("[PC] boat demo: song verse")]


def check_island(lines, name):
    """Two trips, each with its song: out to the island and back."""
    verses = island_verses(lines)
    if len(verses) != 2:
        raise Failure("%s: %d songs sung, not one each way: %s" % (name, len(verses), verses))
    check_boatman_song(lines, name)


BOATMAN_UNIT = re.compile(r"\[PC\] npc D072: song unit (\d+) at (\d\.\d+), animation speed -?\d+\.\d+ to frame "
                          r"(-?\d+\.\d+) of (-?\d+\.\d+)-(-?\d+\.\d+)\n?")


def check_boatman_song(lines, name):
    """While he sings each way, his body animation keeps step with the song:
    once a unit of it the frame his step reached is the song's place in the
    unit (start + fraction x length, round the loop), unit after unit; from
    his arrival call on, the engine's own speed is back and he logs none."""
    trips, singing = [], False
    for line in lines:
        if line.startswith("[PC] boat demo: song verse "):
            trips.append([])
            singing = True
        elif line.startswith("[PC] boat demo: state 11"):
            singing = False
        m = BOATMAN_UNIT.fullmatch(line)
        if not m:
            continue
        if not singing:
            raise Failure("%s: his song's step after his arrival call: %s" % (name, line.rstrip()))
        unit, fraction, frame, start, end = int(m.group(1)), *(float(g) for g in m.group(2, 3, 4, 5))
        length = end - start
        off = (frame - start - fraction * length) % length if length > 0 else None
        if off is None or min(off, length - off) > 0.05:
            raise Failure("%s: at unit %d, %.3f of his song his animation stood at frame %.2f of %.2f-%.2f, not "
                          "%.2f" % (name, unit, fraction, frame, start, end, start + fraction * length))
        trips[-1].append(unit)
    if len(trips) != 2 or any(len(units) < 20 or units != list(range(units[0], units[0] + len(units)))
                              for units in trips):
        raise Failure("%s: his song's units each way were %s, not twenty or more in a row" % (name, trips))


def check_island_again(first, again, folder, name):
    """The card the island run saved passes the card check (and so does the
    one the second start saved) and holds what the trip left: the apple in
    ANNA's third pocket and gone from the island's ground, her island open
    to visitors (her yes at the pier), the verse sung each way kept for the
    next trip's choice, the boat back at the town's pier and the island's
    boat at the island's."""
    verses = island_verses(first)
    for image in checked_town_images(folder, name):
        pocket = struct.unpack_from("<H", image, POCKETS_AT + 4)[0]
        if pocket != make_card_fixture.APPLE:
            raise Failure("%s: her third pocket holds %04X, not the island's apple" % (name, pocket))
        if image[ISLAND_FLAGS_AT] != 0x03:
            raise Failure("%s: the island's flags are %02X, not there and open to visitors (03)" %
                          (name, image[ISLAND_FLAGS_AT]))
        kept = list(image[ISLAND_VERSES_AT:ISLAND_VERSES_AT + 2])
        if kept != verses:
            raise Failure("%s: the island keeps the verses %s, not the ones sung %s" % (name, kept, verses))
        for grid, unit, item in make_card_fixture.ISLAND_ITEMS:
            want = 0 if item == make_card_fixture.APPLE else item
            got = island_grid_item(image, grid, unit)
            if got != want:
                raise Failure("%s: the island's grid %d unit %s holds %04X, not %04X" % (name, grid, unit, got, want))
        bx, bz = make_card_fixture.DOCK_BLOCK
        ux, uz = make_card_fixture.DOCK_BOAT_UNIT
        at = card_layout.ITEM_GRIDS + ((bz - 1) * 5 + bx - 1) * card_layout.GRID_SIZE + 2 * (uz * 16 + ux)
        boat = struct.unpack_from("<H", image, at)[0]
        if boat != make_card_fixture.BOAT:
            raise Failure("%s: the pier's unit holds %04X, not the boat" % (name, boat))


def errand_jobs_at(lines):
    """frame -> (job, progress, target, item) of the [POS] first job lines."""
    return {f: (int(p[5]), int(p[7]), p[9], p[11]) for f, p in first_job_words(lines).items()}


SAVINGS = card_layout.PLAYERS + 4532
LETTER_TYPE_AT, LETTER_FREE = card_layout.PLAYERS + 2220 + 38, 255


def written_letter(lines, name):
    """The body of the letter the run wrote, as its log line gives it, with
    the spaces that fill it to its length."""
    for line in lines:
        m = re.fullmatch(r"\[PC\] letter: written, body((?: [0-9A-F]{2})+)\n?", line)
        if m:
            typed = bytes(int(h, 16) for h in m.group(1).split())
            return typed + b" " * (MAIL_BODY - len(typed))
    raise Failure("%s: no letter was written" % name)


MAIL_BODY = 110


def check_post_office_again(first, again, folder, name):
    """Both saves (as the post office run quit and, the next day, as the
    second start quit) pass the card check and keep the deposit, 3000 bells
    in ANNA's wallet and 2000 in her savings, and the letter she wrote: gone
    from her first letter place, kept by ELLA (the first villager) with the
    text she typed."""
    check_post_office_letters(again, folder, name)
    body = written_letter(first, name)
    for image in checked_town_images(folder, name):
        wallet, savings = struct.unpack_from("<I", image, WALLET)[0], struct.unpack_from("<I", image, SAVINGS)[0]
        if (wallet, savings) != (3000, 2000):
            raise Failure("%s: the card holds %d bells in the wallet and %d saved, not 3000 and 2000" %
                          (name, wallet, savings))
        if image[LETTER_TYPE_AT] != LETTER_FREE:
            raise Failure("%s: ANNA still carries her letter (type %d)" % (name, image[LETTER_TYPE_AT]))
        if body not in image[card_layout.ANIMALS:card_layout.ANIMALS + card_layout.ANIMAL_SIZE]:
            raise Failure("%s: ELLA's record does not keep the letter %r" % (name, body))


# The post office's letter folders on card A: the letters file the clerk
# wrote (its record after the file's comments and pictures), ELLA's letter
# to ANNA moved there from her second letter place.
POST_LETTERS_FILE = "PellavineIvra_LT0"
POST_LETTERS_SIZE, POST_LETTERS_RECORD_AT, POST_LETTERS_RECORD = 0xA000, 0x1460, 29856
POST_FOLDERS_AT, POST_FOLDERS, POST_FOLDER_LETTERS, POST_NAMES_AT = 84, 8, 20, 4
LETTER_SIZE = make_card_fixture.MAIL_SIZE
FIXTURE_LETTER_AT = card_layout.PLAYERS + make_card_fixture.PLAYER_LETTERS + \
    make_card_fixture.TOWN_FULL_PAPER_LETTER_SLOT * LETTER_SIZE
# The tag over a letter in the folders screen: to whom (its first row) and
# from whom (its second), at 0.75, dark on its yellow face (the glyphs'
# edges blend with it); the pockets' letter tag stands left of the
# folder's.
POST_TAG_ROWS = {"pockets": (128, 64, 128, 88), "folder": (188, 64, 188, 88)}
POST_TAG_SCALE = 0.75


def tag_text(c):
    return max(c) <= 160


def post_office_card_shots():
    """The letter's tag in the folders screen, as she moves ELLA's letter
    (pockets) and finds it in the first folder the next day; the clerk's
    line naming the card the letters were saved on."""
    def tag(where):
        to_x, to_y, from_x, from_y = POST_TAG_ROWS[where]
        return all_of(text_at(b"ANNA", to_x, to_y, tag_text, POST_TAG_SCALE, 2),
                      text_at(b"ELLA", from_x, from_y, tag_text, POST_TAG_SCALE, 2))
    saved = make_e2e_disc.POST_CARD_TEXTS[make_e2e_disc.POST_CARD_SAVED].replace(b"CARD", b"card A")
    return {"folders": all_of(tag("pockets"), card_letters_window),
            "folders_again": tag("folder"), "saved": talk_window([saved])}


# The card letter folders' window on the test disc (make_e2e_disc.CARD_LETTERS_*)
# at rest: its face and edge, and the chosen folder's mark on the first
# folder's tab at (97, 51).
def card_letters_window(pixels):
    edge, face = make_e2e_disc.CARD_LETTERS_COLOURS
    (x0, y0), (x1, y1) = make_e2e_disc.CARD_LETTERS_WINDOW
    (mx0, my0), (mx1, my1) = make_e2e_disc.CARD_LETTERS_MARK
    # Its lower part: the letter's tag stands over the upper one.
    problems = [shows(pixels, ((x0 + 4, y0 + 4), (x1 - 4, -40)), face, 0.9, "the letter folders' face"),
                shows(pixels, ((x1 - 4, y0 + 4), (x1, y1 - 4)), edge, 0.9, "the letter folders' edge", 1),
                shows(pixels, ((97 + mx0, 51 + my0), (97 + mx1, 51 + my1)), make_e2e_disc.CARD_LETTERS_MARK_COLOUR, 0.8,
                      "the chosen folder's mark")]
    return next((p for p in problems if p), None)


def check_post_office_letters(again, folder, name):
    """Card A holds the letters file the first run saved: its record whole
    (its words sum to 0), the folders unnamed, ELLA's letter byte for byte
    as the card fixture made it in the first folder's first place and every
    other place free; ANNA's second letter place is free in both town saves.
    The second start threw its changes away: the file is as the first run
    left it and no save of it was made."""
    path = os.path.join(folder, CARD_A, POST_LETTERS_FILE)
    if not os.path.exists(path):
        raise Failure("%s: card A has no %s" % (name, POST_LETTERS_FILE))
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != POST_LETTERS_SIZE:
        raise Failure("%s: the letters file holds %d bytes, not %d" % (name, len(data), POST_LETTERS_SIZE))
    record = data[POST_LETTERS_RECORD_AT:POST_LETTERS_RECORD_AT + POST_LETTERS_RECORD]
    if card_layout.word_sum(record) & 0xFFFF:
        raise Failure("%s: the letters file's check value is wrong" % name)
    if record[POST_NAMES_AT:POST_FOLDERS_AT] != b" " * (POST_FOLDERS_AT - POST_NAMES_AT):
        raise Failure("%s: the folders are named %r" % (name, record[POST_NAMES_AT:POST_FOLDERS_AT]))
    for place in range(POST_FOLDERS * POST_FOLDER_LETTERS):
        letter = record[POST_FOLDERS_AT + place * LETTER_SIZE:POST_FOLDERS_AT + (place + 1) * LETTER_SIZE]
        if place == 0:
            if letter != make_card_fixture.letter_from_villager():
                raise Failure("%s: the first folder's first letter is %r, not ELLA's" % (name, letter))
        elif letter[make_card_fixture.MAIL_TYPE] != LETTER_FREE:
            raise Failure("%s: folder %d place %d holds a letter" %
                          (name, place // POST_FOLDER_LETTERS + 1, place % POST_FOLDER_LETTERS))
    with open(os.path.join(folder, CARD_BEFORE_THEN, POST_LETTERS_FILE), "rb") as f:
        if f.read() != data:
            raise Failure("%s: the second start changed the letters file" % name)
    if any(line.startswith("[PC] card: PellavineIvra_LT") and " written " in line for line in again):
        raise Failure("%s: the second start saved the letters file" % name)
    for image in checked_town_images(folder, name):
        if image[FIXTURE_LETTER_AT + make_card_fixture.MAIL_TYPE] != LETTER_FREE:
            raise Failure("%s: ANNA still carries ELLA's letter" % name)


# The police box's lost and found on the card: twenty places.
POLICE_BOX_AT, POLICE_BOX_PLACES = 142036, 20


def check_police_again(first, again, folder, name):
    """The card as the police box run saved it keeps the shovel in ANNA's
    first pocket and the lost and found packed: the axe first, the rest
    empty."""
    for image in checked_town_images(folder, name):
        pocket = struct.unpack_from("<H", image, POCKETS_AT)[0]
        kept = struct.unpack_from("<%dH" % POLICE_BOX_PLACES, image, POLICE_BOX_AT)
        want = tuple(make_card_fixture.TOWN_FULL_LOST[1:]) + (0,) * (POLICE_BOX_PLACES - 1)
        if pocket != make_card_fixture.TOWN_FULL_LOST[0] or kept != want:
            raise Failure("%s: first pocket %04X, lost and found %s" % (name, pocket, " ".join("%04X" % i for i in kept)))


def check_villager_room_again(first, again, folder, name):
    """Both saves keep ELLA's record as the fixture made it: her id, town
    and name, and her home (the house the first run knocked at), so the
    second start read her room from the same record."""
    home = (3, 2) + tuple(make_card_fixture.TOWN_FULL_VILLAGER_HOUSE)
    home = home[:3] + (home[3] + 1,)
    for image in checked_town_images(folder, name):
        at = card_layout.ANIMALS
        npc = struct.unpack_from("<H", image, at)[0]
        kept = tuple(image[at + card_layout.ANIMAL_HOME + 1:at + card_layout.ANIMAL_HOME + 5])
        if npc != make_card_fixture.HOME_VILLAGER or kept != home or \
                image[at + 12:at + 18] != make_card_fixture.HOME_VILLAGER_NAME:
            raise Failure("%s: ELLA's record holds villager %04X, home %s, name %r" %
                          (name, npc, kept, bytes(image[at + 12:at + 18])))


# The outdoor officer's post: two units east of the police box's unit
# (make_card_fixture.py's BUILDINGS) in the block of ANNA's door, a unit's
# centre.
POLICE_OFFICER_PLACE = (640 * (make_card_fixture.DOOR_GRID % 5 + 1) + 40 * (2 + 2) + 20,
                        640 * (make_card_fixture.DOOR_GRID // 5 + 1) + 40 * 9 + 20)


def police_called_once(lines, name):
    """The officer outside calls her once, not again after the call."""
    calls = [line for line in lines if line.rstrip() == "[PC] npc D00D: talk %d" % make_e2e_disc.POLICE_CALL]
    if len(calls) != 1:
        raise Failure("%s: the officer outside called %d times" % (name, len(calls)))


# The curator: ANNA's pockets as the fixture fills them, less the places
# given away; the display record's fish and insect entries (a nibble each,
# the even entries in the low nibble; 1 for the town's first player).
MUSEUM_DISPLAY_AT = 143280
MUSEUM_FISH_AT, MUSEUM_INSECT_AT = MUSEUM_DISPLAY_AT + 21, MUSEUM_DISPLAY_AT + 46


def museum_pockets(*given):
    items = [0] * 15
    items[make_card_fixture.MUSEUM_BAIT_SLOT] = make_card_fixture.MUSEUM_BAIT
    for slot, item in make_card_fixture.DONATE_POCKETS.items():
        items[slot] = 0 if slot in given else item
    return " ".join("%04X" % i for i in items)


def museum_entry(image, at, n):
    return image[at + n // 2] >> (4 * (n & 1)) & 0xF


def check_museum_donate_again(first, again, folder, name):
    """Both saves hold the fish and the insect ANNA gave on display as
    hers, beside the fish the town had shown before, and her pockets without
    them."""
    fish = make_card_fixture.DONATE_FISH - 0x2300
    insect = make_card_fixture.DONATE_INSECT - 0x2D00
    for image in checked_town_images(folder, name):
        shown = (museum_entry(image, MUSEUM_FISH_AT, fish), museum_entry(image, MUSEUM_INSECT_AT, insect))
        if shown != (1, 1):
            raise Failure("%s: fish %d shown by %d, insect %d by %d, not both by ANNA (1)" %
                          (name, fish, shown[0], insect, shown[1]))
        for k, donor in make_card_fixture.MUSEUM_FISH.items():
            if museum_entry(image, MUSEUM_FISH_AT, k) != donor:
                raise Failure("%s: fish %d lost its giver %d" % (name, k, donor))
        pockets = " ".join("%04X" % v for v in struct.unpack_from("<15H", image, POCKETS_AT))
        if pockets != museum_pockets(6, 7):
            raise Failure("%s: pockets %s" % (name, pockets))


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


# The shops: the net (0x2200) the town's shop lays out, its price, and the
# shop record's goods list and sales on the card; a sold tool's place
# shows the sold-out sign 0xFE15.
SHOP_NET, SHOP_NET_PRICE, SHOP_SOLD_TOOL = 0x2200, 500, 0xFE15
SHOP_RECORD_AT = 140012
SHOP_GOODS_AT, SHOP_SALES_AT = SHOP_RECORD_AT + 22, SHOP_RECORD_AT + 192
POCKETS_AT = card_layout.PLAYERS + 100


def shop_offer_shown(pixels):
    """The clerk's offer of the net with its price, and the two answers."""
    offer = make_e2e_disc.SHOP_TEXTS[make_e2e_disc.SHOP_OFFER].replace(b"PRICE", b"%d" % SHOP_NET_PRICE)
    return talk_window([offer], [make_e2e_disc.SHOP_CHOICES[n] for n in sorted(make_e2e_disc.SHOP_CHOICES)])(pixels)


# The store's upper floor: the plain piece of furniture on its first
# furniture point (unit 3 of row 4), bought for its price with the lottery
# ticket of the month (November in the deterministic runs) into the next
# pocket; the furniture sold-out sign in its place. The shirts stand on the
# first two clothing points (row 10), the umbrella on the ground floor's
# umbrella point (unit 5 of row 11).
STORE_PIECE, STORE_PIECE_AT, STORE_SOLD_PIECE = 0x1010, (140, 180), 0xFE11
STORE_TICKET = 0x2C00 + 8 * (11 - 1)
STORE_MANNEQUIN_UNITS = [(100, 420), (140, 420)]
STORE_STAND_UNIT = (220, 460)
# The net on the ground floor's first tools point, seen on her way to it
# (the "goods" picture); the carpet on the upper floor's first carpet point,
# seen as she stands before the piece ("goods_upper").
STORE_NET_AT, STORE_NET_SEEN = (100, 140), 1350
STORE_CARPET_AT, STORE_CARPET_SEEN = (60, 140), 2250
# The upper floor clerk's offer, under the talk camera.
STORE_UPPER_OFFER_SEEN = 2280


def store_upper_offer_shown(pixels):
    """The upper floor clerk's offer of the piece with its price, and the
    two answers."""
    offer = make_e2e_disc.STORE_UP_TEXTS[make_e2e_disc.STORE_UP_OFFER].replace(
        b"PRICE", b"%d" % make_e2e_disc.STORE_UP_PIECE_PRICE)
    return talk_window([offer], [make_e2e_disc.SHOP_CHOICES[n] for n in sorted(make_e2e_disc.SHOP_CHOICES)])(pixels)


def store_upper_pockets():
    return " ".join(["2200", "%04X" % STORE_PIECE, "%04X" % STORE_TICKET] + ["0000"] * 12)


def store_upper_order():
    """The upper floor's clerk sells the piece: asked for, "Buy it", sold
    with the ticket; the wallet, the pockets and the sold-out sign."""
    x, z = STORE_PIECE_AT
    wallet = 5000 - SHOP_NET_PRICE - make_e2e_disc.STORE_UP_PIECE_PRICE
    return [
        ("the piece asked for", lambda line: line.startswith("[PC] clerk D026: action ") and
         line.rstrip().endswith(" -> 38")),
        exact("[PC] clerk D026: action 39 -> 40"),          # "Buy it"
        exact("[PC] clerk D026: action 40 -> 43"),          # sold, with a ticket
        exact("[POS] frame 2310 pockets " + store_upper_pockets()),
        exact("[POS] frame 2310 wallet %d" % wallet),
    ] + shop_goods_dumped([(SHOP_CARPET, STORE_CARPET_AT)]) + [
        ("the sold-out sign at %d,%d" % STORE_PIECE_AT,
         lambda line: line.startswith("[INPUT] fg z %4d: " % z) and
         line.split(": ", 1)[1].split()[3] == "%04X" % STORE_SOLD_PIECE),
    ]


def shop_purchase_order(scene, clerk, after, shelf, goods=()):
    """In by the shop's door to the room of `scene`, the clerk's hello, the
    goods (item, place) on the item layer's dumps, the net asked for and
    bought: 4500 bells left at frame `after`, the net's place on the shelf
    (world x, z) the sold-out sign."""
    x, z = shelf
    return [
        exact("[PC] play_init: scene 7"),
        exact("[PC] play_init: scene %d" % scene),
        exact("[PC] clerk %04X: action 1 -> 2" % clerk),            # the hello
    ] + shop_goods_dumped(goods) + [
        ("the net asked for", lambda line, clerk=clerk: line.startswith("[PC] clerk %04X: action " % clerk) and
         line.rstrip().endswith(" -> 38")),
        exact("[PC] clerk %04X: action 39 -> 40" % clerk),          # "Buy it"
        exact("[PC] clerk %04X: action 40 -> 42" % clerk),          # sold
        exact("[POS] frame %d pockets " % after + " ".join(["2200"] + ["0000"] * 14)),
        exact("[POS] frame %d wallet 4500" % after),
        ("the sold-out sign at %d,%d" % shelf,
         lambda line, x=x, z=z: line.startswith("[INPUT] fg z %4d: " % z) and
         line.split(": ", 1)[1].split()[3] == "FE15"),
    ]


# The goods on sale in each one-floor size, seen before the purchase (the
# "goods" picture at its frame): the net and, of another kind, the carpet
# the town's shop lays out beside it, each on the unit (world x, z) the
# floor design gives it; the item layer's dump lists both there.
SHOP_CARPET = 0x2600
SHOP_GOODS_SEEN = {"small": (1330, (220, 60), (180, 60)),
                   "convenience": (1330, (100, 220), (100, 140)),
                   "supermarket": (1400, (140, 260), (140, 220))}


def shop_goods_models(net, carpet):
    """(what, colour, box, place) of the net's and the carpet's models
    standing at their places."""
    d = make_e2e_disc
    return [("the net", d.NET_COLOUR, d.NET_BOX, net), ("the carpet", d.CARPET_COLOUR, d.CARPET_BOX, carpet)]


def shop_goods_dumped(goods):
    """The order's lines of item layer dumps: per row, in the order of the
    goods (item, (world x, z)), a dump line of that row with each of its
    goods at its place (one line for goods that share a row)."""
    rows = {}
    for item, (x, z) in goods:
        rows.setdefault(z, []).append((x, "%04X" % item))

    def row_holds(z, places):
        def matches(line):
            if not line.startswith("[INPUT] fg z %4d: " % z):
                return False
            units = line.split(": ", 1)[1].split()
            first = shop_dump_first_x(line)
            return all(0 <= (x - first) // 40 < 7 and units[(x - first) // 40] == item for x, item in places)
        return matches
    return [("%s on the dump's row z %d" % (" and ".join("%s at %d" % (item, x) for x, item in places), z),
             row_holds(z, places)) for z, places in rows.items()]


def goods_boxes_problem(pixels, lines, frame, models, shift=(0, 0)):
    """None when each model's box (its colour) shows where it stands
    (moved by `shift` units), else what is wrong with the first that does
    not."""
    for what, colour, box, (x, z) in models:
        found = colour_pixels(pixels, colour) if pixels is not None else []
        wrong = box_problem(found, lines, frame, x + 40 * shift[0], z + 40 * shift[1], box, make_e2e_disc.GOODS_SCALE)
        if wrong:
            return "%s at %d,%d: %s" % (what, x, z, wrong)
    return None


def check_goods_boxes(path, lines, frame, models, name):
    """The picture shows every model's box where it stands; the same check
    fails on a blank picture and with any one of them moved a unit west,
    east, north or south."""
    pixels = read_ppm(path)[2]
    shot = os.path.basename(path)
    wrong = goods_boxes_problem(pixels, lines, frame, models)
    if wrong:
        raise Failure("%s: %s does not show %s" % (name, shot, wrong))
    if goods_boxes_problem(None, lines, frame, models) is None:
        raise Failure("%s: the check of %s passes on a blank picture" % (name, shot))
    for k in range(len(models)):
        for shift in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if goods_boxes_problem(pixels, lines, frame, models[k:k + 1], shift) is None:
                raise Failure("%s: the check of %s passes with %s moved by %s" % (name, shot, models[k][0], shift))


# A shop's room is one block of floor from the world's origin (its ground
# model is in 1/16 world units), in the colour of the shop's ground kind.
# Of the screen's pixels whose line of sight meets that floor (a margin in
# from its edges and past the near plane) at least this share must show the
# floor's colour: the goods, ANNA and the wallet window cover the rest.
SHOP_FLOOR_SIDE = make_e2e_disc.GROUND_SIDE / 16
SHOP_FLOOR_COLOUR = make_e2e_disc.GROUND_KIND_COLOURS["shop"]
SHOP_FLOOR_MARGIN, SHOP_FLOOR_NEAREST, SHOP_FLOOR_STEP = 20.0, 60.0, 8
SHOP_FLOOR_FILLED = 0.75
# Under the talk camera the talkers stand near the eye and cover more of it.
TALK_FLOOR_FILLED = 0.6


def floor_pixels_in_view(camera, side):
    """The (x, y) pixels, on a grid of SHOP_FLOOR_STEP, whose line of sight
    from the eye meets the floor (height 0, x and z from 0 to `side`) a
    margin inside its edges and past the near plane."""
    eye, centre = camera
    f = [c - e for c, e in zip(centre, eye)]
    n = math.sqrt(sum(v * v for v in f))
    f = [v / n for v in f]
    r = (-f[2], 0.0, f[0])
    n = math.sqrt(r[0] ** 2 + r[2] ** 2)
    r = (r[0] / n, 0.0, r[2] / n)
    u = (r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0])
    t = math.tan(math.radians(CAMERA_FOVY) / 2)
    out = []
    for py in range(SHOP_FLOOR_STEP // 2, SCREEN_H, SHOP_FLOOR_STEP):
        for px in range(SHOP_FLOOR_STEP // 2, SCREEN_W, SHOP_FLOOR_STEP):
            a = (px - SCREEN_W / 2) / (SCREEN_W / 2) * t * SCREEN_W / SCREEN_H
            b = (SCREEN_H / 2 - py) / (SCREEN_H / 2) * t
            ray = [f[k] + a * r[k] + b * u[k] for k in range(3)]
            if ray[1] >= 0:
                continue
            depth = -eye[1] / ray[1]  # the distance along the view's axis
            x, z = eye[0] + depth * ray[0], eye[2] + depth * ray[2]
            if (depth >= SHOP_FLOOR_NEAREST and SHOP_FLOOR_MARGIN <= x <= side - SHOP_FLOOR_MARGIN and
                    SHOP_FLOOR_MARGIN <= z <= side - SHOP_FLOOR_MARGIN):
                out.append((px, py))
    return out


# The message window's place on the screen (x0, y0, x1, y1), its frame a
# little outside its face: a talk picture's floor lies behind it.
MSG_WINDOW_PLACE = (2 * MSG_FACE[0] - 16, 2 * MSG_FACE[1] - 16, 2 * (MSG_FACE[0] + MSG_FACE[2]) + 16,
                    2 * (MSG_FACE[1] + MSG_FACE[3]) + 16)


def choice_window_place(count):
    """The choice window's place on the screen for `count` answers, its
    frame a little outside its face."""
    left, top = choice_text_at(count, 0)
    return (2 * (left - 12) - 8, 2 * (top - 4) - 8, 2 * (left - 12 + 120) + 8, 2 * (top + 16 * count + 4) + 8)


def shop_floor_problem(pixels, lines, frame, covered=(), colour=SHOP_FLOOR_COLOUR, filled=SHOP_FLOOR_FILLED):
    """None when the floor's colour fills (the share `filled` of) the part
    of the picture where the room's floor is in view, leaving out the
    places (x0, y0, x1, y1) that windows cover, else what is wrong."""
    camera = camera_at(lines, frame)
    if camera is None:
        return "no camera listed at frame %d" % frame
    seen = [(px, py) for px, py in floor_pixels_in_view(camera, SHOP_FLOOR_SIDE)
            if not any(x0 <= px < x1 and y0 <= py < y1 for x0, y0, x1, y1 in covered)]
    if not seen:
        return "no floor in view"
    body = pixel_rows(pixels) if pixels is not None else None
    shown = 0
    if body is not None:
        for px, py in seen:
            at = 3 * (py * SCREEN_W + px)
            shown += all(abs(body[at + k] - colour[k]) <= PERSON_COLOUR_SLACK for k in range(3))
    if shown < filled * len(seen):
        return "%d of %d pixels over the floor in its colour" % (shown, len(seen))
    return None


def check_shop_floor(path, lines, frame, name, covered=(), colour=SHOP_FLOOR_COLOUR, filled=SHOP_FLOOR_FILLED):
    """The picture shows the room's floor (in `colour`) wherever it is in
    view (outside the places `covered` by windows); the same check fails on
    a blank picture."""
    shot = os.path.basename(path)
    wrong = shop_floor_problem(read_ppm(path)[2], lines, frame, covered, colour, filled)
    if wrong:
        raise Failure("%s: %s does not show the floor: %s" % (name, shot, wrong))
    if shop_floor_problem(None, lines, frame, covered, colour, filled) is None:
        raise Failure("%s: the floor check of %s passes on a blank picture" % (name, shot))


def shop_size_instance(script, card, scene, clerk, after, shelf, who):
    _, net, carpet = SHOP_GOODS_SEEN[who]
    order = shop_purchase_order(scene, clerk, after, shelf, [(SHOP_NET, net), (SHOP_CARPET, carpet)])
    return {
        "script": os.path.join(HERE, script),
        "disc": "town",
        "card": [card],
        "order": order + [
            exact("[PC] play_init: scene 7"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"offer": shop_offer_shown, "goods": None},
        "args": ["--autosave"],
    }


def shop_purchase_kept(image, name):
    """The saved town: 4500 bells and the net in ANNA's first pocket; the
    shop's first goods the sold-out sign, its sales the net's price."""
    wallet = struct.unpack_from("<I", image, WALLET)[0]
    pocket = struct.unpack_from("<H", image, POCKETS_AT)[0]
    goods = struct.unpack_from("<H", image, SHOP_GOODS_AT)[0]
    sales = struct.unpack_from("<I", image, SHOP_SALES_AT)[0]
    if (wallet, pocket, goods, sales) != (5000 - SHOP_NET_PRICE, SHOP_NET, SHOP_SOLD_TOOL, SHOP_NET_PRICE):
        raise Failure("%s: the card holds wallet %d, first pocket %04X, the shop's first goods %04X and sales "
                      "%d" % (name, wallet, pocket, goods, sales))


def check_shop_sizes(root, name):
    """Each size's card after the purchase, passing the card check; its
    "goods" picture before the purchase shows the net and the carpet where
    they stand, on the room's floor wherever it is in view."""
    for who in ("small", "convenience", "supermarket"):
        frame, net, carpet = SHOP_GOODS_SEEN[who]
        with open(os.path.join(root, who, "out.txt"), errors="replace") as f:
            lines = f.readlines()
        check_goods_boxes(os.path.join(root, who, "shots", "goods.ppm"), lines, frame, shop_goods_models(net, carpet),
                          "%s, %s" % (name, who))
        check_shop_floor(os.path.join(root, who, "shots", "goods.ppm"), lines, frame, "%s, %s" % (name, who))
        card = os.path.join(root, who, CARD_A)
        done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("%s, %s: check_card.py: %s" % (name, who, done.stdout.strip()))
        with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
            shop_purchase_kept(f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART], "%s, %s" % (name, who))


def check_shop_store_again(first, again, folder, name):
    """The card as the store run saved it (and as the second start, which
    saves nothing, left it) keeps both purchases: the wallet less both
    prices, the net, the piece and the ticket in her pockets, the stock
    with the two sold-out signs and the rest as it was, the sales of both."""
    piece_price = make_e2e_disc.STORE_UP_PIECE_PRICE
    want_goods = (SHOP_SOLD_TOOL, STORE_SOLD_PIECE) + make_card_fixture.STORE_GOODS[2:]
    for image in checked_town_images(folder, name):
        wallet = struct.unpack_from("<I", image, WALLET)[0]
        pockets = struct.unpack_from("<3H", image, POCKETS_AT)
        goods = struct.unpack_from("<%dH" % len(want_goods), image, SHOP_GOODS_AT)
        sales = struct.unpack_from("<I", image, SHOP_SALES_AT)[0]
        got = (wallet, pockets, goods, sales)
        want = (5000 - SHOP_NET_PRICE - piece_price, (SHOP_NET, STORE_PIECE, STORE_TICKET), want_goods,
                SHOP_NET_PRICE + piece_price)
        if got != want:
            raise Failure("%s: the card holds wallet, pockets, stock and sales %s, not %s" % (name, got, want))


# The furniture job (2 in the listing), the letter job after it (3), the
# villager the script walks to and her old shirt in the first pocket.
FURNITURE_JOB, LETTER_JOB, GREETING_JOB = 2, 3, 9
ERRAND_VILLAGER = "E000"
OLD_SHIRT, LETTER_PAPER = "2408", "2037"


# The sights' structures (tools/make_card_fixture.py SIGHTS) and their
# profiles: each is made once, as its own kind.
SIGHTS_MADE = {0x5843: 173, 0x5853: 258, 0x5855: 258, 0x583C: 169, 0x580D: 83, 0x584B: 188, 0x5817: 63}


def check_sights(lines, name):
    """Every sight is made as its profile and none is left unmade."""
    for item, profile in sorted(SIGHTS_MADE.items()):
        want = "[PC] structure: made 0x%04X (profile %d)" % (item, profile)
        if sum(1 for line in lines if line.rstrip() == want) != 1:
            raise Failure("%s: not once: %s" % (name, want))
    unmade = [line for line in lines if line.startswith("[PC] structure:") and "not made" in line]
    if unmade:
        raise Failure("%s: structures left unmade: %s" % (name, unmade[:3]))
    standing = structure_positions(lines).get(1000, {})
    missing = sorted(item for item in SIGHTS_MADE if item not in standing)
    if missing:
        raise Failure("%s: at frame 1000 no structure of %s" % (name, ", ".join("%04X" % i for i in missing)))
    pos = player_positions(lines)
    x, z = pos.get(2320, (0.0, 0.0, 0))[:2]
    if abs(x - 2420) > 20 or abs(z - 1700) > 20:
        raise Failure("%s: at frame 2320 the player is at %s, not past the bridge" % (name, (x, z)))


# The buildings' town's buildings and the profiles that make them.
BUILDINGS_MADE = {0x5804: 42, 0x5808: 56, 0x580C: 77, 0x584D: 143}


def check_buildings(lines, name):
    """Each building is first made as its profile and stands at frame
    1000; at frame 1300 the player has walked down to 2128,1800."""
    for item, profile in sorted(BUILDINGS_MADE.items()):
        want = "[PC] structure: made 0x%04X (profile %d)" % (item, profile)
        if sum(1 for line in lines if line.rstrip() == want) != 1:
            raise Failure("%s: not once: %s" % (name, want))
    standing = structure_positions(lines).get(1000, {})
    missing = sorted(item for item in BUILDINGS_MADE if item not in standing)
    if missing:
        raise Failure("%s: at frame 1000 no structure of %s" % (name, ", ".join("%04X" % i for i in missing)))
    x, z = player_positions(lines).get(1300, (0.0, 0.0, 0))[:2]
    if abs(x - 2128) > 20 or abs(z - 1800) > 20:
        raise Failure("%s: at frame 1300 the player is at %s, not south of her door" % (name, (x, z)))


def check_errand(lines, name):
    """The greeting job reported done at the start; the shop owner's talk
    gives the furniture job for the villager the script walks to, its
    item in her second pocket; while the inventory is open for the
    hand-over the job still waits, the item then leaves her pockets, and
    once the talk is over the job is done and the item is back in that
    pocket; the villager knows her from the talk on. Back at the shop the
    letter job names the other villager and brings the paper."""
    jobs, pockets = errand_jobs_at(lines), pockets_at(lines)
    rest = ["0000"] * 13

    def expect(frame, job, pocket_list, what):
        if jobs.get(frame) != job or pockets.get(frame) != pocket_list:
            raise Failure("%s: %s at %d: the job %s, the pockets %s" % (name, what, frame, jobs.get(frame),
                                                                       pockets.get(frame)))

    expect(1000, (GREETING_JOB, 0, "0000", "0000"), [OLD_SHIRT, "0000"] + rest, "the start")
    item = (jobs.get(1731) or (0, 0, "", "0000"))[3]
    if item == "0000":
        raise Failure("%s: the furniture job brought no item: %s" % (name, jobs.get(1731)))
    given = (FURNITURE_JOB, 2, ERRAND_VILLAGER, item)
    expect(1731, given, [OLD_SHIRT, item] + rest, "the job given")
    expect(2730, given, [OLD_SHIRT, item] + rest, "the inventory open")
    expect(2810, given, [OLD_SHIRT, "0000"] + rest, "the hand-over")
    expect(3151, (FURNITURE_JOB, 0, "0000", item), [OLD_SHIRT, item] + rest, "the delivery done")
    friends = {f: friends_of(pos_records(lines, f)) for f in (1731, 2730, 3741)}
    if friends != {1731: 0, 2730: 1, 3741: 2}:
        raise Failure("%s: villagers who know her: %s" % (name, friends))
    job, progress, target, _ = jobs.get(3741, (None, None, None, None))
    if (job, progress) != (LETTER_JOB, 2) or target in ("0000", ERRAND_VILLAGER):
        raise Failure("%s: after the delivery the job is %s" % (name, jobs.get(3741)))
    expect(3741, jobs[3741], [OLD_SHIRT, item, LETTER_PAPER] + rest[1:], "the letter job given")


# ANNA's pocket conditions, her first errand record (kind and type, progress,
# target) and a villager memory's player identity.
POCKET_CONDS = card_layout.PLAYERS + 132
ERRAND_RECORD = card_layout.PLAYERS + 1476
MEMORY, MEMORY_SIZE, MEMORY_NUM = 24, 200, 7


def check_errand_again(first, again, folder, name):
    """The second start finds the delivery's end: the letter job under way
    with its villager, and the same pockets, as the first run's last
    listing had them. The saved town passes the card check after each run;
    in it the furniture lies in her pocket as an ordinary item (condition
    0, no longer the job's), the paper beside it, her errand record is the
    letter job for that villager, and the villager she delivered to
    remembers her."""
    last, start = max(errand_jobs_at(first)), 1000
    if errand_jobs_at(again).get(start) != errand_jobs_at(first)[last]:
        raise Failure("%s: at the second start the job is %s, the first run ended with %s" % (
            name, errand_jobs_at(again).get(start), errand_jobs_at(first)[last]))
    if pockets_at(again).get(start) != pockets_at(first).get(last):
        raise Failure("%s: pockets %s, the first run's %s" % (name, pockets_at(again).get(start),
                                                             pockets_at(first).get(last)))
    target = int(errand_jobs_at(first)[last][2], 16)
    for image in checked_town_images(folder, name):
        conds = list(image[POCKET_CONDS:POCKET_CONDS + 3])
        if conds != [0, 0, 0]:
            raise Failure("%s: the first pockets' conditions are %s" % (name, conds))
        kind, state = image[ERRAND_RECORD], image[ERRAND_RECORD + 1]
        saved_target = struct.unpack_from("<H", image, ERRAND_RECORD + 12)[0]
        if (kind >> 2, kind & 3, (state >> 1) & 15, saved_target) != (LETTER_JOB + 1, 1, 2, target):
            raise Failure("%s: the saved errand record is %02X %02X for %04X" % (name, kind, state, saved_target))
        anna = image[card_layout.PLAYERS:card_layout.PLAYERS + 16]
        villagers = [image[card_layout.ANIMALS + card_layout.ANIMAL_SIZE * v:][:card_layout.ANIMAL_SIZE]
                     for v in range(card_layout.ANIMAL_NUM)]
        villager = next((v for v in villagers if struct.unpack_from("<H", v, 0)[0] == int(ERRAND_VILLAGER, 16)),
                        None)
        if villager is None or not any(
                villager[MEMORY + MEMORY_SIZE * m:][:16] == anna for m in range(MEMORY_NUM)):
            raise Failure("%s: villager %s does not remember ANNA" % (name, ERRAND_VILLAGER))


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
        count = sum_x = sum_y = 0
        for py in range(place[1], place[3]):
            row = 3 * SCREEN_W * py
            for px in range(place[0], place[2]):
                at = row + 3 * px
                if all(abs(body[at + i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3)):
                    count, sum_x, sum_y = count + 1, sum_x + px, sum_y + py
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
        count = sum_x = sum_y = 0
        for py in range(place[1], place[3]):
            row = 3 * SCREEN_W * py
            for px in range(place[0], place[2]):
                at = row + 3 * px
                if all(abs(body[at + i] - colour[i]) <= PERSON_COLOUR_SLACK for i in range(3)):
                    count, sum_x, sum_y = count + 1, sum_x + px, sum_y + py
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


# ---- The Korean patch installer (the "ko_patch" stage) ----

KO_PATCH_ZIP = os.path.join("patch", "Pellavine-ivra-Korean-patch.zip")
KO_IMAGE = "korean/Pellavine-ivra-Korean-test.iso"


def check_ko_installed(folder, name):
    """The new disc is in place, whole (the digest its manifest names) and
    without a leftover part file."""
    path = os.path.join(folder, KO_IMAGE)
    if not os.path.exists(path):
        raise Failure("%s wrote no %s" % (name, KO_IMAGE))
    if os.path.exists(path + ".part"):
        raise Failure("%s left %s.part" % (name, KO_IMAGE))
    with zipfile.ZipFile(os.path.join(folder, KO_PATCH_ZIP)) as z:
        manifest = json.loads(z.read("manifest.json"))
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if digest != manifest["target_sha256"]:
        raise Failure("%s wrote a Korean disc of sha256 %s, not the manifest's %s" % (name, digest,
                                                                                      manifest["target_sha256"]))


def ko_settings(text):
    """The settings switch Korean on and name the new disc."""
    lines = [line.strip() for line in text.splitlines()]
    for wanted in ("korean = 1", "ko_image = " + KO_IMAGE):
        if wanted not in lines:
            return "no line %r" % wanted
    return None


def check_ko_detected(first, again, folder, name):
    """Korean mode came with the Korean disc only: the start that installed
    it ran from the original."""
    if any(line.startswith("[PC] Korean patch detected") for line in first):
        raise Failure("%s found the Korean patch before it was installed" % name)



def check_ko_wait(lines, name):
    """The installer printed its success before the picture of its popup."""
    shot = next((i for i, line in enumerate(lines) if line.rstrip("\n").endswith(": saved shots/installed.ppm")),
                len(lines))
    if not any(line.rstrip("\n") == "[KO-PATCH] The Korean patch is installed." for line in lines[:shot]):
        raise Failure("%s: 'The Korean patch is installed.' did not come before its popup's picture" % name)


# ---- The Korean on-screen keyboard (the "korean" stage) ----

def ko_glyph_of(char):
    """The Korean font's glyph of a syllable: its place in the character
    set's order (KS X 1001's, as EUC-KR encodes it)."""
    lead, trail = char.encode("euc_kr")
    return (lead - 0xB0) * 94 + trail - 0xA1


def ko_line_ink(text, left, top, scale=1.0):
    """The screen pixels the test disc's Korean glyphs of `text` cover when
    drawn at (left, top) of the text space, a full cell apart."""
    unit = 2 * scale
    ink = set()
    for i, char in enumerate(text):
        x0 = 2 * (left + i * make_e2e_disc.KO_GLYPH_W * scale)
        for gx, gy in make_e2e_disc.ko_glyph_ink(ko_glyph_of(char)):
            for px in range(int(round(x0 + gx * unit)), int(round(x0 + (gx + 1) * unit))):
                for py in range(int(round(2 * top + gy * unit)), int(round(2 * top + (gy + 1) * unit))):
                    ink.add((px, py))
    return ink


def ko_text_at(text, left, top, is_text, scale=1.0, slack=6, covered_least=TEXT_COVERED, near=0,
               stray_most=TEXT_STRAY):
    """A check: the Korean line drawn at (left, top) of the text space, each
    glyph's box and bar where they are (a glyph with its bar elsewhere, or
    none, fails). `near` counts a glyph pixel as shown when a text pixel is
    that far from it (small scales round the strokes)."""
    def check(pixels):
        ink = ko_line_ink(text, left, top, scale)
        xs, ys = [x for x, _ in ink], [y for _, y in ink]
        shown = text_mask(pixel_rows(pixels), (min(xs) - slack - 3, min(ys) - slack - 3, max(xs) + slack + 4,
                                               max(ys) + slack + 4), is_text)
        around = [(ex, ey) for ex in range(-near, near + 1) for ey in range(-near, near + 1)]
        best = (0.0, 1.0)
        for dy in range(-slack, slack + 1):
            for dx in range(-slack, slack + 1):
                covered = sum(any((x + dx + ex, y + dy + ey) in shown for ex, ey in around)
                              for x, y in ink) / len(ink)
                if covered < best[0]:
                    continue
                lit = {(x + dx + ex, y + dy + ey) for x, y in ink for ex, ey in around + [(0, 0)]}
                x0, y0, x1, y1 = min(xs) + dx, min(ys) + dy, max(xs) + dx, max(ys) + dy
                stray = sum(1 for x, y in shown if x0 <= x <= x1 and y0 <= y <= y1 and (x, y) not in lit) / len(ink)
                if (covered, -stray) > (best[0], -best[1]):
                    best = (covered, stray)
        if best[0] >= covered_least and best[1] <= stray_most:
            return None
        return "the Korean text %r at (%g, %g) not shown: %.0f%% of its glyphs, %.0f%% stray" % (
            text, left, top, 100 * best[0], 100 * best[1])
    return check


def ko_keyboard_panel(c):
    """The keyboard's panel (40, 60, 110) at alpha 200 over the scene and
    the faces of its keys: blues."""
    r, g, b = c
    return b >= 80 and b >= r + 25 and b >= g + 15


def ko_mode_label(c):
    """The keyboard's mode label (255, 235, 120) and its blend with the
    panel at the glyphs' edges."""
    r, g, b = c
    return r >= 150 and g >= 140 and r >= b + 40


def ko_keyboard_shown(pixels):
    """The keyboard's panel at its place, 217 x 105 from (51.5, 130) of the
    text space, fills the most of it."""
    body = pixel_rows(pixels)
    inner = (2 * 52 + 8, 2 * 130 + 8, 2 * 268 - 8, 2 * 235 - 8)
    panel = len(text_mask(body, inner, ko_keyboard_panel)) / ((inner[2] - inner[0]) * (inner[3] - inner[1]))
    # Only the labels and the lit key are not blue.
    if panel < 0.8:
        return "the Korean keyboard's panel covers %.0f%% of its place" % (100 * panel)
    return None


# ---- The Korean text layer (the "korean" stage) ----
# The guide's question on the Korean disc: his name and the player's, each
# followed by a particle the message gives in the wrong form.
KO_QUESTION = 0x2ACA  # message 10954
KO_GUIDE = "차장"      # dictionary entry 5: ends in ㅇ, so 가 becomes 이
KO_PLAYER = "갈가"     # typed: ends in a vowel, so 은 becomes 는
KO_QUESTION_VOICED = "이는맞아"  # the message's own characters, as fixed


def loaded_korean_object(line):
    """Every asset loaded, and one object more: the Korean tools' names that
    the map takes from the patched module in Korean mode."""
    if not loaded_all_assets(line):
        return False
    objects = int(line.split()[2])
    assets = int(line.rsplit("(", 1)[1].split()[0])
    return objects == assets + 1


def ko_question_words():
    """(word, left) of the Korean words of the guide's question as drawn:
    "차장이 갈가는 맞아?", each Korean character a cell wide."""
    words, left = [], MSG_TEXT_AT[0]
    for word in (KO_GUIDE + "이", KO_PLAYER + "는", "맞아"):
        words.append((word, left))
        left += len(word) * make_e2e_disc.KO_GLYPH_W + make_e2e_disc.MSG_CODE_WIDTH
    return words


def ko_voice(char):
    """The voice of a syllable from the test disc's classes: the silent
    ㅇ's special cases, else the consonant's class with the vowel's."""
    s = ord(char) - 0xAC00
    initial, vowel, final = s // 588, s // 28 % 21, s % 28
    flags = make_e2e_disc.KO_VOWEL_FLAGS[vowel]
    if initial == 11:
        if vowel == 18 and final in (4, 16, 21):
            return ord("-")
        if flags & 0x10:
            return {0: ord("$"), 2: ord("%"), 4: ord("&")}.get(flags & 15, make_e2e_disc.ko_voice_code(0, flags & 15))
        if flags & 0x20:
            return ord(",")
    return make_e2e_disc.ko_voice_code(make_e2e_disc.KO_CONSONANT_CLASSES[initial], flags & 15)


def ko_voice_line(msg, char):
    code = make_e2e_disc.ko_code(char)
    return "[VOICE] msg %04X %02X%02X U+%04X voice %d" % (msg, code[0], code[1], ord(char), ko_voice(char))


def check_ko_voices(lines, name):
    """One voice line for each Korean character the guide's question types,
    none for the names it inserts (they are not typed) nor for the second
    byte of a pair, which gives no sound of its own."""
    pairs = [line.rstrip("\n") for line in lines if line.startswith("[VOICE]") and " U+" in line]
    want = [ko_voice_line(KO_QUESTION, c) for c in KO_QUESTION_VOICED]
    if pairs != want:
        raise Failure("%s: the voice lines %s, not %s" % (name, pairs, want))
    seconds = {make_e2e_disc.ko_code(c)[1] for c in KO_QUESTION_VOICED}
    for line in lines:
        parts = line.split()
        if line.startswith("[VOICE]") and len(parts) == 6 and int(parts[3], 16) in seconds and parts[5] != "-1":
            raise Failure("%s: a pair's second byte voiced: %s" % (name, line))


# ---- Text of the menus in a picture ----
#
# The menus draw with the program's own font (fonts/ beside it): a line is
# found word by word, each word drawn with that font at the size that fits
# it best, within a box of the picture: most of the word's pixels must lie
# on text and little text in its place off the word. A box of the page's
# colour alone, or other words, fails.

_gui_fonts = None


def gui_font(size):
    from PIL import ImageFont
    return ImageFont.truetype(os.path.join(_gui_fonts, "menu_gothic.ttf"), size)


def gui_word_mask(word, size):
    import numpy
    from PIL import Image, ImageDraw
    font = gui_font(size)
    left, top, right, bottom = font.getbbox(word)
    picture = Image.new("L", (right - left + 2, bottom - top + 2), 0)
    ImageDraw.Draw(picture).text((1 - left, 1 - top), word, font=font, fill=255)
    return numpy.asarray(picture) >= 128


def gui_ink(pixels, box):
    """The pixels of the box that are text: dark ones within a few pixels of
    a light one (the menus' faces are light, their text dark; the dark
    screen around a notice is no text)."""
    import numpy
    x0, y0, x1, y1 = box
    body = numpy.frombuffer(pixel_rows(pixels), dtype=numpy.uint8).reshape(SCREEN_H, SCREEN_W, 3)
    part = body[y0:y1, x0:x1].astype(numpy.int32).sum(axis=2)
    light = part > 615
    H, W = part.shape
    near_light = numpy.zeros((H + 6, W + 6), dtype=bool)
    for dy in range(7):
        for dx in range(7):
            near_light[dy:dy + H, dx:dx + W] |= light
    return (part < 600) & near_light[3:H + 3, 3:W + 3]


def gui_word_match(ink, word, size):
    """(share of the word's pixels on text or next to it, text next to none
    of them as a share of those, x, y, share of the word's pixels right on
    text) at the word's best place in the ink."""
    import numpy
    mask = gui_word_mask(word, size)
    h, w = mask.shape
    H, W = ink.shape
    if h > H or w > W:
        return 0.0, 1.0, 0, 0, 0.0
    near = numpy.zeros((H + 2, W + 2), dtype=bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            near[dy:dy + H, dx:dx + W] |= ink
    near = near[1:H + 1, 1:W + 1]
    grown = numpy.zeros((h + 2, w + 2), dtype=bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            grown[dy:dy + h, dx:dx + w] |= mask
    grown = grown[1:h + 1, 1:w + 1]
    total = mask.sum()
    # Every place of the word at once: for each of its pixels (or of its
    # grown outline) the picture shifted under it is added up, and the ink
    # in each place comes from running sums of the picture. Judging each
    # place with its own sums called numpy some 20 million times a stage
    # (over a minute of mp_visit's 86 s). The best place is the first, row
    # by row, of the highest score among those most of the word covers, as
    # when each was judged in turn.
    ph, pw = H - h + 1, W - w + 1

    def under(picture, pattern):
        counts = numpy.zeros((ph, pw), dtype=numpy.int64)
        for i, j in zip(*numpy.nonzero(pattern)):
            counts += picture[i:i + ph, j:j + pw]
        return counts
    sums = numpy.zeros((H + 1, W + 1), dtype=numpy.int64)
    sums[1:, 1:] = ink.cumsum(axis=0, dtype=numpy.int64).cumsum(axis=1)
    in_place = sums[h:, w:] - sums[:ph, w:] - sums[h:, :pw] + sums[:ph, :pw]
    covered = under(near, mask) / total
    stray = (in_place - under(ink, grown)) / total
    on = under(ink, mask) / total
    score = covered + on - stray
    eligible = (covered >= 0.8) & (score > -1.0)
    if not eligible.any():
        return (0.0, 1.0, 0, 0, 0.0)
    y, x = divmod(int(numpy.argmax(numpy.where(eligible, score, -numpy.inf))), pw)
    return (covered[y, x], stray[y, x], x, y, on[y, x])


# Calibrated on the menus' black and grey text, whose outlines this font
# renderer draws a little apart from the program's: a short word may pass
# for another of like letters, a line of several words hardly.
GUI_COVERED, GUI_STRAY, GUI_ON = 0.9, 0.15, 0.45


def gui_text(text, box):
    """A check: the menu line `text` shown within the box (x0, y0, x1, y1),
    its words left to right."""
    def check(pixels):
        ink = gui_ink(pixels, box)
        words = text.split()
        # The size all the words fit best (the menus draw at 10 to 16
        # pixels at this window's size; headings larger).
        size = max(range(10, 17), key=lambda size: sum((lambda m: m[0] + m[4] - m[1])(gui_word_match(ink, word, size))
                                                       for word in words))
        x_after, top, bottom = 0, 0, ink.shape[0]
        for word in words:
            covered, stray, x, y, on = gui_word_match(ink[top:bottom, x_after:], word, size)
            if covered < GUI_COVERED or stray > GUI_STRAY or on < GUI_ON:
                return "the menu text %r not shown in %s: its word %r %.0f%% on text, %.0f%% stray (%s)" % (
                    text, box, word, 100 * covered, 100 * stray, summary(pixels))
            height, width = gui_word_mask(word, size).shape
            if x_after == 0:
                # The line's other words stand on the first one's row.
                top, bottom = max(0, y - 6), y + height + 6
            x_after += x + max(1, width - 4)
        return None
    return check


def lacking(check):
    """A check: what `check` looks for is not in the picture (only of use
    beside checks of what is)."""
    def lacks(pixels):
        return None if check(pixels) else "it shows what should be gone"
    return lacks


def check_town_handed_over(run_root, name):
    """The town file the guest kept on its slot B as it arrived: the host's
    card file, byte for byte, but for its two town images, which are the
    running town's (one image twice, a whole checksum, the host's town).
    Its size, its first part and its tail are the card file's."""
    with open(os.path.join(run_root, "host", CARD_A, TOWN_CARD_NAME), "rb") as f:
        card = f.read()
    path = os.path.join(run_root, "kept", "guest", "save", "card_b_net", TOWN_CARD_NAME)
    if not os.path.exists(path):
        raise Failure("%s: the guest stored no town on its slot B" % name)
    with open(path, "rb") as f:
        got = f.read()
    L = card_layout
    if len(got) != L.SIZE or len(card) != L.SIZE:
        raise Failure("%s: the guest's town file holds %d bytes, not %d" % (name, len(got), L.SIZE))
    main, backup = got[L.MAIN:L.MAIN + L.PART], got[L.BACKUP:L.BACKUP + L.PART]
    if got[:L.MAIN] != card[:L.MAIN] or got[L.BACKUP + L.PART:] != card[L.BACKUP + L.PART:]:
        raise Failure("%s: the guest's town file differs from the host's outside the town images" % name)
    if main != backup or L.word_sum(main) != 0:
        raise Failure("%s: the guest's town images are not one whole image" % name)
    if main[L.LAND_NAME:L.LAND_NAME + 6] != card[L.MAIN + L.LAND_NAME:L.MAIN + L.LAND_NAME + 6]:
        raise Failure("%s: the guest's town is not the host's" % name)
    print("  %s: the guest's town file, SHA-256 %s" % (name, hashlib.sha256(got).hexdigest()))


# ---- the virtual SD card (stages "sd_photo" and "sd_photo_protected") -------
SD_IMAGE = "sd.img"
SD_PHOTO = "::/DCIM/100HLVSK/VINE0001.TIF"


def sd_tool(*args):
    """Runs a dosfstools, mtools or TIFF tool; (status, output)."""
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1", PATH=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
    done = subprocess.run(list(args), capture_output=True, text=True, env=env)
    return done.returncode, done.stdout + done.stderr


def put_sd_card(stage, folder):
    """For a stage with an SD card ("sd_card": "writable" or "protected"):
    an empty 16 MB FAT16 image in the run folder, made read-only for a
    protected card, named by the run's settings."""
    kind = stage.get("sd_card")
    if not kind:
        return
    image = os.path.join(folder, SD_IMAGE)
    status, out = sd_tool("mkfs.fat", "-C", "-F", "16", "-i", "5d0c4a7e", image, "16384")
    if status != 0:
        raise Failure("mkfs.fat failed: %s" % out.strip())
    if kind == "protected":
        os.chmod(image, 0o444)
    with open(os.path.join(folder, "settings.ini"), "a", encoding="utf-8") as f:
        f.write("[Paths]\nsd_card_image = %s\n" % SD_IMAGE)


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
    colours = {pixels[2][i:i + 3] for i in range(0, len(pixels[2]), 3 * 97)}
    if len(colours) < 8:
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


# ---- the train trip (stages "trip" and "trip_kill") --------------------------
CARD_B = os.path.join("save", "card_b")
TRIP_POCKETS = ["2200", "2202", "2800"] + ["0000"] * 12
TRIP_BELLS = 1234
TRIP_TOWNS = (b"PINE  ", b"OAK   ")


def put_card_b(stage, folder):
    """Copies the stage's "card_b" town file into card slot B."""
    if not stage.get("card_b"):
        return
    card = os.path.join(folder, CARD_B)
    os.makedirs(card, exist_ok=True)
    shutil.copyfile(os.path.join(card_files(), stage["card_b"]), os.path.join(card, TOWN_CARD_NAME))


def town_file_image(path):
    with open(path, "rb") as f:
        data = f.read()
    return data[card_layout.MAIN:card_layout.MAIN + card_layout.PART]


def player_records(image):
    """[(name, town, pockets as hex words, wallet, visited towns' names)] of
    the town image's four player records."""
    out = []
    for k in range(4):
        at = card_layout.PLAYERS + k * card_layout.PLAYER_SIZE
        pockets = ["%04X" % w for w in struct.unpack_from("<15H", image, at + 100)]
        wallet = struct.unpack_from("<I", image, at + 148)[0]
        maps = [image[at + 4468 + 8 * i:at + 4468 + 8 * i + 6] for i in range(8)]
        out.append((image[at:at + 6], image[at + 6:at + 12], pockets, wallet, [m for m in maps if m.strip(b"\0 ")]))
    return out


def card_checked(folder, name, between_parts=False):
    """check_card.py passes on the card folder's town file."""
    args = [sys.executable, os.path.join(SOURCE, "tools", "check_card.py")]
    if between_parts:
        args.append("--between-parts")
    done = subprocess.run(args + [folder], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: the card checker refuses %s: %s" % (name, folder, done.stdout.strip()))


def check_trip(lines, name):
    """Her pockets and wallet are the same at her door in PINE, off the
    train in OAK and back home: the trip's keep carried them there and back.
    She rode the carriage twice, each time after its save answered 0."""
    pockets, wallets = pockets_at(lines), wallets_at(lines)
    for frame, where in ((1000, "at home"), (4000, "in OAK"), (9000, "back home")):
        if pockets.get(frame) != TRIP_POCKETS or wallets.get(frame) != TRIP_BELLS:
            raise Failure("%s: %s (frame %d) her pockets are %s and wallet %s" % (
                name, where, frame, pockets.get(frame), wallets.get(frame)))
    rides = sum(1 for line in lines if line.rstrip("\n") == "[PC] play_init: scene 49")
    saves = sum(1 for line in lines if line.rstrip("\n") == "[PC] trip: save result 0")
    if rides != 2 or saves != 2:
        raise Failure("%s: %d carriage rides with %d good saves, not 2 and 2" % (name, rides, saves))


def check_trip_cards(folder, name):
    """Both towns' files pass the card checker. PINE on card A holds ANNA,
    back home, with her pockets and bells, and her visited towns OAK then
    PINE (each arrival moves its town to the newest place: she set out with
    PINE then OAK); OAK on card B is BERT's town still, with no record of
    hers."""
    for card in (CARD_A, CARD_B):
        card_checked(os.path.join(folder, card), name)
    pine, oak = (town_file_image(os.path.join(folder, card, TOWN_CARD_NAME)) for card in (CARD_A, CARD_B))
    for image, town in ((pine, TRIP_TOWNS[0]), (oak, TRIP_TOWNS[1])):
        if image[card_layout.LAND_NAME:card_layout.LAND_NAME + 6] != town:
            raise Failure("%s: a card holds %r where %r belongs" % (name, image[20:26], town))
    anna = player_records(pine)[0]
    if anna[:2] != (b"ANNA  ", b"PINE  ") or anna[2] != [p.upper() for p in TRIP_POCKETS] or anna[3] != TRIP_BELLS:
        raise Failure("%s: PINE's first player after the trip: %r" % (name, anna[:4]))
    if anna[4] != [b"OAK   ", b"PINE  "]:
        raise Failure("%s: her visited towns after the trip: %r" % (name, anna[4]))
    oak_players = player_records(oak)
    if oak_players[0][:2] != (b"BERT  ", b"OAK   ") or any(p[0] == b"ANNA  " for p in oak_players):
        raise Failure("%s: OAK's players after her visit: %r" % (name, [p[:2] for p in oak_players]))


def check_trip_again(first, again, folder, name):
    """The second start finds her at home in PINE with the pockets and
    bells she came back with; both towns' files still pass the checker."""
    if pockets_at(again).get(1000) != TRIP_POCKETS or wallets_at(again).get(1000) != TRIP_BELLS:
        raise Failure("%s: at the second start her pockets are %s and wallet %s" % (
            name, pockets_at(again).get(1000), wallets_at(again).get(1000)))
    check_trip_cards(folder, name)


# The kill test of the trip's saves: a reference run of the trip's first leg
# (trip_kill.txt, to OAK) gives each town's file as the trip leaves it; then
# the program is started again and again and killed (SIGKILL) at a random
# moment of the station's save of PINE or of the carriage's save of OAK,
# timed from the line that opens the save within the span the reference run
# took to the line that closes it. Every part of both towns' files must be
# then as before the trip or as after it, never anything else, and pass the
# card checker (a kill between a file's two images may leave them one save
# apart).
TRIP_KILL_RUNS = 20
TRIP_KILL_SEED = 1220
TRIP_SAVES = (("the station's save of PINE", "[INPUT] frame 1576: choice 0 of 2", "[PC] station master: step 11"),
              ("the carriage's save of OAK", "[PC] npc D076: talk 13743", "[PC] trip: save result 0"))


def start_trip(program, stage, folder, script):
    """The trip's first leg started (not waited for) in a fresh folder,
    fast; returns the process and the path of its standard output."""
    os.makedirs(os.path.join(folder, "rom"))
    iso, relmap = disc_for(program, stage["disc"])
    with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
        f.write(SETTINGS % 1)
    put_cards(stage["card"], folder)
    put_card_b(stage, folder)
    shutil.copy(script, folder)
    # The sound dump lets the frame watch see a hung run (wait_for_line).
    args = [program, "--deterministic", "--verbose", "--no-framelimit", "--script-fast", "--input-script",
            os.path.basename(script), "--audio-dump", "run.wav"]
    out_path = os.path.join(folder, "out.txt")
    with open(out_path, "wb") as out, open(os.path.join(folder, "err.txt"), "wb") as err:
        proc = subprocess.Popen(display_prefix() + args, cwd=folder, env=program_env(), stdout=out, stderr=err,
                                stdin=subprocess.DEVNULL, start_new_session=True)
    return proc, out_path


def wait_for_line(proc, out_path, text, offset, deadline):
    """Polls the output until a line equal to `text` shows: (the time it was
    seen, the new offset), or (None, offset) when the program ended first. A
    run that shows no frame for NO_FRAME_LIMIT seconds fails with its
    threads (FrameWatch)."""
    watch = FrameWatch(os.path.dirname(out_path), "the run in %s" % os.path.dirname(out_path))
    while time.monotonic() < deadline:
        lines, offset = new_lines(out_path, offset)
        if any(line.rstrip("\n") == text for line in lines):
            return time.monotonic(), offset
        if proc.poll() is not None:
            return None, offset
        watch.check(proc)
        time.sleep(0.001)
    raise Failure("%r did not come within %d s (%s)" % (text, RUN_TIMEOUT, out_path))


def kill_group(proc):
    try:
        os.killpg(proc.pid, 9)
    except OSError:
        proc.kill()
    proc.wait()


def file_parts(data):
    L = card_layout
    return [data[:L.MAIN], data[L.MAIN:L.MAIN + L.PART], data[L.BACKUP:L.BACKUP + L.PART], data[L.BACKUP + L.PART:]]


def run_trip_kill(program, name, keep):
    stage = STAGES["trip"]
    script = os.path.join(HERE, "trip_kill.txt")
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    try:
        reference = os.path.join(root, "reference")
        started = time.monotonic()
        proc, out_path = start_trip(program, stage, reference, script)
        spans, towns, offset, deadline = [], [], 0, started + RUN_TIMEOUT

        def cards_now():
            out = {}
            for card in (CARD_A, CARD_B):
                with open(os.path.join(reference, card, TOWN_CARD_NAME), "rb") as f:
                    out[card] = f.read()
            return out

        # Each town's file as the save opens (the start of the game has
        # written PINE once already) and as it closes: the two states a
        # kill in it may leave.
        # The files are read when the opening line is seen; on a loaded
        # machine that can be after the save's first write, so the state the
        # previous save left counts as "before" too.
        try:
            previous = None
            for what, opens, closes in TRIP_SAVES:
                t0, offset = wait_for_line(proc, out_path, opens, offset, deadline)
                before = cards_now() if t0 else None
                t1, offset = wait_for_line(proc, out_path, closes, offset, deadline) if t0 else (None, offset)
                if t0 is None or t1 is None:
                    raise Failure("%s: the reference run never showed %s whole" % (name, what))
                after = cards_now()
                olds = [before] + ([previous] if previous else [])
                if all(old[card] == after[card] for old in olds for card in before):
                    raise Failure("%s: %s wrote nothing in the reference run" % (name, what))
                spans.append(t1 - t0)
                towns.append({card: ([file_parts(old[card]) for old in olds], file_parts(after[card]))
                              for card in before})
                previous = after
            wait_watched(proc, reference, "%s: the reference run" % name, timeout=max(1, deadline - time.monotonic()))
        finally:
            if proc.poll() is None:
                kill_group(proc)
        run_times.append((time.monotonic() - started, 0.0))
        if proc.returncode != 0:
            raise Failure("%s: the reference run exited with %d (%s)" % (name, proc.returncode, reference))
        rng = random.Random(TRIP_KILL_SEED)
        inside, reached = [0, 0], [0, 0]
        for k in range(TRIP_KILL_RUNS):
            which = k % 2
            what, opens, closes = TRIP_SAVES[which]
            delay = rng.uniform(0.0, spans[which])
            folder = os.path.join(root, "kill-%02d" % k)
            started = time.monotonic()
            proc, out_path = start_trip(program, stage, folder, script)
            try:
                t0, offset = wait_for_line(proc, out_path, opens, 0, started + RUN_TIMEOUT)
                if t0 is None:
                    raise Failure("%s: run %d ended before %s" % (name, k, what))
                time.sleep(max(0.0, t0 + delay - time.monotonic()))
            finally:
                kill_group(proc)
            run_times.append((time.monotonic() - started, 0.0))
            lines, _ = new_lines(out_path, 0)
            if not any(line.rstrip("\n") == closes for line in lines):
                inside[which] += 1
            written = set()
            for card, (olds, new) in towns[which].items():
                path = os.path.join(folder, card, TOWN_CARD_NAME)
                if not os.path.exists(path):
                    raise Failure("%s: killed in %s (run %d), %s lost its town file" % (name, what, k, card))
                with open(path, "rb") as f:
                    parts = file_parts(f.read())
                for i, part in enumerate(parts):
                    old = any(part == o[i] for o in olds)
                    if part == new[i] and not old:
                        written.add(card)
                    if not old and part != new[i]:
                        raise Failure("%s: killed in %s (run %d, %.3f s in), part %d of %s is neither the old nor "
                                      "the new (%s)" % (name, what, k, delay, i, card, folder))
                card_checked(os.path.join(folder, card), "%s, killed in %s (run %d)" % (name, what, k),
                             between_parts=True)
            reached[which] += 1 if written else 0
        print("  kills before the save's end: %d of %d in the station's, %d of %d in the carriage's; "
              "after some part was written: %d and %d" % (inside[0], TRIP_KILL_RUNS // 2, inside[1],
                                                          TRIP_KILL_RUNS - TRIP_KILL_RUNS // 2, *reached))
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


# ---- three days of one town (stage "days") ----
#
# The same script is played on three days in a row (--days 1, 2 and 3: noon
# of the day after the card's save, and each day after), on the folder the
# day before left; "days_again" then starts on the day after the last. Each
# start renews the town for the night that passed; each day's letters come
# at 17:00 and, after the night the clock is put through, at 9:00; the quit
# saves the town, whose file must pass the card checker and hold the weeds
# the renewal logged.

DAYS = (1, 2, 3)
DAYS_AGAIN = 4
# The start on which a new villager moves in: its villager id, record and
# looks (the looks none of the town's six have, drawn among the tied ones).
# Its house goes up on the town's one free plot; it does not know her yet,
# so no other villager follows it the next day.
DAYS_MOVE_IN = 3
DAYS_NEWCOMER = (0xE0D8, 6, 5)
# The weeds the daily renewal sows over the town (none grow in a night: the
# fixture town has none to start with).
WEEDS_A_NIGHT = 5


def days_date(days):
    """The date --days N starts on (the deterministic start is 1 November
    2026) as YYYY-MM-DD."""
    return "2026-11-%02d" % (1 + days)


def days_order(days, first):
    date, next_date = days_date(days), days_date(days + 1)
    weeds = WEEDS_A_NIGHT * (days - 1)
    order = [
        # The start: the shop lays out the day's goods, the day's weather
        # is drawn (or kept when the night before was played through), the
        # town's items are renewed for the night.
        ("the shop's new stock", lambda line: line.startswith("[PC] shop: new stock on %s," % date)),
        ("the day's weather", lambda line: line.startswith("[PC] weather: a new day's" if first
                                                           else "[PC] weather: the day's")),
        exact("[PC] play_init: scene 7"),
        ("the town renewed", lambda line: line.startswith("[PC] renewal: daily on %s; weeds %d -> %d," % (
            date, weeds, weeds + WEEDS_A_NIGHT))),
        ("she is out on %s" % date, lambda line: line.startswith("[POS] frame 1000 time %s " % date)),
        exact("[PC] post: the round of %s 17:00 delivered; next at 09:00" % date),
        # Midnight in play: the weather draws the new day's.
        ("the new day's weather at midnight", lambda line: line.startswith("[PC] weather: the new day's, kind ")),
        exact("[PC] post: the round of %s 09:00 delivered; next at 17:00" % next_date),
        exact("[PAUSE] Quit confirmed"),
        exact("[AUTOSAVE] on quitting (card A)"),
    ]
    if first:
        # Six villagers: one is picked to move away, once.
        order.insert(1, ("a villager picked to move out", lambda line: line.startswith("[PC] villagers: villager ")
                         and line.rstrip().endswith(" is to move out")))
    if days == DAYS_MOVE_IN:
        # The day's start lets a new villager move in (each villager knows
        # her, a day has passed since the last growth check, the draw by the
        # town's rank passed); its house goes up on the free plot.
        npc, record, looks = DAYS_NEWCOMER
        # After the day's stock and weather (and the move-out pick), before
        # the town scene starts.
        at = 3 if first else 2
        order[at:at] = [
            exact("[PC] villagers: villager %04X moves in (record %d, looks %d); %d live here" % (
                npc, record, looks, len(make_card_fixture.DAYS_VILLAGERS) + 1)),
            exact("[PC] villagers: villager %04X's house built in block 3,2 unit %d,%d" % (
                (npc,) + make_card_fixture.DAYS_RESERVE_PLOT)),
        ]
    return order


# The apple tree south of her door (unit 5, 7 of the block of her door, at
# x 2140, z 1580), shaken bare before the card's save: one step a night
# towards the fruit, which it bears from the third night on.
DAYS_TREE_AT = (2140, 1580)
DAYS_TREE_UNIT = (make_card_fixture.DOOR_GRID, 5, 7)
# The town's buried-unit rows: sixteen bits a row, sixteen rows a block.
DAYS_DEPOSIT = 0x22B1C


def days_tree(days):
    return "%04X" % min(make_card_fixture.BARE_APPLE_TREE + days, make_card_fixture.APPLE_TREE)


def check_days_tree(lines, days, name):
    dumps = fg_dumps(lines)
    if not dumps:
        raise Failure("%s listed no items" % name)
    got = fg_row(dumps[0], DAYS_TREE_AT[1], DAYS_TREE_AT[0])
    if got != days_tree(days):
        raise Failure("%s: the apple tree is %s, not %s" % (name, got, days_tree(days)))


def days_weather(lines, start):
    """The weather the start kept or drew ("kind K level L"), and the one
    drawn at midnight in play."""
    kept = [line.split(", ")[1] for line in lines if line.startswith(start)]
    drawn = [line.rstrip("\n").split(", ", 1)[1] for line in lines
             if line.startswith("[PC] weather: the new day's, kind ")]
    return (kept[0] if kept else None), (drawn[0] if drawn else None)


def renewal_counts(lines):
    """(weeds, buried) after the start's renewal, as its log line gives them."""
    for line in lines:
        m = re.match(r"\[PC\] renewal: \w+ on [-\d]+; weeds \d+ -> (\d+), buried \d+ -> (\d+)$", line.rstrip("\n"))
        if m:
            return int(m.group(1)), int(m.group(2))
    return None


def town_buried(image):
    """Buried units of the town image's thirty blocks (their rows of bits)."""
    rows = struct.unpack_from("<%dH" % (30 * 16), image, DAYS_DEPOSIT)
    return sum(bin(r).count("1") for r in rows)


def town_weeds(image):
    """Weeds (items 0x0008 to 0x000A) on the town image's thirty grids."""
    words = struct.unpack_from("<%dH" % (30 * 256), image, card_layout.ITEM_GRIDS)
    return sum(1 for w in words if 0x0008 <= w <= 0x000A)


def last_renewal_date(image):
    year, = struct.unpack_from("<H", image, make_card_fixture.LAST_RENEWAL + 6)
    month, day = image[make_card_fixture.LAST_RENEWAL + 5], image[make_card_fixture.LAST_RENEWAL + 3]
    return "%04d-%02d-%02d" % (year, month, day)


def check_days_card(folder, days, weeds, lines, name):
    """The card's town file passes the checker and holds what the day's
    start renewed: its weeds, its buried units (as many as the renewal
    logged) and its date."""
    card = os.path.join(folder, CARD_A)
    card_checked(card, name)
    image = town_file_image(os.path.join(card, TOWN_CARD_NAME))
    if renewal_counts(lines) != (town_weeds(image), town_buried(image)):
        raise Failure("%s: the renewal logged %s weeds and buried units, the saved town holds %d and %d" % (
            name, renewal_counts(lines), town_weeds(image), town_buried(image)))
    if town_weeds(image) != weeds:
        raise Failure("%s: the saved town holds %d weeds, not %d" % (name, town_weeds(image), weeds))
    grid, ux, uz = DAYS_TREE_UNIT
    tree, = struct.unpack_from("<H", image, card_layout.ITEM_GRIDS + grid * card_layout.GRID_SIZE + 2 * (uz * 16 + ux))
    if "%04X" % tree != days_tree(days):
        raise Failure("%s: the saved apple tree is %04X, not %s" % (name, tree, days_tree(days)))
    if last_renewal_date(image) != days_date(days):
        raise Failure("%s: the saved town was last renewed on %s, not %s" % (name, last_renewal_date(image),
                                                                           days_date(days)))
    check_days_villagers(image, days, lines, name)
    with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
        return f.read()


# The weather the calendar gives the first half of November: mostly fine,
# now and then light rain or light snow; never heavy rain or snow, never
# blossom.
DAYS_CALENDAR_WEATHER = ("kind 0 level 1", "kind 1 level 1", "kind 2 level 1")


def check_days_calendar(lines, name):
    """Every weather the start or midnight draws is one the calendar gives
    for the date."""
    for line in lines:
        m = re.match(r"\[PC\] weather: (?:a|the) new day's, (kind \d+ level \d+)", line)
        if m and m.group(1) not in DAYS_CALENDAR_WEATHER:
            raise Failure("%s: a November day drew %s, which its calendar never gives" % (name, m.group(1)))


# The villagers' records in the town image: the living count, the one picked
# to move out (record index, 255 none) and the date of the last move in or
# out (u16 year, u8 month, u8 day).
DAYS_LIVING, DAYS_LEAVER = card_layout.NOW_NPC_MAX, make_card_fixture.DAYS_MOVING_OUT
DAYS_MOVE_DATE = 143276
DAYS_ARRIVAL = 1503  # in a villager's record: 1 while it is new in town


def days_villager_ids(image):
    """{record: villager id} of the records in use."""
    out = {}
    for i in range(card_layout.ANIMAL_NUM):
        npc, = struct.unpack_from("<H", image, card_layout.ANIMALS + i * card_layout.ANIMAL_SIZE)
        if 0xE000 <= npc <= 0xE0FF:
            out[i] = npc
    return out


def check_days_villagers(image, days, lines, name):
    """One villager moves in, on the move-in day's start alone; the saved
    town holds it from then on (its record, its house on the free plot, the
    living count and the move's date), and keeps the villager picked to
    move out on the first day (record 0)."""
    moves = [line.rstrip() for line in lines if " moves in (" in line]
    if len(moves) != (days == DAYS_MOVE_IN):
        raise Failure("%s: %d villagers moved in: %s" % (name, len(moves), moves))
    ids = days_villager_ids(image)
    npc, record, _ = DAYS_NEWCOMER
    want = {i: v for i, (v, _) in enumerate(make_card_fixture.DAYS_VILLAGERS)}
    if days >= DAYS_MOVE_IN:
        want[record] = npc
    if ids != want or image[DAYS_LIVING] != len(want):
        raise Failure("%s: the saved town's villagers are %s (%d living), not %s" % (
            name, {i: "%04X" % v for i, v in ids.items()}, image[DAYS_LIVING],
            {i: "%04X" % v for i, v in want.items()}))
    if image[DAYS_LEAVER] != 0:
        raise Failure("%s: the villager to move out is record %d, not 0" % (name, image[DAYS_LEAVER]))
    if days < DAYS_MOVE_IN:
        return
    at = card_layout.ANIMALS + record * card_layout.ANIMAL_SIZE
    ux, uz = make_card_fixture.DAYS_RESERVE_PLOT
    home = tuple(image[at + card_layout.ANIMAL_HOME + 1:at + card_layout.ANIMAL_HOME + 5])
    if home != (3, 2, ux, uz + 1):
        raise Failure("%s: the newcomer's home is %s, not block 3,2 below unit %d,%d" % (name, home, ux, uz))
    grid = card_layout.ITEM_GRIDS + make_card_fixture.DOOR_GRID * card_layout.GRID_SIZE
    house, = struct.unpack_from("<H", image, grid + 2 * (uz * 16 + ux))
    if house != (npc + 0x7000) & 0xFFFF:
        raise Failure("%s: the free plot holds %04X, not the newcomer's house" % (name, house))
    year, = struct.unpack_from("<H", image, DAYS_MOVE_DATE)
    moved = "%04d-%02d-%02d" % (year, image[DAYS_MOVE_DATE + 2], image[DAYS_MOVE_DATE + 3])
    if moved != days_date(DAYS_MOVE_IN):
        raise Failure("%s: the last move is dated %s, not %s" % (name, moved, days_date(DAYS_MOVE_IN)))
    if days == DAYS_MOVE_IN and image[at + DAYS_ARRIVAL] != 1:
        raise Failure("%s: the newcomer is not marked new in town" % name)


def run_days(program, name, keep):
    stage = STAGES[name]
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    results = []
    try:
        for label, fast in RUNS:
            folder = os.path.join(root, label)
            log, cards = [], []
            for days in DAYS + (DAYS_AGAIN,):
                again = days == DAYS_AGAIN
                run_name = "%s %s run, %s" % (name, label, "the day after" if again else "day %d" % days)
                args = ["--autosave", "--days", str(days)]
                if days == DAYS[0]:
                    out_lines, err_lines = run_once(program, dict(stage, args=args), folder, fast)
                else:
                    script = stage["again_script"] if again else stage["script"]
                    out_lines, err_lines = start_program(program, folder, script, args, fast, run_name,
                                                         ("day%d_out.txt" % days, "day%d_err.txt" % days))
                if again:
                    weeds = WEEDS_A_NIGHT * len(DAYS)
                    order = [("the town renewed from the last night's save",
                              lambda line, w=weeds: line.startswith("[PC] renewal: daily on %s; weeds %d -> %d," % (
                                  days_date(DAYS_AGAIN), w, w + WEEDS_A_NIGHT))),
                             ("she is out on the new day", lambda line: line.startswith(
                                 "[POS] frame 1000 time %s " % days_date(DAYS_AGAIN))),
                             exact("[AUTOSAVE] on quitting (card A)")]
                    check_log(dict(order=order, script=stage["again_script"], quit_line="[PAUSE] Quit confirmed"),
                              out_lines, err_lines, run_name)
                    # Her pockets and wallet as the first day found them.
                    if pockets_at(out_lines).get(1000) is None or \
                            pockets_at(out_lines).get(1000) != pockets_at(log_first_day).get(1000) or \
                            wallets_at(out_lines).get(1000) != wallets_at(log_first_day).get(1000):
                        raise Failure("%s: her pockets or wallet changed over the days" % run_name)
                else:
                    check_log(dict(order=days_order(days, days == DAYS[0]), script=stage["script"],
                                   quit_line="[PAUSE] Quit confirmed"), out_lines, err_lines, run_name)
                    if days == DAYS[0]:
                        log_first_day = out_lines
                    check_days_tree(out_lines, days, run_name)
                check_cards_settled(folder, run_name)
                cards.append(check_days_card(folder, days, WEEDS_A_NIGHT * days, out_lines, run_name))
                # The day's weather: the next start keeps the one drawn at
                # midnight, which the night's save carried.
                kept, drawn = days_weather(out_lines, "[PC] weather: the day's, kind ")
                if days != DAYS[0] and kept != night_weather:
                    raise Failure("%s: the start kept %s, not the night's %s" % (run_name, kept, night_weather))
                night_weather = drawn
                check_days_calendar(out_lines, run_name)
                log += ["--- %s\n" % days] + [line for line in out_lines + ["--- standard error\n"] + err_lines
                                               if not differs_between_runs(line)]
            results.append(("%s %s run" % (name, label), log, cards))
        first_name, first_log, first_cards = results[0]
        for other_name, log, cards in results[1:]:
            for days, a, b in zip(DAYS + (DAYS_AGAIN,), first_cards, cards):
                if a != b:
                    raise Failure("%s and %s saved different towns on day %d" % (first_name, other_name, days))
            if log != first_log:
                i = next(i for i in range(min(len(log), len(first_log)) + 1)
                         if i >= len(log) or i >= len(first_log) or log[i] != first_log[i])
                a = first_log[i].rstrip() if i < len(first_log) else "(end)"
                b = log[i].rstrip() if i < len(log) else "(end)"
                raise Failure("the logs of %s and %s part at line %d:\n  %s\n  %s" % (first_name, other_name, i + 1,
                                                                                     a, b))
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


# The frames of the stage "mp_town" listing the puppet on the host (out in
# the town, and after her walk) and the guest standing still.
PUPPET_HOST_FIRST = 1040
PUPPET_HOST_LAST = 1068
PUPPET_GUEST_STILL = 4230


def puppet_at(lines, frame, slot):
    """(x, y, z, target x, target z) of the [POS] puppet line of a slot at a
    frame, or None."""
    for line in lines:
        p = line.split()
        if len(p) >= 13 and p[0] == "[POS]" and p[2] == str(frame) and p[3] == "puppet" and p[4] == str(slot):
            tx, tz = (float(v) for v in p[12].split(","))
            return float(p[6]), float(p[8]), float(p[10]), tx, tz
    return None


# How near the host's puppet of a guest stands to where the guest stopped,
# once the easing has had a second: the positions are listed in whole units.
PUPPET_SETTLED = 2.0


class PuppetStandsWhereSheStands:
    """The host's "walked": her own program lists her standing still (at
    PUPPET_GUEST_STILL) and the host has told that her states stand where
    she does ("[MP] player 1 stands at X,Z", two of her states in a row
    there), in either order. The host's listing of her puppet then waits on
    her last place having come, not on a number of frames: her program
    sends a changed state at most every 66 ms and an unchanged one every
    half second, and a lost one is made good only by the next."""

    STANDS = re.compile(r"\[MP\] player 1 stands at (-?\d+),(-?\d+)$")

    def read(self, who, line, seen):
        state = seen.setdefault("puppet stands", {"her": None, "told": []})
        p = line.split()
        if who == "guest" and line.startswith("[POS] frame %d player" % PUPPET_GUEST_STILL) and len(p) >= 9:
            state["her"] = (float(p[6]), float(p[8]))
        m = self.STANDS.match(line.rstrip("\n")) if who == "host" else None
        if m:
            state["told"].append((float(m.group(1)), float(m.group(2))))
        her = state["her"]
        return her is not None and any(math.hypot(x - her[0], z - her[1]) <= PUPPET_SETTLED
                                       for x, z in state["told"])


def check_mp_town_players(root, name):
    """On BERT's machine ANNA's puppet followed her: listed first where she
    came out of the station, then where her own machine lists her standing
    after her walk (to the listing's rounding), away from BERT, and his
    picture shows her box where the puppet stands."""
    with open(os.path.join(root, "host", "out.txt"), encoding="utf-8", errors="replace") as f:
        host = f.readlines()
    with open(os.path.join(root, "guest", "out.txt"), encoding="utf-8", errors="replace") as f:
        guest = f.readlines()
    her = people_at(guest, PUPPET_GUEST_STILL).get(0)
    if her is None:
        raise Failure("%s: the guest lists no place at frame %d" % (name, PUPPET_GUEST_STILL))
    first = puppet_at(host, PUPPET_HOST_FIRST, 1)
    last = puppet_at(host, PUPPET_HOST_LAST, 1)
    if first is None or last is None:
        raise Failure("%s: the host lists no puppet of slot 1 at frames %d and %d" % (
            name, PUPPET_HOST_FIRST, PUPPET_HOST_LAST))
    if math.hypot(last[0] - her[0], last[2] - her[2]) > PUPPET_SETTLED:
        raise Failure("%s: her puppet stands at %.0f,%.0f, she at %.0f,%.0f" % (name, last[0], last[2], her[0], her[2]))
    if math.hypot(last[0] - first[0], last[2] - first[2]) < 100:
        raise Failure("%s: her puppet hardly moved (%.0f,%.0f to %.0f,%.0f)" % (
            name, first[0], first[2], last[0], last[2]))
    bert = people_at(host, PUPPET_HOST_LAST).get(0)
    if bert is None or math.hypot(bert[0] - last[0], bert[2] - last[2]) < 60:
        raise Failure("%s: BERT (%r) stands where her puppet is" % (name, bert))
    camera = camera_at(host, PUPPET_HOST_LAST)
    if camera is None:
        raise Failure("%s: no camera listed at frame %d" % (name, PUPPET_HOST_LAST))
    _, _, pixels = read_ppm(os.path.join(root, "host", "shots", "puppet.ppm"))
    problem = person_shown(pixels, make_e2e_disc.PLAYER_COLOUR, (last[0], last[1], last[2]), camera,
                           make_e2e_disc.PLAYER_BOX)
    if problem:
        raise Failure("%s: the host's picture does not show her puppet: %s" % (name, problem))


def check_mp_trip(root, name):
    """The slot B copy of OAK, the host's town, as the carriage's save wrote
    it with her aboard (kept as she stepped out there); home again, the guest's
    card A holds PINE with her, her pockets and bells and her visited towns
    OAK then PINE, as the carriage home saved it; the host's card holds OAK,
    with no record of hers. All pass the card checker. Her own log shows
    slot B given back once she is home: not before the carriage home has
    saved, and before she asks for the town again."""
    guest, host = os.path.join(root, "guest"), os.path.join(root, "host")
    kept = os.path.join(root, "kept", "guest", "save", "card_b_net")
    if not os.path.exists(os.path.join(kept, TOWN_CARD_NAME)):
        raise Failure("%s: no town was on the guest's slot B as she stepped out in OAK" % name)
    for folder in (os.path.join(guest, CARD_A), kept, os.path.join(host, CARD_A)):
        card_checked(folder, name)
    for folder, town in ((os.path.join(guest, CARD_A), TRIP_TOWNS[0]), (kept, TRIP_TOWNS[1]),
                         (os.path.join(host, CARD_A), TRIP_TOWNS[1])):
        image = town_file_image(os.path.join(folder, TOWN_CARD_NAME))
        if image[card_layout.LAND_NAME:card_layout.LAND_NAME + 6] != town:
            raise Failure("%s: %s holds %r, not %r" % (name, folder, image[20:26], town))
    anna = player_records(town_file_image(os.path.join(guest, CARD_A, TOWN_CARD_NAME)))[0]
    if anna[:2] != (b"ANNA  ", b"PINE  ") or anna[2] != [p.upper() for p in TRIP_POCKETS] or anna[3] != TRIP_BELLS:
        raise Failure("%s: PINE's first player after the trip: %r" % (name, anna[:4]))
    if anna[4] != [b"OAK   ", b"PINE  "]:
        raise Failure("%s: her visited towns after the trip: %r" % (name, anna[4]))
    host_town = [p for p in player_records(town_file_image(os.path.join(host, CARD_A, TOWN_CARD_NAME)))
                 if p[0] == b"ANNA  "]
    if host_town:
        raise Failure("%s: the host's own town holds her record" % name)
    with open(os.path.join(guest, "out.txt"), encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\n") for line in f]
    marks = ["[PC] trip: save result 0", "[PC] trip: save result 0", "[MP] slot B is the real card again",
             "[MP] home again", "[MP] the host's town is on slot B"]
    at = 0
    for line in lines:
        if at < len(marks) and line.startswith(marks[at]):
            at += 1
    if at < len(marks):
        raise Failure("%s: the guest's log lacks %r after the lines before it" % (name, marks[at]))
    restores = [i for i, line in enumerate(lines) if line == "[MP] slot B is the real card again"]
    home = lines.index("[MP] home again")
    if len(restores) != 2 or restores[0] != home - 1:
        raise Failure("%s: slot B was given back at lines %s, home at line %d" % (name, restores, home))


def fg_centre(lines, nth, z):
    """The item number at the centre of row z of the nth FGDUMP (from 0), or
    None."""
    rows = [line for line in lines if line.startswith("[INPUT] fg z %4d:" % z)]
    return rows[nth].split(":", 1)[1].split()[3] if nth < len(rows) else None


def pockets_of_frame(lines, frame):
    prefix = "[POS] frame %d pockets" % frame
    line = next((line for line in lines if line.startswith(prefix)), None)
    return None if line is None else line[len(prefix):].split()


def check_mp_town_items(root, name):
    """The items of the shared town: the host's item put down shows in the
    guest's item layer; the one she picks up is gone from the host's; of the
    item both took, one pocket holds it (his) and her pockets are as before,
    with the unit empty on both sides."""
    logs = {}
    for who in ("guest", "host"):
        with open(os.path.join(root, who, "out.txt"), encoding="utf-8", errors="replace") as f:
            logs[who] = [line.rstrip("\n") for line in f]
    guest, host = logs["guest"], logs["host"]
    expected = [
        (guest, 0, "2203", "the host's first item in the guest's item layer"),
        (host, 0, "0000", "the item she picked up, in the host's item layer"),
        (guest, 1, "2204", "the host's second item in the guest's item layer"),
        (host, 1, "0000", "the unit both took from, at the host"),
        (guest, 2, "0000", "the unit both took from, at the guest"),
    ]
    for lines, nth, item, what in expected:
        got = fg_centre(lines, nth, 1220)
        if got != item:
            raise Failure("%s: %s: %s, not %s" % (name, what, got, item))
    before, after = pockets_of_frame(guest, 4300), pockets_of_frame(guest, 4420)
    if before is None or after is None or "2203" not in before or before != after:
        raise Failure("%s: her pockets after the first pick-up %r and after the refusal %r" % (name, before, after))
    if "2204" in after:
        raise Failure("%s: both players hold 2204" % name)
    his = pockets_of_frame(host, 1193)
    if his is None or his.count("2204") != 1:
        raise Failure("%s: his pockets at the end: %r" % (name, his))
    # Both took it: she first, he before her take was let through to him.
    hers, his_take = pockets_of_frame(guest, 4340), pockets_of_frame(host, 1140)
    if hers is None or "2204" not in hers or his_take is None or "2204" not in his_take:
        raise Failure("%s: 2204 in her pockets %r as her take waited, in his %r before it came" % (
            name, hers, his_take))


# The apple tree the host of "mp_town" plants and shakes, its unit's centre.
MP_TREE = (2140, 1220)
APPLE_TREE_ITEM = "080C"


def check_mp_town_fruit(root, name):
    """The host's shaken tree: its fruit lies on his ground; on the guest's
    side, with her item news held back, the fall was played (her log names
    the relayed record) and her item layer around the tree is as it was
    before, both as it was played and once the fruit lay at the host; once
    the news comes her ground shows the host's."""
    logs = {}
    for who in ("guest", "host"):
        with open(os.path.join(root, who, "out.txt"), encoding="utf-8", errors="replace") as f:
            logs[who] = [line.rstrip("\n") for line in f]
    x, z = MP_TREE
    around = lambda dump: [r for r in dump if r.startswith("[INPUT] fg z ")]
    at_tree = lambda dump: fg_row(dump, z, x)
    host = [d for d in fg_dumps(logs["host"]) if d[3].split(":", 1)[0].endswith(" %d" % z)]
    guest = fg_dumps(logs["guest"])
    if len(host) < 3 or len(guest) < 7:
        raise Failure("%s: %d item dumps at the host, %d at the guest" % (name, len(host), len(guest)))
    shaken, planted, replayed, fallen_here, arrived = host[-1], guest[3], guest[4], guest[5], guest[6]
    if at_tree(planted) != APPLE_TREE_ITEM:
        raise Failure("%s: the guest's unit of the tree holds %s, not the apple tree" % (name, at_tree(planted)))
    fallen = [(r, c) for r, (a, b) in enumerate(zip(around(planted), around(shaken)))
              for c, (u, v) in enumerate(zip(a.split(":", 1)[1].split()[:7], b.split(":", 1)[1].split()[:7])) if u != v]
    if not any(shaken[r].split(":", 1)[1].split()[c].startswith("28") for r, c in fallen):
        raise Failure("%s: no fruit lies around the host's shaken tree:\n  %s" % (name, "\n  ".join(shaken)))
    for dump, when in ((replayed, "as it was played"), (fallen_here, "once the fruit lay at the host")):
        if dump != planted:
            raise Failure("%s: the replayed fall changed the guest's item layer %s:\n  %s" % (
                name, when, "\n  ".join(dump)))
    if arrived != shaken:
        raise Failure("%s: the guest's ground once the news came:\n  %s\nnot the host's:\n  %s" % (
            name, "\n  ".join(arrived), "\n  ".join(shaken)))


def check_mp_town_bubble(root, name):
    """Her line as a bubble over her puppet in the host's picture taken as
    it came: the text within the space above where the puppet stands."""
    with open(os.path.join(root, "host", "out.txt"), encoding="utf-8", errors="replace") as f:
        host = f.readlines()
    puppet, camera = puppet_at(host, 1072, 1), camera_at(host, 1072)
    if puppet is None or camera is None:
        raise Failure("%s: the host lists no puppet or camera at frame 1072" % name)
    foot = to_screen(puppet[:3], camera)
    if foot is None:
        raise Failure("%s: her puppet is behind the host's camera" % name)
    fx, fy = int(foot[0]), int(foot[1])
    box = (max(0, fx - 150), max(0, fy - 220), min(SCREEN_W, fx + 150), max(1, fy - 10))
    _, _, pixels = read_ppm(os.path.join(root, "host", "shots", "bubble.ppm"))
    problem = gui_text("hello BERT", box)(pixels)
    if problem:
        raise Failure("%s: no bubble over her puppet: %s" % (name, problem))


def check_mp_town(root, name):
    """All of the shared town's checks: the puppet, the bubble, the items,
    the fruit's fall and the villagers."""
    check_mp_town_players(root, name)
    check_mp_town_bubble(root, name)
    check_mp_town_items(root, name)
    check_mp_town_fruit(root, name)
    check_mp_town_villagers(root, name)


# A design's texture as the multiplayer logs it: FNV-1a over its 512 bytes.
def design_hash(texture):
    h = 0x811C9DC5
    for b in texture:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def check_mp_town_houses(root, name):
    """Each side keeps all eight designs of both players, as their own
    cards hold them: BERT's (OAK's player 0, slot 0) and ANNA's (PINE's
    player 0, slot 1), each with its player number, palette and texture."""
    want = {}
    for slot, folder in ((0, "host"), (1, "guest")):
        image = town_file_image(os.path.join(root, folder, CARD_A, TOWN_CARD_NAME))
        for d in range(8):
            at = card_layout.PLAYERS + 4544 + 544 * d
            want[(slot, d)] = (0, image[at + 10] & 15, design_hash(image[at + 32:at + 544]))
    line_re = re.compile(r"\[MP\] design slot (\d) #(\d): player (\d+), palette (\d+), texture ([0-9a-f]{8})$")
    for who in ("host", "guest"):
        with open(os.path.join(root, who, "out.txt"), encoding="utf-8", errors="replace") as f:
            found = {}
            for line in f:
                m = line_re.match(line.rstrip("\n"))
                if m:
                    found[(int(m.group(1)), int(m.group(2)))] = (int(m.group(3)), int(m.group(4)), int(m.group(5), 16))
        if found != want:
            missing = sorted(set(want) - set(found))
            wrong = sorted(k for k in want if k in found and found[k] != want[k])
            raise Failure("%s: the %s's designs: missing %s, unlike the cards %s" % (name, who, missing, wrong))


def check_mp_town_villagers(root, name):
    """In the host's town the guest's log shows, every 300 frames, each of
    her villagers beside where the host has it: at least one fresh report of
    the host's (not a coarse placement), and her villager within 200 units of
    the host's place in the last such line of each villager."""
    with open(os.path.join(root, "guest", "out.txt"), encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\n") for line in f]
    pattern = re.compile(r"\[MP\] villager (\d+) here (-?\d+),(-?\d+) host (-?\d+),(-?\d+)( \(coarse\))? \(")
    last = {}
    for line in lines:
        m = pattern.match(line)
        if m and not m.group(6):
            last[int(m.group(1))] = tuple(int(m.group(k)) for k in range(2, 6))
    if not last:
        raise Failure("%s: the guest's log shows no villager following a fresh report of the host's" % name)
    for index, (x, z, hx, hz) in last.items():
        if math.hypot(x - hx, z - hz) > 200:
            raise Failure("%s: villager %d stands at %d,%d here, the host has it at %d,%d" % (name, index, x, z, hx, hz))


# What two programs in one room log at moments of their own (each runs at its
# own pace): the shared town's villagers, clock and weather, the puppets, the
# relayed effects and the accepted changes, the listings and the sound, and
# the station master's steps and the player's actions about his talk (they
# follow the clock and the villagers the host sends); the checks read the
# ordered lines, the pockets, the item layer and the cards instead.
MP_SHARED_TOWN_VARIES = ["[VESMO_OUT] frame=", "[TRG_", "[WALK", "[POS]", "[PC] puppet", "[MP] player ",
                         "[MP] slot 1 changed block ", "[MP] villager", "[MP] room villager", "[MP] clock set",
                         "[MP] the clock is", "[PC] npc", "[PC] weather", "[MP] fx ", "[PC] station master: step ",
                         "[PC] player: action ", "[MP] ANNA is here", "[MP] BERT is here"]


# A guest in ANNA's town joins BERT's room OAK, receives his town and takes
# the train there (mp_trip's way into the host's town).
GUEST_TRAIN_TO_OAK = [
    exact("[PC] play_init: scene 7"),
    ("[MP] join", lambda line: re.fullmatch(r"\[MP\] join 127\.0\.0\.1:\d+: 1\n?", line)),
    exact("[MP] joined the room OAK as slot 1"),
    exact("[MP] BERT is here"),
    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
    exact("[PC] npc D00E: talk 2371"),
    exact("[PC] station master: step 22"),
    exact("[PC] play_init: scene 49"),
    exact("[PC] trip: save result 0"),
    exact("[PC] play_init: scene 7"),
    exact("[MP] in the host's town"),
]


STAGES = {
    "title": {
        "script": os.path.join(HERE, "title.txt"),
        "order": [
            ("[PC] loaded N data objects from the disc (n of n assets)", loaded_all_assets),
            exact("[PC] trademark_init: enter"),
            ending(": saved shots/trademark.ppm"),
            exact("[PC] play_init: scene 33"),
            exact("[PC] npc: clip published (field)"),
            exact("[PC] quest: clip published"),
            # Demo 1 opens with petals at level 1.
            exact("[PC] weather: kind 3 level 1"),
            # The block's buildings are all made at once.
            exact("[PC] birth: block 3,1: 0 structures waiting, %d actors made" % len(make_e2e_disc.DEMO_STRUCTURES)),
            ending("action 7 -> 8"),
            ending(": saved shots/title.ppm"),
            ("the block log's area line", lambda line: line.startswith("[INPUT] frame 500: area ")),
            # The demo's recorded A tap with the axe in hand swings through
            # air; the swing outlasts the rest of the demo.
            ending("action 9 -> 39"),
            exact("[PC] npc: clip cleared"),
            exact("[PC] play_init: scene 19"),
            ending(": saved shots/select.ppm"),
        ],
        "shots": {"trademark": all_black, "title": one_sky_colour, "select": None},
        "args": [],
        "compare": ["run.wav"],
        "check": check_title,
    },
    "structure": {
        "script": os.path.join(HERE, "structure.txt"),
        "order": [
            exact("[PC] play_init: scene 33"),
            exact("[PC] structure: clip published"),
            exact("[PC] structure: clip withdrawn"),
            exact("[PC] play_init: scene 19"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
    },
    "npc": {
        "script": os.path.join(HERE, "npc.txt"),
        "order": [
            exact("[PC] play_init: scene 33"),
            exact("[PC] npc: clip published (field)"),
            exact("[PC] play_init: scene 33"),
            exact("[PC] npc: clip published (field)"),
            exact("[PC] npc: E0B6 appears in block 5,4"),
            exact("[PC] tools: kind 0 made as profile 47"),
            exact("[PC] birth: block 6,3: 0 structures waiting, 0 actors made"),
            exact("[PC] npc: E0B6 leaves"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        "check": check_npc,
    },
    "menu": {
        "script": os.path.join(HERE, "menu.txt"),
        "order": [
            exact("[PC] play_init: scene 19"),
            ending(": submenu 16 (0, 0)"),
            exact("[PC] submenu: open kind 16 (0, 0)"),
            ending(": menu open"),
            exact("[PC] submenu: end"),
            ending(": submenu 1 (0, 0)"),
            exact("[PC] submenu: kind 1 refused (no player record)"),
            ending(": submenu 40 (0, 0)"),
            exact("[PC] submenu: kind 40 refused (no such menu)"),
            ending(": submenu 32 (0, 0)"),
            exact("[PC] submenu: open kind 32 (0, 0)"),
            exact("[PC] submenu: open kind 33 (0, -1)"),
            exact("[PC] film: closed on message 11 (result 0)"),
            exact("[PC] submenu: end"),
            ending(": submenu 3 (1, 0)"),
            exact("[PC] submenu: open kind 3 (1, 0)"),
            exact("[PC] clock set to 2027-12-03 13:07"),
            exact("[PC] submenu: end"),
            ending(": submenu 6 (0, 0)"),
            exact("[PC] submenu: open kind 6 (0, 0)"),
            exact("[PC] submenu: end"),
            ending(": submenu 5 (1, 0)"),
            exact("[PC] submenu: open kind 5 (1, 0)"),
            ending(": saved shots/map.ppm"),
            exact("[PC] submenu: end"),
            ending(": submenu 8 (0, 0)"),
            exact("[PC] submenu: open kind 8 (0, 0)"),
            exact("[PC] submenu: open kind 15 (2, 0)"),
            starting("[PC] submenu: town tune saved ", 16),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 4 (1, 0)"),
            exact("[PC] submenu: open kind 10 (3, 6)"),
            line_edit_result(1),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 4 (4, 0)"),
            exact("[PC] submenu: open kind 10 (3, 10)"),
            exact("[PC] submenu: line edit mode 4: result 2A8C"),
            exact("[PC] submenu: end"),
            ending(": submenu 32 (0, 0)"),
            exact("[PC] submenu: open kind 32 (0, 0)"),
            exact("[PC] submenu: open kind 33 (0, -1)"),
            exact("[PC] film: closed on message 11 (result 0)"),
            exact("[PC] submenu: end"),
        ],
        # The time input as the script set it, each field in its place.
        "shots": {"time": all_of(*(text_at(t, x, y, scale=0.875) for t, x, y in
                                   ((b"27", 100, 115), (b"12", 143, 115), (b"03", 186, 115), (b"13", 92, 139),
                                    (b"07", 125, 139))))},
        "args": [],
        "compare": ["run.wav"],
    },
    "pause": {
        "script": os.path.join(HERE, "pause.txt"),
        "order": [
            ("[TexturePack] 1 textures in 1 source(s)",
             lambda line: line.startswith("[TexturePack] 1 textures in 1 source(s)")),
            exact("[PC] play_init: scene 33"),
            exact("[PAUSE] opened"),
            ending(": saved shots/paused.ppm"),
            ending(": saved shots/paused_later.ppm"),
            exact("[PAUSE] closed"),
            ending(": saved shots/resumed.ppm"),
        ],
        "shots": {"paused": paused_over_sky, "paused_later": paused_over_sky, "resumed": sky_corners,
                  "textures": hd_textures_tab},
        "packs": True,
        "same_shots": [("paused", "paused_later")],
        "file_checks": {"settings.ini": minimap_off},
        "args": [],
        "compare": ["settings.ini"],
        "check": check_pause,
        # The one stage whose fast run draws with the uber program only, so
        # that path stays tried: its pictures are checked pixel by pixel and
        # must match those the first run drew with specialised programs, as
        # the other stages draw. The fast run draws only its pictures' frames,
        # where the uber program's cost a pixel matters least.
        "uber": True,
    },
    "walk": {
        "script": os.path.join(HERE, "walk.txt"),
        "order": [
            exact("[PC] play_init: scene 19"),
            ending("action 7 -> 8"),
            ending("action 8 -> 9"),
            ending("-> 7"),
            ending("action 9 -> 10"),
            # Left with B at once: the dash turns, then stops.
            ending("action 10 -> 13"),
            ending("action 13 -> 7"),
            ending("-> 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        "check": check_walk,
    },
    "pitfall": {
        "script": os.path.join(HERE, "pitfall.txt"),
        "order": [
            exact("[PC] play_init: scene 19"),
            ending(": item 002A at 260,320: 1"),
            ("the set pitfall in the dump", pit_row("002A")),
            ending("-> 93"),
            ending("action 93 -> 94"),
            ending("action 94 -> 95"),
            # The bg item shows the pit opening (67) and, once its fall has
            # played, leaves the hole 17 (42 - 25) on the unit.
            ("the pit in the dump", pit_row("0011")),
            # Nineteen presses do not free the player; the twentieth does.
            exact("[POS] frame 1073 scene 19"),
            ending("action 95 -> 96"),
            ending("action 96 -> 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        "check": check_pitfall,
    },
    "console": {
        "script": os.path.join(HERE, "console.txt"),
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: msg 0 -> 40"),
            exact("[PC] room: msg 40 -> 41"),
            exact("[PC] room: 8-bit game 1"),
            # Game 1 is the archive's one entry, damaged: its load fails.
            exact("1:<GAME/damaged.kestro>"),
            exact("kestro: the cartridge cannot run"),
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: msg 0 -> 51"),
            exact("[PC] room: msg 51 -> 0"),
            exact("[PC] room: slot 1 switch 0"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
    },
    "secretbase": {
        "script": os.path.join(HERE, "secretbase.txt"),
        "order": [
            exact("[PC] play_init: scene 19"),
            ending(": item 008D at 260,320: 1"),
            ending("-> 124"),
            ending("action 124 -> 125"),
            # The change comes 26 frames after stepping on, while the fall's
            # animation still plays: the struggle is not reached here.
            exact("[PC] play_init: scene 52"),
            exact("[POS] frame 1100 scene 52"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
    },
    "new_game": {
        "script": os.path.join(HERE, "new_game.txt"),
        "disc": "new_game",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] npc: clip published (house)"),
            exact("[PC] npc D018: talk 2503"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 15"),
            # The carriage: the guide at its end under the carriage camera,
            # before he walks in.
            exact("[PC] npc: clip published (field)"),
            # The carriage's lamp burns while the train runs in the tunnel.
            exact("[PC] lamp: on (start demo rule)"),
            exact("[POS] frame 707 camera 6 center 90,80,280 eye 100,80,400 dir -31904,0 dist 120"),
            exact("[POS] frame 707 npc D004 x 100 z 130"),
            # He comes to the player and opens the interview; the clock is
            # kept, the name typed on the keyboard's letter page.
            exact("[PC] npc D004: talk 10950"),
            exact("[INPUT] frame 800: choice 0 of 2"),
            # He sits down: the train is out of the tunnel, the lamp goes out.
            exact("[PC] lamp: off (start demo rule)"),
            exact("[PC] submenu: open kind 4 (0, 0)"),
            exact("[PC] submenu: line edit mode 0: 41 43 45 20 20 20"),
            exact("[INPUT] frame 921: choice 0 of 3"),
            exact("[INPUT] frame 923: choice 0 of 2"),
            exact("[PC] submenu: open kind 4 (1, 0)"),
            exact("[PC] submenu: open kind 4 (7, 0)"),
            # Seated at the talk place, the camera blended onto him.
            exact("[POS] frame 1083 camera 6 center 100,24,280 eye 100,80,400 dir -32768,4555 dist 132"),
            exact("[POS] frame 1083 npc D004 x 100 z 280"),
            # The phone call on the deck, the goodbye and the arrival: a
            # girl ("Yes" to the cue-2 question), her face drawn at random.
            exact("[PC] npc D004: talk 10960"),
            exact("[PC] npc D004: talk 10961"),
            # The new town's shop: its goods kinds' ranks drawn, its first
            # stock made.
            ("the new town's shop", lambda line: NEW_SHOP_LINE.match(line.rstrip("\n")) is not None),
            exact("[PC] arrival: player ACE, sex 1, face 3, town CE, file PellavineIvra_MURA"),
            exact("[PC] play_init: scene 7"),
            # The arrival: off the train, greeted, met by the house guide.
            exact("[PC] player: action 80 -> 79"),
            exact("[PC] npc D00E: talk 2013"),
            exact("[PC] npc D014: talk 2014"),
            exact("[POS] frame 2800 npc D00E x 2140 z 800"),
        ],
        # The host's question with its answers, the host standing behind
        # the window in his colour; the name typed on the line editor under
        # its title; the town she arrives in. Vulkan draws them as OpenGL
        # does.
        "shots": {"options": talk_window([b"A new town. Set the options?"], [b"Yes", b"No"]),
                  # In front of the carriage's floor behind the editor.
                  "name_typed": all_of(text_at(b"ACE", 122, 76, name_ink),
                                       text_at(b"Name:", 136, 44, white_text, scale=0.875)),
                  # Off the train: the station's square under her, the sky
                  # beyond its north edge, and before the sky the train
                  # standing at the platform (the car left, the locomotive
                  # right, its tender between them).
                  "town": ground_under_sky(make_e2e_disc.STATION_TYPE, 27, noon_sky_colours() | {
                      make_e2e_disc.TRAIN_COLOUR, make_e2e_disc.TRAIN_CAR_COLOUR,
                      make_e2e_disc.TENDER_COLOUR})},
        "people": [("options", 704, [make_e2e_disc.NEW_TOWN_HOST_ID])],
        "vulkan": True,
        "args": [],
        "compare": [],
    },
    # new_game's start with the names typed on the keyboard (Tab turns
    # typing on in the first editor; it stays on for the next ones).
    "typing": {
        "script": os.path.join(HERE, "typing.txt"),
        "disc": "new_game",
        "order": [
            exact("[PC] submenu: open kind 4 (0, 0)"),
            exact("[PC] submenu: line edit mode 0: 41 4E 4E 41 20 20"),
            exact("[INPUT] frame 921: choice 0 of 3"),
            exact("[PC] submenu: open kind 4 (1, 0)"),
            exact("[PC] submenu: open kind 4 (7, 0)"),
            arrival_of("ANNA"),
            exact("[PC] play_init: scene 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
    },
    # town_day's card with full touch: a touch at the apple tree's front
    # walks her to it and shakes it, a touch on the bare tree shakes it
    # again; the save icon saves by hand, the bag icon opens her pockets (a
    # touch on the shovel's pocket and on "Grab" takes it into the menu's
    # hand) and the map icon the map, each closed by its close icon; a touch
    # on ELLA walks her up to her and presses A facing her: ELLA greets her
    # (the town runs the quest manager, through which villagers talk).
    "touch_day": {
        "script": os.path.join(HERE, "touch_day.txt"),
        "disc": "touch_town",
        "card": ["neighbour_day"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[TOUCH] use 080C at 2140,1580"),    # the apple tree, 3 sides planned
            ending("action 8 -> 90"),                  # the shake
            exact("[PC] bg effect: tree 2 at unit 5,7"),
            exact("[TOUCH] use 0809 at 2140,1580"),    # the bare tree, tapped on itself
            ending("action 7 -> 90"),
            exact("[AUTOSAVE] by hand (card A)"),      # the save icon
            exact("[PC] submenu: open kind 1 (0, 0)"),  # the bag icon: her pockets
            exact("[TOUCH] pockets: A at table 0 1,0"),  # the shovel's pocket
            exact("[TOUCH] pockets: line 0"),          # "Grab"
            exact("[PC] submenu: end"),                # the close icon
            exact("[MINIMAP] map opened"),             # the map icon
            exact("[PC] submenu: end"),                # the close icon
            exact("[TOUCH] talk to E000"),
            ("[TOUCH] press 100 ... facing ELLA", lambda line: line.startswith("[TOUCH] press 100 at ")),
            exact("[PC] player: action 9 -> 66"),      # the talk
            exact("[INPUT] frame 2240: talk over"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "shots": {"hud": touch_icons_shown((0, 1, 2, 3, 4)),
                  # her pockets under her name
                  "pockets": text_at(b"ANNA", 134, 60, white_text, slack=12),
                  # what she can do with the shovel, "Grab" first
                  "shovel": pocket_actions_shown,
                  "talk": talk_window([make_e2e_disc.TOUCH_TOWN_GREETING])},
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_touch_day,
    },
    # errand_town's card with the two pieces of a new house in ANNA's room
    # (room_town), played with full touch: in her room the furniture icon
    # starts furniture mode, a drag moves the piece at 4,1 one unit to 4,2,
    # the other (1,1) is picked and turned, the moved one goes into her
    # pockets; the save icon saves and the card holds the room and pockets
    # as the run logged them.
    "touch_room": {
        "script": os.path.join(HERE, "touch_room.txt"),
        "disc": "first_day",
        "card": ["room_town"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 20"),
            exact("[PC] room: scene 20, limit 32: 2 built, 0 left on the layer"),
            exact("[TOUCH] furniture mode on"),
            exact("[TOUCH] furniture: edit 1 made"),   # the move
            exact("[TOUCH] furniture: edit 2 made"),   # the turn
            exact("[TOUCH] furniture: edit 3 made"),   # into the pockets
            exact("[TOUCH] furniture mode off"),
            exact("[AUTOSAVE] by hand (card A)"),
            exact("[INPUT] frame 1900: quit"),
        ],
        "shots": {"moved": room_outline_at(ROOM_CELL_42, ROOM_CELL_41),
                  "picked": room_outline_at(ROOM_CELL_11, ROOM_CELL_42)},
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "card_check": check_touch_room_card,
    },
    # new_game's first question on the upright layout of full touch: its
    # answers as buttons at the window's bottom (the game's own choice
    # window not drawn), the message window moved up under the top icons;
    # the last answer taken by a touch.
    "upright": {
        "script": os.path.join(HERE, "upright.txt"),
        "disc": "new_game",
        "settings_lines": "[Graphics]\nwindow_width = 720\nwindow_height = 1280\n[Input]\ntouch_controls = 2\n",
        "screen": (720, 1280),
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] npc D018: talk 2503"),
            ending(": saved shots/buttons.ppm"),
            exact("[TOUCH] choice 1"),
        ],
        "shots": {"buttons": lambda pixels: (upright_buttons_shown(2, 720, 1280)(pixels) or
                                             upright_message_placed(720, 1280)(pixels))},
        "args": [],
        "compare": [],
    },
    # The title passed with the on-screen pad's START.
    "pad": {
        "script": os.path.join(HERE, "pad.txt"),
        "settings_lines": "[Input]\ntouch_controls = 1\n",
        "order": [
            exact("[PC] play_init: scene 33"),
            ending(": saved shots/pad.ppm"),
            ending(": saved shots/hidden.ppm"),
            exact("[PC] play_init: scene 19"),
        ],
        "shots": {"pad": pad_labels_shown(True), "hidden": pad_labels_shown(False)},
        "args": [],
        "compare": [],
    },
    # new_game's start from the Korean disc: the name typed in Hangul on the
    # Korean on-screen keyboard.
    "korean": {
        "script": os.path.join(HERE, "korean.txt"),
        "disc": "korean",
        "order": [
            exact("[PC] Korean patch detected"),
            ("[PC] loaded N + 1 data objects from the disc (N of N assets)", loaded_korean_object),
            exact("[PC] submenu: open kind 4 (0, 0)"),
            ending(": saved shots/keyboard.ppm"),
            # 갈가: the syllables as the Korean character set codes them.
            exact("[PC] submenu: line edit mode 0: 00 D2 00 CE 20 20"),
            exact(ko_voice_line(KO_QUESTION, "이")),
            exact(ko_voice_line(KO_QUESTION, "는")),
            ending(": saved shots/question.ppm"),
            # The tool's name from the patched module (the original's is
            # "Shovel"), a dictionary code in its 10-byte field.
            ending(": name 2201 반짝이는 황금삽"),
            exact("[INPUT] frame 950: choice 0 of 3"),
        ],
        "check": check_ko_voices,
        # The keyboard in the name editor's place, its mode label 한글
        # (scale 0.6, at the panel's corner); the name's glyphs (갈 written,
        # 가 held) where the editor draws the name.
        "shots": {"keyboard": all_of(ko_keyboard_shown,
                                     # 가가 or 가갈 show 96% and 92% with a
                                     # bar astray (the cursor stands on the
                                     # second cell).
                                     ko_text_at("갈가", 122, 76, name_ink, covered_least=0.98, stray_most=0.07),
                                     # At 0.6 the strokes round: 영문 shows 65%.
                                     ko_text_at("한글", 57.5, 133, ko_mode_label, scale=0.6, near=1,
                                                covered_least=0.7)),
                  # The question on one line in the message window: each
                  # name, its particle as fixed, and the rest, the names'
                  # glyphs a full cell apart and the spaces the font's.
                  "question": all_of(talk_window([], [b"Yes", b"No", b"Maybe"]),
                                     *(ko_text_at(word, left, MSG_TEXT_AT[1], dark_text, covered_least=0.98,
                                                  stray_most=0.07)
                                       for word, left in ko_question_words()))},
        "args": [],
        "compare": [],
    },
    # The same names from the system's input method.
    "typing_ime": {
        "script": os.path.join(HERE, "typing_ime.txt"),
        "disc": "new_game",
        "settings_lines": "[Input]\ntext_input = 1\n",
        "order": [
            exact("[PC] submenu: open kind 4 (0, 0)"),
            exact("[PC] submenu: line edit mode 0: 41 4E 4E 41 20 20"),
            exact("[INPUT] frame 921: choice 0 of 3"),
            arrival_of("ANNA"),
            exact("[PC] play_init: scene 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
    },
    "first_day": {
        "script": os.path.join(HERE, "first_day.txt"),
        "disc": "first_day",
        "order": [
            exact("[PC] arrival: player ACE, sex 1, face 4, town CE, file PellavineIvra_MURA"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2013"),
            # The house guide calls, comes up and introduces himself, then
            # leads her down the road; she walks after him over the block's
            # edge, and on after his talk at the houses.
            exact("[PC] npc D014: talk 2014"),
            exact("[PC] npc D014: talk 2015"),
            exact("[PC] player: action 75 -> 76"),
            exact("[PC] npc D014: talk 2017"),
            exact("[PC] player: action 76 -> 81"),
            exact("[INPUT] frame 1102: talk over"),
            # At the first house's door: it is free.
            # Let in, she knocks (the house is not hers yet), walks through
            # the door and comes into the house's room.
            exact("[PC] npc D014: talk 2020"),
            ending("action 4 -> 101"),
            exact("[INPUT] frame 1330: talk over"),
            ending("action 101 -> 16"),
            exact("[PC] play_init: scene 20"),
            exact("[PC] lamp: off (player's room rule)"),  # her room by day
            # Out through the room's door, back in front of the house: the
            # guide asks for the first payment and the pockets open on the
            # money bag.
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D014: talk 2022"),
            exact("[PC] submenu: open kind 1 (4, 0)"),
            exact("[INPUT] frame 1440: menu open"),
            # She hands the bag over: it leaves the pockets into her hand
            # and goes to him; the talk goes on and ends.
            exact("[PC] submenu: end"),
            ending("action 66 -> 71"),
            ending("action 71 -> 72"),
            ending("action 72 -> 66"),
            exact("[INPUT] frame 1520: talk over"),
            # He is gone and she is free to walk: she greets a villager in
            # the plaza (a first-job talk: its question offers a chat or to
            # leave it; its goodbye shows the exclamation mark), and the
            # game's first save makes the town's file.
            ending("action 75 -> 4"),
            ending(": a villager met, the first save can be made"),
            exact("[INPUT] frame 2220: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 35"),
            mark_over("E007"),
            exact("[AUTOSAVE] after meeting the first villager: the town's first save (a new town file)"),
            exact("[AUTOSAVE] after meeting the first villager (card A)"),
            ("[AUTOSAVE] frame N: the first save, N frames after the villager", first_save_made),
            # She walks to the shop and in through its door; the shop owner
            # greets her and gives her the first job.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2030"),
            exact("[INPUT] frame 3241: talk over"),
            # She puts the work clothes on from her pockets and talks to him
            # again: the job's end and the next job.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[PC] npc D019: talk 2036"),
            exact("[INPUT] frame 3530: talk over"),
            # Out through the shop's door, in front of it in the town; home,
            # where she plants the seeds and saplings from her pockets.
            ending("action 9 -> 18"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            # Back in the shop she reports to him: the planting's end and
            # the greeting job.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2041"),
            exact("[INPUT] frame 6740: talk over"),
            # Out again, she greets three other villagers, each in a
            # first-job talk, meets the chief, and greets the last two
            # villagers in the shrine's block, where their walks took them;
            # each goodbye shows the mark, in the same slots in both runs.
            ending("action 9 -> 18"),
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 7670: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 16"),
            mark_over("E034"),
            exact("[INPUT] frame 8470: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 36"),
            mark_over("E035"),
            exact("[INPUT] frame 8730: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 96"),
            mark_over("E08D"),
            exact("[PC] npc D07F: talk 15100"),
            exact("[INPUT] frame 9040: talk over"),
            exact("[INPUT] frame 10841: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 3"),
            mark_over("E019"),
            exact("[INPUT] frame 11150: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 64"),
            mark_over("E0B8"),
            # Quitting from the pause menu saves the town again.
            exact("[PAUSE] opened"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # Her pockets open for the payment, under her name; the first
        # villager she meets asks what she wants, standing beside her.
        "shots": {"pockets": text_at(b"ACE", 140, 60, white_text, slack=20),
                  "greeting": talk_window([b"What can I do for you?"])},
        "people": [("greeting", 2220, [0, 0xE007])],
        # Beyond them, in the station's square, the house of a villager
        # who lives there.
        "scenery": [("greeting", 2220, [("house", 0x5035)])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_first_day,
        "card_check": check_new_town_shop,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "first_day_again.txt"),
            "order": [
                exact("[PC] play_init: scene 27"),
                ending(": choice 0 of 3"),
                ending(": choice 0 of 2"),
                exact("[PC] play_init: scene 7"),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_first_day_again,
        },
    },
    "continue": {
        "script": os.path.join(HERE, "continue.txt"),
        "disc": "continue",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] npc D01F: talk 5106"),
            # Play; then ANNA or a new player.
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_continue,
        # The start's write of the town ran to its end.
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
    },
    # A disc image whose message archive is damaged: the boot reports it as
    # the game does and goes on, and standard error names the file and says
    # once which image looks damaged.
    "disc_damaged": {
        "script": os.path.join(HERE, "disc_damaged.txt"),
        "damaged_files": ["vinery_msg.arc"],
        "order": [
            exact("[PC] trademark_init: enter"),
            exact("[PC] play_init: scene 33"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        "err_check": check_disc_damaged,
        # The boot reads the town's messages from the damaged archive.
        "known_warnings": ["[PC] message data: "],
    },
    # The same town on a card whose folder cannot be written: the town loads,
    # the start's write fails, standard error names the folder once and the
    # host says the card could not be saved to; the title comes back and the
    # card is as it was.
    "card_read_only": {
        "script": os.path.join(HERE, "card_read_only.txt"),
        "disc": "continue",
        "card": ["home_town"],
        "read_only_card": True,
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] npc D01F: talk 5106"),
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            ending(": saved shots/failed.ppm"),
            exact("[PC] trademark_init: enter"),
            exact("[PC] play_init: scene 33"),
        ],
        "shots": {"failed": talk_window([b"The card could not be saved to."])},
        "args": [],
        "compare": [],
        "err_check": check_card_read_only,
        "card_check": check_card_untouched,
    },
    # A town whose names held text-command bytes: mended as it loads (named
    # once on standard error), and still this town: she plays, and the
    # start's write puts the mended names on the card.
    "card_mended": {
        "script": os.path.join(HERE, "continue.txt"),
        "disc": "continue",
        "card": ["mended_names"],
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] npc D01F: talk 5106"),
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_continue,
        "err_check": check_names_mended,
        "card_check": check_mended_names_saved,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
    },
    "continue_early": {
        "script": os.path.join(HERE, "continue_early.txt"),
        "disc": "continue_early",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 27"),
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 7"),
        ],
        "shots": {},
        "args": [],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_continue,
        "card_check": check_start_written,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
    },
    "town_day": {
        "script": os.path.join(HERE, "town_day.txt"),
        "disc": "continue",
        "card": ["neighbour_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            ending("action 7 -> 90"),      # the shake
            # The shaken apple tree reaches the background-effect actor as
            # a full-grown tree (kind 2) in a large shake (type 4: model
            # 2 x 5 + 4), which the test disc's plain tree shape covers.
            exact("[PC] bg effect: tree 2 at unit 5,7"),
            # A large shake sheds a leaf every 16 frames of its 82.
            exact("[PC] bg effect: tree at unit 5,7 shed 5 leaves"),
            ending("action 7 -> 31"),      # a pick-up
            ending("action 7 -> 31"),
            exact("[PC] submenu: open kind 1 (0, 0)"),  # the pockets, by Y
            exact("[PC] submenu: end"),
            ending("action 7 -> 59"),      # the shovel digs
            ending("action 59 -> 7"),
            ending("action 7 -> 60"),      # and fills
            ending("action 60 -> 7"),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            ending("action 7 -> 43"),      # the net raised
            ending("action 43 -> 45"),     # swung
            ending("action 45 -> 47"),     # stopped empty
            ending("action 47 -> 7"),
            exact("[PC] Frame limiter ON"),
            exact("[PC] submenu: open kind 6 (0, 0)"),  # the board, by A
            exact("[PC] submenu: end"),
            exact("[MINIMAP] map opened"),               # by the map key
            exact("[PAUSE] opened"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # Her pockets under her town's and her own name; the town's ground
        # all round her door (the card town's blocks are all of type 0); the
        # map over her block names her house, its block pictures in the
        # disc's map palettes.
        "shots": {"pockets": all_of(text_at(b"ANNA", 134, 60, white_text, slack=12),
                                    text_at(b"PINE", 114, 46, white_text, 0.75, slack=12),
                                    # the net, the shovel and two fruits
                                    pocket_icons({0: "tool_tex_table", 1: "tool_tex_table",
                                                  2: "food_tex_table", 3: "food_tex_table"})),
                  # the shovel's commands over its name tag
                  "tag": command_tag([b"Grab", b"Drop", b"Quit"], 159, 76),
                  "town": ground_under_sky(0, 0, ()),
                  "before_map": None,
                  # her house's block: column 2, row 1
                  "map": all_of(text_at(b"ANNA", 68, 141, own_house_label, 0.75, slack=12), map_blocks_shown(),
                                map_numbers_shown(2, 1))},
        # The map's window, its block pictures and info window, over the scene.
        "covering_shots": [("map", "before_map", MAP_WINDOW_BOX, 0.8)],
        # The apple tree two units south of her door, in front of her.
        "scenery": [("town", 1000, [("tree", (2140, 1580))]),
                    # The shaken tree's shape over it during the shake.
                    ("shake", 1190, [("shaken_tree", (2140, 1580))])],
        # ELLA beside the road north; the sky above the town's north edge
        # (block row 0 shows no ground) as she stands near it.
        "people": [("neighbour", 3170, [0, 0xE000])],
        "sky": [("north", 3390, 0, 640)],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_town_day,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "town_day_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_town_day_again,
        },
    },
    "fishing": {
        "script": os.path.join(HERE, "fishing.txt"),
        "disc": "fishing",
        "card": ["fishing_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The wooded town's river block gets its fish as she starts: a
            # crucian carp (kind 0) on a water unit of its east half.
            exact("[PC] fish: kind 0 block 4,2 unit 11,10 slot 0"),
            # The rod and the net in her pockets; the rod taken into her hand.
            exact("[POS] frame 1000 pockets 2203 2200" + " 0000" * 13),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[POS] frame 1220 pockets 0000 2200" + " 0000" * 13),
            # On the east bank facing south-west, the carp upstream of
            # where the float will land.
            exact("[POS] frame 2020 player 0000 x 3068 z 1586 facing E000 in front 0000"),
            exact("[POS] frame 2020 fish 0 slot 0 x 3021 y 12 z 1688"),
            # The swing (50) lands the float on the water (51) and she waits
            # with it (53); the carp nibbles, then bites.
            ending("action 7 -> 50"),
            ending("action 50 -> 51"),
            ending("action 51 -> 53"),
            exact("[PC] fish: kind 0 nibbles at the float"),
            exact("[PC] fish: kind 0 bites"),
            # A at the bite: the line tightens (55), the fish flies out (56),
            # she holds it up (57): the carp, its size class, into her first
            # pocket, and her line for it (4903); she puts the rod away (58)
            # and stands again.
            ending("action 53 -> 55"),
            ending("action 55 -> 56"),
            exact("[PC] player: caught fish kind 0 (item 2300, size class 1, scale 0.010), pocket 0"),
            ending("action 56 -> 57"),
            exact("[PC] player: the rod's catch, kind 0, message 4903"),
            ending("action 57 -> 58"),
            ending("action 58 -> 7"),
            exact("[POS] frame 2700 pockets 2300 2200" + " 0000" * 13),
            # Back near the river, another carp by its west bank.
            exact("[PC] fish: kind 0 block 4,2 unit 5,7 slot 0"),
            exact("[POS] frame 3910 player 0000 x 2687 z 1498 facing 2000 in front 0000"),
            ending("action 7 -> 50"),
            ending("action 50 -> 51"),
            ending("action 51 -> 53"),
            exact("[POS] frame 4070 fish 0 slot 0 x 2759 y 12 z 1593"),
            # It nibbles; pulled before the bite it flees, and she reels
            # the empty float in (54): no fish is left in the block.
            exact("[PC] fish: kind 0 nibbles at the float"),
            exact("[PC] fish: kind 0 fled from the float"),
            ending("action 53 -> 54"),
            ending("action 54 -> 7"),
            exact("[POS] frame 4250 pockets 2300 2200" + " 0000" * 13),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # Her line for the carp in the catch's green window.
        "shots": {"catch": talk_window([make_e2e_disc.FISH_CATCH_LINES[4903]], panel=catch_panel),
                  # The second start's: her line for the dace.
                  "dace_catch": talk_window([make_e2e_disc.FISH_CATCH_LINES[4908]], panel=catch_panel)},
        # The carp's shadow in the river ahead of her, where the listing
        # puts it.
        "fish_shadows": [("shadow", 2020, 0, 0)],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": check_fishing,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "fishing_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                # A dace (kind 5) in the river this time, near its west bank.
                exact("[PC] fish: kind 5 block 4,2 unit 7,13 slot 0"),
                # The carp the first start saved, in her first pocket.
                exact("[POS] frame 1000 pockets 2300 2200" + " 0000" * 13),
                # On the west bank's edge facing east, the dace ahead.
                exact("[POS] frame 1400 player 0000 x 2717 z 1785 facing 40A3 in front 0000"),
                ending("action 7 -> 50"),
                ending("action 50 -> 51"),
                ending("action 51 -> 53"),
                exact("[PC] fish: kind 5 nibbles at the float"),
                exact("[PC] fish: kind 5 bites"),
                ending("action 53 -> 55"),
                ending("action 55 -> 56"),
                # Out of the water it is drawn as the carp, and the log says
                # so once.
                exact("[PC] fish: kind 5 has no model of its own; drawn as the crucian carp"),
                exact("[PC] player: caught fish kind 5 (item 2305, size class 1, scale 0.010), pocket 2"),
                ending("action 56 -> 57"),
                exact("[PC] player: the rod's catch, kind 5, message 4908"),
                ending("action 57 -> 58"),
                ending("action 58 -> 7"),
                exact("[POS] frame 2340 pockets 2300 2200 2305" + " 0000" * 12),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "check": check_fishing_again,
        },
    },
    "insects": {
        "script": os.path.join(HERE, "insects.txt"),
        "disc": "insects",
        "card": ["insects_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # A summer noon: the spawner puts cicadas (kind 4) on the cedars
            # west and north-west of her door and a swallowtail (kind 2) on
            # the flowers south-east.
            exact("[PC] insect: kind 4 block 2,2 unit 12,12 slot 0"),
            exact("[PC] insect: kind 4 block 2,1 unit 12,12 slot 1"),
            exact("[PC] insect: kind 2 block 4,3 unit 10,10 slot 2"),
            exact("[POS] frame 1000 pockets 2200 2202" + " 0000" * 13),
            exact("[POS] frame 1000 insect 4 slot 0 x 1780 y 35 z 1778"),
            exact("[POS] frame 1000 insect 4 slot 1 x 1780 y 35 z 1138"),
            exact("[POS] frame 1000 insect 2 slot 2 x 2988 y 48 z 2332"),
            # Crept up to within the net's reach, facing the cicada: it still
            # sits on its tree.
            exact("[POS] frame 1610 pockets 0000 2202" + " 0000" * 13),
            exact("[POS] frame 1610 player 0000 x 1846 z 1780 facing C000 in front 0008"),
            exact("[POS] frame 1610 insect 4 slot 0 x 1780 y 35 z 1778"),
            # The net raised (43) and swung (45) stops on it (46): the catch
            # and its line (48), in her first pocket.
            ending("action 7 -> 43"),
            ending("action 43 -> 45"),
            ending("action 45 -> 46"),
            exact("[PC] player: the net's catch, kind 4, message 2608"),
            ending("action 46 -> 48"),
            exact("[POS] frame 1700 pockets 2D04 2202" + " 0000" * 13),
            ending("action 48 -> 49"),
            ending("action 49 -> 7"),
            # Running past the other cicada's tree: it flies off.
            exact("[POS] frame 2100 insect 4 slot 1 x 1780 y 35 z 1138"),
            exact("[PC] insect: kind 4 leaves from x 1780 z 1138, escaping 0"),
            exact("[POS] frame 2200 pockets 2D04 2202" + " 0000" * 13),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # Her line for the catch in the catch's green window.
        "shots": {"catch": talk_window([make_e2e_disc.INSECT_CATCH_LINES[2608]], panel=catch_panel)},
        # The netted cicada held up beside her, the other one in flight.
        "creatures": [("held", 1700, 4, 0), ("flight", 2140, 4, 1)],
        # Thursday 29 July 2027 at noon.
        "args": ["--days", "270", "--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": check_insects,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "insects_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                # The cicada the first start saved, in her first pocket.
                exact("[POS] frame 1000 pockets 2D04 2202" + " 0000" * 13),
            ],
            "check": check_insects_again,
        },
    },
    "island": {
        "script": os.path.join(HERE, "island.txt"),
        "disc": "island",
        "card": ["island_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # At the pier of the town's south-east block: the boat made from
            # its item, and with it the boat demo, which brings the boatman.
            exact("[PC] structure: made 0x584F (profile 200)"),
            exact("[PC] boat demo: state 1"),
            exact("[POS] frame 1100 structure 584F x 3420 z 4260"),
            # His first meeting, then the offer of her island: yes.
            exact("[PC] npc D072: talk 12473"),
            exact("[PC] npc D072: talk 12405"),
            exact("[INPUT] frame 1530: choice 0 of 2"),
            # She walks up, steps in (114) and sits down (115, 116); his
            # call; the boat casts off and he sings a verse the demo picks,
            # the words between, and a second verse.
            exact("[PC] boat demo: state 2"),
            ending("action 75 -> 114"),
            ending("action 114 -> 115"),
            ending("action 115 -> 116"),
            exact("[PC] boat demo: state 3"),
            exact("[PC] npc D072: talk 12407"),
            exact("[PC] boat demo: state 4"),
            ("the song out", lambda line: re.match(r"\[PC\] boat demo: song verse \d, message 1243[3-7],", line)),
            ("the boatman sings it", lambda line: re.match(r"\[PC\] npc D072: talk 1243[3-7]$", line.rstrip())),
            # His body keeps step with the song's counter (check_boatman_song).
            ("his song's step", lambda line: line.startswith("[PC] npc D072: song unit ")),
            ("the second verse", lambda line: line.startswith("[PC] boat demo: second verse ")),
            # The island's blocks come into sight: its villager.
            exact("[PC] npc: E001 appears in block 4,8"),
            # At the island's pier: his arrival call; she stands up (118),
            # steps out (119) and the boat lies anchored.
            exact("[PC] boat demo: state 11"),
            exact("[PC] npc D072: talk 12410"),
            ending("action 116 -> 118"),
            ending("action 118 -> 119"),
            exact("[PC] boat demo: state 13"),
            exact("[POS] frame 6500 player 0000 x 3699 z 5379 facing 6000 in front 2800"),
            # The apple on the island's ground where she stepped off, picked
            # up (B) into her third pocket.
            ending("action 7 -> 31"),
            exact("[POS] frame 6900 pockets 2200 2202 2800" + " 0000" * 12),
            # The island villager greets her as the island's owner.
            ("the island villager's greeting", lambda line: re.match(
                r"\[PC\] island villager E001: talk 114(4[0-5])$", line.rstrip())),
            # Its cottage: the door before her, she knocks and goes in, and
            # the villager is at home; out by the return door, before it.
            exact("[POS] frame 7700 player 0000 x 2900 z 5498 facing 8000 in front F137"),
            exact("[PC] play_init: scene 48"),
            # Its room is the villager's own: the layout its entry names.
            exact("[PC] field: island villager %04X's room, layout %d" % (make_e2e_disc.ISLAND_VILLAGER_ID,
                                                                          make_e2e_disc.ISLAND_ROOM_LAYOUT)),
            exact("[POS] frame 7900 scene 48"),
            # (Its room's coordinates, not the town's: in after its music's
            # fade, it has walked from its place in the room.)
            ("the villager at home", lambda line: re.fullmatch(r"\[POS\] frame 7900 npc E001 x \d{1,3} z \d{1,3}\n?",
                                                             line)),
            # Up to it, A: it greets her at home (its line in the window).
            ending("action 7 -> 66"),
            exact("[INPUT] frame 8205: talk over"),
            exact("[PC] play_init: scene 7"),
            ("before the cottage's door", lambda line: re.match(
                r"\[POS\] frame 8600 player 0000 x 2[7-9]\d\d z 5[45]\d\d ", line)),
            # Back at the island's pier the island's own boat lies ready:
            # the ride home, asked for at the pier.
            exact("[PC] boat demo: state 1"),
            exact("[POS] frame 8800 structure 584F x 3660 z 5340"),
            exact("[PC] npc D072: talk 12416"),
            exact("[INPUT] frame 9140: choice 0 of 2"),
            exact("[PC] npc D072: talk 12420"),
            ("the song home", lambda line: re.match(r"\[PC\] boat demo: song verse \d, message 124(3[89]|4[0-2]),",
                                                    line)),
            ("the second verse home", lambda line: line.startswith("[PC] boat demo: second verse ")),
            # The town's pier: her own island, so he asks whether others
            # may visit it; yes, and she steps out.
            exact("[PC] npc D072: talk 12475"),
            exact("[POS] frame 13800 structure 584F x 3420 z 4260"),
            exact("[INPUT] frame 13810: choice 0 of 2"),
            ending("action 118 -> 119"),
            exact("[PC] boat demo: state 13"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # The island villager's greeting at home, in the message window.
        "shots": {"island_talk": talk_window([make_e2e_disc.ISLAND_ROOM_GREETING])},
        # On the island, beside its villager, with its cottage behind them.
        # At the pier beside the boatman and his boat; in the boat, rowed
        # out to sea.
        # Outside her cottage in "_again": she on its door step, the cottage
        # behind her.
        "people": [("island", 7600, [0, make_e2e_disc.ISLAND_VILLAGER_ID]), ("cottage", 1290, [0]),
                   ("cottage_outside", 1090, [0]),
                   ("island_room", 7900, [0, make_e2e_disc.ISLAND_VILLAGER_ID]),
                   ("pier", 1100, [0, make_e2e_disc.BOATMAN_ID]),
                   ("boat", 3000, [0, make_e2e_disc.BOATMAN_ID])],
        "scenery": [("island", 7600, [("island_cottage", 0x5851)]),
                    ("pier", 1100, [("boat", 0x584F)]),
                    ("boat", 3000, [("boat", 0x584F)]),
                    ("cottage_outside", 1090, [("cottage", 0x5850)])],
        "args": ["--autosave"],
        "quit_line": "[PAUSE] Quit confirmed",
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_island,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "island_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                # The apple she took on the island, in her third pocket.
                exact("[POS] frame 1000 pockets 2200 2202 2800" + " 0000" * 12),
                # On the island before her cottage (made from its item): A
                # at its door, and she is in her cottage by the door.
                exact("[POS] frame 1090 structure 5850 x 3440 z 5520"),
                exact("[PC] play_init: scene 47"),
                exact("[POS] frame 1290 scene 47"),
                exact("[POS] frame 1290 player 0000 x 200 z 380 facing 8000 in front 0000"),
                # Out by the return door: the island again, before the door.
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1490 scene 7"),
                ("before her cottage", lambda line: re.match(
                    r"\[POS\] frame 1490 player 0000 x 34[6-9]\d z 55[3-7]\d ", line)),
            ],
            "check": check_island_again,
        },
    },
    "errand": {
        "script": os.path.join(HERE, "errand.txt"),
        "disc": "errand",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # In the shop: welcomed back, then the greeting job's end and
            # the delivery given in one talk.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2031"),
            exact("[PC] npc D019: talk 2088"),
            exact("[INPUT] frame 1730: talk over"),
            ending("action 9 -> 18"),
            exact("[PC] play_init: scene 7"),
            # The villager's first-job talk offers the job; picked, the
            # inventory opens in its hand-over mode on the item's pocket.
            ("the first-job talk's question",
             lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 0," % ERRAND_VILLAGER)),
            exact("[INPUT] frame 2728: choice 0 of 3"),
            ("the job picked", lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 2," % ERRAND_VILLAGER)),
            exact("[PC] submenu: open kind 1 (4, 1)"),
            exact("[INPUT] frame 2729: menu open"),
            exact("[PC] submenu: end"),
            ending("action 66 -> 71"),     # she holds it out
            ("it has the item", lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 6," % ERRAND_VILLAGER)),
            ("its thanks", lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 7," % ERRAND_VILLAGER)),
            ending("action 66 -> 67"),     # she takes it back within the talk
            ending("action 70 -> 66"),
            exact("[INPUT] frame 3150: talk over"),
            # Back at the shop: the delivery's end, the map and the next job.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2049"),
            ending("action 70 -> 66"),
            exact("[INPUT] frame 3740: talk over"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # Her pockets under her town's and her own name; the villager's
        # question (its answers are still growing in: the shot is taken as
        # the talk reaches them, not to move the day's frames), the
        # villager beside her.
        "shots": {"pockets": all_of(text_at(b"ANNA", 134, 60, white_text, slack=12),
                                    text_at(b"PINE", 114, 46, white_text, 0.75, slack=12)),
                  "job_talk": talk_window([b"What is it?"])},
        "people": [("job_talk", 2728, [0, 0xE000])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_errand,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "errand_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "check": check_errand_again,
        },
    },
    # The bell counter in the shop: hidden while the first job runs, shown
    # once it is over, counting new bells up to the wallet.
    # The train trip: ANNA asks the station master to travel; PINE is saved,
    # the train takes her, the carriage's save writes OAK (card B) with her,
    # she arrives in OAK, walks, and takes the train home the same way; the
    # second start finds her home with her things.
    "trip_kill": {"runner": run_trip_kill, "disc": "trip"},
    # Three days of the town on card A and the start of a fourth: see
    # run_days.
    "days": {"runner": run_days, "disc": "fishing", "card": ["days_town"],
             "script": os.path.join(HERE, "days.txt"), "again_script": os.path.join(HERE, "days_again.txt"),
             "shots": {}},
    "trip": {
        "script": os.path.join(HERE, "trip.txt"),
        "disc": "trip",
        "card": ["trip_town"],
        "card_b": "trip_town_b",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2371"),
            exact("[INPUT] frame 1576: choice 0 of 2"),
            # Saved, the train called: he walks her to its door and says
            # goodbye; she boards and the train pulls out.
            exact("[PC] station master: step 11"),
            exact("[PC] station master: step 13"),
            exact("[PC] npc D00E: talk 2405"),
            exact("[PC] station master: step 22"),
            # The carriage: the announcement, the trip's save, the
            # passenger who knows she comes from home.
            exact("[PC] play_init: scene 49"),
            exact("[PC] npc D076: talk 13743"),
            exact("[PC] trip: save result 0"),
            exact("[PC] npc D076: talk 12916"),
            # OAK: off the train, welcomed as a visitor, at his post.
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2095"),
            exact("[PC] station master: step 10"),
            # Home again: his visitor's question, the same way back.
            exact("[PC] npc D00E: talk 2396"),
            exact("[INPUT] frame 4691: choice 0 of 2"),
            exact("[PC] npc D00E: talk 2405"),
            exact("[PC] play_init: scene 49"),
            exact("[PC] trip: save result 0"),
            exact("[PC] npc D076: talk 12917"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2406"),
            exact("[PC] station master: step 9"),
        ],
        # His question with its answers; OAK's station square with her and
        # its station master; home with PINE's.
        "shots": {"question": talk_window([b"Would you like to travel?"], [b"Yes", b"No"]),
                  "oak": None, "home": None},
        "people": [("oak", 4000, [0, 0xD00E]), ("home", 9000, [0, 0xD00E])],
        "args": [],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME), os.path.join(CARD_B, TOWN_CARD_NAME)],
        "check": check_trip,
        "card_check": check_trip_cards,
        "then": {
            "script": os.path.join(HERE, "trip_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
            ],
            "check": check_trip_again,
        },
    },
    "counter": {
        "script": os.path.join(HERE, "counter.txt"),
        "disc": "errand",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 9"),
            ending(": saved shots/no_counter.ppm"),
            exact("[INPUT] frame 1660: part-time job over"),
            exact("[PC] hints: bell counter shown"),
            exact("[INPUT] frame 1700: 12345 bells"),
            ending(": saved shots/counter.ppm"),
        ],
        "shots": {"no_counter": counter_hidden, "counter": counter_shown(" 12345")},
        "args": [],
        "compare": [],
    },
    # The catalog as the clerk opens it: ANNA's five furniture rows of the
    # disc's page, the stick down twice to the third, its order handed back.
    "catalog": {
        "script": os.path.join(HERE, "catalog.txt"),
        "disc": "catalog",
        "card": ["catalog_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] catalog: opened, 5 furniture"),
            exact("[PC] catalog: page 0 row 1 item 0x130C price 0"),
            ending(": saved shots/catalog_bowl.ppm"),
            exact("[PC] catalog: page 0 row 2 item 0x1368 price 1218"),
            ending(": saved shots/catalog.ppm"),
            exact("[PC] catalog: closed, order 0x1368 for sale 1"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"catalog": all_of(catalog_cursor_on(2, [b"CHAIR", b"BOWL", b"CLOCK", b"LAMP", b"BED"]),
                                    catalog_window(0, True)),
                  "catalog_bowl": all_of(catalog_bowl_shown, catalog_window(0, False))},
        # The bowl's check fails on the third row's preview (the clock has no model).
        "card_check": check_catalog_bowl_only,
        "args": [],
        "compare": [],
    },
    # The catalog's flat pages: wallpaper, carpet, stationery and music.
    "catalog_pages": {
        "script": os.path.join(HERE, "catalog_pages.txt"),
        "disc": "catalog_pages",
        "card": ["catalog_pages_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] catalog: page 1 row 0 item 0x2703 price 0"),
            ending(": saved shots/catalog_wall.ppm"),
            exact("[PC] catalog: page 2 row 0 item 0x2602 price 0"),
            ending(": saved shots/catalog_carpet.ppm"),
            exact("[PC] catalog: page 5 row 0 item 0x20C5 price 0"),
            ending(": saved shots/catalog_paper.ppm"),
            exact("[PC] catalog: page 8 row 0 item 0x2A03 price 0"),
            ending(": saved shots/catalog_music.ppm"),
        ],
        "shots": {"catalog_wall": catalog_flat_picture(make_e2e_disc.CATALOG_WALL_COLOURS, True),
                  "catalog_carpet": catalog_flat_picture(make_e2e_disc.CATALOG_CARPET_COLOURS, False),
                  "catalog_paper": catalog_flat_paper,
                  "catalog_music": catalog_flat_record},
        "args": [],
        "compare": [],
    },
    # The catalog as the clerk opens it in his shop: ANNA talks to him,
    # chooses to order, orders the third row from the catalog, and he names
    # the piece and its price; the order goes on her list.
    "catalog_order": {
        "script": os.path.join(HERE, "catalog_order.txt"),
        "disc": "catalog_order",
        "card": ["order_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 9"),
            exact("[PC] clerk D008: action 80 -> 22"),
            exact("[INPUT] frame 1371: choice 1 of 2"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] catalog: opened, 5 furniture"),
            exact("[PC] catalog: page 0 row 2 item 0x1368 price 1218"),
            ending(": saved shots/order_catalog.ppm"),
            exact("[PC] catalog: closed, order 0x1368 for sale 1"),
            exact("[PC] submenu: end"),
            exact("[PC] clerk D008: action 36 -> 37"),
            ending(": saved shots/order_named.ppm"),
            exact("[INPUT] frame 1581: choice 0 of 2"),
            exact("[PC] shop: order 0x1368 on the list at 0"),
            exact("[PC] shop: order furniture"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "card_check": check_order_kept,
        "shots": {"order_catalog": catalog_cursor_on(2, [b"CHAIR", b"BOWL", b"CLOCK", b"LAMP", b"BED"]),
                  "order_named": talk_window([b"CLOCK costs 1218 bells. Order it?"], [b"Yes", b"No"])},
        "args": ["--autosave"],
        "compare": [],
    },
    # The chief at his event: the day unmarked at the first talk, marked
    # on her calendar by it at the second.
    "chief_marks": {
        "script": os.path.join(HERE, "chief_marks.txt"),
        "disc": "chief_marks",
        "card": ["chief_town"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[TOUCH] talk to D074"),
            ending(": saved shots/chief_first.ppm"),
            exact("[TOUCH] talk to D074"),
            ending(": saved shots/chief_marked.ppm"),
        ],
        "shots": {"chief_first": talk_window([b"A fine day for the fair!"]),
                  "chief_marked": talk_window([b"The fair is on your calendar!"])},
        "args": [],
        "compare": [],
    },
    "sights": {
        "script": os.path.join(HERE, "sights.txt"),
        "disc": "sights",
        "card": ["sights_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5843 (profile 173)"),
            # Her statue's talk, then the reserved site's, named with the
            # shop's item and the facility's keeper.
            exact("[PC] structure 0x5843: talk 4971"),
            exact("[PC] structure 0x5817: talk 11060"),
        ],
        "shots": {"bridge": None},
        # Past the bridge the camera looks north over its deck.
        "scenery": [("bridge", 2320, [("bridge", 0x584B)])],
        "args": [],
        "compare": [],
        "check": check_sights,
    },
    "buildings": {
        "script": os.path.join(HERE, "buildings.txt"),
        "disc": "sights",
        "card": ["buildings_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The shop and the post office were made first in the title
            # demo's town, and each item's first make alone is told.
            exact("[PC] structure: made 0x580C (profile 77)"),
            exact("[PC] structure: made 0x584D (profile 143)"),
            ending(": saved shots/north.ppm"),
            ending(": saved shots/south.ppm"),
        ],
        "shots": {"north": None, "south": None},
        # At her door the camera looks north over the shop, the windmill
        # and the post office; down her door's column, over the police box
        # and the tailor's.
        "scenery": [("north", 1000, [("shop", 0x5804), ("windmill", 0x583C), ("post_office", 0x5808)]),
                    ("south", 1300, [("police_box", 0x580C), ("tailor", 0x584D)])],
        "args": [],
        "compare": [],
        "check": check_buildings,
    },
    "museum": {
        "script": os.path.join(HERE, "museum.txt"),
        "disc": "sights",
        "card": ["museum_mailbox_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1200 structure 584A x 2380 z 1540"),
            ending(": saved shots/museum.ppm"),
        ],
        "shots": {"museum": None},
        # South of it, the camera looks north over the museum's front, and
        # over her house's mailbox with its flag (unit (9, 13) of the block)
        # and the empty house's (unit (13, 13)).
        "scenery": [("museum", 1200, [("museum", 0x584A), ("mailbox", (2300, 1820)),
                                      ("mailbox_flag", (2300, 1820)), ("mailbox", (2460, 1820))])],
        # The day's letters came into her mailbox: its flag waves up; the
        # empty house's lies down.
        "mailbox_flags": [("museum", 1200, 0xA000, True), ("museum", 1200, 0xA001, False)],
        # Its block's ground (the card's towns are of block type 0) lies
        # before its front; she stands on it, where POS puts her.
        "ground": [("museum", 1200, ("museum", 0x584A), 0)],
        "people": [("museum", 1200, [0])],
        "args": [],
        "compare": [],
    },
    "countdown": {
        "script": os.path.join(HERE, "countdown.txt"),
        "disc": "sights",
        "card": ["countdown_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5832 (profile 148)"),
            exact("[PC] structure: made 0x5833 (profile 154)"),
            ("the clock put forward on 31 December", lambda line: ": clock 2026-12-31 " in line),
            exact("[PC] countdown: flips to 00:09"),
            exact("[PC] countdown: flips to 00:03"),
            exact("[PC] countdown: flips to 00:02"),
            # Two seconds before midnight, not at it.
            exact("[PC] countdown: celebration"),
            exact("[PC] countdown: flips to 00:01"),
        ],
        "shots": {},
        "args": ["--days", "60"],
        "compare": [],
    },
    "show": {
        "script": os.path.join(HERE, "show.txt"),
        "disc": "show",
        "card": ["show_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5842 (profile 172)"),
            # His song's music: its staff roll counts three beats a bar, so
            # he takes up the three-beat strumming (which the disc lacks).
            exact("[BGM] music 147: sequence 193 in group 3"),
            exact("[PC] npc: animation 122 has no data; refused"),
        ] + [exact("[PC] show: page %d" % n) for n in range(15)],
        # The first page's two lines, white on the darkened scene.
        "shots": {"roll": all_of(spaced_text_at(b"ROLL 0", 150, 110, white_text, 0.9),
                                 spaced_text_at(b"ROLL 1", 150, 128, white_text, 0.9)),
                  "ask": talk_window([b"Want a song?"])},
        # She asks him for a song: her box before the stage (he stands on
        # its unit, which the town's layout makes a wall: above the picture).
        "people": [("ask", 1351, [0])],
        "args": [],
        "compare": [],
        "check": check_show,
    },
    "commands": {
        "script": os.path.join(HERE, "commands.txt"),
        "disc": "continue",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[INPUT] frame 690: warp: not outdoors (scene 27)"),
            ending(": choice 0 of 3"),
            exact("[PC] play_init: scene 7"),
            # The day the card's town starts (its second depends on how many
            # frames the player-select room takes, which the host's
            # animations on the disc change).
            ("[POS] frame 1000 time 2026-11-01 12:00:2x weekday 0",
             lambda line: re.fullmatch(r"\[POS\] frame 1000 time 2026-11-01 12:00:2\d weekday 0\n?", line)),
            exact("[INPUT] frame 1001: block 3,2 player 3,2 wade 0 x 2128 z 1488"),
            exact("[INPUT] frame 1003: reset count 2"),
            exact("[INPUT] frame 1004: 12345 bells"),
            exact("[INPUT] frame 1005: 2201 in hand"),
            exact("[INPUT] frame 1006: the Wobblet sells 1234 for 500"),
            exact("[INPUT] frame 1007: weather 1, intensity 2"),
            exact("[INPUT] frame 1008: catchphrase of E000: 00 00 00 00 00 00 00"),
            ("name 2201", lambda line: line.startswith("[INPUT] frame 1009: name 2201 ")),
            ("name 2202", lambda line: line.startswith("[INPUT] frame 1009: name 2202 ")),
            exact("[INPUT] frame 1010: 2 letters in the mailbox, 1 in the pockets"),
            exact("[INPUT] frame 1011: house 0 never saved (first job 0, friends 0)"),
            exact("[INPUT] frame 1012: part-time job over"),
            exact("[INPUT] frame 1013: part-time job finished (job 0, VTL wait 0)"),
            exact("[INPUT] frame 1014: design 0 (pattern 37) worn"),
            exact("[INPUT] frame 1015: Brackett comes on weekdays only"),
            exact("[INPUT] frame 1015: special event 68 today"),
            exact("[INPUT] frame 1016: clock 2026-11-01 12:00:21 + 86400 s"),
            exact("[INPUT] frame 1017: music 05"),
            exact("[INPUT] frame 1018: item 2202 at 2168,1528: 1"),
            exact("[INPUT] fg z 1540: 0000 0000 0000 2202 0000 0000 0000   (x from 2060)"),
            exact("[INPUT] fg z -100: DEAD DEAD DEAD DEAD DEAD DEAD DEAD   (x from -100)"),
            # The corner's own unit and those east of it are in the town.
            ("fg z 20", lambda line: line.startswith("[INPUT] fg z   20: DEAD DEAD DEAD ") and "DEAD" not in line[34:]),
            exact("[INPUT] frame 1021: MPHOST private"),
            ("hosting", lambda line: re.fullmatch(r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?",
                                                  line)),
            exact("[INPUT] frame 1022: MPJOIN K7Q2"),
            exact("[MP] join K7Q2: 0"),
            # A day later, and what the commands wrote.
            exact("[POS] frame 1030 time 2026-11-02 12:00:21 weekday 1"),
            exact("[POS] frame 1030 special event 0 day 0000 state 0 weekly 68"),
            exact("[POS] frame 1030 Wobblet 0 bells 0 items 0000 1234 0000 0000"),
            ending("loan 0 bells 12345"),
            exact("[INPUT] frame 1054: item 221E in pocket 14"),
            exact("[INPUT] frame 1055: item 221F in pocket 15"),
            exact("[INPUT] frame 1060: sound sweep kind 1 from 10, 3 of them"),
            exact("[INPUT] frame 1060: sound 1 10"),
            exact("[INPUT] frame 1120: sound 1 11"),
            exact("[INPUT] frame 1180: sound 1 12"),
            exact("[INPUT] frame 1240: sound sweep done"),
            exact("[INPUT] frame 1300: warp to 2000,1400: 1"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1400 pockets 2210 2211 2212 2213 2214 2215 2216 2217 2218 2219 221A 221B 221C 221D "
                  "221E"),
            exact("[INPUT] frame 1410: menu item 0000"),
            exact("[INPUT] frame 1411: submenu 28 (0, 0)"),
            exact("[INPUT] frame 1412: menu item 0000"),
            # The Wobblet's storage over her pockets, as a guest: the
            # greeting, then the price of the first slot.
            exact("[INPUT] frame 1450: the Wobblet sells 2201 for 500"),
            exact("[PC] submenu: open kind 1 (3, 0)"),
            exact("[PC] submenu: open kind 14 (1, 0)"),
            exact("[PC] haniwa: message 4 'Take a look!'"),
            exact("[PC] haniwa: message 11 'It 500 Bls  '"),
            exact("[PC] submenu: end"),
            # The board's text, stored back into her house as it closes.
            exact("[PC] submenu: open kind 2 (0, 0)"),
            exact("[PC] submenu: open kind 10 (1, 16)"),
            exact("[PC] hboard: house 0 text 'HI FROM ANNA'"),
            exact("[PC] submenu: end"),
            # Opened again, the board shows the line the house holds.
            exact("[PC] submenu: open kind 2 (0, 0)"),
            exact("[PC] submenu: open kind 10 (1, 16)"),
            ending(": saved shots/hboard.ppm"),
            exact("[PC] hboard: house 0 text 'HI FROM ANNA'"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"haniwa": wobblet_window(b"It 500 Bls"), "hboard": wobblet_board(b"HI FROM ANNA")},
        "args": [],
        "compare": [],
        "check": check_commands,
    },
    "startup": {
        "script": os.path.join(HERE, "startup.txt"),
        "card": ["bad_both"],
        "order": [
            exact("[PC] play_init: scene 28"),
            exact("[PC] npc D066: talk 2513"),
            ending(": choice 1 of 2"),
            exact("[PC] startup: erase result 0"),
            ending("frame 701: talk over"),
            exact("[PC] startup: card checked again, next scene 19"),
            exact("[PC] play_init: scene 19"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        # The erase took the town file off card A.
        "gone": [os.path.join("save", "card_a", card_layout.FILE)],
    },
    "snow": {
        "script": os.path.join(HERE, "snow.txt"),
        "disc": "snow",
        "card": ["town_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] event: snowballs put in block 1,1"),
            exact("[POS] frame 1000 events today 62*"),
            exact("[INPUT] frame 1010: warp to 900,1100: 1"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] snowball: part 0 made at 900,980, ratio 0.00"),
            exact("[PC] snowball: part 1 made at 1020,980, ratio 0.00"),
            exact("[POS] frame 1200 ball 800E x 1020 z 980"),
            exact("[POS] frame 1200 ball 800D x 900 z 980"),
            # Grown and pushed into the other: a snowman, which speaks.
            ("a grown snowball pushed", snowball_pushed),
            # Across the block's edge with it and back, the push going on.
            exact("[PC] player: action 103 -> 105"),
            exact("[PC] player: action 105 -> 103"),
            exact("[PC] player: action 103 -> 105"),
            exact("[PC] player: action 105 -> 103"),
            ("the snowman made", lambda line: SNOWMAN_LINE.match(line.rstrip()) is not None),
            ending("action 75 -> 66"),
            exact("[INPUT] frame 3410: talk over"),
            exact("[INPUT] frame 3700: warp to 100,160: 1"),
            ending(": saved shots/villager.ppm"),
        ],
        "check": check_snow,
        # Put down in the town's north-west block, she sees its villager
        # wandering north-west of her: each box where the listing puts it.
        "shots": {"villager": None},
        "people": [("villager", 3900, [0, 0xE000])],
        "args": [],
        "compare": [],
    },
    "harvest": {
        "script": os.path.join(HERE, "harvest.txt"),
        "disc": "harvest",
        "card": ["harvest_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The festival is today; its tables stand in the event square,
            # the third (with the fork) moved half a unit south.
            exact("[POS] frame 1000 events today 108*@1,1"),
            exact("[POS] frame 1000 structure 5848 x 2860 z 1720"),
            exact("[POS] frame 1000 structure 5847 x 3020 z 1540"),
            exact("[POS] frame 1000 structure 5846 x 2740 z 1540"),
            exact("[INPUT] frame 1010: warp to 2900,1790: 1"),
            exact("[PC] play_init: scene 7"),
            ending("action 7 -> 32"),  # the pick-up jump
            ending("action 32 -> 7"),
        ],
        "check": check_harvest,
        "shots": {},
        "args": [],
        "compare": [],
    },
    "castaway": {
        "script": os.path.join(HERE, "castaway.txt"),
        "disc": "castaway",
        "card": ["town_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1001: special event 68 today"),
            exact("[PC] npc D064: talk 9208"),  # he stirs
            ("his own words, risen", lambda line: line.rstrip("\n").startswith("[PC] npc D064: talk 921")),
            exact("[PC] npc D064: talk 9220"),
            exact("[PC] npc D064: gives 1004"),
            exact("[PC] npc D064: talk 9222"),
            ("a later talk: a chat", chat_after_gift),
        ],
        "check": check_castaway,
        "shots": {},
        "args": ["--days", "1"],
        "compare": [],
    },
    "ghost": {
        "script": os.path.join(HERE, "ghost.txt"),
        "disc": "ghost",
        "card": ["ghost_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1002: event 114 today"),
            ("his greeting", ghost_talk(11987)),
            ("his request", ghost_talk(12002)),
            ("the clock near 4:00", lambda line: line.startswith("[INPUT] frame 1310: clock ")),
            ("his farewell", ghost_talk(11997)),
            exact("[PC] npc D06F: gone"),
        ],
        "check": check_ghost,
        "shots": {},
        "args": [],
        "compare": [],
    },
    "fortune": {
        "script": os.path.join(HERE, "fortune.txt"),
        "disc": "fortune",
        "card": ["town_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1001: special event 77 today"),
            exact("[PC] play_init: scene 18"),
            exact("[INPUT] frame 1401: 49 bells"),
            exact("[PC] npc D00C: talk 2416"),
            exact("[INPUT] frame 1501: choice 0 of 2"),
            exact("[PC] npc D00C: talk 2418"),
            exact("[INPUT] frame 1511: 50 bells"),
            exact("[PC] npc D00C: talk 2416"),
            exact("[INPUT] frame 1531: choice 0 of 2"),
            exact("[PC] npc D00C: talk 2419"),
            ("one fortune", lambda line: FORTUNE_LINE.match(line.rstrip("\n")) is not None),
            # Past midnight the fortune has gone with its day.
            ending(": clock 2026-11-01 12:00:33 + 43172 s"),
            ("the fortune gone", lambda line: FORTUNE_GONE.match(line.rstrip("\n")) is not None),
            exact("[POS] frame 1560 time 2026-11-02 00:00:05 weekday 1"),
        ],
        "check": check_fortune,
        # The answers' window opens at the screen's top edge, partly off it:
        # the offer's line is what is read.
        "shots": {"offer": talk_window([b"Your fortune? 50 bells."])},
        "people": [("offer", 1531, [0, make_e2e_disc.GYPSY_ID])],
        "args": [],
        "compare": [],
    },
    "halloween": {
        "script": os.path.join(HERE, "halloween.txt"),
        "disc": "halloween",
        "card": ["halloween_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The first visitor meets her as she comes out of her door.
            exact("[PC] npc D020: trick or treat"),
            ("Halloween this evening", lambda line: line.startswith("[POS] frame 1000 events today 49*")),
            exact("[INPUT] frame 1001: item 2806 in pocket 0"),
            exact("[INPUT] frame 1012: choice 0 of 2"),
            exact("[PC] npc D020: treat 2806"),
            exact("[INPUT] frame 1110: talk over"),
            exact("[PC] npc D021: trick or treat"),
            exact("[INPUT] frame 1132: choice 1 of 2"),
            exact("[PC] npc D021: trick cloth 2411"),
            ending("action 66 -> 102"),  # the costume put on her
            exact("[INPUT] frame 1133: talk over"),
        ],
        "check": check_halloween,
        "shots": {"ask": talk_window([b"A treat for me?"])},
        "people": [("ask", 1131, [0, 0xD021])],
        "args": ["--days", "364", "--time", "18:30"],
        "compare": [],
    },
    "present": {
        "script": os.path.join(HERE, "present.txt"),
        "disc": "present",
        "card": ["present_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] present demo: kind 1, item 223C"),
            exact("[PC] npc D073: talk 12739"),
            exact("[INPUT] frame 1010: talk over"),
            exact("[PC] npc D073: gone"),
            exact("[PC] present demo: over"),
            ending("action 75 -> 121"),  # the golden rod held up
        ],
        "check": check_present,
        "shots": {"present": talk_window([b"Every fish! Take this."])},
        "people": [("present", 1000, [0, make_e2e_disc.PRESENT_NPC_ID])],
        "args": [],
        "compare": [],
    },
    "turnips": {
        "script": os.path.join(HERE, "turnips.txt"),
        "disc": "turnips",
        "card": ["turnips_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            ("the seller's event today", lambda line: line.startswith("[POS] frame 1000 events today") and
             " 69" in line),
            exact("[INPUT] frame 1001: 1000 bells"),
            exact("[PC] npc D007: talk 1789"),
            exact("[INPUT] frame 1331: choice 0 of 4"),
            exact("[PC] npc D007: sells 10 turnips for 1000"),
            exact("[PC] npc D007: talk 1809"),
            exact("[INPUT] frame 1342: choice 3 of 4"),
            exact("[INPUT] frame 1343: talk over"),
        ],
        "check": check_turnips,
        # Four answers open the choice window higher than the checks' place
        # for two or three: the offer's line is what is read.
        "shots": {"offer": talk_window([b"Turnips! How many?"])},
        "people": [("offer", 1331, [0, make_e2e_disc.TURNIP_SELLER_ID])],
        "args": ["--time", "8:00"],
        "compare": [],
    },
    "sign": {
        "script": os.path.join(HERE, "sign.txt"),
        "disc": "sign",
        "card": ["winter_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The town stands on its first terrace, above the water line.
            exact("[POS] frame 1000 height 0000 y 120"),
            # Read from the south: "no" leaves it as it is.
            exact("[PC] sign: read in block 3,2 unit 2,6, message 12388"),
            exact("[INPUT] frame 1235: choice 1 of 2"),
            exact("[INPUT] frame 1236: talk over"),
            # The white sign from the pockets pops up beside her door and
            # is taken back.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[PC] sign: a white sign stands in block 3,2 unit 6,6"),
            exact("[PC] sign: the sign in block 3,2 unit 6,6 is taken"),
            # The town's ball put down beside her, then kicked.
            exact("[INPUT] frame 1712: ball at 2080,1545: made"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "check": check_sign,
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"sign_read": talk_window([b"A sign. Write on it?"], [b"Yes", b"No"], sign_panel)},
        "args": ["--autosave"],
        "compare": [],
    },
    "design": {
        "script": os.path.join(HERE, "design.txt"),
        "disc": "continue",
        "card": ["home_town", "design_file"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 25 (0, 0)"),
            ending(": saved shots/design.ppm"),
            exact("[PC] submenu: open kind 15 (4, 0)"),
            exact("[PC] design: slot 0 saved %08x" % design_strokes_crc()),
            exact("[PC] submenu: end"),
            exact("[INPUT] frame 1500: card design file 0 loaded, code 0"),
            exact("[PC] submenu: open kind 23 (2, 0)"),
            exact("[PC] submenu: open kind 24 (2, 0)"),
            ending(": saved shots/card_folders.ppm"),
        ],
        "shots": {"design": design_window,
                  "card_folders": card_folders([b"SPRING", b"SUMMER", b"AUTUMN", b"WINTER", b"FLOWERS", b"STRIPES",
                                                b"DOTS", b"PLAIN"])},
        "args": [],
        "compare": [],
    },
    "calendar": {
        "script": os.path.join(HERE, "calendar.txt"),
        "disc": "continue",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 28 (0, 0)"),
            exact("[PC] calendar: page 14"),
            ending(": saved shots/calendar_march.ppm"),
            exact("[PC] calendar: page 11"),
            ending(": saved shots/calendar_december.ppm"),
            exact("[PC] calendar: page 14"),
            exact("[PC] diary: player 0 month 2 stored, locked 1"),
            exact("[PC] submenu: end"),
            ending(": player 1"),
            exact("[PC] submenu: open kind 28 (0, 0)"),
            exact("[PC] calendar: page 14"),
            exact("[PC] warning: 19"),
            ending(": saved shots/diary_locked.ppm"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"calendar_march": calendar_page(3), "calendar_december": calendar_page(12),
                  "calendar_day": calendar_cell_cursor(3, 15, 1), "diary": diary_page,
                  "lock_prompt": lock_prompt_on_right, "diary_locked": warning_over_calendar(3)},
        "args": ["--days", "134"],
        "compare": [],
    },
    "sd_photo": {
        "script": os.path.join(HERE, "sd_photo.txt"),
        "disc": "sd_photo",
        "card": ["neighbour_day"],
        "sd_card": "writable",
        "order": [
            exact("[SD] card image sd.img in slot B"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 33 (0, 0)"),
            exact("[PC] film: card step 7 answered 0"),
            exact("[PC] film: outcome message 2"),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 33 (1, 1)"),
            exact("[PC] film: picture 1 read: 0"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"saved": all_of(film_says(b"The photo is saved."), film_window), "view": film_window},
        "card_check": check_sd_photo,
        "args": [],
        "compare": [SD_IMAGE],
    },
    "sd_photo_protected": {
        "script": os.path.join(HERE, "sd_photo_protected.txt"),
        "disc": "sd_photo",
        "card": ["neighbour_day"],
        "sd_card": "protected",
        "order": [
            exact("[SD] card image sd.img in slot B (write-protected)"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 33 (0, 0)"),
            exact("[PC] film: card step 7 answered 37"),
            exact("[PC] film: outcome message 22"),
        ],
        "shots": {"refused": all_of(film_says(b"The card is locked."), film_window)},
        "card_check": check_sd_refused,
        "args": [],
        "compare": [SD_IMAGE],
    },
    "tune_link": {
        "script": os.path.join(HERE, "tune_link.txt"),
        "disc": "tune_link",
        "card": ["tune_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # Facing the board, A opens the town tune's score.
            exact("[PC] tune link: score opened"),
            exact("[PC] submenu: open kind 8 (0, 0)"),
            exact("[PC] submenu: end"),
            # Its link choice: the board's offer.
            exact("[PC] tune link: talk 15834"),
            ending(": choice 0 of 3"),
            # The search for a handheld gives up: none is linked.
            exact("[PC] tune link: message 15839"),
            ending(": talk over"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"tune_offer": talk_window([b"Link a handheld?"], [b"Read a card", b"Send reader", b"Not now"])},
        "args": [],
        "compare": [],
    },
    "tv": {
        "script": os.path.join(HERE, "tv.txt"),
        "disc": "tv",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            exact("[PC] room: slot 2 switch 0"),
            ending(": saved shots/tv_off_a.ppm"),
            ending(": saved shots/tv_off_b.ppm"),
            exact("[PC] room: slot 2 switch 1"),
            ending(": saved shots/tv_on_a.ppm"),
            ending(": saved shots/tv_on_b.ppm"),
        ],
        "shots": {"tv_off_a": tv_shows(["front1"]), "tv_off_b": tv_shows(["front1"]),
                  "tv_on_a": tv_shows(["front2", "front3", "front4"]),
                  "tv_on_b": tv_shows(["front2", "front3", "front4"])},
        "same_shots": [("tv_off_a", "tv_off_b")],
        # 12 frames apart the playing screen shows another picture.
        "different_shots": [("tv_on_a", "tv_on_b")],
        "args": [],
        "compare": [],
    },
    "wobblet": {
        "script": os.path.join(HERE, "wobblet.txt"),
        "disc": "wobblet",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            ("[PC] room: Wobblet 0 voice 1 step <n>",
             lambda line: line.startswith("[PC] room: Wobblet 0 voice 1 step ")),
            exact("[PC] room: slot 2 switch 0"),
            exact("[PC] room: Wobblet 0 voice stopped"),
            ending(": saved shots/wobblet.ppm"),
            exact("[PC] room: slot 2 switch 1"),
            exact("[PC] room: Wobblet 0 voice 1 step 255"),
            exact("[PC] room: slot 2 switch 0"),
            exact("[PC] room: Wobblet 0 voice stopped"),
            exact("[PC] game: ended with 0 rhythm voices taken"),
        ],
        "shots": {"wobblet": floor_below},
        "args": [],
        "compare": [],
    },
    "aquarium": {
        "script": os.path.join(HERE, "aquarium.txt"),
        "disc": "aquarium",
        "card": ["museum_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 39"),
            exact("[PC] aquarium: 11 fish shown, lights 0 1"),
            # Indoors the camera may turn: the hint says so at the upper left.
            exact("[PC] hints: camera hint shown"),
            ending(": saved shots/camera_hint.ppm"),
            # The first sign's fish in its order: 0, 2 (ANNA's), 3 (a
            # past player's), 11 (ANNA's, the last).
            # At the first tank with her goldfish food: fish 23 swims to her.
            exact("[PC] aquarium: fish 23 pecks"),
            exact("[PC] aquarium: talk 12194"),
            exact("[PC] aquarium: talk 12194"),
            exact("[PC] aquarium: talk 12195"),
            exact("[PC] aquarium: talk 12191"),
            # After the talk the frog croaks and its pad ripples twice.
            exact("[PC] aquarium: croak"),
            exact("[PC] aquarium: ripple pad 9"),
            exact("[PC] aquarium: ripple pad 9"),
            # She left the tank (the peck ended) and is back at the sign.
            exact("[PC] aquarium: fish 23 pecks"),
        ],
        "check": check_aquarium,
        # The run's folder holds its listing and its shots.
        "card_check": check_aquarium_fish,
        # Over the first tank she stands before the camera.
        "people": [("fish", 2940, [0])],
        "shots": {"camera_hint": camera_hint(False),
                  "first_fish": talk_window([make_e2e_disc.aquarium_texts()[12194]], [b"Next", b"Quit"],
                                            aquarium_panel),
                  "gone_giver": talk_window([make_e2e_disc.aquarium_texts()[12195]], [b"Next", b"Quit"],
                                            aquarium_panel)},
        "args": [],
        "compare": [],
    },
    "museum_rooms": {
        "script": os.path.join(HERE, "museum_rooms.txt"),
        "disc": "aquarium",
        "card": ["museum_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 38"),
            # Insects 0 and 25 given by ANNA, 27 by a player who has left,
            # the stag beetles 21 and 29 by ANNA.
            exact("[PC] insect room: 5 insects shown"),
            # The third sign's shown insects in its order: 0, 25, 27.
            exact("[PC] insect room: talk 12194"),
            exact("[PC] insect room: talk 12194"),
            exact("[PC] insect room: talk 12192"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 37"),
            # The room manager builds the one fossil shown (ANNA's first);
            # the stands have no furniture rows on the test disc.
            exact("[PC] room: scene 37, limit 25: 1 built, 24 left on the layer"),
            # The first fossil, ANNA's.
            exact("[PC] fossil room: talk 12191"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 36"),
            # The first painting, given by a player who has left.
            exact("[PC] gallery: talk 12192"),
        ],
        "card_check": check_museum_exhibits,
        "shots": {},
        "args": [],
        "compare": [],
    },
    "post_office": {
        "script": os.path.join(HERE, "post_office.txt"),
        "disc": "town",
        "card": ["town_full_paper"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # Her letter, written with the pad on the paper of her pockets.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            ("the letter written", lambda line: re.fullmatch(r"\[PC\] letter: written, body( [0-9A-F]{2}){3}\n?", line)),
            exact("[PC] submenu: end"),
            exact("[POS] frame 1700 pockets " + " ".join(["0000"] * 15)),
            exact("[INPUT] frame 2010: warp to 2160,1412: 1"),
            # The letter changed the town: the warp's scene change saves it.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 14"),
            # The clerk's greeting for a player whose savings are open.
            exact("[PC] npc D003: talk %d" % make_e2e_disc.POST_GREETING),
            exact("[INPUT] frame 2360: choice 1 of 4"),
            exact("[PC] submenu: open kind 22 (0, 0)"),   # the bank window
            exact("[PC] submenu: end"),
            exact("[POS] frame 2500 wallet 3000"),
            exact("[POS] frame 2500 savings 2000"),
            exact("[INPUT] frame 2530: choice 0 of 4"),
            exact("[PC] submenu: open kind 1 (7, 0)"),    # her letters to hand over
            exact("[PC] submenu: end"),
            exact("[PC] post: letter 0 reaction 1"),       # accepted
            exact("[INPUT] frame 2630: choice 1 of 2"),
            exact("[INPUT] frame 2640: talk over"),
            # The card letters: card A, its new file, ELLA's letter moved
            # into the first folder and kept; the town and the letters file
            # saved.
            exact("[PC] npc D003: talk %d" % make_e2e_disc.POST_GREETING),
            exact("[INPUT] frame 2670: choice 2 of 4"),
            exact("[INPUT] frame 2690: choice 0 of 2"),
            exact("[INPUT] frame 2710: choice 0 of 2"),    # New file, Quit
            exact("[PC] card: a new PellavineIvra_LT file, its folders empty"),
            exact("[PC] submenu: open kind 1 (14, 0)"),    # the letter-folder mode
            exact("[PC] submenu: open kind 17 (0, 0)"),
            exact("[PC] submenu: open kind 15 (3, 0)"),    # the edit-end check
            exact("[PC] card letters: closed, cancel 0"),
            exact("[PC] submenu: end"),
            exact("[PC] card: PellavineIvra_LT0 written on card A with the town"),
            exact("[INPUT] frame 3170: choice 3 of 4"),
            exact("[INPUT] frame 3180: talk over"),
            # Out by the door: the town saved between the scenes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 3400 scene 7"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # The letter being written: its header names ELLA, picked in the
        # address book (the header's text is the editor's dark red), in
        # front of the town as it stood when her pockets opened.
        "shots": {"before_letter": None,
                  "editor": text_at(b"ELLA", 64, 36, letter_header_ink),
                  "greeting": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POST_GREETING]],
                                          [make_e2e_disc.POST_CHOICES[n] for n in sorted(make_e2e_disc.POST_CHOICES)]),
                  "balance": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POST_BALANCE].replace(b"BAL", b"2000")]),
                  **post_office_card_shots()},
        # ANNA before her door, and behind the letter editor where she
        # stood (the whole town, not its corner stretched); ANNA before the
        # clerk on the room's floor.
        "people": [("before_letter", 1000, [0]), ("editor", 1000, [0]), ("inside", 2320, [0, 0xD003])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "post_office_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 wallet 3000"),
                exact("[POS] frame 1000 savings 2000"),
                # The card letters again: card A's first file, its letter
                # there; the changes thrown away, nothing saved.
                exact("[PC] play_init: scene 14"),
                exact("[INPUT] frame 1350: choice 2 of 4"),
                exact("[INPUT] frame 1370: choice 0 of 2"),
                exact("[INPUT] frame 1390: choice 0 of 3"),   # File 1, New file, Quit
                exact("[PC] card: PellavineIvra_LT0 read from card A, code 0"),
                exact("[PC] submenu: open kind 17 (0, 0)"),
                exact("[PC] card letters: closed, cancel 1"),
                exact("[PC] submenu: end"),
                exact("[INPUT] frame 1630: choice 3 of 4"),
                exact("[INPUT] frame 1640: talk over"),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "args": ["--autosave", "--days", "1"],
            "check": check_post_office_again,
        },
    },
    # The same purchase in the shop's three one-floor sizes, each size a
    # town of its own on card A, the three programs at once.
    "shop_sizes": {
        "instances": {
            "small": shop_size_instance("shop_small.txt", "town_full", 9, 0xD008, 1480, (220, 60), "small"),
            "convenience": shop_size_instance("shop_convenience.txt", "town_full_shop1", 23, 0xD009, 1480,
                                              (100, 220), "convenience"),
            "supermarket": shop_size_instance("shop_supermarket.txt", "town_full_shop2", 24, 0xD00A, 1590,
                                              (140, 260), "supermarket"),
        },
        "check": check_shop_sizes,
    },
    # The department store's two floors: the purchase on the ground floor,
    # the upper floor's clerk by the stairs; the second start finds the net,
    # the wallet and the sold-out sign.
    "shop_store": {
        "script": os.path.join(HERE, "shop_store.txt"),
        "disc": "town",
        "card": ["town_full_store"],
        "order": shop_purchase_order(25, 0xD00B, 1480, (100, 140), [(SHOP_NET, STORE_NET_AT)]) + [
            exact("[PC] play_init: scene 29"),
            exact("[PC] clerk D026: action 1 -> 2"),   # upstairs: the other clerk's hello
            exact("[POS] frame 1910 scene 29"),
        ] + store_upper_order() + [
            exact("[PC] play_init: scene 25"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 3680 scene 7"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"offer": shop_offer_shown, "offer_upper": store_upper_offer_shown, "goods": None,
                  "goods_upper": None},
        "people": [("upper", 1910, [0])],
        # The two shirts on their mannequins by the upper floor's south wall,
        # the umbrella in its stand by the ground floor's.
        "scenery": [("mannequins", 2630, [("mannequin", unit) for unit in STORE_MANNEQUIN_UNITS]),
                    ("stand", 3360, [("umbrella_stand", STORE_STAND_UNIT)])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "shop_store_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 pockets " + store_upper_pockets()),
                exact("[POS] frame 1000 wallet %d" % (5000 - SHOP_NET_PRICE - make_e2e_disc.STORE_UP_PIECE_PRICE)),
                exact("[PC] play_init: scene 25"),
                # The net's place on the shelf is still the sold-out sign.
                exact("[INPUT] fg z  140: DEAD 0000 0000 FE15 FFFF FFFF FFFF   (x from -20)"),
            ],
            "check": check_shop_store_again,
        },
    },
    # The police box: in by its door, the officer's greeting, the shovel
    # from the lost and found, out by the door; the second start finds the
    # shovel in her pockets and the list packed on the card.
    "police": {
        "script": os.path.join(HERE, "police.txt"),
        "disc": "town",
        "card": ["town_full_police"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1010: warp to 2044,1700: 1"),
            exact("[PC] play_init: scene 17"),
            exact("[PC] npc D010: talk %d" % make_e2e_disc.POLICE_GREET),   # items are kept
            exact("[POS] frame 1110 scene 17"),
            exact("[PC] npc D010: talk %d" % make_e2e_disc.POLICE_ITEM),    # at the shelf
            exact("[INPUT] frame 1380: choice 0 of 2"),
            exact("[POS] frame 1400 pockets " + " ".join(["2201"] + ["0000"] * 14)),
            # Out by the door: the town is saved as the scene changes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            # The officer outside, at his post two units east of the police
            # box, calls her as she comes out, once.
            exact("[PC] npc D00D: talk %d" % make_e2e_disc.POLICE_CALL),
            exact("[POS] frame 1740 scene 7"),
            exact("[POS] frame 1740 npc D00D x %d z %d" % POLICE_OFFICER_PLACE),
            exact("[POS] frame 1770 scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": police_called_once,
        "shots": {"item": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POLICE_ITEM]],
                                      [make_e2e_disc.POLICE_CHOICES[n] for n in sorted(make_e2e_disc.POLICE_CHOICES)])},
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "police_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 pockets " + " ".join(["2201"] + ["0000"] * 14)),
            ],
            "check": check_police_again,
        },
    },
    "museum_donate": {
        "script": os.path.join(HERE, "museum_donate.txt"),
        "disc": "museum_donate",
        "card": ["museum_donate_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] npc D06D: talk %d" % make_e2e_disc.CURATOR_OPENINGS[0]),
            exact("[INPUT] frame 1670: choice 0 of 3"),
            exact("[PC] submenu: open kind 1 (15, 0)"),          # her pockets, to show him an item
            exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_FISH,
                                                             make_e2e_disc.CURATOR_NEW_FISH)),
            exact("[POS] frame 1800 pockets " + museum_pockets(6)),
            exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_INSECT,
                                                             make_e2e_disc.CURATOR_NEW_INSECT)),
            exact("[POS] frame 1940 pockets " + museum_pockets(6, 7)),
            # The second fish: given before, handed back.
            exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_FISH,
                                                             make_e2e_disc.CURATOR_GIVEN_FISH)),
            exact("[POS] frame 2110 pockets " + museum_pockets(6, 7)),
            exact("[INPUT] frame 2130: talk over"),
            # Out by the door: the town is saved as the scene changes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 2450 scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"greeting": talk_window([make_e2e_disc.CURATOR_TEXTS[make_e2e_disc.CURATOR_QUESTION]],
                                          [make_e2e_disc.CURATOR_CHOICES[n] for n in (210, 211, 212)]),
                  "give": command_tag([b"Show", b"Quit"], 159, 118),
                  "refused": talk_window([make_e2e_disc.CURATOR_TEXTS[make_e2e_disc.CURATOR_ELSE]],
                                         [make_e2e_disc.CURATOR_CHOICES[n] for n in (213, 214)])},
        "people": [("greeting", 1660, [0, make_e2e_disc.CURATOR_NPC])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "museum_donate_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 pockets " + museum_pockets(6, 7)),
                exact("[PC] play_init: scene 35"),
                exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_FISH,
                                                                 make_e2e_disc.CURATOR_GIVEN_FISH)),
                exact("[INPUT] frame 1830: talk over"),
            ],
            "check": check_museum_donate_again,
        },
    },
    # The elder sister sits at her sewing machine at the back (the story's
    # disc): the room behind the card file shows her box where she sits.
    "tailor": {
        "script": os.path.join(HERE, "tailor.txt"),
        "disc": "tailor_story",
        "card": ["town_full", "design_file"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 46"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_GREETING),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_MENU),
            exact("[INPUT] frame 1440: choice 4 of 6"),
            exact("[INPUT] frame 1470: choice 0 of 5"),
            exact("[INPUT] frame 1480: talk to a choice"),
            exact("[INPUT] frame 1535: choice 0 of 2"),
            exact("[INPUT] frame 1550: choice 0 of 3"),
            exact("[PC] submenu: open kind 23 (2, 0)"),   # the needlework window in its card mode
            exact("[PC] submenu: open kind 24 (2, 0)"),   # the card file's folders
            exact("[PC] card designs: closed, cancel 0 change 0"),
            exact("[PC] tailor: designs kept on card A, file 0"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_BYE),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1810 scene 7"),
        ],
        "shots": {"inside": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_GREETING]]),
                  "menu": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_MENU]], tailor_menu()),
                  "nolink": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_NO_HANDHELD]],
                                        tailor_menu()),
                  "files": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_FILES]],
                                       [b"File 1", b"New file", b"Quit"]),
                  # In front of the room behind the file: its black and the
                  # sister's box under the first folder's name.
                  "card_folders": card_folders(make_card_fixture.DESIGN_FOLDER_NAMES, card_folder_over_room),
                  "card_folders_again": card_folders(make_card_fixture.DESIGN_FOLDER_NAMES, card_folder_over_room)},
        "people": [("inside", 1200, [0, make_e2e_disc.TAILOR_NPC])],
        "args": [],
        "compare": [],
        "card_check": check_tailor_card,
        "then": {
            "script": os.path.join(HERE, "tailor_again.txt"),
            "order": [
                exact("[PC] play_init: scene 46"),
                exact("[INPUT] frame 1535: choice 0 of 2"),
                exact("[INPUT] frame 1550: choice 0 of 3"),   # the saved file is there to choose
                exact("[PC] submenu: open kind 24 (2, 0)"),
            ],
            "check": check_tailor_again,
        },
    },
    # A villager at home: in by her door after a knock, her room laid out as
    # her placement entry names it, she is there; out by the door.
    "villager_room": {
        "script": os.path.join(HERE, "villager_room.txt"),
        "disc": "town",
        "card": ["town_full_home"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1010: warp to 2420,1535: 1"),
            exact("[POS] frame 1100 player 0000 x 2420 z 1538 facing 8000 in front F005"),
            ending("action 7 -> 101"),     # the knock
            ending("action 101 -> 16"),    # then the door
            exact("[PC] play_init: scene 6"),
            # The room's layouts are those of ELLA's placement entry, and
            # its two pieces are built; the birth control makes ELLA.
            exact("[PC] field: villager E000's room, layouts %d and %d" % make_e2e_disc.VILLAGER_ROOM_LAYOUTS),
            exact("[PC] room: scene 6, limit 30: %d built, 0 left on the layer" %
                  len(make_e2e_disc.VILLAGER_ROOM_PIECES)),
            exact("[PC] birth: block 0,0: 0 structures waiting, 1 actors made"),
            exact("[POS] frame 1300 scene 6"),
            ("ELLA in her room", lambda line: line.startswith("[POS] frame 1300 npc E000 ")),
            exact("[INPUT] frame 1705: talk over"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1900 scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # Her greeting for a guest at home, in the message window.
        "shots": {"talk": talk_window([make_e2e_disc.VILLAGER_ROOM_GREETING]),
                  "talk_again": talk_window([make_e2e_disc.VILLAGER_ROOM_GREETING])},
        "people": [("inside", 1620, [0, 0xE000])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        # The second start: ELLA's record as the first run saved it names
        # her room again, and she greets her guest at home again.
        "then": {
            "script": os.path.join(HERE, "villager_room_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                ending("action 7 -> 101"),
                ending("action 101 -> 16"),
                exact("[AUTOSAVE] between scenes (card A)"),   # the town saved as she goes in
                exact("[PC] play_init: scene 6"),
                exact("[PC] field: villager E000's room, layouts %d and %d" % make_e2e_disc.VILLAGER_ROOM_LAYOUTS),
                exact("[PC] room: scene 6, limit 30: %d built, 0 left on the layer" %
                      len(make_e2e_disc.VILLAGER_ROOM_PIECES)),
                exact("[PC] birth: block 0,0: 0 structures waiting, 1 actors made"),
                ("ELLA in her room", lambda line: line.startswith("[POS] frame 1300 npc E000 ")),
                exact("[INPUT] frame 1705: talk over"),
                exact("[PC] play_init: scene 7"),
                exact("[PAUSE] Quit confirmed"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_villager_room_again,
        },
    },
    "room": {
        "script": os.path.join(HERE, "room.txt"),
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: clip published"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            exact("[PC] indoor: carpet 0, wallpaper 0, kind 0"),
        ],
        "shots": {"room": floor_below},
        "args": [],
        "compare": ["run.wav"],
    },
    # The player-select room keeps the room's lamp: off by day, switched on
    # when the clock turns to 18:00.
    "lamp": {
        "script": os.path.join(HERE, "lamp.txt"),
        "disc": "lamp",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] lamp: off (other room rule)"),
            ("the clock turned to 18:00", lambda line: line.startswith("[INPUT] frame 710: clock ")),
            exact("[PC] lamp: on (other room rule)"),
        ],
        # The floor's flat colour is drawn unlit, so both pictures show it
        # alike: the shots check that the room is drawn round the switch.
        "shots": {"day": floor_below, "evening": floor_below},
        "args": [],
        "compare": [],
    },
    "marks": {
        "script": os.path.join(HERE, "marks.txt"),
        "disc": "marks",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1467: talk to a choice"),
            # The greeted villager's goodbye mark in the verbose effect log.
            exact("[PC] effect: kind 7 slot 14"),
            ("the exclamation mark over E000", lambda line: line.startswith("[PC] npc E000: mark 7 at ")),
            exact("[INPUT] frame 1469: talk over"),
        ],
        "shots": {},
        # Once the talk is over, the mark over its head, the villager
        # beside her.
        "marks": [("goodbye", 1486, 0xE000, 7)],
        "people": [("goodbye", 1486, [0, 0xE000])],
        "args": [],
        "compare": [],
    },
    # The shrine's reward: the rating calls the visitor, who comes in the
    # summoning light: the sphere and its point light fade in over 120
    # frames, the visitor's flag flips at frame 150 as sixteen sparkles
    # fall. The sphere shows over the shrine only once it was made.
    "shrine": {
        "script": os.path.join(HERE, "shrine.txt"),
        "disc": "shrine",
        "card": ["shrine_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1191: choice 0 of 2"),
            # The sphere, its ground circle, and the scene's point light it
            # reserved.
            exact("[PC] effect: kind 123 slot 74"),
            exact("[PC] effect: kind 125 slot 75"),
            ("the point light reserved over the shrine",
             lambda line: line.startswith(SUMMONING_TEXT) and " arrival at " in line and
             not line.startswith(SUMMONING_TEXT + "-1,")),
            exact("[PC] summoning light: frame 60, light 127, alpha 127"),
            exact("[PC] summoning light: frame 120, light 255, alpha 255"),
            exact("[PC] summoning light: frame 150, the visitor flag is 1"),
        ] + [("a falling sparkle", lambda line: line.startswith("[PC] effect: kind 124 slot "))] * 16,
        "summoning": [("before", 1180, 0), ("light", 1280, 100)],
        # Once its flag flipped the visitor stands before her.
        "people": [("visitor", 1360, [0, make_e2e_disc.SHRINE_VISITOR_ID])],
        "shots": {},
        "args": [],
        "compare": [],
    },
    "radio": {
        "script": os.path.join(HERE, "radio.txt"),
        "disc": "radio",
        "card": ["radio_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # By the shrine block on the exercise's day: its music starts,
            # the exercise music's sequence.
            ("the exercise music", lambda line: re.fullmatch(r"\[BGM\] music 27: sequence 322 in group [13]\n?", line)),
            exact("[POS] frame 1000 events today 35*@4,2"),
            exact("[INPUT] frame 1010: warp to 2900,1790: 1"),
            # The five in their row (each 20 units off its unit's middle).
            exact("[POS] frame 1200 npc D052 x 3040 z 1680"),
            exact("[POS] frame 1200 npc D04E x 2920 z 1560"),
            # Her own exercise, by the C stick: down, rest, up starts move 0
            # from a standstill; up, rest, up near its end chains move 3 at
            # the speed the music's tempo gave (check_radio_exercise).
            ("her first move", lambda line: re.fullmatch(
                r"\[PC\] player: exercise move 0 starts at music section 1, 0\.\d\d, tempo 120, speed 0\.00\n?", line)),
            ending("action 7 -> 112"),
            ending(": saved shots/exercise_player.ppm"),
            ("its end", lambda line: line.startswith("[PC] player: exercise move 0 ends at music section 1, ")),
            ("the chained move", lambda line: line.startswith("[PC] player: exercise move 3 starts at music section 1, ")),
            ending("action 112 -> 112"),
            ("its end", lambda line: line.startswith("[PC] player: exercise move 3 ends at music section 1, ")),
            ending("action 112 -> 7"),
            # Each part of the music, as its counter reaches the part's
            # end, is the next exercise; the leader never lags nor errs.
            exact("[PC] exerciser D04E: part 2 at music section 1, 0.97"),
            exact("[PC] exerciser D04E: part 3 at music section 2, 0.97"),
            exact("[PC] exerciser D04E: part 4 at music section 3, 0.97"),
            exact("[PC] exerciser D04E: part 5 at music section 4, 0.97"),
            ending(": saved shots/exercise.ppm"),
        ],
        "shots": {},
        "check": check_radio_exercise,
        # The exercisers where the log places them, before ANNA; in her
        # first move she stands there before them.
        "people": [("exercise", 3200, [0] + [npc_id for npc_id, _ in make_e2e_disc.RADIO_EXERCISERS]),
                   ("exercise_player", 1350, [0] + [npc_id for npc_id, _ in make_e2e_disc.RADIO_EXERCISERS])],
        "args": ["--time", "8:00"],
        "compare": [],
    },
    "fireworks": {
        "script": os.path.join(HERE, "fireworks.txt"),
        "disc": "fireworks",
        "card": ["harvest_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1000 events today 32 33"),
            # 20:00: the shows start; the event manager sets the firework
            # switch and the stars' controller.
            exact("[PC] event 32: effect 43 made"),
            exact("[PC] event 33: effect 116 made"),
            exact("[INPUT] frame 1020: warp to 2900,1790: 1"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] event 32: effect 43 made"),  # again in the new scene
            exact("[PC] event 33: effect 116 made"),
            # The switch's launch set and its first bursts, real ones: the
            # camera looks at the square.
            ("a launch set", lambda line: line.startswith("[PC] effect: kind 42 slot ")),
            ("a burst", lambda line: re.fullmatch(r"\[PC\] fireworks: kind (38|39|40|41) at \d+,20,\d+\n?", line)),
            exact("[POS] frame 1200 pool block 4,2"),
            ending(": saved shots/bursts.ppm"),
            # A shooting star, and the sparkle at its end.
            ("a shooting star", lambda line: line.startswith("[PC] effect: kind 115 slot ")),
            ("its sparkle", lambda line: line.startswith("[PC] effect: kind 117 slot ")),
            ending(": saved shots/stars.ppm"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        # Nothing by day; then the bursts and the star where they were made.
        "fireworks": [("day", 1000, 0, 0), ("bursts", 1260, 300, 0), ("later", 1330, 300, 0),
                      ("stars", 1560, 300, 100)],
    },
    "sunshine": {
        "script": os.path.join(HERE, "sunshine.txt"),
        "disc": "sunshine",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2031"),
            exact("[INPUT] frame 1641: talk over"),
            ("the clock turned to 12:00", lambda line: line.startswith("[INPUT] frame 1650: clock ")),
            ending(": saved shots/noon.ppm"),
            ("the clock turned to 16:00", lambda line: line.startswith("[INPUT] frame 1710: clock ")),
            ending(": saved shots/afternoon.ppm"),
            ("the clock turned to 10:00", lambda line: line.startswith("[INPUT] frame 1770: clock ")),
            ending(": saved shots/morning.ppm"),
        ],
        "shots": {},
        "args": [],
        "compare": [],
        "sunshine": [("noon", 1700, None, 12), ("afternoon", 1760, 0, 16), ("morning", 1820, 1, 10)],
    },
    # The updater: a signed release of this very program, installed beside
    # the run folder's copy of it; the next start deletes what it replaced.
    "update": {
        "script": os.path.join(HERE, "update.txt"),
        "order": [
            exact("[PAUSE] opened"),
            exact("[UPDATE] v9.9.9 is available: PellavineIvra-9.9.9-Linux-x86_64.zip"),
            exact("[INPUT] frame 510: update state 3"),
            ending(": saved shots/offer.ppm"),
            exact("[UPDATE] installed 2 files of v9.9.9"),
            exact("[INPUT] frame 550: update state 5"),
            ending(": saved shots/installed.ppm"),
        ],
        "shots": {"offer": update_popup((170, 262, 258, 279)),
                  "installed": update_popup((170, 269, 312, 286))},
        "different_shots": [("offer", "installed")],
        "release": [],
        "own_program": True,
        # The download and install take wall-clock time: the frames the
        # script's waits hold print their sound-output counts, and the
        # updater's worker prints when it is done.
        "varies": ["[VESMO_OUT] frame=", "[UPDATE] "],
        "args": [],
        "compare": [],
        "card_check": check_update_installed,
        "then": {
            "script": os.path.join(HERE, "update_again.txt"),
            "order": [],
            "check": check_update_cleaned,
        },
    },
    # The Korean patch installer: the patch zip in "patch/", installed from
    # the Disc tab; the next start runs from the Korean disc.
    "ko_patch": {
        "script": os.path.join(HERE, "ko_patch.txt"),
        "order": [
            exact("[PAUSE] opened"),
            exact("[KO-PATCH] applying Pellavine-ivra-Korean-patch.zip to rom/e2e.iso"),
            exact("[KO-PATCH] Pellavine-ivra-Korean-patch.zip, version 0.9.2-test"),
            ("[KO-PATCH] wrote " + KO_IMAGE,
             lambda line: line.startswith("[KO-PATCH] wrote %s (sha256 " % KO_IMAGE)),
            exact("[INPUT] frame 530: Korean patch state 2"),
            ending(": saved shots/installed.ppm"),
        ],
        "check": check_ko_wait,
        # The popup's first button, "Restart now", under its three lines.
        "shots": {"installed": update_popup((170, 272, 310, 288))},
        "ko_patch": True,
        # The install takes wall-clock time: the frames the script's wait
        # holds print their sound-output counts, and the installer's worker
        # prints when it is done, as does the settings file it saves then.
        "varies": ["[VESMO_OUT] frame=", "[KO-PATCH] ", "[Settings] Saved settings.ini"],
        "args": [],
        "compare": ["settings.ini", KO_IMAGE],
        "file_checks": {"settings.ini": ko_settings},
        "card_check": check_ko_installed,
        "then": {
            "script": os.path.join(HERE, "ko_patch_again.txt"),
            "order": [
                exact("[PC] Disc image: %s (ISO/VNTM, VPLJ77)" % KO_IMAGE),
                exact("[PC] Korean patch detected"),
            ],
            "check": check_ko_detected,
        },
    },
    # A release whose package was changed after its checksum list was
    # signed: refused before anything in the folder is touched.
    "update_damaged": {
        "script": os.path.join(HERE, "update_damaged.txt"),
        "order": [
            exact("[PAUSE] opened"),
            exact("[UPDATE] v9.9.9 is available: PellavineIvra-9.9.9-Linux-x86_64.zip"),
            exact("[INPUT] frame 510: update state 3"),
            exact("[UPDATE] The download is damaged (SHA-256 differs)"),
            exact("[INPUT] frame 550: update state 6"),
            ending(": saved shots/failed.ppm"),
        ],
        # The one button, "OK", across the popup under the message and the
        # releases page's address.
        "shots": {"failed": update_popup((170, 262, 470, 279), label=15)},
        "release": ["--damage"],
        "own_program": True,
        "varies": ["[VESMO_OUT] frame=", "[UPDATE] "],
        "args": [],
        "compare": ["PellavineIvra", "PellavineIvra.relmap"],
        "card_check": check_update_refused,
    },
    # A host and a guest on 127.0.0.1 (several programs at once): the guest
    # finds the host's room, joins, chats, receives the host's town onto its
    # slot B; sent out, its slot B is the real card again and it cannot come
    # back in.
    "mp_visit": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_visit_host.txt"),
                "disc": "continue",
                "card": ["home_town"],
                "order": [
                    exact("[PC] play_init: scene 7"),
                    exact("[PAUSE] opened"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] BERT is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    ending(": saved shots/host_room.ppm"),
                    exact("[MP] chat BERT: hello"),
                    ending(": saved shots/send_out.ppm"),
                    ending(": saved shots/kept_room.ppm"),
                    exact("[INPUT] frame 1075: MPKICK 1"),
                    exact("[MP] BERT left"),
                ],
                # The room as its host sees it: its code, the players, the
                # guest's chat line.
                "shots": {"host_room": all_of(gui_text("Room code:", (80, 100, 330, 135)),
                                              gui_text("ANNA (host) - you", (80, 192, 300, 212)),
                                              gui_text("BERT", (80, 208, 200, 230)),
                                              gui_text("BERT: hello", (80, 258, 300, 284))),
                          # The send-out question over the room; Back takes
                          # it away and leaves the room's page open.
                          "send_out": gui_text("Send BERT out of the room? They cannot come back in.",
                                               (100, 150, 540, 330)),
                          "kept_room": all_of(gui_text("Room code:", (80, 100, 330, 135)),
                                              gui_text("Players (2/4)", (80, 170, 300, 192)),
                                              lacking(gui_text("Send BERT out of the room?", (100, 150, 540, 330))))},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_visit_guest.txt"),
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PAUSE] opened"),
                    ending(": saved shots/looking.ppm"),
                    exact("[MP] listed a room: 1/4 players"),
                    ending(": saved shots/browse.ppm"),
                    ("[MP] join", lambda line: re.fullmatch(r"\[MP\] join 127\.0\.0\.1:\d+: 1\n?", line)),
                    exact("[MP] joined the room PINE as slot 1"),
                    exact("[MP] ANNA is here"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    ending(": saved shots/ready.ppm"),
                    exact("[MP] chat ANNA: welcome"),
                    exact("[MP] The host sent you out of the room"),
                    exact("[MP] slot B is the real card again"),
                    exact("[MP] join refused: 4 You were sent out of this room"),
                ],
                # The host's room in the list, and the room's page telling
                # the guest where to go.
                "shots": {"looking": gui_text("Looking for rooms...", (80, 150, 400, 185)),
                          "browse": all_of(gui_text("PINE", (80, 160, 300, 180)),
                                           gui_text("ANNA's town PINE - 1/4 players - this network", (80, 177, 420, 197)),
                                           gui_text("Join", (460, 176, 530, 202))),
                          "ready": all_of(gui_text("Ready! Go to your train station and ask", (80, 104, 560, 128)),
                                          gui_text("Players (2/4)", (80, 143, 300, 167)),
                                          gui_text("BERT: hello", (80, 228, 300, 252)))},
                "gone": [os.path.join("save", "card_b_net", TOWN_CARD_NAME)],
            },
        },
        "signals": [
            ("guest", lambda line: line.endswith(": saved shots/looking.ppm\n"), "host", "looking"),
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("guest", lambda line: line.startswith("[MP] listed a room"), "guest", "listed"),
            ("guest", lambda line: line.startswith("[MP] ANNA is here"), "guest", "joined"),
            ("host", lambda line: line.startswith("[MP] BERT is here"), "host", "guest_in"),
            ("host", lambda line: line.startswith("[MP] chat BERT: hello"), "host", "chat_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town",
             [("guest", os.path.join("save", "card_b_net", TOWN_CARD_NAME))]),
            ("guest", lambda line: line.endswith(": saved shots/ready.ppm\n"), "host", "town_in"),
            ("guest", lambda line: line.startswith("[MP] The host sent you out"), "guest", "sent_out"),
            ("guest", lambda line: line.startswith("[MP] join refused: 4"), "guest", "refused"),
            ("guest", lambda line: line.startswith("[MP] join refused: 4"), "host", "refused"),
        ],
        "check": check_town_handed_over,
        # The sound's frames go on while a program waits for the other.
        "varies": ["[VESMO_OUT] frame="],
    },
    # The guest's train trip to the host's town: BERT hosts OAK; ANNA, in
    # her own town PINE, joins by address, is given OAK on her slot B, asks
    # her station master for the trip, rides the carriage (whose save writes
    # OAK with her to slot B) and arrives in OAK; the host sees her step out
    # into his town.
    "mp_trip": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_trip_host.txt"),
                "disc": "trip",
                "card": ["trip_town_b"],
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] ANNA is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    exact("[MP] ANNA is out in the town"),
                    # Home again, she asks for the town for her next trip.
                    exact("[MP] gave the town (466944 bytes)"),
                    exact("[MP] ANNA left"),
                ],
                "shots": {},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_trip_guest.txt"),
                "disc": "trip",
                "card": ["trip_town"],
                "settings_lines": "mp_name = ANNA\n",
                "order": [
                    *GUEST_TRAIN_TO_OAK,
                    exact("[PC] npc D00E: talk 2095"),
                    # The way home: OAK's station master's visitor's
                    # question, the carriage and its save of PINE, home.
                    exact("[PC] npc D00E: talk 2396"),
                    exact("[INPUT] frame 4691: choice 0 of 2"),
                    exact("[PC] npc D00E: talk 2405"),
                    exact("[PC] play_init: scene 49"),
                    exact("[PC] trip: save result 0"),
                    exact("[PC] npc D076: talk 12917"),
                    exact("[PC] play_init: scene 7"),
                    exact("[PC] npc D00E: talk 2406"),
                    # Slot B given back, its copy deleted, and a fresh
                    # copy asked for while she is still in the room; given
                    # back again as she leaves.
                    exact("[MP] slot B is the real card again"),
                    exact("[MP] home again"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    ("MPLEAVE", lambda line: line.rstrip() == "[INPUT] frame 9001: MPLEAVE"),
                    exact("[MP] slot B is the real card again"),
                ],
                "shots": {"question": talk_window([b"Would you like to travel?"], [b"Yes", b"No"])},
                "gone": [os.path.join("save", "card_b_net", TOWN_CARD_NAME)],
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("host", lambda line: line.startswith("[MP] ANNA is here"), "host", "guest_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town"),
            ("guest", NthLine(2, lambda line: line.startswith("[MP] the host's town is on slot B")), "guest",
             "again"),
            ("host", lambda line: line.startswith("[MP] ANNA is out in the town"), "host", "guest_out"),
            # The copy on slot B as the carriage's save wrote it: she is off
            # the train in OAK, and nothing saves OAK again until she asks
            # to go home.
            ("host", lambda line: line.startswith("[MP] ANNA is out in the town"), "guest", "seen",
             [("guest", os.path.join("save", "card_b_net", TOWN_CARD_NAME))]),
            ("host", lambda line: line.startswith("[MP] ANNA left"), "host", "guest_left"),
        ],
        "check": check_mp_trip,
        # The sound's frames go on while a program waits for the other, and
        # the guest's clock with them: her footsteps' sounds (the ground
        # under them as her neighbours stand in her way or not) vary too.
        "varies": MP_SHARED_TOWN_VARIES,
        "compare_logs": False,
    },
    # A shared town (mp_trip's way there), all in one run: each machine
    # makes a puppet of the other, and hers follows her walk on the host's
    # machine and shows in his picture; her hello shows as a bubble over her
    # puppet and in his chat box, and his answer reaches her; the host puts
    # an item down and the guest sees it; she picks it up and it is gone at
    # the host; both take one item, her news of it slowed (MPDELAY), and the
    # host refuses her: it ends in his pockets only; he shakes an apple tree
    # while her item news is slow again, and the fall plays on her side with
    # her item layer unchanged until the news comes; and her villager
    # follows the host's.
    "mp_town": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_town_host.txt"),
                "disc": "trip",
                "card": ["trip_town_b"],
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    exact("[MP] the town as saved before hosting is kept in save/before_hosting"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] ANNA is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    exact("[MP] ANNA is out in the town"),
                    exact("[PC] puppet: slot 1 made"),
                    exact("[MP] chat ANNA: hello BERT"),
                    # The menu layer's lines keep the network's order.
                    ("[MP] order: [GUI] chat box opened", lambda line: line.rstrip("\n") == "[GUI] chat box opened"),
                    ending(": saved shots/chat.ppm"),
                    ("[MP] order: [GUI] chat box closed", lambda line: line.rstrip("\n") == "[GUI] chat box closed"),
                    exact("[INPUT] frame 1122: item 2203 at 2220,1220: 1"),
                    exact("[MP] slot 1 changed block 3,1 unit 7,14: 2203 -> 0000"),
                    exact("[INPUT] frame 1130: item 2204 at 2220,1220: 1"),
                    exact("[MP] refused kind 15 to slot 1: block 3,1 unit 7,14 2204 -> 0000, the unit holds 0000"),
                    exact("[INPUT] frame 1200: item 080C at 2140,1220: 1"),
                    exact("[MP] ANNA left"),
                ],
                # Her line in the chat box at the top of his window.
                "shots": {"chat": all_of(gui_text("ANNA: hello BERT", (40, 8, 600, 110)),
                                         gui_text("Send", (40, 8, 600, 130)))},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_town_guest.txt"),
                "disc": "trip",
                "card": ["trip_town"],
                "settings_lines": "mp_name = ANNA\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    exact("[MP] joined the room OAK as slot 1"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    exact("[PC] trip: save result 0"),
                    exact("[MP] in the host's town"),
                    exact("[PC] puppet: slot 0 made"),
                    exact("[MP] chat BERT: welcome to OAK"),
                    exact("[INPUT] frame 4303: MPDELAY 30000"),
                    exact("[MP] 2204 was taken by another player first: out of the pockets"),
                    exact("[INPUT] frame 4441: MPDELAY 30000"),
                    ("[MP] fx 6 from 0", lambda line: line.startswith("[MP] fx 6 from 0")),
                    ("MPLEAVE", lambda line: line.rstrip() == "[INPUT] frame 4601: MPLEAVE"),
                ],
                "shots": {},
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("host", lambda line: line.startswith("[MP] ANNA is here"), "host", "guest_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town"),
            # She is out in OAK and her puppet stands there before she walks.
            ("host", lambda line: line.startswith("[PC] puppet: slot 1 made"), "host", "puppet_made"),
            ("host", lambda line: line.startswith("[PC] puppet: slot 1 made"), "guest", "seen"),
            ("host", lambda line: line.startswith("[POS] frame %d " % PUPPET_HOST_FIRST), "guest", "watching"),
            ("guest", PuppetStandsWhereSheStands(), "host", "walked"),
            ("host", PuppetStandsWhereSheStands(), "host", "walked"),
            ("host", lambda line: line.startswith("[POS] frame %d puppet" % PUPPET_HOST_LAST), "guest", "followed"),
            ("host", lambda line: line.startswith("[MP] chat ANNA: hello BERT"), "host", "chat_in"),
            ("guest", lambda line: line.startswith("[MP] chat BERT: welcome to OAK"), "guest", "answered"),
            ("guest", lambda line: line.startswith("[POS] frame 4234 "), "host", "guest_ready"),
            ("host", lambda line: line.startswith("[INPUT] frame 1122: item 2203"), "guest", "host_dropped"),
            # Not a weed she treads on as she walks: the item she takes.
            ("host", lambda line: line.startswith("[MP] slot 1 changed block 3,1 unit 7,14: 2203 -> 0000"), "host",
             "guest_took"),
            ("host", lambda line: line.startswith("[INPUT] frame 1130: item 2204"), "guest", "host_dropped2"),
            ("guest", lambda line: line.startswith("[INPUT] frame 4303: MPDELAY"), "host", "guest_slow"),
            ("host", lambda line: line.startswith("[INPUT] frame 1132: MPDELAY"), "guest", "host_slow"),
            ("guest", lambda line: line.startswith("[POS] frame 4340 "), "host", "guest_took2"),
            ("host", lambda line: line.startswith("[MP] refused kind 15"), "guest", "refused"),
            ("guest", lambda line: line.startswith("[POS] frame 4420 "), "host", "guest_fixed"),
            ("host", lambda line: line.startswith("[INPUT] frame 1200: item 080C"), "guest", "tree_put"),
            ("guest", lambda line: line.startswith("[INPUT] frame 4441: MPDELAY"), "host", "tree_seen"),
            ("host", lambda line: line.startswith("[POS] frame 1371 "), "guest", "host_shaken"),
            ("guest", lambda line: line.startswith("[MP] fx 6 from 0"), "guest", "fruit_fell"),
            ("host", lambda line: line.startswith("[MP] ANNA left"), "host", "guest_left"),
        ],
        "check": check_mp_town,
        # As in mp_trip her town's clock runs on while she waits, and with
        # it her neighbours, the weeds they tread on and what the listings
        # show; when a puppet is made, where it is drawn and where it and
        # the people stand depend on when the other program's states came:
        # the check reads the pockets, the item layer, the listings and the
        # pictures instead.
        "varies": MP_SHARED_TOWN_VARIES,
        "compare_logs": False,
    },
    # Designs across a room: the host's and the guest's own designs reach
    # the other side as the guest comes in, each kept under its player's
    # slot.
    "mp_town_houses": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_town_houses_host.txt"),
                "disc": "trip",
                "card": ["houses_town_b"],
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] ANNA is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    ("MPDESIGNS", lambda line: line.startswith("[INPUT] frame 1020: MPDESIGNS")),
                    ("[MP] design slot 1 #7", lambda line: line.startswith("[MP] design slot 1 #7: player 0")),
                    exact("[MP] ANNA left"),
                ],
                "shots": {},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_town_houses_guest.txt"),
                "disc": "trip",
                "card": ["houses_town"],
                "settings_lines": "mp_name = ANNA\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    ("[MP] join", lambda line: re.fullmatch(r"\[MP\] join 127\.0\.0\.1:\d+: 1\n?", line)),
                    exact("[MP] joined the room OAK as slot 1"),
                    exact("[MP] BERT is here"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    ("MPDESIGNS", lambda line: line.startswith("[INPUT] frame 1010: MPDESIGNS")),
                    ("[MP] design slot 0 #7", lambda line: line.startswith("[MP] design slot 0 #7: player 0")),
                    ("MPLEAVE", lambda line: line.startswith("[INPUT] frame 1012: MPLEAVE")),
                ],
                "shots": {},
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("host", lambda line: line.startswith("[MP] ANNA is here"), "host", "guest_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "host", "guest_town"),
            ("host", lambda line: line.startswith("[MP] design slot 1 #7"), "guest", "host_logged"),
            ("host", lambda line: line.startswith("[MP] ANNA left"), "host", "guest_left"),
        ],
        "check": check_mp_town_houses,
        "varies": MP_SHARED_TOWN_VARIES,
        "compare_logs": False,
    },
    # A room with a password and room for two: the wrong password is
    # refused, the right one let in, a third player finds the room full and
    # is refused.
    "mp_refuse": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_refuse_host.txt"),
                "settings_lines": "mp_name = CARL\n",
                "order": [
                    exact("[PAUSE] opened"),
                    exact("[INPUT] frame 361: MPHOST max=2 password=pine"),
                    exact("[MP] DORA is here"),
                    # Over the title demo it has no saved town to give.
                    # (a notice: among the network's lines)
                    ("[MP] notice: Save once first", lambda line: line.rstrip("\n") == "[GUI] Save once first to share your town"),
                    exact("[MP] DORA left"),
                ],
                "shots": {},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_refuse_guest.txt"),
                "settings_lines": "mp_name = DORA\n",
                "order": [
                    exact("[PAUSE] opened"),
                    exact("[MP] join refused: 2 Wrong password"),
                    ending(": saved shots/wrong_password.ppm"),
                    exact("[MP] joined the room CARL's room as slot 1"),
                    exact("[MP] CARL is here"),
                    ending(": saved shots/receiving.ppm"),
                    ("MPLEAVE", lambda line: line.rstrip() == "[INPUT] frame 397: MPLEAVE"),
                ],
                "shots": {"wrong_password": gui_text("Wrong password", (230, 0, 410, 30)),
                          "receiving": all_of(gui_text("Receiving the host's town...", (80, 104, 400, 128)),
                                              gui_text("Players (2/2)", (80, 168, 300, 192)))},
            },
            "third": {
                "script": os.path.join(HERE, "mp_refuse_third.txt"),
                "settings_lines": "mp_name = EMMA\n",
                "order": [
                    exact("[PAUSE] opened"),
                    exact("[MP] listed a room: 2/2 players"),
                    ending(": saved shots/full_room.ppm"),
                    exact("[MP] join refused: 1 The room is full"),
                    ending(": saved shots/refused.ppm"),
                ],
                "shots": {"full_room": all_of(gui_text("CARL's room (password)", (80, 160, 320, 180)),
                                              gui_text("2/2 players", (80, 177, 420, 197)),
                                              gui_text("full", (440, 177, 530, 197))),
                          "refused": gui_text("The room is full", (150, 0, 490, 60))},
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("guest", lambda line: line.startswith("[MP] join refused: 2"), "guest", "refused"),
            ("guest", lambda line: line.startswith("[MP] CARL is here"), "guest", "joined"),
            ("guest", lambda line: line.startswith("[MP] CARL is here"), "third", "full"),
            ("third", lambda line: line.startswith("[MP] listed a room"), "third", "listed"),
            ("third", lambda line: line.startswith("[MP] join refused: 1"), "third", "refused"),
            ("third", lambda line: line.endswith(": saved shots/refused.ppm\n"), "guest", "done"),
            ("host", lambda line: line.startswith("[GUI] Save once first"), "guest", "no_town"),
            ("host", lambda line: line.startswith("[MP] DORA left"), "host", "guest_left"),
        ],
        "varies": ["[VESMO_OUT] frame="],
    },
    # The tailor's elder sister: her story of the day in three lines, the
    # counter sister's from the counter between hers; her record of the
    # player on the card; the room's mannequins and stands in a picture.
    "tailor_story": {
        "script": os.path.join(HERE, "tailor_story.txt"),
        "disc": "tailor_story",
        "card": ["town_full_tailor"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 46"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_GREETING),
            exact("[POS] frame 1450 npc D071 x %d z %d" % make_e2e_disc.TAILOR_ELDER_PLACE),
        ] + [exact("[PC] npc %04X: talk %d" % (who, n))
             for who, n in zip(make_e2e_disc.TAILOR_STORY_SPEAKERS, make_e2e_disc.TAILOR_STORY_LINES)] + [
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_BYE),
            exact("[AUTOSAVE] between scenes (card A)"),   # out of the tailor's
            exact("[PC] play_init: scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"story": talk_window([tailor_story_line(make_e2e_disc.TAILOR_STORY_LINES[0])]),
                  "story_chime": talk_window([tailor_story_line(make_e2e_disc.TAILOR_STORY_LINES[1])]),
                  "story_end": talk_window([tailor_story_line(make_e2e_disc.TAILOR_STORY_LINES[2])]),
                  "story_again": tailor_story_again_shown},
        "people": [("story", 1530, [0, make_e2e_disc.TAILOR_ELDER])],
        "card_check": check_tailor_displays,
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "tailor_story_again.txt"),
            "quit_line": "[PAUSE] Quit confirmed",
            "order": [
                exact("[PC] play_init: scene 46"),
                tailor_story_again_line(),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "check": check_tailor_story_again,
        },
    },
}


# ---- running ----------------------------------------------------------------

class Failure(Exception):
    pass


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


def house_floor_check(scene):
    return floor_of_colour(make_e2e_disc.HOUSE_FLOOR_GROUNDS[scene][1])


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


# In by her door, up to the upper floor and down, down to the basement and
# up; a piece of furniture from her pockets put down in the ground floor,
# pushed and turned; out by the door. Each floor's scene, its room manager
# and a shot of her on its floor; the piece on the card after the quit, and
# found in its place at the second start.
STAGES["house_floors"] = {
    "script": os.path.join(HERE, "house_floors.txt"),
    "disc": "town",
    "card": ["town_full_floors"],
    "order": [
        exact("[PC] play_init: scene 7"),
        exact("[INPUT] frame 1010: warp to 2114,1474: 1"),
        ending("action 7 -> 16"),                    # through the door
        exact("[PC] play_init: scene 40"),
        exact("[PC] room: scene 40, limit 64: 0 built, 0 left on the layer"),
        exact("[POS] frame 1300 scene 40"),
        # Up the west stairs: the town is saved between the floors.
        exact("[AUTOSAVE] between scenes (card A)"),
        exact("[PC] play_init: scene 41"),
        exact("[PC] room: scene 41, limit 48: 0 built, 0 left on the layer"),
        exact("[POS] frame 1700 scene 41"),
        exact("[PC] play_init: scene 40"),
        exact("[POS] frame 2000 scene 40"),
        exact("[PC] play_init: scene 45"),
        exact("[PC] room: scene 45, limit 64: 0 built, 0 left on the layer"),
        exact("[POS] frame 2400 scene 45"),
        exact("[PC] play_init: scene 40"),
        exact("[POS] frame 2800 scene 40"),
        # The piece from her pockets onto the floor, facing south.
        exact("[PC] submenu: open kind 1 (0, 0)"),
        exact("[PC] submenu: end"),
        exact("[POS] frame 3300 pockets " + " ".join(["0000"] * 15)),
        exact("[INPUT] fg z  180: 0000 0000 %04X 0000 0000 0000 0000   (x from 60)" %
              make_card_fixture.HOUSE_FLOORS_PIECE),
        exact("[POS] frame 3420 player 0000 x 178 z 182 facing B331 in front %04X" %
              make_card_fixture.HOUSE_FLOORS_PIECE),
        ending("action 19 -> 21"),                   # the push
        ending("action 19 -> 23"),                   # the turn
        exact(house_floors_piece_row()),
        # Out by the door: the town is saved as the scene changes.
        exact("[AUTOSAVE] between scenes (card A)"),
        exact("[PC] play_init: scene 7"),
        # Out on her door step.
        exact("[POS] frame 3900 player 0000 x 2128 z 1488 facing 2000 in front 0000"),
        exact("[PAUSE] Quit confirmed"),
    ],
    "quit_line": "[PAUSE] Quit confirmed",
    "shots": {"ground": house_floor_check(40), "upper": house_floor_check(41), "basement": house_floor_check(45)},
    "people": [("ground", 1300, [0]), ("upper", 1700, [0]), ("basement", 2400, [0])],
    "scenery": [("house", 1000, [("my_house", 0x5800)])],
    "args": ["--autosave"],
    "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
    "card_check": check_house_floors_card,
    "then": {
        "script": os.path.join(HERE, "house_floors_again.txt"),
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 40"),
            # The room manager builds the piece from the saved floor.
            exact("[PC] room: scene 40, limit 64: 1 built, 0 left on the layer"),
            exact(house_floors_piece_row()),
        ],
        "args": ["--autosave"],
        "check": check_house_floors_again,
    },
}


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


def check_house_floors_again_and_piece(first, again, folder, name):
    check_house_floors_again(first, again, folder, name)
    check_room_piece_shots(folder, again, [HOUSE_FLOORS_AGAIN_SHOT], name)


STAGES["house_floors"]["card_check"] = check_house_floors_card_and_pieces
STAGES["house_floors"]["then"]["check"] = check_house_floors_again_and_piece
STAGES["house_floors"]["shots"].update({shot: None for shot, _, _ in HOUSE_FLOORS_PIECE_SHOTS +
                                        [HOUSE_FLOORS_AGAIN_SHOT]})


def check_store_goods(folder, name):
    """The store's "goods" picture shows the net's box on the ground floor's
    shelf before the purchase, its "goods_upper" the carpet's on the upper
    floor's (each check failing on a blank picture and a unit away); the
    upper floor's "offer_upper", taken under the talk camera, shows the
    room's floor wherever it is in view around the message window."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    net, carpet = shop_goods_models(STORE_NET_AT, STORE_CARPET_AT)
    for shot, frame, model in (("goods", STORE_NET_SEEN, net), ("goods_upper", STORE_CARPET_SEEN, carpet)):
        check_goods_boxes(os.path.join(folder, "shots", shot + ".ppm"), lines, frame, [model], name)
    check_shop_floor(os.path.join(folder, "shots", "offer_upper.ppm"), lines, STORE_UPPER_OFFER_SEEN, name,
                     [MSG_WINDOW_PLACE], filled=TALK_FLOOR_FILLED)


STAGES["shop_store"]["card_check"] = check_store_goods


# Talk pictures indoors, each taken under the talk camera with a [POS]
# camera line of its frame: (shot, frame, the colour of the room's one
# block of floor from the origin as the test disc lays it). The room's
# floor must show around the message window, as it does under the play
# camera.
TALK_FLOOR_SHOTS = {
    "post_office": ("greeting", 2350, make_e2e_disc.GROUND_KIND_COLOURS["plaza"]),
    "villager_room": ("talk", 1700, make_e2e_disc.GROUND_KIND_COLOURS["cliff"]),
    "tailor_story": ("story", 1530, make_e2e_disc.GROUND_KIND_COLOURS["plaza"]),
}
# The talk pictures that show a choice window too: its answers' count.
TALK_FLOOR_CHOICES = {"post_office": len(make_e2e_disc.POST_CHOICES)}


def talk_floor_check(stage, before=None):
    """The stage's card check (`before`, if any), then its talk picture's
    floor check."""
    shot, frame, colour = TALK_FLOOR_SHOTS[stage]

    def check(folder, name):
        if before is not None:
            before(folder, name)
        with open(os.path.join(folder, "out.txt"), errors="replace") as f:
            lines = f.readlines()
        covered = [MSG_WINDOW_PLACE]
        if stage in TALK_FLOOR_CHOICES:
            covered.append(choice_window_place(TALK_FLOOR_CHOICES[stage]))
        check_shop_floor(os.path.join(folder, "shots", shot + ".ppm"), lines, frame, name, covered,
                         colour, TALK_FLOOR_FILLED)
    return check


for _stage in TALK_FLOOR_SHOTS:
    STAGES[_stage]["card_check"] = talk_floor_check(_stage, STAGES[_stage].get("card_check"))


# ---- the shops' second start (stage "shop_sizes", each size's "then") --------
# Each size's program starts again on the folder its purchase left: she comes
# out with the net and 4500 bells, the clerk greets her in the shop of the
# same size, the net's place on the shelf is still the sold-out sign (the
# item layer's dump and the "shelf" picture), and both cards (as the
# purchase saved it and as the second start left it) keep the wallet, the
# pockets, the stock, the sales and the shop's size.
SHOP_FLAGS_AT = SHOP_RECORD_AT + 188
SHOP_SIZES_AGAIN = {"small": ("shop_small_again.txt", 9, 0xD008, (220, 60), 0),
                    "convenience": ("shop_convenience_again.txt", 23, 0xD009, (100, 220), 1),
                    "supermarket": ("shop_supermarket_again.txt", 24, 0xD00A, (140, 260), 2)}


def shop_sizes_again_order(scene, clerk, shelf):
    x, z = shelf
    return [
        exact("[PC] play_init: scene 7"),
        exact("[POS] frame 1000 pockets " + " ".join(["%04X" % SHOP_NET] + ["0000"] * 14)),
        exact("[POS] frame 1000 wallet %d" % (5000 - SHOP_NET_PRICE)),
        exact("[PC] play_init: scene %d" % scene),
        exact("[PC] clerk %04X: action 1 -> 2" % clerk),            # the hello
        ("the sold-out sign still at %d,%d" % shelf,
         lambda line, x=x, z=z: line.startswith("[INPUT] fg z %4d: " % z) and
         line.split(": ", 1)[1].split()[(x - shop_dump_first_x(line)) // 40] == "%04X" % SHOP_SOLD_TOOL),
    ]


def shop_dump_first_x(line):
    """The world x of an FGDUMP row's first unit ("(x from N)")."""
    return int(line.rsplit("(x from ", 1)[1].split(")")[0])


SHOP_SIZES_SHELF_SHOT = 1480


def check_shop_size_again(size, shelf, carpet):
    def check(first, again, folder, name):
        """The "shelf" picture shows the sold-out sign (its box, a colour of
        its own) where the net lay, a check that fails on a blank picture
        and with the sign a unit away, the carpet (when it stands in view)
        still on its unit and no net's box anywhere (a check that fails on the "goods" picture before
        the purchase); both cards keep the purchase and the shop's size."""
        shelf_pixels = read_ppm(os.path.join(folder, "shots", "shelf.ppm"))[2]
        found = colour_pixels(shelf_pixels, make_e2e_disc.SOLD_OUT_COLOUR)

        def problem(pixels_found, dx=0, dz=0):
            return box_problem(pixels_found, again, SHOP_SIZES_SHELF_SHOT, shelf[0] + 40 * dx, shelf[1] + 40 * dz,
                               make_e2e_disc.SOLD_OUT_BOX, make_e2e_disc.SOLD_OUT_SCALE)
        wrong = problem(found)
        if wrong:
            raise Failure("%s: the shelf picture shows no sold-out sign at %d,%d: %s" % (name, shelf[0], shelf[1],
                                                                                         wrong))
        if problem([]) is None:
            raise Failure("%s: the check of the shelf picture passes on a blank picture" % name)
        for dx, dz in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if problem(found, dx, dz) is None:
                raise Failure("%s: the check of the shelf picture passes with the sign moved by %d,%d" % (name, dx,
                                                                                                       dz))
        if carpet is not None:
            check_goods_boxes(os.path.join(folder, "shots", "shelf.ppm"), again, SHOP_SIZES_SHELF_SHOT,
                              shop_goods_models(shelf, carpet)[1:], name)
        for pixels, seen in ((shelf_pixels, False), (read_ppm(os.path.join(folder, "shots", "goods.ppm"))[2], True)):
            if bool(colour_pixels(pixels, make_e2e_disc.NET_COLOUR)) != seen:
                raise Failure("%s: the net's box is %s in the %s picture" % (name, "missing" if seen else "still seen",
                                                                            "goods" if seen else "shelf"))
        for image in checked_town_images(folder, name):
            shop_purchase_kept(image, name)
            goods = struct.unpack_from("<39H", image, SHOP_GOODS_AT)
            if goods != (SHOP_SOLD_TOOL, SHOP_CARPET) + (0,) * 37:
                raise Failure("%s: the card holds the stock %s" % (name, " ".join("%04X" % g for g in goods)))
            level = struct.unpack_from("<H", image, SHOP_FLAGS_AT)[0] & 3
            if level != size:
                raise Failure("%s: the card holds the shop's size %d, not %d" % (name, level, size))
    return check


# The carpet the "shelf" picture finds on its unit: from the supermarket's
# aisle the sign stands before it.
SHOP_SIZES_AGAIN_CARPET = {"small": SHOP_GOODS_SEEN["small"][2], "convenience": SHOP_GOODS_SEEN["convenience"][2],
                           "supermarket": None}
for _who, (_script, _scene, _clerk, _shelf, _size) in SHOP_SIZES_AGAIN.items():
    STAGES["shop_sizes"]["instances"][_who]["then"] = {
        "script": os.path.join(HERE, _script),
        "order": shop_sizes_again_order(_scene, _clerk, _shelf),
        "shots": {"shelf": None},
        "check": check_shop_size_again(_size, _shelf, SHOP_SIZES_AGAIN_CARPET[_who]),
    }


# ---- the shop grows (stage "shop_renewal") ------------------------------------
# The small shop's sales a net short of 25,000 (make_card_fixture.py's
# town_full_renewal): the purchase earns the corner shop, and as she steps
# out the shop announces its renewal for the day after tomorrow at opening
# time; the saved town holds the announcement and no leaflet yet. Two days
# on she comes out of her door to the corner shop: the building swapped on
# the item layer, its new footprint cleared (the shovel left there in the
# police box's lost and found), the corner shop's room and clerk behind its
# door, and the saved town at level 1 with both leaflets in her mailbox and
# a new stock.
RENEWAL_SHOP_UNIT = (2020, 1380)          # world centre of the shop's unit
RENEWAL_SHOVEL_UNIT = (1980, 1300)        # the shovel the corner shop covers
RENEWAL_BLOCK_ORIGIN = (1920, 1280)       # the block of her door
SHOP_DOOR_ITEMS = {0: 0xF10A, 1: 0xF10B}  # what a standing shop keeps on its unit
# The corner shop's footprint round its unit: its west units lie in the
# next block, which the item layer's dump shows and the card check leaves.
CORNER_SHOP_FOOTPRINT = [(-2, -2), (-1, -2), (-3, -1), (-2, -1), (-1, -1), (0, -1), (-3, 0), (-2, 0), (-1, 0),
                         (1, 0), (-2, 1), (-1, 1), (0, 1), (1, 1), (-1, 2), (0, 2)]
RENEWAL_DAY = struct.pack("<BBBBxBH", 0, 0, 9, 3, 11, 2026)  # 2026-11-03 09:00, its weekday aside
SHOP_EVENT_FLAGS_AT, SHOP_RENEWAL_EVENT_BIT = 140408, 1
SHOP_EXCHANGE_AT, SHOP_RENEWAL_AT = SHOP_RECORD_AT + 196, SHOP_RECORD_AT + 204
HOUSE_MAILBOX_AT = make_card_fixture.HOMES + make_card_fixture.HOME_MAILBOX
POLICE_LOST_AT = make_card_fixture.POLICE_BOX
SHOP_LEAFLET_KIND, SHOP_LEAFLET_PAPER = 2, 55
SHOP_RENEWAL_LEAFLET = b"Closed on Nov 2th: we grow to a corner shop!"  # the eve of the renewal day
SHOP_OPEN_LEAFLET = make_e2e_disc.SHOP_RENEWAL_LEAFLETS[27]


def fg_dump(lines):
    """{(world x, world z): item} of the FGDUMP rows in the lines."""
    units = {}
    for line in lines:
        if not line.startswith("[INPUT] fg z "):
            continue
        head, rest = line.split(": ", 1)
        z = int(head.split()[-1])
        first = shop_dump_first_x(line)
        for k, item in enumerate(rest.split("(x from")[0].split()):
            units[(first + 40 * k, z)] = int(item, 16)
    return units


def shop_leaflets(image):
    """The bodies of the shop's leaflets in ANNA's house's mailbox, with
    whether each is addressed to her."""
    found = []
    anna = image[card_layout.PLAYERS:card_layout.PLAYERS + 16]
    for k in range(make_card_fixture.MAILBOX_LETTERS):
        mail = image[HOUSE_MAILBOX_AT + k * LETTER_SIZE:HOUSE_MAILBOX_AT + (k + 1) * LETTER_SIZE]
        if (mail[make_card_fixture.MAIL_TYPE] != make_card_fixture.MAIL_FREE and mail[40] == SHOP_LEAFLET_KIND and
                mail[41] == SHOP_LEAFLET_PAPER):
            found.append((mail[56:166].rstrip(b" "), mail[0:16] == anna and mail[16] == 0))
    return found


def check_shop_renewal_announced(lines, name):
    """One announcement, for 3 November at nine, and no renewal yet."""
    said = [line for line in lines if line.startswith("[PC] shop level: ")]
    if said != ["[PC] shop level: renewal 0 -> 1 announced for 2026-11-03 09:00\n"]:
        raise Failure("%s: the shop-level manager said %s" % (name, said))
    units = fg_dump(lines)
    if (units.get(RENEWAL_SHOP_UNIT), units.get(RENEWAL_SHOVEL_UNIT)) != (SHOP_DOOR_ITEMS[0], 0x2201):
        raise Failure("%s: before the purchase the item layer holds %s at the shop's unit and %s at the shovel's" %
                      (name, units.get(RENEWAL_SHOP_UNIT), units.get(RENEWAL_SHOVEL_UNIT)))


def check_shop_renewal_card(folder, name):
    """The town as she quit: sales kept at 25,000, level 0, the renewal on
    with its day and both leaflet bits, no leaflet sent yet."""
    with open(os.path.join(folder, CARD_A, TOWN_CARD_NAME), "rb") as f:
        image = f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART]
    flags = struct.unpack_from("<H", image, SHOP_FLAGS_AT)[0]
    sales = struct.unpack_from("<I", image, SHOP_SALES_AT)[0]
    event = struct.unpack_from("<I", image, SHOP_EVENT_FLAGS_AT)[0] & SHOP_RENEWAL_EVENT_BIT
    day = image[SHOP_RENEWAL_AT:SHOP_RENEWAL_AT + 8]
    day = day[:4] + b"\0" + day[5:]
    got = (flags & 0xF, sales, event, day, shop_leaflets(image))
    want = (0x0C, 25000, SHOP_RENEWAL_EVENT_BIT, RENEWAL_DAY, [])
    if got != want:
        raise Failure("%s: the card holds shop flags, sales, renewal flag, renewal day and leaflets %s, not %s" %
                      (name, got, want))


def check_shop_renewed(first, again, folder, name):
    """The item layer as she comes out two days on differs from the one of
    the first start exactly in the corner shop's footprint (cleared) and
    its unit (the corner shop standing there); the card as the second start
    saved it holds level 1, the renewal over, both leaflets addressed to
    her, a new stock, the building and the cleared footprint, the shovel
    in the lost and found."""
    before, after = fg_dump(first), fg_dump(again)
    sx, sz = RENEWAL_SHOP_UNIT
    footprint = {(sx + 40 * dx, sz + 40 * dz) for dx, dz in CORNER_SHOP_FOOTPRINT}
    want = dict(before)
    want.update({unit: 0xFFFF for unit in footprint})
    want[RENEWAL_SHOP_UNIT] = SHOP_DOOR_ITEMS[1]
    if not before or after != want:
        wrong = sorted((u, before.get(u), after.get(u), want.get(u)) for u in set(after) | set(want)
                       if after.get(u) != want.get(u))
        raise Failure("%s: the item layer round the shop differs from the first start's footprint (unit, then, "
                      "now, wanted): %s" % (name, wrong[:6]))
    saved, image = checked_town_images(folder, name)
    flags = struct.unpack_from("<H", image, SHOP_FLAGS_AT)[0]
    event = struct.unpack_from("<I", image, SHOP_EVENT_FLAGS_AT)[0] & SHOP_RENEWAL_EVENT_BIT
    got = (flags & 0xF, event, sorted(shop_leaflets(image)))
    want = (1, 0, sorted([(SHOP_RENEWAL_LEAFLET, True), (SHOP_OPEN_LEAFLET, True)]))
    if got != want:
        raise Failure("%s: the card holds shop flags, renewal flag and leaflets %s, not %s" % (name, got, want))
    goods = struct.unpack_from("<39H", image, SHOP_GOODS_AT)
    exchange = image[SHOP_EXCHANGE_AT + 2:SHOP_EXCHANGE_AT + 4] + image[SHOP_EXCHANGE_AT + 5:SHOP_EXCHANGE_AT + 8]
    if goods == struct.unpack_from("<39H", saved, SHOP_GOODS_AT) or not any(goods) or \
            exchange != struct.pack("<BBBH", 12, 3, 11, 2026):
        raise Failure("%s: no new stock on the card: %s laid out at %s" % (name, " ".join("%04X" % g for g in goods),
                                                                         list(exchange)))
    grid = card_layout.ITEM_GRIDS + make_card_fixture.DOOR_GRID * card_layout.GRID_SIZE
    ox, oz = RENEWAL_BLOCK_ORIGIN
    for (x, z) in sorted(u for u in footprint | {RENEWAL_SHOP_UNIT} if u[0] > ox):
        item = struct.unpack_from("<H", image, grid + 2 * ((z - oz) // 40 * 16 + (x - ox) // 40))[0]
        wanted = 0x5805 if (x, z) == RENEWAL_SHOP_UNIT else 0xFFFF
        if item != wanted:
            raise Failure("%s: the card holds %04X at %d,%d, not %04X" % (name, item, x, z, wanted))
    lost = struct.unpack_from("<20H", image, POLICE_LOST_AT)
    if lost[:3] != (0x2201, 0x2202, 0x2201):
        raise Failure("%s: the lost and found holds %s" % (name, " ".join("%04X" % i for i in lost if i)))


STAGES["shop_renewal"] = {
    "script": os.path.join(HERE, "shop_renewal.txt"),
    "disc": "shop_renewal",
    "card": ["town_full_renewal"],
    "order": shop_purchase_order(9, 0xD008, 1480, (220, 60))[:8] + [
        exact("[PC] play_init: scene 7"),
        exact("[PC] shop level: renewal 0 -> 1 announced for 2026-11-03 09:00"),
        exact("[PAUSE] Quit confirmed"),
        exact("[AUTOSAVE] on quitting (card A)"),
    ],
    "quit_line": "[PAUSE] Quit confirmed",
    "shots": {},
    "args": ["--autosave"],
    "check": check_shop_renewal_announced,
    "card_check": check_shop_renewal_card,
    "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
    "then": {
        "script": os.path.join(HERE, "shop_renewal_again.txt"),
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] shop level: renewed 0 -> 1 (building 0x5805)"),
            exact("[PC] structure: made 0x5805 (profile 95)"),    # the corner shop
            exact("[PC] play_init: scene 23"),
            exact("[PC] clerk D009: action 1 -> 2"),              # the corner shop's clerk's hello
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # The renewal day, past its opening hour.
        "args": ["--autosave", "--days", "2"],
        "check": check_shop_renewed,
    },
}


# ---- the demo (stage "demo") ---------------------------------------------------
# `make demo`'s own set-up (tools/setup_demo.py, which the Makefile's recipe
# runs) on a folder of the stage's, then its arrival script with the
# stage's end: at the arrival ANNA stands beside ELLA, her house and the
# shop in view; she quits from the pause menu, which saves
# the town. A second set-up on the same folder keeps the saved town (its
# bytes as the run left them) and she arrives in it again.
DEMO_SEEN = 1000
DEMO_END = """%(seen)d POS
%(seen)d SHOT arrival
%(quit)d KEY Escape
%(d1)d KEY Down        # Resume, Multiplayer, Settings, Quit game
%(d2)d KEY Down
%(d3)d KEY Down
%(ret)d KEY Return
%(right)d KEY Right       # Cancel, Quit
%(ok)d KEY Return
%(last)d QUIT            # not reached: the quit popup ends the run
"""


def demo_script(folder, path):
    """The arrival script setup_demo.py left in the folder, with the stage's
    end after it."""
    import setup_demo
    with open(os.path.join(folder, setup_demo.ARRIVAL), encoding="utf-8") as f:
        text = f.read()
    s = DEMO_SEEN
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n" + DEMO_END % dict(seen=s, quit=s + 20, d1=s + 30, d2=s + 35, d3=s + 40, ret=s + 50,
                                              right=s + 60, ok=s + 70, last=s + 80))
    return path


def run_demo(program, name, keep):
    import setup_demo
    stage = STAGES[name]
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    town = None
    try:
        for label, fast in RUNS:
            folder = os.path.join(root, label)
            for start in ("first", "again"):
                run_name = "%s %s run, %s start" % (name, label, start)
                saved = None
                if start == "again":
                    with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
                        saved = f.read()
                made = setup_demo.setup(program, folder)
                if made != (start == "first"):
                    raise Failure("%s: setup_demo.py %s card A's town" % (run_name, "replaced" if made else "kept"))
                if saved is not None:
                    with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
                        if f.read() != saved:
                            raise Failure("%s: the set-up changed the saved town" % run_name)
                else:
                    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
                        f.write(SETTINGS % (0 if fast else 1))
                script = demo_script(folder, os.path.join(root, "demo_%s.txt" % label))
                out_lines, err_lines = start_program(program, folder, script, ["--autosave"], fast, run_name,
                                                     ("%s_out.txt" % start, "%s_err.txt" % start))
                check_log(dict(stage, script=script), out_lines, err_lines, run_name)
                check_shots(stage, folder, run_name)
                # ELLA goes about her day: beside ANNA at the fresh town's arrival.
                check_people(stage if start == "first" else {}, out_lines, folder, run_name)
                check_scenery(stage, out_lines, folder, run_name)
                check_cards_settled(folder, run_name)
            with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
                if town is None:
                    town = f.read()
                elif f.read() != town:
                    raise Failure("the %s run saved another town than the first" % label)
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


STAGES["demo"] = {
    "runner": run_demo,
    "disc": "town",
    "order": [
        exact("[PC] play_init: scene 27"),
        exact("[PC] play_init: scene 7"),
        exact("[POS] frame %d scene 7" % DEMO_SEEN),
        exact("[PAUSE] Quit confirmed"),
        exact("[AUTOSAVE] on quitting (card A)"),
    ],
    "quit_line": "[PAUSE] Quit confirmed",
    "shots": {"arrival": None},
    # ANNA beside ELLA, out of her house; her house and the shop.
    "people": [("arrival", DEMO_SEEN, [0, make_card_fixture.HOME_VILLAGER])],
    "scenery": [("arrival", DEMO_SEEN, [("my_house", 0x5800), ("shop", 0x5804)])],
}

def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    if len(parts) != 4 or parts[0] != b"P6" or parts[2] != b"255":
        raise Failure("%s is not a binary PPM" % path)
    w, h = (int(v) for v in parts[1].split())
    body = parts[3]
    if len(body) != w * h * 3:
        raise Failure("%s holds %d bytes of pixels for %d x %d" % (path, len(body), w, h))
    return w, h, Pixels(body)


class Pixels:
    """The (red, green, blue) pixels of a picture, row by row, made as they
    are asked for: a list of them all takes a good part of a second to
    build, and most checks look at a few pixels or at the set of colours."""

    def __init__(self, body):
        self.body = body

    def __len__(self):
        return len(self.body) // 3

    def __getitem__(self, i):
        if isinstance(i, slice):
            return [self[j] for j in range(*i.indices(len(self)))]
        if i < 0:
            i += len(self)
        if not 0 <= i < len(self):
            raise IndexError("pixel %d of %d" % (i, len(self)))
        return tuple(self.body[3 * i:3 * i + 3])

    def __iter__(self):
        return zip(self.body[0::3], self.body[1::3], self.body[2::3])


def summary(pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    top = sorted(counts.items(), key=lambda kv: -kv[1])[:4]
    return ", ".join("%s x %d" % (c, n) for c, n in top)


def quit_frame(script):
    last = None
    with open(script, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) >= 2 and words[0].isdigit() and words[1].upper() == "QUIT":
                last = int(words[0])
    if last is None:
        raise Failure("%s has no QUIT" % script)
    return last


_runtime_dir = None


def runtime_dir():
    """A private runtime folder for runs started without one: the window and
    sound libraries then find it instead of printing a complaint to the log
    at times of their own, which would make two runs' logs differ."""
    global _runtime_dir
    if _runtime_dir is None:
        _runtime_dir = tempfile.mkdtemp(prefix="pi-e2e-runtime-")
        os.chmod(_runtime_dir, 0o700)
        atexit.register(shutil.rmtree, _runtime_dir, True)
    return _runtime_dir


_card_files = None
# The folder of the discs and card files built beforehand for the program
# under test (--files; prepare_files), or None: each invocation builds its
# own.
_files = None
FILES_STAMP = "program.txt"


def program_stamp(program):
    """What the files of the folder were built for: the program's path, size
    and time of change. Files of another build have other addresses."""
    st = os.stat(program)
    return "%s %d %d\n" % (os.path.abspath(program), st.st_size, st.st_mtime_ns)


def prepared_for(program, folder):
    """Whether the folder holds files built beforehand for this program."""
    try:
        with open(os.path.join(folder, FILES_STAMP), encoding="utf-8") as f:
            return f.read() == program_stamp(program)
    except OSError:
        return False


def disc_paths(folder, variant):
    name = os.path.join(folder, "disc-%s" % (variant or "plain"))
    return name + ".iso", name + ".relmap"


def write_card_files(folder):
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_card_fixture.py"), folder],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("make_card_fixture.py failed: %s" % done.stderr.strip())


def replace_whole(path, data):
    """Writes the file under a name of its own beside it and puts it in the
    path's place at once: a stage of another test run reading the folder
    meanwhile reads the old file or the new one, never half of one."""
    fd, part = tempfile.mkstemp(prefix=".%s." % os.path.basename(path), dir=os.path.dirname(path) or ".")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(part, path)
    except BaseException:
        if os.path.exists(part):
            os.remove(part)
        raise


def prepare_files(program, folder):
    """Builds every stage's disc and relocation map and the card files into
    the folder, once for a whole test run instead of once a stage; the
    stamp, written last, names the program they were built for. Test runs
    that share a build folder may prepare it at the same time (each ctest
    run of a stage sets the folder up): every file is replaced whole, so
    none of them reads a file another is writing."""
    os.makedirs(folder, exist_ok=True)
    stamp = os.path.join(folder, FILES_STAMP)
    if os.path.exists(stamp) and not prepared_for(program, folder):
        os.remove(stamp)
    variants = {stage.get("disc") or "" for stage in STAGES.values()}
    variants |= {one.get("disc") or "" for stage in STAGES.values() for one in stage.get("instances", {}).values()}
    for variant in sorted(variants):
        iso, relmap = make_e2e_disc.build(program, variant=variant or None)
        for path, data in zip(disc_paths(folder, variant), (iso, relmap)):
            replace_whole(path, data)
    cards = os.path.join(folder, "cards")
    os.makedirs(cards, exist_ok=True)
    made = tempfile.mkdtemp(prefix=".cards.", dir=folder)
    try:
        write_card_files(made)
        for root, dirs, names in os.walk(made):
            target = os.path.join(cards, os.path.relpath(root, made))
            os.makedirs(target, exist_ok=True)
            for name in names:
                os.replace(os.path.join(root, name), os.path.join(target, name))
    finally:
        shutil.rmtree(made, ignore_errors=True)
    replace_whole(stamp, program_stamp(program).encode("utf-8"))


def card_files():
    """The folder of the card tool's files, written once per invocation
    where they were not built beforehand."""
    global _card_files
    if _card_files is None and _files is not None:
        _card_files = os.path.join(_files, "cards")
    if _card_files is None:
        folder = tempfile.mkdtemp(prefix="pi-e2e-cards-")
        atexit.register(shutil.rmtree, folder, True)
        write_card_files(folder)
        _card_files = folder
    return _card_files


def put_cards(names, folder):
    """Copies the named card files into the run folder's card slot A."""
    card = os.path.join(folder, CARD_A)
    os.makedirs(card, exist_ok=True)
    for name in names:
        source = os.path.join(card_files(), name)
        if os.path.isdir(source):
            for entry in sorted(os.listdir(source)):
                shutil.copyfile(os.path.join(source, entry), os.path.join(card, entry))
        elif os.path.isfile(source):
            shutil.copyfile(source, os.path.join(card, CARD_NAMES.get(name, TOWN_CARD_NAME)))
        else:
            raise Failure("make_card_fixture.py wrote no %s" % name)


# The discovery port of this harness's runs (PC_MP_LAN_PORT): rooms are looked
# for and answered on it alone, so that two harnesses on one machine (ctest's
# stages side by side, another checkout) never see each other's rooms. Room
# ids come from the system's random source, so no two runs share one.
_lan_port = []


def lan_port():
    if not _lan_port:
        _lan_port.append(free_udp_port())
    return _lan_port[0]


def program_env():
    env = dict(os.environ)
    env["PC_MP_LAN_PORT"] = str(lan_port())
    if not os.path.isdir(env.get("XDG_RUNTIME_DIR", "")):
        env["XDG_RUNTIME_DIR"] = runtime_dir()
    env.update({"TZ": "UTC", "SDL_AUDIODRIVER": "dummy", "LIBGL_ALWAYS_SOFTWARE": "1",
                # Graphics and sound drivers keep allocations at exit that
                # name no owner; the modules' own tests keep the leak check.
                # The software renderer allocates and frees megabytes a
                # frame: behind the default 256 MB quarantine every frame
                # takes fresh pages from the system (about a third of a
                # drawn run's time). 32 MB still holds many frames' frees
                # back from reuse, so a use after free stays caught.
                "ASAN_OPTIONS": "detect_leaks=0:quarantine_size_mb=32"})
    return env


XVFB_ARGS = ["xvfb-run", "-a", "-s", "-screen 0 1280x1344x24"]


def has_display():
    return bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))


def display_prefix():
    """What a run is started under: nothing where there is a display (the
    harness's own server gives it one for all its runs), else a server of
    its own."""
    if has_display():
        return []
    if shutil.which("xvfb-run"):
        return XVFB_ARGS
    raise Failure("no display and no xvfb-run")


def xauth_entry(cookie):
    """One record of an X authority file: the MIT cookie for any host and any
    display number (family "wild", no address, no number)."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    return struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie)


def die_with_parent():
    """In the server's process before it starts: it ends with the harness,
    also where the harness is killed (a test's time limit)."""
    try:
        import ctypes
        import signal
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def start_one_server(on_display):
    """Starts an X server (Xvfb) for all the runs of this invocation, and
    points DISPLAY and XAUTHORITY at it; False where the runs are to show on
    the display there is (`on_display`) or there is no Xvfb. A server of the
    invocation's own also where the test suite runs under one display: the
    pointer and the input focus are the server's, and a stage running beside
    this one would move them under its clicks. The runs of a stage
    go one after another and each leaves the server as it found it, so they
    can share it. The server names its display as soon as it takes
    connections (-displayfd, which also picks a free number safely beside
    other servers starting); xvfb-run would add seconds of its own to every
    stage. Only clients with the cookie written here may connect."""
    if (on_display and has_display()) or not shutil.which("Xvfb"):
        return False
    folder = tempfile.mkdtemp(prefix="pi-e2e-x-")
    atexit.register(shutil.rmtree, folder, True)
    auth = os.path.join(folder, "Xauthority")
    with open(os.open(auth, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as f:
        f.write(xauth_entry(os.urandom(16)))
    read, write = os.pipe()
    with open(os.path.join(folder, "Xvfb.log"), "wb") as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1344x24", "-nolisten",
                                   "tcp", "-auth", auth], pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=log, preexec_fn=die_with_parent)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read1(16)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        with open(os.path.join(folder, "Xvfb.log"), encoding="utf-8", errors="replace") as f:
            raise Failure("Xvfb did not start: %s" % f.read().strip()[-500:])
    atexit.register(stop_server, server)
    os.environ["DISPLAY"] = ":" + number.strip().decode()
    os.environ["XAUTHORITY"] = auth
    return True


def stop_server(server):
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


# ---- The updater's release server (the "update" stage) ----
#
# A release of the program under test, made and signed for each run by
# tools/make_update_fixture.py and served on 127.0.0.1 at a free port; the
# run's settings name its feed and its key. The stage runs a copy of the
# program in its run folder, where the updater writes.

_release_root = None
_release_port = None


def release_server():
    """The root folder the release server serves and its port, started once
    for the invocation and stopped at its end."""
    global _release_root, _release_port
    if _release_port is None:
        _release_root = tempfile.mkdtemp(prefix="pi-e2e-release-")
        atexit.register(shutil.rmtree, _release_root, True)
        port_file = os.path.join(_release_root, "port")
        server = subprocess.Popen([sys.executable, os.path.join(SOURCE, "tools", "make_update_fixture.py"), "serve",
                                   _release_root, "--port-file", port_file], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        atexit.register(stop_server, server)
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file):
            if server.poll() is not None or time.monotonic() > deadline:
                raise Failure("the release server did not start")
            time.sleep(0.1)
        with open(port_file, encoding="utf-8") as f:
            _release_port = int(f.read())
    return _release_root, _release_port


def stage_program(program, stage, folder):
    """The program a run of the stage starts: its copy in the run folder for
    a stage that updates it ("own_program"), else the program under test."""
    if not stage.get("own_program"):
        return program
    return os.path.join(folder, "PellavineIvra")


def put_release(program, stage, folder):
    """For a stage with a release ("release": the fixture tool's options):
    copies the program and its fonts into the run folder, makes the release
    (the same program and relocation map as v9.9.9) and points
    the run's settings at its feed and key."""
    if "release" not in stage:
        return
    shutil.copy2(program, os.path.join(folder, "PellavineIvra"))
    shutil.copytree(os.path.join(os.path.dirname(program), "fonts"), os.path.join(folder, "fonts"))
    root, port = release_server()
    name = "%s-%s" % (os.path.basename(os.path.dirname(folder)), os.path.basename(folder))
    options = ["--file", "PellavineIvra=" + program,
               "--file", "PellavineIvra.relmap=" + os.path.join(folder, "PellavineIvra.relmap")] + stage["release"]
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_update_fixture.py"), "release",
                           os.path.join(root, name)] + options, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("make_update_fixture.py failed: %s" % done.stderr.strip())
    with open(os.path.join(root, name, "key.pub"), encoding="utf-8") as f:
        key = f.read().strip()
    with open(os.path.join(folder, "settings.ini"), "a", encoding="utf-8") as f:
        f.write("[Update]\nupdate_feed = http://127.0.0.1:%d/%s/feed.json\nupdate_key = %s\n" % (port, name, key))


def put_ko_patch(stage, folder):
    """For a stage with the Korean patch ("ko_patch"): marks the run's disc
    as the edition the patch is made for and puts the patch zip, made from
    it, into the run folder's "patch/"."""
    if not stage.get("ko_patch"):
        return
    iso = os.path.join(folder, "rom", "e2e.iso")
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_ko_patch_fixture.py"), iso, iso,
                           os.path.join(folder, KO_PATCH_ZIP)], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("make_ko_patch_fixture.py failed: %s" % done.stderr.strip())


_discs = {}


def disc_for(program, variant):
    """(disc image, relocation map) of the variant for the program, built
    once per invocation: every run of a stage reads the same bytes."""
    key = (program, variant)
    if key not in _discs:
        if _files is not None and all(os.path.exists(p) for p in disc_paths(_files, variant)):
            built = []
            for path in disc_paths(_files, variant):
                with open(path, "rb") as f:
                    built.append(f.read())
            _discs[key] = tuple(built)
        else:
            _discs[key] = make_e2e_disc.build(program, variant=variant)
    return _discs[key]


def compared_part(path, data):
    """What two runs' copies of a compared file must agree in: all of it,
    but for the settings file's choice of shader programs, which the harness
    writes for each run ("uber")."""
    if path != "settings.ini":
        return data
    return b"".join(line for line in data.splitlines(True) if not line.startswith(b"specialized_shaders ="))


def draws_uber_only(stage, fast):
    """Whether the run draws with the uber program only: the fast run of a
    stage that asks for it ("uber")."""
    return bool(stage.get("uber")) and fast


def check_shader_mode(stage, fast, out_lines, run_name):
    """The run drew with the programs its settings chose: only the uber
    program in the fast run of a stage that asks for it, specialised
    programs otherwise (the same pictures from both are then the proof that
    they agree)."""
    wanted = "off" if draws_uber_only(stage, fast) else "on"
    ready = [line for line in out_lines if line.startswith("[PC/TEV] GX shader: uber program ready")]
    if not ready:
        raise Failure("%s never reported its shader programs" % run_name)
    for line in ready:
        if not line.startswith("[PC/TEV] GX shader: uber program ready; specialized programs %s" % wanted):
            raise Failure("%s drew with the wrong programs: %s" % (run_name, line.strip()))


def disc_file_places(iso):
    """{path: (offset, size)} of the files in the disc image's file table."""
    fst = struct.unpack_from(">I", iso, 0x424)[0]
    count = struct.unpack_from(">I", iso, fst + 8)[0]
    names = fst + 12 * count
    places, folders = {}, [(count, "")]
    for i in range(1, count):
        while folders[-1][0] <= i:
            folders.pop()
        word0, word1, word2 = struct.unpack_from(">III", iso, fst + 12 * i)
        start = names + (word0 & 0xFFFFFF)
        name = iso[start:iso.index(b"\0", start)].decode("ascii")
        path = folders[-1][1] + name
        if word0 >> 24:
            folders.append((word2, path + "/"))
        else:
            places[path] = (word1, word2)
    return places


def damaged_disc(iso, files):
    """The image with the first bytes of each named file turned to garbage
    (damaged sectors: the file is there, its bytes are not what they were)."""
    if not files:
        return iso
    data = bytearray(iso)
    places = disc_file_places(iso)
    for path in files:
        offset, size = places[path]
        for i in range(offset, offset + min(size, 2048)):
            data[i] ^= 0xA5
    return bytes(data)


def run_once(program, stage, folder, fast):
    """One run in its own folder; returns its log lines (standard output then
    standard error)."""
    os.makedirs(os.path.join(folder, "rom"))
    iso, relmap = disc_for(program, stage.get("disc"))
    iso = damaged_disc(iso, stage.get("damaged_files", ()))
    with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
        f.write(SETTINGS % (0 if draws_uber_only(stage, fast) else 1))
        f.write(stage.get("settings_lines", ""))
    put_cards(stage.get("card", []), folder)
    put_card_b(stage, folder)
    if stage.get("packs"):
        write_texture_pack(folder)
    put_release(program, stage, folder)
    put_ko_patch(stage, folder)
    put_sd_card(stage, folder)
    return start_program(stage_program(program, stage, folder), folder, stage["script"], stage["args"], fast,
                         "the fast run" if fast else "a run", read_only=stage.get("read_only_card", False))


# Card A's folder made read-only for one run: a read-only bind mount seen by
# the program alone where the harness is the superuser (whom permissions do
# not stop), else the folder's own mode.
READ_ONLY_MOUNT = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"'


def read_only_prefix(folder):
    if os.geteuid() == 0:
        if not shutil.which("unshare"):
            raise Failure("a read-only card needs unshare (util-linux)")
        return ["unshare", "--mount", "sh", "-c", READ_ONLY_MOUNT, "sh", CARD_A]
    os.chmod(os.path.join(folder, CARD_A), 0o555)
    return []


# The runs of a stage: (label, whether it runs with --script-fast). The fast
# run is the second run of the whole script: the same game logic, display
# lists and sound from the same inputs, but with other frame times and
# without drawing the frames it takes no picture of, so the two agree only
# when neither the clock, the drawing nor anything else that is not the
# script's changes what a run logs, saves or shows. A second normal run
# would differ from the first only in its timing, which the fast run moves
# far more.
RUNS = (("first", False), ("fast", True))

# (wall-clock seconds, processor seconds) of each run of the stage under way,
# printed with its result: where a stage's time goes, run by run.
run_times = []


def cpu_of_children():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def stage_ended(name, root, keep, error=None):
    """Says how a stage ended and how long its runs took; the runs' folders
    stay for a failed stage or with --keep. True when it passed."""
    if error is not None:
        print("FAIL %s: %s\n(the runs are kept in %s)" % (name, error, root))
    elif keep:
        print("ok %s (kept in %s)" % (name, root))
    else:
        shutil.rmtree(root, ignore_errors=True)
        print("ok %s" % name)
    print("  runs: %s" % times_of_runs())
    return error is None


def times_of_runs():
    return ", ".join("%.1f s (%.1f s CPU)" % t for t in run_times)


def start_program(program, folder, script, extra_args, fast, name, logs=("out.txt", "err.txt"), read_only=False):
    """Runs the program in the folder with the script (copied there) and
    returns its log lines, kept in the two files `logs`; with read_only,
    card A's folder cannot be written during the run."""
    shutil.copy(script, os.path.join(folder, os.path.basename(script)))
    args = [program, "--deterministic", "--verbose", "--no-framelimit", "--input-script", os.path.basename(script),
            "--audio-dump", "run.wav"]
    args += extra_args
    if fast:
        args.append("--script-fast")
    out_path, err_path = (os.path.join(folder, log) for log in logs)
    started, used = time.monotonic(), cpu_of_children()
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        wrap = read_only_prefix(folder) if read_only else []
        proc = subprocess.Popen(display_prefix() + wrap + args, cwd=folder, env=program_env(), stdout=out,
                                stderr=err)
        try:
            status = wait_watched(proc, folder, name)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %d s (%s)" % (name, RUN_TIMEOUT, folder))
        finally:
            end_run(proc)
            if read_only and os.geteuid() != 0:
                os.chmod(os.path.join(folder, CARD_A), 0o755)
    run_times.append((time.monotonic() - started, cpu_of_children() - used))
    with open(out_path, encoding="utf-8", errors="replace") as out, \
            open(err_path, encoding="utf-8", errors="replace") as err:
        out_lines, err_lines = out.readlines(), err.readlines()
    tail = "".join((out_lines + err_lines)[-20:])
    if status != 0:
        raise Failure("%s exited with %d (%s); its last lines:\n%s" % (name, status, folder, tail))
    return out_lines, err_lines


def thread_stacks(pid):
    """Every thread of a running program: its name and kernel wait, and, where
    gdb is there to ask, its stack."""
    out = []
    try:
        tasks = sorted(os.listdir("/proc/%d/task" % pid), key=int)
    except OSError:
        tasks = []
    for tid in tasks:
        def read(name):
            try:
                with open("/proc/%d/task/%s/%s" % (pid, tid, name), encoding="utf-8", errors="replace") as f:
                    return f.read().strip()
            except OSError:
                return "?"
        out.append("thread %s (%s), waiting in %s" % (tid, read("comm"), read("wchan")))
    if shutil.which("gdb"):
        try:
            done = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                                   "-ex", "thread apply all bt"], capture_output=True, text=True, timeout=120,
                                  stdin=subprocess.DEVNULL)
            out.append(done.stdout.strip() or done.stderr.strip())
        except subprocess.TimeoutExpired:
            out.append("gdb did not answer within 120 s")
    else:
        out.append("(no gdb to print the stacks)")
    return "\n".join(out)


class FrameWatch:
    """Watches a run's frames by its sound dump, which grows every frame: a
    run whose dump has not grown for NO_FRAME_LIMIT seconds is hung."""

    def __init__(self, folder, name):
        self.path = os.path.join(folder, "run.wav")
        self.name = name
        self.size = -1
        self.since = time.monotonic()

    def check(self, proc):
        try:
            size = os.path.getsize(self.path)
        except OSError:
            size = -1
        now = time.monotonic()
        if size != self.size:
            self.size, self.since = size, now
        elif now - self.since > NO_FRAME_LIMIT and proc.poll() is None:
            stacks = thread_stacks(proc.pid)
            end_run(proc)
            raise Failure("%s showed no frame for %d s (%s); its threads:\n%s" % (
                self.name, NO_FRAME_LIMIT, os.path.dirname(self.path), stacks))


def end_run(proc):
    if proc.poll() is None:
        proc.kill()
        proc.wait()


def wait_watched(proc, folder, name, timeout=None):
    """Waits for a run's end as subprocess.run would, failing it when it
    shows no frame for NO_FRAME_LIMIT seconds (FrameWatch)."""
    watch = FrameWatch(folder, name)
    deadline = time.monotonic() + (RUN_TIMEOUT if timeout is None else timeout)
    while True:
        try:
            return proc.wait(timeout=1)
        except subprocess.TimeoutExpired:
            pass
        watch.check(proc)
        if time.monotonic() > deadline:
            end_run(proc)
            raise subprocess.TimeoutExpired(proc.args, RUN_TIMEOUT)


def run_then(program, stage, folder, fast, before):
    """The stage's follow-up run ("then": its script, the lines its log must
    show in order and its check) on the run folder the run before it left:
    the same disc, settings and cards as that run wrote them (card A as it
    was is kept in CARD_BEFORE_THEN). Its log goes to then_out.txt and
    then_err.txt; the check is given the first run's
    log lines, the follow-up's and the folder. Returns the follow-up's log
    lines (standard output, then standard error)."""
    then = stage["then"]
    name = "%s, its follow-up" % before
    card = os.path.join(folder, CARD_A)
    kept = os.path.join(folder, CARD_BEFORE_THEN)
    shutil.rmtree(kept, ignore_errors=True)
    if os.path.isdir(card):
        shutil.copytree(card, kept)
    out_lines, err_lines = start_program(stage_program(program, stage, folder), folder, then["script"],
                                         then.get("args", stage["args"]), fast, name,
                                         ("then_out.txt", "then_err.txt"))
    check_log(then, out_lines, err_lines, name)
    return out_lines, err_lines


def check_log(stage, out_lines, err_lines, name):
    for line in out_lines + err_lines:
        for bad in FORBIDDEN:
            if bad in line:
                raise Failure("%s printed %r" % (name, line.rstrip()))
    check_data_warnings(stage, out_lines, err_lines, name)
    # A stage that quits through the pause menu names the line of that quit.
    quit_line = stage.get("quit_line") or "[INPUT] frame %d: quit" % quit_frame(stage["script"])
    if not any(line.rstrip("\n") == quit_line for line in out_lines):
        raise Failure("%s did not print %r" % (name, quit_line))
    # Each expected line after the one before it: a step that came too late
    # or too early for the script's frames is named here.
    position = 0
    previous = None
    for what, matches in stage["order"]:
        found = next((i for i in range(position, len(out_lines)) if matches(out_lines[i])), None)
        if found is None:
            if any(matches(line) for line in out_lines[:position]):
                raise Failure("%s: %r came before %r" % (name, what, previous))
            raise Failure("%s: %r never came" % (name, what))
        position = found + 1
        previous = what


def check_cards_settled(folder, name):
    """A card write the program left unfinished stays a hidden copy beside
    its file (".NAME.pitx"): its bytes never reached the card."""
    for card in ("card_a", "card_b"):
        path = os.path.join(folder, "save", card)
        if not os.path.isdir(path):
            continue
        left = sorted(f for f in os.listdir(path) if f.startswith(".") and f.endswith(".pitx"))
        if left:
            raise Failure("%s left unfinished card writes in save/%s: %s" % (name, card, ", ".join(left)))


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


# Two renderers drawing one frame: the share of its pixels that may differ,
# and by how much any channel of one of them may.
RENDERER_PIXEL_SLACK = 24
RENDERER_DIFFERING_SHARE = 0.01


def renderer_difference(a, b):
    """None when two shots (PPM files' bytes of one size) agree within the
    renderers' slack, else how they differ."""
    if len(a) != len(b):
        return "of other sizes"
    body_a, body_b = a.split(b"\n", 3)[3], b.split(b"\n", 3)[3]
    differing, worst = 0, 0
    for i in range(0, len(body_a), 3):
        d = max(abs(body_a[i] - body_b[i]), abs(body_a[i + 1] - body_b[i + 1]), abs(body_a[i + 2] - body_b[i + 2]))
        if d > RENDERER_PIXEL_SLACK:
            differing += 1
        worst = max(worst, d)
    share = differing / (len(body_a) // 3)
    if share <= RENDERER_DIFFERING_SHARE:
        return None
    return "%.1f%% of their pixels apart by more than %d (up to %d)" % (100 * share, RENDERER_PIXEL_SLACK, worst)


def check_other_renderer(program, stage, name, folder, first_name, first_shots):
    """The stage's fast run once more drawn with Vulkan: the same log checks
    and picture checks, and its pictures agree with the OpenGL run's."""
    run_name = "%s vulkan run" % name
    vulkan = dict(stage, args=stage["args"] + ["--renderer", "vulkan"])
    out_lines, err_lines = run_once(program, vulkan, folder, True)
    check_log(vulkan, out_lines, err_lines, run_name)
    shots = check_shots(vulkan, folder, run_name)
    for shot in first_shots:
        problem = renderer_difference(first_shots[shot], shots[shot])
        if problem:
            raise Failure("%s and %s drew %s differently: %s" % (first_name, run_name, shot, problem))


# ---- Stages of several programs at once (a host and its guests) ----
#
# A stage with "instances" runs one program per entry at the same time, on
# the stage's one X server and on 127.0.0.1, each in a folder of its own with
# its own UDP port ("mp_port", free when the run starts). An instance is
# given like a stage (script, disc, card, settings_lines, order, shots); in
# its script "{port:NAME}" stands for the port of instance NAME. The programs
# wait for each other with "WAITFILE name": the stage's "signals" name, for
# a line one instance prints, the file then put into another's folder, and
# the files of an instance to keep as they are at that moment (into
# "kept/" of the run). Each run's logs (one per instance, the ports made
# "<port:NAME>") must agree between the normal and the fast run. The
# pictures need not: a room's code and its players' ping differ run by run.

def free_udp_port():
    import socket
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("0.0.0.0", 0))
        return s.getsockname()[1]


def instance_script(instance, ports, folder):
    """The instance's script with the ports put in, written beside the run
    folder (the run copies it in)."""
    with open(instance["script"], encoding="utf-8") as f:
        text = f.read()
    for who, port in ports.items():
        text = text.replace("{port:%s}" % who, str(port))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, os.path.basename(instance["script"]))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def prepare_instance(program, instance, folder, fast, port):
    os.makedirs(os.path.join(folder, "rom"))
    iso, relmap = disc_for(program, instance.get("disc"))
    with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
        f.write(SETTINGS % (0 if draws_uber_only(instance, fast) else 1))
        f.write("[Multiplayer]\nmp_port = %d\n" % port)
        f.write(instance.get("settings_lines", ""))
    put_cards(instance.get("card", []), folder)


def new_lines(path, offset):
    """The whole lines the file gained past `offset`, and the new offset."""
    try:
        with open(path, "rb") as f:
            f.seek(offset)
            data = f.read()
    except OSError:
        return [], offset
    end = data.rfind(b"\n") + 1
    return data[:end].decode("utf-8", "replace").splitlines(True), offset + end


def run_instances_once(program, stage, root, fast):
    """One run of every instance at once; returns {name: (out lines, err
    lines)}. A signal's file is put in place as soon as its line shows."""
    names = list(stage["instances"])
    ports = {}
    while len(set(ports.values())) < len(names) or lan_port() in ports.values():
        ports = {who: free_udp_port() for who in names}
    folders = {who: os.path.join(root, who) for who in names}
    procs, files = {}, {}
    started, used = time.monotonic(), cpu_of_children()
    try:
        for who in names:
            instance = stage["instances"][who]
            prepare_instance(program, instance, folders[who], fast, ports[who])
            script = instance_script(instance, ports, os.path.join(root, "scripts", who))
            shutil.copy(script, os.path.join(folders[who], os.path.basename(script)))
            args = [program, "--deterministic", "--verbose", "--no-framelimit", "--input-script",
                    os.path.basename(script), "--audio-dump", "run.wav"] + instance.get("args", [])
            if fast:
                args.append("--script-fast")
            out = open(os.path.join(folders[who], "out.txt"), "wb")
            err = open(os.path.join(folders[who], "err.txt"), "wb")
            files[who] = (out, err)
            procs[who] = subprocess.Popen(display_prefix() + args, cwd=folders[who], env=program_env(), stdout=out,
                                          stderr=err, stdin=subprocess.DEVNULL)
        offsets = {who: 0 for who in names}
        pending = list(stage.get("signals", []))
        seen = {}
        watches = {who: FrameWatch(folders[who], "%s's run" % who) for who in names}
        deadline = time.monotonic() + RUN_TIMEOUT
        while True:
            for who in names:
                watches[who].check(procs[who])
                lines, offsets[who] = new_lines(os.path.join(folders[who], "out.txt"), offsets[who])
                for line in lines:
                    for signal in [sg for sg in pending if sg[0] == who and signal_line(sg, line, seen)]:
                        pending.remove(signal)
                        _, _, target, file_name = signal[:4]
                        for keeper, path in (signal[4] if len(signal) > 4 else []):
                            source = os.path.join(folders[keeper], path)
                            kept = os.path.join(root, "kept", keeper, path)
                            os.makedirs(os.path.dirname(kept), exist_ok=True)
                            if os.path.exists(source):
                                shutil.copyfile(source, kept)
                        with open(os.path.join(folders[target], file_name), "w", encoding="utf-8"):
                            pass
            if all(p.poll() is not None for p in procs.values()):
                break
            if time.monotonic() > deadline:
                raise Failure("the runs did not end within %d s (%s)" % (RUN_TIMEOUT, root))
            time.sleep(0.05)
    finally:
        for p in procs.values():
            if p.poll() is None:
                p.kill()
                p.wait()
        for out, err in files.values():
            out.close()
            err.close()
    run_times.append((time.monotonic() - started, cpu_of_children() - used))
    results = {}
    for who in names:
        with open(os.path.join(folders[who], "out.txt"), encoding="utf-8", errors="replace") as out, \
                open(os.path.join(folders[who], "err.txt"), encoding="utf-8", errors="replace") as err:
            out_lines, err_lines = out.readlines(), err.readlines()
        status = procs[who].returncode
        if status != 0:
            tail = "".join((out_lines + err_lines)[-20:])
            raise Failure("%s exited with %d (%s); its last lines:\n%s" % (who, status, folders[who], tail))
        results[who] = (out_lines, err_lines, ports)
    return results


def signal_line(signal, line, seen):
    """Whether the line sets the signal off; seen counts, per signal,
    the lines of an NthLine test so far (and keeps what a test reading
    several programs' lines has read in this run)."""
    test = signal[1]
    if hasattr(test, "read"):
        return test.read(signal[0], line, seen)
    if not isinstance(test, NthLine):
        return test(line)
    if not test.test(line):
        return False
    seen[id(signal)] = seen.get(id(signal), 0) + 1
    return seen[id(signal)] == test.n


# The lines a program prints as the others' packets come: the network's
# and the notices it shows of them.
NETWORK_LINES = ("[MP] ", "[GUI] ")


def check_instance_log(instance, out_lines, err_lines, name):
    """check_log for one program of several: its network lines (expected
    lines named "[MP] ...") in their own order, the rest in theirs."""
    network = [line for line in out_lines if line.startswith(NETWORK_LINES)]
    rest = [line for line in out_lines if not line.startswith(NETWORK_LINES)]
    order = instance["order"]
    check_log(dict(instance, order=[o for o in order if not o[0].startswith("[MP]")]), rest, err_lines, name)
    check_log(dict(instance, order=[o for o in order if o[0].startswith("[MP]")]), network + rest, [], name)


def with_ports_named(line, ports):
    for who, port in ports.items():
        line = re.sub(r"(?<!\d)%d(?!\d)" % port, "<port:%s>" % who, line)
    return line


def run_instances_stage(program, name, keep):
    global _gui_fonts
    stage = STAGES[name]
    _gui_fonts = os.path.join(os.path.dirname(program), "fonts")
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    logs = []
    try:
        for label, fast in RUNS:
            run_root = os.path.join(root, label)
            results = run_instances_once(program, stage, run_root, fast)
            run_log = {}
            for who, (out_lines, err_lines, ports) in results.items():
                instance = stage["instances"][who]
                folder = os.path.join(run_root, who)
                run_name = "%s %s run, %s" % (name, label, who)
                check_instance_log(instance, out_lines, err_lines, run_name)
                check_shader_mode(instance, fast, out_lines, run_name)
                check_cards_settled(folder, run_name)
                check_shots(instance, folder, run_name)
                for path in instance.get("gone", []):
                    if os.path.exists(os.path.join(folder, path)):
                        raise Failure("%s left %s" % (run_name, path))
                if "then" in instance:
                    # The second start of each program, one after the
                    # other, on the folder its first run left.
                    then_out, then_err = run_then(program, instance, folder, fast, run_name)
                    instance["then"]["check"](out_lines, then_out, folder, run_name)
                    check_shots(instance["then"], folder, run_name + ", its follow-up")
                    out_lines = out_lines + ["--- the follow-up run\n"] + then_out
                    err_lines = err_lines + ["--- the follow-up run\n"] + then_err
                # The network's lines come as the other program's packets
                # arrive, between this one's lines at frames of their own:
                # they agree in their own order, the rest in theirs.
                varies = tuple(stage.get("varies", ()))
                kept = [with_ports_named(line, ports) for line in out_lines + ["--- standard error\n"] + err_lines
                        if not differs_between_runs(line) and not (varies and line.startswith(varies))]
                run_log[who] = ([line for line in kept if not line.startswith(NETWORK_LINES)] +
                                ["--- the network\n"] + [line for line in kept if line.startswith(NETWORK_LINES)])
            if "check" in stage:
                stage["check"](run_root, "%s %s run" % (name, label))
            logs.append(("%s %s run" % (name, label), run_log))
        first_name, first = logs[0]
        # Programs sharing one town change each other's game as the
        # messages come: their logs agree only in the ordered lines and the
        # checks, which each run has passed.
        for other_name, other in logs[1:] if stage.get("compare_logs", True) else []:
            for who in first:
                a_log, b_log = first[who], other[who]
                if a_log != b_log:
                    i = next(i for i in range(min(len(a_log), len(b_log)) + 1)
                             if i >= len(a_log) or i >= len(b_log) or a_log[i] != b_log[i])
                    a = a_log[i].rstrip() if i < len(a_log) else "(end)"
                    b = b_log[i].rstrip() if i < len(b_log) else "(end)"
                    raise Failure("the logs of %s and %s part at line %d of %s:\n  %s\n  %s" % (
                        first_name, other_name, i + 1, who, a, b))
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


def run_stage(program, name, keep):
    stage = STAGES[name]
    if "runner" in stage:
        return stage["runner"](program, name, keep)
    if "instances" in stage:
        return run_instances_stage(program, name, keep)
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    results = []
    try:
        for label, fast in RUNS:
            folder = os.path.join(root, label)
            run_name = "%s %s run" % (name, label)
            out_lines, err_lines = run_once(program, stage, folder, fast)
            check_log(stage, out_lines, err_lines, run_name)
            check_shader_mode(stage, fast, out_lines, run_name)
            check_cards_settled(folder, run_name)
            if "check" in stage:
                stage["check"](out_lines, run_name)
            if "err_check" in stage:
                stage["err_check"](err_lines, run_name)
            if "card_check" in stage:
                stage["card_check"](folder, run_name)
            if "then" in stage:
                then_out, then_err = run_then(program, stage, folder, fast, run_name)
                stage["then"]["check"](out_lines, then_out, folder, run_name)
                out_lines = out_lines + ["--- the follow-up run\n"] + then_out
                err_lines = err_lines + ["--- the follow-up run\n"] + then_err
            shots = check_shots(stage, folder, run_name)
            check_people(stage, out_lines, folder, run_name)
            check_scenery(stage, out_lines, folder, run_name)
            check_creatures(stage, out_lines, folder, run_name)
            check_sky(stage, out_lines, folder, run_name)
            check_ground(stage, out_lines, folder, run_name)
            check_mailbox_flags(stage, out_lines, folder, run_name)
            check_marks(stage, out_lines, folder, run_name)
            check_sunshine(stage, out_lines, folder, run_name)
            check_fireworks(stage, out_lines, folder, run_name)
            check_summoning(stage, out_lines, folder, run_name)
            check_fish_shadows(stage, out_lines, folder, run_name)
            for a, b in stage.get("same_shots", []):
                if shots[a] != shots[b]:
                    raise Failure("%s drew %s and %s differently" % (run_name, a, b))
            for a, b in stage.get("different_shots", []):
                if shots[a] == shots[b]:
                    raise Failure("%s drew %s and %s alike" % (run_name, a, b))
            for front, behind, box, least in stage.get("covering_shots", []):
                problem = shot_covers(folder, front, behind, box, least)
                if problem:
                    raise Failure("%s: %s %s" % (run_name, front, problem))
            for path, check in stage.get("file_checks", {}).items():
                full = os.path.join(folder, path)
                problem = check(open(full, encoding="utf-8").read()) if os.path.exists(full) else "missing"
                if problem:
                    raise Failure("%s: %s: %s" % (run_name, path, problem))
            for path in stage.get("gone", []):
                if os.path.exists(os.path.join(folder, path)):
                    raise Failure("%s left %s" % (run_name, path))
            files = {}
            for path in stage["compare"]:
                if not os.path.exists(os.path.join(folder, path)):
                    raise Failure("%s wrote no %s" % (run_name, path))
                with open(os.path.join(folder, path), "rb") as f:
                    files[path] = compared_part(path, f.read())
            # A stage that waits for another thread ("varies": line starts)
            # holds the script for as many frames as that thread takes: the
            # lines those frames print, and that thread's, are left out.
            varies = tuple(stage.get("varies", ()))
            log = [line for line in out_lines + ["--- standard error\n"] + err_lines
                   if not differs_between_runs(line) and not (varies and line.startswith(varies))]
            results.append((run_name, shots, files, log))
        first_name, first_shots, first_files, first_log = results[0]
        for other_name, shots, files, log in results[1:]:
            for shot in first_shots:
                if shots[shot] != first_shots[shot]:
                    raise Failure("%s and %s drew %s differently" % (first_name, other_name, shot))
            for path in first_files:
                if files[path] != first_files[path]:
                    raise Failure("%s and %s wrote different %s" % (first_name, other_name, path))
            if log != first_log:
                i = next(i for i in range(min(len(log), len(first_log)) + 1)
                         if i >= len(log) or i >= len(first_log) or log[i] != first_log[i])
                a = first_log[i].rstrip() if i < len(first_log) else "(end)"
                b = log[i].rstrip() if i < len(log) else "(end)"
                raise Failure("the logs of %s and %s part at line %d:\n  %s\n  %s" % (first_name, other_name, i + 1,
                                                                                     a, b))
        if stage.get("vulkan"):
            check_other_renderer(program, stage, name, os.path.join(root, "vulkan"), first_name, first_shots)
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--stage", action="append", choices=sorted(STAGES))
    ap.add_argument("--keep", action="store_true", help="keep the run folders of passing stages")
    ap.add_argument("--files", default=os.environ.get("PI_E2E_FILES"),
                    help="a folder of discs and card files built beforehand (default: $PI_E2E_FILES)")
    ap.add_argument("--prepare", action="store_true", help="build the files into the --files folder and end")
    ap.add_argument("--on-display", action="store_true",
                    help="show the runs on the display there is rather than on an X server of their own")
    a = ap.parse_args(argv)
    global _files
    if a.prepare:
        if not a.files:
            ap.error("--prepare needs --files")
        try:
            prepare_files(a.program, a.files)
        except (Failure, make_e2e_disc.FixtureError) as e:
            print("FAIL preparing %s: %s" % (a.files, e))
            return 1
        print("ok files in %s" % a.files)
        return 0
    if a.files and prepared_for(a.program, a.files):
        _files = a.files
    try:
        start_one_server(a.on_display)
    except Failure as e:
        print("FAIL %s" % e)
        return 1
    ok = True
    for name in a.stage or sorted(STAGES):
        ok = run_stage(os.path.abspath(a.program), name, a.keep) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
