// The furniture behaviours' shared helpers: the palette morph of a lit
// miniature and the two-tile scroll.
#include "room_fixture.h"
#include "actor/furniture/ac_ftr_common.h"
#include "frame/graph.h"
#include "frame/m_play.h"

using namespace room_test;

namespace {

// Packs five bits a channel with the flag in bit 15; rgb(31, 0, 0) is 0x7C00. The channels are not
// masked, so a value above 31 would spill into its neighbour.
u16 rgb(u16 r, u16 g, u16 b, bool flag = false) { return (u16)((flag ? 0x8000 : 0) | (r << 10) | (g << 5) | b); }

class FtrCommon : public RoomFixture {};

}  // namespace

TEST(FtrMorph, ABuiltPieceShowsItsStateAtOnceThenFadesInTenCalls) {
    u16 off[16], on[16], out[16];
    for (s32 i = 0; i < 16; i++) {
        // The flag is set on odd entries here and on even ones in the lit palette. They differ in
        // every entry, so the output shows which palette its flag came from.
        off[i] = rgb((u16)i, 0, 31, i & 1);
        on[i] = rgb(31, (u16)(2 * i), 0, !(i & 1));
    }
    Ftr_record r{};
    r.switch_on = 1;
    // The constructor helper jumps straight to the end the switch names, 1.0 or 0.0; only the
    // per-call helper below fades.
    fFTR_MorphHousepaletteCt(out, off, on, &r);
    EXPECT_EQ(r.fwork0, 1.0f);
    for (s32 i = 0; i < 16; i++) EXPECT_EQ(out[i], (u16)((on[i] & 0x7FFF) | (off[i] & 0x8000))) << i;
    r.switch_on = 0;
    fFTR_MorphHousePalette(out, off, on, &r);
    EXPECT_NEAR(r.fwork0, 0.9f, 1e-6f) << "the first step is already 0.1 along";
    for (s32 call = 2; call <= 9; call++) {
        // With no output palette the call still moves the ratio, so a fade can be stepped without
        // writing colours.
        fFTR_MorphHousePalette(nullptr, off, on, &r);
        EXPECT_GT(r.fwork0, 0.0f) << call;
    }
    fFTR_MorphHousePalette(out, off, on, &r);
    // Compared exactly: repeated steps of 0.1 leave a rounding remainder in a float, so the ratio
    // has to be stopped at the bound itself.
    EXPECT_EQ(r.fwork0, 0.0f) << "reached on the tenth call, never past";
    for (s32 i = 0; i < 16; i++) EXPECT_EQ(out[i], off[i]) << i;
    fFTR_MorphHousePalette(out, off, on, &r);
    EXPECT_EQ(r.fwork0, 0.0f);
    // And back up: never past 1.0.
    r.switch_on = 1;
    for (s32 call = 1; call <= 10; call++) fFTR_MorphHousePalette(nullptr, off, on, &r);
    EXPECT_EQ(r.fwork0, 1.0f);
    r.switch_on = 0;
    fFTR_MorphHousepaletteCt(out, off, on, &r);
    EXPECT_EQ(r.fwork0, 0.0f);
}

TEST(FtrMorph, ChannelsTruncateAndTheFlagComesFromTheOffPalette) {
    struct Case {
        f32 ratio;  // before the call; the call steps it toward the switch
        u8 on_switch;
        u16 a, b;  // off and on channel values
        u16 want;
    } cases[] = {
        {0.6f, 0, 0, 31, 15},   // 0.5 after the step: 15.5 truncates to 15
        {0.4f, 1, 0, 31, 15},
        {0.6f, 0, 31, 0, 15},   // 15.5 down from 31
        {0.2f, 0, 0, 25, 2},    // 0.1: 2.5
        {0.0f, 1, 30, 1, 27},   // 0.1: 27.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.a << "->" << c.b);
        u16 off[16], on[16], out[16];
        for (s32 i = 0; i < 16; i++) {
            // Green carries the two values the other way round from red and blue, so one call
            // checks a rising and a falling channel together.
            off[i] = rgb(c.a, c.b, c.a, i % 3 == 0);
            on[i] = rgb(c.b, c.a, c.b, i % 3 != 0);
        }
        Ftr_record r{};
        // The ratio is set by hand, since the Ct helper would put it at 0 or 1 and no case could
        // start in between.
        r.fwork0 = c.ratio;
        r.switch_on = c.on_switch;
        fFTR_MorphHousePalette(out, off, on, &r);
        // Uses the ratio as the call left it, after its step. For 0 to 25 at 0.2 the step gives
        // 0.1: red is 2.5, cut to 2, and green is 22.5, cut to 22.
        const u16 other = (u16)(((f32)c.a - (f32)c.b) * r.fwork0 + (f32)c.b) & 31;
        for (s32 i = 0; i < 16; i++) {
            EXPECT_EQ((out[i] >> 10) & 31, c.want) << i;
            EXPECT_EQ(out[i] & 31, c.want) << i;
            EXPECT_EQ((out[i] >> 5) & 31, other) << i;
            EXPECT_EQ(out[i] & 0x8000, off[i] & 0x8000) << i;
        }
    }
}

// A made piece takes the play's counter and a preview takes the game's; the last argument is added
// to either. The built piece is thus at 103 and the preview at 253.
TEST_F(FtrCommon, ScrollsOfBuiltPiecesStandStillUnderASubmenu) {
    Ftr_record built{}, preview{};
    built.made = 1;
    preview.made = 0;
    play()->frame_counter = 100;
    play()->game.frame_counter = 250;
    struct Want {
        const Ftr_record* r;
        s32 frame;
    } wants[] = {{&built, 100 + 3}, {&preview, 250 + 3}};
    for (const Want& w : wants) {
        const Gfx* list = fFTR_GetTwoTileGfx(32, 16, 1, 2, 64, 32, -3, 0, play(), w.r, 3);
        ASSERT_NE(list, nullptr);
        const s32 f = w.frame;
        // Offsets run against the scroll and keep 13 bits, so a negative one wraps: speed 1 at
        // frame 103 gives 8192 - 103 = 8089.
        const u32 x1 = (u32)(-(1 * f)) & 0x1FFF, y1 = (u32)(-(2 * f)) & 0x1FFF;
        const u32 x2 = (u32)(3 * f) & 0x1FFF;
        EXPECT_EQ((u32)list[0].w0, 0xF2000000u | (x1 << 11) | 31u);
        EXPECT_EQ((u32)list[0].w1, 0x80000000u | (y1 << 11) | 15u);
        EXPECT_EQ((u32)list[1].w0, 0xF2000000u | (x2 << 11) | 63u);
        EXPECT_EQ((u32)list[1].w1, 0x80000000u | 0x1000000u | 31u);
    }
    // A frame under the submenu: the play's counter stands, the game's runs.
    play()->game.frame_counter++;
    // The built piece still stands at 103 while the preview has gone from 253 to 254.
    const Gfx* a = fFTR_GetTwoTileGfx(32, 16, 1, 2, 64, 32, -3, 0, play(), &built, 3);
    EXPECT_EQ((u32)a[0].w0, 0xF2000000u | (((u32)-103 & 0x1FFF) << 11) | 31u);
    const Gfx* b = fFTR_GetTwoTileGfx(32, 16, 1, 2, 64, 32, -3, 0, play(), &preview, 3);
    EXPECT_EQ((u32)b[0].w0, 0xF2000000u | (((u32)-254 & 0x1FFF) << 11) | 31u);
}
