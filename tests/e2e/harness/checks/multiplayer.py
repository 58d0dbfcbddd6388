"""The checks of the multiplayer stages: the players seen in each other's
towns, the trip, the items, the fruit, the speech bubble, the houses and the
villagers."""
import math
import os
import re

import card_layout
import make_e2e_disc

from ..base import CARD_A, Failure, TOWN_CARD_NAME, read_ppm
from ..cards import card_checked, player_records, town_file_image
from .gui import gui_text
from .trips import TRIP_BELLS, TRIP_POCKETS, TRIP_TOWNS
from ..logs import fg_dumps, fg_row
from ..pixels import SCREEN_W
from ..world import camera_at, people_at, person_shown, to_screen

# The frames of the stage "mp_town" listing the puppet on the host (out in
# the town, and after her walk) and the guest standing still.
PUPPET_HOST_FIRST = 1040
PUPPET_HOST_LAST = 1068
PUPPET_GUEST_STILL = 4230


def puppet_at(lines, frame, slot):
    """(x, y, z, target x, target z) of the [POS] puppet line of a slot at a
    frame, or None."""
    for line in lines:
        p = line.split()
        if len(p) >= 13 and p[0] == "[POS]" and p[2] == str(frame) and p[3] == "puppet" and p[4] == str(slot):
            tx, tz = (float(v) for v in p[12].split(","))
            return float(p[6]), float(p[8]), float(p[10]), tx, tz
    return None


# How near the host's puppet of a guest stands to where the guest stopped,
# once the easing has had a second: the positions are listed in whole units.
PUPPET_SETTLED = 2.0


class PuppetStandsWhereSheStands:
    """The host's "walked": her own program lists her standing still (at
    PUPPET_GUEST_STILL) and the host has told that her states stand where
    she does ("[MP] player 1 stands at X,Z", two of her states in a row
    there), in either order. The host's listing of her puppet then waits on
    her last place having come, not on a number of frames: her program
    sends a changed state at most every 66 ms and an unchanged one every
    half second, and a lost one is made good only by the next."""

    STANDS = re.compile(r"\[MP\] player 1 stands at (-?\d+),(-?\d+)$")

    def read(self, who, line, seen):
        state = seen.setdefault("puppet stands", {"her": None, "told": []})
        p = line.split()
        if who == "guest" and line.startswith("[POS] frame %d player" % PUPPET_GUEST_STILL) and len(p) >= 9:
            state["her"] = (float(p[6]), float(p[8]))
        m = self.STANDS.match(line.rstrip("\n")) if who == "host" else None
        if m:
            state["told"].append((float(m.group(1)), float(m.group(2))))
        her = state["her"]
        return her is not None and any(math.hypot(x - her[0], z - her[1]) <= PUPPET_SETTLED
                                       for x, z in state["told"])


def check_mp_town_players(root, name):
    """On BERT's machine ANNA's puppet followed her: listed first where she
    came out of the station, then where her own machine lists her standing
    after her walk (to the listing's rounding), away from BERT, and his
    picture shows her box where the puppet stands."""
    with open(os.path.join(root, "host", "out.txt"), encoding="utf-8", errors="replace") as f:
        host = f.readlines()
    with open(os.path.join(root, "guest", "out.txt"), encoding="utf-8", errors="replace") as f:
        guest = f.readlines()
    her = people_at(guest, PUPPET_GUEST_STILL).get(0)
    if her is None:
        raise Failure("%s: the guest lists no place at frame %d" % (name, PUPPET_GUEST_STILL))
    first = puppet_at(host, PUPPET_HOST_FIRST, 1)
    last = puppet_at(host, PUPPET_HOST_LAST, 1)
    if first is None or last is None:
        raise Failure("%s: the host lists no puppet of slot 1 at frames %d and %d" % (
            name, PUPPET_HOST_FIRST, PUPPET_HOST_LAST))
    if math.hypot(last[0] - her[0], last[2] - her[2]) > PUPPET_SETTLED:
        raise Failure("%s: her puppet stands at %.0f,%.0f, she at %.0f,%.0f" % (name, last[0], last[2], her[0], her[2]))
    if math.hypot(last[0] - first[0], last[2] - first[2]) < 100:
        raise Failure("%s: her puppet hardly moved (%.0f,%.0f to %.0f,%.0f)" % (
            name, first[0], first[2], last[0], last[2]))
    bert = people_at(host, PUPPET_HOST_LAST).get(0)
    if bert is None or math.hypot(bert[0] - last[0], bert[2] - last[2]) < 60:
        raise Failure("%s: BERT (%r) stands where her puppet is" % (name, bert))
    camera = camera_at(host, PUPPET_HOST_LAST)
    if camera is None:
        raise Failure("%s: no camera listed at frame %d" % (name, PUPPET_HOST_LAST))
    _, _, pixels = read_ppm(os.path.join(root, "host", "shots", "puppet.ppm"))
    problem = person_shown(pixels, make_e2e_disc.PLAYER_COLOUR, (last[0], last[1], last[2]), camera,
                           make_e2e_disc.PLAYER_BOX)
    if problem:
        raise Failure("%s: the host's picture does not show her puppet: %s" % (name, problem))


