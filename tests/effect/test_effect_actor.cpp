// The effect control actor as the actor layer makes it from a scene's
// controller list.
#include "actor_fixture.h"
#include "effect/ef_effect_control.h"

using EffectActor = actor_test::PlayFixture;

TEST_F(EffectActor, MadeFromItsRowPublishesTheClipUntilDestroyed) {
    ASSERT_EQ(actor_dlftbls[33].profile, &actor_profile_33);
    // The list starts empty here, so its head can be checked directly: the effect light right
    // after the make, null once the delete has taken it out.
    Global_light_ct(&play()->global_light);
    Actor* a = Actor_info_make_actor(info(), play(), 33, 5, 6, 7, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->part, ACTOR_PART_CONTROL);
    EXPECT_EQ(info()->list[ACTOR_PART_CONTROL].head, a);
    // The published clip lies inside the actor's own memory, so it must be null after the delete.
    ASSERT_EQ(CLIP(CLIP_EFFECT), &reinterpret_cast<Effect_Control*>(a)->clip);
    EXPECT_EQ(play()->global_light.list->info, &eEC_ctrl_work.light);
    Actor_info_delete(info(), a, play());
    EXPECT_EQ(CLIP(CLIP_EFFECT), nullptr);
    EXPECT_EQ(play()->global_light.list, nullptr);
}
