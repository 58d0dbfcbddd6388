// Grasshoppers and crickets (kinds 13 to 18): they sit in the grass, turn,
// chirp and hop. Kinds 13 and 14 are the jumpers that buzz in the air, 15
// to 18 the singers. A disturbed one bounds away from the player; one that
// lands in water drowns. They keep within 240 of their block's centre.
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
#include "sound/s_audio.h"

#include <cmath>

namespace {

// The values index act_proc and init_proc, so both tables must follow this order. The usual round
// is turn, wait, then hop or turn again. Waiting gives way to avoiding once the insect is
// disturbed, and avoiding falls back to turning when patience drops below 85. The escape state
// ends only in water, through drowning, and drowning has no successor.
enum {
    aIBT_ACT_AVOID = 0,
    aIBT_ACT_LET_ESCAPE = 1,
    aIBT_ACT_CHG_DIRECTION = 2,
    aIBT_ACT_WAIT = 3,
    aIBT_ACT_JUMP = 4,
    aIBT_ACT_DROWN = 5,
};

// Half-width of the random turn by the number of tries so far.
constexpr s16 range[16] = {4096,  4096,  8192,  8192,  8192,  12288, 12288, 12288,
                           12288, 12288, 16384, 16384, 16384, 16384, 16384, 16384};
// The chirps of the singers, kinds 15 to 18.
constexpr u8 batta_sound_data[4] = {159, 158, 160, 157};

// Kept squared, 57600, so the range test needs no square root.
constexpr f32 kActiveRadiusSq = 240.0f * 240.0f;

bool on_ground(const Insect_actor* insect) { return (insect->actor.bg_check.result & mCoBG_RES_ON_GROUND) != 0; }
bool in_water(const Insect_actor* insect) { return (insect->actor.bg_check.result & mCoBG_RES_IN_WATER) != 0; }
bool jumper(const Insect_actor* insect) { return insect->type == 13 || insect->type == 14; }

// The place must be level ground as it was laid, dry weather, and a unit
// with an item record that is no structure and none of the excluded items.
s32 aIBT_check_live_condition(const Insect_actor* insect) {
    const xyz_t& pos = insect->actor.world.position;
    if (mCoBG_ExistHeightGap_KeepAndNow(pos)) return 0;
    if (common_data.weather == 1) return 0;
    s32 found;
    const u16 item = aINSP_unit_item(pos, &found);
    // A position without an item record fails here, before the value is compared with the excluded
    // ranges.
    if (!found || item == 0xFFFF) return 0;
    if (item >= 0x0011 && item <= 0x0029) return 0;
    // The top four bits decide this, so the whole span 0x5000 to 0x5FFF is turned down.
    if ((item >> 12) == 5) return 0;
    if (item >= 0x1000 && item <= 0x3FFF) return 0;
    return 1;
}

// Kind 17 steps its animation at full rate because it is animated while it chirps; the others use
// this step only when they flee.
void aIBT_anime_step(Insect_actor* insect) { aINSP_anime_step(insect, insect->type == 17 ? 1.0f : 0.3f); }

// The insect's own address, cut to 32 bits, goes along as the sound's number, so two insects
// buzzing together pass different ones. Kinds other than 13 and 14 fall through silently.
void aIBT_set_fly_se(Insect_actor* insect) {
    if (insect->type == 13) sAdo_OngenPos((s32)(uintptr_t)insect, 162, &insect->actor.world.position);
    else if (insect->type == 14) sAdo_OngenPos((s32)(uintptr_t)insect, 163, &insect->actor.world.position);
}

// The ball within 60, the net stopping within 70 of another insect, or the
// shovel within 70 fill the patience; the net stopping on this very insect
// marks it netted for good instead. 90 or more counts as disturbed.
s32 aIBT_check_patience(Insect_actor* insect) {
    // The helpers take squared distances. Setting 100 clears the threshold of 90 in this same
    // call, so the caller reacts without a frame's delay.
    if (aINSP_ball_near(insect, 60.0f * 60.0f)) insect->patience = 100.0f;
    const s32 net = aINSP_net_stop(insect, 70.0f * 70.0f);
    // This mark is only ever set in these states, never cleared. It does not raise patience, so a
    // netted insect is not counted as disturbed by that net alone.
    if (net == aINSP_NET_ON_SELF) insect->s32_work4 = 1;
    else if (net == aINSP_NET_NEAR) insect->patience = 100.0f;
    if (aINSP_dig_near(insect, 70.0f * 70.0f)) insect->patience = 100.0f;
    return insect->patience >= 90.0f ? 1 : 0;
}

// Returns 1 once the insect is netted, from the stored mark or from a net stopping on it now. The
// radius of 0 is enough because only the answer for this very insect matters here. While it is
// free, the call also keeps the buzz going, so it must run every frame.
s32 aIBT_check_player_net(Insect_actor* insect) {
    if (insect->s32_work4) return 1;
    if (aINSP_net_stop(insect, 0.0f) == aINSP_NET_ON_SELF) {
        insect->s32_work4 = 1;
        return 1;
    }
    aIBT_set_fly_se(insect);
    return 0;
}

// 1 inside the 240 circle around the block centre; outside, the heading
// back toward the centre is written.
s32 aIBT_chk_active_range(const Insect_actor* insect, s16* back) {
    // The centre in f32_work2 and f32_work3 is written only by the ordinary path of
    // aIBT_actor_init. A distance of exactly 240 counts as outside.
    const xyz_t& pos = insect->actor.world.position;
    const f32 dx = insect->f32_work2 - pos.x, dz = insect->f32_work3 - pos.z;
    if (dx * dx + dz * dz < kActiveRadiusSq) return 1;
    // Written only on a return of 0, so callers may read it only then. An insect 300 short of the
    // centre along x has 90000 against 57600 and gets 0x4000, the heading whose sine moves it
    // along +x.
    if (back != nullptr) *back = atans_table(dz, dx);
    return 0;
}

void aIBT_chk_avoid_jump_angle(Insect_actor* insect, s16 heading) {
    Actor* a = &insect->actor;
    // With this result bit set the wanted heading is dropped for a quarter turn to either side of
    // the present one, chosen evenly: from 0x1000 it becomes 0x5000 or -0x3000. World angle and
    // drawn angle are then set together, so the body snaps round at once instead of easing as it
    // does in the wait state.
    if (a->bg_check.result & 0x80) {
        heading = (s16)(a->world.angle.y + ((s32)(2.0f * fqrand()) == 0 ? 0x4000 : -0x4000));
    }
    a->world.angle.y = heading;
    a->shape_info.rot.y = heading;
}

void aIBT_set_avoid_jump_spd(Insect_actor* insect) {
    Actor* a = &insect->actor;
    // Kind 14 leaps higher and faster than the rest and ignores the slope.
    if (insect->type == 14) {
        a->speed = 7.5f;
        a->velocity.y = 9.0f;
        a->gravity = 0.6f;
        return;
    }
    f32 v = 3.0f;
    a->speed = 5.0f;
    a->gravity = 0.3f;
    const s32 facing = a->shape_info.rot.y;
    // Facings beyond a quarter turn either way point toward -z. There a positive x slope adds
    // lift, up to double: a slope of 30 degrees has a sine of 0.5, giving 3.0 + 1.5 = 4.5.
    if (facing > 0x4000 || facing < -0x4000) {
        s_xyz slope;
        mCoBG_GetBgY_AngleS_FromWpos(&slope, a->world.position, 0.0f);
        if (slope.x > 0) v = 3.0f + 3.0f * sin_s(slope.x);
    }
    a->velocity.y = v;
}

// ---- states ------------------------------------------------------------------------------
void aIBT_avoid_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    a->gravity = 0.2f;
    // Zero lets the first hop start without the pause that separates later ones.
    insect->s32_work0 = 0;
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) {
        const s16 away = search_position_angleY(&player->world.position, &a->world.position);
        // Straight away from the player, give or take 8192, an eighth of a turn. A draw of 0.75
        // adds 4096. Without a player the old heading stays.
        const s16 h = (s16)(s32)((f32)away + 2.0f * 8192.0f * (fqrand() - 0.5f));
        a->world.angle.y = h;
        a->shape_info.rot.y = h;
    }
}

