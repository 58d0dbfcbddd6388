// The villager placement manager: villagers appear where their placement
// entries put them, in the blocks the player sees, while their schedules
// keep them out; they go home and come out through their doors as their
// schedules change; the walkers cross the town block by block; and every
// villager's state goes to the multiplayer hooks, which on a guest move the
// villagers after the host's.
#include "ac_set_npc_manager.h"

#include "ac_npc.h"
#include "actor/controls/ac_event_manager.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_unit_search.h"
#include "villagers/m_npc_walk.h"
#include "pc_main.h"

#include <cmath>
#include "player_records/m_home_info_types.h"

namespace {

// The island villager's slot in the actor's villager index.
constexpr s32 kIslandIndex = aNPC_ISLAND_INDEX;
// How near a walker must come to its gate to pass through it.
constexpr f32 kGateReach = 40.0f;

struct Candidate {
    s32 index;  // record index, or the island's
    Animal_info* info;
    Npc_list* entry;
};

// What the manager remembers of each villager between frames.
struct {
    u8 present[ANIMAL_NUM_MAX + 1];  // it had an actor here
    u8 held[ANIMAL_NUM_MAX];         // the host held it for a guest's talk
    s32 step_timer[ANIMAL_NUM_MAX];  // an unseen walker's frames in its block
    bool started;
} l_mgr;

s32 slot_of(s32 index) { return index == kIslandIndex ? ANIMAL_NUM_MAX : index; }

bool candidate(s32 i, Candidate* out) {
    if (i == ANIMAL_NUM_MAX) {
        Home_info* island = common_data.island_home;
        if (island == nullptr) return false;
        Animal_info* a = &island->island.animal;
        Npc_list* e = &common_data.island_npc_list;
        if (!mNpc_IsVillagerId(a->id.npc_id) || e->npc_id != a->id.npc_id) return false;
        *out = {kIslandIndex, a, e};
        return true;
    }
    Animal_info* a = &Save_Get(animals)[i];
    Npc_list* e = &common_data.npc_list[i];
    if (!mNpc_IsVillagerId(a->id.npc_id) || e->npc_id != a->id.npc_id) return false;
    *out = {i, a, e};
    return true;
}

// The living actor of a villager id in the NPC part, or null.
Npc_actor* actor_of(Game_play* play, u16 id) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        if (a->fg_name == id && a->move != nullptr) return mNpc_NpcActor(a);
    }
    return nullptr;
}

// The current schedule kind; a villager without a record is out.
s32 schedule_kind(const Animal_info* info) {
    const Npc_schedule* record = mNPS_get_schedule_area(info);
    return record != nullptr ? static_cast<s32>(record->current_kind) : static_cast<s32>(mNPS_KIND_FIELD);
}

bool event_registered(u16 id) {
    for (const Event_npc& e : common_data.event_npc) {
        if (e.exist && e.animal_id == id && e.npc_id != id) return true;
    }
    return false;
}

xyz_t list_pos(const Npc_list* e) { return {e->pos[0], e->pos[1], e->pos[2]}; }
xyz_t home_pos(const Npc_list* e) { return {e->home_pos[0], e->home_pos[1], e->home_pos[2]}; }

bool block_of(const xyz_t& p, s32* bx, s32* bz) { return mFI_Wpos2BlockNum(bx, bz, p) != 0; }

void leave(Game_play* play, const Candidate& c, Npc_actor* npc) {
    (void)play;
    if (npc != nullptr) Actor_delete(&npc->actor);
    l_mgr.present[slot_of(c.index)] = 0;
    pc_log("[PC] npc: %04X leaves\n", (unsigned)c.info->id.npc_id);
}

// Makes the villager at a unit; true when its actor lives.
bool make(Game_play* play, const Candidate& c, s32 bx, s32 bz, s32 ux, s32 uz) {
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->setupActor_proc == nullptr) return false;
    const u16 id = c.info->id.npc_id;
    if (clip->setupActor_proc(play, id, c.index, (s16)c.index, -1, bx, bz, ux, uz) != 1) return false;
    // The engine's birth check may have turned it away.
    if (actor_of(play, id) == nullptr) return false;
    l_mgr.present[slot_of(c.index)] = 1;
    pc_log("[PC] npc: %04X appears in block %d,%d\n", (unsigned)id, (int)bx, (int)bz);
    return true;
}

