"""The Korean disc: its font, its messages, strings and voice codes."""
import struct

import make_msg_archive
from ko_game_text import ko_code, ko_text  # noqa: F401 (the checks read ko_code through make_e2e_disc)

from .people import NEW_GAME_ANIMES, NPC_ANIME_NUM
from .relocation import FixtureError, HALF, RAW
from .events import with_draw_rows
from .town import SELECT_HOST_ID, continue_messages, new_game_disc_messages, new_game_town_objects, second_start_objects


# ---- The Korean disc (the "korean" stage) ----
# new_game's disc as the Korean patch leaves it: the patched main data module
# "vinerya.rel.szs" at the root, which turns Korean mode on, and the Korean
# font in the message data at the offset Korean mode reads it from. Each
# test glyph is a box with a bar at a height of its own, so a picture tells
# a drawn glyph from an empty cell and one glyph from another.
KO_FONT_AT = 3352448
KO_GLYPHS = 2390
KO_GLYPH_W, KO_GLYPH_H = 24, 32
KO_BOX = (2, 3, 21, 28)  # left, top, right, bottom, inclusive


def ko_glyph_ink(glyph):
    """The (x, y) pixels a test glyph inks."""
    x0, y0, x1, y1 = KO_BOX
    bar = y0 + 4 + glyph % 18
    ink = set()
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x - x0 < 2 or x1 - x < 2 or y - y0 < 2 or y1 - y < 2 or y == bar:
                ink.add((x, y))
    return ink


