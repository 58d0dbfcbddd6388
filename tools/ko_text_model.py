#!/usr/bin/env python3
"""A model of the Korean particle fix and the villagers' voices, written
apart from the program's, to check it over the same texts.

  ko_text_model.py particles SECTION TEXTS OUT
  ko_text_model.py voices SECTION OUT

SECTION  the patch's added section (its tables: particle forms, the
         syllable of each glyph and single-byte code, number words, the
         dictionary, lead rows, voice codes and classes)
TEXTS    one case a line: the inserted text and what follows it in the
         message, both in hexadecimal, apart by a space
OUT      particles: for each case the whole buffer after the fix, in
         hexadecimal; voices: "FIRST SECOND PREVIOUS VOICE" (decimal) for
         every first byte with second bytes about the pairs' range and
         previous bytes -1, a lead byte and another

The final consonant of a syllable comes from Unicode's arithmetic on the
syllable number the section gives (s % 28, the initial s // 588, the vowel
s // 28 % 21); the game's Korean character set puts glyph g in row g // 50
(lead bytes 0x00-0x1F, 0x86-0x8F, 0x91-0x96) at second byte 206 + g % 50.
"""
import argparse
import sys

SYLLABLES = 41182
PARTICLE_FORMS = 41162
POWER_WORDS = 46435
DIGIT_WORDS = 46439
DICT_INDEX = 54096
DICT_TEXT = 55090
# The particles by their syllables: 은/는, 을/를, 이/가, 과/와, 아/야.
PARTICLES = {"은": 0, "는": 0, "을": 1, "를": 1, "이": 2, "가": 2, "과": 3, "와": 3, "아": 4, "야": 4}


def lead_row(b):
    if b <= 0x1F:
        return b
    if 0x86 <= b <= 0x8F:
        return 32 + b - 0x86
    if 0x91 <= b <= 0x96:
        return 42 + b - 0x91
    return None


def glyph_at(text, i):
    """The glyph of a Korean pair at i (both bytes inside), else None."""
    if i + 1 >= len(text) or lead_row(text[i]) is None or text[i + 1] < 206:
        return None
    return lead_row(text[i]) * 50 + text[i + 1] - 206


class Section:
    def __init__(self, data):
        self.data = data

    def byte(self, at):
        return self.data[at] if at < len(self.data) else 0

    def u16(self, at):
        return self.byte(at) << 8 | self.byte(at + 1)

    def entry(self, text, i):
        """The entry number of a dictionary code at i (three bytes inside,
        number 0-1194), None when none starts there."""
        if i + 2 >= len(text) or text[i] != 0x96 or text[i + 1] < 0xF6:
            return None
        number = (text[i + 1] - 246) * 255 + text[i + 2] - (1 if text[i + 2] >= 128 else 0)
        return number if number <= 1194 else None

    def entry_text(self, number):
        v = self.u16(DICT_INDEX + 2 * number)
        at = DICT_TEXT + v
        if at >= len(self.data):
            return None
        n = self.data[at]
        if at + 1 + n > len(self.data):
            return None
        return self.data[at + 1:at + 1 + n]

    def syllable_final(self, glyph):
        if glyph >= 2350:
            return -1
        return self.u16(SYLLABLES + 2 * (256 + glyph)) % 28

    def final(self, text, in_entry=False):
        result, digit, zeros = -1, None, 0
        i = 0
        while i < len(text):
            b = text[i]
            number = self.entry(text, i)
            if number is not None:
                words = None if in_entry else self.entry_text(number)
                result = -1 if words is None else self.final(words, True)
                i += 3
            elif glyph_at(text, i) is not None:
                result = self.syllable_final(glyph_at(text, i))
                i += 2
            elif self.u16(SYLLABLES + 2 * b) != 0:
                result = (self.u16(SYLLABLES + 2 * b) - 1) % 28
                i += 1
            elif ord("1") <= b <= ord("9"):
                result = self.byte(DIGIT_WORDS + b - ord("0"))
                digit, zeros = b - ord("0"), 0
                i += 1
                continue
            elif b == ord("0"):
                if digit is None and zeros == 0:
                    result, digit = self.byte(DIGIT_WORDS), 0
                else:
                    result = self.byte(POWER_WORDS + zeros) if zeros < 4 else 4
                    zeros += 1
                i += 1
                continue
            elif b == ord(" "):
                i += 1
                continue
            else:
                result = -1
                i += 1
            digit, zeros = None, 0
        return result


