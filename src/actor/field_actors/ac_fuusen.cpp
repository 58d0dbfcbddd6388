// The present balloon (see ac_fuusen.h).
#include "ac_fuusen.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_camera2.h"
#include "collision/collision_neighbours.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "field/m_balloon.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

// The balloon's skeleton, its animation and the present box come with the
// game data. The box's lists are the balloon's own, apart from the present
// row of the police shelf's item models.
cKF_Skeleton_R cKF_bs_r_act_balloon;
cKF_Animation_R cKF_ba_r_act_balloon;
// Until the game data fills them, both lists hold just the end command, so calling them draws
// nothing.
alignas(16) Gfx aFSN_present_DL_mode[2] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx aFSN_present_DL_vtx[2] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(cKF_bs_r_act_balloon);
PC_DATA_OBJECT(cKF_ba_r_act_balloon);
PC_DATA_OBJECT(aFSN_present_DL_mode);
PC_DATA_OBJECT(aFSN_present_DL_vtx);

void (*aFSN_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

Actor_profile actor_profile_178 = {
    aFSN_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x10, 0, 400, {}, sizeof(Fuusen_actor),
    aFSN_actor_ct,   aFSN_actor_dt,      aFSN_actor_move, aFSN_actor_draw, nullptr,
};
extern Actor_profile Fuusen_Profile __attribute__((alias("actor_profile_178")));

namespace {

// A marker as well as a count: escape_init and aFSN_actor_draw take a timer of exactly this value
// to mean that the balloon leaves with its present, so it must be set before switching to
// aFSN_ESCAPE on that path.
constexpr s32 kLeaveTimer = 1554;
constexpr f32 kEase = 0.16333997f;
// Sixteen wind sectors of 0x1000 fold into eight sides. The table starts and ends with 0 so that
// side 0 is centred on angle 0, from 0xF000 to 0x0FFF.
const s32 data_index_data[16] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0};
// Start points on the upwind edge: wind angle 0 blows towards +z, and side 0 starts at z 500. The
// heights do not last, since birth_init sets y from the ground.
const xyz_t birth_pos_data[8] = {{1600, 100, 500},  {500, 100, 500},   {500, 100, 1600},  {500, 100, 4620},
                                 {1600, 100, 4620}, {3980, 100, 4620}, {3980, 100, 1600}, {3980, 100, 500}};
const xyz_t birth_pos_random_data[8] = {{1280, 100, 0}, {960, 100, 960},  {0, 100, 1920},  {960, 100, -960},
                                        {1280, 100, 0}, {-960, 100, -960}, {0, 100, 1920}, {-960, 100, 960}};
const s16 senkou_check_data[3] = {-2500, 0, 2500};
const u8 balloon_prim_data[5][3] = {{255, 210, 200}, {200, 230, 200}, {255, 250, 200}, {220, 255, 200}, {240, 210, 255}};
const u8 balloon_env_data[5][3] = {{255, 40, 0}, {0, 180, 255}, {255, 200, 0}, {100, 255, 0}, {200, 30, 255}};

Fuusen_actor* as(Actor* a) { return reinterpret_cast<Fuusen_actor*>(a); }

f32 ground_y(const xyz_t& p) { return mCoBG_GetBalloonGroundY(&p); }

// The tree under a position, and its catch point.
bool tree_at(const xyz_t& pos, xyz_t* catch_point, u16* item) {
    const u16* fg = mFI_GetUnitFG(pos);
    if (fg == nullptr || !aFSN_is_catch_tree(*fg)) return false;
    xyz_t c;
    if (!mFI_Wpos2UtCenterWpos(&c, pos)) return false;
    *item = *fg;
    *catch_point = aFSN_catch_point(&c, mCoBG_GetBgY_AngleS_FromWpos(nullptr, c, 0.0f), *fg);
    return true;
}

void birth_init(Fuusen_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    // One wind reading gives both the heading and the side, so the balloon starts on an edge from
    // which this heading leads inwards.
    const s16 wind = mEnv_GetWindAngleS();
    a->world.angle.y = wind;
    f->birth_side = aFSN_birth_side(wind);
    a->world.position = aFSN_birth_pos(f->birth_side, play->frame_counter, fqrand());
    a->world.position.y = ground_y(a->world.position) + 200.0f;
    f->colour = static_cast<s32>(play->frame_counter % 5);
    f->start_delay = 10;
}
void birth(Fuusen_actor* f, Game_play* play) { aFSN_setupAction(f, play, aFSN_MOVING); }

void moving_init(Fuusen_actor* f, Game_play*) { f->tree_ahead = 0; }

void moving(Fuusen_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    // The start points already count as outside in aFSN_may_leave, so without the timer, 2000 at
    // first, the balloon would leave at once.
    if (f->timer < 1) {
        if (aFSN_may_leave(&a->world.position)) {
            f->timer = kLeaveTimer;
            aFSN_setupAction(f, play, aFSN_ESCAPE);
            return;
        }
    } else {
        f->timer--;
    }
    f->wind_power = mEnv_GetWindPowerF();
    a->speed = 1.0f + 0.5f * f->wind_power;
    // The phase wraps round as an s16: at 250 a step, one full bob of 10 units up and down takes
    // about 262 steps.
    f->bob_phase = static_cast<s16>(f->bob_phase + 250);
    add_calc(&a->world.position.y, ground_y(a->world.position) + f->height + 10.0f * sin_s(f->bob_phase), kEase, 0.5f,
             0.0f);
    xyz_t screen;
    Game_play_Projection_Trans(play, &a->world.position, &screen);
    // More than 40 pixels outside a 320 by 240 view the balloon just drifts on its last heading:
    // the collision check, the tree catch and the steering by the wind are all skipped.
    if (screen.x < -40.0f || screen.x > 360.0f || screen.y < -40.0f || screen.y > 280.0f) return;
    xyz_t rev;
    mCoBG_BgCheckControll(&rev, a, 0, 0, 1, 12.0f, 0.0f);
    // A hit in these bits raises the hover height by 0.05 a step up to 300; otherwise it sinks
    // back ten times more slowly to about 110.
    if (a->bg_check.result & 0x42u) f->height = std::fmin(f->height + 0.05f, 300.0f);
    else if (f->height > 110.0f) f->height -= 0.005f;
    xyz_t cp;
    u16 item = 0;
    if (tree_at(a->world.position, &cp, &item)) {
        const f32 reach = item == 0x861 ? 22.0f : 15.0f;
        const f32 dx = cp.x - a->world.position.x, dz = cp.z - a->world.position.z;
        // Catching needs both tests. Over ground at 0, a tree other than 0x861 has its catch point
        // at 97.5: a balloon at 110 is 12.5 above it and can catch, while at the top of its bob,
        // 120, it is 22.5 above and drifts on.
        if (std::sqrt(dx * dx + dz * dz) <= reach && std::fabs(cp.y - a->world.position.y) <= 15.0f)
            aFSN_setupAction(f, play, aFSN_WOOD_STOP);
        return;
    }
    // Once a tree is found 80 units ahead the heading stays locked on it. This step does not clear
    // the flag, so later wind changes no longer turn the balloon.
    if (!f->tree_ahead) {
        for (s16 d : senkou_check_data) {
            const s16 h = static_cast<s16>(a->world.angle.y + d);
            const xyz_t ahead = {a->world.position.x + 80.0f * sin_s(h), a->world.position.y,
                                 a->world.position.z + 80.0f * cos_s(h)};
            if (tree_at(ahead, &cp, &item)) {
                a->world.angle.y = h;
                f->tree_ahead = 1;
                break;
            }
        }
    }
    if (!f->tree_ahead) a->world.angle.y = mEnv_GetWindAngleS();
}

void wood_stop_init(Fuusen_actor* f, Game_play*) {
    f->actor.speed = 0.0f;
    // 18000 steps above kLeaveTimer, the longest the balloon hangs in the tree.
    f->timer = 19554;
    aFSN_sound_trg(1026, &f->actor.world.position);
}

void wood_stop(Fuusen_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    f->timer--;
    if (f->timer <= kLeaveTimer) {
        f->timer = kLeaveTimer;
        aFSN_setupAction(f, play, aFSN_ESCAPE);
        return;
    }
    xyz_t cp;
    u16 item = 0;
    if (!tree_at(a->world.position, &cp, &item)) return;
    const f32 dx = cp.x - a->world.position.x, dy = cp.y - a->world.position.y, dz = cp.z - a->world.position.z;
    // Shakes count once the balloon has eased to within 2 units of the catch point.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 2.0f) {
        add_calc(&a->world.position.x, cp.x, kEase, 0.5f, 0.0f);
        add_calc(&a->world.position.y, cp.y, kEase, 0.5f, 0.0f);
        add_calc(&a->world.position.z, cp.z, kEase, 0.5f, 0.0f);
        return;
    }
    // The timer is still above kLeaveTimer here, so escape_init takes the balloon as shaken loose
    // and escape drops the present.
    if (mPlib_Check_tree_shaken_big(&cp)) {
        a->shape_info.rot.z = 0;
        aFSN_setupAction(f, play, aFSN_ESCAPE);
    } else if (mPlib_Check_tree_shaken_little(&cp)) {
        // Tilts for four steps and hangs straight for four: counts 0 to 3 give 500, 4 to 7 give 0.
        a->shape_info.rot.z = (f->shake_count & 4) == 0 ? 500 : 0;
        f->shake_count++;
    } else {
        a->shape_info.rot.z = 0;
        f->shake_count = 0;
    }
}

