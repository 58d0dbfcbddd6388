// The firefly (kind 27): it hovers 70 above the ground beside river or pond
// water, drifts about a target point with a slow bob and glows in a six-step
// cross-fade of its four models. Startled it turns away from the player (or
// back toward its block's centre when it has strayed); calm again it takes
// its present unit's centre as its new target. It never comes out in rain.
#include "actor/insects/ac_insect_programs.h"

#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

// Keeps a firefly near a target point in f32_work0 and f32_work1, with its block's centre in
// f32_work2 and f32_work3 as the measure of straying. Spawning picks a spot, height and target;
// after that the move function steps the glow and either runs the stored action_proc or starts the
// escape. In flight a collision bit may first shift the target, then target and patience choose a
// wanted heading in s32_work3, and the turn toward it comes last. The bob is measured from
// home.position.y, so that height must be set before flight begins.
enum { aIHT_ACT_AVOID = 0, aIHT_ACT_LET_ESCAPE = 1, aIHT_ACT_FLY = 2 };

struct Probe {
    f32 x, z;
};
constexpr Probe hotaru_birth_check_data[9] = {{0, 0},   {40, 0},  {-40, 0}, {0, 40}, {0, -40},
                                              {80, 0},  {-80, 0}, {0, 80},  {0, -80}};
constexpr s32 aIHT_anim_data[6] = {0, 1, 2, 3, 2, 1};

constexpr s32 kShowsCatch = 49;

void free_now(Insect_actor* insect, Game_play* play) {
    Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    if (clip != nullptr && clip->destruct != nullptr) {
        clip->destruct(&insect->actor, play);
        return;
    }
    // Without the manager's clip it still leaves, and is never offered to the net.
    insect->insect_flags |= aINS_FLAG_REMOVE | aINS_FLAG_NO_CATCH;
}

// alpha fades anime_frame in while alpha2 fades anime_frame2 out. Ten calls of 25 bring them to
// 250 and 5; the next call makes the arrived model the outgoing one at 255 and starts over, so a
// stage lasts 11 calls. From step 5 the fade runs from entry 5 to entry 0, closing the loop.
void anime_proc(Insect_actor* insect) {
    if (insect->s32_work0 > 0) {
        insect->s32_work0--;
        insect->alpha += 25;
        if (insect->alpha > 255) insect->alpha = 255;
        insect->alpha2 -= 25;
        if (insect->alpha2 < 0) insect->alpha2 = 0;
        return;
    }
    insect->s32_work0 = 10;
    s32 step = insect->s32_work1;
    if (step < 0 || step > 5) step = 0;
    insect->anime_frame2 = static_cast<f32>(aIHT_anim_data[step]);
    insect->alpha = 0;
    insect->alpha2 = 255;
    step = step >= 5 ? 0 : step + 1;
    insect->s32_work1 = step;
    insect->anime_frame = static_cast<f32>(aIHT_anim_data[step]);
}

void fuwafuwa(Insect_actor* insect, bool fleeing) {
    Actor* a = &insect->actor;
    if (fleeing) {
        insect->s32_work5 = static_cast<s16>(insect->s32_work5 + 1024);
        a->speed = 1.5f;
    } else {
        insect->s32_work5 = static_cast<s16>(insect->s32_work5 + static_cast<s32>(0.5f * (1536.0f * fqrand() + 512.0f)));
    }
    // Aims at an absolute height: the speed is the whole gap between the present height and home
    // plus the bob, so an earlier error in height is not carried along.
    a->velocity.y = a->home.position.y + 10.0f * sin_s(static_cast<s16>(insect->s32_work5)) - a->world.position.y;
}

