// What the site structures share: the unit in front of the door, the life
// bound to the player's block, the approach and the exit record.
#include "ac_event_structure.h"

#include "actors/actor_neighbours.h"
#include "bg_item/bg_item_neighbours.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_snowman.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_post_office.h"

#include <initializer_list>

namespace {

// Reserves the field unit before a site structure's door, ties the structure's life to the
// player's block and prepares the way in and out. aEVS_take_front_unit and aEVS_free_front_unit
// are a pair: the first sets the unit to 0xFFFF, the second to 0. aEVS_site_move asks aEVS_stays
// first, so a structure that has to go runs neither its process nor its light.
bool dig_spot(u16 item) { return (item >= 42 && item <= 66) || item == 92; }

}  // namespace

void aEVS_take_front_unit(xyz_t pos) {
    u16* unit = mFI_GetUnitFG(pos);
    if (unit == nullptr) return;
    const u16 item = *unit;
    if (mSN_ClearSnowman(unit)) {
        *unit = 0xFFFF;
        return;
    }
    if (item != 0 && item != 0xFFFF) {
        // A dig spot is converted to its find before it is kept: item 66 is converted, while 67 is
        // handed over as it is.
        mPB_keep_item(dig_spot(item) ? bg_item_fg_sub_dig2take_conv(item) : item);
    }
    mFI_Wpos2DepositOFF(pos);
    *unit = 0xFFFF;
}

void aEVS_free_front_unit(xyz_t pos) {
    u16* unit = mFI_GetUnitFG(pos);
    if (unit != nullptr) *unit = 0;
}

xyz_t aEVS_front(const Structure_actor* s) {
    return {s->actor.world.position.x, s->actor.world.position.y, s->actor.world.position.z + 80.0f};
}

void aEVS_site_move(Structure_actor* s, Game_play* play, const Structure_family* f, bool animated) {
    if (!aEVS_stays(s, play)) {
        Actor_delete(&s->actor);
        return;
    }
    // Playing comes before the process, so the process sees the keyframe_result of this frame.
    if (animated) s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    if (s->process != nullptr) s->process(s, play);
    aSTR_ctrl_light(s, play, f, 0);
}

s32 aEVS_stays(const Structure_actor* s, Game_play* play) {
    if (mFI_SeamlessActive()) return 1;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) {
        for (s32 kind : {mDemo_TYPE_SCROLL, mDemo_TYPE_SCROLL2, mDemo_TYPE_SCROLL3}) {
            if (mDemo_Check(kind, player)) return 1;
        }
    }
    const s32 bx = s->actor.block_x, bz = s->actor.block_z;
    const s32 px = play->block_table.block_x, pz = play->block_table.block_z;
    // A block that is not known deletes nothing.
    if (bx < 0 || bz < 0 || px < 0 || pz < 0) return 1;
    return (bx == px && bz == pz) ? 1 : 0;
}

s32 aEVS_player_at_door(Game_play* play, f32 x, f32 z, f32 dist2) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    // The cast to u16 joins the angles on both sides of the half turn, 0x8000, into one range; as
    // signed values they would split into positive and negative ones.
    if (!(facing > 0x6000 && facing <= 0x9FFF)) return 0;
    const f32 dx = player->actor.world.position.x - x;
    const f32 dz = player->actor.world.position.z - z;
    return dx * dx + dz * dz < dist2 ? 1 : 0;
}

void aEVS_rewrite_out_data(Structure_actor* s, Game_play* play, f32 x, f32 z, u8 direction, const f32* y) {
    // The first door of a scene change stays in force.
    if (play->change_request != 0 && play->change_request != PLAY_REQUEST_FADE_IN) return;
    Door_data& d = common_data.structure_exit_door_data;
    // The reset clears what an earlier exit left in fields that are not set below.
    d = Door_data{};
    d.next_scene = play->scene_no;
    d.direction = direction;
    d.exit_kind = 0;
    d.arg = 3;
    d.pos[0] = (s16)x;
    d.pos[1] = (s16)(y != nullptr ? *y : mCoBG_GetBgY_OnlyCenter_FromWpos2(xyz_t{x, 0.0f, z}, 0.0f));
    d.pos[2] = (s16)z;
    d.door_actor = s->actor.fg_name;
    d.wipe_type = 1;
    mBGMPsComp_make_ps_wipe(aSTR_EXIT_MUSIC_WIPE);
}

bool aEVS_leave_with_block(Structure_actor* s, Game_play* play) {
    if (aEVS_stays(s, play)) return false;
    Actor_delete(&s->actor);
    // True tells the caller that the actor has been given up for deletion, so it can end its frame
    // here.
    return true;
}
