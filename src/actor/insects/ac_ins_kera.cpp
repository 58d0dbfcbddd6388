// The mole cricket (kind 33): it chirps underground, unseen, until the
// shovel digs its very unit; then it jumps out, runs the way the player
// faces, turns along walls, and digs back into a hole, runs off and fades,
// or drowns in water it runs into.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cstdint>

namespace {

// The values index both procedure tables. A hidden cricket goes through HIDE, APPEAR and AVOID;
// from there it leaves by DUG, LET_ESCAPE or DIVE, and DIVE leads to DROWN.
enum {
    aIKR_ACT_AVOID = 0,
    aIKR_ACT_LET_ESCAPE = 1,
    aIKR_ACT_HIDE = 2,
    aIKR_ACT_APPEAR = 3,
    aIKR_ACT_DIVE = 4,
    aIKR_ACT_DROWN = 5,
    aIKR_ACT_DUG = 6,
};

// The address serves as the sound key, so the chirp and the running noise of one cricket share the
// same key.
s32 key(const Insect_actor* insect) { return static_cast<s32>(reinterpret_cast<uintptr_t>(insect)); }

// Sets travel and body together, so the cricket starts without turning. The scatter is up to 10922
// either way, and the cast wraps: a base of 30000 with r at 0.9 gives 38738, stored as -26798.
// With no player the base is 0.
void player_heading(Insect_actor* insect, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    const f32 r = fqrand();
    const s16 base = player != nullptr ? player->shape_info.rot.y : 0;
    const s16 h = static_cast<s16>(static_cast<s32>(static_cast<f32>(base) + 21845.0f * (r - 0.5f)));
    insect->actor.world.angle.y = h;
    insect->actor.shape_info.rot.y = h;
}

// The body pulse: y and z scale between 0.008 and 0.01.
void pulse(Insect_actor* insect) {
    Actor* a = &insect->actor;
    // The value holds the direction, 0 for shrinking and 1 for growing. Clamping at both ends
    // stops rounding errors from adding up.
    if (insect->work_ptr.value == 0) {
        a->scale.y -= 0.001f;
        if (a->scale.y <= 0.008f) {
            a->scale.y = 0.008f;
            insect->work_ptr.value = 1;
        }
    } else {
        a->scale.y += 0.001f;
        if (a->scale.y >= 0.01f) {
            a->scale.y = 0.01f;
            insect->work_ptr.value = 0;
        }
    }
    a->scale.z = a->scale.y;
}

// Needs a dig in exactly the cricket's unit; one in a neighbouring unit does not count. With no
// insect clip the answer is no.
bool dug_here(const Insect_actor* insect) {
    const Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    if (clip == nullptr || clip->pl_act != aINS_PL_ACT_SHOVEL_DIG) return false;
    s32 ux = -1, uz = -1;
    mFI_Wpos2UtNum(&ux, &uz, insect->actor.world.position);
    return clip->pl_act_ut_x == ux && clip->pl_act_ut_z == uz;
}

// The area is a circle of radius 400 about the stored centre, not a square: 300 off on both axes
// gives 180000 against 160000, which is outside.
bool in_area(const Insect_actor* insect) {
    const f32 dx = insect->actor.world.position.x - insect->f32_work2;
    const f32 dz = insect->actor.world.position.z - insect->f32_work3;
    return dx * dx + dz * dz < 400.0f * 400.0f;
}

bool water_ahead(const Insect_actor* insect) {
    const Actor* a = &insect->actor;
    // A cricket in the air is not tested, so a hop over water does not set off a dive.
    if (!(a->bg_check.result & mCoBG_RES_ON_GROUND)) return false;
    // Looks past the next step by bg_range: at speed 1.5 the point tested lies 6.5 ahead on the
    // travel line.
    const f32 d = a->speed + insect->bg_range;
    const xyz_t p = {a->world.position.x + sin_s(a->world.angle.y) * d, a->world.position.y,
                     a->world.position.z + cos_s(a->world.angle.y) * d};
    return mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(p)) != 0;
}

