// Pieces that sound at fixed frames of the looping animation the room plays
// for them (a cracker, a bamboo water clapper), a bath tub that steams,
// chess pawns whose top always faces the camera, a sword with a highlight,
// two chests that open through the room's open-close move, and pieces that
// only draw their lists in a fixed order.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actors/m_clip.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"

#include <initializer_list>

// Supplies the callbacks for a group of furniture kinds, and aMR_BindAnimatedKinds enters them in
// the room's profile table by piece number. For the cracker and the clapper the callbacks just
// watch or set the frame of a skeleton the room plays; pawns and chests build and play their own
// in ct and mv and draw it in dw. What differs between pieces of a kind sits in the Ftr_record,
// mainly keyframe and work0, while the skeleton descriptors are shared by the whole kind. The
// remaining kinds need no skeleton and append display lists or start an effect.
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_baf_cracker);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_baf_cracker);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_baf_sisiodosi);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_baf_sisiodosi);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_pawnB);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_pawnB);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_pawnW);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_pawnW);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_jpn_sai01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_jpn_sai01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_jpn_step01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_jpn_step01);
aMR_DISC_MODEL(int_tix_pawnB_top_model);
aMR_DISC_MODEL(int_tix_pawnW_top_model);
aMR_DISC_MODEL(int_sword_evw_model);
aMR_DISC_MODEL(int_rul_k_tanabata01_body_model);
aMR_DISC_MODEL(int_baf_araiba_onT_model);
aMR_DISC_MODEL(int_baf_jihanki02_on_model);
aMR_DISC_MODEL(int_baf_jihanki02_off_model);
aMR_DISC_MODEL(int_baf_jihanki02_onT_model);
aMR_DISC_MODEL(int_baf_jihanki02_offT_model);
aMR_DISC_MODEL(int_baf_musya_hako_on_model);
aMR_DISC_MODEL(int_baf_musya_atama_on_model);
aMR_DISC_MODEL(int_baf_musya_tare_onT_model);
aMR_DISC_MODEL(int_baf_musya_dou_onT_model);
aMR_DISC_MODEL(int_baf_musya_atama_onT_model);

// The skeletons the room itself builds and plays for these two pieces.
extern const Ftr_key_anime aBafCracker_sklkey;
// The key_anime entry set at the end of the file points here. These two kinds have no code of
// their own to build a skeleton, so everything they do with frames depends on it.
const Ftr_key_anime aBafCracker_sklkey = {&cKF_bs_r_int_baf_cracker, &cKF_ba_r_int_baf_cracker};
extern const Ftr_key_anime aBafSisiodosi_sklkey;
const Ftr_key_anime aBafSisiodosi_sklkey = {&cKF_bs_r_int_baf_sisiodosi, &cKF_ba_r_int_baf_sisiodosi};

namespace {

using Skel = aMR_KindSkel;

// One descriptor per kind, not per piece: it names the skeleton and animation, while the playing
// state is in each piece's keyframe.
Skel l_pawn_b = {&cKF_bs_r_int_tix_pawnB, &cKF_ba_r_int_tix_pawnB, "black pawn", false};
Skel l_pawn_w = {&cKF_bs_r_int_tix_pawnW, &cKF_ba_r_int_tix_pawnW, "white pawn", false};
Skel l_chest = {&cKF_bs_r_int_rul_jpn_sai01, &cKF_ba_r_int_rul_jpn_sai01, "chest", false};
Skel l_step_chest = {&cKF_bs_r_int_rul_jpn_step01, &cKF_ba_r_int_rul_jpn_step01, "step chest", false};

void sound(const Ftr_record* piece, u16 num) {
    if (!aMR_KindQuiet(piece)) aMR_sound_trg(num, &piece->position);
}

// The current frame of the animation the room plays for the piece; none
// while the room has built no skeleton for it.
bool frame_is(const Ftr_record* piece, f32 frame) {
    // An exact comparison, so the frame counter has to land on the value. Steps of 0.5 from a
    // whole frame reach 20.0 exactly; steps of 0.3 would pass over it.
    return piece->keyframe.skeleton != nullptr && piece->keyframe.frame_ctrl.current == frame;
}

}  // namespace

