#!/usr/bin/env python3
"""Builds a RARC archive file for tests.

    make_rarc.py OUT [--root NAME] [--file PATH=SOURCE[:FLAG,...]]...
                 [--dir PATH] [--type DIR=TYPE] [--no-dots] [--keep-case]
                 [--pack yaz0|yay0]

Layout (all numbers big-endian): the 32-byte header; the info block at 32
(32-byte head, the directory nodes, the file entries, the string table, each
table 32-byte aligned); the file data, each file starting at a multiple of 32
from the data's start. Header: "RARC", file length, 32, data offset (the info
block's length), data length, main-memory bytes, ARAM bytes, 0. Info head:
node count and offset, entry count and offset, string-table length and
offset (offsets from the info block), the number of file ids.

Nodes: the root first, then the folders in the order they are first named.
A node's type code is TYPE (four characters, blank padded) or, by default,
"ROOT" for the root and the folder's first four letters upper-cased. Each
folder's entries: its files and subfolders in the order they are first
named, then "." (the folder's own node) and ".." (its parent; 0xFFFFFFFF
for the root) unless --no-dots. Files get ids 0, 1, ...; folder entries
0xFFFF. Names are stored lower-cased (unless --keep-case) with the hash
h = h * 3 + lower(c) (mod 65536).

PATH     "dir/sub/name" (a leading "/" is dropped)
SOURCE   a host file path, or hex:0011AA, text:hello, zero:N, seq:N (N bytes
         counting 0, 1, 2, ... modulo 251), rep:N (N bytes repeating
         "pellavine ivra ")
FLAG     szs (store Yaz0-compressed, attribute 0x84), szp (Yay0, 0x04),
         mram (0x10, default), aram (0x20), dvd (0x40), attr=HEX (the
         attribute byte as given, replacing all of the above)
--dir PATH   adds an empty folder
--pack   compresses the whole archive file

The file data holds the main-memory files first, then the ARAM files, then
the disc files; the header's main-memory and ARAM sizes count their bytes.

As a module: build(files, root="arc", ...) returns the archive bytes, files
a list of (path, bytes, flags); pass layout={} to receive the offsets used
("info", "nodes", "entries", "strings", "data", "files": path -> (data
offset, stored size), "entry_index": path -> entry number).
"""
import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixture_source  # noqa: E402
import yay0  # noqa: E402
import yaz0  # noqa: E402


def name_hash(name):
    h = 0
    for c in name.encode("latin-1") if isinstance(name, str) else name:
        if 0x41 <= c <= 0x5A:
            c += 0x20
        h = (h * 3 + c) & 0xFFFF
    return h


def _align(v, a=32):
    return (v + a - 1) // a * a


def parse_source(src):
    return fixture_source.parse(src, [("seq:", lambda n: bytes(i % 251 for i in range(int(n, 0)))),
                                      ("rep:", lambda n: rep(int(n, 0)))])


