// One step ahead of the player: the item there, the exit markers that start
// a scene change through the door demo, stairs that work only from the
// slope, and the holes that swallow a walking player.
#include "player_rig.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"

#include <cstring>

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// Stands a waiting player on a small field, lays a marker or hole in a chosen unit and reads which
// scene change or fall comes of it. An exit takes two steps in a fixed order: frame() lets the
// player notice the marker and ask for the door demo, then mDemo_Main() starts the demo, which
// fills in change_request and next_scene_no. The exit record and the two doors lead to scenes 7,
// 20 and 21, so the resulting scene number tells which record was used. The play only borrows the
// door array from the fixture, so TearDown takes the pointer away again. The hole and secret base
// tests call the player's functions directly instead.
class PlayerForward : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        common_data.structure_exit_door_data = {7, 2, 0, 0, {100, 0, 200}, 0, 1};
        doors_[0] = {20, 0, 0, 0, {1, 2, 3}, 0, 1};
        doors_[1] = {21, 0, 0, 0, {4, 5, 6}, 0, 1};
        play()->door_info = doors_;
        play()->door_info_count = 2;
        // A set flag keeps holes from swallowing the player, so each test starts with it clear.
        common_data.reset_scold_flag = 0;
    }
    void TearDown() override {
        play()->door_info = nullptr;
        play()->door_info_count = 0;
        field_.reset();
        Rig::TearDown();
    }
    // A waiting player in the middle of unit (5, 5), facing +z (unit (5, 6) ahead).
    Player_actor* waiting() {
        // Units are 40 wide, so 5 x 40 + 20 = 220 is the middle of unit 5 on both axes.
        Player_actor* p = make_player(0, {220.0f, 0.0f, 220.0f});
        for (s32 f = 0; f < 8 && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        // Both angles are turned together, here and in the tests, so that body and movement agree
        // on which unit lies ahead.
        p->actor.world.angle.y = p->actor.shape_info.rot.y = 0;
        return p;
    }
    std::unique_ptr<FieldBuilder> field_;
    Door_data doors_[2];
};

TEST_F(PlayerForward, TheItemAheadAndItsPosition) {
    field_->item(5, 6, 0x2201);
    Player_actor* p = waiting();
    frame(p);
    EXPECT_EQ(p->forward_item, 0x2201);
    // The point looked at is 20 ahead of the player: 220 + 20 = 240, just where unit (5, 6)
    // begins.
    EXPECT_NEAR(p->forward_pos.z, 240.0f, 0.01f);
    EXPECT_NEAR(p->forward_pos.x, 220.0f, 0.01f);
    p->actor.world.angle.y = p->actor.shape_info.rot.y = 0x4000;  // unit (6, 5) ahead: empty
    frame(p);
    EXPECT_EQ(p->forward_item, 0);
}

TEST_F(PlayerForward, TheExitMarkerAsksEveryFrameUntilTheDoorDemoStarts) {
    field_->item(5, 6, 0x4080);
    Player_actor* p = waiting();
    // Without mDemo_Main() the request is never granted, so the play stays untouched however many
    // frames ask.
    for (s32 f = 0; f < 3; f++) {
        frame(p);
        EXPECT_EQ(play()->change_request, 0) << "only the demo asks for the change";
    }
    mDemo_Main(play());
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
    EXPECT_EQ(play()->next_scene_no, 7) << "through the scene's way back out";
    EXPECT_EQ(p->goto_music_pending, 1);
    EXPECT_TRUE(p->request_pending) << "the door walks the player in";
}

TEST_F(PlayerForward, NumberedMarkersLeadToTheSceneDoors) {
    field_->item(5, 6, 0x4001);
    Player_actor* p = waiting();
    frame(p);
    mDemo_Main(play());
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
    // The low digit of the marker picks the door: 0x4001 is entry 1, which leads to scene 21.
    EXPECT_EQ(play()->next_scene_no, 21);
}

// The shop floors (30, 36-40) change scene as soon as the wipe ends, the
// room music playing on; other scenes go through the ordinary door change.
// Either way the wipe must still start.
class PlayerForwardScene : public PlayerForward, public ::testing::WithParamInterface<std::pair<s32, s32>> {};

TEST_P(PlayerForwardScene, NumberedMarkersChangeByTheSceneKind) {
    const auto [scene, request] = GetParam();
    // The scene number lives in the global save data, so it is set before the player looks ahead
    // and put back to 0 at the end.
    Save_Set(scene_no, scene);
    field_->item(5, 6, 0x4001);
    Player_actor* p = waiting();
    frame(p);
    mDemo_Main(play());
    EXPECT_EQ(play()->change_request, request);
    EXPECT_EQ(play()->next_scene_no, 21);
    EXPECT_EQ(play()->wipe_state, 0) << "the wipe is left to start on the request";
    // Called by hand to show that the pending request is enough to set off the wipe.
    Game_play_fbdemo_wipe_proc(play());
    EXPECT_NE(play()->wipe_state, 0) << "the wipe starts";
    play()->change_request = 0;
    play()->wipe_state = 0;
    Save_Set(scene_no, 0);
}

