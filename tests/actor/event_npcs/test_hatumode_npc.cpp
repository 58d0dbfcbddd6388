// The shrine visitors on the real engine and the real shrine control: the
// leader finds the shrine and the others take their places, the first talk
// request after a step change is swallowed, the group leaves with its
// leader, a visit taken up again skips the search, and without a free
// saved area the visitors stand and cannot be spoken to.
#include "special_npc_scene.h"
#include "field_builder.h"

#include "actor/event_ctrl/ac_hatumode_control.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"

#include <cstring>

extern Actor_profile actor_profile_152;

using namespace special_npc_test;

namespace {

// The shrine in block (3, 2), unit (6, 4).
constexpr s32 kBx = 3, kBz = 2, kUx = 6, kUz = 4;

class ShrineVisit : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = {{7661, {text("happy new year"), code("END")}}, {7662, {text("!"), code("END")}}};
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        SpecialNpcScene::SetUp();
        for (u16 i = 0; i < aHTC_VISITOR_NUM; i++) add_special(152, static_cast<u16>(aHTC_LEADER_ID + i), actor_profile_152);
    }
    void TearDown() override {
        mFI_town_block_kind[kBx + kBz * mFI_TOWN_BLOCKS_X] = 0;
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    }
    void with_shrine() {
        mFI_town_block_kind[kBx + kBz * mFI_TOWN_BLOCKS_X] = 0x4;
        field_.item(kBx * 16 + kUx, kBz * 16 + kUz, 0x5825);
    }
    Actor* make_control() {
        return Actor_info_make_actor(info(), play(), aHTC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
    Hatumode_npc_actor* visit(s32 i, f32 x = 0.0f, f32 z = 0.0f) {
        const f32 bx = kBx * mFI_BLOCK_SIZE, bz = kBz * mFI_BLOCK_SIZE;
        return reinterpret_cast<Hatumode_npc_actor*>(
            spawn(152, static_cast<u16>(aHTC_LEADER_ID + i), bx + 200 + 40 * i + x, bz + 400 + z));
    }
    terrain_test::FieldBuilder field_{7, 10};
};

TEST_F(ShrineVisit, TheGroupTakesItsPlacesAndLeavesWithTheLeader) {
    with_shrine();
    Hatumode_npc_actor* v[aHTC_VISITOR_NUM];
    for (s32 i = 0; i < aHTC_VISITOR_NUM; i++) v[i] = visit(i);
    for (Hatumode_npc_actor* p : v) ASSERT_NE(p, nullptr);
    aHTC_area* area = aHTC_get_area();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->state, 0) << "a new visit";
    // Without the control they wait for it.
    for (s32 f = 0; f < 3; f++) frame();
    for (Hatumode_npc_actor* p : v) EXPECT_EQ(p->proc_idx, aHTC_PROC_BIRTH);
    make_control();
    for (s32 f = 0; f < 4; f++) frame();
    EXPECT_EQ(area->state, 1);
    EXPECT_EQ(area->centre_x, kBx * 640 + kUx * 40 + 20);
    EXPECT_EQ(area->centre_z, kBz * 640 + kUz * 40 + 20);
    // The leader turns to the next point of the round (6); the second and
    // third wait at 4 and 9 for his prayer; the fourth turns on from 3.
    const u8 route[aHTC_VISITOR_NUM] = {6, 4, 9, 4};
    const u8 first[aHTC_VISITOR_NUM] = {4, 27, 27, 20};
    EXPECT_GE(v[0]->step, 4);
    EXPECT_GE(v[0]->route_pos, 6);
    for (s32 i = 1; i < aHTC_VISITOR_NUM; i++) {
        SCOPED_TRACE(i);
        EXPECT_GE(v[i]->step, first[i]);
        EXPECT_LE(v[i]->step, first[i] + 1);
        EXPECT_EQ(v[i]->route_pos, route[i]);
        EXPECT_EQ(v[i]->npc.actor.col_status.weight, MASSTYPE_IMMOVABLE);
        if (i != 0) {
            EXPECT_NE(v[i]->npc.actor.flags & ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0u);
        }
    }
    for (s32 f = 0; f < 60; f++) frame();
    // The leader goes: each of the others follows on its next update, once.
    Actor_delete(&v[0]->npc.actor);
    frame();
    EXPECT_EQ(area->state, 2);
    EXPECT_TRUE(until([&] {
        for (s32 i = 1; i < aHTC_VISITOR_NUM; i++)
            if (alive(&v[i]->npc.actor)) return false;
        return true;
    }, 10));
    EXPECT_EQ(area->flags & 0xF, 0xF);
}

