#!/usr/bin/env python3
"""Fixtures for the HD texture packs, made with outside tools as oracles.

  make_texture_pack.py blocks OUT   random BC1, BC3 and BC7 blocks in DDS
                                    files and Pillow's decoding of each
                                    (OUT/bc1.dds and OUT/bc1.rgba, ...)
  make_texture_pack.py pack OUT     synthetic GX textures (OUT/gx/ID.bin and
                                    ID.pal, palettes big-endian) and a
                                    "texture_pack" folder of replacements
                                    named by xxhsum's XXH64 of those bytes:
                                    loose files, nested folders and zips
  make_texture_pack.py hostile OUT  zips whose fields lie (OUT/NAME.zip)
  make_texture_pack.py outside OUT  what other tools write: DDS files from
                                    ImageMagick and Pillow and a hand-laid
                                    X8R8G8B8 one (OUT/dds/), and in
                                    OUT/texture_pack/ zips by Info-ZIP's zip
                                    (zip64 forced, and plain) and Python's
                                    zipfile (past 65,535 entries: zip64),
                                    beside a file that is no zip

The GX texture ids, formats and sizes are listed in TEXTURES below; the
tests know them by the same ids.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import io
import os
import random
import struct
import subprocess
import sys
import tempfile
import zipfile

from PIL import Image

# id: (GX format, width, height, palette entries or 0)
TEXTURES = {
    "i4": (0, 4, 4, 0),
    "rgba8": (6, 8, 8, 0),
    "ci4": (8, 8, 8, 16),
    "ci8any": (9, 8, 4, 256),
    "dup": (1, 8, 4, 0),
    "korean": (1, 8, 4, 0),
    "cmpr": (14, 16, 8, 0),
    "deep": (1, 8, 4, 0),
}

BITS = {0: 4, 8: 4, 14: 4, 3: 16, 4: 16, 5: 16, 6: 32}
BLOCK = {0: (8, 8, 32), 8: (8, 8, 32), 14: (8, 8, 32), 3: (4, 4, 32), 4: (4, 4, 32), 5: (4, 4, 32), 6: (4, 4, 64)}


def xxh64(data):
    """XXH64 with seed 0 as the xxhsum program computes it."""
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(data)
        path = f.name
    try:
        out = subprocess.run(["xxhsum", "-H64", path], check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    return out.split()[0]


def hashed_bytes(fmt, w, h, data):
    bw, bh, bb = BLOCK.get(fmt, (8, 4, 32))
    size = w * h * BITS.get(fmt, 8) // 8
    whole = -(-w // bw) * -(-h // bh) * bb
    return data[: min(size, whole)]


def palette_range(data, count):
    """Bytes of the big-endian palette that the texture's indices use."""
    if count <= 16:
        idx = [v for b in data for v in (b >> 4, b & 15)]
    elif count <= 256:
        idx = list(data)
    else:
        idx = [((data[i] << 8) | data[i + 1]) & 0x3FFF for i in range(0, len(data) - 1, 2)]
    if not idx:
        return 0, 2
    lo, hi = 2 * min(idx), min(2 * (max(idx) + 1), 2 * count)
    if hi - lo < 2:
        return 0, 2 * count
    return lo, hi


def png(w, h, rgba):
    img = Image.new("RGBA", (w, h), rgba)
    buf = io.BytesIO()
    img.save(buf, "PNG")
    return buf.getvalue()


def dds_header(w, h, fourcc=b"", bits=0, rmask=0, dxgi=None):
    pf_flags = 4 if fourcc else 0x41
    pf = struct.pack("<II4sIIIII", 32, pf_flags, fourcc or b"\0\0\0\0", bits, rmask,
                     0x0000FF00 if bits else 0, 0x000000FF if rmask == 0x00FF0000 else 0x00FF0000 if bits else 0,
                     0xFF000000 if bits else 0)
    head = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007, h, w, 0, 0, 1) + b"\0" * 44 + pf
    head += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(head) == 128
    if dxgi is not None:
        head += struct.pack("<IIIII", dxgi, 3, 0, 1, 0)
    return head


def random_bc7(rng, mode):
    b = bytearray(rng.randbytes(16))
    b[0] = (b[0] & ~((2 << mode) - 1) & 0xFF) | (1 << mode)
    return bytes(b)


