// The game's display-list builders walked through the emulator over the
// recording back end: each preset, fog word and colour record reaches the
// state the game means by it.
#include "dlemu_fixture.h"

#include "graphics/m_rcp.h"

#include <gtest/gtest.h>

using namespace dlenc;

namespace {

using DlemuBuilders = dlemu_test::DlemuRecording;

TEST_F(DlemuBuilders, EveryPresetSetsItsModes) {
    for (int n = 0; n < RCP_PRESET_COUNT; n++) {
        SCOPED_TRACE(n);
        const Gfx* p = &z_gsCPModeSet_Data[n * RCP_PRESET_RECORDS];
        // The call is a nested list, so the preset has to end itself before the walk returns to
        // the end record that walk() appends. The expected modes are read from the preset's own
        // records 3 and 4, not from constants.
        EXPECT_EQ(walk({call(p)}), 0u);
        EXPECT_EQ(dlemu_class.geometry_mode, (u32)p[4].w1);
        EXPECT_EQ(dlemu_class.othermode_l, (u32)p[3].w1);
    }
}

TEST_F(DlemuBuilders, ClearListFogAndColours) {
    EXPECT_EQ(walk({call(RSP_RDP_clear_data)}), 0u);
    EXPECT_EQ(dlemu_class.geometry_mode, 0x220405u);
    EXPECT_EQ(dlemu_class.blend_color, 8u);

    Gfx fog[2];
    gfx_set_fog_nosync(fog, 0x10, 0x20, 0x30, 0x40, 996, 1000);
    Gfx prim[2];
    texture_z_light_fog_prim_bb_pal_opa(prim);
    EXPECT_EQ(walk({fog[0], fog[1], prim[0], prim[1]}), 0u);
    EXPECT_EQ(dlemu_class.fog_color, 0x10203040u);
    // For the range 996 to 1000 the multiplier is 128000 / 4 = 32000 and the offset is (500 - 996)
    // * 256 / 4 = -31744; both fit in signed 16 bits.
    EXPECT_EQ(dlemu_class.fog_multiplier, 32000);
    EXPECT_EQ(dlemu_class.fog_offset, -31744);
    EXPECT_EQ(dlemu_class.prim_color, 0xFFFFFFFFu);
    EXPECT_EQ(dlemu_class.prim_lod_frac, 0x80);
    EXPECT_EQ(dlemu_class.geometry_mode, 0x230005u);
}

TEST_F(DlemuBuilders, FadeFillColour) {
    Gfx out[2];
    Gfx* cursor = out;
    fade_rgba8888_draw(&cursor, 0xFF0000FFu);
    ASSERT_EQ(cursor, out + 2);
    EXPECT_EQ(walk({out[0]}), 0u);
    // Opaque red packs to 5-5-5-1 as 31 << 11 | 1 = 0xF801, repeated in both halves of the fill
    // word.
    EXPECT_EQ(dlemu_class.fill_color, 0xF801F801u);
}

}  // namespace
