#!/usr/bin/env python3
"""An independent model of one aquarium fish, in binary32 arithmetic: the
shared generator, the 16-bit sine and arc-tangent tables, the easing
routines, and one fish alone in its tank: the plain family's (the base
processes: rest, cruise, turn, bottom peck; the tank walls and rocks, the
current, the wall steering and the body wind) and the other families'
(their own processes and moves over the same walls and current), the
piranha's peck at the player, and several fish of one tank together with
the weed pass and the fish-to-fish pass (room_trace). It prints one line a
frame, the same lines the aquarium's trace test writes from the program, so
that the two can be compared bit for bit.

    aquarium_oracle.py --fish N --seed S [--frames F] [--flow-angle A]
                       [--player-area T] [--player X,Y,Z]

--fish        the fish (the plain family: 12, 17, 18, 19, 20, 24; the crucian
              carp: 0, 14; the carp: 2, 3, 11; the arowana: 25; the bass: 5-8;
              the fossil fish: 31; the sea fish: 22, 36, 43, 47; the sea
              bream: 37, 38; the catfish: 4, 9; the eel on its rails: 26)
--seed        the generator's state just before the fish is set up
--frames      frames to run (600)
--flow-angle  the tank's current angle (the aquarium actor's, kept fixed)
--player-area the tank the player stands at (-1: none)
--player      the player's position x,y,z (320,40,700)

Every float value is rounded to binary32 after each operation, as the
program computes it; the lines give floats as their bit patterns.
"""
import argparse
import math
import struct
import sys

import angle_ease

_F = struct.Struct("<f")
_I = struct.Struct("<I")


def f32(x):
    """x rounded to the nearest binary32."""
    return _F.unpack(_F.pack(x))[0]


def bits(x):
    return "%08X" % _I.unpack(_F.pack(x))[0]


def s16(v):
    return ((int(v) + 0x8000) & 0xFFFF) - 0x8000


def trunc(x):
    """C's float-to-int conversion: toward zero."""
    return int(x)


