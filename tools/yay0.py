#!/usr/bin/env python3
"""Yay0 encoder and decoder.

    yay0.py IN OUT [--literal-only] [--max-length N] [--min-distance D]
    yay0.py --decode IN OUT

The data is a 16-byte header ("Yay0", then big-endian: decompressed size,
offset of the link table, offset of the chunk table) followed by the flag
words, the link table and the chunk table. Each 32-bit flag word gives 32
decisions, the highest bit first: a 1 bit takes one literal byte from the
chunk table, a 0 bit takes a 16-bit link (length nibble, 12-bit distance - 1)
from the link table; a length nibble of 0 means the next chunk byte + 18.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lz_common  # noqa: E402
from lz_common import MAX_LEN  # noqa: E402


def encode(data, literal_only=False, max_length=MAX_LEN, min_distance=1):
    data = bytes(data)
    flags = []  # one bool per decision
    links = bytearray()
    chunks = bytearray()
    n = len(data)

    for length, value in lz_common.items(data, literal_only, max_length, min_distance):
        if length:
            d = value - 1
            if length >= 18:
                links += struct.pack(">H", d)
                chunks.append(length - 18)
            else:
                links += struct.pack(">H", ((length - 2) << 12) | d)
            flags.append(False)
        else:
            flags.append(True)
            chunks.append(value)

    words = bytearray()
    for i in range(0, len(flags), 32):
        word = 0
        for bit, literal in enumerate(flags[i:i + 32]):
            if literal:
                word |= 0x80000000 >> bit
        words += struct.pack(">I", word)
    link_at = 16 + len(words)
    chunk_at = link_at + len(links)
    return b"Yay0" + struct.pack(">III", n, link_at, chunk_at) + bytes(words) + bytes(links) + bytes(chunks)


def decode(stream):
    stream = bytes(stream)
    if len(stream) < 16 or stream[:4] != b"Yay0":
        raise ValueError("not a Yay0 stream")
    size, link, chunk = struct.unpack(">III", stream[4:16])
    out = bytearray()
    flag_at = 16
    word, bits = 0, 0
    while len(out) < size:
        if bits == 0:
            if flag_at + 4 > len(stream):
                raise ValueError("stream ends inside the flag words")
            word = struct.unpack(">I", stream[flag_at:flag_at + 4])[0]
            flag_at += 4
            bits = 32
        if word & 0x80000000:
            if chunk >= len(stream):
                raise ValueError("stream ends inside the chunk table")
            out.append(stream[chunk])
            chunk += 1
        else:
            if link + 2 > len(stream):
                raise ValueError("stream ends inside the link table")
            value = struct.unpack(">H", stream[link:link + 2])[0]
            link += 2
            dist = (value & 0xFFF) + 1
            length = value >> 12
            if length:
                length += 2
            else:
                if chunk >= len(stream):
                    raise ValueError("stream ends inside the chunk table")
                length = stream[chunk] + 18
                chunk += 1
            lz_common.copy_back(out, dist, length, size)
        word = (word << 1) & 0xFFFFFFFF
        bits -= 1
    return bytes(out)


def main(argv):
    return lz_common.main(argv, __doc__, "long form", encode, decode)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
