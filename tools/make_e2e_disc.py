#!/usr/bin/env python3
"""Builds the end-to-end run's fixture for one build of the program: a
synthetic game disc whose main executable carries the data objects the boot,
the trademark scene and the title demo read (and distinct acre tiles for the
town map), and the relocation map that copies them into that build.

    make_e2e_disc.py PROGRAM ISO MAP [--nm NM]

PROGRAM  the program under test; `nm` of it gives the address of the map's
         anchor (pc_rel_overlay_anchor) and of every object filled here
ISO      the disc image to write (make_game_disc.py's boot files and
         archives, a sized "audiorom.img", and a "ruvex.arc" whose one
         game is damaged: make_ruvex_arc.py --unplayable)
MAP      the relocation map to write (normally PellavineIvra.relmap)

The objects lie in the main executable's first data section, each 32-byte
aligned from DATA_BASE. Every map record is a module-0 asset whose source is
the load address of its bytes there. An object that the boot converts itself
(the fix-up lists' recorded input, the system font) is copied raw, or it
would be swapped twice; the others are converted by their fields' widths, one
record per run of fields of one width. Everything the program declares but
this file does not name stays zero, so models and textures are the
placeholders and the unbuilt subsystems' stand-ins answer "absent".

A symbol the program lacks, or data whose size differs from the object's,
stops the builder with the object's name (exit status 2).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Every name of the package, as the callers have always found them here.
from e2e_disc.relocation import *  # noqa: E402,F401,F403
from e2e_disc.text import *  # noqa: E402,F401,F403
from e2e_disc.models import *  # noqa: E402,F401,F403
from e2e_disc.actors import *  # noqa: E402,F401,F403
from e2e_disc.ground import *  # noqa: E402,F401,F403
from e2e_disc.menus import *  # noqa: E402,F401,F403
from e2e_disc.menu_pages import *  # noqa: E402,F401,F403
from e2e_disc.people import *  # noqa: E402,F401,F403
from e2e_disc.scenery import *  # noqa: E402,F401,F403
from e2e_disc.rooms import *  # noqa: E402,F401,F403
from e2e_disc.creatures import *  # noqa: E402,F401,F403
from e2e_disc.sound import *  # noqa: E402,F401,F403
from e2e_disc.arrival import *  # noqa: E402,F401,F403
from e2e_disc.town import *  # noqa: E402,F401,F403
from e2e_disc.shops import *  # noqa: E402,F401,F403
from e2e_disc.events import *  # noqa: E402,F401,F403
from e2e_disc.museum import *  # noqa: E402,F401,F403
from e2e_disc.store_data import *  # noqa: E402,F401,F403
from e2e_disc.store_shapes import *  # noqa: E402,F401,F403
from e2e_disc.buildings import *  # noqa: E402,F401,F403
from e2e_disc.outings import *  # noqa: E402,F401,F403
from e2e_disc.korean import *  # noqa: E402,F401,F403
from e2e_disc.title import *  # noqa: E402,F401,F403
from e2e_disc.demo import *  # noqa: E402,F401,F403
from e2e_disc.variants import *  # noqa: E402,F401,F403


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program")
    ap.add_argument("iso")
    ap.add_argument("map")
    ap.add_argument("--nm", default="nm")
    ap.add_argument("--variant", choices=sorted(VARIANTS), help="a stage's additions")
    a = ap.parse_args(argv)
    try:
        iso, relmap = build(a.program, a.nm, variant=a.variant)
    except FixtureError as e:
        sys.stderr.write("make_e2e_disc.py: %s\n" % e)
        return 2
    for path, data in ((a.iso, iso), (a.map, relmap)):
        folder = os.path.dirname(path)
        if folder:
            os.makedirs(folder, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
