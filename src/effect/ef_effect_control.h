// The effect manager's published table: 18 entries that the effect control
// actor keeps right after its Actor part and publishes in clip slot 36 while
// it lives. Callers test the slot for null before calling through it.
#pragma once
#include "pc_types.h"
#include "m_lib.h"

struct Game;
struct eEC_Effect;

typedef struct Effect_clip {
    // Makes an effect of a kind (0-132) at a position for a requester.
    void (*effect_make_proc)(s32 kind, xyz_t position, s32 priority, s16 angle, Game* game, u16 item_name,
                             s16 arg0, s16 arg1);
    void (*effect_kill_proc)(s32 kind, u16 item_name);
    void (*vector_rotate_y_proc)(xyz_t* vector, f32 radians);
    s32 (*random_first_speed_proc)(xyz_t* out, f32 speed, f32 z_spread, f32 x_spread);
    void (*set_continious_env_proc)(eEC_Effect* effect, s16 unused, s16 frames);
    f32 (*calc_adjust_proc)(s16 now, s16 start, s16 end, f32 from, f32 to);
    void (*auto_matrix_xlu_proc)(Game* game, const xyz_t* position, const xyz_t* scale);
    void (*auto_matrix_xlu_offset_proc)(Game* game, const xyz_t* position, const xyz_t* scale, const xyz_t* offset);
    void* unused8;
    void* unused9;
    eEC_Effect* (*make_effect_proc)(s16 kind, xyz_t position, const xyz_t* offset, Game* game, const void* ct_arg,
                                    u16 item_name, s32 priority, s16 arg_a, s16 arg_b);
    void (*morph_combine_proc)(u8* out, const void* table, s16 now);
    // Starts a ramp of the effect light (colour r in the lowest byte).
    void (*regist_effect_light)(u32 colour, s16 rise_frames, s16 end_frame, u32 tag);
    void (*decide_light_power_proc)(u8* out, u32 colour, Game* game, xyz_t position, f32 near_power,
                                    f32 far_power, f32 range);
    s32 (*check_lookat_block_proc)(xyz_t position);
    // Writes the effect light's r, g, b and 0, and the registering caller's
    // tag; returns the ramp's status (0 idle, 1 rising, 2 at the target,
    // 3 falling).
    s32 (*effect_light_status)(u8* out, u32* tag);
    s32 (*special_block_center_pos_proc)(xyz_t* out, u32 block_kind);
    void (*effect_kill_all_proc)(u16 item_name);
} Effect_clip;
static_assert(sizeof(Effect_clip) == 18 * sizeof(void*), "the effect clip has 18 entries");
