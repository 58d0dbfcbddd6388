// The mosquito (kind 39): it circles with an uneven bob and a constant buzz;
// when the player is in its block at about its height it homes in, hovers at
// the player for 180 frames, asks to sting, and leaves once the sting is
// over. A running demo makes it leave at once.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

namespace {

// Leads from circling through homing and hovering to the sting, and drops back when the player
// slips away. The move function bobs first and runs the state's procedure after it, so a state's
// init can read or replace the vertical speed just computed. s32_work3 and f32_work0 hold the
// bob's phase and size, f32_work1 the vertical drift and s32_work4 the hover count. Changing state
// runs only the new init at once; the new procedure waits for the next frame.
enum {
    aIKA_ACT_AVOID = 0,
    aIKA_ACT_LET_ESCAPE = 1,
    aIKA_ACT_FLY = 2,
    aIKA_ACT_SEARCH = 3,
    aIKA_ACT_ATTACK_WAIT = 4,
    aIKA_ACT_ATTACK = 5,
};

// The player action of showing a caught insect: the mosquito holds its wings.
constexpr s32 kPlayerShowsCatch = 49;
// Demo controllers publish their clips in these slots while a demo runs.
constexpr s32 kDemoClipA = 40;
constexpr s32 kDemoClipB = 41;
constexpr s32 kHoverFrames = 180;

bool demo_running() { return CLIP(kDemoClipA) != nullptr || CLIP(kDemoClipB) != nullptr; }

// Adds the change in a sine offset, each end with its own amplitude. A new amplitude of 10 to 20
// is drawn only as the phase wraps to negative, where the sine is near zero, so the height does
// not jump: phase 32640 plus 384 becomes -32512 and draws one.
void aIKA_fuwafuwa(Insect_actor* insect) {
    Actor* a = &insect->actor;
    const s16 p = (s16)insect->s32_work3;
    const f32 amp = insect->f32_work0;
    const s16 np = (s16)(p + 384);
    insect->s32_work3 = np;
    if (p >= 0 && np < 0) insect->f32_work0 = 10.0f + 10.0f * fqrand();
    chase_f(&insect->f32_work1, a->max_fall_speed, 0.5f * a->gravity);
    a->velocity.y = insect->f32_work0 * sin_s(np) - amp * sin_s(p) + insect->f32_work1;
}

void aIKA_BGcheck(Insect_actor* insect) {
    Actor* a = &insect->actor;
    if (a->bg_check.result & (0x80 | 0x04 | mCoBG_RES_ON_GROUND)) {
        a->world.angle.y = (s16)(a->world.angle.y + 0x8000);
        // Both angles turn, because the states copy the shape angle over the travel angle and
        // would undo a turn of the latter alone.
        a->shape_info.rot.y = (s16)(a->shape_info.rot.y + 0x8000);
    }
}

// The player is in the mosquito's block and within 60 of its height.
s32 aIKA_check_condition(const Insect_actor* insect, Game_play* play) {
    const Actor* a = &insect->actor;
    return (s32)a->block_x == (s32)play->block_table.block_x && (s32)a->block_z == (s32)play->block_table.block_z &&
                   std::fabs(a->player_dy) < 60.0f
               ? 1
               : 0;
}

void aIKA_calc_angle_search_player(Insect_actor* insect, s16 step) {
    Actor* a = &insect->actor;
    chase_angle(&a->shape_info.rot.y, a->player_angle_y, step);
    a->world.angle.y = a->shape_info.rot.y;
}

// ---- states ------------------------------------------------------------------------------
void aIKA_avoid_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aINSP_set_fade_out(insect, 1);
    a->gravity = 0.06f;
    a->max_fall_speed = 12.0f;
    a->speed = 4.0f;
    a->shape_info.rot.x = 0;
    insect->f32_work1 = a->velocity.y;
    aINSP_face_away_with_player(insect, play);
}

void aIKA_avoid(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    // The drift grows toward max_fall_speed by half of gravity per frame, so the climb quickens;
    // from 0.06 gravity takes 56 calls to reach its cap of 12.
    a->gravity *= 1.1f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
}

void aIKA_fly_init(Insect_actor* insect, Game_play*) { insect->actor.speed = 1.2f; }

void aIKA_fly(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aIKA_BGcheck(insect);
    if (demo_running()) {
        aIKA_setupAction(insect, aIKA_ACT_AVOID, play);
    } else if (aIKA_check_condition(insect, play)) {
        aIKA_setupAction(insect, aIKA_ACT_SEARCH, play);
    } else {
        // A step of 128 closes a full circle in 512 frames.
        a->shape_info.rot.y = (s16)(a->shape_info.rot.y + 128);
        a->world.angle.y = a->shape_info.rot.y;
    }
}

