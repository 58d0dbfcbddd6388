// From GX state to shader data: the vertex and fragment uniform blocks and
// the shader configuration that says how a draw combines its inputs. Only
// what the dirty word names is rebuilt, and a rebuilt configuration counts as
// changed only when its words really differ, so programs and uploads follow
// real changes.
#include "pc_gx_config.h"
#include "pc_gx_state.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Word names

static const char* const k_global_names[PC_GX_CONFIG_STAGE_BASE] = {
    "NUM_STAGES", "NUM_IND", "NUM_CHANS", "LIGHTING", "MAT_SRC", "AMB_SRC", "ALPHA_LIGHTING",
    "ALPHA_MAT_SRC", "LIGHT_MASK", "FOG", "ACMP0", "ACMP1", "AOP", "TEXGEN0", "TEXGEN1", "TEXMTX0",
    "TEXMTX1", "SWAPS", "PAD1", "PAD2",
    "SWAP0_R", "SWAP0_G", "SWAP0_B", "SWAP0_A", "SWAP1_R", "SWAP1_G", "SWAP1_B", "SWAP1_A",
    "SWAP2_R", "SWAP2_G", "SWAP2_B", "SWAP2_A", "SWAP3_R", "SWAP3_G", "SWAP3_B", "SWAP3_A",
};

// Entry k names word k of a stage, so the order here has to follow the PC_GXS_* word numbers.
static const char* const k_stage_names[PC_GX_CONFIG_STAGE_WORDS] = {
    "CA", "CB", "CC", "CD", "AA", "AB", "AC", "AD", "COP", "AOP", "CBIAS", "CSCALE", "ABIAS", "ASCALE",
    "CCLAMP", "ACLAMP", "COUT", "AOUT", "RSWAP", "TSWAP", "KCSEL", "KASEL", "TC", "TEX", "IND", "IMTX",
    "IBIAS", "IWRAPS", "IWRAPT", "IADD", "INS", "OPS",
};

// Gives nullptr for a number outside the configuration. Otherwise the string is static and stays
// valid. With 36 global words and 32 per stage, word 69 is 36 + 32 + 1 and reads "S1_CB".
const char* pc_gx_config_word_name(s32 word) {
    if (word < 0 || word >= PC_GX_CONFIG_WORDS) return nullptr;
    if (word < PC_GX_CONFIG_STAGE_BASE) return k_global_names[word];
    // Stage words: "S<stage>_<name>", made once.
    static char names[PC_GX_CONFIG_STAGES * PC_GX_CONFIG_STAGE_WORDS][16];
    static bool made = false;
    if (!made) {
        // The longest result, such as "S0_CSCALE", takes ten bytes with its terminator, so entries
        // of 16 never cut a name short.
        for (s32 s = 0; s < PC_GX_CONFIG_STAGES; ++s)
            for (s32 k = 0; k < PC_GX_CONFIG_STAGE_WORDS; ++k)
                snprintf(names[s * PC_GX_CONFIG_STAGE_WORDS + k], sizeof names[0], "S%d_%s", (int)s, k_stage_names[k]);
        made = true;
    }
    return names[word - PC_GX_CONFIG_STAGE_BASE];
}

// FNV-1a over whole words in four lanes (word i goes to lane i mod 4), so
// four multiply chains run side by side instead of one of 164 steps; the
// lanes are folded in order and the result mixed, so that every bit of every
// word reaches the low bits the program table indexes by.
static_assert(PC_GX_CONFIG_WORDS % 4 == 0, "the lanes take whole groups of four words");
// Takes in every word, padding and packed words too, so a configuration must be filled completely
// before it is hashed. Equal configurations give equal sums, but different ones can collide, so a
// matching hash alone does not prove equality.
u32 pc_gx_config_hash(const PCGXConfig* cfg) {
    // Different starting values keep the lanes apart even when the four words of a group are
    // equal.
    u32 lane[4] = {0x811C9DC5u, 0x050C5D1Fu, 0x1B873593u, 0xCC9E2D51u};
    for (s32 i = 0; i < PC_GX_CONFIG_WORDS; i += 4)
        for (s32 k = 0; k < 4; ++k) lane[k] = (lane[k] ^ (u32)cfg->w[i + k]) * 16777619u;
    u32 hash = 0x811C9DC5u;
    for (s32 k = 0; k < 4; ++k) hash = (hash ^ lane[k]) * 16777619u;
    // A multiplication carries changes only towards the higher bits. The shifts between the
    // multiplications bring the high half back down, without which the low bits would depend on
    // the low bits of the words alone.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash;
}

