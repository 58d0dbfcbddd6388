// The rumble manager: up to four rumble elements, each a timed envelope
// (attack, sustain, release) with a per-frame on/off pattern, stepped once
// per controller read; the strongest one drives the first controller's
// motor unless a force-stop bit holds it off.
#pragma once
#include "pc_types.h"

#define mVib_ELEM_MAX 4
#define mVib_PATTERN_NUM 16

// Force-stop bits.
#define mVib_FORCE_STOP_OPTION 0x1     // the player's rumble option is off
#define mVib_FORCE_STOP_TITLE_DEMO 0x4  // title demo on the outdoor field
#define mVib_FORCE_STOP_RESET 0x8       // soft reset

// Motor commands.
#define mVib_MOTOR_STOP 0
#define mVib_MOTOR_RUN 1
#define mVib_MOTOR_STOP_HARD 2

struct mVibPhase {
    s32 pattern;
    s32 frames;
    f32 inverse;  // 1 / frames, -1 when frames <= 0
};

enum { mVib_PHASE_ATTACK, mVib_PHASE_SUSTAIN, mVib_PHASE_RELEASE, mVib_PHASE_END };

struct mVibElem {
    mVibPhase phase_info[3];
    f32 distance_factor;
    f32 strength;
    s32 phase;
    s32 step;
    f32 power;
    s32 counter;
    f32 accumulator;
    s32 motor;
};

struct mVibInfo {
    mVibElem* target;
    mVibElem elems[mVib_ELEM_MAX];
    s32 count;
    s32 force_stop;
    s32 last_force_stop;
};

struct mVW_pattern {
    s32 length;
    const u8* values;
};

extern mVibInfo mVib_info;
extern const mVW_pattern mVW_data[mVib_PATTERN_NUM];

void mVibctl_entry(s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern, s32 attack_frames,
                   s32 sustain_frames, s32 release_frames, f32 distance);
void mVibctl_simple_entry(s32 strength, s32 pattern, s32 attack_frames, s32 sustain_frames, s32 release_frames,
                          f32 distance);
void mVibInfo_elem_entry(mVibInfo* info, s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern,
                         s32 attack_frames, s32 sustain_frames, s32 release_frames, f32 distance);
void mVibInfo_elem_delete(mVibInfo* info, s32 index);
void mVibInfo_set_force_stop(mVibInfo* info, s32 bits);
void mVibInfo_clr_force_stop(mVibInfo* info, s32 bits);
void mVibctl_set_force_stop(s32 bits);
void mVibctl_clr_force_stop(s32 bits);
void mVibctl_reset(void);
void mVibctl_check_title_demo(void);
void mVibctl_ct(void);
void mVibctl_init0(void);
void mVibctl_init(void);
void mVibctl_cleanup(void);
void mVibctl_callback(void* param);
void mVibElem_move(mVibElem* elem);
void mVibInfo_move(mVibInfo* info);
