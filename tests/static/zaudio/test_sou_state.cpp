/*
 * Checks the game side's sound state: the six one-shot slots, the level slots, the curves and
 * priorities, scene modes, fades, and the voice set and restart changes. A call first changes the
 * shared tables in sou_pc_bss or queues commands; Nap_SendStart followed by an engine frame
 * carries those commands into AG, where sub-track ports show what arrived. Tests of slot rules
 * therefore read the tables at once, while tests of delivery run a frame first. Evictions, drops
 * and stuck slots are also recognised by their exact log lines, so changing that text breaks the
 * tests.
 */
#include "zaudio/nas_engine.h"
#include "zaudio_fixture.h"

#include <cstring>

using zaudio_test::Sound;

namespace {

Sou_trg_se_t* trg() { return sou_pc_bss.trg; }

// Starts one-shot n with fixed settings, so that calls differ only in the number and its flag
// bits.
void sys_trg(u16 n) { Sou_TrgStart(n, 63, 0, 1.0f, 1.0f, 1.0f, 0.0f); }

}  // namespace

TEST_F(Sound, StartUpStartsTheEffectSequence) {
    // The base set-up runs again so that the start-up below is carried out inside the recorded
    // frame.
    Port::SetUp();
    Sou_InitAudio();
    Nap_SendStart();
    auto started = starts_during([&] { engine_frame(); });
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].a, 0);
    EXPECT_EQ(started[0].b, 346);
    EXPECT_EQ(AG.groups[0].bank, 170) << "the last of its four banks";
    EXPECT_FLOAT_EQ(AG.groups[0].volume, 1.15f);
}

TEST_F(Sound, EveryFrameResendsAboutFiftyCommands) {
    frame();
    frame();  // the start-up's volume ramp is over
    // The index is a u8 and wraps, so the difference is cast back to u8: from 230 to 29 is -201,
    // which becomes 55, the sum expected below.
    const u8 before = AG.write_index;
    Na_GameFrame();
    // Four per trigger slot and voice record, three per idle level slot, the
    // chime, and the stop that reaches each idle positional slot.
    EXPECT_EQ(static_cast<u8>(AG.write_index - before), 6 * 4 + 2 * 4 + 6 * 3 + 1 + 4);
}

TEST_F(Sound, SeventhOneShotEvictsTheLongestPlaying) {
    testing::internal::CaptureStdout();
    // Six starts fill slots 0 to 5. The seventh has the same priority, which is enough to evict,
    // and with equal ages the first slot goes.
    for (int i = 0; i < 7; i++) sys_trg(1);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[TRG_ALLOC] id=0x0001 slot=5 lo=1 hi=0"), std::string::npos);
    EXPECT_NE(log.find("[TRG_SE] EVICT slot 0 (old=0x0001) for 0x0001"), std::string::npos) << log;
    // Slots that have played longer are taken first.
    for (int i = 0; i < 6; i++) trg()[i].frame = 10 + (i == 3 ? 5 : 0);
    testing::internal::CaptureStdout();
    sys_trg(2);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[TRG_SE] EVICT slot 3 (old=0x0001) for 0x0002"), std::string::npos) << log;
    EXPECT_EQ(trg()[3].num, 2);
    // The count starts again at 1 for the new sound; with the old count of 15 it would be the next
    // one evicted.
    EXPECT_EQ(trg()[3].frame, 1u);
}

TEST_F(Sound, ALowerPriorityIsDroppedNotEvicted) {
    // Equal priority evicts, as in the test above; only a lower one, here 50 against 60, is turned
    // away.
    for (int i = 0; i < 6; i++) sys_trg(97);  // priority 60
    testing::internal::CaptureStdout();
    sys_trg(1);  // priority 50
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[TRG_SE] DROPPED 0x0001 prio=50 < slot 0 prio=60 (0x0061)"), std::string::npos) << log;
    for (int i = 0; i < 6; i++) EXPECT_EQ(trg()[i].num, 97);
}

