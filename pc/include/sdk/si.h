// Serial controller bus: port 0 always reports a standard controller.
#pragma once
#include "pc_types.h"

#define SI_GC_CONTROLLER 0x09000000u
#define SI_ERROR_NO_RESPONSE 0x0008u

u32 SIProbe(s32 channel);
