// GX state calls: what they store, which dirty bits they set, which of them
// complete a finished primitive, and how the draw turns the dirty state into
// back-end render state.
#include "gx_recording_backend.h"

#include <functional>
#include <memory>

using gx_test::GxRecording;

namespace {

// The word's bytes are copied in memory order, so on a little-endian host the lowest byte lands in
// r and the highest in a: 0x80402010 gives r 0x10, g 0x20, b 0x40, a 0x80. Read the expected
// colours in the tests below from the right end of the word.
GXColor word_color(u32 w) {
    GXColor c;
    std::memcpy(&c, &w, sizeof(c));
    return c;
}

// Adds one helper to the recording fixture. The tests drive the GX calls, then compare g_gx (what
// was stored), g_gfx_state (what the back end holds now) and draws() (the state captured with a
// draw).
class GxState : public GxRecording {
protected:
    // A triangle whose three vertices are given but which is left open.
    static void finished_open_triangle() {
        // The announced count of 3 is met but GXEnd is left to the caller. The next call therefore
        // decides what happens: a completing call submits the triangle itself, otherwise it stays
        // pending until GXEnd.
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        GXPosition3f32(0, 0, 0);
        GXPosition3f32(1, 0, 0);
        GXPosition3f32(0, 1, 0);
    }
};

TEST_F(GxState, StartLeavesTheDocumentedDefaults) {
    pc_gfx_state_reset();
    pc_gx_init();
    // With all bits set, the first draw has to push each group of GX state. The back end starts
    // from defaults of its own, so a bit missing here would leave such a default in force.
    EXPECT_EQ(g_gx.dirty, (u32)PC_GX_DIRTY_ALL);
    EXPECT_EQ(g_gx.num_tev_stages, 1);
    EXPECT_EQ(g_gx.num_chans, 1);
    EXPECT_EQ(g_gx.num_tex_gens, 0);
    EXPECT_EQ(g_gx.z_func, GX_LEQUAL);
    EXPECT_EQ(g_gx.clear_depth, 1.0f);
    // Each swap table starts as the identity, so channel c reads channel c and swapping has no
    // effect until a table is set.
    for (int t = 0; t < 4; t++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(g_gx.swap_table[t][c], c);
    for (int ch = 0; ch < 2; ch++) EXPECT_EQ(g_gx.mat_color[ch][3], 1.0f);
    // Slot 9 is the highest matrix slot an id can reach, as id 30 is already refused further down.
    // A 1 on its diagonal shows that the defaults reach the end of the array.
    EXPECT_EQ(g_gx.pos_mtx[9][2][2], 1.0f);
    EXPECT_EQ(g_gx.nrm_mtx[9][1][1], 1.0f);
    EXPECT_EQ(g_gx.proj[3][3], 1.0f);
    // Pixels pass the alpha test until the game sets one.
    EXPECT_EQ(g_gx.alpha_comp0, GX_ALWAYS);
    EXPECT_EQ(g_gx.alpha_comp1, GX_ALWAYS);
    EXPECT_EQ(g_gx.alpha_op, GX_AOP_AND);

    EXPECT_EQ(g_gfx_state.depth_test, 1);
    EXPECT_EQ(g_gfx_state.depth_func, PC_GFX_CMP_LEQUAL);
    // The back end starts with alpha blending on, whereas the GX default is off. The two disagree
    // until a draw applies the dirty GX state, which is what the triangle below shows.
    EXPECT_EQ(g_gfx_state.blend_enabled, 1);
    EXPECT_EQ(g_gfx_state.blend_src_color, PC_GFX_BLEND_SRC_ALPHA);
    EXPECT_EQ(g_gfx_state.blend_dst_color, PC_GFX_BLEND_INV_SRC_ALPHA);

    // The first draw applies the GX defaults: blending off, depth on.
    triangle();
    // This has to be an ASSERT: a failure ends the test before draws()[0] would index an empty
    // list.
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].state.blend_enabled, 0);
    EXPECT_EQ(draws()[0].state.depth_test, 1);
    EXPECT_EQ(draws()[0].state.cull_mode, PC_GFX_CULL_NONE);
}

TEST_F(GxState, FrameStartClearsTheWholeWindowUnlessSkipped) {
    GXSetCopyClear(word_color(0x80402010), 0x800000);
    // Scissoring and a closed colour mask would both limit a clear. They are set here so that the
    // checks after pc_gx_begin_frame show that it lifts them itself.
    pc_gfx_scissor_test(1);
    pc_gfx_color_write(0, 0);
    set_window(800, 600);
    pc_gx_begin_frame();
    ASSERT_EQ(rec_.clears.size(), 1u);
    const gx_test::Clear& c = rec_.clears[0];
    EXPECT_TRUE(c.color && c.depth);
    EXPECT_FLOAT_EQ(c.rgba[0], 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(c.rgba[3], 0x80 / 255.0f);
    // The clear depth is a 24-bit integer scaled by its largest value, 16777215, so 0x800000
    // becomes a hair over 0.5 and 0xFFFFFF would become exactly 1.
    EXPECT_FLOAT_EQ(c.depth_value, (f32)0x800000 / 16777215.0f);
    EXPECT_EQ(g_gfx_state.scissor_enabled, 0);
    EXPECT_EQ(g_gfx_state.color_write, 1);
    EXPECT_EQ(g_gfx_state.viewport_w, 800);
    EXPECT_EQ(g_gfx_state.viewport_h, 600);

    // With the skip flag set the clear count must stay at 1. The two fitting variables get
    // non-zero values first, so that finding 0 in them proves the reset ran before or apart from
    // the skip.
    g_pc_vi_skip = 1;
    g_pc_widescreen_stretch = 2;
    g_ui_place = 3;
    pc_gx_begin_frame();
    EXPECT_EQ(rec_.clears.size(), 1u);
    EXPECT_EQ(g_pc_widescreen_stretch, 0) << "the fitting is reset even for a skipped frame";
    EXPECT_EQ(g_ui_place, 0);
}

// The frame start turns every write on for its clear; the game's own
// depth-write and colour-mask settings come back at the next draw, whatever
// it set them to frames ago.
TEST_F(GxState, WriteMasksSurviveTheFrameStartClear) {
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_FALSE);
    // This draw consumes the dirty bits of the three setters above. From here on no GX setter
    // runs, so the masks can return at the second draw only if the frame start marks them dirty
    // again.
    triangle();
    pc_gx_begin_frame();
    EXPECT_EQ(g_gfx_state.depth_write, 1) << "the clear writes depth";
    EXPECT_EQ(g_gfx_state.alpha_write, 1);
    triangle();
    ASSERT_EQ(draws().size(), 2u);
    // The recorded state of the second draw carries the game's masks, although the live back end
    // had every write on just before it.
    EXPECT_EQ(draws()[1].state.depth_write, 0);
    EXPECT_EQ(draws()[1].state.color_write, 1);
    EXPECT_EQ(draws()[1].state.alpha_write, 0);
    // The draw has consumed whatever the frame start marked, so nothing is left pending for a
    // later draw.
    EXPECT_EQ(g_gx.dirty, 0u);
}

