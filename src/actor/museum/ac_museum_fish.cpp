// The aquarium actor: construction of the room's fish, weeds and bubble
// emitters, the frame's move in its fixed order (lights, player area,
// weeds, collisions, bubbles, talk, fish, lily pad, currents) and the draw
// of weeds, fish and the five tanks.
#include "ac_museum_fish.h"
#include "graphics/m_disc_store.h"
#include "ac_museum_fish_util.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_common_data.h"
#include "graphics/evw_anime.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_museum.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cmath>

extern cKF_Skeleton_R cKF_bs_r_obj_museum5_kusa1, cKF_bs_r_obj_museum5_kusa2, cKF_bs_r_obj_museum5_kusa3;
extern cKF_Animation_R cKF_ba_r_obj_museum5_kusa1, cKF_ba_r_obj_museum5_kusa2, cKF_ba_r_obj_museum5_kusa3;
extern Gfx obj_suisou1_model[], obj_suisou1_modelT[], obj_museum5_pp_model[], obj_museum5_pp_modelT[];
extern Gfx act_mus_fish_set_mode[];
extern Evw_Anime obj_museum5_evw_anime[], obj_suisou1_evw_anime[];

// Set first thing in the constructor and cleared by the destructor, so it is null while no
// aquarium exists.
Museum_Fish_actor* MF_Control_Actor = nullptr;

// One index names the same weed in this table, the group, model, animation and start frame tables;
// a weed is added or moved in all of them at once. The height here serves the screen test only, as
// the weeds are drawn from y 0.
const xyz_t kusa_pos[MFISH_KUSA_NUM] = {
    {179, 40, 170}, {253, 40, 495}, {376, 40, 260}, {397, 40, 412}, {467, 40, 432}, {180, 40, -18}, {216, 40, -25},
    {353, 40, -38}, {460, 40, -18}, {525, 40, -20}, {210, 40, 215}, {266, 40, 507}, {393, 40, 270}, {415, 40, 415},
};
// The tank each weed stands in, numbered as mfish_area_of does: weed 0 at (179, 170) lies in area
// 0.
const s16 kusa_group_tbl[MFISH_KUSA_NUM] = {0, 2, 1, 3, 3, 4, 4, 4, 4, 4, 0, 2, 1, 3};
// Runs in step with suisou_awa_group, which gives the tank of each emitter.
const xyz_t suisou_awa_pos[MFISH_AWA_NUM] = {
    {150, 60, -12}, {192, 60, -20}, {216, 60, -4},  {300, 60, -42}, {332, 60, -28}, {356, 60, -46}, {416, 60, -28},
    {456, 60, 20},  {190, 60, 173}, {196, 60, 186}, {232, 60, 178}, {372, 60, 254}, {388, 60, 270}, {434, 60, 173},
    {180, 60, 408}, {256, 60, 512}, {270, 60, 500}, {406, 60, 414}, {458, 60, 424}, {447, 60, 442},
};
const s16 suisou_awa_group[MFISH_AWA_NUM] = {4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};

