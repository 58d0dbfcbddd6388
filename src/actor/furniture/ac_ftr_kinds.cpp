// Binding the furniture kinds' callbacks to their indices (the room manager
// does it as it is built, so the profiles it reads carry them), and the
// skeleton helpers the kinds share.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

void aMR_BindFurnitureKinds(void) {
    aMR_BindStorageKinds();
    aMR_BindConsoleKinds();
    aMR_BindClockKinds();
    aMR_BindMusicKinds();
}

void aMR_KindSkeletonDraw(Ftr_record* piece, Game_play* play, cKF_joint_before_proc before,
                          cKF_joint_after_proc after) {
    cKF_Si3_draw_R_SV(&play->game, &piece->keyframe, piece->joint_mtx[play->game.frame_counter & 1], before, after,
                      piece);
}

void aMR_KindLoadMatrix(Game_play* play) {
    Graph* g = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(gfx_buf_opaque(g), 0xDA380003, gfx_addr(m));
}
