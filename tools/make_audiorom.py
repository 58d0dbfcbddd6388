#!/usr/bin/env python3
"""Builds a small synthetic audio ROM and its table of contents.

The ROM has three sections (sequences, banks, wave banks) as the game's
image does; the table of contents has the game's shape (353 sequences,
176 banks, 4 wave banks, 3 sections, a 1,424-byte sequence-to-bank map)
with its aliases, cache policies and multi-bank lists, but tiny items.

Outputs, in the folder given:
  audiorom.img  the ROM (big-endian banks, raw sequence bytes, wave banks)
  toc.bin       the tables in the engine's host layout (little-endian):
                sequences, banks, wave banks, sections (each a 24-byte head
                {u16 count, u16 unit, u32 0, u64 base, u64 0} and 24-byte
                entries {u64 address, u32 size, u8 medium, u8 policy,
                u16 wave banks, u16 counts, u16 sound effects, 4 zero bytes}), then the map.

Sequence n holds bytes (n & 0xFF) repeated; its size is 64 + n % 5 * 13
(so most are not multiples of 32). Sequence 5 lists no bank. Every bank is
the same image: one drum and two instruments sharing one sample record
(loop with state values, an order-2 codebook with 2 predictors, a shared
envelope), a PCM8 sample for the drum. Wave bank 3 holds the samples: a
looping sine of period 32 as four-bit ADPCM frames (encoded against the
codebook's second predictor, the loop's state values being its first
decoded frame) and a PCM8 sine of period 25.

With --effects (the test disc's ROM), sequence 346, the effect sequence the
game keeps on group 0, is a real one: each of its six trigger slots plays
the instruments' sine for half a second when the game starts the boat's
mooring sound (357) on it, at the slot's own pan, and holds port 5 up
meanwhile; every other sound stays silent, as all are on the plain ROM.
"""
import argparse
import math
import os
import struct

import seqasm

SEQS, BANKS, WAVES = 353, 176, 4
SEQ_ALIASES = {78: 77, 79: 77, 80: 77, 128: 127, 133: 125}
BANK_ALIASES = {78: 77, 79: 77, 80: 77, 87: 84, 156: 155}
SEQ_POLICY = {346: 0, 350: 0, 347: 1, 348: 1, 349: 1, 352: 1}
BANK_POLICY = {139: 0, 141: 0, 170: 0, 171: 0, 172: 0, 173: 1, 174: 1, 175: 1}
BANK_WAVES = {139: 0, 140: 1, 141: 2}
WAVE_SIZES = [512, 256, 768, 4096]
SAMPLE_SIZE = 288  # ADPCM bytes of the instruments' sample in wave bank 3
PCM8_OFFSET, PCM8_SIZE = 1024, 200
SINE_PERIOD, SINE_PEAK = 32, 12000.0


def clamp16(v):
    return max(-32768, min(32767, v))


def predictor_row(a1, a2):
    """Codebook row of s[j] = a1 s[j-1] + a2 s[j-2] (x 2048): prev2's share of
    each of 8 samples, then prev1's."""
    h = [1.0, a1]
    for _ in range(8):
        h.append(a1 * h[-1] + a2 * h[-2])
    return [round(a2 * h[j] * 2048) for j in range(8)] + [round(h[j + 1] * 2048) for j in range(8)]


BOOK = [predictor_row(1.5, -0.6), predictor_row(2 * math.cos(2 * math.pi / SINE_PERIOD), -1.0)]


def decode_half(row, x, prev1, prev2):
    out = []
    for j in range(8):
        acc = (x[j] << 11) + prev1 * row[8 + j] + prev2 * row[j]
        for k in range(j):
            acc += x[k] * row[8 + j - k - 1]
        out.append(clamp16(acc >> 11))
    return out, out[7], out[6]


