// Storage furniture: chests, cabinets, closets and boxes that open to keep
// items. Each kind is a skeleton with one opening animation; the room's
// open/close move plays it forwards and backwards and starts the sounds.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"

#include <cstdio>

namespace {

// The skeleton is built closed: the pose of frame 1 with the animation
// standing still. The snowbox and the third tri chest play their first
// step before stopping, which leaves them on frame 1.5. One that does not
// fit the piece's tables is refused: the piece then opens and closes at
// once, drawn with its profile's models only.
void storage_ct(Ftr_record* piece, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation, bool play_first) {
    // The text labels this check in aMR_KindKeyframeFits and carries the piece's number. Even a
    // number of eleven characters needs only 26 of the 32 bytes, terminator included.
    char kind[32];
    std::snprintf(kind, sizeof kind, "room: storage %d", (int)piece->name);
    // The check has to come before the skeleton is handed to the piece, because the calls after it
    // play the animation on that skeleton. On a refusal the piece gets null for both tables and
    // the function ends before any keyframe call.
    if (!aMR_KindKeyframeFits(skeleton, animation, kind)) {
        aMR_KindSkeletonCt(piece, nullptr, nullptr);
        return;
    }
    aMR_KindSkeletonCt(piece, skeleton, animation);
    // This sets up the frame control from the animation, so the speeds written below must follow
    // it. The null last argument is the same for all storage kinds.
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, animation, nullptr);
    // Both branches end with speed 0 and one play call done; the order decides the resting frame.
    // Playing first lets the step left by the set-up take effect, so the frame goes from 1 to 1.5.
    // Zeroing first makes the play build the pose without moving, so the frame stays at 1. Leaving
    // out the zero would let the lid open by itself.
    if (play_first) {
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        piece->keyframe.frame_ctrl.speed = 0.0f;
    } else {
        piece->keyframe.frame_ctrl.speed = 0.0f;
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
}

// Hands the piece to the room's shared open/close move, found through the clip slot at each call.
// The range passed is frame 1 for closed up to open_end for open, so a kind with 12.0f travels
// between 1 and 12. If the clip or its function is not set, the piece keeps its current pose for
// this update.
void storage_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, f32 open_end) {
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip == nullptr || clip->open_close_common_move == nullptr) return;
    clip->open_close_common_move(piece, room, play, 1.0f, open_end);
}

// Draws through the skeleton with no joint callbacks. The matrix step is optional per kind; the
// skeleton draw runs in both cases.
void storage_dw(Ftr_record* piece, Game_play* play, bool load_matrix) {
    if (load_matrix) aMR_KindLoadMatrix(play);
    aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

}  // namespace

// Writes out a whole kind: the declarations of its two disc tables, four functions with the
// signatures Ftr_func expects, and the function table itself. The wrappers just pass the row's
// constants to the shared helpers above. The destructor is empty, so nothing about the lid is
// written back here. The extern on the table is needed because a namespace-level const would
// otherwise be local to this source.
#define STORAGE_KIND(stem, data, open_end, play_first, load_matrix)                                         \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_##data);                                                    \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_##data);                                                   \
    void stem##_ct(Ftr_record* piece, u8*) {                                                               \
        storage_ct(piece, &cKF_bs_r_int_##data, &cKF_ba_r_int_##data, play_first);                         \
    }                                                                                                      \
    void stem##_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {                         \
        storage_mv(piece, room, play, open_end);                                                           \
    }                                                                                                      \
    void stem##_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {                              \
        storage_dw(piece, play, load_matrix);                                                              \
    }                                                                                                      \
    void stem##_dt(Ftr_record*, u8*) {}                                                                    \
    extern const Ftr_func stem##_func = {stem##_ct, stem##_mv, stem##_dw, stem##_dt, nullptr};

