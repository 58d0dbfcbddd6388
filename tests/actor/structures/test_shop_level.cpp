// The shop-level manager: when a renewal is announced, taken back and
// carried out, the building swap and the ground cleared under the new
// building, the leaflets and the shop-open flag.
#include "actor_fixture.h"
#include "field_builder.h"
#include "pi_test.h"
#include "actor/structures/ac_shop_level.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_shop.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// The shop block sits in the middle of the 3 by 3 field and covers units 16 to 31 on both axes. It
// therefore has a neighbour on each side, which the footprint test needs to look past the block's
// edges.
constexpr s32 kShopBx = 1, kShopBz = 1;
// Must differ from 0xFFFF, which the footprint tests count as a cleared unit.
constexpr u16 kJunk = 0x1100;  // a furniture item the police box keeps

// The initialiser runs from the smallest part of the time to the year, so the order of the
// arguments is turned round here. The second 0, between day and month, is a field these tests
// leave unset. Without an hour the time is noon.
lbRTC_time at(u16 y, u8 m, u8 d, u8 h = 12, u8 mi = 0) { return lbRTC_time{0, mi, h, d, 0, m, y}; }

// Sets up a small town with no house owners, a level 0 shop and the clock at noon on 10 May 2010.
// Tests drive the manager in two ways: judge() or a direct aSL_ call runs one decision on a zeroed
// local actor, while make_level() creates the real actor, whose creation can carry out a renewal.
// Both work on the same save data and event flags, so a test that loops over cases has to put
// these back itself.
class ShopLevel : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // make_level() passes on an id and no profile, so the table entry has to be filled before
        // the first actor is made.
        actor_dlftbls[aSL_PROFILE_ID].profile = &Shop_Level_Profile;
        field_ = std::make_unique<terrain_test::FieldBuilder>(3, 3);
        // The buried-item bits of block (bx, bz) live in row bz * 3 + bx of the fixture's own
        // array, so tests can set and read them directly. Block (1, 1) uses row 4.
        for (s32 bz = 0; bz < 3; bz++)
            for (s32 bx = 0; bx < 3; bx++) field_->block_info(bx, bz).deposit_top = deposit_[bz * 3 + bx];
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        // The stride is the width of the town's table, not the 3 of the test field. This entry is
        // what leads the actor to block (1, 1).
        mFI_town_block_kind[kShopBz * mFI_TOWN_BLOCKS_X + kShopBx] = 2;
        std::memset(&Save_Get(shop), 0, sizeof(Shop_info));
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        std::memset(&Save_Get(event_save).special_event, 0, sizeof(Save_Get(event_save).special_event));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // An id of 0xFF bytes with a blank name leaves a house without an owner, and cleared
        // letters count as free slots. The leaflet test relies on both: house 1 must get nothing,
        // and an empty mailbox must report slot 0.
        for (Home_info& h : Save_Get(homes)) {
            std::memset(&h.personal_id, 0xFF, sizeof(h.personal_id));
            std::memset(h.personal_id.player_name, ' ', PLAYER_NAME_LEN);
            for (Mail& m : h.mailbox) mMl_clear_mail(&m);
        }
        // With scene 7 and an arrival from scene 20 neither the announcement nor the renewal is
        // held back. Tests change one of the two to see it blocked.
        Save_Get(scene_no) = 7;
        common_data.last_scene_no = 20;
        common_data.time.now_time = at(2010, 5, 10);
    }
    // The block kinds are global and would otherwise carry the shop over into other tests. The
    // field is released last, so it still exists while the base fixture shuts down.
    void TearDown() override {
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        PlayFixture::TearDown();
        field_.reset();
    }
    // The shop earns the next level: 25,000 in sales at level 0.
    void earn_corner_shop() { Save_Get(shop).sales_sum = 25000; }
    // Puts the save in the announced state without asking judge(), so a test can choose any
    // renewal day. The leaflet flags are ORed in and older bits stay, so a test that wants fresh
    // flags zeroes them before this call.
    void announce(const lbRTC_time& day) {
        mEv_EventON(aSL_EVENT_RENEWAL);
        Save_Get(shop).renewal_day = day;
        Save_Get(shop).flags |= aSL_FLAG_APPO_LEAFLET | aSL_FLAG_RENEWAL_LEAFLET;
    }
    // The actor is made at position 0, 0, 0, outside the shop block, so the block it reports comes
    // from the block kinds and not from where it stands. Callers check the result for null before
    // they use it.
    Shop_Level_actor* make_level() {
        return reinterpret_cast<Shop_Level_actor*>(
            Actor_info_make_actor(info(), play(), aSL_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // Runs the decision alone, on an actor with zeroed fields, so neither creation nor a frame of
    // movement can change the outcome.
    void judge() {
        Shop_Level_actor a{};
        aSL_JudgeRenewShop(&a, play());
    }
    // Splits a field-wide unit into its block and the place in that block's 16 by 16 grid. Unit
    // (20, 24) is block (1, 1), index 4 + 16 * 8 = 132. Units must not be negative: -1 / 16 is 0
    // and -1 & 15 is 15, which would name unit 15 of the first block. The result is a reference,
    // so tests write through it too.
    u16& item(s32 ux, s32 uz) { return mFI_BkNumtoUtFGTop(ux / 16, uz / 16)[(ux & 15) + 16 * (uz & 15)]; }
    // Ownership is the same id in the player's record and in the house, so both are written. House
    // and player numbers are independent, which lets a test tell the owner from the house number.
    // The player must be 0 to 9 to give one digit.
    void give_house(s32 house, s32 player) {
        Personal_id id{};
        // Copies the five characters and the closing zero; the next line replaces that zero with
        // the player's digit.
        std::memcpy(id.player_name, "PLYR ", 6);
        id.player_name[5] = static_cast<u8>('0' + player);
        std::memcpy(id.land_name, "TOWN  ", 6);
        id.player_id = static_cast<u16>(0xF000 | player);
        id.land_id = 0x3001;
        Save_Get(private_info)[player].personal_id = id;
        Save_Get(homes)[house].personal_id = id;
    }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    // One bit per unit: a row per block, a word per line of units and a bit per column. Unit (20,
    // 24) is row 4, word 8, bit 4.
    u16 deposit_[9][16] = {};
};

// Asks judge() about each day from 1 January 2000 to 31 December 2040 and writes its answers to a
// file. The script then checks them against the calendar, so the expected dates are not worked out
// in this test.
TEST_F(ShopLevel, AnnouncementsFrom2000To2040AgreeWithTheCalendar) {
    earn_corner_shop();
    Save_Get(event_save).special_event.start = at(2010, 6, 15);
    pi_test::ScratchDir dir;
    const std::string path = dir.file("renewal_days.txt");
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // Tells the script the same month and day as special_event.start above. The two have to be
    // changed together.
    std::fprintf(out, "bargain 6 15 open 9\n");
    lbRTC_time day = at(2000, 1, 1);
    while (day.year <= 2040) {
        // Each day is judged from an unannounced state. An announcement left from the day before
        // would make judge() decide whether to keep it instead of whether to make one.
        mEv_EventOFF(aSL_EVENT_RENEWAL);
        Save_Get(shop).flags = 0;
        common_data.time.now_time = day;
        judge();
        const Shop_info& s = Save_Get(shop);
        if (mEv_CheckEvent(aSL_EVENT_RENEWAL)) {
            EXPECT_EQ(s.flags & 0xC, 0xC);
            std::fprintf(out, "%04d-%02d-%02d 1 %04d-%02d-%02d %02d\n", day.year, day.month, day.day,
                         s.renewal_day.year, s.renewal_day.month, s.renewal_day.day, s.renewal_day.hour);
        } else {
            EXPECT_EQ(s.flags & 0xC, 0);
            std::fprintf(out, "%04d-%02d-%02d 0\n", day.year, day.month, day.day);
        }
        lbRTC_Add_DD(&day, 1);
    }
    // Closing writes out the buffered lines; the script would otherwise read an incomplete file.
    std::fclose(out);
    EXPECT_EQ(pi_test::run_tool("check_shop_renewal_dates.py", {path}), 0);
}

// The steps differ by one condition at a time: first no sales, then enough sales but scene 9, then
// the same sales in scene 7. The last step shows that the earlier refusals came from those
// conditions. The clock stands at 10 May, so the 12th is two days ahead.
TEST_F(ShopLevel, NothingIsAnnouncedOutsideTheTownOrWithoutAHigherLevel) {
    judge();
    EXPECT_FALSE(mEv_CheckEvent(aSL_EVENT_RENEWAL)) << "no level earned";
    earn_corner_shop();
    Save_Get(scene_no) = 9;
    judge();
    EXPECT_FALSE(mEv_CheckEvent(aSL_EVENT_RENEWAL)) << "in the shop room";
    Save_Get(scene_no) = 7;
    judge();
    EXPECT_TRUE(mEv_CheckEvent(aSL_EVENT_RENEWAL));
    EXPECT_EQ(Save_Get(shop).renewal_day.day, 12);
    EXPECT_EQ(Save_Get(shop).renewal_day.min, 0);
}

// The limit is exact to the minute: 48 hours before the renewal still keeps it, one minute earlier
// withdraws it together with its leaflet flags.
TEST_F(ShopLevel, SettingTheClockBackPastTwoDaysBeforeTheRenewalTakesItBack) {
    earn_corner_shop();
    struct Case {
        lbRTC_time now;
        bool kept;
    };
    // Renewal on 12 May at 9:00: it stands from 10 May 9:00 on.
    const Case cases[] = {{at(2010, 5, 10, 9, 0), true}, {at(2010, 5, 10, 8, 59), false},
                          {at(2010, 5, 7), false},       {at(2010, 5, 12, 9, 0), true}};
    for (const Case& c : cases) {
        // Announced anew for each case, because the case before may have withdrawn it.
        announce(at(2010, 5, 12, 9));
        common_data.time.now_time = c.now;
        judge();
        EXPECT_EQ(mEv_CheckEvent(aSL_EVENT_RENEWAL) != 0, c.kept) << int(c.now.day) << " " << int(c.now.hour);
        if (!c.kept) { EXPECT_EQ(Save_Get(shop).flags & 0xC, 0); }
        mEv_EventOFF(aSL_EVENT_RENEWAL);
    }
}

// Creation of the actor does the renewal, so each case sets the state first and then makes one.
// The day counts and not the hour: midnight on the 12th is enough although the renewal is set for
// 9:00, while 23:59 on the 11th is too early.
TEST_F(ShopLevel, TheRenewalIsCarriedOutOnlyArrivingFromOutsideTheShopOnOrAfterItsDay) {
    struct Case {
        s32 last_scene;
        lbRTC_time now;
        bool renewed;
    };
    const Case cases[] = {
        {20, at(2010, 5, 12, 0, 0), true}, {-1, at(2010, 5, 13), true},   {20, at(2010, 5, 11, 23, 59), false},
        {9, at(2010, 5, 12), false},       {23, at(2010, 5, 12), false},  {24, at(2010, 5, 12), false},
        {25, at(2010, 5, 12), false},      {29, at(2010, 5, 12), false},  {14, at(2010, 5, 12), true},
    };
    for (const Case& c : cases) {
        earn_corner_shop();
        // Brings the shop back to level 0 after a case that renewed it; the third case expects
        // level 0 right after two renewals. It has to come before announce(), which adds the
        // leaflet flags.
        Save_Get(shop).flags = 0;
        // Unit (20, 24) lies in the shop block at (4, 8). The building's item is 0x5804 plus the
        // shop's level, so a renewal to level 1 leaves 0x5805.
        item(20, 24) = 0x5804;
        announce(at(2010, 5, 12, 9));
        common_data.last_scene_no = c.last_scene;
        common_data.time.now_time = c.now;
        Shop_Level_actor* a = make_level();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->block_x, kShopBx);
        EXPECT_EQ(a->block_z, kShopBz);
        EXPECT_EQ(mSP_GetShopLevel(), c.renewed ? 1 : 0) << c.last_scene;
        EXPECT_EQ(item(20, 24), c.renewed ? 0x5805 : 0x5804) << c.last_scene;
        EXPECT_EQ(mEv_CheckEvent(aSL_EVENT_RENEWAL) != 0, !c.renewed) << c.last_scene;
        Actor_info_delete(info(), &a->actor, play());
    }
}

// The day is due and the arrival is from outside, so the lack of a building item on the field is
// the one thing that stops the renewal. The event stays on.
TEST_F(ShopLevel, WithoutAShopBuildingNothingIsRenewed) {
    earn_corner_shop();
    announce(at(2010, 5, 10, 9));
    Shop_Level_actor* a = make_level();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mSP_GetShopLevel(), 0);
    EXPECT_TRUE(mEv_CheckEvent(aSL_EVENT_RENEWAL));
}

