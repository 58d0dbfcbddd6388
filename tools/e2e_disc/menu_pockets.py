"""Menus: the pockets' pages and the player figure's food, the letter icons
and the mark, the hand cursor, the camera shutter, and the small windows:
the time, repayment, birthday, bank and alarm inputs.

Plain pictures of the same kind as the other menus' (menus.py): flat quads
in the menus' model segment, window units with y up from each window's
place, in colours of their own or, where the program colours a part (the
pockets' boxes, the bank's labels), in its primitive colour. The hand is a
skeleton whose one drawn joint is a box in the shared stores."""
import struct

import disc_models

from .menus import (TEX_NATIVE_CI4, TEX_NATIVE_I4, TEXTURE_ON, flat_quad, framed_panel, framed_panel_model, icon_entry,
                    led_menu_model, menu_mode_model,
    menu_model, plain_quad_model, ring_picture, textured_quad_model, tiled_picture)
from .models import TEXTURE_OFF
from .relocation import HALF, RAW
from .shops import combine_prim_shade
from .stores import StoreModel, skeleton_record

ICON_BYTES = 512 + 32


def concat(models):
    """One object of several models of the menus' size, one after another
    (each addresses its vertices from its own start)."""
    data, fields = b"", []
    for model_data, model_fields in models:
        fields += [(len(data) + at, length, kind) for at, length, kind in model_fields]
        data += model_data
    return data, fields


def icon_table(entries):
    """Icon entries (picture, then palette), their fields."""
    data, fields = b"", []
    for colours in entries:
        fields += [(len(data), 512, RAW), (len(data) + 512, 32, HALF)]
        data += icon_entry(colours)
    return data, fields


def ring_frame_model(corners, rgb, edge=6):
    """A frame of four bars round an open middle, where a background shows."""
    (x0, y0), (x1, y1) = corners

    def build(m):
        m.colour(rgb)
        flat_quad(m, (x0, y0), (x1, y0 + edge))
        flat_quad(m, (x0, y1 - edge), (x1, y1))
        flat_quad(m, (x0, y0 + edge), (x0 + edge, y1 - edge))
        flat_quad(m, (x1 - edge, y0 + edge), (x1, y1 - edge))
    return menu_model(build)


# ---- the pockets' pages -----------------------------------------------------------
# The pockets' page: a frame round the pockets, the letters and the names,
# its background the player's cloth (segment 11, its palette on 9); each
# pocket's and letter's box a square a little larger than its icon, in the
# program's tint; the town's label behind the town's name and the village's
# right of it. The collection pages: a plain frame while they show nothing,
# else their own pattern inside their frame.
POCKETS_PAGE = ((-104, -84), (104, 98))
POCKETS_FRAME_COLOUR = (40, 110, 60)
COLLECTION_PAGE = ((-96, -76), (96, 66))
COLLECTION_FRAME_COLOURS = {0: ((30, 70, 130), (20, 35, 70)), 2: ((120, 80, 20), (60, 40, 10))}
POCKET_BOX = ((-14, -14), (14, 14))
MAIL_BOX_SHADE = (160, 255, 255, 255)
UNLIT_CLEAR = 0x00020000 | disc_models.CULL_BOTH  # lighting, culling
SHADE_SMOOTH = 0x00200004
TOWN_LABEL = ((-50, 62), (12, 78))
TOWN_LABEL_COLOUR = (200, 120, 40)
VILLAGE_LABEL = ((6, -6), (30, 10))  # after the town's name, 68 up
VILLAGE_LABEL_COLOUR = (120, 60, 160)
# The collection pages' patterns: (ring, face) colours of 5 bits, by page.
SCROLL_SET_COLOURS = [((4, 12, 24), (20, 26, 31)), ((0, 0, 0), (0, 0, 0)), ((20, 14, 4), (31, 28, 18))]