def check_mp_trip(root, name):
    """The slot B copy of OAK, the host's town, as the carriage's save wrote
    it with her aboard (kept as she stepped out there); home again, the guest's
    card A holds PINE with her, her pockets and bells and her visited towns
    OAK then PINE, as the carriage home saved it; the host's card holds OAK,
    with no record of hers. All pass the card checker. Her own log shows
    slot B given back once she is home: not before the carriage home has
    saved, and before she asks for the town again."""
    guest, host = os.path.join(root, "guest"), os.path.join(root, "host")
    kept = os.path.join(root, "kept", "guest", "save", "card_b_net")
    if not os.path.exists(os.path.join(kept, TOWN_CARD_NAME)):
        raise Failure("%s: no town was on the guest's slot B as she stepped out in OAK" % name)
    for folder in (os.path.join(guest, CARD_A), kept, os.path.join(host, CARD_A)):
        card_checked(folder, name)
    for folder, town in ((os.path.join(guest, CARD_A), TRIP_TOWNS[0]), (kept, TRIP_TOWNS[1]),
                         (os.path.join(host, CARD_A), TRIP_TOWNS[1])):
        image = town_file_image(os.path.join(folder, TOWN_CARD_NAME))
        if image[card_layout.LAND_NAME:card_layout.LAND_NAME + 6] != town:
            raise Failure("%s: %s holds %r, not %r" % (name, folder, image[20:26], town))
    anna = player_records(town_file_image(os.path.join(guest, CARD_A, TOWN_CARD_NAME)))[0]
    if anna[:2] != (b"ANNA  ", b"PINE  ") or anna[2] != [p.upper() for p in TRIP_POCKETS] or anna[3] != TRIP_BELLS:
        raise Failure("%s: PINE's first player after the trip: %r" % (name, anna[:4]))
    if anna[4] != [b"OAK   ", b"PINE  "]:
        raise Failure("%s: her visited towns after the trip: %r" % (name, anna[4]))
    host_town = [p for p in player_records(town_file_image(os.path.join(host, CARD_A, TOWN_CARD_NAME)))
                 if p[0] == b"ANNA  "]
    if host_town:
        raise Failure("%s: the host's own town holds her record" % name)
    with open(os.path.join(guest, "out.txt"), encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\n") for line in f]
    marks = ["[PC] trip: save result 0", "[PC] trip: save result 0", "[MP] slot B is the real card again",
             "[MP] home again", "[MP] the host's town is on slot B"]
    at = 0
    for line in lines:
        if at < len(marks) and line.startswith(marks[at]):
            at += 1
    if at < len(marks):
        raise Failure("%s: the guest's log lacks %r after the lines before it" % (name, marks[at]))
    restores = [i for i, line in enumerate(lines) if line == "[MP] slot B is the real card again"]
    home = lines.index("[MP] home again")
    if len(restores) != 2 or restores[0] != home - 1:
        raise Failure("%s: slot B was given back at lines %s, home at line %d" % (name, restores, home))


def fg_centre(lines, nth, z):
    """The item number at the centre of row z of the nth FGDUMP (from 0), or
    None."""
    rows = [line for line in lines if line.startswith("[INPUT] fg z %4d:" % z)]
    return rows[nth].split(":", 1)[1].split()[3] if nth < len(rows) else None


def pockets_of_frame(lines, frame):
    prefix = "[POS] frame %d pockets" % frame
    line = next((line for line in lines if line.startswith(prefix)), None)
    return None if line is None else line[len(prefix):].split()


def check_mp_town_items(root, name):
    """The items of the shared town: the host's item put down shows in the
    guest's item layer; the one she picks up is gone from the host's; of the
    item both took, one pocket holds it (his) and her pockets are as before,
    with the unit empty on both sides."""
    logs = {}
    for who in ("guest", "host"):
        with open(os.path.join(root, who, "out.txt"), encoding="utf-8", errors="replace") as f:
            logs[who] = [line.rstrip("\n") for line in f]
    guest, host = logs["guest"], logs["host"]
    expected = [
        (guest, 0, "2203", "the host's first item in the guest's item layer"),
        (host, 0, "0000", "the item she picked up, in the host's item layer"),
        (guest, 1, "2204", "the host's second item in the guest's item layer"),
        (host, 1, "0000", "the unit both took from, at the host"),
        (guest, 2, "0000", "the unit both took from, at the guest"),
    ]
    for lines, nth, item, what in expected:
        got = fg_centre(lines, nth, 1220)
        if got != item:
            raise Failure("%s: %s: %s, not %s" % (name, what, got, item))
    before, after = pockets_of_frame(guest, 4300), pockets_of_frame(guest, 4420)
    if before is None or after is None or "2203" not in before or before != after:
        raise Failure("%s: her pockets after the first pick-up %r and after the refusal %r" % (name, before, after))
    if "2204" in after:
        raise Failure("%s: both players hold 2204" % name)
    his = pockets_of_frame(host, 1193)
    if his is None or his.count("2204") != 1:
        raise Failure("%s: his pockets at the end: %r" % (name, his))
    # Both took it: she first, he before her take was let through to him.
    hers, his_take = pockets_of_frame(guest, 4340), pockets_of_frame(host, 1140)
    if hers is None or "2204" not in hers or his_take is None or "2204" not in his_take:
        raise Failure("%s: 2204 in her pockets %r as her take waited, in his %r before it came" % (
            name, hers, his_take))


# The apple tree the host of "mp_town" plants and shakes, its unit's centre.
MP_TREE = (2140, 1220)
APPLE_TREE_ITEM = "080C"


def check_mp_town_fruit(root, name):
    """The host's shaken tree: its fruit lies on his ground; on the guest's
    side, with her item news held back, the fall was played (her log names
    the relayed record) and her item layer around the tree is as it was
    before, both as it was played and once the fruit lay at the host; once
    the news comes her ground shows the host's."""
    logs = {}
    for who in ("guest", "host"):
        with open(os.path.join(root, who, "out.txt"), encoding="utf-8", errors="replace") as f:
            logs[who] = [line.rstrip("\n") for line in f]
    x, z = MP_TREE
    around = lambda dump: [r for r in dump if r.startswith("[INPUT] fg z ")]
    at_tree = lambda dump: fg_row(dump, z, x)
    host = [d for d in fg_dumps(logs["host"]) if d[3].split(":", 1)[0].endswith(" %d" % z)]
    guest = fg_dumps(logs["guest"])
    if len(host) < 3 or len(guest) < 7:
        raise Failure("%s: %d item dumps at the host, %d at the guest" % (name, len(host), len(guest)))
    shaken, planted, replayed, fallen_here, arrived = host[-1], guest[3], guest[4], guest[5], guest[6]
    if at_tree(planted) != APPLE_TREE_ITEM:
        raise Failure("%s: the guest's unit of the tree holds %s, not the apple tree" % (name, at_tree(planted)))
    fallen = [(r, c) for r, (a, b) in enumerate(zip(around(planted), around(shaken)))
              for c, (u, v) in enumerate(zip(a.split(":", 1)[1].split()[:7], b.split(":", 1)[1].split()[:7])) if u != v]
    if not any(shaken[r].split(":", 1)[1].split()[c].startswith("28") for r, c in fallen):
        raise Failure("%s: no fruit lies around the host's shaken tree:\n  %s" % (name, "\n  ".join(shaken)))
    for dump, when in ((replayed, "as it was played"), (fallen_here, "once the fruit lay at the host")):
        if dump != planted:
            raise Failure("%s: the replayed fall changed the guest's item layer %s:\n  %s" % (
                name, when, "\n  ".join(dump)))
    if arrived != shaken:
        raise Failure("%s: the guest's ground once the news came:\n  %s\nnot the host's:\n  %s" % (
            name, "\n  ".join(arrived), "\n  ".join(shaken)))


def check_mp_town_bubble(root, name):
    """Her line as a bubble over her puppet in the host's picture taken as
    it came: the text within the space above where the puppet stands."""
    with open(os.path.join(root, "host", "out.txt"), encoding="utf-8", errors="replace") as f:
        host = f.readlines()
    puppet, camera = puppet_at(host, 1072, 1), camera_at(host, 1072)
    if puppet is None or camera is None:
        raise Failure("%s: the host lists no puppet or camera at frame 1072" % name)
    foot = to_screen(puppet[:3], camera)
    if foot is None:
        raise Failure("%s: her puppet is behind the host's camera" % name)
    fx, fy = int(foot[0]), int(foot[1])
    box = (max(0, fx - 150), max(0, fy - 220), min(SCREEN_W, fx + 150), max(1, fy - 10))
    _, _, pixels = read_ppm(os.path.join(root, "host", "shots", "bubble.ppm"))
    problem = gui_text("hello BERT", box)(pixels)
    if problem:
        raise Failure("%s: no bubble over her puppet: %s" % (name, problem))


def check_mp_town(root, name):
    """All of the shared town's checks: the puppet, the bubble, the items,
    the fruit's fall and the villagers."""
    check_mp_town_players(root, name)
    check_mp_town_bubble(root, name)
    check_mp_town_items(root, name)
    check_mp_town_fruit(root, name)
    check_mp_town_villagers(root, name)


# A design's texture as the multiplayer logs it: FNV-1a over its 512 bytes.
def design_hash(texture):
    h = 0x811C9DC5
    for b in texture:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def check_mp_town_houses(root, name):
    """Each side keeps all eight designs of both players, as their own
    cards hold them: BERT's (OAK's player 0, slot 0) and ANNA's (PINE's
    player 0, slot 1), each with its player number, palette and texture."""
    want = {}
    for slot, folder in ((0, "host"), (1, "guest")):
        image = town_file_image(os.path.join(root, folder, CARD_A, TOWN_CARD_NAME))
        for d in range(8):
            at = card_layout.PLAYERS + 4544 + 544 * d
            want[(slot, d)] = (0, image[at + 10] & 15, design_hash(image[at + 32:at + 544]))
    line_re = re.compile(r"\[MP\] design slot (\d) #(\d): player (\d+), palette (\d+), texture ([0-9a-f]{8})$")
    for who in ("host", "guest"):
        with open(os.path.join(root, who, "out.txt"), encoding="utf-8", errors="replace") as f:
            found = {}
            for line in f:
                m = line_re.match(line.rstrip("\n"))
                if m:
                    found[(int(m.group(1)), int(m.group(2)))] = (int(m.group(3)), int(m.group(4)), int(m.group(5), 16))
        if found != want:
            missing = sorted(set(want) - set(found))
            wrong = sorted(k for k in want if k in found and found[k] != want[k])
            raise Failure("%s: the %s's designs: missing %s, unlike the cards %s" % (name, who, missing, wrong))


def check_mp_town_villagers(root, name):
    """In the host's town the guest's log shows, every 300 frames, each of
    her villagers beside where the host has it: at least one fresh report of
    the host's (not a coarse placement), and her villager within 200 units of
    the host's place in the last such line of each villager."""
    with open(os.path.join(root, "guest", "out.txt"), encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\n") for line in f]
    pattern = re.compile(r"\[MP\] villager (\d+) here (-?\d+),(-?\d+) host (-?\d+),(-?\d+)( \(coarse\))? \(")
    last = {}
    for line in lines:
        m = pattern.match(line)
        if m and not m.group(6):
            last[int(m.group(1))] = tuple(int(m.group(k)) for k in range(2, 6))
    if not last:
        raise Failure("%s: the guest's log shows no villager following a fresh report of the host's" % name)
    for index, (x, z, hx, hz) in last.items():
        if math.hypot(x - hx, z - hz) > 200:
            raise Failure("%s: villager %d stands at %d,%d here, the host has it at %d,%d" % (name, index, x, z, hx, hz))
