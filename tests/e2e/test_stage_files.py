"""The files a stage runs on and the runs that use them: the named card files
put on card A, the museum town with its mailboxes, a shot read as its
pixels, the discs and card files prepared once for a whole test run, and the
follow-up run on the folder the first run left."""
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402


class StageCards(unittest.TestCase):
    def test_the_named_card_files_land_on_card_a_under_their_card_names(self):
        import card_layout as layout  # noqa: E402
        from harness import running  # noqa: E402
        built = running.card_files()
        cases = [
            (["bad_both", "passport"], {layout.FILE: "bad_both", layout.PASSPORT_PREFIX + "0": "passport"}),
            (["full"], {layout.PASSPORT_PREFIX + "%d" % n: "full/%s%d" % (layout.PASSPORT_PREFIX, n)
                        for n in range(layout.MAX_FILES)}),
            ([], {}),
        ]
        for names, want in cases:
            with self.subTest(names=names), tempfile.TemporaryDirectory() as folder:
                running.put_cards(names, folder)
                card_a = os.path.join(folder, "save", "card_a")
                got = sorted(os.listdir(card_a)) if os.path.isdir(card_a) else []
                self.assertEqual(got, sorted(want))
                for card_name, source in want.items():
                    with open(os.path.join(card_a, card_name), "rb") as f, \
                            open(os.path.join(built, source), "rb") as g:
                        self.assertEqual(f.read(), g.read(), card_name)


class MailboxTown(unittest.TestCase):
    def test_the_museum_town_adds_two_mailboxes_the_second_empty(self):
        import make_card_fixture as cards  # noqa: E402
        layout = cards.L
        plain, img = cards.museum_town_image(), cards.museum_mailbox_town_image()
        grid = layout.ITEM_GRIDS + cards.DOOR_GRID * layout.GRID_SIZE
        boxes = ((cards.MAILBOX_UNIT, 0xA000), (cards.EMPTY_MAILBOX_UNIT, 0xA001))
        units = {grid + 2 * (uz * 16 + ux) + b for (ux, uz), _ in boxes for b in (0, 1)}
        box = cards.HOMES + cards.HOME_RECORD + cards.HOME_MAILBOX
        types = {box + n * cards.MAIL_SIZE + cards.MAIL_TYPE for n in range(cards.MAILBOX_LETTERS)}
        sums = set(range(cards.L.CHECKSUM, cards.L.CHECKSUM + 2))
        changed = {i for i in range(len(img)) if img[i] != plain[i]}
        self.assertLessEqual(changed - sums, units | types)
        for at in types:
            self.assertEqual(img[at], 0xFF)
        for (ux, uz), item in boxes:
            self.assertEqual(struct.unpack_from("<H", img, grid + 2 * (uz * 16 + ux))[0], item)
        # The sights town's house keeps its last stage (the house record's
        # size byte, not another house's).
        self.assertEqual(cards.sights_town_image()[cards.HOMES + 38], cards.STATUE_STAGE << 3 | 3)


class Pictures(unittest.TestCase):
    def test_a_picture_reads_as_its_pixels_row_by_row(self):
        from harness.base import read_ppm  # noqa: E402
        rows = [[(1, 2, 3), (4, 5, 6), (7, 8, 9)], [(10, 11, 12), (13, 14, 15), (255, 0, 128)]]
        want = [p for row in rows for p in row]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "shot.ppm")
            with open(path, "wb") as f:
                f.write(b"P6\n3 2\n255\n" + bytes(c for p in want for c in p))
            w, h, pixels = read_ppm(path)
        self.assertEqual((w, h, len(pixels)), (3, 2, 6))
        self.assertEqual(list(pixels), want)
        self.assertEqual([pixels[i] for i in range(-6, 6)], want + want)
        self.assertEqual(pixels[2:5], want[2:5])
        self.assertEqual(set(pixels), set(want))
        for i in (6, -7):
            with self.assertRaises(IndexError):
                pixels[i]


