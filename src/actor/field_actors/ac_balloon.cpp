// The released balloon (see ac_balloon.h).
#include "ac_balloon.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

Actor_profile actor_profile_230 = {
    aBL_PROFILE_ID, ACTOR_PART_BG, 0, 0x30, 0x2244, 3, {}, sizeof(Balloon_actor),
    Ac_Balloon_ct,  Ac_Balloon_dt, Ac_Balloon_main, Ac_Balloon_draw, nullptr,
};
extern Actor_profile Balloon_Profile __attribute__((alias("actor_profile_230")));

namespace {

// Rows of the same item-data table as the models. The eight shapes take rows 23 to 30, so a ninth
// shape would run into the float animation.
constexpr s32 kFloatAnime = 31;
constexpr s32 kReleaseAnime = 32;
constexpr f32 kEase = 0.29289323f;

Balloon_actor* as(Actor* a) { return reinterpret_cast<Balloon_actor*>(a); }

void setup_hide(Balloon_actor* b) {
    b->mode = aBL_MODE_HIDE;
    b->request_mode = -1;
}

// Carries out a stored fly request in one go. A balloon already in flight starts over from the
// requested position.
void setup_fly(Balloon_actor* b) {
    Actor* a = &b->actor;
    b->mode = aBL_MODE_FLY;
    b->shape = b->request_shape >= 0 && b->request_shape < aBL_SHAPE_NUM ? b->request_shape : 0;
    auto* skeleton = static_cast<cKF_Skeleton_R*>(mPlib_Get_Item_DataPointer(Ac_Balloon_model_row(b->shape)));
    auto* floating = static_cast<cKF_Animation_R*>(mPlib_Get_Item_DataPointer(kFloatAnime));
    auto* release = static_cast<cKF_Animation_R*>(mPlib_Get_Item_DataPointer(kReleaseAnime));
    // Without the balloon's data (no disc), or with data that does not fit
    // its own work tables and matrices, it still flies, drawn as nothing; an
    // animation that does not fit is not played.
    constexpr u32 work = sizeof b->work / sizeof(s_xyz);
    constexpr u32 matrices = sizeof b->mtx[0] / sizeof(TarnMtx);
    if (disc_keyframe_fits(skeleton, nullptr, work, matrices, "balloon")) {
        if (!disc_keyframe_fits(skeleton, floating, work, matrices, "balloon")) floating = nullptr;
        if (!disc_keyframe_fits(skeleton, release, work, matrices, "balloon")) release = nullptr;
        cKF_SkeletonInfo_R_ct(&b->keyframe, skeleton, nullptr, reinterpret_cast<s16*>(b->work),
                              reinterpret_cast<s16*>(b->morph));
        // A frame of 1 or more takes its starting pose from the release animation, a smaller one
        // from the floating animation.
        cKF_Animation_R* pose = b->frame >= 1.0f ? release : floating;
        if (pose != nullptr) {
            // The start pose is set and played once before the looping float animation takes over
            // the same keyframe record; in the reverse order the balloon would stay on the stopped
            // pose.
            cKF_SkeletonInfo_R_init(&b->keyframe, skeleton, pose, 1.0f, static_cast<f32>(pose->frames), b->frame,
                                    0.0f, 0.0f, cKF_FRAMECONTROL_STOP, nullptr);
            cKF_SkeletonInfo_R_play(&b->keyframe);
        }
        if (floating != nullptr)
            cKF_SkeletonInfo_R_init(&b->keyframe, skeleton, floating, 1.0f, static_cast<f32>(floating->frames), 1.0f,
                                    0.5f, -5.0f, cKF_FRAMECONTROL_REPEAT, nullptr);
    } else {
        // The null skeleton is what main_fly and Ac_Balloon_draw test before they animate or draw.
        b->keyframe.skeleton = nullptr;
    }
    a->shape_info.rot = b->request_angle;
    a->world.angle.y = b->request_angle.y;
    // The vertical speed starts at 0 and grows upwards from a positive gravity, with the requested
    // rise as its limit.
    a->velocity.y = 0.0f;
    a->max_fall_speed = b->rise;
    a->gravity = 0.2f;
    a->speed = 0.0f;
    a->world.position = b->request_pos;
    // Without this reset setup_fly would run again on the next frame and put the balloon back at
    // its start.
    b->request_mode = -1;
}

// Keeps the hidden balloon on the player, so a fly request without a position starts from there.
// With no player it stays where it is.
void main_hide(Balloon_actor* b, Game_play* play) {
    if (Actor* p = get_player_actor_withoutCheck(play)) b->actor.world.position = p->world.position;
}

void main_fly(Balloon_actor* b, Game_play* play) {
    Actor* a = &b->actor;
    if (b->keyframe.skeleton != nullptr) cKF_SkeletonInfo_R_play(&b->keyframe);
    add_calc_short_angle2(&a->shape_info.rot.x, 0, kEase, 50, 5);
    add_calc_short_angle2(&a->shape_info.rot.z, 0, kEase, 50, 5);
    add_calc_short_angle2(&b->swing, 0, kEase, 50, 5);
    Actor_position_moveF(a);
    Actor* p = get_player_actor_withoutCheck(play);
    // The test is strict: with the player at y 40 the balloon still flies on at 240. The request
    // is taken up by the next Ac_Balloon_main, so this frame still draws the balloon.
    if (p != nullptr && a->world.position.y - p->world.position.y > aBL_HIDE_ABOVE) Ac_Balloon_request_hide(a);
}

// Joints 1 to 3 are drawn with edge alpha 80; draw_after puts 144 back so that the value does not
// spread to what is drawn next.
int draw_before(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint >= 1 && joint <= 3) {
        THA_GA* opa = gfx_buf_opaque(game->graph);
        gfx_buf_append(opa, 0xE7000000u, 0);
        gfx_buf_append(opa, 0xCE000000u, 80);
    }
    return 1;
}

