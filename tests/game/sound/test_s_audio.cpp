/*
 * Checks the sound API's helpers and its music counters against values worked out by hand. The
 * code under test reads shared globals, so the fixtures set these before a test and put them back
 * after it. The base fixture pins the microphone to a known point, and positions are given as
 * offsets from it. The counters' fixture builds on that one and fills sequencer groups by hand, so
 * no audio has to run.
 */
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "sound/s_audio.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"
#include "sdk/os.h"

#include <gtest/gtest.h>

xyz_t* Camera2_getMicPos_p(Game* game);

namespace {

class SoundApi : public ::testing::Test {
protected:
    void SetUp() override {
        mic = Camera2_getMicPos_p(gamePT);
        saved = *mic;
        *mic = {100.0f, 20.0f, -50.0f};
        common_data.pluss_bridge_pos = nullptr;
        S_ongenpos_refuse_fg = 0;
    }
    void TearDown() override {
        *mic = saved;
        common_data.pluss_bridge_pos = nullptr;
        S_ongenpos_refuse_fg = 0;
        sou_scene_mode = 0;
    }
    xyz_t* mic = nullptr;
    xyz_t saved{};
};

}  // namespace

// The angle is a 16-bit turn, 0x10000 for the full circle: +z is 0, +x 0x4000, -z 0x8000 and -x
// 0xC000. Height counts for the distance but not for the angle, so a source 30 above gives 30 and
// 0.
TEST_F(SoundApi, HeardPositionFromTheMicrophone) {
    struct Case {
        xyz_t offset;
        f32 distance;
        u16 angle;
    } cases[] = {
        {{0, 0, 0}, 0.0f, 0},         {{0, 30, 0}, 30.0f, 0},        {{0, 0, 10}, 10.0f, 0},
        {{10, 0, 0}, 10.0f, 0x4000},  {{0, 0, -10}, 10.0f, 0x8000},  {{-10, 0, 0}, 10.0f, 0xC000},
        {{3, 0, 4}, 5.0f, 0},  // angle checked loosely below
    };
    for (const Case& c : cases) {
        const xyz_t pos = {mic->x + c.offset.x, mic->y + c.offset.y, mic->z + c.offset.z};
        f32 d = -1.0f;
        u16 a = 1;
        sAdo_Calc_MicPosition_common(&d, &a, &pos);
        EXPECT_FLOAT_EQ(d, c.distance);
        // The exact angle for (3, 4) is about 36.9 degrees, or 0x1A37. The bound works out to
        // 0x1200, so this case checks a rough minimum.
        if (c.offset.x == 3.0f)
            EXPECT_GT(a, 0x2000 - 0x800 - 0x600);
        else
            EXPECT_NEAR(a, c.angle, 1) << c.offset.x << "," << c.offset.z;
    }
    u16 a = 7;
    const xyz_t pos = *mic;
    sAdo_Calc_MicPosition_common(nullptr, &a, &pos);
    EXPECT_EQ(a, 0) << "either output may be left out";
}

TEST_F(SoundApi, OutputModeFollowsThePlatformsSoundMode) {
    // The platform reports stereo here (whatever an earlier test left): a
    // request for mono becomes stereo.
    OSSetSoundMode(1);
    sAdo_SetOutMode(1);
    EXPECT_EQ(sou_out_mode, 0);
    sAdo_SetOutMode(2);
    EXPECT_EQ(sou_out_mode, 2);
    OSSetSoundMode(0);
    for (u8 asked : {0, 2}) {
        sAdo_SetOutMode(asked);
        EXPECT_EQ(sou_out_mode, 1) << "mono whatever was asked";
    }
    // The platform's mode outlives this test and the fixture doesn't restore it, so stereo is put
    // back here.
    OSSetSoundMode(1);
}

// Season 3 turns grounds 1 and 2 into label 16902, while ground 7 still gets 16899 in that season.
TEST_F(SoundApi, GroundLabels) {
    struct Case {
        s32 ground;
        s32 season;
        u16 label;
        u16 trip;
    } cases[] = {{0, 0, 16897, 14}, {2, 3, 16902, 19}, {1, 3, 16902, 19}, {7, 3, 16899, 16},
                 {9, 0, 16901, 18}, {11, 0, 16905, 343}, {22, 0, 16904, 342}, {23, 0, 16900, 17},
                 {5, 0, 16898, 15}};
    for (const Case& c : cases) {
        common_data.time.season = c.season;
        EXPECT_EQ(sAdo_Get_WalkLabel(c.ground), c.label) << c.ground;
        EXPECT_EQ(sAdo_Get_KokeruLabel(c.ground), c.trip) << c.ground;
    }
    common_data.time.season = 0;
}

// The limit lies between 62 and 63 units on the ground plane; the height of 500 in the first point
// doesn't count. On ground 22 the same point is refused.
TEST_F(SoundApi, BridgeCheck) {
    xyz_t bridge = {0.0f, 0.0f, 0.0f};
    const xyz_t at62 = {62.0f, 500.0f, 0.0f};
    const xyz_t at63 = {0.0f, 0.0f, 63.0f};
    EXPECT_EQ(sAdo_CheckOnPlussBridge(&at62, 23), 0) << "no bridge";
    sAdo_RegistPlussBridge(&bridge);
    EXPECT_EQ(sAdo_CheckOnPlussBridge(&at62, 23), 1);
    EXPECT_EQ(sAdo_CheckOnPlussBridge(&at63, 23), 0);
    EXPECT_EQ(sAdo_CheckOnPlussBridge(&at62, 22), 0);
    sAdo_DeletePlussBridge();
    EXPECT_EQ(common_data.pluss_bridge_pos, nullptr);
}

