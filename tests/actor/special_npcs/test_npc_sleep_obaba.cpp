// The sleeping old woman on the real indoor engine: sleeps of 3 to 5 loops
// and cramps chosen by scripted draws, two cramps in a row, the engine's
// own checks and talk requests off every frame.
#include "special_npc_scene.h"

#include "scripted_rand.h"

#include "actor/special_npcs/ac_npc_sleep_obaba.h"
#include "actor/special_npcs/ac_npc_special.h"

#include <string>
#include <vector>

using namespace special_npc_test;

namespace {

class SleepingOldWoman : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        SpecialNpcScene::SetUp();
        add_special(aNSO_PROFILE_ID, aNSO_NPC_ID, actor_profile_31);
    }
    Npc_Sleep_Obaba* spawn_her() {
        return reinterpret_cast<Npc_Sleep_Obaba*>(spawn(aNSO_PROFILE_ID, aNSO_NPC_ID, 100.0f, 100.0f));
    }
    // Drives her action as the animation would, recording each action she
    // takes and the loops each sleep lasts.
    std::vector<std::string> run(Npc_Sleep_Obaba* o, s32 actions) {
        std::vector<std::string> out;
        s32 loops = 0;
        for (s32 f = 0; f < 4000 && (s32)out.size() < actions; f++) {
            const s32 now = o->idle_action;
            // The sleeping loop wraps each frame, the cramp ends at once.
            o->npc.anime_state = now == aNSO_ACTION_SLEEP ? 2 : 1;
            if (now == aNSO_ACTION_SLEEP) loops++;
            o->idle_process(&o->npc.actor, play());
            if (o->npc.action_step != 255) continue;
            out.push_back(now == aNSO_ACTION_SLEEP ? "sleep " + std::to_string(loops) : "cramp");
            loops = 0;
            // The think main picks the next and asks for the action again.
            if ((s32)out.size() < actions) o->npc.special_think_proc(&o->npc.actor, play(), 1);
        }
        return out;
    }
};

}  // namespace

TEST_F(SleepingOldWoman, SleepsAndCrampsByTheDraws) {
    Npc_Sleep_Obaba* o = spawn_her();
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->npc.actor.world.position.x, 94.0f);
    EXPECT_FLOAT_EQ(o->npc.actor.world.position.z, 76.0f);
    {
        // The first sleep's loop draw comes with the act's start.
        scripted_rand::Script first({0.0f});
        ASSERT_TRUE(until([&] { return o->idle_process != nullptr; }, 10));
    }
    ASSERT_EQ(o->idle_action, aNSO_ACTION_SLEEP);
    EXPECT_EQ(o->npc.wait_loops, 2);
    // Each ending draws the next action (below 0.5 sleep), then its loops.
    scripted_rand::Script script({0.6f, 0.0f, 0.6f, 0.9f, 0.1f, 0.5f, 0.2f, 0.99f});
    const std::vector<std::string> seen = run(o, 5);
    const std::vector<std::string> expected = {"sleep 3", "cramp", "cramp", "sleep 4", "sleep 5"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(script.overran());
}

TEST_F(SleepingOldWoman, CannotBeTalkedTo) {
    Npc_Sleep_Obaba* o = spawn_her();
    ASSERT_NE(o, nullptr);
    player_->world.position = o->npc.actor.world.position;
    player_->world.position.z += 30.0f;
    player_->shape_info.rot.y = (s16)0x8000;
    frame();  // her first frame starts the engine; her own move runs from the next
    for (s32 f = 0; f < 60; f++) {
        frame(BUTTON_A);
        ASSERT_EQ(o->npc.condition_flags, (u32)aNSO_CONDITIONS) << f;
        ASSERT_EQ(o->npc.talk_state, 0) << f;
    }
    EXPECT_FALSE(mDemo_CheckDemo());
}
