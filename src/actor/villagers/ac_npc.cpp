// The NPC engine: making NPCs by id, the birth check, construction and
// destruction, the frame (hide, animation, movement, ground and range,
// schedule and action hooks, turning, head), and drawing.
#include "ac_npc.h"
#include "services/m_lib.h"

#include "actors/actor_neighbours.h"
#include "actor/field_actors/ac_tools.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

s32 mSP_force_opend(void);
void mNpc_RenewalSetNpc(Actor* actor);
Game_play* aNPC_current_play(void);
void aNPC_forget_actor(Actor* actor);

namespace {

bool is_villager(u16 id) { return (id >> 12) == 0xE; }
bool is_special(u16 id) { return (id >> 12) == 0xD; }

bool house_variant(void) { return aNPC_house_variant(); }

// Disc data the engine cannot use is refused and reported once.
bool l_logged_anime_range;
u8 l_logged_anime[aNPC_ANIME_NUM];
bool l_logged_skeleton;

bool anime_usable(s32 n) {
    if (n < 0 || n >= aNPC_ANIME_NUM) {
        if (!l_logged_anime_range) pc_log("[PC] npc: animation %d is outside the table; refused\n", (int)n);
        l_logged_anime_range = true;
        return false;
    }
    if (aNPC_anime_entry_of(n) == nullptr) {
        if (!l_logged_anime[n]) pc_log("[PC] npc: animation %d has no data; refused\n", (int)n);
        l_logged_anime[n] = 1;
        return false;
    }
    return true;
}

bool skeleton_usable(const cKF_Skeleton_R* skeleton) {
    if (skeleton == nullptr || skeleton->joint_table == nullptr) return false;
    if (skeleton->num_joints > aNPC_JOINT_MAX) {
        if (!l_logged_skeleton)
            pc_log("[PC] npc: a skeleton of %d joints is more than an NPC holds (%d); refused\n",
                   (int)skeleton->num_joints, (int)aNPC_JOINT_MAX);
        l_logged_skeleton = true;
        return false;
    }
    // Its joint table and lists within their rooms, its drawn joints within
    // the matrices it is drawn with.
    if (skeleton->num_joints != 0 && !disc_skeleton_fits(skeleton, aNPC_JOINT_MAX + 1, aNPC_JOINT_MAX)) {
        disc_refuse(skeleton, sizeof *skeleton, "npc: skeleton at 0x%08X",
                    static_cast<u32>(reinterpret_cast<uintptr_t>(skeleton)));
        return false;
    }
    return true;
}

Npc_actor* npc_of(Actor* actor) { return reinterpret_cast<Npc_actor*>(actor); }

// A disc animation without keys only runs its frames: the pose holds.
int play_skeleton(cKF_SkeletonInfo_R* info) {
    const cKF_Animation_R* a = info->animation;
    if (a->flag_table == nullptr || a->const_value_table == nullptr) return cKF_FrameControl_play(&info->frame_ctrl);
    return cKF_SkeletonInfo_R_play(info);
}

// A draw row's own skeleton as the engine plays it, or null while the disc
// gives it none or it does not fit its rooms.
cKF_Skeleton_R* disc_skeleton(s32 row) {
    cKF_Skeleton_R* s = &aNPC_disc_skeletons[row];
    if (s->num_joints == 0) return nullptr;
    if (disc_skeleton_fits(s, aNPC_JOINT_MAX + 1, aNPC_JOINT_MAX)) return s;
    disc_refuse(s, sizeof *s, "npc: draw row %d's skeleton", (int)row);
    return nullptr;
}

// Whether an actor is still alive in the scene's lists.
bool actor_alive(Game_play* play, const Actor* target) {
    if (play == nullptr || target == nullptr) return false;
    for (const Actor_list& list : play->actor_info.list) {
        for (const Actor* a = list.head; a != nullptr; a = a->next) {
            if (a == target) return a->move != nullptr || a->ct != nullptr;
        }
    }
    return false;
}

void drop_if_gone(Game_play* play, Actor** slot) {
    if (*slot != nullptr && !actor_alive(play, *slot)) *slot = nullptr;
}

// Pointers to other actors are dropped once those actors are gone.
void drop_gone_actors(Npc_actor* npc, Game_play* play) {
    drop_if_gone(play, &npc->act_obj);
    drop_if_gone(play, &npc->insect);
    drop_if_gone(play, &npc->right_hand_item);
    drop_if_gone(play, &npc->left_hand_item);
    drop_if_gone(play, &npc->handover_item);
    drop_if_gone(play, &npc->accessory);
    drop_if_gone(play, &npc->head_target);
    drop_if_gone(play, &npc->talk_partner);
    drop_if_gone(play, &npc->partner);
}

void feel_timer_step(Npc_actor* npc) {
    if (npc->feel_timer > 0 && !(npc->condition_flags & aNPC_COND_NO_FEEL)) npc->feel_timer--;
}

void start_skeleton(cKF_SkeletonInfo_R* info, s32 n, f32 speed) {
    const aNPC_anime_entry& e = *aNPC_anime_entry_of(n);
    const f32 end = (f32)e.animation->frames;
    cKF_SkeletonInfo_R_init(info, info->skeleton, e.animation, 1.0f, end, 1.0f, speed, 0.0f,
                            e.loop ? cKF_FRAMECONTROL_REPEAT : cKF_FRAMECONTROL_STOP, nullptr);
}

void start_second_anime(Npc_actor* npc, s32 flag) {
    if (!npc->has_model) return;
    const s32 kind = npc->second_anime_kind;
    if (kind < 1 || kind > 3) return;
    const s32 n = 245 + kind;
    if (!anime_usable(n)) return;
    if (flag == 1 && npc->second_skeleton.animation == aNPC_anime_entry_of(n)->animation) return;
    start_skeleton(&npc->second_skeleton, n, npc->anime_speed * npc->time_scale);
}

}  // namespace

