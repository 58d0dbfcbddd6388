"""The checks of the town's days and events: commands, harvest, the show,
turnips, the ghost, the castaway, the fortune teller, Halloween, presents,
snow, the sign, touch and the town's day."""
import os
import re
import struct
import subprocess
import sys

import card_layout

from ..base import CARD_A, Failure, SOURCE
from ..cards import HELD, WALLET, checked_town_images, unchanged_between_saves
from ..logs import fg_dumps, fg_row, player_positions, pockets_at, scenes_at, wallets_at
from ..pixels import pixel_rows, text_mask


def check_commands(lines, name):
    """The warp in the player-select room changed no scene; the one in the
    town put ANNA where it said; the full pockets took no sixteenth item."""
    if sum(1 for line in lines if line.rstrip("\n") == "[PC] play_init: scene 27") != 1:
        raise Failure("%s: the warp indoors changed the scene" % name)
    pos = player_positions(lines)
    if pos.get(1400, (None, None))[:2] != (2000.0, 1400.0):
        raise Failure("%s: after the warp the player is at %s, not at 2000,1400" % (name, pos.get(1400)))
    if any("221F" in line for line in lines if line.startswith("[POS]")):
        raise Failure("%s: the sixteenth item went into the pockets" % name)


def check_harvest(lines, name):
    """The fork leaves the third table's top (its unit taken by the table
    again) for her third pocket; nothing else on the layer changes."""
    pockets = pockets_at(lines)
    for frame, third in ((1200, "0000"), (1320, "2530")):
        if pockets.get(frame, [None] * 3)[2] != third:
            raise Failure("%s: the third pocket at %d is %s, not %s" % (name, frame, pockets.get(frame), third))
    dumps = fg_dumps(lines)
    if len(dumps) != 2:
        raise Failure("%s: %d item-layer dumps, not 2" % (name, len(dumps)))
    before, after = dumps
    if fg_row(before, 1740, 2900) != "2530" or fg_row(after, 1740, 2900) != "FFFF":
        raise Failure("%s: the fork's unit is %s, then %s" % (name, before[4], after[4]))
    if before[:4] + before[5:] != after[:4] + after[5:]:
        raise Failure("%s: more of the layer changed: %s -> %s" % (name, before, after))


def check_show(lines, name):
    """Her pockets are empty before she asks; from his answer on, and still
    after the show, the first holds one of the 55 songs."""
    pockets = pockets_at(lines)
    if pockets.get(1200, [None])[0] != "0000":
        raise Failure("%s: her first pocket before the talk is %s" % (name, pockets.get(1200)))
    for frame in (1400, 9800):
        first = pockets.get(frame, ["none"])[0]
        if not (first != "none" and 0x2A00 <= int(first, 16) <= 0x2A36):
            raise Failure("%s: her first pocket at %d is %s, not a song" % (name, frame, first))


def check_turnips(lines, name):
    """The bundle of ten (2F00) in her first free pocket, nothing else of
    the pockets changed, and the wallet lower by exactly ten times the
    Sunday price of 100, once: the hand-over that follows gives nothing
    twice."""
    pockets, wallets = pockets_at(lines), wallets_at(lines)
    before, after, later = pockets.get(1310), pockets.get(1340), pockets.get(1350)
    if before is None or after is None or later is None:
        raise Failure("%s: pockets not listed at 1310, 1340 and 1350" % name)
    free = before.index("0000")
    want = before[:free] + ["2F00"] + before[free + 1:]
    if after != want or later != want:
        raise Failure("%s: pockets %s, then %s and %s; want %s" % (name, before, after, later, want))
    got = [wallets.get(f) for f in (1310, 1340, 1350)]
    if got != [1000, 0, 0]:
        raise Failure("%s: the wallet at 1310, 1340 and 1350 is %s, not 1000, 0, 0" % (name, got))


def ghost_talk(first):
    """A line of the ghost's talk from the five starting at first."""
    def match(line):
        head, _, number = line.rstrip("\n").rpartition(" ")
        return head == "[PC] npc D06F: talk" and number.isdigit() and first <= int(number) < first + 5
    return match


def check_ghost(lines, name):
    """He is gone once, and after that says nothing more; before 4:00 he
    neither leaves nor says farewell."""
    ghost = [line.rstrip("\n") for line in lines if line.startswith("[PC] npc D06F: ")]
    if ghost.count("[PC] npc D06F: gone") != 1 or ghost[-1] != "[PC] npc D06F: gone":
        raise Failure("%s: the ghost's lines end %s; want one \"gone\" at the end" % (name, ghost[-4:]))
    farewells = [line for line in lines if ghost_talk(11997)(line)]
    if len(farewells) != 1:
        raise Failure("%s: %d farewells, not one" % (name, len(farewells)))


