// Sizes and colour conversions used by the emulator's texture commands.
#pragma once
#include "pc_types.h"

// Block width and height (texels) of the GX layout for a texel size
// (0 4-bit, 1 8-bit, 2 16-bit, 3 32-bit).
void get_blk_wd_ht(u32 size, u32* block_width, u32* block_height);
// Width and height rounded up to whole blocks.
void get_slr_wd_ht(u32 size, u32 width, u32 height, u32* out_width, u32* out_height);
// Bytes of a converted image of that size (whole blocks); 0xFFFFFFFF when
// the size cannot be represented.
u32 get_slr_tex_siz(u32 size, u32 width, u32 height);
// Bytes of a converted palette of count entries, rounded to 32.
u32 get_slr_tlut_siz(u32 count);
// A 16-bit RGBA5551 colour as the GX RGB5A3 colour.
u32 rgba5551_to_rgb5a3(u32 colour);
