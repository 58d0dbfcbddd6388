// The water-surface insects: the pond skater (kind 34) skates on the water
// in strokes; the diving beetle (kind 42) swims in strokes and dives for a
// while, out of sight and out of the net's reach. Each stroke starts with a
// ripple along the flow and a burst of speed that dies away. Netted,
// released or out of life they fly off and fade.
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

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Drives both insects through a loop of stroke and rest, with flying off as the way out.
// aIAB_actor_init picks the first action and installs aIAB_actor_move, which each frame looks at
// the net and the end of life before it runs the current action. The blocked flag ties the loop
// together: bank contact or the edge of the beetle's range sets it, which ends the stroke, cuts
// the rest short and turns the next stroke round. The beetle also runs its dive cycle in both
// stroke and rest, so a dive carries on across them.
enum { aIAB_ACT_LET_ESCAPE = 1, aIAB_ACT_MOVE = 2, aIAB_ACT_REST = 3 };
constexpr s32 kSkater = 34, kBeetle = 42;
// Body angle to aim for, indexed by diving: level at the surface, a quarter turn when under.
const s16 angl_table[2] = {0, 16384};

bool diving(const Insect_actor* insect) { return insect->s32_work3 != 0; }
// The skater keeps its "blocked by the bank" flag in the spare pointer word.
s64& blocked(Insect_actor* insect) { return insect->work_ptr.value; }

void hamon(Insect_actor* insect, Game_play* play) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    const Actor* a = &insect->actor;
    // The ripple is placed at the water's own height, not at the insect's.
    const xyz_t at = {a->world.position.x, mCoBG_GetWaterHeight(a->world.position), a->world.position.z};
    xyz_t flow = {0.0f, 0.0f, 0.0f};
    mCoBG_GetWaterFlow(&flow, (a->bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT);
    ef->effect_make_proc(69, at, 1, atans_table(flow.z, flow.x), &play->game, 0, 1, 0);
}

// Only ever sets the flag, so a touch during a rest is remembered until move_init uses and clears
// it.
void bg_blocked(Insect_actor* insect) {
    const u32 res = insect->actor.bg_check.result;
    if ((res & 0x80u) || (res & 0x04u)) {
        if (blocked(insect) == 0) blocked(insect) = 1;
    }
}

void active_range(Insect_actor* insect) {
    Actor* a = &insect->actor;
    const f32 dx = a->world.position.x - insect->f32_work2;
    const f32 dz = a->world.position.z - insect->f32_work3;
    // 78400 is 280 squared, so the beetle keeps within 280 of the centre stored by
    // aIAB_actor_init. Beyond it, the beetle goes back to its last position and the flag turns the
    // next stroke round.
    if (dx * dx + dz * dz >= 78400.0f) {
        a->world.position = a->last_world_pos;
        blocked(insect) = 1;
    }
}

// s32_work5 counts calls down to the next change: about 120 to 240 at the surface, 360 to 480
// under water. The no-catch flag and s32_work3 change together, so the net can take the beetle
// only while it counts as surfaced.
void dive_cycle(Insect_actor* insect, Game_play* play) {
    insect->s32_work5--;
    if (insect->s32_work5 == 0 || insect->s32_work5 < 0) {
        if (diving(insect)) {
            insect->s32_work5 = static_cast<s32>(120.0f + 120.0f * fqrand());
            insect->insect_flags &= ~aINS_FLAG_NO_CATCH;
            insect->s32_work3 = 0;
            hamon(insect, play);
            sAdo_OngenTrgStart(1146, &insect->actor.world.position);
        } else {
            insect->s32_work5 = static_cast<s32>(360.0f + 120.0f * fqrand());
            insect->anime_frame = 2.0f;
            insect->insect_flags |= aINS_FLAG_NO_CATCH;
            insect->s32_work3 = 1;
        }
    }
    s16 angle = static_cast<s16>(insect->s32_work4);
    if (chase_angle(&angle, angl_table[diving(insect) ? 1 : 0], 1024) && !diving(insect)) insect->anime_frame = 0.0f;
    insect->s32_work4 = angle;
    // Opacity follows the tilt: 100 when level, 70 at 8192 (45 degrees), 0 at a quarter turn, so
    // the beetle fades as it tips under and returns as it levels out.
    insect->alpha = static_cast<s32>(100.0f * cos_s(angle));
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    a->gravity = 0.06f;
    a->max_fall_speed = 12.0f;
    a->speed = 4.0f;
    a->shape_info.rot.x = 0;
    aINSP_face_away_with_player(insect, play);
    // The escape flag also keeps aIAB_actor_move from starting the escape again when life is over,
    // which would set alpha_time back to 80 every frame.
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void let_escape(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->anime_frame += 0.5f;
    if (insect->anime_frame >= 2.0f) insect->anime_frame -= 2.0f;
    // The upward pull grows by 5% a call, so the insect lifts off slowly and then ever faster:
    // 0.06 becomes about 0.098 after ten calls.
    a->gravity *= 1.05f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(insect)), 37, &a->world.position);
}

