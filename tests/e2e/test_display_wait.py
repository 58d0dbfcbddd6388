"""An X server that takes a connection and never answers it: the program's
start gives up on it with a line naming the display instead of waiting for
ever; the harness waits for its own server to answer before it starts a
program, and runs a stage once more on a new server where its server did not
come up."""
import contextlib
import io
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import running, stage_run  # noqa: E402
from harness.base import Failure  # noqa: E402


@contextlib.contextmanager
def silent_display(trickle=False):
    """A display (":N") whose socket takes connections and never answers,
    or (trickle) answers each with one byte a second, never a whole reply."""
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    for number in range(5000, 5100):
        path = "/tmp/.X11-unix/X%d" % number
        if os.path.exists(path):
            continue
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.bind(path)
        except OSError:
            s.close()
            continue
        stop = threading.Event()

        def trickle_to(c):
            with c:
                while not stop.wait(1.0):
                    try:
                        c.sendall(b"\x01")
                    except OSError:
                        return

        def serve():
            try:
                while not stop.is_set():
                    c, _ = s.accept()
                    threading.Thread(target=trickle_to, args=(c,), daemon=True).start()
            except OSError:
                pass
        try:
            s.listen(8)
            if trickle:
                threading.Thread(target=serve, daemon=True).start()
            yield ":%d" % number, path
        finally:
            stop.set()
            with contextlib.suppress(OSError):
                s.shutdown(socket.SHUT_RDWR)
            s.close()
            os.remove(path)
        return
    raise unittest.SkipTest("no free display number in /tmp/.X11-unix")


@contextlib.contextmanager
def answering_socket(folder):
    """A socket that answers a connection's opening with one byte, as a
    server refusing a client does."""
    path = os.path.join(folder, "X")
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    s.listen(8)

    def serve():
        try:
            while True:
                c, _ = s.accept()
                c.recv(12)
                c.sendall(b"\0")
                c.close()
        except OSError:
            pass
    threading.Thread(target=serve, daemon=True).start()
    try:
        yield path
    finally:
        s.shutdown(socket.SHUT_RDWR)
        s.close()


