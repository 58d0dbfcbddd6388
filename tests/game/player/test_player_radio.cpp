// The radio exercise: where it may be done, the ring of stick gestures with
// its 50-frame repeat, the eighteen moves and the continuation window, the
// move's speed from the music's tempo and the sound frames elapsed (also
// across the counter's wrap), and whole moves played frame by frame with a
// gesture too early, a gesture chaining the next move and the way back to Wait.
#include "player_rig.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "sound/s_audio.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace player_rig;

namespace radio_fake {
bool on = false;          // the fakes below answer instead of the real services
bool room_radio = false;  // the room's radio plays the exercise music
s32 counter_result = -1;  // what the exercise music's position query returns
f32 tempo = 0.0f;
bool real_counter = false;  // the sequencer's own counter answers
u32 sound_frames = 0;
}  // namespace radio_fake

extern "C" s32 __real__Z15aMR_RadioBgmNowv();
extern "C" s32 __wrap__Z15aMR_RadioBgmNowv() {
    return radio_fake::on ? (radio_fake::room_radio ? 1 : 0) : __real__Z15aMR_RadioBgmNowv();
}
extern "C" s32 __real__Z21sAdos_GetRadioCounterP16Na_radio_counter(Na_radio_counter* counter);
extern "C" s32 __wrap__Z21sAdos_GetRadioCounterP16Na_radio_counter(Na_radio_counter* counter) {
    if (!radio_fake::on || radio_fake::real_counter)
        return __real__Z21sAdos_GetRadioCounterP16Na_radio_counter(counter);
    if (radio_fake::counter_result == 0) *counter = {3, 0.25f, static_cast<u16>(radio_fake::tempo)};
    return radio_fake::counter_result;
}
extern "C" u32 __real__Z25sAdo_GetSoundFrameCounterv();
extern "C" u32 __wrap__Z25sAdo_GetSoundFrameCounterv() {
    return radio_fake::on ? radio_fake::sound_frames : __real__Z25sAdo_GetSoundFrameCounterv();
}

namespace {

constexpr u8 kNone = 255;

// Sub stick positions that read as each command.
void stick(s32 command) {
    static const s16 angle[9] = {0, 0x4000, -0x4000, 0x7000, 0x6000, -0x6000, 0, 0x2000, -0x2000};
    sub_stick_value = command == 0 ? 0.0f : 0.9f;
    sub_stick_angle = angle[command];
}

class PlayerRadio : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        saved_field_ = g_fdinfo;
        std::memcpy(saved_kinds_, mFI_town_block_kind, sizeof(saved_kinds_));
        radio_fake::on = true;
        radio_fake::room_radio = true;
        radio_fake::counter_result = -1;
        radio_fake::tempo = 0.0f;
        radio_fake::sound_frames = 1000;
        common_data.field_type = 1;
        stick(0);
        Player_actor_Set_ItemNoSubmenu(0);
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        radio_fake::on = false;
        common_data.field_type = 0;
        common_data.event.today_count = 0;
        std::memcpy(mFI_town_block_kind, saved_kinds_, sizeof(saved_kinds_));
        g_fdinfo = saved_field_;
        stick(0);
        Rig::TearDown();
    }
    // A buffer of nothing, then the commands in order (the last is the newest).
    void fill(std::initializer_list<u8> commands) {
        std::memset(player_->radio_exercise_command, kNone, sizeof(player_->radio_exercise_command));
        player_->radio_exercise_command_index = 0;
        player_->radio_exercise_same_count = 0;
        for (u8 c : commands) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, c);
    }
    // Entry k of the buffer, 0 the newest.
    u8 entry(s32 k) const {
        return player_->radio_exercise_command[(player_->radio_exercise_command_index + k) % 8];
    }
    // A player frame with the stick held at one command; the sound counter
    // moves on by one frame.
    void frame_with(s32 command) {
        stick(command);
        radio_fake::sound_frames++;
        frame(player_);
    }
    const cKF_FrameControl& body() const { return player_->body_skeleton.frame_ctrl; }
    Player_actor* player_ = nullptr;
    mFM_field_info* saved_field_ = nullptr;
    u32 saved_kinds_[mFI_TOWN_BLOCKS] = {};
};

