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
import argparse
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tools"))
import make_e2e_disc  # noqa: E402

# The program's own defaults (pc_settings.cpp), written out so that no
# earlier run's settings are used.
SETTINGS = """[Graphics]
window_width = 640
window_height = 480
fullscreen = 0
vsync = 0
msaa = 4
renderer = 0
specialized_shaders = 1
"""
SCRIPT = "230 START\n100000 QUIT\n"
TITLE_SCENE = "[PC] play_init: scene 33"
SETTLE = 3.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime


def reader(stream, lines):
    for raw in iter(stream.readline, b""):
        lines.put((time.monotonic(), raw.decode("utf-8", "replace")))
    lines.put(None)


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
        proc = subprocess.Popen([program, "--verbose", "--input-script", "title.txt"], cwd=folder, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        lines = queue.Queue()
        threading.Thread(target=reader, args=(proc.stdout, lines), daemon=True).start()
        scene_at = start = end = None
        c0 = c1 = 0.0
        stutter = 0
        vi = []
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            now = time.monotonic()
            if start is None and scene_at is not None and now >= scene_at + SETTLE:
                start, c0 = now, cpu_seconds(proc.pid)
            if start is not None and now >= start + seconds:
                end, c1 = now, cpu_seconds(proc.pid)
                break
            try:
                item = lines.get(timeout=0.05)
            except queue.Empty:
                continue
            if item is None:
                break
            at, line = item
            if TITLE_SCENE in line and start is None:
                scene_at = at
            if start is not None and line.startswith("[STUTTER]"):
                stutter += 1
            if start is not None and line.startswith("[VI]"):
                vi.append(line.strip())
        proc.terminate()
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        if end is None:
            raise SystemExit("the title demo did not run for %d s" % seconds)
        wall = end - start
        frames = wall * 60.0
        return {"cpu_ms_per_frame": (c1 - c0) * 1000.0 / frames, "wall_s": wall, "stutter_lines": stutter,
                "vi": vi}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def minimal_run(bench):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([bench, "--benchmark_filter=BM_MinimalLoop", "--benchmark_out=" + out.name,
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        run = json.load(open(out.name))["benchmarks"][0]
    return {"cpu_ms_per_frame": run["cpu_ms_per_frame"], "late_frames": run["late_frames"]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--bench", required=True)
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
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
