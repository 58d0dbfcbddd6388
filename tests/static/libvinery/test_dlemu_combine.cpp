// The colour combiner of the display-list emulator: the rewrite into the
// TEV form when the command is stored, the hand-translated modes, the
// general translation, the report of modes nothing can express, and a
// differential check of the translated TEV stages against the combiner
// equation (a - b) * c + d.
#include "dlemu_fixture.h"

#include "pc_main.h"

#include "gx_recording_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <string>

using namespace dlenc;

namespace {

// ---- encoders of the earlier combiner form ---------------------------------------------

// Inputs of one cycle: colour a, b, c, d, then alpha a, b, c, d.
struct Cycle {
    u32 ca, cb, cc, cd, aa, ab, ac, ad;
};

Gfx combine_cmd(u8 op, const Cycle& c0, const Cycle& c1) {
    const u64 w0 = (u64{op} << 24) | ((c0.ca & 0xF) << 20) | ((c0.cc & 0x1F) << 15) | ((c0.aa & 7) << 12) |
                   ((c0.ac & 7) << 9) | ((c1.ca & 0xF) << 5) | (c1.cc & 0x1F);
    const u64 w1 = (u64{c0.cb & 0xF} << 28) | ((c1.cb & 0xF) << 24) | ((c1.aa & 7) << 21) | ((c1.ac & 7) << 18) |
                   ((c0.cd & 7) << 15) | ((c0.ab & 7) << 12) | ((c0.ad & 7) << 9) | ((c1.cd & 7) << 6) |
                   ((c1.ab & 7) << 3) | (c1.ad & 7);
    return raw(w0, w1);
}
Gfx setcombine(const Cycle& c0, const Cycle& c1) { return combine_cmd(G_SETCOMBINE, c0, c1); }
Gfx setcombine_key(u64 key) { return raw(key >> 32, key & 0xFFFFFFFFu); }

// TEV form: per stage colour a, b, c, d and alpha a, b, c, d.
struct TevStage {
    u32 c[4];
    u32 a[4];
};
Gfx setcombine_tev(const TevStage& s0, const TevStage& s1) {
    const u64 w0 = (u64{G_SETCOMBINE_TEV} << 24) | (s0.a[0] << 21) | (s0.a[1] << 18) | (s0.a[2] << 15) |
                   (s0.a[3] << 12) | (s1.a[0] << 9) | (s1.a[1] << 6) | (s1.a[2] << 3) | s1.a[3];
    const u64 w1 = (u64{s0.c[0]} << 28) | (s0.c[1] << 24) | (s0.c[2] << 20) | (s0.c[3] << 16) | (s1.c[0] << 12) |
                   (s1.c[1] << 8) | (s1.c[2] << 4) | s1.c[3];
    return raw(w0, w1);
}

// Input codes of the earlier form.
enum : u32 {
    COMBINED = 0, TEXEL0 = 1, TEXEL1 = 2, PRIMITIVE = 3, SHADE = 4, ENVIRONMENT = 5,
    C_ONE = 6, C_ZERO_A = 15, C_ZERO_B = 15, C_ZERO_C = 31, C_ZERO_D = 7,
    TEXEL0_ALPHA = 8, TEXEL1_ALPHA = 9, PRIM_LOD_FRAC_C = 14,
    A_ONE = 6, A_ZERO = 7,
};
enum : u32 { TWO_CYCLE = 0x100000 };

class DlemuCombine : public dlemu_test::DlemuRecording {
protected:
    void SetUp() override {
        DlemuRecording::SetUp();
        // The report list lives for the whole run; each test starts empty.
        std::memset(dlemu::highlow_errs, 0, sizeof dlemu::highlow_errs);
        dlemu::last_highlow = 0;
    }

    // Stores one combiner command through its handler, then pushes it.
    void store_and_push(const Gfx& g, u32 othermode_h = 0) {
        walk({g});
        dlemu_class.othermode_h = othermode_h;
        dlemu_class.combine();
    }
};

void expect_stage(int s, const u32 col[4], const u32 alp[4], s32 coord, s32 map, s32 chan, const char* what) {
    const PCGXTevStage& st = g_gx.tev[s];
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ((s32)col[i], st.color_in[i]) << what << " stage " << s << " colour " << i;
        EXPECT_EQ((s32)alp[i], st.alpha_in[i]) << what << " stage " << s << " alpha " << i;
    }
    EXPECT_EQ(coord, st.tex_coord) << what << " stage " << s;
    EXPECT_EQ(map, st.tex_map) << what << " stage " << s;
    EXPECT_EQ(chan, st.channel) << what << " stage " << s;
}

const u32 kWhiteCol[4] = {15, 15, 15, 12};
const u32 kWhiteAlp[4] = {7, 7, 7, 6};

// ---- the rewrite when the command is stored ---------------------------------------------

