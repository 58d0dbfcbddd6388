"""What the frame-cost scripts share: the program's default settings, its
processor time from /proc, a run of it timed over a steady stretch of one
scene, and the minimal loop of bench_pacing that the figures are set
beside."""
import argparse
import json
import os
import queue
import subprocess
import tempfile
import threading
import time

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


def script_args(doc):
    """The frame-cost scripts' command line: the program, bench_pacing (for
    the minimal loop), the seconds timed and the number of runs."""
    ap = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--bench", required=True)
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--runs", type=int, default=3)
    return ap.parse_args()


def ms_per_frame(wall, cpu):
    """Processor milliseconds a frame of a stretch of `wall` seconds at 60
    frames a second."""
    return cpu * 1000.0 / (wall * 60.0)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime


def reader(stream, lines):
    for raw in iter(stream.readline, b""):
        lines.put((time.monotonic(), raw.decode("utf-8", "replace")))
    lines.put(None)


def timed_run(command, folder, env, scene, settle, seconds, deadline, watch, first_scene=False):
    """Runs `command` in `folder` and times its processor time (every
    thread) over `seconds`, from `settle` seconds after its log printed the
    line holding `scene` (its first such line with `first_scene`, else the
    last before the timing starts). Each line printed while timed goes to
    `watch`. Ends the program; returns (wall seconds, processor seconds),
    or None when the stretch did not come within `deadline` seconds."""
    proc = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    lines = queue.Queue()
    threading.Thread(target=reader, args=(proc.stdout, lines), daemon=True).start()
    scene_at = start = end = None
    c0 = c1 = 0.0
    give_up = time.monotonic() + deadline
    while time.monotonic() < give_up:
        now = time.monotonic()
        if start is None and scene_at is not None and now >= scene_at + settle:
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
        if scene in line and start is None and not (first_scene and scene_at is not None):
            scene_at = at
        if start is not None:
            watch(line)
    proc.terminate()
    try:
        proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return None if end is None else (end - start, c1 - c0)


def minimal_run(bench):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([bench, "--benchmark_filter=BM_MinimalLoop", "--benchmark_out=" + out.name,
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        run = json.load(open(out.name))["benchmarks"][0]
    return {"cpu_ms_per_frame": run["cpu_ms_per_frame"], "late_frames": run["late_frames"]}
