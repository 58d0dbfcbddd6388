#!/usr/bin/env python3
"""Builds the end-to-end run's fixture for one build of the program: a
synthetic game disc whose main executable carries the data objects the boot,
the trademark scene and the title demo read (and distinct acre tiles for the
town map), and the relocation map that copies them into that build.

    make_e2e_disc.py PROGRAM ISO MAP [--nm NM]

PROGRAM  the program under test; `nm` of it gives the address of the map's
         anchor (pc_rel_overlay_anchor) and of every object filled here
ISO      the disc image to write (make_game_disc.py's boot files and
         archives, a sized "audiorom.img", and a "ruvex.arc" whose one
         game is damaged: make_ruvex_arc.py --unplayable)
MAP      the relocation map to write (normally PellavineIvra.relmap)

The objects lie in the main executable's first data section, each 32-byte
aligned from DATA_BASE. Every map record is a module-0 asset whose source is
the load address of its bytes there. An object that the boot converts itself
(the fix-up lists' recorded input, the system font) is copied raw, or it
would be swapped twice; the others are converted by their fields' widths, one
record per run of fields of one width. Everything the program declares but
this file does not name stays zero, so models and textures are the
placeholders and the unbuilt subsystems' stand-ins answer "absent".

A symbol the program lacks, or data whose size differs from the object's,
stops the builder with the object's name (exit status 2).
"""
import argparse
import collections
import colorsys
import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_pictures  # noqa: E402
import disc_models  # noqa: E402
import make_audiorom  # noqa: E402
import make_field_data  # noqa: E402
import make_font  # noqa: E402
import make_game_disc  # noqa: E402
import make_msg_archive  # noqa: E402
import make_relmap  # noqa: E402
import make_ruvex_arc  # noqa: E402

DATA_BASE = 0x80400000
AUDIO_ROM_SIZE = 0x10000
ANCHOR = "pc_rel_overlay_anchor"

# Conversion kinds of the map.
RAW, HALF, WORD, VERTEX, POINTER = 0, 1, 2, 3, 4

# The recorded input's sizes in bytes (two per sample) and its players'
# facing angles; every demo's player holds the axe but the second's, who
# holds the first umbrella.
DEMO_KEY_SIZES = [3662, 3664, 3698, 3694, 3680]
DEMO_ANGLES = [0x0000, 0x4000, 0x8000, 0xC000, 0x2000]
DEMO_HELD_ITEM = 0x2201
DEMO_UMBRELLA = 0x2204

TITLE_LOGO_PROFILE = 171
VILLAGER_CONTROL_PROFILE = 32
BIRTH_CONTROL_PROFILE = 14
EVENT_MANAGER_PROFILE = 15
QUEST_MANAGER_PROFILE = 38
CONTROL_LIST_NAMES = 32
SET_MANAGER_PROFILE = 114
GYOEI_PROFILE = 107
INSECT_PROFILE = 59
WEATHER_PROFILE = 55
STRUCTURE_PROFILE = 69
TOOLS_PROFILE = 68
HAND_OVER_PROFILE = 64
PLAYER_PROFILE = 0
ACTOR_LIST_RECORDS = 64


class FixtureError(Exception):
    """A fault in the fixture or in the program's symbols, naming the object."""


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


def message_line_ink(text, left, top, scale=1.0, pixels_per_unit=2):
    """The screen pixels the message fonts' glyphs of `text` (one line, bytes
    of printable ASCII) cover when drawn at (left, top) of the 320 x 240 text
    space scaled by `scale`, on a screen of `pixels_per_unit` pixels per text
    unit: what a talk's line must show."""
    ink = set()
    unit = scale * pixels_per_unit
    for i, code in enumerate(text):
        x0 = left + i * MSG_CODE_WIDTH * scale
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


def key_word(stick_x, stick_y, a=False, b=False):
    """One recorded controller sample: A in bit 0, stick Y in bits 1-7, B in
    bit 8, stick X in bits 9-15 (both signed 7-bit)."""
    return ((stick_x & 0x7F) << 9) | (int(b) << 8) | ((stick_y & 0x7F) << 1) | int(a)


def demo_keys(size):
    """A walk in a square (right, up, left, down, a quarter of the samples
    each) with an A tap every 64 samples."""
    count = size // 2
    legs = [(48, 0), (0, 48), (-48, 0), (0, -48)]
    words = []
    for i in range(count):
        x, y = legs[min(i * 4 // count, 3)]
        words.append(key_word(x, y, a=(i % 64 == 63)))
    return struct.pack(">%dH" % count, *words)


def demo_head(n):
    held = DEMO_UMBRELLA if n == 1 else DEMO_HELD_ITEM
    return struct.pack(">6H", 0, 0, 0, DEMO_ANGLES[n], held, 0)


def actor_record(profile, pos=(0, 0, 0), angle=(0, 0, 0), arg=0):
    return struct.pack(">8h", profile, *pos, *angle, arg)


def player_list():
    # The door record of the demo places the player; the record's own
    # position is only a fallback.
    return struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, (2180, 200, 824))


def select_player_list():
    """Scene 19 (after the title) places the player on its empty field."""
    return struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, (240, 0, 400))


def actor_list():
    records = actor_record(TITLE_LOGO_PROFILE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    return struct.pack(">I", 1) + records


def control_list():
    """The title demo's controllers: the villager control actor, the birth
    control, the event manager, the quest manager, the insect manager, the
    weather manager, the structure manager, the tools manager, the hand-over
    item and the fish-shadow manager. The set manager, which places insects
    and fish shadows, is left out: the stages on these scenes time their
    villagers' walks and talks without creatures about (the creature stages'
    town has it, river_town_controls)."""
    used = [VILLAGER_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, EVENT_MANAGER_PROFILE,
            QUEST_MANAGER_PROFILE, INSECT_PROFILE, WEATHER_PROFILE,
            STRUCTURE_PROFILE, TOOLS_PROFILE, HAND_OVER_PROFILE, GYOEI_PROFILE]
    names = used + [0] * (CONTROL_LIST_NAMES - len(used))
    return struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES, *names)
# The room stage: the player-select scene (19) makes the room manager and
# the floor and wallpaper actor; its one block's layout (through the block
# combination its field names) holds four one-unit pieces of one furniture
# index, whose profile row the map fills. The scene keeps three pieces, so
# the fourth stays on the layer.
ROOM_PROFILES = [11, 89]
ROOM_COMBI = 0xC1  # the combination word of the player-select field
ROOM_LAYOUT = 193
ROOM_PIECE = 4  # furniture index of the plain pieces
# The console stage: the first built piece is an 8-bit console (its game 1
# cannot load: the disc's "ruvex.arc" lists it, damaged), the second a lamp.
ROOM_CONSOLE = 890
ROOM_LAMP = 355
CONSOLE_FLAG = 0x800
# Row 13 lies south of where the player starts (unit 6, 10), off the paths
# the walk stage takes.
ROOM_PIECE_UNITS = [(3, 13), (5, 13), (7, 13), (9, 13)]
ROOM_PIECE_INDEXES = [ROOM_CONSOLE, ROOM_LAMP, ROOM_PIECE, ROOM_PIECE]
COMBI_TABLE_SIZE = 2214
FTR_INDEX_NUM = 1304
LAYOUT_RECORD_SIZE = 518


# The pitfall stage: scene 19 also makes the bg-item actor, whose clip opens
# and closes pits, and the effect manager.
FIELD_ITEM_PROFILES = [1, 33]


def room_ctrl_actors():
    names = ROOM_PROFILES + FIELD_ITEM_PROFILES
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


# The combination table and its count in the disc's order; the boot converts
# both itself. The player-select word names ground 0 and layout ROOM_LAYOUT.
# The title demo's town is saved with words up to 0xFD past it: those take
# the plain ground and the empty layout (PLAIN_LAYOUT), and the count covers
# them all. Their type 0 is one no town generation asks for.
FIXED_TOWN_COMBIS = range(ROOM_COMBI + 1, 0x100)


def room_combi_table():
    table = bytearray(COMBI_TABLE_SIZE)
    struct.pack_into(">HHbx", table, 6 * ROOM_COMBI, 0, ROOM_LAYOUT, 0)
    for n in FIXED_TOWN_COMBIS:
        struct.pack_into(">HHbx", table, 6 * n, 0, PLAIN_LAYOUT, 0)
    put_secret_base_combi(table)
    return bytes(table)


# The secret base's field (scene 52) names the table's last combination:
# the plain ground and the empty layout, of type 0 as the fixed town's, so
# that the scene starts without a word past the table.
SECRET_BASE_COMBI = 0x170


def put_secret_base_combi(table):
    struct.pack_into(">HHbx", table, 6 * SECRET_BASE_COMBI, 0, PLAIN_LAYOUT, 0)


def room_combi_count():
    return struct.pack(">I", max(FIXED_TOWN_COMBIS.stop, SECRET_BASE_COMBI + 1))


def room_profile_rows(extra=None):
    """All furniture profile rows, zero but the pieces' ones: height, scale,
    shape 4 (one unit), collision shape 0, no kinds or layer set; the
    console's flags mark it an 8-bit console. `extra`: further pieces'
    indexes with their flags."""
    rows = bytearray(16 * FTR_INDEX_NUM)
    fields = []
    end = 0
    for index, flags in sorted({ROOM_PIECE: 0, ROOM_LAMP: 0, ROOM_CONSOLE: CONSOLE_FLAG, **(extra or {})}.items()):
        at = 16 * index
        struct.pack_into(">ff6BH", rows, at, 40.0, 0.01, 4, 0, 0, 0, 0, 0, flags)
        if at > end:
            fields.append((end, at - end, RAW))
        fields += [(at, 8, WORD), (at + 8, 6, RAW), (at + 14, 2, HALF)]
        end = at + 16
    fields.append((end, len(rows) - end, RAW))
    return bytes(rows), fields


def room_layout_file(indexes=None):
    """The player-select block's layout record; `indexes` in place of the
    pieces' furniture indexes."""
    items = {x + 16 * z: (0x1000 if index < 1024 else 0x2000) + 4 * index
             for (x, z), index in zip(ROOM_PIECE_UNITS, indexes or ROOM_PIECE_INDEXES)}
    record = make_field_data.layout_record(ROOM_LAYOUT, items)
    assert len(record) == LAYOUT_RECORD_SIZE
    return record


# The title demo's town: its block (3, 1), where the demo player starts
# (unit 6, 4) and walks its square, takes layout DEMO_LAYOUT. Its buildings
# stand in the block's south half, off that path; the title stage finds them
# by their places. Each entry: (unit x, unit z) in the block, item.
DEMO_LAYOUT = 204
DEMO_BLOCK = (3, 1)
DEMO_STRUCTURES = [
    ((4, 12), 0x5804),  # the small shop
    ((8, 12), 0x5000),  # a villager house
    ((11, 12), 0x5808),  # the post office
]


def demo_layout_record():
    items = {x + 16 * z: item for (x, z), item in DEMO_STRUCTURES}
    return make_field_data.layout_record(DEMO_LAYOUT, items)


def demo_structure_places():
    """(item, world x, world z) where each demo building stands: its unit
    centre moved as the building moves itself."""
    moved = {0x5000: (0, 0), 0x5804: (-20, 20), 0x5808: (-20, 20)}
    out = []
    for (x, z), item in DEMO_STRUCTURES:
        dx, dz = moved[item]
        out.append((item, 640 * DEMO_BLOCK[0] + 40 * x + 20 + dx, 640 * DEMO_BLOCK[1] + 40 * z + 20 + dz))
    return out


def layout_file():
    """The field layout file: the player-select block's record, the title
    demo block's and the empty one of plain blocks."""
    return room_layout_file() + demo_layout_record() + make_field_data.layout_record(PLAIN_LAYOUT, {})


def room_objects():
    rows, row_fields = room_profile_rows()
    return [
        ("player_select_ctrl_actor", room_ctrl_actors(), [(0, 4, WORD), (4, 64, HALF)]),
        ("data_combi_table_number", room_combi_count(), None),
        ("data_combi_table", room_combi_table(), None),
        ("aMR_profile_rows", rows, row_fields),
    ]


# Frame counts of the player's body animations the stages reach (animation
# index -> last frame); the others stay 0, identity poses. A stroke played
# once on such a pose never reports its end and holds the player in it, so
# every one-shot action a stage reaches needs its count here.
PLAYER_ANIME_FRAMES = {
    7: 30,  # pickup1: past its sounds at frames 10 and 20
    31: 30,  # axe_swing1
    60: 38,  # axe_hane1
    61: 41,  # axe_suka1
    50: 40,  # outtrain1: off the train at the new player's arrival
    57: 50,  # go_out_o1: out of the house door at the start at home
    58: 50,  # go_out_s1
    112: 50,  # deru1: climbing out of a pit
    113: 20,  # guratuku1: pulled onto a pit
    114: 24,  # mogaku1: struggling in a pit
    115: 30,  # otiru1: falling into a pit
    96: 40,  # shaking a tree: the shake falls at frame 10, the grip ends at 30
    126: 30,  # the umbrella's twirl (the second demo's A taps)
    117: 30,  # knock1: knocking at a house's door before going in, sounds at 13 and 20
    16: 30,  # transfer1: handing an item over in a talk (the first payment's money bag)
    10: 20,  # get1, get_pull1, get_putaway1: taking an item handed over in a talk
    21: 20,
    12: 20,
    78: 41,  # dig1: the shovel digs a hole
    79: 51,  # fill_up1: the shovel fills it
    80: 35,  # not_dig1: the blade bounces off
    85: 41,  # dig_suka1: the shovel swings through air
    24: 17,  # kamae_wait_m1: the net raised
    23: 17,  # kamae_move_m1: walking with it raised
    32: 2,  # kamae_slip_m1
    30: 10,  # net_swing1: the net's stroke
}
PLAYER_ANIME_NUM = 161
ANIME_RECORD_SIZE = 40  # four table pointers, then the unused half and the frame count
ANIME_FRAMES_OFFSET = 34


def player_anime_data():
    """l_anime_data: the frame counts; the table pointers stay null."""
    data = bytearray(PLAYER_ANIME_NUM * ANIME_RECORD_SIZE)
    fields = []
    for index in range(PLAYER_ANIME_NUM):
        base = index * ANIME_RECORD_SIZE
        at = base + ANIME_FRAMES_OFFSET
        data[at:at + 2] = struct.pack(">h", PLAYER_ANIME_FRAMES.get(index, 0))
        fields += [(base, ANIME_FRAMES_OFFSET - 2, RAW), (at - 2, 4, HALF),
                   (at + 2, ANIME_RECORD_SIZE - ANIME_FRAMES_OFFSET - 2, RAW)]
    return bytes(data), fields


# The start-up trouble stage: with a broken town on the card the title goes
# to scene 28, which holds the held player, the indoor villager control actor
# and the start-up trouble character (NPC 0xD066, profile 174), who is drawn
# from the synthetic model bank like the demo's villagers. His opening line
# for a broken town (2513) offers to check again or to erase (its answer
# goes to order (4, 9)); once the card has answered, the erase's line (2526)
# ends the talk.
STARTUP_NPC = 0xD066
STARTUP_NPC_PROFILE = 174
VILLAGER_CONTROL_HOUSE_ROW = 34


def startup_scene_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, (100, 0, 120))
    ctrl = struct.pack(">I", 1) + struct.pack(">%dh" % CONTROL_LIST_NAMES,
                                              VILLAGER_CONTROL_HOUSE_ROW, *([0] * (CONTROL_LIST_NAMES - 1)))
    actors = (struct.pack(">I", 1) + actor_record(STARTUP_NPC_PROFILE, (100, 0, 60)) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("PLAYER_SELECT3_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("PLAYER_SELECT3_ctrl_actor", ctrl, [(0, 4, WORD), (4, len(ctrl) - 4, HALF)]),
            ("PLAYER_SELECT3_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def startup_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return {
        2513: (b"Your town is broken." + code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) +
               code("CHOICE", 4, 9) + code("CONTINUE")),
        2526: b"It is erased." + code("END"),
    }


# The title demo town's villagers (their ids as the trademark scene hands
# them out) get draw records from the synthetic model set, so that the
# villager engine makes them: one bank each, no accessory.
DEMO_VILLAGERS = [0xE000, 0xE04C, 0xE0AD, 0xE048, 0xE0B9, 0xE06F, 0xE0AA, 0xE08C, 0xE09B, 0xE0C2,
                  0xE07D, 0xE061, 0xE0B6, 0xE093]
NPC_DRAW_ROWS = 64
NPC_MODEL_BANK = 1


def npc_draw_table():
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF)
            for npc_id in DEMO_VILLAGERS + [STARTUP_NPC]]
    rows += [bytes(8)] * (NPC_DRAW_ROWS - len(rows))
    data = b"".join(rows)
    return data, [(0, len(data), HALF)]


