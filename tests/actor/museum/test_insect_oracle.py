"""The insect room's scare counters and flap pulses against a transcription
of their own in binary32 arithmetic: the program's trace (the test
TraceForTheTranscription of the game's test program, named by PI_TEST_GAME)
gives each case's inputs and the program's results; every result is
computed again here and must match bit for bit."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

_F = struct.Struct("<f")
_I = struct.Struct("<I")


def f32(x):
    """x rounded to the nearest binary32."""
    return _F.unpack(_F.pack(x))[0]


def from_bits(text):
    return _F.unpack(_I.pack(int(text, 16)))[0]


def bits(x):
    return "%08X" % _I.unpack(_F.pack(x))[0]


def s16(v):
    return ((int(v) + 0x8000) & 0xFFFF) - 0x8000


class Generator:
    """The shared generator: x := x * 1664525 + 1013904223 on 32 bits; a
    float takes the top 23 bits of the new state as the mantissa of a number
    in [1, 2)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def fqrand(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return f32(_F.unpack(_I.pack((self.state >> 9) | 0x3F800000))[0] - 1.0)


# ---- the scare counters ------------------------------------------------------------------------

RADIUS = [120.0, 80.0, 60.0, 80.0]  # cicada, dragonfly, grasshopper, ladybird


def scare(kind, insect, player, speed, counter):
    """A running player within the radius adds trunc(8 d / R)."""
    dx = f32(player[0] - insect[0])
    dy = f32(player[1] - insect[1])
    dz = f32(player[2] - insect[2])
    d = f32(math.sqrt(f32(f32(f32(dx * dx) + f32(dy * dy)) + f32(dz * dz))))
    radius = f32(RADIUS[kind])
    if d < radius and speed > f32(1.4):
        counter = s16(counter + int(f32(f32(8.0 * d) / radius)))
    return counter


# ---- the flap pulses ------------------------------------------------------------------------------

TABLES = [
    [1.15, 1.0, 1.15, 1.0, 1.15, 1.0, 1.15],
    [1.15, 0.9, 1.15, 0.9, 1.15, 0.9, 1.15],
    [1.15, 0.5, 1.15, 0.5, 1.15, 0.5, 1.15],
    [1.0, 0.95, 1.15, 0.95, 1.15, 0.95, 1.15],
    [1.0, 0.85, 1.15, 0.85, 1.15, 0.85, 1.15],
]
STEPS = [0.23, 0.23, 0.23, 0.115, 0.115]
PAUSES = [None, None, None, (67, 120.0), (187, 180.0)]


def chase(value, target, step):
    """Moves value by step toward target, landing on it: (value, arrived)."""
    if step == 0.0:
        return value, value == target
    if value > target:
        step = -step
    value = f32(value + step)
    if f32(f32(value - target) * step) >= 0.0:
        return target, True
    return value, False


def flap(kind, value, count, gen):
    if count > 6:
        return value, count - 1
    target = f32(TABLES[kind][count])
    value, arrived = chase(value, target, f32(STEPS[kind]))
    if not arrived:
        return value, count
    count -= 1
    if count >= 0:
        return value, count
    if PAUSES[kind] is None:
        return value, 0
    base, spread = PAUSES[kind]
    return value, s16(base + int(f32(gen.fqrand() * f32(spread))))


def program_trace(program):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "trace.txt")
        env = dict(os.environ, PI_INSECT_TRACE=path)
        run = subprocess.run([program, "--gtest_filter=InsectRoom.TraceForTheTranscription"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
        if run.returncode != 0 or not os.path.exists(path):
            raise AssertionError("the trace test failed:\n" + run.stdout.decode(errors="replace")[-3000:])
        with open(path) as f:
            return f.read().splitlines()


class Transcription(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        program = os.environ.get("PI_TEST_GAME")
        if not program:
            raise unittest.SkipTest("PI_TEST_GAME names the game's test program")
        cls.lines = program_trace(program)

    def test_scare_counters(self):
        cases = [line.split() for line in self.lines if line.startswith("scare ")]
        self.assertEqual(len(cases), 2000)
        gained = 0
        for p in cases:
            kind = int(p[1])
            insect = [from_bits(v) for v in p[2:5]]
            player = [from_bits(v) for v in p[5:8]]
            speed = from_bits(p[8])
            before, after = int(p[9]), int(p[10])
            self.assertEqual(scare(kind, insect, player, speed, before), after, " ".join(p))
            gained += after != before
        self.assertGreater(gained, 200, "the cases reach the counters")

    def test_flap_pulses(self):
        runs, current = [], None
        for line in self.lines:
            p = line.split()
            if p[0] == "flap":
                current = (int(p[1]), int(p[2]), from_bits(p[3]), int(p[4]), [])
                runs.append(current)
            elif p[0] == "f":
                current[4].append((p[1], int(p[2])))
        self.assertEqual(len(runs), 150)
        for kind, seed, value, count, frames in runs:
            gen = Generator(seed)
            for n, (got_value, got_count) in enumerate(frames):
                value, count = flap(kind, value, count, gen)
                self.assertEqual((bits(value), count), (got_value, got_count),
                                 "pulse %d seed %d frame %d" % (kind, seed, n))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