// Each call sets its dirty bit; completing calls draw a finished primitive
// first, the indirect setters and the immediate back-end calls do not.
TEST_F(GxState, CallsSetTheirDirtyBitAndCompleteAFinishedPrimitive) {
    // The matrices and the light are static so that the lambdas in the table can use them with an
    // empty capture list.
    static const Mtx m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static const Mtx44 p = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static GXLightObj light;
    // Each row names a call, the dirty bits it must set (0 for none) and whether it submits a
    // finished primitive. GXSetTevOrder expects two bits, 0x200 and 0x8. Mode 5 of GXSetTevOp is
    // listed because it still marks its bit and completes the primitive, although it stores
    // nothing.
    const struct {
        const char* name;
        std::function<void()> call;
        u32 bit;
        bool completes;
    } cases[] = {
        {"GXSetProjection", [] { GXSetProjection(p, GX_ORTHOGRAPHIC); }, 0x1, true},
        {"GXLoadPosMtxImm", [] { GXLoadPosMtxImm(m, GX_PNMTX0); }, 0x2, true},
        {"GXLoadNrmMtxImm", [] { GXLoadNrmMtxImm(m, GX_PNMTX0); }, 0x2, true},
        {"GXSetCurrentMtx", [] { GXSetCurrentMtx(GX_PNMTX1); }, 0x2, true},
        {"GXSetTevColor", [] { GXSetTevColor(GX_TEVREG1, word_color(0)); }, 0x4, true},
        {"GXSetNumTevStages", [] { GXSetNumTevStages(2); }, 0x8, true},
        {"GXSetTevColorIn", [] { GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC); },
         0x8, true},
        {"GXSetTevAlphaIn", [] { GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA); },
         0x8, true},
        {"GXSetTevColorOp",
         [] { GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV); }, 0x8,
         true},
        {"GXSetTevAlphaOp",
         [] { GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV); }, 0x8,
         true},
        {"GXSetTevOrder", [] { GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0); }, 0x208, true},
        {"GXSetTevOp", [] { GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE); }, 0x8, true},
        {"GXSetTevOp mode 5", [] { GXSetTevOp(GX_TEVSTAGE0, (GXTevMode)5); }, 0x8, true},
        {"GXSetTevKColorSel", [] { GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_1_2); }, 0x8, true},
        {"GXSetTevKAlphaSel", [] { GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_1_2); }, 0x8, true},
        {"GXSetTevSwapMode", [] { GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP1, GX_TEV_SWAP2); }, 0x8, true},
        {"GXSetTevSwapModeTable",
         [] { GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA); }, 0x10, true},
        {"GXSetAlphaCompare", [] { GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_OR, GX_GREATER, 0); }, 0x40, true},
        {"GXSetNumChans", [] { GXSetNumChans(1); }, 0x80, true},
        {"GXSetChanCtrl",
         [] { GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE); }, 0x80, true},
        {"GXSetChanAmbColor", [] { GXSetChanAmbColor(GX_COLOR0A0, word_color(0)); }, 0x80, true},
        {"GXSetChanMatColor", [] { GXSetChanMatColor(GX_COLOR0A0, word_color(0)); }, 0x80, true},
        {"GXLoadLightObjImm", [] { GXLoadLightObjImm(&light, GX_LIGHT0); }, 0x80, true},
        {"GXSetNumTexGens", [] { GXSetNumTexGens(1); }, 0x100, true},
        {"GXSetTexCoordGen2",
         [] { GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY); },
         0x100, true},
        {"GXLoadTexMtxImm", [] { GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX2x4); }, 0x100, true},
        {"GXSetFog", [] { GXSetFog(GX_FOG_LIN, 0, 1, 0, 1, word_color(0)); }, 0x800, true},
        {"GXSetZMode", [] { GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE); }, 0x1000, true},
        {"GXSetColorUpdate", [] { GXSetColorUpdate(GX_TRUE); }, 0x2000, true},
        {"GXSetAlphaUpdate", [] { GXSetAlphaUpdate(GX_TRUE); }, 0x2000, true},
        {"GXSetCullMode", [] { GXSetCullMode(GX_CULL_BACK); }, 0x4000, true},
        {"GXSetBlendMode", [] { GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR); }, 0x8000, true},
        {"GXSetNumIndStages", [] { GXSetNumIndStages(1); }, 0x400, false},
        {"GXSetTevIndirect",
         [] {
             GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_OFF, GX_ITW_OFF,
                              GX_FALSE, GX_FALSE, GX_ITBA_OFF);
         },
         0x400, false},
        {"GXSetTevDirect", [] { GXSetTevDirect(GX_TEVSTAGE0); }, 0x400, false},
        {"GXSetIndTexCoordScale", [] { GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_2, GX_ITS_2); }, 0x400, false},
        {"GXSetViewport", [] { GXSetViewport(0, 0, 640, 480, 0, 1); }, 0, false},
        {"GXSetScissor", [] { GXSetScissor(0, 0, 640, 480); }, 0, false},
        {"GXSetLineWidth", [] { GXSetLineWidth(16, GX_TO_ZERO); }, 0, false},
        {"GXSetPointSize", [] { GXSetPointSize(16, GX_TO_ZERO); }, 0, false},
        {"GXSetDither", [] { GXSetDither(GX_TRUE); }, 0, false},
        {"GXSetZCompLoc", [] { GXSetZCompLoc(GX_TRUE); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished_open_triangle();
        // The draw left by the previous row's GXEnd is removed here, so the counts below belong to
        // this row alone.
        rec_.draws.clear();
        // The bits are cleared after the vertices are given, immediately before the call, so that
        // nothing set while opening the primitive is mistaken for the call's own mark.
        g_gx.dirty = 0;
        c.call();
        if (c.bit) {
            // Stray bits are looked for in the low 16 bits only. For GXSetTevOrder the mask is
            // 0xFFFF & ~0x208 = 0xFDF7, so any other low bit fails, while bits above 0xFFFF are
            // not judged here.
            EXPECT_EQ(g_gx.dirty & 0xFFFF & ~c.bit, 0u);
            // Comparing with the full value, not just with non-zero, makes a two-bit entry such as
            // 0x208 fail when one of its bits is missing.
            EXPECT_EQ(g_gx.dirty & c.bit, c.bit);
        } else {
            EXPECT_EQ(g_gx.dirty, 0u);
        }
        EXPECT_EQ(draws().size(), c.completes ? 1u : 0u);
        GXEnd();
        // A completing call has already produced the draw, so GXEnd must not submit it a second
        // time. After the other calls the count goes from 0 to 1 here.
        EXPECT_EQ(draws().size(), 1u) << "whatever the call did, GXEnd leaves one draw";
    }
}