def cdiv(a, b):
    """C's integer division: toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


# ---- the generator: x := x * 1664525 + 1013904223 on 32 bits ---------------------------------

class Rng:
    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFF

    def qrand(self):
        self.x = (self.x * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.x

    def _unit(self):
        # The top 23 bits of the new state as the mantissa of a float in [1, 2).
        self.qrand()
        return _F.unpack(_I.pack((self.x >> 9) | 0x3F800000))[0]

    def fqrand(self):
        return f32(self._unit() - 1.0)

    def fqrand2(self):
        return f32(self._unit() - 1.5)


# ---- sine and arc tangent ---------------------------------------------------------------------

# sins: trunc(32767 sin(angle pi / 32768)) in double precision, for the
# unsigned 16-bit angle; coss likewise.
SINS = [trunc(32767.0 * math.sin(a * math.pi / 32768.0)) for a in range(65536)]
COSS = [trunc(32767.0 * math.cos(a * math.pi / 32768.0)) for a in range(65536)]
# The float nearest 1/32767: sin_s of a quarter turn is exactly 1.
INV_32767 = f32(3.0518509e-05)
# atntable: entry i = round(atan(i / 1024) 32768 / pi), 0 .. 0x2000.
ATN = [int(math.floor(math.atan(i / 1024.0) * 32768.0 / math.pi + 0.5)) for i in range(1025)]
assert ATN[:10] == [0, 10, 20, 31, 41, 51, 61, 71, 81, 92] and ATN[1020:] == [8172, 8177, 8182, 8187, 8192]


def sin_s(a):
    return f32(SINS[a & 0xFFFF] * INV_32767)


def cos_s(a):
    return f32(COSS[a & 0xFFFF] * INV_32767)


def atn(small, large):
    """The table entry for small / large (0 <= small <= large)."""
    if large == 0.0:
        return ATN[1024]
    index = f32(f32(f32(small / large) * 1024.0) + 0.5)
    if not (0.0 <= index <= 1024.0):
        return ATN[1024]
    return ATN[trunc(index)]


def atans_table(a, b):
    """The angle of the vector (a, b) from the a axis toward the b axis,
    by octant."""
    if b >= 0.0:
        if a >= 0.0:
            if a >= b:
                t = 0 if b == 0.0 else atn(b, a)
            else:
                t = 0x4000 - atn(a, b)
        elif b > -a:
            t = 0x4000 + atn(-a, b)
        else:
            t = 0x8000 - atn(b, -a)
    elif a < 0.0:
        if a <= b:
            t = 0x8000 + atn(-b, -a)
        else:
            t = 0xC000 - atn(-a, -b)
    elif a < -b:
        t = 0xC000 + atn(a, -b)
    else:
        t = 0x10000 - atn(-b, a)
    return s16(t)


def deg(d):
    """Degrees (a binary32) to an s16 angle, truncated."""
    return s16(trunc(f32(f32(182.04445) * d)))


# ---- easing ------------------------------------------------------------------------------------

def add_calc(value, target, fraction, max_step, min_step):
    if value == target:
        return value
    step = f32(f32(target - value) * fraction)
    if step > min_step or step < -min_step:
        step = max(-max_step, min(max_step, step))
        value = f32(value + step)
        if (step > 0.0 and value > target) or (step <= 0.0 and value < target):
            value = target
    elif step > 0.0:
        value = f32(value + min_step)
        value = min(value, target)
    else:
        value = f32(value - min_step)
        value = max(value, target)
    return value


def add_calc2(value, target, fraction, max_step):
    if value == target:
        return value
    step = f32(f32(target - value) * fraction)
    return f32(value + max(-max_step, min(max_step, step)))


def add_calc0(value, fraction, max_step):
    step = f32(value * fraction)
    return f32(value - max(-max_step, min(max_step, step)))


def add_calc_short_angle2(angle, target, fraction, max_step, min_step):
    """(new angle, the difference still left)."""
    angle = angle_ease.ease_angle(angle, target, lambda diff: trunc(f32(diff * fraction)), max_step, min_step)
    return angle, s16(target - angle)


# ---- the fish table (the plain family's rows) and the room ------------------------------------

# scale, body height, body length, swim height, speed min, speed range, speed
# keep, curve rate, push power, centre offset, wall margin, timer base, timer
# range, turn range, tank.
TABLE = {
    12: (0.01, 3, 10.6, 75, 0.75, 1.5, 0.94868, 0.2, 0.6, -4.5, -8, 480, 150, 8192, 2),
    17: (0.01, 3, 9.8, 75, 1, 1.5, 0.94868, 0.2, 0.5, -3.5, -7.5, 480, 120, 8192, 2),
    18: (0.01, 3.5, 9.3, 85, 0.75, 1, 0.94868, 0.2, 0.5, -3, -8, 540, 120, 8192, 2),
    19: (0.01, 2.5, 10.6, 80, 0.75, 1, 0.94868, 0.2, 0.7, -3, -9, 600, 140, 12743, 2),
    20: (0.01, 2.5, 8.8, 80, 0.5, 1, 0.94868, 0.2, 0.5, -4, -7, 660, 160, 8192, 2),
    24: (0.012, 4.2, 7, 75, 0.75, 1, 0.94868, 0.2, 0.4, -3.5, -6, 240, 240, 16384, 3),
    # The crucian carp family.
    0: (0.01, 3.8, 7.5, 74, 0.4, 0.45, 0.98995, 0.2, 0.4, -3.5, -6, 120, 120, 12743, 0),
    14: (0.01, 3.5, 6, 76, 0.35, 0.4, 0.98995, 0.4, 0.4, -3, -6, 100, 120, 8192, 0),
    # The carp family.
    2: (0.01, 6, 10.6, 80, 0.35, 0.3, 0.98995, 0.2, 0.6, -5, -9, 100, 150, 16384, 0),
    3: (0.01, 6, 10.7, 85, 0.35, 0.3, 0.98995, 0.2, 0.6, -5, -9, 100, 120, 16384, 0),
    11: (0.01, 4.8, 10.5, 102, 0.35, 0.3, 0.98995, 0.2, 0.7, -3.5, -9, 150, 120, 12743, 0),
    # The arowana.
    25: (0.013, 5, 13.4, 70, 0.5, 0.75, 0.98995, 0.2, 0.6, -4.5, -12, 240, 300, 10922, 3),
    # The bass family.
    5: (0.011, 3, 8, 85, 0.7, 0.5, 0.97468, 0.2, 0.3, -4, -6, 100, 100, 12743, 1),
    6: (0.011, 4.7, 9.8, 92, 0.7, 0.5, 0.97468, 0.2, 0.6, -5, -8, 150, 110, 12743, 1),
    7: (0.011, 5.5, 12, 90, 0.6, 0.5, 0.97468, 0.2, 0.8, -5.5, -10, 160, 120, 12743, 1),
    8: (0.01, 4.3, 6.1, 95, 0.7, 0.5, 0.97468, 0.2, 0.3, -3.5, -5, 80, 80, 12743, 1),
    # The fossil fish.
    31: (0.016, 7.1, 22.8, 65, 0.1, 0.3, 0.98995, 0.4, 0.85, -2.5, -20.5, 300, 420, 3640, 4),
    # The sea fish and the sea bream.
    22: (0.014, 6.2, 15, 80, 0.3, 1, 0.995, 0.1, 0.7, -6, -10, 120, 220, 7281, 4),
    36: (0.012, 4, 11.5, 80, 0.3, 0.8, 0.995, 0.1, 0.75, -6.5, -5, 160, 200, 4551, 4),
    43: (0.01, 5.3, 18.5, 80, 0.3, 1, 0.995, 0.1, 1.2, 0, -9, 120, 220, 7281, 4),
    47: (0.01, 4, 9.5, 80, 0.3, 0.8, 0.995, 0.1, 0.75, -3.5, -5, 160, 200, 4551, 4),
    37: (0.01, 6, 11.4, 90, 0.25, 0.35, 0.995, 0.2, 0.45, -6, -6.5, 120, 240, 5461, 4),
    38: (0.01, 5, 10.9, 95, 0.25, 0.45, 0.995, 0.2, 0.4, -5, -6, 120, 240, 5461, 4),
    # The catfish.
    4: (0.011, 6, 13.6, 63, 0.05, 0.075, 0.995, 0.4, 0.85, -2.5, -10, 600, 900, 10922, 1),
    9: (0.012, 7.6, 19.4, 65, 0.075, 0.15, 0.995, 0.4, 0.95, -6, -18, 720, 1000, 10922, 1),
    # The eel.
    26: (0.0095, 3.4, 15, 55, 0.2, 0.25, 0.98995, 0.6, 0.7, -13.5, -4, 60, 1120, 12743, 0),
}
TANKS = [(220.0, 40.0, 220.0), (420.0, 40.0, 220.0), (220.0, 40.0, 460.0), (420.0, 40.0, 460.0), (320.0, 40.0, 20.0)]
FLOW_STRENGTH = [f32(v) for v in (0.05, 0.06, 0.2, 0.05, 0.08)]

WALL_NX, WALL_PX, WALL_NZ, WALL_PZ, WALLS, TOUCH, TURN_POS, TURN_NEG = 2, 4, 8, 0x10, 0x1E, 0x20, 0x40, 0x80

F = {name: f32(v) for name, v in {
    "0.051317": 0.051317, "0.054258": 0.054258, "0.1591": 0.1591, "0.10557": 0.10557, "0.29289": 0.29289,
    "0.11989": 0.11989, "0.13397": 0.13397, "0.2": 0.2, "0.1": 0.1, "0.02": 0.02, "0.005": 0.005, "0.05": 0.05,
    "0.025": 0.025, "0.3": 0.3, "0.7": 0.7, "0.6": 0.6, "0.4": 0.4, "0.04": 0.04, "1.2": 1.2, "0.01": 0.01,
    "0.8": 0.8, "0.15": 0.15, "0.25": 0.25, "1.1": 1.1, "0.003": 0.003, "0.03": 0.03, "0.025996": 0.025996,
    "0.085309": 0.085309, "0.22540": 0.22540, "182.04445": 182.04445, "0.08": 0.08, "0.001": 0.001,
    "0.0035": 0.0035, "0.35": 0.35, "0.012741": 0.012741, "0.069395": 0.069395, "0.039807": 0.039807,
    "0.0025": 0.0025, "0.0005": 0.0005, "0.025321": 0.025321, "0.225403": 0.225403,
    "0.105573": 0.105573, "0.159104": 0.159104, "0.002": 0.002, "0.75": 0.75,
    "0.292893": 0.292893, "0.015114": 0.015114, "0.008": 0.008, "0.133975": 0.133975,
    "0.16": 0.16, "0.125": 0.125, "0.9": 0.9, "0.06": 0.06, "0.0382": 0.0382,
    "0.0274": 0.0274, "0.0140": 0.0140, "0.0821": 0.0821, "0.0177": 0.0177, "0.0126": 0.0126,
    "0.0625": 0.0625}.items()}


class Fish:
    def __init__(self, kind, rng, flow_angle=0, player_area=-1):
        row = TABLE[kind]
        (self.scale, self.body_height, self.body_length, self.swim_height, self.speed_min, self.speed_range,
         self.speed_keep, self.curve_rate, self.push_power, self.center_offset, self.wall_margin) = \
            [f32(v) for v in row[:11]]
        self.timer_base, self.timer_range, self.turn_range, self.tank = row[11:]
        self.kind, self.rng, self.flow_angle, self.player_area = kind, rng, flow_angle, player_area
        self.frame_counter = 0
        self.player = (320.0, 40.0, 700.0)
        self.repel = self.avoid = None
        self.pos = [0.0, 0.0, 0.0]
        self.vel = [0.0, 0.0, 0.0]
        self.flow = [0.0, 0.0, 0.0]
        self.check = [0.0, 0.0, 0.0]
        self.wall_dist = [0.0] * 4
        self.speed = self.target_speed = self.height_offset = self.pushed = self.draw_y = self.anim = 0.0
        self.pitch = self.yaw = self.roll = 0
        self.target_pitch = self.target_yaw = self.turn_step = self.bend = self.yaw_step = self.mode = 0
        self.timer = self.timer_max = self.wall_angle = self.flags = self.count = 0
        self.sway_amp = self.sway_phase = self.rest_yaw = self.bob_phase = self.wind0 = self.wind1 = 0
        self.touch_angle = 0
        self.process = "normal"
        self.setup()

    # -- set-up: the record's place, then the family's constructor -----------------------------
    def new_timer(self):
        return s16(self.timer_base + trunc(f32(self.rng.fqrand() * self.timer_range)))

    def setup(self):
        r = self.rng
        c = TANKS[self.tank]
        self.pos = [c[0], f32(self.swim_height + f32(10.0 * r.fqrand2())), c[2]]
        self.flags = 1
        # The skeleton's part; the fish faces -x until its own heading is set.
        self.timer = self.timer_max = self.new_timer()
        self.pitch, self.yaw, self.roll = 0, s16(0xC000), 0
        self.flow = [0.0, 0.0, 0.0]
        # The swimming part.
        self.speed = f32(2.0 * r.fqrand())
        a = s16(r.qrand())
        self.vel[0] = f32(cos_s(a) * self.speed)
        self.vel[2] = f32(sin_s(a) * self.speed)
        self.yaw = self.target_yaw = a
        if self.kind in (4, 9):
            self.height_offset = 0.0
        elif self.kind == 27:
            self.height_offset = f32(5.0 * r.fqrand())
        else:
            self.height_offset = f32(10.0 * r.fqrand2())
        self.vel[1] = 0.0
        self.draw_y = 0.0
        self.bob_phase = s16(r.qrand())
        self.process = "normal"
        self.mode = 0

    # -- random helpers ------------------------------------------------------------------------
    def rnd_ex(self):
        d = f32(2.0 * self.rng.fqrand2())
        e = self.rng.fqrand()
        if e > f32(d * d):
            root = f32(math.sqrt(e))
            d = -root if d < 0.0 else root
        return d

    def rnd_ex_f(self, b):
        return f32(f32(b * f32(self.rnd_ex() + 1.0)) / 2.0)

    def rnd_ex_fx(self, b):
        return f32(f32(b * self.rnd_ex()) / 2.0)

    # -- walls -----------------------------------------------------------------------------------
    def pos_wall_check(self, x, z):
        c = TANKS[self.tank]
        m = self.wall_margin
        hx = f32((180.0 if self.tank == 4 else 45.0) + m)
        hz_far = f32((5.0 if self.tank == 4 else 45.0) + m)
        hz_near = f32(45.0 + m)
        b = 0
        if x > f32(c[0] + hx):
            b |= 4
        elif x < f32(c[0] - hx):
            b |= 2
        if z > f32(c[2] + hz_far):
            b |= 8
        elif z < f32(c[2] - hz_near):
            b |= 0x10
        return b

    def wall_check(self):
        x = f32(self.pos[0] + f32(30.0 * sin_s(self.yaw)))
        z = f32(self.pos[2] + f32(30.0 * cos_s(self.yaw)))
        return self.pos_wall_check(x, z) != 0

    def set_check(self):
        o = self.center_offset
        self.check = [f32(self.pos[0] + f32(o * sin_s(self.yaw))), self.pos[1],
                      f32(self.pos[2] + f32(o * cos_s(self.yaw)))]

    def bg_check(self):
        m = self.wall_margin
        fx = fz = 1.0
        if self.mode in (0, 1, 2, 11) and m < 0.0:
            b = f32(0.5 + f32(0.5 * abs(cos_s(self.bend))))
            fx = f32(F["0.3"] + f32(f32(F["0.7"] * abs(sin_s(self.yaw))) * b))
            fz = f32(F["0.3"] + f32(f32(F["0.7"] * abs(cos_s(self.yaw))) * b))
        elif self.mode in (7, 9, 10):
            b = f32(F["0.6"] + f32(F["0.4"] * abs(cos_s(self.bend))))
            fx = f32(F["0.6"] + f32(f32(F["0.4"] * abs(sin_s(self.yaw))) * b))
            fz = f32(F["0.6"] + f32(f32(F["0.4"] * abs(cos_s(self.yaw))) * b))
        c = TANKS[self.tank]
        if self.tank < 4:
            hx = f32(54.0 + f32(m * fx))
            hpz = hnz = f32(54.0 + f32(m * fz))
        else:
            hx = f32(229.0 + f32(m * fx))
            hpz = f32((9.0 if self.kind == 43 else 14.0) + f32(m * fz))
            hnz = f32(30.0 + f32(m * fz))
        self.flags &= ~WALLS
        self.wall_angle = 0
        self.set_check()
        if self.check[0] > f32(c[0] + hx):
            self.pos[0] = f32(self.pos[0] - f32(self.check[0] - f32(c[0] + hx)))
            self.flags |= WALL_PX
        elif self.check[0] < f32(c[0] - hx):
            self.pos[0] = f32(self.pos[0] + f32(f32(c[0] - hx) - self.check[0]))
            self.flags |= WALL_NX
        if self.check[2] > f32(c[2] + hpz):
            self.pos[2] = f32(self.pos[2] - f32(self.check[2] - f32(c[2] + hpz)))
            self.flags |= WALL_PZ
        elif self.check[2] < f32(c[2] - hnz):
            self.pos[2] = f32(self.pos[2] + f32(f32(c[2] - hnz) - self.check[2]))
            self.flags |= WALL_NZ
        self.set_check()
        self.wall_dist = [f32(self.check[0] - f32(c[0] - hx)), f32(f32(c[0] + hx) - self.check[0]),
                          f32(self.check[2] - f32(c[2] - hnz)), f32(f32(c[2] + hpz) - self.check[2])]
        if self.tank < 4 and self.kind != 26:
            self.rock_check(fx, fz)
        w = 0
        if self.flags & WALL_NX:
            w = s16(0xC000)
        elif self.flags & WALL_PX:
            w = 0x4000
        x_wall = (self.flags & (WALL_NX | WALL_PX)) != 0
        if self.flags & WALL_NZ:
            w = s16(0x7FFF - cdiv(w, 2)) if x_wall else s16(0x8000)
        elif self.flags & WALL_PZ:
            w = cdiv(w, 2) if x_wall else 0
        self.wall_angle = w

    def rock_check(self, fx, fz):
        c = TANKS[self.tank]
        cx, cz = c[0], c[2]
        if self.tank == 0:
            box = (cx - 20, cx + 1000, cz - 1000, cz - 25)
            top = 85.0
        elif self.tank == 1:
            box = (cx - 5, cx + 1000, cz - 1000, cz - 10)
            top = f32(75.0 - f32(5.0 * cos_s(deg(f32(f32(180.0 * f32(self.check[0] - f32(cx - 5.0))) / 70.0)))))
        elif self.tank == 2:
            box = (cx - 1000, cx - 5, cz - 1000, cz - 20)
            top = 80.0
        else:
            box = (cx - 20, cx + 1000, cz - 1000, cz - 5)
            top = 75.0
        x_from, x_to, z_from, z_to = (f32(v) for v in box)
        up = f32(top - self.pos[1])
        if up <= 0.0:
            return
        m = self.wall_margin
        px_hi = f32(x_to - f32(self.pos[0] + f32(m * fx)))
        px_lo = f32(x_from - f32(self.pos[0] - f32(m * fx)))
        pz_hi = f32(z_to - f32(self.pos[2] + f32(m * fz)))
        pz_lo = f32(z_from - f32(self.pos[2] - f32(m * fz)))
        if not (px_hi > 0.0 and pz_hi > 0.0 and px_lo < 0.0 and pz_lo < 0.0):
            return
        if px_hi > -px_lo:
            push_x = px_lo
            if not self.flags & WALL_NX:
                self.flags |= WALL_PX
        else:
            push_x = px_hi
            if not self.flags & WALL_PX:
                self.flags |= WALL_NX
        if pz_hi > -pz_lo:
            push_z = pz_lo
            if not self.flags & WALL_NZ:
                self.flags |= WALL_PZ
        else:
            push_z = pz_hi
            if not self.flags & WALL_PZ:
                self.flags |= WALL_NZ
        if min(abs(push_x), abs(push_z)) > up and self.mode != 10:
            self.pos[1] = f32(self.pos[1] + up)
            if self.mode == 3:
                self.target_pitch = 0x2000
        elif abs(push_x) > abs(push_z):
            self.pos[2] = f32(self.pos[2] + push_z)
        else:
            self.pos[0] = f32(self.pos[0] + push_x)

    # -- the current and the wall steering ---------------------------------------------------------
    def flow_vec(self):
        c = TANKS[self.tank]
        d = [f32(self.pos[i] - c[i]) for i in range(3)]
        hd = f32(math.sqrt(f32(f32(d[0] * d[0]) + f32(d[2] * d[2]))))
        a = f32(F["0.2"] + f32(F["0.1"] * sin_s(deg(f32(hd / 2.0)))))
        v = [f32(cos_s(deg(f32(6.0 * d[0]))) * a),
             f32(f32(cos_s(deg(f32(f32(180.0 * d[1]) / 70.0))) * a) / 2.0),
             f32(cos_s(deg(f32(6.0 * d[2]))) * a)]
        theta = atans_table(d[2], d[0])
        u = 2.0 if self.tank == 2 else 1.5
        v[0] = f32(v[0] + f32(cos_s(s16(theta + self.flow_angle)) * u))
        v[2] = f32(v[2] + f32(sin_s(s16(theta + self.flow_angle)) * u))
        cp = cos_s(self.pitch)
        v[0] = f32(v[0] * abs(f32(cp * cos_s(self.yaw))))
        v[2] = f32(v[2] * abs(f32(cp * sin_s(self.yaw))))
        if self.mode != 3:
            v[0] = f32(v[0] * cos_s(self.bend))
            v[2] = f32(v[2] * cos_s(self.bend))
        if self.tank == 4:
            v[2] = f32(v[2] + f32(0.5 * cos_s(s16(self.yaw + 0x4000))))
        elif self.tank == 2:
            v[0] = f32(v[0] - f32(F["0.02"] * abs(cos_s(self.yaw))))
            if abs(s16(self.yaw - 0x8000)) <= 18203:
                v[0] = min(v[0], -1.0)
        q = self.repel
        if q is not None:
            big = f32(f32(2.0 * self.body_length) + f32(q.body_length * (10.0 if self.tank == 4 else 5.0)))
            dd = [f32(self.pos[i] - q.pos[i]) for i in range(3)]
            dl = f32(math.sqrt(f32(f32(f32(dd[0] * dd[0]) + f32(dd[1] * dd[1])) + f32(dd[2] * dd[2]))))
            if 0.0 < dl < big:
                gap = f32(dl - big)
                k = f32(f32(f32(f32(q.push_power * gap) * gap) / f32(big * big)) / dl)
                v = [f32(v[i] + f32(dd[i] * k)) for i in range(3)]
        if self.tank == 2 and v[0] < 0.0:
            v[0] = f32(v[0] * F["1.1"])
        k = FLOW_STRENGTH[self.tank]
        for i in range(3):
            self.flow[i] = add_calc2(self.flow[i], f32(v[i] * k), 0.5, F["0.1"])

    def wall_heading(self):
        """The heading away from the walls nearer than 20 (None when none
        is): straight out of one wall, between two in a corner."""
        wd = self.wall_dist
        if not any(x < 20.0 for x in wd):
            return None
        w = 0
        if wd[1] < 20.0:
            w = 0x4000
        elif wd[0] < 20.0:
            w = s16(0xC000)
        if wd[3] < 20.0:
            w = cdiv(w, 2)
        elif wd[2] < 20.0:
            w = s16(0x8000) if w == 0 else s16(0x7FFF - cdiv(w, 2))
        return w

    def move_smooth(self):
        wd = self.wall_dist
        w = self.wall_heading()
        if w is None:
            return
        if (self.speed <= 0.0 and not any(x < 5.0 for x in wd)) or self.process == "peck":
            return
        diff = s16(self.yaw - w)
        if abs(diff) <= 0x1FFF:
            self.speed = add_calc0(self.speed, f32(F["0.1"] * cos_s(s16(2 * diff))), F["0.02"])
        if not (self.tank == 0 or self.mode in (10, 11) or self.kind == 25):
            return
        if abs(diff) > 0x3FFF or abs(self.yaw_step) > 0x71B:
            return
        k = 12.0 if diff > 0 else 5.0
        step = s16(cdiv(trunc(f32(f32(182.04445) * f32(f32(f32(self.speed * cos_s(diff)) * k) + 1.5))), 2))
        target = s16(w + 0x4000 if diff > 0 else w - 0x4000)
        # A resting crucian carp turns its rest heading, any other fish its target.
        if self.smooths_rest_yaw():
            self.rest_yaw, _ = add_calc_short_angle2(self.rest_yaw, target, F["0.13397"], step, 91)
        else:
            self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, target, F["0.13397"], step, 91)

    def smooths_rest_yaw(self):
        return False

    # -- the forward move --------------------------------------------------------------------------
    def fish_move(self):
        if self.kind == 24 and self.process != "peck":
            self.speed = f32(self.speed * self.speed_keep)
        else:
            self.speed = add_calc0(self.speed, f32(1.0 - self.speed_keep), F["0.025"])
        self.vel[0] = f32(sin_s(self.yaw) * self.speed)
        self.vel[2] = f32(cos_s(self.yaw) * self.speed)
        self.move_on()

    def move_on(self):
        """The forward move after the velocity across: height, the wall
        steering, the current, the position, y kept in 60..110."""
        climb = abs(f32(sin_s(self.pitch) * self.speed))
        self.vel[1] = add_calc(self.vel[1], climb if climb > F["0.1"] else F["0.1"], F["0.1"], F["0.1"], F["0.005"])
        self.pos[1] = add_calc2(self.pos[1], f32(self.swim_height + self.height_offset), F["0.1"], self.vel[1])
        self.move_smooth()
        self.flow_vec()
        self.pos[0] = f32(self.pos[0] + f32(self.flow[0] + self.vel[0]))
        self.pos[2] = f32(self.pos[2] + f32(self.flow[2] + self.vel[2]))
        self.pos[1] = f32(self.pos[1] + self.flow[1])
        self.pos[1] = min(max(self.pos[1], 60.0), 110.0)

    # -- the processes -----------------------------------------------------------------------------
    def ease_yaw_sway(self, fraction, max_step, min_step):
        t = s16(self.target_yaw + trunc(f32(sin_s(self.sway_phase) * self.sway_amp)))
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, t, fraction, max_step, min_step)

    def hide_angle(self):
        d = s16(trunc(f32(f32(45.0 * self.rng.fqrand()) * f32(182.04445))))
        if self.yaw > 0 or (self.tank == 2 and self.rng.fqrand() < F["0.8"]):
            return s16(0x4000 - d if self.yaw <= 0x4000 else 0x4000 + d)
        return s16(-0x4000 + d if self.yaw >= -0x3FFF else -0x4000 - d)

    def steer_off_wall(self):
        """At speed into a wall: the target 0x5000 off it, no sway."""
        w = self.wall_angle
        self.target_yaw = s16(w + 0x5000 if s16(self.yaw - w) > 0 else w - 0x5000)
        self.sway_amp = 0

    def rest_heading(self, fraction, max_step):
        """The heading a rest ends in: along the wall the fish is at, else
        a hiding angle eased toward its target."""
        self.rest_yaw = self.hide_angle()
        if self.flags & WALLS:
            w = self.wall_angle
            self.rest_yaw = s16(w + 0x4000 if s16(self.target_yaw - w) > 0 else w - 0x4000)
        else:
            self.rest_yaw, _ = add_calc_short_angle2(self.rest_yaw, self.target_yaw, fraction, max_step, 91)

    def drift_rest_init(self, fraction):
        """A rest that drifts on at a slow speed."""
        self.rest_heading(fraction, 1365)
        self.target_speed = min(self.speed, max(self.speed_min, F["0.1"]))
        self.speed_aux = 0.0
        self.process = "rest"

    def rest_init(self):
        self.rest_yaw = self.hide_angle()
        if self.tank == 2 and self.yaw < 0 and self.rest_yaw > 0:
            self.target_speed = max(self.speed_min, F["1.2"])
        self.process = "rest"

    def rest(self):
        self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, self.rest_yaw, F["0.054258"], 682, 45)
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.1591"], 910, 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.1591"], 910, 45)
        if self.tank != 2:
            return
        if self.target_yaw < 0:
            self.timer = s16(self.timer - 1)
        else:
            self.speed = add_calc2(self.speed, self.target_speed, F["0.1"], F["0.05"])
            self.target_speed = add_calc0(self.target_speed, F["0.05"], F["0.1"])

    # The cruise's set-up, in three steps every family takes in this order
    # (each draws from the generator), with its own numbers.
    def pick_cruise_speed(self, faster=None):
        """Picks the cruise's speed (faster() runs first when it is above
        the current one); returns its share of the top speed."""
        t = f32(self.speed_min + f32(self.speed_range * self.rng.fqrand()))
        ratio = f32(t / max(f32(self.speed_min + self.speed_range), 1.0))
        if t > self.speed:
            if faster:
                faster()
            self.target_speed = t
        return ratio

    def cruise_height(self, ratio, pitch_of_climb):
        """A new height offset; pitch_of_climb(climb) is the pitch to aim
        at for the climb to it."""
        self.height_offset = f32(self.rnd_ex_fx(10.0) * ratio)
        climb = f32(f32(self.swim_height + self.height_offset) - self.pos[1])
        self.target_pitch = pitch_of_climb(climb)
        self.vel[1] = 0.0

    def cruise_heading(self, sway_straight, sway_curve, curve_step, nudge_target=False, phase_flip=False):
        """Mostly a random new heading, at least 0xE38 off the current yaw
        (nudge_target: the target moved on by 0xE38 instead), swaying by
        sway_straight degrees; else the heading bent on by curve_step,
        swaying by sway_curve. The sway starts on the side the fish turns
        from (phase_flip: the other side)."""
        yaw = self.yaw
        if self.rng.fqrand() > self.curve_rate:
            self.target_yaw = s16(self.target_yaw + trunc(self.rnd_ex_fx(f32(2.0 * self.turn_range))))
            left = s16(self.target_yaw - yaw)
            if abs(left) <= 3639:
                self.target_yaw = s16((self.target_yaw if nudge_target else yaw) + (0xE38 if left > 0 else -0xE38))
            self.sway_amp = deg(sway_straight)
        else:
            left = s16(self.target_yaw - yaw)
            self.target_yaw = s16(self.target_yaw + (curve_step if left > 0 else -curve_step))
            self.sway_amp = deg(sway_curve)
        ahead = s16(yaw - self.target_yaw) > 0
        self.sway_phase = 0 if ahead != phase_flip else s16(0x8000)
        self.flags &= ~(TURN_POS | TURN_NEG)

    def normal_init(self):
        ratio = self.pick_cruise_speed()
        self.cruise_height(ratio, lambda climb: s16(cdiv(atans_table(self.speed, climb), 16)))
        self.cruise_heading(f32(20.0 + f32(30.0 * ratio)), f32(f32(40.0 * ratio) + 30.0), 0xAAA)
        self.process = "normal"

    def normal(self):
        if self.sway_amp > 3640:
            cap = f32(0.5 * f32(f32(cdiv(self.sway_amp - 3640, 364) * F["0.04"]) + F["0.1"]))
            self.speed = add_calc(self.speed, self.target_speed, F["0.10557"], cap, F["0.05"])
        elif self.timer > self.timer_max - 10:
            self.speed = add_calc(self.speed, self.target_speed, F["0.29289"], 0.75, F["0.05"])
        self.cruise_ease((F["0.1591"], 227, 45), 1820, (F["0.1591"], 1137, 45), (F["0.1591"], 682, 45))
        if self.speed < F["0.01"] or (self.tank == 2 and self.speed < F["0.05"]):
            self.rest_init()
        elif self.speed > 1.0 and self.flags & WALLS:
            self.steer_off_wall()

    def turn_init(self):
        r = self.rng
        a = deg(f32(45.0 + f32(75.0 * r.fqrand())))
        spread = f32(f32(self.speed_min + self.speed_range) + 0.5)
        self.turn_step = deg(f32(7.5 + f32(f32(7.5 * f32(0.5 + self.speed)) / spread)))
        if self.flags & (TURN_POS | TURN_NEG):
            negative = (self.flags & TURN_NEG) != 0
        elif self.flags & WALLS:
            negative = s16(self.yaw - self.wall_angle) < 0
        elif self.flags & TOUCH:
            negative = s16(self.touch_angle - self.yaw) < 0
        else:
            negative = False
        self.turn_by(a, negative)
        if self.tank == 2:
            b = s16(self.target_yaw + 0x4000)
            if b > 0x6000:
                self.target_yaw = s16(0xE000)
            elif b >= -0x5FFF:
                self.target_yaw = s16(0xA000)
        self.target_speed = f32(self.speed_min + f32(F["0.7"] * self.speed_range))
        self.count = trunc(f32(1.0 + f32(3.0 * r.fqrand()))) if r.fqrand() < F["0.2"] else 0
        self.process = "turn"

    def turn_again_or_cruise(self, turn_init, normal_init):
        """A turn done with turns left: another when a wall is near, else a
        cruise; one turn fewer left."""
        if self.wall_check():
            turn_init()
        else:
            normal_init()
        self.count = s16(self.count - 1)

    def drift_speed(self):
        """The glide's and the rest's easing of the speed, by a step that
        itself eases up to 0.05."""
        self.speed_aux = add_calc2(self.speed_aux, F["0.05"], F["0.25"], F["0.025"])
        self.speed = add_calc2(self.speed, self.target_speed, F["0.1"], self.speed_aux)

    def cruise_ease(self, sway, phase_step, yaw, bend):
        """A cruise's easing: the sway dies out by sway (fraction, max and
        min step), its phase moves on by phase_step, the heading follows
        the swaying target by yaw and the bend follows the turn by bend."""
        self.sway_amp = add_calc_short_angle2(self.sway_amp, 0, *sway)[0]
        self.sway_phase = s16(self.sway_phase + phase_step)
        self.ease_yaw_sway(*yaw)
        self.bend = add_calc_short_angle2(self.bend, self.yaw_step, *bend)[0]

    def turn_ease(self, settle, sway, yaw, bend):
        """A turn's easing after the push: the target speed settles to the
        cruise's floor by settle (fraction, step), the sway dies out by the
        fraction sway, the heading follows the target by the fraction yaw
        at half the turn's rate, the bend follows by bend (fraction, max
        and min step)."""
        self.target_speed = add_calc2(self.target_speed, max(self.speed_min, 0.0), *settle)
        self.sway_amp, _ = add_calc_short_angle2(self.sway_amp, 0, sway, 455, 45)
        self.ease_yaw_sway(yaw, cdiv(self.turn_step, 2), 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, *bend)

    def turn_done(self):
        return abs(s16(self.yaw - self.target_yaw)) <= 363 and self.speed < F["0.1"]

    def turn_by(self, a, negative):
        """Moves the target on by the angle a, its sign turned when
        negative, and keeps the side turned to."""
        if negative:
            a = s16(-a)
        self.flags &= ~(TURN_POS | TURN_NEG)
        self.flags |= TURN_NEG if negative else TURN_POS
        self.target_yaw = s16(self.target_yaw + a)

    def wide_turn_init(self, arc, share, base, repeats, speed_share):
        """The crucian carp's and the arowana's turn: 45 to 45 + arc degrees
        away from a wall, on to the side turned to before, or away from a
        touch; its rate grows with the angle (share, base)."""
        r = self.rng
        a_deg = f32(45.0 + f32(arc * r.fqrand()))
        a = deg(a_deg)
        self.turn_step = abs(trunc(f32(F["182.04445"] * f32(f32(f32(share * a_deg) / 120.0) + base))))
        if self.flags & WALLS:
            negative = s16(self.yaw - self.wall_angle) < 0
        elif self.flags & (TURN_POS | TURN_NEG):
            negative = (self.flags & TURN_NEG) != 0
        elif self.flags & TOUCH:
            negative = self.touch_angle < self.yaw
        else:
            negative = False
        self.turn_by(a, negative)
        self.count = trunc(f32(1.0 + f32(repeats * r.fqrand()))) if r.fqrand() < F["0.2"] else 0
        self.speed_aux = 0.0
        self.target_speed = f32(self.speed_min + f32(speed_share * self.speed_range))
        self.process = "turn"

    def turn(self):
        if abs(self.yaw_step) > 3640:
            self.speed = add_calc(self.speed, self.target_speed, F["0.051317"], F["0.25"], F["0.05"])
        self.turn_ease((0.5, F["0.2"]), F["0.1591"], F["0.10557"], (F["0.11989"], 682, 45))
        if self.turn_done():
            if self.count > 0:
                self.turn_again_or_cruise(self.turn_init, self.normal_init)
            else:
                self.rest_init()

    def ground_height(self):
        c = TANKS[2]
        dx, dz = abs(f32(self.pos[0] - c[0])), abs(f32(self.pos[2] - c[2]))
        g = f32(f32(65.0 + f32(F["0.3"] * self.body_length)) - f32(F["0.15"] * max(dx, dz)))
        self.height_offset = f32(g - self.swim_height)

    def ground_peck_before_check(self):
        if self.process == "ground_peck":
            return self.count > 0
        if self.tank != 2:
            return False
        c = TANKS[2]
        dx, dz = f32(self.pos[0] - c[0]), f32(self.pos[2] - c[2])
        if not (self.pos[0] < c[0] + 20.0 and self.pos[2] > c[2] - 10.0):
            return False
        floor = f32(f32(75.0 + f32(0.5 * self.body_length)) - f32(F["0.15"] * max(abs(dx), abs(dz))))
        if not self.pos[1] < floor:
            return False
        return self.rng.fqrand() > F["0.2"]

    def ground_peck_init(self):
        self.ground_height()
        self.target_pitch = 0x2AAA
        self.timer = s16(2 * trunc(f32(15.0 + self.rnd_ex_f(30.0))))
        if self.process != "ground_peck":
            self.count = trunc(f32(3.0 + f32(2.0 * self.rng.fqrand())))
        else:
            self.count = s16(self.count - 1)
        self.target_speed = 0.5
        self.process = "ground_peck"

    def ground_peck(self):
        self.ground_height()
        self.flow = [f32(v * F["0.1"]) for v in self.flow]
        if self.pos[1] > f32(f32(self.swim_height + self.height_offset) + 4.0):
            self.target_pitch = max(self.target_pitch, 0x1C71)
            self.timer = s16(self.timer + 1)
            self.target_speed = add_calc2(self.target_speed, 0.5, F["0.6"], 0.5)
        elif s16(self.target_pitch - self.pitch) > 0:
            self.target_speed = add_calc2(self.target_speed, F["0.2"], 0.5, F["0.4"])
        elif self.speed > 0.0:
            self.speed = f32(-0.2)
        else:
            self.target_speed = add_calc0(self.target_speed, F["0.2"], F["0.1"])
        self.target_pitch = max(self.target_pitch, 0xAAA)
        self.speed = add_calc(self.speed, f32(cos_s(self.pitch) * self.target_speed), F["0.29289"], F["0.25"],
                              F["0.05"])
        self.rest()

    def peck_check(self):
        # The player carries nothing: of the plain family only the piranha
        # pecks, and only at the tank the player stands at.
        return self.player_area == self.tank and self.kind == 24

    def player_angle(self):
        """(heading, pitch, horizontal distance) to the point 40 above the
        player's position."""
        px, py, pz = self.player
        d = [f32(px - self.pos[0]), f32(f32(py + 40.0) - self.pos[1]), f32(pz - self.pos[2])]
        flat = f32(math.sqrt(f32(f32(d[0] * d[0]) + f32(d[2] * d[2]))))
        return atans_table(d[2], d[0]), atans_table(flat, -d[1]), flat

    def peck_wall_check(self):
        if not self.flags & WALLS or abs(s16(self.yaw - self.wall_angle)) > 0x1FFF:
            return False
        d = [f32(self.player[i] - self.pos[i]) for i in range(3)]
        return f32(math.sqrt(f32(f32(f32(d[0] * d[0]) + f32(d[1] * d[1])) + f32(d[2] * d[2])))) < 60.0

    def peck_init(self):
        r = self.rng
        self.vel[1] = 0.0
        a, p, d = self.player_angle()
        s = f32(self.speed_min + self.speed_range)
        if d < 20.0:
            s = f32(0.75 * s)
            self.target_speed = max(s, 0.5)
        if s > self.speed:
            self.target_speed = s
        left = s16(a - self.yaw)
        if abs(left) < self.turn_range:
            self.target_yaw = a
        else:
            self.target_yaw = s16(self.yaw + (self.turn_range if left > 0 else -self.turn_range))
        if p < 0:
            self.height_offset = f32(self.height_offset + f32(2.5 * r.fqrand()))
        else:
            self.height_offset = f32(self.height_offset - f32(2.5 * r.fqrand()))
        self.height_offset = max(-10.0, min(10.0, self.height_offset))
        self.sway_amp = deg(f32(20.0 + f32(f32(30.0 * s) / 8.0)))
        self.sway_phase = 0x4000 if r.qrand() & 0x8000 else s16(0xC000)
        self.flags &= ~(TURN_POS | TURN_NEG)
        self.process = "peck"

    def peck(self):
        r = self.rng
        if self.sway_amp > 2730:
            cap = f32(0.5 * f32(f32(cdiv(self.sway_amp - 3640, 364) * F["0.04"]) + F["0.1"]))
            self.speed = add_calc(self.speed, self.target_speed, F["0.13397"], cap, F["0.05"])
        elif self.timer > self.timer_max - 16:
            self.speed = add_calc(self.speed, self.target_speed, F["0.051317"], 0.5, F["0.05"])
        elif self.player_angle()[2] > 20.0:
            self.speed = add_calc2(self.speed, max(self.speed, F["0.4"]), F["0.25"], F["0.05"])
        self.cruise_ease((F["0.069395"], 136, 45), 1820, (F["0.1591"], 1137, 45), (F["0.1591"], 682, 45))
        if self.peck_wall_check():
            if r.fqrand() < F["0.9"]:
                self.speed = f32(-F["0.3"] - f32(F["0.3"] * r.fqrand()))
                self.timer = 10
            else:
                self.speed = -0.5
                self.timer = s16(cdiv(self.timer_base + trunc(f32(r.fqrand() * self.timer_range)), 8))
            self.timer_max = self.timer
            self.target_speed = 0.0

    # -- the frame -----------------------------------------------------------------------------------
    def process_and_move(self, pitch_max, level_max, tight=-1):
        """The frame's process, then a fish bent more than it turns (by
        more than tight) slows, the pitch eases to its aim and the aim
        back to level (by at most pitch_max and level_max), and it moves."""
        getattr(self, self.process)()
        if abs(self.yaw_step) < abs(self.bend) and abs(self.yaw_step) > tight:
            self.speed = add_calc2(self.speed, min(self.speed, F["0.2"]), F["0.2"], 0.5)
        self.pitch, _ = add_calc_short_angle2(self.pitch, self.target_pitch, F["0.051317"], pitch_max, 91)
        self.target_pitch, _ = add_calc_short_angle2(self.target_pitch, 0, F["0.051317"], level_max, 91)
        self.fish_move()

    def timer_ran_out(self, push_limit=20.0):
        """Counts the process timer down; a fish pushed about for push_limit
        body lengths runs it out at once. True when it ran out, with a new
        one set."""
        if self.pushed > f32(push_limit * self.body_length):
            self.pushed = 0.0
            self.timer = 0
        old = self.timer
        self.timer = s16(self.timer - 1)
        if old > 0:
            return False
        self.timer = self.timer_max = self.new_timer()
        return True

    def faces_wall_or_touch(self, wall_limit=5460, behind=0x7FFF):
        """True when a cruise heads into a wall or at what touched the fish:
        time for a turn, on a new timer."""
        if self.process == "normal" and (
                (self.flags & WALLS and abs(s16(self.yaw - self.wall_angle)) <= wall_limit) or
                (self.flags & TOUCH and abs(s16(self.touch_angle - self.yaw + behind)) <= 5460)):
            self.timer = self.timer_max = self.new_timer()
            return True
        return False

    def base_mv(self):
        if self.timer_ran_out():
            if self.peck_check():
                self.timer = self.timer_max = s16(cdiv(self.timer, 4))
                self.peck_init()
            elif self.wall_check():
                self.turn_init()
            elif self.ground_peck_before_check():
                self.ground_peck_init()
            else:
                self.normal_init()
        elif self.faces_wall_or_touch():
            self.turn_init()
        if self.mode == 10:
            self.draw_y = 0.0
            self.pos[1] = self.swim_height
        else:
            self.draw_y = f32(F["0.2"] * sin_s(self.bob_phase)) if self.tank == 2 else 0.0
        self.bob_phase = s16(self.bob_phase + 1820)
        self.process_and_move(910, 455)

    def frame(self):
        self.base_mv()
        self.bg_check()
        s = f32(self.speed_min + self.speed_range)
        if self.tank == 2:
            self.anim = f32(1.0 + f32(f32(3.0 * self.speed) / s))
        elif self.timer > self.timer_max - 10 and self.target_speed > 0.0:
            self.anim = f32(1.25 + f32(f32(4.0 * self.speed) / s))
        else:
            self.anim = add_calc2(self.anim, f32(f32(2.0 * self.speed) + 0.5), F["0.2"], F["0.1"])
        self.wind()

    def wind(self, fast=1.5, slow=0.5):
        """The body's two wind phases move on by fast and slow degrees and
        a random part (of up to 1 and 0.5 degrees)."""
        self.wind0 = s16(self.wind0 + trunc(f32(f32(182.04445) * f32(fast + self.rng.fqrand()))))
        self.wind1 = s16(self.wind1 + trunc(f32(f32(182.04445) * f32(slow + f32(0.5 * self.rng.fqrand())))))

    def wind_and_walls(self):
        """The sea tank's end of a frame: the wind, the walls, the body kept
        above the floor, the timer counted down."""
        self.wind()
        self.bg_check()
        floor = f32(55.0 - self.body_height)
        if self.pos[1] < floor:
            self.pos[1] = floor
        self.timer = s16(self.timer - 1)

    def line(self, frame):
        ints = [self.timer, self.timer_max, self.count, self.flags, self.wall_angle, self.yaw, self.pitch, self.bend,
                self.yaw_step, self.target_yaw, self.target_pitch, self.sway_amp, self.sway_phase, self.rest_yaw,
                self.turn_step, self.bob_phase, self.wind0, self.wind1]
        floats = (self.pos + [self.speed, self.target_speed, self.height_offset] + self.vel + self.flow +
                  [self.draw_y] + self.wall_dist + [self.anim])
        return "frame %d %s %s %s" % (frame, self.process, " ".join(str(v) for v in ints),
                                      " ".join(bits(v) for v in floats))


