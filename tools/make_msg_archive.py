#!/usr/bin/env python3
"""Builds the synthetic message archives and the expected decoded texts.

    make_msg_archive.py OUTDIR [--disc ISO] [--hostile KIND] [--extra JSON]

Writes into OUTDIR the resources "msg.bin", "msg_color.bmc", "string.bin",
"select.bin", "mail.bin", "maila.bin", "mailb.bin", "mailc.bin", "ps.bin",
"psz.bin", "super.bin", "superz.bin", the archives "vinery_msg.arc" and
"vinery_1st_script.arc" holding them (as tools/make_game_disc.py packs
them), and "expected.txt": the bytes the loaders must give, one case a line
("KIND NUMBER HEX..."). With --disc the whole synthetic game disc is written
there as well.

Every archive is a u32 count, count entries (u32 offset from the archive's
start, u32 length), then the texts; numbers big-endian. The colour table is a
u32 count and RGBA colours. The control codes and tags are read from
src/game/message/m_msg_codes.def, the one table the game reads too.

--hostile KIND  a damaged "msg.bin": cut (the index cut short), past (an
                entry pointing past the end), oversize (a message longer than
                the window's page)
--extra JSON    more messages for "msg.bin", replacing those of the same
                number: {"NUMBER": [PART, ...]} where a part is a text or a
                list [CODE_NAME, parameter bytes...]; the string archive
                then also holds the apology's phrases (1156-1171) and
                rude words (1216-1247)
"""
import json
import argparse
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_game_disc  # noqa: E402
import make_rarc  # noqa: E402

DEF = os.path.join(HERE, "..", "src", "game", "message", "m_msg_codes.def")
MSG_COUNT = 22328
STR_LEN = 66


def read_def(path=DEF):
    codes, tags, articles, strnums = {}, {}, {}, {}
    with open(path) as f:
        for line in f:
            m = re.match(r"\s*MSG_CODE\((\w+),\s*(\d+),\s*(\d+)\)", line)
            if m:
                codes[m.group(1)] = (int(m.group(2)), int(m.group(3)))
            m = re.match(r"\s*MSG_TAG\((\w+),\s*(\d+),\s*(\d+)\)", line)
            if m:
                tags[m.group(1)] = (int(m.group(2)), int(m.group(3)))
            m = re.match(r'\s*MSG_ARTICLE\((\d+),\s*"([^"]*)"\)', line)
            if m:
                articles[int(m.group(1))] = m.group(2).encode()
            m = re.match(r"\s*MSG_STRNUM\((\w+),\s*(\d+)\)", line)
            if m:
                strnums[m.group(1)] = int(m.group(2))
    return codes, tags, articles, strnums


CODES, TAGS, ARTICLES, STRNUMS = read_def()


def code(name, *params):
    number, size = CODES[name]
    out = bytes([0x7F, number]) + bytes(params)
    assert len(out) == size, (name, len(out), size)
    return out


def u16(v):
    return [v >> 8, v & 0xFF]


def tag(name, *params):
    group, ident = TAGS[name]
    body = bytes([group]) + bytes(u16(ident)) + bytes(params)
    return bytes([0x80, 2 + len(body)]) + body


def archive(texts, count=None):
    """texts: dict number -> bytes; entries not given are empty."""
    count = count if count is not None else (max(texts) + 1 if texts else 0)
    head = 4 + 8 * count
    index, data = [], b""
    for n in range(count):
        t = texts.get(n, b"")
        index.append((head + len(data), len(t)))
        data += t
    return struct.pack(">I", count) + b"".join(struct.pack(">II", o, l) for o, l in index) + data


# The free strings the letter cases are loaded with (the tests set the same).
LETTER_FREE = {0: (b"Tom", 0), 1: (b"apple", 2)}


