"""The sea tank's fish (22, 36, 43, 47) and the sea bream (37, 38): long
laps turned back before the end walls, the height on a slow wave; the sea
bream's laps sway and may end in a U-turn."""
from .binary32 import add_calc0, add_calc2, add_calc_short_angle2, cdiv, cos_s, F, f32, quarter_deg, s16, sin_s, trunc
from .tank import TANKS, TOUCH, WALL_NX, WALL_PX, WALLS
from .base import Fish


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
