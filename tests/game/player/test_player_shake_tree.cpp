// The tree ahead (reach 40, ledge 10, 45 degrees, ties to the earlier
// unit), the shake table's little and big shakes, the button refused for 68
// frames after a big shake, and the effect variants.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "field_builder.h"
#include "frame/m_common_data.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

struct Effect {
    s32 mode, variant;
    xyz_t pos;
};
std::vector<Effect> effects;
void record_effect(Game_play*, s32 mode, s32 variant, const xyz_t* pos) { effects.push_back({mode, variant, *pos}); }

class PlayerShakeTree : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        player_ = make_player(0, {220.0f, 0.0f, 220.0f});
        for (auto& t : player_->shake_tree_table) t = {0.0f, -1, -1, 0};
        effects.clear();
        CLIP(CLIP_BG_EFFECT) = reinterpret_cast<void*>(record_effect);
    }
    void TearDown() override {
        CLIP(CLIP_BG_EFFECT) = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    u16 ahead(f32 x, f32 z, s16 facing, xyz_t* pos, f32 y = 0.0f) {
        player_->actor.world.position = {x, y, z};
        player_->actor.shape_info.rot.y = facing;
        return Player_actor_Get_shake_tree_position_and_itemNo(player_, pos);
    }
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerShakeTree, TheTreeAhead) {
    xyz_t pos{};
    field_->item(5, 6, 2052);
    // The tree's centre (220, 260): reach 40 is out, just inside is in.
    EXPECT_EQ(ahead(220, 220, 0, &pos), 0) << "exactly 40 away";
    EXPECT_EQ(pos.x, 220.0f);
    EXPECT_EQ(ahead(220, 221, 0, &pos), 2052);
    EXPECT_EQ(pos.z, 260.0f);
    EXPECT_EQ(ahead(220, 221, 0, &pos, 10.5f), 0) << "more than 10 below the player";
    EXPECT_EQ(ahead(220, 221, 0, &pos, 10.0f), 2052);
    // 45 degrees aside is out, a step less is in.
    field_->item(5, 6, 0);
    field_->item(6, 6, 2052);
    EXPECT_EQ(ahead(235, 235, 0x4000, &pos), 0) << "tree at 45 degrees from +x";
    EXPECT_EQ(ahead(235, 235, 0x2001, &pos), 2052);
    EXPECT_EQ(ahead(235, 235, 0x2001, &pos), 2052);
    // Behind on the left diagonal.
    field_->item(5, 6, 0);
    field_->item(4, 4, 2052);
    EXPECT_EQ(ahead(205, 205, -0x6000, &pos), 2052);
    EXPECT_EQ(pos.x, 180.0f);
    EXPECT_EQ(pos.z, 180.0f);
    field_->item(4, 4, 0);
    // Two trees at equal angles from the facing: the earlier unit in the order wins.
    field_->item(5, 6, 2052);
    field_->item(6, 6, 2060);
    EXPECT_EQ(ahead(240, 230, 0, &pos), 2052);
    field_->item(5, 6, 2060);
    field_->item(6, 6, 2052);
    EXPECT_EQ(ahead(240, 230, 0, &pos), 2060);
    // Not a tree.
    field_->item(5, 6, 146);
    field_->item(6, 6, 0);
    EXPECT_EQ(ahead(240, 230, 0, &pos), 0);
}

TEST_F(PlayerShakeTree, LittleShakeOncePerTouchAndTheBigShakeButtonWaits) {
    field_->item(5, 6, 2052);
    player_->actor.world.position = {220.0f, 0.0f, 230.0f};
    player_->actor.shape_info.rot.y = 0;
    const xyz_t tree{220.0f, 0.0f, 260.0f};
    for (s32 f = 0; f < 40; f++) Player_actor_Check_tree_shake(player_, play_.get());
    ASSERT_EQ(effects.size(), 1u) << "one little shake while standing against it";
    EXPECT_EQ(effects[0].mode, 3);
    EXPECT_EQ(effects[0].variant, 2);
    EXPECT_EQ(effects[0].pos.z, 260.0f);
    // Turned away, the expired slot frees; facing it again shakes again.
    player_->actor.shape_info.rot.y = -0x8000;
    Player_actor_Check_tree_shake(player_, play_.get());
    player_->actor.shape_info.rot.y = 0;
    Player_actor_Check_tree_shake(player_, play_.get());
    EXPECT_EQ(effects.size(), 2u);
    // Little shakes do not block a big one; the big one lasts 84 frames and
    // the button stays refused while more than 16 remain.
    EXPECT_EQ(mPlib_Check_tree_shaken_little(&tree), 1);
    EXPECT_EQ(Player_actor_Check_able_shake_tree_table(player_, 5, 6, 0, 16.0f), 1);
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 2052, 5, 6, 0), 0) << "still shaking";
    for (s32 f = 0; f < 16; f++) Player_actor_check_shake_tree_timer(player_);
    EXPECT_EQ(mPlib_Check_tree_shaken(&tree), 0);
    // The expired slot of the touched tree is re-used by the big shake.
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 2052, 5, 6, 0), 1);
    EXPECT_EQ(player_->shake_tree_table[1].unit_x, -1);
    EXPECT_EQ(effects.back().mode, 4);
    EXPECT_EQ(mPlib_Check_tree_shaken_big(&tree), 1);
    EXPECT_EQ(mPlib_Check_tree_shaken_little(&tree), 0);
    s32 refused = 0;
    while (!Player_actor_Check_able_shake_tree_table(player_, 5, 6, 0, 16.0f) && refused < 200) {
        Player_actor_check_shake_tree_timer(player_);
        refused++;
    }
    EXPECT_EQ(refused, 68);
    EXPECT_EQ(mPlib_Check_tree_shaken(&tree), 1);
    for (s32 f = 0; f < 16; f++) Player_actor_check_shake_tree_timer(player_);
    EXPECT_EQ(mPlib_Check_tree_shaken(&tree), 0);
    EXPECT_EQ(player_->shake_tree_table[0].shake_timer, 0.0f) << "timers stop at 0";
}

TEST_F(PlayerShakeTree, ThreeSlotsAndTheEffectVariants) {
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 2049, 1, 1, 0), 1);
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 2134, 2, 1, 1), 1);
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 130, 3, 1, 0), 1);
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 96, 4, 1, 0), 0) << "no free slot";
    EXPECT_EQ(Player_actor_Set_shake_tree_table(player_, play_.get(), 2052, -1, 1, 0), 0);
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].variant, -1) << "stage-1 tree of type 0";
    EXPECT_EQ(effects[1].variant, 5) << "stage-2 tree of type 1";
    EXPECT_EQ(effects[1].mode, 3);
    EXPECT_EQ(effects[2].variant, 12) << "130";
    Player_actor_Set_EffectBgTree(play_.get(), 96, 4, 1, 1);
    EXPECT_EQ(effects.back().variant, 3);
    Player_actor_Set_EffectBgTree(play_.get(), 2147, 4, 1, 1);
    EXPECT_EQ(effects.back().variant, 16) << "a grown-range item of type 3";
}

}  // namespace
