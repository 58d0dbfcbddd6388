// The flea (kind 45): it rides a villager, unseen but for little jumping
// effects on its host in bursts; the net takes it off the villager, and a
// netted or released flea hops away from the player and fades out.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "villagers/m_npc.h"

namespace {

// Slot 0 of both tables is filled with none, so that these values can index them directly.
enum { aINM_ACT_LET_ESCAPE = 1, aINM_ACT_WAIT = 2 };

// One hop: an upward push and a new heading within 90 degrees of where the player faces. The sum
// can leave the s16 range, so it goes through s32 and wraps, as 46000 becomes -19536.
void escape_heading(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    a->velocity.y = 4.0f;
    const Actor* player = get_player_actor_withoutCheck(play);
    const s16 base = player != nullptr ? player->shape_info.rot.y : 0;
    a->world.angle.y = static_cast<s16>(static_cast<s32>(static_cast<f32>(base) + 32768.0f * (fqrand() - 0.5f)));
}

void effect(Insect_actor* insect, Game_play* play) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    xyz_t at = insect->actor.world.position;
    // While held, the position comes from the translation row of the held matrix.
    if (insect->held == 1) at = {insect->held_mtx.mf[3][0], insect->held_mtx.mf[3][1], insect->held_mtx.mf[3][2]};
    const Actor* host = insect->actor.parent;
    ef->effect_make_proc(126, at, 1, 0, &play->game, host != nullptr ? host->fg_name : 0, 0, 0);
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->bg_type = 2;
    a->gravity = 0.4f;
    a->max_fall_speed = -20.0f;
    a->speed = 1.0f;
    // This gives the first hop; let_escape repeats it at each landing.
    escape_heading(insect, play);
    insect->anime_frame = 0.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void let_escape(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // Every landing sounds and hops again in a new direction, so the flea does not stay on the
    // ground.
    if (a->bg_check.result & mCoBG_RES_ON_GROUND) {
        sAdo_OngenTrgStart(1137, &a->world.position);
        escape_heading(insect, play);
        return;
    }
    // The first hop of a released flea has no landing before it, so its sound comes from this
    // short countdown, which actor_init sets to 2.
    if (insect->s32_work5 > 0) {
        insect->s32_work5--;
        if (insect->s32_work5 == 0) sAdo_OngenTrgStart(1137, &a->world.position);
    }
}

// f32_work2 counts down to the next effect and s32_work4 holds the effects left in the burst.
// Effects within a burst are 18 to 27 calls apart, and bursts 60 to 90.
void wait(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (insect->held == 1) {
        a->world.position = {insect->held_mtx.mf[3][0], insect->held_mtx.mf[3][1], insect->held_mtx.mf[3][2]};
    }
    const Actor* host = a->parent;
    // A flea without a host has nothing to ride and marks itself for removal. Whoever spawns one
    // must therefore set parent before its first move.
    if (host == nullptr) {
        insect->insect_flags |= aINS_FLAG_REMOVE;
        return;
    }
    // Both counters stand still while the host's shadow is off, so a burst resumes where it
    // paused.
    if (host->shape_info.shadow_on != 1) return;
    insect->f32_work2 -= 1.0f;
    if (insect->f32_work2 > 0.0f) return;
    effect(insect, play);
    insect->s32_work4--;
    if (insect->s32_work4 > 0) {
        insect->f32_work2 = 18.0f + 9.0f * fqrand();
        return;
    }
    // Four times in ten the next burst has 2 or 3 effects, otherwise a single one.
    insect->s32_work4 = fqrand() < 0.4f ? 2 + static_cast<s32>(2.0f * fqrand()) : 1;
    insect->f32_work2 = 60.0f + 30.0f * fqrand();
}

void none(Insect_actor*, Game_play*) {}

constexpr aINS_action_proc act_proc[3] = {none, let_escape, wait};
// The wait needs no setup beyond what actor_init does.
constexpr aINS_action_proc init_proc[3] = {none, let_escape_init, none};

}  // namespace

void aINM_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aINM_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (aINSP_in_net(insect)) {
        actor->drawn = 1;
        aINM_setupAction(insect, aINM_ACT_LET_ESCAPE, play);
        if (actor->parent != nullptr) {
            Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
            // The villager's link to the flea is cleared while parent still names the villager.
            // With parent then null, later calls in the net skip this block but start the escape
            // again.
            if (npc != nullptr && npc->set_insect_actor != nullptr) npc->set_insect_actor(actor->parent, nullptr);
            actor->parent = nullptr;
        }
        return;
    }
    insect->action_proc(insect, play);
}

void aINM_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = static_cast<s16>(aINS_ITEM_BASE + 45);
    actor->move = aINM_actor_move;
    if (actor->arg != 0) {
        actor->drawn = 1;
        insect->s32_work5 = 2;
        aINM_setupAction(insect, aINM_ACT_LET_ESCAPE, play);
        return;
    }
    // The flea itself stays invisible on its host; being netted turns drawing on.
    actor->drawn = 0;
    actor->shape_info.shadow_on = 0;
    aINM_setupAction(insect, aINM_ACT_WAIT, play);
}
