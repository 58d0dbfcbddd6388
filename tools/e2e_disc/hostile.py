"""The hostile disc: a disc whose data is made to overrun every table it
fills, so that a run on it shows whether each user checks what it takes
before it builds, plays or draws it.

    hostile_objects(objs, lists)   the objects turned hostile
    registered_lists(program, symbols)
                                   the names of the program's lists
    with_room_kinds, hostile_room_files
                                   ELLA's room furnished with skeletons

Of every object the disc holds:
  skeletons     claim HOSTILE_JOINTS joints (more than any work table or
                joint table holds)
  lists         lose their end commands (each a pipe sync instead): the
                program's lists registered as lists (`lists`, their names),
                every piece of the store of lists, every end on a
                command's boundary of any other object and the ends of
                the lists of the earlier 8-byte form
  animations    key every channel they key (the root's translation along
                x where they key none) with KEY_COUNT keys, read from the
                last key of the store of keys: their keys run past the store
  material animations
                point their tables (colours, frames, patterns, textures,
                scroll records) at the last bytes of the store of
                material-animation records, and count more than those
                hold: their tables run past the store
"""
import struct

import disc_models

from .relocation import HALF, POINTER, RAW, FixtureError, STORE_PIECE, store_tail
from .stores import ANIME_FLAG, EVW, EVW_ENTRY, EVW_SCROLL1, EVW_SCROLL2, GFX, JOINT, KEY, RECORD, SKELETON
from .rooms import room_profile_rows
from .store_data import CHEST_INDEX, CLOCK_INDEX, STORAGE_INDEX, room_kind_objects
from .buildings import villager_room_layouts

HOSTILE_JOINTS = 255
KEY_COUNT = 0x7FFF
# The last key of the store of keys, and the last bytes of the store of
# material-animation records: fewer than any table needs.
KEY_TAIL = store_tail(KEY, "hostile_key")
EVW_TAIL = store_tail(EVW, "hostile_tail")
EVW_TAIL_BYTES = 2
# A colour record asks for two keys (its frames' table then needs 4 bytes),
# a texture animation for three steps.
COLREG_KEYS = 2
TEXANIME_FRAMES = 3

END = disc_models.gfx(*disc_models.END)
NOT_END = disc_models.gfx(*disc_models.PIPE_SYNC)
# The earlier form's commands: two big-endian words.
SHORT_COMMAND = 8
SHORT_END = struct.pack(">II", *disc_models.END)
SHORT_NOT_END = struct.pack(">II", *disc_models.PIPE_SYNC)
SKELETON_PREFIX = "cKF_bs_r_"
TRANSLATION_X = 0x20
ALL_CHANNELS = 0x3F


def _store(name):
    return name.partition(STORE_PIECE)[0] if STORE_PIECE in name else None


def _fields(obj):
    name, data, fields = obj
    return fields if fields is not None else [(0, len(data), RAW)]


class _Disc:
    """The objects by name, changed in place."""

    def __init__(self, objs):
        self.order = [name for name, _, _ in objs]
        self.data = {name: bytearray(data) for name, data, _ in objs}
        self.fields = {o[0]: list(_fields(o)) for o in objs}

    def kind_at(self, name, at):
        for offset, length, kind, *_ in self.fields[name]:
            if offset <= at < offset + length:
                return kind
        raise FixtureError("%s: no field holds byte %d" % (name, at))

    def set_byte(self, name, at, value):
        if self.kind_at(name, at) != RAW:
            raise FixtureError("%s: byte %d is not copied as a byte" % (name, at))
        self.data[name][at] = value

    def set_half(self, name, at, value):
        if self.kind_at(name, at) != HALF:
            raise FixtureError("%s: bytes %d-%d are not a 16-bit number" % (name, at, at + 1))
        struct.pack_into(">H", self.data[name], at, value)

    def pointers(self, name):
        """(offset, target name, target offset) of the object's pointers."""
        out = []
        for offset, _, kind, *rest in self.fields[name]:
            if kind == POINTER:
                target, target_offset = rest[0]
                out.append((offset, target, target_offset))
        return out

    def point(self, name, at, target):
        self.fields[name] = [(offset, length, kind, (target, 0)) if kind == POINTER and offset == at
                             else (offset, length, kind, *rest)
                             for offset, length, kind, *rest in self.fields[name]]

    def objects(self):
        return [(name, bytes(self.data[name]), self.fields[name]) for name in self.order]


def _skeletons(disc):
    """Each skeleton record's start: a record that points at a joint table,
    and the program's skeleton objects and the store's skeletons."""
    starts = set()
    for name in disc.order:
        for offset, target, _ in disc.pointers(name):
            if _store(target) == JOINT:
                starts.add((name, offset - 8))
        if name.startswith(SKELETON_PREFIX) or _store(name) == SKELETON:
            starts.update((name, at) for at in range(0, len(disc.data[name]) - RECORD + 1, RECORD))
    return starts


def _animations(disc):
    """(object, record start) of each animation: a record that points at a
    table of channel flags."""
    return {(name, offset) for name in disc.order for offset, target, _ in disc.pointers(name)
            if _store(target) == ANIME_FLAG and offset % 8 == 0}


def _hostile_animation(disc, name, at, done):
    pointers = {offset - at: (target, target_offset) for offset, target, target_offset in disc.pointers(name)
                if at <= offset < at + 32}
    flags, _ = pointers[0]
    counts, _ = pointers[16]
    if flags not in done:
        done.add(flags)
        if not any(disc.data[flags]):
            disc.set_byte(flags, 0, TRANSLATION_X)
    if counts not in done:
        done.add(counts)
        for i in range(0, len(disc.data[counts]) - 1, 2):
            disc.set_half(counts, i, KEY_COUNT)
    disc.point(name, at + 8, KEY_TAIL)


