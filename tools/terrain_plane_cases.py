#!/usr/bin/env python3
"""Random cases of the terrain's plane predicates with exact answers.

    terrain_plane_cases.py OUT SEED COUNT

Writes COUNT cases of each predicate to OUT, one a line: the predicate's
name, its float inputs (as exact hexadecimal floats) and the exact answer
computed with rational arithmetic. Cases whose deciding quantities lie
within 0.008 of zero are left out, so a correct single-precision answer
is the exact one.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import random
import struct
import sys
from fractions import Fraction as F

BAND = F(8, 1000)


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def rnd(rng, lo=-50.0, hi=50.0):
    return f32(rng.uniform(lo, hi))


def cross(ax, ay, bx, by):
    return ax * by - ay * bx


def clear(*qs):
    return all(q == 0 or abs(q) >= BAND for q in qs) and not any(0 < abs(q) < BAND for q in qs)


def away(*qs):
    return all(abs(q) >= BAND for q in qs)


def seg_cross(v):
    a1x, a1z, a2x, a2z, b1x, b1z, b2x, b2z = map(F, v)
    c1 = cross(a2x - a1x, a2z - a1z, b2x - a1x, b2z - a1z)
    c2 = cross(a2x - a1x, a2z - a1z, b1x - a1x, b1z - a1z)
    c3 = cross(b2x - b1x, b2z - b1z, a2x - b1x, a2z - b1z)
    c4 = cross(b2x - b1x, b2z - b1z, a1x - b1x, a1z - b1z)
    return away(c1, c2, c3, c4), int(c1 * c2 < 0 and c3 * c4 < 0)


def front(v):
    qx, qz, px, pz, nx, nz = map(F, v)
    d = (px - qx) * nx + (pz - qz) * nz
    return away(d), int(d >= 0)


def range_check(v):
    ax, az, bx, bz, px, pz = map(F, v)
    d1 = (px - ax) * (bx - ax) + (pz - az) * (bz - az)
    d2 = (px - bx) * (ax - bx) + (pz - bz) * (az - bz)
    return away(d1, d2), int(d1 >= 0 and d2 >= 0)


def circle(v):
    cx, cz, px, pz, r = map(F, v)
    q = r * r - ((px - cx) ** 2 + (pz - cz) ** 2)
    return away(q), int(q >= 0)


PAIRS = {0: (0, 1), 1: (0, 2), 2: (1, 2)}  # x-y, x-z, y-z


def proj(idx, p, q, r):
    i, j = PAIRS[idx]
    pq = cross(p[i], p[j], q[i], q[j])
    qr = cross(q[i], q[j], r[i], r[j])
    rp = cross(r[i], r[j], p[i], p[j])
    out1 = -rp * pq  # (p x r) * (p x q)
    out2 = -qr * rp  # (r x q) * (r x p)
    return (pq, qr, rp), (out1 <= 0 and out2 <= 0)


def triangle(v):
    idx = int(v[0])
    pts = [tuple(map(F, v[1 + 3 * k:4 + 3 * k])) for k in range(4)]
    pt = pts[3]
    p, q, r = [tuple(a - b for a, b in zip(vt, pt)) for vt in pts[:3]]
    order = [1, 0, 2] if idx == 3 else [idx]
    quantities = []
    for k in order:
        qs, ok = proj(k, p, q, r)
        quantities += qs
        if not ok:
            return away(*quantities), 0
    return away(*quantities), 1


def main():
    out, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    makers = {
        "cross": (seg_cross, lambda: [rnd(rng) for _ in range(8)]),
        "front": (front, lambda: [rnd(rng) for _ in range(4)] + [rnd(rng, -1, 1), rnd(rng, -1, 1)]),
        "range": (range_check, lambda: [rnd(rng) for _ in range(6)]),
        "circle": (circle, lambda: [rnd(rng) for _ in range(4)] + [rnd(rng, 0, 60)]),
        "triangle": (triangle, lambda: [float(rng.randrange(4))] + [rnd(rng, -20, 20) for _ in range(12)]),
    }
    lines = []
    for name, (judge, make) in makers.items():
        made = 0
        while made < count:
            v = make()
            if name == "triangle" and rng.random() < 0.5:
                # A point inside the triangle half the time, so both answers occur.
                w = [rng.random() for _ in range(3)]
                s = sum(w)
                v[10:13] = [f32(sum(w[k] * v[1 + 3 * k + c] for k in range(3)) / s) for c in range(3)]
            ok, want = judge(v)
            if not ok:
                continue
            lines.append(" ".join([name] + [float(x).hex() for x in v] + [str(want)]))
            made += 1
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
