// The villager engine as its callers see it: the per-file construction record
// and the function table published in clip slot 16.
#pragma once
#include "pc_types.h"
#include "services/m_lib.h"
#include "actors/m_actor.h"

struct Animal_info;
struct Game_play;
struct Actor_dlftbl;

typedef void (*aNPC_actor_proc)(Actor* actor, Game_play* play);

// One static record per NPC file.
typedef struct Npc_ct_data {
    aNPC_actor_proc move;
    aNPC_actor_proc draw;
    s32 schedule_kind;  // 0 none, 1 own time table, 2 stand, 3 wander, 4 walk-wander, 5 own special
    aNPC_actor_proc talk_request;
    s32 (*talk_init)(Actor* actor, Game_play* play);
    s32 (*talk_end_chk)(Actor* actor, Game_play* play);
    u8 flag;
} Npc_ct_data;

enum { aNPC_CLASS_AREA_NUM = 9, aNPC_CLASS_AREA_SIZE = 3584 };

typedef struct Npc_clip {
    // Makes an NPC at the centre of a unit (index -1, block -1: the maker places it); 1 when made.
    s32 (*setupActor_proc)(Game_play* play, u16 npc_id, s32 villager_index, s16 arg1, s16 arg2, s32 block_x,
                           s32 block_z, s32 unit_x, s32 unit_z);
    void* (*get_actor_area_proc)(size_t size, const char* name, s32 flag);
    void (*free_actor_area_proc)(Actor* actor);
    void (*free_overlay_area_proc)(Actor_dlftbl* row);
    void (*dma_draw_data_proc)(void* out_record, u16 npc_id);
    void (*rebuild_dma)(void);
    s32 (*actor_birth_check)(Actor* actor, Game_play* play);
    void (*actor_ct)(Actor* actor, Game_play* play, const Npc_ct_data* ct);
    aNPC_actor_proc actor_dt;
    aNPC_actor_proc actor_save;
    aNPC_actor_proc actor_init;
    aNPC_actor_proc actor_move;
    aNPC_actor_proc actor_move_show_before;
    aNPC_actor_proc actor_move_show_after;
    aNPC_actor_proc actor_draw;
    void (*Animation_init)(Actor* actor, s32 animation, s32 flag);
    void (*chg_schedule)(Actor* actor, Game_play* play, s32 schedule);
    void (*set_dst_pos)(Actor* actor, f32 x, f32 z);
    s32 (*think_proc)(Actor* actor, Game_play* play, s32 think, s32 phase);
    s32 (*set_head_request)(Actor* actor, u8 priority, u8 sub_priority, Actor* target, const xyz_t* position);
    void (*talk_demo_proc)(Actor* actor);
    void (*set_start_pos)(Actor* actor);
    void (*make_accessory)(Actor* actor, Game_play* play, s32 tool_kind, s32 value);
    void (*set_insect_actor)(Actor* villager, Actor* insect);
    void (*set_attention_request_proc)(s32 kind, Actor* actor, const xyz_t* position);
    void (*regist_talk_actor_list)(Actor* villager, Actor* partner);
    Actor* (*get_talk_actor_list)(s32 index);
    s32 (*get_demo_kind)(Actor* villager);
    s32 (*chk_group_talk)(Actor* villager);
    void (*group_talk_chg_actor)(void);
    s32 (*request_house)(Actor* villager, Game_play* play, s32 value);
    // Asks the villager to call the player over and say the message; 1 taken.
    s32 (*force_call_req_proc)(Actor* villager, s32 msg_no);
    // The attention the villagers turn to, copied from the request each frame.
    u8 attention_kind;
    Actor* attention_actor;
    xyz_t attention_point;
} Npc_clip;

// The part of an NPC actor that the villager records read. The engine's own
// fields follow the actor and these; an NPC file's fields follow the record.
typedef struct Npc_actor {
    Actor actor;
    Animal_info* animal_info;  // null for a special NPC without a borrowed record
    Actor* insect;             // the flea riding on the villager; null when free
    s16 melody_inst;           // instrument of the hummed melody; 0 none
} Npc_actor;

// The NPC record of an actor of the NPC part; null for any other actor.
inline Npc_actor* mNpc_NpcActor(const Actor* actor) {
    return actor != nullptr && actor->part == ACTOR_PART_NPC
               ? reinterpret_cast<Npc_actor*>(const_cast<Actor*>(actor))
               : nullptr;
}
// Its villager record, null without one.
inline Animal_info* mNpc_NpcAnimalInfo(const Actor* actor) {
    const Npc_actor* npc = mNpc_NpcActor(actor);
    return npc != nullptr ? npc->animal_info : nullptr;
}
