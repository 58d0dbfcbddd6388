// Start-up and shut-down of a walk, the microcode choice, the emulator's
// message printing and its debugging prints.
#include "dlemu.h"

#include "dlemu_hooks.h"
#include "pc_main.h"

#include <cstdio>
#include <cstring>

// Sets the GX graphics state to a known baseline for a display list walk, picks the microcode
// type, and turns raw commands and addresses into readable text. dlemu_init has to run first: it
// clears the object, calls dlemu_init2 for the general GX reset, then overrides part of that state
// for the emulator. The debugging prints decode bit fields through name tables and send the text
// to Printf or Printf0, which share Vprintf but have different switches. A panic prints its
// message and then dumps the walk's display list stack, command history and segment table through
// printInfo.
aflags_c aflags;


namespace {

const u8 line_width = 6;
const u32 tex_offsets = 0;

// Three rows of four, the shape GX uses for position matrices. The same array also serves the
// normal and texture matrix loads, because the identity is the same for all of them.
const f32 identity34[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

// C++ does not convert an integer to an enum implicitly, so raw register values go through this
// cast. It checks no range: a wrong number reaches GX unchanged.
template <typename E>
constexpr E gx(u32 v) {
    return static_cast<E>(v);
}

// The render mode handed to the GX reset at start-up: a record nothing fills
// in, so the viewport and scissor start empty until a display list sets them.
const GXRenderModeObj unfilled_render_mode = {};

}  // namespace

// ---- Start-up ------------------------------------------------------------------

void dlemu_init2(const GXRenderModeObj* mode) {
    // A null mode is replaced by an all-zero record, so the later reads of mode need no null
    // checks. Width and heights are then 0, which gives an empty viewport and scissor.
    static const GXRenderModeObj zero_mode = {};
    if (mode == nullptr) mode = &zero_mode;

    __GXSetIndirectMask(0);
    // Coordinate i is generated from texture input i for all eight slots, but only the first is
    // active until the generator count is raised. dlemu_init later points slot 1 at input 0 as
    // well.
    for (u32 i = 0; i < 8; i++) GXSetTexCoordGen(i, GX_TG_MTX2x4, GX_TG_TEX0 + i, GX_IDENTITY);
    GXSetNumTexGens(1);
    GXClearVtxDesc();
    GXInvalidateVtxCache();
    GXSetLineWidth(6, gx<GXTexOffset>(0));
    GXSetPointSize(6, gx<GXTexOffset>(0));
    for (u32 i = 0; i < 8; i++) GXEnableTexOffsets(gx<GXTexCoordID>(i), GX_FALSE, GX_FALSE);
    GXLoadPosMtxImm(identity34, 0);
    GXLoadNrmMtxImm(identity34, 0);
    GXLoadTexMtxImm(identity34, GX_IDENTITY, gx<GXTexMtxType>(1));
    GXSetCurrentMtx(0);
    GXSetViewport(0.0f, 0.0f, mode->fbWidth, mode->xfbHeight, 0.0f, 1.0f);
    GXSetCoPlanar(GX_FALSE);
    GXSetCullMode(gx<GXCullMode>(2));
    GXSetClipMode(gx<GXClipMode>(0));
    GXSetScissor(0, 0, mode->fbWidth, mode->efbHeight);
    GXSetScissorBoxOffset(0, 0);
    GXSetNumChans(0);
    const GXColor black = {0, 0, 0, 0};
    const GXColor white = {255, 255, 255, 255};
    static const u32 chans[2] = {GX_COLOR0A0, GX_COLOR1A1};
    // With lighting off, a channel outputs its material colour, and here that comes from the
    // vertices. The white material register therefore has no effect until a channel is switched to
    // GX_SRC_REG, as dlemu_init does for channel 0.
    for (u32 chan : chans) {
        GXSetChanCtrl(gx<GXChannelID>(chan), GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
        GXSetChanAmbColor(gx<GXChannelID>(chan), black);
        GXSetChanMatColor(gx<GXChannelID>(chan), white);
    }
    GXInvalidateTexAll();
    for (u32 i = 0; i < 8; i++) {
        GXSetTevOrder(gx<GXTevStageID>(i), gx<GXTexCoordID>(i), gx<GXTexMapID>(i), GX_COLOR0A0);
    }
    // There are only eight coordinate and map pairs to hand out, so the upper eight stages get 255
    // in place of an index.
    for (u32 i = 8; i < 16; i++) {
        GXSetTevOrder(gx<GXTevStageID>(i), gx<GXTexCoordID>(255), gx<GXTexMapID>(255), gx<GXChannelID>(255));
    }
    GXSetNumTevStages(1);
    GXSetTevOp(gx<GXTevStageID>(0), GX_REPLACE);
    GXSetAlphaCompare(gx<GXCompare>(7), 0, gx<GXAlphaOp>(0), gx<GXCompare>(7), 0);
    GXSetZTexture(gx<GXZTexOp>(0), gx<GXTexFmt>(0x11), 0);
    for (u32 i = 0; i < 16; i++) {
        GXSetTevKColorSel(gx<GXTevStageID>(i), gx<GXTevKColorSel>(6));
        GXSetTevKAlphaSel(gx<GXTevStageID>(i), gx<GXTevKAlphaSel>(0));
        GXSetTevSwapMode(gx<GXTevStageID>(i), gx<GXTevSwapSel>(0), gx<GXTevSwapSel>(0));
    }
    // Table 0 keeps the four components in order. Tables 1, 2 and 3 spread component 0, 1 or 2
    // over the first three outputs and keep component 3 as the last. Every stage was just pointed
    // at table 0, so the others change nothing until a stage selects them.
    GXSetTevSwapModeTable(gx<GXTevSwapSel>(0), gx<GXTevColorChan>(0), gx<GXTevColorChan>(1),
                          gx<GXTevColorChan>(2), gx<GXTevColorChan>(3));
    GXSetTevSwapModeTable(gx<GXTevSwapSel>(1), gx<GXTevColorChan>(0), gx<GXTevColorChan>(0),
                          gx<GXTevColorChan>(0), gx<GXTevColorChan>(3));
    GXSetTevSwapModeTable(gx<GXTevSwapSel>(2), gx<GXTevColorChan>(1), gx<GXTevColorChan>(1),
                          gx<GXTevColorChan>(1), gx<GXTevColorChan>(3));
    GXSetTevSwapModeTable(gx<GXTevSwapSel>(3), gx<GXTevColorChan>(2), gx<GXTevColorChan>(2),
                          gx<GXTevColorChan>(2), gx<GXTevColorChan>(3));
    for (u32 i = 0; i < 16; i++) GXSetTevDirect(gx<GXTevStageID>(i));
    GXSetNumIndStages(0);
    for (u32 i = 0; i < 4; i++) {
        GXSetIndTexCoordScale(gx<GXIndTexStageID>(i), gx<GXIndTexScale>(0), gx<GXIndTexScale>(0));
    }
    GXSetFog(gx<GXFogType>(0), 0.0f, 1.0f, 0.1f, 1.0f, black);
    GXSetFogRangeAdj(GX_FALSE, 0, nullptr);
    GXSetBlendMode(gx<GXBlendMode>(0), gx<GXBlendFactor>(4), gx<GXBlendFactor>(5), gx<GXLogicOp>(0));
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_TRUE);
    GXSetZMode(GX_TRUE, gx<GXCompare>(3), GX_TRUE);
    GXSetZCompLoc(GX_TRUE);
    GXSetDither(GX_FALSE);
    GXSetDstAlpha(GX_FALSE, 0);
    GXSetFieldMask(GX_TRUE, GX_TRUE);
    // The second argument is true when the frame buffer has half as many lines as the display, for
    // example 240 against 480. The product is taken in 32 bits so doubling cannot wrap. An
    // all-zero mode also passes the test, since 0 * 2 equals 0.
    GXSetFieldMode(mode->field_rendering != 0 ? GX_TRUE : GX_FALSE,
                   static_cast<u32>(mode->xfbHeight) * 2 == mode->viHeight ? GX_TRUE : GX_FALSE);
}

// Order matters throughout: the clear comes first because it would wipe anything set before it,
// and the GX calls after dlemu_init2 replace values which that reset has just written.
void dlemu::dlemu_init() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));

    GXSetCurrentGXThread();
    dlemu_init2(&unfilled_render_mode);

    // The reset left alpha writes on and dithering off; both are reversed here. dlemu_cleanup
    // turns alpha writes back on at the end of the walk.
    GXSetAlphaUpdate(GX_FALSE);
    GXSetPixelFmt(gx<GXPixelFmt>(1), gx<GXZFmt16>(0));
    GXSetDither(GX_TRUE);
    GXInvalidateTexAll();
    GXInvalidateVtxCache();

    // Identity matrices, the unit orthographic projection, texture scales,
    // edge-alpha reference and the dirty flags of the drawing state.
    draw_state_init();
    GXSetProjection(unit_ortho, GX_ORTHOGRAPHIC);
    GXLoadPosMtxImm(identity34, 0);
    GXLoadNrmMtxImm(identity34, 0);

    GXSetNumChans(1);
    // Both sources are now registers, so with lighting off the channel yields the material colour
    // register, which dlemu_init2 set to white, instead of vertex colours.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);

    GXSetNumTexGens(2);
    GXSetTexCoordGen(0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);

    GXSetNumTevStages(2);
    // The inputs a, b and c are zero, so each stage simply outputs d. Stage 0 has d = 1 for colour
    // and alpha, and later stages have d = the previous result, so they pass it on unchanged. Only
    // two stages are active, but eight are prepared, so raising the stage count does not bring in
    // leftover inputs.
    for (u32 i = 0; i < 8; i++) {
        const GXTevStageID s = gx<GXTevStageID>(i);
        if (i == 0) {
            GXSetTevColorIn(s, gx<GXTevColorArg>(15), gx<GXTevColorArg>(15), gx<GXTevColorArg>(15),
                            gx<GXTevColorArg>(12));
            GXSetTevAlphaIn(s, gx<GXTevAlphaArg>(7), gx<GXTevAlphaArg>(7), gx<GXTevAlphaArg>(7),
                            gx<GXTevAlphaArg>(6));
            GXSetTevOrder(s, gx<GXTexCoordID>(0), gx<GXTexMapID>(0), GX_COLOR0A0);
        } else {
            GXSetTevColorIn(s, gx<GXTevColorArg>(15), gx<GXTevColorArg>(15), gx<GXTevColorArg>(15),
                            gx<GXTevColorArg>(0));
            GXSetTevAlphaIn(s, gx<GXTevAlphaArg>(7), gx<GXTevAlphaArg>(7), gx<GXTevAlphaArg>(7),
                            gx<GXTevAlphaArg>(0));
            if (i == 1) {
                GXSetTevOrder(s, gx<GXTexCoordID>(0), gx<GXTexMapID>(1), GX_COLOR0A0);
            } else {
                GXSetTevOrder(s, gx<GXTexCoordID>(255), gx<GXTexMapID>(255), GX_COLOR0A0);
            }
        }
        GXSetTevColorOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    }

    GXSetCurrentMtx(0);
    // Replaces the width of 6 from dlemu_init2 with 5.
    GXSetLineWidth(line_width - 1, gx<GXTexOffset>(tex_offsets));

    // The black placeholder on every map, the texture caches and an empty
    // texture memory.
    texture_startup();
}