void wall_turn(Insect_actor* insect) {
    Actor* a = &insect->actor;
    s16 wall = 0;
    if ((a->bg_check.result & 0x0080u) && aINSP_first_plain_wall(insect, &wall)) {
        // A quarter turn from the wall's angle sends the cricket along the wall. Travel changes at
        // once while the body catches up in steps, which is why the chase below runs even without
        // a wall.
        a->world.angle.y = static_cast<s16>(wall + 0x4000);
    }
    chase_angle(&a->shape_info.rot.y, a->world.angle.y, 2048);
}

// Throws mud along the body's heading, so that has to be set beforehand. The number n travels in
// the low part of the last argument.
void mud(Insect_actor* insect, Game_play* play, s32 n) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    ef->effect_make_proc(84, insect->actor.world.position, 2, insect->actor.shape_info.rot.y, &play->game, 0xFFFF, 0,
                         static_cast<s16>(0x4000 + n));
}

void pitch_along_jump(Insect_actor* insect) {
    Actor* a = &insect->actor;
    // Speed and climb together give the slope of the jump; with velocity.y negated, rising and
    // falling pitch the body opposite ways.
    a->shape_info.rot.x = atans_table(a->speed, -a->velocity.y);
}

void avoid_init(Insect_actor* insect, Game_play*) {
    insect->target_speed = 1.5f;
    insect->speed_step = 0.3f;
    insect->actor.shape_info.rot.x = 0;
}

void avoid(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    chase_angle(&a->shape_info.rot.x, 0, 4096);
    insect->s32_work3--;
    if (insect->s32_work3 <= 0) {
        // Redrawn every ten calls, between 1.35 and 1.65, so the run is slightly uneven.
        insect->target_speed = 1.5f * (1.1f - 0.2f * fqrand());
        insect->s32_work3 = 10;
    }
    pulse(insect);
    // Water is tested before the area, so a cricket that reaches both limits at once dives.
    if (water_ahead(insect)) {
        aIKR_setupAction(insect, aIKR_ACT_DIVE, play);
        return;
    }
    if (in_area(insect)) {
        // The type set by appear_init is kept until the cricket has left the unit it came out of;
        // both unit numbers were stored at creation.
        if (insect->bg_type == 4) {
            s32 ux = -1, uz = -1;
            mFI_Wpos2UtNum(&ux, &uz, a->world.position);
            if (ux != insect->bg_ut_x || uz != insect->bg_ut_z) insect->bg_type = 2;
        }
        wall_turn(insect);
        sAdo_OngenPos(key(insect), 69, &a->world.position);
        return;
    }
    // Reached just outside the circle: over a hole the cricket digs in, elsewhere it runs off and
    // fades.
    const bool hole = mCoBG_CheckHole_OrgAttr(mCoBG_Wpos2BgAttribute_Original(a->world.position)) != 0;
    aIKR_setupAction(insect, hole ? aIKR_ACT_DUG : aIKR_ACT_LET_ESCAPE, play);
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->actor.gravity = 1.0f;
    insect->actor.max_fall_speed = -20.0f;
    // Called for its speeds and level pitch, which an escape shares with an ordinary run.
    avoid_init(insect, play);
    insect->bg_type = 2;
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

// Unlike avoid(), this does not test the area, so the run goes on until the insect fades or meets
// water.
void let_escape(Insect_actor* insect, Game_play* play) {
    pulse(insect);
    if (water_ahead(insect)) {
        aIKR_setupAction(insect, aIKR_ACT_DIVE, play);
        return;
    }
    wall_turn(insect);
    sAdo_OngenPos(key(insect), 69, &insect->actor.world.position);
}

void hide_init(Insect_actor* insect, Game_play*) { insect->actor.drawn = 0; }

void hide(Insect_actor* insect, Game_play* play) {
    if (dug_here(insect)) {
        // The heading comes first, since both the jump and the mud below use it. Three bursts
        // follow, with n from 3 to 5.
        player_heading(insect, play);
        aIKR_setupAction(insect, aIKR_ACT_APPEAR, play);
        for (s32 n = 3; n <= 5; n++) mud(insect, play, n);
        return;
    }
    sAdo_OngenPos(key(insect), 68, &insect->actor.world.position);
}

void appear_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->target_speed = 1.5f;
    insect->speed_step = 0.3f;
    // Speed is set along with its target, so the cricket leaves the hole at full pace instead of
    // gathering speed.
    a->speed = 1.5f;
    a->gravity = 1.0f;
    a->max_fall_speed = -20.0f;
    a->velocity.y = 5.0f;
    a->drawn = 1;
    insect->bg_type = 4;
}

