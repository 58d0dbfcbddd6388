"""The test disc's pieces in the program's shared stores: each piece takes
the next free place in its store, a piece that does not fit is named, the
pieces' pointers hold one another's section addresses, and the records of a
skeleton, an animation and a material animation point where their tables
lie; the hostile disc's objects overrun each kind's tables."""
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
from e2e_disc import hostile, relocation, stores  # noqa: E402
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


class HostileDisc(unittest.TestCase):
    """The hostile disc's objects: each kind made to overrun its tables."""

    def objects(self):
        model = stores.StoreModel("arm")
        model.box((-5, 0, -5), (5, 40, 5))
        skeleton, skeleton_fields, joints = stores.skeleton_record("arm", [(1, 0, (0, 0, 0), model.name),
                                                                           (0, 0, (0, 40, 0), None)])
        still, still_fields, still_pieces = stores.animation_record("still", 10, [(0,) * 6, (0,) * 3])
        keyed, keyed_fields, keyed_pieces = stores.animation_record("keyed", 30, [
            (0,) * 6, (0, [(1, 0, 0), (30, 900, 0)], 0)])
        evw = stores.scroll_piece("water", [(1, 1, 32, 32)])
        evw += stores.colreg_pieces("glow", 40, [(0, (255, 0, 0, 255, 128), (0, 0, 0, 255))])
        evw += stores.texanime_pieces("flip", 2, [model.name], [0, 0])
        entries, entry_fields = stores.evw_entries([(1, stores.EVW_SCROLL1, store_piece(stores.EVW, "water")),
                                                    (2, stores.EVW_COLREG_LINEAR, store_piece(stores.EVW, "glow")),
                                                    (3, stores.EVW_TEXANIME, store_piece(stores.EVW, "flip"))])
        own = [("own_model", disc_models_gfx(0xE7000000) + disc_models_gfx(0xDF000000), [(0, 32, relocation.WORD)])]
        # Lists in a record of the program's own (not registered as lists),
        # and a list of the earlier 8-byte form, copied as bytes.
        own += [("parts", disc_models_gfx(0xDF000000) + disc_models_gfx(0xDE000000) + disc_models_gfx(0xDF000000),
                 [(0, 48, relocation.WORD)]),
                ("raw_mode", struct.pack(">IIII", 0xE7000000, 0, 0xDF000000, 0), None)]
        # Two animations in one object, the second 40 bytes in.
        second, second_fields, second_pieces = stores.animation_record("second", 10, [(0,) * 6, (0,) * 3])
        pair = still + second
        pair_fields = still_fields + [(o + len(still),) + tuple(rest) for o, *rest in second_fields]
        return (model.pieces() + joints + still_pieces + keyed_pieces + second_pieces + evw + own +
                [("arm_skeleton", skeleton, skeleton_fields), ("still", still, still_fields),
                 ("keyed", keyed, keyed_fields), ("anime", entries, entry_fields), ("pair", pair, pair_fields)])

    def test_every_kind_overruns_its_tables(self):
        objs = hostile.hostile_objects(self.objects(), {"own_model"})
        by_name = {name: (data, fields) for name, data, fields in objs}
        pointers = {(name, f[0]): f[3][0] for name, (_, fields) in by_name.items() for f in fields
                    if f[2] == POINTER}
        # The skeleton claims more joints than its table (or any) holds.
        self.assertEqual(by_name["arm_skeleton"][0][0], hostile.HOSTILE_JOINTS)
        # No list ends: the store's and the program's registered one.
        end = struct.pack(">IIII", 0xDF000000, 0, 0, 0)
        for name in (store_piece(stores.GFX, "arm"), "own_model", "parts"):
            data = by_name[name][0]
            self.assertNotIn(end, [data[i:i + 16] for i in range(0, len(data), 16)], name)
        self.assertEqual(by_name["raw_mode"][0], struct.pack(">IIII", 0xE7000000, 0, 0xE7000000, 0))
        # The animations read their keys from the last key of the store, as
        # many as a count holds; the still one now keys the root's x.
        for name in ("still", "keyed"):
            self.assertEqual(pointers[(name, 8)], hostile.KEY_TAIL)
            counts = by_name[store_piece(stores.KEY, name + "_counts")][0]
            self.assertEqual(struct.unpack(">h", counts[:2])[0], hostile.KEY_COUNT)
        self.assertEqual(by_name[store_piece(stores.ANIME_FLAG, "still")][0][0], 0x20)
        self.assertEqual(pointers[("pair", 48)], hostile.KEY_TAIL)
        self.assertEqual(pointers[("pair", 40 + 16)], store_piece(stores.KEY, "second_counts"))
        # The colour and texture records and the scroll entry point at the
        # store's last bytes, with counts those cannot hold.
        glow, flip = store_piece(stores.EVW, "glow"), store_piece(stores.EVW, "flip")
        for offset in (8, 16, 24):
            self.assertEqual(pointers[(glow, offset)], hostile.EVW_TAIL)
        self.assertEqual(struct.unpack_from(">H", by_name[glow][0], 2)[0], hostile.COLREG_KEYS)
        self.assertEqual(pointers[(flip, 8)], hostile.EVW_TAIL)
        self.assertEqual(pointers[(flip, 16)], hostile.EVW_TAIL)
        self.assertEqual(struct.unpack_from(">H", by_name[flip][0], 0)[0], hostile.TEXANIME_FRAMES)
        self.assertEqual(pointers[("anime", 8)], hostile.EVW_TAIL)
        self.assertEqual(pointers[("anime", 24)], glow)

    def test_the_tails_end_where_their_stores_do(self):
        objs = hostile.hostile_objects(self.objects(), set())
        syms = symbols(arm_skeleton=(0x8000, 16), still=(0x9000, 40), keyed=(0xA000, 40), anime=(0xB000, 48),
                       own_model=(0xC000, 32), pair=(0xD000, 80), parts=(0xE000, 48), raw_mode=(0xF000, 16))
        _, records = layout(objs, syms)
        dests = {dest: length for _, _, _, _, _, length, dest in records}
        for store, tail in ((stores.KEY, hostile.KEY_TAIL), (stores.EVW, hostile.EVW_TAIL)):
            at, size = syms[store]
            data = next(d for name, d, _ in objs if name == tail)
            self.assertEqual(dests.get(at + size - len(data)), len(data), tail)
        with self.assertRaisesRegex(FixtureError, "the store disc_key_store holds"):
            layout(objs + [(store_piece(stores.KEY, "after"), bytes(2), None)], syms)


def disc_models_gfx(w0):
    return struct.pack(">IIII", w0, 0, 0, 0)


if __name__ == "__main__":
    unittest.main()
