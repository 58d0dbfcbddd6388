#!/usr/bin/env python3
"""Builds the test disc's 8-bit game archive "ruvex.arc".

    make_ruvex_arc.py OUT [--unplayable]

Root folder RUVEX with "noise.bin.szs" (Yaz0-packed) and, under GAME in
nested folders, three board-0 cartridges made by make_nes.py --code:

  GAME/score.kestro             enables the frame interrupt; at frame 30 it
                                writes a default score table ($0507 = 1,
                                $0509 = 2), at frame 90 a higher score
                                ($0509 = 9); the frame count is at $0010
  GAME/sound/pulse.kestro       sounds pulse 1 at timer 253, full constant
                                volume, half duty
  GAME/sound/save/battery.kestro  writes $5A, $A5 to battery RAM $6000-$6001

--unplayable  makes the archive of a disc whose built-in game cannot start:
              the same "noise.bin.szs", and as the one entry under GAME
              "GAME/damaged.kestro", the score cartridge with a board number
              no board answers (16), so game 1 is listed but its load fails
              (an image cut short still loads: the banks past its end read
              the ROM buffer's zeros)

As a module, build() returns the archive's bytes (build(unplayable=True) the
one above) and CARTRIDGES the programs.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_nes  # noqa: E402
import make_rarc  # noqa: E402

# (archive path, --code specs, extra make_nes.py arguments)
CARTRIDGES = [
    ("GAME/score.kestro",
     # reset: wait for two vertical blanks, enable the frame interrupt, loop
     ["8000:2C0220 10FB 2C0220 10FB A980 8D0020 4C0F80",
      # frame interrupt: count, defaults at 30, a higher score at 90
      "8100:E610 A510 C91E D00A A901 8D0705 A902 8D0905 C95A D005 A909 8D0905 40"],
     ["--nmi", "0x8100"]),
    ("GAME/sound/pulse.kestro",
     ["8000:A901 8D1540 A9BF 8D0040 A908 8D0140 A9FD 8D0240 A900 8D0340 4C1980"], []),
    ("GAME/sound/save/battery.kestro",
     ["8000:A95A 8D0060 A9A5 8D0160 4C0A80"], []),
]


def cartridge(codes, extra):
    # In this process: the disc builders that take this archive run often
    # in the tests, and a Python start per cartridge was most of their time.
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "c.nes")
        args = [out, "--prg-kb", "16", "--chr-kb", "8", "--reset", "0x8000"] + extra
        for c in codes:
            args += ["--code", c.replace(" ", "")]
        make_nes.main(args)
        with open(out, "rb") as f:
            return f.read()


# The damaged cartridge's board: byte 7's high nibble 1 with byte 6's 0 is
# board 16, which the core refuses.
DAMAGED_BOARD_BYTE7 = 0x10


def damaged(image):
    return image[:7] + bytes([DAMAGED_BOARD_BYTE7]) + image[8:]


def build(unplayable=False):
    if unplayable:
        path, codes, extra = CARTRIDGES[0]
        files = [("GAME/damaged.kestro", damaged(cartridge(codes, extra)), [])]
    else:
        files = [(path, cartridge(codes, extra), []) for path, codes, extra in CARTRIDGES]
    files.append(("noise.bin.szs", make_rarc.rep(3000), ["szs"]))
    return make_rarc.build(files, root="RUVEX")


def main(argv):
    unplayable = "--unplayable" in argv
    rest = [a for a in argv if a != "--unplayable"]
    if len(rest) != 1 or rest[0].startswith("-"):
        sys.exit(__doc__)
    data = build(unplayable)
    with open(rest[0], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