TEST_F(Sound, UniqueAndDirectBits) {
    // Bit 0x8000 allows one copy at a time, so the second start takes no further slot, while plain
    // number 2 takes two.
    sys_trg(0x8001);
    sys_trg(0x8001);
    sys_trg(2);
    sys_trg(2);
    int unique = 0, plain = 0;
    for (int i = 0; i < 6; i++) {
        unique += trg()[i].num == 0x8001;
        plain += trg()[i].num == 2;
    }
    EXPECT_EQ(unique, 1);
    EXPECT_EQ(plain, 2);
    sys_trg(0x1123);
    for (int i = 0; i < 6; i++) EXPECT_NE(trg()[i].num, 0x1123) << "a direct sound takes no slot";
    Nap_SendStart();
    engine_frame();
    // 0x1123 is split for sub-track 14: the low byte 0x23 goes to port 0 and the 1 above it to
    // port 1. The 0x1000 bit that makes it direct is not passed on.
    EXPECT_EQ(sub(0, 14)->ports[0], 0x23);
    EXPECT_EQ(sub(0, 14)->ports[1], 0x01);
}

TEST_F(Sound, SlotsEndWithPortFiveOrAsStuck) {
    // A sound's own script raises port 5 while it plays; the test's ROM
    // scripts never touch it, so it starts clear here.
    for (int t = 0; t < 16; t++) sub(0, t)->ports[5] = 0;
    sys_trg(1);
    sys_trg(2);
    frame();
    testing::internal::CaptureStdout();
    // A slot is freed by port 5 falling after it has been seen raised, so a frame has to run with
    // it at 1 before it is cleared.
    sub(0, 0)->ports[5] = 1;
    frame();
    sub(0, 0)->ports[5] = 0;
    frame();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[TRG_P5] slot 0 id=0x0001 port5 ON=1"), std::string::npos) << log;
    EXPECT_NE(log.find("[TRG_P5] slot 0 id=0x0001 port5 OFF"), std::string::npos) << log;
    EXPECT_EQ(trg()[0].num, 0);
    // Slot 1's port 5 never rose: freed on the frame its count reaches 31.
    while (trg()[1].num != 0 && trg()[1].frame < 40) {
        // The count is noted before the frame because the frame may free the slot. The loop's
        // limit of 40 ends the test if the slot is never freed.
        const u32 before = trg()[1].frame;
        testing::internal::CaptureStdout();
        frame();
        log = testing::internal::GetCapturedStdout();
        if (trg()[1].num == 0) {
            EXPECT_EQ(before + 1, 31u);
            EXPECT_NE(log.find("STUCK (port5 never set, 31 frames)"), std::string::npos) << log;
        }
    }
    EXPECT_EQ(trg()[1].num, 0);
}

TEST_F(Sound, LevelSlotQueueAndStop) {
    Sou_LevStart(2, 5);
    Sou_LevStart(2, 5);
    EXPECT_EQ(sou_pc_bss.lev[2].queue[0], 5);
    EXPECT_EQ(sou_pc_bss.lev[2].queue[1], 5) << "twice before it starts: two places";
    // The queue has four places: 5, 5, 6 and 7 fill it, and 8 is lost.
    for (int i = 0; i < 3; i++) Sou_LevStart(2, static_cast<u8>(6 + i));
    EXPECT_EQ(sou_pc_bss.lev[2].queue[3], 7) << "a fifth request is dropped";
    sou_pc_bss.lev[3] = {};
    // Bit 0x80 is the echo flag and the rest is the sound: 0x85 is sound 5 with echo. The slot
    // keeps the whole byte, but port 0 later receives only 5.
    Sou_LevStart(3, 0x85);
    Sou_LevSet(3);
    // A newer sound goes on top and pushes the playing one down a place, so 0x85 is still there to
    // return to when 9 stops.
    Sou_LevStart(3, 9);
    Sou_LevSet(3);
    EXPECT_EQ(sou_pc_bss.lev[3].playing[0], 9);
    EXPECT_EQ(sou_pc_bss.lev[3].playing[1], 0x85);
    // Stopping the playing sound starts the one below it on the next frame.
    Sou_LevStop(3, 9);
    EXPECT_EQ(sou_pc_bss.lev[3].queue[0], 0x85);
    Sou_LevSet(3);
    EXPECT_EQ(sou_pc_bss.lev[3].playing[0], 0x85);
    EXPECT_EQ(sou_pc_bss.lev[3].echo_flag, 0x80);
    Nap_SendStart();
    engine_frame();
    EXPECT_EQ(sub(0, 11)->ports[0], 0x05);
    EXPECT_EQ(sub(0, 11)->ports[5], 255) << "the stop";
}

