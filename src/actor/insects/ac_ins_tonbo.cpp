// Dragonflies (kinds 9 to 12). Kinds 9 to 11 fly in short dashes at a
// cruising height, hover, turn, dip twice into river or pond water now and
// then and rest on one field item; kind 12 patrols without stopping and
// leaves when it strays too far from its block. All bounce off walls and the
// ground and give up after bouncing four times in a row.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

enum {
    aITB_ACT_AVOID = 0,
    aITB_ACT_LET_ESCAPE = 1,
    aITB_ACT_FLY = 2,
    aITB_ACT_ONIYANMA_FLY = 3,
    aITB_ACT_WAIT = 4,
    aITB_ACT_TOUCH_WATER = 5,
    aITB_ACT_TOUCH_WATER_REVERSE = 6,
    aITB_ACT_HOVER_WAIT_ON_WATER = 7,
    aITB_ACT_FLY_ON_NOTICE = 8,
    aITB_ACT_REST_ON_NOTICE = 9,
};

// Kept in s32_work3 as the reason the last flight stopped. aITB_wait_init picks a new heading only
// on NONE, and aITB_actor_move holds the animation on LANDING.
enum { aITB_STOP_NONE = 0, aITB_STOP_CONTACT = 1, aITB_STOP_LANDING = 2 };
enum { aITB_BOUNCE_NONE = 0, aITB_BOUNCE = 1, aITB_BOUNCE_GIVE_UP = 2 };

constexpr s32 kPatrol = 12;
constexpr u16 aITB_LANDING_ITEM = 0xF115;
constexpr u32 kContact = 0x80 | 0x04 | mCoBG_RES_ON_GROUND;  // wall ahead, column ahead, ground
// Turns of 67.5 and 33.75 degrees to either side, at 65536 to the full circle.
constexpr s16 wait_turn[4] = {-12288, -6144, 6144, 12288};

// f32_work2 and f32_work3 hold the x and z of the block's centre, set once in aITB_actor_init. The
// distance ignores height.
f32 dist_to_centre(const Insect_actor* insect) {
    const f32 dx = insect->actor.world.position.x - insect->f32_work2;
    const f32 dz = insect->actor.world.position.z - insect->f32_work3;
    return std::sqrt(dx * dx + dz * dz);
}

s16 toward_centre(const Insect_actor* insect) {
    return atans_table(insect->f32_work3 - insect->actor.world.position.z,
                       insect->f32_work2 - insect->actor.world.position.x);
}

s32 aITB_check_live_condition(const Insect_actor* insect) {
    const xyz_t& pos = insect->actor.world.position;
    if (mCoBG_ExistHeightGap_KeepAndNow(pos) || common_data.weather == 1) return 0;
    s32 found;
    const u16 item = aINSP_unit_item(pos, &found);
    return found && item != 0xFFFF && (item >> 12) != 5 ? 1 : 0;
}

// The model eases round to the heading while movement already follows the heading, so a turning
// dragonfly slides sideways a little. aITB_wait depends on this lag to know when a turn is done.
void aITB_turning(Insect_actor* insect) {
    add_calc_short_angle2(&insect->actor.shape_info.rot.y, insect->actor.world.angle.y, 0.16334f, 2500, 0);
}

void aITB_height_ctrl(Insect_actor* insect) {
    Actor* a = &insect->actor;
    const f32 cruise = mCoBG_GetBgY_OnlyCenter_FromWpos(a->world.position, 0.0f) + insect->f32_work0;
    // max_fall_speed is a signed target for the vertical speed, so 1 climbs and -1 sinks. With the
    // ground at 40 and f32_work0 at 55 the height swings around 95; there is no resting point in
    // between.
    a->max_fall_speed = a->world.position.y < cruise ? 1.0f : -1.0f;
}

// Turns away from what the last terrain check hit. Past three bounces in a
// row the dragonfly gives up and leaves.
s32 aITB_BGcheck(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (!(a->bg_check.result & kContact)) {
        // One clear check ends the run of bounces, so only contacts in consecutive checks count
        // toward giving up.
        insect->s32_work1 = 0;
        return aITB_BOUNCE_NONE;
    }
    const s16 h = a->world.angle.y;
    s16 n = 0;
    s16 wall;
    if (aINSP_first_plain_wall(insect, &wall)) n = (s16)(wall - h + 0x8000);
    const s32 swing = (s32)(8192.0f * fqrand());
    n = (s16)((s16)(h - n) >= 0 ? n + swing : n - swing);
    a->world.angle.y = n;
    insect->s32_work1++;
    if (insect->s32_work1 > 3) {
        aITB_setupAction(insect, aITB_ACT_LET_ESCAPE, play);
        // The state has already changed when this is returned, so the caller has to stop its own
        // work on the old one.
        return aITB_BOUNCE_GIVE_UP;
    }
    return aITB_BOUNCE;
}

