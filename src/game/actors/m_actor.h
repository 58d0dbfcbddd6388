// actors/: the actor record and its life cycle, the play scene's actor lists,
// the table of actor kinds and the clip area. It calls frame, services,
// graphics and collision, the display-list emulator and the SDK; what it
// needs of the modules around it is named in actor_neighbours.h.
//
// Actors: the record every actor kind extends, the profiles that describe
// the kinds, the table of profiles, the play scene's eight part lists and the
// life cycle of one actor (made, constructed, moved, drawn, destroyed, freed).
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "collision/m_collision_bg.h"
#include "collision/m_collision_obj.h"
#include "sdk/mtx.h"
#include "libvinery/dlemu/dlemu.h"

struct Actor;
struct Game_play;
struct Graph;
struct LightsN;

typedef void (*mActor_proc)(Actor* actor, Game_play* play);
typedef void (*mActor_shadow_proc)(Actor* actor, LightsN* lights, Game_play* play);

#define ACTOR_PROFILE_NONE 260
#define ACTOR_DLFTBLS_NUM 260
#define ACTOR_PART_NUM 8
// At most this many actors plus one exist at once.
#define ACTOR_TOTAL_LIMIT 200
#define ACTOR_CLASS_SIZE_MAX 0x100000

enum {
    ACTOR_PART_FG = 0,
    ACTOR_PART_ITEM = 1,
    ACTOR_PART_UNUSED = 2,
    ACTOR_PART_PLAYER = 3,
    ACTOR_PART_NPC = 4,
    ACTOR_PART_BG = 5,
    ACTOR_PART_EFFECT = 6,
    ACTOR_PART_CONTROL = 7,
};

// Actor flags the actor machinery reads.
#define ACTOR_STATE_NO_MOVE_WHILE_CULLED 0x10  // moves every frame; never removed by the block check
#define ACTOR_STATE_NO_DRAW_WHILE_CULLED 0x20  // drawn every frame
#define ACTOR_STATE_NO_CULL 0x40               // in view this frame (set by the cull check)
#define ACTOR_STATE_INVISIBLE 0x80
#define ACTOR_STATE_TA_SET 0x800                // alpha-edge mode around the draw
#define ACTOR_STATE_LIGHTING_NO_POS 0x400000
#define ACTOR_STATE_FRAME_CLEARED 0x01000000

typedef struct PosRot {
    xyz_t position;
    s_xyz angle;
} PosRot;

typedef struct Shape_Info {
    s_xyz rot;
    f32 ofs_y;
    mActor_shadow_proc shadow_proc;
    f32 shadow_size_x;
    f32 shadow_size_z;
    f32 shadow_size_rate;
    f32 shadow_alpha_rate;
    s32 shadow_scroll;
    xyz_t* shadow_pos;
    s32 move_bg_idx;
    u8 shadow_on;
    u8 zero_byte;
    u8 force_shadow_pos;
} Shape_Info;

struct Actor_dlftbl;

typedef struct Actor {
    s16 id;
    u8 part;
    u8 restore_fg;
    s16 scene;
    u16 fg_name;
    s8 block_x;
    s8 block_z;
    s16 move_list_idx;
    PosRot home;
    u32 flags;
    s16 arg;
    s16 bank_idx;
    PosRot world;
    xyz_t last_world_pos;
    PosRot eye;
    xyz_t scale;
    xyz_t velocity;
    f32 speed;
    f32 gravity;
    f32 max_fall_speed;
    u32 kind_word;  // kept by the kinds
    mCoBG_Check bg_check;
    u8 is_character;
    u8 drawn;
    s16 player_angle_y;
    f32 player_dist_sq;
    f32 player_dist_xz;
    f32 player_dy;
    CollisionCheck_Status col_status;
    Shape_Info shape_info;
    xyz_t projected_pos;
    f32 projected_w;
    f32 cull_width;
    f32 cull_height;
    f32 cull_distance;
    f32 cull_radius;
    f32 talk_distance;
    u8 talk_hidden;
    u8 drawn_by_owner;
    Actor* parent;
    Actor* child;
    Actor* prev;
    Actor* next;
    mActor_proc ct;
    mActor_proc dt;
    mActor_proc move;
    mActor_proc draw;
    mActor_proc save;
    struct Actor_dlftbl* dlftbl;
} Actor;

// One actor kind.
typedef struct Actor_profile {
    s16 id;
    u8 part;
    u8 pad0;
    u32 flags;
    u16 name;  // item-layer or villager name id of the kind (0x8000 and above occur)
    s16 bank;
    u8 pad1[4];
    u64 class_size;
    mActor_proc ct;
    mActor_proc dt;
    mActor_proc move;
    mActor_proc draw;
    mActor_proc save;
} Actor_profile;
static_assert(sizeof(Actor_profile) == 64, "profiles are 64-byte records");

#define ACTOR_OVERLAY_KEEP 0x0001     // area not freed
#define ACTOR_OVERLAY_HIGH 0x0002     // area from the arena's top end, kept

typedef struct Actor_dlftbl {
    u8 module[24];  // empty: every kind is part of the executable
    void* overlay_area;
    Actor_profile* profile;
    u8 zero[4];
    u16 overlay_flags;
    u8 live_count;
    u8 pad;
} Actor_dlftbl;
static_assert(sizeof(Actor_dlftbl) == 48, "table rows are 48 bytes");

typedef struct Actor_list {
    s32 count;
    Actor* head;
} Actor_list;

typedef struct Actor_info {
    s32 total;
    Actor_list list[ACTOR_PART_NUM];
} Actor_info;

// A scene's start record of an actor (the player record has the same form).
typedef struct Actor_data {
    s16 profile;
    s_xyz position;
    s_xyz angle;
    s16 arg;
} Actor_data;
static_assert(sizeof(Actor_data) == 16, "scene actor records are 16 bytes");

