/*
 * Walks a skeleton's joint table by recursion, building each joint's matrix on the matrix stack
 * and writing a matrix load and a model call into the given list. The joint index and the matrix
 * cursor are passed by pointer, so each subtree carries on where the one before it stopped.
 */
#include "m_menu_skeleton.h"

#include "frame/THA_GA.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"

namespace {
constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kCallList = 0xDE000000u;
}  // namespace

void mSM_menu_skeleton_joint(THA_GA* list, const cKF_SkeletonInfo_R& kf, s32* joint, TarnMtx** cursor, TarnMtx* end) {
    const s32 i = *joint;
    const cKF_Skeleton_R* skeleton = kf.skeleton;
    if (i >= skeleton->num_joints) return;
    const cKF_Joint_R& data = skeleton->joint_table[i];
    const s16* pose = kf.joint_work;
    // The pose starts with the root's translation, so joint 2's angles are entries 9, 10 and 11.
    const s_xyz rotation = {pose[3 + i * 3], pose[3 + i * 3 + 1], pose[3 + i * 3 + 2]};
    const xyz_t translation = i == 0 ? xyz_t{(f32)pose[0], (f32)pose[1], (f32)pose[2]}
                                     : xyz_t{(f32)data.translation.x, (f32)data.translation.y,
                                             (f32)data.translation.z};
    Matrix_push();
    Matrix_softcv3_mult(&translation, &rotation);
    // With no matrix left the model is skipped, but the index still advances and the children are
    // still walked.
    if (data.model != nullptr && *cursor < end) {
        TarnMtx* m = *cursor;
        _Matrix_to_Mtx(m);
        gfx_buf_append(list, kMtxModelLoad, gfx_addr(m));
        gfx_buf_append(list, kCallList, gfx_addr(data.model));
        *cursor = m + 1;
    }
    (*joint)++;
    for (u32 c = 0; c < data.child_count && *joint < skeleton->num_joints; c++)
        mSM_menu_skeleton_joint(list, kf, joint, cursor, end);
    Matrix_pull();
}
