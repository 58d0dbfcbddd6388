"""The buildings' and the field's fixed objects' own game data on the test
disc: each model, skeleton, animation, texture, palette, material animation
and shadow the structures and their rooms draw, under the program's name,
filled with a plain picture or a short animation of its own. What they
point at (joint tables, vertices, key tables, material-animation records)
lies in the shared stores (stores.py).

    structure_data_objects()   every object, for the discs whose towns show
                               their buildings (variants.SCENERY)
    STRUCTURE_DATA             {name: kind} of the objects, the table the
                               registry's unit test reads
    structure_data_table(out)  that table as C++ rows (make_e2e_disc.py
                               --structure-table)

A picture is a few boxes or quads in flat colours (model units, the actors'
0.01), lit windows take the draw's colour and level, textures are single
colours or stripes in the console's own tile form, shadows flat quads
whose vertices the drawing code moves by the shadow's length.
"""
import struct

import disc_models

from .relocation import HALF, POINTER, RAW, VERTEX, WORD, FixtureError, store_piece
from . import stores
from .stores import animation_record, evw_entries, scroll_piece, skeleton_record
from .scenery import (BOAT_COLOUR, BROKER_COLOUR, CAR_COLOUR, CARP_COLOUR, COUNT_BOARD_COLOUR, COUNT_CLOCK_COLOUR,
    DUMP_WALL, FALL_COLOUR, FLAG_COLOUR, FORTUNE_COLOUR, GROUNDHOG_COLOUR, HARVEST_TABLE_COLOUR, LIGHTHOUSE_BASE,
    LIGHTHOUSE_TOWER, LOTUS_COLOUR, MANNEQUIN_BOX, MANNEQUIN_COLOUR, MAT_COLOUR, MIKAN_BOX_COLOUR, MONUMENT_COLOUR,
    MOON_SEAT_COLOUR, MOON_STAND_COLOUR, MUSEUM_WALL, NOTICE_COLOUR, POLICE_BOX_WALL, POST_OFFICE_WALL, RADIO_COLOUR,
    RAINBOW_COLOUR, RESERVE_COLOUR, SHOP_WALL, SNOW_HUT_COLOUR, STALL_COLOUR, STATION_WALL, STATUE_COLOUR,
    TAILOR_WALL, TENT_COLOUR, TOURNEY_COLOUR, TRAIN_DOOR_COLOUR, TRAIN_VIEW_COLOUR, UMBRELLA_STAND_BOX,
    UMBRELLA_STAND_COLOUR, WAGON_COLOUR, WINDMILL_COLOUR, BASKET_COLOUR, BALLS_COLOUR, XLU_SURFACE, combine_lit)

# The program's rooms (src/actor/structures/ac_structure_data.h).
MODEL_ROOM, SHADOW_ROOM, TEXTURE_ROOM, PALETTE_ROOM, EVW_ROOM = 128, 32, 2048, 16, 8
RECORD = 16
G_DL, G_VTX = 0xDE, 0x01
TEXTURE_ON = (0xD7000002, 0xFFFFFFFF)
TEXTURE_OFF = (0xD7000000, 0xFFFFFFFF)
OPAQUE_SURFACE = (0xEF082C10, 0x00552078)
NO_CULL = disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0)
COMBINE_TEXEL = (0xFC11FE23, 0xFFFFF3F9)  # texel times primitive, the texel's alpha
RGBA16, CI4 = (0, 2), (2, 0)               # (format, size) of the console's own texture forms
TILE_REPEAT = 1 << 10 | 1 << 8             # the native tile's wrap bits: repeat in s and t


def rgb5a3(rgb):
    """An opaque 16-bit colour of the console's own texture form."""
    r, g, b = (c >> 3 for c in rgb)
    return 0x8000 | r << 10 | g << 5 | b


