// Feng shui: the zones, margins and facings of single pieces, the halving of
// the goods sum and the fortune adjustments of the getters.
#include "records_fixture.h"

#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"
#include "player_records/m_huusui_room.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Feeds invented furniture to the feng shui code. The fixture fills the kind table and the profile
// rows itself, so the expected points rest on the values set here and not on the game's own
// furniture data.
class Huusui : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        std::memset(mMkRm_fengshui_info, 0, sizeof(mMkRm_fengshui_info));
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        // Pieces 10-19 one unit, 20-29 two units, 30-39 four units.
        for (s32 i = 10; i < 40; i++) aMR_profile_rows[i].shape = i < 20 ? 4 : i < 30 ? 3 : 5;
        // The rows must be filled before this refresh, and TearDown repeats the pair in the same
        // order so that the test shapes do not outlast the test.
        aMR_RefreshProfiles(-1);
    }
    void TearDown() override {
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        aMR_RefreshProfiles(-1);
        RecordsTest::TearDown();
    }
    // Writes the shared kind table as well as returning an item number, so a second call with the
    // same index changes what earlier items of that index score. Only indexes 10 to 39 have a
    // shape set.
    static u16 piece(s32 index, s32 kind, s32 facing, s32 dir = 0) {
        mMkRm_fengshui_info[index] = {static_cast<u8>(kind), static_cast<u8>(facing)};
        return mNT_ftr_idx_to_ftr_item_no(index, dir);
    }
    // Returns money first, then goods. Both start at 0, so a piece that scores nothing compares
    // equal to {0, 0}.
    static std::pair<s32, s32> single(u16 item, s32 x, s32 z, s32 room) {
        s32 m = 0, g = 0;
        mHsRm_EvaluateHuusuiPoint_Single(item, x, z, room, &m, &g);
        return {m, g};
    }
};

