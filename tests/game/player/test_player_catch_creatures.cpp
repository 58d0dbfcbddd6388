// Netting the ant and the bee swarm with the real insect manager: inside 40
// of a swinging net the ant forces its catch, farther away it only offers
// itself; a netted ant or swarm turns into an insect record of its kind in
// the manager's last slot, which the net then holds.
#include "player_rig.h"

#include "actor/insects/ac_ins_ant.h"
#include "actor/insects/ac_ins_bee.h"
#include "actor/insects/ac_insect.h"
#include "actors/m_clip.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "graphics/sys_matrix.h"

#include <memory>

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

class PlayerCatchCreature : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        const std::pair<s32, s16> lengths[] = {{30, 10}, {22, 52}, {38, 19}, {129, 53}, {24, 17}, {23, 17}, {32, 2}};
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
        manager_ = std::make_unique<Insect_ctrl_actor>();
        std::memset(manager_.get(), 0, sizeof(Insect_ctrl_actor));
        Insect_Profile.ct(&manager_->actor, play());
        Player_actor_Set_ItemNoSubmenu(0x2200);
        p_ = make_player(0, {220.0f, 0.0f, 220.0f});
        for (s32 f = 0; f < 8 && p_->main_index != mPlayer_INDEX_WAIT; f++) frame(p_);
    }
    void TearDown() override {
        Insect_Profile.dt(&manager_->actor, play());
        Player_actor_Set_ItemNoSubmenu(0);
        field_.reset();
        Rig::TearDown();
    }
    // An ant on a candy at the unit under `at`, made outside the actor lists.
    Ant_actor* ant_at(xyz_t at) {
        field_->item(static_cast<s32>(at.x / 40.0f), static_cast<s32>(at.z / 40.0f), 0x2806);
        ant_ = std::make_unique<Ant_actor>();
        std::memset(ant_.get(), 0, sizeof(Ant_actor));
        ant_->actor.id = ANT_PROFILE;
        ant_->actor.world.position = at;
        ant_->actor.flags = ACTOR_STATE_NO_CULL;
        ant_->actor.scale = {0.01f, 0.01f, 0.01f};
        Ant_Profile.ct(&ant_->actor, play());
        return ant_.get();
    }
    void swing() {
        p_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_swing_net(play(), 30));
        frame(p_);
        ASSERT_EQ(p_->main_index, 45);
    }
    // One frame: the creature first (it offers itself), then the player.
    void step(Actor* creature, mActor_proc move) {
        p_->net_head_pos[0] = head_;
        p_->net_ring_pos[0] = {head_.x, 40.0f, head_.z - 10.0f};
        p_->net_ring_pos[1] = {head_.x, 40.0f, head_.z};
        move(creature, play());
        frame(p_);
    }

    std::unique_ptr<FieldBuilder> field_;
    std::unique_ptr<Insect_ctrl_actor> manager_;
    std::unique_ptr<Ant_actor> ant_;
    Player_actor* p_ = nullptr;
    xyz_t head_ = {220.0f, 30.0f, 260.0f};
};

TEST_F(PlayerCatchCreature, AnAntInsideFortyIsCaughtAndBecomesKind38InTheLastSlot) {
    Ant_actor* ant = ant_at({220.0f, 0.0f, 250.0f});  // 30 from the player
    ASSERT_EQ(ant->action, 0);
    swing();
    for (s32 n = 0; n < 20 && p_->net_catch_label != &ant->actor; n++) step(&ant->actor, aANT_actor_move);
    ASSERT_EQ(p_->net_catch_label, &ant->actor) << "the forced catch takes the ant";
    EXPECT_EQ(p_->net_catch_flag, 1);
    EXPECT_EQ(p_->net_catch_kind, 38);
    aANT_actor_move(&ant->actor, play());
    EXPECT_EQ(ant->action, 1);
    aANT_actor_move(&ant->actor, play());
    Insect_actor& last = manager_->insects[aINS_LAST_SLOT];
    ASSERT_EQ(last.exist, 1u);
    EXPECT_EQ(last.type, 38);
    EXPECT_EQ(p_->net_catch_label, &last.actor) << "the net now holds the insect record";
    EXPECT_EQ(p_->net_catch_flag, 0);
    EXPECT_EQ(ant->action, 2) << "the ant fades away";
}

// Beside the player, out of the net head's reach of 24: only the forced
// catch, inside 40 of the player, takes the ant.
TEST_F(PlayerCatchCreature, TheForcedCatchReachesFortyFromThePlayerWhateverTheHead) {
    const struct {
        f32 x;
        bool caught;
    } cases[] = {{255.0f, true}, {259.5f, true}, {260.0f, false}, {264.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x - 220.0f);
        TearDown();
        SetUp();
        Ant_actor* ant = ant_at({c.x, 0.0f, 220.0f});  // the head is over 50 away
        swing();
        for (s32 n = 0; n < 20 && p_->net_catch_label != &ant->actor; n++) step(&ant->actor, aANT_actor_move);
        EXPECT_EQ(p_->net_catch_label == &ant->actor, c.caught);
    }
}

