"""The program's start-up update check against a feed on 127.0.0.1 that
records what it is asked: a start that stops at the missing disc image, and
--help, look for nothing and print nothing of the updater or its
downloader. PI_PROGRAM names the program."""
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

PROGRAM = os.path.abspath(os.environ["PI_PROGRAM"]) if os.environ.get("PI_PROGRAM") else ""


class Feed(http.server.BaseHTTPRequestHandler):
    asked = []

    def do_GET(self):
        Feed.asked.append(self.path)
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"[]")

    def log_message(self, *a):
        pass


@unittest.skipUnless(PROGRAM, "PI_PROGRAM names no program")
class UpdateStart(unittest.TestCase):
    def setUp(self):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Feed)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        Feed.asked = []
        self.folder = tempfile.mkdtemp(prefix="pi-update-start-")
        os.makedirs(os.path.join(self.folder, "rom"))
        with open(os.path.join(self.folder, "settings.ini"), "w") as f:
            f.write("[Updates]\nauto_update = 1\nupdate_feed = http://127.0.0.1:%d/feed.json\n"
                    % self.server.server_address[1])

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)

    @classmethod
    def setUpClass(cls):
        # A display of its own where there is none: the program opens its
        # window before it looks for the disc.
        cls.xvfb = None
        cls.display = os.environ.get("DISPLAY")
        if not cls.display:
            r, w = os.pipe()
            cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "640x480x24", "-nolisten",
                                         "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(w)
            with os.fdopen(r) as f:
                cls.display = ":" + f.readline().strip()

    @classmethod
    def tearDownClass(cls):
        if cls.xvfb:
            cls.xvfb.terminate()
            cls.xvfb.wait()

    def run_program(self, *args):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1", ASAN_OPTIONS="detect_leaks=0",
                   DISPLAY=self.display)
        done = subprocess.run([PROGRAM] + list(args), cwd=self.folder, env=env, capture_output=True, text=True,
                              timeout=120)
        # A downloader left running would ask the feed after the program's end.
        time.sleep(1)
        return done

    def test_no_disc_and_help_look_for_nothing(self):
        for args, status in (((), 1), (("--help",), 0)):
            with self.subTest(args=args):
                done = self.run_program(*args)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(Feed.asked, [])
                for word in ("curl", "wget", "[UPDATE]"):
                    self.assertNotIn(word, done.stderr)
                    self.assertNotIn(word, done.stdout)


if __name__ == "__main__":
    unittest.main()
