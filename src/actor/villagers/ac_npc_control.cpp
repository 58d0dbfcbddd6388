// The villager control actor (row 32 outdoors, row 34 indoors, both profile
// 32): it publishes the NPC engine's clip while it lives and hands the
// attention request of the frame to the villagers. Also the class areas NPC
// actors live in.
#include "ac_npc.h"
#include "ac_set_npc_manager.h"

#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/m_play.h"
#include "pc_main.h"

#include <cstring>

// ---- class areas ------------------------------------------------------------------
//
// Nine fixed areas hold the common NPC classes. A class above an area's size,
// or any class once all nine are taken, comes from the game arena, so that
// clerks and the train guides can still be made; every block carries a tag
// naming where it came from, and is given back there.

namespace {

enum : u32 { AREA_TAG_AREA = 0x4E504341u, AREA_TAG_ARENA = 0x4E504342u };
constexpr size_t kHeader = 16;

struct alignas(16) AreaSlot {
    u8 header[kHeader];
    u8 body[aNPC_CLASS_AREA_SIZE];
};

AreaSlot l_areas[aNPC_CLASS_AREA_NUM];
u8 l_area_used[aNPC_CLASS_AREA_NUM];

void write_tag(u8* header, u32 tag) { std::memcpy(header, &tag, 4); }

}  // namespace

void* aNPC_get_actor_area(size_t size, const char* name, s32 flag) {
    (void)name;
    (void)flag;
    if (size == 0) return nullptr;
    if (size <= aNPC_CLASS_AREA_SIZE) {
        for (s32 i = 0; i < aNPC_CLASS_AREA_NUM; i++) {
            if (l_area_used[i]) continue;
            l_area_used[i] = 1;
            write_tag(l_areas[i].header, AREA_TAG_AREA);
            return l_areas[i].body;
        }
    }
    if (size > 0xFFFFFFFFu - kHeader) return nullptr;
    u8* block = static_cast<u8*>(brevik_malloc_align((u32)(size + kHeader), 16));
    if (block == nullptr) return nullptr;
    write_tag(block, AREA_TAG_ARENA);
    return block + kHeader;
}

void aNPC_free_actor_area(Actor* actor) {
    if (actor == nullptr) return;
    u8* body = reinterpret_cast<u8*>(actor);
    for (s32 i = 0; i < aNPC_CLASS_AREA_NUM; i++) {
        if (body == l_areas[i].body) {
            l_area_used[i] = 0;
            return;
        }
    }
    u8* header = body - kHeader;
    u32 tag;
    std::memcpy(&tag, header, 4);
    if (tag != AREA_TAG_ARENA) return;  // not one of ours: leave it alone
    write_tag(header, 0);
    brevik_free(header);
}

s32 aNPC_areas_used(void) {
    s32 n = 0;
    for (u8 used : l_area_used) n += used;
    return n;
}

// NPC kinds are part of the program: there is never an overlay area.
void aNPC_free_overlay_area(Actor_dlftbl*) {}

// ---- the clip -------------------------------------------------------------------

