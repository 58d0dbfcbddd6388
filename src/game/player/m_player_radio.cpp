// The radio exercise: where the exercise music plays, the sub stick's
// gestures of the last frames are kept in a ring of eight commands and matched
// against the eighteen moves; a match starts the move, whose animation keeps
// time with the music by the sound system's own frame counter. A gesture made
// near the end of a move chains the next one.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/furniture/ac_my_room.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include "pc_main.h"

#include <cstring>

namespace {

// Marks a ring entry without a gesture. Zero cannot serve for this, because 0 is a real command in
// many of the sequences below.
constexpr u8 kNone = 255;
// Must stay a power of two, since indices are wrapped with kRing - 1 as a mask, and at least
// eight, the length of the two longest sequences.
constexpr s32 kRing = 8;
// A command held this many frames is written again, so a long hold counts
// as a new gesture step.
constexpr u8 kRepeatWrite = 50;
// Events whose running shrine gathering allows the exercise outdoors.
constexpr s32 kEventMorning = 35;
constexpr s32 kEventSummer = 13;
constexpr u32 kShrineBlock = 0x4;
// A move with a continuation waits this long (lowered before each check) for it.
constexpr f32 kContinuationWait = 6.0f;
// Counted in animation frames back from the end of the move.
constexpr f32 kChainWindow = 24.0f;
// Caps the catching up after a long pause, so the animation does not leap ahead.
constexpr u32 kMaxSoundFrames = 5;

const cKF_FrameControl& body(const Player_actor* player) { return player->body_skeleton.frame_ctrl; }

// Where the exercise music stands as a move starts and ends, so the log
// shows her moves keeping time with it.
void log_move(const Player_actor* player, s32 move, const char* what) {
    Na_radio_counter counter{};
    // A nonzero result means no exercise music is playing, and the counter then holds nothing
    // worth logging.
    if (sAdos_GetRadioCounter(&counter) != 0) {
        pc_log("[PC] player: exercise move %d %s, no exercise music\n", (int)move, what);
        return;
    }
    pc_log("[PC] player: exercise move %d %s at music section %d, %.2f, tempo %d, speed %.2f\n", (int)move, what,
           (int)counter.section, (double)counter.fraction, (int)counter.tempo, (double)body(player).speed);
}

}  // namespace

// ---- the moves --------------------------------------------------------------------------
const u8 Player_actor_radio_exercise_command_key_data_type1[] = {6, 0, 3};
// Each sequence is stored oldest gesture first, while the check reads it from the back. This one
// and the next are the same five gestures in opposite order.
const u8 Player_actor_radio_exercise_command_key_data_type2_1[] = {1, 4, 3, 5, 2};
const u8 Player_actor_radio_exercise_command_key_data_type2_2[] = {2, 5, 3, 4, 1};
const u8 Player_actor_radio_exercise_command_key_data_type3[] = {3, 0, 3};
const u8 Player_actor_radio_exercise_command_key_data_type4_1_1[] = {5, 0, 5};
// Ends like the move before it but begins with 7 instead of 5. The two are separate moves here and
// share animation 148; the other pairs up to type 6 are built alike.
const u8 Player_actor_radio_exercise_command_key_data_type4_1_2[] = {7, 0, 5};
const u8 Player_actor_radio_exercise_command_key_data_type4_2_1[] = {4, 0, 4};
const u8 Player_actor_radio_exercise_command_key_data_type4_2_2[] = {8, 0, 4};
const u8 Player_actor_radio_exercise_command_key_data_type5_1_1[] = {2, 0, 2};
const u8 Player_actor_radio_exercise_command_key_data_type5_1_2[] = {1, 0, 2};
const u8 Player_actor_radio_exercise_command_key_data_type5_2_1[] = {1, 0, 1};
const u8 Player_actor_radio_exercise_command_key_data_type5_2_2[] = {2, 0, 1};
const u8 Player_actor_radio_exercise_command_key_data_type6_1_1[] = {8, 0, 8};
const u8 Player_actor_radio_exercise_command_key_data_type6_1_2[] = {4, 0, 8};
const u8 Player_actor_radio_exercise_command_key_data_type6_2_1[] = {7, 0, 7};
const u8 Player_actor_radio_exercise_command_key_data_type6_2_2[] = {5, 0, 7};
// The third to seventh gestures are exactly those of type 2_2, so that move is recognised one
// gesture before this one is complete. Type 7_2 contains type 2_1 in the same way. The
// continuation table exists for this overlap.
const u8 Player_actor_radio_exercise_command_key_data_type7_1[] = {6, 8, 2, 5, 3, 4, 1, 7};
const u8 Player_actor_radio_exercise_command_key_data_type7_2[] = {6, 7, 1, 4, 3, 5, 2, 8};

