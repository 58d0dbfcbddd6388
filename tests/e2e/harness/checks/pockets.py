"""The checks of the camera shutter and the small input windows, each
against the test disc's plain pictures (tools/e2e_disc/menu_pockets.py) at
the window's place at rest: the menu stage's shutter, time and alarm
shots, the pockets stage's pockets, bank, repayment and birthday shots."""
import make_e2e_disc
from e2e_disc import menu_pockets as MP

from ..pixels import SCREEN_H, SCREEN_W, colour_share, menu_units_box, near_colour, pixel_rows, shows, text_mask

SOLID = 0.85  # a flat quad of one colour
FACE = 0.6    # a window's face, which its texts and marks cross


def framed_window(corners, colours, what, edge=4):
    """A check: a window's light edge all round its dark face."""
    (x0, y0), (x1, y1) = corners
    edge_rgb, face_rgb = colours
    sides = {"bottom": ((x0, y0), (x1, y0 + edge)), "top": ((x0, y1 - edge), (x1, y1)),
             "left": ((x0, y0), (x0 + edge, y1)), "right": ((x1 - edge, y0), (x1, y1))}
    face = ((x0 + edge, y0 + edge), (x1 - edge, y1 - edge))

    def check(pixels):
        for side, box in sides.items():
            problem = shows(pixels, box, edge_rgb, SOLID, "%s's %s edge" % (what, side), inset=1)
            if problem:
                return problem
        return shows(pixels, face, face_rgb, FACE, "%s's face" % what, inset=3)
    return check


def around(point, reach):
    x, y = point
    return ((x - reach, y - reach), (x + reach, y + reach))


def time_window(pixels):
    """The time input's window, its weekday plate at the upper right, and the
    clock's hands from their pivot: the yellow centre, the short red hour
    hand and the long blue minute hand round it."""
    problem = framed_window(MP.TIME_WINDOW, MP.TIME_WINDOW_COLOURS, "the time input's window")(pixels)
    if problem:
        return problem
    # The plate's picture is a light ring round darker bars, tinted by the
    # program's colours: its ring, not the window's dark face, shows along
    # its lower edge.
    (px0, py0), (px1, _) = MP.TIME_PLATE
    share = colour_share(pixels, menu_units_box(((px0, py0), (px1, py0 + 2)), 1), lambda c: min(c) >= 180)
    if share < SOLID:
        return "the weekday plate's ring shows on %.0f%% of its lower edge" % (100 * share)
    pivot = MP.time_hand_pivot()
    problem = shows(pixels, around(pivot, 2), MP.TIME_HAND_COLOURS["centre"], SOLID, "the clock's centre",
                    inset=1)
    if problem:
        return problem
    # Each hand, turned, covers a few percent of the square its length
    # reaches round the pivot.
    for hand, reach, least in (("hour", 14, 0.03), ("minute", 22, 0.01)):
        share = colour_share(pixels, menu_units_box(around(pivot, reach), 0),
                             near_colour(MP.TIME_HAND_COLOURS[hand]))
        if share < least:
            return "the clock's %s hand shows on %.1f%% round its pivot" % (hand, 100 * share)
    return None


def alarm_window(pixels):
    return framed_window(MP.ALARM_WINDOW, MP.ALARM_WINDOW_COLOURS, "the alarm input's window")(pixels)


def screen_share(pixels, box, colour):
    return colour_share(pixels, box, near_colour(colour))


def shutter_closed(pixels):
    """The eight blades closed over the whole screen."""
    share = screen_share(pixels, (0, 0, SCREEN_W, SCREEN_H), MP.SHUTTER_COLOUR)
    if share < 0.97:
        return "the closed shutter covers %.0f%% of the screen" % (100 * share)
    return None


