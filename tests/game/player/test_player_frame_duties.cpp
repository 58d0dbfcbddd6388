// The player's duties outside its actions, through whole frames: the D-pad
// steps of the two camera indexes within 0-2 with their sounds (silent at the
// ends), refused in other actions, in scenes that do not allow it, in the
// title demo and where the radio exercise needs the stick; the colour flash
// timer that wraps at 79.68 and stops on a frame without a request; and the
// net's correction cleared each frame.
#include "player_rig.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"

#include <memory>
#include <string>
#include <vector>

using namespace player_rig;

namespace duties_fake {
bool listening = false;
std::vector<u16> system_sounds;
}  // namespace duties_fake

extern "C" void __real__Z16sAdo_SysTrgStartt(u16 sound);
extern "C" void __wrap__Z16sAdo_SysTrgStartt(u16 sound) {
    if (duties_fake::listening && (sound == 1037 || sound == 1038)) duties_fake::system_sounds.push_back(sound);
    __real__Z16sAdo_SysTrgStartt(sound);
}

namespace {

constexpr u16 kUp = 0x0008, kDown = 0x0004, kRight = 0x0002, kLeft = 0x0001;

class PlayerFrameDuties : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        saved_field_ = g_fdinfo;
        field_ = std::make_unique<mFM_field_info>();
        field_->field_id = 0x4000;  // a player's room
        g_fdinfo = field_.get();
        duties_fake::system_sounds.clear();
        duties_fake::listening = true;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        camera().normal_index[0] = camera().normal_index[1] = 1;
    }
    void TearDown() override {
        duties_fake::listening = false;
        gamePT->pads[0].pressed.button = 0;
        mEv_SetTitleDemo(0);
        common_data.field_type = 0;
        g_fdinfo = saved_field_;
        Rig::TearDown();
    }
    Camera2& camera() { return play()->camera; }
    // One frame with these buttons newly pressed.
    void press(u16 buttons) {
        gamePT->pads[0].pressed.button = buttons;
        frame(player_);
        gamePT->pads[0].pressed.button = 0;
    }
    std::unique_ptr<mFM_field_info> field_;
    mFM_field_info* saved_field_ = nullptr;
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerFrameDuties, DpadStepsTheCameraIndexesWithinTheirRange) {
    struct Step {
        u16 buttons;
        s32 first, second;
        std::vector<u16> sounds;
    };
    // From (1, 1), one frame each.
    const Step steps[] = {
        {kUp, 0, 1, {1037}},
        {kUp, 0, 1, {}},  // at 0 up is refused and silent
        {kDown, 1, 1, {1038}},
        {kDown, 2, 1, {1038}},
        {kDown, 2, 1, {}},  // at 2 down is refused and silent
        {kUp | kDown, 1, 1, {1037}},  // up wins; down is not tried
        {kRight, 1, 0, {1037}},
        {kRight, 1, 0, {}},
        {kLeft, 1, 1, {1037}},
        {kLeft, 1, 2, {1037}},
        {kLeft, 1, 2, {}},
        {kRight | kLeft, 1, 1, {1037}},  // right wins
        {kUp | kRight, 0, 0, {1037, 1037}},  // both indexes in one frame
        {kUp | kRight, 0, 0, {}},
        {kDown | kLeft, 1, 1, {1038, 1037}},
        {0, 1, 1, {}},
    };
    s32 n = 0;
    for (const Step& s : steps) {
        duties_fake::system_sounds.clear();
        press(s.buttons);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
        EXPECT_EQ(camera().normal_index[0], s.first) << "step " << n;
        EXPECT_EQ(camera().normal_index[1], s.second) << "step " << n;
        EXPECT_EQ(duties_fake::system_sounds, s.sounds) << "step " << n;
        n++;
    }
}

