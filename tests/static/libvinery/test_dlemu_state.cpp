// Render-state commands of the display-list emulator and the dirty check
// that pushes them to GX before each primitive: colours, depth, blend, alpha
// test, culling, fog, scissor, lights and colour channels.
#include "dlemu_fixture.h"

#include "gx_recording_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace dlenc;

namespace {

Gfx rdp_othermode(u32 high, u32 low) { return raw(w0_bits(G_RDPSETOTHERMODE, high), low); }
Gfx fill_color(u32 word) { return cmd(G_SETFILLCOLOR, 0, 0, word); }
Gfx texedge_alpha(u8 a) { return cmd(G_SETTEXEDGEALPHA, 0, 0, a); }
Gfx scissor(u32 ulx, u32 uly, u32 lrx, u32 lry) {
    return raw(w0_bits(G_SETSCISSOR, xy12(ulx * 4, uly * 4)), xy12(lrx * 4, lry * 4));
}
// A light load: offset in 8-byte units in byte 1, kind 10 in byte 0.
Gfx load_light(u32 index, const void* rec) {
    return raw(w0_bits(G_MOVEMEM, (((index + 2) * 24 / 8) << 8) | 10), ptr(rec));
}
Gfx matrix_cmd(const FixedMtx& m, u8 params) { return matrix(&m, params); }

// Other-mode low bits used below.
enum : u32 {
    AA_EN = 0x8,
    Z_CMP = 0x10,
    Z_UPD = 0x20,
    IM_RD = 0x40,
    CVG_DST_WRAP = 0x100,
    ZMODE_DEC = 0xC00,
    CVG_X_ALPHA = 0x1000,
    ALPHA_CVG_SEL = 0x2000,
    FORCE_BL = 0x4000,
    AC_THRESHOLD = 1,
    FOG_SHADE_A = 0xC0000000, // first blender input = fog colour
};
enum : u32 { G_FOG = 0x10000, G_LIGHTING = 0x20000, G_CULL_FRONT = 0x200, G_CULL_BACK = 0x400 };

// Three model-space vertices for a triangle.
const ListVtx kTri[3] = {vertex(0, 0, 0, 0, 0, 1, 2, 3, 4, 1), vertex(10, 0, 0, 0, 0, 5, 6, 7, 8, 1),
                         vertex(0, 10, 0, 0, 0, 9, 10, 11, 12, 1)};

class DlemuState : public dlemu_test::DlemuRecording {
protected:
    // Records, then one triangle over kTri.
    u32 walk_tri(std::initializer_list<Gfx> records) {
        List& l = lists_.emplace_back();
        l.add(records);
        l.add({vtx(kTri, 3, 0), tri1(0, 1, 2), end()});
        return dlemu_class.dlemu_taskstart_r(l.data());
    }
};

void expect_rgba(const f32 got[4], u8 r, u8 g, u8 b, u8 a) {
    EXPECT_FLOAT_EQ(got[0], r / 255.0f);
    EXPECT_FLOAT_EQ(got[1], g / 255.0f);
    EXPECT_FLOAT_EQ(got[2], b / 255.0f);
    EXPECT_FLOAT_EQ(got[3], a / 255.0f);
}

TEST_F(DlemuState, ColourRegistersAreWrittenOnlyWhenTheColourChanged) {
    walk_tri({prim_color(10, 20, 30, 40), prim_color(10, 20, 30, 40), env_color(1, 2, 3, 4)});
    ASSERT_EQ(draws().size(), 1u);
    expect_rgba(draws()[0].tev_reg[2], 10, 20, 30, 40);
    expect_rgba(draws()[0].tev_reg[3], 1, 2, 3, 4);
    EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_PRIM_COLOR], 0);

    // The same colour again does not raise the flag, so a register changed
    // behind the emulator's back is left alone at the next primitive...
    g_gx.tev_reg[2][0] = 0.5f;
    walk({prim_color(10, 20, 30, 40), tri1(0, 1, 2)});
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_FLOAT_EQ(draws()[1].tev_reg[2][0], 0.5f);
    // ...and a new colour reaches it.
    walk({prim_color(50, 60, 70, 80), tri1(0, 1, 2)});
    ASSERT_EQ(draws().size(), 3u);
    expect_rgba(draws()[2].tev_reg[2], 50, 60, 70, 80);
}