// The edge (0 north, 1 west, 2 south, 3 east) a walker leaves its block by
// toward the goal, and the block beyond it; false at the goal.
bool next_block(s32 bx, s32 bz, s32 gx, s32 gz, s32* edge, s32* nx, s32* nz) {
    const s32 dx = gx - bx, dz = gz - bz;
    if (dx == 0 && dz == 0) return false;
    *nx = bx;
    *nz = bz;
    if (std::abs(dx) >= std::abs(dz)) {
        *edge = dx < 0 ? 1 : 3;
        *nx += dx < 0 ? -1 : 1;
    } else {
        *edge = dz < 0 ? 0 : 2;
        *nz += dz < 0 ? -1 : 1;
    }
    return true;
}

// A unit on an edge, for the gate search.
void edge_unit(s32 edge, s32* ux, s32* uz) {
    static const s32 units[4][2] = {{8, 0}, {0, 8}, {8, 15}, {15, 8}};
    *ux = units[edge & 3][0];
    *uz = units[edge & 3][1];
}

bool finite3(f32 x, f32 y, f32 z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

}  // namespace

void aSNMgr_init(void) { l_mgr = {}; }

s32 aSNMgr_block_shown(const Game_play* play, s32 block_x, s32 block_z) {
    if (play == nullptr) return 0;
    if (block_x == play->block_table.block_x && block_z == play->block_table.block_z) return 1;
    return mFI_SeamlessNear(block_x, block_z) ? 1 : 0;
}

bool aSNMgr_fix_list_pos(Npc_list* entry) {
    s32 bx, bz;
    const f32 w = mFI_GetBlockWidth() * (f32)mFI_GetBlockXMax();
    const f32 h = mFI_GetBlockHeight() * (f32)mFI_GetBlockZMax();
    auto inside = [&](f32 x, f32 y, f32 z) {
        return finite3(x, y, z) && x >= 0.0f && z >= 0.0f && x < w && z < h && block_of(xyz_t{x, y, z}, &bx, &bz);
    };
    if (inside(entry->pos[0], entry->pos[1], entry->pos[2])) return false;
    // A field the home does not lie in is not the villager's town: its
    // place is left for when it is.
    if (!inside(entry->home_pos[0], entry->home_pos[1], entry->home_pos[2])) return false;
    for (s32 k = 0; k < 3; k++) entry->pos[k] = entry->home_pos[k];
    return true;
}

bool aSNMgr_clean_target(xyz_t* pos) {
    if (!finite3(pos->x, pos->y, pos->z)) return false;
    const f32 w = mFI_GetBlockWidth() * (f32)mFI_GetBlockXMax();
    const f32 h = mFI_GetBlockHeight() * (f32)mFI_GetBlockZMax();
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    // Half a unit inside the edge, so that the place lies in a block.
    const f32 in = mFI_UNIT_SIZE * 0.5f;
    pos->x = std::fmin(std::fmax(pos->x, in), w - in);
    pos->z = std::fmin(std::fmax(pos->z, in), h - in);
    pos->y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, *pos, 0.0f);
    return true;
}

void aSNMgr_go_back_home(Npc_walk_info* walk) {
    if (walk == nullptr) return;
    walk->goal_kind = mNpcW_GOAL_MY_HOME;
    mNpcW_SetGoalBlock(walk);
    walk->status = aSNMgr_WALK_TO_GOAL;
    if (u32* stay = mNpcW_GetArriveStayCountP(walk->index)) *stay = 0;
}

// ---- removals ---------------------------------------------------------------------

