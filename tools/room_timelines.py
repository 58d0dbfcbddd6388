#!/usr/bin/env python3
"""Single-precision models of the room furniture's animations, frame by frame.

    room_timelines.py OUT

Writes one line per frame: the timeline's name, the frame number (from 1)
and its values, floats as the bits of their single-precision value, and the
piece's state after the frame. Every value is computed in float32 in the
order the room computes it (a sine is taken in double from the float32
angle and rounded once), so the game must match bit for bit:

  bounce   a piece born with the construction values (amplitude 0.5, phase
           step 6000): scale x, scale y, state; dust frames are marked
  grow     the collision scale of a piece built waiting for its
           reservation (0.6, growing by 0.05 a frame): collision scale
  vanish   a piece shrinking away: scale, state
  turnl    a quarter turn from 0 toward +90 degrees: angle, state
  turnr    a quarter turn from 0 toward -90 degrees: angle, state
"""
import math
import sys

import numpy as np

f = np.float32


def bits(x):
    return int(np.array([x], dtype=np.float32).view(np.uint32)[0])


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def bounce(out):
    amp, phase, speed, frame_no, state = f(0.5), 0, 6000, 0, 13
    step = f(6.2831855) / f(65536.0)
    for n in range(1, 100):
        old = phase
        phase = s16(phase + speed)
        radians = f(phase) * step
        d = f(math.sin(float(radians))) * amp
        sx, sy = f(1.0) - d, f(1.0) + d
        dust = frame_no in (2, 6)
        frame_no += 1
        if old < 0 and phase >= 0:
            amp = amp * f(0.4)
            speed = s16(speed + 1500)
        if abs(amp) < f(0.02):
            state, sx, sy = 0, f(1.0), f(1.0)
        out.write(f"bounce {n} {bits(sx)} {bits(sy)} {state} {'dust' if dust else '-'}\n")
        if state == 0:
            return


def grow(out):
    c = f(0.6)
    for n in range(1, 20):
        if c < f(1.0):
            c = c + f(0.05)
        elif c > f(1.0):
            c = f(1.0)
        out.write(f"grow {n} {bits(c)}\n")


def vanish(out):
    s = f(1.0)
    for n in range(1, 20):
        s = s - f(0.083333336)
        if s < f(0.25):
            s = f(0.0)
        out.write(f"vanish {n} {bits(s)} {14 if s != f(0.0) else -1}\n")
        if s == f(0.0):
            return


def ellipse(now, target, top, half):
    if abs(half) < f(0.008):
        return f(0.0)
    d = f(abs(now - target)) - half
    v = top * top * (f(1.0) - d * d / (half * half))
    if abs(v) < f(0.008):
        return f(0.0)
    return f(np.sqrt(v))


def turn(out, name, target, state):
    a, target = f(0.0), f(target)
    for n in range(1, 60):
        speed = ellipse(a, target, f(5.6), f(90.0))
        if f(abs(a - target)) <= f(1.0) + speed:
            a, state = target, 0
        elif target > 0:
            a = a + speed
        else:
            a = a - speed
        out.write(f"{name} {n} {bits(a)} {state}\n")
        if state == 0:
            return


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "w") as out:
        bounce(out)
        grow(out)
        vanish(out)
        turn(out, "turnl", 90.0, 9)
        turn(out, "turnr", -90.0, 11)


if __name__ == "__main__":
    main()
