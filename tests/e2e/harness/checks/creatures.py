"""The checks of fishing, insects and the island: catches, the saved
pockets, the boatman's song, where his boat's mooring is heard and the
island's record on the card."""
import os
import re
import struct
import subprocess
import sys

import card_layout
import make_card_fixture
import make_e2e_disc

from ..base import SOURCE, Failure, read_ppm
from ..cards import HELD, POCKETS_AT, checked_town_images
from ..text import MSG_TEXT_AT, dark_text, line_problem
from ..world import camera_at, fish_at, sight_shown
from .house_floors import check_room_piece_shots


def check_fishing(lines, name):
    """One fish caught, the first carp; the second, pulled at before its
    bite, fled and left no fish in the block."""
    caught = [line for line in lines if line.startswith("[PC] player: caught fish")]
    if len(caught) != 1:
        raise Failure("%s: %d catches, not one: %s" % (name, len(caught), caught))
    left = [line.rstrip() for line in lines if line.startswith("[POS] frame 4250 fish")]
    if left:
        raise Failure("%s: a fish is still in the river after the pull: %s" % (name, left))


def check_insects(lines, name):
    """The cicada she netted never left its tree before the net came; the
    one she ran past is gone by the end."""
    fright = "[PC] insect: kind 4 leaves from x 1780 z 1778, escaping 0"
    early = [line.rstrip() for line in lines if line.startswith(fright)]
    if early:
        raise Failure("%s: the netted cicada took fright first: %s" % (name, early))
    if any(line.startswith("[POS] frame 2200 insect 4 slot 1") for line in lines):
        raise Failure("%s: the cicada she ran past is still on its tree" % name)


def check_insects_again(first, again, folder, name):
    """The card the insects run saved passes the card check and holds the
    cicada in ANNA's first pocket and the net in her hand."""
    for image in checked_town_images(folder, name):
        pocket, held = struct.unpack_from("<H", image, POCKETS_AT)[0], struct.unpack_from("<H", image, HELD)[0]
        if (pocket, held) != (0x2D04, 0x2200):
            raise Failure("%s: her first pocket holds %04X and her hand %04X, not the cicada and the net" %
                          (name, pocket, held))


# The second start's catch, a dace (kind 5): the disc has no model of its
# own for it, so it must show as the crucian carp's shape (FISH_COLOUR) where
# the listing puts it, as it flies out of the water and as she holds it up.
DACE_SHOTS = (("dace_out", 1920), ("dace_catch", 2200))
DACE_REACH = (1500, 2000, 2000)   # model units about the listed place, from 10 units below it
DACE_ITEM = 0x2305


def check_fishing_again(first, again, folder, name):
    """The card the fishing run saved on quitting passes the card check and
    holds the crucian carp in ANNA's first pocket and the rod in her hand;
    the second start leaves them so and adds the dace it caught in her third
    pocket, drawn as the carp while it flies out and while she holds it."""
    for shot, frame in DACE_SHOTS:
        camera, listed = camera_at(again, frame), fish_at(again, frame).get(0)
        if camera is None or listed is None or listed[0] != 5:
            raise Failure("%s: no camera or dace in slot 0 listed at frame %d" % (name, frame))
        (x, y, z) = listed[1]
        _, _, pixels = read_ppm(os.path.join(folder, "shots", shot + ".ppm"))
        problem = sight_shown(pixels, (make_e2e_disc.FISH_COLOUR,), (x, y - 10, z), camera, DACE_REACH)
        if problem:
            raise Failure("%s: %s does not show the dace as the carp: %s" % (name, shot, problem))
    # Her line names the dace, not the carp (the line check alone takes a
    # longer line that starts alike).
    _, _, pixels = read_ppm(os.path.join(folder, "shots", "dace_catch.ppm"))
    if not line_problem(pixels, make_e2e_disc.FISH_CATCH_LINES[4903], MSG_TEXT_AT[0], MSG_TEXT_AT[1], dark_text,
                        "the line"):
        raise Failure("%s: dace_catch shows the carp's line" % name)
    images = checked_town_images(folder, name)
    for image, third in zip(images, (0, DACE_ITEM)):
        pocket, held = struct.unpack_from("<H", image, POCKETS_AT)[0], struct.unpack_from("<H", image, HELD)[0]
        if (pocket, held) != (0x2300, 0x2203):
            raise Failure("%s: her first pocket holds %04X and her hand %04X, not the carp and the rod" %
                          (name, pocket, held))
        if struct.unpack_from("<H", image, POCKETS_AT + 4)[0] != third:
            raise Failure("%s: her third pocket holds %04X, not %04X" %
                          (name, struct.unpack_from("<H", image, POCKETS_AT + 4)[0], third))


