#!/usr/bin/env python3
"""Checks WAV renders of assembled sequences (16-bit stereo, left channel):

  onsets WAV SECONDS TOL        note onsets lie SECONDS apart within TOL (relative)
  ratio WAV LENGTH RATIO TOL    two notes of LENGTH frames each from the first
                                onset: the second's main frequency over the
                                first's is RATIO within TOL (relative)
  level WAV REF DB TOL          WAV's level over REF's is DB within TOL decibels
  reverb WAV LAG_MIN LAG_MAX    after the dry note, the autocorrelation of the tail's
                                loudness peaks at a lag in [LAG_MIN, LAG_MAX] frames
                                (searched from 0.7 LAG_MIN to 1.3 LAG_MAX) and the
                                tail falls 60 dB below the note within a second
  dry WAV                       nothing comes back once the note has ended

Exit status 0 when the check holds, 1 otherwise (with the reason)."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys
import wave

import numpy as np


def read(path):
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2).astype(np.float64)
    return rate, data[:, 0]


def envelope(x, window):
    n = len(x) // window
    return np.sqrt(np.mean(x[: n * window].reshape(n, window) ** 2, axis=1))


def peak_frequency(x, rate):
    x = x - x.mean()
    pad = 8 * len(x)
    spec = np.abs(np.fft.rfft(x * np.hanning(len(x)), pad))
    k = int(np.argmax(spec[1:-1])) + 1
    a, b, c = np.log(spec[k - 1 : k + 2] + 1e-12)
    shift = 0.5 * (a - c) / (a - 2 * b + c)
    return (k + shift) * rate / pad


def note_span(x):
    """First and last frame above 1% of the peak (the dry note)."""
    loud = np.nonzero(np.abs(x) > 0.01 * np.abs(x).max())[0]
    return loud[0], loud[-1]


def main(argv):
    mode, args = argv[1], argv[2:]
    rate, x = read(args[0])
    if not np.abs(x).max() > 0:
        print("silent")
        return 1
    if mode == "onsets":
        want, tol = float(args[1]), float(args[2])
        win = 32
        env = envelope(x, win)
        top = env.max()
        onsets, armed = [], True
        for i, v in enumerate(env):
            if armed and v > 0.5 * top:
                onsets.append(i * win)
                armed = False
            elif v < 0.1 * top:
                armed = True
        if len(onsets) < 4:
            print(f"only {len(onsets)} onsets")
            return 1
        # Notes start on tick boundaries, so single gaps jitter by a tick;
        # their mean is the tempo.
        gap = (onsets[-1] - onsets[0]) / (len(onsets) - 1) / rate
        if abs(gap - want) > tol * want:
            print(f"onsets {gap:.5f} s apart on average, expected {want} s within {tol * 100:.2f}%")
            return 1
        return 0
    if mode == "ratio":
        length, want, tol = int(args[1]), float(args[2]), float(args[3])
        at, _ = note_span(x)
        q = length // 4
        f1 = peak_frequency(x[at + q:at + length - q], rate)
        f2 = peak_frequency(x[at + length + q:at + 2 * length - q], rate)
        got = f2 / f1
        if abs(got - want) > tol * want:
            print(f"frequencies {f1:.2f} and {f2:.2f} Hz: ratio {got:.5f}, expected {want} within {tol * 100:.2f}%")
            return 1
        return 0
    if mode == "level":
        _, ref = read(args[1])
        want, tol = float(args[2]), float(args[3])
        a, b = note_span(x), note_span(ref)
        mid = lambda y, s: y[s[0] + (s[1] - s[0]) // 4 : s[1] - (s[1] - s[0]) // 4]
        got = 20 * np.log10(np.sqrt(np.mean(mid(x, a) ** 2)) / np.sqrt(np.mean(mid(ref, b) ** 2)))
        if abs(got - want) > tol:
            print(f"level {got:.2f} dB, expected {want} within {tol}")
            return 1
        return 0
    if mode == "reverb":
        lo, hi = int(args[1]), int(args[2])
        first, _ = note_span(x)
        dry = np.abs(x[first:first + rate // 50]).max()
        # The tail's loudness (the note's own tone taken out), from after the
        # dry note on; its echoes repeat at the ring's length.
        env = np.sqrt(np.convolve(x ** 2, np.ones(32) / 32, "same"))[first + rate // 80:]
        env = env - env.mean()
        n = len(env)
        spec = np.fft.rfft(env, 2 * n)
        ac = np.fft.irfft(spec * np.conj(spec))[:n] / (n - np.arange(n))
        a, b = int(lo * 0.7), min(int(hi * 1.3), n // 2)
        lag = a + int(np.argmax(ac[a:b]))
        failures = []
        if not lo <= lag <= hi:
            failures.append(f"the tail's autocorrelation peaks at {lag} frames, expected {lo}-{hi}")
        late = np.abs(x[first + rate:first + rate + rate // 10]).max()
        if not late < dry / 1000:
            failures.append(f"a second on, the tail is at {20 * np.log10(late / dry):.1f} dB of the note")
        for f in failures:
            print(f)
        return 1 if failures else 0
    if mode == "dry":
        # Nothing comes back: a tenth of a second after the note nothing is
        # left within 80 dB of it.
        _, last = note_span(x)
        after = np.abs(x[last + rate // 10:]).max() if last + rate // 10 < len(x) else 0
        if after > np.abs(x).max() / 10000:
            print(f"{after:.0f} still sounds after the note")
            return 1
        return 0
    print(f"unknown check {mode}")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
