#!/usr/bin/env python3
"""Makes the Korean patch installer's test input from a test disc image.

  make_ko_patch_fixture.py SOURCE ORIGINAL ZIP [--korean PATH]
                           [--target-name NAME] [--version TEXT]

SOURCE    a disc image of the test disc (make_e2e_disc.py's), read whole
ORIGINAL  where to write it as the edition the patch is made for: game id
          "VPLJ77", version byte (7) 1; may be SOURCE itself
ZIP       the patch as it is released: a zip holding "ko_patch.xdelta"
          (`xdelta3 -e -S none` from ORIGINAL to the Korean image) and
          "manifest.json" (patch_sha256, target_sha256, target_bytes,
          target_filename, version)

The Korean image is ORIGINAL with one file added at the disc's root,
"vinerya.rel.szs": the main data module as the patch shapes it (Yaz0-packed;
eight sections, the data section (5) with its font offset table and the
added section (7) of the size Korean mode asks for, an import table naming
the module itself and its relocation list, empty here). The file's bytes and a new
file table go after the image's end; the header points at the new table.

  --korean PATH        also write the Korean image there
  --target-name NAME   the manifest's target_filename
                       (default "Pellavine-ivra-Korean-test.iso")
  --version TEXT       the manifest's version (default "0.9.2-test")

Needs xdelta3 on the PATH. Exit status 2 on an image it cannot read.
"""
import argparse
import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yaz0  # noqa: E402

MODULE_NAME = "vinerya.rel.szs"
MODULE_ID = 0x13
DATA_SECTION_SIZE = 32448 + 64
PATCH_SECTION_SIZE = 56486 + 90
FONT_OFFSETS_AT = 32192
# The patched data section's font offset table, which Korean mode draws the
# single-byte codes by in place of the game's own.
FONT_OFFSETS = bytes(i % 7 for i in range(256))
PATCH_NAME = "ko_patch.xdelta"


class FixtureError(Exception):
    pass


def korean_module(section7=b"", section5=b"", words=None, pointers=(), data_size=DATA_SECTION_SIZE):
    """The patched main data module: header, section table, sections 5 and 7,
    an import table (the module's own entry) and its relocation list.
    `section7` and `section5` are copied over the starts of their sections
    (zeros by default; section 5's font offset table stays its own);
    `words` (offset -> value) are big-endian words of section 5 and
    `pointers` (position, section, offset) its pointer fields, each a type-1
    relocation into section 5 or 7, in ascending order of position."""
    words = words or {}
    if len(section7) > PATCH_SECTION_SIZE:
        raise FixtureError("the added section's tables outgrow it")
    if len(section5) > FONT_OFFSETS_AT:
        raise FixtureError("the data section's objects reach its font offset table")
    if data_size < DATA_SECTION_SIZE:
        raise FixtureError("the data section is smaller than Korean mode asks for")
    fields = sorted(words) + [p for p, _, _ in pointers]
    if any(at % 4 or at + 4 > data_size or FONT_OFFSETS_AT - 4 < at < FONT_OFFSETS_AT + 256 for at in fields):
        raise FixtureError("a word of the data section lies outside it, off its place or in the font table")
    if [p for p, _, _ in pointers] != sorted({p for p, _, _ in pointers}):
        raise FixtureError("the pointer fields are not in ascending order")
    relocs = [(0, 202, 5, 0)]
    at = 0
    for position, section, offset in pointers:
        gap = position - at
        while gap > 0xFFFF:
            relocs.append((0xFFFF, 201, 0, 0))
            gap -= 0xFFFF
        relocs.append((gap, 1, section, offset))
        at = position
    relocs.append((0, 203, 0, 0))
    sections = 8
    table = 64
    s5_at = table + sections * 8
    s7_at = s5_at + data_size
    imports = s7_at + PATCH_SECTION_SIZE
    rel_at = imports + 8
    out = bytearray(rel_at + 8 * len(relocs))
    struct.pack_into(">I", out, 0, MODULE_ID)
    struct.pack_into(">I", out, 12, sections)
    struct.pack_into(">I", out, 16, table)
    struct.pack_into(">II", out, 40, imports, 8)
    struct.pack_into(">II", out, table + 5 * 8, s5_at, data_size)
    struct.pack_into(">II", out, table + 7 * 8, s7_at | 1, PATCH_SECTION_SIZE)
    out[s5_at + FONT_OFFSETS_AT:s5_at + FONT_OFFSETS_AT + 256] = FONT_OFFSETS
    out[s7_at:s7_at + len(section7)] = section7
    out[s5_at:s5_at + len(section5)] = section5
    for offset, value in words.items():
        struct.pack_into(">I", out, s5_at + offset, value)
    struct.pack_into(">II", out, imports, MODULE_ID, rel_at)
    for i, r in enumerate(relocs):
        struct.pack_into(">HBBI", out, rel_at + 8 * i, *r)
    return bytes(out)


