#!/usr/bin/env python3
"""Compiles the GX and UI shader sources to SPIR-V for the Vulkan back end.

Usage: gen_spirv.py OUTPUT.h GLSLANG SPIRV_VAL CONFIG_SOURCE CONFIG_HEADER SHADER_DIR

Each of gx.vert, gx.frag, ui.vert and ui.frag gets a Vulkan prelude (sets and
bindings of the data blocks and textures, the configuration words as
specialisation constants, depth clipped to [0, 1] and y flipped), is compiled
by glslangValidator to SPIR-V 1.0, checked with spirv-val and written into
the header as a word array `pc_spirv_<name>_<ext>` with its word count.
The configuration word names are read from the GX layer's own name tables,
so the constants follow the configuration when it changes.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile


def read(path):
    with open(path, "r", encoding="utf-8") as f:
        return f.read()


def config_names(config_source, config_header):
    src = read(config_source)
    hdr = read(config_header)

    def table(name):
        m = re.search(r"%s\[[^\]]*\]\s*=\s*\{(.*?)\};" % name, src, re.S)
        if not m:
            raise SystemExit("gen_spirv.py: no %s in %s" % (name, config_source))
        return re.findall(r'"([A-Z0-9_]+)"', m.group(1))

    def enum(name):
        m = re.search(r"\b%s\s*=\s*(\d+)" % name, hdr)
        if not m:
            raise SystemExit("gen_spirv.py: no %s in %s" % (name, config_header))
        return int(m.group(1))

    globals_ = table("k_global_names")
    stage = table("k_stage_names")
    stages = enum("PC_GX_CONFIG_STAGES")
    base = enum("PC_GX_CONFIG_STAGE_BASE")
    per = enum("PC_GX_CONFIG_STAGE_WORDS")
    if len(globals_) != base or len(stage) != per:
        raise SystemExit("gen_spirv.py: the name tables do not match the configuration layout")
    names = list(globals_)
    for s in range(stages):
        names += ["S%d_%s" % (s, n) for n in stage]
    return names


COMMON = (
    "#version 450\n"
    "#define CLIP_DEPTH_ZERO_ONE 1\n"
    "#define CLIP_FLIP_Y 1\n"
    "#define VS_IN(n) layout(location = n) in\n"
    "#define VARYING_OUT(n) layout(location = n) out\n"
    "#define VARYING_IN(n) layout(location = n) in\n"
)


def gx_prelude(names):
    words = len(names)
    lines = [COMMON, "#define FRAG_OUT layout(location = 0) out\n",
             "#define DATA_BLOCK(b, name, type, var, n) layout(std140, set = 0, binding = b) uniform name { type var[n]; }\n",
             "#define TEXTURES(b) layout(set = 1, binding = b) uniform sampler2D\n",
             # Indexing a sampler array needs a device feature the software
             # driver lacks, so the uber program samples each unit once.
             "#define DYNAMIC_SAMPLERS 0\n",
             # One text serves both: the stage code written with the C_ words
             # reads the configuration block when SC_UBER is 1 and the
             # constants otherwise; the driver folds the test away.
             "#define GX_UBER 0\n",  # the blocks are rewritten by uber_as_constant
             "#define GX_CFG_VEC4S %d\n" % (words // 4),
             "#define GX_CFG_SWAP_VEC4 %d\n" % (names.index("SWAP0_R") // 4),
             "#define GX_CFG_STAGE_VEC4 %d\n" % (names.index("S0_CA") // 4),
             "layout(constant_id = 0) const int SC_UBER = 1;\n"]
    for i, n in enumerate(names):
        lines.append("layout(constant_id = %d) const int SC_%s = 0;\n" % (i + 1, n))
        read = "(SC_UBER != 0 ? gx_cfg[%d].%s : SC_%s)" % (i // 4, "xyzw"[i % 4], n)
        # An uber variant made for one stage count draws materials of that
        # count without indirect stages: both are constants there.
        if n == "NUM_STAGES":
            read = "(SC_UBER_STAGES != 0 ? SC_UBER_STAGES : %s)" % read
        elif n == "NUM_IND":
            read = "(SC_UBER_STAGES != 0 ? 0 : %s)" % read
        lines.append("#define C_%s %s\n" % (n, read))
    # The last constant: the stage count of an uber variant, 0 otherwise.
    lines.append("layout(constant_id = %d) const int SC_UBER_STAGES = 0;\n" % (words + 1))
    lines.append("#define UBER_STAGES SC_UBER_STAGES\n")
    return "".join(lines)


def ui_prelude():
    return (COMMON + "#define FRAG_OUT layout(location = 0) out vec4\n"
            "#define DATA_BLOCK(b, name, type, var, n) layout(push_constant) uniform name { type var[n]; }\n"
            "#define TEXTURE(b) layout(set = 0, binding = 0) uniform sampler2D\n")


FUNC = re.compile(r"^\s*[A-Za-z_][A-Za-z0-9_]*\s+([A-Za-z_][A-Za-z0-9_]*)\s*\(")


def functions(lines):
    """Names of the functions defined at the top level of the lines."""
    names, depth = set(), 0
    for line in lines:
        m = FUNC.match(line)
        if depth == 0 and m:
            names.add(m.group(1))
        depth += line.count("{") - line.count("}")
    return names


def drop_functions(lines, names):
    """The lines without the top-level definitions of the named functions."""
    out, depth, skipping = [], 0, False
    for line in lines:
        m = FUNC.match(line)
        if depth == 0 and m and m.group(1) in names:
            skipping = True
        if not skipping:
            out.append(line)
        depth += line.count("{") - line.count("}")
        if skipping and depth == 0 and "}" in line:
            skipping = False
    return out


def uber_as_constant(text):
    """Turns the `#if GX_UBER` blocks into tests of SC_UBER, so one module
    serves the uber pipelines and the specialised ones. Inside a function a
    block becomes `if (SC_UBER != 0) { ... } else { ... }`, which the driver
    folds when it specialises. At the top level both halves stay, the uber
    half without the functions the other half also defines (those read the
    configuration words through the C_ macros, which test SC_UBER
    themselves)."""
    lines = text.splitlines(keepends=True)
    out, depth, i = [], 0, 0
    while i < len(lines):
        line = lines[i]
        if line.strip() == "#if GX_UBER":
            uber, other, part, j = [], [], "uber", i + 1
            while lines[j].strip() != "#endif":
                if lines[j].strip() == "#else":
                    part = "other"
                else:
                    (uber if part == "uber" else other).append(lines[j])
                j += 1
            if depth > 0:
                out.append("if (SC_UBER != 0) {\n")
                out += uber
                out.append("} else {\n")
                out += other
                out.append("}\n")
            else:
                out += drop_functions(uber, functions(other))
                out += other
            i = j + 1
            continue
        depth += line.count("{") - line.count("}")
        out.append(line)
        i += 1
    return "".join(out)


def compile_one(glslang, spirv_val, text, stage, work):
    src = os.path.join(work, "shader." + stage)
    out = os.path.join(work, "shader.spv")
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    r = subprocess.run([glslang, "-V", "--target-env", "vulkan1.0", "-S", stage, "-o", out, src],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        raise SystemExit("gen_spirv.py: glslangValidator failed:\n" + r.stdout)
    r = subprocess.run([spirv_val, "--target-env", "vulkan1.0", out],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        raise SystemExit("gen_spirv.py: spirv-val rejected the module:\n" + r.stdout)
    with open(out, "rb") as f:
        data = f.read()
    return list(struct.unpack("<%dI" % (len(data) // 4), data))


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__)
        return 2
    output, glslang, spirv_val, cfg_src, cfg_hdr, shader_dir = argv[1:]
    names = config_names(cfg_src, cfg_hdr)
    parts = ["// Generated from the shader sources at build time; do not edit.\n", "#pragma once\n",
             "#include <cstdint>\n\n",
             "enum { PC_SPIRV_CONFIG_WORDS = %d };\n\n" % len(names)]
    with tempfile.TemporaryDirectory() as work:
        for base, stage, prelude in (("gx", "vert", gx_prelude(names)), ("gx", "frag", gx_prelude(names)),
                                     ("ui", "vert", ui_prelude()), ("ui", "frag", ui_prelude())):
            source = read(os.path.join(shader_dir, "%s.%s" % (base, stage)))
            if base == "gx":
                source = uber_as_constant(source)
            text = prelude + source
            words = compile_one(glslang, spirv_val, text, stage, work)
            ident = "pc_spirv_%s_%s" % (base, stage)
            body = ",\n".join("    " + ", ".join("0x%08xu" % w for w in words[i:i + 8])
                              for i in range(0, len(words), 8))
            parts.append("static const uint32_t %s[] = {\n%s\n};\n" % (ident, body))
            parts.append("static const uint32_t %s_words = %d;\n\n" % (ident, len(words)))
    content = "".join(parts)
    try:
        if read(output) == content:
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
