// The event NPC frame (see ac_ev_npc.h).
#include "ac_ev_npc.h"

#include "actor/field_actors/ac_tools.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "villagers/m_npc_name.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "pc_main.h"
#include "services/m_lib.h"

#include <cstring>

// Gives the event NPCs a shared layer over the NPC engine, which is reached through a clip pointer
// that may be null and is therefore looked up and tested at each use. The lifecycle wrappers pass
// construction, move, draw and the rest to it. The action helpers share one cycle: a think picks
// an action when action_step says the last has ended, the act phase runs its process, and helpers
// such as aEVN_one_shot mark the end. The remaining helpers draw random values, keep walkers in
// range and serve talks.
const Npc_clip* aEVN_clip(void) { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

// Returns true only if the engine's constructor ran; on false the caller must leave its own fields
// alone. A missing engine deletes the actor, while a failed birth check just returns.
bool aEVN_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* data, aNPC_phase_proc schedule) {
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr) {
        Actor_delete(actor);
        return false;
    }
    if (clip->actor_birth_check(actor, play) != 1) return false;
    // Stored before the engine's constructor runs, so the constructor already finds the schedule
    // in place.
    if (schedule != nullptr) reinterpret_cast<Npc_actor*>(actor)->special_schedule_proc = schedule;
    clip->actor_ct(actor, play, data);
    return true;
}

void aEVN_actor_dt(Actor* actor, Game_play* play, s32 event) {
    if (const Npc_clip* clip = aEVN_clip()) clip->actor_dt(actor, play);
    // Sent even when the engine is missing, so the event still hears that its actor is gone. A
    // negative number means no event.
    if (event >= 0) mEv_actor_dying_message(event, actor);
}

void aEVN_actor_save(Actor* actor, Game_play* play) {
    if (const Npc_clip* clip = aEVN_clip()) clip->actor_save(actor, play);
}

// Without the engine an NPC cannot run: it goes.
void aEVN_actor_init(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr) {
        Actor_delete(actor);
        return;
    }
    clip->actor_init(actor, play);
}

void aEVN_actor_move(Actor* actor, Game_play* play) {
    if (const Npc_clip* clip = aEVN_clip()) clip->actor_move(actor, play);
}

void aEVN_actor_draw(Actor* actor, Game_play* play) {
    if (const Npc_clip* clip = aEVN_clip()) clip->actor_draw(actor, play);
}

void none_proc1(Actor*, Game_play*) {}
void none_proc2(Actor*, Game_play*) {}

void aEVN_schedule_main(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr || clip->think_proc == nullptr) return;
    // Phase 2 runs only if phase 1 returned 0.
    if (clip->think_proc(actor, play, -1, 1) == 0) clip->think_proc(actor, play, -1, 2);
}

void aEVN_set_request_act(Npc_actor* npc, u8 type) {
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = aEVN_ACTION_SPECIAL;
    npc->request_type = type;
    // The data is zeroed so that nothing from an earlier request is carried into this one.
    std::memset(&npc->request_data, 0, sizeof(npc->request_data));
}

// Acts only once the current action has ended. After a special action it sets up the next one;
// after a talk or a wait it only restores the angle and requests the special action again, so a
// queued next_action survives.
void aEVN_think_main_common(EvNpc_actor* e, Game_play* play, s16 default_angle, u8 request_type,
                            s32 (*choose)(EvNpc_actor*, Game_play*),
                            void (*setup)(EvNpc_actor*, Game_play*, s32)) {
    Npc_actor* npc = &e->npc;
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == aEVN_ACTION_SPECIAL) {
        // A queued action goes before the chooser, and -1 means none is queued. With 3 queued,
        // setup gets 3 and the next round asks choose again.
        const s32 next = e->next_action != -1 ? e->next_action : (choose != nullptr ? choose(e, play) : 0);
        if (setup != nullptr) setup(e, play, next);
        npc->walk_timer = 0;
        // Cleared after setup, so a value that setup itself writes here does not last.
        e->next_action = -1;
        aEVN_set_request_act(npc, request_type);
    } else if (npc->action == aEVN_ACTION_TALK || npc->action == aEVN_ACTION_WAIT) {
        npc->target_angle = default_angle;
        aEVN_set_request_act(npc, request_type);
    }
}

