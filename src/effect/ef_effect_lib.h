// The helpers every effect kind shares (start velocities, ramps, keep-alive,
// camera-facing matrices, colour morphs) and the effect light, the one
// scene-wide coloured light that flashes and fireworks light the world with.
#pragma once
#include "ef_effect_control.h"

// The effect light's ramp: from the colour at registration up to the target
// over rise frames, then down to black by the end frame.
typedef struct eEL_light_data_t {
    s16 count;
    u8 start[3];
    u8 target[4];
    s16 rise_frames;
    s16 end_frame;
    s32 status;  // 0 idle, 1 rising, 2 at the target, 3 falling
    u32 tag;
} eEL_light_data_t;
extern eEL_light_data_t eEL_light_data;

// One row of a colour morph: start and end in half frames.
typedef struct eEC_morph_entry {
    u8 start;
    u8 end;
    u8 morph;
    f32 from;
    f32 to;
} eEC_morph_entry;

void eEL_VectorRoteteY(xyz_t* v, f32 radians);
s32 eEL_RandomFirstSpeed(xyz_t* out, f32 speed, f32 z_spread, f32 x_spread);
void eEL_SetContiniousEnv(eEC_Effect* effect, s16 unused, s16 frames);
f32 eEL_CalcAdjust(s16 now, s16 start, s16 end, f32 from, f32 to);
void eEL_AutoMatrixXlu(Game* game, const xyz_t* position, const xyz_t* scale);
void eEL_AutoMatrixXlu_Offset(Game* game, const xyz_t* position, const xyz_t* scale, const xyz_t* offset);
void eEC_MorphCombine(u8* out, const void* table, s16 now);
void eEL_RegistEffectLight(u32 colour, s16 rise_frames, s16 end_frame, u32 tag);
void eEL_DecideLightPower(u8* out, u32 colour, Game* game, xyz_t position, f32 near_power, f32 far_power,
                          f32 range);
s32 mEL_CheckLookAtBlock(xyz_t position);
s32 eEL_EffectLightStatus(u8* out, u32* tag);
s32 eEL_SpecialBlockCenterPos(xyz_t* out, u32 block_kind);
void eEL_InitUnchar(u8* bytes, s32 count, u8 value);
void eEL_InitEffectLight(void);
void eEL_CalcEffectLight_Set(Game* game);

// A tuning register of the debug mode; 0 without one.
s16 eEC_reg(s32 n);
// The scene's player actor, or null.
Actor* eEC_player(Game* game);
// 16.16 degrees to a binary angle as the kinds convert them.
#define eEC_DEG2SHORT 182.04444f
