// The plain tree that a shaken or struck tree wears while the game data
// gives no animated tree of its own: a skeleton of a root and a body joint
// that wears one model, held in a still pose. The pointers are the
// program's; the disc fills the skeleton's counts, the joints' counts and
// places, and the model's bytes. Every slot of the seven model tables
// starts at this shape (ef_effectbg.cpp): a disc that fills only the shape shows a plain
// tree, one that carries the real trees writes their pointers over it, and
// one that fills neither leaves the counts at 0, which makes no tree.
#include "ef_effectbg.h"
#include "pc_data_objects.h"

#include <cstdint>

Vtx efbg_shape_model_v[EFBG_SHAPE_VERTICES];
PC_DATA_OBJECT(efbg_shape_model_v);
Gfx efbg_shape_model[EFBG_SHAPE_COMMANDS];
PC_DATA_OBJECT(efbg_shape_model);
cKF_Joint_R efbg_shape_joints[EFBG_SHAPE_JOINTS];
PC_DATA_OBJECT(efbg_shape_joints);
cKF_Skeleton_R efbg_shape_skeleton = {0, 0, efbg_shape_joints};
PC_DATA_OBJECT(efbg_shape_skeleton);

namespace {
// The still pose: no keyed channel, every constant 0.
u8 shape_flags[EFBG_SHAPE_JOINTS] = {};
s16 shape_const[3 + 3 * EFBG_SHAPE_JOINTS] = {};
}  // namespace
cKF_Animation_R efbg_shape_anime = {shape_flags, nullptr, nullptr, shape_const, 0, 1};

namespace {
// The model's first command loads the shape's vertices and the body joint
// wears the model: both set before any game code runs; the disc's bytes go
// around the addresses.
struct ShapeLinks {
    ShapeLinks() {
        efbg_shape_model[0].w0 = (u64)0xDF000000;
        efbg_shape_model[0].w1 = reinterpret_cast<uintptr_t>(efbg_shape_model_v);
        efbg_shape_joints[1].model = efbg_shape_model;
    }
} const shape_links;
}  // namespace