// ---- ids, draw data and making NPCs --------------------------------------------

const aNPC_anime_entry* aNPC_anime_entry_of(s32 n) {
    if (n < 0 || n >= aNPC_ANIME_NUM) return nullptr;
    if (aNPC_anime_table[n].animation != nullptr) return &aNPC_anime_table[n];
    // The disc's heads, kept beside the table so that the pointers stay good
    // while a skeleton plays them.
    static cKF_Animation_R disc_heads[aNPC_ANIME_NUM];
    static aNPC_anime_entry disc_entries[aNPC_ANIME_NUM];
    const aNPC_disc_anime_row& row = aNPC_disc_anime_table[n];
    if (row.frames <= 0) return nullptr;
    disc_heads[n] = {nullptr, nullptr, nullptr, nullptr, 0, row.frames};
    disc_entries[n] = {&disc_heads[n], (u8)(row.loop != 0)};
    return &disc_entries[n];
}

const aNPC_draw_row* aNPC_draw_rows;
s32 aNPC_draw_row_count;

const Npc_draw_data* aNPC_find_draw_data(u16 npc_id) {
    for (s32 i = 0; i < aNPC_draw_row_count; i++) {
        if (aNPC_draw_rows[i].npc_id == npc_id) return &aNPC_draw_rows[i].data;
    }
    // The disc's rows hold no model pointers: a record with its bank and
    // accessory, kept beside the row so that the pointer stays good.
    static Npc_draw_data disc_records[aNPC_DISC_DRAW_ROWS];
    if (npc_id == 0) return nullptr;
    for (s32 i = 0; i < aNPC_DISC_DRAW_ROWS; i++) {
        const aNPC_disc_draw_row& row = aNPC_disc_draw_table[i];
        if (row.npc_id != npc_id) continue;
        Npc_draw_data& d = disc_records[i];
        d = Npc_draw_data{};
        d.model_bank = row.model_bank;
        d.accessory_kind = row.accessory_kind;
        d.accessory_value = row.accessory_value;
        d.skeleton = disc_skeleton(i);
        d.textures[0] = reinterpret_cast<const u8*>(aNPC_disc_looks[i]);
        return &d;
    }
    return nullptr;
}

s16 aNPC_looks_bank(u16 npc_id) {
    for (const aNPC_looks_row& row : l_sp_actor_looks) {
        if (row.npc_id != 0 && row.npc_id == npc_id) return row.bank;
    }
    return -1;
}

void aNPC_dma_draw_data(Npc_draw_data* out, u16 npc_id) {
    if (out == nullptr) return;
    const Npc_draw_data* row = aNPC_find_draw_data(npc_id);
    if (row != nullptr) {
        *out = *row;
    } else {
        std::memset(out, 0, sizeof(*out));
        out->accessory_kind = 0xFFFF;
        out->accessory_value = 0xFFFF;
    }
    // An added villager draws from its decoded record, on its race's
    // skeleton; a disc row of its id still names the model's bank.
    if (mAN_getP_animalInfo(npc_id) != nullptr) {
        const s16 model_bank = out->model_bank;
        std::memset(out, 0, sizeof(*out));
        mAN_set_draw_data(out, npc_id);
        out->model_bank = model_bank;
    }
    const s16 bank = aNPC_looks_bank(npc_id);
    if (bank >= 0) out->model_bank = bank;
}

void aNPC_set_draw_bank(Actor* actor, s16 bank_idx) {
    // Only a class that holds the engine's record has a place for it.
    if (actor == nullptr || actor->part != ACTOR_PART_NPC || actor->dlftbl == nullptr ||
        actor->dlftbl->profile == nullptr || actor->dlftbl->profile->class_size < sizeof(Npc_actor))
        return;
    npc_of(actor)->draw_bank = bank_idx;
}

void aNPC_rebuild_dma(void) {
    Game_play* play = aNPC_current_play();
    if (play == nullptr) return;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        if (a->dlftbl == nullptr || a->dlftbl->profile == nullptr || a->dlftbl->profile->class_size < sizeof(Npc_actor))
            continue;
        Npc_actor* npc = npc_of(a);
        const u16 looks = npc->event_npc != nullptr && is_villager(npc->event_npc->looks_id) ? npc->event_npc->looks_id
                          : npc->mask_npc != nullptr && is_villager(npc->mask_npc->animal_id) ? npc->mask_npc->animal_id
                                                                                              : a->fg_name;
        aNPC_dma_draw_data(&npc->draw_data, looks);
    }
}

u16 aNPC_substitute_id(u16 id) {
    if (id == 0xD003 && common_data.post_office_night == 1) return 0xD012;
    if (id >= 0xD008 && id <= 0xD00B) {
        static const u16 forced[4] = {0xD092, 0xD093, 0xD094, 0xD095};
        static const u16 lottery[4] = {0xD01E, 0xD03A, 0xD03B, 0xD03C};
        if (mEv_CheckFirstJob() == 1) return (u16)(id + 17);
        if (mSP_force_opend() == 1) return forced[id - 0xD008];
        if (common_data.shop_status == 3) return lottery[id - 0xD008];
    }
    return id;
}

// The plain town villager's kind, which every villager id is made as, and
// the island villager's, which the island's own slot is made as.
extern Actor_profile actor_profile_113;
extern Actor_profile actor_profile_259;

