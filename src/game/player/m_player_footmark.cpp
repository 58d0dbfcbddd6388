// Footprints and ripples: the body animations whose feet touch the ground at
// fixed frames leave a footprint under the touching foot there (and let the
// caller play a footstep); every 8 frames a small effect at alternate feet
// shows as a ripple where the ground calls for one.
#include "m_player.h"

#include "actors/m_clip.h"
#include "frame/m_play.h"

namespace {
// Matches the body animation's current frame against a table of touch-down frames for each foot,
// and makes a footprint effect where one is met. The two Check functions look up the table by
// animation, MarkOnly places the prints and reports a touch, and Base1 and Base2 add the footstep
// to that. Ripples do not use the table: they run on a timer and a foot flag kept in the player.
struct Foot_frames {
    s16 anime;
    s16 right[6];  // -1 ends a list
    s16 left[6];
    // 0 keeps the prints of an animation but leaves out its footsteps.
    u8 sound;
};
// The animations with touch-downs; all others have none and no footsteps.
constexpr Foot_frames kFeet[] = {
    {1, {9, -1}, {1, -1}, 1},
    {3, {9, -1}, {1, -1}, 1},
    {4, {23, -1}, {15, -1}, 1},
    {5, {11, 24, -1}, {6, 17, -1}, 1},
    {7, {-1}, {9, 20, -1}, 0},
    {11, {26, -1}, {26, -1}, 1},
    {19, {9, -1}, {1, -1}, 1},
    {22, {-1}, {25, 43, -1}, 1},
    {23, {9, -1}, {6, -1}, 1},
    {30, {10, -1}, {7, -1}, 0},
    {31, {5, 23, -1}, {13, 29, -1}, 0},
    {42, {8, 28, 50, 71, 88, 111}, {19, 40, 61, 82, 101, -1}, 1},
    {43, {12, -1}, {6, -1}, 1},
    {44, {-1}, {7, -1}, 1},
    {45, {-1}, {7, -1}, 1},
    {50, {21, -1}, {5, 21, -1}, 1},
    {51, {16, -1}, {-1}, 1},
    {52, {6, -1}, {-1}, 1},
    {53, {6, -1}, {-1}, 1},
    {60, {5, 24, 37, -1}, {12, 33, -1}, 0},
    {61, {5, 40, -1}, {14, -1}, 0},
    {64, {-1}, {23, -1}, 1},
    {65, {31, -1}, {21, -1}, 1},
    {66, {17, -1}, {10, -1}, 0},
    {68, {-1}, {18, -1}, 1},
    {71, {-1}, {27, -1}, 1},
    {74, {13, 27, -1}, {9, 33, -1}, 1},
    {75, {-1}, {21, -1}, 1},
    {78, {13, 41, -1}, {10, 25, -1}, 0},
    {79, {14, 41, 51, -1}, {10, 23, 48, -1}, 0},
    {80, {13, 29, -1}, {10, 17, 35, -1}, 0},
    {84, {10, 22, -1}, {15, -1}, 1},
    {85, {15, 41, -1}, {10, 38, -1}, 1},
    {86, {13, 43, 51, -1}, {10, 27, 51, -1}, 0},
    {87, {12, -1}, {16, -1}, 0},
    {88, {33, 61, -1}, {30, 45, -1}, 0},
    {89, {21, 48, 58, -1}, {17, 30, 55, -1}, 0},
    {122, {9, -1}, {1, -1}, 1},
    {134, {9, -1}, {-1}, 1},
    {141, {5, 24, 37, -1}, {12, 33, -1}, 0},
};

// Null is a normal answer, both for an index out of range and for an animation without a row, so
// callers must test for it.
const Foot_frames* find(s32 anime) {
    if (anime < 0 || anime >= mPlayer_ANIME_NUM) return nullptr;
    for (const Foot_frames& f : kFeet) {
        if (f.anime == anime) return &f;
    }
    return nullptr;
}

s32 touches(const s16* list, f32 current, f32 speed, f32 end) {
    // The count is tested before the entry, because a full list has no -1: animation 42 has six
    // right-foot frames, and index 6 would read past the array. In a short list the zeros after
    // the -1 are never reached.
    for (s32 i = 0; i < 6 && list[i] != -1; i++) {
        if (Player_actor_Check_AnimationFrame_Common(current, speed, end, static_cast<f32>(list[i]))) return 1;
    }
    return 0;
}
}  // namespace