TEST_F(DlemuState, FillColourIsWidenedAndSharesItsRegisterWithTheLodFraction) {
    walk({fill_color(0xFFFF), prim_color(0, 0, 0, 0, 0x40), fill_rect(0, 0, 10, 10)});
    EXPECT_EQ(dlemu_class.fill_rgb[0], 248);
    EXPECT_EQ(dlemu_class.fill_rgb[1], 248);
    EXPECT_EQ(dlemu_class.fill_rgb[2], 248);
    ASSERT_EQ(draws().size(), 1u);
    expect_rgba(draws()[0].tev_reg[1], 248, 248, 248, 0x40);

    // Red 5 bits, green 5, blue 5, alpha 1: 0x8421 is 1/31 of each.
    walk({fill_color(0x0843), fill_rect(0, 0, 10, 10)});
    EXPECT_EQ(dlemu_class.fill_rgb[0], 8);
    EXPECT_EQ(dlemu_class.fill_rgb[1], 8);
    EXPECT_EQ(dlemu_class.fill_rgb[2], 8);
}

TEST_F(DlemuState, OtherModeHighMergesOneFieldAtATime) {
    struct Step {
        u32 shift, length, value, expected;
    };
    const Step steps[] = {
        {20, 2, 0x100000, 0x100000}, // cycle type: two cycles
        {12, 2, 0x2000, 0x102000},   // texture filter: bilinear, cycle kept
        {20, 2, 0x000000, 0x002000}, // cycle type back to one cycle
        {14, 2, 0x8000, 0x00A000},   // look-up table
        {0, 24, 0x300000, 0x300000}, // the whole word at once
    };
    for (const Step& s : steps) {
        walk({othermode_h(s.shift, s.length, s.value)});
        EXPECT_EQ(dlemu_class.othermode_h, s.expected) << "shift " << s.shift;
    }
    // A field that reaches past bit 31 clears nothing it cannot name.
    walk({raw(w0_bits(G_SETOTHERMODE_H, 0xFF00 | 0x10), 0x1)});
    EXPECT_EQ(dlemu_class.othermode_h, 0x300001u);
}

