// The shop's umbrella stand: one stand entry per unit of the room's grid
// holding an umbrella for sale, each with a collision of its own. A sold
// umbrella shrinks away in ten frames and its collision goes; the floor
// design asks for that through clip slot 46.
#pragma once
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"

#define aShopUmbrella_PROFILE_ID 128
#define CLIP_SHOP_UMBRELLA 46
#define aShopUmbrella_MODEL_NUM 32  // the umbrellas the shop stocks, 0x2204-0x2223
#define aShopUmbrella_SCALE 0.01f

enum { aShopUmbrella_PROC_WAIT = 0, aShopUmbrella_PROC_DELETE = 1, aShopUmbrella_PROC_NONE = 2 };

struct Shop_Umbrella_clip {
    Actor* owner;
    void (*umbrella_dma_again_proc)(void);
    void (*delete_umbrella_proc)(s32 ux, s32 uz);
};

struct aShopUmbrella_entry {
    xyz_t pos;
    s32 ux, uz;  // in the block
    u16 item;
    s32 index;  // item - 0x2204
    mCoBG_MoveBg move_bg;
    s32 move_bg_idx;  // -1 none
    s16 process;
    f32 scale;
};

struct Shop_Umbrella_actor {
    Actor actor;
    s32 count;
    aShopUmbrella_entry* entries;
    s32 block_x, block_z;
    Shop_Umbrella_clip clip;
};

void aShopUmbrella_UmbrellaDmaAgain(void);
void aShopUmbrella_DeleteUmbrella(s32 ux, s32 uz);

// The stand models by umbrella index (game data): opaque and translucent
// lists; null without the disc's models.
extern Gfx* aShopUmbrella_model[aShopUmbrella_MODEL_NUM][2];

extern Actor_profile actor_profile_128;
