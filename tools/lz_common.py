"""Shared parts of the Yay0 and Yaz0 tools: both formats refer back at most
0x1000 bytes with lengths of 3 to 273, so their encoders share one choice of
literals and back-references, their decoders one copy of a reference, and
the two tools their options and command line.

Not a tool of its own; yay0.py and yaz0.py import it.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import argparse

WINDOW = 0x1000
MAX_LEN = 0x111  # 18 + 255


def _find_match(data, pos, max_length, min_distance, chains):
    """Longest match for data[pos:] within the window, via a hash chain of
    three-byte prefixes. Returns (length, distance)."""
    n = len(data)
    if pos + 3 > n:
        return 0, 0
    limit = min(max_length, n - pos)
    best_len, best_dist = 0, 0
    key = data[pos:pos + 3]
    for cand in reversed(chains.get(key, ())):
        dist = pos - cand
        if dist > WINDOW:
            break
        if dist < min_distance:
            continue
        length = 0
        # Byte by byte, so the match may run into the bytes it produces.
        while length < limit and data[cand + length] == data[pos + length]:
            length += 1
        if length > best_len:
            best_len, best_dist = length, dist
            if length == limit:
                break
    return best_len, best_dist


class Matcher:
    """The encoders' view of the data: the best back-reference at a position
    under the options, and the positions taken so far."""

    def __init__(self, data, literal_only, max_length, min_distance):
        if not 3 <= max_length <= MAX_LEN:
            raise ValueError("max_length must be 3..273")
        self.data = data
        self.literal_only = literal_only
        self.max_length = max_length
        self.min_distance = min_distance
        self.chains = {}

    def match(self, pos):
        """(length, distance) of the longest match at pos; (0, 0) when every
        byte is to be a literal."""
        if self.literal_only:
            return 0, 0
        return _find_match(self.data, pos, self.max_length, self.min_distance, self.chains)

    def take(self, pos, count=1):
        """Records that the count bytes from pos are encoded: later matches
        may refer to them."""
        n = len(self.data)
        for p in range(pos, pos + count):
            if p + 3 <= n:
                self.chains.setdefault(self.data[p:p + 3], []).append(p)


def items(data, literal_only, max_length, min_distance):
    """The encoders' decisions in order: (length, distance) for a
    back-reference of 3 or more bytes, (0, byte) for a literal."""
    matcher = Matcher(data, literal_only, max_length, min_distance)
    out = []
    pos = 0
    while pos < len(data):
        length, dist = matcher.match(pos)
        if length >= 3:
            out.append((length, dist))
            matcher.take(pos, length)
            pos += length
        else:
            out.append((0, data[pos]))
            matcher.take(pos)
            pos += 1
    return out


def copy_back(out, dist, length, size):
    """Appends a back-reference to out, cut at size bytes in all."""
    if dist > len(out):
        raise ValueError("reference before the start of the output")
    for _ in range(min(length, size - len(out))):
        out.append(out[-dist])


OPTIONS = """--literal-only     emit every byte as a literal (no back-references)
--max-length N     longest back-reference to emit (3..273, default 273);
                   a value up to 17 never uses the %s
--min-distance D   never refer closer than D bytes back (default 1, which
                   allows overlapping copies such as a run of one byte)

As a module: encode(data, literal_only=False, max_length=273, min_distance=1)
returns the stream; decode(stream) returns the data.
"""


def main(argv, doc, long_form, encode, decode):
    """The command line both tools share; doc is the tool's own help, to
    which the options are added (long_form names its long reference)."""
    doc = doc + "\n" + OPTIONS % long_form
    ap = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("input")
    ap.add_argument("output")
    ap.add_argument("--decode", action="store_true")
    ap.add_argument("--literal-only", action="store_true")
    ap.add_argument("--max-length", type=int, default=MAX_LEN)
    ap.add_argument("--min-distance", type=int, default=1)
    a = ap.parse_args(argv)
    with open(a.input, "rb") as f:
        data = f.read()
    if a.decode:
        result = decode(data)
    else:
        result = encode(data, a.literal_only, a.max_length, a.min_distance)
    with open(a.output, "wb") as f:
        f.write(result)
    return 0
