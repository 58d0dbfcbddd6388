#!/usr/bin/env python3
"""Expected roll of a free snowball down a straight slope, written out
independently in single precision.

A snowball of rolled amount 1600 rests on snow whose ground normal is
(0, 0.8660254, 0.5): the slope falls towards +z, so the ball's heading
stays 0. Each frame the speed chases its target, the velocity is made
from the speed and heading, the slope adds normal x (0.3 + 0.099999994 x
size ratio), the target speed and then the speed become the velocity's
length, the rolled amount grows by the speed, and the roll angle is
(s16)(32768 / (radius x 2 x 3.14) x roll speed). Every operation is
rounded to single precision, as the game computes it.

One line per frame 1-300: frame, then the bit patterns (hex) of speed,
size ratio and radius, then the roll angle.

  snowball_roll_oracle.py OUT_FILE
"""
from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math  # noqa: E402
import struct
import sys


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def bits(x):
    return struct.unpack("I", struct.pack("f", x))[0]


def chase(value, target, step):
    if step == 0.0:
        return value
    if value > target:
        step = -step
    value = f32(value + step)
    if f32((value - target)) * step >= 0.0:
        value = target
    return value


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0 if len(sys.argv) == 2 else 2
    sht_minv = f32(3.0518509e-05)
    cos0 = f32(32767 * sht_minv)
    nz = f32(0.5)
    rolled = f32(1600.0)
    ratio = f32(rolled / f32(6400.0))
    speed = f32(0.0)
    target = f32(0.0)
    step = f32(0.1)
    lines = []
    for frame in range(1, 301):
        speed = chase(speed, target, step)
        vx = f32(0.0 * speed)
        vz = f32(cos0 * speed)
        k = f32(f32(0.3) + f32(f32(0.099999994) * ratio))
        vz = f32(vz + f32(nz * k))
        target = f32(math.sqrt(f32(f32(vx * vx) + f32(vz * vz))))
        step = f32(0.0)
        roll_speed = speed
        speed = f32(math.sqrt(f32(f32(vx * vx) + f32(vz * vz))))
        rolled = f32(rolled + speed)
        rolled = min(max(rolled, 0.0), 6400.0)
        ratio = f32(rolled / f32(6400.0))
        radius = f32(f32(10.0) + f32(f32(20.0) * ratio))
        per = f32(f32(32768.0) / f32(f32(radius * f32(2.0)) * f32(3.14)))
        roll = int(f32(per * roll_speed))
        roll = (roll + 0x8000) % 0x10000 - 0x8000
        lines.append("%d %08x %08x %08x %d" % (frame, bits(speed), bits(ratio), bits(radius), roll))
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