s16 aNPC_profile_of(u16 npc_id) {
    if (is_villager(npc_id)) return actor_profile_113.id;
    if (!is_special(npc_id)) return -1;
    for (const aNPC_id_row& row : aNPC_id_table) {
        if (row.npc_id != 0 && row.npc_id == npc_id) return row.profile;
    }
    // A character with a profile of its own names its id there.
    for (s32 i = 0; i < actor_dlftbls_num; i++) {
        const Actor_profile* p = actor_dlftbls[i].profile;
        if (p != nullptr && p->part == ACTOR_PART_NPC && p->name == npc_id) return p->id;
    }
    return -1;
}

s32 aNPC_setupActor(Game_play* play, u16 npc_id, s32 villager_index, s16 arg1, s16 arg2, s32 block_x, s32 block_z,
                    s32 unit_x, s32 unit_z) {
    if (play == nullptr) return 0;
    const u16 id = aNPC_substitute_id(npc_id);
    // A villager in the island's slot is the island villager: its kind
    // lies on the beach, greets by the island's day type and talks as the
    // island's own, which the town villager's kind does not.
    const s16 profile = villager_index == aNPC_ISLAND_INDEX && is_villager(id) ? actor_profile_259.id
                                                                             : aNPC_profile_of(id);
    if (profile < 0 || profile >= actor_dlftbls_num || actor_dlftbls[profile].profile == nullptr) return 0;
    if (aNPC_find_draw_data(id) == nullptr && mAN_getP_animalInfo(id) == nullptr) return 0;
    // -1 none, a town record, or -15: the island villager's own slot.
    if ((villager_index < -1 && villager_index != aNPC_ISLAND_INDEX) || villager_index > 127) return 0;

    xyz_t pos = {0.0f, 0.0f, 0.0f};
    s8 bx = -1, bz = -1;
    if (block_x != -1 || block_z != -1) {
        // A place from a peer or the disc may be anywhere: only the field's own units are used.
        if (!mFI_BlockCheck(block_x, block_z) || unit_x < 0 || unit_x > 15 || unit_z < 0 || unit_z > 15) return 0;
        mFI_BkandUtNum2CenterWpos(&pos, block_x, block_z, unit_x, unit_z);
        pos.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, pos, 0.0f);
        bx = (s8)block_x;
        bz = (s8)block_z;
    }
    Actor* made = Actor_info_make_actor(&play->actor_info, play, profile, pos.x, pos.y, pos.z, 0, 0, 0, bx, bz, arg1,
                                        id, arg2, (s8)villager_index, -1);
    return made != nullptr ? 1 : 0;
}

// ---- life cycle ------------------------------------------------------------------

s32 aNPC_actor_birth_check(Actor* actor, Game_play* play) {
    const u16 id = actor->fg_name;
    bool refuse = false;
    for (Actor* a = play->actor_info.list[actor->part].head; a != nullptr && !refuse; a = a->next) {
        if (a != actor && a->fg_name == id && a->move != nullptr) refuse = true;
    }
    for (const Event_npc& e : common_data.event_npc) {
        if (e.exist && e.animal_id == id && e.npc_id != id) refuse = true;
    }
    if (!refuse) return 1;
    actor->save = nullptr;
    actor->dt = nullptr;
    mNpc_RenewalSetNpc(actor);
    Actor_delete(actor);
    return 0;
}

