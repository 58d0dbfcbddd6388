// The font texture the port's Korean glyph cache draws its cells into.
#pragma once
#include "pc_types.h"

enum { mFont_KO_TEX_BYTES = 384 * 512 / 2 };
extern u8 FONT_tex_font2[mFont_KO_TEX_BYTES];
