#!/usr/bin/env python3
"""Builds the reference cases of the port services' building blocks, each
with its answer from an independent implementation.

    make_service_fixtures.py OUT

OUT/hash.txt        "<file> <sha256 hex> <crc32 hex>" per random file hash/N.bin
OUT/inflate.txt     "ok <raw> <expected>" streams from zlib (wbits -15) at
                    several levels and strategies; "bad <raw> <out length>"
                    for damaged or hand-made streams that must fail
OUT/zip/*.zip       archives from Info-ZIP zip and Python's zipfile, with
                    OUT/zip.txt "<zip> <entry> <expected file or -> <method>"
OUT/sums.txt, OUT/sums-b.txt   sha256sum and sha256sum -b of the hash files
OUT/xdelta/*        xdelta3 -e -S none patches: "<patch> <source> <target>"
                    in OUT/xdelta.txt, and a wrong source wrong.bin
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import hashlib
import os
import random
import subprocess
import sys
import zlib


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Bits:
    """LSB-first bit writer of DEFLATE."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        self.acc |= value << self.n
        self.n += count
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def huff(self, code, length):
        # Huffman codes go most significant bit first.
        for i in range(length - 1, -1, -1):
            self.put((code >> i) & 1, 1)

    def data(self):
        return bytes(self.out) + (bytes([self.acc]) if self.n else b"")


def fixed_literal(b, sym):
    if sym < 144:
        b.huff(0x30 + sym, 8)
    elif sym < 256:
        b.huff(0x190 + sym - 144, 9)
    elif sym < 280:
        b.huff(sym - 256, 7)
    else:
        b.huff(0xC0 + sym - 280, 8)


def a_then_match(distance_code):
    """A last block with the fixed codes: the literal "a", then a match of
    3 by the given distance code, then the end."""
    b = Bits()
    b.put(1, 1)
    b.put(1, 2)
    fixed_literal(b, 0x61)
    fixed_literal(b, 257)
    b.huff(distance_code, 5)
    fixed_literal(b, 256)
    return b.data()