void aNPC_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct) {
    Npc_actor* npc = npc_of(actor);
    const u16 id = actor->fg_name;
    if ((!is_villager(id) && !is_special(id)) || ct == nullptr) {
        Actor_delete(actor);
        return;
    }
    const bool house = house_variant();
    npc->name_id = id;
    npc->animal_info2 = npc->animal_info;
    // The island villager's schedule (the last record) lives with its NPC,
    // made on the island or at home in its cottage: the cottage's window,
    // door and room light read it. Taken afresh, it holds the kind of the
    // hour at once, so the NPC starts in the part of the day it is in.
    if (npc->npc_list == &common_data.island_npc_list && npc->animal_info != nullptr) {
        mNPS_set_island_schedule_area(npc->animal_info);
        mNPS_island_schedule_manager();
    }
    u16 looks = id;
    if (Event_npc* e = mNpc_GetSameEventNpc(id)) {
        npc->event_npc = e;
        e->kept = 1;
        if (e->animal_id != 0) npc->name_id = e->animal_id;
        if (is_villager(e->looks_id)) looks = e->looks_id;
    } else if (Mask_npc* m = mNpc_GetSameMaskNpc(id)) {
        npc->mask_npc = m;
        m->kept = 1;
        if (is_villager(m->animal_id)) looks = m->animal_id;
    }

    aNPC_dma_draw_data(&npc->draw_data, looks);
    npc->draw_extra = npc->draw_data.draw_extra;
    npc->look_variant = npc->draw_data.look_variant;
    npc->has_model = 0;
    if (skeleton_usable(npc->draw_data.skeleton)) {
        cKF_SkeletonInfo_R* skeletons[4] = {&npc->body_skeleton, &npc->second_skeleton, &npc->extra_skeletons[0],
                                            &npc->extra_skeletons[1]};
        for (s32 i = 0; i < 4; i++)
            cKF_SkeletonInfo_R_ct(skeletons[i], npc->draw_data.skeleton, nullptr, npc->joint_work[i],
                                  npc->morph_work[i]);
        npc->has_model = 1;
    }

    Shape_Info_init(actor, 0.0f, mAc_ActorShadowCircle, 20.0f, 20.0f);
    actor->shape_info.shadow_pos = &npc->shadow_pos;
    npc->shadow_pos = actor->world.position;
    static const ClObjPipeData pipe_data = {{ClObj_OC_ON | 0x38, 0x38, 1}, 1, {20, 40, 0, {0, 0, 0}}};
    ClObjPipe_ct(play, &npc->col_pipe);
    ClObjPipe_set5(play, &npc->col_pipe, actor, &pipe_data);

    npc->head_step_x = 0x200;
    npc->head_step_y = 0x400;
    npc->look_range = 0x3000;
    npc->talk_anime = -1;
    npc->wait_anime = -1;
    npc->range_kind = 3;
    npc->range_mode = 0;
    npc->range_centre_x = mFI_BLOCK_SIZE * (f32)actor->block_x + mFI_BLOCK_SIZE * 0.5f;
    npc->range_centre_z = mFI_BLOCK_SIZE * (f32)actor->block_z + mFI_BLOCK_SIZE * 0.5f;
    npc->range_radius = 280.0f;
    npc->bg_check_mode = 3;
    npc->bg_check_radius = 20.0f;
    npc->time_scale = 1.0f;
    npc->anime_speed = 0.5f;
    npc->talk_act = house ? 5 : 8;
    // A talk goes into the villager record behind the NPC unless the NPC
    // opts out.
    npc->record_last_talk = 1;
    npc->eye_height = 40.0f;
    npc->greeting_timer = 0;
    npc->target_angle = actor->world.angle.y;
    npc->hide_now = 1;
    npc->hide_request = 1;
    actor->shape_info.shadow_on = 0;
    npc->action = 255;
    npc->action_step = 255;
    npc->schedule_index = 255;
    npc->think_interrupts = 15;
    npc->accessory_kind = -1;
    npc->sound_npc_id = (u16)npc->voice_melody;
    npc->anime_no = -1;

    npc->ct_data = ct;
    npc->talk_request_proc = ct->talk_request;
    npc->talk_init_proc = ct->talk_init;
    npc->talk_end_check_proc = ct->talk_end_chk;
    if (is_villager(id)) {
        // Villagers talk through the quest manager unless their file says otherwise.
        if (npc->talk_request_proc == nullptr) npc->talk_request_proc = aNPC_normal_talk_request;
        if (npc->talk_init_proc == nullptr) npc->talk_init_proc = aNPC_act_talk_wait_normal;
        npc->talk_end_check_proc = aNPC_talk_end_check;
    }
    if (is_special(id)) npc->no_umbrella = 1;

    // Nothing that grows or lies around stays under a standing NPC.
    if (u16* fg = mFI_GetUnitFG(actor->world.position)) {
        if ((*fg >= 17 && *fg <= 41) || *fg == 93) mFI_SetFG_common(0, actor->world.position, 1);
    }

    if (npc->draw_data.accessory_kind == 0xFFFF) {
        if (is_villager(id) && mEv_check_status(61, 1)) aNPC_make_accessory(actor, play, 70, 25);
    } else {
        aNPC_make_accessory(actor, play, npc->draw_data.accessory_kind, npc->draw_data.accessory_value);
    }

    if (npc->has_model && anime_usable(22)) aNPC_Animation_init(actor, 22, 0);

    static const u8 schedule_of_kind[6] = {255, aNPC_SCHED_FIELD, aNPC_SCHED_STAND, aNPC_SCHED_WANDER,
                                           aNPC_SCHED_WALK_WANDER, aNPC_SCHED_SPECIAL};
    if (ct->schedule_kind > 0 && ct->schedule_kind <= 5) {
        u8 index = schedule_of_kind[ct->schedule_kind];
        if (ct->schedule_kind == 1) index = (u8)aNPC_villager_schedule(npc);
        // Indoors there is no walk between blocks: walk-wander is wander.
        if (ct->schedule_kind == 4 && house) index = aNPC_SCHED_WANDER;
        npc->schedule_index = index;
    }
}

void aNPC_actor_dt(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    aNPC_clear_mark(npc);  // a looping mark does not outlive its NPC
    if (play != nullptr) {
        // No NPC keeps pointing at this one.
        for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
            if (a == actor || a->dlftbl == nullptr || a->dlftbl->profile == nullptr ||
                a->dlftbl->profile->class_size < sizeof(Npc_actor))
                continue;
            Npc_actor* other = npc_of(a);
            for (Actor** p : {&other->partner, &other->talk_partner, &other->act_obj, &other->head_target}) {
                if (*p == actor) *p = nullptr;
            }
        }
    }
    aNPC_forget_actor(actor);
    // Props that already went their own way are left alone.
    if (actor_alive(play, npc->right_hand_item)) Actor_delete(npc->right_hand_item);
    npc->right_hand_item = nullptr;
    if (actor_alive(play, npc->accessory)) Actor_delete(npc->accessory);
    npc->accessory = nullptr;
    npc->left_hand_item = nullptr;
    npc->insect = nullptr;
    npc->partner = nullptr;
    npc->talk_partner = nullptr;
    if (npc->has_model) {
        cKF_SkeletonInfo_R_dt(&npc->body_skeleton);
        cKF_SkeletonInfo_R_dt(&npc->second_skeleton);
        cKF_SkeletonInfo_R_dt(&npc->extra_skeletons[0]);
        cKF_SkeletonInfo_R_dt(&npc->extra_skeletons[1]);
        npc->has_model = 0;
    }
    ClObjPipe_dt(play, &npc->col_pipe);
    if (npc->event_npc != nullptr) mNpc_UnRegistEventNpc(npc->event_npc);
    if (npc->mask_npc != nullptr) mNpc_UnRegistMaskNpc(npc->mask_npc);
    npc->event_npc = nullptr;
    npc->mask_npc = nullptr;
    // Gone into its cottage by its schedule (the placement marks it at home
    // as it takes the actor away), the island villager lives on there: its
    // schedule goes on for the cottage's lights and for when it comes out
    // again, until the boat takes the visit home. Any other end frees it.
    if (npc->npc_list == &common_data.island_npc_list && npc->animal_info != nullptr &&
        !npc->animal_info->in_house) {
        mNPS_reset_schedule_area(&npc->animal_info->id);
    }
}

