// The villager placement manager in a synthetic town: fifteen villagers of
// all six looks with homes at known units, their real schedules under a set
// clock, the walkers under scripted draws, a fake house that takes door
// requests, and a scripted multiplayer session answering the villager hooks.
#include "actor_fixture.h"
#include "door_house.h"

#include "field_builder.h"
#include "records_fixture.h"
#include "scripted_rand.h"
#include "actor/villagers/ac_npc.h"
#include "actor/villagers/ac_set_npc_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "field/m_field_actor_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "pc_settings.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_npc_walk.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

using namespace actor_test;


// ---- a scripted multiplayer session -----------------------------------------------

namespace {

struct Report {
    bool room;
    s32 index;
    u16 id;
    s16 angle;
    u8 action, flags;
    f32 x, y, z;
};
struct Target {
    bool on = false;
    u16 for_id = 0;  // 0: any villager
    f32 x = 0, y = 0, z = 0;
    s16 angle = 0;
    u8 action = 0, flags = 0;
};

struct Session {
    bool guest = false;
    std::vector<Report> reports;
    std::vector<std::pair<s32, s32>> talking;  // (index, talking)
    Target target, room_target, hold;
};
Session mp;

}  // namespace

s32 pc_mp_npc_guest(void) { return mp.guest ? 1 : 0; }
void pc_mp_npc_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z) {
    mp.reports.push_back({false, index, id, angle, action, flags, x, y, z});
}
void pc_mp_npc_room_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z) {
    mp.reports.push_back({true, index, id, angle, action, flags, x, y, z});
}
static s32 answer(const Target& t, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags) {
    if (!t.on || (t.for_id != 0 && t.for_id != id)) return 0;
    *x = t.x;
    *y = t.y;
    *z = t.z;
    *angle = t.angle;
    if (action != nullptr) *action = t.action;
    if (flags != nullptr) *flags = t.flags;
    return 1;
}
s32 pc_mp_npc_target(s32, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags) {
    return answer(mp.target, id, x, y, z, angle, action, flags);
}
s32 pc_mp_npc_room_target(s32, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags) {
    return answer(mp.room_target, id, x, y, z, angle, action, flags);
}
void pc_mp_npc_talking(s32 index, u16, s32 talking, f32, f32, f32) { mp.talking.push_back({index, talking}); }
s32 pc_mp_npc_talk_hold(s32, u16 id, f32* x, f32* y, f32* z, s16* angle) {
    return answer(mp.hold, id, x, y, z, angle, nullptr, nullptr);
}

namespace {

constexpr s32 hms(s32 h, s32 m, s32 s = 0) { return h * 3600 + m * 60 + s; }
constexpr u16 kFirstId = 0xE001;
constexpr s32 kTown = 15;

// The record helpers of the records tests.
struct TownRecords : RecordsTest {
    using RecordsTest::anm;
};

// Villager i: id 0xE001 + i, looks i % 6, its house in block
// (1 + i % 5, 1 + i / 5) on unit (6, 7), the door unit (6, 8).
u16 id_of(s32 i) { return (u16)(kFirstId + i); }
s32 home_bx(s32 i) { return 1 + i % 5; }
s32 home_bz(s32 i) { return 1 + i / 5; }

std::vector<std::pair<u16, s32>>& doors = door_house::served();

class Placement : public PlayFixture {
protected:
    void SetUp() override {
        common_data_init();
        PlayFixture::SetUp();
        town_ = std::make_unique<terrain_test::FieldBuilder>(7, 8);
        saved_seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
        mEv_SetTitleDemo(0);
        mEv_UnSetFirstJob();
        mNpc_ClearSick(&Save_Get(sick_animal));
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        for (s32 i = 0; i < kTown; i++) {
            Animal_info& a = Save_Get(animals)[i];
            a.id = TownRecords::anm(id_of(i), "Vill  ");
            a.id.looks = (u8)(i % 6);
            a.home_block_x = (u8)home_bx(i);
            a.home_block_z = (u8)home_bz(i);
            a.home_ut_x = 6;
            a.home_ut_z = 8;
            a.in_house = 0;  // out in the town
            add_row(id_of(i));
        }
        mNpc_InitNpcList(common_data.npc_list, mNpc_NPC_LIST_NUM);
        mNpc_SetNpcList(common_data.npc_list, Save_Get(animals), ANIMAL_NUM_MAX, 0);
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
        mNpcW_ClearNpcWalk(common_data.npc_walk);
        common_data.npc_walk_used = 0;
        at(hms(9, 0));
        mNPS_set_all_schedule_area();
        aNPC_draw_rows = rows_.data();
        aNPC_draw_row_count = (s32)rows_.size();
        houses_.emplace();
        mp = Session{};
        player_ = make(FAKE_PLAYER);
        stand(2, 2);
        control_ = make(aNPC_CTRL_PROFILE);
    }
    void TearDown() override {
        aNPC_draw_rows = nullptr;
        aNPC_draw_row_count = 0;
        g_pc_settings.seamless_blocks = saved_seamless_;
        mEv_SetTitleDemo(-1);
        mEv_UnSetFirstJob();
        mp = Session{};
        PlayFixture::TearDown();
        houses_.reset();
        town_.reset();
        common_data_init();
    }
    void add_row(u16 id) {
        aNPC_draw_row r = {};
        r.npc_id = id;
        r.data.accessory_kind = 0xFFFF;
        rows_.push_back(r);
    }
    static void at(s32 seconds) { common_data.time.now_sec = seconds; }
    // The player stands in the middle of a block.
    void stand(s32 bx, s32 bz) {
        player_->world.position = {640.0f * bx + 320.0f, 0.0f, 640.0f * bz + 320.0f};
        play()->block_table.block_x = (u8)bx;
        play()->block_table.block_z = (u8)bz;
    }
    // One play frame: the schedules, then the actors (the control actor,
    // and with it the manager, last).
    void frame() {
        mNPS_schedule_manager();
        Actor_info_call_actor(play(), info());
    }
    void frames(s32 n) {
        for (s32 k = 0; k < n; k++) frame();
    }
    Npc_actor* actor(s32 i) {
        for (Actor* a = info()->list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
            if (a->fg_name == id_of(i) && a->move != nullptr) return mNpc_NpcActor(a);
        }
        return nullptr;
    }
    std::set<s32> out() {
        std::set<s32> s;
        for (s32 i = 0; i < kTown; i++) {
            if (actor(i) != nullptr) s.insert(i);
        }
        return s;
    }
    static u16 house_of(s32 i) { return (u16)(id_of(i) + 0x7000); }
    // The island of the first house visited: its villager 0xE0F3 out, its
    // list entry's home and place in block (4, 5).
    Home_info* visiting_island() {
        Home_info* home = &Save_Get(homes)[0];
        Animal_info* islander = &home->island.animal;
        mNpc_ClearIslandAnimalInfo(islander);
        islander->id = TownRecords::anm(0xE0F3, "Isla  ");
        islander->in_house = 0;
        common_data.island_home = home;
        add_row(0xE0F3);
        aNPC_draw_rows = rows_.data();
        aNPC_draw_row_count = (s32)rows_.size();
        Npc_list& e = common_data.island_npc_list;
        e = common_data.npc_list[0];
        e.npc_id = 0xE0F3;
        for (f32* p : {e.home_pos, e.pos}) {
            p[0] = 640.0f * 4 + 300.0f;
            p[2] = 640.0f * 5 + 300.0f;
        }
        return home;
    }

