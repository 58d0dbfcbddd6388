// The plain shapes the aquarium's fish and weeds wear until the game data
// gives theirs: joint tables, one model a skeleton, and the tables of a
// small animation. The program owns every pointer; a disc that fills only
// the skeletons' counts and these tables' bytes shows each fish as a plain
// figure of its own where it swims.
#include "ac_museum_fish.h"

#include "pc_data_objects.h"

#include <cstdint>

Vtx mfish_shape_model_v[MFISH_SHAPE_NUM][MFISH_SHAPE_VERTICES];
PC_DATA_OBJECT(mfish_shape_model_v);
Gfx mfish_shape_model[MFISH_SHAPE_NUM][MFISH_SHAPE_COMMANDS];
PC_DATA_OBJECT(mfish_shape_model);
cKF_Joint_R mfish_shape_joints[MFISH_SHAPE_NUM][MFISH_JOINT_MAX];
PC_DATA_OBJECT(mfish_shape_joints);
u8 mfish_shape_anime_flags[MFISH_SHAPE_NUM][MFISH_JOINT_MAX + 1];
PC_DATA_OBJECT(mfish_shape_anime_flags);
s16 mfish_shape_anime_keys[MFISH_SHAPE_NUM][MFISH_SHAPE_KEYS];
PC_DATA_OBJECT(mfish_shape_anime_keys);
s16 mfish_shape_anime_key_counts[MFISH_SHAPE_NUM][MFISH_SHAPE_CHANNELS];
PC_DATA_OBJECT(mfish_shape_anime_key_counts);
s16 mfish_shape_anime_consts[MFISH_SHAPE_NUM][MFISH_SHAPE_CHANNELS];
PC_DATA_OBJECT(mfish_shape_anime_consts);

// The lily pads' plain shape: ten joints, of which the three pads (joints
// 7, 4 and 9) wear a model each, and a small animation's tables.
cKF_Joint_R mfish_hasu_joints[MFISH_HASU_JOINTS];
PC_DATA_OBJECT(mfish_hasu_joints);
Gfx mfish_hasu_model[MFISH_HASU_DRAWN][MFISH_SHAPE_COMMANDS];
PC_DATA_OBJECT(mfish_hasu_model);
Vtx mfish_hasu_model_v[MFISH_HASU_DRAWN][MFISH_SHAPE_VERTICES];
PC_DATA_OBJECT(mfish_hasu_model_v);
u8 mfish_hasu_anime_flags[MFISH_HASU_JOINTS + 1];
PC_DATA_OBJECT(mfish_hasu_anime_flags);
s16 mfish_hasu_anime_keys[MFISH_SHAPE_KEYS];
PC_DATA_OBJECT(mfish_hasu_anime_keys);
s16 mfish_hasu_anime_key_counts[MFISH_HASU_CHANNELS];
PC_DATA_OBJECT(mfish_hasu_anime_key_counts);
s16 mfish_hasu_anime_consts[MFISH_HASU_CHANNELS];
PC_DATA_OBJECT(mfish_hasu_anime_consts);

// The jellyfish's bell and foot and the octopus's pot: one model each, with
// vertices of its own.
extern Gfx act_mus_kurage_sakana_body_model[];
extern Gfx act_mus_kurage_sakana_foot_model[];
extern Gfx obj_takotubo_model[];
Vtx act_mus_kurage_sakana_body_model_v[MFISH_SHAPE_VERTICES];
PC_DATA_OBJECT(act_mus_kurage_sakana_body_model_v);
Vtx act_mus_kurage_sakana_foot_model_v[MFISH_SHAPE_VERTICES];
PC_DATA_OBJECT(act_mus_kurage_sakana_foot_model_v);
Vtx obj_takotubo_model_v[MFISH_SHAPE_VERTICES];
PC_DATA_OBJECT(obj_takotubo_model_v);

