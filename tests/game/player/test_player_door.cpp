// The scene seams: coming out of a door waits for the door demo, starts where
// the entry says and hands over to Return_outdoor or the payment message,
// freeing the demo queue; walking in through a door follows the root motion
// to the door at the player's own height; knocking first knocks twice and
// asks for the same door again without pushing aside a stronger request;
// the lighthouse switch; and a scene change that never comes is given up.
#include "player_rig.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "pc_main.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace player_rig;

// The positional sounds the player makes, with the rig frame they came in.
namespace {
std::vector<std::pair<s32, u16>> sounds;
s32 sound_frame = 0;
}  // namespace

namespace {

class PlayerDoor : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        common_data.payment_kind = 0;
        sounds.clear();
        sound_frame = 0;
        fx_sound_listener = [](u16 num) { sounds.push_back({sound_frame, num}); };
        const std::pair<s32, s16> lengths[] = {{13, 40}, {57, 40}, {58, 36}, {59, 30}, {117, 30}, {143, 30}};
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
    }
    void TearDown() override {
        common_data.payment_kind = 0;
        Rig::TearDown();
    }
    // One frame of the scene: the demo queue chooses among last frame's
    // requests, then the player runs.
    void scene_frame(Player_actor* p) {
        mDemo_Main(play());
        mDemo_stock_clear();
        frame(p);
        sound_frame++;
    }
    Player_actor* waiting(xyz_t pos = {100.0f, 0.0f, 100.0f}) {
        Player_actor* p = make_player(0, pos);
        for (s32 f = 0; f < 8 && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        EXPECT_EQ(p->main_index, mPlayer_INDEX_WAIT);
        return p;
    }
    f32 anime_frame(Player_actor* p) { return p->body_skeleton.frame_ctrl.current; }
    Door_data* door_label(Player_actor* p) {
        return reinterpret_cast<Door_data* (*)(Game_play*)>(p->entry_table[36])(play());
    }
};

// ---- Outdoor ----------------------------------------------------------------------------