void aEVN_act_phase(EvNpc_actor* e, Game_play* play, s32 phase, void (*init)(EvNpc_actor*, Game_play*)) {
    switch (phase) {
    case 0:
        if (init != nullptr) init(e, play);
        break;
    case 1:
        e->npc.act_obj_kind = 1;
        break;
    case 2:
        // The process stops being called once the step is marked ended, until a new action resets
        // it.
        if (e->npc.action_step != aEVN_ACTION_ENDED && e->process != nullptr) e->process(e, play);
        break;
    default:
        break;
    }
}

// Resetting the step lets aEVN_act_phase run the new process. A negative anime keeps the animation
// that is playing.
void aEVN_setupAction(EvNpc_actor* e, s32 action, aEVN_proc process, s32 anime) {
    e->npc.action_step = 0;
    e->action = action;
    e->process = process;
    const Npc_clip* clip = aEVN_clip();
    if (anime >= 0 && clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(&e->npc.actor, anime, 0);
}

void aEVN_set_spd_info(Npc_actor* npc, aEVN_speed preset) {
    switch (preset) {
    case aEVN_SPEED_WALK:
        npc->speed_target = 1.0f;
        npc->speed_accel = npc->speed_decel = 0.1f;
        break;
    case aEVN_SPEED_RUN:
        npc->speed_target = 3.0f;
        npc->speed_accel = npc->speed_decel = 0.3f;
        break;
    default:
        npc->speed_target = 0.0f;
        // Stopping also zeroes the current speed at once; walk and run only set a target and the
        // steps towards it.
        npc->actor.speed = 0.0f;
        npc->speed_accel = npc->speed_decel = 0.0f;
        break;
    }
}

// Gives base to base + range - 1: base 3 and range 4 give 3 to 6. A range of 0 gives just base,
// and sums above 255 wrap in the u8.
u8 aEVN_loop_count(u8 base, u8 range) {
    return static_cast<u8>(base + static_cast<s32>(fqrand() * static_cast<f32>(range)));
}

// Counts only in calls that find anime_state 2. With wait_loops at 2, two such calls count down
// and the third ends the action.
bool aEVN_wait_loops(Npc_actor* npc) {
    if (npc->anime_state != 2) return false;
    if (npc->wait_loops == 0) {
        npc->action_step = aEVN_ACTION_ENDED;
        return true;
    }
    npc->wait_loops--;
    return false;
}

// Fills the talk request slot when no talk is wanted, so the slot still holds a function that can
// be called.
void aEVN_no_talk_request(Actor*, Game_play*) {}

void aEVN_one_shot(Npc_actor* npc) {
    if (npc->anime_state == 1) npc->action_step = aEVN_ACTION_ENDED;
}

bool aEVN_turn(Npc_actor* npc, s16 step) {
    Actor* a = &npc->actor;
    const bool reached = chase_angle(&a->shape_info.rot.y, npc->target_angle, step) != 0;
    a->world.angle.y = a->shape_info.rot.y;
    return reached;
}

// Ends on any collision flag or after too many frames. The flags set by aEVN_revise_moveRange
// count too, so a walker that was put back stops.
bool aEVN_walk_ended(const Npc_actor* npc) {
    return npc->bg_check_result != 0 || npc->walk_timer > aEVN_WALK_FRAMES;
}

bool aEVN_revise_moveRange(Npc_actor* npc, f32 radius) {
    Actor* a = &npc->actor;
    xyz_t& pos = a->world.position;
    const xyz_t& home = a->home.position;
    const f32 dx = pos.x - home.x;
    const f32 dz = pos.z - home.z;
    // Compares squares, which needs no root. With radius 100, a walker 150 away from home is put
    // back to 100 in the same direction.
    if (dx * dx + dz * dz > radius * radius) {
        const s16 heading = search_position_angleY(&home, &pos);
        pos.x = home.x + sin_s(heading) * radius;
        pos.z = home.z + cos_s(heading) * radius;
    } else {
        s32 own_x = a->block_x, own_z = a->block_z;
        // A negative block number means none is known, so the block is taken from the home
        // position.
        if (own_x < 0 || own_z < 0) mFI_Wpos2BlockNum(&own_x, &own_z, home);
        s32 bx = 0, bz = 0;
        mFI_Wpos2BlockNum(&bx, &bz, pos);
        if (bx == own_x && bz == own_z) return false;
        f32 corner_x = 0.0f, corner_z = 0.0f;
        mFI_BkNum2WposXZ(&corner_x, &corner_z, own_x, own_z);
        // Half a block less one, not the far edge: where the walker is
        // put back when it strays to a block with a higher number.
        if (bx != own_x) pos.x = corner_x + (own_x < bx ? aEVN_BLOCK_HALF_EDGE : 0.0f);
        if (bz != own_z) pos.z = corner_z + (own_z < bz ? aEVN_BLOCK_HALF_EDGE : 0.0f);
    }
    // Sets the two low flags as if a wall had been hit; aEVN_walk_ended and aEVN_draw_stroll both
    // look at them.
    npc->bg_check_result |= 3;
    return true;
}

s32 aEVN_msg_no(const s32 base[6], s32 looks) {
    // Looks outside 0 to 5 use the first entry. Each base starts a run of three messages, so a
    // base of 500 gives 500 to 502.
    if (looks < 0 || looks > 5) looks = 0;
    return base[looks] + static_cast<s32>(fqrand() * 3.0f);
}

// Turns an id into a table index and falls back to 0, so callers can index without a check. With
// first 0xD000 and count 4, id 0xD002 gives 2 and 0xD004 gives 0.
s32 aEVN_index_of(u16 npc_id, u16 first, s32 count, const char* kind) {
    const s32 index = static_cast<s32>(npc_id) - static_cast<s32>(first);
    if (index >= 0 && index < count) return index;
    // Said once for each table that is asked with a stranger's id.
    static u16 told[16];
    static s32 told_num;
    for (s32 i = 0; i < told_num; i++) {
        if (told[i] == first) return 0;
    }
    // The bound keeps the write inside the array once 16 tables are noted.
    if (told_num < 16) told[told_num++] = first;
    pc_log("[PC] %s: npc id 0x%04X is outside its table (0x%04X, %d); index 0\n", kind, (unsigned)npc_id,
           (unsigned)first, (int)count);
    return 0;
}

s32 aEVN_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}

