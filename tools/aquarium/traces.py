"""Each fish number's family, and the traces: one fish alone in its tank
(trace), and several fish of one tank together with the weed pass and the
fish-to-fish pass before their own moves (room_trace)."""
import math

from .binary32 import atans_table, cos_s, F, f32, Rng, s16, sin_s
from .tank import TOUCH, WALLS
from .base import Fish
from .crucian import AFish
from .carp import Koi
from .arowana import Arowana
from .bass import Bass
from .fossil import Fossil
from .sea import SeaBream, SeaFish
from .eel import Eel
from .catfish import Namazu


FAMILIES = {0: AFish, 1: AFish, 14: AFish, 2: Koi, 3: Koi, 11: Koi, 25: Arowana, 5: Bass, 6: Bass, 7: Bass, 8: Bass,
            31: Fossil, 22: SeaFish, 36: SeaFish, 43: SeaFish, 47: SeaFish, 37: SeaBream, 38: SeaBream, 26: Eel,
            4: Namazu, 9: Namazu}


# ---- several fish of one tank: the weed pass and the fish-to-fish pass --------------------------

# The weeds: place, tank, and the height below which they touch a fish.
WEEDS = [((179, 170), 0), ((253, 495), 2), ((376, 260), 1), ((397, 412), 3), ((467, 432), 3), ((180, -18), 4),
         ((216, -25), 4), ((353, -38), 4), ((460, -18), 4), ((525, -20), 4), ((210, 215), 0), ((266, 507), 2),
         ((393, 270), 1), ((415, 415), 3)]


def weed_top(j):
    return 90.0 if j < 5 else (115.0 if j < 10 else 80.0)