// The ground is filled with junk before each swap, so a unit that reads 0xFFFF afterwards was
// cleared by it. The footprint may reach into a neighbouring block, and there the true unit has to
// change, not the one 16 units away in the shop's own block.
TEST_F(ShopLevel, TheNewFootprintIsClearedInTheTrueUnitsAcrossBlockEdges) {
    struct Case {
        s32 ux, uz;     // the building's field-wide unit
        s32 level;      // the level the sales earn
        s32 cleared;    // units cleared
        std::pair<s32, s32> in_neighbour;  // a unit of the footprint past the shop block's edge (-1: none)
        std::pair<s32, s32> wrapped;       // where that unit would be if the footprint wrapped round
    };
    const Case cases[] = {
        {24, 24, 1, 16, {-1, -1}, {-1, -1}},  // inside the block
        {17, 24, 1, 16, {14, 23}, {30, 23}},  // three units left of it: the west block
        {30, 17, 2, 23, {32, 16}, {16, 16}},  // the east and the north edge
        {24, 30, 0, 11, {24, 32}, {24, 16}},  // two units below: the south block
    };
    for (const Case& c : cases) {
        for (s32 uz = 0; uz < 48; uz++)
            for (s32 ux = 0; ux < 48; ux++) item(ux, uz) = kJunk;
        // Marks something as buried under every unit, so that a bit cleared by the swap can be
        // seen.
        std::memset(deposit_, 0xFF, sizeof(deposit_));
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        Save_Get(shop).flags = 0;
        Save_Get(shop).sales_sum = c.level == 0 ? 0 : c.level == 1 ? 25000 : 90000;
        Save_Get(shop).visitor = 0;
        item(c.ux, c.uz) = 0x5804;
        Shop_Level_actor a{};
        a.block_x = kShopBx;
        a.block_z = kShopBz;
        // The third argument is the level of the building now on the field, here 0 for 0x5804, and
        // the last is the level to build.
        ASSERT_EQ(aSL_RewriteShopFg(&a, play(), 0, c.level), 1);
        EXPECT_EQ(item(c.ux, c.uz), 0x5804 + c.level);
        s32 cleared = 0;
        for (s32 uz = 0; uz < 48; uz++)
            for (s32 ux = 0; ux < 48; ux++) {
                // The building's own unit holds its new item and is therefore not in the count.
                if (item(ux, uz) != 0xFFFF) continue;
                cleared++;
                EXPECT_LE(std::abs(ux - c.ux), 3) << ux << "," << uz;
                EXPECT_LE(std::abs(uz - c.uz), 3) << ux << "," << uz;
                // For unit (14, 23) this is row 1 * 3 + 0 = 3, word 7, bit 14.
                EXPECT_EQ((deposit_[(uz / 16) * 3 + ux / 16][uz & 15] >> (ux & 15)) & 1, 0) << "buried bit";
            }
        EXPECT_EQ(cleared, c.cleared) << c.ux << "," << c.uz;
        // The box was emptied for this case, so its count comes from this swap alone, up to the
        // room it has.
        EXPECT_EQ(mPB_get_keep_item_sum(), std::min(c.cleared, mPB_KEEP_ITEM_NUM)) << "kept at the police box";
        if (c.in_neighbour.first >= 0) {
            EXPECT_EQ(item(c.in_neighbour.first, c.in_neighbour.second), 0xFFFF) << c.ux << "," << c.uz;
            // From a building at unit 17 the footprint reaches unit 14. Wrapped inside the block
            // that would be 14 + 16 = 30, which has to keep its junk.
            EXPECT_EQ(item(c.wrapped.first, c.wrapped.second), kJunk) << "no wrap round " << c.ux << "," << c.uz;
        }
    }
}