// ---- where the exercise can be done ------------------------------------------------------
TEST_F(PlayerRadio, OnlyByTheRoomsRadioOrAtTheShrineWhileItsGatheringRuns) {
    // A town of blocks with the shrine at (2, 3).
    auto field = std::make_unique<mFM_field_info>();
    std::vector<mFM_block_info> blocks(mFI_TOWN_BLOCKS);
    for (auto& b : blocks) b.bg_num = 0;
    field->block_info = blocks.data();
    field->block_x_max = mFI_TOWN_BLOCKS_X;
    field->block_z_max = mFI_TOWN_BLOCKS_Z;
    g_fdinfo = field.get();
    const xyz_t at_shrine = {2 * 640.0f + 320.0f, 0.0f, 3 * 640.0f + 320.0f};
    const xyz_t next_block = {3 * 640.0f + 320.0f, 0.0f, 3 * 640.0f + 320.0f};
    struct Case {
        const char* what;
        u8 field_type;
        bool radio;
        s32 event;
        s32 status;
        bool shrine;
        xyz_t pos;
        s32 possible;
    };
    const Case cases[] = {
        {"the room's radio plays the exercise", 1, true, -1, 0, false, at_shrine, 1},
        {"the room's radio plays something else", 1, false, 35, 16, true, at_shrine, 0},
        {"another interior, radio silent", 3, false, 35, 16, true, at_shrine, 0},
        {"morning exercise at the shrine", 0, false, 35, 16, true, at_shrine, 1},
        {"summer exercise at the shrine", 0, false, 13, 16, true, at_shrine, 1},
        {"the event runs without its gathering", 0, false, 35, 1 | 8, true, at_shrine, 0},
        {"another event's gathering", 0, false, 34, 16, true, at_shrine, 0},
        {"no event today", 0, false, -1, 0, true, at_shrine, 0},
        {"the next block", 0, false, 35, 16, true, next_block, 0},
        {"a town without a shrine", 0, false, 35, 16, false, at_shrine, 0},
    };
    for (const Case& c : cases) {
        common_data.field_type = c.field_type;
        radio_fake::room_radio = c.radio;
        common_data.event.today_count = c.event >= 0 ? 1 : 0;
        common_data.event.today[0].type = static_cast<u8>(c.event);
        common_data.event.today[0].status = static_cast<u8>(c.status);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        if (c.shrine) mFI_town_block_kind[3 * mFI_TOWN_BLOCKS_X + 2] = 0x4 | 0x100;
        player_->actor.world.position = c.pos;
        EXPECT_EQ(Player_actor_Check_InBlockRadioExercise(player_), c.possible) << c.what;
        EXPECT_EQ(Player_actor_Check_AbleRadioExercise(player_), c.possible) << c.what;
    }
    // The place allows it, but not with something in the hand.
    common_data.field_type = 1;
    radio_fake::room_radio = true;
    player_->held_item_kind = 12;
    EXPECT_TRUE(Player_actor_Check_InBlockRadioExercise(player_));
    EXPECT_FALSE(Player_actor_Check_AbleRadioExercise(player_));
    player_->held_item_kind = -1;
}

