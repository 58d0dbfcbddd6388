"""make demo's set-up: each file is written beside its place and renamed
over it (a link there is replaced, not written through), a file that cannot
be written and a card A town the game could not use are named in one line,
and the clock options start the fixed clock at the town's save."""
import contextlib
import io
import os
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import card_layout  # noqa: E402
import make_card_fixture  # noqa: E402
import setup_demo  # noqa: E402

DISC, RELMAP = b"disc image", b"relocation map"


def with_save_time(data, when):
    """The town file with both copies saved at `when` (year, month, day,
    hour, minute, second), their checksums made to hold."""
    year, month, day, hour, minute, sec = when
    data = bytearray(data)
    for at in (card_layout.MAIN, card_layout.BACKUP):
        struct.pack_into("<BBBBBBH", data, at + card_layout.HEADER_TIME, sec, minute, hour, day, 0, month, year)
        card_layout.fix_sum(data, at, card_layout.PART, at + card_layout.CHECKSUM)
    return bytes(data)


def damaged(data, copies):
    data = bytearray(data)
    for at in copies:
        data[at + 0x1000] ^= 0xFF
    return bytes(data)


class SetupDemo(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pi-setup-demo-")
        self.addCleanup(lambda: os.system("chmod -R u+w '%s'; rm -rf '%s'" % (self.folder, self.folder)))
        # The disc's bytes do not matter here, only where they go.
        built = setup_demo.make_e2e_disc.build
        setup_demo.make_e2e_disc.build = lambda program, variant=None: (DISC, RELMAP)
        self.addCleanup(setattr, setup_demo.make_e2e_disc, "build", built)
        # The clock's local dates as in a zone without offset.
        zone = os.environ.get("TZ")
        os.environ["TZ"] = "UTC"
        time.tzset()
        self.addCleanup(self.restore_zone, zone)
        self.town = os.path.join(self.folder, setup_demo.TOWN_FILE)

    @staticmethod
    def restore_zone(zone):
        if zone is None:
            os.environ.pop("TZ", None)
        else:
            os.environ["TZ"] = zone
        time.tzset()

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def read(self, *parts):
        with open(self.path(*parts), "rb") as f:
            return f.read()

    def put_town(self, data):
        os.makedirs(os.path.dirname(self.town), exist_ok=True)
        with open(self.town, "wb") as f:
            f.write(data)

    def run_main(self):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = setup_demo.main(["program", self.folder])
        return status, out.getvalue(), err.getvalue()

    def test_a_fresh_folder_gets_every_file_and_the_clock_of_the_fresh_town(self):
        self.assertTrue(setup_demo.setup("program", self.folder))
        self.assertEqual(self.read("rom", "test-disc.iso"), DISC)
        self.assertEqual(self.read("PellavineIvra.relmap"), RELMAP)
        self.assertEqual(self.read(setup_demo.TOWN_FILE), make_card_fixture.demo_town_file())
        with open(os.path.join(TOOLS, "demo_arrival.txt"), "rb") as f:
            self.assertEqual(self.read(setup_demo.ARRIVAL), f.read())
        # The fixture's town was saved at noon on the fixed start's day.
        self.assertEqual(self.read(setup_demo.CLOCK), b"--days 0 --time 12:00:00\n")
        self.assertEqual(sorted(os.listdir(self.path("rom"))), ["test-disc.iso"], "no file left beside it")

    def test_the_clock_starts_at_the_saved_town_s_time(self):
        cases = [
            ((2026, 11, 1, 12, 0, 25), b"--days 0 --time 12:00:25\n"),
            ((2026, 11, 4, 23, 59, 59), b"--days 3 --time 23:59:59\n"),
            ((2027, 3, 1, 0, 0, 0), b"--days 120 --time 0:00:00\n"),
            # Before the fixed start: it is later already.
            ((2026, 10, 31, 18, 0, 0), b"\n"),
            # A time field that holds no time.
            ((2026, 2, 30, 12, 0, 0), b"\n"),
            ((2026, 11, 1, 24, 0, 0), b"\n"),
        ]
        for when, clock in cases:
            with self.subTest(when=when):
                town = with_save_time(make_card_fixture.demo_town_file(), when)
                self.put_town(town)
                self.assertFalse(setup_demo.setup("program", self.folder))
                self.assertEqual(self.read(setup_demo.CLOCK), clock)
                self.assertEqual(self.read(setup_demo.TOWN_FILE), town, "the saved town is kept")

    def test_a_town_whose_main_copy_is_damaged_goes_on_from_its_backup(self):
        town = with_save_time(make_card_fixture.demo_town_file(), (2026, 11, 2, 9, 30, 0))
        town = damaged(town, [card_layout.MAIN])
        self.put_town(town)
        status, out, err = self.run_main()
        self.assertEqual((status, err), (0, ""))
        self.assertIn("the town saved there", out)
        self.assertEqual(self.read(setup_demo.CLOCK), b"--days 1 --time 9:30:00\n")

    def test_a_town_the_game_cannot_use_is_named_and_left_alone(self):
        town = make_card_fixture.demo_town_file()
        cases = [
            ("damaged", damaged(town, [card_layout.MAIN, card_layout.BACKUP]), "is damaged (checksum "),
            ("short", town[:card_layout.BACKUP + 100], "is %d bytes, not %d" % (card_layout.BACKUP + 100,
                                                                               card_layout.SIZE)),
            ("folder", None, "is not a regular file"),
        ]
        for label, data, reason in cases:
            with self.subTest(label):
                if os.path.isdir(self.town):
                    os.rmdir(self.town)
                elif os.path.exists(self.town):
                    os.unlink(self.town)
                if data is None:
                    os.makedirs(self.town, exist_ok=True)
                else:
                    self.put_town(data)
                status, out, err = self.run_main()
                self.assertEqual(status, 1)
                self.assertEqual(out, "")
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(reason, err)
                self.assertTrue(err.rstrip().endswith("; make demo FRESH=1 starts a fresh one"), err)
                if data is not None:
                    self.assertEqual(self.read(setup_demo.TOWN_FILE), data, "the town is left as it was")
                self.assertFalse(os.path.exists(self.path("rom")), "nothing is written")
        # FRESH=1 replaces it.
        os.rmdir(self.town)
        self.put_town(damaged(town, [card_layout.MAIN, card_layout.BACKUP]))
        self.assertTrue(setup_demo.setup("program", self.folder, fresh=True))
        self.assertEqual(self.read(setup_demo.TOWN_FILE), town)

    def test_a_link_in_a_file_s_place_is_replaced_not_written_through(self):
        outside = self.path("outside.iso")
        with open(outside, "wb") as f:
            f.write(b"someone else's file")
        os.makedirs(self.path("rom"))
        os.symlink(outside, self.path("rom", "test-disc.iso"))
        os.symlink(outside, self.path(setup_demo.ARRIVAL))
        setup_demo.setup("program", self.folder)
        with open(outside, "rb") as f:
            self.assertEqual(f.read(), b"someone else's file")
        for parts in (("rom", "test-disc.iso"), (setup_demo.ARRIVAL,)):
            self.assertTrue(stat.S_ISREG(os.lstat(self.path(*parts)).st_mode), parts)
        self.assertEqual(self.read("rom", "test-disc.iso"), DISC)

    def test_a_file_that_cannot_be_written_is_named_in_one_line(self):
        cases = [("a folder in its place", lambda: os.makedirs(self.path("rom", "test-disc.iso")),
                  "cannot write %s: a folder stands in its place" % self.path("rom", "test-disc.iso")),
                 ("a file in the folder's place", lambda: open(self.path("rom"), "wb").close(),
                  "cannot make the folder %s: " % self.path("rom"))]
        if os.geteuid() != 0:
            def read_only():
                os.makedirs(self.path("rom"))
                os.chmod(self.path("rom"), 0o555)
            cases.append(("a folder that cannot be written", read_only,
                          "cannot write in %s: Permission denied" % self.path("rom")))
        for label, make, line in cases:
            with self.subTest(label):
                os.system("chmod -R u+w '%s'; rm -rf '%s'/*" % (self.folder, self.folder))
                make()
                status, out, err = self.run_main()
                self.assertEqual(status, 1)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith("setup_demo.py: " + line), err)
                self.assertNotIn("Traceback", err)


