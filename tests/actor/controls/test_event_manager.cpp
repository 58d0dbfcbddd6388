// The event manager on the synthetic calendar with a fixed clock: a layout
// placed at its start hour and taken away after its end, the scene end
// leaving the item layer as it was, event characters made where they are
// shown, the scene's pending demo, the alarm's rules and the queries.
#include "actor_fixture.h"
#include "field_builder.h"
#include "pi_test.h"
#include "actor/controls/ac_event_manager.h"
#include "actor/structures/ac_bridge_a.h"
#include "actor/structures/ac_structure.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "player_records/m_home.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"

using namespace actor_test;

namespace {

// The calendar is built once per process: the lambda fills a function-local static on the first
// call, and later tests get the same bytes. The file is read into memory before the scratch
// directory object goes out of scope. The tool's exit code is checked with EXPECT because a lambda
// that returns a value cannot use ASSERT. A failed run is therefore also caught by the size check
// in SetUp.
const std::vector<unsigned char>& synthetic_calendar() {
    static std::vector<unsigned char> bytes = [] {
        pi_test::ScratchDir dir;
        EXPECT_EQ(pi_test::run_tool("make_event_calendar.py", {dir.file("cal.bin"), dir.file("oracle.txt")}), 0);
        return pi_test::read_file(dir.file("cal.bin"));
    }();
    return bytes;
}

// Builds a clock value with seconds at 0. The weekday is worked out from the date, so a test
// cannot set a day and a weekday that disagree, which matters for calendar rules such as "second
// Monday".
lbRTC_time at(u16 year, u8 month, u8 day, u8 hour, u8 min = 0) {
    return lbRTC_time{0, min, hour, day, static_cast<u8>(lbRTC_Week(year, month, day)), month, year};
}

// Records each character asked for and also makes a plain actor carrying its id as field name. The
// code under test and find() can therefore see it standing, and a second request for the same
// character shows up as an extra entry.
struct NpcLog {
    static inline std::vector<u16> ids;
    static inline std::vector<s32> blocks;
    static s32 setup(Game_play* p, u16 id, s32, s16, s16, s32 bx, s32 bz, s32 ux, s32 uz) {
        ids.push_back(id);
        // Packs the place into one number to compare: block (2, 3), unit (8, 8) gives 2000 + 300 +
        // 80 + 8 = 2388. This is unambiguous only while each part is a single digit; unit (4, 16)
        // would read the same as unit (5, 6).
        blocks.push_back(bx * 1000 + bz * 100 + ux * 10 + uz);
        return Actor_info_make_actor(&p->actor_info, p, FAKE_NPC, 0, 0, 0, 0, 0, 0, (s8)bx, (s8)bz, -1, id, 0, -1,
                                     -1) != nullptr;
    }
};

// The synthetic calendar's type 5 runs 9:00-17:59 on the second Monday of
// January (12 January 2026).
constexpr u8 kEvent = 5;

// Puts the event manager in a scene of its own with a fixed clock. The calendar, the layout table
// and the event state are globals shared with other tests, so SetUp copies the two tables aside
// before changing them and TearDown puts them back. Tests may therefore edit rows freely. The clip
// points at npc_clip_, a member, so a test can swap the maker after SetUp by writing to that
// member.
class EventManagerTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::memcpy(saved_calendar_, mEv_calendar, sizeof(mEv_calendar));
        std::memcpy(saved_layout_, mEvMN_layout, sizeof(mEvMN_layout));
        const auto& bytes = synthetic_calendar();
        // A shorter file would make the copy below read past the vector. The saved copies are
        // taken before this check because googletest still runs TearDown after a fatal failure in
        // SetUp, and TearDown would otherwise write back uninitialised tables.
        ASSERT_GE(bytes.size(), sizeof(mEv_calendar));
        std::memcpy(mEv_calendar, bytes.data(), sizeof(mEv_calendar));
        std::memset(mEvMN_layout, 0, sizeof(mEvMN_layout));
        // Rows 0 to 2 give the event a stall, a character and a control actor, all in block (2,
        // 3). The rest of the table is zero, so tests can add their own rows from index 3 on
        // without meeting real data.
        mEvMN_layout[0] = {kEvent, mEvMN_ROW_STRUCTURE, mEvMN_SITE_FIXED, 2, 3, 4, 5, 0, 0x582D, 0};
        mEvMN_layout[1] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_FIXED, 2, 3, 8, 8, 0, 0xD020, 0};
        mEvMN_layout[2] = {kEvent, mEvMN_ROW_CONTROL, mEvMN_SITE_FIXED, 2, 3, 0, 0, 0, FAKE_CONTROL, 0};
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        mEv_ClearEventInfo();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(common_data.event_npc, 0, sizeof(common_data.event_npc));
        common_data.player_no = 0;
        common_data.emu_status = 0;
        mEv_SetTitleDemo(0);
        NpcLog::ids.clear();
        NpcLog::blocks.clear();
        npc_clip_ = {};
        npc_clip_.setupActor_proc = NpcLog::setup;
        CLIP(CLIP_NPC) = &npc_clip_;
        mDemo_Init(play());
        // The player starts in block (2, 2), next to the layout's block (2, 3). The character must
        // therefore wait until a test moves the player, while the stall can be placed without
        // being in view.
        play_->block_table.block_x = 2;
        play_->block_table.block_z = 2;
        // One hour before the event begins, so each test starts with it not running and moves the
        // clock itself.
        set_now(at(2026, 1, 12, 8));
    }
    void TearDown() override {
        std::memcpy(mEv_calendar, saved_calendar_, sizeof(mEv_calendar));
        std::memcpy(mEvMN_layout, saved_layout_, sizeof(mEvMN_layout));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(common_data.event_npc, 0, sizeof(common_data.event_npc));
        mEv_SetTitleDemo(-1);
        PlayFixture::TearDown();
        // The field is released last, after the base fixture has taken the scene down, so the
        // field still exists while that happens.
        field_.reset();
    }
    static void set_now(const lbRTC_time& t) { common_data.time.now_time = t; }
    // Makes the manager through the ordinary actor maker, so its constructor runs as in a scene.
    // The result is null if the actor could not be made.
    Event_Manager_actor* make_manager() {
        return reinterpret_cast<Event_Manager_actor*>(
            Actor_info_make_actor(info(), play(), aEvMN_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // One game frame in the order the manager needs: mEv_run brings the event statuses up to the
    // clock, then the actors run and act on them. Because of this order a single call after
    // set_now is enough for the stall to appear at 9:00.
    void frame() {
        mEv_run(&play_->event);
        Actor_info_call_actor(play(), info());
    }
    // Copies the item layer of all 7 x 10 blocks, 256 units each, into one list of 17,920 items.
    // Comparing two copies with == shows that nothing in the whole field changed, not just the
    // units the layout names.
    std::vector<u16> layer() {
        std::vector<u16> out;
        for (s32 bz = 0; bz < 10; bz++)
            for (s32 bx = 0; bx < 7; bx++) {
                const u16* g = field_->block_info(bx, bz).fg_top;
                out.insert(out.end(), g, g + 256);
            }
        return out;
    }
    // Whether block (2, 3) holds the stall anywhere in its footprint.
    bool stall_stands() {
        const u16* g = field_->block_info(2, 3).fg_top;
        for (s32 u = 0; u < 256; u++)
            if (g[u] == 0x582D) return true;
        return false;
    }
    // Gives 0 when the event is not in today's list, so a check that a bit is clear also passes if
    // the event is absent. Checks for set bits do not have this gap.
    u8 status() {
        for (s32 i = 0; i < common_data.event.today_count; i++)
            if (common_data.event.today[i].type == kEvent) return common_data.event.today[i].status;
        return 0;
    }
    Actor* find(u16 name, s32 part) { return Actor_info_fgName_search(info(), name, part); }

    Npc_clip npc_clip_;
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    mEv_calendar_row saved_calendar_[mEv_TYPE_NUM];
    mEvMN_layout_row saved_layout_[mEvMN_LAYOUT_NUM];
};

TEST_F(EventManagerTest, LayoutStandsFromTheStartHourAndGoesAfterTheEnd) {
    Event_Manager_actor* m = make_manager();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(&m->clip, CLIP(CLIP_EVENT_MANAGER));
    mEv_init(&play_->event);
    // Taken before anything is placed. Each later comparison with it asks for an exact undo,
    // including units the stall covered besides its own.
    const std::vector<u16> before = layer();
    frame();
    EXPECT_EQ(before, layer());  // 8:00: not yet

    set_now(at(2026, 1, 12, 9));
    frame();
    EXPECT_TRUE(stall_stands());
    // Two separate bits are wanted together. After mEv_finish only PLACED has to be clear, while
    // after the event's last hour both must be gone.
    EXPECT_EQ(mEv_STATUS_PLACED | mEv_STATUS_PLACE, status() & (mEv_STATUS_PLACED | mEv_STATUS_PLACE));
    EXPECT_NE(nullptr, Actor_info_name_search(info(), FAKE_CONTROL, ACTOR_PART_CONTROL));
    ASSERT_NE(nullptr, mNpc_GetSameEventNpc(0xD020));
    // The character's block (2, 3) is not shown yet.
    EXPECT_TRUE(NpcLog::ids.empty());
    // The player steps into the character's block. Two frames follow, yet one request is expected:
    // the second frame finds the character standing and must not ask again.
    play_->block_table.block_z = 3;
    frame();
    frame();
    ASSERT_EQ(1u, NpcLog::ids.size());
    EXPECT_EQ(0xD020, NpcLog::ids[0]);
    EXPECT_EQ(2388, NpcLog::blocks[0]);

    // The scene ends: the layer is as it was, and the next scene puts it back once.
    mEv_finish(&play_->event);
    EXPECT_EQ(before, layer());
    EXPECT_EQ(0, status() & mEv_STATUS_PLACED);
    // The cleared PLACED bit is what lets the next frame set the layout up again at 9:00, with the
    // event still running.
    frame();
    EXPECT_TRUE(stall_stands());
    EXPECT_EQ(1, Actor_info_name_search(info(), FAKE_CONTROL, ACTOR_PART_CONTROL) != nullptr ? 1 : 0);

    // After the end: everything goes.
    set_now(at(2026, 1, 12, 18));
    // The second frame shows that the removal lasts and nothing is put back. The request count at
    // the end is still 1 for the same reason.
    frame();
    frame();
    EXPECT_EQ(before, layer());
    EXPECT_EQ(nullptr, find(0xD020, ACTOR_PART_NPC));
    EXPECT_EQ(nullptr, Actor_info_name_search(info(), FAKE_CONTROL, ACTOR_PART_CONTROL));
    EXPECT_EQ(nullptr, mNpc_GetSameEventNpc(0xD020));
    EXPECT_EQ(0, status() & (mEv_STATUS_PLACED | mEv_STATUS_PLACE));
    EXPECT_EQ(0, common_data.event.place_mask);
    EXPECT_EQ(1u, NpcLog::ids.size());
}

TEST_F(EventManagerTest, VillagerRowsBringTheirVillagersInCostumeToTheirHomes) {
    // Slot 0 a villager at home in block (2, 3); slot 1 empty; slot 2 a
    // villager without a house; slot 3 a home outside the town's blocks;
    // slot 4 a home unit past the block's 16; a slot past the table.
    mEvMN_layout[1] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 0, 0, 0, 0, 0, 0xD020, 0};
    // For a villager site the fourth value is the villager's slot, not a block. These rows use
    // slots 1 to 4 and 200, and each must drop out for a different reason without stopping the
    // good row for slot 0.
    mEvMN_layout[3] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 1, 0, 0, 0, 0, 0xD021, 0};
    mEvMN_layout[4] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 2, 0, 0, 0, 0, 0xD022, 0};
    mEvMN_layout[5] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 3, 0, 0, 0, 0, 0xD023, 0};
    mEvMN_layout[6] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 4, 0, 0, 0, 0, 0xD024, 0};
    mEvMN_layout[7] = {kEvent, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 200, 0, 0, 0, 0, 0xD025, 0};
    Animal_info* animals = Save_Get(animals);
    const Animal_info kept[5] = {animals[0], animals[1], animals[2], animals[3], animals[4]};
    // Zeroing the five slots leaves slot 1 with no id, which is the empty case. The kept copies
    // are written back at the end because the villagers live in the save data, outside what this
    // fixture's TearDown restores.
    std::memset(animals, 0, 5 * sizeof(Animal_info));
    animals[0].id.npc_id = 0xE010;
    animals[0].home_block_x = 2;
    animals[0].home_block_z = 3;
    animals[0].home_ut_x = 4;
    animals[0].home_ut_z = 6;
    animals[2].id.npc_id = 0xE011;
    // 0xFF in both block bytes marks a villager without a house. It would also be far outside the
    // field if it were used as a block.
    animals[2].home_block_x = animals[2].home_block_z = 0xFF;
    animals[3].id.npc_id = 0xE012;
    animals[3].home_block_x = 9;
    animals[3].home_block_z = 3;
    animals[4].id.npc_id = 0xE013;
    animals[4].home_block_x = 2;
    animals[4].home_block_z = 3;
    animals[4].home_ut_x = 4;
    // Units run from 0 to 15, so 16 is the first bad value. The block (2, 3) is good and in view,
    // which leaves the unit as the only reason to refuse this row.
    animals[4].home_ut_z = 16;
    make_manager();
    mEv_init(&play_->event);
    set_now(at(2026, 1, 12, 9));
    play_->block_table.block_z = 3;
    frame();
    frame();
    const Event_npc* e = mNpc_GetSameEventNpc(0xD020);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(0xD020, e->looks_id) << "the costume is drawn";
    EXPECT_EQ(0xE010, e->animal_id) << "under the villager's name";
    EXPECT_EQ(0, e->cloth) << "in the costume's own clothes";
    // The refused rows must not even register a costume, or the villager would be drawn as an
    // event character with nobody standing for it.
    for (u16 id : {0xD021, 0xD022, 0xD023, 0xD024, 0xD025})
        EXPECT_EQ(nullptr, mNpc_GetSameEventNpc(id)) << std::hex << id;
    EXPECT_EQ(std::vector<u16>({0xD020}), NpcLog::ids);
    // The place comes from the villager's home and not from the row, whose other values are zero:
    // block (2, 3), unit (4, 6) packs to 2346.
    EXPECT_EQ(std::vector<s32>({2346}), NpcLog::blocks);
    // The event over: the villager is itself again.
    set_now(at(2026, 1, 12, 18));
    frame();
    EXPECT_EQ(nullptr, mNpc_GetSameEventNpc(0xD020));
    EXPECT_EQ(nullptr, find(0xD020, ACTOR_PART_NPC));
    for (s32 i = 0; i < 5; i++) animals[i] = kept[i];
}

