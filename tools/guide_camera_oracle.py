#!/usr/bin/env python3
"""Reference run of the train guide's carriage camera, in binary32.

usage: guide_camera_oracle.py OUT FRAMES FRAME_2F SCRIPT

SCRIPT is a comma-separated list of events "frame:key=value" applied before
that frame's step (keys: talk 0/1, index 0/1, ground, sx, sz, target, step).
From the guide's start values (sway 0, jolt count 0, jolt phase 1, previous
bounce 0, amplitude 0, eye height 30, blend count 40, not settled), each frame:

  sway += 3616 (16 bits); sx = 0.1 cos(sway); b = amplitude sin(sway)
  (sin and cos: the 16-bit table value trunc(sin(a pi / 32768) 32767) times
  the binary32 constant 3.0518509e-05);
  when the previous bounce <= 0 and b >= 0: count -= 1; below 0: phase -= 1
  (-1 becomes 1), count = (3, 0)[phase], amplitude 0.3; else amplitude
  *= 0.35; previous bounce = b;
  side angle chased to its target (16 bits, FRAME_2F scales the step);
  eye = (100 + 20 s + sx, 80 - 5 s + b, 400), s = sin(side angle);
  eye height chased to (30, 20)[index] by 0.5 (0.5, 2.5)[index];
  ground chased to the given ground by 0.5;
  centre: settled: (sx, eye height + ground, sz); talking: count c, count
  c - 1, settled once c was 1, t = (40 - (c - 1)) / 40, Hermite weight with
  tangent 3.2, blend from (90, 80, 280); otherwise (90, 80, 280);
  centre x += sx, centre y += b.

One line per frame: eye x y z, centre x y z, amplitude, as binary32 bit
patterns in hexadecimal.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math
import struct
import sys

import numpy as np

F = np.float32
SHT_MINV = F(3.0518509e-05)


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def sin_s(a):
    return F(int(math.sin((a & 0xFFFF) * math.pi / 32768.0) * 32767.0)) * SHT_MINV


def cos_s(a):
    return F(int(math.cos((a & 0xFFFF) * math.pi / 32768.0) * 32767.0)) * SHT_MINV


def chase_f(value, target, step):
    if step == F(0):
        return value
    if value > target:
        step = -step
    value = F(value + step)
    if F((value - target) * step) >= F(0):
        value = target
    return value


def chase_angle(angle, target, step, frame_2f):
    if step == 0:
        return angle
    if s16(angle - target) > 0:
        step = s16(-step)
    angle = s16(angle + int(F(F(step) * frame_2f)))
    if step * s16(angle - target) >= 0:
        angle = target
    return angle


def hermite(t):
    t2 = F(t * t)
    t3 = F(t2 * t)
    h = F(F(F(3) * t2) - F(F(2) * t3))
    v0, v1, tan0, tan1, length = F(0), F(1), F(3.2), F(0), F(1)
    return F(F(F(F(1) - h) * v0) + F(h * v1)) + F(
        F(F(F(F(t3 - F(F(2) * t2)) + t) * tan0) + F(F(t3 - t2) * tan1)) * length)


def bits(v):
    return "%08x" % struct.unpack("<I", struct.pack("<f", float(v)))[0]


def main():
    out, frames, frame_2f, script = sys.argv[1], int(sys.argv[2]), F(float(sys.argv[3])), sys.argv[4]
    events = {}
    for item in filter(None, script.split(",")):
        when, kv = item.split(":")
        key, value = kv.split("=")
        events.setdefault(int(when), []).append((key, value))
    sway, count, phase, prev, amp = 0, 0, 1, F(0), F(0)
    side, target, step = 0, 0, 0
    eye_h, ground_y, blend, settled = F(30), F(0), 40, 0
    talk, index, ground, sx_pos, sz_pos = 0, 0, F(0), F(100), F(290)
    lines = []
    for n in range(frames):
        for key, value in events.get(n, []):
            if key == "talk":
                talk = int(value)
            elif key == "index":
                index = int(value)
            elif key == "ground":
                ground = F(float(value))
            elif key == "sx":
                sx_pos = F(float(value))
            elif key == "sz":
                sz_pos = F(float(value))
            elif key == "target":
                target = s16(int(value))
            elif key == "step":
                step = s16(int(value))
        sway = s16(sway + 3616)
        sx = F(F(0.1) * cos_s(sway))
        b = F(amp * sin_s(sway))
        if prev <= F(0) and b >= F(0):
            count -= 1
            if count < 0:
                phase -= 1
                if phase < 0:
                    phase = 1
                count = (3, 0)[phase]
                amp = F(0.3)
            else:
                amp = F(amp * F(0.35))
        prev = b
        side = chase_angle(side, target, step, frame_2f)
        s = sin_s(side)
        eye = (F(F(F(100) + F(F(20) * s)) + sx), F(F(F(80) - F(F(5) * s)) + b), F(400))
        eye_h = chase_f(eye_h, (F(30), F(20))[index], F(F(0.5) * (F(0.5), F(2.5))[index]))
        ground_y = chase_f(ground_y, ground, F(0.5))
        if settled:
            c = (sx_pos, F(eye_h + ground_y), sz_pos)
        elif talk:
            cnt = blend
            blend = cnt - 1
            if cnt == 1:
                settled = 1
            t = F(F(40 - (cnt - 1)) / F(40))
            w = hermite(t)
            c = (F(F(90) + F(F(sx_pos - F(90)) * w)), F(F(80) + F(F(F(eye_h + ground_y) - F(80)) * w)),
                 F(F(280) + F(F(sz_pos - F(280)) * w)))
        else:
            c = (F(90), F(80), F(280))
        c = (F(c[0] + sx), F(c[1] + b), c[2])
        lines.append(" ".join(bits(v) for v in (*eye, *c, amp)))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
