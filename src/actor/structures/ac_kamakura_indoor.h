// The snow hut's room: the room model with two flickering candles, their
// pulsing halos, the brazier's crackle and smoke, and the brazier's
// collision.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"

struct Game_play;
struct Gfx;

#define aKI_PROFILE 131
#define aKI_HALO_FRAMES 34
#define aKI_FLAME_FRAMES 24
#define aKI_SE_BRAZIER 84
#define aKI_EFFECT_SMOKE 113

struct aKI_halo {
    u8 r, g, b, a;
    f32 size;
};
struct aKI_flame {
    const void* texture;
    u32 rgba;
};

typedef struct Kamakura_Indoor_actor {
    Actor actor;
    aKI_halo halo[2];
    aKI_flame flame[2];
    s32 move_bg_idx;  // the brazier's collision, -1 none
    mCoBG_MoveBg move_bg;
    xyz_t brazier;
    xyz_t brazier_last;
    s16 brazier_angle;
} Kamakura_Indoor_actor;

// The room's models and textures from the game data; none: not drawn.
extern Gfx* aKI_room_model;
extern Gfx* aKI_room_model_xlu;
extern Gfx* aKI_ring_model;
extern const void* aKI_fire_texture[3];  // fire1, fire2, fire3
extern const void* aKI_wall_texture[2];

// A half-cosine ease from u at frame a to w at frame b.
f32 aKI_MakeSinPointHalf(s32 a, s32 b, s32 n, f32 u, f32 w);
// The halos and flames at a game frame.
void aKI_candles_at(Kamakura_Indoor_actor* room, u32 frame);
