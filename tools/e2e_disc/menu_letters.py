"""Menus: the text editor's keyboard, the letter board's papers, the
edit-end check, the address book's name tags, the needlework, notice board,
mailbox, line-edit, song-list and item-password windows.

Plain models of the tag windows' kind (quads in the menus' model segment,
menu units from each window's origin, y up), each in colours of its own or,
where the program colours a part, in its primitive colour (and the edge in
its environment colour); the pictures are simple figures of their own, each
picture of a set a different one. Each window has a function of its own;
letter_window_objects() gives them all."""
import struct

import disc_models

from .menus import (MENU_MODEL_SEGMENT, RAW_MENU_MODE, TEX_NATIVE_CI4, TEX_NATIVE_I4, combine_env, flat_quad, framed_panel_model,
    menu_mode_model, menu_model, plain_quad_model, raw_display_list, ring_picture, rgb5a3, textured_quad_model,
    tiled_picture)
from .menu_pages import program_coloured_quad, program_framed_quad, window_palette, window_texture
from .relocation import HALF, POINTER, RAW, VERTEX, WORD, store_piece
from .stores import GFX

PICTURE = 8  # the segment a model's picture is bound to
PALETTE = 9  # and its palette's


def outline_model(corners, edge, rgb=None):
    """Four bars round a see-through middle: in `rgb`, else the program's
    primitive colour."""
    (x0, y0), (x1, y1) = corners

    def build(m):
        if rgb is None:
            m.command(*disc_models.combine_prim())
        else:
            m.colour(rgb)
        for lo, hi in (((x0, y0), (x1, y0 + edge)), ((x0, y1 - edge), (x1, y1)), ((x0, y0), (x0 + edge, y1)),
                       ((x1 - edge, y0), (x1, y1))):
            flat_quad(m, lo, hi)
    return menu_model(build)


def short_mode(size):
    """A draw mode in the disc's earlier command form that fits `size` bytes."""
    commands = RAW_MENU_MODE if size >= 8 * (len(RAW_MENU_MODE) + 1) else [disc_models.PIPE_SYNC, RAW_MENU_MODE[2]]
    return raw_display_list(commands, size)


def solid_picture(index=1):
    """16 x 16 of 4-bit texels, every one `index`."""
    return tiled_picture(16, 16, 4, lambda x, y: index)


def one_colour_palette(rgb5):
    colours = [0, rgb5a3(rgb5)] + [0] * 14
    return struct.pack(">16H", *colours)


I4_16 = (PICTURE, TEX_NATIVE_I4, 16, 16)
CI4_16 = (PICTURE, TEX_NATIVE_CI4, 16, 16)
CI4_32 = (PICTURE, TEX_NATIVE_CI4, 32, 32)


# ---- the text editor's keyboard (the editor at rest at (0, 0)) ---------------
# A band along the screen's bottom with the A, B and START buttons, X, Y and
# the set switch at the right; the ring's frames round the ring of
# characters on the left (the inner one filled in the program's colours, the
# second an outline, the outer a ring picture times the program's colour),
# a plate behind the character A would enter, the pad's picture on the far
# left, the blank-entry mark on the plate, the exchange label and its arrow
# above it, the set labels in a row above the ring; the stick's picture at
# its own place. The space and end marks are small bars a character's cell.
KEY_BAND = ((-158, -118), (158, -84))
KEY_BAND_COLOUR = (70, 60, 110)
KEY_PLATE = ((62, -70), (106, -40))
KEY_PLATE_COLOUR = (110, 80, 50)
KEY_A, KEY_B = ((112, -66), (128, -50)), ((132, -66), (148, -50))
# (released, pressed) colours of 5 bits a channel, through the palettes.
KEY_A_COLOURS = ((2, 19, 5), (19, 31, 21))
KEY_B_COLOURS = ((21, 4, 4), (31, 21, 21))
KEY_START = ((112, -80), (148, -72))
KEY_START_COLOUR = (235, 235, 235)
KEY_INNER = ((-104, -78), (-44, -18))
KEY_SECOND = ((-110, -84), (-38, -12))
KEY_OUTER = ((-118, -92), (-30, -4))
KEY_FURTHER = ((-78, -2), (-70, 4))
KEY_FURTHER_COLOUR = (255, 170, 0)
KEY_PAD = ((-150, -66), (-126, -42))
KEY_PAD_COLOUR = (230, 230, 230)
KEY_X, KEY_Y = ((112, -44), (124, -32)), ((128, -44), (140, -32))
KEY_X_COLOUR, KEY_Y_COLOUR = (80, 80, 255), (255, 230, 0)
KEY_SHIFT = ((144, -44), (156, -32))
KEY_SHIFT_COLOURS = ((200, 200, 255), (255, 200, 255))
KEY_BLANK = ((80, -62), (90, -50))
KEY_BLANK_COLOUR = (150, 150, 150)
KEY_EXCHANGE = ((64, -36), (100, -26))
KEY_EXCHANGE_ARROW = ((102, -36), (108, -26))
KEY_EXCHANGE_ARROW_COLOUR = (255, 220, 0)


