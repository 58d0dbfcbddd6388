"""The checks of the port's own windows (drawn with the menus' font): words
found on a shot, and the town handed over between two programs."""
import hashlib
import os

import card_layout

from ..base import CARD_A, Failure, TOWN_CARD_NAME, summary
from ..pixels import SCREEN_H, SCREEN_W, pixel_rows

# ---- Text of the menus in a picture ----
#
# The menus draw with the program's own font (fonts/ beside it): a line is
# found word by word, each word drawn with that font at the size that fits
# it best, within a box of the picture: most of the word's pixels must lie
# on text and little text in its place off the word. A box of the page's
# colour alone, or other words, fails.

_gui_fonts = None


def use_fonts_of(program):
    """The pictures' words are matched in the fonts the program under test
    draws with, those beside it."""
    global _gui_fonts
    _gui_fonts = os.path.join(os.path.dirname(program), "fonts")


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