namespace {

cKF_Skeleton_R* const kusa_model[MFISH_KUSA_NUM] = {
    &cKF_bs_r_obj_museum5_kusa1, &cKF_bs_r_obj_museum5_kusa1, &cKF_bs_r_obj_museum5_kusa1,
    &cKF_bs_r_obj_museum5_kusa1, &cKF_bs_r_obj_museum5_kusa1, &cKF_bs_r_obj_museum5_kusa2,
    &cKF_bs_r_obj_museum5_kusa2, &cKF_bs_r_obj_museum5_kusa2, &cKF_bs_r_obj_museum5_kusa2,
    &cKF_bs_r_obj_museum5_kusa2, &cKF_bs_r_obj_museum5_kusa3, &cKF_bs_r_obj_museum5_kusa3,
    &cKF_bs_r_obj_museum5_kusa3, &cKF_bs_r_obj_museum5_kusa3,
};
cKF_Animation_R* const kusa_anime[MFISH_KUSA_NUM] = {
    &cKF_ba_r_obj_museum5_kusa1, &cKF_ba_r_obj_museum5_kusa1, &cKF_ba_r_obj_museum5_kusa1,
    &cKF_ba_r_obj_museum5_kusa1, &cKF_ba_r_obj_museum5_kusa1, &cKF_ba_r_obj_museum5_kusa2,
    &cKF_ba_r_obj_museum5_kusa2, &cKF_ba_r_obj_museum5_kusa2, &cKF_ba_r_obj_museum5_kusa2,
    &cKF_ba_r_obj_museum5_kusa2, &cKF_ba_r_obj_museum5_kusa3, &cKF_ba_r_obj_museum5_kusa3,
    &cKF_ba_r_obj_museum5_kusa3, &cKF_ba_r_obj_museum5_kusa3,
};
// Starts weeds that share an animation at different frames, so that neighbours do not move as one.
const f32 kusa_start_frame[MFISH_KUSA_NUM] = {25, 0, 25, 0, 50, 0, 20, 60, 80, 0, 0, 25, 0, 75};

// Holds only as long as Museum_Fish_actor begins with its Actor; the profile at the end reserves
// the full size.
Museum_Fish_actor* mf(Actor* a) { return reinterpret_cast<Museum_Fish_actor*>(a); }

// Once-a-room notes: which fish were logged inert.
u64 l_inert_logged = 0;

// A skeleton fits the record when its joints and its drawn joints fit the
// tables and the matrix banks, and its joint table and lists their rooms.
bool skeleton_fits(const cKF_Skeleton_R* s) {
    // No skeleton, or one without joints, passes as well, as it has nothing that could overrun a
    // table.
    return s == nullptr || s->num_joints == 0 || disc_skeleton_fits(s, MFISH_JOINT_MAX + 1, MFISH_JOINT_MAX);
}

void kusa_ct(Museum_Fish_Keyframe* kf, s32 i) {
    kf->skeleton_data = kusa_model[i];
    kf->animation_data = kusa_anime[i];
    if (!skeleton_fits(kf->skeleton_data) || !mfish_shape_fits(kf->skeleton_data, kf->animation_data)) {
        pc_log("[PC] aquarium: weed %d's skeleton has more joints than its tables; left still\n", (int)i);
        // Without its skeleton the weed stays in the list but has nothing to play or draw. The
        // return also leaves its sway phases unset.
        kf->skeleton_data = nullptr;
        return;
    }
    if (mfish_util::kf_ready(kf)) {
        cKF_SkeletonInfo_R_ct(&kf->skeleton_info, kf->skeleton_data, kf->animation_data, &kf->joint[0].x,
                              &kf->morph[0].x);
        // Weeds in tank 2 play at three times the speed of the others, 1.5 against 0.5.
        cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(&kf->skeleton_info, kf->animation_data, nullptr,
                                                                kusa_group_tbl[i] == 2 ? 1.5f : 0.5f, 0.0f);
        // Set after the animation has been initialised, so that the start frame is not
        // overwritten.
        kf->skeleton_info.frame_ctrl.current = kusa_start_frame[i];
    }
    // Random phases keep the added sway of the weeds apart, whatever frame their animations are
    // on.
    kf->sway_phase_a = static_cast<s16>(qrand());
    kf->sway_phase_b = static_cast<s16>(qrand());
}

void kusa_move(Museum_Fish_actor* act) {
    for (s32 i = 0; i < MFISH_KUSA_NUM; i++) {
        Museum_Fish_Keyframe* kf = &act->kusa[i];
        if (mfish_util::kf_ready(kf)) cKF_SkeletonInfo_R_play(&kf->skeleton_info);
        // In tank 2 the tips are pulled toward -4 and the sway is kept going. Elsewhere both die
        // away, so a push given by other code fades over the following frames.
        if (kusa_group_tbl[i] == 2) {
            add_calc2(&kf->tip_x, -4.0f, 0.5f, 0.5f);
            add_calc_short_angle2(&kf->sway_speed, 637, 0.026f, 22, 4);
        } else {
            kf->tip_x *= 0.98f;
            add_calc_short_angle2(&kf->sway_speed, 0, 0.026f, 22, 4);
        }
        kf->tip_z *= 0.98f;
        kf->sway_phase_a = static_cast<s16>(kf->sway_phase_a + kf->sway_speed);
        // The second phase runs at half speed, so the two bending axes drift against each other
        // and the motion does not look like a simple swing.
        kf->sway_phase_b = static_cast<s16>(kf->sway_phase_b + (kf->sway_speed >> 1));
        // Draws the speed back toward 0 after the phases have used it, so a weed goes on swaying
        // only while something keeps driving it.
        add_calc_short_angle2(&kf->sway_speed, 0, 0.026f, 22, 4);
    }
}

// Bubbles come in bursts. When a timer drops below 0 one effect is asked for; while the count
// lasts the next follows after a wait of 2 to 9, then comes a pause of 80 to 239 and a new count
// of 2 to 4. A count of 3 gives four emissions: at 3, 2, 1 and 0.
void awa_move(Museum_Fish_actor* act, Game_play* play) {
    for (s32 i = 0; i < MFISH_AWA_NUM; i++) {
        act->awa_timer[i]--;
        if (act->awa_timer[i] >= 0) continue;
        // Without the effect clip no bubble is made, but the timers and counts below still
        // advance.
        if (auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); clip != nullptr && clip->effect_make_proc) {
            clip->effect_make_proc(110, suisou_awa_pos[i], 2, 0, &play->game, 0xFFFF, suisou_awa_group[i], 0);
        }
        if (act->awa_count[i] > 0) {
            act->awa_count[i]--;
            act->awa_timer[i] = static_cast<s16>(static_cast<s32>(2.0f + 8.0f * fqrand()));
        } else {
            act->awa_timer[i] = static_cast<s16>(static_cast<s32>(80.0f + 160.0f * fqrand()));
            act->awa_count[i] = static_cast<s16>(static_cast<s32>(2.0f + 3.0f * fqrand()));
        }
    }
}

