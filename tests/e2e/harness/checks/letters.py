"""The checks of the letter windows and the small naming and list windows:
the text editor's keyboard, the letter's paper, the address book's title
and tags, the edit-end check, the notice board, the line editor, the
mailbox, the song list, the item-password windows and the needlework window,
each against the test disc's plain pictures (tools/e2e_disc/menu_letters.py)
at the window's place at rest."""
from e2e_disc import menu_letters as ML
from e2e_disc.models import texel_drawn
from e2e_disc.text import MSG_CODE_WIDTH

from ..pixels import menu_units_box, shows
from ..text import all_of, dark_text, letter_header_ink, name_ink, text_at, white_text

# What a part must cover of its place.
SOLID = 0.85   # a flat quad of one colour
RING = 0.6     # a picture's border, a thin bar, a part texts or marks cross


def inner(corners, by):
    """The corners `by` units inside."""
    (x0, y0), (x1, y1) = corners
    return ((x0 + by, y0 + by), (x1 - by, y1 - by))


def moved(corners, dx, dy):
    (x0, y0), (x1, y1) = corners
    return ((x0 + dx, y0 + dy), (x1 + dx, y1 + dy))


def part(corners, colour, what, least=SOLID, inset=2):
    return lambda pixels: shows(pixels, corners, colour, least, what, inset)


# ---- the keyboard and the letter ----------------------------------------------
# The keyboard at rest with no button held and no kana row chosen: its band
# (right of the ring's frames), the A and B buttons in their released
# palettes, START, the inner frame's face in the first step's colour, the
# outer frame's picture border in its colour, the hiragana label lit and the
# symbols' unlit, the exchange label blue (no exchange), the blank-entry
# mark (no character under the stick) and the stick's arrow in the first
# step's colour.
def keyboard_at_rest(pixels):
    checks = [
        part(((0, -116), (150, -86)), ML.KEY_BAND_COLOUR, "the keyboard's band"),
        part(inner(ML.KEY_A, 2), texel_drawn(ML.KEY_A_COLOURS[0]), "the A button, released"),
        part(inner(ML.KEY_B, 2), texel_drawn(ML.KEY_B_COLOURS[0]), "the B button, released"),
        part(ML.KEY_START, ML.KEY_START_COLOUR, "START"),
        part(inner(ML.KEY_INNER, 8), (100, 90, 175), "the inner frame", RING),
        part(((-117, -80), (-110, -16)), (130, 60, 50), "the outer frame", RING),
        part(ML.key_set_label(0), (225, 45, 0), "the hiragana label, lit"),
        part(ML.key_set_label(1), (205, 135, 80), "the symbols' label"),
        part(inner(ML.KEY_EXCHANGE, 1), (20, 20, 175), "the exchange label"),
        part(inner(ML.KEY_BLANK, 1), ML.KEY_BLANK_COLOUR, "the blank-entry mark"),
        part(inner(moved(ML.KEY_STICK_ARROW, ML.KEY_STICK_AT[0], ML.KEY_STICK_AT[1]), 1), (255, 255, 30),
             "the stick's arrow", RING),
    ]
    return all_of(*checks)(pixels)


def keyboard_set_labels():
    """The screen boxes of the keyboard's set labels: the unlit ones are in
    the program's orange, near the Wobblet's clay."""
    return [menu_units_box(ML.key_set_label(n), -1) for n in range(6)]


def paper_shown(pixels):
    """The paper's frame (its top bar) and the first ruled line, right of the
    person the town behind shows."""
    (x0, _), (x1, y1) = ML.PAPER
    (_, ly0), (_, ly1) = ML.paper_line(0)
    return all_of(part(((x0 + 10, y1 - ML.PAPER_EDGE), (x1 - 10, y1)), ML.PAPER_COLOUR, "the paper's frame", RING),
                  lambda p: shows(p, ((40, ly0), (90, ly1)), ML.PAPER_LINE_COLOUR, 0.5, "a ruled line", 0))(pixels)


def end_mark_at(x, y):
    """A check: the end mark in the cell of a character drawn at (x, y) of
    the text space."""
    cx, cy = x - 160 + 6, 120 - y - 8
    return part(inner(moved(ML.END_MARK, cx, cy), 1), ML.END_MARK_COLOUR, "the end mark", RING)


