"""The end-to-end fixture builder: it refuses a program whose objects it does
not match, naming the object, and its map writes only inside the objects."""
import math
import os
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402


def fake_symbols():
    """A symbol table that fits the fixture: each object at its own address
    with exactly its data's size."""
    symbols = {fixture.ANCHOR: (0x1000, 4)}
    address = 0x20000
    for name, data, _ in fixture.objects():
        symbols[name] = (address, len(data))
        address += (len(data) + 0xFFF) & ~0xFFF
    return symbols


def map_records(relmap):
    magic, _, count, anchor = struct.unpack_from("<4sIII", relmap)
    assert magic == b"RELO"
    return anchor, [struct.unpack_from("<BBBBIII", relmap, 16 + 16 * i) for i in range(count)]


class FixtureRefusals(unittest.TestCase):
    def test_a_missing_or_resized_object_is_named(self):
        cases = [
            ("pact2_key_data", "renamed", None),
            ("title_demo_actor", "drifted", 1027),
            ("ZUTResFONT_Ascfont_fix12", "drifted", 16768),
            (fixture.ANCHOR, "renamed", None),
        ]
        for name, change, size in cases:
            with self.subTest(name=name, change=change):
                symbols = fake_symbols()
                if size is None:
                    symbols["%s_old" % name] = symbols.pop(name)
                else:
                    symbols[name] = (symbols[name][0], size)
                with self.assertRaises(fixture.FixtureError) as caught:
                    fixture.layout(fixture.objects(), symbols)
                self.assertIn(name, str(caught.exception))

    def test_the_command_line_names_the_object_and_fails(self):
        # A stand-in for nm that lists every object but one.
        with tempfile.TemporaryDirectory() as tmp:
            nm = os.path.join(tmp, "nm")
            lines = ["%s D %x %x" % (n, a, s) for n, (a, s) in fake_symbols().items() if n != "pact4_head_table"]
            with open(nm, "w") as f:
                f.write("#!/bin/sh\ncat <<'EOF'\n%s\nEOF\n" % "\n".join(lines))
            os.chmod(nm, os.stat(nm).st_mode | stat.S_IEXEC)
            out = os.path.join(tmp, "out")
            r = subprocess.run([sys.executable, os.path.join(TOOLS, "make_e2e_disc.py"), "prog",
                                out + ".iso", out + ".relmap", "--nm", nm], capture_output=True, text=True)
            self.assertEqual(r.returncode, 2)
            self.assertIn("pact4_head_table", r.stderr)
            self.assertFalse(os.path.exists(out + ".relmap"))


class FixturePointers(unittest.TestCase):
    """A pointer field holds the section address of its target's byte, and
    is refused when it names a place the map does not write."""

    OBJS = [("table", bytes(32), [(0, 16, fixture.HALF)]),
            ("holder", bytes(16), [(0, 8, fixture.WORD), (8, 8, fixture.POINTER, ("table", 6))])]

    def symbols(self, objs):
        symbols = {fixture.ANCHOR: (0x1000, 4)}
        for i, (name, data, _) in enumerate(objs):
            symbols[name] = (0x20000 + 0x1000 * i, len(data))
        return symbols

    def test_the_section_holds_the_targets_address(self):
        section, records = fixture.layout(self.OBJS, self.symbols(self.OBJS))
        pointer = [r for r in records if r[2] == fixture.POINTER]
        self.assertEqual(len(pointer), 1)
        _, _, _, _, source, size, dest = pointer[0]
        self.assertEqual((size, dest), (8, 0x21008))
        address, high = struct.unpack_from(">II", section, source - fixture.DATA_BASE)
        self.assertEqual((address, high), (fixture.DATA_BASE + 6, 0))
        # The program finds it in the table's record.
        table = [r for r in records if r[6] == 0x20000][0]
        self.assertTrue(table[4] <= address < table[4] + table[5])

    def test_a_place_no_record_covers_or_no_object_holds_is_refused(self):
        cases = [("past the table's record", ("table", 16)), ("past the table", ("table", 32)),
                 ("an object not on the disc", ("nowhere", 0))]
        for what, target in cases:
            with self.subTest(what=what):
                objs = [self.OBJS[0], ("holder", bytes(16), [(8, 8, fixture.POINTER, target)])]
                with self.assertRaises(fixture.FixtureError) as caught:
                    fixture.layout(objs, self.symbols(objs))
                self.assertIn("holder", str(caught.exception))
        objs = [self.OBJS[0], ("holder", bytes(16), [(8, 4, fixture.POINTER, ("table", 0))])]
        with self.assertRaises(fixture.FixtureError):
            fixture.layout(objs, self.symbols(objs))


class FixtureMap(unittest.TestCase):
    def symbols(self):
        program = os.environ.get("PI_E2E_PROGRAM")
        return fixture.read_symbols(program) if program else fake_symbols()

    def test_records_lie_inside_their_objects_and_carry_their_bytes(self):
        symbols = self.symbols()
        objs = fixture.objects()
        section, records = fixture.layout(objs, symbols)
        relmap = fixture.make_relmap.build(records, symbols[fixture.ANCHOR][0])
        anchor, read = map_records(relmap)
        self.assertEqual(anchor, symbols[fixture.ANCHOR][0] & 0xFFFFFFFF)
        self.assertEqual(read, records)
        by_dest = {}
        for name, data, _ in objs:
            by_dest[name] = (symbols[name][0] & 0xFFFFFFFF, len(data), data)
        covered = {name: 0 for name in by_dest}
        for module, _, kind, flags, source, size, dest in read:
            self.assertEqual((module, flags), (0, 1))
            owner = [n for n, (a, s, _) in by_dest.items() if a <= dest and dest + size <= a + s]
            self.assertEqual(len(owner), 1, "record at %#x of %d bytes" % (dest, size))
            address, length, data = by_dest[owner[0]]
            offset = dest - address
            # The source holds the object's own big-endian bytes at the same
            # offset, inside the data section.
            start = source - fixture.DATA_BASE
            self.assertTrue(0 <= start and start + size <= len(section))
            self.assertEqual(section[start:start + size], data[offset:offset + size], owner[0])
            width = {1: 2, 2: 4}.get(kind, 1)
            self.assertEqual(size % width, 0, owner[0])
            covered[owner[0]] += size
        # Every object is written whole, and those the boot swaps itself are
        # copied raw.
        for name, (_, length, _) in by_dest.items():
            self.assertEqual(covered[name], length, name)
        raw = {name for name, _, fields in objs if fields is None}
        self.assertIn("ZUTResFONT_Ascfont_fix12", raw)
        self.assertTrue({"pact%d_key_data" % n for n in range(5)} <= raw)

    def test_the_disc_carries_the_data_section(self):
        symbols = fake_symbols()
        with tempfile.TemporaryDirectory() as tmp:
            nm = os.path.join(tmp, "nm")
            with open(nm, "w") as f:
                f.write("#!/bin/sh\ncat <<'EOF'\n%s\nEOF\n" % "\n".join(
                    "%s B %x %x" % (n, a, s) for n, (a, s) in symbols.items()))
            os.chmod(nm, os.stat(nm).st_mode | stat.S_IEXEC)
            iso, _ = fixture.build("prog", nm=nm)
        section, _ = fixture.layout(fixture.objects(), symbols)
        dol = struct.unpack_from(">I", iso, 0x420)[0]
        offset = struct.unpack_from(">I", iso, dol + 7 * 4)[0]
        address = struct.unpack_from(">I", iso, dol + 0x48 + 7 * 4)[0]
        size = struct.unpack_from(">I", iso, dol + 0x90 + 7 * 4)[0]
        self.assertEqual((address, size), (fixture.DATA_BASE, len(section)))
        self.assertEqual(iso[dol + offset:dol + offset + size], section)


class CommandAndImport(unittest.TestCase):
    """The disc a stage plays on is the one `make demo` and the command line
    make: every variant's disc and map are the same bytes whether the builder
    runs as a command or is imported, and the module has nothing after its
    main guard that an import would run and a command would not."""

    def test_nothing_follows_the_main_guard(self):
        with open(fixture.__file__) as f:
            lines = f.read().rstrip("\n").split("\n")
        at = lines.index('if __name__ == "__main__":')
        self.assertEqual([l for l in lines[at + 1:] if l.strip()], ["    sys.exit(main(sys.argv[1:]))"])

    def test_every_variant_is_one_entry_and_builds_alike_both_ways(self):
        program = os.environ.get("PI_E2E_PROGRAM")
        if not program:
            self.skipTest("PI_E2E_PROGRAM names no program to build the discs for")
        for name, variant in fixture.VARIANTS.items():
            self.assertIsInstance(variant, fixture.Variant, name)
        variants = [None] + sorted(fixture.VARIANTS)
        script = os.path.join(TOOLS, "make_e2e_disc.py")
        with tempfile.TemporaryDirectory() as tmp:
            def command(variant):
                out = os.path.join(tmp, variant or "base")
                args = [sys.executable, script, program, out + ".iso", out + ".relmap"]
                args += ["--variant", variant] if variant else []
                return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            running = {}
            pending = list(variants)
            width = max(1, min(8, os.cpu_count() or 1))
            while pending or running:
                while pending and len(running) < width:
                    variant = pending.pop(0)
                    running[variant] = command(variant)
                variant = next(iter(running))
                proc = running.pop(variant)
                _, err = proc.communicate()
                with self.subTest(variant=variant):
                    self.assertEqual(proc.returncode, 0, err.decode(errors="replace"))
                    out = os.path.join(tmp, variant or "base")
                    iso, relmap = fixture.build(program, variant=variant)
                    with open(out + ".iso", "rb") as f:
                        self.assertTrue(f.read() == iso, "the disc differs")
                    with open(out + ".relmap", "rb") as f:
                        self.assertTrue(f.read() == relmap, "the map differs")