const xyz_t* player_pos(Game_play* play) {
    Actor* p = get_player_actor_withoutCheck(play);
    return p != nullptr ? &p->world.position : nullptr;
}

// Runs only in the frame the player's area changes, before the fish move, so they see the new
// timers at once. The fixed timers go first, and a fish close to the player may then get a random
// one instead.
void area_changed(Museum_Fish_actor* act, Game_play* play) {
    const s16 area = act->player_area;
    if (area == 3) {
        act->fish[23].timer = 0;
        act->fish[24].timer = 0;
        act->fish[30].timer = 0;
    } else if (area == 0) {
        act->fish[2].timer = 20;
        act->fish[3].timer = 20;
    }
    const xyz_t* p = player_pos(play);
    if (p == nullptr) return;
    for (Museum_Fish_Prv_data& f : act->fish) {
        // Height is ignored: a fish in the entered tank within 60 units on the floor plan is given
        // a timer of 0 to 59.
        if (f.tank == area && search_position_distanceXZ(&f.position, p) < 60.0f) {
            f.timer = static_cast<s16>(static_cast<s32>(60.0f * fqrand()));
        }
    }
}

// Called for each joint as the weed is drawn; it bends the pose for this drawing from the sway
// phases and tip offsets that kusa_move keeps.
int kusa_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation,
                     xyz_t* translation) {
    // The root joint is left alone so that the weed stays fixed to its spot.
    if (joint == 0) return 1;
    const auto* kf = static_cast<const Museum_Fish_Keyframe*>(arg);
    // The offset grows with the joint number. Joint 2 of a weed with k 20 and tip_x -4 rises by 2
    // * 20 * 4 = 160 model units, or 1.6 after the drawing scale of 0.01.
    const f32 k = kf->skeleton_data == &cKF_bs_r_obj_museum5_kusa3 ? 35.0f : 20.0f;
    // Each joint runs a quarter turn ahead of the one before, which sends a wave along the stem.
    // The cast wraps, so joint 4 is back at phase 0.
    const s16 q = static_cast<s16>(joint * 0x4000);
    // The swing reaches about 7 degrees round y here and about 24 degrees round x on the next
    // line.
    rotation->y = static_cast<s16>(rotation->y + static_cast<s32>(1274.0f * sin_s(static_cast<s16>(q + kf->sway_phase_a))));
    rotation->x = static_cast<s16>(rotation->x + static_cast<s32>(4369.0f * sin_s(static_cast<s16>(q + kf->sway_phase_b))));
    translation->y -= joint * k * kf->tip_x;
    translation->z += joint * k * kf->tip_z;
    return 1;
}

void seg_dl(THA_GA* buf, const void* list) { gfx_buf_append(buf, 0xDE000000u, gfx_addr(list)); }

}  // namespace

// ---- helpers shared with the fish ------------------------------------------------------

TarnMtx* mfish_matrix_bank(Museum_Fish_Keyframe* kf, Game_play* play) {
    // Two banks take turns, 0 on odd frames and 1 on even ones, so this frame's matrices do not
    // overwrite those of the last.
    return kf->mtx[(play->frame_counter & 1) != 0 ? 0 : 1];
}

// False means either no matrix was to be had or the command did not fit; the caller then has to
// skip its model, which would otherwise use the matrix set before.
bool mfish_load_matrix(Game_play* play) {
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return false;
    return gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDA380003u, gfx_addr(m));
}