def cmd_blocks(out):
    rng = random.Random(20)
    os.makedirs(out, exist_ok=True)
    # BC7: 32 x 16, eight blocks of every mode.
    bc7 = b"".join(random_bc7(rng, i % 8) for i in range(32))
    # BC1: 16 x 16 with an equal-colour block and both colour orders.
    bc1 = bytearray(rng.randbytes(8 * 16))
    bc1[0:4] = b"\x34\x12\x34\x12"
    bc1[8:12] = b"\x00\x10\xff\xff"
    bc1[16:20] = b"\xff\xff\x00\x10"
    bc3 = bytearray(rng.randbytes(16 * 16))
    bc3[0:2] = b"\x10\x80"  # a0 < a1: the five-value mode with 0 and 255
    bc3[16:18] = b"\x80\x10"
    files = {
        "bc7": (32, 16, dds_header(32, 16, b"DX10", dxgi=98) + bc7),
        "bc1": (16, 16, dds_header(16, 16, b"DXT1") + bytes(bc1)),
        "bc3": (16, 16, dds_header(16, 16, b"DXT5") + bytes(bc3)),
    }
    for name, (w, h, data) in files.items():
        with open(os.path.join(out, name + ".dds"), "wb") as f:
            f.write(data)
        img = Image.open(io.BytesIO(data)).convert("RGBA")
        assert img.size == (w, h)
        with open(os.path.join(out, name + ".rgba"), "wb") as f:
            f.write(img.tobytes())
    # PNG: a 3 x 2 picture with known texels, one in grey with alpha (which
    # must come out as four channels) and one wider than any DDS may be.
    small = Image.new("RGBA", (3, 2))
    small.putdata([(1, 2, 3, 4), (5, 6, 7, 8), (9, 10, 11, 12), (13, 14, 15, 16), (17, 18, 19, 20), (21, 22, 23, 24)])
    small.save(os.path.join(out, "small.png"))
    Image.new("LA", (2, 2), (100, 50)).save(os.path.join(out, "grey.png"))
    Image.new("RGBA", (8193, 1)).save(os.path.join(out, "wide.png"))


def name_for(tid, data, pal, ext, mark="", any_palette=False):
    fmt, w, h, count = TEXTURES[tid]
    hashed = hashed_bytes(fmt, w, h, data)
    name = "tex1_%dx%d_%s%s_" % (w, h, mark, xxh64(hashed))
    if any_palette:
        name += "$_"
    elif count:
        lo, hi = palette_range(hashed, count)
        name += xxh64(pal[lo:hi]) + "_"
    return name + "%d.%s" % (fmt, ext)


