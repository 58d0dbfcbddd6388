#!/usr/bin/env python3
"""Assembles sequence byte code for the sequence players from a small text
form.

One statement a line; ';' starts a comment. Sections choose the command set:
  .group   group commands      .sub   sub-track commands   .notes  note-track commands
Statements:
  name:              a label: its offset from the start of the output
  .org N             pads with 0xFF up to offset N
  .byte A B ...      raw bytes          .word A ...   big-endian words
  .len V             a length value (below 0x80 one byte, else 15 bits with the top bit set)
  OP ARGS            a command: OP is a number (0xD7) or a name below
  note K LEN [VEL GATE]   note K (0-63), its length given (long format: with velocity and gate)
  snote K [VEL]      note K at the default length (0xC3's); long format: velocity
  lnote K [VEL GATE] note K at the last length
  rest LEN           a rest (0xC0)

Commands 0xA0-0xFF take their operands as SCOM_TABLE gives them (count in
the low two bits, a word where bit 0x80 >> i is set); a group's 0xC0-0xF1
have their own (GROUP_FORMATS). Low commands (0x00-0x9F) take what follows them:
a label or a "w:" value is a word, anything else a byte. "@label" is a
signed byte relative to the end of the operand (0xF4, 0xF3, 0xF2). A wait
(0xFD) and a note track's 0xC3 take a length value. Note-track commands
0xC1-0xF1 have their own formats (NOTE_FORMATS).
`.long` / `.short` tell the assembler which note format the sub-track
chose (its format flag is set by the script itself).

Usage: seqasm.py SOURCE OUTPUT
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys

SCOM_TABLE = [
    0x81, 0x00, 0x81, 0x00, 0x01, 0x00, 0x42, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  # A0
    0x81, 0x00, 0x81, 0x01, 0x00, 0x00, 0x00, 0x81, 0x01, 0x01, 0x01, 0x42, 0x81, 0x81, 0x01, 0x00,  # B0
    0x00, 0x01, 0x81, 0x00, 0x00, 0x00, 0x01, 0x42, 0x01, 0x01, 0x01, 0x81, 0x01, 0x01, 0x81, 0x81,  # C0
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x81, 0x01, 0x01, 0x01, 0x81, 0x01,  # D0
    0x01, 0x03, 0x03, 0x01, 0x00, 0x01, 0x01, 0x81, 0x03, 0x01, 0x00, 0x02, 0x00, 0x01, 0x01, 0x82,  # E0
    0x00, 0x01, 0x01, 0x01, 0x01, 0x81, 0x00, 0x00, 0x01, 0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0x00,  # F0
]

# Group commands 0xC0-0xF1 carry their own operands ("b" byte, "w" word).
GROUP_FORMATS = dict(zip(range(0xC0, 0xF2), [
    "", "", "w", "w", "bb", "w", "", "bw", "b", "b", "", "", "b", "w", "b", "",  # C0
    "b", "w", "w", "b", "", "b", "w", "w", "", "b", "bw", "b", "b", "b", "b", "b",  # D0
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "wb",  # E0
    "", "b",  # F0
]))
# Note-track commands below the common ones (0xF2-0xFF) have their own;
# "l" is a length value. 0xC7's last operand is a byte when its first has
# the top bit set, else a length.
NOTE_FORMATS = {0xC1: "b", 0xC2: "b", 0xC3: "l", 0xC6: "b", 0xC7: "bbl", 0xC9: "b", 0xCA: "b",
                0xCB: "wb", 0xCD: "b", 0xCE: "b", 0xCF: "b", 0xF0: "w", 0xF1: "b"}

COMMON_NAMES = {"end": 0xFF, "call": 0xFC, "wait": 0xFD, "next": 0xFE, "jump": 0xFB, "loop": 0xF8,
                "loopend": 0xF7, "rjump": 0xF4}
MODE_NAMES = {
    "group": {"tempo": 0xDD, "gvolume": 0xDB, "enable": 0xD7},
    "sub": {"volume": 0xDF, "reverb": 0xD4, "instrument": 0xC1},
    "notes": {"deflen": 0xC3, "velocity": 0xC1, "transpose": 0xC2, "gate": 0xC9},
}


def scom_format(op):
    if op == 0xFD:
        return "l"  # the wait reads a length value
    fmt = SCOM_TABLE[op - 0xA0]
    return "".join("w" if fmt & (0x80 >> i) else "b" for i in range(fmt & 3))


def operand_format(mode, op, first_value):
    if op >= 0xF2:
        return scom_format(op)
    if mode == "group" and op in GROUP_FORMATS:
        return GROUP_FORMATS[op]
    if mode == "notes":
        fmt = NOTE_FORMATS.get(op, "")
        if op == 0xC7 and first_value is not None and first_value & 0x80:
            fmt = "bbb"
        return fmt
    return scom_format(op)


class AsmError(Exception):
    pass


def parse_int(tok):
    try:
        return int(tok, 0)
    except ValueError:
        raise AsmError(f"not a number: {tok}") from None


def length_bytes(v):
    if not 0 <= v < 0x8000:
        raise AsmError(f"length out of range: {v}")
    return bytes([v]) if v < 0x80 else bytes([0x80 | v >> 8, v & 0xFF])


class Assembler:
    def __init__(self, text):
        self.lines = text.splitlines()

    def value(self, tok, labels, final):
        if tok in labels:
            return labels[tok]
        if tok.isidentifier():
            if final:
                raise AsmError(f"unknown label: {tok}")
            return 0
        return parse_int(tok)

    def operand(self, tok, word, labels, here_end, final):
        if tok.startswith("@"):
            target = self.value(tok[1:], labels, final)
            rel = target - here_end if final else 0
            if not -128 <= rel <= 127:
                raise AsmError(f"relative target too far: {tok}")
            return bytes([rel & 0xFF])
        if tok.startswith("w:"):
            tok, word = tok[2:], True
        v = self.value(tok, labels, final)
        if word:
            return bytes([(v >> 8) & 0xFF, v & 0xFF])
        if not -128 <= v <= 255:
            raise AsmError(f"byte out of range: {tok}")
        return bytes([v & 0xFF])

    def command(self, mode, op, args, labels, here, final):
        out = bytearray([op])
        if op >= 0xA0:
            first = self.value(args[0], labels, final) if args and not args[0].startswith("@") else None
            fmt = operand_format(mode, op, first)
            if len(args) != len(fmt):
                raise AsmError(f"0x{op:02X} takes {len(fmt)} operands, got {len(args)}")
            for tok, kind in zip(args, fmt):
                if kind == "l":
                    out += length_bytes(self.value(tok, labels, final))
                    continue
                end = here + len(out) + (2 if kind == "w" else 1)
                out += self.operand(tok, kind == "w", labels, end, final)
            return out
        for tok in args:
            word = not tok.startswith("@") and (tok in labels or tok.isidentifier())
            end = here + len(out) + (2 if word or tok.startswith("w:") else 1)
            out += self.operand(tok, word, labels, end, final)
        return out

    def note(self, name, args, long_format, labels, final):
        vals = [self.value(a, labels, final) for a in args]
        if not vals or not 0 <= vals[0] < 64:
            raise AsmError(f"{name}: note 0-63 first")
        k = vals[0]
        want = {"note": 4 if long_format else 2, "snote": 2 if long_format else 1,
                "lnote": 3 if long_format else 1}[name]
        if len(vals) != want:
            raise AsmError(f"{name} takes {want} values in this format, got {len(vals)}")
        if name == "note":
            out = bytes([k]) + length_bytes(vals[1])
            return out + (bytes([vals[2] & 0xFF, vals[3] & 0xFF]) if long_format else b"")
        if name == "snote":
            return bytes([0x40 | k]) + (bytes([vals[1] & 0xFF]) if long_format else b"")
        return bytes([0x80 | k]) + (bytes([vals[1] & 0xFF, vals[2] & 0xFF]) if long_format else b"")

    def run(self, labels, final):
        out = bytearray()
        mode, long_format = "group", False
        for number, raw in enumerate(self.lines, 1):
            line = raw.split(";", 1)[0].strip()
            if not line:
                continue
            try:
                while ":" in line.split()[0] and line.split()[0].endswith(":"):
                    name = line.split()[0][:-1]
                    if final and labels.get(name) != len(out):
                        raise AsmError(f"label moved: {name}")
                    labels[name] = len(out)
                    line = line[len(name) + 1:].strip()
                    if not line:
                        break
                if not line:
                    continue
                toks = line.replace(",", " ").split()
                head, args = toks[0], toks[1:]
                if head in (".group", ".sub", ".notes"):
                    mode = head[1:]
                elif head == ".long":
                    long_format = True
                elif head == ".short":
                    long_format = False
                elif head == ".org":
                    at = parse_int(args[0])
                    if at < len(out):
                        raise AsmError(f".org 0x{at:X} is behind 0x{len(out):X}")
                    out += b"\xff" * (at - len(out))
                elif head == ".byte":
                    out += b"".join(self.operand(a, False, labels, 0, final) for a in args)
                elif head == ".word":
                    out += b"".join(self.operand(a, True, labels, 0, final) for a in args)
                elif head == ".len":
                    out += length_bytes(self.value(args[0], labels, final))
                elif head in ("note", "snote", "lnote"):
                    if mode != "notes":
                        raise AsmError(f"{head} outside a note track")
                    out += self.note(head, args, long_format, labels, final)
                elif head == "rest":
                    out += b"\xc0" + length_bytes(self.value(args[0], labels, final))
                else:
                    names = {**COMMON_NAMES, **MODE_NAMES[mode]}
                    op = names[head] if head in names else parse_int(head)
                    if not 0 <= op <= 0xFF:
                        raise AsmError(f"command out of range: {head}")
                    out += self.command(mode, op, args, labels, len(out), final)
            except AsmError as e:
                raise AsmError(f"line {number}: {e}") from None
        return bytes(out)

    def assemble(self):
        labels = {}
        self.run(labels, False)
        return self.run(labels, True)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    try:
        data = Assembler(text).assemble()
    except AsmError as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
