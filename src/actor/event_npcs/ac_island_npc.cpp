// The island's villager (see ac_island_npc.h).
#include "ac_island_npc.h"
#include "services/m_lib.h"

#include "actor/villagers/ac_npc.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "field/m_field_shell.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Each looks owns 12 numbers: 0 and 1 for the lying talk, 2 and 3 for the forced one, 4 and 5 for
// a stranger, 6 to 11 for someone known. A wider range would run into the next looks.
constexpr s32 msg_no_table[6] = {11422, 11434, 11446, 11458, 11470, 11482};
constexpr s32 kLastDayMsg[6] = {21577, 21582, 21587, 21592, 21597, 21602};
constexpr s32 kPicks = 5;
// The unit a beach without waves puts the villager on.
constexpr s32 kFixedUnitX = 8, kFixedUnitZ = 8;
constexpr u32 kCondBeach = 0xFF77;

IslandNpc_actor* isl(Actor* a) { return reinterpret_cast<IslandNpc_actor*>(a); }
// Null while there is no island home, so a caller that writes through it has to check first.
mISL_island* island() { return common_data.island_home != nullptr ? &common_data.island_home->island : nullptr; }
bool on_beach(const IslandNpc_actor* v) { return v->npc.think_idx == aNPC_THINK_SPECIAL; }
s32 looks_of(const Actor* a) { return mNpc_GetNpcLooks(a); }

void set_stage(IslandNpc_actor* v, Game_play* play, s32 stage);

// The line it says, logged as the special characters log theirs.
void set_msg(const Actor* a, s32 msg) {
    pc_log("[PC] island villager %04X: talk %d\n", (unsigned)a->fg_name, (int)msg);
    mDemo_Set_msg_num(msg);
}

void talk_common() {
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
}

// Lying: the first talk never wakes it; every later one does with p 1/2.
void set_norm_talk_info(Actor* a) {
    IslandNpc_actor* v = isl(a);
    set_msg(a, aISN_get_msg_no(looks_of(a), 0, 2));
    talk_common();
    // talked_once is tested before it is set at the end, which is why the first talk cannot pass.
    if (v->talked_once == 1 && fqrand() < 0.5f) {
        // Overrides the table's value for this one talk. aISN_talk_end_chk reads it when the talk
        // closes, and the stage it enters loads its own value again.
        v->after_talk_stage = aISN_STAGE_STAND_UP;
        mDemo_Set_talk_return_demo_wait(1);
        mPlib_Set_able_force_speak_label(a);
        if (mISL_island* i = island()) {
            const lbRTC_time& now = common_data.time.now_time;
            i->npc_day.year = now.year;
            i->npc_day.month = now.month;
            i->npc_day.day = now.day;
        }
    }
    v->talked_once = 1;
}
void set_force_talk_info(Actor* a) {
    set_msg(a, aISN_get_msg_no(looks_of(a), 2, 2));
    talk_common();
}
void set_first_day_talk_info(Actor* a) {
    const bool stranger = aISN_get_first_day_msg_type(reinterpret_cast<Npc_actor*>(a)) == 1;
    set_msg(a, stranger ? aISN_get_msg_no(looks_of(a), 4, 2) : aISN_get_msg_no(looks_of(a), 6, 6));
    talk_common();
}
void set_last_day_talk_info(Actor* a) {
    s32 looks = looks_of(a);
    // Looks outside 0 to 5 use the first entry. Each looks has five lines, so looks 2 says one of
    // 21587 to 21591, just short of the next base.
    if (looks < 0 || looks > 5) looks = 0;
    set_msg(a, kLastDayMsg[looks] + static_cast<s32>(fqrand() * 5.0f));
    talk_common();
}

void aISN_norm_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_norm_talk_info); }
void aISN_force_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_SPEAK, a, set_force_talk_info); }
void aISN_first_day_talk_request(Actor* a, Game_play*) {
    mDemo_Request(mDemo_TYPE_TALK, a, set_first_day_talk_info);
}
void aISN_last_day_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_last_day_talk_info); }

