// The structures' lists and shadows as the data gives them (see
// ac_structure_data.h).
#include "ac_structure_data.h"

#include "frame/m_gfx_buf.h"
#include "graphics/m_disc_store.h"

#include <cstdint>
#include <cstdio>

// Checks structure data before use, so that a model, shadow, material animation or skeleton that
// does not fit its object is left out instead of followed. For a registered shadow record the
// sizes count too: 20 vertices need 20 * sizeof(Vtx) bytes in one object and, where vtx_fix is
// given, 20 flag bytes. A record that is not registered passes once its pointers and its list have
// been checked.
bool aSTR_shadow_fits(const Structure_shadow_data& shadow) {
    if (shadow.vtx == nullptr || shadow.dl == nullptr || !disc_list_fits(shadow.dl)) return false;
    // A record of the program's own keeps the count and the tables the
    // game gives; a record the map filled is checked whole.
    if (!pc_data_object_find(&shadow, sizeof shadow, nullptr)) return true;
    if (shadow.vtx_num == 0) return false;
    if (!pc_data_object_find(shadow.vtx, static_cast<u64>(shadow.vtx_num) * sizeof(Vtx), nullptr)) return false;
    return shadow.vtx_fix == nullptr || pc_data_object_find(shadow.vtx_fix, shadow.vtx_num, nullptr) != 0;
}

void aSTR_call_model(THA_GA* buf, const Gfx* list) {
    if (buf == nullptr || list == nullptr) return;
    if (disc_list_fits(list)) {
        gfx_buf_append(buf, 0xDE000000u, gfx_addr(list));
    } else {
        disc_refuse(list, sizeof *list, "structure model at 0x%08X",
                    static_cast<u32>(reinterpret_cast<uintptr_t>(list)));
    }
}

void aSTR_evw_set(Game_play* play, const Evw_Anime* list) {
    PCDataObject object;
    if (list == nullptr || !pc_data_object_find(list, sizeof(Evw_Anime), &object)) return;
    const Evw_Anime* end = reinterpret_cast<const Evw_Anime*>(object.addr + object.size);
    // The bound covers a whole entry before its segment is read; an array without a negative
    // segment runs out and sets nothing.
    for (const Evw_Anime* e = list; e + 1 <= end; e++) {
        // Only a zero in the first entry stops the search.
        if (e->segment == 0 && e == list) return;
        if (e->segment < 0) {
            Evw_Anime_Set(play, list);
            return;
        }
    }
}

cKF_Skeleton_R* aSTR_disc_skeleton(cKF_Skeleton_R* skeleton, s32 max_joints) {
    if (skeleton == nullptr || max_joints <= 0) return nullptr;
    char what[48];
    std::snprintf(what, sizeof what, "structure at 0x%08X", static_cast<u32>(reinterpret_cast<uintptr_t>(skeleton)));
    const u32 joints = static_cast<u32>(max_joints);
    // The extra entry is for the root: 10 joints mean 11 work entries and 10 matrices.
    return disc_keyframe_fits(skeleton, nullptr, joints + 1, joints, what) ? skeleton : nullptr;
}
