/*
 * Calls the game side's music functions and checks what reaches the engine: which group starts
 * which sequence, and with what fade, mask and volume. A test makes a call, then runs a frame
 * through the recorder, which returns the sequence starts made in it. The other results are read
 * from the shared engine state AG and the sou_ variables, mostly after the frame has carried the
 * call over.
 */
#include "zaudio_fixture.h"

using zaudio_test::Sound;

namespace {

class Music : public Sound {
protected:
    // The started sequences (group, sequence, fade-in) of the last frame.
    std::vector<PCEngineCall> run_frame() {
        // Clearing first keeps calls recorded by an earlier step out of this frame's result.
        pc_engine_calls_clear();
        return starts_during([&] { frame(); });
    }
};

}  // namespace

TEST_F(Music, SequenceTableRuns) {
    struct Case {
        u16 num, seq;
    } cases[] = {{0, 351},   {1, 144},   {24, 167},  {25, 81},   {69, 168},  {92, 91},   {121, 120},
                 {128, 174}, {185, 231}, {208, 0},   {277, 69},  {288, 244}, {345, 301}, {348, 303},
                 {369, 341}, {375, 88},  {376, 90},  {383, 351}};
    // 0 and 383 are the two ends of the accepted numbers, and both give sequence 351; 384 is
    // already dropped.
    for (const Case& c : cases) EXPECT_EQ(SEQ_TABLE[c.num], c.seq) << c.num;
}

TEST_F(Music, StartsAlternateTheMusicGroups) {
    Na_BgmStart(40);
    auto s = run_frame();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].a, 3);
    EXPECT_EQ(s[0].b, 131);
    Na_BgmStart(41);
    s = run_frame();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].a, 1);
    EXPECT_EQ(s[0].b, 70);
    EXPECT_EQ(AG.groups[3].flags & 1, 0) << "a start without fade time stops the old group at once";
    EXPECT_EQ(sou_now_bgm_num, 41);
}

TEST_F(Music, HourlyMusicByWeather) {
    struct Case {
        u8 weather;
        u16 seq;
        u16 mask;
    } cases[] = {{0, 148, 0x00E0}, {1, 168, 0xFFFF}, {2, 148, 0x0006}, {3, 148, 0x0006}};
    for (const Case& c : cases) {
        Na_Tenki(c.weather);
        Na_BgmStart(5);
        auto s = run_frame();
        ASSERT_EQ(s.size(), 1u) << int(c.weather);
        EXPECT_EQ(s[0].b, c.seq) << int(c.weather);
        const u8 g = sou_now_bgm_handle;
        EXPECT_EQ(AG.masks[g], c.mask) << int(c.weather);
        for (int t = 0; t < 16; t++) {
            // A set bit mutes its sub-track: 0x00E0 mutes 5, 6 and 7, and 0x0006 mutes 1 and 2.
            // 0xFFFF is the exception and mutes none, so it is ruled out before the bits are read.
            const bool muted = c.mask != 0xFFFF && (c.mask >> t & 1);
            EXPECT_EQ((sub(g, t)->flags >> 3) & 1, muted ? 1 : 0) << int(c.weather) << " sub " << t;
        }
    }
}

TEST_F(Music, StopFadesOverTheLowTwelveBits) {
    Na_BgmStart(40);
    run_frame();
    // The fade time is 0x1005 & 0xFFF = 5.
    Na_BgmStop(0x1005);
    run_frame();
    EXPECT_EQ(AG.groups[3].fade_state, 2);
    EXPECT_EQ(AG.groups[3].fade_timer, 1) << "a fade of 5 ticks, 4 of them run in the frame";
    EXPECT_EQ(sou_now_bgm_fadeout, 1);
    EXPECT_EQ(Na_BgmFadeoutCheck(), 0);
    AG.groups[3].flags = 0;  // the fade has ended
    frame();
    EXPECT_EQ(sou_now_bgm_num, 0);
}

