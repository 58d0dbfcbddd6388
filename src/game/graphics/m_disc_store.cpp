// The shared stores of the disc's inner data, registered for the relocation
// map. They start zero: until a disc fills a store, nothing points into it.
#include "graphics/m_disc_store.h"

#include "pc_data_objects.h"

alignas(16) Gfx disc_gfx_store[DISC_GFX_STORE];
PC_DATA_OBJECT(disc_gfx_store);
alignas(16) Vtx disc_vtx_store[DISC_VTX_STORE];
PC_DATA_OBJECT(disc_vtx_store);
alignas(16) cKF_Skeleton_R disc_skeleton_store[DISC_SKELETON_STORE];
PC_DATA_OBJECT(disc_skeleton_store);
alignas(16) cKF_Joint_R disc_joint_store[DISC_JOINT_STORE];
PC_DATA_OBJECT(disc_joint_store);
alignas(16) cKF_Animation_R disc_animation_store[DISC_ANIMATION_STORE];
PC_DATA_OBJECT(disc_animation_store);
alignas(16) u8 disc_anime_flag_store[DISC_ANIME_FLAG_STORE];
PC_DATA_OBJECT(disc_anime_flag_store);
alignas(16) s16 disc_key_store[DISC_KEY_STORE];
PC_DATA_OBJECT(disc_key_store);
alignas(16) u8 disc_evw_store[DISC_EVW_STORE];
PC_DATA_OBJECT(disc_evw_store);
alignas(32) u8 disc_texture_store[DISC_TEXTURE_STORE];
PC_DATA_OBJECT(disc_texture_store);
alignas(32) u16 disc_palette_store[DISC_PALETTE_STORE];
PC_DATA_OBJECT(disc_palette_store);

namespace {

// A list that leads elsewhere hands the rest of itself on by a branch;
// following a few of them is enough for any list the map leads (a loop of
// branches is refused).
constexpr s32 kMaxBranches = 8;

// Where a branch command (a call that does not come back) continues, when
// that lies in a registered object; else null.
const Gfx* branch_target(const Gfx& g) {
    if (static_cast<u32>(g.w0 >> 24) != 0xDE || ((g.w0 >> 16) & 0xFF) != 1) return nullptr;
    const Gfx* next = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(g.w1));
    return pc_data_object_find(next, sizeof(Gfx), nullptr) ? next : nullptr;
}

}  // namespace

const Gfx* disc_list_home(const Gfx* list) {
    for (s32 hop = 0; hop < kMaxBranches && list != nullptr; hop++) {
        const Gfx* next = pc_data_object_find(list, sizeof(Gfx), nullptr) ? branch_target(*list) : nullptr;
        if (next == nullptr) break;
        list = next;
    }
    return list;
}

bool disc_list_fits(const Gfx* list) {
    for (s32 hop = 0; hop <= kMaxBranches; hop++) {
        PCDataObject obj;
        if (list == nullptr) return false;
        if (!pc_data_object_find(list, sizeof(Gfx), &obj)) return false;
        if ((reinterpret_cast<const u8*>(list) - obj.addr) % sizeof(Gfx) != 0) return false;
        const u8* end = obj.addr + obj.size;
        const Gfx* next = nullptr;
        for (const Gfx* g = list; reinterpret_cast<const u8*>(g + 1) <= end && next == nullptr; g++) {
            if (static_cast<u32>(g->w0 >> 24) == 0xDF) return true;
            next = branch_target(*g);
        }
        if (next == nullptr) return false;
        list = next;
    }
    return false;
}

bool disc_skeleton_fits(const cKF_Skeleton_R* skeleton, u32 max_joints) {
    if (skeleton == nullptr || !pc_data_object_find(skeleton, sizeof(cKF_Skeleton_R), nullptr)) return false;
    const u32 joints = skeleton->num_joints;
    if (joints == 0 || joints > max_joints || skeleton->joint_table == nullptr) return false;
    if (!pc_data_object_find(skeleton->joint_table, sizeof(cKF_Joint_R) * joints, nullptr)) return false;
    u32 drawn = 0;
    for (u32 j = 0; j < joints; j++) {
        const Gfx* model = skeleton->joint_table[j].model;
        if (model == nullptr) continue;
        if (!disc_list_fits(model)) return false;
        drawn++;
    }
    return drawn <= skeleton->num_dl_joints;
}
