"""The checks of the Korean patch: its install, the detected image, the
Korean text on shots, the keyboard and the voiced message."""
import hashlib
import json
import os
import zipfile

import make_card_fixture
import make_e2e_disc
import make_ko_patch_fixture

from ..base import Failure
from ..lines import loaded_all_assets
from ..pixels import pixel_rows, text_mask
from ..running import KO_PATCH_ZIP
from ..text import MSG_TEXT_AT, TEXT_COVERED, TEXT_STRAY

# The Korean module's font offset table: Korean mode draws the single-byte
# codes by it in place of the game's own (all zero on the test disc).
KO_FONT_OFFSETS = make_ko_patch_fixture.FONT_OFFSETS

KO_IMAGE = "korean/Pellavine-ivra-Korean-test.iso"


def check_ko_installed(folder, name):
    """The new disc is in place, whole (the digest its manifest names) and
    without a leftover part file."""
    path = os.path.join(folder, KO_IMAGE)
    if not os.path.exists(path):
        raise Failure("%s wrote no %s" % (name, KO_IMAGE))
    if os.path.exists(path + ".part"):
        raise Failure("%s left %s.part" % (name, KO_IMAGE))
    with zipfile.ZipFile(os.path.join(folder, KO_PATCH_ZIP)) as z:
        manifest = json.loads(z.read("manifest.json"))
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if digest != manifest["target_sha256"]:
        raise Failure("%s wrote a Korean disc of sha256 %s, not the manifest's %s" % (name, digest,
                                                                                      manifest["target_sha256"]))


def ko_settings(text):
    """The settings switch Korean on and name the new disc."""
    lines = [line.strip() for line in text.splitlines()]
    for wanted in ("korean = 1", "ko_image = " + KO_IMAGE):
        if wanted not in lines:
            return "no line %r" % wanted
    return None


def check_ko_detected(first, again, folder, name):
    """Korean mode came with the Korean disc only: the start that installed
    it ran from the original."""
    if any(line.startswith("[PC] Korean patch detected") for line in first):
        raise Failure("%s found the Korean patch before it was installed" % name)


def check_ko_wait(lines, name):
    """The installer printed its success before the picture of its popup."""
    shot = next((i for i, line in enumerate(lines) if line.rstrip("\n").endswith(": saved shots/installed.ppm")),
                len(lines))
    if not any(line.rstrip("\n") == "[KO-PATCH] The Korean patch is installed." for line in lines[:shot]):
        raise Failure("%s: 'The Korean patch is installed.' did not come before its popup's picture" % name)


# ---- The Korean on-screen keyboard (the "korean" stage) ----

def ko_glyph_of(char):
    """The Korean font's glyph of a syllable: its place in the character
    set's order (KS X 1001's, as EUC-KR encodes it)."""
    lead, trail = char.encode("euc_kr")
    return (lead - 0xB0) * 94 + trail - 0xA1


def ko_line_ink(text, left, top, scale=1.0):
    """The screen pixels the test disc's Korean glyphs of `text` cover when
    drawn at (left, top) of the text space, a full cell apart."""
    unit = 2 * scale
    ink = set()
    for i, char in enumerate(text):
        x0 = 2 * (left + i * make_e2e_disc.KO_GLYPH_W * scale)
        for gx, gy in make_e2e_disc.ko_glyph_ink(ko_glyph_of(char)):
            for px in range(int(round(x0 + gx * unit)), int(round(x0 + (gx + 1) * unit))):
                for py in range(int(round(2 * top + gy * unit)), int(round(2 * top + (gy + 1) * unit))):
                    ink.add((px, py))
    return ink


def ko_text_at(text, left, top, is_text, scale=1.0, slack=6, covered_least=TEXT_COVERED, near=0,
               stray_most=TEXT_STRAY):
    """A check: the Korean line drawn at (left, top) of the text space, each
    glyph's box and bar where they are (a glyph with its bar elsewhere, or
    none, fails). `near` counts a glyph pixel as shown when a text pixel is
    that far from it (small scales round the strokes)."""
    def check(pixels):
        ink = ko_line_ink(text, left, top, scale)
        xs, ys = [x for x, _ in ink], [y for _, y in ink]
        shown = text_mask(pixel_rows(pixels), (min(xs) - slack - 3, min(ys) - slack - 3, max(xs) + slack + 4,
                                               max(ys) + slack + 4), is_text)
        around = [(ex, ey) for ex in range(-near, near + 1) for ey in range(-near, near + 1)]
        best = (0.0, 1.0)
        for dy in range(-slack, slack + 1):
            for dx in range(-slack, slack + 1):
                covered = sum(any((x + dx + ex, y + dy + ey) in shown for ex, ey in around)
                              for x, y in ink) / len(ink)
                if covered < best[0]:
                    continue
                lit = {(x + dx + ex, y + dy + ey) for x, y in ink for ex, ey in around + [(0, 0)]}
                x0, y0, x1, y1 = min(xs) + dx, min(ys) + dy, max(xs) + dx, max(ys) + dy
                stray = sum(1 for x, y in shown if x0 <= x <= x1 and y0 <= y <= y1 and (x, y) not in lit) / len(ink)
                if (covered, -stray) > (best[0], -best[1]):
                    best = (covered, stray)
        if best[0] >= covered_least and best[1] <= stray_most:
            return None
        return "the Korean text %r at (%g, %g) not shown: %.0f%% of its glyphs, %.0f%% stray" % (
            text, left, top, 100 * best[0], 100 * best[1])
    return check


