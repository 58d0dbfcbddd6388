// The shop rooms' walls and floor, textured with a wallpaper and a carpet:
// the clerk shows one the player looks at on the room itself and puts the
// room's own back afterwards; on the lottery day a separate room model
// stands in their place. Published in clip slot 28.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

#define aSI_PROFILE_ID 51
#define CLIP_SHOP_INDOOR 28
#define aSI_CARPET_BANK_SIZE 8224  // palette, then four 2,048-byte pieces
#define aSI_WALL_BANK_SIZE 4128    // palette, then two 2,048-byte pieces
#define aSI_CHANGE_SE 283
#define aSI_KIND_NUM 5

struct Shop_Indoor_actor;

struct Shop_Indoor_clip {
    Shop_Indoor_actor* owner;
    s32 (*change_wall_proc)(u16 item);
    s32 (*change_carpet_proc)(u16 item);
    void (*indoor_dma_again_proc)(void);
    s32 (*change2default_proc)(void);
};

struct Shop_Indoor_actor {
    Actor actor;
    s16 kind;  // 0 small shop, 1 corner shop, 2 supermarket, 3 and 4 the department store's floors
    s16 carpet_idx;
    s16 wall_idx;
    s16 carpet_buf;  // the buffer drawn, 0 or 1
    s16 wall_buf;
    u8* carpet_bank[2];
    u8* wall_bank[2];
    Shop_Indoor_clip clip;
    s32 fukubiki;  // the lottery day's model stands in for walls and floor
};

// A model: the list drawn into the background buffer and the translucent one.
struct aSI_model {
    Gfx* opaque;
    Gfx* translucent;
};
// Per shop kind. The department store's two floors share the other kinds'
// models as the data do.
extern aSI_model aSI_wall_model[aSI_KIND_NUM];
extern aSI_model aSI_floor_model[aSI_KIND_NUM];
extern aSI_model aSI_fukubiki_model[aSI_KIND_NUM];

extern Actor_profile Shop_Indoor_Profile;
void Shop_Indoor_Actor_ct(Actor* actor, Game_play* play);
void Shop_Indoor_Actor_dt(Actor* actor, Game_play* play);
void Shop_Indoor_Actor_move(Actor* actor, Game_play* play);
void Shop_Indoor_Actor_draw(Actor* actor, Game_play* play);

// The shop kind of a scene; -1 outside the shop rooms.
s32 aSI_SceneNo2ShopKind(s32 scene);
// 1 when shown, 0 without the actor or for an item outside the range.
s32 aSI_ChangeCarpet(u16 item);
s32 aSI_ChangeWall(u16 item);
s32 aSI_Change2Default(void);
void aSI_IndoorDmaAgain(void);
