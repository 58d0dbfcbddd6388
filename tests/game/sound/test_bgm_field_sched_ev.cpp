// The calendar's event music outdoors over whole frames: volume by the
// player's block, the edge-gated event check, the new-year countdown and the
// minute of silence before midnight.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "actors/m_actor.h"
#include "sound/m_bgm_pscomp.h"
#include "frame/m_common_data.h"

struct Game_play;

extern std::vector<std::string> g_calls_for_controllers;
// The controllers' test wrappers: the field id and the town-tune calls.
extern s32 g_test_field_id;
extern std::vector<std::string> g_test_music;

namespace {
// The player's block (or none), the event blocks and the day's event status.
struct World {
    bool player = true;
    s32 bx = 0, bz = 0;
    s32 wade = 0;             // the player's wade state
    s32 next_bx = 0, next_bz = 0;
    std::map<s32, s32> status;  // event -> status bits
    bool edge = false;
} g_world;
Actor g_player;
const s32 kBlock4[2] = {2, 3};      // block kind 0x4
const s32 kBlock8000[2] = {5, 5};   // block kind 0x8000
}  // namespace

extern "C" {
s32 __wrap__Z16mEv_check_statusii(s32 event, s32 bits) {
    auto it = g_world.status.find(event);
    return it != g_world.status.end() && (it->second & bits) ? 1 : 0;
}
s32 __wrap__Z21mEv_check_status_edgei(s32) { return g_world.edge; }
Actor* __wrap__Z29get_player_actor_withoutCheckP9Game_play(Game_play*) {
    if (!g_world.player) return nullptr;
    g_player.world.position = {static_cast<f32>(g_world.bx), 0.0f, static_cast<f32>(g_world.bz)};
    return &g_player;
}
s32 __wrap__Z19mFI_CheckPlayerWadei(s32 state) { return g_world.wade == state; }
// One world unit per block, so the position is the block.
s32 __wrap__Z17mFI_Wpos2BlockNumPiS_5xyz_t(s32* bx, s32* bz, xyz_t pos) {
    *bx = static_cast<s32>(pos.x), *bz = static_cast<s32>(pos.z);
    return 1;
}
s32 __wrap__Z19mFI_GetNextBlockNumPiS_(s32* bx, s32* bz) {
    *bx = g_world.next_bx, *bz = g_world.next_bz;
    return 1;
}
s32 __wrap__Z19mFI_BlockKind2BkNumPiS_j(s32* bx, s32* bz, u32 kind) {
    const s32* b = kind == 0x4 ? kBlock4 : kind == 0x8000 ? kBlock8000 : nullptr;
    if (b == nullptr) return *bx = *bz = 0, 0;
    *bx = b[0], *bz = b[1];
    return 1;
}
}

namespace {

using Calls = std::vector<std::string>;

class FieldSchedEv : public ::testing::Test {
  protected:
    Game game{};
    void SetUp() override {
        g_world = World{};
        game.dlftbl_no = GAME_DLF_PLAY;
        common_data.time.now_time = {};
        M_bgm.force = {};
        g_test_field_id = 0;
    }
    static void set_date(int mo, int d, int h, int m, int s) {
        lbRTC_time& t = common_data.time.now_time;
        t.month = static_cast<u8>(mo), t.day = static_cast<u8>(d);
        t.hour = static_cast<u8>(h), t.min = static_cast<u8>(m), t.sec = static_cast<u8>(s);
        t.year = 2002;
    }
    // Starts the outdoor town at the given time: the hour's field music sounds.
    void start(int mo, int d, int h, int m, int s) {
        set_date(mo, d, h, m, s);
        mBGM_ct();
        mBGM_init();
        frame(mo, d, h, m, s);
    }
    Calls frame(int mo, int d, int h, int m, int s) {
        set_date(mo, d, h, m, s);
        g_calls_for_controllers.clear();
        g_test_music.clear();
        mBGM_main(&game);
        Calls out = g_test_music;
        out.insert(out.end(), g_calls_for_controllers.begin(), g_calls_for_controllers.end());
        return out;
    }
    void at(s32 bx, s32 bz) { g_world.bx = bx, g_world.bz = bz; }
    // The scheduled-event requests on the stack, top first, as "music" or "music half".
    static std::vector<std::string> sched() {
        std::vector<std::string> out;
        const Bgm_pscomp& ps = M_bgm.Bgm_pscomp;
        for (int i = 0; i < ps.ps_num; i++) {
            const Bgm_request& r = ps.ps[i];
            if (r.kategorie != 10 || (r.flags & mBGM_FLAG_DELETE)) continue;
            out.push_back(std::to_string(r.element.bgm_num) + ((r.flags & mBGM_FLAG_HALF) ? " half" : ""));
        }
        return out;
    }
    using Reqs = std::vector<std::string>;
};

TEST_F(FieldSchedEv, EventMusicIsFullInItsBlockHalfInTheFourNeighboursAndAbsentElsewhere) {
    struct Row {
        s32 dx, dz;
        Reqs expect;
    } rows[] = {
        {0, 0, {"56"}},       {-1, 0, {"56 half"}}, {1, 0, {"56 half"}}, {0, -1, {"56 half"}},
        {0, 1, {"56 half"}},  {1, 1, {}},           {2, 0, {}},          {0, -2, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.dx) + "," + std::to_string(r.dz));
        g_world.status = {{20, 1}};  // entry 4: music 56 around block kind 0x4
        g_world.edge = true;
        at(kBlock4[0] + r.dx, kBlock4[1] + r.dz);
        start(6, 1, 10, 20, 1);
        EXPECT_EQ(sched(), r.expect);
        EXPECT_EQ(mBGMPsComp_execute_bgm_num_get(), r.expect.empty() ? 11 : 56);
    }
}