def mail_box_model():
    """A letter's box: the program's tint times a shade that dulls its red,
    so that the box, seen through the tag windows' shadows, never takes the
    Wobblet's clay colour."""
    def build(m):
        m.command(*disc_models.PIPE_SYNC)
        # Unlit, the vertices' own colour as the shade.
        m.command(*disc_models.geometry(UNLIT_CLEAR, SHADE_SMOOTH))
        m.command(*combine_prim_shade())
        (x0, y0), (x1, y1) = POCKET_BOX
        m.quad([(x0, y0, 0, MAIL_BOX_SHADE), (x1, y0, 0, MAIL_BOX_SHADE), (x1, y1, 0, MAIL_BOX_SHADE),
                (x0, y1, 0, MAIL_BOX_SHADE)])
    return menu_model(build)


def pockets_page_objects():
    cloth = (11, TEX_NATIVE_CI4, 32, 32)
    part = [framed_panel_model(COLLECTION_PAGE, COLLECTION_FRAME_COLOURS[0]),
            framed_panel_model(POCKETS_PAGE, (POCKETS_FRAME_COLOUR, (230, 245, 230))),
            framed_panel_model(COLLECTION_PAGE, COLLECTION_FRAME_COLOURS[2])]
    base = [ring_frame_model(COLLECTION_PAGE, COLLECTION_FRAME_COLOURS[0][0]),
            ring_frame_model(POCKETS_PAGE, POCKETS_FRAME_COLOUR),
            ring_frame_model(COLLECTION_PAGE, COLLECTION_FRAME_COLOURS[2][0])]
    (x0, y0), (x1, y1) = POCKETS_PAGE
    return [("mIV_part_frame",) + concat(part), ("mIV_base_frame",) + concat(base),
            ("mIV_scroll_set",) + icon_table(SCROLL_SET_COLOURS),
            ("mIV_bg_model",) + textured_quad_model(((x0 + 6, y0 + 6), (x1 - 6, y1 - 6)), cloth, (255, 255, 255),
                                                    tlut=True, palette_segment=9),
            ("mIV_item_box_model",) + plain_quad_model(POCKET_BOX),
            ("mIV_mail_box_model",) + mail_box_model(),
            ("mIV_town_label_model",) + plain_quad_model(TOWN_LABEL, TOWN_LABEL_COLOUR),
            ("mIV_village_label_model",) + plain_quad_model(VILLAGE_LABEL, VILLAGE_LABEL_COLOUR)]


# ---- the letter icons and the mark ----------------------------------------------------
# A letter's icon is a square of its picture (segment 8) through its palette
# (segment 9), as big as an item's; the six pictures the items' ring round a
# face, each kind's ring its own colour, its second (with a present) a magenta
# face. The mark is the mark's picture (a ring) over it in the program's
# blinking colours.
LETTER_ICON = ((-12, -12), (12, 12))
LETTER_RINGS = [(24, 24, 24), (24, 24, 24), (4, 10, 31), (4, 10, 31), (31, 20, 0), (31, 20, 0)]
LETTER_FACES = [(26, 31, 31), (31, 8, 20)] * 3


def letter_icon_objects():
    icon = (8, TEX_NATIVE_CI4, 32, 32)

    def mark(m):
        # The program's own combine: the mark's picture blends its two colours.
        m.command(*disc_models.PIPE_SYNC)
        m.command(*disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0))
        m.command(*TEXTURE_ON)
        m.command(0xFD000000 | 4 << 21 | 1 << 18 | 7 << 10 | 31, 8 << 24)
        m.command(0xD2000000, 0)
        (x0, y0), (x1, y1) = LETTER_ICON
        white = (255, 255, 255, 255)
        m.quad([(x0, y1, 0, white, 0, 0), (x1, y1, 0, white, 1024, 0), (x1, y0, 0, white, 1024, 1024),
                (x0, y0, 0, white, 0, 1024)])
        m.command(*TEXTURE_OFF)
    return [("inv_item_model",) + textured_quad_model(LETTER_ICON, icon, tlut=True, palette_segment=9),
            ("inv_mark_model",) + menu_model(mark),
            ("letter_tex_data_table",) + icon_table(list(zip(LETTER_RINGS, LETTER_FACES))),
            ("inv_win_mark_tex", ring_picture(32, 32, 4), None)]


