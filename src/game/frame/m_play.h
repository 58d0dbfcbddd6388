// The play scene's record: the Game base extended with the scene's own
// records. Members belong to their owners, whose headers define them.
#pragma once
#include "pc_types.h"
#include "game.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"
#include "m_lights.h"
#include "m_scene.h"
#include "sdk/mtx.h"
#include "services/m_fbdemo.h"
#include "services/m_view.h"
#include "services/m_prerender.h"
#include "camera_events/m_camera2.h"
#include "submenu/m_submenu.h"

// The block the player stands in (block x and z first).
typedef struct mFI_block_tbl_c {
    u8 block_x;  // 255 when empty
    u8 block_z;
    f32 pos_x;  // the block's north-west corner
    f32 pos_z;
    u16* items;  // the block's item grid
} mFI_block_tbl_c;


// The environment's blended light of a frame.
typedef struct mEnv_base_light {
    u8 ambient[3];
    s8 diffuse1_dir[3];
    u8 diffuse1_color[3];
    s8 diffuse2_dir[3];
    u8 diffuse2_color[3];
    u8 fog_color[3];
    s16 fog_near;
    s16 fog_far;
    u8 shadow_color[3];
    u8 room_color[3];
    u8 sunshine_color1[3];
    u8 sunshine_color2[3];
    u8 clear_color[3];
} mEnv_base_light;

// The environment: the time-of-day light, fog, shadows and clear colour.
// sun_direction (the first directional light's direction) is what shadows
// and highlights read.
typedef struct Global_kankyo {
    Light_data diffuse1;
    Light_data diffuse2;
    void* lamp_light_p;
    Light_data room_light;
    mEnv_base_light base_light;
    f32 shadow_pos;
    u8 shadow_alpha;
    u8 countdown;
    void (*nature_proc)(Actor* actor);
    void* nature_arg;
    s8 sun_direction[3];
    u8 clear_color[3];
} Global_kankyo;

typedef struct Game_play_pause {
    u32 paused;
    u32 step_counter;
} Game_play_pause;


typedef struct Game_play_event {
    u8 work[0x40];
} Game_play_event;

// The running wipe: its private work area, its kind (-1 once destroyed)
// and a copy of its operations.
typedef struct Game_play_wipe {
    union {
        fbdemo_fade fade;
        fbdemo_kelvash kelvash;
        fbdemo_wipe1 wipe1;
    } work;
    s32 type;
    Wipe_ops procs;
} Game_play_wipe;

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
    PreRender prerender;
    u8 door_info_count;
    Door_data* door_info;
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
    fbdemo_fade color_fade;
    CollisionCheck collision_check;
    // Non-zero keeps the actor list from drawing that actor this frame.
    Game_play_draw_chk_proc draw_chk_proc;
    u32 fade_color;
    // Called by Actor_position_move before an actor's position changes; null: none.
    Game_play_position_hook actor_position_hook;
    // 1 keeps the inventory shut (set by the player's running action).
    u8 submenu_refuse;
} Game_play;

// 1 while the play scene is paused.
s32 _Game_play_isPause(Game_play* play);

// Transition requests (change_request).
#define PLAY_REQUEST_FADE_IN 1
#define PLAY_REQUEST_DOOR 2
#define PLAY_REQUEST_EMU 3
#define PLAY_REQUEST_TITLE_MUSIC 4
#define PLAY_REQUEST_GAME_END 5
#define PLAY_REQUEST_TITLE_LOGO 8
#define PLAY_REQUEST_HOUSE_DOOR 9
#define PLAY_REQUEST_DEMO_END 10
#define PLAY_REQUEST_EVENT_END 11
#define PLAY_REQUEST_NEXT_GOTO 12

#define PLAY_CAPTURE_BUFFER_SIZE 614400

void play_init(Game* game);
void play_main(Game* game);
void play_cleanup(Game* game);
void Game_play_move(Game_play* play);
void Game_play_draw(Game_play* play);
void Gameplay_Scene_Read(Game_play* play, s16 scene);
void Gameplay_Scene_Init(Game_play* play);
u8 mPl_SceneNo2SoundRoomType(u32 scene);
void Pause_ct(Game_play_pause* pause);
s32 Pause_proc(Game_play_pause* pause, Pad_input* pad);
void Game_play_fbdemo_wipe_proc(Game_play* play);
void* getP_prbuf(void);
void event_title_flag_on(void);
void event_title_flag_off(void);
void Game_play_Reset_destiny(void);
s32 none_proc1_draw_chk(Actor* actor, Game_play* play);
// Where a world position lands on the screen: x and y in screen units, w.
void Game_play_Projection_Trans(Game_play* play, const xyz_t* world, xyz_t* screen);
extern u16 S_back_title_timer;
extern u16 S_se_endcheck_timeout;