TEST_F(DlemuState, DepthBlendAndAlphaTestFollowTheModeWords) {
    struct Case {
        const char* name;
        u32 low, geometry;
        s32 z_enable, z_func, z_write;
        s32 blend_type, blend_src, blend_dst;
        s32 comp0, ref0, comp1, ref1;
    };
    // Blend colour alpha 0x80, edge reference 144 (start value).
    const Case cases[] = {
        {"nothing", 0, 0, 0, GX_ALWAYS, 0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"compare+update", Z_CMP | Z_UPD, 0, 1, GX_LESS, 1, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_ALWAYS,
         0x80, GX_ALWAYS, 144},
        {"update only", Z_UPD, 0, 1, GX_ALWAYS, 1, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_ALWAYS, 0x80,
         GX_ALWAYS, 144},
        {"decal lequal", Z_CMP | ZMODE_DEC, 0, 1, GX_LEQUAL, 0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA,
         GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"decal gequal", Z_CMP | ZMODE_DEC, 0x10, 1, GX_GEQUAL, 0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA,
         GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"decal equal", Z_CMP | ZMODE_DEC, 0x20, 1, GX_EQUAL, 0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA,
         GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"decal always", Z_CMP | Z_UPD | ZMODE_DEC, 0x30, 1, GX_ALWAYS, 1, GX_BM_NONE, GX_BL_SRCALPHA,
         GX_BL_INVSRCALPHA, GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"decal preset 0x50", Z_CMP | ZMODE_DEC, 0x50, 1, GX_GEQUAL, 0, GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_ALWAYS,
         0x80, GX_ALWAYS, 144},
        {"decal preset 0x40", Z_CMP | ZMODE_DEC, 0x40, 1, GX_LEQUAL, 0, GX_BM_BLEND, GX_BL_DSTALPHA,
         GX_BL_INVDSTALPHA, GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"force blend with read", FORCE_BL | IM_RD, 0, 0, GX_ALWAYS, 0, GX_BM_BLEND, GX_BL_SRCALPHA,
         GX_BL_INVSRCALPHA, GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"force blend alone", FORCE_BL, 0, 0, GX_ALWAYS, 0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA,
         GX_ALWAYS, 0x80, GX_ALWAYS, 144},
        {"threshold", AC_THRESHOLD, 0, 0, GX_ALWAYS, 0, GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_GEQUAL,
         0x80, GX_ALWAYS, 144},
        {"coverage cut-out", AA_EN | CVG_X_ALPHA | ALPHA_CVG_SEL, 0, 0, GX_ALWAYS, 0, GX_BM_NONE, GX_BL_SRCALPHA,
         GX_BL_INVSRCALPHA, GX_ALWAYS, 0x80, GX_GEQUAL, 144},
        {"cut-out spoiled by wrap", AA_EN | CVG_X_ALPHA | ALPHA_CVG_SEL | CVG_DST_WRAP, 0, 0, GX_ALWAYS, 0,
         GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_ALWAYS, 0x80, GX_ALWAYS, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        walk_tri({blend_color(0, 0, 0, 0x80), rdp_othermode(0, c.low), geometry_mode(0, c.geometry)});
        EXPECT_EQ(g_gx.z_enable, c.z_enable);
        EXPECT_EQ(g_gx.z_func, c.z_func);
        EXPECT_EQ(g_gx.z_write, c.z_write);
        EXPECT_EQ(g_gx.blend_type, c.blend_type);
        EXPECT_EQ(g_gx.blend_src, c.blend_src);
        EXPECT_EQ(g_gx.blend_dst, c.blend_dst);
        EXPECT_EQ(g_gx.alpha_comp0, c.comp0);
        EXPECT_EQ(g_gx.alpha_ref0, c.ref0);
        EXPECT_EQ(g_gx.alpha_op, GX_AOP_AND);
        EXPECT_EQ(g_gx.alpha_comp1, c.comp1);
        EXPECT_EQ(g_gx.alpha_ref1, c.ref1);
    }
}

TEST_F(DlemuState, DecalWritesOnlyAlphaForTheGequalSpecialCase) {
    walk_tri({rdp_othermode(0, Z_CMP | ZMODE_DEC), geometry_mode(0, 0x50)});
    EXPECT_EQ(g_gx.color_write, 0);
    EXPECT_EQ(g_gx.alpha_write, 1);
    // Without the special bit the colour is written again.
    walk({geometry_mode(~0x40u, 0), tri1(0, 1, 2)});
    EXPECT_EQ(g_gx.color_write, 1);
    EXPECT_EQ(g_gx.alpha_write, 0);
}

TEST_F(DlemuState, EdgeAlphaReferenceReachesTheSecondAlphaTest) {
    walk_tri({rdp_othermode(0, AA_EN | CVG_X_ALPHA | ALPHA_CVG_SEL), texedge_alpha(77)});
    EXPECT_EQ(g_gx.alpha_comp1, GX_GEQUAL);
    EXPECT_EQ(g_gx.alpha_ref1, 77);
}

TEST_F(DlemuState, CullingFromTheGeometryBits) {
    const struct {
        u32 bits;
        s32 cull;
    } cases[] = {{0, GX_CULL_NONE}, {G_CULL_FRONT, GX_CULL_FRONT}, {G_CULL_BACK, GX_CULL_BACK},
                 {G_CULL_FRONT | G_CULL_BACK, GX_CULL_ALL}};
    for (const auto& c : cases) {
        walk_tri({geometry_mode(0, c.bits)});
        EXPECT_EQ(g_gx.cull_mode, c.cull) << std::hex << c.bits;
    }
}

TEST_F(DlemuState, GeometryModeClearsAndSetsBits) {
    walk({geometry_mode(0, 0x30405)});
    EXPECT_EQ(dlemu_class.geometry_mode, 0x30405u);
    walk({geometry_mode(~0x400u, 0x200)});
    EXPECT_EQ(dlemu_class.geometry_mode, 0x30205u);
    // Switching texture generation makes every tile's texture be rebuilt.
    for (int t = 0; t < 8; t++) dlemu_class.dirty[dlemu::DIRTY_TILE0 + t] = 0;
    walk({geometry_mode(~0u, 0x40000)});
    for (int t = 0; t < 8; t++) EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_TILE0 + t], 1) << t;
}

