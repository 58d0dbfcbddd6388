// The centres of the aquarium's five tanks, shared by the aquarium and its
// bubbles.
#pragma once
#include "services/m_lib_types.h"

extern const xyz_t suisou_pos[5];
