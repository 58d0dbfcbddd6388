// The checks the insects' behaviour programs share.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "pc_main.h"

#include <cmath>
#include <cstdint>

// Height is ignored and no root is taken, so callers must pass squared limits: 60 units is given
// as 60 * 60.
f32 aINSP_dist_xz_sq(const xyz_t& a, const xyz_t& b) {
    const f32 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The net's catch label is compared as an address, so this is true for one particular insect and
// not for its kind.
s32 aINSP_in_net(const Insect_actor* insect) {
    return mPlib_Get_item_net_catch_label() == &insect->actor ? 1 : 0;
}

s32 aINSP_ball_near(const Insect_actor* insect, f32 dist_sq) {
    return aINSP_dist_xz_sq(common_data.ball_pos, insect->actor.world.position) < dist_sq ? 1 : 0;
}

// Being under the net outranks being near it, so a caught insect is not also reported as startled.
// head is read only after the check has reported a stopped net.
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

// found separates a missing unit from a unit whose item really is 0xFFFF.
u16 aINSP_unit_item(const xyz_t& pos, s32* found) {
    const u16* item = mFI_GetUnitFG(pos);
    *found = item != nullptr ? 1 : 0;
    return item != nullptr ? *item : 0xFFFF;
}

// The wall count comes from the result bits and may exceed the stored entries, so the loop is
// bounded by both. angle is left unwritten when no wall of type 0 is found; use it only after a
// return of 1.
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

// A single subtraction keeps the frame below 2 as long as the step is under 2: 1.75 plus 0.5 gives
// 0.25.
void aINSP_anime_step(Insect_actor* insect, f32 step) {
    insect->anime_frame += step;
    if (insect->anime_frame >= 2.0f) insect->anime_frame -= 2.0f;
}

void aINSP_set_fade_out(Insect_actor* insect, s32 escaping) {
    // An insect fading out is leaving: startled away, or escaping. One held
    // in the net is set leaving anew every frame; it is told once.
    const bool told = (insect->insect_flags & aINS_FLAG_NO_CATCH) != 0 &&
                      (!escaping || (insect->insect_flags & aINS_FLAG_ESCAPE) != 0);
    const xyz_t& at = insect->actor.world.position;
    if (!told) {
        pc_log("[PC] insect: kind %d leaves from x %d z %d, escaping %d\n", insect->type, static_cast<s32>(at.x),
               static_cast<s32>(at.z), escaping);
    }
    // The flags change only after told has been worked out from their old state. A later call that
    // is not an escape leaves the escape flag set.
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
    if (escaping) insect->insect_flags |= aINS_FLAG_ESCAPE;
}

// Heading and model both take the player's facing, give or take 60 degrees. Without a player
// neither changes.
void aINSP_face_away_with_player(Insect_actor* insect, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const f32 r = fqrand();
    const s16 angle = (s16)(s32)((f32)player->shape_info.rot.y + 21845.0f * (r - 0.5f));
    insect->actor.world.angle.y = angle;
    insect->actor.shape_info.rot.y = angle;
}

// The low 32 bits of the address identify the insect to the sound code; the key stays the same for
// as long as the insect stays in place.
s32 aINSP_sound_key(const Insect_actor* insect) {
    return static_cast<s32>(reinterpret_cast<uintptr_t>(insect));
}

// The heading jumps to run along the wall while the model follows by at most the given step, and
// the result is that of the model's turn. With no wall the model still turns towards the present
// heading.
s32 aINSP_follow_wall(Insect_actor* insect, s16 step) {
    Actor* a = &insect->actor;
    s16 wall = 0;
    if ((a->bg_check.result & 0x0080u) && aINSP_first_plain_wall(insect, &wall)) {
        a->world.angle.y = static_cast<s16>(wall + 0x4000);
    }
    return chase_angle(&a->shape_info.rot.y, a->world.angle.y, step);
}

s32 aINSP_water_ahead(const Insect_actor* insect) {
    const Actor* a = &insect->actor;
    // An insect in the air sees no water ahead, so a hop or fall cannot start another dive.
    if (!(a->bg_check.result & mCoBG_RES_ON_GROUND)) return 0;
    // The probe reaches further at higher speed: at 0.75 with a range of 4 it looks 4.75 units
    // ahead.
    const f32 d = a->speed + insect->bg_range;
    const xyz_t p = {a->world.position.x + sin_s(a->world.angle.y) * d, a->world.position.y,
                     a->world.position.z + cos_s(a->world.angle.y) * d};
    return mCoBG_CheckWaterAttribute(mCoBG_Wpos2BgAttribute_Original(p)) != 0 ? 1 : 0;
}

// The player's action and both unit numbers must match. A missing clip counts as no action.
s32 aINSP_pl_act_at(s32 action, s32 unit_x, s32 unit_z) {
    const Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    if (clip == nullptr || clip->pl_act != action) return 0;
    return clip->pl_act_ut_x == unit_x && clip->pl_act_ut_z == unit_z ? 1 : 0;
}

void aINSP_drown(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); ef != nullptr && ef->effect_make_proc) {
        // The effect is placed at the water's surface, which may be above the insect by now. If
        // the effect clip is missing, the sound and the removal still happen.
        const xyz_t at = {a->world.position.x, mCoBG_GetWaterHeight(a->world.position), a->world.position.z};
        ef->effect_make_proc(70, at, 1, a->world.angle.y, &play->game, 0, 4, 0);
    }
    sAdo_OngenTrgStart(1080, &a->world.position);
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_REMOVE;
    a->shape_info.shadow_on = 0;
}

