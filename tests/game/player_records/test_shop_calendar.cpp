// The shop's calendar: its state by hour, level and day, the special days
// (lucky bags checked against Python's calendar over 2000-2040), the status
// a shop door sets, the rooms' models, the door knocked open and the rare
// furniture leaflet's days.
#include "records_fixture.h"

#include "kept_objects.h"

#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"
#include "actors/m_actor.h"
#include "camera_events/m_event.h"
#include "frame/m_play.h"
#include "villagers/m_mail.h"
#include "pi_test.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Each test puts the shop into a situation by writing the shared clock, event flags, shop level,
// scene or knock flag, then calls an mSP function and compares its answer or the globals it
// changed. The fixture's at() sets the clock and bargain() sets a sale. Nearly all inputs are
// global state, so they have to be in place before the call, and a loop must undo what its
// previous round left. The door test also replaces the swing's rebound check with a scripted
// result.
extern u16 mSP_ftr_list_c[113];

namespace door_fake {
bool active = false;
s32 reflect = 0;
}  // namespace door_fake

// These names follow the linker's --wrap convention: calls to the wrapped symbol land in __wrap_,
// and __real_ reaches the real function. The rest is the C++ mangled name, so a change to that
// function's parameters means changing both names here.
extern "C" s32 __real__Z19mPlib_Check_reflectP9Game_playP5xyz_t(Game_play*, xyz_t*);
extern "C" s32 __wrap__Z19mPlib_Check_reflectP9Game_playP5xyz_t(Game_play* play, xyz_t* pos) {
    if (!door_fake::active) return __real__Z19mPlib_Check_reflectP9Game_playP5xyz_t(play, pos);
    return door_fake::reflect;
}

namespace {

class ShopCalendar : public RecordsTest {
protected:
    // The base SetUp runs first because it resets common data. The bargain flag (0) and the
    // renewal flag (0x20000000) are then switched off so that a test starts on a plain day.
    void SetUp() override {
        RecordsTest::SetUp();
        mEv_EventOFF(0);
        mEv_EventOFF(0x20000000);
        common_data.shop_door_knocked = 0;
    }
    void TearDown() override {
        // The switch is a program-wide variable, so leaving it on would feed scripted rebounds to
        // later tests in the same process.
        door_fake::active = false;
        RecordsTest::TearDown();
    }
    // The initialiser follows the field order of lbRTC_time: second, minute, hour, day, weekday,
    // month, year. The weekday is worked out from the date so the two agree.
    static void at(u16 y, u8 mo, u8 d, u8 h, u8 mi = 0, u8 s = 0) {
        common_data.time.now_time = {s, mi, h, d, static_cast<u8>(lbRTC_Week(y, mo, d)), mo, y};
    }
    // A bargain sale from 11:00 to 15:00 on the given day.
    static void bargain(u16 y, u8 mo, u8 d) {
        mEv_EventON(0);
        lbRTC_time s = {0, 0, 11, d, 0, mo, y}, e = {0, 0, 15, d, 0, mo, y};
        // The event's raw data holds two 8-byte times, the start at offset 0 and the end at offset
        // 8. The flag alone does not say when the sale runs.
        u8* data = Save_Get(event_save).special_event.data;
        std::memcpy(data, &s, 8);
        std::memcpy(data + 8, &e, 8);
    }
};

}  // namespace

