#!/usr/bin/env python3
"""Checks the boot jingle in a 16-bit stereo WAV of the audio output.

  check_bootsound.py OUT.wav NOTES.json [--tolerance 0.005]

NOTES.json comes from tools/make_bootsound.py --bin. The jingle starts at the
first sample that is not silent; each note must sound, in the middle of its
gated time (placed by the ticks per second of its tempo and time base), at its
designed frequency within the tolerance, equally loud in both channels, and
each note must start (after the silence the previous one leaves) within
10 ms of its time.
Prints what it measured; exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wav_measure import frequency, read_stereo  # noqa: E402


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("wav")
    p.add_argument("notes")
    p.add_argument("--tolerance", type=float, default=0.005)
    a = p.parse_args()
    rate, data = read_stereo(a.wav)
    with open(a.notes) as f:
        design = json.load(f)
    loud = np.nonzero(np.any(data != 0, axis=1))[0]
    if len(loud) == 0:
        print("the output is silent")
        return 1
    start = int(loud[0])
    tps = design["ticks_per_second"]
    failures = []
    print(f"jingle starts at frame {start}")
    for n in design["notes"]:
        t0 = start + n["start_tick"] / tps * rate
        gated = n["length_ticks"] * n["gate"] / 100 / tps * rate
        lo, hi = int(t0 + 0.2 * gated), int(t0 + 0.8 * gated)
        if hi > len(data):
            failures.append(f"note {n['key']} lies past the end of the recording")
            continue
        seg = data[lo:hi]
        fl, fr = frequency(seg[:, 0], rate), frequency(seg[:, 1], rate)
        pl, pr = np.abs(seg[:, 0]).max(), np.abs(seg[:, 1]).max()
        print(f"note {n['key']} frames {lo}-{hi}: {fl:.2f} / {fr:.2f} Hz (designed {n['freq']:.2f}), "
              f"peaks {pl:.0f} / {pr:.0f}")
        for f_got in (fl, fr):
            if abs(f_got / n["freq"] - 1) > a.tolerance:
                failures.append(f"note {n['key']} at {f_got:.2f} Hz, designed {n['freq']:.2f}")
        if pl < 100 or abs(pl - pr) > 0.01 * max(pl, pr):
            failures.append(f"note {n['key']} peaks {pl:.0f} left, {pr:.0f} right")
    # Onsets: 80-frame blocks where the sound comes back after silence.
    env = np.abs(data[: len(data) // 80 * 80, 0]).reshape(-1, 80).max(axis=1)
    onsets = [i * 80 for i in range(1, len(env)) if env[i - 1] == 0 and env[i] > 0]
    if env[0] > 0:
        onsets.insert(0, 0)
    want = [n["start_tick"] / tps * rate for n in design["notes"]]
    got = [o - onsets[0] for o in onsets] if onsets else []
    print("onsets (frames from the first):", got, "designed:", [round(w) for w in want])
    if len(got) != len(want):
        failures.append(f"{len(got)} note onsets, designed {len(want)}")
    else:
        for g, w in zip(got, want):
            if abs(g - w) > 0.010 * rate:
                failures.append(f"a note starts at frame {g}, designed {w:.0f}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
