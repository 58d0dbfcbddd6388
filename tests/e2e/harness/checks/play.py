"""The checks of play from the title on: the title demo and its train, the
pause, the villagers, the pitfall, the radio exercise, the walk and the
continued game."""
import os
import re
import struct

import card_layout
import make_e2e_disc

from ..base import CARD_A, Failure, TOWN_CARD_NAME
from ..cards import POCKETS_AT, TOWN_IMAGE
from ..logs import player_positions, scenes_at, structure_positions


def check_pause(lines, name):
    opened = [line for line in lines if line.rstrip("\n") == "[PAUSE] opened"]
    if len(opened) != 1:
        raise Failure("%s: the menu opened %d times, not once" % (name, len(opened)))


def check_one_failure_message(lines, name):
    """A failed 8-bit game start is told of once: by the player, not by the
    room's report as well."""
    reported = [line for line in lines if line.rstrip("\n").startswith("[PC] room: msg 0 -> 51")]
    if reported:
        raise Failure("%s: the room reported the failed start too (%s)" % (name, reported[0].rstrip("\n")))


def fail_emu_panel(c):
    """The face of the player's window on a failed 8-bit game, tinted
    (255, 255, 20): light red and green, little blue."""
    r, g, b = c
    return r >= 170 and g >= 170 and b <= min(r, g) - 100


def minimap_off(text):
    lines = [line.split("=", 1)[1].strip() for line in text.splitlines()
             if line.split("=", 1)[0].strip() == "minimap"]
    return None if lines == ["0"] else "minimap is %s, not 0" % lines


def check_title_train(lines, name, scenes):
    """The title demo stands the train at the platform: the locomotive at
    x 2367 and the car 250 behind it (within the coupling's 2 of slack),
    both on the track line z 740, in every listing of the demo scene."""
    listed = structure_positions(lines)
    frames = [f for f in sorted(scenes) if scenes[f] == 33]
    if not frames:
        raise Failure("%s: no listing in scene 33" % name)
    for f in frames:
        found = listed.get(f, {})
        loco, car = found.get(0x580A), found.get(0x580B)
        if loco is None or car is None:
            raise Failure("%s: frame %d lists no train: %s" % (name, f, found))
        if loco != (2367.0, 740.0):
            raise Failure("%s: frame %d: locomotive at %s, not (2367, 740)" % (name, f, loco))
        if abs(car[0] - 2117.0) > 2.0 or car[1] != 740.0:
            raise Failure("%s: frame %d: car at %s, not (2117, 740)" % (name, f, car))


def check_title(lines, name):
    """The title demo's player walks its recorded square: two of its
    positions in the demo scene differ; no talk step runs; the train stands
    at the platform."""
    pos = player_positions(lines)
    scenes = scenes_at(lines)
    seen = sorted({pos[f][:2] for f in pos if scenes.get(f) == 33})
    if len(seen) < 2:
        raise Failure("%s: the demo player did not move in scene 33: %s" % (name, seen))
    # Every POS in the demo scene lists the block's buildings at their places.
    want = {"%04X x %d z %d" % place for place in make_e2e_disc.demo_structure_places()}
    for frame in sorted(f for f in pos if scenes.get(f) == 33):
        listed = set()
        for line in lines:
            p = line.split()
            if len(p) == 9 and p[:4] == ["[POS]", "frame", str(frame), "structure"]:
                listed.add(" ".join(p[4:]))
        if not want <= listed:
            raise Failure("%s: frame %d lists the structures %s, not %s" % (name, frame, sorted(listed), sorted(want)))
    check_title_train(lines, name, scenes)
    # The title demo holds the quest manager: no villager talks under it.
    talk = next((line for line in lines if line.startswith("[PC] quest: villager")), None)
    if talk is not None:
        raise Failure("%s: a talk step ran under the title demo: %r" % (name, talk.rstrip()))


def pit_row(item):
    """The dump's row of unit row 8 (centre z 340) with the item in its
    middle column (unit 6)."""
    def match(line):
        p = line.split()
        return line.startswith("[INPUT] fg z  340:") and len(p) >= 11 and p[7] == item
    return match


