#!/usr/bin/env python3
"""Measures tones and one-shots in a 16-bit stereo WAV of the audio output.

  --tone START,END,FREQ,PEAK_L,PEAK_R   frames [START, END) hold a tone of
        FREQ Hz (within --freq-rel) whose channels peak at PEAK_L and PEAK_R
        (within --peak-db)
  --oneshot START,END,LENGTH            within [START, END) the sound lasts
        LENGTH frames (within --length-tol) and is followed by exact zeros up
        to END

Prints what it measured; exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wav_measure import frequency, read_stereo  # noqa: E402


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("wav")
    p.add_argument("--tone", action="append", default=[])
    p.add_argument("--oneshot", action="append", default=[])
    p.add_argument("--freq-rel", type=float, default=0.001)
    p.add_argument("--peak-db", type=float, default=0.5)
    p.add_argument("--length-tol", type=int, default=140)
    a = p.parse_args()
    rate, data = read_stereo(a.wav)
    failures = []
    for spec in a.tone:
        start, end, freq, peak_l, peak_r = spec.split(",")
        seg = data[int(start):int(end)]
        for ch, want in ((0, float(peak_l)), (1, float(peak_r))):
            got_f = frequency(seg[:, ch], rate)
            got_p = np.abs(seg[:, ch]).max()
            db = 20 * np.log10(max(got_p, 1e-9) / want)
            print(f"tone {start}-{end} channel {ch}: {got_f:.4f} Hz (ratio {got_f / float(freq):.6f}), "
                  f"peak {got_p:.0f} ({db:+.3f} dB)")
            if abs(got_f / float(freq) - 1) > a.freq_rel:
                failures.append(f"channel {ch} at {got_f:.3f} Hz, expected {freq}")
            if abs(db) > a.peak_db:
                failures.append(f"channel {ch} peaks at {got_p:.0f}, expected {want:.0f}")
    for spec in a.oneshot:
        start, end, length = (int(v) for v in spec.split(","))
        seg = data[start:end]
        loud = np.nonzero(np.any(seg != 0, axis=1))[0]
        if len(loud) == 0:
            failures.append("the one-shot is silent")
            continue
        first, last = loud[0], loud[-1]
        print(f"one-shot: frames {start + first}-{start + last}, {last - first + 1} long")
        if abs((last - first + 1) - length) > a.length_tol:
            failures.append(f"one-shot {last - first + 1} frames long, expected {length}")
        if last >= len(seg) - 1:
            failures.append("the one-shot runs to the end of its window")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