ISLAND_AT = make_card_fixture.HOMES + make_card_fixture.ISLAND_RECORD
ISLAND_FLAGS_AT = ISLAND_AT + make_card_fixture.ISLAND_FLAGS
ISLAND_VERSES_AT = ISLAND_AT + make_card_fixture.ISLAND_SPARE
# ANNA's memory (the first) in the island villager: its slot bits.
ISLAND_SLOTS_AT = (ISLAND_AT + make_card_fixture.ISLAND_ANIMAL + make_card_fixture.ANIMAL_MEMORIES +
                   make_card_fixture.ISLAND_MEMORY_SLOTS)


def island_grid_item(image, grid, unit):
    ux, uz = unit
    return struct.unpack_from("<H", image, ISLAND_AT + make_card_fixture.ISLAND_GRIDS + 512 * grid +
                              2 * (uz * 16 + ux))[0]


def island_verses(lines):
    """The verses the boat demo sang, going out and coming back."""
    return [int(line.split()[5].rstrip(",")) for line in lines if line.startswith("[PC] boat demo: song verse")]


def check_island(lines, name):
    """Two trips, each with its song: out to the island and back."""
    verses = island_verses(lines)
    if len(verses) != 2:
        raise Failure("%s: %d songs sung, not one each way: %s" % (name, len(verses), verses))
    check_boatman_song(lines, name)
    check_islander_stays_in(lines, name)


def check_islander_stays_in(lines, name):
    """Asleep by her schedule, the island villager is made once more as the
    scene at the pier starts, goes into her cottage and stays in there until
    the boat has left: she is not made again and again while her schedule
    keeps her in."""
    made = "[PC] npc: %04X appears in block " % make_e2e_disc.ISLAND_VILLAGER_ID
    asleep, count = False, 0
    for line in lines:
        if line.startswith("[PC] cottage ") and line.rstrip().endswith("window light off (its villager asleep)"):
            asleep = True
        elif line.startswith("[PC] boat demo: back from the island"):
            break
        elif asleep and line.startswith(made):
            count += 1
    if not asleep or count > 1:
        raise Failure("%s: asleep, the island villager was made %d times before the boat left, not once at most" %
                      (name, count) if asleep else "%s: the cottage's light never went out for its sleep" % name)


BOATMAN_UNIT = re.compile(r"\[PC\] npc D072: song unit (\d+) at (\d\.\d+), animation speed -?\d+\.\d+ to frame "
                          r"(-?\d+\.\d+) of (-?\d+\.\d+)-(-?\d+\.\d+)\n?")


