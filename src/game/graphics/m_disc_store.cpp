// The shared stores of the disc's inner data, registered for the relocation
// map, and the checks every user of the disc's data makes before it takes
// it. The stores start zero: until a disc fills a store, nothing points into
// it.
#include "graphics/m_disc_store.h"

#include "graphics/evw_anime.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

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

bool registered(const void* p) { return pc_data_object_find(p, 1, nullptr) != 0; }

// A list a record points at: none, or one that ends inside its object; a
// program's own record may point at a list of the program's.
bool joint_list_fits(const void* from, const Gfx* list) {
    if (list == nullptr) return true;
    if (!registered(list)) return !registered(from);
    return disc_list_fits(list);
}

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

bool disc_table_fits(const void* from, const void* table, u64 bytes) {
    if (bytes == 0) return true;
    if (table == nullptr) return false;
    if (pc_data_object_find(table, bytes, nullptr)) return true;
    return !registered(table) && !registered(from);
}

namespace {

bool list_fits(const Gfx* list, s32 depth) {
    PCDataObject obj;
    if (list == nullptr) return false;
    if (!pc_data_object_find(list, sizeof(Gfx), &obj)) return false;
    if ((reinterpret_cast<const u8*>(list) - obj.addr) % sizeof(Gfx) != 0) return false;
    const u8* end = obj.addr + obj.size;
    for (const Gfx* g = list; reinterpret_cast<const u8*>(g + 1) <= end; g++) {
        const u32 op = static_cast<u32>(g->w0 >> 24);
        if (op == 0xDF) return true;
        // A branch leaves the list for good: it fits when where it leads
        // does.
        if (op == 0xDE && static_cast<u8>(g->w0 >> 16) == 1 && g->w1 != 0) {
            return depth < kMaxBranches &&
                   list_fits(reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(g->w1)), depth + 1);
        }
    }
    return false;
}

}  // namespace

bool disc_list_fits(const Gfx* list) { return list_fits(list, 0); }

const Gfx* disc_list_home(const Gfx* list) {
    for (s32 hop = 0; hop < kMaxBranches && list != nullptr; hop++) {
        const Gfx* next = pc_data_object_find(list, sizeof(Gfx), nullptr) ? branch_target(*list) : nullptr;
        if (next == nullptr) break;
        list = next;
    }
    return list;
}

bool disc_skeleton_fits(const cKF_Skeleton_R* skeleton, u32 work, u32 matrices) {
    if (skeleton == nullptr) return false;
    const u32 joints = skeleton->num_joints;
    const u32 drawn = skeleton->num_dl_joints;
    if (joints == 0 || joints + 1 > work || drawn > joints || drawn > matrices) return false;
    const cKF_Joint_R* table = skeleton->joint_table;
    if (!disc_table_fits(skeleton, table, sizeof(cKF_Joint_R) * static_cast<u64>(joints))) return false;
    u32 with_list = 0;
    for (u32 j = 0; j < joints; j++) {
        if (table[j].model == nullptr) continue;
        if (!joint_list_fits(table, table[j].model)) return false;
        with_list++;
    }
    return with_list <= drawn;
}

bool disc_animation_fits(const cKF_Animation_R* animation, u32 joints) {
    if (animation == nullptr) return false;
    if (animation->flag_table == nullptr || animation->const_value_table == nullptr) return true;
    // The root's translation reads the first flag even without joints.
    if (!disc_table_fits(animation, animation->flag_table, joints > 0 ? joints : 1)) return false;
    // One channel each of the root's translation, then each joint's rotation.
    u64 keyed = 0, still = 0;
    for (u32 c = 0; c < 3 + 3 * joints; c++) {
        const u8 f = animation->flag_table[c < 3 ? 0 : (c - 3) / 3];
        const u8 bit = c < 3 ? static_cast<u8>(0x20 >> c) : static_cast<u8>(0x04 >> ((c - 3) % 3));
        ((f & bit) != 0 ? keyed : still)++;
    }
    if (animation->key_count_table == nullptr) keyed = 0;
    if (!disc_table_fits(animation, animation->key_count_table, sizeof(s16) * keyed)) return false;
    u64 keys = 0;
    for (u64 i = 0; i < keyed; i++) {
        const s16 n = animation->key_count_table[i];
        if (n > 0) keys += static_cast<u64>(n);
    }
    return disc_table_fits(animation, animation->key_table, 3 * sizeof(s16) * keys) &&
           disc_table_fits(animation, animation->const_value_table, sizeof(s16) * still);
}

