// Inside the HD texture packs: the index records, the name grammar, the zip
// reader, image loading and block decoding, shared by the pack's modules,
// its tests, fuzz targets and benchmarks.
#pragma once
#include "pc_texture_pack.h"
#include "pc_types.h"

#include <cstdio>

enum {
    PC_TP_STATE_IDLE = 0,
    PC_TP_STATE_LOADING = 1,
    PC_TP_STATE_LOADED = 2,
    PC_TP_STATE_FAILED = 3,
    PC_TP_QUEUE = 8192,
    PC_TP_MAX_FILE = 64 * 1024 * 1024,   // largest image file or zip entry read
    PC_TP_MAX_DDS_SIDE = 8192,
    PC_TP_MAX_ZIP_NAME = 511,
};

struct PCTexturePackSource {
    char name[128];
    s32 kind;
    s32 texture_count;
    s64 size;
    char title[96];
    char second_line[64];
    char path[512];
};

struct PCTexturePackEntry {
    u64 tex_hash;
    u64 pal_hash;
    u32 format;
    u16 width, height;
    u8 any_palette;
    u8 state;
    u8 png;
    s8 source;
    u32 name_offset;
    u64 local_offset;
    u32 comp_size, uncomp_size, method;
    u32 texture;
    u16 loaded_width, loaded_height;
    u32 gpu_bytes;
    u32 last_used;
};

// What a texture name says.
struct PCTexturePackName {
    u64 tex_hash;
    u64 pal_hash;
    u32 format;
    u16 width, height;
    u8 any_palette;
    u8 png;
};

// Parses the base name of path (after the last "/" or "\"). Returns 1 for
// a texture name.
s32 pc_tp_parse_name(const char* path, PCTexturePackName* out);

// --- Zip reading --------------------------------------------------------------
// The callback gets the entry's name (zero-terminated, at most 511 bytes),
// local-header offset, compressed and uncompressed size and method.
// Sizes that do not fit 32 bits come as 0xFFFFFFFF.
typedef void (*PCTpZipEntryFn)(void* ctx, const char* name, u64 local_offset, u32 comp_size, u32 uncomp_size,
                               u32 method);
// Walks the central directory. Returns 1 on success (also with no entries);
// on failure *why (when given) says why the file is not a zip it can read.
s32 pc_tp_zip_walk(FILE* f, PCTpZipEntryFn fn, void* ctx, const char** why = nullptr);
// Reads one entry whole into a fresh buffer (free with std::free) of
// uncomp_size bytes. Returns null on any failure.
u8* pc_tp_zip_read(FILE* f, u64 local_offset, u32 comp_size, u32 uncomp_size, u32 method);

// --- Images -------------------------------------------------------------------
struct PCTpImage {
    s32 width;
    s32 height;
    s32 format;     // PC_GFX_TEXFMT_RGBA8, _BC1, _BC3 or _BC7
    s32 size;       // bytes of data
    u8* data;       // std::malloc'd
};

// What the GPU takes and the quality setting, fixed for one load.
struct PCTpLoadOptions {
    s32 has_bc7;
    s32 has_s3tc;
    s32 half;       // hd_quality 1
};

// Turns a whole DDS or PNG file into an image. Returns 1 on success; on
// failure *why (when given) says why the picture is refused.
s32 pc_tp_image_from_file(const u8* file, u64 size, s32 png, const PCTpLoadOptions& opt, PCTpImage* out,
                          const char** why = nullptr);
void pc_tp_image_free(PCTpImage* img);
// Halves an RGBA8 image in place (both sides at least 2).
void pc_tp_image_halve(PCTpImage* img);

// Decodes one 4 x 4 block into 64 bytes of RGBA8, rows first.
void pc_tp_decode_bc1(const u8* block, u8* out, s32 four_colour);
void pc_tp_decode_bc3(const u8* block, u8* out);
void pc_tp_decode_bc7(const u8* block, u8* out);
// Decodes a whole image of blocks (format PC_GFX_TEXFMT_BC1/3/7) into
// width x height RGBA8.
void pc_tp_decode_blocks(const u8* blocks, s32 format, s32 width, s32 height, u8* out);

// --- Index (texture_pack.cpp) ---------------------------------------------------
// Entry access for tests and the installer.
s32 pc_tp_entry_count(void);
const PCTexturePackEntry* pc_tp_entry(s32 index);
// Builds the index when none exists; frees it.
void pc_tp_ensure_index(void);
void pc_tp_free_index(void);
// Stops the loader thread when it runs.
void pc_tp_stop_loader(void);
// The frame counter of the packs.
u32 pc_tp_frame_counter(void);

// The file picker the installer asks (the platform's own unless a test
// puts another in).
typedef FILE* (*PCTpPickFn)(s32 kind, char* name, u32 size);
extern PCTpPickFn g_pc_tp_pick;
// Cleans a chosen file name into the name the pack is stored under.
void pc_tp_install_name(const char* chosen, char* out, u32 size);
// Replaces the GPU memory budget until the next index build (tests and
// benchmarks exercise eviction without a gigabyte of images).
void pc_tp_set_budget(s64 bytes);
// The budget the next index build takes instead of its own (once).
void pc_tp_set_next_budget(s64 bytes);