# ---- the crucian carp family (fish 0, 1, 14) ---------------------------------------------------

class AFish(Fish):
    """Cruises with a speed-dependent sway, never pecks or digs, rests along
    a wall or sideways to the camera, drifts on rather than stopping; its
    speed changes are limited by speed_aux."""

    def setup(self):
        Fish.setup(self)
        self.speed_aux = 0.0
        self.speed = self.speed_min
        self.burst = 0  # work_s3
        self.process = "normal"
        self.mode = 0

    def smooths_rest_yaw(self):
        return self.process == "rest"

    def afish_normal_init(self):
        ratio = self.pick_cruise_speed()
        self.cruise_height(ratio, lambda climb: max(-0x2AAA, min(0x2AAA, trunc(f32(f32(climb * -12.0) *
                                                                                   f32(182.04445))))))
        self.cruise_heading(f32(20.0 + f32(30.0 * ratio)), f32(30.0 + f32(40.0 * ratio)), 0xE38)
        self.speed_aux = 0.0
        self.process = "normal"

    def normal(self):
        if self.sway_amp > 3640:
            self.speed_aux = add_calc2(self.speed_aux, f32(f32(cdiv(self.sway_amp - 3640, 364) * F["0.003"]) +
                                                           F["0.03"]), 0.25, F["0.02"])
            self.speed = add_calc2(self.speed, self.target_speed, F["0.10557"], f32(0.5 * self.speed_aux))
        s = f32(self.speed_min + self.speed_range)
        step = trunc(f32(F["182.04445"] * f32(6.0 + f32(f32(4.0 * self.speed) / s))))
        self.cruise_ease((F["0.054258"], 136, 45), step, (F["0.054258"], 682, 45), (F["0.025996"], 682, 45))
        if self.speed < F["0.01"] and self.sway_amp <= 181:
            self.afish_rest_init()
        elif self.speed > 1.0 and self.flags & WALLS:
            self.steer_off_wall()

    def afish_turn_init(self):
        self.wide_turn_init(75.0, 4.0, 2.5, 3.0, 0.5)

    def turn(self):
        if abs(self.yaw_step) > 5461:
            self.speed_aux = add_calc2(self.speed_aux, F["0.15"], F["0.15"], F["0.1"])
            self.speed = add_calc(self.speed, self.target_speed, F["0.051317"], f32(0.5 * self.speed_aux), F["0.05"])
        self.turn_ease((F["0.15"], F["0.2"]), F["0.1591"], F["0.10557"], (F["0.085309"], 455, 45))
        if self.turn_done():
            if self.count > 0:
                self.burst = 10
                self.turn_again_or_cruise(self.afish_turn_init, self.afish_normal_init)
            else:
                self.afish_rest_init()

    def afish_rest_init(self):
        self.drift_rest_init(F["0.22540"])

    def rest(self):
        self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, self.rest_yaw, F["0.054258"], 682, 45)
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.1591"], 910, 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.1591"], 910, 45)

    def fish_move(self):
        if self.process == "turn" or self.yaw_step >= 3640:
            self.speed = add_calc2(self.speed, F["0.05"], f32(1.0 - self.speed_keep), F["0.001"])
        else:
            self.speed = add_calc2(self.speed, F["0.08"], f32(1.0 - self.speed_keep), F["0.005"])
        self.speed_aux = add_calc0(self.speed_aux, 0.5, F["0.01"])
        cp = cos_s(self.pitch)
        self.vel[0] = f32(f32(sin_s(self.yaw) * cp) * self.speed)
        self.vel[2] = f32(f32(cos_s(self.yaw) * cp) * self.speed)
        self.move_on()

    def base_mv(self):
        if self.timer_ran_out():
            self.burst = 10
            if self.wall_check():
                self.afish_turn_init()
            else:
                self.afish_normal_init()
        elif self.faces_wall_or_touch():
            self.burst = 10
            self.afish_turn_init()
        self.draw_y = 0.0
        self.bob_phase = s16(self.bob_phase + 1820)
        self.process_and_move(455, 182, tight=364)

    def frame(self):
        self.base_mv()
        self.bg_check()
        if self.burst > 0:
            self.burst -= 1
            self.anim = f32(1.5 + f32(f32(3.0 * f32(self.target_speed - self.speed)) /
                                      f32(self.speed_min + self.speed_range)))
        else:
            self.anim = add_calc2(self.anim, f32(f32(2.0 * self.speed) + 0.5), F["0.2"], F["0.1"])