    std::unique_ptr<terrain_test::FieldBuilder> town_;
    std::vector<aNPC_draw_row> rows_;
    Actor* player_ = nullptr;
    Actor* control_ = nullptr;
    s32 saved_seamless_ = 0;
    std::optional<door_house::Rows> houses_;
};

std::string show(const std::set<s32>& s) {
    std::string out;
    for (s32 i : s) out += std::to_string(i) + " ";
    return out;
}

}  // namespace

// ---- who appears ------------------------------------------------------------------

// The player stands in block (2, 2), home of villager 6 (looks 0); the
// seamless neighbours hold villagers 0, 1, 2, 5, 7, 10, 11 and 12.
TEST_F(Placement, WhoAppearsByBlockScheduleAndEvent) {
    struct Case {
        const char* what;
        s32 seamless;
        s32 time;
        bool first_job;
        s32 sick;        // -1 none
        s32 registered;  // a villager an event shows, -1 none
        bool guest;
        s32 unlisted;    // a villager without its placement entry, -1 none
        std::set<s32> want;
    } cases[] = {
        {"looks 0 is home at 05:29:59", 0, hms(5, 29, 59), false, -1, -1, false, -1, {}},
        {"looks 0 is out at 05:30:00", 0, hms(5, 30), false, -1, -1, false, -1, {6}},
        {"seamless shows the neighbours' looks-0 villagers", 1, hms(5, 30), false, -1, -1, false, -1, {0, 6, 12}},
        {"everybody else sleeps at 05:29:59", 1, hms(5, 29, 59), false, -1, -1, false, -1, {}},
        {"the first job sends everyone out", 1, hms(5, 29, 59), true, -1, -1, false, -1,
         {0, 1, 2, 5, 6, 7, 10, 11, 12}},
        {"the first job, one block", 0, hms(3, 0), true, -1, -1, false, -1, {6}},
        {"the sick villager stays home", 1, hms(5, 30), false, 6, -1, false, -1, {0, 12}},
        {"an event's villager never appears", 1, hms(5, 30), false, -1, 12, false, -1, {0, 6}},
        {"a guest places only its own block", 1, hms(5, 30), false, -1, -1, true, -1, {6}},
        {"at noon, seamless", 1, hms(12, 0), false, -1, -1, false, -1, {0, 1, 5, 6, 7, 10, 11, 12}},
        {"a record without its placement entry", 0, hms(9, 0), false, -1, -1, false, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        g_pc_settings.seamless_blocks = c.seamless;
        at(c.time);
        if (c.first_job) mEv_SetFirstJob();
        if (c.sick >= 0) mNpc_InitSickAnimal(&Save_Get(sick_animal), &Save_Get(animals)[c.sick].id,
                                             &common_data.time.now_time);
        if (c.registered >= 0) {
            Event_npc& e = common_data.event_npc[0];
            e = Event_npc{};
            e.npc_id = 0xD0F0;
            e.animal_id = id_of(c.registered);
            e.exist = 1;
        }
        mp.guest = c.guest;
        if (c.unlisted >= 0) common_data.npc_list[c.unlisted].npc_id = 0;
        frames(2);
        EXPECT_EQ(show(out()), show(c.want));
    }
}

TEST_F(Placement, AVillagerLeavesUnseenBlocksAndComesBackWhereItWas) {
    at(hms(9, 0));
    frame();
    Npc_actor* v = actor(6);
    ASSERT_NE(v, nullptr);
    const xyz_t moved = {640.0f * 2 + 200.0f, 0.0f, 640.0f * 2 + 400.0f};
    v->actor.world.position = moved;
    // In view it stays though the player went on.
    stand(4, 4);
    v->actor.flags |= ACTOR_STATE_NO_CULL;
    frame();
    EXPECT_EQ(actor(6), v);
    v->actor.flags &= ~(u32)ACTOR_STATE_NO_CULL;
    frame();
    frame();  // the actor list finishes it
    EXPECT_EQ(actor(6), nullptr);
    const Npc_list& e = common_data.npc_list[6];
    EXPECT_FLOAT_EQ(e.pos[0], moved.x);
    EXPECT_FLOAT_EQ(e.pos[2], moved.z);
    stand(2, 2);
    frame();
    ASSERT_NE(actor(6), nullptr);
    s32 bx, bz, ux, uz;
    ASSERT_TRUE(mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, actor(6)->actor.world.position));
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(bz, 2);
    EXPECT_EQ(ux, (s32)(200 / 40));
    EXPECT_EQ(uz, (s32)(400 / 40));
}