TEST_F(PlayerFrameDuties, TheCameraStaysWhereTheStepsAreRefused) {
    struct Case {
        const char* what;
        u16 field_id;
        s32 main_index;
        bool title_demo;
        bool radio_place;
        bool moves;
    };
    const Case cases[] = {
        {"standing in a room", 0x4000, 7, false, false, true},
        {"walking in another house", 0x6000, 8, false, false, true},
        {"running", 0x4000, 9, false, false, true},
        {"dashing", 0x4000, 10, false, false, true},
        {"resting in bed", 0x4000, 28, false, false, true},
        {"seated", 0x4000, 36, false, false, true},
        {"the secret base's field", 0x5002, 7, false, false, false},
        {"the town", 0x0000, 7, false, false, false},
        {"lying down in bed", 0x4000, 27, false, false, false},
        {"pushing furniture", 0x4000, 21, false, false, false},
        {"the title demo", 0x4000, 7, true, false, false},
        {"the radio exercise can be done here", 0x4000, 7, false, true, false},
    };
    for (const Case& c : cases) {
        field_->field_id = c.field_id;
        mEv_SetTitleDemo(c.title_demo ? 1 : 0);
        // Indoors the exercise is possible while the room plays its music;
        // a room without a radio never does, so the town's rule is used.
        common_data.field_type = 0;
        common_data.event.today_count = c.radio_place ? 1 : 0;
        common_data.event.today[0].type = 35;
        common_data.event.today[0].status = 16;
        std::vector<mFM_block_info> blocks;
        u32 kinds[mFI_TOWN_BLOCKS];
        std::memcpy(kinds, mFI_town_block_kind, sizeof(kinds));
        if (c.radio_place) {
            blocks.resize(mFI_TOWN_BLOCKS);
            field_->block_info = blocks.data();
            field_->block_x_max = mFI_TOWN_BLOCKS_X;
            field_->block_z_max = mFI_TOWN_BLOCKS_Z;
            std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
            mFI_town_block_kind[0] = 0x4;
            player_->actor.world.position = {320.0f, 0.0f, 320.0f};
            ASSERT_TRUE(Player_actor_Check_AbleRadioExercise(player_)) << c.what;
        }
        player_->main_index = c.main_index;
        EXPECT_EQ(Player_actor_check_able_change_camera_normal_index(play()), c.moves ? 1 : 0) << c.what;
        camera().normal_index[0] = camera().normal_index[1] = 1;
        duties_fake::system_sounds.clear();
        gamePT->pads[0].pressed.button = kUp | kLeft;
        Player_actor_Set_Indoor_Camera_Index(player_, play());
        gamePT->pads[0].pressed.button = 0;
        EXPECT_EQ(camera().normal_index[0], c.moves ? 0 : 1) << c.what;
        EXPECT_EQ(camera().normal_index[1], c.moves ? 2 : 1) << c.what;
        EXPECT_EQ(duties_fake::system_sounds.size(), c.moves ? 2u : 0u) << c.what;
        field_->block_info = nullptr;
        std::memcpy(mFI_town_block_kind, kinds, sizeof(kinds));
        common_data.event.today_count = 0;
    }
    player_->main_index = mPlayer_INDEX_WAIT;
    mEv_SetTitleDemo(0);
}

// A scene without a player (yet) lets no one step the camera.
using PlayerFrameDutiesAbsent = Rig;
TEST_F(PlayerFrameDutiesAbsent, NoPlayerNoCameraSteps) {
    mFM_field_info room{};
    room.field_id = 0x4000;
    mFM_field_info* saved = g_fdinfo;
    g_fdinfo = &room;
    EXPECT_EQ(Player_actor_check_able_change_camera_normal_index(play()), 0);
    EXPECT_EQ(mPlib_check_able_change_camera_normal_index(0.0f), 0);
    g_fdinfo = saved;
}

TEST_F(PlayerFrameDuties, TheColourFlashRunsWhileAskedForAndWrapsAt7968) {
    std::vector<f32> timers;
    for (s32 f = 0; f < 170; f++) {
        mPlib_Set_change_color_request();
        frame(player_);
        ASSERT_TRUE(player_->change_color_flag) << f;
        EXPECT_FALSE(player_->change_color_request) << "taken each frame";
        timers.push_back(player_->change_color_timer);
    }
    for (s32 f = 0; f < 170; f++) EXPECT_EQ(timers[f], static_cast<f32>(f % 80)) << f;
    // One frame without a request stops it; the next request starts again at 0.
    frame(player_);
    EXPECT_FALSE(player_->change_color_flag);
    mPlib_Set_change_color_request();
    frame(player_);
    EXPECT_TRUE(player_->change_color_flag);
    EXPECT_EQ(player_->change_color_timer, 0.0f);
    mPlib_Set_change_color_request();
    frame(player_);
    EXPECT_EQ(player_->change_color_timer, 1.0f);
    // The wrap comes at 79.68 itself, not at 80.
    for (auto [before, after] : {std::pair{78.6f, 79.6f}, std::pair{78.7f, 0.0f}}) {
        player_->change_color_timer = before;
        mPlib_Set_change_color_request();
        frame(player_);
        EXPECT_FLOAT_EQ(player_->change_color_timer, after) << before;
    }
}

TEST_F(PlayerFrameDuties, TheNetsCorrectionIsClearedEachFrame) {
    player_->net_correct_set = 1;
    frame(player_);
    EXPECT_EQ(player_->net_correct_set, 0);
    EXPECT_EQ(Player_actor_check_cancel_event_without_priority(play()), 0);
}

}  // namespace