TEST_F(DlemuCombine, StoringRewritesModesWhoseEquationsFitOneStageEach) {
    struct Case {
        const char* name;
        Cycle c0, c1;
        bool rewritten;
        u32 w0, w1; // the TEV form when rewritten
    };
    const Cycle tex_x_shade = {TEXEL0, C_ZERO_B, SHADE, C_ZERO_D, TEXEL0, A_ZERO, SHADE, A_ZERO};
    // (TEXEL0 - SHADE) x TEXEL0_ALPHA + SHADE; alpha (TEXEL0 - SHADE) x PRIMITIVE + SHADE.
    const Cycle b_is_d = {TEXEL0, SHADE, TEXEL0_ALPHA, SHADE, TEXEL0, SHADE, PRIMITIVE, SHADE};
    const Cycle b_other = {TEXEL0, SHADE, PRIMITIVE, ENVIRONMENT, TEXEL0, A_ZERO, SHADE, A_ZERO};
    const Cycle uses_t1 = {TEXEL1, C_ZERO_B, SHADE, C_ZERO_D, TEXEL0, A_ZERO, SHADE, A_ZERO};
    const Cycle uses_t1_alpha = {TEXEL0, C_ZERO_B, TEXEL1_ALPHA, C_ZERO_D, TEXEL0, A_ZERO, SHADE, A_ZERO};
    const Cycle alpha_t1 = {TEXEL0, C_ZERO_B, SHADE, C_ZERO_D, A_ZERO, A_ZERO, A_ZERO, TEXEL1};
    const Case cases[] = {
        {"texel0 x shade", tex_x_shade, tex_x_shade, true,
         0xD0000000u | (7u << 21) | (4u << 18) | (5u << 15) | (7u << 12) | (7u << 9) | (4u << 6) | (5u << 3) | 7u,
         0xF8AFF8AFu},
        {"b equal to d", b_is_d, tex_x_shade, true,
         0xD0000000u | (5u << 21) | (4u << 18) | (2u << 15) | (7u << 12) | (7u << 9) | (4u << 6) | (5u << 3) | 7u,
         0xA89FF8AFu},
        {"b neither zero nor d", b_other, tex_x_shade, false, 0, 0},
        {"texel1 in cycle 1", tex_x_shade, uses_t1, false, 0, 0},
        {"texel1 alpha as c", uses_t1_alpha, tex_x_shade, false, 0, 0},
        {"texel1 in an alpha input", tex_x_shade, alpha_t1, false, 0, 0},
    };
    for (const Case& c : cases) {
        dlemu_init();
        const Gfx g = setcombine(c.c0, c.c1);
        walk({g});
        if (c.rewritten) {
            EXPECT_EQ(u64{c.w0}, dlemu_class.combine_cmd[0]) << c.name;
            EXPECT_EQ(u64{c.w1}, dlemu_class.combine_cmd[1]) << c.name;
        } else {
            // Kept as given, marked as not rewritten.
            EXPECT_EQ((g.w0 & 0x00FFFFFFu) | 0xCF000000u, dlemu_class.combine_cmd[0]) << c.name;
            EXPECT_EQ(g.w1, dlemu_class.combine_cmd[1]) << c.name;
        }
    }
}

TEST_F(DlemuCombine, ARewrittenModeDrawsInOneStageInOneCycleMode) {
    const Cycle tex_x_shade = {TEXEL0, C_ZERO_B, SHADE, C_ZERO_D, TEXEL0, A_ZERO, SHADE, A_ZERO};
    List& l = lists_.emplace_back();
    const ListVtx tri[3] = {vertex(0, 0, 0), vertex(10, 0, 0), vertex(0, 10, 0)};
    l.add({setcombine(tex_x_shade, tex_x_shade), vtx(tri, 3, 0), tri1(0, 1, 2), end()});
    dlemu_class.dlemu_taskstart_r(l.data());
    EXPECT_EQ(1, g_gx.num_tev_stages);
    EXPECT_EQ(1, g_gx.num_tex_gens);
    const u32 col[4] = {15, 8, 10, 15}, alp[4] = {7, 4, 5, 7};
    expect_stage(0, col, alp, 0, 0, GX_COLOR0A0, "texel0 x shade");
    EXPECT_EQ(0, dlemu_class.dirty[dlemu::DIRTY_COMBINE]);
}

TEST_F(DlemuCombine, DirtyFlagAndRewriteOnRepeatedCommands) {
    const Cycle fits = {TEXEL0, C_ZERO_B, SHADE, C_ZERO_D, TEXEL0, A_ZERO, SHADE, A_ZERO};
    const Gfx plain = setcombine(fits, fits);
    Gfx notev = plain;
    notev.w0 = (notev.w0 & 0x00FFFFFFu) | 0xCF000000u;
    TevStage s0 = {{15, 8, 10, 15}, {7, 4, 5, 7}};
    const Gfx tev = setcombine_tev(s0, s0);

    struct Step {
        Gfx cmd;
        bool dirty;
        u8 stored_op;
    };
    struct Case {
        const char* name;
        Step steps[2];
    };
    const Case cases[] = {
        // The stored command is the rewritten form, so the same words again
        // differ from it: stored, marked and rewritten each time.
        {"same SETCOMBINE twice", {{plain, true, 0xD0}, {plain, true, 0xD0}}},
        // NOTEV stores the words under 0xFC; the same SETCOMBINE then finds
        // them equal (no flag) but still rewrites the stored command.
        {"NOTEV then SETCOMBINE", {{notev, true, 0xFC}, {plain, false, 0xD0}}},
        {"TEV form twice", {{tev, true, 0xD0}, {tev, false, 0xD0}}},
    };
    for (const Case& c : cases) {
        dlemu_init();
        for (const Step& s : c.steps) {
            dlemu_class.dirty[dlemu::DIRTY_COMBINE] = 0;
            walk({s.cmd});
            EXPECT_EQ(s.dirty ? 1 : 0, dlemu_class.dirty[dlemu::DIRTY_COMBINE]) << c.name;
            EXPECT_EQ(s.stored_op, (dlemu_class.combine_cmd[0] >> 24) & 0xFF) << c.name;
        }
    }

    // The list itself is never changed by the handlers.
    List& l = lists_.emplace_back();
    Gfx* rec = l.add({notev, plain, end()});
    dlemu_class.dlemu_taskstart_r(rec);
    EXPECT_EQ(notev.w0, rec[0].w0);
    EXPECT_EQ(plain.w0, rec[1].w0);
    EXPECT_EQ(plain.w1, rec[1].w1);
}