void aNPC_actor_save(Actor* actor, Game_play*) {
    if (mEv_CheckTitleDemo() > 0) return;
    mNpc_RenewalSetNpc(actor);
}

void aNPC_actor_init(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    if (npc->ct_data == nullptr) return;
    if (is_special(actor->fg_name)) {
        npc->request_priority = 1;
        npc->request_act = 0;
        npc->request_type = 0;
    }
    actor->move = npc->ct_data->move;
    actor->draw = npc->ct_data->draw;
    if (npc->schedule_index != 255) {
        aNPC_run_schedule(npc, play, 0);
        aNPC_action_step(npc, play);
    }
    aNPC_anime_step(npc);
    npc->inited = 1;
}

void aNPC_chg_schedule(Actor* actor, Game_play* play, s32 schedule) {
    Npc_actor* npc = npc_of(actor);
    if (schedule < 0 || schedule >= aNPC_SCHEDULE_NUM) {
        aNPC_log_bad_index("schedule", schedule);
        return;
    }
    npc->schedule_index = (u8)schedule;
    aNPC_run_schedule(npc, play, 0);
}

s32 aNPC_think_proc(Actor* actor, Game_play* play, s32 think, s32 phase) {
    Npc_actor* npc = npc_of(actor);
    const bool house = house_variant();
    const s32 count = house ? aNPC_HOUSE_THINK_NUM : aNPC_FIELD_THINK_NUM;
    const s32 special = house ? aNPC_HTHINK_SPECIAL : aNPC_THINK_SPECIAL;
    aNPC_table_proc* table = house ? aNPC_house_think_table : aNPC_think_table;
    auto run = [&](s32 think_phase) {
        if (npc->think_idx == special) {
            if (npc->special_think_proc != nullptr) npc->special_think_proc(actor, play, think_phase);
        } else if (npc->think_idx >= 0 && npc->think_idx < count && table[npc->think_idx] != nullptr) {
            table[npc->think_idx](npc, play, think_phase);
        }
    };
    switch (phase) {
    case 0:
        if (think < -1 || think >= count) {
            aNPC_log_bad_index("think", think);
            return 0;
        }
        npc->think_interrupts = 15;
        if (think >= 0) npc->think_idx = think;
        npc->think_step = 0;
        npc->think_timer = 0;
        run(0);
        npc->think_done = 0;
        return 0;
    case 1:
        return aNPC_interrupt_check(npc, play);
    case 2:
        run(1);
        return 0;
    default:
        return 0;
    }
}

void aNPC_set_dst_pos(Actor* actor, f32 x, f32 z) {
    Npc_actor* npc = npc_of(actor);
    npc->dst_x = npc->avoid_x = x;
    npc->dst_z = npc->avoid_z = z;
    npc->walk_timer = 0;
    const xyz_t to = {x, 0.0f, z};
    npc->target_angle = search_position_angleY(&actor->world.position, &to);
}

void aNPC_set_start_pos(Actor*) {}

// ---- animation ---------------------------------------------------------------------

void aNPC_Animation_init(Actor* actor, s32 animation, s32 flag) {
    Npc_actor* npc = npc_of(actor);
    s32 n = animation;
    if (n == 22 && npc->wait_anime >= 0) n = npc->wait_anime;
    if (n == 23 && npc->talk_anime >= 0) n = npc->talk_anime;
    if (!anime_usable(n)) return;
    npc->anime_state = 0;
    if (!npc->has_model) {
        npc->anime_no = n;
        return;
    }
    if (n != npc->anime_no || npc->body_skeleton.animation != aNPC_anime_entry_of(n)->animation)
        start_skeleton(&npc->body_skeleton, n, npc->anime_speed * npc->time_scale);
    npc->anime_no = n;
    start_second_anime(npc, flag);
}

void aNPC_anime_step(Npc_actor* npc) {
    if (!npc->has_model || npc->body_skeleton.animation == nullptr) {
        npc->anime_state = 0;
        return;
    }
    const int state = play_skeleton(&npc->body_skeleton);
    npc->anime_state = state == cKF_STATE_STOPPED ? 1 : state == cKF_STATE_CONTINUE ? 2 : 0;
    if (npc->second_anime_kind >= 1 && npc->second_anime_kind <= 3 && npc->second_skeleton.animation != nullptr)
        play_skeleton(&npc->second_skeleton);
}

// ---- movement ------------------------------------------------------------------------

void aNPC_speed_step(Npc_actor* npc) {
    Actor* actor = &npc->actor;
    const f32 target = npc->speed_target * npc->time_scale;
    const f32 step = (actor->speed < target ? npc->speed_accel : npc->speed_decel) * npc->time_scale * 0.5f;
    chase_f(&actor->speed, target, step);
    Actor_position_speed_set(actor);
    if (npc->condition_flags & aNPC_COND_NO_VERTICAL) actor->velocity.y = 0.0f;
    Actor_position_move(actor);
}

void aNPC_turn_step(Npc_actor* npc) {
    Actor* actor = &npc->actor;
    chase_angle(&actor->world.angle.y, npc->target_angle, (s16)(npc->turn_step * npc->time_scale));
    actor->shape_info.rot.y = actor->world.angle.y;
}

