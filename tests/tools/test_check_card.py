"""The town file check on a folder that holds no town file (a passport
alone, or nothing): one line naming the folder and exit status 1, never a
traceback."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "check_card.py")
sys.path.insert(0, os.path.dirname(TOOL))
from card_layout import PASSPORT_PREFIX, PASSPORT_SIZE  # noqa: E402


class NoTownFile(unittest.TestCase):
    def test_a_folder_without_a_town_file(self):
        for what, files in (("a passport alone", {PASSPORT_PREFIX + "0": bytes(PASSPORT_SIZE)}), ("empty", {})):
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="pi-card-") as folder:
                for name, data in files.items():
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(data)
                done = subprocess.run([sys.executable, TOOL, folder], capture_output=True, text=True)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stdout, "no town file in %s\n" % folder)
                self.assertEqual(done.stderr, "")


if __name__ == "__main__":
    unittest.main()
