// The debug ROM picker's background through the recording GX back end: one
// opaque quad over the whole screen in its four corner colours.
#include "gx_recording_backend.h"

#include "Ruvex/ruvex/ruvex_front.h"

#include <gtest/gtest.h>

namespace {

class PickerShade : public gx_test::GxRecording {};

// What the frame drew before the picker: a textured, lit, blended,
// culled, depth-tested and scissored state with indirect stages.
void leave_other_state() {
    GXSetViewport(10.0f, 20.0f, 100.0f, 50.0f, 0.0f, 1.0f);
    GXSetScissor(5, 5, 30, 30);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    GXSetNumChans(2);
    GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);
    GXSetNumTexGens(2);
    GXSetNumIndStages(1);
    GXSetNumTevStages(3);
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_OFF, GX_ITW_OFF, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR1A1);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    GXSetAlphaCompare(GX_NEVER, 7, GX_AOP_OR, GX_NEVER, 9);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetCullMode(GX_CULL_ALL);
}

TEST_F(PickerShade, OneOpaqueQuadOverTheScreenInItsCornerColours) {
    leave_other_state();
    RuvexFront front;
    front.pickerShade();
    ASSERT_EQ(draws().size(), 1u);
    const gx_test::Draw& d = draws()[0];
    // Top left dark green, top right black, bottom right dark blue, bottom
    // left black, each with alpha 0; y runs up from the screen's bottom.
    const struct {
        f32 x, y;
        const char* rgba;
    } corners[] = {{0, 0, "00500000"}, {640, 0, "00000000"}, {640, -480, "00005000"}, {0, -480, "00000000"}};
    ASSERT_EQ(d.verts.size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(d.verts[i].position[0], corners[i].x);
        EXPECT_FLOAT_EQ(d.verts[i].position[1], corners[i].y);
        EXPECT_EQ(gx_test::vertex_rgba(d.verts[i]), corners[i].rgba);
    }
    // Written as it is (its alpha 0 would blend it away) and whatever the
    // depth buffer holds.
    EXPECT_EQ(d.state.blend_enabled, 0);
    EXPECT_EQ(d.state.depth_test, 0);
    EXPECT_EQ(d.state.depth_write, 0);
    EXPECT_EQ(d.state.viewport_x, 0);
    EXPECT_EQ(d.state.viewport_y, 0);
    EXPECT_EQ(d.state.viewport_w, 640);
    EXPECT_EQ(d.state.viewport_h, 480);
    EXPECT_EQ(g_gx.scissor[0], 0);
    EXPECT_EQ(g_gx.scissor[1], 0);
    EXPECT_EQ(g_gx.scissor[2], 640);
    EXPECT_EQ(g_gx.scissor[3], 480);
    EXPECT_EQ(g_gx.cull_mode, GX_CULL_NONE);
    // One stage passing the vertex colour of channel 0, no texture, no
    // indirect step, no light, every pixel kept.
    EXPECT_EQ(g_gx.num_tev_stages, 1);
    EXPECT_EQ(g_gx.num_tex_gens, 0);
    EXPECT_EQ(g_gx.num_ind_stages, 0);
    EXPECT_EQ(g_gx.num_chans, 1);
    EXPECT_EQ(g_gx.tev[0].tex_map, GX_TEXMAP_NULL);
    EXPECT_EQ(g_gx.tev[0].tex_coord, GX_TEXCOORD_NULL);
    EXPECT_EQ(g_gx.tev[0].channel, GX_COLOR0A0);
    EXPECT_EQ(g_gx.tev[0].ind_stage, GX_INDTEXSTAGE0);
    EXPECT_EQ(g_gx.tev[0].ind_mtx, GX_ITM_OFF);
    EXPECT_EQ(g_gx.tev[0].color_in[3], GX_CC_RASC) << "passes the colour";
    EXPECT_EQ(g_gx.chan[0][0].enable, 0);
    EXPECT_EQ(g_gx.chan[0][0].mat_src, GX_SRC_VTX);
    EXPECT_EQ(g_gx.alpha_comp0, GX_ALWAYS);
    EXPECT_EQ(g_gx.alpha_comp1, GX_ALWAYS);
    // The view and the orthographic projection put the quad's corners on
    // the screen's: the top left at clip (-1, 1), the bottom right at (1, -1).
    EXPECT_EQ(g_gx.proj_type, 1);
    const struct {
        f32 x, y, cx, cy;
    } clip[] = {{0, 0, -1, 1}, {640, -480, 1, -1}};
    for (const auto& c : clip) {
        const f32(&m)[3][4] = g_gx.pos_mtx[g_gx.cur_mtx];
        f32 eye[4];
        for (s32 r = 0; r < 3; r++) eye[r] = m[r][0] * c.x + m[r][1] * c.y + m[r][3];
        eye[3] = 1.0f;
        f32 out[2];
        for (s32 r = 0; r < 2; r++) {
            out[r] = 0.0f;
            for (s32 k = 0; k < 4; k++) out[r] += g_gx.proj[r][k] * eye[k];
        }
        EXPECT_NEAR(out[0], c.cx, 1e-5f) << c.x;
        EXPECT_NEAR(out[1], c.cy, 1e-5f) << c.y;
    }
}

}  // namespace
