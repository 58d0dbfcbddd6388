// The NPC engine's schedules and thinks: which think runs by the villager's
// daily schedule or the NPC's own kind, the interrupt check a think makes
// each frame, and the thinks of both variants (waiting, wandering, going home,
// the doors, the pitfall, sleep).
#include "ac_npc.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/collision_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "libcq/qrand.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"

#include <cmath>
#include "villagers/m_npc_record_types.h"

namespace {

bool is_villager(const Npc_actor* npc) { return (npc->actor.fg_name >> 12) == 0xE; }

s32 think(Npc_actor* npc, Game_play* play, s32 index, s32 phase) {
    return aNPC_think_proc(&npc->actor, play, index, phase);
}

void request(Npc_actor* npc, u8 priority, u8 act, u8 type, s16 x = 0, s16 z = 0, s16 stop = 0, u8 kind = 0) {
    Npc_request_data data = {};
    data.kind = kind;
    data.x = x;
    data.z = z;
    data.stop_dist = stop;
    aNPC_set_request_act(npc, priority, act, type, &data);
}

// The current action has ended (or none runs).
bool action_over(const Npc_actor* npc) { return npc->action == 255 || npc->action_step == 255; }
bool ended(const Npc_actor* npc, u8 act) { return npc->action == act && npc->action_step == 255; }

Npc_schedule* schedule_record(const Npc_actor* npc) {
    if (npc->animal_info == nullptr) return nullptr;
    return mNPS_get_schedule_area(npc->animal_info);
}

// Where the villager's house door is; false when it has none.
bool home_point(const Npc_actor* npc, f32* x, f32* z) {
    if (npc->npc_list != nullptr && npc->npc_list->npc_id != 0) {
        *x = npc->npc_list->home_pos[0];
        *z = npc->npc_list->home_pos[2];
        return true;
    }
    const Animal_info* info = npc->animal_info;
    if (info == nullptr || info->home_block_x == 0xFF || info->home_block_z == 0xFF) return false;
    xyz_t p;
    mFI_BkandUtNum2CenterWpos(&p, info->home_block_x, info->home_block_z, info->home_ut_x, info->home_ut_z);
    *x = p.x;
    *z = p.z;
    return true;
}

// ---- field thinks ----

void think_wait(Npc_actor* npc, Game_play*, s32 phase) {
    if (phase == 0 || action_over(npc)) {
        npc->wait_loops = 0;
        request(npc, 1, aNPC_ACT_WAIT, 0);
    }
}

// Wandering: a wait of a few animation loops, then a walk to a point inside
// the NPC's range, again and again.
void wander(Npc_actor* npc, s32 phase, u8 walk_act, f32 reach) {
    if (phase == 0) {
        npc->wait_loops = 1;
        npc->think_step = 0;
        request(npc, 1, aNPC_ACT_WAIT, 0);
        return;
    }
    if (!action_over(npc)) return;
    if (npc->think_step == 0) {
        const f32 angle = fqrand() * 6.2831853f;
        const f32 r = npc->range_radius * reach * fqrand();
        const s16 x = (s16)(npc->range_centre_x + r * std::sin(angle));
        const s16 z = (s16)(npc->range_centre_z + r * std::cos(angle));
        npc->think_step = 1;
        request(npc, 1, walk_act, 3, x, z, 10);
    } else {
        npc->think_step = 0;
        npc->wait_loops = (u8)(1 + (s32)(fqrand() * 3.0f));
        request(npc, 1, aNPC_ACT_WAIT, 0);
    }
}
void think_wander(Npc_actor* npc, Game_play*, s32 phase) { wander(npc, phase, aNPC_ACT_WALK, 0.8f); }
void think_wander2(Npc_actor* npc, Game_play*, s32 phase) { wander(npc, phase, aNPC_ACT_WALK, 1.0f); }

void think_go_home(Npc_actor* npc, Game_play* play, s32 phase) {
    f32 x, z;
    if (!home_point(npc, &x, &z)) {
        // No house to walk to: straight in.
        if (phase == 1) think(npc, play, aNPC_THINK_INTO_HOUSE, 0);
        return;
    }
    if (phase == 0) {
        request(npc, 2, aNPC_ACT_WALK, 3, (s16)x, (s16)z, 20);
        return;
    }
    if (ended(npc, aNPC_ACT_WALK) || action_over(npc)) think(npc, play, aNPC_THINK_INTO_HOUSE, 0);
}

void think_into_house(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        request(npc, 2, aNPC_ACT_INTO_HOUSE, 0);
        return;
    }
    if (ended(npc, aNPC_ACT_INTO_HOUSE)) aNPC_chg_schedule(&npc->actor, play, aNPC_SCHED_IN_HOUSE);
}