void aIBT_avoid(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aIBT_anime_step(insect);
    if (in_water(insect)) {
        aIBT_setupAction(insect, aIBT_ACT_DROWN, play);
        return;
    }
    // The net test stands first because it also plays the buzz, which must sound in the air too.
    // In the air, or once netted, nothing below runs, so the pause is counted on the ground only.
    if (aIBT_check_player_net(insect) || !on_ground(insect)) return;
    if (insect->s32_work0 > 0) {
        insect->s32_work0--;
        a->speed = 0.0f;
        return;
    }
    // Eight grounded frames at speed 0 follow before the next hop.
    insect->s32_work0 = 8;
    // The limit lies below the 90 that starts the flight, so a small drop in patience does not end
    // it at once.
    if (insect->patience >= 85.0f) {
        s16 heading;
        // Outside the circle, heading already holds the way back to the centre and takes
        // precedence over fleeing the player.
        if (aIBT_chk_active_range(insect, &heading)) {
            const Actor* player = get_player_actor_withoutCheck(play);
            heading = player != nullptr ? search_position_angleY(&player->world.position, &a->world.position)
                                        : a->shape_info.rot.y;
        }
        aIBT_chk_avoid_jump_angle(insect, heading);
        aIBT_set_avoid_jump_spd(insect);
    } else {
        insect->s32_work0 = (s32)(2.0f * (5.0f + 10.0f * fqrand()));
        aIBT_setupAction(insect, aIBT_ACT_CHG_DIRECTION, play);
    }
}