class PreparedFiles(unittest.TestCase):
    """The discs and card files built once for a whole test run: the stages
    read them instead of building their own, unless the program changed."""

    def setUp(self):
        from harness import running  # noqa: E402
        from harness.stages import STAGES  # noqa: E402
        self.running, self.stages = running, STAGES
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.program = os.path.join(self.tmp.name, "program")
        with open(self.program, "wb") as f:
            f.write(b"build 1")
        self.built = []

        def build(program, variant=None):
            self.built.append(variant)
            return b"disc %s" % str(variant).encode(), b"map %s" % str(variant).encode()
        self.addCleanup(setattr, fixture, "build", fixture.build)
        fixture.build = build
        for name in ("_files", "_card_files"):
            self.addCleanup(setattr, running, name, getattr(running, name))
        saved = dict(running._discs)
        self.addCleanup(lambda: (running._discs.clear(), running._discs.update(saved)))

    def test_each_stage_disc_is_built_once_and_read_back(self):
        r = self.running
        folder = os.path.join(self.tmp.name, "files")
        r.prepare_files(self.program, folder)
        variants = sorted({stage.get("disc") for stage in self.stages.values()}, key=str)
        self.assertEqual(sorted(self.built, key=str), variants)
        self.assertTrue(r.prepared_for(self.program, folder))
        r._files, r._card_files = folder, None
        r._discs.clear()
        del self.built[:]
        for variant in variants:
            self.assertEqual(r.disc_for(self.program, variant),
                             (b"disc %s" % str(variant).encode(), b"map %s" % str(variant).encode()))
        self.assertEqual(self.built, [])
        self.assertIn("home_town", os.listdir(r.card_files()))
        self.assertEqual(os.path.dirname(r.card_files()), folder)

    def test_files_of_another_program_or_an_unfinished_folder_are_not_used(self):
        r = self.running
        folder = os.path.join(self.tmp.name, "files")
        self.assertFalse(r.prepared_for(self.program, folder))
        r.prepare_files(self.program, folder)
        with open(self.program, "ab") as f:
            f.write(b", relinked")
        self.assertFalse(r.prepared_for(self.program, folder))
        # A folder whose preparing stopped half-way has no stamp.
        os.remove(os.path.join(folder, r.FILES_STAMP))
        self.assertFalse(r.prepared_for(self.program, folder))


# A fake program for the follow-up run: it prints its script's name and
# what card A holds, answers the script's QUIT, and writes the card anew,
# or fails when the script says so.
FAKE_PROGRAM = """#!%s
import os, sys
script = sys.argv[sys.argv.index("--input-script") + 1]
card = os.path.join("save", "card_a", "PellavineIvra_MURA")
print("script " + script)
print("card " + open(card).read())
if "fail" in open(script).read():
    sys.exit(3)
print("[INPUT] frame 20: quit")
open(card, "w").write("written by the follow-up")
"""


class FollowUpRun(unittest.TestCase):
    def setUp(self):
        from harness import running  # noqa: E402
        self.running = running
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        root = self.tmp.name
        self.program = os.path.join(root, "program")
        with open(self.program, "w") as f:
            f.write(FAKE_PROGRAM % sys.executable)
        os.chmod(self.program, 0o755)
        self.folder = os.path.join(root, "first")
        os.makedirs(os.path.join(self.folder, "save", "card_a"))
        with open(os.path.join(self.folder, "save", "card_a", "PellavineIvra_MURA"), "w") as f:
            f.write("saved by the first run")
        with open(os.path.join(self.folder, "out.txt"), "w") as f:
            f.write("the first run's log\n")
        saved = running.display_prefix
        running.display_prefix = lambda: []
        self.addCleanup(setattr, running, "display_prefix", saved)

    def stage(self, script_text, order):
        script = os.path.join(self.tmp.name, "again.txt")
        with open(script, "w") as f:
            f.write(script_text)
        return {"script": "first.txt", "args": [], "then": {"script": script, "order": order}}

    def test_it_runs_on_the_folder_the_first_run_left(self):
        from harness.base import CARD_BEFORE_THEN  # noqa: E402
        from harness.lines import exact  # noqa: E402
        stage = self.stage("20 QUIT\n", [exact("script again.txt"), exact("card saved by the first run")])
        out, _ = self.running.run_then(self.program, stage, self.folder, False, "a run")
        self.assertIn("card saved by the first run\n", out)
        with open(os.path.join(self.folder, "save", "card_a", "PellavineIvra_MURA")) as f:
            self.assertEqual(f.read(), "written by the follow-up")
        with open(os.path.join(self.folder, CARD_BEFORE_THEN, "PellavineIvra_MURA")) as f:
            self.assertEqual(f.read(), "saved by the first run")
        with open(os.path.join(self.folder, "out.txt")) as f:
            self.assertEqual(f.read(), "the first run's log\n")
        with open(os.path.join(self.folder, "then_out.txt")) as f:
            self.assertEqual(f.readlines(), out)

    def test_a_failing_or_wrong_follow_up_is_named(self):
        from harness.base import Failure  # noqa: E402
        from harness.lines import exact  # noqa: E402
        cases = [
            ("20 QUIT  # fail\n", [], "exited with 3"),
            ("20 QUIT\n", [exact("card something else")], "'card something else' never came"),
            ("30 QUIT\n", [], "did not print '[INPUT] frame 30: quit'"),
        ]
        for text, order, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(Failure) as caught:
                    self.running.run_then(self.program, self.stage(text, order), self.folder, False, "a run")
                self.assertIn("its follow-up", str(caught.exception))
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