TEST_F(Sound, SystemLevelRecords) {
    Na_SysLevStart(141);
    Na_SysLevStart(20);
    EXPECT_EQ(sou_pc_bss.sys_lev[0].num, 141);
    EXPECT_EQ(sou_pc_bss.sys_lev[1].num, 20);
    EXPECT_EQ(sou_kiteki_counter, 1);
    Na_SysLevStart(30);  // both taken: the older one goes
    EXPECT_EQ(sou_pc_bss.sys_lev[0].num, 30);
    // The stop looks for the number, not the order of starting, and leaves the 30 in record 0
    // alone.
    Na_SysLevStop(20);
    EXPECT_EQ(sou_pc_bss.sys_lev[1].num, 0);
}

TEST_F(Sound, CurveTable) {
    struct PanCase {
        u16 angle;
        u8 stereo, mono, third;
    } pans[] = {{0, 64, 64, 64}, {0x8000, 64, 64, 64}, {0x4000, 127, 127, 111}, {0xC000, 0, 0, 16},
                {0x2000, 115, 96, 88}};
    // Angles are a full turn in 16 bits: 0x4000 is the right, 0xC000 the left, and 0x8000, behind,
    // is centred like 0. At 0x2000, halfway to the right, mode 1 is linear (64 + 32 = 96), mode 0
    // is already at 115, and mode 2, which keeps within 16 to 111, gives 88.
    for (const PanCase& c : pans) {
        sou_out_mode = 0;
        EXPECT_EQ(angle2pan(c.angle, 100.0f), c.stereo) << c.angle;
        sou_out_mode = 1;
        EXPECT_EQ(angle2pan(c.angle, 100.0f), c.mono) << c.angle;
        sou_out_mode = 2;
        EXPECT_EQ(angle2pan(c.angle, 0.0f), c.third) << c.angle;
    }
    sou_out_mode = 0;
    EXPECT_FLOAT_EQ(distance2vol(540.0f), 0.0f);
    // Half the radius still gives 0.8625, so most of the drop lies in the outer half.
    EXPECT_FLOAT_EQ(distance2vol(270.0f), 0.8625f);
    EXPECT_FLOAT_EQ(distance2vol(541.0f), 0.0f);
    EXPECT_NEAR(distance2vol4KITEKI(6400.0f), 0.0f, 1e-3);
    // Unlike distance2vol, this curve does not fade to silence at its far end: it runs from 0.8
    // down to 0.2.
    EXPECT_FLOAT_EQ(distance2vol4MD(533.0f), 0.2f);
    EXPECT_FLOAT_EQ(distance2vol4MD(0.0f), 0.8f);
    // The room type rewrites the two radii, which are variables and not constants.
    Na_RoomType(2);
    EXPECT_FLOAT_EQ(SOU_ONGEN_AREA1, 470.0f);
    EXPECT_FLOAT_EQ(SOU_ONGEN_AREA2, 520.0f);
}