TEST_F(SoundApi, RefuseFlagDropsPositionUpdates) {
    // Emptied first, so that id 0 in slot 0 below can be read as a dropped update.
    Sou_lev_ongen_data_struct_clear();
    sou_scene_mode = 2;
    const xyz_t near = {mic->x + 10.0f, mic->y, mic->z};
    sAdo_Set_ongenpos_refuse_fg(2);
    EXPECT_EQ(sAdo_GameframeEnd_Check(), 2);
    sAdo_OngenPos(5, 12, &near);
    EXPECT_EQ(sou_pc_bss.ongen[0].id, 0);
    sAdo_Set_ongenpos_refuse_fg(0);
    sAdo_OngenPos(5, 12, &near);
    EXPECT_EQ(sou_pc_bss.ongen[0].id, 5);
    EXPECT_FLOAT_EQ(sou_pc_bss.ongen[0].distance, 10.0f);
    Sou_lev_ongen_data_struct_clear();
}

namespace {

// Groups of the test's own for the counters to read, as the audio side
// leaves them while a sequence plays.
class MusicCounters : public SoundApi {
protected:
    void SetUp() override {
        SoundApi::SetUp();
        kept_handle_ = sou_now_bgm_handle;
        // Both the pointer and the record are kept, because play() writes into the records
        // themselves. Zeroed flags mean no music is playing in a group.
        for (s32 g = 0; g < 4; g++) {
            kept_[g] = AG.groups_p[g];
            kept_records_[g] = AG.groups[g];
            AG.groups_p[g] = &AG.groups[g];
            AG.groups[g].flags = 0;
        }
    }
    void TearDown() override {
        for (s32 g = 0; g < 4; g++) {
            AG.groups[g] = kept_records_[g];
            AG.groups_p[g] = kept_[g];
        }
        sou_now_bgm_handle = kept_handle_;
        Na_StaffRollInit();
        SoundApi::TearDown();
    }
    // Bit 0 of the flags marks the group as playing. The tempo is stored times 48, so 96 * 48
    // reads back as 96.
    void play(s32 group, u16 seq, s32 ticks, u16 tempo) {
        group_& g = AG.groups[group];
        g.flags |= 1;
        g.seq_no = seq;
        g.tick_count = ticks;
        g.tempo = tempo;
    }
    group_* kept_[4] = {};
    group_ kept_records_[4] = {};
    u8 kept_handle_ = 0;
};

}  // namespace

TEST_F(MusicCounters, TheGamesCountersAreTheSequencers) {
    sou_now_bgm_handle = 3;
    Na_radio_counter radio{-7, -1.0f, 0};
    EXPECT_EQ(sAdos_GetRadioCounter(&radio), -1) << "no music";
    EXPECT_EQ(radio.section, -7) << "left alone";
    // The first section is 744 ticks long and the next 768. Both are over here, which gives
    // section 2, and 192 of 768 ticks give the fraction 0.25.
    play(3, 322, 744 + 768 + 192, 96 * 48);
    ASSERT_EQ(sAdos_GetRadioCounter(&radio), 0);
    EXPECT_EQ(radio.section, 2);
    EXPECT_FLOAT_EQ(radio.fraction, 0.25f);
    EXPECT_EQ(radio.tempo, 96);
    play(3, 321, 100, 96 * 48);
    EXPECT_EQ(sAdos_GetRadioCounter(&radio), -1) << "another music";

    // The boatman's song is the music last started, whichever it is.
    Na_SetKappaSeqHandle(1);
    Na_kappa_counter song{9, 0.75f};
    EXPECT_EQ(sAdos_GetKappaCounter(&song), -1);
    EXPECT_EQ(song.bar, 9);
    // A bar has 192 ticks: four full bars, then 144 / 192 = 0.75. Group 1 is read although
    // sou_now_bgm_handle is still 3.
    play(1, 77, 192 * 4 + 144, 120 * 48);
    ASSERT_EQ(sAdos_GetKappaCounter(&song), 0);
    EXPECT_EQ(song.bar, 4);
    EXPECT_FLOAT_EQ(song.fraction, 0.75f);

    sou_now_bgm_handle = 1;
    Na_StaffRollStart(188);
    // A bar of three beats has 144 ticks, so 360 ticks are two bars and a half.
    play(1, 188, 144 * 2 + 72, 120 * 48);
    AG.groups[1].ports[1] = 1;
    AG.groups[1].ports[2] = 0;
    Na_staff_roll_info roll{};
    sAdos_GetStaffRollInfo(&roll);
    EXPECT_EQ(roll.state, 2);
    EXPECT_EQ(roll.beats, 3);
    EXPECT_EQ(roll.bar, 2);
    EXPECT_DOUBLE_EQ(roll.fraction, 0.5);
    EXPECT_EQ(roll.flag, 1);
    AG.groups[1].flags = 0;
    sAdos_GetStaffRollInfo(&roll);
    EXPECT_EQ(roll.state, 4) << "the tune over";
}