def messages():
    t = {}
    t[10] = b"Hello" + code("END")
    t[11] = b"Hi" + code("CONTINUE")
    t[12] = (b"Pick" + code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE_ADD", *u16(2)) +
             code("CHOICE", 4, 9) + code("CONTINUE"))
    t[13] = (b"I have " + code("FREE_STR_ART", 1) + b" and " + code("ITEM_STR_ART", 0) + b"." +
             code("FREE_STR", 5) + code("MAIL_STR", 0) + code("END"))
    t[14] = (code("ORDER", 4, 1, *u16(2)) + code("ORDER", 12, 0, *u16(5)) + code("ORDER", 9, 10, *u16(6)) +
             code("ORDER", 9, 0, *u16(7)) + code("LOOK") + b"ok" + code("END"))
    t[15] = code("JUMP", *u16(15))
    t[16] = code("JUMP", *u16(10))
    t[17] = b"ab" + code("PAUSE", 3) + b"cd" + code("END")
    t[18] = code("SCALE", 64) + b"a" + code("SCALE", 16) + b"b" + code("END")
    t[19] = tag("KANJI", 3, 0) + tag("RUBY", 1, *b"xy") + b"Z!" + code("END")
    t[20] = b"pg" + code("PAGE") + b"two" + code("END")
    t[21] = code("SET_CONTINUE", *u16(10)) + b"s" + code("CONTINUE")
    t[22] = b"abc"
    t[23] = code("VOICE", 2) + b"ab" + code("END")
    t[24] = code("COLOUR", 1, 2) + b"abc" + code("LINE") + b"d" + code("END")
    t[25] = code("FRIENDSHIP", 10, *u16(10), *u16(20)) + code("END")
    t[26] = b"x" + code("CONTINUE") + b"y" + code("CONTINUE")
    t[27] = code("PLAYER_NAME") + b"/" + code("TOWN_NAME") + code("END")
    t[28] = tag("NPC_PERSONAL") + tag("NPC_TRIBE") + tag("QUEST_NNKC") + b"q" + code("END")
    t[29] = code("RANDOM", *u16(10), *u16(10)) + code("END")
    t[30] = bytes([0x7F]) + bytes([200]) + b"u" + code("END")  # a code the table does not know
    # A name inserted before the Korean particle 은 (0x1E 0xEB), which
    # Korean mode fixes to suit the name.
    t[31] = code("FREE_STR", 0) + bytes([0x1E, 0xEB]) + b"!" + code("END")
    # Goes on by the answer order (4, 9) holds: 1 to message 10, 2 to 20,
    # 3 and the others on in its own text.
    t[32] = code("ANSWER_JUMP", 4, 9, *u16(10), *u16(20), *([0xFF] * 8)) + b"n" + code("END")
    # Seven answers named: the choice window holds the first six.
    t[33] = (b"Seven" + b"".join(code("CHOICE_ADD", *u16(n)) for n in (0, 1, 2, 0, 1, 2, 41)) +
             code("CHOICE", 4, 9) + code("CONTINUE"))
    # The 8-bit console's question (three answers: play, the handheld,
    # quit), the start's explanation and the reports of a failed start.
    t[6069] = b"Saved on return." + code("CONTINUE")
    t[11122] = (b"Play " + code("FREE_STR_ART", 1) + b"?" + code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) +
                code("CHOICE_ADD", *u16(2)) + code("CHOICE", 255, 0) + code("CONTINUE"))
    t[12395] = b"It did not start." + code("CONTINUE")
    # The player's own word on it, back in the room.
    t[11114] = b"It could not run." + code("CONTINUE")
    t[13743] = b"go" + code("END")
    t[22327] = b"last" + code("END")
    # The boat trip's song: first verses, dialogue lines and second verses,
    # each waiting at a continue point for the next part.
    for n in list(range(12433, 12473)) + list(range(12643, 12683)):
        t[n] = b"verse %d" % n + code("CONTINUE")
    return t


def strings(apology=False):
    t = {STRNUMS["YEAR_UNIT"]: b" yr", STRNUMS["DAY_UNIT"]: b"th"}
    for i, m in enumerate([b"Jan", b"Feb", b"Mar", b"Apr", b"May", b"Jun", b"Jul", b"Aug", b"Sep", b"Oct",
                           b"Nov", b"Dec"]):
        t[STRNUMS["MONTH_FIRST"] + i] = m
    t[20] = b"plain string"
    t[21] = bytes(range(0x41, 0x41 + 26)) * 3  # 78 bytes: cut to 66
    t[484] = b"ville"
    if not apology:
        return t
    # The apology's phrases (the last holds rude word 0) and the rude words,
    # word w compared over its first RUDE_LENGTHS[w] bytes: only in archives
    # with extra messages, so that the game disc keeps its string archive.
    for i, phrase in enumerate(APOLOGY_PHRASES):
        t[APOLOGY_FIRST + i] = phrase
    for w in range(RUDE_NUM):
        t[RUDE_FIRST + w] = rude_word(w)
    return t


APOLOGY_FIRST, RUDE_FIRST, RUDE_NUM = 1156, 1216, 32
APOLOGY_PHRASES = [b"sorry %02d.." % i for i in range(15)] + [b"I xA sorry"]
RUDE_LENGTHS = [2] * 6 + [3] * 10 + [4] * 9 + [5] * 5 + [6, 7]


def rude_word(w):
    """Rude word w: 'x', a letter of its own, then '#' up to its length; the
    rest of its ten bytes differs from every text a test types."""
    return (b"x" + bytes([0x41 + w]) + b"#" * 8)[:RUDE_LENGTHS[w]] + b"~" * (10 - RUDE_LENGTHS[w])


def choices():
    return {0: b"Yes", 1: b"No", 2: b"Maybe", 3: b"Hi " + code("SPEAKER_NAME") + b"!", 41: b"Quit"}


