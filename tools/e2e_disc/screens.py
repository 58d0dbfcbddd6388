"""The scenes' own pictures: the town's on-screen clock, the title logo, the
wipes between scenes, the point lights' glow, the debug markers and the
disc-error screens. Each program object gets a plain picture of its own,
its lists' bodies in the shared stores (stores.py): a list object of fixed
room calls its model there, a table points at its textures there."""
import struct

import disc_models

from .relocation import RAW, WORD, lead_object
from .models import TEXTURE_OFF
from .menus import COMBINE_TEX_PRIM, TEX_NATIVE_I4, TEXTURE_ON, native_timg, tiled_picture
from .stores import (EVW, EVW_COLREG_LINEAR, StoreModel, colreg_pieces, evw_entries, list_object, pointer_table,
    solid_model,
    store_piece, texture_piece)

RECORD = 16
SEGMENT_CALL = 0xDE000000
# One cycle, no depth, no light and both faces: the 2-D pictures' set-up.
PLAIN_2D_MODE = [disc_models.PIPE_SYNC, (0xE3000A01, 0),
                 disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH | 1, 0), TEXTURE_OFF]


def commands_object(name, commands, room):
    """(name, bytes, fields) of a list object of `room` records holding the
    commands and the end."""
    commands = list(commands) + [disc_models.END]
    if len(commands) > room:
        raise ValueError("%s: %d commands in a room of %d" % (name, len(commands), room))
    data = b"".join(disc_models.gfx(*c) for c in commands) + bytes(RECORD * (room - len(commands)))
    fields = [(0, RECORD * len(commands), WORD)]
    if room > len(commands):
        fields.append((RECORD * len(commands), RECORD * (room - len(commands)), RAW))
    return name, data, fields


class PictureModel(StoreModel):
    """A store model of flat or textured quads in the primitive colour its
    caller sets (or one of its own)."""

    def flat(self, rgb=None):
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim()):
            self.command(*c)
        if rgb is not None:
            self.command(*disc_models.set_prim(rgb))

    def textured(self, segment, form, width, height):
        """Samples the picture bound to `segment` times the primitive colour."""
        for c in (disc_models.PIPE_SYNC, TEXTURE_ON, COMBINE_TEX_PRIM):
            self.command(*c)
        self.command(native_timg(form, width, height), segment << 24)
        self.command(0xD2000000, 0)

    def call_segment(self, segment):
        self.command(SEGMENT_CALL, segment << 24)

    def rect(self, lo, hi, z=0, width=None, height=None):
        """A quad of the plane z from corner `lo` to `hi` (x, y up), the whole
        picture of `width` x `height` texels over it when given."""
        (x0, y0), (x1, y1) = lo, hi
        st = None
        if width is not None:
            s, t = 32 * width, 32 * height
            st = [(0, 0), (s, 0), (s, t), (0, t)]
        self.quad([(x0, y1, z), (x1, y1, z), (x1, y0, z), (x0, y0, z)], st=st)


def model_objects(name, model, room=32):
    """The store pieces of `model` and the list object `name` calling it."""
    return model.pieces() + [list_object(name, model.name, room)]


def bits_picture(value, width=16, height=16, border=True):
    """An I4 picture of its own for `value`: a frame (or none) round five
    columns, each full where the value has its bit."""
    def texel(x, y):
        if min(x, y, width - 1 - x, height - 1 - y) < 1:
            return 15 if border else 0
        column = (x - 2) // 2
        if 0 <= column < 6 and (x - 2) % 2 == 0 and 4 <= y < height - 4:
            return 15 if value >> column & 1 else 0
        return 0
    return tiled_picture(width, height, 4, texel)


# ---- the on-screen clock ----------------------------------------------------------
# The clock stands in the lower right corner of the town (its origin at
# 1430, -1240 of the 16-units-a-pixel text space, scaled 0.41: 0.05125
# pixels of the 640 x 480 shot a model unit). The disc's clock, in model
# units round that origin: the plate (drawn in the program's orange) as a
# strip below the row of values, the frame (its brown) as a strip above
# them, the colon between the hours and the minutes. Each value is a quad
# of its 16 x 16 picture (the value's bits) in the program's colour, which
# first calls segment 9 (the flip's colour animation while it flips, else
# the empty list); a flipping value's new picture shows above the row.
CLOCK_PLATE = ((-1000, -700), (1000, -300))
CLOCK_FRAME = ((-1000, 450), (1000, 700))
CLOCK_ROW = (-250, 250)
CLOCK_FLIP_ROW = (270, 430)
CLOCK_COLUMN0, CLOCK_COLUMN_STEP, CLOCK_COLUMN_HALF = -880, 220, 100
# Columns: month, day, weekday, AM/PM, hour tens, hour ones, the colon,
# minute tens, minute ones.
CLOCK_ROW_COLUMNS = (0, 1, 4, 5, 7, 8)
CLOCK_WEEKDAY_COLUMN, CLOCK_AMPM_COLUMN, CLOCK_COLON_COLUMN = 2, 3, 6
CLOCK_PLATE_COLOUR = (255, 180, 80)   # the program's primitive colours
CLOCK_FRAME_COLOUR = (120, 70, 0)
CLOCK_ORIGIN = (1430, -1240)
CLOCK_SCALE = 0.41
CLOCK_DIGIT_TEXTURES, CLOCK_WEEKDAYS = 33, 7
CLOCK_ROOM = 32
CLOCK_ANIME_ENTRIES = 4