// Units with negative coordinates are left out. Of the 23 units a level 2 building clears, five
// remain here.
TEST_F(ShopLevel, AFootprintPastTheFieldClearsOnlyTheUnitsInside) {
    // The shop in the north-west corner block, its building on the corner unit.
    mFI_town_block_kind[kShopBz * mFI_TOWN_BLOCKS_X + kShopBx] = 0;
    mFI_town_block_kind[0] = 2;
    for (s32 uz = 0; uz < 48; uz++)
        for (s32 ux = 0; ux < 48; ux++) item(ux, uz) = kJunk;
    item(0, 0) = 0x5805;
    Save_Get(shop).sales_sum = 90000;
    // The zeroed block numbers already name block (0, 0), where the shop has been moved.
    Shop_Level_actor a{};
    ASSERT_EQ(aSL_RewriteShopFg(&a, play(), 1, 2), 1);
    std::set<std::pair<s32, s32>> got;
    for (s32 uz = 0; uz < 48; uz++)
        for (s32 ux = 0; ux < 48; ux++)
            if (item(ux, uz) == 0xFFFF) got.insert({ux, uz});
    // Comparing whole sets catches a missing unit as well as an extra one.
    const std::set<std::pair<s32, s32>> want = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(item(0, 0), 0x5806);
}

