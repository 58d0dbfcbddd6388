"""The program's arithmetic, as the fish compute it: every float rounded to
binary32 after each operation, C's truncating conversions and division, the
shared generator, the 16-bit sine and arc-tangent tables, the easing steps,
and the constants the fish use, each rounded once: what the other modules
compute with, so that the traces match the program's bit for bit."""
import math
import struct

import angle_ease


_F = struct.Struct("<f")
_I = struct.Struct("<I")


def f32(x):
    """x rounded to the nearest binary32."""
    return _F.unpack(_F.pack(x))[0]


def bits(x):
    return "%08X" % _I.unpack(_F.pack(x))[0]


def s16(v):
    return ((int(v) + 0x8000) & 0xFFFF) - 0x8000


def trunc(x):
    """C's float-to-int conversion: toward zero."""
    return int(x)


def cdiv(a, b):
    """C's integer division: toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


# ---- the generator: x := x * 1664525 + 1013904223 on 32 bits ---------------------------------

class Rng:
    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFF

    def qrand(self):
        self.x = (self.x * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.x

    def _unit(self):
        # The top 23 bits of the new state as the mantissa of a float in [1, 2).
        self.qrand()
        return _F.unpack(_I.pack((self.x >> 9) | 0x3F800000))[0]

    def fqrand(self):
        return f32(self._unit() - 1.0)

    def fqrand2(self):
        return f32(self._unit() - 1.5)


# ---- sine and arc tangent ---------------------------------------------------------------------

# sins: trunc(32767 sin(angle pi / 32768)) in double precision, for the
# unsigned 16-bit angle; coss likewise.
SINS = [trunc(32767.0 * math.sin(a * math.pi / 32768.0)) for a in range(65536)]
COSS = [trunc(32767.0 * math.cos(a * math.pi / 32768.0)) for a in range(65536)]
# The float nearest 1/32767: sin_s of a quarter turn is exactly 1.
INV_32767 = f32(3.0518509e-05)
# atntable: entry i = round(atan(i / 1024) 32768 / pi), 0 .. 0x2000.
ATN = [int(math.floor(math.atan(i / 1024.0) * 32768.0 / math.pi + 0.5)) for i in range(1025)]
assert ATN[:10] == [0, 10, 20, 31, 41, 51, 61, 71, 81, 92] and ATN[1020:] == [8172, 8177, 8182, 8187, 8192]


def sin_s(a):
    return f32(SINS[a & 0xFFFF] * INV_32767)


def cos_s(a):
    return f32(COSS[a & 0xFFFF] * INV_32767)


def atn(small, large):
    """The table entry for small / large (0 <= small <= large)."""
    if large == 0.0:
        return ATN[1024]
    index = f32(f32(f32(small / large) * 1024.0) + 0.5)
    if not (0.0 <= index <= 1024.0):
        return ATN[1024]
    return ATN[trunc(index)]


def atans_table(a, b):
    """The angle of the vector (a, b) from the a axis toward the b axis,
    by octant."""
    if b >= 0.0:
        if a >= 0.0:
            if a >= b:
                t = 0 if b == 0.0 else atn(b, a)
            else:
                t = 0x4000 - atn(a, b)
        elif b > -a:
            t = 0x4000 + atn(-a, b)
        else:
            t = 0x8000 - atn(b, -a)
    elif a < 0.0:
        if a <= b:
            t = 0x8000 + atn(-b, -a)
        else:
            t = 0xC000 - atn(-a, -b)
    elif a < -b:
        t = 0xC000 + atn(a, -b)
    else:
        t = 0x10000 - atn(-b, a)
    return s16(t)


def deg(d):
    """Degrees (a binary32) to an s16 angle, truncated."""
    return s16(trunc(f32(f32(182.04445) * d)))


# ---- easing ------------------------------------------------------------------------------------

def add_calc(value, target, fraction, max_step, min_step):
    if value == target:
        return value
    step = f32(f32(target - value) * fraction)
    if step > min_step or step < -min_step:
        step = max(-max_step, min(max_step, step))
        value = f32(value + step)
        if (step > 0.0 and value > target) or (step <= 0.0 and value < target):
            value = target
    elif step > 0.0:
        value = f32(value + min_step)
        value = min(value, target)
    else:
        value = f32(value - min_step)
        value = max(value, target)
    return value


def add_calc2(value, target, fraction, max_step):
    if value == target:
        return value
    step = f32(f32(target - value) * fraction)
    return f32(value + max(-max_step, min(max_step, step)))


def add_calc0(value, fraction, max_step):
    step = f32(value * fraction)
    return f32(value - max(-max_step, min(max_step, step)))


def add_calc_short_angle2(angle, target, fraction, max_step, min_step):
    """(new angle, the difference still left)."""
    angle = angle_ease.ease_angle(angle, target, lambda diff: trunc(f32(diff * fraction)), max_step, min_step)
    return angle, s16(target - angle)


# ---- constants ---------------------------------------------------------------------------------

# The float constants the fish use, each rounded to binary32 once, keyed by
# their decimals.
F = {name: f32(v) for name, v in {
    "0.051317": 0.051317, "0.054258": 0.054258, "0.1591": 0.1591, "0.10557": 0.10557, "0.29289": 0.29289,
    "0.11989": 0.11989, "0.13397": 0.13397, "0.2": 0.2, "0.1": 0.1, "0.02": 0.02, "0.005": 0.005, "0.05": 0.05,
    "0.025": 0.025, "0.3": 0.3, "0.7": 0.7, "0.6": 0.6, "0.4": 0.4, "0.04": 0.04, "1.2": 1.2, "0.01": 0.01,
    "0.8": 0.8, "0.15": 0.15, "0.25": 0.25, "1.1": 1.1, "0.003": 0.003, "0.03": 0.03, "0.025996": 0.025996,
    "0.085309": 0.085309, "0.22540": 0.22540, "182.04445": 182.04445, "0.08": 0.08, "0.001": 0.001,
    "0.0035": 0.0035, "0.35": 0.35, "0.012741": 0.012741, "0.069395": 0.069395, "0.039807": 0.039807,
    "0.0025": 0.0025, "0.0005": 0.0005, "0.025321": 0.025321, "0.225403": 0.225403,
    "0.105573": 0.105573, "0.159104": 0.159104, "0.002": 0.002, "0.75": 0.75,
    "0.292893": 0.292893, "0.015114": 0.015114, "0.008": 0.008, "0.133975": 0.133975,
    "0.16": 0.16, "0.125": 0.125, "0.9": 0.9, "0.06": 0.06, "0.0382": 0.0382,
    "0.0274": 0.0274, "0.0140": 0.0140, "0.0821": 0.0821, "0.0177": 0.0177, "0.0126": 0.0126,
    "0.0625": 0.0625}.items()}


def quarter_deg(d):
    return s16(cdiv(trunc(f32(F["182.04445"] * d)), 4))


def half_deg(d):
    return s16(cdiv(trunc(f32(F["182.04445"] * d)), 2))