// Accepts a slot number 0-9 as it is, or a GX matrix id, which advances by three per matrix: 30
// gives slot 0, 33 gives 1 and 57 gives 9. Everything else, including GX_IDENTITY (60) and
// negative values turned unsigned, gives -1 for no matrix.
s32 pc_gx_texmtx_slot(u32 id) {
    if (id <= 9) return (s32)id;
    if (id >= 30 && id <= 59) return (s32)((id - 30) / 3);
    return -1;
}

// ---------------------------------------------------------------------------
// Configuration

// GX argument values the configuration looks for.
enum {
    // Colour and alpha inputs are numbered separately: texture alpha is 9 as a colour input but 4
    // as an alpha input, so each list is tested only against its own constants.
    CC_TEXC = 8, CC_TEXA = 9, CC_RASC = 10, CC_RASA = 11, CC_KONST = 14,
    CA_TEXA = 4, CA_RASA = 5, CA_KONST = 6,
    GX_SRC_VTX = 1,
    GX_TG_NRM = 1,
    CMP_ALWAYS = 7,
};

// A constant selection as one of the 32 the shaders tell apart: past 31 the
// shaders take the alpha of constant sel % 4, as 28-31 do; below 0 there is
// no selection, and 0 stands for it.
static s32 konst_sel(s32 sel) {
    // Selection 35 becomes 28 + 3 = 31, and 32 becomes 28.
    if (sel < 0) return 0;
    return sel > 31 ? 28 + (sel & 3) : sel;
}

// Bias and scale as the shaders read them: a bias other than 1 or 2 adds
// nothing, a scale other than 1-3 is one; a register past 3 is register 3.
static u32 bias_code(s32 b) { return (b == 1 || b == 2) ? (u32)b : 0u; }
static u32 scale_code(s32 s) { return (s >= 1 && s <= 3) ? (u32)s : 0u; }
// Held to the range rather than masked: 5 becomes 3, where & 3 would give 1.
static u32 reg_code(s32 r) { return r < 0 ? 0u : (r > 3 ? 3u : (u32)r); }

// The packed words (see PC_GX_INS_* and PC_GX_OPS_*) from the others.
static void pack_words(PCGXConfig* c) {
    // One byte per table, two bits per channel with red lowest. A table that leaves the channels
    // in place (0, 1, 2, 3) packs to 0xE4.
    u32 swaps = 0;
    for (s32 t = 0; t < 4; ++t)
        for (s32 ch = 0; ch < 4; ++ch) swaps |= ((u32)c->w[PC_GXC_SWAP_BASE + 4 * t + ch] & 3u) << (8 * t + 2 * ch);
    c->w[PC_GXC_SWAPS] = (s32)swaps;
    // Stages past the active count are packed too. Their words are all zero, so both results are
    // zero and add no difference between configurations.
    for (s32 s = 0; s < PC_GX_CONFIG_STAGES; ++s) {
        s32* w = &c->w[pc_gx_stage_word(s, 0)];
        u32 ins = 0, ops = 0;
        for (s32 i = 0; i < 4; ++i) {
            // A colour input takes four bits (0-15) and an alpha input three (0-7), hence the two
            // different strides.
            ins |= ((u32)w[PC_GXS_CA + i] & 15u) << (PC_GX_INS_CA + 4 * i);
            ins |= ((u32)w[PC_GXS_AA + i] & 7u) << (PC_GX_INS_AA + 3 * i);
        }
        ins |= (w[PC_GXS_COP] == 1 ? 1u : 0u) << PC_GX_INS_COP;
        ins |= (w[PC_GXS_AOP] == 1 ? 1u : 0u) << PC_GX_INS_AOP;
        ins |= (w[PC_GXS_CCLAMP] != 0 ? 1u : 0u) << PC_GX_INS_CCLAMP;
        ins |= (w[PC_GXS_ACLAMP] != 0 ? 1u : 0u) << PC_GX_INS_ACLAMP;
        ops |= bias_code(w[PC_GXS_CBIAS]) << PC_GX_OPS_CBIAS;
        ops |= scale_code(w[PC_GXS_CSCALE]) << PC_GX_OPS_CSCALE;
        ops |= bias_code(w[PC_GXS_ABIAS]) << PC_GX_OPS_ABIAS;
        ops |= scale_code(w[PC_GXS_ASCALE]) << PC_GX_OPS_ASCALE;
        ops |= reg_code(w[PC_GXS_COUT]) << PC_GX_OPS_COUT;
        ops |= reg_code(w[PC_GXS_AOUT]) << PC_GX_OPS_AOUT;
        ops |= ((u32)w[PC_GXS_RSWAP] & 3u) << PC_GX_OPS_RSWAP;
        ops |= ((u32)w[PC_GXS_TSWAP] & 3u) << PC_GX_OPS_TSWAP;
        ops |= ((u32)w[PC_GXS_KCSEL] & 31u) << PC_GX_OPS_KCSEL;
        ops |= ((u32)w[PC_GXS_KASEL] & 31u) << PC_GX_OPS_KASEL;
        ops |= (w[PC_GXS_TC] == 1 ? 1u : 0u) << PC_GX_OPS_TC;
        ops |= (w[PC_GXS_TEX] == 1 ? 1u : 0u) << PC_GX_OPS_TEX;
        // The flag comes from the matrix word, not from PC_GXS_IND: that one holds an indirect
        // stage number, and 0 is a valid stage there.
        ops |= (w[PC_GXS_IMTX] != 0 ? 1u : 0u) << PC_GX_OPS_IND;
        w[PC_GXS_INS] = (s32)ins;
        w[PC_GXS_OPS] = (s32)ops;
    }
}