void aIBT_let_escape_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    a->gravity = 0.2f;
    insect->s32_work0 = 0;
    a->speed = 5.0f;
    a->velocity.y = 3.0f;
    aINSP_face_away_with_player(insect, play);
    // The escape flag also stops aIBT_actor_move from starting this state again when the life-over
    // flag is set.
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void aIBT_let_escape(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aIBT_anime_step(insect);
    if (in_water(insect)) {
        aIBT_setupAction(insect, aIBT_ACT_DROWN, play);
    } else if (!on_ground(insect)) {
        aIBT_set_fly_se(insect);
    } else if (insect->s32_work0 < 1) {
        insect->s32_work0 = 8;
        // The present heading is kept, so the path bends only when the 0x80 result bit forces a
        // quarter turn.
        aIBT_chk_avoid_jump_angle(insect, a->world.angle.y);
        aIBT_set_avoid_jump_spd(insect);
    } else {
        insect->s32_work0--;
        a->speed = 0.0f;
    }
}

void aIBT_chg_direction_init(Insect_actor* insect, Game_play*) {
    // Counts the failed tries and indexes range, so it must start at 0 on each entry.
    insect->s32_work3 = 0;
    insect->anime_frame = 0.0f;
    insect->actor.speed = 0.0f;
}

// Tries one random heading a frame, turned about from the present one, and
// takes the first whose landing point is neither a step of 40 nor water.
void aIBT_chg_direction(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    s16 back;
    if (!aIBT_chk_active_range(insect, &back)) {
        // Outside the circle the way back is taken without testing the landing point.
        a->world.angle.y = back;
        aIBT_setupAction(insect, aIBT_ACT_WAIT, play);
        return;
    }
    // The spread widens as tries fail: the first allows 4096 either way, the last 16384. On the
    // third try, a draw of 0.75 gives half of 8192, a turn of 4096.
    const f32 turn = 2.0f * (fqrand() - 0.5f) * (f32)range[insect->s32_work3];
    const s16 h = (s16)(s32)((f32)(s16)(a->shape_info.rot.y - 0x8000) + turn);
    const f32 reach = insect->type == 14 ? 218.0f : 53.0f;
    const xyz_t at = {a->world.position.x + reach * sin_s(h), a->world.position.y,
                      a->world.position.z + reach * cos_s(h)};
    const f32 ground = mCoBG_GetBgY_AngleS_FromWpos(nullptr, at, 0.0f);
    if (std::fabs(ground - a->world.position.y) >= 40.0f || mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(at))) {
        insect->s32_work3++;
        // After 16 failures the old heading is kept. Leaving here also keeps the index within the
        // table's 16 entries.
        if (insect->s32_work3 >= 16) aIBT_setupAction(insect, aIBT_ACT_WAIT, play);
        return;
    }
    // Only the world angle changes; the wait state then eases the drawn body round to it.
    a->world.angle.y = h;
    aIBT_setupAction(insect, aIBT_ACT_WAIT, play);
}

void aIBT_wait_init(Insect_actor* insect, Game_play* play) {
    // Inside the circle the wait runs from 240 to 718 frames: at frame 250 the remainder is 10, so
    // 2 * 130 = 260. Outside it is a short 60, to bring the insect back sooner.
    if (aIBT_chk_active_range(insect, nullptr)) insect->s32_work0 = (s32)(2 * (play->frame_counter % 240 + 120));
    else insect->s32_work0 = 60;
}

