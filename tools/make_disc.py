#!/usr/bin/env python3
"""Builds a small plain console disc image for tests.

    make_disc.py OUT [--id GAFJ01] [--magic HEX]
                 [--file PATH=SOURCE]... [--tree HOSTDIR[=PREFIX]]...
                 [--dol-section NAME=ADDR:SOURCE]... [--dol-offset N]
                 [--many N] [--deep N] [--align N] [--size N]

Image layout (all big-endian):
  0x000  six-character game id        0x01C  magic (default C2339F3D)
  0x020  game title                   0x420  offset of the main executable
  0x424  offset of the file table     0x428  file-table size (twice, 0x42C)
The main executable (at --dol-offset, default 0x2440) has a 0x100-byte header:
seven text-section file offsets at 0x00, eleven data-section offsets at 0x1C,
then their load addresses (0x48, 0x64) and sizes (0x90, 0xAC); the sections
follow, 32-byte aligned. The file table follows the executable: 12-byte
entries (root first, its last word the entry count), then the name table;
file data comes after it, aligned to --align bytes (default 32).

Folders and files appear in the file table in the order they are first
named on the command line (--tree lists host folders sorted by name).

PATH      "dir/sub/name" (a leading "/" is dropped; "dir/" adds an empty
          folder)
SOURCE    a host file path, or one of
            hex:0011AA       the bytes given in hex
            text:hello       the UTF-8 bytes of the text
            zero:N           N zero bytes
            yaz0:SOURCE      SOURCE compressed with Yaz0 (tools/yaz0.py)
NAME      text0..text6 or data0..data10; ADDR is the load address
--many N  adds N files "many/f00000.bin"... each holding its number (u32)
--deep N  adds a chain of N nested folders "d01/d02/.../dNN" holding the
          file "deep.bin" (text "deep"), and "here.bin" in every folder
          holding its depth (u32)
--size N  pads the image with zeros to at least N bytes

As a module: build(files, game_id, sections, ...) returns the image bytes;
files is a list of (path, bytes), sections a dict NAME -> (addr, bytes).
Pass layout={} to receive the offsets used ("dol", "fst", "files": path ->
(offset, size)).
"""
import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixture_source  # noqa: E402
import yaz0  # noqa: E402

MAGIC = 0xC2339F3D
SECTION_NAMES = ["text%d" % i for i in range(7)] + ["data%d" % i for i in range(11)]


def _align(v, a):
    return (v + a - 1) // a * a


def parse_source(src):
    return fixture_source.parse(src, [("yaz0:", lambda rest: yaz0.encode(parse_source(rest)))])


def many_files(n):
    return [("many/f%05d.bin" % i, struct.pack(">I", i)) for i in range(n)]


def deep_files(n):
    out = []
    parts = []
    for depth in range(1, n + 1):
        parts.append("d%02d" % depth)
        out.append(("/".join(parts) + "/here.bin", struct.pack(">I", depth)))
    if n:
        out.append(("/".join(parts) + "/deep.bin", b"deep"))
    return out


def tree_files(host_dir, prefix=""):
    out = []
    for root, dirs, names in os.walk(host_dir):
        dirs.sort()
        rel = os.path.relpath(root, host_dir)
        base = "" if rel == "." else rel.replace(os.sep, "/") + "/"
        if prefix:
            base = prefix.strip("/") + "/" + base
        if not names and not dirs and base:
            out.append((base, None))
        for name in sorted(names):
            with open(os.path.join(root, name), "rb") as f:
                out.append((base + name, f.read()))
    return out


def _make_tree(files):
    root = {}
    for path, data in files:
        if path.startswith("/"):
            path = path[1:]
        parts = path.split("/")
        node = root
        for part in parts[:-1]:
            child = node.setdefault(part, {})
            if not isinstance(child, dict):
                raise ValueError("%s: a file is in the way" % path)
            node = child
        leaf = parts[-1]
        if leaf == "":
            continue
        if data is None:
            node.setdefault(leaf, {})
            continue
        if leaf in node:
            raise ValueError("%s given twice" % path)
        node[leaf] = bytes(data)
    return root


def build_dol(sections):
    """The main executable: 0x100-byte header, then the sections."""
    header = bytearray(0x100)
    body = bytearray()
    pos = 0x100
    for name, (addr, data) in sections.items():
        if name not in SECTION_NAMES:
            raise ValueError("unknown section %s" % name)
        idx = SECTION_NAMES.index(name)
        pos = _align(pos, 32)
        body += bytes(pos - 0x100 - len(body))
        struct.pack_into(">I", header, idx * 4, pos)
        struct.pack_into(">I", header, 0x48 + idx * 4, addr & 0xFFFFFFFF)
        struct.pack_into(">I", header, 0x90 + idx * 4, len(data))
        body += data
        pos += len(data)
    return bytes(header + body)


