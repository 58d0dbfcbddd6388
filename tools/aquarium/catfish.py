"""The catfish (fish 4 and 9): slow wide sways, ground sweeps head down,
turns in place, the height on the sloped floor."""
from .binary32 import add_calc, add_calc2, add_calc_short_angle2, cdiv, cos_s, deg, F, f32, s16, sin_s, trunc
from .tank import TANKS, TOUCH, TURN_NEG, TURN_POS, WALLS
from .base import Fish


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
