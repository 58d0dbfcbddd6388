"""The Yay0 and Yaz0 tools' own decoders (their --decode, for checking a
stream by hand): a reference may reach back to the very first byte, a last
reference is cut at the stream's size, and one reaching before the start is
refused."""
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
import yay0  # noqa: E402
import yaz0  # noqa: E402

FORMATS = [("yay0", yay0), ("yaz0", yaz0)]


def with_size(stream, size):
    return stream[:4] + struct.pack(">I", size) + stream[8:]


class Decoders(unittest.TestCase):
    def test_references_reach_the_first_byte(self):
        for name, lz in FORMATS:
            for data in (b"abcabc", b"abcdefgh" * 3, b"xyz" + bytes(300)):
                with self.subTest(format=name, data=data[:8]):
                    self.assertEqual(lz.decode(lz.encode(data)), data)

    def test_a_last_reference_is_cut_at_the_size(self):
        # "a" then one reference of 19 at distance 1, the size made 5.
        for name, lz in FORMATS:
            with self.subTest(format=name):
                self.assertEqual(lz.decode(with_size(lz.encode(b"a" * 20), 5)), b"aaaaa")

    def test_a_reference_before_the_start_is_refused(self):
        streams = {
            # One flag word: a link (length nibble 1, distance 2) first.
            "yay0": b"Yay0" + struct.pack(">III", 3, 20, 22) + bytes(4) + struct.pack(">H", 0x1001),
            # One code byte: a reference (length 3, distance 2) first.
            "yaz0": b"Yaz0" + struct.pack(">I", 3) + bytes(8) + bytes([0x00, 0x10, 0x01]),
        }
        for name, lz in FORMATS:
            with self.subTest(format=name):
                with self.assertRaisesRegex(ValueError, "before the start"):
                    lz.decode(streams[name])


if __name__ == "__main__":
    unittest.main()
