// The GX shader text the program compiles, checked by glslangValidator:
// the uber variant and specialised variants with their words baked in.
#include "pc_gx_config.h"
#include "pc_shader_sources.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The texts of a driver that cannot index sampler arrays: glslangValidator
// takes GL_ARB_gpu_shader5 only in part (the OpenGL drawing tests compile
// the indexed form with the real driver).
std::string shader_text(s32 stage, s32 uber, const PCGXConfig* cfg) {
    pc_gx_shader_dynamic_samplers(0);
    s32 len = pc_gx_shader_text(stage, uber, cfg, nullptr, 0);
    std::string text((size_t)len + 1, '\0');
    EXPECT_EQ(pc_gx_shader_text(stage, uber, cfg, text.data(), len + 1), len);
    text.resize((size_t)len);
    return text;
}

// Runs glslangValidator on the text as a vertex (0) or fragment shader.
pi_test::CommandResult validate(const std::string& text, s32 stage, const std::string& tag) {
    return pi_test::validate_glsl(text, tag + (stage == 0 ? ".vert" : ".frag"));
}

s32 sw(s32 s, s32 k) { return pc_gx_stage_word(s, k); }

PCGXConfig identity_swaps() {
    PCGXConfig c = {};
    for (s32 t = 0; t < 4; ++t)
        for (s32 ch = 0; ch < 4; ++ch) c.w[PC_GXC_SWAP_BASE + 4 * t + ch] = ch;
    c.w[PC_GXC_ACMP0] = c.w[PC_GXC_ACMP1] = 7;
    return c;
}

// Specialised variants: the compiler sees each set of constants as code, so
// dead branches, constant indices and loops over lights all get checked.
struct Variant {
    const char* name;
    PCGXConfig cfg;
};

std::vector<Variant> variants() {
    std::vector<Variant> out;

    out.push_back({"no stages", PCGXConfig{}});

    PCGXConfig modulate = identity_swaps();
    modulate.w[PC_GXC_NUM_STAGES] = 1;
    modulate.w[PC_GXC_NUM_CHANS] = 1;
    modulate.w[PC_GXC_MAT_SRC] = 1;
    modulate.w[PC_GXC_ALPHA_MAT_SRC] = 1;
    const s32 mod_in[8] = {15, 8, 10, 15, 7, 4, 5, 7};
    for (s32 k = 0; k < 8; ++k) modulate.w[sw(0, k)] = mod_in[k];
    modulate.w[sw(0, PC_GXS_TEX)] = 1;
    modulate.w[sw(0, PC_GXS_CCLAMP)] = modulate.w[sw(0, PC_GXS_ACLAMP)] = 1;
    out.push_back({"modulate", modulate});

    // Everything at once: four stages, indirect offsets with wraps, lighting
    // with several lights, swaps, constants, alpha compare and fog.
    PCGXConfig all = identity_swaps();
    all.w[PC_GXC_NUM_STAGES] = 4;
    all.w[PC_GXC_NUM_IND] = 1;
    all.w[PC_GXC_NUM_CHANS] = 1;
    all.w[PC_GXC_LIGHTING] = 1;
    all.w[PC_GXC_AMB_SRC] = 1;
    all.w[PC_GXC_ALPHA_LIGHTING] = 1;
    all.w[PC_GXC_LIGHT_MASK] = 0x85;
    all.w[PC_GXC_FOG] = 1;
    all.w[PC_GXC_ACMP0] = 2;
    all.w[PC_GXC_ACMP1] = 4;
    all.w[PC_GXC_AOP] = 3;
    all.w[PC_GXC_TEXGEN0] = 1;
    all.w[PC_GXC_TEXMTX1] = 1;
    all.w[PC_GXC_SWAP_BASE + 4] = 3;
    for (s32 s = 0; s < 4; ++s) {
        const s32 in[8] = {14, 8 + (s & 1), 10 + (s >> 1), 2 * s, 6, 4, 5, s};
        for (s32 k = 0; k < 8; ++k) all.w[sw(s, k)] = in[k];
        all.w[sw(s, PC_GXS_COP)] = s & 1;
        all.w[sw(s, PC_GXS_CBIAS)] = s % 3;
        all.w[sw(s, PC_GXS_CSCALE)] = s;
        all.w[sw(s, PC_GXS_COUT)] = 3 - s;
        all.w[sw(s, PC_GXS_AOUT)] = s;
        all.w[sw(s, PC_GXS_RSWAP)] = s;
        all.w[sw(s, PC_GXS_TSWAP)] = 3 - s;
        all.w[sw(s, PC_GXS_KCSEL)] = 12 + 4 * s;
        all.w[sw(s, PC_GXS_KASEL)] = 28 - s;
        all.w[sw(s, PC_GXS_TC)] = s & 1;
        all.w[sw(s, PC_GXS_TEX)] = 1;
        all.w[sw(s, PC_GXS_IND)] = s & 1;
        all.w[sw(s, PC_GXS_IMTX)] = 1 + 4 * (s % 3);
        all.w[sw(s, PC_GXS_IBIAS)] = 7;
        all.w[sw(s, PC_GXS_IWRAPS)] = 3;
        all.w[sw(s, PC_GXS_IWRAPT)] = 6;
        all.w[sw(s, PC_GXS_IADD)] = s > 0;
    }
    out.push_back({"four stages with everything", all});
    return out;
}

