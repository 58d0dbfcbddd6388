"""Item kinds the test disc gives shapes of their own: each kind's table
of lists (the program's file-local object `<kind>_model`, two records a list: list 0
the kind's material, one model a variant, then the shadow's material and
model) calls a model in the shared store of lists (stores.py), so the item
layer draws the kind in its own form and colours instead of the plain
shape its lists call until the disc fills them.

    item_kind_objects()   the kinds' list tables and their models
"""
import disc_models

from .stores import RECORD, _command_fields, G_DL, solid_model
from .text import file_static

# The apple tree in fruit (town_day's tree south of ANNA's door): a trunk
# under a crown of two tiers, the lower one wider; a flower (the insects
# town's flowers by her door): a stalk under a wide bloom. Model units,
# 0.01 a world unit. Colours of their own, off the plain shapes'.
APPLE_TREE_TRUNK, APPLE_TREE_CROWN = (120, 60, 20), (110, 40, 200)
APPLE_TREE_BOX = (1500, 5200, 1500)   # half width, height, half depth
FLOWER_STALK, FLOWER_BLOOM = (30, 120, 30), (250, 150, 20)
FLOWER_BOX = (600, 700, 600)

# (kind, variants, shadow) of each kind the shapes go to, in every season's
# set of lists; the flower's three colours all wear the one bloom.
APPLE_TREE_KINDS = [(p + "tree4_ap_part", 1, True) for p in ("", "c_", "w_")]
FLOWER_KINDS = [(p + "flower_part0%d" % n, 3, False) for p in ("", "c_", "w_") for n in range(3)]


def _apple_tree():
    w, h, d = APPLE_TREE_BOX
    return solid_model("items/apple_tree", [((-250, 0, -250), (250, 1800, 250), APPLE_TREE_TRUNK),
                                           ((-w, 1800, -d), (w, 3800, d), APPLE_TREE_CROWN),
                                           ((-w // 2, 3800, -d // 2), (w // 2, h, d // 2), APPLE_TREE_CROWN)])


def _flower():
    w, h, d = FLOWER_BOX
    return solid_model("items/flower", [((-80, 0, -80), (80, 400, 80), FLOWER_STALK),
                                       ((-w, 400, -d), (w, h, d), FLOWER_BLOOM)])


def kind_lists(kind, variants, shadow, model):
    """(name, bytes, fields) of a kind's table of lists: each variant's
    model calls `model`, every other list only ends."""
    lists = 1 + variants + (2 if shadow else 0)
    end = disc_models.END
    data, fields = b"", []
    for i in range(lists):
        at = 2 * RECORD * i
        if 1 <= i <= variants:
            fields += _command_fields(at, G_DL << 24, (model, 0))
            data += disc_models.gfx(G_DL << 24, 0)
        else:
            fields += _command_fields(at, end[0])
            data += disc_models.gfx(*end)
        fields += _command_fields(at + RECORD, end[0])
        data += disc_models.gfx(*end)
    return file_static(kind + "_model"), data, fields


def item_kind_objects():
    out = []
    for make, kinds in ((_apple_tree, APPLE_TREE_KINDS), (_flower, FLOWER_KINDS)):
        model = make()
        out += model.pieces()
        out += [kind_lists(kind, variants, shadow, model.name) for kind, variants, shadow in kinds]
    return out


# ---- the ground's palette ---------------------------------------------------------
# The border ground (the card towns' blocks, block type 0 among them) takes
# its colour from the earth palette of the common ground palettes: its list
# samples the earth texture of the buffer the field copies its ground
# textures into (the test disc leaves the texels zero: every one the
# palette's first colour) through the palette buffer the field fills from
# the disc's sources for the calendar term. The disc gives the sources the
# border's colour in every one of their 14 forms, so the ground shows it in
# any season, and black when the palette is missing.
GROUND_PALETTES, GROUND_PALETTE_FORMS, GROUND_EARTH_PALETTE = 5, 14, 0
GROUND_TEXTURE_BYTES = 33632
GROUND_TEXTURE_SIDE = 64
CI4 = (2, 0)
TEXTURE_ON = (0xD7000002, 0xFFFFFFFF)
COMBINE_TEXEL = (0xFC11FE23, 0xFFFFF3F9)   # texel times primitive, the texel's alpha
TILE_REPEAT = 1 << 10 | 1 << 8
G_LOAD_PALETTE16 = 0xF0800000 | 16
OPAQUE_SURFACE = (0xEF082C10, 0x00552078)   # one cycle, z-buffered opaque surface
TLUT_RGBA16 = (0xE3001001, 0x8000)          # colour-indexed texels look up 16-bit colours


def rgb5a3(rgb):
    r, g, b = (c >> 3 for c in rgb)
    return 0x8000 | r << 10 | g << 5 | b


def native_timg(form, width, height):
    fmt, size = form
    return 0xFD000000 | fmt << 21 | size << 19 | 1 << 18 | (height // 4 - 1) << 10 | (width - 1)


def ground_palette_objects():
    """The common ground palettes' sources (every form of the earth palette
    the border ground's colour, the others black), the palette buffer and the texture buffer
    the ground lists read (both filled by the program)."""
    import struct
    from .ground import ground_colour
    from .relocation import HALF, RAW
    colour = ground_colour(0)
    sources = bytearray(GROUND_PALETTES * GROUND_PALETTE_FORMS * 32)
    for form in range(GROUND_PALETTE_FORMS):
        at = (GROUND_EARTH_PALETTE * GROUND_PALETTE_FORMS + form) * 32
        struct.pack_into(">16H", sources, at, *([rgb5a3(colour)] * 16))
    return [("mFM_bg_common_pal_src", bytes(sources), [(0, len(sources), HALF)]),
            ("mFM_bg_common_pal", bytes(GROUND_PALETTES * 32), [(0, GROUND_PALETTES * 32, HALF)]),
            ("mFM_bg_common_tex", bytes(GROUND_TEXTURE_BYTES), [(0, GROUND_TEXTURE_BYTES, RAW)])]


def palette_ground_model(segment, records, corners):
    """(bytes, fields) of a ground list over `corners` in the earth
    palette's colour: its palette and texture loads point at the field's
    buffers."""
    m = disc_models.Model(segment, records)
    for c in (disc_models.PIPE_SYNC, disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0),
              TEXTURE_ON, COMBINE_TEXEL, OPAQUE_SURFACE, TLUT_RGBA16, disc_models.set_prim((255, 255, 255))):
        m.command(*c)
    palette_at = m.command_count - 1
    m.command(G_LOAD_PALETTE16, 0)
    m.command(native_timg(CI4, GROUND_TEXTURE_SIDE, GROUND_TEXTURE_SIDE), 0)
    m.command(0xD2000000 | TILE_REPEAT, 0)
    m.quad(corners)
    body, fields = m.data()
    (start, length, kind), rest = fields[0], fields[1:]
    pointers = {palette_at: ("mFM_bg_common_pal", 32 * GROUND_EARTH_PALETTE), palette_at + 1: ("mFM_bg_common_tex", 0)}
    out = []
    for i in range(length // RECORD):
        out += _command_fields(start + RECORD * i, 0, pointers.get(i))
    return body, out + rest
