"""The end-to-end text checks: the talk window's lines and answers, a line at
its place, the map's labels and pictures, the editors' and the card file's
text over the town, the pockets' icons and the command tag. Each passes on a
picture that shows what it looks for and fails on a blank one, on one
without the text and on one with other text or text elsewhere."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.pixels import blend, menu_units_box  # noqa: E402
from harness.stages import STAGES  # noqa: E402
from harness.checks.letters import LETTER_HEADER  # noqa: E402
from harness.text import (  # noqa: E402
    CARD_FOLDER_FRONT, COMMAND_FILL, MAP_BLOCKS_BOX, MAP_NUMBER_PLACES, MSG_FACE, MSG_TEXT_AT,
    NAME_EDGE, NAME_FILL, OTHER_ROW, ROW_CURSOR, SELECTED_ROW, all_of, card_folder_tab,
    card_folder_tab_face, choice_text_at, command_tag, map_blocks_shown, map_numbers_shown,
    own_house_label, pocket_icon_box, pocket_icons, sign_panel, talk_window, text_at)
from picture_checks_common import BLACK, FACE, TEXT, WHITE, Picture  # noqa: E402
import make_card_fixture  # noqa: E402  (tools/, put on the path by the harness)
import make_e2e_disc  # noqa: E402


def talk(lines=(b"Are you a girl?",), choices=(b"Yes", b"No"), shift=(0, 0), face=FACE):
    left, top = choice_text_at(len(choices), 0)
    p = Picture().rect(*MSG_FACE, face).rect(left - 12, top - 4, 120, 16 * len(choices) + 8, face)
    for row, text in enumerate(lines):
        p.line(text, MSG_TEXT_AT[0], MSG_TEXT_AT[1] + 16 * row, shift=shift)
    for row, text in enumerate(choices):
        p.line(text, *choice_text_at(len(choices), row))
    return p


class TalkWindow(unittest.TestCase):
    def test_the_window_with_its_lines_and_answers(self):
        check = talk_window([b"Are you a girl?"], [b"Yes", b"No"])
        self.assertIsNone(check(talk().pixels()))
        # Drawn a few pixels off (filtering, rounding) it is still found.
        self.assertIsNone(check(talk(shift=(2, -3)).pixels()))
        cases = [
            ("blank", Picture().pixels(), "face"),
            ("white", Picture(WHITE).pixels(), "line"),
            ("the face alone", talk(lines=(), choices=()).pixels(), "line"),
            ("another line", talk(lines=(b"Is the clock right?",)).pixels(), "line"),
            ("the line a row down", talk(lines=(b"", b"Are you a girl?")).pixels(), "line"),
            ("far off", talk(shift=(40, 0)).pixels(), "line"),
            ("no answers", talk(choices=()).pixels(), "answer"),
            ("other answers", talk(choices=(b"Chat", b"Never mind")).pixels(), "answer"),
        ]
        for what, pixels, word in cases:
            with self.subTest(what):
                problem = check(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_a_sign_window_is_found_by_its_own_tint_only(self):
        sign_face = (140, 46, 40)  # a sign's talk colour as drawn
        check = talk_window([b"Are you a girl?"], [b"Yes", b"No"], sign_panel)
        self.assertIsNone(check(talk(face=sign_face).pixels()))
        for what, pixels in (("blank", Picture().pixels()), ("a light face", talk().pixels()),
                             ("the sky", Picture((48, 72, 144)).pixels())):
            with self.subTest(what):
                self.assertIn("face", check(pixels))
        self.assertIn("face", talk_window([b"Are you a girl?"])(talk(face=sign_face).pixels()))

    def test_a_line_smeared_over_its_box_is_not_text(self):
        p = talk(lines=())
        p.rect(MSG_TEXT_AT[0], MSG_TEXT_AT[1] + 4, 120, 8, TEXT)
        self.assertIn("stray", talk_window([b"Are you a girl?"])(p.pixels()))


class TextAt(unittest.TestCase):
    def test_a_line_over_black(self):
        check = text_at(b"ACE", 120, 76)
        self.assertIsNone(check(Picture().line(b"ACE", 120, 76, (40, 40, 200)).pixels()))
        for what, pixels in [("blank", Picture().pixels()), ("lit all over", Picture(WHITE).pixels()),
                             ("other text", Picture().line(b"BOX", 120, 76, WHITE).pixels()),
                             ("elsewhere", Picture().line(b"ACE", 160, 76, WHITE).pixels())]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))

    def test_the_maps_own_house_label(self):
        check = text_at(b"ANNA", 68, 141, own_house_label, 0.75, slack=12)
        backdrop, red, vacant = (51, 77, 143), (255, 75, 40), (165, 145, 140)

        def label(text, colour):
            p = Picture(backdrop)
            for x, y in make_e2e_disc.message_line_ink(text, 68, 141, 0.75):
                p.put(x, y, colour)
            return p.pixels()
        self.assertIsNone(check(label(b"ANNA", red)))
        for what, pixels in [("blank", Picture().pixels()), ("the backdrop alone", Picture(backdrop).pixels()),
                             ("an empty house's label", label(b"ANNA", vacant)),
                             ("another name", label(b"BOB", red))]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))

    def test_the_maps_block_pictures(self):
        check = map_blocks_shown()
        x0, y0, x1, y1 = MAP_BLOCKS_BOX
        widen = lambda v: (v << 3) | (v >> 2)  # noqa: E731
        cool, warm = ([tuple(widen(v) for v in p[k]) for k in (5, 9)] for p in make_e2e_disc.MAP_PALETTES)

        def blocks(colours, rows=6, behind=BLACK):
            p = Picture(behind)
            for i in range(5 * rows):
                p.rect(x0 + 22 * (i % 5), y0 + 22 * (i // 5), 22, 22, colours[i % len(colours)])
            return p
        # The cursor's frame and a house marker over them.
        self.assertIsNone(check(blocks(cool).rect(x0 + 44, y0 + 22, 24, 2, (255, 0, 255))
                                .rect(x0 + 50, y0 + 30, 2, 2, (255, 96, 64)).pixels()))
        self.assertIsNone(check(blocks(cool + warm).pixels()))
        for what, pixels in [("blank", Picture().pixels()),
                             ("pictures drawn white", blocks([WHITE]).pixels()),
                             ("the town's ground", blocks([(40, 200, 120)]).pixels()),
                             ("half the rows", blocks(cool, rows=3, behind=WHITE).pixels())]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))

    def test_the_maps_column_and_row_pictures(self):
        check = map_numbers_shown(2, 1)
        colours = [make_e2e_disc.texel_drawn(c) for c in make_e2e_disc.MAP_NUMBER_COLOURS]
        (cx, cy), (rx, ry) = MAP_NUMBER_PLACES

        def numbers(col, row, dx=0):
            # Each picture's colour inside its dark border, as drawn.
            p = Picture((250, 240, 215))
            for (x, y), n in (((cx, cy), col), ((rx, ry), row)):
                p.rect(x + dx, y, 10, 10, (32, 32, 32)).rect(x + dx + 1, y + 1, 8, 8, colours[n])
            return p.pixels()
        self.assertIsNone(check(numbers(2, 1)))
        for what, pixels in [("the frame alone", Picture((250, 240, 215)).pixels()),
                             ("column and row swapped", numbers(1, 2)),
                             ("the last column", numbers(4, 1)), ("the last row", numbers(2, 5)),
                             ("a picture's width to the right", numbers(2, 1, dx=12))]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))

    def test_all_of_reports_the_first_problem(self):
        ok, bad = (lambda p: None), (lambda p: "bad")
        self.assertIsNone(all_of(ok, ok)(None))
        self.assertEqual(all_of(ok, bad, lambda p: "later")(None), "bad")


class TextInFrontOfTheTown(unittest.TestCase):
    """The editors' and the card file's text over the picture of the town
    (or room) behind them, in the colours the shots draw it."""
    FLOOR, SHADOW = (220, 200, 96), (165, 150, 88)  # the carriage's floor, its shade under the glyphs

    def test_the_name_on_the_carriage_floor(self):
        check = STAGES["new_game"]["shots"]["name_typed"]

        def editor(name=b"ACE", ink=(55, 50, 167), label=(218, 215, 200), backdrop=self.FLOOR):
            p = Picture(backdrop).line(name, 122, 76, ink)
            for x, y in make_e2e_disc.message_line_ink(b"Name:", 136, 44, 0.875):
                p.put(x, y, label)
            return p
        self.assertIsNone(check(editor().pixels()))
        self.assertIsNone(check(editor(backdrop=BLACK).pixels()))
        for what, pixels in [("blank", Picture().pixels()), ("the floor alone", Picture(self.FLOOR).pixels()),
                             ("half typed", editor(b"AC").pixels()), ("another name", editor(b"ANN").pixels()),
                             ("the name in the floor's shade", editor(ink=self.SHADOW).pixels()),
                             ("no title", editor(label=self.FLOOR).pixels())]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))

    def test_the_letters_header_over_the_town(self):
        check = LETTER_HEADER
        grass, wall, roof = (44, 200, 123), (250, 60, 120), (128, 0, 64)

        def header(text=b"ELLA", backdrop=grass, beside=None):
            p = Picture(backdrop).rect(0, 0, 80, 240, wall)
            if beside:
                p.rect(96, 20, 60, 30, beside)
            # Three quarters of the dark red over what lies under each pixel.
            for x, y in make_e2e_disc.message_line_ink(text, 64, 36):
                under = wall if x < 160 else backdrop
                p.put(x, y, blend(under, (139, 0, 0), 0.75))
            return p
        for what, pixels in [("over the town", header()), ("over black", header(backdrop=BLACK)),
                             ("a roof of nearly the ink's red behind it", header(beside=roof))]:
            with self.subTest(what):
                self.assertIsNone(check(pixels.pixels()))
        for what, pixels in [("blank", Picture().pixels()), ("the town alone", header(b"").pixels()),
                             ("the roof alone", header(b"", beside=roof).pixels()),
                             ("half written", header(b"EL").pixels()), ("another name", header(b"BOB").pixels())]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))
        # The stage's shot needs the paper, the keyboard and the end mark
        # besides: the header alone fails it.
        self.assertIsNotNone(STAGES["post_office"]["shots"]["editor"](header().pixels()))

    def test_the_card_files_folders_over_the_room(self):
        check = STAGES["tailor"]["shots"]["card_folders"]
        names = make_card_fixture.DESIGN_FOLDER_NAMES
        disc = make_e2e_disc
        outline = (97, 140, 32)  # the ink's darkened edge over the plate's blend

        def quad(p, corners, colour):
            x0, y0, x1, y1 = menu_units_box(corners, 0)
            for y in range(y0, y1):
                for x in range(x0, x1):
                    p.put(x, y, colour)

        def folders(front=names[0], ink=(64, 54, 68), tabs=range(1, 8), chosen=True, window=True, designs=12):
            p = Picture((40, 200, 120))
            if window:
                edge, face = disc.CARD_DESIGNS_COLOURS
                (x0, y0), (x1, y1) = disc.CARD_DESIGNS_WINDOW
                quad(p, disc.CARD_DESIGNS_WINDOW, edge)
                quad(p, ((x0 + 4, y0 + 4), (x1 - 4, y1 - 4)), face)
                quad(p, disc.CARD_DESIGNS_BAR, disc.CARD_DESIGNS_BAR_COLOUR)
                quad(p, disc.CARD_DESIGNS_PLATE, disc.CARD_DESIGNS_PLATE_COLOUR)
                for place in range(designs):
                    x, y = 32 * (place % 3), 44 - 29 * (place // 3)
                    quad(p, ((x - 12, y - 12), (x + 12, y + 12)), (200, 60, 90))
            for f in tabs:
                quad(p, card_folder_tab(f), card_folder_tab_face(f))
            if chosen:
                (mx0, my0), (mx1, my1) = disc.CARD_DESIGNS_CHOSEN
                quad(p, ((105 + mx0, 52 + my0), (105 + mx1, 52 + my1)), disc.CARD_DESIGNS_CHOSEN_COLOUR)
            if front:
                at = CARD_FOLDER_FRONT
                p.line(front, at[0] - len(front) * disc.MSG_CODE_WIDTH * at[2] / 2, at[1], ink, scale=at[2])
            return p
        for what, pixels in [("the front folder", folders()), ("its edge's shade", folders(ink=outline))]:
            with self.subTest(what):
                self.assertIsNone(check(pixels.pixels()))
        # The names alone, as the folders were drawn before they had models.
        names_only = Picture((40, 200, 120))
        for n, name in enumerate(names):
            names_only.line(name, 194 - len(name) * 3 if n == 0 else 280 - len(name) * 2, 39 if n == 0 else 60 + 15 * n,
                            (64, 54, 68), scale=0.875 if n == 0 else 0.625)
        for what, pixels in [("blank", Picture()), ("the names alone", names_only),
                             ("no window", folders(window=False)), ("no name", folders(front=b"")),
                             ("another folder's name", folders(front=names[1])),
                             ("a tab missing", folders(tabs=[1, 2, 3, 5, 6, 7])),
                             ("the front folder's own tab", folders(tabs=range(8))),
                             ("no chosen mark", folders(chosen=False)),
                             ("the last design missing", folders(designs=11)),
                             ("the name in the plate's cream", folders(ink=disc.CARD_DESIGNS_PLATE_COLOUR))]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels.pixels()))


def icon(p, slot, table, ring=True, face=True):
    """Paints a pocket's icon of the test disc as drawn: the ring round the
    face, 24 x 24 text units."""
    ring_colour, face_colour = (make_e2e_disc.icon_drawn(c) for c in
                                make_e2e_disc.ICON_COLOURS[table])
    x0, y0, x1, y1 = pocket_icon_box(slot)
    for y in range(y0, y1):
        for x in range(x0, x1):
            inner = min(x - x0, y - y0, x1 - 1 - x, y1 - 1 - y) >= 8
            if inner and face:
                p.put(x, y, face_colour)
            elif not inner and ring:
                p.put(x, y, ring_colour)
    return p


class PocketIcons(unittest.TestCase):
    def test_each_pocket_shows_its_tables_icon(self):
        check = pocket_icons({0: "tool_tex_table", 6: "food_tex_table"})
        ground = (46, 197, 124)
        good = icon(icon(Picture(ground), 0, "tool_tex_table"), 6, "food_tex_table")
        self.assertIsNone(check(good.pixels()))
        self.assertIn("pocket 0", check(Picture(ground).pixels()))
        # Another category's icon, a face without its ring, an icon a slot
        # off: not the pockets' icons.
        self.assertIn("face", check(icon(icon(Picture(ground), 0, "fish_tex_table"), 6, "food_tex_table").pixels()))
        self.assertIn("ring", check(icon(icon(Picture(ground), 0, "tool_tex_table", ring=False), 6,
                                         "food_tex_table").pixels()))
        self.assertIn("pocket 6", check(icon(icon(Picture(ground), 0, "tool_tex_table"), 7,
                                             "food_tex_table").pixels()))


def command_tag_picture(cursor=True, name_tag=True, face=COMMAND_FILL, rows=(b"Grab", b"Drop")):
    p = Picture((46, 197, 124))
    left, top = 100, 60
    if name_tag:
        p.rect(left - 40, top + 16 * len(rows) + 8, 120, 30, NAME_FILL)
        p.rect(left - 50, top + 24, 20, 20, NAME_EDGE)
    p.rect(left - 4, top - 4, 60, 16 * len(rows) + 8, face)
    if cursor:
        p.rect(left - 12, top + 2, 6, 8, ROW_CURSOR)
    for n, text in enumerate(rows):
        p.line(text, left, top + 16 * n, SELECTED_ROW if n == 0 else OTHER_ROW)
    return p


class CommandTag(unittest.TestCase):
    def test_the_rows_on_the_face_with_cursor_and_name_tag(self):
        check = command_tag([b"Grab", b"Drop"], 100, 60)
        self.assertIsNone(check(command_tag_picture().pixels()))
        self.assertIn("Grab", check(Picture().pixels()))
        self.assertIn("cursor", check(command_tag_picture(cursor=False).pixels()))
        self.assertIn("name tag", check(command_tag_picture(name_tag=False).pixels()))
        self.assertIn("face", check(command_tag_picture(face=(250, 250, 250)).pixels()))
        # The rows in the other order: the selected colour on the wrong row.
        self.assertIn("Grab", check(command_tag_picture(rows=(b"Drop", b"Grab")).pixels()))


if __name__ == "__main__":
    unittest.main()