void aSNMgr_remove_step(Game_play* play) {
    for (s32 i = 0; i <= ANIMAL_NUM_MAX; i++) {
        Candidate c;
        if (!candidate(i, &c)) {
            l_mgr.present[i] = 0;
            continue;
        }
        Npc_actor* npc = actor_of(play, c.info->id.npc_id);
        if (npc == nullptr) {
            // Taken away by someone else (the actor list's own block check,
            // an event): it is gone all the same.
            if (l_mgr.present[i]) leave(play, c, nullptr);
            continue;
        }
        l_mgr.present[i] = 1;
        s32 bx, bz;
        const bool in_view = (npc->actor.flags & ACTOR_STATE_NO_CULL) != 0;
        if (block_of(npc->actor.world.position, &bx, &bz) && aSNMgr_block_shown(play, bx, bz)) continue;
        if (!in_view) leave(play, c, npc);
    }
}

// ---- schedule changes -------------------------------------------------------------

void aSNMgr_schedule_step(Game_play* play) {
    if (pc_mp_npc_guest()) return;
    for (s32 i = 0; i <= ANIMAL_NUM_MAX; i++) {
        Candidate c;
        if (!candidate(i, &c)) continue;
        const s32 kind = schedule_kind(c.info);
        Npc_actor* npc = actor_of(play, c.info->id.npc_id);
        if (npc != nullptr) {
            // Walked home and gone in through its door: it stays in.
            if (kind != mNPS_KIND_FIELD && npc->schedule_index != aNPC_SCHED_FIELD &&
                npc->schedule_index != 255 && npc->hide_now) {
                c.info->in_house = 1;
                leave(play, c, npc);
            } else if (kind == mNPS_KIND_FIELD && c.info->in_house && npc->schedule_index == aNPC_SCHED_FIELD &&
                       !npc->hide_now) {
                c.info->in_house = 0;  // out of the door
            }
            continue;
        }
        if (kind != mNPS_KIND_FIELD) {
            // At home or asleep by its schedule.
            c.info->in_house = 1;
            continue;
        }
        if (!c.info->in_house) continue;
        s32 hbx, hbz, hux, huz;
        if (!mFI_Wpos2BkandUtNuminBlock(&hbx, &hbz, &hux, &huz, home_pos(c.entry))) continue;
        if (!aSNMgr_block_shown(play, hbx, hbz)) {
            // Out of its door where nobody saw it.
            c.info->in_house = 0;
            for (s32 k = 0; k < 3; k++) c.entry->pos[k] = c.entry->home_pos[k];
            continue;
        }
        if (mEvNM_CheckJointEvent(c.info->id.npc_id) || event_registered(c.info->id.npc_id)) continue;
        // Comes out in front of its house: the engine starts it indoors and
        // its schedule takes it out through the door.
        if (make(play, c, hbx, hbz, hux, huz)) {
            Npc_actor* made = actor_of(play, c.info->id.npc_id);
            if (made != nullptr) made->schedule_index = aNPC_SCHED_IN_HOUSE;
        }
    }
}

// ---- walkers ----------------------------------------------------------------------