// The values sit on both sides of each boundary: 29 and 30, 35 and 36, 40 and 41.
INSTANTIATE_TEST_SUITE_P(Scenes, PlayerForwardScene,
                         ::testing::Values(std::pair<s32, s32>{29, PLAY_REQUEST_DOOR},
                                           std::pair<s32, s32>{30, PLAY_REQUEST_NEXT_GOTO},
                                           std::pair<s32, s32>{35, PLAY_REQUEST_DOOR},
                                           std::pair<s32, s32>{36, PLAY_REQUEST_NEXT_GOTO},
                                           std::pair<s32, s32>{40, PLAY_REQUEST_NEXT_GOTO},
                                           std::pair<s32, s32>{41, PLAY_REQUEST_DOOR}));

TEST_F(PlayerForward, NothingInTheTitleDemoOrWhileAChangeIsUnderWay) {
    Player_actor* p = waiting();
    // Laid only after waiting() has run its frames, so no exit request can be left over from
    // settling.
    field_->item(5, 6, 0x4001);
    mDemo_Init(play());
    play()->change_request = PLAY_REQUEST_DOOR;
    // No door record leads to 99, so finding it unchanged proves that nothing wrote a destination.
    play()->next_scene_no = 99;
    frame(p);
    mDemo_Main(play());
    EXPECT_EQ(play()->next_scene_no, 99);
    // With the earlier change cleared, only the title demo is left to hold the exit back.
    play()->change_request = 0;
    mEv_SetTitleDemo(1);
    frame(p);
    mDemo_Main(play());
    // Switched off before the check, so the global flag does not reach later tests.
    mEv_SetTitleDemo(0);
    EXPECT_EQ(play()->next_scene_no, 99);
}

TEST_F(PlayerForward, StairsInAHouseRoomOnlyFromTheSlope) {
    field_->id(0x6000);
    field_->item(5, 6, 0x4000);
    Player_actor* p = waiting();
    frame(p);
    mDemo_Main(play());
    EXPECT_EQ(play()->change_request, 0) << "flat unit: the stairs do nothing";
    // On flat ground the stair marker 0x4000 is refused while the exit marker 0x4080 is accepted,
    // so the slope matters to the stairs alone.
    EXPECT_EQ(Player_actor_check_bg_for_next_goto(p, 0x4000), 0);
    EXPECT_EQ(Player_actor_check_bg_for_next_goto(p, 0x4080), 1);
    // The slope goes under the player in unit (5, 5); the stair marker stays in the unit ahead.
    field_->set(5, 5, terrain_test::unit(7, 1, 0, 0, 2, 2));
    EXPECT_EQ(Player_actor_check_bg_for_next_goto(p, 0x4000), 1);
    frame(p);
    mDemo_Main(play());
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
    EXPECT_EQ(play()->next_scene_no, 20);
}

TEST_F(PlayerForward, HolesSwallowOnlyWhereTheActionAllowsIt) {
    struct Case {
        const char* name;
        u16 item;
        bool reset;
        s32 action;  // the action running
        bool falls;
    };
    const Case cases[] = {
        {"hole 141 in Wait", 141, false, mPlayer_INDEX_WAIT, true},
        {"hole 145 in Wait", 145, false, mPlayer_INDEX_WAIT, true},
        {"146 is no hole", 146, false, mPlayer_INDEX_WAIT, false},
        {"140 is no hole", 140, false, mPlayer_INDEX_WAIT, false},
        {"unsaved reset", 143, true, mPlayer_INDEX_WAIT, false},
        {"a tool stroke", 143, false, 38, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's hole is removed before the new player settles, since he would
        // otherwise be swallowed during those frames.
        field_->item(5, 5, 0);
        Player_actor* p = waiting();
        field_->item(5, 5, c.item);
        common_data.reset_scold_flag = c.reset ? 1 : 0;
        // The action number is simply overwritten, so the check sees action 38 without that action
        // ever being run.
        p->main_index = c.action;
        p->request_priority = 0;
        // Called outside a whole frame, so the request is still pending and its values can be
        // read.
        Player_actor_check_forward(p, play());
        EXPECT_EQ(p->request_pending && p->requested_main_index == 124, c.falls);
        if (c.falls) {
            EXPECT_EQ(p->request_priority, 26);
            EXPECT_EQ(p->request.data.pass.floats[0], 220.0f);
            EXPECT_EQ(p->request.data.pass.floats[2], 220.0f);
        }
        common_data.reset_scold_flag = 0;
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

TEST_F(PlayerForward, TheSecretBaseDoorLeavesAWayBack) {
    Player_actor* p = waiting();
    Save_Set(scene_no, 9);
    p->actor.world.position = {300.0f, 10.0f, 400.0f};
    p->actor.shape_info.rot.y = 0x4000;  // facing +x: the way back is 40 behind
    s32 done = 0;
    Player_actor_set_nextgoto_info_type2(p, 1, &done);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(play()->next_scene_no, 52);
    // SetUp filled this same record with a way back to scene 7; the call must replace it with the
    // scene being left, 9, and a spot at x 300 - 40 = 260.
    const Door_data& back = common_data.structure_exit_door_data;
    EXPECT_EQ(back.next_scene, 9);
    EXPECT_EQ(back.pos[0], 260);
    EXPECT_EQ(back.pos[1], 10);
    EXPECT_EQ(back.pos[2], 400);
    EXPECT_EQ(back.door_actor, 0x5827);
    EXPECT_EQ(back.wipe_type, 1);
    // Done already: nothing happens again.
    play()->next_scene_no = 0;
    // done is still 1 from the first call, and that alone must keep the destination at 0.
    Player_actor_set_nextgoto_info_type2(p, 1, &done);
    EXPECT_EQ(play()->next_scene_no, 0);
    Save_Set(scene_no, 0);
}

}  // namespace