// The range is tested first because a stage may name no map at all; handle 0 means the map has no
// texture.
static bool texture_bound(s32 map) {
    return map >= 0 && map < PC_GX_TEX_MAPS && g_gx.texmap[map].handle != 0;
}

// Derives every word from g_gx. State that the active stages do not read is left at a fixed value,
// so changing it gives the same configuration and no switch of program.
void pc_gx_config_build(PCGXConfig* out) {
    PCGXConfig c;
    // Words skipped below must read as zero: pc_gx_shader_update compares the whole struct with
    // memcmp, and the hash covers each word.
    std::memset(&c, 0, sizeof c);

    s32 stages = g_gx.num_tev_stages;
    if (stages < 0) stages = 0;
    // The count also bounds the loop over g_gx.tev and the stage words, so it has to be held to
    // the range before either is indexed.
    if (stages > PC_GX_CONFIG_STAGES) stages = PC_GX_CONFIG_STAGES;
    c.w[PC_GXC_NUM_STAGES] = stages;

    // These collect what the stages really use. The swap tables, channel words and generator words
    // are filled from them after the loop, once all stages have been seen.
    bool coord_used[2] = {false, false};
    bool swap_selected[4] = {false, false, false, false};
    bool any_ras = false;
    bool any_ind = false;
    const bool ind_on = g_gx.num_ind_stages > 0;

    for (s32 s = 0; s < stages; ++s) {
        const PCGXTevStage& st = g_gx.tev[s];
        s32* w = &c.w[pc_gx_stage_word(s, 0)];
        bool reads_tex = false, reads_ras = false, reads_kc = false, reads_ka = false;
        for (s32 i = 0; i < 4; ++i) {
            s32 ci = st.color_in[i];
            s32 ai = st.alpha_in[i];
            w[PC_GXS_CA + i] = ci;
            w[PC_GXS_AA + i] = ai;
            // A stage counts as reading the texture or the raster colour only if one of its eight
            // inputs names it; merely having a map assigned is not enough.
            reads_tex |= ci == CC_TEXC || ci == CC_TEXA || ai == CA_TEXA;
            reads_ras |= ci == CC_RASC || ci == CC_RASA || ai == CA_RASA;
            reads_kc |= ci == CC_KONST;
            reads_ka |= ai == CA_KONST;
        }
        w[PC_GXS_COP] = st.color_op == 1 ? 1 : 0;
        w[PC_GXS_AOP] = st.alpha_op == 1 ? 1 : 0;
        w[PC_GXS_CBIAS] = st.color_bias;
        w[PC_GXS_CSCALE] = st.color_scale;
        w[PC_GXS_ABIAS] = st.alpha_bias;
        w[PC_GXS_ASCALE] = st.alpha_scale;
        w[PC_GXS_CCLAMP] = st.color_clamp != 0 ? 1 : 0;
        w[PC_GXS_ACLAMP] = st.alpha_clamp != 0 ? 1 : 0;
        w[PC_GXS_COUT] = st.color_out;
        w[PC_GXS_AOUT] = st.alpha_out;

        // The swap is recorded only for a stage that reads the raster colour; otherwise it stays 0
        // and does not mark a table as selected. The mask keeps the index below 4.
        if (reads_ras) {
            w[PC_GXS_RSWAP] = st.ras_swap & 3;
            swap_selected[w[PC_GXS_RSWAP]] = true;
            any_ras = true;
        }
        // A stage that reads a texture whose map is unbound keeps TEX at 0. Binding or deleting a
        // texture can therefore change the configuration, not just the handles.
        const bool tex = reads_tex && texture_bound(st.tex_map);
        if (tex) {
            w[PC_GXS_TEX] = 1;
            w[PC_GXS_TSWAP] = st.tex_swap & 3;
            swap_selected[w[PC_GXS_TSWAP]] = true;
        }
        if (reads_kc) w[PC_GXS_KCSEL] = konst_sel(st.kcolor_sel);
        if (reads_ka) w[PC_GXS_KASEL] = konst_sel(st.kalpha_sel);

        // A coordinate outside 0-7 (no coordinate) counts as the stage's own.
        s32 tc = st.tex_coord;
        // Stage 1 with coordinate 255 falls back to 1 and sets TC; stage 2 falls back to 2, which
        // leaves TC at 0.
        if (tc < 0 || tc > 7) tc = s;
        w[PC_GXS_TC] = tc == 1 ? 1 : 0;

        // A matrix selection left over from earlier drawing has no effect while the number of
        // indirect stages is zero.
        const bool indirect = ind_on && st.ind_mtx != 0;
        if (indirect) {
            w[PC_GXS_IND] = st.ind_stage;
            w[PC_GXS_IMTX] = st.ind_mtx;
            w[PC_GXS_IBIAS] = st.ind_bias;
            w[PC_GXS_IWRAPS] = st.ind_wrap_s;
            w[PC_GXS_IWRAPT] = st.ind_wrap_t;
            w[PC_GXS_IADD] = st.ind_add_prev != 0 ? 1 : 0;
            any_ind = true;
            // The indirect lookup needs a generator of its own, besides the one the stage samples
            // with, so a single stage can mark both.
            coord_used[st.ind_stage == 0 ? 0 : 1] = true;
        }
        // The shaders sample a stage at v_texcoord1 when TC is 1 and at
        // v_texcoord0 otherwise (coordinates 2-7 included), so that is the
        // generator whose source and matrix the stage needs.
        if (tex || indirect) coord_used[w[PC_GXS_TC]] = true;
    }
    // A flag, not a count: it is set only when an active stage uses an indirect lookup, whatever
    // num_ind_stages says.
    c.w[PC_GXC_NUM_IND] = any_ind ? 1 : 0;

    // A table no stage selects is written as the identity, so edits to it in g_gx do not show up
    // as a change.
    for (s32 t = 0; t < 4; ++t)
        for (s32 ch = 0; ch < 4; ++ch)
            c.w[PC_GXC_SWAP_BASE + 4 * t + ch] = swap_selected[t] ? (g_gx.swap_table[t][ch] & 3) : ch;
    // Has to follow the stage loop and the swap tables, since it packs their final words. The
    // global words set below are not part of what it packs.
    pack_words(&c);

    // Only channel 0 is described, and only when a stage reads the raster colour; otherwise all
    // channel words stay zero.
    if (any_ras && g_gx.num_chans > 0) {
        const PCGXChanCtrl& col = g_gx.chan[0][PC_GX_CHAN_COLOR];
        const PCGXChanCtrl& alp = g_gx.chan[0][PC_GX_CHAN_ALPHA];
        const bool lighting = col.enable != 0;
        c.w[PC_GXC_NUM_CHANS] = 1;
        c.w[PC_GXC_LIGHTING] = lighting ? 1 : 0;
        c.w[PC_GXC_MAT_SRC] = col.mat_src == GX_SRC_VTX ? 1 : 0;
        // Ambient source and light mask count only while colour lighting is on, so they are zeroed
        // for an unlit channel.
        c.w[PC_GXC_AMB_SRC] = (lighting && col.amb_src == GX_SRC_VTX) ? 1 : 0;
        c.w[PC_GXC_ALPHA_LIGHTING] = alp.enable != 0 ? 1 : 0;
        c.w[PC_GXC_ALPHA_MAT_SRC] = alp.mat_src == GX_SRC_VTX ? 1 : 0;
        c.w[PC_GXC_LIGHT_MASK] = lighting ? (col.light_mask & 0xFF) : 0;
    }

    c.w[PC_GXC_FOG] = g_gx.fog_type != 0 ? 1 : 0;
    c.w[PC_GXC_ACMP0] = g_gx.alpha_comp0 & 7;
    c.w[PC_GXC_ACMP1] = g_gx.alpha_comp1 & 7;
    if (!(c.w[PC_GXC_ACMP0] == CMP_ALWAYS && c.w[PC_GXC_ACMP1] == CMP_ALWAYS)) c.w[PC_GXC_AOP] = g_gx.alpha_op & 3;

    for (s32 g = 0; g < 2; ++g) {
        if (!coord_used[g]) continue;
        c.w[PC_GXC_TEXGEN0 + g] = g_gx.texgen[g].src == GX_TG_NRM ? 1 : 0;
        // Records only whether a matrix applies. Which one is uniform data, so moving from slot 2
        // to slot 5 needs new uniforms but no other program.
        c.w[PC_GXC_TEXMTX0 + g] = pc_gx_texmtx_slot((u32)g_gx.texgen[g].mtx) >= 0 ? 1 : 0;
    }
    *out = c;
}

