"""The end-to-end picture checks: each passes on a picture that shows what it
looks for and fails on a blank one, on one without the text and on one with
other text or text elsewhere."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.base import Failure, Pixels  # noqa: E402
from harness.checks import gui  # noqa: E402
from harness.checks.menus import (  # noqa: E402
    CAMERA_HINT_COLOURS, CATALOG_BOWL_LEAST, CATALOG_BOWL_PLACE, COUNTER_FACE, camera_hint,
    catalog_bowl_shown, catalog_window, counter_hidden, counter_shown, film_window, wobblet_board,
    wobblet_window)
from harness.checks.museum import aquarium_fish_shown  # noqa: E402
from harness.pictures import DESIGN_CURSOR_AT, GROUND_SLACK, design_window, ground_under_sky  # noqa: E402
from harness.pixels import PERSON_COLOUR_SLACK, blend, menu_units_box, near, pixel_rows, unit_box  # noqa: E402
from harness.stage_run import RENDERER_DIFFERING_SHARE, RENDERER_PIXEL_SLACK, renderer_difference  # noqa: E402
from harness.stages import STAGES  # noqa: E402
from harness.text import (  # noqa: E402
    CARD_FOLDER_FRONT, COMMAND_FILL, MAP_BLOCKS_BOX, MAP_NUMBER_PLACES, MSG_FACE, MSG_TEXT_AT,
    NAME_EDGE, NAME_FILL, OTHER_ROW, ROW_CURSOR, SELECTED_ROW, WARNING_FACE, WARNING_INSIDE,
    all_of, calendar_cell_cursor, calendar_page, card_folder_tab, card_folder_tab_face,
    choice_text_at, command_tag, dark_text, diary_page, lock_prompt_on_right, map_blocks_shown,
    map_numbers_shown, own_house_label, pocket_icon_box, pocket_icons, sign_panel, talk_window,
    text_at, warning_over_calendar, white_text)
from harness.world import (  # noqa: E402
    SCENERY_SIGHTS, camera_at, check_mailbox_flags, check_sky, colour_pixels, flag_shown,
    mailbox_flag_listed, people_at, person_place, person_shown, sight_place, sight_shown, sky_row,
    to_screen)
import make_card_fixture  # noqa: E402  (tools/, put on the path by the harness)
import make_e2e_disc  # noqa: E402

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
WIDTH, HEIGHT = 640, 480  # every shot's size
FACE = (224, 224, 224)
TEXT = (40, 40, 40)


class Picture:
    """A 640 x 480 picture to paint on, read as the checks read a shot."""

    def __init__(self, colour=BLACK):
        self.body = bytearray(bytes(colour) * (WIDTH * HEIGHT))

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            at = 3 * (WIDTH * y + x)
            self.body[at:at + 3] = bytes(colour)
        return self

    def rect(self, x, y, w, h, colour):
        """A rectangle of the text space (two pixels a unit)."""
        for py in range(2 * y, 2 * (y + h)):
            for px in range(2 * x, 2 * (x + w)):
                self.put(px, py, colour)
        return self

    def line(self, text, left, top, colour=TEXT, shift=(0, 0), scale=1.0):
        for x, y in make_e2e_disc.message_line_ink(text, left, top, scale):
            self.put(x + shift[0], y + shift[1], colour)
        return self

    def pixels(self):
        return Pixels(bytes(self.body))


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


class WobbletWindow(unittest.TestCase):
    CLAY, DARK = make_e2e_disc.WOBBLET_CLAY, make_e2e_disc.WOBBLET_DARK
    WINDOW = (240, 220, 170)

    def window(self, line=b"It 500 Bls", figure_at=(60, 52), face=True):
        p = Picture().rect(36, 12, 264, 88, self.WINDOW)
        if line:
            for x, y in make_e2e_disc.message_line_ink(line, 96.25, 33, 0.875):
                p.put(x, y, TEXT)
        if figure_at:
            x, y = figure_at
            p.rect(x, y, 40, 46, self.CLAY)
            if face:
                p.rect(x + 10, y + 8, 6, 6, self.DARK).rect(x + 24, y + 8, 6, 6, self.DARK)
        return p.pixels()

    def test_the_line_and_the_figure_in_its_view(self):
        check = wobblet_window(b"It 500 Bls")
        self.assertIsNone(check(self.window()))
        cases = [
            ("blank", Picture().pixels(), "text"),
            ("the window alone", self.window(line=None, figure_at=None), "text"),
            ("the line alone", self.window(figure_at=None), "figure"),
            ("another price", self.window(line=b"It 1200 Bls"), "text"),
            ("a faceless figure", self.window(face=False), "face"),
            ("the figure out of its view", self.window(figure_at=(200, 52)), "figure"),
        ]
        for what, pixels, word in cases:
            with self.subTest(what):
                problem = check(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_the_boards_line_and_its_figure(self):
        check = wobblet_board(b"HI FROM ANNA")
        p = Picture().rect(36, 20, 270, 100, (250, 240, 210)).line(b"HI FROM ANNA", 46, 54, (90, 10, 130))
        self.assertIsNotNone(check(p.pixels()))
        p.rect(252, 36, 36, 46, self.CLAY).rect(260, 44, 6, 6, self.DARK).rect(274, 44, 6, 6, self.DARK)
        self.assertIsNone(check(p.pixels()))
        self.assertIn("text", check(Picture().rect(252, 36, 36, 46, self.CLAY).pixels()))
        self.assertIsNotNone(check(Picture().pixels()))

    def test_clay_outside_the_view_is_no_figure_of_the_window(self):
        p = Picture()
        p.body = bytearray(pixel_rows(self.window()))
        p.rect(250, 150, 20, 20, self.CLAY)
        self.assertIn("outside", wobblet_window(b"It 500 Bls")(p.pixels()))


class CameraHint(unittest.TestCase):
    def hint(self, light_switch=False, leave_out=()):
        p = Picture()
        for name, ((x0, y0), (x1, y1)) in make_e2e_disc.CAMERA_HINT_QUADS:
            if name in leave_out or (name.startswith("elc_") and not light_switch):
                continue
            p.rect(160 + x0, 120 - y1, x1 - x0, y1 - y0, CAMERA_HINT_COLOURS[name])
        return p.pixels()

    def test_the_window_and_its_parts(self):
        self.assertIsNone(camera_hint(False)(self.hint()))
        self.assertIsNone(camera_hint(True)(self.hint(light_switch=True)))
        cases = [("blank", False, Picture().pixels(), "cam_win_winT"),
                 ("no arrow", False, self.hint(leave_out=("cam_win_yajirushi_model",)), "yajirushi"),
                 ("no light switch", True, self.hint(), "elc_win_winT"),
                 ("a light switch too many", False, self.hint(light_switch=True), "light switch")]
        for what, light_switch, pixels, word in cases:
            with self.subTest(what):
                problem = camera_hint(light_switch)(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)


class BellCounter(unittest.TestCase):
    YELLOW = (255, 245, 0)

    def counter(self, digits=b" 12345", face=COUNTER_FACE):
        p = Picture().rect(176, 40, 104, 32, face).rect(140, 60, 40, 65, make_e2e_disc.PLAYER_COLOUR)
        for x, y in make_e2e_disc.message_line_ink(digits, 214, 48, 0.75):
            p.put(x, y, self.YELLOW)
        return p.pixels()

    def test_the_digits_on_the_window(self):
        check = counter_shown(" 12345")
        self.assertIsNone(check(self.counter()))
        cases = [("blank", Picture().pixels(), "window"),
                 ("no window", self.counter(face=BLACK), "window"),
                 ("a digit off", self.counter(b" 12346"), "shows"),
                 ("one place on", self.counter(b"12345 "), "shows"),
                 ("no digits", self.counter(b""), "shows")]
        for what, pixels, word in cases:
            with self.subTest(what):
                problem = check(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_hidden_needs_the_player_and_no_counter(self):
        self.assertIsNone(counter_hidden(
            Picture().rect(140, 60, 40, 65, make_e2e_disc.PLAYER_COLOUR).pixels()))
        self.assertIn("player", counter_hidden(Picture().pixels()))
        self.assertIn("counter", counter_hidden(self.counter()))


def paint(picture, box, colour):
    """Fills a box of screen pixels (x0, y0, x1, y1, end excluded)."""
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        for x in range(x0, x1):
            picture.put(x, y, colour)
    return picture


DISC = make_e2e_disc
GRASS = (40, 200, 120)


class MenuWindowModels(unittest.TestCase):
    """The design editor's, calendar's, diary's and lock prompt's shots look
    for the disc's models where the window places them; a blank frame, the
    old flat rectangles and a cursor on the wrong place fail."""

    def design(self, cursor_at=DESIGN_CURSOR_AT, frame=DISC.DESIGN_PANEL_COLOURS[1]):
        p = paint(Picture(GRASS), unit_box(*DISC.DESIGN_PANEL), frame)
        paint(p, unit_box(*DISC.DESIGN_CANVAS), (200, 100, 0))
        for c in (15, 16, 17):
            x, y = 2 * (80 + 5 * c), 2 * (40 + 5 * 15)
            paint(p, (x, y, x + 10, y + 10), (0, 0, 200))
        if cursor_at:
            paint(p, unit_box(*DISC.DESIGN_CURSOR_QUAD, cursor_at), DISC.DESIGN_CURSOR)
        return p.pixels()

    def test_the_design_window(self):
        check = design_window
        self.assertIsNone(check(self.design()))
        cases = [("blank", Picture().pixels(), "frame"),
                 # The old panel (255, 245, 215) at 230 of 255 over the grass.
                 ("the old flat panel", self.design(frame=(234, 240, 206)), "frame"),
                 ("no cursor", self.design(cursor_at=None), "cursor"),
                 ("the cursor four pixels off", self.design(cursor_at=(DESIGN_CURSOR_AT[0] + 20,
                                                                       DESIGN_CURSOR_AT[1])), "cursor")]
        for what, pixels, word in cases:
            with self.subTest(what):
                problem = check(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def calendar(self, month=3, cursor_cell=None, panel=True):
        p = paint(Picture(GRASS), unit_box(*DISC.CALENDAR_PAGE),
                  DISC.texel_drawn(DISC.CALENDAR_MONTHS[month - 1]))
        if panel:
            paint(p, unit_box(*DISC.CALENDAR_PANEL), DISC.CALENDAR_PANEL_COLOURS[1])
        if cursor_cell is not None:
            (x0, y0), (dx, dy) = DISC.CALENDAR_CELL0, DISC.CALENDAR_CELL_STEP
            at = (x0 + dx * (cursor_cell % 7), y0 + dy * (cursor_cell // 7) + 4)
            paint(p, unit_box(*DISC.CALENDAR_CURSOR_QUAD, at), DISC.CALENDAR_CURSOR)
        return p.pixels()

    def test_the_calendar_pages(self):
        self.assertIsNone(calendar_page(3)(self.calendar()))
        self.assertIn("month 12", calendar_page(12)(self.calendar()))
        self.assertIn("panel", calendar_page(3)(self.calendar(panel=False)))
        self.assertIsNotNone(calendar_page(3)(Picture().pixels()))
        day = calendar_cell_cursor(3, 15, 1)
        self.assertIsNone(day(self.calendar(cursor_cell=15)))
        self.assertIn("cursor", day(self.calendar(cursor_cell=16)))
        self.assertIn("cursor", day(self.calendar()))

    def test_the_diary_and_the_lock_prompt(self):
        page = paint(Picture(GRASS), unit_box(*DISC.DIARY_PAGE), DISC.DIARY_PAGE_COLOURS[1])
        self.assertIn("button", diary_page(page.pixels()))
        paint(page, unit_box(*DISC.DIARY_BUTTON), DISC.DIARY_BUTTON_COLOUR)
        self.assertIsNone(diary_page(page.pixels()))
        self.assertIsNotNone(diary_page(Picture().pixels()))

        def prompt(answer_x):
            p = paint(Picture(GRASS), WARNING_INSIDE, WARNING_FACE)
            if answer_x is not None:
                paint(p, unit_box(*DISC.WARNING_CURSOR, (answer_x, -21)), DISC.WARNING_CURSOR_COLOUR)
            return p.pixels()
        self.assertIsNone(lock_prompt_on_right(prompt(19)))
        self.assertIn("cursor", lock_prompt_on_right(prompt(-44)))
        self.assertIn("cursor", lock_prompt_on_right(prompt(None)))
        self.assertIn("window", lock_prompt_on_right(Picture().pixels()))

    def test_the_locked_diary_notice(self):
        check = warning_over_calendar(3)
        p = Picture()
        p.body = bytearray(pixel_rows(self.calendar()))
        paint(p, WARNING_INSIDE, WARNING_FACE)
        self.assertIn("the warning", check(p.pixels()))
        left, top = 160 - 120 * 0.8, 120 - 60 * 0.78 + 27
        p.line(DISC.WARNING_LOCKED_LINES[0], left + 48, top, (255, 255, 0))
        self.assertIn("the warning", check(p.pixels()))
        p.line(DISC.WARNING_LOCKED_LINES[1], left + 36, top + 24, (255, 255, 0))
        self.assertIsNone(check(p.pixels()))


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
        check = STAGES["post_office"]["shots"]["editor"]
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

        def folders(front=names[0], ink=(64, 54, 68), tabs=range(1, 8), chosen=True, window=True):
            p = Picture((40, 200, 120))
            if window:
                edge, face = disc.CARD_DESIGNS_COLOURS
                (x0, y0), (x1, y1) = disc.CARD_DESIGNS_WINDOW
                quad(p, disc.CARD_DESIGNS_WINDOW, edge)
                quad(p, ((x0 + 4, y0 + 4), (x1 - 4, y1 - 4)), face)
                quad(p, disc.CARD_DESIGNS_BAR, disc.CARD_DESIGNS_BAR_COLOUR)
                quad(p, disc.CARD_DESIGNS_PLATE, disc.CARD_DESIGNS_PLATE_COLOUR)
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
                             ("the name in the plate's cream", folders(ink=disc.CARD_DESIGNS_PLATE_COLOUR))]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels.pixels()))


class MenuWindowsOfTheDisc(unittest.TestCase):
    """The catalog's page and tabs and the film's frame and box as the test
    disc's models draw them: each found where it stands, and missed on a
    blank picture or with a part away."""

    @staticmethod
    def quad(p, corners, colour):
        x0, y0, x1, y1 = menu_units_box(corners, 0)
        for y in range(y0, y1):
            for x in range(x0, x1):
                p.put(x, y, colour)

    def catalog(self, current=0, bell=True, plate=True, page=True):
        disc = make_e2e_disc
        p = Picture((40, 200, 120))
        if page:
            edge, face = disc.CATALOG_PAGE_COLOURS
            (x0, y0), (x1, y1) = disc.CATALOG_PAGE
            self.quad(p, disc.CATALOG_PAGE, edge)
            self.quad(p, ((x0 + 4, y0 + 4), (x1 - 4, y1 - 4)), face)
        e = disc.CATALOG_TAB_EDGE
        for c in range(9):
            (tx0, ty0), (tx1, ty1) = disc.catalog_tab(c)
            lit = c == current
            self.quad(p, ((tx0, ty0), (tx1, ty1)), (50, 50, 255) if lit else (50, 50, 125))
            self.quad(p, ((tx0 + e, ty0 + e), (tx1 - e, ty1 - e)), (0, 20, 110) if lit else (0, 0, 0))
            self.quad(p, ((tx0 + 6, ty0 + 4), (tx1 - 6, ty1 - 4)), WHITE if lit else (145, 145, 205))
            if lit and plate:
                self.quad(p, ((tx0 - 6, ty0), (tx0, ty1)), disc.CATALOG_PLATE_COLOUR)
        if bell:
            self.quad(p, disc.CATALOG_BELL, disc.CATALOG_BELL_COLOUR)
        return p.pixels()

    def test_the_catalogs_page_and_tabs(self):
        self.assertIsNone(catalog_window(0, True)(self.catalog()))
        self.assertIsNone(catalog_window(0, False)(self.catalog(bell=False)))
        self.assertIsNone(catalog_window(3, True)(self.catalog(current=3)))
        for what, pixels, check in [
                ("blank", Picture().pixels(), catalog_window(0, True)),
                ("no page", self.catalog(page=False), catalog_window(0, True)),
                ("another tab lit", self.catalog(current=1), catalog_window(0, True)),
                ("no plate", self.catalog(plate=False), catalog_window(0, True)),
                ("no bell for sale", self.catalog(bell=False), catalog_window(0, True)),
                ("a bell not for sale", self.catalog(), catalog_window(0, False))]:
            with self.subTest(what):
                self.assertIsNotNone(check(pixels))

    def film(self, frame=True, box=True, error=False):
        disc = make_e2e_disc
        p = Picture((40, 200, 120))
        if frame:
            edge, face = disc.FILM_FRAME_COLOURS
            (x0, y0), (x1, y1) = disc.FILM_FRAME
            self.quad(p, disc.FILM_FRAME, edge)
            self.quad(p, ((x0 + 4, y0 + 4), (x1 - 4, y1 - 4)), (90, 120, 60))  # the photo
        if error:
            self.quad(p, disc.FILM_ERROR, disc.FILM_ERROR_COLOUR)
        if box:
            edge, face = disc.FILM_BOX_COLOURS
            (x0, y0), (x1, y1) = disc.FILM_BOX
            self.quad(p, ((x0, y0 - 77), (x1, y1 - 77)), edge)
            self.quad(p, ((x0 + 4, y0 - 77 + 4), (x1 - 4, y1 - 77 - 4)), face)
        return p.pixels()

    def test_the_films_frame_and_box(self):
        self.assertIsNone(film_window(self.film()))
        for what, pixels in [("blank", Picture().pixels()), ("no frame", self.film(frame=False)),
                             ("no box", self.film(box=False)), ("the error picture", self.film(error=True))]:
            with self.subTest(what):
                self.assertIsNotNone(film_window(pixels))


class GroundUnderSky(unittest.TestCase):
    """The town from above: the ground of the player's block below its far
    edge, the sky above."""

    HORIZON = 27
    SKY = (52, 78, 144)

    def town(self, ground, sky=SKY, horizon=HORIZON):
        p = Picture(ground)
        for y in range(horizon):
            for x in range(WIDTH):
                p.put(x, y, sky)
        return p

    def test_the_block_under_the_sky(self):
        disc = make_e2e_disc
        station = disc.ground_colour(disc.STATION_TYPE)
        check = ground_under_sky(disc.STATION_TYPE, self.HORIZON, {self.SKY})
        self.assertIsNone(check(self.town(station).pixels()))
        # Fogged towards the sky a little, a person standing on it: still it.
        fogged = self.town(tuple(c - 12 for c in station))
        for y in range(200, 300):
            for x in range(300, 340):
                fogged.put(x, y, (200, 40, 40))
        self.assertIsNone(check(fogged.pixels()))
        plaza = disc.ground_colour(disc.PLAZA_TYPE)
        cases = [
            ("blank", Picture().pixels(), "ground"),
            ("all sky", Picture(self.SKY).pixels(), "ground"),
            ("all ground", Picture(station).pixels(), "sky"),
            ("another block's ground", self.town(plaza).pixels(), "ground"),
            ("the edge far lower", self.town(station, horizon=240).pixels(), "ground"),
            ("another sky", self.town(station, sky=(0, 0, 0)).pixels(), "sky"),
        ]
        for what, pixels, word in cases:
            with self.subTest(what):
                problem = check(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_ground_all_over(self):
        disc = make_e2e_disc
        border = disc.ground_colour(0)
        check = ground_under_sky(0, 0, ())
        self.assertIsNone(check(Picture(border).pixels()))
        for what, pixels in [("blank", Picture().pixels()), ("sky", Picture(self.SKY).pixels()),
                             ("half of it", self.town(border, horizon=300).pixels())]:
            with self.subTest(what):
                self.assertIn("ground", check(pixels))

    def test_every_ground_kind_has_a_colour_of_its_own(self):
        disc = make_e2e_disc
        colours = {disc.ground_colour(t) for t in disc.TOWN_GROUND_TYPES}
        kinds = {disc.ground_kind(t) for t in disc.TOWN_GROUND_TYPES}
        self.assertEqual(len(colours), len(kinds))
        for a in colours:
            # None passes for another within the check's slack, nor for text.
            self.assertEqual([b for b in colours if near(a, b, 2 * GROUND_SLACK)], [a])
            self.assertFalse(white_text(a) or dark_text(a))


class SkyAboveEdge(unittest.TestCase):
    """She stands near the town's north edge: the listing's camera puts the
    edge on a row, the sky shows above it and her ground below."""

    CAMERA = ((2134.0, 180.0, 943.0), (2134.0, 0.0, 683.0))
    LINES = ["[POS] frame 9 camera 1 center 2134,0,683 eye 2134,180,943 dir -32768,6317 dist 316\n"]
    SKY = (51, 77, 143)  # a sky of the first minute after noon

    def picture(self, horizon, sky=SKY, ground=None):
        ground = ground or make_e2e_disc.ground_colour(0)
        p = Picture(ground)
        for y in range(max(horizon, 0)):
            for x in range(WIDTH):
                p.put(x, y, sky)
        return p

    def run_check(self, picture):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        os.makedirs(os.path.join(folder, "shots"))
        with open(os.path.join(folder, "shots", "north.ppm"), "wb") as f:
            f.write(b"P6\n640 480\n255\n" + bytes(picture.body))
        stage = {"sky": [("north", 9, 0, 640)]}
        try:
            check_sky(stage, self.LINES, folder, "t")
        except Failure as e:
            return str(e)
        return None

    def test_the_sky_above_the_edges_row(self):
        row = sky_row(self.CAMERA, 2134.0, 640)
        self.assertTrue(140 < row < 200, row)
        self.assertIsNone(self.run_check(self.picture(row)))
        # A few rows off (the edge's own drawing, rounding): still it.
        self.assertIsNone(self.run_check(self.picture(row + 4)))
        cases = [
            ("blank", Picture(), "ground"),
            ("ground only", self.picture(0), "sky"),
            ("sky only", Picture(self.SKY), "ground"),
            ("the edge far lower", self.picture(row + 80), "ground"),
            ("the edge far higher", self.picture(row - 80), "sky"),
            ("a night sky", self.picture(row, sky=(28, 32, 92)), "sky"),
            ("another ground", self.picture(row, ground=make_e2e_disc.ground_colour(14)), "ground"),
        ]
        for what, picture, word in cases:
            with self.subTest(what):
                problem = self.run_check(picture)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_an_edge_out_of_sight(self):
        # Behind the eye, or nearer than the picture's lower edge shows.
        self.assertIsNone(sky_row(self.CAMERA, 2134.0, 1200))
        self.assertIsNone(sky_row(self.CAMERA, 2134.0, 800))
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        with self.assertRaisesRegex(Failure, "off the picture"):
            check_sky({"sky": [("north", 9, 0, 800)]}, self.LINES, folder, "t")
        with self.assertRaisesRegex(Failure, "no camera"):
            check_sky({"sky": [("north", 8, 0, 640)]}, self.LINES, folder, "t")


class PersonShown(unittest.TestCase):
    # The camera 270 behind and 100 above a point on the ground.
    CAMERA = ((2000.0, 100.0, 1770.0), (2000.0, 0.0, 1500.0))
    BOX = make_e2e_disc.NPC_BOX
    COLOUR = (43, 116, 217)

    def box_at(self, position, colour=COLOUR, shift=0):
        """A picture with the box's corners' screen rectangle filled in the
        colour."""
        w, h, d = (v / 100.0 for v in self.BOX)
        x, y, z = position
        corners = [to_screen((x + dx, y + dy, z + dz), self.CAMERA)
                   for dx in (-w, w) for dy in (0, h) for dz in (-d, d)]
        p = Picture()
        for py in range(int(min(c[1] for c in corners)), int(max(c[1] for c in corners))):
            for px in range(int(min(c[0] for c in corners)), int(max(c[0] for c in corners))):
                p.put(px + shift, py, colour)
        return p.pixels()

    def test_the_box_where_it_stands(self):
        where = (2010.0, 0.0, 1560.0)
        self.assertIsNone(person_shown(self.box_at(where), self.COLOUR, where, self.CAMERA, self.BOX))
        # A little off (filtering, rounding) it is still found.
        near = [c + 4 for c in self.COLOUR]
        self.assertIsNone(person_shown(self.box_at(where, near), self.COLOUR, where, self.CAMERA, self.BOX))
        cases = [
            ("blank", Picture().pixels()),
            ("white", Picture(WHITE).pixels()),
            ("another colour", self.box_at(where, (216, 43, 217))),
            ("far to the side", self.box_at(where, shift=200)),
            ("another person's place", self.box_at((1950.0, 0.0, 1560.0))),
            ("standing higher", self.box_at((2010.0, 60.0, 1560.0))),
        ]
        for what, pixels in cases:
            with self.subTest(what):
                self.assertIsNotNone(person_shown(pixels, self.COLOUR, where, self.CAMERA, self.BOX))

    def test_behind_the_eye_is_off_the_screen(self):
        self.assertIn("off the screen", person_shown(Picture().pixels(), self.COLOUR, (2000.0, 0.0, 1900.0),
                                                             self.CAMERA, self.BOX))

    def test_the_listing_gives_camera_and_people(self):
        lines = ["[POS] frame 7 camera 3 center 2087,0,1574 eye 2087,67,1757 dir -32768,3644 dist 195\n",
                 "[POS] frame 7 player 0000 x 2103 z 1568 facing CED4 in front 0000\n",
                 "[POS] frame 7 npc E0B8 x 2071 z 1580\n",
                 "[POS] frame 7 height 0000 y 40\n", "[POS] frame 7 height E0B8 y 0\n",
                 "[POS] frame 8 npc E0B8 x 1 z 2\n", "[POS] frame 8 height E0B8 y 9\n"]
        self.assertEqual(camera_at(lines, 7), ((2087.0, 67.0, 1757.0), (2087.0, 0.0, 1574.0)))
        self.assertIsNone(camera_at(lines, 8))
        self.assertEqual(people_at(lines, 7), {0: (2103.0, 40.0, 1568.0), 0xE0B8: (2071.0, 0.0, 1580.0)})
        self.assertEqual(people_at(lines[:3], 7)[0], (2103.0, None, 1568.0))


class SightShown(unittest.TestCase):
    CAMERA = PersonShown.CAMERA
    BOX = make_e2e_disc.HOUSE_BOX
    WALL, ROOF = make_e2e_disc.HOUSE_WALL, make_e2e_disc.HOUSE_ROOF

    def house_at(self, position, colours, shift=0, box=None):
        """The box's screen rectangle filled in bands of the colours."""
        w, h, d = (v / 100.0 for v in box or self.BOX)
        x, y, z = position
        corners = [to_screen((x + dx, y + dy, z + dz), self.CAMERA)
                   for dx in (-w, w) for dy in (0, h) for dz in (-d, d)]
        p = Picture()
        top, bottom = int(min(c[1] for c in corners)), int(max(c[1] for c in corners))
        for py in range(top, bottom):
            colour = colours[(py - top) * len(colours) // (bottom - top)]
            for px in range(int(min(c[0] for c in corners)), int(max(c[0] for c in corners))):
                p.put(px + shift, py, colour)
        return p.pixels()

    def test_the_walls_or_the_roof_where_it_stands(self):
        where = (2010.0, 0.0, 1500.0)
        colours = (self.WALL, self.ROOF)
        for shown in ((self.WALL,), (self.ROOF,), (self.ROOF, self.WALL)):
            with self.subTest(shown=shown):
                self.assertIsNone(sight_shown(self.house_at(where, shown), colours, where, self.CAMERA,
                                                      self.BOX))
        cases = [
            ("blank", Picture().pixels()),
            ("the ground's colour", self.house_at(where, (make_e2e_disc.ground_colour(1),))),
            ("far to the side", self.house_at(where, colours, shift=400)),
            ("another house's place", self.house_at((2200.0, 0.0, 1400.0), colours)),
        ]
        for what, pixels in cases:
            with self.subTest(what):
                self.assertIsNotNone(sight_shown(pixels, colours, where, self.CAMERA, self.BOX))

    def test_the_bridge_by_its_deck(self):
        colours, box = SCENERY_SIGHTS["bridge"]
        self.assertEqual(colours, (make_e2e_disc.BRIDGE_DECK,))
        where = (2010.0, 0.0, 1500.0)
        self.assertIsNone(sight_shown(self.house_at(where, colours, box=box), colours, where, self.CAMERA, box))
        cases = [
            ("blank", Picture().pixels()),
            ("a house's walls", self.house_at(where, (self.WALL,), box=box)),
            ("another place", self.house_at((2300.0, 0.0, 1200.0), colours, box=box)),
        ]
        for what, pixels in cases:
            with self.subTest(what):
                self.assertIsNotNone(sight_shown(pixels, colours, where, self.CAMERA, box))

    def test_the_shop_and_the_station_by_their_walls(self):
        where = (2010.0, 0.0, 1500.0)
        shop, station = SCENERY_SIGHTS["shop"], SCENERY_SIGHTS["station"]
        self.assertEqual(shop[0], (make_e2e_disc.SHOP_WALL,))
        self.assertEqual(station[0], (make_e2e_disc.STATION_WALL,))
        for (colours, box), (other, _) in ((shop, station), (station, shop)):
            with self.subTest(colours=colours):
                self.assertIsNone(sight_shown(self.house_at(where, colours, box=box), colours, where,
                                                      self.CAMERA, box))
                cases = [
                    ("blank", Picture().pixels()),
                    ("the other building's walls", self.house_at(where, other, box=box)),
                    ("a house's walls", self.house_at(where, (self.WALL,), box=box)),
                    ("another place", self.house_at((2300.0, 0.0, 1200.0), colours, box=box)),
                ]
                for what, pixels in cases:
                    with self.subTest(what):
                        self.assertIsNotNone(sight_shown(pixels, colours, where, self.CAMERA, box))

    def test_the_public_buildings_by_their_walls(self):
        # Each building by its own colour: not by any other sight's, not by
        # the ground's, nowhere but where it stands. The camera as at her
        # door in the buildings' town, the building where its shop stands.
        camera = self.CAMERA = ((2128.0, 180.0, 1748.0), (2128.0, 0.0, 1488.0))
        where, elsewhere = (2000.0, 0.0, 1400.0), (2250.0, 0.0, 1400.0)
        disc = make_e2e_disc
        walls = {"post_office": disc.POST_OFFICE_WALL, "police_box": disc.POLICE_BOX_WALL,
                 "tailor": disc.TAILOR_WALL}
        for kind, wall in walls.items():
            colours, box = SCENERY_SIGHTS[kind]
            with self.subTest(kind):
                self.assertEqual(colours, (wall,))
                self.assertIsNone(sight_shown(self.house_at(where, colours, box=box), colours, where,
                                                      camera, box))
                cases = [("blank", Picture().pixels()),
                         ("the ground's colour", self.house_at(where, (disc.ground_colour(1),), box=box)),
                         ("far to the side", self.house_at(where, colours, shift=640, box=box)),
                         ("another place", self.house_at(elsewhere, colours, box=box))]
                cases += [("the %s's colours" % other, self.house_at(where, seen, box=box))
                          for other, (seen, _) in SCENERY_SIGHTS.items() if other != kind]
                for what, pixels in cases:
                    with self.subTest(what):
                        self.assertIsNotNone(sight_shown(pixels, colours, where, camera, box))

    def test_the_listing_places_trees_and_houses(self):
        lines = ["[POS] frame 7 player 0000 x 2103 z 1568 facing CED4 in front 0000\n",
                 "[POS] frame 7 height 0000 y 120\n",
                 "[POS] frame 7 structure 50B8 x 2140 z 1860\n",
                 "[POS] frame 7 structure 584B x 2420 z 1620\n",
                 "[POS] frame 8 structure 5034 x 2020 z 1860\n"]
        self.assertEqual(sight_place("tree", (2140, 1580), 7, lines), (2140, 120.0, 1580))
        self.assertEqual(sight_place("house", 0x50B8, 7, lines), (2140.0, 120.0, 1860.0))
        self.assertIsNone(sight_place("house", 0x5034, 7, lines))
        self.assertEqual(sight_place("bridge", 0x584B, 7, lines), (2420.0, 120.0, 1620.0))
        # Without the player's height the sight stands on the ground at 0.
        self.assertEqual(sight_place("house", 0x5034, 8, lines), (2020.0, 0.0, 1860.0))


class RendererDifference(unittest.TestCase):
    def test_shots_agree_within_the_slack(self):
        head = b"P6\n640 480\n255\n"
        base = Picture().line(b"Yes", 12, 0, WHITE)
        a = head + bytes(base.body)
        self.assertIsNone(renderer_difference(a, a))
        n = WIDTH * HEIGHT
        few = int(n * RENDERER_DIFFERING_SHARE)

        def shifted(count, by):
            body = bytearray(base.body)
            for i in range(count):
                body[3 * i + 1] = min(255, body[3 * i + 1] + by)
            return head + bytes(body)
        # Every pixel a little off, or a few far off: the same picture.
        self.assertIsNone(renderer_difference(a, shifted(n, RENDERER_PIXEL_SLACK)))
        self.assertIsNone(renderer_difference(a, shifted(few, 200)))
        # More than a few far off, or another size: not.
        self.assertIn("apart", renderer_difference(a, shifted(few + 1, RENDERER_PIXEL_SLACK + 1)))
        self.assertIn("apart", renderer_difference(a, head + bytes(Picture(WHITE).body)))
        self.assertIsNotNone(renderer_difference(a, a[:-3]))


class ColourPixels(unittest.TestCase):
    """The pixels of one colour (within the people's slack on each channel),
    as the goods boxes, the room's piece and the catalog's bowl are found."""
    COLOUR = (100, 12, 250)

    def test_each_channel_within_the_slack_and_no_further(self):
        slack = PERSON_COLOUR_SLACK
        r, g, b = self.COLOUR
        # (x, y, pixel, whether it is of the colour): each channel at the
        # slack's edge and one past it, both ways, the channels clipped.
        cases = [(0, 0, (r, g, b), True), (639, 0, (r + slack, g, b), True), (1, 0, (r + slack + 1, g, b), False),
                 (2, 0, (r - slack, g, b), True), (3, 0, (r - slack - 1, g, b), False),
                 (4, 1, (r, g + slack, b), True), (5, 1, (r, g + slack + 1, b), False),
                 (6, 1, (r, 0, b), True), (7, 2, (r, g, 255), True), (8, 2, (r, g, b - slack), True),
                 (9, 2, (r, g, b - slack - 1), False), (10, 3, (r - slack, g + slack, b - slack), True),
                 (11, 3, (r + slack, g + slack + 1, b), False), (0, 479, (r, g, b), True),
                 (639, 479, (r + 1, g + 1, b + 1), True), (638, 479, (r, g, b - 100), False)]
        p = Picture()
        for x, y, pixel, _ in cases:
            p.put(x, y, pixel)
        found = colour_pixels(p.pixels(), self.COLOUR)
        # Row by row, left to right, as the screen is read.
        expected = sorted(((x, y) for x, y, _, of_it in cases if of_it), key=lambda at: (at[1], at[0]))
        self.assertEqual(found, expected)
        self.assertEqual(colour_pixels(Picture().pixels(), self.COLOUR), [])
        everywhere = colour_pixels(Picture(self.COLOUR).pixels(), self.COLOUR)
        self.assertEqual(len(everywhere), WIDTH * HEIGHT)
        self.assertEqual(everywhere[WIDTH + 1], (1, 1))

    def test_a_picture_short_of_a_screen_is_refused_and_bytes_past_it_ignored(self):
        with self.assertRaises(ValueError):
            colour_pixels(Pixels(bytes(Picture().body)[:-3]), self.COLOUR)
        longer = Pixels(bytes(Picture(self.COLOUR).body) + bytes(self.COLOUR) * 2)
        self.assertEqual(len(colour_pixels(longer, self.COLOUR)), WIDTH * HEIGHT)

    def test_the_catalog_bowl_inside_its_place_and_not_outside(self):
        colour = make_e2e_disc.CATALOG_BOWL_COLOUR
        x0, y0, x1, y1 = CATALOG_BOWL_PLACE
        least = CATALOG_BOWL_LEAST

        def bowl(inside, outside, at=(x0, y0)):
            p = Picture()
            for i in range(inside):
                p.put(at[0] + i % 20, at[1] + i // 20, colour)
            for i in range(outside):
                p.put(i % 100, i // 100, colour)  # above the place
            return p.pixels()
        self.assertIsNone(catalog_bowl_shown(bowl(least, least // 10)))
        # The place's far corner is still inside it.
        self.assertIsNone(catalog_bowl_shown(bowl(least, 0, (x1 - 20, y1 - -(-least // 20)))))
        self.assertIn("not %d" % least, catalog_bowl_shown(bowl(least - 1, 0)))
        self.assertIn("outside", catalog_bowl_shown(bowl(least, least // 10 + 1)))
        # Just left of the place or above it, the bowl is not in its preview.
        self.assertIn("not %d" % least, catalog_bowl_shown(bowl(least, 0, (x0 - 20, y0))))
        self.assertIn("not %d" % least, catalog_bowl_shown(bowl(least, 0, (x0, y0 - 1))))
        self.assertIn("not %d" % least, catalog_bowl_shown(Picture().pixels()))

try:
    import numpy
except ImportError:  # the menu text checks need numpy, as their stages do
    numpy = None


def word_match_one_place_at_a_time(ink, mask):
    """The best place of a word's mask in the ink, each place judged in
    turn: what gui_word_match must find."""
    h, w = mask.shape
    H, W = ink.shape
    near = numpy.zeros((H + 2, W + 2), dtype=bool)
    grown = numpy.zeros((h + 2, w + 2), dtype=bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            near[dy:dy + H, dx:dx + W] |= ink
            grown[dy:dy + h, dx:dx + w] |= mask
    near, grown = near[1:H + 1, 1:W + 1], grown[1:h + 1, 1:w + 1]
    total = mask.sum()
    best, score = (0.0, 1.0, 0, 0, 0.0), -1.0
    for y in range(H - h + 1):
        for x in range(W - w + 1):
            covered = (near[y:y + h, x:x + w] & mask).sum() / total
            if covered < 0.8:
                continue
            stray = (ink[y:y + h, x:x + w] & ~grown).sum() / total
            on = (ink[y:y + h, x:x + w] & mask).sum() / total
            if covered + on - stray > score:
                score, best = covered + on - stray, (covered, stray, x, y, on)
    return best


@unittest.skipUnless(numpy, "numpy is not installed")
class GuiWordMatch(unittest.TestCase):
    """A menu word's best place in the text of a box: the place most of the
    word covers with the highest score, the first of equals row by row."""

    def match(self, ink, mask):
        original = gui.gui_word_mask
        gui.gui_word_mask = lambda word, size: mask
        try:
            return gui.gui_word_match(ink, "word", 12)
        finally:
            gui.gui_word_mask = original

    def test_the_best_place_as_each_place_judged_in_turn(self):
        rng = numpy.random.default_rng(7)
        mask = rng.random((9, 23)) < 0.35
        mask[0, 0] = mask[-1, -1] = True
        blank = numpy.zeros((30, 120), dtype=bool)

        def put(ink, y, x, m=mask):
            ink = ink.copy()
            ink[y:y + m.shape[0], x:x + m.shape[1]] |= m
            return ink
        noise = rng.random((30, 120)) < 0.08
        smeared = numpy.zeros((30, 120), dtype=bool)
        smeared[5:20, 10:60] = True
        cases = {
            "the word alone": put(blank, 11, 57),
            "at the far corner": put(blank, 30 - 9, 120 - 23),
            "twice alike": put(put(blank, 3, 80), 3, 10),
            "twice, the lower one whole": put(put(blank, 20, 5), 2, 40, mask & (rng.random(mask.shape) < 0.85)),
            "in noise": put(noise, 14, 33),
            "a smear": smeared,
            "nothing": blank,
            "noise alone": noise,
        }
        for what, ink in cases.items():
            with self.subTest(what):
                self.assertEqual(self.match(ink, mask), word_match_one_place_at_a_time(ink, mask))
        self.assertEqual(self.match(put(blank, 11, 57), mask)[2:4], (57, 11))
        self.assertEqual(self.match(put(put(blank, 3, 80), 3, 10), mask)[2:4], (10, 3))
        self.assertEqual(self.match(blank, mask), (0.0, 1.0, 0, 0, 0.0))

    def test_the_edges_of_a_place_that_counts(self):
        # The cleaner of two whole copies wins, though it comes later: the
        # first has text in its place off the word.
        mask = numpy.zeros((5, 9), dtype=bool)
        mask[2, 2:7] = True
        ink = numpy.zeros((14, 40), dtype=bool)
        ink[1:6, 2:11] |= mask
        ink[1, 2] = True  # off the word's outline, inside its place
        ink[8:13, 25:34] |= mask
        self.assertEqual(self.match(ink, mask)[2:4], (25, 8))
        # Exactly four fifths of the word covered still counts.
        spaced = numpy.zeros((1, 28), dtype=bool)
        spaced[0, 0::3] = True  # ten pixels apart from each other
        shown = spaced.copy()
        shown[0, 24] = shown[0, 27] = False
        self.assertAlmostEqual(self.match(shown, spaced)[0], 0.8)
        # A score of -1 (all of the word next to text, none on it, twice its
        # pixels of stray text) is the least there is: nowhere.
        one = numpy.array([[True, False, False, False, False]])
        self.assertEqual(self.match(numpy.array([[False, True, False, True, True]]), one), (0.0, 1.0, 0, 0, 0.0))
        self.assertEqual(self.match(numpy.array([[False, True, False, True, False]]), one), (1.0, 1.0, 0, 0, 0.0))

    def test_a_word_larger_than_the_box_is_nowhere(self):
        self.assertEqual(self.match(numpy.ones((8, 40), dtype=bool), numpy.ones((9, 10), dtype=bool)),
                         (0.0, 1.0, 0, 0, 0.0))
        self.assertEqual(self.match(numpy.ones((20, 9), dtype=bool), numpy.ones((9, 10), dtype=bool)),
                         (0.0, 1.0, 0, 0, 0.0))
        # Just the box's size: one place.
        found = self.match(numpy.ones((9, 10), dtype=bool), numpy.ones((9, 10), dtype=bool))
        self.assertEqual(found, (1.0, 0.0, 0, 0, 1.0))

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


class AquariumFishShown(unittest.TestCase):
    # The room's camera over the first tank, and two of its fish.
    LINES = ["[POS] frame 5 camera 1 center 217,0,97 eye 217,180,357 dir -32768,6317 dist 316\n",
             "[POS] frame 5 fish 0 tank 0 x 195.6 y 73.7 z 174.4\n",
             "[POS] frame 5 fish 11 tank 0 x 225.9 y 103.4 z 259.9\n",
             # The sea tank's fish lies above the picture: not asked for.
             "[POS] frame 5 fish 31 tank 4 x 164.5 y 65.0 z 26.3\n"]
    FISH = {0: (195.6, 73.7, 174.4), 11: (225.9, 103.4, 259.9)}

    def picture(self, fish=FISH, colours=None, background=BLACK):
        """Each fish as a square of its colour, half its length a side, round
        where it swims."""
        p = Picture(background)
        camera = camera_at(self.LINES, 5)
        for k, (x, y, z) in fish.items():
            colour = (colours or {}).get(k, make_e2e_disc.aquarium_fish_colour(k))
            half = make_e2e_disc.AQUARIUM_FISH_ROWS[k][4] / 4
            a = to_screen((x - half, y + half, z), camera)
            b = to_screen((x + half, y - half, z), camera)
            for py in range(int(a[1]), int(b[1]) + 1):
                for px in range(int(a[0]), int(b[0]) + 1):
                    p.put(px, py, colour)
        return p.pixels()

    def test_each_fish_where_the_listing_puts_it(self):
        self.assertIsNone(aquarium_fish_shown(self.picture(), self.LINES, 5, (0, 11)))
        moved = {0: self.FISH[0], 11: (235.9, 103.4, 259.9)}
        swapped = {0: self.FISH[11], 11: self.FISH[0]}
        cases = [
            ("blank", Picture().pixels(), (0, 11), "fish 0"),
            ("the talk window only", Picture(FACE).pixels(), (0, 11), "fish 0"),
            ("one fish drawn aside", self.picture(moved), (0, 11), "fish 11"),
            ("the two fish swapped", self.picture(swapped), (0, 11), "fish 0"),
            ("a fish in another's colour", self.picture(colours={0: (255, 64, 176)}), (0, 11), "fish 0"),
            ("a wanted fish off the picture", self.picture(), (0, 11, 31), "[31]"),
            ("no camera listed", self.picture(), (0, 11), "camera"),
        ]
        for what, pixels, wanted, problem in cases:
            with self.subTest(what):
                frame = 6 if what == "no camera listed" else 5
                self.assertIn(problem, aquarium_fish_shown(pixels, self.LINES, frame, wanted) or "")

    def test_a_fish_she_hides_is_not_asked_for(self):
        # Fish 0 swims low, and she stands between the camera and it, her
        # box over it; fish 11 swims beside her.
        low = (195.6, 10.0, 174.4)
        lines = [self.LINES[0], "[POS] frame 5 fish 0 tank 0 x %.1f y %.1f z %.1f\n" % low, self.LINES[2],
                 "[POS] frame 5 player 0000 x 196 z 200 facing 8000 in front 0000\n", "[POS] frame 5 height 0000 y 0\n"]
        camera = camera_at(lines, 5)
        place = person_place((196.0, 0.0, 200.0), camera, make_e2e_disc.PLAYER_BOX)
        her = Picture()
        for y in range(place[1], place[3]):
            for x in range(place[0], place[2]):
                her.put(x, y, make_e2e_disc.PLAYER_COLOUR)
        only_11 = self.picture({11: self.FISH[11]})
        self.assertIsNone(aquarium_fish_shown(only_11, lines, 5, (0, 11)))
        # Fish 11 must still show; a blank picture shows no tank.
        self.assertIn("fish 11", aquarium_fish_shown(her.pixels(), lines, 5, (0, 11)))
        self.assertIn("fish 11", aquarium_fish_shown(Picture().pixels(), lines, 5, (0, 11)))
        # Without her in the listing fish 0 is asked for again.
        self.assertIn("fish 0", aquarium_fish_shown(only_11, lines[:3], 5, (0, 11)))
        # Beside her, not behind her, a fish is asked for.
        aside = lines[:3] + ["[POS] frame 5 player 0000 x 290 z 200 facing 8000 in front 0000\n", lines[4]]
        self.assertIn("fish 0", aquarium_fish_shown(only_11, aside, 5, (0, 11)))
        # Nor is one swimming high over her head.
        high = [lines[0], "[POS] frame 5 fish 0 tank 0 x 195.6 y 100.0 z 174.4\n"] + lines[2:]
        self.assertIn("fish 0", aquarium_fish_shown(only_11, high, 5, (0, 11)))
        # Every fish behind her: nothing to be seen is no check.
        self.assertIn("no fish to be seen", aquarium_fish_shown(her.pixels(), lines[:2] + lines[3:], 5, (0,)))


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


class MailboxFlag(unittest.TestCase):
    # The museum stage's camera and a mailbox north-west of it.
    CAMERA = ((2380.0, 180.0, 2100.0), (2380.0, 0.0, 1840.0))
    POST = (2300.0, 0.0, 1820.0)

    def flag(self, height, colour=make_e2e_disc.MAILBOX_FLAG_COLOUR, picture=None):
        """A 16 x 16 square of the flag's colour where a point of the post's
        side shows at `height`."""
        p = picture or Picture((46, 197, 124))
        x, y = to_screen((self.POST[0] + 8, height, self.POST[2]), self.CAMERA)
        for py in range(int(y) - 8, int(y) + 8):
            for px in range(int(x) - 8, int(x) + 8):
                p.put(px, py, colour)
        return p

    def test_up_over_the_post_down_under_it(self):
        up, down = self.flag(26.0), self.flag(6.0)
        cases = [
            ("up, shown up", up, True, None),
            ("down, shown down", down, False, None),
            ("up where it should lie", up, False, "over its post"),
            ("down where it should stand", down, True, "over its post"),
            ("both", self.flag(26.0, picture=self.flag(6.0)), False, "over its post"),
            ("blank, up", Picture((46, 197, 124)), True, "0 pixels"),
            ("blank, down", Picture((46, 197, 124)), False, "and 0 under"),
            ("another colour", self.flag(26.0, colour=make_e2e_disc.MAILBOX_COLOUR), True, "0 pixels"),
        ]
        for what, picture, want_up, problem in cases:
            with self.subTest(what):
                got = flag_shown(picture.pixels(), self.POST, self.CAMERA, want_up)
                if problem is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(problem, got or "")

    def test_the_stage_reads_each_flag_from_its_listing_and_its_shot(self):
        lines = ["[POS] frame 9 camera 1 center 2380,0,1840 eye 2380,180,2100 dir -32768,6317 dist 316\n",
                 "[POS] frame 9 player 0000 x 2380 z 1840 facing 8000 in front 0000\n",
                 "[POS] frame 9 height 0000 y 0\n",
                 "[POS] frame 9 structure A000 x 2300 z 1820\n"]
        up, down = self.flag(26.0), self.flag(6.0)
        cases = [
            ("up", "flag 5 turn 0", up, True, None),
            ("down", "flag 6 turn 16384", down, False, None),
            ("up, listed down", "flag 6 turn 16384", up, True, "lists flag"),
            ("waving but level", "flag 5 turn 16384", up, True, "lists flag"),
            ("lowered but upright", "flag 6 turn 0", down, False, "lists flag"),
            ("up, drawn down", "flag 5 turn 0", down, True, "does not show"),
            ("down, drawn up", "flag 6 turn 16384", up, False, "does not show"),
        ]
        for what, listed, picture, up_wanted, problem in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                os.makedirs(os.path.join(folder, "shots"))
                with open(os.path.join(folder, "shots", "s.ppm"), "wb") as f:
                    f.write(b"P6\n640 480\n255\n" + bytes(picture.body))
                stage = {"mailbox_flags": [("s", 9, 0xA000, up_wanted)]}
                got = lines + ["[POS] frame 9 mailbox A000 %s\n" % listed]
                if problem is None:
                    check_mailbox_flags(stage, got, folder, "stage")
                else:
                    with self.assertRaises(Failure) as e:
                        check_mailbox_flags(stage, got, folder, "stage")
                    self.assertIn(problem, str(e.exception))

    def test_the_listing_names_each_flag(self):
        lines = ["[POS] frame 9 mailbox A001 flag 6 turn 16384\n", "[POS] frame 9 mailbox A000 flag 5 turn 0\n"]
        self.assertEqual(mailbox_flag_listed(lines, 9, 0xA000), (5, 0))
        self.assertEqual(mailbox_flag_listed(lines, 9, 0xA001), (6, 16384))
        self.assertIsNone(mailbox_flag_listed(lines, 8, 0xA000))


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