// Out-of-range stage, register, table, matrix and light numbers store nothing
// but still mark their bit.
TEST_F(GxState, OutOfRangeTargetsAreIgnored) {
    // The state record is large; keep the copies off the stack.
    auto before = std::make_unique<PCGXState>();
    auto now = std::make_unique<PCGXState>();
    auto same_except_dirty = [&] {
        // The record is copied byte for byte because memcmp also looks at padding, which a plain
        // structure assignment need not preserve. The dirty word is then taken from the earlier
        // copy, since it is expected to differ and is checked separately.
        std::memcpy(now.get(), &g_gx, sizeof(PCGXState));
        now->dirty = before->dirty;
        return std::memcmp(now.get(), before.get(), sizeof(PCGXState)) == 0;
    };
    // All elements are 2, which matches no entry of an identity matrix, so a matrix written to a
    // wrong slot would show in the comparison. The white light colour below serves the same end.
    static const Mtx m = {{2, 2, 2, 2}, {2, 2, 2, 2}, {2, 2, 2, 2}};
    GXLightObj light{};
    GXInitLightColor(&light, word_color(0xFFFFFFFF));
    // The ids sit just past a valid range or in a gap. With three ids to a slot, position id 30
    // would be slot 10, one past the last. Texture id 10 lies between the direct ids 0 to 9 and
    // the range that starts at GX_TEXMTX0. A light id must be a single bit naming one of eight
    // lights, which rules out 3, 0x100 and 0.
    const struct {
        const char* name;
        std::function<void()> call;
        u32 bit;
    } cases[] = {
        {"stage 16 colour in",
         [] { GXSetTevColorIn((GXTevStageID)16, GX_CC_ONE, GX_CC_ONE, GX_CC_ONE, GX_CC_ONE); }, 0x8},
        {"stage 16 order", [] { GXSetTevOrder((GXTevStageID)16, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR1); }, 0x208},
        {"register 4", [] { GXSetTevColor((GXTevRegID)4, word_color(0xFFFFFFFF)); }, 0x4},
        {"swap table 4", [] { GXSetTevSwapModeTable((GXTevSwapSel)4, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA); },
         0x10},
        {"indirect stage 4 scale", [] { GXSetIndTexCoordScale((GXIndTexStageID)4, GX_ITS_2, GX_ITS_2); }, 0x400},
        {"position matrix id 30", [] { GXLoadPosMtxImm(m, 30); }, 0x2},
        {"normal matrix id 30", [] { GXLoadNrmMtxImm(m, 30); }, 0x2},
        {"current matrix id 30", [] { GXSetCurrentMtx(30); }, 0x2},
        {"texture matrix id 60", [] { GXLoadTexMtxImm(m, GX_IDENTITY, GX_MTX3x4); }, 0x100},
        {"texture matrix id 10", [] { GXLoadTexMtxImm(m, 10, GX_MTX3x4); }, 0x100},
        {"generator 8", [] { GXSetTexCoordGen2((GXTexCoordID)8, GX_TG_MTX2x4, GX_TG_NRM, 0, GX_FALSE, 0); }, 0x100},
        {"channel id 6", [] { GXSetChanCtrl(GX_COLOR_ZERO, GX_TRUE, GX_SRC_VTX, GX_SRC_VTX, 1, GX_DF_CLAMP, GX_AF_SPOT); },
         0x80},
        {"channel id 6 colour", [] { GXSetChanMatColor(GX_COLOR_ZERO, word_color(0x01020304)); }, 0x80},
        {"light id 3 (two bits)", [&light] { GXLoadLightObjImm(&light, (GXLightID)3); }, 0x80},
        {"light id 0x100", [&light] { GXLoadLightObjImm(&light, GX_MAX_LIGHT); }, 0x80},
        {"light id 0", [&light] { GXLoadLightObjImm(&light, GX_LIGHT_NULL); }, 0x80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_gx.dirty = 0;
        // The snapshot is taken anew for each row, after the dirty word is cleared, so a failure
        // is reported under the row that caused it and does not spread to later ones.
        std::memcpy(before.get(), &g_gx, sizeof(PCGXState));
        c.call();
        EXPECT_TRUE(same_except_dirty());
        EXPECT_EQ(g_gx.dirty, c.bit);
    }
}

TEST_F(GxState, ProjectionRowThreeFollowsTheType) {
    // Row 3 holds 13 to 16, values that must never show up in the stored matrix: the setter writes
    // that row from the projection type and ignores the caller's.
    const Mtx44 m = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
    EXPECT_EQ(g_gx.proj_type, GX_ORTHOGRAPHIC);
    EXPECT_EQ(g_gx.proj[2][3], 12.0f);
    EXPECT_EQ(g_gx.proj[3][0], 0.0f);
    EXPECT_EQ(g_gx.proj[3][2], 0.0f);
    EXPECT_EQ(g_gx.proj[3][3], 1.0f);
    // The raw copy receives the replaced row as well: its last element is 1, not the 16 that was
    // passed in.
    EXPECT_EQ(g_proj_raw[3][3], 1.0f);

    GXSetProjection(m, GX_PERSPECTIVE);
    EXPECT_EQ(g_gx.proj_type, GX_PERSPECTIVE);
    // With row 3 as 0, 0, -1, 0 the clip-space w becomes -z, which gives the perspective divide.
    EXPECT_EQ(g_gx.proj[3][2], -1.0f);
    EXPECT_EQ(g_gx.proj[3][3], 0.0f);

    GXSetProjection(m, (GXProjectionType)7);
    EXPECT_EQ(g_gx.proj_type, GX_ORTHOGRAPHIC) << "any non-zero type is orthographic";
}

TEST_F(GxState, MatrixIdsChooseSlots) {
    Mtx m;
    // Each element encodes its own position as 10 * row + column + 1, so row 2, column 0 is 21. A
    // value found in the wrong place tells where it came from.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) m[r][c] = (f32)(10 * r + c + 1);

    // Three ids belong to one slot and the division drops the remainder: 27, 28 and 29 all give
    // slot 9.
    GXLoadPosMtxImm(m, 29);
    EXPECT_EQ(std::memcmp(g_gx.pos_mtx[9], m, sizeof(m)), 0) << "id 29 is slot 9";
    GXLoadNrmMtxImm(m, GX_PNMTX2);
    EXPECT_EQ(g_gx.nrm_mtx[2][0][2], 3.0f);
    // The fourth column of the source must be skipped row by row. Copying nine floats in sequence
    // would put 13, the element of row 1, column 2, in this place.
    EXPECT_EQ(g_gx.nrm_mtx[2][2][0], 21.0f) << "the upper-left 3 x 3 of each row";
    // The current matrix is stored as a slot number, not as the id that was passed.
    GXSetCurrentMtx(GX_PNMTX3);
    EXPECT_EQ(g_gx.cur_mtx, 3);

    // Texture matrices accept two kinds of id. 0 to 9 are slot numbers as they stand, while ids
    // from GX_TEXMTX0 (30) upwards go by threes: 59 gives (59 - 30) / 3 = 9 with the remainder
    // dropped.
    const struct {
        u32 id;
        int slot;
    } tex[] = {{GX_TEXMTX1, 1}, {5, 5}, {0, 0}, {9, 9}, {GX_TEXMTX9, 9}, {59, 9}};
    for (const auto& t : tex) {
        // Slot 9 is the target of three rows, so the array is wiped each time. Otherwise the
        // matrix of an earlier row would satisfy a later one that stored nothing.
        std::memset(g_gx.tex_mtx, 0, sizeof(g_gx.tex_mtx));
        GXLoadTexMtxImm(m, t.id, GX_MTX2x4);
        // All three rows are compared although the load asks for GX_MTX2x4, so the third row must
        // be stored for that type too.
        EXPECT_EQ(std::memcmp(g_gx.tex_mtx[t.slot], m, sizeof(m)), 0) << "texture matrix id " << t.id;
    }
}

TEST_F(GxState, ViewportAndScissorMapToWindowPixels) {
    // Input is in 640 x 480 units from the top, output in window pixels from the bottom. In the
    // third row the scale is 2, so y = 960 - (20 + 50) * 2 = 820. In the last row the fractions
    // are dropped before the flip: 480 - (0 + 10) = 470, where 480 - 11.8 would have ended at 468.
    const struct {
        s32 win_w, win_h;
        f32 x, y, w, h;
        s32 out[4];
    } cases[] = {
        {640, 480, 0, 0, 640, 480, {0, 0, 640, 480}},
        {1280, 720, 0, 0, 640, 480, {0, 0, 1280, 720}},
        {1280, 960, 10, 20, 100, 50, {20, 820, 200, 100}},
        {640, 480, 0.9f, 0.9f, 10.9f, 10.9f, {0, 470, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.win_w << "x" << c.win_h << " viewport " << c.x << "," << c.y);
        set_window(c.win_w, c.win_h);
        GXSetViewport(c.x, c.y, c.w, c.h, 0.25f, 0.75f);
        EXPECT_EQ(g_gfx_state.viewport_x, c.out[0]);
        EXPECT_EQ(g_gfx_state.viewport_y, c.out[1]);
        EXPECT_EQ(g_gfx_state.viewport_w, c.out[2]);
        EXPECT_EQ(g_gfx_state.viewport_h, c.out[3]);
        // The depth range is handed on without scaling or flipping.
        EXPECT_EQ(g_gfx_state.depth_near, 0.25f);
        EXPECT_EQ(g_gfx_state.depth_far, 0.75f);
        // Truncation and scaling apply to the back end's copy only: for the last row g_gx still
        // holds 0.9.
        EXPECT_EQ(g_gx.viewport[0], c.x) << "stored as given";
    }

    set_window(1280, 960);
    // Scissoring is turned off first, so the enabled flag below can only come from GXSetScissor.
    // The rectangle is the one from the viewport table and must map to the same pixels.
    pc_gfx_scissor_test(0);
    GXSetScissor(10, 20, 100, 50);
    EXPECT_EQ(g_gfx_state.scissor_enabled, 1);
    EXPECT_EQ(g_gfx_state.scissor_x, 20);
    EXPECT_EQ(g_gfx_state.scissor_y, 820);
    EXPECT_EQ(g_gfx_state.scissor_w, 200);
    EXPECT_EQ(g_gfx_state.scissor_h, 100);

    GXSetLineWidth(24, GX_TO_ZERO);
    EXPECT_EQ(g_gfx_state.line_width, 1.5f) << "sixteenths of a pixel";
}

// A viewport or scissor set inside an unfinished primitive takes effect at
// once, so that primitive is drawn with it.
TEST_F(GxState, ViewportDoesNotCompleteAPrimitive) {
    finished_open_triangle();
    GXSetViewport(0, 0, 320, 240, 0, 1);
    // No draw has been recorded yet, so the triangle is still open and will pick up the new
    // viewport when GXEnd submits it.
    EXPECT_TRUE(draws().empty());
    GXEnd();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].state.viewport_w, 320);
}