def address_title(pixels):
    face = ML.ADDRESS_TITLE_COLOURS[1]
    (x0, y0), (x1, y1) = ML.ADDRESS_TITLE
    return all_of(part(((x0 + 4, y0 + 4), (x0 + 7, y1 - 4)), face, "the address book's window"),
                  text_at(ML.ADDRESS_TITLE_TEXTS["mAD_title_str"], 88, 112, name_ink))(pixels)


# The front tag of the villagers' page at the board's pointer as it starts,
# (0, 76): 4 right of it and 20 below; the name under the cursor on it.
ADDRESS_TAG_AT = (4, 56)
VILLAGER_TAG_FRONT = (145, 255, 100)


def address_tag(name):
    def check(pixels):
        x, y = ADDRESS_TAG_AT
        # Left of the name, on the body below the top rim.
        tag = part(((x - 32, y - 24), (x - 22, y)), VILLAGER_TAG_FRONT, "the villagers' front tag")
        width = 0.75 * MSG_CODE_WIDTH * 6
        return all_of(tag, text_at(name, 160 + x - width / 2, 120 - y, dark_text, 0.75))(pixels)
    return check


def edit_end_question(pixels):
    (x0, y0), (x1, y1) = ML.QUESTION_FRAME
    return part(((x0 + 4, y0 + 4), (x0 + 8, y1 - 4)), ML.QUESTION_COLOURS[1], "the question's frame")(pixels)


def edit_end_two_answers(pixels):
    """Kind 0's window at (65, -74) and its cursor on the first answer."""
    (x0, y0), (x1, y1) = moved(ML.ANSWERS2_WINDOW, 65, -74)
    return all_of(edit_end_question,
                  part(((x0 + 4, y0 + 4), (x1 - 4, y0 + 12)), ML.ANSWER_COLOURS[1], "the answers' window"),
                  part(inner(moved(ML.ANSWERS2_CURSOR, 65, -74), 1), ML.ANSWER_CURSOR_COLOUR,
                       "the cursor on the first answer"))(pixels)


# ---- the notice board, the line editor ----------------------------------------
def notice_board_reading(next_page, back_page):
    """The board's window and its key hints at rest, the marks of a next and
    a previous page as there are."""
    def check(pixels):
        (x0, y0), (x1, y1) = ML.NOTICE_WINDOW
        checks = [part(((x0 + 4, y0 + 4), (x0 + 40, y0 + 12)), ML.NOTICE_COLOURS[1], "the board's window"),
                  part(((-40, -110), (-20, -88)), ML.NOTICE_KEYS_COLOUR, "the key hints' panel")]
        for shown, corners, colour, what in ((next_page, ML.NOTICE_NEXT, ML.NOTICE_NEXT_COLOUR, "the next page's mark"),
                                             (back_page, ML.NOTICE_BACK, ML.NOTICE_BACK_COLOUR, "the back mark")):
            if shown:
                checks.append(part(inner(corners, 1), colour, what))
            else:
                checks.append(absent(inner(corners, 1), colour, what))
        return all_of(*checks)(pixels)
    return check


def absent(corners, colour, what):
    def check(pixels):
        if shows(pixels, corners, colour, 0.2, what) is None:
            return "%s shows where it should not" % what
        return None
    return check


def line_edit_window(mode, title, title_at):
    """A naming window of `mode` at rest: its face under the title, its
    frame, and the title."""
    def check(pixels):
        (x0, y0), (x1, y1) = ML.LINE_EDIT_FRAME
        face = ML.LINE_EDIT_FACES[mode]
        return all_of(part(((x1 - 40, y0 + 8), (x1 - 12, y0 + 14)), face, "the naming window"),
                      part(((x0 + 10, y1 - 4), (x1 - 10, y1)), ML.LINE_EDIT_FRAMES[mode], "its frame", RING),
                      text_at(title, title_at[0], title_at[1], white_text, 0.875))(pixels)
    return check


# ---- the mailbox, the song list, the passwords, the needlework ----------------
def mailbox_window(pixels):
    # The window's face shows between its frame and the letters' boxes, on
    # either side of them; on the right only above the name tag of the
    # letter under the hand, which lies over the window's lower part.
    (x0, y0), (x1, y1) = ML.MAILBOX_WINDOW
    for side in (((x0 + 3, y0 + 4), (x0 + 6, y1 - 4)), ((x1 - 6, -20), (x1 - 3, y1 - 4))):
        failed = part(side, ML.MAILBOX_COLOURS[1], "the mailbox's window", inset=1)(pixels)
        if failed:
            return failed
    return None