def raw_deflate(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return c.compress(data) + c.flush()


def samples(rng):
    text = b"".join(b"line %d of the town's notice board, %s\n" % (i, b"ab" * (i % 7)) for i in range(400))
    return {
        "empty": b"",
        "one": b"x",
        "random": bytes(rng.getrandbits(8) for _ in range(20000)),
        "text": text,
        "zeros": bytes(70000),
        "abc": b"abc" * 3000,
        "mixed": bytes(rng.getrandbits(8) for _ in range(3000)) + text[:9000] + bytes(5000),
    }


def build_hash(out, rng):
    lines = []
    for i, n in enumerate([0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 4097, 65537]
                          + [rng.randrange(1, 3000) for _ in range(6)]):
        data = bytes(rng.getrandbits(8) for _ in range(n))
        name = "hash/%02d.bin" % i
        write(os.path.join(out, name), data)
        lines.append("%s %s %08x\n" % (name, hashlib.sha256(data).hexdigest(), zlib.crc32(data)))
    with open(os.path.join(out, "hash.txt"), "w") as f:
        f.writelines(lines)
    files = sorted(l.split()[0] for l in lines)
    for flag, listing in (([], "sums.txt"), (["-b"], "sums-b.txt")):
        text = subprocess.run(["sha256sum"] + flag + files, cwd=out, check=True, capture_output=True).stdout
        write(os.path.join(out, listing), text)


def build_inflate(out, rng):
    lines = []
    strategies = [("default", zlib.Z_DEFAULT_STRATEGY), ("fixed", zlib.Z_FIXED),
                  ("huffman", zlib.Z_HUFFMAN_ONLY), ("rle", zlib.Z_RLE), ("filtered", zlib.Z_FILTERED)]
    for name, data in samples(rng).items():
        write(os.path.join(out, "inflate/%s.out" % name), data)
        for level in (0, 1, 6, 9):
            raw = "inflate/%s-%d.raw" % (name, level)
            write(os.path.join(out, raw), raw_deflate(data, level))
            lines.append("ok %s inflate/%s.out\n" % (raw, name))
        for sname, strategy in strategies[1:]:
            raw = "inflate/%s-%s.raw" % (name, sname)
            write(os.path.join(out, raw), raw_deflate(data, 6, strategy))
            lines.append("ok %s inflate/%s.out\n" % (raw, name))
        # Several blocks in one stream, with the empty stored blocks of flushes.
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
        parts = c.compress(data[: len(data) // 2]) + c.flush(zlib.Z_FULL_FLUSH)
        parts += c.compress(data[len(data) // 2: len(data) * 3 // 4]) + c.flush(zlib.Z_SYNC_FLUSH)
        parts += c.compress(data[len(data) * 3 // 4:]) + c.flush()
        raw = "inflate/%s-flushed.raw" % name
        write(os.path.join(out, raw), parts)
        lines.append("ok %s inflate/%s.out\n" % (raw, name))

    text = samples(rng)["text"]
    good = raw_deflate(text, 6)
    stored = raw_deflate(b"stored bytes", 0)
    bad = {}
    # Stored block whose NLEN is not LEN's complement.
    nlen = bytearray(stored)
    nlen[3] ^= 0x01
    bad["nlen"] = (bytes(nlen), 12)
    bad["truncated"] = (good[: len(good) // 2], len(text))
    bad["one-more"] = (good, len(text) + 1)
    bad["one-less"] = (good, len(text) - 1)
    # Block type 3.
    b = Bits()
    b.put(1, 1)
    b.put(3, 2)
    bad["type3"] = (b.data() + b"\0\0", 1)
    # A code-length code with 19 codes of one bit: over-subscribed.
    b = Bits()
    b.put(1, 1)
    b.put(2, 2)
    b.put(0, 5)
    b.put(0, 5)
    b.put(15, 4)
    for _ in range(19):
        b.put(1, 3)
    bad["oversubscribed"] = (b.data() + bytes(8), 1)
    # A code-length code of one code ("0" for length 1): the bit "1" is owned
    # by no symbol.
    b = Bits()
    b.put(1, 1)
    b.put(2, 2)
    b.put(0, 5)
    b.put(0, 5)
    b.put(14, 4)  # 18 code-length codes; the last in the order is length 1
    for i in range(18):
        b.put(1 if i == 17 else 0, 3)
    b.put(1, 1)  # no such code
    bad["unassigned"] = (b.data() + bytes(8), 1)
    # Literal "a", then a match of 3 at distance 2: reaches before the start.
    bad["too-far"] = (a_then_match(1), 4)
    # The same with distance 1 is sound: "aaaa".
    write(os.path.join(out, "inflate/aaaa.raw"), a_then_match(0))
    write(os.path.join(out, "inflate/aaaa.out"), b"aaaa")
    lines.append("ok inflate/aaaa.raw inflate/aaaa.out\n")
    # Length code 286 does not exist.
    b = Bits()
    b.put(1, 1)
    b.put(1, 2)
    fixed_literal(b, 286)
    bad["length286"] = (b.data() + bytes(4), 10)
    # Distance code 30 does not exist.
    bad["distance30"] = (a_then_match(30), 4)
    # Repeat code 16 with no previous length.
    b = Bits()
    b.put(1, 1)
    b.put(2, 2)
    b.put(0, 5)
    b.put(0, 5)
    b.put(0, 4)  # four code-length codes: 16, 17, 18, 0 with lengths 1, 0, 0, 1
    for v in (1, 0, 0, 1):
        b.put(v, 3)
    b.huff(1, 1)  # symbol 16 first (16 gets code 0? canonical: 0 -> "0", 16 -> "1")
    b.put(0, 2)
    bad["repeat-first"] = (b.data() + bytes(8), 1)
    for name, (data, n) in bad.items():
        raw = "inflate/bad-%s.raw" % name
        write(os.path.join(out, raw), data)
        lines.append("bad %s %d\n" % (raw, n))
    with open(os.path.join(out, "inflate.txt"), "w") as f:
        f.writelines(lines)


def build_zips(out, rng):
    import zipfile

    top = os.path.join(out, "ziptree")
    files = {
        "PellavineIvra/PellavineIvra": bytes(rng.getrandbits(8) for _ in range(3000)),
        "PellavineIvra/data/a.bin": b"".join(b"%d\n" % i for i in range(3000)),
        "PellavineIvra/readme.txt": b"hello\n",
        "PellavineIvra/empty.txt": b"",
    }
    for name, data in files.items():
        write(os.path.join(top, name), data)
        write(os.path.join(out, "zipfiles", name), data)
    lines = []
    zdir = os.path.join(out, "zip")
    os.makedirs(zdir, exist_ok=True)

    def info_zip(name, *flags):
        path = os.path.join(zdir, name)
        subprocess.run(["zip", "-q", "-X", "-r"] + list(flags) + [path, "PellavineIvra"], cwd=top, check=True)
        return path

    info_zip("deflate.zip")
    info_zip("stored.zip", "-0")
    big = info_zip("comment.zip")
    data = bytearray(open(big, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    data[end + 20:end + 22] = (65535).to_bytes(2, "little")
    data += bytes(rng.randrange(32, 127) for _ in range(65535))
    write(big, bytes(data))
    # A signature one byte too far back for the update reader's window.
    data = bytearray(open(os.path.join(zdir, "deflate.zip"), "rb").read())
    end = data.rfind(b"PK\x05\x06")
    data[end + 20:end + 22] = (0).to_bytes(2, "little")
    data += bytes(65536)
    write(os.path.join(zdir, "far.zip"), bytes(data))
    # Streamed entries carry data descriptors.
    subprocess.run("zip -q -fd %s -" % os.path.join(zdir, "descriptor.zip"), shell=True, cwd=top, check=True,
                   input=files["PellavineIvra/data/a.bin"])
    subprocess.run(["zip", "-q", "-X", "-Z", "bzip2", os.path.join(zdir, "bzip2.zip"), "PellavineIvra/data/a.bin"],
                   cwd=top, check=True)
    # Zip64 records as Info-ZIP writes them when asked, and as Python
    # writes them past 65,535 entries; an archive encrypted by Info-ZIP.
    info_zip("zip64.zip", "-fz")
    info_zip("encrypted.zip", "-P", "secret")
    with zipfile.ZipFile(os.path.join(zdir, "many.zip"), "w", zipfile.ZIP_STORED) as z:
        for i in range(65537):
            z.writestr("t/%05x" % i, b"")
    with zipfile.ZipFile(os.path.join(zdir, "python.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("PellavineIvra/", b"")
        for name, data in files.items():
            z.writestr(name, data)
        z.writestr("PellavineIvra/patch.xdelta", b"patch" * 100)
    with zipfile.ZipFile(os.path.join(zdir, "folders.zip"), "w") as z:
        z.writestr("PellavineIvra/", b"")
        z.writestr("PellavineIvra/data/", b"")
    # The first ".xdelta" entry is damaged (its CRC), a later one is sound.
    with zipfile.ZipFile(os.path.join(zdir, "twice.zip"), "w", zipfile.ZIP_STORED) as z:
        z.writestr("first.xdelta", b"first patch")
        z.writestr("second.xdelta", b"second patch")
    data = bytearray(open(os.path.join(zdir, "twice.zip"), "rb").read())
    data[data.find(b"first patch")] ^= 0x20
    write(os.path.join(zdir, "twice.zip"), bytes(data))
    with open(os.path.join(out, "zip.txt"), "w") as f:
        for name in files:
            f.write("%s\n" % name)


def build_xdelta(out, rng):
    lines = []
    xdir = os.path.join(out, "xdelta")
    os.makedirs(xdir, exist_ok=True)

    def case(name, source, target, *flags):
        s = os.path.join(xdir, name + ".src")
        t = os.path.join(xdir, name + ".tgt")
        p = os.path.join(xdir, name + ".vcdiff")
        write(s, source)
        write(t, target)
        subprocess.run(["xdelta3", "-e", "-f", "-S", "none"] + list(flags) + ["-s", s, t, p], check=True)
        lines.append("xdelta/%s.vcdiff xdelta/%s.src xdelta/%s.tgt\n" % (name, name, name))

    base = bytes(rng.getrandbits(8) for _ in range(40000))
    edited = bytearray(base)
    for _ in range(40):
        at = rng.randrange(len(edited))
        edited[at:at + rng.randrange(1, 50)] = bytes(rng.getrandbits(8) for _ in range(rng.randrange(0, 80)))
    edited = bytes(edited[:15000]) + b"new text " * 300 + bytes(edited[15000:]) + bytes(3000)
    case("edit", base, edited)
    case("windows", base, edited, "-W", "16384")
    case("unrelated", bytes(rng.getrandbits(8) for _ in range(5000)), bytes(rng.getrandbits(8) for _ in range(7000)))
    case("empty", base[:100], b"")
    case("runs", b"x" * 100, b"y" * 9000 + base[:2000] * 3)
    write(os.path.join(xdir, "wrong.bin"), bytes(b ^ 0x5A for b in base))
    with open(os.path.join(out, "xdelta.txt"), "w") as f:
        f.writelines(lines)


def main():
    out = sys.argv[1]
    rng = random.Random(28)
    os.makedirs(out, exist_ok=True)
    build_hash(out, rng)
    build_inflate(out, rng)
    build_zips(out, rng)
    build_xdelta(out, rng)


if __name__ == "__main__":
    main()
