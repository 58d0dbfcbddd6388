#!/usr/bin/env python3
"""Expected frames of a remote player's puppet following its player, in
numpy float32.

Usage: puppet_oracle.py OUT START FRAME...
START is "x,y,z,angle": where the puppet stands and faces at the start.
Each FRAME is "x,y,z,angle": the remote player's position and facing (a
16-bit angle) handed to the puppet for that frame.

OUT gets one line per frame: the puppet's x, y and z after the frame (as
float32 printed with 9 significant digits) and its facing angle.

The rules, from the puppet's description:
- when the horizontal distance to the target is more than 200 (its square
  above 40,000, computed in float32), the puppet jumps there;
- otherwise each of x, y and z moves 0.35 of the remaining way:
  p + (t - p) x 0.35, every step rounded to float32;
- the facing turns by the signed 16-bit difference divided by 3, the
  quotient truncated toward zero.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32


def s16(v):
    v = int(v) & 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def step(pos, target):
    dx = F(target[0] - pos[0])
    dz = F(target[2] - pos[2])
    if F(F(dx * dx) + F(dz * dz)) > F(40000.0):
        return list(target)
    return [F(p + F(F(t - p) * F(0.35))) for p, t in zip(pos, target)]


def turn(angle, target):
    diff = s16(target - angle)
    q = abs(diff) // 3
    return s16(angle + (q if diff >= 0 else -q))


def parse(text):
    x, y, z, a = text.split(",")
    return [F(float(x)), F(float(y)), F(float(z))], s16(int(a, 0))


def main(argv):
    out, start, frames = argv[1], argv[2], argv[3:]
    pos, angle = parse(start)
    lines = []
    for f in frames:
        target, facing = parse(f)
        pos = step(pos, target)
        angle = turn(angle, facing)
        lines.append("%s %s %s %d" % tuple(["%.9g" % float(v) for v in pos] + [angle]))
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