# ---- the carp family (fish 2, 3, 11) ------------------------------------------------------------

class Koi(Fish):
    """Slow, heavy strokes: speed pushed only while the tail beats or the
    sway is large, a glide after most cruises and turns, its own wall
    steering, the current's vertical part at 5 %."""

    def setup(self):
        Fish.setup(self)
        self.process = "normal"
        self.speed = self.speed_min
        self.speed_aux = 0.0
        self.kick = 0.0   # draw_offset.x
        self.swing = 1.0  # draw_offset.z
        self.beat = 0     # work_s3
        self.mode = 9

    def smooths_rest_yaw(self):
        return self.process == "rest"

    def tail(self, kind):
        r = self.rng.fqrand()
        if kind == 0:
            self.beat, self.kick = 25 + trunc(f32(6.0 * r)), 6.5
        elif self.beat == 0:
            self.beat, self.kick = (20 + trunc(f32(4.0 * r)), 5.0) if kind == 1 else (45 + trunc(f32(6.0 * r)), 1.0)

    def koi_normal_init(self):
        k = self.pick_cruise_speed(faster=lambda: self.tail(0))
        self.cruise_height(k, lambda climb: max(-9102, min(9102, trunc(f32(f32(climb * -10.0) * F["182.04445"])))))
        self.cruise_heading(f32(f32(30.0 * k) + 20.0), f32(f32(40.0 * k) + 30.0), 3640, nudge_target=True,
                            phase_flip=True)
        self.speed_aux = 0.0
        self.process = "normal"

    def normal(self):
        if abs(self.sway_amp) > 3640 or self.beat > 0:
            self.speed_aux = add_calc2(self.speed_aux, f32(f32(cdiv(self.sway_amp - 3640, 364) * F["0.0035"]) +
                                                           F["0.03"]), F["0.35"], F["0.05"])
            self.speed = add_calc2(self.speed, self.target_speed, F["0.225403"], f32(0.5 * self.speed_aux))
        s = f32(self.speed_min + self.speed_range)
        step = trunc(f32(F["182.04445"] * f32(f32(f32(2.0 * self.speed) / s) + 3.0)))
        self.cruise_ease((F["0.012741"], 68, 22), step, (F["0.054258"], 455, 22), (F["0.054258"], 364, 22))
        if self.speed < F["0.01"] and self.sway_amp <= 181:
            self.glide_or_rest()
        elif self.speed > 1.0 and self.flags & WALLS:
            self.steer_off_wall()

    def glide_or_rest(self):
        if self.rng.fqrand() < F["0.8"]:
            self.target_speed = min(max(self.speed, F["0.05"]), 0.5)
            self.speed_aux = 0.0
            self.process = "glide"
        else:
            self.koi_rest_init()

    def kicked_turn_init(self):
        self.tail(1)
        self.koi_turn_init()

    def koi_turn_init(self):
        r = self.rng
        a = trunc(f32(f32(30.0 * r.fqrand()) * F["182.04445"])) + 10922
        share = f32(f32(f32(f32(f32(a * 360) / 65536.0) / 120.0) * 3.0) + 2.0)
        self.turn_step = abs(trunc(f32(F["182.04445"] * share)))
        if self.flags & WALLS:
            if s16(self.yaw - self.wall_angle) < 0:
                a = -a
        elif self.flags & (TURN_POS | TURN_NEG):
            a = abs(a) if self.flags & TURN_POS else -abs(a)
            self.flags &= ~(TURN_POS | TURN_NEG)
        elif self.flags & TOUCH:
            if s16(self.touch_angle - self.yaw) < 0:
                a = -a
        self.flags |= TURN_POS if a > 0 else TURN_NEG
        self.target_yaw = s16(self.target_yaw + a)
        self.count = trunc(f32(1.0 + f32(2.0 * r.fqrand()))) if r.fqrand() < F["0.2"] else 0
        self.speed_aux = 0.0
        self.target_speed = self.speed_min
        self.process = "turn"

    def turn(self):
        if abs(self.yaw_step) > 6371 or self.beat > 0:
            self.speed_aux = add_calc2(self.speed_aux, F["0.08"], F["0.2"], F["0.1"])
            self.speed = add_calc2(self.speed, self.target_speed, F["0.051317"], f32(0.5 * self.speed_aux))
        self.turn_ease((F["0.15"], F["0.2"]), F["0.159104"], F["0.105573"], (F["0.069395"], 227, 45))
        if abs(self.yaw_step) <= 363 and self.speed < F["0.1"]:
            if self.count > 0 and abs(self.bend) <= 363:
                self.turn_again_or_cruise(self.kicked_turn_init, self.koi_normal_init)
            else:
                self.glide_or_rest()

    def koi_rest_init(self):
        self.drift_rest_init(F["0.225403"])

    def rest(self):
        self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, self.rest_yaw, F["0.054258"], 682, 45)
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.069395"], 682, 22)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.054258"], 455, 22)
        self.drift_speed()
        self.target_speed = add_calc0(self.target_speed, F["0.02"], F["0.01"])

    def glide(self):
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.054258"], 364, 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.039807"], 227, 45)
        self.drift_speed()

    def move_smooth(self):
        wd = self.wall_dist
        w = self.wall_heading()
        if w is None:
            return
        if (self.speed <= 0.0 and not any(x < 10.0 for x in wd)) or self.process == "peck":
            return
        d = s16(self.yaw - w)
        if abs(d) <= 0x1FFF:
            self.speed = add_calc0(self.speed, f32(cos_s(s16(2 * d)) * F["0.05"]), F["0.0025"])
        if abs(d) <= 0x3FFF and abs(self.yaw_step) <= 2729:
            step = cdiv(s16(trunc(f32(F["182.04445"] * f32(f32(f32(self.speed * cos_s(d)) * 5.0) + 1.5)))), 2)
            target = s16(w + 0x4000 if d > 0 else w - 0x4000)
            if self.process == "rest":
                self.rest_yaw, _ = add_calc_short_angle2(self.rest_yaw, target, F["0.225403"], step, 91)
            else:
                self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, target, F["0.225403"], step, 91)

    def fish_move(self):
        if self.process in ("normal", "rest", "peck") or self.beat > 0:
            self.speed = add_calc0(self.speed, f32(1.0 - self.speed_keep), F["0.01"])
        else:
            self.speed = add_calc0(self.speed, f32(1.0 - self.speed_keep), F["0.0005"])
        self.speed_aux = add_calc0(self.speed_aux, 0.5, F["0.01"])
        cp = cos_s(self.pitch)
        self.vel[0] = f32(f32(sin_s(self.yaw) * cp) * self.speed)
        self.vel[2] = f32(f32(cos_s(self.yaw) * cp) * self.speed)
        climb = abs(f32(self.speed * sin_s(self.pitch)))
        self.vel[1] = add_calc(self.vel[1], climb if climb > F["0.1"] else F["0.1"], F["0.1"], F["0.1"], F["0.005"])
        self.pos[1] = add_calc2(self.pos[1], f32(self.swim_height + self.height_offset), F["0.1"], self.vel[1])
        self.move_smooth()
        self.flow_vec()
        self.pos[0] = f32(self.pos[0] + f32(self.flow[0] + self.vel[0]))
        self.pos[2] = f32(self.pos[2] + f32(self.flow[2] + self.vel[2]))
        self.pos[1] = f32(self.pos[1] + f32(F["0.05"] * self.flow[1]))
        self.pos[1] = min(max(self.pos[1], 60.0), 110.0)

    def base_mv(self):
        if self.timer_ran_out():
            if self.peck_check():
                raise NotImplementedError("the carp's peck at the player is not modelled")
            elif self.wall_check():
                self.kicked_turn_init()
            else:
                self.tail(0)
                self.koi_normal_init()
        elif self.faces_wall_or_touch():
            self.kicked_turn_init()
        self.bob_phase = s16(self.bob_phase + 1820)
        getattr(self, self.process)()
        if abs(self.bend) < abs(self.yaw_step) and abs(self.yaw_step) > 364:
            self.speed = add_calc2(self.speed, max(self.speed, F["0.1"]), F["0.2"], F["0.25"])
        self.pitch, _ = add_calc_short_angle2(self.pitch, self.target_pitch, F["0.025321"], 273, 9)
        self.target_pitch, _ = add_calc_short_angle2(self.target_pitch, 0, F["0.025321"], 91, 9)
        self.fish_move()

    def peck_check(self):
        # Fish 2 and 3 peck only at a player who carries the bait; the
        # traced player carries nothing.
        return False

    def frame(self):
        self.frame_counter = (self.frame_counter + 1) & 0xFFFFFFFF
        self.base_mv()
        self.bg_check()
        if self.process in ("rest", "glide") and self.frame_counter & 0xFF == 0:
            if self.rng.fqrand() < F["0.3"]:
                self.tail(2)
        s = f32(self.speed_min + self.speed_range)
        if self.beat > 0:
            self.beat -= 1
            push = f32(f32(max(f32(self.target_speed - self.speed), 0.0) * self.kick) / s)
            self.anim = add_calc2(self.anim, f32(push + F["0.15"]), 0.5, 0.5)
            self.swing = add_calc2(self.swing, f32(F["0.2"] + f32(f32(f32(s - self.target_speed) * F["0.8"]) / s)),
                                   0.5, F["0.1"])
        else:
            self.anim = add_calc2(self.anim, f32(f32(f32(2.0 * self.speed) / s) + F["0.3"]), F["0.2"], F["0.1"])
            self.swing = add_calc2(self.swing, 1.0, F["0.1"], F["0.025"])