// Drawing after the walk would otherwise inherit the write masks the walk left behind, including
// the alpha mask that dlemu_init turned off.
void dlemu::dlemu_cleanup() {
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_TRUE);
}

// Finds the type by comparing the microcode's address, not its contents, so an identical copy
// elsewhere does not match. If an address is listed twice, the first entry wins. With an empty
// table the current type stays as it is and no error is counted.
void dlemu::dlemu_change_ucode(const void* text) {
    if (ucode_num == 0) return;
    for (s32 i = 0; i < ucode_num; i++) {
        if (ucode_table[i].text == text) {
            ucode_type = static_cast<u32>(ucode_table[i].type);
            return;
        }
    }
    // The walk is not stopped on a miss: type 0 is used instead. Both counters rise even when the
    // message itself is silenced.
    Printf0("### マイクロコードが一致しなかった\n");
    error_count++;
    ucode_change_errors++;
    ucode_type = 0;
}

// ---- Printing ------------------------------------------------------------------

void dlemu_print::Vprintf(const char* fmt, va_list args) {
    std::vprintf(fmt, args);
    // Flushing at once keeps the last messages visible if the program dies soon after, which
    // matters most for panic output.
    std::fflush(stdout);
}

// Needs only the global verbose switch, so panics and command dumps do not depend on print_flags.
void dlemu_print::Printf0(const char* fmt, ...) {
    if (!g_pc_verbose) return;
    va_list args;
    va_start(args, fmt);
    Vprintf(fmt, args);
    va_end(args);
}

