#!/usr/bin/env python3
"""Builds a synthetic game disc: the four resource archives, the handheld and
picture-copy archives and the boot files, for whole-boot and wrapper tests.

    make_game_disc.py OUT [--res NAME=SOURCE]... [--skip FILE]...
                      [--file PATH=SOURCE]... [--hby-file NAME=SOURCE]...
                      [--picture SOURCE]

Archives (each a RARC whose resources sit in a folder "data", so their type
is "DATA"; the root folder is named after the file without extensions):
  vinery_1st.arc         resources of numbers 0-3
  vinery_2nd.arc         numbers 4-67
  vinery_msg.arc         numbers 68-69
  vinery_1st_script.arc  numbers 70-79
  hby_special.arc.szs    Yaz0-packed; "editor_ldr_JPN.bin", "editor_prg_JPN.bin"
  picture_copy.arc.szs   Yaz0-packed; "picture_copy.bti"
  ruvex.arc              the 8-bit games' archive of make_ruvex_arc.py

--res NAME=SOURCE   a resource by its table name, placed in the archive its
                    number belongs to (default: a few names of each archive)
--skip FILE         leaves one of the archives above off the disc
--file PATH=SOURCE  any further disc file (COPYDATE, static.str and
                    audiorom.img are added with small defaults unless given)
--hby-file NAME=SOURCE  replaces the handheld archive's files
--picture SOURCE    the picture of the picture-copy archive

As a module, build(..., sections=) also fills the main executable's sections
(make_disc.py's NAME -> (address, bytes)).

SOURCE is as for make_disc.py: hex:, text:, zero:N, seq:N (make_rarc.py) or a
host file. The resource table's names by number follow the game's order.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_disc  # noqa: E402
import make_rarc  # noqa: E402
import make_ruvex_arc  # noqa: E402

ARCHIVES = [
    ("vinery_1st.arc", 0, 4),
    ("vinery_2nd.arc", 4, 68),
    ("vinery_msg.arc", 68, 70),
    ("vinery_1st_script.arc", 70, 80),
]


def resource_names():
    names = ["fgdata.bin", "pallet_boy.bin", "tex_boy.bin", "face_boy.bin",
             "fgnpcdata.bin", "my_original.bin", "needlework.bin", "player_room_floor.bin",
             "player_room_wall.bin", "npc_name_str_table.bin", "d_obj_npc_stock_sch.bin",
             "d_obj_npc_stock_scl.bin", "title.bti"]
    names += ["mura_spring.bti"] * 4
    names += ["b_letter1.bti", "b_design1.bti", "odekake.bti", "omake.bti"]
    names += ["boy%d.bti" % i for i in range(1, 9)]
    names += ["girl%d.bti" % i for i in range(1, 9)]
    for e in ("eki1", "eki2", "eki3"):
        names += [e + ".bti"] + ["%s_%d.bti" % (e, i) for i in range(2, 6)]
    names += ["present1.bti", "present2.bti", "kestro.bti"]
    names += ["letter%d.bti" % i for i in range(1, 6)]
    names += ["design%d.bti" % i for i in range(1, 6)]
    names += ["d_bg_island_sch.bin", "scnappli.bin", "animal_param.bin", "msg.bin", "msg_color.bmc",
              "mail.bin", "maila.bin", "mailb.bin", "mailc.bin", "ps.bin", "psz.bin", "select.bin",
              "string.bin", "superz.bin", "super.bin"]
    assert len(names) == 80
    return names


DEFAULT_RES = [
    ("fgdata.bin", "seq:96"),
    ("pallet_boy.bin", "text:palette"),
    ("my_original.bin", "seq:300"),
    ("animal_param.bin", "text:animal"),
    ("msg.bin", "text:message data"),
    ("mail.bin", "seq:64"),
]


def parse_source(src):
    """Sources of make_rarc.py (seq:, rep:) first, then those of make_disc.py."""
    try:
        return make_rarc.parse_source(src)
    except (OSError, ValueError):
        return make_disc.parse_source(src)


def build(res, skip=(), extra=(), hby=None, picture=None, sections=None):
    names = resource_names()
    index = {}
    for n, name in enumerate(names):
        index.setdefault(name, n)
    files = []
    for arc, first, end in ARCHIVES:
        if arc in skip:
            continue
        content = [("data/" + name, data, []) for name, data in res if first <= index[name] < end]
        root = arc.split(".")[0]
        files.append((arc, make_rarc.build(content, root=root)))
    if "hby_special.arc.szs" not in skip:
        hby = hby if hby is not None else [("editor_ldr_JPN.bin", b"LOADER" * 10),
                                           ("editor_prg_JPN.bin", bytes(range(200)))]
        arc = make_rarc.build([(name, data, []) for name, data in hby], root="hby_special", pack="yaz0")
        files.append(("hby_special.arc.szs", arc))
    if "picture_copy.arc.szs" not in skip:
        pic = picture if picture is not None else bytes(64)
        arc = make_rarc.build([("picture_copy.bti", pic, [])], root="picture_copy", pack="yaz0")
        files.append(("picture_copy.arc.szs", arc))
    if "ruvex.arc" not in skip:
        files.append(("ruvex.arc", make_ruvex_arc.build()))
    given = {path for path, _ in extra}
    for path, data in (("COPYDATE", b"2026-12-14"), ("static.str", b"strings"), ("audiorom.img", bytes(100))):
        if path not in given:
            files.append((path, data))
    files += list(extra)
    return make_disc.build(files, sections=sections)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--res", action="append", default=None)
    ap.add_argument("--skip", action="append", default=[])
    ap.add_argument("--file", action="append", default=[])
    ap.add_argument("--hby-file", action="append", default=None)
    ap.add_argument("--picture")
    a = ap.parse_args(argv)

    def pairs(specs):
        out = []
        for spec in specs:
            key, sep, src = spec.partition("=")
            if not sep:
                ap.error("wants NAME=SOURCE: %s" % spec)
            out.append((key, parse_source(src)))
        return out

    try:
        res = pairs(a.res) if a.res is not None else [(n, parse_source(s)) for n, s in DEFAULT_RES]
        names = set(resource_names())
        for name, _ in res:
            if name not in names:
                ap.error("not a resource name: %s" % name)
        hby = pairs(a.hby_file) if a.hby_file is not None else None
        picture = parse_source(a.picture) if a.picture else None
        img = build(res, set(a.skip), pairs(a.file), hby, picture)
    except (OSError, ValueError) as e:
        ap.error(str(e))
    with open(a.out, "wb") as f:
        f.write(img)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
