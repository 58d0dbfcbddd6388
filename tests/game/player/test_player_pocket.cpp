// Pocket space for received items (stacks of paper, tickets and spirit
// lights), what the shovel does at the unit faced, and the tool queries the
// creatures poll.
#include "player_rig.h"

#include "field_builder.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

class PlayerPocket : public Rig {
protected:
    void fill(std::initializer_list<u16> items) {
        s32 i = 0;
        for (u16 it : items) priv_->pockets[i++] = it;
    }
    void fill_all(u16 item) {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv_->pockets[i] = item;
    }
};

TEST_F(PlayerPocket, StacksMergeWhereTheyFit) {
    struct Case {
        const char* name;
        std::vector<u16> pockets;
        u16 incoming;
        bool spirit;
        s32 slot;
        u16 merged;
    };
    const Case cases[] = {
        {"paper 3 + 1 of the same kind", {0x0001, 0x2000 + 128 + 5}, 0x2005, false, 1, 0x2000 + 192 + 5},
        {"paper 2 and 3 held: a single joins the 3", {0x2000 + 64 + 5, 0x2000 + 128 + 5}, 0x2005, false, 1,
         0x2000 + 192 + 5},
        {"paper 2 + 2", {0x2000 + 64 + 5}, 0x2000 + 64 + 5, false, 0, 0x2000 + 192 + 5},
        {"paper 3 + 2 overflows to a free slot", {0x2000 + 128 + 5}, 0x2000 + 64 + 5, false, 1, 0x2000 + 64 + 5},
        {"paper of another kind", {0x2000 + 5}, 0x2006, false, 1, 0x2006},
        {"paper 4 is full", {0x2000 + 192 + 5}, 0x2005, false, 1, 0x2005},
        {"ticket 4 + 1", {0x2C00 + 8 * 3 + 3}, 0x2C00 + 8 * 3, false, 0, 0x2C00 + 8 * 3 + 4},
        {"ticket 4 + 2 goes free", {0x2C00 + 8 * 3 + 3}, 0x2C00 + 8 * 3 + 1, false, 1, 0x2C00 + 8 * 3 + 1},
        {"ticket 1 + 4", {0x2C00 + 8 * 3}, 0x2C00 + 8 * 3 + 3, false, 0, 0x2C00 + 8 * 3 + 4},
        {"ticket of another kind", {0x2C00 + 8 * 2}, 0x2C00 + 8 * 3, false, 1, 0x2C00 + 8 * 3},
        {"spirit lights 2 + 3", {0x1234, 0x2D31}, 0x2D32, true, 1, 0x2D34},
        {"spirit lights 3 + 3 go free", {0x2D32}, 0x2D32, true, 1, 0x2D32},
        {"spirit lights 4 + 1", {0x2D33}, 0x2D30, true, 0, 0x2D34},
        {"not stackable", {0x2D30}, 0x1234, true, 1, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        for (size_t i = 0; i < c.pockets.size(); i++) priv_->pockets[i] = c.pockets[i];
        u16 item = c.incoming;
        const s32 slot =
            c.spirit ? mPlib_Get_space_putin_item_forHITODAMA(&item) : mPlib_Get_space_putin_item_forTICKET(&item);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(item, c.merged);
    }
}

TEST_F(PlayerPocket, FullPocketsAndSlotConditions) {
    fill_all(0x1234);
    u16 paper = 0x2005, ticket = 0x2C00, light = 0x2D30;
    EXPECT_EQ(mPlib_Get_space_putin_item(), -1);
    EXPECT_EQ(mPlib_Get_space_putin_item_forTICKET(&paper), -1);
    EXPECT_EQ(mPlib_Get_space_putin_item_forTICKET(&ticket), -1);
    EXPECT_EQ(mPlib_Get_space_putin_item_forHITODAMA(&light), -1);
    EXPECT_EQ(paper, 0x2005);
    // A free slot whose condition has low bits set does not count; high bits do not matter.
    priv_->pockets[4] = 0;
    priv_->pocket_cond[4] = 0x01;
    EXPECT_EQ(mPlib_Get_space_putin_item(), -1);
    priv_->pocket_cond[4] = 0x10;
    EXPECT_EQ(mPlib_Get_space_putin_item(), 4);
    // Nor does a stack in such a slot take more.
    priv_->pockets[2] = 0x2D30;
    priv_->pocket_cond[2] = 0x02;
    EXPECT_EQ(mPlib_Get_space_putin_item_forHITODAMA(&light), 4);
    EXPECT_EQ(light, 0x2D30);
    common_data.now_private = nullptr;
    EXPECT_EQ(mPlib_Get_space_putin_item(), -1);
    common_data.now_private = priv_.get();
}

// ---- the shovel --------------------------------------------------------------------------
class PlayerScoop : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        // Diggable flat ground.
        field_ = std::make_unique<FieldBuilder>(2, 1, terrain_test::flat(0, 0));
        common_data.field_type = 0;
        player_ = make_player(0, {220.0f, 0.0f, 220.0f});
    }
    void TearDown() override {
        play_->actor_info.list[ACTOR_PART_NPC].head = saved_npc_;
        field_.reset();
        Rig::TearDown();
    }
    s32 decide(f32 x, f32 z, s16 facing, xyz_t* pos, u16* item, f32 y = 0.0f) {
        player_->actor.world.position = {x, y, z};
        player_->actor.shape_info.rot.y = facing;
        Actor* hit = reinterpret_cast<Actor*>(1);
        return mPlib_Check_scoop_after(play_.get(), pos, item, &hit, 0);
    }
    void add_villager(xyz_t at) {
        saved_npc_ = play_->actor_info.list[ACTOR_PART_NPC].head;
        std::memset(&villager_, 0, sizeof(villager_));
        villager_.world.position = at;
        villager_.next = saved_npc_;
        play_->actor_info.list[ACTOR_PART_NPC].head = &villager_;
    }
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
    Actor villager_{};
    Actor* saved_npc_ = nullptr;
};

