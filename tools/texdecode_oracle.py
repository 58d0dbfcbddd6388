#!/usr/bin/env python3
"""Console textures decoded to RGBA8, texel by texel, for checking the
port's texture decoder against a second, independent reading of the formats.

    texdecode_oracle.py [--expand E] [--blend B] [--ia8-palette P] LIST

Each non-empty line of LIST is

    FORMAT WIDTH HEIGHT SRC OUT [PALETTE]

FORMAT is one of I4 I8 IA4 IA8 RGB565 RGB5A3 RGBA8 C4 C8 CMPR. SRC holds the
texture as the console stores it; OUT gets WIDTH x HEIGHT texels of four
bytes (red, green, blue, alpha), top row first. PALETTE, for C4 and C8, is
KIND:FILE with KIND one of

    rgba              256 entries already as red, green, blue, alpha bytes
    ia8, rgb565, rgb5a3
                      palette entries of that format, 16 bits each, as the
                      console stores them (big-endian)
    ia8-le, rgb565-le, rgb5a3-le
                      the same with every entry in little-endian order

Entries a palette file does not hold, and every entry without a palette, are
the grey ramp (i, i, i, 255).

The data is read as the decoder promises to read it: only whole tiles that
lie inside SRC; texels of the tiles beyond are transparent black (0, 0, 0, 0).

Conventions where the formats leave a choice, with the usual public reading
as the default:
  --expand replicate  n-bit channels widened by repeating their bits
                      (5-bit v is v << 3 | v >> 2)
  --expand scale      v * 255 / (2^n - 1), rounded down
  --blend nearest     CMPR's in-between colours are the exact thirds (and
                      half) of the expanded end points, rounded to nearest
  --blend floor       the same rounded down
  --ia8-palette value IA8 palette entries are 16-bit values like IA8
                      texels: alpha in the high byte, intensity in the low
  --ia8-palette bytes IA8 palette entries are intensity then alpha in
                      memory, whatever the entries' byte order
"""
import argparse
import shlex
import sys

# name: (tile width, tile height, bits per texel)
FORMATS = {
    "I4": (8, 8, 4),
    "I8": (8, 4, 8),
    "IA4": (8, 4, 8),
    "IA8": (4, 4, 16),
    "RGB565": (4, 4, 16),
    "RGB5A3": (4, 4, 16),
    "RGBA8": (4, 4, 32),
    "C4": (8, 8, 4),
    "C8": (8, 4, 8),
    "CMPR": (8, 8, 4),
}

TRANSPARENT = (0, 0, 0, 0)


