// Butterflies (kinds 0, 1, 2, 3 and 40): a figure-of-eight around a target
// unit of the block, hops from flower to flower, a rest on one kind of
// flower. The small white and yellow ones never flee; the larger ones flee
// the player and calm down again; kinds 3 and 40 need no flower and never
// land.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

// Runs a butterfly as a state machine: aICH_actor_init picks the first state, aICH_setupAction
// stores its handler and runs its init at once, and aICH_actor_move calls the handler after the
// net, lifetime and block-edge tests. FLY circles a target unit kept in s32_work4/5, with its
// centre in f32_work0/1, and the search functions move that target. A visit to a flower goes FLY,
// LANDING, HOVER, REST and back to FLY, while fear, held in patience, sends the kinds that flee to
// AVOID. The work fields change meaning between states and kinds, so look up each reader before
// reusing one.
enum {
    aICH_ACT_AVOID = 0,
    aICH_ACT_LET_ESCAPE = 1,
    aICH_ACT_FLY = 2,
    aICH_ACT_LANDING = 3,
    aICH_ACT_HOVER = 4,
    aICH_ACT_REST = 5,
};

// Corner offsets from the target centre, visited in index order. Corners 0 to 1 and 2 to 3 run
// along z, while 1 to 2 and 3 to 0 cut through the centre, and those two crossings make the eight.
constexpr s32 ptX_table[4] = {10, 10, -10, -10};
constexpr s32 ptZ_table[4] = {10, -10, 10, -10};
constexpr s32 chkX_table[4] = {-1, 1, 1, -1};
constexpr s32 chkZ_table[4] = {-1, 1, -1, 1};
constexpr s32 add_table[3] = {-1, 0, 1};
constexpr s32 add_table2[3] = {-2, 0, 2};
constexpr s16 add_angl[2] = {-4096, 4096};
// Landing spots: offset x from the unit centre, the resting height offset, offset z.
constexpr s32 rest_wait_data[3][3] = {{-11, -22, -4}, {10, -22, -8}, {2, -24, 14}};
constexpr f32 areku_fly_base_tim[2] = {270.0f, 600.0f};
constexpr f32 areku_fly_rnd_tim[2] = {60.0f, 300.0f};

constexpr u16 aICH_REST_FLOWER = 0x0845;

bool flees(const Insect_actor* insect) { return insect->type == 2 || insect->type == 3 || insect->type == 40; }
// Kind 2 flees but does land, so this test cannot be folded into flees().
bool never_lands(const Insect_actor* insect) { return insect->type == 3 || insect->type == 40; }

void unit_in_block(const Insect_actor* insect, s32* ux, s32* uz) {
    mFI_Wpos2UtNum_inBlock(ux, uz, insect->actor.world.position);
}

// The ball, the net stopping or the shovel digging within 60 fill the
// patience at once; 90 or more counts as disturbed.
s32 aICH_check_patience(Insect_actor* insect) {
    constexpr f32 kNear = 60.0f * 60.0f;
    if (aINSP_ball_near(insect, kNear) || aINSP_net_stop(insect, kNear) == aINSP_NET_NEAR ||
        aINSP_dig_near(insect, kNear)) {
        // The 100 stays in patience after this call, so a kind that flees remains in AVOID until
        // the value has dropped below 70.
        insect->patience = 100.0f;
    }
    return insect->patience >= 90.0f ? 1 : 0;
}