// The move number is the index into this table and the four after it, so their order must agree.
// The request carries the same number.
const u8* const command_key_p_data[mPlayer_RADIO_EXERCISE_MOVES] = {
    Player_actor_radio_exercise_command_key_data_type1,      Player_actor_radio_exercise_command_key_data_type2_1,
    Player_actor_radio_exercise_command_key_data_type2_2,    Player_actor_radio_exercise_command_key_data_type3,
    Player_actor_radio_exercise_command_key_data_type4_1_1,  Player_actor_radio_exercise_command_key_data_type4_1_2,
    Player_actor_radio_exercise_command_key_data_type4_2_1,  Player_actor_radio_exercise_command_key_data_type4_2_2,
    Player_actor_radio_exercise_command_key_data_type5_1_1,  Player_actor_radio_exercise_command_key_data_type5_1_2,
    Player_actor_radio_exercise_command_key_data_type5_2_1,  Player_actor_radio_exercise_command_key_data_type5_2_2,
    Player_actor_radio_exercise_command_key_data_type6_1_1,  Player_actor_radio_exercise_command_key_data_type6_1_2,
    Player_actor_radio_exercise_command_key_data_type6_2_1,  Player_actor_radio_exercise_command_key_data_type6_2_2,
    Player_actor_radio_exercise_command_key_data_type7_1,    Player_actor_radio_exercise_command_key_data_type7_2,
};
// These must equal the lengths of the sequences above, since the check has no other bound when
// reading them.
const s32 total_command_key_element_data[mPlayer_RADIO_EXERCISE_MOVES] = {3, 5, 5, 3, 3, 3, 3, 3, 3,
                                                                          3, 3, 3, 3, 3, 3, 3, 8, 8};
// Move 1 may grow into 17 and move 2 into 16; -1 means there is nothing to wait for.
const s32 continue_command_data[mPlayer_RADIO_EXERCISE_MOVES] = {-1, 17, 16, -1, -1, -1, -1, -1, -1,
                                                                 -1, -1, -1, -1, -1, -1, -1, -1, -1};
const s32 anime_index_data[mPlayer_RADIO_EXERCISE_MOVES] = {144, 145, 146, 147, 148, 148, 149, 149, 150,
                                                            150, 151, 151, 152, 152, 153, 153, 154, 155};