TEST_F(PlayerDoor, OutdoorWaitsForItsDemoAndStartsWhereTheEntrySays) {
    struct Case {
        s16 arg;
        s32 anime;
        f32 start;
    };
    // The creation argument picks (1, 0), (0, 0) or (0, 1).
    const Case cases[] = {{1, 57, 1.0f}, {2, 57, 25.0f}, {3, 58, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        Player_actor* p = make_player(c.arg);
        frame(p);
        frame(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_OUTDOOR);
        EXPECT_EQ(p->body_anime_index, c.anime);
        EXPECT_EQ(anime_frame(p), c.start);
        // No demo chosen yet: nothing moves, however long.
        for (s32 f = 0; f < 20; f++) frame(p);
        EXPECT_EQ(anime_frame(p), c.start);
        EXPECT_EQ(mPlib_check_player_outdoor_start(play()), 0);
        // The queue chooses the player's door demo; the frame that finds it
        // only notes it.
        scene_frame(p);
        EXPECT_EQ(mDemo_Check(mDemo_TYPE_OUTDOOR, &p->actor), 1);
        EXPECT_EQ(mPlib_check_player_outdoor_start(play()), 1);
        EXPECT_EQ(anime_frame(p), c.start);
        // The push-out shape stands where the animation has the player.
        p->actor.world.position.x += 30.0f;
        scene_frame(p);
        EXPECT_EQ(anime_frame(p), c.start + 0.5f);
        EXPECT_EQ(p->stand_pipe.attribute.center.x, static_cast<s16>(p->actor.world.position.x));
        EXPECT_EQ(p->stand_pipe.attribute.center.z, static_cast<s16>(p->actor.world.position.z));
        mDemo_End(&p->actor);
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

TEST_F(PlayerDoor, OutdoorEndsInReturnOutdoorOrThePaymentAndFreesTheDemoQueue) {
    struct Case {
        u8 payment_kind;
        s32 next, priority;
    };
    const Case cases[] = {{0, mPlayer_INDEX_RETURN_OUTDOOR, 45}, {2, 106, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payment_kind);
        common_data.payment_kind = c.payment_kind;
        Player_actor* p = make_player(1);
        frame(p);
        frame(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_OUTDOOR);
        scene_frame(p);  // the demo is found
        // go_out_o1 from frame 1 to 40 at half speed: 78 frames, and the
        // end shows in the frame after.
        s32 f = 0, filed = 0;
        while (f < 200 && filed == 0) {
            scene_frame(p);
            f++;
            if (p->request_pending) filed = f;
        }
        EXPECT_EQ(filed, 79);
        EXPECT_EQ(p->requested_main_index, c.next);
        EXPECT_EQ(p->request_priority, c.priority);
        if (c.next == mPlayer_INDEX_RETURN_OUTDOOR) {
            EXPECT_EQ(p->request.data.timed.next_main_index, mPlayer_INDEX_WAIT);
            EXPECT_EQ(p->request.data.timed.duration, 3.0f);
            EXPECT_EQ(p->request.data.timed.morph, 0.0f);
        }
        EXPECT_EQ(mDemo_CheckDemo(), 1) << "the door demo runs while the player walks out";
        scene_frame(p);
        EXPECT_EQ(p->main_index, c.next);
        EXPECT_EQ(mDemo_CheckDemo(), 0) << "leaving Outdoor ends its demo";
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

// ---- Door -------------------------------------------------------------------------------

TEST_F(PlayerDoor, DoorWalksToTheDoorAtTheOwnHeightAndStaysUntilTheSceneGoes) {
    for (const s32 flag : {0, 1}) {
        SCOPED_TRACE(flag);
        Player_actor* p = waiting({100.0f, 20.0f, 100.0f});
        Door_data door{};
        door.arg = 0x5852;  // a shop: no knock
        const xyz_t at = {130.0f, 80.0f, 160.0f};
        const f32 own = p->actor.world.position.y;
        ASSERT_TRUE(mPlib_request_main_door_type1(play(), &at, 0x4000, flag, &door));
        EXPECT_EQ(p->request.data.door.pos.y, own) << "the player's own height";
        EXPECT_EQ(door_label(p), nullptr) << "not in Door yet";
        frame(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_DOOR);
        EXPECT_EQ(p->body_anime_index, flag ? 59 : 13);
        EXPECT_EQ(p->actor.world.angle.y, 0x4000);
        EXPECT_EQ(door_label(p), &door);
        // The root motion carries the player onto the door; nothing ends
        // Door but the scene.
        for (s32 f = 0; f < 120; f++) frame(p);
        EXPECT_EQ(p->main_index, mPlayer_INDEX_DOOR);
        EXPECT_EQ(p->request_pending, 0);
        EXPECT_NEAR(p->actor.world.position.x, 130.0f, 0.5f);
        EXPECT_NEAR(p->actor.world.position.z, 160.0f, 0.5f);
        EXPECT_EQ(p->actor.world.position.y, own);
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

// A refused scene change gives up after half a minute, once, into Wait.
TEST_F(PlayerDoor, DoorAndInvadeGiveUpOnASceneThatNeverGoes) {
    struct Case {
        const char* name;
        s32 index;
        const char* said;
    };
    const Case cases[] = {
        {"door", mPlayer_INDEX_DOOR, "walked through a door"},
        {"invade", mPlayer_INDEX_INVADE, "waited for the scene to be left"},
    };
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player_actor* p = waiting();
        Door_data door{};
        door.arg = 0x5852;
        const xyz_t at = {120.0f, 0.0f, 100.0f};
        if (c.index == mPlayer_INDEX_DOOR) {
            ASSERT_TRUE(mPlib_request_main_door_type1(play(), &at, 0, 0, &door));
        } else {
            mPlib_request_main_invade_type1(play());
        }
        frame(p);
        ASSERT_EQ(p->main_index, c.index);
        testing::internal::CaptureStdout();
        s32 f = 1, filed = 0;
        while (f < 2000 && filed == 0) {
            frame(p);
            f++;
            if (p->request_pending) filed = f;
        }
        EXPECT_EQ(filed, 1801);
        EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_WAIT);
        EXPECT_EQ(p->request_priority, 1);
        EXPECT_EQ(p->request.data.wait.morph, -5.0f);
        frame(p);
        frame(p);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(p->main_index, mPlayer_INDEX_WAIT);
        const size_t at_line = out.find(c.said);
        EXPECT_NE(at_line, std::string::npos) << out;
        EXPECT_EQ(out.find("did not change", at_line + 1), out.rfind("did not change")) << "one line";
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
    g_pc_verbose = verbose;
}

// ---- Knock_door ---------------------------------------------------------------------------

TEST_F(PlayerDoor, AKnockKnocksTwiceAndAsksForTheSameDoorAgain) {
    Player_actor* p = waiting();
    Door_data door{};
    door.arg = 0x5000;  // a villager's house
    const xyz_t at = {110.0f, 50.0f, 130.0f};
    ASSERT_TRUE(mPlib_request_main_door_type1(play(), &at, 0x1234, 1, &door));
    Player_request_door asked{};
    std::memcpy(&asked, &p->request.data.door, sizeof(asked));
    sounds.clear();
    sound_frame = 0;
    scene_frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_KNOCK_DOOR);
    EXPECT_EQ(p->request_priority, 38);
    EXPECT_EQ(p->body_anime_index, 117);
    EXPECT_EQ(p->main_data.knock_door.req.next_main_index, mPlayer_INDEX_DOOR);
    // knock1 from frame 1 at half speed, advanced in the setup frame (0)
    // too: frame 13 in frame 23, frame 20 in 37; its end (30) in 57 shows
    // in 58, whose request is there after it.
    s32 filed = 0;
    while (sound_frame < 120 && filed == 0) {
        scene_frame(p);
        if (p->request_pending) filed = sound_frame;
    }
    EXPECT_EQ(sounds, (std::vector<std::pair<s32, u16>>{{23, 330}, {37, 330}}));
    EXPECT_EQ(filed, 59);
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_DOOR);
    EXPECT_EQ(p->request_priority, 39);
    EXPECT_EQ(std::memcmp(&p->request.data.door, &asked, sizeof(asked)), 0) << "the same bytes";
    EXPECT_EQ(p->request.door_label, &door);
    EXPECT_NEAR(p->actor.world.position.x, 110.0f, 0.5f) << "stepped to the door";
    EXPECT_NEAR(p->actor.world.position.z, 130.0f, 0.5f);
    scene_frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_DOOR) << "not knocked at again";
    EXPECT_EQ(p->actor.world.angle.y, 0x1234);
    EXPECT_EQ(door_label(p), &door);
    EXPECT_EQ(p->body_anime_index, 59);
}

TEST_F(PlayerDoor, AKnocksEndLeavesAStrongerPendingRequestAlone) {
    Player_actor* p = waiting();
    Door_data door{};
    door.arg = 0x5000;
    const xyz_t at = {110.0f, 0.0f, 130.0f};
    ASSERT_TRUE(mPlib_request_main_door_type1(play(), &at, 0, 0, &door));
    frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_KNOCK_DOOR);
    // A request the dispatch cannot set up stays pending through the knock.
    Player_actor_request_main_index(play(), mPlayer_MAIN_INDEX_NUM, 43);
    p->request.data.timed = {7, 2.0f, 3.0f};
    for (s32 f = 0; f < 80; f++) frame(p);
    EXPECT_EQ(p->requested_main_index, mPlayer_MAIN_INDEX_NUM);
    EXPECT_EQ(p->request_priority, 43);
    EXPECT_EQ(p->request.data.timed.duration, 2.0f) << "its values untouched";
    EXPECT_EQ(p->main_index, mPlayer_INDEX_KNOCK_DOOR);
}

// ---- a building's door demo -------------------------------------------------------------------

// The building asks for its door demo with the player standing at its door,
// facing it (here in the intro's demo wait); the demo takes him through: at
// once where no knock is wanted, after the knock where one is, and the Door
// action then names the building, which opens on it.
TEST_F(PlayerDoor, ADoorDemoWalksThePlayerThroughKnockingFirstWhereWanted) {
    struct Case {
        const char* name;
        s32 kind;
        u16 building;
        bool intro;
        bool knock;
    };
    const Case cases[] = {
        {"a shop's door", mDemo_TYPE_DOOR, 0x5852, false, false},
        {"a villager's house", mDemo_TYPE_DOOR, 0x5000, false, true},
        {"the new house in the intro", mDemo_TYPE_DOOR2, 0x5800, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.intro) mEv_SetFirstIntro();
        Player_actor* p = waiting({300.0f, 0.0f, 340.0f});
        p->actor.shape_info.rot.y = p->actor.world.angle.y = static_cast<s16>(0xA000);
        mPlib_request_main_demo_wait_type1(play(), 0, nullptr);
        frame(p);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_DEMO_WAIT);
        Actor building{};
        building.fg_name = c.building;
        building.world.position = {280.0f, 0.0f, 300.0f};
        Actor_info_part_new(&play_->actor_info, &building, ACTOR_PART_ITEM);
        mDemo_Request(c.kind, &building, nullptr);
        std::vector<s32> actions;
        for (s32 f = 0; f < 120 && p->main_index != mPlayer_INDEX_DOOR; f++) {
            scene_frame(p);
            if (actions.empty() || actions.back() != p->main_index) actions.push_back(p->main_index);
        }
        // The demo is chosen and asks in the same frame, before the player runs.
        const std::vector<s32> want = c.knock ? std::vector<s32>{mPlayer_INDEX_KNOCK_DOOR, mPlayer_INDEX_DOOR}
                                              : std::vector<s32>{mPlayer_INDEX_DOOR};
        EXPECT_EQ(actions, want);
        EXPECT_EQ(door_label(p), reinterpret_cast<Door_data*>(&building)) << "the building's own walk";
        EXPECT_EQ(p->actor.world.angle.y, static_cast<s16>(0xA000)) << "through the door as he faced it";
        EXPECT_NEAR(p->actor.world.position.x, 300.0f, 0.5f);
        EXPECT_NEAR(p->actor.world.position.z, 340.0f, 0.5f);
        // Walking through, he is not asked again.
        for (s32 f = 0; f < 10; f++) scene_frame(p);
        EXPECT_EQ(p->main_index, mPlayer_INDEX_DOOR);
        EXPECT_EQ(p->request_pending, 0);
        mDemo_End(&building);
        Actor_info_part_delete(&play_->actor_info, &building);
        Actor_info_delete(&play_->actor_info, &p->actor, play());
        mEv_UnSetFirstIntro();
    }
}

// ---- Switch_on_lighthouse --------------------------------------------------------------------

TEST_F(PlayerDoor, TheLighthouseSwitchIsReachedAtTheOwnHeight) {
    Player_actor* p = waiting({100.0f, 10.0f, 100.0f});
    const f32 own = p->actor.world.position.y;
    const xyz_t at = {140.0f, own + 90.0f, 80.0f};
    mPlib_request_main_switch_on_lighthouse_type1(play(), &at, 0x4000);
    ASSERT_EQ(p->requested_main_index, mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE);
    EXPECT_EQ(p->request.data.lighthouse.pos.y, own);
    EXPECT_EQ(p->request.data.lighthouse.angle, 0x4000);
    frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE);
    EXPECT_EQ(p->body_anime_index, 143);
    EXPECT_EQ(p->actor.world.angle.y, 0x4000);
    // The blend into light_on1 (9 at half speed) holds it at frame 1 for
    // 18 frames; then 58 frames to its end (30), shown in the frame after.
    s32 f = 1, filed = 0, started = 0;
    while (f < 120 && filed == 0) {
        frame(p);
        f++;
        if (started == 0 && mPlib_check_player_actor_start_switch_on_lighthouse(play())) started = f;
        if (p->request_pending) filed = f;
    }
    EXPECT_EQ(started, 19);
    EXPECT_EQ(filed, 77);
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(p->request_priority, 1);
    EXPECT_EQ(p->request.data.wait.morph, -5.0f);
    EXPECT_NEAR(p->actor.world.position.x, 140.0f, 0.5f);
    EXPECT_NEAR(p->actor.world.position.z, 80.0f, 0.5f);
    EXPECT_EQ(p->actor.world.position.y, own);
    p->actor.world.angle.y = 0;
    frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(p->actor.world.angle.y, 0x4000) << "the settle faces the switch";
}

// ---- the library's slots ----------------------------------------------------------------------

TEST_F(PlayerDoor, TheSlotsFileTheActionsWithTheLibrarysValues) {
    Player_actor* p = waiting();
    mPlib_request_main_invade_type1(play());
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_INVADE);
    EXPECT_EQ(p->request_priority, 2);
    frame(p);
    for (s32 f = 0; f < 30; f++) frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_INVADE) << "no end of its own";
    EXPECT_EQ(p->body_anime_index, 0);
    // A stronger request still takes the player.
    mPlib_request_main_outdoor_type1(play(), 0, 1);
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_OUTDOOR);
    EXPECT_EQ(p->request.data.outdoor.a, 0);
    EXPECT_EQ(p->request.data.outdoor.b, 1);
    EXPECT_EQ(p->request_priority, 43);
    frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_OUTDOOR);
    // Door through the second entry: refused below 19 while Outdoor stands at 43.
    Door_data door{};
    const xyz_t at = {1.0f, 2.0f, 3.0f};
    mPlib_request_main_door_type2(play(), &at, 7, 1, &door);
    EXPECT_EQ(p->request_pending, 0);
}

}  // namespace