TEST_F(DlemuCombine, TevFormUsesTheSecondStageOnlyInTwoCycleModeWhenItDoesWork) {
    const TevStage s0 = {{15, 8, 10, 15}, {7, 4, 5, 7}};
    const TevStage pass = {{15, 15, 15, 0}, {7, 7, 7, 0}};
    const TevStage s1 = {{6, 0, 9, 15}, {7, 0, 3, 7}};
    struct Case {
        const char* name;
        TevStage second;
        u32 othermode_h;
        s32 stages, texgens;
    };
    const Case cases[] = {
        {"one cycle", s1, 0, 1, 1},
        {"two cycle, passing on", pass, TWO_CYCLE, 1, 1},
        {"two cycle", s1, TWO_CYCLE, 2, 2},
        {"fill mode counts as two cycle", s1, 0x300000, 2, 2},
    };
    for (const Case& c : cases) {
        dlemu_init();
        store_and_push(setcombine_tev(s0, c.second), c.othermode_h);
        EXPECT_EQ(c.stages, g_gx.num_tev_stages) << c.name;
        EXPECT_EQ(c.texgens, g_gx.num_tex_gens) << c.name;
        expect_stage(0, s0.c, s0.a, 0, 0, GX_COLOR0A0, c.name);
        if (c.stages == 2) {
            expect_stage(1, c.second.c, c.second.a, 1, 1, GX_COLOR0A0, c.name);
        } else {
            expect_stage(1, kWhiteCol, kWhiteAlp, 255, 255, 255, c.name);
        }
        expect_stage(2, kWhiteCol, kWhiteAlp, 255, 255, 255, c.name);
    }
}

// ---- the hand-translated modes --------------------------------------------------------

struct ManualRow {
    u64 key;
    int stages;
    const char* per_stage; // "n: col(a,b,c,d) alp(a,b,c,d) map m" or "... no map", separated by ";"
    const char* also;
};

