// The lighthouse switch and lamp pole. The pole starts with two kicks and
// then speeds up; stopped, it slows, eases, swings back and only then lets
// the switch lever fall.
#include "ac_lighthouse_switch.h"

#include "actor/structures/ac_structure_data.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_room_type.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

xyz_t aLS_switch_pos = {0.0f, 0.0f, 0.0f};
PC_DATA_OBJECT(aLS_switch_pos);
xyz_t aLS_pole_pos = {0.0f, 0.0f, 0.0f};
PC_DATA_OBJECT(aLS_pole_pos);
// The switch's and the pole's skeletons and animations, and the pole's
// shadow, come with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_toudai_switch);
aSTR_DISC_ANIME(cKF_ba_r_obj_toudai_switch);
aSTR_DISC_ANIME(cKF_ba_r_obj_toudai_switch_off);
aSTR_DISC_SKELETON(cKF_bs_r_obj_toudai_pole);
aSTR_DISC_ANIME(cKF_ba_r_obj_toudai_pole);
aSTR_DISC_MODEL(obj_toudai_pole_kage_model);
cKF_Skeleton_R* aLS_switch_skeleton = &cKF_bs_r_obj_toudai_switch;
cKF_Animation_R* aLS_switch_on_anime = &cKF_ba_r_obj_toudai_switch;
cKF_Animation_R* aLS_switch_off_anime = &cKF_ba_r_obj_toudai_switch_off;
cKF_Skeleton_R* aLS_pole_skeleton = &cKF_bs_r_obj_toudai_pole;
cKF_Animation_R* aLS_pole_anime = &cKF_ba_r_obj_toudai_pole;
Gfx* aLS_pole_shadow_model = obj_toudai_pole_kage_model;
// The constructor, the player check and the automatic switching all read the status through this
// pointer, so redirecting it changes all three together.
s32 (*aLS_GetNiceStatus)(void) = aLS_nice_status;

namespace {

// The first kick's speed in animation frames per play frame; the second is 0.85 of it, 0.05525.
// Below kStill the pole holds its pose.
constexpr f32 kKick = 0.065f;
constexpr f32 kMaxSpeed = 0.5f;
constexpr f32 kStill = 0.008f;

Lighthouse_Switch_actor* as(Actor* a) { return reinterpret_cast<Lighthouse_Switch_actor*>(a); }

// Names the loop that is now playing, so that it is stopped with the same number it was started
// with. lit_at_start must change together with the sound that is started.
u8 loop_se(const Lighthouse_Switch_actor* ls) { return ls->lit_at_start ? aLS_SE_LOOP_LIT : aLS_SE_LOOP_STARTED; }

// Skeletons larger than the record's tables, or whose joints lie nowhere,
// are not played.
cKF_Skeleton_R* fits(cKF_Skeleton_R* skeleton, s32 joints) { return aSTR_disc_skeleton(skeleton, joints); }

void pole_play(aLS_pole* p) {
    p->keyframe.frame_ctrl.speed = p->speed;
    if (std::fabs(p->speed) >= kStill) cKF_SkeletonInfo_R_play(&p->keyframe);
}

// Phase 2 with a countdown of 0 is the resting state: the speed stays at 0 and no lever release is
// pending.
void pole_ct(Lighthouse_Switch_actor* ls, bool on) {
    aLS_pole& p = ls->pole;
    p.pos = aLS_pole_pos;
    p.counter = 0;
    p.moving = 0;
    p.speed = 0.0f;
    p.phase = 2;
    p.countdown = 0;
    cKF_SkeletonInfo_R_ct(&p.keyframe, fits(aLS_pole_skeleton, 14), aLS_pole_anime, &p.work[0].x, &p.morph[0].x);
    cKF_SkeletonInfo_R_init(&p.keyframe, p.keyframe.skeleton, aLS_pole_anime, 1.0f, 100.0f, 1.0f, 0.0f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, nullptr);
    if (on) {
        p.moving = 1;
        p.speed = kMaxSpeed;
        // Already past the kick frames, which end at 47, so a lamp that is lit on entry turns at
        // full speed from the start.
        p.counter = 48;
        ls->lit_at_start = 1;
        sAdo_SysLevStart(aLS_SE_LOOP_LIT);
    }
    p.keyframe.frame_ctrl.speed = p.speed;
    // Called directly because pole_play skips a speed below kStill, and a resting pole needs a
    // pose too.
    cKF_SkeletonInfo_R_play(&p.keyframe);
}

// Runs the animation once from frame 1 to its last frame. Without an animation the range shrinks
// to frame 1 alone.
void switch_anime(aLS_switch* s, cKF_Animation_R* anime, f32 speed) {
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, anime, 1.0f, anime != nullptr ? anime->frames : 1.0f,
                            1.0f, speed, 0.0f, cKF_FRAMECONTROL_STOP, nullptr);
}

