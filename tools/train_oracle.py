#!/usr/bin/env python3
"""Reference run of the train's timetable over a span of play frames.

usage: train_oracle.py START_SECONDS DAY FRAMES [FIELD_STEP3]

The clock starts at START_SECONDS past midnight on day DAY of the month and
advances one second every 30 play frames; at midnight the day of the month
goes up by one. No request is made and the player is not in the first job.
Single precision throughout, as the train runs:

  timetable 00:19:00 + n h (n = 0..24); a train starts 250 s before its
  entry (the first entry not before now); the day change takes 86400 off a
  departure above 86399;
  1 fast in: speed 6 until the block x (x / 640) is above 1;
  2 slowing: speed toward 2 by 0.01 until x > 2165, then speed 2;
  3 braking: toward 0 by 0.005 until |speed| < 0.008, then 0 and 48 frames;
  4 doors opening: count down, then departure + 310;
  5 standing: leaves once now >= departure (84 frames);
  6 doors closing: count down, then 180 frames;
  7 starting off: speed toward 2 by 0.00345 while counting down;
  8 running out: toward 6 by 0.00345 until x > 4400, then the next departure;
  every frame with a train: x += 0.5 speed.

It prints one line per event, in frame order:

  n state S X_BITS SPEED_BITS DEPART   the state became S in frame n
  n trg C                              sound trigger C was sent in frame n
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys

import numpy as np

F = np.float32
FPS = 30
TABLE = [1140 + 3600 * i for i in range(25)]


def bits(v):
    return struct.unpack("<I", struct.pack("<f", float(v)))[0]


def chase(value, target, step):
    step = F(step)
    if value > target:
        step = -step
    value = F(value + step)
    if F(value - target) * step >= 0:
        return F(target), True
    return value, False


def depart_for(now):
    for t in TABLE:
        if t >= now:
            return t - 250
    return TABLE[-1] - 250


def main(argv):
    start, day, frames = int(argv[1]), int(argv[2]), int(argv[3])
    height = F(300.0) if len(argv) > 4 and argv[4] == "1" else F(180.0)
    del height  # the height does not change the states
    out = []

    def clock(n):
        total = start + n // FPS
        return total % 86400, day + total // 86400

    now, today = clock(0)
    train_day = today
    depart = depart_for(now)
    state, counter, speed, x = 0, 0, F(0.0), F(0.0)
    n = 0
    while n < frames:
        now, today = clock(n)
        trigger = -1
        # schedule: no request, not in the first job
        if state == 0 and (now & 0xFFFFFFFF) >= (depart & 0xFFFFFFFF):
            state, speed, x = 1, F(0.0), F(320.0)
            trigger = 1
        # control
        old_state = state
        if train_day != today:
            if depart > 86399:
                depart -= 86400
            train_day = today
        if state == 1:
            speed = F(6.0)
            if int(x / F(640.0)) > 1:
                state = 2
        elif state == 2:
            speed, _ = chase(speed, F(2.0), 0.01)
            if x > F(2165.0):
                speed, state = F(2.0), 3
        elif state == 3:
            speed, _ = chase(speed, F(0.0), 0.005)
            if abs(speed) < F(0.008):
                speed, counter, trigger, state = F(0.0), 48, 2, 4
        elif state == 4:
            counter = max(counter - 1, 0)
            if counter == 0:
                depart += 310
                state = 5
        elif state == 5:
            if (now & 0xFFFFFFFF) >= (depart & 0xFFFFFFFF):
                counter, state = 84, 6
        elif state == 6:
            counter = max(counter - 1, 0)
            if counter == 0:
                counter, trigger, state = 180, 3, 7
        elif state == 7:
            speed, _ = chase(speed, F(2.0), 0.00345)
            counter = max(counter - 1, 0)
            if counter == 0:
                state = 8
        elif state == 8:
            speed, _ = chase(speed, F(6.0), 0.00345)
            if x > F(4400.0):
                depart = depart_for(now)
                train_day = today
                trigger, state = 4, 0
        if state != 0:
            x = F(x + F(0.5) * speed)
        if state != old_state or trigger == 1:
            out.append("%d state %d %08x %08x %d" % (n, state, bits(x), bits(speed), depart))
        if trigger >= 0:
            out.append("%d trg %d" % (n, trigger))
        # Nothing moves while no train runs or one stands waiting: skip to
        # the first frame of the next second, where the clock changes.
        if state == 0 or (state == 5 and speed == 0):
            n = (n // FPS + 1) * FPS
        else:
            n += 1
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv)
