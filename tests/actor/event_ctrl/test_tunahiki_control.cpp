// The tug of war's control: the rope's step frame by frame (jitter by the
// frame's parity, the pull held while a puller talks, the clamp at the ends
// and the beat's wrap), the record it reserves or takes over, its going
// reported; the sports hats by sex and by index.
#include "actor_fixture.h"

#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc.h"

#include <cstring>
#include <vector>
#include "villagers/m_npc_record_types.h"

using namespace actor_test;

namespace {

// Tests the rope in two ways: the step function alone on hand-filled records, and the control
// actor as it runs in a play scene. The fixture zeroes the shared event data and the saved event
// areas around each test, so a test starts with no rope record and an empty list of today's
// events. The actor tests make the control, run the actor pass once per frame and read the result
// through aTNC_get_rope. The hat test needs no control; it swaps in an NPC clip that logs what
// would be made.
class TunahikiControl : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    }
    void TearDown() override {
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        // The clip installed by the hat test is a local of that test's body, gone by the time this
        // runs. The pointer is therefore dropped before the base takes the scene down, even when
        // an assertion ended the test early.
        CLIP(CLIP_NPC) = nullptr;
        PlayFixture::TearDown();
    }
    Actor* make_control() {
        return Actor_info_make_actor(info(), play(), aTNC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
};

TEST(TunahikiRope, StepsFrameByFrame) {
    struct Case {
        const char* what;
        u16 flags;
        f32 position, pull;
        u32 frame;
        f32 position_after, offset_after, pull_after;
    } cases[] = {
        {"pull off: still, no jitter", 0, 2.0f, 4.0f, 1, 2.0f, 2.0f, 4.0f},
        {"odd frame shakes up", aTNC_FLAG_PULL, 0.0f, 4.0f, 7, 0.1f, 0.4f, 4.0f},
        {"even frame shakes down", aTNC_FLAG_PULL, 0.0f, -4.0f, 8, -0.1f, -0.4f, -4.0f},
        {"a talking puller holds it", aTNC_FLAG_PULL | 0x20, 1.0f, 4.0f, 8, 1.0f, 0.7f, 4.0f},
        {"the last talking bit holds it", aTNC_FLAG_PULL | 0x200, 1.0f, 4.0f, 7, 1.0f, 1.3f, 4.0f},
        {"removed bits do not hold it", aTNC_FLAG_PULL | 0x1E, 1.0f, 4.0f, 7, 1.1f, 1.4f, 4.0f},
        {"clamped at 10, pull dropped", aTNC_FLAG_PULL, 9.95f, 4.0f, 7, 10.0f, 10.3f, 0.0f},
        {"exactly 10 stays", aTNC_FLAG_PULL, 9.9f, 4.0f, 7, 10.0f, 10.3f, 4.0f},
        {"clamped at -10", aTNC_FLAG_PULL, -9.99f, -1.0f, 8, -10.0f, -10.3f, 0.0f},
    };
    for (const Case& c : cases) {
        aTNC_rope rope{};
        rope.flags = c.flags;
        rope.position = c.position;
        rope.pull = c.pull;
        rope.counter = 10;
        aTNC_rope_step(&rope, c.frame);
        EXPECT_NEAR(rope.position, c.position_after, 1e-5) << c.what;
        EXPECT_NEAR(rope.offset, c.offset_after, 1e-5) << c.what;
        EXPECT_EQ(rope.pull, c.pull_after) << c.what;
        EXPECT_EQ(rope.counter, 11) << c.what;
    }
    // The beat runs 63, 64, 2, 3.
    aTNC_rope rope{};
    // Starting at 62 gives two plain steps before the wrap: 64 is followed by 2, not by 0 or 1.
    rope.counter = 62;
    std::vector<u16> beats;
    for (int i = 0; i < 4; i++) {
        aTNC_rope_step(&rope, 0);
        beats.push_back(rope.counter);
    }
    EXPECT_EQ(beats, (std::vector<u16>{63, 64, 2, 3}));
    aTNC_rope_step(nullptr, 0);  // no record: nothing
}

TEST_F(TunahikiControl, ReservesOrTakesOverTheRopeAndMovesItEachFrame) {
    ASSERT_EQ(aTNC_get_rope(), nullptr);
    Actor* c = make_control();
    ASSERT_NE(c, nullptr);
    aTNC_rope* rope = aTNC_get_rope();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->counter, 0);
    rope->flags = aTNC_FLAG_PULL;
    rope->pull = 4.0f;
    rope->state = aTNC_CONTEST_RUNNING;
    Actor_info_call_actor(play(), info());
    // Only the offset depends on the frame's parity, so the position can be checked here without
    // knowing the frame number.
    EXPECT_NEAR(rope->position, 0.1f, 1e-6);
    EXPECT_EQ(rope->counter, 1);
    Actor_delete(c);
    // This pass completes the removal and must not step the rope again: a second step would bring
    // the position to 0.2 and fail the check below.
    Actor_info_call_actor(play(), info());
    // A new control keeps the rope where it was, only the beat restarts.
    rope->counter = 40;
    c = make_control();
    ASSERT_EQ(aTNC_get_rope(), rope);
    EXPECT_EQ(rope->counter, 0);
    EXPECT_NEAR(rope->position, 0.1f, 1e-6);
    EXPECT_EQ(rope->flags, aTNC_FLAG_PULL);
    EXPECT_EQ(rope->state, aTNC_CONTEST_RUNNING);
}

