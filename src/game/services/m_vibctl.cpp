// The rumble manager.
#include "m_vibctl.h"

#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/padmgr.h"

#include <cstring>

// Requests for rumble are appended to this one shared record and played back frame by frame.
// mVibctl_init hooks mVibctl_callback into the pad manager; each call refreshes the title demo
// stop bit and runs mVibInfo_move, which steps the elements, drops the finished ones and sends a
// motor command for the strongest. An element computes its power from its envelope and turns that
// into run or stop through a byte pattern.
mVibInfo mVib_info;

// In these patterns each byte covers one frame: 1 asks for a run, which the element's power may
// still hold back, while 0 and 2 go to the motor as the stop and hard stop commands.
static const u8 vw0[] = {0};
static const u8 vw1[] = {1};
static const u8 vw2[] = {1, 0};
static const u8 vw3[] = {1, 0, 0};
static const u8 vw4[] = {1, 0, 0, 0};
static const u8 vw5[] = {1, 0, 0, 0, 0};
static const u8 vw6[] = {1, 1, 1, 1, 1, 2, 2, 2};
static const u8 vw7[] = {1, 1, 1, 0, 0, 0, 0, 0};
static const u8 vw8[] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2,
                         0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 1, 1, 1, 1, 2};
static const u8 vw9[] = {1, 1, 1, 1, 1, 1, 2, 2, 2};
static const u8 vw10[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
static const u8 vw11[] = {1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0};
static const u8 vw12[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0};
static const u8 vw13[] = {1, 1, 1, 1, 2, 2, 0};
static const u8 vw14[] = {1};
static const u8 vw15[] = {1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0};

// Takes the length with sizeof, so the argument must be a byte array and not a pointer.
#define VW(a) {static_cast<s32>(sizeof(a)), a}
// The index is the pattern number callers pass, so the order must not change.
const mVW_pattern mVW_data[mVib_PATTERN_NUM] = {
    VW(vw0), VW(vw1), VW(vw2),  VW(vw3),  VW(vw4),  VW(vw5),  VW(vw6),  VW(vw7),
    VW(vw8), VW(vw9), VW(vw10), VW(vw11), VW(vw12), VW(vw13), VW(vw14), VW(vw15),
};
static_assert(sizeof(vw8) == 60 && sizeof(vw10) == 36, "pattern lengths");

static void set_phase(mVibPhase* phase, s32 pattern, s32 frames) {
    // A pattern number outside the table would index past it: take pattern 0.
    phase->pattern = (pattern >= 0 && pattern < mVib_PATTERN_NUM) ? pattern : 0;
    phase->frames = frames;
    // The -1 also serves a release of zero frames: its single step computes (0 - 1) * -1, which is
    // full power.
    phase->inverse = frames > 0 ? 1.0f / static_cast<f32>(frames) : -1.0f;
}

// Drops the request when it has no length, comes from 640 or farther, or finds the array full; a
// running element is not replaced.
void mVibInfo_elem_entry(mVibInfo* info, s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern,
                         s32 attack_frames, s32 sustain_frames, s32 release_frames, f32 distance) {
    if (attack_frames == 0 && sustain_frames == 0 && release_frames == 0) return;
    if (distance >= 640.0f) return;
    if (info->count >= mVib_ELEM_MAX) return;
    mVibElem* e = &info->elems[info->count];
    std::memset(e, 0, sizeof(*e));
    set_phase(&e->phase_info[mVib_PHASE_ATTACK], attack_pattern, attack_frames);
    set_phase(&e->phase_info[mVib_PHASE_SUSTAIN], sustain_pattern, sustain_frames);
    set_phase(&e->phase_info[mVib_PHASE_RELEASE], release_pattern, release_frames);
    // Full strength up to 41, then falling with the distance beyond 40: at 50 the factor is 1 /
    // 10. The limit of 41 keeps the divisor from reaching zero and makes both branches meet at 1.
    e->distance_factor = distance < 41.0f ? 1.0f : 1.0f / (distance - 40.0f);
    // Strength is given in percent: 80 becomes 0.8.
    e->strength = static_cast<f32>(strength) * 0.01f;
    // Starts at the first phase that has frames. A zero-length phase reached later still takes one
    // step before it ends.
    if (attack_frames != 0) {
        e->phase = mVib_PHASE_ATTACK;
    } else if (sustain_frames != 0) {
        e->phase = mVib_PHASE_SUSTAIN;
    } else {
        e->phase = mVib_PHASE_RELEASE;
    }
    info->count++;
}

void mVibctl_entry(s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern, s32 attack_frames,
                   s32 sustain_frames, s32 release_frames, f32 distance) {
    mVibInfo_elem_entry(&mVib_info, strength, attack_pattern, sustain_pattern, release_pattern, attack_frames,
                        sustain_frames, release_frames, distance);
}

void mVibctl_simple_entry(s32 strength, s32 pattern, s32 attack_frames, s32 sustain_frames, s32 release_frames,
                          f32 distance) {
    mVibctl_entry(strength, pattern, pattern, pattern, attack_frames, sustain_frames, release_frames, distance);
}

// Closes the gap by moving later elements down, so indices and pointers into the array change.
// That is why mVibInfo_move picks its target after the deletions.
void mVibInfo_elem_delete(mVibInfo* info, s32 index) {
    if (index < 0 || index >= info->count) return;
    for (s32 i = index; i + 1 < info->count; i++) info->elems[i] = info->elems[i + 1];
    std::memset(&info->elems[info->count - 1], 0, sizeof(mVibElem));
    info->count--;
}

void mVibInfo_set_force_stop(mVibInfo* info, s32 bits) { info->force_stop |= bits; }
void mVibInfo_clr_force_stop(mVibInfo* info, s32 bits) { info->force_stop &= ~bits; }
void mVibctl_set_force_stop(s32 bits) { mVibInfo_set_force_stop(&mVib_info, bits); }
void mVibctl_clr_force_stop(s32 bits) { mVibInfo_clr_force_stop(&mVib_info, bits); }

// Leaves the reset bit as the only one of the low four. The option and title demo bits are worked
// out again on the next callback.
void mVibctl_reset(void) {
    mVibctl_clr_force_stop(0xF);
    mVibctl_set_force_stop(mVib_FORCE_STOP_RESET);
}

void mVibctl_check_title_demo(void) {
    // The field id is read only once the field data check has passed.
    if (mFI_CheckFieldData() && (mFI_GetFieldId() & 0xF000) == 0 && mEv_CheckTitleDemo() > 0) {
        mVibctl_set_force_stop(mVib_FORCE_STOP_TITLE_DEMO);
    } else {
        mVibctl_clr_force_stop(mVib_FORCE_STOP_TITLE_DEMO);
    }
}

void mVibctl_ct(void) { std::memset(&mVib_info, 0, sizeof(mVib_info)); }
void mVibctl_init0(void) { std::memset(&mVib_info, 0, sizeof(mVib_info)); }

void mVibctl_callback(void*) {
    mVibctl_check_title_demo();
    mVibInfo_move(&mVib_info);
}

void mVibctl_init(void) {
    padmgr_class.frame_callback = mVibctl_callback;
    padmgr_class.frame_callback_param = nullptr;
}

void mVibctl_cleanup(void) {
    // Unhooks only its own callback, so one installed by someone else since then stays.
    if (padmgr_class.frame_callback == mVibctl_callback && padmgr_class.frame_callback_param == nullptr) {
        padmgr_class.frame_callback = nullptr;
    }
}

void mVibElem_move(mVibElem* e) {
    // A finished element has no entry in phase_info, so it must not be used as an index.
    if (e->phase >= mVib_PHASE_END) return;
    const mVibPhase& phase = e->phase_info[e->phase];
    // Counted before the power is computed: an attack of 4 frames gives 0.25, 0.5, 0.75 and 1
    // times the base, a release of 4 gives 0.75, 0.5, 0.25 and 0.
    e->counter++;
    const f32 base = e->distance_factor * e->strength;
    if (e->phase == mVib_PHASE_ATTACK) {
        e->power = static_cast<f32>(e->counter) * phase.inverse * base;
    } else if (e->phase == mVib_PHASE_RELEASE) {
        e->power = static_cast<f32>(phase.frames - e->counter) * phase.inverse * base;
    } else {
        e->power = base;
    }
    const mVW_pattern& pattern = mVW_data[phase.pattern];
    const u8 v = pattern.values[e->step];
    // Power becomes a share of running frames. At 0.4 the sum goes 0.4, 0.8, 1.2: the motor runs
    // on the third frame and 0.2 is carried on.
    if (v == 1) {
        e->accumulator += e->power;
        if (e->accumulator >= 1.0f) {
            e->motor = mVib_MOTOR_RUN;
            e->accumulator -= 1.0f;
        } else {
            e->motor = mVib_MOTOR_STOP;
        }
    } else {
        e->motor = v;
    }
    e->step++;
    if (e->step >= pattern.length) e->step = 0;
    // The next phase starts its own pattern from the first byte, while the accumulator keeps its
    // rest.
    if (e->counter >= phase.frames) {
        e->phase++;
        e->counter = 0;
        e->step = 0;
    }
}

void mVibInfo_move(mVibInfo* info) {
    if (common_data.save.save.vibration_off) {
        info->force_stop |= mVib_FORCE_STOP_OPTION;
    } else {
        info->force_stop &= ~mVib_FORCE_STOP_OPTION;
    }
    // The pad manager is told only when the first bit appears or the last one goes, not when a
    // second reason joins.
    if (info->force_stop != 0 && info->last_force_stop == 0) {
        padmgr_force_stop_ON();
    } else if (info->force_stop == 0 && info->last_force_stop != 0) {
        padmgr_force_stop_OFF();
    }
    info->last_force_stop = info->force_stop;

    // Elements advance during a force stop too, so old rumble does not resume when the stop ends.
    for (s32 i = 0; i < info->count; i++) mVibElem_move(&info->elems[i]);
    // Runs backwards because a deletion shifts the later elements down; going forwards would skip
    // one.
    for (s32 i = info->count - 1; i >= 0; i--) {
        if (info->elems[i].phase > mVib_PHASE_RELEASE) mVibInfo_elem_delete(info, i);
    }
    info->target = nullptr;
    for (s32 i = 0; i < info->count; i++) {
        // On equal power the earlier element stays the target.
        if (info->target == nullptr || info->elems[i].power > info->target->power) info->target = &info->elems[i];
    }
    if (info->force_stop != 0) return;
    padmgr_RumbleSet(0, info->target != nullptr ? info->target->motor : mVib_MOTOR_STOP);
}