void aSNMgr_walk_step(Game_play* play) {
    if (pc_mp_npc_guest()) return;
    for (Npc_walk_info& w : common_data.npc_walk) {
        if (mNpcW_CheckFreeNpcWalkInfo(&w) || w.index < 0 || w.index >= ANIMAL_NUM_MAX) continue;
        if (w.goal_block_x == 0 || w.goal_kind == mNpcW_GOAL_CLEAR) mNpcW_SetGoalBlock(&w);
        Candidate c;
        if (!candidate(w.index, &c)) continue;
        if (schedule_kind(c.info) != mNPS_KIND_FIELD || c.info->in_house) continue;
        Npc_actor* npc = actor_of(play, c.info->id.npc_id);
        xyz_t here = npc != nullptr ? npc->actor.world.position : list_pos(c.entry);
        s32 bx, bz;
        if (!block_of(here, &bx, &bz)) continue;

        if (w.status == aSNMgr_WALK_STAY) {
            u32* stay = mNpcW_GetArriveStayCountP(w.index);
            if (stay != nullptr && ++*stay >= aSNMgr_STAY_FRAMES) aSNMgr_go_back_home(&w);
            continue;
        }
        s32 edge, nx, nz;
        if (!next_block(bx, bz, w.goal_block_x, w.goal_block_z, &edge, &nx, &nz)) {
            if (w.goal_kind == mNpcW_GOAL_MY_HOME) {
                // Home again: another villager takes its turn.
                if (npc != nullptr) npc->condition_flags &= ~(u32)(aNPC_COND_RANGE_CHECK | aNPC_COND_RANGE_REVISE);
                mNpcW_ChangeNpcWalk(common_data.npc_walk, &w);
                continue;
            }
            w.status = aSNMgr_WALK_STAY;
            if (u32* stay = mNpcW_GetArriveStayCountP(w.index)) *stay = 0;
            if (npc != nullptr) npc->condition_flags &= ~(u32)(aNPC_COND_RANGE_CHECK | aNPC_COND_RANGE_REVISE);
            continue;
        }
        s32 eux, euz, gux, guz;
        edge_unit(edge, &eux, &euz);
        if (!mNpcW_GetNearGate(&gux, &guz, bx, bz, eux, euz)) {
            // No gate on that edge: straight across it.
            gux = eux;
            guz = euz;
        }
        if (npc == nullptr) {
            // Unseen, it moves its place one block at a time.
            s32& t = l_mgr.step_timer[w.index];
            if (++t < aSNMgr_BLOCK_STEP_FRAMES) continue;
            t = 0;
            xyz_t centre;
            mFI_BkandUtNum2CenterWpos(&centre, nx, nz, 8, 8);
            if (!mFI_WposCheck(centre)) continue;
            c.entry->pos[0] = centre.x;
            c.entry->pos[1] = centre.y;
            c.entry->pos[2] = centre.z;
            w.appear_status = aSNMgr_APPEAR_GATE;
            w.appear_way = (u8)((edge + 2) & 3);
            continue;
        }
        // Seen: it walks to the gate and passes through it.
        if (npc->talk_state != 0 || npc->hide_now) continue;
        xyz_t gate;
        mFI_BkandUtNum2CenterWpos(&gate, bx, bz, gux, guz);
        const f32 dx = gate.x - npc->actor.world.position.x, dz = gate.z - npc->actor.world.position.z;
        if (dx * dx + dz * dz <= kGateReach * kGateReach) {
            // Through the gate: its place is the facing unit of the next block.
            const s32 ox = edge == 1 ? 15 : edge == 3 ? 0 : gux;
            const s32 oz = edge == 0 ? 15 : edge == 2 ? 0 : guz;
            xyz_t beyond;
            mFI_BkandUtNum2CenterWpos(&beyond, nx, nz, ox, oz);
            if (!mFI_WposCheck(beyond)) continue;
            // The actor keeps its place in the list when it goes: there.
            npc->actor.world.position = beyond;
            leave(play, c, npc);
            c.entry->pos[0] = beyond.x;
            c.entry->pos[1] = beyond.y;
            c.entry->pos[2] = beyond.z;
            w.appear_status = aSNMgr_APPEAR_GATE;
            w.appear_way = (u8)((edge + 2) & 3);
            continue;
        }
        npc->condition_flags |= aNPC_COND_RANGE_CHECK | aNPC_COND_RANGE_REVISE;
        if (npc->action != aNPC_ACT_WALK || npc->action_step == 255) {
            Npc_request_data data = {};
            data.x = (s16)gate.x;
            data.z = (s16)gate.z;
            data.stop_dist = 10;
            aNPC_set_request_act(npc, 2, aNPC_ACT_WALK, 3, &data);
        }
    }
}

// ---- appearances ------------------------------------------------------------------

void aSNMgr_appear_step(Game_play* play) {
    const bool guest = pc_mp_npc_guest() != 0;
    for (s32 i = 0; i <= ANIMAL_NUM_MAX; i++) {
        Candidate c;
        if (!candidate(i, &c)) continue;
        const u16 id = c.info->id.npc_id;
        if (c.info->in_house || schedule_kind(c.info) != mNPS_KIND_FIELD) continue;
        if (mEvNM_CheckJointEvent(id) || event_registered(id)) continue;
        if (actor_of(play, id) != nullptr) continue;
        aSNMgr_fix_list_pos(c.entry);
        s32 bx, bz, ux, uz;
        if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, list_pos(c.entry))) continue;
        const bool own_block = bx == play->block_table.block_x && bz == play->block_table.block_z;
        if (!own_block && (guest || !aSNMgr_block_shown(play, bx, bz))) continue;
        if (!mNpc_CheckNpcSet(bx, bz, ux, uz) && !mNpc_GetMakeUtNuminBlock(&ux, &uz, bx, bz)) {
            // Nowhere to stand in that block: at home, when home is in sight.
            s32 hbx, hbz;
            if (!mFI_Wpos2BkandUtNuminBlock(&hbx, &hbz, &ux, &uz, home_pos(c.entry))) continue;
            if (!aSNMgr_block_shown(play, hbx, hbz)) continue;
            bx = hbx;
            bz = hbz;
        }
        make(play, c, bx, bz, ux, uz);
    }
}

