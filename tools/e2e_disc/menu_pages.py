"""Menus: the catalog's, the card folders' and the film's windows, the
pockets' command words, the minimap's tiles and the town map's window."""
import struct

import disc_models

from .relocation import HALF, POINTER, RAW
from .menus import (TAG_WORD_LABELS, TAG_WORD_SIZE, combine_env, flat_quad, framed_panel_model, menu_mode_model,
    menu_model, plain_quad_model, rgb5a3)


# ---- menus: the catalog, the card folders and the film ----------------------
# Plain models of the same kind: flat quads in the menus' model segment (menu
# units, y up, before the window's own place), in colours of their own or,
# where the program colours a part (rows, arrows, tabs), in its primitive
# colour with an edge of its environment colour. Each page or folder has a
# palette (16 RGB5A3 colours) and a background texture (32 x 32 4-bit
# indexes, the console's 8 x 8 tiles) of its own, bound beside its window.
CATALOG_PAGE = ((-150, -108), (112, 104))
CATALOG_PAGE_COLOURS = ((90, 60, 30), (236, 214, 160))  # edge, face
CATALOG_ROW = ((-42, 52), (82, 68))  # the first row's; the program moves each next one down 18
CATALOG_BELL = ((-134, -62), (-118, -46))
CATALOG_BELL_COLOUR = (250, 200, 0)
CATALOG_STAR = ((60, -66), (72, -54))
CATALOG_STAR_COLOUR = (255, 120, 0)
CATALOG_TAB_EDGE = 2


def catalog_tab(page):
    """The corners of page `page`'s tab, right of the pages, 16 apart."""
    return ((112, 58 - 16 * page), (140, 72 - 16 * page))


CATALOG_PLATE_COLOUR = (250, 250, 250)
CARD_LETTERS_WINDOW = ((-24, -84), (100, 70))  # right of the pockets' letters
CARD_LETTERS_COLOURS = ((80, 60, 40), (235, 225, 200))
CARD_LETTERS_MARK = ((0, -4), (8, 4))
CARD_LETTERS_MARK_COLOUR = (220, 30, 30)


def card_letters_tab(folder):
    return ((100, 52 - 15 * folder), (150, 66 - 15 * folder))


CARD_DESIGNS_WINDOW = ((-24, -66), (88, 64))  # round the twelve designs at (32 column, 44 - 29 row)
CARD_DESIGNS_COLOURS = ((70, 50, 30), (200, 225, 245))
CARD_DESIGNS_FRONT = ((-24, -66), (88, -60))
CARD_DESIGNS_FRONT_COLOUR = (120, 90, 60)
CARD_DESIGNS_TAB = ((90, 42), (120, 54))  # folder 0's; the program moves each next one down 14.5
CARD_DESIGNS_TAB_SHADOW = ((88, -60), (90, 54))
CARD_DESIGNS_BAR = ((-24, 64), (88, 70))
CARD_DESIGNS_BAR_COLOUR = (150, 110, 70)
CARD_DESIGNS_PLATE = ((-10, 68), (78, 86))
CARD_DESIGNS_PLATE_COLOUR = (250, 240, 200)
CARD_DESIGNS_CHOSEN = ((0, -10), (16, 2))  # at (105, 52 - 14.5 folder)
CARD_DESIGNS_CHOSEN_COLOUR = (230, 60, 60)
FILM_FRAME = ((-88, -68), (88, 68))
FILM_FRAME_COLOURS = ((150, 90, 30), (20, 20, 20))
FILM_ERROR = ((-60, -40), (60, 40))
FILM_ERROR_COLOUR = (200, 0, 120)
FILM_BOX = ((-104, -22), (104, 22))  # at (0, -77), scaled by the box's opening
FILM_BOX_COLOURS = ((200, 190, 150), (40, 40, 90))
FILM_CHOICE = ((-40, -24), (40, 24))
FILM_CHOICE_COLOURS = ((200, 190, 150), (60, 40, 40))


def program_coloured_quad(corners):
    """A quad in the program's primitive colour."""
    def build(m):
        m.command(*disc_models.combine_prim())
        flat_quad(m, *corners)
    return menu_model(build)


def program_framed_quad(corners, edge):
    """A quad in the program's primitive colour inside an edge of its
    environment colour."""
    (x0, y0), (x1, y1) = corners

    def build(m):
        m.command(*combine_env())
        flat_quad(m, (x0, y0), (x1, y1))
        m.command(*disc_models.combine_prim())
        flat_quad(m, (x0 + edge, y0 + edge), (x1 - edge, y1 - edge))
    return menu_model(build)


