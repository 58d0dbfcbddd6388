// The checks the insects' behaviour programs share.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player/m_player_lib.h"
#include "libcq/qrand.h"

f32 aINSP_dist_xz_sq(const xyz_t& a, const xyz_t& b) {
    const f32 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

s32 aINSP_in_net(const Insect_actor* insect) {
    return mPlib_Get_item_net_catch_label() == &insect->actor ? 1 : 0;
}

s32 aINSP_ball_near(const Insect_actor* insect, f32 dist_sq) {
    return aINSP_dist_xz_sq(common_data.ball_pos, insect->actor.world.position) < dist_sq ? 1 : 0;
}

s32 aINSP_net_stop(const Insect_actor* insect, f32 dist_sq) {
    xyz_t head;
    if (!mPlib_Check_StopNet(&head)) return aINSP_NET_NONE;
    if (aINSP_in_net(insect)) return aINSP_NET_ON_SELF;
    return aINSP_dist_xz_sq(head, insect->actor.world.position) < dist_sq ? aINSP_NET_NEAR : aINSP_NET_NONE;
}

s32 aINSP_dig_near(const Insect_actor* insect, f32 dist_sq) {
    xyz_t dig;
    if (!mPlib_Check_DigScoop(&dig)) return 0;
    return aINSP_dist_xz_sq(dig, insect->actor.world.position) < dist_sq ? 1 : 0;
}

u16 aINSP_unit_item(const xyz_t& pos, s32* found) {
    const u16* item = mFI_GetUnitFG(pos);
    *found = item != nullptr ? 1 : 0;
    return item != nullptr ? *item : 0xFFFF;
}

s32 aINSP_first_plain_wall(const Insect_actor* insect, s16* angle) {
    const mCoBG_Check& check = insect->actor.bg_check;
    const u32 count = (check.result & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
    constexpr u32 kKept = sizeof(check.wall_info) / sizeof(check.wall_info[0]);
    for (u32 i = 0; i < count && i < kKept; i++) {
        if (check.wall_info[i].type == 0) {
            *angle = check.wall_info[i].angleY;
            return 1;
        }
    }
    return 0;
}

void aINSP_anime_step(Insect_actor* insect, f32 step) {
    insect->anime_frame += step;
    if (insect->anime_frame >= 2.0f) insect->anime_frame -= 2.0f;
}

void aINSP_set_fade_out(Insect_actor* insect, s32 escaping) {
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
    if (escaping) insect->insect_flags |= aINS_FLAG_ESCAPE;
}

void aINSP_face_away_with_player(Insect_actor* insect, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const f32 r = fqrand();
    const s16 angle = (s16)(s32)((f32)player->shape_info.rot.y + 21845.0f * (r - 0.5f));
    insect->actor.world.angle.y = angle;
    insect->actor.shape_info.rot.y = angle;
}
