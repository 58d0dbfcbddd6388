// The user's disc image: plain or CISO, its file-system table, whole files
// with Yaz0 decoding.
#pragma once
#include "pc_types.h"

#include <cstdio>

struct PCDiscImage {
    FILE* file;
    s32 compressed;
    u32 block_size;
    s32 block_count;
    s32* block_map;
    s32 stored_blocks;  // CISO: blocks the container holds
};

struct PCDiscFile {
    char path[256];
    u32 offset;
    u32 size;
};

enum { PC_CISO_MAX_BLOCKS = 32760 };

extern PCDiscImage g_disc;
extern s32 g_disc_open;
extern s32 g_disc_korean;
extern u32 g_slr_offset;
extern u32 g_slr_size;
// The open image's files, g_fst_file_count of them (null when none is open).
extern PCDiscFile* g_fst_files;
extern s32 g_fst_file_count;

// Opens the first usable image: the Korean image when asked for, else the
// rom_dir setting, then the default folders. An image whose header, file
// table or files do not lie inside it is refused and the search goes on.
s32 pc_disc_init(void);
// After a search that opened nothing: one line "path: reason" per image
// found and refused (empty when none was found at all).
const char* pc_disc_refusals(void);
s32 pc_disc_is_open(void);
s32 pc_disc_is_korean_image(void);
s32 pc_disc_find_file(const char* path, u32* offset, u32* size);
s32 pc_disc_read(u32 offset, void* buf, u32 length);
void* pc_disc_load_file(const char* path, u32* size);
void* pc_disc_extract_slr(void);
PCDiscImage* pc_disc_open_original(char* path_out, u32 path_size);
s32 pc_disc_image_read(PCDiscImage* img, u32 offset, void* buf, u32 length);
void pc_disc_image_close(PCDiscImage* img);
void pc_disc_shutdown(void);
// A file of the game that could not be read (missing, cut short or not
// what it should be): named on standard error once per file, and once per
// run the open image is said to look damaged or incomplete.
void pc_disc_report_unreadable(const char* file);

// Decodes a Yaz0 stream; returns a malloc'd buffer of the header's size (the
// part that the data does not reach is zero), or null for input that is not
// Yaz0 or a reference before the start of the output.
u8* pc_yaz0_decode(const u8* in, u32 in_size, u32* out_size);
