#!/usr/bin/env python3
"""Builds small 3-D models for the test disc: display lists of the earlier
console's commands with the vertices they draw, laid out as a data object
the relocation map fills (make_e2e_disc.py imports it; it writes nothing).

    disc_models.py --help      this text

A model is one object: its commands first, one 16-byte record each (the
command's two 32-bit words in the low halves of the program's 16-byte
records, converted as words), then its vertices (16 bytes each, converted
as vertices). The commands address the vertices through a segment that
the drawing code points at the object itself (`segment`), so the object
needs no pointer of its own and its bytes can come from the disc whole.

Interface (stable; other builders use it):

  Model(segment, records=None)   a model; `records` the object's size in
                                 16-byte records (None: just what it holds)
  m.colour(rgb, alpha=255)       draw what follows in one flat colour (the
                                 primitive colour alone, no texture, no
                                 lighting, no face culled)
  m.quad(corners)                a quad of four (x, y, z) corners, in order
                                 round its edge
  m.box(lo, hi)                  an axis-aligned box of two (x, y, z)
                                 corners: its four sides and its top
  m.command(w0, w1)              any command
  m.data()                       (bytes, fields) of the object: fields are
                                 (offset, length, kind) runs as
                                 make_e2e_disc.layout() takes them
  m.vertex_count, m.command_count

  gfx(w0, w1), vertex(x, y, z, rgba=(255, 255, 255, 255), s=0, t=0),
  combine_prim(), set_prim(rgb, alpha), load_vertices(address, n, first),
  tri2(a, b, c, d, e, f), geometry(clear, set), END, PIPE_SYNC:
                                 the single commands and records

Kinds of the map: WORD (2) for the commands, VERTEX (3) for the vertices,
RAW (0) for the unused tail.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

RAW, WORD, VERTEX = 0, 2, 3
RECORD = 16
END = (0xDF000000, 0)
PIPE_SYNC = (0xE7000000, 0)
LIGHTING = 0x00200000
CULL_BOTH = 0x00000600
# Most vertices one load command takes.
LOAD_MAX = 32


class ModelError(Exception):
    """A model that does not fit its object or its commands."""


def gfx(w0, w1):
    """One command record: the two words in the low halves of 64-bit words."""
    return struct.pack(">IIII", w0 & 0xFFFFFFFF, 0, w1 & 0xFFFFFFFF, 0)


def vertex(x, y, z, rgba=(255, 255, 255, 255), s=0, t=0):
    """One vertex record: three coordinates, a flag word, two texture
    coordinates (16-bit, big-endian) and four colour bytes."""
    return struct.pack(">hhhHhh4B", x, y, z, 0, s, t, *rgba)


def combine_prim():
    """The colour combiner giving the primitive colour and alpha in both
    cycles: (0 - 0) * 0 + primitive."""
    zero_a, zero_c, prim_d = 15, 31, 3
    alpha_zero, alpha_prim = 7, 3
    w0 = (0xFC << 24 | zero_a << 20 | zero_c << 15 | alpha_zero << 12 | alpha_zero << 9 |
          zero_a << 5 | zero_c)
    w1 = (zero_a << 28 | zero_a << 24 | alpha_zero << 21 | alpha_zero << 18 | prim_d << 15 |
          alpha_zero << 12 | alpha_prim << 9 | prim_d << 6 | alpha_zero << 3 | alpha_prim)
    return (w0, w1)


def set_prim(rgb, alpha=255):
    r, g, b = rgb
    return (0xFA000000, r << 24 | g << 16 | b << 8 | alpha)


def geometry(clear, set_bits):
    """The geometry mode: clear the bits of `clear`, then set `set_bits`."""
    return (0xD9000000 | (~clear & 0xFFFFFF), set_bits)


def load_vertices(address, n, first=0):
    """Load n vertices from `address` into slots first .. first + n - 1."""
    if not 0 < n <= LOAD_MAX or first + n > LOAD_MAX:
        raise ModelError("a load of %d vertices from slot %d" % (n, first))
    return (0x01000000 | n << 12 | (first + n) << 1, address)


def tri2(a, b, c, d, e, f):
    """Two triangles of loaded vertex slots."""
    return (0x06000000 | a * 2 << 16 | b * 2 << 8 | c * 2, d * 2 << 16 | e * 2 << 8 | f * 2)


class Model:
    def __init__(self, segment, records=None):
        if not 0 <= segment < 16:
            raise ModelError("segment %d" % segment)
        self.segment = segment
        self.records = records
        self.commands = []
        self.vertices = []
        # Faces wait here until data() knows where the vertices lie.
        self._draws = []

    @property
    def vertex_count(self):
        return len(self.vertices)

    @property
    def command_count(self):
        return len(self._layout_commands(0))

    def command(self, w0, w1):
        self._draws.append(("command", (w0, w1)))

    def colour(self, rgb, alpha=255):
        self._draws.append(("command", PIPE_SYNC))
        # No lighting, and both faces drawn: boxes and quads need no winding.
        self._draws.append(("command", geometry(LIGHTING | CULL_BOTH, 0)))
        self._draws.append(("command", combine_prim()))
        self._draws.append(("command", set_prim(rgb, alpha)))

    def quad(self, corners):
        if len(corners) != 4:
            raise ModelError("a quad of %d corners" % len(corners))
        first = len(self.vertices)
        self.vertices += [vertex(*c) for c in corners]
        self._draws.append(("faces", (first, [(0, 1, 2), (0, 2, 3)])))

    def box(self, lo, hi):
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        first = len(self.vertices)
        # Bottom ring 0-3, top ring 4-7, counter-clockwise seen from above.
        ring = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        self.vertices += [vertex(x, y0, z) for x, z in ring] + [vertex(x, y1, z) for x, z in ring]
        faces = [(4, 5, 6), (4, 6, 7)]  # top
        for i in range(4):
            j = (i + 1) % 4
            faces += [(i, j, 4 + j), (i, 4 + j, 4 + i)]
        self._draws.append(("faces", (first, faces)))

    def _layout_commands(self, vertex_base):
        out = []
        for kind, arg in self._draws:
            if kind == "command":
                out.append(arg)
                continue
            first, faces = arg
            used = sorted({first + v for face in faces for v in face})
            lo, n = used[0], used[-1] - used[0] + 1
            address = self.segment << 24 | (vertex_base + RECORD * lo)
            out.append(load_vertices(address, n))
            local = [tuple(first + v - lo for v in face) for face in faces]
            if len(local) % 2:
                local.append(local[-1])
            for a, b in zip(local[0::2], local[1::2]):
                out.append(tri2(*a, *b))
        out.append(END)
        return out

    def data(self):
        n_commands = len(self._layout_commands(0))
        vertex_base = RECORD * n_commands
        commands = self._layout_commands(vertex_base)
        body = b"".join(gfx(*c) for c in commands) + b"".join(self.vertices)
        fields = [(0, vertex_base, WORD)]
        if self.vertices:
            fields.append((vertex_base, RECORD * len(self.vertices), VERTEX))
        if self.records is not None:
            size = RECORD * self.records
            if len(body) > size:
                raise ModelError("a model of %d records in an object of %d" % (len(body) // RECORD, self.records))
            if size > len(body):
                fields.append((len(body), size - len(body), RAW))
            body += bytes(size - len(body))
        return body, fields


if __name__ == "__main__":
    sys.exit(0)