namespace {

// The attention request of the frame, handed to the clip by the control actor.
struct {
    s32 kind;
    Actor* actor;
} l_attention_request;

void fill_clip(Npc_clip* clip, bool house) {
    std::memset(clip, 0, sizeof(*clip));
    clip->setupActor_proc = house ? nullptr : aNPC_setupActor;
    clip->get_actor_area_proc = aNPC_get_actor_area;
    clip->free_actor_area_proc = aNPC_free_actor_area;
    clip->free_overlay_area_proc = aNPC_free_overlay_area;
    clip->dma_draw_data_proc = aNPC_dma_draw_data;
    clip->rebuild_dma = aNPC_rebuild_dma;
    clip->actor_birth_check = aNPC_actor_birth_check;
    clip->actor_ct = aNPC_actor_ct;
    clip->actor_dt = aNPC_actor_dt;
    clip->actor_save = aNPC_actor_save;
    clip->actor_init = aNPC_actor_init;
    clip->actor_move = aNPC_actor_move;
    clip->actor_move_show_before = aNPC_actor_move_show_before;
    clip->actor_move_show_after = aNPC_actor_move_show_after;
    clip->actor_draw = aNPC_actor_draw;
    clip->Animation_init = aNPC_Animation_init;
    clip->chg_schedule = aNPC_chg_schedule;
    clip->set_dst_pos = aNPC_set_dst_pos;
    clip->think_proc = aNPC_think_proc;
    clip->set_head_request = aNPC_set_head_request;
    clip->talk_demo_proc = aNPC_talk_demo_proc;
    clip->set_start_pos = aNPC_set_start_pos;
    clip->make_accessory = aNPC_make_accessory;
    clip->set_insect_actor = aNPC_set_insect_actor;
    clip->set_attention_request_proc = aNPC_set_attention_request;
    clip->regist_talk_actor_list = aNPC_regist_talk_actor_list;
    clip->get_talk_actor_list = aNPC_get_talk_actor_list;
    clip->get_demo_kind = aNPC_get_demo_kind;
    clip->chk_group_talk = aNPC_chk_group_talk;
    clip->group_talk_chg_actor = aNPC_group_talk_chg_actor;
    clip->request_house = aNPC_request_house;
    clip->force_call_req_proc = aNPC_force_call_req_proc;
}

Game_play* l_play;  // the play scene of the publishing control actor

void ctrl_ct(Actor* actor, Game_play* play, bool house) {
    NPC_Control_actor* ctrl = reinterpret_cast<NPC_Control_actor*>(actor);
    fill_clip(&ctrl->clip, house);
    ctrl->house = house ? 1 : 0;
    if (CLIP(CLIP_NPC) == nullptr) {
        CLIP(CLIP_NPC) = &ctrl->clip;
        ctrl->published = 1;
        l_play = play;
        l_attention_request = {};
        aSNMgr_init();
        pc_log("[PC] npc: clip published (%s)\n", house ? "house" : "field");
        if (house) aSNMgr_house_start(play);
    }
}

void aNPC_ctrl_ct_field(Actor* actor, Game_play* play) { ctrl_ct(actor, play, false); }
void aNPC_ctrl_ct_house(Actor* actor, Game_play* play) { ctrl_ct(actor, play, true); }

void aNPC_ctrl_dt(Actor* actor, Game_play*) {
    NPC_Control_actor* ctrl = reinterpret_cast<NPC_Control_actor*>(actor);
    if (ctrl->published && CLIP(CLIP_NPC) == &ctrl->clip) {
        CLIP(CLIP_NPC) = nullptr;
        l_play = nullptr;
        pc_log("[PC] npc: clip cleared\n");
    }
    ctrl->published = 0;
}

// Whether an actor is still alive in the scene's lists.
bool alive(Game_play* play, const Actor* target) {
    for (const Actor_list& list : play->actor_info.list) {
        for (const Actor* a = list.head; a != nullptr; a = a->next) {
            if (a == target) return a->move != nullptr || a->ct != nullptr;
        }
    }
    return false;
}

void aNPC_ctrl_move(Actor* actor, Game_play* play) {
    NPC_Control_actor* ctrl = reinterpret_cast<NPC_Control_actor*>(actor);
    if (!ctrl->published) return;
    if (l_attention_request.actor != nullptr && !alive(play, l_attention_request.actor)) l_attention_request.actor = nullptr;
    ctrl->clip.attention_kind = (u8)l_attention_request.kind;
    ctrl->clip.attention_actor = l_attention_request.actor;
    l_attention_request = {};
    // Then the villagers' placement and their hooks.
    if (ctrl->house) aSNMgr_house_frame(play);
    else aSNMgr_field_frame(play);
}

}  // namespace

Game_play* aNPC_current_play(void) { return l_play; }

void aNPC_set_attention_request(s32 kind, Actor* actor, const xyz_t* position) {
    l_attention_request.kind = kind;
    l_attention_request.actor = actor;
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip != nullptr && position != nullptr) clip->attention_point = *position;
}

// An actor that goes away must not stay the attention of the villagers.
void aNPC_forget_actor(Actor* actor) {
    if (l_attention_request.actor == actor) l_attention_request = {};
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip != nullptr && clip->attention_actor == actor) clip->attention_actor = nullptr;
}

Actor_profile actor_profile_32 = {
    aNPC_CTRL_PROFILE, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0, 3, {}, sizeof(NPC_Control_actor),
    aNPC_ctrl_ct_field, aNPC_ctrl_dt, aNPC_ctrl_move, nullptr, nullptr,
};
Actor_profile actor_profile_34 = {
    aNPC_CTRL_PROFILE, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0, 3, {}, sizeof(NPC_Control_actor),
    aNPC_ctrl_ct_house, aNPC_ctrl_dt, aNPC_ctrl_move, nullptr, nullptr,
};
