"""The checks of the train trip between two cards and the stage that kills
the program mid-trip again and again (trip_kill)."""
import os
import random
import shutil
import subprocess
import tempfile
import time

import card_layout
import make_e2e_disc

from ..base import CARD_A, Failure, HERE, SETTINGS, STAGES, TOWN_CARD_NAME
from ..cards import CARD_B, card_checked, player_records, town_file_image
from ..logs import new_lines, pockets_at, wallets_at
from ..running import (
    RUN_TIMEOUT, disc_for, display_prefix, kill_group, program_env, put_card_b, put_cards, renderer_args, run_times,
    stage_ended, wait_for_line, wait_watched)

TRIP_POCKETS = ["2200", "2202", "2800"] + ["0000"] * 12
TRIP_BELLS = 1234
TRIP_TOWNS = (b"PINE  ", b"OAK   ")


def check_trip(lines, name):
    """Her pockets and wallet are the same at her door in PINE, off the
    train in OAK and back home: the trip's keep carried them there and back.
    She rode the carriage twice, each time after its save answered 0."""
    pockets, wallets = pockets_at(lines), wallets_at(lines)
    for frame, where in ((1000, "at home"), (4000, "in OAK"), (9000, "back home")):
        if pockets.get(frame) != TRIP_POCKETS or wallets.get(frame) != TRIP_BELLS:
            raise Failure("%s: %s (frame %d) her pockets are %s and wallet %s" % (
                name, where, frame, pockets.get(frame), wallets.get(frame)))
    rides = sum(1 for line in lines if line.rstrip("\n") == "[PC] play_init: scene 49")
    saves = sum(1 for line in lines if line.rstrip("\n") == "[PC] trip: save result 0")
    if rides != 2 or saves != 2:
        raise Failure("%s: %d carriage rides with %d good saves, not 2 and 2" % (name, rides, saves))


def check_trip_cards(folder, name):
    """Both towns' files pass the card checker. PINE on card A holds ANNA,
    back home, with her pockets and bells, and her visited towns OAK then
    PINE (each arrival moves its town to the newest place: she set out with
    PINE then OAK); OAK on card B is BERT's town still, with no record of
    hers."""
    for card in (CARD_A, CARD_B):
        card_checked(os.path.join(folder, card), name)
    pine, oak = (town_file_image(os.path.join(folder, card, TOWN_CARD_NAME)) for card in (CARD_A, CARD_B))
    for image, town in ((pine, TRIP_TOWNS[0]), (oak, TRIP_TOWNS[1])):
        if image[card_layout.LAND_NAME:card_layout.LAND_NAME + 6] != town:
            raise Failure("%s: a card holds %r where %r belongs" % (name, image[20:26], town))
    anna = player_records(pine)[0]
    if anna[:2] != (b"ANNA  ", b"PINE  ") or anna[2] != [p.upper() for p in TRIP_POCKETS] or anna[3] != TRIP_BELLS:
        raise Failure("%s: PINE's first player after the trip: %r" % (name, anna[:4]))
    if anna[4] != [b"OAK   ", b"PINE  "]:
        raise Failure("%s: her visited towns after the trip: %r" % (name, anna[4]))
    oak_players = player_records(oak)
    if oak_players[0][:2] != (b"BERT  ", b"OAK   ") or any(p[0] == b"ANNA  " for p in oak_players):
        raise Failure("%s: OAK's players after her visit: %r" % (name, [p[:2] for p in oak_players]))


def check_trip_again(first, again, folder, name):
    """The second start finds her at home in PINE with the pockets and
    bells she came back with; both towns' files still pass the checker."""
    if pockets_at(again).get(1000) != TRIP_POCKETS or wallets_at(again).get(1000) != TRIP_BELLS:
        raise Failure("%s: at the second start her pockets are %s and wallet %s" % (
            name, pockets_at(again).get(1000), wallets_at(again).get(1000)))
    check_trip_cards(folder, name)


# The kill test of the trip's saves: a reference run of the trip's first leg
# (trip_kill.txt, to OAK) gives each town's file as the trip leaves it; then
# the program is started again and again and killed (SIGKILL) at a random
# moment of the station's save of PINE or of the carriage's save of OAK,
# timed from the line that opens the save within the span the reference run
# took to the line that closes it. Every part of both towns' files must be
# then as before the trip or as after it, never anything else, and pass the
# card checker (a kill between a file's two images may leave them one save
# apart).
TRIP_KILL_RUNS = 20
TRIP_KILL_SEED = 1220
TRIP_SAVES = (("the station's save of PINE", "[INPUT] frame 1576: choice 0 of 2", "[PC] station master: step 11"),
              ("the carriage's save of OAK", "[PC] npc D076: talk 13743", "[PC] trip: save result 0"))