class TheProgramOnASilentDisplay(unittest.TestCase):
    def test_its_start_ends_with_a_line_naming_the_display(self):
        self.start_on(trickle=False)

    def test_a_display_that_trickles_its_reply_ends_the_start_alike(self):
        self.start_on(trickle=True)

    def start_on(self, trickle):
        program = os.environ.get("PI_E2E_PROGRAM")
        if not program:
            self.skipTest("PI_E2E_PROGRAM names no program")
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER")}
        with silent_display(trickle) as (display, _), tempfile.TemporaryDirectory() as folder:
            env["DISPLAY"] = display
            started = time.monotonic()
            proc = subprocess.Popen([program, "--input-script", "none.txt"], cwd=folder, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            open(os.path.join(folder, "none.txt"), "w").close()
            try:
                _, err = proc.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.communicate()
                self.fail("the start still waited on %s after 60 s" % display)
        self.assertNotEqual(proc.returncode, 0)
        self.assertIn("the X display %s did not answer within 15 s" % display, err.decode(errors="replace"))
        self.assertLess(time.monotonic() - started, 40)


class TheHarnessServer(unittest.TestCase):
    def setUp(self):
        self.saved = dict(running._own_server)
        self.limit = running.SERVER_ANSWER_LIMIT
        running.SERVER_ANSWER_LIMIT = 1
        self.addCleanup(self.restore)

    def restore(self):
        running._own_server.clear()
        running._own_server.update(self.saved)
        running.SERVER_ANSWER_LIMIT = self.limit

    def test_a_socket_answers_only_when_the_server_replies(self):
        with silent_display() as (display, path):
            self.assertFalse(running.x_socket_answers(path, 0.5))
            self.assertFalse(running.x_display_answers(display, 0.5))
        with tempfile.TemporaryDirectory() as folder:
            self.assertIsNone(running.x_socket_answers(os.path.join(folder, "none"), 0.5))
            with answering_socket(folder) as path:
                self.assertTrue(running.x_socket_answers(path, 5))

    def test_no_program_starts_on_a_server_that_does_not_answer(self):
        cases = [("a silent server", ["sleep", "30"], "did not answer within 1 s"),
                 ("a server that ended", ["true"], "ended (status 0)")]
        for what, command, said in cases:
            with self.subTest(what), silent_display() as (display, _):
                server = subprocess.Popen(command)
                self.addCleanup(running.stop_server, server)
                if command == ["true"]:
                    server.wait()
                running._own_server.update(server=server, display=display)
                with self.assertRaises(running.ServerDown) as caught:
                    running.display_prefix()
                self.assertIn(said, str(caught.exception))

    def test_a_real_server_answers_before_a_program_starts(self):
        if not running.shutil.which("Xvfb"):
            self.skipTest("no Xvfb")
        saved = {k: os.environ.get(k) for k in ("DISPLAY", "XAUTHORITY")}

        def put_back():
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v
        self.addCleanup(put_back)
        running._own_server.clear()
        self.assertTrue(running.start_one_server(False))
        self.addCleanup(running.stop_server, running._own_server["server"])
        running.SERVER_ANSWER_LIMIT = 30
        self.assertEqual(running.display_prefix(), [])
        self.assertTrue(running.x_display_answers(os.environ["DISPLAY"], 5))


class AStageOnAServerThatDidNotComeUp(unittest.TestCase):
    def run_with(self, outcomes):
        """run_stage_on_server over a stage whose attempts end as `outcomes`
        says (an exception raised, or the stage's result): its result, what
        it printed and how many servers it started anew."""
        calls, restarts = list(outcomes), []

        def run_stage(program, name, keep):
            outcome = calls.pop(0)
            if isinstance(outcome, Exception):
                raise outcome
            return outcome
        saved = stage_run.run_stage, stage_run.restart_server
        stage_run.run_stage, stage_run.restart_server = run_stage, lambda: restarts.append(1)
        try:
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                result = stage_run.run_stage_on_server("program", "title", False)
        finally:
            stage_run.run_stage, stage_run.restart_server = saved
        self.assertEqual(calls, [], "every attempt was made")
        return result, out.getvalue(), len(restarts)

    def test_it_runs_once_more_on_a_new_server_and_says_so(self):
        down = running.ServerDown("the X server :7 did not answer within 30 s")
        cases = [
            ("up at once", [True], True, 0, ""),
            ("a failure of its own is not retried", [False], False, 0, ""),
            ("down, then passing", [down, True], True, 1, "title: the X server :7 did not answer within 30 s; "
                                                          "running it once more on a new X server"),
            ("down twice", [down, down], False, 1, "FAIL title: the X server :7 did not answer within 30 s"),
            ("down, then failing", [down, False], False, 1, "once more on a new X server"),
        ]
        for what, outcomes, result, restarts, said in cases:
            with self.subTest(what):
                got, out, restarted = self.run_with(outcomes)
                self.assertEqual((got, restarted), (result, restarts))
                self.assertIn(said, out)

    def test_a_server_that_cannot_be_started_again_fails_the_stage(self):
        def no_server():
            raise Failure("no X server could be started again")
        saved = stage_run.run_stage, stage_run.restart_server
        stage_run.run_stage = lambda *a: (_ for _ in ()).throw(running.ServerDown("the X server :7 ended (status 1)"))
        stage_run.restart_server = no_server
        try:
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertFalse(stage_run.run_stage_on_server("program", "title", False))
        finally:
            stage_run.run_stage, stage_run.restart_server = saved
        self.assertIn("FAIL title: no X server could be started again", out.getvalue())


if __name__ == "__main__":
    unittest.main()