// A placement entry's place may come from another machine.
TEST_F(Placement, ABadListPlaceGoesBackHome) {
    const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        const char* what;
        f32 x, z;
        bool reset;
    } cases[] = {
        {"NaN", nan, 1500.0f, true},
        {"infinite z", 1500.0f, inf, true},
        {"west of the field", -1.0f, 1500.0f, true},
        {"south of the field", 1500.0f, 640.0f * 8, true},
        {"east edge, inside", 640.0f * 7 - 1.0f, 1500.0f, false},
        {"on the east edge", 640.0f * 7, 1500.0f, true},
        {"on the south edge", 1500.0f, 640.0f * 8, true},
        {"on the west edge", 0.0f, 1500.0f, false},
        {"on the north edge", 1500.0f, 0.0f, false},
        {"a good place", 1500.0f, 1500.0f, false},
    };
    for (const Case& c : cases) {
        Npc_list e = common_data.npc_list[6];
        e.pos[0] = c.x;
        e.pos[2] = c.z;
        EXPECT_EQ(aSNMgr_fix_list_pos(&e), c.reset) << c.what;
        if (c.reset) {
            EXPECT_EQ(e.pos[0], e.home_pos[0]) << c.what;
            EXPECT_EQ(e.pos[2], e.home_pos[2]) << c.what;
        }
    }
    // A field its home is not in (not its town): nothing is rewritten.
    Npc_list away = common_data.npc_list[6];
    away.home_pos[0] = 640.0f * 9;
    away.pos[0] = -5.0f;
    EXPECT_FALSE(aSNMgr_fix_list_pos(&away));
    EXPECT_EQ(away.pos[0], -5.0f);
    // In the frame: a NaN place and the villager appears at home.
    common_data.npc_list[6].pos[0] = nan;
    frame();
    ASSERT_NE(actor(6), nullptr);
    EXPECT_NEAR(actor(6)->actor.world.position.x, common_data.npc_list[6].home_pos[0], 20.0f);
}

// ---- going home and coming out ------------------------------------------------------

TEST_F(Placement, GoesHomeThroughItsDoorAndComesOutAgain) {
    Actor* house = make(door_house::kRows[0], house_of(6));
    ASSERT_NE(house, nullptr);
    at(hms(12, 29, 59));
    frames(5);
    Npc_actor* v = actor(6);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->hide_now, 0);
    EXPECT_EQ(Save_Get(animals)[6].in_house, 0);
    at(hms(12, 30));  // looks 0 goes home
    s32 f = 0;
    for (; f < 600 && actor(6) != nullptr; f++) frame();
    ASSERT_LT(f, 600) << "never went in";
    EXPECT_EQ(doors, (std::vector<std::pair<u16, s32>>{{house_of(6), 1}}));
    EXPECT_EQ(Save_Get(animals)[6].in_house, 1);
    frames(10);
    EXPECT_EQ(actor(6), nullptr) << "kind 1 never appears outdoors";

    at(hms(13, 0));  // out again
    frame();
    v = actor(6);
    ASSERT_NE(v, nullptr);
    for (f = 0; f < 300 && Save_Get(animals)[6].in_house; f++) frame();
    EXPECT_EQ(Save_Get(animals)[6].in_house, 0);
    EXPECT_EQ(doors, (std::vector<std::pair<u16, s32>>{{house_of(6), 1}, {house_of(6), 2}}));
    EXPECT_EQ(v->hide_now, 0);
    EXPECT_EQ(v->schedule_index, aNPC_SCHED_FIELD);
}

TEST_F(Placement, WithoutAHouseTheDoorWaitEnds) {
    at(hms(12, 29, 59));
    frames(5);
    ASSERT_NE(actor(6), nullptr);
    at(hms(12, 30));
    s32 f = 0;
    for (; f < 600 && actor(6) != nullptr; f++) frame();
    EXPECT_LT(f, 600);
    EXPECT_GE(f, aNPC_DOOR_WAIT_MAX);
    EXPECT_TRUE(doors.empty());
    EXPECT_EQ(Save_Get(animals)[6].in_house, 1);
}

// Out of sight a villager comes out of its door unseen, at home.
TEST_F(Placement, OutOfSightItComesOutAtHome) {
    at(hms(12, 0));
    stand(4, 4);
    for (s32 i : {0, 11}) {  // looks 0 and 5, homes (1, 1) and (2, 3)
        Save_Get(animals)[i].in_house = 1;
        common_data.npc_list[i].pos[0] = 100.0f;
    }
    frame();
    for (s32 i : {0, 11}) {
        EXPECT_EQ(Save_Get(animals)[i].in_house, 0) << i;
        EXPECT_EQ(common_data.npc_list[i].pos[0], common_data.npc_list[i].home_pos[0]) << i;
        EXPECT_EQ(actor(i), nullptr) << i;
    }
}