TEST_F(FieldSchedEv, WalkingBetweenTheBlockAndANeighbourOnlyChangesTheVolume) {
    g_world.status = {{20, 1}};
    g_world.edge = true;
    at(kBlock4[0], kBlock4[1]);
    start(6, 1, 10, 20, 1);
    g_world.edge = false;
    at(kBlock4[0] + 1, kBlock4[1]);
    EXPECT_EQ(frame(6, 1, 10, 20, 2), (Calls{"volume 90 0.50"}));
    EXPECT_EQ(sched(), (Reqs{"56 half"}));
    at(kBlock4[0], kBlock4[1]);
    EXPECT_EQ(frame(6, 1, 10, 20, 3), (Calls{"volume 90 1.00"}));
    // Two steps away: the event music goes and the field music fades back in.
    at(kBlock4[0] + 1, kBlock4[1] + 1);
    frame(6, 1, 10, 20, 4);
    EXPECT_EQ(sched(), Reqs{});
    EXPECT_EQ(mBGMPsComp_execute_bgm_num_get(), 11);
}

TEST_F(FieldSchedEv, TheBlockComesFromWhereThePlayerIsHeadedOrWhereAnEventPutsThem) {
    g_world.status = {{20, 1}};
    g_world.edge = true;
    struct Row {
        const char* name;
        s32 wade, inform;
        Reqs expect;
    } rows[] = {
        {"standing", 0, 0, {"56"}},
        {"wading in", 2, 0, {"56 half"}},         // the next block is a neighbour
        {"moved by an event", 0, 4, {}},           // the stored start is far away
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g_world.wade = r.wade;
        g_world.next_bx = kBlock4[0], g_world.next_bz = kBlock4[1] - 1;
        common_data.event_start_pos[0] = 0, common_data.event_start_pos[2] = 0;
        at(kBlock4[0], kBlock4[1]);
        set_date(6, 1, 10, 20, 1);
        mBGM_ct();
        mBGM_init();
        M_bgm.force.inform_state = r.inform;
        frame(6, 1, 10, 20, 1);
        EXPECT_EQ(sched(), r.expect);
    }
    // Without a player nothing is heard.
    g_world.player = false;
    g_world.wade = 0;
    start(6, 1, 10, 20, 1);
    EXPECT_EQ(sched(), Reqs{});
}

TEST_F(FieldSchedEv, AnEventStartedOutsideAnEdgeFrameWaitsForOne) {
    at(kBlock4[0], kBlock4[1]);
    start(6, 1, 10, 20, 1);
    g_world.status = {{20, 1}};
    frame(6, 1, 10, 20, 2);
    EXPECT_EQ(sched(), Reqs{});
    g_world.edge = true;
    frame(6, 1, 10, 20, 3);
    EXPECT_EQ(sched(), Reqs{"56"});
    // Once on, the event is followed without edges: its end is seen at once.
    g_world.edge = false;
    g_world.status = {};
    frame(6, 1, 10, 20, 4);
    EXPECT_EQ(sched(), Reqs{});
}

