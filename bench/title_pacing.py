#!/usr/bin/env python3
"""The program's steady processor time in the title demo, beside a minimal
SDL loop that presents in the same window at the same rate (bench_pacing's
BM_MinimalLoop), in one run.

    title_pacing.py --program PATH --bench PATH [--seconds N] [--runs N]

The program runs on the end-to-end tests' synthetic disc (tools/
make_e2e_disc.py) with its default settings and frame limit, in a scratch
folder that is removed afterwards; its input script skips the logo and then
leaves the title demo running. Once the demo's scene has started and a few
seconds have passed, the program's processor time (every thread, from
/proc) and its frames (its `[VI]` report) are taken over N seconds, with the
`[STUTTER]` lines it printed meanwhile. Then the minimal loop runs. Each run
prints both, and their ratio. Pin the whole script (taskset) to compare on a
shared machine. Needs a display (run it under xvfb-run with
LIBGL_ALWAYS_SOFTWARE=1 where there is none).
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tools"))
sys.path.insert(0, HERE)
import make_e2e_disc  # noqa: E402
from program_timing import SETTINGS, minimal_run, ms_per_frame, script_args, timed_run  # noqa: E402

SCRIPT = "230 START\n100000 QUIT\n"
TITLE_SCENE = "[PC] play_init: scene 33"
SETTLE = 3.0


def title_run(program, iso, relmap, seconds):
    folder = tempfile.mkdtemp(prefix="title_pacing_")
    try:
        os.makedirs(os.path.join(folder, "rom"))
        with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
            f.write(iso)
        with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
            f.write(relmap)
        with open(os.path.join(folder, "settings.ini"), "w") as f:
            f.write(SETTINGS)
        with open(os.path.join(folder, "title.txt"), "w") as f:
            f.write(SCRIPT)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", TZ="UTC")
        seen = {"stutter": 0, "vi": []}

        def watch(line):
            if line.startswith("[STUTTER]"):
                seen["stutter"] += 1
            if line.startswith("[VI]"):
                seen["vi"].append(line.strip())

        timed = timed_run([program, "--verbose", "--input-script", "title.txt"], folder, env, TITLE_SCENE, SETTLE,
                          seconds, 120, watch)
        if timed is None:
            raise SystemExit("the title demo did not run for %d s" % seconds)
        wall, cpu = timed
        stutter, vi = seen["stutter"], seen["vi"]
        return {"cpu_ms_per_frame": ms_per_frame(wall, cpu), "wall_s": wall, "stutter_lines": stutter,
                "vi": vi}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    args = script_args(__doc__)
    iso, relmap = make_e2e_disc.build(os.path.abspath(args.program))
    for i in range(args.runs):
        title = title_run(os.path.abspath(args.program), iso, relmap, args.seconds)
        minimal = minimal_run(args.bench)
        print("run %d: title %.3f ms CPU a frame (%.1f s, %d [STUTTER] lines); minimal loop %.3f ms "
              "(%d late frames); title / minimal %.2f" %
              (i + 1, title["cpu_ms_per_frame"], title["wall_s"], title["stutter_lines"],
               minimal["cpu_ms_per_frame"], minimal["late_frames"],
               title["cpu_ms_per_frame"] / minimal["cpu_ms_per_frame"]))
        for line in title["vi"]:
            print("    " + line)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
