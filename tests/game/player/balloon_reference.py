#!/usr/bin/env python3
"""An independent single-precision transcription of the balloon's per-frame
steps (lean, frame step, then the draw's movement) over the scripted hand path
of test_player_balloon.cpp; prints the table that test compares against.

Facing 0 and no lean keep the trigonometry exact (sin 0, cos 0, cos 0x4000),
so the table is free of the sine table's rounding."""
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def s16(x):
    x = int(x) & 0xFFFF
    return x - 0x10000 if x >= 0x8000 else x


def trunc(x):
    return int(x)  # toward zero, as a float-to-int conversion


def calc_angle(angle, target, fraction, max_step, min_step):
    if angle == target:
        return angle
    diff = s16(target - angle)
    step = s16(trunc(f32(diff * fraction)))
    if step > min_step or step < -min_step:
        step = max(-max_step, min(max_step, step))
        angle = s16(angle + step)
        left = s16(target - angle)
        if (step > 0 and left < 0) or (step <= 0 and left > 0):
            angle = target
    elif diff >= 0:
        angle = s16(angle + min_step)
        if s16(target - angle) < 0:
            angle = target
    else:
        angle = s16(angle - min_step)
        if s16(target - angle) > 0:
            angle = target
    return angle


def hand_step(n):
    """The hand's movement in frame n: forward, then down, then up, then still."""
    if n < 10:
        return (0.0, 0.0, 3.0)
    if n < 20:
        return (0.0, -2.0, 0.0)
    if n < 30:
        return (0.0, 1.5, -1.0)
    return (0.0, 0.0, 0.0)


def run(end, spring_speed, frames):
    cur, speed = end, 0.0
    first = True
    swing_x, spring, sspeed = 0, 0, spring_speed
    rows = []
    for n in range(frames):
        # frame step
        cur = f32(cur + speed)
        if cur > end:
            cur = end
        if cur < f32(0.5 * end):
            cur = f32(0.5 * end)
        # movement
        t = f32(f32(26.0 * f32(cur - 1.0)) / f32(end - 1.0))
        v = 0.0
        if not first:
            h = hand_step(n)
            along = f32(h[0] * 0.0 + h[2] * 1.0)
            v = f32(-h[1] * 1.0 - along * 0.0)
            sspeed = f32(sspeed - f32(spring * 0.0014))
            spring = max(-2048, min(2048, spring + trunc(sspeed)))
            target = s16(trunc(f32(-1200.0 * along)))
            frac = 0.0513167 if abs(target) < abs(swing_x) else 0.2254033
            swing_x = calc_angle(swing_x, target, frac, 2500, 0)
        t = f32(t + v)
        t = max(13.0, min(26.0, t))
        cur = f32(1.0 + f32(f32((end - 1.0) * t) / 26.0))
        if cur >= end:
            speed = -0.085
        elif speed <= 0.0 and cur <= f32(0.7 * end):
            speed = 0.0
        else:
            speed = f32(speed + 0.0039585)
        first = False
        rows.append((cur, speed, spring, sspeed, swing_x))
    return rows


if __name__ == "__main__":
    for spring_speed in (30.0, 100.0):
        print("// spring speed %.1f" % spring_speed)
        for cur, speed, spring, sspeed, swing in run(31.0, spring_speed, 48):
            print("{%.6ff, %.6ff, %d, %.5ff, %d}," % (cur, speed, spring, sspeed, swing))
