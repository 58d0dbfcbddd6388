// The Wobblet figure beside the windows that talk for it (the message board,
// the Wobblet's storage, the alarm): a small skeleton model that bobs in its
// own 3-D view. The windows animate and draw it through the two procs its
// record publishes.
#pragma once
#include "m_submenu.h"
#include "graphics/c_keyframe.h"

struct THA_GA;

#define mHP_JOINT_NUM 7
// The face texture's segment and its palette's, as the figure's model reads them.
#define mHP_FACE_SEGMENT 11
#define mHP_FACE_PAL_SEGMENT 12

struct Haniwa_Portrait_Overlay {
    cKF_SkeletonInfo_R keyframe;
    s_xyz joint_work[mHP_JOINT_NUM + 1];
    s_xyz morph_work[mHP_JOINT_NUM + 1];
    void (*draw_proc)(Submenu* submenu, Menu_info* info, THA_GA* list, Graph* graph, f32 x, f32 y);
    void (*move_proc)(Submenu* submenu);
};

extern Haniwa_Portrait_Overlay hp_ovl_data;
extern cKF_Skeleton_R cKF_bs_r_hnw;
extern cKF_Animation_R cKF_ba_r_hnw_move;

void mHP_haniwaPortrait_ovl_construct(Submenu* submenu);
void mHP_haniwaPortrait_ovl_destruct(Submenu* submenu);
// One animation step.
void mHP_haniwaPortrait_shape_move(Submenu* submenu);
// The figure with its view's top-left corner at screen pixel (x, y); nothing
// when the corner lies more than a view's width off the screen.
void mHP_set_haniwaPortrait(Submenu* submenu, Menu_info* info, THA_GA* list, Graph* graph, f32 x, f32 y);
// Whether a corner at (x, y) draws at all.
bool mHP_portrait_visible(f32 x, f32 y);
