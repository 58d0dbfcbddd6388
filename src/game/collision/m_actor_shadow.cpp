// Actor shadows.
#include "m_actor_shadow.h"
#include "collision_neighbours.h"
#include "actors/m_actor.h"
#include "m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "frame/graph.h"
#include "pc_data_objects.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"

#include <cmath>

// Filled from the disc; until then each list only ends.
alignas(16) Gfx ef_shadow_out_modelT[32] = {{(u64)G_ENDDL << 24, 0}};
PC_DATA_OBJECT(ef_shadow_out_modelT);
alignas(16) Gfx ef_shadow_in_modelT[32] = {{(u64)G_ENDDL << 24, 0}};
PC_DATA_OBJECT(ef_shadow_in_modelT);

static const xyz_t ground_sample[4] = {{10, 0, 10}, {10, 0, -10}, {-10, 0, 10}, {-10, 0, -10}};

// Tests the top four bits of the field id: all zero gives 0 (outdoors), anything else gives 1. The
// kind then decides the model list, the extra fading and whether the time of day turns the shadow.
s32 mActorShadow_GetShadowKind(void) { return (((u32)mFI_GetFieldId() & 0xF000) != 0) ? 1 : 0; }

// Keeps the caller's pointer, not a copy of the position, so the position must stay valid until
// the shadow is drawn. The request lasts for one drawn shadow; a caller that wants it longer sets
// it again each frame.
void mActorShadow_SetForceShadowPos(Actor* actor, xyz_t* pos) {
    actor->shape_info.force_shadow_pos = 1;
    actor->shape_info.shadow_pos = pos;
}

void mActorShadow_UnSetForceShadowPos(Actor* actor) {
    actor->shape_info.force_shadow_pos = 0;
    actor->shape_info.shadow_pos = &actor->world.position;
}

static f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

void mActorShadow_GetTimeAngleY_TimeAlpha(ShadowInfo* info, Game_play* play) {
    info->time_alpha = (f32)play->kankyo.shadow_alpha;
    s32 t = common_data.time.now_sec;
    f32 d;
    if (t >= 14400 && t < 72000) d = (f32)(t - 14400) / 57600.0f;
    else if (t < 14400) d = 0.5f + (f32)t / 28800.0f;
    else d = (f32)(t - 72000) / 28800.0f;
    info->time_angle_y = (s16)(8192 - (s32)(16384.0f * d));
}

// Averages the slope at the four corners of a 20 by 20 square round the position, so the disc
// tilts gradually where the ground changes. The sums are 32-bit because four s16 angles can exceed
// 16 bits; the shift divides by four, rounding down.
static void ground_average_angle(ShadowInfo* info) {
    s32 sum[3] = {0, 0, 0};
    for (const xyz_t& o : ground_sample) {
        s_xyz a;
        xyz_t p = {info->position.x + o.x, info->position.y + o.y, info->position.z + o.z};
        mCoBG_GetBgY_AngleS_FromWpos(&a, p, 0.0f);
        sum[0] += a.x;
        sum[1] += a.y;
        sum[2] += a.z;
    }
    info->ground_angle = {(s16)(sum[0] >> 2), (s16)(sum[1] >> 2), (s16)(sum[2] >> 2)};
}

// Fades and shrinks the shadow with the height over the ground, up to 100 + b. With b = 1, a
// height of 50.5 gives rate 0.5 and scale 0.8. The absolute value treats an actor below the ground
// the same way.
void mActorShadow_GetDistanceRate(ShadowInfo* info, f32 b) {
    f32 h = std::fabs(info->position.y - info->ground_y);
    if (h > 100.0f + b) {
        info->distance_rate = 0.0f;
        info->distance_scale = 0.6f;
    } else {
        info->distance_rate = (100.0f + b - h) / (100.0f + b);
        info->distance_scale = 0.6f + info->distance_rate * 0.39999998f;
    }
}

// Returns 0 only for a zero step; a value already held at the limit still returns 1. The limit
// applies in the direction of the step, so 26 + 13 with limit 28 ends at 28.
s32 mActorShadow_OperateScrollLimit(s32* value, s32 step, s32 limit) {
    if (step == 0) return 0;
    *value += step;
    if ((step > 0 && *value > limit) || (step < 0 && *value < limit)) *value = limit;
    return 1;
}

