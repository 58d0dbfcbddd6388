"""Menus: the tag windows and the item icons; the warning, board and Wobblet
windows and the play hints; the design editor, the calendar, the diary and
the lock prompt."""
import struct

import disc_models

from .relocation import FixtureError, HALF, POINTER, RAW, WORD, lead_object, store_piece
from .stores import GFX as GFX_STORE
from .models import TEXTURE_OFF, texel_drawn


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


# A menu model longer than the program's room: `pause` pipe syncs before what
# `build` draws, the whole in the store of lists (its vertices after its
# commands, addressed through the model's segment as in the room), which the
# program's model `name` leads to.
LONG_MODEL_PAUSE = 34


def led_menu_model(name, tag, build, pause=LONG_MODEL_PAUSE):
    model = disc_models.Model(MENU_MODEL_SEGMENT)
    for _ in range(pause):
        model.command(*disc_models.PIPE_SYNC)
    build(model)
    data, fields = model.data()
    piece = store_piece(GFX_STORE, tag)
    return [(piece, data, fields), lead_object(name, piece, 16 * MENU_MODEL_GFX)]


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
                   "okuru": b"Send", "tegamiwokaku": b"Write", "tada": b"Free", "nedanwotukeru": b"Price",
                   "miserudake": b"Show", "music_listen": b"Listen", "music_takeout": b"Take out", "yomu": b"Read"}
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
# Plain models of the same kind as the tag windows': flat quads in the menus'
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


def framed_panel(corners, colours, edge=TAG_EDGE, own_mode=False):
    """What draws a panel: its edge's colour over the whole, its face's
    inside the edge; with `own_mode` the list sets the menus' draw mode first
    (no depth test), as a window drawn over any other menu must."""
    (x0, y0), (x1, y1) = corners
    edge_rgb, face_rgb = colours

    def build(m):
        if own_mode:
            for c in MENU_DRAW_MODE:
                m.command(*c)
        m.colour(edge_rgb)
        flat_quad(m, (x0, y0), (x1, y1))
        m.colour(face_rgb)
        flat_quad(m, (x0 + edge, y0 + edge), (x1 - edge, y1 - edge))
    return build