def check_npc(lines, name):
    """Every villager that leaves had appeared before, and none appears twice
    without leaving in between; the second demo's umbrella is made once."""
    umbrellas = sum(1 for line in lines if line.startswith("[PC] tools: kind 0 made as profile 47"))
    if umbrellas != 1:
        raise Failure("%s: the umbrella was reported %d times" % (name, umbrellas))
    present = set()
    for line in lines:
        words = line.split()
        if len(words) >= 4 and words[:2] == ["[PC]", "npc:"] and words[3] in ("appears", "leaves"):
            who = words[2]
            if words[3] == "appears":
                if who in present:
                    raise Failure("%s: %s appears twice: %s" % (name, who, line.rstrip()))
                present.add(who)
            elif who not in present:
                raise Failure("%s: %s leaves without having appeared" % (name, who))
            else:
                present.discard(who)
        elif line.startswith("[PC] play_init:"):
            present.clear()


def check_pitfall(lines, name):
    """The player ends standing on the pit's unit, climbed out where it fell."""
    pos = player_positions(lines)
    if 1200 not in pos:
        raise Failure("%s logged no player at frame 1200" % name)
    x, z, _ = pos[1200]
    if (x - 260) ** 2 + (z - 340) ** 2 > 20 ** 2:
        raise Failure("%s: the player stands at %.0f,%.0f, not on the pit at 260,340" % (name, x, z))


# The player's exercise moves: the speed factor of each move the radio stage
# makes. The sequencer counts 48 ticks a beat and the sound runs 60 frames a
# second, so at tempo t the music moves 48 t / 3600 ticks a sound frame while
# a move's animation moves factor x 0.012 t frames: whatever the tempo, a
# move of n frames at full speed lasts the same stretch of the music.
RADIO_MOVE_FACTORS = {0: 0.5, 3: 0.5}
RADIO_SECTION_TICKS = 768


def check_radio_exercise(lines, name):
    """Each of her moves ends at the speed the music's tempo gives it, and a
    move begun at that speed (a chained one) lasts its animation's stretch
    of the music."""
    moves = []
    for line in lines:
        m = re.fullmatch(r"\[PC\] player: exercise move (\d+) (starts|ends) at music section (\d), (\d\.\d\d), "
                         r"tempo (\d+), speed (\d+\.\d\d)\n?", line)
        if m:
            moves.append((int(m.group(1)), m.group(2), int(m.group(3)) + float(m.group(4)), int(m.group(5)),
                          float(m.group(6))))
    starts = [m for m in moves if m[1] == "starts"]
    if [m[0] for m in starts] != [0, 3] or len(moves) != 4:
        raise Failure("%s: her moves were %s, not 0 and then 3" % (name, moves))
    frames = make_e2e_disc.RADIO_ANIME_FRAMES[144]
    for (move, _, begun, tempo, speed_in), (_, _, ended, _, speed) in zip(moves[0::2], moves[1::2]):
        factor = RADIO_MOVE_FACTORS[move]
        want = factor * 0.012 * tempo
        if abs(speed - want) > 0.011:
            raise Failure("%s: move %d ended at speed %.2f, not %.2f from the tempo %d" % (name, move, speed, want,
                                                                                       tempo))
        if speed_in == 0.0:
            continue
        span = (ended - begun) * RADIO_SECTION_TICKS
        ticks = frames / want * 48 * tempo / 3600.0
        if abs(span - ticks) > 0.03 * RADIO_SECTION_TICKS:
            raise Failure("%s: move %d lasted %.0f ticks of the music, not about %.0f" % (name, move, span, ticks))


