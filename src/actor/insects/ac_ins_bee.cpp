// The bee swarm: appears, chases, stings or is netted, and flies off.
#include "ac_ins_bee.h"
#include "ac_insect.h"

#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstdlib>

// The constructor checks this skeleton and the animation below against the actor's fixed arrays
// before either is used.
cKF_Skeleton_R cKF_bs_r_act_bee;
PC_DATA_OBJECT(cKF_bs_r_act_bee);
cKF_Animation_R cKF_ba_r_act_bee;
PC_DATA_OBJECT(cKF_ba_r_act_bee);

namespace {

Actor* player_of(Game_play* play) { return get_player_actor_withoutCheck(play); }

f32 dist_xz(const Bee_actor* bee, Game_play* play) {
    Actor* p = player_of(play);
    // Without a player the distance is huge, so every closeness test fails and no sting starts.
    return p != nullptr ? search_position_distanceXZ(&bee->actor.world.position, &p->world.position) : 1.0e9f;
}
s16 angle_to_player(const Bee_actor* bee, Game_play* play) {
    Actor* p = player_of(play);
    // Without a player the swarm's own heading is returned, so it flies straight on.
    return p != nullptr ? search_position_angleY(&bee->actor.world.position, &p->world.position)
                        : bee->actor.world.angle.y;
}

void calc_scale(Bee_actor* bee, f32 a, f32 m) {
    // Two steps of this fraction close the share a of the gap: for a = 0.2 it is about 0.106, and
    // 0.894 squared leaves 0.8. The step limit is halved to match.
    const f32 fraction = 1.0f - std::sqrt(1.0f - a);
    add_calc(&bee->actor.scale.x, bee->target_scale.x, fraction, m * 0.5f, 0.0f);
    add_calc(&bee->actor.scale.y, bee->target_scale.y, fraction, m * 0.5f, 0.0f);
    add_calc(&bee->actor.scale.z, bee->target_scale.z, fraction, m * 0.5f, 0.0f);
}

// Eases out the tumble that appear leaves behind. The states that call it hold back until the x
// tilt is down to 4096; at no more than 1000 a frame from 0x7FFF, that takes at least 29 frames.
void calc_fly_angle(Bee_actor* bee) {
    add_calc_short_angle2(&bee->actor.shape_info.rot.z, 0, 0.16334f, 1000, 0);
    add_calc_short_angle2(&bee->actor.shape_info.rot.x, 0, 0.16334f, 1000, 0);
}

// The shared chase step: it turns toward the player, then sets speed, height, bank and stretch. It
// changes only the speed and the targets; aBEE_actor_move applies the motion and the height.
void fly_move_common(Bee_actor* bee, Game_play* play) {
    Actor* a = &bee->actor;
    bee->turn_limit = static_cast<s16>(bee->action == 1 || bee->action == 2 ? 1600 : 5000);
    // Banking hard lowers the turn rate aimed for: at bank 0 or 180 it loses 7.5 * 90 = 675, so
    // 1600 becomes 925.
    const s16 turn_target = static_cast<s16>(bee->turn_limit - static_cast<s32>(7.5f * std::fabs(90.0f - bee->bank)));
    add_calc_short_angle2(&bee->turn_rate, turn_target, 0.2254033f, 250, 0);
    const s16 to_player = angle_to_player(bee, play);
    add_calc_short_angle2(&a->world.angle.y, to_player, 0.2254033f, static_cast<s16>(bee->turn_rate / 2), 0);
    a->shape_info.rot.y = a->world.angle.y;
    bee->target_speed = aBEE_target_speed(a->world.angle.y, to_player);
    add_calc(&a->speed, bee->target_speed, 0.16333997f, 0.15f, 0.0f);
    // One bob takes about 28 frames, 65536 / 2304.
    bee->bob_phase = static_cast<s16>(bee->bob_phase + 2304);
    // The height is taken afresh from the player before the bob is added, so bobs do not pile up
    // while there is a player.
    if (Actor* p = player_of(play)) bee->target_height = p->world.position.y + 50.0f;
    bee->target_height += 5.0f * sin_s(bee->bob_phase);
    // Level is 90, and each 30 units of heading error tilt by one: an error of 1500 gives 140, and
    // 2700 or more reaches the limit of 180. The limits matter because anime_proc uses the bank as
    // an animation frame.
    f32 bank = 90.0f + static_cast<f32>(static_cast<s32>(to_player) - static_cast<s32>(a->world.angle.y)) / 30.0f;
    if (bank < 0.0f) bank = 0.0f;
    if (bank > 180.0f) bank = 180.0f;
    add_calc(&bee->bank, bank, 0.29289323f, 5.0f, 0.0f);
    const f32 l = std::fabs(90.0f - bee->bank);
    // Level flight stretches the swarm along z, 0.015 against 0.0075 across; at full bank all
    // three axes meet at 0.01.
    bee->target_scale.x = bee->target_scale.y = 0.01f * (l / 360.0f + 0.75f);
    bee->target_scale.z = 0.01f * (1.5f - l / 180.0f);
    calc_scale(bee, 0.2f, 0.01f);
}

void offer_to_net(Bee_actor* bee, Game_play* play) {
    Player_actor* player = reinterpret_cast<Player_actor*>(player_of(play));
    if (player == nullptr) return;
    xyz_t stop{};
    const bool swinging = Player_actor_Get_Item_net_catch_swing_timer(player, play) > 0.0f ||
                          mPlib_Check_StopNet(&stop);
    // A net in use within 40 takes the swarm outright. Otherwise the swarm is only offered, with a
    // reach of 24, and the offer is repeated each frame.
    if (swinging && dist_xz(bee, play) < 40.0f) {
        Player_actor_Set_Item_net_catch_request_force(player, play, &bee->actor, 1);
    } else {
        Player_actor_Set_Item_net_catch_request_table(player, play, &bee->actor, 1, &bee->actor.world.position,
                                                      24.0f);
    }
}

// The attack state repeats the request until the player is in the stung state, so one refused
// request does not lose the sting.
void sting(Bee_actor* bee, Game_play* play) {
    mPlib_request_main_stung_bee_type1(play);
    aBEE_setupAction(bee, 4, play);
}

void appear_init(Bee_actor* bee, Game_play*) {
    bee->target_scale = {0.01f, 0.01f, 0.01f};
    common_data.bee_out = 1;
}
void appear(Bee_actor* bee, Game_play* play) {
    if (Actor* p = player_of(play)) bee->target_height = p->world.position.y + 50.0f;
    // Held at this tilt throughout, so fly begins with its levelling phase.
    bee->actor.shape_info.rot.x = 0x7FFF;
    bee->actor.shape_info.rot.z = static_cast<s16>(bee->actor.shape_info.rot.z + 4096);
    // From 0 this takes 85 frames to reach 255, when the chase begins.
    bee->alpha += 3;
    if (bee->alpha < 255) {
        calc_scale(bee, 0.1f, 0.005f);
        return;
    }
    bee->alpha = 255;
    aBEE_setupAction(bee, 1, play);
}

// The count runs only after the swarm has levelled out, so the net is offered 60 chasing frames
// later.
void fly_init(Bee_actor* bee, Game_play*) { bee->catch_delay = 60; }
void fly(Bee_actor* bee, Game_play* play) {
    calc_fly_angle(bee);
    // Tested before the tilt check, so a catch takes precedence over every other change of state.
    if (mPlib_Get_item_net_catch_label() == &bee->actor) {
        aBEE_setupAction(bee, 2, play);
        return;
    }
    if (bee->actor.shape_info.rot.x > 4096) return;
    if (mPlib_check_player_actor_main_index_Pitfall(play)) {
        aBEE_setupAction(bee, 3, play);
        return;
    }
    // Status 1 within 30 stings, 0 within 30 waits for an opening, and 2 sends the swarm off at
    // any distance. Otherwise the chase goes on.
    const s32 status = mPlib_Get_status_for_bee();
    const f32 d = dist_xz(bee, play);
    if (status == 1 && d < 30.0f) {
        sting(bee, play);
        return;
    }
    if (status == 2) {
        aBEE_setupAction(bee, 5, play);
        return;
    }
    if (status == 0 && d < 30.0f) {
        aBEE_setupAction(bee, 3, play);
        return;
    }
    if (bee->catch_delay < 1) offer_to_net(bee, play);
    else bee->catch_delay--;
    fly_move_common(bee, play);
}

void caught_init(Bee_actor* bee, Game_play*) { bee->make_tries = 0; }
void caught(Bee_actor* bee, Game_play* play) {
    // The made insect is remembered, so when the handover below fails, later frames retry it
    // without making a second one.
    if (bee->caught_insect == nullptr) {
        Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
        if (clip != nullptr && clip->make_insect != nullptr) {
            Insect_make_data data{};
            data.kind = 8;
            data.position = bee->actor.world.position;
            data.extra = 0;
            data.game = play;
            bee->caught_insect = clip->make_insect(&data, 1);
        }
        // A missing insect manager counts as a failed try too. The second failure gives up and the
        // swarm flies off.
        if (bee->caught_insect == nullptr) {
            bee->make_tries++;
            if (bee->make_tries >= 2) aBEE_setupAction(bee, 5, play);
            else fly_move_common(bee, play);
            return;
        }
    }
    // The net must hold the new insect before the swarm leaves; until the swap succeeds the swarm
    // keeps flying.
    if (mPlib_Change_item_net_catch_label(bee->caught_insect, 0)) {
        aBEE_setupAction(bee, 5, play);
        return;
    }
    fly_move_common(bee, play);
}

// Unlike fly, this state does not offer the swarm to the net, and it leads only to a sting or to
// flying off.
void attack_wait(Bee_actor* bee, Game_play* play) {
    calc_fly_angle(bee);
    if (bee->actor.shape_info.rot.x > 4096) return;
    const s32 status = mPlib_Get_status_for_bee();
    if (status == 1 && dist_xz(bee, play) < 30.0f) {
        sting(bee, play);
        return;
    }
    if (status == 2) {
        aBEE_setupAction(bee, 5, play);
        return;
    }
    fly_move_common(bee, play);
}

void attack(Bee_actor* bee, Game_play* play) {
    calc_fly_angle(bee);
    if (bee->actor.shape_info.rot.x > 4096) return;
    // The end of the sting is asked for only once the player is in the stung state; until then the
    // request is made again each frame.
    if (mPlib_get_player_actor_main_index() != mPlayer_INDEX_STUNG_BEE) {
        mPlib_request_main_stung_bee_type1(play);
    } else if (mPlib_Check_end_stung_bee()) {
        aBEE_setupAction(bee, 5, play);
        return;
    }
    fly_move_common(bee, play);
}

void disappear_init(Bee_actor* bee, Game_play*) {
    // No chase step runs in this state, so the speed and the last heading stay fixed.
    bee->actor.speed = 9.7f;
    bee->actor.shape_info.rot.x = 0;
    bee->actor.shape_info.rot.z = 0;
}
void disappear(Bee_actor* bee, Game_play*) {
    bee->target_scale = {0.03f, 0.03f, 0.03f};
    // From 255, 17 frames bring it to 0 and the 18th falls below and deletes the actor. Meanwhile
    // the swarm swells toward three times its usual size.
    bee->alpha -= 15;
    if (bee->alpha < 0) {
        bee->alpha = 0;
        Actor_delete(&bee->actor);
        return;
    }
    calc_scale(bee, 0.1f, 0.01f);
}

struct Bee_action {
    aBEE_proc init;
    aBEE_proc main;
};
// Indexed by the action number, so the order must match the list in Bee_actor. Actions 3 and 4
// have no entry step and carry on with the motion they find.
const Bee_action actions[6] = {{appear_init, appear},   {fly_init, fly},   {caught_init, caught},
                               {nullptr, attack_wait}, {nullptr, attack}, {disappear_init, disappear}};

void anime_proc(Bee_actor* bee) {
    // The animation serves as a table of poses with the bank, 0 to 180, as its frame. A speed of 0
    // keeps playback from advancing by itself.
    bee->skeleton.frame_ctrl.current = bee->bank;
    cKF_SkeletonInfo_R_play(&bee->skeleton);
    bee->skeleton.frame_ctrl.speed = 0.0f;
    bee->tex_angle[0] = static_cast<s16>(bee->tex_angle[0] + 500);
    bee->tex_angle[1] = static_cast<s16>(bee->tex_angle[1] - 500);
}

void aBEE_actor_ct(Actor* actor, Game_play*) {
    Bee_actor* bee = reinterpret_cast<Bee_actor*>(actor);
    // A skeleton or animation that does not fit the swarm's own tables is
    // refused: the swarm then chases unseen.
    constexpr u32 work = sizeof bee->joint_work / (3 * sizeof(s16));
    // Each matrix buffer holds 4 and the joint work holds 9 triples, the root's translation and 8
    // rotations. Larger data would write past these arrays.
    constexpr u32 matrices = sizeof bee->mtx[0] / sizeof(TarnMtx);
    const bool fits = disc_keyframe_fits(&cKF_bs_r_act_bee, &cKF_ba_r_act_bee, work, matrices, "bee swarm");
    cKF_Animation_R* animation = fits ? &cKF_ba_r_act_bee : nullptr;
    cKF_SkeletonInfo_R_ct(&bee->skeleton, fits ? &cKF_bs_r_act_bee : nullptr, animation, bee->joint_work,
                          bee->morph_work);
    cKF_SkeletonInfo_R_init_standard_repeat(&bee->skeleton, animation, nullptr);
    // Playing frame 90 once, the level pose, fills the joint work before the first draw.
    bee->skeleton.frame_ctrl.current = 90.0f;
    cKF_SkeletonInfo_R_play(&bee->skeleton);
    bee->skeleton.frame_ctrl.speed = 0.0f;
    bee->tex_angle[1] = static_cast<s16>(0x8000);
    bee->bank = 90.0f;
    actor->scale = {0.0f, 0.0f, 0.0f};
    actor->move = aBEE_actor_move;
    // The null play is allowed because appear_init does not use it.
    aBEE_setupAction(bee, 0, nullptr);
}

void aBEE_actor_dt(Actor*, Game_play*) {}

void aBEE_actor_draw(Actor* actor, Game_play* play) {
    Bee_actor* bee = reinterpret_cast<Bee_actor*>(actor);
    if (actor->world.position.x < 0.0f || actor->world.position.z < 0.0f) return;
    Graph* graph = play->game.graph;
    const s16 a1 = bee->tex_angle[0];
    const s16 a2 = bee->tex_angle[1];
    Gfx* scroll = two_tex_scroll_selkor(graph, 0, static_cast<s32>(180.0f * sin_s(a1)), static_cast<s32>(180.0f * cos_s(a1)),
                                        32, 32, 1, static_cast<s32>(180.0f * cos_s(a2)),
                                        static_cast<s32>(180.0f * sin_s(a2)), 32, 32);
    // Leaves before anything is appended to the display list, so no part of the swarm's commands
    // is left there alone.
    if (scroll == nullptr) return;
    THA_GA* xlu = gfx_buf_translucent(graph);
    _texture_z_light_fog_prim_xlu(graph);
    Setpos_HiliteReflect_xlu_init(&actor->world.position, play);
    // Sets the primitive colour, with the swarm's fade in the alpha byte.
    gfx_buf_append(xlu, 0xFA0000FFu, static_cast<u8>(bee->alpha));
    // Points segment 8 (offset 0x20 / 4) at the texture scroll, which the model's display lists
    // can then call.
    gfx_buf_append(xlu, 0xDB060020u, gfx_addr(scroll));
    // The two matrix buffers alternate by frame, so the previous frame's matrices are not
    // overwritten.
    cKF_Si3_draw_R_SV(&play->game, &bee->skeleton, bee->mtx[play->game.frame_counter & 1], nullptr, nullptr, bee);
}

}  // namespace

