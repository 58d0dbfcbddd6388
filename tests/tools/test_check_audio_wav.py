"""The sound check's sides: the bursts of a small WAV, found with the
silences between them, each heard on the side its channels' levels say."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "check_audio_wav.py")
RATE = 32000


def tone(seconds, left, right):
    """A 1 kHz tone of the given peaks per channel, as (left, right) pairs."""
    return [(round(left * math.sin(2 * math.pi * 1000 * i / RATE)), round(right * math.sin(2 * math.pi * 1000 * i / RATE)))
            for i in range(int(seconds * RATE))]


def silence(seconds):
    return [(0, 0)] * int(seconds * RATE)


# A tone to the left (pan 13: about 16 dB), one to the right, one in the
# middle; and one whose sides differ by 3 dB only.
LEFT, RIGHT, MIDDLE, LEANING = tone(0.3, 9000, 1500), tone(0.3, 1500, 9000), tone(0.3, 5000, 5000), tone(0.3, 6000, 4250)


class Sides(unittest.TestCase):
    def check(self, frames, *args):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "run.wav")
            with wave.open(path, "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(b"".join(struct.pack("<hh", a, b) for a, b in frames))
            done = subprocess.run([sys.executable, SCRIPT, path] + list(args), capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_each_burst_is_heard_on_its_side(self):
        wav = silence(0.2) + LEFT + silence(0.5) + RIGHT + silence(0.5) + MIDDLE + silence(0.2)
        cases = [
            ("left,right,centre", 0, ""),
            ("right,left,centre", 1, "the burst at 0.20 s is heard left (left +15.6 dB over right), expected right"),
            ("left,right,left", 1, "the burst at 1.80 s is heard centre"),
            ("left,right", 1, "3 bursts of sound (0.20 s, 1.00 s, 1.80 s), expected 2"),
        ]
        for sides, status, said in cases:
            with self.subTest(sides=sides):
                got, out = self.check(wav, "--sides", sides)
                self.assertEqual(got, status, out)
                self.assertIn(said, out)

    def test_a_burst_off_centre_by_less_than_the_margin_is_on_neither_side(self):
        wav = silence(0.2) + LEANING + silence(0.2)
        for sides, margin, status in (("left", "10", 1), ("centre", "10", 1), ("left", "2", 0)):
            with self.subTest(sides=sides, margin=margin):
                got, out = self.check(wav, "--sides", sides, "--side-db", margin)
                self.assertEqual(got, status, out)

    def test_short_silences_stay_inside_a_burst_and_skip_leaves_sound_out(self):
        # 60 ms of silence joins two tones into one burst, 200 ms parts them.
        wav = MIDDLE + silence(0.5) + LEFT + silence(0.06) + LEFT + silence(0.2) + RIGHT
        self.assertEqual(self.check(wav, "--sides", "centre,left,right")[0], 0)
        self.assertEqual(self.check(wav, "--skip", str(int(0.5 * RATE)), "--sides", "left,right")[0], 0)

    def test_silence_has_no_burst(self):
        got, out = self.check(silence(0.5), "--sides", "left")
        self.assertEqual(got, 1)
        self.assertIn("0 bursts of sound (none), expected 1", out)

    def test_only_sides_are_asked_for(self):
        got, _ = self.check(silence(0.1), "--sides", "left,up")
        self.assertEqual(got, 2)


if __name__ == "__main__":
    unittest.main()
