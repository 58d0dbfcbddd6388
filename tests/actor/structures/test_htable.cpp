// The harvest festival's tables: raised ground, the fork on the third
// table and the clip through which the player's pick-up takes it.
#include "actor/structures/ac_htable.h"
#include "building_rig.h"
#include "structure_bench.h"
#include "frame/m_common_data.h"

#include <cstring>
#include "player_records/m_private_types.h"

using structure_bench::centre;
using structure_bench::rec;

namespace {

// Adds to the building bench a cleared player record, whose pockets decide whether a fork is laid,
// and an empty clip slot. Both globals are reset on the way out so that no pointer outlives the
// test.
class Htable : public building_rig::BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        std::memset(&Save_Get(private_info)[0], 0, sizeof(Private_info));
        common_data.now_private = &Save_Get(private_info)[0];
        CLIP(CLIP_HTABLE) = nullptr;
    }
    void TearDown() override {
        common_data.now_private = nullptr;
        CLIP(CLIP_HTABLE) = nullptr;
        BuildingBench::TearDown();
    }
    // Reads the slot afresh at each call, because tables fill and empty it during a test.
    Htable_clip* clip() { return static_cast<Htable_clip*>(CLIP(CLIP_HTABLE)); }
};

// Angles fall into eight sectors of 0x2000 centred on the directions, lower edge included: 0xF000
// still looks along +z, while 0x1000 already gives the diagonal. Try 1 turns one sector up and try
// 2 one sector down; other tries leave the unit alone.
TEST_F(Htable, LookAtUnitsBySector) {
    struct {
        u16 angle;
        s32 try_index;
        s32 dx, dz;
    } cases[] = {
        {0x0000, 0, 0, 1},  {0x4000, 0, 1, 0},  {0x8000, 0, 0, -1}, {0xC000, 0, -1, 0}, {0xF000, 0, 0, 1},
        {0x4000, 1, 1, -1}, {0x4000, 2, 1, 1},  {0x0000, 2, -1, 1}, {0x1000, 0, 1, 1},  {0x4000, 3, 0, 0},
        {0x4000, -1, 0, 0},
    };
    for (const auto& c : cases) {
        s32 ux = 10, uz = 10;
        aHTBL_GetPlayerLookAtUnit(&ux, &uz, static_cast<s16>(c.angle), c.try_index);
        EXPECT_EQ(ux - 10, c.dx) << std::hex << c.angle << " " << c.try_index;
        EXPECT_EQ(uz - 10, c.dz) << std::hex << c.angle << " " << c.try_index;
    }
}

TEST_F(Htable, TheThirdTableLaysTheForkAndPublishesItsClip) {
    Structure_actor* a = build(0x5846, 35, 50);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(clip(), nullptr) << "only the third table has a clip";
    EXPECT_EQ(rec().offsets.size(), 9u);
    // Drops the first table's offsets, so the next count covers the third table alone.
    rec().clear();
    Structure_actor* t = build(0x5848, 40, 56);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(rec().offsets.size(), 6u) << "three columns by two rows";
    EXPECT_FLOAT_EQ(rec().offsets[0].pos.z, centre(40, 56).z);
    EXPECT_EQ(item_at(41, 57), aHTBL_FORK);
    ASSERT_NE(clip(), nullptr);
    EXPECT_EQ(clip()->search_pickup_item, aHTBL_SearchPickUpItemLayer2);
    EXPECT_FLOAT_EQ(clip()->top_pos.x, centre(41, 57).x);
    EXPECT_FLOAT_EQ(clip()->top_pos.z, centre(41, 57).z);
    EXPECT_EQ(clip()->countdown, 0);
    EXPECT_FLOAT_EQ(t->actor.world.position.z, centre(40, 56).z + 20.0f);

    // The pick-up looks at the unit in front first; two units off, no try reaches.
    player(centre(41, 56), 0);
    EXPECT_EQ(aHTBL_SearchPickUpItemLayer2(play()), aHTBL_FORK);
    player(centre(40, 57), 0x4000);
    EXPECT_EQ(aHTBL_SearchPickUpItemLayer2(play()), aHTBL_FORK);
    // From (41, 55) the tries reach row 56 at most, one short of the fork at (41, 57).
    player(centre(41, 55), 0);
    EXPECT_EQ(aHTBL_SearchPickUpItemLayer2(play()), 0);
    player(centre(41, 58), 0);
    EXPECT_EQ(aHTBL_SearchPickUpItemLayer2(play()), 0) << "facing away";

    // The pick-up jump: the top is cleared on its second frame.
    t->actor.move(&t->actor, play());
    EXPECT_EQ(item_at(41, 57), aHTBL_FORK);
    // The countdown drops by one per move and the top is cleared when it reaches 0. The move
    // before showed that a countdown already at 0 clears nothing.
    clip()->countdown = 2;
    t->actor.move(&t->actor, play());
    EXPECT_EQ(item_at(41, 57), aHTBL_FORK);
    EXPECT_EQ(clip()->countdown, 1);
    t->actor.move(&t->actor, play());
    EXPECT_EQ(item_at(41, 57), 0xFFFF);
    EXPECT_EQ(clip()->countdown, 0);

    aHTBL_actor_dt(&t->actor, play());
    EXPECT_EQ(clip(), nullptr);
}

TEST_F(Htable, NoForkForAPlayerWhoHasOneAndNoSecondClip) {
    // Two separate conditions in one test: a fork in a pocket stops the laying of another, and a
    // slot already filled by another clip is neither replaced nor emptied.
    Save_Get(private_info)[0].pockets[3] = aHTBL_FORK;
    Htable_clip other{};
    CLIP(CLIP_HTABLE) = &other;
    Structure_actor* t = build(0x5848, 40, 56);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(item_at(41, 57), 0);
    EXPECT_EQ(clip(), &other);
    aHTBL_actor_dt(&t->actor, play());
    EXPECT_EQ(clip(), &other) << "a table leaves a clip it did not fill";
}

}  // namespace
