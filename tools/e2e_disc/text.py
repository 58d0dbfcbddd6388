"""Fonts and windows: the glyph face, the message and system fonts, the
windows' frame, the town map's and the line editor's texts, and the message
resources a disc carries."""
import json

import make_font
import make_msg_archive


# ---- text: the glyphs, textures and fonts the game draws text with ----------
# One 5 x 7 pixel face for printable ASCII (0x20-0x7E): five column bytes a
# glyph, bit 0 the top row. Every font of the disc draws its ASCII from it.
FACE_5X7 = bytes.fromhex(
    "0000000000" "00005f0000" "0007000700" "147f147f14" "242a7f2a12" "2313086462" "3649552250" "0005030000"
    "001c224100" "0041221c00" "082a1c2a08" "08083e0808" "0050300000" "0808080808" "0060600000" "2010080402"
    "3e5149453e" "00427f4000" "4261514946" "2141454b31" "1814127f10" "2745454539" "3c4a494930" "0171090503"
    "3649494936" "064949291e" "0036360000" "0056360000" "0008142241" "1414141414" "4122140800" "0201510906"
    "324979413e" "7e1111117e" "7f49494936" "3e41414122" "7f4141221c" "7f49494941" "7f09090101" "3e41415132"
    "7f0808087f" "00417f4100" "2040413f01" "7f08142241" "7f40404040" "7f0204027f" "7f0408107f" "3e4141413e"
    "7f09090906" "3e4151215e" "7f09192946" "4649494931" "01017f0101" "3f4040403f" "1f2040201f" "7f2018207f"
    "6314081463" "0304780403" "6151494543" "00007f4141" "0204081020" "41417f0000" "0402010204" "4040404040"
    "0001020400" "2054545478" "7f48444438" "3844444420" "384444487f" "3854545418" "087e090102" "081454543c"
    "7f08040478" "00447d4000" "2040443d00" "007f102844" "00417f4000" "7c04180478" "7c08040478" "3844444438"
    "7c14141408" "081414187c" "7c08040408" "4854545420" "043f444020" "3c4040207c" "1c2040201c" "3c4030403c"
    "4428102844" "0c5050503c" "4464544c44" "0008364100" "00007f0000" "0041360800" "1008081008")
FACE_W, FACE_H = 5, 7


def glyph_ink(code):
    """The (x, y) pixels a code's glyph sets in its 5 x 7 box; none for codes
    outside printable ASCII."""
    if not 0x20 <= code <= 0x7E:
        return []
    cols = FACE_5X7[FACE_W * (code - 0x20):FACE_W * (code - 0x1F)]
    return [(x, y) for x in range(FACE_W) for y in range(FACE_H) if cols[x] >> y & 1]


