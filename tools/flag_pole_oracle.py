#!/usr/bin/env python3
"""Expected island flag heights and lighthouse pole speeds, written out
independently in single precision.

The flag: raising on frames 0-100 and lowering on frames 0-40 with the
default constants (low 72.5, high 132.5, pause 110, raise length 100, pause
frame 55, pushes 15 and 70, lower length 40, lower push 16), each operation
rounded to single precision in the order the curves are written:
  raise n <= 15:  L + n*n*(M - L) / (A*S)
        n <= 55:  M + (n - S)^2 (M - L) / ((A - S) S)
        n <= 70:  M + (n - S)^2 (H - M) / ((T - S)(P - S))
        beyond:   H + (n - T)^2 (H - M) / ((T - S)((P - S) - (T - S)))
  lower n <= 16:  H - n*n*(H - L) / (G*F)
        beyond:   L - (n - F)^2 (H - L) / ((G - F) F)

The pole: started (speed 0, a kick of 0.065 on the first frame, 0.85 of it
on frame 30, an easing toward 0 between, then +0.0035 a frame from frame
48, at most 0.5) for 150 frames, then stopped: it slows by 0.001 a frame
below 0.1, eases toward 0.17 (fraction 0.4, step 0.001 to 1.0) until within
0.001, then eases back toward 0; 400 frames after the stop.

One line per value: "up N BITS", "down N BITS", "pole FRAME PHASE BITS",
BITS the hexadecimal bit pattern of the single-precision value.

  flag_pole_oracle.py OUT_FILE
"""
from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct  # noqa: E402
import sys  # noqa: E402


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def bits(x):
    return struct.unpack("I", struct.pack("f", x))[0]


L, H, M = f32(72.5), f32(132.5), f32(110.0)
T, S, A, P, F, G = 100, 55, 15, 70, 40, 16


def curve(base, d, span, den):
    sq = f32(f32(f32(d) * f32(d)) * span)
    return f32(base + f32(sq / f32(den)))


def up(n):
    if n <= A:
        return curve(L, n, f32(M - L), A * S)
    if n <= S:
        return curve(M, n - S, f32(M - L), (A - S) * S)
    if n <= P:
        return curve(M, n - S, f32(H - M), (T - S) * (P - S))
    return curve(H, n - T, f32(H - M), (T - S) * ((P - S) - (T - S)))


def down(n):
    if n <= G:
        return curve(H, n, f32(-f32(H - L)), G * F)
    return curve(L, n - F, f32(-f32(H - L)), (G - F) * F)


def add_calc(value, target, fraction, max_step, min_step):
    if value != target:
        step = f32(f32(target - value) * fraction)
        if step <= -min_step or step >= min_step:
            if step > max_step:
                step = max_step
            elif step < -max_step:
                step = -max_step
            value = f32(value + step)
            if step > 0.0:
                value = min(value, target)
            else:
                value = max(value, target)
        elif step > 0.0:
            value = min(f32(value + min_step), target)
        else:
            value = max(f32(value - min_step), target)
    return value


def pole():
    kick = f32(0.065)
    speed, counter, moving, phase = f32(0.0), 0, True, 0
    out = []
    for frame in range(150 + 400):
        if frame == 150:
            moving, phase = False, 0
        if moving:
            if counter > 47:
                speed = f32(speed + f32(0.0035))
            else:
                if counter == 0:
                    speed = kick
                elif counter == 30:
                    speed = f32(f32(0.85) * kick)
                else:
                    speed = add_calc(speed, f32(0.0), f32(0.09), f32(f32(0.09) * kick), f32(0.00001))
                counter += 1
        elif phase == 0:
            speed = f32(speed - f32(0.001))
            if speed < f32(0.1):
                phase = 1
        elif phase == 1:
            speed = add_calc(speed, f32(0.17), f32(0.4), f32(1.0), f32(0.001))
            if abs(f32(speed - f32(0.17))) < f32(0.001):
                phase = 2
                speed = f32(0.17)
        else:
            speed = add_calc(speed, f32(0.0), f32(0.4), f32(1.0), f32(0.001))
        speed = min(max(speed, 0.0), f32(0.5))
        out.append((frame, phase, speed))
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    lines = ["up %d %08x" % (n, bits(up(n))) for n in range(T + 1)]
    lines += ["down %d %08x" % (n, bits(down(n))) for n in range(F + 1)]
    lines += ["pole %d %d %08x" % (frame, phase, bits(v)) for frame, phase, v in pole()]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