void mfish_note_inert(s32 fish, const char* why) {
    // The range check comes first because a shift by a negative count or by 64 is undefined. One
    // bit for each fish keeps the message to once a room, as the constructor clears them.
    if (fish < 0 || fish >= 64 || ((l_inert_logged >> fish) & 1) != 0) return;
    l_inert_logged |= 1ull << fish;
    pc_log("[PC] aquarium: fish %d %s\n", (int)fish, why);
}

// The limits leave aisles between the tanks: z from 80 to 120 and from 320 to 360 gives -1. A
// player at (200, 170) is in area 0, at (400, 170) in area 1.
s32 mfish_area_of(f32 x, f32 z) {
    if (z < 80.0f) return 4;
    if (z > 120.0f && z < 320.0f) return x < 320.0f ? 0 : 1;
    if (z > 360.0f && z < 560.0f) return (x > 120.0f && x < 320.0f) ? 2 : 3;
    return -1;
}

void mfish_get_player_area(Museum_Fish_actor* actor, Game_play* play) {
    // The value before the decrement is tested, so a timer of 30 holds for 31 calls and the area
    // is worked out on every 32nd.
    const s16 old = actor->area_timer;
    actor->area_timer--;
    if (old >= 0) return;
    actor->area_timer = 30;
    const xyz_t* p = player_pos(play);
    // With no player the last known area stays in force, so no change is reported.
    if (p == nullptr) return;
    actor->player_area = static_cast<s16>(mfish_area_of(p->x, p->z));
}

// Works on a 320 by 240 screen, with margins in its pixels. They let a model count as visible
// while its reference point is already outside; top and bottom have their own, since a model may
// reach up from that point.
s32 mfish_cull_check(Game_play* play, const xyz_t* position, f32 x_margin, f32 top_margin, f32 bottom_margin) {
    // Projected by hand: a point at or behind the camera plane is off screen
    // (never divided by a w of 0 or less), and the matrix stack is left alone.
    const f32(*m)[4] = play->projection_view_mtx.mf;
    const f32 x = position->x, y = position->y, z = position->z;
    const f32 w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    // Written as a negated comparison so that a w that is not a number is turned away too.
    if (!(w > 0.0f)) return 0;
    const f32 px = m[3][0] + (m[0][0] * x + m[1][0] * y + m[2][0] * z);
    const f32 py = m[3][1] + (m[0][1] * x + m[1][1] * y + m[2][1] * z);
    const f32 sx = 160.0f + (px / w) * 160.0f;
    const f32 sy = 120.0f - (py / w) * 120.0f;
    return (-x_margin < sx && sx < 320.0f + x_margin && -top_margin < sy && sy < 240.0f + bottom_margin) ? 1 : 0;
}

// ---- construction -------------------------------------------------------------------------

void Museum_Fish_Prv_data_init(Museum_Fish_Prv_data* fish, Game_play* play, s32 index, s32 scatter) {
    fish->kind = index;
    // Each fish gets its own copy of the table row, so changes made to it later do not touch the
    // table.
    fish->init = mfish_init_data[index];
    fish->tank = fish->init.tank;
    // A negative tank number means the fish belongs to no tank and starts from the origin.
    fish->position = fish->tank >= 0 ? suisou_pos[fish->tank] : xyz_t{0.0f, 0.0f, 0.0f};
    fish->position.y = fish->init.swim_height + 10.0f * fqrand2();
    if (scatter == 1) {
        fish->position.x += 90.0f * fqrand2();
        fish->position.z += 90.0f * fqrand2();
    }
    // Set before the fish's own constructor, which can then put another process in its place.
    fish->process = mfish_normal_process;
    mfish_init_data[index].ct(fish, play);
}

// A display state from a card beyond the five the game writes reads as a
// fish shown for a player who has gone.
static s32 display_state(s32 fish) {
    const s32 v = mMmd_FishInfo(fish);
    return v > 5 ? 5 : v;
}