TEST_F(GxState, ChannelControlsFillTheirHalves) {
    const struct {
        GXChannelID id;
        int chan;
        bool color, alpha;
    } cases[] = {
        {GX_COLOR0, 0, true, false}, {GX_COLOR1, 1, true, false}, {GX_ALPHA0, 0, false, true},
        {GX_ALPHA1, 1, false, true}, {GX_COLOR0A0, 0, true, true}, {GX_COLOR1A1, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Zeroing the controls first lets the loop below tell an untouched half from a written
        // one: what the id does not name must still read 0.
        std::memset(g_gx.chan, 0, sizeof(g_gx.chan));
        GXSetChanCtrl(c.id, GX_TRUE, GX_SRC_VTX, GX_SRC_VTX, 0xA5, GX_DF_CLAMP, GX_AF_SPOT);
        for (int ch = 0; ch < 2; ch++) {
            // The id selects a channel and one or both of its halves. GX_ALPHA1, for example, must
            // fill the alpha half of channel 1 and leave the other three halves at zero.
            const bool want_color = ch == c.chan && c.color, want_alpha = ch == c.chan && c.alpha;
            EXPECT_EQ(g_gx.chan[ch][PC_GX_CHAN_COLOR].light_mask, want_color ? 0xA5 : 0);
            EXPECT_EQ(g_gx.chan[ch][PC_GX_CHAN_ALPHA].light_mask, want_alpha ? 0xA5 : 0);
            EXPECT_EQ(g_gx.chan[ch][PC_GX_CHAN_ALPHA].diff_fn, want_alpha ? GX_DF_CLAMP : 0);
            EXPECT_EQ(g_gx.chan[ch][PC_GX_CHAN_COLOR].enable, want_color ? 1 : 0);
        }
    }

    // An alpha id still replaces all four components of the channel's colour.
    GXSetChanAmbColor(GX_ALPHA0, word_color(0x44332211));
    EXPECT_FLOAT_EQ(g_gx.amb_color[0][0], 0x11 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.amb_color[0][1], 0x22 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.amb_color[0][2], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.amb_color[0][3], 0x44 / 255.0f);
    GXSetChanMatColor(GX_COLOR1A1, word_color(0xFF000000));
    EXPECT_EQ(g_gx.mat_color[1][0], 0.0f);
    EXPECT_EQ(g_gx.mat_color[1][3], 1.0f);
}

TEST_F(GxState, LightObjectsLoadIntoTheNamedHardwareLight) {
    GXLightObj light{};
    GXInitLightPos(&light, 1, 2, 3);
    GXInitLightDir(&light, 0, -1, 0);
    GXInitLightColor(&light, word_color(0x80FF4000)); // r 0x00, g 0x40, b 0xFF, a 0x80
    GXInitLightAttn(&light, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(light.pos_z, 3.0f);
    EXPECT_EQ(light.k2, 6.0f);

    // The light id is a single bit and the array index is that bit's position, so GX_LIGHT7 goes
    // to lights[7].
    GXLoadLightObjImm(&light, GX_LIGHT7);
    const PCGXLight& hw = g_gx.lights[7];
    EXPECT_EQ(hw.pos[0], 1.0f);
    EXPECT_EQ(hw.pos[2], 3.0f);
    EXPECT_EQ(hw.dir[1], -1.0f);
    EXPECT_EQ(hw.color[0], 0.0f);
    EXPECT_FLOAT_EQ(hw.color[1], 0x40 / 255.0f);
    EXPECT_EQ(hw.color[2], 1.0f);
    EXPECT_FLOAT_EQ(hw.color[3], 0x80 / 255.0f);
    // The six attenuation arguments are split in order: 1, 2, 3 go to atten_a and 4, 5, 6 to
    // atten_k, which is why atten_k starts at 4.
    EXPECT_EQ(hw.atten_a[2], 3.0f);
    EXPECT_EQ(hw.atten_k[0], 4.0f);
    // The seven other lights must keep the zero position they started with, so a load that wrote
    // to more than one light would be caught.
    for (int i = 0; i < 7; i++) EXPECT_EQ(g_gx.lights[i].pos[0], 0.0f) << "light " << i;
}

// Register 0 (GX_TEVREG0) takes a colour structure, the others the bytes of
// a 0xRRGGBBAA word.
TEST_F(GxState, TevRegistersReadTheirColourInTheirOwnByteOrder) {
    const u32 word = 0x11223344;
    GXSetTevColor(GX_TEVREG0, word_color(word));
    GXSetTevColor(GX_TEVREG1, word_color(word));
    // The names follow the index in tev_reg, which is one above the number in the GX name:
    // GX_TEVREG0 is slot 1. Both slots get the same word. Slot 1 takes the structure's r first,
    // the low byte 0x44, while slot 2 takes the top byte 0x11 of the word as red.
    const f32 reg1[4] = {0x44 / 255.0f, 0x33 / 255.0f, 0x22 / 255.0f, 0x11 / 255.0f};
    const f32 reg2[4] = {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f};
    for (int c = 0; c < 4; c++) {
        EXPECT_FLOAT_EQ(g_gx.tev_reg[1][c], reg1[c]);
        EXPECT_FLOAT_EQ(g_gx.tev_reg[2][c], reg2[c]);
    }
}

TEST_F(GxState, TevPresetsSetInputsAndPlainOperations) {
    const struct {
        GXTevMode mode;
        s32 color[4];
        s32 alpha[4];
    } cases[] = {
        {GX_MODULATE, {15, 8, 10, 15}, {7, 4, 5, 7}},
        {GX_DECAL, {10, 8, 9, 15}, {7, 7, 7, 5}},
        {GX_BLEND, {12, 10, 8, 15}, {7, 4, 5, 7}},
        {GX_REPLACE, {15, 15, 15, 8}, {7, 7, 7, 4}},
        {GX_PASSCLR, {15, 15, 15, 10}, {7, 7, 7, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The stage is first given operations, biases, scales, clamps and outputs that differ from
        // the preset's, so the checks below can pass only if GXSetTevOp resets them. This is
        // repeated for each mode, as the preceding one leaves the plain values behind.
        GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_SUB, GX_TB_ADDHALF, GX_CS_SCALE_4, GX_FALSE, GX_TEVREG2);
        GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_SUB, GX_TB_SUBHALF, GX_CS_DIVIDE_2, GX_FALSE, GX_TEVREG1);
        GXSetTevOp(GX_TEVSTAGE3, c.mode);
        const PCGXTevStage& s = g_gx.tev[3];
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(s.color_in[i], c.color[i]);
            EXPECT_EQ(s.alpha_in[i], c.alpha[i]);
        }
        EXPECT_EQ(s.color_op, GX_TEV_ADD);
        EXPECT_EQ(s.alpha_bias, GX_TB_ZERO);
        EXPECT_EQ(s.color_scale, GX_CS_SCALE_1);
        EXPECT_EQ(s.alpha_clamp, 1);
        EXPECT_EQ(s.color_out, GX_TEVPREV);
        EXPECT_EQ(s.alpha_out, GX_TEVPREV);
    }
    // The stage still holds the last preset, so a fallback to some default preset in mode 5 would
    // alter it and fail the comparison.
    const PCGXTevStage before = g_gx.tev[3];
    GXSetTevOp(GX_TEVSTAGE3, (GXTevMode)5);
    EXPECT_EQ(std::memcmp(&before, &g_gx.tev[3], sizeof(before)), 0) << "mode 5 changes nothing";
}

// The indirect setters leave a finished primitive open, so they change how it
// is drawn; GXSetTevOrder at the same point draws it first.
TEST_F(GxState, IndirectSettersReachBackIntoTheFinishedPrimitive) {
    finished_open_triangle();
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE1, GX_ITF_5, GX_ITB_ST, GX_ITM_1, GX_ITW_16, GX_ITW_32, GX_TRUE,
                     GX_TRUE, GX_ITBA_S);
    EXPECT_TRUE(draws().empty());
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    ASSERT_EQ(draws().size(), 1u);
    // The vertices were given before the indirect matrix was set, yet their draw records it: the
    // value is read when the primitive is submitted.
    EXPECT_EQ(draws()[0].tev_ind_mtx0, GX_ITM_1);

    const PCGXTevStage& s = g_gx.tev[0];
    EXPECT_EQ(s.ind_stage, 1);
    EXPECT_EQ(s.ind_format, GX_ITF_5);
    EXPECT_EQ(s.ind_bias, GX_ITB_ST);
    EXPECT_EQ(s.ind_wrap_s, GX_ITW_16);
    EXPECT_EQ(s.ind_wrap_t, GX_ITW_32);
    EXPECT_EQ(s.ind_add_prev, 1);
    EXPECT_EQ(s.ind_lod, 1);
    EXPECT_EQ(s.ind_alpha, GX_ITBA_S);
    // Going direct clears the other indirect fields along with the matrix. Stage 1 and wrap
    // GX_ITW_32 set above must both return to 0.
    GXSetTevDirect(GX_TEVSTAGE0);
    EXPECT_EQ(g_gx.tev[0].ind_mtx, GX_ITM_OFF);
    EXPECT_EQ(g_gx.tev[0].ind_stage, 0);
    EXPECT_EQ(g_gx.tev[0].ind_wrap_t, 0);
}