def align(v, a):
    return (v + a - 1) // a * a


def with_root_file(image, name, data):
    """The image with a file added at the end of the root folder: the file's
    bytes and a new file table after the image's end."""
    if len(image) < 0x440:
        raise FixtureError("the image is cut short")
    fst, size = struct.unpack_from(">II", image, 0x424)
    if fst + 12 > len(image):
        raise FixtureError("the file table lies outside the image")
    count = struct.unpack_from(">I", image, fst + 8)[0]
    if count < 1 or fst + count * 12 > len(image) or fst + size > len(image) or size < count * 12:
        raise FixtureError("the file table lies outside the image")
    entries = bytearray(image[fst:fst + count * 12])
    names = bytearray(image[fst + count * 12:fst + size])
    out = bytearray(image)
    out += bytes(align(len(out), 32) - len(out))
    data_at = len(out)
    out += data
    out += bytes(align(len(out), 32) - len(out))
    struct.pack_into(">I", entries, 8, count + 1)
    entries += struct.pack(">III", len(names), data_at, len(data))
    names += name.encode("ascii") + b"\0"
    table = entries + names
    fst_at = len(out)
    out += table
    struct.pack_into(">III", out, 0x424, fst_at, len(table), len(table))
    return bytes(out)


def as_original(image):
    """The image as the edition the patch is made for."""
    out = bytearray(image)
    out[0:6] = b"VPLJ77"
    out[6] = 0
    out[7] = 1
    return bytes(out)


def make(source, original_path, zip_path, korean_path=None, target_name="Pellavine-ivra-Korean-test.iso",
         version="0.9.2-test"):
    with open(source, "rb") as f:
        original = as_original(f.read())
    korean = with_root_file(original, MODULE_NAME, yaz0.encode(korean_module()))
    with tempfile.TemporaryDirectory(prefix="ko-patch-") as work:
        src, dst, patch = (os.path.join(work, n) for n in ("original.iso", "korean.iso", PATCH_NAME))
        for path, data in ((src, original), (dst, korean)):
            with open(path, "wb") as f:
                f.write(data)
        done = subprocess.run(["xdelta3", "-e", "-S", "none", "-f", "-s", src, dst, patch], capture_output=True,
                              text=True)
        if done.returncode != 0:
            raise FixtureError("xdelta3 failed: %s" % done.stderr.strip())
        with open(patch, "rb") as f:
            delta = f.read()
    manifest = {
        "version": version,
        "patch_sha256": hashlib.sha256(delta).hexdigest(),
        "target_sha256": hashlib.sha256(korean).hexdigest(),
        "target_bytes": len(korean),
        "target_filename": target_name,
    }
    for path in (original_path, zip_path, korean_path):
        if path and os.path.dirname(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(original_path, "wb") as f:
        f.write(original)
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
        # A fixed date: the same inputs make the same zip.
        for name, data in (("manifest.json", (json.dumps(manifest, indent=2) + "\n").encode()), (PATCH_NAME, delta)):
            z.writestr(zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
    if korean_path:
        with open(korean_path, "wb") as f:
            f.write(korean)
    return manifest


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("source")
    ap.add_argument("original")
    ap.add_argument("zip")
    ap.add_argument("--korean")
    ap.add_argument("--target-name", default="Pellavine-ivra-Korean-test.iso")
    ap.add_argument("--version", default="0.9.2-test")
    a = ap.parse_args(argv)
    try:
        make(a.source, a.original, a.zip, a.korean, a.target_name, a.version)
    except (OSError, FixtureError) as e:
        sys.stderr.write("make_ko_patch_fixture.py: %s\n" % e)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