// ---- the gesture ring ----------------------------------------------------------------------
TEST_F(PlayerRadio, TheNewestSlotMovesBackAndAHoldIsWrittenAgainAfterFiftyFrames) {
    fill({});
    Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 3);
    EXPECT_EQ(player_->radio_exercise_command_index, 7) << "(0 + 7) mod 8";
    EXPECT_EQ(player_->radio_exercise_command[7], 3);
    for (s32 f = 1; f <= 50; f++) {
        Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 3);
        ASSERT_EQ(player_->radio_exercise_command_index, 7) << f;
        ASSERT_EQ(player_->radio_exercise_same_count, f);
    }
    // The 51st repeat is a new entry of the same command.
    Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 3);
    EXPECT_EQ(player_->radio_exercise_command_index, 6);
    EXPECT_EQ(player_->radio_exercise_same_count, 0);
    for (s32 f = 0; f < 8; f++) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 3);
    EXPECT_EQ(entry(0), 3);
    EXPECT_EQ(entry(1), 3);
    EXPECT_EQ(entry(2), kNone);
    // Nothing is written every time, however often it comes.
    Player_actor_Set_RadioExerciseCommandRingBuffer(player_, kNone);
    Player_actor_Set_RadioExerciseCommandRingBuffer(player_, kNone);
    EXPECT_EQ(player_->radio_exercise_command_index, 4);
    // Eight new entries go once round the ring.
    for (u8 c = 1; c <= 8; c++) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, c);
    EXPECT_EQ(player_->radio_exercise_command_index, 4);
    for (s32 k = 0; k < 8; k++) EXPECT_EQ(entry(k), 8 - k);
}

TEST_F(PlayerRadio, EachMoveMatchesItsOwnGestureOnly) {
    const std::vector<u8> sequences[18] = {
        {6, 0, 3}, {1, 4, 3, 5, 2}, {2, 5, 3, 4, 1}, {3, 0, 3}, {5, 0, 5}, {7, 0, 5},
        {4, 0, 4}, {8, 0, 4},       {2, 0, 2},       {1, 0, 2}, {1, 0, 1}, {2, 0, 1},
        {8, 0, 8}, {4, 0, 8},       {7, 0, 7},       {5, 0, 7}, {6, 8, 2, 5, 3, 4, 1, 7}, {6, 7, 1, 4, 3, 5, 2, 8},
    };
    for (s32 move = 0; move < 18; move++) {
        const std::vector<u8>& seq = sequences[move];
        std::memset(player_->radio_exercise_command, kNone, 8);
        player_->radio_exercise_command_index = 0;
        // Older entries before the gesture do not matter.
        if (seq.size() < 8) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 6);
        for (u8 c : seq) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, c);
        f32 wait = -1.0f;
        EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, -1, &wait), move) << move;
        EXPECT_EQ(wait, move == 1 || move == 2 ? 6.0f : 0.0f) << move;
        EXPECT_EQ(total_command_key_element_data[move], static_cast<s32>(seq.size()));
        EXPECT_EQ(anime_index_data[move], move < 4 ? 144 + move : move < 16 ? 148 + (move - 4) / 2 : 154 + move - 16);
        EXPECT_EQ(l_radio_exercise_anime_speed[move], move >= 8 && move <= 11 ? 0.25f : 0.5f);
        // Without its newest element, or with the oldest broken, it is no match.
        std::memset(player_->radio_exercise_command, kNone, 8);
        for (size_t i = 0; i + 1 < seq.size(); i++) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, seq[i]);
        EXPECT_NE(Player_actor_Check_radio_exercise_command(player_, -1, &wait), move) << move << " cut short";
        std::memset(player_->radio_exercise_command, kNone, 8);
        Player_actor_Set_RadioExerciseCommandRingBuffer(player_, seq[0] == 1 ? 2 : 1);
        for (size_t i = 1; i < seq.size(); i++) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, seq[i]);
        EXPECT_NE(Player_actor_Check_radio_exercise_command(player_, -1, &wait), move) << move << " first step wrong";
    }
    // A gap of nothing inside a gesture breaks it.
    fill({6, kNone, 0, 3});
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, -1, nullptr), -1);
    fill({6, 0, 3, kNone});
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, -1, nullptr), -1);
    // A recognised move with a continuation lets only the continuation match;
    // one without lets any move match.
    fill({6, 0, 3});
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, 1, nullptr), -1);
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, 0, nullptr), 0);
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, 17, nullptr), 0);
    fill({6, 7, 1, 4, 3, 5, 2, 8});
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, 1, nullptr), 17);
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, 2, nullptr), -1) << "2 continues only into 16";
    // Holding the stick for 60 frames gives two entries of it, so a gesture of
    // the same direction twice still needs the rest between.
    fill({3});
    for (s32 f = 1; f < 60; f++) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 3);
    EXPECT_EQ(entry(0), 3);
    EXPECT_EQ(entry(1), 3);
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, -1, nullptr), -1);
    Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 0);
    Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 3);
    EXPECT_EQ(Player_actor_Check_radio_exercise_command(player_, -1, nullptr), 3);
}

