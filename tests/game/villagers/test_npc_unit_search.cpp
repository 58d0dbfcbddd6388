// Where an NPC may stand: the unit tests and the block searches on a one-block
// field whose units are all blocked except those a case opens.
#include "villagers/m_npc_unit_search.h"
#include "field_builder.h"
#include "scripted_rand.h"
#include "collision/m_collision_bg.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace terrain_test;

namespace {

constexpr u16 kBlocked = 0x5000;  // an item no NPC stands on

// The middle of part k of n equal parts, so rounding cannot push the draw into a neighbouring
// part: pick(1, 3) is 0.5.
f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

// An attribute the ordinary test accepts and one it refuses.
u32 placeable_attr() {
    // Attribute 3 is left out because the hard test refuses it, and the loop stops at 7 because
    // that is the highest one the hard test accepts.
    for (u32 a = 0; a < 8; a++)
        if (a != 3 && mCoBG_Attr2CheckPlaceNpc(a)) return a;
    return 0;
}
u32 unplaceable_attr() {
    for (u32 a = 0; a < 64; a++)
        if (!mCoBG_Attr2CheckPlaceNpc(a)) return a;
    return 63;
}

class NpcUnitSearch : public ::testing::Test {
protected:
    // Starts from a flat block with an accepted attribute and an item on each unit, so a search
    // can find just the units a case opens.
    NpcUnitSearch() : field_(1, 1, flat(placeable_attr(), 0)) {
        for (s32 z = 0; z < 16; z++)
            for (s32 x = 0; x < 16; x++) field_.item(x, z, kBlocked);
    }
    void open(std::initializer_list<std::pair<s32, s32>> units) {
        for (const auto& u : units) field_.item(u.first, u.second, 0);
    }
    FieldBuilder field_;
};

TEST_F(NpcUnitSearch, NearestTheCentreReplacesOnlyWhenCloserOnBothAxes) {
    // Units are met row by row. (5, 8) comes before (8, 8) in the same row, and the later one
    // loses because it is no closer in z; from (3, 3) to (8, 8) both distances shrink, so the
    // later one wins.
    struct Case {
        std::vector<std::pair<s32, s32>> units;
        s32 x, z;
    } cases[] = {
        {{{5, 8}, {8, 8}}, 5, 8},  // (8, 8) is closer in x only
        {{{3, 3}, {8, 8}}, 8, 8},
        {{{8, 3}, {5, 8}}, 8, 3},  // (5, 8) is closer in z only
        {{{15, 15}}, 15, 15},
    };
    for (const Case& c : cases) {
        // The cases share one field, so the units opened by the case before are blocked again
        // first.
        for (s32 z = 0; z < 16; z++)
            for (s32 x = 0; x < 16; x++) field_.item(x, z, kBlocked);
        for (const auto& u : c.units) field_.item(u.first, u.second, 0);
        s32 x = -1, z = -1;
        EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, 0), 1);
        EXPECT_EQ(x, c.x) << c.units.size() << " units";
        EXPECT_EQ(z, c.z);
    }
}

TEST_F(NpcUnitSearch, HardSearchNeedsFlatGroundAndAnAcceptedAttribute) {
    open({{8, 8}, {6, 6}, {4, 4}});
    // (8, 8) and (6, 6) lie nearer the centre than (4, 4), so the result (4, 4) shows that the
    // slope and attribute 3 were passed over.
    field_.set(8, 8, unit(placeable_attr(), 2, 2, 2, 3, 2));  // one corner higher
    field_.set(6, 6, flat(3, 0));
    s32 x = -1, z = -1;
    ASSERT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, 0), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(z, 4);
    // Nothing qualifies: the outputs stay as they were.
    field_.item(4, 4, kBlocked);
    x = z = 77;
    EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, 0), 0);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(z, 77);
}

TEST_F(NpcUnitSearch, MarginsOutsideTheirRangeFindNothing) {
    // (0, 0) is open, so a margin of -1 treated like 0 would find a unit.
    open({{0, 0}, {0, 5}, {1, 1}});
    for (s32 margin : {-1, 10, 16}) {
        s32 x = -1, z = -1;
        EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, margin), 0) << margin;
        EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hide_hard_area(&x, &z, 0, 0, margin), 0) << margin;
        EXPECT_EQ(mNpc_GetMakeUtNuminBlock_area(&x, &z, 0, 0, margin), 0) << margin;
    }
    // The margin keeps the border out of the scan.
    s32 x = -1, z = -1;
    EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, 1), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 1);
    field_.item(1, 1, kBlocked);
    EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, 1), 0);
    EXPECT_EQ(mNpc_GetMakeUtNuminBlock_hard_area(&x, &z, 0, 0, 0), 1);
    EXPECT_EQ(z, 0) << "(0, 5) is nearer in z only: (0, 0), found first, stays";
}