def adpcm_sine(frames):
    """Closed-loop four-bit ADPCM of the sine: the frame bytes and what the
    decoder makes of them."""
    data, decoded = bytearray(), []
    prev1 = prev2 = 0
    for f in range(frames):
        target = [SINE_PEAK * math.sin(2 * math.pi * (16 * f + i + 3) / SINE_PERIOD) for i in range(16)]
        best = None
        for pred in range(2):
            row = BOOK[pred]
            for scale in range(13):
                p1, p2, codes, out = prev1, prev2, [], []
                for half in range(2):
                    x = []
                    for j in range(8):
                        guess = p1 * row[8 + j] + p2 * row[j] + sum(x[k] * row[8 + j - k - 1] for k in range(j))
                        want = target[8 * half + j] * 2048 - guess
                        code = max(-8, min(7, round(want / 2048 / (1 << scale))))
                        codes.append(code)
                        x.append(code << scale)
                    o, p1, p2 = decode_half(row, x, p1, p2)
                    out += o
                err = sum((o - t) ** 2 for o, t in zip(out, target))
                if best is None or err < best[0]:
                    best = (err, scale << 4 | pred, codes, out, p1, p2)
        _, head_byte, codes, out, prev1, prev2 = best
        data.append(head_byte)
        for b in range(8):
            data.append((codes[2 * b] & 15) << 4 | (codes[2 * b + 1] & 15))
        decoded += out
    return bytes(data), decoded


