// The music controllers over whole frames: the hourly handover outdoors, a
// shop's closing music, and a room change that keeps its music.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/game_neighbours.h"
#include "sound/m_bgm_pscomp.h"
#include "frame/m_common_data.h"

// Shared with the scheduled-event test, which links into the same program.
s32 g_test_field_id = 0;
std::vector<std::string> g_test_music;

s32 g_test_tenki = -1;

namespace {
std::vector<std::string>& g_music = g_test_music;
s32& g_field_id = g_test_field_id;
bool g_arbeit = false;

void note(const std::string& s) { g_music.push_back(s); }
}  // namespace

// The scene and event queries and the melody call, seen through linker
// wrappers; the stack's sound calls land in the same log.
extern "C" {
s32 __wrap__Z14mFI_GetFieldIdv(void) { return g_field_id; }
s32 __wrap__Z18mFI_CheckFieldDatav(void) { return 1; }
s32 __wrap__Z17mFI_CheckInIslandv(void) { return 0; }
s32 __wrap__Z28mFI_CheckInJustIslandOutdoorv(void) { return 0; }
s32 __wrap__Z19mEv_CheckRealArbeitv(void) { return g_arbeit; }
void __wrap__Z9sAdo_InsttPh(u16 melody, u8*) { note("melody " + std::to_string(melody)); }
void __wrap__Z10sAdo_Tenkih(u8 w) { g_test_tenki = w; }
}

// The stack test's wrappers record into its own log; this one reads it.
extern std::vector<std::string> g_calls_for_controllers;

namespace {

class MusicControllers : public ::testing::Test {
  protected:
    void SetUp() override {
        g_field_id = 0;
        g_arbeit = false;
        set_time(0, 0, 0);
    }
    static void set_time(int h, int m, int s) {
        lbRTC_time& t = common_data.time.now_time;
        t.hour = static_cast<u8>(h), t.min = static_cast<u8>(m), t.sec = static_cast<u8>(s);
        t.day = 1, t.month = 6, t.year = 2002;
    }
    // Runs one frame at the given time and returns what it asked of the sound API.
    static std::vector<std::string> frame(int h, int m, int s) {
        set_time(h, m, s);
        g_music.clear();
        g_calls_for_controllers.clear();
        mBGM_main(nullptr);
        std::vector<std::string> out = g_music;
        out.insert(out.end(), g_calls_for_controllers.begin(), g_calls_for_controllers.end());
        return out;
    }
    using Calls = std::vector<std::string>;
};

TEST_F(MusicControllers, TheHourChangesOverInsideTheTimeSignalSilence) {
    set_time(11, 59, 50);
    mBGM_ct();
    mBGM_init();
    EXPECT_EQ(frame(11, 59, 50), (Calls{"start 12", "volume 0 1.00"}));
    EXPECT_EQ(frame(11, 59, 51), Calls{});
    EXPECT_EQ(frame(11, 59, 52), Calls{"stop 2160"});
    EXPECT_EQ(frame(11, 59, 59), Calls{});
    EXPECT_EQ(frame(12, 0, 0), Calls{"melody 255"});
    EXPECT_EQ(frame(12, 0, 15), Calls{});
    EXPECT_EQ(frame(12, 0, 16), (Calls{"start 13", "volume 0 1.00"}));
    EXPECT_EQ(frame(12, 0, 17), Calls{});
}

TEST_F(MusicControllers, AShopPlaysItsClosingMusicAfterFiveSecondsOfSilence) {
    struct {
        bool arbeit;
        Calls at_quiet, at_close;
    } rows[] = {
        {false, {"stop 5086"}, {"start 79", "volume 0 1.00"}},
        {true, {}, {}},  // the first job keeps the shop's normal music
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.arbeit ? "first job" : "plain");
        g_arbeit = r.arbeit;
        g_field_id = 0x3001;
        set_time(21, 54, 50);
        mBGM_ct();
        mBGM_init();
        EXPECT_EQ(frame(21, 54, 50), (Calls{"start 44", "volume 0 1.00"}));
        EXPECT_EQ(frame(21, 54, 54), Calls{});
        EXPECT_EQ(frame(21, 54, 55), r.at_quiet);
        EXPECT_EQ(frame(21, 55, 0), r.at_close);
        EXPECT_EQ(frame(21, 55, 1), Calls{});
    }
}

