// The simple building shapes: joint tables, models and vertices that a
// building's skeleton points at until the game data gives its own. A disc
// that carries a building's real skeleton writes its own joint table
// pointer over the shape's; one that fills only the counts and the shape's
// bytes shows a plain figure where the building stands.
#include "ac_structure.h"
#include "pc_data_objects.h"

#include <cstdint>

Vtx aSTR_shape_model_v[aSTR_SHAPE_NUM][aSTR_SHAPE_VERTICES];
PC_DATA_OBJECT(aSTR_shape_model_v);
Gfx aSTR_shape_model[aSTR_SHAPE_NUM][aSTR_SHAPE_COMMANDS];
PC_DATA_OBJECT(aSTR_shape_model);
cKF_Joint_R aSTR_shape_joints[aSTR_SHAPE_NUM][aSTR_SHAPE_JOINTS];
PC_DATA_OBJECT(aSTR_shape_joints);
cKF_Skeleton_R aSTR_shape_skeleton[aSTR_SHAPE_NUM];
PC_DATA_OBJECT(aSTR_shape_skeleton);

namespace {
// Each model starts with the load of its own vertices, each body joint
// wears its shape's model (and the mailbox's flag joint the flag's) and
// each shape's skeleton points at its joint table; the addresses are set before any game code runs, and the disc's
// bytes go around them.
struct ShapeLinks {
    ShapeLinks() {
        for (s32 i = 0; i < aSTR_SHAPE_NUM; i++) {
            aSTR_shape_model[i][0].w0 = (u64)0xDF000000;
            aSTR_shape_model[i][0].w1 = reinterpret_cast<uintptr_t>(aSTR_shape_model_v[i]);
            aSTR_shape_joints[i][1].model = aSTR_shape_model[i];
            aSTR_shape_skeleton[i].joint_table = aSTR_shape_joints[i];
        }
        // The mailbox's flag joint wears the flag, which so turns with
        // that joint's pose.
        aSTR_shape_joints[aSTR_SHAPE_MAILBOX][3].model = aSTR_shape_model[aSTR_SHAPE_MAILBOX_FLAG];
        // The player's house draws its joint 1 only for an owner who has
        // completed the insect collection (that joint is the reward's), so
        // its plain figure wears the body on joint 2, which it always draws.
        aSTR_shape_joints[aSTR_SHAPE_MY_HOUSE][1].model = nullptr;
        aSTR_shape_joints[aSTR_SHAPE_MY_HOUSE][2].model = aSTR_shape_model[aSTR_SHAPE_MY_HOUSE];
    }
} const shape_links;
}  // namespace
