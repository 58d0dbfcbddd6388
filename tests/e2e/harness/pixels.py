"""Colours and boxes of a shot: the screen's size, colours near a wanted
one, their share of a box, and the box a model of the disc covers."""
from .base import Pixels


def blend(under, over, alpha):
    return tuple(round(u * (1 - alpha) + o * alpha) for u, o in zip(under, over))


def near(a, b, slack=2):
    return all(abs(x - y) <= slack for x, y in zip(a, b))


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


# ---- text on screen ----------------------------------------------------------
# The game draws its text with the disc's message font (make_e2e_disc.py), on
# a 640 x 480 screen of two pixels a text unit. A line is looked for near its
# place: each glyph pixel of the font must show in the text's colour, and few
# pixels of that colour may lie beside them in the line's box.
SCREEN_W, SCREEN_H = 640, 480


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


PANEL_SHARE = 0.6  # least share of the window's face that must show it

COLOUR_SLACK = 24  # per channel


def near_colour(want, slack=COLOUR_SLACK):
    return lambda c: all(abs(a - b) <= slack for a, b in zip(c, want))


def colour_share(pixels, box, is_colour):
    """The share of the box (x0, y0, x1, y1 in screen pixels, end excluded)
    whose pixels are_colour."""
    x0, y0, x1, y1 = box
    return len(text_mask(pixel_rows(pixels), box, is_colour)) / max(1, (x1 - x0) * (y1 - y0))


PERSON_COLOUR_SLACK = 12  # per channel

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
