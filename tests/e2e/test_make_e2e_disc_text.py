"""The test disc's text: the message font's glyphs and the lines drawn with
them, the window's marks and panel, the system font, the message resources
the disc carries and the map's and the editors' texts."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402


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


if __name__ == "__main__":
    unittest.main()