f32 aBEE_target_speed(s16 angle_y, s16 to_player) {
    const s16 d = static_cast<s16>(angle_y - to_player);
    // Integer division makes two steps: 32768 / 5461 gives 6, and for the exact half turn 65536 /
    // 5461 gives 12, each added to 2.9.
    const s32 e = d == static_cast<s16>(0x8000) ? -32768 : 0;
    return 2.9f + static_cast<f32>(std::abs((32768 - e) / 5461));
}

void aBEE_setupAction(Bee_actor* bee, s32 action, Game_play* play) {
    // A number out of range is ignored and the present state goes on.
    if (action < 0 || action > 5) return;
    bee->action = action;
    bee->action_proc = actions[action].main;
    // The entry step runs last, after the action and its frame step are in place.
    if (actions[action].init != nullptr) actions[action].init(bee, play);
}

// The position moves first, with the speed and heading of the frame before. The state then sets
// new ones, the pose follows the new bank, and the height eases by at most 1.5 toward its target.
void aBEE_actor_move(Actor* actor, Game_play* play) {
    Bee_actor* bee = reinterpret_cast<Bee_actor*>(actor);
    // The mask keeps the number made from the actor's address from being negative.
    sAdo_OngenPos(reinterpret_cast<intptr_t>(actor) & 0x7FFFFFFF, 176, &actor->world.position);
    if (actor->world.position.x < 0.0f && actor->world.position.z < 0.0f) return;
    // During a wade scroll the swarm holds its place, except while it attacks; its state still
    // runs.
    if (bee->action == 4 || mFI_GetPlayerWadeScroll() == 0) Actor_position_moveF(actor);
    if (bee->action_proc != nullptr) bee->action_proc(bee, play);
    anime_proc(bee);
    add_calc(&actor->world.position.y, bee->target_height, 0.16333997f, 1.5f, 0.0f);
}

Actor_profile Bee_Profile = {
    BEE_PROFILE, ACTOR_PART_BG, 0, 0x10, 0, 392, {}, sizeof(Bee_actor),
    aBEE_actor_ct, aBEE_actor_dt, aBEE_actor_move, aBEE_actor_draw, nullptr,
};
// A second name for the same profile object, not a copy.
extern Actor_profile actor_profile_164 __attribute__((alias("Bee_Profile")));