// ---------------------------------------------------------------------------
// Uniform blocks

static void set4(f32* dst, f32 x, f32 y, f32 z, f32 w) {
    dst[0] = x;
    dst[1] = y;
    dst[2] = z;
    dst[3] = w;
}

// Rows of the block: 0-3 projection, 4-7 position matrix, 8-10 normal matrix, 11-14 two rows for
// each of the two generators. Groups not named in the dirty word keep their earlier contents.
static void build_vert_block(u32 dirty) {
    PCGXVertBlock& b = g_gx.vert_block;
    if (dirty & PC_GX_DIRTY_PROJECTION) {
        // The GX matrix is stored by rows and the block by columns, so each vector gathers one
        // column.
        for (s32 col = 0; col < 4; ++col)
            set4(b.v[col], g_gx.proj[0][col], g_gx.proj[1][col], g_gx.proj[2][col], g_gx.proj[3][col]);
    }
    if (dirty & PC_GX_DIRTY_MATRICES) {
        s32 slot = g_gx.cur_mtx;
        if (slot < 0 || slot >= PC_GX_MAX_MTX) slot = 0;
        const f32 (*m)[4] = g_gx.pos_mtx[slot];
        // The position matrix has three rows; the last component supplies the missing fourth row
        // 0, 0, 0, 1.
        for (s32 col = 0; col < 4; ++col) set4(b.v[4 + col], m[0][col], m[1][col], m[2][col], col == 3 ? 1.0f : 0.0f);
        const f32 (*n)[3] = g_gx.nrm_mtx[slot];
        for (s32 col = 0; col < 3; ++col) set4(b.v[8 + col], n[0][col], n[1][col], n[2][col], 0.0f);
    }
    if (dirty & PC_GX_DIRTY_TEXGEN) {
        for (s32 g = 0; g < 2; ++g) {
            s32 slot = pc_gx_texmtx_slot((u32)g_gx.texgen[g].mtx);
            // The old rows may stay: for such a generator pc_gx_config_build sets the TEXMTX word
            // to 0.
            if (slot < 0) continue;
            // Unlike the matrices above, these are copied as rows, not columns.
            std::memcpy(b.v[11 + 2 * g], g_gx.tex_mtx[slot][0], sizeof b.v[0]);
            std::memcpy(b.v[12 + 2 * g], g_gx.tex_mtx[slot][1], sizeof b.v[0]);
        }
    }
}

