// The colour combiner of the lists, translated into GX TEV stages.
//
// The earlier console evaluates per cycle (a - b) * c + d for colour and for
// alpha; a TEV stage evaluates d + ((1 - c) * a + c * b), or d minus that
// term. A command is translated in one of three ways, tried in order:
//  - when it is stored, a direct rewrite into a two-stage TEV form, for
//    modes in which each equation fits one stage;
//  - at draw time, a table of modes translated by hand;
//  - otherwise a general translation into up to four stages.
// A mode none of these can express is reported once and drawn white.
#include "dlemu.h"

#include <cstring>

u64 dlemu::highlow_errs[DL_COMBINE_ERR_KEYS];
u32 dlemu::last_highlow;

// TEV colour inputs: 0 previous, 1 previous alpha, 2/3 register 0 (fill
// colour, primitive LOD fraction), 4/5 register 1 (primitive), 6/7 register
// 2 (environment), 8/9 texture, 10/11 shade, 12 one, 13 half, 15 zero.
const u8 dlemu::tblc[32][4] = {
    {0, 0, 0, 0},     {8, 8, 8, 8},     {8, 8, 8, 8},     {4, 4, 4, 4},     {10, 10, 10, 10}, {6, 6, 6, 6},
    {12, 13, 13, 12}, {13, 13, 1, 15},  {15, 15, 9, 15},  {15, 15, 9, 15},  {15, 15, 5, 15},  {15, 15, 11, 15},
    {15, 15, 7, 15},  {15, 15, 13, 15}, {15, 15, 3, 15},  {15, 15, 13, 15}, {15, 15, 15, 15}, {15, 15, 15, 15},
    {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15},
    {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15}, {15, 15, 15, 15},
    {15, 15, 15, 15}, {15, 15, 15, 15},
};

// TEV alpha inputs: 0 previous, 1 register 0 (LOD fraction), 2 register 1,
// 3 register 2, 4 texture, 5 shade, 6 constant (1.0), 7 zero.
const u8 dlemu::tbla[8][2] = {{0, 6}, {4, 4}, {4, 4}, {2, 2}, {5, 5}, {3, 3}, {6, 1}, {7, 7}};