TEST_F(Huusui, ZonesMarginsAndFacings) {
    const u16 yellow = piece(10, 1, 0);  // money on the left
    const u16 green = piece(11, 2, 0);   // goods on the right
    const u16 orange = piece(12, 3, 0);  // both at the back
    const u16 gold = piece(13, 5, 0);    // both anywhere
    const u16 wide_red = piece(20, 4, 0);  // both at the front, two units
    const u16 red = piece(16, 4, 0);     // both at the front
    const u16 facer = piece(14, 0, 1, 2);  // facing the back
    // A zone covers the margin's units inside the wall, counted from 1. On the far side it starts
    // at room - 1 - margin: 8 - 1 - 2 = 5 in room 8, 6 - 1 - 1 = 4 in room 6. The two-unit piece
    // keeps margin 2 in room 6, so its front zone starts at 6 - 1 - 2 = 3, where the one-unit red
    // piece scores nothing.
    const struct {
        const char* what;
        u16 item;
        s32 x, z, room;
        s32 money, goods;
    } cases[] = {
        {"left zone, room 6, margin 1", yellow, 1, 3, 6, 4, 0},
        {"margin 1 ends at 1", yellow, 2, 3, 6, 0, 0},
        {"room 8 has margin 2", yellow, 2, 3, 8, 4, 0},
        {"right zone of room 8 from 5", green, 5, 3, 8, 0, 8},
        {"right zone of room 8 not at 4", green, 4, 3, 8, 0, 0},
        {"back zone", orange, 4, 1, 10, 2, 4},
        {"front zone of room 10 from 7", red, 4, 7, 10, 2, 4},
        {"front zone of room 10 not at 6", red, 4, 6, 10, 0, 0},
        {"front zone of room 6 (margin 1) from 4", red, 3, 4, 6, 2, 4},
        {"front zone of room 6 not at 3", red, 3, 3, 6, 0, 0},
        {"back corner counts once per side mask", orange, 1, 1, 10, 2, 4},
        {"kind 5 in the middle", gold, 5, 5, 10, 4, 8},
        {"kind 5 in a zone", gold, 1, 1, 10, 4, 8},
        {"two-unit piece needs both units in the zone", wide_red, 4, 7, 10, 2, 4},
        {"two-unit piece in room 6 keeps margin 2", wide_red, 2, 3, 6, 2, 4},
        {"facing the back wall it touches", facer, 4, 1, 10, -10, -5},
        {"facing the back, one unit away", facer, 4, 2, 10, 0, 0},
        {"in no zone nothing counts", facer, 5, 5, 10, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(single(c.item, c.x, c.z, c.room), std::make_pair(c.money, c.goods)) << c.what;
    }
}

TEST_F(Huusui, HouseSumsAreStoredWithGoodsHalvedAwayFromZero) {
    Save_Get(homes)[0].personal_id = resident(0, "Ann   ", 0xF000).personal_id;
    Save_Get(homes)[0].size_info = 2;  // R = 10
    const u16 green = piece(11, 2, 0);
    const u16 bad = piece(15, 0, 1, 3);  // faces left
    // Only goods are halved; the money sum is stored as it is. The cap comes before the halving,
    // so six greens give 48, then 40, then 20. The last row adds first, 8 - 5 = 3, and then rounds
    // up to 2.
    const struct {
        s32 greens, bads;
        s16 money, goods;
    } cases[] = {
        {5, 0, 0, 20},   // 40 -> 20
        {6, 0, 0, 20},   // 48 capped at 40 -> 20
        {0, 1, -10, -3}, // -5 -> -3
        {1, 1, -10, 2},  // 3 -> 2
    };
    for (const auto& c : cases) {
        Player_room& room = Save_Get(homes)[0].room[0];
        // Clears the pieces of the previous case, which would otherwise add to this sum.
        std::memset(room.layer, 0, sizeof(room.layer));
        // A layer has 16 items per row, so this is x = 8, z = 1 + i: inside the right zone, which
        // starts at 7 in a room of 10.
        for (s32 i = 0; i < c.greens; i++) room.layer[0].items[(1 + i) * 16 + 8] = green;
        // Column 1 touches the left wall, which the piece has to face for its penalty to count.
        for (s32 i = 0; i < c.bads; i++) room.layer[0].items[(1 + i) * 16 + 1] = bad;
        mHsRm_GetHuusuiRoom(nullptr, 0);
        EXPECT_EQ(common_data.money_power, c.money) << c.greens << " " << c.bads;
        EXPECT_EQ(common_data.goods_power, c.goods) << c.greens << " " << c.bads;
    }
    // The last case left goods at 2, so the 0 below has to be stored by this call.
    mHsRm_GetHuusuiRoom(nullptr, 4);
    EXPECT_EQ(common_data.goods_power, 0) << "the visitor has no house";
}

TEST_F(Huusui, FortuneAdjustsTheGetters) {
    Private_info& me = resident(0, "Ann   ", 0xF000);
    common_data.now_private = &me;
    // Luck 3 fits a loss of 50 money and 30 goods: 0 becomes -50 and 10 becomes -20. The floors
    // are -80 and -30, so -60 - 50 = -110 reads as -80. Luck 4 moves only money here and luck 5
    // only goods.
    const struct {
        s16 money, goods;
        u8 luck;
        s32 want_money, want_goods;
    } cases[] = {
        {-60, 0, 3, -80, -30}, {10, 45, 0, 10, 45}, {10, 45, 5, 10, 50}, {-100, -40, 0, -80, -30},
        {0, 10, 4, 100, 10},   {0, 10, 3, -50, -20},
    };
    for (const auto& c : cases) {
        common_data.money_power = c.money;
        common_data.goods_power = c.goods;
        me.destiny_kind = c.luck;
        // The plus sign promotes the u8 luck to int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(mPr_GetMoneyPower(), c.want_money) << c.money << " luck " << +c.luck;
        EXPECT_EQ(mPr_GetGoodsPower(), c.want_goods) << c.goods << " luck " << +c.luck;
    }
}

}  // namespace
