// The radio exercise's villagers on the real engine: the music's (block,
// ratio) to the part, move, frame and state each takes, with the draws of
// the wrong exercise and the mayor's move scripted; the blend counter; the
// words by name, looks and state; the leader's going.
#include "special_npc_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_taisou_npc0.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"

#include <cstring>
#include <vector>
#include "villagers/m_npc_record_types.h"

// Feeds chosen music positions to the radio exercise's villagers through a replaced counter and
// checks what one think step makes of them. The fixture registers one profile for several names,
// turns the replacement on and resets the globals the villagers share: the wrong exerciser, the
// leader, the count and the delete flag. Most tests spawn a villager, run a frame, write its part
// and state by hand and call step, which sets the music, scripts the draws and runs a single
// think. The last two tests go through talk requests and deletion instead.
extern Actor_profile actor_profile_147;

namespace radio_counter_fake {
inline bool on = false;
inline s32 result = 0;
inline Na_radio_counter counter{};
}  // namespace radio_counter_fake

// The linker's wrap option sends calls of the mangled name to the __wrap_ symbol and keeps the
// engine's own function under __real_. Both names must therefore match the mangled one letter for
// letter, which extern "C" ensures.
extern "C" s32 __real__Z21sAdos_GetRadioCounterP16Na_radio_counter(Na_radio_counter* counter);
extern "C" s32 __wrap__Z21sAdos_GetRadioCounterP16Na_radio_counter(Na_radio_counter* counter) {
    if (!radio_counter_fake::on) return __real__Z21sAdos_GetRadioCounterP16Na_radio_counter(counter);
    // The caller's counter is written only on success, so a nonzero result leaves whatever it held
    // before.
    if (radio_counter_fake::result == 0) *counter = radio_counter_fake::counter;
    return radio_counter_fake::result;
}

using namespace special_npc_test;

namespace {

class Taisou : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        SpecialNpcScene::SetUp();
        for (u16 id = 0xD04E; id <= 0xD053; id++) add_special(147, id, actor_profile_147);
        add_special(147, aTS0_MAYOR, actor_profile_147);
        radio_counter_fake::on = true;
        radio_counter_fake::result = 0;
        // These globals outlive a test, so a wrong exerciser or leader left by an earlier one
        // would change the results here.
        aTS0_wrong = nullptr;
        aTS0_leader_no = aTS0_NO_LEADER;
        aTS0_count = 0;
        aTS0_delete = 0;
    }
    void TearDown() override {
        SpecialNpcScene::TearDown();
        // Other tests linked with this wrapper get the engine's counter again once this is off.
        radio_counter_fake::on = false;
        aTS0_wrong = nullptr;
        std::memset(&common_data.event, 0, sizeof(common_data.event));
    }
    TaisouNpc0_actor* make_one(u16 id) {
        Npc_actor* n = spawn(147, id, 100.0f, 100.0f);
        // The cast relies on the villager's actor beginning with its Npc_actor; a failed spawn
        // stays null for the caller's ASSERT.
        return reinterpret_cast<TaisouNpc0_actor*>(n);
    }
    // One control step in the own action with the music at (block, ratio).
    void step(TaisouNpc0_actor* t, s32 block, f32 ratio, const std::vector<f32>& r, int* draws = nullptr) {
        radio_counter_fake::counter = {static_cast<s8>(block), ratio, 1};
        // Set before each think, so that the step runs in the own action whatever the frame or
        // step before left there.
        t->npc.action = aEVN_ACTION_SPECIAL;
        scripted_rand::Script s(r);
        t->npc.special_think_proc(&t->npc.actor, play(), 1);
        if (draws != nullptr) *draws = s.draws();
    }
    void event_runs() {
        common_data.event.today_count = 1;
        common_data.event.today[0].type = 35;
        common_data.event.today[0].status = 1;
    }
};