void bg_check(Insect_actor* insect) {
    Actor* a = &insect->actor;
    if (!(a->bg_check.result & 0x0080u)) {
        insect->work_ptr.value = 0;
        return;
    }
    // work_ptr.value latches the contact, so the target shifts at most once until the bit clears;
    // otherwise it could slide by 40 on every frame of touching.
    if (insect->work_ptr.value != 0) return;
    // Read as unsigned, the heading falls into four quarters centred on the axes, and the target
    // moves back against the axis being flown. Heading 0x4000 is in the first and lowers f32_work0
    // by 40 when its distance check passes; the last branch is the quarter around zero.
    const u16 h = static_cast<u16>(a->world.angle.y);
    const f32 dx = insect->f32_work2 - a->world.position.x;
    const f32 dz = insect->f32_work3 - a->world.position.z;
    if (h >= 0x2001 && h <= 0x6000) {
        if (!(dx < -200.0f)) insect->f32_work0 -= 40.0f;
    } else if (h >= 0x6001 && h <= 0xA000) {
        if (!(dz < -200.0f)) insect->f32_work1 -= 40.0f;
    } else if (h >= 0xA001 && h <= 0xE000) {
        if (!(dx > 200.0f)) insect->f32_work0 += 40.0f;
    } else {
        if (!(dz > 200.0f)) insect->f32_work1 += 40.0f;
    }
    insect->work_ptr.value = 1;
}

void avoid_init_sub(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    a->shape_info.rot.x = 0;
    if (!(insect->insect_flags & aINS_FLAG_NO_CATCH)) aINSP_face_away_with_player(insect, play);
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
    insect->s32_work5 = 0;
    insect->s32_work3 = 0;
    a->shape_info.shadow_on = 1;
}

void avoid_init(Insect_actor* insect, Game_play* play) {
    avoid_init_sub(insect, play);
    insect->anime_frame = 0.0f;
    insect->anime_frame2 = 0.0f;
    insect->alpha3 = 0;
    insect->alpha = 255;
    insect->alpha2 = 255;
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    avoid_init_sub(insect, play);
    insect->insect_flags |= aINS_FLAG_ESCAPE;
}

void avoid(Insect_actor* insect, Game_play*) {
    fuwafuwa(insect, true);
    // fuwafuwa has just set the speed to the gap to the bob height, so gravity acts as extra
    // height to aim for, not as acceleration: at 3.0 it aims 3 above the bob.
    insect->actor.gravity += 0.75f;
    insect->actor.velocity.y += insect->actor.gravity;
}

void fly_init(Insect_actor* insect, Game_play*) {
    insect->s32_work2 = 0;
    insect->actor.world.angle.x = 0;
}

void fly(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    bg_check(insect);
    a->scale = {0.01f, 0.01f, 0.01f};
    insect->target_speed = 1.5f;
    insect->speed_step = 0.1f;
    fuwafuwa(insect, false);
    const xyz_t target = {insect->f32_work0, a->world.position.y, insect->f32_work1};
    // Within 30 on both axes the wanted heading is left alone and it drifts on. Outside, each
    // frame draws a new offset of up to 0x3000, 67.5 degrees, to either side; being under a
    // quarter turn, it still points partly toward the target.
    if (std::fabs(target.x - a->world.position.x) > 30.0f || std::fabs(target.z - a->world.position.z) > 30.0f) {
        const s16 to = search_position_angleY(&a->world.position, &target);
        insect->s32_work3 = static_cast<s16>(to + (0x3000 - static_cast<s32>(24576.0f * fqrand())));
    }
    // Overrides the target heading above while patience exceeds 90. From 10 to 90 the startled
    // mark stays but the old target can steer again; only below 10 is a new target taken, so
    // wavering around one limit does not keep changing it.
    if (insect->patience > 90.0f) {
        const f32 cx = insect->f32_work2 - a->world.position.x;
        const f32 cz = insect->f32_work3 - a->world.position.z;
        if (std::fabs(cx) > 240.0f || std::fabs(cz) > 240.0f) {
            insect->s32_work3 = atans_table(cz, cx);
        } else {
            insect->s32_work3 = static_cast<s16>(a->player_angle_y + 0x8000);
        }
        insect->s32_work2 = 1;
    } else if (insect->s32_work2 == 1 && insect->patience < 10.0f) {
        xyz_t centre;
        if (mFI_Wpos2UtCenterWpos(&centre, a->world.position)) {
            insect->f32_work0 = centre.x;
            insect->f32_work1 = centre.z;
        }
        insect->s32_work2 = 0;
    }
    add_calc_short_angle2(&a->world.angle.y, static_cast<s16>(insect->s32_work3), 0.0513167f, 250, 0);
}