// Three houses have owners, one of them with a full mailbox, and house 1 has none. The free-space
// check returns the first free slot: 0 for an empty box, 1 after one letter and -1 for a full one.
TEST_F(ShopLevel, TheRenewalLeafletGoesToEveryOwnedHouseWithRoomFromTheEveOn) {
    earn_corner_shop();
    give_house(0, 0);
    give_house(2, 1);
    give_house(3, 2);
    for (Mail& m : Save_Get(homes)[2].mailbox) m.type = 0;  // full
    announce(at(2010, 5, 12, 9));
    // One minute before the eve begins. The flag has to survive this call, as it is what lets the
    // later call send.
    common_data.time.now_time = at(2010, 5, 10, 23, 59);
    aSL_SetRenewalLeaflet_Notice();
    EXPECT_EQ(Save_Get(shop).flags & aSL_FLAG_RENEWAL_LEAFLET, aSL_FLAG_RENEWAL_LEAFLET) << "kept till the eve";
    EXPECT_EQ(mMl_chk_mail_free_space(Save_Get(homes)[0].mailbox, 10), 0);
    common_data.time.now_time = at(2010, 5, 11, 0, 0);
    aSL_SetRenewalLeaflet_Notice();
    // Cleared although house 2 had no room, so a full mailbox does not hold the leaflet back for
    // another try.
    EXPECT_EQ(Save_Get(shop).flags & aSL_FLAG_RENEWAL_LEAFLET, 0);
    const Mail& m = Save_Get(homes)[0].mailbox[0];
    EXPECT_EQ(m.letter_kind, 2);
    EXPECT_EQ(m.paper, 55);
    EXPECT_EQ(m.type, 0);
    EXPECT_EQ(m.to.kind, 0);
    EXPECT_EQ(std::memcmp(&m.to.personal_id, &Save_Get(private_info)[0].personal_id, sizeof(Personal_id)), 0);
    EXPECT_EQ(mMl_chk_mail_free_space(Save_Get(homes)[1].mailbox, 10), 0) << "no owner";
    EXPECT_EQ(mMl_chk_mail_free_space(Save_Get(homes)[2].mailbox, 10), -1) << "full";
    const Mail& m3 = Save_Get(homes)[3].mailbox[0];
    // House 3 belongs to player 2, which shows that the letter is addressed by owner and not by
    // house number.
    EXPECT_EQ(std::memcmp(&m3.to.personal_id, &Save_Get(private_info)[2].personal_id, sizeof(Personal_id)), 0);
    aSL_SetRenewalLeaflet_Notice();
    EXPECT_EQ(mMl_chk_mail_free_space(Save_Get(homes)[0].mailbox, 10), 1) << "sent once";
}

