// Small pieces the aquarium's fish families share: clamps, degree
// conversion, timers, and the steps several processes repeat.
#pragma once
#include "ac_museum_fish.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"

#include <cmath>

namespace mfish_util {

inline f32 min_f(f32 a, f32 b) { return a < b ? a : b; }
inline f32 max_f(f32 a, f32 b) { return a > b ? a : b; }
inline f32 fabs_f(f32 a) { return a < 0.0f ? -a : a; }
inline f32 clamp_f(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline s16 clamp_s(s32 v, s32 lo, s32 hi) { return static_cast<s16>(v < lo ? lo : (v > hi ? hi : v)); }
inline s32 abs_s(s32 v) { return v < 0 ? -v : v; }
// Degrees to an angle, truncated toward zero.
inline s16 deg(f32 d) { return static_cast<s16>(static_cast<s32>(182.04445f * d)); }

inline s16 new_timer(const Museum_Fish_Prv_data* fish) {
    return static_cast<s16>(fish->init.timer_base + static_cast<s32>(fqrand() * fish->init.timer_range));
}
inline f32& anim_speed(Museum_Fish_Prv_data* fish) { return fish->keyframe.skeleton_info.frame_ctrl.speed; }

// Whether a fish record's skeleton can be played and drawn.
bool kf_ready(const Museum_Fish_Keyframe* kf);
// Builds the fish's skeleton and starts its animation repeating at `speed`;
// a skeleton beyond the record's tables leaves the fish inert (logged).
void build_skeleton(Museum_Fish_Prv_data* fish, f32 speed);

// A new heading target left within 20 degrees of the heading is pushed to
// exactly 20 degrees on its own side.
inline void push_past_20(Museum_Fish_Prv_data* fish) {
    const s16 left = static_cast<s16>(fish->target_yaw - fish->angle.y);
    if (abs_s(left) <= 3639) fish->target_yaw = static_cast<s16>(fish->angle.y + (left > 0 ? 0xE38 : -0xE38));
}

// Eases the heading toward the target plus the sway; the rest is the yaw step.
inline void ease_yaw_sway(Museum_Fish_Prv_data* fish, f32 fraction, s16 max_step, s16 min_step) {
    const s16 t = static_cast<s16>(fish->target_yaw + static_cast<s32>(sin_s(fish->sway_phase) * fish->sway_amp));
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, t, fraction, max_step, min_step);
}

// A fast fish at a wall: heads 0x5000 off it on the side it already faces.
inline void off_wall(Museum_Fish_Prv_data* fish) {
    const s16 w = fish->wall_angle;
    fish->target_yaw = static_cast<s16>(static_cast<s16>(fish->angle.y - w) > 0 ? w + 0x5000 : w - 0x5000);
    fish->sway_amp = 0;
}

inline void set_turn_side(Museum_Fish_Prv_data* fish, bool positive) {
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    fish->flags |= positive ? MFISH_FLAG_TURN_POS : MFISH_FLAG_TURN_NEG;
}

// The heading target toward a, at most `range` off the heading.
inline void aim_within(Museum_Fish_Prv_data* fish, s16 a, s16 range) {
    const s16 d = static_cast<s16>(a - fish->angle.y);
    if (abs_s(d) < range) {
        fish->target_yaw = a;
    } else {
        fish->target_yaw = static_cast<s16>(fish->angle.y + (d > 0 ? range : -range));
    }
}

// A wall within 30 degrees ahead, or, failing that, the touched fish within
// 30 degrees ahead (`opposite` is the half turn the family adds).
bool facing_wall_or_touch(const Museum_Fish_Prv_data* fish, s32 opposite);

// The forward move after the velocity is set: height, the family's wall
// steering, current and position, y kept in 60..110.
void vertical_and_position(Museum_Fish_Prv_data* fish, Game_play* play, f32 flow_y_share,
                           void (*smooth)(Museum_Fish_Prv_data*));
// Fractions of the form 1 - (1 - x)^(1/2) and 1 - (1 - x)^(1/4) as the
// families use them.
constexpr f32 kF05_2 = 0.292893f;   // 1 - 0.5^(1/2)
constexpr f32 kF05_4 = 0.159104f;   // 1 - 0.5^(1/4)
constexpr f32 kF06_2 = 0.225403f;   // 1 - 0.6^(1/2)
constexpr f32 kF07_4 = 0.085309f;   // 1 - 0.7^(1/4)
constexpr f32 kF075_2 = 0.133975f;  // 1 - 0.75^(1/2)
constexpr f32 kF075_4 = 0.069395f;  // 1 - 0.75^(1/4)
constexpr f32 kF08_2 = 0.105573f;   // 1 - 0.8^(1/2)
constexpr f32 kF08_4 = 0.054258f;   // 1 - 0.8^(1/4)
constexpr f32 kF085_4 = 0.039807f;  // 1 - 0.85^(1/4)
constexpr f32 kF09_2 = 0.051317f;   // 1 - 0.9^(1/2)
constexpr f32 kF09_4 = 0.025996f;   // 1 - 0.9^(1/4)
constexpr f32 kF095_2 = 0.025321f;  // 1 - 0.95^(1/2)
constexpr f32 kF095_4 = 0.012741f;  // 1 - 0.95^(1/4)
constexpr f32 kF097_2 = 0.015114f;  // 1 - 0.97^(1/2)

// A resting fish at a wall lines up along it, on the side its target lies.
inline s16 along_wall(const Museum_Fish_Prv_data* fish) {
    const s16 w = fish->wall_angle;
    return static_cast<s16>(static_cast<s16>(fish->target_yaw - w) > 0 ? w + 0x4000 : w - 0x4000);
}

}  // namespace mfish_util
