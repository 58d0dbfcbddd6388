"""Where the disc's objects lie and how the relocation map copies them into
the program: the data section's base, the map's conversion kinds, the
program's symbols, and the layout of objects into a section and records."""
import struct
import subprocess

DATA_BASE = 0x80400000
ANCHOR = "pc_rel_overlay_anchor"

# Conversion kinds of the map.
RAW, HALF, WORD, VERTEX, POINTER, LEAD = 0, 1, 2, 3, 4, 5


class FixtureError(Exception):
    """A fault in the fixture or in the program's symbols, naming the object."""


class Symbols(dict):
    """name -> (address, size) of the program's symbols; `ambiguous` holds
    the names two objects of the program share (file-local ones among
    them), which no object of the disc may name."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.ambiguous = set()


def read_symbols(program, nm="nm"):
    """Defined symbols of the program: name -> (address, size)."""
    try:
        text = subprocess.run([nm, "-P", "-S", "-t", "x", "--defined-only", program], check=True,
                              capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise FixtureError("cannot list the symbols of %s: %s" % (program, e))
    symbols = Symbols()
    for line in text.splitlines():
        parts = line.split()
        if len(parts) < 3:
            continue
        size = int(parts[3], 16) if len(parts) > 3 else 0
        place = (int(parts[2], 16), size)
        if parts[0] in symbols and symbols[parts[0]] != place and size:
            symbols.ambiguous.add(parts[0])
        symbols.setdefault(parts[0], place)
    return symbols


# An object named "STORE/TAG" is a piece of the program's store STORE (one
# of the shared stores of inner data, or any object the disc fills in
# parts): layout() gives each piece the next free place in its store, in
# the order the objects come, and the pieces' pointers find one another by
# their whole names.
STORE_PIECE = "/"
STORE_ALIGN = 32


def store_piece(store, tag):
    """The name of a piece of `store`."""
    return "%s%s%s" % (store, STORE_PIECE, tag)


def _destination(name, data, symbols, filled):
    """Where the object or store piece `name` goes in the program, and the
    room it has there."""
    store, piece, _ = name.partition(STORE_PIECE)
    if store not in symbols:
        raise FixtureError("%s: no such symbol in the program" % store)
    if store in getattr(symbols, "ambiguous", ()):
        raise FixtureError("%s: two objects of the program have that name" % store)
    dest, size = symbols[store]
    if not piece:
        if size != len(data):
            raise FixtureError("%s: the program's object holds %d bytes, the data %d" % (name, size, len(data)))
        return dest, size
    at = filled.get(store, 0)
    at += -at % STORE_ALIGN
    if at + len(data) > size:
        raise FixtureError("%s: the store %s holds %d bytes, %d are taken and the piece has %d" %
                           (name, store, size, at, len(data)))
    filled[store] = at + len(data)
    return dest + at, len(data)


def layout(objs, symbols):
    """The data section's bytes and the map's records for the objects. A
    field (offset, 8, POINTER, (target, target offset)) is a pointer at the
    target object's byte: the section holds the address that byte has in
    the section, and the program turns it into its own. A field (offset,
    length, LEAD, (target, target offset)) leads that room of the object to
    the target's byte (docs/relocation_map.md): a list by a branch, anything
    else through the program's registry; the section's bytes there are not
    copied."""
    if ANCHOR not in symbols:
        raise FixtureError("%s: no such symbol in the program" % ANCHOR)
    section = bytearray()
    records = []
    placed, links = {}, []
    filled = {}
    for name, data, fields in objs:
        if name in placed:
            raise FixtureError("%s: placed twice" % name)
        dest, size = _destination(name, data, symbols, filled)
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
                links.append((name, source - DATA_BASE + offset, target[0], None))
            elif kind == LEAD:
                if len(target) != 1:
                    raise FixtureError("%s: a lead at +%d has no target" % (name, offset))
                # Its source is the target's place, known once all are placed.
                links.append((name, None, target[0], len(records)))
            records.append((0, 0, kind, 1, source + offset, length, (dest + offset) & 0xFFFFFFFF))
    for name, at, (target, target_offset), lead in links:
        if target not in placed or not 0 <= target_offset < placed[target][1]:
            raise FixtureError("%s: a %s at %s+%d, which the disc does not hold" %
                               ("lead" if lead is not None else "pointer", name, target, target_offset))
        # The program finds the place through a record whose source holds it.
        address = placed[target][0] + target_offset
        if not any(source <= address < source + length for _, _, k, _, source, length, _ in records if k != LEAD):
            raise FixtureError("%s: a %s at %s+%d, which no record of the map covers" %
                               ("lead" if lead is not None else "pointer", name, target, target_offset))
        if lead is not None:
            mod, sec, kind, flags, _, length, dest = records[lead]
            records[lead] = (mod, sec, kind, flags, address, length, dest)
        else:
            struct.pack_into(">II", section, at, address, 0)
    return bytes(section), records


def lead_object(name, target, size, offset=0):
    """(name, bytes, fields) of an object of `size` bytes that leads, whole,
    to `target` (a piece's or an object's name, at byte `offset`): the disc's
    data for it is longer than it and lies there."""
    return name, bytes(size), [(0, size, LEAD, (target, offset))]