def letter_icon_colours(kind):
    """The 5-bit (ring, face) colours of letter icon `kind` (0-5)."""
    return LETTER_RINGS[kind], LETTER_FACES[kind]


# ---- the hand cursor ------------------------------------------------------------------
# A skeleton of two joints, the second a small box in the program's colour
# (white for the hand, half see-through black for its shadow). Joint units:
# the program scales the hand by 0.0004 into its 64-pixel view and turns
# it; the box lies where, so turned, it shows just right of and below the
# point the hand points at, near the view's upper left corner (a pocket's
# upper right corner), as a fingertip would, and leaves the middle of the
# pockets' icons round it in sight.
HAND_CENTRE = (1507, -809, 809)
HAND_HALF = 240
HAND_BOX = tuple(tuple(c + d * HAND_HALF for c in HAND_CENTRE) for d in (-1, 1))


def hand_objects():
    model = StoreModel("menu_hand")
    model.command(*disc_models.PIPE_SYNC)
    model.command(*disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0))
    model.command(*disc_models.combine_prim())
    model.box(*HAND_BOX)
    record, fields, joint_pieces = skeleton_record("menu_hand", [(1, 0, (0, 0, 0), None),
                                                                 (0, 0, (0, 0, 0), model.name)])
    # The record's gap between its counts and its joint table is written
    # too (as zeros), so that the whole object is the disc's.
    return model.pieces() + joint_pieces + [("cKF_bs_r_hnd", record, fields + [(2, 6, RAW)])]


# ---- the camera shutter ---------------------------------------------------------------
# A blade fills the half-plane beyond its own y axis: open, 240 units out, it
# lies past every corner of the screen; closed, the eight at their eighths
# cover it; half way they leave an octagon open in the middle.
SHUTTER_BLADE = ((0, -400), (400, 400))
SHUTTER_COLOUR = (40, 10, 70)


def shutter_objects():
    return [("ef_shutter_mode",) + menu_mode_model(),
            ("ef_shutter_model",) + plain_quad_model(SHUTTER_BLADE, SHUTTER_COLOUR)]


# ---- the time input -------------------------------------------------------------------
# Each small window a light edge round a dark face, so that its white title
# and coloured values show on it.
# The window round the title, the five values and the end button; the
# weekday's plate (its picture on segment 8 in the program's colours) at the
# upper right; the clock's hands from their pivot: the minute hand long and
# blue, the hour hand short and red, the centre a yellow square.
TIME_WINDOW = ((-104, -44), (84, 62))
TIME_WINDOW_COLOURS = ((200, 170, 90), (30, 45, 40))
TIME_PLATE = ((44, 42), (76, 58))
TIME_MINUTE_HAND = ((-2, 0), (2, 20))
TIME_HOUR_HAND = ((-3, 0), (3, 12))
TIME_CENTRE = ((-3, -3), (3, 3))
TIME_HAND_COLOURS = {"minute": (20, 40, 200), "hour": (200, 20, 30), "centre": (250, 200, 0)}


def time_input_objects():
    """The time input's models; its window's list longer than the program's
    room, in the store of lists, where its model leads."""
    plate = (8, TEX_NATIVE_I4, 32, 16)
    return [("tim_win_mode",) + menu_mode_model()] + led_menu_model(
        "tim_win_model", "menu/time_window", framed_panel(TIME_WINDOW, TIME_WINDOW_COLOURS)) + [
            ("tim_win_youbiT_model",) + textured_quad_model(TIME_PLATE, plate),
            ("tim_win_anime_tex_table", b"".join(ring_picture(32, 16, 4, d) for d in range(7)), None),
            ("tim_hari_mode",) + menu_mode_model(),
            ("tim_hari_b2T_model",) + plain_quad_model(TIME_MINUTE_HAND, TIME_HAND_COLOURS["minute"]),
            ("tim_hari_b1T_model",) + plain_quad_model(TIME_HOUR_HAND, TIME_HAND_COLOURS["hour"]),
            ("tim_hari_b3T_model",) + plain_quad_model(TIME_CENTRE, TIME_HAND_COLOURS["centre"])]