constexpr aINS_action_proc act_proc[3] = {avoid, avoid, fly};
constexpr aINS_action_proc init_proc[3] = {avoid_init, let_escape_init, fly_init};

// Near river or pond water among the probes, and a spot without a height gap.
bool find_spot(Insect_actor* insect) {
    const xyz_t start = insect->actor.world.position;
    bool water = false;
    bool found = false;
    xyz_t spot = start;
    // The first water probe only proves that water is near and is passed over as a spot; later
    // probes may become it, and the last one without a gap wins. With water at entry 1 alone and
    // no gaps, the spot is entry 8, 80 toward negative z.
    for (const Probe& probe : hotaru_birth_check_data) {
        const xyz_t p = {start.x + probe.x, start.y, start.z + probe.z};
        if (!water && mCoBG_CheckWaterAttribute_OutOfSea(mCoBG_Wpos2Attribute(p))) {
            water = true;
            continue;
        }
        if (!mCoBG_ExistHeightGap_KeepAndNow(p)) {
            spot = p;
            found = true;
        }
    }
    if (!water || !found) return false;
    insect->actor.world.position = spot;
    return true;
}

}  // namespace

void aIHT_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIHT_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->bg_type = 2;
    actor->move = aIHT_actor_move;
    insect->item = static_cast<s16>(aINS_ITEM_BASE + 27);
    if (actor->arg != 0) {
        insect->anime_frame = 0.0f;
        insect->anime_frame2 = 0.0f;
        insect->alpha = 255;
        insect->alpha2 = 255;
        insect->alpha3 = 0;
        aIHT_setupAction(insect, aIHT_ACT_LET_ESCAPE, play);
        return;
    }
    // Rain is tested first, so no probing is done then. find_spot moves the actor on success,
    // which is why the ground height is read only afterwards.
    if (common_data.weather == 1 || !find_spot(insect)) {
        free_now(insect, play);
        return;
    }
    xyz_t& pos = actor->world.position;
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos(pos, -70.0f);
    actor->home.position.y = pos.y;
    aIHT_setupAction(insect, aIHT_ACT_FLY, play);
    insect->s32_work5 = static_cast<s16>(static_cast<s32>(65536.0f * fqrand()));
    pos.x += 40.0f * fqrand() - 20.0f;
    pos.z += 40.0f * fqrand() - 20.0f;
    insect->f32_work0 = pos.x;
    insect->f32_work1 = pos.z;
    insect->speed_step = 0.0f;
    insect->target_speed = 10.0f + 15.0f * fqrand();
    insect->s32_work1 = static_cast<s32>(5.0f * fqrand());
    aINSP_block_centre(insect, &insect->f32_work2, &insect->f32_work3);
}

void aIHT_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    aINSP_light_proc(insect, play);
    if (mPlib_get_player_actor_main_index(play) != kShowsCatch) anime_proc(insect);
    // Once the escape flag is set, an expired life no longer restarts the escape, so avoid gets to
    // run and climb.
    const bool life_over =
        (insect->insect_flags & aINS_FLAG_LIFE_OVER) != 0 && (insect->insect_flags & aINS_FLAG_ESCAPE) == 0;
    if (aINSP_in_net(insect) || life_over) {
        aIHT_setupAction(insect, aIHT_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