void Museum_Fish_Actor_ct(Actor* actor, Game_play* play) {
    Museum_Fish_actor* act = mf(actor);
    MF_Control_Actor = act;
    l_inert_logged = 0;
    mfish_steer_room_start();
    act->area_timer = 30;
    mfish_point_light_ct(act, play);
    for (s32 i = 0; i < MFISH_KUSA_NUM; i++) kusa_ct(&act->kusa[i], i);
    // The lily pad has one keeper. If fish 33 is shown it gets the pointer, before the loop below
    // runs its constructor; otherwise this actor builds, moves and draws the pad itself.
    if (display_state(33) != 0) {
        act->fish[33].lily_pad = &act->hasu;
    } else {
        mfish_hasu_ct(&act->hasu);
    }
    s32 shown = 0;
    for (s32 i = 0; i < MFISH_NUM; i++) {
        Museum_Fish_Prv_data* f = &act->fish[i];
        f->flags &= ~MFISH_FLAG_SHOWN;
        if (display_state(i) == 0) continue;
        // The shape has to be in place before the init call, as the fish's constructor runs inside
        // it.
        f->keyframe.skeleton_data = mfish_init_data[i].skeleton;
        f->keyframe.animation_data = mfish_init_data[i].animation;
        f->flags |= MFISH_FLAG_SHOWN;
        Museum_Fish_Prv_data_init(f, play, i, 1);
        // Read again after the constructor, which may have taken the flag away, so the log counts
        // only fish that remain.
        shown += (f->flags & MFISH_FLAG_SHOWN) != 0 ? 1 : 0;
    }
    for (s32 i = 0; i < MFISH_AWA_NUM; i++) {
        // The first bubbles wait 40 to 119, spread at random so that the emitters do not all start
        // together.
        act->awa_timer[i] = static_cast<s16>(static_cast<s32>(40.0f + 80.0f * fqrand()));
        act->awa_count[i] = static_cast<s16>(static_cast<s32>(2.0f + 3.0f * fqrand()));
    }
    pc_log("[PC] aquarium: %d fish shown, lights %d %d\n", (int)shown, (int)act->light_id[0], (int)act->light_id[1]);
}

void Museum_Fish_Actor_dt(Actor* actor, Game_play* play) {
    Museum_Fish_actor* act = mf(actor);
    mfish_point_light_dt(act, play);
    // Cleared only if it still points here, so that an aquarium built before this one is destroyed
    // keeps its entry.
    if (MF_Control_Actor == act) MF_Control_Actor = nullptr;
}

// ---- the frame --------------------------------------------------------------------------------

void Museum_Fish_Actor_move(Actor* actor, Game_play* play) {
    Museum_Fish_actor* act = mf(actor);
    mfish_point_light_mv(act, play);
    // Kept from before the area is worked out, because the comparison below is what sets off
    // area_changed.
    const s16 old_area = act->player_area;
    mfish_get_player_area(act, play);
    if (act->player_area != old_area) area_changed(act, play);
    kusa_move(act);
    Museum_Fish_Kusa_Check(act);
    Museum_Fish_Object_Check(act, play);
    awa_move(act, play);
    Museum_Fish_Talk_process(act, play);
    for (s32 i = 0; i < MFISH_NUM; i++) {
        Museum_Fish_Prv_data* f = &act->fish[i];
        if ((f->flags & MFISH_FLAG_SHOWN) == 0) continue;
        mfish_init_data[i].mv(f, play);
        // Follows directly on each fish's own move, before the next fish is handled or anything is
        // drawn.
        mfish_keep_finite(f);
    }
    if (display_state(33) == 0) mfish_hasu_mv(&act->hasu, play);
    // 182.04445 is one degree in 16-bit angle units, so the current of tank 2 turns by 0.5 to 1.5
    // degrees a frame. The other four creep on by 8 units, a full turn in 8192 frames.
    act->flow_angle[2] = static_cast<s16>(act->flow_angle[2] + static_cast<s32>(182.04445f * (0.5f + fqrand())));
    for (s32 t = 0; t < 5; t++) {
        if (t != 2) act->flow_angle[t] = static_cast<s16>(act->flow_angle[t] + 8);
    }
}

