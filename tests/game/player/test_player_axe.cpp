// What an axe stroke will hit (trees in the preferred row and column first,
// reach 60, 75 degrees, cliff faces), how the strokes wear the axe, and
// that a refused press wears nothing.
#include "player_rig.h"

#include "camera_events/m_event.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "frame/game.h"
#include "collision/m_collision_obj.h"
#include "graphics/sys_math3d.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

TEST(PlayerAxeWear, StagesByCutsAndBounces) {
    // A fresh axe cuts 8 times unchanged; the ninth cut wears it a stage.
    u8 wear = 0;
    for (s32 i = 1; i <= 8; i++) EXPECT_EQ(Player_actor_Culc_damage_axe(0x2201, 0, &wear), 0x2201) << i;
    EXPECT_EQ(Player_actor_Culc_damage_axe(0x2201, 0, &wear), 0x223D);
    EXPECT_EQ(wear, 9) << "the counter is not cleared here";
    // Three bounces make 9.
    wear = 0;
    EXPECT_EQ(Player_actor_Culc_damage_axe(0x2201, 1, &wear), 0x2201);
    EXPECT_EQ(Player_actor_Culc_damage_axe(0x2201, 1, &wear), 0x2201);
    EXPECT_EQ(Player_actor_Culc_damage_axe(0x2201, 1, &wear), 0x223D);
    // Every stage wears into the next; stage 7 breaks.
    const u16 stages[8] = {0x2201, 0x223D, 0x223E, 0x223F, 0x2240, 0x2241, 0x2242, 0x2243};
    for (s32 s = 0; s < 8; s++) {
        wear = 8;
        EXPECT_EQ(Player_actor_Culc_damage_axe(stages[s], 0, &wear), s < 7 ? stages[s + 1] : 0) << s;
        wear = 7;
        EXPECT_EQ(Player_actor_Culc_damage_axe(stages[s], 0, &wear), stages[s]) << s;
    }
    // Not an axe, or the title demo: unchanged and uncounted.
    wear = 8;
    EXPECT_EQ(Player_actor_Culc_damage_axe(0x2200, 1, &wear), 0x2200);
    EXPECT_EQ(wear, 8);
    mEv_SetTitleDemo(1);
    EXPECT_EQ(Player_actor_Culc_damage_axe(0x2201, 1, &wear), 0x2201);
    mEv_SetTitleDemo(0);
    EXPECT_EQ(wear, 8);
}

class PlayerAxe : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        common_data.axe_damage = 0;
        Player_actor_Set_ItemNoSubmenu(0x2201);
    }
    void TearDown() override {
        Player_actor_Set_ItemNoSubmenu(0);
        gamePT->pads[0].now.button = 0;
        gamePT->pads[0].pressed.button = 0;
        field_.reset();
        Rig::TearDown();
    }
    // A waiting player inside unit (5, 5), off the grid lines.
    Player_actor* waiting(f32 x = 220.0f, f32 z = 220.0f, s16 facing = 0) {
        Player_actor* p = make_player(0, {x, 0.0f, z});
        for (s32 f = 0; f < 8 && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        p->actor.world.position = {x, 0.0f, z};
        p->actor.world.angle.y = p->actor.shape_info.rot.y = facing;
        return p;
    }
    s32 target(Player_actor* p, xyz_t* t, u16* item) {
        Actor* hit = nullptr;
        return Player_actor_Check_axe_after(p, t, item, &hit);
    }
    std::unique_ptr<FieldBuilder> field_;
};

