// The plain shapes of the structures the manager makes from their items
// (waterfalls and their rainbows, reserved sites and a site's notice, the
// radio, the New Year boards, the event decorations, the tourney stand,
// windmills, the orange crate, the flag and the monuments; the statues' own
// test holds theirs): without models or
// skeletons of their own from the game data, each draws its own shape,
// summer and winter, and no other (the moon-viewing benches their seat's
// beside it, in the shadow list, from the skeleton's eighth joint).
#include "building_rig.h"

#include "frame/m_common_data.h"
#include "pc_settings.h"

#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

constexpr s32 kUx = 20, kUz = 20;

class PlainShapes : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
    }
    void TearDown() override {
        g_pc_settings.seamless_blocks = seamless_;
        common_data.time.season = 0;
        BuildingBench::TearDown();
    }
    s32 seamless_ = 0;
};

struct Row {
    u16 item;
    s32 shape;
    s32 part = -1;  // a shape of a part the draw hangs on a later joint
};
const Row kRows[] = {
    {0x580D, aSTR_SHAPE_FALL},        {0x580E, aSTR_SHAPE_FALL},        {0x580F, aSTR_SHAPE_FALL},
    {0x5810, aSTR_SHAPE_RESERVE},     {0x5871, aSTR_SHAPE_RESERVE},     {0x582C, aSTR_SHAPE_RADIO},
    {0x5832, aSTR_SHAPE_COUNT_BOARD}, {0x5833, aSTR_SHAPE_COUNT_CLOCK}, {0x582F, aSTR_SHAPE_MOON_STAND, aSTR_SHAPE_MOON_SEAT},
    {0x5830, aSTR_SHAPE_MOON_STAND, aSTR_SHAPE_MOON_SEAT},  {0x5836, aSTR_SHAPE_BASKET},      {0x5837, aSTR_SHAPE_BASKET},
    {0x5834, aSTR_SHAPE_BALLS},       {0x5835, aSTR_SHAPE_BALLS},       {0x583A, aSTR_SHAPE_CARP},
    {0x5841, aSTR_SHAPE_LOTUS},       {0x5838, aSTR_SHAPE_TOURNEY},     {0x5839, aSTR_SHAPE_TOURNEY},
    {0x583C, aSTR_SHAPE_WINDMILL},    {0x5840, aSTR_SHAPE_WINDMILL},    {0x5842, aSTR_SHAPE_MIKAN_BOX},
    {0x584E, aSTR_SHAPE_FLAG},        {0x5852, aSTR_SHAPE_NOTICE},
};

TEST_F(PlainShapes, EachDrawsItsOwnShapeOnceTheDiscFillsIt) {
    std::vector<Row> rows(std::begin(kRows), std::end(kRows));
    // Every monument, the skeleton kinds (clock, windmill, flower clock,
    // turbine) and the model kinds, those laid with the ground among them.
    for (u16 item = 0x5853; item <= 0x5861; item++) rows.push_back({item, aSTR_SHAPE_MONUMENT});
    FilledShapes filled;
    for (const Row& r : rows) {
        for (u8 season : {0, 3}) {
            SCOPED_TRACE(testing::Message() << std::hex << r.item << std::dec << " season " << (int)season);
            common_data.time.season = season;
            Structure_actor* s = build(r.item, kUx, kUz);
            ASSERT_NE(s, nullptr);
            std::vector<s32> want = {r.shape};
            if (r.part >= 0) want.push_back(r.part);
            EXPECT_EQ(shapes_drawn(s, play()), want);
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

// Under a rainbow each waterfall draws the rainbow's shape beside its own.
TEST_F(PlainShapes, AWaterfallUnderARainbowDrawsItsRainbowsShape) {
    FilledShapes filled;
    const f32 kept = common_data.rainbow_power;
    f32* facing = play()->billboard_mtxf.mf[2];
    const f32 kept_facing[3] = {facing[0], facing[1], facing[2]};
    facing[0] = 0.6f, facing[1] = 0.0f, facing[2] = 0.8f;
    for (f32 power : {0.0f, 0.5f}) {
        common_data.rainbow_power = power;
        for (u16 item : {0x580D, 0x580E, 0x580F}) {
            SCOPED_TRACE(testing::Message() << std::hex << item << std::dec << " power " << power);
            Structure_actor* s = build(item, kUx, kUz);
            ASSERT_NE(s, nullptr);
            const std::vector<s32> want = power > 0.0f ? std::vector<s32>{aSTR_SHAPE_FALL, aSTR_SHAPE_RAINBOW}
                                                       : std::vector<s32>{aSTR_SHAPE_FALL};
            EXPECT_EQ(shapes_drawn(s, play()), want);
            Actor_info_delete(info(), &s->actor, play());
        }
    }
    common_data.rainbow_power = kept;
    for (s32 i = 0; i < 3; i++) facing[i] = kept_facing[i];
}

}  // namespace
