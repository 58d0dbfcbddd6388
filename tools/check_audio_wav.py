#!/usr/bin/env python3
"""Checks a 16-bit stereo WAV written by the audio output: its length, its
main frequency, its level, that buffers join without a step, and on which
side each burst of sound is heard.

Exit status 0 when every asked check holds, 1 otherwise (with the reason)."""
import argparse
import sys
import wave

import numpy as np

SIDES = ("left", "right", "centre")
WINDOW = 320  # frames: 10 ms at 32 kHz
QUIET = 100.0  # a window below this level in both channels is silence
JOIN = 10  # windows of silence a burst may hold


def bursts(sound):
    """The bursts of sound as (first frame, end frame) pairs: runs of 10 ms
    windows loud in either channel, silences of up to 100 ms inside one."""
    n = sound.shape[0] // WINDOW
    level = np.sqrt(np.mean(sound[:n * WINDOW].reshape(n, WINDOW, 2) ** 2, axis=1)).max(axis=1)
    out = []
    for i in np.flatnonzero(level > QUIET):
        if out and i - out[-1][1] <= JOIN:
            out[-1][1] = i + 1
        else:
            out.append([i, i + 1])
    return [(a * WINDOW, b * WINDOW) for a, b in out]


def side_problems(sound, rate, sides, margin):
    """What keeps the bursts of sound from being heard one per side given,
    in order: louder on the left or right by more than margin dB, or in
    both channels alike within 1 dB ("centre")."""
    found = bursts(sound)
    at = ", ".join(f"{a / rate:.2f} s" for a, _ in found)
    if len(found) != len(sides):
        return [f"{len(found)} bursts of sound ({at or 'none'}), expected {len(sides)}"]
    problems = []
    for (a, b), side in zip(found, sides):
        energy = np.sum(sound[a:b] ** 2, axis=0)
        db = 10 * np.log10((energy[0] + 1) / (energy[1] + 1))
        heard = "left" if db > margin else "right" if db < -margin else "centre" if abs(db) < 1 else "off centre"
        if heard != side:
            problems.append(f"the burst at {a / rate:.2f} s is heard {heard} (left {db:+.1f} dB over right), "
                            f"expected {side}")
    return problems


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
    p.add_argument("--sides", help="the bursts of sound, in order: where each is heard (comma-separated "
                   "left, right or centre)")
    p.add_argument("--side-db", type=float, default=10.0, help="by how much a side's burst is louder there (dB)")
    a = p.parse_args()
    sides = a.sides.split(",") if a.sides else []
    if any(s not in SIDES for s in sides):
        p.error("--sides takes left, right or centre")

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
    if sides:
        failures += side_problems(sound, rate, sides, a.side_db)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