TEST_F(GxState, CullModeIsNoneWhileTheModelViewerAsks) {
    // The override acts inside GXSetCullMode on the value stored in g_gx, so the mode is set a
    // second time after the flag is cleared.
    g_pc_model_viewer_no_cull = 1;
    GXSetCullMode(GX_CULL_BACK);
    EXPECT_EQ(g_gx.cull_mode, GX_CULL_NONE);
    g_pc_model_viewer_no_cull = 0;
    GXSetCullMode(GX_CULL_BACK);
    EXPECT_EQ(g_gx.cull_mode, GX_CULL_BACK);
}

TEST_F(GxState, BlendFactorsMapBySide) {
    // The same number is passed for both sides. Only 2 and 3 differ by side: they mean the other
    // side's colour, so 2 is the destination colour as a source factor and the source colour as a
    // destination factor. Numbers out of range fall back to one and zero, which replaces the
    // destination.
    const struct {
        s32 gx, src, dst;
    } cases[] = {
        {0, PC_GFX_BLEND_ZERO, PC_GFX_BLEND_ZERO},
        {1, PC_GFX_BLEND_ONE, PC_GFX_BLEND_ONE},
        {2, PC_GFX_BLEND_DST_COLOR, PC_GFX_BLEND_SRC_COLOR},
        {3, PC_GFX_BLEND_INV_DST_COLOR, PC_GFX_BLEND_INV_SRC_COLOR},
        {4, PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_SRC_ALPHA},
        {5, PC_GFX_BLEND_INV_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA},
        {6, PC_GFX_BLEND_DST_ALPHA, PC_GFX_BLEND_DST_ALPHA},
        {7, PC_GFX_BLEND_INV_DST_ALPHA, PC_GFX_BLEND_INV_DST_ALPHA},
        {8, PC_GFX_BLEND_ONE, PC_GFX_BLEND_ZERO},
        {-1, PC_GFX_BLEND_ONE, PC_GFX_BLEND_ZERO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gx);
        rec_.draws.clear();
        GXSetBlendMode(GX_BM_BLEND, (GXBlendFactor)c.gx, (GXBlendFactor)c.gx, GX_LO_CLEAR);
        triangle();
        ASSERT_EQ(draws().size(), 1u);
        const PCGfxRenderState& s = draws()[0].state;
        EXPECT_EQ(s.blend_enabled, 1);
        EXPECT_EQ(s.blend_src_color, c.src);
        EXPECT_EQ(s.blend_dst_color, c.dst);
        // GX has one pair of factors, so the alpha factors must repeat the colour ones.
        EXPECT_EQ(s.blend_src_alpha, c.src);
        EXPECT_EQ(s.blend_dst_alpha, c.dst);
        EXPECT_EQ(s.blend_subtract, 0);
    }
}