// ---- walkers ----------------------------------------------------------------------

TEST_F(Placement, AWalkerGoesToItsGoalStaysGoesHomeAndIsReplaced) {
    at(hms(9, 0));
    stand(5, 6);  // nobody's block
    frame();
    Npc_walk_info& w = common_data.npc_walk[0];
    mNpcW_SetNpcWalkInfo(&w, &Save_Get(animals)[0], 0);
    w.goal_kind = mNpcW_GOAL_ALONE;
    w.goal_block_x = 3;
    w.goal_block_z = 1;
    common_data.npc_walk_used = 1;
    s32 bx, bz;
    auto list_block = [&] {
        const Npc_list& e = common_data.npc_list[0];
        mFI_Wpos2BlockNum(&bx, &bz, xyz_t{e.pos[0], e.pos[1], e.pos[2]});
    };
    // One block every 600 frames while nobody sees it.
    frames(aSNMgr_BLOCK_STEP_FRAMES - 1);
    list_block();
    EXPECT_EQ(bx, 1);
    frame();
    list_block();
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(w.appear_status, aSNMgr_APPEAR_GATE);
    EXPECT_EQ(w.appear_way, 1) << "it came in from the west";
    frames(aSNMgr_BLOCK_STEP_FRAMES);
    list_block();
    EXPECT_EQ(bx, 3);
    EXPECT_EQ(w.status, aSNMgr_WALK_TO_GOAL);
    frame();
    EXPECT_EQ(w.status, aSNMgr_WALK_STAY);
    u32* stay = mNpcW_GetArriveStayCountP(0);
    ASSERT_NE(stay, nullptr);
    // The stay's last frames, fast-forwarded.
    *stay = aSNMgr_STAY_FRAMES - 2;
    frame();
    EXPECT_EQ(w.status, aSNMgr_WALK_STAY);
    EXPECT_EQ(*stay, (u32)aSNMgr_STAY_FRAMES - 1);
    frame();
    EXPECT_EQ(w.status, aSNMgr_WALK_TO_GOAL);
    EXPECT_EQ(w.goal_kind, mNpcW_GOAL_MY_HOME);
    EXPECT_EQ(w.goal_block_x, 1);
    EXPECT_EQ(w.goal_block_z, 1);
    EXPECT_EQ(*stay, 0u);
    // Its house reads it as away while it heads home.
    u8 status = 0, goal = 0;
    EXPECT_EQ(mNpcW_GetWalkInfoStatusGoalAnimalIdx(&status, &goal, 0), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(goal, 3);

    frames(2 * aSNMgr_BLOCK_STEP_FRAMES);
    list_block();
    EXPECT_EQ(bx, 1);
    // Home: the next villager out with a goal table walks (the first draw
    // picks the lowest unused record, the second its goal kind).
    scripted_rand::Script script({0.0f, 0.0f, 0.0f, 0.0f});
    frame();
    EXPECT_EQ(w.index, 1);
    EXPECT_EQ(w.status, mNpcW_STATUS_WALK);
    EXPECT_EQ(w.goal_kind, mNpcW_GOAL_SHRINE);
    EXPECT_EQ(mNpcW_GetWalkInfoStatusGoalAnimalIdx(&status, &goal, 0), 0);
}

TEST_F(Placement, ASeenWalkerLeavesThroughItsBlocksEdge) {
    at(hms(9, 0));
    stand(1, 1);
    frame();
    ASSERT_NE(actor(0), nullptr);
    Npc_walk_info& w = common_data.npc_walk[0];
    mNpcW_SetNpcWalkInfo(&w, &Save_Get(animals)[0], 0);
    w.goal_kind = mNpcW_GOAL_ALONE;
    w.goal_block_x = 2;
    w.goal_block_z = 1;
    s32 f = 0;
    for (; f < 1500 && actor(0) != nullptr; f++) frame();
    ASSERT_LT(f, 1500) << "never reached the edge";
    s32 bx, bz;
    const Npc_list& e = common_data.npc_list[0];
    ASSERT_TRUE(mFI_Wpos2BlockNum(&bx, &bz, xyz_t{e.pos[0], e.pos[1], e.pos[2]}));
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(bz, 1);
    // The player follows: it is there, and stays at its goal.
    stand(2, 1);
    frame();
    ASSERT_NE(actor(0), nullptr);
    frame();
    EXPECT_EQ(w.status, aSNMgr_WALK_STAY);
}

// A seen walker leaves through the gate of the edge toward its goal (the
// plain blocks here have theirs on unit 7 of each edge) and, the next block
// being shown, is there again in the same frame, on the facing unit:
// walkers come before appearances.
TEST_F(Placement, ASeenWalkerCrossesEachEdgeIntoAShownBlock) {
    struct Case {
        const char* what;
        u8 goal_x, goal_z;
        s32 want_bx, want_bz, want_ux, want_uz;
    } cases[] = {
        {"east", 4, 2, 3, 2, 0, 7},
        {"west", 1, 2, 1, 2, 15, 7},
        {"north", 2, 1, 2, 1, 7, 15},
        {"south", 2, 4, 2, 3, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        g_pc_settings.seamless_blocks = 1;
        at(hms(9, 0));
        frame();
        Npc_actor* v = actor(6);
        ASSERT_NE(v, nullptr);
        Npc_walk_info& w = common_data.npc_walk[0];
        mNpcW_SetNpcWalkInfo(&w, &Save_Get(animals)[6], 6);
        w.goal_kind = mNpcW_GOAL_ALONE;
        w.goal_block_x = c.goal_x;
        w.goal_block_z = c.goal_z;
        s32 f = 0;
        for (; f < 1500 && actor(6) == v; f++) frame();
        ASSERT_LT(f, 1500) << "never crossed";
        Npc_actor* there = actor(6);
        ASSERT_NE(there, nullptr) << "not there in the same frame";
        s32 bx, bz, ux, uz;
        ASSERT_TRUE(mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, there->actor.world.position));
        EXPECT_EQ(bx, c.want_bx);
        EXPECT_EQ(bz, c.want_bz);
        EXPECT_EQ(ux, c.want_ux);
        EXPECT_EQ(uz, c.want_uz);
        EXPECT_EQ(w.appear_status, aSNMgr_APPEAR_GATE);
        EXPECT_EQ(w.goal_block_x, c.goal_x) << "the goal stays";
        EXPECT_EQ(w.goal_block_z, c.goal_z);
    }
}

// The island villager appears and leaves as the town's do.
TEST_F(Placement, TheIslandVillagerIsPlacedFromItsOwnEntry) {
    Animal_info* islander = &visiting_island()->island.animal;
    at(hms(9, 0));
    stand(4, 5);
    const Npc_clip* engine = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
    ASSERT_EQ(engine->setupActor_proc(play(), id_of(0), 0, 0, -1, 4, 5, 3, 3), 1);
    frame();
    Actor* a = Actor_info_fgName_search(info(), 0xE0F3, ACTOR_PART_NPC);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mNpc_NpcActor(a)->npc_list, &common_data.island_npc_list);
    // The island's schedule record is its own, not that of a town villager
    // made before it.
    EXPECT_EQ(common_data.npc_schedule[mNPS_ISLAND_RECORD].villager, islander);
    // Of the indexes below -1 only the island's slot is one.
    const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
    for (s32 bad : {-2, -14, -16})
        EXPECT_EQ(clip->setupActor_proc(play(), id_of(9), bad, -1, -1, 4, 5, 3, 3), 0) << bad;
    stand(1, 1);
    frame();
    EXPECT_EQ(a->move, nullptr) << "left";
    frame();
    common_data.island_home = nullptr;
}