def check_boatman_song(lines, name):
    """While he sings each way, his body animation keeps step with the song:
    once a unit of it the frame his step reached is the song's place in the
    unit (start + fraction x length, round the loop), unit after unit; from
    his arrival call on, the engine's own speed is back and he logs none."""
    trips, singing = [], False
    for line in lines:
        if line.startswith("[PC] boat demo: song verse "):
            trips.append([])
            singing = True
        elif line.startswith("[PC] boat demo: state 11"):
            singing = False
        m = BOATMAN_UNIT.fullmatch(line)
        if not m:
            continue
        if not singing:
            raise Failure("%s: his song's step after his arrival call: %s" % (name, line.rstrip()))
        unit, fraction, frame, start, end = int(m.group(1)), *(float(g) for g in m.group(2, 3, 4, 5))
        length = end - start
        off = (frame - start - fraction * length) % length if length > 0 else None
        if off is None or min(off, length - off) > 0.05:
            raise Failure("%s: at unit %d, %.3f of his song his animation stood at frame %.2f of %.2f-%.2f, not "
                          "%.2f" % (name, unit, fraction, frame, start, end, start + fraction * length))
        trips[-1].append(unit)
    if len(trips) != 2 or any(len(units) < 20 or units != list(range(units[0], units[0] + len(units)))
                              for units in trips):
        raise Failure("%s: his song's units each way were %s, not twenty or more in a row" % (name, trips))


# The boot's own jingle ends within two seconds; the island's sound check
# begins ten seconds in.
BOOT_SOUND_FRAMES = 10 * 32000


def check_mooring_heard(folder, name):
    """The boat's mooring sound, the one effect the disc's audio ROM plays
    (make_audiorom.py --effects), comes where the boat draws up: at the
    island's pier north-west of where the camera looks, so louder on the
    left; at the town's pier south-east of it, louder on the right. Nothing
    else sounds after the boot."""
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_audio_wav.py"),
                           os.path.join(folder, "run.wav"), "--skip", str(BOOT_SOUND_FRAMES), "--sides", "left,right"],
                          capture_output=True, text=True)
    if done.returncode:
        raise Failure("%s: the mooring in run.wav: %s" % (name, (done.stdout + done.stderr).strip()))


# The island villager's room as the card's record has it less the present
# the villager set aside on her arrival: the other piece she gave stands on
# its unit, the present's nowhere in the picture.
ISLAND_ROOM_SHOT = ("island_room", 7900)
ISLAND_VISIT = re.compile(r"\[PC\] boat demo: on the island, present [0-9A-F]{4}, island furniture [0-9A-F]{4}, "
                          r"room slots ([0-9A-F]{4})\n?")
ISLAND_ROOM_LINE = re.compile(r"\[PC\] field: island room of [0-9A-F]{4} from its record, 1 given: [0-9A-F]{4} "
                              r"at (\d+),(\d+)\n?")