bool disc_evw_fits(const Evw_Anime* entry) {
    const void* data = entry->data;
    switch (entry->type) {
        case EVW_ANIME_TYPE_SCROLL1: return disc_table_fits(entry, data, sizeof(EVW_ANIME_SCROLL));
        case EVW_ANIME_TYPE_SCROLL2: return disc_table_fits(entry, data, 2 * sizeof(EVW_ANIME_SCROLL));
        case EVW_ANIME_TYPE_COLREG_MANUAL: {
            const auto* d = static_cast<const EVW_ANIME_COLREG_MANUAL_DATA*>(data);
            if (!disc_table_fits(entry, d, sizeof *d)) return false;
            const u64 n = d->key_count;
            return disc_table_fits(d, d->prim, n * sizeof(EVW_ANIME_COL_PRIM)) &&
                   disc_table_fits(d, d->env, n * sizeof(EVW_ANIME_COL_ENV));
        }
        case EVW_ANIME_TYPE_COLREG_LINEAR:
        case EVW_ANIME_TYPE_COLREG_NONLINEAR: {
            const auto* d = static_cast<const EVW_ANIME_COLREG*>(data);
            if (!disc_table_fits(entry, d, sizeof *d)) return false;
            const u64 n = d->key_count;
            return disc_table_fits(d, d->prim, n * sizeof(EVW_ANIME_COL_PRIM)) &&
                   disc_table_fits(d, d->env, n * sizeof(EVW_ANIME_COL_ENV)) &&
                   disc_table_fits(d, d->keyframes, n * sizeof(u16));
        }
        case EVW_ANIME_TYPE_TEXANIME: {
            const auto* d = static_cast<const EVW_ANIME_TEXANIME*>(data);
            if (!disc_table_fits(entry, d, sizeof *d)) return false;
            if (!disc_table_fits(d, d->pattern, d->frame_count)) return false;
            // The textures the patterns name: the table holds the highest.
            u32 textures = 0;
            for (u32 f = 0; f < d->frame_count; f++)
                if (d->pattern[f] + 1u > textures) textures = d->pattern[f] + 1u;
            if (!disc_table_fits(d, d->texture_table, sizeof(Gfx*) * static_cast<u64>(textures))) return false;
            for (u32 t = 0; t < textures; t++)
                if (!joint_list_fits(d->texture_table, d->texture_table[t])) return false;
            return true;
        }
        default: return false;
    }
}

namespace {

// What has been named: an object and a digest of its bytes when it was.
struct Refused {
    const void* object;
    u64 digest;
};
constexpr u32 kRefusedKept = 256;
Refused l_refused[kRefusedKept];
u32 l_refused_next;

u64 digest_of(const void* object, u32 bytes) {
    u64 h = 1469598103934665603ull;
    const u8* p = static_cast<const u8*>(object);
    for (u32 i = 0; i < bytes; i++) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

void disc_refuse(const void* object, u32 bytes, const char* what, ...) {
    const u64 digest = object != nullptr ? digest_of(object, bytes) : 0;
    for (const Refused& r : l_refused)
        if (r.object == object && r.digest == digest && object != nullptr) return;
    if (object != nullptr) {
        l_refused[l_refused_next] = {object, digest};
        l_refused_next = (l_refused_next + 1) % kRefusedKept;
    }
    char line[200];
    va_list args;
    va_start(args, what);
    std::vsnprintf(line, sizeof line, what, args);
    va_end(args);
    pc_log("[PC] %s does not fit its tables; not used\n", line);
}

bool disc_model_fits(const Gfx* list, const char* what) {
    if (list == nullptr) return false;
    if (disc_list_fits(list)) return true;
    disc_refuse(list, sizeof *list, "%s", what);
    return false;
}

bool disc_keyframe_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation, u32 work, u32 matrices,
                        const char* what) {
    if (skeleton == nullptr || skeleton->num_joints == 0) return false;
    if (!disc_skeleton_fits(skeleton, work, matrices)) {
        disc_refuse(skeleton, sizeof *skeleton, "%s's skeleton", what);
        return false;
    }
    if (animation != nullptr && !disc_animation_fits(animation, skeleton->num_joints)) {
        disc_refuse(animation, sizeof *animation, "%s's animation", what);
        return false;
    }
    return true;
}
