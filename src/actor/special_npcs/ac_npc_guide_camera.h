// The carriage camera that every passenger who rides with the player keeps:
// the train guides of a first ride and the trip carriage's passenger. The
// rail sway and jolts, the chased eye and ground heights and the blend from
// the fixed view of the carriage onto the passenger are the same for all;
// two things are the caller's: whether the eye shifts sideways (only the
// guides walk to the door and turn the view with them) and in which frames
// the blend may run.
//
// The record is any passenger class with the camera's fields under these
// names: camera_settled, camera_blend_count, sway_angle, bounce_count,
// bounce_phase, bounce_prev, bounce_amplitude, camera_index, ground_y, and
// for the side shift side_angle, side_target, side_step.
#pragma once
#include "camera_events/m_camera2.h"
#include "collision/m_collision_bg.h"
#include "graphics/c_keyframe.h"
#include "pc_types.h"
#include "services/m_lib.h"

namespace aNGD_camera {

constexpr s16 kSwayStep = 3616;
constexpr f32 kObjLookYMax[2] = {30.0f, 20.0f};
constexpr f32 kObjLookYSpd[2] = {0.5f, 2.5f};
constexpr u8 kMovDefCnt[2] = {3, 0};
constexpr s32 kBlendFrames = 40;

}  // namespace aNGD_camera

// One frame of the camera. blend_now: this frame may advance the blend onto
// the passenger; ground: the ground height under the passenger.
template <bool SideShift, class Record>
void aNGD_carriage_camera(Record* g, s32 blend_now, f32 ground, xyz_t* center, xyz_t* eye) {
    using namespace aNGD_camera;
    g->sway_angle = (s16)(g->sway_angle + kSwayStep);
    const f32 sx = 0.1f * cos_s(g->sway_angle);
    const f32 b = g->bounce_amplitude * sin_s(g->sway_angle);
    if (g->bounce_prev <= 0.0f && b >= 0.0f) {
        g->bounce_count--;
        if (g->bounce_count < 0) {
            g->bounce_phase--;
            if (g->bounce_phase < 0) g->bounce_phase = 1;
            g->bounce_count = (s8)kMovDefCnt[g->bounce_phase];
            g->bounce_amplitude = 0.3f;
        } else {
            g->bounce_amplitude *= 0.35f;
        }
    }
    g->bounce_prev = b;
    if constexpr (SideShift) {
        chase_angle(&g->side_angle, g->side_target, g->side_step);
        const f32 s = sin_s(g->side_angle);
        eye->x = 100.0f + 20.0f * s + sx;
        eye->y = 80.0f - 5.0f * s + b;
    } else {
        eye->x = 100.0f + sx;
        eye->y = 80.0f + b;
    }
    eye->z = 400.0f;
    const s32 ci = g->camera_index == 1 ? 1 : 0;
    chase_f(&g->npc.eye_height, kObjLookYMax[ci], 0.5f * kObjLookYSpd[ci]);
    chase_f(&g->ground_y, ground, 0.5f);
    const xyz_t& sp = g->npc.shadow_pos;
    if (g->camera_settled == 1) {
        *center = {sp.x, g->npc.eye_height + g->ground_y, sp.z};
    } else if (blend_now) {
        const s32 c = g->camera_blend_count;
        g->camera_blend_count = c - 1;
        if (c == 1) g->camera_settled = 1;
        const f32 t = (f32)(kBlendFrames - (c - 1)) / (f32)kBlendFrames;
        const f32 w = cKF_HermitCalc(t, 1.0f, 0.0f, 1.0f, 3.2f, 0.0f);
        center->x = 90.0f + (sp.x - 90.0f) * w;
        center->y = 80.0f + (g->npc.eye_height + g->ground_y - 80.0f) * w;
        center->z = 280.0f + (sp.z - 280.0f) * w;
    } else {
        *center = {90.0f, 80.0f, 280.0f};
    }
    center->x += sx;
    center->y += b;
}

// The frame's camera request: the ground under the passenger (on the deck,
// camera 1, the shadow's own height), the view `calc` makes of it, locked
// as the main camera.
template <class Record>
void aNGD_carriage_set_camera(Record* g, Game_play* play, s32 speaking,
                              void (*calc)(Record*, s32, f32, xyz_t*, xyz_t*)) {
    const xyz_t& sp = g->npc.shadow_pos;
    const f32 ground = g->camera_index == 1 ? sp.y : mCoBG_GetBgY_OnlyCenter_FromWpos2({sp.x, sp.y, sp.z}, 0.0f);
    xyz_t center, eye;
    calc(g, speaking, ground, &center, &eye);
    Camera2_change_priority(play, 0);
    Camera2_request_main_lock(play, &center, &eye, 40.0f, 0, 60.0f, 800.0f, 5);
}

// A passenger looking ahead turns the head to the carriage's far end.
template <class Record>
void aNGD_carriage_look_ahead(Record* g, f32 eye_y) {
    if (g->look_ahead != 1) return;
    g->npc.head_request_priority = 3;
    g->npc.head_request_kind = 2;
    g->npc.head_request_pos = {100.0f, eye_y, 400.0f};
}
