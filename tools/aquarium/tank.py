"""The tanks and what a fish meets in them: their places and the strength
of their currents, the walls and rocks a fish is kept off, the current that
carries it, and the steering along the walls and the forward move the
families share. Swimmer is that part of every fish; the processes that
decide where it swims are in base and the families' modules."""
import math

from .binary32 import (add_calc, add_calc0, add_calc2, add_calc_short_angle2, atans_table, cdiv, cos_s, deg, F, f32,
                       s16, sin_s, trunc)


TANKS = [(220.0, 40.0, 220.0), (420.0, 40.0, 220.0), (220.0, 40.0, 460.0), (420.0, 40.0, 460.0), (320.0, 40.0, 20.0)]
FLOW_STRENGTH = [f32(v) for v in (0.05, 0.06, 0.2, 0.05, 0.08)]

WALL_NX, WALL_PX, WALL_NZ, WALL_PZ, WALLS, TOUCH, TURN_POS, TURN_NEG = 2, 4, 8, 0x10, 0x1E, 0x20, 0x40, 0x80


class Swimmer:
    """A fish's body in its tank: the walls and rocks it is kept off, the
    current, the wall steering and the forward move. Its state and its
    processes are Fish's (base)."""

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
