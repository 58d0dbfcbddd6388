// The command words game code writes straight into its display lists, as
// literal numbers rather than through the test encoders: each must reach the
// handler and the state the game means by it.
#include "dlemu_fixture.h"

#include "gx_recording_backend.h"
#include "pc_gx_texture.h"
#include "sdk/mtx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace dlenc;

namespace {

using DlemuGameWords = dlemu_test::DlemuRecording;

TEST_F(DlemuGameWords, SegmentsCallsBranchesAndSyncs) {
    // Segments 8, 9 and 10 as the scene draws set them, then a call through
    // segment 8 and a branch through segment 9.
    List sub;
    Gfx* callee = sub.add({raw(0xFB000000u, 0x11223344u), raw(0xDF000000u, 0)});
    Gfx* branched = sub.add({raw(0xFB000000u, 0x55667788u), raw(0xDF000000u, 0)});
    const u64 seg8 = ptr(callee);
    const u64 seg9 = ptr(branched);
    const u32 errors = walk({raw(0xDB060020u, seg8), raw(0xDB060024u, seg9), raw(0xDB060028u, 0x12345678u),
                             raw(0xE7000000u, 0), raw(0xE0000000u, 0), raw(0xE9000000u, 0),
                             raw(0xDE000000u, 0x08000000u), raw(0xDE010000u, 0x09000000u),
                             // Never reached: the branch does not come back.
                             raw(0xFB000000u, 0xDEADBEEFu)});
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(dlemu_class.segment_table[8], seg8);
    EXPECT_EQ(dlemu_class.segment_table[9], seg9);
    EXPECT_EQ(dlemu_class.segment_table[10], 0x12345678u);
    EXPECT_EQ(dlemu_class.env_color, 0x55667788u);
}

TEST_F(DlemuGameWords, SegmentsElevenToThirteenFollowTheSameWords) {
    // The shop rooms' floors set segments 8-12 and the skeletons segment
    // 13 with the words 0xDB060020 + 4 x (segment - 8).
    List sub;
    const u64 base = ptr(sub.add({raw(0xDF000000u, 0)}));
    EXPECT_EQ(walk({raw(0xDB060020u, base + 16 * 8), raw(0xDB060024u, base + 16 * 9), raw(0xDB060028u, base + 16 * 10),
                    raw(0xDB06002Cu, base + 16 * 11), raw(0xDB060030u, base + 16 * 12),
                    raw(0xDB060034u, base + 16 * 13)}),
              0u);
    for (u32 seg = 8; seg <= 13; seg++) EXPECT_EQ(dlemu_class.segment_table[seg], base + 16 * seg) << seg;
    EXPECT_EQ(dlemu_class.segment_table[14], 0u);
    EXPECT_EQ(dlemu_class.segment_table[7], 0u);
}

TEST_F(DlemuGameWords, MatrixLoadAndMultiplyOnTheModelView) {
    // The matrices come from the console matrix library as the game makes
    // them: translation (1, 2, 3), then a scale by 2 multiplied in.
    TarnMtx t, s;
    guTranslate(&t, 1.0f, 2.0f, 3.0f);
    guScale(&s, 2.0f, 2.0f, 2.0f);
    walk({raw(0xDA380003u, ptr(&t))});
    ASSERT_EQ(dlemu_class.mtx_level, 0);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][0][0], 1.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][0][3], 1.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][1][3], 2.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][2][3], 3.0f);

    // Multiplying applies the new matrix in the loaded one's local space and
    // pushes nothing.
    walk({raw(0xDA380001u, ptr(&s))});
    ASSERT_EQ(dlemu_class.mtx_level, 0);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][0][0], 2.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][1][1], 2.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][0][3], 1.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][2][3], 3.0f);
}

TEST_F(DlemuGameWords, ColourModeAndSpecialWords) {
    dlemu_class.othermode_l = 0x5;
    walk({raw(0xFA000080u, 0xFFFFFFFFu),  // primitive colour, LOD fraction 0x80
          raw(0xFB000000u, 0x00FF9BFFu),  // environment colour
          raw(0xE200001Cu, 0x00552078u),  // render mode: bits 3-31 replaced
          raw(0xD9000000u, 0x00020000u),  // geometry mode: clear all, set lighting
          raw(0xCE000000u, 144),          // texture edge alpha
          raw(0xD5020001u, 0)});          // texture coordinates without the half-texel shift
    EXPECT_EQ(dlemu_class.prim_color, 0xFFFFFFFFu);
    EXPECT_EQ(dlemu_class.prim_lod_frac, 0x80);
    EXPECT_EQ(dlemu_class.env_color, 0x00FF9BFFu);
    EXPECT_EQ(dlemu_class.othermode_l, 0x00552078u | 0x5u);
    EXPECT_EQ(dlemu_class.geometry_mode, 0x00020000u);
    EXPECT_EQ(dlemu_class.texedge_alpha, 144);
    EXPECT_EQ(dlemu_class.texrect_adjust, 1);
    walk({raw(0xD5020000u, 0)});
    EXPECT_EQ(dlemu_class.texrect_adjust, 0);
}

TEST_F(DlemuGameWords, SixteenColourPaletteIntoEachSlot) {
    // 0xF0804010 + (slot << 16): a 16-entry palette already in GX order.
    std::vector<u16> pal(16 * 10);
    for (size_t i = 0; i < pal.size(); i++) pal[i] = (u16)(0x8000 | i);
    for (u32 slot = 0; slot < 10; slot++) {
        SCOPED_TRACE(slot);
        const u16* p = pal.data() + 16 * slot;
        walk({raw(0xF0804010u + (slot << 16), ptr(p))});
        EXPECT_EQ(dlemu_class.tlut_src[slot], p);
        EXPECT_EQ(g_gx.tlut[slot].data, p);
        EXPECT_EQ(g_gx.tlut[slot].count, 16);
        EXPECT_EQ(g_gx.tlut[slot].format, GX_TL_RGB5A3);
        EXPECT_EQ(g_gx.tlut[slot].big_endian, 0);
    }
}

}  // namespace