TEST_F(TunahikiControl, WithoutARopeItRunsOnAndReportsItsGoing) {
    // Taking five areas under other numbers leaves none for the rope, so the control's own
    // reservation fails and it has to run without a record.
    for (s32 i = 0; i < 5; i++) ASSERT_NE(nullptr, mEv_reserve_save_area(40 + i, 0));
    // The event has to be on today's list, or the status bit reported at the end would have
    // nowhere to be kept.
    common_data.event.today_count = 1;
    common_data.event.today[0].type = aTNC_EVENT;
    common_data.event.today[0].status = 1;
    Actor* c = make_control();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(aTNC_get_rope(), nullptr);
    Actor_info_call_actor(play(), info());
    EXPECT_FALSE(mEv_check_status(aTNC_EVENT, 2));
    Actor_delete(c);
    Actor_info_call_actor(play(), info());
    EXPECT_TRUE(mEv_check_status(aTNC_EVENT, 2));
}

struct HatClip {
    // The clip takes a plain function pointer, which can't carry a capture, so the log is static
    // and the test clears it before use.
    static inline std::vector<std::pair<s32, s32>> made;
    static void make(Actor*, Game_play*, s32 kind, s32 joint) { made.push_back({kind, joint}); }
};

TEST_F(TunahikiControl, SportsHatsBySexAndByIndex) {
    Npc_clip clip{};
    clip.make_accessory = HatClip::make;
    CLIP(CLIP_NPC) = &clip;
    std::vector<Npc_actor> npcs(2);
    std::vector<Animal_info> animals(2);
    animals[0].id.looks = 2;  // sex 0
    animals[1].id.looks = 0;  // sex 1
    for (int i = 0; i < 2; i++) {
        std::memset(&npcs[i], 0, sizeof(Npc_actor));
        npcs[i].actor.part = ACTOR_PART_NPC;
        npcs[i].animal_info = &animals[i];
    }
    HatClip::made.clear();
    EXPECT_EQ(aTNC_make_athletic(&npcs[0].actor, play()), 0);
    aTNC_make_athletic(&npcs[1].actor, play());
    aTNC_make_athletic_type(&npcs[0].actor, play(), 0);
    aTNC_make_athletic_type(&npcs[0].actor, play(), 1);
    // The two orders run opposite ways: sex 0 gets 69 and sex 1 gets 68, but index 0 gives 68 and
    // index 1 gives 69. The last two calls use the same NPC of sex 0, which shows that the index
    // alone decides there.
    EXPECT_EQ(HatClip::made, (std::vector<std::pair<s32, s32>>{{69, 25}, {68, 25}, {68, 25}, {69, 25}}));
    CLIP(CLIP_NPC) = nullptr;
    aTNC_make_athletic(&npcs[0].actor, play());  // no engine: nothing
    EXPECT_EQ(HatClip::made.size(), 4u);
}

}  // namespace