// At 10:00 the event is within its hours, so mEv_run alone has reason to start it. The layer
// staying the same and PLACED staying clear show that placing depends on the manager actor.
TEST_F(EventManagerTest, WithoutTheManagerNothingIsPlaced) {
    mEv_init(&play_->event);
    const std::vector<u16> before = layer();
    set_now(at(2026, 1, 12, 10));
    frame();
    EXPECT_EQ(before, layer());
    EXPECT_EQ(0, status() & mEv_STATUS_PLACED);
}

TEST_F(EventManagerTest, PendingEventDemoIsAskedOnceAtSceneStart) {
    for (s32 kind : {13, 14, 15}) {
        common_data.event.pending_demo_kind = kind;
        Event_Manager_actor* m = make_manager();
        // The manager's first run must hand the request over and clear the pending value at once,
        // so that it is not asked a second time. The request becomes the running demo only at the
        // next mDemo_frame, which is why the check follows that call.
        Actor_info_call_actor(play(), info());
        EXPECT_EQ(0, common_data.event.pending_demo_kind) << kind;
        mDemo_frame(play());
        EXPECT_EQ(1, mDemo_Check(kind, &m->actor)) << kind;
        // Ends the demo, drops waiting requests and removes the manager, so that the next kind
        // starts with an idle demo system and a manager that has not run yet.
        mDemo_End(&m->actor);
        mDemo_frame(play());
        mDemo_stock_clear();
        Actor_delete(&m->actor);
        Actor_info_call_actor(play(), info());
        mDemo_Init(play());
    }
    // Other values are no event demo: left for their owners.
    common_data.event.pending_demo_kind = 16;
    make_manager();
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(16, common_data.event.pending_demo_kind);
}