// The island villager's schedule keeps it at home: made as a scene starts
// (in its cottage by the engine's birth), it goes in; in, it stays in: its
// schedule record lives on (the cottage's lights read it) and it is made
// again only when its schedule takes it out.
TEST_F(Placement, TheIslandVillagerAtHomeStaysInUntilItsScheduleTakesItOut) {
    Home_info* home = visiting_island();
    Animal_info* islander = &home->island.animal;
    islander->id.looks = 0;
    // It lives in its cottage as usual: its schedule runs.
    home->island.npc_day.year = 0xFFFF;
    home->island.npc_day.month = 255;
    home->island.npc_day.day = 255;
    auto islander_actor = [&]() -> Actor* {
        Actor* a = Actor_info_fgName_search(info(), 0xE0F3, ACTOR_PART_NPC);
        return a != nullptr && a->move != nullptr ? a : nullptr;
    };
    const Npc_schedule& record = common_data.npc_schedule[mNPS_ISLAND_RECORD];
    at(hms(12, 30));  // looks 0 is at home
    stand(4, 5);
    s32 f = 0;
    for (; f < 10 && islander_actor() == nullptr; f++) frame();
    ASSERT_LT(f, 10) << "never made";
    for (f = 0; f < 10 && islander_actor() != nullptr; f++) frame();
    ASSERT_LT(f, 10) << "never went in";
    EXPECT_EQ(islander->in_house, 1);
    for (f = 0; f < 20; f++) {
        frame();
        EXPECT_EQ(islander_actor(), nullptr) << "made again at home, frame " << f;
        EXPECT_EQ(record.villager, islander) << "its schedule let go, frame " << f;
        EXPECT_EQ(record.current_kind, mNPS_KIND_IN_HOUSE) << f;
    }
    at(hms(13, 0));  // out again
    frames(2);
    EXPECT_NE(islander_actor(), nullptr) << "its schedule takes it out";
    common_data.island_home = nullptr;
}

// ---- the hooks --------------------------------------------------------------------