const ManualRow kManualRows[] = {
    {0xFC111460F50FFF7Fu, 3, "0: col(8,15,15,15) alp(4,7,7,7) map 0; 1: col(15,0,8,15) alp(7,0,4,7) map 1; 2: col(6,4,0,15) alp(7,0,2,7) no map", "-"},
    {0xFC127E83F5FCF238u, 3, "0: col(15,10,8,8) alp(4,7,7,7) map 0; 1: col(15,10,4,0) alp(7,7,7,0) no map; 2: col(15,6,4,0) alp(7,7,7,0) no map", "subtract colour operation on stage 2"},
    {0xFC149460F50FFF7Fu, 3, "0: col(15,15,15,8) alp(7,7,7,4) map 0; 1: col(15,0,9,15) alp(7,0,4,7) map 1; 2: col(6,4,0,15) alp(7,0,2,7) no map", "-"},
    {0xFC149464FF1BFE3Bu, 3, "0: col(15,15,15,8) alp(7,7,7,4) map 0; 1: col(15,0,9,15) alp(7,0,4,7) map 1; 2: col(15,4,10,0) alp(7,0,1,2) no map", "-"},
    {0xFC149464FF1BFE3Fu, 3, "0: col(15,15,15,8) alp(7,7,7,4) map 0; 1: col(15,0,9,15) alp(7,0,4,7) map 1; 2: col(15,4,10,0) alp(7,0,1,7) no map", "-"},
    {0xFC16146AFF1BFE3Fu, 2, "0: col(15,8,7,15) alp(7,4,1,7) map 0; 1: col(15,4,5,0) alp(7,0,4,7) map 1", "-"},
    {0xFC20A264FFFCFE38u, 3, "0: col(15,15,15,8) alp(7,7,7,4) map 0; 1: col(15,0,8,0) alp(7,0,4,7) map 1; 2: col(15,10,4,0) alp(7,7,7,0) no map", "-"},
    {0xFC254C041FFCFFF8u, 3, "0: col(8,15,15,15) alp(7,5,1,7) map 0; 1: col(0,8,5,15) alp(7,7,7,0) map 1; 2: col(15,0,10,15) alp(7,7,7,0) no map", "-"},
    {0xFC272260150CFF7Fu, 3, "0: col(8,15,15,15) alp(7,4,2,7) map 0; 1: col(0,8,3,15) alp(7,4,0,7) map 1; 2: col(6,4,0,15) alp(7,7,7,0) no map", "-"},
    {0xFC27226015FCFF78u, 3, "0: col(8,15,15,15) alp(4,7,7,7) map 0; 1: col(0,8,3,15) alp(7,0,4,7) map 1; 2: col(6,4,0,15) alp(7,7,7,0) no map", "-"},
    {0xFC272A60150C937Fu, 3, "0: col(8,15,15,15) alp(4,7,7,7) map 0; 1: col(0,8,3,15) alp(0,4,3,7) map 1; 2: col(6,4,0,15) alp(7,0,2,7) no map", "-"},
    {0xFC272C60150C937Fu, 3, "0: col(8,15,15,15) alp(4,7,7,7) map 0; 1: col(0,8,3,15) alp(0,4,1,7) map 1; 2: col(6,4,0,15) alp(7,0,2,7) no map", "-"},
    {0xFC277E041FFCF3F8u, 3, "0: col(15,15,15,8) alp(7,7,7,4) map 0; 1: col(0,8,3,15) alp(7,7,7,0) map 1; 2: col(15,0,10,15) alp(7,7,7,0) no map", "-"},
    {0xFC3095FF2FFD7E38u, 2, "0: col(8,15,15,15) alp(4,7,7,7) map 0; 1: col(8,4,0,15) alp(7,0,4,7) map 1", "-"},
    {0xFC3095FF5F1AF43Fu, 2, "0: col(6,4,8,15) alp(7,7,7,4) map 0; 1: col(15,15,15,0) alp(7,0,4,4) map 1", "culling set to none"},
    {0xFC3097FF5FFEAE38u, 2, "0: col(6,4,8,15) alp(7,4,2,7) map 0; 1: col(15,15,15,0) alp(7,4,2,0) map 1", "subtract alpha operation on stage 1"},
    {0xFC30AC045F0E93FFu, 3, "0: col(8,4,6,15) alp(7,7,7,4) map 0; 1: col(15,0,10,15) alp(0,4,1,7) map 1; 2: col(15,15,15,0) alp(7,0,2,7) no map", "-"},
    {0xFC30E2045F1AF47Bu, 2, "0: col(6,4,8,15) alp(7,4,1,2) map 0; 1: col(15,10,0,8) alp(7,4,1,0) map 1", "-"},
    {0xFC32142EFFFEFE38u, 2, "0: col(15,10,4,6) alp(7,7,7,4) map 0; 1: col(15,8,3,0) alp(7,0,4,7) map 1", "-"},
    {0xFC32144EFFFEF438u, 2, "0: col(15,8,3,6) alp(7,7,7,4) map 0; 1: col(15,10,4,0) alp(7,0,4,4) map 1", "-"},
    {0xFC377E404FFE73F8u, 2, "0: col(10,4,3,15) alp(7,7,7,7) no map; 1: col(15,0,8,15) alp(7,7,7,4) map 0", "-"},
    {0xFC377E40FFFEF3F8u, 2, "0: col(15,4,3,6) alp(7,7,7,7) map 0; 1: col(15,0,8,0) alp(4,7,7,7) map 0", "-"},
    {0xFC60FE04FFFCF2B8u, 2, "0: col(15,8,10,8) alp(4,7,7,7) map 0; 1: col(15,8,10,0) alp(7,7,7,0) map 0", "-"},
    {0xFC619404FFFCFEB8u, 2, "0: col(15,8,10,8) alp(7,7,7,4) map 0; 1: col(15,10,4,0) alp(7,0,4,7) map 1", "-"},
    {0xFC61A204FF18FE7Fu, 2, "0: col(8,15,15,4) alp(7,4,1,7) map 0; 1: col(15,0,10,8) alp(7,0,4,7) map 1", "-"},
    {0xFC61A604FFFCFEB8u, 2, "0: col(15,8,10,8) alp(7,7,7,2) map 0; 1: col(15,4,10,0) alp(7,0,4,7) map 1", "-"},
    {0xFC7196041FFEFFF8u, 3, "0: col(8,15,15,13) alp(7,4,2,7) map 0; 1: col(15,0,4,6) alp(7,7,7,0) no map; 2: col(15,0,10,15) alp(7,7,7,0) no map", "subtract colour operation on stage 0"},
    {0xFCFF95FFFF0DFE3Fu, 2, "0: col(15,15,15,4) alp(7,4,2,7) map 0; 1: col(15,15,15,0) alp(7,4,0,7) map 1", "-"},
    {0xFCFF95FFFF19FE3Fu, 2, "0: col(4,15,15,15) alp(7,4,1,7) map 0; 1: col(15,15,15,0) alp(7,0,4,7) map 1", "-"},
    {0xFCFFAC80FF0D93FFu, 3, "0: col(15,10,4,15) alp(7,7,7,4) map 0; 1: col(15,15,15,0) alp(0,4,1,7) map 1; 2: col(15,15,15,0) alp(7,0,2,7) no map", "-"},
    {0xFCFFADFFFF0D923Fu, 3, "0: col(15,15,15,4) alp(7,7,7,4) map 0; 1: col(15,15,15,0) alp(0,4,1,7) map 1; 2: col(15,15,15,0) alp(7,0,2,7) no map", "-"},
    {0xFCFFE3FFFF0DF43Fu, 2, "0: col(4,15,15,15) alp(7,4,2,7) map 0; 1: col(15,15,15,0) alp(7,4,2,0) map 1", "-"},
    {0xFCFFFFFFFFFCF438u, 2, "0: col(15,15,15,8) alp(7,7,7,7) map 0; 1: col(15,15,15,0) alp(7,7,7,4) map 1", "-"},
};