class MinimapTiles(unittest.TestCase):
    def pixel(self, tile, x, y):
        byte = tile[((y // 8 * 4 + x // 8) * 8 + y % 8) * 4 + x % 8 // 2]
        return byte & 15 if x % 2 else byte >> 4

    def test_every_declared_tile_is_filled_raw_and_no_two_are_alike(self):
        symbols = fake_symbols()
        names = ["kan_tizu_t%d_TA_tex_txt" % i for i in range(69)]
        for i, name in enumerate(names):
            symbols[name] = (0x900000 + 0x1000 * i, 512)
        symbols["kan_tizu_t1_TA_pal"] = (0x800000, 32)  # not a tile
        tiles = fixture.minimap_tiles(symbols)
        self.assertEqual([name for name, _, _ in tiles], sorted(names))
        self.assertTrue(all(len(data) == 512 and fields is None for _, data, fields in tiles))
        pictures = {tuple(self.pixel(data, x, y) for y in range(32) for x in range(32)) for _, data, _ in tiles}
        self.assertEqual(len(pictures), 69)
        # The first: ground 1 with a band of 15 over rows 0-3; the 17th: ground 2,
        # band 14 over rows 4-7.
        first, seventeenth = tiles[0][1], tiles[16][1]
        self.assertEqual([self.pixel(first, x, y) for x, y in ((9, 3), (31, 4), (0, 31))], [15, 1, 1])
        self.assertEqual([self.pixel(seventeenth, x, y) for x, y in ((0, 3), (17, 4), (30, 7), (31, 8))],
                         [2, 14, 14, 2])
        # They lie in the section with the other objects.
        section, records = fixture.layout(fixture.objects() + tiles, symbols)
        self.assertIn(tiles[5][1], section)


class DemoTownData(unittest.TestCase):
    def test_the_layout_file_holds_the_room_and_the_demo_block_with_its_buildings(self):
        data = fixture.layout_file()
        self.assertEqual(len(data), 3 * fixture.LAYOUT_RECORD_SIZE)
        self.assertEqual(data[:fixture.LAYOUT_RECORD_SIZE], fixture.room_layout_file())
        # The plain blocks' layout comes last, with nothing on it.
        plain, *items = struct.unpack_from(">H256H", data, 2 * fixture.LAYOUT_RECORD_SIZE)
        self.assertEqual((plain, set(items)), (fixture.PLAIN_LAYOUT, {0}))
        layout, *items = struct.unpack_from(">H256H", data, fixture.LAYOUT_RECORD_SIZE)
        self.assertEqual(layout, 204)
        placed = {(u % 16, u // 16): it for u, it in enumerate(items) if it}
        self.assertEqual(placed, {(4, 12): 0x5804, (8, 12): 0x5000, (11, 12): 0x5808})
        # Block (3, 1) starts at x 1920, z 640; the shop and the post office
        # stand 20 west and 20 south of their unit centres.
        self.assertEqual(sorted(fixture.demo_structure_places()), [(0x5000, 2260, 1140), (0x5804, 2080, 1160), (0x5808, 2360, 1160)])


class RoomStageData(unittest.TestCase):
    def test_the_player_select_block_holds_a_console_a_lamp_and_two_plain_pieces(self):
        record = fixture.room_layout_file()
        self.assertEqual(len(record), fixture.LAYOUT_RECORD_SIZE)
        layout, *items = struct.unpack_from(">H256H", record)
        self.assertEqual(layout, fixture.ROOM_LAYOUT)
        pieces = {(u % 16, u // 16): it for u, it in enumerate(items) if it}
        self.assertEqual(sorted(pieces), sorted(fixture.ROOM_PIECE_UNITS))
        # The room builds the first three in unit order: the console and the
        # lamp among them.
        in_order = [pieces[u] for u in sorted(pieces, key=lambda u: (u[1], u[0]))]
        self.assertEqual(in_order, [0x1000 + 4 * 890, 0x1000 + 4 * 355, 0x1000 + 4 * fixture.ROOM_PIECE,
                                    0x1000 + 4 * fixture.ROOM_PIECE])
        self.assertTrue(all(1 <= x <= 14 and 1 <= z <= 14 for x, z in pieces))
        rows, fields = fixture.room_profile_rows()
        for index, flags in ((fixture.ROOM_PIECE, 0), (355, 0), (890, 0x800)):
            height, scale, shape, got_flags = struct.unpack_from(">ffB5xH", rows, 16 * index)
            self.assertEqual((height, shape, got_flags), (40.0, 4, flags), index)
            self.assertAlmostEqual(scale, 0.01)
        converted = {(o, n): kind for o, n, kind in fields if kind != fixture.RAW}
        want = {}
        for index in (fixture.ROOM_PIECE, 355, 890):
            at = 16 * index
            want[(at, 8)] = fixture.WORD
            want[(at + 14, 2)] = fixture.HALF
        self.assertEqual(converted, want)
        self.assertEqual(sum(n for _, n, _ in fields), len(rows))
        ends = [o + n for o, n, _ in sorted(fields)]
        self.assertEqual([o for o, _, _ in sorted(fields)][1:], ends[:-1], "the fields tile the rows")

    def test_the_player_select_combination_is_in_the_discs_order(self):
        # The boot converts the table's 16-bit fields and the count from the
        # disc's big-endian order, so both are written big-endian.
        table = fixture.room_combi_table()
        (count,) = struct.unpack(">I", fixture.room_combi_count())
        self.assertGreater(count, fixture.ROOM_COMBI)
        self.assertLessEqual(count, len(table) // 6)
        bg, layout = struct.unpack_from(">HH", table, 6 * fixture.ROOM_COMBI)
        self.assertEqual((bg, layout), (0, fixture.ROOM_LAYOUT))
        ctrl = fixture.room_ctrl_actors()
        n, *names = struct.unpack(">I32h", ctrl)
        self.assertEqual(names[:n], [11, 89, 1, 33])

    def test_every_word_of_the_title_towns_saved_map_is_in_the_table(self):
        # The saved title town uses words up to 0xFD: each a plain block of
        # type 0, which no town generation draws; the count ends after them.
        table = fixture.room_combi_table()
        (count,) = struct.unpack(">I", fixture.room_combi_count())
        self.assertGreater(count, 0xFD)
        self.assertLessEqual(count, len(table) // 6)
        for word in (fixture.ROOM_COMBI + 1, 0xC9, 0xFD, count - 1):
            self.assertEqual(struct.unpack_from(">HHb", table, 6 * word), (0, fixture.PLAIN_LAYOUT, 0), hex(word))
        if count < len(table) // 6:
            self.assertEqual(struct.unpack_from(">HHb", table, 6 * count), (0, 0, 0))

    def test_the_secret_base_field_names_a_combination_of_the_table(self):
        # Scene 52's one block names the last combination: within the count,
        # the plain ground and the empty layout.
        table = fixture.room_combi_table()
        (count,) = struct.unpack(">I", fixture.room_combi_count())
        self.assertLess(fixture.SECRET_BASE_COMBI, count)
        self.assertEqual(struct.unpack_from(">HHb", table, 6 * fixture.SECRET_BASE_COMBI), (0, fixture.PLAIN_LAYOUT, 0))




class RoomModelData(unittest.TestCase):
    def commands(self, data):
        return [struct.unpack_from(">IIII", data, 16 * i) for i in range(len(data) // 16)]

    def test_stand_in_lists_fill_the_object_and_end(self):
        for data, fields in (fixture.floor_list(), fixture.tv_screen_list()):
            self.assertEqual(len(data), 16 * fixture.DISPLAY_LIST_RECORDS)
            self.assertEqual(fields, [(0, len(data), fixture.WORD)])
            cmds = self.commands(data)
            self.assertTrue(all(hi0 == 0 and hi1 == 0 for _, hi0, _, hi1 in cmds), "the high halves stay 0")
            words = [w0 for w0, _, _, _ in cmds]
            self.assertIn(0xDF000000, words)
            self.assertNotEqual(words[0], 0xDF000000, "a list that only ends is a missing model")
        # The screen's texture comes from segment 8.
        cmds = self.commands(fixture.tv_screen_list()[0])
        self.assertIn((0xFD100000, 0, 0x08000000, 0), cmds)

    def test_only_the_tv_disc_puts_a_television_third(self):
        self.assertIn(fixture.FLOOR_MODEL, [name for name, _, _ in fixture.objects()])
        objs = fixture.tv_objects(fixture.objects())
        names = [name for name, _, _ in objs]
        self.assertEqual(len(names), len(set(names)), "each object once")
        got = {name: data for name, data, _ in objs}
        for picture in ("front1", "front2", "front3", "front4"):
            texture = got["int_dov_tv01_%s_TA_tex_txt" % picture]
            self.assertEqual(len(texture), 2048)
            self.assertEqual(len(set(struct.unpack(">1024H", texture))), 1, "one flat colour")
        height, scale, shape, flags = struct.unpack_from(">ffB5xH", got["aMR_profile_rows"], 16 * fixture.TV_INDEX)
        self.assertEqual((shape, flags), (4, 0x1000))
        layout, *items = struct.unpack_from(">H256H", fixture.tv_layout_file())
        pieces = {(u % 16, u // 16): it for u, it in enumerate(items) if it}
        self.assertEqual(pieces[fixture.ROOM_PIECE_UNITS[2]], 0x1000 + 4 * fixture.TV_INDEX)
        self.assertEqual(fixture.room_layout_file(), fixture.layout_file()[:fixture.LAYOUT_RECORD_SIZE])


class PeopleData(unittest.TestCase):
    def commands(self, data):
        return [struct.unpack_from(">IIII", data, 16 * i) for i in range(len(data) // 16)]

    def check_model(self, data, fields):
        cmds = self.commands(data)
        # The vertex load comes first; its address is the program's: no
        # record writes the second word of the first command.
        self.assertEqual(cmds[0][0] >> 24, 0x01)
        self.assertFalse([f for f in fields if f[0] < 16 and f[0] + f[1] > 8])
        self.assertEqual(sum(n for _, n, _ in fields), len(data) - 8)
        words = [w0 for w0, _, _, _ in cmds]
        self.assertIn(0xDF000000, words)
        # Twelve triangles over the eight corners the vertex object holds.
        tris = [c for c in cmds if c[0] >> 24 == 0x06]
        corners = {(w >> s & 0xFF) // 2 for w0, _, w1, _ in tris for w in (w0, w1) for s in (0, 8, 16)}
        self.assertEqual((len(tris), corners), (6, set(range(8))))

    def test_the_rigged_player_holds_her_right_hand_ahead(self):
        objs = {name: (data, fields) for name, data, fields in fixture.rigged_player_objects()}
        table, fields = objs["mPlib_boy_joints"]
        self.assertTrue(all(off % 16 >= 8 for off, _, _ in fields), "no joint's model address is written")
        rows = [struct.unpack_from(">BB3h", table, 16 * i + 8) for i in range(fixture.PLAYER_JOINTS)]
        self.assertEqual(rows[0][0], fixture.PLAYER_JOINTS - 1, "every other joint is the root's child")
        self.assertTrue(all(r[0] == 0 for r in rows[1:]))
        # The right hand well ahead of her: a float hanging there stays
        # clear of her own cylinder (radius 20, the float's 8).
        x, y, z = (v / 100.0 for v in rows[20][2:])
        self.assertGreater(math.hypot(x, z), 28.0)
        self.assertGreater(y, 0.0)

    def test_the_people_variants_dress_the_player_and_their_npcs(self):
        for variant in fixture.PEOPLE_VARIANTS:
            with self.subTest(variant):
                objs = fixture.with_people(fixture.VARIANTS[variant][0](fixture.objects()))
                got = {name: (data, fields) for name, data, fields in objs}
                self.assertEqual(len(got), len(objs), "each object once")
                self.check_model(*got["mPlib_body_model"])
                vertices, fields = got["mPlib_body_model_v"]
                self.assertEqual(fields, [(0, len(vertices), fixture.VERTEX)])
                # The creature stages' player has every joint (her hands);
                # the others the root and the body.
                own = {name for name, _, _ in fixture.VARIANTS[variant][0](fixture.objects())}
                joints = fixture.PLAYER_JOINTS if set(fixture.PLAYER_SKELETONS) <= own else 2
                for name in fixture.PLAYER_SKELETONS:
                    data, fields = got[name]
                    self.assertEqual((data[:2], fields), (bytes([joints, 1]), [(0, 2, fixture.RAW)]),
                                     "the counts only: the joint table's address is the program's")
                table, fields = got["mPlib_boy_joints"]
                self.assertTrue(all(off % 16 >= 8 for off, _, _ in fields), "no joint's model address is written")
                if "aNPC_disc_skeleton" not in got:
                    self.assertNotIn("aNPC_disc_model", got)
                    continue
                self.check_model(*got["aNPC_disc_model"])
                skeleton = got["aNPC_disc_skeleton"][0]
                worn = [j for j in range(skeleton[0]) if skeleton[2 + 8 * j + 1] & fixture.NPC_JOINT_MODEL_FLAG]
                self.assertEqual(worn, [fixture.NPC_MODEL_JOINT])
                # Each used draw row's looks list sets its own colour.
                draw = got["aNPC_disc_draw_table"][0]
                looks = self.commands(got["aNPC_disc_looks"][0])
                colours = {}
                for row in range(len(draw) // 8):
                    first = looks[fixture.LOOKS_COMMANDS * row]
                    if struct.unpack_from(">H", draw, 8 * row)[0] == 0:
                        self.assertEqual(first, (0, 0, 0, 0))
                        continue
                    self.assertEqual(first[0], 0xFA000000)
                    self.assertEqual(looks[fixture.LOOKS_COMMANDS * row + 1][0], 0xDF000000)
                    colours[row] = first[2] >> 8
                self.assertEqual(len(set(colours.values())), len(colours), "one colour each")
                rgb = {(c >> 16, c >> 8 & 0xFF, c & 0xFF) for c in colours.values()}
                self.assertNotIn(fixture.PLAYER_COLOUR, rgb)
                self.assertEqual(set(fixture.people_colours(objs).values()) - {fixture.PLAYER_COLOUR}, rgb)

    def test_the_town_stages_villagers_wear_the_people_skeleton(self):
        # The town discs of the card's stages carry the one skeleton and
        # animation table the new town's people wear, so their villagers
        # are dressed; the aquarium's shows her figure.
        models = {name: data for name, data, _ in fixture.new_game_model_objects()}
        for variant in ("sights", "show", "harvest", "snow", "sign", "tune_link", "continue", "aquarium"):
            with self.subTest(variant):
                objs = fixture.with_people(fixture.VARIANTS[variant][0](fixture.objects()))
                got = {name: data for name, data, _ in objs}
                self.assertIn("mPlib_body_model", got)
                if variant == "aquarium":
                    continue
                self.assertEqual(got["aNPC_disc_anime_table"], models["aNPC_disc_anime_table"])
                # The snow town's villager wears a hat: its skeleton has the
                # hat's joint, one tree from the root, at the hat's height.
                if variant == "snow":
                    skeleton = fixture.new_game_skeleton(fixture.HAT_SKELETON)[0]
                    count = skeleton[0]
                    self.assertEqual(count, fixture.HAT_JOINT + 1)
                    self.assertEqual(sum(skeleton[2 + 8 * j] for j in range(count)), count - 1)
                    self.assertEqual(struct.unpack_from(">3h", skeleton, 2 + 8 * fixture.HAT_JOINT + 2),
                                     (0, int(fixture.HAT_HEIGHT * 100), 0))
                else:
                    skeleton = models["aNPC_disc_skeleton"]
                worn = bytearray(skeleton)
                worn[2 + 8 * fixture.NPC_MODEL_JOINT + 1] |= fixture.NPC_JOINT_MODEL_FLAG
                self.assertEqual(got["aNPC_disc_skeleton"], bytes(worn))
                self.assertIn("aNPC_disc_model", got)

    def test_the_box_is_closed_and_its_records_leave_only_the_addresses(self):
        # Each of the six faces of the box is two triangles of its own four
        # corners.
        corners = fixture.box_vertices(fixture.NPC_BOX)
        self.assertEqual(len(set(corners)), 8)
        faces = {}
        for tri in fixture.BOX_TRIANGLES:
            points = [corners[v] for v in tri]
            shared = [(axis, points[0][axis]) for axis in range(3) if len({p[axis] for p in points}) == 1]
            self.assertEqual(len(shared), 1, tri)
            faces.setdefault(shared[0], set()).update(tri)
        self.assertEqual(len(faces), 6)
        self.assertTrue(all(len(v) == 4 for v in faces.values()))
        # The list's records: every byte but the vertex address; the joint
        # tables': every byte but each joint's model address.
        data, fields = fixture.model_list(fixture.disc_models.set_prim(fixture.PLAYER_COLOUR))
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, set(range(len(data))) - set(range(8, 16)))
        table, fields = dict((n, (d, f)) for n, d, f in fixture.player_model_objects())["mPlib_boy_joints"]
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(table)) if b % 16 >= 8})
        # The player's skeleton: the root with the body as its one child.
        rows = [table[16 * i + 8:16 * i + 10] for i in range(2)]
        self.assertEqual(rows, [bytes([1, 0]), bytes([0, 0])])

    def test_other_discs_keep_their_people_bare(self):
        for objs in (fixture.objects(), fixture.tv_objects(fixture.objects())):
            names = {name for name, _, _ in objs}
            self.assertFalse(names & {"mPlib_body_model", "aNPC_disc_model", "cKF_bs_r_boy_1"})


def i4_texel(data, width, x, y):
    """Texel (x, y) of a tiled 4-bit intensity image."""
    byte = data[((y // 8 * (width // 8) + x // 8) * 8 + y % 8) * 4 + x % 8 // 2]
    return byte >> 4 if x % 2 == 0 else byte & 15


class TextData(unittest.TestCase):
    def glyph_texels(self, image, width, left, top):
        """The set texels of the 5 x 7 box at (left, top)."""
        return {(x, y) for x in range(fixture.FACE_W) for y in range(fixture.FACE_H)
                if i4_texel(image, width, left + x, top + y)}

    def test_the_message_font_holds_each_ascii_glyph_in_its_cell(self):
        font = fixture.message_font()
        self.assertEqual(len(font), 384 * 512 // 2)
        ox, oy = fixture.MSG_GLYPH_ORIGIN
        # 'A' in cell (1, 4), 'g' in cell (7, 6), '~' in cell (14, 7).
        for code in (0x41, 0x67, 0x7E):
            left, top = 24 * (code % 16) + ox, 32 * (code // 16) + oy
            self.assertEqual(self.glyph_texels(font, 384, left, top), set(fixture.glyph_ink(code)), chr(code))
        # 'A': a bar across its middle, open at the bottom centre.
        self.assertIn((2, 4), fixture.glyph_ink(0x41))
        self.assertNotIn((2, 6), fixture.glyph_ink(0x41))
        # A space, the codes past ASCII and the rest of each cell stay empty.
        for code in (0x20, 0x7F, 0x80, 0xCD, 0xFF):
            cell = {(x, y) for x in range(24) for y in range(32)
                    if i4_texel(font, 384, 24 * (code % 16) + x, 32 * (code // 16) + y)}
            self.assertEqual(cell, set(), hex(code))
        self.assertEqual(sum(1 for y in range(32) for x in range(24) if i4_texel(font, 384, 24 + x, 128 + y)),
                         len(fixture.glyph_ink(0x41)))

    def test_a_line_covers_its_glyphs_two_pixels_a_texel(self):
        # 'I' then '-': the second code starts eight units on; a unit is two
        # pixels on the screen, so each glyph texel is a 2 x 2 square.
        ink = fixture.message_line_ink(b"I-", 10, 20)
        ox, oy = fixture.MSG_GLYPH_ORIGIN
        want = set()
        for i, code in enumerate(b"I-"):
            for gx, gy in fixture.glyph_ink(code):
                x, y = 2 * (10 + 8 * i + ox + gx), 2 * (20 + oy + gy)
                want |= {(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)}
        self.assertEqual(ink, want)
        self.assertEqual(len(fixture.message_line_ink(b"I", 0, 0, 0.5)), len(fixture.glyph_ink(ord("I"))))

    def test_the_marks_the_panel_and_the_tables(self):
        marks = fixture.message_marks()
        cell = 24 * 32 // 2
        self.assertEqual(len(marks), 5 * cell)
        bar = marks[2 * cell:3 * cell]
        self.assertTrue(i4_texel(bar, 24, 1, 8) and not i4_texel(bar, 24, 8, 8))
        self.assertEqual(len({marks[i * cell:(i + 1) * cell] for i in range(5)}), 5)
        panel = fixture.panel_image(64, 32)
        self.assertEqual([i4_texel(panel, 64, x, y) for x, y in ((0, 0), (63, 31), (0, 16), (32, 16), (32, 0))],
                         [0, 0, 15, 13, 15])
        objs = {name: data for name, data, _ in fixture.text_objects()}
        self.assertEqual(objs["mFont_width_table"], bytes([8]) * 256)
        self.assertEqual(objs["FONT_tex_font1"], objs["FONT_tex_font2"])

    def test_the_system_font_draws_its_glyphs(self):
        font = fixture.system_font()
        # The page follows the block's 8-byte header and its 24 bytes of fields.
        page = font[font.index(b"GLY1") + 32:]
        # Glyph k of the page is code 0x20 + k, 21 cells of 12 a row.
        for code in (0x41, 0x7A):
            k = code - 0x20
            left, top = 12 * (k % 21) + 3, 12 * (k // 21) + 2
            self.assertEqual(self.glyph_texels(page, 256, left, top), set(fixture.glyph_ink(code)), chr(code))

    def test_the_disc_carries_every_message_resource_once(self):
        res = fixture.with_message_data([("fgdata.bin", b"layouts"), ("msg.bin", b"old"), ("mail.bin", b"old")], {}, None)
        names = [name for name, _ in res]
        self.assertEqual(names[:3], ["fgdata.bin", "msg.bin", "mail.bin"])
        self.assertEqual(sorted(names[1:]), sorted(["msg.bin", "msg_color.bmc", "mail.bin", "maila.bin", "mailb.bin",
                                                    "mailc.bin", "ps.bin", "psz.bin", "select.bin", "string.bin",
                                                    "superz.bin", "super.bin"]))
        self.assertNotIn(b"old", [data for _, data in res])

    def test_the_map_and_editor_texts_fill_their_objects(self):
        objs = {name: data for name, data, _ in fixture.map_objects() + fixture.editor_objects()}
        self.assertEqual(objs["_ZL14mMP_label_shop"], b"Shp")
        self.assertEqual(objs["akiya_str"], b"Empty ")
        self.assertEqual(objs["_ZL16mLE_player_title"], b"Name:   ")
        self.assertEqual(objs["pluss_bridge"], bytes([255]) * 256)


class NewGameStageData(unittest.TestCase):
    def test_only_the_new_game_disc_puts_the_host_in_the_player_select_room(self):
        plain = {name: data for name, data, _ in fixture.objects()}
        self.assertNotIn("player_select_actor", plain, "the sandbox room stays empty")
        objs = fixture.new_game_objects(fixture.objects())
        names = [name for name, _, _ in objs]
        self.assertEqual(len(names), len(set(names)), "each object once")
        got = {name: data for name, data, _ in objs}
        count, profile, x, y, z = struct.unpack_from(">I4h", got["player_select_actor"])
        self.assertEqual((count, profile), (1, 101))
        # In front of the player, who faces +z from (240, 400).
        self.assertEqual((x, z), (240, 480))
        count, *names32 = struct.unpack(">I32h", got["player_select_ctrl_actor"])
        self.assertEqual(names32[:count], fixture.ROOM_PROFILES + fixture.FIELD_ITEM_PROFILES + [34])
        rows = [struct.unpack_from(">HhHH", got["aNPC_disc_draw_table"], 8 * i) for i in range(64)]
        self.assertIn((0xD018, 1, 0xFFFF, 0xFFFF), rows)
        self.assertEqual(rows[:len(fixture.DEMO_VILLAGERS)],
                         [struct.unpack(">HhHH", r) for r in
                          [fixture.npc_draw_table()[0][8 * i:8 * i + 8] for i in range(len(fixture.DEMO_VILLAGERS))]])

    def test_the_hosts_question_answers_into_a_last_line(self):
        texts = fixture.new_game_messages()
        code = fixture.make_msg_archive.code
        question = texts[2503]
        self.assertIn(code("SET_CONTINUE", 2504 >> 8, 2504 & 0xFF), question)
        self.assertEqual(question.count(bytes([0x7F, fixture.make_msg_archive.CODES["CHOICE_ADD"][0]])), 2)
        self.assertTrue(question.endswith(code("CONTINUE")))
        self.assertTrue(texts[2504].endswith(code("END")))

    def test_the_carriage_holds_the_guide_and_leads_to_the_station(self):
        got = {name: (data, fields) for name, data, fields in fixture.new_game_objects(fixture.objects())}
        actors = got["start_demo1_actor"][0]
        count, = struct.unpack_from(">I", actors)
        records = [struct.unpack_from(">8h", actors, 4 + 16 * i) for i in range(count)]
        self.assertEqual([(r[0], r[5]) for r in records], [(57, 0), (19, 0)], "the guide faces +z")
        count, *names = struct.unpack(">I32h", got["start_demo1_ctrl_actor"][0])
        self.assertEqual(names[:count], [32, fixture.TOOLS_PROFILE, fixture.LAMP_LIGHT_PROFILE],
                         "the engine, the phone's maker and the carriage's lamp")
        doors, fields = got["start_demo1_door"]
        count, scene = struct.unpack_from(">Ii", doors)
        self.assertEqual((count, scene), (1, 7))
        self.assertEqual(struct.unpack_from(">3h", doors, 4 + 8), (2180, 0, 820))
        self.assertEqual(sum(n for _, n, _ in fields), len(doors), "the fields cover the doors")
        rows = [struct.unpack_from(">H", fixture.new_game_draw_table()[0], 8 * i)[0] for i in range(64)]
        self.assertIn(0xD004, rows)

    def test_the_new_game_npcs_wear_a_skeleton_and_animations_that_end(self):
        plain = {name for name, _, _ in fixture.objects()}
        self.assertFalse({"aNPC_disc_anime_table", "aNPC_disc_skeleton"} & plain, "other stages' NPCs stay bare")
        got = {name: (data, fields) for name, data, fields in fixture.new_game_objects(fixture.objects())}
        anime, fields = got["aNPC_disc_anime_table"]
        self.assertEqual(len(anime), 4 * 252)
        self.assertEqual(fields, [(0, len(anime), fixture.HALF)], "two halves a row")
        rows = [struct.unpack_from(">hH", anime, 4 * n) for n in range(252)]
        # (number, a frame a step waits for or 0, repeats)
        for n, frame, loop in [(57, 20, 0), (58, 0, 0), (60, 0, 0), (61, 22, 0), (62, 9, 0), (63, 0, 0),
                               (64, 0, 0), (66, 0, 0), (1, 0, 1), (6, 0, 1), (22, 0, 1), (23, 0, 1), (59, 0, 1),
                               (65, 0, 1)]:
            frames, repeats = rows[n]
            self.assertGreater(frames, max(frame, 1), n)
            self.assertEqual(repeats, loop, n)
        self.assertEqual(sum(1 for r in rows if r[0]), len(fixture.NEW_GAME_ANIMES))
        skeleton, fields = got["aNPC_disc_skeleton"]
        self.assertEqual(len(skeleton), 2 + 8 * fixture.NPC_DISC_JOINTS)
        self.assertEqual(sum(n for _, n, _ in fields), len(skeleton), "the fields cover the skeleton")
        count = skeleton[0]
        children = [skeleton[2 + 8 * j] for j in range(count)]
        self.assertEqual(count, 3)
        self.assertEqual(sum(children), count - 1, "one tree from the root")

    def test_the_interview_waits_find_their_cues_and_choices(self):
        texts = fixture.carriage_messages()
        code, u16 = fixture.make_msg_archive.code, fixture.make_msg_archive.u16
        choice_add = bytes([0x7F, fixture.make_msg_archive.CODES["CHOICE_ADD"][0]])
        # message: (cue written or None, choices)
        want = {10950: (None, 2), 10951: (None, 0), 10952: (1, 0), 10954: (None, 3), 10955: (2, 2),
                10956: (1, 0), 10980: (None, 2), 10982: (1, 0), 10984: (None, 2), 10961: (1, 0)}
        for n, (cue, choices) in want.items():
            text = texts[n]
            self.assertEqual(text.count(choice_add), choices, n)
            if cue is not None:
                self.assertIn(code("ORDER", 4, 9, *u16(cue)), text, n)
            self.assertTrue(text.endswith(code("CONTINUE")), n)
        for n in (10985, 10960, 10962):
            self.assertTrue(texts[n].endswith(code("END")), n)

class ContinueStageData(unittest.TestCase):
    def test_only_the_continue_disc_fills_the_towns_select_room_and_the_town(self):
        plain = {name for name, _, _ in fixture.objects()}
        self.assertFalse({"PLAYER_SELECT2_actor", "test_fd_npc_land_player"} & plain)
        objs = fixture.continue_objects(fixture.objects())
        names = [name for name, _, _ in objs]
        self.assertEqual(len(names), len(set(names)), "each object once")
        got = {name: data for name, data, _ in objs}
        count, profile, x, y, z = struct.unpack_from(">I4h", got["PLAYER_SELECT2_actor"])
        self.assertEqual((count, profile, x, z), (1, 102, 240, 480))
        count, profile, x, y, z = struct.unpack_from(">I4h", got["PLAYER_SELECT2_player"])
        self.assertEqual((count, profile, x, z), (1, 0, 240, 400), "the player faces the host")
        count, *names32 = struct.unpack(">I32h", got["PLAYER_SELECT2_ctrl_actor"])
        self.assertEqual(names32[:count], [34])
        count, *names32 = struct.unpack(">I32h", got["test_fd_npc_land_ctrl_actor"])
        self.assertEqual(names32[:count], [32, 119], "the villager control and the background effects")

    def test_the_hosts_lines_set_their_orders_before_they_stop(self):
        texts = fixture.continue_messages()
        code, u16 = fixture.make_msg_archive.code, fixture.make_msg_archive.u16
        base = fixture.SELECT_MSG_BASE
        menu, choice, start = texts[base], texts[base + 17], texts[base + 18]
        self.assertTrue(menu.endswith(code("CHOICE", 4, 9) + code("CONTINUE")))
        # The player choice's answer is order 6, set before the choice stops the text.
        self.assertLess(choice.index(code("ORDER", 4, 9, *u16(6))), choice.index(code("CHOICE", 255, 0)))
        # The start point (order 1) comes before the continue the window
        # waits at while the card is written; the line after it ends the talk.
        self.assertLess(start.index(code("ORDER", 4, 9, *u16(1))), start.index(code("CONTINUE")))
        self.assertIn(code("SET_CONTINUE", *u16(base + 19)), start)
        self.assertTrue(texts[base + 19].endswith(code("END")))



class SceneryData(unittest.TestCase):
    """The town's ground: every combination of the first day's and the new
    game's table finds a ground record holding a model of its kind's colour,
    the generation finds each landmark's combination, and the records'
    pointers are left to the program."""

    @staticmethod
    def combis(table):
        for n in range(len(table) // 6):
            bg, layout, block_type = struct.unpack_from(">HHb", table, 6 * n)
            if (bg, layout, block_type) != (0, 0, 0):
                yield n, bg, layout, block_type

    @staticmethod
    def model_colour(models, ground):
        """The primitive colour the ground's model sets, or None."""
        at = ground * fixture.GROUND_MODEL_GFX * 16
        for i in range(fixture.GROUND_MODEL_GFX):
            w0, _, w1, _ = struct.unpack_from(">IIII", models, at + 16 * i)
            if w0 >> 24 == 0xFA:
                return (w1 >> 24, w1 >> 16 & 255, w1 >> 8 & 255)
            if w0 >> 24 == 0xDF:
                return None
        return None

    def test_each_town_block_shows_its_kinds_ground(self):
        records, _ = fixture.town_ground_records()
        models, _ = fixture.town_ground_models()
        numbers = [struct.unpack_from(">H", records, fixture.GROUND_RECORD_SIZE * n)[0]
                   for n in range(fixture.GROUND_RECORDS)]
        self.assertEqual(numbers, list(range(fixture.GROUND_RECORDS)))
        town = [c for c in self.combis(fixture.first_day_combi_table()) if c[3] > 0]
        self.assertTrue(town)
        for n, bg, _, block_type in town:
            with self.subTest(combination=n):
                self.assertEqual(self.model_colour(models, bg), fixture.ground_colour(block_type))
        # The rooms' ground and the shop floor draw nothing of their own.
        self.assertIsNone(self.model_colour(models, 0))
        self.assertIsNone(self.model_colour(models, fixture.SHOP_FLOOR_GROUND))

    def test_the_generation_finds_every_landmark_and_no_ground_it_treats_apart(self):
        combis = list(self.combis(fixture.first_day_combi_table(landmarks=True)))
        for block_type, ground in fixture.LANDMARK_GROUNDS:
            self.assertEqual([c[3] for c in combis if c[1] == ground], [block_type])
        self.assertEqual({bg for _, bg, _, t in combis if t > 0} & fixture.SPECIAL_GROUNDS,
                         {g for _, g in fixture.LANDMARK_GROUNDS})
        # The discs whose stages make a new town hold them.
        for variant in ("new_game", "first_day"):
            disc = dict((name, data) for name, data, _ in fixture.VARIANTS[variant][0](fixture.objects()))
            self.assertEqual(disc["data_combi_table"], fixture.first_day_combi_table(landmarks=True), variant)

    def test_the_records_pointers_and_the_unused_models_are_not_written(self):
        _, fields = fixture.town_ground_records()
        size = fixture.GROUND_RECORD_SIZE
        for offset, length, _ in fields:
            a, b = offset % size, offset % size + length
            self.assertTrue(b <= fixture.GROUND_PTR_AT or a >= fixture.GROUND_PTR_END, (offset, length))
        self.assertEqual(sum(length for _, length, _ in fields),
                         fixture.GROUND_RECORDS * (size - fixture.GROUND_PTR_END + fixture.GROUND_PTR_AT))
        _, model_fields = fixture.town_ground_models()
        model = fixture.GROUND_MODEL_GFX * 16
        written = {offset // model for offset, _, _ in model_fields}
        self.assertEqual(written, set(fixture.town_grounds()))


class BuildingAndItemShapes(unittest.TestCase):
    """The houses' and the item layer's plain shapes: the skeletons' counts
    only, the joint tables and models around the program's addresses, each
    shape's boxes closed, in place and in their colours."""

    def setUp(self):
        self.objs = {name: (data, fields) for name, data, fields in fixture.scenery_objects()}

    def test_the_records_leave_the_programs_addresses(self):
        self.assertEqual(len(self.objs), len(fixture.scenery_objects()), "each object once")
        self.assertEqual(fixture.BRIDGE_SKELETONS, ["cKF_bs_r_obj_s_bridgeA", "cKF_bs_r_obj_w_bridgeA"])
        self.assertEqual(len(set(fixture.SHOP_SKELETONS)), 8)
        self.assertEqual(len(set(fixture.STATION_SKELETONS)), 6)
        self.assertEqual(fixture.POST_OFFICE_SKELETONS,
                         ["cKF_bs_r_obj_s_post_office", "cKF_bs_r_obj_w_post_office"])
        self.assertEqual(fixture.TAILOR_SKELETONS, ["cKF_bs_r_obj_s_needlework", "cKF_bs_r_obj_w_needlework"])
        # The player's house wears its body on joint 2 of 3 (its joint 1 is a reward's).
        for name in fixture.MY_HOUSE_SKELETONS:
            self.assertEqual(self.objs[name], (struct.pack(">BB14x", 3, 1), [(0, 2, fixture.RAW)]))
        for name in (fixture.HOUSE_SKELETONS + fixture.BRIDGE_SKELETONS +
                     fixture.SHOP_SKELETONS + fixture.STATION_SKELETONS + fixture.POST_OFFICE_SKELETONS +
                     fixture.TAILOR_SKELETONS + fixture.BROKER_SKELETONS + fixture.WAGON_SKELETONS +
                     fixture.LIGHTHOUSE_SKELETONS):
            self.assertEqual(self.objs[name], (struct.pack(">BB14x", 2, 1), [(0, 2, fixture.RAW)]))
        # Each building shape in colours of its own, so a picture tells them apart.
        colours = [{c for _, _, c in shape} for shape in fixture.BUILDING_SHAPES]
        self.assertEqual(len(set().union(*colours)), sum(len(c) for c in colours))
        table, fields = self.objs["aSTR_shape_joints"]
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(table)) if b % 16 >= 8})
        self.assertEqual(len(table), 16 * fixture.SHAPE_JOINTS * len(fixture.BUILDING_SHAPES))
        # Per shape the root with the body as its one child; the buildings
        # whose draws hang a part on a later joint (the mailbox's flag on
        # joint 3, within the six its pose tables hold; the cottages'
        # windows on joint 6; the moon-viewing bench's seat on joint 7) the
        # bare joints up to it, the body's children. The rows past a
        # shape's joints are bare.
        counts = {fixture.MAILBOX_COLOUR: 6, fixture.COTTAGE_MY_COLOUR: 7, fixture.COTTAGE_NPC_COLOUR: 7,
                  fixture.MOON_STAND_COLOUR: 8, fixture.MY_HOUSE_WALL: 3}
        for shape, boxes in enumerate(fixture.BUILDING_SHAPES):
            with self.subTest(shape=shape):
                count = counts.get(boxes[0][2], 2)
                self.assertEqual(len(fixture.shape_joints(shape)), count)
                rows = [table[16 * (fixture.SHAPE_JOINTS * shape + j):16 * (fixture.SHAPE_JOINTS * shape + j + 1)]
                        for j in range(fixture.SHAPE_JOINTS)]
                children = [r[8] for r in rows]
                self.assertEqual(children[:2], [1, count - 2])
                self.assertEqual(children[2:], [0] * (fixture.SHAPE_JOINTS - 2))
                self.assertEqual([r[8:] for r in rows[count:]], [bytes(8)] * (fixture.SHAPE_JOINTS - count))
        for name, shapes in (("aSTR_shape_model", fixture.BUILDING_SHAPES), ("bIT_shape_model", fixture.ITEM_SHAPES)):
            data, fields = self.objs[name]
            size = 16 * fixture.MODEL_COMMANDS
            self.assertEqual(len(data), size * len(shapes))
            written = {b for off, n, _ in fields for b in range(off, off + n)}
            self.assertEqual(written, {b for b in range(len(data)) if not 8 <= b % size < 16})
            vertices, vertex_fields = self.objs[name + "_v"]
            self.assertEqual(len(vertices), 16 * fixture.MODEL_VERTICES * len(shapes))
            self.assertEqual(sum(n for _, n, _ in vertex_fields), len(vertices))

    def test_the_other_structures_skeletons_and_the_shrines_branches(self):
        # The mailbox's skeletons draw two joints: the post and its flag.
        for names, joints, drawn in ((fixture.TRAIN_SKELETONS + fixture.BOAT_SKELETONS +
                                      fixture.TRAIN_DOOR_SKELETONS, 2, 1),
                                     (fixture.COTTAGE_SKELETONS, 7, 1), (fixture.MAILBOX_SKELETONS, 6, 2)):
            for name in names:
                self.assertEqual(self.objs[name], (struct.pack(">BB14x", joints, drawn), [(0, 2, fixture.RAW)]),
                                 name)
        # Every shape's own skeleton: its counts only, around its pointer
        # (the moon-viewing bench's eight joints reach its seat's).
        data, fields = self.objs["aSTR_shape_skeleton"]
        mailbox = fixture.shape_index(fixture.MAILBOX_COLOUR)
        self.assertEqual(data, b"".join(struct.pack(">BB14x", len(fixture.shape_joints(i)), 2 if i == mailbox else 1)
                                        for i in range(len(fixture.BUILDING_SHAPES))))
        self.assertEqual(data[16 * fixture.shape_index(fixture.MOON_STAND_COLOUR)], 8)
        self.assertEqual(fields, [(16 * i, 2, fixture.RAW) for i in range(len(fixture.BUILDING_SHAPES))])
        # The shrine's base models: the command word a branch, the address
        # (the shape's, the program's own) left as it is.
        for name in fixture.SHRINE_SHAPE_MODELS:
            data, fields = self.objs[name]
            self.assertEqual(struct.unpack(">I", data[:4])[0], 0xDE010000)
            self.assertEqual(fields, [(0, 8, fixture.WORD)])
        # The other parts' models likewise, each as long as the program's
        # object, the rest of it left alone.
        for name, length in fixture.BRANCH_SHAPE_MODELS:
            with self.subTest(name=name):
                data, fields = self.objs[name]
                self.assertEqual(len(data), 16 * length)
                self.assertEqual(struct.unpack(">I", data[:4])[0], 0xDE010000)
                self.assertEqual(fields, [(0, 8, fixture.WORD)])

    def test_each_shape_draws_its_boxes_in_their_colours(self):
        for name, shapes in (("aSTR_shape_model", fixture.BUILDING_SHAPES), ("bIT_shape_model", fixture.ITEM_SHAPES)):
            data, _ = self.objs[name]
            vertices, _ = self.objs[name + "_v"]
            for k, boxes in enumerate(shapes):
                with self.subTest(name=name, shape=k):
                    at = 16 * fixture.MODEL_COMMANDS * k
                    cmds = [struct.unpack_from(">IIII", data, at + 16 * i) for i in range(fixture.MODEL_COMMANDS)]
                    words = [c[0] for c in cmds]
                    self.assertEqual(words[0] >> 24, 0x01)
                    # One load of every corner, from slot 0 on.
                    self.assertEqual((words[0] >> 12 & 0xFF, words[0] & 0xFF), (8 * len(boxes), 16 * len(boxes)))
                    end = words.index(0xDF000000)
                    lit = boxes[0][2] is fixture.LIT
                    colours, tris, pairs = [], [], []
                    for w0, _, w1, _ in cmds[:end]:
                        if w0 >> 24 == 0xFA or (lit and w0 >> 24 == 0x06 and (not pairs or pairs[-1] == 6)):
                            colours.append((w1 >> 24, w1 >> 16 & 255, w1 >> 8 & 255) if w0 >> 24 == 0xFA else None)
                            tris.append(set())
                            pairs.append(0)
                        if w0 >> 24 == 0x06:
                            tris[-1] |= {(w >> s & 0xFF) // 2 for w in (w0, w1) for s in (0, 8, 16)}
                            pairs[-1] += 1
                    self.assertEqual(colours, [c for _, _, c in boxes])
                    # The lit windows take the draw's colour, its level as
                    # their opacity, blended over what lies behind and
                    # under the draw's geometry mode; the others a flat
                    # opaque mode of their own.
                    modes = {w0 >> 24: (w0, w1) for w0, _, w1, _ in cmds[:end] if w0 >> 24 in (0xFC, 0xEF, 0xD9)}
                    if lit:
                        self.assertEqual(modes, {0xFC: fixture.combine_lit(), 0xEF: fixture.XLU_SURFACE})
                    else:
                        self.assertEqual(modes, {0xFC: fixture.disc_models.combine_prim(), 0xEF: fixture.OPAQUE_SURFACE,
                                                 0xD9: fixture.GEOMETRY_PLAIN})
                    # Six faces a box, two triangles each.
                    self.assertEqual(tris, [set(range(8 * i, 8 * i + 8)) for i in range(len(boxes))])
                    self.assertEqual(pairs, [6] * len(boxes))
                    base = 16 * fixture.MODEL_VERTICES * k
                    for i, (lo, hi, _) in enumerate(boxes):
                        corners = {struct.unpack_from(">hhh", vertices, base + 16 * (8 * i + v)) for v in range(8)}
                        self.assertEqual(corners, {(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1])
                                                   for z in (lo[2], hi[2])})

    def test_the_lit_windows_take_the_draws_colour_and_level_blended(self):
        w0, w1 = fixture.combine_lit()
        self.assertEqual(w0 >> 24, 0xFC)
        # Colour (a - b) * c + d and alpha likewise, each cycle.
        colour = [(w0 >> 20 & 15, w1 >> 28 & 15, w0 >> 15 & 31, w1 >> 15 & 7),
                  (w0 >> 5 & 15, w1 >> 24 & 15, w0 & 31, w1 >> 6 & 7)]
        alpha = [(w0 >> 12 & 7, w1 >> 12 & 7, w0 >> 9 & 7, w1 >> 9 & 7),
                 (w1 >> 21 & 7, w1 >> 3 & 7, w1 >> 18 & 7, w1 & 7)]
        zero_a, zero_c, prim, one, alpha_zero, level = 15, 31, 3, 6, 7, 6
        self.assertEqual(colour, [(zero_a, zero_a, zero_c, prim)] * 2)     # the primitive colour
        self.assertEqual(alpha, [(one, alpha_zero, level, alpha_zero)] * 2)  # 1 x its level
        # Blended over what lies behind (forced blend, memory read), tested
        # against the depth but not written to it.
        mode = fixture.XLU_SURFACE[1]
        self.assertEqual(mode & 0x4000, 0x4000)
        self.assertEqual(mode & 0x40, 0x40)
        self.assertEqual(mode & 0x30, 0x10)
        self.assertEqual(fixture.XLU_SURFACE[0], fixture.OPAQUE_SURFACE[0])

    def test_the_parts_joints_sit_on_their_buildings(self):
        def box(colour):
            return fixture.BUILDING_SHAPES[fixture.shape_index(colour)]

        def place(colour, joint):
            return fixture.shape_joints(fixture.shape_index(colour))[joint][1]
        # The cottages' windows hang on joint 6 at the middle of the south
        # wall, at its foot; the panes stand just before it, within it.
        panes = box(fixture.LIT)
        self.assertEqual(len(panes), 2)
        for colour in (fixture.COTTAGE_MY_COLOUR, fixture.COTTAGE_NPC_COLOUR):
            (lo, hi, _), = box(colour)
            self.assertEqual(place(colour, 6), (0, 0, hi[2]))
            self.assertLess(0, place(colour, 5)[1])
            self.assertLessEqual(place(colour, 5)[1], hi[1])
            for plo, phi, _ in panes:
                self.assertTrue(lo[0] < plo[0] < phi[0] < hi[0] and 0 <= plo[1] < phi[1] <= hi[1], colour)
                self.assertTrue(0 <= plo[2] < phi[2] <= 200)
        # The bench's seat hangs on joint 7 at its south edge; the mat lies
        # on the ground before it, no wider than the bench.
        (lo, hi, _), = box(fixture.MOON_STAND_COLOUR)
        self.assertEqual(place(fixture.MOON_STAND_COLOUR, 7), (0, 0, hi[2]))
        (slo, shi, _), = box(fixture.MOON_SEAT_COLOUR)
        self.assertTrue(lo[0] <= slo[0] < shi[0] <= hi[0] and slo[1] == 0 and slo[2] >= 0)
        # The mailbox's flag stands on its joint 3 (the pole's foot, in the
        # joint's own space) against the post's east side, reaching above
        # its top; lowered a quarter turn it lies under it.
        (lo, hi, _), = box(fixture.MAILBOX_COLOUR)
        flag = box(fixture.MAILBOX_FLAG_COLOUR)
        pivot = place(fixture.MAILBOX_COLOUR, 3)
        self.assertEqual(((flag[0][0][0] + flag[0][1][0]) // 2, flag[0][0][1], (flag[0][0][2] + flag[0][1][2]) // 2),
                         (0, 0, 0))
        self.assertEqual(pivot[0] + min(f[0][0] for f in flag), hi[0])
        self.assertGreater(pivot[1] + max(f[1][1] for f in flag), hi[1])
        self.assertLess(pivot[1] + max(f[1][2] for f in flag), hi[1])

    def test_the_mailbox_flags_animations_turn_its_joint(self):
        # The records' frame counts only; a row of each table per animation.
        for name, frames in zip(fixture.MAILBOX_ANIMES, fixture.MAILBOX_ANIME_FRAMES):
            data, fields = self.objs[name]
            self.assertEqual(fields, [(fixture.ANIMATION_FRAMES_OFFSET, 2, fixture.HALF)], name)
            self.assertEqual(struct.unpack_from(">h", data, fixture.ANIMATION_FRAMES_OFFSET)[0], frames, name)
        rows = len(fixture.MAILBOX_ANIMES)
        joints, channels, keys = fixture.MAILBOX_POST_JOINTS, fixture.MAILBOX_POST_CHANNELS, fixture.MAILBOX_POST_KEYS
        flags = self.objs["aMBX_anime_flags"][0]
        counts = struct.unpack(">%dh" % (rows * channels), self.objs["aMBX_anime_key_counts"][0])
        consts = struct.unpack(">%dh" % (rows * channels), self.objs["aMBX_anime_consts"][0])
        key_rows = struct.unpack(">%dh" % (rows * 3 * keys), self.objs["aMBX_anime_keys"][0])
        self.assertEqual(len(flags), rows * joints)
        down = fixture.MAILBOX_FLAG_DOWN
        # (flag joint keyed, its keys (frame, turn) or its constant turn).
        wanted = [(False, 0), (False, 0), (False, 0), (True, [(1, down), (17, 0)]), (False, 0),
                  (True, [(1, 0), (17, down)])]
        for row, (keyed, turn) in enumerate(wanted):
            with self.subTest(row=row):
                row_flags = flags[row * joints:(row + 1) * joints]
                self.assertEqual(row_flags, bytes(3) + bytes([0x04 if keyed else 0]) + bytes(joints - 4))
                row_counts = counts[row * channels:(row + 1) * channels]
                row_consts = consts[row * channels:(row + 1) * channels]
                row_keys = key_rows[row * 3 * keys:(row + 1) * 3 * keys]
                flag_channel = 3 + 3 * fixture.MAILBOX_FLAG_JOINT
                if keyed:
                    self.assertEqual(row_counts, (len(turn),) + (0,) * (channels - 1))
                    self.assertEqual(row_keys[:3 * len(turn)], tuple(v for f, t in turn for v in (f, t, 0)))
                    self.assertEqual(row_consts, (0,) * channels)
                    self.assertEqual(turn[-1][0], fixture.MAILBOX_ANIME_FRAMES[row])
                else:
                    self.assertEqual(row_counts, (0,) * channels)
                    self.assertEqual(row_consts[flag_channel], turn)
                    self.assertEqual(len(row_consts), channels)

    def test_the_checks_boxes_hold_the_shapes(self):
        for boxes, check in ((fixture.BUILDING_SHAPES[0], fixture.HOUSE_BOX),
                             (fixture.BUILDING_SHAPES[2], fixture.BRIDGE_BOX),
                             (fixture.BUILDING_SHAPES[3], fixture.SHOP_BOX),
                             (fixture.BUILDING_SHAPES[4], fixture.STATION_BOX),
                             (fixture.BUILDING_SHAPES[5], fixture.POST_OFFICE_BOX),
                             (fixture.BUILDING_SHAPES[6], fixture.POLICE_BOX_BOX),
                             (fixture.BUILDING_SHAPES[8], fixture.TAILOR_BOX),
                             (fixture.ITEM_SHAPES[0], fixture.TREE_BOX)):
            self.assertEqual(check, (max(hi[0] for _, hi, _ in boxes), max(hi[1] for _, hi, _ in boxes),
                                     max(hi[2] for _, hi, _ in boxes)))
            # Centred on its place and standing on the ground, as the checks
            # take it.
            self.assertEqual((min(lo[0] for lo, _, _ in boxes), min(lo[1] for lo, _, _ in boxes),
                              min(lo[2] for lo, _, _ in boxes)), (-check[0], 0, -check[2]))
        with self.assertRaises(fixture.FixtureError):
            fixture.shape_model([((0, 0, 0), (1, 1, 1), (1, 2, 3))] * 3)
        # The mailbox's check box holds the post; its flag's the flag
        # whichever way the post turns.
        post = fixture.BUILDING_SHAPES[fixture.shape_index(fixture.MAILBOX_COLOUR)]
        self.assertEqual(post, [((-600, 0, -600), (600, 2400, 600), fixture.MAILBOX_COLOUR)])
        self.assertEqual(fixture.MAILBOX_BOX, (600, 2400, 600))
        w, h, d = fixture.MAILBOX_FLAG_BOX
        self.assertEqual(w, d)
        for lo, hi, _ in fixture.BUILDING_SHAPES[fixture.shape_index(fixture.MAILBOX_FLAG_COLOUR)]:
            self.assertLessEqual(max(abs(v) for v in (lo[0], hi[0], lo[2], hi[2])), w)
            self.assertTrue(0 <= lo[1] < hi[1] <= h)


class WobbletFigureData(unittest.TestCase):
    """The Wobblet's plain figure: seven joints in one tree, four of them
    drawn, the records around the program's addresses, and only on the
    discs whose towns show their buildings."""

    def setUp(self):
        self.objs = {name: (data, fields) for name, data, fields in fixture.wobblet_figure_objects()}

    def test_one_tree_of_seven_joints_four_drawn(self):
        self.assertEqual(self.objs["cKF_bs_r_hnw"], (struct.pack(">BB14x", 7, 4), [(0, 2, fixture.RAW)]))
        table, fields = self.objs["hnw_shape_joints"]
        self.assertEqual(len(table), 16 * 7)
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(table)) if b % 16 >= 8})
        # Walked depth first from the root, the children counts cover every
        # joint once.
        children = [table[16 * i + 8] for i in range(7)]
        pending, seen = 1, 0
        for c in children:
            self.assertGreater(pending, 0)
            pending += c - 1
            seen += 1
        self.assertEqual((pending, seen), (0, 7))

    def test_the_models_fit_and_leave_the_vertex_addresses(self):
        data, fields = self.objs["hnw_shape_model"]
        size = 16 * fixture.WOBBLET_MODEL_COMMANDS
        self.assertEqual(len(data), size * 4)
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(data)) if not 8 <= b % size < 16})
        for i, boxes in enumerate(fixture.WOBBLET_SHAPES):
            w0 = struct.unpack_from(">I", data, size * i)[0]
            self.assertEqual(w0 >> 24, 0x01)
            self.assertEqual(w0 >> 12 & 0xFF, 8 * len(boxes))
        vertices, vertex_fields = self.objs["hnw_shape_model_v"]
        self.assertEqual(len(vertices), 16 * fixture.WOBBLET_MODEL_VERTICES * 4)
        self.assertEqual(vertex_fields, [(16 * fixture.WOBBLET_MODEL_VERTICES * i, 16 * fixture.WOBBLET_MODEL_VERTICES,
                                          fixture.VERTEX) for i in range(4)])


class ModelBuilder(unittest.TestCase):
    def test_a_box_loads_its_vertices_through_the_segment_and_draws_five_faces(self):
        import disc_models
        m = disc_models.Model(10)
        m.colour((10, 20, 30))
        m.box((0, 0, 0), (40, 80, 40))
        data, fields = m.data()
        commands = [struct.unpack_from(">IIII", data, 16 * i) for i in range(m.command_count)]
        vertex_at = 16 * m.command_count
        self.assertEqual(fields, [(0, vertex_at, disc_models.WORD), (vertex_at, 8 * 16, disc_models.VERTEX)])
        loads = [c for c in commands if c[0] >> 24 == 0x01]
        self.assertEqual(loads, [(0x01000000 | 8 << 12 | 8 << 1, 0, 0x0A000000 + vertex_at, 0)])
        self.assertEqual(sum(1 for c in commands if c[0] >> 24 == 0x06), 5)
        self.assertEqual(commands[-1][0], 0xDF000000)
        self.assertIn((0xFA000000, 0, 0x0A141EFF, 0), commands)
        tops = {struct.unpack_from(">h", data, vertex_at + 16 * i + 2)[0] for i in range(4, 8)}
        self.assertEqual(tops, {80})

    def test_the_flat_colour_is_the_primitive_colour_alone(self):
        import disc_models
        w0, w1 = disc_models.combine_prim()
        # Colour (a - b) * c + d and alpha likewise, for both cycles.
        cycle0 = (w0 >> 20 & 15, w1 >> 28 & 15, w0 >> 15 & 31, w1 >> 15 & 7)
        cycle1 = (w0 >> 5 & 15, w1 >> 24 & 15, w0 & 31, w1 >> 6 & 7)
        alpha0 = (w0 >> 12 & 7, w1 >> 12 & 7, w0 >> 9 & 7, w1 >> 9 & 7)
        alpha1 = (w1 >> 21 & 7, w1 >> 3 & 7, w1 >> 18 & 7, w1 & 7)
        zero_times_zero_plus_prim = (15, 15, 31, 3)
        self.assertEqual((w0 >> 24, cycle0, cycle1), (0xFC, zero_times_zero_plus_prim, zero_times_zero_plus_prim))
        self.assertEqual((alpha0, alpha1), ((7, 7, 7, 3), (7, 7, 7, 3)))
        self.assertEqual(disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0),
                         (0xD9DFF9FF, 0))

    def test_a_load_takes_one_to_thirty_two_vertices(self):
        import disc_models
        self.assertEqual(disc_models.load_vertices(0x0A000000, 32), (0x01020040, 0x0A000000))
        self.assertEqual(disc_models.load_vertices(0x0A000000, 1, 31)[0], 0x01001040)
        for n, first in ((0, 0), (33, 0), (2, 31)):
            with self.subTest(n=n, first=first), self.assertRaises(disc_models.ModelError):
                disc_models.load_vertices(0x0A000000, n, first)

    def test_a_model_that_outgrows_its_object_is_refused(self):
        import disc_models
        m = disc_models.Model(10, records=4)
        m.quad([(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)])
        with self.assertRaises(disc_models.ModelError):
            m.data()
        padded, fields = disc_models.Model(10, records=4).data()
        self.assertEqual((len(padded), fields[-1]), (64, (16, 48, disc_models.RAW)))


class StageCards(unittest.TestCase):
    def test_the_named_card_files_land_on_card_a_under_their_card_names(self):
        import card_layout as layout  # noqa: E402
        from harness import running  # noqa: E402
        built = running.card_files()
        cases = [
            (["bad_both", "passport"], {layout.FILE: "bad_both", layout.PASSPORT_PREFIX + "0": "passport"}),
            (["full"], {layout.PASSPORT_PREFIX + "%d" % n: "full/%s%d" % (layout.PASSPORT_PREFIX, n)
                        for n in range(layout.MAX_FILES)}),
            ([], {}),
        ]
        for names, want in cases:
            with self.subTest(names=names), tempfile.TemporaryDirectory() as folder:
                running.put_cards(names, folder)
                card_a = os.path.join(folder, "save", "card_a")
                got = sorted(os.listdir(card_a)) if os.path.isdir(card_a) else []
                self.assertEqual(got, sorted(want))
                for card_name, source in want.items():
                    with open(os.path.join(card_a, card_name), "rb") as f, \
                            open(os.path.join(built, source), "rb") as g:
                        self.assertEqual(f.read(), g.read(), card_name)


class MailboxTown(unittest.TestCase):
    def test_the_museum_town_adds_two_mailboxes_the_second_empty(self):
        import make_card_fixture as cards  # noqa: E402
        layout = cards.L
        plain, img = cards.museum_town_image(), cards.museum_mailbox_town_image()
        grid = layout.ITEM_GRIDS + cards.DOOR_GRID * layout.GRID_SIZE
        boxes = ((cards.MAILBOX_UNIT, 0xA000), (cards.EMPTY_MAILBOX_UNIT, 0xA001))
        units = {grid + 2 * (uz * 16 + ux) + b for (ux, uz), _ in boxes for b in (0, 1)}
        box = cards.HOMES + cards.HOME_RECORD + cards.HOME_MAILBOX
        types = {box + n * cards.MAIL_SIZE + cards.MAIL_TYPE for n in range(cards.MAILBOX_LETTERS)}
        sums = set(range(cards.L.CHECKSUM, cards.L.CHECKSUM + 2))
        changed = {i for i in range(len(img)) if img[i] != plain[i]}
        self.assertLessEqual(changed - sums, units | types)
        for at in types:
            self.assertEqual(img[at], 0xFF)
        for (ux, uz), item in boxes:
            self.assertEqual(struct.unpack_from("<H", img, grid + 2 * (uz * 16 + ux))[0], item)
        # The sights town's house keeps its last stage (the house record's
        # size byte, not another house's).
        self.assertEqual(cards.sights_town_image()[cards.HOMES + 38], cards.STATUE_STAGE << 3 | 3)


class Pictures(unittest.TestCase):
    def test_a_picture_reads_as_its_pixels_row_by_row(self):
        from harness.base import read_ppm  # noqa: E402
        rows = [[(1, 2, 3), (4, 5, 6), (7, 8, 9)], [(10, 11, 12), (13, 14, 15), (255, 0, 128)]]
        want = [p for row in rows for p in row]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "shot.ppm")
            with open(path, "wb") as f:
                f.write(b"P6\n3 2\n255\n" + bytes(c for p in want for c in p))
            w, h, pixels = read_ppm(path)
        self.assertEqual((w, h, len(pixels)), (3, 2, 6))
        self.assertEqual(list(pixels), want)
        self.assertEqual([pixels[i] for i in range(-6, 6)], want + want)
        self.assertEqual(pixels[2:5], want[2:5])
        self.assertEqual(set(pixels), set(want))
        for i in (6, -7):
            with self.assertRaises(IndexError):
                pixels[i]


class PreparedFiles(unittest.TestCase):
    """The discs and card files built once for a whole test run: the stages
    read them instead of building their own, unless the program changed."""

    def setUp(self):
        from harness import running  # noqa: E402
        from harness.stages import STAGES  # noqa: E402
        self.running, self.stages = running, STAGES
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.program = os.path.join(self.tmp.name, "program")
        with open(self.program, "wb") as f:
            f.write(b"build 1")
        self.built = []

        def build(program, variant=None):
            self.built.append(variant)
            return b"disc %s" % str(variant).encode(), b"map %s" % str(variant).encode()
        self.addCleanup(setattr, fixture, "build", fixture.build)
        fixture.build = build
        for name in ("_files", "_card_files"):
            self.addCleanup(setattr, running, name, getattr(running, name))
        saved = dict(running._discs)
        self.addCleanup(lambda: (running._discs.clear(), running._discs.update(saved)))

    def test_each_stage_disc_is_built_once_and_read_back(self):
        r = self.running
        folder = os.path.join(self.tmp.name, "files")
        r.prepare_files(self.program, folder)
        variants = sorted({stage.get("disc") for stage in self.stages.values()}, key=str)
        self.assertEqual(sorted(self.built, key=str), variants)
        self.assertTrue(r.prepared_for(self.program, folder))
        r._files, r._card_files = folder, None
        r._discs.clear()
        del self.built[:]
        for variant in variants:
            self.assertEqual(r.disc_for(self.program, variant),
                             (b"disc %s" % str(variant).encode(), b"map %s" % str(variant).encode()))
        self.assertEqual(self.built, [])
        self.assertIn("home_town", os.listdir(r.card_files()))
        self.assertEqual(os.path.dirname(r.card_files()), folder)

    def test_files_of_another_program_or_an_unfinished_folder_are_not_used(self):
        r = self.running
        folder = os.path.join(self.tmp.name, "files")
        self.assertFalse(r.prepared_for(self.program, folder))
        r.prepare_files(self.program, folder)
        with open(self.program, "ab") as f:
            f.write(b", relinked")
        self.assertFalse(r.prepared_for(self.program, folder))
        # A folder whose preparing stopped half-way has no stamp.
        os.remove(os.path.join(folder, r.FILES_STAMP))
        self.assertFalse(r.prepared_for(self.program, folder))


# A stand-in program for the follow-up run: it prints its script's name and
# what card A holds, answers the script's QUIT, and writes the card anew,
# or fails when the script says so.
FAKE_PROGRAM = """#!%s
import os, sys
script = sys.argv[sys.argv.index("--input-script") + 1]
card = os.path.join("save", "card_a", "PellavineIvra_MURA")
print("script " + script)
print("card " + open(card).read())
if "fail" in open(script).read():
    sys.exit(3)
print("[INPUT] frame 20: quit")
open(card, "w").write("written by the follow-up")
"""


class FollowUpRun(unittest.TestCase):
    def setUp(self):
        from harness import running  # noqa: E402
        self.running = running
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        root = self.tmp.name
        self.program = os.path.join(root, "program")
        with open(self.program, "w") as f:
            f.write(FAKE_PROGRAM % sys.executable)
        os.chmod(self.program, 0o755)
        self.folder = os.path.join(root, "first")
        os.makedirs(os.path.join(self.folder, "save", "card_a"))
        with open(os.path.join(self.folder, "save", "card_a", "PellavineIvra_MURA"), "w") as f:
            f.write("saved by the first run")
        with open(os.path.join(self.folder, "out.txt"), "w") as f:
            f.write("the first run's log\n")
        saved = running.display_prefix
        running.display_prefix = lambda: []
        self.addCleanup(setattr, running, "display_prefix", saved)

    def stage(self, script_text, order):
        script = os.path.join(self.tmp.name, "again.txt")
        with open(script, "w") as f:
            f.write(script_text)
        return {"script": "first.txt", "args": [], "then": {"script": script, "order": order}}

    def test_it_runs_on_the_folder_the_first_run_left(self):
        from harness.base import CARD_BEFORE_THEN  # noqa: E402
        from harness.lines import exact  # noqa: E402
        stage = self.stage("20 QUIT\n", [exact("script again.txt"), exact("card saved by the first run")])
        out, _ = self.running.run_then(self.program, stage, self.folder, False, "a run")
        self.assertIn("card saved by the first run\n", out)
        with open(os.path.join(self.folder, "save", "card_a", "PellavineIvra_MURA")) as f:
            self.assertEqual(f.read(), "written by the follow-up")
        with open(os.path.join(self.folder, CARD_BEFORE_THEN, "PellavineIvra_MURA")) as f:
            self.assertEqual(f.read(), "saved by the first run")
        with open(os.path.join(self.folder, "out.txt")) as f:
            self.assertEqual(f.read(), "the first run's log\n")
        with open(os.path.join(self.folder, "then_out.txt")) as f:
            self.assertEqual(f.readlines(), out)

    def test_a_failing_or_wrong_follow_up_is_named(self):
        from harness.base import Failure  # noqa: E402
        from harness.lines import exact  # noqa: E402
        cases = [
            ("20 QUIT  # fail\n", [], "exited with 3"),
            ("20 QUIT\n", [exact("card something else")], "'card something else' never came"),
            ("30 QUIT\n", [], "did not print '[INPUT] frame 30: quit'"),
        ]
        for text, order, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(Failure) as caught:
                    self.running.run_then(self.program, self.stage(text, order), self.folder, False, "a run")
                self.assertIn("its follow-up", str(caught.exception))
                self.assertIn(message, str(caught.exception))


class AquariumShapes(unittest.TestCase):
    """The aquarium disc's fish and weeds: counts and shape bytes only, the
    program's addresses left alone; chains of 6 to 9 joints whose animation
    keys fit the shape's tables; each fish in a colour of its own."""

    def setUp(self):
        self.objs = {name: (data, fields) for name, data, fields in fixture.aquarium_shape_objects()}

    @staticmethod
    def written(fields):
        return {b for off, n, _ in fields for b in range(off, off + n)}

    def test_the_records_leave_the_programs_addresses(self):
        skeletons = [n for n in self.objs if n.startswith("cKF_bs_r_")]
        animations = [n for n in self.objs if n.startswith("cKF_ba_r_")]
        # Every fish but the jellyfish, and the three weeds.
        self.assertEqual((len(skeletons), len(animations)), (47 + 3, 47 + 3))
        self.assertIn("cKF_bs_r_act_mus_zari", skeletons)
        self.assertIn("cKF_ba_r_act_mus_unagi_a2", animations)
        for name in skeletons:
            data, fields = self.objs[name]
            self.assertEqual((len(data), fields), (16, [(0, 2, fixture.RAW)]))
            self.assertTrue(6 <= data[0] <= fixture.AQUARIUM_JOINT_MAX and data[1] == 1, name)
        for name in animations:
            data, fields = self.objs[name]
            self.assertEqual(self.written(fields), {34, 35}, name)
            self.assertGreater(struct.unpack_from(">h", data, 34)[0], 1)
        table, fields = self.objs["mfish_shape_joints"]
        self.assertEqual(len(table), 16 * fixture.AQUARIUM_JOINT_MAX * fixture.AQUARIUM_SHAPE_NUM)
        self.assertEqual(self.written(fields), {b for b in range(len(table)) if b % 16 >= 8})
        model, fields = self.objs["mfish_shape_model"]
        size = 16 * fixture.MODEL_COMMANDS
        self.assertEqual(len(model), size * fixture.AQUARIUM_SHAPE_NUM)
        self.assertEqual(self.written(fields), {b for b in range(len(model)) if not 8 <= b % size < 16})

    def test_each_skeleton_is_one_chain_that_its_animation_fits(self):
        table = self.objs["mfish_shape_joints"][0]
        flags = self.objs["mfish_shape_anime_flags"][0]
        keys = self.objs["mfish_shape_anime_keys"][0]
        counts = self.objs["mfish_shape_anime_key_counts"][0]
        for k in range(fixture.AQUARIUM_SHAPE_NUM):
            n = len(fixture.aquarium_shape_joint_rows(k))
            at = 16 * fixture.AQUARIUM_JOINT_MAX * k
            children = [table[at + 16 * i + 8] for i in range(fixture.AQUARIUM_JOINT_MAX)]
            # A chain: each joint the one child of the one before, the rest empty.
            self.assertEqual(children, [1] * (n - 1) + [0] * (fixture.AQUARIUM_JOINT_MAX - n + 1), k)
            row = flags[(fixture.AQUARIUM_JOINT_MAX + 1) * k:][:fixture.AQUARIUM_JOINT_MAX + 1]
            keyed = sum(bin(b).count("1") for b in row[:n])
            self.assertEqual(keyed, 1)
            first = struct.unpack_from(">h", counts, 2 * fixture.AQUARIUM_SHAPE_CHANNELS * k)[0]
            self.assertLessEqual(3 * first, fixture.AQUARIUM_SHAPE_KEYS)
            frames = struct.unpack_from(">3h3h", keys, 2 * fixture.AQUARIUM_SHAPE_KEYS * k)
            self.assertEqual((frames[0], frames[1] == -frames[4]), (1, True))

    def test_each_fish_in_a_colour_of_its_own(self):
        slack = 2 * 12 + 1
        colours = [fixture.aquarium_fish_colour(k) for k in range(len(fixture.AQUARIUM_FISH_ROWS))]
        others = colours + [fixture.AQUARIUM_WEED_COLOUR, fixture.PLAYER_COLOUR, (0, 0, 0)]
        for i, a in enumerate(colours):
            for j, b in enumerate(others):
                if i != j:
                    self.assertGreater(max(abs(x - y) for x, y in zip(a, b)), slack, (i, j))
        # The fish's boxes reach their body's length and height.
        for k, (_, _, scale, height, length) in enumerate(fixture.AQUARIUM_FISH_ROWS):
            (lo, hi, colour), (tail_lo, _, tail_colour) = fixture.aquarium_fish_boxes(k)
            self.assertEqual((colour, tail_colour), (colours[k], colours[k]))
            self.assertAlmostEqual((hi[2] - lo[2]) * scale, length, delta=2 * scale)
            self.assertAlmostEqual((hi[1] - lo[1]) * scale, height, delta=2 * scale)
            self.assertLess(tail_lo[2], lo[2])


if __name__ == "__main__":
    unittest.main()
