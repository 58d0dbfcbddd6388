// The tailor's room: four mannequins wearing the town's four clothing
// designs and four stands with its four umbrella designs. The tailor asks
// through clip slot 9 to show a player's design or trade it for the one on
// show; the room carries a request out on its next frame without a submenu,
// so the texture being drawn is never changed in the middle of a frame.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"
#include "submenu/m_needlework.h"

#define aNI_PROFILE_ID 190
#define CLIP_NEEDLEWORK_INDOOR 9
#define aNI_SLOT_NUM 8  // mannequins 0-3, then stands 0-3
#define aNI_SHOW_SE 1121

// One pending request of a kind: a copy names its source design, an
// exchange the number of the current player's design.
struct aNI_copy_request {
    s32 pending;
    s32 (*request_proc)(s32 slot, Original_data* source);
    s32 slot;
    Original_data* source;
};
struct aNI_exchange_request {
    s32 pending;
    s32 (*request_proc)(s32 slot, s32 design_no);
    s32 slot;
    s32 design_no;
};

struct Needlework_Indoor_clip {
    Actor* owner;
    aNI_copy_request copy_cloth;
    aNI_exchange_request exchange_cloth;
    aNI_copy_request copy_umb;
    aNI_exchange_request exchange_umb;
};

struct aNI_display {
    xyz_t position;
    s16 angle_y;
    mCoBG_MoveBg move_bg;
    s32 move_bg_idx;
};

struct Needlework_Indoor_actor {
    Actor actor;
    Original_data* design[2][aNI_SLOT_NUM];  // two buffer sets of each display
    s32 current[aNI_SLOT_NUM];               // the set drawn
    aNI_display display[aNI_SLOT_NUM];
    Needlework_Indoor_clip clip;
};

// The models of the game data; none: that display is not drawn.
extern Gfx* aNI_manekin_model;
extern Gfx* aNI_umbrella_model;

extern Actor_profile Needlework_Indoor_Profile;
void Needlework_Indoor_Actor_ct(Actor* actor, Game_play* play);
void Needlework_Indoor_Actor_dt(Actor* actor, Game_play* play);
void Needlework_Indoor_Actor_move(Actor* actor, Game_play* play);
void Needlework_Indoor_Actor_draw(Actor* actor, Game_play* play);

// 1 when taken; 0 without the room or while one of the same kind waits.
s32 aNI_RequestCopyClothData(s32 mannequin, Original_data* source);
s32 aNI_RequestExchangeCloth(s32 mannequin, s32 design_no);
s32 aNI_RequestCopyUmbData(s32 stand, Original_data* source);
s32 aNI_RequestExchangeUmb(s32 stand, s32 design_no);

void aNI_CopyClothData(Needlework_Indoor_actor* actor, s32 mannequin, const Original_data* source, s32 sound);
void aNI_ExchangeCloth(Needlework_Indoor_actor* actor, s32 mannequin, s32 design_no, s32 sound);
void aNI_CopyUmbData(Needlework_Indoor_actor* actor, s32 stand, const Original_data* source, s32 sound);
void aNI_ExchangeUmb(Needlework_Indoor_actor* actor, s32 stand, s32 design_no, s32 sound);