TEST_F(DlemuCombine, HandTranslatedModesSetExactlyTheirStages) {
    for (const ManualRow& row : kManualRows) {
        char name[40];
        std::snprintf(name, sizeof name, "%016llx", (unsigned long long)row.key);
        dlemu_init();
        GXSetCullMode(GX_CULL_BACK);
        // Through SETCOMBINE: these modes are not rewritten, so the key also
        // has to be found while the stored opcode reads 0xCF.
        store_and_push(setcombine_key(row.key), TWO_CYCLE);
        ASSERT_EQ(row.stages, g_gx.num_tev_stages) << name;
        EXPECT_EQ(2, g_gx.num_tex_gens) << name;

        const char* p = row.per_stage;
        for (int s = 0; s < row.stages; s++) {
            int n, consumed = 0;
            u32 col[4], alp[4];
            ASSERT_EQ(9, std::sscanf(p, " %d: col(%u,%u,%u,%u) alp(%u,%u,%u,%u)%n", &n, &col[0], &col[1], &col[2],
                                     &col[3], &alp[0], &alp[1], &alp[2], &alp[3], &consumed))
                << name;
            p += consumed;
            int map = -1;
            if (std::strncmp(p, " map ", 5) == 0) map = p[5] - '0';
            p = std::strchr(p, ';');
            if (p) p++;
            if (map < 0) {
                expect_stage(n, col, alp, 255, 255, GX_COLOR0A0, name);
            } else {
                expect_stage(n, col, alp, map, map, GX_COLOR0A0, name);
            }
        }
        int sub_colour = -1, sub_alpha = -1;
        std::sscanf(row.also, "subtract colour operation on stage %d", &sub_colour);
        std::sscanf(row.also, "subtract alpha operation on stage %d", &sub_alpha);
        for (int s = 0; s < 3; s++) {
            EXPECT_EQ(s == sub_colour ? GX_TEV_SUB : GX_TEV_ADD, g_gx.tev[s].color_op) << name << " stage " << s;
            EXPECT_EQ(s == sub_alpha ? GX_TEV_SUB : GX_TEV_ADD, g_gx.tev[s].alpha_op) << name << " stage " << s;
        }
        const bool cull_off = std::strcmp(row.also, "culling set to none") == 0;
        EXPECT_EQ(cull_off ? GX_CULL_NONE : GX_CULL_BACK, g_gx.cull_mode) << name;
    }
}

// ---- modes nothing can express -------------------------------------------------------------

TEST_F(DlemuCombine, UnsupportedKeysAreReportedOnceAtMostTenAndDrawnWhite) {
    g_pc_verbose = 1;
    // Cycle 0 reading TEXEL1: no rewrite, no automatic translation.
    auto unsupported = [](u32 variant) {
        const Cycle c0 = {TEXEL1, C_ZERO_B, SHADE, C_ZERO_D, TEXEL0, A_ZERO, SHADE, A_ZERO};
        const Cycle c1 = {COMBINED, C_ZERO_B, SHADE, variant & 7, COMBINED, A_ZERO, variant >> 3, A_ZERO};
        return setcombine(c0, c1);
    };
    auto check_white = [](const char* what) {
        EXPECT_EQ(1, g_gx.num_tev_stages) << what;
        expect_stage(0, kWhiteCol, kWhiteAlp, 255, 255, GX_COLOR0A0, what);
    };
    for (u32 i = 0; i < 11; i++) {
        const Gfx g = unsupported(i);
        const u32 errors = dlemu_class.error_count;
        testing::internal::CaptureStdout();
        store_and_push(g);
        const std::string out = testing::internal::GetCapturedStdout();
        char key[40];
        std::snprintf(key, sizeof key, "case 0x%16llx: // ",
                      (unsigned long long)(((g.w0 & 0x00FFFFFFu) | 0xFC000000u) << 32 | g.w1));
        if (i < 10) {
            EXPECT_NE(std::string::npos, out.find(key)) << i << ": " << out;
            EXPECT_NE(std::string::npos, out.find("gsDPSetCombineLERP(")) << i;
            EXPECT_EQ(errors + 1, dlemu_class.error_count) << i;
        } else {
            EXPECT_EQ(std::string::npos, out.find("case 0x")) << "the eleventh key is not reported";
            EXPECT_EQ(errors, dlemu_class.error_count);
        }
        check_white("unsupported");

        // The same key again: drawn white, not reported again.
        testing::internal::CaptureStdout();
        dlemu_class.combine();
        EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStdout().find("case 0x")) << i;
        check_white("repeat");
    }
    EXPECT_EQ(10u, dlemu::last_highlow);
}

TEST_F(DlemuCombine, Texel1InACycleOneAlphaInputRefusesEvenInOneCycleMode) {
    const Cycle c0 = {TEXEL0, SHADE, PRIMITIVE, ENVIRONMENT, TEXEL0, A_ZERO, SHADE, A_ZERO};
    const Cycle c1 = {COMBINED, C_ZERO_B, C_ZERO_C, COMBINED, A_ZERO, A_ZERO, A_ZERO, TEXEL1};
    store_and_push(setcombine(c0, c1), 0);
    EXPECT_EQ(1, g_gx.num_tev_stages);
    expect_stage(0, kWhiteCol, kWhiteAlp, 255, 255, GX_COLOR0A0, "cycle 1 alpha texel1");
    EXPECT_EQ(1u, dlemu::last_highlow);

    // Without that input the same cycle 0 is translated with a subtracting
    // stage: (TEXEL0 x PRIMITIVE + ENVIRONMENT) - SHADE x PRIMITIVE.
    const Cycle c1_ok = {COMBINED, C_ZERO_B, C_ZERO_C, COMBINED, A_ZERO, A_ZERO, A_ZERO, COMBINED};
    store_and_push(setcombine(c0, c1_ok), 0);
    ASSERT_EQ(2, g_gx.num_tev_stages);
    const u32 col0[4] = {15, 8, 4, 6}, col1[4] = {15, 10, 4, 0};
    const u32 alp0[4] = {7, 4, 5, 7}, alp1[4] = {7, 7, 7, 0};
    expect_stage(0, col0, alp0, 0, 0, GX_COLOR0A0, "subtracting pair");
    expect_stage(1, col1, alp1, 0, 0, GX_COLOR0A0, "subtracting pair");
    EXPECT_EQ(GX_TEV_ADD, g_gx.tev[0].color_op);
    EXPECT_EQ(GX_TEV_SUB, g_gx.tev[1].color_op);
    EXPECT_EQ(GX_TEV_ADD, g_gx.tev[1].alpha_op);
    EXPECT_EQ(1u, dlemu_class.combine_auto_cnt[2]);
}