// Needs bit 0 of print_flags on top of the verbose switch, so the bulky matrix, flag and vertex
// prints can be silenced separately.
void dlemu_print::Printf(const char* fmt, ...) {
    if (!g_pc_verbose || !(print_flags & 1)) return;
    va_list args;
    va_start(args, fmt);
    Vprintf(fmt, args);
    va_end(args);
}

// ---- Debugging prints ----------------------------------------------------------

void dlemu::disp_matrix(const f32 m[4][4]) {
    for (int r = 0; r < 4; r++) {
        Printf("%10.3f%10.3f%10.3f%10.3f\n", m[r][0], m[r][1], m[r][2], m[r][3]);
    }
}

void dlemu::print_geomflags(u32 g) {
    struct Row {
        const char* name;
        u32 value;
        u32 mask;
    };
    static const Row geomtbl[] = {
        {"G_ZBUFFER", 0x1, 0x1},
        {"G_TEXTURE_ENABLE", 0, 0},
        {"G_SHADE", 0x4, 0x4},
        {"G_SHADING_SMOOTH", 0x200000, 0x200000},
        {"G_CULL_FRONT", 0x200, 0x200},
        {"G_CULL_BACK", 0x400, 0x400},
        {"G_FOG", 0x10000, 0x10000},
        {"G_LIGHTING", 0x20000, 0x20000},
        {"G_TEXTURE_GEN", 0x40000, 0x40000},
        {"G_TEXTURE_GEN_LINEAR", 0x80000, 0x80000},
        {"G_LOD", 0x100000, 0x100000},
        {"G_LIGHTING_POSITIONAL", 0x400000, 0x400000},
        {"G_DECAL_EQUAL", 0x20, 0x30},
        {"G_DECAL_GEQUAL", 0x10, 0x30},
        {"G_DECAL_ALWAYS", 0x30, 0x30},
        {"G_DECAL_SPECIAL", 0x40, 0x40},
    };
    bool any = false;
    for (const Row& r : geomtbl) {
        // The mask isolates a field before the comparison, which is what makes multi-bit fields
        // work. The decal modes share mask 0x30, so g = 0x30 prints G_DECAL_ALWAYS and not the
        // 0x10 or 0x20 names, although both of those bits are set.
        if ((g & r.mask) != r.value) continue;
        Printf("%s%s", any ? "|" : "", r.name);
        any = true;
    }
    if (!any) Printf("0");
}

