#!/usr/bin/env python3
"""Integer model of the emulator bridge's resampler, for its tests.

Reads frames of stereo 16-bit input from a little-endian file made of
records: u32 frame count, then count x (s16 left, s16 right). Prints one
line per emulated frame: the output frames, as "l,r l,r ...".
The arithmetic follows the bridge's: a 16.16 position advanced by
(b * 15360) // 125 per output frame, linear interpolation with the fraction
halved to 15 bits and an arithmetic shift.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def run(data):
    pos = 0
    last = (0, 0)
    off = 0
    lines = []
    while off < len(data):
        (b,) = struct.unpack_from("<I", data, off)
        off += 4
        frames = [struct.unpack_from("<hh", data, off + 4 * i) for i in range(b)]
        off += 4 * b
        out = []
        if b:
            step = (b * 15360) // 125
            while (pos >> 16) < b:
                i = pos >> 16
                f = pos & 0xFFFF
                prev = last if i == 0 else frames[i - 1]
                nxt = frames[i]
                out.append(tuple(s16(prev[c] + (((f >> 1) * (nxt[c] - prev[c])) >> 15)) for c in range(2)))
                pos = (pos + step) & 0xFFFFFFFF
            pos = (pos - b * 65536) & 0xFFFFFFFF
            last = frames[b - 1]
        lines.append(" ".join("%d,%d" % o for o in out))
    return lines


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as fh:
        print("\n".join(run(fh.read())))