def cmd_pack(out):
    rng = random.Random(7)
    gx = os.path.join(out, "gx")
    os.makedirs(gx, exist_ok=True)
    data, pal = {}, {}
    for tid, (fmt, w, h, count) in TEXTURES.items():
        size = max(w * h * BITS.get(fmt, 8) // 8, 32)
        d = bytearray(rng.randbytes(size))
        if tid == "ci4":  # indices 3 to 5 only
            d = bytearray(((3 + rng.randrange(3)) << 4) | (3 + rng.randrange(3)) for _ in range(size))
        data[tid] = bytes(d)
        pal[tid] = rng.randbytes(2 * count) if count else b""
        with open(os.path.join(gx, tid + ".bin"), "wb") as f:
            f.write(data[tid])
        with open(os.path.join(gx, tid + ".pal"), "wb") as f:
            f.write(pal[tid])

    tp = os.path.join(out, "texture_pack")
    os.makedirs(os.path.join(tp, "one", "two"), exist_ok=True)

    def put(rel, content):
        path = os.path.join(tp, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)

    # Loose files: one at the top with the mipmap mark, one two levels down
    # (32-bit DDS with blue in the low byte), the red twin of a zip entry,
    # and one nine levels down, past the scan's depth.
    put(name_for("i4", data["i4"], b"", "png", mark="m_"), png(8, 8, (10, 20, 30, 255)))
    bgra = bytes([30, 20, 10, 255]) * (16 * 16)  # b, g, r, a
    put(os.path.join("one", "two", name_for("rgba8", data["rgba8"], b"", "dds")),
        dds_header(16, 16, bits=32, rmask=0x00FF0000) + bgra)
    put(name_for("dup", data["dup"], b"", "png"), png(16, 8, (255, 0, 0, 255)))
    put(os.path.join(*["d%d" % i for i in range(9)], name_for("deep", data["deep"], b"", "png")),
        png(16, 8, (1, 2, 3, 255)))
    put("notes.txt", b"not a texture")

    # a_pack.zip: readme, a stored twin of the loose file (blue), the
    # any-palette CI8, an entry under a localisation folder, a comment.
    with zipfile.ZipFile(os.path.join(tp, "a_pack.zip"), "w") as z:
        z.writestr("readme.txt", "\r\n  --- My HD Pack ---  \r\n\r\n- by someone -\nthird line\n")
        z.writestr(name_for("dup", data["dup"], b"", "png"), png(16, 8, (0, 0, 255, 255)))
        z.writestr("sub/" + name_for("ci8any", data["ci8any"], pal["ci8any"], "png", any_palette=True),
                   png(16, 8, (5, 6, 7, 255)))
        z.writestr(zipfile.ZipInfo("Textures/Localisation/" + name_for("korean", data["korean"], b"", "png")),
                   png(16, 8, (9, 9, 9, 255)), compress_type=zipfile.ZIP_DEFLATED)
        z.comment = b"C" * 100
    # b_pack.zip: deflated entries in nested folders: the CI4 with its
    # palette hash and a 130 x 66 BC1 DDS standing in for a 16 x 8 CMPR.
    rng_blocks = random.Random(3)
    bc1 = rng_blocks.randbytes(33 * 17 * 8)
    with zipfile.ZipFile(os.path.join(tp, "b_pack.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("pack/sub/" + name_for("ci4", data["ci4"], pal["ci4"], "png"), png(16, 16, (40, 50, 60, 255)))
        z.writestr("pack/" + name_for("cmpr", data["cmpr"], b"", "dds"), dds_header(130, 66, b"DXT1") + bc1)
    with open(os.path.join(out, "bc1_130x66.bin"), "wb") as f:
        f.write(bc1)
    # A zip with no textures is no source.
    with zipfile.ZipFile(os.path.join(tp, "c_empty.zip"), "w") as z:
        z.writestr("readme.txt", "nothing here\n")
    # A zip whose only texture claims 4 GiB cannot load: no source either.
    huge = one_entry_zip("tex1_8x4_0123456789abcdef_1.png", png(8, 4, (1, 1, 1, 255)))
    patch_central(huge, 24, "<I", 0xFFFFFFFF)
    with open(os.path.join(tp, "d_huge.zip"), "wb") as f:
        f.write(huge)
    # Other textures that cannot load: stored with two sizes, bytes past the
    # end of the zip, and an empty file.
    content = png(8, 4, (2, 2, 2, 255))
    unloadable = {
        "e_sizes.zip": one_entry_zip("tex1_8x4_1111111111111111_1.png", content, zipfile.ZIP_STORED),
        "f_short.zip": one_entry_zip("tex1_8x4_2222222222222222_1.png", content),
        "g_empty.zip": one_entry_zip("tex1_8x4_3333333333333333_1.png", b""),
        "h_header.zip": one_entry_zip("tex1_8x4_4444444444444444_1.png", content),
    }
    patch_central(unloadable["e_sizes.zip"], 24, "<I", len(content) + 1)
    patch_central(unloadable["f_short.zip"], 20, "<I", 0x100000)
    # Fits from the start of its local header, but not from its data.
    patch_central(unloadable["h_header.zip"], 20, "<I", len(unloadable["h_header.zip"]) - 10)
    for key, blob in unloadable.items():
        with open(os.path.join(tp, key), "wb") as f:
            f.write(blob)


def patch_central(blob, offset, fmt, value):
    at = blob.index(b"PK\x01\x02")
    struct.pack_into(fmt, blob, at + offset, value)


def patch_local(blob, offset, fmt, value):
    struct.pack_into(fmt, blob, blob.index(b"PK\x03\x04") + offset, value)


def one_entry_zip(name, content, method=zipfile.ZIP_DEFLATED, zip64=False):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        if zip64:
            with z.open(zipfile.ZipInfo(name), "w", force_zip64=True) as f:
                f.write(content)
        else:
            z.writestr(name, content)
    return bytearray(buf.getvalue())


def saturated_central(blob, keep=3):
    """The one-entry zip with its central entry written as an archive past
    4 GiB writes it: the sizes and the local offset saturated (0xFFFFFFFF)
    and their real values in a zip64 extra field, of which only the first
    `keep` are given."""
    at = blob.index(b"PK\x01\x02")
    comp, uncomp = struct.unpack_from("<II", blob, at + 20)
    name_len, extra_len, comment_len = struct.unpack_from("<HHH", blob, at + 28)
    local = struct.unpack_from("<I", blob, at + 42)[0]
    values = [uncomp, comp, local][:keep]
    extra = struct.pack("<HH", 1, 8 * len(values)) + b"".join(struct.pack("<Q", v) for v in values)
    head = bytearray(blob[at:at + 46])
    struct.pack_into("<II", head, 20, 0xFFFFFFFF, 0xFFFFFFFF)
    struct.pack_into("<I", head, 42, 0xFFFFFFFF)
    struct.pack_into("<H", head, 30, extra_len + len(extra))
    tail = 46 + name_len
    entry = bytes(head) + blob[at + 46:at + tail] + blob[at + tail:at + tail + extra_len] + extra + \
        blob[at + tail + extra_len:at + tail + extra_len + comment_len]
    end = blob.rindex(b"PK\x05\x06")
    record = bytearray(blob[end:])
    struct.pack_into("<I", record, 12, len(entry))
    return bytearray(blob[:at]) + entry + record


def cmd_hostile(out):
    os.makedirs(out, exist_ok=True)
    name = "tex1_8x4_0123456789abcdef_1.png"
    content = png(8, 4, (1, 1, 1, 255)) * 4
    cases = {}
    z = one_entry_zip(name, content)
    patch_central(z, 24, "<I", len(content) + 1000)  # uncompressed size lies
    cases["size_lies"] = z
    z = one_entry_zip(name, content)
    patch_central(z, 42, "<I", 0x7FFFFFF0)  # local header past the end
    cases["offset_past_end"] = z
    z = one_entry_zip(name, content)
    patch_central(z, 24, "<I", 0xFFFFFFFF)  # a 4 GiB entry
    cases["four_gib"] = z
    z = one_entry_zip(name, content)
    patch_central(z, 20, "<I", 0xFFFFFF00)  # compressed bytes past the end
    cases["compressed_past_end"] = z
    z = one_entry_zip(name, content, zipfile.ZIP_STORED)
    patch_central(z, 20, "<I", len(content) - 10)  # stored, the two sizes differ
    cases["stored_sizes_differ"] = z
    z = one_entry_zip(name, content)
    patch_local(z, 28, "<H", 0xFFFF)  # local extra field runs past the end
    cases["local_extra_past_end"] = z
    z = one_entry_zip(name, content)
    end = z.rindex(b"PK\x05\x06")
    struct.pack_into("<I", z, end + 16, 0xFFFFFF00)  # directory offset past the end
    cases["directory_past_end"] = z
    cases["zip64"] = one_entry_zip(name, content, zip64=True)
    cases["zip64_central"] = saturated_central(one_entry_zip(name, content))
    cases["zip64_extra_short"] = saturated_central(one_entry_zip(name, content), keep=2)
    z = one_entry_zip(name, content)
    cases["truncated"] = z[: len(z) // 2]
    good = one_entry_zip(name, content)
    cases["good"] = good
    # The end record must lie within the last 65,557 bytes: the longest
    # comment is fine, data after it is not.
    longest = bytearray(good)
    struct.pack_into("<H", longest, longest.rindex(b"PK\x05\x06") + 20, 65535)
    cases["longest_comment"] = longest + b"c" * 65535
    cases["end_too_far"] = good + b"j" * 65536
    for key, blob in cases.items():
        with open(os.path.join(out, key + ".zip"), "wb") as f:
            f.write(blob)


# The colour of every picture of the outside tools' files: no two channels
# alike, so a channel order or an alpha taken from padding shows.
OUTSIDE_RGB = (200, 100, 50)
OUTSIDE_SIZE = (8, 4)
# Entries of the zipfile archive that takes zip64 for its count alone.
MANY_ENTRIES = 65536
BAD_TEXTURE = "tex1_8x4_00000000000000ff_1.dds"


def outside_name(n, ext):
    return "tex1_8x4_%016x_1.%s" % (0x1000 + n, ext)


def cmd_outside(out):
    w, h = OUTSIDE_SIZE
    dds_dir = os.path.join(out, "dds")
    tp = os.path.join(out, "texture_pack")
    os.makedirs(dds_dir, exist_ok=True)
    os.makedirs(tp, exist_ok=True)
    colour = "#%02x%02x%02x" % OUTSIDE_RGB
    # ImageMagick writes an opaque picture as 24-bit texels (B8G8R8) and
    # one with alpha as 32-bit (B8G8R8A8); Pillow the same.
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "xc:" + colour, "-define", "dds:compression=none",
                    os.path.join(dds_dir, "imagemagick_rgb.dds")], check=True)
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "xc:" + colour, "-alpha", "on",
                    "-define", "dds:compression=none", os.path.join(dds_dir, "imagemagick_rgba.dds")], check=True)
    Image.new("RGB", (w, h), OUTSIDE_RGB).save(os.path.join(dds_dir, "pillow_rgb.dds"))
    Image.new("RGBA", (w, h), OUTSIDE_RGB + (255,)).save(os.path.join(dds_dir, "pillow_rgba.dds"))
    # X8R8G8B8: 32-bit texels whose fourth byte is padding (here 0) and no
    # alpha mask.
    pf = struct.pack("<II4sIIIII", 32, 0x40, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0)
    head = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007, h, w, 0, 0, 1) + b"\0" * 44 + pf
    head += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    r, g, b = OUTSIDE_RGB
    with open(os.path.join(dds_dir, "x8r8g8b8.dds"), "wb") as f:
        f.write(head + bytes([b, g, r, 0]) * (w * h))
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "xc:" + colour, "PNG32:" + os.path.join(dds_dir, "imagemagick.png")],
                   check=True)

    # The zips hold each of those files under a texture name of its own.
    files = sorted(os.listdir(dds_dir))
    with tempfile.TemporaryDirectory() as stage:
        names = []
        for n, file in enumerate(files):
            name = outside_name(n, file.rsplit(".", 1)[1])
            with open(os.path.join(dds_dir, file), "rb") as src, open(os.path.join(stage, name), "wb") as dst:
                dst.write(src.read())
            names.append(name)
        for zip_name, flags in (("infozip_zip64.zip", ["-fz"]), ("infozip_plain.zip", [])):
            subprocess.run(["zip", "-q", "-X"] + flags + [os.path.join(os.path.abspath(tp), zip_name)] + names,
                           cwd=stage, check=True)
    with zipfile.ZipFile(os.path.join(tp, "zipfile_many.zip"), "w", zipfile.ZIP_STORED) as z:
        for n in range(MANY_ENTRIES):
            z.writestr("pad/%05d" % n, b"")
        with open(os.path.join(dds_dir, "pillow_rgb.dds"), "rb") as f:
            z.writestr(outside_name(len(files), "dds"), f.read(), zipfile.ZIP_DEFLATED)
    # A zip (Python's) whose one texture no loader takes: 16-bit texels.
    pf = struct.pack("<II4sIIIII", 32, 0x40, b"\0\0\0\0", 16, 0xF800, 0x07E0, 0x001F, 0)
    head16 = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007, h, w, 0, 0, 1) + b"\0" * 44 + pf
    head16 += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    with zipfile.ZipFile(os.path.join(tp, "zipfile_bad_texture.zip"), "w") as z:
        z.writestr(BAD_TEXTURE, head16 + bytes(2 * w * h))
    # A file with a zip's name that is none.
    with open(os.path.join(tp, "not_a_zip.zip"), "wb") as f:
        f.write(b"this is no zip archive\n" * 4)


def main():
    modes = {"blocks": cmd_blocks, "pack": cmd_pack, "hostile": cmd_hostile, "outside": cmd_outside}
    if len(sys.argv) != 3 or sys.argv[1] not in modes:
        sys.exit(__doc__)
    modes[sys.argv[1]](sys.argv[2])


if __name__ == "__main__":
    main()