class Room:
    """Fish of one tank swimming together among its weeds: each frame the
    weed pass, the fish-to-fish pass, then each fish's own move in table
    order."""

    def __init__(self, kinds, rng, flow_angle, player_area, frame_counter, player):
        self.fish = []
        for k in kinds:
            f = FAMILIES.get(k, Fish)(k, rng, flow_angle, player_area)
            f.frame_counter = frame_counter
            f.player = player
            self.fish.append(f)
        self.fish.sort(key=lambda f: f.kind)
        self.tips = [[0.0, 0.0] for _ in WEEDS]
        self.sway_speed = [0] * len(WEEDS)

    def weed_pass(self):
        for f in self.fish:
            f.flags &= ~0x100
            if f.kind in (26, 31, 33):
                continue
            sea = f.tank == 4
            r = f32(f.body_length + (10.0 if sea else 5.0))
            gx = gz = 0.0
            n = 0
            for j, ((wx, wz), tank) in enumerate(WEEDS):
                if tank != f.tank or not weed_top(j) > f.check[1]:
                    continue
                tip = self.tips[j]
                dx = f32(f.check[0] - f32(wx + tip[0]))
                dz = f32(f.check[2] - f32(wz + tip[1]))
                dd = f32(f32(dx * dx) + f32(dz * dz))
                if not dd < f32(r * r):
                    continue
                v = atans_table(dz, dx)
                t = f32(f32(r - f32(math.sqrt(dd))) * F["0.1"])
                sv, cv = sin_s(v), cos_s(v)
                gx = f32(gx + f32(sv * t))
                gz = f32(gz + f32((max(cv, F["0.2"]) if sea else cv) * t))
                push = f32(f32(1.5 * f.push_power) * t)
                tip[0] = f32(tip[0] - f32(push * sv))
                tip[1] = f32(tip[1] - f32(push * (max(cv, F["0.1"]) if sea else cv)))
                length = f32(math.sqrt(f32(f32(tip[0] * tip[0]) + f32(tip[1] * tip[1]))))
                if length > 4.0:
                    scale = f32(4.0 / length)
                    tip[0], tip[1] = f32(tip[0] * scale), f32(tip[1] * scale)
                self.sway_speed[j] = 637
                n += 1
            if n:
                f.flags |= 0x100
                f.pos[0] = f32(f.pos[0] + f32(gx / n))
                f.pos[2] = f32(f.pos[2] + f32(gz / n))

    def fish_pass(self):
        for f in self.fish:
            f.flags &= ~TOUCH
        for r in self.fish:
            if r.kind in (10, 26, 32, 33, 39):
                continue
            nearest = None
            r.repel = None
            hx = hz = vy = 0.0
            hn = vn = 0
            for q in self.fish:
                if q is r or q.tank != r.tank or q.kind in (10, 26, 33, 39):
                    continue
                d = [f32(r.check[i] - q.check[i]) for i in range(3)]
                dist = f32(math.sqrt(f32(f32(f32(d[0] * d[0]) + f32(d[1] * d[1])) + f32(d[2] * d[2]))))
                if nearest is None or dist < nearest:
                    r.repel, nearest = q, dist
                hs = f32(r.body_height + q.body_height)
                ls = f32(r.body_length + q.body_length)
                hd2 = f32(f32(d[0] * d[0]) + f32(d[2] * d[2]))
                if not (abs(d[1]) < hs and hd2 < f32(ls * ls)):
                    continue
                hpen = f32(ls - f32(math.sqrt(hd2)))
                vpen = f32(hs - d[1]) if d[1] > 0.0 else f32(-d[1] - hs)
                vpen = f32(vpen * F["0.2"])
                hpen = f32(hpen * F["0.2"])
                r.touch_angle = atans_table(d[2], d[0])
                r.flags |= TOUCH
                q.touch_angle = s16(r.touch_angle + 0x7FFF)
                r.avoid = q
                qp = q.push_power
                if q.flags & WALLS and abs(s16(q.wall_angle - r.touch_angle)) <= 0x3FFF:
                    qp = f32(qp * 2.0)
                w = f32(f32(qp / f32(r.push_power + qp)) * f32(1.0 - r.push_power))
                hpen, vpen = f32(hpen * w), f32(vpen * w)
                if abs(vpen) > hpen or r.mode == 10 or r.kind == 31:
                    hx = f32(hx + f32(sin_s(r.touch_angle) * hpen))
                    hz = f32(hz + f32(cos_s(r.touch_angle) * hpen))
                    hn += 1
                else:
                    vy = f32(vy + vpen)
                    vn += 1
                if q.push_power > r.push_power and r.pushed <= f32(10.0 * r.body_length):
                    r.pushed = f32(r.pushed + hpen)
            if hn:
                r.pos[0] = f32(r.pos[0] + f32(hx / hn))
                r.pos[2] = f32(r.pos[2] + f32(hz / hn))
            if vn:
                avg = f32(vy / vn)
                r.pos[1] = f32(r.pos[1] + max(-0.5, min(0.5, avg)))
                if r.mode in (0, 11):
                    r.height_offset = f32(r.height_offset + avg)
            if hn and vn and r.avoid is not None:
                a = r.avoid
                r.touch_angle = atans_table(f32(a.pos[2] - r.pos[2]), f32(a.pos[0] - r.pos[0]))
        assert not any(f.tank == 3 for f in self.fish), "the big fish of tank 3 are not modelled"

    def frame(self):
        self.weed_pass()
        self.fish_pass()
        for f in self.fish:
            f.frame()


def room_trace(kinds, seed, frames=600, flow_angle=0, player_area=-1, frame_counter=0,
               player=(320.0, 40.0, 700.0)):
    """The lines of several fish together: each fish as set up (in the given
    order), then after each frame, a line per fish in table order whose
    frame field reads frame/fish."""
    room = Room(kinds, Rng(seed), flow_angle, player_area, frame_counter, tuple(f32(v) for v in player))
    out = []
    for n in range(frames + 1):
        if n:
            room.frame()
        for f in room.fish:
            line = f.line(n).split(" ", 2)
            out.append("frame %d/%d %s" % (n, f.kind, line[2]))
    return out


def trace(fish, seed, frames=600, flow_angle=0, player_area=-1, frame_counter=0, player=(320.0, 40.0, 700.0)):
    """The trace's lines: the fish as set up, then after each frame (the
    play frame counter counts on from `frame_counter`; the player stands
    still at `player`)."""
    f = FAMILIES.get(fish, Fish)(fish, Rng(seed), flow_angle, player_area)
    f.frame_counter = frame_counter
    f.player = tuple(f32(v) for v in player)
    out = [f.line(0)]
    for n in range(1, frames + 1):
        f.frame()
        out.append(f.line(n))
    return out