void think_leave_house(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        request(npc, 2, aNPC_ACT_LEAVE_HOUSE, 0);
        return;
    }
    if (ended(npc, aNPC_ACT_LEAVE_HOUSE)) aNPC_chg_schedule(&npc->actor, play, aNPC_SCHED_FIELD);
}

void think_in_block(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        request(npc, 2, aNPC_ACT_WALK, 3, (s16)npc->range_centre_x, (s16)npc->range_centre_z, 20);
        return;
    }
    if (action_over(npc)) think(npc, play, aNPC_THINK_WANDER, 0);
}

void think_pitfall(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        request(npc, 3, aNPC_ACT_PITFALL, 0);
        return;
    }
    if (ended(npc, aNPC_ACT_PITFALL)) request(npc, 3, aNPC_ACT_REVIVE, 0);
    else if (ended(npc, aNPC_ACT_REVIVE)) think(npc, play, aNPC_THINK_WANDER, 0);
}

void think_sleep(Npc_actor* npc, Game_play*, s32 phase) {
    if (phase == 0) {
        npc->hide_request = 1;
        npc->wait_loops = 0;
        request(npc, 1, aNPC_ACT_WAIT, 0);
    }
}

// ---- house thinks ----

void hthink_hide(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) npc->hide_request = 1;
    think_wait(npc, play, phase);
}
void hthink_wander(Npc_actor* npc, Game_play*, s32 phase) { wander(npc, phase, aNPC_ACT_WALK, 0.5f); }

// Out of the room: to the room's door (the range centre's front), then gone.
void hthink_out_of_room(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        request(npc, 2, aNPC_ACT_WALK, 3, (s16)npc->range_centre_x,
                (s16)(npc->range_centre_z + npc->range_radius * 0.5f), 20);
        return;
    }
    if (action_over(npc)) {
        npc->hide_request = 1;
        think(npc, play, aNPC_HTHINK_EXIT_WAIT, 0);
    }
}
void hthink_exit_wait(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) npc->hide_request = 1;
    think_wait(npc, play, phase);
}
void hthink_into_room(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        npc->hide_request = 0;
        request(npc, 2, aNPC_ACT_WALK, 3, (s16)npc->range_centre_x, (s16)npc->range_centre_z, 20);
        return;
    }
    if (action_over(npc)) think(npc, play, aNPC_HTHINK_WANDER, 0);
}

// ---- schedules ----

// Each frame: the interrupt check, and the think only when nothing took over.
void think_frame(Npc_actor* npc, Game_play* play) {
    if (think(npc, play, -1, 1) == 0) think(npc, play, -1, 2);
}

void start_shown(Npc_actor* npc, Game_play* play, s32 field_think, s32 house_think) {
    npc->hide_request = 0;
    think(npc, play, aNPC_house_variant() ? house_think : field_think, 0);
}

// The villager's record may have moved on to another part of its day.
bool follow_record(Npc_actor* npc, Game_play* play) {
    if (schedule_record(npc) == nullptr) return false;
    const s32 want = aNPC_villager_schedule(npc);
    if (want == npc->schedule_index) return false;
    if (npc->schedule_index == aNPC_SCHED_FIELD && want != aNPC_SCHED_FIELD) {
        // Out in the town: it walks home first.
        if (npc->think_idx != aNPC_THINK_GO_HOME && npc->think_idx != aNPC_THINK_INTO_HOUSE && npc->talk_state == 0)
            think(npc, play, aNPC_THINK_GO_HOME, 0);
        return false;
    }
    if (!aNPC_house_variant() && npc->schedule_index == aNPC_SCHED_IN_HOUSE && want == aNPC_SCHED_FIELD) {
        if (npc->think_idx != aNPC_THINK_LEAVE_HOUSE) think(npc, play, aNPC_THINK_LEAVE_HOUSE, 0);
        return false;
    }
    aNPC_chg_schedule(&npc->actor, play, want);
    return true;
}