TEST_F(Sound, PrioritiesByLowByte) {
    struct Case {
        u8 low, prio;
    } cases[] = {{0, 50},  {96, 50},  {97, 60},  {104, 60}, {105, 70}, {127, 70}, {128, 0},  {136, 63},
                 {137, 128}, {138, 0}, {212, 63}, {228, 70}, {229, 28}, {230, 60}, {231, 0},  {255, 0}};
    // The cases sit on both sides of the steps, such as 96 and 97 or 127 and 128, so a table
    // shifted by one entry fails.
    for (const Case& c : cases) EXPECT_EQ(TRGPRIO[c.low], c.prio) << int(c.low);
}

TEST_F(Sound, SoundEightyFourEveryFrameSoundsEverySecondFrame) {
    std::vector<int> sounded;
    for (int f = 1; f <= 6; f++) {
        // Emptied slots make a 84 found below one that was started in this frame.
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t.num = 0;
        Na_SysTrgStart(84);
        for (const Sou_trg_se_t& t : sou_pc_bss.trg)
            if (t.num == 84) sounded.push_back(f);
        frame();
    }
    EXPECT_EQ(sounded, (std::vector<int>{1, 3, 5}));
    sounded.clear();
    for (int f = 1; f <= 6; f++) {
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t.num = 0;
        // Asking on odd frames only shows that the limit goes by frames, not by requests: dropping
        // every second request would leave 1 and 5.
        if (f % 2) Na_SysTrgStart(84);
        for (const Sou_trg_se_t& t : sou_pc_bss.trg)
            if (t.num == 84) sounded.push_back(f);
        frame();
    }
    EXPECT_EQ(sounded, (std::vector<int>{1, 3, 5}));
}

TEST_F(Sound, SelectionSoundHoldsBackTheCancelForTwentyEightFrames) {
    // Tells whether a start was accepted, by emptying the slots and looking for the number
    // afterwards.
    auto plays = [](u16 n) {
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t.num = 0;
        Na_SysTrgStart(n);
        for (const Sou_trg_se_t& t : sou_pc_bss.trg)
            if (t.num == n) return true;
        return false;
    };
    for (int later : {0, 28, 29}) {
        // The hold left by the previous case would otherwise still be running.
        sou_SE_SENTAKU_KETTEI_timer = 0;
        ASSERT_TRUE(plays(13));
        for (int f = 0; f < later; f++) frame();
        // The cancel is 5 with the one-copy bit. It is still refused 28 frames after the selection
        // sound and accepted at 29.
        EXPECT_EQ(plays(0x8005), later == 29) << later;
    }
}

TEST_F(Sound, PositionalVariants) {
    sou_scene_mode = 2;
    auto last_started = []() {
        u16 n = 0;
        u32 best = 0xFFFFFFFF;
        // The lowest count is the newest sound, and 0 is returned when no slot is taken.
        for (const Sou_trg_se_t& t : sou_pc_bss.trg)
            if (t.num && t.frame <= best) best = t.frame, n = t.num;
        return n;
    };
    std::vector<u16> got;
    for (int i = 0; i < 5; i++) {
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
        Na_OngenTrgStart(25, 0, 10.0f);
        got.push_back(last_started());
    }
    // The order is compared exactly, so the choice of variant has to begin from the same state in
    // each run.
    EXPECT_EQ(got, (std::vector<u16>{26, 25, 25, 25, 26}));
    u16 prev = 0;
    for (int i = 0; i < 60; i++) {
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
        Na_OngenTrgStart(290, 0, 10.0f);
        const u16 n = last_started();
        ASSERT_GE(n, 290);
        ASSERT_LE(n, 294);
        // Variants run from 290 to 294, and the same one must not come twice in a row; prev starts
        // at 0, so the first is free.
        ASSERT_NE(n, prev) << i;
        prev = n;
    }
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
    Na_OngenTrgStart(5, 0, 541.0f);
    EXPECT_EQ(last_started(), 0) << "beyond the hearing radius";
    sou_scene_mode = 0;
    Na_OngenTrgStart(5, 0, 10.0f);
    EXPECT_EQ(last_started(), 0) << "scene mode 0";
}

