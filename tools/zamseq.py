#!/usr/bin/env python3
"""Assembler for the channel engine's sequence byte code.

One element per line; '#' starts a comment; numbers may be decimal or 0x hex.

  timebase N          0xFE: ticks per beat
  tempo N             0xFD: beats per minute
  program BANK PROG   register 32 := BANK, register 33 := PROG
  reg D = V           0xA4: register D := byte V
  note KEY VEL GATE LEN    a slot-0 note with a length (1-3 bytes); waits LEN
  hold SLOT KEY VEL   a held note on slot 1-7
  off SLOT            note off on slot 1-7
  wait N              0x80 / 0x88
  move PARAM VALUE STEPS   0x9E: parameter := VALUE/32768 over STEPS ticks
  open TRACK LABEL    0xC1: open a child track at a label
  jump LABEL / call LABEL / ret
  loop N / endloop
  LABEL:              a label
  db B B ...          raw bytes
  end                 0xFF

Usage: zamseq.py SOURCE OUT [--size N]  (pads with 0xFF to N bytes)
As a module: assemble(text) -> bytes.
"""
import argparse
import sys


def _num(s):
    return int(s, 0)


def _length_bytes(n):
    if n < 128:
        return 1, [n]
    if n < 0x10000:
        return 2, [n >> 8, n & 0xFF]
    return 3, [n >> 16, (n >> 8) & 0xFF, n & 0xFF]


def assemble(text):
    lines = []
    for raw in text.splitlines():
        line = raw.split("#", 1)[0].strip()
        if line:
            lines.append(line)
    labels = {}
    for pass_no in (0, 1):
        out = bytearray()
        for line in lines:
            if line.endswith(":"):
                labels[line[:-1]] = len(out)
                continue
            op, *a = line.replace("=", " ").split()
            if op == "timebase":
                v = _num(a[0])
                out += bytes([0xFE, v >> 8, v & 0xFF])
            elif op == "tempo":
                v = _num(a[0])
                out += bytes([0xFD, v >> 8, v & 0xFF])
            elif op == "program":
                out += bytes([0xA4, 32, _num(a[0]), 0xA4, 33, _num(a[1])])
            elif op == "reg":
                out += bytes([0xA4, _num(a[0]), _num(a[1])])
            elif op == "note":
                key, vel, gate, length = (_num(x) for x in a)
                n, lb = _length_bytes(length)
                out += bytes([key, n << 3, vel, gate] + lb)
            elif op == "hold":
                slot, key, vel = (_num(x) for x in a)
                out += bytes([key, slot, vel])
            elif op == "off":
                out += bytes([0x80 + _num(a[0])])
            elif op == "wait":
                v = _num(a[0])
                out += bytes([0x80, v]) if v < 256 else bytes([0x88, v >> 8, v & 0xFF])
            elif op == "move":
                param, value, steps = (_num(x) for x in a)
                value &= 0xFFFF
                out += bytes([0x9F, param, value >> 8, value & 0xFF, steps >> 8, steps & 0xFF])
            elif op in ("jump", "call", "open"):
                track = [_num(a[0])] if op == "open" else []
                target = labels.get(a[-1], 0) if pass_no else 0
                code = {"jump": 0xC7, "call": 0xC3, "open": 0xC1}[op]
                out += bytes([code] + track + [target >> 16, (target >> 8) & 0xFF, target & 0xFF])
            elif op == "ret":
                out += bytes([0xC5])
            elif op == "loop":
                v = _num(a[0])
                out += bytes([0xC9, v >> 8, v & 0xFF])
            elif op == "endloop":
                out += bytes([0xCA])
            elif op == "db":
                out += bytes(_num(x) for x in a)
            elif op == "end":
                out += bytes([0xFF])
            else:
                raise ValueError(f"unknown element: {line}")
    return bytes(out)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("source")
    p.add_argument("out")
    p.add_argument("--size", type=int, default=0)
    a = p.parse_args()
    with open(a.source) as f:
        data = assemble(f.read())
    if a.size:
        if len(data) > a.size:
            sys.exit(f"{len(data)} bytes do not fit in {a.size}")
        data += b"\xff" * (a.size - len(data))
    with open(a.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
