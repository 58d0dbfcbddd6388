// The texture decoder's instruction-set variants. pc_gx_tex_decode picks the
// widest one the processor runs; each can be called by name so that tests
// compare every variant this machine can run, not only the one it picks.
#pragma once
#include "pc_types.h"

enum PCGXTexPath {
    PC_GX_TEX_PATH_SSE2 = 0,  // every x86-64 processor
    PC_GX_TEX_PATH_AVX2 = 1,  // 256-bit integer vectors and byte shuffles
    PC_GX_TEX_PATH_AVX512 = 2,  // 512-bit vectors with byte and word instructions and byte permutes (VBMI)
    PC_GX_TEX_PATHS = 3,
};

// 1 when this processor (and the OS) can run the variant.
s32 pc_gx_tex_path_supported(s32 path);
// The variant pc_gx_tex_decode uses on this processor.
s32 pc_gx_tex_path_best(void);
// pc_gx_tex_decode through the given variant, which must be supported.
void pc_gx_tex_decode_path(s32 path, const void* src, u64 src_size, s32 width, s32 height, s32 format,
                           const u8* palette_rgba, u8* out);
