"""The program's shared stores of inner data, and the pieces the test disc
places in them: display lists with their vertices, skeletons with their
joint tables, animations with their tables, material animations with their
records, textures and palettes. A piece is named after its store and a tag
of its own (relocation.store_piece); layout() gives it the next free place
in its store, and its pointers are records the map links. The outer object
that points at the pieces (a model table, a skeleton, an animation, an
entry array) keeps the program's own name.

    m = StoreModel("clock_hand")       a list in the stores
    m.colour((255, 0, 0)); m.box((-10, 0, -10), (10, 200, 10))
    m.pointing(w0, target)             a command pointing at a piece
    pieces = m.pieces()                the list's and its vertices' pieces
    m.name                             the list's piece, for a pointer

    skeleton_record(tag, joints)       (bytes, fields, pieces) of a skeleton
    animation_record(tag, frames, channels)
    evw_entries(entries)               an entry array's (bytes, fields)
    scroll_piece, colreg_pieces, texanime_pieces
    texture_piece, palette_piece
"""
import struct

import disc_models

from .relocation import HALF, POINTER, RAW, VERTEX, WORD, FixtureError, lead_object, store_piece

GFX, VTX = "disc_gfx_store", "disc_vtx_store"
SKELETON, JOINT, ANIMATION = "disc_skeleton_store", "disc_joint_store", "disc_animation_store"
ANIME_FLAG, KEY = "disc_anime_flag_store", "disc_key_store"
EVW, TEXTURE, PALETTE = "disc_evw_store", "disc_texture_store", "disc_palette_store"
# The stores' sizes in elements (src/game/graphics/m_disc_store.h).
STORE_SIZES = {GFX: 1 << 18, VTX: 1 << 18, SKELETON: 4096, JOINT: 1 << 15, ANIMATION: 8192, ANIME_FLAG: 1 << 17,
               KEY: 1 << 21, EVW: 1 << 19, TEXTURE: 1 << 24, PALETTE: 1 << 18}
RECORD = 16
G_VTX, G_DL = 0x01, 0xDE


def _command_fields(at, w0, pointer=None):
    """The fields of one command record at `at`: its first word, then its
    second word as a word or as a pointer at `pointer` ((target, offset))."""
    if pointer is None:
        return [(at, 8, WORD), (at + 8, 8, WORD)]
    return [(at, 8, WORD), (at + 8, 8, POINTER, pointer)]


class StoreModel:
    """A display list in the store of lists, its vertices in the store of
    vertices: each vertex load points at them, each call at its list."""

    def __init__(self, tag):
        self.tag = tag
        self.name = store_piece(GFX, tag)
        self.vertex_name = store_piece(VTX, tag)
        self.vertices = []
        self._draws = []

    def command(self, w0, w1):
        self._draws.append(("command", (w0, w1)))

    def call(self, target, offset=0):
        """Calls the list `target` (a piece's or an object's name)."""
        self._draws.append(("call", (target, offset)))

    def pointing(self, w0, target, offset=0):
        """A command whose second word points at `target` (a matrix, a
        texture, another list)."""
        self._draws.append(("pointing", (w0, target, offset)))

    def colour(self, rgb, alpha=255):
        self._draws.append(("command", disc_models.PIPE_SYNC))
        self._draws.append(("command", disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0)))
        self._draws.append(("command", disc_models.combine_prim()))
        self._draws.append(("command", disc_models.set_prim(rgb, alpha)))

    def quad(self, corners, rgba=(255, 255, 255, 255), st=None):
        if len(corners) != 4:
            raise FixtureError("%s: a quad of %d corners" % (self.tag, len(corners)))
        first = len(self.vertices)
        st = st or [(0, 0)] * 4
        self.vertices += [disc_models.vertex(*c, rgba=rgba, s=s, t=t) for c, (s, t) in zip(corners, st)]
        self._draws.append(("faces", (first, [(0, 1, 2), (0, 2, 3)])))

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
        self._draws.append(("faces", (first, faces)))

    def pieces(self):
        """The list's piece and, when it draws any, its vertices' piece."""
        data, fields = bytearray(), []
        for kind, arg in self._draws + [("command", disc_models.END)]:
            if kind == "command":
                fields += _command_fields(len(data), arg[0])
                data += disc_models.gfx(*arg)
            elif kind == "call":
                fields += _command_fields(len(data), G_DL << 24, arg)
                data += disc_models.gfx(G_DL << 24, 0)
            elif kind == "pointing":
                w0, target, offset = arg
                fields += _command_fields(len(data), w0, (target, offset))
                data += disc_models.gfx(w0, 0)
            else:
                first, faces = arg
                used = sorted({first + v for face in faces for v in face})
                lo, n = used[0], used[-1] - used[0] + 1
                w0, _ = disc_models.load_vertices(0, n)
                fields += _command_fields(len(data), w0, (self.vertex_name, RECORD * lo))
                data += disc_models.gfx(w0, 0)
                local = [tuple(first + v - lo for v in face) for face in faces]
                for a, b in zip(local[0::2], local[1::2]):
                    fields += _command_fields(len(data), 0)
                    data += disc_models.gfx(*disc_models.tri2(*a, *b))
        out = []
        if self.vertices:
            verts = b"".join(self.vertices)
            out.append((self.vertex_name, verts, [(0, len(verts), VERTEX)]))
        out.append((self.name, bytes(data), fields))
        return out