void sched_field(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        start_shown(npc, play, aNPC_THINK_WANDER, aNPC_HTHINK_WANDER);
        return;
    }
    if (follow_record(npc, play)) return;
    think_frame(npc, play);
}

void sched_in_house(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        if (aNPC_house_variant()) {
            start_shown(npc, play, aNPC_THINK_WAIT, aNPC_HTHINK_WANDER);
        } else {
            // Outdoors a villager at home is not seen.
            npc->hide_request = 1;
            think(npc, play, aNPC_THINK_WAIT, 0);
        }
        return;
    }
    if (follow_record(npc, play)) return;
    think_frame(npc, play);
}

void sched_sleep(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) {
        if (aNPC_house_variant()) {
            npc->hide_request = 0;
            think(npc, play, aNPC_HTHINK_WAIT, 0);
        } else {
            think(npc, play, aNPC_THINK_SLEEP, 0);
        }
        return;
    }
    if (follow_record(npc, play)) return;
    think_frame(npc, play);
}

void sched_stand(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) start_shown(npc, play, aNPC_THINK_WAIT, aNPC_HTHINK_WAIT);
    else think_frame(npc, play);
}
void sched_wander(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) start_shown(npc, play, aNPC_THINK_WANDER, aNPC_HTHINK_WANDER);
    else think_frame(npc, play);
}
void sched_walk_wander(Npc_actor* npc, Game_play* play, s32 phase) {
    if (phase == 0) start_shown(npc, play, aNPC_THINK_WANDER2, aNPC_HTHINK_WANDER);
    else think_frame(npc, play);
}

}  // namespace

s32 aNPC_villager_schedule(Npc_actor* npc) {
    const Npc_schedule* record = schedule_record(npc);
    if (record == nullptr) return aNPC_SCHED_FIELD;  // as in the title demo
    switch (record->current_kind) {
    case mNPS_KIND_IN_HOUSE:
        return aNPC_SCHED_IN_HOUSE;
    case mNPS_KIND_SLEEP:
        // The island villager has no bed to go to: asleep it stays at home.
        return npc->npc_list == &common_data.island_npc_list ? aNPC_SCHED_IN_HOUSE : aNPC_SCHED_SLEEP;
    default:
        return aNPC_SCHED_FIELD;
    }
}

void aNPC_think_sleep_set_force_schedule(Npc_actor* npc) {
    Npc_schedule* record = schedule_record(npc);
    if (record == nullptr) return;
    const Animal_info* info = npc->animal_info;
    const bool home = info->home_block_x == (u8)npc->actor.block_x && info->home_block_z == (u8)npc->actor.block_z;
    record->forced_kind = home ? mNPS_KIND_IN_HOUSE : mNPS_KIND_FIELD;
    record->forced_counter = aNPC_FORCE_SLEEP_FRAMES;
    // The forced kind holds from now on, not from the next schedule update.
    record->current_kind = record->forced_kind;
}

