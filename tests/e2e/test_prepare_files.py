"""The stages' shared files (discs, maps, card files) are replaced whole when
they are prepared again, so a stage of another test run in the same build
folder, reading them meanwhile, reads a whole old file or a whole new one."""
import os
import sys
import tempfile
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import running  # noqa: E402
import make_e2e_disc  # noqa: E402  (tools/, put on the path by the harness)


class PreparedFiles(unittest.TestCase):
    def prepare(self, folder, program, round_no):
        """One preparation with fakes of the disc builder and the card
        tool whose bytes say which round made them."""
        def build(_program, variant=None):
            tag = ("%s %d" % (variant, round_no)).encode()
            return tag + b" iso", tag + b" map"

        def cards(where):
            os.makedirs(os.path.join(where, "a_folder"))
            for name in ("town", os.path.join("a_folder", "design")):
                with open(os.path.join(where, name), "wb") as f:
                    f.write(b"card %d" % round_no)

        stages = {"one": {"disc": "town"}, "two": {}}
        with mock.patch.object(make_e2e_disc, "build", build), \
                mock.patch.object(running, "write_card_files", cards), \
                mock.patch.object(running, "STAGES", stages):
            running.prepare_files(program, folder)

    def test_a_reader_of_the_old_files_keeps_them_whole(self):
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "program")
            with open(program, "wb") as f:
                f.write(b"x")
            files = os.path.join(folder, "files")
            self.prepare(files, program, 1)
            self.assertTrue(running.prepared_for(program, files))
            iso, _ = running.disc_paths(files, "town")
            card = os.path.join(files, "cards", "a_folder", "design")
            # What a stage opened before the next preparation.
            held = [os.path.join(folder, "held-iso"), os.path.join(folder, "held-card")]
            os.link(iso, held[0])
            os.link(card, held[1])
            self.prepare(files, program, 2)
            with open(held[0], "rb") as f:
                self.assertEqual(f.read(), b"town 1 iso")
            with open(held[1], "rb") as f:
                self.assertEqual(f.read(), b"card 1")
            with open(iso, "rb") as f:
                self.assertEqual(f.read(), b"town 2 iso")
            with open(card, "rb") as f:
                self.assertEqual(f.read(), b"card 2")
            self.assertTrue(running.prepared_for(program, files))
            left = [n for n in os.listdir(files) if n.startswith(".")]
            self.assertEqual(left, [], "no part-written files stay")


if __name__ == "__main__":
    unittest.main()