void aNPC_bg_check_step(Npc_actor* npc) {
    Actor* actor = &npc->actor;
    npc->bg_check_result = 0;
    if (npc->condition_flags & aNPC_COND_NO_BG_CHECK) return;
    xyz_t rev;
    switch (npc->bg_check_mode) {
    case 1:
        mCoBG_GroundCheckOnly(&rev, actor, 0, npc->bg_check_radius, 0.0f);
        return;
    case 2:
    case 3:
        mCoBG_BgCheckControll(&rev, actor, 0, 0, 0, npc->bg_check_radius, 0.0f);
        break;
    default:
        return;
    }
    const u32 walls = (actor->bg_check.result & mCoBG_RES_WALL_COUNT_MASK) >> 11;
    for (u32 i = 0; i < walls && i < 2; i++) {
        // Which side of the facing the wall's normal comes from.
        const s16 rel = (s16)(actor->bg_check.wall_info[i].angleY - actor->world.angle.y);
        npc->bg_check_result |= rel > 0 ? 1 : 2;
    }
    if (npc->bg_check_mode == 3) {
        // The scene's boundary: the NPC stays on the field.
        if (!mFI_WposCheck(actor->world.position)) {
            actor->world.position.x = actor->last_world_pos.x;
            actor->world.position.z = actor->last_world_pos.z;
            npc->bg_check_result |= 3;
        }
    }
}

void aNPC_range_step(Npc_actor* npc) {
    Actor* actor = &npc->actor;
    if (npc->range_kind != 3 || (npc->condition_flags & aNPC_COND_RANGE_CHECK)) return;
    xyz_t& p = actor->world.position;
    const f32 dx = p.x - npc->range_centre_x;
    const f32 dz = p.z - npc->range_centre_z;
    const f32 r2 = npc->range_radius * npc->range_radius;
    const bool inside = dx * dx + dz * dz <= r2;
    if (npc->range_mode == 0 && inside) npc->range_mode = 1;
    if (npc->condition_flags & aNPC_COND_RANGE_REVISE) return;
    switch (npc->range_mode) {
    case 0:
    case 2: {
        if (actor->block_x < 0 || actor->block_z < 0) return;
        const f32 margin = npc->range_mode == 2 ? mFI_UNIT_SIZE : 0.0f;
        const f32 x0 = mFI_BLOCK_SIZE * (f32)actor->block_x + margin;
        const f32 z0 = mFI_BLOCK_SIZE * (f32)actor->block_z + margin;
        const f32 x1 = mFI_BLOCK_SIZE * (f32)(actor->block_x + 1) - margin - 1.0f;
        const f32 z1 = mFI_BLOCK_SIZE * (f32)(actor->block_z + 1) - margin - 1.0f;
        p.x = p.x < x0 ? x0 : p.x > x1 ? x1 : p.x;
        p.z = p.z < z0 ? z0 : p.z > z1 ? z1 : p.z;
        return;
    }
    case 1:
        if (!inside) {
            const f32 d = std::sqrt(dx * dx + dz * dz);
            p.x = npc->range_centre_x + dx * (npc->range_radius / d);
            p.z = npc->range_centre_z + dz * (npc->range_radius / d);
        }
        return;
    default:
        return;
    }
}

// ---- head ------------------------------------------------------------------------

s32 aNPC_set_head_request(Actor* actor, u8 priority, u8 sub_priority, Actor* target, const xyz_t* position) {
    Npc_actor* npc = npc_of(actor);
    if ((npc->condition_flags & aNPC_COND_NO_HEAD_REQUEST) && priority != 4) return 0;
    if (priority < npc->head_request_priority) return 0;
    if (priority == npc->head_request_priority && sub_priority <= npc->head_request_sub) return 0;
    npc->head_request_priority = priority;
    npc->head_request_sub = sub_priority;
    npc->head_target = target;
    npc->head_request_kind = target != nullptr ? 1 : 2;
    if (position != nullptr) npc->head_request_pos = *position;
    else if (target != nullptr) npc->head_request_pos = target->eye.position;
    return 1;
}

void aNPC_head_step(Npc_actor* npc, Game_play*) {
    Actor* actor = &npc->actor;
    bool look = false;
    xyz_t point = {};
    if (npc->head_request_priority != 0) {
        look = true;
        point = npc->head_request_kind == 1 && npc->head_target != nullptr ? npc->head_target->eye.position
                                                                             : npc->head_request_pos;
    } else if (is_villager(actor->fg_name)) {
        const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
        if (clip != nullptr && clip->attention_kind != 0) {
            look = true;
            point = clip->attention_actor != nullptr ? clip->attention_actor->world.position : clip->attention_point;
        }
    }
    s16 want_x = 0, want_y = 0;
    if (look) {
        const xyz_t eye = {actor->world.position.x, actor->world.position.y + npc->eye_height, actor->world.position.z};
        const s16 rel = (s16)(search_position_angleY(&eye, &point) - actor->shape_info.rot.y);
        if (rel >= -(s32)npc->look_range && rel <= (s32)npc->look_range) {
            want_y = rel;
            want_x = search_position_angleX(&eye, &point);
        }
    }
    if (!(npc->head_fix & 1)) chase_angle(&npc->head_angle_x, want_x, (s16)npc->head_step_x);
    if (!(npc->head_fix & 2)) chase_angle(&npc->head_angle_y, want_y, (s16)npc->head_step_y);
    npc->head_request_priority = 0;
    npc->head_request_sub = 0;
}

// ---- accessories and riders ---------------------------------------------------------