// Lift added to the shadow's height so that it lies just above the surface instead of in it; the
// listed scenes use a smaller gap.
static f32 scene_plane_height(s32 scene) {
    switch (scene) {
    case 15: case 16: case 49: return 0.6f;
    case 19: case 27: case 28: case 34: return 0.5f;
    default: return 2.0f;
    }
}

// The scroll is kept in the actor because ShadowInfo is rebuilt for each draw. It moves at most 13
// a draw towards the target, so a change from 0 to 28 goes 13, 26, 28.
static Gfx* set_tex_scroll(Actor* actor, ShadowInfo* info, Graph* graph) {
    s32& scroll = actor->shape_info.shadow_scroll;
    s32 step = scroll < info->slide_target ? 13 : (scroll > info->slide_target ? -13 : 0);
    mActorShadow_OperateScrollLimit(&scroll, step, info->slide_target);
    return two_tex_scroll(graph, 0, 0, 0, 32, 16, 1, scroll, 0, 32, 16);
}

static void draw_shadow(Actor* actor, Game_play* play, ShadowInfo* info, bool fish, f32 z_scale, const xyz_t& o) {
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_shadow(graph);
    Shape_Info& s = actor->shape_info;
    bool forced = s.force_shadow_pos != 0 && s.shadow_pos != nullptr;
    f32 h = scene_plane_height(play->scene_no);
    // With time_alpha 200 and full rates this gives 150, and about 105 for kind 1. The rates were
    // clamped to 0-1 by shadow_draw_on, so a time_alpha up to 255 stays within the byte below.
    f32 alpha = info->time_alpha * info->distance_rate * s.shadow_alpha_rate * 0.75f;
    if (info->kind == 1) alpha *= 0.7f;
    u8 a = (u8)(s32)alpha;
    f32 scale = s.shadow_size_rate * info->radius_scale * info->distance_scale;

    _texture_z_light_fog_prim_shadow(graph);
    Matrix_push();
    if (forced) {
        Matrix_translate(o.x + s.shadow_pos->x, o.y + s.shadow_pos->y + h, o.z + s.shadow_pos->z, 0);
    } else {
        // The turn by the time angle comes last in the chain, so it acts on the model first: the
        // disc turns about its own axis and is then tilted onto the slope. A forced position gets
        // neither turn nor tilt.
        Matrix_translate(o.x + info->position.x, o.y + info->ground_y + h, o.z + info->position.z, 0);
        Matrix_RotateZ(info->ground_angle.z, 1);
        Matrix_RotateX(info->ground_angle.x, 1);
        if (info->kind == 0 && !fish) Matrix_RotateY(info->time_angle_y, 1);
    }
    if (fish) {
        Matrix_scale(info->radius_scale, info->radius_scale, z_scale, 1);
    } else {
        // A forced shadow keeps its plain size, without the size rate and the shrinking by height;
        // its alpha still follows both the height and the alpha rate.
        f32 k = forced ? info->radius_scale : scale;
        Matrix_scale(k, k, k, 1);
    }
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Pulled before the null test so that the matrix stack stays balanced on the early return too.
    Matrix_pull();
    if (m == nullptr) return;
    u8 r, g, b;
    mEnv_GetShadowPrimColor_Light(&r, &g, &b, play);
    // The matrix and the colour go into the buffer ahead of the model list, which is drawn with
    // whatever was set before it.
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(buf, 0xFA0000FFu, ((u64)r << 24) | ((u64)g << 16) | ((u64)b << 8) | a);
    if (info->kind == 1 || fish) {
        gfx_buf_append(buf, (u32)G_DL << 24, gfx_addr(ef_shadow_in_modelT));
        return;
    }
    Gfx* scroll = set_tex_scroll(actor, info, graph);
    if (scroll == nullptr) return;
    gfx_buf_append(buf, 0xDB060020u, gfx_addr(scroll));
    gfx_buf_append(buf, (u32)G_DL << 24, gfx_addr(ef_shadow_out_modelT));
}