def native_timg(form, width, height):
    """The set-image word of a picture in the console's own form."""
    fmt, size = form
    return 0xFD000000 | fmt << 21 | size << 19 | 1 << 18 | (height // 4 - 1) << 10 | (width - 1)


class Picture:
    """A display list of the test disc: an object of its own (the program's
    name, padded to its room) or a piece of the store of lists; its
    vertices in the store of vertices. Faces are drawn from loads of their
    own vertices; `shadow` lists load theirs from segment 8, where the
    shadow's draw puts the vertices it has moved."""

    def __init__(self, name, room=MODEL_ROOM, piece=False, shadow=False):
        self.name = store_piece(stores.GFX, name) if piece else name
        self.vertex_name = store_piece(stores.VTX, "str_" + name.replace("/", "_"))
        self.room = None if piece else room
        self.shadow = shadow
        self.vertices = []
        self.draws = []

    def command(self, w0, w1):
        self.draws.append(("command", (w0, w1)))

    def pointer(self, w0, target, offset=0):
        """A command whose second word is the address of `target`."""
        self.draws.append(("pointer", (w0, target, offset)))

    def call(self, target):
        self.pointer(G_DL << 24, target)

    def call_segment(self, segment, offset=0):
        self.command(G_DL << 24, segment << 24 | offset)

    def colour(self, rgb, alpha=255):
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, NO_CULL, disc_models.combine_prim(), OPAQUE_SURFACE,
                  disc_models.set_prim(rgb, alpha)):
            self.command(*c)

    def lit(self):
        """What follows takes the draw's colour and, as its opacity, the
        colour's level."""
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, NO_CULL, combine_lit(), XLU_SURFACE):
            self.command(*c)

    def drawn_colour(self):
        """What follows takes the colour the draw sets, opaque."""
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, NO_CULL, disc_models.combine_prim(), OPAQUE_SURFACE):
            self.command(*c)

    def blended(self):
        """What follows takes the draw's colour and alpha, blended."""
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, NO_CULL, disc_models.combine_prim(), XLU_SURFACE):
            self.command(*c)

    def texture(self, source, form, size, wrap=0, palette_segment=None, prim=(255, 255, 255)):
        """What follows samples a `size` (w, h) picture of `form` from a
        segment (an int) or an object (a name), times the primitive colour."""
        w, h = size
        for c in (disc_models.PIPE_SYNC, NO_CULL, TEXTURE_ON, COMBINE_TEXEL, OPAQUE_SURFACE,
                  disc_models.set_prim(prim)):
            self.command(*c)
        if palette_segment is not None:
            self.command(0xF0800000 | 16, palette_segment << 24)
        if isinstance(source, int):
            self.command(native_timg(form, w, h), source << 24)
        else:
            self.pointer(native_timg(form, w, h), source)
        self.command(0xD2000000 | wrap, 0)

    def quad(self, corners, st=None):
        """Four (x, y, z) corners round the edge; `st` their texture
        coordinates in texels."""
        st = st or [(0, 0)] * 4
        first = len(self.vertices)
        self.vertices += [disc_models.vertex(*c, s=32 * s, t=32 * t) for c, (s, t) in zip(corners, st)]
        self.draws.append(("faces", (first, [(0, 1, 2), (0, 2, 3)])))

    def box(self, lo, hi):
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        first = len(self.vertices)
        ring = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        self.vertices += ([disc_models.vertex(x, y0, z) for x, z in ring] +
                          [disc_models.vertex(x, y1, z) for x, z in ring])
        faces = [(4, 5, 6), (4, 6, 7)]
        for i in range(4):
            j = (i + 1) % 4
            faces += [(i, j, 4 + j), (i, 4 + j, 4 + i)]
        self.draws.append(("faces", (first, faces)))

    def boxes(self, boxes):
        """(lo, hi, colour) boxes, each in its flat colour."""
        for lo, hi, colour in boxes:
            self.colour(colour)
            self.box(lo, hi)
        return self

    def pieces(self):
        data, fields = bytearray(), []

        def put(w0, w1=0, pointer=None):
            fields.append((len(data), 8, WORD))
            fields.append((len(data) + 8, 8, POINTER, pointer) if pointer else (len(data) + 8, 8, WORD))
            data.extend(disc_models.gfx(w0, w1))

        for kind, arg in self.draws + [("command", disc_models.END)]:
            if kind == "command":
                put(*arg)
            elif kind == "pointer":
                w0, target, offset = arg
                put(w0, 0, (target, offset))
            else:
                first, faces = arg
                used = sorted({first + v for face in faces for v in face})
                lo, n = used[0], used[-1] - used[0] + 1
                w0, _ = disc_models.load_vertices(0, n)
                if self.shadow:
                    put(w0, 0x08000000 + RECORD * lo)
                else:
                    put(w0, 0, (self.vertex_name, RECORD * lo))
                local = [tuple(first + v - lo for v in face) for face in faces]
                for a, b in zip(local[0::2], local[1::2]):
                    put(*disc_models.tri2(*a, *b))
        if self.room is not None:
            if len(data) > RECORD * self.room:
                raise FixtureError("%s: a list of %d commands in a room of %d" %
                                   (self.name, len(data) // RECORD, self.room))
            data.extend(bytes(RECORD * self.room - len(data)))
        out = []
        if self.vertices and not self.shadow:
            verts = b"".join(self.vertices)
            out.append((self.vertex_name, verts, [(0, len(verts), VERTEX)]))
        out.append((self.name, bytes(data), fields))
        return out


def boxes_picture(name, boxes, piece=False):
    return Picture(name, piece=piece).boxes(boxes)


def lit_picture(name, quads):
    """A window of quads in the draw's light."""
    p = Picture(name)
    p.lit()
    for q in quads:
        p.quad(q)
    return p


def front_quad(x0, x1, y0, y1, z):
    """An upright quad facing +z (south) at depth z."""
    return [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)]


# ---- skeletons and animations -------------------------------------------------------
def structure_skeleton(name, joints, body, parts=None):
    """A skeleton's record and its pieces: a root, a body wearing the
    `body` picture (a store piece), then joints - 2 joints, children of the
    body, at (x, y, z) places; `parts` {joint: (place, picture or None)}
    puts a part or a place on a later joint."""
    if joints < 2:
        raise FixtureError("%s: a skeleton of %d joints" % (name, joints))
    table = [(1, 0, (0, 0, 0), None), (joints - 2, 0, (0, 0, 0), body.name)]
    for j in range(2, joints):
        place, picture = (parts or {}).get(j, ((0, 0, 0), None))
        table.append((0, 0, place, picture.name if picture is not None else None))
    record, fields, pieces = skeleton_record(name.replace("cKF_bs_r_", "str_"), table)
    worn = [body] + [p for _, p in (parts or {}).values() if p is not None]
    return [p for picture in worn for p in picture.pieces()] + pieces + [(name, record, fields)]


def still_channels(joints):
    return [(0, 0, 0, 0, 0, 0)] + [(0, 0, 0)] * (joints - 1)


def structure_animation(name, frames, joints, turns=None):
    """An animation of `frames` frames for a skeleton of `joints` joints:
    every channel still but `turns` {joint: (axis 0-2, [(frame, tenths of a
    degree)])}, keyed."""
    channels = [list(row) for row in still_channels(joints)]
    for joint, (axis, keys) in (turns or {}).items():
        at = (3 if joint == 0 else 0) + axis
        channels[joint][at] = [(f, v, 0) for f, v in keys]
    record, fields, pieces = animation_record(name.replace("cKF_ba_r_", "str_"), frames,
                                              [tuple(r) for r in channels])
    return pieces + [(name, record, fields)]


# ---- shadows --------------------------------------------------------------------------------
SHADOW_REACH = 1200  # model units the shadow lies out from a building's side


def shadow_vertices(count, half):
    """`count` vertices (4 or more, even) of a flat ring round a footprint
    of (half x, half z): pairs of an inner corner (fixed) and an outer one
    (moved by the shadow's length)."""
    hx, hz = half
    ring = [(-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)]
    out, flags = [], []
    for i in range(count // 2):
        x, z = ring[i % 4]
        r = SHADOW_REACH * (1 + i // 4)
        out += [(x, 2, z), (x + (r if x > 0 else -r), 2, z + (r if z > 0 else -r))]
        flags += [0, 1]
    return out, flags


def shadow_picture(name, count, half):
    """A shadow's list (its quads between neighbouring pairs) and its
    vertex table's bytes."""
    verts, flags = shadow_vertices(count, half)
    p = Picture(name, shadow=True)
    p.blended()
    pairs = count // 2
    for i in range(pairs):
        j = (i + 1) % pairs
        a, b, c, d = 2 * i, 2 * i + 1, 2 * j + 1, 2 * j
        p.vertices = [disc_models.vertex(*v) for v in verts]
        p.draws.append(("faces", (0, [(a, b, c), (a, c, d)])))
    table = b"".join(disc_models.vertex(*v) for v in verts)
    return p, table, flags


def named_shadow(vertices_name, list_name, count, half):
    """A shadow whose record is the program's: its vertex table (`count`
    vertices) and its list."""
    p, table, _ = shadow_picture(list_name, count, half)
    return [(vertices_name, table, [(0, len(table), VERTEX)])] + p.pieces()


def disc_shadow(name, count, half):
    """A shadow the data gives whole (aSTR_DISC_SHADOW): the record's vertex
    count, its vertex table, the moved flags and its list."""
    if count > SHADOW_ROOM:
        raise FixtureError("%s: a shadow of %d vertices" % (name, count))
    p, table, flags = shadow_picture(name + "_model", count, half)
    table += bytes(RECORD * SHADOW_ROOM - len(table))
    fix = bytes(flags) + bytes(SHADOW_ROOM - len(flags))
    return ([(name, struct.pack(">I", count) + bytes(36), [(0, 4, WORD)]),
             (name + "_v", table, [(0, len(table), VERTEX)]), (name + "_fix", fix, [(0, len(fix), RAW)])] +
            p.pieces())


# ---- textures, palettes, material animations ---------------------------------------
def solid_texture(rgb, size=(32, 32)):
    """A texture of one colour in the console's own 16-bit form, padded to
    the program's room."""
    w, h = size
    data = struct.pack(">H", rgb5a3(rgb)) * (w * h)
    return data + bytes(TEXTURE_ROOM - len(data))


def striped_texture(colours, size=(32, 32), band=8):
    """Horizontal bands of `band` texel rows in turn of `colours`, in the
    console's own 16-bit tiles (4 x 4 texels, rows of tiles in turn)."""
    w, h = size
    out = bytearray()
    for tile_row in range(h // 4):
        colour = colours[(tile_row * 4 // band) % len(colours)]
        out += struct.pack(">H", rgb5a3(colour)) * (16 * (w // 4))
    return bytes(out) + bytes(TEXTURE_ROOM - len(out))


def texture_object(name, data):
    return [(name, data, [(0, len(data), RAW)])]


def palette_object(name, colours):
    data = struct.pack(">%dH" % PALETTE_ROOM, *(list(colours) + [0] * (PALETTE_ROOM - len(colours))))
    return [(name, data, [(0, len(data), HALF)])]


def evw_object(name, entries):
    """A material animation's entry array: (segment, type, record pieces
    (name, data, fields) whose last is the record)."""
    pieces, rows = [], []
    for segment, kind, record in entries:
        pieces += record
        rows.append((segment, kind, record[-1][0]))
    data, fields = evw_entries(rows, room=EVW_ROOM)
    return pieces + [(name, data, fields)]


def scrolling(name, x, y, size=(32, 32)):
    """A one-tile scroll of (x, y) texels a frame."""
    return scroll_piece(name, [(x, y, size[0], size[1])])


# ---- the pictures -------------------------------------------------------------------
SNOW_ROOF = (250, 250, 255)
WINDOW_QUAD_H = (1400, 3400)  # the windows' height on a south face


def seasons(name):
    """The summer and winter names of a `%s` pattern."""
    return [name % s for s in "sw"]


def body(name, boxes, winter=False):
    """A building's body in the store of lists: its boxes, and a roof of
    snow on the first one in winter."""
    boxes = list(boxes)
    if winter:
        (x0, _, z0), (x1, y1, z1), _ = boxes[0]
        boxes.append(((x0, y1, z0), (x1, y1 + 300, z1), SNOW_ROOF))
    return boxes_picture(name, boxes, piece=True)


def south_window(name, half_x, z):
    return lit_picture(name, [front_quad(-half_x, half_x, WINDOW_QUAD_H[0], WINDOW_QUAD_H[1], z + 30)])


def combine_toward_prim():
    """The colour combiner moving the environment colour toward the
    primitive colour by the primitive's level, opaque:
    (primitive - environment) * level + environment, alpha 1."""
    prim, env, level = 3, 5, 15
    alpha_zero, alpha_one = 7, 6
    w0 = (0xFC << 24 | prim << 20 | level << 15 | alpha_zero << 12 | alpha_zero << 9 | prim << 5 | level)
    w1 = (env << 28 | env << 24 | alpha_zero << 21 | alpha_zero << 18 | env << 15 |
          alpha_zero << 12 | alpha_one << 9 | env << 6 | alpha_zero << 3 | alpha_one)
    return (w0, w1)


def wall_window(name, half_x, z, wall):
    """A south window that is part of its wall: the small shop draws it in
    the list drawn before the buildings, so it is opaque and z-buffered
    (the wall behind it cannot cover it), the wall's own colour while dark
    and moved toward the draw's light by its level when lit."""
    p = Picture(name)
    r, g, b = wall
    for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, NO_CULL, (0xFB000000, r << 24 | g << 16 | b << 8 | 255),
              combine_toward_prim(), OPAQUE_SURFACE):
        p.command(*c)
    p.quad(front_quad(-half_x, half_x, WINDOW_QUAD_H[0], WINDOW_QUAD_H[1], z + 30))
    return p


def door_turn(frames):
    """A door joint's turn over a door animation: shut to open."""
    return {2: (1, [(1, 0), (frames, 900)])}


def family_building(skeletons, animes, windows, boxes, joints, frames, half_x, front_z, extra_animes=(),
                    window=south_window):
    """A door family's summer and winter skeletons (bodies of `boxes`),
    door animations (and `extra_animes`) and windows (`window`'s)."""
    out = []
    for w in range(2):
        out += structure_skeleton(skeletons[w], joints, body(skeletons[w] + "_body", boxes, winter=w == 1))
        for anime in [animes[w]] + [a[w] for a in extra_animes]:
            out += structure_animation(anime, frames, joints, door_turn(frames))
        if windows is not None:
            out += window(windows[w], half_x, front_z).pieces()
    return out


SHOP_SIZES = [(1, 6, 8), (2, 6, 12), (3, 7, 8), (4, 8, 12)]  # (n, window joint, shadow vertices)
SHOP_BOXES = [((-4800, 0, -4800), (4800, 5000, 4800), SHOP_WALL)]


def shop_objects():
    out = []
    for n, window_joint, shadow in SHOP_SIZES:
        # The small shop (1) draws its window before the buildings.
        window = (lambda name, half_x, z: wall_window(name, half_x, z, SHOP_WALL)) if n == 1 else south_window
        out += family_building(seasons("cKF_bs_r_obj_%%s_shop%d" % n), seasons("cKF_ba_r_obj_%%s_shop%d" % n),
                               seasons("obj_%%s_shop%d_window_model" % n), SHOP_BOXES, window_joint + 1, 16, 2400,
                               4800, window=window)
        out += named_shadow("obj_shop%d_shadow_v" % n, "obj_shop%d_shadowT_model" % n, shadow, (4800, 4800))
    return out


# The broker's tent and the fortune teller's wagon draw their windows in
# the list drawn before the buildings, as the small shop does: windows that
# are part of their walls. The wagon's walls are blue: no colour the town
# shows about it (its ground, the flowers, the player) lies between them
# and the window's light.
WAGON_WALL = (60, 130, 200)


def broker_objects():
    boxes = [((-5600, 0, -5600), (5600, 4400, 5600), BROKER_COLOUR)]
    return (family_building(seasons("cKF_bs_r_obj_%s_yamishop"), seasons("cKF_ba_r_obj_%s_yamishop"),
                            seasons("obj_%s_yamishop_window_model"), boxes, 6, 17, 2400, 5600,
                            window=lambda name, half_x, z: wall_window(name, half_x, z, BROKER_COLOUR)) +
            named_shadow("obj_yamishop_shadow_v", "obj_yamishop_shadowT_model", 8, (5600, 5600)))


def wagon_objects():
    boxes = [((-5000, 0, -4000), (5000, 4400, 4000), WAGON_WALL)]
    return (family_building(seasons("cKF_bs_r_obj_%s_uranai"), seasons("cKF_ba_r_obj_%s_uranai"),
                            seasons("obj_%s_uranai_window_model"), boxes, 8, 17, 2400, 4000,
                            window=lambda name, half_x, z: wall_window(name, half_x, z, WAGON_WALL)) +
            disc_shadow("aBGY_shadow_data", 8, (5000, 4000)))


def facility_objects():
    out = []
    for name, colour, half, height, window_joint, shadow in (("needlework", TAILOR_WALL, 7000, 5000, 6, 6),
                                                              ("post_office", POST_OFFICE_WALL, 7200, 6000, 7, 14)):
        boxes = [((-half, 0, -half), (half, height, half), colour)]
        skeletons, animes = seasons("cKF_bs_r_obj_%%s_%s" % name), seasons("cKF_ba_r_obj_%%s_%s" % name)
        out += family_building(skeletons, animes, seasons("obj_%%s_%s_window_model" % name), boxes,
                               window_joint + 1, 51, 2400, half, extra_animes=[[a + "_out" for a in animes]])
        out += named_shadow("obj_%s_shadow_v" % name, "obj_%s_shadowT_model" % name, shadow, (half, half))
    police = [((-5600, 0, -5600), (5600, 5200, 5600), POLICE_BOX_WALL)]
    museum = [((-13600, 0, -9600), (13600, 6400, 9600), MUSEUM_WALL)]
    for w, season in enumerate("sw"):
        roof = [((-5600, 5200, -5600), (5600, 5500, 5600), SNOW_ROOF)] if w else []
        out += boxes_picture("obj_%s_police_box_model" % season, police + roof).pieces()
        out += south_window("obj_%s_police_box_window_model" % season, 2400, 5600).pieces()
        parts = [("light", [((-800, 6400, -800), (800, 7200, 800), (255, 240, 120))]),
                 ("part1", museum),
                 ("part2", [((-15600, 0, -6000), (-13600, 4000, 6000), MUSEUM_WALL)]),
                 ("part3", [((13600, 0, -6000), (15600, 4000, 6000), MUSEUM_WALL)])]
        for part, boxes in parts:
            if w and part == "part1":
                boxes = boxes + [((-13600, 6400, -9600), (13600, 6700, 9600), SNOW_ROOF)]
            out += boxes_picture("obj_%s_museum_%s_model" % (season, part), boxes).pieces()
        out += south_window("obj_%s_museum_window_model" % season, 4000, 9600).pieces()
    out += named_shadow("obj_police_box_shadow_v", "obj_police_box_shadowT_model", 24, (5600, 5600))
    out += named_shadow("obj_museum_shadow_v", "obj_museum_shadowT_model", 8, (13600, 9600))
    return out


def station_objects():
    boxes = [((-6000, 0, -4000), (6000, 4800, 4000), STATION_WALL)]
    out = []
    for n in (1, 2, 3):
        for w, season in enumerate("sw"):
            name = "cKF_bs_r_obj_%s_station%d" % (season, n)
            # The clock's hands on joints 2 and 4, on the south face.
            hands = {j: ((0, 3600, 4050), boxes_picture("%s_hand%d" % (name, j), [
                ((-60, 0, 0), (60, length, 60), (20, 20, 20))], piece=True)) for j, length in ((2, 900), (4, 600))}
            out += structure_skeleton(name, 5, body(name + "_body", boxes, w == 1), hands)
            out += structure_animation("cKF_ba_r_obj_%s_station%d" % (season, n), 1, 5)
    for n in range(3):
        out += disc_shadow("aSTA_shadow_low_data%d" % n, 8, (6000, 4000))
        out += disc_shadow("aSTA_shadow_hi_data%d" % n, 4, (6000, 2000))
    return out


def site_objects():
    """The radio, the reserved sites and the notice."""
    out = boxes_picture("radio_DL_model", [((-1200, 0, -800), (1200, 1600, 800), RADIO_COLOUR)]).pieces()
    for name, colour in (("reserve_DL_model", RESERVE_COLOUR), ("reserve_winter_DL_model", SNOW_ROOF)):
        out += boxes_picture(name, [((-1600, 0, -400), (1600, 3000, 400), RESERVE_COLOUR),
                                    ((-1600, 3000, -400), (1600, 3200, 400), colour)]).pieces()
    for w, name in enumerate(seasons("obj_%s_attentionT_model")):
        out += boxes_picture(name, [((-1200, 0, -400), (1200, 2400, 400), NOTICE_COLOUR)] +
                             ([((-1200, 2400, -400), (1200, 2600, 400), SNOW_ROOF)] if w else [])).pieces()
    for name in ("aRAD_shadow_data", "aRSV_shadow_data", "aRSV_kappa_shadow_data"):
        out += disc_shadow(name, 4, (1600, 800))
    return out


# The lighthouse's lamp turns once about its tower in its 100 frames, at
# rest on frame 51; its beam reaches out along x from the lamp. The tower
# is low and the beam short, so that the field camera sees the lamp and
# the whole beam as it turns from a little way off; the tower's colour is
# far from the beam's light.
LIGHTHOUSE_BEAM_JOINT, LIGHTHOUSE_LAMP_Y = 4, 4000
LIGHTHOUSE_BEAM = ((0, -300, -300), (4000, 300, 300))
LIGHTHOUSE_WALL = (230, 60, 50)


def lighthouse_objects():
    boxes = [((-4000, 0, -4000), (4000, 1600, 4000), LIGHTHOUSE_BASE),
             ((-1200, 1600, -1200), (1200, LIGHTHOUSE_LAMP_Y, 1200), LIGHTHOUSE_WALL)]
    lamp = boxes_picture("str_toudai_lamp", [((-600, 0, -600), (600, 800, 600), (255, 255, 255))], piece=True)
    out = []
    for w, name in enumerate(seasons("cKF_bs_r_obj_%s_toudai")):
        out += structure_skeleton(name, 5, body(name + "_body", boxes, w == 1),
                                  {LIGHTHOUSE_BEAM_JOINT: ((0, LIGHTHOUSE_LAMP_Y, 0), lamp if w == 0 else None)})
    for name in seasons("cKF_ba_r_obj_%s_toudai"):
        out += structure_animation(name, 100, 5, {LIGHTHOUSE_BEAM_JOINT: (1, [(1, -1800), (51, 0), (100, 1800)])})
    for name in seasons("obj_%s_toudai_light_model"):
        p = Picture(name)
        p.lit()
        p.box(*LIGHTHOUSE_BEAM)
        out += p.pieces()
    return out + disc_shadow("aTOU_shadow_data", 8, (4000, 4000))


def tent_objects():
    """The camp tent: its body, and its window in the colour of the list the
    draw puts in segment 8."""
    p = Picture("obj_s_tent_model").boxes([((-4000, 0, -4000), (4000, 4000, 4000), TENT_COLOUR)])
    p.drawn_colour()
    p.call_segment(8)
    p.quad(front_quad(-1600, 1600, 1000, 3000, 4030))
    return p.pieces() + disc_shadow("aTnt_shadow_data", 8, (4000, 4000))


# The waterfalls' water: a striped texture scrolled down by its material
# animation (segment 8), on the fall's south face.
WATER_STRIPES = [(170, 230, 255), (40, 110, 220)]
WATER_SCROLL = (0, -2)


def fall_objects():
    out = []
    for tag, model, evw, rainbow in (("fallS", "obj_fallS_model", "obj_fallS_evw_anime", "obj_fallS_rainbowT_model"),
                                     ("fallSE", "obj_fallSESW_model", "obj_fallSE_evw_anime",
                                      "obj_fallSE_rainbowT_model")):
        texture = stores.texture_piece("str_%s_water" % tag, striped_texture(WATER_STRIPES)[:2048])
        p = Picture(model).boxes([((-4000, 0, -800), (4000, 8000, 800), FALL_COLOUR)])
        p.texture(texture[0][0], RGBA16, (32, 32), wrap=TILE_REPEAT)
        p.call_segment(8)
        p.quad(front_quad(-3600, 3600, 200, 7800, 830), st=[(0, 64), (32, 64), (32, 0), (0, 0)])
        p.command(*TEXTURE_OFF)
        out += texture + p.pieces()
        out += evw_object(evw, [(1, stores.EVW_SCROLL1, scrolling("str_%s_scroll" % tag, *WATER_SCROLL))])
        out += boxes_picture(rainbow, [((-6000, 8000, -200), (6000, 9600, 200), RAINBOW_COLOUR)]).pieces()
    return out


def translucent_picture(name, boxes, alpha=160):
    """(lo, hi, colour) boxes in their colours at `alpha`, blended: a
    building's translucent list."""
    p = Picture(name)
    for lo, hi, colour in boxes:
        p.blended()
        p.command(*disc_models.set_prim(colour, alpha))
        p.box(lo, hi)
    return p


def shadowed_prop(model, shadow, boxes, half, second=None):
    """A prop drawn without a skeleton: its list, its shadow and, where it
    has one, its translucent second list (a pale top over its boxes)."""
    out = boxes_picture(model, boxes).pieces() + disc_shadow(shadow, 8, half)
    if second is not None:
        (x0, _, z0), (x1, y1, z1), colour = boxes[0]
        out += translucent_picture(second, [((x0, y1, z0), (x1, y1 + 200, z1), colour)]).pieces()
    return out


def booth_objects():
    """The festival's stalls, the dump, the groundhog's stage, the mats and
    the designer's car."""
    out = []
    for side, shadow in (("l", "aYAT_shadow_data_l"), ("r", "aYAT_shadow_data_r")):
        x0 = -6000 if side == "l" else -5000
        out += shadowed_prop("obj_e_yatai_%s_model" % side, shadow,
                             [((x0, 0, -2000), (x0 + 11000, 4000, 10000), STALL_COLOUR)], (6000, 6000),
                             "obj_e_yatai_%s_modelT" % side)
    for season, colour in (("s", DUMP_WALL), ("w", SNOW_ROOF)):
        out += boxes_picture("dump_%s_DL_model" % season, [((-12000, 0, -12000), (12000, 1600, 12000), DUMP_WALL),
                                                           ((-12000, 1600, -12000), (12000, 1700, -11000),
                                                            colour)]).pieces()
    out += disc_shadow("aDUM_shadow_data", 8, (12000, 12000))
    out += shadowed_prop("obj_e_ghog_model", "aGhog_shadow_data",
                         [((-6000, 0, -4000), (6000, 2000, 4000), GROUNDHOG_COLOUR)], (6000, 4000),
                         "obj_e_ghog_modelT")
    for mat, shadow in (("a", "aGOZ_shadow_dataA"), ("b", "aGOZ_shadow_dataB")):
        width = 4000 if mat == "a" else 3000
        out += shadowed_prop("obj_e_hanami_%s_model" % mat, shadow,
                             [((-width, 0, -4000), (width, 300, 4000), MAT_COLOUR)], (width, 4000),
                             "obj_e_hanami_%s_modelT" % mat)
    out += boxes_picture("s_car_DL_model", [((-2400, 0, -1600), (2400, 2000, 1600), CAR_COLOUR)]).pieces()
    out += disc_shadow("aSCR_shadow_data", 8, (2400, 1600))
    return out


# The cottages' door animations play to frame 51 for their seven joints
# (scenery.py's plain cottage skeletons); the boat rocks through its 81
# frames on its body.
COTTAGE_JOINTS, COTTAGE_DOOR_FRAMES, BOAT_FRAMES = 7, 51, 81


def cottage_objects():
    """The island cottages' lit windows, drawn at the joint over the door,
    their doors' animations in and out, and the boat's rocking."""
    out = (lit_picture("obj_s_myhome_i_window_model", [front_quad(-1500, 1500, -1000, 1000, 6030)]).pieces() +
           lit_picture("obj_s_house_i_window_model", [front_quad(-1500, 1500, -1000, 1000, 30)]).pieces())
    for cottage in ("myhome_i", "house_i"):
        for name in ("cKF_ba_r_obj_s_%s" % cottage, "cKF_ba_r_obj_s_%s_out" % cottage):
            out += structure_animation(name, COTTAGE_DOOR_FRAMES, COTTAGE_JOINTS, door_turn(COTTAGE_DOOR_FRAMES))
    out += structure_animation("cKF_ba_r_obj_e_boat", BOAT_FRAMES, 2,
                               {1: (2, [(1, -40), (41, 40), (BOAT_FRAMES, -40)])})
    return out


# The countdown boards' digits: one colour each, so a shot reads them.
DIGIT_COLOURS = [(255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255),
                 (0, 255, 255), (255, 128, 0), (128, 0, 255), (0, 0, 0)]


def count_objects():
    boxes = [((-6000, 0, -800), (6000, 6000, 800), COUNT_BOARD_COLOUR)]
    out = structure_skeleton("cKF_bs_r_obj_e_count01", 4, body("str_count01_body", boxes))
    out += structure_animation("cKF_ba_r_obj_e_count01", 40, 4, {0: (1, [(1, 0), (20, 300), (40, 0)])})
    out += disc_shadow("aCOU_shadow_data", 8, (6000, 800))
    clock = body("str_count02_body", [((-4000, 0, -800), (4000, 4000, 800), COUNT_CLOCK_COLOUR)])
    for segment, x in ((8, -3000), (9, 200)):
        clock.texture(segment, RGBA16, (32, 32))
        clock.quad(front_quad(x, x + 2800, 600, 3400, 830))
    clock.command(*TEXTURE_OFF)
    out += structure_skeleton("cKF_bs_r_obj_e_count02", 4, clock)
    out += structure_animation("cKF_ba_r_obj_e_count02", 30, 4)
    for d, colour in enumerate(DIGIT_COLOURS):
        out += texture_object("obj_e_count02_digit%d_tex" % d, solid_texture(colour))
    return out


def decoration_objects():
    """The carp streamer, the lotus, the moon-viewing stands and the
    baskets and balls."""
    out = []
    for colour, name in ((BASKET_COLOUR, "kago"), (BALLS_COLOUR, "tama")):
        for team, top in (("r", (230, 30, 30)), ("w", (250, 250, 250))):
            out += boxes_picture("obj_e_%s_%s_model" % (name, team),
                                 [((-1200, 0, -1200), (1200, 600 if name == "tama" else 6000, 1200), colour),
                                  ((-800, 600 if name == "tama" else 6000, -800),
                                   (800, 900 if name == "tama" else 6400, 800), top)]).pieces()
    out += disc_shadow("aKAG_shadow_data", 8, (1200, 1200))
    carp = body("str_koinobori_body", [((-400, 0, -400), (400, 12000, 400), CARP_COLOUR)])
    fish = boxes_picture("str_koinobori_fish", [((0, -600, -200), (4000, 600, 200), (230, 40, 40))], piece=True)
    out += structure_skeleton("cKF_bs_r_obj_e_koinobori", 3, carp, {2: ((0, 11000, 0), fish)})
    out += structure_animation("cKF_ba_r_obj_e_koinobori", 40, 3, {2: (1, [(1, -200), (20, 200), (40, -200)])})
    out += palette_object("obj_e_koinobori_pal1", [rgb5a3((230, 40, 40))] * 16)
    out += palette_object("obj_e_koinobori_pal2", [rgb5a3((40, 40, 230))] * 16)
    out += disc_shadow("aKOI_shadow_data", 8, (400, 400))
    # The lotus's nine palettes: one colour each, pale to deep.
    rows = [[rgb5a3((255 - 20 * k, 120 + 10 * k, 200))] * 16 for k in range(9)]
    data = struct.pack(">144H", *[c for row in rows for c in row])
    out.append(("aLOT_palette", data, [(0, len(data), HALF)]))
    lotus = body("str_lotus_body", [((-2400, 0, -2400), (2400, 400, 2400), LOTUS_COLOUR)])
    out += structure_skeleton("cKF_bs_r_obj_e_lotus", 2, lotus)
    out += structure_animation("cKF_ba_r_obj_e_lotus", 20, 2)
    for side in "lr":
        stand = body("str_tukimi_%s_body" % side, [((-3000, 0, -1600), (3000, 1600, 1600), MOON_STAND_COLOUR)])
        # The seat's joint wears a list the draw leaves out: it draws the
        # seat's own model in the shadow list there instead.
        seat = boxes_picture("str_tukimi_%s_seat" % side, [((-2400, 0, 0), (2400, 200, 2400), (0, 0, 0))],
                             piece=True)
        out += structure_skeleton("cKF_bs_r_obj_e_tukimi_%s" % side, 8, stand, {7: ((0, 0, 1600), seat)})
        out += structure_animation("cKF_ba_r_obj_e_tukimi_%s" % side, 20, 8)
        out += boxes_picture("obj_e_tukimi_%s_model" % side,
                             [((-2400, 0, 0), (2400, 200, 2400), (120, 170, 60))]).pieces()
        out += disc_shadow("aTUK_shadow_data_%s" % side, 8, (3000, 1600))
    return out


# A statue's 16 faces: each player's eyes and mouth a colour of their own.
FACE_COLOURS = [((40 + 13 * i) % 256, (200 - 11 * i) % 256, (90 + 29 * i) % 256) for i in range(16)]


def statue_objects():
    out = []
    for w, season in enumerate("sw"):
        statue = body("str_%s_douzou_body" % season, [((-1600, 0, -1600), (1600, 6000, 1600), STATUE_COLOUR)],
                      w == 1)
        for segment, y in ((8, 4400), (9, 3400)):
            statue.texture(segment, RGBA16, (32, 32))
            statue.quad(front_quad(-1000, 1000, y, y + 800, 1630))
        statue.command(*TEXTURE_OFF)
        out += structure_skeleton("cKF_bs_r_obj_%s_douzou" % season, 3, statue)
        for i, colour in enumerate(FACE_COLOURS):
            out += texture_object("obj_%s_douzou_eye%d_tex" % (season, i), solid_texture(colour))
            out += texture_object("obj_%s_douzou_mouth%d_tex" % (season, i),
                                  solid_texture(tuple(255 - c for c in colour)))
    out += structure_animation("cKF_ba_r_obj_douzou", 20, 3)
    return out + disc_shadow("aDOU_shadow_data", 8, (1600, 1600))


# The island flag waves on its joint 4. The draw puts the flag's height
# into that joint's first place component, so the flag slides along the
# pole: the joint hangs from joint 3, at the pole's foot and turned a
# quarter about z, whose x runs up the pole (its y points west). The cloth
# hangs below the joint and reaches east of the pole; it turns about the
# pole as it waves.
FLAG_JOINT, FLAG_POLE, FLAG_CLOTH = 4, 14000, (255, 60, 60)
FLAG_CLOTH_SIZE = (1600, 4000)  # (height, reach) in model units


def flag_skeleton(name, pole, cloth):
    table = [(1, 0, (0, 0, 0), None), (2, 0, (0, 0, 0), pole.name), (0, 0, (0, 0, 0), None),
             (1, 0, (400, 0, 0), None), (0, 0, (0, 0, 0), cloth.name)]
    record, fields, pieces = skeleton_record(name.replace("cKF_bs_r_", "str_"), table)
    return pole.pieces() + cloth.pieces() + pieces + [(name, record, fields)]


def flag_objects():
    out = []
    height, reach = FLAG_CLOTH_SIZE
    for w, season in enumerate("sw"):
        pole = body("str_%s_flag_body" % season, [((-400, 0, -400), (400, FLAG_POLE, 400), FLAG_COLOUR)], w == 1)
        cloth = boxes_picture("str_%s_flag_cloth" % season, [((-height, -reach, -100), (0, 0, 100), FLAG_CLOTH)],
                              piece=True)
        out += flag_skeleton("cKF_bs_r_obj_%s_flag" % season, pole, cloth)
        out += structure_animation("cKF_ba_r_obj_%s_flag" % season, 40, FLAG_JOINT + 1,
                                   {FLAG_JOINT - 1: (2, [(1, 900), (40, 900)]),
                                    FLAG_JOINT: (0, [(1, -300), (20, 300), (40, -300)])})
    return out + disc_shadow("aFLAG_shadow_data", 8, (400, 400))


def harvest_table_objects():
    out = []
    for kind, width in (("a", 4000), ("b", 3000), ("c", 2000)):
        out += shadowed_prop("obj_e_htable_%s_model" % kind, "aHTBL_shadow_data_%s" % kind,
                             [((-width, 0, -2000), (width, 1600, 2000), HARVEST_TABLE_COLOUR)], (width, 2000),
                             "obj_e_htable_%s_modelT" % kind)
    return out


def snow_hut_objects():
    out = boxes_picture("obj_kamakura_model", [((-4000, 0, -4000), (4000, 3600, 4000), SNOW_HUT_COLOUR)]).pieces()
    out += lit_picture("obj_kamakura_window_model", [front_quad(-1400, 1400, 800, 2800, 4030)]).pieces()
    out += disc_shadow("aKKR_shadow_data", 8, (4000, 4000))
    return out + snow_hut_room_objects()


# The snow hut's room, in world units (the room's lists are drawn at 1/16):
# its back wall and side walls in the wall texture the draw swaps (segment
# 11), its floor, the two candles' flames on the back wall (their textures
# in segments 9 and 10, their colour lists in 8 and 12), the brazier's fire
# in the tile the draw scrolls (segment 13), and the candles' halos, a
# square in the colour the draw sets, turned to the camera by the draw:
# wide enough that it reaches down the wall into the camera's view, which
# ends below the candles' height.
SNOW_ROOM_SIDE, SNOW_ROOM_WALL_Z, SNOW_ROOM_HEIGHT = 320, 20, 240
SNOW_ROOM_FLOOR = (230, 235, 250)
SNOW_ROOM_WALL = ((200, 210, 240), (160, 170, 220))   # rom_kamakura_a1's stripes; a2 has them the other way
SNOW_ROOM_FIRE = {1: (255, 200, 0), 2: (255, 120, 0), 3: (255, 60, 0)}
SNOW_ROOM_FIRE_LIGHT = (255, 240, 160)
SNOW_ROOM_CANDLES = ((142, 106, 38), (178, 106, 38))
SNOW_ROOM_BRAZIER = (160, 40, 160)
SNOW_ROOM_FLAME = (8, 16)     # half width and height of a candle's flame
SNOW_ROOM_HALO = 4000          # half side of the halo square, model units at the draw's 0.01


def snow_hut_room_objects():
    side, wall_z, top = SNOW_ROOM_SIDE * 16, SNOW_ROOM_WALL_Z * 16, SNOW_ROOM_HEIGHT * 16
    room = Picture("rom_kamakura_model")
    room.texture(11, RGBA16, (32, 32), wrap=TILE_REPEAT)
    room.quad(front_quad(0, side, 0, top, wall_z), st=[(0, 64), (64, 64), (64, 0), (0, 0)])
    for x in (0, side):
        room.quad([(x, 0, wall_z), (x, 0, side), (x, top, side), (x, top, wall_z)],
                  st=[(0, 64), (64, 64), (64, 0), (0, 0)])
    room.command(*TEXTURE_OFF)
    room.boxes([((0, -16, wall_z), (side, 0, side), SNOW_ROOM_FLOOR)])
    out = room.pieces()
    fire = Picture("rom_kamakura_modelT")
    hw, hh = SNOW_ROOM_FLAME
    for (x, y, z), texture, colours in zip(SNOW_ROOM_CANDLES, (9, 10), (8, 12)):
        fire.texture(texture, RGBA16, (32, 32), wrap=TILE_REPEAT)
        fire.call_segment(colours)
        fire.quad(front_quad(16 * (x - hw), 16 * (x + hw), 16 * (y - hh), 16 * (y + hh), 16 * z + 16),
                  st=[(0, 32), (32, 32), (32, 0), (0, 0)])
    bx, by, bz = SNOW_ROOM_BRAZIER
    fire.texture(9, RGBA16, (32, 32), wrap=TILE_REPEAT)
    fire.call_segment(13)
    fire.quad(front_quad(16 * (bx - 20), 16 * (bx + 20), 16 * by, 16 * (by + 40), 16 * bz),
              st=[(0, 32), (32, 32), (32, 0), (0, 0)])
    fire.command(*TEXTURE_OFF)
    out += fire.pieces()
    halo = Picture("rom_kamakura_ring_modelT")
    halo.blended()
    halo.quad(front_quad(-SNOW_ROOM_HALO, SNOW_ROOM_HALO, -SNOW_ROOM_HALO, SNOW_ROOM_HALO, 0))
    out += halo.pieces()
    out += texture_object("rom_kamakura_a1", striped_texture(list(SNOW_ROOM_WALL)))
    out += texture_object("rom_kamakura_a2_rgb_ci4", striped_texture(list(reversed(SNOW_ROOM_WALL))))
    for n, colour in SNOW_ROOM_FIRE.items():
        out += texture_object("rom_kamakura_fire%d_rgb_i4" % n, striped_texture([colour, SNOW_ROOM_FIRE_LIGHT]))
    return out


MONUMENT_SKELETONS = ("clock", "flowerclock", "turbine", "windmill")
MONUMENT_MODELS = ("egg", "fountain", "gaslight", "mushroom", "pipes", "sign", "stones", "well")
MONUMENT_COLOURS = {name: ((37 * i + 60) % 256, (91 * i + 30) % 256, (53 * i + 150) % 256)
                    for i, name in enumerate(MONUMENT_SKELETONS + MONUMENT_MODELS +
                                             ("heliport", "footprints", "ground_drawing"))}


def monument_objects():
    out = []
    for w, season in enumerate("sw"):
        for name in MONUMENT_SKELETONS:
            frame = body("str_%s_mnm_%s_body" % (season, name),
                         [((-2000, 0, -2000), (2000, 6000, 2000), MONUMENT_COLOURS[name])], w == 1)
            turning = boxes_picture("str_%s_mnm_%s_part" % (season, name),
                                    [((-3000, -300, -100), (3000, 300, 100), (250, 250, 250))], piece=True)
            out += structure_skeleton("cKF_bs_r_obj_%s_mnm_%s" % (season, name), 3, frame,
                                      {2: ((0, 5000, 2200), turning)})
            out += structure_animation("cKF_ba_r_obj_%s_mnm_%s" % (season, name), 60, 3,
                                       {2: (2, [(1, 0), (60, 3600)])})
        for name in MONUMENT_MODELS:
            boxes = [((-2000, 0, -2000), (2000, 3000, 2000), MONUMENT_COLOURS[name])]
            if w:
                boxes.append(((-2000, 3000, -2000), (2000, 3200, 2000), SNOW_ROOF))
            model = "obj_%s_mnm_%s_model" % (season, name)
            if name == "fountain":
                # The water in a scrolled texture of segment 8.
                p = Picture(model).boxes(boxes)
                texture = stores.texture_piece("str_%s_fountain_water" % season,
                                               striped_texture(WATER_STRIPES)[:2048])
                p.texture(texture[0][0], RGBA16, (32, 32), wrap=TILE_REPEAT)
                p.call_segment(8)
                p.quad([(-1800, 3020, -1800), (1800, 3020, -1800), (1800, 3020, 1800), (-1800, 3020, 1800)],
                       st=[(0, 0), (32, 0), (32, 32), (0, 32)])
                p.command(*TEXTURE_OFF)
                out += texture + p.pieces()
                out += evw_object("obj_%s_mnm_fountain_evw_anime" % season,
                                  [(1, stores.EVW_SCROLL1, scrolling("str_%s_fountain_scroll" % season, 1, 1))])
            else:
                out += boxes_picture(model, boxes).pieces()
    for name in ("heliport", "footprints", "ground_drawing"):
        out += boxes_picture("obj_mnm_%s_model" % name,
                             [((-3000, 0, -3000), (3000, 60, 3000), MONUMENT_COLOURS[name])]).pieces()
    for name in MONUMENT_SKELETONS + MONUMENT_MODELS:
        out += disc_shadow("aMNM_shadow_data_%s" % name, 8, (2000, 2000))
    return out


MURAL_PANEL_HALF, MURAL_PANEL_RISE = 1000, (-6600, -4600)   # model units: 20 of the 24 world units a panel


def small_prop_objects():
    """The moving test platform, the orange crates and their notices, the
    fortune stand, the windmill and the mural."""
    out = boxes_picture("obj_mbg_model", [((-2000, 0, -2000), (2000, 400, 2000), (90, 90, 200))]).pieces()
    out += boxes_picture("obj_mikanbox_model", [((-2000, 0, -1600), (2000, 2000, 1600), MIKAN_BOX_COLOUR)]).pieces()
    for n, colour in ((1, NOTICE_COLOUR), (2, (255, 200, 200))):
        out += boxes_picture("obj_mikanbox_notice%d_model" % n,
                             [((-1000, 2000, -200), (1000, 3200, 200), colour)]).pieces()
    out += shadowed_prop("obj_e_mikuji_model", "aMKJ_shadow_data",
                         [((-2000, 0, -2000), (2000, 3000, 2000), FORTUNE_COLOUR)], (2000, 2000))
    out += boxes_picture("obj_windmill_model", [((-3000, 0, -3000), (3000, 12000, 3000), WINDMILL_COLOUR)]).pieces()
    # The mural: each panel a quad of the cloth in segment 9, its palette
    # in segment 8, a little narrower than the draw's 24-unit step, so that
    # what stands behind shows between the panels. It hangs 46 to 66 below
    # the point the draw puts it at, so that the mural's four rows (their
    # top at the height 140 the mural keeps) stand on the floor, where the
    # camera sees them whole.
    mural = Picture("obj_mural_model")
    mural.texture(9, CI4, (32, 32), palette_segment=8)
    half, (low, high) = MURAL_PANEL_HALF, MURAL_PANEL_RISE
    mural.quad(front_quad(-half, half, low, high, 0), st=[(0, 32), (32, 32), (32, 0), (0, 0)])
    mural.command(*TEXTURE_OFF)
    out += mural.pieces()
    return out


def tourney_objects():
    """The fishing tourney's two stands and their shadows (six vertices
    each, the program's record)."""
    out = []
    for side, x in (("l", -4000), ("r", 0)):
        out += translucent_picture("obj_e_turi_%s_modelT" % side,
                                   [((x, 0, -2000), (x + 4000, 3000, 2000), TOURNEY_COLOUR)], alpha=220).pieces()
        out += named_shadow("obj_e_turi_%s_shadow_v" % side, "obj_e_turi_%s_shadowT_model" % side, 6, (2000, 2000))
    return out


# The lamp pole's body (a box this half wide and high, in the tower's
# colour) and its lamp on top; the switch's box; the pole's shadow, a black
# quad at LIGHTHOUSE_POLE_SHADOW_ALPHA over the floor from just north of the
# pole to south of it (x0, x1, z0, z1). In model units.
LIGHTHOUSE_POLE_HALF, LIGHTHOUSE_POLE_HEIGHT = 200, 6000
LIGHTHOUSE_POLE_LAMP_HALF, LIGHTHOUSE_POLE_LAMP_HEIGHT = 500, 800
LIGHTHOUSE_POLE_LAMP = (255, 255, 200)
LIGHTHOUSE_SWITCH_HALF, LIGHTHOUSE_SWITCH_HEIGHT = 400, 1200
LIGHTHOUSE_SWITCH_COLOUR = (200, 40, 40)
LIGHTHOUSE_POLE_SHADOW = (-800, 800, -800, 3000)
LIGHTHOUSE_POLE_SHADOW_ALPHA = 120


def lighthouse_switch_objects():
    """The lighthouse switch and its lamp pole; the pole's shadow hangs on
    its joint 13."""
    ph, lh, sh = LIGHTHOUSE_POLE_HALF, LIGHTHOUSE_POLE_LAMP_HALF, LIGHTHOUSE_SWITCH_HALF
    pole = body("str_toudai_pole_body", [((-ph, 0, -ph), (ph, LIGHTHOUSE_POLE_HEIGHT, ph), LIGHTHOUSE_TOWER)])
    lamp = boxes_picture("str_toudai_pole_lamp", [((-lh, 0, -lh), (lh, LIGHTHOUSE_POLE_LAMP_HEIGHT, lh),
                                                   LIGHTHOUSE_POLE_LAMP)], piece=True)
    hidden = boxes_picture("str_toudai_pole_joint13", [((-300, 0, -300), (300, 300, 300), (0, 0, 0))], piece=True)
    out = structure_skeleton("cKF_bs_r_obj_toudai_pole", 14, pole, {3: ((0, LIGHTHOUSE_POLE_HEIGHT, 0), lamp),
                                                                    13: ((0, 0, 0), hidden)})
    out += structure_animation("cKF_ba_r_obj_toudai_pole", 40, 14, {3: (1, [(1, 0), (40, 3600)])})
    shadow = Picture("obj_toudai_pole_kage_model")
    shadow.blended()
    shadow.command(*disc_models.set_prim((0, 0, 0), LIGHTHOUSE_POLE_SHADOW_ALPHA))
    x0, x1, z0, z1 = LIGHTHOUSE_POLE_SHADOW
    shadow.quad([(x0, 4, z0), (x1, 4, z0), (x1, 4, z1), (x0, 4, z1)])
    out += shadow.pieces()
    switch = body("str_toudai_switch_body", [((-sh, 0, -sh), (sh, LIGHTHOUSE_SWITCH_HEIGHT, sh),
                                              LIGHTHOUSE_SWITCH_COLOUR)])
    out += structure_skeleton("cKF_bs_r_obj_toudai_switch", 2, switch)
    out += structure_animation("cKF_ba_r_obj_toudai_switch", 10, 2, {1: (0, [(1, 0), (10, 300)])})
    out += structure_animation("cKF_ba_r_obj_toudai_switch_off", 10, 2, {1: (0, [(1, 300), (10, 0)])})
    return out


SHOP_INDOOR_COLOURS = [(240, 220, 180), (200, 230, 240), (230, 200, 230), (220, 240, 200), (250, 230, 200)]
# The interiors are drawn from the room's corner at a sixteenth: the floor
# a little over the room's ground, the walls along its north and west
# edges (a unit, 40, in), clear of the shelves.
INDOOR_SCALE, INDOOR_REACH, INDOOR_EDGE, INDOOR_WALL = 16, 640, 20, 100


def shop_indoor_objects():
    """The shop interiors' walls, floors and the lottery stand, per shop."""
    reach, edge, wall = (INDOOR_SCALE * v for v in (INDOOR_REACH, INDOOR_EDGE, INDOOR_WALL))
    out = []
    for n, colour in enumerate(SHOP_INDOOR_COLOURS):
        floor = tuple(c * 3 // 4 for c in colour)
        if n != 3:  # the fourth interior wears the first one's walls and floor
            out += boxes_picture("obj_shop_indoor%d_wall_model" % n,
                                 [((0, 0, 0), (reach, wall, edge), colour),
                                  ((0, 0, 0), (edge, wall, reach), colour)]).pieces()
            out += translucent_picture("obj_shop_indoor%d_wall_modelT" % n,
                                       [((0, wall, 0), (reach, wall + 16, edge), colour)]).pieces()
            out += boxes_picture("obj_shop_indoor%d_floor_model" % n,
                                 [((0, 0, 0), (reach, 8, reach), floor)]).pieces()
            out += translucent_picture("obj_shop_indoor%d_floor_modelT" % n,
                                       [((edge, 8, edge), (2 * edge, 12, 2 * edge), colour)]).pieces()
        if n == 4:
            continue  # the last interior's lottery stand is the first one's
        out += boxes_picture("obj_shop_indoor%d_fukubiki_model" % n,
                             [((-1200, 0, -800), (1200, 2400, 800), (220, 40, 40))]).pieces()
        out += translucent_picture("obj_shop_indoor%d_fukubiki_modelT" % n,
                                   [((-1000, 2400, -600), (1000, 2600, 600), (255, 220, 120))]).pieces()
    return out


def train_objects():
    """The train car's door and the view through its window: the tunnel,
    the sky, the clouds and trees scrolled by the draw, and the glass."""
    door = body("str_romtrain_door_body", [((-1000, 0, -100), (1000, 4000, 100), TRAIN_DOOR_COLOUR)])
    leaf = boxes_picture("str_romtrain_door_leaf", [((0, 0, -60), (1000, 4000, 60), TRAIN_DOOR_COLOUR)], piece=True)
    out = structure_skeleton("cKF_bs_r_obj_romtrain_door", 8, door, {2: ((-1000, 0, 100), leaf)})
    out += structure_animation("cKF_ba_r_obj_romtrain_door", 30, 8, {2: (0, [(1, 0), (30, 1200)])})
    out += boxes_picture("rom_train_out_tunnel_model",
                         [((-3000, 1000, -100), (3000, 3000, 100), (30, 30, 30))]).pieces()
    sky = Picture("rom_train_out_bgsky_model")
    sky.colour(TRAIN_VIEW_COLOUR)
    sky.quad(front_quad(-3000, 3000, 1000, 3000, 0))
    out += sky.pieces()
    for name, segment, colour in (("bgcloud", 11, (250, 250, 250)), ("bgtree", 12, (40, 140, 60))):
        p = Picture("rom_train_out_%s_modelT" % name)
        p.texture(segment, RGBA16, (32, 32), wrap=TILE_REPEAT, prim=colour)
        p.quad(front_quad(-3000, 3000, 1000 if name == "bgtree" else 2200, 1800 if name == "bgtree" else 3000, 20),
               st=[(0, 32), (64, 32), (64, 0), (0, 0)])
        p.command(*TEXTURE_OFF)
        out += p.pieces()
    out += translucent_picture("rom_train_out_shineglass_modelT",
                               [((-3000, 1000, 40), (3000, 3000, 60), (255, 255, 255))], alpha=60).pieces()
    # The trees' palettes, greener season by season.
    rows = [[rgb5a3((40 + 8 * k, 140, 60))] * 16 for k in range(15)]
    data = struct.pack(">240H", *[c for row in rows for c in row])
    out.append(("aTrainWindow_tree_pal_table", data, [(0, len(data), HALF)]))
    out += evw_object("aTrainWindow_evw_anime_data",
                      [(1, stores.EVW_SCROLL1, scrolling("str_train_window_scroll", 2, 0))])
    return out


# The wall clocks: a case on the body, the hands' joints (whose own lists
# the draw leaves out for the hands it turns) at the face's middle, and a
# pendulum that swings on joint 2.
CLOCKS = {"shop1": 5, "shop2": 3, "shop3": 3, "shop4": 5, "yub": 3, "koban": 3, "museum1": 3, "tailor": 5}
CLOCK_JOINTS, CLOCK_FACE = 7, (0, 2400, 320)


def clock_objects():
    out = []
    for name, hour in CLOCKS.items():
        case = body("str_clock_%s_body" % name, [((-600, 0, -200), (600, 3000, 200), (150, 90, 40)),
                                                  ((-500, 1900, 200), (500, 2900, 300), (250, 250, 240))])
        pendulum = boxes_picture("str_clock_%s_pendulum" % name, [((-60, -1200, 210), (60, 0, 260), (230, 200, 60))],
                                 piece=True)
        parts = {2: ((0, 1700, 0), pendulum), hour: (CLOCK_FACE, None), hour + 1: (CLOCK_FACE, None)}
        out += structure_skeleton("cKF_bs_r_obj_clock_%s" % name, CLOCK_JOINTS, case, parts)
        out += structure_animation("cKF_ba_r_obj_clock_%s" % name, 60, CLOCK_JOINTS,
                                   {2: (2, [(1, -150), (30, 150), (60, -150)])})
        out += boxes_picture("obj_clock_%s_short_model" % name, [((-40, 0, 0), (40, 300, 40), (20, 20, 20))]).pieces()
        out += boxes_picture("obj_clock_%s_long_model" % name, [((-30, 0, 0), (30, 450, 40), (20, 20, 20))]).pieces()
    return out


def mannequin_umbrella_objects():
    """The shops' mannequin and their 32 umbrellas (the furniture's lists
    too): the figure and the stand in their colours, each umbrella's
    translucent list a pale canopy over its stand."""
    (mx, my, mz), (ux, uy, uz) = MANNEQUIN_BOX, UMBRELLA_STAND_BOX
    out = boxes_picture("obj_shop_manekin_model", [((-mx, 0, -mz), (mx, my, mz), MANNEQUIN_COLOUR)]).pieces()
    for n in range(1, 33):
        out += boxes_picture("obj_shop_umb%02d_model" % n, [((-ux, 0, -uz), (ux, uy, uz), UMBRELLA_STAND_COLOUR)]).pieces()
        canopy = (250, 255 - 4 * n, 120 + 4 * n)
        out += translucent_picture("obj_shop_umb%02d_modelT" % n,
                                   [((-ux - 200, uy, -uz - 200), (ux + 200, uy + 200, uz + 200), canopy)]).pieces()
    return out


# ---- the whole ---------------------------------------------------------------------
FAMILIES = (shop_objects, broker_objects, wagon_objects, facility_objects, station_objects, site_objects,
            lighthouse_objects, tent_objects, fall_objects, booth_objects, cottage_objects, count_objects,
            decoration_objects, statue_objects, flag_objects, harvest_table_objects, snow_hut_objects,
            monument_objects, small_prop_objects, tourney_objects, lighthouse_switch_objects, shop_indoor_objects,
            train_objects, clock_objects, mannequin_umbrella_objects)


def structure_data_objects():
    out = []
    for family in FAMILIES:
        out += family()
    return out


def object_kind(name, data):
    """The kind of room an object of this disc fills."""
    if name.startswith("cKF_bs_r_"):
        return "skeleton"
    if name.startswith("cKF_ba_r_"):
        return "anime"
    for suffix, kind in (("_fix", "shadow_fix"), ("_v", "vertices")):
        if name.endswith(suffix):
            return kind
    if "model" in name:
        return "model"
    if "evw" in name:
        return "evw"
    if "_pal" in name:
        return "palette"
    if "shadow" in name:
        return "shadow"
    if name.endswith("_tex") or name.startswith("rom_kamakura_"):
        return "texture"
    raise FixtureError("%s: an object of no known kind" % name)


def structure_data_names():
    """{name: kind} of the program's own objects this disc fills (the
    stores' pieces aside)."""
    return {name: object_kind(name, data) for name, data, _ in structure_data_objects() if "/" not in name}