def check_castaway(lines, name):
    """His one piece of furniture (1004) comes into her first free pocket
    in the talk where he gives it and stays the only change: no later talk
    gives it again."""
    pockets = pockets_at(lines)
    if 1100 not in pockets:
        raise Failure("%s: pockets not listed at 1100" % name)
    before = pockets[1100]
    free = before.index("0000")
    given = before[:free] + ["1004"] + before[free + 1:]
    seen = [pockets[f] for f in sorted(pockets) if f >= 1100]
    changes = [p for p in seen if p != before]
    if not changes or any(p != given for p in changes):
        raise Failure("%s: pockets %s become %s; want %s once" % (name, before, changes[:3], given))
    if seen[-1] != given:
        raise Failure("%s: at the end the pockets are %s, not %s" % (name, seen[-1], given))


FORTUNE_LINE = re.compile(r"\[PC\] npc D00C: fortune [0-5]$")
FORTUNE_GONE = re.compile(r"\[PC\] fortune: ([1-5]) of 2026-11-01 gone$")


def check_fortune(lines, name):
    """49 bells are refused and kept; 50 pay for one telling, whose message
    (2420 + the draw) follows its fortune, and leave none."""
    wallets = wallets_at(lines)
    got = [wallets.get(f) for f in (1400, 1510, 1540)]
    if got[1:] != [49, 0]:
        raise Failure("%s: the wallet at 1510 and 1540 is %s, not 49 and 0" % (name, got[1:]))
    told = [line.rstrip("\n") for line in lines if FORTUNE_LINE.match(line.rstrip("\n"))]
    if len(told) != 1:
        raise Failure("%s: %d fortunes told, not one" % (name, len(told)))
    fortune = int(told[0].split()[-1])
    talks = [line.rstrip("\n") for line in lines if line.startswith("[PC] npc D00C: talk ")]
    want = "[PC] npc D00C: talk %d" % (2420 + fortune)
    if not talks or talks[-1] != want:
        raise Failure("%s: her last line is %s, not %s" % (name, talks[-1:] or None, want))
    # The fortune told is the one that ends when the next day comes, once.
    gone = [FORTUNE_GONE.match(line.rstrip("\n")) for line in lines]
    gone = [int(m.group(1)) for m in gone if m]
    if gone != [fortune]:
        raise Failure("%s: fortunes gone %s, not the one told (%d)" % (name, gone, fortune))


def check_halloween(lines, name):
    """The candy leaves her pockets with the first visitor, who plays no
    trick; the second, given nothing, plays one trick: the costume."""
    pockets = pockets_at(lines)
    if pockets.get(1011, [None])[0] != "2806":
        raise Failure("%s: the candy is not in her first pocket at 1011: %s" % (name, pockets.get(1011)))
    for frame in (1100, 1140):
        if pockets.get(frame) != ["0000"] * 15:
            raise Failure("%s: her pockets at %d are %s, not empty" % (name, frame, pockets.get(frame)))
    tricks = [line.rstrip("\n") for line in lines if re.match(r"\[PC\] npc D02[0-4]: trick (?!or)", line)]
    if tricks != ["[PC] npc D021: trick cloth 2411"]:
        raise Failure("%s: the tricks played are %s, not the second visitor's costume" % (name, tricks))


def check_present(lines, name):
    """The golden rod (223C) comes into her first free pocket once, before
    the visitor leaves, and stays; he leaves once."""
    pockets = pockets_at(lines)
    town_day = ["2200", "2202"] + ["0000"] * 13
    want = ["2200", "2202", "223C"] + ["0000"] * 12
    got = [pockets.get(f) for f in (1000, 1020, 3990)]
    if got != [want] * 3:
        raise Failure("%s: her pockets at 1000, 1020 and 3990 are %s; want %s (from %s)" % (name, got, want, town_day))
    gone = [line for line in lines if line.rstrip("\n") == "[PC] npc D073: gone"]
    if len(gone) != 1:
        raise Failure("%s: the visitor left %d times, not once" % (name, len(gone)))


def chat_after_gift(line):
    text = line.rstrip("\n")
    return text.startswith("[PC] npc D064: talk ") and 9226 <= int(text.split()[-1]) <= 9231


SNOWMAN_LINE = re.compile(r"\[PC\] snowman: result ([0-3]), message (\d+), record ([0-2])$")


def snowball_pushed(line):
    """A snowball grown past a fifth of its size, pushed."""
    m = re.match(r"\[PC\] snowball: part [01] ratio (\d+\.\d+), pushed$", line.rstrip())
    return m is not None and float(m.group(1)) > 0.2


