// The font as the port reaches it: the texture the Korean glyph cache draws
// its cells into, and the texts and flat panels of the port's own screens
// drawn in the game's place.
#pragma once
#include "pc_types.h"

struct Game;

enum { mFont_KO_TEX_BYTES = 384 * 512 / 2 };
extern u8 FONT_tex_font2[mFont_KO_TEX_BYTES];

s32 mFont_GetStringWidth(const u8* text, s32 length, s32 flag);
f32 mFont_SetLineStrings(Game* game, const u8* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32 sy,
                         u8 alpha, s32 flag0, s32 flag1, s32 flag2);
// A rectangle of one colour over (x, y, w, h) of the 320 x 240 text space, in
// the list the frame's texts go to.
void mFont_SetFlatRect(Game* game, u8 r, u8 g, u8 b, u8 alpha, f32 x, f32 y, f32 w, f32 h);
