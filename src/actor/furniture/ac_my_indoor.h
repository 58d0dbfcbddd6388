// The floor (carpet) and wallpaper of the player houses' rooms and the
// island cottage, with the staircases of the rooms that have them: their
// texture banks, the changes the inventory asks for and their drawing.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;
struct My_Indoor_actor;

#define aMI_PROFILE_ID 89
#define aMI_CLIP_SLOT 39
#define aMI_FLOOR_BANK_SIZE 8224
#define aMI_WALL_BANK_SIZE 4128

typedef void (*aMI_draw_proc)(My_Indoor_actor* actor, Game_play* play);

struct My_Indoor_clip {
    My_Indoor_actor* actor;
    u16 (*change_wall)(u16 item);
    u16 (*change_carpet)(u16 item);
    void (*indoor_dma_again)(void);
    void (*change2default)(void);
    u16 (*wall_idx2change_wall)(s32 index, s32 own);
    u16 (*floor_idx2change_floor)(s32 index, s32 own);
};
static_assert(sizeof(My_Indoor_clip) == 7 * sizeof(void*), "the indoor clip has 7 slots");

struct aMI_buffer_set {
    aMI_draw_proc floor_draw;
    aMI_draw_proc wall_draw;
    u8* floor_bank;
    u8* wall_bank;
};

struct My_Indoor_actor {
    Actor actor;
    s16 floor_idx;
    s16 wall_idx;
    s32 floor_own;
    s32 wall_own;
    s16 floor_set;
    s16 wall_set;
    aMI_buffer_set sets[2];
    My_Indoor_clip clip;
    s16 room_kind;
    s32 wall_pending;
    s32 wall_reserved;
    s32 wall_reserved_own;
    s32 floor_pending;
    s32 floor_reserved;
    s32 floor_reserved_own;
    s32 step_flags[4];
    s32 house_floor;
};

// The room models of the six room kinds: floor, wall, own-design floor
// (flag 0, flag 1), own-design wall (flag 0, flag 1); null where a kind has
// none or the game data does not provide it.
struct aMI_room_models {
    Gfx* floor;
    Gfx* wall;
    Gfx* own_floor[2];
    Gfx* own_wall[2];
    s32 step_pos;
};
extern aMI_room_models aMI_size_dsp_table[6];
extern Gfx* aMI_step_data[4];  // down, up, down mirrored, up mirrored
// A room model the disc provided: not null and not a list that only ends.
bool aMI_ModelPresent(const Gfx* model);

extern Actor_profile My_Indoor_Profile;
void My_Indoor_Actor_ct(Actor* actor, Game_play* play);
void My_Indoor_Actor_dt(Actor* actor, Game_play* play);
void My_Indoor_Actor_move(Actor* actor, Game_play* play);
void My_Indoor_Actor_draw(Actor* actor, Game_play* play);
u16 aMI_ChangeCarpet(u16 item);
u16 aMI_ChangeWall(u16 item);
u16 aMI_FloorIdx2ChangeFloor(s32 index, s32 own);
u16 aMI_WallIdx2ChangeWall(s32 index, s32 own);
void aMI_Change2Default(void);
void aMI_IndoorDmaAgain(void);
s32 aMI_GetPlayerRoomIdx(void);
s32 aMR_GetSceneRoomKind(void);
s32 aNI_SetFloorSE(s32 index);