def shutter_iris(pixels):
    """The blades half way: each corner of the screen covered, an open
    octagon of the scene left in the middle."""
    corners = [(0, 0), (SCREEN_W - 40, 0), (0, SCREEN_H - 40), (SCREEN_W - 40, SCREEN_H - 40)]
    for x, y in corners:
        share = screen_share(pixels, (x, y, x + 40, y + 40), MP.SHUTTER_COLOUR)
        if share < SOLID:
            return "the shutter's blades cover %.0f%% of the corner at %d,%d" % (100 * share, x, y)
    middle = (SCREEN_W // 2 - 120, SCREEN_H // 2 - 100, SCREEN_W // 2 + 120, SCREEN_H // 2 + 100)
    share = screen_share(pixels, middle, MP.SHUTTER_COLOUR)
    if share > 0.02:
        return "the half-closed shutter covers %.0f%% of the screen's middle" % (100 * share)
    return None


# The menu stage's shots of the shutter and the input windows.
MENU_SHOTS = {"shutter_iris": shutter_iris, "shutter_closed": shutter_closed, "alarm": alarm_window}


def ring_window(corners, rgb, what, edge, least=SOLID):
    """A check: a frame's four bars round its open middle, each on at least
    `least` of its place."""
    (x0, y0), (x1, y1) = corners
    sides = {"bottom": ((x0, y0), (x1, y0 + edge)), "top": ((x0, y1 - edge), (x1, y1)),
             "left": ((x0, y0), (x0 + edge, y1)), "right": ((x1 - edge, y0), (x1, y1))}

    def check(pixels):
        for side, box in sides.items():
            problem = shows(pixels, box, rgb, least, "%s's %s bar" % (what, side), inset=1)
            if problem:
                return problem
        return None
    return check


# Her pockets at rest: the page's frame, the pockets' boxes in the program's
# tint of a pocket that can be used (their place left of her figure's view),
# her figure in its view, and the hand's white box at the first pocket's
# upper right corner with its shadow below and right of it.
POCKET_BOX_TINT = (100, 100, 255)
POCKET_BOXES = (150, 240, 250, 380)      # screen pixels, end excluded
FIGURE_VIEW = (262, 232, 346, 410)
HAND_AREA = (180, 200, 230, 246)
HAND_LEAST = 200                          # white pixels of the hand's box
SHADOW_LEAST = 80                         # its shadow's pixels beside it


def hand_shadow(c):
    """The half see-through black over the boxes' tint (red and green alike,
    blue above them, darker than the tint) or over the page's dark face
    (darker than the face)."""
    over_tint = abs(c[0] - c[1]) <= 2 and c[2] > c[0] + 8 and max(c) <= 130
    return over_tint or (max(c) <= 40 and c[2] > c[0])


def figure_shown(pixels):
    """Her figure in its view in the middle of the pockets' page, over the
    pockets it stands in front of."""
    share = screen_share(pixels, FIGURE_VIEW, make_e2e_disc.PLAYER_COLOUR)
    if share < SOLID:
        return "her figure shows on %.0f%% of its view" % (100 * share)
    return None


def pockets_page(pixels):
    # Her figure's view crosses the frame's bottom bar.
    problem = ring_window(MP.POCKETS_PAGE, MP.POCKETS_FRAME_COLOUR, "the pockets' page", 6, FACE)(pixels)
    if problem:
        return problem
    share = screen_share(pixels, POCKET_BOXES, POCKET_BOX_TINT)
    if share < FACE:
        return "the pockets' boxes show their tint on %.0f%% of their place" % (100 * share)
    problem = figure_shown(pixels)
    if problem:
        return problem
    body = pixel_rows(pixels)
    hand = text_mask(body, HAND_AREA, lambda c: min(c) >= 245)
    if len(hand) < HAND_LEAST:
        return "the hand shows %d white pixels, not %d" % (len(hand), HAND_LEAST)
    shadow = text_mask(body, HAND_AREA, hand_shadow)
    if len(shadow) < SHADOW_LEAST:
        return "the hand's shadow shows %d dark pixels, not %d" % (len(shadow), SHADOW_LEAST)
    return None


def bank_window(pixels):
    """The bank's window: its frame round the face's bands, the balloon, the
    icon and the caption's plate at the upper left."""
    problem = ring_window(MP.BANK_WINDOW, MP.BANK_FRAME, "the bank's window", 4)(pixels)
    if problem:
        return problem
    (x0, y0), (x1, y1) = MP.BANK_WINDOW
    parts = [(((x0 + 4, y0 + 4), (x1 - 4, y1 - 4)), MP.BANK_FACE, "the bank's face", FACE),
             (MP.BANK_ICON, (230, 170, 0), "the bank's icon", SOLID),
             (((MP.BANK_CAPTION[0][0] + 10, MP.BANK_CAPTION[0][1]), MP.BANK_CAPTION[1]), (90, 60, 20),
              "the bank's caption plate", SOLID)]
    for corners, rgb, what, least in parts:
        problem = shows(pixels, corners, rgb, least, what)
        if problem:
            return problem
    return None


def repay_window(pixels):
    return framed_window(MP.REPAY_WINDOW, MP.REPAY_WINDOW_COLOURS, "the repayment's window")(pixels)


def birthday_window(pixels):
    return framed_window(MP.BIRTHDAY_WINDOW, MP.BIRTHDAY_WINDOW_COLOURS, "the birthday input's window")(pixels)


# The pockets stage's shots.
POCKETS_SHOTS = {"pockets": pockets_page, "bank": bank_window, "repay": repay_window, "birthday": birthday_window}