void escape_init(Fuusen_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    a->max_fall_speed = 5.0f;
    a->gravity = 0.5f;
    f->seen = 0;
    f->present_state = 0;
    // A present_state of 1 keeps escape from dropping the present. seen is set when the player is
    // within 640 units, height left out, and decides which call aFSN_actor_dt makes.
    if (f->timer == kLeaveTimer) {
        f->present_state = 1;
        Actor* p = get_player_actor_withoutCheck(play);
        if (p != nullptr) {
            const f32 dx = p->world.position.x - a->world.position.x, dz = p->world.position.z - a->world.position.z;
            f->seen = std::sqrt(dx * dx + dz * dz) <= 640.0f ? 1 : 0;
        }
    }
}

void escape(Fuusen_actor* f, Game_play*) {
    Actor* a = &f->actor;
    if (f->present_state == 0) {
        auto* clip = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
        s32 ux, uz;
        if (clip != nullptr && clip->fruit_set != nullptr && mFI_Wpos2UtNum(&ux, &uz, a->world.position))
            clip->fruit_set(aFSN_PRESENT, ux, uz, 1, 1);
        // Set even when nothing could be placed, so the drop is tried once.
        f->present_state = 1;
    }
    if (a->world.position.y - ground_y(a->world.position) > 500.0f) Actor_delete(a);
}

