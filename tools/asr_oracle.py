#!/usr/bin/env python3
"""A small, independent ASR encoder and decoder, used by the tests as the
reference for the game's compressor.

    asr_oracle.py encode IN OUT [WINDOW]   compress the file IN into OUT
    asr_oracle.py decode IN OUT            expand the file IN into OUT
    asr_oracle.py stream OUT SIZE SYMBOLS DISTANCES
        write a stream of the given symbols and distances (comma lists, may
        be empty) under a header naming SIZE: damaged streams for tests

The parse: at each position the longest earlier match (3-258 bytes, at most
4,096 bytes back; among equally long ones the earliest in the window), with
one byte of lazy look-ahead (a literal first when the next position's match
is longer by more than one). Symbols 0-255 are literals, 256 + (length - 3)
matches; each match's distance - 1 goes to a second list. Both lists are coded
by a 32-bit carry-less range coder over an adaptive frequency model (all 1 at
first, +1 per use, halved to (f >> 1) | 1 once the total passes 0xFFFF).
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

MASK = 0xFFFFFFFF


class Model:
    def __init__(self, n):
        self.freq = [1] * n
        self.total = n

    def cum(self, s):
        return sum(self.freq[:s])

    def update(self, s):
        self.freq[s] += 1
        self.total += 1
        if self.total > 0xFFFF:
            self.freq = [(f >> 1) | 1 for f in self.freq]
            self.total = sum(self.freq)


def code(values, n):
    out = bytearray()
    m = Model(n)
    low, rng = 0, MASK
    for s in values:
        r = rng // m.total
        low = (low + r * m.cum(s)) & MASK
        rng = (r * m.freq[s]) & MASK
        m.update(s)
        while rng != 0 and (low ^ ((low + rng) & MASK)) < 0x1000000:
            out.append(low >> 24)
            low = (low << 8) & MASK
            rng = (rng << 8) & MASK
        while rng < 0x10000:
            out.append(low >> 24)
            rng = ((0x10000 - (low & 0xFFFF)) << 8) & MASK
            low = (low << 8) & MASK
    out += low.to_bytes(4, "big")
    return out


def search(src, b, window):
    d = min(len(src) - b, 258)
    if d <= 2:
        return 0, 0
    start = max(b - window, 0)
    need, found = 3, 0
    while True:
        at = src.find(src[b:b + need], start, b + need)
        if at >= b:
            break
        length = need
        while length < d and src[at + length] == src[b + length]:
            length += 1
        found = at
        if length >= d:
            return found, d
        need, start = length + 1, found + 1
    return found, need - 1 if need - 1 >= 3 else 0


def encode(src, window=4096):
    src = bytes(src)
    symbols, distances = [], []
    i = 0
    while i < len(src):
        p, n = search(src, i, window)
        if n < 3:
            symbols.append(src[i])
            i += 1
            continue
        p2, n2 = search(src, i + 1, window)
        if n + 1 < n2:
            symbols.append(src[i])
            i += 1
            p, n = p2, n2
        symbols.append(256 + n - 3)
        distances.append(i - p - 1)
        i += n
    sym = code(symbols, 512)
    dist = code(distances, window)
    header = b"ASR0" + bytes([0x80 if window == 4096 else 0]) + len(src).to_bytes(3, "big")
    header += (12 + len(sym)).to_bytes(4, "big")
    return header + sym + dist


class Decoder:
    def __init__(self, data, pos):
        self.data, self.pos = data, pos
        self.low, self.rng = 0, MASK
        self.code = 0
        for _ in range(4):
            self.code = (self.code << 8) | self.byte()

    def byte(self):
        b = self.data[self.pos] if self.pos < len(self.data) else 0
        self.pos += 1
        return b

    def get(self, m):
        r = self.rng // m.total
        target = ((self.code - self.low) & MASK) // r
        acc = 0
        for s, f in enumerate(m.freq):
            if acc <= target < acc + f:
                break
            acc += f
        self.low = (self.low + r * acc) & MASK
        self.rng = (r * m.freq[s]) & MASK
        m.update(s)
        while self.rng != 0 and (self.low ^ ((self.low + self.rng) & MASK)) < 0x1000000:
            self.code = ((self.code << 8) | self.byte()) & MASK
            self.low = (self.low << 8) & MASK
            self.rng = (self.rng << 8) & MASK
        while self.rng < 0x10000:
            self.code = ((self.code << 8) | self.byte()) & MASK
            self.rng = ((0x10000 - (self.low & 0xFFFF)) << 8) & MASK
            self.low = (self.low << 8) & MASK
        return s


def decode(data):
    size = int.from_bytes(data[5:8], "big")
    alphabet = 4096 if data[4] & 0x80 else 512
    dist_at = int.from_bytes(data[8:12], "big")
    sym, dist = Decoder(data, 12), Decoder(data, dist_at)
    ms, md = Model(512), Model(alphabet)
    out = bytearray()
    while len(out) < size:
        s = sym.get(ms)
        if s < 256:
            out.append(s)
        else:
            v = dist.get(md)
            for _ in range(s - 253):
                out.append(out[-(v + 1)])
    return bytes(out)


def numbers(text):
    return [int(v, 0) for v in text.split(",") if v]


def main():
    args = sys.argv[1:]
    if len(args) == 5 and args[0] == "stream":
        sym = code(numbers(args[3]), 512)
        dist = code(numbers(args[4]), 4096)
        header = b"ASR0\x80" + int(args[2], 0).to_bytes(3, "big") + (12 + len(sym)).to_bytes(4, "big")
        open(args[1], "wb").write(header + sym + dist)
        return
    if len(args) not in (3, 4) or args[0] not in ("encode", "decode"):
        sys.exit(__doc__)
    data = open(args[1], "rb").read()
    if args[0] == "encode":
        result = encode(data, int(args[3]) if len(args) == 4 else 4096)
    else:
        result = decode(data)
    open(args[2], "wb").write(result)


if __name__ == "__main__":
    main()
