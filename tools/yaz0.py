#!/usr/bin/env python3
"""Yaz0 encoder (and a small decoder for checking).

    yaz0.py IN OUT [--literal-only] [--max-length N] [--min-distance D]
    yaz0.py --decode IN OUT

The stream is the 16-byte header ("Yaz0", big-endian decompressed size, eight
zero bytes) followed by groups of one code byte and up to eight items, the
highest bit first: a 1 bit is one literal byte, a 0 bit a back-reference of
two bytes (length nibble, 12-bit distance - 1) or three bytes when the length
is 18 or more (nibble 0, then length - 18).
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lz_common  # noqa: E402
from lz_common import MAX_LEN, WINDOW, _find_match  # noqa: E402,F401


def encode(data, literal_only=False, max_length=MAX_LEN, min_distance=1):
    data = bytes(data)
    decisions = lz_common.items(data, literal_only, max_length, min_distance)
    out = bytearray(b"Yaz0")
    out += struct.pack(">I", len(data))
    out += bytes(8)

    for start in range(0, len(decisions), 8):
        code_at = len(out)
        out.append(0)
        code = 0
        for bit, (length, value) in enumerate(decisions[start:start + 8]):
            if length:
                d = value - 1
                if length >= 18:
                    out += bytes([(d >> 8) & 0x0F, d & 0xFF, length - 18])
                else:
                    out += bytes([((length - 2) << 4) | ((d >> 8) & 0x0F), d & 0xFF])
            else:
                code |= 0x80 >> bit
                out.append(value)
        out[code_at] = code
    return bytes(out)


def decode(stream):
    stream = bytes(stream)
    if len(stream) < 16 or stream[:4] != b"Yaz0":
        raise ValueError("not a Yaz0 stream")
    size = struct.unpack(">I", stream[4:8])[0]
    out = bytearray()
    i = 16
    while len(out) < size and i < len(stream):
        code = stream[i]
        i += 1
        for bit in range(8):
            if len(out) >= size or i >= len(stream):
                break
            if code & (0x80 >> bit):
                out.append(stream[i])
                i += 1
                continue
            if i + 1 >= len(stream):
                i = len(stream)
                break
            b0, b1 = stream[i], stream[i + 1]
            i += 2
            dist = ((b0 & 0x0F) << 8 | b1) + 1
            if b0 >> 4:
                length = (b0 >> 4) + 2
            else:
                if i >= len(stream):
                    break
                length = stream[i] + 18
                i += 1
            lz_common.copy_back(out, dist, length, size)
    out += bytes(size - len(out))
    return bytes(out)


def main(argv):
    return lz_common.main(argv, __doc__, "three-byte form", encode, decode)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