void aNPC_make_accessory(Actor* actor, Game_play* play, s32 tool_kind, s32 value) {
    Npc_actor* npc = npc_of(actor);
    Tools_clip* clip = static_cast<Tools_clip*>(CLIP(aNPC_TOOLS_CLIP_SLOT));
    if (clip == nullptr || clip->birth_proc == nullptr) return;
    Actor* tool = clip->birth_proc(tool_kind, aNPC_TOOL_MODE_ACCESSORY, actor, play, -1, nullptr);
    if (tool == nullptr) return;
    npc->accessory = tool;
    npc->accessory_kind = tool_kind;
    npc->accessory_value = value;
}

void aNPC_set_insect_actor(Actor* villager, Actor* insect) {
    if (villager == nullptr) return;
    npc_of(villager)->insect = insect;
}

s32 aNPC_check_mask_cat_type(Actor* actor) {
    const Npc_actor* npc = npc_of(actor);
    if (actor->fg_name == 0xD075) return 1;
    // The carriage passenger is the cat only while registered as itself.
    return actor->fg_name == 0xD076 && npc->mask_npc != nullptr && npc->mask_npc->animal_id == 0xD076 ? 1 : 0;
}

// ---- the frame ----------------------------------------------------------------------

namespace {
// The hide request takes effect at the start of a move; the shadow follows.
void apply_hide(Npc_actor* npc) {
    npc->hide_now = npc->hide_request;
    npc->actor.shape_info.shadow_on = npc->hide_now ? 0 : 1;
}
}  // namespace

void aNPC_actor_move_show_before(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    drop_gone_actors(npc, play);
    apply_hide(npc);
    aNPC_anime_step(npc);
    aNPC_speed_step(npc);
    aNPC_bg_check_step(npc);
    aNPC_range_step(npc);
    npc->talk_area = 0;
    npc->talk_range = std::sqrt(actor->player_dist_sq);
}

void aNPC_actor_move_show_after(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    if (!npc->keep_anime_speed) npc->anime_speed = 0.5f;
    if (npc->has_model) {
        npc->body_skeleton.frame_ctrl.speed = npc->anime_speed * npc->time_scale;
        npc->second_skeleton.frame_ctrl.speed = npc->anime_speed * npc->time_scale;
    }
    feel_timer_step(npc);
    if (npc->greeting_timer > 0) npc->greeting_timer--;
    if (npc->force_call_timer > 0 && npc->talk_state == 0) npc->force_call_timer--;
    if (npc->walk_timer < 0x7FFF) npc->walk_timer++;
    aNPC_head_step(npc, play);
    npc->shadow_pos = actor->world.position;
    Actor_world_to_eye(actor, npc->eye_height);
    npc->right_hand_pos = actor->world.position;
    if (!(npc->condition_flags & aNPC_COND_NO_OBJ_COLLISION) && play != nullptr) {
        CollisionCheck_Uty_ActorWorldPosSetPipeC(actor, &npc->col_pipe);
        CollisionCheck_setOC(play, &play->collision_check, &npc->col_pipe.base);
    }
}

void aNPC_actor_move(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    drop_gone_actors(npc, play);
    apply_hide(npc);
    if (npc->hide_now) {
        aNPC_run_schedule(npc, play, 1);
        aNPC_action_step(npc, play);
        feel_timer_step(npc);
        return;
    }
    aNPC_actor_move_show_before(actor, play);
    aNPC_run_schedule(npc, play, 1);
    aNPC_action_step(npc, play);
    aNPC_talk_request_check(npc, play);
    aNPC_turn_step(npc);
    aNPC_actor_move_show_after(actor, play);
}

// ---- drawing ---------------------------------------------------------------------------

const u16* aNPC_mask_cat_palette(void) {
    // A palette number past the last design palette is drawn with the last
    // one rather than wrapping round to another.
    const u8 n = Save_Get(mask_cat).mask_palette;
    return mNW_PaletteIdx2Palette(n > 15 ? 15 : n);
}

// ---- emotion marks --------------------------------------------------------------

bool aNPC_is_mark_code(u16 code) { return code != 0 && eEC_IsMarkKind(code - 1); }

namespace {
Effect_clip* effect_clip() { return static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); }

// What the skeleton's draw leaves behind for the props: the matrices of
// the joint the accessory is worn on and of the right hand, when the
// skeleton has them.
struct Prop_joints {
    Npc_actor* npc;
    s32 accessory_joint;
    bool accessory_seen;
    bool hand_seen;
    MtxF accessory;
    MtxF hand;
};

void joints_after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    Prop_joints* j = static_cast<Prop_joints*>(arg);
    if (joint == aNPC_HEAD_JOINT) Matrix_Position_Zero(&j->npc->head_pos);
    if (joint == j->accessory_joint) {
        Matrix_get(&j->accessory);
        j->accessory_seen = true;
    }
    if (joint == aNPC_RIGHT_HAND_JOINT) {
        Matrix_get(&j->hand);
        Matrix_Position_Zero(&j->npc->right_hand_pos);
        j->hand_seen = true;
    }
}

// The holder's own matrix moved to a point: its facing and its scale.
void holder_matrix_at(const Actor* actor, const xyz_t& at, MtxF* out) {
    Matrix_push();
    Matrix_translate(at.x, at.y, at.z, 0);
    Matrix_RotateY(actor->shape_info.rot.y, 1);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    Matrix_get(out);
    Matrix_pull();
}

Tool_actor* live_tool(Game_play* play, Actor* prop) {
    return prop != nullptr && actor_alive(play, prop) ? reinterpret_cast<Tool_actor*>(prop) : nullptr;
}
}  // namespace