def skeleton_record(tag, joints):
    """A skeleton's record (bytes, fields) for the object that holds it and
    the piece of its joint table: `joints` are (children, flags, (x, y, z),
    model) in the order the joint tree is walked, `model` a list's name or
    None."""
    if not 0 < len(joints) <= 255:
        raise FixtureError("%s: a skeleton of %d joints" % (tag, len(joints)))
    table_name = store_piece(JOINT, tag)
    table, table_fields = bytearray(), []
    for j, (children, flags, t, model) in enumerate(joints):
        at = RECORD * j
        table += bytes(8) + struct.pack(">BB3h", children, flags, *t)
        table_fields.append((at, 8, POINTER, (model, 0)) if model else (at, 8, RAW))
        table_fields += [(at + 8, 2, RAW), (at + 10, 6, HALF)]
    drawn = sum(1 for *_, model in joints if model)
    record = struct.pack(">BB6x", len(joints), drawn) + bytes(8)
    fields = [(0, 2, RAW), (8, 8, POINTER, (table_name, 0))]
    return record, fields, [(table_name, bytes(table), table_fields)]


ANIMATION_SIZE = 40
ANIMATION_FRAMES_OFFSET = 34
TRANSLATION_BITS = (0x20, 0x10, 0x08)
ROTATION_BITS = (0x04, 0x02, 0x01)


def animation_record(tag, frames, channels):
    """An animation's record (bytes, fields) and the pieces of its tables.
    `channels` has one row a joint: the root's six (translation x, y, z,
    then rotation x, y, z in tenths of a degree), every other joint's three
    rotations; a channel is a constant or a list of (frame, value, tangent)
    keys."""
    flags, counts, keys, consts = [], [], [], []
    for j, row in enumerate(channels):
        bits = (TRANSLATION_BITS + ROTATION_BITS) if j == 0 else ROTATION_BITS
        if len(row) != len(bits):
            raise FixtureError("%s: joint %d has %d channels, not %d" % (tag, j, len(row), len(bits)))
        flag = 0
        for bit, channel in zip(bits, row):
            if isinstance(channel, (list, tuple)):
                flag |= bit
                counts.append(len(channel))
                for key in channel:
                    keys += list(key)
            else:
                consts.append(channel)
        flags.append(flag)
    pieces = [(store_piece(ANIME_FLAG, tag), bytes(flags), [(0, len(flags), RAW)])]
    record = bytearray(ANIMATION_SIZE)
    struct.pack_into(">h", record, ANIMATION_FRAMES_OFFSET, frames)
    fields = [(0, 8, POINTER, (pieces[0][0], 0))]
    # Each table keeps one value at least, so its pointer has a place.
    for at, suffix, values in ((8, "keys", keys), (16, "counts", counts), (24, "consts", consts)):
        name = store_piece(KEY, "%s_%s" % (tag, suffix))
        data = struct.pack(">%dh" % max(1, len(values)), *(values or [0]))
        pieces.append((name, data, [(0, len(data), HALF)]))
        fields.append((at, 8, POINTER, (name, 0)))
    fields.append((32, 4, HALF))
    return bytes(record), fields, pieces


EVW_ENTRY = 16
EVW_SCROLL1, EVW_SCROLL2, EVW_COLREG_MANUAL, EVW_COLREG_LINEAR, EVW_COLREG_NONLINEAR, EVW_TEXANIME = range(6)


def evw_entries(entries, room=None):
    """A material animation's entry array (bytes, fields): `entries` are
    (segment, type, record) with `record` the name of its record's piece;
    the last is marked by its negative segment. `room` pads the array to
    the program's object of that many entries."""
    room = room or len(entries)
    if not 0 < len(entries) <= room:
        raise FixtureError("%d material-animation entries in a room of %d" % (len(entries), room))
    data, fields = bytearray(), []
    for i, (segment, kind, record) in enumerate(entries):
        at = EVW_ENTRY * i
        mark = -segment if i == len(entries) - 1 else segment
        data += struct.pack(">bBh4x", mark, 0, kind) + bytes(8)
        fields += [(at, 2, RAW), (at + 2, 2, HALF), (at + 4, 4, RAW), (at + 8, 8, POINTER, (record, 0))]
    data += bytes(EVW_ENTRY * (room - len(entries)))
    return bytes(data), fields