def key_set_label(n):
    """The n-th set label's corners (hiragana first), in a row above the ring."""
    return ((-36 + 16 * n, -16), (-24 + 16 * n, -8))


KEY_STICK_AT = (-74, 23.2)
KEY_STICK = ((-8, -8), (8, 8))
KEY_STICK_ARROW = ((8, -3), (14, 3))
SPACE_MARK = ((-5, -6), (5, -3))
END_MARK = ((-4, -7), (4, 7))
END_MARK_COLOUR = (255, 40, 160)


def keyboard_objects():
    """The keyboard's models, pictures, palettes and draw modes, and the
    space and end marks."""
    out = [("lat_sousa_base1T_model",) + plain_quad_model(KEY_BAND, KEY_BAND_COLOUR),
           ("lat_sousa_base2T_model",) + plain_quad_model(KEY_PLATE, KEY_PLATE_COLOUR),
           ("lat_sousa_aT_model",) + textured_quad_model(KEY_A, CI4_16, (255, 255, 255), True, PALETTE),
           ("lat_sousa_bT_model",) + textured_quad_model(KEY_B, CI4_16, (255, 255, 255), True, PALETTE),
           ("lat_sousa_startT_model",) + plain_quad_model(KEY_START, KEY_START_COLOUR),
           ("lat_sousa_waku1T_model",) + program_framed_quad(KEY_INNER, 3),
           ("lat_sousa_waku2T_model",) + outline_model(KEY_SECOND, 3),
           ("lat_sousa_waku3T_model",) + textured_quad_model(KEY_OUTER, I4_16),
           ("lat_sousa_waku4T_model",) + plain_quad_model(KEY_FURTHER, KEY_FURTHER_COLOUR),
           ("lat_sousa_jujiT_model",) + textured_quad_model(KEY_PAD, I4_16, KEY_PAD_COLOUR),
           ("lat_sousa_xT_model",) + textured_quad_model(KEY_X, I4_16, KEY_X_COLOUR),
           ("lat_sousa_yT_model",) + textured_quad_model(KEY_Y, I4_16, KEY_Y_COLOUR),
           ("lat_sousa_shiftT_model",) + plain_quad_model(KEY_SHIFT, KEY_SHIFT_COLOURS[0]),
           ("lat_sousa_shift2T_model",) + plain_quad_model(KEY_SHIFT, KEY_SHIFT_COLOURS[1]),
           ("lat_sousa_kuuhakuT_model",) + plain_quad_model(KEY_BLANK, KEY_BLANK_COLOUR),
           ("lat_sousa_koukanT_model",) + program_coloured_quad(KEY_EXCHANGE),
           ("lat_sousa_koukan_yajiT_model",) + plain_quad_model(KEY_EXCHANGE_ARROW, KEY_EXCHANGE_ARROW_COLOUR),
           ("lat_sousa_stickT_model",) + textured_quad_model(KEY_STICK, I4_16, (255, 255, 255)),
           ("lat_sousa_stick_yajiT_model",) + program_coloured_quad(KEY_STICK_ARROW),
           ("lat_sousa_spT_model",) + program_coloured_quad(SPACE_MARK),
           ("lat_sousa_endT_model",) + plain_quad_model(END_MARK, END_MARK_COLOUR)]
    out += [("lat_sousa_moji%dT_model" % (n + 1),) + program_coloured_quad(key_set_label(n)) for n in range(6)]
    for name, colours in (("lat_sousa_a", KEY_A_COLOURS), ("lat_sousa_b", KEY_B_COLOURS)):
        out.append((name + "_tex", solid_picture() * 2, [(0, 256, RAW)]))
        palettes = b"".join(one_colour_palette(c) for c in colours)
        out.append((name + "_pal", palettes, [(0, len(palettes), HALF)]))
    for name, count in (("lat_sousa_waku3_tex", 3), ("lat_sousa_juji_tex", 5), ("lat_sousa_x_tex", 2),
                        ("lat_sousa_y_tex", 2), ("lat_sousa_stick_tex", 9)):
        pictures = b"".join(ring_picture(16, 16, 4, n) for n in range(count))
        out.append((name, pictures, [(0, len(pictures), RAW)]))
    labels = window_palette((31, 31, 31))[0]
    out.append(("lat_letter30_tex", labels, [(0, len(labels), HALF)]))
    for name, size in (("lat_sousa_2cycle_combine", 40), ("lat_sousa_other_combine", 24),
                       ("lat_sousa_word_combine", 24)):
        out.append((name,) + short_mode(size))
    return out