void switch_ct(Lighthouse_Switch_actor* ls, bool on) {
    aLS_switch& s = ls->sw;
    s.pos = aLS_switch_pos;
    cKF_SkeletonInfo_R_ct(&s.keyframe, fits(aLS_switch_skeleton, 2), nullptr, &s.work[0].x, &s.morph[0].x);
    // The first frame of the other animation shows the lever where it is.
    s.on = on ? 1 : 0;
    switch_anime(&s, on ? aLS_switch_off_anime : aLS_switch_on_anime, 0.0f);
    cKF_SkeletonInfo_R_play(&s.keyframe);
}

void check_player(Lighthouse_Switch_actor* ls, Game_play* play) {
    // The player's action and this request flag must both be present, so the switch reacts once,
    // and only to an action this actor asked for.
    if (mPlib_check_player_actor_start_switch_on_lighthouse(play) && ls->action_requested) {
        ls->action_requested = 0;
        if (ls->sw.on) {
            aLS_RequestPoleToStop(ls, play);
        } else {
            aLS_RequestSwitchON(ls);
            mSC_LightHouse_Switch_On();
        }
        return;
    }
    // The player can ask only on a quest night while the lever is off; on other nights and by day
    // auto_switch decides.
    if (!chkTrigger(BUTTON_A) || aLS_GetNiceStatus() != aLS_NIGHT_QUEST || ls->sw.on) return;
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    const f32 dx = player->actor.world.position.x - 180.0f;
    const f32 dz = player->actor.world.position.z - 100.0f;
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    // The player must stand within 33.5684 units of (180, 100) and face strictly between 0x4000
    // and 0x8000, a quarter and a half turn. At (200, 120) the distance is about 28.3 and passes;
    // at (205, 125) it is about 35.4 and does not.
    if (std::sqrt(dx * dx + dz * dz) < 33.5684f && facing > 0x4000 && facing < 0x8000) {
        const xyz_t at = {167.272f, 40.0f, 112.728f};
        mPlib_request_main_switch_on_lighthouse_type1(play, &at, 0x6000);
        ls->action_requested = 1;
    }
}

void auto_switch(Lighthouse_Switch_actor* ls, Game_play* play) {
    const s32 status = aLS_GetNiceStatus();
    if (status == aLS_NIGHT && !ls->sw.on) aLS_RequestSwitchON(ls);
    else if (status == aLS_DAY && ls->sw.on && ls->pole.moving) aLS_RequestPoleToStop(ls, play);
}

void switch_move(Lighthouse_Switch_actor* ls, Game_play* play) {
    aLS_switch& s = ls->sw;
    cKF_FrameControl& fc = s.keyframe.frame_ctrl;
    // A speed of 0 marks a lever at rest, so the end of an animation is handled only once.
    if (fc.speed == 0.0f) return;
    const f32 before = fc.current;
    if (s.on && ((before <= 20.0f && 20.0f <= before + fc.speed))) sAdo_OngenTrgStart(aLS_SE_LEVER, &s.pos);
    // A missing animation counts as finished, so the pole and the light still start without the
    // lever's data.
    if (cKF_SkeletonInfo_R_play(&s.keyframe) == cKF_STATE_STOPPED || s.keyframe.animation == nullptr) {
        fc.speed = 0.0f;
        if (s.on) {
            aLS_RequestPoleToMove(ls);
            mEnv_RequestChangeLightON(play, 2, 1);
        }
    }
}

// The pole's joint 13 is its shadow: its own list is left out and the
// shadow model is drawn in its place in the shadow buffer.
int pole_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == aLS_POLE_SHADOW_JOINT) *model = nullptr;
    return 1;
}

