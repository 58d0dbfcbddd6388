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
  movekey  the keys of the push's root z channel (frame, value, tangent):
           22 keys over 25 frames from 0 to 4000, eased at both ends; the
           pull's keys are their negation
  push     a push along angle 0 from z = MOVE_BASE_Z with the push keys at
           0.5 frames a game frame: root z, position z, state
  pull     the same with the pull keys
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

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


MOVE_FRAMES = 25
MOVE_BASE_Z = 220.0


def move_keys():
    keys = []
    for i in range(22):
        frame = 1 + (24 * i + 10) // 21
        u = (frame - 1) / 24
        value = round(4000 * (3 * u * u - 2 * u ** 3))
        tangent = round(4000 * 6 * u * (1 - u) / 24 * 30)
        keys.append((frame, value, tangent))
    return keys


def hermite(t, length, v0, v1, t0, t1):
    t2 = t * t
    t3 = t2 * t
    h = f(3.0) * t2 - f(2.0) * t3
    return (f(1.0) - h) * v0 + h * v1 + ((t3 - f(2.0) * t2 + t) * t0 + (t3 - t2) * t1) * length


def key_value(keys, frame):
    if frame <= f(keys[0][0]):
        return keys[0][1]
    if frame >= f(keys[-1][0]):
        return keys[-1][1]
    i = 0
    while i + 1 < len(keys) - 1 and f(keys[i + 1][0]) <= frame:
        i += 1
    a, b = keys[i], keys[i + 1]
    d = f(b[0]) - f(a[0])
    v = hermite((frame - f(a[0])) / d, d * f(0.033333335), f(a[1]), f(b[1]), f(a[2]), f(b[2]))
    return int(float(v) + 0.5)


def move(out, name, keys, distance):
    """The frame control runs from 1 to the last frame in stop mode; the
    root motion is applied with scale 0.01 along angle 0 (cos_s(0) from the
    sine table's 32767); the frame after the end finishes on the target."""
    start, end, current, speed = f(1.0), f(MOVE_FRAMES), f(1.0), f(0.5)
    base = f(MOVE_BASE_Z)
    cw = f(32767.0) * f(3.0518509e-05)
    state = 4 if distance > 0 else 7
    for n in range(1, 100):
        noted = speed
        root = key_value(keys, current)
        if current == end:
            ended = True
        elif current < end <= current + speed:
            current, ended = end, True
        else:
            current, ended = current + speed, False
        v = f(root) * f(0.01)
        z = (base + f(0.0)) + v * cw - f(0.0) * f(0.0)
        if ended and noted != f(0.0):
            speed = f(0.0)
        elif ended:
            # Ending the root motion puts the root back at the shape's
            # translation, 0.
            state, z, root = 0, base + f(distance), 0
        out.write(f"{name} {n} {root} {bits(z)} {state}\n")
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
        keys = move_keys()
        for frame, value, tangent in keys:
            out.write(f"movekey {frame} {value} {tangent}\n")
        move(out, "push", keys, 40.0)
        move(out, "pull", [(k, -v, -t) for k, v, t in keys], -40.0)


if __name__ == "__main__":
    main()