TEST_F(PlayerScoop, ChoosesTheUnitFacedAndItsAction) {
    struct Case {
        const char* name;
        f32 x, z;
        s16 facing;
        u16 unit_item;
        s32 ux, uz;  // where the item lies and the target is expected
        s32 want;
    };
    const Case cases[] = {
        {"empty ground ahead: dig", 220, 220, 0, 0, 5, 6, 59},
        {"an open hole: fill", 220, 220, 0x4000, 0x11, 6, 5, 60},
        {"behind", 220, 220, -0x8000, 0, 5, 4, 59},
        {"a tree: bounce", 220, 220, -0x4000, 2052, 4, 5, 61},
        {"the reserve dummy: bounce", 220, 220, 0, 0xF115, 5, 6, 61},
        {"a stump is dug out", 220, 220, 0, 1, 5, 6, 59},
        {"a stone bounces", 220, 220, 0, 106, 5, 6, 61},
        {"a near diagonal is kept", 220, 220, 0x2000, 0, 6, 6, 59},
        // From the unit's corner the diagonal centre is 77.8 away; the two
        // straight units then lie at equal angles and the lower index (+x) wins.
        {"a far diagonal falls back to the first straight unit", 205, 205, 0x2000, 0, 6, 5, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field_->item(c.ux, c.uz, c.unit_item);
        xyz_t pos{};
        u16 item = 0xFFFF;
        EXPECT_EQ(decide(c.x, c.z, c.facing, &pos, &item), c.want);
        EXPECT_EQ(pos.x, 40.0f * c.ux + 20.0f);
        EXPECT_EQ(pos.z, 40.0f * c.uz + 20.0f);
        field_->item(c.ux, c.uz, 0);
    }
}

TEST_F(PlayerScoop, HeightsEdgesIndoorsAndVillagers) {
    xyz_t pos{};
    u16 item = 0;
    // Much lower or higher than the target: air, bounce; within reach digs.
    EXPECT_EQ(decide(220, 220, 0, &pos, &item, 70.0f), 62);
    EXPECT_EQ(decide(220, 220, 0, &pos, &item, -70.0f), 61);
    EXPECT_EQ(decide(220, 220, 0, &pos, &item, 60.0f), 59);
    // A diagonal between two raised sides (trees stand on columns) gives way
    // to the first straight unit; one raised side does not.
    field_->item(6, 5, 2052);
    EXPECT_EQ(decide(220, 220, 0x2000, &pos, &item), 59);
    EXPECT_EQ(pos.z, 260.0f);
    field_->item(5, 6, 2052);
    EXPECT_EQ(decide(220, 220, 0x2000, &pos, &item), 61);
    EXPECT_EQ(pos.x, 260.0f);
    EXPECT_EQ(pos.z, 220.0f);
    field_->item(6, 5, 0);
    field_->item(5, 6, 0);
    // A ledge 30 up: the cliff face stops the blade.
    field_->set(5, 6, terrain_test::flat(0, 3));
    EXPECT_EQ(decide(220, 220, 0, &pos, &item), 61);
    field_->set(5, 6, terrain_test::flat(0, 0));
    // Facing off the field's edge: air at the would-be centre.
    EXPECT_EQ(decide(20, 220, -0x4000, &pos, &item), 62);
    EXPECT_EQ(pos.x, -20.0f);
    EXPECT_EQ(pos.z, 220.0f);
    // Indoors the shovel has nothing to do.
    common_data.field_type = 1;
    EXPECT_EQ(decide(220, 220, 0, &pos, &item), -1);
    common_data.field_type = 0;
    // A villager beside the target: a stone bounces and is named, anything else swings at air.
    add_villager({225.0f, 0.0f, 270.0f});
    EXPECT_EQ(decide(220, 220, 0, &pos, &item), 62);
    field_->item(5, 6, 107);
    EXPECT_EQ(decide(220, 220, 0, &pos, &item), 61);
    EXPECT_EQ(item, 107);
    villager_.flags |= ACTOR_STATE_INVISIBLE;
    field_->item(5, 6, 0);
    EXPECT_EQ(decide(220, 220, 0, &pos, &item), 59) << "a hidden villager does not count";
}

// ---- the tool queries ---------------------------------------------------------------------
class PlayerToolQuery : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(2, 1);
        player_ = make_player(0, {220.0f, 0.0f, 220.0f});
        player_->main_data.pass.item_pos = {300.0f, 0.0f, 260.0f};
        player_->main_data.axe.req.target_pos = {300.0f, 0.0f, 260.0f};  // the axe strokes keep their own
    }
    void TearDown() override {
        field_.reset();
        Rig::TearDown();
    }
    // The action running at an animation frame reached this frame at speed 1.
    void at(s32 index, f32 frame) {
        player_->main_index = index;
        cKF_FrameControl& fc = player_->body_skeleton.frame_ctrl;
        fc.current = frame;
        fc.speed = 1.0f;
        fc.end = 80.0f;
    }
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerToolQuery, StrikesByActionAndFrame) {
    struct Case {
        s32 index;
        f32 frame;
        s32 axe, scoop, dig, reflect;
    };
    const Case cases[] = {
        {38, 15, 1, 0, 0, 0}, {38, 16, 0, 0, 0, 0}, {40, 15, 1, 0, 0, 1}, {41, 15, 1, 0, 0, 0},
        {39, 15, 0, 0, 0, 0}, {59, 20, 0, 1, 1, 0}, {59, 21, 0, 0, 1, 0}, {60, 40, 0, 1, 1, 0},
        {60, 20, 0, 0, 1, 0}, {61, 20, 0, 1, 1, 0}, {61, 13, 0, 0, 1, 1}, {62, 20, 0, 0, 0, 0},
        {63, 20, 0, 1, 1, 0}, {64, 20, 0, 0, 0, 0}, {65, 47, 0, 1, 1, 0}, {65, 20, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.index << " frame " << c.frame);
        at(c.index, c.frame);
        xyz_t pos{1, 1, 1};
        EXPECT_EQ(mPlib_Check_HitAxe(&pos), c.axe);
        if (c.axe) { EXPECT_EQ(pos.x, 300.0f); }
        EXPECT_EQ(mPlib_Check_HitScoop(&pos), c.scoop);
        EXPECT_EQ(mPlib_Check_DigScoop(&pos), c.dig);
        pos = {1, 1, 1};
        EXPECT_EQ(mPlib_Check_reflect(play_.get(), &pos), c.reflect);
        EXPECT_EQ(pos.x, c.reflect ? 300.0f : 0.0f) << "the zero vector when nothing bounced";
    }
    // The octagon turns from frame 9 on.
    at(87, 8.5f);
    EXPECT_EQ(mPlib_Check_RotateOctagon(play_.get()), 0);
    at(87, 9.0f);
    EXPECT_EQ(mPlib_Check_RotateOctagon(play_.get()), 1);
    at(87, 30.0f);
    EXPECT_EQ(mPlib_Check_RotateOctagon(play_.get()), 1);
}

