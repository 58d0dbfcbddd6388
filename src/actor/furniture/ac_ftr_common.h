// The helpers every furniture behaviour shares: the palette morph of a lit
// miniature between its off and on palettes, and the two-tile texture scroll.
#pragma once
#include "actor/furniture/ac_my_room.h"

// Steps the piece's morph ratio (fwork0) by 0.1 toward its switch and, when
// dst is given, writes the 16-entry blend of the two palettes into it.
void fFTR_MorphHousePalette(u16* dst, const u16* off_pal, const u16* on_pal, Ftr_record* piece);
// The same for a newly built piece: the ratio starts at its switch's end.
void fFTR_MorphHousepaletteCt(u16* dst, const u16* off_pal, const u16* on_pal, Ftr_record* piece);
// Tile sizes and scroll offsets of texture tiles 0 and 1 for this frame;
// null when the graph has no room for the list.
Gfx* fFTR_GetTwoTileGfx(s32 width1, s32 height1, s32 speed_x1, s32 speed_y1, s32 width2, s32 height2, s32 speed_x2,
                        s32 speed_y2, Game_play* play, const Ftr_record* piece, s32 frame_offset);
