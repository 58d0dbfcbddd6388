#!/usr/bin/env python3
"""Wraps a plain disc image into a CISO container.

    make_ciso.py IN OUT [--block-size N] [--keep-zero] [--hole BLOCK]...

Layout: "CISO", the block size (u32 little-endian), one flag byte for each of
32,760 disc blocks (1 = stored), zero padding up to 0x8000, then the stored
blocks in disc order, each a full block (the last one padded with zeros).

--block-size N  block size in bytes, any value >= 1 (default 0x200000)
--keep-zero     store all-zero blocks too (default: they become holes)
--hole BLOCK    leave this block number out even if it holds data
                (repeatable); it then reads back as zeros

As a module: wrap(image_bytes, block_size, keep_zero=False, holes=()) returns
the container.
"""
import argparse
import struct
import sys

MAX_BLOCKS = 32760
HEADER = 0x8000


def wrap(image, block_size=0x200000, keep_zero=False, holes=()):
    image = bytes(image)
    if block_size < 1:
        raise ValueError("block size must be positive")
    count = (len(image) + block_size - 1) // block_size
    if count > MAX_BLOCKS:
        raise ValueError("image needs %d blocks, at most %d fit" % (count, MAX_BLOCKS))
    holes = set(holes)
    flags = bytearray(MAX_BLOCKS)
    body = bytearray()
    for b in range(count):
        chunk = image[b * block_size:(b + 1) * block_size]
        chunk = chunk + bytes(block_size - len(chunk))
        if b in holes:
            continue
        if not keep_zero and not any(chunk):
            continue
        flags[b] = 1
        body += chunk
    out = bytearray(b"CISO")
    out += struct.pack("<I", block_size)
    out += flags
    out += bytes(HEADER - len(out))
    out += body
    return bytes(out)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("input")
    ap.add_argument("output")
    ap.add_argument("--block-size", type=lambda s: int(s, 0), default=0x200000)
    ap.add_argument("--keep-zero", action="store_true")
    ap.add_argument("--hole", type=lambda s: int(s, 0), action="append", default=[])
    a = ap.parse_args(argv)
    with open(a.input, "rb") as f:
        image = f.read()
    try:
        out = wrap(image, a.block_size, a.keep_zero, a.hole)
    except ValueError as e:
        ap.error(str(e))
    with open(a.output, "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