// Keeps the butterfly bobbing about a wanted height. Below it the upward velocity is set to
// between 2 and 3, and each call then chases the velocity towards max_fall_speed by half the
// gravity, 0.15 with the 0.3 from aICH_fly_init.
void aICH_jump_ctrl(Insect_actor* insect) {
    Actor* a = &insect->actor;
    f32 base = 30.0f;
    if (insect->type == 2) base = 40.0f;
    else if (never_lands(insect)) base = 50.0f;

    f32 wanted = base;
    if (insect->action == aICH_ACT_AVOID) {
        wanted = 2.0f * base;
    } else if (insect->type == 40) {
        // Kind 40 alternates between 50 and 100 above the surface. The countdown pauses during
        // AVOID, because that branch comes first.
        insect->f32_work3 -= 1.0f;
        if (insect->f32_work3 < 0.0f) {
            insect->s32_work1 = insect->s32_work1 == 0 ? 1 : 0;
            const s32 mode = insect->s32_work1;
            insect->f32_work3 = areku_fly_base_tim[mode] + fqrand() * areku_fly_rnd_tim[mode];
        }
        if (insect->s32_work1 == 1) wanted = 2.0f * base;
    }

    f32 level = mCoBG_GetWaterHeight(a->world.position);
    // A water height of exactly -100 is taken as no water, and the ground height is used instead.
    if (level == -100.0f) level = mCoBG_GetBgY_AngleS_FromWpos(nullptr, a->world.position, 0.0f);
    if (a->world.position.y < level + wanted) a->velocity.y = 2.0f + fqrand();
    chase_f(&a->velocity.y, a->max_fall_speed, 0.5f * a->gravity);
}

// One step of the search for a new target unit near the present one. Mode 0
// takes any unit, mode 1 only one a villager could stand on; both retry once
// with the wider step (mode 2) when the candidate is too high.
s32 aICH_flower_search_sub(Insect_actor* insect, s32 mode) {
    Actor* a = &insect->actor;
    const s32* step = mode == 2 ? add_table2 : add_table;
    s32 ux = insect->s32_work4 + step[(s32)(3.0f * fqrand())];
    s32 uz = insect->s32_work5 + step[(s32)(3.0f * fqrand())];
    // A step out of the range 1 to 14 is dropped for that axis alone: from ux 1 a step of -2 gives
    // -1, so ux stays 1 while uz may still change.
    if (ux < 1 || ux > 14) ux = insect->s32_work4;
    if (uz < 1 || uz > 14) uz = insect->s32_work5;
    if (mode != 0) {
        const Item_no* items = mFI_BkNumtoUtFGTop(a->block_x, a->block_z);
        // A blocked unit fails at once, without the wider retry. Mode 2 goes through this test as
        // well, even when the first try was mode 0.
        if (items == nullptr || !mFI_CheckFGNpcOn(items[uz * 16 + ux])) return 0;
    }
    xyz_t centre;
    mFI_BkandUtNum2CenterWpos(&centre, a->block_x, a->block_z, ux, uz);
    // Ground 20 or more above the butterfly is refused. The target fields are written after this
    // test, so a failed search leaves the old target whole.
    if (mCoBG_GetBgY_OnlyCenter_FromWpos(centre, 0.0f) < a->world.position.y + 20.0f) {
        insect->s32_work4 = ux;
        insect->s32_work5 = uz;
        insect->f32_work0 = centre.x;
        insect->f32_work1 = centre.z;
        return 1;
    }
    if (mode != 2) return aICH_flower_search_sub(insect, 2);
    return 0;
}

// Runs on entering FLY and after each full eight. Over a flower about half the calls return early
// and keep the target, so the butterfly lingers there.
void aICH_flower_search(Insect_actor* insect) {
    if (fqrand() < 0.5f) {
        s32 found;
        const u16 item = aINSP_unit_item(insect->actor.world.position, &found);
        if (found && item >= 0x0845 && item <= 0x084D) return;
    }
    if (!never_lands(insect)) aICH_flower_search_sub(insect, 1);
}

void aICH_BGcheck(Insect_actor* insect) {
    // f32_work2 is a cooldown. A successful search sets it to 10 and the same call takes it to 9,
    // so the next search can come ten calls later; a failed one leaves it at 0 and may be repeated
    // on the next call.
    if ((insect->actor.bg_check.result & 0x80) && insect->f32_work2 <= 0.0f) {
        if (aICH_flower_search_sub(insect, flees(insect) ? 0 : 1)) insect->f32_work2 = 10.0f;
    }
    insect->f32_work2 -= 1.0f;
    if (insect->f32_work2 < 0.0f) insect->f32_work2 = 0.0f;
}

