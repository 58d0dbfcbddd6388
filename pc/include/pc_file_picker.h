// Files chosen by the user: UTF-8 paths, desktop file pickers, the disc-image
// folder.
#pragma once
#include "pc_types.h"

#include <cstdio>

FILE* pc_fopen_utf8(const char* path, const char* mode);
s32 pc_pick_file_available(void);
FILE* pc_pick_file(s32 kind, char* name, u32 size);
FILE* pc_pick_patch_file(char* name, u32 size);
s32 pc_rom_dir_can_pick(void);
s32 pc_rom_dir_pick(void);
s32 pc_rom_dir_changed(void);
s32 pc_rom_dir_ask(const char* current_dir);
void pc_rom_dir_describe(char* buf, u32 size);