void dlemu::show_render(u32 l) {
    struct Row {
        const char* name;
        u32 value;
        u32 mask;
    };
    static const Row rendertbl[] = {
        {"AA_EN", 0x8, 0x8},          {"Z_CMP", 0x10, 0x10},          {"Z_UPD", 0x20, 0x20},
        {"IM_RD", 0x40, 0x40},        {"CLR_ON_CVG", 0x80, 0x80},     {"CVG_DST_CLAMP", 0, 0x300},
        {"CVG_DST_WRAP", 0x100, 0x300}, {"CVG_DST_FULL", 0x200, 0x300}, {"CVG_DST_SAVE", 0x300, 0x300},
        {"ZMODE_OPA", 0, 0xC00},      {"ZMODE_INTER", 0x400, 0xC00},  {"ZMODE_XLU", 0x800, 0xC00},
        {"ZMODE_DEC", 0xC00, 0xC00},  {"CVG_X_ALPHA", 0x1000, 0x1000}, {"ALPHA_CVG_SEL", 0x2000, 0x2000},
        {"FORCE_BL", 0x4000, 0x4000},
    };
    static const char* const p_names[4] = {"G_BL_CLR_IN", "G_BL_CLR_MEM", "G_BL_CLR_BL", "G_BL_CLR_FOG"};
    static const char* const a_names[4] = {"G_BL_A_IN", "G_BL_A_FOG", "G_BL_A_SHADE", "G_BL_0"};
    static const char* const b_names[4] = {"G_BL_1MA", "G_BL_A_MEM", "G_BL_1", "G_BL_0"};
    for (const Row& r : rendertbl) {
        // A zero value with a non-zero mask is a real setting: CVG_DST_CLAMP prints when both bits
        // of 0x300 are clear. Exactly one CVG_DST name and one ZMODE name therefore appear for any
        // input.
        if ((l & r.mask) == r.value) Printf("%s|", r.name);
    }
    // The upper half holds eight two-bit blender selectors, with the two cycles interleaved: this
    // line reads the higher pair of each nibble, the next print the lower. The first and third
    // inputs share one name list. For l = 0x00500000 both cycles give G_BL_CLR_IN, G_BL_A_IN,
    // G_BL_CLR_MEM, G_BL_1MA.
    Printf("\nGBL_c1(%s, %s, %s, %s)|", p_names[(l >> 30) & 3], a_names[(l >> 26) & 3], p_names[(l >> 22) & 3],
           b_names[(l >> 18) & 3]);
    Printf("\nGBL_c2(%s, %s, %s, %s)", p_names[(l >> 28) & 3], a_names[(l >> 24) & 3], p_names[(l >> 20) & 3],
           b_names[(l >> 16) & 3]);
}