// Rows: 0-3 TEV registers, 4-7 constants, 8 material, 9 ambient, 10-17 light positions, 18-25
// light colours, 26-27 fog, 28-33 indirect matrices, 34 alpha references.
static void build_frag_block(u32 dirty) {
    PCGXFragBlock& b = g_gx.frag_block;
    if (dirty & PC_GX_DIRTY_TEV_COLORS) std::memcpy(b.v[0], g_gx.tev_reg, sizeof g_gx.tev_reg);
    if (dirty & PC_GX_DIRTY_KCOLORS) std::memcpy(b.v[4], g_gx.kcolor, sizeof g_gx.kcolor);
    if (dirty & PC_GX_DIRTY_LIGHTING) {
        std::memcpy(b.v[8], g_gx.mat_color[0], sizeof b.v[0]);
        std::memcpy(b.v[9], g_gx.amb_color[0], sizeof b.v[0]);
        for (s32 i = 0; i < PC_GX_MAX_LIGHTS; ++i) {
            const PCGXLight& l = g_gx.lights[i];
            set4(b.v[10 + i], l.pos[0], l.pos[1], l.pos[2], 0.0f);
            std::memcpy(b.v[18 + i], l.color, sizeof b.v[0]);
        }
    }
    if (dirty & PC_GX_DIRTY_FOG) {
        std::memcpy(b.v[26], g_gx.fog_color, sizeof b.v[0]);
        set4(b.v[27], g_gx.fog_start, g_gx.fog_end, 0.0f, 0.0f);
    }
    if (dirty & ((u32)PC_GX_DIRTY_TEXTURES | (u32)PC_GX_DIRTY_INDIRECT)) {
        for (s32 m = 0; m < PC_GX_MAX_IND_MTX; ++m) {
            // The factor is 2 to the power of scale + 7: a stored scale of 0 gives 131072 / 1024 =
            // 128, and -7 gives 1.
            const f32 scale = std::ldexp(1.0f, g_gx.ind_mtx_scale[m] + 17) / 1024.0f;
            const f32 (*r)[3] = g_gx.ind_mtx[m];
            // The first rows of all matrices come before the second rows, so matrix 1 occupies
            // rows 29 and 32.
            set4(b.v[28 + m], r[0][0] * scale, r[0][1] * scale, r[0][2] * scale, 0.0f);
            set4(b.v[31 + m], r[1][0] * scale, r[1][1] * scale, r[1][2] * scale, 0.0f);
        }
    }
    // The references stay in 0-255 and are not brought down to 0-1.
    if (dirty & PC_GX_DIRTY_ALPHA_COMPARE)
        set4(b.v[34], (f32)(g_gx.alpha_ref0 & 0xFF), (f32)(g_gx.alpha_ref1 & 0xFF), 0.0f, 0.0f);
}