struct Row {
    void (*init)(Fuusen_actor*, Game_play*);
    aFSN_PROC step;
};
const Row kRows[4] = {{birth_init, birth}, {moving_init, moving}, {wood_stop_init, wood_stop}, {escape_init, escape}};

int draw_before(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    THA_GA* opa = gfx_buf_opaque(game->graph);
    if (joint == 3) {
        const s32 c = static_cast<Fuusen_actor*>(arg)->colour % 5;
        const u8* pr = balloon_prim_data[c];
        const u8* en = balloon_env_data[c];
        // The colours are widened before the shift because 255 shifted by 24 does not fit a signed
        // int. Colour 1 gives the primitive word 0xC8E6C8FF.
        gfx_buf_append(opa, 0xFA0000FFu, (u64)pr[0] << 24 | (u64)pr[1] << 16 | (u64)pr[2] << 8 | 255);
        gfx_buf_append(opa, 0xFB000000u, (u64)en[0] << 24 | (u64)en[1] << 16 | (u64)en[2] << 8 | 255);
        gfx_buf_append(opa, 0xCE000000u, 144);
    } else {
        gfx_buf_append(opa, 0xCE000000u, 80);
    }
    return 1;
}

}  // namespace

// A wind of -0x4000 reads as 0xC000, sector 12, and gives side 6, the edge at x 3980.
s32 aFSN_birth_side(s16 wind) { return data_index_data[(static_cast<u16>(wind) >> 12) & 15]; }

xyz_t aFSN_birth_pos(s32 side, u32 frame, f32 random) {
    const s32 s = side & 7;
    xyz_t p = birth_pos_data[s];
    const xyz_t& r = birth_pos_random_data[s];
    // A diagonal side has both ranges, and the frame's low bit picks one. Side 1 with random 0.5
    // starts at x 500, z 980 on an odd frame and at x 980, z 500 on an even one.
    if (r.x != 0.0f && r.z != 0.0f) {
        if (frame & 1) p.z += random * r.z;
        else p.x += random * r.x;
    } else if (r.x != 0.0f) {
        p.x += random * r.x;
    } else {
        p.z += random * r.z;
    }
    return p;
}

s32 aFSN_may_leave(const xyz_t* p) {
    // The limits themselves count as outside, so x 660 may leave at any z. The box is a second
    // exit within the field: x 2200, z 900 lies in it.
    const bool outside = !(p->x > 660.0f && p->x < 3820.0f) || !(p->z > 660.0f && p->z < 4460.0f);
    const bool box = p->x > 2040.0f && p->x < 2440.0f && p->z > 800.0f && p->z < 960.0f;
    return outside || box ? 1 : 0;
}

s32 aFSN_is_catch_tree(u16 it) {
    return it == 0x804 || (it >= 0x809 && it <= 0x80B) || (it >= 0x811 && it <= 0x813) ||
                   (it >= 0x819 && it <= 0x81B) || (it >= 0x821 && it <= 0x823) || (it >= 0x829 && it <= 0x82B) ||
                   (it >= 0x858 && it <= 0x85A) || it == 0x861 || it == 0x868
               ? 1
               : 0;
}

