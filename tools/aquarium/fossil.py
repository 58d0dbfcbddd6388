"""The fossil fish (fish 31): one cruise for life, up and down the sea
tank's length."""
from .binary32 import (add_calc2, add_calc_short_angle2, cdiv, cos_s, deg, F, f32, half_deg, quarter_deg, s16, sin_s,
                       trunc)
from .tank import TANKS, WALLS
from .base import Fish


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