def rep(n):
    """n bytes of a repeated text that compresses well."""
    unit = b"pellavine ivra "
    return (unit * (n // len(unit) + 1))[:n]


def _default_type(name):
    t = name.upper()[:4].encode("latin-1")
    return t + b" " * (4 - len(t))


def build(files, root="arc", dirs=(), types=None, dots=True, keep_case=False, pack=None, layout=None):
    """files: list of (path, data, flags); flags a list of FLAG words."""
    types = dict(types or {})

    class Folder:
        def __init__(self, name, parent):
            self.name = name
            self.parent = parent
            self.items = []  # ("file", name, index into files) or ("dir", name, Folder)
            self.index = None

    top = Folder(root, None)
    folders = [top]

    def folder_of(parts):
        cur = top
        for p in parts:
            for kind, name, obj in cur.items:
                if kind == "dir" and name == p:
                    cur = obj
                    break
            else:
                sub = Folder(p, cur)
                cur.items.append(("dir", p, sub))
                folders.append(sub)
                cur = sub
        return cur

    for d in dirs:
        folder_of([p for p in d.strip("/").split("/") if p])
    for i, (path, _data, _flags) in enumerate(files):
        parts = [p for p in path.lstrip("/").split("/") if p]
        folder_of(parts[:-1]).items.append(("file", parts[-1], i))
    for n, f in enumerate(folders):
        f.index = n

    def stored(name):
        return name if keep_case else name.lower()

    # string table: ".", "..", then names in first-use order
    strings = bytearray()
    offsets = {}

    def add_string(s):
        b = s.encode("latin-1")
        if b not in offsets:
            offsets[b] = len(strings)
            strings.extend(b + b"\0")
        return offsets[b]

    add_string(".")
    add_string("..")

    # file payloads and attributes
    payloads = []
    for path, data, flags in files:
        attr = 0x01
        place = 0x10
        body = data
        explicit = None
        for fl in flags:
            if fl == "szs":
                attr |= 0x84
                body = yaz0.encode(data)
            elif fl == "szp":
                attr |= 0x04
                body = yay0.encode(data)
            elif fl == "mram":
                place = 0x10
            elif fl == "aram":
                place = 0x20
            elif fl == "dvd":
                place = 0x40
            elif fl.startswith("attr="):
                explicit = int(fl[5:], 16)
            elif fl:
                raise ValueError("unknown flag " + fl)
        payloads.append((explicit if explicit is not None else attr | place, body))

    # file data: main memory, then ARAM, then disc
    data = bytearray()
    data_offset = [0] * len(files)
    part_size = {0x10: 0, 0x20: 0, 0x40: 0}
    for part in (0x10, 0x20, 0x40):
        start = len(data)
        for i, (attr, body) in enumerate(payloads):
            in_part = (attr & 0x70) == part or (part == 0x10 and (attr & 0x70) == 0)
            if not in_part:
                continue
            data_offset[i] = len(data)
            data.extend(body)
            data.extend(bytes(_align(len(data)) - len(data)))
        part_size[part] = len(data) - start

    nodes = bytearray()
    entries = bytearray()
    entry_index = {}
    next_entry = 0
    file_id = 0
    node_first = {}
    # entries are laid out folder by folder, in node order
    for f in folders:
        node_first[f.index] = next_entry
        count = len(f.items) + (2 if dots else 0)
        next_entry += count
    ids = {}
    for i in range(len(files)):
        ids[i] = file_id
        file_id += 1

    def path_of(folder, name):
        parts = []
        cur = folder
        while cur.parent is not None:
            parts.append(cur.name)
            cur = cur.parent
        return "/".join(list(reversed(parts)) + [name])

    for f in folders:
        nm = stored(f.name)
        tcode = types.get(path_of(f, "").rstrip("/") if f.parent else "/", None)
        if tcode is None:
            tcode = b"ROOT" if f.parent is None else _default_type(f.name)
        else:
            tcode = tcode.encode("latin-1")[:4].ljust(4, b" ")
        count = len(f.items) + (2 if dots else 0)
        nodes += struct.pack(">4sIHHI", tcode, add_string(nm), name_hash(nm), count, node_first[f.index])
        for kind, name, obj in f.items:
            nm = stored(name)
            if kind == "file":
                attr, body = payloads[obj]
                entry_index[files[obj][0].lstrip("/")] = len(entries) // 20
                entries += struct.pack(">HHIIII", ids[obj], name_hash(nm), (attr << 24) | add_string(nm),
                                       data_offset[obj], len(body), 0)
            else:
                entry_index[path_of(obj, "").rstrip("/")] = len(entries) // 20
                entries += struct.pack(">HHIIII", 0xFFFF, name_hash(nm), (0x02 << 24) | add_string(nm),
                                       obj.index, 0x10, 0)
        if dots:
            entries += struct.pack(">HHIIII", 0xFFFF, name_hash("."), (0x02 << 24) | add_string("."),
                                   f.index, 0x10, 0)
            parent = f.parent.index if f.parent is not None else 0xFFFFFFFF
            entries += struct.pack(">HHIIII", 0xFFFF, name_hash(".."), (0x02 << 24) | add_string(".."),
                                   parent, 0x10, 0)

    node_off = 32
    entry_off = _align(node_off + len(nodes))
    string_off = _align(entry_off + len(entries))
    strings.extend(bytes(_align(len(strings)) - len(strings)))
    info_len = _align(string_off + len(strings))
    info = bytearray(info_len)
    struct.pack_into(">IIIIIIH", info, 0, len(folders), node_off, len(entries) // 20, entry_off, len(strings),
                     string_off, file_id)
    info[node_off:node_off + len(nodes)] = nodes
    info[entry_off:entry_off + len(entries)] = entries
    info[string_off:string_off + len(strings)] = strings

    total = 32 + info_len + len(data)
    header = struct.pack(">4sIIIIIII", b"RARC", total, 32, info_len, len(data), part_size[0x10], part_size[0x20], 0)
    out = bytes(header) + bytes(info) + bytes(data)
    if layout is not None:
        layout.update({
            "info": 32, "nodes": 32 + node_off, "entries": 32 + entry_off, "strings": 32 + string_off,
            "data": 32 + info_len,
            "files": {files[i][0].lstrip("/"): (data_offset[i], len(payloads[i][1])) for i in range(len(files))},
            "entry_index": entry_index,
        })
    if pack == "yaz0":
        out = yaz0.encode(out)
    elif pack == "yay0":
        out = yay0.encode(out)
    elif pack:
        raise ValueError("unknown packing " + pack)
    return out


def main(argv):
    ap = argparse.ArgumentParser(description="Build a RARC archive file.")
    ap.add_argument("out")
    ap.add_argument("--root", default="arc")
    ap.add_argument("--file", action="append", default=[])
    ap.add_argument("--dir", action="append", default=[])
    ap.add_argument("--type", action="append", default=[])
    ap.add_argument("--no-dots", action="store_true")
    ap.add_argument("--keep-case", action="store_true")
    ap.add_argument("--pack", choices=["yaz0", "yay0"])
    args = ap.parse_args(argv)

    files = []
    for item in args.file:
        path, _, rest = item.partition("=")
        # flags follow the last ":" unless the source is a host path that has one
        src, flags = rest, []
        head, sep, tail = rest.rpartition(":")
        if sep and head and all(t in ("szs", "szp", "mram", "aram", "dvd") or t.startswith("attr=")
                                for t in tail.split(",")):
            src, flags = head, tail.split(",")
        files.append((path, parse_source(src), flags))
    types = {}
    for t in args.type:
        d, _, code = t.partition("=")
        types[d.strip("/") or "/"] = code
    out = build(files, root=args.root, dirs=args.dir, types=types, dots=not args.no_dots,
                keep_case=args.keep_case, pack=args.pack)
    with open(args.out, "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