// The columns after the names are the last open frame, whether the first step is played at
// construction, and whether the matrix is loaded before drawing. The open end must lie inside the
// animation, since the shared move travels up to it. aWenLocker1 is the one row that passes false
// for the matrix.
STORAGE_KIND(aDovHalChest02, dov_hal_chest02, 16.0f, false, true)
STORAGE_KIND(aDovClChest03, dov_clchest03, 16.0f, false, true)
STORAGE_KIND(aDovBlueBureau01, dov_blue_bureau01, 16.0f, false, true)
STORAGE_KIND(aWenLocker1, wen_locker1, 16.0f, false, false)
STORAGE_KIND(aDovXChest01, dov_x_chest01, 12.0f, false, true)
STORAGE_KIND(aDovWhiChest02, dov_whi_chest02, 12.0f, false, true)
STORAGE_KIND(aDovRatanChest02, dov_ratan_chest02, 12.0f, false, true)
STORAGE_KIND(aDovBlaChest02, dov_log_chest02, 12.0f, false, true)
STORAGE_KIND(aDovLiccachest, dov_liccachest, 12.0f, false, true)
STORAGE_KIND(aDovGreChest02, dov_gre_chest02, 12.0f, false, true)
STORAGE_KIND(aDovFruitchest03, dov_fruitchest03, 12.0f, false, true)
STORAGE_KIND(aDovContChest02, dov_cont_chest02, 12.0f, false, true)
// Its doors stop at frame 10 of a 12-frame animation.
STORAGE_KIND(aDovBlueCab01, dov_blue_cab01, 10.0f, false, true)
STORAGE_KIND(aDovBlaChest03, dov_bla_chest03, 12.0f, false, true)
STORAGE_KIND(aDovAsiChest03, dov_asi_chest03, 12.0f, false, true)
STORAGE_KIND(aDovXChest02, dov_x_chest02, 10.0f, false, true)
STORAGE_KIND(aDovWhiChest01, dov_whi_chest01, 10.0f, false, true)
STORAGE_KIND(aDovRatanChest01, dov_ratan_chest01, 10.0f, false, true)
STORAGE_KIND(aDovLogChest01, dov_log_chest01, 10.0f, false, true)
STORAGE_KIND(aDovLiccaLowChest, dov_liccalowchest, 10.0f, false, true)
STORAGE_KIND(aDovHalChest03, dov_hal_chest03, 10.0f, false, true)
STORAGE_KIND(aDovGreChest03, dov_gre_chest03, 10.0f, false, true)
STORAGE_KIND(aDovFruitchest01, dov_fruitchest01, 10.0f, false, true)
STORAGE_KIND(aDovContChest03, dov_cont_chest03, 10.0f, false, true)
STORAGE_KIND(aDovClchest01, dov_clchest01, 10.0f, false, true)
STORAGE_KIND(aDovBlueLowChest01, dov_blue_lowchest01, 10.0f, false, true)
STORAGE_KIND(aDovBlaChest01, dov_bla_chest01, 10.0f, false, true)
STORAGE_KIND(aDovAsiChest02, dov_asi_chest02, 10.0f, false, true)
STORAGE_KIND(aTixTriChest01, tix_tri_chest01, 10.0f, false, true)
STORAGE_KIND(aTixTriChest02, tix_tri_chest02, 12.0f, false, true)
STORAGE_KIND(aTixTriChest03, tix_tri_chest03, 16.0f, true, true)
STORAGE_KIND(aZEBBox01, zeb_box01, 10.0f, false, true)
STORAGE_KIND(aBafSnowtansu, baf_snowtansu, 10.0f, false, true)
STORAGE_KIND(aBafSnowbox, baf_snowbox, 16.0f, true, true)
STORAGE_KIND(fYTC, fol_turkey_closet, 12.0f, false, true)
STORAGE_KIND(fYTCST, fol_turkey_chest, 10.0f, false, true)
#undef STORAGE_KIND

const aMR_kind_binding aMR_storage_kinds[] = {
    {0, &aDovHalChest02_func},    {1, &aDovClChest03_func},      {2, &aDovBlueBureau01_func},
    {3, &aWenLocker1_func},       {4, &aDovXChest01_func},       {5, &aDovWhiChest02_func},
    {6, &aDovRatanChest02_func},  {7, &aDovBlaChest02_func},     {8, &aDovLiccachest_func},
    {9, &aDovGreChest02_func},    {10, &aDovFruitchest03_func},  {11, &aDovContChest02_func},
    {12, &aDovBlueCab01_func},    {13, &aDovBlaChest03_func},    {14, &aDovAsiChest03_func},
    {15, &aDovXChest02_func},     {16, &aDovWhiChest01_func},    {17, &aDovRatanChest01_func},
    {18, &aDovLogChest01_func},   {19, &aDovLiccaLowChest_func}, {20, &aDovHalChest03_func},
    {21, &aDovGreChest03_func},   {22, &aDovFruitchest01_func},  {23, &aDovContChest03_func},
    {24, &aDovClchest01_func},    {25, &aDovBlueLowChest01_func}, {26, &aDovBlaChest01_func},
    {27, &aDovAsiChest02_func},   {28, &aTixTriChest01_func},    {29, &aTixTriChest02_func},
    {30, &aTixTriChest03_func},   {31, &aZEBBox01_func},         {1004, &aBafSnowtansu_func},
    {1005, &aBafSnowbox_func},    {1232, &fYTC_func},            {1234, &fYTCST_func},
};

// Installs the storage functions in the profile table; a piece of these kinds has no storage
// behaviour from here until this has run.
void aMR_BindStorageKinds(void) {
    // Only the func field is replaced, so the rest of a profile stays as it was. The index is the
    // position in the profile table, not in the binding list: the row {1232, &fYTC_func} changes
    // entry 1232. The table must therefore reach at least entry 1234.
    for (const aMR_kind_binding& b : aMR_storage_kinds) aMR_profile_part_table[b.index].func = b.func;
}
