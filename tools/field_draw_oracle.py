#!/usr/bin/env python3
"""Reference values of the field drawer's sea scroll and beach colour.

For each play frame n it prints one line:

    n: phase scroll_a scroll_b wave_cos_bits red green blue

worked out in single precision with numpy, as the drawer does:

    phase = n mod 300, angle a = 2 pi x phase / 300;
    c = cos(a), c2 = cos(a - 1.2), both through the 16-bit table (the
        radians times 32767 / pi truncated to a 16-bit angle, the table's
        entry cos x 32767 truncated, divided by 32767);
    scroll A = trunc(n x -0.42666668) - 7, scroll B = trunc(32 - 32 c);
    beach = trunc(165 - 21 c2), trunc(146 - 18 c2), trunc(110 - 14 c2).

wave_cos_bits is c as the hexadecimal bits of the float. The frames are
0 to 600 and the last 601 before 2^32 (where n as a float rounds).
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math

import numpy as np

F = np.float32
TWO_PI = F(2.0 * math.pi)
SHT_MINV = F(3.0518509e-05)
SCROLL = F(-0.42666668)


def table_angle(radians):
    scaled = float(radians) * (32767.0 / math.pi)
    return int(scaled) & 0xFFFF  # int() truncates toward zero


def cos_table(radians):
    entry = int(math.cos(table_angle(radians) * math.pi / 32768.0) * 32767.0)
    return F(entry) * SHT_MINV


def frame(n):
    phase = n % 300
    angle = TWO_PI * F(phase) / F(300)
    c = cos_table(angle)
    c2 = cos_table(angle - F(1.2))
    scroll_a = int(F(n) * SCROLL) - 7
    scroll_b = int(F(32) - F(32) * c)
    beach = [int(F(base) - F(k) * c2) for base, k in ((165, 21), (146, 18), (110, 14))]
    bits = int(np.array([c], dtype=np.float32).view(np.uint32)[0])
    return phase, scroll_a, scroll_b, bits, beach


def main():
    frames = list(range(0, 601)) + list(range(2**32 - 601, 2**32))
    for n in frames:
        phase, a, b, bits, beach = frame(n)
        print(f"{n}: {phase} {a} {b} {bits:08x} {beach[0]} {beach[1]} {beach[2]}")


if __name__ == "__main__":
    main()