namespace {

constexpr s16 kWeatherRain = 1;
constexpr u32 kNoUmbrellaControl = 0x40;
constexpr u8 kInterruptPriority = 3;
// Armed pitfalls on the item layer; one is sprung by standing within 19 of
// its unit's centre, as the player is.
constexpr u16 kPitfallFirst = 42, kPitfallLast = 66;
constexpr f32 kPitReach2 = 361.0f;

// Rain opens the umbrella of an NPC out in the town; the end of the rain
// closes it again.
bool umbrella_check(Npc_actor* npc) {
    if (aNPC_house_variant() || npc->hide_now || npc->no_umbrella) return false;
    if ((npc->condition_flags & kNoUmbrellaControl) != 0) return false;
    const bool rain = mEnv_NowWeather() == kWeatherRain;
    const bool open = npc->umbrella != 0;
    if (rain == open) return false;
    const u8 act = rain ? aNPC_ACT_UMBRELLA_OPEN : aNPC_ACT_UMBRELLA_CLOSE;
    if (aNPC_set_request_act(npc, kInterruptPriority, act, 0, nullptr) == 0) return false;
    npc->umbrella = rain ? 1 : 0;
    npc->second_anime_kind = rain ? 1 : 0;
    return true;
}

// Stepping onto an armed pitfall springs it and drops the NPC in. The
// engine's own schedules go on with the pitfall think; an NPC with its own
// schedule or think gets the fall and sees its think ended.
bool pitfall_check(Npc_actor* npc, Game_play* play) {
    if (aNPC_house_variant() || npc->hide_now) return false;
    if (npc->think_idx == aNPC_THINK_PITFALL || npc->action == aNPC_ACT_PITFALL || npc->action == aNPC_ACT_REVIVE)
        return false;
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->pit_fall == nullptr) return false;
    const xyz_t me = npc->actor.world.position;
    xyz_t centre;
    if (!mFI_Wpos2UtCenterWpos(&centre, me)) return false;
    const f32 dx = centre.x - me.x, dz = centre.z - me.z;
    if (dx * dx + dz * dz >= kPitReach2) return false;
    const u16* cell = mFI_GetUnitFG(centre);
    if (cell == nullptr || *cell < kPitfallFirst || *cell > kPitfallLast) return false;
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, centre)) return false;
    if (clip->pit_fall(*cell, ux, uz, (s16)npc->actor.fg_name) == 0) return false;
    if (npc->schedule_index == aNPC_SCHED_SPECIAL || npc->think_idx == aNPC_THINK_SPECIAL) {
        aNPC_set_request_act(npc, kInterruptPriority, aNPC_ACT_PITFALL, 0, nullptr);
        npc->think_done = 1;
    } else {
        think(npc, play, aNPC_THINK_PITFALL, 0);
    }
    return true;
}

}  // namespace

s32 aNPC_interrupt_check(Npc_actor* npc, Game_play* play) {
    // A talk that began takes the NPC over; so does every frame of a running one.
    if (npc->talk_state == 1 && (npc->action != npc->talk_act || npc->action_step == 255)) {
        aNPC_set_request_act(npc, 4, npc->talk_act, 0, nullptr);
        return 1;
    }
    if (npc->talk_state != 0) return 1;
    if (umbrella_check(npc)) return 1;
    if (pitfall_check(npc, play)) return 1;
    // The held-item check and the villagers' own reactions (annoyance, the
    // player, fatigue, obstacles, balls, insects, friendship) find nothing
    // to react to: no record yet says what an NPC's hands or moods answer.
    (void)is_villager;
    return 0;
}

void aNPC_run_schedule(Npc_actor* npc, Game_play* play, s32 phase) {
    if (npc->schedule_index == 255) return;
    if (npc->schedule_index >= aNPC_SCHEDULE_NUM) {
        aNPC_log_bad_index("schedule", npc->schedule_index);
        return;
    }
    if (npc->schedule_index == aNPC_SCHED_SPECIAL) {
        if (npc->special_schedule_proc != nullptr) npc->special_schedule_proc(&npc->actor, play, phase);
        return;
    }
    aNPC_table_proc proc = aNPC_schedule_table[npc->schedule_index];
    if (proc != nullptr) proc(npc, play, phase);
}

aNPC_table_proc aNPC_schedule_table[aNPC_SCHEDULE_NUM] = {
    sched_field, sched_in_house, sched_sleep, sched_stand, sched_wander, sched_walk_wander, nullptr,
};

aNPC_table_proc aNPC_think_table[aNPC_FIELD_THINK_NUM] = {
    think_wait,       think_wander,   think_wander2, think_go_home, think_into_house,
    think_leave_house, think_in_block, think_pitfall, think_sleep,   nullptr,
};

aNPC_table_proc aNPC_house_think_table[aNPC_HOUSE_THINK_NUM] = {
    think_wait, hthink_hide, hthink_wander, hthink_out_of_room, hthink_exit_wait, hthink_into_room, nullptr,
};
