// The Wobblet figure of the board, storage and alarm windows: one bobbing
// loop of its skeleton, drawn into the menu list inside a 128 x 128 view of
// its own.
#include "m_haniwaPortrait_ovl.h"
#include "graphics/m_disc_store.h"

#include "m_menu_skeleton.h"
#include "frame/THA_GA.h"
#include "frame/TwoHeadArena.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"

#include <cstring>

// The figure, its loop and its face come with the game data; the Wobblet
// furniture keeps them.
extern u8 hnw_tmem_txt[2048];
extern u8 hnw_face[32];

Haniwa_Portrait_Overlay hp_ovl_data;

namespace {

constexpr u32 kPipeSync = 0xE7000000u;
constexpr u32 kPrimColour = 0xFA000000u;
constexpr u32 kSegment = 0xDB060000u;
// Textures on, lit, no fog: the figure is shaded as the room's models are.
constexpr u32 kTextureOn = 0xD7000002u;
constexpr u32 kGeometryLit = 0xD9000000u;
constexpr u64 kGeometryLitBits = 0x00220405u;

constexpr f32 kFirstFrame = 1.0f;
constexpr f32 kLastFrame = 9.0f;
constexpr f32 kSpeed = 0.3f;

// The figure's skeleton and dance when they fit the portrait's work tables
// (the root and seven joints) and its matrices; else none, named once.
bool has_skeleton() {
    return disc_keyframe_fits(&cKF_bs_r_hnw, &cKF_ba_r_hnw_move, mHP_JOINT_NUM + 1, mHP_JOINT_NUM, "Wobblet portrait");
}

void start_loop(Haniwa_Portrait_Overlay* hp) {
    cKF_SkeletonInfo_R_init(&hp->keyframe, &cKF_bs_r_hnw, &cKF_ba_r_hnw_move, kFirstFrame, kLastFrame, kFirstFrame,
                            kSpeed, 0.0f, cKF_FRAMECONTROL_REPEAT, nullptr);
    // Without the disc's loop the frame control still keeps time.
    cKF_FrameControl* fc = &hp->keyframe.frame_ctrl;
    if (fc->duration < kLastFrame) fc->duration = kLastFrame;
}

void play_loop(Haniwa_Portrait_Overlay* hp) {
    if (has_skeleton() && cKF_ba_r_hnw_move.frames != 0) {
        cKF_SkeletonInfo_R_play(&hp->keyframe);
    } else {
        cKF_FrameControl_play(&hp->keyframe.frame_ctrl);
    }
}

void shape_draw(Haniwa_Portrait_Overlay* hp, THA_GA* list, Graph* graph) {
    if (!has_skeleton() || hp->keyframe.joint_work == nullptr) return;
    const s32 count = cKF_bs_r_hnw.num_dl_joints;
    if (count <= 0) return;
    TarnMtx* matrices = static_cast<TarnMtx*>(
        THA_allocAlign(&graph->polygon_opaque_thaga.tha, sizeof(TarnMtx) * (u64)count, -16));
    if (matrices == nullptr) return;  // the frame's matrices are used up: no figure this frame
    gfx_buf_append(list, kTextureOn, 0xFFFFFFFFu);
    gfx_buf_append(list, kGeometryLit, kGeometryLitBits);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    gfx_buf_append(list, kSegment | (mHP_FACE_SEGMENT * 4), gfx_addr(hnw_tmem_txt));
    gfx_buf_append(list, kSegment | (mHP_FACE_PAL_SEGMENT * 4), gfx_addr(hnw_face));
    gfx_buf_append(list, kPrimColour, 0xFFFFFFFFu);
    s32 joint = 0;
    TarnMtx* cursor = matrices;
    mSM_menu_skeleton_joint(list, hp->keyframe, &joint, &cursor, matrices + count);
}

}  // namespace

bool mHP_portrait_visible(f32 x, f32 y) { return x >= -128.0f && x <= 448.0f && y >= -128.0f && y <= 368.0f; }

void mHP_haniwaPortrait_shape_move(Submenu* submenu) {
    Haniwa_Portrait_Overlay* hp = submenu->overlay->haniwa_portrait_ovl;
    if (hp != nullptr) play_loop(hp);
}

void mHP_set_haniwaPortrait(Submenu* submenu, Menu_info*, THA_GA* list, Graph* graph, f32 x, f32 y) {
    Submenu_Overlay* ovl = submenu->overlay;
    Haniwa_Portrait_Overlay* hp = ovl->haniwa_portrait_ovl;
    if (hp == nullptr || graph == nullptr || list == nullptr || !mHP_portrait_visible(x, y)) return;
    Matrix_push();
    // The figure stands at the origin of its own view, whatever the scene
    // or the window left on the matrix stack.
    MtxF_clear(get_Matrix_now());
    gfx_buf_append(list, kPipeSync, 0);
    // The view's corner in quarter pixels, as the view switch takes it.
    ovl->change_view_proc(graph, 0x900, 128, 128, 105.0f, 25.0f, 4.0f * x, 4.0f * y);
    shape_draw(hp, list, graph);
    ovl->setup_view_proc(submenu, graph, 0);
    Matrix_pull();
}

void mHP_haniwaPortrait_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->haniwa_portrait_ovl != nullptr) return;
    Haniwa_Portrait_Overlay* hp = &hp_ovl_data;
    std::memset(hp, 0, sizeof(*hp));
    ovl->haniwa_portrait_ovl = hp;
    hp->draw_proc = mHP_set_haniwaPortrait;
    hp->move_proc = mHP_haniwaPortrait_shape_move;
    cKF_SkeletonInfo_R_ct(&hp->keyframe, &cKF_bs_r_hnw, &cKF_ba_r_hnw_move, &hp->joint_work[0].x,
                          &hp->morph_work[0].x);
    start_loop(hp);
    play_loop(hp);
}

void mHP_haniwaPortrait_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->haniwa_portrait_ovl != nullptr) cKF_SkeletonInfo_R_dt(&ovl->haniwa_portrait_ovl->keyframe);
    ovl->haniwa_portrait_ovl = nullptr;
}