def time_hand_pivot(x=0, y=0):
    """The hands' pivot in window units, the window at (x, y)."""
    return x - 61 - 5, y + 45 - 4


# ---- the loan repayment and the birthday ----------------------------------------------
REPAY_WINDOW = ((-44, -46), (70, 70))
REPAY_WINDOW_COLOURS = ((170, 210, 150), (20, 45, 30))
BIRTHDAY_WINDOW = ((-50, -30), (40, 50))
BIRTHDAY_WINDOW_COLOURS = ((230, 150, 200), (50, 20, 40))


def repay_objects():
    return [("fkm_win_mode",) + menu_mode_model(),
            ("fkm_win_model",) + framed_panel_model(REPAY_WINDOW, REPAY_WINDOW_COLOURS)]


def birthday_objects():
    return [("birthday_under_win_mode",) + menu_mode_model(),
            ("birthday_win_model",) + framed_panel_model(BIRTHDAY_WINDOW, BIRTHDAY_WINDOW_COLOURS)]


# ---- the bank -------------------------------------------------------------------------
# Ten bands of the window's face from the bottom up, its frame, the balloon
# and icon at its left, the caption's plate, and the two labels (in, out)
# left of the carried and saved amounts, in the program's colours.
BANK_WINDOW = ((-40, -50), (80, 70))
BANK_FACE = (40, 35, 20)
BANK_FRAME = (220, 180, 90)
BANK_BALLOON = ((-38, 40), (-24, 56))
BANK_ICON = ((-36, 20), (-24, 32))
BANK_CAPTION = ((-28, 48), (40, 56))
BANK_LABEL_IN = ((-36, -2), (-26, 8))
BANK_LABEL_OUT = ((-36, -40), (-26, -30))


def bank_objects():
    (x0, y0), (x1, y1) = BANK_WINDOW
    band = (y1 - y0) // 10
    out = [("bank_model_before",) + menu_mode_model()]
    for n in range(10):
        out.append(("tyo_win_w%dT_model" % (n + 1),) +
                   plain_quad_model(((x0, y0 + band * n), (x1, y0 + band * (n + 1))), BANK_FACE))
    out += [("tyo_win_wakuT_model",) + ring_frame_model(BANK_WINDOW, BANK_FRAME, 4),
            ("tyo_win_fukiT_model",) + plain_quad_model(BANK_BALLOON, (255, 255, 255)),
            ("tyo_win_iconT_model",) + plain_quad_model(BANK_ICON, (230, 170, 0)),
            ("tyo_win_moji1_model",) + plain_quad_model(BANK_CAPTION, (90, 60, 20)),
            ("tyo_win_moji2T_model",) + plain_quad_model(BANK_LABEL_IN),
            ("tyo_win_moji3T_model",) + plain_quad_model(BANK_LABEL_OUT)]
    return out


# ---- the alarm ------------------------------------------------------------------------
ALARM_WINDOW = ((-96, -46), (74, 56))
ALARM_WINDOW_COLOURS = ((150, 170, 240), (20, 30, 55))


def alarm_objects():
    return [("ain_win_jikoku_mode",) + menu_mode_model(),
            ("ain_win_jikoku_model",) + framed_panel_model(ALARM_WINDOW, ALARM_WINDOW_COLOURS)]


def menu_pocket_objects():
    """The pockets' pages, the letter icons and mark, the hand, the shutter
    and the small input windows."""
    return (pockets_page_objects() + letter_icon_objects() + hand_objects() + shutter_objects() +
            time_input_objects() + repay_objects() + birthday_objects() + bank_objects() + alarm_objects())