def build(files, game_id="GAFJ01", sections=None, magic=MAGIC, dol_offset=0x2440,
          align=32, size=0, layout=None):
    tree = _make_tree(files)
    dol = build_dol(sections or {})

    # Flatten the tree: entries (kind, name, payload) in pre-order.
    entries = [["dir", "", None, 0]]  # root: parent 0, end filled later

    def walk(node, parent):
        for name, child in node.items():
            if isinstance(child, dict):
                me = len(entries)
                entries.append(["dir", name, parent, 0])
                walk(child, me)
                entries[me][3] = len(entries)
            else:
                entries.append(["file", name, child, 0])

    walk(tree, 0)
    entries[0][3] = len(entries)

    names = bytearray()
    name_offsets = []
    for kind, name, _, _ in entries:
        name_offsets.append(len(names))
        if entries and name != "":
            names += name.encode("utf-8") + b"\0"
    name_offsets[0] = 0

    fst_offset = _align(dol_offset + len(dol), 32)
    fst_size = len(entries) * 12 + len(names)
    data_pos = _align(fst_offset + fst_size, align)

    fst = bytearray()
    blobs = []
    file_layout = {}
    paths = [""] * len(entries)
    for i, (kind, name, payload, end) in enumerate(entries):
        if kind == "dir":
            if i == 0:
                fst += struct.pack(">III", 0x01000000, 0, end)
            else:
                fst += struct.pack(">III", 0x01000000 | name_offsets[i], payload, end)
                paths[i] = name
        else:
            fst += struct.pack(">III", name_offsets[i], data_pos, len(payload))
            blobs.append((data_pos, payload))
            data_pos = _align(data_pos + len(payload), align)
    # Full paths for the layout report.
    stack = []
    for i, (kind, name, payload, end) in enumerate(entries[1:], start=1):
        while stack and stack[-1][0] <= i:
            stack.pop()
        prefix = "".join(s[1] + "/" for s in stack)
        if kind == "dir":
            stack.append((end, name))
        else:
            off = struct.unpack_from(">I", fst, i * 12 + 4)[0]
            file_layout[prefix + name] = (off, len(payload))
    fst += names

    img = bytearray(max(data_pos, size))
    gid = game_id.encode("ascii")[:6]
    img[0:len(gid)] = gid
    struct.pack_into(">I", img, 0x1C, magic & 0xFFFFFFFF)
    title = b"PELLAVINE TEST DISC"
    img[0x20:0x20 + len(title)] = title
    struct.pack_into(">IIII", img, 0x420, dol_offset, fst_offset, fst_size, fst_size)
    img[dol_offset:dol_offset + len(dol)] = dol
    img[fst_offset:fst_offset + len(fst)] = fst
    for pos, payload in blobs:
        img[pos:pos + len(payload)] = payload
    if layout is not None:
        layout["dol"] = dol_offset
        layout["fst"] = fst_offset
        layout["entries"] = len(entries)
        layout["files"] = file_layout
    return bytes(img)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    num = lambda s: int(s, 0)  # noqa: E731
    ap.add_argument("out")
    ap.add_argument("--id", default="GAFJ01")
    ap.add_argument("--magic", type=lambda s: int(s, 16), default=MAGIC)
    ap.add_argument("--file", action="append", default=[])
    ap.add_argument("--tree", action="append", default=[])
    ap.add_argument("--dol-section", action="append", default=[])
    ap.add_argument("--dol-offset", type=num, default=0x2440)
    ap.add_argument("--many", type=num, default=0)
    ap.add_argument("--deep", type=num, default=0)
    ap.add_argument("--align", type=num, default=32)
    ap.add_argument("--size", type=num, default=0)
    a = ap.parse_args(argv)

    files = []
    try:
        for spec in a.file:
            path, sep, src = spec.partition("=")
            if not sep:
                ap.error("--file wants PATH=SOURCE: %s" % spec)
            files.append((path, None if path.endswith("/") else parse_source(src)))
        for spec in a.tree:
            host, _, prefix = spec.partition("=")
            files += tree_files(host, prefix)
        files += many_files(a.many)
        files += deep_files(a.deep)
        sections = {}
        for spec in a.dol_section:
            name, sep, rest = spec.partition("=")
            addr, sep2, src = rest.partition(":")
            if not sep or not sep2:
                ap.error("--dol-section wants NAME=ADDR:SOURCE: %s" % spec)
            sections[name] = (int(addr, 0), parse_source(src))
        img = build(files, a.id, sections, a.magic, a.dol_offset, a.align, a.size)
    except (OSError, ValueError) as e:
        ap.error(str(e))
    with open(a.out, "wb") as f:
        f.write(img)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
