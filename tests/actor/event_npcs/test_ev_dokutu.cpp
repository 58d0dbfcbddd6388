// The Dokutu visitor answers every talk with the same message.
#include "special_npc_scene.h"

#include "camera_events/m_demo.h"

// Talks to the visitor of profile 179 three times and expects message 12614 each time, then calls
// his talk procs directly.
extern Actor_profile actor_profile_179;

using namespace special_npc_test;

namespace {

class Dokutu : public SpecialNpcScene {};

TEST_F(Dokutu, EveryTalkTheSameMessage) {
    add_special(179, 0xD06C, actor_profile_179);
    Npc_actor* n = spawn(179, 0xD06C, 0.0f, 30.0f);
    ASSERT_NE(n, nullptr);
    frame();
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(request_talk(n, 0, {0.9f, 0.1f}), 12614) << i;
    // Both procs are reached through the actor's own pointers, so spawning must have set them.
    EXPECT_EQ(n->talk_init_proc(&n->actor, play()), 1);
    EXPECT_EQ(n->talk_end_check_proc(&n->actor, play()), 1) << "no talk runs";
}

}  // namespace