// The event is off while the flag is still set, which is the state after a renewal. With no sales
// judge() has nothing new to announce, so the one letter is this leaflet.
TEST_F(ShopLevel, OnceTheRenewalIsDoneTheAppointedDayLeafletGoesOut) {
    give_house(0, 0);
    Save_Get(shop).flags = aSL_FLAG_APPO_LEAFLET;
    judge();
    EXPECT_EQ(Save_Get(shop).flags & aSL_FLAG_APPO_LEAFLET, 0);
    EXPECT_EQ(mMl_chk_mail_free_space(Save_Get(homes)[0].mailbox, 10), 1);
}

// One actor goes through the hours in turn, starting with an open shop, so the flag must be
// switched off again and not merely stay unset.
TEST_F(ShopLevel, TheShopOpenFlagFollowsTheOpeningHours) {
    Shop_Level_actor* a = make_level();
    ASSERT_NE(a, nullptr);
    const struct {
        u8 hour;
        bool open;
    } cases[] = {{12, true}, {3, false}, {23, false}};
    for (const auto& c : cases) {
        common_data.time.now_time = at(2010, 5, 10, c.hour);
        Shop_Level_Actor_move(&a->actor, play());
        EXPECT_EQ(mEv_CheckEvent(aSL_EVENT_SHOP_OPEN) != 0, c.open) << int(c.hour);
    }
}

}  // namespace

