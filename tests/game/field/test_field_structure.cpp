// Structures on the item layer (footprints placed and removed) and the
// names of reserve plots.
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "field/m_field_reserve.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using terrain_test::FieldBuilder;

class FieldStructure : public ::testing::Test {
protected:
    void TearDown() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    }
    static Item_no* saved(s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * 5 + (bx - 1)]; }
};

// Which units of a 16 x 16 grid differ from the filler 0x0804 (a tree).
std::vector<std::pair<s32, Item_no>> changed(const Item_no* g) {
    std::vector<std::pair<s32, Item_no>> out;
    for (s32 u = 0; u < 256; u++)
        if (g[u] != 0x0804) out.push_back({u, g[u]});
    return out;
}
using Units = std::vector<std::pair<s32, Item_no>>;

TEST_F(FieldStructure, FootprintsPlacedAndRemovedOutdoors) {
    struct Case {
        u16 number;
        s32 ux, uz, mode;
        s32 answer;
        Units units;
    } cases[] = {
        // Set type 5 at the corner: only the cells inside the block.
        {0x5804, 0, 0, 0, 1, {{0, 0x5804}, {1, 0xFFFF}, {16, 0xFFFF}, {17, 0xFFFF}}},
        // Set type 1: the number and one blocker east; removal clears both.
        {0x5845, 4, 4, 0, 1, {{68, 0x5845}, {69, 0xFFFF}}},
        {0x5845, 4, 4, 1, 1, {{68, 0}, {69, 0}}},
        // Set type 6 stands in the north row of its footprint.
        {0x582D, 7, 7, 0, 1, {{102, 0xFFFF}, {103, 0x582D}, {104, 0xFFFF}, {118, 0xFFFF}, {119, 0xFFFF},
                              {120, 0xFFFF}, {134, 0xFFFF}, {135, 0xFFFF}, {136, 0xFFFF}}},
        // Unit x 15, not placeable (14), outside the table on both sides.
        {0x5845, 15, 4, 0, 0, {}},
        {0x5800, 4, 4, 0, 0, {}},
        {0x57FF, 4, 4, 0, 0, {}},
        {0x5872, 4, 4, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.number << " mode " << c.mode);
        FieldBuilder field(2, 1);
        Item_no* g = field.block_info(1, 0).fg_top;
        for (s32 u = 0; u < 256; u++) g[u] = 0x0804;
        field.info().fg_update = 0;
        EXPECT_EQ(mFI_SetFGStructure_common(c.number, 1, 0, c.ux, c.uz, c.mode), c.answer);
        EXPECT_EQ(changed(g), c.units);
        EXPECT_EQ(field.info().fg_update, c.answer);
    }
}

// Indoors the structure goes to the saved town grid; removing a set-type-7
// structure leaves the block's fresh reserve sign; numbers outside the table
// are refused there too.
TEST_F(FieldStructure, SavedGridIndoorsAndTheReserveSignOnRemoval) {
    FieldBuilder field(1, 1);
    field.id(0x1000);
    Item_no* g = saved(2, 3);
    EXPECT_EQ(mFI_SetFGStructure_common(0x5853, 2, 3, 5, 5, 0), 1);
    EXPECT_EQ(g[5 * 16 + 5], 0x5853);
    EXPECT_EQ(mFI_SetFGStructure_common(0x5872, 2, 3, 8, 8, 0), 0);
    EXPECT_EQ(mFI_SetFGStructure_common(0x5853, 0, 3, 5, 5, 0), 0) << "block x 0 has no saved grid";
    {
        scripted_rand::Script s({0.0f, 0.0f});
        EXPECT_EQ(mFI_SetFGStructure_common(0x5853, 2, 3, 5, 5, 1), 1);
    }
    EXPECT_EQ(g[5 * 16 + 5], 0x5813) << "group 1, variant 0: group 0 needs a river block";
    EXPECT_EQ(g[4 * 16 + 4], 0);
}

TEST_F(FieldStructure, ReserveNamesAtStart) {
    mFI_town_block_kind[2 * 7 + 1] = 0x80;  // block (1, 2) holds the river
    saved(1, 1)[0] = 0x5810;                 // row 1 is never named
    saved(1, 2)[3] = 0x5810;
    saved(1, 2)[9] = 0x5810;
    saved(2, 2)[0] = 0x5810;
    for (s32 x = 3; x <= 5; x++) saved(x, 3)[1] = 0x5810;
    saved(1, 4)[1] = 0x5810;
    saved(2, 4)[1] = 0x5810;
    mFM_RenewalReserve();
    EXPECT_EQ(saved(1, 1)[0], 0x5810);
    EXPECT_EQ(saved(1, 2)[3], 0x5810) << "group 0 in a river block";
    EXPECT_EQ(saved(1, 2)[9], 0x5813);
    EXPECT_EQ(saved(2, 2)[0], 0x5816);
    EXPECT_EQ(saved(3, 3)[1], 0x5819);
    EXPECT_EQ(saved(4, 3)[1], 0x581C);
    EXPECT_EQ(saved(5, 3)[1], 0x581F);
    EXPECT_EQ(saved(1, 4)[1], 0x5822);
    EXPECT_EQ(saved(2, 4)[1], 0x5814) << "group wraps to 1, variant 1";
}

TEST_F(FieldStructure, FreshReserveNames) {
    EXPECT_EQ(mFM_GetReseveName(6, 1), 0x5813);
    EXPECT_EQ(mFM_GetReseveName(1, 7), 0x5813);
    // Groups 1-6 full, no river: group 0, a variant not present.
    Item_no* g = saved(3, 4);
    for (s32 n = 3; n < 21; n++) g[n] = (Item_no)(0x5810 + n);
    g[40] = 0x5811;
    {
        scripted_rand::Script s({0.0f, 0.99f});
        EXPECT_EQ(mFM_GetReseveName(3, 4), 0x5812);
    }
    g[41] = 0x5810;
    g[42] = 0x5812;
    scripted_rand::Script s({0.5f, 0.5f});
    EXPECT_EQ(mFM_GetReseveName(3, 4), 0x5810) << "every name taken";
    // A river block with group 0 open: the draw counts groups 0-6.
    saved(2, 2)[0] = 0x5813;
    mFI_town_block_kind[2 * 7 + 2] = 0x80;
    scripted_rand::Script s2({0.0f, 0.0f});
    EXPECT_EQ(mFM_GetReseveName(2, 2), 0x5810);
}

}  // namespace
