// Tree beetles (kinds 19 to 23, 29 to 31 and 43): they cling head-up to a
// trunk and sway from side to side in short bursts. Any disturbance sends
// them off for good; there is no calming down.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

namespace {

// The values index act_proc and init_proc, so their order must match both tables. The two flight
// states share one pair of handlers and differ just in the stored action.
enum {
    aIKB_ACT_AVOID = 0,
    aIKB_ACT_LET_ESCAPE = 1,
    aIKB_ACT_WAIT = 2,
};

// The two goals of the sway, 768 either side of facing straight out.
constexpr s16 angle_table[2] = {32000, -32000};

// Decides between the two clinging offsets in aIKB_actor_init; an item not listed gets the lower,
// further back one.
bool tall_tree(u16 item) {
    return item == 0x0861 || item == 0x0078 || item == 0x0079 || item == 0x007A || item == 0x0082;
}

s32 aIKB_check_patience(Insect_actor* insect, Game_play* play) {
    const Actor* a = &insect->actor;
    bool disturbed = mPlib_Check_tree_shaken(&a->world.position) != 0;
    if (mPlib_Check_VibUnit_OneFrame(&a->world.position)) {
        const Actor* player = get_player_actor_withoutCheck(play);
        // Distance is taken on the ground plane and left squared to spare a root: 120 along x and
        // 90 along z gives 22500, which is just outside.
        if (player != nullptr && aINSP_dist_xz_sq(player->world.position, a->world.position) < 150.0f * 150.0f) {
            disturbed = true;
        }
    }
    if (aINSP_ball_near(insect, 60.0f * 60.0f)) disturbed = true;
    if (aINSP_net_stop(insect, 70.0f * 70.0f) == aINSP_NET_NEAR) disturbed = true;
    if (aINSP_dig_near(insect, 30.0f * 30.0f)) disturbed = true;
    // One cause is enough to jump past the threshold of 90. Patience raised elsewhere counts too,
    // since the test below asks for no fresh disturbance.
    if (disturbed) insect->patience = 100.0f;
    return insect->patience > 90.0f ? 1 : 0;
}

void aIKB_avoid_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aINSP_set_fade_out(insect, 1);
    a->gravity = 0.06f;
    a->max_fall_speed = 12.0f;
    a->speed = 4.0f;
    // Undoes the quarter-turn pitch that aIKB_actor_init gave the clinging beetle.
    a->shape_info.rot.x = 0;
    aINSP_face_away_with_player(insect, play);
    a->shape_info.shadow_on = 1;
}

// Up and away, with no terrain check until the beetle has left the trunk's unit.
void aIKB_avoid(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    aINSP_anime_step(insect, 0.5f);
    // Grows by a tenth per call, from 0.06 to 0.066 to 0.0726, and meets the cap of 12 on the 56th
    // call.
    a->gravity *= 1.1f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
    sAdo_OngenPos((s32)(uintptr_t)insect, insect->type == 43 ? 96 : 37, &a->world.position);
    // Works as a latch: once bg_type is 2 the units are not compared again, even if the beetle
    // passes its home unit later.
    if (insect->bg_type != 2) {
        s32 hx, hz, ux, uz;
        mFI_Wpos2UtNum(&hx, &hz, a->home.position);
        mFI_Wpos2UtNum(&ux, &uz, a->world.position);
        if (hx != ux || hz != uz) insect->bg_type = 2;
    }
}

// This is the midpoint of the two goals in angle_table, so the first swing is equally wide either
// way.
void aIKB_wait_init(Insect_actor* insect, Game_play*) { insect->actor.shape_info.rot.y = (s16)0x8000; }

void aIKB_wait(Insect_actor* insect, Game_play* play) {
    if (aIKB_check_patience(insect, play)) {
        aIKB_setupAction(insect, aIKB_ACT_AVOID, play);
        return;
    }
    if (insect->s32_work3 != 0) {
        insect->s32_work3--;
        return;
    }
    // The parity of s32_work4 picks the side, so counting it down alternates the goals.
    chase_angle(&insect->actor.shape_info.rot.y, angle_table[insect->s32_work4 & 1], 128);
    if (insect->s32_work5 != 0) {
        insect->s32_work5--;
        return;
    }
    // The count is tested before it is lowered, so a goal is held for 31 calls.
    insect->s32_work5 = 30;
    if (insect->s32_work4 != 0) {
        insect->s32_work4--;
    } else {
        // A rest lasts 20 to 39 calls. The next burst starts from 3 or 4 and runs down through 0;
        // from 3 the goals are -32000, 32000, -32000, 32000.
        insect->s32_work3 = (s32)(2.0f * (10.0f + 10.0f * fqrand()));
        insect->s32_work4 = (s32)(2.0f * fqrand()) + 3;
    }
}

constexpr aINS_action_proc act_proc[3] = {aIKB_avoid, aIKB_avoid, aIKB_wait};
constexpr aINS_action_proc init_proc[3] = {aIKB_avoid_init, aIKB_avoid_init, aIKB_wait_init};

}  // namespace

void aIKB_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIKB_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    actor->move = aIKB_actor_move;
    // A beetle created with an argument skips the trunk placement and flies off at once.
    if (actor->arg != 0) {
        aIKB_setupAction(insect, aIKB_ACT_LET_ESCAPE, play);
        return;
    }
    s32 found;
    const u16 item = aINSP_unit_item(actor->world.position, &found);
    const bool tall = found && tall_tree(item);
    // The ground height is read before z is shifted below, so it belongs to the spot where the
    // beetle was placed.
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(actor->world.position, tall ? -30.0f : -35.0f);
    actor->world.position.z += tall ? 8.0f : -2.0f;
    actor->shape_info.shadow_on = 0;
    actor->shape_info.rot.x = 0x4000;
    aIKB_setupAction(insect, aIKB_ACT_WAIT, play);
}

void aIKB_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // The ESCAPE test keeps an expired insect that is already leaving from restarting its flight
    // on each call.
    if (aINSP_in_net(insect) ||
        ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE))) {
        aIKB_setupAction(insect, aIKB_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
