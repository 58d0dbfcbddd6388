#!/usr/bin/env python3
"""Sets up the folder `make demo` plays in, for one build of the program.

    setup_demo.py PROGRAM FOLDER [--fresh]

FOLDER/rom/test-disc.iso    the test disc's demo variant (make_e2e_disc.py),
FOLDER/PellavineIvra.relmap made for PROGRAM's addresses (both made again
                            each time: a new build moves its objects)
FOLDER/save/card_a/PellavineIvra_MURA
                            the demo town (make_card_fixture.py's demo_town)
                            where card A holds no town yet, or with --fresh;
                            otherwise the town saved there is kept, once the
                            card checks (check_card.py) find a copy of it
                            the game can go on with
FOLDER/arrival.txt          the input script of the arrival (demo_arrival.txt)
FOLDER/clock.txt            the options that start the program's fixed clock
                            at the time card A's town was saved, so that the
                            town's date goes on from one demo to the next

Each file is written beside its place and renamed over it: a link in its
place is replaced, never written through. Prints which town card A holds.
Status 1 when a file cannot be written or card A's town cannot be used
(one line naming it), 2 when the disc cannot be made.
"""
import argparse
import datetime
import os
import stat
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import card_layout  # noqa: E402
import check_card  # noqa: E402
import make_card_fixture  # noqa: E402
import make_e2e_disc  # noqa: E402

DISC_VARIANT = "demo"
TOWN_FILE = os.path.join("save", "card_a", "PellavineIvra_MURA")
ARRIVAL = "arrival.txt"
CLOCK = "clock.txt"
# The program's fixed clock starts (with --deterministic) at this instant,
# shown as the local time, and --days N moves it N days on.
DETERMINISTIC_START = 1793534400  # 2026-11-01 12:00:00 UTC
MOST_DAYS = 36500
FRESH_HINT = "make demo FRESH=1 starts a fresh one"


class SetupError(Exception):
    """A file of the folder that cannot be written, or a town that cannot be
    used: the one line to print."""


def write_file(path, data):
    """Writes `data` to a new file beside `path` and renames it over `path`,
    so that a link or an old file there is replaced as a whole."""
    folder = os.path.dirname(path)
    try:
        os.makedirs(folder, exist_ok=True)
    except OSError as e:
        raise SetupError("cannot make the folder %s: %s" % (folder, e.strerror or e))
    try:
        fd, temp = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", dir=folder)
    except OSError as e:
        raise SetupError("cannot write in %s: %s" % (folder, e.strerror or e))
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(temp, 0o644)
        os.replace(temp, path)
    except OSError as e:
        try:
            os.unlink(temp)
        except OSError:
            pass
        if os.path.isdir(path) and not os.path.islink(path):
            raise SetupError("cannot write %s: a folder stands in its place" % path)
        raise SetupError("cannot write %s: %s" % (path, e.strerror or e))


def town_image(path):
    """The copy of the town image the game goes on with, from the town file
    at `path`; SetupError naming why it cannot be used."""
    try:
        if not stat.S_ISREG(os.stat(path).st_mode):
            raise SetupError("card A's town %s is not a regular file; %s" % (path, FRESH_HINT))
        with open(path, "rb") as f:
            data = f.read(card_layout.SIZE + 1)
    except OSError as e:
        raise SetupError("card A's town %s cannot be read (%s); %s" % (path, e.strerror or e, FRESH_HINT))
    if len(data) != card_layout.SIZE:
        raise SetupError("card A's town %s is %d bytes, not %d: it cannot be used; %s"
                         % (path, len(data), card_layout.SIZE, FRESH_HINT))
    img = check_card.usable_copy(data)
    if img is None:
        main = check_card.copy_problems(data[card_layout.MAIN:card_layout.MAIN + card_layout.PART])
        raise SetupError("card A's town %s is damaged (%s, in both copies): it cannot be used; %s"
                         % (path, main[0], FRESH_HINT))
    return img


def saved_time(img):
    """(year, month, day, hour, minute, second) of the town image's save, or
    None when its time field holds no time."""
    sec, minute, hour, day, _, month, year = card_layout.game_time(img)
    try:
        datetime.datetime(year, month, day, hour, minute, sec)
    except ValueError:
        return None
    return year, month, day, hour, minute, sec


def clock_args(saved):
    """The options that start the program's fixed clock at `saved` (local
    time, as the game keeps it): the days after the fixed start, then the
    time of day. None where the fixed start is already later."""
    if saved is None:
        return []
    year, month, day, hour, minute, sec = saved
    target = datetime.date(year, month, day)
    first = datetime.date(*time.localtime(DETERMINISTIC_START)[:3])
    days = (target - first).days
    # A change of the zone's offset between the two dates can move the
    # local date of the start's hour by one.
    for n in (days, days - 1, days + 1):
        if 0 <= n <= MOST_DAYS and datetime.date(*time.localtime(DETERMINISTIC_START + n * 86400)[:3]) == target:
            return ["--days", str(n), "--time", "%d:%02d:%02d" % (hour, minute, sec)]
    return []


def setup(program, folder, fresh=False):
    """Writes the folder's files; True when card A got a fresh town.
    SetupError when a file cannot be written or card A's town cannot be used."""
    town = os.path.join(folder, TOWN_FILE)
    made = fresh or not os.path.lexists(town)
    # The town is checked before anything is written: a town that cannot
    # be used leaves the folder as it was.
    img = None if made else town_image(town)
    iso, relmap = make_e2e_disc.build(program, variant=DISC_VARIANT)
    write_file(os.path.join(folder, "rom", "test-disc.iso"), iso)
    write_file(os.path.join(folder, "PellavineIvra.relmap"), relmap)
    if made:
        data = make_card_fixture.demo_town_file()
        write_file(town, data)
        img = data[card_layout.MAIN:card_layout.MAIN + card_layout.PART]
    with open(os.path.join(HERE, "demo_arrival.txt"), "rb") as f:
        write_file(os.path.join(folder, ARRIVAL), f.read())
    write_file(os.path.join(folder, CLOCK), (" ".join(clock_args(saved_time(img))) + "\n").encode())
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
    except SetupError as e:
        sys.stderr.write("setup_demo.py: %s\n" % e)
        return 1
    town = os.path.join(a.folder, TOWN_FILE)
    if made:
        print("Card A: a fresh demo town (%s)" % town)
    else:
        print("Card A: the town saved there (%s); %s" % (town, FRESH_HINT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
