"""The carp family (fish 2, 3, 11): tail beats, glides after cruises and
turns, and its own wall steering and forward move."""
from .binary32 import add_calc, add_calc0, add_calc2, add_calc_short_angle2, cdiv, cos_s, F, f32, s16, sin_s, trunc
from .tank import TOUCH, TURN_NEG, TURN_POS, WALLS
from .base import Fish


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