namespace {

// The first case meets all the conditions, and each later case breaks one of them.
TEST_F(ShopLevel, TheStockChangesOnceADayOnlyWhenAllowedAndNoRenewalRuns) {
    struct Case {
        bool renewal;
        bool changed_today;
        s32 allowed;
        bool changes;
    };
    const Case cases[] = {{false, false, 1, true},
                          {true, false, 1, false},
                          {false, true, 1, false},
                          {false, false, 0, false}};
    for (const Case& c : cases) {
        if (c.renewal)
            mEv_EventON(aSL_EVENT_RENEWAL);
        else
            mEv_EventOFF(aSL_EVENT_RENEWAL);
        Save_Get(shop).exchange_day = c.changed_today ? at(2010, 5, 10, 6) : at(2010, 5, 9, 6);
        Shop_Level_actor a{};
        a.exchange_allowed = c.allowed;
        aSL_ExchangeShopGoodsInGame(&a, play());
        EXPECT_EQ(Save_Get(shop).exchange_day.day, c.changes ? 10 : (c.changed_today ? 10 : 9));
        // The day alone cannot show a change when the stock was already changed today, as it is 10
        // either way. The hour can: 6 is the old stamp and 12 the current time.
        EXPECT_EQ(Save_Get(shop).exchange_day.hour, c.changes ? 12 : 6) << c.renewal << c.changed_today << c.allowed;
    }
}

// Once a frame has run outside scene 7 the permission stays 0, even when the scene number is 7
// again in a later frame of the same actor.
TEST_F(ShopLevel, LeavingTheTownSceneStopsTheStockChangeForTheRestOfTheScene) {
    Shop_Level_actor* a = make_level();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->exchange_allowed, 1);
    Shop_Level_Actor_move(&a->actor, play());
    EXPECT_EQ(a->exchange_allowed, 1);
    Save_Get(scene_no) = 9;
    Shop_Level_Actor_move(&a->actor, play());
    Save_Get(scene_no) = 7;
    Shop_Level_Actor_move(&a->actor, play());
    EXPECT_EQ(a->exchange_allowed, 0);
}

}  // namespace