s32 aNPC_prop_mtx_set_type(s32 tool_kind) {
    const Tools_clip* clip = static_cast<const Tools_clip*>(CLIP(aNPC_TOOLS_CLIP_SLOT));
    if (clip == nullptr || clip->get_mtx_set_type_proc == nullptr) return aTOL_MTX_SET_ACCESSORY;
    return clip->get_mtx_set_type_proc(tool_kind);
}

void aNPC_set_prop_matrix(Npc_actor* npc, Actor* prop, s32 type, const MtxF* joint) {
    if (prop == nullptr || joint == nullptr) return;
    Tool_actor* tool = reinterpret_cast<Tool_actor*>(prop);
    tool->matrix = *joint;
    const xyz_t& s = npc->actor.scale;
    // A worn accessory keeps its own size whatever the wearer's: the
    // holder's scale is taken out of the joint's matrix (a zero scale has
    // nothing to take out and draws nothing anyway).
    if (type == aTOL_MTX_SET_ACCESSORY && s.x != 0.0f && s.y != 0.0f && s.z != 0.0f) {
        Matrix_push();
        Matrix_put(joint);
        Matrix_scale(1.0f / s.x, 1.0f / s.y, 1.0f / s.z, 1);
        Matrix_get(&tool->matrix);
        Matrix_pull();
    }
    tool->matrix_set = 1;
}

void aNPC_clear_mark(Npc_actor* npc) {
    npc->mark_request = 0;
    if (npc->mark_shown == 0) return;
    Effect_clip* clip = effect_clip();
    if (clip != nullptr && clip->effect_kill_proc != nullptr)
        clip->effect_kill_proc(npc->mark_shown - 1, npc->actor.fg_name);
    npc->mark_shown = 0;
}

void aNPC_show_mark(Npc_actor* npc, Game_play* play) {
    const u16 code = npc->mark_request;
    if (code == 0) return;
    aNPC_clear_mark(npc);
    Effect_clip* clip = effect_clip();
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;  // no effects in this scene
    const xyz_t& p = npc->head_pos;
    clip->effect_make_proc(code - 1, p, 1, npc->actor.shape_info.rot.y, &play->game, npc->actor.fg_name, 0, 0);
    npc->mark_shown = code;
    pc_log("[PC] npc %04X: mark %d at %.0f,%.0f,%.0f facing %04X\n", (unsigned)npc->actor.fg_name, (int)(code - 1),
           p.x, p.y, p.z, (unsigned)(u16)npc->actor.shape_info.rot.y);
}

void aNPC_actor_draw(Actor* actor, Game_play* play) {
    Npc_actor* npc = npc_of(actor);
    if (npc->hide_now || !npc->has_model) return;
    Graph* graph = play->game.graph;
    THA_GA* opaque = gfx_buf_opaque(graph);
    // The model's lists find the record's first texture and palette in
    // segments 8 and 9.
    if (npc->draw_data.textures[0] != nullptr)
        gfx_buf_append(opaque, 0xDB060000u | 8u * 4u, gfx_addr(npc->draw_data.textures[0]));
    if (npc->draw_data.palette != nullptr)
        gfx_buf_append(opaque, 0xDB060000u | 9u * 4u, gfx_addr(npc->draw_data.palette));
    if (aNPC_check_mask_cat_type(actor)) {
        // The face a player drew; without its palette the plain face stays.
        const Mask_cat_info& cat = Save_Get(mask_cat);
        const u16* palette = aNPC_mask_cat_palette();
        if (palette != nullptr) {
            gfx_buf_append(opaque, 0xDB060000u | 8u * 4u, gfx_addr(cat.mask_texture));
            gfx_buf_append(opaque, 0xDB060000u | 9u * 4u, gfx_addr(palette));
        }
    }
    const s32 count = npc->body_skeleton.skeleton->num_dl_joints;
    TarnMtx* mtx = count > 0 ? static_cast<TarnMtx*>(THA_GA_alloc16(opaque, (u64)count * sizeof(TarnMtx))) : nullptr;
    if (count > 0 && mtx == nullptr) return;
    // A character that keeps its own matrix (the boatman on his boat) has
    // put it in place of the one the actor list loads from the position and
    // angles; that matrix is in world units, so the model's scale still
    // applies, or the NPC would be drawn a hundred times his size.
    if (npc->own_matrix) Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    const xyz_t& at = actor->world.position;
    npc->head_pos = {at.x, at.y + npc->eye_height, at.z};
    Prop_joints joints = {};
    joints.npc = npc;
    joints.accessory_joint = npc->accessory != nullptr ? npc->accessory_value : aNPC_HEAD_JOINT;
    cKF_Si3_draw_R_SV(&play->game, &npc->body_skeleton, mtx, nullptr, joints_after, &joints);
    // The props are drawn after the characters, from the matrices written
    // here; a skeleton without the joint wears its accessory at the eye
    // point and holds its prop where it stands.
    if (Tool_actor* worn = live_tool(play, npc->accessory)) {
        if (!joints.accessory_seen) holder_matrix_at(actor, npc->head_pos, &joints.accessory);
        aNPC_set_prop_matrix(npc, &worn->actor, aNPC_prop_mtx_set_type(npc->accessory_kind), &joints.accessory);
    }
    if (Tool_actor* held = live_tool(play, npc->right_hand_item)) {
        if (!joints.hand_seen) holder_matrix_at(actor, npc->right_hand_pos, &joints.hand);
        aNPC_set_prop_matrix(npc, &held->actor, aTOL_MTX_SET_HAND, &joints.hand);
    }
    aNPC_show_mark(npc, play);
}