void appear(Insect_actor* insect, Game_play* play) {
    pitch_along_jump(insect);
    // Landing ends the jump, and avoid_init then levels the pitch.
    if (insect->actor.bg_check.result & mCoBG_RES_ON_GROUND) aIKR_setupAction(insect, aIKR_ACT_AVOID, play);
}

void dive_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->target_speed = 1.5f;
    insect->speed_step = 0.3f;
    a->speed = 1.5f;
    // A higher jump than the 5 used on appearing. Gravity is not set here because APPEAR or
    // LET_ESCAPE has already done so.
    a->velocity.y = 8.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

void dive(Insect_actor* insect, Game_play* play) {
    pitch_along_jump(insect);
    // The jump lasts until the body is level with the water surface or below it.
    if (mCoBG_GetWaterHeight(insect->actor.world.position) >= insect->actor.world.position.y) {
        aIKR_setupAction(insect, aIKR_ACT_DROWN, play);
    }
}

// Drowning is handed over on entry, so the state's own procedure has nothing to do.
void drown_init(Insect_actor* insect, Game_play* play) { aINSP_drown(insect, play); }

void none(Insect_actor*, Game_play*) {}

void dug_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    a->shape_info.rot.x = 0;
    insect->bg_type = 0;
    // Weak gravity with a low limit lets the cricket sink slowly, while bg_type 0 replaces the
    // type it ran with.
    a->gravity = 0.01f;
    a->max_fall_speed = -0.2f;
    a->velocity.y = 0.0f;
    a->speed = 0.0f;
    insect->target_speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->f32_work0 = 1.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
    a->shape_info.shadow_on = 0;
}

void dug(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    pulse(insect);
    // Starting from 1, the first mud comes on the second call; after that, 6 in steps of a half
    // gives a burst every twelve calls.
    insect->f32_work0 -= 0.5f;
    if (insect->f32_work0 <= 0.0f) {
        mud(insect, play, 3 + static_cast<s32>(3.0f * fqrand()));
        insect->f32_work0 = 6.0f;
    }
    // Tips the body steeply as it sinks. The state chooses no successor; the escape settings made
    // on entry end it.
    chase_angle(&a->shape_info.rot.x, 0x7000, 768);
    sAdo_OngenPos(key(insect), 69, &a->world.position);
}

// Entries follow the order of the enum; reordering one without the other would run the wrong
// state.
constexpr aINS_action_proc act_proc[7] = {avoid, let_escape, hide, appear, dive, none, dug};
constexpr aINS_action_proc init_proc[7] = {avoid_init, let_escape_init, hide_init, appear_init,
                                          dive_init,  drown_init,      dug_init};

}  // namespace

void aIKR_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIKR_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = static_cast<s16>(aINS_ITEM_BASE + 33);
    insect->bg_range = 5.0f;
    actor->move = aIKR_actor_move;
    // Cleared before the branch, so it holds for released and hidden crickets alike.
    insect->insect_flags &= ~aINS_FLAG_EDGE_WALL;
    // A released cricket needs neither centre nor home unit, as LET_ESCAPE reads neither of them.
    if (actor->arg != 0) {
        player_heading(insect, play);
        actor->drawn = 1;
        aIKR_setupAction(insect, aIKR_ACT_LET_ESCAPE, play);
        return;
    }
    f32 cx = 0.0f, cz = 0.0f;
    mFI_BkNum2WposXZ(&cx, &cz, actor->block_x, actor->block_z);
    // Stores the centre that in_area measures from, 320 in from the block's corner on both axes.
    insect->f32_work2 = cx + 320.0f;
    insect->f32_work3 = cz + 320.0f;
    s32 ux = -1, uz = -1;
    mFI_Wpos2UtNum(&ux, &uz, actor->world.position);
    insect->bg_ut_x = static_cast<s16>(ux);
    insect->bg_ut_z = static_cast<s16>(uz);
    aIKR_setupAction(insect, aIKR_ACT_HIDE, play);
}

void aIKR_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (aINSP_in_net(insect)) {
        // Restores full visibility in case the cricket had already begun to fade.
        insect->alpha = 255;
        aIKR_setupAction(insect, aIKR_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