void draw_after(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint >= 1 && joint <= 3) gfx_buf_append(gfx_buf_opaque(game->graph), 0xCE000000u, 144);
}

}  // namespace

s32 Ac_Balloon_model_row(s32 shape) { return 23 + (shape >= 0 && shape < aBL_SHAPE_NUM ? shape : 0); }

// Stores the request for the next Ac_Balloon_main, so the later of two requests made before then
// wins. The swing goes straight into the live field, which main_fly eases to 0.
void Ac_Balloon_request_fly(Actor* balloon, Game_play*, s32 shape, const s_xyz* angle, s16 swing, const xyz_t* pos,
                            f32 frame, f32 rise) {
    if (balloon == nullptr || balloon->id != aBL_PROFILE_ID) return;
    Balloon_actor* b = as(balloon);
    b->request_mode = aBL_MODE_FLY;
    b->request_shape = shape;
    b->request_angle = angle != nullptr ? *angle : s_xyz{0, 0, 0};
    b->swing = swing;
    b->request_pos = pos != nullptr ? *pos : balloon->world.position;
    b->frame = frame;
    b->rise = rise;
}

void Ac_Balloon_request_hide(Actor* balloon) {
    if (balloon == nullptr || balloon->id != aBL_PROFILE_ID) return;
    as(balloon)->request_mode = aBL_MODE_HIDE;
}

void Ac_Balloon_ct(Actor* actor, Game_play*) {
    Balloon_actor* b = as(actor);
    b->mode = aBL_MODE_HIDE;
    // No request has to be -1, since 0 is aBL_MODE_HIDE.
    b->request_mode = -1;
    b->keyframe.skeleton = nullptr;
}

void Ac_Balloon_dt(Actor*, Game_play*) {}

void Ac_Balloon_main(Actor* actor, Game_play* play) {
    Balloon_actor* b = as(actor);
    if (b->request_mode == aBL_MODE_HIDE) setup_hide(b);
    else if (b->request_mode == aBL_MODE_FLY) setup_fly(b);
    if (b->mode == aBL_MODE_FLY) main_fly(b, play);
    else main_hide(b, play);
}

void Ac_Balloon_draw(Actor* actor, Game_play* play) {
    Balloon_actor* b = as(actor);
    if (b->mode != aBL_MODE_FLY || b->keyframe.skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    Matrix_push();
    const xyz_t& p = actor->world.position;
    Matrix_translate(p.x, p.y, p.z, 0);
    Matrix_RotateY(actor->shape_info.rot.y, 1);
    // Angles run 0x10000 to the full turn, so the two 0x4000 terms are quarter turns. The swing
    // comes after them and so turns about the model's own axis.
    Matrix_RotateX(static_cast<s16>(actor->shape_info.rot.x - 0x4000), 1);
    Matrix_RotateZ(0x4000, 1);
    Matrix_RotateX(b->swing, 1);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m != nullptr) {
        gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
        _texture_z_light_fog_prim(graph);
        Setpos_HiliteReflect_init(&actor->world.position, play);
        // The two matrix sets alternate by frame, so this frame does not overwrite the matrices
        // the previous frame's list points to.
        cKF_Si3_draw_R_SV(&play->game, &b->keyframe, b->mtx[play->game.frame_counter & 1], draw_before, draw_after,
                          b);
    }
    Matrix_pull();
}
