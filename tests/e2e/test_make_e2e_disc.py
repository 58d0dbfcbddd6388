"""The end-to-end fixture builder: it refuses a program whose objects it does
not match, naming the object, and its map writes only inside the objects; a
pointer field holds its target's section address, the disc carries the data
section, the command line and an import build the same discs, and the
minimap's tiles lie in the section raw, each of its own picture."""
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
from e2e_disc import relocation  # noqa: E402
from e2e_disc import stores  # noqa: E402

STORE_SIZES = stores.STORE_SIZES
STORE_ITEM = {stores.GFX: 16, stores.VTX: 16, stores.SKELETON: 16, stores.JOINT: 16, stores.ANIMATION: 40,
              stores.KEY: 2, stores.PALETTE: 2}


def fake_symbols():
    """A symbol table that fits the fixture: each object at its own address
    with exactly its data's size, each store its pieces go in with room."""
    symbols = {fixture.ANCHOR: (0x1000, 4)}
    address = 0x20000
    for name, data, _ in fixture.objects():
        if fixture.STORE_PIECE in name:
            continue
        symbols[name] = (address, len(data))
        address += (len(data) + 0xFFF) & ~0xFFF
    # The shared stores the pieces go to, each at its room.
    for name, count in STORE_SIZES.items():
        size = count * STORE_ITEM.get(name, 1)
        symbols[name] = (address, size)
        address += (size + 0xFFF) & ~0xFFF
    return symbols


def destinations(objs, symbols):
    """Where each object or store piece goes in the program: name ->
    (address, room)."""
    filled = {}
    return {name: relocation._destination(name, data, symbols, filled) for name, data, _ in objs}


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

    def test_a_lead_takes_its_targets_address_as_its_source_and_no_bytes(self):
        # The list lies after the object that leads to it: its place is
        # known only once all are placed.
        objs = [("model", bytes(32), [(0, 32, fixture.LEAD, ("list", 16))]),
                ("list", bytes(64), [(0, 64, fixture.WORD)])]
        section, records = fixture.layout(objs, self.symbols(objs))
        lead = [r for r in records if r[2] == fixture.LEAD]
        self.assertEqual(len(lead), 1)
        _, _, _, flags, source, size, dest = lead[0]
        listed = [r for r in records if r[6] == 0x21000][0]
        self.assertEqual((flags, size, dest, source), (1, 32, 0x20000, listed[4] + 16))
        # The section's bytes under the lead are not copied by any record.
        self.assertFalse([r for r in records if r[2] != fixture.LEAD and r[6] == 0x20000])
        for what, target in (("past the list", ("list", 64)), ("an object not on the disc", ("nowhere", 0))):
            with self.subTest(what=what):
                objs = [("model", bytes(16), [(0, 16, fixture.LEAD, target)]), ("list", bytes(64), None)]
                with self.assertRaises(fixture.FixtureError) as caught:
                    fixture.layout(objs, self.symbols(objs))
                self.assertIn("model", str(caught.exception))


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
        places = destinations(objs, symbols)
        for name, data, _ in objs:
            by_dest[name] = (places[name][0] & 0xFFFFFFFF, len(data), data)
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
            if kind == relocation.POINTER:
                # A pointer holds its target's address in the section.
                target = struct.unpack_from(">I", section, start)[0]
                self.assertTrue(fixture.DATA_BASE <= target < fixture.DATA_BASE + len(section), owner[0])
            elif kind == relocation.LEAD:
                # A lead's source is its copy's: inside another record.
                self.assertTrue([r for r in read if r[2] != relocation.LEAD and r[4] <= source < r[4] + r[5]],
                                owner[0])
            else:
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


if __name__ == "__main__":
    unittest.main()