// ---- hooks ------------------------------------------------------------------------

u8 aSNMgr_report_action(u8 action, bool house) {
    if (action == 255) return aSNMgr_REPORT_STAND;
    if (house) {
        switch (action) {
        case 0: case 3: case 4: return aSNMgr_REPORT_STAND;
        case 1: case 2: return aSNMgr_REPORT_WALK;
        default: return aSNMgr_REPORT_BUSY;
        }
    }
    switch (action) {
    case aNPC_ACT_WAIT: case aNPC_ACT_TURN: case aNPC_ACT_SEARCH_TURN: return aSNMgr_REPORT_STAND;
    case aNPC_ACT_WALK: return aSNMgr_REPORT_WALK;
    case aNPC_ACT_RUN: return aSNMgr_REPORT_RUN;
    default: return aSNMgr_REPORT_BUSY;
    }
}

s32 aSNMgr_is_free(const Npc_actor* npc, bool held) {
    if (npc == nullptr || held || npc->talk_state != 0) return 0;
    if (npc->event_npc != nullptr || npc->mask_npc != nullptr) return 0;
    if (npc->actor.fg_name != 0 && mEvNM_CheckJointEvent(npc->actor.fg_name)) return 0;
    if (aSNMgr_report_action(npc->action, aNPC_house_variant()) == aSNMgr_REPORT_BUSY) return 0;
    if (!aNPC_house_variant()) {
        switch (npc->think_idx) {
        case aNPC_THINK_GO_HOME: case aNPC_THINK_INTO_HOUSE: case aNPC_THINK_LEAVE_HOUSE: case aNPC_THINK_PITFALL:
            return 0;
        default: break;
        }
    }
    return 1;
}

u8 aSNMgr_report_flags(const Npc_actor* npc, bool held) {
    u8 flags = 0;
    if (npc->hide_now) flags |= aSNMgr_FLAG_HIDDEN;
    if (npc->animal_info != nullptr && npc->animal_info->in_house) flags |= aSNMgr_FLAG_IN_HOUSE;
    if (aSNMgr_is_free(npc, held)) flags |= aSNMgr_FLAG_FREE;
    if (npc->talk_state != 0 || held) flags |= aSNMgr_FLAG_TALKING;
    return flags;
}

namespace {

void face(Npc_actor* npc, s16 angle) {
    npc->actor.world.angle.y = angle;
    npc->actor.shape_info.rot.y = angle;
    npc->target_angle = angle;
}

// The host holds a villager a guest talks with, facing the guest.
void hold(Npc_actor* npc, const xyz_t& at, s16 angle) {
    npc->actor.world.position = at;
    npc->actor.speed = 0.0f;
    npc->speed_target = 0.0f;
    face(npc, angle);
    if (npc->anime_no != 23) aNPC_Animation_init(&npc->actor, 23, 0);
}

// A guest's villager goes where the host's is: a walk or a run when near,
// a jump when far; there it takes the host's facing.
void follow(Npc_actor* npc, const xyz_t& to, s16 angle, u8 action) {
    xyz_t& p = npc->actor.world.position;
    const f32 dx = to.x - p.x, dz = to.z - p.z;
    const f32 d = std::sqrt(dx * dx + dz * dz);
    const f32 step = action == aSNMgr_REPORT_RUN ? aSNMgr_RUN_STEP : aSNMgr_WALK_STEP;
    if (d > aSNMgr_JUMP_DISTANCE || d <= step) {
        p = to;
        face(npc, angle);
        return;
    }
    p.x += dx / d * step;
    p.z += dz / d * step;
    p.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, p, 0.0f);
    face(npc, (s16)(std::atan2(dx, dz) * 10430.378f));
}

}  // namespace