if __name__ == "__main__":
    unittest.main()


class MakeRecipes(unittest.TestCase):
    """`make run` and `make demo` on a copy of the Makefile whose program and
    set-up are small scripts that end as each case asks: a step that stops
    with its own message (status 1 or 2) ends make without make's "Error"
    line and with a status that is not 0; a crash keeps make's line."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pi-make-recipes-")
        self.addCleanup(lambda: os.system("rm -rf '%s'" % self.folder))
        root = os.path.dirname(TOOLS)
        with open(os.path.join(root, "Makefile"), encoding="utf-8") as f:
            makefile = f.read()
        os.makedirs(os.path.join(self.folder, "tools"))
        os.makedirs(os.path.join(self.folder, "fake"))
        with open(os.path.join(self.folder, "Makefile"), "w", encoding="utf-8") as f:
            f.write(makefile)
        scripts = {
            os.path.join("fake", "PellavineIvra"): "echo \"the program's own line\" >&2; exit ${PROGRAM_STATUS:-0}",
            os.path.join("tools", "make_relmap.py"): "import sys\nopen(sys.argv[1], 'wb').close()\n",
            os.path.join("tools", "setup_demo.py"):
                "import os, sys\nos.makedirs(sys.argv[2], exist_ok=True)\n"
                "open(os.path.join(sys.argv[2], 'clock.txt'), 'w').write('\\n')\n"
                "status = int(os.environ.get('SETUP_STATUS', '0'))\n"
                "if status:\n    sys.stderr.write('the set-up\\'s own line\\n')\nsys.exit(status)\n",
        }
        for name, text in scripts.items():
            path = os.path.join(self.folder, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(("#!/bin/sh\n" if name.startswith("fake") else "") + text + "\n")
            os.chmod(path, 0o755)

    def make(self, target, **env):
        # `build` is taken as made: only the target's own recipe runs.
        done = subprocess.run(["make", "-o", "build", "--no-print-directory", target, "BUILD=fake"], cwd=self.folder,
                              env=dict(os.environ, **env), capture_output=True, text=True, timeout=60)
        return done.returncode, done.stderr

    def test_a_step_that_names_its_own_failure_ends_make_quietly(self):
        cases = [
            ("run", {"PROGRAM_STATUS": "1"}, "the program's own line"),
            ("run", {"PROGRAM_STATUS": "2"}, "the program's own line"),
            ("demo", {"SETUP_STATUS": "1"}, "the set-up's own line"),
            ("demo", {"PROGRAM_STATUS": "1"}, "the program's own line"),
        ]
        for target, env, line in cases:
            with self.subTest(target=target, env=env):
                status, err = self.make(target, **env)
                self.assertNotEqual(status, 0)
                self.assertEqual(err.splitlines(), [line])

    def test_a_crash_keeps_make_s_line_and_a_clean_end_is_0(self):
        status, err = self.make("run", PROGRAM_STATUS="139")
        self.assertEqual(status, 2)
        self.assertIn("Error 139", err)
        self.assertEqual(self.make("run")[0], 0)
