// HD texture packs: replacement images for the game's textures, read from
// the folder "texture_pack" (loose files and zips). What the menus and the
// rest of the port use; the GX texture cache's hooks are in pc_gx_texture.h.
#pragma once
#include "pc_types.h"

enum {
    PC_TEXTURE_PACK_MAX_SOURCES = 16,
};

// One source as the menu shows it.
struct PCTexturePackSourceInfo {
    char name[128];
    s32 kind;           // 0 loose files, 1 zip
    s32 texture_count;
    s64 size;           // bytes of the zip, 0 for loose files
    char title[96];     // first non-empty line of the zip's readme.txt
    char second_line[64];
};

struct PCTexturePackInfo {
    s32 source_count;
    PCTexturePackSourceInfo sources[PC_TEXTURE_PACK_MAX_SOURCES];
    s32 entries;
    s32 korean_left_out;
    s32 loaded;
    s32 replaced;
    s32 pending;
    s64 gpu_bytes;
    s64 budget;         // 0 after preloading
    s32 bc7;
};

// Installer states.
enum {
    PC_TEXTURE_PACK_INSTALL_IDLE = 0,
    PC_TEXTURE_PACK_INSTALL_COPYING = 1,
    PC_TEXTURE_PACK_INSTALL_DONE = 2,
    PC_TEXTURE_PACK_INSTALL_FAILED = 3,
};

void pc_texture_pack_set_enabled(s32 on);
void pc_texture_pack_reload(void);
void pc_texture_pack_info(PCTexturePackInfo* out);

s32 pc_texture_pack_install_start(void);
void pc_texture_pack_install_poll(void);
s32 pc_texture_pack_install_state(void);
s32 pc_texture_pack_install_progress(void);
// Copies the installer's message into out (always zero-terminated).
void pc_texture_pack_install_message(char* out, u32 size);
void pc_texture_pack_install_cancel(void);
void pc_texture_pack_install_reset(void);
s32 pc_texture_pack_remove(const char* zip_name);