def clock_column(column, rows):
    x = CLOCK_COLUMN0 + CLOCK_COLUMN_STEP * column
    return (x - CLOCK_COLUMN_HALF, rows[0]), (x + CLOCK_COLUMN_HALF, rows[1])


def clock_screen_box(lo, hi):
    """The 640 x 480 shot's box (x0, y0, x1, y1) of a clock rectangle of
    model units."""
    ox, oy = CLOCK_ORIGIN
    def to_shot(x, y):
        return ((ox + CLOCK_SCALE * x + 2560) / 8.0, (1920 - (oy + CLOCK_SCALE * y)) / 8.0)
    (x0, y1), (x1, y0) = to_shot(*lo), to_shot(*hi)
    return int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))


def clock_value_model(tag, column, segment, rows, colour_call):
    m = PictureModel(tag)
    if colour_call:
        m.call_segment(9)
    m.textured(segment, TEX_NATIVE_I4, 16, 16)
    lo, hi = clock_column(column, rows)
    m.rect(lo, hi, width=16, height=16)
    m.command(*TEXTURE_OFF)
    return m


def clock_flat_model(tag, lo, hi):
    m = PictureModel(tag)
    m.flat()
    m.rect(lo, hi)
    return m


def clock_flip_anime(name, tag, end_colour):
    """A flip's colour animation: segment 9 goes from the digits' white to
    `end_colour` over the flip's 30 frames."""
    pieces = colreg_pieces(tag, 30, [(0, (255, 255, 240, 255, 255), (110, 70, 70, 255)),
                                     (30, end_colour + (255, 255), (110, 70, 70, 255))])
    data, fields = evw_entries([(2, EVW_COLREG_LINEAR, store_piece(EVW, tag))], room=CLOCK_ANIME_ENTRIES)
    return pieces, (name, data, fields)


def clock_objects():
    out = [commands_object("clk_win_mode", PLAIN_2D_MODE, CLOCK_ROOM)]
    out += model_objects("clk_itaT_model", clock_flat_model("clk_plate", *CLOCK_PLATE))
    out += model_objects("clk_etc_model", clock_flat_model("clk_frame", *CLOCK_FRAME))
    colon = clock_column(CLOCK_COLON_COLUMN, (-120, 120))
    out += model_objects("clk_sec_model", clock_flat_model("clk_colon", (colon[0][0] + 60, -120),
                                                         (colon[1][0] - 60, 120)))
    for stem, column in (("yobi", CLOCK_WEEKDAY_COLUMN), ("ampm", CLOCK_AMPM_COLUMN)):
        out += model_objects("clk_%s_aT_model" % stem,
                             clock_value_model("clk_%s_a" % stem, column, 8, CLOCK_ROW, True))
        out += model_objects("clk_%s_b_model" % stem,
                             clock_value_model("clk_%s_b" % stem, column, 9, CLOCK_FLIP_ROW, False))
    for kind, rows, segment, call in (("aT", CLOCK_ROW, 8, True), ("b", CLOCK_FLIP_ROW, 8, False)):
        pieces, data, fields = [], b"", []
        for row, column in enumerate(CLOCK_ROW_COLUMNS):
            m = clock_value_model("clk_num_%s%d" % (kind, row), column, segment, rows, call)
            pieces += m.pieces()
            _, d, f = list_object("row", m.name, CLOCK_ROOM)
            fields += [(len(data) + at, n, k, *t) for at, n, k, *t in f]
            data += d
        out += pieces + [("clk_num_%s_model" % kind, data, fields)]
    for stem, colour in (("yobi", (80, 200, 255)), ("ampm", (200, 120, 255))):
        pieces, anime = clock_flip_anime("clk_%s_a_evw_anime" % stem, "clk_%s_flip" % stem, colour)
        out += pieces + [anime]
    pieces, data, fields = [], b"", []
    for row in range(len(CLOCK_ROW_COLUMNS)):
        p, (_, d, f) = clock_flip_anime("row", "clk_num_flip%d" % row, (255, 60 + 30 * row, 60))
        pieces += p
        fields += [(len(data) + at, n, k, *t) for at, n, k, *t in f]
        data += d
    out += pieces + [("clk_num_evw_anime", data, fields)]
    # The value pictures: each value of each table its own.
    for table, count, tag, border in (("num_a_tex_table", CLOCK_DIGIT_TEXTURES, "clk_num_a", True),
                                      ("num_tex_b_table", CLOCK_DIGIT_TEXTURES, "clk_num_b", False),
                                      ("week_tex_table", CLOCK_WEEKDAYS, "clk_week_a", True),
                                      ("week_tex_b_table", CLOCK_WEEKDAYS, "clk_week_b", False),
                                      ("tex_table", 2, "clk_ampm_pic_a", True),
                                      ("tex_b_table", 2, "clk_ampm_pic_b", False)):
        names = []
        for v in range(count):
            # The blank of a leading hour zero is blank.
            picture = bytes(128) if table.startswith("num") and v == 32 else bits_picture(v + 1, border=border)
            piece = texture_piece("%s%d" % (tag, v), picture)
            out += piece
            names.append(piece[0][0])
        out.append(pointer_table(table, names))
    return out


