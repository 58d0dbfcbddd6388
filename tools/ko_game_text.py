"""Korean text in the translated game's character set, for the test disc's
and the card fixture's Korean texts: a syllable's glyph in KS X 1001's order
(as EUC-KR encodes it) in rows of 50, the row's lead byte (0x00-0x1F,
0x86-0x8F, 0x91-0x96), then 206 plus the place in the row; a space stays
one byte.

  ko_game_text.py --help   this text (a module, not a command)
"""
from tool_help import answer_help

answer_help(__name__, __doc__)


def ko_code(char):
    """A character's bytes in the game's Korean character set."""
    if char == " ":
        return b" "
    lead, trail = char.encode("euc_kr")
    glyph = (lead - 0xB0) * 94 + trail - 0xA1
    row = glyph // 50
    first = row if row < 32 else (0x86 + row - 32 if row < 42 else 0x91 + row - 42)
    return bytes([first, 206 + glyph % 50])


def ko_text(text):
    return b"".join(ko_code(c) for c in text)