TEST_F(PlayerAxe, TargetsByRowColumnReachAndAngle) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::pair<s32, s32>, u16>> items;
        s16 facing;
        s32 want;
        s32 ux, uz;  // the target unit
    };
    const Case cases[] = {
        {"a tree straight ahead", {{{5, 6}, 2052}}, 0, 2, 5, 6},
        {"a rock straight ahead", {{{5, 6}, 99}}, 0, 1, 5, 6},
        {"tree ahead beats rock diagonally nearer the facing", {{{5, 6}, 2052}, {{6, 6}, 99}}, 0x1800, 2, 5, 6},
        {"rock diagonal only", {{{6, 6}, 99}}, 0x2000, 1, 6, 6},
        {"tree 80 degrees aside: air", {{{6, 5}, 2052}}, 0x4000 - 14600, 0, 0, 0},
        {"nothing", {}, 0, 0, 0, 0},
        {"a flower is no target", {{{5, 6}, 146}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (s32 x = 4; x <= 6; x++)
            for (s32 z = 4; z <= 6; z++) field_->item(x, z, 0);
        for (const auto& [unit, item] : c.items) field_->item(unit.first, unit.second, item);
        Player_actor* p = waiting(220.0f, 220.0f, c.facing);
        xyz_t t{};
        u16 item = 0;
        EXPECT_EQ(target(p, &t, &item), c.want);
        if (c.want != 0) {
            EXPECT_EQ(t.x, 40.0f * c.ux + 20.0f);
            EXPECT_EQ(t.z, 40.0f * c.uz + 20.0f);
        }
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

TEST_F(PlayerAxe, EqualPreferredTreesGoToTheFirstInOrder) {
    // -x and -z at equal angles from a facing between them: -x is first.
    field_->item(4, 5, 2052);
    field_->item(5, 4, 2052);
    Player_actor* p = waiting(220.0f, 220.0f, -0x6000);
    xyz_t t{};
    u16 item = 0;
    EXPECT_EQ(target(p, &t, &item), 2);
    EXPECT_EQ(t.x, 180.0f);
    EXPECT_EQ(item, 2052);
}

TEST_F(PlayerAxe, OnAGridLineOnlyTheFourSideUnits) {
    // On the line x = 200 the probes step along z only: a tree ahead along
    // x is left out, one ahead along z is found.
    field_->item(6, 5, 2052);
    Player_actor* p = waiting(200.0f, 230.0f, 0x4000);
    xyz_t t{};
    u16 item = 0;
    EXPECT_EQ(target(p, &t, &item), 0);
    field_->item(6, 5, 0);
    field_->item(5, 6, 2052);
    p->actor.world.angle.y = p->actor.shape_info.rot.y = 0;
    EXPECT_EQ(target(p, &t, &item), 2);
    EXPECT_EQ(t.x, 220.0f);
    EXPECT_EQ(t.z, 260.0f);
    field_->item(5, 6, 0);
    Actor_info_delete(&play_->actor_info, &p->actor, play());
    p = waiting(200.0f, 200.0f, 0);
    EXPECT_EQ(target(p, &t, &item), 0) << "on a unit corner";
}

TEST_F(PlayerAxe, HeightsTreesOnCliffsAndCliffFaces) {
    field_->item(5, 6, 2052);
    // The tree's unit 25 higher (5 steps of 5? the centre offset times 10 is the rise).
    field_->set(5, 6, terrain_test::flat(7, 3));  // 30 higher
    Player_actor* p = waiting(220.0f, 220.0f, 0);
    xyz_t t{};
    u16 item = 0;
    EXPECT_EQ(target(p, &t, &item), 1) << "the cliff face 30+ higher gives a bounce";
    EXPECT_EQ(t.z, 260.0f);
    field_->set(5, 6, terrain_test::flat(7, 1));  // 10 higher: still a target
    EXPECT_EQ(target(p, &t, &item), 2);
}

TEST_F(PlayerAxe, ARefusedPressWearsNothing) {
    field_->item(5, 6, 2052);
    Player_actor* p = waiting(220.0f, 220.0f, 0);
    gamePT->pads[0].pressed.button = 0x8000;
    gamePT->pads[0].now.button = 0x8000;
    common_data.axe_damage = 8;
    p->request_priority = 30;  // something stronger is pending
    EXPECT_EQ(Player_actor_CheckAndRequest_main_axe_all(p, play(), 4), 0);
    EXPECT_EQ(common_data.axe_damage, 8) << "neither worn nor broken";
    p->request_priority = 0;
    EXPECT_EQ(Player_actor_CheckAndRequest_main_axe_all(p, play(), 4), 1);
    EXPECT_EQ(common_data.axe_damage, 9);
    EXPECT_EQ(p->requested_main_index, 38) << "Swing_axe";
    EXPECT_EQ(p->request.data.axe.axe_item_no, 0x223D) << "the ninth cut wears the axe";
    EXPECT_EQ(p->request.data.axe.ut_x, 5);
    EXPECT_EQ(p->request.data.axe.ut_z, 6);
    // A stage-7 axe past 8 asks for Broken_axe.
    Player_actor_Set_ItemNoSubmenu(0x2243);
    p->request_priority = 0;
    p->request_pending = 0;
    EXPECT_EQ(Player_actor_CheckAndRequest_main_axe_all(p, play(), 4), 1);
    EXPECT_EQ(p->requested_main_index, 41);
    // No axe button: nothing.
    gamePT->pads[0].pressed.button = 0;
    p->request_priority = 0;
    p->request_pending = 0;
    EXPECT_EQ(Player_actor_CheckAndRequest_main_axe_all(p, play(), 4), 0);
}

// Something struck in the blade's path: the target is the contact point the
// collision pass kept, so the player turns toward it during the bounce.
TEST_F(PlayerAxe, ABounceAimsAtTheContactPointAndTurnsThePlayerToIt) {
    Player_actor* p = waiting(220.0f, 220.0f, 0);
    static Actor villager;
    villager = Actor{};
    villager.id = 200;
    villager.world.position = {232.0f, 0.0f, 246.0f};
    villager.move = [](Actor*, Game_play*) {};
    ClObjPipe pipe;
    ClObjPipe_ct(play(), &pipe);
    const ClObjPipeData data = {{0x39, 0x20, ClObj_TYPE_PIPE}, 1, {12, 60, 0, {232, 0, 246}}};
    ClObjPipe_set5(play(), &pipe, &villager, &data);
    // The frame's order: the draw sets the blade's line, the pass meets it.
    CollisionCheck* check = &play()->collision_check;
    CollisionCheck_clear(play(), check);
    Player_actor_SetPosition_OBJtoLine_forItem(p, play());
    CollisionCheck_setOC(play(), check, &pipe.base);
    CollisionCheck_OC(play(), check);
    CollisionCheck_clear(play(), check);
    ASSERT_TRUE(p->item_tris[0].base.own_flags & ClObj_OWN_TRIS_HIT);
    const xyz_t contact = p->item_tris_elem[0].attribute.hit_pos;
    ASSERT_GT(contact.x, 220.0f) << "to the right of the facing";
    ASSERT_GT(contact.z, 220.0f);

    gamePT->pads[0].pressed.button = 0x8000;
    gamePT->pads[0].now.button = 0x8000;
    frame(p);
    gamePT->pads[0].pressed.button = 0;
    gamePT->pads[0].now.button = 0;
    ASSERT_EQ(p->requested_main_index, 40) << "Reflect_axe";
    const Player_request_axe& r = p->request.data.axe;
    EXPECT_EQ(r.struck_actor, &villager);
    EXPECT_FLOAT_EQ(r.target_pos.x, contact.x);
    EXPECT_FLOAT_EQ(r.target_pos.y, contact.y);
    EXPECT_FLOAT_EQ(r.target_pos.z, contact.z);
    for (s32 f = 0; f < 6; f++) frame(p);
    ASSERT_EQ(p->main_index, 40);
    const s16 toward = atans_table(contact.z - 220.0f, contact.x - 220.0f);
    EXPECT_GT(p->actor.shape_info.rot.y, 0) << "turned toward the struck villager";
    EXPECT_LE(p->actor.shape_info.rot.y, toward);
}

}  // namespace