static void shadow_draw_on(Actor* actor, Game_play* play, s32 kind, const xyz_t& offset, f32 b) {
    Shape_Info& s = actor->shape_info;
    ShadowInfo info = {};
    f32 z_scale = 0.01f;
    info.kind = mActorShadow_GetShadowKind();
    info.position = s.shadow_pos != nullptr ? *s.shadow_pos : actor->world.position;
    s.shadow_size_rate = clamp01(s.shadow_size_rate);
    s.shadow_alpha_rate = clamp01(s.shadow_alpha_rate);
    // An ordinary shadow asks for the shadow ground height; a forced one uses the height at the
    // centre of its own position.
    if (!s.force_shadow_pos) info.ground_y = mCoBG_GetShadowBgY_AngleS_FromWpos(nullptr, info.position, 0.0f);
    else info.ground_y = mCoBG_GetBgY_OnlyCenter_FromWpos2(info.position, 0.0f);
    mActorShadow_GetTimeAngleY_TimeAlpha(&info, play);
    ground_average_angle(&info);
    mActorShadow_GetDistanceRate(&info, b);
    bool fish = (kind & 1) != 0;
    if (!fish) {
        // One scale from the larger side keeps the disc round; a size of 19 gives 0.018. Fish take
        // x and z separately and so can be long and narrow.
        f32 m = std::fmax(std::fabs(s.shadow_size_x), std::fabs(s.shadow_size_z));
        info.radius_scale = m / 19.0f * 0.018f;
    } else {
        info.radius_scale = s.shadow_size_x / 19.0f * 0.018f;
        z_scale = s.shadow_size_z / 19.0f * 0.018f;
    }
    if (info.kind == 0) {
        // Probes the ground 40 units away in the direction of the time angle. If it lies more than
        // 20 below the actor, as beside a cliff edge, the texture slides towards 28; otherwise it
        // slides back to 0.
        xyz_t v = {0.0f, 0.0f, -40.0f};
        // The factor turns the s16 angle into radians: 8192 becomes about 0.785, or 45 degrees.
        sMath_RotateY(&v, (f32)info.time_angle_y * 9.58738e-5f);
        xyz_t p = {info.position.x + v.x, info.position.y + v.y, info.position.z + v.z};
        f32 h = mCoBG_GetShadowBgY_AngleS_FromWpos(nullptr, p, 0.0f);
        info.slide_target = info.position.y - h > 20.0f ? 28 : 0;
    }
    draw_shadow(actor, play, &info, fish, z_scale, offset);
    s.force_shadow_pos = 0;
}

void mAc_ActorShadowDraw(Actor* actor, Game_play* play, s32 kind, xyz_t offset, f32 allowance) {
    if (actor->id == 74) mActorShadow_UnSetForceShadowPos(actor);
    if (actor->shape_info.shadow_on) shadow_draw_on(actor, play, kind, offset, allowance);
    // Done even when the shadow is off, so a forced pointer is not kept after this call and its
    // target may go away.
    actor->shape_info.shadow_pos = &actor->world.position;
}

void mAc_ActorShadowCircle(Actor* actor, LightsN*, Game_play* play) {
    mAc_ActorShadowDraw(actor, play, 0, xyz_t{0.0f, 0.0f, 0.0f}, 1.0f);
}

// Kind 0 scales all axes alike, so the result is the same disc as mAc_ActorShadowCircle draws;
// only actor 121 differs, with its shadow raised by 1.
void mAc_ActorShadowEllipse(Actor* actor, LightsN*, Game_play* play) {
    xyz_t o = {0.0f, actor->id == 121 ? 1.0f : 0.0f, 0.0f};
    mAc_ActorShadowDraw(actor, play, 0, o, 1.0f);
}

void mAc_NormalActorShadow(Actor* actor, Game_play* play, f32 allowance) {
    mAc_ActorShadowDraw(actor, play, 0, xyz_t{0.0f, 0.0f, 0.0f}, allowance);
}

// Kind 1 sets the fish bit: separate x and z sizes, no turn by the time of day, and the model list
// without scrolling. The offset is read directly and must not be null.
void mAc_UnagiActorShadow(Actor* actor, Game_play* play, const xyz_t* offset) {
    mAc_ActorShadowDraw(actor, play, 1, *offset, 1.0f);
}
