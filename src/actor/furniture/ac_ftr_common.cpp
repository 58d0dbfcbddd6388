// The palette morph and the two-tile scroll of the furniture behaviours.
#include "actor/furniture/ac_ftr_common.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"

void fFTR_MorphHousePalette(u16* dst, const u16* off_pal, const u16* on_pal, Ftr_record* piece) {
    const f32 target = piece->switch_on == 1 ? 1.0f : 0.0f;
    f32& ratio = piece->fwork0;
    if (ratio > target) {
        ratio -= 0.1f;
        if (ratio < target) ratio = target;
    } else if (ratio < target) {
        ratio += 0.1f;
        if (ratio > target) ratio = target;
    }
    if (dst == nullptr) return;
    for (s32 i = 0; i < 16; i++) {
        const u16 off = off_pal[i], on = on_pal[i];
        u16 out = off & 0x8000;
        for (s32 shift = 0; shift <= 10; shift += 5) {
            const s32 a = (off >> shift) & 31, b = (on >> shift) & 31;
            const s32 v = (s32)((f32)(b - a) * ratio + (f32)a) & 31;
            out = (u16)(out | (v << shift));
        }
        dst[i] = out;
    }
    // The graphics back end reads the palette from memory; no flush needed.
}

void fFTR_MorphHousepaletteCt(u16* dst, const u16* off_pal, const u16* on_pal, Ftr_record* piece) {
    piece->fwork0 = piece->switch_on == 1 ? 1.0f : 0.0f;
    fFTR_MorphHousePalette(dst, off_pal, on_pal, piece);
}

Gfx* fFTR_GetTwoTileGfx(s32 width1, s32 height1, s32 speed_x1, s32 speed_y1, s32 width2, s32 height2, s32 speed_x2,
                        s32 speed_y2, Game_play* play, const Ftr_record* piece, s32 frame_offset) {
    // Built pieces use the play's counter, which stands still under a submenu.
    // Unsigned, so a long-running counter wraps instead of overflowing; the
    // list keeps the low 13 bits of each offset.
    const u32 frame = (u32)frame_offset + (piece->made == 1 ? play->frame_counter : play->game.frame_counter);
    auto offset = [frame](s32 speed) { return (s32)((0u - (u32)speed * frame) & 0x1FFF); };
    Gfx* list = two_tex_scroll_selkor(play->game.graph, 0, offset(speed_x1), offset(speed_y1), width1, height1, 1,
                                      offset(speed_x2), offset(speed_y2), width2, height2);
    return list == gfx_empty_list ? nullptr : list;
}
