#!/usr/bin/env python3
"""Builds the project's own boot jingle in the sound library's formats.

  sequence      96 bytes of channel-engine byte code (tools/zamseq.py)
  bank          2,176-byte big-endian instrument bank (IBNK), one instrument
  wave system   576-byte big-endian wave system (WSYS), one scene, one wave
  sample block  26,272 bytes: 16-bit big-endian PCM sine, period 64 samples

A run without the game's own boot sound data plays this.

  make_bootsound.py --bin DIR    seq.bin bank.bin wave.bin sample.bin notes.json
  make_bootsound.py --inc REPO   the compiled-in defaults (.inc files)
"""
import argparse
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zamseq  # noqa: E402

SEQ_SIZE = 96
BANK_SIZE = 2176
WAVE_SIZE = 576
SAMPLE_SIZE = 26272
PERIOD = 64          # samples per cycle of the sine
AMPLITUDE = 12000
BASE_KEY = 60
DAC_RATE = 32028.5

TIMEBASE = 48
TEMPO = 120
# (key, velocity, gate percent, length in ticks)
NOTES = [(67, 100, 80, 24), (72, 100, 80, 24), (76, 100, 80, 24), (79, 100, 80, 24), (84, 100, 90, 72)]


def sequence():
    src = [f"timebase {TIMEBASE}", f"tempo {TEMPO}", "program 0 0"]
    src += [f"note {k} {v} {g} {n}" for k, v, g, n in NOTES]
    src.append("end")
    data = zamseq.assemble("\n".join(src))
    assert len(data) <= SEQ_SIZE
    return data + b"\xff" * (SEQ_SIZE - len(data))


class Blob:
    def __init__(self, size):
        self.b = bytearray(size)
        self.end = size

    def add(self, n):
        self.end = (self.end + 3) & ~3
        at = self.end
        self.end += n
        if self.end > len(self.b):
            self.b.extend(bytes(self.end - len(self.b)))
        return at

    def u32(self, at, v):
        struct.pack_into(">I", self.b, at, v & 0xFFFFFFFF)

    def u16(self, at, v):
        struct.pack_into(">H", self.b, at, v & 0xFFFF)

    def f32(self, at, v):
        struct.pack_into(">f", self.b, at, v)


def bank():
    bl = Blob(36 + 4 * 240)
    bl.u32(0, 0x49424E4B)  # IBNK
    bl.u32(8, 0)           # virtual number
    bl.u32(32, 0x42414E4B)  # BANK
    vel = bl.add(16)
    bl.b[vel] = 127
    bl.u32(vel + 4, 0)      # wave system 0, wave 0
    bl.f32(vel + 8, 1.0)
    bl.f32(vel + 12, 1.0)
    key = bl.add(12)
    bl.b[key] = 127
    bl.u32(key + 4, 1)
    bl.u32(key + 8, vel)
    env = bl.add(12)        # full at once, then hold
    for i, v in enumerate((0, 0, 32767, 14, 0, 0)):
        bl.u16(env + 2 * i, v)
    osc = bl.add(24)
    bl.b[osc] = 0           # volume
    bl.f32(osc + 4, 1.0)
    bl.u32(osc + 8, env)
    bl.f32(osc + 16, 1.0)
    bl.f32(osc + 20, 0.0)
    inst = bl.add(48)
    bl.u32(inst, 0x494E5354)
    bl.f32(inst + 8, 1.0)   # volume
    bl.f32(inst + 12, 1.0)  # pitch
    bl.u32(inst + 16, osc)
    bl.u32(inst + 40, 1)
    bl.u32(inst + 44, key)
    bl.u32(36, inst)        # program 0
    assert bl.end <= BANK_SIZE
    bl.u32(4, BANK_SIZE)
    return bytes(bl.b) + bytes(BANK_SIZE - len(bl.b))


def sample_count():
    return SAMPLE_SIZE // 2