def ko_keyboard_panel(c):
    """The keyboard's panel (40, 60, 110) at alpha 200 over the scene and
    the faces of its keys: blues."""
    r, g, b = c
    return b >= 80 and b >= r + 25 and b >= g + 15


def ko_mode_label(c):
    """The keyboard's mode label (255, 235, 120) and its blend with the
    panel at the glyphs' edges."""
    r, g, b = c
    return r >= 150 and g >= 140 and r >= b + 40


def ko_keyboard_shown(pixels):
    """The keyboard's panel at its place, 217 x 105 from (51.5, 130) of the
    text space, fills the most of it."""
    body = pixel_rows(pixels)
    inner = (2 * 52 + 8, 2 * 130 + 8, 2 * 268 - 8, 2 * 235 - 8)
    panel = len(text_mask(body, inner, ko_keyboard_panel)) / ((inner[2] - inner[0]) * (inner[3] - inner[1]))
    # Only the labels and the lit key are not blue.
    if panel < 0.8:
        return "the Korean keyboard's panel covers %.0f%% of its place" % (100 * panel)
    return None


# ---- The Korean text layer (the "korean" stage) ----
# The guide's question on the Korean disc: his name and the player's, each
# followed by a particle the message gives in the wrong form.
KO_QUESTION = 0x2ACA  # message 10954
KO_GUIDE = "차장"      # dictionary entry 5: ends in ㅇ, so 가 becomes 이
KO_PLAYER = "갈가"     # typed: ends in a vowel, so 은 becomes 는
KO_QUESTION_VOICED = "이는맞아"  # the message's own characters, as fixed


# The Korean town's second start: its name with the patch's ending (the
# notice's free string 0).
KO_NOTICE_TOWN = make_card_fixture.KOREAN_TOWN + make_e2e_disc.KO_LAND_ENDING


def loaded_korean_object(line):
    """Every asset loaded, and one object more: the Korean tools' names that
    the map takes from the patched module in Korean mode."""
    if not loaded_all_assets(line):
        return False
    objects = int(line.split()[2])
    assets = int(line.rsplit("(", 1)[1].split()[0])
    return objects == assets + 1


def ko_question_words():
    """(word, left) of the Korean words of the guide's question as drawn:
    "차장이 갈가는 맞아?", each Korean character a cell wide."""
    words, left = [], MSG_TEXT_AT[0]
    for word in (KO_GUIDE + "이", KO_PLAYER + "는", "맞아"):
        words.append((word, left))
        left += len(word) * make_e2e_disc.KO_GLYPH_W + make_e2e_disc.MSG_CODE_WIDTH
    return words


def ko_voice(char):
    """The voice of a syllable from the test disc's classes: the silent
    ㅇ's special cases, else the consonant's class with the vowel's."""
    s = ord(char) - 0xAC00
    initial, vowel, final = s // 588, s // 28 % 21, s % 28
    flags = make_e2e_disc.KO_VOWEL_FLAGS[vowel]
    if initial == 11:
        if vowel == 18 and final in (4, 16, 21):
            return ord("-")
        if flags & 0x10:
            return {0: ord("$"), 2: ord("%"), 4: ord("&")}.get(flags & 15, make_e2e_disc.ko_voice_code(0, flags & 15))
        if flags & 0x20:
            return ord(",")
    return make_e2e_disc.ko_voice_code(make_e2e_disc.KO_CONSONANT_CLASSES[initial], flags & 15)


def ko_voice_line(msg, char):
    code = make_e2e_disc.ko_code(char)
    return "[VOICE] msg %04X %02X%02X U+%04X voice %d" % (msg, code[0], code[1], ord(char), ko_voice(char))


def check_ko_voices(lines, name):
    """One voice line for each Korean character the guide's question types,
    none for the names it inserts (they are not typed) nor for the second
    byte of a pair, which gives no sound of its own."""
    pairs = [line.rstrip("\n") for line in lines if line.startswith("[VOICE]") and " U+" in line]
    want = [ko_voice_line(KO_QUESTION, c) for c in KO_QUESTION_VOICED]
    if pairs != want:
        raise Failure("%s: the voice lines %s, not %s" % (name, pairs, want))
    seconds = {make_e2e_disc.ko_code(c)[1] for c in KO_QUESTION_VOICED}
    for line in lines:
        parts = line.split()
        if line.startswith("[VOICE]") and len(parts) == 6 and int(parts[3], 16) in seconds and parts[5] != "-1":
            raise Failure("%s: a pair's second byte voiced: %s" % (name, line))