TEST(GXShadersGlsl, UberVariantCompiles) {
    for (s32 stage = 0; stage < 2; ++stage) {
        pi_test::CommandResult v = validate(shader_text(stage, 1, nullptr), stage, "uber");
        EXPECT_EQ(v.status, 0) << v.output;
    }
}

TEST(GXShadersGlsl, SpecialisedVariantsCompile) {
    for (const Variant& var : variants()) {
        SCOPED_TRACE(var.name);
        for (s32 stage = 0; stage < 2; ++stage) {
            pi_test::CommandResult v = validate(shader_text(stage, 0, &var.cfg), stage, "specialised");
            EXPECT_EQ(v.status, 0) << v.output;
        }
    }
}

std::string variant_text(s32 stage, s32 stages) {
    pc_gx_shader_dynamic_samplers(0);
    const s32 len = pc_gx_uber_variant_text(stage, stages, nullptr, 0);
    if (len < 0) return "";
    std::string text((size_t)len + 1, '\0');
    EXPECT_EQ(pc_gx_uber_variant_text(stage, stages, text.data(), len + 1), len);
    text.resize((size_t)len);
    return text;
}

// The uber variants for one stage count compile, hold that count and no
// indirect stages as constants and read every other word at run time; no
// variant exists for another count.
TEST(GXShadersGlsl, StageCountVariantsCompile) {
    const std::string uber = shader_text(1, 1, nullptr);
    for (s32 stages = 1; stages <= PC_GX_CONFIG_STAGES; ++stages) {
        SCOPED_TRACE("stages " + std::to_string(stages));
        for (s32 stage = 0; stage < 2; ++stage) {
            pi_test::CommandResult v = validate(variant_text(stage, stages), stage, "variant");
            EXPECT_EQ(v.status, 0) << v.output;
        }
        const std::string text = variant_text(1, stages);
        EXPECT_NE(text.find("#define UBER_STAGES " + std::to_string(stages) + "\n"), std::string::npos);
        EXPECT_NE(text.find("#define C_NUM_STAGES " + std::to_string(stages) + "\n"), std::string::npos);
        EXPECT_NE(text.find("#define C_NUM_IND 0\n"), std::string::npos);
        for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) {
            if (i == PC_GXC_NUM_STAGES || i == PC_GXC_NUM_IND) continue;
            const std::string name = pc_gx_config_word_name(i);
            const std::string read =
                "#define C_" + name + " (gx_cfg[" + std::to_string(i / 4) + "]." + "xyzw"[i % 4] + ")\n";
            EXPECT_NE(text.find(read), std::string::npos) << read;
        }
    }
    // The uber program reads the count: the source's own fallback is its
    // only definition.
    EXPECT_GE(uber.find("#define UBER_STAGES"), uber.size() - std::strlen(pc_shader_gx_frag));
    for (s32 stages : {0, -1, PC_GX_CONFIG_STAGES + 1}) {
        char buf[8] = "x";
        EXPECT_EQ(pc_gx_uber_variant_text(1, stages, buf, sizeof buf), -1) << stages;
        EXPECT_EQ(buf[0], 'x') << "nothing written for " << stages;
    }
}

// The vertex shader's clip-space conversions for a 0-to-w depth range and a
// flipped y compile too.
TEST(GXShadersGlsl, ClipConversionsCompile) {
    std::string text = shader_text(0, 1, nullptr);
    const size_t eol = text.find('\n');
    ASSERT_NE(eol, std::string::npos);
    text.insert(eol + 1, "#define CLIP_DEPTH_ZERO_ONE\n#define CLIP_FLIP_Y\n");
    pi_test::CommandResult v = validate(text, 0, "clip");
    EXPECT_EQ(v.status, 0) << v.output;
}

// The check above means something only if the validator rejects broken text.
TEST(GXShadersGlsl, ValidatorRejectsBrokenText) {
    std::string text = shader_text(1, 1, nullptr);
    text += "\nvoid broken() { undefined_name = 1; }\n";
    pi_test::CommandResult v = validate(text, 1, "broken");
    EXPECT_NE(v.status, 0) << v.output;
}