TEST_F(Taisou, EndOfPartChoosesTheNextPartAWrongOneOrTheMayorsMove) {
    struct Case {
        const char* what;
        u16 id;
        s8 part;
        bool other_wrong;
        std::vector<f32> r;
        s8 part_after;
        u8 state_after;
        int draws;
        u8 delay;
    } cases[] = {
        {"fails below its rate", 0xD04F, 1, false, {0.04f, 0.5f}, 5, aTS0_STATE_WRONG, 2, 0},
        {"not at its rate", 0xD04F, 1, false, {0.05f, 0.5f}, 2, aTS0_STATE_FOLLOW, 2, 24},
        {"wrong part redrawn while it is the next", 0xD052, 2, false, {0.1f, 0.25f, 0.25f, 0.99f}, 8,
         aTS0_STATE_WRONG, 4, 0},
        {"highest rate", 0xD052, 3, false, {0.29f, 0.0f}, 1, aTS0_STATE_WRONG, 2, 0},
        {"no wrong before the closing note", 0xD052, 8, false, {0.0f}, 9, aTS0_STATE_FOLLOW, 1, 0},
        {"no wrong before the intro", 0xD052, 9, false, {0.0f}, 0, aTS0_STATE_FOLLOW, 1, 0},
        {"one wrong exerciser at a time", 0xD052, 3, true, {0.99f}, 4, aTS0_STATE_FOLLOW, 1, 47},
        {"the first never fails nor lags", 0xD04E, 3, false, {0.0f}, 4, aTS0_STATE_FOLLOW, 1, 0},
        {"the mayor's move", 0xD078, 3, false, {0.0f, 0.19f}, 12, aTS0_STATE_SPECIAL, 2, 0},
        {"the mayor follows", 0xD078, 3, false, {0.0f, 0.2f, 0.5f}, 4, aTS0_STATE_FOLLOW, 3, 24},
    };
    // Only its address matters: a pointer that is not null and not the tested villager means that
    // somebody else is already wrong.
    Actor other{};
    for (const Case& c : cases) {
        TaisouNpc0_actor* t = make_one(c.id);
        ASSERT_NE(t, nullptr) << c.what;
        frame();
        t->part = c.part;
        t->state = aTS0_STATE_FOLLOW;
        t->morph = 0;
        t->delay = 0;
        aTS0_wrong = c.other_wrong ? &other : nullptr;
        int draws = 0;
        // The music's block equals the villager's part and 0.97 lies past the point where the next
        // part is chosen.
        step(t, c.part, 0.97f, c.r, &draws);
        EXPECT_EQ(t->part, c.part_after) << c.what;
        EXPECT_EQ(t->state, c.state_after) << c.what;
        EXPECT_EQ(draws, c.draws) << c.what;
        EXPECT_EQ(t->morph, 1) << c.what;
        EXPECT_EQ(t->sub_part, 0) << c.what;
        EXPECT_EQ(t->delay, c.delay) << c.what;
        // The shared pointer must name this villager exactly when it went wrong; with another one
        // wrong it must not be taken over.
        EXPECT_EQ(aTS0_wrong == &t->npc.actor, c.state_after == aTS0_STATE_WRONG) << c.what;
        // Cleared before the next case, which would otherwise start with somebody already wrong.
        aTS0_wrong = nullptr;
        Actor_delete(&t->npc.actor);
        frame();
    }
}

TEST_F(Taisou, BeforeThePartsEndNothingIsDrawnAndNoMusicHoldsThePose) {
    TaisouNpc0_actor* t = make_one(0xD052);
    ASSERT_NE(t, nullptr);
    frame();
    t->part = 3;
    t->state = aTS0_STATE_FOLLOW;
    t->morph = 0;
    // Starts at a count that step cannot return, so the 0 below must come from the script.
    int draws = -1;
    // Just under the 0.97 of the test above: the same block and part, but no choice yet.
    step(t, 3, 0.9687f, {}, &draws);
    EXPECT_EQ(t->part, 3);
    EXPECT_EQ(draws, 0);
    // No music: nothing moves, the last counter is kept.
    radio_counter_fake::result = -1;
    // The ratio is late enough for a choice and a draw is on offer, so only the missing music can
    // hold the part at 3.
    step(t, 3, 0.99f, {0.0f}, &draws);
    EXPECT_EQ(t->part, 3);
    EXPECT_EQ(draws, 0);
    // The failed read did not overwrite the villager's copy, which still has the ratio of the step
    // before.
    EXPECT_FLOAT_EQ(t->radio.fraction, 0.9687f);
}

TEST_F(Taisou, TimelineOfAWrongExercise) {
    TaisouNpc0_actor* t = make_one(0xD051);  // rate 0.15
    ASSERT_NE(t, nullptr);
    frame();
    t->part = 4;
    t->state = aTS0_STATE_FOLLOW;
    t->morph = 0;
    // 0.1 is below the rate of 0.15, and the second draw 0.0 gives the lowest part, 1 + 8 x 0 = 1.
    step(t, 4, 0.97f, {0.1f, 0.0f});  // wrong: part 1
    ASSERT_EQ(t->state, aTS0_STATE_WRONG);
    ASSERT_EQ(t->part, 1);
    step(t, 4, 0.99f, {});
    EXPECT_EQ(t->state, aTS0_STATE_WRONG);
    step(t, 5, 0.01f, {});  // the next block began
    EXPECT_EQ(t->state, aTS0_STATE_NOTICE);
    EXPECT_EQ(t->morph, 0);
    step(t, 5, 0.49f, {});
    EXPECT_EQ(t->part, 1);
    // Noticing waits for the middle of the new block: 0.49 still holds the wrong part, 0.5 changes
    // to part 10.
    step(t, 5, 0.5f, {});  // notices
    EXPECT_EQ(t->part, 10);
    EXPECT_EQ(t->npc.anime_no, 97);
    step(t, 5, 0.96f, {});
    EXPECT_EQ(t->state, aTS0_STATE_NOTICE);
    EXPECT_EQ(aTS0_wrong, &t->npc.actor);
    // The part comes from the music, block 5 + 1 = 6, and not from part 10; the shared pointer is
    // freed so that another villager may fail.
    step(t, 5, 0.97f, {});  // rejoins with the next part
    EXPECT_EQ(t->state, aTS0_STATE_FOLLOW);
    EXPECT_EQ(t->part, 6);
    EXPECT_EQ(t->morph, 1);
    EXPECT_EQ(aTS0_wrong, nullptr);
}