def letters():
    return {
        "mail.bin": {0: b"Dear " + code("NAME_POS") + b",", 1: b"To " + code("NAME_POS")},
        "maila.bin": {0: b"I got " + code("FREE_STR_ART", 1) + b" from " + code("FREE_STR", 0) + b".",
                      1: b"x" * 200},
        "mailb.bin": {0: b"From " + code("FREE_STR", 0), 1: b"bye"},
        "mailc.bin": {0: b"Hi " + code("NAME_POS")},
        "psz.bin": {0: b"one ", 1: b"two ", 2: code("FREE_STR", 0)},
        "superz.bin": {0: b"bye"},
        "ps.bin": {0: b"ps"},
        "super.bin": {0: b"super"},
    }


def expand(text):
    """What the loaders make of a letter text: (bytes, name position)."""
    out, pos, i = b"", -1, 0
    sizes = {n: s for n, s in CODES.values()}
    while i < len(text):
        if text[i] == 0x7F:
            n = text[i + 1]
            size = sizes.get(n, 2)
            name = [k for k, v in CODES.items() if v[0] == n]
            name = name[0] if name else None
            if name in ("FREE_STR", "FREE_STR_ART"):
                s, art = LETTER_FREE.get(text[i + 2], (b"", 0))
                out += (ARTICLES[art] if name == "FREE_STR_ART" else b"") + s
            elif name == "NAME_POS":
                pos = len(out)
            else:
                out += text[i:i + size]
            i += size
        else:
            out += text[i:i + 1]
            i += 1
    return out, pos


def fit(data, size):
    return (data[:size] + b" " * size)[:size]


def expected(lines):
    s = strings()
    for n in (20, 21, 484, 999):
        lines.append("string %d %s" % (n, fit(s.get(n, b""), STR_LEN).hex()))
    for n in (0, 1, 2, 3, 77):
        ch = choices().get(n, b"")
        lines.append("choice %d %s" % (n, fit(expand(ch)[0] if n != 3 else b"Hi !", STR_LEN).hex()))
    L = letters()
    for n in (0, 1):
        h, pos = expand(L["mail.bin"][n])
        b, _ = expand(L["maila.bin"][n])
        f, _ = expand(L["mailb.bin"][n])
        lines.append("letter %d %s %d %s %s" % (n, fit(h, 14).hex(), pos, fit(b, 110).hex(), fit(f, 20).hex()))
    h, pos = expand(L["mailc.bin"][0])
    body = b"".join(expand(L["psz.bin"][k])[0] for k in (0, 1, 2))
    lines.append("letterz 0 %s %d %s %s" % (fit(h, 14).hex(), pos, fit(body, 110).hex(),
                                           fit(expand(L["superz.bin"][0])[0], 20).hex()))


def extra_messages(path):
    with open(path) as f:
        spec = json.load(f)
    out = {}
    for number, parts in spec.items():
        n = int(number)
        if not 0 <= n < MSG_COUNT:
            raise SystemExit("message %d is outside the archive" % n)
        text = b""
        for part in parts:
            text += part.encode() if isinstance(part, str) else code(part[0], *part[1:])
        out[n] = text
    return out


def resources(hostile=None, extra=None, extra_choices=None, extra_strings=None):
    texts = messages()
    texts.update(extra or {})
    msg = archive(texts, MSG_COUNT)
    if hostile == "cut":
        msg = msg[:100]
    elif hostile in ("past", "oversize"):
        off = 4 + 8 * 10
        o, l = struct.unpack(">II", msg[off:off + 8])
        if hostile == "past":
            o = len(msg) + 16
        else:
            l = 5000
            msg += b"A" * 5000
        msg = msg[:off] + struct.pack(">II", o, l) + msg[off + 8:]
    colours = struct.pack(">I", 3) + bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255])
    res = [("msg.bin", msg), ("msg_color.bmc", colours), ("string.bin", archive({**strings(extra is not None), **(extra_strings or {})})),
           ("select.bin", archive({**choices(), **(extra_choices or {})}))]
    for name, texts in letters().items():
        res.append((name, archive(texts)))
    return res


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("outdir")
    ap.add_argument("--disc")
    ap.add_argument("--hostile", choices=["cut", "past", "oversize"])
    ap.add_argument("--extra")
    a = ap.parse_args(argv)
    os.makedirs(a.outdir, exist_ok=True)
    res = resources(a.hostile, extra_messages(a.extra) if a.extra else None)
    for name, data in res:
        with open(os.path.join(a.outdir, name), "wb") as f:
            f.write(data)
    names = make_game_disc.resource_names()
    for arc, first, end in make_game_disc.ARCHIVES[2:]:
        content = [("data/" + n, d, []) for n, d in res if first <= names.index(n) < end]
        with open(os.path.join(a.outdir, arc), "wb") as f:
            f.write(make_rarc.build(content, root=arc.split(".")[0]))
    lines = []
    expected(lines)
    with open(os.path.join(a.outdir, "expected.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    if a.disc:
        with open(a.disc, "wb") as f:
            f.write(make_game_disc.build(res))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