// Returns which parts the caller has to act on. A block is reported as changed whenever one of its
// bits was set, without comparing values; only the configuration is compared. g_gx.dirty itself is
// not cleared here.
u32 pc_gx_shader_update(u32 dirty) {
    u32 flags = 0;
    if (dirty & PC_GX_VERT_BLOCK_DIRTY) {
        build_vert_block(dirty);
        flags |= PC_GX_CHANGED_VERT;
    }
    if (dirty & PC_GX_FRAG_BLOCK_DIRTY) {
        build_frag_block(dirty);
        flags |= PC_GX_CHANGED_FRAG;
    }
    if (dirty & PC_GX_CONFIG_DIRTY) {
        PCGXConfig fresh;
        pc_gx_config_build(&fresh);
        if (std::memcmp(&fresh, &g_gx.config, sizeof fresh) != 0) {
            g_gx.config = fresh;
            flags |= PC_GX_CHANGED_CONFIG;
        }
    }
    return flags;
}

// Fills the stage units first, then the indirect ones. -1 marks a unit without an active stage or
// valid map, while 0 can still appear for a valid map that has no texture.
void pc_gx_shader_textures(s32 handles[PC_GX_TEX_UNITS]) {
    for (s32 s = 0; s < PC_GX_TEX_UNITS_STAGE; ++s) {
        s32 map = g_gx.tev[s].tex_map;
        handles[s] = (s < g_gx.num_tev_stages && map >= 0 && map < PC_GX_TEX_MAPS) ? g_gx.texmap[map].handle : -1;
    }
    for (s32 i = 0; i < PC_GX_TEX_UNITS_IND; ++i) {
        s32 map = g_gx.ind[i].tex_map;
        handles[PC_GX_TEX_UNITS_STAGE + i] =
            (i < g_gx.num_ind_stages && map >= 0 && map < PC_GX_TEX_MAPS) ? g_gx.texmap[map].handle : -1;
    }
}