// Each case sets the alarm bytes, the clock and one possible obstacle, then runs a new manager
// once and looks for the alarm demo. The two out-of-range times are run at the minute they would
// wrap to: 24:00 is tried at 0:00, and 7:60 at 8:00, since 7 * 60 + 60 = 8 * 60 = 480. Code that
// only compared minutes of the day would ring there.
TEST_F(EventManagerTest, AlarmRingsOnceWhenDueAndAllowed) {
    struct Case {
        const char* what;
        u8 set[4];  // on, kind, hour, minute
        u8 hour, minute;
        u16 ban;
        s32 emu, title;
        u8 player;
        bool rings;
    };
    const Case cases[] = {
        {"clock alarm at its minute", {1, 1, 7, 30}, 7, 30, 0, 0, 0, 0, true},
        {"a minute early", {1, 1, 7, 30}, 7, 29, 0, 0, 0, 0, false},
        {"off", {0, 1, 7, 30}, 7, 30, 0, 0, 0, 0, false},
        {"banned by the player", {1, 1, 7, 30}, 7, 30, 1, 0, 0, 0, false},
        {"banned by the countdown", {1, 1, 7, 30}, 7, 30, 2, 0, 0, 0, false},
        {"other ban bits", {1, 1, 7, 30}, 7, 30, 4, 0, 0, 0, true},
        {"an 8-bit game", {1, 1, 7, 30}, 7, 30, 0, 4, 0, 0, false},
        {"last minute of the day", {1, 1, 23, 59}, 23, 59, 0, 0, 0, 0, true},
        {"first title demo", {1, 1, 7, 30}, 7, 30, 0, 0, 1, 0, false},
        {"last title demo", {1, 1, 7, 30}, 7, 30, 0, 0, 5, 0, false},
        {"musician's show", {1, 1, 7, 30}, 7, 30, 0, 0, -9, 0, false},
        {"a visitor", {1, 1, 7, 30}, 7, 30, 0, 0, 0, 4, false},
        {"hour out of range", {1, 1, 24, 0}, 0, 0, 0, 0, 0, 0, false},
        {"minute out of range", {1, 1, 7, 60}, 8, 0, 0, 0, 0, 0, false},
        {"kind out of range", {1, 2, 7, 30}, 7, 30, 0, 0, 0, 0, false},
        {"on byte out of range", {2, 1, 7, 30}, 7, 30, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // State from the case before must not decide this one, so the event data is cleared and,
        // further down, a new manager is made.
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // Read in pairs of bits from the lowest, 0xE4 gives 0, 1, 2, 3. Player 0 therefore owns
        // house 0, whose alarm bytes are filled on the next line.
        common_data.save.save.house_arrange = 0xE4;  // player n in house n
        std::memcpy(common_data.save.save.homes[0].alarm, c.set, 4);
        common_data.event.alarm_ban = c.ban;
        common_data.emu_status = c.emu;
        mEv_SetTitleDemo(c.title);
        common_data.player_no = c.player;
        set_now(at(2026, 1, 12, c.hour, c.minute));
        Event_Manager_actor* m = make_manager();
        Actor_info_call_actor(play(), info());
        mDemo_frame(play());
        EXPECT_EQ(c.rings ? 1 : 0, mDemo_Check(mDemo_TYPE_ALARM, &m->actor)) << c.what;
        // The demo is ended before the manager runs again at the same clock time. A second ring
        // would then have to be a new request and not the first one still running.
        mDemo_stock_clear();
        mDemo_End(&m->actor);
        mDemo_frame(play());
        // Within the same minute it does not ring again.
        Actor_info_call_actor(play(), info());
        mDemo_frame(play());
        EXPECT_EQ(0, mDemo_Check(mDemo_TYPE_ALARM, &m->actor)) << c.what;
        Actor_delete(&m->actor);
        Actor_info_call_actor(play(), info());
        mDemo_Init(play());
    }
    common_data.emu_status = 0;
    common_data.player_no = 0;
}

// Kind 0 is a length of time and not a clock time. The manager has to see the alarm switched on at
// 23:00 to know where to count from: 23:00 plus 1:15 is 0:15 on the next day, so the case also
// crosses midnight. The first run must only note the start and stay silent.
TEST_F(EventManagerTest, SpanAlarmCountsFromWhenItWasSeenOn) {
    common_data.save.save.house_arrange = 0xE4;
    const u8 set[4] = {1, 0, 1, 15};  // in 1 h 15 min
    std::memcpy(common_data.save.save.homes[0].alarm, set, 4);
    set_now(at(2026, 1, 12, 23, 0));
    Event_Manager_actor* m = make_manager();
    Actor_info_call_actor(play(), info());
    mDemo_frame(play());
    EXPECT_EQ(0, mDemo_Check(mDemo_TYPE_ALARM, &m->actor));
    set_now(at(2026, 1, 13, 0, 15));
    Actor_info_call_actor(play(), info());
    mDemo_frame(play());
    EXPECT_EQ(1, mDemo_Check(mDemo_TYPE_ALARM, &m->actor));
}

TEST_F(EventManagerTest, QueriesOfLayoutMapsAndJointEvents) {
    // Row values are set by hand because the queries read them straight from the calendar;
    // TearDown restores the table. The bad types -1 and mEv_TYPE_NUM are the nearest values on
    // either side of the valid range.
    mEv_calendar[kEvent].map_idx = 3;
    mEv_calendar[kEvent].joint = 1;
    EXPECT_EQ(3, mEvMN_GetMapIdx(kEvent));
    EXPECT_EQ(-1, mEvMN_GetMapIdx(1));
    EXPECT_EQ(-1, mEvMN_GetMapIdx(-1));
    EXPECT_EQ(-1, mEvMN_GetMapIdx(mEv_TYPE_NUM));
    mEv_init(&play_->event);
    mEv_run(&play_->event);
    EXPECT_EQ(-1, mEvMN_GetEventTypeMap());  // 8:00, not running
    // Registers event character 0xD030 for villager 0xE005 while the event is not yet running. The
    // two queries after it must still answer 0, which shows that registration alone is not enough.
    mNpc_RegistEventNpc(0xD030, 0xE005, 0xE005, 0);
    u16 npc = 0;
    EXPECT_EQ(0, mEvNM_CheckJointEvent(0xE005));
    EXPECT_EQ(0, mEvMN_GetJointEventRandomNpc(&npc));
    set_now(at(2026, 1, 12, 9));
    mEv_run(&play_->event);
    EXPECT_EQ(kEvent, mEvMN_GetEventTypeMap());
    EXPECT_EQ(1, mEvNM_CheckJointEvent(0xE005));
    EXPECT_EQ(0, mEvNM_CheckJointEvent(0xE006));
    // The villager is picked at random, but only one is registered, so the answer is fixed.
    EXPECT_EQ(1, mEvMN_GetJointEventRandomNpc(&npc));
    EXPECT_EQ(0xE005, npc);
    u16 id = 0xE005;
    // The id is both input and output: a villager's id is replaced by its event character's, here
    // 0xE005 by 0xD030. An id with no event character, such as 0xE006, is left as it was.
    mEvMN_GetEventNpcName(&id, kEvent, 0, 0);
    EXPECT_EQ(0xD030, id);
    id = 0xE006;
    mEvMN_GetEventNpcName(&id, kEvent, 0, 0);
    EXPECT_EQ(0xE006, id);
}

// The bad places are in block (2, 2), where the player is, so being out of view cannot explain why
// no character appears. Each case goes one step past 0 to 15 on one axis and keeps 8 on the other.
// The layout's own character stays away because block (2, 3) is not shown.
TEST_F(EventManagerTest, PlacesFromCardsOutsideTheBlockMakeNoCharacter) {
    make_manager();
    mEv_init(&play_->event);
    set_now(at(2026, 1, 12, 10));
    frame();
    // A place record as a card or a peer may hold it.
    struct Bad {
        s32 ux, uz;
    };
    for (const Bad b : {Bad{16, 8}, Bad{-1, 8}, Bad{8, 16}, Bad{8, -1}}) {
        mEv_place* p = mEv_reserve_common_place(kEvent, 40);
        ASSERT_NE(nullptr, p);
        *p = {kEvent, 40, {0, 0}, 2, 2, b.ux, b.uz, 0xD021, {}};
        frame();
        EXPECT_TRUE(NpcLog::ids.empty()) << b.ux << "," << b.uz;
        // Frees the record so that the next case is judged alone and can reserve the same number
        // again.
        mEv_clear_common_place(kEvent, 40);
    }
}

// Records the characters asked for without making them, so every case of a
// table starts with none standing.
struct AskLog {
    static inline std::vector<u16> ids;
    // Reports success without an actor, so the manager finds nobody standing and asks again at its
    // next run. Two runs therefore leave two entries when the villager may come.
    static s32 setup(Game_play*, u16 id, s32, s16, s16, s32, s32, s32, s32) {
        ids.push_back(id);
        return 1;
    }
};

// The visit needs a valid villager id, a move-out date that is neither too old nor after today,
// and no talk yet with this player. talk_bits holds one bit per player: with player 0, value 1
// blocks the visit, while 2 belongs to player 1 and does not. Today is 12 January 2026 from SetUp,
// three days after the recent date.
TEST_F(EventManagerTest, ReturningVillagerComesAsItsVillagerWhileAllowed) {
    npc_clip_.setupActor_proc = AskLog::setup;
    make_manager();
    struct Case {
        const char* what;
        u16 npc_id;
        u8 talk_bits;
        lbRTC_time moved;
        bool comes;
    };
    const lbRTC_time recent = at(2026, 1, 9, 10);
    const Case cases[] = {
        {"nobody talked yet", 0xE010, 0, recent, true},
        {"another player talked", 0xE010, 2, recent, true},
        {"this player talked", 0xE010, 1, recent, false},
        {"moved out too long ago", 0xE010, 0, at(2025, 11, 1, 10), false},
        {"moved out after today", 0xE010, 0, at(2026, 2, 1, 10), false},
        {"no villager", 0, 0, recent, false},
        {"a card naming no villager", 0x8001, 0, recent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AskLog::ids.clear();
        // The list of masked characters outlives a case, so without this a refused case could find
        // the entry left by an accepted one.
        mNpc_ClearMaskNpc();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // Event 115 is marked running by hand and mEvMN_run is called directly, so the clock and
        // mEv_run have no part in the result.
        common_data.event.today[0] = {115, mEv_STATUS_RUN, 0xFFFFFFu, 0};
        common_data.event.today_count = 1;
        mEv_place* p = mEv_reserve_common_place(115, 0);
        ASSERT_NE(nullptr, p);
        *p = {115, 0, {0, 0}, 2, 2, 8, 8, 0xD077, {}};
        Save_Get(return_animal) = {c.npc_id, c.talk_bits, 0, c.moved};
        mEvMN_run(&play_->event);
        mEvMN_run(&play_->event);
        Mask_npc* m = mNpc_GetSameMaskNpc(0xD077);
        if (c.comes) {
            EXPECT_EQ(std::vector<u16>({0xD077, 0xD077}), AskLog::ids);
            ASSERT_NE(nullptr, m);
            EXPECT_EQ(c.npc_id, m->animal_id);
            EXPECT_EQ(m->animal.cloth, m->cloth) << "in the villager's own clothes";
            EXPECT_EQ(nullptr, mNpc_GetSameMaskNpc(0xD075));
        } else {
            EXPECT_TRUE(AskLog::ids.empty());
            EXPECT_EQ(nullptr, m);
        }
    }

    // The visit starts in a block other than the player's.
    mMC_mask_cat_init();
    std::memset(&common_data.event, 0, sizeof(common_data.event));
    Save_Get(return_animal) = {0xE010, 0, 0, recent};
    // Moves the player to (1, 1), so the start block has to differ from where the player is now
    // and not from the fixture's usual (2, 2).
    play_->block_table.block_x = 1;
    play_->block_table.block_z = 1;
    gohome_mask_start();
    const mEv_place* start = mEv_get_common_place(115, 0);
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(0xD077, start->actor_name);
    EXPECT_FALSE(start->block_x == 1 && start->block_z == 1);
    EXPECT_EQ(1, mFI_BlockCheck(start->block_x, start->block_z));

    // The saved record and the mask list are not reset by this fixture's own TearDown, so they are
    // emptied here.
    std::memset(&Save_Get(return_animal), 0, sizeof(Save_Get(return_animal)));
    mNpc_ClearMaskNpc();
}

TEST_F(EventManagerTest, TurkeyHidesOutOfSightAndMovesOnAfterAMeeting) {
    // The hiding site uses only the unit (6, 9) from the row; the manager picks the block. The row
    // stands at index 3, which is also the number under which its place is looked up below.
    mEvMN_layout[3] = {mEvMN_TURKEY_EVENT, mEvMN_ROW_NPC, mEvMN_SITE_HIDE, 0, 0, 6, 9, 0, mEvMN_TURKEY_NPC, 0};
    make_manager();
    common_data.event.today[0] = {mEvMN_TURKEY_EVENT, mEv_STATUS_RUN, 0xFFFFFFu, 0};
    common_data.event.today_count = 1;
    common_data.event.turkey_met = 1;  // left from an earlier day
    auto turkey = [] { return mEv_get_common_place(mEvMN_TURKEY_EVENT, 3); };
    auto st = [] { return common_data.event.today[0].status; };

    mEvMN_run(&play_->event);
    ASSERT_NE(nullptr, turkey());
    // Hiding the turkey for the first time must clear a meeting left in the data. Otherwise it
    // would count as met before the player had found it.
    EXPECT_EQ(0, common_data.event.turkey_met);
    s32 bx = turkey()->block_x, bz = turkey()->block_z;
    EXPECT_FALSE(bx == 2 && bz == 2) << "not where the player stands";
    EXPECT_EQ(0, mFI_SeamlessNear(bx, bz)) << "nor in sight";
    EXPECT_EQ(6, turkey()->unit_x);
    EXPECT_EQ(9, turkey()->unit_z);
    EXPECT_EQ(mEvMN_TURKEY_NPC, turkey()->actor_name);
    EXPECT_TRUE(NpcLog::ids.empty());

    // The player finds it: it is made, meets the player, and while it stands
    // in view it stays where it is.
    play_->block_table.block_x = bx;
    play_->block_table.block_z = bz;
    mEvMN_run(&play_->event);
    EXPECT_EQ(std::vector<u16>({mEvMN_TURKEY_NPC}), NpcLog::ids);
    Actor* a = find(mEvMN_TURKEY_NPC, ACTOR_PART_NPC);
    ASSERT_NE(nullptr, a);
    // Both marks of a meeting are set while the actor still stands. The place and the marks must
    // stay untouched, since moving now would make the turkey vanish in front of the player.
    common_data.event.today[0].status |= mEv_STATUS_TALKED;
    common_data.event.turkey_met = 1;
    mEvMN_run(&play_->event);
    EXPECT_EQ(bx, turkey()->block_x);
    EXPECT_EQ(bz, turkey()->block_z);
    EXPECT_EQ(1, common_data.event.turkey_met);
    EXPECT_TRUE(st() & mEv_STATUS_TALKED);

    // Once it has left the scene it hides in another block out of sight.
    Actor_delete(a);
    Actor_info_call_actor(play(), info());
    ASSERT_EQ(nullptr, find(mEvMN_TURKEY_NPC, ACTOR_PART_NPC));
    mEvMN_run(&play_->event);
    EXPECT_FALSE(turkey()->block_x == bx && turkey()->block_z == bz);
    EXPECT_EQ(0, mFI_SeamlessNear(turkey()->block_x, turkey()->block_z));
    EXPECT_EQ(6, turkey()->unit_x);
    EXPECT_EQ(9, turkey()->unit_z);
    // Moving on uses up the meeting: turkey_met and TALKED are cleared so that it can be met
    // again. PLACED stays set because the event itself is still set up.
    EXPECT_EQ(0, common_data.event.turkey_met);
    EXPECT_FALSE(st() & mEv_STATUS_TALKED);
    EXPECT_TRUE(st() & mEv_STATUS_PLACED);

    // A meeting on a finished event moves nothing: the event is taken away.
    common_data.event.today[0].status |= mEv_STATUS_TALKED | mEv_STATUS_OVER;
    common_data.event.turkey_met = 1;
    mEvMN_run(&play_->event);
    EXPECT_EQ(1, common_data.event.turkey_met);
    EXPECT_EQ(nullptr, turkey()) << "the finished event takes its place away";
}

}  // namespace

namespace {

// The four bytes hold the year counted from 2000, the month, the day and the hour of the last
// snowman; all zero means none. Made on 12 January at 14:00, it blocks new snowballs from that
// hour until 4:59 on the 13th. The 14th at 3:00 is allowed although the hour is below 5, so the
// date must count and not only the hour.
TEST_F(EventManagerTest, NoNewSnowballsFromTheMakingHourToFiveNextDay) {
    u8* made = common_data.save.save.snowman_born_time;
    std::memset(made, 0, 4);
    EXPECT_EQ(mEvMN_snowman_date_allows(), 1) << "no snowman made yet";
    made[0] = 26;
    made[1] = 1;
    made[2] = 12;
    made[3] = 14;
    struct {
        lbRTC_time now;
        s32 allows;
    } cases[] = {{at(2026, 1, 12, 13), 1}, {at(2026, 1, 12, 14), 0}, {at(2026, 1, 12, 23), 0},
                 {at(2026, 1, 13, 4, 59), 0}, {at(2026, 1, 13, 5), 1}, {at(2026, 1, 14, 3), 1},
                 {at(2026, 1, 11, 20), 1}};
    for (const auto& c : cases) {
        set_now(c.now);
        EXPECT_EQ(mEvMN_snowman_date_allows(), c.allows) << (int)c.now.day << " " << (int)c.now.hour;
    }
    // Across a month's end.
    made[1] = 1;
    made[2] = 31;
    // The hour of making is still 14. From 31 January the next day is 1 February, which a plain
    // day + 1 would miss.
    set_now(at(2026, 2, 1, 4));
    EXPECT_EQ(mEvMN_snowman_date_allows(), 0);
    std::memset(made, 0, 4);
}

TEST_F(EventManagerTest, SnowballsArePutInAFreeBlockWhileNoSnowmanStands) {
    make_manager();
    common_data.event.today[0] = {mEvMN_SNOW_EVENT, 0, 0xFFFFFF, -1};
    common_data.event.today_count = 1;
    std::memset(common_data.save.save.snowman_born_time, 0, 4);
    EXPECT_EQ(mEvMN_place_snowballs(), 0) << "the event does not run";
    common_data.event.today[0].status = mEv_STATUS_RUN;
    // Unit (40, 60) of the field lies in block (2, 3) at unit (8, 12). The second item is written
    // over the same unit, so the first snowman is gone when 0xA00C is tried.
    field_->item(40, 60, 0xA00B);
    EXPECT_EQ(mEvMN_place_snowballs(), 0) << "a snowman stands";
    field_->item(40, 60, 0xA00C);
    ASSERT_EQ(mEvMN_place_snowballs(), 1) << "a melting snowman of another stage does not count";
    const mEv_place* a = mEv_get_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE);
    const mEv_place* b = mEv_get_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE + 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->actor_name, 0x800D);
    EXPECT_EQ(b->actor_name, 0x800E);
    // The pair must share a block so that both balls can be found together, but must lie in
    // different columns so that they do not overlap.
    EXPECT_EQ(a->block_x, b->block_x);
    EXPECT_EQ(a->block_z, b->block_z);
    EXPECT_FALSE(a->block_x == 2 && a->block_z == 2) << "not the player's block";
    EXPECT_NE(a->unit_x, b->unit_x);
    EXPECT_EQ(mEvMN_place_snowballs(), 0) << "already out";
}