TEST_F(PlayerCatchCreature, AnAntBeyondFortyOnlyOffersItself) {
    Ant_actor* ant = ant_at({220.0f, 0.0f, 300.0f});  // 80 from the player, 40 from the net head
    swing();
    for (s32 n = 0; n < 20; n++) step(&ant->actor, aANT_actor_move);
    EXPECT_NE(p_->net_catch_label, &ant->actor) << "no forced catch past 40; range 24 misses the head";
    EXPECT_EQ(ant->action, 0);
}

TEST_F(PlayerCatchCreature, AnAntWhoseCandyIsGoneFades) {
    Ant_actor* ant = ant_at({220.0f, 0.0f, 300.0f});
    field_->item(5, 7, 0);
    aANT_actor_move(&ant->actor, play());
    EXPECT_EQ(ant->action, 2) << "the item is read again every frame";
    const s32 alpha = ant->alpha;
    aANT_actor_move(&ant->actor, play());
    EXPECT_EQ(ant->alpha, alpha - 15);
}

TEST_F(PlayerCatchCreature, ANettedSwarmBecomesTheBeeInTheLastSlot) {
    auto bee = std::make_unique<Bee_actor>();
    std::memset(bee.get(), 0, sizeof(Bee_actor));
    bee->actor.id = BEE_PROFILE;
    bee->actor.world.position = {220.0f, 30.0f, 250.0f};
    Bee_Profile.ct(&bee->actor, play());
    EXPECT_EQ(common_data.bee_out, 1);
    aBEE_setupAction(bee.get(), 1, play());
    EXPECT_EQ(bee->catch_delay, 60) << "the swarm ignores the net at first";
    bee->catch_delay = 0;
    swing();
    for (s32 n = 0; n < 20 && p_->net_catch_label != &bee->actor; n++) {
        bee->actor.world.position = {220.0f, 30.0f, 250.0f};
        bee->catch_delay = 0;
        step(&bee->actor, aBEE_actor_move);
    }
    ASSERT_EQ(p_->net_catch_label, &bee->actor);
    EXPECT_EQ(p_->net_catch_kind, 8);
    aBEE_actor_move(&bee->actor, play());
    EXPECT_EQ(bee->action, 2);
    aBEE_actor_move(&bee->actor, play());
    Insect_actor& last = manager_->insects[aINS_LAST_SLOT];
    ASSERT_EQ(last.exist, 1u);
    EXPECT_EQ(last.type, 8);
    EXPECT_EQ(p_->net_catch_label, &last.actor);
    EXPECT_EQ(bee->action, 5) << "the swarm flies off";
    common_data.bee_out = 0;
}

TEST(BeeChase, TargetSpeedIsFasterOnlyHeadingExactlyAway) {
    EXPECT_FLOAT_EQ(aBEE_target_speed(0, 0), 8.9f);
    EXPECT_FLOAT_EQ(aBEE_target_speed(0x4000, 0), 8.9f);
    EXPECT_FLOAT_EQ(aBEE_target_speed(static_cast<s16>(0x7FFF), 0), 8.9f);
    EXPECT_FLOAT_EQ(aBEE_target_speed(static_cast<s16>(0x8000), 0), 14.9f);
    EXPECT_FLOAT_EQ(aBEE_target_speed(0x1000, static_cast<s16>(0x9000)), 14.9f);
}

}  // namespace

// A netted ant whose net has gone (the player left the net's actions) or
// whose insect finds no free slot tries twice and fades; it makes one insect
// at most, never one a frame.
TEST_F(PlayerCatchCreature, ACaughtAntThatCannotBeHandedOverTriesTwiceAndFades) {
    for (const bool slots_full : {false, true}) {
        SCOPED_TRACE(slots_full ? "all insect slots full" : "the player has left the net");
        Ant_actor* ant = ant_at({220.0f, 0.0f, 250.0f});
        for (Insect_actor& ins : manager_->insects) ins.exist = slots_full ? 1u : 0u;
        ASSERT_EQ(p_->main_index, mPlayer_INDEX_WAIT);
        aANT_setupAction(ant, 1);
        s32 made = 0;
        for (s32 f = 0; f < 30 && ant->action == 1; f++) {
            aANT_actor_move(&ant->actor, play());
            made += manager_->insects[aINS_LAST_SLOT].exist && !slots_full ? 1 : 0;
            if (!slots_full) manager_->insects[aINS_LAST_SLOT].exist = 0;  // a second make would fill it again
        }
        EXPECT_EQ(ant->action, 2) << "the ant fades";
        EXPECT_EQ(ant->make_tries, 2);
        EXPECT_LE(made, 1) << "one insect at most";
        EXPECT_NE(p_->net_catch_label, &ant->actor);
        for (Insect_actor& ins : manager_->insects) ins.exist = 0;
    }
}