def check_island_room(folder, name):
    """The room shows the one piece the present left: the slot the visit's
    record kept, on its unit."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    visits = [m for m in map(ISLAND_VISIT.fullmatch, lines) if m]
    rooms = [m for m in map(ISLAND_ROOM_LINE.fullmatch, lines) if m]
    if len(visits) != 1 or len(rooms) != 1:
        raise Failure("%s: %d arrivals and %d rooms logged, not one each" % (name, len(visits), len(rooms)))
    slots = int(visits[0].group(1), 16)
    kept = make_e2e_disc.ISLAND_ROOM_GIVEN if slots == 1 else make_e2e_disc.ISLAND_ROOM_EMPTY
    unit = (int(rooms[0].group(1)), int(rooms[0].group(2)))
    if unit != kept:
        raise Failure("%s: the room shows the piece on %s, not on the kept slot's unit %s" % (name, unit, kept))
    check_room_piece_shots(folder, lines, [ISLAND_ROOM_SHOT + (unit,)], name)


def check_island_again(first, again, folder, name):
    """The card the island run saved passes the card check (and so does the
    one the second start saved) and holds what the trip left: the apple in
    ANNA's third pocket and gone from the island's ground, the present the
    island villager gave her for her lamp in her fourth pocket, her island
    open to visitors (her yes at the pier), the room's slots under her name
    (the present's gone with her, the lamp's taken when she boarded home),
    the verse sung each way kept for the next trip's choice, the boat back
    at the town's pier and the island's boat at the island's."""
    verses = island_verses(first)
    visits = [m for m in map(ISLAND_VISIT.fullmatch, first) if m]
    if len(visits) != 1:
        raise Failure("%s: %d arrivals logged, not one" % (name, len(visits)))
    room = int(visits[0].group(1), 16) | 1 << make_e2e_disc.ISLAND_ROOM_WANTED_SLOT
    for image in checked_town_images(folder, name):
        pockets = struct.unpack_from("<2H", image, POCKETS_AT + 4)
        if pockets != (make_card_fixture.APPLE, make_e2e_disc.ISLAND_ROOM_PIECE):
            raise Failure("%s: her third and fourth pockets hold %04X %04X, not the island's apple and the "
                          "villager's present" % ((name,) + pockets))
        if image[ISLAND_FLAGS_AT] != 0x03:
            raise Failure("%s: the island's flags are %02X, not there and open to visitors (03)" %
                          (name, image[ISLAND_FLAGS_AT]))
        slots = struct.unpack_from("<H", image, ISLAND_SLOTS_AT)[0]
        if slots != room:
            raise Failure("%s: her memory in the island villager holds the slots %04X, not %04X" %
                          (name, slots, room))
        kept = list(image[ISLAND_VERSES_AT:ISLAND_VERSES_AT + 2])
        if kept != verses:
            raise Failure("%s: the island keeps the verses %s, not the ones sung %s" % (name, kept, verses))
        for grid, unit, item in make_card_fixture.ISLAND_ITEMS:
            want = 0 if item == make_card_fixture.APPLE else item
            got = island_grid_item(image, grid, unit)
            if got != want:
                raise Failure("%s: the island's grid %d unit %s holds %04X, not %04X" % (name, grid, unit, got, want))
        bx, bz = make_card_fixture.DOCK_BLOCK
        ux, uz = make_card_fixture.DOCK_BOAT_UNIT
        at = card_layout.ITEM_GRIDS + ((bz - 1) * 5 + bx - 1) * card_layout.GRID_SIZE + 2 * (uz * 16 + ux)
        boat = struct.unpack_from("<H", image, at)[0]
        if boat != make_card_fixture.BOAT:
            raise Failure("%s: the pier's unit holds %04X, not the boat" % (name, boat))


# The curator: ANNA's pockets as the fixture fills them, less the places
# given away; the display record's fish and insect entries (a nibble each,
# the even entries in the low nibble; 1 for the town's first player).
MUSEUM_DISPLAY_AT = 143280
MUSEUM_FISH_AT, MUSEUM_INSECT_AT = MUSEUM_DISPLAY_AT + 21, MUSEUM_DISPLAY_AT + 46


def museum_pockets(*given):
    items = [0] * 15
    items[make_card_fixture.MUSEUM_BAIT_SLOT] = make_card_fixture.MUSEUM_BAIT
    for slot, item in make_card_fixture.DONATE_POCKETS.items():
        items[slot] = 0 if slot in given else item
    return " ".join("%04X" % i for i in items)


def museum_entry(image, at, n):
    return image[at + n // 2] >> (4 * (n & 1)) & 0xF


def check_museum_donate_again(first, again, folder, name):
    """Both saves hold the fish and the insect ANNA gave on display as
    hers, beside the fish the town had shown before, and her pockets without
    them."""
    fish = make_card_fixture.DONATE_FISH - 0x2300
    insect = make_card_fixture.DONATE_INSECT - 0x2D00
    for image in checked_town_images(folder, name):
        shown = (museum_entry(image, MUSEUM_FISH_AT, fish), museum_entry(image, MUSEUM_INSECT_AT, insect))
        if shown != (1, 1):
            raise Failure("%s: fish %d shown by %d, insect %d by %d, not both by ANNA (1)" %
                          (name, fish, shown[0], insect, shown[1]))
        for k, donor in make_card_fixture.MUSEUM_FISH.items():
            if museum_entry(image, MUSEUM_FISH_AT, k) != donor:
                raise Failure("%s: fish %d lost its giver %d" % (name, k, donor))
        pockets = " ".join("%04X" % v for v in struct.unpack_from("<15H", image, POCKETS_AT))
        if pockets != museum_pockets(6, 7):
            raise Failure("%s: pockets %s" % (name, pockets))
