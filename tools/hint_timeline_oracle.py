#!/usr/bin/env python3
"""Reference timelines of the play scene's camera hint and bell counter.

Both fade with the game's easing (add_calc) worked in single precision, each
operation rounded to binary32 as the game's floats are. Prints one line per
frame for 200 frames of each scenario:

    cam FRAME STATE ALPHA_BITS
    bell FRAME STATE SHOWN ALPHA_BITS

ALPHA_BITS is the alpha's binary32 pattern in hexadecimal.

Camera hint: the player may change the camera from the first frame on; the
hint shows for 150 frames, then fades out.

Bell counter: the counter starts showing 140,100 bells while the player has
11,100; from frame 120 a menu is open and the counter fades out.

  hint_timeline_oracle.py        the two timelines
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys

FRAMES = 200


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return "%08X" % struct.unpack("<I", struct.pack("<f", x))[0]


FRACTION = f32(0.105573)
UP_STEP = f32(0.075)
DOWN_STEP = f32(0.05)
MIN_STEP = f32(0.005)
GONE = f32(0.0001)


def add_calc(value, target, fraction, max_step, min_step):
    """The eased move: a share of the distance, at most max_step, at least
    min_step, never past the target."""
    if value == target:
        return value
    step = f32(f32(target - value) * fraction)
    if step <= -min_step or step >= min_step:
        if step > max_step:
            step = max_step
        elif step < -max_step:
            step = -max_step
        value = f32(value + step)
        if step > 0:
            if value > target:
                value = target
        elif value < target:
            value = target
    elif step > 0:
        value = f32(value + min_step)
        if value > target:
            value = target
    else:
        value = f32(value - min_step)
        if value < target:
            value = target
    return value


def camera():
    state, timer, alpha = 0, 0, f32(0.0)
    out = []
    for frame in range(FRAMES):
        if state == 0:
            timer, state = 150, 1
        elif state == 1:
            alpha = add_calc(alpha, f32(1.0), FRACTION, UP_STEP, MIN_STEP)
            timer -= 1
            if timer <= 0:
                state = 2
        elif state == 2:
            alpha = add_calc(alpha, f32(0.0), FRACTION, DOWN_STEP, MIN_STEP)
            if alpha < GONE:
                state = 3
        out.append("cam %d %d %s" % (frame, state, bits(alpha)))
    return out


def money_step(shown, money):
    if shown == money:
        return shown
    step = min(max(abs(money - shown) // 10, 1), 10000)
    return shown + step if money > shown else shown - step


def bell():
    state, shown, money, alpha = 0, 140100, 11100, f32(0.0)
    out = []
    for frame in range(FRAMES):
        menu = frame >= 120
        if state == 0:
            if not menu:
                state = 1
        elif state == 1:
            if menu:
                state = 2
            shown = money_step(shown, money)
            alpha = add_calc(alpha, f32(1.0), FRACTION, UP_STEP, MIN_STEP)
        elif state == 2:
            alpha = add_calc(alpha, f32(0.0), FRACTION, DOWN_STEP, MIN_STEP)
            if alpha < GONE:
                state = 0
        out.append("bell %d %d %d %s" % (frame, state, shown, bits(alpha)))
    return out


def main():
    sys.stdout.write("\n".join(camera() + bell()) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