// The gesture 1 4 3 5 2 waits six checks for its continuation: an 8 that
// completes 6 7 1 4 3 5 2 8 within five checks starts move 17 at once,
// later it is too late and move 1 starts.
TEST_F(PlayerRadio, AContinuationMustComeWithinFiveChecks) {
    for (s32 eight_at = 2; eight_at <= 9; eight_at++) {
        player_->request_pending = 0;
        player_->request_priority = 0;
        player_->radio_exercise_next_index = -1;
        player_->radio_exercise_wait_timer = 0.0f;
        fill({6, 7, 1, 4, 3, 5, 2});
        s32 requested_at = 0;
        for (s32 check = 1; check <= 9 && requested_at == 0; check++) {
            if (check == eight_at) Player_actor_Set_RadioExerciseCommandRingBuffer(player_, 8);
            if (Player_actor_CheckAndRequest_main_radio_exercise_all(player_, play(), 0)) requested_at = check;
            if (check == 1) {
                EXPECT_EQ(player_->radio_exercise_next_index, 1);
                EXPECT_EQ(player_->radio_exercise_wait_timer, 6.0f);
            }
        }
        ASSERT_TRUE(player_->request_pending) << eight_at;
        EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_RADIO_EXERCISE);
        EXPECT_EQ(player_->request_priority, 4);
        EXPECT_EQ(player_->request.data.radio_exercise.speed, 0.0f);
        if (eight_at <= 6) {
            EXPECT_EQ(player_->request.data.radio_exercise.move, 17) << eight_at;
            EXPECT_EQ(requested_at, eight_at);
        } else {
            EXPECT_EQ(player_->request.data.radio_exercise.move, 1) << eight_at;
            EXPECT_EQ(requested_at, 7) << "six checks after the one that recognised it";
        }
    }
    // A player busy at a higher priority refuses the move.
    player_->request_pending = 0;
    player_->request_priority = 4;
    EXPECT_FALSE(Player_actor_request_main_radio_exercise_all(play(), 3, 4, 0.0f));
    EXPECT_FALSE(player_->request_pending);
    EXPECT_TRUE(Player_actor_request_main_radio_exercise_all(play(), 3, 5, 0.0f));
    EXPECT_TRUE(player_->request_pending);
    // Told not to request, it only recognises; away from the exercise nothing.
    player_->request_pending = 0;
    player_->request_priority = 0;
    player_->radio_exercise_next_index = -1;
    fill({6, 0, 3});
    EXPECT_FALSE(Player_actor_CheckAndRequest_main_radio_exercise_all(player_, play(), 1));
    EXPECT_EQ(player_->radio_exercise_next_index, 0);
    EXPECT_FALSE(player_->request_pending);
    player_->radio_exercise_next_index = -1;
    radio_fake::room_radio = false;
    EXPECT_FALSE(Player_actor_CheckAndRequest_main_radio_exercise_all(player_, play(), 0));
    EXPECT_EQ(player_->radio_exercise_next_index, -1);
}

