// Frame-indexed input scripts for tests.
#pragma once
#include "pc_types.h"

s32 pc_input_script_load(const char* path);
void pc_input_script_set_fast(s32 on);
s32 pc_input_script_frame(u32 frame);
s32 pc_input_script_draws_next(void);
void pc_input_script_apply(u16* buttons, s8* stick_x, s8* stick_y);
// True while a script is loaded and running.
s32 pc_input_script_active(void);
// Raised in fast mode for frames the script does not need drawn.
extern s32 g_pc_skip_draw;