ADPCM_DATA, ADPCM_DECODED = adpcm_sine(SAMPLE_SIZE // 9)


def seq_size(n):
    return 64 + n % 5 * 13


EFFECT_SEQ = 346
MOORING_SOUND = 357
# Sub-tracks 0-5 are the trigger slots: the game writes a sound's low byte
# to port 0 and bits 8-11 to port 1 (a read empties ports 0 and 1), sends
# the slot's pan every frame and frees the slot when port 5 falls back to 0.
# Pan weight 128: the slot's pan alone places the note. Port 5 starts at 0,
# so the game sees it rise with the first sound.
EFFECTS_SOURCE = """
.group
  enable 0x003F
  tempo 120
  gvolume 127
  0x90 slot
  0x91 slot
  0x92 slot
  0x93 slot
  0x94 slot
  0x95 slot
idle: wait 127
  jump idle
.sub
slot: instrument 0
  volume 127
  0xDC 128         ; pan weight
  0xCC 0
  0x75             ; port 5 = 0
poll: 0x60         ; the value = port 0
  0xF2 @rest       ; nothing written
  0xC8 %d
  0xF3 @low        ; the mooring's low byte
rest: next
  rjump @poll
low: 0x61          ; the value = port 1
  0xC8 %d
  0xF3 @play
  rjump @rest
play: 0xCC 1
  0x75             ; port 5 = 1 while the tone plays
  0x88 tone        ; note track 0
  wait 48
  0xCC 0
  0x75
  rjump @poll
.notes
tone: velocity 100
  note 39 48
  end
""" % (MOORING_SOUND & 0xFF, MOORING_SOUND >> 8)


def bank_image():
    """One bank: drum table at 0x40, instruments at 0x60/0x80, drum at 0xA0,
    samples at 0xC0/0xD0, loops at 0xE0/0x110, codebook at 0x130,
    envelope at 0x1B0."""
    img = bytearray(0x1D0)
    struct.pack_into(">II", img, 0, 0x40, 0)           # drums, sound effects
    struct.pack_into(">II", img, 8, 0x60, 0x80)        # instruments 0, 1
    struct.pack_into(">I", img, 0x40, 0xA0)            # drum 0
    for off in (0x60, 0x80):                           # instrument records
        struct.pack_into(">BBBBI", img, off, 0, 0, 127, 200, 0x1B0)
        struct.pack_into(">If", img, off + 16, 0xC0, 1.0)
    struct.pack_into(">BBBB", img, 0xA0, 150, 64, 0, 0)
    struct.pack_into(">If", img, 0xA4, 0xD0, 0.5)
    struct.pack_into(">I", img, 0xAC, 0x1B0)
    # ADPCM sample (codec 0, medium 0 = first wave bank) and the PCM8 one.
    struct.pack_into(">IIII", img, 0xC0, SAMPLE_SIZE, 0, 0xE0, 0x130)
    struct.pack_into(">IIII", img, 0xD0, 1 << 28 | PCM8_SIZE, PCM8_OFFSET, 0x110, 0x130)
    struct.pack_into(">IIiI", img, 0xE0, 0, 512, -1, 0)
    for i in range(16):
        struct.pack_into(">h", img, 0xF0 + 2 * i, ADPCM_DECODED[i])
    struct.pack_into(">IIiI", img, 0x110, 0, PCM8_SIZE, 0, 0)
    struct.pack_into(">ii", img, 0x130, 2, 2)
    for i, c in enumerate(BOOK[0] + BOOK[1]):
        struct.pack_into(">h", img, 0x138 + 2 * i, c)
    for i, (a, b) in enumerate([(2, 32700), (100, 16000), (-1, 0)]):
        struct.pack_into(">hh", img, 0x1B0 + 4 * i, a, b)
    return bytes(img)


def entry(address, size, medium, policy, waves=0, counts=0, se=0):
    return struct.pack("<QIBBHHH4x", address, size, medium, policy, waves, counts, se)


def head(count, base=0):
    return struct.pack("<HHIQQ", count, 0, 0, base, 0)


def align(data, n=32):
    return data + bytes(-len(data) % n)


def build(effects=False):
    """(the ROM's bytes, the table of contents' bytes); `effects` makes
    sequence 346 the effect sequence above."""
    seq_sec, seq_tab = b"", []
    for n in range(SEQS):
        if n in SEQ_ALIASES:
            seq_tab.append(entry(SEQ_ALIASES[n], 0, 2, SEQ_POLICY.get(n, 2)))
            continue
        if effects and n == EFFECT_SEQ:
            script = seqasm.Assembler(EFFECTS_SOURCE).assemble()
            seq_tab.append(entry(len(seq_sec), len(script), 2, SEQ_POLICY.get(n, 2)))
            seq_sec = align(seq_sec + script)
            continue
        seq_tab.append(entry(len(seq_sec), seq_size(n), 2, SEQ_POLICY.get(n, 2)))
        # A script that waits a tick and jumps back to its start, so a
        # started sequence keeps playing; the number's low byte fills the rest.
        script = bytes([0xFE, 0xFB, 0x00, 0x00])
        seq_sec = align(seq_sec + script + bytes([n & 0xFF]) * (seq_size(n) - len(script)))

    image = bank_image()
    bank_sec, bank_tab = b"", []
    for n in range(BANKS):
        waves = BANK_WAVES.get(n, 3) << 8 | 255
        counts = 2 << 8 | 1
        if n in BANK_ALIASES:
            bank_tab.append(entry(BANK_ALIASES[n], 0, 2, BANK_POLICY.get(n, 2), waves, counts))
            continue
        bank_tab.append(entry(len(bank_sec), len(image), 2, BANK_POLICY.get(n, 2), waves, counts))
        bank_sec = align(bank_sec + image)

    wave_sec, wave_tab = b"", []
    for n, size in enumerate(WAVE_SIZES):
        data = bytearray(size)
        for i in range(size):
            data[i] = (n * 37 + i) & 0xFF
        if n == 3:
            data[0:SAMPLE_SIZE] = ADPCM_DATA
            for i in range(PCM8_SIZE):
                data[PCM8_OFFSET + i] = round(100 * math.sin(2 * math.pi * i / 25)) & 0xFF
        wave_tab.append(entry(len(wave_sec), size, 2, 4))
        wave_sec = align(wave_sec + bytes(data))

    sections = [seq_sec, bank_sec, wave_sec]
    rom, sec_tab = b"", []
    for s in sections:
        sec_tab.append(entry(len(rom), len(s), 2, 0))
        rom += s

    lists = []
    for n in range(SEQS):
        if n == 346:
            lists.append([141, 172, 171, 170])
        elif n == 350:
            lists.append([141, 139])
        elif n == 5:
            lists.append([])
        else:
            lists.append([n % BANKS])
    index, body = b"", b""
    for banks in lists:
        index += struct.pack(">H", 2 * SEQS + len(body))
        body += bytes([len(banks)] + banks)
    amap = index + body
    assert len(amap) <= 1424
    amap += bytes(1424 - len(amap))

    toc = head(SEQS) + b"".join(seq_tab)
    toc += head(BANKS) + b"".join(bank_tab)
    toc += head(WAVES) + b"".join(wave_tab)
    toc += head(3) + b"".join(sec_tab)
    toc += amap
    return rom, toc


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--effects", action="store_true", help="sequence 346 plays the mooring sound")
    a = ap.parse_args()
    rom, toc = build(a.effects)
    os.makedirs(a.out, exist_ok=True)
    with open(os.path.join(a.out, "audiorom.img"), "wb") as f:
        f.write(rom)
    with open(os.path.join(a.out, "toc.bin"), "wb") as f:
        f.write(toc)


if __name__ == "__main__":
    main()
