"""The fish table and the plain family's fish (12, 17 to 20, 24): its set-up,
its processes (rest, cruise, turn, bottom peck, the piranha's peck at the
player) and its frame, the steps the other families take or build on, and
the trace line every fish writes."""
import math

from .binary32 import (add_calc, add_calc0, add_calc2, add_calc_short_angle2, atans_table, bits, cdiv, cos_s, deg, F,
                       f32, s16, sin_s, trunc)
from .tank import Swimmer, TANKS, TOUCH, TURN_NEG, TURN_POS, WALLS


# ---- the fish table: every family's rows ----------------------------------------------------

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


class Fish(Swimmer):
    """One fish alone in its tank, as the plain family swims: the steps each
    family's own class takes as they are or replaces."""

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