// Keeps makes and kills in one list, so their order is checked as well as their number. A kill has
// no priority and records 0 there, which gives both kinds the same four values to compare.
struct EffectLog {
    static inline std::vector<std::vector<s32>> calls;  // {make 1 / kill 0, kind, priority, requester}
    static void make(s32 kind, xyz_t, s32 prio, s16, Game*, u16 item, s16, s16) {
        calls.push_back({1, kind, prio, item});
    }
    static void kill(s32 kind, u16 item) { calls.push_back({0, kind, 0, item}); }
};

TEST_F(EventManagerTest, EveningEffectsAreMadeOnceAScenePerRunningEventAndKilledWhenItIsOver) {
    Event_Manager_actor* m = make_manager();
    ASSERT_NE(nullptr, m);
    mEvMN_effect_row rows[mEvMN_EFFECT_ROWS];
    // TearDown does not cover the effect table, so this test keeps its own copy and writes it back
    // at the end.
    std::memcpy(rows, mEvMN_effect_rows, sizeof(rows));
    Effect_clip fx{};
    fx.effect_make_proc = EffectLog::make;
    fx.effect_kill_proc = EffectLog::kill;
    CLIP(CLIP_EFFECT) = &fx;
    EffectLog::calls.clear();
    // The harvest moon's event is the row of its rule, wherever it stands;
    // the disc names the meteor shower's type (33 here) and may carry a row
    // out of range, which does nothing.
    for (mEv_calendar_row& r : mEv_calendar)
        if (r.rule == mEv_RULE_HARVEST) r.rule = mEv_RULE_NONE;
    // With the rule removed from the other rows, row 90 is the only harvest moon. The effect must
    // follow the rule to this row and cannot rely on a fixed event number.
    mEv_calendar[90].rule = mEv_RULE_HARVEST;
    mEvMN_effect_rows[2].event = 33;
    mEvMN_effect_rows[3] = {33, 500, 1, {}};
    common_data.event.today[0] = {32, 0, 0x380000, -1};
    common_data.event.today[1] = {90, 0, 0x380000, -1};
    common_data.event.today[2] = {33, 0, 0x380000, -1};
    common_data.event.today_count = 3;
    common_data.field_type = 0;

    mEvMN_run_effects(m, play());
    EXPECT_TRUE(EffectLog::calls.empty()) << "none runs yet";
    common_data.event.today[0].status = mEv_STATUS_RUN;
    common_data.field_type = 1;
    mEvMN_run_effects(m, play());
    EXPECT_TRUE(EffectLog::calls.empty()) << "indoors";
    common_data.field_type = 0;
    // Without the effect clip the request must not count as made, or the effect would be missing
    // for the rest of the scene. The run after the clip is back proves this by making it.
    CLIP(CLIP_EFFECT) = nullptr;
    mEvMN_run_effects(m, play());
    EXPECT_TRUE(EffectLog::calls.empty()) << "no effects in the scene yet";
    CLIP(CLIP_EFFECT) = &fx;
    mEvMN_run_effects(m, play());
    mEvMN_run_effects(m, play());
    common_data.event.today[1].status = mEv_STATUS_RUN;
    common_data.event.today[2].status = mEv_STATUS_RUN;
    mEvMN_run_effects(m, play());
    // 43 comes from the first event's run, then 65 and 116 once the other two are running. The
    // first event went through three runs with effects available and still has one entry.
    const std::vector<std::vector<s32>> made = {{1, 43, 3, 0xFFFF}, {1, 65, 3, 0xFFFF}, {1, 116, 3, 0xFFFF}};
    EXPECT_EQ(made, EffectLog::calls) << "once each, for nobody, at priority 3";

    EffectLog::calls.clear();
    common_data.event.today[0].status = mEv_STATUS_OVER;
    common_data.event.today[2].status = mEv_STATUS_OVER;
    mEvMN_run_effects(m, play());
    mEvMN_run_effects(m, play());
    // Events 0 and 2 are over, but only effect 43 is killed; 65 belongs to an event that still
    // runs. The second run must not repeat the kill.
    const std::vector<std::vector<s32>> killed = {{0, 43, 0, 0xFFFF}};
    EXPECT_EQ(killed, EffectLog::calls) << "the show over: its switch killed once; the stars' controller stays";
    // The clip is a local object, so the global pointer must be cleared before the test returns.
    CLIP(CLIP_EFFECT) = nullptr;
    std::memcpy(mEvMN_effect_rows, rows, sizeof(rows));
}

}  // namespace