def past_tags(buf, p):
    """Past up to six tags (0x80 and a length above 1); None when a tag
    runs past the buffer."""
    for _ in range(6):
        if len(buf) - p < 2 or buf[p] != 0x80 or buf[p + 1] <= 1:
            break
        if len(buf) - p < buf[p + 1]:
            return None
        p += buf[p + 1]
    return p


def particle_number(buf, p):
    g = glyph_at(buf, p)
    if g is None:
        return None
    for syllable, number in PARTICLES.items():
        lead, trail = syllable.encode("euc_kr")
        if (lead - 0xB0) * 94 + trail - 0xA1 == g:
            return number
    return None


def fix(section, inserted, rest):
    buf = bytearray(inserted + rest)
    final = section.final(inserted)
    if not inserted or final < 0:
        return bytes(buf)
    p = past_tags(buf, len(inserted))
    if p is None or len(buf) - p < 2:
        return bytes(buf)
    number = particle_number(buf, p)
    if number is None:
        return bytes(buf)
    after = past_tags(buf, p + 2)
    if after is None:
        return bytes(buf)
    if glyph_at(buf, after) is not None:
        return bytes(buf)
    if number == 4 and final > 0 and (after >= len(buf) or buf[after] not in (ord(","), 0xC7)):
        return bytes(buf)
    form = PARTICLE_FORMS + 4 * number + (0 if final > 0 else 2)
    buf[p:p + 2] = bytes([section.byte(form), section.byte(form + 1)])
    return bytes(buf)


LEAD_TABLE = 27516
VOICE_CODES = 41102
CLASSES = 46394


def syllable_voice(section, s):
    initial, vowel, final = s // 588, s // 28 % 21, s % 28
    flags = section.byte(CLASSES + 19 + vowel)
    vowel_class = flags & 0x0F
    if initial == 11:  # the silent ㅇ
        if vowel == 18 and final in (4, 16, 21):
            return 0x2D
        if flags & 0x10:
            return {0: 0x24, 2: 0x25, 4: 0x26}.get(vowel_class, section.byte(VOICE_CODES + vowel_class))
        if flags & 0x20:
            return 0x2C
    return section.byte(VOICE_CODES + 5 * section.byte(CLASSES + initial) + vowel_class)


def voice(section, first, second, previous):
    row = section.byte(LEAD_TABLE + first)
    if row != 0 and second > 205:
        g = (row - 1) * 50 + second - 206
        if g <= 2349:
            return syllable_voice(section, section.u16(SYLLABLES + 2 * (256 + g)))
        if g <= 2368:
            return section.byte(VOICE_CODES + 5 * section.byte(CLASSES + g - 2350) + 2)
        if g <= 2389:
            return section.byte(VOICE_CODES + (section.byte(CLASSES + 19 + g - 2369) & 0x0F))
    if first > 205 and previous != -1 and section.byte(LEAD_TABLE + previous) != 0:
        return -1
    v = section.u16(SYLLABLES + 2 * first)
    return syllable_voice(section, v - 1) if v != 0 else -2


def voices(section):
    seconds = sorted({0, 205, 206, 255} | {206 + k for k in (0, 49)} | set(range(206, 256, 7)))
    out = []
    for first in range(256):
        for second in seconds:
            for previous in (-1, 0x05, 0x41):
                out.append("%d %d %d %d" % (first, second, previous, voice(section, first, second, previous)))
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", choices=["particles", "voices"])
    ap.add_argument("section")
    ap.add_argument("files", nargs="+", help="TEXTS OUT, or OUT")
    a = ap.parse_args(argv)
    with open(a.section, "rb") as f:
        section = Section(f.read())
    if a.what == "voices":
        if len(a.files) != 1:
            ap.error("voices writes one file")
        with open(a.files[0], "w", encoding="ascii") as f:
            f.write("\n".join(voices(section)) + "\n")
        return 0
    if len(a.files) != 2:
        ap.error("particles reads one file and writes one")
    a.texts, a.out = a.files
    out = []
    with open(a.texts, encoding="ascii") as f:
        for line in f:
            parts = line.split(" ")
            if len(parts) != 2:
                continue
            out.append(fix(section, bytes.fromhex(parts[0]), bytes.fromhex(parts[1].strip())).hex())
    with open(a.out, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