def song_list(rows, live=()):
    """The song list's window, its columns' frames, a record icon on each of
    the first `rows` rows (the record form kept), none below, and the live
    form's icon on the rows `live` only."""
    def check(pixels):
        (x0, y0), (x1, y1) = ML.SONG_WINDOW
        checks = [part(((x0 + 4, y0 + 4), (x0 + 14, y1 - 4)), ML.SONG_COLOURS[1], "the song list's window"),
                  # Each column's outer bar, 2 units (4 pixels) wide.
                  part(((ML.SONG_COLUMNS[0][0][0], -72), (ML.SONG_COLUMNS[0][0][0] + 2, 68)),
                       ML.SONG_COLUMN_COLOURS[0], "the records' column", RING, 1),
                  part(((ML.SONG_COLUMNS[1][1][0] - 2, -72), (ML.SONG_COLUMNS[1][1][0], 68)),
                       ML.SONG_COLUMN_COLOURS[1], "the live column", RING, 1)]
        for row in range(7):
            icon = inner(moved(ML.SONG_ICON, 49, 56 - 20 * row), 2)
            what = "row %d's record icon" % row
            checks.append(part(icon, ML.SONG_ICON_COLOURS[0], what) if row < rows else
                          absent(icon, ML.SONG_ICON_COLOURS[0], what))
            icon = inner(moved(ML.SONG_ICON, 75, 56 - 20 * row), 2)
            what = "row %d's live icon" % row
            checks.append(part(icon, ML.SONG_ICON_COLOURS[1], what) if row in live else
                          absent(icon, ML.SONG_ICON_COLOURS[1], what))
        return all_of(*checks)(pixels)
    return check


def key_label_ink(c):
    """The key label's olive and its blend with the window's blue face (the
    font's thin strokes are mostly blend)."""
    return c[0] >= 55 and c[2] <= 95 and abs(c[0] - c[1]) <= 20


def password_entry(pixels):
    face = ML.PASSWORD_ENTRY_COLOURS[1]
    return all_of(part(((-100, 4), (-80, 12)), face, "the password window"),
                  text_at(ML.PASSWORD_TEXTS["mPC_title_str"].rstrip(), 123, 33, white_text),
                  text_at(ML.PASSWORD_TEXTS["mPC_str_key"], 65, 63, key_label_ink))(pixels)


def password_make(pixels):
    face = ML.PASSWORD_MAKE_COLOURS[1]
    (fx0, fy0), (fx1, fy1) = ML.PASSWORD_FIELDS[0]
    (px0, py0), (px1, py1) = ML.PASSWORD_FIELDS[1]
    return all_of(part(((-100, 8), (-80, 16)), face, "the naming window"),
                  # Each field's top bar, 2 units (4 pixels) high.
                  part(((fx0, fy1 - 2), (fx1, fy1)), (150, 50, 30), "the town's field, edited", RING, 1),
                  part(((px0, py1 - 2), (px1, py1)), (255, 255, 255), "the person's field", RING, 1),
                  text_at(ML.PASSWORD_TEXTS["mPM_title_str"].rstrip(), 122, 32, white_text))(pixels)


def needlework_window(offset, style):
    """The needlework window of a style at its mode's offset, and its eight
    places' squares (each not the window's face)."""
    def check(pixels):
        (x0, y0), (x1, y1) = moved(ML.NEEDLEWORK_WINDOW, offset, 0)
        face = ML.NEEDLEWORK_COLOURS[style][1]
        checks = [part(((x0 + 4, y0 + 4), (x0 + 8, y1 - 4)), face, "the needlework window")]
        for n, (px, py) in enumerate(ML.NEEDLEWORK_PLACES):
            square = inner(moved(((px - 12, py - 12), (px + 12, py + 12)), offset, 0), 3)
            checks.append(absent(square, face, "the window's face over place %d" % n))
        return all_of(*checks)(pixels)
    return check


# The letter to ELLA in the editor before its first key: its header names
# her (picked in the address book) in the editor's dark red, on the paper,
# the keyboard at rest and the end mark at the text's start.
LETTER_HEADER = text_at(b"ELLA", 64, 36, letter_header_ink)
LETTER_EDITOR = all_of(LETTER_HEADER, paper_shown, keyboard_at_rest, end_mark_at(64, 64))
