#!/usr/bin/env python3
"""Builds a small 8-bit cartridge image for tests.

PRG-ROM byte at offset o is (o >> 12) & 0xFF, the number of its 4 KB bank;
CHR-ROM byte at offset o is (o >> 10) & 0xFF, the number of its 1 KB bank.
So a read through any window tells which bank is mapped there. With
--chr-stamp-high the byte at offset 1 of each 1 KB bank holds the bank number's
high byte instead, so images above 256 KB name every bank; --prg-stamp-high
does the same for 4 KB PRG banks past 1 MB.

usage: make_nes.py OUT [--mapper N] [--prg-kb K] [--chr-kb K] [--header-prg N]
                       [--header-chr N] [--vertical] [--four-screen] [--trainer]
                       [--ram-units N] [--prg-stamp-high] [--chr-stamp-high]
                       [--code ADDR:HEX ...] [--reset ADDR]
                       [--nmi ADDR] [--irq ADDR]
--code places bytes at a CPU address in the last 32 KB of PRG ($8000-$FFFF
maps to the last 32 KB, or to the 16 KB image twice when it is 16 KB).
--header-prg / --header-chr override the header's bank counts (to describe
more data than the file holds).
"""
import argparse
import sys


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--mapper", type=int, default=0)
    ap.add_argument("--prg-kb", type=int, default=32)
    ap.add_argument("--chr-kb", type=int, default=8)
    ap.add_argument("--header-prg", type=int)
    ap.add_argument("--header-chr", type=int)
    ap.add_argument("--vertical", action="store_true")
    ap.add_argument("--four-screen", action="store_true")
    ap.add_argument("--trainer", action="store_true")
    ap.add_argument("--ram-units", type=int, default=0)
    ap.add_argument("--code", action="append", default=[])
    ap.add_argument("--reset", type=lambda s: int(s, 16))
    ap.add_argument("--nmi", type=lambda s: int(s, 16))
    ap.add_argument("--irq", type=lambda s: int(s, 16))
    ap.add_argument("--prg-stamp-high", action="store_true",
                    help="byte 1 of every 4 KB PRG bank holds offset >> 20 (images past 1 MB)")
    ap.add_argument("--chr-stamp-high", action="store_true",
                    help="byte 1 of every 1 KB CHR bank holds its bank number >> 8 (images past 256 KB)")
    a = ap.parse_args(argv)

    prg = bytearray(b"".join(bytes([(o >> 12) & 0xFF]) * 4096 for o in range(0, a.prg_kb * 1024, 4096)))
    prg = prg[:a.prg_kb * 1024]
    if a.prg_stamp_high:
        for o in range(0, len(prg), 4096):
            if o + 1 < len(prg):
                prg[o + 1] = (o >> 20) & 0xFF
    chr_ = bytearray(b"".join(bytes([k & 0xFF]) * 1024 for k in range(a.chr_kb)))
    if a.chr_stamp_high:
        for k in range(a.chr_kb):
            chr_[k * 1024 + 1] = (k >> 8) & 0xFF

    def cpu_to_prg(addr):
        window = min(len(prg), 0x8000)
        if window == 0:
            sys.exit("no PRG to place code in")
        return len(prg) - window + ((addr - 0x8000) % window)

    for spec in a.code:
        addr, hexbytes = spec.split(":")
        data = bytes.fromhex(hexbytes)
        base = cpu_to_prg(int(addr, 16))
        prg[base:base + len(data)] = data
    for vec, val in ((0xFFFA, a.nmi), (0xFFFC, a.reset), (0xFFFE, a.irq)):
        if val is not None:
            o = cpu_to_prg(vec)
            prg[o] = val & 0xFF
            prg[o + 1] = val >> 8

    hprg = a.header_prg if a.header_prg is not None else a.prg_kb // 16
    hchr = a.header_chr if a.header_chr is not None else a.chr_kb // 8
    flags6 = ((a.mapper & 0x0F) << 4) | (1 if a.vertical else 0) | (4 if a.trainer else 0) | (
        8 if a.four_screen else 0)
    flags7 = a.mapper & 0xF0
    header = bytes([0x4E, 0x45, 0x53, 0x1A, hprg & 0xFF, hchr & 0xFF, flags6, flags7, a.ram_units]) + bytes(7)
    with open(a.out, "wb") as f:
        f.write(header)
        if a.trainer:
            f.write(bytes([0xEE]) * 512)
        f.write(prg)
        f.write(chr_)


if __name__ == "__main__":
    main()