void aIKA_search(Insect_actor* insect, Game_play* play) {
    const f32 dist = insect->actor.player_dist_xz;
    if (demo_running()) {
        aIKA_setupAction(insect, aIKA_ACT_AVOID, play);
    } else if (!aIKA_check_condition(insect, play)) {
        aIKA_setupAction(insect, aIKA_ACT_FLY, play);
    } else if (dist <= 20.0f) {
        aIKA_setupAction(insect, aIKA_ACT_ATTACK_WAIT, play);
    } else {
        // Turns at half the rate once within 40: at a distance of 30 the step is 256, at 90 it is
        // 512. The speed stays at the 1.2 given by aIKA_fly_init, as the search state's init does
        // nothing.
        aIKA_calc_angle_search_player(insect, dist <= 40.0f ? 256 : 512);
    }
}

void aIKA_attack_wait_init(Insect_actor* insect, Game_play*) { insect->s32_work4 = 0; }

void aIKA_attack_wait(Insect_actor* insect, Game_play* play) {
    if (demo_running()) {
        aIKA_setupAction(insect, aIKA_ACT_AVOID, play);
        return;
    }
    if (!aIKA_check_condition(insect, play)) {
        aIKA_setupAction(insect, aIKA_ACT_FLY, play);
        return;
    }
    if (insect->actor.player_dist_xz > 20.0f) {
        // Coming back to the wait state clears the count, so the 180 frames must pass without a
        // break inside 20.
        aIKA_setupAction(insect, aIKA_ACT_SEARCH, play);
        return;
    }
    aIKA_calc_angle_search_player(insect, 1536);
    insect->s32_work4++;
    if (insect->s32_work4 < kHoverFrames) return;
    // On frame 180 the request normally goes out, and a later frame sees here whether the sting
    // was taken up. Putting the count back to 180 keeps this test open on every following frame.
    if (mPlib_Check_stung_mosquito(&insect->actor)) {
        aIKA_setupAction(insect, aIKA_ACT_ATTACK, play);
    } else {
        // A busy player refuses; ask again next frame.
        mPlib_request_main_stung_mosquito_type1(&insect->actor);
        insect->s32_work4 = kHoverFrames;
    }
}

void aIKA_attack_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    a->speed = 0.0f;
    insect->target_speed = 0.0f;
    insect->speed_step = 0.0f;
    // The move function skips the bob in this state, so a vertical speed left here would not be
    // replaced.
    a->velocity.y = 0.0f;
    sAdo_OngenTrgStart(106, &a->world.position);
}

void aIKA_attack(Insect_actor* insect, Game_play* play) {
    if (!mPlib_Check_stung_mosquito(&insect->actor)) aIKA_setupAction(insect, aIKA_ACT_AVOID, play);
}

void aIKA_none(Insect_actor*, Game_play*) {}

constexpr aINS_action_proc act_proc[6] = {aIKA_avoid,  aIKA_avoid,       aIKA_fly,
                                          aIKA_search, aIKA_attack_wait, aIKA_attack};
// aIKA_none fills the search slot because aIKA_setupAction calls the entry without a null test.
// Both tables are indexed by the action constants and must keep the enum's order.
constexpr aINS_action_proc init_proc[6] = {aIKA_avoid_init, aIKA_avoid_init,       aIKA_fly_init,
                                           aIKA_none,       aIKA_attack_wait_init, aIKA_attack_init};

}  // namespace

void aIKA_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIKA_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    s32 first = aIKA_ACT_LET_ESCAPE;
    if (actor->arg == 0) {
        actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(actor->world.position, 30.0f);
        first = aIKA_ACT_FLY;
    }
    insect->bg_range = 6.0f;
    insect->bg_offset = -14.0f;
    insect->bg_type = 1;
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    actor->home.position = actor->world.position;
    actor->move = aIKA_actor_move;
    aIKA_setupAction(insect, first, play);
}

void aIKA_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (mPlib_get_player_actor_main_index(play) == kPlayerShowsCatch || insect->action == aIKA_ACT_ATTACK) {
        insect->anime_frame = 0.0f;
    } else {
        aINSP_anime_step(insect, 0.2f);
        aIKA_fuwafuwa(insect);
    }
    // Tested after the bob but before the buzz and the state, so in the net neither of those two
    // runs.
    if (aINSP_in_net(insect)) {
        aIKA_setupAction(insect, aIKA_ACT_LET_ESCAPE, play);
        return;
    }
    if (insect->action != aIKA_ACT_ATTACK) sAdo_OngenPos((s32)(uintptr_t)insect, 207, &actor->world.position);
    // The action test matters when life is over and the escape flag is not set: without it the
    // escape would be set up again on each frame and its procedure would not run. A plain avoid in
    // that case is turned into an escape.
    if (!(insect->insect_flags & aINS_FLAG_LIFE_OVER) || (insect->insect_flags & aINS_FLAG_ESCAPE) ||
        insect->action == aIKA_ACT_LET_ESCAPE) {
        insect->action_proc(insect, play);
    } else {
        aIKA_setupAction(insect, aIKA_ACT_LET_ESCAPE, play);
    }
}
