// The mishaps the player watches for itself: stepping onto a set pitfall,
// the chase music of a bee, a mosquito asking whether it is the one that
// stung, and a villager struck by the player's tools remembering it.
#include "m_player.h"
#include "m_player_lib.h"

#include "bg_item/bg_item.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

constexpr f32 kPitReach2 = 361.0f;  // 19 from the unit centre
constexpr s32 kPitfallPriority = 26;
constexpr u16 kBeeChaseMusic = 67;

// The two ranges are neighbours and never overlap: 66 is still a set pitfall, 67 already an open
// pit. Opening looks for the first range, resetting for the second.
bool set_pitfall(u16 item) { return item >= 42 && item <= 66; }
bool open_pit(u16 item) { return item >= 67 && item <= 91; }

}  // namespace

u8 Player_actor_Check_main_index_able_pitfall_secretbase(Player_actor* player) {
    return static_cast<u8>(Player_actor_Get_action_row(player->main_index)->pitfall_able);
}

s32 Player_actor_request_main_ready_pitfall_all(Game_play* play, const xyz_t* pos, s32 priority) {
    Player_request_pass p{};
    p.floats[0] = pos->x;
    p.floats[1] = pos->y;
    p.floats[2] = pos->z;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_READY_PITFALL, &p, priority);
}

// A pit opened for a fall that another request then beat is set again, so
// the ground does not keep a hole nobody fell into.
void Player_actor_reset_pitfall(Player_actor* player) {
    if (!player->pitfall_pending) return;
    bIT_clip* clip = bIT_get_clip();
    if (clip != nullptr && clip->pit_fall_stop != nullptr) {
        const u16* cell = mFI_GetUnitFG(player->pitfall_pos);
        s32 ux, uz;
        // The cell is read again because the ground may have changed since the request; anything
        // but an open pit is left as it is.
        if (cell != nullptr && open_pit(*cell) && mFI_Wpos2UtNum(&ux, &uz, player->pitfall_pos)) {
            clip->pit_fall_stop(*cell, ux, uz, 0);
        }
    }
    // Cleared even when nothing could be set again, so an old position is not retried on the next
    // check.
    player->pitfall_pending = 0;
}

// A pit still pending from an earlier call is closed before a new one is sought.
void Player_actor_check_pitfall(Player_actor* player, Game_play* play) {
    Player_actor_reset_pitfall(player);
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->pit_fall == nullptr) return;
    if (!Player_actor_Check_main_index_able_pitfall_secretbase(player)) return;
    const xyz_t me = player->actor.world.position;
    xyz_t centre;
    if (!mFI_Wpos2UtCenterWpos(&centre, me)) return;
    const f32 dx = centre.x - me.x, dz = centre.z - me.z;
    // Squared lengths spare a root. Offsets of 10 and 16 give 356 and trigger the pit; 19 and 0
    // give exactly 361 and do not.
    if (dx * dx + dz * dz >= kPitReach2) return;
    const u16* cell = mFI_GetUnitFG(centre);
    if (cell == nullptr || !set_pitfall(*cell)) return;
    const u16 item = *cell;
    centre.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(centre, 0.0f);
    // The ground opens only once the request is accepted, so a refused one leaves the pitfall set
    // and nothing pending.
    if (!Player_actor_request_main_ready_pitfall_all(play, &centre, kPitfallPriority)) return;
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, centre)) return;
    clip->pit_fall(item, ux, uz, 0);
    player->pitfall_pos = centre;
    player->pitfall_pending = 1;
}

// Returns 0 only during the sting action with its timer at 162 or less; any other action counts as
// ended.
s32 Player_actor_Check_end_stung_bee(Player_actor* player) {
    if (player->main_index == mPlayer_INDEX_STUNG_BEE && player->main_data.stung_bee.timer <= 162.0f) return 0;
    return 1;
}

void Player_actor_Reset_bee_chase(Player_actor* player) {
    common_data.bee_out = 0;
    // The player's own flag guards the music, so a second reset does not ask for its removal
    // again.
    if (player->bee_chase) {
        player->bee_chase = 0;
        mBGMPsComp_delete_ps_happening(kBeeChaseMusic, 0);
    }
}

s32 Player_actor_Check_stung_mosquito(Game_play* play, Actor* actor) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    if (player->main_index != mPlayer_INDEX_STUNG_MOSQUITO && player->main_index != mPlayer_INDEX_NOTICE_MOSQUITO) {
        return 0;
    }
    // A null actor never matches, even if the stored mosquito is null too.
    return actor != nullptr && player->main_data.notice_sting.mosquito == actor ? 1 : 0;
}

// The result says whether the actor is a villager, not whether the blow counted: past the first
// test each exit returns 1.
s32 Player_actor_CheckAndSet_UZAI_forNpc(Actor* actor, s32 uzai) {
    Npc_actor* npc = mNpc_NpcActor(actor);
    if (npc == nullptr) return 0;
    const Animal_info* animal = npc->animal_info;
    const Private_info* priv = common_data.now_private;
    if (animal == nullptr || priv == nullptr) return 1;
    // Only a villager who knows this player minds being struck.
    if (mNpc_GetAnimalMemoryIdx(&priv->personal_id, animal->memory, ANIMAL_MEMORY_NUM) < 0) return 1;
    if ((animal->id.npc_id & 0xF000) != 0xE000) return 1;
    if (npc->condition_flags & 0x8000) return 1;
    // With uzai nonzero a villager who has a talk partner is passed over; with zero the blow
    // counts even then.
    if (uzai != 0 && npc->talk_partner != nullptr) return 1;
    npc->pestered_count++;
    npc->pestered_flag = 1;
    return 1;
}