TEST_F(GxState, BlendTypesTurnBlendingOnOrOff) {
    const struct {
        s32 type;
        s32 enabled; // -1: left as it was
    } cases[] = {{GX_BM_NONE, 0}, {GX_BM_LOGIC, 0}, {GX_BM_BLEND, 1}, {7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Both starting states are tried because a single one could not tell "left as it was" from
        // a fixed result: type 7 must give 0 after 0 and 1 after 1.
        for (s32 was : {0, 1}) {
            rec_.draws.clear();
            pc_gfx_blend(was);
            GXSetBlendMode((GXBlendMode)c.type, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
            triangle();
            ASSERT_EQ(draws().size(), 1u);
            EXPECT_EQ(draws()[0].state.blend_enabled, c.enabled < 0 ? was : c.enabled);
        }
    }
}

// Reverse subtract is switched off after each draw, and the next draw sets
// it again even when no blend call came in between.
TEST_F(GxState, SubtractBlendIsReappliedForEveryDraw) {
    GXSetBlendMode(GX_BM_SUBTRACT, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    triangle();
    EXPECT_EQ(g_gfx_state.blend_subtract, 0) << "back to add after the draw";
    // The draw leaves the blend bit, and no other, set behind it. That is what makes the second
    // triangle apply subtraction again after the back end went back to adding.
    EXPECT_EQ(g_gx.dirty, (u32)PC_GX_DIRTY_BLEND);
    triangle();
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    triangle();
    ASSERT_EQ(draws().size(), 3u);
    for (int i = 0; i < 2; i++) {
        const PCGfxRenderState& s = draws()[i].state;
        EXPECT_EQ(s.blend_enabled, 1) << "draw " << i;
        EXPECT_EQ(s.blend_subtract, 1) << "draw " << i;
        // The factors given with GX_BM_SUBTRACT are not used: source alpha and its inverse were
        // passed, but the draw runs with one and one.
        EXPECT_EQ(s.blend_src_color, PC_GFX_BLEND_ONE) << "draw " << i;
        EXPECT_EQ(s.blend_dst_color, PC_GFX_BLEND_ONE) << "draw " << i;
    }
    EXPECT_EQ(draws()[2].state.blend_subtract, 0);
    EXPECT_EQ(draws()[2].state.blend_src_color, PC_GFX_BLEND_SRC_ALPHA);
    // An ordinary blend draw does not mark itself for reapplication, so the dirty word ends empty.
    EXPECT_EQ(g_gx.dirty, 0u);
}

TEST_F(GxState, DepthColourMaskAndCullApplyAtTheDraw) {
    // In each row, set prepares the state and check looks at what the next draw recorded. Several
    // rows first put a different value straight into the back end, so that the test can tell an
    // applied setting from one that already happened to be there.
    const struct {
        const char* name;
        std::function<void()> set;
        std::function<void(const PCGfxRenderState&)> check;
    } cases[] = {
        {"depth compare 9 is less-or-equal",
         [] {
             pc_gfx_depth_func(PC_GFX_CMP_ALWAYS);
             GXSetZMode(GX_TRUE, (GXCompare)9, GX_FALSE);
         },
         [](const PCGfxRenderState& s) {
             EXPECT_EQ(s.depth_test, 1);
             EXPECT_EQ(s.depth_func, PC_GFX_CMP_LEQUAL);
             EXPECT_EQ(s.depth_write, 0);
         }},
        {"depth compare 8 is less-or-equal",
         [] {
             pc_gfx_depth_func(PC_GFX_CMP_ALWAYS);
             GXSetZMode(GX_TRUE, (GXCompare)8, GX_TRUE);
         },
         [](const PCGfxRenderState& s) { EXPECT_EQ(s.depth_func, PC_GFX_CMP_LEQUAL); }},
        {"depth compare greater",
         [] { GXSetZMode(GX_TRUE, GX_GREATER, GX_TRUE); },
         [](const PCGfxRenderState& s) {
             EXPECT_EQ(s.depth_func, PC_GFX_CMP_GREATER);
             EXPECT_EQ(s.depth_write, 1);
         }},
        {"depth test off still sets the write flag",
         [] {
             // This value must survive. With the depth test off the draw skips the compare
             // function, so neither the GX_ALWAYS passed below nor the less-or-equal fallback may
             // replace it.
             pc_gfx_depth_func(PC_GFX_CMP_NEVER);
             GXSetZMode(GX_FALSE, GX_ALWAYS, GX_TRUE);
         },
         [](const PCGfxRenderState& s) {
             EXPECT_EQ(s.depth_test, 0);
             EXPECT_EQ(s.depth_func, PC_GFX_CMP_NEVER) << "compare untouched";
             EXPECT_EQ(s.depth_write, 1);
         }},
        {"colour mask",
         [] {
             GXSetColorUpdate(GX_FALSE);
             GXSetAlphaUpdate(GX_TRUE);
         },
         [](const PCGfxRenderState& s) {
             EXPECT_EQ(s.color_write, 0);
             EXPECT_EQ(s.alpha_write, 1);
         }},
        {"cull front", [] { GXSetCullMode(GX_CULL_FRONT); },
         [](const PCGfxRenderState& s) { EXPECT_EQ(s.cull_mode, PC_GFX_CULL_FRONT); }},
        {"cull all", [] { GXSetCullMode(GX_CULL_ALL); },
         [](const PCGfxRenderState& s) { EXPECT_EQ(s.cull_mode, PC_GFX_CULL_ALL); }},
        {"cull 7 changes nothing",
         [] {
             // The back end is given a known mode first. An unknown GX mode must leave it there,
             // unlike an unknown depth compare, which falls back to less-or-equal.
             pc_gfx_cull(PC_GFX_CULL_BACK);
             GXSetCullMode((GXCullMode)7);
         },
         [](const PCGfxRenderState& s) { EXPECT_EQ(s.cull_mode, PC_GFX_CULL_BACK); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec_.draws.clear();
        c.set();
        triangle();
        ASSERT_EQ(draws().size(), 1u);
        c.check(draws()[0].state);
    }
}

// State is applied only when its bit is dirty: a foreign change to the back
// end survives GX draws until pc_gx_restore_after_kestro marks everything.
TEST_F(GxState, CleanStateIsNotReappliedUntilRestore) {
    GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
    GXSetCullMode(GX_CULL_BACK);
    triangle();
    // These calls go past the GX layer, so g_gx neither learns of the change nor gets a dirty bit
    // for it.
    pc_gfx_depth_func(PC_GFX_CMP_ALWAYS);
    pc_gfx_cull(PC_GFX_CULL_NONE);
    // An arbitrary non-zero program number, there to show that the restore call resets it to 0.
    g_gx.current_program = 42;
    triangle();
    pc_gx_restore_after_kestro();
    EXPECT_EQ(g_gx.current_program, 0u) << "the next draw selects its program again";
    EXPECT_EQ(g_gx.dirty, (u32)PC_GX_DIRTY_ALL);
    triangle();
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[1].state.depth_func, PC_GFX_CMP_ALWAYS);
    EXPECT_EQ(draws()[1].state.cull_mode, PC_GFX_CULL_NONE);
    EXPECT_EQ(draws()[1].mask, 0u) << "nothing changed, nothing to upload";
    // The restore only marks the state dirty. The values come from g_gx, which has kept GX_LESS
    // and GX_CULL_BACK from the start of the test.
    EXPECT_EQ(draws()[2].state.depth_func, PC_GFX_CMP_LESS);
    EXPECT_EQ(draws()[2].state.cull_mode, PC_GFX_CULL_BACK);
}

// Stage textures are rebound when the stages or the maps changed; a unit no
// stage reads holds nothing; a unit whose map has no texture (handle 0)
// keeps its previous binding; unit 0 is active after.
TEST_F(GxState, DrawBindsStageTexturesOnlyWhenTheyChanged) {
    const s32 tex_a = pc_gfx_tex_new();
    const s32 tex_b = pc_gfx_tex_new();
    const s32 other = pc_gfx_tex_new();
    GXSetNumTevStages(2);
    // The texture unit is the stage number, not the map number: stage 0 reads map 2 through unit 0
    // and stage 1 reads map 5 through unit 1.
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR0A0);
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP5, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    GXSetTevOp(GX_TEVSTAGE1, GX_MODULATE);
    // The handles are written straight into the maps, which sets no dirty bit. The draw looks at
    // them because the GXSetTevOrder calls above have already marked the stage textures.
    g_gx.texmap[2].handle = tex_a;
    g_gx.texmap[5].handle = tex_b;
    // Unit 2 gets a leftover binding that the draw has to remove, and unit 3 is left active so
    // that finding unit 0 active later proves the draw selected it.
    pc_gfx_active_unit(2);
    pc_gfx_bind(other);
    pc_gfx_active_unit(3);
    triangle();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].state.bound_texture[0], tex_a);
    EXPECT_EQ(draws()[0].state.bound_texture[1], tex_b);
    EXPECT_EQ(draws()[0].state.bound_texture[2], PC_GFX_NO_TEXTURE) << "a unit no stage reads holds nothing";
    EXPECT_EQ(draws()[0].state.active_unit, 0);

    pc_gfx_active_unit(0);
    pc_gfx_bind(other);
    triangle();
    EXPECT_EQ(draws()[1].state.bound_texture[0], other) << "clean maps are not rebound";

    // The arguments are the same as before, but the call marks its bits without comparing values,
    // so this is enough to have tex_a bound over the foreign texture.
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR0A0);
    triangle();
    EXPECT_EQ(draws()[2].state.bound_texture[0], tex_a);

    // Stage 1 still reads map 5, now without a texture. Unit 1 gets a foreign binding before the
    // draw, so the check can tell a unit that was left alone from one that was emptied or bound to
    // tex_b again.
    g_gx.texmap[5].handle = 0;
    pc_gfx_active_unit(1);
    pc_gfx_bind(other);
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP5, GX_COLOR0A0);
    triangle();
    EXPECT_EQ(draws()[3].state.bound_texture[1], other) << "a map without a texture leaves the unit";
    EXPECT_EQ(draws()[3].state.bound_texture[0], tex_a);
}

} // namespace