// The table of kinds, row n holding the profile of id n. A kind fills its
// row by defining the profile object actor_profile_<n> (a weak reference
// here, so a row no kind defines stays empty). Row 34 is the house variant
// of the villager control actor, whose profile id is 32.
extern Actor_dlftbl actor_dlftbls[ACTOR_DLFTBLS_NUM];
extern s32 actor_dlftbls_num;
void actor_dlftbls_init(void);
void actor_dlftbls_cleanup(void);

// ---- one actor -----------------------------------------------------------------
void Actor_ct(Actor* actor, Game_play* play);
void Actor_dt(Actor* actor, Game_play* play);
void Actor_delete(Actor* actor);
void Actor_delete_check(Actor* actor, Game_play* play);
s32 Actor_data_bank_dma_end_check(Actor* actor, Game_play* play);
void Shape_Info_init(Actor* actor, f32 ofs_y, mActor_shadow_proc shadow_proc, f32 shadow_size_x,
                     f32 shadow_size_z);
void Actor_world_to_eye(Actor* actor, f32 height);
void Actor_position_speed_set(Actor* actor);
void Actor_position_move(Actor* actor);
void Actor_position_moveF(Actor* actor);
s32 Actor_player_look_direction_check(Actor* actor, s16 range, Game_play* play);
void Actor_draw(Game_play* play, Actor* actor);
void Actor_draw_ta_set(Actor* actor, Game_play* play);
void Actor_draw_ta_clr(Actor* actor, Game_play* play);
void Actor_cull_check(Actor* actor);
s32 Actor_draw_actor_no_culling_check(Actor* actor);
s32 Actor_draw_actor_no_culling_check2(Actor* actor, const xyz_t* projected_pos, f32 projected_w);

// Takes the highlight and look-at records from the tail of the opaque buffer
// and writes the commands that use them at *cursor (moved on); *out is the
// highlight record, null when the tail has no room (nothing is written then).
void HiliteReflect_new(const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph, Gfx** cursor,
                       Hilite** out);
Hilite* HiliteReflect_init(const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph);
Hilite* HiliteReflect_xlu_init(const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph);
Hilite* Setpos_HiliteReflect_init(const xyz_t* object, Game_play* play);
Hilite* Setpos_HiliteReflect_xlu_init(const xyz_t* object, Game_play* play);

// ---- the lists -------------------------------------------------------------------
void Actor_info_ct(Game_play* play, Actor_info* info, const Actor_data* player_data);
void Actor_info_dt(Actor_info* info, Game_play* play);
void Actor_info_call_actor(Game_play* play, Actor_info* info);
void Actor_info_draw_actor(Game_play* play, Actor_info* info);
Actor* Actor_info_make_actor(Actor_info* info, Game_play* play, s16 id, f32 x, f32 y, f32 z, s16 angle_x,
                             s16 angle_y, s16 angle_z, s8 block_x, s8 block_z, s16 move_list_idx, u16 fg_name,
                             s16 arg, s8 npc_info_idx, s32 bank_idx);
Actor* Actor_info_make_child_actor(Actor_info* info, Actor* parent, Game_play* play, s16 id, f32 x, f32 y, f32 z,
                                   s16 angle_x, s16 angle_y, s16 angle_z, s16 move_list_idx, u16 fg_name,
                                   s16 arg, s32 bank_idx);
void Actor_info_part_new(Actor_info* info, Actor* actor, u8 part);
Actor* Actor_info_part_delete(Actor_info* info, Actor* actor);
Actor* Actor_info_delete(Actor_info* info, Actor* actor, Game_play* play);
void Actor_info_save_actor(Game_play* play);
void restore_fgdata(Actor* actor, Game_play* play);
void restore_fgdata_one(Actor* actor, Game_play* play);
void restore_fgdata_all(Game_play* play);
// Writes the actors' field items into a copy of the town save area (the
// first 0x2D800 bytes of Common_data); the live item layer is not changed.
void Actor_info_PC_restore_fgdata_copy(Game_play* play, u8* copy);
Actor* Actor_info_name_search(Actor_info* info, s16 id, s32 part);
Actor* Actor_info_name_search_sub(Actor* actor, s16 id);
Actor* Actor_info_fgName_search(Actor_info* info, u16 fg_name, s32 part);
Actor* Actor_info_fgName_search_sub(Actor* actor, u16 fg_name);

// ---- making and freeing ----------------------------------------------------------
Actor* Actor_malloc_actor_class(Actor_dlftbl* row, u64 class_size, u16 fg_name);
void Actor_init_actor_class(Actor* actor, Actor_profile* profile, Actor_dlftbl* row, Game_play* play,
                            s32 bank_idx, f32 x, f32 y, f32 z, s16 angle_x, s16 angle_y, s16 angle_z, s8 block_x,
                            s8 block_z, s16 move_list_idx, u16 fg_name, s16 arg);
s32 Actor_data_bank_regist_check(s32* bank_idx, Actor_profile* profile, Actor_dlftbl* row, Game_play* play,
                                 u16 fg_name);
s32 Actor_data_bank_regist_check_npc(s32* bank_idx, Actor_profile* profile, Actor_dlftbl* row, Game_play* play,
                                     u16 fg_name);
void Actor_get_overlay_area(Actor_dlftbl* row, u64 size);
void Actor_free_overlay_area(Actor_dlftbl* row);
void actor_free_check(Actor_dlftbl* row, u16 fg_name);

// ---- what the actor layer needs of its neighbours ---------------------------------
// While above 0, item-layer writes are not relayed to peers.
extern s32 pc_mp_fg_quiet;
