#!/usr/bin/env python3
"""The mail carrier's wing wind, computed in numpy single precision.

Usage: wing_wind_oracle.py CASE...
Each CASE is "dx,dz": where a character stands from the carrier in the
ground plane. Prints one line per case: the case, a colon, the push and the
x and z velocity it adds.

d = sqrt(dx^2 + dz^2); within 60.0 the push is ((60 - d) / 60)^2 x 20.0,
else nothing; a = atan2(dx, dz), the angle from the carrier to it; the
velocity gains sin(a) x push in x and cos(a) x push in z.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

import numpy as np

F = np.float32


def wind(dx, dz):
    dx, dz = F(dx), F(dz)
    d = np.sqrt(F(dx * dx) + F(dz * dz), dtype=F)
    if not d < F(60.0):
        return F(0.0), F(0.0), F(0.0)
    r = F(F(F(60.0) - d) / F(60.0))
    push = F(F(r * r) * F(20.0))
    a = np.arctan2(dx, dz, dtype=F)
    return push, F(np.sin(a, dtype=F) * push), F(np.cos(a, dtype=F) * push)


def main(argv):
    for case in argv[1:]:
        dx, dz = (float(v) for v in case.split(","))
        push, vx, vz = wind(dx, dz)
        print("%s: %.9g %.9g %.9g" % (case, push, vx, vz))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
