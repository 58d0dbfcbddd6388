// The Korean glyph cache's state, for Korean mode's start-up and tests.
#pragma once
#include "pc_types.h"

// Every cell empty, the use clock at 0.
void pc_ko_glyphs_reset(void);
// The glyph a cell holds, -1 for none.
s32 pc_ko_glyph_cell_of(s32 cell);
// Converts a glyph's 192 bytes (2 bits a pixel) into a cell of the texture.
void pc_ko_glyph_fill_cell(s32 cell, const u8* glyph);
