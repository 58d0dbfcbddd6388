// The music request stack: the order of its requests and what each frame's
// evaluation hands to the sound API.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sound/m_bgm_pscomp.h"
#include "frame/m_common_data.h"

// Shared with the controllers' test, which links into the same program.
std::vector<std::string> g_calls_for_controllers;

namespace {
std::vector<std::string> g_calls;
// What the fade-out check below answers. Once a step sets it, it stays true until SetUp clears it,
// so one script's fade-out can't end a quiet in the next.
bool g_fadeout_done = false;

void rec(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats one call into a short line, cut off at 63 characters, and adds it to both lists. The
// scripts here clear g_calls and leave the controllers' list alone.
void rec(const char* fmt, ...) {
    char buf[64];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    g_calls.emplace_back(buf);
    g_calls_for_controllers.emplace_back(buf);
}
}  // namespace

// The sound API and the controllers' permit, seen through linker wrappers.
extern "C" {
// The names are mangled C++ symbols behind the linker's __wrap_ prefix, and extern "C" keeps them
// from being mangled a second time. A mangled name holds the parameter types (t is u16, h is u8, f
// is f32), so a changed signature in the sound API needs a new name here, or the call no longer
// lands in the wrapper.
void __wrap__Z12sAdo_BgmStopt(u16 fade) { rec("stop %u", fade); }
void __wrap__Z13sAdo_BgmStartt(u16 num) { rec("start %u", num); }
void __wrap__Z22sAdo_BgmCrossfadeStartt(u16 num) { rec("xfade %u", num); }
void __wrap__Z14sAdo_BGMVolumetf(u16 move, f32 vol) { rec("volume %u %.2f", move, vol); }
void __wrap__Z10sAdo_Pauseh(u8 v) { rec("pause %u", v); }
void __wrap__Z11sAdo_Museumh(u8 v) { rec("museum %u", v); }
void __wrap__Z24sAdo_PrivateIslandStatush(u8 v) { rec("island %u", v); }
void __wrap__Z14sAdos_MRWB_ARMh(u8 v) { rec("arm %u", v); }
void __wrap__Z16sAdo_MDPlayerPosPK5xyz_ttti(const xyz_t* pos, u16 value, u16 kind, s32 id) {
    rec("md %.0f %u %u %d", pos->x, value, kind, id);
}
s32 __wrap__Z20sAdo_BgmFadeoutCheckv(void) { return g_fadeout_done; }
s32 __wrap__Z25mISL_CheckAppearIslandNpcv(void) { return 1; }
}

namespace {

class MusicStack : public ::testing::Test {
  protected:
    // Also called by hand between scripts, so a value that a script changes has to be put back
    // here, such as the scene number the singing dog's script sets to 27.
    void SetUp() override {
        mBGMPsComp_ct(&M_bgm.Bgm_pscomp);
        g_calls.clear();
        g_fadeout_done = false;
        M_bgm.force.room_nonstop_state = 0;
        common_data.save.save.scene_no = 0;
    }
    Bgm_pscomp& ps() { return M_bgm.Bgm_pscomp; }
    // (category, music) of every request, top first.
    std::vector<std::pair<s32, u16>> order() {
        std::vector<std::pair<s32, u16>> out;
        for (int i = 0; i < ps().ps_num; i++) out.emplace_back(ps().ps[i].kategorie, ps().ps[i].element.bgm_num);
        return out;
    }
};

using Calls = std::vector<std::string>;
struct Step {
    std::function<void()> act;
    Calls calls;  // what the evaluation after the act hands to the sound API
};
struct Script {
    const char* name;
    std::vector<Step> steps;
};

const Step kField = {[] { mBGMPsComp_make_ps_fieldNorm(10, 360); }, {"start 10", "volume 0 1.00"}};
// The 405 passed with the fanfare becomes the fade that stops the music it displaces. On a delete,
// the fade passed there stops the deleted music itself, as in "stop 30".
const Step kFanfare = {[] { mBGMPsComp_make_ps_fanfare(20, 405); }, {"stop 405", "start 20", "volume 0 1.00"}};
// An evaluation with nothing changed must hand over nothing, which shows that a start or stop
// isn't repeated on the next frame.
const Step kIdle = {[] {}, {}};

TEST_F(MusicStack, EachFrameHandsTheStackChangesToTheSoundApi) {
    const Script scripts[] = {
        {"fanfare over the field and back with a plain start",
         {kField, kFanfare,
          {[] { mBGMPsComp_delete_ps_fanfare(20, 30); }, {"stop 30", "start 10", "volume 0 1.00"}}}},
        {"a silent request stops the music; deleting it restarts without a stop",
         {kField,
          {[] { mBGMPsComp_make_ps_quiet(270); }, {"stop 270"}},
          kIdle,
          {[] { mBGMPsComp_delete_ps_quiet(); }, {"start 10", "volume 0 1.00"}}}},
        {"a request that does not sound goes without a stop",
         {kField, kFanfare,
          {[] { mBGMPsComp_delete_ps_fieldNorm(10, 99); }, {}},
          {[] { mBGMPsComp_delete_ps_fanfare(20, 30); }, {"stop 30"}},
          kIdle}},
        {"a lost fanfare sounds for one evaluation and leaves without a stop",
         {kField,
          {[] { mBGMPsComp_make_ps_lost_fanfare(30, 405); }, {"stop 405", "start 30", "volume 0 1.00"}},
          {[] {}, {"start 10", "volume 0 1.00"}}}},
        {"a quiet with a lifetime outlives the plain delete and ends with it",
         {kField,
          {[] {
               // The plain delete comes before the first evaluation and must pass this quiet over.
               // The lifetime of 2 covers this evaluation and the idle one; the third starts the
               // field music again.
               mBGMPsComp_make_ps_co_quiet(270, 2);
               mBGMPsComp_delete_ps_quiet();
           },
           {"stop 270"}},
          kIdle,
          {[] {}, {"start 10", "volume 0 1.00"}}}},
        {"a self-ending quiet outlives the plain delete and ends with the fade-out",
         {kField,
          {[] {
               // The evaluation that first sees the fade-out done hands over nothing; the music
               // below returns one evaluation later.
               mBGMPsComp_make_ps_fc_quiet(270);
               mBGMPsComp_delete_ps_quiet();
           },
           {"stop 270"}},
          kIdle,
          {[] { g_fadeout_done = true; }, {}},
          {[] {}, {"start 10", "volume 0 1.00"}}}},
        {"a self-ending quiet ends at once when music above it sounds",
         {{[] { mBGMPsComp_make_ps_fc_quietField(270); }, {}},
          {[] { mBGMPsComp_make_ps_room(60, 360); }, {"start 60", "volume 0 1.00"}},
          {[] { mBGMPsComp_delete_ps_room(60, 45); }, {"stop 45"}},
          kIdle}},
        {"the hourly silence displaces with its own fade",
         {kField, {[] { mBGMPsComp_make_ps_time(); }, {"stop 2160"}}}},
        {"talking lowers the field music and gives it back",
         {kField,
          {[] { mBGMPsComp_volume_talk_start(); }, {"volume 30 0.70"}},
          {[] { mBGMPsComp_volume_talk_end(); }, {"volume 30 1.00"}}}},
        {"music on the talk list ignores the talk level",
         {{[] { mBGMPsComp_make_ps_fieldNorm(92, 360); }, {"start 92", "volume 0 1.00"}},
          {[] { mBGMPsComp_volume_talk_start(); }, {}}}},
        {"fishing, then insects below it, then the pause on top",
         {kField,
          {[] { mBGMPsComp_volume_fishing_start(); }, {"volume 300 0.60"}},
          {[] { mBGMPsComp_volume_collect_insects_start(); }, {"volume 100 0.60"}},
          {[] { mBGMPsComp_pause(2); }, {"pause 2", "volume 2 0.00"}},
          {[] { mBGMPsComp_pause(5); }, {"pause 0", "volume 2 0.60"}}}},
        {"a music-player song gets no volume, and ending a level under it is quiet",
         {{[] { mBGMPsComp_make_ps_room(208, 360); }, {"start 208"}},
          {[] { mBGMPsComp_volume_fishing_start(); }, {}},
          {[] { mBGMPsComp_volume_fishing_end(); }, {}},
          {[] { mBGMPsComp_pause(5); }, {"pause 0"}}}},
        {"a scheduled event entering at half volume with a crossfade",
         {{[] { mBGMPsComp_make_ps_fieldSchedEv(50, 1, 1, 1, 360, 3); }, {"xfade 50", "volume 90 0.50"}},
          {[] { mBGMPsComp_volume_change_fieldSchedEv(50, 0, 0); }, {"volume 0 1.00"}}}},
        {"the field music after an event takes over with a crossfade",
         {{[] {
               mBGMPsComp_make_ps_fieldSuddenEv(70, 360, 0);
               mBGMPsComp_make_ps_fieldNorm(10, 360);
           },
           {"start 70", "volume 0 1.00"}},
          {[] {
               // The waiting field request now enters with "xfade 10" and its volume moves over
               // 90, where a plain start such as kField has "start 10" and 0.
               mBGMPsComp_search_cf_set_field(70, 9);
               mBGMPsComp_delete_ps_fieldSuddenEv(70, 585);
           },
           {"stop 585", "xfade 10", "volume 90 1.00"}}}},
        {"the museum notice waits one evaluation for a room, none for 0",
         {{[] { mBGMPsComp_museum_status(3); }, {}},
          {[] {}, {"museum 3"}},
          {[] { mBGMPsComp_museum_status(0); }, {"museum 0"}}}},
        {"the singing dog's song in its own scene",
         {{[] {
               // The arm report comes one evaluation after the start and stops with the arm's
               // delete, although nothing has deleted the request for music 43.
               common_data.save.save.scene_no = 27;
               mBGMPsComp_make_ps_room(43, 360);
           },
           {"start 43", "volume 0 1.00"}},
          {[] {}, {"arm 1"}},
          {[] { mBGMPsComp_arm_delete(); }, {}}}},
        {"the island music reports the island",
         {{[] { mBGMPsComp_make_ps_room(376, 360); }, {"start 376", "volume 0 1.00", "island 1"}}}},
        {"the music player's position is reported while it is active",
         {{[] {
               // The report lags at both ends: nothing on the evaluation after the make, and one
               // last report on the evaluation after the delete.
               xyz_t pos = {5.0f, 0.0f, 0.0f};
               mBGMPsComp_MDPlayerPos_param_set(&pos, 7, 2, 99);
               mBGMPsComp_MDPlayerPos_make();
           },
           {}},
          {[] {}, {"md 5 7 2 99"}},
          {[] { mBGMPsComp_MDPlayerPos_delete(); }, {"md 5 7 2 99"}},
          kIdle}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        // gtest runs SetUp once for the whole test, so each script needs this call to start from
        // an emptied stack; otherwise requests left by the script before would sound in it.
        SetUp();
        for (size_t i = 0; i < s.steps.size(); i++) {
            SCOPED_TRACE("evaluation " + std::to_string(i + 1));
            g_calls.clear();
            s.steps[i].act();
            mBGM_main_control(&M_bgm);
            EXPECT_EQ(g_calls, s.steps[i].calls);
        }
    }
}

// Lower category numbers stand higher: fanfare 0, room 6, sudden event 9, field 11. Among the
// sudden events the last argument decides first, so music 3 with 0 goes above music 2 with 2,
// although 2 is older. At equal rank the older request stays on top, as fanfare 5 does over 6.
TEST_F(MusicStack, RequestsKeepCategoryThenSubPriorityThenAge) {
    mBGMPsComp_make_ps_fieldNorm(1, 0);
    mBGMPsComp_make_ps_fieldSuddenEv(2, 0, 2);
    mBGMPsComp_make_ps_fieldSuddenEv(3, 0, 0);
    mBGMPsComp_make_ps_fieldSuddenEv(4, 0, 2);  // equal to music 2: behind it
    mBGMPsComp_make_ps_fanfare(5, 0);
    mBGMPsComp_make_ps_fanfare(6, 0);
    mBGMPsComp_make_ps_room(7, 0);
    std::vector<std::pair<s32, u16>> want = {{0, 5}, {0, 6}, {6, 7}, {9, 3}, {9, 2}, {9, 4}, {11, 1}};
    EXPECT_EQ(order(), want);

    // Full at 14: a fifteenth request is dropped, even a stronger one.
    while (ps().ps_num < mBGM_PS_MAX) mBGMPsComp_make_ps_demo(8, 0);
    auto full = order();
    mBGMPsComp_make_ps_fanfare(9, 0);
    EXPECT_EQ(order(), full);

    // Removals with bad indices change nothing; a good one closes the gap.
    for (int bad : {-1, 14, 15}) mBGMPsComp_ps_remove(&ps(), bad);
    EXPECT_EQ(order(), full);
    mBGMPsComp_ps_remove(&ps(), 0);
    full.erase(full.begin());
    EXPECT_EQ(order(), full);
    // order() stops at ps_num and can't see the slot freed at the end, so it is read directly: it
    // must hold category 0 again.
    EXPECT_EQ(ps().ps[mBGM_PS_MAX - 1].kategorie, 0);
}

TEST_F(MusicStack, SearchAndDeleteFilters) {
    // The fanfares made last still go on top, so the stack reads: 0 and 1 fanfares 20 and 21, 2
    // the quiet with a lifetime, 3 the self-ending one, 4 the plain one. The indices below rely on
    // this.
    mBGMPsComp_make_ps_co_quiet(0, 5);  // lifetime: not plain
    mBGMPsComp_make_ps_fc_quiet(0);     // self-ending: not plain
    mBGMPsComp_make_ps_quiet(0);
    mBGMPsComp_make_ps_fanfare(20, 0);
    mBGMPsComp_make_ps_fanfare(21, 0);
    const Bgm_pscomp* p = &ps();
    // Music 0xFFFF matches any number within a category, so category 2 gives index 2, or 4 when
    // just plain requests count. Category 12 matches any category, so music 21 is found at 1, but
    // 12 together with 0xFFFF finds nothing.
    struct Row {
        s32 kategorie;
        u16 num;
        int plain, marked, want;
    } rows[] = {
        {2, 0xFFFF, 0, 0, 2},  {2, 0xFFFF, 1, 0, 4}, {0, 21, 0, 0, 1},
        {0, 22, 0, 0, -1},     {12, 0xFFFF, 0, 0, -1}, {12, 21, 0, 0, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(mBGMPsComp_search_pos_kategorie_bgm_num(p, r.kategorie, r.num, r.plain, r.marked), r.want)
            << r.kategorie << " " << r.num << " " << r.plain;

    mBGMPsComp_delete_ps_quiet();
    // Deleting sets a flag and leaves the request in its slot. No evaluation runs in this test, so
    // index 4 still holds the quiet.
    EXPECT_EQ(ps().ps[4].flags & mBGM_FLAG_DELETE, mBGM_FLAG_DELETE);
    EXPECT_EQ(ps().ps[2].flags & mBGM_FLAG_DELETE, 0);
    EXPECT_EQ(ps().ps[3].flags & mBGM_FLAG_DELETE, 0);
    // A marked request is skipped unless marked ones are asked for.
    EXPECT_EQ(mBGMPsComp_search_pos_kategorie_bgm_num(p, 2, 0xFFFF, 1, 0), -1);
    EXPECT_EQ(mBGMPsComp_search_pos_kategorie_bgm_num(p, 2, 0xFFFF, 1, 1), 4);
    mBGMPsComp_delete_ps_fanfare(20, 77);
    // The delete writes its fade into the request it marks. Fanfare 21 keeps 360, which is not the
    // 0 it was made with: that argument is a different fade.
    EXPECT_EQ(ps().ps[0].element.stop_fade, 77);
    EXPECT_EQ(ps().ps[1].element.stop_fade, 360);
}

TEST_F(MusicStack, OneWipeAtATimeAndOnlyWhenPermitted) {
    mBGMForce_room_nonstop_start();  // a room change that keeps its music
    mBGMPsComp_make_ps_wipe(360);
    EXPECT_EQ(ps().ps_num, 0);
    M_bgm.force.room_nonstop_state = 0;
    mBGMPsComp_make_ps_wipe(360);
    mBGMPsComp_make_ps_wipe(360);
    EXPECT_EQ(ps().ps_num, 1);
    // Marks the standing wipe without removing it. A marked wipe no longer blocks a new one, so
    // the count goes to 2, while the second of the two calls above was dropped.
    mBGMPsComp_delete_ps_wipe();
    mBGMPsComp_make_ps_wipe(360);  // the old one is on its way out
    EXPECT_EQ(ps().ps_num, 2);
    EXPECT_EQ(mBGMPsComp_execute_bgm_num_get(), -1);
}

}  // namespace