namespace {

enum : u8 { TEV_C_ZERO = 15, TEV_C_ONE = 12, TEV_A_ZERO = 7, TEV_A_KONST = 6 };
enum : s8 { NO_MAP = -1 };

// The earlier form's sixteen input fields.
struct CombineFields {
    u32 ca[2], cb[2], cc[2], cd[2]; // colour a, b, c, d of cycles 0 and 1
    u32 aa[2], ab[2], ac[2], ad[2]; // alpha a, b, c, d
};

CombineFields decode(u32 w0, u32 w1) {
    CombineFields f;
    f.ca[0] = (w0 >> 20) & 0xF;
    f.cc[0] = (w0 >> 15) & 0x1F;
    f.aa[0] = (w0 >> 12) & 7;
    f.ac[0] = (w0 >> 9) & 7;
    f.ca[1] = (w0 >> 5) & 0xF;
    f.cc[1] = w0 & 0x1F;
    f.cb[0] = (w1 >> 28) & 0xF;
    f.cb[1] = (w1 >> 24) & 0xF;
    f.aa[1] = (w1 >> 21) & 7;
    f.ac[1] = (w1 >> 18) & 7;
    f.cd[0] = (w1 >> 15) & 7;
    f.ab[0] = (w1 >> 12) & 7;
    f.ad[0] = (w1 >> 9) & 7;
    f.cd[1] = (w1 >> 6) & 7;
    f.ab[1] = (w1 >> 3) & 7;
    f.ad[1] = w1 & 7;
    return f;
}

constexpr u32 kTexel1 = 2;
constexpr u32 kTexel1Alpha = 9;

bool colour_uses_texel1(const CombineFields& f, int cycle) {
    return f.ca[cycle] == kTexel1 || f.cb[cycle] == kTexel1 || f.cc[cycle] == kTexel1 || f.cd[cycle] == kTexel1 ||
           f.cc[cycle] == kTexel1Alpha;
}

bool alpha_uses_texel1(const CombineFields& f, int cycle) {
    return f.aa[cycle] == kTexel1 || f.ab[cycle] == kTexel1 || f.ac[cycle] == kTexel1 || f.ad[cycle] == kTexel1;
}

// One equation's translated inputs a', b', c', d'.
struct Translated {
    u8 a, b, c, d;
};

Translated colour_inputs(const CombineFields& f, int cycle) {
    return {dlemu::tblc[f.ca[cycle]][0], dlemu::tblc[f.cb[cycle]][1], dlemu::tblc[f.cc[cycle]][2],
            dlemu::tblc[f.cd[cycle]][3]};
}

Translated alpha_inputs(const CombineFields& f, int cycle) {
    return {dlemu::tbla[f.aa[cycle]][0], dlemu::tbla[f.ab[cycle]][0], dlemu::tbla[f.ac[cycle]][1],
            dlemu::tbla[f.ad[cycle]][0]};
}

// Inputs of one TEV stage for an equation that fits one stage; false when
// it does not (b' neither zero nor equal to d').
bool one_stage(const Translated& t, u8 zero, u8 out[4]) {
    if (t.b == zero) {
        out[0] = zero, out[1] = t.a, out[2] = t.c, out[3] = t.d; // d' + c' a'
        return true;
    }
    if (t.b == t.d) {
        out[0] = t.b, out[1] = t.a, out[2] = t.c, out[3] = zero; // b' + c' (a' - b')
        return true;
    }
    return false;
}

GXTevStageID stage_id(int i) { return static_cast<GXTevStageID>(i); }

void set_colour_in(int stage, u8 a, u8 b, u8 c, u8 d) {
    GXSetTevColorIn(stage_id(stage), static_cast<GXTevColorArg>(a), static_cast<GXTevColorArg>(b),
                    static_cast<GXTevColorArg>(c), static_cast<GXTevColorArg>(d));
}

void set_alpha_in(int stage, u8 a, u8 b, u8 c, u8 d) {
    GXSetTevAlphaIn(stage_id(stage), static_cast<GXTevAlphaArg>(a), static_cast<GXTevAlphaArg>(b),
                    static_cast<GXTevAlphaArg>(c), static_cast<GXTevAlphaArg>(d));
}

void set_colour_op(int stage, bool subtract) {
    GXSetTevColorOp(stage_id(stage), subtract ? GX_TEV_SUB : GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE,
                    GX_TEVPREV);
}

void set_alpha_op(int stage, bool subtract) {
    GXSetTevAlphaOp(stage_id(stage), subtract ? GX_TEV_SUB : GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE,
                    GX_TEVPREV);
}

// Map n: texture coordinate n, texture map n, colour channel 0 with alpha 0.
void set_order_map(int stage, int map) {
    if (map < 0) {
        GXSetTevOrder(stage_id(stage), GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    } else {
        GXSetTevOrder(stage_id(stage), static_cast<GXTexCoordID>(map), static_cast<GXTexMapID>(map), GX_COLOR0A0);
    }
}

void set_order_none(int stage) { GXSetTevOrder(stage_id(stage), GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL); }

// ---- the hand-translated modes -----------------------------------------------

enum : u8 {
    MANUAL_SUB_COLOUR_0 = 1 << 0,
    MANUAL_SUB_ALPHA_1 = 1 << 1,
    MANUAL_SUB_COLOUR_2 = 1 << 2,
    MANUAL_CULL_NONE = 1 << 3,
};

struct ManualStage {
    u8 col[4];
    u8 alp[4];
    s8 map;
};

struct ManualMode {
    u64 key;
    u8 stages;
    ManualStage st[3];
    u8 flags;
};

#define K(hi, lo) ((static_cast<u64>(hi##u) << 32) | lo##u)

const ManualMode kManualModes[] = {
    {K(0xFC111460, 0xF50FFF7F), 3,
     {{{8, 15, 15, 15}, {4, 7, 7, 7}, 0}, {{15, 0, 8, 15}, {7, 0, 4, 7}, 1}, {{6, 4, 0, 15}, {7, 0, 2, 7}, NO_MAP}}, 0},
    {K(0xFC127E83, 0xF5FCF238), 3,
     {{{15, 10, 8, 8}, {4, 7, 7, 7}, 0}, {{15, 10, 4, 0}, {7, 7, 7, 0}, NO_MAP}, {{15, 6, 4, 0}, {7, 7, 7, 0}, NO_MAP}},
     MANUAL_SUB_COLOUR_2},
    {K(0xFC149460, 0xF50FFF7F), 3,
     {{{15, 15, 15, 8}, {7, 7, 7, 4}, 0}, {{15, 0, 9, 15}, {7, 0, 4, 7}, 1}, {{6, 4, 0, 15}, {7, 0, 2, 7}, NO_MAP}}, 0},
    {K(0xFC149464, 0xFF1BFE3B), 3,
     {{{15, 15, 15, 8}, {7, 7, 7, 4}, 0}, {{15, 0, 9, 15}, {7, 0, 4, 7}, 1}, {{15, 4, 10, 0}, {7, 0, 1, 2}, NO_MAP}},
     0},
    {K(0xFC149464, 0xFF1BFE3F), 3,
     {{{15, 15, 15, 8}, {7, 7, 7, 4}, 0}, {{15, 0, 9, 15}, {7, 0, 4, 7}, 1}, {{15, 4, 10, 0}, {7, 0, 1, 7}, NO_MAP}},
     0},
    {K(0xFC16146A, 0xFF1BFE3F), 2, {{{15, 8, 7, 15}, {7, 4, 1, 7}, 0}, {{15, 4, 5, 0}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFC20A264, 0xFFFCFE38), 3,
     {{{15, 15, 15, 8}, {7, 7, 7, 4}, 0}, {{15, 0, 8, 0}, {7, 0, 4, 7}, 1}, {{15, 10, 4, 0}, {7, 7, 7, 0}, NO_MAP}}, 0},
    {K(0xFC254C04, 0x1FFCFFF8), 3,
     {{{8, 15, 15, 15}, {7, 5, 1, 7}, 0}, {{0, 8, 5, 15}, {7, 7, 7, 0}, 1}, {{15, 0, 10, 15}, {7, 7, 7, 0}, NO_MAP}},
     0},
    {K(0xFC272260, 0x150CFF7F), 3,
     {{{8, 15, 15, 15}, {7, 4, 2, 7}, 0}, {{0, 8, 3, 15}, {7, 4, 0, 7}, 1}, {{6, 4, 0, 15}, {7, 7, 7, 0}, NO_MAP}}, 0},
    {K(0xFC272260, 0x15FCFF78), 3,
     {{{8, 15, 15, 15}, {4, 7, 7, 7}, 0}, {{0, 8, 3, 15}, {7, 0, 4, 7}, 1}, {{6, 4, 0, 15}, {7, 7, 7, 0}, NO_MAP}}, 0},
    {K(0xFC272A60, 0x150C937F), 3,
     {{{8, 15, 15, 15}, {4, 7, 7, 7}, 0}, {{0, 8, 3, 15}, {0, 4, 3, 7}, 1}, {{6, 4, 0, 15}, {7, 0, 2, 7}, NO_MAP}}, 0},
    {K(0xFC272C60, 0x150C937F), 3,
     {{{8, 15, 15, 15}, {4, 7, 7, 7}, 0}, {{0, 8, 3, 15}, {0, 4, 1, 7}, 1}, {{6, 4, 0, 15}, {7, 0, 2, 7}, NO_MAP}}, 0},
    {K(0xFC277E04, 0x1FFCF3F8), 3,
     {{{15, 15, 15, 8}, {7, 7, 7, 4}, 0}, {{0, 8, 3, 15}, {7, 7, 7, 0}, 1}, {{15, 0, 10, 15}, {7, 7, 7, 0}, NO_MAP}},
     0},
    {K(0xFC3095FF, 0x2FFD7E38), 2, {{{8, 15, 15, 15}, {4, 7, 7, 7}, 0}, {{8, 4, 0, 15}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFC3095FF, 0x5F1AF43F), 2, {{{6, 4, 8, 15}, {7, 7, 7, 4}, 0}, {{15, 15, 15, 0}, {7, 0, 4, 4}, 1}},
     MANUAL_CULL_NONE},
    {K(0xFC3097FF, 0x5FFEAE38), 2, {{{6, 4, 8, 15}, {7, 4, 2, 7}, 0}, {{15, 15, 15, 0}, {7, 4, 2, 0}, 1}},
     MANUAL_SUB_ALPHA_1},
    {K(0xFC30AC04, 0x5F0E93FF), 3,
     {{{8, 4, 6, 15}, {7, 7, 7, 4}, 0}, {{15, 0, 10, 15}, {0, 4, 1, 7}, 1}, {{15, 15, 15, 0}, {7, 0, 2, 7}, NO_MAP}},
     0},
    {K(0xFC30E204, 0x5F1AF47B), 2, {{{6, 4, 8, 15}, {7, 4, 1, 2}, 0}, {{15, 10, 0, 8}, {7, 4, 1, 0}, 1}}, 0},
    {K(0xFC32142E, 0xFFFEFE38), 2, {{{15, 10, 4, 6}, {7, 7, 7, 4}, 0}, {{15, 8, 3, 0}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFC32144E, 0xFFFEF438), 2, {{{15, 8, 3, 6}, {7, 7, 7, 4}, 0}, {{15, 10, 4, 0}, {7, 0, 4, 4}, 1}}, 0},
    {K(0xFC377E40, 0x4FFE73F8), 2, {{{10, 4, 3, 15}, {7, 7, 7, 7}, NO_MAP}, {{15, 0, 8, 15}, {7, 7, 7, 4}, 0}}, 0},
    {K(0xFC377E40, 0xFFFEF3F8), 2, {{{15, 4, 3, 6}, {7, 7, 7, 7}, 0}, {{15, 0, 8, 0}, {4, 7, 7, 7}, 0}}, 0},
    {K(0xFC60FE04, 0xFFFCF2B8), 2, {{{15, 8, 10, 8}, {4, 7, 7, 7}, 0}, {{15, 8, 10, 0}, {7, 7, 7, 0}, 0}}, 0},
    {K(0xFC619404, 0xFFFCFEB8), 2, {{{15, 8, 10, 8}, {7, 7, 7, 4}, 0}, {{15, 10, 4, 0}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFC61A204, 0xFF18FE7F), 2, {{{8, 15, 15, 4}, {7, 4, 1, 7}, 0}, {{15, 0, 10, 8}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFC61A604, 0xFFFCFEB8), 2, {{{15, 8, 10, 8}, {7, 7, 7, 2}, 0}, {{15, 4, 10, 0}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFC719604, 0x1FFEFFF8), 3,
     {{{8, 15, 15, 13}, {7, 4, 2, 7}, 0}, {{15, 0, 4, 6}, {7, 7, 7, 0}, NO_MAP}, {{15, 0, 10, 15}, {7, 7, 7, 0}, NO_MAP}},
     MANUAL_SUB_COLOUR_0},
    {K(0xFCFF95FF, 0xFF0DFE3F), 2, {{{15, 15, 15, 4}, {7, 4, 2, 7}, 0}, {{15, 15, 15, 0}, {7, 4, 0, 7}, 1}}, 0},
    {K(0xFCFF95FF, 0xFF19FE3F), 2, {{{4, 15, 15, 15}, {7, 4, 1, 7}, 0}, {{15, 15, 15, 0}, {7, 0, 4, 7}, 1}}, 0},
    {K(0xFCFFAC80, 0xFF0D93FF), 3,
     {{{15, 10, 4, 15}, {7, 7, 7, 4}, 0}, {{15, 15, 15, 0}, {0, 4, 1, 7}, 1}, {{15, 15, 15, 0}, {7, 0, 2, 7}, NO_MAP}},
     0},
    {K(0xFCFFADFF, 0xFF0D923F), 3,
     {{{15, 15, 15, 4}, {7, 7, 7, 4}, 0}, {{15, 15, 15, 0}, {0, 4, 1, 7}, 1}, {{15, 15, 15, 0}, {7, 0, 2, 7}, NO_MAP}},
     0},
    {K(0xFCFFE3FF, 0xFF0DF43F), 2, {{{4, 15, 15, 15}, {7, 4, 2, 7}, 0}, {{15, 15, 15, 0}, {7, 4, 2, 0}, 1}}, 0},
    {K(0xFCFFFFFF, 0xFFFCF438), 2, {{{15, 15, 15, 8}, {7, 7, 7, 7}, 0}, {{15, 15, 15, 0}, {7, 7, 7, 4}, 1}}, 0},
};

#undef K

const ManualMode* find_manual(u64 key) {
    for (const ManualMode& m : kManualModes) {
        if (m.key == key) return &m;
    }
    return nullptr;
}

// ---- the general translation's stage plans -----------------------------------------

// One equation as one stage, or as a pair of stages: an add stage and a
// subtract stage computing (a' - b') x c' + d' between them.
struct Plan {
    u8 first[4];
    u8 second[4];
    bool subtract_first; // the pair subtracts b' x c' first, then adds a' x c'
    int stages;          // 1 or 2
};

// Whether a translated input reads the output of the stage before.
bool reads_previous(u8 code, bool alpha) { return alpha ? code == 0 : code == 0 || code == 1; }

// In the second cycle the previous stage's output stands for the first
// cycle's result. A pair's second stage sees the pair's first stage
// instead, so only inputs that do not read it may go there: the usual
// order (d' + c' a', then minus c' b') keeps b' and c' in the second
// stage, the other order (d' - c' b', then plus c' a') keeps a' and c'
// there. When neither fits (c' reads it, or a' and b' both do) the usual
// order stays: its second stage sees the pair's first stage, which draws
// close to the equation rather than not at all.
Plan plan_equation(const Translated& t, u8 zero, bool alpha, bool second_cycle) {
    Plan p = {};
    if (one_stage(t, zero, p.first)) {
        p.stages = 1;
        return p;
    }
    p.stages = 2;
    if (second_cycle && reads_previous(t.b, alpha) && !reads_previous(t.a, alpha) && !reads_previous(t.c, alpha)) {
        p.subtract_first = true;
        p.first[0] = zero, p.first[1] = t.b, p.first[2] = t.c, p.first[3] = t.d;
        p.second[0] = zero, p.second[1] = t.a, p.second[2] = t.c, p.second[3] = 0;
        return p;
    }
    p.first[0] = zero, p.first[1] = t.a, p.first[2] = t.c, p.first[3] = t.d;
    p.second[0] = zero, p.second[1] = t.b, p.second[2] = t.c, p.second[3] = 0;
    return p;
}

int plan_stages(const Plan& colour, const Plan& alpha) {
    return colour.stages > alpha.stages ? colour.stages : alpha.stages;
}

// Sets the stages from base on. Where only one of the two equations needs a
// second stage, the other passes the previous result on there, so nothing
// an earlier push left in that stage (stage 3 is outside the reset) leaks in.
void emit_plans(const Plan& colour, const Plan& alpha, int base, int map) {
    const int n = plan_stages(colour, alpha);
    for (int i = 0; i < n; i++) {
        const int s = base + i;
        if (i < colour.stages) {
            const u8* in = i == 0 ? colour.first : colour.second;
            set_colour_in(s, in[0], in[1], in[2], in[3]);
            set_colour_op(s, (i == 1) != colour.subtract_first);
        } else {
            set_colour_in(s, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ZERO, 0);
            set_colour_op(s, false);
        }
        if (i < alpha.stages) {
            const u8* in = i == 0 ? alpha.first : alpha.second;
            set_alpha_in(s, in[0], in[1], in[2], in[3]);
            set_alpha_op(s, (i == 1) != alpha.subtract_first);
        } else {
            set_alpha_in(s, TEV_A_ZERO, TEV_A_ZERO, TEV_A_ZERO, 0);
            set_alpha_op(s, false);
        }
        set_order_map(s, map);
    }
}

} // namespace

// ---- storing the command ------------------------------------------------------------

void dlemu::dl_G_SETCOMBINE_NOTEV() {
    // Only the emulator's copy is changed: the list itself stays as it was,
    // so the next walk over it sees the same command again.
    gfx_cmd[0] = (gfx_cmd[0] & ~u64{0xFF000000}) | (u64{G_SETCOMBINE} << 24);
    if (verbose) print_combine(gfx_cmd);
    if (std::memcmp(gfx_cmd, combine_cmd, sizeof combine_cmd) != 0) {
        std::memcpy(combine_cmd, gfx_cmd, sizeof combine_cmd);
        dirty[DIRTY_COMBINE] = 1;
    }
}

void dlemu::dl_G_SETCOMBINE_TEV() {
    if (verbose) print_combine_tev(gfx_cmd);
    if (std::memcmp(gfx_cmd, combine_cmd, sizeof combine_cmd) != 0) {
        std::memcpy(combine_cmd, gfx_cmd, sizeof combine_cmd);
        dirty[DIRTY_COMBINE] = 1;
    }
}

void dlemu::dl_G_SETCOMBINE() {
    if (verbose) print_combine(gfx_cmd);
    if (std::memcmp(gfx_cmd, combine_cmd, sizeof combine_cmd) != 0) {
        std::memcpy(combine_cmd, gfx_cmd, sizeof combine_cmd);
        dirty[DIRTY_COMBINE] = 1;
    }
    Gfx stored = {combine_cmd[0], combine_cmd[1]};
    replace_combine_to_tev(&stored);
    combine_cmd[0] = stored.w0;
    combine_cmd[1] = stored.w1;
}

u64 dlemu::combine_key() const {
    u32 w0 = static_cast<u32>(combine_cmd[0]);
    if ((w0 >> 24) == G_SETCOMBINE_NOTEV) w0 = (w0 & 0x00FFFFFFu) | (u32{G_SETCOMBINE} << 24);
    return (static_cast<u64>(w0) << 32) | static_cast<u32>(combine_cmd[1]);
}

s32 dlemu::replace_combine_to_tev(Gfx* command) {
    const CombineFields f = decode(static_cast<u32>(command->w0), static_cast<u32>(command->w1));
    bool fits = !colour_uses_texel1(f, 0) && !colour_uses_texel1(f, 1) && !alpha_uses_texel1(f, 0) &&
                !alpha_uses_texel1(f, 1);
    u8 col[2][4] = {};
    u8 alp[2][4] = {};
    for (int cycle = 0; fits && cycle < 2; cycle++) {
        fits = one_stage(colour_inputs(f, cycle), TEV_C_ZERO, col[cycle]) &&
               one_stage(alpha_inputs(f, cycle), TEV_A_ZERO, alp[cycle]);
    }
    if (!fits) {
        command->w0 = (command->w0 & ~u64{0xFF000000}) | (u64{G_SETCOMBINE_NOTEV} << 24);
        return -1;
    }
    u32 w0 = u32{G_SETCOMBINE_TEV} << 24;
    w0 |= (u32{alp[0][0]} << 21) | (u32{alp[0][1]} << 18) | (u32{alp[0][2]} << 15) | (u32{alp[0][3]} << 12);
    w0 |= (u32{alp[1][0]} << 9) | (u32{alp[1][1]} << 6) | (u32{alp[1][2]} << 3) | u32{alp[1][3]};
    u32 w1 = (u32{col[0][0]} << 28) | (u32{col[0][1]} << 24) | (u32{col[0][2]} << 20) | (u32{col[0][3]} << 16);
    w1 |= (u32{col[1][0]} << 12) | (u32{col[1][1]} << 8) | (u32{col[1][2]} << 4) | u32{col[1][3]};
    command->w0 = w0;
    command->w1 = w1;
    return 0;
}

// ---- pushing it to GX -------------------------------------------------------------------

void dlemu::combine() {
    if (((combine_cmd[0] >> 24) & 0xFF) == G_SETCOMBINE_TEV) {
        combine_tev();
        return;
    }
    GXSetNumTexGens(2);
    GXSetNumTevStages(1);
    set_colour_in(0, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ONE);
    set_alpha_in(0, TEV_A_ZERO, TEV_A_ZERO, TEV_A_ZERO, TEV_A_KONST);
    for (int s = 1; s <= 2; s++) {
        set_colour_in(s, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ZERO, 0);
        set_alpha_in(s, TEV_A_ZERO, TEV_A_ZERO, TEV_A_ZERO, 0);
    }
    for (int s = 0; s <= 2; s++) {
        set_order_none(s);
        set_colour_op(s, false);
        set_alpha_op(s, false);
    }
    combine_manual();
}

void dlemu::combine_tev() {
    const u32 w0 = static_cast<u32>(combine_cmd[0]);
    const u32 w1 = static_cast<u32>(combine_cmd[1]);
    set_order_map(0, 0);
    set_colour_op(0, false);
    set_alpha_op(0, false);
    set_colour_in(0, (w1 >> 28) & 15, (w1 >> 24) & 15, (w1 >> 20) & 15, (w1 >> 16) & 15);
    set_alpha_in(0, (w0 >> 21) & 7, (w0 >> 18) & 7, (w0 >> 15) & 7, (w0 >> 12) & 7);

    const bool two_cycle = (othermode_h & 0x100000) != 0;
    const bool stage1_passes = (w1 & 0xFFFF) == 0xFFF0 && (w0 & 0xFFF) == 0xFF8;
    if (!two_cycle || stage1_passes) {
        GXSetNumTexGens(1);
        GXSetNumTevStages(1);
        set_order_none(1);
        set_colour_op(1, false);
        set_alpha_op(1, false);
        set_colour_in(1, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ONE);
        set_alpha_in(1, TEV_A_ZERO, TEV_A_ZERO, TEV_A_ZERO, TEV_A_KONST);
    } else {
        GXSetNumTexGens(2);
        GXSetNumTevStages(2);
        set_order_map(1, 1);
        set_colour_op(1, false);
        set_alpha_op(1, false);
        set_colour_in(1, (w1 >> 12) & 15, (w1 >> 8) & 15, (w1 >> 4) & 15, w1 & 15);
        set_alpha_in(1, (w0 >> 9) & 7, (w0 >> 6) & 7, (w0 >> 3) & 7, w0 & 7);
    }
    set_order_none(2);
    set_colour_op(2, false);
    set_alpha_op(2, false);
    set_colour_in(2, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ONE);
    set_alpha_in(2, TEV_A_ZERO, TEV_A_ZERO, TEV_A_ZERO, TEV_A_KONST);
}

void dlemu::combine_manual() {
    const u64 key = combine_key();
    if (const ManualMode* m = find_manual(key)) {
        for (int s = 0; s < m->stages; s++) {
            const ManualStage& st = m->st[s];
            set_colour_in(s, st.col[0], st.col[1], st.col[2], st.col[3]);
            set_alpha_in(s, st.alp[0], st.alp[1], st.alp[2], st.alp[3]);
            set_order_map(s, st.map);
        }
        if (m->flags & MANUAL_SUB_COLOUR_0) set_colour_op(0, true);
        if (m->flags & MANUAL_SUB_ALPHA_1) set_alpha_op(1, true);
        if (m->flags & MANUAL_SUB_COLOUR_2) set_colour_op(2, true);
        if (m->flags & MANUAL_CULL_NONE) GXSetCullMode(GX_CULL_NONE);
        GXSetNumTevStages(m->stages);
        return;
    }
    if (combine_auto() == 0) return;

    if (last_highlow < DL_COMBINE_ERR_KEYS) {
        bool known = false;
        for (u32 i = 0; i < last_highlow; i++) {
            if (highlow_errs[i] == key) known = true;
        }
        if (!known) {
            highlow_errs[last_highlow++] = key;
            error_count++;
            Printf0("\033[43;30m### 未対応のコンバインモードです ###\ncase 0x%16llx: // ",
                    static_cast<unsigned long long>(key));
            print_combine(combine_cmd);
            Printf0("\033[m\n");
        }
    }
    // Opaque white, no texture.
    GXSetNumTevStages(1);
    set_colour_in(0, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ZERO, TEV_C_ONE);
    set_alpha_in(0, TEV_A_ZERO, TEV_A_ZERO, TEV_A_ZERO, TEV_A_KONST);
    set_order_map(0, NO_MAP);
}

s32 dlemu::combine_auto() {
    const CombineFields f = decode(static_cast<u32>(combine_cmd[0]), static_cast<u32>(combine_cmd[1]));
    const bool two_cycle = (othermode_h & 0x100000) != 0;
    if (colour_uses_texel1(f, 0) || alpha_uses_texel1(f, 0)) return -1;
    if (two_cycle && colour_uses_texel1(f, 1)) return -1;
    if (alpha_uses_texel1(f, 1)) return -1;

    Plan plans[2][2]; // [cycle][colour, alpha]
    plans[0][0] = plan_equation(colour_inputs(f, 0), TEV_C_ZERO, false, false);
    plans[0][1] = plan_equation(alpha_inputs(f, 0), TEV_A_ZERO, true, false);
    int needed[2] = {plan_stages(plans[0][0], plans[0][1]), 0};
    if (two_cycle) {
        plans[1][0] = plan_equation(colour_inputs(f, 1), TEV_C_ZERO, false, true);
        plans[1][1] = plan_equation(alpha_inputs(f, 1), TEV_A_ZERO, true, true);
        needed[1] = plan_stages(plans[1][0], plans[1][1]);
    }
    const int total = needed[0] + needed[1];
    if (total > DL_COMBINE_MAX_STAGES) {
        panic("tevstages <= 4", "src/static/libvinery/dlemu/dlemu", 2038);
        return -1;
    }
    emit_plans(plans[0][0], plans[0][1], 0, 0);
    if (two_cycle) emit_plans(plans[1][0], plans[1][1], needed[0], 1);
    GXSetNumTevStages(static_cast<u8>(total));
    combine_auto_cnt[total]++;
    return 0;
}