# ---- the arowana (fish 25) -------------------------------------------------------------------------

class Arowana(Fish):
    """Glides on after most turns and when out of speed, sways slowly, and
    steers along the walls of any tank."""

    def setup(self):
        Fish.setup(self)
        self.speed_aux = 0.0
        self.process = "normal"
        self.mode = 0

    def aroana_normal_init(self):
        ratio = self.pick_cruise_speed()
        self.cruise_height(ratio, lambda climb: s16(cdiv(atans_table(self.speed, climb), 16)))
        self.cruise_heading(f32(10.0 + f32(20.0 * ratio)), f32(20.0 + f32(30.0 * ratio)), 0xE38)
        self.speed_aux = 0.0
        self.process = "normal"

    def glide_or_rest(self):
        if self.rng.fqrand() < F["0.8"]:
            self.target_speed = max(self.speed, F["0.2"])
            self.speed_aux = 0.0
            self.process = "glide"
        else:
            self.aroana_rest_init()

    def aroana_rest_init(self):
        self.target_speed = self.speed
        self.speed_aux = 0.0
        self.process = "rest"

    def normal(self):
        if self.sway_amp > 3640:
            self.speed_aux = add_calc2(self.speed_aux, f32(f32(cdiv(self.sway_amp - 3640, 364) * F["0.002"]) +
                                                           F["0.03"]), 0.25, F["0.02"])
            self.speed = add_calc2(self.speed, self.target_speed, F["0.10557"], f32(0.5 * self.speed_aux))
        elif self.timer > self.timer_max - 10:
            self.speed_aux = add_calc2(self.speed_aux, 0.25, F["0.2"], 0.5)
            self.speed = add_calc2(self.speed, self.target_speed, F["0.025321"], f32(0.5 * self.speed_aux))
        s = f32(self.speed_min + self.speed_range)
        step = trunc(f32(F["182.04445"] * f32(6.0 + f32(f32(4.0 * self.speed) / s))))
        self.cruise_ease((F["0.012741"], 68, 22), step, (F["0.054258"], 682, 45), (F["0.025996"], 682, 45))
        if self.speed < F["0.01"] and self.sway_amp <= 181:
            self.glide_or_rest()
        elif self.speed > 1.0 and self.flags & WALLS:
            self.steer_off_wall()

    def aroana_turn_init(self):
        self.wide_turn_init(55.0, 2.5, 2.0, 2.0, F["0.2"])

    def turn(self):
        if abs(self.yaw_step) > 4551:
            self.speed_aux = add_calc2(self.speed_aux, F["0.1"], F["0.15"], F["0.1"])
            self.speed = add_calc2(self.speed, self.target_speed, F["0.051317"], f32(0.5 * self.speed_aux))
        self.turn_ease((F["0.15"], F["0.2"]), F["0.1591"], F["0.10557"], (F["0.069395"], 227, 22))
        if self.turn_done():
            if self.count < 1:
                self.glide_or_rest()
            else:
                self.turn_again_or_cruise(self.aroana_turn_init, self.aroana_normal_init)

    def glide(self):
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.025996"], 227, 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.054258"], 227, 45)
        self.drift_speed()
        if self.frame_counter % 64 == 0 and self.rng.fqrand() < F["0.75"]:
            self.aroana_rest_init()

    def rest(self):
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.054258"], 455, 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.054258"], 364, 45)
        self.drift_speed()
        self.target_speed = add_calc0(self.target_speed, F["0.01"], F["0.001"])

    def fish_move(self):
        slow = self.process in ("turn", "glide") or self.yaw_step >= 3640
        self.speed = add_calc0(self.speed, f32(1.0 - self.speed_keep), F["0.001"] if slow else F["0.02"])
        self.speed_aux = add_calc0(self.speed_aux, 0.5, F["0.01"])
        self.vel[0] = f32(sin_s(self.yaw) * self.speed)
        self.vel[2] = f32(cos_s(self.yaw) * self.speed)
        self.move_on()

    def base_mv(self):
        if self.timer_ran_out():
            if self.wall_check():
                self.aroana_turn_init()
            else:
                self.aroana_normal_init()
        elif self.faces_wall_or_touch():
            self.aroana_turn_init()
        self.draw_y = 0.0
        self.bob_phase = s16(self.bob_phase + 910)
        self.process_and_move(910, 455, tight=364)

    def frame(self):
        self.frame_counter = (self.frame_counter + 1) & 0xFFFFFFFF
        self.base_mv()
        self.bg_check()
        self.anim = f32(0.5 + f32(f32(2.0 * self.speed) / f32(self.speed_min + self.speed_range)))
        self.wind()


# ---- the bass family (fish 5 to 8) -------------------------------------------------------------

WIDE = 0x200


def quarter_deg(d):
    return s16(cdiv(trunc(f32(F["182.04445"] * d)), 4))


def half_deg(d):
    return s16(cdiv(trunc(f32(F["182.04445"] * d)), 2))


class Bass(Fish):
    """An agility per fish scales acceleration and turns; friction holds the
    speed at a cruising floor; some cruises and turns sway widely; a turn
    without the wide sway is a dart."""

    def setup(self):
        Fish.setup(self)
        self.process = "normal"
        self.agility = 0.0 if self.kind == 7 else (0.5 if self.kind == 6 else 1.0)
        self.draw_y = self.agility  # draw_offset.y
        self.floor = 0.0  # draw_offset.x
        self.kick = 0.0   # draw_offset.z
        self.beat = 0     # work_s3
        self.speed_aux = 0.0
        self.mode = 11

    def tail(self, kind):
        if kind == 0:
            self.beat, self.kick = 15, 4.0
        elif self.beat == 0:
            self.beat, self.kick = 20, 3.0

    def set_wide(self, on):
        if on:
            self.flags |= WIDE
        else:
            self.flags &= ~WIDE

    def bass_normal_init(self):
        r, a = self.rng, self.agility
        e = f32(self.speed_min + f32(self.speed_range * r.fqrand()))
        k = f32(e / max(f32(self.speed_min + self.speed_range), 1.0))
        self.set_wide(r.fqrand() > F["0.25"] and not self.flags & WIDE)
        if e > self.speed:
            self.target_speed = e
            self.floor = f32(F["0.15"] + self.rnd_ex_fx(F["0.1"]))
            self.tail(0)
        steep = f32(-f32(10.0 + f32(2.0 * a)))
        self.cruise_height(k, lambda climb: max(-9102, min(9102, trunc(f32(f32(steep * climb) * F["182.04445"])))))
        wide = self.flags & WIDE
        self.cruise_heading(f32(f32((30.0 if wide else 15.0) * k) + 20.0),
                            f32(f32((40.0 if wide else 10.0) * k) + 30.0), 2730, nudge_target=True)
        self.speed_aux = 0.0
        self.process = "normal"

    def normal(self):
        a = self.agility
        s = f32(self.speed_min + self.speed_range)
        if (self.flags & WIDE and self.sway_amp > 3640) or self.beat > 0:
            b = f32(F["0.02"] + f32(F["0.03"] * a))
            d = f32(F["0.02"] * a)
            self.speed_aux = add_calc2(self.speed_aux, f32(b + f32(cdiv(self.sway_amp - 3640, 364) * f32(d + F["0.03"]))),
                                       f32(F["0.01"] + f32(F["0.04"] * a)), f32(d + F["0.01"]))
            fraction = f32(1.0 - f32(math.sqrt(f32(1.0 - b))))
            self.speed = add_calc(self.speed, self.target_speed, fraction, f32(0.5 * self.speed_aux), F["0.025"])
        if self.flags & WIDE:
            self.sway_amp, _ = add_calc_short_angle2(self.sway_amp, 0, F["0.159104"], quarter_deg(4.0), 45)
            self.sway_phase = s16(self.sway_phase + trunc(f32(F["182.04445"] * f32(f32(f32(3.0 * self.speed) / s) + 9.0))))
        else:
            self.sway_amp, _ = add_calc_short_angle2(self.sway_amp, 0, F["0.159104"], 227, 45)
            self.sway_phase = s16(self.sway_phase + 1820)
        f = f32(1.0 - f32(math.pow(f32(1.0 - f32(f32(0.25 * a) + 0.25)), 0.25)))
        self.ease_yaw_sway(f, quarter_deg(f32(f32(15.0 * a) + 10.0)), 22)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, f, quarter_deg(f32(f32(8.0 * a) + 7.0)), 22)
        if self.speed < F["0.01"]:
            self.bass_rest_init()
        elif self.speed > 1.0 and self.flags & WALLS:
            self.steer_off_wall()

    def kicked_turn_init(self):
        self.tail(1)
        self.bass_turn_init()

    def bass_turn_init(self):
        r, a = self.rng, self.agility
        t = trunc(f32(f32(75.0 * r.fqrand()) * F["182.04445"])) + 8192
        share = f32(f32(f32(f32(f32(4.0 * a) + 4.0) * f32(f32(t * 360.0) / 65536.0)) / 120.0) + 2.0)
        self.turn_step = s16(trunc(f32(F["182.04445"] * f32(share + a))))
        if self.flags & WALLS:
            if s16(self.yaw - self.wall_angle) < 0:
                t = -t
        elif self.flags & (TURN_POS | TURN_NEG):
            t = abs(t) if self.flags & TURN_POS else -abs(t)
        elif self.flags & TOUCH:
            if s16(self.touch_angle - self.yaw) < 0:
                t = -t
        self.flags |= TURN_POS if t > 0 else TURN_NEG
        self.target_yaw = s16(self.target_yaw + t)
        self.set_wide(r.fqrand() < F["0.25"] and not self.flags & WIDE)
        self.target_speed = f32(self.speed_min + f32(F["0.7"] * self.speed_range)) if self.flags & WIDE else 1.75
        self.floor = f32(F["0.15"] + self.rnd_ex_fx(F["0.1"]))
        self.count = trunc(f32(1.0 + f32(3.0 * r.fqrand()))) if r.fqrand() < F["0.2"] else 0
        self.speed_aux = 0.0
        self.process = "turn"

    def turn(self):
        a = self.agility
        if abs(self.yaw_step) > 3640:
            e = f32(F["0.01"] + f32(F["0.04"] * a))
            self.speed_aux = add_calc2(self.speed_aux, f32(F["0.05"] + f32(F["0.2"] * a)), e, e)
            self.speed = add_calc(self.speed, self.target_speed, F["0.051317"], f32(0.5 * self.speed_aux), F["0.05"])
        self.turn_ease((f32(F["0.1"] + f32(F["0.15"] * a)),
                        f32(F["0.05"] + f32(F["0.15"] * a))), F["0.159104"], F["0.105573"], (F["0.069395"], 455, 22))
        if self.turn_done():
            if self.count <= 0:
                self.bass_rest_init()
            else:
                self.turn_again_or_cruise(self.kicked_turn_init, self.bass_normal_init)

    def bass_rest_init(self):
        self.rest_heading(F["0.292893"], 4096)
        self.speed_aux = 0.0
        self.process = "rest"

    def rest(self):
        self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, self.rest_yaw, F["0.025996"], 455, 45)
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.069395"], 227, 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.069395"], 227, 45)

    def fish_move(self):
        a = self.agility
        self.speed = add_calc2(self.speed, self.floor, f32(1.0 - self.speed_keep), F["0.01"])
        self.vel[0] = f32(sin_s(self.yaw) * self.speed)
        self.vel[2] = f32(cos_s(self.yaw) * self.speed)
        climb = abs(f32(self.speed * sin_s(self.pitch)))
        self.vel[1] = add_calc(self.vel[1], climb if climb > F["0.1"] else F["0.1"], F["0.1"], F["0.1"], F["0.005"])
        target = f32(self.swim_height + self.height_offset)
        self.pos[1] = add_calc(self.pos[1], target, F["0.1"], self.vel[1], 0.0)
        if abs(f32(target - self.pos[1])) < F["0.008"]:
            self.target_pitch, _ = add_calc_short_angle2(self.target_pitch, 0, F["0.015114"],
                                                         half_deg(f32(f32(0.5 * a) + 1.0)), 9)
        self.move_smooth()
        self.flow_vec()
        self.pos[0] = f32(self.pos[0] + f32(self.flow[0] + self.vel[0]))
        self.pos[2] = f32(self.pos[2] + f32(self.flow[2] + self.vel[2]))
        self.pos[1] = f32(self.pos[1] + self.flow[1])
        self.pos[1] = min(max(self.pos[1], 60.0), 110.0)

    def frame(self):
        a = self.agility
        if self.timer_ran_out():
            if self.wall_check():
                self.kicked_turn_init()
            else:
                self.tail(0)
                self.bass_normal_init()
        elif self.faces_wall_or_touch(behind=0x8000):
            self.kicked_turn_init()
        self.bob_phase = s16(self.bob_phase + 1820)
        getattr(self, self.process)()
        if abs(self.yaw_step) < abs(self.bend):
            self.speed = add_calc2(self.speed, min(self.speed, 1.0), F["0.2"], 0.5)
        self.pitch, _ = add_calc_short_angle2(self.pitch, self.target_pitch, F["0.025321"], half_deg(f32(a + 3.0)), 9)
        self.target_pitch, _ = add_calc_short_angle2(self.target_pitch, 0, F["0.025321"],
                                                     half_deg(f32(f32(0.5 * a) + 2.0)), 9)
        self.fish_move()
        self.bg_check()
        s = f32(self.speed_min + self.speed_range)
        if self.beat > 0:
            self.beat -= 1
            push = f32(f32(f32(self.target_speed - self.speed) * self.kick) / s)
            self.anim = add_calc2(self.anim, f32(f32(1.75 + push) * f32(F["0.4"] + f32(F["0.7"] * a))), 0.5, 0.5)
        else:
            self.anim = add_calc2(self.anim, f32(f32(f32(2.0 * self.speed) + 0.5) * f32(F["0.6"] + f32(F["0.8"] * a))),
                                  F["0.2"], F["0.1"])