TEST_F(Sound, SceneModeChangeLogsAndRunsItsTable) {
    testing::internal::CaptureStdout();
    Na_SceneMode(3);
    Na_SceneMode(3);
    // A value the mode's table would overwrite: if the repeated call ran the table, the 5 would be
    // gone.
    sou_ongenpos_kill_countdown = 5;
    Na_SceneMode(3);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[SCENE_MODE] 0 -> 3\n"), std::string::npos);
    EXPECT_EQ(log.find("[SCENE_MODE] 3 -> 3"), std::string::npos);
    EXPECT_EQ(sou_ongenpos_kill_countdown, 5) << "the same mode changes nothing";
    Na_SceneMode(12);
    EXPECT_EQ(sou_ongenpos_kill_countdown, 70);
    EXPECT_EQ(sou_se_fadeout_flag, 1);
    // From 8 or 9, mode 1 leaves positional tables and level volumes alone.
    Na_SceneMode(8);
    // 0.7 and 42 are marks that a reset would wipe out; the chime status below shows that mode 1
    // did take effect otherwise.
    sou_pc_bss.lev[1].vol = 0.7f;
    sou_pc_bss.ongen[0].id = 42;
    Na_SceneMode(1);
    EXPECT_FLOAT_EQ(sou_pc_bss.lev[1].vol, 0.7f);
    EXPECT_EQ(sou_pc_bss.ongen[0].id, 42);
    EXPECT_EQ(sou_chime_status, 1);
}

TEST_F(Sound, FadeEndReachesTheLevelSlots) {
    sou_scene_mode = 2;
    for (Sou_lev_se_t& l : sou_pc_bss.lev) l.vol = 1.0f;
    Sou_SeFadeout(70);
    for (int f = 1; f <= 70; f++) {
        Sou_SeFadeoutRoutine();
        if (f < 70) {
            ASSERT_GT(sou_pc_bss.fade[8].scale, 0.0f) << f;
        }
    }
    EXPECT_FLOAT_EQ(sou_pc_bss.fade[8].scale, 0.0f);
    // Fade records 8 to 13 belong to level slots 0 to 5, and reaching zero writes that volume into
    // the slot.
    for (int k = 0; k < 6; k++) EXPECT_FLOAT_EQ(sou_pc_bss.lev[k].vol, 0.0f) << k;
    EXPECT_EQ(Na_SeFadeoutCheck(), 0) << "a finished record is counted once more";
    // One more pass finds no record running, and only then does the check report the end and the
    // flag become 2.
    Sou_SeFadeoutRoutine();
    EXPECT_EQ(Na_SeFadeoutCheck(), 1);
    EXPECT_EQ(sou_se_fadeout_flag, 2);
    // Record 14 has no level slot: its end writes nothing.
    sou_pc_bss.fade[14] = {1, 1, 0, 0, 1.0f};
    // A copy of the whole state lets the level slots be compared byte by byte, so a write outside
    // the six slots' volumes shows too.
    const Sou_pc_bss_t before = sou_pc_bss;
    Sou_SeFadeoutRoutine();
    EXPECT_EQ(memcmp(before.lev, sou_pc_bss.lev, sizeof before.lev), 0);
}

