#!/usr/bin/env python3
"""A model of the Hangul composer of the two-set keyboard, written apart
from the program's, to check it over the same key strings.

  ko_compose_model.py KEYS OUT

KEYS  key strings, one a line, typed in Hangul mode from an empty composer;
      "<" is Backspace, "|" switches between Hangul and Latin, any other
      character is a key
OUT   for each key string one line: after every key "written/held", both
      as hexadecimal code points joined by "." (the text written so far and
      the character held, empty when nothing is), the keys' states joined
      by " "

Syllables are composed with Unicode's arithmetic (initial, vowel and final
indices), compound vowels and finals from their own tables.
"""
import argparse
import sys

# The two-set layout: lower-case keys, then the shifted ones with jamo of
# their own; other capitals type their lower-case key's jamo.
LOWER = dict(zip("abcdefghijklmnopqrstuvwxyz", "ㅁㅠㅊㅇㄷㄹㅎㅗㅑㅓㅏㅣㅡㅜㅐㅔㅂㄱㄴㅅㅕㅍㅈㅌㅛㅋ"))
SHIFTED = {"E": "ㄸ", "O": "ㅒ", "P": "ㅖ", "Q": "ㅃ", "R": "ㄲ", "T": "ㅆ", "W": "ㅉ"}

INITIALS = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"
VOWELS = "ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ"
FINALS = ["", "ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ", "ㄷ", "ㄹ", "ㄺ", "ㄻ", "ㄼ", "ㄽ", "ㄾ", "ㄿ", "ㅀ", "ㅁ", "ㅂ",
          "ㅄ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"]
VOWEL_PAIRS = {("ㅗ", "ㅏ"): "ㅘ", ("ㅗ", "ㅐ"): "ㅙ", ("ㅗ", "ㅣ"): "ㅚ", ("ㅜ", "ㅓ"): "ㅝ", ("ㅜ", "ㅔ"): "ㅞ",
               ("ㅜ", "ㅣ"): "ㅟ", ("ㅡ", "ㅣ"): "ㅢ"}
FINAL_PAIRS = {("ㄱ", "ㅅ"): "ㄳ", ("ㄴ", "ㅈ"): "ㄵ", ("ㄴ", "ㅎ"): "ㄶ", ("ㄹ", "ㄱ"): "ㄺ", ("ㄹ", "ㅁ"): "ㄻ",
               ("ㄹ", "ㅂ"): "ㄼ", ("ㄹ", "ㅅ"): "ㄽ", ("ㄹ", "ㅌ"): "ㄾ", ("ㄹ", "ㅍ"): "ㄿ", ("ㄹ", "ㅎ"): "ㅀ",
               ("ㅂ", "ㅅ"): "ㅄ"}


def jamo_of(key):
    if key in LOWER:
        return LOWER[key]
    if key in SHIFTED:
        return SHIFTED[key]
    if "A" <= key <= "Z":
        return LOWER[key.lower()]
    return None


def is_vowel(j):
    return "ㅏ" <= j <= "ㅣ"


class Composer:
    """The syllable being typed as its parts: initial, vowels, finals."""

    def __init__(self):
        self.hangul = True
        self.initial = None
        self.vowels = []
        self.finals = []
        self.order = []  # the jamo as typed, for Backspace

    def empty(self):
        return not self.order

    def held(self):
        if self.empty():
            return None
        vowel = self.vowels[0] if self.vowels else None
        if len(self.vowels) == 2:
            vowel = VOWEL_PAIRS[tuple(self.vowels)]
        if self.initial is None:
            return vowel
        if vowel is None:
            return self.initial
        final = ""
        if self.finals:
            final = self.finals[0] if len(self.finals) == 1 else FINAL_PAIRS[tuple(self.finals)]
        return chr(0xAC00 + (INITIALS.index(self.initial) * 21 + VOWELS.index(vowel)) * 28 + FINALS.index(final))

    def clear(self):
        self.__init__.__func__(self)

    def flush(self):
        out = self.held()
        hangul = self.hangul
        self.clear()
        self.hangul = hangul
        return [out] if out else []

    def hold(self, j):
        self.order.append(j)
        if is_vowel(j):
            self.vowels.append(j)
        elif self.initial is None and not self.vowels:
            self.initial = j
        else:
            self.finals.append(j)

    def backspace(self):
        if self.empty():
            return
        kept = self.order[:-1]
        hangul = self.hangul
        self.clear()
        self.hangul = hangul
        for j in kept:
            self.hold(j)

    def take(self, j):
        if self.empty():
            self.hold(j)
            return []
        if is_vowel(j):
            if self.finals:
                moved = self.finals.pop()
                self.order.pop()
                out = self.flush()
                self.hold(moved)
                self.hold(j)
                return out
            if not self.vowels or (len(self.vowels) == 1 and (self.vowels[0], j) in VOWEL_PAIRS):
                self.hold(j)
                return []
        elif self.initial is not None and self.vowels:
            if (not self.finals and j in FINALS) or (len(self.finals) == 1 and (self.finals[0], j) in FINAL_PAIRS):
                self.hold(j)
                return []
        out = self.flush()
        self.hold(j)
        return out

    def key(self, key):
        j = jamo_of(key) if self.hangul else None
        if j is not None:
            return self.take(j)
        return self.flush() + [key]


def run(keys):
    c = Composer()
    written = []
    states = []
    for key in keys:
        if key == "<":
            c.backspace()
        elif key == "|":
            written += c.flush()
            c.hangul = not c.hangul
        else:
            written += c.key(key)
        held = c.held()
        states.append("%s/%s" % (".".join("%X" % ord(ch) for ch in written), "%X" % ord(held) if held else ""))
    return " ".join(states)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("keys")
    ap.add_argument("out")
    a = ap.parse_args(argv)
    with open(a.keys, encoding="ascii") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    with open(a.out, "w", encoding="ascii") as f:
        for keys in lines:
            f.write(run(keys) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
