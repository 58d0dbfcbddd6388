"""The arowana (fish 25): glides on after turns and when out of speed,
sways slowly, steers along the walls of any tank."""
from .binary32 import add_calc0, add_calc2, add_calc_short_angle2, atans_table, cdiv, cos_s, F, f32, s16, sin_s, trunc
from .tank import WALLS
from .base import Fish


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