TEST_F(Placement, ReportActionsAndFlags) {
    struct Act {
        u8 action;
        bool house;
        u8 want;
    } acts[] = {
        {aNPC_ACT_WAIT, false, 0}, {aNPC_ACT_WALK, false, 1}, {aNPC_ACT_RUN, false, 2},
        {aNPC_ACT_TURN, false, 0}, {aNPC_ACT_SEARCH_TURN, false, 0}, {5, false, 3},
        {aNPC_ACT_TALK, false, 3}, {aNPC_ACT_INTO_HOUSE, false, 3}, {aNPC_ACT_LEAVE_HOUSE, false, 3},
        {aNPC_ACT_SPECIAL, false, 3}, {255, false, 0}, {0, true, 0}, {1, true, 1}, {2, true, 1},
        {3, true, 0}, {4, true, 0}, {aNPC_HACT_TALK, true, 3}, {aNPC_HACT_SPECIAL, true, 3},
    };
    for (const Act& a : acts) EXPECT_EQ(aSNMgr_report_action(a.action, a.house), a.want) << (int)a.action << a.house;

    at(hms(9, 0));
    frame();
    Npc_actor* v = actor(6);
    ASSERT_NE(v, nullptr);
    Event_npc ev = {};
    struct State {
        const char* what;
        u8 hide, in_house, talk_state, action;
        s32 think;
        bool held, event;
        u8 want;
    } states[] = {
        {"standing free", 0, 0, 0, aNPC_ACT_WAIT, aNPC_THINK_WANDER, false, false, 0x4},
        {"walking free", 0, 0, 0, aNPC_ACT_WALK, aNPC_THINK_WANDER, false, false, 0x4},
        {"hidden", 1, 0, 0, aNPC_ACT_WAIT, aNPC_THINK_WAIT, false, false, 0x5},
        {"in its house", 1, 1, 0, aNPC_ACT_WAIT, aNPC_THINK_WAIT, false, false, 0x7},
        {"a talk began", 0, 0, 1, aNPC_ACT_WAIT, aNPC_THINK_WANDER, false, false, 0x8},
        {"talking", 0, 0, 2, aNPC_ACT_TALK, aNPC_THINK_WANDER, false, false, 0x8},
        {"held for a guest", 0, 0, 0, aNPC_ACT_WAIT, aNPC_THINK_WANDER, true, false, 0x8},
        {"an event's", 0, 0, 0, aNPC_ACT_WAIT, aNPC_THINK_WANDER, false, true, 0x0},
        {"walking home", 0, 0, 0, aNPC_ACT_WALK, aNPC_THINK_GO_HOME, false, false, 0x0},
        {"at its door", 0, 0, 0, aNPC_ACT_INTO_HOUSE, aNPC_THINK_INTO_HOUSE, false, false, 0x0},
        {"coming out", 0, 0, 0, aNPC_ACT_LEAVE_HOUSE, aNPC_THINK_LEAVE_HOUSE, false, false, 0x0},
        {"in a pit", 0, 0, 0, aNPC_ACT_PITFALL, aNPC_THINK_PITFALL, false, false, 0x0},
    };
    for (const State& s : states) {
        v->hide_now = s.hide;
        Save_Get(animals)[6].in_house = s.in_house;
        v->talk_state = s.talk_state;
        v->action = s.action;
        v->think_idx = s.think;
        v->event_npc = s.event ? &ev : nullptr;
        EXPECT_EQ(aSNMgr_report_flags(v, s.held), s.want) << s.what;
    }
    v->event_npc = nullptr;
}

TEST_F(Placement, EveryVillagerIsReportedOncePerFrame) {
    g_pc_settings.seamless_blocks = 1;
    at(hms(12, 0));
    frame();
    const std::set<s32> here = out();
    ASSERT_EQ(here.size(), 8u);
    for (s32 n = 0; n < 3; n++) {
        mp.reports.clear();
        mp.talking.clear();
        frame();
        std::vector<s32> reported, told;
        for (const Report& r : mp.reports) {
            EXPECT_FALSE(r.room);
            reported.push_back(r.index);
            EXPECT_EQ(r.id, id_of(r.index));
            const Npc_actor* v = actor(r.index);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(r.x, v->actor.world.position.x);
            EXPECT_EQ(r.z, v->actor.world.position.z);
            EXPECT_EQ(r.angle, v->actor.shape_info.rot.y);
            EXPECT_EQ(r.action, aSNMgr_report_action(v->action, false));
        }
        for (auto [i, t] : mp.talking) {
            told.push_back(i);
            EXPECT_EQ(t, 0);
        }
        EXPECT_EQ(reported, std::vector<s32>(here.begin(), here.end()));
        EXPECT_EQ(told, reported);
    }
}

TEST_F(Placement, TheHostHoldsAVillagerAGuestTalksWith) {
    at(hms(9, 0));
    frame();
    Npc_actor* v = actor(6);
    ASSERT_NE(v, nullptr);
    mp.hold = {true, id_of(6), 1500.0f, 0.0f, 1450.0f, 0x4000};
    for (s32 n = 0; n < 30; n++) {
        frame();
        EXPECT_FLOAT_EQ(v->actor.world.position.x, 1500.0f);
        EXPECT_FLOAT_EQ(v->actor.world.position.z, 1450.0f);
        EXPECT_EQ(v->actor.shape_info.rot.y, 0x4000);
    }
    mp.reports.clear();
    frame();
    ASSERT_EQ(mp.reports.size(), 1u);
    EXPECT_EQ(mp.reports[0].flags & (aSNMgr_FLAG_TALKING | aSNMgr_FLAG_FREE), aSNMgr_FLAG_TALKING);
    // Another villager's hold is not this one's.
    mp.hold.for_id = id_of(7);
    mp.reports.clear();
    frame();
    frame();
    EXPECT_EQ(mp.reports.back().flags & aSNMgr_FLAG_TALKING, 0);
}

