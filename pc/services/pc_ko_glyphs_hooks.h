// The Korean glyph cache reads each glyph's image from the Korean font the
// patched disc keeps in the message data; that data sits in ARAM, where the
// framework put it, so the read is made above the framework.
#pragma once
#include "pc_types.h"

// The bytes of one glyph (24 x 32 pixels at 2 bits).
enum { PC_KO_GLYPH_BYTES = 192 };

// The glyph's 2-bit image; blank when the message data does not reach it.
void pc_ko_glyph_read(s32 glyph, u8* out);