# ---- the letter board (at rest at (0, 0)) ------------------------------------
# Every paper a frame round the letter's text (its middle see-through, so
# the town behind the menus shows), the first 32 with ruled lines under the
# six body lines, the birthday window a frame of its own; the addressee
# pointer over the header and its guide line down from it. The papers' and
# lines' lists are pieces in the store of lists the tables point at.
PAPER = ((-106, -66), (106, 98))
PAPER_EDGE = 5
PAPER_COLOUR = (235, 215, 150)
PAPER_LINE_COLOUR = (120, 100, 200)
PAPERS_WITH_LINES = 32
BIRTHDAY_WINDOW = ((-104, -60), (104, 96))
BIRTHDAY_COLOUR = (250, 180, 200)
POINTER_MARK = ((-5, -10), (5, 0))
POINTER_COLOUR = (255, 90, 0)
POINTER_LINE = ((-1, -34), (1, -10))
POINTER_LINE_COLOUR = (255, 150, 60)


def paper_line(n):
    """The ruled line under body line n (0-5)."""
    y = 40 - 16 * n
    return ((-98, y - 1), (98, y))


def ruled_lines_model():
    """A store piece: as long as its six lines take."""
    m = disc_models.Model(MENU_MODEL_SEGMENT)
    m.colour(PAPER_LINE_COLOUR)
    for n in range(6):
        flat_quad(m, *paper_line(n))
    return m.data()


def pointer_table(name, piece, count):
    data = bytes(8 * 64)
    return (name, data, [(8 * n, 8, POINTER, (piece, 0)) for n in range(count)] +
            ([(8 * count, 8 * (64 - count), RAW)] if count < 64 else []))


def letter_board_objects():
    paper, lines = store_piece(GFX, "LTR_paper"), store_piece(GFX, "LTR_paper_lines")
    return [(paper,) + outline_model(PAPER, PAPER_EDGE, PAPER_COLOUR),
            (lines,) + ruled_lines_model(),
            pointer_table("paper_disp_model", paper, 64),
            pointer_table("paper_disp_sen_model", lines, PAPERS_WITH_LINES),
            ("win_b_mes_model",) + outline_model(BIRTHDAY_WINDOW, PAPER_EDGE, BIRTHDAY_COLOUR),
            ("lat_tegami_yubiT_model",) + plain_quad_model(POINTER_MARK, POINTER_COLOUR),
            ("lat_tegami_senT_model",) + plain_quad_model(POINTER_LINE, POINTER_LINE_COLOUR)]