s32 aISN_talk_init(Actor* a, Game_play*) {
    IslandNpc_actor* v = isl(a);
    if (v->npc.animal_info != nullptr) mNpc_SetAnimalLastTalk(v->npc.animal_info);
    // Only the beach stages empty the slot, because set_stage fills it again when the talk ends. A
    // wandering villager has no such refill and would stay silent after one talk.
    if (on_beach(v)) v->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    return 1;
}
s32 aISN_talk_end_chk(Actor* a, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_SPEAK, a) || mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    IslandNpc_actor* v = isl(a);
    if (on_beach(v)) set_stage(v, play, v->after_talk_stage);
    return 1;
}

// ---- the beach stages ----

void aISN_lying_init(IslandNpc_actor* v, Game_play*) {
    v->npc.head_fix = 3;
    v->npc.talk_turn_mode = 2;
    v->npc.talk_anime = 120;
}
void aISN_stand_up(IslandNpc_actor* v, Game_play* play) {
    // The animation's end leads on to the stage where the villager speaks by itself; no talk can
    // start before then.
    if (v->npc.anime_state == 1) set_stage(v, play, aISN_STAGE_STOOD_UP);
}
void aISN_stand_up_init(IslandNpc_actor* v, Game_play*) {
    v->npc.head_fix = 0;
    v->npc.talk_turn_mode = 0;
    v->npc.actor.col_status.weight = 50;
    v->npc.talk_anime = 6;
}
void aISN_wander_init(IslandNpc_actor* v, Game_play*) {
    // Tells the schedule that the beach part is over, so its next call goes on to the wander.
    v->npc.think_done = 1;
    v->npc.talk_request_proc = aISN_first_day_talk_request;
}

struct Stage {
    void (*main)(IslandNpc_actor*, Game_play*);
    void (*init)(IslandNpc_actor*, Game_play*);
    aNPC_actor_proc talk_request;
    s32 stage_byte;
    u8 after_talk;
    s32 anime;
};
// Indexed by stage. Lying leads back to lying until a talk chooses to wake the villager; standing
// up goes on by its animation, and the forced talk that follows leads to the last stage. A stage
// without a main procedure waits for a talk or the schedule.
const Stage dt_tbl[4] = {
    {nullptr, aISN_lying_init, aISN_norm_talk_request, 0, aISN_STAGE_LYING, 119},
    {aISN_stand_up, aISN_stand_up_init, aEVN_no_talk_request, 0, aISN_STAGE_DONE, 118},
    {nullptr, nullptr, aISN_force_talk_request, 0, aISN_STAGE_DONE, 6},
    {nullptr, aISN_wander_init, aEVN_no_talk_request, 0, aISN_STAGE_DONE, 1},
};

void set_stage(IslandNpc_actor* v, Game_play* play, s32 stage) {
    if (stage < 0 || stage > 3) stage = aISN_STAGE_DONE;
    const Stage& s = dt_tbl[stage];
    v->stage = static_cast<u8>(stage);
    v->stage_main = s.main;
    v->npc.talk_request_proc = s.talk_request;
    v->stage_byte = s.stage_byte;
    v->after_talk_stage = s.after_talk;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr) {
        clip->Animation_init(&v->npc.actor, s.anime, 0);
    }
    // Comes last so that an init can replace what the table set, as aISN_wander_init does with the
    // talk request.
    if (s.init != nullptr) s.init(v, play);
}

void aISN_adjust_start_pos(IslandNpc_actor* v) {
    s32 ux = 0, uz = 0;
    aISN_pick_beach_unit(&ux, &uz);
    Actor* a = &v->npc.actor;
    xyz_t pos = {0.0f, 0.0f, 0.0f};
    mFI_BkandUtNum2Wpos(&pos, aISN_BLOCK_X, aISN_BLOCK_Z, ux, uz);
    pos.x += 20.0f;
    // A block is 16 units wide, so unit 5 of block 4 is field unit 69. The collision calls take
    // these field units, while the position call above takes block and unit apart.
    const s32 gx = aISN_BLOCK_X * 16 + ux, gz = aISN_BLOCK_Z * 16 + uz;
    pos.y = mCoBG_UtNum2UtCenterY(gx, gz);
    a->world.position = pos;
    const u32 attr = mCoBG_UtNum2BgAttr(gx, gz);
    // Ground attribute 25 shifts the destination 10 to the left along x and 26 the same to the
    // right; on other ground only z differs from the start position.
    const f32 dx = attr == 25 ? -10.0f : attr == 26 ? 10.0f : 0.0f;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_dst_pos != nullptr) {
        clip->set_dst_pos(a, pos.x + dx, pos.z - 10.0f);
    }
    // Read after set_dst_pos, so the facing follows an angle that call may have set.
    a->shape_info.rot.y = a->world.angle.y = v->npc.target_angle;
}