TEST_F(Taisou, RejoinAndTheMayorsMoveEnd) {
    TaisouNpc0_actor* t = make_one(0xD078);
    ASSERT_NE(t, nullptr);
    frame();
    t->state = aTS0_STATE_REJOIN;
    t->part = 11;
    step(t, 2, 0.9f, {});
    EXPECT_EQ(t->part, 11);
    // Part 11 gives no successor to count from, so the next part is the block's, 2 + 1 = 3.
    step(t, 2, 0.97f, {});
    EXPECT_EQ(t->part, 3);
    EXPECT_EQ(t->state, aTS0_STATE_FOLLOW);
    t->state = aTS0_STATE_SPECIAL;
    t->part = 12;
    // The move lasts while the block stays at 2, even past the point where a follower would
    // change; block 3 ends it.
    step(t, 2, 0.99f, {});
    EXPECT_EQ(t->state, aTS0_STATE_SPECIAL);
    step(t, 3, 0.1f, {});
    EXPECT_EQ(t->state, aTS0_STATE_REJOIN);
    // Following, a part left behind is caught up at the block's end.
    t->state = aTS0_STATE_FOLLOW;
    t->part = 5;
    t->morph = 0;
    // Counting on from part 5 would give 6 and stay one behind; the block gives 6 + 1 = 7.
    step(t, 6, 0.97f, {});
    EXPECT_EQ(t->part, 7);
}

TEST_F(Taisou, BlendCounterAndScrubbedFrames) {
    TaisouNpc0_actor* t = make_one(0xD04E);
    ASSERT_NE(t, nullptr);
    frame();
    cKF_SkeletonInfo_R& sk = t->npc.body_skeleton;
    // The counter is the blend's length over the time since its start. For block 1 it starts at
    // 0.96875 and is 0.03125 long, so 0.99875 gives 0.03125 / 0.03, about 1.04, and the block's
    // end gives 1. At the start itself, where the divisor is zero, 1 is expected, as it is before
    // the start.
    struct Blend {
        s32 block;
        f32 ratio;
        f32 counter;
    } blends[] = {{1, 0.96875f, 1.0f}, {1, 0.99875f, 0.03125f / 0.03f}, {0, 0.5f, 1.0f},
                  {0, 0.9f, 1.0f},    {0, 0.945813f, 3.0187f},        {2, 1.0f, 1.0f}};
    for (const Blend& b : blends) {
        // Written again for each case, since a step can change the state, as a new block turns
        // WRONG into NOTICE.
        t->state = aTS0_STATE_WRONG;  // holds its part
        t->part = static_cast<s8>(b.block);
        t->morph = 1;
        step(t, b.block, b.ratio, {});
        EXPECT_NEAR(sk.morph_counter, b.counter, 1e-3) << b.block << " " << b.ratio;
    }
    // Scrubbing: frame = start + (end - start) x (ratio - start of the move) / its length.
    struct Scrub {
        s8 part;
        s32 sub;
        f32 ratio;
        s32 sub_after;
        // Part 1 has moves a quarter of the block long: ratio 0.3 is 0.05 into the second, a share
        // of 0.2. Part 2 has halves, so 0.6 is 0.1 into the second, again 0.2, while part 9 is one
        // move over the whole block.
        f32 share;
    } scrubs[] = {
        {1, 0, 0.1f, 0, 0.1f / 0.25f},  {1, 0, 0.3f, 1, 0.05f / 0.25f}, {2, 0, 0.25f, 0, 0.5f},
        {2, 0, 0.6f, 1, 0.2f},           {0, 0, 0.4f, 0, 0.8f},          {9, 0, 0.5f, 0, 0.5f},
        {6, 1, 0.9f, 1, 0.8f},
    };
    for (const Scrub& s : scrubs) {
        t->state = aTS0_STATE_WRONG;
        t->part = s.part;
        t->sub_part = s.sub;
        t->morph = 0;
        t->delay = 0;
        t->ratio_offset = 0.0f;
        step(t, s.part, s.ratio, {});
        EXPECT_EQ(t->sub_part, s.sub_after) << int(s.part) << " " << s.ratio;
        // Start and end are read after the step, because passing into the next move can change the
        // animation and with it the frame range.
        const f32 want = sk.frame_ctrl.start + (sk.frame_ctrl.end - sk.frame_ctrl.start) * s.share;
        EXPECT_NEAR(sk.frame_ctrl.current, want, 1e-3) << int(s.part) << " " << s.ratio;
        EXPECT_EQ(sk.morph_counter, 0.0f);
    }
    // A lagging villager compares 0.8 of the ratio and keeps 0.2 of it back.
    t->part = 1;
    t->sub_part = 0;
    t->delay = 2;
    // 0.8 x 0.3 = 0.24 is still short of the second move at 0.25, though the ratio itself is past
    // it; 0.2 x 0.3 = 0.06 is kept back.
    step(t, 1, 0.3f, {});
    EXPECT_EQ(t->sub_part, 0);
    EXPECT_EQ(t->delay, 1);
    EXPECT_FLOAT_EQ(t->ratio_offset, 0.06f);
    // 0.8 x 0.32 = 0.256 passes 0.25, so the move changes while the last step of the delay runs
    // out.
    step(t, 1, 0.32f, {});
    EXPECT_EQ(t->sub_part, 1);
    EXPECT_EQ(t->delay, 0);
}

