#!/usr/bin/env python3
"""End-to-end runs of the program: builds the synthetic disc and relocation
map for the program under test (tools/make_e2e_disc.py), then runs the
program on them with an input script, each run in a fresh scratch folder,
and checks what the runs printed and drew.

    run_e2e.py --program PATH [--stage NAME]... [--keep] [--files DIR] [--renderer vulkan]
    run_e2e.py --program PATH --files DIR --prepare

A stage is one script with its expectations (the table in harness/stages/):
the lines its log must show in order, what its screenshots hold, further
options of the program and the files its runs must write alike and those
they must remove, the card files put in card slot A before each run
("card", CARD_NAMES), and whether its fast run draws with the uber program
only; no run may print what FORBIDDEN lists. A stage may name a follow-up
run ("then") that starts the program again on the folder its run left, as a
player starting the game a second time would (run_then). Every stage runs
once normally and once with --script-fast (RUNS); the two runs must agree
(pictures, the compared files such as the WAV dump and the card files, and
logs). --prepare builds every stage's disc and the card files into DIR
once, for the stages of a whole test run to share (--files DIR or
$PI_E2E_FILES); each stage prints the wall-clock and processor time of its
runs. The harness itself is the package harness/ (its parts are listed in
harness/__init__.py); this file is its command line.
"""
import argparse
import os
import sys

from harness import running, stage_run
from harness.base import Failure
from harness.stages import STAGES

import make_e2e_disc


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--stage", action="append", choices=sorted(STAGES))
    ap.add_argument("--keep", action="store_true", help="keep the run folders of passing stages")
    ap.add_argument("--files", default=os.environ.get("PI_E2E_FILES"),
                    help="a folder of discs and card files built beforehand (default: $PI_E2E_FILES)")
    ap.add_argument("--prepare", action="store_true", help="build the files into the --files folder and end")
    ap.add_argument("--on-display", action="store_true",
                    help="show the runs on the display there is rather than on an X server of their own")
    ap.add_argument("--renderer", choices=("opengl", "vulkan"), default="opengl",
                    help="the renderer the runs draw with; on Vulkan a fast run drawn with OpenGL is compared too")
    a = ap.parse_args(argv)
    running.RENDERER = a.renderer
    if a.prepare:
        if not a.files:
            ap.error("--prepare needs --files")
        try:
            running.prepare_files(a.program, a.files)
        except (Failure, make_e2e_disc.FixtureError) as e:
            print("FAIL preparing %s: %s" % (a.files, e))
            return 1
        print("ok files in %s" % a.files)
        return 0
    if a.files and running.prepared_for(a.program, a.files):
        running.use_prepared_files(a.files)
    try:
        running.start_one_server(a.on_display)
    except Failure as e:
        print("FAIL %s" % e)
        return 1
    ok = True
    for name in a.stage or sorted(STAGES):
        ok = stage_run.run_stage_on_server(os.path.abspath(a.program), name, a.keep) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
