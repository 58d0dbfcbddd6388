"""Where the disc's objects lie and how the relocation map copies them into
the program: the data section's base, the map's conversion kinds, the
program's symbols, and the layout of objects into a section and records."""
import struct
import subprocess

DATA_BASE = 0x80400000
ANCHOR = "pc_rel_overlay_anchor"

# Conversion kinds of the map.
RAW, HALF, WORD, VERTEX, POINTER = 0, 1, 2, 3, 4


class FixtureError(Exception):
    """A fault in the fixture or in the program's symbols, naming the object."""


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
