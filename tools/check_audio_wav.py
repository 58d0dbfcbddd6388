#!/usr/bin/env python3
"""Checks a 16-bit stereo WAV written by the audio output: its length, its
main frequency, its level and that buffers join without a step.

Exit status 0 when every asked check holds, 1 otherwise (with the reason)."""
import argparse
import sys
import wave

import numpy as np


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("wav")
    p.add_argument("--frames", type=int, help="expected stereo frames")
    p.add_argument("--frames-tol", type=int, default=0)
    p.add_argument("--skip", type=int, default=0, help="frames left out of the sound checks")
    p.add_argument("--freq", type=float, help="expected peak frequency in Hz")
    p.add_argument("--rms-dbfs", type=float, help="expected level of each channel")
    p.add_argument("--rms-tol", type=float, default=0.3)
    p.add_argument("--seams", type=int, default=0, help="buffer length whose joins must be smooth")
    a = p.parse_args()

    with wave.open(a.wav, "rb") as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2:
            print("not 16-bit stereo")
            return 1
        rate = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2).astype(np.float64)
    failures = []
    n = data.shape[0]
    if a.frames is not None and abs(n - a.frames) > a.frames_tol:
        failures.append(f"{n} frames, expected {a.frames} +- {a.frames_tol}")
    sound = data[a.skip:]
    if a.freq is not None:
        for ch in range(2):
            x = sound[:, ch] - sound[:, ch].mean()
            spec = np.abs(np.fft.rfft(x * np.hanning(len(x))))
            peak = np.fft.rfftfreq(len(x), 1.0 / rate)[int(np.argmax(spec))]
            if abs(peak - a.freq) > rate / len(x) * 1.5:
                failures.append(f"channel {ch} peaks at {peak:.1f} Hz, expected {a.freq}")
    if a.rms_dbfs is not None:
        for ch in range(2):
            rms = np.sqrt(np.mean(sound[:, ch] ** 2))
            db = 20 * np.log10(max(rms, 1e-9) / 32768.0)
            if abs(db - a.rms_dbfs) > a.rms_tol:
                failures.append(f"channel {ch} at {db:.2f} dBFS, expected {a.rms_dbfs}")
    if a.seams:
        for ch in range(2):
            d = np.abs(np.diff(data[:, ch]))
            at = np.arange(1, n)
            joins = (at % a.seams == 0) & (at > a.skip)
            inner = (at % a.seams != 0) & (at > a.skip)
            if joins.any() and d[joins].max() > d[inner].max() + 1:
                failures.append(f"channel {ch} steps by {d[joins].max():.0f} at a join "
                                f"(largest step elsewhere {d[inner].max():.0f})")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
