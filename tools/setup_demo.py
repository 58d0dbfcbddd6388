#!/usr/bin/env python3
"""Sets up the folder `make demo` plays in, for one build of the program.

    setup_demo.py PROGRAM FOLDER [--fresh]

FOLDER/rom/test-disc.iso    the test disc's town variant (make_e2e_disc.py),
FOLDER/PellavineIvra.relmap made for PROGRAM's addresses (both made again
                            each time: a new build moves its objects)
FOLDER/save/card_a/PellavineIvra_MURA
                            the demo town (make_card_fixture.py's demo_town)
                            where card A holds no town yet, or with --fresh;
                            otherwise the town saved there is kept
FOLDER/arrival.txt          the input script of the arrival (demo_arrival.txt)

Prints which town card A holds. Status 2 when the disc cannot be made.
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_card_fixture  # noqa: E402
import make_e2e_disc  # noqa: E402

DISC_VARIANT = "town"
TOWN_FILE = os.path.join("save", "card_a", "PellavineIvra_MURA")
ARRIVAL = "arrival.txt"


def setup(program, folder, fresh=False):
    """Writes the folder's files; True when card A got a fresh town."""
    iso, relmap = make_e2e_disc.build(program, variant=DISC_VARIANT)
    os.makedirs(os.path.join(folder, "rom"), exist_ok=True)
    with open(os.path.join(folder, "rom", "test-disc.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    town = os.path.join(folder, TOWN_FILE)
    made = fresh or not os.path.exists(town)
    if made:
        os.makedirs(os.path.dirname(town), exist_ok=True)
        with open(town, "wb") as f:
            f.write(make_card_fixture.demo_town_file())
    shutil.copyfile(os.path.join(HERE, "demo_arrival.txt"), os.path.join(folder, ARRIVAL))
    return made


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program")
    ap.add_argument("folder")
    ap.add_argument("--fresh", action="store_true", help="a fresh demo town on card A, the saved one replaced")
    a = ap.parse_args(argv)
    try:
        made = setup(a.program, a.folder, a.fresh)
    except make_e2e_disc.FixtureError as e:
        sys.stderr.write("setup_demo.py: %s\n" % e)
        return 2
    town = os.path.join(a.folder, TOWN_FILE)
    if made:
        print("Card A: a fresh demo town (%s)" % town)
    else:
        print("Card A: the town saved there (%s); make demo FRESH=1 starts a fresh one" % town)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