TEST_F(MusicControllers, ARoomChangeThatKeepsTheMusicLeavesTheRequestAlone) {
    g_field_id = 0x3002;
    mBGM_ct();
    mBGM_init();
    EXPECT_EQ(frame(10, 0, 1), (Calls{"start 25", "volume 0 1.00"}));
    mBGMForce_room_nonstop_start();
    EXPECT_EQ(frame(10, 0, 2), Calls{});
    EXPECT_EQ(mBGMForce_wipe_ps_make_permit(), 0);
    mBGM_cleanup();
    g_field_id = 0x3004;
    mBGM_init();
    EXPECT_EQ(frame(10, 0, 3), Calls{});
    EXPECT_EQ(mBGMPsComp_execute_bgm_num_get(), 25);
    EXPECT_EQ(mBGMForce_wipe_ps_make_permit(), 1);
    // The next ordinary change does swap the music.
    mBGM_cleanup();
    mBGM_init();
    EXPECT_EQ(frame(10, 0, 4), (Calls{"stop 360", "start 45", "volume 0 1.00"}));
}

TEST_F(MusicControllers, DemoScenesPlayTheirOwnMusic) {
    struct Row {
        s32 field_id;
        s32 scene_no;
        Calls calls;
    } rows[] = {
        {0x5000, 0, {"start 42", "volume 0 1.00"}}, {0x5001, 0, {"start 42", "volume 0 1.00"}},
        {0x5002, 0, {"start 43", "volume 0 1.00"}}, {0x5002, 34, {"start 46", "volume 0 1.00"}},
        {0x5003, 0, {"start 123", "volume 0 1.00"}}, {0x5004, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field_id);
        g_field_id = r.field_id;
        common_data.save.save.scene_no = r.scene_no;
        mBGM_ct();
        mBGM_init();
        EXPECT_EQ(frame(10, 20, 0), r.calls);
        // Leaving the scene takes the music back.
        mBGM_cleanup();
        EXPECT_EQ(frame(10, 20, 1), r.calls.empty() ? Calls{} : Calls{"stop 360"});
    }
    common_data.save.save.scene_no = 0;
}

TEST_F(MusicControllers, TheWeatherIsClampedToItsFourKinds) {
    const s16 rows[][2] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {9, 3}};
    mBGM_ct();
    for (const auto& r : rows) {
        common_data.weather = r[0];
        g_test_tenki = -1;
        frame(10, 20, 0);
        EXPECT_EQ(g_test_tenki, r[1]) << r[0];
    }
    common_data.weather = 0;
}

// An event takes the player from the town into a room and back: the way
// out is wiped (405), the town comes back quiet, and the end of the event
// wipes again (585) before the machine rests.
TEST_F(MusicControllers, TheInformMachineFollowsAnEventsSceneChanges) {
    auto wipe = [] { return mBGMPsComp_search_pos_kategorie_bgm_num(&M_bgm.Bgm_pscomp, 1, 0xFFFF, 0, 0) >= 0; };
    auto quiet = [] { return mBGMPsComp_search_pos_kategorie_bgm_num(&M_bgm.Bgm_pscomp, 2, 0xFFFF, 0, 0) >= 0; };
    auto go = [](s32 field_id) {
        mBGM_cleanup();
        g_field_id = field_id;
        mBGM_init();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        s32 state, flag;
        bool wiped, quieted;
    } steps[] = {
        {"start outdoors", [] { mBGMForce_inform_start(); }, 1, 0, false, false},
        {"moved into a room", [&] { go(0x3002); }, 2, 1, true, false},
        {"back in the town, quiet", [&] { go(0); }, 4, 1, false, true},
        {"the event ends", [] { mBGMForce_inform_end(); }, 6, 1, true, true},
        {"the next scene change", [&] { go(0); }, 0, 0, false, false},
    };
    g_field_id = 0;
    mBGM_ct();
    mBGM_init();
    frame(10, 20, 0);
    int sec = 1;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        frame(10, 20, sec++);
        EXPECT_EQ(M_bgm.force.inform_state, st.state);
        EXPECT_EQ(M_bgm.force.inform_flag, st.flag);
        EXPECT_EQ(wipe(), st.wiped);
        EXPECT_EQ(quiet(), st.quieted);
    }
}

}  // namespace