void aISN_think_proc(Actor* a, Game_play* play, s32 phase) {
    IslandNpc_actor* v = isl(a);
    Npc_actor* npc = &v->npc;
    if (phase == 0) {
        aISN_adjust_start_pos(v);
        npc->no_umbrella = 1;
        a->col_status.weight = MASSTYPE_IMMOVABLE;
        npc->condition_flags = kCondBeach;
        npc->think_interrupts = 0;
        npc->special_act_proc = nullptr;
        aEVN_set_request_act(npc, 2);
        // Last, so the lying stage's own settings are laid over the general ones above.
        set_stage(v, play, aISN_STAGE_LYING);
        return;
    }
    // If something other than the special action has run its course, the special one is asked for
    // again before the stage goes on.
    if (npc->action_step == aEVN_ACTION_ENDED && npc->action != aEVN_ACTION_SPECIAL) aEVN_set_request_act(npc, 2);
    if (v->stage_main != nullptr) v->stage_main(v, play);
}

aNPC_actor_proc day_talk_request(s32 day_type, aNPC_actor_proc keep) {
    if (day_type == 1) return aISN_first_day_talk_request;
    if (day_type == 3) return aISN_last_day_talk_request;
    // Day types other than 1 and 3 keep what is in the slot, such as the request aISN_wander_init
    // left there.
    return keep;
}

void aISN_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    IslandNpc_actor* v = isl(a);
    Npc_actor* npc = &v->npc;
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr || clip->think_proc == nullptr) return;
    if (phase == 0) {
        npc->special_think_proc = aISN_think_proc;
        npc->hide_request = 0;
        // Day type 0 is the beach, run by aISN_think_proc. The others start out wandering, with
        // the last-day talk for type 3 and the first-day talk for the rest.
        v->day_type = static_cast<u8>(mISL_GetNpcDayType(island()));
        s32 think = aNPC_THINK_WANDER;
        if (v->day_type == 0) think = aNPC_THINK_SPECIAL;
        else if (v->day_type == 3) npc->talk_request_proc = aISN_last_day_talk_request;
        else npc->talk_request_proc = aISN_first_day_talk_request;
        clip->think_proc(a, play, think, 0);
        return;
    }
    if (npc->think_done != 1) {
        aEVN_schedule_main(a, play);
        return;
    }
    // think_done of 1 switches between modes: an ended wander goes to the pitfall, while an ended
    // pitfall or beach goes to the wander.
    if (npc->think_idx == aNPC_THINK_WANDER) {
        // The wander ended in a pitfall: the engine's own island talk meanwhile.
        npc->talk_request_proc = nullptr;
        clip->think_proc(a, play, aNPC_THINK_PITFALL, 0);
    } else {
        npc->talk_request_proc = day_talk_request(v->day_type, npc->talk_request_proc);
        clip->think_proc(a, play, aNPC_THINK_WANDER, 0);
    }
}

void aISN_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aISN_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aISN_ct_data = {aISN_actor_move, aISN_actor_draw, 5, aEVN_no_talk_request,
                                  aISN_talk_init,  aISN_talk_end_chk, 0};

void aISN_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aISN_ct_data, aISN_schedule_proc)) return;
    // The engine put its villager check in the talk-end slot; the island's own goes there.
    isl(a)->npc.talk_end_check_proc = aISN_talk_end_chk;
    // It lives out on the island: never at home in its record's sense. Its
    // schedule (the last of the schedule records) lives with it: its
    // cottage's lights and door read it.
    if (Animal_info* record = isl(a)->npc.animal_info) {
        record->in_house = 0;
        mNPS_set_island_schedule_area(record);
    }
}
void aISN_actor_dt(Actor* a, Game_play* play) {
    // Gone into its cottage by its schedule (the placement marks it at home
    // as it takes the actor away), it lives on there: its schedule goes on
    // for the cottage's lights and for when it comes out again, until the
    // boat takes the visit home. Any other end frees the record.
    const Animal_info* record = isl(a)->npc.animal_info;
    if (record != nullptr && !record->in_house) mNPS_reset_schedule_area(&record->id);
    aEVN_actor_dt(a, play, -1);
}
void aISN_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aISN_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

