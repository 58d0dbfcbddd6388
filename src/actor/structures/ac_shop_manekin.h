// The shop's mannequins: one per unit of the room's grid holding clothing
// for sale, each a small model wearing that clothing with a collision of its
// own; a sold piece leaves the mannequin standing in its bare look. The
// floor design strips a mannequin through clip slot 24.
#pragma once
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"

#define aSM_PROFILE_ID 50
#define CLIP_SHOP_MANEKIN 24
#define aSM_TEX_SIZE 512
#define aSM_PAL_SIZE 32
#define aSM_NAKED_CLOTH 255  // the clothing index of the bare look

struct Shop_Manekin_clip {
    Actor* owner;
    void (*dma_again_proc)(void);
    void (*change2naked_proc)(s32 ux, s32 uz);
    void (*naked2cloth_proc)(s32 ux, s32 uz);
};

struct aSM_manekin {
    xyz_t pos;
    s32 ux, uz;  // in the block
    u16 item;
    u8* tex;
    u8* pal;
    mCoBG_MoveBg move_bg;
    s32 move_bg_idx;  // -1 none
    s32 naked;        // 1 shows the bare look
};

struct Shop_Manekin_actor {
    Actor actor;
    s32 count;
    aSM_manekin* entries;
    s32 block_x, block_z;
    Shop_Manekin_clip clip;
    u8* naked_tex;
    u8* naked_pal;
    u8* tex_block;  // (count + 1) pieces; the last holds the bare look
    u8* pal_block;
};

void aSM_ManekinDmaAgain(void);
void aSM_Change2NakedManekin(s32 ux, s32 uz);
void aSM_Naked2Cloth(s32 ux, s32 uz);

// The mannequin's model (game data): clothing texture in segment 8, its
// palette in segment 9. Null without the disc's model: nothing drawn.
extern Gfx* aSM_manekin_model;

extern Actor_profile actor_profile_50;