# ---- the title logo -------------------------------------------------------------
# The letters stand in the title demo's upper part (the text space at 16
# units a pixel, the logo's scale 0.16208267: about 0.02 pixels of the 640 x
# 480 shot a model unit). Each letter's back is a wide quad in the
# program's colour, its face a smaller quad over it in the program's
# yellow; each letter's pair of its own size, so that a letter drawn in
# another's place shows. The sixth letter's variant (entry 6) is wider
# still. The edition marker's back, face and point; the trademark symbol and
# the notice line in colours of their own.
LOGO_SCALE = 0.16208267
LOGO_FACE_COLOUR = (255, 250, 39)     # the program's face colour
LOGO_POS_X = (10.373291, 43.973297, 77.57329, 111.17328, 141.17328, 174.77328)
LOGO_Y = 896
LOGO_FACE_HALF = [(700 + 40 * i, 1000 + 30 * i) for i in range(7)]
LOGO_BACK_MARGIN = 350
TRADEMARK_COLOUR, TRADEMARK_HALF, TRADEMARK_AT = (90, 220, 255), (500, 500), (2080, 656)
NOTICE_HALF, NOTICE_AT = (4000, 250), (32, -1376)
CAPTION_TEXTURE = (64, 16)


def logo_letter_place(i, scale_x=1.0):
    """The text-space place (x, y) of letter i at rest."""
    return 16.0 * (172.12671 + scale_x * LOGO_POS_X[i] - 141 - 160), LOGO_Y


def logo_screen_box(at, half):
    """The 640 x 480 shot's box of a quad of `half` model units at text-space
    `at` under the logo's scale."""
    (x, y), (w, h) = at, half
    s = LOGO_SCALE
    return (int((x - s * w + 2560) / 8), int((1920 - (y + s * h)) / 8),
            int((x + s * w + 2560) / 8), int((1920 - (y - s * h)) / 8))


def logo_quad_model(tag, half, rgb=None):
    m = PictureModel(tag)
    for c in PLAIN_2D_MODE[:3]:
        m.command(*c)
    m.flat(rgb)
    w, h = half
    m.rect((-w, -h), (w, h))
    return m