void aITB_move_spd_set(Insect_actor* insect) {
    if (insect->type == 11) {
        insect->target_speed = 2.4f + 2.0f * fqrand();
        // Frames to hold full speed, counted down in aITB_fly_ctrl once target_speed is reached.
        // The patrol kind needs no count, since aITB_oniyanma_fly does not call aITB_fly_ctrl.
        insect->s32_work0 = 24;
    } else if (insect->type == kPatrol) {
        insect->target_speed = 4.0f + 2.0f * fqrand();
    } else {
        insect->target_speed = 2.0f + 2.0f * fqrand();
        insect->s32_work0 = 20;
    }
    insect->speed_step = 0.2f;
}

// River or pond water under the insect in the town's upper rows, in 20
// frames of every 100.
s32 aITB_check_water_touch(const Insect_actor* insect, Game_play* play) {
    const xyz_t& pos = insect->actor.world.position;
    s32 bx, bz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, pos) || bz > 5) return 0;
    if (play->frame_counter % 100 >= 20) return 0;
    return mCoBG_CheckWaterAttribute_OutOfSea(mCoBG_Wpos2Attribute(pos));
}

void aITB_fly_ctrl(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // The exact comparison works because chase_f ends on the target itself. A dash passes through
    // here in stages: speed up, hold for s32_work0 frames, aim for zero, slow down, then pick the
    // water or a hover.
    if (a->speed != insect->target_speed) return;
    if (insect->s32_work0 > 0) {
        insect->s32_work0--;
    } else if (std::fabs(a->speed) >= 0.008f) {
        insect->target_speed = 0.0f;
    } else if (insect->type != kPatrol && aITB_check_water_touch(insect, play)) {
        insect->s32_work2 = 1;
        aITB_setupAction(insect, aITB_ACT_TOUCH_WATER, play);
    } else {
        aITB_setupAction(insect, aITB_ACT_WAIT, play);
    }
}

s32 aITB_check_stop(Insect_actor* insect) {
    Actor* a = &insect->actor;
    insect->s32_work3 = aITB_STOP_NONE;
    if (insect->type == kPatrol) return 0;
    s32 found;
    const u16 item = aINSP_unit_item(a->world.position, &found);
    // Landing is tried before contact, so touching the ground over the landing item still counts
    // as a landing. It needs patience under 40, which keeps one just chased off from settling
    // straight back.
    if (insect->patience < 40.0f && found && item == aITB_LANDING_ITEM) {
        insect->s32_work3 = aITB_STOP_LANDING;
        insect->f32_work1 = mCoBG_Wpos2BgUtCenterHeight_AddColumn(a->world.position);
        return 1;
    }
    if (a->bg_check.result & kContact) {
        insect->s32_work3 = aITB_STOP_CONTACT;
        return 1;
    }
    return 0;
}

void ease_to_landing_height(Insect_actor* insect) {
    add_calc(&insect->actor.world.position.y, insect->f32_work1, 0.1055728f, 0.5f, 0.0f);
}

void chased_off(Insect_actor* insect, Game_play* play) {
    insect->s32_work3 = aITB_STOP_NONE;
    insect->patience = 100.0f;
    aITB_setupAction(insect, aITB_ACT_FLY, play);
}

// ---- states ------------------------------------------------------------------------------
void aITB_none(Insect_actor*, Game_play*) {}

void aITB_let_escape_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    aINSP_set_fade_out(insect, 1);
    insect->f32_work0 = 0.0f;
    a->speed = 4.0f;
    a->max_fall_speed = 12.0f;
    a->gravity = 0.06f;
    a->shape_info.rot.x = 0;
    a->velocity.y = 0.0f;
}

void aITB_let_escape(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    a->gravity *= 1.1f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
}

void aITB_fly_init(Insect_actor* insect, Game_play*) {
    insect->actor.shape_info.rot.y = insect->actor.world.angle.y;
    aITB_move_spd_set(insect);
}

void aITB_fly(Insect_actor* insect, Game_play* play) {
    aITB_turning(insect);
    aITB_height_ctrl(insect);
    if (aITB_check_stop(insect)) {
        aITB_setupAction(insect, insect->s32_work3 == aITB_STOP_LANDING ? aITB_ACT_FLY_ON_NOTICE : aITB_ACT_WAIT, play);
    } else {
        aITB_fly_ctrl(insect, play);
    }
}