// ---- the move's speed ------------------------------------------------------------------------
TEST_F(PlayerRadio, TheSpeedFollowsTheTempoAndTheSoundFramesElapsed) {
    struct Case {
        const char* what;
        s32 result;
        f32 tempo;
        u32 old_counter, counter;
        s32 move;
        f32 target;
    };
    const Case cases[] = {
        {"one sound frame", 0, 100.0f, 500, 501, 0, 0.5f * 1.2f},
        {"three sound frames", 0, 100.0f, 500, 503, 0, 0.5f * 3.6f},
        {"a quarter-speed move", 0, 50.0f, 500, 504, 8, 0.25f * 0.6f * 4},
        {"five frames", 0, 50.0f, 500, 505, 8, 0.25f * 0.6f * 5},
        {"six frames count as five", 0, 50.0f, 500, 506, 8, 0.25f * 0.6f * 5},
        {"far behind, five", 0, 50.0f, 500, 90000, 8, 0.25f * 0.6f * 5},
        {"the counter stood still", 0, 50.0f, 500, 500, 8, 0.25f * 0.6f},
        {"no exercise music", -1, 50.0f, 500, 502, 8, 0.25f * 0.5f * 2},
        {"a tempo of 0", 0, 0.0f, 500, 502, 8, 0.25f * 0.5f * 2},
        {"wrapped by one frame", 0, 50.0f, 0xFFFFFFFFu, 0, 8, 0.25f * 0.6f},
        {"wrapped by three frames", 0, 50.0f, 0xFFFFFFFEu, 1, 8, 0.25f * 0.6f * 3},
        {"wrapped, far behind", 0, 50.0f, 0xFFFFFF00u, 0x100, 8, 0.25f * 0.6f * 5},
    };
    for (const Case& c : cases) {
        player_->main_data.radio_exercise.move = c.move;
        radio_fake::counter_result = c.result;
        radio_fake::tempo = c.tempo;
        radio_fake::sound_frames = c.counter;
        player_->old_sound_frame_counter = c.old_counter;
        player_->body_skeleton.frame_ctrl.speed = 0.0f;
        player_->part_skeleton.frame_ctrl.speed = 0.0f;
        player_->body_skeleton.frame_ctrl.mode = cKF_FRAMECONTROL_REPEAT;
        Player_actor_CulcAnimation_Radio_exercise(player_, play());
        // Eased from 0 by 0.3 of the way, at most 0.5 a frame.
        const f32 expected = std::fmin(0.3f * c.target, 0.5f);
        EXPECT_NEAR(player_->body_skeleton.frame_ctrl.speed, expected, 1e-5f) << c.what;
        EXPECT_EQ(player_->part_skeleton.frame_ctrl.speed, player_->body_skeleton.frame_ctrl.speed) << c.what;
    }
    // Held at the target it stays there; a fast target is approached by 0.5 a frame.
    radio_fake::counter_result = 0;
    radio_fake::tempo = 100.0f;
    player_->main_data.radio_exercise.move = 0;
    for (auto [start, expected] : {std::pair{0.6f, 0.6f}, std::pair{0.0f, 0.5f}}) {
        radio_fake::sound_frames = 10;
        player_->old_sound_frame_counter = start == 0.0f ? 5 : 9;  // target 3.0 or 0.6
        player_->body_skeleton.frame_ctrl.speed = start;
        Player_actor_CulcAnimation_Radio_exercise(player_, play());
        EXPECT_NEAR(player_->body_skeleton.frame_ctrl.speed, expected, 1e-6f);
    }
}

// The speed follows the tempo of the exercise music that the sequencer plays.
TEST_F(PlayerRadio, TheSpeedFollowsTheSequencersExerciseMusic) {
    const u8 kept_handle = sou_now_bgm_handle;
    group_* kept = AG.groups_p[1];
    const group_ kept_record = AG.groups[1];
    sou_now_bgm_handle = 1;
    AG.groups_p[1] = &AG.groups[1];
    AG.groups[1].flags |= 1;
    AG.groups[1].tick_count = 800;
    AG.groups[1].tempo = 100 * 48;
    radio_fake::real_counter = true;
    struct Case {
        u16 seq;
        f32 target;  // move 0, one sound frame
    } cases[] = {{322, 0.5f * 1.2f}, {321, 0.5f * 0.5f}};
    for (const Case& c : cases) {
        AG.groups[1].seq_no = c.seq;
        player_->main_data.radio_exercise.move = 0;
        radio_fake::sound_frames = 501;
        player_->old_sound_frame_counter = 500;
        player_->body_skeleton.frame_ctrl.speed = 0.0f;
        Player_actor_CulcAnimation_Radio_exercise(player_, play());
        EXPECT_NEAR(player_->body_skeleton.frame_ctrl.speed, 0.3f * c.target, 1e-5f) << c.seq;
    }
    radio_fake::real_counter = false;
    AG.groups[1] = kept_record;
    AG.groups_p[1] = kept;
    sou_now_bgm_handle = kept_handle;
}

