// Music and rhythm helpers: rhythm records through the port, the step
// callback's wrap, the counters that follow a piece of music.
#include "zaudio/na_rhythm.h"
#include "zaudio/nas_player.h"
#include "zaudio_fixture.h"

using zaudio_test::Port;

void Na_RhythmStart(s32 id, s8 kind, s8 delay);
void Na_RhythmStop(s32 id);
s32 Na_GetRhythmSubTrack(s32 id);
u8 Na_RhythmGrpProcess(u8 v, group_* g);
u8 Na_GetRhythmSeNum(u8 v, sub_* s);
void Na_MelodyStart(u16 m, s16 s, u8* notes);
extern s16 rhythm_beat_type;

namespace {

using Helpers = Port;

// Writes the group's fields directly, so no command is sent and no audio frame runs. Flag bit 0
// marks the group as playing, and the stored tempo is 48 times the tempo the counters report: 120
// * 48 reads back as 120.
void play(s32 group, u16 seq, u16 ticks, u16 tempo = 120 * 48) {
    group_& g = AG.groups[group];
    g.flags |= 1;
    g.seq_no = seq;
    g.tick_count = ticks;
    g.tempo = tempo;
}

}  // namespace

TEST_F(Helpers, RadioCounterPartsAndFractions) {
    sou_now_bgm_handle = 1;
    struct Case {
        u16 ticks;
        s8 part;
        f32 fraction;
    };
    // The first part lasts 744 ticks, yet its fraction is still taken over 768, so it jumps from
    // 743/768 to 0. Tick 1896 is 1152 past the first part: one whole 768 and 384 more, hence part
    // 2 at 0.5.
    const Case cases[] = {
        {0, 0, 0.0f},
        {743, 0, 743.0f / 768.0f},
        {744, 1, 0.0f},
        {744 + 768 + 384, 2, 0.5f},
        {744 + 8 * 768 + 108, 9, 0.5f},  // part 9 runs over 216 ticks
    };
    for (const Case& c : cases) {
        play(1, 322, c.ticks);
        Na_radio_counter r{};
        ASSERT_EQ(Na_GetRadioCounter(&r), 0);
        EXPECT_EQ(r.section, c.part) << c.ticks;
        EXPECT_FLOAT_EQ(r.fraction, c.fraction) << c.ticks;
        EXPECT_EQ(r.tempo, 120);
    }
    // Tick 100 lies inside the first part, so only the sequence number can cause the -1.
    play(1, 321, 100);
    Na_radio_counter r{};
    EXPECT_EQ(Na_GetRadioCounter(&r), -1) << "another sequence";
}

TEST_F(Helpers, StaffRollCountsThreeOrFourBeatsABar) {
    sou_now_bgm_handle = 3;
    struct Case {
        u16 seq;
        u16 ticks;
        u8 beats;
        u16 bar;
    };
    // A bar is 48 ticks a beat: 144 for three beats, 192 for four. 1056 ticks at 192 give bar 5
    // with 96 left over; exactly 144 ticks is already bar 1, as bars count from 0.
    const Case cases[] = {{188, 144 * 5 + 72, 3, 5}, {190, 192 * 5 + 96, 4, 5}, {314, 144, 3, 1}};
    for (const Case& c : cases) {
        Na_StaffRollStart(c.seq);
        play(3, c.seq, c.ticks);
        Na_staff_roll_info info{};
        Na_GetStaffRollInfo(&info);
        EXPECT_EQ(info.beats, c.beats) << c.seq;
        EXPECT_EQ(info.bar, c.bar) << c.seq;
    }
    Na_staff_roll_info info{};
    Na_StaffRollStart(188);
    play(3, 188, 144 * 2 + 72);
    Na_GetStaffRollInfo(&info);
    EXPECT_DOUBLE_EQ(info.fraction, 0.5);
    // The group also keeps sequence 188 from the last play, so neither its flag nor its number
    // fits the start that follows.
    AG.groups[3].flags = 0;
    Na_StaffRollStart(314);
    Na_GetStaffRollInfo(&info);
    EXPECT_EQ(info.state, 0) << "not playing yet";
}

TEST_F(Helpers, BoatmanCounterFollowsItsGroup) {
    Na_SetKappaSeqHandle(2);
    play(2, 100, 192 * 3 + 48);
    Na_kappa_counter c{};
    ASSERT_EQ(Na_GetKappaCounter(&c), 0);
    EXPECT_EQ(c.bar, 3);
    EXPECT_FLOAT_EQ(c.fraction, 0.25f);
    AG.groups[2].flags = 0;
    EXPECT_EQ(Na_GetKappaCounter(&c), -1);
}

