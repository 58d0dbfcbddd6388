// The checks of the skeletons and animations the disc points at.
#include "graphics/c_keyframe_fits.h"

#include "graphics/m_disc_store.h"
#include "pc_data_objects.h"

// Checks table sizes before skeletons and animations are used. cKF_TableFits is the base test: it
// looks up the object holding a table's first byte, then asks whether the whole range lies in it.
// The skeleton check applies it to the joint table before reading any joint's list, and the
// animation check works out each table's size from tables it has already checked.
bool cKF_TableFits(const void* table, u64 bytes) {
    if (bytes == 0) return true;
    if (table == nullptr) return false;
    if (!pc_data_object_find(table, 1, nullptr)) return true;
    return pc_data_object_find(table, bytes, nullptr) != 0;
}

namespace {

bool list_fits(const Gfx* list) {
    if (list == nullptr || !pc_data_object_find(list, 1, nullptr)) return true;
    return disc_list_fits(list);
}

}  // namespace

bool cKF_SkeletonFits(const cKF_Skeleton_R* skeleton, s32 joint_capacity, s32 matrix_capacity) {
    if (skeleton == nullptr || skeleton->joint_table == nullptr) return false;
    const s32 joints = skeleton->num_joints;
    // The extra record is the root's translation: 26 joints need a capacity of 27.
    if (joints <= 0 || joints + 1 > joint_capacity || skeleton->num_dl_joints > joints ||
        skeleton->num_dl_joints > matrix_capacity) {
        return false;
    }
    if (!cKF_TableFits(skeleton->joint_table, sizeof(cKF_Joint_R) * static_cast<u64>(joints))) return false;
    for (s32 i = 0; i < joints; i++) {
        if (!list_fits(skeleton->joint_table[i].model)) return false;
    }
    return true;
}

bool cKF_AnimationFits(const cKF_Animation_R* animation, s32 joints) {
    if (animation == nullptr || joints <= 0) return false;
    if (animation->flag_table == nullptr || animation->const_value_table == nullptr) return true;
    if (!cKF_TableFits(animation->flag_table, static_cast<u64>(joints))) return false;
    // One channel each of the root's translation, then each joint's rotation.
    s32 keyed = 0, still = 0;
    // Only the flag table's size is known from the joint count, so it is checked first and then
    // counted to size the others.
    for (s32 c = 0; c < 3 + 3 * joints; c++) {
        const u8 f = animation->flag_table[c < 3 ? 0 : (c - 3) / 3];
        const u8 bit = c < 3 ? static_cast<u8>(0x20 >> c) : static_cast<u8>(0x04 >> ((c - 3) % 3));
        ((f & bit) != 0 ? keyed : still)++;
    }
    // With no count table there are no keys to read, so the key table is asked for zero bytes.
    if (animation->key_count_table == nullptr) keyed = 0;
    if (!cKF_TableFits(animation->key_count_table, sizeof(s16) * static_cast<u64>(keyed))) return false;
    u64 keys = 0;
    for (s32 i = 0; i < keyed; i++) {
        const s16 n = animation->key_count_table[i];
        // Counts of zero or less add nothing, so they cannot shrink the total.
        if (n > 0) keys += static_cast<u64>(n);
    }
    return cKF_TableFits(animation->key_table, 3 * sizeof(s16) * keys) &&
           cKF_TableFits(animation->const_value_table, sizeof(s16) * static_cast<u64>(still));
}