# ---- the edit-end check (at rest at (0, 0)) -----------------------------------
# The question's frame round its text with the prompt in the program's
# colour at its right end; each answer window round its answers (placed by
# the program at the kind's window offset) and its cursor left of the first
# answer's line (the program moves it 16 down an answer).
QUESTION_FRAME = ((-72, -96), (52, -66))
QUESTION_COLOURS = ((60, 60, 140), (225, 230, 250))
QUESTION_PROMPT = ((40, -92), (48, -84))
ANSWERS2_WINDOW = ((-52, 6), (16, 50))
ANSWERS2_CURSOR = ((-60, 31), (-54, 39))
ANSWERS3_WINDOW = ((-88, 4), (30, 64))
ANSWERS3_CURSOR = ((-96, 46), (-90, 54))
ANSWER_COLOURS = ((60, 60, 140), (250, 240, 210))
ANSWER_CURSOR_COLOUR = (255, 0, 200)


def edit_end_objects():
    return [("lat_kakunin_winT_model",) + framed_panel_model(QUESTION_FRAME, QUESTION_COLOURS, 3),
            ("lat_kakunin_yajiT_model",) + program_coloured_quad(QUESTION_PROMPT),
            ("lat_sentaku2_winT_model",) + framed_panel_model(ANSWERS2_WINDOW, ANSWER_COLOURS, 3),
            ("lat_sentaku2_c_model",) + plain_quad_model(ANSWERS2_CURSOR, ANSWER_CURSOR_COLOUR),
            ("lat_sentaku_winT_model",) + framed_panel_model(ANSWERS3_WINDOW, ANSWER_COLOURS, 3),
            ("lat_sentaku_c_model",) + plain_quad_model(ANSWERS3_CURSOR, ANSWER_CURSOR_COLOUR)]


# ---- the address book ----------------------------------------------------------
# The title's window round its 12 characters (the text 72 left of and 8
# above the book's place). A page's tag (its model draws 16 of the shared
# vertices, in two halves of a top rim, a body the program stretches a line
# a name and a bottom rim) is flat in the program's colour, drawn at 12/128.57
# of its units: one name line is 128.57 units.
ADDRESS_TITLE = ((-80, -14), (80, 16))
ADDRESS_TITLE_COLOURS = ((40, 90, 40), (230, 250, 220))
ADDRESS_TITLE_TEXTS = {"mAD_title_str": b"Send to whom", "mAD_title_str2": b"No addresses"}
TAG_UNITS = 128.57143 / 12  # units a pixel
TAG_HALF_WIDTH = 36   # pixels
TAG_TOP = 4           # pixels above the first name's line
TAG_FIRST_LINE = 12   # the first line's height
TAG_VERTICES = 16


def tag_vertices():
    """The 48 vertices of the three pages' tags: for each half (left, right)
    the top edge, upper, lower and bottom-edge pairs (outer, inner x)."""
    top, upper = round(TAG_TOP * TAG_UNITS), round(-TAG_FIRST_LINE * TAG_UNITS)
    out = b""
    for _ in range(3):
        for side in (-1, 1):
            outer = side * round(TAG_HALF_WIDTH * TAG_UNITS)
            for y in (top, upper, upper, upper - 170):
                out += disc_models.vertex(outer, y, 0) + disc_models.vertex(0, y, 0)
    return out