// Steers at the current corner and picks the next once either axis has passed it. With the centre
// at (0, 0) and corner 0, a butterfly at x 11, z 3 has dx 1; chkX turns that into -1, so corner 1
// becomes the goal.
void aICH_loop_move_ctrl(Insect_actor* insect) {
    Actor* a = &insect->actor;
    const s32 corner = insect->s32_work3;
    const f32 cx = insect->f32_work0 + (f32)ptX_table[corner];
    const f32 cz = insect->f32_work1 + (f32)ptZ_table[corner];
    const f32 dx = a->world.position.x - cx;
    const f32 dz = a->world.position.z - cz;
    const s16 toward = atans_table(-dz, -dx);
    // Within 15 of the corner the turn doubles from 5.6 to 11.25 degrees a call, which helps the
    // butterfly reach it instead of circling it.
    chase_angle(&a->shape_info.rot.y, toward, std::sqrt(dx * dx + dz * dz) < 15.0f ? 2048 : 1024);
    a->world.angle.y = a->shape_info.rot.y;
    if ((f32)chkX_table[corner] * dx < 0.0f || (f32)chkZ_table[corner] * dz < 0.0f) {
        // work_ptr.value is a latch. A call that finds the current corner not yet passed clears
        // it, so the corner cannot advance on two calls running.
        if (insect->work_ptr.value == 0) {
            insect->work_ptr.value = 1;
            insect->s32_work3++;
            if (insect->s32_work3 > 3) {
                insect->s32_work3 = 0;
                aICH_flower_search(insect);
            }
        }
    } else {
        insect->work_ptr.value = 0;
    }
}

// The velocity is the difference between two neighbouring points on a sine wave, so the steps add
// up to a sway of 10 either way, with gravity as a steady drift on top. A phase step of 2048 gives
// 32 calls to a wave.
void aICH_chou_fuwafuwa(Insect_actor* insect) {
    Actor* a = &insect->actor;
    const s16 p = (s16)insect->s32_work2;
    insect->s32_work2 = (s16)(p + 2048);
    a->velocity.y = 10.0f * sin_s((s16)(p + 2048)) - 10.0f * sin_s(p) + a->gravity;
}

void aICH_avoid_move_ctrl(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const s16 away = search_position_angleY(&player->world.position, &a->world.position);
    // The heading lies 22.5 degrees to one side of straight away from the player and changes side
    // every 32 frames, so the flight zigzags.
    chase_angle(&a->shape_info.rot.y, (s16)(away + add_angl[(play->game.frame_counter >> 5) & 1]), 1536);
    a->world.angle.y = a->shape_info.rot.y;
}

void aICH_rest_check(Insect_actor* insect, Game_play* play) {
    // The 120 from aICH_fly_init goes down by 0.5 a call, so 240 calls of flight pass before the
    // first look for a resting flower.
    if (std::fabs(insect->f32_work3) >= 0.008f) {
        insect->f32_work3 -= 0.5f;
        if (insect->f32_work3 < 0.0f) insect->f32_work3 = 0.0f;
        return;
    }
    s32 found;
    const u16 item = aINSP_unit_item(insect->actor.world.position, &found);
    if (found && item == aICH_REST_FLOWER) aICH_setupAction(insect, aICH_ACT_LANDING, play);
}

// A disturbed butterfly in states 3 to 5: the larger kinds flee, the small
// ones just fly on.
void aICH_disturbed(Insect_actor* insect, Game_play* play) {
    aICH_setupAction(insect, flees(insect) ? aICH_ACT_AVOID : aICH_ACT_FLY, play);
}

// ---- states ------------------------------------------------------------------------------
void aICH_avoid_init(Insect_actor* insect, Game_play*) {
    insect->bg_offset = 0.0f;
    insect->target_speed = 3.0f;
    insect->speed_step = 0.3f;
    insect->actor.speed = 2.0f;
}