TEST_F(ShopCalendar, StateByHourLevelAndDay) {
    struct Case {
        const char* what;
        u8 level;
        u8 mo, d, h, mi, s;
        u8 knocked;
        bool sale;
        // Expected mSP_ShopOpen result. As the rows show, 0 is the morning before opening, 1
        // closed for the night, 2 open, 4 sale soon, 5 sale just over and 6 sale running. The
        // renewal test adds 3.
        s32 state;
    } cases[] = {
        {"level 1 before opening", 1, 5, 20, 6, 30, 0, 0, false, 0},
        {"level 1 opens at 7", 1, 5, 20, 7, 0, 0, 0, false, 2},
        {"level 1 open until 22:59", 1, 5, 20, 22, 59, 59, 0, false, 2},
        {"level 1 closed at 23", 1, 5, 20, 23, 0, 0, 0, false, 1},
        {"level 0 opens at 9", 0, 5, 20, 9, 0, 0, 0, false, 2},
        {"level 0 closes at 22", 0, 5, 20, 22, 0, 0, 0, false, 1},
        {"level 0 night", 0, 5, 20, 3, 0, 0, 0, false, 1},
        {"5 o'clock is night", 0, 5, 20, 5, 59, 59, 0, false, 1},
        {"6 o'clock is morning", 0, 5, 20, 6, 0, 0, 0, false, 0},
        {"month's end: not open at 9", 0, 1, 31, 9, 0, 0, 0, false, 0},
        {"month's end: open at 10", 1, 1, 31, 10, 0, 0, 0, false, 2},
        {"leap day is February's end", 1, 2, 29, 9, 59, 0, 0, false, 0},
        {"knocked open at 23", 0, 5, 20, 23, 0, 0, 1, false, 2},
        {"knocked open at 4:59", 0, 5, 20, 4, 59, 59, 1, false, 2},
        {"knocked open: closed at 5", 0, 5, 20, 5, 0, 0, 1, false, 1},
        {"knocked open: morning at 6", 0, 5, 20, 6, 0, 0, 1, false, 0},
        {"sale day at opening", 0, 5, 20, 9, 0, 0, 0, true, 2},
        {"sale day at 9:59:59", 0, 5, 20, 9, 59, 59, 0, true, 2},
        {"sale soon from 10", 0, 5, 20, 10, 0, 0, 0, true, 4},
        {"sale at 11", 0, 5, 20, 11, 0, 0, 0, true, 6},
        {"sale until 14:59:59", 0, 5, 20, 14, 59, 59, 0, true, 6},
        {"sale over at 15", 0, 5, 20, 15, 0, 0, 0, true, 5},
        {"sale over until 15:59:59", 0, 5, 20, 15, 59, 59, 0, true, 5},
        {"open again at 16", 0, 5, 20, 16, 0, 0, 0, true, 2},
        {"sale day closes at 22", 0, 5, 20, 22, 0, 0, 0, true, 1},
        {"sale day knocked open stays closed at night", 0, 5, 20, 23, 0, 0, 1, true, 1},
        {"sale day morning", 0, 5, 20, 7, 0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSP_set_level(&Save_Get(shop), c.level);
        // A sale row leaves the bargain flag on, so it is cleared each round before the rows that
        // want a sale set it again.
        mEv_EventOFF(0);
        // February rows use 2004 so that the 29th exists; the other rows use 2003.
        const u16 year = c.mo == 2 ? 2004 : 2003;
        if (c.sale) bargain(year, c.mo, c.d);
        common_data.shop_door_knocked = c.knocked;
        at(year, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(mSP_ShopOpen(), c.state);
    }
    // A bargain dated another day of the month leaves the day plain.
    mSP_set_level(&Save_Get(shop), 0);
    bargain(2003, 5, 21);
    common_data.shop_door_knocked = 0;
    // At 11:00 a sale dated today would give 6. This one is dated the 21st, so the 20th stays at 2
    // although the bargain flag is on.
    at(2003, 5, 20, 11);
    EXPECT_EQ(mSP_ShopOpen(), 2);
    EXPECT_EQ(mSP_GetShopCloseTime_Bgm(), 22);
    mSP_set_level(&Save_Get(shop), 1);
    EXPECT_EQ(mSP_GetShopCloseTime_Bgm(), 23);
}

TEST_F(ShopCalendar, RenewalClosesFromTheDayBefore) {
    mEv_EventON(0x20000000);
    // Renewal day is 1 March 2004. As 2004 is a leap year, the day before is 29 February, so the
    // 28th is still an ordinary open day.
    Save_Get(shop).renewal_day = {0, 0, 10, 1, 0, 3, 2004};
    struct {
        u8 mo, d, h;
        // At 0:00 on 29 February the answer is 1, the usual night state, and only by day does it
        // become 3. The state stays 3 on 2 March, since the flag is still on.
        s32 state;
    } cases[] = {{2, 28, 12, 2}, {2, 29, 0, 1}, {2, 29, 12, 3}, {3, 1, 12, 3}, {3, 2, 12, 3}};
    for (const auto& c : cases) {
        at(2004, c.mo, c.d, c.h);
        EXPECT_EQ(mSP_ShopOpen(), c.state) << int(c.mo) << "/" << int(c.d);
    }
    // The renewal date stays in the save data, yet the shop opens on that very day: the date has
    // no effect without the flag.
    mEv_EventOFF(0x20000000);
    at(2004, 3, 1, 12);
    EXPECT_EQ(mSP_ShopOpen(), 2);
    EXPECT_EQ(mSP_InRenewal(), 0);
}

TEST_F(ShopCalendar, LuckyBagDaysMatchThePythonCalendar) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::string out = testing::TempDir() + "shop_days_" + std::to_string(getpid()) + ".txt";
    ASSERT_EQ(pi_test::run_tool("shop_days_oracle.py", {out, "2000", "2040"}), 0);
    std::ifstream in(out);
    std::string line;
    s32 years = 0;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        s32 y = 0, lucky = 0;
        f >> y >> lucky;
        // Every day of November is tried, so a wrong extra day fails just as a missing one does.
        for (u8 d = 1; d <= 30; d++) {
            at(static_cast<u16>(y), 11, d, 12);
            EXPECT_EQ(mSP_Chk_HukubukuroSail(), d == lucky ? 1 : 0) << y << "-11-" << int(d);
        }
        years++;
    }
    // 2000 to 2040 inclusive is 41 lines. Without this count, an empty or cut-off file would pass
    // with few or no checks made.
    EXPECT_EQ(years, 41);
    std::remove(out.c_str());
    // One date written by hand, which holds without relying on the Python tool.
    at(2002, 11, 29, 12);
    EXPECT_EQ(mSP_Chk_HukubukuroSail(), 1);
}