xyz_t aFSN_catch_point(const xyz_t* c, f32 gy, u16 item) {
    if (item == 0x861) return {c->x, gy + 100.0f, c->z + 20.0f};
    return {c->x - 2.5f, gy + 97.5f, c->z + 7.5f};
}

void aFSN_setupAction(Fuusen_actor* f, Game_play* play, s32 action) {
    if (action < 0 || action > aFSN_ESCAPE) return;
    f->action = action;
    f->process = kRows[action].step;
    // init runs at once and the new step from the next move on, so a step that switches the action
    // should return without touching the state further.
    kRows[action].init(f, play);
}

void aFSN_actor_ct(Actor* actor, Game_play* play) {
    Fuusen_actor* f = as(actor);
    f->timer = 2000;
    // A skeleton or animation that does not fit the record's joint tables
    // and matrices (disc data) is refused: the balloon flies unseen.
    if (disc_keyframe_fits(&cKF_bs_r_act_balloon, &cKF_ba_r_act_balloon, aFSN_JOINT_NUM, aFSN_JOINT_NUM,
                           "present balloon")) {
        cKF_SkeletonInfo_R_ct(&f->keyframe, &cKF_bs_r_act_balloon, &cKF_ba_r_act_balloon,
                              reinterpret_cast<s16*>(f->work), reinterpret_cast<s16*>(f->morph));
        cKF_SkeletonInfo_R_init_standard_repeat(&f->keyframe, &cKF_ba_r_act_balloon, nullptr);
        cKF_SkeletonInfo_R_play(&f->keyframe);
    } else {
        f->keyframe.skeleton = nullptr;
    }
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowCircle, 10.0f, 10.0f);
    actor->scale = {0.01f, 0.01f, 0.01f};
    actor->world.position.y = ground_y(actor->world.position) + 200.0f;
    f->height = 110.0f;
    aFSN_setupAction(f, play, aFSN_BIRTH);
}

void aFSN_actor_dt(Actor* actor, Game_play*) {
    if (as(actor)->seen) Balloon_look_up();
    else Balloon_kill();
}

void aFSN_actor_move(Actor* actor, Game_play* play) {
    Fuusen_actor* f = as(actor);
    // The position moves first, with the speed and heading the last step left; process then sets
    // those for the next frame. During start_delay the step still runs.
    if (f->start_delay == 0) Actor_position_moveF(actor);
    else f->start_delay--;
    if (f->keyframe.skeleton != nullptr && f->keyframe.skeleton->num_joints < aFSN_JOINT_NUM)
        cKF_SkeletonInfo_R_play(&f->keyframe);
    f->process(f, play);
}

void aFSN_actor_draw(Actor* actor, Game_play* play) {
    Fuusen_actor* f = as(actor);
    if (Camera2_CheckCullingMode() &&
        Camera2_CheckEnterCullingArea(actor->world.position.x, actor->world.position.z, 60.0f))
        return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    const xyz_t& p = actor->world.position;
    _texture_z_light_fog_prim(graph);
    // The box is hidden once escape has dropped it. present_state is also 1 when the balloon
    // carries the box away, and the timer tells the two apart.
    if (!(f->action == aFSN_ESCAPE && f->present_state == 1 && f->timer != kLeaveTimer)) {
        Matrix_translate(p.x, p.y, p.z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        Matrix_RotateX(actor->shape_info.rot.x, 1);
        Matrix_RotateZ(actor->shape_info.rot.z, 1);
        Matrix_RotateY(actor->shape_info.rot.y, 1);
        if (TarnMtx* m = _Matrix_to_Mtx_new(graph)) {
            gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
            gfx_buf_append(opa, 0xDE000000u, gfx_addr(aFSN_present_DL_mode));
            gfx_buf_append(opa, 0xDE000000u, gfx_addr(aFSN_present_DL_vtx));
        }
    }
    Setpos_HiliteReflect_init(&actor->world.position, play);
    if (f->keyframe.skeleton != nullptr && f->keyframe.skeleton->num_joints > 0 &&
        f->keyframe.skeleton->num_joints < aFSN_JOINT_NUM) {
        Matrix_translate(p.x, p.y, p.z, 0);
        Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
        cKF_Si3_draw_R_SV(&play->game, &f->keyframe, f->mtx[play->game.frame_counter & 1], draw_before, nullptr, f);
    }
    // draw_before leaves 80 behind after joints other than 3, so 144 is put back for what follows.
    gfx_buf_append(opa, 0xCE000000u, 144);
    mAc_NormalActorShadow(actor, play, 170.0f);
}