s32 aEVN_talk_end_chk(Actor* actor, Game_play*) { return mDemo_Check(mDemo_TYPE_TALK, actor) ? 0 : 1; }

void aEVN_make_held_prop(Npc_actor* npc, Game_play* play, s32 kind) {
    // An item already in the hand is kept. If none could be made the pointer stays null, and a
    // later call tries again.
    if (npc->right_hand_item != nullptr) return;
    auto* tools = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    if (tools != nullptr && tools->birth_proc != nullptr) {
        npc->right_hand_item = tools->birth_proc(kind, 4, &npc->actor, play, -1, nullptr);
    }
}

s32 aEVN_pool_idx(void) {
    const s32 pool = mFI_GetPoolIdx();
    return pool >= 0 && pool <= 6 ? pool : 0;
}

// Draws a new heading over the full circle and says whether to walk it. The target angle changes
// even when the answer is false. Turns beyond 0x6000, 135 degrees, are refused, as is any heading
// while either low collision flag is set.
bool aEVN_draw_stroll(Npc_actor* npc) {
    npc->target_angle = static_cast<s16>(static_cast<s32>(65536.0f * (fqrand() - 0.5f)));
    const s16 diff = static_cast<s16>(npc->target_angle - npc->actor.shape_info.rot.y);
    // Widened to s32 because -32768 has no positive counterpart in an s16.
    const s32 size = diff < 0 ? -static_cast<s32>(diff) : diff;
    return size <= 0x6000 && (npc->bg_check_result & 3) == 0;
}

u8 aEVN_draw_clap_se(void) {
    static const u8 kClapSe[4] = {47, 49, 50, 51};
    // The mask keeps the index in 0 to 3 even for a product of 4, which becomes 0.
    return kClapSe[static_cast<s32>(fqrand() * 4.0f) & 3];
}

u8 aEVN_attention(void) {
    const Npc_clip* clip = aEVN_clip();
    return clip != nullptr ? clip->attention_kind : 0;
}

void aEVN_set_free_name(s32 n, Actor* actor) {
    u8 name[8];
    // Filled with spaces first, so whatever the name does not cover is blank. The length is taken
    // over the first 6 bytes only.
    std::memset(name, mFont_SPACE, sizeof(name));
    mNpc_GetActorWorldName(name, actor);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), n, name, mMsg_Get_Length_String(name, 6));
}