# ---- the fossil fish (fish 31) ---------------------------------------------------------------------

class Fossil(Fish):
    """One cruise for life: patrols the sea tank's length, turns back before
    the end walls, keeps its height, ignores the current; its turn rate
    rises slowly in a long turn and drops when the turn is done."""

    def setup(self):
        r = self.rng
        c = TANKS[self.tank]
        self.pos = [c[0], f32(self.swim_height + f32(10.0 * r.fqrand2())), c[2]]
        self.flags = 1
        self.timer = self.timer_max = self.new_timer()
        self.pitch, self.yaw, self.roll = 0, s16(0xC000), 0
        self.flow = [0.0, 0.0, 0.0]
        self.speed = self.target_speed = f32(self.speed_min + f32(self.speed_range * r.fqrand()))
        self.yaw = 0x4000 if r.fqrand() > 0.5 else s16(0xC000)
        self.target_yaw = self.yaw
        self.vel[1] = 0.0
        self.draw_y = 0.0
        self.bob_phase = s16(r.qrand())
        self.yaw_step = 0
        self.rest_yaw = 0
        self.timer = s16(self.timer_base + trunc(f32(r.fqrand() * self.timer_range)))
        self.mode = 1
        self.leg()
        self.bg_check()

    def leg(self):
        r = self.rng
        self.timer = s16(self.timer_base + trunc(f32(r.fqrand() * self.timer_range)))
        self.target_speed = f32(self.speed_min + f32(r.fqrand() * self.speed_range))
        self.process = "normal"

    def wall_smooth(self):
        wd, w = self.wall_dist, self.wall_angle
        if min(wd[0], wd[1]) < 40.0 and abs(self.bend) > 910:
            return
        e = s16(w + 0x4000) if s16(self.yaw - w) > 0 else s16(w - 0x4000)
        if s16(self.target_yaw - self.yaw) * s16(e - self.yaw) < -909:
            return
        self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, e, F["0.133975"], 455, 0)

    def normal(self):
        c = trunc(f32(f32(f32(abs(self.yaw_step) * 0.5) * self.turn_range) / 32749.0))
        c = max(c, 910)
        c = min(c, self.rest_yaw)
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.039807"], cdiv(c, 4), 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.025996"], quarter_deg(4.0), 45)
        wd = self.wall_dist
        end = f32(10.0 - f32(0.5 * self.wall_margin))
        if wd[0] < end:
            if self.target_yaw < 0:
                self.target_yaw = s16(self.yaw - 0x4000) if wd[2] > wd[3] else s16(self.yaw + 0x4000)
            else:
                self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, 0x4000, F["0.133975"], half_deg(25.0), 91)
        elif wd[1] < end:
            if self.target_yaw > 0:
                self.target_yaw = s16(self.yaw + 0x4000) if wd[2] > wd[3] else s16(self.yaw - 0x4000)
            else:
                self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, s16(0xC000), F["0.133975"],
                                                           half_deg(25.0), 91)
        elif self.flags & WALLS:
            self.wall_smooth()
        elif self.timer < 0:
            r = self.rng.fqrand()
            self.target_yaw = self.yaw
            d = trunc(f32(self.turn_range * r))
            if f32(f32(wd[3] - wd[2]) * cos_s(self.yaw)) < 0.0:
                self.target_yaw = s16(self.target_yaw + d)
            else:
                self.target_yaw = s16(self.target_yaw - d)
            self.timer = s16(self.timer_base + trunc(f32(self.rng.fqrand() * self.timer_range)))
            self.target_speed = f32(self.speed_min + f32(self.rng.fqrand() * self.speed_range))

    def frame(self):
        self.normal()
        self.pos[1] = add_calc2(self.pos[1], self.swim_height, 0.5, F["0.1"])
        if abs(self.yaw_step) <= 1820:
            self.rest_yaw, _ = add_calc_short_angle2(self.rest_yaw, 182, F["0.133975"], 227, 0)
        else:
            self.rest_yaw, _ = add_calc_short_angle2(self.rest_yaw, 3640, F["0.133975"], 45, 0)
        wd = self.wall_dist
        if min(wd[0], wd[1]) < 20.0:
            if abs(self.yaw_step) < abs(self.bend) and abs(self.bend) < deg(20.0):
                self.speed = add_calc2(self.speed, F["0.8"], F["0.25"], F["0.1"])
            else:
                self.speed = add_calc2(self.speed, F["0.35"], F["0.05"], F["0.05"])
        elif self.speed > self.target_speed:
            self.speed = add_calc2(self.speed, self.target_speed, F["0.1"], F["0.01"])
        else:
            self.speed = add_calc2(self.speed, self.target_speed, F["0.3"], F["0.02"])
        cb = cos_s(self.bend)
        c = cb if cb > 0.5 else 0.5
        step = f32(self.speed * f32(1.0 - f32(c * f32(f32(F["0.2"] * sin_s(self.wind0)) + F["0.2"]))))
        self.vel[0] = f32(sin_s(self.yaw) * step)
        self.vel[2] = f32(cos_s(self.yaw) * step)
        self.pos[0] = f32(self.pos[0] + self.vel[0])
        self.pos[2] = f32(self.pos[2] + self.vel[2])
        self.anim = f32(F["0.25"] + f32(F["0.75"] * self.speed))
        self.wind_and_walls()


# ---- the sea fish (22, 36, 43, 47) and the sea bream (37, 38) -------------------------------------

class SeaFish(Fish):
    """Long laps along the sea tank, turned back at random distances from
    its end walls and away from its side walls; the height follows a slow
    wave. Alone in the tank: no fish to keep clear of, none touched."""

    def setup(self):
        r = self.rng
        c = TANKS[self.tank]
        self.pos = [c[0], f32(self.swim_height + f32(10.0 * r.fqrand2())), c[2]]
        self.flags = 1
        y0 = s16(r.qrand())
        self.timer = self.timer_max = self.new_timer()
        self.pitch, self.yaw, self.roll = 0, s16(0xC000), 0
        self.flow = [0.0, 0.0, 0.0]
        self.speed = self.target_speed = f32(self.speed_min + f32(r.fqrand() * self.speed_range))
        self.yaw = self.target_yaw = y0
        self.height_offset = 0.0
        self.vel[1] = 0.0
        self.draw_y = 0.0
        self.bob_phase = s16(r.qrand())
        self.yaw_step = 0
        self.timer = self.timer_max = self.new_timer()
        self.mode = 2
        self.wave = 0  # work_s1
        self.speed_aux = 0.0
        self.constructed()

    def constructed(self):
        self.back_neg = self.back_pos = 15.0  # draw_offset.x, draw_offset.z
        self.leg()

    def leg(self):
        r = self.rng
        self.timer = self.timer_max = self.new_timer()
        self.target_speed = f32(self.speed_min + f32(r.fqrand() * self.speed_range))
        self.speed_aux = f32(F["0.15"] + self.rnd_ex_f(F["0.15"]))
        self.process = "normal"

    def steer(self):
        k = max(f32(self.speed / f32(self.speed_min + self.speed_range)), F["0.4"])
        m = max(trunc(f32(k * 5461.0)), 3640)
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.159104"], cdiv(m, 4), 45)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.085309"], 455, 45)

    def end_walls(self):
        """The turn-backs at the end walls; False when neither is near."""
        wd, half = self.wall_dist, f32(0.5 * self.wall_margin)
        if wd[0] < f32(self.back_neg - half):
            if self.target_yaw < 0:
                self.target_yaw = s16(self.yaw - 0x4000) if wd[2] > wd[3] else s16(self.yaw + 0x4000)
                self.new_back(far=True)
            else:
                self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, 0x4000, F["0.292893"], 1365, 91)
            return True
        if wd[1] < f32(self.limit_pos() - half):
            if self.target_yaw > 0:
                self.target_yaw = s16(self.yaw + 0x4000) if wd[2] > wd[3] else s16(self.yaw - 0x4000)
                self.new_back(far=False)
            else:
                self.target_yaw, _ = add_calc_short_angle2(self.target_yaw, s16(0xC000), F["0.292893"], 1365, 91)
            return True
        return False

    def limit_pos(self):
        return self.back_pos

    def new_back(self, far):
        d = f32(15.0 + f32(60.0 * self.rng.fqrand()))
        if far:
            self.back_pos = d
        else:
            self.back_neg = d

    def leg_end(self):
        r = self.rng.fqrand()
        self.target_yaw = self.yaw
        self.bend_course(r)

    def bend_course(self, r):
        wd = self.wall_dist
        d = trunc(f32(self.turn_range * r))
        if f32(f32(wd[3] - wd[2]) * cos_s(self.yaw)) < 0.0:
            self.target_yaw = s16(self.target_yaw + d)
        else:
            self.target_yaw = s16(self.target_yaw - d)
        self.timer = self.timer_max = self.new_timer()
        self.target_speed = f32(self.speed_min + self.rnd_ex_f(self.speed_range))

    def normal(self):
        self.steer()
        if self.end_walls():
            return
        if self.flags & WALLS:
            self.side_turn_init()
        elif self.timer < 0:
            self.leg_end()

    def side_turn_init(self):
        if abs(self.yaw_step) > 8192 or not self.side_turn_allowed():
            return
        w0 = self.wall_angle
        t = 30947 if self.flags & (WALL_NX | WALL_PX) else 17294
        w = s16(w0 + t) if s16(self.yaw - w0) > 0 else s16(w0 - t)
        if abs(s16(w - self.target_yaw)) > 8192:
            self.process = "turn"
        self.target_yaw = w

    def side_turn_allowed(self):
        return abs(self.target_yaw - self.wall_angle) <= 16384

    def turn(self):
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.069395"], 682, 22)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.054258"], 227, 45)
        if abs(self.yaw_step) <= 545:
            self.leg()

    def forward(self):
        self.vel[0] = f32(sin_s(self.yaw) * self.speed)
        self.vel[2] = f32(cos_s(self.yaw) * self.speed)
        self.flow_vec()
        self.pos[0] = f32(self.pos[0] + f32(self.flow[0] + self.vel[0]))
        self.pos[2] = f32(self.pos[2] + f32(self.flow[2] + self.vel[2]))

    def ease_pushed(self):
        self.pushed = min(add_calc0(self.pushed, F["0.25"], F["0.05"]), 1.0)

    def frame(self):
        getattr(self, self.process)()
        self.wave = s16(self.wave + trunc(f32(f32(f32(self.speed * self.rng.fqrand()) * 3.0) * F["182.04445"])))
        self.height_offset = f32(5.0 * sin_s(self.wave))
        target = f32(self.swim_height + self.height_offset)
        if self.flags & TOUCH:
            self.pos[1] = add_calc2(self.pos[1], target, F["0.02"], F["0.05"])
        else:
            self.pos[1] = add_calc2(self.pos[1], target, F["0.1"], F["0.1"])
        self.ease_pushed()
        if abs(self.bend) > 2730 and abs(self.yaw_step) < abs(self.bend):
            self.speed = add_calc2(self.speed, max(self.target_speed, F["0.8"]), 0.5, 0.25)
        elif self.timer < self.timer_max - 80:
            self.speed = add_calc2(self.speed, self.speed_aux, f32(1.0 - self.speed_keep), F["0.0025"])
        elif self.speed > self.target_speed:
            self.speed = add_calc2(self.speed, self.target_speed, F["0.1"], F["0.01"])
        else:
            self.speed = add_calc2(self.speed, self.target_speed, F["0.2"], F["0.02"])
        self.anim = f32(f32(self.speed * F["1.2"]) + 0.25)
        self.forward()
        self.wind_and_walls()


