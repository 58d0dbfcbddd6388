#!/usr/bin/env python3
"""Turns GLSL shader files into one C++ header of string constants.

Usage: gen_shaders.py OUTPUT.h SHADER...

Each shader file NAME.EXT becomes `pc_shader_NAME_EXT` (for example
gx.vert -> pc_shader_gx_vert), a zero-terminated char array holding the
file's text exactly. The header is rewritten only when its content changes,
so an unchanged shader set does not rebuild its users.
"""
import os
import re
import sys


def c_identifier(path):
    base = os.path.basename(path)
    ident = "pc_shader_" + re.sub(r"[^0-9A-Za-z]", "_", base)
    return ident


def c_string_lines(text):
    """The text as adjacent C string literals, one per source line."""
    out = []
    for line in text.splitlines(keepends=True):
        esc = []
        for ch in line:
            code = ord(ch)
            if ch == "\\":
                esc.append("\\\\")
            elif ch == '"':
                esc.append('\\"')
            elif ch == "\n":
                esc.append("\\n")
            elif ch == "\t":
                esc.append("\\t")
            elif ch == "?":
                # Keeps trigraph-like sequences from forming.
                esc.append("\\?")
            elif 32 <= code < 127:
                esc.append(ch)
            else:
                for byte in ch.encode("utf-8"):
                    esc.append("\\%03o" % byte)
        out.append('    "' + "".join(esc) + '"')
    if not out:
        out.append('    ""')
    return "\n".join(out)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write("usage: gen_shaders.py OUTPUT.h SHADER...\n")
        return 2
    output = argv[1]
    parts = [
        "// Generated from the shader sources at build time; do not edit.\n",
        "#pragma once\n\n",
    ]
    seen = set()
    for path in sorted(argv[2:], key=os.path.basename):
        ident = c_identifier(path)
        if ident in seen:
            sys.stderr.write("gen_shaders.py: two shaders named %s\n" % os.path.basename(path))
            return 1
        seen.add(ident)
        with open(path, "r", encoding="utf-8") as f:
            text = f.read()
        parts.append("// %s\n" % os.path.basename(path))
        parts.append("static const char %s[] =\n%s;\n\n" % (ident, c_string_lines(text)))
    content = "".join(parts)
    try:
        with open(output, "r", encoding="utf-8") as f:
            if f.read() == content:
                return 0
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