void aICH_avoid(Insect_actor* insect, Game_play* play) {
    aINSP_anime_step(insect, 0.2f);
    aICH_jump_ctrl(insect);
    aICH_avoid_move_ctrl(insect, play);
    if (insect->patience < 70.0f) {
        // The present unit must be stored before the switch, because aICH_fly_init searches
        // outwards from s32_work4/5, which still name the unit from before the flight.
        unit_in_block(insect, &insect->s32_work4, &insect->s32_work5);
        aICH_setupAction(insect, aICH_ACT_FLY, play);
    }
}

void aICH_let_escape_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    a->shape_info.rot.x = 0;
    insect->bg_offset = 0.0f;
    insect->s32_work2 = 0;
    a->home.position.y = a->world.position.y;
    a->speed = 1.5f;
    aINSP_face_away_with_player(insect, play);
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void aICH_let_escape(Insect_actor* insect, Game_play*) {
    aICH_chou_fuwafuwa(insect);
    // This feeds the drift in aICH_chou_fuwafuwa, so the climb quickens with each call.
    insect->actor.gravity += 0.1f;
    aINSP_anime_step(insect, 0.2f);
}

void aICH_fly_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->bg_offset = 0.0f;
    a->gravity = 0.3f;
    a->max_fall_speed = -2.0f;
    insect->target_speed = 2.0f;
    insect->speed_step = 0.2f;
    insect->s32_work3 = 0;
    insect->work_ptr.value = 0;
    // The present position is the centre at first. The search at the end overwrites it when it
    // finds a unit, so it has to come after these lines.
    insect->f32_work0 = a->world.position.x;
    insect->f32_work1 = a->world.position.z;
    insect->f32_work2 = 0.0f;
    // Kind 40 keeps its height timer in this field, so the countdown to landing must not overwrite
    // it.
    if (!never_lands(insect)) insect->f32_work3 = 120.0f;
    aICH_flower_search(insect);
}

void aICH_fly(Insect_actor* insect, Game_play* play) {
    aINSP_anime_step(insect, 0.2f);
    aICH_BGcheck(insect);
    aICH_jump_ctrl(insect);
    aICH_loop_move_ctrl(insect);
    if (flees(insect) && insect->patience > 90.0f) {
        aICH_setupAction(insect, aICH_ACT_AVOID, play);
    } else if (!never_lands(insect)) {
        aICH_rest_check(insect, play);
    }
}

void aICH_landing_init(Insect_actor* insect, Game_play* play) {
    // light_state is borrowed as the index of the landing spot. It is drawn once here so that the
    // goal stays put during the approach.
    insect->light_state = (s32)(play->frame_counter % 3);
    insect->actor.velocity.y = 0.0f;
}

void aICH_landing(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aINSP_anime_step(insect, 0.2f);
    if (aICH_check_patience(insect)) {
        aICH_disturbed(insect, play);
        return;
    }
    const s32* spot = rest_wait_data[insect->light_state];
    xyz_t target;
    mFI_BkandUtNum2CenterWpos(&target, a->block_x, a->block_z, insect->s32_work4, insect->s32_work5);
    target.x += (f32)spot[0];
    target.z += (f32)spot[2];
    insect->bg_offset = (f32)spot[1] - (insect->type == 0 || insect->type == 1 ? 3.0f : 0.0f);
    chase_angle(&a->shape_info.rot.y, search_position_angleY(&a->world.position, &target), 4096);
    a->world.angle.y = a->shape_info.rot.y;
    // Arrival needs both axes within 2 of the spot. A target speed of about 0 also ends the
    // approach, so a stalled butterfly does not wait here.
    if (std::fabs(insect->target_speed) < 0.008f ||
        (std::fabs(a->world.position.x - target.x) < 2.0f && std::fabs(a->world.position.z - target.z) < 2.0f)) {
        aICH_setupAction(insect, aICH_ACT_HOVER, play);
    }
}