class SeaBream(SeaFish):
    """The sea fish's laps with a heading sway, a chance of a U-turn at a
    leg's end, and a slow-down as each turn starts."""

    def constructed(self):
        self.back_neg = 30.0  # draw_offset.x: both end walls
        self.back_pos = 0.0
        self.leg()

    def leg(self):
        if self.process == "turn":
            r = self.rng
            self.timer = self.timer_max = self.new_timer()
            self.target_speed = f32(self.speed_min + f32(self.speed_range * r.fqrand()))
        self.process = "normal"

    def limit_pos(self):
        return self.back_neg

    def new_back(self, far):
        self.back_neg = f32(30.0 + f32(80.0 * self.rng.fqrand()))

    def steer(self):
        m = trunc(f32(f32(f32(abs(self.yaw_step) * F["0.75"]) * self.turn_range) / 32749.0))
        m = max(910, min(4551, m))
        self.ease_yaw_sway(F["0.085309"], cdiv(m, 4), 22)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.039807"], 227, 22)

    def leg_end(self):
        r = self.rng.fqrand()
        self.target_yaw = self.yaw
        if self.rng.fqrand() < F["0.1"]:
            wd, yaw = self.wall_dist, self.yaw
            if (yaw < 0 and wd[2] > wd[3]) or (yaw >= 0 and wd[2] <= wd[3]):
                self.target_yaw = s16(yaw - 0x7000)
            else:
                self.target_yaw = s16(yaw + 0x7000)
            self.timer = self.timer_max = self.new_timer()
            self.target_speed = f32(self.speed_min + self.rnd_ex_f(self.speed_range))
        else:
            self.bend_course(r)

    def side_turn_allowed(self):
        return True

    def turn(self):
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.069395"], quarter_deg(15.0), 22)
        self.bend, _ = add_calc_short_angle2(self.bend, self.yaw_step, F["0.054258"], quarter_deg(5.0), 22)
        if abs(self.yaw_step) <= 545:
            self.leg()

    def frame(self):
        getattr(self, self.process)()
        step = f32(F["182.04445"] * f32(f32(f32(3.0 * self.rng.fqrand()) * self.speed) + F["0.1"]))
        self.wave = s16(self.wave + trunc(step))
        self.height_offset = f32(5.0 * sin_s(self.wave))
        target = f32(self.swim_height + self.height_offset)
        if self.flags & TOUCH:
            self.pos[1] = add_calc2(self.pos[1], target, F["0.02"], F["0.05"])
        else:
            self.pos[1] = add_calc2(self.pos[1], target, F["0.1"], F["0.125"])
        if abs(self.yaw_step) > 3640:
            amp = max(trunc(f32(f32(5.0 * self.speed) * F["182.04445"])), 0)
            self.sway_amp, _ = add_calc_short_angle2(self.sway_amp, amp, F["0.133975"], 455, 91)
        elif self.flags & TOUCH:
            self.sway_amp, _ = add_calc_short_angle2(self.sway_amp, 910, F["0.051317"], 455, 45)
        else:
            amp = max(trunc(f32(f32(30.0 * self.speed) * F["182.04445"])), 0)
            self.sway_amp, _ = add_calc_short_angle2(self.sway_amp, amp, F["0.133975"], 910, 91)
        self.sway_phase = s16(self.sway_phase + 910)
        if abs(self.yaw_step) <= 10922 and abs(self.yaw_step) - abs(self.bend) > 909:
            self.speed_aux = add_calc0(self.speed_aux, F["0.1"], F["0.002"])
            self.speed = add_calc2(self.speed, F["0.16"], f32(1.0 - self.speed_keep), F["0.001"])
        else:
            self.speed_aux = add_calc2(self.speed_aux, F["0.05"], F["0.1"], F["0.005"])
            self.speed = add_calc2(self.speed, max(self.target_speed, self.speed_min), F["0.05"], self.speed_aux)
        self.forward()
        self.anim = f32(f32(self.speed * 1.5) + F["0.05"])
        self.ease_pushed()
        self.wind_and_walls()


# ---- the eel on its rails (fish 26) ----------------------------------------------------------

EEL_RAILS = [
    [(228, 57, 192), (231, 57, 203), (237, 57, 215), (245, 58, 225), (252, 59, 233), (254, 60, 245), (248, 60, 255),
     (238, 60, 256), (231, 60, 247), (222, 60, 240), (212, 60, 243), (203, 60, 249), (196, 60, 248), (191, 60, 241),
     (191, 60, 234), (187, 60, 223), (183, 60, 212), (181, 60, 203), (182, 57, 191), (187, 56, 183), (193, 56, 176),
     (201, 56, 172), (209, 56, 173), (216, 56, 176), (221, 56, 182)],
    [(228, 57, 192), (236, 57, 201), (244, 57, 204), (250, 58, 213), (254, 59, 225), (250, 60, 238), (243, 60, 242),
     (235, 60, 238), (226, 60, 233), (215, 60, 229), (205, 60, 228), (198, 60, 229), (191, 60, 227), (186, 60, 222),
     (181, 60, 216), (181, 60, 207), (184, 60, 196), (191, 60, 186), (201, 57, 177), (213, 56, 178)],
    [(228, 57, 192), (231, 57, 203), (229, 57, 213), (222, 58, 225), (212, 59, 226), (204, 60, 227), (197, 60, 230),
     (193, 60, 236), (195, 60, 246), (201, 60, 253), (212, 60, 256), (222, 60, 255), (237, 60, 254), (243, 60, 246),
     (240, 60, 232), (232, 60, 227), (223, 60, 225), (209, 60, 225), (198, 60, 220), (190, 60, 209), (187, 60, 196),
     (191, 60, 184), (197, 60, 178), (207, 59, 173), (221, 57, 180)],
]
EEL_TO_REVERSE = [(228, 57, 192), (236, 57, 201), (244, 57, 204), (250, 58, 213), (254, 59, 225), (250, 60, 238),
                  (243, 60, 242), (235, 60, 236), (226, 60, 228), (225, 60, 219), (228, 58, 208), (228, 57, 192)]
EEL_TO_NORMAL = [(228, 57, 192), (218, 56, 178), (204, 57, 176), (191, 58, 186), (184, 59, 196), (189, 60, 208),
                 (198, 60, 215), (205, 60, 224), (204, 60, 235), (196, 60, 242), (188, 60, 241), (183, 60, 233),
                 (180, 60, 219), (181, 60, 207), (184, 60, 196), (191, 59, 186), (204, 57, 176), (218, 56, 178),
                 (228, 57, 192)]


class Eel(Fish):
    """Follows its rails: forward round a loop, a crossing to backward
    travel, backward round a loop, a crossing back; the body wave's aims
    eased; no walls, current or player."""

    def setup(self):
        r = self.rng
        c = TANKS[self.tank]
        self.pos = [c[0], f32(self.swim_height + f32(10.0 * r.fqrand2())), c[2]]
        self.flags = 1
        self.timer = self.timer_max = self.new_timer()
        self.pitch, self.yaw, self.roll = 0, s16(0xC000), 0
        self.mode = 8
        self.pos = [225.0, 55.0, 185.0]
        self.timer = self.new_timer()
        self.s3, self.s4, self.s6 = 0, 1, 0
        self.draw_x = self.draw_z = 0.0
        self.draw_y = f32(0.1)
        self.target_pitch, self.s0, self.s5 = 4551, -546, 0
        self.speed = f32(0.05)
        self.speed_aux = 0.0
        self.bend2 = self.bend3 = 0
        self.yaw = 9102
        self.rail_move_init()

    def path(self):
        if self.process == "to_reverse":
            return EEL_TO_REVERSE
        if self.process == "to_normal":
            return EEL_TO_NORMAL
        return EEL_RAILS[self.s6]

    @staticmethod
    def point(path, i):
        return [float(v) for v in path[max(0, min(len(path) - 1, i))]]

    def aim(self, p):
        a = atans_table(f32(p[2] - self.pos[2]), f32(p[0] - self.pos[0]))
        self.target_yaw = add_calc_short_angle2(self.target_yaw, a, F["0.292893"], 455, 45)[0]

    def next_type(self):
        r = trunc(f32(3.0 * self.rng.fqrand()))
        r = min(r, 2)
        if r == self.s6:
            r = 0 if r == 2 else r + 1
        return r

    def rail_move_init(self):
        self.aim(self.point(EEL_RAILS[self.s6], self.s4))
        self.s3, self.s4 = 0, 1
        self.process = "rail_move"

    def to_reverse_init(self):
        self.aim(self.point(EEL_TO_REVERSE, self.s4))
        self.s3, self.s4 = 0, 1
        self.process = "to_reverse"

    def reverse_init(self):
        self.s3 = 0
        self.s4 = len(EEL_RAILS[self.s6]) - 1
        self.aim(self.point(EEL_RAILS[self.s6], self.s4))
        self.process = "reverse"

    def to_normal_init(self):
        self.s3, self.s4 = 0, 18
        self.aim(self.point(EEL_TO_NORMAL, 18))
        self.process = "to_normal"

    @staticmethod
    def chase(pos, target, max_distance):
        d = [f32(target[i] - pos[i]) for i in range(3)]
        length = f32(math.sqrt(f32(f32(f32(d[0] * d[0]) + f32(d[1] * d[1])) + f32(d[2] * d[2]))))
        if length > max_distance:
            rate = f32(max_distance / length)
            for i in range(3):
                pos[i] = f32(pos[i] + f32(d[i] * rate))
            return f32(length - max_distance)
        pos[:] = [f32(v) for v in target]
        return 0.0

    def reach(self, n):
        """Steps past a reached point; True when the process changed."""
        p = self.process
        if p == "rail_move":
            if self.s3 < n - 1:
                self.s3 += 1
            else:
                self.s3 = 0
                if self.rng.fqrand() > 0.5:
                    self.to_reverse_init()
                    return True
                self.s6 = self.next_type()
            now = len(EEL_RAILS[self.s6])
            self.s4 = 0 if self.s4 >= now - 1 else self.s4 + 1
        elif p == "to_reverse":
            if self.s3 > 10:
                self.s3 = 0
                self.s6 = self.next_type()
                self.reverse_init()
                return True
            self.s3 += 1
            self.s4 = 0 if self.s4 > 10 else self.s4 + 1
        elif p == "reverse":
            if self.s3 >= 2:
                self.s3 -= 1
            elif self.s3 == 1:
                self.s3 = 0
                if self.rng.fqrand() > 0.5:
                    self.to_normal_init()
                    return True
                self.s6 = self.next_type()
            else:
                self.s3 = n - 1
            now = len(EEL_RAILS[self.s6])
            self.s4 = now - 1 if self.s4 <= 0 else self.s4 - 1
        else:
            if self.s3 >= 2:
                self.s3 -= 1
            elif self.s3 == 1:
                self.s3 = 0
                self.s6 = self.next_type()
                self.rail_move_init()
                return True
            else:
                self.s3 = 18
            self.s4 = 18 if self.s4 <= 0 else self.s4 - 1
        return False

    def path_body(self):
        path = self.path()
        n = len(path)
        back = self.process == "to_reverse"
        s = self.speed
        e = max(cos_s(self.bend), 0.0)
        target = self.point(path, self.s4)
        d = [f32(target[i] - self.pos[i]) for i in range(3)]
        f = f32(math.sqrt(f32(f32(f32(d[0] * d[0]) + f32(d[1] * d[1])) + f32(d[2] * d[2]))))
        left = self.chase(self.pos, target, s)
        if left < F["0.008"]:
            if self.reach(n):
                return
            if f32(s - f) > 0.0:
                self.chase(self.pos, self.point(path, self.s4), f32(s - f))
        if self.s3 > n - 5 or self.s3 <= 2:
            self.target_pitch = add_calc_short_angle2(self.target_pitch, deg(f32(25.0)), F["0.051317"], 136, 0)[0]
        else:
            self.target_pitch = add_calc_short_angle2(self.target_pitch, deg(f32(30.0)), F["0.025321"], 45, 0)[0]
        self.s0 = add_calc_short_angle2(self.s0, -546, F["0.025321"], 4, 0)[0]
        self.aim(self.point(path, self.s4))
        amp = s16(trunc(f32(self.target_pitch * e)))
        if back:
            self.sway_amp = add_calc_short_angle2(self.sway_amp, amp, F["0.051317"], 136, 0)[0]
        else:
            self.sway_amp = add_calc_short_angle2(self.sway_amp, amp, F["0.105573"], 273, 0)[0]
        self.s5 = add_calc_short_angle2(self.s5, s16(trunc(f32(self.s0 * e))), F["0.051317"], 18, 0)[0]

    def frame(self):
        before = self.timer
        self.timer = s16(self.timer - 1)
        if before < 0:
            self.target_speed = f32(self.speed_min + self.rnd_ex_f(self.speed_range))
            self.timer = self.timer_max = self.new_timer()
            g = f32(self.target_speed / f32(self.speed_min + self.speed_range))
            self.target_pitch = s16(trunc(f32(f32(f32(75.0) * f32(182.04445)) * g)))
            self.s0 = s16(trunc(f32(f32(f32(-9.0) * f32(182.04445)) * g)))
            self.draw_y = f32(F["0.05"] + f32(F["0.1"] * self.rng.fqrand()))
        if self.timer > self.timer_max - 40:
            self.speed_aux = f32(F["0.1"] * cos_s(self.yaw_step))
            self.speed = add_calc2(self.speed, self.target_speed, F["0.15"], self.speed_aux)
        elif abs(self.yaw_step) < abs(self.bend):
            self.speed_aux = f32(F["0.05"] * cos_s(self.yaw_step))
            aim = f32(max(cos_s(self.yaw_step), 0.0) * self.draw_y)
            self.speed = add_calc2(self.speed, aim, F["0.025"], self.speed_aux)
        s = self.speed
        self.draw_x = add_calc2(self.draw_x, 0.0, F["0.025"], 0.5)
        self.draw_z = add_calc2(self.draw_z, 0.0, F["0.025"], 0.5)
        self.draw_x = f32(self.draw_x + f32(f32(sin_s(self.yaw) - sin_s(self.target_yaw)) * s))
        self.draw_z = f32(self.draw_z + f32(f32(cos_s(self.yaw) - cos_s(self.target_yaw)) * s))
        self.sway_phase = s16(self.sway_phase + self.s5)
        yaw_max = s16(cdiv(trunc(f32(f32(10.0 + f32(50.0 * max(s, F["0.01"]))) * f32(182.04445))), 4))
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.054258"], yaw_max, 45)
        self.bend = add_calc_short_angle2(self.bend, self.yaw_step, F["0.069395"], 227, 22)[0]
        self.bend2 = add_calc_short_angle2(self.bend2, self.bend, F["0.054258"], 227, 22)[0]
        self.bend3 = add_calc_short_angle2(self.bend3, self.bend2, F["0.039807"], 227, 22)[0]
        self.path_body()
        self.height_offset = add_calc2(self.height_offset, f32(F["0.04"] * self.sway_amp), F["0.25"], 91.0)


# ---- the catfish (fish 4, 9) -----------------------------------------------------------------