def tag_model(page):
    """A tag's list: the program's colour, its 16 vertices, three quads a
    half (rim, body, rim)."""
    commands = [disc_models.PIPE_SYNC, disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0),
                disc_models.combine_prim(), disc_models.load_vertices(0, TAG_VERTICES)]
    faces = []
    for half in range(2):
        b = 8 * half
        for a, c in ((0, 2), (2, 4), (4, 6)):
            faces.append((b + a, b + a + 1, b + c + 1, b + c))
    for q in faces:
        commands.append(disc_models.tri2(q[0], q[1], q[2], q[0], q[2], q[3]))
    commands.append(disc_models.END)
    commands += [(0, 0)] * (32 - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    load_at = 16 * 3
    fields = [(0, load_at, WORD), (load_at, 8, WORD), (load_at + 8, 8, POINTER, ("lat_atena_v", 16 * TAG_VERTICES * page)),
              (load_at + 16, len(data) - load_at - 16, WORD)]
    return data, fields


def address_book_objects():
    vertices = tag_vertices()
    out = [("lat_mes_winT_model",) + framed_panel_model(ADDRESS_TITLE, ADDRESS_TITLE_COLOURS, 3),
           ("lat_atena_v", vertices, [(0, len(vertices), VERTEX)])]
    out += [("lat_atena%dT_model" % (page + 1),) + tag_model(page) for page in range(3)]
    out += [(name, text, [(0, len(text), RAW)]) for name, text in ADDRESS_TITLE_TEXTS.items()]
    return out


# ---- the needlework window ----------------------------------------------------
# Two styles of window (the first for choosing, the second beside the card
# folders) over the window's drifting background, a square of each place's
# design (its picture and palette bound by the program) at the places' own
# offsets, the save mark in the program's colours at a place's corner; and
# the icon a design shows as elsewhere.
NEEDLEWORK_WINDOW = ((-108, -64), (-36, 68))
NEEDLEWORK_COLOURS = (((90, 60, 120), (240, 225, 250)), ((60, 90, 120), (225, 240, 250)))
NEEDLEWORK_PLACES = [(-88, 45), (-56, 45), (-88, 16), (-56, 16), (-88, -13), (-56, -13), (-88, -42), (-56, -42)]
NEEDLEWORK_SQUARE = 12  # half its side
SAVE_MARK = ((6, -14), (12, -8))
DESIGN_ICON = ((-12, -12), (12, 12))


def needlework_window_objects():
    out = [("nee_win_model",) + framed_panel_model(NEEDLEWORK_WINDOW, NEEDLEWORK_COLOURS[0], 3),
           ("nee_win2_model",) + framed_panel_model(NEEDLEWORK_WINDOW, NEEDLEWORK_COLOURS[1], 3),
           ("nee_sav_markT_model",) + program_coloured_quad(SAVE_MARK),
           ("inv_md_base_model_a",) + textured_quad_model(DESIGN_ICON, CI4_32, None, True, PALETTE),
           # A design's square where the card screens draw it: the card
           # designs in their folder, the handheld's images.
           ("inv_md_base_model_before",) + menu_mode_model(),
           ("inv_md_base_model_b",) + textured_quad_model(DESIGN_ICON, CI4_32, None, True, PALETTE),
           ("nee_win_pal",) + window_palette((24, 16, 31)),
           ("nee_win_tex",) + window_texture(5)]
    s = NEEDLEWORK_SQUARE
    for n, (x, y) in enumerate(NEEDLEWORK_PLACES):
        out.append(("nee_win_d%dT_model" % (n + 1),) +
                   textured_quad_model(((x - s, y - s), (x + s, y + s)), CI4_32, (255, 255, 255), True, PALETTE))
    return out


# ---- the notice board -----------------------------------------------------------
# The board's window round a page's number, date and six lines; the key
# hints' panel at the screen's bottom (the program moves it with the
# window's slide), the marks of the next and previous pages at its ends and
# the stick's picture in its middle, one a stick code.
NOTICE_WINDOW = ((-104, -46), (104, 82))
NOTICE_COLOURS = ((110, 70, 30), (250, 240, 205))
NOTICE_KEYS = ((-70, -112), (70, -86))
NOTICE_KEYS_COLOUR = (50, 80, 60)
NOTICE_NEXT, NOTICE_BACK = ((52, -106), (62, -92)), ((-62, -106), (-52, -92))
NOTICE_NEXT_COLOUR, NOTICE_BACK_COLOUR = (255, 200, 0), (0, 200, 255)
NOTICE_STICK = ((-8, -107), (8, -91))


def notice_board_objects():
    pictures = b"".join(ring_picture(16, 16, 4, n) for n in range(9))
    return [("kei_win_model",) + framed_panel_model(NOTICE_WINDOW, NOTICE_COLOURS, 3),
            ("kei_key_win_model",) + plain_quad_model(NOTICE_KEYS, NOTICE_KEYS_COLOUR),
            ("kei_key_mae_model",) + plain_quad_model(NOTICE_NEXT, NOTICE_NEXT_COLOUR),
            ("kei_key_ato_model",) + plain_quad_model(NOTICE_BACK, NOTICE_BACK_COLOUR),
            ("kei_key_stickT_model",) + textured_quad_model(NOTICE_STICK, I4_16, (255, 255, 255)),
            ("kei_key_stick_tex", pictures, [(0, len(pictures), RAW)])]


# ---- the house mailbox ----------------------------------------------------------
# The window round its ten letters' places (two columns at x -36 and -12,
# rows 39 down to -57) and the arrow frame the program puts 20 right and 10
# up of the window.
MAILBOX_WINDOW = ((-54, -72), (6, 54))
MAILBOX_COLOURS = ((150, 60, 40), (250, 230, 210))
MAILBOX_ARROW = ((-4, -4), (4, 4))
MAILBOX_ARROW_COLOUR = (255, 120, 0)


def mailbox_window_objects():
    return [("mbx_win_mode",) + menu_mode_model(),
            ("mbx_win_model",) + framed_panel_model(MAILBOX_WINDOW, MAILBOX_COLOURS, 3),
            ("mbx_win_yajiT_model",) + plain_quad_model(MAILBOX_ARROW, MAILBOX_ARROW_COLOUR),
            ("mbx_win_pal",) + window_palette((31, 20, 12)),
            ("mbx_win_tex",) + window_texture(7)]


# ---- the line editor --------------------------------------------------------------
# Each naming window a panel round its title and its text, in its mode's
# face colour, and a frame round that in its mode's frame colour, its
# bottom bar clear of a Korean name's full-height cells.
LINE_EDIT_WINDOW = ((-80, 4), (90, 96))
LINE_EDIT_FRAME = ((-84, 0), (94, 100))
LINE_EDIT_MODES = ["player", "country", "ephrase", "reset", "request", "original", "island", "sdcountry"]
# Mid tones, under which the white titles stand out.
LINE_EDIT_FACES = [(70, 110, 90), (70, 100, 150), (100, 70, 130), (60, 120, 120), (120, 90, 60), (90, 90, 90),
                   (60, 90, 60), (80, 80, 130)]
LINE_EDIT_FRAMES = [(40, 60, 140), (230, 150, 40), (40, 170, 40), (200, 90, 200), (20, 200, 220), (220, 220, 40),
                    (20, 200, 160), (240, 60, 60)]


def line_edit_objects():
    out = [("nam_win_modeT",) + short_mode(24), ("nam_win_pal",) + window_palette((12, 24, 31)),
           ("nam_win_tex",) + window_texture(9)]
    for mode, face, frame in zip(LINE_EDIT_MODES, LINE_EDIT_FACES, LINE_EDIT_FRAMES):
        out.append(("nam_win_%s1T_model" % mode,) + framed_panel_model(LINE_EDIT_WINDOW, (face, face), 3))
        out.append(("nam_win_%s2_model" % mode,) + outline_model(LINE_EDIT_FRAME, 4, frame))
    return out


# ---- the song list ------------------------------------------------------------------
# The window round seven rows of titles and the two columns of icons (the
# record's at x 49, the live form's at 75, rows 20 apart from y 56 down),
# each column in a frame; the scroll mark (the program turns it for the one
# below) and the mark of a marked entry at an icon's corner, both in the
# program's colours.
SONG_WINDOW = ((-100, -80), (100, 86))
SONG_COLOURS = ((40, 40, 90), (215, 220, 245))
SONG_SCROLL_MARK = ((-6, -4), (6, 4))
SONG_COLUMNS = (((39, -72), (59, 68)), ((65, -72), (85, 68)))
SONG_COLUMN_COLOURS = ((120, 80, 40), (80, 40, 120))
SONG_ICON = ((-7, -7), (7, 7))
SONG_ICON_COLOURS = ((30, 30, 30), (200, 50, 50))  # record, live
SONG_MARK = ((-9, 5), (-5, 9))


def song_list_objects():
    return [("mus_win_mode",) + menu_mode_model(),
            ("mus_win_model",) + framed_panel_model(SONG_WINDOW, SONG_COLOURS, 3),
            ("mus_win_yajiT_model",) + program_coloured_quad(SONG_SCROLL_MARK),
            ("mus_win_waku1T_model",) + outline_model(SONG_COLUMNS[0], 2, SONG_COLUMN_COLOURS[0]),
            ("mus_win_waku2T_model",) + outline_model(SONG_COLUMNS[1], 2, SONG_COLUMN_COLOURS[1]),
            ("mus_win_recordT_model",) + plain_quad_model(SONG_ICON, SONG_ICON_COLOURS[0]),
            ("mus_win_liveT_model",) + plain_quad_model(SONG_ICON, SONG_ICON_COLOURS[1]),
            ("mus_win_markT_model",) + program_coloured_quad(SONG_MARK),
            ("mus_win_pal",) + window_palette((20, 22, 31)),
            ("mus_win_tex",) + window_texture(11)]


# ---- the item-password windows ---------------------------------------------------
# The entry window round its title, key label and two lines (dark, the
# lines' yellow over it); the naming window round its title, labels and the
# two names, with each name's field frame in the program's colour and the
# start mark left of the town's name.
PASSWORD_ENTRY_WINDOW = ((-104, 0), (104, 96))
PASSWORD_ENTRY_COLOURS = ((60, 40, 20), (40, 60, 110))
PASSWORD_MAKE_WINDOW = ((-104, 4), (104, 96))
PASSWORD_MAKE_COLOURS = ((60, 40, 20), (60, 90, 120))
PASSWORD_FIELDS = (((-62, 33), (18, 56)), ((-31, 5), (49, 28)))  # the town's, the person's
PASSWORD_START = ((-60, 38), (-56, 50))  # from the window's place less 3
PASSWORD_START_COLOUR = (0, 150, 255)
PASSWORD_TEXTS = {"mPC_title_str": b"Password  ", "mPC_str_key": b"Key", "mPM_title_str": b"Make for: ",
                  "mPM_countory_title_str": b"vl", "mPM_person_title_str": b"who"}


def password_entry_objects():
    return [("pwc_win_mode",) + menu_mode_model(),
            ("pwc_win_model",) + framed_panel_model(PASSWORD_ENTRY_WINDOW, PASSWORD_ENTRY_COLOURS, 3),
            ("pwc_win_pal",) + window_palette((8, 12, 24)),
            ("pwc_win_tex",) + window_texture(13)]


def password_make_objects():
    return [("pwm_win_mode",) + menu_mode_model(),
            ("pwm_win_model",) + framed_panel_model(PASSWORD_MAKE_WINDOW, PASSWORD_MAKE_COLOURS, 3),
            ("pwm_win_waku1T_model",) + outline_model(PASSWORD_FIELDS[0], 2),
            ("pwm_win_waku2T_model",) + outline_model(PASSWORD_FIELDS[1], 2),
            ("pwm_win_startT_model",) + plain_quad_model(PASSWORD_START, PASSWORD_START_COLOUR),
            ("pwm_win_pal",) + window_palette((31, 28, 20)),
            ("pwm_win_tex",) + window_texture(2)]


def password_texts():
    return [(name, text, [(0, len(text), RAW)]) for name, text in PASSWORD_TEXTS.items()]


def letter_window_objects():
    """Every window's models, pictures and texts of this module."""
    return (keyboard_objects() + letter_board_objects() + edit_end_objects() + address_book_objects() +
            needlework_window_objects() + notice_board_objects() + mailbox_window_objects() + line_edit_objects() +
            song_list_objects() + password_entry_objects() + password_make_objects() + password_texts())