TEST_F(ShopCalendar, StatusTheShopDoorSets) {
    struct {
        const char* what;
        u8 mo, d;
        bool sale;
        u8 knocked;
        // Expected shop_status: 0 plain, 1 sale, 2 Halloween, 3 lottery, 4 lucky bags, 5 crackers.
        // The lottery wins where days overlap, as on 31 October and 31 December.
        s32 status;
        u8 forced;
    } cases[] = {
        {"plain day", 5, 20, false, 0, 0, 0},
        {"sale running", 5, 20, true, 0, 1, 0},
        {"lottery on the month's end", 1, 31, false, 0, 3, 0},
        {"lucky bags", 11, 29, false, 0, 4, 0},
        {"Halloween from the 16th", 10, 16, false, 0, 2, 0},
        {"Halloween until the 30th", 10, 30, false, 0, 2, 0},
        {"the 31st of October is the lottery", 10, 31, false, 0, 3, 0},
        {"October 15 plain", 10, 15, false, 0, 0, 0},
        {"crackers from the 16th", 12, 16, false, 1, 5, 1},
        {"December 31 lottery", 12, 31, false, 0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mEv_EventOFF(0);
        if (c.sale) bargain(2002, c.mo, c.d);
        at(2002, c.mo, c.d, 12);
        common_data.shop_door_knocked = c.knocked;
        // The clock, sale and knock flag must be set by now, since the status is worked out from
        // them here. The forced-open flag follows the knock even at noon, as the crackers row
        // shows.
        mSP_SetTanukiShopStatus();
        EXPECT_EQ(common_data.shop_status, c.status);
        EXPECT_EQ(common_data.shop_forced_open, c.forced);
        EXPECT_EQ(mSP_force_opend(), c.forced);
    }
    // The villagers' shop contest only on plain open days.
    mEv_EventOFF(0);
    at(2002, 5, 20, 12);
    // shop_status still holds 3 from the loop's last row, so this answer comes from the clock and
    // not from that leftover.
    EXPECT_EQ(mSP_CheckShopNormalStatus_Quest(), 1);
    at(2002, 5, 20, 23);
    EXPECT_EQ(mSP_CheckShopNormalStatus_Quest(), 0);
    // 20 October falls in the Halloween days, so the shop is open but the day is not plain.
    at(2002, 10, 20, 12);
    EXPECT_EQ(mSP_CheckShopNormalStatus_Quest(), 0);
}

TEST_F(ShopCalendar, RoomModelsByScene) {
    struct {
        s32 scene;
        s32 status;
        u8 forced;
        // A knock on a lottery day changes only one of the two: in scene 9 with status 3, forced
        // open turns bg from 250 back to 248, while fg stays 333.
        s32 bg, fg;
    } cases[] = {
        {9, 0, 0, 248, 34},   {9, 3, 0, 250, 333},  {9, 3, 1, 248, 333}, {23, 3, 0, 251, 334}, {23, 0, 0, 254, 35},
        {24, 3, 0, 252, 335}, {24, 1, 0, 258, 36},  {25, 3, 0, 253, 336}, {25, 0, 0, 256, 37}, {29, 3, 0, 257, 38},
        {7, 3, 0, 254, 37},
    };
    for (const auto& c : cases) {
        Save_Set(scene_no, c.scene);
        common_data.shop_status = c.status;
        common_data.shop_forced_open = c.forced;
        EXPECT_EQ(mSP_GetNowShopBgNum(), c.bg) << c.scene << " " << c.status;
        EXPECT_EQ(mSP_GetNowShopFgNum(), c.fg) << c.scene << " " << c.status;
    }
}

TEST_F(ShopCalendar, DoorOpensOnTheTwentiethFrameAfterThreeHits) {
    auto play = std::make_unique<Game_play>();
    std::memset(play.get(), 0, sizeof(Game_play));
    Actor player{};
    player.world.position = {100.0f, 0.0f, 100.0f};
    player.shape_info.rot.y = 0;  // facing +z
    play->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    Game* game = &play->game;
    Actor shop_actor{};
    const xyz_t door = {100.0f, 0.0f, 140.0f};  // 40 ahead: the swing crosses it
    const xyz_t far_door = {100.0f, 0.0f, 400.0f};
    door_fake::active = true;
    Save_Set(scene_no, 7);
    mSP_init_check_door();

    struct Case {
        const char* what;
        u8 mo, d, h;
        const xyz_t* at_door;
        bool opens;
    } cases[] = {
        {"closed shop at night", 5, 20, 23, &door, true},
        {"open shop: hits never count", 5, 20, 12, &door, false},
        {"lottery day: hits never count", 5, 31, 23, &door, false},
        {"a swing that misses the door", 5, 20, 23, &far_door, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(2003, c.mo, c.d, c.h);
        // Starting a check also clears the knock flag. The first case ends with it at 1, and the
        // next case expects 0 before its last frame.
        mSP_start_check_door(&shop_actor, c.at_door);
        // Three rebounding hits on frames 1, 3 and 5.
        for (s32 f = 1; f <= 5; f++) {
            door_fake::reflect = f % 2;
            mSP_checking_door(game, &shop_actor);
        }
        door_fake::reflect = 0;
        // The frame of the third hit counted 1; nineteen frames more make 20.
        for (s32 f = 0; f < 19; f++) mSP_checking_door(game, &shop_actor);
        EXPECT_EQ(common_data.shop_door_knocked, 0) << "not yet on the 19th frame after the hit";
        mSP_checking_door(game, &shop_actor);
        EXPECT_EQ(common_data.shop_door_knocked, c.opens ? 1 : 0);
    }
    // Two hits are not enough, and another actor's checks change nothing.
    at(2003, 5, 20, 23);
    mSP_start_check_door(&shop_actor, &door);
    door_fake::reflect = 1;
    mSP_checking_door(game, &shop_actor);
    mSP_checking_door(game, &shop_actor);
    // The rebound is still on, so if these three calls counted, the two hits would become five and
    // the door would open during the 40 frames below.
    for (s32 f = 0; f < 3; f++) mSP_checking_door(game, &player);
    door_fake::reflect = 0;
    for (s32 f = 0; f < 40; f++) mSP_checking_door(game, &shop_actor);
    EXPECT_EQ(common_data.shop_door_knocked, 0);
    // Knocked open, the shop is open at night and a new check closes it again.
    mSP_start_check_door(&shop_actor, &door);
    // The rebound stays on for three frames in a row here, so hits need no quiet frame between
    // them to count separately.
    door_fake::reflect = 1;
    for (s32 f = 0; f < 3; f++) mSP_checking_door(game, &shop_actor);
    door_fake::reflect = 0;
    for (s32 f = 0; f < 20; f++) mSP_checking_door(game, &shop_actor);
    EXPECT_EQ(common_data.shop_door_knocked, 1);
    EXPECT_EQ(mSP_ShopOpen(), 2);
    mSP_init_check_door();
    // mSP_init_check_door keeps the old knock flag here, so the earlier opening can still be seen
    // after a new check has cleared it.
    EXPECT_EQ(common_data.shop_door_knocked_before, 1);
    mSP_start_check_door(&shop_actor, &door);
    EXPECT_EQ(mSP_ShopOpen(), 1);
    // play was declared before player and so outlives it; the pointer is dropped before player
    // goes away.
    play->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
}

TEST_F(ShopCalendar, RareLeafletSkipsPlayEarlierThatShopDay) {
    Private_info& me = resident(0, "Alice ", 0xF001);
    Save_Get(homes)[0].personal_id = me.personal_id;
    Shop_info& s = Save_Get(shop);
    // The rare piece is in the top-rank furniture list (list C at rank 2).
    for (u8& p : s.goods_priority) p = 36;
    pi_test::KeptObjects kept;
    // The list is a global of its own, outside the common data the fixture resets, so it is handed
    // to kept before being overwritten with a single piece.
    kept.keep(mSP_ftr_list_c);
    std::memset(mSP_ftr_list_c, 0, sizeof mSP_ftr_list_c);
    mSP_ftr_list_c[0] = 0x1800;
    s.rare_goods = 0x1800;
    struct {
        const char* what;
        // Play before 6:00 blocks the leaflet only when it was on the day just before: 5:59:59
        // yesterday sends nothing, 6:00:00 yesterday sends, and so does 3:00 two days ago.
        lbRTC_time last_play;
        u8 d, h;
        bool sent, time_saved;
    } cases[] = {
        {"played earlier today", {0, 0, 8, 20, 0, 5, 2004}, 20, 12, false, false},
        {"played yesterday at 5:59", {59, 59, 5, 19, 0, 5, 2004}, 20, 12, false, false},
        {"played yesterday at 6:00", {0, 0, 6, 19, 0, 5, 2004}, 20, 12, true, true},
        {"played two days ago at 3:00", {0, 0, 3, 18, 0, 5, 2004}, 20, 12, true, true},
        {"the small hours", {0, 0, 6, 18, 0, 5, 2004}, 20, 5, false, false},
        {"after closing", {0, 0, 6, 18, 0, 5, 2004}, 20, 23, false, false},
        {"at the closing hour", {0, 0, 6, 18, 0, 5, 2004}, 20, 22, true, true},
        {"the month's end only saves the time", {0, 0, 6, 18, 0, 5, 2004}, 31, 12, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mail* box = Save_Get(homes)[0].mailbox;
        mMl_clear_mail_box(box, 10);
        // The last play time lives as raw bytes in the house's goki field. It is rewritten each
        // round because the call may replace it with the current time.
        std::memcpy(Save_Get(homes)[0].goki, &c.last_play, 8);
        at(2004, 5, c.d, c.h);
        mSP_SetShopRareFurnitureLeaflet(0, s.goods, mSP_GOODS_NUM, nullptr);
        // The result is the index of the first free slot, so 1 means one letter lies in slot 0 and
        // 0 means the box is empty.
        EXPECT_EQ(mMl_chk_mail_free_space(box, 10), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(box[0].letter_kind, 2);
            EXPECT_EQ(box[0].paper, 55);
            EXPECT_EQ(box[0].to.kind, 0);
            EXPECT_EQ(std::memcmp(&box[0].to.personal_id, &me.personal_id, sizeof(Personal_id)), 0);
        }
        lbRTC_time saved;
        std::memcpy(&saved, Save_Get(homes)[0].goki, 8);
        EXPECT_EQ(std::memcmp(&saved, &common_data.time.now_time, 8) == 0, c.time_saved);
    }
    // A visitor gets no leaflet and keeps no time.
    mMl_clear_mail_box(Save_Get(homes)[0].mailbox, 10);
    mSP_SetShopRareFurnitureLeaflet(4, s.goods, mSP_GOODS_NUM, nullptr);
    EXPECT_EQ(mMl_chk_mail_free_space(Save_Get(homes)[0].mailbox, 10), 0);
}
