// The game's wrapper functions over the Kervane framework.
#pragma once
#include "pc_types.h"

// Readies the framework's system font before the game boots.
void pc_zfw_prepare_system_font(void);

// Start and end of a drawn game frame; the end waits for the next retrace.
void ZW_BeginFrame(void);
void ZW_EndFrame(void);