def wave_system():
    bl = Blob(24)
    bl.u32(0, 0x57535953)  # WSYS
    bl.u32(4, WAVE_SIZE)
    bl.u32(8, 0)           # virtual number
    table = bl.add(12)
    bl.u32(16, table)
    bl.u32(table, 0x57494E46)  # WINF
    bl.u32(table + 4, 1)
    scenes = bl.add(16)
    bl.u32(20, scenes)
    bl.u32(scenes, 0x57424354)  # WBCT
    bl.u32(scenes + 8, 1)
    arc = bl.add(120)
    bl.b[arc:arc + 5] = b"boot\0"
    bl.u32(arc + 112, 1)
    wave = bl.add(40)
    bl.u32(arc + 116, wave)
    bl.u32(table + 8, arc)
    n = sample_count()
    loop_end = n - n % PERIOD
    bl.b[wave + 1] = 3             # 16-bit PCM
    bl.b[wave + 2] = BASE_KEY
    bl.f32(wave + 4, DAC_RATE)
    bl.u32(wave + 8, 0)            # offset in the archive
    bl.u32(wave + 12, SAMPLE_SIZE)
    bl.u32(wave + 16, 1)           # loops
    bl.u32(wave + 20, 0)
    bl.u32(wave + 24, loop_end)
    bl.u32(wave + 28, n)
    lists = []
    for tag, ids in ((0x432D4446, [0]), (0x432D4558, []), (0x432D5354, [])):
        at = bl.add(8 + 4 * len(ids))
        bl.u32(at, tag)
        bl.u32(at + 4, len(ids))
        for i, wid in enumerate(ids):
            rec = bl.add(56)
            bl.u32(rec, wid)
            bl.u32(at + 8 + 4 * i, rec)
        lists.append(at)
    scene = bl.add(28)
    bl.u32(scene, 0x53434E45)
    for i, at in enumerate(lists):
        bl.u32(scene + 12 + 4 * i, at)
    bl.u32(scenes + 12, scene)
    assert bl.end <= WAVE_SIZE
    return bytes(bl.b) + bytes(WAVE_SIZE - len(bl.b))


def sample():
    out = bytearray()
    for i in range(sample_count()):
        v = int(round(AMPLITUDE * math.sin(2 * math.pi * i / PERIOD)))
        out += struct.pack(">h", v)
    return bytes(out)


def notes_json():
    """When each note sounds (in ticks from the start) and at what frequency
    the device hears it (32,000 samples a second)."""
    t = 0
    out = []
    for key, vel, gate, length in NOTES:
        out.append({"key": key, "start_tick": t, "length_ticks": length, "gate": gate,
                    "freq": 32000.0 / PERIOD * 2 ** ((key - BASE_KEY) / 12)})
        t += length
    ticks_per_second = TIMEBASE * TEMPO / ((60 * DAC_RATE) / 80) * (32000 / 80)
    return {"ticks_per_second": ticks_per_second, "notes": out}


def c_bytes(name, data):
    rows = []
    for i in range(0, len(data), 20):
        rows.append("    " + ", ".join(f"0x{b:02X}" for b in data[i:i + 20]) + ",")
    return f"#define {name} \\\n    {{ \\\n" + " \\\n".join(rows) + " \\\n    }\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin")
    p.add_argument("--inc")
    a = p.parse_args()
    if a.bin:
        os.makedirs(a.bin, exist_ok=True)
        for name, data in (("seq.bin", sequence()), ("bank.bin", bank()), ("wave.bin", wave_system()),
                           ("sample.bin", sample())):
            with open(os.path.join(a.bin, name), "wb") as f:
                f.write(data)
        with open(os.path.join(a.bin, "notes.json"), "w") as f:
            json.dump(notes_json(), f, indent=1)
    if a.inc:
        head = "// Generated by tools/make_bootsound.py: the project's own boot jingle.\n"
        with open(os.path.join(a.inc, "src/static/zaudio/bootsound_images.inc"), "w") as f:
            f.write(head + c_bytes("PC_HLV_SEQ_INIT", sequence()) + c_bytes("PC_HLV_BANK_INIT", bank()) +
                    c_bytes("PC_HLV_WAVE_INIT", wave_system()))
        with open(os.path.join(a.inc, "src/game/frame/bootsound_sample.inc"), "w") as f:
            f.write(head + c_bytes("PC_BOOTSOUND_SAMPLE_INIT", sample()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
