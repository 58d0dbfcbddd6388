// actor/villagers/: the villagers, special characters and shop clerks built
// on the NPC engine, and the engine itself: the villager control actor that
// publishes the engine's clip, the class areas, the id table, and the life
// cycle, frame, animation, movement, head and drawing every NPC shares.
//
// The NPC engine's own interface. Callers outside the engine reach it only
// through the clip (villagers/m_npc.h); these are the entries, the tables
// the disc fills and what tests need to look inside.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

// Profile ids of the control actor (rows 32 and 34) and the plain villager.
enum { aNPC_CTRL_PROFILE = 32, aNPC_CTRL_HOUSE_ROW = 34, aNPC_NORMAL_PROFILE = 113 };
// The tools manager's clip slot, through which the accessories are made.
enum { aNPC_TOOLS_CLIP_SLOT = 37, aNPC_TOOL_MODE_ACCESSORY = 4 };

// The villager control actor: it owns the clip while it has published it.
typedef struct NPC_Control_actor {
    Actor actor;
    Npc_clip clip;
    u8 published;  // 1 when slot 16 holds this actor's clip
    u8 house;      // 1 the indoor variant
} NPC_Control_actor;

// ---- tables the disc's data fills (tests fill them from a synthetic set) ----
// One engine animation: its keyframes and whether it loops.
typedef struct aNPC_anime_entry {
    cKF_Animation_R* animation;
    u8 loop;  // 1 repeats, 0 plays once
} aNPC_anime_entry;
extern aNPC_anime_entry aNPC_anime_table[aNPC_ANIME_NUM];

// The draw record of one NPC id.
typedef struct aNPC_draw_row {
    u16 npc_id;
    Npc_draw_data data;
} aNPC_draw_row;
extern const aNPC_draw_row* aNPC_draw_rows;
extern s32 aNPC_draw_row_count;

// Special NPC id -> actor profile id; an id without a row uses the profile
// whose name id is that id.
typedef struct aNPC_id_row {
    u16 npc_id;
    s16 profile;
} aNPC_id_row;
extern aNPC_id_row aNPC_id_table[64];
// Object banks of special NPCs' looks.
typedef struct aNPC_looks_row {
    u16 npc_id;
    s16 bank;
} aNPC_looks_row;
extern aNPC_looks_row l_sp_actor_looks[16];

// ---- the engine entries ----
void* aNPC_get_actor_area(size_t size, const char* name, s32 flag);
void aNPC_free_actor_area(Actor* actor);
void aNPC_free_overlay_area(Actor_dlftbl* row);
void aNPC_dma_draw_data(Npc_draw_data* out, u16 npc_id);
const Npc_draw_data* aNPC_find_draw_data(u16 npc_id);
void aNPC_rebuild_dma(void);
// Areas in use (tests).
s32 aNPC_areas_used(void);

u16 aNPC_substitute_id(u16 npc_id);
s16 aNPC_profile_of(u16 npc_id);
s16 aNPC_looks_bank(u16 npc_id);
s32 aNPC_setupActor(Game_play* play, u16 npc_id, s32 villager_index, s16 arg1, s16 arg2, s32 block_x, s32 block_z,
                    s32 unit_x, s32 unit_z);

s32 aNPC_actor_birth_check(Actor* actor, Game_play* play);
void aNPC_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct);
void aNPC_actor_dt(Actor* actor, Game_play* play);
void aNPC_actor_save(Actor* actor, Game_play* play);
void aNPC_actor_init(Actor* actor, Game_play* play);
void aNPC_actor_move(Actor* actor, Game_play* play);
void aNPC_actor_move_show_before(Actor* actor, Game_play* play);
void aNPC_actor_move_show_after(Actor* actor, Game_play* play);
void aNPC_actor_draw(Actor* actor, Game_play* play);
void aNPC_Animation_init(Actor* actor, s32 animation, s32 flag);
void aNPC_chg_schedule(Actor* actor, Game_play* play, s32 schedule);
void aNPC_set_dst_pos(Actor* actor, f32 x, f32 z);
s32 aNPC_think_proc(Actor* actor, Game_play* play, s32 think, s32 phase);
s32 aNPC_set_head_request(Actor* actor, u8 priority, u8 sub_priority, Actor* target, const xyz_t* position);
void aNPC_talk_demo_proc(Actor* actor);
void aNPC_set_start_pos(Actor* actor);
void aNPC_make_accessory(Actor* actor, Game_play* play, s32 tool_kind, s32 value);
void aNPC_set_insect_actor(Actor* villager, Actor* insect);
void aNPC_set_attention_request(s32 kind, Actor* actor, const xyz_t* position);
s32 aNPC_check_mask_cat_type(Actor* actor);
void aNPC_set_draw_bank(Actor* actor, s16 bank_idx);

// Per-frame steps, exposed so that tests can drive them alone.
void aNPC_anime_step(Npc_actor* npc);
void aNPC_speed_step(Npc_actor* npc);
void aNPC_turn_step(Npc_actor* npc);
void aNPC_head_step(Npc_actor* npc, Game_play* play);
void aNPC_range_step(Npc_actor* npc);
void aNPC_bg_check_step(Npc_actor* npc);

// The steps another package supplies: schedules (index 0-6), actions and
// thinks by table index; an empty row does nothing.
typedef void (*aNPC_table_proc)(Npc_actor* npc, Game_play* play, s32 phase);
extern aNPC_table_proc aNPC_schedule_table[7];
extern aNPC_table_proc aNPC_action_table[25];
extern aNPC_table_proc aNPC_think_table[10];

// The play scene of the control actor that published the clip; null none.
Game_play* aNPC_current_play(void);
// Drops the villagers' attention from an actor that goes away.
void aNPC_forget_actor(Actor* actor);