def check_walk(lines, name):
    """Up the stick walks away from the camera (z falls, facing 0x8000);
    right with B dashes along +x (facing 0x4000); SEEK ends near its point;
    at rest the camera's centre sits on the player."""
    pos = player_positions(lines)
    need = [700, 740, 750, 800, 840, 850, 900, 1150]
    if any(f not in pos for f in need):
        raise Failure("%s logged no player at frames %s" % (name, [f for f in need if f not in pos]))
    # A move adds half the frame's velocity: full stick runs at 4.875, so
    # 24.375 units in 10 frames; with B 7.5, so 37.5 (the log rounds to 1).
    north = pos[740][1] - pos[750][1]
    if not (pos[740][0] == pos[750][0] and 23.5 <= north <= 25.5 and pos[750][2] == 0x8000):
        raise Failure("%s: full stick up did not run north at 24.4 a 10 frames: %s -> %s" % (name, pos[740],
                                                                                             pos[750]))
    east = pos[850][0] - pos[840][0]
    if not (pos[840][1] == pos[850][1] and 36.5 <= east <= 38.5 and pos[850][2] == 0x4000):
        raise Failure("%s: right with B did not dash east at 37.5 a 10 frames: %s -> %s" % (name, pos[840],
                                                                                             pos[850]))
    x, z, _ = pos[1150]
    if (x - 300) ** 2 + (z - 380) ** 2 > 40 ** 2:
        raise Failure("%s: SEEK ended at %.0f,%.0f, not near 300,380" % (name, x, z))
    for line in lines:
        p = line.split()
        if len(p) >= 7 and p[0] == "[POS]" and p[2] == "800" and p[3] == "camera":
            cx, _, cz = (float(v) for v in p[6].split(","))
            if abs(cx - pos[800][0]) > 1 or abs(cz - pos[800][1]) > 1:
                raise Failure("%s: at rest the camera centre %s is not on the player %s" % (name, p[6], pos[800]))


def check_continue(lines, name):
    """ANNA, living in house 0, starts at its door (2128, 1488) in the town
    and stays there: every listing after the start names scene 7 and that
    place."""
    pos = player_positions(lines)
    scenes = scenes_at(lines)
    for f in (900, 1000):
        if scenes.get(f) != 7 or f not in pos:
            raise Failure("%s: frame %d is not in the town (scene %s)" % (name, f, scenes.get(f)))
        if pos[f][:2] != (2128.0, 1488.0):
            raise Failure("%s: frame %d: the player at %s, not at house 0's door (2128, 1488)" % (name, f, pos[f][:2]))


# ANNA's exercise stamp record in her player record: the year (u16), month
# and day of the last stamp, the card count of the series.
RADIO_RECORD_AT = card_layout.PLAYERS + 9022


def check_radio_card(folder, name):
    """The saved town: the mayor's first stamp card in her first pocket, her
    stamp record dated the stage's day with count 0."""
    with open(os.path.join(folder, CARD_A, TOWN_CARD_NAME), "rb") as f:
        image = f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART]
    pocket = struct.unpack_from("<H", image, POCKETS_AT)[0]
    if pocket != make_e2e_disc.RADIO_FIRST_CARD:
        raise Failure("%s: her first pocket holds %04X, not the stamp card" % (name, pocket))
    year, month, day, count = struct.unpack_from("<HBBB", image, RADIO_RECORD_AT)
    if (year, month, day, count) != make_e2e_disc.RADIO_STAMP_DAY + (0,):
        raise Failure("%s: her stamp record is %d-%d-%d count %d" % (name, year, month, day, count))


# ANNA's trophies in her player record: bit t for the chief's event t.
TROPHY_AT = card_layout.PLAYERS + 9012


def check_chief_keepsake_card(folder, name):
    """The saved town: the chief's keepsake in her first pocket and his
    event's trophy bit set."""
    with open(os.path.join(folder, CARD_A, TOWN_CARD_NAME), "rb") as f:
        image = f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART]
    pocket = struct.unpack_from("<H", image, POCKETS_AT)[0]
    if pocket != make_e2e_disc.CHIEF_KEEPSAKE:
        raise Failure("%s: her first pocket holds %04X, not the keepsake" % (name, pocket))
    trophies = struct.unpack_from("<I", image, TROPHY_AT)[0]
    if trophies != 1 << make_e2e_disc.CHIEF_EVENT_INDEX:
        raise Failure("%s: her trophies are %08X, not the event's alone" % (name, trophies))