// ---- whole moves -------------------------------------------------------------------------------
TEST_F(PlayerRadio, AGestureInWaitStartsItsMoveAndTheMoveEndsInWaitKeepingTheBuffer) {
    // 6, rest, 3: move 0, requested in the frame of the 3 and started in the next.
    for (s32 c : {6, 0, 3}) frame_with(c);
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->request.data.radio_exercise.move, 0);
    frame_with(3);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_RADIO_EXERCISE);
    EXPECT_EQ(player_->body_anime_index, 144);
    EXPECT_EQ(player_->part_anime_index, 144);
    EXPECT_EQ(body().mode, cKF_FRAMECONTROL_STOP);
    EXPECT_EQ(entry(0), kNone) << "the move's first frame records nothing";
    EXPECT_EQ(player_->radio_exercise_next_index, -1);
    EXPECT_EQ(player_->request_priority, 20);
    // Played out without a new gesture: priority settled half a frame before
    // the end, then Wait with the buffer kept.
    s32 frames = 0;
    bool settled_before_end = false;
    while (player_->main_index == mPlayer_INDEX_RADIO_EXERCISE && frames < 400) {
        frame_with(0);
        frames++;
        if (player_->main_index == mPlayer_INDEX_RADIO_EXERCISE && player_->request_priority == 0 &&
            !player_->request_pending) {
            settled_before_end = true;
            EXPECT_GE(body().current, body().end - 0.5f);
            EXPECT_EQ(player_->bee_status, 1);
        }
    }
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT) << frames;
    EXPECT_TRUE(settled_before_end);
    // At speed 0.25 (no music, one sound frame a frame) the 51 frames take about 200.
    EXPECT_GT(frames, 180);
    EXPECT_LT(frames, 215);
    // Wait came with flag 4: its first frame recorded the stick, not nothing.
    EXPECT_EQ(entry(0), 0);
}

TEST_F(PlayerRadio, OnlyAGestureInTheLastTwentyFourFramesChainsTheNextMove) {
    struct Case {
        const char* what;
        f32 gesture_from;  // the gesture starts once the move is this close to its end
        std::vector<s32> gesture;
        s32 next_move;  // -1: back to Wait
    };
    const Case cases[] = {
        {"too early", 40.0f, {4, 0, 8}, -1},
        {"in the last 24 frames", 20.0f, {4, 0, 8}, 13},
        {"the first move again", 20.0f, {6, 0, 3}, 0},
    };
    for (const Case& c : cases) {
        player_->request_pending = 0;
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_radio_exercise_all(play(), 99, 4, 0.0f));
        frame_with(0);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_RADIO_EXERCISE) << c.what;
        EXPECT_EQ(player_->main_data.radio_exercise.move, 0) << "a move outside 0-17 plays move 0";
        EXPECT_EQ(player_->body_anime_index, 144);
        const f32 end = body().end;
        while (body().current < end - c.gesture_from) frame_with(0);
        for (s32 cmd : c.gesture) frame_with(cmd);
        // The move plays out; at its end it files what follows.
        s32 frames = 0;
        while (!player_->request_pending && frames < 400) {
            frame_with(0);
            frames++;
        }
        ASSERT_TRUE(player_->request_pending) << c.what;
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_RADIO_EXERCISE) << c.what;
        EXPECT_GE(body().current, end) << c.what << ": only at the end";
        EXPECT_EQ(player_->request_priority, 4);
        if (c.next_move >= 0) {
            ASSERT_EQ(player_->requested_main_index, mPlayer_INDEX_RADIO_EXERCISE) << c.what;
            EXPECT_EQ(player_->request.data.radio_exercise.move, c.next_move) << c.what;
        } else {
            ASSERT_EQ(player_->requested_main_index, mPlayer_INDEX_WAIT) << c.what;
            EXPECT_EQ(player_->request.data.wait.flag, 4);
        }
        frame_with(0);
        // Back to Wait for the next case.
        while (player_->main_index != mPlayer_INDEX_WAIT && frames < 800) {
            frame_with(0);
            frames++;
        }
    }
}