void Museum_Fish_Kusa_Draw(Museum_Fish_actor* actor, Game_play* play, s32 weed) {
    Museum_Fish_Keyframe* kf = &actor->kusa[weed];
    if (!mfish_util::kf_ready(kf)) return;
    if (!mfish_cull_check(play, &kusa_pos[weed], 0.0f, 0.0f, 120.0f)) return;
    Matrix_translate(kusa_pos[weed].x, 0.0f, kusa_pos[weed].z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    if (!mfish_load_matrix(play)) return;
    // The weed record goes along as the last argument; kusa_before_disp gets it back as arg and
    // reads the sway from it.
    cKF_Si3_draw_R_SV(&play->game, &kf->skeleton_info, mfish_matrix_bank(kf, play), kusa_before_disp, nullptr, kf);
}

// Tanks 0 to 3 share one model placed by suisou_pos. Any higher number draws the sea tank, which
// always uses entry 4 for its screen test, even though the caller passes 5.
void Museum_Fish_Suisou_draw(Museum_Fish_actor* actor, Game_play* play, s32 tank) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    if (tank < 4) {
        if (!mfish_cull_check(play, &suisou_pos[tank], 350.0f, 20.0f, 650.0f)) return;
        Matrix_translate(suisou_pos[tank].x, 0.0f, suisou_pos[tank].z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        TarnMtx* m = _Matrix_to_Mtx_new(g);
        if (m == nullptr) return;
        // The same matrix goes into both buffers, because the tank has an opaque and a translucent
        // part that must line up.
        gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
        gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
        Setpos_HiliteReflect_xlu_init(&suisou_pos[tank], play);
        seg_dl(opa, obj_suisou1_model);
        seg_dl(xlu, obj_suisou1_modelT);
        if (display_state(33) == 0) mfish_hasu_dw(&actor->hasu, play);
        return;
    }
    // The sea tank's model sits at the origin.
    if (!mfish_cull_check(play, &suisou_pos[4], 305.0f, 30.0f, 0.0f)) return;
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 0);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    Setpos_HiliteReflect_xlu_init(&suisou_pos[4], play);
    // These commands and the pair after the models bracket the sea tank in both buffers. All early
    // returns lie above, so an opening command is not left without its closing one.
    gfx_buf_append(opa, 0xD5020001u, 0);
    gfx_buf_append(xlu, 0xD5020001u, 0);
    seg_dl(opa, obj_museum5_pp_model);
    seg_dl(xlu, obj_museum5_pp_modelT);
    gfx_buf_append(opa, 0xD5020000u, 0);
    gfx_buf_append(xlu, 0xD5020000u, 0);
}

void Museum_Fish_Actor_draw(Actor* actor, Game_play* play) {
    Museum_Fish_actor* act = mf(actor);
    Graph* g = play->game.graph;
    _texture_z_light_fog_prim(g);
    _texture_z_light_fog_prim_xlu(g);
    mfish_takotubo_dw(play);
    for (s32 i = 0; i < MFISH_KUSA_NUM; i++) Museum_Fish_Kusa_Draw(act, play, i);
    seg_dl(gfx_buf_opaque(g), act_mus_fish_set_mode);
    for (s32 i = 0; i < MFISH_NUM; i++) {
        Museum_Fish_Prv_data* f = &act->fish[i];
        // Fish 35 and 33 are left out here and drawn below, each under its own conditions.
        if ((f->flags & MFISH_FLAG_SHOWN) == 0 || i == 35 || i == 33) continue;
        const f32 l = f->init.body_length;
        // The margins grow with the body: a length of 30 allows 80 pixels at the sides and 40
        // above and below.
        if (mfish_cull_check(play, &f->check_pos, l + 50.0f, l + 10.0f, l + 10.0f)) mfish_init_data[i].dw(f, play);
    }
    Museum_Fish_Prv_data* jelly = &act->fish[35];
    if ((jelly->flags & MFISH_FLAG_SHOWN) != 0 &&
        mfish_cull_check(play, &jelly->position, jelly->init.body_length + 10.0f, jelly->init.body_height,
                         jelly->init.body_height)) {
        mfish_init_data[35].dw(jelly, play);
    }
    mfish_normal_light_set(act, play);
    // Waits until the normal light has been set, and is drawn without a screen test.
    if ((act->fish[33].flags & MFISH_FLAG_SHOWN) != 0) mfish_init_data[33].dw(&act->fish[33], play);
    Evw_Anime_Set(play, obj_museum5_evw_anime);
    // The tanks come after the fish, so their translucent parts are queued behind what swims
    // inside them. The texture animation is set before each tank, as its model draws with it.
    Museum_Fish_Suisou_draw(act, play, 5);
    for (s32 t = 0; t < 4; t++) {
        Evw_Anime_Set(play, obj_suisou1_evw_anime);
        Museum_Fish_Suisou_draw(act, play, t);
    }
}

// The size must be that of the whole Museum_Fish_actor, since the four functions cast the plain
// Actor to it.
Actor_profile actor_profile_186 = {
    MUSEUM_FISH_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 407, {}, sizeof(Museum_Fish_actor),
    Museum_Fish_Actor_ct, Museum_Fish_Actor_dt, Museum_Fish_Actor_move, Museum_Fish_Actor_draw, nullptr,
};
