// The play scene's record: the Game base extended with the scene's own
// records. Members belong to their owners; those whose owners are not built
// yet are placeholders of their known fields.
#pragma once
#include "pc_types.h"
#include "game.h"
#include "m_actor.h"
#include "m_collision_obj.h"
#include "m_lights.h"
#include "m_scene.h"
#include "sdk/mtx.h"

// The block the player stands in (block x and z first).
typedef struct mFI_block_tbl_c {
    u8 block_x;
    u8 block_z;
    u8 rest[6];
} mFI_block_tbl_c;

// The scene's camera view: the eye position is what the actor layer reads.
typedef struct View {
    Graph* graph;
    xyz_t eye;
    xyz_t center;
    xyz_t up;
    u8 rest[0x100];
} View;

typedef struct Camera2 {
    u8 work[0x200];
} Camera2;

// The environment: the directional light's direction and the shadow alpha
// are what the actor layer reads.
typedef struct Global_kankyo {
    s8 sun_direction[3];
    u8 shadow_alpha;
    u8 rest[0x100];
} Global_kankyo;

typedef struct Game_play_pause {
    u32 paused;
    u32 step_counter;
} Game_play_pause;

typedef struct Submenu {
    s32 process_status;  // capture state
    s32 open_flag;       // 0 when no menu is open
    u8 capture_timing;
    u8 rest[0x40];
} Submenu;

typedef struct Game_play_event {
    u8 work[0x40];
} Game_play_event;

typedef struct Game_play_wipe {
    u8 work[0x100];
    s32 type;
    void* procs[9];
} Game_play_wipe;

typedef struct Game_play_color_fade {
    u8 work[0x20];
} Game_play_color_fade;

typedef struct Game_play_prerender {
    u8 work[0x40];
} Game_play_prerender;

struct Game_play;
typedef s32 (*Game_play_draw_chk_proc)(Actor* actor, struct Game_play* play);
typedef void (*Game_play_position_hook)(Actor* actor);

typedef struct Game_play {
    Game game;
    s16 scene_no;
    mFI_block_tbl_c block_table;
    mFI_block_tbl_c old_block_table;
    void* scene_data;
    Object_Exchange object_exchange;
    View view;
    Camera2 camera;
    Global_kankyo kankyo;
    Global_light global_light;
    Game_play_pause pause;
    Actor_info actor_info;
    Submenu submenu;
    s8 menu_cloth_bank;
    void* menu_cloth_tex[2];
    void* menu_cloth_pal[2];
    Game_play_prerender prerender;
    u8 door_info_count;
    void* door_info;
    s32 next_scene_no;
    MtxF projection_view_mtx;
    MtxF billboard_mtxf;
    TarnMtx* billboard_mtx;
    u32 frame_counter;  // play frames run while no submenu is open
    u8 actor_data_count;
    u8 ctrl_actor_data_count;
    u8 obj_bank_data_count;
    Actor_data* player_data;
    Actor_data* actor_data;
    s16* ctrl_actor_data;
    s16* obj_bank_data;
    Game_play_event event;
    u8 change_request;
    u8 wipe_type;
    u8 wipe_state;
    Game_play_wipe wipe;
    Game_play_color_fade color_fade;
    CollisionCheck collision_check;
    // Non-zero keeps the actor list from drawing that actor this frame.
    Game_play_draw_chk_proc draw_chk_proc;
    u32 fade_color;
    // Called by Actor_position_move before an actor's position changes; null: none.
    Game_play_position_hook actor_position_hook;
} Game_play;

// 1 while the play scene is paused.
s32 _Game_play_isPause(Game_play* play);
