#!/usr/bin/env python3
"""The drawn frame of a first-day town: what the renderer draws a frame and
the program's processor time a frame, beside a minimal SDL+GL loop that
presents in the same kind of window (bench_pacing's BM_MinimalLoop), in one
run.

    town_frame_cost.py --program PATH --bench PATH [--seconds N] [--runs N]

The program runs on the end-to-end tests' synthetic disc ("continue"
variant, tools/make_e2e_disc.py) with card A holding a town whose one
resident is at home (tools/make_card_fixture.py's home_town), with its
default settings and frame limit, in a scratch folder removed afterwards.
Its input script goes on with that town: she arrives at her door on the
first day and stands there. Once the town's scene has run a few seconds,
the program's processor time (every thread, from /proc) is taken over N
seconds. A second start of the same town, with PI_COUNT_PIXELS=1, reports
a frame's draws, draws with changed state, pixels cleared and pixels the
draws cover (its `[VI] drawn frames` lines; counting the covered pixels
costs the processor time itself, so it is not timed). Then the minimal
loop runs. Pin the whole script (taskset) to compare on a shared machine.
Needs a display (run it under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 where
there is none).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tools"))
sys.path.insert(0, HERE)
import make_e2e_disc  # noqa: E402
from program_timing import SETTINGS, minimal_run, ms_per_frame, script_args, timed_run  # noqa: E402

# The continue stage's way into the town (tests/e2e/continue.txt), then no
# input: she stands at her door.
SCRIPT = """230 START
400 START
520 START
560 START
700 CHOOSE 0 900
701 TALK 600
702 CHOOSE 0 600
703 TALKEND 300
100000 QUIT
"""
TOWN_SCENE = "[PC] play_init: scene 7"
SETTLE = 4.0
TOWN_CARD_NAME = "PellavineIvra_MURA"
DRAWN = re.compile(r"\[VI\] drawn frames: (\d+); a frame: ([\d.]+) draws, ([\d.]+) with changed state, "
                   r"(\d+) pixels cleared(?:, (\d+) covered by draws)?")


def town_card():
    folder = tempfile.mkdtemp(prefix="town_card_")
    try:
        subprocess.run([sys.executable, os.path.join(os.path.dirname(HERE), "tools", "make_card_fixture.py"),
                        folder], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "home_town"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def town_run(program, iso, relmap, card, seconds, count_pixels):
    folder = tempfile.mkdtemp(prefix="town_frame_")
    try:
        os.makedirs(os.path.join(folder, "rom"))
        os.makedirs(os.path.join(folder, "save", "card_a"))
        for path, data in ((os.path.join("rom", "e2e.iso"), iso), ("PellavineIvra.relmap", relmap),
                           (os.path.join("save", "card_a", TOWN_CARD_NAME), card)):
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data)
        with open(os.path.join(folder, "settings.ini"), "w") as f:
            f.write(SETTINGS)
        with open(os.path.join(folder, "town.txt"), "w") as f:
            f.write(SCRIPT)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", TZ="UTC")
        if count_pixels:
            env["PI_COUNT_PIXELS"] = "1"
        drawn = []

        def watch(line):
            m = DRAWN.match(line)
            if m:
                drawn.append(m)

        timed = timed_run([program, "--deterministic", "--verbose", "--input-script", "town.txt"], folder, env,
                          TOWN_SCENE, SETTLE, seconds, 240, watch, first_scene=True)
        if timed is None:
            raise SystemExit("the town did not run for %d s" % seconds)
        wall, cpu = timed
        return {"cpu_ms_per_frame": ms_per_frame(wall, cpu), "drawn": drawn}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    args = script_args(__doc__)
    program = os.path.abspath(args.program)
    iso, relmap = make_e2e_disc.build(program, variant="continue")
    card = town_card()
    counted = town_run(program, iso, relmap, card, args.seconds, True)["drawn"]
    for m in counted:
        print("town, a frame: %s draws, %s with changed state, %s pixels cleared, %s covered by draws "
              "(%s frames)" % (m.group(2), m.group(3), m.group(4), m.group(5), m.group(1)))
    for i in range(args.runs):
        town = town_run(program, iso, relmap, card, args.seconds, False)
        minimal = minimal_run(args.bench)
        print("run %d: town %.3f ms CPU a frame; minimal loop %.3f ms (%d late frames); town / minimal %.2f" %
              (i + 1, town["cpu_ms_per_frame"], minimal["cpu_ms_per_frame"], minimal["late_frames"],
               town["cpu_ms_per_frame"] / minimal["cpu_ms_per_frame"]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
