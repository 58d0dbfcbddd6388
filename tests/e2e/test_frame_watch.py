"""The harness's watch over a run's game frames: a run whose count of game
frames stops fails with its threads named, before ctest's time limit, also
while its sound dump still grows (a main thread held in a retrace wait); a
run that keeps playing frames is left to end."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import running  # noqa: E402
from harness.base import SETTINGS, Failure  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
import make_e2e_disc  # noqa: E402

# Fakes of the program: one that counts a game frame and then hangs, one
# that counts a game frame every fifth of a second and ends, and one that
# counts one and then only renders sound, as a wait for the next retrace
# does.
HANGS = "import time; open('%s', 'wb').write(b'1\\n'); time.sleep(120)" % running.FRAME_FILE
DRAWS = ("import time\n"
         "for n in range(15):\n"
         "    open('%s', 'wb').write(b'%%d\\n' %% n)\n"
         "    time.sleep(0.2)\n" % running.FRAME_FILE)
SOUND_ONLY = ("import time\n"
              "open('%s', 'wb').write(b'1\\n')\n"
              "with open('run.wav', 'wb', buffering=0) as f:\n"
              "    for _ in range(40):\n"
              "        f.write(b'x' * 64)\n"
              "        time.sleep(0.1)\n" % running.FRAME_FILE)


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

    def test_a_run_that_renders_sound_but_plays_no_frame_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(Failure) as caught:
                self.run_in(folder, SOUND_ONLY)
        self.assertIn("the run showed no frame for 1 s", str(caught.exception))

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


# A debugger holds the program's main thread at the end of a game frame in a
# wait of weeks, which waits by retraces: each one renders a frame of sound,
# presents the window and steps the input script (whose QUIT is far beyond
# it), and no game frame begins. (msleep called by its linker name: the test
# build's debugging information has no parameter types to choose the
# function by.)
HOLD = ["-ex", "set pagination off", "-ex", "break ZW_EndFrame", "-ex", "continue", "-ex", "delete",
        "-ex", "call ((void (*)(unsigned int))_Z6msleepj)(4000000000)"]


class HeldInARetraceWait(unittest.TestCase):
    def setUp(self):
        self.program = os.environ.get("PI_E2E_PROGRAM")
        if not self.program:
            self.skipTest("PI_E2E_PROGRAM names no program")
        if not shutil.which("gdb"):
            self.skipTest("no gdb to hold the program")
        if not running.has_display():
            self.skipTest("no display for the program")
        self.limit = running.NO_FRAME_LIMIT
        running.NO_FRAME_LIMIT = 5
        self.addCleanup(setattr, running, "NO_FRAME_LIMIT", self.limit)

    def start(self, folder):
        os.makedirs(os.path.join(folder, "rom"))
        iso, relmap = make_e2e_disc.build(self.program)
        with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
            f.write(iso)
        with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
            f.write(relmap)
        with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
            f.write(SETTINGS % 1)
        with open(os.path.join(folder, "hold.txt"), "w", encoding="utf-8") as f:
            f.write("100000000 QUIT\n")
        args = [self.program, "--deterministic", "--verbose", "--no-framelimit", "--input-script", "hold.txt",
                "--audio-dump", "run.wav"]
        return subprocess.Popen(args, cwd=folder, env=running.program_env(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)

    def test_the_watch_fires_while_the_sound_dump_grows(self):
        with tempfile.TemporaryDirectory() as folder:
            proc = self.start(folder)
            self.addCleanup(running.end_run, proc)
            frames = os.path.join(folder, running.FRAME_FILE)
            deadline = time.monotonic() + 120
            while not (os.path.exists(frames) and os.path.getsize(frames)) and time.monotonic() < deadline:
                self.assertIsNone(proc.poll(), "the program ended before its first game frame")
                time.sleep(0.1)
            gdb = subprocess.Popen(["gdb", "-p", str(proc.pid), "-batch", "-nx"] + HOLD, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            self.addCleanup(running.end_run, gdb)
            watch = running.FrameWatch(folder, "the held run")
            sizes = []
            with self.assertRaises(Failure) as caught:
                while time.monotonic() < deadline:
                    watch.check(proc)
                    sizes.append(os.path.getsize(os.path.join(folder, "run.wav")))
                    time.sleep(0.5)
        self.assertIn("the held run showed no frame for 5 s", str(caught.exception))
        # What the watch saw was a wait that went on rendering sound.
        self.assertGreater(sizes[-1], sizes[len(sizes) // 2], "the sound dump stood still too")


if __name__ == "__main__":
    unittest.main()