def _hostile_evw(disc):
    """The colour and texture records and the entries of scroll records,
    pointed at the store's last bytes."""
    for name in disc.order:
        if _store(name) != EVW:
            continue
        targets = {offset: target for offset, target, _ in disc.pointers(name)}
        if set(targets) == {8, 16, 24} and all(targets[o].endswith(s) for o, s in
                                               ((8, "_prim"), (16, "_env"), (24, "_frames"))):
            count = struct.unpack_from(">H", disc.data[name], 2)[0]
            disc.set_half(name, 2, max(COLREG_KEYS, count))
        elif set(targets) == {8, 16} and targets[8].endswith("_table") and targets[16].endswith("_steps"):
            frames = struct.unpack_from(">H", disc.data[name], 0)[0]
            disc.set_half(name, 0, max(TEXANIME_FRAMES, frames))
        else:
            continue
        for offset in targets:
            disc.point(name, offset, EVW_TAIL)
    # An entry array's scroll records (pieces of the store that point at
    # nothing and hold no table): the entry's type says so.
    tables = ("_prim", "_env", "_frames", "_table", "_steps")
    scrolls = {name for name in disc.order
               if _store(name) == EVW and not disc.pointers(name) and not name.endswith(tables)}
    for name in disc.order:
        for offset, target, _ in disc.pointers(name):
            entry = offset - 8
            if target not in scrolls or entry % EVW_ENTRY != 0 or disc.kind_at(name, entry + 2) != HALF:
                continue
            kind = struct.unpack_from(">h", disc.data[name], entry + 2)[0]
            if kind in (EVW_SCROLL1, EVW_SCROLL2):
                disc.point(name, offset, EVW_TAIL)


def _copied_whole(disc, name):
    return [(offset, length, kind) for offset, length, kind, *_ in disc.fields[name]] == \
        [(0, len(disc.data[name]), RAW)]


def _hostile_lists(disc, lists):
    """Every list loses its end: every end on a command's boundary of any
    object (the store's pieces, the registered lists, and the lists the
    program keeps in records of its own, as the field items' part models),
    and the ends of the lists of the earlier 8-byte form (copied as bytes,
    widened by the program as it starts)."""
    for name in disc.order:
        data = disc.data[name]
        for at in range(0, len(data) - RECORD + 1, RECORD):
            if data[at:at + RECORD] == END:
                data[at:at + RECORD] = NOT_END
        if _store(name) == GFX or name in lists or not _copied_whole(disc, name):
            continue
        for at in range(0, len(data) - SHORT_COMMAND + 1, SHORT_COMMAND):
            if data[at:at + SHORT_COMMAND] == SHORT_END:
                data[at:at + SHORT_COMMAND] = SHORT_NOT_END


def hostile_objects(objs, lists):
    """The objects turned hostile (the module's comment); `lists` names the
    program's objects registered as display lists."""
    disc = _Disc(objs)
    for name, at in sorted(_skeletons(disc)):
        disc.set_byte(name, at, HOSTILE_JOINTS)
    done = set()
    for name, at in sorted(_animations(disc)):
        _hostile_animation(disc, name, at, done)
    _hostile_evw(disc)
    _hostile_lists(disc, lists)
    tails = [(KEY_TAIL, bytes(6), [(0, 6, HALF)]), (EVW_TAIL, bytes(EVW_TAIL_BYTES), [(0, EVW_TAIL_BYTES, RAW)])]
    return disc.objects() + tails


def registered_lists(program, symbols):
    """The names among `symbols` of the program's objects that its registry
    of data objects marks as display lists."""
    import check_disc_data
    anchor, objects = check_disc_data.read_registry(program)
    registry = check_disc_data.Registry(objects, anchor - symbols["pc_rel_overlay_anchor"][0])
    out = set()
    for name, (address, size) in symbols.items():
        if size == 0:
            continue
        held = registry.holder(address, size)
        if held is not None and held[:2] == (address, size) and held[2] & check_disc_data.LIST_FLAG:
            out.add(name)
    return out


# ---- the disc's scenes ---------------------------------------------------------------
# The demo's disc (the town, her house, ELLA's room, the tailor's and the
# museum) with ELLA's room furnished with a clock, a chest and a storage
# chest of skeletons, all of it then turned hostile.
HOSTILE_ROOM_KINDS = (CLOCK_INDEX, CHEST_INDEX, STORAGE_INDEX)
HOSTILE_ROOM_UNITS = ((1, 2), (3, 2), (6, 2))
HOSTILE_ROOM_PIECES = {unit: 0x1000 + 4 * index for unit, index in zip(HOSTILE_ROOM_UNITS, HOSTILE_ROOM_KINDS)}


def with_room_kinds(objs):
    """The objects with the room kinds' skeletons and their profile rows
    beside those the disc has."""
    out = []
    for name, data, fields in objs:
        if name == "aMR_profile_rows":
            kept = {i: struct.unpack_from(">H", data, 16 * i + 14)[0] for i in range(len(data) // 16)
                    if any(data[16 * i:16 * i + 16])}
            data, fields = room_profile_rows({**kept, **{k: 0 for k in HOSTILE_ROOM_KINDS}})
        out.append((name, data, fields))
    return out + room_kind_objects(HOSTILE_ROOM_KINDS)


def hostile_room_files(files):
    """The files of `files` ((resources, extra) -> (resources, extra)) with
    ELLA's room's layouts holding the room kinds."""
    def made(res, extra):
        res, extra = files(res, extra)
        return [(name, villager_room_layouts(HOSTILE_ROOM_PIECES) if name == "fgnpcdata.bin" else data)
                for name, data in res], extra
    return made
