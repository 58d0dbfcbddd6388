// The Wobblet figure's plain shape: a joint table, four models and their
// vertices that `cKF_bs_r_hnw` points at until the game data gives its own.
// A disc that fills only the skeleton's counts and these bytes shows a plain
// clay figure in the rooms and beside the Wobblet's windows; one that fills
// nothing leaves the skeleton without joints, and every model only ends.
#include "ac_haniwa.h"
#include "pc_data_objects.h"

#include <cstdint>

Vtx hnw_shape_model_v[mHNW_SHAPE_MODELS][mHNW_SHAPE_VERTICES];
PC_DATA_OBJECT(hnw_shape_model_v);
Gfx hnw_shape_model[mHNW_SHAPE_MODELS][mHNW_SHAPE_COMMANDS];
PC_DATA_OBJECT(hnw_shape_model);
cKF_Joint_R hnw_shape_joints[mHNW_SHAPE_JOINTS];
PC_DATA_OBJECT(hnw_shape_joints);

namespace {
// Each model opens with the load of its own vertices and joints 1 to 4
// wear the models in turn; the addresses are set before any game code runs
// and the disc's bytes go around them. Until the disc fills a model, its
// first command ends it.
struct HaniwaShapeLinks {
    HaniwaShapeLinks() {
        for (s32 i = 0; i < mHNW_SHAPE_MODELS; i++) {
            hnw_shape_model[i][0].w0 = (u64)0xDF000000;
            hnw_shape_model[i][0].w1 = reinterpret_cast<uintptr_t>(hnw_shape_model_v[i]);
            hnw_shape_joints[1 + i].model = hnw_shape_model[i];
        }
    }
} const haniwa_shape_links;
}  // namespace
