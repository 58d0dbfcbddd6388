// Menus that show a model on a skeleton (the Wobblet's portrait, the
// catalog's furniture preview) draw it into their own display list with
// matrices they hand out, not through the scene's skeleton drawer.
#pragma once
#include "graphics/c_keyframe.h"
#include "pc_types.h"

struct THA_GA;

// Draws joint *joint and its children (depth first, as the skeleton lists
// them) into `list`, one matrix from *cursor per joint with a model while
// there are matrices left before `end`; *joint ends past the last joint
// drawn.
void mSM_menu_skeleton_joint(THA_GA* list, const cKF_SkeletonInfo_R& kf, s32* joint, TarnMtx** cursor, TarnMtx* end);