TEST_F(DlemuCombine, APrimitiveBeforeAnyCombinerPassesThePreviousColourOn) {
    List& l = lists_.emplace_back();
    const ListVtx tri[3] = {vertex(0, 0, 0), vertex(10, 0, 0), vertex(0, 10, 0)};
    l.add({vtx(tri, 3, 0), tri1(0, 1, 2), end()});
    dlemu_class.dlemu_taskstart_r(l.data());
    ASSERT_EQ(1, g_gx.num_tev_stages);
    const u32 col[4] = {0, 0, 0, 15}, alp[4] = {0, 0, 6, 7};
    expect_stage(0, col, alp, 0, 0, GX_COLOR0A0, "key 0");
    EXPECT_EQ(1u, dlemu_class.combine_auto_cnt[1]);
    EXPECT_EQ(0u, dlemu::last_highlow);
}

// ---- differential check against the combiner equation ----------------------------------

// Values of every source one pixel sees (one colour channel and alpha).
struct Sources {
    f32 tex0c, tex0a, tex1c, tex1a, shadec, shadea, primc, prima, envc, enva, fillc, lod_frac;
};

struct Rgba {
    f32 c, a;
};

f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// The earlier combiner's inputs. Inputs GX has no counterpart for (noise,
// the key and convert constants, the LOD fraction) are the stand-ins the
// translation gives them: one half, and one for the alpha LOD fraction.
// In the second cycle the hardware swaps the two texels, so TEXEL0 there
// names the second texture.
f32 colour_input(u32 pos, u32 code, int cycle, const Sources& s, Rgba combined) {
    const f32 texc = cycle == 0 ? s.tex0c : s.tex1c;
    const f32 texa = cycle == 0 ? s.tex0a : s.tex1a;
    switch (code) {
    case 0: return combined.c;
    case 1: return texc;
    case 3: return s.primc;
    case 4: return s.shadec;
    case 5: return s.envc;
    }
    if (pos == 3) return code == 6 ? 1.0f : 0.0f;
    if (pos == 0) return code == 6 ? 1.0f : code == 7 ? 0.5f : 0.0f;
    if (pos == 1) return code == 6 || code == 7 ? 0.5f : 0.0f;
    switch (code) {
    case 6: return 0.5f;
    case 7: return combined.a;
    case 8: return texa;
    case 10: return s.prima;
    case 11: return s.shadea;
    case 12: return s.enva;
    case 13: return 0.5f;
    case 14: return s.lod_frac;
    case 15: return 0.5f;
    }
    return 0.0f;
}

f32 alpha_input(u32 pos, u32 code, int cycle, const Sources& s, Rgba combined) {
    const f32 texa = cycle == 0 ? s.tex0a : s.tex1a;
    switch (code) {
    case 1: return texa;
    case 3: return s.prima;
    case 4: return s.shadea;
    case 5: return s.enva;
    case 7: return 0.0f;
    }
    if (pos == 2) return code == 0 ? 1.0f : s.lod_frac; // LOD fraction, PRIM_LOD_FRAC
    return code == 0 ? combined.a : 1.0f;
}

// One cycle of the earlier combiner. ok turns false when a partial sum
// (d + c * a) leaves 0..1: the TEV form clamps between its stages there.
Rgba run_cycle(const Cycle& k, int cycle, const Sources& s, Rgba combined, bool* ok) {
    const f32 a = colour_input(0, k.ca, cycle, s, combined), b = colour_input(1, k.cb, cycle, s, combined);
    const f32 c = colour_input(2, k.cc, cycle, s, combined), d = colour_input(3, k.cd, cycle, s, combined);
    const f32 aa = alpha_input(0, k.aa, cycle, s, combined), ab = alpha_input(1, k.ab, cycle, s, combined);
    const f32 ac = alpha_input(2, k.ac, cycle, s, combined), ad = alpha_input(3, k.ad, cycle, s, combined);
    if (d + c * a > 1.0f || ad + ac * aa > 1.0f) *ok = false;
    return {clamp01((a - b) * c + d), clamp01((aa - ab) * ac + ad)};
}