TEST_F(Taisou, WordsByNameLooksAndState) {
    struct Case {
        u16 id;
        bool running;
        s32 looks;
        s8 part;
        f32 r;
        s32 msg;
    } cases[] = {
        {0xD04E, true, 3, 1, 0.99f, 9831},   {0xD04E, false, 0, 1, 0.0f, 9832},
        {0xD04F, true, 2, 1, 0.0f, 6704},    {0xD04F, true, 2, 1, 0.5f, 6705},
        {0xD04F, true, 2, 10, 0.0f, 6706},   {0xD052, false, 5, 1, 0.99f, 6866 + 12 + 1},
        {0xD053, true, 0, 1, 0.0f, 6716},
    };
    for (const Case& c : cases) {
        // Both branches write the event, since the case before may have left it the other way.
        if (c.running) event_runs();
        else std::memset(&common_data.event, 0, sizeof(common_data.event));
        TaisouNpc0_actor* t = make_one(c.id);
        ASSERT_NE(t, nullptr);
        frame();
        t->part = c.part;
        Animal_info animal{};
        animal.id.looks = static_cast<u8>(c.looks);
        Animal_info* kept = t->npc.animal_info;
        t->npc.animal_info = &animal;
        EXPECT_EQ(request_talk(&t->npc, 0, {c.r}), c.msg) << std::hex << c.id;
        // The local animal ends with this pass of the loop, so the villager gets its own pointer
        // back before it is deleted.
        t->npc.animal_info = kept;
        Actor_delete(&t->npc.actor);
        frame();
    }
}

TEST_F(Taisou, TheLeaderIsTheLowestNameAndItsGoingIsReported) {
    event_runs();
    TaisouNpc0_actor* a = make_one(0xD050);
    TaisouNpc0_actor* b = make_one(0xD04F);
    TaisouNpc0_actor* m = make_one(aTS0_MAYOR);
    ASSERT_TRUE(a && b && m);
    // 0xD050 came first and led until the lower 0xD04F arrived; the mayor's later arrival does not
    // change that.
    EXPECT_EQ(aTS0_leader_no, 0xD04F);
    EXPECT_EQ(aTS0_count, 3);
    frame();
    EXPECT_FLOAT_EQ(b->npc.actor.world.position.x, 120.0f);
    // Makes the leader the wrong one too, so that its deletion has to clear both globals.
    aTS0_wrong = &b->npc.actor;
    Actor_delete(&b->npc.actor);
    frame();
    // The lead is left empty and not handed to the lowest name among the two still there.
    EXPECT_EQ(aTS0_leader_no, aTS0_NO_LEADER);
    EXPECT_EQ(aTS0_wrong, nullptr);
    EXPECT_EQ(aTS0_count, 2);
    EXPECT_TRUE(mEv_check_status(35, 2));
    EXPECT_FALSE(mEv_check_status(13, 2));
    // The delete flag takes every other one with it and is cleared once none is left.
    aTS0_delete = 1;
    frame();
    frame();
    EXPECT_FALSE(alive(&a->npc.actor));
    EXPECT_FALSE(alive(&m->npc.actor));
    EXPECT_EQ(aTS0_count, 0);
    EXPECT_EQ(aTS0_delete, 0);
}

}  // namespace