TEST_F(ShrineVisit, TheFirstTalkRequestAfterAStepChangeIsSwallowed) {
    with_shrine();
    make_control();
    Hatumode_npc_actor* leader = visit(0);
    ASSERT_NE(leader, nullptr);
    // Walking the round: steps 4 to 7 may be talked in.
    ASSERT_TRUE(until([&] { return leader->step >= 4 && leader->step <= 7; }, 20));
    const u8 step = leader->step;
    // As a step change leaves it (the engine asks every frame, so a step
    // change's flag is spent on the frame after it).
    leader->skip_talk = 1;
    player_->world.position = leader->npc.actor.world.position;
    player_->world.position.z -= 30.0f;
    player_->shape_info.rot.y = 0;
    play()->game.pads[0].pressed.button = BUTTON_A;
    mDemo_stock_clear();
    leader->npc.talk_request_proc(&leader->npc.actor, play());
    EXPECT_EQ(leader->skip_talk, 0);
    mDemo_frame(play());
    EXPECT_FALSE(mDemo_CheckDemo()) << "the first request is not sent";
    leader->npc.talk_request_proc(&leader->npc.actor, play());
    mDemo_frame(play());
    EXPECT_TRUE(mDemo_Check(mDemo_TYPE_TALK, &leader->npc.actor));
    EXPECT_EQ(mDemo_Get_info()->msg_num, leader->msg_base + aHTC_talk_infos[aHTC_steps[step].talk_info].msg);
    EXPECT_EQ(mDemo_Get_info()->camera, 3);
    mDemo_End(&leader->npc.actor);
}

TEST_F(ShrineVisit, AVisitTakenUpAgainSkipsTheSearch) {
    // The area a former scene left; no shrine in this field at all.
    aHTC_area* old = reinterpret_cast<aHTC_area*>(mEv_reserve_save_area(aHTC_AREA_TYPE, aHTC_AREA_ID));
    ASSERT_NE(old, nullptr);
    old->state = 2;
    old->flags = 0xF;
    old->centre_x = 1234;
    old->centre_z = 2345;
    make_control();
    Hatumode_npc_actor* leader = visit(0);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(old->state, 1);
    EXPECT_EQ(old->flags, 0);
    ASSERT_TRUE(until([&] { return leader->step >= 4; }, 10));
    EXPECT_EQ(old->centre_x, 1234);
    EXPECT_EQ(old->centre_z, 2345);
}

TEST_F(ShrineVisit, WithoutAFreeSavedAreaTheVisitorsStand) {
    with_shrine();
    for (s32 i = 0; i < 5; i++) ASSERT_NE(mEv_reserve_save_area(40 + i, 0), nullptr);
    make_control();
    Hatumode_npc_actor* v[2] = {visit(0), visit(1)};
    for (Hatumode_npc_actor* p : v) ASSERT_NE(p, nullptr);
    EXPECT_EQ(aHTC_get_area(), nullptr);
    const xyz_t at = v[0]->npc.actor.world.position;
    for (s32 f = 0; f < 30; f++) frame();
    for (Hatumode_npc_actor* p : v) {
        EXPECT_EQ(p->proc_idx, aHTC_PROC_BIRTH);
        EXPECT_EQ(p->step, 0);
        // Spoken to, it asks for nothing.
        play()->game.pads[0].pressed.button = BUTTON_A;
        mDemo_stock_clear();
        p->npc.talk_request_proc(&p->npc.actor, play());
        mDemo_frame(play());
        EXPECT_FALSE(mDemo_CheckDemo());
    }
    EXPECT_FLOAT_EQ(v[0]->npc.actor.world.position.x, at.x);
    EXPECT_FLOAT_EQ(v[0]->npc.actor.world.position.z, at.z);
    Actor_delete(&v[0]->npc.actor);
    frame();
    EXPECT_TRUE(alive(&v[1]->npc.actor)) << "nobody left: no area said so";
}

}  // namespace