void aITB_oniyanma_fly(Insect_actor* insect, Game_play* play) {
    aITB_turning(insect);
    aITB_height_ctrl(insect);
    if (aITB_BGcheck(insect, play) == aITB_BOUNCE_GIVE_UP) return;
    // 480 from the centre is 160 past the edge of a block 640 wide, so the patrol may cross the
    // border for a while before it leaves for good.
    if (dist_to_centre(insect) >= 480.0f) aITB_setupAction(insect, aITB_ACT_LET_ESCAPE, play);
}

void probe_check(Insect_actor* insect) {
    mCoBG_BgCheckControll(nullptr, &insect->actor, 1, 0, 0, 12.0f, insect->bg_offset);
}

void aITB_wait_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // After a contact the heading is left alone here: the probe below looks along it and
    // aITB_BGcheck does the turning.
    if (insect->s32_work3 == aITB_STOP_NONE) {
        // Within 240 of the centre the turn is random; farther out it heads for the centre, so the
        // dashes tend to stay inside the block.
        if (dist_to_centre(insect) <= 240.0f) a->world.angle.y = (s16)(a->world.angle.y + wait_turn[(s32)(4.0f * fqrand())]);
        else a->world.angle.y = toward_centre(insect);
    }
    insect->patience = 0.0f;
    // Must be zero before the loop below, which can then bounce three times and give up on the
    // fourth contact.
    insect->s32_work1 = 0;
    insect->s32_work5 = 0;
    a->speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->s32_work0 = 0;

    // Look along the new heading: a blocked one is turned again, up to four times.
    const s16 old = a->shape_info.rot.y;
    // For this first probe the model faces the new heading. Its old angle is put back afterwards
    // so that aITB_wait has a turn left to play.
    a->shape_info.rot.y = a->world.angle.y;
    probe_check(insect);
    a->shape_info.rot.y = old;
    for (s32 i = 0; i < 4; i++) {
        if (aITB_BGcheck(insect, play) != aITB_BOUNCE) break;
        a->shape_info.rot.y = a->world.angle.y;
        probe_check(insect);
    }
}

void aITB_wait(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aITB_turning(insect);
    aITB_height_ctrl(insect);
    const s16 left = (s16)(a->world.angle.y - a->shape_info.rot.y);
    // The s16 difference takes the short way round: heading 32700 and model -32700 are 136 apart,
    // not 65400. The tolerance of 511, under three degrees, ends the turn before the easing gets
    // too slow.
    if (left >= -511 && left <= 511) {
        insect->s32_work3 = aITB_STOP_NONE;
        aITB_setupAction(insect, aITB_ACT_FLY, play);
    }
}

void aITB_touch_water_init(Insect_actor* insect, Game_play* play) {
    aITB_wait_init(insect, play);
    // aITB_wait_init may have given up and switched to the escape. Setting the sink speed then
    // would turn that climb into a descent.
    if (insect->action == aITB_ACT_TOUCH_WATER) insect->actor.max_fall_speed = -1.0f;
}

// Leaves out aITB_height_ctrl, which would replace the sink speed with a climb back to cruising
// height.
void aITB_touch_water(Insect_actor* insect, Game_play* play) {
    aITB_turning(insect);
    if (insect->actor.bg_check.result & mCoBG_RES_IN_WATER) aITB_setupAction(insect, aITB_ACT_TOUCH_WATER_REVERSE, play);
}

void aITB_touch_water_reverse_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // A missing effect clip costs only the effect; the rise goes on.
    if (auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT))) {
        effect->effect_make_proc(69, a->world.position, 1, a->world.angle.y, &play->game, 0, 4, 0);
    }
    a->max_fall_speed = 4.0f;
    // Set directly as well as through the target: at a gravity of 0.1 the speed changes by just
    // 0.05 a frame, and six frames would hardly lift it.
    a->velocity.y = 4.0f;
    insect->s32_work0 = 6;
}

void aITB_touch_water_reverse(Insect_actor* insect, Game_play* play) {
    aITB_turning(insect);
    insect->s32_work0--;
    if (insect->s32_work0 <= 0) aITB_setupAction(insect, aITB_ACT_HOVER_WAIT_ON_WATER, play);
}

void aITB_hover_wait_on_water_init(Insect_actor* insect, Game_play*) {
    insect->actor.max_fall_speed = 0.0f;
    insect->actor.velocity.y = 0.0f;
    insect->s32_work0 = 20;
}

void aITB_hover_wait_on_water(Insect_actor* insect, Game_play* play) {
    insect->s32_work0--;
    if (insect->s32_work0 > 0) return;
    // aITB_fly_ctrl starts the count at 1 for the first dip, so a second one follows here. Then it
    // stands at 2 and the dragonfly goes on to turn and fly.
    if (insect->s32_work2 < 2) {
        insect->s32_work2++;
        aITB_setupAction(insect, aITB_ACT_TOUCH_WATER, play);
    } else {
        aITB_setupAction(insect, aITB_ACT_WAIT, play);
    }
}

