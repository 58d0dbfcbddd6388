#!/usr/bin/env python3
"""Expected views of the play camera, computed independently in numpy.

Usage: camera_oracle.py OUT CASE...
Each CASE is "cx,cy,cz,yaw,pitch,distance,fovy,near,far": the followed
centre, the camera's heading and pitch in degrees (heading 0 looks down -z),
its distance and its lens. OUT gets one line per case: the eye (3 numbers),
the heading as a 16-bit angle from math.atan2, the look-at matrix (16) and
the perspective matrix (16) in the row-vector layout (translation in the
last row) for a 4:3 screen.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math
import sys

import numpy as np


def rot_x(deg):
    a = math.radians(deg)
    return np.array([[1, 0, 0], [0, math.cos(a), -math.sin(a)], [0, math.sin(a), math.cos(a)]])


def rot_y(deg):
    a = math.radians(deg)
    return np.array([[math.cos(a), 0, math.sin(a)], [0, 1, 0], [-math.sin(a), 0, math.cos(a)]])


def look_at(eye, centre, up):
    f = centre - eye
    f = f / np.linalg.norm(f)
    s = np.cross(f, up)
    s = s / np.linalg.norm(s)
    u = np.cross(s, f)
    m = np.identity(4)
    m[0, :3], m[1, :3], m[2, :3] = s, u, -f
    m[:3, 3] = -m[:3, :3] @ eye
    return m.T  # row vectors


def perspective(fovy, aspect, near, far):
    cot = 1.0 / math.tan(math.radians(fovy) / 2)
    m = np.zeros((4, 4))
    m[0, 0] = cot / aspect
    m[1, 1] = cot
    m[2, 2] = (near + far) / (near - far)
    m[2, 3] = 2 * near * far / (near - far)
    m[3, 2] = -1
    return m.T


def main():
    out = []
    for case in sys.argv[2:]:
        cx, cy, cz, yaw, pitch, dist, fovy, near, far = (float(v) for v in case.split(","))
        centre = np.array([cx, cy, cz])
        # Behind the centre on +z, raised by the pitch, then turned by the heading
        # (a positive heading swings the eye toward -x).
        back = rot_y(-yaw) @ rot_x(-pitch) @ np.array([0.0, 0.0, dist])
        eye = centre + back
        d = centre - eye
        heading = int(round(math.atan2(d[0], d[2]) * 32768 / math.pi)) % 65536
        values = list(eye) + [heading]
        values += list(look_at(eye, centre, np.array([0.0, 1.0, 0.0])).flatten())
        values += list(perspective(fovy, 4.0 / 3.0, near, far).flatten())
        out.append(" ".join(repr(float(v)) for v in values))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