def scroll_piece(tag, scrolls):
    """A scroll record's piece: (x, y, width, height) per tile, one for the
    first kind, two for the second."""
    data = b"".join(struct.pack(">bbBB", *s) for s in scrolls)
    return [(store_piece(EVW, tag), data, [(0, len(data), RAW)])]


def colreg_pieces(tag, frames, keys):
    """A colour record's pieces (the linear and smooth kinds): `keys` are
    (frame, (r, g, b, a, l) primitive, (r, g, b, a) environment), the first
    at frame 0, rising."""
    name = store_piece(EVW, tag)
    prim = b"".join(struct.pack(">5B", *p) for _, p, _ in keys)
    env = b"".join(struct.pack(">4B", *e) for _, _, e in keys)
    frames_of = struct.pack(">%dH" % len(keys), *(f for f, _, _ in keys))
    record = struct.pack(">HH4x", frames, len(keys)) + bytes(24)
    parts = [(name + "_prim", prim, [(0, len(prim), RAW)]), (name + "_env", env, [(0, len(env), RAW)]),
             (name + "_frames", frames_of, [(0, len(frames_of), HALF)])]
    fields = [(0, 4, HALF), (4, 4, RAW), (8, 8, POINTER, (name + "_prim", 0)), (16, 8, POINTER, (name + "_env", 0)),
              (24, 8, POINTER, (name + "_frames", 0))]
    return parts + [(name, record, fields)]


def texanime_pieces(tag, frames, lists, pattern):
    """A texture animation's pieces: `lists` are the names of the lists it
    binds, `pattern` the index shown each step (one step every two frames)."""
    name = store_piece(EVW, tag)
    table = bytes(8 * len(lists))
    table_fields = [(8 * i, 8, POINTER, (target, 0)) for i, target in enumerate(lists)]
    steps = bytes(pattern)
    record = struct.pack(">H6x", frames) + bytes(16)
    fields = [(0, 2, HALF), (2, 6, RAW), (8, 8, POINTER, (name + "_table", 0)), (16, 8, POINTER, (name + "_steps", 0))]
    return [(name + "_table", table, table_fields), (name + "_steps", steps, [(0, len(steps), RAW)]),
            (name, record, fields)]


def texture_piece(tag, texels):
    """A texture's piece: its bytes as the disc holds them."""
    return [(store_piece(TEXTURE, tag), bytes(texels), [(0, len(texels), RAW)])]


def palette_piece(tag, colours):
    """A palette's piece: 16-bit colours."""
    data = struct.pack(">%dH" % len(colours), *colours)
    return [(store_piece(PALETTE, tag), data, [(0, len(data), HALF)])]


def list_object(name, target, commands, offset=0):
    """(name, bytes, fields) of the program's list object `name`, a room of
    `commands` records, that leads to the list `target` (a piece's or an
    object's name, at byte `offset`): the disc's list is longer than the
    room and lies in the stores; the program makes the room's first command
    a branch there."""
    if commands < 1:
        raise FixtureError("%s: a lead needs a record of room, not %d" % (name, commands))
    return lead_object(name, target, RECORD * commands, offset)


def pointer_table(name, targets):
    """(name, bytes, fields) of the program's table of pointers `name`, one
    8-byte pointer an entry: each target a piece's or an object's name (or
    (name, offset)), None for an empty entry."""
    fields = []
    for i, target in enumerate(targets):
        if target is None:
            fields.append((8 * i, 8, RAW))
        else:
            fields.append((8 * i, 8, POINTER, target if isinstance(target, tuple) else (target, 0)))
    return name, bytes(8 * len(targets)), fields


def solid_model(tag, boxes, pause=0):
    """A store model of boxes, each (lo, hi, (r, g, b)) in a flat colour of
    its own, drawn as opaque, depth-tested surfaces with no light; after
    `pause` pipe syncs (a list longer than a program's room)."""
    from .models import GEOMETRY_PLAIN, OPAQUE_SURFACE, TEXTURE_OFF
    m = StoreModel(tag)
    for _ in range(pause):
        m.command(*disc_models.PIPE_SYNC)
    for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN):
        m.command(*c)
    for lo, hi, rgb in boxes:
        m.command(*disc_models.set_prim(rgb))
        m.box(lo, hi)
    return m