namespace {
// Each model starts with the load of its own vertices and the body joint
// wears it; both addresses are set before any game code runs, and the
// disc's bytes go around them.
struct ShapeLinks {
    ShapeLinks() {
        for (s32 i = 0; i < MFISH_SHAPE_NUM; i++) {
            mfish_shape_model[i][0].w0 = (u64)0xDF000000;
            mfish_shape_model[i][0].w1 = reinterpret_cast<uintptr_t>(mfish_shape_model_v[i]);
            mfish_shape_joints[i][1].model = mfish_shape_model[i];
        }
        const s32 pads[MFISH_HASU_DRAWN] = {7, 4, 9};
        for (s32 i = 0; i < MFISH_HASU_DRAWN; i++) {
            mfish_hasu_model[i][0].w0 = (u64)0xDF000000;
            mfish_hasu_model[i][0].w1 = reinterpret_cast<uintptr_t>(mfish_hasu_model_v[i]);
            mfish_hasu_joints[pads[i]].model = mfish_hasu_model[i];
        }
        Gfx* lists[3] = {act_mus_kurage_sakana_body_model, act_mus_kurage_sakana_foot_model, obj_takotubo_model};
        Vtx* vertices[3] = {act_mus_kurage_sakana_body_model_v, act_mus_kurage_sakana_foot_model_v,
                            obj_takotubo_model_v};
        for (s32 i = 0; i < 3; i++) lists[i][0].w1 = reinterpret_cast<uintptr_t>(vertices[i]);
    }
} const shape_links;

// The shape whose tables an animation plays from, or -1 for other data.
s32 shape_of(const cKF_Animation_R* a) {
    for (s32 i = 0; i < MFISH_SHAPE_NUM; i++) {
        if (a->flag_table == mfish_shape_anime_flags[i] || a->key_table == mfish_shape_anime_keys[i] ||
            a->key_count_table == mfish_shape_anime_key_counts[i] || a->const_value_table == mfish_shape_anime_consts[i]) {
            return i;
        }
    }
    return -1;
}
}  // namespace

namespace {
// Whether a play of the animation over `joints` joints reads no more keys
// than the tables hold.
bool keys_fit(const cKF_Animation_R* animation, s32 joints, s32 channels) {
    s32 keyed = 0, keys = 0;
    for (s32 c = 0; c < 3 + 3 * joints; c++) {
        const u8 f = animation->flag_table[c < 3 ? 0 : (c - 3) / 3];
        const u8 bit = c < 3 ? static_cast<u8>(0x20 >> c) : static_cast<u8>(0x04 >> ((c - 3) % 3));
        if ((f & bit) == 0) continue;
        if (keyed >= channels) return false;
        const s16 n = animation->key_count_table[keyed++];
        if (n > 0) keys += n;
    }
    return 3 * keys <= MFISH_SHAPE_KEYS;
}
}  // namespace

bool mfish_hasu_anime_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation) {
    const bool own = animation->flag_table == mfish_hasu_anime_flags || animation->key_table == mfish_hasu_anime_keys ||
                     animation->key_count_table == mfish_hasu_anime_key_counts ||
                     animation->const_value_table == mfish_hasu_anime_consts;
    if (!own) return true;
    if (animation->flag_table != mfish_hasu_anime_flags || animation->key_table != mfish_hasu_anime_keys ||
        animation->key_count_table != mfish_hasu_anime_key_counts ||
        animation->const_value_table != mfish_hasu_anime_consts) {
        return false;
    }
    return skeleton->num_joints <= MFISH_HASU_JOINTS && keys_fit(animation, skeleton->num_joints, MFISH_HASU_CHANNELS);
}

bool mfish_shape_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation) {
    if (skeleton == nullptr || animation == nullptr) return true;
    const s32 k = shape_of(animation);
    if (k < 0) return true;
    if (animation->flag_table != mfish_shape_anime_flags[k] || animation->key_table != mfish_shape_anime_keys[k] ||
        animation->key_count_table != mfish_shape_anime_key_counts[k] ||
        animation->const_value_table != mfish_shape_anime_consts[k]) {
        return false;
    }
    // A play reads one value a channel: the keyed ones from the keys by
    // their counts, the others from the constants in turn.
    const s32 joints = skeleton->num_joints;
    if (joints > MFISH_JOINT_MAX) return false;
    return keys_fit(animation, joints, MFISH_SHAPE_CHANNELS);
}