class Namazu(Fish):
    """Cruises with a wide slow sway, sweeps the ground head down, rests
    sideways to the camera, turns in place; its height follows the sloped
    floor."""

    def setup(self):
        r = self.rng
        c = TANKS[self.tank]
        self.pos = [c[0], f32(self.swim_height + f32(10.0 * r.fqrand2())), c[2]]
        self.flags = 1
        self.timer = self.timer_max = self.new_timer()
        self.pitch, self.yaw, self.roll = 0, s16(0xC000), 0
        self.flow = [0.0, 0.0, 0.0]
        self.speed = 0.0
        self.vel = [0.0, 0.0, 0.0]
        self.yaw = self.target_yaw = s16(r.qrand())
        self.height_offset = 0.0
        self.draw_y = 1500.0 if self.kind == 4 else 1700.0
        self.bob_phase = s16(r.qrand())
        self.yaw_step = self.yaw
        self.pos[2] = f32(self.pos[2] + 40.0)
        self.mode = 10
        self.head = self.head_aim = self.sweep = 0
        self.normal_init()

    def speed_pick(self):
        r = self.rng.fqrand()
        e = f32(self.speed_min + f32(self.speed_range * r))
        full = max(f32(self.speed_min + self.speed_range), 1.0)
        if e > self.speed:
            self.target_speed = e
        self.height_offset = 0.0
        self.vel[1] = 0.0
        self.flags &= ~(TURN_POS | TURN_NEG)
        return f32(e / full)

    def sway_side(self):
        self.sway_phase = s16(0x8000) if s16(self.yaw - self.target_yaw) <= 0 else 0

    def further_on(self, step):
        left = s16(self.target_yaw - self.yaw)
        self.target_yaw = s16(self.target_yaw + (-step if left <= 0 else step))

    def normal_init(self):
        q = self.speed_pick()
        if self.rng.fqrand() > self.curve_rate:
            self.target_yaw = s16(self.target_yaw + trunc(self.rnd_ex_fx(f32(2.0 * self.turn_range))))
            left = s16(self.target_yaw - self.yaw)
            if abs(left) <= 3639:
                self.target_yaw = s16(self.target_yaw + (-3640 if left <= 0 else 3640))
            self.sway_amp = deg(f32(f32(q * 40.0) + 30.0))
        else:
            self.further_on(2730)
            self.sway_amp = deg(f32(f32(q * 50.0) + 40.0))
        self.sway_side()
        self.process = "normal"

    def ground_init(self):
        q = self.speed_pick()
        self.further_on(2730)
        self.sway_amp = deg(f32(f32(q * 60.0) + 30.0))
        self.sway_side()
        self.process = "ground"

    def rest_init(self):
        self.rest_yaw = self.hide_angle()
        self.rest_yaw = add_calc_short_angle2(self.rest_yaw, self.target_yaw, F["0.292893"], 1820, 91)[0]
        self.process = "rest"

    def turn_init(self):
        b_deg = f32(30.0 + f32(self.rng.fqrand() * 60.0))
        b = trunc(f32(b_deg * f32(182.04445)))
        self.turn_step = deg(f32(f32(b_deg / 90.0) + 0.5))
        if self.flags & WALLS:
            negative = s16(self.yaw - self.wall_angle) < 0
        elif self.flags & (TURN_POS | TURN_NEG):
            negative = not self.flags & TURN_POS
        elif self.flags & TOUCH:
            negative = s16(self.touch_angle - self.yaw) < 0
        else:
            negative = False
        if negative:
            b = -b
        self.flags &= ~(TURN_POS | TURN_NEG)
        self.flags |= TURN_POS if b > 0 else TURN_NEG
        self.target_yaw = s16(self.target_yaw + b)
        self.target_speed = F["0.06"]
        self.process = "turn"

    def cruise_speed(self):
        if self.sway_amp > 3640:
            k = cdiv(self.sway_amp - 3640, 364)
            self.speed = add_calc2(self.speed, self.target_speed, F["0.0382"],
                                   f32(0.5 * f32(f32(k * F["0.02"]) + F["0.4"])))

    def normal(self):
        self.cruise_speed()
        self.cruise_ease((F["0.025996"], 45, 22), 227, (F["0.025996"], 227, 11), (F["0.0274"], 147, 11))
        if self.speed < F["0.01"]:
            self.rest_init()
        elif self.speed > 1.0 and self.flags & WALLS:
            self.steer_off_wall()

    def ground(self):
        self.cruise_speed()
        self.cruise_ease((F["0.025996"], 11, 4), 546, (F["0.069395"], 455, 22), (F["0.069395"], 341, 22))
        if self.speed < F["0.01"]:
            self.rest_init()
        elif self.speed > 1.0 and self.flags & WALLS:
            w = self.wall_angle
            self.target_yaw = s16(w - 0x5000 if s16(self.target_yaw - w) <= 0 else w + 0x5000)

    def rest(self):
        if self.speed < 0.5:
            self.target_yaw = add_calc_short_angle2(self.target_yaw, self.rest_yaw, F["0.025996"], 227, 22)[0]
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.012741"], 147, 11)
        self.bend = add_calc_short_angle2(self.bend, self.yaw_step, F["0.0140"], 91, 11)[0]

    def turn(self):
        self.speed = add_calc2(self.speed, self.target_speed, F["0.025321"], F["0.0625"])
        self.target_speed = add_calc2(self.target_speed, F["0.05"], F["0.051317"], F["0.0025"])
        self.sway_amp = add_calc_short_angle2(self.sway_amp, 0, F["0.0821"], 227, 22)[0]
        self.yaw, self.yaw_step = add_calc_short_angle2(self.yaw, self.target_yaw, F["0.0177"],
                                                        s16(cdiv(self.turn_step, 2)), 9)
        self.bend = add_calc_short_angle2(self.bend, self.yaw_step, F["0.0126"], 136, 45)[0]
        if self.yaw == self.target_yaw:
            self.rest_init()

    def namazu_move(self):
        self.speed = add_calc2(self.speed, F["0.05"], f32(1.0 - self.speed_keep), F["0.025"])
        self.vel[0] = f32(sin_s(self.yaw) * self.speed)
        self.vel[2] = f32(cos_s(self.yaw) * self.speed)
        v = abs(f32(sin_s(self.pitch) * self.speed))
        self.vel[1] = add_calc(self.vel[1], v if v > F["0.1"] else F["0.1"], F["0.1"], F["0.1"], F["0.005"])
        self.pos[1] = add_calc2(self.pos[1], f32(self.swim_height + self.height_offset), F["0.1"], self.vel[1])
        self.move_smooth()
        self.pos[0] = f32(self.pos[0] + self.vel[0])
        self.pos[2] = f32(self.pos[2] + self.vel[2])
        self.pos[1] = min(max(self.pos[1], 60.0), 110.0)

    def frame(self):
        c = TANKS[self.tank]
        if self.timer_ran_out(push_limit=10.0):
            if self.sweep < 1 and self.rng.fqrand() < F["0.2"]:
                self.sweep = s16(300 + trunc(f32(self.rng.fqrand() * 300.0)))
                self.ground_init()
            elif self.wall_check():
                self.turn_init()
            else:
                self.normal_init()
        elif self.faces_wall_or_touch(wall_limit=8191):
            self.turn_init()
        self.bob_phase = s16(self.bob_phase + 1820)
        getattr(self, self.process)()
        lag = self.yaw_step - self.bend
        if abs(self.bend) > 3640 and -5460 <= lag <= 5460:
            self.speed = add_calc2(self.speed, F["0.2"], F["0.25"], F["0.05"])
        if self.sweep >= 1:
            self.head_aim = deg(f32(35.0))
            self.sweep -= 1
        else:
            self.head_aim = 0
        self.head = add_calc_short_angle2(self.head, self.head_aim, F["0.105573"], 45, 9)[0]
        self.anim = f32(F["0.125"] + f32(f32(F["0.75"] * self.speed) / f32(self.speed_min + self.speed_range)))
        self.namazu_move()
        self.bg_check()
        dx = abs(f32(c[0] - self.pos[0]))
        dz = abs(f32(c[2] - self.pos[2]))
        self.pos[1] = f32(f32(self.body_height + 60.0) - f32(F["0.15"] * max(dx, dz)))
        self.wind(2.0, 1.0)


FAMILIES = {0: AFish, 1: AFish, 14: AFish, 2: Koi, 3: Koi, 11: Koi, 25: Arowana, 5: Bass, 6: Bass, 7: Bass, 8: Bass,
            31: Fossil, 22: SeaFish, 36: SeaFish, 43: SeaFish, 47: SeaFish, 37: SeaBream, 38: SeaBream, 26: Eel,
            4: Namazu, 9: Namazu}


# ---- several fish of one tank: the weed pass and the fish-to-fish pass --------------------------

# The weeds: place, tank, and the height below which they touch a fish.
WEEDS = [((179, 170), 0), ((253, 495), 2), ((376, 260), 1), ((397, 412), 3), ((467, 432), 3), ((180, -18), 4),
         ((216, -25), 4), ((353, -38), 4), ((460, -18), 4), ((525, -20), 4), ((210, 215), 0), ((266, 507), 2),
         ((393, 270), 1), ((415, 415), 3)]


def weed_top(j):
    return 90.0 if j < 5 else (115.0 if j < 10 else 80.0)


class Room:
    """Fish of one tank swimming together among its weeds: each frame the
    weed pass, the fish-to-fish pass, then each fish's own move in table
    order."""

    def __init__(self, kinds, rng, flow_angle, player_area, frame_counter, player):
        self.fish = []
        for k in kinds:
            f = FAMILIES.get(k, Fish)(k, rng, flow_angle, player_area)
            f.frame_counter = frame_counter
            f.player = player
            self.fish.append(f)
        self.fish.sort(key=lambda f: f.kind)
        self.tips = [[0.0, 0.0] for _ in WEEDS]
        self.sway_speed = [0] * len(WEEDS)

    def weed_pass(self):
        for f in self.fish:
            f.flags &= ~0x100
            if f.kind in (26, 31, 33):
                continue
            sea = f.tank == 4
            r = f32(f.body_length + (10.0 if sea else 5.0))
            gx = gz = 0.0
            n = 0
            for j, ((wx, wz), tank) in enumerate(WEEDS):
                if tank != f.tank or not weed_top(j) > f.check[1]:
                    continue
                tip = self.tips[j]
                dx = f32(f.check[0] - f32(wx + tip[0]))
                dz = f32(f.check[2] - f32(wz + tip[1]))
                dd = f32(f32(dx * dx) + f32(dz * dz))
                if not dd < f32(r * r):
                    continue
                v = atans_table(dz, dx)
                t = f32(f32(r - f32(math.sqrt(dd))) * F["0.1"])
                sv, cv = sin_s(v), cos_s(v)
                gx = f32(gx + f32(sv * t))
                gz = f32(gz + f32((max(cv, F["0.2"]) if sea else cv) * t))
                push = f32(f32(1.5 * f.push_power) * t)
                tip[0] = f32(tip[0] - f32(push * sv))
                tip[1] = f32(tip[1] - f32(push * (max(cv, F["0.1"]) if sea else cv)))
                length = f32(math.sqrt(f32(f32(tip[0] * tip[0]) + f32(tip[1] * tip[1]))))
                if length > 4.0:
                    scale = f32(4.0 / length)
                    tip[0], tip[1] = f32(tip[0] * scale), f32(tip[1] * scale)
                self.sway_speed[j] = 637
                n += 1
            if n:
                f.flags |= 0x100
                f.pos[0] = f32(f.pos[0] + f32(gx / n))
                f.pos[2] = f32(f.pos[2] + f32(gz / n))

    def fish_pass(self):
        for f in self.fish:
            f.flags &= ~TOUCH
        for r in self.fish:
            if r.kind in (10, 26, 32, 33, 39):
                continue
            nearest = None
            r.repel = None
            hx = hz = vy = 0.0
            hn = vn = 0
            for q in self.fish:
                if q is r or q.tank != r.tank or q.kind in (10, 26, 33, 39):
                    continue
                d = [f32(r.check[i] - q.check[i]) for i in range(3)]
                dist = f32(math.sqrt(f32(f32(f32(d[0] * d[0]) + f32(d[1] * d[1])) + f32(d[2] * d[2]))))
                if nearest is None or dist < nearest:
                    r.repel, nearest = q, dist
                hs = f32(r.body_height + q.body_height)
                ls = f32(r.body_length + q.body_length)
                hd2 = f32(f32(d[0] * d[0]) + f32(d[2] * d[2]))
                if not (abs(d[1]) < hs and hd2 < f32(ls * ls)):
                    continue
                hpen = f32(ls - f32(math.sqrt(hd2)))
                vpen = f32(hs - d[1]) if d[1] > 0.0 else f32(-d[1] - hs)
                vpen = f32(vpen * F["0.2"])
                hpen = f32(hpen * F["0.2"])
                r.touch_angle = atans_table(d[2], d[0])
                r.flags |= TOUCH
                q.touch_angle = s16(r.touch_angle + 0x7FFF)
                r.avoid = q
                qp = q.push_power
                if q.flags & WALLS and abs(s16(q.wall_angle - r.touch_angle)) <= 0x3FFF:
                    qp = f32(qp * 2.0)
                w = f32(f32(qp / f32(r.push_power + qp)) * f32(1.0 - r.push_power))
                hpen, vpen = f32(hpen * w), f32(vpen * w)
                if abs(vpen) > hpen or r.mode == 10 or r.kind == 31:
                    hx = f32(hx + f32(sin_s(r.touch_angle) * hpen))
                    hz = f32(hz + f32(cos_s(r.touch_angle) * hpen))
                    hn += 1
                else:
                    vy = f32(vy + vpen)
                    vn += 1
                if q.push_power > r.push_power and r.pushed <= f32(10.0 * r.body_length):
                    r.pushed = f32(r.pushed + hpen)
            if hn:
                r.pos[0] = f32(r.pos[0] + f32(hx / hn))
                r.pos[2] = f32(r.pos[2] + f32(hz / hn))
            if vn:
                avg = f32(vy / vn)
                r.pos[1] = f32(r.pos[1] + max(-0.5, min(0.5, avg)))
                if r.mode in (0, 11):
                    r.height_offset = f32(r.height_offset + avg)
            if hn and vn and r.avoid is not None:
                a = r.avoid
                r.touch_angle = atans_table(f32(a.pos[2] - r.pos[2]), f32(a.pos[0] - r.pos[0]))
        assert not any(f.tank == 3 for f in self.fish), "the big fish of tank 3 are not modelled"

    def frame(self):
        self.weed_pass()
        self.fish_pass()
        for f in self.fish:
            f.frame()


def room_trace(kinds, seed, frames=600, flow_angle=0, player_area=-1, frame_counter=0,
               player=(320.0, 40.0, 700.0)):
    """The lines of several fish together: each fish as set up (in the given
    order), then after each frame, a line per fish in table order whose
    frame field reads frame/fish."""
    room = Room(kinds, Rng(seed), flow_angle, player_area, frame_counter, tuple(f32(v) for v in player))
    out = []
    for n in range(frames + 1):
        if n:
            room.frame()
        for f in room.fish:
            line = f.line(n).split(" ", 2)
            out.append("frame %d/%d %s" % (n, f.kind, line[2]))
    return out


def trace(fish, seed, frames=600, flow_angle=0, player_area=-1, frame_counter=0, player=(320.0, 40.0, 700.0)):
    """The trace's lines: the fish as set up, then after each frame (the
    play frame counter counts on from `frame_counter`; the player stands
    still at `player`)."""
    f = FAMILIES.get(fish, Fish)(fish, Rng(seed), flow_angle, player_area)
    f.frame_counter = frame_counter
    f.player = tuple(f32(v) for v in player)
    out = [f.line(0)]
    for n in range(1, frames + 1):
        f.frame()
        out.append(f.line(n))
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--fish", type=int, required=True, choices=sorted(TABLE))
    ap.add_argument("--seed", type=lambda v: int(v, 0), required=True)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--flow-angle", type=lambda v: int(v, 0), default=0)
    ap.add_argument("--player-area", type=int, default=-1)
    ap.add_argument("--player", type=lambda v: tuple(float(x) for x in v.split(",")), default=(320.0, 40.0, 700.0))
    a = ap.parse_args(argv)
    for line in trace(a.fish, a.seed, a.frames, s16(a.flow_angle), a.player_area, 0, a.player):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
