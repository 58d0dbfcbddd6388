"""Reading and measuring 16-bit stereo WAV recordings of the audio output."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import wave

import numpy as np


def read_stereo(path):
    """The sample rate and the frames as an (n, 2) float array."""
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2).astype(np.float64)
    return rate, data


def frequency(x, rate):
    """Mean frequency from the rising zero crossings, linearly interpolated."""
    x = x - x.mean()
    idx = np.nonzero((x[:-1] < 0) & (x[1:] >= 0))[0]
    if len(idx) < 3:
        return 0.0
    t = idx + (-x[idx]) / (x[idx + 1] - x[idx])
    return (len(t) - 1) / (t[-1] - t[0]) * rate