TEST_F(DlemuState, ScissorTakesTheLowerRightCornerAsItsSize) {
    walk({scissor(16, 8, 320, 240)});
    EXPECT_EQ(g_gx.scissor[0], 16);
    EXPECT_EQ(g_gx.scissor[1], 8);
    EXPECT_EQ(g_gx.scissor[2], 320);
    EXPECT_EQ(g_gx.scissor[3], 240);
}

// A perspective projection of the earlier console (row vectors) for near
// n and far f: z' = z (n + f) / (n - f) + 2nf / (n - f), w' = -z.
FixedMtx perspective(f32 n, f32 f) {
    const f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, (n + f) / (n - f), -1}, {0, 0, 2 * n * f / (n - f), 0}};
    return fixed_mtx(m);
}

TEST_F(DlemuState, FogNeedsTheFogBlenderTheFogBitAndANonZeroMultiplier) {
    const FixedMtx proj = perspective(10, 1000);
    const struct {
        const char* name;
        u32 low, geometry;
        s16 multiplier;
        s32 type;
    } cases[] = {
        {"all three", FOG_SHADE_A, G_FOG, 0x0A00, GX_FOG_PERSP_LIN},
        {"multiplier 0", FOG_SHADE_A, G_FOG, 0, GX_FOG_NONE},
        {"no fog bit", FOG_SHADE_A, 0, 0x0A00, GX_FOG_NONE},
        {"other blender input", 0x40000000, G_FOG, 0x0A00, GX_FOG_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        walk_tri({matrix_cmd(proj, MTX_PROJECTION | MTX_LOAD | MTX_NOPUSH), rdp_othermode(0, c.low),
                  geometry_mode(0, c.geometry), fog_factor(c.multiplier, (s16)0xF800)});
        EXPECT_EQ(g_gx.fog_type, c.type);
    }
}

TEST_F(DlemuState, FogRangeUsesIntegerFactorsAndTheProjectionDepths) {
    const FixedMtx proj = perspective(10, 1000);
    walk_tri({matrix_cmd(proj, MTX_PROJECTION | MTX_LOAD | MTX_NOPUSH), rdp_othermode(0, FOG_SHADE_A),
              geometry_mode(0, G_FOG), fog_factor(0x0A00, (s16)0xF800), fog_color(1, 2, 3, 4)});
    ASSERT_EQ(g_gx.fog_type, GX_FOG_PERSP_LIN);
    // Multiplier 2560, offset -2048: start 500 + 2048 * 500 / 2560 = 900,
    // end 900 + 128000 / 2560 = 950, in the projection's normalised depth.
    const f32 a = dlemu_class.projection[2][2], b = dlemu_class.projection[2][3];
    auto eye = [&](f32 v) { return b / (a + v); };
    EXPECT_FLOAT_EQ(g_gx.fog_start, eye((900.0f - 1000.0f) / 1064.0f));
    EXPECT_FLOAT_EQ(g_gx.fog_end, eye((950.0f - 1000.0f) / 1016.0f));
    EXPECT_FLOAT_EQ(g_gx.fog_near, dlemu_class.near_z);
    EXPECT_FLOAT_EQ(g_gx.fog_far, dlemu_class.far_z);
    expect_rgba(g_gx.fog_color, 1, 2, 3, 4);
    EXPECT_LT(g_gx.fog_start, g_gx.fog_end);
}

// Light record of the lists: colour, its copy, then direction (s8) or
// position (s16); byte 3 nonzero marks a point light.
struct LightRec {
    u8 b[16];
};
LightRec directional(u8 r, u8 g, u8 b, s8 x, s8 y, s8 z) {
    LightRec l{};
    l.b[0] = r, l.b[1] = g, l.b[2] = b;
    l.b[4] = r, l.b[5] = g, l.b[6] = b;
    l.b[8] = (u8)x, l.b[9] = (u8)y, l.b[10] = (u8)z;
    return l;
}
LightRec point(u8 r, u8 g, u8 b, s16 x, s16 y, s16 z, u8 kc, u8 kl, u8 kq) {
    LightRec l{};
    l.b[0] = r, l.b[1] = g, l.b[2] = b, l.b[3] = kc;
    l.b[7] = kl;
    std::memcpy(l.b + 8, &x, 2);
    std::memcpy(l.b + 10, &y, 2);
    std::memcpy(l.b + 12, &z, 2);
    l.b[14] = kq;
    return l;
}

TEST_F(DlemuState, LightsReachGxWithAmbientFromTheRecordAfterTheLast) {
    const LightRec sun = directional(200, 100, 50, 0, 127, 0);
    const LightRec lamp = point(10, 20, 30, 100, -200, 300, 8, 128, 64);
    const LightRec ambient = directional(40, 50, 60, 0, 0, 0);
    walk_tri({geometry_mode(0, G_LIGHTING), num_lights(2), load_light(0, &sun), load_light(1, &lamp),
              load_light(2, &ambient)});
    ASSERT_EQ(draws().size(), 1u);

    const PCGXLight& l0 = g_gx.lights[0];
    EXPECT_FLOAT_EQ(l0.pos[1], 1270000.0f);
    expect_rgba(l0.color, 200, 100, 50, 0);
    EXPECT_FLOAT_EQ(l0.atten_k[0], 4.0f); // directional: the fixed set-up values
    EXPECT_FLOAT_EQ(l0.dir[0], 0.0f);

    const PCGXLight& l1 = g_gx.lights[1];
    EXPECT_FLOAT_EQ(l1.pos[0], 100.0f);
    EXPECT_FLOAT_EQ(l1.pos[1], -200.0f);
    EXPECT_FLOAT_EQ(l1.pos[2], 300.0f);
    EXPECT_FLOAT_EQ(l1.dir[0], 1.0f);
    EXPECT_FLOAT_EQ(l1.atten_a[0], 0.0f);
    EXPECT_FLOAT_EQ(l1.atten_k[0], 0.5f + 8 / 256.0f * 16);
    EXPECT_FLOAT_EQ(l1.atten_k[1], 128 / 256.0f * 0.5f);
    EXPECT_FLOAT_EQ(l1.atten_k[2], 64 / 256.0f * 0.000488f);

    expect_rgba(g_gx.amb_color[0], 40, 50, 60, 0);
    const PCGXChanCtrl& c = g_gx.chan[0][PC_GX_CHAN_COLOR];
    EXPECT_EQ(c.enable, 1);
    EXPECT_EQ(c.light_mask, 3);
    EXPECT_EQ(c.diff_fn, GX_DF_CLAMP);
    EXPECT_EQ(c.attn_fn, GX_AF_NONE);
    const PCGXChanCtrl& a = g_gx.chan[0][PC_GX_CHAN_ALPHA];
    EXPECT_EQ(a.enable, 0);
    EXPECT_EQ(a.mat_src, GX_SRC_VTX);
    // Lit vertices carry their normal.
    EXPECT_FLOAT_EQ(draws()[0].verts[0].normal[0], 1.0f);
    EXPECT_FLOAT_EQ(draws()[0].verts[0].normal[1], 2.0f);
}

TEST_F(DlemuState, SpotBitAndLightingOffChangeTheChannel) {
    walk_tri({geometry_mode(0, G_LIGHTING | 0x400000), num_lights(1)});
    EXPECT_EQ(g_gx.chan[0][PC_GX_CHAN_COLOR].attn_fn, GX_AF_SPOT);
    walk({geometry_mode(0, 0), tri1(0, 1, 2)});
    const PCGXChanCtrl& c = g_gx.chan[0][PC_GX_CHAN_COLOR];
    EXPECT_EQ(c.enable, 0);
    EXPECT_EQ(c.mat_src, GX_SRC_VTX);
}

TEST_F(DlemuState, LightColourMoveWordChangesOneLight) {
    const LightRec sun = directional(200, 100, 50, 0, 127, 0);
    walk_tri({geometry_mode(0, G_LIGHTING), num_lights(1), load_light(0, &sun), light_color(0, 9, 8, 7),
              moveword(G_MW_LIGHTCOL, 4, 0)});
    expect_rgba(g_gx.lights[0].color, 9, 8, 7, 0);
}

TEST_F(DlemuState, LightCountIsKeptWithinTheLightRecords) {
    // Eight lights would put the ambient colour past the last record.
    walk({num_lights(8)});
    EXPECT_EQ(dlemu_class.num_lights, 7);
    walk({num_lights(200)});
    EXPECT_EQ(dlemu_class.num_lights, 7);
    walk_tri({geometry_mode(0, G_LIGHTING)});
    EXPECT_EQ(g_gx.chan[0][PC_GX_CHAN_COLOR].light_mask, 0x7F);
}

TEST_F(DlemuState, FirstPrimitiveOfAWalkPushesEverything) {
    // dlemu_init marks the whole state dirty; the GX side is then set even
    // for values that are still the zero defaults.
    g_gx.cull_mode = 3;
    g_gx.z_enable = 1;
    walk_tri({});
    EXPECT_EQ(g_gx.cull_mode, GX_CULL_NONE);
    EXPECT_EQ(g_gx.z_enable, 0);
    EXPECT_EQ(g_gx.proj_type, GX_PERSPECTIVE); // identity projection, kind 0
    for (int i = 0; i <= dlemu::DIRTY_PROJECTION; i++) EXPECT_EQ(dlemu_class.dirty[i], 0) << i;
}

TEST_F(DlemuState, FogIsSwitchedOffOncePerChange) {
    walk_tri({});
    EXPECT_EQ(g_gx.fog_type, GX_FOG_NONE);
    // Nothing changed: the next primitive leaves GX fog alone (a value put
    // there behind the emulator's back survives).
    g_gx.fog_type = GX_FOG_PERSP_LIN;
    walk({tri1(0, 1, 2)});
    EXPECT_EQ(g_gx.fog_type, GX_FOG_PERSP_LIN);
    // A change that still leaves fog off pushes the switch-off again.
    walk({geometry_mode(0, G_FOG), tri1(0, 1, 2)});
    EXPECT_EQ(g_gx.fog_type, GX_FOG_NONE);
}

TEST_F(DlemuState, BlendColourAloneMovesTheAlphaThreshold) {
    walk_tri({rdp_othermode(0, AC_THRESHOLD), blend_color(0, 0, 0, 0x80)});
    EXPECT_EQ(g_gx.alpha_comp0, GX_GEQUAL);
    EXPECT_EQ(g_gx.alpha_ref0, 0x80);
    // Same modes, new blend alpha: the next primitive is cut at the new one.
    walk({blend_color(0, 0, 0, 0x20), tri1(0, 1, 2)});
    EXPECT_EQ(g_gx.alpha_ref0, 0x20);
    // The same colour again pushes nothing.
    g_gx.alpha_ref0 = 5;
    walk({blend_color(0, 0, 0, 0x20), tri1(0, 1, 2)});
    EXPECT_EQ(g_gx.alpha_ref0, 5);
}

} // namespace