def start_trip(program, stage, folder, script):
    """The trip's first leg started (not waited for) in a fresh folder,
    fast; returns the process and the path of its standard output."""
    os.makedirs(os.path.join(folder, "rom"))
    iso, relmap = disc_for(program, stage["disc"])
    with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
        f.write(SETTINGS % 1)
    put_cards(stage["card"], folder)
    put_card_b(stage, folder)
    shutil.copy(script, folder)
    # The frame watch sees a hung run by its game frames' count (wait_for_line).
    args = [program, "--deterministic", "--verbose", "--no-framelimit", "--script-fast", "--input-script",
            os.path.basename(script), "--audio-dump", "run.wav"] + renderer_args()
    out_path = os.path.join(folder, "out.txt")
    with open(out_path, "wb") as out, open(os.path.join(folder, "err.txt"), "wb") as err:
        proc = subprocess.Popen(display_prefix() + args, cwd=folder, env=program_env(), stdout=out, stderr=err,
                                stdin=subprocess.DEVNULL, start_new_session=True)
    return proc, out_path


def file_parts(data):
    L = card_layout
    return [data[:L.MAIN], data[L.MAIN:L.MAIN + L.PART], data[L.BACKUP:L.BACKUP + L.PART], data[L.BACKUP + L.PART:]]


def run_trip_kill(program, name, keep):
    stage = STAGES["trip"]
    script = os.path.join(HERE, "trip_kill.txt")
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    try:
        reference = os.path.join(root, "reference")
        started = time.monotonic()
        proc, out_path = start_trip(program, stage, reference, script)
        spans, towns, offset, deadline = [], [], 0, started + RUN_TIMEOUT

        def cards_now():
            out = {}
            for card in (CARD_A, CARD_B):
                with open(os.path.join(reference, card, TOWN_CARD_NAME), "rb") as f:
                    out[card] = f.read()
            return out

        # Each town's file as the save opens (the start of the game has
        # written PINE once already) and as it closes: the two states a
        # kill in it may leave.
        # The files are read when the opening line is seen; on a loaded
        # machine that can be after the save's first write, so the state the
        # previous save left counts as "before" too.
        try:
            previous = None
            for what, opens, closes in TRIP_SAVES:
                t0, offset = wait_for_line(proc, out_path, opens, offset, deadline)
                before = cards_now() if t0 else None
                t1, offset = wait_for_line(proc, out_path, closes, offset, deadline) if t0 else (None, offset)
                if t0 is None or t1 is None:
                    raise Failure("%s: the reference run never showed %s whole" % (name, what))
                after = cards_now()
                olds = [before] + ([previous] if previous else [])
                if all(old[card] == after[card] for old in olds for card in before):
                    raise Failure("%s: %s wrote nothing in the reference run" % (name, what))
                spans.append(t1 - t0)
                towns.append({card: ([file_parts(old[card]) for old in olds], file_parts(after[card]))
                              for card in before})
                previous = after
            wait_watched(proc, reference, "%s: the reference run" % name, timeout=max(1, deadline - time.monotonic()))
        finally:
            if proc.poll() is None:
                kill_group(proc)
        run_times.append((time.monotonic() - started, 0.0))
        if proc.returncode != 0:
            raise Failure("%s: the reference run exited with %d (%s)" % (name, proc.returncode, reference))
        rng = random.Random(TRIP_KILL_SEED)
        inside, reached = [0, 0], [0, 0]
        for k in range(TRIP_KILL_RUNS):
            which = k % 2
            what, opens, closes = TRIP_SAVES[which]
            delay = rng.uniform(0.0, spans[which])
            folder = os.path.join(root, "kill-%02d" % k)
            started = time.monotonic()
            proc, out_path = start_trip(program, stage, folder, script)
            try:
                t0, offset = wait_for_line(proc, out_path, opens, 0, started + RUN_TIMEOUT)
                if t0 is None:
                    raise Failure("%s: run %d ended before %s" % (name, k, what))
                time.sleep(max(0.0, t0 + delay - time.monotonic()))
            finally:
                kill_group(proc)
            run_times.append((time.monotonic() - started, 0.0))
            lines, _ = new_lines(out_path, 0)
            if not any(line.rstrip("\n") == closes for line in lines):
                inside[which] += 1
            written = set()
            for card, (olds, new) in towns[which].items():
                path = os.path.join(folder, card, TOWN_CARD_NAME)
                if not os.path.exists(path):
                    raise Failure("%s: killed in %s (run %d), %s lost its town file" % (name, what, k, card))
                with open(path, "rb") as f:
                    parts = file_parts(f.read())
                for i, part in enumerate(parts):
                    old = any(part == o[i] for o in olds)
                    if part == new[i] and not old:
                        written.add(card)
                    if not old and part != new[i]:
                        raise Failure("%s: killed in %s (run %d, %.3f s in), part %d of %s is neither the old nor "
                                      "the new (%s)" % (name, what, k, delay, i, card, folder))
                card_checked(os.path.join(folder, card), "%s, killed in %s (run %d)" % (name, what, k),
                             between_parts=True)
            reached[which] += 1 if written else 0
        print("  kills before the save's end: %d of %d in the station's, %d of %d in the carriage's; "
              "after some part was written: %d and %d" % (inside[0], TRIP_KILL_RUNS // 2, inside[1],
                                                          TRIP_KILL_RUNS - TRIP_KILL_RUNS // 2, *reached))
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)