// The GX stages as set, evaluated on the CPU. Reading a texture without a
// map or the shade without a channel yields NaN, which fails the compare.
Rgba run_tev(const Sources& s, Rgba prev) {
    for (int i = 0; i < g_gx.num_tev_stages; i++) {
        const PCGXTevStage& st = g_gx.tev[i];
        const f32 nan = std::nanf("");
        const Rgba tex = st.tex_map == 0 ? Rgba{s.tex0c, s.tex0a} : st.tex_map == 1 ? Rgba{s.tex1c, s.tex1a}
                                                                                     : Rgba{nan, nan};
        const Rgba ras = st.channel == GX_COLOR0A0 ? Rgba{s.shadec, s.shadea} : Rgba{nan, nan};
        auto cin = [&](s32 code) -> f32 {
            const f32 v[16] = {prev.c, prev.a, s.fillc, s.lod_frac, s.primc, s.prima, s.envc, s.enva,
                               tex.c,  tex.a,  ras.c,   ras.a,      1.0f,    0.5f,    nan,    0.0f};
            return v[code & 15];
        };
        auto ain = [&](s32 code) -> f32 {
            const f32 v[8] = {prev.a, s.lod_frac, s.prima, s.enva, tex.a, ras.a, 1.0f, 0.0f};
            return v[code & 7];
        };
        EXPECT_EQ(GX_TB_ZERO, st.color_bias);
        EXPECT_EQ(GX_CS_SCALE_1, st.color_scale);
        EXPECT_EQ(GX_TEVPREV, st.color_out);
        EXPECT_EQ(GX_TEVPREV, st.alpha_out);
        const f32 tc = (1.0f - cin(st.color_in[2])) * cin(st.color_in[0]) + cin(st.color_in[2]) * cin(st.color_in[1]);
        const f32 ta = (1.0f - ain(st.alpha_in[2])) * ain(st.alpha_in[0]) + ain(st.alpha_in[2]) * ain(st.alpha_in[1]);
        Rgba out;
        out.c = st.color_op == GX_TEV_SUB ? cin(st.color_in[3]) - tc : cin(st.color_in[3]) + tc;
        out.a = st.alpha_op == GX_TEV_SUB ? ain(st.alpha_in[3]) - ta : ain(st.alpha_in[3]) + ta;
        if (st.color_clamp) out.c = clamp01(out.c);
        if (st.alpha_clamp) out.a = clamp01(out.a);
        prev = out;
    }
    return prev;
}

bool is_manual_key(u64 key) {
    for (const ManualRow& row : kManualRows) {
        if (row.key == key) return true;
    }
    return false;
}

TEST_F(DlemuCombine, TranslatedStagesComputeTheCombinerEquation) {
    std::mt19937 rng(7);
    auto pick = [&](std::initializer_list<u32> codes) { return codes.begin()[rng() % codes.size()]; };
    // Inputs each position may take. TEXEL1 is left out (the translation
    // refuses it), and so is COMBINED in the first cycle, where the
    // hardware has no previous result.
    auto cycle0 = [&] {
        return Cycle{pick({1, 3, 4, 5, 6, 7, 8, 15}),
                     pick({1, 3, 4, 5, 6, 7, 8, 15}),
                     pick({1, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 31}),
                     pick({1, 3, 4, 5, 6, 7}),
                     pick({1, 3, 4, 5, 6, 7}),
                     pick({1, 3, 4, 5, 6, 7}),
                     pick({0, 1, 3, 4, 5, 6, 7}),
                     pick({1, 3, 4, 5, 6, 7})};
    };
    // The second cycle may read the first cycle's result as a and d. As b
    // or c it is not compared: when the equation needs a subtracting stage
    // pair, the second stage reads the first one's output instead.
    auto cycle1 = [&] {
        return Cycle{pick({0, 1, 3, 4, 5, 6, 7, 15}),
                     pick({1, 3, 4, 5, 6, 7, 15}),
                     pick({1, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 31}),
                     pick({0, 1, 3, 4, 5, 6, 7}),
                     pick({0, 1, 3, 4, 5, 6, 7}),
                     pick({1, 3, 4, 5, 6, 7}),
                     pick({0, 1, 3, 4, 5, 6, 7}),
                     pick({0, 1, 3, 4, 5, 6, 7})};
    };
    std::uniform_real_distribution<f32> unit(0.0f, 1.0f);
    int compared = 0;
    int routes[5] = {}; // by stage count
    for (int iter = 0; iter < 3000; iter++) {
        const bool two_cycle = (iter & 1) != 0;
        const Cycle c0 = cycle0();
        const Cycle c1 = cycle1();
        const Gfx g = setcombine(c0, c1);
        if (is_manual_key(g.w0 << 32 | g.w1)) continue;
        dlemu_init();
        store_and_push(g, two_cycle ? u32{TWO_CYCLE} : 0u);
        ASSERT_GE(g_gx.num_tev_stages, 1);
        ASSERT_LE(g_gx.num_tev_stages, 4);
        routes[g_gx.num_tev_stages]++;
        for (int sample = 0; sample < 4; sample++) {
            const Sources s = {unit(rng), unit(rng), unit(rng), unit(rng), unit(rng), unit(rng),
                               unit(rng), unit(rng), unit(rng), unit(rng), unit(rng), unit(rng)};
            bool ok = true;
            Rgba want = run_cycle(c0, 0, s, {0, 0}, &ok);
            if (two_cycle) want = run_cycle(c1, 1, s, want, &ok);
            if (!ok) continue;
            const Rgba got = run_tev(s, {unit(rng), unit(rng)});
            char what[96];
            std::snprintf(what, sizeof what, "mode %08x %08x, %s", (u32)g.w0, (u32)g.w1,
                          two_cycle ? "two cycles" : "one cycle");
            ASSERT_NEAR(want.c, got.c, 1e-5f) << what;
            ASSERT_NEAR(want.a, got.a, 1e-5f) << what;
            compared++;
        }
    }
    // Every route was taken often enough to mean something.
    EXPECT_GT(compared, 3000);
    for (int n = 1; n <= 4; n++) EXPECT_GT(routes[n], 20) << n << " stages";
    EXPECT_EQ(0u, dlemu::last_highlow);
}