s32 Player_actor_Check_RightFootMark_AnimeFrame_fromAnimeIndex(s32 anime, f32 current, f32 speed, f32 end) {
    const Foot_frames* f = find(anime);
    return f != nullptr ? touches(f->right, current, speed, end) : 0;
}

s32 Player_actor_Check_LeftFootMark_AnimeFrame_fromAnimeIndex(s32 anime, f32 current, f32 speed, f32 end) {
    const Foot_frames* f = find(anime);
    return f != nullptr ? touches(f->left, current, speed, end) : 0;
}

// An animation without a row is silent.
u8 Player_actor_CheckAble_FootMark_Sound(Player_actor* player) {
    const Foot_frames* f = find(player->body_anime_index);
    return f != nullptr ? f->sound : 0;
}

// Returns whether a foot touched, not whether a print was made: with no_print set the effects are
// skipped, yet the result is still 1 and the caller can play the step.
s32 Player_actor_Set_FootMark_MarkOnly(Player_actor* player, Game_play* play, s32 no_print) {
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    const s32 anime = player->body_anime_index;
    const s16 attr = static_cast<s16>(Player_actor_Get_ground_attribute(player));
    const s32 right = Player_actor_Check_RightFootMark_AnimeFrame_fromAnimeIndex(anime, fc.current, fc.speed, fc.end);
    if (right && !no_print) {
        Player_actor_make_effect(play, 44, player->right_foot_pos, player->right_foot_angle.y, attr, 0);
    }
    const s32 left = Player_actor_Check_LeftFootMark_AnimeFrame_fromAnimeIndex(anime, fc.current, fc.speed, fc.end);
    if (left && !no_print) {
        Player_actor_make_effect(play, 44, player->left_foot_pos, player->left_foot_angle.y, attr, 0);
    }
    // Two feet touching together count as one: animation 11 has both at frame 26, which makes two
    // prints but a single footstep.
    return right || left ? 1 : 0;
}

void Player_actor_Set_FootMark_Base1(Player_actor* player, Game_play* play, s32 no_print, s32 mute) {
    // MarkOnly must stay first in this chain because it makes the prints; tested after mute, it
    // would be skipped and a muted walk would leave no marks.
    if (Player_actor_Set_FootMark_MarkOnly(player, play, no_print) && Player_actor_CheckAble_FootMark_Sound(player) &&
        !mute) {
        Player_actor_sound_FootStep2(player);
    }
}

// Differs from Base1 in that the caller chooses the sound and cannot mute it.
void Player_actor_Set_FootMark_Base2(Player_actor* player, Game_play* play, s32 no_print, u16 sound) {
    if (Player_actor_Set_FootMark_MarkOnly(player, play, no_print) && Player_actor_CheckAble_FootMark_Sound(player)) {
        Player_actor_sound_FootStep1(player, sound);
    }
}

// Both feet print where the action that ends is marked for it (Wait, Demo_wait).
void Player_actor_SetFootMark_for_settle_main(Player_actor* player, Game_play* play) {
    // No frame is checked here: both prints are made at once, wherever the animation stands.
    const s16 attr = static_cast<s16>(Player_actor_Get_ground_attribute(player));
    Player_actor_make_effect(play, 44, player->left_foot_pos, player->left_foot_angle.y, attr, 0);
    Player_actor_make_effect(play, 44, player->right_foot_pos, player->right_foot_angle.y, attr, 0);
}

void Player_actor_Set_ripple(Player_actor* player, Game_play* play) {
    // Leaves before the timer is touched, so the count just pauses while there is no effect clip.
    if (CLIP(CLIP_EFFECT) == nullptr) return;
    player->ripple_timer += 1.0f;
    // Counting from 0, seven calls return here and the eighth, at 8.0, makes the effect.
    if (player->ripple_timer < 8.0f) return;
    const s16 attr = static_cast<s16>(Player_actor_Get_ground_attribute(player));
    // The flag tells which foot came last: from 0 the left foot gets the effect and sets it, and
    // the next time the right foot gets it and clears it.
    if (player->ripple_left) {
        Player_actor_make_effect(play, 96, player->right_foot_pos, player->right_foot_angle.y, attr, 0);
        player->ripple_left = 0;
    } else {
        Player_actor_make_effect(play, 96, player->left_foot_pos, player->left_foot_angle.y, attr, 0);
        player->ripple_left = 1;
    }
    player->ripple_timer = 0.0f;
}