void aICH_hover_init(Insect_actor* insect, Game_play*) {
    insect->target_speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->actor.speed = 0.0f;
    insect->s32_work0 = 10;
}

void aICH_rest_init(Insect_actor* insect, Game_play*) {
    insect->anime_frame = 1.0f;
    // The rest lasts 15 to 44 calls. The speed needs no change, as HOVER has already set it to 0.
    insect->s32_work0 = (s32)(0.5f * (60.0f * fqrand() + 30.0f));
}

// Hovering flaps the wings; resting holds them open. Either ends in the next
// state when its timer runs out.
void aICH_hover(Insect_actor* insect, Game_play* play) {
    if (insect->action == aICH_ACT_HOVER) aINSP_anime_step(insect, 0.2f);
    if (aICH_check_patience(insect)) {
        aICH_disturbed(insect, play);
        return;
    }
    insect->s32_work0--;
    if (insect->s32_work0 <= 0) {
        aICH_setupAction(insect, insect->action == aICH_ACT_HOVER ? aICH_ACT_REST : aICH_ACT_FLY, play);
    }
}

// Both tables are indexed by the aICH_ACT values and must keep the enum's order. HOVER and REST
// share a handler and differ in their init.
constexpr aINS_action_proc act_proc[6] = {aICH_avoid, aICH_let_escape, aICH_fly, aICH_landing, aICH_hover, aICH_hover};
constexpr aINS_action_proc init_proc[6] = {aICH_avoid_init,   aICH_let_escape_init, aICH_fly_init,
                                           aICH_landing_init, aICH_hover_init,      aICH_rest_init};

// A butterfly past the inner 14 x 14 units of its block (or off the field) leaves.
void aICH_check_block_edge(Insect_actor* insect, Game_play* play) {
    // Without this, a butterfly beyond the edge would restart its escape on each call.
    if (insect->action == aICH_ACT_LET_ESCAPE) return;
    s32 ux, uz;
    const s32 inside = mFI_Wpos2UtNum_inBlock(&ux, &uz, insect->actor.world.position);
    if (!inside || ux < 1 || ux > 14 || uz < 1 || uz > 14) aICH_setupAction(insect, aICH_ACT_LET_ESCAPE, play);
}

}  // namespace

// The action is not range-checked and must be 0 to 5. Handlers do nothing more after calling this,
// so no step of the old state runs on fields the new init has set.
void aICH_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aICH_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    s32 first = aICH_ACT_LET_ESCAPE;
    // A nonzero arg goes straight to the escape. No unit is stored for it, since LET_ESCAPE does
    // not read one.
    if (actor->arg == 0) {
        if (!never_lands(insect)) {
            s32 found;
            const u16 item = aINSP_unit_item(actor->world.position, &found);
            const bool good = !mCoBG_ExistHeightGap_KeepAndNow(actor->world.position) && found && item != 0xFFFF &&
                              (item >> 12) != 5;
            if (!good) {
                insect->insect_flags |= aINS_FLAG_REMOVE;
                return;
            }
        }
        actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos(actor->world.position, 30.0f);
        actor->home.position = actor->world.position;
        // This has to precede aICH_setupAction, because entering FLY may search from this unit.
        unit_in_block(insect, &insect->s32_work4, &insect->s32_work5);
        first = aICH_ACT_FLY;
    }
    insect->bg_type = 2;
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    actor->move = aICH_actor_move;
    aICH_setupAction(insect, first, play);
}

void aICH_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // In the net the escape is restarted on each call and its handler is skipped, so on release it
    // begins from fresh values.
    if (aINSP_in_net(insect)) {
        insect->alpha = 255;
        aINSP_anime_step(insect, 0.2f);
        aICH_setupAction(insect, aICH_ACT_LET_ESCAPE, play);
        return;
    }
    if ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE)) {
        aICH_setupAction(insect, aICH_ACT_LET_ESCAPE, play);
        return;
    }
    aICH_check_block_edge(insect, play);
    insect->action_proc(insect, play);
}
