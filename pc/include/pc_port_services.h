// Port services: updater, Korean text support, autosave.
#pragma once
#include "pc_types.h"

#include <cstddef>

extern s32 g_pc_ko_mode;

void pc_update_init(void);
void pc_update_frame(void);
const char* pc_update_restart_path(void);
void pc_ko_init(void);
const char* pc_ko_patched_str(s32 id, const char* def);
void pc_ko_osk_pad(u16* buttons, s8* stick_x, s8* stick_y);
void pc_autosave_quit(void);
void pc_autosave_request_save(void);
void pc_autosave_scene_end(void);

