// What the framework wrappers read of the game above them. The game defines
// these: the wrappers sit below it and name none of its headers.
#pragma once
#include "pc_types.h"

// The sound system's ARAM size, which the boot loader computes from the
// sound data before the framework is set up (ZW_Init gives the rest of ARAM
// to the graphics).
u32 kervwrap_hook_sound_aram_size(void);