void move_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // Turns by up to 10922 (60 degrees) either way; a draw of 0.75 adds 5461, or 30 degrees.
    s16 h = static_cast<s16>(a->world.angle.y + static_cast<s32>(21845.0f * (fqrand() - 0.5f)));
    if (blocked(insect)) h = static_cast<s16>(h + 0x8000);
    a->world.angle.y = h;
    a->shape_info.rot.y = h;
    a->gravity = 0.3f;
    a->max_fall_speed = -2.0f;
    insect->target_speed = 0.0f;
    if (insect->type == kSkater) {
        insect->speed_step = 0.05f - 0.03f * fqrand();
        a->speed = 2.3f;
    } else {
        // The beetle's step and starting speed are 0.7 times the skater's, giving the same kind of
        // stroke at a gentler pace.
        insect->speed_step = 0.035f - 0.021f * fqrand();
        a->speed = 1.61f;
    }
    insect->f32_work0 = 0.0f;
    insect->f32_work1 = 0.0021f;
    // Cleared only after the heading has used it; left set, it would end the new stroke on its
    // first frame.
    blocked(insect) = 0;
    if (!diving(insect)) {
        hamon(insect, play);
        if (insect->type == kBeetle) sAdo_OngenTrgStart(1147, &a->world.position);
    }
}

void move(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // The rate slides from plus to minus 0.0021, so the stretch in f32_work0 swells and then
    // shrinks, and the clamp below holds it at 0. Width gains what height loses.
    chase_f(&insect->f32_work1, -0.0021f, 0.00035f);
    insect->f32_work0 += insect->f32_work1;
    if (insect->f32_work0 < 0.0f) insect->f32_work0 = 0.0f;
    a->scale.x = 0.01f + insect->f32_work0;
    a->scale.y = 0.01f - insect->f32_work0;
    if (insect->type == kBeetle) {
        dive_cycle(insect, play);
        bg_blocked(insect);
        if (!blocked(insect)) active_range(insect);
    } else {
        bg_blocked(insect);
    }
    if (std::fabs(a->speed) < 0.008f || blocked(insect)) aIAB_setupAction(insect, aIAB_ACT_REST, play);
}

void rest_init(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 0.0f;
    insect->speed_step = 0.0f;
    // When blocked there is no pause: the first call to rest takes 0 to -1 and starts the turned
    // stroke.
    insect->s32_work0 = blocked(insect) ? 0 : static_cast<s32>(60.0f * fqrand());
    insect->actor.scale.y = 0.01f;
}

void rest(Insect_actor* insect, Game_play* play) {
    if (insect->type == kBeetle) dive_cycle(insect, play);
    bg_blocked(insect);
    insect->s32_work0--;
    if (insect->s32_work0 <= 0) aIAB_setupAction(insect, aIAB_ACT_MOVE, play);
}

void none(Insect_actor*, Game_play*) {}

constexpr aINS_action_proc act_proc[4] = {none, let_escape, move, rest};
constexpr aINS_action_proc init_proc[4] = {none, let_escape_init, move_init, rest_init};

}  // namespace

// The action indexes both tables unchecked, so it must be 0 to 3. The init runs at once, the main
// procedure from a later frame.
void aIAB_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIAB_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (aINSP_in_net(insect)) {
        // Restores each kind's full opacity, 100 for the beetle as in dive_cycle, before the
        // flight begins.
        insect->alpha = insect->type == kSkater ? 255 : 100;
        aIAB_setupAction(insect, aIAB_ACT_LET_ESCAPE, play);
        return;
    }
    if ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE)) {
        aIAB_setupAction(insect, aIAB_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}

void aIAB_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    const bool skater = insect->type == kSkater;
    insect->bg_offset = skater ? -14.0f : 0.0f;
    insect->bg_range = skater ? 40.0f : 30.0f;
    insect->item = static_cast<s16>(aINS_ITEM_BASE + insect->type);
    actor->move = aIAB_actor_move;
    // A nonzero arg means the insect starts by flying off; the home position and range centre set
    // below are not needed for that.
    if (actor->arg != 0) {
        aIAB_setupAction(insect, aIAB_ACT_LET_ESCAPE, play);
        return;
    }
    // The skater's height is set before the home position is copied, so that home holds the
    // corrected height.
    if (skater) actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(actor->world.position, -14.0f);
    actor->home.position = actor->world.position;
    insect->bg_type = 1;
    f32 cx = 0.0f, cz = 0.0f;
    mFI_BkNum2WposXZ(&cx, &cz, actor->block_x, actor->block_z);
    insect->f32_work2 = cx + 320.0f;
    insect->f32_work3 = cz + 320.0f;
    aIAB_setupAction(insect, aIAB_ACT_MOVE, play);
}