// The uber program reads word i as component i mod 4 of gx_cfg[i / 4], which
// is how the configuration is uploaded; a specialised one holds the values.
TEST(GXShadersGlsl, PreludeDefinesEveryWord) {
    PCGXConfig cfg = {};
    for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) cfg.w[i] = i * 3 - 7;
    const std::string uber = shader_text(1, 1, nullptr);
    const std::string specialised = shader_text(1, 0, &cfg);
    EXPECT_EQ(uber.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(uber.find("#define GX_UBER 1\n"), std::string::npos);
    EXPECT_NE(specialised.find("#define GX_UBER 0\n"), std::string::npos);
    EXPECT_NE(uber.find("#define GX_CFG_VEC4S 41\n"), std::string::npos);
    EXPECT_NE(uber.find("#define GX_CFG_STAGE_VEC4 9\n"), std::string::npos);
    // The head of every shader, in this order, before the word definitions.
    const std::string head =
        "#version 330 core\n"
        "#define VS_IN(n) layout(location = n) in\n#define VARYING_OUT(n) out\n#define VARYING_IN(n) in\n"
        "#define FRAG_OUT out\n#define DATA_BLOCK(b, name, type, var, n) uniform type var[n]\n"
        "#define TEXTURES(b) uniform sampler2D\n#define DYNAMIC_SAMPLERS 0\n";
    const std::string values = "#define GX_CFG_VEC4S 41\n#define GX_CFG_SWAP_VEC4 5\n#define GX_CFG_STAGE_VEC4 9\n";
    EXPECT_EQ(uber.rfind(head + "#define GX_UBER 1\n" + values + "#define C_NUM_STAGES (gx_cfg[0].x)\n", 0), 0u);
    EXPECT_EQ(specialised.rfind(head + "#define GX_UBER 0\n" + values + "#define C_NUM_STAGES -7\n", 0), 0u);
    for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) {
        const std::string name = pc_gx_config_word_name(i);
        const std::string read = "#define C_" + name + " (gx_cfg[" + std::to_string(i / 4) + "]." + "xyzw"[i % 4] + ")\n";
        const std::string baked = "#define C_" + name + " " + std::to_string(cfg.w[i]) + "\n";
        EXPECT_NE(uber.find(read), std::string::npos) << read;
        EXPECT_NE(specialised.find(baked), std::string::npos) << baked;
    }
}

// Where the driver indexes sampler arrays every program asks for the
// extension and the source samples by index; elsewhere neither.
TEST(GXShadersGlsl, SamplerIndexingFollowsTheDriver) {
    for (s32 on : {1, 0}) {
        SCOPED_TRACE(on);
        pc_gx_shader_dynamic_samplers(on);
        for (s32 stage = 0; stage < 2; ++stage) {
            char buf[1024];
            pc_gx_shader_text(stage, stage, nullptr, buf, sizeof buf);
            const std::string head(buf);
            EXPECT_EQ(head.rfind("#version 330 core\n#extension GL_ARB_gpu_shader5 : require\n", 0) == 0, on == 1);
            EXPECT_NE(head.find("#define DYNAMIC_SAMPLERS " + std::to_string(on) + "\n"), std::string::npos);
        }
    }
}

// The program holds the shader files' text exactly, and compiles it after
// the prelude.
TEST(GXShadersGlsl, EmbeddedSourcesAreTheShaderFiles) {
    const std::pair<const char*, const char*> files[] = {
        {"gx.vert", pc_shader_gx_vert},
        {"gx.frag", pc_shader_gx_frag},
    };
    for (s32 stage = 0; stage < 2; ++stage) {
        auto [name, embedded] = files[stage];
        SCOPED_TRACE(name);
        EXPECT_EQ(std::string(embedded), pi_test::read_text(pi_test::source_dir() + "/pc/shaders/" + name));
        const std::string text = shader_text(stage, 1, nullptr);
        ASSERT_GE(text.size(), std::strlen(embedded));
        EXPECT_EQ(text.compare(text.size() - std::strlen(embedded), std::string::npos, embedded), 0);
    }
}

// The highest location a stage's text names with the macro, plus one.
s32 locations(const char* text, const std::string& macro) {
    s32 most = 0;
    const std::string src(text);
    for (size_t at = src.find(macro); at != std::string::npos; at = src.find(macro, at + 1))
        most = std::max(most, std::stoi(src.substr(at + macro.size())) + 1);
    return most;
}

TEST(GXShadersGlsl, VaryingSlotsCoverBothStagesAndDecideWhichDriversFit) {
    const s32 slots = pc_gx_varying_slots();
    EXPECT_EQ(slots, locations(pc_shader_gx_vert, "VARYING_OUT("));
    EXPECT_GE(slots, locations(pc_shader_gx_frag, "VARYING_IN("));
    const s32 need = slots * 4;
    // The uber program's flat inputs take more than the 64 components the
    // least driver offers, and fit the 128 of the software renderers.
    EXPECT_GT(need, 64);
    const struct {
        s32 vertex_out, fragment_in, fits;
    } cases[] = {{128, 128, 1}, {need, need, 1}, {need - 1, need, 0}, {need, need - 1, 0}, {64, 128, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertex_out << " / " << c.fragment_in);
        EXPECT_EQ(pc_gx_varyings_fit(c.vertex_out, c.fragment_in), c.fits);
    }
}

TEST(GXShadersGlsl, TextIsCutToTheBufferButReportsItsLength) {
    const s32 full = pc_gx_shader_text(0, 1, nullptr, nullptr, 0);
    ASSERT_GT(full, 100);
    char small[32];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(pc_gx_shader_text(0, 1, nullptr, small, sizeof small), full);
    EXPECT_EQ(small[sizeof small - 1], '\0');
    EXPECT_EQ(std::string(small), shader_text(0, 1, nullptr).substr(0, sizeof small - 1));
}

}  // namespace
