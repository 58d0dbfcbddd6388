#!/usr/bin/env python3
"""Builds a big-endian resource font file for tests.

    make_font.py OUT DESCRIPTION [OUT DESCRIPTION ...]

Each pair writes one file (several in one run save interpreter start-ups).
DESCRIPTION is a JSON object given inline (text starting with "{") or the
path of a JSON file:

    {
      "blocks": [ BLOCK, ... ],      # written in this order
      "block_count": N,              # header's block count (default: len(blocks))
      "file_size": N,                # header's file size (default: the real size)
      "align": N                     # blocks padded to a multiple of N (default 32)
    }

Blocks (numbers may be given as integers or "0x.." strings):

    {"kind": "INF1", "type": 0, "ascent": 10, "descent": 2, "width": 12,
     "leading": 14, "default": 0}
    {"kind": "WID1", "first": 0, "last": 3, "widths": [[left, width], ...]}
    {"kind": "GLY1", "first": 0, "last": 7, "cell_width": 8, "cell_height": 8,
     "format": 0, "cells_per_row": 4, "rows_per_page": 2, "page_width": 32,
     "page_height": 16, "pages": 1, "page_size": N}
    {"kind": "MAP1", "method": 0-3, "first": C, "last": C, "entries": [u16, ...],
     "count": N}
    {"kind": "RAW", "magic": "ABCD", "data": "hex bytes after the header"}

Every block also takes "size": N, written as the block's size in place of the
real one (to build damaged files). "count" of MAP1 replaces the entry count
(default: the number of entries; kind 3 entries are code, glyph pairs and the
count is the number of pairs). GLY1 pages default to the tiled size of the
format (I4, I8, IA4, IA8, RGB565, RGB5A3, RGBA8); page p is filled with the
byte (0x11 * (p + 1)) & 0xFF.

Layout: header "FONTbfn1", file size, block count, 16 reserved bytes; blocks
from offset 32, each an 8-byte header (type, size) and its fields.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import json
import struct
import sys

# Texel tile (width, height, bytes) of the GX texture formats a font uses.
TILES = {0: (8, 8, 32), 1: (8, 4, 32), 2: (8, 4, 32), 3: (4, 4, 32),
         4: (4, 4, 32), 5: (4, 4, 32), 6: (4, 4, 64)}


def num(v, default=0):
    if v is None:
        return default
    if isinstance(v, str):
        return int(v, 0)
    return int(v)


def tiled_size(fmt, w, h):
    tw, th, tb = TILES.get(fmt, (8, 8, 32))
    return ((w + tw - 1) // tw) * ((h + th - 1) // th) * tb


def body(b):
    kind = b["kind"]
    if kind == "INF1":
        return b"INF1", struct.pack(">6H", num(b.get("type")), num(b.get("ascent")), num(b.get("descent")),
                                    num(b.get("width")), num(b.get("leading")), num(b.get("default")))
    if kind == "WID1":
        out = struct.pack(">2H", num(b.get("first")), num(b.get("last")))
        for left, width in b.get("widths", []):
            out += struct.pack(">2B", num(left), num(width))
        return b"WID1", out
    if kind == "GLY1":
        fmt = num(b.get("format"))
        pw, ph = num(b.get("page_width"), 8), num(b.get("page_height"), 8)
        page_size = num(b.get("page_size"), tiled_size(fmt, pw, ph))
        out = struct.pack(">4HI6H", num(b.get("first")), num(b.get("last")), num(b.get("cell_width")),
                          num(b.get("cell_height")), page_size, fmt, num(b.get("cells_per_row")),
                          num(b.get("rows_per_page")), pw, ph, 0)
        for p in range(num(b.get("pages"), 1)):
            out += bytes([(0x11 * (p + 1)) & 0xFF]) * page_size
        return b"GLY1", out
    if kind == "MAP1":
        entries = [num(e) for e in b.get("entries", [])]
        method = num(b.get("method"))
        default_count = len(entries) // 2 if method == 3 else len(entries)
        out = struct.pack(">4H", method, num(b.get("first")), num(b.get("last")),
                          num(b.get("count"), default_count))
        out += b"".join(struct.pack(">H", e) for e in entries)
        return b"MAP1", out
    if kind == "RAW":
        return b["magic"].encode("ascii"), bytes.fromhex(b.get("data", ""))
    raise SystemExit("make_font.py: unknown block kind %r" % kind)


def build(desc):
    align = num(desc.get("align"), 32)
    blocks = b""
    for b in desc.get("blocks", []):
        magic, fields = body(b)
        size = 8 + len(fields)
        if align > 1:
            size = (size + align - 1) // align * align
        raw = magic + struct.pack(">I", num(b.get("size"), size)) + fields
        blocks += raw + b"\0" * (size - len(raw))
    total = 32 + len(blocks)
    header = b"FONTbfn1" + struct.pack(">II", num(desc.get("file_size"), total),
                                       num(desc.get("block_count"), len(desc.get("blocks", []))))
    return header + b"\0" * 16 + blocks


def main(argv):
    if len(argv) < 3 or len(argv) % 2 != 1:
        raise SystemExit(__doc__)
    for out, text in zip(argv[1::2], argv[2::2]):
        if not text.lstrip().startswith("{"):
            with open(text, encoding="utf-8") as f:
                text = f.read()
        with open(out, "wb") as f:
            f.write(build(json.loads(text)))


if __name__ == "__main__":
    main(sys.argv)
