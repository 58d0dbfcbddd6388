#!/usr/bin/env python3
"""Expected animation of the hand-over item, written out independently.

For each item type (0 ordinary, 1 fish, 2 letter set), each request mode
0-14 and each animation frame from 0 in half steps to one frame past the
mode's end frame, one line: type, mode, frame, end frame, offset x, y, z and
scale. Values are rounded to single precision after every operation, as the
game computes them in floats.

  handover_oracle.py OUT_FILE
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# Position keys (frame, x, y, z) and scale keys (frame, scale) by name.
POS = {
    "none": [(0, 0, 0, 0), (1, 0, 0, 0)],
    "transfer": [(0, 9, 0, 0), (17, 9, 0, 0), (31, 14, -9.5, 6), (39, 14, -9.5, 6)],
    "transfer_f": [(0, 9, 0, 0), (17, 9, 0, 0), (31, 14, -3, 1), (39, 14, -3, 1)],
    "wait": [(0, 14, -9.5, 6), (1, 14, -9.5, 6)],
    "wait_f": [(0, 14, -3, 1), (1, 14, -3, 1)],
    "eat": [(0, 14, -3, 1), (10, 14, -3, 1), (28, 10, -0.5, 5), (59, 10, -0.5, 5)],
    "change": [(0, 14, -9.5, 6), (8, 9, 0, 0), (57, 9, 0, 0)],
    "putaway": [(0, 14, -9.5, 6), (13, 9, 0, 0), (31, 9, 0, 0)],
    "putaway_f": [(0, 14, -3, 1), (13, 9, 0, 0), (31, 9, 0, 0)],
    "mail": [(0, 9, 0, 0), (17, 9, 0, 0), (38, 24, -3, 2.5)],
    "mail_wait": [(0, 24, -3, 2.5), (1, 24, -3, 2.5)],
    "contract1": [(0, 31.5, -4, 2), (1, 31.5, -4, 2)],
    "contract2": [(0, 31.5, -4, 2), (13, 17.5, -1.5, 0.75)],
    "contract3": [(0, 17.5, -1.5, 0.75), (5, 17.5, -1.5, 0.75), (18, 31.5, -4, 2)],
    "not_contract_wait": [(0, 31.5, -4, 2), (1, 31.5, -4, 2)],
}
POS["not_contract"] = POS["contract3"]
SCALE = {
    "none": [(0, 0), (1, 0)],
    "transfer": [(0, 0), (17, 0), (35, 1)],
    "wait": [(0, 1), (1, 1)],
    "eat": [(0, 1), (28, 0)],
    "change": [(0, 1), (28, 0)],
    "putaway": [(0, 1), (13, 0)],
    "mail": [(0, 0), (38, 1)],
    "contract3": [(0, 1), (5, 1), (18, 0)],
    "present": [(0, 0), (15, 0), (18, 1.2), (21, 0.92), (24, 1.1), (27, 0.96), (31, 1)],
}

# Per mode: (position, scale) for ordinary, fish, letter set; end frames.
MODES = [
    (("none", "none"), ("none", "none"), ("none", "none"), 1, 1),
    (("transfer", "transfer"), ("transfer_f", "transfer"), ("mail", "mail"), 39, 38),
    (("wait", "wait"), ("wait_f", "wait"), ("mail_wait", "wait"), 17, 1),
    (("wait", "wait"), ("wait_f", "wait"), ("contract1", "wait"), 11, 12),
    (("wait", "wait"), ("wait_f", "wait"), ("contract2", "wait"), 11, 18),
    (("eat", "eat"), ("eat", "eat"), ("eat", "eat"), 59, 59),
    (("change", "change"), ("change", "change"), ("change", "change"), 57, 57),
    (("putaway", "putaway"), ("putaway_f", "putaway"), ("contract3", "contract3"), 31, 29),
    (("wait", "wait"), ("wait_f", "wait"), ("wait_f", "wait"), 17, 17),
    (("wait", "wait"), ("wait_f", "wait"), ("not_contract", "wait"), 11, 29),
    (("wait", "wait"), ("wait_f", "wait"), ("not_contract_wait", "wait"), 1, 1),
    (("wait_f", "wait"), ("wait_f", "wait"), ("wait_f", "wait"), 81, 81),
    (("wait", "present"), ("wait", "present"), ("wait", "present"), 33, 33),
    (("wait", "wait"), ("wait_f", "wait"), ("mail_wait", "wait"), 17, 1),
    (("change", "change"), ("change", "change"), ("change", "change"), 57, 57),
]


def interpolate(keys, frame, component):
    n = len(keys) - 1
    i = 0
    for k in range(1, n + 1):
        if f32(keys[k][0]) < frame:
            i = k
    if i == n:
        i = n - 1
        frame = f32(keys[n][0])
    a = f32(keys[i][component])
    b = f32(keys[i + 1][component])
    f0 = f32(keys[i][0])
    f1 = f32(keys[i + 1][0])
    return f32(a + f32(f32(f32(b - a) * f32(frame - f0)) / f32(f1 - f0)))


def main():
    out = sys.argv[1]
    with open(out, "w") as f:
        for t in range(3):
            for mode, row in enumerate(MODES):
                pos_name, scale_name = row[t]
                end = row[4] if t == 2 else row[3]
                for step in range(0, 2 * end + 3):
                    frame = f32(step * 0.5)
                    x = interpolate(POS[pos_name], frame, 1)
                    y = interpolate(POS[pos_name], frame, 2)
                    z = interpolate(POS[pos_name], frame, 3)
                    s = interpolate(SCALE[scale_name], frame, 1)
                    f.write("%d %d %r %d %r %r %r %r\n" % (t, mode, frame, end, x, y, z, s))
    return 0


if __name__ == "__main__":
    sys.exit(main())
