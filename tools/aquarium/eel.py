"""The eel (fish 26): its rails through the tank, and the fish that follows
them forward, backward and across between the two."""
import math

from .binary32 import add_calc2, add_calc_short_angle2, atans_table, cdiv, cos_s, deg, F, f32, s16, sin_s, trunc
from .tank import TANKS
from .base import Fish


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