void aITB_fly_on_notice_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->patience = 0.0f;
    insect->s32_work1 = 0;
    insect->s32_work2 = 0;
    insect->s32_work5 = 0;
    a->max_fall_speed = 0.0f;
    a->speed = 1.0f;
    insect->target_speed = 2.0f + 2.0f * fqrand();
}

void aITB_fly_on_notice(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aITB_turning(insect);
    if (insect->patience >= 90.0f) {
        chased_off(insect, play);
        return;
    }
    ease_to_landing_height(insect);
    xyz_t centre;
    mFI_Wpos2UtCenterWpos(&centre, a->world.position);
    const f32 dx = centre.x - a->world.position.x, dz = centre.z - a->world.position.z;
    if (std::sqrt(dx * dx + dz * dz) > 5.0f) {
        a->world.angle.y = atans_table(dz, dx);
    } else if (std::fabs(a->world.position.y - insect->f32_work1) <= 3.0f) {
        aITB_setupAction(insect, aITB_ACT_REST_ON_NOTICE, play);
    }
}

void aITB_rest_on_notice_init(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->target_speed = 0.0f;
    insect->s32_work0 = 200;
}

void aITB_rest_on_notice(Insect_actor* insect, Game_play* play) {
    if (insect->s32_work0 <= 0 || insect->patience >= 90.0f) {
        chased_off(insect, play);
        return;
    }
    ease_to_landing_height(insect);
    insect->s32_work5++;
    // aITB_actor_move does not animate while landing, so the animation is stepped here for the
    // first 19 frames and then stops.
    if (insect->s32_work5 <= 19) aINSP_anime_step(insect, 0.5f);
    insect->s32_work0--;
}

constexpr aINS_action_proc act_proc[10] = {
    aITB_none,        aITB_let_escape,          aITB_fly,                 aITB_oniyanma_fly,  aITB_wait,
    aITB_touch_water, aITB_touch_water_reverse, aITB_hover_wait_on_water, aITB_fly_on_notice, aITB_rest_on_notice};
constexpr aINS_action_proc init_proc[10] = {aITB_none,
                                            aITB_let_escape_init,
                                            aITB_fly_init,
                                            aITB_fly_init,
                                            aITB_wait_init,
                                            aITB_touch_water_init,
                                            aITB_touch_water_reverse_init,
                                            aITB_hover_wait_on_water_init,
                                            aITB_fly_on_notice_init,
                                            aITB_rest_on_notice_init};

}  // namespace

void aITB_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    // Stored before the init runs, because an init may change state itself: aITB_wait_init can end
    // in the escape, and the proc set by that inner call must be the one that stays.
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aITB_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    actor->move = aITB_actor_move;
    actor->gravity = 0.1f;
    insect->bg_type = 1;
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    insect->insect_flags &= (u8)~aINS_FLAG_EDGE_WALL;
    if (actor->arg != 0) {
        aINSP_face_away_with_player(insect, play);
        aITB_setupAction(insect, aITB_ACT_LET_ESCAPE, play);
        return;
    }
    // Comes after the release branch, so one let go in a bad spot still flies off instead of
    // vanishing. The flag alone is enough: action_proc is still the empty one from
    // aINS_setupActor, and the manager frees the slot in its cull check.
    if (!aITB_check_live_condition(insect)) {
        insect->insect_flags |= aINS_FLAG_REMOVE;
        return;
    }
    // Cruising height above the ground, from 52 to 62.
    insect->f32_work0 = 52.0f + 10.0f * fqrand();
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(actor->world.position, 0.0f) + 20.0f;
    const s16 heading = (s16)(s32)(32768.0f - 65536.0f * fqrand());
    actor->world.angle.y = heading;
    actor->shape_info.rot.y = heading;
    mFI_BkNum2WposXZ(&insect->f32_work2, &insect->f32_work3, actor->block_x, actor->block_z);
    insect->f32_work2 += 320.0f;
    insect->f32_work3 += 320.0f;
    aITB_setupAction(insect, insect->type == kPatrol ? aITB_ACT_ONIYANMA_FLY : aITB_ACT_FLY, play);
}

void aITB_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (aINSP_in_net(insect)) {
        // The net can close on one that is already fading, so it is made fully visible again.
        insect->alpha = 255;
        aITB_setupAction(insect, aITB_ACT_LET_ESCAPE, play);
        return;
    }
    if ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE)) {
        aITB_setupAction(insect, aITB_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
    if (insect->s32_work3 != aITB_STOP_LANDING) aINSP_anime_step(insect, 0.5f);
}
