// The port's user settings ("settings.ini").
#pragma once
#include "pc_types.h"

#include <cstddef>
#include <cstdio>

struct PCSettings {
    s32 window_width;
    s32 window_height;
    s32 fullscreen;
    s32 vsync;
    s32 msaa;
    s32 preload_textures;
    s32 disable_grumbolt;
    s32 autosave;
    s32 autosave_every;
    s32 kestro_aspect;
    s32 master_volume;
    s32 text_input;
    s32 touch_controls;
    s32 touch_orientation;
    char touch_layout[768];
    s32 minimap;
    s32 seamless_blocks;
    char rom_dir[1024];
    // A FAT12/16 image file that is the SD card in slot B; empty: no card.
    char sd_card_image[1024];
    s32 korean;
    char ko_image[1024];
    s32 auto_update;
    char update_skip[32];
    // Where releases come from: "host/owner" of the code-hosting service.
    char update_repo[128];
    // A feed address used in place of the release host's (for testing); an
    // "http://" one only on 127.0.0.1 or [::1].
    char update_feed[512];
    // The Ed25519 public key (64 hex digits) that signs each release's
    // checksum list.
    char update_key[72];
    s32 ui_language;
    s32 ui_scale;
    s32 hd_textures;
    s32 hd_quality;
    s32 renderer;
    s32 specialized_shaders;
    s32 mp_port;
    char mp_name[32];
};

extern PCSettings g_pc_settings;

void pc_settings_load(void);
void pc_settings_save(void);
void pc_settings_apply(void);
s32 pc_settings_resolution_count(void);
void pc_settings_resolution_at(s32 index, s32* width, s32* height);
s32 pc_seamless_blocks(void);
s32 pc_settings_get_kestro_aspect(void);

// The line grammar that "settings.ini" and "keybindings.ini" share.
// Strips blanks and tabs at the start and blanks, tabs and line ends at the
// end, in place.
char* pc_ini_trim(char* s);
// Splits "key = value" at the first "=" and trims both sides; 0 when there is
// no "=" or either side is empty.
s32 pc_ini_split(char* line, char** key, char** value);
// Opens an ini file for reading. Null when it is missing (*missing = 1) or
// is not a regular file or cannot be read (told under `tag`).
FILE* pc_ini_open_read(const char* path, const char* tag, s32* missing);
// Reads the next line that fits `buf` (line end included); a longer line is
// skipped whole with one warning. 0 at the end of the file.
s32 pc_ini_read_line(FILE* f, char* buf, size_t size, const char* tag, const char* path, s32* line_no);
// Writing replaces the file in one step: the text goes to "<path>.tmp",
// which is flushed to disk and renamed over the file. end_write returns 0
// (the old file kept, the temporary removed) when anything failed.
FILE* pc_ini_begin_write(const char* path, char* tmp, size_t tmp_size);
s32 pc_ini_end_write(FILE* f, const char* tmp, const char* path);
// A text read from a file as a message shows it, in `out`: control bytes
// (an escape sequence would drive the terminal) and bytes outside ASCII as
// \xNN, cut to what `size` holds. Returns `out`.
const char* pc_ini_shown(const char* text, char* out, size_t size);
