// What the villagers' replication reads of and does to the running game:
// the villager records and their placement entries, the schedules, the room
// the player stands in, and on a guest the villager actors of the acres in
// sight.
#include "pc_mp_villagers.h"
#include "pc_mp_world_hooks.h"

#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"

#include <cmath>
#include "villagers/m_npc_record_types.h"

namespace {

// The normal villager actor's profile.
constexpr s16 kVillagerProfile = 113;

// Null for an index outside the table or a slot whose id is no villager's. The other lookups by
// index go through this check, so an empty slot reads as no villager.
Animal_info* info_of(s32 index) {
    if (index < 0 || index >= PC_MP_NPCS) return nullptr;
    Animal_info* a = &Save_Get(animals)[index];
    return mNpc_IsVillagerId(a->id.npc_id) ? a : nullptr;
}

Npc_list* entry_of(s32 index) {
    Animal_info* a = info_of(index);
    // Record and placement entry share an index but are stored apart; an entry still carrying
    // another id is refused, so one villager's position is not taken for another's.
    if (a == nullptr || common_data.npc_list[index].npc_id != a->id.npc_id) return nullptr;
    return &common_data.npc_list[index];
}

bool record(s32 index, u16* id, bool* in_house) {
    const Animal_info* a = info_of(index);
    // On false neither id nor in_house has been written.
    if (a == nullptr) return false;
    *id = a->id.npc_id;
    *in_house = a->in_house != 0;
    return true;
}

void set_in_house(s32 index, bool in_house) {
    if (Animal_info* a = info_of(index)) a->in_house = in_house ? 1 : 0;
}

bool list_pos(s32 index, f32 out[3]) {
    const Npc_list* e = entry_of(index);
    if (e == nullptr) return false;
    for (s32 k = 0; k < 3; k++) out[k] = e->pos[k];
    // The position is copied before this test, so out may hold unusable numbers when the answer is
    // false.
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

void set_list_pos(s32 index, const f32 pos[3]) {
    if (Npc_list* e = entry_of(index))
        for (s32 k = 0; k < 3; k++) e->pos[k] = pos[k];
}

u8 schedule(s32 index) {
    const Animal_info* a = info_of(index);
    const Npc_schedule* s = a != nullptr ? mNPS_get_schedule_area(a) : nullptr;
    // 255 stands for no schedule, whether the villager or its schedule area is missing.
    return s != nullptr ? s->current_kind : 255;
}

void force_schedule(s32 index, u8 kind) {
    const Animal_info* a = info_of(index);
    Npc_schedule* s = a != nullptr ? mNPS_get_schedule_area(a) : nullptr;
    if (s == nullptr) return;
    s->forced_kind = kind;
    // Each call sets the counter to 60 again; repeated calls do not add up.
    s->forced_counter = 60;
}

s32 room() {
    // Only the top digit of the field id decides: 0x4003 goes on to the owner, 0x3003 gives -1.
    if ((mFI_GetFieldId() & 0xF000) != 0x4000) return -1;
    return common_data.room_owner;
}

Game_play* play_of(void* play) { return static_cast<Game_play*>(play); }

bool place_ready(void* p) {
    Game_play* play = play_of(p);
    // Block 255 counts as no current block. shown compares against this block, so its answer means
    // something only once one is set.
    return play != nullptr && play->wipe_state == 0 && play->block_table.block_x != 255;
}

Actor* actor_of(Game_play* play, u16 id) { return Actor_info_fgName_search(&play->actor_info, id, ACTOR_PART_NPC); }

// The player's own block counts as shown without asking mFI_SeamlessNear; own tells the two cases
// apart.
bool shown(Game_play* play, s32 bx, s32 bz, bool* own) {
    *own = bx == play->block_table.block_x && bz == play->block_table.block_z;
    return *own || mFI_SeamlessNear(bx, bz) != 0;
}

bool local(void* p, s32 index, u16 id, const f32 pos[3], PcMpNpcLocal* out) {
    Game_play* play = play_of(p);
    s32 bx = 0, bz = 0;
    // Checked before the block is worked out, since a NaN or infinity has no block. A false answer
    // leaves out untouched.
    if (!std::isfinite(pos[0]) || !std::isfinite(pos[2]) || !mFI_Wpos2BlockNum(&bx, &bz, xyz_t{pos[0], pos[1], pos[2]}))
        return false;
    *out = PcMpNpcLocal{};
    out->target_near = shown(play, bx, bz, &out->target_own);
    // Counts the whole NPC part of the actor list, not just this villager.
    out->present = play->actor_info.list[ACTOR_PART_NPC].count;
    Actor* a = actor_of(play, id);
    // No actor yet, though the placement entry names this villager. With an actor present it stays
    // false, even if the next test turns that actor down.
    out->pending = a == nullptr && entry_of(index) != nullptr;
    const Npc_actor* npc = mNpc_NpcActor(a);
    // An actor of another profile, or one whose talk_state is not 0, is left unreported: actor
    // stays false, but the answer is true because the target's fields are already filled.
    if (npc == nullptr || a->id != kVillagerProfile || npc->talk_state != 0) return true;
    out->actor = true;
    out->hidden = npc->hide_now != 0;
    out->in_view = (a->flags & ACTOR_STATE_NO_CULL) != 0;
    s32 ax = 0, az = 0;
    bool own = false;
    // The conversion must come first, as it fills ax and az. Here own only satisfies the call; the
    // result keeps just whether the actor's block is shown.
    out->actor_near = mFI_Wpos2BlockNum(&ax, &az, a->world.position) && shown(play, ax, az, &own);
    return true;
}

bool spawn(void* p, s32 index, u16 id, const f32 pos[3]) {
    Game_play* play = play_of(p);
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    s32 bx, bz, ux, uz;
    if (clip == nullptr || clip->setupActor_proc == nullptr ||
        !mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, xyz_t{pos[0], pos[1], pos[2]}))
        return false;
    // The maker reads the scene's current block: the villager's, for the call.
    const u8 old_x = play->block_table.block_x, old_z = play->block_table.block_z;
    play->block_table.block_x = static_cast<u8>(bx);
    play->block_table.block_z = static_cast<u8>(bz);
    const s32 made = clip->setupActor_proc(play, id, index, static_cast<s16>(index), -1, bx, bz, ux, uz);
    // Put back before the result is looked at, so a failed make restores it too. Left changed,
    // place_ready and shown would take the villager's block for the player's.
    play->block_table.block_x = old_x;
    play->block_table.block_z = old_z;
    // Exactly 1 counts as made; any other answer is reported as a failure.
    return made == 1;
}

void remove(void* p, s32, u16 id) {
    if (Actor* a = actor_of(play_of(p), id)) Actor_delete(a);
}

bool seen(void* p, s32, u16 id, PcMpNpcSeen* out) {
    const Actor* a = actor_of(play_of(p), id);
    const Npc_actor* npc = mNpc_NpcActor(a);
    // Unlike local, this filters neither by profile nor by talk_state, so a villager in a talk is
    // still reported.
    if (npc == nullptr) return false;
    *out = PcMpNpcSeen{a->world.position.x, a->world.position.z, npc->hide_now, npc->schedule_index, npc->think_idx,
                       npc->action};
    return true;
}

}  // namespace

void pc_mp_villagers_world_install(void) {
    // Filled by position, so the order here must follow the fields of PcMpNpcWorld.
    g_pc_mp_npc_world = PcMpNpcWorld{record, set_in_house, list_pos, set_list_pos, schedule, force_schedule,
                                     room,   place_ready,  local,    spawn,        remove,       seen};
}