TEST_F(Sound, SpecChangeStartsTheVoiceSet) {
    // Engine memory with one kept sequence and one kept bank: the change
    // deletes the top kept entry of both kinds before the voice set's
    // sequence (kept too) loads.
    struct Case {
        s32 spec;
        // -1 stands for a change that starts no sequence.
        s32 seq;
        u8 set;
    } cases[] = {{2, 347, 1}, {3, 348, 2}, {4, 349, 3}, {7, 347, 1}, {9, 348, 2}, {1, -1, 2}};
    for (const Case& c : cases) {
        pc_engine_calls_clear();
        // Kind 0 holds sequences and kind 1 banks; 7 and 8 are the kept entries that the change
        // has to delete.
        ASSERT_NE(Nas_SzHeapAlloc(0, 64, 1, 7), nullptr);
        ASSERT_NE(Nas_SzHeapAlloc(1, 64, 1, 8), nullptr);
        AG.groups[4].flags = 0;
        Na_SpecChange(c.spec);
        Nap_SendStart();
        auto started = starts_during([&] { engine_frame(); });
        if (c.seq < 0) {
            EXPECT_TRUE(started.empty()) << c.spec;
            EXPECT_EQ(AM.cache[0].stay_count, 0u) << c.spec;
        } else {
            ASSERT_EQ(started.size(), 1u) << c.spec;
            EXPECT_EQ(started[0].a, 4);
            EXPECT_EQ(started[0].b, c.seq);
            // One entry, and it is the voice sequence: had 7 survived, there would be two.
            ASSERT_EQ(AM.cache[0].stay_count, 1u) << c.spec;
            EXPECT_EQ(AM.cache[0].stay[0].id, c.seq) << c.spec;
            // Its next start finds it kept.
            Nas_ReleaseGroup_Force(&AG.groups[4]);
            Nas_StartMySeq(4, c.seq, 0);
            EXPECT_EQ(AM.cache[0].stay_count, 1u) << c.spec;
            // Removes the kept voice sequence, so the next case again begins with 7 as the only
            // one.
            Nas_SzStayDelete(0);
        }
        EXPECT_EQ(sou_now_voice_seq, c.set) << c.spec;
        // Banks are searched by number instead of counted, since the voice set may keep banks of
        // its own.
        for (u32 i = 0; i < AM.cache[1].stay_count; i++) EXPECT_NE(AM.cache[1].stay[i].id, 8) << c.spec;
    }
}

TEST_F(Sound, RestartAndSubGame) {
    // Na_Restart answers 3 here and again once ready, so readiness is read from
    // Na_CheckRestartReady.
    EXPECT_EQ(Na_Restart(), 3) << "no restart while running";
    Na_RestartPrepare();
    EXPECT_EQ(sou_VesmoBootCheck_ok, 0);
    EXPECT_EQ(Na_CheckRestartReady(), 0);
    // The request goes out with the first frame; the change takes 17 more.
    for (int f = 0; f < 17; f++) engine_frame();
    EXPECT_EQ(Na_CheckRestartReady(), 0);
    // The eighteenth frame: one to send the request and 17 for the change.
    engine_frame();
    EXPECT_EQ(Na_CheckRestartReady(), 1);
    EXPECT_EQ(Na_Restart(), 3);
    EXPECT_EQ(Na_SubGameOK(), 1) << "the change released every player";
    Na_SubGameStart();
    EXPECT_EQ(sou_VesmoBootCheck_ok, 4);
    EXPECT_EQ(sou_sub_game_flag, 1);
    engine_frame();  // runs the restart's commands, sent with the sub-game's start
    EXPECT_EQ(playing(0), 346);
    EXPECT_EQ(Na_SubGameOK(), 0) << "the effect sequence plays";
    Na_SubGameEnd();
    EXPECT_EQ(sou_VesmoBootCheck_ok, 3);
}

TEST_F(Sound, SlotsOfASilentEffectSequenceEndAsStuck) {
    // Without a playing effect sequence port 5 reads -1: that never counts
    // as the sound starting, so the slot is freed after 30 frames.
    AG.groups[0].flags = 0;
    frame();
    sys_trg(1);
    // The count is 1 at the start, so 29 frames bring it to 30 and the next to 31, the limit at
    // which a stuck slot is freed.
    for (int f = 0; f < 29; f++) frame();
    EXPECT_EQ(trg()[0].num, 1);
    frame();
    EXPECT_EQ(trg()[0].num, 0);
}