bool wave_unit(s32 ux, s32 uz) {
    return mCoBG_CheckWaveAttr(mCoBG_UtNum2BgAttr(aISN_BLOCK_X * 16 + ux, aISN_BLOCK_Z * 16 + uz)) != 0;
}

bool l_told_no_wave = false;

}  // namespace

void aISN_pick_beach_unit(s32* ux, s32* uz) {
    // Stored as unsigned bytes but read as signed, so 255 becomes -1 and fails the 0 to 15 test
    // like any other unit outside the block.
    s32 rx = static_cast<s8>(common_data.island_npc_start_pos);
    s32 rz = static_cast<s8>(common_data.island_npc_start_pos_z);
    const bool remembered = rx >= 0 && rx <= 15 && rz >= 0 && rz <= 15;
    s32 x = 0, z = 0;
    bool found = false;
    // The remembered unit counts only if it still has waves; otherwise a new one is looked for.
    if (remembered && wave_unit(rx, rz)) {
        x = rx;
        z = rz;
        found = true;
    }
    for (s32 i = 0; i < kPicks && !found; i++) {
        // Up to five picks look for a wave unit off the block's edge, with x and z from 1 to 14.
        // Each failed pick leaves found false and the loop goes on.
        if (mFI_GetWaveUtinBlock(&x, &z, aISN_BLOCK_X, aISN_BLOCK_Z) && x >= 1 && x <= 14 && z >= 1 && z <= 14) {
            found = true;
        }
    }
    // A last pick takes any wave unit, even one on the edge. Only if this too fails is the
    // remembered unit used despite having no waves, or 8, 8 if there is none.
    if (!found && !mFI_GetWaveUtinBlock(&x, &z, aISN_BLOCK_X, aISN_BLOCK_Z)) {
        // No wave on this beach: never a place made up of nothing.
        if (!l_told_no_wave) {
            l_told_no_wave = true;
            pc_log("[PC] island villager: the beach has no wave unit; it lies at a kept unit\n");
        }
        x = remembered ? rx : kFixedUnitX;
        z = remembered ? rz : kFixedUnitZ;
    }
    // Kept in the common data so that a later call puts the villager on the same unit again.
    common_data.island_npc_start_pos = static_cast<u8>(x);
    common_data.island_npc_start_pos_z = static_cast<u8>(z);
    *ux = x;
    *uz = z;
}

s32 aISN_get_msg_no(s32 looks, s32 offset, s32 range) {
    if (looks < 0 || looks > 5) looks = 0;
    // Adds 0 up to range - 1: looks 1 with offset 4 and range 2 gives 11438 or 11439.
    return msg_no_table[looks] + offset + static_cast<s32>(fqrand() * static_cast<f32>(range));
}

s32 aISN_get_first_day_msg_type(const Npc_actor* npc) {
    const Private_info* player = common_data.now_private;
    const Home_info* home = common_data.island_home;
    // No current player counts as a stranger, 1. The island home's owner and anyone in the
    // villager's memory give 0, which chooses the lines for someone known.
    if (player == nullptr) return 1;
    if (home != nullptr && mPr_CheckCmpPersonalID(&player->personal_id, &home->personal_id)) return 0;
    const Animal_info* animal = npc->animal_info;
    if (animal != nullptr && mNpc_GetAnimalMemoryIdx(&player->personal_id, animal->memory, ANIMAL_MEMORY_NUM) != -1) {
        return 0;
    }
    return 1;
}

Actor_profile actor_profile_259 = {
    259, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(IslandNpc_actor),
    aISN_actor_ct, aISN_actor_dt, aISN_actor_init, none_proc1, aISN_actor_save,
};
