#!/usr/bin/env python3
"""Writes src/game/scenes/m_select_texts.inc: the map select's texts as bytes of the
game's character set (half-width kana as single bytes 0xA1-0xDF, through
Python's shift_jis codec; 0x8C and 0x8D are stored bytes that the debug
printer passes over).

    make_select_texts.py OUT
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

C, D = 0x8C, 0x8D

NAMES = [
    "ﾌｨｰﾙﾄﾞ ｺｰｽ1", "ﾌｨｰﾙﾄﾞ ｺｰｽ2", "ﾌｨｰﾙﾃﾞ ｺｰｽ3", "ｵﾐｽﾞﾃｽﾄ ｺｰｽ", "ｱｼｱﾄﾃｽﾄｺｰｽ", "npc ﾃｽﾄｺｰｽ",
    "NPCｱﾚﾝｼﾞﾙｰﾑ", "NPCﾗﾝﾀﾞﾑｺｰｽ", "FGﾂｰﾙ ﾌｨｰﾙﾄﾞﾖｳ", "ｵﾐｾ", "BGﾌﾟﾚﾋﾞｭｰ ｶﾜﾅｼ", "BGﾌﾟﾚﾋﾞｭｰ ｶﾜｱﾘ",
    "ﾔﾐﾌﾞﾛｰｶｰﾉ ｵﾐｾ", "FGﾂｰﾙ ﾍﾔﾉﾅｶﾖｳ", "ﾕｳﾋﾞﾝｷｮｸ", "start demo 1", "start demo 2", "ｺｳﾊﾞﾝ", "ﾎﾛﾊﾞｼｬ",
    "ﾌﾟﾚｰﾔｰ ｾﾚｸﾄ", "ﾏｲﾙｰﾑ size S", "ﾏｲﾙｰﾑ size M", "ﾏｲﾙｰﾑ size L", "ｺﾝﾋﾞﾆ", "ｽｰﾊﾟｰ", "ﾃﾞﾊﾟｰﾄ1F",
    "ﾃｽﾄｺｰｽ 5", "ﾌﾟﾚｰﾔｰ ｾﾚｸﾄ 2", "ﾌﾟﾚｰﾔｰ ｾﾚｸﾄ 3", "ﾃﾞﾊﾟｰﾄ2F", "ｲﾍﾞﾝﾄ ｺｸﾁ", "ｶﾏｸﾗ", "for field tool",
    "ｷｬｸﾏﾁ ﾃﾞﾓ", "ﾌﾟﾚｰﾔｰ ｾﾚｸﾄ 4", "museum-ｴﾝﾄﾗﾝｽ", "museum-ｶｲｶﾞ", "museum-ｶｾｷ", "museum-ｲﾝｾｸﾄ",
    "museum-ﾌｨｯｼｭ", "ﾏｲﾙｰﾑ size LL1", "ﾏｲﾙｰﾑ size LL2", "ﾏｲﾙｰﾑ ﾁｶ -> S", "ﾏｲﾙｰﾑ ﾁｶ -> M",
    "ﾏｲﾙｰﾑ ﾁｶ -> L", "ﾏｲﾙｰﾑ ﾁｶ -> LL1", "ｼﾀﾃﾔ", "ｼﾏﾉﾌﾟﾚｲﾔﾉｲｴ", "ｼﾏﾉNPCﾉｲｴ", "start demo 3", "LIGHTHOUSE",
    "In Tent", "ﾘｾｯﾄｾﾝﾀｰ",
]

TEXTS = [
    ("sel_weather_0", [D, "ﾊﾚ"]), ("sel_weather_1", [D, "ｱﾒ"]), ("sel_weather_2", [D, "ﾕｷ"]),
    ("sel_weather_3", [D, "ｻｸﾗ"]), ("sel_weather_4", [D, "ﾗﾝﾀﾞﾑ"]),
    ("sel_sex_0", [D, "ｵﾄｺﾉｺ"]), ("sel_sex_1", [D, "ｵﾝﾅﾉｺ"]),
] + [("sel_face_%d" % i, [D, "ﾀｲﾌﾟ%d" % (i + 1)]) for i in range(8)] + [
    ("sel_event_name", [C, "---"]),
    ("sel_title", ["VINERY MAP SELECT"]),
    ("sel_setup", [D, "-ｾｯﾃｲ-"]),
    ("sel_row_rtc", ["RTC  Z:USE"]),
    ("sel_row_step", [C, "ｽﾃｯﾌﾟ :**m**s"]),
    ("sel_row_weather", [D, "ﾃﾝｷ   :%s"]),
    ("sel_row_sex", ["ｾｲﾍﾞﾂ :%s"]),
    ("sel_row_face", ["ｶｵ    :%s"]),
    ("sel_row_swell_on", ["ﾑｼｻｻﾚ :ｲﾀｿｳ"]),
    ("sel_row_swell_off", ["ﾑｼｻｻﾚ :ｲﾀｸﾅｲ"]),
    ("sel_row_decoy_on", ["ﾃﾞｰﾀ  :ｶｹﾞﾑｼｬ"]),
    ("sel_row_decoy_off", ["ﾃﾞｰﾀ  :ﾓﾉﾎﾝ"]),
    ("sel_row_cloth", ["ﾌｸ    :%03d"]),
    ("sel_row_sunburn", ["ﾋﾔｹ   :%d %d/%d"]),
    ("sel_row_event", [C, "ｲﾍﾞﾝﾄ :%s"]),
    ("sel_wait_0", [D, "ｼﾊﾞﾗｸｵﾏﾁｸﾀﾞｻｲ"]),
    ("sel_wait_1", [D, "ﾁｮｯﾄ ﾏｯﾃﾈ"]),
    ("sel_wait_2", [C, "ｳｪｲﾄ ｱ ﾓｰﾒﾝﾄ"]),
    ("sel_wait_3", [C, "ﾛｰﾄﾞ", D, "ﾁｭｳ"]),
    ("sel_wait_4", [D, "ﾅｳ ﾜｰｷﾝｸﾞ"]),
    ("sel_wait_5", [D, "ｲﾏ ﾂｸｯﾃﾏｽ"]),
    ("sel_wait_6", [D, "ｺｼｮｳｼﾞｬﾅｲﾖ"]),
    ("sel_wait_7", [C, "ｺｰﾋｰ ﾌﾞﾚｲｸ"]),
    ("sel_wait_8", [C, "Bﾒﾝｦｾｯﾄｼﾃｸﾀﾞｻｲ"]),
    ("sel_wait_9", [D, "ｼﾞｯﾄ", C, "ｶﾞﾏﾝ", D, "ﾉ", C, "ｺ", D, "ﾃﾞｱｯﾀ"]),
    ("sel_wait_10", [D, "ｲﾏｼﾊﾞﾗｸｵﾏﾁｸﾀﾞｻｲ"]),
    ("sel_wait_11", [D, "ｱﾜﾃﾅｲｱﾜﾃﾅｲ｡ﾋﾄﾔｽﾐﾋﾄﾔｽﾐ｡"]),
]


def encode(parts):
    out = bytearray()
    for p in parts:
        if isinstance(p, int):
            out.append(p)
        else:
            b = p.encode("shift_jis")
            # Every character is one byte: ASCII or half-width kana.
            assert len(b) == len(p), p
            out += b
    return bytes(out)


def array(name, data):
    body = ", ".join("0x%02X" % b for b in data + b"\0")
    return "static const u8 %s[] = {%s};\n" % (name, body)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines = ["// Made by tools/make_select_texts.py: the map select's texts in the game's\n",
             "// character set. Do not edit by hand.\n"]
    for i, name in enumerate(NAMES):
        label = ("%2d:" % (i + 1)).encode("ascii") + bytes([C]) + encode([name])
        lines.append(array("sel_label_%d" % i, label))
    for name, parts in TEXTS:
        lines.append(array(name, encode(parts)))
    open(sys.argv[1], "w", encoding="ascii").write("".join(lines))


if __name__ == "__main__":
    main()