TEST_F(NpcUnitSearch, RandomSearchTakesTheDrawnUnitInRowOrder) {
    open({{9, 5}, {3, 2}, {1, 5}});
    const std::pair<s32, s32> order[] = {{3, 2}, {1, 5}, {9, 5}};
    for (s32 k = 0; k < 3; k++) {
        // The draws 1/6, 1/2 and 5/6 pick candidates 0, 1 and 2 of three. The order is by row and
        // then by column, not the order in which the units were opened.
        scripted_rand::Script draw({pick(k, 3)});
        s32 x = -1, z = -1;
        EXPECT_EQ(mNpc_GetMakeUtNuminBlock(&x, &z, 0, 0), 1);
        EXPECT_EQ(x, order[k].first) << k;
        EXPECT_EQ(z, order[k].second) << k;
        EXPECT_EQ(draw.draws(), 1);
    }
    // A unit whose attribute refuses NPCs is no candidate.
    field_.set(3, 2, flat(unplaceable_attr(), 0));
    field_.set(9, 5, flat(unplaceable_attr(), 0));
    // One candidate is left, so even a draw of 0.99 gives index 0.
    scripted_rand::Script draw({0.99f});
    s32 x = -1, z = -1;
    EXPECT_EQ(mNpc_GetMakeUtNuminBlock(&x, &z, 0, 0), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 5);
}

TEST_F(NpcUnitSearch, AroundAUnitTriesItsRingInOrderAndNeverTheBorder) {
    for (s32 z = 0; z < 16; z++)
        for (s32 x = 0; x < 16; x++) field_.item(x, z, 0);
    // The ring goes: the unit itself, x + 1, x - 1, then the row z + 1 and the row z - 1, each in
    // the order x, x + 1, x - 1. It stays centred on the given unit even at the border: from (15,
    // 8) with (14, 8) blocked the next inner unit is (14, 9), not (13, 8).
    struct Case {
        s32 ux, uz;
        std::vector<std::pair<s32, s32>> blocked;
        s32 x, z;
    } cases[] = {
        {5, 5, {}, 5, 5},
        {5, 5, {{5, 5}}, 6, 5},
        {5, 5, {{5, 5}, {6, 5}, {4, 5}}, 5, 6},
        {5, 5, {{5, 5}, {6, 5}, {4, 5}, {5, 6}, {6, 6}, {4, 6}, {5, 4}, {6, 4}}, 4, 4},
        {0, 0, {}, 1, 1},
        {15, 15, {}, 14, 14},
        {15, 8, {{14, 8}}, 14, 9},
    };
    for (const Case& c : cases) {
        for (const auto& b : c.blocked) field_.item(b.first, b.second, kBlocked);
        s32 x = -1, z = -1;
        EXPECT_EQ(mNpc_GetMakeUtNuminBlock33(&x, &z, c.ux, c.uz, 0, 0), 1);
        EXPECT_EQ(x, c.x) << c.ux << "," << c.uz;
        EXPECT_EQ(z, c.z) << c.ux << "," << c.uz;
        for (const auto& b : c.blocked) field_.item(b.first, b.second, 0);
    }
    // The border alone is open: nothing is found.
    for (s32 z = 1; z < 15; z++)
        for (s32 x = 1; x < 15; x++) field_.item(x, z, kBlocked);
    s32 x = -1, z = -1;
    EXPECT_EQ(mNpc_GetMakeUtNuminBlock33(&x, &z, 0, 0, 0, 0), 0);
}

TEST_F(NpcUnitSearch, AttributeThreeFailsOnlyTheHardTest) {
    for (u8 attr = 0; attr < 12; attr++) {
        const s32 hard = mNpc_CheckNpcSet_fgcol_hard(0, attr);
        EXPECT_EQ(hard, attr <= 7 && attr != 3 ? 1 : 0) << +attr;
        EXPECT_EQ(mNpc_CheckNpcSet_fgcol(0, attr), mCoBG_Attr2CheckPlaceNpc(attr)) << +attr;
        EXPECT_EQ(mNpc_CheckNpcSet_fgcol_hard(kBlocked, attr), 0) << +attr;
    }
    // The unit form reads the block's item and attribute.
    open({{2, 3}});
    EXPECT_EQ(mNpc_CheckNpcSet(0, 0, 2, 3), 1);
    // The swapped pair is still blocked, so x and z mixed up would show here.
    EXPECT_EQ(mNpc_CheckNpcSet(0, 0, 3, 2), 0);
    EXPECT_EQ(mNpc_CheckNpcSet(1, 0, 2, 3), 0) << "no such block";
}

}  // namespace