// n is added to 0x4000 in an s16, so it must stay below 0x4000.
void aINSP_mud(Insect_actor* insect, Game_play* play, s32 n) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    ef->effect_make_proc(84, insect->actor.world.position, 2, insect->actor.shape_info.rot.y, &play->game, 0xFFFF, 0,
                         static_cast<s16>(0x4000 + n));
}

void aINSP_block_centre(const Insect_actor* insect, f32* x, f32* z) {
    // Both start at zero, so the offsets below have a defined base whatever the call writes.
    f32 cx = 0.0f, cz = 0.0f;
    mFI_BkNum2WposXZ(&cx, &cz, insect->actor.block_x, insect->actor.block_z);
    *x = cx + 320.0f;
    *z = cz + 320.0f;
}

namespace {
// The last value swings between 25 and 40 with the angle. At 30 degrees the pulse is 0.5, giving
// 32 after truncation.
void build_light(Insect_actor* insect) {
    const xyz_t& p = insect->actor.world.position;
    const f32 pulse = std::fabs(sin_s(insect->light_angle));
    Light_point_ct(&insect->light, static_cast<s16>(p.x), static_cast<s16>(p.y - 35.0f), static_cast<s16>(p.z), 120,
                   255, 180, static_cast<s16>(25.0f + 15.0f * pulse));
}
}  // namespace

void aINSP_light_proc(Insect_actor* insect, Game_play* play) {
    // The light runs for an insect that is held or can no longer be caught; the others return
    // before any light is created.
    if (insect->held != 1 && !(insect->insect_flags & aINS_FLAG_NO_CATCH)) return;
    if (mPlib_get_player_actor_main_index(play) != 49) {
        insect->light_work = 0;
    } else if ((play->frame_counter & 1) == 0 && static_cast<s32>(insect->anime_frame) > 0) {
        insect->anime_frame -= 1.0f;
    }
    // The light is filled before it is registered, and registered once. State 1 clears the two
    // work counters a call later, and from then on the light is refilled in place.
    switch (insect->light_state) {
    case 0:
        build_light(insect);
        insect->light_node = Global_light_list_new(play, &play->global_light, &insect->light);
        insect->light_state = 1;
        break;
    case 1:
        insect->s32_work0 = 0;
        insect->s32_work1 = 0;
        insect->light_state = 2;
        break;
    default: build_light(insect); break;
    }
    // The goal is about 30 degrees for each animation frame. The angle moves after the light is
    // built, so the brightness follows one call behind.
    add_calc_short_angle2(&insect->light_angle, static_cast<s16>(5461.0f * insect->anime_frame), 0.16334f, 2500, 0);
}

// A position without a unit counts as gone. The ranges are inclusive and leave a gap: 0x0077 and
// 0x007B count as gone, 0x0078 to 0x007A do not.
s32 aINSP_tree_gone(const xyz_t& home) {
    const u16* item = mFI_GetUnitFG(home);
    if (item == nullptr) return 1;
    const u16 i = *item;
    return (i >= 0x0001 && i <= 0x0004) || (i >= 0x0070 && i <= 0x0077) || (i >= 0x007B && i <= 0x007E) ? 1 : 0;
}

s32 aINSP_drop_beside_tree(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    const Actor* player = get_player_actor_withoutCheck(play);
    const xyz_t& home = a->home.position;
    // The insect comes down on the side of the tree away from the player; with no player it takes
    // the lower x. The result names that side, and the bagworm and spider choose their drop limit
    // by it.
    const s32 west = player != nullptr && player->world.position.x < home.x ? 0 : 1;
    a->world.position.x = home.x + (west ? -30.0f : 30.0f);
    a->world.position.z = home.z - (west ? 25.0f : 18.0f);
    // The ground is sampled after x and z are set, so the height fits the new spot and not the
    // trunk.
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f) + 65.0f;
    return west;
}

void aINSP_use_clip_position_move(Insect_actor* insect) {
    // The plain routine is set first as a fallback, so position_proc is valid even when the clip
    // offers none.
    insect->position_proc = aINS_position_move;
    const Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    if (clip != nullptr && clip->position_move != nullptr) insect->position_proc = clip->position_move;
}