def objects():
    """(name, big-endian bytes, fields): fields are (offset, length, kind)
    runs covering the object; None copies it raw as one run."""
    out = [("ZUTResFONT_Ascfont_fix12", system_font(), None)] + text_objects() + map_objects() + editor_objects()
    for n in range(5):
        out.append(("pact%d_head_table" % n, demo_head(n), None))
        out.append(("pact%d_key_data" % n, demo_keys(DEMO_KEY_SIZES[n]), None))
    player = player_list()
    out.append(("title_demo_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]))
    select = select_player_list()
    out.append(("player_select_player", select, [(0, 4, WORD), (4, len(select) - 4, HALF)]))
    actors = actor_list()
    out.append(("title_demo_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]))
    controls = control_list()
    out.append(("title_demo_ctrl_actor", controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)]))
    out += room_objects()
    out += room_floor_objects()
    out += startup_scene_objects()
    anime, anime_fields = player_anime_data()
    out.append(("l_anime_data", anime, anime_fields))
    draw, draw_fields = npc_draw_table()
    out.append(("aNPC_disc_draw_table", draw, draw_fields))
    out += menu_window_objects()
    out += hint_and_window_objects()
    out += design_calendar_diary_objects()
    out += map_window_objects()
    out += catalog_window_objects() + card_folder_window_objects() + film_window_objects()
    return out


# ---- the room's floor and a television (stages "room" and "tv") -------------
# Stand-in display lists in the disc's layout: each command a 32-bit
# command word and a 32-bit second word, kept in the low halves of the
# program's 16-byte records (converted as words; the high halves stay 0).
# They draw in screen space, so they need no vertex data: the floor model of
# room kind 0 fills the lower part of the screen with one colour, and the
# television's "on" model copies a 32 x 32 texture from segment 8 (the
# screen its draw binds) to a square of the screen.
DISPLAY_LIST_RECORDS = 128
FLOOR_MODEL = "rom_myhome1_floor_model"
FLOOR_RGB5 = (8, 20, 12)  # red, green, blue of 5 bits: (64, 160, 96) drawn
FLOOR_RECT = (0, 150, 319, 239)  # in the 320 x 240 screen of the lists
TV_INDEX = 78
TV_START_OFF = 0x1000
TV_ON_MODEL = "int_dov_tv01_on_model"
TV_SCREEN_RECT = (200, 40)  # upper left corner of the 32 x 32 screen square
TV_SCREEN_SIZE = 32
# The four pictures of the set, each one flat colour (5 bits a channel).
TV_SCREENS = {"front1": (31, 31, 0), "front2": (0, 0, 31), "front3": (31, 0, 0), "front4": (0, 31, 31)}


def fill_drawn(rgb5):
    """The 8-bit colour a 5-bit fill colour is drawn with: each channel
    moved up by three bits."""
    return tuple(c << 3 for c in rgb5)


def texel_drawn(rgb5):
    """The 8-bit colour a 5-bit texel is drawn with: each channel's top bits
    repeated below it."""
    return tuple(c << 3 | c >> 2 for c in rgb5)


def rgba5551(rgb5):
    r, g, b = rgb5
    return r << 11 | g << 6 | b << 1 | 1


def display_list(commands):
    """(bytes, fields) of a display-list object of DISPLAY_LIST_RECORDS
    records holding the (word 0, word 1) commands and then the end."""
    commands = list(commands) + [(0xDF000000, 0)]
    if len(commands) > DISPLAY_LIST_RECORDS:
        raise FixtureError("a stand-in display list holds %d commands" % len(commands))
    commands += [(0, 0)] * (DISPLAY_LIST_RECORDS - len(commands))
    data = b"".join(struct.pack(">IIII", w0, 0, w1, 0) for w0, w1 in commands)
    return data, [(0, len(data), WORD)]


def floor_list():
    ulx, uly, lrx, lry = FLOOR_RECT
    colour = rgba5551(FLOOR_RGB5)
    return display_list([
        (0xEF000000 | 0x300000, 0),  # fill cycle
        (0xF7000000, colour << 16 | colour),
        (0xF6000000 | lrx << 14 | lry << 2, ulx << 14 | uly << 2),
    ])


def tv_screen_list():
    """Loads segment 8's 32 x 32 16-bit texture and copies it to the screen
    square (copy cycle: four texels a step, so ds/dx 4 is one a pixel)."""
    size = TV_SCREEN_SIZE
    line = size * 2 // 8
    x, y = TV_SCREEN_RECT
    lrx, lry = x + size - 1, y + size - 1
    return display_list([
        (0xEF000000 | 0x200000, 0),  # copy cycle
        (0xFD000000 | 2 << 19, 0x08000000),  # 16-bit texels at segment 8, loaded as one block
        (0xF5000000 | 2 << 19, 7 << 24),
        (0xF3000000, 7 << 24 | (size * size - 1) << 12 | 2048 // line),
        (0xF5000000 | 2 << 19 | line << 9, 5 << 14 | 5 << 4),
        (0xF2000000, (size - 1) * 4 << 12 | (size - 1) * 4),
        (0xE4000000 | lrx * 4 << 12 | lry * 4, x * 4 << 12 | y * 4),
        (0xE1000000, 0),  # s, t of the upper left corner
        (0xF1000000, 4 * 1024 << 16 | 1024),  # ds/dx, dt/dy
    ])


def tv_screen_texture(rgb5):
    return struct.pack(">H", rgba5551(rgb5)) * (TV_SCREEN_SIZE * TV_SCREEN_SIZE)


def room_floor_objects():
    data, fields = floor_list()
    return [(FLOOR_MODEL, data, fields)]


def tv_objects(objs):
    """The room's third piece a television (switched off when placed), its
    screen list and its four pictures."""
    rows, row_fields = room_profile_rows({TV_INDEX: TV_START_OFF})
    out = [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
           for name, data, fields in objs]
    data, fields = tv_screen_list()
    out.append((TV_ON_MODEL, data, fields))
    for picture, rgb5 in sorted(TV_SCREENS.items()):
        out.append(("int_dov_tv01_%s_TA_tex_txt" % picture, tv_screen_texture(rgb5), None))
    return out


def tv_layout_file():
    indexes = list(ROOM_PIECE_INDEXES)
    indexes[2] = TV_INDEX
    return room_layout_file(indexes) + demo_layout_record()


# ---- the new game's path (stage "new_game") -----------------------------------
# Only the stages that ask get these: scene 19 stays the other stages'
# sandbox otherwise. The new-town host (row 101, the musician 0xD018) stands
# in the room with the house variant of the villager control actor (row 34)
# beside the room's own controllers, in front of the player (who faces +z
# and turns no further than his one frame of Talk before the host holds him
# again); he calls after 440 frames with 2503,
# whose answer "Yes" (choice 0) skips the options and ends the talk on 2504.
NEW_TOWN_HOST_PROFILE = 101
NEW_TOWN_HOST_ID = 0xD018
HOUSE_NPC_CONTROL_PROFILE = 34
NEW_TOWN_HOST_PLACE = (240, 0, 480)


def new_game_select_actors():
    records = actor_record(NEW_TOWN_HOST_PROFILE, NEW_TOWN_HOST_PLACE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    return struct.pack(">I", 1) + records


def new_game_select_ctrl_actors():
    names = ROOM_PROFILES + FIELD_ITEM_PROFILES + [HOUSE_NPC_CONTROL_PROFILE]
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


def new_game_draw_table():
    """The demo villagers' rows and the path's NPCs after them."""
    ids = DEMO_VILLAGERS + NEW_GAME_NPCS
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    rows += [bytes(8)] * (NPC_DRAW_ROWS - len(rows))
    data = b"".join(rows)
    return data, [(0, len(data), HALF)]


def new_game_messages():
    code = make_msg_archive.code
    u16 = make_msg_archive.u16
    return {
        2503: (b"A new town. Set the options?" + code("SET_CONTINUE", *u16(2504)) + code("CHOICE_ADD", *u16(0)) +
               code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")),
        2504: b"Off you go, then." + code("END"),
    }


def carriage_messages():
    """The guide's interview with its cues (order (4, 9) = 1 where a step
    waits for one) and choices, the phone call and the goodbye."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))

    def ask(text, then, n=2):
        adds = b"".join(code("CHOICE_ADD", *u16(i)) for i in range(n))
        return text + code("SET_CONTINUE", *u16(then)) + adds + code("CHOICE", 255, 0) + code("CONTINUE")

    return {
        10950: ask(b"Is the clock right?", 10951),
        10951: b"Then have a seat." + code("SET_CONTINUE", *u16(10952)) + code("CONTINUE"),
        10952: b"What is your name?" + cue + code("CONTINUE"),
        10954: ask(b"Is that your name?", 10955, 3),
        # Cue 2: "yes" makes a girl.
        10955: b"Are you a girl?" + code("ORDER", 4, 9, *u16(2)) + code("SET_CONTINUE", *u16(10956)) +
        code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE"),
        10956: b"And your town?" + cue + code("CONTINUE"),
        10980: ask(b"Is that its name?", 10982),
        10982: b"In letters?" + cue + code("CONTINUE"),
        10984: ask(b"Is that right?", 10985),
        10985: b"We are nearly there." + code("END"),
        10960: b"Hello? Yes, a new one." + code("END"),
        10961: b"Here is your stop." + cue + code("SET_CONTINUE", *u16(10962)) + code("CONTINUE"),
        10962: b"Goodbye." + code("END"),
        2013: b"Welcome to your new town!" + code("END"),
        2014: b"I will show you the houses." + code("END"),
    }


def new_game_objects(objs):
    """The objects with the new game's scene 19 in place of the sandbox's."""
    actors = new_game_select_actors()
    controls = new_game_select_ctrl_actors()
    draw, draw_fields = new_game_draw_table()
    replaced = {
        "player_select_ctrl_actor": (controls, [(0, 4, WORD), (4, 64, HALF)]),
        "aNPC_disc_draw_table": (draw, draw_fields),
    }
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in objs]
    out.append(("player_select_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]))
    return out + carriage_objects() + new_game_model_objects() + station_objects()


# Scene 15, the carriage of the first ride: the player in his seat, the
# train guide (row 57, 0xD004) at the carriage's end facing +z, the
# carriage door (row 19) and the field variant of the villager control
# actor; its exit 0 leads to the station of the town (scene 7).
TRAIN_GUIDE_PROFILE = 57
TRAIN_GUIDE_ID = 0xD004
TRAIN_DOOR_PROFILE = 19
CARRIAGE_PLAYER_PLACE = (60, 0, 290)
TRAIN_GUIDE_PLACE = (100, 0, 130)
TRAIN_DOOR_PLACE = (100, 0, 100)
STATION_SCENE = 7
STATION_DOOR_PLACE = (2180, 0, 820)
DOOR_RECORD_SIZE = 20
DOOR_RECORDS = 4
# The NPCs of the path, whose draw records the disc adds.
NEW_GAME_NPCS = [NEW_TOWN_HOST_ID, TRAIN_GUIDE_ID, 0xD00E, 0xD014, 0xD015, 0xD016, 0xD017]


def carriage_player():
    return struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, CARRIAGE_PLAYER_PLACE, (0, 0x4000, 0))


def carriage_actors():
    records = (actor_record(TRAIN_GUIDE_PROFILE, TRAIN_GUIDE_PLACE) + actor_record(TRAIN_DOOR_PROFILE, TRAIN_DOOR_PLACE) +
               bytes(16 * (ACTOR_LIST_RECORDS - 2)))
    return struct.pack(">I", 2) + records


def carriage_ctrl_actors():
    """The villager control actor, the tools manager (the guide's phone) and
    the carriage's lamp, lit until the guide has sat down."""
    names = [VILLAGER_CONTROL_PROFILE, TOOLS_PROFILE, LAMP_LIGHT_PROFILE]
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


def carriage_doors():
    """One door record (next scene, direction, exit kind, value, exit
    position, door actor, wipe) and three empty ones; its fields' runs."""
    door = struct.pack(">iBBH3hHB3x", STATION_SCENE, 0, 0, 0, *STATION_DOOR_PLACE, 0, 3)
    data = struct.pack(">I", 1) + door + bytes(DOOR_RECORD_SIZE * (DOOR_RECORDS - 1))
    fields = [(0, 4, WORD)]
    for i in range(DOOR_RECORDS):
        at = 4 + DOOR_RECORD_SIZE * i
        fields += [(at, 4, WORD), (at + 4, 2, RAW), (at + 6, 10, HALF), (at + 16, 4, RAW)]
    return data, fields


def carriage_objects():
    player, actors, controls = carriage_player(), carriage_actors(), carriage_ctrl_actors()
    doors, door_fields = carriage_doors()
    return [
        ("start_demo1_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
        ("start_demo1_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
        ("start_demo1_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
        ("start_demo1_door", doors, door_fields),
    ]


# The path's NPCs wear the disc's skeleton (a root, a body and a head, no
# display lists: they draw nothing) and play animation heads that carry only
# their length, so that the guide's waits on an animation's end and on its
# frames come true. Engine number -> (last frame, 1 when it repeats); the
# engine plays them at half speed. The enter animation passes frame 20 (the
# door), the deck's frame 9 and the door's frame 22.
NEW_GAME_ANIMES = {
    0: (16, 1),   # run
    1: (24, 1),   # walk
    6: (40, 1),   # standing in a talk
    22: (40, 1),  # wait
    23: (40, 1),  # talk
    57: (30, 0),  # the guide walks in
    58: (20, 0),  # sits down
    59: (40, 1),  # seated
    60: (20, 0),  # stands up
    61: (30, 0),  # opens the deck door
    62: (16, 0),  # steps onto the deck
    63: (16, 0),  # takes the phone out
    64: (20, 0),  # starts the call
    65: (40, 1),  # on the phone
    66: (16, 0),  # puts the phone away
}
NPC_ANIME_NUM = 252
NPC_DISC_JOINTS = 16
NEW_GAME_JOINTS = [(1, 0, (0, 0, 0)), (1, 0, (0, 20, 0)), (0, 0, (0, 18, 2))]


def new_game_anime_table():
    """aNPC_disc_anime_table: (s16 last frame, u16 repeats) by number."""
    rows = [NEW_GAME_ANIMES.get(n, (0, 0)) for n in range(NPC_ANIME_NUM)]
    return b"".join(struct.pack(">hH", *r) for r in rows)


def new_game_skeleton():
    """aNPC_disc_skeleton: the joint count, then 16 joint rows (children,
    flags, translation); its fields' runs."""
    data = struct.pack(">BB", len(NEW_GAME_JOINTS), 0)
    fields = [(0, 2, RAW)]
    for i in range(NPC_DISC_JOINTS):
        children, flags, t = NEW_GAME_JOINTS[i] if i < len(NEW_GAME_JOINTS) else (0, 0, (0, 0, 0))
        fields += [(len(data), 2, RAW), (len(data) + 2, 6, HALF)]
        data += struct.pack(">BB3h", children, flags, *t)
    return data, fields


# Scene 7, the town's field, as the new player arrives: the player (placed
# by the carriage's door record), the town's controllers as in the title
# demo, and the station master on the platform beside the arrival point.
STATION_MASTER_PROFILE = 74
STATION_MASTER_PLACE = (2140, 0, 800)


def station_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, STATION_DOOR_PLACE)
    controls = control_list()
    actors = (struct.pack(">I", 1) + actor_record(STATION_MASTER_PROFILE, STATION_MASTER_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("test_fd_npc_land_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("test_fd_npc_land_ctrl_actor", controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)]),
            ("test_fd_npc_land_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def new_game_model_objects():
    anime = new_game_anime_table()
    skeleton, skeleton_fields = new_game_skeleton()
    return [("aNPC_disc_anime_table", anime, [(0, len(anime), HALF)]),
            ("aNPC_disc_skeleton", skeleton, skeleton_fields)]


# ---- a town on the card (stage "continue") ----------------------------------
# The title finds the town on card A and goes to the player-selection room
# of the existing town (scene 27): the player held in front of the
# selection host (row 102, 0xD01F, wearing the town's villager) with the
# house variant of the villager control actor. The host's lines are those
# of looks 0 (codes from 5106): the main menu (play first), the player
# choice (its answer with order 6) and the start at home (its start point
# with order 1, the window held at a continue while the card is written);
# the game then goes to the town (scene 7), whose player
# stands at the house door the start names, with the field variant of the
# villager control actor.
SELECT_HOST_PROFILE = 102
SELECT_HOST_ID = 0xD01F
SELECT_HOST_PLACE = (240, 0, 480)
SELECT_PLAYER_PLACE = (240, 0, 400)
SELECT_MSG_BASE = 5106
# The card town's villager (make_card_fixture.py's home_town).
CARD_TOWN_VILLAGER = 0xE000
TOWN_PLAYER_PLACE = (2128, 0, 1488)
# The background-effect actor: the shaken and struck trees of the town.
EFFECTBG_PROFILE = 119


def continue_objects(objs):
    """The objects with scenes 27 and 7 filled."""
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, SELECT_PLAYER_PLACE)
    names = [HOUSE_NPC_CONTROL_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(SELECT_HOST_PROFILE, SELECT_HOST_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    town_player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, TOWN_PLAYER_PLACE)
    town_names = [VILLAGER_CONTROL_PROFILE, EFFECTBG_PROFILE]
    town_controls = struct.pack(">I32h", len(town_names), *(town_names + [0] * (32 - len(town_names))))
    ids = DEMO_VILLAGERS + [SELECT_HOST_ID]
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    draw = b"".join(rows + [bytes(8)] * (NPC_DRAW_ROWS - len(rows)))
    replaced = {"aNPC_disc_draw_table": (draw, [(0, len(draw), HALF)])}
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in objs]
    return out + [
        ("PLAYER_SELECT2_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
        ("PLAYER_SELECT2_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
        ("PLAYER_SELECT2_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
        ("test_fd_npc_land_player", town_player, [(0, 4, WORD), (4, len(town_player) - 4, HALF)]),
        ("test_fd_npc_land_ctrl_actor", town_controls, [(0, 4, WORD), (4, 64, HALF)]),
    ]


def continue_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return {
        SELECT_MSG_BASE: (b"Welcome back. What now?" + code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) +
                          code("CHOICE_ADD", *u16(2)) + code("CHOICE", 4, 9) + code("CONTINUE")),
        SELECT_MSG_BASE + 17: b"Who plays?" + code("ORDER", 4, 9, *u16(6)) + code("CHOICE", 255, 0) + code("CONTINUE"),
        # The card work starts at the order and the window waits at the
        # continue until it has answered, as the host's talk does.
        SELECT_MSG_BASE + 18: (b"Welcome home." + code("ORDER", 4, 9, *u16(1)) +
                               code("SET_CONTINUE", *u16(SELECT_MSG_BASE + 19)) + code("CONTINUE")),
        SELECT_MSG_BASE + 19: b"Off you go." + code("END"),
        # The start's card write failed (a card that cannot be written): his
        # word on it, and back to the title.
        SELECT_MSG_BASE + 33: b"The card could not be saved to." + code("END"),
    }


# ---- the first day (stage "first_day") ---------------------------------------
# The new game's disc and on from the house guide's call: his lines on the
# tour, at the houses and at the payment, whose cue (order (4, 9) = 1)
# closes the window for the inventory's hand-over.
# The station plaza (block type 14, south of the station) takes its own
# combination and layout: the four player houses in two pairs either side
# of the road the guide leads down (x 2240), doors on the road's side. Each entry:
# (unit x, unit z) in the block, item.
PLAZA_TYPE = 14
PLAZA_COMBI = 0xC0
PLAZA_LAYOUT = 205
# The station's block above it gets a combination of its own too, with a
# layout of its own (the villagers' plots there, below).
STATION_TYPE = 11
STATION_COMBI = 0xBF
STATION_LAYOUT = 206
PLAZA_HOUSES = [
    ((3, 4), 0x5800),
    ((12, 4), 0x5801),
    ((3, 9), 0x5802),
    ((12, 9), 0x5803),
]


def plaza_house_places():
    """(item, world x, world z) of each house as it stands: its unit centre
    moved 20 towards the road and 20 south."""
    out = []
    for (x, z), item in PLAZA_HOUSES:
        side = 1 if (item & 1) == 0 else -1
        out.append((item, 640 * 3 + 40 * x + 20 + 20 * side, 640 * 2 + 40 * z + 40))
    return out


def plaza_house_door(item):
    """Where the player stands to open a house's door: 40 from the unit's
    centre towards the road and 40 south."""
    (x, z), _ = next(e for e in PLAZA_HOUSES if e[1] == item)
    side = 1 if (item & 1) == 0 else -1
    return (640 * 3 + 40 * x + 20 + 40 * side, 640 * 2 + 40 * z + 20 + 40)


# The shop's railway block (west or east of the station, as the town's
# random layout puts it) takes a combination and a layout of its own: the
# first shop stands in the block's middle.
SHOP_TYPE = 65
SHOP_COMBI = 0xBE
SHOP_LAYOUT = 207
SHOP_UNIT = (8, 8)
SHOP_ITEM = 0x5804


def first_shop_place():
    """((block x, block z), world x, world z) of the first shop in the town
    the first day makes (its block west of the station): its unit centre
    moved 20 west and 20 south, as the building moves itself."""
    bx, bz = 2, 1
    return ((bx, bz), 640 * bx + 40 * SHOP_UNIT[0] + 20 - 20, 640 * bz + 40 * SHOP_UNIT[1] + 20 + 20)


# Every other block type of the town gets a plain combination too (the
# plain ground, an empty layout), so that no block of the town is left
# empty: she can walk from any block into the next and back.
PLAIN_TYPES = range(1, 111)
PLAIN_COMBI_FIRST = 1
PLAIN_LAYOUT = 208


def first_day_combi_table(landmarks=False):
    table = bytearray(room_combi_table())
    plain = [t for t in PLAIN_TYPES if t not in (PLAZA_TYPE, STATION_TYPE, SHOP_TYPE)]
    for i, t in enumerate(plain):
        struct.pack_into(">HHbx", table, 6 * (PLAIN_COMBI_FIRST + i), town_ground(t), PLAIN_LAYOUT, t)
    # Each block shows the ground of its type (town_ground_models).
    struct.pack_into(">HHbx", table, 6 * PLAZA_COMBI, town_ground(PLAZA_TYPE), PLAZA_LAYOUT, PLAZA_TYPE)
    struct.pack_into(">HHbx", table, 6 * STATION_COMBI, town_ground(STATION_TYPE), STATION_LAYOUT, STATION_TYPE)
    struct.pack_into(">HHbx", table, 6 * SHOP_COMBI, town_ground(SHOP_TYPE), SHOP_LAYOUT, SHOP_TYPE)
    if landmarks:
        put_landmark_combis(table, {SHOP_TYPE: SHOP_LAYOUT})
    return bytes(table)


def first_day_layout_file():
    """The layout file with the plaza's record after the others."""
    items = {x + 16 * z: item for (x, z), item in PLAZA_HOUSES + PLAZA_VILLAGER_PLOTS}
    station = {x + 16 * z: item for (x, z), item in STATION_VILLAGER_PLOTS}
    shop = {SHOP_UNIT[0] + 16 * SHOP_UNIT[1]: SHOP_ITEM}
    floor = {x + 16 * z: SHOP_EXIT_ITEM for x, z in SHOP_EXIT_UNITS}
    return (layout_file() + make_field_data.layout_record(PLAZA_LAYOUT, items) +
            make_field_data.layout_record(STATION_LAYOUT, station) + make_field_data.layout_record(SHOP_LAYOUT, shop) +
            make_field_data.layout_record(SHOP_FLOOR_LAYOUT, floor))


# A plot for each villager's house: four in the plaza's south row and two
# in the station's square east of the road, each house on the south edge
# of its block with its door to that edge, so that the new town's
# villagers live where the player arrives, she can meet them on the first
# day, and a walk up to one of them does not lead through a door.
PLAZA_VILLAGER_PLOTS = [((2, 14), 0x5810), ((5, 14), 0x5810), ((11, 14), 0x5810), ((14, 14), 0x5810)]
STATION_VILLAGER_PLOTS = [((11, 14), 0x5810), ((14, 14), 0x5810)]


# The villagers the new town gets in a deterministic run, who take the
# plots. Each needs its draw row, or the placement manager cannot make it;
# so does the host of the player-select room at the second start.
FIRST_DAY_VILLAGERS = [0xE0B8, 0xE035, 0xE08D, 0xE034, 0xE019, 0xE007]


# The village chief walks about his spot in the station's square, east of
# the road down to the plaza and north of the houses there: the town
# field's table of roaming actors names him in that block (no block kind:
# always there). The boot converts that table itself, so it goes in raw,
# in the disc's order.
CHIEF_ID = 0xD07F
CHIEF_BLOCK = (3, 1)
CHIEF_UNIT = (12, 7)
ACTABLE_ENTRIES = 4
OTHER_ACTOR_KIND = 255


def first_day_actable():
    """fd_npc_land_actable: the chief's entry (name, block x, z, unit x, z,
    kind, argument, block kind), then the end mark."""
    chief = struct.pack(">H2xiiBBBxh2xI", CHIEF_ID, *CHIEF_BLOCK, *CHIEF_UNIT, OTHER_ACTOR_KIND, 0, 0)
    end = struct.pack(">H22x", 0xFFFF)
    return chief + end + bytes(24 * (ACTABLE_ENTRIES - 2))


def chief_place():
    """(world x, world z) of the centre of the chief's unit."""
    return (640 * CHIEF_BLOCK[0] + 40 * CHIEF_UNIT[0] + 20, 640 * CHIEF_BLOCK[1] + 40 * CHIEF_UNIT[1] + 20)


def with_first_day_villagers(objs):
    """The objects with the town's villagers' draw rows after the path's."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            rows = [data[i:i + 8] for i in range(0, len(data), 8)]
            used = [r for r in rows if r != bytes(8)]
            used += [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF)
                     for npc_id in FIRST_DAY_VILLAGERS + [SELECT_HOST_ID, CHIEF_ID]]
            data = b"".join(used + [bytes(8)] * (len(rows) - len(used)))
        out.append((name, data, fields))
    return out


# The first house's ground floor (scene 20, the smallest size) makes the
# player; the house's door record places her at its door.
FIRST_ROOM_PLAYER_PLACE = (120, 0, 220)


def first_room_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, FIRST_ROOM_PLAYER_PLACE)
    return [("player_room_s_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)])] + lamp_room_objects()


# Her house's room keeps the lamp-light actor, which lights the room by
# night and logs its switch, and the room manager with the floor and
# wallpaper actor (ROOM_PROFILES), which build the pieces of the room's
# floor layer: a new house starts with two one-unit pieces
# (FIRST_ROOM_PIECES, furniture indexes), whose profile rows the map fills.
LAMP_LIGHT_PROFILE = 7
FIRST_ROOM_PIECES = [934, 1102]


def first_room_profile_rows():
    return room_profile_rows({index: 0 for index in FIRST_ROOM_PIECES})


def lamp_room_objects():
    names = [LAMP_LIGHT_PROFILE] + ROOM_PROFILES
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [("player_room_s_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)])]


# The first shop (scene 9): the player placed by the shop's door, the
# first-job guide (the shop owner while the first job runs, row 103, 0xD019)
# behind the counter facing her, the indoor villager control actor, the
# quest manager (which sees the job's progress) and the hand-over item.
# The shop's floor layout (the first shop's own number): the exit mat's
# units in the doorway, which send her out when she faces them from inside.
SHOP_FLOOR_LAYOUT = 34
SHOP_EXIT_ITEM = 0x4081
SHOP_EXIT_UNITS = [(3, 7)]
FIRST_JOB_GUIDE_PROFILE = 103
FIRST_JOB_GUIDE_ID = 0xD019
SHOP_GUIDE_PLACE = (160, 0, 200)
SHOP_PLAYER_PLACE = (160, 0, 300)


# The shop floor's ground (the first shop's own ground number): one ground
# record numbered so, the others left as the program has them (zero: ground
# 0). Its display lists and collision stay empty: a flat floor.
SHOP_FLOOR_GROUND = 248
GROUND_RECORDS = 294
GROUND_RECORD_SIZE = 1096  # the program's record: number, three pointers, counts, 256 words, sound sources


def shop_ground_records():
    """data_bgd: the town's ground records, the shop floor's among them."""
    return town_ground_records()


# ---- scenery: the town's ground, one flat colour by block kind ----------------
# Every ground record is numbered by its place, so that record n holds
# ground n (the shop floor's SHOP_FLOOR_GROUND among them; ground 0, the
# rooms', stays without a model). Each record's display-list pointer is the
# program's own and names its model in mFM_ground_model: the disc writes the
# record's other bytes around it, and the model's bytes whole. The town's
# combinations take a ground of their block type (town_ground, and the
# landmark grounds), and that ground's model is one square over the block
# in the colour of the type's kind: a player sees where the river, the cliffs, the sea, the railway and
# the plaza lie. Ground models are in 1/16 world units.
GROUND_MODEL_GFX = 32
GROUND_SEGMENT = 10
GROUND_SIDE = 16 * 640
GROUND_PTR_AT, GROUND_PTR_END = 8, 32  # the three pointers of a record
TOWN_GROUND_TYPES = range(1, 111)
# Ground numbers the town generation treats apart: the sea below a block
# takes the combination of a ground these map to, and the landmarks'.
SPECIAL_GROUNDS = set(range(80, 87)) | set(range(120, 170)) | {102, 108, 231, 237, SHOP_FLOOR_GROUND}
# A new town has one of four landmark blocks, each a block type's
# combination with a ground of its own: when the generated town has none,
# one block of the drawn type takes that ground's combination. The new
# game's and the first day's discs hold one combination each (at
# LANDMARK_COMBI_FIRST on), so that the town generation finds it and a new
# game starts without a warning.
LANDMARK_GROUNDS = [(65, 237), (67, 231), (68, 102), (84, 108)]  # (block type, ground)
LANDMARK_COMBI_FIRST = 0xB0


def town_ground(block_type):
    """The ground of a town block type: the type's place among the ground
    numbers from 1 that the generation does not treat apart."""
    free = [n for n in range(1, GROUND_RECORDS) if n not in SPECIAL_GROUNDS]
    return free[block_type - 1] if block_type > 0 else free[len(TOWN_GROUND_TYPES)]


def put_landmark_combis(table, layouts=None):
    """The landmark grounds' combinations, each with the plain layout or
    the one `layouts` gives its block type."""
    for i, (block_type, ground) in enumerate(LANDMARK_GROUNDS):
        layout = (layouts or {}).get(block_type, PLAIN_LAYOUT)
        struct.pack_into(">HHbx", table, 6 * (LANDMARK_COMBI_FIRST + i), ground, layout, block_type)


def town_grounds():
    """{ground number: block type} of every ground the town's blocks show."""
    out = {town_ground(t): t for t in TOWN_GROUND_TYPES}
    out[town_ground(0)] = 0
    out.update({ground: t for t, ground in LANDMARK_GROUNDS})
    return out
# Each colour has a channel of 130 or more and one of 100 or less, so that
# no ground passes for the texts' white or dark ink in the text checks, and
# any two lie more than 48 apart in some channel.
GROUND_KIND_COLOURS = {
    "grass": (72, 152, 56), "border": (40, 210, 120), "plaza": (140, 220, 40), "station": (170, 160, 96),
    "shop": (230, 110, 40), "cliff": (150, 100, 50), "river": (40, 110, 200), "sea": (220, 200, 96),
}


def ground_kind(block_type):
    """The kind of ground a block type shows (its family in the town's
    block types)."""
    t = block_type
    if t in (0, 2, 3, 4, 5, 6, 7, 8, 76, 9, 10, 61, 62, 78, 79):
        return "border"
    if t == PLAZA_TYPE:
        return "plaza"
    if t in (11, 12, 13):
        return "station"
    if t in (65, 66, 67, 68):
        return "shop"
    if 15 <= t <= 38 or 54 <= t <= 60 or 87 <= t <= 93 or 105 <= t <= 107:
        return "cliff"
    if 40 <= t <= 53 or 69 <= t <= 75:
        return "river"
    if t in (63, 64, 80, 81, 82, 84, 85, 86) or 94 <= t <= 104:
        return "sea"
    return "grass"


def ground_colour(block_type):
    return GROUND_KIND_COLOURS[ground_kind(block_type)]


def town_ground_records():
    """data_bgd: record n numbered n, its pointers left to the program."""
    record = GROUND_RECORD_SIZE
    data = bytearray(record * GROUND_RECORDS)
    fields = []
    for n in range(GROUND_RECORDS):
        at = n * record
        struct.pack_into(">H", data, at, n)
        fields += [(at, 2, HALF), (at + 2, GROUND_PTR_AT - 2, RAW), (at + GROUND_PTR_END, 4, RAW),
                   (at + GROUND_PTR_END + 4, record - GROUND_PTR_END - 4, RAW)]
    return bytes(data), fields


def ground_model(block_type):
    """One square over the block at ground height, in the type's colour."""
    model = disc_models.Model(GROUND_SEGMENT, GROUND_MODEL_GFX)
    model.colour(ground_colour(block_type))
    model.quad([(0, 0, 0), (GROUND_SIDE, 0, 0), (GROUND_SIDE, 0, GROUND_SIDE), (0, 0, GROUND_SIDE)])
    return model.data()


def town_ground_models():
    """mFM_ground_model: the town types' models; the others keep the
    program's empty lists (only the town's models are written)."""
    size = GROUND_MODEL_GFX * 16
    data = bytearray(size * GROUND_RECORDS)
    fields = []
    for n in range(GROUND_RECORDS):
        data[n * size:n * size + 16] = disc_models.gfx(*disc_models.END)
    for n, block_type in sorted(town_grounds().items()):
        body, model_fields = ground_model(block_type)
        data[n * size:(n + 1) * size] = body
        fields += [(n * size + at, length, kind) for at, length, kind in model_fields]
    return bytes(data), fields


def first_shop_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, SHOP_PLAYER_PLACE, (0, -0x8000, 0))
    names = [HOUSE_NPC_CONTROL_PROFILE, QUEST_MANAGER_PROFILE, HAND_OVER_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(FIRST_JOB_GUIDE_PROFILE, SHOP_GUIDE_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    ids = DEMO_VILLAGERS + NEW_GAME_NPCS + [FIRST_JOB_GUIDE_ID]
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    draw = b"".join(rows + [bytes(8)] * (NPC_DRAW_ROWS - len(rows)))
    ground, ground_fields = shop_ground_records()
    models, model_fields = town_ground_models()
    return [("shop01_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("data_bgd", ground, ground_fields),
            ("mFM_ground_model", models, model_fields),
            ("shop01_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("shop01_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
            ("aNPC_disc_draw_table", draw, [(0, len(draw), HALF)])]


def second_start_objects():
    """The existing town's player-select room (scene 27) as the "continue"
    stage has it, for the second start on the folder the first day left."""
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, SELECT_PLAYER_PLACE)
    names = [HOUSE_NPC_CONTROL_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(SELECT_HOST_PROFILE, SELECT_HOST_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("PLAYER_SELECT2_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("PLAYER_SELECT2_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("PLAYER_SELECT2_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def first_day_objects(objs):
    shop = first_shop_objects()
    replaced = {name: (data, fields) for name, data, fields in shop}
    out = [(name, *replaced.pop(name)) if name in replaced else (name, data, fields)
           for name, data, fields in new_game_objects(objs)]
    out = with_first_day_villagers(out + [(name, data, fields) for name, (data, fields) in replaced.items()])
    table = first_day_combi_table(landmarks=True)
    rows, row_fields = first_room_profile_rows()
    out = [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
           for name, data, fields in out]
    return ([(name, table, fields) if name == "data_combi_table" else (name, data, fields)
             for name, data, fields in out] + first_room_objects() + second_start_objects() +
            [("fd_npc_land_actable", first_day_actable(), None)])


def first_day_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))
    texts = {**new_game_messages(), **carriage_messages()}
    texts.update({
        2015: b"I run the shop here. Come along." + code("END"),
        2017: b"Here are the houses. Pick one." + code("END"),
        2018: b"Not that way. Pick a house." + code("END"),
        2019: b"Someone lives there already." + code("END"),
        2020: b"This one is free. Go in." + code("END"),
        2021: b"That house is taken." + code("END"),
        2022: b"Now the first payment, please." + cue + code("CONTINUE"),
        2027: b"The money bag, please." + cue + code("CONTINUE"),
        2080: b"Take your time." + code("END"),
        # The shop owner's greeting goes straight on to the first job: the
        # work clothes, put into her pockets.
        2030: b"Welcome to my shop!" + code("CONTINUE"),
        2033: b"Put these work clothes on." + code("END"),
        # Dressed, she talks to him again: the job is done, and the next,
        # the planting, follows in the same talk with its seeds and saplings.
        2036: b"They suit you!" + code("CONTINUE"),
        2038: b"Now plant these around town." + code("END"),
        # Everything planted, she reports back: the planting is done, and
        # as she does not know everyone in town yet, the next job is to
        # go round and greet them.
        2041: b"You planted them all!" + code("CONTINUE"),
        2081: b"Now go and say hello to everyone in town." + code("END"),
        # Everyone greeted and the chief met, she reports back: the job is
        # done, and the next is a delivery to a villager.
        2088: b"You know everyone now!" + code("CONTINUE"),
        2043: b"Now take this to a villager for me." + code("END"),
    })
    texts.update(first_day_villager_messages())
    texts.update(second_start_messages())
    return texts


# The player-select host's lines follow the looks of the villager he wears
# (40 codes for each of the six looks).
SELECT_MSG_LOOKS_STRIDE = 40


def second_start_messages():
    """The host's lines of the "continue" stage, for every looks of the
    town's villagers."""
    return {code + SELECT_MSG_LOOKS_STRIDE * looks: text for looks in range(6)
            for code, text in continue_messages().items()}


# While she works for the shop every talk with a villager is a first-job
# talk: the villager's first greeting (by its looks, the hour's part of the
# day and a drawn one of three) goes on to its question, which offers a chat
# or to leave it; leaving it, the villager says goodbye (by looks, one of
# three). The chief welcomes her the first time and greets her after that.
FIRST_GREETING_BASE = 1213
FIRST_GREETING_COUNT = 72
FIRST_JOB_QUESTION_BASE = 678
GOODBYE_BASE = 9546
CHIEF_FIRST_TALK = 15100
CHIEF_LATER_TALKS = range(15103, 15106)


def first_day_villager_messages():
    """The villagers' first greetings, their first-job question, their
    goodbyes and the chief's first talk."""
    code = make_msg_archive.code
    texts = {n: b"Oh, a new face! Nice to meet you." + code("CONTINUE")
             for n in range(FIRST_GREETING_BASE, FIRST_GREETING_BASE + FIRST_GREETING_COUNT)}
    texts.update({n: b"What can I do for you?" + code("CHOICE", 255, 0) + code("CONTINUE")
                  for n in range(FIRST_JOB_QUESTION_BASE, FIRST_JOB_QUESTION_BASE + 18)})
    texts.update({n: b"See you around!" + code("END") for n in range(GOODBYE_BASE, GOODBYE_BASE + 18)})
    texts[CHIEF_FIRST_TALK] = b"I am the village chief. Welcome!" + code("END")
    texts.update({n: b"Good to see you again." + code("END") for n in CHIEF_LATER_TALKS})
    return texts


def new_game_disc_messages():
    return {**new_game_messages(), **carriage_messages()}


# The new game's disc shows the town it arrives in: the first day's
# combinations (with the landmarks') and layouts, with the town's ground
# records and models.
def new_game_town_objects(objs):
    out = [(name, first_day_combi_table(landmarks=True), fields) if name == "data_combi_table"
           else (name, data, fields) for name, data, fields in new_game_objects(objs)]
    ground, ground_fields = town_ground_records()
    models, model_fields = town_ground_models()
    return out + [("data_bgd", ground, ground_fields), ("mFM_ground_model", models, model_fields)]


# The "continue" disc shows the ground of the card's town: its saved words
# are combination 0 (type 0, the plain border kind), which takes that
# type's ground and the empty layout; the town's ground records and models
# come with it.
def continue_town_objects(objs):
    table = bytearray(room_combi_table())
    struct.pack_into(">HHbx", table, 0, town_ground(0), PLAIN_LAYOUT, 0)
    out = [(name, bytes(table), fields) if name == "data_combi_table" else (name, data, fields)
           for name, data, fields in continue_objects(objs)]
    ground, ground_fields = town_ground_records()
    models, model_fields = town_ground_models()
    return out + [("data_bgd", ground, ground_fields), ("mFM_ground_model", models, model_fields)]


# The card's town shows its villagers walking about: the people's skeleton
# and animations, so that each villager of the draw rows wears the people's
# box in its row's colour (with_people).
def continue_people_objects(objs):
    models = new_game_model_objects()
    names = {name for name, _, _ in models}
    return [o for o in continue_town_objects(objs) if o[0] not in names] + models


# The "continue" disc whose start line ends its talk before the start point
# (stage "continue_early"): the host's talk is over while the start's card
# write has not even begun.
def continue_early_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts[SELECT_MSG_BASE + 18] = b"Welcome home. Off you go." + code("END")
    return texts


# ---- the first job's delivery (stage "errand") --------------------------------
# The first day's disc (its plaza, station and shop blocks, the shop with
# its owner and the town's controllers with the quest manager) for a town
# on card A (make_card_fixture.py's errand_town): the shop owner ends the
# reported greeting job and gives the furniture to deliver, drawn from the
# shop's furniture lists; the villager the job names offers to take it in
# its first-job talk, takes it from her pockets and gives it back as a
# present; back at the shop he ends the job and gives the letter job.
ERRAND_FURNITURE = 0x1004
ERRAND_VILLAGER_LOOKS = (0, 1)  # the card town's two villagers


def errand_goods_lists():
    """The shop's three furniture lists: one piece each, then the end."""
    out = []
    for name, size in (("mSP_ftr_list_a", 113), ("mSP_ftr_list_b", 114), ("mSP_ftr_list_c", 113)):
        data = struct.pack(">%dH" % size, ERRAND_FURNITURE, *([0] * (size - 1)))
        out.append((name, data, [(0, len(data), HALF)]))
    return out


def errand_objects(objs):
    return first_day_objects(objs) + errand_goods_lists()


def errand_messages():
    """The shop owner's lines of the job's end and start; for each looks of
    the town's villagers its greetings (first meeting and later the same
    day, each hour's kind and variant: the talk goes on to the job's
    question), the first-job question with its choices, the delivery's line
    and the thanks that ends the talk."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = first_day_messages()
    texts.update({
        2031: b"Welcome back!" + code("CONTINUE"),
        2088: b"You said hello to everyone!" + code("CONTINUE"),
        2043: b"Now take this furniture to " + code("FREE_STR", 5) + b"." + code("END"),
        2049: b"Delivered? Good." + code("ORDER", 4, 9, *u16(1)) + b" Here is a map." + code("CONTINUE"),
        2050: b"Now write a letter to " + code("FREE_STR", 5) + b"." + code("END"),
    })
    for looks in ERRAND_VILLAGER_LOOKS:
        for hour_kind in range(4):
            for n in range(3):
                texts[1213 + 12 * looks + 3 * hour_kind + n] = b"Nice to meet you!" + code("CONTINUE")
                texts[1357 + 12 * looks + 3 * hour_kind + n] = b"Hello again!" + code("CONTINUE")
        for n in range(3):
            texts[678 + 3 * looks + n] = b"What is it?" + code("CHOICE", 255, 0) + code("CONTINUE")
        texts[2287 + 2 * looks] = b"Oh, that is for me?" + code("CONTINUE")
        texts[2288 + 2 * looks] = b"Thank you! Keep it, though." + code("END")
    return texts


def errand_choices():
    """The first-job talk's answers: the job, the ten ways to chat and the
    five to leave it."""
    out = {104: b"The job"}
    out.update({n: b"Chat" for n in range(137, 147)})
    out.update({n: b"Never mind" for n in range(362, 367)})
    return out


# ---- a Wobblet in the room (stage "wobblet") ----------------------------------
# The room's third piece is Wobblet 364 (the first figure, voice 1). Its
# dance of 129 frames and the resting animation of 9 stand in as the
# animations' frame counts; the map converts numbers only, so the
# animations' tables and the skeleton's joints (pointers) stay empty and
# the figure draws its profile's models.
WOBBLET_INDEX = 364
WOBBLET_FLAG = 0x20
WOBBLET_DANCE = ("cKF_ba_r_int_hnw001", 129)
WOBBLET_REST = ("cKF_ba_r_int_hnw_off", 9)
ANIMATION_SIZE = 40  # four table pointers, the unused half and the frame count, padded
ANIMATION_FRAMES_OFFSET = 34


def stand_in_animation(frames):
    data = bytearray(ANIMATION_SIZE)
    struct.pack_into(">h", data, ANIMATION_FRAMES_OFFSET, frames)
    at = ANIMATION_FRAMES_OFFSET
    return bytes(data), [(0, at, RAW), (at, 2, HALF), (at + 2, ANIMATION_SIZE - at - 2, RAW)]


def wobblet_objects(objs):
    rows, row_fields = room_profile_rows({WOBBLET_INDEX: WOBBLET_FLAG})
    out = [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
           for name, data, fields in objs]
    for name, frames in (WOBBLET_DANCE, WOBBLET_REST):
        data, fields = stand_in_animation(frames)
        out.append((name, data, fields))
    return out


def wobblet_layout_file():
    indexes = list(ROOM_PIECE_INDEXES)
    indexes[2] = WOBBLET_INDEX
    return room_layout_file(indexes) + demo_layout_record()


# ---- a town's sights (stage "sights") ---------------------------------------
# The "continue" disc whose town runs the title demo's controllers, so the
# birth control and the structure manager make the structures of the card
# town (make_card_fixture.py's sights_town) as the player comes out; the
# card town's ground comes with it, as on the "continue" disc.
def sights_objects(objs):
    controls = control_list()
    return [(name, controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)])
            if name == "test_fd_npc_land_ctrl_actor" else (name, data, fields)
            for name, data, fields in continue_town_objects(objs)]


# ---- a sign in the winter town (stage "sign") ----------------------------------
def sign_messages():
    """The continue disc's talks and the sign's line: read, then asked
    whether to write a design on it."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[12388] = (b"A sign. Write on it?" + code("SET_CONTINUE", *u16(12390)) + code("CHOICE_ADD", *u16(0)) +
                    code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[12389] = b"Only its owners write here." + code("END")
    texts[12390] = b"Left as it is." + code("END")
    return texts


SIGN_PROFILE = 194


def sign_objects(objs):
    """The continue disc whose town also makes the sign actor, which draws
    the signs and lets the player read and put them up. The card town's
    blocks take the town's ground (continue_town_objects), so that they
    stand on the terrace their combination words name and the ball the
    player kicks comes to rest on land."""
    names = [VILLAGER_CONTROL_PROFILE, SIGN_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in continue_town_objects(objs)]


# ---- the town-tune board's link (stage "tune_link") ------------------------------
# The sign's disc whose town makes the town-tune board's control actor
# (profile 240): A facing the board opens the score; its link choice asks
# whether to read a tune card or send the card reader, then looks for a
# handheld and finds none.
TUNE_LINK_PROFILE = 240
TUNE_LINK_CHOICES = {400: b"Read a card", 401: b"Send reader", 402: b"Not now"}


def tune_link_messages():
    """The sign disc's talks, and the board's: the offer with its three
    answers (their order point 4, 9), the wait that holds the window while
    the link is looked for (the same order point), and no handheld."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = sign_messages()
    texts[15834] = (b"Link a handheld?" + code("SET_CONTINUE", *u16(15835)) + code("CHOICE_ADD", *u16(400)) +
                    code("CHOICE_ADD", *u16(401)) + code("CHOICE_ADD", *u16(402)) + code("CHOICE", 4, 9) +
                    code("CONTINUE"))
    texts[15835] = b"Looking for it..." + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[15836] = b"The card could not be read." + code("END")
    texts[15837] = b"It could not be sent." + code("END")
    texts[15839] = b"No handheld is linked." + code("END")
    texts[15840] = b"Sent. Read a card now?" + code("END")
    return texts


def tune_link_objects(objs):
    """The sign disc whose town's controllers are the villager control
    actor and the town-tune board's."""
    names = [VILLAGER_CONTROL_PROFILE, TUNE_LINK_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in continue_town_objects(objs)]


def tune_link_choices():
    return dict(TUNE_LINK_CHOICES)


# ---- the harvest festival (stage "harvest") ------------------------------------
# The continue disc whose town makes the title demo's controllers (the event
# and structure managers among them), one combination word (HARVEST_COMBI)
# of the event square's type, and the calendar's row for the harvest
# festival on the day the deterministic clock starts (1 November, all day).
# A town on card A (make_card_fixture.py's harvest_town) names that word for
# the block east of ANNA's door; the festival's tables stand there.
HARVEST_EVENT = 108
HARVEST_COMBI = 0xC2
EVENT_SQUARE_TYPE = 69
CALENDAR_ROW = 20
CALENDAR_ROWS = 119


def event_today_calendar(event):
    """mEv_calendar with one row only: the event on a date row, 1 November,
    every hour; the other rows are the program's own."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * event
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 1, 11, 1, 0, 0x00FFFFFF, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def harvest_objects(objs):
    """The continue disc's town (its ground shown, the event square's block
    in its own type's) with the harvest festival today."""
    out = continue_town_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    struct.pack_into(">HHbx", table, 6 * HARVEST_COMBI, town_ground(EVENT_SQUARE_TYPE), PLAIN_LAYOUT,
                     EVENT_SQUARE_TYPE)
    replaced = {"test_fd_npc_land_ctrl_actor": (control_list(), [(0, 4, WORD), (4, 64, HALF)]),
                "data_combi_table": (bytes(table), None)}
    calendar, fields = event_today_calendar(HARVEST_EVENT)
    return [(name, *replaced[name]) if name in replaced else (name, data, fields)
            for name, data, fields in out] + [("mEv_calendar", calendar, fields)]


# ---- the musician's show (stage "show") ---------------------------------------
# The sights disc with the concert as the day's weekly event: its calendar
# row gives the evening's hours (20:00-23:59, no date rule: a town on card A,
# make_card_fixture.py's show_town, names it the weekly event of the day the
# clock starts), the event layout puts the orange-crate stage and the
# musician on one unit of the block of ANNA's door (a draw record makes him), and the string
# archive holds the roll's lines.
SHOW_EVENT = 71
SHOW_HOURS = 0x00F00000
SHOW_BLOCK, SHOW_UNIT = (3, 2), (9, 7)
SHOW_STAGE, SHOW_MUSICIAN = 0x5842, 0xD05D
LAYOUT_ROW, LAYOUT_ROWS = 12, 32
ROLL_FIRST, ROLL_LINES = 1258, 68


def show_calendar():
    """mEv_calendar with the concert's row only: its hours, no date."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * SHOW_EVENT
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 0, 0, 0, 0, SHOW_HOURS, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def show_layout():
    """The event layout: the stage and the musician on one unit of a fixed
    block; every other row empty."""
    data = bytearray(LAYOUT_ROW * LAYOUT_ROWS)
    (bx, bz), (ux, uz) = SHOW_BLOCK, SHOW_UNIT
    for row, (kind, name) in enumerate(((0, SHOW_STAGE), (1, SHOW_MUSICIAN))):
        struct.pack_into(">8BHh", data, LAYOUT_ROW * row, SHOW_EVENT, kind, 2, bx, bz, ux, uz, 0, name, 0)
    fields = []
    for row in range(LAYOUT_ROWS):
        at = LAYOUT_ROW * row
        fields += [(at, 8, RAW), (at + 8, 2, HALF), (at + 10, 2, HALF)]
    return bytes(data), fields


def show_objects(objs):
    """The sights disc with the concert's calendar row and layout, and a
    draw record for the musician beside the continue disc's."""
    calendar, calendar_fields = show_calendar()
    layout, layout_fields = show_layout()
    ids = DEMO_VILLAGERS + [SELECT_HOST_ID, SHOW_MUSICIAN]
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    draw = b"".join(rows + [bytes(8)] * (NPC_DRAW_ROWS - len(rows)))
    out = [(name, draw, [(0, len(draw), HALF)]) if name == "aNPC_disc_draw_table" else (name, data, fields)
           for name, data, fields in sights_objects(objs)]
    return out + [("mEv_calendar", calendar, calendar_fields), ("mEvMN_layout", layout, layout_fields)]


def show_messages():
    """The continue disc's talks and the musician's: a song? (yes), which
    song? (his choice), the show, then his line as he hands the song over."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    ask = (b"Want a song?" + code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 4, 9) +
           code("CONTINUE"))
    texts.update({n: ask for n in (7060, 7061, 7072)})
    texts.update({
        7059: b"Evening." + code("END"),
        7064: (b"Any wish?" + code("ORDER", 4, 9, *u16(2)) + code("CHOICE_ADD", *u16(0)) +
               code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")),
        7069: b"Then " + code("ITEM_STR", 1) + b"." + code("END"),
        7071: b"Keep it." + code("END"),
    })
    return texts


def show_strings():
    """The roll's lines: line n reads "ROLL n"."""
    return {ROLL_FIRST + n: b"ROLL %d" % n for n in range(ROLL_LINES)}


# ---- the snowman event (stage "snow") ------------------------------------------
# The continue disc whose town makes the title demo's controllers and whose
# calendar holds the snowman event today: the event manager puts its two
# snowballs in the first block clear of events (block 1, 1).
SNOW_EVENT = 62


def snow_objects(objs):
    calendar, fields = event_today_calendar(SNOW_EVENT)
    return [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in continue_town_objects(objs)] + [
                ("mEv_calendar", calendar, fields)]


# ---- the turnip seller (stage "turnips") ---------------------------------------
# The continue disc whose town makes the title demo's controllers (the event
# manager and the hand-over item among them), with the turnip seller's
# event in the calendar today and the event manager's table naming her in
# ANNA's block, a little south-east of her door: she wanders from there.
# Her draw row puts her on the disc's people skeleton. Her talk: the offer
# with its four answers (10, 50, 100, none), the sale's results, and after
# a sale the offer of another.
TURNIP_EVENT = 69
TURNIP_SELLER_ID = 0xD007
TURNIP_SELLER_BLOCK = (3, 2)
TURNIP_SELLER_UNIT = (8, 8)
EVENT_NPC_ROW = 1
FIXED_SITE = 2
TURNIP_BYE = 1790
TURNIP_CHOICES = (700, 701, 702, 703)


def event_layout(rows):
    """mEvMN_layout with the given rows (event, kind, site, block x, z, unit
    x, z, name, angle) and nothing else."""
    data = bytearray(12 * 32)
    for i, (event, kind, site, bx, bz, ux, uz, name, angle) in enumerate(rows):
        struct.pack_into(">8BHh", data, 12 * i, event, kind, site, bx, bz, ux, uz, 0, name, angle)
    fields = []
    for i in range(32):
        fields += [(12 * i, 8, RAW), (12 * i + 8, 4, HALF)]
    return bytes(data), fields


def with_draw_rows(objs, ids):
    """The objects with draw rows for the NPC ids after the rows in use."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            rows = [data[i:i + 8] for i in range(0, len(data), 8)]
            used = [r for r in rows if r != bytes(8)]
            used += [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
            data = b"".join(used + [bytes(8)] * (len(rows) - len(used)))
        out.append((name, data, fields))
    return out


def event_npc_objects(objs, event, npc_id, block, unit):
    """The continue disc's town (its ground shown) with the title demo's
    controllers, the event in the calendar today and the event manager
    placing the NPC at a fixed unit; the NPC has a draw row, the people's
    skeleton and animations and their models."""
    calendar, calendar_fields = event_today_calendar(event)
    layout_rows, layout_fields = event_layout([(event, EVENT_NPC_ROW, FIXED_SITE, *block, *unit, npc_id, 0)])
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    out += [("mEv_calendar", calendar, calendar_fields), ("mEvMN_layout", layout_rows, layout_fields)]
    # The people's skeleton and animations, so that the NPC has a model.
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_people(with_draw_rows(out, [npc_id]))


# ---- the radio exercise's morning (stage "radio") ---------------------------------
# The continue disc's town with the radio exercise (event 35) today at every
# hour: the block east of ANNA's door is the shrine block (a card's block
# names the combination word RADIO_COMBI, of the shrine's block type), where
# the event manager places the five exercisers in a row; each has a draw row.
# The sound has the synthetic audio ROM of make_audiorom.py with its table of
# contents, so the morning's music (the exercise music's sequence) plays and
# its counter runs: every sequence of that ROM waits a tick and loops.
RADIO_EVENT = 35
RADIO_COMBI, RADIO_BLOCK_TYPE = 0xE4, 66
RADIO_BLOCK = (4, 2)
RADIO_EXERCISERS = ((0xD04E, (8, 6)), (0xD04F, (5, 9)), (0xD050, (7, 9)), (0xD051, (9, 9)), (0xD052, (11, 9)))
AUDIO_TOC_OBJECTS = (("AudioseqHeaderStart", 24 + 353 * 24), ("AudiobankHeaderStart", 24 + 176 * 24),
                     ("AudiowaveHeaderStart", 24 + 4 * 24), ("AudiodataHeaderStart", 24 + 3 * 24),
                     ("AudiomapHeaderStart", 1424))


def audio_toc_objects():
    """The synthetic ROM's table of contents as the engine's own tables (the
    builder writes them in the program's layout)."""
    _, toc = make_audiorom.build()
    out, at = [], 0
    for name, size in AUDIO_TOC_OBJECTS:
        out.append((name, toc[at:at + size], None))
        at += size
    if at != len(toc):
        raise FixtureError("the audio table of contents holds %d bytes, the program's tables %d" % (len(toc), at))
    return out


def radio_objects(objs):
    calendar, calendar_fields = event_today_calendar(RADIO_EVENT)
    bx, bz = RADIO_BLOCK
    layout_rows, layout_fields = event_layout([(RADIO_EVENT, EVENT_NPC_ROW, FIXED_SITE, bx, bz, ux, uz, npc_id, 0)
                                               for npc_id, (ux, uz) in RADIO_EXERCISERS])
    out = []
    for name, data, fields in continue_town_objects(objs):
        if name == "test_fd_npc_land_ctrl_actor":
            data, fields = control_list(), [(0, 4, WORD), (4, 64, HALF)]
        elif name == "data_combi_table":
            data = with_combination(data, RADIO_COMBI, RADIO_BLOCK_TYPE)
        out.append((name, data, fields))
    out += [("mEv_calendar", calendar, calendar_fields), ("mEvMN_layout", layout_rows, layout_fields)]
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    anime = radio_anime_data()
    out = [(name, *anime) if name == "l_anime_data" else (name, data, fields) for name, data, fields in out]
    return with_draw_rows(out, [npc_id for npc_id, _ in RADIO_EXERCISERS])


# The player's exercise moves (body animations 144-155), in frames: a move
# played once must end for the next to start.
RADIO_ANIME_FRAMES = {index: 60 for index in range(144, 156)}


def radio_anime_data():
    """l_anime_data with the exercise moves' frame counts beside the others'."""
    saved = dict(PLAYER_ANIME_FRAMES)
    try:
        PLAYER_ANIME_FRAMES.update(RADIO_ANIME_FRAMES)
        return player_anime_data()
    finally:
        PLAYER_ANIME_FRAMES.clear()
        PLAYER_ANIME_FRAMES.update(saved)


def sound_files(res, extra):
    """The files with the synthetic audio ROM (its tables: audio_toc_objects)."""
    rom, _ = make_audiorom.build()
    return res, [(name, rom if name == "audiorom.img" else data) for name, data in extra]


def with_sound(objects_of):
    """A variant's objects with the synthetic audio ROM's tables."""
    return lambda objs: objects_of(objs) + audio_toc_objects()


def turnips_objects(objs):
    return event_npc_objects(objs, TURNIP_EVENT, TURNIP_SELLER_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)


def turnip_offer(text):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    out = text + code("SET_CONTINUE", *u16(TURNIP_BYE))
    for c in TURNIP_CHOICES:
        out += code("CHOICE_ADD", *u16(c))
    return out + code("CHOICE", 4, 9) + code("CONTINUE")


def turnips_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts[1789] = turnip_offer(b"Turnips! How many?")
    texts[1816] = turnip_offer(b"Back for turnips?")
    texts[TURNIP_BYE] = b"See you next Sunday." + code("END")
    for n, line in ((1807, b"Your pockets are full."), (1808, b"Not enough money."),
                    (1814, b"No room for more."), (1815, b"You cannot pay that.")):
        texts[n] = line + code("END")
    # Bought: the hand-over is reached (order (4, 1) = 2), then she offers more.
    texts[1809] = turnip_offer(b"Here you are." + code("ORDER", 4, 1, 0, 2) + b" More?")
    return texts


def turnips_choices():
    return dict(zip(TURNIP_CHOICES, (b"10 turnips", b"50 turnips", b"100 turnips", b"No thanks")))


# ---- the castaway on the beach (stage "castaway") -----------------------------
# The continue disc whose town makes the title demo's controllers, with the
# event manager's table naming the castaway (the weekly visitor, whom the
# script's SPEVENT 68 brings) lying in ANNA's block south-east of her door,
# one piece in the visitors' furniture list for his gift, and his lines:
# lying he mumbles or stirs, risen he speaks first and offers the gift,
# thanks her, and afterwards only chats.
CASTAWAY_EVENT = 68
CASTAWAY_ID = 0xD064
CASTAWAY_GIFT = 0x1004


# His animations' frame counts (last frame, repeats): lying and its talk
# loop, getting up plays once, so that he rises when it ends.
CASTAWAY_ANIMES = {118: (30, 0), 119: (16, 1), 120: (16, 1)}


def castaway_objects(objs):
    kept = [(name, data, fields) for name, data, fields in
            event_npc_objects(objs, CASTAWAY_EVENT, CASTAWAY_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)
            if name not in ("mEv_calendar", "aNPC_disc_anime_table")]
    rows = [CASTAWAY_ANIMES.get(n, NEW_GAME_ANIMES.get(n, (0, 0))) for n in range(NPC_ANIME_NUM)]
    anime = b"".join(struct.pack(">hH", *r) for r in rows)
    gifts = struct.pack(">21H", CASTAWAY_GIFT, *([0] * 20))
    return kept + [("mSP_ftr_list_visitor", gifts, [(0, len(gifts), HALF)]),
                   ("aNPC_disc_anime_table", anime, [(0, len(anime), HALF)])]


def castaway_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts[9208] = b"Ugh... water..." + code("END")
    for n in range(9209, 9214):
        texts[n] = b"Mmm... zzz..." + code("END")
    for n in range(9214, 9220):
        texts[n] = b"You saved me! Thanks!" + code("CONTINUE")
    texts[9220] = b"Take this, please." + code("CONTINUE")
    texts[9221] = b"I still owe you this." + code("CONTINUE")
    texts[9222] = b"A small thanks." + code("END")
    texts[9223] = b"Now we are even." + code("END")
    texts[9224] = b"Your pockets are full." + code("END")
    texts[9225] = b"Still no room, huh?" + code("END")
    for n in range(9226, 9232):
        texts[n] = b"Nice town you have." + code("END")
    return texts


# ---- the night ghost (stage "ghost") -------------------------------------------
# The continue disc whose town makes the title demo's controllers, with the
# event manager's table placing the ghost in ANNA's block south-east of her
# door on his night (the script's EVENT 114 puts it on today's list; the
# calendar gives his hours and no date), a
# draw row for him and his lines: the greeting, the goodbye when she walks
# off, the request for his lights, the 4:00 farewell and his talk after the
# request.
GHOST_EVENT = 114
GHOST_ID = 0xD06F


GHOST_HOURS = 0x0000001F  # 0:00 to 4:59: at 4:00 he takes his leave himself


def ghost_calendar():
    """mEv_calendar whose ghost row names his hours and no date of its own."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * GHOST_EVENT
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 0, 0, 0, 0, GHOST_HOURS, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def ghost_objects(objs):
    return [(name, data, fields) for name, data, fields in
            event_npc_objects(objs, GHOST_EVENT, GHOST_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)
            if name != "mEv_calendar"] + [("mEv_calendar", *ghost_calendar())]


def ghost_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    for n in range(11987, 11992):
        texts[n] = b"Boo! Oh, a visitor." + code("END")
    for n in range(11992, 11997):
        texts[n] = b"Going already?" + code("END")
    for n in range(11997, 12002):
        texts[n] = b"Dawn is near. Farewell!" + code("END")
    for n in range(12002, 12007):
        texts[n] = b"I lost five lights. Find them?" + code("END")
    for n in range(12007, 12012):
        texts[n] = b"Any lights yet?" + code("END")
    return texts


# ---- the museum's aquarium (stage "aquarium") ----------------------------------
# The sights disc (the card town's structures made as she comes out) with the
# museum's entrance hall (scene 35) and its aquarium room (scene 39). The
# card town (make_card_fixture.py's museum_town) has the museum east of her
# door: she walks in by its door into the hall, whose north wall holds the
# aquarium's door (exit item 0x4003, the hall's fourth door record). The
# aquarium's control list makes the aquarium actor. Each room is one block
# of flat floor (ground 0) with a layout of its own, through combination
# words the scene table names past the town's (the count raised to hold
# them). The signs' talk: each fish shown, given by a player or by one who
# has left, with "Next" while more follow.
MUSEUM_ENTRANCE_SCENE = 35
AQUARIUM_SCENE = 39
AQUARIUM_PROFILE = 186
MUSEUM_ENTRANCE_COMBI = 0x116
AQUARIUM_COMBI = 0x11A
MUSEUM_ENTRANCE_LAYOUT = 209
AQUARIUM_LAYOUT = 210
AQUARIUM_DOOR = 3  # the hall's door record that leads to the aquarium
AQUARIUM_EXIT_UNITS = [(x, 2) for x in range(4, 9)]
AQUARIUM_ENTRY_PLACE = (200, 0, 610)     # inside the aquarium's south door
HALL_RETURN_PLACE = (240, 0, 160)        # back in the hall, before that door
AQUARIUM_BACK_UNITS = [(15, 15)]
HALL_OUT_UNITS = [(x, 15) for x in range(4, 9)]
AQUARIUM_NEXT_CHOICE = 120
AQUARIUM_TEXTS = {
    12191: b"A fish from NAME.",
    12192: b"A fish from a past friend.",
    12193: b"No fish here yet.",
    12194: b"A fish from NAME.",
    12195: b"A fish from a past friend.",
}


def aquarium_texts():
    """The signs' lines as the window shows them: the donor's name fills
    its six places."""
    return {n: t.replace(b"NAME", b"ANNA  ") for n, t in AQUARIUM_TEXTS.items()}


def aquarium_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    for n, text in AQUARIUM_TEXTS.items():
        line = text.replace(b"NAME", code("FREE_STR", 0))
        if n in (12194, 12195):
            # The window waits at the continue; the aquarium answers "Next"
            # with the next fish's line.
            line += (code("CHOICE_ADD", *u16(AQUARIUM_NEXT_CHOICE)) + code("CHOICE_ADD", *u16(41)) +
                     code("CHOICE", 255, 0) + code("CONTINUE"))
        else:
            line += code("END")
        texts[n] = line
    return texts


def aquarium_choices():
    return {AQUARIUM_NEXT_CHOICE: b"Next"}


def scene_door_list(doors):
    """A scene's door list: (index, next scene, direction, exit position)
    records, the others empty; its fields' runs."""
    data = bytearray(4 + DOOR_RECORD_SIZE * DOOR_RECORDS)
    struct.pack_into(">I", data, 0, max(i for i, *_ in doors) + 1)
    for i, scene, direction, place in doors:
        struct.pack_into(">iBBH3hHB3x", data, 4 + DOOR_RECORD_SIZE * i, scene, direction, 0, 0, *place, 0, 3)
    fields = [(0, 4, WORD)]
    for i in range(DOOR_RECORDS):
        at = 4 + DOOR_RECORD_SIZE * i
        fields += [(at, 4, WORD), (at + 4, 2, RAW), (at + 6, 10, HALF), (at + 16, 4, RAW)]
    return bytes(data), fields


def room_scene_objects(scene, player_place, controls, doors):
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, player_place, (0, -0x8000, 0))
    names = struct.pack(">I32h", len(controls), *(controls + [0] * (32 - len(controls))))
    actors = struct.pack(">I", 0) + bytes(16 * ACTOR_LIST_RECORDS)
    door_data, door_fields = scene_door_list(doors)
    return [(scene + "_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            (scene + "_ctrl_actor", names, [(0, 4, WORD), (4, 64, HALF)]),
            (scene + "_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
            (scene + "_door", door_data, door_fields)]


def aquarium_combi_table(table):
    table = bytearray(table)
    struct.pack_into(">HHbx", table, 6 * MUSEUM_ENTRANCE_COMBI, 0, MUSEUM_ENTRANCE_LAYOUT, 0)
    struct.pack_into(">HHbx", table, 6 * AQUARIUM_COMBI, 0, AQUARIUM_LAYOUT, 0)
    return bytes(table)


def aquarium_objects(objs):
    out = []
    for name, data, fields in sights_objects(objs):
        if name == "data_combi_table":
            data = aquarium_combi_table(data)
        elif name == "data_combi_table_number":
            data = struct.pack(">I", AQUARIUM_COMBI + 1)
        out.append((name, data, fields))
    hall_entry = (240, 0, 440)
    out += room_scene_objects("museum_entrance", hall_entry, [HOUSE_NPC_CONTROL_PROFILE],
                              [(AQUARIUM_DOOR, AQUARIUM_SCENE, 4, AQUARIUM_ENTRY_PLACE)] + museum_rooms_doors())
    out += room_scene_objects("museum_fish", AQUARIUM_ENTRY_PLACE, [HOUSE_NPC_CONTROL_PROFILE, AQUARIUM_PROFILE],
                              [(0, MUSEUM_ENTRANCE_SCENE, 4, HALL_RETURN_PLACE)])
    return out + aquarium_shape_objects() + aquarium_pond_objects()


def aquarium_layout_file():
    hall = {x + 16 * z: 0x4000 + AQUARIUM_DOOR for x, z in AQUARIUM_EXIT_UNITS}
    hall.update({x + 16 * z: 0x4080 for x, z in HALL_OUT_UNITS})
    hall.update(museum_rooms_hall_exits())
    room = {x + 16 * z: 0x4000 for x, z in AQUARIUM_BACK_UNITS}
    return (layout_file() + make_field_data.layout_record(MUSEUM_ENTRANCE_LAYOUT, hall) +
            make_field_data.layout_record(AQUARIUM_LAYOUT, room))


# ---- the aquarium's fish and weeds: the program's plain shapes ----------------
# Each fish skeleton wears the plain shape of its own that the program keeps
# (shape k is fish k's, then the three weeds'): a chain of 6 to 9 joints (the
# root, the body that wears the model, the tail's joints behind it), a body
# box the size of the fish's body with a thinner tail box, in a colour of
# its own, and an animation of two keys that swings the body a little. The
# weeds stand as tall green boxes. The disc fills the skeletons' and
# animations' counts and the shapes' bytes; the pointers are the program's.
# (skeleton, animation, scale, body height, body length) of each fish row.
AQUARIUM_FISH_ROWS = [
    ("funa_a1", "funa_a1", 0.01, 3.8, 7.5), ("hera_a1", "hera_a1", 0.01, 4.6, 7.0),
    ("koi_a1", "koi_a1", 0.01, 6.0, 10.6), ("nisiki_a1", "nisiki_a1", 0.01, 6.0, 10.7),
    ("namazu_a1", "namazu_a1", 0.011, 6.0, 13.6), ("bass_a1", "bass_a1", 0.011, 3.0, 8.0),
    ("bassm_a1", "bassm_a1", 0.011, 4.7, 9.8), ("bassl_a1", "bassl_a1", 0.011, 5.5, 12.0),
    ("gill_a1", "gill_a1", 0.01, 4.3, 6.1), ("onamazu_a1", "onamazu_a1", 0.012, 7.6, 19.4),
    ("raigyo_a1", "raigyo_a1", 0.012, 9.6, 20.8), ("nigoi_a1", "nigoi_a1", 0.01, 4.8, 10.5),
    ("ugui_a1", "ugui_a1", 0.01, 3.0, 10.6), ("oikawa_a1", "oikawa_a1", 0.01, 2.5, 7.0),
    ("tanago_a1", "tanago_a1", 0.01, 3.5, 6.0), ("dojyo_a1", "dojyo_a1", 0.01, 4.0, 6.4),
    ("wakasa_a1", "wakasa_a1", 0.01, 2.0, 6.0), ("ayu_a1", "ayu_a1", 0.01, 3.0, 9.8),
    ("yamame_a1", "yamame_a1", 0.01, 3.5, 9.3), ("iwana_a1", "iwana_a1", 0.01, 2.5, 10.6),
    ("niji_a1", "niji_a1", 0.01, 2.5, 8.8), ("ito_a1", "ito_a1", 0.012, 6.1, 19.8),
    ("sake_a1", "sake_a1", 0.014, 6.2, 15.0), ("kingyo_a1", "kingyo_a1", 0.008, 2.2, 4.9),
    ("pirania_a1", "pirania_a1", 0.012, 4.2, 7.0), ("aroana_a1", "aroana_a1", 0.013, 5.0, 13.4),
    ("unagi_a1", "unagi_a2", 0.0095, 3.4, 15.0), ("donko_a1", "donko_a1", 0.012, 3.3, 8.0),
    ("angel_a1", "angel_a1", 0.01, 5.1, 6.0), ("gupi_a1", "gupi_a1", 0.008, 2.7, 4.9),
    ("demekin_a1", "demekin_a1", 0.008, 2.5, 4.9), ("kaseki_a1", "kaseki_a1", 0.016, 7.1, 22.8),
    ("zari", "zari", 0.0165, 5.8, 10.4), ("kaeru_a1", "kaeru_a1", 0.01, 1.0, 1.0),
    ("medaka_a1", "medaka_a1", 0.008, 1.5, 3.9), (None, None, 0.01, 4.0, 5.5),
    ("suzuki_a1", "suzuki_a1", 0.012, 4.0, 11.5), ("tai_a1", "tai_a1", 0.01, 6.0, 11.4),
    ("isidai_a1", "isidai_a1", 0.01, 5.0, 10.9), ("pira_a1", "pira_a1", 0.012, 9.3, 31.5),
    ("hari_a1", "hari_a1", 0.01, 3.3, 8.5), ("hirame_a1", "hirame_a1", 0.01, 1.3, 11.5),
    ("ika_a1", "ika_a1", 0.0125, 1.6, 6.8), ("kajiki_a1", "kajiki_a1", 0.01, 5.3, 18.5),
    ("karei_a1", "karei_a1", 0.01, 1.3, 11.5), ("tako_a1", "tako_a1", 0.01, 5.0, 11.5),
    ("tatu_a1", "tatu_a1", 0.01, 5.3, 5.5), ("aji_a1", "aji_a1", 0.01, 4.0, 9.5),
]
AQUARIUM_WEEDS = 3
AQUARIUM_SHAPE_NUM = len(AQUARIUM_FISH_ROWS) + AQUARIUM_WEEDS
AQUARIUM_JOINT_MAX = 9
AQUARIUM_SHAPE_KEYS = 12
AQUARIUM_SHAPE_CHANNELS = 3 + 3 * AQUARIUM_JOINT_MAX
AQUARIUM_FISH_FRAMES, AQUARIUM_WEED_FRAMES = 40, 80
AQUARIUM_SWING = 100  # tenths of a degree either way
AQUARIUM_WEED_COLOUR = (30, 110, 40)
AQUARIUM_WEED_SIZE = (300, 6000)  # width and height in model units (a hundredth of the room's)


def aquarium_fish_colour(k):
    """Fish k's own colour: a full hue, neighbours in the table far apart."""
    r, g, b = colorsys.hsv_to_rgb((k * 29 % 48) / 48.0, 1.0, 1.0)
    return tuple(int(round(255 * c)) for c in (r, g, b))


def aquarium_fish_joints(k):
    return 6 + k % 4


def aquarium_fish_boxes(k):
    """Fish k's body and tail boxes in model units, facing +z."""
    _, _, scale, height, length = AQUARIUM_FISH_ROWS[k]
    h, l_ = int(height / scale) // 2, int(length / scale) // 2
    w = max(h // 2, 1)
    colour = aquarium_fish_colour(k)
    tail = max(l_ // 3, 1)
    return [((-w, -h, -l_), (w, h, l_), colour),
            ((-max(w // 3, 1), -h * 2 // 3, -l_ - tail), (max(w // 3, 1), h * 2 // 3, -l_), colour)]


def aquarium_shape_joint_rows(k):
    """(children, translation) of the shape's joints."""
    if k >= len(AQUARIUM_FISH_ROWS):
        n, step = 6, (0, AQUARIUM_WEED_SIZE[1] // 5, 0)
    else:
        _, _, scale, _, length = AQUARIUM_FISH_ROWS[k]
        n = aquarium_fish_joints(k)
        step = (0, 0, -int(length / scale) // (2 * (n - 2)))
    rows = [(1, (0, 0, 0)), (1, (0, 0, 0))]
    rows += [(1 if i + 1 < n else 0, step) for i in range(2, n)]
    return rows


def aquarium_shape_objects():
    """The fish's and weeds' skeleton and animation counts and the plain
    shapes' joint tables, models and animation tables."""
    out = []
    weeds = ["obj_museum5_kusa%d" % (i + 1) for i in range(AQUARIUM_WEEDS)]
    for k in range(AQUARIUM_SHAPE_NUM):
        if k < len(AQUARIUM_FISH_ROWS):
            skeleton, animation = AQUARIUM_FISH_ROWS[k][:2]
            if skeleton is None:
                continue
            skeleton, animation = "act_mus_" + skeleton, "act_mus_" + animation
            frames = AQUARIUM_FROG_FRAMES if k == AQUARIUM_FROG else AQUARIUM_FISH_FRAMES
        else:
            skeleton = animation = weeds[k - len(AQUARIUM_FISH_ROWS)]
            frames = AQUARIUM_WEED_FRAMES
        joints = len(aquarium_shape_joint_rows(k))
        out.append(("cKF_bs_r_" + skeleton, struct.pack(">BB14x", joints, 1), [(0, 2, RAW)]))
        # Only the frame count: the tables' addresses stay the program's.
        data = stand_in_animation(frames)[0]
        out.append(("cKF_ba_r_" + animation, data, [(ANIMATION_FRAMES_OFFSET, 2, HALF)]))
    table, fields = b"", []
    flags, keys, counts = b"", b"", b""
    for k in range(AQUARIUM_SHAPE_NUM):
        rows = aquarium_shape_joint_rows(k)
        for i in range(AQUARIUM_JOINT_MAX):
            children, t = rows[i] if i < len(rows) else (0, (0, 0, 0))
            fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
            table += bytes(8) + struct.pack(">BB3h", children, 0, *t)
        # Joint 1's y rotation keyed: two keys, from one side to the other.
        flags += bytes([0, 0x02]) + bytes(AQUARIUM_JOINT_MAX - 1)
        last = AQUARIUM_WEED_FRAMES if k >= len(AQUARIUM_FISH_ROWS) else AQUARIUM_FISH_FRAMES
        key_rows = [(1, -AQUARIUM_SWING, 0), (last, AQUARIUM_SWING, 0)]
        keys += b"".join(struct.pack(">3h", *r) for r in key_rows) + bytes(2 * (AQUARIUM_SHAPE_KEYS - 6))
        counts += struct.pack(">h", 2) + bytes(2 * (AQUARIUM_SHAPE_CHANNELS - 1))
    out.append(("mfish_shape_joints", table, fields))
    out.append(("mfish_shape_anime_flags", flags, [(0, len(flags), RAW)]))
    out.append(("mfish_shape_anime_keys", keys, [(0, len(keys), HALF)]))
    out.append(("mfish_shape_anime_key_counts", counts, [(0, len(counts), HALF)]))
    weed = AQUARIUM_WEED_SIZE
    shapes = [aquarium_fish_boxes(k) for k in range(len(AQUARIUM_FISH_ROWS))]
    shapes += [[((-weed[0] // 2, 0, -weed[0] // 2), (weed[0] // 2, weed[1], weed[0] // 2), AQUARIUM_WEED_COLOUR)]] * \
        AQUARIUM_WEEDS
    return out + shape_objects("mfish_shape_model", shapes)


# The frog's pond: the frog's idle and croak animations short (at half speed
# a loop of AQUARIUM_FROG_FRAMES frames lasts twice that, so the idle's 1 to
# 8 loops end within 400 frames and a croak comes), the lily pads' skeleton
# of ten joints in a chain whose joints 4, 7 and 9 (the pads) wear a flat
# green box each and sit where the ripples rise (joint 9, the frog's pad,
# under the frog's first place), and the jellyfish's bell and foot and the
# octopus's pot as plain boxes.
AQUARIUM_FROG = 33
AQUARIUM_FROG_FRAMES = 10
AQUARIUM_HASU_JOINTS, AQUARIUM_HASU_PADS = 10, (7, 4, 9)
AQUARIUM_HASU_POS = (420.0, 220.0)
# World offsets from the pads' place of pad joints 7, 4 and 9.
AQUARIUM_HASU_PAD_PLACES = {7: (-8.7, -36.3), 4: (-3.3, -17.7), 9: (33.9, 30.4)}
AQUARIUM_HASU_COLOUR = (40, 150, 60)
AQUARIUM_JELLY_COLOUR = (200, 200, 255)
AQUARIUM_POT_COLOUR = (150, 80, 40)


def aquarium_pad_joint_rows():
    """(children, translation) of the pads' chain in model units: the pads
    are drawn turned half round and at a hundredth of their size."""
    rows, at = [], (0, 0)
    for j in range(AQUARIUM_HASU_JOINTS):
        t = (0, 0, 0)
        if j in AQUARIUM_HASU_PAD_PLACES:
            wx, wz = AQUARIUM_HASU_PAD_PLACES[j]
            local = (int(round(-wx * 100)), int(round(-wz * 100)))
            t = (local[0] - at[0], 0, local[1] - at[1])
            at = local
        rows.append((1 if j + 1 < AQUARIUM_HASU_JOINTS else 0, t))
    return rows


def aquarium_pond_objects():
    out = [("cKF_ba_r_act_mus_kaeru_a1_big", stand_in_animation(AQUARIUM_FROG_FRAMES)[0],
            [(ANIMATION_FRAMES_OFFSET, 2, HALF)]),
           ("cKF_bs_r_obj_museum5_hasu", struct.pack(">BB14x", AQUARIUM_HASU_JOINTS, len(AQUARIUM_HASU_PADS)),
            [(0, 2, RAW)]),
           ("cKF_ba_r_obj_museum5_hasu", stand_in_animation(AQUARIUM_FISH_FRAMES)[0],
            [(ANIMATION_FRAMES_OFFSET, 2, HALF)])]
    table, fields = b"", []
    for children, t in aquarium_pad_joint_rows():
        fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
        table += bytes(8) + struct.pack(">BB3h", children, 0, *t)
    out.append(("mfish_hasu_joints", table, fields))
    pad = [((-700, 0, -700), (700, 100, 700), AQUARIUM_HASU_COLOUR)]
    out += shape_objects("mfish_hasu_model", [pad] * len(AQUARIUM_HASU_PADS))
    jelly = 100 * 4 // 2
    out += shape_objects("act_mus_kurage_sakana_body_model",
                         [[((-jelly, 0, -jelly), (jelly, jelly, jelly), AQUARIUM_JELLY_COLOUR)]])
    out += shape_objects("act_mus_kurage_sakana_foot_model",
                         [[((-jelly // 2, -jelly, -jelly // 2), (jelly // 2, 0, jelly // 2), AQUARIUM_JELLY_COLOUR)]])
    out += shape_objects("obj_takotubo_model", [[((-600, 0, -600), (600, 900, 600), AQUARIUM_POT_COLOUR)]])
    return out


# ---- the museum's other rooms (stage "museum_rooms") ---------------------------
# The aquarium disc's hall holds three more doors in its north wall, west to
# east: the painting gallery (scene 36, the hall's first door record), the
# insect room (38, the third) and the fossil room (37, the second), beside
# the aquarium's. Each room is one block of flat floor with a layout of its
# own, reached through its combination word, entered at its south side and
# left by the row of exit units along its south edge (the room's one door
# record, back to the hall before that room's door). The gallery and the
# fossil room are their actors alone (the fossils' stands and the fossils
# the display record shows are put on the layer as the room is entered;
# the fossil room's room manager, which builds them, is added further on);
# the insect room has the insects' actor and the front walls' actor. Back
# in the hall she faces south, away from the doors.
MUSEUM_PICTURE_SCENE, MUSEUM_FOSSIL_SCENE, MUSEUM_INSECT_SCENE = 36, 37, 38
MUSEUM_PICTURE_PROFILE, MUSEUM_FOSSIL_PROFILE, MUSEUM_INSECT_PROFILE, MUSEUM_INDOOR_PROFILE = 184, 192, 187, 211
# scene: (combination word, layout, hall door record, hall exit units,
# entry place, hall return place, control actors)
MUSEUM_ROOMS = {
    MUSEUM_PICTURE_SCENE: (0x117, 221, 0, [(1, 2), (2, 2)], (340, 0, 560), (60, 0, 160),
                           [MUSEUM_PICTURE_PROFILE]),
    MUSEUM_FOSSIL_SCENE: (0x118, 222, 1, [(13, 2), (14, 2)], (260, 0, 560), (540, 0, 160),
                          [MUSEUM_FOSSIL_PROFILE]),
    MUSEUM_INSECT_SCENE: (0x119, 223, 2, [(10, 2), (11, 2)], (180, 0, 560), (420, 0, 160),
                          [MUSEUM_INSECT_PROFILE, MUSEUM_INDOOR_PROFILE]),
}
MUSEUM_ROOM_NAMES = {MUSEUM_PICTURE_SCENE: "museum_picture", MUSEUM_FOSSIL_SCENE: "museum_fossil",
                     MUSEUM_INSECT_SCENE: "museum_insect"}
MUSEUM_ROOM_BACK_UNITS = [(x, 15) for x in range(16)]
# The cockroach's lines (the signs' share the aquarium's 12191-12195).
MUSEUM_ROOMS_TEXTS = {
    12196: b"Eek! A cockroach from NAME!",
    12197: b"Eek! A cockroach from a past friend!",
}


def museum_rooms_doors():
    """The hall's door records to the rooms."""
    return [(door, scene, 4, entry) for scene, (_, _, door, _, entry, _, _) in sorted(MUSEUM_ROOMS.items())]


def museum_rooms_hall_exits():
    return {x + 16 * z: 0x4000 + door
            for _, (_, _, door, units, _, _, _) in sorted(MUSEUM_ROOMS.items()) for x, z in units}


def museum_rooms_objects(objs):
    out = []
    for name, data, fields in aquarium_objects(objs):
        if name == "data_combi_table":
            data = bytearray(data)
            for combi, layout, *_ in MUSEUM_ROOMS.values():
                struct.pack_into(">HHbx", data, 6 * combi, 0, layout, 0)
            data = bytes(data)
        out.append((name, data, fields))
    for scene, (_, _, _, _, entry, back, controls) in sorted(MUSEUM_ROOMS.items()):
        out += room_scene_objects(MUSEUM_ROOM_NAMES[scene], entry, [HOUSE_NPC_CONTROL_PROFILE] + controls,
                                  [(0, MUSEUM_ENTRANCE_SCENE, 0, back)])
    return out + museum_exhibit_objects()


# ---- the insects, stag beetles and the painting: the program's plain shapes ----
# Each shown insect kind wears a box in a colour of its own over the vertex
# block beside each of its models (the butterfly's two wing poses, the
# ladybird's two, the firefly's body); the stag beetles (kinds 21 and 29, a
# pair on the first trunk; 30 and 31 the other's) each a skeleton of four
# joints in a chain whose joint 1 wears a box, with an animation of two keys
# that nods it a little; the first painting a flat gold panel. (model names,
# box in model units, colour) of each kind; the boxes stand on their origin.
MUSEUM_INSECT_SHAPES = {
    0: (["act_m_mu_monshiro1T_model", "act_m_mu_monshiro2T_model"], ((-900, -200, -700), (900, 200, 700)),
        (255, 0, 255)),
    25: (["act_m_mu_nanahoshi1T_model", "act_m_mu_nanahoshi2T_model"], ((-700, 0, -700), (700, 700, 700)),
         (255, 60, 0)),
    27: (["act_m_mu_genji_modelT"], ((-600, -300, -900), (600, 300, 900)), (0, 220, 255)),
}
# The stag beetles: insect kind -> (skeleton row, colour).
MUSEUM_STAG_ROWS = {21: (0, (255, 255, 0)), 29: (1, (0, 255, 80)), 30: (2, (140, 90, 255)), 31: (3, (255, 150, 150))}
MUSEUM_STAG_NAMES = ["hirata_b", "nokogiri_b", "miyama_b", "okuwa_b"]
MUSEUM_STAG_JOINTS, MUSEUM_STAG_KEYS = 4, 12
MUSEUM_STAG_CHANNELS = 3 + 3 * MUSEUM_STAG_JOINTS
MUSEUM_STAG_FRAMES = 20
MUSEUM_STAG_NOD = 80  # tenths of a degree either way
MUSEUM_STAG_BOX = ((-700, -400, -1200), (700, 400, 1200))
MUSEUM_ART_SHAPE = ("obj_art01_model", ((-2000, -1500, -100), (2000, 1500, 100)), (255, 200, 0))


def museum_insect_colour(kind):
    """The colour a shown insect kind wears, or None for one without a shape."""
    if kind in MUSEUM_INSECT_SHAPES:
        return MUSEUM_INSECT_SHAPES[kind][2]
    if kind in MUSEUM_STAG_ROWS:
        return MUSEUM_STAG_ROWS[kind][1]
    return None


def museum_exhibit_objects():
    out = []
    for names, box, colour in MUSEUM_INSECT_SHAPES.values():
        for name in names:
            out += shape_objects(name, [[(box[0], box[1], colour)]])
    name, box, colour = MUSEUM_ART_SHAPE
    out += shape_objects(name, [[(box[0], box[1], colour)]])
    rows = [(1, (0, 0, 0)), (1, (0, 0, 0)), (1, (0, 0, -600)), (0, (0, 0, -600))]
    table, fields, flags, keys, counts = b"", [], b"", b"", b""
    for k, stag in enumerate(MUSEUM_STAG_NAMES):
        out.append(("cKF_bs_r_act_m_" + stag, struct.pack(">BB14x", MUSEUM_STAG_JOINTS, 1), [(0, 2, RAW)]))
        out.append(("cKF_ba_r_act_m_" + stag, stand_in_animation(MUSEUM_STAG_FRAMES)[0],
                    [(ANIMATION_FRAMES_OFFSET, 2, HALF)]))
        for children, t in rows:
            fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
            table += bytes(8) + struct.pack(">BB3h", children, 0, *t)
        # Joint 1's x rotation keyed: two keys, from one side to the other.
        flags += bytes([0, 0x04]) + bytes(MUSEUM_STAG_JOINTS - 1)
        key_rows = [(1, -MUSEUM_STAG_NOD, 0), (MUSEUM_STAG_FRAMES, MUSEUM_STAG_NOD, 0)]
        keys += b"".join(struct.pack(">3h", *r) for r in key_rows) + bytes(2 * (MUSEUM_STAG_KEYS - 6))
        counts += struct.pack(">h", 2) + bytes(2 * (MUSEUM_STAG_CHANNELS - 1))
    out.append(("minsect_kuwagata_joints", table, fields))
    out.append(("minsect_kuwagata_anime_flags", flags, [(0, len(flags), RAW)]))
    out.append(("minsect_kuwagata_anime_keys", keys, [(0, len(keys), HALF)]))
    out.append(("minsect_kuwagata_anime_key_counts", counts, [(0, len(counts), HALF)]))
    shapes = [[(MUSEUM_STAG_BOX[0], MUSEUM_STAG_BOX[1], colour)]
              for _, colour in sorted(MUSEUM_STAG_ROWS.values())]
    return out + shape_objects("minsect_kuwagata_model", shapes)


def museum_rooms_messages():
    code = make_msg_archive.code
    texts = aquarium_messages()
    for n, text in MUSEUM_ROOMS_TEXTS.items():
        texts[n] = text.replace(b"NAME", code("FREE_STR", 0)) + code("END")
    return texts


def museum_rooms_layout_file():
    back = {x + 16 * z: 0x4000 for x, z in MUSEUM_ROOM_BACK_UNITS}
    return aquarium_layout_file() + b"".join(
        make_field_data.layout_record(layout, back) for _, layout, *_ in MUSEUM_ROOMS.values())


# ---- the fossil room's fossils: furniture drawn by the room manager ----------
# The fossil room also makes the room manager, which builds the pieces the
# display record put on the layer (a fossil where one is shown, else its
# stand) and draws each from its profile's models. Every fossil (furniture
# MUSEUM_FOSSIL_FIRST_INDEX + i) has a profile row of one unit marked as a
# fossil; the stands have none and stay on the layer unbuilt (the room's
# walks cross their units). Each fossil's first opaque list is one box the
# colour of bone, in the room the program keeps for the disc's furniture
# models, linked by pointer records: the model table's entry to the list,
# the list's vertex load to its vertices.
MUSEUM_FOSSIL_FIRST_INDEX, MUSEUM_FOSSIL_COUNT = 971, 25
MUSEUM_FOSSIL_FLAG = 0x400
MUSEUM_FOSSIL_COLOUR = (235, 225, 195)
MUSEUM_FOSSIL_BOX = ((-1400, 0, -1000), (1400, 2600, 1000))
MUSEUM_FOSSIL_SCALE = 0.01
# Where fossil 0 stands: unit 37 of the room's block (its place in the
# display record's fossil layout), on the floor.
MUSEUM_FOSSIL_UNIT = 37
FTR_MODELS_ENTRY = 32  # four list pointers
FTR_MODEL_STORE, FTR_MODEL_STORE_V = 1024, 512


def museum_fossil_place(unit=MUSEUM_FOSSIL_UNIT):
    """The middle of a fossil's box in the world, standing at `unit`."""
    height = (MUSEUM_FOSSIL_BOX[1][1] - MUSEUM_FOSSIL_BOX[0][1]) * MUSEUM_FOSSIL_SCALE
    return (40.0 * (unit % 16) + 20.0, height / 2, 40.0 * (unit // 16) + 20.0)


def museum_fossil_rows():
    """The furniture profile rows with the fossils' beside the room pieces'."""
    rows, fields = room_profile_rows({MUSEUM_FOSSIL_FIRST_INDEX + i: MUSEUM_FOSSIL_FLAG
                                      for i in range(MUSEUM_FOSSIL_COUNT)})
    return rows, fields


def museum_fossil_model_objects():
    store = "aMR_ftr_model_store"
    model, model_fields, vertices, vertex_fields = shape_model([(MUSEUM_FOSSIL_BOX[0], MUSEUM_FOSSIL_BOX[1],
                                                                 MUSEUM_FOSSIL_COLOUR)])
    model_fields = list(model_fields) + [(8, 8, POINTER, (store + "_v", 0))]
    model += bytes(16 * FTR_MODEL_STORE - len(model))
    vertices += bytes(16 * FTR_MODEL_STORE_V - len(vertices))
    table = bytes(FTR_MODELS_ENTRY * FTR_INDEX_NUM)
    table_fields = [(FTR_MODELS_ENTRY * (MUSEUM_FOSSIL_FIRST_INDEX + i), 8, POINTER, (store, 0))
                    for i in range(MUSEUM_FOSSIL_COUNT)]
    return [("aMR_ftr_model_table", table, table_fields),
            (store, model, model_fields),
            (store + "_v", vertices, vertex_fields)]


def museum_fossil_objects(objs):
    out = []
    for name, data, fields in museum_rooms_objects(objs):
        if name == "aMR_profile_rows":
            data, fields = museum_fossil_rows()
        elif name == MUSEUM_ROOM_NAMES[MUSEUM_FOSSIL_SCENE] + "_ctrl_actor":
            count = struct.unpack_from(">I", data)[0]
            names = list(struct.unpack_from(">32h", data, 4))
            names[count] = ROOM_PROFILES[0]
            data = struct.pack(">I32h", count + 1, *names)
        out.append((name, data, fields))
    return out + museum_fossil_model_objects()


# ---- the fortune teller in her wagon (stage "fortune") -------------------------
# The continue disc whose town makes the title demo's controllers (the event
# manager among them, which puts the wagon on her visit's site by the
# program's own table), a draw row for her, and the wagon's inside (scene
# 18): the player by its door, the indoor NPC control and the fortune
# teller a little north of her, facing her. Her lines: the offer with its
# two answers, the answers (the accepted one marks the order the telling
# waits for), the six tellings, the reminders and "told already".
GYPSY_EVENT = 77
GYPSY_ID = 0xD00C
GYPSY_PROFILE = 70
WAGON_PLAYER_PLACE = (160, 0, 300)
# She stands 20 east of where the list puts her, north-west of the door:
# the talk shows her beside the player, not behind her.
WAGON_GYPSY_PLACE = (40, 0, 220)
GYPSY_CHOICES = (710, 711)


def wagon_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, WAGON_PLAYER_PLACE, (0, -0x8000, 0))
    names = [HOUSE_NPC_CONTROL_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(GYPSY_PROFILE, WAGON_GYPSY_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("buggy_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("buggy_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("buggy_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def fortune_objects(objs):
    kept = [(name, data, fields) for name, data, fields in
            event_npc_objects(objs, GYPSY_EVENT, GYPSY_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)
            if name not in ("mEv_calendar", "mEvMN_layout")]
    return kept + wagon_objects()


def fortune_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[2416] = (b"Your fortune? 50 bells." + code("SET_CONTINUE", *u16(2417)) +
                   code("CHOICE_ADD", *u16(GYPSY_CHOICES[0])) + code("CHOICE_ADD", *u16(GYPSY_CHOICES[1])) +
                   code("CHOICE", 4, 9) + code("CONTINUE"))
    texts[2417] = b"Another time, then." + code("END")
    texts[2418] = b"You lack the coins." + code("END")
    texts[2419] = b"Let me see..." + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    for n in range(2420, 2426):
        texts[n] = b"The cards speak." + code("END")
    texts[2427] = b"You know your fate." + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    for n in range(2428, 2433):
        texts[n] = b"It holds, dear." + code("END")
    texts[2434] = b"Enough for today." + code("END")
    return texts


def fortune_choices():
    return dict(zip(GYPSY_CHOICES, (b"Tell me", b"No")))


# ---- Halloween (stage "halloween") ---------------------------------------------
# The continue disc whose town makes the title demo's controllers (the event
# manager among them, whose own table brings the first five villagers out
# in costume), Halloween on the calendar (31 October, 18:00 to midnight),
# draw rows for the costumes and their lines by looks (0 and 1 in the test
# town): the demand, the question with its two answers, the candy's
# thanks (the hand-over inside it), the refusal before the trick, the
# trick's laugh and the plain talk afterwards.
HALLOWEEN_EVENT = 49
HALLOWEEN_IDS = [0xD020 + i for i in range(5)]
HALLOWEEN_HOURS = 0x00FC0000  # 18:00 to 23:59
HALLOWEEN_CHOICES = (720, 721)


def halloween_calendar():
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * HALLOWEEN_EVENT
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 1, 10, 31, 0, HALLOWEEN_HOURS, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def halloween_objects(objs):
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    out += [("mEv_calendar", *halloween_calendar())]
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_people(with_draw_rows(out, HALLOWEEN_IDS))


def halloween_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[2442] = b"Trick or treat!" + code("CONTINUE")
    for looks in range(6):
        base = 6 * looks
        texts[2443 + base] = (b"A treat for me?" + code("ORDER", 4, 9, *u16(1)) +
                              code("SET_CONTINUE", *u16(2444 + base)) +
                              code("CHOICE_ADD", *u16(HALLOWEEN_CHOICES[0])) +
                              code("CHOICE_ADD", *u16(HALLOWEEN_CHOICES[1])) + code("CHOICE", 4, 9) +
                              code("CONTINUE"))
        texts[2444 + base] = b"No treat? A trick!" + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
        texts[2445 + base] = b"Hee hee hee!" + code("END")
        texts[2446 + base] = b"That is no treat!" + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
        # The visitor takes the candy she holds out (the take code 3).
        texts[2447 + base] = b"Candy! Yum!" + code("ORDER", 4, 1, *u16(3)) + b" Thanks!" + code("END")
        texts[2448 + base] = b"Not this, here." + code("ORDER", 4, 1, *u16(2)) + code("CONTINUE")
        texts[2479 + looks] = b"Happy Halloween!" + code("END")
    return texts


def halloween_choices():
    return dict(zip(HALLOWEEN_CHOICES, (b"Give", b"No")))


# ---- the present visitor (stage "present") -------------------------------------
# The continue disc whose town makes the title demo's controllers (the
# hand-over item among them), draw rows for the present visitor and the
# mayor whose looks it wears, and the visitor's lines for the fish reward:
# the first time and after, each reaching the hand-over.
PRESENT_NPC_ID = 0xD073
PRESENT_LOOKS_ID = 0xD06E


def present_objects(objs):
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_people(with_draw_rows(out, [PRESENT_NPC_ID, PRESENT_LOOKS_ID]))


def present_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    for n in (12739, 12743):
        texts[n] = b"Every fish! Take this." + code("ORDER", 4, 1, *u16(2)) + b" Enjoy it!" + code("END")
    texts[12703] = b"Hello there." + code("END")
    return texts


# ---- the lamp stage: the player-select room (scene 19) with its lamp ------------
# The room also keeps the lamp-light actor, whose switch follows the clock:
# the stage turns the clock to 18:00 and the lamp comes on.
def lamp_objects(objs):
    names = ROOM_PROFILES + FIELD_ITEM_PROFILES + [LAMP_LIGHT_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, fields) if name == "player_select_ctrl_actor" else (name, data, fields)
            for name, data, fields in objs]


# ---- room sunshine: the window's patches on the floor (stage "sunshine") --------
# The errand's town and first shop (scene 9, a room lit through its
# windows), whose floor keeps the plain room-sunshine kind's two actors
# beside the shop owner: the left patch (argument 0) west of the shop's
# middle and the right (argument 1) east of it. Each floor patch list loads
# a flat quad lying on the floor from the block whose address the program
# keeps, and draws it in a colour of its own; the mode and shine lists only
# end. The patch's length along x is the actor's scale x, which follows
# the clock.
SUNSHINE_PROFILE = 6
SUNSHINE_PLACES = ((100, 0, 260), (220, 0, 260))  # left, right
SUNSHINE_COLOUR = (250, 120, 250)
SUNSHINE_PATCH = (20, 16)  # half length along x (at scale 1), half depth
# The vertex block the program keeps beside each effect model.
EFFECT_MODEL_VERTICES = 16


def sunshine_objects(objs):
    records = actor_record(FIRST_JOB_GUIDE_PROFILE, SHOP_GUIDE_PLACE) + b"".join(
        actor_record(SUNSHINE_PROFILE, place, arg=arg) for arg, place in enumerate(SUNSHINE_PLACES))
    count = 1 + len(SUNSHINE_PLACES)
    actors = struct.pack(">I", count) + records + bytes(16 * (ACTOR_LIST_RECORDS - count))
    w, d = SUNSHINE_PATCH
    vertices = b"".join(disc_models.vertex(x, 0, z) for x, z in ((-w, -d), (w, -d), (w, d), (-w, d)))
    vertices += bytes(16 * EFFECT_MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, 4), disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(),
                OPAQUE_SURFACE, GEOMETRY_PLAIN, disc_models.set_prim(SUNSHINE_COLOUR),
                disc_models.tri2(0, 1, 2, 0, 2, 3), disc_models.END]
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    patch = b"".join(disc_models.gfx(*c) for c in commands)
    out = [(name, actors, fields) if name == "shop01_actor" else (name, data, fields)
           for name, data, fields in errand_objects(objs)]
    for name in ("light_floorL01_vtx", "light_floorR01_vtx"):
        out += [(name, patch, [(0, 8, WORD), (16, len(patch) - 16, WORD)]),
                (name + "_v", vertices, [(0, len(vertices), VERTEX)])]
    return out


# ---- emotion marks: the exclamation mark over a villager's head ----------------
# The villagers' goodbye ("See you around!") shows the exclamation mark
# (effect kind 7; the message's emotion code is the kind + 1), which stays
# up for 72 frames, past the talk's end. Its model is a flat panel in a
# colour nothing else on the disc has (no channel of a person, a building
# or the ground reaches 240): the list loads its four vertices from the
# block whose address the program keeps, and the mark's matrix turns it to
# face the camera.
MARK_KIND = 7
MARK_MODEL = "ef_kantanhu01_00_modelT"
MARK_COLOUR = (255, 250, 40)
# Half width and half height of the panel in model units (the mark's scale
# at rest is 0.008: 6.4 by 4 world units).
MARK_PANEL = (800, 500)


def mark_model_objects():
    w, h = MARK_PANEL
    vertices = b"".join(disc_models.vertex(x, y, 0) for x, y in ((-w, -h), (w, -h), (w, h), (-w, h)))
    vertices += bytes(16 * EFFECT_MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, 4), disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(),
                OPAQUE_SURFACE, GEOMETRY_PLAIN, disc_models.set_prim(MARK_COLOUR), disc_models.tri2(0, 1, 2, 0, 2, 3),
                disc_models.END]
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return [(MARK_MODEL, data, [(0, 8, WORD), (16, len(data) - 16, WORD)]),
            (MARK_MODEL + "_v", vertices, [(0, len(vertices), VERTEX)])]


def with_goodbye_mark(texts):
    """The villagers' goodbyes with the exclamation mark's code first."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    mark = code("ORDER", 4, 0, *u16(MARK_KIND + 1))
    out = dict(texts)
    for n in range(GOODBYE_BASE, GOODBYE_BASE + 18):
        out[n] = mark + out[n]
    return out


EFFECT_CONTROL_PROFILE = 33


def controls_with(data, profile):
    """A controller list (its count, then 32 profiles) with `profile` added
    after the ones it names."""
    count = struct.unpack_from(">I", data)[0]
    names = list(struct.unpack_from(">32h", data, 4)[:count]) + [profile]
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


def with_town_effects(objs):
    """The town's controllers with the effect control, which makes and
    draws the marks."""
    return [(name, controls_with(data, EFFECT_CONTROL_PROFILE) if name == "test_fd_npc_land_ctrl_actor" else data,
             fields) for name, data, fields in objs]


# Stage "marks": the errand's town (card A's errand_town) with the effect
# control among the town's controllers, the mark's model, and the
# exclamation mark's code in the villagers' goodbyes.
def marks_objects(objs):
    return with_town_effects(errand_objects(objs)) + mark_model_objects()


def marks_messages():
    return with_goodbye_mark(errand_messages())


# Stage "first_day": the effect control among the town's controllers and
# the exclamation mark in the villagers' goodbyes, so that each villager she
# greets shows its mark as it says goodbye.
def first_day_mark_objects(objs):
    return with_town_effects(first_day_objects(objs)) + mark_model_objects()


def first_day_mark_messages():
    return with_goodbye_mark(first_day_messages())


# ---- the evening shows over the pool (stage "fireworks") ------------------------
# The harvest disc's town (card A's harvest_town: the block east of ANNA's
# door is the event square, whose type has a pool) with the firework show
# and a meteor shower (calendar type METEOR_EVENT, which the event
# manager's effect rows name) on the calendar for the evening of the day
# the clock starts, the effect control among the town's controllers, the
# bursts' three models and the shooting star's streak: each two crossed
# upright panels in a colour of its own that nothing else on the disc has,
# which stay broad to the camera however the effect turns about the
# vertical.
FIREWORK_EVENT = 32
METEOR_EVENT = 33
SHOW_EVENING = (1 << 19) | (1 << 20) | (1 << 21)  # 19:00-21:59
FIREWORK_MODELS = ("ef_hanabi_b_00_modelT", "ef_hanabi_h_00_modelT", "ef_hanabi_y_00_modelT")
FIREWORK_COLOUR = (40, 250, 250)
# Half width and height of each panel in model units (a burst's scale grows
# to at most 0.08: 40 by 80 world units).
FIREWORK_PANEL = (500, 1000)
STAR_MODEL = "ef_nagare01_modelT"
STAR_COLOUR = (120, 255, 60)
STAR_PANEL = (2000, 4000)  # the streak's scale is 0.01: 20 by 40 world units
# The event manager's effect rows: (event, kind, killed at its end); -1 the
# harvest moon's row, -2 none.
EFFECT_ROWS = [(FIREWORK_EVENT, 43, 1), (-1, 65, 1), (METEOR_EVENT, 116, 0), (-2, 0, 0)]


def crossed_panels(name, panel, colour, z_up):
    """Two panels crossed along the model's upright axis: z for a burst
    (its matrix turns z up), y for the streak."""
    w, h = panel
    corners = [(-w, 0, 0), (w, 0, 0), (w, 0, h), (-w, 0, h), (0, -w, 0), (0, w, 0), (0, w, h), (0, -w, h)]
    if not z_up:
        corners = [(x, z, y) for x, y, z in corners]
    vertices = b"".join(disc_models.vertex(*c) for c in corners)
    vertices += bytes(16 * EFFECT_MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, len(corners)), disc_models.PIPE_SYNC, TEXTURE_OFF,
                disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN, disc_models.set_prim(colour),
                disc_models.tri2(0, 1, 2, 0, 2, 3), disc_models.tri2(4, 5, 6, 4, 6, 7), disc_models.END]
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return [(name, data, [(0, 8, WORD), (16, len(data) - 16, WORD)]),
            (name + "_v", vertices, [(0, len(vertices), VERTEX)])]


def evening_calendar():
    """mEv_calendar with the two shows' rows only: 1 November, evening."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    fields = []
    for event in (FIREWORK_EVENT, METEOR_EVENT):
        at = CALENDAR_ROW * event
        struct.pack_into(">BBBBIIBBbBbb2x", data, at, 1, 11, 1, 0, SHOW_EVENING, 0, 0, 0, -1, 0, -1, 0)
        fields += [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]
    return bytes(data), fields


def effect_rows():
    data = b"".join(struct.pack(">hhB3x", *row) for row in EFFECT_ROWS)
    fields = []
    for i in range(len(EFFECT_ROWS)):
        fields += [(8 * i, 4, HALF), (8 * i + 4, 4, RAW)]
    return data, fields


def fireworks_objects(objs):
    calendar, calendar_fields = evening_calendar()
    out = [(name, calendar, calendar_fields) if name == "mEv_calendar" else (name, data, fields)
           for name, data, fields in harvest_objects(objs)]
    controls = [o for o in out if o[0] == "test_fd_npc_land_ctrl_actor"]
    out = [o for o in out if o[0] != "test_fd_npc_land_ctrl_actor"] + with_town_effects(controls)
    rows, rows_fields = effect_rows()
    out.append(("mEvMN_effect_rows", rows, rows_fields))
    for name in FIREWORK_MODELS:
        out += crossed_panels(name, FIREWORK_PANEL, FIREWORK_COLOUR, True)
    return out + crossed_panels(STAR_MODEL, STAR_PANEL, STAR_COLOUR, False)


# ---- the shaken tree: the background effect's plain tree -------------------------
# A shaken or struck tree is covered for a moment by the background effect's
# animated tree; the test disc fills its plain shape (a root and a body
# joint wearing one model, the pointers the program's): a trunk and a crown
# a little larger than the item layer's tree, in a colour of its own, so
# that a picture of the shake shows it over the field's tree.
SHAKEN_TREE_CROWN = (230, 90, 170)
SHAKEN_TREE_SHAPE = [((-250, 0, -250), (250, 2000, 250), (140, 70, 10)),
                     ((-1300, 2000, -1300), (1300, 5800, 1300), SHAKEN_TREE_CROWN)]
SHAKEN_TREE_BOX = (1300, 5800, 1300)


def shaken_tree_objects():
    joints, fields = b"", []
    for children in (1, 0):
        fields += [(len(joints) + 8, 2, RAW), (len(joints) + 10, 6, HALF)]
        joints += bytes(8) + struct.pack(">BB3h", children, 0, 0, 0, 0)
    return ([("efbg_shape_skeleton", struct.pack(">BB14x", 2, 1), [(0, 2, RAW)]),
             ("efbg_shape_joints", joints, fields)] + shape_objects("efbg_shape_model", [SHAKEN_TREE_SHAPE]))


# The card's town (stage town_day shakes its apple tree) carries the shape.
def continue_disc_objects(objs):
    return continue_people_objects(objs) + shaken_tree_objects()

# ---- people: the player's and the NPCs' shapes --------------------------------
# The player's skeletons (boy and girl) and the NPCs' disc skeleton each wear
# one box model on their body joint: a display list that loads the box's
# eight vertices (its first command, whose address is the program's own and
# is left as it is), sets a flat colour mode and draws twelve triangles. The
# player's list sets her colour itself; the NPCs' list calls the looks list
# the engine puts in segment 8, one per draw row, which sets the wearer's
# own colour: every person on screen is one colour, each NPC its own.
G_DL = 0xDE
TEXTURE_OFF = (0xD7000000, 0xFFFFFFFF)
OPAQUE_SURFACE = (0xEF082C10, 0x00552078)  # one cycle, z-buffered opaque surface
GEOMETRY_PLAIN = (0xD9000000, 0x00200005)  # z-buffer, smooth shade, no lighting, no culling
MODEL_COMMANDS = 32
MODEL_VERTICES = 16
LOOKS_COMMANDS = 4
PLAYER_JOINTS = 26
PLAYER_SKELETONS = ("cKF_bs_r_boy_1", "cKF_bs_r_grl_1")
PLAYER_JOINT_TABLES = ("mPlib_boy_joints", "mPlib_grl_joints")
# Half width, height, half depth of each box in model units (the actors'
# scale 0.01: world units times 100).
PLAYER_BOX = (1100, 4000, 1100)
NPC_BOX = (1300, 3400, 1300)
PLAYER_COLOUR = (255, 64, 176)
# The NPC skeleton's joint that wears the model (its body).
NPC_MODEL_JOINT = 1
NPC_JOINT_MODEL_FLAG = 0x02


def person_colour(row):
    """The flat colour the NPCs of draw row `row` are drawn in: hues spread
    by the golden ratio over the rows, rows of odd index darker, none near
    the player's pink."""
    hue = (row * 0.6180339887) % 1.0
    if 0.85 <= hue <= 0.97:
        hue = (hue + 0.5) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.8, 0.85 if row % 2 == 0 else 0.6)
    return (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))


def people_colours(objs):
    """{NPC id: colour} of the draw rows of the objects (with_people's
    colours), and the player's under the id 0."""
    draw = next(data for name, data, _ in objs if name == "aNPC_disc_draw_table")
    out = {0: PLAYER_COLOUR}
    for row in range(len(draw) // 8):
        npc_id = struct.unpack_from(">H", draw, 8 * row)[0]
        if npc_id:
            out.setdefault(npc_id, person_colour(row))
    return out


def box_vertices(size):
    """The eight corners of a box standing on the origin: (x, y, z) each."""
    w, h, d = size
    return [(x, y, z) for y in (0, h) for z in (-d, d) for x in (-w, w)]


# The twelve triangles of box_vertices' corners (two a face).
BOX_TRIANGLES = [(0, 1, 3), (0, 3, 2), (4, 6, 7), (4, 7, 5), (0, 4, 5), (0, 5, 1),
                 (2, 3, 7), (2, 7, 6), (0, 2, 6), (0, 6, 4), (1, 5, 7), (1, 7, 3)]


def model_vertices(size):
    """(bytes, fields) of a model's vertex object: the box's corners first,
    white, the rest zero; converted as 16-byte vertices."""
    data = b"".join(disc_models.vertex(x, y, z) for x, y, z in box_vertices(size))
    data += bytes(16 * MODEL_VERTICES - len(data))
    return data, [(0, len(data), VERTEX)]


def model_list(colour_command):
    """(bytes, fields) of a box model's display list (the test disc's model
    builder's commands): the vertex load (its address left to the program),
    the flat mode, `colour_command` and the triangles. The vertex record's
    second word is not written."""
    commands = [disc_models.load_vertices(0, 8), disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(),
                OPAQUE_SURFACE, GEOMETRY_PLAIN, colour_command]
    for i in range(0, len(BOX_TRIANGLES), 2):
        commands.append(disc_models.tri2(*BOX_TRIANGLES[i], *BOX_TRIANGLES[i + 1]))
    commands.append(disc_models.END)
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)]


def player_model_objects():
    """The player's skeletons (two joints: the root and the body that wears
    the box), their joint tables and the box in her colour."""
    out = []
    for name in PLAYER_SKELETONS:
        # The counts; the joint table's address is the program's.
        out.append((name, struct.pack(">BB14x", 2, 1), [(0, 2, RAW)]))
    rows = [(1, 0, (0, 0, 0)), (0, 0, (0, 0, 0))]
    table, fields = b"", []
    for i in range(PLAYER_JOINTS):
        children, flags, t = rows[i] if i < len(rows) else (0, 0, (0, 0, 0))
        table += bytes(8) + struct.pack(">BB3h", children, flags, *t)
        fields += [(16 * i + 8, 2, RAW), (16 * i + 10, 6, HALF)]
    out += [(name, table, fields) for name in PLAYER_JOINT_TABLES]
    vertices, vertex_fields = model_vertices(PLAYER_BOX)
    model, model_fields = model_list(disc_models.set_prim(PLAYER_COLOUR))
    return out + [("mPlib_body_model_v", vertices, vertex_fields), ("mPlib_body_model", model, model_fields)]


def npc_looks(draw_table):
    """aNPC_disc_looks: for each draw row its colour list (the row's NPC's
    colour, then the end); rows without an id set none."""
    lists = b""
    for at in range(0, len(draw_table), 8):
        npc_id = struct.unpack_from(">H", draw_table, at)[0]
        commands = [disc_models.set_prim(person_colour(at // 8)), disc_models.END] if npc_id else []
        commands += [(0, 0)] * (LOOKS_COMMANDS - len(commands))
        lists += b"".join(disc_models.gfx(*c) for c in commands)
    return lists, [(0, len(lists), WORD)]


def with_people(objs):
    """The objects with the player's model, and, where the NPCs wear the
    disc's skeleton, its body joint wearing the box and each draw row's
    colour."""
    out = []
    names = {name for name, _, _ in objs}
    for name, data, fields in objs:
        if name == "aNPC_disc_skeleton":
            data = bytearray(data)
            data[2 + 8 * NPC_MODEL_JOINT + 1] |= NPC_JOINT_MODEL_FLAG
            data = bytes(data)
        out.append((name, data, fields))
    # A variant that brings the player's shapes of its own keeps them.
    out += [o for o in player_model_objects() if o[0] not in names] + menu_command_words()
    if "aNPC_disc_skeleton" in names:
        draw = next(data for name, data, _ in objs if name == "aNPC_disc_draw_table")
        looks, looks_fields = npc_looks(draw)
        vertices, vertex_fields = model_vertices(NPC_BOX)
        model, model_fields = model_list((G_DL << 24, 0x08000000))
        out += [("aNPC_disc_looks", looks, looks_fields), ("aNPC_disc_model_v", vertices, vertex_fields),
                ("aNPC_disc_model", model, model_fields)]
    return out


# ---- scenery: buildings, trees and things on the ground ---------------------
# The houses' skeletons point at the program's plain building shapes, and
# every kind of the item layer calls the program's tree or thing shape: the
# disc fills the skeletons' counts (two joints, the body wearing the
# shape), the shapes' joint tables and their models, each model a box or two
# in flat colours (model units, the actors' scale 0.01). A player sees a
# house where each house stands, a deck where the river's bridge lies, trees
# and small blocks where things lie.
HOUSE_SKELETONS = ["cKF_bs_r_obj_%s_house%d" % (s, n) for s in "sw" for n in range(1, 6)]
MY_HOUSE_SKELETONS = ["cKF_bs_r_obj_%s_myhome%d" % (s, n) for s in "sw" for n in range(1, 5)]
BRIDGE_SKELETONS = ["cKF_bs_r_obj_%s_bridgeA" % s for s in "sw"]
SHOP_SKELETONS = ["cKF_bs_r_obj_%s_shop%d" % (s, n) for n in range(1, 5) for s in "sw"]
STATION_SKELETONS = ["cKF_bs_r_obj_%s_station%d" % (s, n) for n in range(1, 4) for s in "sw"]
POST_OFFICE_SKELETONS = ["cKF_bs_r_obj_%s_post_office" % s for s in "sw"]
TAILOR_SKELETONS = ["cKF_bs_r_obj_%s_needlework" % s for s in "sw"]
BROKER_SKELETONS = ["cKF_bs_r_obj_%s_yamishop" % s for s in "sw"]
WAGON_SKELETONS = ["cKF_bs_r_obj_%s_uranai" % s for s in "sw"]
LIGHTHOUSE_SKELETONS = ["cKF_bs_r_obj_%s_toudai" % s for s in "sw"]
# (lo, hi, colour) of each shape's boxes; shapes in the program's order.
HOUSE_WALL, HOUSE_ROOF = (200, 90, 160), (110, 40, 150)
MY_HOUSE_WALL, MY_HOUSE_ROOF = (120, 200, 250), (200, 40, 40)
BRIDGE_DECK = (250, 200, 150)
SHOP_WALL, STATION_WALL = (250, 60, 120), (0, 150, 150)
POST_OFFICE_WALL, POLICE_BOX_WALL = (255, 160, 0), (30, 40, 255)
MUSEUM_WALL, TAILOR_WALL = (235, 225, 180), (170, 255, 190)
DUMP_WALL, STALL_COLOUR, MAT_COLOUR = (150, 150, 150), (200, 0, 255), (230, 200, 90)
GROUNDHOG_COLOUR, CAR_COLOUR, FORTUNE_COLOUR = (90, 255, 90), (120, 0, 0), (200, 160, 255)
TENT_COLOUR, SNOW_HUT_COLOUR, HARVEST_TABLE_COLOUR = (255, 230, 120), (245, 250, 255), (255, 100, 60)
BROKER_COLOUR, WAGON_COLOUR = (140, 0, 140), (0, 200, 110)
LIGHTHOUSE_BASE, LIGHTHOUSE_TOWER = (100, 100, 255), (255, 255, 40)
# The other structures the town draws, one box each in the program's shape
# order: the locomotive and the car (along the rails), the waterfall, the
# reserved site's sign, the radio, the New Year boards, the moon-viewing
# bench, the ball toss's basket and balls, the carp streamer's pole, the
# lotus, the tourney stand, the windmill, the orange crate, the statue, the
# flag's pole, the monument, the boat, the island cottages (the player's,
# the villager's), the mailbox and the shrine.
TRAIN_COLOUR, TRAIN_CAR_COLOUR, FALL_COLOUR = (60, 60, 90), (180, 30, 90), (170, 230, 255)
RESERVE_COLOUR, RADIO_COLOUR = (255, 175, 160), (70, 20, 200)
COUNT_BOARD_COLOUR, COUNT_CLOCK_COLOUR = (255, 0, 0), (0, 0, 120)
MOON_STAND_COLOUR, BASKET_COLOUR, BALLS_COLOUR = (180, 120, 200), (0, 90, 40), (255, 140, 210)
CARP_COLOUR, LOTUS_COLOUR, TOURNEY_COLOUR = (0, 70, 170), (120, 255, 200), (180, 180, 0)
WINDMILL_COLOUR, MIKAN_BOX_COLOUR, STATUE_COLOUR = (128, 0, 64), (255, 120, 0), (100, 130, 130)
FLAG_COLOUR, MONUMENT_COLOUR, BOAT_COLOUR = (20, 255, 255), (160, 40, 255), (90, 50, 0)
COTTAGE_MY_COLOUR, COTTAGE_NPC_COLOUR = (0, 120, 255), (170, 255, 0)
MAILBOX_COLOUR, SHRINE_COLOUR = (255, 0, 90), (0, 200, 40)
# The parts that wear shapes of their own, in the program's order after the
# shrine: the locomotive's tender (behind it), the waterfall's rainbow, the
# reserved site's notice, the shrine's tree trunk and leaves, figure, statue
# and water (on its base), the train car's door and the view out of its
# windows.
TENDER_COLOUR, RAINBOW_COLOUR, NOTICE_COLOUR = (30, 90, 60), (250, 200, 120), (255, 255, 160)
SHRINE_TRUNK_COLOUR, SHRINE_LEAVES_COLOUR = (120, 60, 30), (0, 150, 90)
SHRINE_FIGURE_COLOUR, SHRINE_STATUE_COLOUR, SHRINE_WATER_COLOUR = (200, 100, 150), (150, 150, 110), (60, 140, 255)
TRAIN_DOOR_COLOUR, TRAIN_VIEW_COLOUR = (110, 70, 20), (150, 210, 240)
# Then the parts the buildings' draws hang on later joints of their
# skeletons: the mailbox's flag (a pole and a banner, worn by the flag
# joint on the post's side, which turns it down and up), the island cottages' windows (two
# panes before the wall, about the joint the skeleton puts on its south
# face) and the moon-viewing bench's seat (a low mat before the bench,
# about the joint on its south edge). The windows take no colour of their
# own: the cottage's draw gives them the light's colour, its strength (the
# colour's level) their opacity, so they glow by night and vanish by day.
MAILBOX_FLAG_COLOUR, MOON_SEAT_COLOUR = (255, 210, 0), (120, 170, 60)
# The flag stands on its joint (the pivot on the post's side, 1000 up):
# a pole up to the post's top and past it, the banner at its end.
MAILBOX_FLAG_POLE = 1800
LIT = None
PART_BOXES = [
    ((-60, 0, -60), (60, MAILBOX_FLAG_POLE, 60), MAILBOX_FLAG_COLOUR),
    ((-60, MAILBOX_FLAG_POLE - 800, 60), (60, MAILBOX_FLAG_POLE, 900), MAILBOX_FLAG_COLOUR),
    ((-4000, 2000, 0), (-1600, 4000, 100), LIT),
    ((1600, 2000, 0), (4000, 4000, 100), LIT),
    ((-2400, 0, 0), (2400, 200, 2400), MOON_SEAT_COLOUR),
]
EXTRA_STRUCTURE_BOXES = [
    ((-4000, 0, -8400), (4000, 4000, -6000), TENDER_COLOUR),
    ((-6000, 8000, -200), (6000, 9600, 200), RAINBOW_COLOUR),
    ((-1200, 0, -400), (1200, 2400, 400), NOTICE_COLOUR),
    ((-4600, 4000, -4600), (-3800, 7000, -3800), SHRINE_TRUNK_COLOUR),
    ((-5800, 7000, -5800), (-2600, 9600, -2600), SHRINE_LEAVES_COLOUR),
    ((800, 4000, -1200), (2000, 6600, 0), SHRINE_FIGURE_COLOUR),
    ((3000, 4000, -4800), (4800, 7200, -3000), SHRINE_STATUE_COLOUR),
    ((-2400, 4000, 1600), (2400, 4200, 5200), SHRINE_WATER_COLOUR),
    ((-1000, 0, -100), (1000, 4000, 100), TRAIN_DOOR_COLOUR),
    ((-3000, 1000, -100), (3000, 3000, 100), TRAIN_VIEW_COLOUR),
]
STRUCTURE_BOXES = [
    ((-6000, 0, -2400), (6000, 5600, 2400), TRAIN_COLOUR),
    ((-6000, 0, -2400), (6000, 5000, 2400), TRAIN_CAR_COLOUR),
    ((-4000, 0, -800), (4000, 8000, 800), FALL_COLOUR),
    ((-1600, 0, -400), (1600, 3000, 400), RESERVE_COLOUR),
    ((-1200, 0, -800), (1200, 1600, 800), RADIO_COLOUR),
    ((-6000, 0, -800), (6000, 6000, 800), COUNT_BOARD_COLOUR),
    ((-4000, 0, -800), (4000, 4000, 800), COUNT_CLOCK_COLOUR),
    ((-3000, 0, -1600), (3000, 1600, 1600), MOON_STAND_COLOUR),
    ((-1200, 0, -1200), (1200, 6000, 1200), BASKET_COLOUR),
    ((-2000, 0, -2000), (2000, 800, 2000), BALLS_COLOUR),
    ((-400, 0, -400), (400, 12000, 400), CARP_COLOUR),
    ((-2400, 0, -2400), (2400, 400, 2400), LOTUS_COLOUR),
    ((-4000, 0, -2000), (4000, 3000, 2000), TOURNEY_COLOUR),
    ((-3000, 0, -3000), (3000, 12000, 3000), WINDMILL_COLOUR),
    ((-2000, 0, -1600), (2000, 2000, 1600), MIKAN_BOX_COLOUR),
    ((-1600, 0, -1600), (1600, 6000, 1600), STATUE_COLOUR),
    ((-400, 0, -400), (400, 10000, 400), FLAG_COLOUR),
    ((-3000, 0, -3000), (3000, 6000, 3000), MONUMENT_COLOUR),
    ((-4000, 0, -1600), (4000, 1600, 1600), BOAT_COLOUR),
    # Her cottage stands north of its door step (where she stands to open
    # it, south-east of its middle), its south wall through its middle.
    ((-6000, 0, -6000), (6000, 6000, 0), COTTAGE_MY_COLOUR),
    ((-5000, 0, -5000), (5000, 5000, 5000), COTTAGE_NPC_COLOUR),
    ((-600, 0, -600), (600, 2400, 600), MAILBOX_COLOUR),
    ((-6000, 0, -6000), (6000, 4000, 6000), SHRINE_COLOUR),
] + EXTRA_STRUCTURE_BOXES
WINDMILL_BOX = (3000, 12000, 3000)
# The boat's reach turned any way (its hull is 80 long), the cottages'.
BOAT_BOX = (4000, 1600, 4000)
COTTAGE_MY_BOX, COTTAGE_NPC_BOX = (6000, 6000, 6000), (5000, 5000, 5000)
# A house stands within its home unit's grid, clear of the door step in
# front of it.
BUILDING_SHAPES = [
    [((-3600, 0, -3600), (3600, 4000, 3600), HOUSE_WALL), ((-4000, 4000, -4000), (4000, 5600, 4000), HOUSE_ROOF)],
    [((-3600, 0, -3600), (3600, 4000, 3600), MY_HOUSE_WALL),
     ((-4000, 4000, -4000), (4000, 5600, 4000), MY_HOUSE_ROOF)],
    # The bridge: a flat deck over its unit and into the two on its diagonal.
    [((-6000, 0, -6000), (6000, 600, 6000), BRIDGE_DECK)],
    # The shop and the station: one box each over their footprints.
    [((-4800, 0, -4800), (4800, 5000, 4800), SHOP_WALL)],
    [((-6000, 0, -4000), (6000, 4800, 4000), STATION_WALL)],
    # The post office, the police box, the museum and the tailor's: one box
    # each over their raised ground.
    [((-7200, 0, -7200), (7200, 6000, 7200), POST_OFFICE_WALL)],
    [((-5600, 0, -5600), (5600, 5200, 5600), POLICE_BOX_WALL)],
    [((-13600, 0, -9600), (13600, 6400, 9600), MUSEUM_WALL)],
    [((-7000, 0, -7000), (7000, 5000, 7000), TAILOR_WALL)],
    # The dump: a low pen round the model's origin (the dump draws itself
    # from its pen's middle).
    [((-12000, 0, -12000), (12000, 1600, 12000), DUMP_WALL)],
    # The food stall, the mat, the groundhog's stage, the designer's car,
    # the fortune stand, the tent, the snow hut and the harvest table.
    [((-6000, 0, -2000), (6000, 4000, 10000), STALL_COLOUR)],
    [((-4000, 0, -4000), (4000, 300, 4000), MAT_COLOUR)],
    [((-6000, 0, -4000), (6000, 2000, 4000), GROUNDHOG_COLOUR)],
    [((-2400, 0, -1600), (2400, 2000, 1600), CAR_COLOUR)],
    [((-2000, 0, -2000), (2000, 3000, 2000), FORTUNE_COLOUR)],
    [((-4000, 0, -4000), (4000, 4000, 4000), TENT_COLOUR)],
    [((-4000, 0, -4000), (4000, 3600, 4000), SNOW_HUT_COLOUR)],
    [((-4000, 0, -2000), (4000, 1600, 2000), HARVEST_TABLE_COLOUR)],
    # The broker's tent, the fortune teller's wagon, and the lighthouse: a
    # tower on a base.
    [((-5600, 0, -5600), (5600, 4400, 5600), BROKER_COLOUR)],
    [((-5000, 0, -4000), (5000, 4400, 4000), WAGON_COLOUR)],
    [((-4000, 0, -4000), (4000, 1600, 4000), LIGHTHOUSE_BASE),
     ((-2000, 1600, -2000), (2000, 12000, 2000), LIGHTHOUSE_TOWER)],
] + [[box] for box in STRUCTURE_BOXES] + [PART_BOXES[0:2], PART_BOXES[2:4], PART_BOXES[4:5]]
# The shops' mannequin and umbrella stand, drawn at a hundredth: a figure
# half a unit wide and a stand a third of one, in colours of their own.
MANNEQUIN_COLOUR, UMBRELLA_STAND_COLOUR = (230, 90, 200), (40, 90, 230)
MANNEQUIN_BOX, UMBRELLA_STAND_BOX = (1000, 6000, 1000), (700, 4000, 700)
BUILDING_SHAPES += [[((-x, 0, -z), (x, y, z), colour)]
                    for (x, y, z), colour in ((MANNEQUIN_BOX, MANNEQUIN_COLOUR),
                                              (UMBRELLA_STAND_BOX, UMBRELLA_STAND_COLOUR))]
TREE_TRUNK, TREE_CROWN = (140, 70, 10), (16, 136, 80)
PLANT_COLOUR, THING_COLOUR = (200, 230, 30), (60, 230, 250)
ITEM_SHAPES = [
    [((-250, 0, -250), (250, 2000, 250), TREE_TRUNK), ((-1200, 2000, -1200), (1200, 5600, 1200), TREE_CROWN)],
    [((-250, 0, -250), (250, 500, 250), PLANT_COLOUR)],
    [((-400, 0, -400), (400, 800, 400), THING_COLOUR)],
]
# The box (half width, height, half depth) each shape fills, for the checks.
HOUSE_BOX = (4000, 5600, 4000)
BRIDGE_BOX = (6000, 600, 6000)
SHOP_BOX = (4800, 5000, 4800)
STATION_BOX = (6000, 4800, 4000)
POST_OFFICE_BOX = (7200, 6000, 7200)
POLICE_BOX_BOX = (5600, 5200, 5600)
TAILOR_BOX = (7000, 5000, 7000)
MUSEUM_BOX = (13600, 6400, 9600)
MAILBOX_BOX = (600, 2400, 600)
MAILBOX_FLAG_BOX = (900, 2800, 900)
TREE_BOX = (1200, 5600, 1200)


# The lit windows' mode: one cycle, z-compared but not written, blended;
# the primitive colour, its level as the alpha.
XLU_SURFACE = (0xEF082C10, 0x00504A50)


def combine_lit():
    """The colour combiner giving the primitive colour, and as alpha the
    primitive colour's level: (1 - 0) * level + 0."""
    zero_a, zero_c, prim_d = 15, 31, 3
    alpha_one, alpha_zero, alpha_level = 6, 7, 6
    w0 = (0xFC << 24 | zero_a << 20 | zero_c << 15 | alpha_one << 12 | alpha_level << 9 |
          zero_a << 5 | zero_c)
    w1 = (zero_a << 28 | zero_a << 24 | alpha_one << 21 | alpha_level << 18 | prim_d << 15 |
          alpha_zero << 12 | alpha_zero << 9 | prim_d << 6 | alpha_zero << 3 | alpha_zero)
    return (w0, w1)


def shape_model(boxes):
    """(commands, fields, vertices, fields) of one shape: its vertex load
    (the address the program's), the flat mode, and per box its colour and
    twelve triangles; a shape whose boxes are LIT takes the draw's colour
    and level (the blended mode, no colour of its own, the draw's geometry
    mode)."""
    if 8 * len(boxes) > MODEL_VERTICES:
        raise FixtureError("a shape of %d boxes" % len(boxes))
    lit = [colour is LIT for _, _, colour in boxes]
    if any(lit) and not all(lit):
        raise FixtureError("a shape partly lit")
    corners = [c for lo, hi, _ in boxes for c in box_vertices(((hi[0] - lo[0]) // 2, hi[1] - lo[1],
                                                                  (hi[2] - lo[2]) // 2))]
    # box_vertices stands a box on the origin: move each to its place.
    placed = []
    for i, (lo, hi, _) in enumerate(boxes):
        dx, dz = (lo[0] + hi[0]) // 2, (lo[2] + hi[2]) // 2
        placed += [(x + dx, y + lo[1], z + dz) for x, y, z in corners[8 * i:8 * i + 8]]
    vertices = b"".join(disc_models.vertex(*c) for c in placed)
    vertices += bytes(16 * MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, len(placed)), disc_models.PIPE_SYNC, TEXTURE_OFF]
    if all(lit):
        commands += [combine_lit(), XLU_SURFACE]
    else:
        commands += [disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN]
    for i, (_, _, colour) in enumerate(boxes):
        if colour is not LIT:
            commands.append(disc_models.set_prim(colour))
        triangles = [tuple(8 * i + v for v in t) for t in BOX_TRIANGLES]
        for a, b in zip(triangles[0::2], triangles[1::2]):
            commands.append(disc_models.tri2(*a, *b))
    commands.append(disc_models.END)
    if len(commands) > MODEL_COMMANDS:
        raise FixtureError("a shape of %d commands" % len(commands))
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)], vertices, [(0, len(vertices), VERTEX)]


def shape_objects(model_name, shapes):
    """(models, vertices) objects of a table of shapes: each shape's fields
    shifted to its place."""
    models, vertices, model_fields, vertex_fields = b"", b"", [], []
    for shape in shapes:
        m, mf, v, vf = shape_model(shape)
        model_fields += [(len(models) + at, n, kind) for at, n, kind in mf]
        vertex_fields += [(len(vertices) + at, n, kind) for at, n, kind in vf]
        models, vertices = models + m, vertices + v
    return [(model_name, models, model_fields), (model_name + "_v", vertices, vertex_fields)]


def scenery_objects():
    """The skeleton counts of the buildings that wear a plain shape (the
    houses, the bridge, the shops, the station, the post office, the
    tailor's, the broker's tent, the wagon and the lighthouse), the building
    shapes' joint tables and models (the police box, the museum, the booths
    and the other props call theirs without a skeleton), and the item
    layer's tree and thing shapes."""
    out = [(name, struct.pack(">BB14x", 2, 1), [(0, 2, RAW)])
           for name in HOUSE_SKELETONS + BRIDGE_SKELETONS + SHOP_SKELETONS + STATION_SKELETONS +
           POST_OFFICE_SKELETONS + TAILOR_SKELETONS + BROKER_SKELETONS + WAGON_SKELETONS + LIGHTHOUSE_SKELETONS]
    my_house = len(shape_joints(shape_index(MY_HOUSE_WALL)))
    out += [(name, struct.pack(">BB14x", my_house, 1), [(0, 2, RAW)]) for name in MY_HOUSE_SKELETONS]
    table, fields = b"", []
    for shape in range(len(BUILDING_SHAPES)):
        joints = shape_joints(shape)
        for children, place in joints + [(0, (0, 0, 0))] * (SHAPE_JOINTS - len(joints)):
            fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
            table += bytes(8) + struct.pack(">BB3h", children, 0, *place)
    out.append(("aSTR_shape_joints", table, fields))
    return (out + structure_shape_objects() + shape_objects("aSTR_shape_model", BUILDING_SHAPES) +
            shape_objects("bIT_shape_model", ITEM_SHAPES))


# The game-named skeletons of the other structures that wear a plain shape,
# the program's own skeleton of every shape (the structures whose skeletons
# have no name of their own point at it), and the shrine's base models: one
# command each whose address is the shrine shape's, made a branch there.
TRAIN_SKELETONS = ["cKF_bs_r_obj_train1_1", "cKF_bs_r_obj_train1_3"]
BOAT_SKELETONS = ["cKF_bs_r_obj_e_boat"]
COTTAGE_SKELETONS = ["cKF_bs_r_obj_s_myhome_i", "cKF_bs_r_obj_s_house_i"]
MAILBOX_SKELETONS = ["cKF_bs_r_obj_%s_post" % s for s in "sw"]
SHRINE_SHAPE_MODELS = ["obj_%s_shrine_base_model" % s for s in "sw"]
G_BRANCH = 0xDE010000
# The other models made branches into their shapes, with their lengths in
# commands: the tender, the shrine's parts and the train car's view.
TRAIN_DOOR_SKELETONS = ["cKF_bs_r_obj_romtrain_door"]
BRANCH_SHAPE_MODELS = ([("obj_train1_2_model", 64), ("rom_train_out_bgsky_model", 1)] +
                       [("obj_%s_shrine_%s_model" % (s, part), 1)
                        for s in "sw" for part in ("trunk", "leaf", "figure", "statue", "water")] +
                       [("obj_s_myhome_i_window_model", 2), ("obj_s_house_i_window_model", 2)])
# The joints of a shape's table (SHAPE_JOINTS rows, the program's room):
# the root, the body wearing the shape, and for the buildings whose draws
# hang a part on a later joint the bare joints up to it, children of the
# body, each at its place (model units, from the body): the mailbox's lid,
# flag (its pivot on the post's east side; the joint wears the flag) and
# the flag's tip, the cottages' light over the door and
# windows on the south wall, the moon-viewing bench's seat on its south
# edge. Keyed by the shape's colour.
SHAPE_JOINTS = 8
PART_JOINTS = {
    MAILBOX_COLOUR: [(0, 2400, 0), (660, 1000, 0), (660, 2800, 0), (0, 0, 0)],
    COTTAGE_MY_COLOUR: [(0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 5000, 0), (0, 0, 0)],
    COTTAGE_NPC_COLOUR: [(0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 4000, 5000), (0, 0, 5000)],
    MOON_STAND_COLOUR: [(0, 0, 0)] * 5 + [(0, 0, 1600)],
}


def shape_index(colour):
    """The program's number of the shape whose first box has `colour`."""
    return next(i for i, boxes in enumerate(BUILDING_SHAPES) if boxes[0][2] == colour)


def shape_joints(shape):
    """[(children, place)] of the joints a shape's skeleton holds (those
    past them in its table stay bare)."""
    parts = PART_JOINTS.get(BUILDING_SHAPES[shape][0][2], [])
    if BUILDING_SHAPES[shape][0][2] == MY_HOUSE_WALL:
        # The player's house wears its body on joint 2 (its joint 1 is the
        # insect collection's reward, drawn only once that is complete).
        return [(1, (0, 0, 0)), (1, (0, 0, 0)), (0, (0, 0, 0))]
    return [(1, (0, 0, 0)), (len(parts), (0, 0, 0))] + [(0, place) for place in parts]


def shape_drawn_joints(shape):
    """The joints of a shape's skeleton that wear a model: the body, and the
    mailbox's flag joint (the program dresses it in the flag)."""
    return 2 if BUILDING_SHAPES[shape][0][2] == MAILBOX_COLOUR else 1


def structure_shape_objects():
    mailbox = shape_index(MAILBOX_COLOUR)
    worn = [(TRAIN_SKELETONS + BOAT_SKELETONS + TRAIN_DOOR_SKELETONS, 2, 1),
            (COTTAGE_SKELETONS, len(shape_joints(shape_index(COTTAGE_MY_COLOUR))), 1),
            (MAILBOX_SKELETONS, len(shape_joints(mailbox)), shape_drawn_joints(mailbox))]
    out = [(name, struct.pack(">BB14x", joints, drawn), [(0, 2, RAW)])
           for names, joints, drawn in worn for name in names]
    skeletons = b"".join(struct.pack(">BB14x", len(shape_joints(shape)), shape_drawn_joints(shape))
                         for shape in range(len(BUILDING_SHAPES)))
    out.append(("aSTR_shape_skeleton", skeletons, [(16 * i, 2, RAW) for i in range(len(BUILDING_SHAPES))]))
    out += [(name, disc_models.gfx(G_BRANCH, 0), [(0, 8, WORD)]) for name in SHRINE_SHAPE_MODELS]
    out += [(name, disc_models.gfx(G_BRANCH, 0) + bytes(16 * (length - 1)), [(0, 8, WORD)])
            for name, length in BRANCH_SHAPE_MODELS]
    return out + mailbox_anime_objects()


# The mailbox's animations, in the program's row order: the lid's (rest,
# delivery, open) hold every joint still; the flag's turn the flag joint
# about the post's side, from up (0) to down (MAILBOX_FLAG_DOWN tenths of
# a degree: the pole lies level, the banner under it) and back. Each the
# length its table row plays; only the frame counts of the records are
# written, the tables' addresses stay the program's.
MAILBOX_ANIMES = ["cKF_ba_r_obj_post_%s" % n for n in ("rest", "delivery", "open", "flag_on", "flag_on_wait",
                                                      "flag_off")]
MAILBOX_ANIME_FRAMES = [2, 98, 31, 17, 31, 17]
MAILBOX_FLAG_JOINT = 3
MAILBOX_FLAG_DOWN = 900
MAILBOX_POST_JOINTS, MAILBOX_POST_KEYS = 6, 8
MAILBOX_POST_CHANNELS = 3 + 3 * MAILBOX_POST_JOINTS
# (row, keys of the flag joint's turn about x, or a constant turn).
MAILBOX_FLAG_TURNS = {0: 0, 1: 0, 2: 0, 3: [(1, MAILBOX_FLAG_DOWN), (17, 0)], 4: 0,
                      5: [(1, 0), (17, MAILBOX_FLAG_DOWN)]}
ROTATE_X = 0x04


def padded_halves(values, count):
    """`count` big-endian halves: the values, then zeros."""
    return struct.pack(">%dh" % count, *(list(values) + [0] * (count - len(values))))


def mailbox_anime_objects():
    """The frame counts of the mailbox's animations and the rows of the
    program's tables they play: flags, keys, key counts, constants."""
    out = []
    for name, frames in zip(MAILBOX_ANIMES, MAILBOX_ANIME_FRAMES):
        data = stand_in_animation(frames)[0]
        out.append((name, data, [(ANIMATION_FRAMES_OFFSET, 2, HALF)]))
    flags, keys, counts, consts = b"", b"", b"", b""
    for row in range(len(MAILBOX_ANIMES)):
        turn = MAILBOX_FLAG_TURNS[row]
        keyed = not isinstance(turn, int)
        row_flags = bytearray(MAILBOX_POST_JOINTS)
        row_keys, row_counts, row_consts = [], [], []
        # Channels in order: the root's place, then x, y, z turns a joint.
        for channel in range(MAILBOX_POST_CHANNELS):
            flag_turn = channel == 3 + 3 * MAILBOX_FLAG_JOINT
            if flag_turn and keyed:
                row_flags[MAILBOX_FLAG_JOINT] |= ROTATE_X
                row_keys += [v for frame, value in turn for v in (frame, value, 0)]
                row_counts.append(len(turn))
            else:
                row_consts.append(turn if flag_turn else 0)
        flags += bytes(row_flags)
        keys += padded_halves(row_keys, 3 * MAILBOX_POST_KEYS)
        counts += padded_halves(row_counts, MAILBOX_POST_CHANNELS)
        consts += padded_halves(row_consts, MAILBOX_POST_CHANNELS)
    return out + [("aMBX_anime_flags", flags, [(0, len(flags), RAW)]),
                  ("aMBX_anime_keys", keys, [(0, len(keys), HALF)]),
                  ("aMBX_anime_key_counts", counts, [(0, len(counts), HALF)]),
                  ("aMBX_anime_consts", consts, [(0, len(consts), HALF)])]


# ---- the catalog (stage "catalog") ------------------------------------------
# The "continue" disc with the catalog's furniture page of five rows (the
# rest of the table empty), their names, the page names, their prices and
# the shop's first furniture list, which puts three of them on sale.
CATALOG_ROWS = [(214, 0, b"CHAIR"), (195, 0, b"BOWL"), (218, 0, b"CLOCK"), (25, 0, b"LAMP"), (12, 13, b"BED")]
CATALOG_FOR_SALE = (214, 218, 12)
CATALOG_PRICE = 1000  # + the furniture index
CATALOG_PAGES = b"FURN  WALL  FLOOR CLOTH UMBRELPAPER WOBBL FOSSILMUSIC "


def catalog_objects():
    rows = bytearray(4 * 659)
    row_fields = []
    for n, (index, draw_class, _) in enumerate(CATALOG_ROWS):
        struct.pack_into(">HBB", rows, 4 * n, index, draw_class, 0)
        row_fields += [(4 * n, 2, HALF), (4 * n + 2, 2, RAW)]
    row_fields.append((4 * len(CATALOG_ROWS), len(rows) - 4 * len(CATALOG_ROWS), RAW))
    names = bytearray(b" " * (1024 * 10))
    prices = [0] * FTR_INDEX_NUM
    for index, _, name in CATALOG_ROWS:
        names[10 * index:10 * index + 10] = name.ljust(10)
        prices[index] = CATALOG_PRICE + index
    goods = [0x1000 + 4 * index for index in CATALOG_FOR_SALE]
    goods_a = struct.pack(">113H", *(goods + [0] * (113 - len(goods))))
    return [
        ("mCL_furniture_list", bytes(rows), row_fields),
        ("mTG_catalog_str", CATALOG_PAGES, None),
        ("ftrName_table", bytes(names), None),
        ("ftr_price_table", struct.pack(">%dH" % FTR_INDEX_NUM, *prices), [(0, 2 * FTR_INDEX_NUM, HALF)]),
        ("mSP_ftr_list_a", goods_a, [(0, len(goods_a), HALF)]),
    ]


# The second row's piece, the water bowl, moves on a skeleton: the disc
# fills its skeleton and animation and the room the program keeps for their
# tables and model, and links them with pointer records: two joints, the
# second wearing a box in the bowl's own colour, its y rotation keyed by two
# keys that swing it from one side to the other and back.
CATALOG_BOWL = "dov_mizunomi"
CATALOG_BOWL_COLOUR = (230, 0, 200)
CATALOG_BOWL_BOX = ((-600, 0, -300), (600, 1200, 300))
CATALOG_BOWL_FRAMES = 30
CATALOG_BOWL_SWING = 450  # tenths of a degree either way
CATALOG_BOWL_JOINTS, CATALOG_BOWL_JOINT_ROOM = 2, 16
CATALOG_BOWL_CHANNEL_ROOM, CATALOG_BOWL_KEY_ROOM = 3 + 3 * 16, 768


def catalog_bowl_objects():
    store = "aSKL_%s_" % CATALOG_BOWL
    skeleton = struct.pack(">BB6x", CATALOG_BOWL_JOINTS, 1) + bytes(8)
    animation = bytearray(stand_in_animation(CATALOG_BOWL_FRAMES)[0])
    joints = bytearray(16 * CATALOG_BOWL_JOINT_ROOM)
    # The first joint wears nothing: its model pointer written as zero, so
    # that the table's first byte is one the map covers.
    joint_fields = [(0, 8, RAW)]
    for j, children in enumerate((1, 0)):
        struct.pack_into(">BB3h", joints, 16 * j + 8, children, 0, 0, 0, 0)
        joint_fields += [(16 * j + 8, 2, RAW), (16 * j + 10, 6, HALF)]
    joint_fields.append((16, 8, POINTER, (store + "model", 0)))
    flags = bytes([0, 0x02]) + bytes(CATALOG_BOWL_JOINT_ROOM - 2)
    keys = struct.pack(">6h", 1, -CATALOG_BOWL_SWING, 0, CATALOG_BOWL_FRAMES, CATALOG_BOWL_SWING, 0)
    keys += bytes(2 * CATALOG_BOWL_KEY_ROOM - len(keys))
    counts = struct.pack(">h", 2) + bytes(2 * (CATALOG_BOWL_CHANNEL_ROOM - 1))
    consts = bytes(2 * CATALOG_BOWL_CHANNEL_ROOM)
    model, model_fields, vertices, vertex_fields = shape_model([(CATALOG_BOWL_BOX[0], CATALOG_BOWL_BOX[1],
                                                                 CATALOG_BOWL_COLOUR)])
    model_fields = [f for f in model_fields] + [(8, 8, POINTER, (store + "model_v", 0))]
    model += bytes(16 * 128 - len(model))
    vertices += bytes(16 * 64 - len(vertices))
    return [
        ("cKF_bs_r_int_" + CATALOG_BOWL, skeleton, [(0, 2, RAW), (8, 8, POINTER, (store + "joints", 0))]),
        ("cKF_ba_r_int_" + CATALOG_BOWL, bytes(animation),
         [(0, 8, POINTER, (store + "flags", 0)), (8, 8, POINTER, (store + "keys", 0)),
          (16, 8, POINTER, (store + "key_counts", 0)), (24, 8, POINTER, (store + "consts", 0)),
          (ANIMATION_FRAMES_OFFSET, 2, HALF)]),
        (store + "joints", bytes(joints), joint_fields),
        (store + "flags", flags, [(0, len(flags), RAW)]),
        (store + "keys", keys, [(0, len(keys), HALF)]),
        (store + "key_counts", counts, [(0, len(counts), HALF)]),
        (store + "consts", consts, [(0, len(consts), HALF)]),
        (store + "model", model, model_fields),
        (store + "model_v", vertices, vertex_fields),
    ]


def catalog_disc_objects(objs):
    """The continue disc's objects, its furniture profile rows giving the
    catalog's five pieces a profile (a piece without one is unnamed), and
    the water bowl's skeleton."""
    rows, row_fields = room_profile_rows({index: 0 for index, _, _ in CATALOG_ROWS})
    return ([o for o in continue_disc_objects(objs) if o[0] != "aMR_profile_rows"] +
            [("aMR_profile_rows", rows, row_fields)] + catalog_objects() + catalog_bowl_objects())


# ---- the clerk's order (stage "catalog_order") --------------------------------
# The catalog disc with the first shop's floor (scene 9) kept by its clerk
# (row 48, npc 0xD008) behind the counter, the shop's floor design (row 37,
# without which the clerk takes no talk) and the house's villager control;
# she comes in by the door and stands facing him. His lines: the greeting
# at the door, the question (sell or order), the catalog's cue, the piece
# named with its price and the answers, the thanks for the order.
ORDER_CLERK_PROFILE = 48
ORDER_CLERK_ID = 0xD008
SHOP_DESIGN_PROFILE = 37
ORDER_CLERK_PLACE = (160, 0, 200)
ORDER_PLAYER_PLACE = (160, 0, 260)
ORDER_MSG_BASE = 4219  # the clerk's line n is message ORDER_MSG_BASE + n
ORDER_CHOICE_SELL, ORDER_CHOICE_ORDER = 300, 301


def order_shop_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, ORDER_PLAYER_PLACE, (0, -0x8000, 0))
    names = [HOUSE_NPC_CONTROL_PROFILE, SHOP_DESIGN_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(ORDER_CLERK_PROFILE, ORDER_CLERK_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("shop01_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("shop01_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("shop01_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def with_order_clerk_row(objs):
    """The objects with the clerk's draw row after the rows in use."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            rows = [data[i:i + 8] for i in range(0, len(data), 8)]
            used = [r for r in rows if r != bytes(8)]
            used.append(struct.pack(">HhHH", ORDER_CLERK_ID, NPC_MODEL_BANK, 0xFFFF, 0xFFFF))
            data = b"".join(used + [bytes(8)] * (len(rows) - len(used)))
        out.append((name, data, fields))
    return out


def catalog_order_objects(objs):
    """The catalog disc with the town's control actors (which make the
    card's buildings, as the sights disc has them) and the shop's floor."""
    controls = control_list()
    shop = {name: (data, fields) for name, data, fields in order_shop_objects()}
    shop["test_fd_npc_land_ctrl_actor"] = (controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)])
    out = [(name, *shop.pop(name)) if name in shop else (name, data, fields)
           for name, data, fields in catalog_disc_objects(objs)]
    return with_order_clerk_row(out + [(name, data, fields) for name, (data, fields) in shop.items()])


def order_question(text):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return (text + code("CHOICE_ADD", *u16(ORDER_CHOICE_SELL)) + code("CHOICE_ADD", *u16(ORDER_CHOICE_ORDER)) +
            code("CHOICE", 4, 9) + code("CONTINUE"))


def catalog_order_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))
    texts = continue_messages()
    texts.update({
        ORDER_MSG_BASE + 22: b"Welcome!" + code("END"),
        ORDER_MSG_BASE + 23: order_question(b"What can I do for you?"),
        ORDER_MSG_BASE + 24: b"Come again!" + code("END"),
        ORDER_MSG_BASE + 43: b"Pick one from the catalog." + cue + code("CONTINUE"),
        ORDER_MSG_BASE + 44: (code("ITEM_STR", 1) + b" costs " + code("FREE_STR", 3) + b" bells. Order it?" +
                              code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 4, 9) +
                              code("CONTINUE")),
        ORDER_MSG_BASE + 45: b"That one is not for sale." + code("END"),
        ORDER_MSG_BASE + 46: b"Maybe next time." + code("END"),
        ORDER_MSG_BASE + 47: b"Ordered! It comes tomorrow." + code("END"),
        ORDER_MSG_BASE + 48: b"You are short of bells." + code("END"),
        ORDER_MSG_BASE + 49: b"Your order list is full." + code("END"),
    })
    return texts


def catalog_order_choices():
    return {ORDER_CHOICE_SELL: b"Sell", ORDER_CHOICE_ORDER: b"Order"}


# ---- the chief at his event (stage "chief_marks") ----------------------------
# The continue disc's town with the village chief's event on today's list
# and the event manager placing the chief (npc 0xD074) south-east of ANNA's
# door. His lines for that event (his event number 1: messages from
# CHIEF_EVENT_MSG): the greeting of a day not yet marked on her calendar,
# the one of a day marked there, and the pockets-full line that ends a talk
# without his keepsake.
CHIEF_EVENT = 94
CHIEF_EVENT_ID = 0xD074
CHIEF_EVENT_MSG = 12928 + 10 * 1
CHIEF_EVENT_UNIT = (8, 8)


def chief_marks_objects(objs):
    return event_npc_objects(objs, CHIEF_EVENT, CHIEF_EVENT_ID, TURNIP_SELLER_BLOCK, CHIEF_EVENT_UNIT)


def chief_marks_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts.update({
        CHIEF_EVENT_MSG + 0: b"A fine day for the fair!" + code("CONTINUE"),
        CHIEF_EVENT_MSG + 1: b"The fair is on your calendar!" + code("CONTINUE"),
        CHIEF_EVENT_MSG + 2: b"Your pockets are full, though." + code("END"),
        CHIEF_EVENT_MSG + 3: b"Here, a keepsake." + code("END"),
    })
    return texts


# ---- the Wobblet figure's plain shape ------------------------------------------
# The figure beside each house and beside the Wobblet's windows: seven joints
# (a root, the body, then the body's head, two arms and a bare base with a
# bare child), the four joints after the root wearing the program's four
# models in turn. Boxes in model units (the figure's scale 0.01), each (low corner,
# high corner, colour) about its joint; the joints' places are the
# translations from their parents.
WOBBLET_CLAY = (205, 120, 60)
WOBBLET_DARK = (60, 30, 20)
WOBBLET_SHAPES = [
    [((-700, 0, -500), (700, 1400, 500), WOBBLET_CLAY)],                          # body
    [((-550, 0, -450), (550, 900, 450), WOBBLET_CLAY),                            # head
     ((-350, 450, 450), (-120, 700, 500), WOBBLET_DARK),                          # eyes
     ((120, 450, 450), (350, 700, 500), WOBBLET_DARK),
     ((-170, 120, 450), (170, 300, 500), WOBBLET_DARK)],                          # mouth
    [((-1000, -600, -250), (-700, 0, 250), WOBBLET_CLAY)],                        # left arm
    [((700, -600, -250), (1000, 0, 250), WOBBLET_CLAY)],                          # right arm
]
# (children, translation) of each joint, depth first: the body stands left
# of the view's middle and above its foot, so that beside the Wobblet's
# window it keeps clear of the stored items.
WOBBLET_JOINTS = [(1, (0, 0, 0)), (4, (-1200, 2000, 0)), (0, (0, 1400, 0)), (0, (0, 1300, 0)), (0, (0, 1300, 0)),
                  (1, (0, 0, 0)), (0, (0, 0, 0))]
WOBBLET_MODEL_COMMANDS = 48
WOBBLET_MODEL_VERTICES = 32


def wobblet_shape_model(boxes):
    """(commands, fields, vertices, fields) of one of the figure's models, as
    shape_model's but with room for four boxes."""
    vertices, commands = b"", [disc_models.load_vertices(0, 8 * len(boxes)), disc_models.PIPE_SYNC, TEXTURE_OFF,
                               disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN]
    for i, (lo, hi, colour) in enumerate(boxes):
        for x, y, z in box_vertices(((hi[0] - lo[0]) // 2, hi[1] - lo[1], (hi[2] - lo[2]) // 2)):
            vertices += disc_models.vertex(x + (lo[0] + hi[0]) // 2, y + lo[1], z + (lo[2] + hi[2]) // 2)
        commands.append(disc_models.set_prim(colour))
        triangles = [tuple(8 * i + v for v in t) for t in BOX_TRIANGLES]
        for a, b in zip(triangles[0::2], triangles[1::2]):
            commands.append(disc_models.tri2(*a, *b))
    commands.append(disc_models.END)
    if len(commands) > WOBBLET_MODEL_COMMANDS or len(vertices) > 16 * WOBBLET_MODEL_VERTICES:
        raise FixtureError("a Wobblet model of %d commands" % len(commands))
    vertices += bytes(16 * WOBBLET_MODEL_VERTICES - len(vertices))
    commands += [(0, 0)] * (WOBBLET_MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)], vertices, [(0, len(vertices), VERTEX)]


def wobblet_figure_objects():
    """The Wobblet skeleton's counts (seven joints, four drawn), its plain
    shape's joint table and its models."""
    joints, joint_fields = b"", []
    for children, place in WOBBLET_JOINTS:
        joint_fields += [(len(joints) + 8, 2, RAW), (len(joints) + 10, 6, HALF)]
        joints += bytes(8) + struct.pack(">BB3h", children, 0, *place)
    models, vertices, model_fields, vertex_fields = b"", b"", [], []
    for boxes in WOBBLET_SHAPES:
        m, mf, v, vf = wobblet_shape_model(boxes)
        model_fields += [(len(models) + at, n, kind) for at, n, kind in mf]
        vertex_fields += [(len(vertices) + at, n, kind) for at, n, kind in vf]
        models, vertices = models + m, vertices + v
    return [("cKF_bs_r_hnw", struct.pack(">BB14x", len(WOBBLET_JOINTS), len(WOBBLET_SHAPES)), [(0, 2, RAW)]),
            ("hnw_shape_joints", joints, joint_fields),
            ("hnw_shape_model", models, model_fields), ("hnw_shape_model_v", vertices, vertex_fields)]


# ---- menus: the tag windows and the item icons --------------------------------
# The tag windows' models, each a display list of the test disc's model
# builder (addressing its vertices through the menus' model segment): the
# windows' draw mode (one cycle, blended, no depth, no texture), a shadow
# (dark, half see-through), an arrow from the tag's anchor in the primitive
# colour (the program sets the edge colour), a frame of the edge colour
# (environment) round a face of the fill colour (primitive), and the row
# cursor in the primitive colour. Vertices are screen units, before the
# window's own scale.
MENU_MODEL_SEGMENT = 10
MENU_MODEL_GFX = 32
MENU_DRAW_MODE = [disc_models.PIPE_SYNC, (0xE3000A01, 0), (0xE200001C, 0x00504240), TEXTURE_OFF,
                  disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH | 1, 0)]
# Half width and half height of each window kind's frame: item, letter or
# delivery, command, lost item.
TAG_FRAMES = {"sen_itemw": (74, 16), "sen_qitem": (92, 34), "sen_win": (70, 74), "sen_qitem_lost": (62, 25)}
TAG_EDGE = 4
TAG_SHADOW = ((0, 0, 0), 110)
# The arrows: a wedge from the anchor up and out to the window's side.
TAG_ARROWS = {
    "sen_itemw": ("sen_itemw_yajirushi_model", "sen_itemw_yajirushi2T_model"),
    "sen_qitem": ("sen_qitem_yajirushiT_model", "sen_qitem_yajirushi2T_model"),
    "sen_win": ("sen_win_yajirushiT_model", "sen_win_yajirushi2T_model"),
    "sen_qitem_lost": ("sen_qitem_lost_yajirushiT_model", "sen_qitem_lost_yajirushi2T_model"),
}
TAG_ARROW_VARIANTS = [("sen_qitem_yajirushi3_model", "sen_qitem_yajirushi4T_model"),
                      ("sen_qitem_yajirushi5_model", "sen_qitem_yajirushi6T_model"),
                      ("sen_qitem_lost_yajirushi3_model", "sen_qitem_lost_yajirushi4T_model")]
TAG_FRAME_NAMES = {"sen_itemw": ("sen_itemw_wakuT_model", "sen_itemw_kage_model"),
                   "sen_qitem": ("sen_qitem_wakuT_model", "sen_qitem_kage_model"),
                   "sen_win": ("sen_win_wakuT_model", "sen_win_kageT_model"),
                   "sen_qitem_lost": ("sen_qitem_lost_wakuT_model", "sen_qitem_lost_kage_model")}
CURSOR_QUAD = ((-9, -4), (-1, 4))


def combine_env():
    """The colour combiner giving the environment colour and alpha."""
    zero_a, zero_c, env_d = 15, 31, 5
    alpha_zero, alpha_env = 7, 5
    w0 = (0xFC << 24 | zero_a << 20 | zero_c << 15 | alpha_zero << 12 | alpha_zero << 9 | zero_a << 5 | zero_c)
    w1 = (zero_a << 28 | zero_a << 24 | alpha_zero << 21 | alpha_zero << 18 | env_d << 15 |
          alpha_zero << 12 | alpha_env << 9 | env_d << 6 | alpha_zero << 3 | alpha_env)
    return (w0, w1)


def flat_quad(model, lo, hi):
    (x0, y0), (x1, y1) = lo, hi
    model.quad([(x0, y0, 0), (x1, y0, 0), (x1, y1, 0), (x0, y1, 0)])


def menu_model(build):
    model = disc_models.Model(MENU_MODEL_SEGMENT, MENU_MODEL_GFX)
    build(model)
    return model.data()


def tag_frame_model(half):
    w, h = half

    def build(m):
        m.command(*combine_env())
        flat_quad(m, (-w, -h), (w, h))
        m.command(*disc_models.combine_prim())
        flat_quad(m, (-w + TAG_EDGE, -h + TAG_EDGE), (w - TAG_EDGE, h - TAG_EDGE))
    return menu_model(build)


def tag_shadow_model(half):
    w, h = half

    def build(m):
        m.colour(*TAG_SHADOW)
        flat_quad(m, (-w + 4, -h - 4), (w + 4, h - 4))
    return menu_model(build)


def tag_arrow_model(mirrored):
    sign = -1 if mirrored else 1

    def build(m):
        m.command(*disc_models.combine_prim())
        m.quad([(0, 0, 0), (sign * 16, 6, 0), (sign * 12, 12, 0), (sign * 6, 16, 0)])
    return menu_model(build)


def menu_mode_model():
    commands = MENU_DRAW_MODE + [disc_models.END]
    commands += [(0, 0)] * (MENU_MODEL_GFX - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, len(data), WORD)]


def cursor_model():
    def build(m):
        m.command(*disc_models.combine_prim())
        flat_quad(m, *CURSOR_QUAD)
    return menu_model(build)


# The item icons: every table entry of a few categories one 32 x 32 picture
# of 4-bit indexes (the console's 8 x 8 tiles) and a 16-colour RGB5A3
# palette: a ring of the category's ring colour round a square of its face
# colour, the corners see-through. Entries are 544 bytes (picture, then
# palette, converted as halves); tables of categories hold ICON_TABLE_LEN.
ICON_TABLE_LEN = 128
ICON_BYTES = 512 + 32
ICON_RING = 5  # texels
# (ring, face) colours of 5 bits a channel, by table.
ICON_COLOURS = {
    "tool_tex_table": ((31, 20, 0), (0, 12, 31)),
    "food_tex_table": ((31, 0, 6), (31, 28, 0)),
    "fish_tex_table": ((0, 16, 31), (24, 31, 31)),
    "cloth_tex_table": ((20, 0, 24), (31, 16, 28)),
    "money_tex_table": ((24, 20, 0), (31, 31, 12)),
    "binsen_tex_table": ((8, 24, 8), (31, 31, 31)),
    "plant_tex_table": ((0, 24, 0), (16, 31, 8)),
    "furniture_tex_data": ((16, 8, 0), (28, 20, 12)),
    "present_tex_data": ((31, 0, 0), (31, 31, 31)),
}
ICON_TABLE_SIZES = {"furniture_tex_data": 1, "present_tex_data": 12}


def rgb5a3(rgb5):
    r, g, b = rgb5
    return 0x8000 | r << 10 | g << 5 | b


def icon_drawn(rgb5):
    """The 8-bit colour an icon's 5-bit texel shows as."""
    return texel_drawn(rgb5)


def icon_picture():
    """Indexes: 0 the corners (see-through), 1 the ring, 2 the face."""
    out = bytearray(512)
    for y in range(32):
        for x in range(32):
            corner = (x < 2 or x > 29) and (y < 2 or y > 29)
            ring = min(x, y, 31 - x, 31 - y) < ICON_RING
            index = 0 if corner else 1 if ring else 2
            at = ((y // 8 * 4 + x // 8) * 8 + y % 8) * 4 + x % 8 // 2
            out[at] |= index << 4 if x % 2 == 0 else index
    return bytes(out)


def icon_entry(colours):
    ring, face = colours
    palette = [0, rgb5a3(ring), rgb5a3(face)] + [0] * 13
    return icon_picture() + struct.pack(">16H", *palette)


def icon_table(name):
    count = ICON_TABLE_SIZES.get(name, ICON_TABLE_LEN)
    data = icon_entry(ICON_COLOURS[name]) * count
    fields = []
    for n in range(count):
        fields += [(n * ICON_BYTES, 512, RAW), (n * ICON_BYTES + 512, 32, HALF)]
    return data, fields


# Command words the pockets' command tags list, in the test disc's ASCII.
TAG_WORD_LABELS = {"tukamu": b"Grab", "zimennioku": b"Drop", "yameru": b"Quit", "zimenniumeru": b"Bury",
                   "okuru": b"Send", "tegamiwokaku": b"Write"}
TAG_WORD_SIZE = 16  # the label's 8 bytes and the program's own proc


def menu_window_objects():
    """The tag windows' models and the item icons of a few categories."""
    out = [("sen_item2_DL_mode",) + menu_mode_model(), ("sen_win_cursor_model",) + cursor_model()]
    for prefix, (frame, shadow) in TAG_FRAME_NAMES.items():
        out.append((frame,) + tag_frame_model(TAG_FRAMES[prefix]))
        out.append((shadow,) + tag_shadow_model(TAG_FRAMES[prefix]))
    for plain, mirrored in list(TAG_ARROWS.values()) + TAG_ARROW_VARIANTS:
        out.append((plain,) + tag_arrow_model(False))
        out.append((mirrored,) + tag_arrow_model(True))
    for name in ICON_COLOURS:
        out.append((name,) + icon_table(name))
    return out


# ---- menus: the warning, board and Wobblet windows, and the play hints -------
# Stand-ins of the same kind as the tag windows': flat quads in the menus'
# model segment, coloured by the program's primitive colour where the
# program sets one (the hints) and in colours of their own otherwise. The
# hints' windows are placed in screen units from the centre, y up: the
# camera hint in the upper left corner, the bell counter's window behind its
# digits at the upper right (screen pixel (214, 48) on).
WARNING_PANEL = ((-120, -60), (120, 60))
WARNING_COLOURS = ((250, 250, 250), (60, 80, 160))  # edge, face
WARNING_CURSOR = ((-8, -8), (8, 8))
WARNING_CURSOR_COLOUR = (255, 120, 120)
BOARD_PANEL = ((-130, -10), (150, 100))  # round the text and beside the figure
BOARD_COLOURS = ((120, 80, 40), (250, 240, 210))
WOBBLET_WINDOW = ((-130, 20), (145, 112))
WOBBLET_COLOURS = ((150, 90, 50), (240, 220, 170))
# (model, corners): primitive-coloured quads of the hints.
CAMERA_HINT_QUADS = [("cam_win_winT_model", ((-156, 64), (-56, 112))),
                     ("cam_win_cT_model", ((-150, 72), (-132, 104))),
                     ("cam_win_yajirushi_model", ((-126, 82), (-104, 94))),
                     ("cam_win_mojiT_model", ((-98, 84), (-62, 92))),
                     ("elc_win_winT_model", ((-156, 14), (-56, 58))),
                     ("elc_win_crossT_model", ((-148, 22), (-128, 50))),
                     ("elc_win_moji2T_model", ((-120, 32), (-64, 40)))]
BELL_COUNTER_QUADS = [("mny_win_ueT_model", ((18, 50), (118, 80))),
                      ("mny_win_beruT_model", ((24, 56), (46, 76))),
                      ("mny_win_mojiT_model", ((52, 52), (114, 54)))]
BALLOON_QUADS = [("fki_win_w1T_model", ((-60, -100), (60, -76))),
                 ("fki_win_w2T_model", ((-20, -80), (-10, -70))),
                 ("fki_win_w3T_model", ((-12, -72), (-4, -64))),
                 ("fki_win_w4_model", ((-64, -104), (64, -72)))]
# The Wobblet's lines in the test disc's ASCII, each its table length.
WOBBLET_LINES = {"mes_ikaga": b"Like one?", "mes_dono": b"Which one? ", "mes_oikura": b"How much?  ",
                 "mes_kasiko": b"Got it! ", "mes_dorewo": b"Take a look!", "mes_mou": b"No room!",
                 "mes_okane": b"Not enough", "mes_maido": b"Thanks!", "mes_tada": b"free",
                 "mes_tada2": b"is free! ", "mes_mise": b"to see ", "mes_beru": b" Bls", "mes_sore": b"It "}


def framed_panel_model(corners, colours, edge=TAG_EDGE):
    (x0, y0), (x1, y1) = corners
    edge_rgb, face_rgb = colours

    def build(m):
        m.colour(edge_rgb)
        flat_quad(m, (x0, y0), (x1, y1))
        m.colour(face_rgb)
        flat_quad(m, (x0 + edge, y0 + edge), (x1 - edge, y1 - edge))
    return menu_model(build)


def plain_quad_model(corners, rgb=None):
    def build(m):
        if rgb is None:
            m.command(*disc_models.combine_prim())
        else:
            m.colour(rgb)
        flat_quad(m, *corners)
    return menu_model(build)


def hint_and_window_objects():
    """The warning window's panel and cursor, the message board's panel, the
    Wobblet's window and lines, and the play hints' windows."""
    out = [("att_win_model",) + framed_panel_model(WARNING_PANEL, WARNING_COLOURS),
           ("att_win_cursor_model",) + plain_quad_model(WARNING_CURSOR, WARNING_CURSOR_COLOUR),
           ("hni_den_model",) + framed_panel_model(BOARD_PANEL, BOARD_COLOURS),
           ("hni_win_mode",) + menu_mode_model(),
           ("hni_win_modelT",) + framed_panel_model(WOBBLET_WINDOW, WOBBLET_COLOURS),
           ("cam_win_model_before",) + menu_mode_model(),
           ("fki_win_mode",) + menu_mode_model()]
    for name, corners in CAMERA_HINT_QUADS + BELL_COUNTER_QUADS + BALLOON_QUADS:
        out.append((name,) + plain_quad_model(corners))
    for name, text in WOBBLET_LINES.items():
        out.append((name, text, [(0, len(text), RAW)]))
    return out


# ---- menus: the design editor, the calendar, the diary, the lock prompt --------
# Their models are quads in the menus' model segment as the other windows'
# are; the textured ones sample the picture bound to a segment (or, for the
# design canvas, the one the program loads) in the console's own texture
# form, times the primitive colour. Window units, y up, from each window's
# origin; the pictures are made here, each a simple figure of its own.
TEX_NATIVE_I4, TEX_NATIVE_IA8, TEX_NATIVE_CI4 = (4, 0), (3, 1), (2, 0)  # (format, size) of the console's forms
COMBINE_TEX_PRIM = (0xFC11FE23, 0xFFFFF3F9)  # texel times primitive, the texel's alpha
TEXTURE_ON = (0xD7000002, 0xFFFFFFFF)
TLUT_RGBA16 = (0xE3001001, 0x8000)
MENU_TEXTURED_MODE = [disc_models.PIPE_SYNC, (0xE3000A01, 0), (0xE200001C, 0x00504240),
                      disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0), TEXTURE_ON,
                      COMBINE_TEX_PRIM]
# The design editor's window: its frame, the four mode tabs, the canvas's
# frame and the canvas (32 x 32 pixels of five units), the swatch, the tool
# icons by row, the palette number's digits, the markers and the cursors.
DESIGN_PANEL = ((-126, -100), (126, 104))
DESIGN_PANEL_COLOURS = ((80, 60, 40), (245, 225, 250))
DESIGN_TABS = {"des_win_area1_model": -80, "des_win_area2_model": -40, "des_win_area4_model": 0,
               "des_win_area3_model": 40}
DESIGN_CANVAS = ((-80, -80), (80, 80))
DESIGN_CANVAS_FRAME = ((-83, -83), (83, 83))
DESIGN_CURSOR = (255, 0, 200)
# Where a cursor picture stands from its model's origin: a square whose
# corner is the origin.
DESIGN_CURSOR_QUAD = ((0, 0), (6, 6))
DESIGN_CURSORS = ["des_cursor_penT_model", "des_cursor_nuriT_model", "des_cursor_waku1T_model",
                  "des_cursor_waku2T_model", "des_cursor_wakuT_model", "des_cursor_mark1_model",
                  "des_cursor_mark2_model", "des_cursor_mark3_model", "des_cursor_mark4_model",
                  "des_cursor_undo_model", "des_cursor_spT_model", "des_cursor_kao1T_model",
                  "des_cursor_kao2T_model", "des_cursor_kao3T_model", "des_cursor_kao4_model",
                  "des_cursor_kao5_model"]
DESIGN_TOOL_ROWS = [("des_tool_pen", 8, 3), ("des_tool_nuri", 9, 6), ("des_tool_waku", 12, 5),
                    ("des_tool_mark", 11, 4)]
DESIGN_TOOL_TEXTURES = ([("des_tool_pen%d_tex_rgb_ia8" % n) for n in range(1, 4)] +
                        [("des_tool_nuri%d_tex_rgb_ia8" % n) for n in range(1, 7)] +
                        [("des_tool_waku%d_tex_rgb_ia8" % n) for n in range(1, 6)] +
                        [("des_tool_mark%d_tex_rgb_ia8" % n) for n in range(1, 5)] +
                        [("des_tool_kao%d_tex" % n) for n in range(1, 6)])
# The calendar's page: the month's background colour (the palette's index 1;
# 5 bits a channel), cells 32 units apart across and 20 down from (-96, 70),
# the selected cell's cursor a square right of its box.
CALENDAR_PAGE = ((-124, -64), (124, 104))
CALENDAR_MONTHS = [(31, 24, 24), (24, 24, 31), (8, 28, 28), (31, 20, 28), (20, 31, 12), (28, 28, 8),
                   (8, 20, 31), (31, 16, 8), (24, 12, 31), (20, 16, 8), (16, 16, 20), (4, 16, 12)]
CALENDAR_CELL0, CALENDAR_CELL_STEP = (-96, 70), (32, -20)
CALENDAR_BOX = ((-14, -8), (14, 8))
CALENDAR_CURSOR = (255, 0, 200)
CALENDAR_CURSOR_QUAD = ((15, -5), (23, 5))
CALENDAR_PANEL = ((-124, -100), (124, -68))
CALENDAR_PANEL_COLOURS = ((70, 50, 30), (230, 220, 190))
# The diary's page top, its middle and foot parts, and the write button.
DIARY_PAGE = ((-120, -110), (120, 112))
DIARY_PAGE_COLOURS = ((110, 80, 50), (250, 245, 225))
DIARY_BUTTON = ((60, -108), (116, -84))
DIARY_BUTTON_COLOUR = (40, 170, 60)
# The locked diary's notice (warning kind 19), in the test disc's ASCII.
WARNING_LOCKED_LINES = (b"The diary is", b"locked.")
WARNING_LINE_SIZE = 16


def native_timg(form, width, height):
    """The set-image word of a picture in the console's own form."""
    fmt, size = form
    return 0xFD000000 | fmt << 21 | size << 19 | 1 << 18 | (height // 4 - 1) << 10 | (width - 1)


def tiled_picture(width, height, bits, texel):
    """A picture of `bits`-bit texels (4 or 8) in the console's tiles (8 x 8
    for 4 bits, 8 x 4 for 8 bits; rows of 4 or 8 bytes), texel(x, y) giving
    each value."""
    tile_w, tile_h = 8, 8 if bits == 4 else 4
    row_bytes = tile_w * bits // 8
    out = bytearray(width * height * bits // 8)
    for y in range(height):
        for x in range(width):
            tile = (y // tile_h) * (width // tile_w) + x // tile_w
            at = tile * row_bytes * tile_h + (y % tile_h) * row_bytes + (x % tile_w) * bits // 8
            v = texel(x, y)
            if bits == 4:
                out[at] |= (v & 15) << 4 if x % 2 == 0 else v & 15
            else:
                out[at] = v & 255
    return bytes(out)


def ring_picture(width, height, bits, bars=0):
    """A ring of full texels round an empty middle with `bars` upright bars
    in it: every object a figure of its own."""
    full = 15 if bits == 4 else 255

    def texel(x, y):
        if min(x, y, width - 1 - x, height - 1 - y) < 2:
            return full
        return full if bars and x % max(1, (width - 4) // (bars + 1)) == 0 and 4 <= y < height - 4 else 0
    return tiled_picture(width, height, bits, texel)


def textured_quad_model(corners, texture=None, prim=None, tlut=False, palette_segment=None):
    """A quad sampling a whole picture: `texture` (segment, form, width,
    height) bound here, else the one loaded before the call; a 16-colour
    palette from `palette_segment` (else the one loaded before)."""
    (x0, y0), (x1, y1) = corners

    def build(m):
        for c in MENU_TEXTURED_MODE:
            m.command(*c)
        if tlut:
            m.command(*TLUT_RGBA16)
        if palette_segment is not None:
            m.command(0xF0800000 | 16, palette_segment << 24)
        if prim is not None:
            m.command(*disc_models.set_prim(prim))
        s = t = 1024
        if texture is not None:
            segment, form, width, height = texture
            m.command(native_timg(form, width, height), segment << 24)
            m.command(0xD2000000, 0)
            s, t = 32 * width, 32 * height
        white = (255, 255, 255, 255)
        m.quad([(x0, y1, 0, white, 0, 0), (x1, y1, 0, white, s, 0), (x1, y0, 0, white, s, t),
                (x0, y0, 0, white, 0, t)])
        m.command(*TEXTURE_OFF)
    return menu_model(build)


def env_framed_model(corners, edge=3):
    """A box of the environment colour round a face of the primitive colour."""
    (x0, y0), (x1, y1) = corners

    def build(m):
        m.command(*combine_env())
        flat_quad(m, (x0, y0), (x1, y1))
        m.command(*disc_models.combine_prim())
        flat_quad(m, (x0 + edge, y0 + edge), (x1 - edge, y1 - edge))
    return menu_model(build)


def raw_display_list(commands, size):
    """A list in the disc's earlier 8-byte command form, big-endian, left
    as it is by the map (the boot turns and widens it)."""
    commands = list(commands) + [disc_models.END]
    if 8 * len(commands) > size:
        raise FixtureError("a raw display list of %d commands in %d bytes" % (len(commands), size))
    data = b"".join(struct.pack(">II", w0, w1) for w0, w1 in commands)
    return data + bytes(size - len(data)), None


RAW_MENU_MODE = [disc_models.PIPE_SYNC, (0xE3000A01, 0), (0xE200001C, 0x00504240)]


def design_window_objects():
    mode = menu_mode_model()
    out = [("des_win_before",) + raw_display_list(RAW_MENU_MODE, 32),
           ("des_win_suuji_before",) + raw_display_list(RAW_MENU_MODE, 40),
           ("des_win_before_model",) + framed_panel_model(DESIGN_PANEL, DESIGN_PANEL_COLOURS),
           ("des_win_before_model_2",) + mode,
           ("des_win_waku_model",) + plain_quad_model(DESIGN_CANVAS_FRAME, (60, 40, 30)),
           ("des_win_toubai_model",) + mode,
           ("des_win_main_model",) + textured_quad_model(DESIGN_CANVAS, prim=(255, 255, 255), tlut=True),
           ("des_win_color_before_model",) + mode,
           ("des_win_color_model",) + plain_quad_model(((88, 49), (102, 57))),
           ("des_win_waku2_model",) + mode,
           ("des_win_grid_model",) + plain_quad_model(((-41, -80), (-40, 80)), (90, 90, 90)),
           ("des_win_grid2_model",) + plain_quad_model(((-80, 40), (80, 41)), (90, 90, 90)),
           ("des_win_shikiri_model",) + plain_quad_model(((84, 84), (86, 100))),
           ("des_win_suuji3_model",) + mode, ("des_win_suuji4_model",) + mode,
           ("des_win_suuji1_model",) + textured_quad_model(((90, 86), (98, 98)), (8, TEX_NATIVE_I4, 16, 16),
                                                           (130, 100, 60)),
           ("des_win_suuji2_model",) + textured_quad_model(((100, 86), (108, 98)), (8, TEX_NATIVE_I4, 16, 16),
                                                           (130, 100, 60)),
           ("des_win_marking_model",) + plain_quad_model(((-4, -4), (0, 4))),
           ("des_win_marking2T_model",) + env_framed_model(((-6, -4), (0, 4)), 1),
           ("des_sen_waku_model",) + plain_quad_model(((0, 0), (1, 1)))]
    for name, x in DESIGN_TABS.items():
        out.append((name,) + plain_quad_model(((x, 84), (x + 36, 98))))
    # Every choice of a row side by side (the face stamps on the marks' row).
    for row, (prefix, segment, count) in enumerate(DESIGN_TOOL_ROWS + [("des_tool_kao", 11, 5)]):
        y = 16 - 24 * min(row, 3)
        icon = (segment, TEX_NATIVE_IA8, 16, 16)
        out.append((prefix + "_all_model",) + textured_quad_model(((-108, y - 8), (-92 + 24 * (count - 1), y + 8)),
                                                                  icon, (200, 180, 140)))
    for name, (segment, row) in {"des_tool_pen1T_model": (8, 0), "des_tool_nuriT_model": (9, 1),
                                 "des_tool_waku1T_model": (12, 2), "des_tool_mark1T_model": (11, 3)}.items():
        y = 16 - 24 * row
        out.append((name,) + textured_quad_model(((-108, y - 8), (-92, y + 8)), (segment, TEX_NATIVE_IA8, 16, 16),
                                                 (200, 180, 140)))
    out.append(("des_tool_undoT_model",) + plain_quad_model(((-108, -88), (-92, -72)), (200, 180, 140)))
    for n, name in enumerate(DESIGN_TOOL_TEXTURES):
        out.append((name, ring_picture(16, 16, 8, n % 5), None))
    for d in range(10):
        out.append(("des_win_suuji%d_tex_rgb_i4" % d, ring_picture(16, 16, 4, d), None))
    for name in DESIGN_CURSORS:
        out.append((name,) + plain_quad_model(DESIGN_CURSOR_QUAD, DESIGN_CURSOR))
    return out


def calendar_objects():
    base_pal = b""
    for rgb5 in CALENDAR_MONTHS:
        dark = tuple(c // 2 for c in rgb5)
        base_pal += struct.pack(">16H", 0, rgb5a3(rgb5), rgb5a3(dark), *([0] * 13))
    base_tex = tiled_picture(32, 32, 4, lambda x, y: 2 if min(x, y, 31 - x, 31 - y) < 1 else 1) * 12
    out = [("cal_win_nen_before",) + raw_display_list(RAW_MENU_MODE + [(0xD9FFFFFF, 0)], 40),
           ("cal_win_base_model",) + textured_quad_model(CALENDAR_PAGE, (8, TEX_NATIVE_CI4, 32, 32),
                                                         (255, 255, 255), tlut=True, palette_segment=9),
           ("cal_win_base_pal", base_pal, [(0, len(base_pal), HALF)]),
           ("cal_win_base_tex", base_tex, None),
           ("cal_win_waku_model",) + plain_quad_model(((-124, 80), (124, 82)), (70, 50, 30)),
           ("cal_win_nen_model",) + textured_quad_model(((-4, -6), (4, 6)), (8, TEX_NATIVE_I4, 16, 16),
                                                        (130, 100, 60)),
           ("cal_win_title_model",) + textured_quad_model(((0, -6), (32, 6)), (8, TEX_NATIVE_I4, 32, 16),
                                                          (130, 100, 60)),
           ("cal_win_box_model",) + env_framed_model(CALENDAR_BOX, 2),
           ("cal_win_box2_model",) + env_framed_model(CALENDAR_BOX, 3),
           ("cal_win_day_model",) + textured_quad_model(((-6, -6), (6, 6)), (8, TEX_NATIVE_I4, 16, 16)),
           ("cal_win_mark_model",) + plain_quad_model(((8, -7), (12, -3))),
           ("cal_win_cursor_model",) + plain_quad_model(CALENDAR_CURSOR_QUAD, CALENDAR_CURSOR),
           ("cal_win_plate_model",) + env_framed_model(((-100, -8), (100, 8)), 2),
           ("cal_win_stamp_model",) + plain_quad_model(((80, -6), (92, 6)), (185, 50, 50)),
           ("cal_win_arrow_model",) + plain_quad_model(((0, -4), (6, 4))),
           ("cal_win_arrow2_model",) + plain_quad_model(((0, -2), (6, 2))),
           ("cal_win_hyoji_model",) + framed_panel_model(CALENDAR_PANEL, CALENDAR_PANEL_COLOURS),
           ("cal_win_yajirushi1_model",) + plain_quad_model(((-8, -6), (0, 6)), (185, 50, 50)),
           ("cal_win_yajirushi2_model",) + plain_quad_model(((0, -6), (8, 6)), (185, 50, 50)),
           ("cal_win_stick_model",) + textured_quad_model(((-8, -8), (8, 8)), (8, TEX_NATIVE_IA8, 16, 16),
                                                          (90, 90, 90)),
           ("cal_win_hyoji2_model",) + plain_quad_model(((-124, -64), (124, -60)), (70, 50, 30)),
           ("cal_win_title_tex", b"".join(ring_picture(32, 16, 4, m % 6) for m in range(12)), None),
           ("cal_win_nen_tex", b"".join(ring_picture(16, 16, 4, d) for d in range(10)), None),
           ("cal_win_day_tex", b"".join(ring_picture(16, 16, 4, d % 8) for d in range(31)), None),
           ("cal_win_stick1_tex", ring_picture(16, 16, 8, 0), None),
           ("cal_win_stick2_tex", ring_picture(16, 16, 8, 1), None)]
    return out


def diary_objects():
    x0, x1 = DIARY_PAGE[0][0], DIARY_PAGE[1][0]
    out = [("dia_init_mode_letter",) + raw_display_list(RAW_MENU_MODE + [(0xD9FFFFFF, 0)], 56),
           ("dia_win1_wT_model",) + framed_panel_model(DIARY_PAGE, DIARY_PAGE_COLOURS),
           ("dia_win1_fusenT_model",) + plain_quad_model(((96, 80), (116, 104)), (200, 60, 60)),
           ("dia_win_tukiT_model",) + textured_quad_model(((-100, 80), (-68, 96)), (8, TEX_NATIVE_I4, 32, 16),
                                                          (80, 120, 200)),
           ("dia_win_moji_model",) + plain_quad_model(((-60, 86), (60, 90)), (110, 80, 50)),
           ("dia_win2_wT_model",) + framed_panel_model(((x0, -112), (x1, 112)), DIARY_PAGE_COLOURS),
           ("dia_win2_fusenT_model",) + plain_quad_model(((96, 60), (116, 84)), (200, 60, 60)),
           ("dia_win3_wT_model",) + framed_panel_model(((x0, -90), (x1, 94)), DIARY_PAGE_COLOURS),
           ("dia_win3_fusenT_model",) + plain_quad_model(((96, 40), (116, 64)), (200, 60, 60)),
           ("dia_win_b2_model",) + plain_quad_model(DIARY_BUTTON, DIARY_BUTTON_COLOUR),
           ("dia_win_amojiT_model",) + plain_quad_model(((66, -102), (78, -90)), (255, 255, 255)),
           ("month_tex_table", b"".join(ring_picture(32, 16, 4, m % 6) for m in range(12)), None)]
    return out


def lock_notice_objects():
    return [("wr_lock_diary_mes%d" % n, line.ljust(WARNING_LINE_SIZE), [(0, WARNING_LINE_SIZE, RAW)])
            for n, line in enumerate(WARNING_LOCKED_LINES)]


def design_calendar_diary_objects():
    """The design editor's, the calendar's and the diary's models and
    pictures, and the locked diary's notice."""
    return design_window_objects() + calendar_objects() + diary_objects() + lock_notice_objects()


# ---- menus: the catalog, the card folders and the film ----------------------
# Stand-ins of the same kind: flat quads in the menus' model segment (menu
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
# Stand-ins of the map's models in its window's space (centred, y up, a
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


def map_texture_table(symbols):
    """l_map_texture: each block type's picture, the acre tiles round by name order."""
    names = sorted(n for n in symbols if n.startswith("kan_tizu_") and n.endswith("_TA_tex_txt"))
    if not names:
        return []
    fields = [(8 * t, 8, POINTER, (names[t % len(names)], 0)) for t in range(256)]
    return [("l_map_texture", bytes(8 * 256), fields)]


def read_symbols(program, nm="nm"):
    """Defined symbols of the program: name -> (address, size)."""
    try:
        text = subprocess.run([nm, "-P", "-S", "-t", "x", "--defined-only", program], check=True,
                              capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise FixtureError("cannot list the symbols of %s: %s" % (program, e))
    symbols = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) < 3:
            continue
        size = int(parts[3], 16) if len(parts) > 3 else 0
        symbols.setdefault(parts[0], (int(parts[2], 16), size))
    return symbols


def layout(objs, symbols):
    """The data section's bytes and the map's records for the objects. A
    field (offset, 8, POINTER, (target, target offset)) is a pointer at the
    target object's byte: the section holds the address that byte has in
    the section, and the program turns it into its own."""
    if ANCHOR not in symbols:
        raise FixtureError("%s: no such symbol in the program" % ANCHOR)
    section = bytearray()
    records = []
    placed, pointers = {}, []
    for name, data, fields in objs:
        if name not in symbols:
            raise FixtureError("%s: no such symbol in the program" % name)
        dest, size = symbols[name]
        if size != len(data):
            raise FixtureError("%s: the program's object holds %d bytes, the data %d" % (name, size, len(data)))
        section += bytes(-len(section) % 32)
        source = DATA_BASE + len(section)
        placed[name] = (source, size)
        section += data
        for offset, length, kind, *target in fields or [(0, len(data), RAW)]:
            if offset < 0 or length <= 0 or offset + length > size:
                raise FixtureError("%s: a record at +%d of %d bytes leaves the object" % (name, offset, length))
            if kind == POINTER:
                if length != 8 or len(target) != 1:
                    raise FixtureError("%s: a pointer at +%d is not 8 bytes with a target" % (name, offset))
                pointers.append((name, source - DATA_BASE + offset, target[0]))
            records.append((0, 0, kind, 1, source + offset, length, (dest + offset) & 0xFFFFFFFF))
    for name, at, (target, target_offset) in pointers:
        if target not in placed or not 0 <= target_offset < placed[target][1]:
            raise FixtureError("%s: a pointer at %s+%d, which the disc does not hold" % (name, target, target_offset))
        # The program finds the place through a record whose source holds it.
        address = placed[target][0] + target_offset
        if not any(kind != POINTER and source <= address < source + length
                   for _, _, kind, _, source, length, _ in records):
            raise FixtureError("%s: a pointer at %s+%d, which no record of the map covers" %
                               (name, target, target_offset))
        struct.pack_into(">II", section, at, placed[target][0] + target_offset, 0)
    return bytes(section), records


def with_message_data(res, extra_texts, choices, strings=None):
    """The resources with every message resource the game reads (the
    messages, their colours, the strings, the choices and the letters' parts)
    in place of any the list holds already."""
    texts = dict(make_msg_archive.resources(extra=extra_texts, extra_choices=choices, extra_strings=strings))
    have = {name for name, _ in res}
    return ([(name, texts.get(name, data)) for name, data in res] +
            [(name, data) for name, data in texts.items() if name not in have])


# ---- The Korean disc (the "korean" stage) ----
# new_game's disc as the Korean patch leaves it: the patched main data module
# "vinerya.rel.szs" at the root, which turns Korean mode on, and the Korean
# font in the message data at the offset Korean mode reads it from. Each
# test glyph is a box with a bar at a height of its own, so a picture tells
# a drawn glyph from an empty cell and one glyph from another.
KO_FONT_AT = 3352448
KO_GLYPHS = 2390
KO_GLYPH_W, KO_GLYPH_H = 24, 32
KO_BOX = (2, 3, 21, 28)  # left, top, right, bottom, inclusive


def ko_glyph_ink(glyph):
    """The (x, y) pixels a test glyph inks."""
    x0, y0, x1, y1 = KO_BOX
    bar = y0 + 4 + glyph % 18
    ink = set()
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x - x0 < 2 or x1 - x < 2 or y - y0 < 2 or y1 - y < 2 or y == bar:
                ink.add((x, y))
    return ink


def ko_glyph(glyph):
    """A test glyph as the Korean font keeps it: 24 x 32 pixels at two bits,
    in 8 x 8 tiles three to a row, each row of a tile two bytes, the
    leftmost pixel in the top bits."""
    ink = ko_glyph_ink(glyph)
    out = bytearray(KO_GLYPH_W * KO_GLYPH_H // 4)
    for ty in range(4):
        for tx in range(3):
            block = 16 * (3 * ty + tx)
            for k in range(16):
                y = 8 * ty + k // 2
                value = 0
                for p in range(4):
                    x = 8 * tx + (k % 2) * 4 + p
                    value = value << 2 | (3 if (x, y) in ink else 0)
                out[block + k] = value
    return bytes(out)


def with_korean_font(msg):
    """The message data with the Korean font after it at its offset."""
    if len(msg) > KO_FONT_AT:
        raise FixtureError("the message data reaches past the Korean font's offset")
    return msg + bytes(KO_FONT_AT - len(msg)) + b"".join(ko_glyph(g) for g in range(KO_GLYPHS))


def ko_code(char):
    """A character's two bytes in the game's Korean character set: its
    glyph (KS X 1001's order) in rows of 50, the row's lead byte, then 206
    plus the place in the row."""
    if char == " ":
        return b" "
    lead, trail = char.encode("euc_kr")
    glyph = (lead - 0xB0) * 94 + trail - 0xA1
    row = glyph // 50
    first = row if row < 32 else (0x86 + row - 32 if row < 42 else 0x91 + row - 42)
    return bytes([first, 206 + glyph % 50])


def ko_text(text):
    return b"".join(ko_code(c) for c in text)


def ko_dict_code(entry):
    """The three bytes standing for dictionary entry `entry` (0-1194): the
    third byte skips 128 once the entry number reaches it."""
    third = entry % 255
    return bytes([0x96, 0xF6 + entry // 255, third + (1 if third >= 128 else 0)])


KO_SECTION7_SIZE = 56486
# The dictionary's words: the guide's name (string 533) and the name of the
# tool 2201, each too long for its field and so kept as a code.
KO_WORDS = {5: "차장", 6: "반짝이는 황금삽"}
KO_GUIDE_NAME_STRING = 533
KO_ITEM = 0x2201
# Voice classes: the consonant class of each initial consonant (ㄱ ㄲ ㄴ ㄷ
# ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ) and each vowel's flags (low 4
# bits its class a i u e o, 0x10 a y-vowel voiced by a special code, 0x20
# a w-vowel voiced by the comma after a silent ㅇ).
KO_CONSONANT_CLASSES = [1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 7, 0, 8, 8, 8, 1, 3, 6, 9]
KO_VOWEL_FLAGS = [0x00, 0x03, 0x10, 0x13, 0x04, 0x03, 0x14, 0x13, 0x04, 0x20, 0x23, 0x23, 0x14, 0x02, 0x24, 0x23,
                  0x21, 0x12, 0x02, 0x01, 0x01]
KO_DIGIT_FINALS = [21, 8, 0, 16, 0, 0, 1, 8, 8, 0]  # 영 일 이 삼 사 오 육 칠 팔 구
KO_POWER_FINALS = [17, 1, 4, 4]                     # 십 백 천 만


def ko_voice_code(consonant_class, vowel_class):
    """The game character voicing a consonant class with a vowel class."""
    return 0x40 + 5 * consonant_class + vowel_class


def ko_section7():
    """The added section's tables that the Korean text layer reads: lead
    rows, voice codes, particle forms, the syllable of each glyph, voice
    classes, number words and the dictionary."""
    s = bytearray(KO_SECTION7_SIZE)
    for b in range(256):
        row = b if b <= 0x1F else (32 + b - 0x86 if 0x86 <= b <= 0x8F else (42 + b - 0x91 if 0x91 <= b <= 0x96 else -1))
        s[27516 + b] = row + 1
    for i in range(60):
        s[41102 + i] = ko_voice_code(i // 5, i % 5)
    s[41162:41182] = ko_text("은는을를이가과와아야")
    glyph = 0
    for cp in range(0xAC00, 0xD7A4):
        # Python's codec spells the syllables KS X 1001 lacks in 8 bytes.
        try:
            if len(chr(cp).encode("euc_kr")) != 2:
                continue
        except UnicodeEncodeError:
            continue
        struct.pack_into(">H", s, 41182 + 2 * (256 + glyph), cp - 0xAC00)
        glyph += 1
    s[46394:46394 + 19] = bytes(KO_CONSONANT_CLASSES)
    s[46394 + 19:46394 + 40] = bytes(KO_VOWEL_FLAGS)
    s[46435:46439] = bytes(KO_POWER_FINALS)
    s[46439:46449] = bytes(KO_DIGIT_FINALS)
    at = 0
    for entry, word in sorted(KO_WORDS.items()):
        text = ko_text(word)
        struct.pack_into(">H", s, 54096 + 2 * entry, at)
        s[55090 + at] = len(text)
        s[55091 + at:55091 + at + len(text)] = text
        at += 1 + len(text)
    return bytes(s)


def korean_messages():
    """The guide's question after the name in Korean, with his name (a
    dictionary code) before 가 and the player's before 은: Korean mode makes
    them 이 and 는, as 차장 ends in a consonant and 갈가 in a vowel."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    adds = b"".join(code("CHOICE_ADD", *u16(i)) for i in range(3))
    return {10954: (code("SPEAKER_NAME") + ko_text("가 ") + code("PLAYER_NAME") + ko_text("은 맞아") +
                    b"?" + code("SET_CONTINUE", *u16(10955)) + adds + code("CHOICE", 255, 0) + code("CONTINUE"))}


def korean_strings():
    return {KO_GUIDE_NAME_STRING: ko_dict_code(5) + b"   "}


def ko_tool_names(korean):
    """The tools' names, 2201's given: the original edition's, or the
    patch's (a dictionary code)."""
    names = bytearray(b" " * (104 * 10))
    names[10:20] = ko_dict_code(6) + b" " * 7 if korean else b"Shovel    "
    return bytes(names)


def korean_objects(objs):
    """new_game's objects with the tools' names of the original edition."""
    return new_game_town_objects(objs) + [("itemName_tool", ko_tool_names(False), None)]


# The patched module's data section holds the Korean tools' names at its
# start; the map names them there as a plain (non-asset) object in bytes,
# which Korean mode takes over the original's.
def korean_records(symbols):
    return [(1, 5, RAW, 0, 0, 104 * 10, symbols["itemName_tool"][0] & 0xFFFFFFFF)]


def korean_files(res, extra):
    import make_ko_patch_fixture
    import yaz0
    res = [(name, with_korean_font(data) if name == "msg.bin" else data) for name, data in res]
    module = make_ko_patch_fixture.korean_module(ko_section7(), ko_tool_names(True))
    return res, list(extra) + [("vinerya.rel.szs", yaz0.encode(module))]


def korean_disc_messages():
    return {**new_game_disc_messages(), **korean_messages()}
# Map records a variant adds beside its objects': symbols -> records.
# The marks stage's town shows its people and buildings as the errand's does.
# Every other disc whose stage plays in the card's town shows its people
# (the event visitors' discs carry them already) and its buildings, trees
# and things on the ground.


def with_npc_models(objects_of):
    """A variant's objects transform whose town also carries the people's
    skeleton and animations (one copy: new_game_model_objects), so that its
    villagers wear the people's box (with_people)."""
    def transform(objs):
        models = new_game_model_objects()
        names = {name for name, _, _ in models}
        return [o for o in objects_of(objs) if o[0] not in names] + models
    return transform


# ---- the shrine's reward: the summoning light (stage "shrine") -----------------
# The town on card A (make_card_fixture.py's shrine_town: the shrine north-east
# of ANNA's door, every block good for 15 days) with the title demo's
# controllers (the structure manager makes the shrine) and the effect
# control; the shrine's talk: its menu (the rating first), the rating that
# calls the reward visitor, and the visitor's line; a draw row for the
# visitor; the summoning light's sphere: two crossed upright panels in a
# colour nothing else on the disc has.
SHRINE_VISITOR_ID = 0xD08E
SHRINE_MENU, SHRINE_REWARD, SHRINE_VISITOR_TALK = 4388, 11344, 11345
SHRINE_CHOICES = (700, 701)
SPHERE_MODEL = "ef_sphere_light_model"
SPHERE_COLOUR = (170, 0, 255)
# The sphere's scale grows to 0.00575: the panels stand 23 by 46 world units.
SPHERE_PANEL = (4000, 8000)


def shrine_objects(objs):
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    controls = [o for o in out if o[0] == "test_fd_npc_land_ctrl_actor"]
    out = [o for o in out if o[0] != "test_fd_npc_land_ctrl_actor"] + with_town_effects(controls)
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_draw_rows(out, [SHRINE_VISITOR_ID]) + crossed_panels(SPHERE_MODEL, SPHERE_PANEL, SPHERE_COLOUR, False)


def shrine_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[SHRINE_MENU] = (b"The shrine listens." + code("CHOICE_ADD", *u16(SHRINE_CHOICES[0])) +
                          code("CHOICE_ADD", *u16(SHRINE_CHOICES[1])) + code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[SHRINE_REWARD] = b"Your town shines! Someone comes." + code("END")
    texts[SHRINE_VISITOR_TALK] = b"Take this golden axe." + code("END")
    return texts


def shrine_choices():
    return dict(zip(SHRINE_CHOICES, (b"My town?", b"Cards")))


# ---- the SD card's film window (stages "sd_photo" and "sd_photo_protected") ----
# The continue disc with the film window's texts that those stages read: the
# outcome of a save (message 2) and of a save on a write-protected card in
# slot B (message 22); the window's other messages stay empty. The table
# holds 48 messages of 7 lines of 32 characters.
FILM_MESSAGES, FILM_LINES, FILM_LINE_LEN = 48, 7, 32
FILM_TEXTS = {2: b"The photo is saved.", 22: b"The card is locked."}


def film_texts():
    table = bytearray(FILM_MESSAGES * FILM_LINES * FILM_LINE_LEN)
    for msg, text in FILM_TEXTS.items():
        at = msg * FILM_LINES * FILM_LINE_LEN
        table[at:at + len(text)] = text
    return bytes(table)


def sd_photo_objects(objs):
    return continue_disc_objects(objs) + [("fl_strb_text", film_texts(), None)]


# ---- the catalog's flat pages (stage "catalog_pages") ------------------------
# The catalog disc with the rooms' wallpaper and carpet archives: wallpaper
# CATALOG_WALL and carpet CATALOG_CARPET each a palette of 16 colours (RGB5A3,
# big-endian) and 64 x 64 texels of four bits in 8 x 8 tiles, the record's
# other copies of the picture left zero. The wallpaper is two colours
# side by side, the carpet two colours one above the other.
CATALOG_WALL, CATALOG_CARPET = 3, 2
WALL_RECORD, FLOOR_RECORD = 4128, 8224
CATALOG_WALL_COLOURS = ((31, 0, 31), (0, 31, 31))     # left, right
CATALOG_CARPET_COLOURS = ((31, 31, 0), (0, 0, 31))   # top, bottom


def flat_picture_record(size, colours, split_x):
    """A wallpaper or carpet record: colours 1 and 2 of its palette, the
    picture's texels colour 1 before the split (left or top half) and 2
    after it."""
    record = bytearray(size)
    for n, (r, g, b) in enumerate(colours):
        struct.pack_into(">H", record, 2 * (n + 1), 0x8000 | r << 10 | g << 5 | b)
    for y in range(64):
        for x in range(64):
            c = 1 if (x if split_x else y) < 32 else 2
            at = 32 + ((y // 8) * 8 + x // 8) * 32 + (y % 8) * 4 + (x % 8) // 2
            record[at] |= c << 4 if x % 2 == 0 else c
    return bytes(record)


def catalog_pages_files(res, extra):
    wall = bytes(WALL_RECORD * CATALOG_WALL) + flat_picture_record(WALL_RECORD, CATALOG_WALL_COLOURS, True)
    floor = bytes(FLOOR_RECORD * CATALOG_CARPET) + flat_picture_record(FLOOR_RECORD, CATALOG_CARPET_COLOURS, False)
    files = {"player_room_wall.bin": wall, "player_room_floor.bin": floor}
    return [(name, data) for name, data in res if name not in files] + list(files.items()), extra


# The flat previews' models on that disc, in the catalog's model units (the
# preview's scale makes them small): paper CATALOG_PAPER_INDEX's sheet
# 256 x 192 with four ruled lines (every other paper left empty), the room
# wall and floor a 128-unit square showing the 64 x 64 picture the program
# binds (palette on segment 12, texels on 13), and the first record 120
# square with a label 40 square (the second left empty).
CATALOG_PAPER_INDEX = 5
CATALOG_PAPER = (245, 240, 220)
CATALOG_PAPER_LINE = (150, 150, 210)
CATALOG_RECORD = (30, 30, 30)
CATALOG_RECORD_LABEL = (200, 171, 60)


def model_table(models, count):
    """`count` menu models one after another, slot n `models`[n] where given,
    the others empty."""
    body, fields = b"", []
    for n in range(count):
        data, own = models[n] if n in models else menu_model(lambda m: None)
        fields += [(len(body) + at, size, kind) for at, size, kind in own]
        body += data
    return body, fields


def catalog_flat_objects():
    def sheet(m):
        m.colour(CATALOG_PAPER)
        flat_quad(m, (-128, -96), (128, 96))

    def lines(m):
        m.colour(CATALOG_PAPER_LINE)
        for line in range(1, 5):
            y = 96 - 192 * line // 5
            flat_quad(m, (-114, y - 4), (114, y))

    def record(m):
        m.colour(CATALOG_RECORD)
        flat_quad(m, (-60, -60), (60, 60))
        m.colour(CATALOG_RECORD_LABEL)
        flat_quad(m, (-20, -20), (20, 20))
    picture = textured_quad_model(((-64, -64), (64, 64)), (13, TEX_NATIVE_CI4, 64, 64), (255, 255, 255),
                                  tlut=True, palette_segment=12)
    return [("kat_paper_model",) + model_table({CATALOG_PAPER_INDEX: menu_model(sheet)}, 64),
            ("kat_paper_line_model",) + model_table({CATALOG_PAPER_INDEX: menu_model(lines)}, 64),
            ("kat_wall_model",) + picture, ("kat_floor_model",) + picture,
            ("kat_record_model",) + menu_model(record)]


def catalog_pages_objects(objs):
    return catalog_disc_objects(objs) + catalog_flat_objects()


# ---- the town's buildings from inside (stage "post_office", "shop_sizes") ----
# The sights disc (the card town's structures made as she comes out; make_
# card_fixture.py's town_full) with the rooms behind the buildings' doors:
# the post office (scene 14) and the shop in its four sizes (scenes 9, 23,
# 24 and the store's ground floor 25) with the store's upper floor (29).
# Each building's door in the town is the game's own (its entry door names
# the scene and where she stands); each room is one block whose layout
# holds the way back out (exit item 0x4080, the return door) along its
# south wall, and the store's floors hold their stairs (door record 0 of
# each floor's door list, exit item 0x4000). A shop's block takes the
# layout and ground the shop's own numbers name (by scene, whatever its
# combination word), the post office's those of its word. Each floor's
# ground is a flat square in a colour of its kind, so a shot shows which
# room she stands in. The clerks stand in the scene's actor list north of
# where she comes in, with the indoor villager control and the hand-over
# item among the controllers, and draw rows on the people's skeleton.
# (scene, scene data name, combination word, layout number, floor ground,
# floor block type, entry place, clerk profile, clerk NPC id, clerk place)
STATION_GROUND_OF_TYPE = 11  # the ground town_ground gives the station's block type
TOWN_ROOMS = [
    (14, "post_office", 0x51, 211, 14, PLAZA_TYPE, (160, 0, 300), 28, 0xD003, (180, 0, 200)),
    (9, "shop01", 0x19, 34, 248, SHOP_TYPE, (160, 0, 300), 48, 0xD008, (160, 0, 200)),
    (23, "shop02", 0xE3, 35, 254, SHOP_TYPE, (320, 0, 300), 65, 0xD009, (320, 0, 200)),
    (24, "shop03", 0xE6, 36, 258, SHOP_TYPE, (320, 0, 460), 66, 0xD00A, (320, 0, 360)),
    (25, "shop04_1f", 0xE4, 37, 256, SHOP_TYPE, (320, 0, 540), 67, 0xD00B, (320, 0, 440)),
    (29, "shop04_2f", 0xE5, 38, 257, SHOP_TYPE, (480, 0, 200), 24, 0xD026, (320, 0, 200)),
    (17, "police_box", 0x7E, 217, STATION_GROUND_OF_TYPE, STATION_TYPE, (200, 0, 380), 76, 0xD010, (200, 0, 220)),
]
# The police box: its officer keeps the lost and found on a shelf, a row of
# places on the room's grid (0xF14A + the list's index) along its north
# wall; the way out is the officer's own exit item, where he sends her out.
POLICE_SHELF_UNITS = [(x, 3) for x in range(3, 8)]
POLICE_SHELF_FIRST, POLICE_EXIT = 0xF14A, 0x4081
# The return door's units: the row south of where she comes in, clear of
# her entry unit.
TOWN_ROOM_EXIT_ROW = 2
# The store's stairs: north-east in each floor, where she stands on the
# other floor when she comes up or down them.
STORE_STAIRS_UNITS = [(x, 1) for x in range(11, 15)]
STORE_DOWN_PLACE = (480, 0, 240)   # back on the ground floor, south of its stairs
STORE_UP_PLACE = (480, 0, 200)     # on the upper floor, south of its stairs
# The post office clerk's lines for a player whose savings are open (day
# clerk, variant 0): the greeting's menu, whose answer the talk reads from
# order (4, 9) (send letters, savings, card letters, quit); the savings
# line that opens the bank window, the balance with the savings in free
# string 3, the menu again, the goodbye. The stand-in messages cannot branch
# by answer: the greeting goes on to the savings line, the menu again to
# the goodbye (the other answers set their own lines or close the window).
POST_CHOICES = {200: b"Send mail", 201: b"Savings", 202: b"Card letters", 203: b"Nothing"}
# The shops: the floor design (the goods on their points of the room's
# grid) among the controllers. A clerk's line n is message 4219 + n: the
# offer of the goods she faces (30: its name in item string 0, its price
# in free string 4), whose answer the clerk reads from the choice; the
# stand-in goes on to a line whose order (4, 9) lets the clerk decide the
# sale, and the sale's thanks (34).
SHOP_DESIGN_PROFILE = 37
SHOP_MSG_BASE = 4219
SHOP_OFFER, SHOP_DECIDE, SHOP_BOUGHT = SHOP_MSG_BASE + 30, SHOP_MSG_BASE + 90, SHOP_MSG_BASE + 34
SHOP_GREETING = SHOP_MSG_BASE + 22  # the clerk's hello as she comes in
SHOP_CHOICES = {204: b"Buy it", 205: b"No thanks"}
SHOP_TEXTS = {
    SHOP_OFFER: b"That is PRICE bells.",
    SHOP_DECIDE: b"Let me see.",
    SHOP_BOUGHT: b"Thank you!",
    SHOP_GREETING: b"Welcome in!",
}
POST_GREETING, POST_MENU_AGAIN, POST_BYE = 2257, 2271, 2227
# Letters handed over: the thanks (one accepted) and the question after it,
# more letters or goodbye.
POST_TAKEN, POST_MORE = 2233, 2237
POST_MORE_CHOICES = {206: b"More letters", 207: b"That is all"}
# The police box officer: his greeting when items are kept, his question
# over the shelf's item (its name in item string 0; the first answer takes
# it), his talk otherwise.
POLICE_GREET, POLICE_ITEM, POLICE_TALK = 1925, 1918, 1917
POLICE_CHOICES = {208: b"I lost it", 209: b"Not mine"}
POST_DEPOSIT, POST_BALANCE = 11744, 11746
# The clerk's card letters (the menu's third answer): she looks at the
# cards (the check runs while her line waits at its continue), asks which
# card when both could keep letters, lists the chosen card's files (free
# string 2 names the card) with a new file and Quit, says so as the letter
# folders open and again as they close (the save starts at its signal),
# names the card the letters went to (free string 4) and offers the menu
# again; a quit or changes thrown away get her line POST_CARD_QUIT. The
# cards' names are strings 1741 and 1742.
POST_CARD_START, POST_CARD_SLOTS, POST_CARD_FILES = 7143, 7129, 7131
POST_CARD_FOLDERS, POST_CARD_SAVED, POST_CARD_QUIT = 7133, 7135, 2281
POST_SLOT_CHOICES = {215: b"Card A", 216: b"Card B"}
POST_FILE_CHOICES = {625: b"File 1", 626: b"File 2", 627: b"File 3", 628: b"File 4", 629: b"File 5",
                     630: b"New file"}
POST_SLOT_NAMES = {1741: b"card A", 1742: b"card B"}
POST_CARD_TEXTS = {
    POST_CARD_START: b"Let me look at the cards.",
    POST_CARD_SLOTS: b"Which card?",
    POST_CARD_FILES: b"Which file on CARD?",
    POST_CARD_FOLDERS: b"Here are your letters.",
    POST_CARD_SAVED: b"Your letters are on CARD.",
    POST_CARD_QUIT: b"As you wish.",
}
POST_TEXTS = {
    POST_GREETING: b"Welcome! What can I do?",
    POST_DEPOSIT: b"How much to put in?",
    POST_BALANCE: b"You have BAL bells saved.",
    POST_MENU_AGAIN: b"Anything else?",
    POST_BYE: b"Come again!",
    POST_TAKEN: b"I will send it.",
    POLICE_GREET: b"Lost something? Look.",
    POLICE_ITEM: b"Is this yours?",
    POLICE_TALK: b"Take a look around.",
    POST_MORE: b"Any more letters?",
}


def town_room_texts():
    """The clerk's lines as the window shows them, the balance's digits
    given."""
    return dict(POST_TEXTS)


def town_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    menu = b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_CHOICES)) + code("CHOICE", 4, 9)
    texts[POST_GREETING] = (POST_TEXTS[POST_GREETING] + code("SET_CONTINUE", *u16(POST_DEPOSIT)) + menu +
                            code("CONTINUE"))
    texts[POST_DEPOSIT] = POST_TEXTS[POST_DEPOSIT] + code("CONTINUE")
    before, after = POST_TEXTS[POST_BALANCE].split(b"BAL")
    texts[POST_BALANCE] = before + code("FREE_STR", 3) + after + code("CONTINUE")
    texts[POST_MENU_AGAIN] = (POST_TEXTS[POST_MENU_AGAIN] + code("SET_CONTINUE", *u16(POST_BYE)) + menu +
                              code("CONTINUE"))
    texts[POST_BYE] = POST_TEXTS[POST_BYE] + code("END")
    texts[POST_TAKEN] = POST_TEXTS[POST_TAKEN] + code("CONTINUE")
    texts[POLICE_GREET] = POST_TEXTS[POLICE_GREET] + code("END")
    texts[POLICE_TALK] = POST_TEXTS[POLICE_TALK] + code("END")
    texts[POLICE_ITEM] = (POST_TEXTS[POLICE_ITEM] + b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POLICE_CHOICES)) +
                          code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[POST_MORE] = (POST_TEXTS[POST_MORE] + code("SET_CONTINUE", *u16(POST_BYE)) +
                        b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_MORE_CHOICES)) +
                        code("CHOICE", 4, 9) + code("CONTINUE"))
    signal = code("ORDER", 4, 9, *u16(1))
    texts[POST_CARD_START] = POST_CARD_TEXTS[POST_CARD_START] + signal + code("CONTINUE")
    texts[POST_CARD_SLOTS] = (POST_CARD_TEXTS[POST_CARD_SLOTS] + signal +
                              b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_SLOT_CHOICES)) +
                              code("CHOICE", 255, 0) + code("CONTINUE"))
    for n, free in ((POST_CARD_FILES, 2), (POST_CARD_SAVED, 4)):
        before, after = POST_CARD_TEXTS[n].split(b"CARD")
        texts[n] = before + code("FREE_STR", free) + after
    texts[POST_CARD_FILES] += signal + code("CHOICE", 255, 0) + code("CONTINUE")
    texts[POST_CARD_SAVED] += code("CONTINUE")
    texts[POST_CARD_FOLDERS] = POST_CARD_TEXTS[POST_CARD_FOLDERS] + signal + code("CONTINUE")
    texts[POST_CARD_QUIT] = POST_CARD_TEXTS[POST_CARD_QUIT] + code("CONTINUE")
    before, after = SHOP_TEXTS[SHOP_OFFER].split(b"PRICE")
    texts[SHOP_OFFER] = (before + code("FREE_STR", 4) + after + code("ORDER", 4, 9, *u16(1)) +
                         b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(SHOP_CHOICES)) +
                         code("SET_CONTINUE", *u16(SHOP_DECIDE)) + code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[SHOP_DECIDE] = SHOP_TEXTS[SHOP_DECIDE] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[SHOP_BOUGHT] = SHOP_TEXTS[SHOP_BOUGHT] + code("END")
    texts[SHOP_GREETING] = SHOP_TEXTS[SHOP_GREETING] + code("END")
    return texts


# The shops' mannequins and umbrella stand: their managers among each shop
# floor's controllers (after the floor design, which lays the goods out).
SHOP_FIXTURE_PROFILES = [50, 128]
# The store's upper floor: its clerks number their lines from 5907 (clerk
# line n is 5907 + n, the four shops' numbers moved): the offer (8: its
# name and price as the four shops' offer), the stand-in's deciding line,
# the thanks with the lottery ticket a piece of furniture brings (29) and
# the closing lines (31 to 33), one of which the clerk draws.
STORE_UP_BASE = 5907
STORE_UP_OFFER, STORE_UP_DECIDE = STORE_UP_BASE + 8, STORE_UP_BASE + 90
STORE_UP_TICKET, STORE_UP_CLOSING = STORE_UP_BASE + 29, [STORE_UP_BASE + 31 + k for k in range(3)]
STORE_UP_TEXTS = {
    STORE_UP_OFFER: b"Yours for PRICE bells.",
    STORE_UP_DECIDE: b"Let me see.",
    STORE_UP_TICKET: b"Here is a ticket too!",
}
STORE_UP_THANKS = b"Come back soon!"


def store_upper_messages(texts):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    before, after = STORE_UP_TEXTS[STORE_UP_OFFER].split(b"PRICE")
    texts[STORE_UP_OFFER] = (before + code("FREE_STR", 4) + after + code("ORDER", 4, 9, *u16(1)) +
                             b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(SHOP_CHOICES)) +
                             code("SET_CONTINUE", *u16(STORE_UP_DECIDE)) + code("CHOICE", 255, 0) +
                             code("CONTINUE"))
    for line in (STORE_UP_DECIDE, STORE_UP_TICKET):
        texts[line] = STORE_UP_TEXTS[line] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    for line in STORE_UP_CLOSING:
        texts[line] = STORE_UP_THANKS + code("END")
    return texts


# The outdoor police officer: the town's actor table names him by the
# police box's block kind, so he stands two units east of the police box on
# the first block of that kind. A card's block takes that kind from the
# combination word POLICE_COMBI (the plain ground and layout of the town's
# other blocks, the police box's block type). He calls a player just out of
# the police box with his one line.
POLICE_OFFICER_ID = 0xD00D
POLICE_COMBI, POLICE_BOX_BLOCK_TYPE, POLICE_BOX_KIND = 0xD8, 68, 0x8
POLICE_CALL = 1905
POLICE_CALL_TEXT = b"Off you go. Take care!"


def police_outside_actable():
    officer = struct.pack(">H2xiiBBBxh2xI", POLICE_OFFICER_ID, 0, 0, 0, 0, OTHER_ACTOR_KIND, 0, POLICE_BOX_KIND)
    end = struct.pack(">H22x", 0xFFFF)
    return officer + end + bytes(24 * (ACTABLE_ENTRIES - 2))


def with_combination(table, combi, block_type):
    """The block-combination table with row `combi` made plain ground and
    the plain layout, of the given block type."""
    data = bytearray(table)
    struct.pack_into(">HHbx", data, 6 * combi, town_ground(0), PLAIN_LAYOUT, block_type)
    return bytes(data)


def police_outside_objects(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = with_combination(data, POLICE_COMBI, POLICE_BOX_BLOCK_TYPE)
        out.append((name, data, fields))
    return with_draw_rows(out, [POLICE_OFFICER_ID]) + [("fd_npc_land_actable", police_outside_actable(), None)]


def police_outside_messages(texts):
    texts[POLICE_CALL] = POLICE_CALL_TEXT + make_msg_archive.code("END")
    return texts


# The plain piece the upper floor sells, and its price.
STORE_UP_PIECE_PRICE = 1200


def store_upper_objects(objs):
    prices = [0] * FTR_INDEX_NUM
    prices[ROOM_PIECE] = STORE_UP_PIECE_PRICE
    return objs + [("ftr_price_table", struct.pack(">%dH" % FTR_INDEX_NUM, *prices), [(0, 2 * FTR_INDEX_NUM, HALF)])]


def town_choices():
    return {**POST_CHOICES, **POST_MORE_CHOICES, **SHOP_CHOICES, **POLICE_CHOICES, **POST_SLOT_CHOICES,
            **POST_FILE_CHOICES}


def town_strings():
    return dict(POST_SLOT_NAMES)


def town_room_doors(scene):
    """The room's door list: the store's floors lead to each other."""
    if scene == 25:
        return [(0, 29, 4, STORE_UP_PLACE)]
    if scene == 29:
        return [(0, 25, 4, STORE_DOWN_PLACE)]
    return []


def town_room_objects():
    out = []
    for scene, name, _, _, _, _, entry, profile, _, clerk in TOWN_ROOMS:
        controls = [HOUSE_NPC_CONTROL_PROFILE, HAND_OVER_PROFILE]
        if name.startswith("shop"):
            controls.append(SHOP_DESIGN_PROFILE)
            controls += SHOP_FIXTURE_PROFILES
        doors = town_room_doors(scene)
        objs = room_scene_objects(name, entry, controls, doors or [(0, 7, 0, (0, 0, 0))])
        # A room left by its return door only keeps the program's empty list.
        out += [o for o in objs if doors or o[0] != name + "_door"]
        actors = struct.pack(">I", 1) + actor_record(profile, clerk) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
        out = [(n, actors, f) if n == name + "_actor" else (n, d, f) for n, d, f in out]
    return out


def town_combi_table(table):
    table = bytearray(table)
    for _, _, combi, layout_no, ground, *_ in TOWN_ROOMS:
        struct.pack_into(">HHbx", table, 6 * combi, ground, layout_no, 0)
    return bytes(table)


def with_room_floors(data):
    """mFM_ground_model with each room's floor ground a square in the
    colour of its floor's block type."""
    data = bytearray(data)
    size = GROUND_MODEL_GFX * 16
    for _, _, _, _, ground, block_type, *_ in TOWN_ROOMS:
        body, _ = ground_model(block_type)
        data[ground * size:(ground + 1) * size] = body
    return bytes(data)


def town_objects(objs):
    out = []
    for name, data, fields in sights_objects(objs):
        if name == "data_combi_table":
            data = town_combi_table(data)
        elif name == "mFM_ground_model":
            data = with_room_floors(data)
            size = GROUND_MODEL_GFX * 16
            floors = {ground for _, _, _, _, ground, *_ in TOWN_ROOMS}
            shown = set(town_grounds())
            for ground in sorted(floors - shown):
                _, model_fields = ground_model(SHOP_TYPE)
                fields = fields + [(ground * size + at, length, kind) for at, length, kind in model_fields]
        out.append((name, data, fields))
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models + town_room_objects()
    return with_draw_rows(out, [npc_id for *_, npc_id, _ in TOWN_ROOMS])


def town_layout_file():
    records = b""
    for scene, _, _, layout_no, _, _, entry, *_ in TOWN_ROOMS:
        ex, ez = entry[0] // 40, entry[2] // 40
        items = {}
        if scene == 17:
            items.update({x + 16 * z: POLICE_SHELF_FIRST + k for k, (x, z) in enumerate(POLICE_SHELF_UNITS)})
            row = min(ez + TOWN_ROOM_EXIT_ROW, 15)
            items.update({x + 16 * row: POLICE_EXIT for x in range(ex - 2, ex + 3)})
        elif scene != 29:
            row = min(ez + TOWN_ROOM_EXIT_ROW, 15)
            items.update({x + 16 * row: 0x4080 for x in range(ex - 2, ex + 3)})
        if scene in (25, 29):
            items.update({x + 16 * z: 0x4000 for x, z in STORE_STAIRS_UNITS})
        records += make_field_data.layout_record(layout_no, items)
    return layout_file() + records


# ---- a villager at home (stage "villager_room") ------------------------------
# The room behind a villager's door (scene 6): its block's combination word
# names a ground, a flat square in the cliffs' brown (a wooden floor), and a
# layout the game replaces by the one the villager's placement entry names
# (npc_house_list: looks, wall and floor, then the room's two layouts, by the
# villager's number). ELLA's entry names layouts of the villager rooms' file
# (fgnpcdata.bin, numbered from 416) other than the first, so the room shows
# which entry was read: its furniture (two plain one-unit pieces) and the
# way back out (the return door 0x4080 on the row south of her entry, where
# the island room has it). The room manager and the floor actor build the
# pieces; the indoor villager control brings the owner in.
VILLAGER_ROOM_COMBI = 0x15
VILLAGER_ROOM_TYPE = 15  # a cliff type: its ground's brown
VILLAGER_ROOM_ENTRY = (160, 0, 300)
VILLAGER_ROOM_LAYOUTS = (430, 431)  # ELLA's room and its second layer
VILLAGER_ROOM_PIECES = {(1, 2): 0x1000 + 4 * ROOM_PIECE, (6, 2): 0x1000 + 4 * ROOM_PIECE}
VILLAGER_ROOM_EXIT = [(x, 8) for x in (3, 4, 5)]
NPC_HOUSE_LIST_SIZE = 2056


def villager_room_house_list():
    data = bytearray(NPC_HOUSE_LIST_SIZE)
    number = CARD_TOWN_VILLAGER & 0xFFF
    struct.pack_into(">4BHH", data, 8 * number, 0, 0, 0, 0, *VILLAGER_ROOM_LAYOUTS)
    # Copied as bytes: the boot turns each entry's two layouts round.
    return bytes(data), None


def villager_room_objects(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = bytearray(data)
            struct.pack_into(">HHbx", data, 6 * VILLAGER_ROOM_COMBI, town_ground(VILLAGER_ROOM_TYPE), PLAIN_LAYOUT, 0)
            data = bytes(data)
        out.append((name, data, fields))
    controls = [HOUSE_NPC_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, QUEST_MANAGER_PROFILE] + ROOM_PROFILES
    rooms = room_scene_objects("npc_room01", VILLAGER_ROOM_ENTRY, controls, [(0, 7, 0, (0, 0, 0))])
    # Left by the return door: the program's empty door list stays.
    out += [o for o in rooms if o[0] != "npc_room01_door"]
    data, fields = villager_room_house_list()
    return out + [("npc_house_list", data, fields)]


# ELLA's lines at home: the quest manager greets a guest indoors from the
# indoor greeting rows (each row's base, then looks 0's four hour kinds of
# three lines) or, when she is over-impatient, from 2640; every one of them
# is her one line, so whatever the hour and the draw, the window shows it.
VILLAGER_ROOM_GREETING = b"Come in, come in!"
INDOOR_HELLO_BASES = (8404, 8812, 8740, 8956, 8884, 8668, 8596, 8524)


def villager_room_messages(texts):
    end = make_msg_archive.code("END")
    for base in INDOOR_HELLO_BASES:
        for n in range(12):
            texts[base + n] = VILLAGER_ROOM_GREETING + end
    for n in range(6):
        texts[2640 + n] = VILLAGER_ROOM_GREETING + end
    return texts


def villager_room_layouts():
    first, second = VILLAGER_ROOM_LAYOUTS
    items = {x + 16 * z: item for (x, z), item in VILLAGER_ROOM_PIECES.items()}
    items.update({x + 16 * z: 0x4080 for x, z in VILLAGER_ROOM_EXIT})
    return make_field_data.layout_record(first, items) + make_field_data.layout_record(second, {})


def town_files(res, extra):
    files = {"fgnpcdata.bin": villager_room_layouts()}
    return [(name, data) for name, data in res if name not in files] + list(files.items()), extra


def town_building_objects(objs):
    return store_upper_objects(police_outside_objects(villager_room_objects(town_objects(objs))))


def town_disc_messages():
    return villager_room_messages(police_outside_messages(store_upper_messages(town_messages())))


# ---- the shop grows (stage "shop_renewal") -------------------------------------
# The town disc with the shop-level manager among the town's controllers
# (made with the scene, before the structure manager makes the buildings
# from the item layer, so a renewal due as she arrives is the building
# made), and the shop's leaflets in the letter archives: the renewal leaflets (handbills
# 24-26, the eve of the renewal day in free strings 0-2) and those of the
# appointed day (27-29), each a line of its own so that a card shows which
# was sent.
SHOP_LEVEL_PROFILE = 41
# The manager finds the shop by its block's kind: a card's block takes the
# shop's block type from the combination word SHOP_RENEWAL_COMBI (the plain
# ground and layout of the town's other blocks), as the police box's does.
SHOP_RENEWAL_COMBI = 0xD9
SHOP_RENEWAL_LEAFLETS = {
    24: b"Closed on " + make_msg_archive.code("FREE_STR", 0) + b" " + make_msg_archive.code("FREE_STR", 1) +
        b": we grow to a corner shop!",
    25: b"Closed on " + make_msg_archive.code("FREE_STR", 0) + b" " + make_msg_archive.code("FREE_STR", 1) +
        b": we grow to a supermarket!",
    26: b"Closed on " + make_msg_archive.code("FREE_STR", 0) + b" " + make_msg_archive.code("FREE_STR", 1) +
        b": we grow to a store!",
    27: b"Our corner shop is open!",
    28: b"Our supermarket is open!",
    29: b"Our store is open!",
}
SHOP_LEAFLET_HEADER = b"Dear " + make_msg_archive.code("NAME_POS") + b","
SHOP_LEAFLET_FOOTER = b"The shop"


def with_shop_level_manager(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = with_combination(data, SHOP_RENEWAL_COMBI, SHOP_TYPE)
        elif name == "test_fd_npc_land_ctrl_actor":
            data = controls_with(data, SHOP_LEVEL_PROFILE)
        out.append((name, data, fields))
    return out


def shop_renewal_files(res, extra):
    """The town disc's files with the shop's leaflets added to the letters'
    header, body and footer archives."""
    res, extra = town_files(res, extra)
    letters = make_msg_archive.letters()
    parts = {"mail.bin": SHOP_LEAFLET_HEADER, "mailb.bin": SHOP_LEAFLET_FOOTER}
    archives = {}
    for name, texts in (("mail.bin", letters["mail.bin"]), ("maila.bin", letters["maila.bin"]),
                        ("mailb.bin", letters["mailb.bin"])):
        texts = dict(texts)
        for number, body in SHOP_RENEWAL_LEAFLETS.items():
            texts[number] = parts.get(name, body)
        archives[name] = make_msg_archive.archive(texts)
    return [(name, archives.get(name, data)) for name, data in res], extra


def shop_renewal_objects(objs):
    return with_shop_level_manager(town_disc_objects(objs))


# ---- the museum's curator (stage "museum_donate") -------------------------------
# The aquarium's disc (the museum east of her door, its entrance hall) with
# the curator standing in the hall, east of where she comes in, the hand-over
# item among the hall's controllers, and his lines: the opening for a town's
# player leads on to his question; "Donate" asks for an item, which the
# pockets menu gives; his reaction to a new fish and a new insect puts the
# item away (timing code 14, then the house engine's contract code 8), his
# explanation and the collection's line follow, whose "Yes" asks again; an
# item given before comes back (timing code 10, then code 13 gives it back)
# and he asks whether to show something else.
CURATOR_PROFILE, CURATOR_NPC = 181, 0xD06D
CURATOR_PLACE = (380, 0, 300)
CURATOR_QUESTION, CURATOR_SHOW = 12112, 12130
CURATOR_NEW_FISH, CURATOR_NEW_INSECT, CURATOR_GIVEN_FISH = 12169, 12166, 12141
CURATOR_MORE, CURATOR_ELSE = 12147, 12143
CURATOR_REPORT = (12120, 12121, 12122, 12123)
CURATOR_OPENINGS = (12110, 12111, 12113, 12114, 12182)
CURATOR_CHOICES = {210: b"Donate", 211: b"Ask", 212: b"Nothing", 213: b"Yes", 214: b"No"}
CURATOR_TEXTS = {
    12110: b"Welcome to the museum!",
    CURATOR_QUESTION: b"Will you donate?",
    CURATOR_SHOW: b"Show me, then.",
    CURATOR_NEW_FISH: b"A fine fish for us!",
    CURATOR_NEW_INSECT: b"A fine bug for us!",
    CURATOR_GIVEN_FISH: b"You gave us that fish.",
    CURATOR_MORE: b"Anything more?",
    CURATOR_ELSE: b"Something else?",
    12120: b"Our halls are bare.",
    12121: b"Our halls fill up.",
}
# The explanations of the fish and the insect the stage gives.
CURATOR_EXPLAINS = {14958: b"It swims in ponds.", 14934: b"It flits by day."}


def curator_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = aquarium_messages()

    def choices(*ids):
        return b"".join(code("CHOICE_ADD", *u16(n)) for n in ids) + code("CHOICE", 255, 0)

    for n in CURATOR_OPENINGS:
        texts[n] = CURATOR_TEXTS[12110] + code("SET_CONTINUE", *u16(CURATOR_QUESTION)) + code("CONTINUE")
    texts[CURATOR_QUESTION] = (CURATOR_TEXTS[CURATOR_QUESTION] + code("SET_CONTINUE", *u16(CURATOR_SHOW)) +
                               choices(210, 211, 212) + code("CONTINUE"))
    texts[CURATOR_SHOW] = CURATOR_TEXTS[CURATOR_SHOW] + code("CONTINUE")
    # A code and the one after it reach the curator in frames of their own
    # (a pause between them), even when the player hurries the text on.
    def codes(first, then):
        return code("ORDER", 4, 1, *u16(first)) + code("PAUSE", 2) + code("ORDER", 4, 1, *u16(then))

    texts[CURATOR_NEW_FISH] = CURATOR_TEXTS[CURATOR_NEW_FISH] + code("CONTINUE")
    texts[CURATOR_NEW_INSECT] = codes(14, 8) + CURATOR_TEXTS[CURATOR_NEW_INSECT] + code("CONTINUE")
    for n, body in CURATOR_EXPLAINS.items():
        texts[n] = (codes(14, 8) if n == 14958 else b"") + body + code("CONTINUE")
    texts[CURATOR_GIVEN_FISH] = (codes(10, 13) + CURATOR_TEXTS[CURATOR_GIVEN_FISH] +
                                 code("SET_CONTINUE", *u16(CURATOR_ELSE)) + code("CONTINUE"))
    for n in (CURATOR_MORE, CURATOR_ELSE):
        texts[n] = (CURATOR_TEXTS[n] + code("SET_CONTINUE", *u16(CURATOR_SHOW)) + choices(213, 214) +
                    code("CONTINUE"))
    for n in CURATOR_REPORT:
        texts[n] = CURATOR_TEXTS[12121 if n != 12120 else 12120] + code("END")
    return texts


def curator_choices():
    return {**aquarium_choices(), **CURATOR_CHOICES}


def curator_objects(objs):
    out = []
    for name, data, fields in aquarium_objects(objs):
        if name == "museum_entrance_ctrl_actor":
            count = struct.unpack_from(">I", data)[0]
            controls = list(struct.unpack_from(">%dh" % count, data, 4)) + [HAND_OVER_PROFILE]
            data = struct.pack(">I32h", len(controls), *(controls + [0] * (32 - len(controls))))
        elif name == "museum_entrance_actor":
            count = struct.unpack_from(">I", data)[0]
            data = bytearray(data)
            data[4 + 16 * count:4 + 16 * (count + 1)] = actor_record(CURATOR_PROFILE, CURATOR_PLACE)
            struct.pack_into(">I", data, 0, count + 1)
            data = bytes(data)
        out.append((name, data, fields))
    # The pockets' tag over an item to show him: "Show" and "Quit".
    out.append(("mTG_tag_word_hand_over_curator", b"Show".ljust(8) + bytes(TAG_WORD_SIZE - 8), [(0, 8, RAW)]))
    return with_draw_rows(out, [CURATOR_NPC])


# ---- the tailor's (stage "tailor") ----------------------------------------------
# The town's disc with the room behind the tailor's door (scene 46): one
# flat floor (the post office's ground) through the scene's combination
# word and a layout of its own, whose south wall holds the counter sister's
# exit item (0x4081: facing it, she says goodbye and sends the player out).
# The counter sister stands on the shop floor north of the door, with the
# indoor villager control among the controllers. Her lines: the greeting at
# the door; the shop menu (the answer read at its signal, order (4, 9));
# the stand-in format cannot continue by answer, so the menu goes on to the
# link's question whatever is answered, and that to a "hold on" line whose
# signal starts the link; with no handheld answering, the failure line
# offers the menu again. With both slots able to keep designs she asks
# which card; the card files' question lists what the talk loads into the
# choice window; when the card overlay closes she keeps the designs (the
# town and the design file saved) and says goodbye.
TAILOR_SCENE, TAILOR_COMBI, TAILOR_LAYOUT, TAILOR_GROUND = 46, 0x11F, 219, 14
TAILOR_PROFILE, TAILOR_NPC = 137, 0xD070
TAILOR_ENTRY = (160, 0, 300)
TAILOR_SISTER_PLACE = (200, 0, 220)
TAILOR_EXIT_UNITS = [(x, 9) for x in range(3, 7)]
TAILOR_GREETING, TAILOR_BYE, TAILOR_MENU, TAILOR_MENU_AGAIN = 12241, 12243, 12244, 12293
TAILOR_LINK, TAILOR_HOLD = 12245, 12246
TAILOR_NO_HANDHELD, TAILOR_SLOTS, TAILOR_FILES, TAILOR_CARD_DONE = 12296, 12269, 12294, 12272
TAILOR_KEEP = 12295
TAILOR_MENU_CHOICES = {220: b"Design", 221: b"Card", 222: b"Fashion", 223: b"Story", 224: b"Link", 225: b"Nothing"}
TAILOR_LINK_CHOICES = {226: b"Send", 227: b"Receive", 228: b"Card read", 229: b"Reader", 230: b"Back"}
TAILOR_SLOT_CHOICES = {231: b"Slot A", 232: b"Slot B"}
# The card files' choice strings: files 1-5, a new file (41 is "Quit").
TAILOR_FILE_CHOICES = {625: b"File 1", 626: b"File 2", 627: b"File 3", 628: b"File 4", 629: b"File 5",
                       630: b"New file"}
TAILOR_TEXTS = {
    TAILOR_GREETING: b"Welcome, dear!",
    TAILOR_BYE: b"Do come again!",
    TAILOR_MENU: b"What can I do?",
    TAILOR_LINK: b"Which link?",
    TAILOR_HOLD: b"Hold on a moment.",
    TAILOR_NO_HANDHELD: b"No handheld found.",
    TAILOR_SLOTS: b"Which card, dear?",
    TAILOR_FILES: b"Which file?",
    TAILOR_KEEP: b"I will keep them.",
    TAILOR_CARD_DONE: b"Come again, dear.",
}


def tailor_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = town_messages()

    def asking(text, choices, then):
        return (text + code("ORDER", 4, 9, *u16(1)) + b"".join(code("CHOICE_ADD", *u16(n)) for n in choices) +
                code("SET_CONTINUE", *u16(then)) + code("CHOICE", 255, 0) + code("CONTINUE"))

    for n in (TAILOR_GREETING, TAILOR_BYE):
        texts[n] = TAILOR_TEXTS[n] + code("END")
    for n in (TAILOR_MENU, TAILOR_MENU_AGAIN):
        texts[n] = asking(TAILOR_TEXTS[TAILOR_MENU], sorted(TAILOR_MENU_CHOICES), TAILOR_LINK)
    texts[TAILOR_LINK] = asking(TAILOR_TEXTS[TAILOR_LINK], sorted(TAILOR_LINK_CHOICES), TAILOR_HOLD)
    texts[TAILOR_HOLD] = TAILOR_TEXTS[TAILOR_HOLD] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[TAILOR_NO_HANDHELD] = asking(TAILOR_TEXTS[TAILOR_NO_HANDHELD], sorted(TAILOR_MENU_CHOICES), TAILOR_LINK)
    texts[TAILOR_SLOTS] = asking(TAILOR_TEXTS[TAILOR_SLOTS], sorted(TAILOR_SLOT_CHOICES), TAILOR_FILES)
    texts[TAILOR_FILES] = (TAILOR_TEXTS[TAILOR_FILES] + code("ORDER", 4, 9, *u16(1)) + code("CHOICE", 255, 0) +
                           code("CONTINUE"))
    texts[TAILOR_KEEP] = TAILOR_TEXTS[TAILOR_KEEP] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[TAILOR_CARD_DONE] = TAILOR_TEXTS[TAILOR_CARD_DONE] + code("END")
    return texts


def tailor_choices():
    return {**town_choices(), **TAILOR_MENU_CHOICES, **TAILOR_LINK_CHOICES, **TAILOR_SLOT_CHOICES,
            **TAILOR_FILE_CHOICES}


# The tailor's room shows the town's designs on four mannequins and four
# umbrella stands at fixed places (TAILOR_MANNEQUINS, TAILOR_STANDS: x, z).
TAILOR_ROOM_PROFILES = [190]
TAILOR_MANNEQUINS = [(x, 100) for x in (180, 220, 260, 300)]
TAILOR_STANDS = [(x, 180) for x in (180, 220, 260, 300)]


def tailor_objects(objs):
    out = []
    for name, data, fields in town_objects(objs):
        if name == "data_combi_table":
            data = bytearray(data)
            struct.pack_into(">HHbx", data, 6 * TAILOR_COMBI, TAILOR_GROUND, TAILOR_LAYOUT, 0)
            data = bytes(data)
        out.append((name, data, fields))
    room = room_scene_objects("NEEDLEWORK", TAILOR_ENTRY, [HOUSE_NPC_CONTROL_PROFILE, HAND_OVER_PROFILE] +
                              TAILOR_ROOM_PROFILES, [(0, 7, 0, (0, 0, 0))])
    actors = struct.pack(">I", 1) + actor_record(TAILOR_PROFILE, TAILOR_SISTER_PLACE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    # Left by the sister's exit only: the program's empty door list stays.
    out += [(n, actors, f) if n == "NEEDLEWORK_actor" else (n, d, f) for n, d, f in room if n != "NEEDLEWORK_door"]
    return with_draw_rows(out, [TAILOR_NPC])


def tailor_layout_file():
    items = {x + 16 * z: 0x4081 for x, z in TAILOR_EXIT_UNITS}
    return town_layout_file() + make_field_data.layout_record(TAILOR_LAYOUT, items)


# The elder sister sits at her sewing machine at the back of the shop: the
# room's roaming-actor table names her (the birth control among the room's
# controllers makes her there); her think start seats her at x 87, 13 south
# of her unit's centre (TAILOR_ELDER_PLACE: x, z). Her story
# lines are message 12306 + the story table's entry: the town's card
# (make_card_fixture's town_full_tailor) has her talked to on four days
# before today, so today's first talk opens the second chapter's story 9 in
# three lines (hers, the counter sister's, hers), and a later talk the same
# day one of its one-line follow-ups 10-12. A line followed by another is
# read to a button press; the empty page after it gives the signal (order
# (4, 9)) and the continue that hand the talk over; her last line of story
# 9 turns her to the player at its signal. The room's mannequins and
# umbrella stands stand TAILOR_DISPLAY_Y above its floor.
TAILOR_ELDER = 0xD071
TAILOR_ELDER_UNIT = (2, 2)
TAILOR_ELDER_PLACE = (87, 40 * TAILOR_ELDER_UNIT[1] + 20 + 13)
TAILOR_STORY_LINES = [12306 + 9, 12306 + 37, 12306 + 38]
TAILOR_STORY_SPEAKERS = [TAILOR_ELDER, TAILOR_NPC, TAILOR_ELDER]
TAILOR_DISPLAY_Y = 40
TAILOR_STORY_AGAIN = [12306 + 10, 12306 + 11, 12306 + 12]
TAILOR_STORY_TEXTS = {
    12315: b"I sewed for a queen once.",
    12343: b"Sis, not that old tale!",
    12344: b"Hush. It is true, dear.",
    12316: b"The needle knows the way.",
    12317: b"Threads and more threads.",
    12318: b"My eyes are not so good.",
}


def tailor_story_messages(texts):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    for n, text in TAILOR_STORY_TEXTS.items():
        if n in TAILOR_STORY_LINES[:2]:
            # Read to a button press; the empty page after it hands over.
            texts[n] = text + code("PAGE") + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
        elif n == TAILOR_STORY_LINES[2]:
            texts[n] = text + code("ORDER", 4, 9, *u16(1)) + code("END")
        else:
            texts[n] = text + code("END")
    return texts


def tailor_actable():
    """needlework_actable: the elder sister on her unit of the room's one
    block, then the end mark."""
    elder = struct.pack(">H2xiiBBBxh2xI", TAILOR_ELDER, 0, 0, *TAILOR_ELDER_UNIT, OTHER_ACTOR_KIND, 0, 0)
    end = struct.pack(">H22x", 0xFFFF)
    return elder + end + bytes(24 * (ACTABLE_ENTRIES - 2))


def tailor_story_objects(objs):
    """The tailor's disc with the elder sister in the room: the room's
    roaming-actor table, the birth control that reads it, her draw row."""
    out = []
    for name, data, fields in tailor_objects(objs):
        if name == "NEEDLEWORK_ctrl_actor":
            controls = [HOUSE_NPC_CONTROL_PROFILE, HAND_OVER_PROFILE, BIRTH_CONTROL_PROFILE] + TAILOR_ROOM_PROFILES
            data = struct.pack(">I32h", len(controls), *(controls + [0] * (32 - len(controls))))
        out.append((name, data, fields))
    out.append(("needlework_actable", tailor_actable(), None))
    return with_draw_rows(out, [TAILOR_ELDER])


def tailor_story_texts():
    return tailor_story_messages(tailor_messages())


# ---- the train trip (stages "trip" and "mp_trip") ---------------------------
# The errand disc's town (station, plaza and shop blocks) with the station
# master's travel talk, the trip's carriage (scene 49) and its passenger.
# The station master's lines: the travel question (its answers 0 "Yes", 1
# "No"), the lines before the save, whose cue (order (4, 9) = 1) starts it
# while the window waits at its continue, what follows the save with the
# train here or still to come, the goodbye, the greetings of a traveller
# coming back and of a visitor, and a line for each card fault (what the
# fault's number says, so that a stage that meets one names it).
TRIP_SCENE = 49
TRIP_PASSENGER_PROFILE = 206
TRIP_PASSENGER_ID = 0xD076
CONDUCTOR_ID = 0xD07A
TRIP_PLAYER_PLACE = (60, 0, 290)
TRIP_PASSENGER_PLACE = (140, 0, 130)
TRIP_FAULTS = (2374, 2375, 2376, 2380, 2382, 2386, 2388, 2390, 2392, 2394, 2398, 2401, 2402, 2403, 2408, 2409,
               2410, 2411, 2412, 2413, 2414, 2415)
TRIP_SAVE_FAULTS = (13744, 13745, 13746, 13749, 13750, 13751, 13757, 13758)


def trip_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))
    ask = code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")
    texts = {
        2371: b"Would you like to travel?" + ask,
        2396: b"Going home, then?" + ask,
        2373: b"Save your town first." + code("END"),
        2379: b"The train is not here yet." + code("CONTINUE"),
        2383: b"Let me save your town." + cue + code("CONTINUE"),
        2389: b"A trip to " + code("FREE_STR", 3) + b"'s town. I will save." + cue + code("CONTINUE"),
        2384: b"Saved. Your train is here." + code("END"),
        2404: b"Saved. The train is coming." + code("END"),
        2405: b"Have a good trip!" + code("END"),
        2406: b"Welcome home!" + code("END"),
        2095: b"Welcome, traveller!" + code("END"),
        # The carriage: the announcement, its save's cue and its result;
        # the passenger's greeting and the goodbye as the train comes in.
        13743: b"Next stop: " + code("FREE_STR", 1) + b"." + cue + code("CONTINUE"),
        13748: b"Your trip is saved." + code("END"),
        12919: b"Here is your stop." + code("END"),
    }
    for n in (12916, 12917, 12918):
        texts[n] = b"Off to " + code("FREE_STR", 1) + b"?" + code("SET_CONTINUE", *u16(12919)) + code("CONTINUE")
    for n in TRIP_FAULTS:
        texts.setdefault(n, b"Card fault %d." % n + code("END"))
    for n in TRIP_SAVE_FAULTS:
        texts[n] = b"Save fault %d." % n + cue + code("CONTINUE")
    return texts


def trip_carriage_objects():
    """Scene 49: the player in her seat, the passenger (wearing the guide's
    looks on this trip, at the carriage door) and the carriage door, the
    villager control actor and the tools manager (the passenger's phone);
    its exit 0 leads to the station of the town the train arrives in."""
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, TRIP_PLAYER_PLACE, (0, 0x4000, 0))
    actors = struct.pack(">I", 2) + (actor_record(TRIP_PASSENGER_PROFILE, TRIP_PASSENGER_PLACE) +
                                     actor_record(TRAIN_DOOR_PROFILE, TRAIN_DOOR_PLACE) +
                                     bytes(16 * (ACTOR_LIST_RECORDS - 2)))
    controls = carriage_ctrl_actors()
    doors, door_fields = carriage_doors()
    return [
        ("start_demo3_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
        ("start_demo3_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
        ("start_demo3_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
        ("start_demo3_door", doors, door_fields),
    ]


def trip_objects(objs):
    return with_draw_rows(errand_objects(objs), [TRIP_PASSENGER_ID, CONDUCTOR_ID]) + trip_carriage_objects()


def trip_disc_messages():
    return {**errand_messages(), **trip_messages()}


# ---- the card's town with its quest manager (stage "touch_day") -----------------
# A villager's talk goes through the quest manager, which picks the
# greeting; the "continue" disc's town runs without one, so its villagers
# hear the player's A and never answer. This variant adds the quest manager
# and the hand-over item to the town's controllers and gives looks 0 (ELLA)
# a greeting for every hour and meeting that ends the talk.
TOUCH_TOWN_GREETING = b"Oh, hi there!"


def touch_town_objects(objs):
    out = continue_disc_objects(objs)
    names = [VILLAGER_CONTROL_PROFILE, EFFECTBG_PROFILE, QUEST_MANAGER_PROFILE, HAND_OVER_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in out]


def touch_town_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    for hour_kind in range(4):
        for n in range(3):
            for base in (1213, 1357):
                texts[base + 3 * hour_kind + n] = TOUCH_TOWN_GREETING + code("END")
    return texts


# ---- the river and its fish, the insects (stages "fishing", "insects") -------
# The card's town (make_card_fixture.py's fishing_town) names RIVER_COMBI
# for the block east of ANNA's door: a river block whose ground keeps a band
# of water units (RIVER_COLUMNS, every row) down its middle, so that the
# fish spawner finds the units a shadow starts on and the rod's cast lands on
# water. The town scene's controllers are the title demo's (the set manager,
# the fish-shadow and insect managers among them), the background-effect
# actor and the fishing float.
RIVER_COMBI = 0xC8
RIVER_TYPE = 40
RIVER_WATER = 12           # a river unit's attribute
RIVER_COLUMNS = range(4, 12)
UKI_PROFILE = 111
GROUND_UNIT_COLS = 44      # the unit words' place in a ground record
GROUND_UNITS = 256


def river_ground_records():
    """data_bgd with the river ground's water units; its other records as
    town_ground_records gives them."""
    data, fields = town_ground_records()
    data = bytearray(data)
    at = town_ground(RIVER_TYPE) * GROUND_RECORD_SIZE
    cols = at + GROUND_UNIT_COLS
    for uz in range(16):
        for ux in RIVER_COLUMNS:
            struct.pack_into(">I", data, cols + 4 * (uz * 16 + ux), RIVER_WATER << 26)
    tail = cols + 4 * GROUND_UNITS
    rest = at + GROUND_PTR_END + 4
    fields = [f for f in fields if f[0] != rest] + [
        (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields


def river_town_controls():
    used = [VILLAGER_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, EVENT_MANAGER_PROFILE, QUEST_MANAGER_PROFILE,
            SET_MANAGER_PROFILE, INSECT_PROFILE, WEATHER_PROFILE, TOOLS_PROFILE, HAND_OVER_PROFILE,
            GYOEI_PROFILE, EFFECTBG_PROFILE, UKI_PROFILE]
    names = used + [0] * (CONTROL_LIST_NAMES - len(used))
    return struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES, *names)


# The rod's animations, in frames: the swing that casts (the landing is
# looked for from its frame 10), reeling and waiting, the catch and the
# miss, putting the catch away, the swing at no water and the cheer.
ROD_ANIME_FRAMES = {67: 30, 68: 30, 69: 20, 70: 40, 64: 40, 65: 40, 66: 30, 71: 40, 75: 30, 129: 40}


def river_anime_data():
    """l_anime_data with the rod's frame counts beside the others'."""
    saved = dict(PLAYER_ANIME_FRAMES)
    try:
        PLAYER_ANIME_FRAMES.update(ROD_ANIME_FRAMES)
        return player_anime_data()
    finally:
        PLAYER_ANIME_FRAMES.clear()
        PLAYER_ANIME_FRAMES.update(saved)


def river_town_objects(objs):
    """The card town's disc (people, scenery) with the river block, the
    fishing float, the spawners and the rod's animations."""
    out = continue_disc_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    struct.pack_into(">HHbx", table, 6 * RIVER_COMBI, town_ground(RIVER_TYPE), PLAIN_LAYOUT, RIVER_TYPE)
    ground, ground_fields = river_ground_records()
    replaced = {"test_fd_npc_land_ctrl_actor": (river_town_controls(), [(0, 4, WORD), (4, 64, HALF)]),
                "data_combi_table": (bytes(table), None),
                "data_bgd": (ground, ground_fields),
                "l_anime_data": river_anime_data()}
    return [(name, *replaced[name]) if name in replaced else (name, data, fields)
            for name, data, fields in out]


# The player's skeletons with every joint the game reads a place from: the
# body (1) wears her box, the feet (5, 9) stand at the root, the left hand
# (16) at her side, the head (24) and the point she feels with (25) on top.
# The right hand (20), whose matrix carries the rod, its float and the net,
# is held well ahead of her: a float hanging inside her own cylinder would
# push her about. Every joint but the root is the root's child, so each is
# placed by its own translation alone.
RIGGED_JOINTS = {16: (900, 2200, 300), 20: (-500, 2200, 3200), 24: (0, 3600, 0), 25: (0, 3800, 0)}


def rigged_player_objects():
    out = []
    for name in PLAYER_SKELETONS:
        out.append((name, struct.pack(">BB14x", PLAYER_JOINTS, 1), [(0, 2, RAW)]))
    table, fields = b"", []
    for i in range(PLAYER_JOINTS):
        children = PLAYER_JOINTS - 1 if i == 0 else 0
        table += bytes(8) + struct.pack(">BB3h", children, 0, *RIGGED_JOINTS.get(i, (0, 0, 0)))
        fields += [(16 * i + 8, 2, RAW), (16 * i + 10, 6, HALF)]
    return out + [(name, table, fields) for name in PLAYER_JOINT_TABLES]


def fishing_disc_objects(objs):
    return river_town_objects(objs) + creature_model_objects() + rigged_player_objects()


# The insects' stage plays in the same town on a summer day; the net's
# catch of a cicada (kind 4) has its line.
INSECT_CATCH_LINES = {2608: b"I caught a cicada!"}


def insects_messages():
    texts = continue_messages()
    for n, text in INSECT_CATCH_LINES.items():
        texts[n] = text + make_msg_archive.code("END")
    return texts


# The rod's catch of a crucian carp (kind 0) has its line as well.
FISH_CATCH_LINES = {4903: b"I caught a crucian carp!"}
# And the dace's (kind 5), a kind the disc gives no model of its own: it is
# drawn as the crucian carp.
FISH_CATCH_LINES[4908] = b"I caught a dace!"


def fishing_messages():
    texts = continue_messages()
    for n, text in FISH_CATCH_LINES.items():
        texts[n] = text + make_msg_archive.code("END")
    return texts


# ---- the boat to the island (stage "island") -----------------------------------
# The fishing disc's town (its controllers, creatures and rigged player) with
# the boat's pier, the sea and the island: make_card_fixture.py's island_town
# names DOCK_COMBI for the town's south-east block, SEA_COMBI for the sea
# south of it and ISLAND_COMBIS for the island's two blocks (the island
# types' combinations of ground variant 0, which the boat trip looks up by
# ground and type). Each keeps water units (WATER_UNITS) where a boat lies:
# a boat floats on the water under its unit. The boatman and the island
# villager wear the people's box; the boatman's talks, calls and songs
# and the island villager's greetings are the texts below.
DOCK_COMBI, SEA_COMBI = 0xC9, 0xCA
DOCK_TYPE, SEA_TYPE = 100, 94
ISLAND_COMBIS = {0xCB: (0x74, 98), 0xCC: (0x70, 99)}   # combination: (ground, type)
SEA_WATER = 24             # a sea unit's attribute
BOATMAN_ID = 0xD072
ISLAND_VILLAGER_ID, ISLAND_VILLAGER_LOOKS = 0xE001, 1
# (ground, water units): the pier's boat unit, every unit of the sea, the
# unit of the island's boat where the trip ends.
# The boatman's animations (last frame, repeats): rowing as he sings (its
# strokes as long as the boat's), sitting, and sitting on the island's pier.
BOATMAN_ANIMES = {126: (81, 1), 127: (40, 1), 128: (40, 1)}
WATER_UNITS = [(None, [(5, 10)]), ("sea", [(x, z) for z in range(16) for x in range(16)]),
               (0x70, [(11, 5)])]


def island_ground_records():
    data, fields = river_ground_records()
    data = bytearray(data)
    for ground, units in WATER_UNITS:
        ground = town_ground(DOCK_TYPE) if ground is None else town_ground(SEA_TYPE) if ground == "sea" else ground
        at = ground * GROUND_RECORD_SIZE
        cols = at + GROUND_UNIT_COLS
        for ux, uz in units:
            struct.pack_into(">I", data, cols + 4 * (uz * 16 + ux), SEA_WATER << 26)
        tail = cols + 4 * GROUND_UNITS
        rest = at + GROUND_PTR_END + 4
        fields = [f for f in fields if f[0] != rest] + [
            (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields


def island_town_objects(objs):
    out = fishing_disc_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    for combi, (ground, block_type) in [(DOCK_COMBI, (town_ground(DOCK_TYPE), DOCK_TYPE)),
                                        (SEA_COMBI, (town_ground(SEA_TYPE), SEA_TYPE))] + list(ISLAND_COMBIS.items()):
        struct.pack_into(">HHbx", table, 6 * combi, ground, PLAIN_LAYOUT, block_type)
    ground, ground_fields = island_ground_records()
    # The river town's controllers and the structure manager, which makes
    # the boats and the cottages from their items.
    used = list(struct.unpack_from(">%dh" % CONTROL_LIST_NAMES, river_town_controls(), 4))
    used = [n for n in used if n] + [STRUCTURE_PROFILE]
    controls = struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES,
                                                         *(used + [0] * (CONTROL_LIST_NAMES - len(used))))
    replaced = {"data_combi_table": (bytes(table), None), "data_bgd": (ground, ground_fields),
                "test_fd_npc_land_ctrl_actor": (controls, [(0, 4, WORD), (4, 64, HALF)])}
    rows = [BOATMAN_ANIMES.get(n, NEW_GAME_ANIMES.get(n, (0, 0))) for n in range(NPC_ANIME_NUM)]
    anime = b"".join(struct.pack(">hH", *r) for r in rows)
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in out
           if name != "aNPC_disc_anime_table"]
    out.append(("aNPC_disc_anime_table", anime, [(0, len(anime), HALF)]))
    return with_draw_rows(out, [BOATMAN_ID, ISLAND_VILLAGER_ID])


def island_messages():
    """The boatman's lines (a male player's: the female ones are 210 on),
    his calls and songs going out and coming back, and the island
    villager's greetings of its looks."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    ask = code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")
    texts = continue_messages()
    texts.update({
        12473: b"Ahoy! I row folk to the island." + code("END"),
        12409: b"No island for you today." + code("END"),
        12403: b"Off to your island?" + code("SET_CONTINUE", *u16(12476)) + ask,
        12405: b"Off to " + code("FREE_STR", 0) + b"?" + code("SET_CONTINUE", *u16(12476)) + ask,
        12476: b"Hop in, then." + code("END"),
        12407: b"Hold on tight!" + code("END"),
        12410: b"Here we are!" + code("END"),
        12411: b"Enjoy the island." + code("END"),
        12416: b"Back to town?" + ask,
        12419: b"Off we go." + code("END"),
        12417: b"Take your time." + code("END"),
        12420: b"Homeward bound!" + code("END"),
        12475: b"Let others visit your island?" + code("SET_CONTINUE", *u16(12477)) + ask,
        12477: b"Aye, aye." + code("END"),
        12427: b"Back on land." + code("END"),
        12428: b"Welcome back." + code("END"),
    })
    # The songs' first verses (the demo picks one of five) wait for the
    # dialogue line the demo sets as their continue, which waits in turn
    # for the second verse.
    for base, where in ((12433, b"out"), (12438, b"home")):
        for v in range(5):
            texts[base + v] = b"Song " + where + b", verse %d." % v + code("CONTINUE")
    for base in (12443, 12453):
        for n in range(10):
            texts[base + n] = b"Fine day, %d." % n + code("CONTINUE")
    for n in range(10):
        texts[12463 + n] = b"Second verse %d." % n + code("END")
    first = 11422 + 12 * ISLAND_VILLAGER_LOOKS
    for n in range(12):
        texts[first + n] = b"Hello from the island!" + code("END")
    return texts


# Her island cottage (scene 47): the cottage's door leads in and the room's
# block takes the house rooms' combination word (COTTAGE_ROOM_COMBI), which
# here names a ground of its own (a flat square in the cliffs' brown, a
# wooden floor). The scene makes her (the door record puts her by the door)
# with the room manager and its floor actor, which build what the island's
# cottage room on the card holds; its way out is the return door the card
# lays in the room (make_card_fixture.py's COTTAGE_EXIT_UNITS), which takes
# her back before the cottage's door.
COTTAGE_ROOM_COMBI = 0x12
COTTAGE_ROOM_TYPE = 15
COTTAGE_ROOM_ENTRY = (200, 0, 380)
ISLAND_ROOM_COMBI = 0x15
ISLAND_ROOM_ENTRY = (160, 0, 300)


def island_cottage_objects(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = bytearray(data)
            struct.pack_into(">HHbx", data, 6 * COTTAGE_ROOM_COMBI, town_ground(COTTAGE_ROOM_TYPE), PLAIN_LAYOUT, 0)
            struct.pack_into(">HHbx", data, 6 * ISLAND_ROOM_COMBI, town_ground(COTTAGE_ROOM_TYPE), PLAIN_LAYOUT, 0)
            data = bytes(data)
        out.append((name, data, fields))
    room = room_scene_objects("player_room_island", COTTAGE_ROOM_ENTRY, list(ROOM_PROFILES), [(0, 7, 0, (0, 0, 0))])
    # The villager's cottage (scene 48): the villager rooms' block word, its
    # ground the same wooden floor; the indoor villager control brings the
    # island villager in, the quest manager greets her.
    controls = [HOUSE_NPC_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, QUEST_MANAGER_PROFILE] + ROOM_PROFILES
    room += room_scene_objects("npc_room_island", ISLAND_ROOM_ENTRY, controls, [(0, 7, 0, (0, 0, 0))])
    # Left by their return doors: the program's empty door lists stay.
    return out + [o for o in room if not o[0].endswith("_door")]


def island_objects(objs):
    return island_villager_objects(island_cottage_objects(island_town_objects(objs)))


# The villagers' growth table marks the island's own villagers (2): the
# island villager of the card (ISLAND_VILLAGER_ID) is one, so the quest
# manager greets and talks to it as the island's.
NPC_GROW_ENTRIES, ISLAND_GROWTH = 257, 2


def island_villager_objects(objs):
    grow = bytearray(NPC_GROW_ENTRIES)
    grow[ISLAND_VILLAGER_ID & 0xFFF] = ISLAND_GROWTH
    out = [o for o in objs if o[0] not in ("npc_grow_list", "npc_house_list")]
    return out + [("npc_grow_list", bytes(grow), [(0, len(grow), RAW)]), island_house_list()]


# The villager's cottage room takes the island villager's own room layout
# (its npc_house_list entry; the first island villager's, 592, whose room
# the game's island table names too) from the villager rooms' file: the
# return door on the row south of the entry.
ISLAND_ROOM_LAYOUT = 592


def island_house_list():
    data = bytearray(NPC_HOUSE_LIST_SIZE)
    struct.pack_into(">4BHH", data, 8 * (ISLAND_VILLAGER_ID & 0xFFF), 0, 0, 0, 0, ISLAND_ROOM_LAYOUT,
                     ISLAND_ROOM_LAYOUT + 1)
    return ("npc_house_list", bytes(data), None)
ISLAND_ROOM_EXIT = [(x, 8) for x in (3, 4)]


def island_files(res, extra):
    items = {x + 16 * z: 0x4080 for x, z in ISLAND_ROOM_EXIT}
    files = {"fgnpcdata.bin": make_field_data.layout_record(ISLAND_ROOM_LAYOUT, items)}
    return [(name, data) for name, data in res if name not in files] + list(files.items()), extra


def island_sound_files(res, extra):
    """The island's files with the synthetic audio ROM: the boatman's song
    plays, so he sings in step with its counter."""
    return sound_files(*island_files(res, extra))


# The island villager at home in its cottage greets her from the island's
# greeting rows (by how long since they last talked: each row's lines for
# its looks, four hour kinds of n lines; after a talk on the same day, a
# bee sting, its moods, a player about to leave for good): every one of
# them is its one line, so whatever the hour and the draw the window shows it.
ISLAND_ROOM_GREETING = b"Welcome to my cottage!"
ISLAND_HELLO_ROWS = ((13400, 1), (13575, 3), (13551, 1), (13647, 1))
ISLAND_MOOD_BASES = ((13430, 13433, 13436, 13439, 13442, 13445), (13448, 13451, 13454, 13457, 13460, 13463),
                     (13466, 13469, 13472, 13475, 13478, 13481))


def island_room_messages():
    texts = island_messages()
    looks, line = ISLAND_VILLAGER_LOOKS, ISLAND_ROOM_GREETING + make_msg_archive.code("END")
    numbers = [base + looks * 4 * n + i for base, n in ISLAND_HELLO_ROWS for i in range(4 * n)]
    numbers += [13424 + looks] + [bases[looks] + i for bases in ISLAND_MOOD_BASES for i in range(3)]
    numbers += [base + 3 * looks + i for base in (13382, 13520) for i in range(3)]
    for n in numbers:
        if n in texts:
            raise FixtureError("the island villager's greeting %d is taken" % n)
        texts[n] = line
    return texts


# The insects' and fish's models: one box each, in one colour per family,
# over the vertex block beside each model. The butterflies (kinds 0-3) are
# violet, the cicadas (kinds 4-7) dark red; the fish shadow is a
# flat dark slab and the hooked fish models (crucian carp, junk) a grey box.
BUTTERFLY_COLOUR = (150, 60, 230)
CICADA_COLOUR = (140, 0, 0)
FISH_SHADOW_COLOUR = (20, 40, 60)
FISH_COLOUR = (150, 150, 170)
BUTTERFLY_MODELS = ["act_m_%s%dT_model" % (n, p) for n in ("monshiro", "monki", "kiageha", "ohmurasaki")
                    for p in (1, 2)]
CICADA_MODELS = ["act_m_%s%sT_model" % (n, p) for n in ("minmin", "tukutuku", "higurashi", "abura")
                 for p in ("1_1", "1_2", "2_2")]
BUTTERFLY_BOX = ((-700, 0, -500), (700, 200, 500))
CICADA_BOX = ((-400, 0, -700), (400, 500, 700))
FISH_SHADOW_MODEL = "act_gyoei02_00_modelT"
FISH_SHADOW_BOX = ((-1500, 0, -3000), (1500, 50, 3000))
FISH_MODELS = ["act_f01_funa_aT_model", "act_f01_funa_bT_model", "act_f01_funa_cT_model",
               "act_f28_akikanT_model", "act_f30_nagagutuT_model", "act_f29_petT_model"]
FISH_BOX = ((-800, -400, -2000), (800, 400, 2000))


def creature_model_objects():
    out = []
    for names, (lo, hi), colour in ((BUTTERFLY_MODELS, BUTTERFLY_BOX, BUTTERFLY_COLOUR),
                                    (CICADA_MODELS, CICADA_BOX, CICADA_COLOUR),
                                    ([FISH_SHADOW_MODEL], FISH_SHADOW_BOX, FISH_SHADOW_COLOUR),
                                    (FISH_MODELS, FISH_BOX, FISH_COLOUR)):
        for name in names:
            out += shape_objects(name, [[(lo, hi, colour)]])
    return out


# ---- her house's floors (stage "house_floors") ----------------------------------
# The town disc grows the rooms of ANNA's house at its size 3 with a
# basement (make_card_fixture.py's town_full_floors): the ground floor
# (scene 40), the upper floor (41) and the basement (45). The game lays each
# floor's walls, opening and stairs from the house record's layer 0 and
# names each floor's collision set by the house (ground records 288, 284
# and 289 here); the disc gives each of those a floor in a colour of its own
# (so a shot shows which floor she stands on) and a slope on the unit before
# each stair item, where the game lets the stairs take her (not from flat
# ground). Each floor's door list leads to the floors its stairs name: the
# ground floor's first stairs (item 0x4000, east) down to the basement, its
# second (0x4001, west) up to the upper floor; each of the others' back to
# the ground floor, where she stands a unit away from the stairs she came
# by. The room manager, the floor and wallpaper actor and the lamp light
# run each floor.
HOUSE_FLOOR_SCENES = {40: "player_room_ll1", 41: "player_room_ll2", 45: "p_room_bm_ll1"}
# (collision set, floor block type: its colour, slope units)
HOUSE_FLOOR_GROUNDS = {40: (288, PLAZA_TYPE, [(1, 8), (8, 8)]),
                       41: (284, STATION_TYPE, [(0, 6)]),
                       45: (289, RIVER_TYPE, [(8, 8)])}
HOUSE_ENTRY = (200, 0, 380)            # the game's own door record for a size-3 house
HOUSE_FROM_UPPER = (100, 0, 300)       # ground floor, east of the west stairs
HOUSE_FROM_BASEMENT = (300, 0, 300)    # ground floor, west of the east stairs
HOUSE_UPPER_ARRIVAL = (100, 0, 220)    # upper floor, north-east of its stairs
HOUSE_BASEMENT_ARRIVAL = (300, 0, 300)  # basement, west of its stairs
HOUSE_FLOOR_DOORS = {
    40: [(0, 45, 0, HOUSE_BASEMENT_ARRIVAL), (1, 41, 0, HOUSE_UPPER_ARRIVAL)],
    41: [(0, 40, 0, HOUSE_FROM_UPPER)],
    45: [(0, 40, 0, HOUSE_FROM_BASEMENT)],
}
# A slope: its south corners one step (10 units) above its north ones.
HOUSE_STAIR_SLOPE = (1 << 16) | (1 << 11)
# The field of the ground floor of sizes 2 and 3 names this combination: it
# takes the empty layout (the game replaces the ground by the floor's
# collision set), so that the field's block is made at all.
HOUSE_GROUND_FLOOR_COMBI = 0x12


def house_floor_ground_records(data, fields):
    """data_bgd with each floor's collision set: flat units, and the slope
    before each stair item."""
    data = bytearray(data)
    for ground, _, slopes in HOUSE_FLOOR_GROUNDS.values():
        at = ground * GROUND_RECORD_SIZE
        cols = at + GROUND_UNIT_COLS
        for ux, uz in slopes:
            struct.pack_into(">I", data, cols + 4 * (uz * 16 + ux), HOUSE_STAIR_SLOPE)
        tail = cols + 4 * GROUND_UNITS
        rest = at + GROUND_PTR_END + 4
        fields = [f for f in fields if f[0] != rest] + [
            (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields


def house_floor_models(data, fields):
    """mFM_ground_model with each floor's collision set drawn as a square in
    its floor's colour."""
    data = bytearray(data)
    size = GROUND_MODEL_GFX * 16
    for ground, block_type, _ in HOUSE_FLOOR_GROUNDS.values():
        body, model_fields = ground_model(block_type)
        data[ground * size:(ground + 1) * size] = body
        fields = [f for f in fields if not ground * size <= f[0] < (ground + 1) * size]
        fields = fields + [(ground * size + at, length, kind) for at, length, kind in model_fields]
    return bytes(data), fields


def house_floor_objects(objects_of):
    def transform(objs):
        out = []
        for name, data, fields in objects_of(objs):
            if name == "data_bgd":
                data, fields = house_floor_ground_records(data, fields)
            elif name == "data_combi_table":
                data = bytearray(data)
                struct.pack_into(">HHbx", data, 6 * HOUSE_GROUND_FLOOR_COMBI, 0, PLAIN_LAYOUT, 0)
                data = bytes(data)
            elif name == "mFM_ground_model":
                data, fields = house_floor_models(data, fields)
            out.append((name, data, fields))
        controls = [LAMP_LIGHT_PROFILE] + ROOM_PROFILES
        rooms = []
        for scene, name in HOUSE_FLOOR_SCENES.items():
            rooms += room_scene_objects(name, HOUSE_ENTRY, controls, HOUSE_FLOOR_DOORS[scene])
        names = {name for name, _, _ in rooms}
        return [o for o in out if o[0] not in names] + rooms
    return transform


# ---- the plain piece of furniture drawn (stage "house_floors") ---------------
# The plain piece (furniture ROOM_PIECE, item 0x1010) that "house_floors" puts
# down in her room, and that stands in a villager's room and on the store's
# upper floor, gets a model of its own: one box in a colour of its own, linked
# into the furniture model table as the fossils' boxes are, so the room
# manager draws it with its profile's scale where the item layer puts it.
ROOM_PIECE_COLOUR = (150, 50, 200)
ROOM_PIECE_BOX = ((-1500, 0, -1500), (1500, 2400, 1500))
ROOM_PIECE_SCALE = 0.01


def room_piece_place(unit_x, unit_z):
    """The middle of the piece's box in the world, standing on the unit of
    a room's block."""
    height = (ROOM_PIECE_BOX[1][1] - ROOM_PIECE_BOX[0][1]) * ROOM_PIECE_SCALE
    return (40.0 * unit_x + 20.0, height / 2, 40.0 * unit_z + 20.0)


def room_piece_model_objects():
    store = "aMR_ftr_model_store"
    model, model_fields, vertices, vertex_fields = shape_model([(ROOM_PIECE_BOX[0], ROOM_PIECE_BOX[1],
                                                                 ROOM_PIECE_COLOUR)])
    model_fields = list(model_fields) + [(8, 8, POINTER, (store + "_v", 0))]
    model += bytes(16 * FTR_MODEL_STORE - len(model))
    vertices += bytes(16 * FTR_MODEL_STORE_V - len(vertices))
    table = bytes(FTR_MODELS_ENTRY * FTR_INDEX_NUM)
    table_fields = [(FTR_MODELS_ENTRY * ROOM_PIECE, 8, POINTER, (store, 0))]
    return [("aMR_ftr_model_table", table, table_fields),
            (store, model, model_fields),
            (store + "_v", vertices, vertex_fields)]


def with_room_piece_model(objects_of):
    def transform(objs):
        made = {name for name, _, _ in room_piece_model_objects()}
        return [o for o in objects_of(objs) if o[0] not in made] + room_piece_model_objects()
    return transform


# The shops' goods drawn ("shop_sizes", "shop_store"): each shop floor also
# makes the goods display, which draws the items of the room's grid that
# have a goods model. The disc gives the sold-out sign, the net the stages
# buy and the carpet beside it on sale (the goods display's model numbers
# SOLD_OUT_MODEL, NET_MODEL, CARPET_MODEL) one box each in a colour of its
# own, linked into the goods model table by pointer records as the
# furniture's are; the other goods kinds have no model on the test disc.
GOODS_PROFILE = 53
SOLD_OUT_MODEL, NET_MODEL, CARPET_MODEL = 1, 6, 2
GOODS_MODEL_NUM, GOODS_MODEL_ENTRY = 88, 32   # four list pointers each
GOODS_MODEL_STORE, GOODS_MODEL_STORE_V = 256, 64
SOLD_OUT_COLOUR = (20, 150, 90)
SOLD_OUT_BOX = ((-1200, 0, -1200), (1200, 2000, 1200))
NET_COLOUR = (0, 40, 255)
NET_BOX = ((-800, 0, -800), (800, 1400, 800))
CARPET_COLOUR = (120, 255, 255)
CARPET_BOX = ((-1200, 0, -600), (1200, 1000, 600))
SOLD_OUT_SCALE = GOODS_SCALE = 0.01
GOODS_MODELS = {SOLD_OUT_MODEL: (SOLD_OUT_BOX, SOLD_OUT_COLOUR), NET_MODEL: (NET_BOX, NET_COLOUR),
                CARPET_MODEL: (CARPET_BOX, CARPET_COLOUR)}


def sold_out_place(x, z, y=0.0):
    """The middle of a sold-out sign's box standing at world x, z."""
    return (float(x), y + (SOLD_OUT_BOX[1][1] - SOLD_OUT_BOX[0][1]) * SOLD_OUT_SCALE / 2, float(z))


def goods_model_objects():
    """The goods model table with each of GOODS_MODELS' first opaque list
    linked to its shape in the store, the shapes one after another."""
    store = "aSG_model_store"
    model, model_fields, vertices, vertex_fields, table_fields = b"", [], b"", [], []
    for number, (box, colour) in sorted(GOODS_MODELS.items()):
        m, mf, v, vf = shape_model([(box[0], box[1], colour)])
        model_fields += [(len(model) + at, n, kind) for at, n, kind in mf]
        model_fields.append((len(model) + 8, 8, POINTER, (store + "_v", len(vertices))))
        vertex_fields += [(len(vertices) + at, n, kind) for at, n, kind in vf]
        table_fields.append((GOODS_MODEL_ENTRY * number, 8, POINTER, (store, len(model))))
        model, vertices = model + m, vertices + v
    if len(model) > 16 * GOODS_MODEL_STORE or len(vertices) > 16 * GOODS_MODEL_STORE_V:
        raise FixtureError("the goods models outgrow their store")
    model += bytes(16 * GOODS_MODEL_STORE - len(model))
    vertices += bytes(16 * GOODS_MODEL_STORE_V - len(vertices))
    table = bytes(GOODS_MODEL_ENTRY * GOODS_MODEL_NUM)
    return [("aSG_model_table", table, table_fields),
            (store, model, model_fields),
            (store + "_v", vertices, vertex_fields)]


def with_sold_out_signs(objects_of):
    def transform(objs):
        shops = {name + "_ctrl_actor" for _, name, *_ in TOWN_ROOMS if name.startswith("shop")}
        out = []
        for name, data, fields in objects_of(objs):
            if name in shops:
                count = struct.unpack_from(">I", data)[0]
                names = list(struct.unpack_from(">32h", data, 4))
                names[count] = GOODS_PROFILE
                data = struct.pack(">I32h", count + 1, *names)
            out.append((name, data, fields))
        made = {name for name, _, _ in goods_model_objects()}
        return [o for o in out if o[0] not in made] + goods_model_objects()
    return transform


# ---- the variants --------------------------------------------------------------
# Each stage's disc is one entry here: what its objects and messages are made
# by, and what else it carries. `objects` turns the base disc's objects into
# the variant's; `messages` gives the texts it adds; `layout` makes its field
# layouts (the plain ones where None); `people` dresses the scene's people in
# their boxes (with_people); `scenery` adds the buildings, trees and things on
# the ground and the Wobblet's figure; `choices` and `strings` add to the
# choice and string archives; `records` adds relocation records beside the
# objects' (symbols -> records); `files` changes or adds files beside the
# objects and messages ((resources, extra files) -> (resources, extra files)).
Variant = collections.namedtuple("Variant", "objects messages layout people scenery choices strings records files",
                                 defaults=(None, False, False, None, None, None, None))

# The town's rooms, floors, furniture and goods come around its buildings.
town_disc_objects = with_sold_out_signs(with_room_piece_model(house_floor_objects(
    with_npc_models(town_building_objects))))

IN_TOWN = dict(people=True, scenery=True)
VARIANTS = {
    "new_game": Variant(new_game_town_objects, new_game_disc_messages, first_day_layout_file, **IN_TOWN),
    "continue": Variant(continue_disc_objects, continue_messages, **IN_TOWN),
    "first_day": Variant(first_day_mark_objects, first_day_mark_messages, first_day_layout_file, **IN_TOWN),
    "continue_early": Variant(continue_objects, continue_early_messages, **IN_TOWN),
    "errand": Variant(errand_objects, errand_messages, first_day_layout_file, choices=errand_choices, **IN_TOWN),
    "tv": Variant(tv_objects, dict, tv_layout_file),
    "wobblet": Variant(wobblet_objects, dict, wobblet_layout_file),
    "sights": Variant(with_npc_models(sights_objects), continue_messages, **IN_TOWN),
    "sign": Variant(with_npc_models(sign_objects), sign_messages, **IN_TOWN),
    "tune_link": Variant(with_npc_models(tune_link_objects), tune_link_messages, choices=tune_link_choices,
                         **IN_TOWN),
    "harvest": Variant(with_npc_models(harvest_objects), continue_messages, **IN_TOWN),
    "show": Variant(with_sound(with_npc_models(show_objects)), show_messages, strings=show_strings,
                    files=sound_files, **IN_TOWN),
    "snow": Variant(with_npc_models(snow_objects), continue_messages, **IN_TOWN),
    # The event visitors' discs carry their people already.
    "turnips": Variant(turnips_objects, turnips_messages, choices=turnips_choices, scenery=True),
    "castaway": Variant(castaway_objects, castaway_messages, scenery=True),
    "ghost": Variant(ghost_objects, ghost_messages, scenery=True),
    "aquarium": Variant(museum_fossil_objects, museum_rooms_messages, museum_rooms_layout_file,
                        choices=aquarium_choices, **IN_TOWN),
    "fortune": Variant(fortune_objects, fortune_messages, choices=fortune_choices, scenery=True),
    "halloween": Variant(halloween_objects, halloween_messages, choices=halloween_choices, scenery=True),
    "present": Variant(present_objects, present_messages, scenery=True),
    "lamp": Variant(lamp_objects, dict),
    "sunshine": Variant(sunshine_objects, errand_messages, first_day_layout_file, choices=errand_choices, **IN_TOWN),
    "marks": Variant(marks_objects, marks_messages, first_day_layout_file, choices=errand_choices, **IN_TOWN),
    "fireworks": Variant(fireworks_objects, continue_messages),
    "catalog": Variant(catalog_disc_objects, continue_messages, **IN_TOWN),
    "catalog_pages": Variant(catalog_pages_objects, continue_messages, files=catalog_pages_files, **IN_TOWN),
    "catalog_order": Variant(catalog_order_objects, catalog_order_messages, choices=catalog_order_choices,
                             **IN_TOWN),
    "chief_marks": Variant(chief_marks_objects, chief_marks_messages),
    "korean": Variant(korean_objects, korean_disc_messages, first_day_layout_file, strings=korean_strings,
                      records=korean_records, files=korean_files, **IN_TOWN),
    "shrine": Variant(shrine_objects, shrine_messages, choices=shrine_choices, **IN_TOWN),
    "sd_photo": Variant(sd_photo_objects, continue_messages, **IN_TOWN),
    "town": Variant(town_disc_objects, town_disc_messages, town_layout_file, choices=town_choices,
                    strings=town_strings, files=town_files, **IN_TOWN),
    "shop_renewal": Variant(shop_renewal_objects, town_disc_messages, town_layout_file, choices=town_choices,
                            files=shop_renewal_files, **IN_TOWN),
    "museum_donate": Variant(with_npc_models(curator_objects), curator_messages, aquarium_layout_file,
                             choices=curator_choices, **IN_TOWN),
    "tailor": Variant(with_npc_models(tailor_objects), tailor_messages, tailor_layout_file,
                      choices=tailor_choices, **IN_TOWN),
    "tailor_story": Variant(with_npc_models(tailor_story_objects), tailor_story_texts, tailor_layout_file,
                            choices=tailor_choices, **IN_TOWN),
    "trip": Variant(trip_objects, trip_disc_messages, first_day_layout_file, **IN_TOWN),
    "touch_town": Variant(touch_town_objects, touch_town_messages, **IN_TOWN),
    "fishing": Variant(fishing_disc_objects, fishing_messages, **IN_TOWN),
    "insects": Variant(fishing_disc_objects, insects_messages, **IN_TOWN),
    "island": Variant(with_sound(island_objects), island_room_messages, files=island_sound_files, **IN_TOWN),
    "radio": Variant(with_sound(radio_objects), continue_messages, files=sound_files, **IN_TOWN),
}
# The variants whose scenes show people, and whose towns show their buildings.
PEOPLE_VARIANTS = tuple(name for name, v in VARIANTS.items() if v.people)
SCENERY_VARIANTS = tuple(name for name, v in VARIANTS.items() if v.scenery)


def build(program, nm="nm", objs=None, variant=None):
    """(disc image, relocation map) for the program; `variant` names a
    stage's disc (VARIANTS)."""
    symbols = read_symbols(program, nm)
    v = VARIANTS[variant] if variant is not None else Variant(None, dict)
    if objs is None:
        objs = objects() + minimap_tiles(symbols) + map_texture_table(symbols)
        if v.objects is not None:
            objs = v.objects(objs)
        if v.people:
            objs = with_people(objs)
        if v.scenery:
            objs = objs + scenery_objects() + wobblet_figure_objects()
    section, records = layout(objs, symbols)
    if v.records is not None:
        records = records + v.records(symbols)
    anchor = symbols[ANCHOR][0]
    # The 8-bit games' archive mounts at every start; its game 1 is cut
    # short, so the console stage's game cannot load and the room reports
    # it when the scene comes back.
    extra = [("audiorom.img", bytes(AUDIO_ROM_SIZE)), ("ruvex.arc", make_ruvex_arc.build(unplayable=True))]
    res = [(name, make_game_disc.parse_source(src)) for name, src in make_game_disc.DEFAULT_RES]
    # The pictures a saved town file carries: the season banner, the station icons.
    res += card_pictures.files()
    layouts = v.layout() if v.layout is not None else layout_file()
    res = [(name, layouts if name == "fgdata.bin" else data) for name, data in res]
    # The messages and choices of the console's dialogue.
    extra_texts = startup_messages()
    extra_texts.update(v.messages())
    choices = v.choices() if v.choices is not None else None
    strings = v.strings() if v.strings is not None else None
    res = with_message_data(res, extra_texts, choices, strings)
    if v.files is not None:
        res, extra = v.files(res, extra)
    iso = make_game_disc.build(res, skip=("ruvex.arc",), extra=extra, sections={"data0": (DATA_BASE, section)})
    return iso, make_relmap.build(records, anchor)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program")
    ap.add_argument("iso")
    ap.add_argument("map")
    ap.add_argument("--nm", default="nm")
    ap.add_argument("--variant", choices=sorted(VARIANTS), help="a stage's additions")
    a = ap.parse_args(argv)
    try:
        iso, relmap = build(a.program, a.nm, variant=a.variant)
    except FixtureError as e:
        sys.stderr.write("make_e2e_disc.py: %s\n" % e)
        return 2
    for path, data in ((a.iso, iso), (a.map, relmap)):
        folder = os.path.dirname(path)
        if folder:
            os.makedirs(folder, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