def logo_objects():
    out = []
    for table, margin in (("aAL_logo_dl", LOGO_BACK_MARGIN), ("aAL_logo_dl2", 0)):
        pieces, data, fields = [], b"", []
        for i, (w, h) in enumerate(LOGO_FACE_HALF):
            m = logo_quad_model("logo_%s%d" % ("back" if margin else "face", i), (w + margin, h + margin))
            pieces += m.pieces()
            _, d, f = list_object("row", m.name, 32)
            fields += [(len(data) + at, n, k, *t) for at, n, k, *t in f]
            data += d
        out += pieces + [(table, data, fields)]
    pieces, data, fields = [], b"", []
    for i, half in enumerate(((900, 900), (600, 600), (200, 200))):
        m = logo_quad_model("logo_marker%d" % i, half)
        pieces += m.pieces()
        _, d, f = list_object("row", m.name, 32)
        fields += [(len(data) + at, n, k, *t) for at, n, k, *t in f]
        data += d
    out += pieces + [("aAL_marker_model_data", data, fields)]
    pieces, data, fields = [], b"", []
    for tag, half, rgb in (("logo_trademark", TRADEMARK_HALF, TRADEMARK_COLOUR), ("logo_notice", NOTICE_HALF, None)):
        m = logo_quad_model(tag, half, rgb)
        pieces += m.pieces()
        _, d, f = list_object("row", m.name, 32)
        fields += [(len(data) + at, n, k, *t) for at, n, k, *t in f]
        data += d
    out += pieces + [("aAL_mark_model_data", data, fields)]
    # The caption's three pictures: intensity-alpha texels, each of its own
    # bars. They lie in the store of textures and the program's table leads
    # there, as a map leads an object whose data is longer than it: the
    # drawing finds them through the lead.
    w, h = CAPTION_TEXTURE
    data = bytearray()
    for t in range(3):
        for y in range(h):
            for x in range(w):
                data.append(0xFF if (x // caption_bar(t)) % 2 == 0 and 2 <= y < h - 2 else 0x00)
    piece = texture_piece("title/caption", bytes(data))
    out += piece + [lead_object("aAL_press_start_tex", piece[0][0], len(data))]
    return out


def caption_bar(t):
    """The width in texels of the bars (and of the gaps) of caption picture t."""
    return 4 + 2 * t


# ---- the wipes -------------------------------------------------------------------
# Each wipe's model carries its own colour. The kelvash wipe's patterns
# (drawn at 0.019 from 400 away, 60 degrees of view): pattern 0 a band
# across the top of the screen, 1 down the left, 2 down the right; wipe 1's
# curtain (at 0.56) a band across the bottom.
WIPE_MODELS = {
    "ef_wipe1_modelT": ((-16000, 8000), (16000, 12000), (250, 60, 255)),
    "ef_wipe2_modelT": ((-16000, -12000), (-9000, 12000), (60, 255, 200)),
    "ef_wipe3_modelT": ((9000, -12000), (16000, 12000), (255, 200, 60)),
    "wipe1_modelT": ((-600, -410), (600, -300), (200, 255, 60)),
}
WIPE_BAND_ROWS = (6, 78)   # the kelvash pattern 0's band in the shot


def wipe_objects():
    out = []
    for name, (lo, hi, rgb) in sorted(WIPE_MODELS.items()):
        m = PictureModel("wipe_" + name)
        for c in PLAIN_2D_MODE[:3]:
            m.command(*c)
        m.command(0xE200001C, 0x00504240)
        m.flat(rgb)
        m.rect(lo, hi)
        out += model_objects(name, m)
    return out


# ---- the point lights' glow ------------------------------------------------------
def glow_objects():
    out = [commands_object("point_light_init_model", PLAIN_2D_MODE[:3] + [disc_models.combine_prim()], 32)]
    m = PictureModel("glow")
    m.rect((-200, -200), (200, 200))
    return out + model_objects("point_light_model", m)


# ---- the debug markers ------------------------------------------------------------
DEBUG_MARKER_TEXTURES = ("no_txt", "nx_txt", "np_txt", "nt_txt")


def debug_marker_objects():
    out = []
    for n, name in enumerate(DEBUG_MARKER_TEXTURES):
        out.append((name, bytes((0xFF if (x + y) % (n + 2) == 0 else 0x40) for y in range(16) for x in range(16)),
                    None))
    sprite = PictureModel("debug_sprite")
    sprite.rect((-8, -8), (8, 8))
    out += model_objects("RCP_debug_texture_16x16_8", sprite)
    out += model_objects("darrow_model", solid_model("debug_arrow", [((-50, 0, -50), (50, 400, 50), (255, 0, 0)),
                                                                     ((-150, 400, -150), (150, 500, 150), (255, 0, 0))]))
    out += model_objects("camera_model", solid_model("debug_camera", [((-200, -150, -300), (200, 150, 300),
                                                                       (0, 0, 255))]))
    return out


# ---- the disc-error screens -------------------------------------------------------
# Each screen's window (a quad of the 320 x 240 screen, in a colour of its
# own) and its text (a smaller quad over it).
DISC_ERROR_COLOURS = [(255, 0, 0), (0, 160, 255), (255, 160, 0), (0, 200, 0), (200, 0, 200)]


def disc_error_objects():
    out = []
    for n, rgb in enumerate(DISC_ERROR_COLOURS, start=1):
        for part, half, colour in (("winT", (120, 70), rgb), ("moji", (90, 20), (255, 255, 255))):
            m = PictureModel("dvd_%d_%s" % (n, part))
            m.flat(colour)
            m.rect((-half[0], -half[1]), (half[0], half[1]))
            out += model_objects("keikoku%d_dvd_att_%s_model" % (n, part), m)
    return out


def base_screen_objects():
    """The pictures every disc carries: the title logo, the glow, the debug
    markers and the disc-error screens."""
    return logo_objects() + glow_objects() + debug_marker_objects() + disc_error_objects()


def with_town_screens(objects_of):
    """A variant's objects transform whose town shows its clock and whose
    scenes open and close with the wipes' pictures."""
    def transform(objs):
        made = clock_objects() + wipe_objects()
        names = {name for name, _, _ in made}
        return [o for o in objects_of(objs) if o[0] not in names] + made
    return transform
