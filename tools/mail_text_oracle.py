#!/usr/bin/env python3
"""Letter texts and their stored bytes, packed here independently of the game.

A letter keeps its header (10 codes in 14 bytes), body (96 codes in 110 bytes)
and footer (16 codes in 20 bytes). Codes below 256 are stored one byte each;
a text holding a pictograph (code 256 and above), or one whose bytes would
begin with the 9-bit mark, is stored as the mark 0x7F 123 followed, for every
group of up to eight codes, by a byte of their ninth bits (first code in the
top bit) and their low bytes. Unused bytes stay spaces.

usage: mail_text_oracle.py <cases file> <seed> <count>
Each line: area, the codes (hex), the stored bytes (hex), the packed size.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import random
import sys

AREAS = {"header": (10, 14), "body": (96, 110), "footer": (16, 20)}
MARK = (0x7F, 123)


def packed_size(n):
    return 2 + 9 * (n // 8) + ((1 + n % 8) if n % 8 else 0)


def pack(codes, capacity):
    needs_nine = any(c > 0xFF for c in codes) or tuple(codes[:2]) == MARK
    if not needs_nine:
        out = bytes(codes)
    else:
        out = bytearray(MARK)
        for start in range(0, len(codes), 8):
            group = codes[start:start + 8]
            flags = 0
            for j, c in enumerate(group):
                if c & 0x100:
                    flags |= 0x80 >> j
            out.append(flags)
            out.extend(c & 0xFF for c in group)
        out = bytes(out)
        assert len(out) == packed_size(len(codes))
    assert len(out) <= capacity, (len(out), capacity)
    return out + b" " * (capacity - len(out)), len(out)


def random_text(rng, n, style):
    if style == "plain":
        return [rng.randrange(0, 256) for _ in range(n)]
    if style == "spaces":
        return [32] * n
    if style == "marked":
        return list(MARK) + [rng.randrange(0, 256) for _ in range(n - 2)]
    if style == "one_picture_last":
        return [rng.randrange(0, 256) for _ in range(n - 1)] + [rng.randrange(256, 512)]
    # Pictographs mixed in.
    return [rng.randrange(256, 512) if rng.random() < 0.3 else rng.randrange(0, 256) for _ in range(n)]


def main():
    path, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    styles = ["plain", "spaces", "marked", "one_picture_last", "mixed"]
    lines = []
    for i in range(count):
        for area, (n, capacity) in AREAS.items():
            style = styles[i % len(styles)] if i < len(styles) else rng.choice(styles)
            codes = random_text(rng, n, style)
            stored, size = pack(codes, capacity)
            lines.append("%s %s %s %d" % (area, ",".join("%x" % c for c in codes), stored.hex(), size))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
