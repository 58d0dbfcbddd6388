// The input-script harness's reach into the running game: its game form of
// the script world's calls (PCScriptWorld, pc_input_script_internal.h), and
// the game commands and logs, made above the game. The script reader and
// player in pc/services/ call them through this header.
#pragma once
#include "pc_input_script.h"

struct PCScriptWorld;

const PCScriptWorld* pc_input_script_real_world(void);

// The game commands and logs, at their event's frame (script frame given).
void pc_script_debug_command(const PCScriptEvent* event, u32 frame);
void pc_script_log_positions(u32 frame);
void pc_script_log_block(u32 frame);
void pc_script_fg_dump(const PCScriptEvent* event, u32 frame);
// First thing of every frame step.
void pc_script_sound_sweep_frame(void);
