#!/usr/bin/env python3
"""Grumbolt's fake reset: the white line across the black screen, computed in
numpy single precision.

Usage: fake_reset_oracle.py MICROSECONDS...
Prints one line per time t since the fake reset began:
"t: Y ALPHA ULY LRY", Y as the binary32 value's hex bits, ALPHA the line's
alpha, ULY and LRY the line's top and bottom in the rectangle command's
quarter pixels (truncated); "t: none" once the line has gone (t >= 500000).

The line runs at y = 127 - 15 t / 500000 with alpha int(250 - 200 t / 500000)
over half a second of the console's clock.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32
LINE_US = 500000


def line(t):
    if t >= LINE_US:
        return None
    y = F(F(127.0) - F(F(F(15.0) * F(t)) / F(LINE_US)))
    alpha = int(F(F(250.0) - F(F(F(200.0) * F(t)) / F(LINE_US))))
    uly = int(F(y * F(4.0)))
    lry = int(F(F(y + F(1.0)) * F(4.0)))
    return y, alpha, uly, lry


def main(argv):
    for arg in argv:
        t = int(arg)
        got = line(t)
        if got is None:
            print(f"{t}: none")
        else:
            y, alpha, uly, lry = got
            print(f"{t}: {np.array(y, dtype=np.float32).view(np.uint32):08x} {alpha} {uly} {lry}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