def ko_glyph(glyph):
    """A test glyph as the Korean font keeps it: 24 x 32 pixels at two bits,
    in 8 x 8 tiles three to a row, each row of a tile two bytes, the
    leftmost pixel in the top bits."""
    ink = ko_glyph_ink(glyph)
    out = bytearray(KO_GLYPH_W * KO_GLYPH_H // 4)
    for ty in range(4):
        for tx in range(3):
            block = 16 * (3 * ty + tx)
            for k in range(16):
                y = 8 * ty + k // 2
                value = 0
                for p in range(4):
                    x = 8 * tx + (k % 2) * 4 + p
                    value = value << 2 | (3 if (x, y) in ink else 0)
                out[block + k] = value
    return bytes(out)


def with_korean_font(msg):
    """The message data with the Korean font after it at its offset."""
    if len(msg) > KO_FONT_AT:
        raise FixtureError("the message data reaches past the Korean font's offset")
    return msg + bytes(KO_FONT_AT - len(msg)) + b"".join(ko_glyph(g) for g in range(KO_GLYPHS))


def ko_dict_code(entry):
    """The three bytes standing for dictionary entry `entry` (0-1194): the
    third byte skips 128 once the entry number reaches it."""
    third = entry % 255
    return bytes([0x96, 0xF6 + entry // 255, third + (1 if third >= 128 else 0)])


KO_SECTION7_SIZE = 56486
# The dictionary's words: the guide's name (string 533) and the name of the
# tool 2201, each too long for its field and so kept as a code.
KO_WORDS = {5: "차장", 6: "반짝이는 황금삽"}
KO_GUIDE_NAME_STRING = 533
KO_ITEM = 0x2201
# Voice classes: the consonant class of each initial consonant (ㄱ ㄲ ㄴ ㄷ
# ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ) and each vowel's flags (low 4
# bits its class a i u e o, 0x10 a y-vowel voiced by a special code, 0x20
# a w-vowel voiced by the comma after a silent ㅇ).
KO_CONSONANT_CLASSES = [1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 7, 0, 8, 8, 8, 1, 3, 6, 9]
KO_VOWEL_FLAGS = [0x00, 0x03, 0x10, 0x13, 0x04, 0x03, 0x14, 0x13, 0x04, 0x20, 0x23, 0x23, 0x14, 0x02, 0x24, 0x23,
                  0x21, 0x12, 0x02, 0x01, 0x01]
KO_DIGIT_FINALS = [21, 8, 0, 16, 0, 0, 1, 8, 8, 0]  # 영 일 이 삼 사 오 육 칠 팔 구
KO_POWER_FINALS = [17, 1, 4, 4]                     # 십 백 천 만


def ko_voice_code(consonant_class, vowel_class):
    """The game character voicing a consonant class with a vowel class."""
    return 0x40 + 5 * consonant_class + vowel_class


def ko_section7():
    """The added section's tables that the Korean text layer reads: lead
    rows, voice codes, particle forms, the syllable of each glyph, voice
    classes, number words and the dictionary."""
    s = bytearray(KO_SECTION7_SIZE)
    for b in range(256):
        row = b if b <= 0x1F else (32 + b - 0x86 if 0x86 <= b <= 0x8F else (42 + b - 0x91 if 0x91 <= b <= 0x96 else -1))
        s[27516 + b] = row + 1
    for i in range(60):
        s[41102 + i] = ko_voice_code(i // 5, i % 5)
    s[41162:41182] = ko_text("은는을를이가과와아야")
    glyph = 0
    for cp in range(0xAC00, 0xD7A4):
        # Python's codec spells the syllables KS X 1001 lacks in 8 bytes.
        try:
            if len(chr(cp).encode("euc_kr")) != 2:
                continue
        except UnicodeEncodeError:
            continue
        struct.pack_into(">H", s, 41182 + 2 * (256 + glyph), cp - 0xAC00)
        glyph += 1
    s[46394:46394 + 19] = bytes(KO_CONSONANT_CLASSES)
    s[46394 + 19:46394 + 40] = bytes(KO_VOWEL_FLAGS)
    s[46435:46439] = bytes(KO_POWER_FINALS)
    s[46439:46449] = bytes(KO_DIGIT_FINALS)
    at = 0
    for entry, word in sorted(KO_WORDS.items()):
        text = ko_text(word)
        struct.pack_into(">H", s, 54096 + 2 * entry, at)
        s[55090 + at] = len(text)
        s[55091 + at:55091 + at + len(text)] = text
        at += 1 + len(text)
    return bytes(s)


def korean_messages():
    """The guide's question after the name in Korean, with his name (a
    dictionary code) before 가 and the player's before 은: Korean mode makes
    them 이 and 는, as 차장 ends in a consonant and 갈가 in a vowel."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    adds = b"".join(code("CHOICE_ADD", *u16(i)) for i in range(3))
    return {10954: (code("SPEAKER_NAME") + ko_text("가 ") + code("PLAYER_NAME") + ko_text("은 맞아") +
                    b"?" + code("SET_CONTINUE", *u16(10955)) + adds + code("CHOICE", 255, 0) + code("CONTINUE"))}


def korean_strings():
    phrase = ko_text(KO_PHRASE)
    strings = {KO_PHRASE_FIRST + i: phrase + b" " * (10 - len(phrase)) for i in range(KO_PHRASE_NUM)}
    return {**strings, KO_GUIDE_NAME_STRING: ko_dict_code(5) + b"   "}


def ko_tool_names(korean):
    """The tools' names, 2201's given: the original edition's, or the
    patch's (a dictionary code)."""
    names = bytearray(b" " * (104 * 10))
    names[10:20] = ko_dict_code(6) + b" " * 7 if korean else b"Shovel    "
    return bytes(names)


# ---- the Korean town (the "korean" stage's second start) ----
# The second start goes on with card A's town of a Korean name (make_card_
# fixture.py's korean_town): the player-select room of an existing town and
# the host's lines, draw rows for the host, the town's second villager (the
# title demo's rows hold ELLA already) and the typed apology's visitor (his
# animations: popping out plays once, his talk loops, going back into the
# ground plays once), his lines and the phrase he asks for.
KO_VILLAGERS = (0xE0B8,)
KO_APOLOGY_ID = 0xD068
KO_APOLOGY_ANIMES = {81: (16, 1), 82: (30, 0), 83: (30, 0)}
KO_APOLOGY_ASK, KO_APOLOGY_GOOD, KO_APOLOGY_OTHER, KO_APOLOGY_RUDE = 9190, 9196, 9198, 9199
KO_APOLOGY_THANKS = "잘했어"
KO_PHRASE_FIRST, KO_PHRASE_NUM = 1156, 16
KO_PHRASE = "갈가"  # typed on the Korean keyboard as the name is


def ko_anime_table():
    rows = [KO_APOLOGY_ANIMES.get(n, NEW_GAME_ANIMES.get(n, (0, 0))) for n in range(NPC_ANIME_NUM)]
    return b"".join(struct.pack(">hH", *r) for r in rows)


def korean_objects(objs):
    """new_game's objects with the tools' names of the original edition, and
    what the second start in the Korean town needs."""
    out = [(name, ko_anime_table(), [(0, NPC_ANIME_NUM * 4, HALF)]) if name == "aNPC_disc_anime_table"
           else (name, data, fields) for name, data, fields in new_game_town_objects(objs)]
    out = with_draw_rows(out, [SELECT_HOST_ID, *KO_VILLAGERS, KO_APOLOGY_ID])
    return out + second_start_objects() + [("itemName_tool", ko_tool_names(False), None)]


# The patched module's data section holds the Korean tools' names at its
# start; the map names them there as a plain (non-asset) object in bytes,
# which Korean mode takes over the original's.
def korean_records(symbols):
    return [(1, 5, RAW, 0, 0, 104 * 10, symbols["itemName_tool"][0] & 0xFFFFFFFF)]


# The program reads the patch's film texts and line-editor lengths at places
# of its data section (the program's own numbering): two pointer fields lead
# to the film's tables of text pointers and lengths (the messages' 48 x 7
# lines, the choices' 4 x 3 answers), and a copy of the line editor's window
# table (64 bytes a mode) gives modes 2-4 their lengths. The added section
# holds the texts and, at its own key, the ending after a town's name.
KO_FILM_TABLES = (394476, 394480)
KO_LEDIT_TABLE = 394496
KO_LEDIT_LENGTHS = {2: 8, 3: 16, 4: 18}
KO_FILM_LINES = KO_LEDIT_TABLE + 64 * 8
KO_FILM_ANSWERS = KO_FILM_LINES + 8 * 48 * 7
KO_DATA_SIZE = KO_FILM_ANSWERS + 8 * 4 * 3
KO_FILM_NO_CARD = 11
KO_FILM_TEXT = "카드없음"  # message 11's one line (its second is left out)
KO_FILM_TEXT_AT = 20000
KO_LAND_ENDING = "마을"
KO_LAND_ENDING_AT = 49460


def ko_section7_with_texts():
    s = bytearray(ko_section7())
    for text, at in ((KO_FILM_TEXT, KO_FILM_TEXT_AT), (KO_LAND_ENDING, KO_LAND_ENDING_AT)):
        codes = ko_text(text)
        if s[at:at + len(codes)] != bytes(len(codes)):
            raise FixtureError("the added section's text at %d lands on its tables" % at)
        s[at:at + len(codes)] = codes
    return bytes(s)


def ko_data_section():
    """(words, pointers) of the patched data section beyond the tools'
    names: the line editor's lengths and the film's tables, whose message
    11 shows the Korean line and leaves its second line out (length 0)."""
    words = {KO_LEDIT_TABLE + 64 * mode + 32: n for mode, n in KO_LEDIT_LENGTHS.items()}
    line = KO_FILM_LINES + 8 * 7 * KO_FILM_NO_CARD
    words[line + 4] = len(ko_text(KO_FILM_TEXT))
    pointers = [(KO_FILM_TABLES[0], 5, KO_FILM_LINES), (KO_FILM_TABLES[1], 5, KO_FILM_ANSWERS),
                (line, 7, KO_FILM_TEXT_AT)]
    return words, pointers


def korean_module():
    import make_ko_patch_fixture
    words, pointers = ko_data_section()
    return make_ko_patch_fixture.korean_module(ko_section7_with_texts(), ko_tool_names(True), words=words,
                                               pointers=pointers, data_size=KO_DATA_SIZE)


# The notice the Korean town's start pins: the automatic notice of 25
# October (kind 30, handbill 450), opening with the town's name and its
# ending (free string 0).
KO_NOTICE_HANDBILL = 450
KO_NOTICE_BODY = "축제"


def ko_letter_files(res):
    """The letters' header, body and footer archives with the notice's
    handbill."""
    letters = make_msg_archive.letters()
    parts = {"mail.bin": b" ", "maila.bin": make_msg_archive.code("FREE_STR", 0) + b" " + ko_text(KO_NOTICE_BODY),
             "mailb.bin": b" "}
    archives = {}
    for name, part in parts.items():
        texts = dict(letters[name])
        texts[KO_NOTICE_HANDBILL] = part
        archives[name] = make_msg_archive.archive(texts)
    return [(name, archives.get(name, data)) for name, data in res]


def korean_files(res, extra):
    import yaz0
    res = [(name, with_korean_font(data) if name == "msg.bin" else data) for name, data in ko_letter_files(res)]
    return res, list(extra) + [("vinerya.rel.szs", yaz0.encode(korean_module()))]


def korean_apology_messages():
    """His lines, in Korean: the question naming the phrase (item string 0),
    whose order opens the line editor; the thanks; and for a wrong answer
    the question again."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    ask = ko_text("따라 써") + b" " + code("ITEM_STR", 0) + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    return {KO_APOLOGY_ASK: ask,
            KO_APOLOGY_GOOD: ko_text(KO_APOLOGY_THANKS) + code("END"),
            KO_APOLOGY_OTHER: ko_text("다시") + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE"),
            KO_APOLOGY_RUDE: ko_text("뭐라고") + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")}


def korean_disc_messages():
    # The host wears the looks of one of the town's two villagers.
    return {**new_game_disc_messages(), **continue_messages(5106), **continue_messages(5146), **korean_messages(),
            **korean_apology_messages()}
