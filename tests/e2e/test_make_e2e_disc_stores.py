"""The test disc's pieces in the program's shared stores: each piece takes
the next free place in its store, a piece that does not fit is named, the
pieces' pointers hold one another's section addresses, and the records of a
skeleton, an animation and a material animation point where their tables
lie."""
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
from e2e_disc import relocation, stores  # noqa: E402
from e2e_disc.relocation import DATA_BASE, POINTER, FixtureError, layout, store_piece  # noqa: E402

STORE_AT = 0x100000


def symbols(**extra):
    table = {relocation.ANCHOR: (0x1000, 4)}
    address = STORE_AT
    for name, count in stores.STORE_SIZES.items():
        size = count * {stores.GFX: 16, stores.VTX: 16, stores.SKELETON: 16, stores.JOINT: 16,
                        stores.ANIMATION: 40, stores.KEY: 2, stores.PALETTE: 2}.get(name, 1)
        table[name] = (address, size)
        address += size + 0x1000
    table.update(extra)
    return table


def records_by_dest(records):
    return {dest: (kind, source, length) for _, _, kind, _, source, length, dest in records}


def pointer_at(section, source, offset=0):
    return struct.unpack_from(">II", section, source - DATA_BASE + offset)


class StorePieces(unittest.TestCase):
    def test_pieces_take_the_next_free_place_and_a_full_store_is_named(self):
        syms = symbols(small=(0x9000, 40))
        objs = [(store_piece("small", "a"), bytes(range(10)), None),
                (store_piece("small", "b"), bytes(8), None),
                (store_piece(stores.GFX, "a"), bytes(16), None)]
        section, records = layout(objs, syms)
        dests = sorted(dest for *_, dest in records)
        # Each piece from a 32-byte boundary of its store, in order.
        self.assertEqual(dests, [0x9000, 0x9000 + 32, syms[stores.GFX][0]])
        self.assertEqual(records_by_dest(records)[0x9000][2], 10)
        with self.assertRaisesRegex(FixtureError, "small/c: the store small holds 40 bytes, 64 are taken"):
            layout(objs + [(store_piece("small", "c"), bytes(1), None)], syms)
        with self.assertRaisesRegex(FixtureError, "small/b: placed twice"):
            layout(objs + [(store_piece("small", "b"), bytes(1), None)], syms)
        with self.assertRaisesRegex(FixtureError, "nowhere: no such symbol"):
            layout([(store_piece("nowhere", "a"), bytes(1), None)], syms)

    def test_symbols_two_objects_share_are_marked(self):
        with tempfile.TemporaryDirectory() as d:
            fake_nm = os.path.join(d, "nm")
            with open(fake_nm, "w") as f:
                f.write("#!/bin/sh\n"
                        "echo 'present_DL_mode d 1000 20'\n"
                        "echo 'present_DL_mode d 2000 20'\n"
                        "echo 'own d 3000 10'\n"
                        "echo 'alias d 3000 10'\n"
                        "echo 'alias d 3000 10'\n")
            os.chmod(fake_nm, 0o755)
            syms = relocation.read_symbols("program", fake_nm)
        self.assertEqual(syms["present_DL_mode"], (0x1000, 0x20))
        self.assertEqual(syms.ambiguous, {"present_DL_mode"})

    def test_a_name_two_objects_share_is_refused(self):
        syms = relocation.Symbols(symbols(twice=(0x9000, 16)))
        syms.ambiguous.add("twice")
        with self.assertRaisesRegex(FixtureError, "twice: two objects of the program have that name"):
            layout([("twice", bytes(16), None)], syms)
        layout([("twice", bytes(16), None)], symbols(twice=(0x9000, 16)))

    def test_a_skeleton_points_at_its_joints_and_they_at_their_lists(self):
        model = stores.StoreModel("arm")
        model.colour((200, 10, 10))
        model.box((-5, 0, -5), (5, 40, 5))
        record, fields, pieces = stores.skeleton_record("arm", [(1, 0, (0, 0, 0), model.name),
                                                                 (0, 0, (0, 40, 0), None)])
        objs = model.pieces() + pieces + [("arm_skeleton", record, fields)]
        syms = symbols(arm_skeleton=(0x8000, 16))
        section, records = layout(objs, syms)
        by_dest = records_by_dest(records)
        joints_at = syms[stores.JOINT][0]
        # The skeleton: two joints, one drawn, its table where the joints lie.
        kind, source, _ = by_dest[0x8000]
        self.assertEqual(section[source - DATA_BASE:source - DATA_BASE + 2], bytes([2, 1]))
        _, table_source, _ = by_dest[joints_at]
        self.assertEqual(by_dest[0x8008][0], POINTER)
        self.assertEqual(pointer_at(section, by_dest[0x8008][1]), (table_source, 0))
        # The first joint's model pointer is the table's first record, and
        # the skeleton's pointer lands in it all the same.
        self.assertEqual(by_dest[joints_at][0], POINTER)
        _, list_source, _ = by_dest[syms[stores.GFX][0]]
        self.assertEqual(pointer_at(section, table_source), (list_source, 0))
        # The list's vertex load points at its vertices' piece.
        vtx_kind, vtx_source, vtx_length = by_dest[syms[stores.VTX][0]]
        self.assertEqual(vtx_length, 16 * 8)
        load = [d for d, (k, s, _) in by_dest.items() if k == POINTER and syms[stores.GFX][0] <= d < joints_at]
        self.assertEqual(len(load), 1)
        self.assertEqual(pointer_at(section, by_dest[load[0]][1]), (vtx_source, 0))

    def test_an_animation_keeps_its_keyed_and_constant_channels_apart(self):
        record, fields, pieces = stores.animation_record("swing", 30, [
            (0, 10, 0, 0, [(1, -450, 0), (30, 450, 0)], 0),
            (5, 0, [(1, 0, 0), (15, 900, 0), (30, 0, 0)])])
        syms = symbols(swing=(0x8000, 40))
        section, records = layout(pieces + [("swing", record, fields)], syms)
        tables = {name.split("/")[1]: data for name, data, _ in pieces}
        self.assertEqual(tables["swing"], bytes([0x02, 0x01]))
        self.assertEqual(struct.unpack(">2h", tables["swing_counts"]), (2, 3))
        self.assertEqual(struct.unpack(">7h", tables["swing_consts"]), (0, 10, 0, 0, 0, 5, 0))
        self.assertEqual(struct.unpack(">15h", tables["swing_keys"])[:6], (1, -450, 0, 30, 450, 0))
        self.assertEqual(struct.unpack_from(">h", record, stores.ANIMATION_FRAMES_OFFSET), (30,))
        with self.assertRaisesRegex(FixtureError, "joint 1 has 2 channels"):
            stores.animation_record("bad", 1, [(0,) * 6, (0, 0)])

    def test_material_animation_entries_end_with_a_negative_segment(self):
        pieces = stores.scroll_piece("water", [(1, -2, 32, 32)])
        pieces += stores.colreg_pieces("glow", 40, [(0, (255, 0, 0, 255, 128), (0, 0, 0, 255)),
                                                    (20, (0, 0, 255, 255, 128), (0, 0, 0, 255))])
        data, fields = stores.evw_entries([(1, stores.EVW_SCROLL1, store_piece(stores.EVW, "water")),
                                           (2, stores.EVW_COLREG_LINEAR, store_piece(stores.EVW, "glow"))], room=4)
        self.assertEqual(len(data), 64)
        self.assertEqual(struct.unpack_from(">bBh", data, 0), (1, 0, 0))
        self.assertEqual(struct.unpack_from(">bBh", data, 16), (-2, 0, 3))
        syms = symbols(anime=(0x8000, 64))
        section, records = layout(pieces + [("anime", data, fields)], syms)
        by_dest = records_by_dest(records)
        _, scroll_source, _ = by_dest[syms[stores.EVW][0]]
        self.assertEqual(pointer_at(section, by_dest[0x8008][1]), (scroll_source, 0))
        self.assertEqual(section[scroll_source - DATA_BASE:scroll_source - DATA_BASE + 4], bytes([1, 0xFE, 32, 32]))


if __name__ == "__main__":
    unittest.main()