def tiled_i4(width, height, texels):
    """A 4-bit intensity texture in the console's tiled layout (8 x 8 tiles of
    32 bytes, rows of four bytes, the left texel in the high nibble) from a
    {(x, y): intensity} map; texels not named are 0."""
    out = bytearray(width * height // 2)
    tiles_per_row = width // 8
    for (x, y), v in texels.items():
        at = ((y // 8 * tiles_per_row + x // 8) * 8 + y % 8) * 4 + x % 8 // 2
        out[at] |= (v & 15) << (0 if x & 1 else 4)
    return bytes(out)


def glyph_sheet(codes, place, scale=1):
    """{(x, y): 15} of the glyphs of `codes` drawn into a sheet, each code's
    5 x 7 box at place(code) and every glyph pixel `scale` texels square."""
    texels = {}
    for code in codes:
        left, top = place(code)
        for gx, gy in glyph_ink(code):
            for dx in range(scale):
                for dy in range(scale):
                    texels[(left + gx * scale + dx, top + gy * scale + dy)] = 15
    return texels


# The message fonts: 384 x 512 I4 sheets of 16 x 16 cells of 24 x 32
# texels, code b in cell (b % 16, b / 16); each glyph at MSG_GLYPH_ORIGIN of
# its cell. The width table keeps every code 8 wide, so lines lay out as the
# program's own default widths lay them out.
MSG_FONT_SIZE = (384, 512)
MSG_CELL = (24, 32)
MSG_GLYPH_ORIGIN = (1, 5)
MSG_CODE_WIDTH = 8
MSG_MARK_NUM = 5


def message_font():
    def place(code):
        return (MSG_CELL[0] * (code % 16) + MSG_GLYPH_ORIGIN[0], MSG_CELL[1] * (code // 16) + MSG_GLYPH_ORIGIN[1])
    return tiled_i4(*MSG_FONT_SIZE, glyph_sheet(range(0x20, 0x7F), place))


def message_marks():
    """The five marks, each one cell's image: a triangle pointing right, one
    pointing down, the editor's cursor bar, a square and a diamond."""
    w, h = MSG_CELL
    shapes = [
        lambda x, y: 2 <= x <= 9 and abs(y - 12) <= (9 - x) // 2 + 1,
        lambda x, y: 5 <= y <= 12 and abs(x - 6) <= (12 - y) // 2 + 1,
        lambda x, y: 1 <= x <= 2 and 3 <= y <= 14,
        lambda x, y: 2 <= x <= 9 and 5 <= y <= 12,
        lambda x, y: abs(x - 6) + abs(y - 9) <= 4,
    ]
    return b"".join(tiled_i4(w, h, {(x, y): 15 for x in range(w) for y in range(h) if shape(x, y)})
                    for shape in shapes)


# The message and choice windows' frame, stretched over each window: an
# intensity image (its alpha too) the window's colour tints.
WINDOW_TEX = (64, 32)


def panel_image(width, height, corner=4, border=2, face=13, edge=15):
    """A rounded panel filling a width x height I4 image: its `border` texels
    at intensity `edge`, the face at `face`, the corners cut on a diagonal
    of `corner` texels."""
    texels = {}
    for y in range(height):
        for x in range(width):
            dx, dy = min(x, width - 1 - x), min(y, height - 1 - y)
            if dx + dy < corner:
                continue
            texels[(x, y)] = edge if dx < border or dy < border or dx + dy < corner + border else face
    return tiled_i4(width, height, texels)


def text_objects():
    """The message fonts, their marks and metric tables, and the windows'
    frame."""
    font = message_font()
    marks = message_marks()
    assert len(marks) == MSG_MARK_NUM * MSG_CELL[0] * MSG_CELL[1] // 2
    return [("FONT_tex_font2", font, None), ("FONT_tex_font1", font, None), ("FONT_tex_marks", marks, None),
            ("mFont_width_table", bytes([MSG_CODE_WIDTH]) * 256, None), ("mFont_offset_table", bytes(256), None),
            ("mMsg_window_tex", panel_image(*WINDOW_TEX), None)]


def message_line_ink(text, left, top, scale=1.0, pixels_per_unit=2, offsets=None):
    """The screen pixels the message fonts' glyphs of `text` (one line, bytes
    of printable ASCII) cover when drawn at (left, top) of the 320 x 240 text
    space scaled by `scale`, on a screen of `pixels_per_unit` pixels per text
    unit: what a talk's line must show. `offsets` (256 bytes, signed) is the
    font's offset table where it is not all zero: each code's cell stands
    that many texels left of the pen."""
    ink = set()
    unit = scale * pixels_per_unit
    for i, code in enumerate(text):
        shift = 0
        if offsets is not None:
            shift = offsets[code] - 256 if offsets[code] >= 128 else offsets[code]
        x0 = left + (i * MSG_CODE_WIDTH - shift) * scale
        for gx, gy in glyph_ink(code):
            tx, ty = MSG_GLYPH_ORIGIN[0] + gx, MSG_GLYPH_ORIGIN[1] + gy
            for px in range(int(round((x0 * pixels_per_unit) + tx * unit)), int(round((x0 * pixels_per_unit) + (tx + 1) * unit))):
                for py in range(int(round(top * pixels_per_unit + ty * unit)), int(round(top * pixels_per_unit + (ty + 1) * unit))):
                    ink.add((px, py))
    return ink


# The town map's texts: the labels of the blocks' buildings (a second line
# where the map has one), the vacant house's name, each filling its object;
# no block type has a bridge variant of its own.
MAP_LABELS = [
    ("mMP_label_shop", b"Shp"), ("mMP_label_police", b"Cops"), ("mMP_label_post", b"Post"),
    ("mMP_label_post2", b"Ofc"), ("mMP_label_shrine", b"Wish"), ("mMP_label_shrine2", b"ing"),
    ("mMP_label_station", b"St"), ("mMP_label_junk", b"Dump "), ("mMP_label_musium", b"Muse"),
    ("mMP_label_musium2", b"um"), ("mMP_label_needle", b"Sews"), ("mMP_label_port", b"Dock "),
    ("akiya_str", b"Empty "),
]
NO_BRIDGE_TYPE = 255


def file_static(name):
    """The symbol of an object the program keeps to one file (its name as the
    compiler marks such names)."""
    return "_ZL%d%s" % (len(name), name)


def map_objects():
    labels = [(name if name == "akiya_str" else file_static(name), text, None) for name, text in MAP_LABELS]
    return labels + [("pluss_bridge", bytes([NO_BRIDGE_TYPE]) * 256, None)]


# The line editor's titles, one for each thing it names, and the marks it
# sets after a town's and an island's names, each filling its object.
EDITOR_TITLES = [
    ("mLE_player_title", b"Name:   "), ("mLE_country_title", b"Town:    "), ("mLE_ephrase_title", b"Phrase:  "),
    ("mLE_reset_title", b"Reset:   "), ("mLE_request_title", b"Song:    "), ("mLE_myoriginal_title", b"Design: "),
    ("mLE_island_title", b"Island:    "), ("mLE_sd_country_title", b"Town:   "), ("country_str", b"vil"),
    ("island_str", b"Is"),
]


def editor_objects():
    return [(file_static(name), text, None) for name, text in EDITOR_TITLES]


# The system font: a fixed-width 12-pixel ASCII font, 96 glyphs in one
# 256 x 128 I4 page (21 cells a row), exactly the size of the program's
# system-font object; glyph k (code 0x20 + k) centred in its cell.
SYSTEM_CELL = 12
SYSTEM_CELLS_PER_ROW = 21
SYSTEM_PAGE = (256, 128)
GLY1_PAGE_OFFSET = 8 + 24  # a GLY1 block's header and fields, then its pages


def system_font():
    desc = {"blocks": [
        {"kind": "INF1", "type": 0, "ascent": 10, "descent": 2, "width": 12, "leading": 14, "default": 0},
        {"kind": "WID1", "first": 0, "last": 95, "widths": [[0, 12]] * 96},
        {"kind": "GLY1", "first": 0, "last": 95, "cell_width": 12, "cell_height": 12, "format": 0,
         "cells_per_row": 21, "rows_per_page": 10, "page_width": 256, "page_height": 128, "pages": 1},
        {"kind": "MAP1", "method": 0, "first": 0x20, "last": 0x7F},
    ]}
    font = bytearray(make_font.build(json.loads(json.dumps(desc))))

    def place(code):
        k = code - 0x20
        return (SYSTEM_CELL * (k % SYSTEM_CELLS_PER_ROW) + 3, SYSTEM_CELL * (k // SYSTEM_CELLS_PER_ROW) + 2)
    page = tiled_i4(*SYSTEM_PAGE, glyph_sheet(range(0x20, 0x7F), place))
    at = font.index(b"GLY1") + GLY1_PAGE_OFFSET
    font[at:at + len(page)] = page
    return bytes(font)


def with_message_data(res, extra_texts, choices, strings=None):
    """The resources with every message resource the game reads (the
    messages, their colours, the strings, the choices and the letters' parts)
    in place of any the list holds already."""
    texts = dict(make_msg_archive.resources(extra=extra_texts, extra_choices=choices, extra_strings=strings))
    have = {name for name, _ in res}
    return ([(name, texts.get(name, data)) for name, data in res] +
            [(name, data) for name, data in texts.items() if name not in have])