TEST_F(Helpers, StepCallbackWrapsAtTheStepsPerBar) {
    struct Case {
        s16 beat;
        u8 port2;
        s32 steps;
    };
    const Case cases[] = {{0, 0, 16}, {0, 1, 32}, {1, 0, 24}};
    for (const Case& c : cases) {
        sou_now_bgm_handle = 4;
        // With the music's group stopped, the callback is paced by call_counter instead of by the
        // music's ticks.
        AG.groups[4].flags = 0;
        group_* g = &AG.groups[2];
        g->tempo = 100 * 48;
        g->ports[2] = c.port2;
        g->ports[3] = 0;
        g->call_counter = 0;
        rhythm_beat_type = c.beat;
        Na_RhythmGrpProcess(0, g);  // settles the remembered beat type
        // Counting must begin at the start of a bar, whatever place the settling call left.
        g->ports[3] = 0;
        s32 steps = 0;
        // The limit of 100 turns a callback that never wraps into a failed expectation instead of
        // an endless loop. The break skips the increment, so the wrapping call is added back below
        // as steps + 1.
        for (; steps < 100; steps++) {
            g->call_counter = 1;  // without music, a step on every odd call
            if (Na_RhythmGrpProcess(0, g) == 0) break;
        }
        EXPECT_EQ(steps + 1, c.steps) << "beat " << c.beat << " port2 " << +c.port2;
        EXPECT_EQ(g->ports[3], 0);
    }
}

TEST_F(Helpers, ABeatChangeKeepsTheStepsShareOfTheBar) {
    struct Case {
        s16 beat_from;
        u8 port2_from;
        s16 beat_to;
        u8 port2_to;
        u8 place;
        u8 after;  // the rescaled place plus this call's step (wrapped)
    };
    // The place is scaled by new length over old and rounded down: 23 * 16 / 24 is 15, and the
    // step to 16 wraps to 0. Unscaled, 23 would lie outside the shorter bar.
    const Case cases[] = {
        {0, 1, 1, 1, 20, 16},  // 32 steps to 24: 20 is 15
        {1, 0, 0, 1, 18, 25},  // 24 to 32: 18 is 24
        {0, 0, 2, 0, 10, 16},  // 16 to 24: 10 is 15
        {1, 0, 0, 0, 23, 0},   // 24 to 16: 23 is 15, and the step wraps
    };
    for (const Case& c : cases) {
        sou_now_bgm_handle = 4;
        AG.groups[4].flags = 0;
        group_* g = &AG.groups[2];
        g->tempo = 100 * 48;
        g->call_counter = 0;
        g->ports[2] = c.port2_from;
        rhythm_beat_type = c.beat_from;
        Na_RhythmGrpProcess(0, g);
        g->ports[2] = c.port2_to;
        // Set only after the settling call, which could otherwise rescale or advance it before the
        // change under test.
        g->ports[3] = c.place;
        rhythm_beat_type = c.beat_to;
        Na_RhythmGrpProcess(0, g);
        EXPECT_EQ(g->ports[3], c.after) << "beat " << c.beat_from << " to " << c.beat_to << ", place " << +c.place;
    }
}

TEST_F(Helpers, RhythmRecordsFillUpAndRestartByTheirIds) {
    Na_RhythmInit();
    // Ids 100 to 113 take records 0 to 13 in order, which fills them all.
    for (s32 id = 0; id < 14; id++) Na_RhythmStart(100 + id, 5, 2);
    EXPECT_EQ(Na_GetRhythmSubTrack(113), 13);
    Na_RhythmStart(200, 5, 2);
    EXPECT_EQ(Na_GetRhythmSubTrack(200), -1) << "a fifteenth is not started";
    Na_RhythmStart(105, 9, 3);
    EXPECT_EQ(Na_GetRhythmSubTrack(105), 5) << "a known id keeps its record";
    // The sub-track ports change only once the queued writes are sent and a frame has run them.
    // The later start of id 105 overrides its first values, 5 and 2.
    Nap_SendStart();
    engine_frame();
    EXPECT_EQ(AG.groups[2].subs[5]->ports[3], 9);
    EXPECT_EQ(AG.groups[2].subs[5]->ports[7], 3);
    EXPECT_NE(AG.callbacks[0], nullptr);
    EXPECT_NE(AG.callbacks[1], nullptr);
    // The id is forgotten at once, with no send or frame needed.
    Na_RhythmStop(105);
    EXPECT_EQ(Na_GetRhythmSubTrack(105), -1);
}

TEST_F(Helpers, SoundVariantsByKind) {
    sub_* s = AG.groups[2].subs[0];
    // With a first argument of 0 the result is 16 minus port 4, so 3 gives 13.
    s->ports[4] = 3;
    EXPECT_EQ(Na_GetRhythmSeNum(0, s), 13);
    s->ports[4] = 0;
    EXPECT_EQ(Na_GetRhythmSeNum(0, s), 0) << "16 becomes 0";
    struct Case {
        u8 kind;
        u8 below;
    };
    // With a first argument of 1 the kind in port 3 bounds the variant. A bound of 1 allows only
    // 0, as for kinds 7 and 200.
    const Case cases[] = {{5, 3}, {30, 6}, {21, 8}, {61, 4}, {85, 5}, {7, 1}, {200, 1}};
    for (const Case& c : cases) {
        s->ports[3] = c.kind;
        for (u32 r = 0; r < 64; r++) {
            // The unsigned product wraps, giving 64 different values spread over the high bits as
            // well as the low.
            AG.random_mix = r * 0x9E3779B9u;
            ASSERT_LT(Na_GetRhythmSeNum(1, s), c.below) << +c.kind;
        }
    }
}

TEST_F(Helpers, MelodyNumbersPastTheTableAreDropped) {
    // Each queued command advances the write index, so an unchanged index shows that nothing was
    // queued.
    const u8 before = AG.write_index;
    u8 notes[16] = {};
    Na_MelodyStart(299, 6, notes);
    EXPECT_EQ(AG.write_index, before);
}