def menu_arrow_model():
    """An arrow pointing up in the program's primitive colour."""
    def build(m):
        m.command(*disc_models.combine_prim())
        m.quad([(-6, -3, 0), (6, -3, 0), (1, 3, 0), (-1, 3, 0)])
    return menu_model(build)


def window_palette(seed):
    """16 RGB5A3 colours, the first see-through, the others a ramp of the seed."""
    r, g, b = seed
    colours = [0] + [rgb5a3(((r * i) // 15, (g * i) // 15, (b * i) // 15)) for i in range(1, 16)]
    data = struct.pack(">16H", *colours)
    return data, [(0, len(data), HALF)]


def window_texture(seed):
    """A 32 x 32 4-bit checker of 8-texel squares of two indexes."""
    out = bytearray(512)
    for y in range(32):
        for x in range(32):
            index = 1 + (seed + (x // 8 + y // 8)) % 15
            at = ((y // 8 * 4 + x // 8) * 8 + y % 8) * 4 + x % 8 // 2
            out[at] |= index << 4 if x % 2 == 0 else index
    return bytes(out), [(0, 512, RAW)]


def catalog_window_objects():
    """The catalog's mode, page, row, marks and the nine pages' tabs, tab
    pictures, plates, palettes and textures."""
    out = [("kat_win_mode",) + menu_mode_model(),
           ("kat_win_model",) + framed_panel_model(CATALOG_PAGE, CATALOG_PAGE_COLOURS),
           ("kat_win_line_model",) + program_coloured_quad(CATALOG_ROW),
           ("kat_win_bell_model",) + plain_quad_model(CATALOG_BELL, CATALOG_BELL_COLOUR),
           ("kat_win_yajirushiT_model",) + menu_arrow_model(),
           ("kat_win_hoshiT_model",) + plain_quad_model(CATALOG_STAR, CATALOG_STAR_COLOUR)]
    for page in range(9):
        n = page + 1
        (x0, y0), (x1, y1) = catalog_tab(page)
        out.append(("kat_win_tab%dT_model" % n,) + program_framed_quad(((x0, y0), (x1, y1)), CATALOG_TAB_EDGE))
        out.append(("kat_win_e%dT_model" % n,) + program_coloured_quad(((x0 + 6, y0 + 4), (x1 - 6, y1 - 4))))
        out.append(("kat_win_ita%d_model" % n,) + plain_quad_model(((x0 - 6, y0), (x0, y1)), CATALOG_PLATE_COLOUR))
        out.append(("kat_win_pal%d" % n,) + window_palette((31 - 3 * page, 10 + 2 * page, 3 * page)))
        out.append(("kat_win_tex%d" % n,) + window_texture(page))
    return out


def card_folder_window_objects():
    """The card letter and design folders' windows, tabs and marks, and
    their palettes and textures."""
    out = [("cpm_win_mode",) + menu_mode_model(),
           ("cpm_win_model",) + framed_panel_model(CARD_LETTERS_WINDOW, CARD_LETTERS_COLOURS),
           ("cpm_win_markT_model",) + plain_quad_model(CARD_LETTERS_MARK, CARD_LETTERS_MARK_COLOUR),
           ("cpm_win_spaceT_model",) + program_coloured_quad(((-4, -1), (4, 1)))]
    for folder in range(8):
        n = folder + 1
        (x0, y0), (x1, y1) = card_letters_tab(folder)
        out.append(("cpm_win_tab%dT_model" % n,) + program_framed_quad(((x0, y0), (x1, y1)), 2))
        out.append(("cpm_win_kage%d_model" % n,) + plain_quad_model(((x0 + 2, y0 - 3), (x1 + 2, y0)), (40, 30, 20)))
        out.append(("cpm_win_pal%d" % n,) + window_palette((4 * folder, 31 - 2 * folder, 20)))
        out.append(("cpm_win_tex%d" % n,) + window_texture(folder))
    palettes = b"".join(window_palette((31, 4 * f, 31 - 4 * f))[0] for f in range(8))
    out += [("cpo_win_mode",) + menu_mode_model(),
            ("cpo_win_model",) + framed_panel_model(CARD_DESIGNS_WINDOW, CARD_DESIGNS_COLOURS),
            ("cpo_win_maeT_model",) + plain_quad_model(CARD_DESIGNS_FRONT, CARD_DESIGNS_FRONT_COLOUR),
            ("cpo_win_tagT_model",) + program_framed_quad(CARD_DESIGNS_TAB, 2),
            ("cpo_win_tag_kage_model",) + plain_quad_model(CARD_DESIGNS_TAB_SHADOW, (40, 30, 20)),
            ("cpo_win_ueT_model",) + plain_quad_model(CARD_DESIGNS_BAR, CARD_DESIGNS_BAR_COLOUR),
            ("cpo_win_nameT_model",) + plain_quad_model(CARD_DESIGNS_PLATE, CARD_DESIGNS_PLATE_COLOUR),
            ("cpo_win_tag2T_model",) + plain_quad_model(CARD_DESIGNS_CHOSEN, CARD_DESIGNS_CHOSEN_COLOUR),
            ("cpo_win_pal", palettes, [(0, len(palettes), HALF)]),
            ("cpo_win_tex",) + window_texture(3)]
    return out


def film_window_objects():
    """The film's photo frame, its error picture and its two boxes."""
    return [("fil_win_wakuT_model",) + framed_panel_model(FILM_FRAME, FILM_FRAME_COLOURS),
            ("fil_win_errT_model",) + plain_quad_model(FILM_ERROR, FILM_ERROR_COLOUR),
            ("fil_win_mesT_model",) + framed_panel_model(FILM_BOX, FILM_BOX_COLOURS),
            ("fil_win_selT_model",) + framed_panel_model(FILM_CHOICE, FILM_CHOICE_COLOURS)]


def menu_command_words():
    """The pockets' command words: each word's label only (the program keeps
    its own proc beside it), for the discs whose stages open the pockets."""
    return [("mTG_tag_word_" + word, label.ljust(8) + bytes(TAG_WORD_SIZE - 8), [(0, 8, RAW)])
            for word, label in TAG_WORD_LABELS.items()]


def minimap_tile(k):
    """The k-th acre tile of the town map: 32 x 32 pixels of 4-bit indexes in
    8 x 8 blocks (32 bytes each, rows of four bytes, the left pixel in the
    high nibble). A ground of index 1 + k % 15 with a four-row band of
    another index at rows 4 * (k // 15): no two of the first 75 are alike."""
    ground = 1 + k % 15
    band = 15 - k % 15 if 15 - k % 15 != ground else 0
    band_top = 4 * (k // 15)
    out = bytearray(512)
    for y in range(32):
        index = band if band_top <= y < band_top + 4 else ground
        for x in range(0, 32, 2):
            out[((y // 8 * 4 + x // 8) * 8 + y % 8) * 4 + x % 8 // 2] = index << 4 | index
    return bytes(out)


def minimap_tiles(symbols):
    """The town map's acre tiles the program declares (kan_tizu_*_TA_tex_txt),
    each a distinct tile, by name order; copied raw (bytes of 4-bit pixels)."""
    names = sorted(n for n in symbols if n.startswith("kan_tizu_") and n.endswith("_TA_tex_txt"))
    return [(name, minimap_tile(k), None) for k, name in enumerate(names)]


# ---- the town map's window (menu kind 5) ---------------------------------------
# Plain forms of the map's models in its window's space (centred, y up, a
# unit a pixel of the 320 x 240 screen): the window behind it all in the
# program's primitive colour (one for the map board, one for the map
# button), the info window on the left for 0-4 labels, the town name's
# panel, a square icon per label kind and per upper terrace, the house
# marker, the player's mark and the cursor's frame round a block. The block
# pictures are the acre tiles (one per block type, by name order round the
# tiles), through two palettes of their own.
MAP_WINDOW = ((-112, -96), (128, 60))
MAP_INFO_COLOURS = ((80, 60, 40), (250, 240, 215))
# The residents' icons are not of their names' reds, beside which they stand.
MAP_ICON_COLOURS = {"villager": (90, 170, 90), "player": (80, 140, 220), "shop": (60, 160, 255),
                    "police": (40, 60, 200), "post": (255, 220, 0), "shrine": (200, 60, 200),
                    "station": (120, 120, 120), "junk": (140, 100, 60), "museum": (60, 200, 120),
                    "needle": (255, 140, 200), "port": (0, 200, 200), "layer1": (150, 150, 230),
                    "layer2": (100, 100, 200)}
MAP_NOW_COLOUR = (255, 0, 0)
# The palettes' colours (5 bits a channel), index 0 unused: cool blues and
# violets for palette 0, warm reds for palette 1, none of them the town's.
MAP_PALETTES = ([(0, 0, 0)] + [(4 + i, 6 + i, 20 + i // 2) for i in range(15)],
                [(0, 0, 0)] + [(20 + i // 2, 4 + i // 2, 6 + i) for i in range(15)])


# The info window's pictures of the numbers of the cursor's column and row:
# each filled in a colour of its own (none of the window's, the palettes'
# or the icons'), inside a dark border.
MAP_NUMBER_COLOURS = ((31, 31, 12), (12, 31, 12), (31, 18, 0), (12, 31, 31), (31, 12, 31), (20, 12, 31))
MAP_NUMBER_BORDER = (4, 4, 4)


def map_number_picture(n):
    """Picture n of the block numbers: 32 x 32 4-bit indexes in the tiled
    order of the acre tiles (index 1 its colour, 2 its border), then its
    palette."""
    out = bytearray(512)
    for y in range(32):
        for x in range(0, 32, 2):
            index = 2 if min(x, y, 31 - x, 31 - y) < 4 else 1
            out[((y // 8 * 4 + x // 8) * 8 + y % 8) * 4 + x % 8 // 2] = index << 4 | index
    palette = [0, rgb5a3(MAP_NUMBER_COLOURS[n]), rgb5a3(MAP_NUMBER_BORDER)] + [0] * 13
    return bytes(out) + struct.pack(">16H", *palette)


def map_info_model(labels):
    # Round the labels' lines, 12 a line under the first, beside their icons.
    return framed_panel_model(((-104, -34 - 12 * max(labels, 1)), (-10, -12)), MAP_INFO_COLOURS, 2)


def map_cursor_model():
    def build(m):
        m.command(*disc_models.combine_prim())
        for lo, hi in (((-12, -12), (12, -10)), ((-12, 10), (12, 12)), ((-12, -12), (-10, 12)),
                       ((10, -12), (12, 12))):
            flat_quad(m, lo, hi)
    return menu_model(build)


def map_window_objects():
    out = [("kan_win_model",) + plain_quad_model(MAP_WINDOW),
           # Its right end 12 past the name's: long enough for six characters.
           ("kan_win_name_model",) + plain_quad_model(((-88, -9), (2, 9)), MAP_INFO_COLOURS[1]),
           ("kan_mark_model",) + plain_quad_model(((-2, -2), (2, 2))),
           ("kan_now_model",) + plain_quad_model(((8, -14), (14, -8)), MAP_NOW_COLOUR),
           ("kan_cursor_model",) + map_cursor_model()]
    out += [("kan_win_info%d_model" % n,) + map_info_model(n) for n in range(5)]
    out += [("kan_icon_%s_model" % kind,) + plain_quad_model(((-3, -3), (3, 3)), rgb)
            for kind, rgb in MAP_ICON_COLOURS.items()]
    palettes = [rgb5a3(c) if n else 0 for pal in MAP_PALETTES for n, c in enumerate(pal)]
    out.append(("l_kan_tizu_pal", struct.pack(">32H", *palettes), [(0, 64, HALF)]))
    numbers = [map_number_picture(n) for n in range(len(MAP_NUMBER_COLOURS))]
    fields = [f for n in range(len(numbers)) for f in ((544 * n, 512, RAW), (544 * n + 512, 32, HALF))]
    out.append(("l_map_block_no_tex", b"".join(numbers), fields))
    return out


# The house-position list (mMP_house_pos_list): per block-combination name,
# three places a villager's house may stand (unit x, unit z) with the place
# of its marker in the block's picture (code % 3 across: left, middle,
# right; code // 3 down: top, middle, bottom); the list ends with name 952.
# The plain blocks' combination names its layout, PLAIN_LAYOUT.
MAP_HOUSE_POS_SIZE, MAP_HOUSE_POS_RECORD, MAP_HOUSE_POS_END = 2424, 12, 952


def map_house_code(ux, uz):
    """The marker's place in the block's picture for a house on unit (ux, uz)."""
    def third(u):
        return 0 if u < 6 else 1 if u < 11 else 2
    return third(ux) + 3 * third(uz)


def map_house_pos_list(entries):
    """mMP_house_pos_list of `entries`, (combination name, up to three
    (unit x, unit z) places); copied as bytes: the boot turns each name
    round."""
    data = bytearray(MAP_HOUSE_POS_SIZE)
    for i, (name, places) in enumerate(list(entries) + [(MAP_HOUSE_POS_END, [])]):
        at = MAP_HOUSE_POS_RECORD * i
        struct.pack_into(">H", data, at, name)
        for k, (ux, uz) in enumerate(places[:3]):
            data[at + 2 + 3 * k:at + 5 + 3 * k] = bytes((ux, uz, map_house_code(ux, uz)))
    return ("mMP_house_pos_list", bytes(data), None)


def map_texture_table(symbols):
    """l_map_texture: each block type's picture, the acre tiles round by name order."""
    names = sorted(n for n in symbols if n.startswith("kan_tizu_") and n.endswith("_TA_tex_txt"))
    if not names:
        return []
    fields = [(8 * t, 8, POINTER, (names[t % len(names)], 0)) for t in range(256)]
    return [("l_map_texture", bytes(8 * 256), fields)]
