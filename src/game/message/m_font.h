// Fonts: the font textures and metric tables, text widths, and the text
// render set-up of the frame's display lists.
#pragma once
#include "pc_types.h"

struct Game;
struct THA_GA;

// Sends the text drawn from now on into `list` (null: back to the frame's
// font list): a menu writes its texts into its own list, after the window
// each stands on.
void mFont_SetTextList(THA_GA* list);

enum { mFont_TEX2_BYTES = 384 * 512 / 2, mFont_CELL_W = 24, mFont_CELL_H = 32 };
// The font textures and tables; program data the disc fills.
extern u8 FONT_tex_font2[mFont_TEX2_BYTES];
extern u8 FONT_tex_font1[mFont_TEX2_BYTES];
extern u8 FONT_tex_marks[5][mFont_CELL_W * mFont_CELL_H / 2];
// The message and choice windows' frame: an intensity image (its alpha too)
// the window's colour tints, stretched over each window's rectangle.
enum { mMsg_WINDOW_TEX_W = 64, mMsg_WINDOW_TEX_H = 32 };
extern u8 mMsg_window_tex[mMsg_WINDOW_TEX_W * mMsg_WINDOW_TEX_H / 2];
extern u8 mFont_width_table[256];
extern s8 mFont_offset_table[256];

// Widths of codes and texts (flag 1: the text's tags and codes count as
// nothing, as drawn).
f32 mFont_GetCodeWidthF(s32 code, s32 flag);
s32 mFont_GetCodeWidth(s32 code, s32 flag);
s32 mFont_GetStringWidth(const u8* text, s32 length, s32 flag);
s32 mFont_GetStringWidth2(const u8* text, s32 length, s32 flag);
f32 mFont_GetCodeWidthWF(u16 code, s32 flag);
s32 mFont_GetStringWidthW(const u16* text, s32 count, s32 flag);

f32 mFont_SetLineStrings(Game* game, const u8* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32 sy,
                         u8 alpha, s32 flag0, s32 flag1, s32 flag2);
f32 mFont_SetLineStringsW(Game* game, const u16* text, s32 count, u8 r, u8 g, u8 b, f32 x, f32 y, f32 sx, f32 sy,
                          u8 alpha, s32 flag0, s32 flag1, s32 flag2);
void mFont_SetMarkChar(Game* game, s32 mark, u8 r, u8 g, u8 b, u8 alpha, f32 x, f32 y, f32 sx, f32 sy, s32 flag0,
                       s32 flag1);