// These are factors on the music's rate, not final speeds. Moves 8 to 11 run at half the pace of
// the others.
const f32 l_radio_exercise_anime_speed[mPlayer_RADIO_EXERCISE_MOVES] = {
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

// ---- where and whether ------------------------------------------------------------------
s32 Player_actor_Check_InBlockRadioExercise(Player_actor* player) {
    // Indoors the room's own radio must be playing the exercise music.
    if (common_data.field_type != 0) return aMR_RadioBgmNow() ? 1 : 0;
    // Outdoors, one of the two events has to be in place, and the player must also stand in the
    // shrine's own block. A failed block lookup counts as no.
    if (!mEv_check_status(kEventMorning, mEv_STATUS_PLACE) && !mEv_check_status(kEventSummer, mEv_STATUS_PLACE)) {
        return 0;
    }
    s32 shrine_x = 0, shrine_z = 0;
    if (!mFI_BlockKind2BkNum(&shrine_x, &shrine_z, kShrineBlock)) return 0;
    s32 bx = 0, bz = 0;
    if (!mFI_Wpos2BlockNum(&bx, &bz, player->actor.world.position)) return 0;
    return bx == shrine_x && bz == shrine_z ? 1 : 0;
}

s32 Player_actor_Check_AbleRadioExercise(Player_actor* player) {
    // Adds to the place check that no item is being handed over; recording gestures needs the
    // place check alone.
    return Player_actor_Check_InBlockRadioExercise(player) && !mPlib_Check_now_handin_item() ? 1 : 0;
}

// ---- the gesture ring -------------------------------------------------------------------
void Player_actor_Set_RadioExerciseCommandRingBuffer(Player_actor* player, u8 command) {
    // The ring grows downwards: the index points at the newest entry, and older ones follow at
    // rising positions. After slot 0 the next write goes to slot 7.
    const s32 newest = player->radio_exercise_command_index & (kRing - 1);
    // An unchanged command is only counted, so holding a gesture fills one slot. After the write,
    // 50 repeats are counted, and the next one is written again. kNone is written on every call,
    // so one idle frame breaks a sequence and eight in a row empty the ring.
    if (command == kNone || command != player->radio_exercise_command[newest] ||
        player->radio_exercise_same_count >= kRepeatWrite) {
        const s32 slot = (newest + kRing - 1) & (kRing - 1);
        player->radio_exercise_command_index = slot;
        player->radio_exercise_command[slot] = command;
        player->radio_exercise_same_count = 0;
    } else {
        player->radio_exercise_same_count++;
    }
}

void Player_actor_Set_RadioExerciseCommand(Player_actor* player, Game_play* play, s32 force_none) {
    u8 command = kNone;
    // Outside the exercise area kNone is still recorded, so gestures begun there cannot complete a
    // move later.
    if (!force_none && Player_actor_Check_InBlockRadioExercise(player)) {
        const s32 code = Player_actor_CheckController_forRadio_exercise(play);
        command = code < 0 ? kNone : static_cast<u8>(code);
    }
    Player_actor_Set_RadioExerciseCommandRingBuffer(player, command);
}

// Returns the matching move, or -1. wait may be null and is written only on a match. No sequence
// is the tail of another, so at most one can match the ring and the order of the search does not
// matter.
s32 Player_actor_Check_radio_exercise_command(const Player_actor* player, s32 recognised, f32* wait) {
    // A move that may be continued lets only its continuation replace it.
    s32 only = -1;
    // The range test also covers -1, meaning nothing recognised yet, which leaves all moves open.
    // With move 1 recognised, only 17 is looked for.
    if (recognised >= 0 && recognised < mPlayer_RADIO_EXERCISE_MOVES) only = continue_command_data[recognised];
    const s32 newest = player->radio_exercise_command_index & (kRing - 1);
    for (s32 move = 0; move < mPlayer_RADIO_EXERCISE_MOVES; move++) {
        if (only >= 0 && move != only) continue;
        const s32 n = total_command_key_element_data[move];
        const u8* sequence = command_key_p_data[move];
        bool match = true;
        for (s32 k = 0; k < n && match; k++) {
            // k counts back from the newest gesture while the sequence is read from its last
            // element. For 6, 0, 3 the newest entry must be 3, the one before it 0 and the one
            // before that 6, with no gap between them.
            const u8 entry = player->radio_exercise_command[(newest + k) & (kRing - 1)];
            match = entry != kNone && entry == sequence[n - 1 - k];
        }
        if (!match) continue;
        if (wait != nullptr) *wait = continue_command_data[move] >= 0 ? kContinuationWait : 0.0f;
        return move;
    }
    return -1;
}

s32 Player_actor_CheckAndRequest_main_radio_exercise_all(Player_actor* player, Game_play* play, s32 no_request) {
    // Leaving the area returns before the timer is touched, so a waiting move is neither counted
    // down nor started.
    if (!Player_actor_Check_InBlockRadioExercise(player)) return 0;
    f32& timer = player->radio_exercise_wait_timer;
    // After move 2 sets the timer to 6, the next five calls see 5 down to 1 and still accept move
    // 16. The sixth sees 0 and requests move 2 itself.
    timer = timer - 1.0f < 0.0f ? 0.0f : timer - 1.0f;
    s32& next = player->radio_exercise_next_index;
    f32 wait = 0.0f;
    const s32 move = Player_actor_Check_radio_exercise_command(player, next, &wait);
    // With nothing recognised, any match is taken; after that, only while the timer runs. A move
    // without a continuation sets the timer to 0 and so cannot be replaced by later gestures.
    if (move >= 0 && (next < 0 || timer > 0.0f)) {
        next = move;
        timer = wait;
    }
    // With no_request set, the move is only remembered and its timer counted, which is how a
    // running move collects its successor.
    if (no_request || next < 0 || timer > 0.0f) return 0;
    // A move started from here begins at speed 0 and gathers pace; a chained one is given the
    // speed of the move before it.
    return Player_actor_request_main_radio_exercise_all(play, next, 4, 0.0f);
}

s32 Player_actor_request_main_radio_exercise_all(Game_play* play, s32 move, s32 priority, f32 speed) {
    // Asked before the request data is touched, so a refused request leaves the data of one
    // already standing as it was.
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_RADIO_EXERCISE, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.radio_exercise.move = move;
    player->request.data.radio_exercise.speed = speed;
    Player_actor_request_main_index(play, mPlayer_INDEX_RADIO_EXERCISE, priority);
    return 1;
}

// ---- Radio_exercise -----------------------------------------------------------------------
void Player_actor_setup_main_Radio_exercise(Player_actor* player, Game_play* play) {
    const Player_request_radio_exercise req = player->request.data.radio_exercise;
    // A move number out of range falls back to move 0, which keeps the table lookups below within
    // bounds.
    const s32 move = req.move >= 0 && req.move < mPlayer_RADIO_EXERCISE_MOVES ? req.move : 0;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    player->main_data.radio_exercise.move = move;
    player->main_data.radio_exercise.first_frame = 1;
    // The remembered move is used up by starting this one. Left in place, it would be taken for
    // the successor and chained again at the end.
    player->radio_exercise_next_index = -1;
    player->radio_exercise_wait_timer = 0.0f;
    const s32 anime = anime_index_data[move];
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.0f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
    // Replaces the 0 given to the animation setup with the requested speed: 0 for a fresh start,
    // or the previous move's speed so that a chain runs on without a halt.
    player->body_skeleton.frame_ctrl.speed = req.speed;
    player->part_skeleton.frame_ctrl.speed = req.speed;
    Player_actor_setup_main_Base(player, play);
    log_move(player, move, "starts");
}

void Player_actor_settle_main_Radio_exercise(Player_actor*, Game_play*) {}

s32 Player_actor_CulcAnimation_Radio_exercise(Player_actor* player, Game_play*) {
    Na_radio_counter counter{};
    // Tempo sets the rate: 100 gives 1.2. Without music, or with a tempo of zero or less, the rate
    // is 0.5, so the move still gets to its end.
    f32 rate = sAdos_GetRadioCounter(&counter) == 0 ? 0.012f * counter.tempo : 0.0f;
    if (rate <= 0.0f) rate = 0.5f;
    // The counter is unsigned and may wrap; the difference is the true count
    // of sound frames in between.
    u32 elapsed = sAdo_GetSoundFrameCounter() - player->old_sound_frame_counter;
    if (elapsed > kMaxSoundFrames) elapsed = kMaxSoundFrames;
    // Scaling by the sound frames passed lets the animation keep up when a game frame takes
    // longer: two of them double the rate. A count of 0 leaves the rate as it is instead of
    // stopping the move.
    if (elapsed != 0) rate *= static_cast<f32>(elapsed);
    const s32 move = player->main_data.radio_exercise.move;
    const f32 factor = move >= 0 && move < mPlayer_RADIO_EXERCISE_MOVES ? l_radio_exercise_anime_speed[move] : 0.5f;
    f32 speed = player->body_skeleton.frame_ctrl.speed;
    // The speed is eased towards the target rather than set to it, so changes in tempo or frame
    // time do not jerk the animation. At tempo 100, one sound frame and factor 0.5, the target is
    // 0.6.
    add_calc2(&speed, factor * rate, 0.3f, 0.5f);
    player->body_skeleton.frame_ctrl.speed = speed;
    player->part_skeleton.frame_ctrl.speed = speed;
    // The speed is set afresh each frame, so the end is reported as soon as
    // it is reached rather than after a held frame.
    return Player_actor_CulcAnimation_Base(player) == cKF_STATE_STOPPED ? 1 : 0;
}

void Player_actor_request_proc_index_fromRadio_exercise(Player_actor* player, Game_play* play, s32 ended) {
    Player_main_radio_exercise& run = player->main_data.radio_exercise;
    const f32 f = body(player).current;
    const f32 end = body(player).end;
    // Once set, accepting stays set for the rest of the move. For an animation ending at frame 100
    // it begins at frame 76; gestures before that enter the ring but are not yet matched.
    if (!run.accepting && f >= end - kChainWindow) run.accepting = 1;
    if (run.accepting) Player_actor_CheckAndRequest_main_radio_exercise_all(player, play, 1);
    // Settling comes first and returns, so the next state is requested on a later call at the
    // earliest, when the move's own priority no longer stands in the way. The half frame of margin
    // lets this happen just before the end.
    if (!run.settled) {
        if (f >= end - 0.5f) {
            Player_actor_SettleRequestMainIndexPriority(player);
            Player_actor_Set_status_for_bee(player, 1);
            run.settled = 1;
        }
        return;
    }
    if (!ended) return;
    log_move(player, run.move, "ends");
    const s32 next = player->radio_exercise_next_index;
    // A successor still waiting for its continuation is not started here. It is left to the wait
    // state, with its timer kept.
    if (next >= 0 && next < mPlayer_RADIO_EXERCISE_MOVES && player->radio_exercise_wait_timer <= 0.0f) {
        Player_actor_request_main_radio_exercise_all(play, next, 4, body(player).speed);
    } else {
        // Wait keeps the gestures and the recognised move.
        Player_actor_request_main_wait_all(play, 4, -5.0f, 4);
    }
}

void Player_actor_main_Radio_exercise(Player_actor* player, Game_play* play) {
    // The first frame records kNone instead of the stick, which breaks the sequence that started
    // this move so that it cannot match a second time.
    Player_actor_Set_RadioExerciseCommand(player, play, player->main_data.radio_exercise.first_frame);
    player->main_data.radio_exercise.first_frame = 0;
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    // The result is held until the last call of the frame, so the position, collision and item are
    // up to date before another state is requested.
    const s32 ended = Player_actor_CulcAnimation_Radio_exercise(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    Player_actor_request_proc_index_fromRadio_exercise(player, play, ended);
}