void pole_after(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint != aLS_POLE_SHADOW_JOINT) return;
    Graph* graph = game->graph;
    // The matrix on the stack here is the joint's own, so the shadow follows the pole's animation.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* shadow = gfx_buf_shadow(graph);
    gfx_buf_append(shadow, 0xDA380003u, gfx_addr(m));
    aSTR_call_model(shadow, aLS_pole_shadow_model);
}

void draw_part(Game_play* play, cKF_SkeletonInfo_R* info, const xyz_t& pos, bool pole) {
    cKF_Skeleton_R* skeleton = info->skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // A small list of its own, written into the buffer's tail: it sets the room's colour and ends.
    // The opaque list refers to it below, once the matrices are there.
    Gfx* colour = gfx_buf_tail(opa, 2);
    if (colour == nullptr) return;
    u8 r = 255, g = 255, b = 255;
    mEnv_GetRoomPrimColor(&r, &g, &b, play);
    // Packs the colour with red in the top byte and a full alpha in the lowest: 255, 128, 0
    // becomes 0xFF8000FF.
    colour[0] = Gfx{0xFA000080ull, (u64)(((u32)r << 24) | ((u32)g << 16) | ((u32)b << 8) | 255u)};
    colour[1] = Gfx{0xDF000000ull, 0};
    _texture_z_light_fog_prim_npc(graph);
    if (pole) _texture_z_light_fog_prim_shadow(graph);
    // The skeleton's joints are placed from the matrix on the stack: it
    // stays there until the skeleton is drawn, else both stand at the
    // room's origin.
    Matrix_push();
    Matrix_translate(pos.x, pos.y, pos.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Room for one matrix per drawn joint, and for at least one so that the size is never 0. It
    // comes from the frame's own buffer, so nothing has to free it.
    auto* matrices = m == nullptr ? nullptr : static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices != nullptr) {
        gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
        gfx_buf_append(opa, 0xDB060020u, gfx_addr(colour));
        if (pole) Setpos_HiliteReflect_init(&pos, play);
        if (pole) {
            cKF_Si3_draw_R_SV(&play->game, info, matrices, pole_before, pole_after, nullptr);
        } else {
            cKF_Si3_draw_R_SV(&play->game, info, matrices, nullptr, nullptr, nullptr);
        }
    }
    // Outside the test above, so the stack is restored even when no matrices could be had.
    Matrix_pull();
}

void ls_ct(Actor* a, Game_play*) {
    Lighthouse_Switch_actor* ls = as(a);
    // An ordinary night forces the light on and day forces it off; a quest night keeps the state
    // stored for this light, so a lamp the player lit is still lit on return.
    const s32 status = aLS_GetNiceStatus();
    bool on = false;
    if (status == aLS_NIGHT) {
        on = true;
        mRmTp_IndexLightSwitchON(aLS_LIGHT_INDEX);
    } else if (status == aLS_NIGHT_QUEST) {
        on = mRmTp_Index2LightSwitchStatus(aLS_LIGHT_INDEX) != 0;
    } else {
        mRmTp_IndexLightSwitchOFF(aLS_LIGHT_INDEX);
    }
    ls->action_requested = 0;
    ls->lit_at_start = 0;
    pole_ct(ls, on);
    switch_ct(ls, on);
}

void ls_dt(Actor* a, Game_play*) {
    Lighthouse_Switch_actor* ls = as(a);
    // A pole that is slowing down has already had its loop stopped by aLS_RequestPoleToStop.
    if (ls->pole.moving) sAdo_SysLevStop(loop_se(ls));
    cKF_SkeletonInfo_R_dt(&ls->pole.keyframe);
    cKF_SkeletonInfo_R_dt(&ls->sw.keyframe);
}

// The speed is worked out before the pole plays with it. The lever comes last: one released by the
// pole's countdown moves in the same frame, while a pole started by the lever gets its first kick
// in the next.
void ls_move(Actor* a, Game_play* play) {
    Lighthouse_Switch_actor* ls = as(a);
    check_player(ls, play);
    auto_switch(ls, play);
    aLS_GetNowPoleAnimeSpeed(ls);
    pole_play(&ls->pole);
    switch_move(ls, play);
}

void ls_draw(Actor* a, Game_play* play) {
    Lighthouse_Switch_actor* ls = as(a);
    draw_part(play, &ls->pole.keyframe, ls->pole.pos, true);
    draw_part(play, &ls->sw.keyframe, ls->sw.pos, false);
}

}  // namespace

