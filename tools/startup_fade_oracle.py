#!/usr/bin/env python3
"""The start-up trouble scene's fade to black, computed in numpy single
precision.

Usage: startup_fade_oracle.py LEFT...
Prints one line per value: the value, a colon and the overlay alpha written
in the frame the fade timer reaches it, or -1 when that frame writes none.

The timer starts at 75 when the talk ends and falls by one a frame. With n
frames left (1 <= n <= 24) the alpha is 255 x (1 - 0.04 x n), computed in
binary32 and truncated; at 0 the screen is black (255); earlier frames write
nothing.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32


def alpha(n):
    if n == 0:
        return 255
    if n < 0 or n > 24:
        return -1
    return int(F(F(255.0) * F(F(1.0) - F(F(0.04) * F(n)))))


def main(argv):
    for arg in argv:
        n = int(arg)
        print(f"{n}: {alpha(n)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