namespace {

using terrain_test::flat;

// The chief's booked bridge: where it may stand in a block of river.
TEST_F(EventManagerTest, BridgeSiteIsTheFirstRiverUnitItsLayoutFits) {
    constexpr s32 kBx = 3, kBz = 4;
    const s32 x0 = 16 * kBx, z0 = 16 * kBz;
    // The bridge lies across the river, with its ends on the two units diagonally beside its
    // centre. For a river where x == z, centre (1, 1) has ends (2, 0) and (0, 2), so an item at
    // (2, 0) moves it to (2, 2). An item at (2, 1) touches both of those centres, and (3, 3) is
    // the first free one. The second direction mirrors this: centre (14, 1) has ends (13, 0) and
    // (15, 2).
    struct Case {
        const char* name;
        s32 river;        // 0 down the diagonal (x == z), 1 up it (x + z == 15), 2 a wide band, 3 falling water
        s32 item_x, item_z;  // a unit of the block with something on it (-1: none)
        bool lower_west;  // the bank west of the diagonal river lies lower
        s32 ux, uz;
        u16 item;         // 0: no site
    } cases[] = {
        {"a river down the diagonal: the first diagonal", 0, -1, -1, false, 1, 1, 0x584B},
        {"a river up the diagonal: the second", 1, -1, -1, false, 14, 1, 0x584C},
        {"an item on an end moves it along the river", 0, 2, 0, false, 2, 2, 0x584B},
        {"an item beside the deck moves it past both units it borders", 0, 2, 1, false, 3, 3, 0x584B},
        {"the same on the second diagonal", 1, 13, 1, false, 12, 3, 0x584C},
        {"an item on the second's end", 1, 15, 2, false, 13, 2, 0x584C},
        {"ends on banks of two heights", 0, -1, -1, true, 0, 0, 0},
        {"a river wider than the bridge", 2, -1, -1, false, 0, 0, 0},
        {"falling water", 3, -1, -1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field_.reset();  // the old field is let go before the new one is current
        // Without the reset, the assignment would construct the new field while the old one still
        // existed and destroy the old one afterwards.
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        for (s32 z = 0; z < 16; z++) {
            for (s32 x = 0; x < 16; x++) {
                // The wide band covers x from 4 to 11, eight units of water, so both ends of a
                // bridge cannot reach land. The two diagonal rivers are one unit wide in each row.
                const bool water = c.river == 2 ? (x >= 4 && x <= 11) : c.river == 1 ? x + z == 15 : x == z;
                if (water) field_->set(x0 + x, z0 + z, flat(c.river == 3 ? 13 : 14, 0));
                else if (c.lower_west && x < z) field_->keep(x0 + x, z0 + z, 3);
            }
        }
        if (c.item_x >= 0) field_->item(x0 + c.item_x, z0 + c.item_z, 0x2100);
        s32 ux = -1, uz = -1;
        u16 item = 0;
        EXPECT_EQ(mEvMN_bridge_site(kBx, kBz, &ux, &uz, &item), c.item != 0 ? 1 : 0);
        if (c.item == 0) continue;
        EXPECT_EQ(ux, c.ux);
        EXPECT_EQ(uz, c.uz);
        EXPECT_EQ(item, c.item);
    }
    s32 ux, uz;
    u16 item;
    // The field is 7 blocks wide, so 7 is the first block number outside it.
    EXPECT_EQ(mEvMN_bridge_site(7, 4, &ux, &uz, &item), 0) << "a block outside the field";
}

// Records the request but returns no actor, and leaves the item layer alone. The test can thus see
// the bridge's item in the grid, and the bridge has to count as built even though its actor was
// not made.
struct BridgeLog {
    static inline std::vector<std::pair<u16, xyz_t>> made;
    static Actor* setup(Game_play*, u16 item, s16, f32 x, f32 z) {
        made.push_back({item, {x, 0.0f, z}});
        return nullptr;
    }
};

// Built by the manager on the booked day, not before; it stays after; a
// block where it fits nowhere keeps the booking and gets no bridge.
TEST_F(EventManagerTest, BookedBridgeIsBuiltOnItsDayAndStays) {
    constexpr s32 kBx = 3, kBz = 4;
    const s32 kept_scene = Save_Get(scene_no);
    Save_Set(scene_no, 7);
    Structure_clip structures{};
    structures.setupActor_proc = BridgeLog::setup;
    CLIP(CLIP_STRUCTURE) = &structures;
    BridgeLog::made.clear();
    // A river down the diagonal of the block, which by the site rules puts the bridge at unit (1,
    // 1), index 1 * 16 + 1 in the grid.
    for (s32 i = 0; i < 16; i++) field_->set(16 * kBx + i, 16 * kBz + i, flat(14, 0));
    mEv_bridge& bridge = Save_Get(added_bridge);
    bridge = {kBx, kBz, mEv_BRIDGE_BOOKED, 0, 2026, 1, 13};
    // The player stands in the bridge's block so that it is in view; that is why an actor is also
    // asked for when the item is placed.
    play_->block_table.block_x = kBx;
    play_->block_table.block_z = kBz;
    const u16* grid = field_->block_info(kBx, kBz).fg_top;

    // The day before (late in the evening): nothing.
    set_now(at(2026, 1, 12, 23, 59));
    Actor* manager = &make_manager()->actor;
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(bridge.flags, mEv_BRIDGE_BOOKED);
    EXPECT_EQ(grid[1 * 16 + 1], 0);
    EXPECT_TRUE(BridgeLog::made.empty());

    // The next scene on the booked day: built from its first frame, once.
    Actor_delete(manager);
    frame();
    set_now(at(2026, 1, 13, 6));
    manager = &make_manager()->actor;
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(bridge.flags, mEv_BRIDGE_BOOKED | mEv_BRIDGE_BUILT);
    EXPECT_EQ(grid[1 * 16 + 1], aBridgeA_ITEM);
    ASSERT_EQ(BridgeLog::made.size(), 1u) << "its actor, the block being in sight";
    EXPECT_EQ(BridgeLog::made[0].first, aBridgeA_ITEM);
    // The centre of unit 1 is 40 + 20 = 60 past the block's edge: 640 * 3 + 60 = 1980 in x and 640
    // * 4 + 60 = 2620 in z.
    EXPECT_FLOAT_EQ(BridgeLog::made[0].second.x, 640.0f * kBx + 60.0f);
    EXPECT_FLOAT_EQ(BridgeLog::made[0].second.z, 640.0f * kBz + 60.0f);

    // Days later it stands as it was: no second bridge.
    Actor_delete(manager);
    frame();
    set_now(at(2026, 2, 1, 12));
    EXPECT_EQ(mEvMN_bridge_due(), 0);
    manager = &make_manager()->actor;
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(BridgeLog::made.size(), 1u);
    EXPECT_EQ(grid[1 * 16 + 1], aBridgeA_ITEM);
    s32 bridges = 0;
    // Both bridge items are counted, so a second bridge in the other direction would be noticed
    // too.
    for (s32 u = 0; u < 256; u++) bridges += grid[u] == aBridgeA_ITEM || grid[u] == aBridgeA_ITEM2;
    EXPECT_EQ(bridges, 1);

    // A block of land only: refused, the booking kept.
    bridge = {2, 2, mEv_BRIDGE_BOOKED, 0, 2026, 1, 13};
    const std::vector<u16> before = layer();
    // -1 means that the bridge was wanted but could not be built, while the other scene below
    // gives 0 because nothing was tried. In both cases BUILT must stay clear, so the booking is
    // kept.
    EXPECT_EQ(mEvMN_build_bridge(play()), -1);
    EXPECT_EQ(bridge.flags, mEv_BRIDGE_BOOKED);
    EXPECT_EQ(layer(), before);
    // Outside the town's blocks, or in another scene: nothing either.
    bridge = {0, 2, mEv_BRIDGE_BOOKED, 0, 2026, 1, 13};
    EXPECT_EQ(mEvMN_build_bridge(play()), -1);
    bridge = {kBx, kBz, mEv_BRIDGE_BOOKED, 0, 2026, 1, 13};
    Save_Set(scene_no, 6);
    EXPECT_EQ(mEvMN_build_bridge(play()), 0);
    EXPECT_EQ(bridge.flags, mEv_BRIDGE_BOOKED);
    // Not booked: never due.
    Save_Set(scene_no, 7);
    bridge.flags = 0;
    EXPECT_EQ(mEvMN_bridge_due(), 0);
    Actor_delete(manager);
    frame();
    // The clip and the booking are globals, and the clip points at a local object. They are put
    // back together with the scene number so that later tests do not start with them.
    CLIP(CLIP_STRUCTURE) = nullptr;
    Save_Set(scene_no, kept_scene);
    bridge = {};
}

}  // namespace
