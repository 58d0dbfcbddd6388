#!/usr/bin/env python3
"""Expected frame-by-frame values of five room furniture pieces, written out
independently in single precision (every operation rounded to binary32, as
the game computes it).

  fan     the fan's spin speed: built off, switched on for 400 frames, then
          off for 400; eased toward 0.5 or 0 with fraction 0.02532059, max
          step 0.25, min step 0.0005.
  train   the toy train's running speed: built off, on for 300 frames
          (fraction 0x3CCF6D20), off for 300 (fraction 0x3D523180), max step
          0.25, min step 0.0005.
  moon    the moon: built switched off at 00:59:59 (turn (59 + 60 x 59) /
          600), switched on at once; each frame its level eases toward 1
          (fraction 0.3, max 0.3, min 0.0001), its speed is 0.5 x level x 2
          and its turn grows by 1.8204445, back to 0 once at or above
          65535; 36,100 frames, so the turn wraps once.
  screen  the folding screen's glow: its s16 counter from 32,700, 200 frames
          across the wrap to -32,768; the glow frame is the counter's
          remainder by 68 (sign of the counter) made non-negative, and the
          alpha its entry of the 68-frame fade table.
  morph   a lit miniature's palette: built on, switched off for 12 frames,
          then on for 12; the ratio moves 0.1 a frame toward the switch
          and each 5-bit channel is (on - off) x ratio + off, truncated.

One line per frame: the frame, then the bit patterns (hex) of the values,
then integers where the piece has them.

  furniture_timeline_oracle.py {fan,train,moon,screen,morph} OUT_FILE
"""
from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct  # noqa: E402
import sys


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def bits(x):
    return struct.unpack("I", struct.pack("f", x))[0]


def from_bits(b):
    return struct.unpack("f", struct.pack("I", b))[0]


def ease(value, target, fraction, max_step, min_step):
    """The game's eased approach: a fraction of the distance, at most
    max_step, at least min_step, never past the target."""
    if value == target:
        return value
    step = f32(f32(target - value) * fraction)
    if abs(step) >= min_step:
        step = max(-max_step, min(max_step, step))
    else:
        step = min_step if step > 0.0 else -min_step
    value = f32(value + step)
    if step > 0.0 and value > target:
        value = target
    if step <= 0.0 and value < target:
        value = target
    return value


def fan():
    k = f32(0.02532059)
    v = 0.0
    out = []
    for frame in range(1, 801):
        target = 0.5 if frame <= 400 else 0.0
        v = ease(v, target, k, 0.25, f32(0.0005))
        out.append("%d %08x" % (frame, bits(v)))
    return out


def train():
    up, down = from_bits(0x3CCF6D20), from_bits(0x3D523180)
    v = 0.0
    out = []
    for frame in range(1, 601):
        if frame <= 300:
            v = ease(v, 0.5, up, 0.25, f32(0.0005))
        else:
            v = ease(v, 0.0, down, 0.25, f32(0.0005))
        out.append("%d %08x" % (frame, bits(v)))
    return out


def moon():
    level = 0.0
    turn = f32(f32(59 + 60 * 59) / 600.0)
    step = f32(65536.0 / 36000.0)
    out = ["0 %08x %08x" % (bits(level), bits(turn))]
    for frame in range(1, 36101):
        level = ease(level, 1.0, f32(0.3), f32(0.3), f32(0.0001))
        speed = f32(f32(0.5 * level) * 2.0)
        turn = f32(turn + step)
        if turn >= 65535.0:
            turn = 0.0
        out.append("%d %08x %08x %08x %d" % (frame, bits(level), bits(speed), bits(turn), int(turn) & 0xFFFF))
    return out


FADE = ([255] * 4 + list(range(240, 75, -15)) + [75, 50, 35, 20, 5] + [0] * 28 +
        [5, 20, 35, 50, 75] + list(range(90, 241, 15)) + [255] * 4)


def screen():
    assert len(FADE) == 68 and FADE == FADE[::-1]
    counter = 32700
    out = []
    for frame in range(1, 201):
        counter = (counter + 1 + 0x8000) % 0x10000 - 0x8000
        g = abs(counter) % 68  # the remainder keeps the counter's sign
        out.append("%d %d %d %d" % (frame, counter, g, FADE[g]))
    return out


def palettes():
    """Sixteen off and on entries: every 5-bit channel value at both ends,
    bit 15 set where the off entry has it (and flipped in the on entry)."""
    off, on = [], []
    for i in range(16):
        a = [(i * 2) % 32, 31 - i, (i * 7) % 32]
        b = [31 - (i * 2) % 32, i, (i * 11 + 3) % 32]
        flag = 0x8000 if i % 3 == 0 else 0
        off.append(flag | a[2] << 10 | a[1] << 5 | a[0])
        on.append((flag ^ 0x8000) | b[2] << 10 | b[1] << 5 | b[0])
    return off, on


def blend(off, on, ratio):
    out = []
    for a, b in zip(off, on):
        v = a & 0x8000
        for shift in (0, 5, 10):
            x, y = (a >> shift) & 31, (b >> shift) & 31
            v |= (int(f32(f32(float(y - x) * ratio) + float(x))) & 31) << shift
        out.append(v)
    return out


def morph():
    off, on = palettes()
    ratio = 1.0  # built switched on
    out = ["0 %08x %s" % (bits(ratio), " ".join("%04x" % v for v in blend(off, on, ratio)))]
    for frame in range(1, 25):
        target = 0.0 if frame <= 12 else 1.0
        if ratio > target:
            ratio = max(target, f32(ratio - f32(0.1)))
        elif ratio < target:
            ratio = min(target, f32(ratio + f32(0.1)))
        out.append("%d %08x %s" % (frame, bits(ratio), " ".join("%04x" % v for v in blend(off, on, ratio))))
    return out


PIECES = {"fan": fan, "train": train, "moon": moon, "screen": screen, "morph": morph}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in PIECES:
        sys.stderr.write(__doc__)
        return 2
    with open(sys.argv[2], "w") as out:
        out.write("\n".join(PIECES[sys.argv[1]]()) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