TEST_F(FieldSchedEv, LeavingTheTownDeletesTheRequestsOnTheFirstFrameIndoors) {
    g_world.status = {{20, 1}};
    g_world.edge = true;
    at(kBlock4[0], kBlock4[1]);
    start(6, 1, 10, 20, 1);
    ASSERT_EQ(sched(), Reqs{"56"});
    common_data.time.now_time.sec = 2;
    mBGM_cleanup();
    M_bgm.force = {};
    g_test_field_id = 0x3002;
    mBGM_init();
    frame(6, 1, 10, 20, 2);
    g_test_field_id = 0;
    EXPECT_EQ(sched(), Reqs{});
    EXPECT_EQ(mBGMPsComp_execute_bgm_num_get(), 25);
}

// The last hour of the year, next to the countdown block (event 64 running).
TEST_F(FieldSchedEv, TheCountdownHandsOverToSilenceAndThenToTheNewYear) {
    g_world.status = {{64, 1}};
    at(kBlock8000[0] + 1, kBlock8000[1]);
    start(12, 31, 22, 59, 59);
    EXPECT_EQ(sched(), Reqs{});
    struct Step {
        int mo, d, h, m, s;
        Reqs expect;
        s32 executing;
    } steps[] = {
        {12, 31, 23, 0, 30, {"31 half"}, 31},
        {12, 31, 23, 30, 0, {"32 half"}, 32},
        {12, 31, 23, 50, 0, {"33 half"}, 33},
        {12, 31, 23, 55, 0, {"34 half"}, 34},
        // The minute's silence holds the top (entry 0) over the countdown.
        {12, 31, 23, 59, 0, {"65535 half", "34 half"}, -1},
        // Midnight next to the block (the time signal keeps quiet for it): music 35, over the new-year tune 373.
        {1, 1, 0, 0, 0, {"35 half", "373"}, 35},
        {1, 1, 0, 30, 0, {"35 half", "373"}, 35},
        {1, 1, 1, 0, 30, {"36"}, 36},
        {1, 1, 18, 0, 30, {"61"}, 61},
        {1, 2, 0, 0, 30, {}, 2},  // back to the field music chosen at 1:00,
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.h) + ":" + std::to_string(s.m));
        frame(s.mo, s.d, s.h, s.m, s.s);
        EXPECT_EQ(sched(), s.expect);
        EXPECT_EQ(mBGMPsComp_execute_bgm_num_get(), s.executing);  // -1: silence
    }
}

TEST_F(FieldSchedEv, TheSilenceDisplacesTheMusicWithItsLongFade) {
    g_world.status = {{64, 1}};
    at(kBlock8000[0] + 1, kBlock8000[1]);
    start(12, 31, 23, 58, 58);
    frame(12, 31, 23, 58, 59);
    EXPECT_EQ(frame(12, 31, 23, 59, 0), (Calls{"stop 2700"}));
}

TEST_F(FieldSchedEv, StandingInTheCountdownBlockAtTheMinuteTheSilenceFollowsStatusBitEight) {
    g_world.status = {{64, 1}};
    at(kBlock8000[0], kBlock8000[1]);
    start(12, 31, 23, 58, 59);
    frame(12, 31, 23, 59, 0);
    EXPECT_EQ(sched(), Reqs{"34"});
    g_world.status = {{64, 1 | 8}};
    frame(12, 31, 23, 59, 1);
    EXPECT_EQ(sched(), (Reqs{"65535", "34"}));
}

TEST_F(FieldSchedEv, WhoWasNearAtMidnightDecidesTheFirstHoursMusic) {
    struct Row {
        const char* name;
        s32 dx_at_midnight;
        Reqs then;
        bool new_year_flag;
    } rows[] = {
        {"next to the block", 1, {"35 half", "373"}, true},
        {"arriving later", 3, {"57 half", "373"}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g_world.status = {{64, 1}};
        at(kBlock8000[0] + r.dx_at_midnight, kBlock8000[1]);
        start(12, 31, 23, 59, 59);
        frame(1, 1, 0, 0, 0);
        EXPECT_EQ(M_bgm.time.new_year_flag != 0, r.new_year_flag);
        at(kBlock8000[0] + 1, kBlock8000[1]);
        frame(1, 1, 0, 0, 30);
        EXPECT_EQ(sched(), r.then);
        // The flag only lasts the first minute.
        frame(1, 1, 0, 1, 0);
        EXPECT_EQ(M_bgm.time.new_year_flag, 0);
    }
}

TEST_F(FieldSchedEv, TheTimeSignalKeepsItsTuneAtTheCountdownsMidnight) {
    g_world.status = {{64, 1}};
    at(kBlock8000[0], kBlock8000[1]);
    start(12, 31, 23, 59, 58);
    Calls c = frame(1, 1, 0, 0, 0);
    for (const std::string& s : c) EXPECT_EQ(s.rfind("melody", 0), std::string::npos) << s;
}

}  // namespace