void aSNMgr_hook_step(Game_play* play, bool room) {
    for (s32 i = 0; i < aSNMgr_REPORT_NUM; i++) {
        const Animal_info* info = &Save_Get(animals)[i];
        const u16 id = info->id.npc_id;
        Npc_actor* npc = mNpc_IsVillagerId(id) ? actor_of(play, id) : nullptr;
        if (npc == nullptr || npc->animal_info != info) {
            l_mgr.held[i] = 0;
            continue;
        }
        const xyz_t& p = npc->actor.world.position;
        pc_mp_npc_talking(i, id, npc->talk_state != 0 ? 1 : 0, p.x, p.y, p.z);
        const u8 action = aSNMgr_report_action(npc->action, room);
        const u8 flags = aSNMgr_report_flags(npc, l_mgr.held[i] != 0);
        if (room) pc_mp_npc_room_report(i, id, npc->actor.shape_info.rot.y, action, flags, p.x, p.y, p.z);
        else pc_mp_npc_report(i, id, npc->actor.shape_info.rot.y, action, flags, p.x, p.y, p.z);

        xyz_t at;
        s16 angle = 0;
        l_mgr.held[i] = 0;
        if (pc_mp_npc_talk_hold(i, id, &at.x, &at.y, &at.z, &angle) == 1) {
            if (aSNMgr_clean_target(&at)) {
                hold(npc, at, angle);
                l_mgr.held[i] = 1;
            }
            continue;
        }
        u8 t_action = 0, t_flags = 0;
        const s32 got = room ? pc_mp_npc_room_target(i, id, &at.x, &at.y, &at.z, &angle, &t_action, &t_flags)
                             : pc_mp_npc_target(i, id, &at.x, &at.y, &at.z, &angle, &t_action, &t_flags);
        if (got == 1 && !npc->hide_now && aSNMgr_clean_target(&at)) follow(npc, at, angle, t_action);
    }
}

// ---- the frames -------------------------------------------------------------------

void aSNMgr_field_frame(Game_play* play) {
    if (play == nullptr) return;
    if (!l_mgr.started) {
        // The walkers chosen at the game start get their goals now.
        for (Npc_walk_info& w : common_data.npc_walk) {
            if (!mNpcW_CheckFreeNpcWalkInfo(&w)) mNpcW_SetGoalBlock(&w);
        }
        l_mgr.started = true;
    }
    aSNMgr_remove_step(play);
    aSNMgr_schedule_step(play);
    aSNMgr_walk_step(play);
    aSNMgr_appear_step(play);
    aSNMgr_hook_step(play, false);
}

// The room's owner is made from the block's move-actor list by the birth
// control, whose first pass runs in the scene's first frame: the owner is
// listed as the control is made, before any actor moves. Until the room's
// block is there the listing waits for the next call.
void aSNMgr_house_start(Game_play* play) {
    if (play == nullptr || l_mgr.started) return;
    const s32 scene = Save_Get(scene_no);
    if (scene == 6 || scene == 48) {
        mFM_block_info* blocks = mFI_GetBlockTopP();
        const s32 bx = play->block_table.block_x, bz = play->block_table.block_z;
        if (blocks == nullptr || !mFI_BlockCheck(bx, bz)) return;
        mFI_move_actor* list = blocks[mFI_GetBlockNum(bx, bz)].move_actor;
        bool listed = false;
        for (s32 k = 0; k < 16; k++) {
            const u16 name = (u16)list[k].name;
            listed |= name != 0 && (name == common_data.room_owner ||
                                    (scene == 48 && common_data.island_home != nullptr &&
                                     name == common_data.island_home->island.animal.id.npc_id));
        }
        if (!listed) mNpc_AddNpc_inBlock(list, (u8)bx, (u8)bz);
    }
    l_mgr.started = true;
}

void aSNMgr_house_frame(Game_play* play) {
    if (play == nullptr) return;
    aSNMgr_house_start(play);
    aSNMgr_hook_step(play, true);
}
