"""The harness's watch over a run's frames: a run whose sound dump stops
growing fails with its threads named, before ctest's time limit; a run that
keeps drawing frames is left to end."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import running  # noqa: E402
from harness.base import Failure  # noqa: E402

# Fakes of the program: one that writes a frame's sound and then
# hangs, one that writes a frame's sound every fifth of a second and ends.
HANGS = "import time; open('run.wav', 'wb').write(b'RIFF'); time.sleep(120)"
DRAWS = ("import time\n"
         "with open('run.wav', 'wb', buffering=0) as f:\n"
         "    for _ in range(15):\n"
         "        f.write(b'x' * 64)\n"
         "        time.sleep(0.2)\n")


class FrameWatch(unittest.TestCase):
    def setUp(self):
        self.limit = running.NO_FRAME_LIMIT
        running.NO_FRAME_LIMIT = 1

    def tearDown(self):
        running.NO_FRAME_LIMIT = self.limit

    def run_in(self, folder, code, timeout=60):
        proc = subprocess.Popen([sys.executable, "-c", code], cwd=folder)
        try:
            return running.wait_watched(proc, folder, "the run", timeout=timeout)
        finally:
            running.end_run(proc)

    def test_a_run_that_shows_no_frame_fails_with_its_threads(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(Failure) as caught:
                self.run_in(folder, HANGS)
        said = str(caught.exception)
        self.assertIn("the run showed no frame for 1 s", said)
        self.assertIn("thread ", said)

    def test_a_run_that_draws_is_left_to_end(self):
        with tempfile.TemporaryDirectory() as folder:
            self.assertEqual(self.run_in(folder, DRAWS), 0)

    def test_a_run_waited_on_for_a_line_fails_when_it_shows_no_frame(self):
        # The kill stage's runs are waited on line by line, not to their end.
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "out.txt")
            open(out, "w").close()
            proc = subprocess.Popen([sys.executable, "-c", HANGS], cwd=folder)
            try:
                with self.assertRaises(Failure) as caught:
                    running.wait_for_line(proc, out, "a line that never comes", 0, time.monotonic() + 60)
            finally:
                running.end_run(proc)
        self.assertIn("showed no frame for 1 s", str(caught.exception))
        self.assertIn("thread ", str(caught.exception))

    def test_the_time_limit_still_holds(self):
        running.NO_FRAME_LIMIT = 60
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(subprocess.TimeoutExpired):
                self.run_in(folder, HANGS, timeout=2)


if __name__ == "__main__":
    unittest.main()