TEST_F(Music, CrossfadeOverSevenHundredFrames) {
    Na_BgmStart(40);
    run_frame();
    Na_BgmCrossfadeStart(41);
    auto s = run_frame();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].a, 1);
    // The new group's fade-in and the old group's fade-out, checked next, run over the same 700.
    EXPECT_EQ(s[0].c, 700);
    EXPECT_EQ(AG.groups[3].fade_timer, 696) << "a fade of 700 ticks, 4 of them run in the frame";
    EXPECT_EQ(sou_now_bgm_num, 40) << "the current number stays";
}

TEST_F(Music, SpecialNumbers) {
    Na_BgmStart(85);
    auto s = run_frame();
    EXPECT_TRUE(s.empty());
    bool one_shot = false;
    // Number 85 plays as one-shot 369 in a trigger slot and starts no sequence, yet it becomes the
    // current number.
    for (const Sou_trg_se_t& t : sou_pc_bss.trg) one_shot |= t.num == 369;
    EXPECT_TRUE(one_shot);
    EXPECT_EQ(sou_now_bgm_num, 85);
    // 112-121 are handed over through the old group's ports.
    Na_BgmStart(40);
    run_frame();
    Na_BgmStart(115);
    s = run_frame();
    EXPECT_TRUE(s.empty());
    // Number 85 used up a turn of the alternation, so 40 sits on group 1 here and the new group is
    // 3.
    EXPECT_EQ(Nap_ReadGrpPort(1, 0), 3) << "old group 1 told the new group";
    EXPECT_EQ(Nap_ReadGrpPort(1, 1), SEQ_TABLE[115] & 0xFF);
    // Numbers outside the table are dropped.
    Na_BgmStart(384);
    s = run_frame();
    EXPECT_TRUE(s.empty());
}

TEST_F(Music, VolumeRamp) {
    // 0x8000 is one more than the longest ramp and is cut to 0x7FFF.
    Na_BGMVolume(0x8000, 0.5f);
    EXPECT_EQ(sou_bgm_vol_move_time, 0x7FFF);
    EXPECT_EQ(sou_bgm_vol_move_counter, 0x7FFF);
    // A target equal to the noted volume is sent at once and ends next frame.
    Na_BGMVolume(10, sou_now_bgm_handle == 1 ? sou_bgm1_vol_now : sou_bgm2_vol_now);
    frame();
    EXPECT_EQ(sou_bgm_vol_move_time, 10);
    frame();
    EXPECT_EQ(sou_bgm_vol_move_time, 0);
    Na_BGMVolume(0, 2.0f);
    frame();
    EXPECT_FLOAT_EQ(AG.groups[1].volume, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(sou_bgm1_vol_now, 1.0f);
}

TEST_F(Music, MuseumRoomsAndIsland) {
    Na_Museum(1);
    Nap_SendStart();
    engine_frame();
    // Clear bits are the parts heard: 0xFFE8 leaves sub-tracks 0, 1, 2 and 4.
    EXPECT_EQ(AG.masks[sou_now_bgm_handle], 0xFFE8);
    Na_Museum(6);
    EXPECT_EQ(sou_museum_type, 1) << "a room outside the table is dropped";
    sou_PrivateIslandStatus = 0;
    Na_BgmStart(376);
    run_frame();
    EXPECT_EQ(AG.masks[sou_now_bgm_handle], 0x04DC);
}

TEST_F(Music, FurnitureMusicPlayer) {
    sou_scene_mode = 2;
    Na_MDPlayerPos(0, 0, 3, 77, SOU_ONGEN_AREA2);
    Nap_SendStart();
    engine_frame();
    // At the outer radius the distance volume has fallen to 0.2, which is then scaled by 1.08 to
    // 0.216.
    EXPECT_FLOAT_EQ(AG.groups[1].volume, 0.2f * 1.08f);
    EXPECT_FLOAT_EQ(sou_bgm2_vol_now, 0.2f * 1.08f);
    EXPECT_EQ(sou_internal_filter_status, 0x30);
    EXPECT_EQ(sou_pc_bss.ongen[0].num, 78) << "the player's noise is a positional source";
}
