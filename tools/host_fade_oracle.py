#!/usr/bin/env python3
"""The new-town host's fade to black, computed in numpy single precision.

Usage: host_fade_oracle.py COUNTDOWN...
Prints one line per countdown value: the value, a colon and the alpha of the
fade colour written in that frame.

The screen stays clear until 69 frames are left before the game start; with
n frames left (1 <= n <= 69) the alpha is 255 x (1 - n / 70), computed in
binary32 and truncated; outside that range nothing is written (0 here).
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32


def alpha(n):
    if n < 1 or n > 69:
        return 0
    return int(F(F(255.0) * F(F(1.0) - F(F(n) / F(70.0)))))


def main(argv):
    for arg in argv:
        n = int(arg)
        print(f"{n}: {alpha(n)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
