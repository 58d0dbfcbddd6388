"""The end-to-end menu checks: the Wobblet's window and board, the camera
hint, the bell counter, the design editor's, calendar's, diary's and lock
prompt's windows and the catalog's and film's as the test disc's models draw
them, and a menu word's best place in the text of a box. Each passes on a
picture that shows what it looks for and fails on a blank one and on one
with a part away or elsewhere."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.checks import gui  # noqa: E402
from harness.checks.menus import (  # noqa: E402
    CAMERA_HINT_COLOURS, COUNTER_FACE, camera_hint, catalog_window, counter_hidden, counter_shown,
    film_window, wobblet_board, wobblet_window)
from harness.base import Failure  # noqa: E402
from harness.pictures import DESIGN_CURSOR_AT, check_designs_exchanged, design_window  # noqa: E402
from harness.pixels import menu_units_box, pixel_rows, unit_box  # noqa: E402
from harness.text import (  # noqa: E402
    WARNING_FACE, WARNING_INSIDE, calendar_cell_cursor, calendar_page, command_rows, diary_page, lock_prompt_on_right,
    mailbox_question, music_command_rows, wallet_full_warning, warning_over_calendar)
from picture_checks_common import BLACK, TEXT, WHITE, Picture  # noqa: E402
import make_e2e_disc  # noqa: E402  (tools/, put on the path by the harness)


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


class WarningsAndCommandTags(unittest.TestCase):
    """The full wallet's warning, the mailbox's question, a command tag's
    rows (the pockets' and the music list's): each passes on its picture
    and fails on a blank one, with a line away or another answer chosen."""

    def warning(self, lines, scale, answer=None):
        p = Picture()
        paint(p, WARNING_INSIDE, WARNING_FACE)
        left, top = 160 - 120 * scale[0], 120 - 60 * scale[1]
        for text, x, y in lines:
            top += y
            p.line(text, left + x, top, (255, 255, 0))
            top += 16
        if answer is not None:
            row = 120 - 60 + 27 + 16 + 7 + 16 + 7
            yes, no = ((160, 165, 185), (200, 130, 150)) if answer == 1 else ((200, 130, 150), (160, 165, 185))
            p.line(b"Yes", 40 + 63, row, yes)
            p.line(b"No", 40 + 150, row, no)
            lo, hi = DISC.WARNING_CURSOR
            paint(p, unit_box(lo, hi, (25 if answer == 1 else -62, -21)), DISC.WARNING_CURSOR_COLOUR)
        return p.pixels()

    def test_the_wallets_warning(self):
        a, b = DISC.WARNING_WALLET_LINES
        self.assertIsNone(wallet_full_warning(self.warning([(a, 32, 30), (b, 36, 8)], (0.85, 0.84))))
        for what, pixels in [("blank", Picture().pixels()),
                             ("the first line alone", self.warning([(a, 32, 30)], (0.85, 0.84))),
                             ("at the locked diary's places", self.warning([(a, 48, 27), (b, 36, 8)], (0.8, 0.78)))]:
            with self.subTest(what):
                self.assertIsNotNone(wallet_full_warning(pixels))

    def test_the_mailboxs_question(self):
        a, b = DISC.WARNING_MAILBOX_LINES
        lines = [(a, 44, 27), (b, 29, 7)]
        self.assertIsNone(mailbox_question(self.warning(lines, (1.0, 1.0), 1)))
        for what, pixels in [("blank", Picture().pixels()), ("no answers", self.warning(lines, (1.0, 1.0))),
                             ("yes chosen", self.warning(lines, (1.0, 1.0), 0)),
                             ("one line", self.warning(lines[:1], (1.0, 1.0), 1))]:
            with self.subTest(what):
                self.assertIsNotNone(mailbox_question(pixels))

    def test_a_command_tags_rows(self):
        rows = [b"Grab", b"Free", b"Quit"]

        def tag(rows, face, lit, dim, cursor, selected=0):
            p = Picture()
            p.rect(100, 56, 64, 60, face)
            p.rect(88, 58 + 16 * selected, 8, 8, cursor)
            for n, text in enumerate(rows):
                p.line(text, 100, 56 + 16 * n, lit if n == selected else dim)
            return p.pixels()
        cases = [(command_rows(rows, 100, 56), (190, 235, 245), (120, 35, 255), (140, 150, 190), (215, 30, 215)),
                 (music_command_rows(rows, 100, 56), (20, 20, 20), (255, 215, 50), (115, 110, 70), (0, 255, 255))]
        for check, face, lit, dim, cursor in cases:
            self.assertIsNone(check(tag(rows, face, lit, dim, cursor)))
            for what, pixels in [("blank", Picture().pixels()), ("a row missing", tag(rows[:2], face, lit, dim, cursor)),
                                 ("the second chosen", tag(rows, face, lit, dim, cursor, 1)),
                                 ("the other style", tag(rows, dim, face, lit, cursor))]:
                with self.subTest(what):
                    self.assertIsNotNone(check(pixels))


class DesignsExchanged(unittest.TestCase):
    """The card check of an exchange: an own design and a card design each
    show afterwards what the other showed before."""

    def shots(self, before, after):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        os.mkdir(os.path.join(folder, "shots"))
        for name, squares in (("before", before), ("after", after)):
            p = Picture()
            for at, colour in squares.items():
                x, y = at
                paint(p, menu_units_box(((x - 12, y - 12), (x + 12, y + 12)), 0), colour)
            with open(os.path.join(folder, "shots", name + ".ppm"), "wb") as f:
                f.write(b"P6\n640 480\n255\n" + bytes(p.body))
        return folder

    def test_each_square_shows_the_other(self):
        from e2e_disc.menu_letters import NEEDLEWORK_PLACES
        own, card = NEEDLEWORK_PLACES[6], (32, -43)
        red, blue = (200, 40, 40), (40, 40, 200)
        check = check_designs_exchanged(6, 10, "before", "after")
        self.assertIsNone(check(self.shots({own: red, card: blue}, {own: blue, card: red}), "swapped"))
        for what, before, after in [("nothing changed", {own: red, card: blue}, {own: red, card: blue}),
                                    ("both alike", {own: red, card: red}, {own: red, card: red}),
                                    ("one side only", {own: red, card: blue}, {own: blue, card: blue})]:
            with self.subTest(what):
                with self.assertRaises(Failure):
                    check(self.shots(before, after), what)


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


if __name__ == "__main__":
    unittest.main()