// Reading starts at the beginning of vertices; first only shifts the number printed in the
// trailing comment. A count of zero or less prints nothing.
void dlemu::show_vtx(const void* vertices, s32 count, s32 first) {
    const Vtx* v = static_cast<const Vtx*>(vertices);
    // This is the bit listed as G_LIGHTING in print_geomflags. It decides whether the cn bytes are
    // shown as a normal or as a colour.
    const bool lit = (geometry_mode & 0x20000) != 0;
    for (s32 i = 0; i < count; i++) {
        const Vtx& p = v[i];
        if (lit) {
            // A normal's components are signed, so the byte 0x81 prints as -127 here. The fourth
            // byte is not part of the normal and is printed without the cast.
            Printf("\n{{%6d, %6d, %6d, %d, %6d, %6d, %4d, %4d, %4d, %3d}}, /* vn%02d */", p.x, p.y, p.z, p.flag,
                   p.s, p.t, static_cast<s8>(p.cn[0]), static_cast<s8>(p.cn[1]), static_cast<s8>(p.cn[2]), p.cn[3],
                   first + i);
        } else {
            Printf("\n{{%6d, %6d, %6d, %d, %6d, %6d, %4d, %4d, %4d, %3d}}, /* vc%02d */", p.x, p.y, p.z, p.flag,
                   p.s, p.t, p.cn[0], p.cn[1], p.cn[2], p.cn[3], first + i);
        }
    }
}

// ---- Combiner input names ------------------------------------------------------

const char* dlemu::combine_name(u32 code, u32 position) {
    // Codes 0 to 5 mean the same in all four inputs. From 6 up the meaning depends on the
    // position, so code 6 is "1" for a and d, "CENTER" for b and "SCALE" for c.
    static const char* const common[6] = {"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT"};
    if (code < 6) return common[code];
    switch (position) {
    case 0:  // a
        if (code == 6) return "1";
        if (code == 7) return "NOISE";
        return "0";
    case 1:  // b
        if (code == 6) return "CENTER";
        if (code == 7) return "K4";
        return "0";
    case 2: {  // c
        static const char* const c_names[10] = {"SCALE",        "COMBINED_ALPHA",  "TEXEL0_ALPHA", "TEXEL1_ALPHA",
                                                "PRIMITIVE_ALPHA", "SHADE_ALPHA", "ENV_ALPHA",    "LOD_FRACTION",
                                                "PRIM_LOD_FRAC", "K5"};
        // Only c has a five-bit field, so codes up to 31 can arrive. Codes 6 to 15 map to entries
        // 0 to 9 and the rest read as "0".
        if (code < 16) return c_names[code - 6];
        return "0";
    }
    default:  // d
        if (code == 6) return "1";
        return "0";
    }
}

const char* dlemu::combine_alpha(u32 code, u32 position) {
    static const char* const names[8] = {"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE",
                                         "SHADE",    "ENVIRONMENT", "1", "0"};
    code &= 7;
    // The third alpha input gives two codes another meaning: 6 is "PRIM_LOD_FRAC" here but "1" in
    // the other positions.
    if (position == 2) {
        if (code == 0) return "LOD_FRACTION";
        if (code == 6) return "PRIM_LOD_FRAC";
    }
    return names[code];
}