def positions_at(lines, frame, kind, name):
    """(x, z) of the POS line of that frame for an actor of that kind and
    name ("player 0000", "ball 800E"), or None."""
    for p in (line.split() for line in lines):
        if len(p) >= 9 and p[:5] == ["[POS]", "frame", str(frame), kind, name] and p[5] == "x" and p[7] == "z":
            return int(p[6]), int(p[8])
    return None


def camera_mode_at(lines, frame):
    """(mode, (centre x, centre z)) of the POS camera line of that frame, or
    None."""
    for p in (line.split() for line in lines):
        if len(p) >= 7 and p[:4] == ["[POS]", "frame", str(frame), "camera"] and p[5] == "center":
            x, _, z = (float(v) for v in p[6].split(","))
            return int(p[4]), (x, z)
    return None


def check_snow(lines, name):
    """The snowball crossed the block's edge with her both ways and lay
    beside her after each crossing; the snowman's message is one of its
    result's three, and once she has left its block its record's item
    (0xA008 + 3 x record) stands on the unit where head and body stood."""
    made = [SNOWMAN_LINE.match(line.rstrip()) for line in lines]
    made = [m for m in made if m]
    if len(made) != 1:
        raise Failure("%s: %d snowmen made, not 1" % (name, len(made)))
    result, message, record = (int(g) for g in made[0].groups())
    if not 2209 + 3 * result <= message <= 2211 + 3 * result:
        raise Failure("%s: message %d for result %d" % (name, message, result))
    # Pushed over the block's south edge and back, the grown snowball lies
    # beside her in the block she crossed into.
    for frame, block in ((2740, (1, 2)), (3090, (1, 1))):
        her = positions_at(lines, frame, "player", "0000")
        ball = positions_at(lines, frame, "ball", "800E")
        if her is None or ball is None:
            raise Failure("%s: no position of her or the ball at %d" % (name, frame))
        if (her[0] // 640, her[1] // 640) != block or (ball[0] // 640, ball[1] // 640) != block:
            raise Failure("%s: at %d she is at %s and the ball at %s, not both in block %s" %
                          (name, frame, her, ball, block))
        if (her[0] - ball[0]) ** 2 + (her[1] - ball[1]) ** 2 > 45 ** 2:
            raise Failure("%s: at %d the ball at %s is not beside her at %s" % (name, frame, ball, her))
    # Each crossing over, the camera follows her again: the normal mode
    # (1), its centre on her, not left where the crossing's glide ended.
    for frame in (2740, 3130, 3411, 3680):
        her = positions_at(lines, frame, "player", "0000")
        camera = camera_mode_at(lines, frame)
        if her is None or camera is None:
            raise Failure("%s: no position of her or the camera at %d" % (name, frame))
        mode, (cx, cz) = camera
        if mode != 1 or abs(cx - her[0]) > 8 or abs(cz - her[1]) > 8:
            raise Failure("%s: at %d the camera runs mode %d centred on %s, not the normal one on her at %s" %
                          (name, frame, mode, (cx, cz), her))
    balls = [(int(p[6]), int(p[8])) for p in (line.split() for line in lines)
             if len(p) == 9 and p[:4] == ["[POS]", "frame", "3411", "ball"]]
    spots = set(balls)
    if len(balls) != 2 or len(spots) != 1:
        raise Failure("%s: head and body at %s, not on one spot" % (name, sorted(spots)))
    x, z = spots.pop()
    dumps = fg_dumps(lines)
    if len(dumps) != 1:
        raise Failure("%s: %d item-layer dumps, not 1" % (name, len(dumps)))
    item = fg_row(dumps[0], z // 40 * 40 + 20, x // 40 * 40 + 20)
    if item != "%04X" % (0xA008 + 3 * record):
        raise Failure("%s: the snowman's unit holds %s, record %d" % (name, item, record))


def check_sign(lines, name):
    """The white sign leaves her third pocket for the unit east of her and
    comes back; ANNA's design sign stays where it stood; the ball she walks
    into is kicked away from her and comes to rest."""
    pockets = pockets_at(lines)
    for frame, third in ((1400, "251E"), (1600, "0000"), (1710, "251E")):
        if pockets.get(frame, [None] * 3)[2] != third:
            raise Failure("%s: the third pocket at %d is %s, not %s" % (name, frame, pockets.get(frame), third))
    dumps = fg_dumps(lines)
    if len(dumps) != 2:
        raise Failure("%s: %d item-layer dumps, not 2" % (name, len(dumps)))
    for dump, white in zip(dumps, ("0920", "0000")):
        if fg_row(dump, 1540, 2180) != white or fg_row(dump, 1540, 2020) != "0900":
            raise Failure("%s: the signs' row is %s" % (name, dump[3]))
    # The ball put down west of her lies there until she walks into it,
    # and is then kicked on west, away from her.
    balls = {int(p[2]): (int(p[6]), int(p[8])) for p in (line.split() for line in lines)
             if len(p) == 9 and p[:2] == ["[POS]", "frame"] and p[3:5] == ["ball", "8001"]}
    if balls.get(1714) != (2080, 1545):
        raise Failure("%s: before the kick the ball is at %s" % (name, balls.get(1714)))
    x, _ = balls.get(1760, (2080, 1545))
    if x > 2080 - 10:
        raise Failure("%s: after she walked into it the ball is at %s" % (name, balls.get(1760)))
    # Left alone it comes to rest on the town's ground near where it was
    # kicked, and keeps its place.
    rest = [balls.get(frame) for frame in (1840, 1880, 1920)]
    if None in rest or len(set(rest)) != 1:
        raise Failure("%s: the ball does not rest: %s" % (name, rest))
    rx, rz = rest[0]
    if (rx - 2080) ** 2 + (rz - 1545) ** 2 > 60 ** 2:
        raise Failure("%s: the ball rests at %s, far from where it was kicked" % (name, rest[0]))


def pocket_actions_shown(pixels):
    """A check: the list of what she can do with a pocket's item, its pale
    blue face right of the pockets, with violet text on its first row."""
    body = pixel_rows(pixels)
    face = text_mask(body, (290, 120, 400, 270), lambda c: c[2] >= 230 and c[1] >= 220 and c[0] <= 200)
    if len(face) < 0.6 * 110 * 150:
        return "the item's list covers %d pixels of its place" % len(face)
    ink = text_mask(body, (315, 156, 390, 180), lambda c: min(c) <= 110 and c[2] >= 150)
    if len(ink) < 40:
        return "the item's list shows no text on its first row (%d pixels)" % len(ink)
    return None


def room_outline_at(lit, dark):
    """A check: furniture mode's outline of the picked piece fills the room
    cell box `lit` (x0, y0, x1, y1 on the 640 x 480 shot) with its dark
    green face and leaves the box `dark` without it."""
    def face(c):
        return abs(c[0] - 30) <= 8 and abs(c[1] - 70) <= 10 and abs(c[2] - 40) <= 8

    def check(pixels):
        body = pixel_rows(pixels)
        for box, least, most in ((lit, 0.5, 1.0), (dark, 0.0, 0.05)):
            area = (box[2] - box[0]) * (box[3] - box[1])
            share = len(text_mask(body, box, face)) / area
            if not least <= share <= most:
                return "the outline covers %.0f%% of %s, not %.0f%% to %.0f%%" % (
                    100 * share, box, 100 * least, 100 * most)
        return None
    return check


# The room's cells on the furniture-mode shots of stage "touch_room" (its
# units 4,1 and 4,2 on the right, 1,1 on the left, clear of the hint line).
ROOM_CELL_41 = (415, 50, 465, 70)
ROOM_CELL_42 = (458, 90, 498, 110)
ROOM_CELL_11 = (165, 48, 225, 72)

# ANNA's ground floor (house 0, main floor, floor layer) in the town image.
ROOM_FLOOR_ITEMS = 41792 + 48


def check_touch_room_card(folder, name):
    """Card A passes tools/check_card.py and holds what the run logged: the
    piece at 1,1 turned once, 4,1 and 4,2 empty (moved, then stored), her
    pockets as the last [POS] line showed them, the stored piece among them."""
    card = os.path.join(folder, CARD_A)
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s: check_card.py: %s" % (name, done.stdout.strip()))
    img = card_layout.read_town_image(card)
    if img is None:
        raise Failure("%s: no town image on card A" % name)

    def unit(x, z):
        return struct.unpack_from("<H", img, ROOM_FLOOR_ITEMS + 2 * (x + 16 * z))[0]

    room = {(x, z): unit(x, z) for x, z in ((1, 1), (4, 1), (4, 2))}
    if room != {(1, 1): 0x3139, (4, 1): 0, (4, 2): 0}:
        raise Failure("%s: her room on the card: %s" % (name, {k: "%04X" % v for k, v in room.items()}))
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        logged = [line.split()[4:] for line in f if line.startswith("[POS] frame 1800 pockets ")]
    pockets = ["%04X" % v for v in struct.unpack_from("<15H", img, card_layout.PLAYERS + 100)]
    if not logged or logged[-1] != pockets or "1E98" not in pockets:
        raise Failure("%s: her pockets on the card %s, logged %s" % (name, pockets, logged[-1:] or None))


def check_touch_day(lines, name):
    """The touch on the tree's front shook the apples down beside her and
    left the tree bare (0x0809)."""
    dumps = fg_dumps(lines)
    if len(dumps) != 1:
        raise Failure("%s: %d item-layer dumps, not 1" % (name, len(dumps)))
    if "2800 0000 2800" not in dumps[0][2] or "0809" not in dumps[0][3]:
        raise Failure("%s: no apples beside a bare tree after the touches: %s" % (name, dumps[0][2:4]))


def check_town_day(lines, name):
    """The shaken tree is bare (0x0809) with two apples (0x2800) beside it,
    which end in the pockets; the shovel, moved from the pockets to her
    hand, digs a hole (0x0011) where the first apple lay and fills it,
    leaving the ground as the pick-ups left it; the net, moved to her hand
    in turn, puts the shovel back into its pocket and swings at nothing
    (pockets unchanged); the board opened and closed."""
    dumps = fg_dumps(lines)
    if len(dumps) != 4:
        raise Failure("%s: %d item-layer dumps, not 4" % (name, len(dumps)))
    shaken, picked, dug, filled = dumps
    # Rows z 1540 (where she stands) and z 1580 (the tree's).
    if "2800 0000 2800" not in shaken[2] or "0809" not in shaken[3]:
        raise Failure("%s: no apples beside a bare tree after the shake: %s" % (name, shaken[2:4]))
    if "2800" in " ".join(picked) or "0809" not in picked[3]:
        raise Failure("%s: apples left or the tree changed after the pick-ups: %s" % (name, picked[2:4]))
    if fg_row(dug, 1540, 2100) != "0011" or [r for r in dug if r != dug[2]] != [r for r in picked if r != picked[2]]:
        raise Failure("%s: no hole where the first apple lay, or more changed: %s" % (name, dug))
    if filled != picked:
        raise Failure("%s: the filled ground %s is not as before the hole %s" % (name, filled, picked))
    pockets = pockets_at(lines)
    for frame, want in ((1560, ["2200", "2202", "2800", "2800"]), (1760, ["2200", "0000", "2800", "2800"]),
                        (2300, ["2202", "0000", "2800", "2800"]), (2400, ["2202", "0000", "2800", "2800"])):
        if pockets.get(frame, [])[:4] != want or pockets.get(frame, [])[4:] != ["0000"] * 11:
            raise Failure("%s: the pockets at %d are %s" % (name, frame, pockets.get(frame)))


def check_town_day_again(first, again, folder, name):
    """The second start finds the first day: ANNA at her door (where the
    start at home places her; the first day ended there), the same pockets,
    the same item layer around the tree; the card files pass the card check
    before and after, hold the net in her hand, and keep her record,
    wallet, letters and the villagers' records as the first day saved
    them."""
    pos, pockets, scenes = player_positions(first), pockets_at(first), scenes_at(first)
    last = max(f for f in pos if scenes.get(f) == 7)
    pos2, pockets2 = player_positions(again), pockets_at(again)
    if 1000 not in pos2:
        raise Failure("%s: no player at frame 1000" % name)
    x, z, _ = pos2[1000]
    lx, lz, _ = pos[last]
    if (x, z) != (2128.0, 1488.0) or (x - lx) ** 2 + (z - lz) ** 2 > 40 ** 2:
        raise Failure("%s: ANNA starts at %s, the first day ended at %s" % (name, (x, z), (lx, lz)))
    if pockets2.get(1000) != pockets[last]:
        raise Failure("%s: pockets %s, the first day's %s" % (name, pockets2.get(1000), pockets[last]))
    if fg_dumps(again)[-1] != fg_dumps(first)[-1]:
        raise Failure("%s: the tree's surroundings %s, not the first day's %s" % (name, fg_dumps(again)[-1],
                                                                                 fg_dumps(first)[-1]))
    images = checked_town_images(folder, name)
    saved, again_saved = images
    if struct.unpack_from("<I", saved, WALLET)[0] != 500:
        raise Failure("%s: the wallet holds %d bells, not 500" % (name, struct.unpack_from("<I", saved, WALLET)[0]))
    for image in images:
        if struct.unpack_from("<H", image, HELD)[0] != 0x2200:
            raise Failure("%s: she holds %04X, not the net" % (name, struct.unpack_from("<H", image, HELD)[0]))
    unchanged_between_saves(saved, again_saved, "ANNA's pockets and wallet", "ANNA's letters", name)