// ---- cracker: pops at two frames of its loop.

void aBafCracker_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (frame_is(piece, 8.0f) || frame_is(piece, 24.0f)) sound(piece, 33068);
}

// ---- bamboo water clapper: each starts at its own frame so that several
// do not clack together.

void aBafSisiodosi_ct(Ftr_record* piece, u8*) {
    if (piece->keyframe.skeleton == nullptr) return;
    // The cast to a whole number matters, because the move callback compares the frame with 20.0
    // exactly. A draw of 0.5 gives 60.5 and starts the piece at frame 60; draws below 1 cover
    // frames 1 to 119.
    piece->keyframe.frame_ctrl.current = (f32)(s32)(1.0f + 119.0f * fqrand());
}

void aBafSisiodosi_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (frame_is(piece, 20.0f)) sound(piece, 24);
}

// ---- bath tub: work0 counts down to the next puff of steam.

void fKY_mv(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    // A quiet piece returns before the countdown, so its steam pauses and resumes with the count
    // it had.
    if (aMR_KindQuiet(piece)) return;
    if (piece->work0 < 0) {
        const xyz_t at = {piece->position.x, piece->position.y + 18.0f, piece->position.z};
        aMR_KindEffect(114, &at, 1, 0, play, 60, 0);
        // The new count is 20 to 39 for draws below 1. As the puff waits for a value below zero, a
        // count of 20 brings the next one 22 calls later.
        piece->work0 = (s16)(20.0f + fqrand() * 20.0f);
    } else {
        piece->work0--;
    }
}

// ---- pawns: the top is drawn facing the camera instead of with joint 1.

namespace {

// Leaves the piece without a skeleton when the kind's data is not present; the move and draw
// callbacks then skip it through built(). The animation is set to repeat and stepped once here,
// ahead of the first draw.
void pawn_ct(Skel& skel, Ftr_record* piece) {
    if (!skel.present()) return;
    aMR_KindSkeletonCt(piece, skel.skeleton, skel.animation);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, skel.animation, nullptr);
    piece->keyframe.frame_ctrl.speed = 0.5f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void pawn_mv(Skel& skel, Ftr_record* piece) {
    if (!skel.built(piece)) return;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

// Runs before each joint is drawn. Joint 1 loses its model so that it isn't drawn with the joint's
// own rotation; pawn_top draws the replacement after the same joint.
int pawn_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == 1) *model = nullptr;
    return 1;
}

void pawn_top(Game* game, int joint, void* arg, Gfx* top) {
    if (joint != 1) return;
    const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
    Game_play* play = reinterpret_cast<Game_play*>(game);
    xyz_t at;
    // Takes the joint's origin from the current matrix, so it must come before the translate,
    // which starts a new matrix and drops the joint's rotation and scale.
    Matrix_Position_Zero(&at);
    Matrix_push();
    Matrix_translate(at.x, at.y, at.z, 0);
    Matrix_mult(&play->billboard_mtxf, 1);
    // A full turn is 0x10000, so this is a quarter turn back, applied on top of the billboard
    // rotation.
    Matrix_RotateY(-0x4000, 1);
    // The new matrix has lost the piece's scale, so it is put back here; a scale of 1 becomes
    // 0.01.
    Matrix_scale(0.01f * piece->scale.x, 0.01f * piece->scale.y, 0.01f * piece->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    // The pull comes after the matrix has been copied out and before the null test, so the stack
    // is balanced even when the allocation fails and the top is left out.
    Matrix_pull();
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(game->graph);
    gfx_buf_append(opa, 0xDA380003, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(top));
}

}  // namespace