const char* dlemu::combine_tev_color_name(u32 code) {
    static const char* const names[16] = {
        "COMBINED", "COMBINED_ALPHA", "(FILL)", "PRIM_LOD_FRAC", "PRIMITIVE", "PRIMITIVE_ALPHA", "ENVIRONMENT",
        "ENV_ALPHA", "TEXEL0", "TEXEL0_ALPHA", "SHADE", "SHADE_ALPHA", "1", "(HALF)", "(KONST)", "0",
    };
    // The mask keeps the index inside the table and also picks out the field: print_combine_tev
    // passes shifted words with higher bits still attached. For w1 = 0xF8000000, w1 >> 24 is 0xF8,
    // which becomes 8, "TEXEL0".
    return names[code & 15];
}

const char* dlemu::combine_tev_alpha_name(u32 code) {
    static const char* const names[8] = {"COMBINED", "PRIM_LOD_FRAC", "PRIMITIVE", "ENVIRONMENT",
                                         "TEXEL0",   "SHADE",         "1",         "0"};
    return names[code & 7];
}

// Each 64-bit element carries one 32-bit command word in its low half. The fields of both cycles
// are scattered over the two words and put back in the order a, b, c, d. For example, 0xFC121824
// and 0xFF33FFFF start with "TEXEL0,0,SHADE,0".
void dlemu::print_combine(const u64* command) {
    const u32 w0 = static_cast<u32>(command[0]);
    const u32 w1 = static_cast<u32>(command[1]);
    Printf0("gsDPSetCombineLERP(%s,%s,%s,%s, %s,%s,%s,%s, %s,%s,%s,%s, %s,%s,%s,%s),",
            combine_name((w0 >> 20) & 0xF, 0), combine_name((w1 >> 28) & 0xF, 1), combine_name((w0 >> 15) & 0x1F, 2),
            combine_name((w1 >> 15) & 0x7, 3), combine_alpha((w0 >> 12) & 7, 0), combine_alpha((w1 >> 12) & 7, 1),
            combine_alpha((w0 >> 9) & 7, 2), combine_alpha((w1 >> 9) & 7, 3), combine_name((w0 >> 5) & 0xF, 0),
            combine_name((w1 >> 24) & 0xF, 1), combine_name(w0 & 0x1F, 2), combine_name((w1 >> 6) & 7, 3),
            combine_alpha((w1 >> 21) & 7, 0), combine_alpha((w1 >> 3) & 7, 1), combine_alpha((w1 >> 18) & 7, 2),
            combine_alpha(w1 & 7, 3));
}

// In this layout all colour selectors sit in the second word, four bits each from the top down,
// and all alpha selectors in the low 24 bits of the first, three bits each. The name functions do
// the masking.
void dlemu::print_combine_tev(const u64* command) {
    const u32 w0 = static_cast<u32>(command[0]);
    const u32 w1 = static_cast<u32>(command[1]);
    Printf0("gsDPSetCombineTev(%s,%s,%s,%s, %s,%s,%s,%s, %s,%s,%s,%s, %s,%s,%s,%s),",
            combine_tev_color_name(w1 >> 28), combine_tev_color_name(w1 >> 24), combine_tev_color_name(w1 >> 20),
            combine_tev_color_name(w1 >> 16), combine_tev_alpha_name(w0 >> 21), combine_tev_alpha_name(w0 >> 18),
            combine_tev_alpha_name(w0 >> 15), combine_tev_alpha_name(w0 >> 12), combine_tev_color_name(w1 >> 12),
            combine_tev_color_name(w1 >> 8), combine_tev_color_name(w1 >> 4), combine_tev_color_name(w1),
            combine_tev_alpha_name(w0 >> 9), combine_tev_alpha_name(w0 >> 6), combine_tev_alpha_name(w0 >> 3),
            combine_tev_alpha_name(w0));
}

// ---- Diagnostics -----------------------------------------------------------------

