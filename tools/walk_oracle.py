#!/usr/bin/env python3
"""Expected frames of the player walking on flat open ground, in numpy float32.

Usage: walk_oracle.py OUT CAMERA FRAME...
CAMERA is the camera's y angle (a 16-bit angle). Each FRAME is
"r,angle,dash": the stick's radius (0-1), its angle (16-bit, 0 right,
0x4000 up) and 1 while a dash button is held. The player starts standing in
Wait, facing 0, at speed 0.

OUT gets one line per frame: the action that ran the frame (7 Wait, 8 Walk,
9 Run, 10 Dash, 13 Turn_dash, 11 Tumble), the speed and the stride (as
float32 printed with 9 significant digits) and the facing after the frame.

The rules, from the ground actions' description:
- an accepted request is set up at the start of the next frame; a request is
  accepted only when its priority beats the one standing (the action's own
  setup priority 0 after a set-up, else the last accepted request's);
- Wait brakes by 0.23925 a frame and asks for Walk (priority 1) while the
  stick is off centre;
- Walk, Run and Dash turn the facing toward the stick's world direction
  (stick + camera + 0xC000) by 1 - sqrt(1 - f) of the gap, at most 2500 and
  at least 50 units, with f = 0.5 at full stick, 0.01 up to 0.05, else
  0.01 + (r - 0.05) x 0.5157895; then ease the speed toward
  (7.5 with a dash button, else 4.875) x r x the cosine of the gap left
  (0 when the cosine is not positive) by +0.609 / -0.32625 a frame;
- the stride is 0.59999996 x sqrt(speed / 7.5), at least 0.22; with
  m = stride^2 / 0.048: Walk asks Run at m >= 3.525 and Wait when the speed
  is exactly 0 with the stick at rest; Run asks Walk below 3.525 and Dash
  from 4.875; Dash asks Turn_dash (priority 3) when its facing and the
  stick + 0x4000 differ by more than 18203, and Run below 4.875.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math
import sys

import numpy as np

import angle_ease

F = np.float32


def s16(v):
    v = int(v) & 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def table_cos(angle):
    # The console's cosine table: the cosine scaled to 32767 and truncated,
    # then scaled back by a float factor.
    a = angle & 0xFFFF
    return F(int(math.cos(a * math.pi / 32768.0) * 32767.0)) * F(3.0518509e-05)


def ease_angle(angle, target, fraction, max_step, min_step):
    return angle_ease.ease_angle(angle, target, lambda diff: int(F(diff) * fraction), max_step, min_step)


SETUP_PRIORITY = {7: 0, 8: 0, 9: 0, 10: 0, 11: 20, 13: 20}


def run(camera, frames):
    action, pending, priority = 7, None, 0
    speed, facing = F(0), 0
    stride = F(0.22)
    out = []

    def request(index, prio):
        nonlocal pending, priority
        if prio > priority:
            pending, priority = index, prio

    for r, stick, dash in frames:
        r = F(r)
        if pending is not None:
            action, pending, priority = pending, None, SETUP_PRIORITY[pending]
        if action in (11, 13):
            out.append((action, speed, stride, facing))
            break
        at_rest = r == 0
        if action == 7:
            speed = max(F(speed - F(0.23925)), F(0))
            if not at_rest:
                request(8, 1)
        else:
            if r >= 1:
                f = F(0.5)
            elif r <= F(0.05):
                f = F(0.01)
            else:
                f = F(0.01) + (r - F(0.05)) * F(0.5157895)
            world = s16(stick + camera + 0xC000)
            facing = ease_angle(facing, world, F(1) - np.sqrt(F(1) - f), 2500, 50)
            target = (F(7.5) if dash else F(4.875)) * r / F(1)
            c = table_cos(s16(world - facing))
            target = target * c if c > 0 else F(0)
            if target > speed:
                speed = min(F(speed + F(0.609)), target)
            elif target < speed:
                speed = max(F(speed - F(0.32625)), target)
            stride = F(0.59999996) * np.sqrt(speed * F(1) / F(7.5))
            if stride < F(0.22):
                stride = F(0.22)
            m = stride * stride / F(0.048)
            if action == 8:
                if m >= F(3.525):
                    request(9, 1)
                if speed == 0 and at_rest:
                    request(7, 1)
            elif action == 9:
                if m < F(3.525):
                    request(8, 1)
                elif m >= F(4.875):
                    request(10, 1)
            elif action == 10:
                if abs(s16(facing - s16(stick + 0x4000))) > 18203:
                    request(13, 3)
                if m < F(4.875):
                    request(9, 1)
        out.append((action, speed, stride, facing))
    return out


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    camera = s16(int(sys.argv[2], 0))
    frames = []
    for arg in sys.argv[3:]:
        r, angle, dash = arg.split(",")
        frames.append((float(r), s16(int(angle, 0)), int(dash)))
    with open(sys.argv[1], "w") as f:
        for action, speed, stride, facing in run(camera, frames):
            f.write("%d %.9g %.9g %d\n" % (action, speed, stride, facing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