void aTixPawnB_ct(Ftr_record* piece, u8*) { pawn_ct(l_pawn_b, piece); }
void aTixPawnB_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { pawn_mv(l_pawn_b, piece); }
int aTixPawnB_DwBefore(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                       s_xyz* rotation, xyz_t* translation) {
    return pawn_before(game, info, joint, model, flags, arg, rotation, translation);
}
void aTixPawnB_DwAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    pawn_top(game, joint, arg, int_tix_pawnB_top_model);
}
void aTixPawnB_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    // The matrix is loaded whether or not the skeleton was built; just the skeleton draw depends
    // on it.
    aMR_KindLoadMatrix(play);
    if (l_pawn_b.built(piece)) aMR_KindSkeletonDraw(piece, play, aTixPawnB_DwBefore, aTixPawnB_DwAfter);
}
void aTixPawnB_dt(Ftr_record*, u8*) {}

void aTixpawnW_ct(Ftr_record* piece, u8*) { pawn_ct(l_pawn_w, piece); }
void aTixpawnW_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { pawn_mv(l_pawn_w, piece); }
int aTixpawnW_DwBefore(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                       s_xyz* rotation, xyz_t* translation) {
    return pawn_before(game, info, joint, model, flags, arg, rotation, translation);
}
void aTixpawnW_DwAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    pawn_top(game, joint, arg, int_tix_pawnW_top_model);
}
void aTixpawnW_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    if (l_pawn_w.built(piece)) aMR_KindSkeletonDraw(piece, play, aTixpawnW_DwBefore, aTixpawnW_DwAfter);
}
void aTixpawnW_dt(Ftr_record*, u8*) {}

// ---- sword piece: its blade reflects the light seen from the camera.

void aSword_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    gfx_buf_append(opa, 0xE7000000, 0);
    const xyz_t above = {piece->position.x, piece->position.y + 300.0f, piece->position.z};
    Setpos_HiliteReflect_init(&above, play);
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_sword_evw_model));
}

// ---- chests: closed on frame 1, open on frame 10.

namespace {

// Set up to stop rather than repeat. It is stepped once for a first pose, then the speed is set to
// 0, so the chest rests until the room's open-close move drives it.
void chest_ct(Skel& skel, Ftr_record* piece) {
    if (!skel.present()) return;
    aMR_KindSkeletonCt(piece, skel.skeleton, skel.animation);
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, skel.animation, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void chest_mv(Skel& skel, Ftr_record* piece, My_Room_actor* room, Game_play* play) {
    if (!skel.built(piece)) return;
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    // Without the room's clip or its move function the chest simply keeps its present frame. The
    // two numbers passed below are the closed and the open frame.
    if (clip == nullptr || clip->open_close_common_move == nullptr) return;
    clip->open_close_common_move(piece, room, play, 1.0f, 10.0f);
}

void chest_dw(Skel& skel, Ftr_record* piece, Game_play* play) {
    aMR_KindLoadMatrix(play);
    if (skel.built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

}  // namespace

void aRulJpnSai01_ct(Ftr_record* piece, u8*) { chest_ct(l_chest, piece); }
void aRulJpnSai01_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {
    chest_mv(l_chest, piece, room, play);
}
void aRulJpnSai01_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { chest_dw(l_chest, piece, play); }
void aRulJpnSai01_dt(Ftr_record*, u8*) {}
void aRulJpnStep01_ct(Ftr_record* piece, u8*) { chest_ct(l_step_chest, piece); }
void aRulJpnStep01_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {
    chest_mv(l_step_chest, piece, room, play);
}
void aRulJpnStep01_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    chest_dw(l_step_chest, piece, play);
}
void aRulJpnStep01_dt(Ftr_record*, u8*) {}

// ---- pieces that only draw.

namespace {
// The lists are called in the order given, so the order of the arguments is the draw order. One
// matrix load serves them all.
void call_lists(Game_play* play, std::initializer_list<Gfx*> lists) {
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    for (Gfx* list : lists) gfx_buf_append(opa, 0xDE000000, gfx_addr(list));
}
}  // namespace

void fITN_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    call_lists(play, {int_rul_k_tanabata01_body_model});
}

void aBafAraiba_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    // This piece sets its own draw mode first; the other callers of call_lists rely on the mode
    // already in force.
    _texture_z_light_fog_prim(play->game.graph);
    call_lists(play, {int_baf_araiba_onT_model});
}