const char* dlemu::segchk(u32 a) {
    // The returned pointer refers to this one buffer, so the next call overwrites it. Print or
    // copy the result first, and do not use two calls in one print statement.
    static char text[64];
    const u32 c = static_cast<u32>(reinterpret_cast<uintptr_t>(seg2k0(a)));
    const u32 q = dlemu_hook_partial_address(c);
    // Translation left the address unchanged, so it needs no segment label. The physical address
    // is added only when it differs.
    if (c == a) {
        if (q == c) std::snprintf(text, sizeof(text), "0x%08x", a);
        else std::snprintf(text, sizeof(text), "0x%08x /* PADDR=0x%08x */", a, q);
        return text;
    }
    static const char* const names[7] = {"softsprite_mtx", "anime_1_txt", "anime_2_txt", "anime_3_txt",
                                         "anime_4_txt",    "anime_5_txt", "anime_6_txt"};
    // Declared outside the branches because label may point into it until the final formatting.
    char name[29];
    const char* label = nullptr;
    // The range limits the top byte to 7 through 13, giving table indices 0 to 6, and the low 24
    // bits must be zero. For example, 0x9000000 gives index 2, "anime_2_txt".
    if (a >= 0x7000000 && a <= 0xD000000 && (a & 0xFFFFFF) == 0) {
        label = names[(a >> 24) - 7];
    } else if (a >= 0xB000001 && a <= 0xB0007FF) {
        // Offsets 1 to 2047 within this segment are shown relative to its label, so 0xB000020
        // becomes the name plus 32. Offset 0 was already handled by the branch above.
        std::snprintf(name, sizeof(name), "anime_4_txt+%4u", a - 0xB000000);
        label = name;
    } else if (a >= 0xD000001 && a <= 0xD000007) {
        std::snprintf(name, sizeof(name), "anime_6_model+sizeof(Mtx)*%2u", (a - 0xD000000) / 64);
        label = name;
    }
    if (label != nullptr) {
        if (q != c) std::snprintf(text, sizeof(text), "%s /* 0x%08x PADDR=0x%08x */", label, c, q);
        else std::snprintf(text, sizeof(text), "%s /* 0x%08x */", label, c);
    } else {
        // The ### marks an address that was translated but has no known label.
        if (q != c) std::snprintf(text, sizeof(text), "0x%08x /* ### 0x%08x PADDR=0x%08x */", a, c, q);
        else std::snprintf(text, sizeof(text), "0x%08x /* ### 0x%08x */", a, c);
    }
    return text;
}

void dlemu::printInfo() {
    Printf0("DLスタック表示 %d level\n", dl_stack_depth);
    // The heading shows the real depth, even one beyond the array, while the second condition
    // keeps the loop from reading past its end.
    for (s32 i = 0; i < dl_stack_depth && i < DL_STACK_SIZE; i++) {
        const u32 a = static_cast<u32>(reinterpret_cast<uintptr_t>(dl_stack[i]));
        Printf0("%d %08x %08x\n", i, a, dlemu_hook_partial_address(a));
    }
    Printf0("最終16DL表示\n");
    for (u32 n = 0; n < DL_HISTORY; n++) {
        // The history is a ring: reading starts at dl_history_next and wraps, visiting each slot
        // once. It stores pointers, so the words printed are what memory holds now, not a copy
        // from when the command ran.
        const Gfx* g = dl_history[(dl_history_next + n) % DL_HISTORY];
        // Slots not filled yet in a short walk hold nothing to show.
        if (g == nullptr) continue;
        Printf0("%016llx ", static_cast<unsigned long long>(g->w0));
        Printf0(" %08x\n", dlemu_hook_partial_address(static_cast<u32>(g->w1)));
    }
    Printf0("セグメントテーブル表示\n");
    for (u32 s = 0; s < DL_SEGMENTS; s++) {
        const u32 base = static_cast<u32>(segment_table[s]);
        Printf0("%2d %08x %08x\n", s, base, dlemu_hook_partial_address(base));
    }
}

// A null file drops the location and ignores line, and a null message is skipped. The function
// returns to its caller after the dump and does not end the program.
void dlemu::panic(const char* message, const char* file, s32 line) {
    if (file != nullptr) Printf0("\033[41;37mdlemu PANIC!! in %s line %d\033[m\n", file, line);
    else Printf0("\033[41;37mdlemu PANIC!!\033[m\n");
    // Passing the message as an argument keeps percent signs in it from being read as format
    // codes. No newline is added, so the message must bring its own.
    if (message != nullptr) Printf0("%s", message);
    printInfo();
}