TEST_F(PlayerToolQuery, VibrationComparesBlocksNotUnits) {
    at(38, 15);
    const xyz_t same_block{600.0f, 0.0f, 20.0f}, next_block{660.0f, 0.0f, 260.0f};
    EXPECT_EQ(mPlib_Check_VibUnit_OneFrame(&same_block), 1);
    EXPECT_EQ(mPlib_Check_VibUnit_OneFrame(&next_block), 0);
    at(38, 14);
    EXPECT_EQ(mPlib_Check_VibUnit_OneFrame(&same_block), 0);
}

TEST_F(PlayerToolQuery, NetStopsOnlyInTheFirstFrameAndTakesItsCatch) {
    player_->net_head_pos[0] = {11.0f, 12.0f, 13.0f};
    xyz_t pos{};
    for (s32 index : {46, 47}) {
        at(index, 1);
        player_->main_index_changed = 1;
        EXPECT_EQ(mPlib_Check_StopNet(&pos), 1) << index;
        EXPECT_EQ(pos.z, 13.0f);
        player_->main_index_changed = 0;
        EXPECT_EQ(mPlib_Check_StopNet(&pos), 0) << index;
    }
    at(45, 1);
    player_->main_index_changed = 1;
    EXPECT_EQ(mPlib_Check_StopNet(&pos), 0);

    Actor bee{}, other{};
    bee.id = 164;
    other.id = 9;
    at(45, 1);
    EXPECT_EQ(mPlib_Change_item_net_catch_label(&bee, 1), 1);
    EXPECT_EQ(player_->net_catch_kind, 8);
    EXPECT_EQ(mPlib_Get_item_net_catch_label(), &bee);
    EXPECT_EQ(mPlib_Change_item_net_catch_label(&other, 1), 1);
    EXPECT_EQ(player_->net_catch_kind, 38);
    EXPECT_EQ(mPlib_Change_item_net_catch_label(nullptr, 0), 1);
    EXPECT_EQ(player_->net_catch_kind, -1);
    player_->net_catch_lock = 1;
    EXPECT_EQ(mPlib_Change_item_net_catch_label(&bee, 1), 0) << "locked";
    EXPECT_EQ(player_->net_catch_label, nullptr);
    player_->net_catch_lock = 0;
    at(3, 1);
    EXPECT_EQ(mPlib_Change_item_net_catch_label(&bee, 1), 0) << "not netting";
    player_->net_catch_label = &bee;
    EXPECT_EQ(mPlib_Get_item_net_catch_label(), nullptr);
}

}  // namespace