class Rules:
    def __init__(self, expand, blend, ia8_palette):
        self.ia8_palette = ia8_palette
        self.widen = {}
        for bits in (3, 4, 5, 6):
            top = (1 << bits) - 1
            table = []
            for v in range(top + 1):
                if expand == "replicate":
                    # Repeat the n bits from the top down until 8 are filled.
                    w, filled = 0, 0
                    while filled < 8:
                        w = (w << bits) | v
                        filled += bits
                    table.append(w >> (filled - 8))
                else:
                    table.append(v * 255 // top)
            self.widen[bits] = table
        self.nearest = blend == "nearest"

    def ch(self, value, bits):
        return self.widen[bits][value]

    def rgb565(self, v):
        return (self.ch(v >> 11, 5), self.ch((v >> 5) & 0x3F, 6), self.ch(v & 0x1F, 5), 255)

    def rgb5a3(self, v):
        if v & 0x8000:  # 1 RRRRR GGGGG BBBBB
            return (self.ch((v >> 10) & 0x1F, 5), self.ch((v >> 5) & 0x1F, 5), self.ch(v & 0x1F, 5), 255)
        # 0 AAA RRRR GGGG BBBB
        return (self.ch((v >> 8) & 0xF, 4), self.ch((v >> 4) & 0xF, 4), self.ch(v & 0xF, 4), self.ch((v >> 12) & 7, 3))

    def ia8(self, v):
        i, a = v & 0xFF, v >> 8
        return (i, i, i, a)

    def third(self, near, far):
        """Two thirds of the way from far to near: (2 near + far) / 3."""
        return (2 * near + far + (1 if self.nearest else 0)) // 3

    def half(self, a, b):
        return (a + b + (1 if self.nearest else 0)) // 2

    def cmpr_colours(self, c0, c1):
        e0, e1 = self.rgb565(c0), self.rgb565(c1)
        if c0 > c1:
            c2 = tuple(self.third(e0[k], e1[k]) for k in range(3)) + (255,)
            c3 = tuple(self.third(e1[k], e0[k]) for k in range(3)) + (255,)
        else:
            c2 = tuple(self.half(e0[k], e1[k]) for k in range(3)) + (255,)
            c3 = TRANSPARENT
        return (e0, e1, c2, c3)


def grey_ramp():
    return [(i, i, i, 255) for i in range(256)]


def load_palette(spec, rules):
    ramp = grey_ramp()
    if spec is None:
        return ramp
    kind, _, path = spec.partition(":")
    with open(path, "rb") as f:
        data = f.read()
    if kind == "rgba":
        return [tuple(data[4 * i:4 * i + 4]) for i in range(256)]
    little = kind.endswith("-le")
    kind = kind[:-3] if little else kind
    entries = ramp
    for i in range(min(256, len(data) // 2)):
        first, second = data[2 * i], data[2 * i + 1]
        v = second << 8 | first if little else first << 8 | second
        if kind == "rgb565":
            entries[i] = rules.rgb565(v)
        elif kind == "rgb5a3":
            entries[i] = rules.rgb5a3(v)
        elif kind == "ia8":
            if rules.ia8_palette == "bytes":
                entries[i] = (first, first, first, second)
            else:
                entries[i] = rules.ia8(v)
        else:
            raise ValueError("unknown palette kind " + kind)
    return entries


def decode(fmt, width, height, src, palette, rules):
    tw, th, bits = FORMATS[fmt]
    tile_bytes = tw * th * bits // 8
    tiles_across = (width + tw - 1) // tw
    held = len(src) // tile_bytes  # whole tiles in the data
    be16 = lambda p: src[p] << 8 | src[p + 1]  # noqa: E731
    blocks = {}
    out = bytearray()
    for y in range(height):
        for x in range(width):
            tile = (y // th) * tiles_across + x // tw
            if tile >= held:
                out += bytes(TRANSPARENT)
                continue
            base = tile * tile_bytes
            tx, ty = x % tw, y % th
            n = ty * tw + tx  # texels inside a tile go row by row
            if fmt == "CMPR":
                # Four 4 x 4 blocks of 8 bytes per tile: top left, top right,
                # bottom left, bottom right. A block is two RGB565 end points
                # and a byte of four 2-bit indices per row, leftmost texel in
                # the top bits.
                block = base + 8 * ((ty // 4) * 2 + tx // 4)
                if block not in blocks:
                    blocks[block] = rules.cmpr_colours(be16(block), be16(block + 2))
                index = src[block + 4 + ty % 4] >> (6 - 2 * (tx % 4)) & 3
                texel = blocks[block][index]
            elif bits == 4:
                byte = src[base + n // 2]
                v = byte >> 4 if n % 2 == 0 else byte & 0xF  # left texel in the high nibble
                texel = palette[v] if fmt == "C4" else (rules.ch(v, 4),) * 4
            elif bits == 8:
                v = src[base + n]
                if fmt == "C8":
                    texel = palette[v]
                elif fmt == "I8":
                    texel = (v,) * 4
                else:  # IA4: alpha in the high nibble
                    i = rules.ch(v & 0xF, 4)
                    texel = (i, i, i, rules.ch(v >> 4, 4))
            elif bits == 16:
                v = be16(base + 2 * n)
                texel = {"IA8": rules.ia8, "RGB565": rules.rgb565, "RGB5A3": rules.rgb5a3}[fmt](v)
            else:
                # RGBA8: the first 32 bytes of a tile are alpha, red pairs, the
                # next 32 green, blue pairs.
                a, r = src[base + 2 * n], src[base + 2 * n + 1]
                g, b = src[base + 32 + 2 * n], src[base + 32 + 2 * n + 1]
                texel = (r, g, b, a)
            out += bytes(texel)
    return bytes(out)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--expand", choices=("replicate", "scale"), default="replicate")
    ap.add_argument("--blend", choices=("nearest", "floor"), default="nearest")
    ap.add_argument("--ia8-palette", choices=("value", "bytes"), default="value")
    ap.add_argument("list")
    a = ap.parse_args(argv)
    rules = Rules(a.expand, a.blend, a.ia8_palette)
    with open(a.list, "r", encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line.strip()]
    for line in lines:
        words = shlex.split(line)
        fmt, width, height, src_path, out_path = words[0], int(words[1]), int(words[2]), words[3], words[4]
        if fmt not in FORMATS:
            print("unknown format " + fmt, file=sys.stderr)
            return 2
        with open(src_path, "rb") as f:
            src = f.read()
        palette = load_palette(words[5] if len(words) > 5 else None, rules)
        with open(out_path, "wb") as f:
            f.write(decode(fmt, width, height, src, palette, rules))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