def framed_panel_model(corners, colours, edge=TAG_EDGE, own_mode=False):
    return menu_model(framed_panel(corners, colours, edge, own_mode))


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
    out = [("att_win_model",) + framed_panel_model(WARNING_PANEL, WARNING_COLOURS, own_mode=True),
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
# The warning window's lines, in the test disc's ASCII: each text is an
# object of its own, the kinds' line tables name them. The locked diary's
# notice is kind 19, the full wallet's kind 2, the mailbox's question kind
# 0; the wallet's line table comes
# from the disc too, with its lengths and its pointers at the texts.
WARNING_LOCKED_LINES = (b"The diary is", b"locked.")
WARNING_WALLET_LINES = (b"Your wallet", b"is too full!")
# The mailbox's question (kind 0) when her letters are full.
WARNING_MAILBOX_LINES = (b"Your letters are", b"full. Look anyway?")
WARNING_LINE_SIZE = 32
WARNING_TEXTS = {
    "wr_mailbox_mes0": WARNING_MAILBOX_LINES[0], "wr_mailbox_mes1": WARNING_MAILBOX_LINES[1], "wr_yes_mes": b"Yes",
    "wr_no_mes": b"No", "wr_pre_leave_mes0": b"Your pockets", "wr_pre_leave_mes1": b"are full.",
    "wr_money_mes0": WARNING_WALLET_LINES[0], "wr_money_mes1": WARNING_WALLET_LINES[1],
    "wr_pr_food_mes0": b"Food cannot go", "wr_present_mes": b"with a letter.",
    "wr_pr_quest_mes0": b"An errand cannot go", "wr_put_max_furniture_mes0": b"The room holds",
    "wr_put_max_furniture_mes1": b"no more.", "wr_put_furniture_mes0": b"There is no",
    "wr_put_furniture_mes1": b"room there.", "wr_put_item_mes0": b"You cannot put",
    "wr_put_item_mes1": b"that here.", "wr_put_plant_mes0": b"You cannot plant",
    "wr_put_plant_mes1": b"that here.", "wr_hukubukuro_open_mes0": b"You need three",
    "wr_hukubukuro_open_mes1": b"empty pockets.", "wr_present_mail_mes0": b"A present cannot",
    "wr_present_mail_mes1": b"go with a letter.", "wr_write_mes0": b"You have no",
    "wr_write_mes1": b"room for letters.", "wr_music_mes0": b"No pocket for",
    "wr_music_mes1": b"the song.", "wr_music2_mes0": b"The player has",
    "wr_music2_mes1": b"that song.", "wr_original_mes0": b"No pocket for",
    "wr_original_mes1": b"what you", "wr_original_mes2": b"hold now.", "wr_put_sign_mes1": b"a sign here.",
    "wr_put_sign_other_mes0": b"You cannot put", "wr_put_sign_island_mes0": b"No signs here.",
    "wr_pr_card_mes0": b"A card cannot go", "wr_lock_diary_mes0": WARNING_LOCKED_LINES[0],
    "wr_lock_diary_mes1": WARNING_LOCKED_LINES[1], "wr_put_ruvex_mes0": b"The console is",
    "wr_put_ruvex_mes1": b"not for rooms.", "wr_pr_fork_mes0": b"A fork cannot go",
}
# The wallet's line table: (x, y) of each line, then its text's object.
WARNING_WALLET_TABLE = (((32, 30), "wr_money_mes0"), ((36, 8), "wr_money_mes1"))
WARNING_LINE_RECORD = 24  # f32 x, f32 y, the text's pointer, u32 length, padding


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


def warning_text_objects():
    out = [(name, text.ljust(WARNING_LINE_SIZE), [(0, WARNING_LINE_SIZE, RAW)])
           for name, text in WARNING_TEXTS.items()]
    table, fields = bytearray(), []
    for n, ((x, y), text) in enumerate(WARNING_WALLET_TABLE):
        at = n * WARNING_LINE_RECORD
        table += struct.pack(">ffQII", x, y, 0, len(WARNING_TEXTS[text]), 0)
        fields += [(at, 4, WORD), (at + 4, 4, WORD), (at + 8, 8, POINTER, (text, 0)), (at + 16, 4, WORD),
                   (at + 20, 4, RAW)]
    out.append(("wr_money_line", bytes(table), fields))
    return out


# ---- the town tune's score ------------------------------------------------------
# The score window (a frame round a pale face), the four hints below the
# notes (each a grey picture of its own, up and pressed), the end button
# right of the second row and the position bar behind the note it stands
# at (both in the colour the program gives). A note is a 10-unit square of
# its picture in the value's colour; the sounding values' pictures are
# solid, so a note shows its colour over the whole square; each value stands
# at its own height above its row (TUNE_NOTE_HEIGHTS). Letters are 8-unit
# pictures. The clear question is a small framed window with a cursor.
TUNE_WINDOW = ((-112, -100), (112, 56))
TUNE_WINDOW_COLOURS = ((60, 40, 20), (235, 225, 200))
TUNE_HINTS = {"onp_win_x_model": -104, "onp_win_y_model": -84, "onp_win_r_model": -64,
              "onp_win_start_model": -44}
TUNE_HINT_Y = (-96, -80)
TUNE_END = ((88, -60), (108, -44))
TUNE_BAR = ((-8, -24), (8, 26))
TUNE_NOTE = ((-5, -5), (5, 5))
TUNE_NOTE_HEIGHTS = [-4 + 3 * v for v in range(14)] + [8, 16]
# The notes' colours by value: each far from the window's face, the bar's
# pale blue and its neighbours.
TUNE_NOTE_COLOURS = [(200, 30, 30), (30, 160, 30), (30, 30, 200), (200, 140, 0), (140, 0, 160), (0, 150, 150),
                     (120, 60, 0), (220, 0, 140), (0, 90, 40), (90, 90, 0), (0, 0, 90), (160, 80, 120),
                     (60, 120, 200), (110, 0, 0), (40, 40, 40), (90, 90, 90)]
TUNE_LETTER_DY = -14
TUNE_ROW2_DY = -50


def town_tune_note_moji():
    data = b""
    for v in range(16):
        r, g, b = TUNE_NOTE_COLOURS[v]
        data += struct.pack(">Bb3B3B", v, TUNE_NOTE_HEIGHTS[v], r, g, b, r // 2, g // 2, b // 2)
    return data


def town_tune_note_place(n, value, x=0, y=0):
    """Where note n (0-15) of `value` stands, in window units, the score at
    (x, y)."""
    second = n >= 8
    nx = x + (-71 if second else -91) + 21 * (n % 8)
    return (nx, y + (TUNE_ROW2_DY if second else 0) + TUNE_NOTE_HEIGHTS[value])


def town_tune_objects():
    solid = tiled_picture(16, 16, 4, lambda x, y: 15)
    note = (8, TEX_NATIVE_I4, 16, 16)
    out = [("onp_win_model",) + framed_panel_model(TUNE_WINDOW, TUNE_WINDOW_COLOURS),
           ("onp_win_end_model",) + plain_quad_model(TUNE_END),
           ("onp_win_bar_model",) + plain_quad_model(TUNE_BAR, (200, 220, 255)),
           ("onp_win_onpu_model",) + textured_quad_model(TUNE_NOTE, note),
           ("onp_win_moji_model",) + textured_quad_model(((-4, -4), (4, 4)), note),
           ("onp_win_q_model",) + framed_panel_model(((-40, -36), (60, 24)), TUNE_WINDOW_COLOURS, 2),
           ("onp_win_q_cursor_model",) + plain_quad_model(((-14, -12), (-6, -4)), (255, 0, 200)),
           ("onp_win_button_tex", b"".join(ring_picture(16, 16, 4, n) for n in range(8)), None),
           ("onp_win_onpu_tex_rgb_i4", solid * 14, None),
           ("onp_win_onpu_lit_tex_rgb_i4", ring_picture(16, 16, 4, 1) * 14, None),
           ("onp_win_z_tex_rgb_i4", ring_picture(16, 16, 4, 0), None),
           ("onp_win_onpu8_tex_rgb_i4", ring_picture(16, 16, 4, 2), None),
           ("onp_win_moji_tex", b"".join(ring_picture(16, 16, 4, n % 8) for n in range(16)), None),
           ("note_moji", town_tune_note_moji(), [(0, 128, RAW)])]
    y0, y1 = TUNE_HINT_Y
    for name, x in TUNE_HINTS.items():
        out.append((name,) + textured_quad_model(((x, y0), (x + 16, y1)), note, (90, 90, 90)))
    return out


def design_calendar_diary_objects():
    """The design editor's, the calendar's and the diary's models and
    pictures, the warning window's lines, and the town tune's score."""
    return (design_window_objects() + calendar_objects() + diary_objects() + warning_text_objects() +
            town_tune_objects())
