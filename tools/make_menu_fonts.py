#!/usr/bin/env python3
"""Builds the menus' two fonts from the system's font packages.

    make_menu_fonts.py OUT_DIR [--korean TTF] [--japanese TTF]

The menus draw Latin and Korean text in a Nanum Gothic subset and merge a
Japanese subset of IPA Gothic into it for names in the Japanese character
set. Dear ImGui bakes every glyph it is given into one texture, so each font
keeps only the characters the menus can show:

- menu_gothic.ttf: ASCII, Latin-1, the symbol rows of KS X 1001 (punctuation,
  arrows, card suits, notes, full-width forms, compatibility jamo) and its
  2,350 Hangul syllables;
- menu_gothic_jp.ttf: ASCII, both kana syllabaries, the kanji and symbols of
  the game's Japanese character pages, full-width and half-width forms.

Both are renamed (the fonts' licences reserve their original names for the
unchanged fonts), and FONT-LICENCES.txt beside them carries the licences.
Files are written whole or not at all.
"""
import argparse
import os
import sys

KOREAN_FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"
JAPANESE_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
LICENCE_FILES = [
    ("menu_gothic.ttf (a subset of Nanum Gothic, SIL Open Font License 1.1)",
     "/usr/share/doc/fonts-nanum/copyright"),
    ("menu_gothic_jp.ttf (a subset of IPA Gothic, IPA Font License 1.0)",
     "/usr/share/doc/fonts-ipafont-gothic/copyright"),
]

MENU_NAME = "OSTREL Menu Gothic"
JAPANESE_NAME = "OSTREL Menu Gothic JP"

# The kanji and symbols of the game's two kanji pages; the kana page is
# covered by the syllabary ranges below.
GAME_KANJI = (
    "★×÷♣○✕□△=予岸向定写貝耳川虫入王学帰魚教兄細姉走太体池弟当歩妹南頭育寒急橋決者勝送"
    "想島悲負勉放重他愛改完芸成選置働別望満冷辺熱必要久術増貸断築預接解準備保設危困砂姿捨"
    "操届収泉呼除存釣捕怒舟浜誰恋払贈頼渡桟埋押込抜通同止語答活首遠飲消落助暗化遊漢祭級去"
    "次流発旅深続治量不照越"
    "右雨音下火花一気休金空月見口左山子字天車手出女小上森人水正生青夕石赤声先早草足村大男中"
    "館町土日年白文木本名目立力引何夏家歌画回会海絵外楽間岩顔汽記仕根強由近具計元言原戸午"
    "後広交光考行高黄合黒今作算代思紙自時弱秋週春書少場色食心新親図数星晴切雪前多台地起知"
    "昼長朝直道店雷冬読売買番分聞方毎財明夜野友用曜来話安源意員運駅屋荷階感期世曲局使始事"
    "持実受終集住所商植真全相待題短談着注丁度室動配初美秒品部服福物返味面問有葉縁礼開以貨"
    "願季好最昨残笑信節達貯伝念建変便末無良確券雑性界暴穴病社座誕段値取認宝忘郵欲冗録博仲"
    "利似応"
    "♥♪☺。「」、・～"
)


def ksx1001_rows(first, last):
    """The characters of KS X 1001 rows first..last (lead bytes 0xA1-based)."""
    out = []
    for lead in range(0xA0 + first, 0xA0 + last + 1):
        for trail in range(0xA1, 0xFF):
            try:
                out.append(ord(bytes([lead, trail]).decode("euc_kr")))
            except UnicodeDecodeError:
                pass
    return out


def span(first, last):
    return list(range(first, last + 1))


def korean_set():
    cps = span(0x20, 0x7E) + span(0xA0, 0xFF)
    cps += ksx1001_rows(1, 4)  # symbols, full-width forms, compatibility jamo
    cps += ksx1001_rows(16, 40)  # the 2,350 Hangul syllables
    cps += [0x2013, 0x2014, 0x2026, 0xFFFD]  # dashes and ellipsis of the menu texts
    return sorted(set(cps) - {0x3164})  # the Hangul filler draws nothing


def japanese_set():
    cps = span(0x20, 0x7E)
    cps += span(0x3041, 0x3096) + span(0x3099, 0x309E)  # hiragana
    cps += span(0x30A1, 0x30FE)  # katakana
    cps += span(0xFF01, 0xFF5E) + span(0xFF61, 0xFF9F)  # full- and half-width forms
    cps += [ord(c) for c in GAME_KANJI]
    return sorted(set(cps))


def rename(font, family):
    """Gives the subset its own family name in every name record that names it."""
    postscript = family.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 21):
            record.string = family
        elif record.nameID == 3:
            record.string = family + " subset"
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 2:
            record.string = "Regular"


def subset_font(source, codepoints, family, target):
    import logging

    from fontTools import subset

    # The fonts' editor tables are dropped on purpose; no note for each.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)

    options = subset.Options()
    options.layout_features = []  # the menus lay text out glyph by glyph
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.name_languages = ["*"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    rename(font, family)
    temp = target + ".part"
    subset.save_font(font, temp, options)
    os.replace(temp, target)
    return len(font.getBestCmap())


def write_licences(target):
    parts = ["The menus' fonts are subsets made at build time from the system's font\n"
             "packages; their licences follow.\n"]
    for title, path in LICENCE_FILES:
        parts.append("\n" + "=" * 72 + "\n" + title + "\n" + "=" * 72 + "\n")
        try:
            with open(path, encoding="utf-8") as f:
                parts.append(f.read())
        except OSError:
            parts.append("The package's licence file (%s) is not installed here; the\n"
                         "licence named above applies.\n" % path)
    temp = target + ".part"
    with open(temp, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    os.replace(temp, target)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--korean", default=KOREAN_FONT)
    parser.add_argument("--japanese", default=JAPANESE_FONT)
    args = parser.parse_args(argv)
    for path, package in ((args.korean, "fonts-nanum"), (args.japanese, "fonts-ipafont-gothic")):
        if not os.path.isfile(path):
            print("make_menu_fonts: %s not found (install the package %s: make deps)" % (path, package),
                  file=sys.stderr)
            return 1
    try:
        import fontTools  # noqa: F401
    except ImportError:
        print("make_menu_fonts: fontTools not found (install python3-fonttools: make deps)", file=sys.stderr)
        return 1
    os.makedirs(args.out_dir, exist_ok=True)
    menu = subset_font(args.korean, korean_set(), MENU_NAME, os.path.join(args.out_dir, "menu_gothic.ttf"))
    japanese = subset_font(args.japanese, japanese_set(), JAPANESE_NAME,
                           os.path.join(args.out_dir, "menu_gothic_jp.ttf"))
    write_licences(os.path.join(args.out_dir, "FONT-LICENCES.txt"))
    print("make_menu_fonts: %d menu glyphs, %d Japanese glyphs" % (menu, japanese))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
