#!/usr/bin/env python3
"""Expected frames of the musician's show text roll, written out independently.

From the first text page (all counters 0) one line per show frame until the
show ends: frame number, the show row after the frame (6 first page, 7 later
pages, 8 closing caption, 9 end), the page, the roll's frame count, the
page's frame count, the closing caption's alpha (computed in single
precision as the game does) and the weather asked for in that frame (kind
and level, or -1 -1).

  marrowby_show_oracle.py OUT_FILE [SECTION4_FROM]

With SECTION4_FROM the music is in its last section from that roll frame
on, which ends the caption early once it has faded out.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys

PAGE_FRAMES = 476
PAGES = 15
WEATHER = {1310: (1, 3), 1870: (1, 0), 2450: (4, 3), 2970: (4, 0),
           3910: (2, 3), 4800: (2, 0), 5600: (3, 3), 6350: (3, 0)}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def alpha(f):
    step = f32(3.1875)
    if f <= 7280 or f >= 7560:
        return 0
    if f < 7360:
        return int(f32(f32(f - 7280) * step))
    if f <= 7480:
        return 255
    return int(f32(f32(255.0) - f32(f32(f - 7480) * step)))


def main():
    out = sys.argv[1]
    section4 = int(sys.argv[2]) if len(sys.argv) > 2 else None
    row, page, show, text, cap = 6, 0, 0, 0, 0
    lines = []
    frame = 0
    while row != 9:
        weather = (-1, -1)
        if row in (6, 7):
            text += 1
            show += 1
            weather = WEATHER.get(show, (-1, -1))
            if text >= PAGE_FRAMES:
                old = page
                page += 1
                text = 0 if old < PAGES - 1 else text
                row = 7 if old < PAGES - 1 else 8
        else:
            show += 1
            cap = alpha(show)
            in_last = section4 is not None and show >= section4
            if show >= 8361 or (in_last and show >= 7561):
                cap = 0
                row = 9
        lines.append(f"{frame} {row} {page} {show} {text} {cap} {weather[0]} {weather[1]}")
        frame += 1
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
