"""The bass family (fish 5 to 8): each fish's agility scales its
acceleration and turns; wide sways, darts, and a cruising floor of speed."""
import math

from .binary32 import (add_calc, add_calc2, add_calc_short_angle2, cdiv, cos_s, F, f32, half_deg, quarter_deg, s16,
                       sin_s, trunc)
from .tank import TOUCH, TURN_NEG, TURN_POS, WALLS
from .base import Fish


WIDE = 0x200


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