s32 aLS_nice_status(void) {
    const s32 hour = common_data.time.now_time.hour;
    // Both ends belong to the day: 5:00 and 17:59 are day, 18:00 is not.
    if (hour >= 5 && hour <= 17) return aLS_DAY;
    return mSC_LightHouse_get_period(&common_data.time.now_time) == 1 ? aLS_NIGHT_QUEST : aLS_NIGHT;
}

void aLS_GetNowPoleAnimeSpeed(Lighthouse_Switch_actor* ls) {
    aLS_pole& p = ls->pole;
    f32& s = p.speed;
    if (p.moving) {
        if (p.counter > 47) {
            // Once the kicks are over the speed climbs evenly; from 0 to the limit of 0.5 would
            // take 143 frames.
            s += 0.0035f;
        } else {
            // Frames 0 and 30 set the speed outright and the frames between let it die away toward
            // 0, which gives two separate jerks.
            if (p.counter == 0) s = kKick;
            else if (p.counter == 30) s = 0.85f * kKick;
            else add_calc(&s, 0.0f, 0.09f, 0.09f * kKick, 0.00001f);
            p.counter++;
        }
    } else if (p.phase == 0) {
        // From full speed this lasts about 400 frames, falling from 0.5 to just under 0.1.
        s -= 0.001f;
        if (s < 0.1f) p.phase = 1;
    } else if (p.phase == 1) {
        add_calc(&s, 0.17f, 0.4f, 1.0f, 0.001f);
        if (std::fabs(s - 0.17f) < 0.001f) {
            p.phase = 2;
            // Swapping the ends of the range makes the pole run backwards while the speed stays
            // positive, as the clamp below requires. aLS_RequestPoleToMove puts the ends back.
            p.keyframe.frame_ctrl.start = 100.0f;
            p.keyframe.frame_ctrl.end = 1.0f;
            s = 0.17f;
            p.countdown = 49;
        }
    } else {
        add_calc(&s, 0.0f, 0.4f, 1.0f, 0.001f);
        // From 49 the count reaches 1 after 48 frames and releases the lever in that same frame.
        // It is then set to 0, which neither test matches, so the release happens once.
        if (p.countdown > 1) p.countdown--;
        if (p.countdown == 1) {
            aLS_RequestSwitchOFF(ls);
            p.countdown = 0;
        }
    }
    if (s < 0.0f) s = 0.0f;
    if (s > kMaxSpeed) s = kMaxSpeed;
}

// The counter of 0 brings the first kick in the next speed update. The phase is left alone,
// because it is read only while the pole is not moving.
void aLS_RequestPoleToMove(Lighthouse_Switch_actor* ls) {
    aLS_pole& p = ls->pole;
    p.counter = 0;
    p.moving = 1;
    p.speed = 0.0f;
    ls->lit_at_start = 0;
    sAdo_SysLevStart(aLS_SE_LOOP_STARTED);
    p.keyframe.frame_ctrl.start = 1.0f;
    p.keyframe.frame_ctrl.end = 100.0f;
}

// The speed is kept, so the slowdown begins from whatever the pole had reached. sw.on also stays 1
// until the countdown ends.
void aLS_RequestPoleToStop(Lighthouse_Switch_actor* ls, Game_play* play) {
    aLS_pole& p = ls->pole;
    p.moving = 0;
    p.phase = 0;
    mEnv_RequestChangeLightOFF(play, 1, 0.002f);
    sAdo_SysLevStop(loop_se(ls));
    sAdo_SysTrgStart(aLS_SE_STOP);
}

// Starts the lever only; switch_move sets the pole and the light going when this animation is
// over.
void aLS_RequestSwitchON(Lighthouse_Switch_actor* ls) {
    ls->sw.on = 1;
    switch_anime(&ls->sw, aLS_switch_on_anime, 0.5f);
}

void aLS_RequestSwitchOFF(Lighthouse_Switch_actor* ls) {
    ls->sw.on = 0;
    switch_anime(&ls->sw, aLS_switch_off_anime, 0.5f);
}

Actor_profile actor_profile_210 = {aLS_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 3, {}, sizeof(Lighthouse_Switch_actor),
                                   ls_ct, ls_dt, ls_move, ls_draw, nullptr};
extern Actor_profile Lighthouse_Switch_Profile __attribute__((alias("actor_profile_210")));
