#!/usr/bin/env python3
"""Single-precision models of the item layer's animations, step by step.

    bg_item_timelines.py OUT

Writes one line per step: the timeline's name, the step number and its
values, floats as the bits of their single-precision value. Every value is
computed in numpy float32 in the order the animations compute them, so the
game's steps must match bit for bit:

  flight   a dropped item flying straight along +z from 63.25 onto a unit
           centre 37.5 further at 1.0, its hop and its write: t, y, z, event
  fling    a flung weed (no write, fade from t 7.5, fade step 17): t, y,
           alpha, event
  wobble   a planted sapling: wobble angle, amplitude, step, event
  dig      a 12-frame dig: scale per step
  pitopen  a pitfall opening: scale per step
  pitclose a pitfall closing: scale per step
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

f = np.float32


def bits(x):
    return int(np.array([x], dtype=np.float32).view(np.uint32)[0])


def flight(out, name, sz, sy, ty, dz, duration, accel, bounces, fade_start=None, fade_step=0):
    sy, ty, dz = f(sy), f(ty), f(dz)
    sz = f(sz)
    tz = sz + dz
    T = f(duration)
    a = f(accel)
    # speed = distance / T, vy0 = (height - 0.5 a T^2) / T
    speed = f(abs(dz)) / T
    vy0 = (f(ty - sy) - f(0.5) * a * T * T) / T
    start_y, start_z = sy, sz
    t = f(0.0)
    fade_amount = 0
    alpha = 255
    for step in range(1, 200):
        t_before = t
        vspeed = a * t
        y = start_y + t * vy0 + f(0.5) * a * t * t
        z = start_z + t * speed * f(1.0)
        event = "fly"
        if fade_start is not None and t > f(fade_start):
            if fade_amount >= 256:
                out.write(f"{name} {step} {bits(t_before)} {bits(y)} 0 end\n")
                return
            alpha = 255 - fade_amount
            fade_amount += fade_step
        landed = vspeed < f(0.0) and y <= ty
        if landed:
            y, z = ty, tz
            if bounces == 0:
                event = "write"
            else:
                event = "hop"
                T = f(int(f(0.25) * T))
                start_y, start_z = y, z
                vy0 = (f(0.0) - f(0.5) * a * T * T) / T
                speed = f(0.0)
                t = f(1.0)
                bounces -= 1
        else:
            t = t + f(0.5)
        if fade_start is None:
            out.write(f"{name} {step} {bits(t_before)} {bits(y)} {bits(z)} {event}\n")
        else:
            out.write(f"{name} {step} {bits(t_before)} {bits(y)} {alpha} {event}\n")
        if event == "write":
            return


def wobble(out):
    angle, step, amp = 0, 6000, f(0.25)
    for n in range(1, 40):
        old = angle
        angle = (angle + step + 32768) % 65536 - 32768
        if (old < 0 and angle >= 0) or (0 <= old <= 0x7FFE and angle < 0):
            amp = amp * f(0.2)
            step += 1500
        event = "write" if abs(amp) < f(0.02) else "wobble"
        out.write(f"wobble {n} {angle} {bits(amp)} {step} {event}\n")
        if event == "write":
            return


def scales(out):
    for frame in range(13):
        out.write(f"dig {frame + 1} {bits(f(frame) / f(12))}\n")
    for counter in range(27):
        out.write(f"pitopen {counter + 1} {bits(f(counter) / f(26.0))}\n")
    for counter in range(15):
        out.write(f"pitclose {counter + 1} {bits(f(1.0) - f(counter) / f(14.0))}\n")


def main():
    with open(sys.argv[1], "w") as out:
        flight(out, "flight", 782.5, 63.25, 1.0, 37.5, 14, -1.2, 1)
        flight(out, "fling", 900.0, 0.0, 0.0, 40.0, 17, -1.2, 0, fade_start=7, fade_step=17)
        wobble(out)
        scales(out)


if __name__ == "__main__":
    main()