// Like run_cycle, but also flags a partial difference d - c * b below 0:
// the pair that subtracts first clamps there.
Rgba run_cycle_either_order(const Cycle& k, int cycle, const Sources& s, Rgba combined, bool* ok) {
    const Rgba r = run_cycle(k, cycle, s, combined, ok);
    const f32 b = colour_input(1, k.cb, cycle, s, combined), c = colour_input(2, k.cc, cycle, s, combined);
    const f32 d = colour_input(3, k.cd, cycle, s, combined);
    const f32 ab = alpha_input(1, k.ab, cycle, s, combined), ac = alpha_input(2, k.ac, cycle, s, combined);
    const f32 ad = alpha_input(3, k.ad, cycle, s, combined);
    if (d - c * b < 0.0f || ad - ac * ab < 0.0f) *ok = false;
    return r;
}

// The second cycle reading the first cycle's result as b or c, with modes
// pushed one after another in the same walk (so a stage a mode does not
// set must not keep what the mode before left there). Every mode is
// translated; it is computed exactly unless no stage layout can keep the
// first cycle's result for both stages of a pair (c reads it, or a and b
// both do), where the pair's usual order is kept as the closest drawing.
TEST_F(DlemuCombine, SecondCycleReadingTheFirstCyclesResultIsTranslated) {
    std::mt19937 rng(11);
    auto pick = [&](std::initializer_list<u32> codes) { return codes.begin()[rng() % codes.size()]; };
    std::uniform_real_distribution<f32> unit(0.0f, 1.0f);
    int compared = 0, approximate = 0, translated = 0;
    for (int iter = 0; iter < 3000; iter++) {
        const Cycle c0 = {pick({1, 3, 4, 5, 6, 8}), pick({1, 3, 4, 5, 15}), pick({1, 3, 4, 5, 8, 10, 11, 12, 31}),
                          pick({1, 3, 4, 5, 6, 7}),  pick({1, 3, 4, 5, 6}),  pick({1, 3, 4, 5, 7}),
                          pick({1, 3, 4, 5, 6, 7}),  pick({1, 3, 4, 5, 7})};
        const Cycle c1 = {pick({0, 1, 3, 4, 5, 6, 15}),         pick({0, 0, 1, 3, 4, 5, 15}),
                          pick({0, 1, 3, 4, 5, 7, 8, 10, 11, 31}), pick({0, 1, 3, 4, 5, 6, 7}),
                          pick({0, 1, 3, 4, 5, 6, 7}),           pick({0, 0, 1, 3, 4, 5, 7}),
                          pick({1, 3, 4, 5, 6, 7}),              pick({0, 1, 3, 4, 5, 7})};
        const Gfx g = setcombine(c0, c1);
        if (is_manual_key(g.w0 << 32 | g.w1)) continue;
        // Through the handler, without a new walk: the GX stages keep what
        // the previous mode set.
        dlemu_class.gfx_cmd[0] = g.w0;
        dlemu_class.gfx_cmd[1] = g.w1;
        dlemu_class.dl_G_SETCOMBINE();
        dlemu_class.othermode_h = TWO_CYCLE;
        const u32 auto_before = dlemu_class.combine_auto_cnt[1] + dlemu_class.combine_auto_cnt[2] +
                                dlemu_class.combine_auto_cnt[3] + dlemu_class.combine_auto_cnt[4];
        dlemu_class.combine();
        const u32 auto_after = dlemu_class.combine_auto_cnt[1] + dlemu_class.combine_auto_cnt[2] +
                               dlemu_class.combine_auto_cnt[3] + dlemu_class.combine_auto_cnt[4];
        char what[96];
        std::snprintf(what, sizeof what, "mode %08x %08x", (u32)g.w0, (u32)g.w1);
        const bool rewritten = ((dlemu_class.combine_cmd[0] >> 24) & 0xFF) == G_SETCOMBINE_TEV;
        ASSERT_TRUE(rewritten || auto_after != auto_before) << what;
        translated++;
        const bool c_reads = c1.cc == COMBINED || c1.cc == 7;
        const bool ab_read = (c1.ca == COMBINED && c1.cb == COMBINED) || (c1.aa == COMBINED && c1.ab == COMBINED);
        if (!rewritten && (c_reads || ab_read)) {
            approximate++;
            continue;
        }
        for (int sample = 0; sample < 4; sample++) {
            const Sources s = {unit(rng), unit(rng), unit(rng), unit(rng), unit(rng), unit(rng),
                               unit(rng), unit(rng), unit(rng), unit(rng), unit(rng), unit(rng)};
            bool ok = true;
            Rgba want = run_cycle_either_order(c0, 0, s, {0, 0}, &ok);
            want = run_cycle_either_order(c1, 1, s, want, &ok);
            if (!ok) continue;
            const Rgba got = run_tev(s, {unit(rng), unit(rng)});
            ASSERT_NEAR(want.c, got.c, 1e-5f) << what;
            ASSERT_NEAR(want.a, got.a, 1e-5f) << what;
            compared++;
        }
    }
    EXPECT_GT(compared, 800);
    EXPECT_GT(translated, 2 * approximate);
    EXPECT_GT(approximate, 0);
    EXPECT_GT(dlemu_class.combine_auto_cnt[4], 20u);
}

} // namespace