void aIBT_wait(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (in_water(insect)) {
        aIBT_setupAction(insect, aIBT_ACT_DROWN, play);
        return;
    }
    if (aIBT_check_patience(insect)) {
        aIBT_setupAction(insect, aIBT_ACT_AVOID, play);
        return;
    }
    add_calc_short_angle2(&a->shape_info.rot.y, a->world.angle.y, 0.2928932f, 8192, 0);
    // Singing needs patience under 20, far below the 90 that triggers flight, so a singer falls
    // silent before it bolts. The kind test also keeps the chirp index between 0 and 3.
    if (insect->type >= 15 && insect->type <= 18 && on_ground(insect) && insect->patience < 20.0f) {
        if (insect->type == 17) aIBT_anime_step(insect);
        if (!insect->s32_work4) sAdo_OngenPos((s32)(uintptr_t)insect, batta_sound_data[insect->type - 15], &a->world.position);
    }
    if (insect->s32_work0 >= 1) {
        insect->s32_work0--;
        return;
    }
    // The frame counter serves as the dice. At frame 415 the remainder is 15, so a jumper turns
    // while a singer hops. Over the 200 values, jumpers turn on 21 and singers hop on 20.
    const u32 n = play->frame_counter % 200;
    s32 next;
    // The turn state has normally set the heading to the centre already, so hopping leads back
    // inside.
    if (!aIBT_chk_active_range(insect, nullptr)) next = aIBT_ACT_JUMP;
    else if (jumper(insect)) next = n <= 20 ? aIBT_ACT_CHG_DIRECTION : aIBT_ACT_JUMP;
    else next = n <= 19 ? aIBT_ACT_JUMP : aIBT_ACT_CHG_DIRECTION;
    aIBT_setupAction(insect, next, play);
}

void aIBT_jump_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    a->velocity.y = 4.0f;
    a->speed = 5.5f;
    a->gravity = 0.7f;
}

void aIBT_jump(Insect_actor* insect, Game_play* play) {
    if (on_ground(insect)) aIBT_setupAction(insect, aIBT_ACT_CHG_DIRECTION, play);
}

void aIBT_drown_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT))) {
        xyz_t at = a->world.position;
        // The effect is placed at the water's surface, not at the insect's own height.
        at.y = mCoBG_GetWaterHeight(a->world.position);
        effect->effect_make_proc(70, at, 1, a->world.angle.y, &play->game, 0, 4, 0);
    }
    sAdo_OngenTrgStart(1080, &a->world.position);
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_REMOVE;
    a->shape_info.shadow_on = 0;
}

// Drowning does all its work on entry and sets the remove flag, so its frame step is empty.
void aIBT_none(Insect_actor*, Game_play*) {}

constexpr aINS_action_proc act_proc[6] = {aIBT_avoid, aIBT_let_escape, aIBT_chg_direction,
                                          aIBT_wait,  aIBT_jump,       aIBT_none};
constexpr aINS_action_proc init_proc[6] = {aIBT_avoid_init, aIBT_let_escape_init, aIBT_chg_direction_init,
                                           aIBT_wait_init,  aIBT_jump_init,       aIBT_drown_init};

}  // namespace

// The action must be 0 to 5, since it indexes both tables directly. The entry step runs at once;
// the frame step first runs on a later move.
void aIBT_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIBT_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    actor->gravity = 0.2f;
    actor->max_fall_speed = -20.0f;
    insect->bg_type = 2;
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    insect->insect_flags &= (u8)~aINS_FLAG_EDGE_WALL;
    // With a nonzero arg the insect starts 40 above the player's height and flees at once. It
    // skips the place test, and needs no block centre because escaping never reads it.
    if (actor->arg != 0) {
        if (const Actor* player = get_player_actor_withoutCheck(play)) {
            actor->world.position.y = player->world.position.y + 40.0f;
        }
        actor->move = aIBT_actor_move;
        aIBT_setupAction(insect, aIBT_ACT_LET_ESCAPE, play);
        return;
    }
    if (!aIBT_check_live_condition(insect)) {
        insect->insect_flags |= aINS_FLAG_REMOVE;
        return;
    }
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(actor->world.position, 0.0f);
    actor->move = aIBT_actor_first_move;
    mFI_BkNum2WposXZ(&insect->f32_work2, &insect->f32_work3, actor->block_x, actor->block_z);
    // Half a block on each axis moves the block's corner to its centre.
    insect->f32_work2 += 320.0f;
    insect->f32_work3 += 320.0f;
    aIBT_setupAction(insect, aIBT_ACT_CHG_DIRECTION, play);
}

// The place is tested again on the second and third frames: ground that
// changes under a fresh insect sends it away.
void aIBT_actor_first_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (!aIBT_check_live_condition(insect)) {
        insect->insect_flags |= aINS_FLAG_REMOVE;
        return;
    }
    // Starting from 0, the first call sees 0 and the second sees 1, which hands over to the plain
    // move. Both calls still run the state below.
    if (insect->s32_work2++ == 1) actor->move = aIBT_actor_move;
    aIBT_actor_move(actor, play);
}

void aIBT_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // This comes before the state's own step, so being in the net or at the end of life overrides
    // whatever the insect was doing.
    if (aINSP_in_net(insect) ||
        ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE))) {
        aIBT_setupAction(insect, aIBT_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
