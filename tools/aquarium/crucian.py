"""The crucian carp family (fish 0, 1, 14): the plain fish's cruise with a
speed-dependent sway, rests that drift on, and speed changes limited by a
step of their own."""
from .binary32 import add_calc, add_calc0, add_calc2, add_calc_short_angle2, cdiv, cos_s, F, f32, s16, sin_s, trunc
from .tank import WALLS
from .base import Fish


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
