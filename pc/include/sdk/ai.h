// Audio interface: the control calls that need no hardware. The output path
// (finished buffers handed to the host's sound device) joins these here.
#pragma once
#include "pc_types.h"

void AIReset(void);
BOOL AICheckInit(void);