// The chain window, frame by frame at its two edges: it opens when the move
// is 24 animation frames from its end (not a hundredth of a frame before)
// and a gesture completed in the very frame the move ends still chains.
TEST_F(PlayerRadio, TheChainWindowOpensTwentyFourFramesFromTheEndAndLastsToTheEnd) {
    ASSERT_TRUE(Player_actor_request_main_radio_exercise_all(play(), 0, 4, 0.0f));
    frame_with(0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_RADIO_EXERCISE);
    Player_main_radio_exercise& run = player_->main_data.radio_exercise;
    cKF_FrameControl& fc = player_->body_skeleton.frame_ctrl;
    const f32 end = fc.end;
    ASSERT_GT(end, 30.0f);
    struct Case {
        const char* what;
        f32 frame;
        s32 ended;
        s32 accepting_after;
        s32 next_after;
    } cases[] = {
        {"just before the window", end - 24.01f, 0, 0, -1},
        {"its first frame", end - 24.0f, 0, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.accepting = 0;
        run.settled = 0;
        player_->radio_exercise_next_index = -1;
        player_->radio_exercise_wait_timer = 0.0f;
        fill({4, 0, 8});  // move 13's gesture, complete
        fc.current = c.frame;
        Player_actor_request_proc_index_fromRadio_exercise(player_, play(), c.ended);
        EXPECT_EQ(run.accepting, c.accepting_after);
        EXPECT_EQ(player_->radio_exercise_next_index, c.next_after);
    }
    // The last frame: settled, the gesture completed only now, the end
    // reached in this frame: the next move is filed.
    run.accepting = 1;
    run.settled = 1;
    player_->radio_exercise_next_index = -1;
    player_->request_pending = 0;
    player_->request_priority = 0;
    fill({4, 0, 8});
    fc.current = end;
    Player_actor_request_proc_index_fromRadio_exercise(player_, play(), 1);
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_RADIO_EXERCISE);
    EXPECT_EQ(player_->request.data.radio_exercise.move, 13);
}

TEST_F(PlayerRadio, AChainedMoveStartsAtTheSpeedTheLastOneEndedWith) {
    radio_fake::counter_result = 0;
    radio_fake::tempo = 80.0f;  // 0.96 a sound frame, 0.48 for move 0
    ASSERT_TRUE(Player_actor_request_main_radio_exercise_all(play(), 0, 4, 0.3f));
    frame_with(0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_RADIO_EXERCISE);
    while (body().current < body().end - 10.0f) frame_with(0);
    for (s32 cmd : {2, 0, 2}) frame_with(cmd);  // move 8
    s32 frames = 0;
    while (!player_->request_pending && frames < 200) {
        frame_with(0);
        frames++;
    }
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_RADIO_EXERCISE);
    EXPECT_EQ(player_->request.data.radio_exercise.move, 8);
    EXPECT_EQ(player_->request_priority, 4);
    EXPECT_NEAR(player_->request.data.radio_exercise.speed, 0.48f, 1e-3f);
    EXPECT_EQ(player_->request.data.radio_exercise.speed, body().speed);
    frame_with(0);
    ASSERT_EQ(player_->body_anime_index, 150);
    // Eased from the carried speed toward move 8's 0.24.
    EXPECT_NEAR(body().speed, 0.48f + (0.24f - 0.48f) * 0.3f, 1e-3f);
}

TEST_F(PlayerRadio, NothingIsRecordedOrStartedAwayFromTheMusic) {
    // Away from the music every frame records nothing.
    radio_fake::room_radio = false;
    for (s32 c : {6, 0, 3, 3}) frame_with(c);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    for (s32 k = 0; k < 4; k++) EXPECT_EQ(entry(k), kNone) << k;
    // The same with the music playing starts the move.
    radio_fake::room_radio = true;
    for (s32 c : {6, 0, 3, 3}) frame_with(c);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_RADIO_EXERCISE);
}

}  // namespace