TEST_F(Placement, AGuestsVillagerFollowsTheHostsSafely) {
    mp.guest = true;
    at(hms(9, 0));
    frame();
    Npc_actor* v = actor(6);
    ASSERT_NE(v, nullptr);
    const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 big = std::numeric_limits<f32>::max();
    struct Case {
        const char* what;
        f32 dx, dz;  // from the villager, or an absolute bad value
        bool absolute;
        u8 action;
        f32 want_step;  // distance moved; -1: jumped there; -2: unchanged
    } cases[] = {
        {"near: walks", 60.0f, 0.0f, false, 1, aSNMgr_WALK_STEP},
        {"near: runs", 0.0f, 60.0f, false, 2, aSNMgr_RUN_STEP},
        {"at the jump distance it still walks", aSNMgr_JUMP_DISTANCE, 0.0f, false, 1, aSNMgr_WALK_STEP},
        {"beyond it jumps", aSNMgr_JUMP_DISTANCE + 1.0f, 0.0f, false, 1, -1.0f},
        {"within a step it arrives", 1.5f, 0.0f, false, 1, -1.0f},
        {"NaN", nan, 1500.0f, true, 1, -2.0f},
        {"infinite", 1500.0f, inf, true, 1, -2.0f},
        {"minus infinite", -inf, 1500.0f, true, 1, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mp.target = {};
        v->actor.world.position = {1400.0f, 0.0f, 1400.0f};
        v->hide_now = 0;
        // The villager's own frame moves it a little; measure from after it.
        const xyz_t from = v->actor.world.position;
        Target t;
        t.on = true;
        t.x = c.absolute ? c.dx : from.x + c.dx;
        t.z = c.absolute ? c.dz : from.z + c.dz;
        t.angle = 0x2000;
        t.action = c.action;
        mp.target = t;
        aSNMgr_hook_step(play(), false);
        const xyz_t p = v->actor.world.position;
        const f32 moved = std::hypot(p.x - from.x, p.z - from.z);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (c.want_step == -2.0f) {
            EXPECT_EQ(moved, 0.0f);
        } else if (c.want_step == -1.0f) {
            EXPECT_FLOAT_EQ(p.x, t.x);
            EXPECT_FLOAT_EQ(p.z, t.z);
            EXPECT_EQ(v->actor.shape_info.rot.y, 0x2000);
        } else {
            EXPECT_NEAR(moved, c.want_step, 1e-3f);
        }
    }
    // Far off the field: clamped inside it before the villager goes there.
    for (auto [x, z] : {std::pair{-big, 1400.0f}, std::pair{1400.0f, big}, std::pair{1e9f, -1e9f}}) {
        mp.target = {true, 0, x, 0.0f, z, 0x1000, 1, 0};
        aSNMgr_hook_step(play(), false);
        s32 bx, bz;
        EXPECT_TRUE(mFI_Wpos2BlockNum(&bx, &bz, v->actor.world.position)) << x << "," << z;
    }
    // The record moved on to another villager: the old actor is not its.
    v->actor.world.position = {1400.0f, 0.0f, 1400.0f};
    mp.target = {true, 0, 1450.0f, 0.0f, 1400.0f, 0, 1, 0};
    Save_Get(animals)[6].id.npc_id = 0xE0FE;
    aSNMgr_hook_step(play(), false);
    EXPECT_EQ(v->actor.world.position.x, 1400.0f);
    Save_Get(animals)[6].id.npc_id = id_of(6);
    aSNMgr_hook_step(play(), false);
    EXPECT_EQ(v->actor.world.position.x, 1400.0f + aSNMgr_WALK_STEP);
}

TEST_F(Placement, AGuestSkipsItsOwnGoingHomeAndWalking) {
    mp.guest = true;
    at(hms(9, 0));
    stand(5, 6);
    frame();
    Npc_walk_info& w = common_data.npc_walk[0];
    mNpcW_SetNpcWalkInfo(&w, &Save_Get(animals)[0], 0);
    w.goal_block_x = 3;
    w.goal_block_z = 1;
    const f32 x0 = common_data.npc_list[0].pos[0];
    frames(aSNMgr_BLOCK_STEP_FRAMES + 1);
    EXPECT_EQ(common_data.npc_list[0].pos[0], x0) << "no walking";
    at(hms(12, 30));
    Save_Get(animals)[6].in_house = 1;
    at(hms(13, 0));
    stand(2, 2);
    frame();
    EXPECT_EQ(actor(6), nullptr) << "no coming out of its own";
}

// ---- the room ---------------------------------------------------------------------

class RoomPlacement : public Placement {
public:
    static bool listed(u16 id) {
        const mFI_move_actor* list = mFI_GetBlockTopP()[mFI_GetBlockNum(0, 0)].move_actor;
        for (s32 k = 0; k < 16; k++) {
            if ((u16)list[k].name == id) return true;
        }
        return false;
    }
protected:
    void SetUp() override {
        Placement::SetUp();
        Actor_delete(control_);
        Actor_info_call_actor(play(), info());
        Save_Get(scene_no) = 6;
        common_data.room_owner = id_of(4);
        stand(0, 0);
        control_ = make(aNPC_CTRL_HOUSE_ROW);
    }
};

// The door names the owner in the room owner word; the birth control makes
// her from the list in the scene's first frame, so she is listed as the
// control is made, before any actor moves.
TEST_F(RoomPlacement, TheOwnerTheDoorNamesIsListedAsTheControlIsMade) {
    EXPECT_TRUE(listed(id_of(4)));
}

TEST_F(RoomPlacement, TheOwnerIsListedAndReportsItsRoom) {
    frame();
    mFI_move_actor* list = mFI_GetBlockTopP()[mFI_GetBlockNum(0, 0)].move_actor;
    s32 found = -1;
    for (s32 k = 0; k < 16; k++) {
        if ((u16)list[k].name == id_of(4)) found = k;
    }
    ASSERT_GE(found, 0);
    frame();
    s32 count = 0;
    for (s32 k = 0; k < 16; k++) count += (u16)list[k].name == id_of(4);
    EXPECT_EQ(count, 1) << "listed once";
    // Birth control is not here: the test makes the owner from its entry.
    ASSERT_EQ(make(aNPC_NORMAL_PROFILE, id_of(4), 0, 0, 4 * 40.0f + 20.0f, 7 * 40.0f + 20.0f) != nullptr, true);
    Npc_actor* v = actor(4);
    ASSERT_NE(v, nullptr);
    // Made without a villager index: linked as the entry says.
    mNpc_SetNpcinfo(&v->actor, (s8)list[found].kind);
    frame();
    EXPECT_EQ(aNPC_house_variant(), true);
    mp.reports.clear();
    frame();
    ASSERT_EQ(mp.reports.size(), 1u);
    EXPECT_TRUE(mp.reports[0].room);
    EXPECT_EQ(mp.reports[0].index, 4);
    // A guest's room villager follows the room target, kept on the floor.
    mp.room_target = {true, 0, 1e6f, 0.0f, 200.0f, 0x3000, 1, 0};
    frame();
    EXPECT_LE(v->actor.world.position.x, 640.0f * 7);
    EXPECT_FLOAT_EQ(v->actor.world.position.z, 200.0f);
}

// ---- draw records from the disc ------------------------------------------------------

TEST_F(Placement, ADiscDrawRowLetsTheVillagerBeMade) {
    aNPC_draw_rows = nullptr;
    aNPC_draw_row_count = 0;
    at(hms(9, 0));
    frame();
    EXPECT_TRUE(out().empty()) << "no draw record: refused";
    aNPC_disc_draw_table[0] = {id_of(6), 7, 0xFFFF, 0xFFFF};
    aNPC_disc_draw_table[63] = {id_of(0), 9, 0xFFFF, 0xFFFF};  // not in a shown block
    frame();
    EXPECT_EQ(show(out()), show({6}));
    ASSERT_NE(actor(6), nullptr);
    EXPECT_EQ(actor(6)->draw_data.model_bank, 7);
    EXPECT_EQ(actor(6)->draw_data.accessory_kind, 0xFFFF);
    EXPECT_EQ(aNPC_find_draw_data(0), nullptr) << "free rows name no one";
    for (aNPC_disc_draw_row& r : aNPC_disc_draw_table) r = {};
}

TEST_F(RoomPlacement, TheIslandersCottageListsTheIslander) {
    Actor_delete(control_);
    Actor_info_call_actor(play(), info());
    // Another scene: its field starts with the block's list empty.
    mFI_UnregistMoveActorList((s16)id_of(4), 0, 0);
    Home_info* home = &Save_Get(homes)[0];
    home->island.animal.id = TownRecords::anm(0xE0F3, "Isla  ");
    common_data.island_home = home;
    Save_Get(scene_no) = 48;
    control_ = make(aNPC_CTRL_HOUSE_ROW);
    frame();
    EXPECT_TRUE(listed(0xE0F3));
    EXPECT_FALSE(listed(id_of(4))) << "the town owner is not the cottage's";
    common_data.island_home = nullptr;
}

// At home in its cottage the island villager is the town villager's kind in
// the island's slot (the birth control makes it so indoors): it takes the
// island's schedule record as it is made, so the room's light follows its
// day, and gives it back as it goes. Asleep, it stays at home.
TEST_F(RoomPlacement, AtHomeTheIslandVillagerKeepsItsScheduleAndTheRoomLight) {
    Actor_delete(control_);
    Actor_info_call_actor(play(), info());
    Home_info* home = &Save_Get(homes)[0];
    Animal_info* islander = &home->island.animal;
    islander->id = TownRecords::anm(0xE0F3, "Isla  ");  // looks 0: home 00:30-01:00, asleep 01:00-05:00
    home->island.npc_day = {0xFFFF, 255, 255};           // living in its cottage as usual
    common_data.island_home = home;
    add_row(0xE0F3);
    aNPC_draw_rows = rows_.data();
    aNPC_draw_row_count = (s32)rows_.size();
    Save_Get(scene_no) = 48;
    control_ = make(aNPC_CTRL_HOUSE_ROW);
    at(hms(0, 40));
    frame();
    const Npc_schedule& record = common_data.npc_schedule[mNPS_ISLAND_RECORD];
    EXPECT_EQ(record.villager, nullptr) << "nobody's before it is made";
    EXPECT_EQ(mEnv_CheckNpcRoomPointLightNiceStatus(), 0);

    Actor* a = Actor_info_make_actor(info(), play(), aNPC_profile_of(0xE0F3), 4 * 40.0f + 20.0f, 0.0f,
                                     7 * 40.0f + 20.0f, 0, 0, 0, 0, 0, -1, 0xE0F3, 0, (s8)aNPC_ISLAND_INDEX, -1);
    ASSERT_NE(a, nullptr);
    Npc_actor* v = mNpc_NpcActor(a);
    EXPECT_EQ(v->animal_info, islander);
    EXPECT_EQ(record.villager, islander);
    EXPECT_EQ(record.current_kind, mNPS_KIND_IN_HOUSE) << "the hour's kind from the start";
    EXPECT_EQ(v->schedule_index, aNPC_SCHED_IN_HOUSE);
    frame();
    EXPECT_EQ(mEnv_CheckNpcRoomPointLightNiceStatus(), 1) << "at home at night";

    at(hms(2, 0));
    frames(3);
    EXPECT_EQ(record.current_kind, mNPS_KIND_SLEEP);
    EXPECT_EQ(aNPC_villager_schedule(v), aNPC_SCHED_IN_HOUSE) << "asleep, still at home";
    EXPECT_EQ(v->schedule_index, aNPC_SCHED_IN_HOUSE);
    EXPECT_EQ(mEnv_CheckNpcRoomPointLightNiceStatus(), 0) << "asleep: dark";
    auto town = std::make_unique<Npc_actor>();  // villager 0, of the same looks, in the town's slot
    town->animal_info = &Save_Get(animals)[0];
    town->npc_list = &common_data.npc_list[0];
    EXPECT_EQ(aNPC_villager_schedule(town.get()), aNPC_SCHED_SLEEP) << "a town villager sleeps";

    Actor_delete(a);
    frame();
    EXPECT_EQ(record.villager, nullptr) << "given back";
    common_data.island_home = nullptr;
}