void aBafJihanki02_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    call_lists(play, {int_baf_jihanki02_on_model, int_baf_jihanki02_off_model, int_baf_jihanki02_onT_model,
                      int_baf_jihanki02_offT_model});
}

void aBafMusya_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    call_lists(play, {int_baf_musya_hako_on_model, int_baf_musya_atama_on_model, int_baf_musya_tare_onT_model,
                      int_baf_musya_dou_onT_model, int_baf_musya_atama_onT_model});
}

// The slots are ct, mv, dw and dt, with the fifth unused here. A null slot means the kind adds
// nothing at that stage.
extern const Ftr_func aBafCracker_func = {nullptr, aBafCracker_mv, nullptr, nullptr, nullptr};
extern const Ftr_func aBafSisiodosi_func = {aBafSisiodosi_ct, aBafSisiodosi_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fKY_func = {nullptr, fKY_mv, nullptr, nullptr, nullptr};
extern const Ftr_func aTixPawnB_func = {aTixPawnB_ct, aTixPawnB_mv, aTixPawnB_dw, aTixPawnB_dt, nullptr};
extern const Ftr_func aTixpawnW_func = {aTixpawnW_ct, aTixpawnW_mv, aTixpawnW_dw, aTixpawnW_dt, nullptr};
extern const Ftr_func aSword_func = {nullptr, nullptr, aSword_dw, nullptr, nullptr};
extern const Ftr_func aRulJpnSai01_func = {aRulJpnSai01_ct, aRulJpnSai01_mv, aRulJpnSai01_dw, aRulJpnSai01_dt,
                                           nullptr};
extern const Ftr_func aRulJpnStep01_func = {aRulJpnStep01_ct, aRulJpnStep01_mv, aRulJpnStep01_dw, aRulJpnStep01_dt,
                                            nullptr};
extern const Ftr_func fITN_func = {nullptr, nullptr, fITN_dw, nullptr, nullptr};
extern const Ftr_func aBafAraiba_func = {nullptr, nullptr, aBafAraiba_dw, nullptr, nullptr};
extern const Ftr_func aBafJihanki02_func = {nullptr, nullptr, aBafJihanki02_dw, nullptr, nullptr};
extern const Ftr_func aBafMusya_func = {nullptr, nullptr, aBafMusya_dw, nullptr, nullptr};

// The number is the piece's index in aMR_profile_part_table, so the order of the rows has no
// meaning. A new kind needs a row here besides its Ftr_func.
const aMR_kind_binding aMR_animated_kinds[] = {
    {260, &aBafCracker_func},  {248, &aBafSisiodosi_func}, {340, &fKY_func},           {958, &aTixPawnB_func},
    {957, &aTixpawnW_func},    {112, &aSword_func},        {33, &aRulJpnSai01_func},   {32, &aRulJpnStep01_func},
    {1061, &fITN_func},        {330, &aBafAraiba_func},    {272, &aBafJihanki02_func}, {943, &aBafMusya_func},
};

// Overwrites just the func pointer of each listed entry and leaves its other fields as they are.
void aMR_BindAnimatedKinds(void) {
    for (const aMR_kind_binding& b : aMR_animated_kinds) aMR_profile_part_table[b.index].func = b.func;
    // The indices repeat those of the cracker and the clapper in the table above and must change
    // with them. Without these skeletons frame_is stays false and both pieces are silent.
    aMR_profile_part_table[260].key_anime = &aBafCracker_sklkey;
    aMR_profile_part_table[248].key_anime = &aBafSisiodosi_sklkey;
}
