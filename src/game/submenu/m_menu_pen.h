// What a menu window writes into the frame's menu list to draw the disc's
// models: the model matrix of a place on the menus' plane, a model (drawn
// only when it ends inside its object, so that an object the disc left zero
// draws nothing), a draw mode in the disc's earlier command form (the same
// rule), colours, and the segments a model takes its pictures from.
#pragma once
#include "m_submenu_draw.h"

#include "frame/m_gfx_buf.h"
#include "graphics/m_disc_store.h"

#include <cstring>

// Whether a list in the disc's 8-byte command form (its words turned by the
// boot) holds an end command within its `size` bytes.
inline bool mSM_raw_list_fits(const void* raw, u32 size) {
    if (raw == nullptr) return false;
    const u8* p = static_cast<const u8*>(raw);
    for (u32 at = 0; at + 8 <= size; at += 8) {
        u32 w0;
        std::memcpy(&w0, p + at, sizeof w0);
        if ((w0 >> 24) == 0xDF) return true;
    }
    return false;
}

struct mSM_Pen {
    Graph* graph;
    THA_GA* list;

    explicit mSM_Pen(Graph* g) : graph(g), list(gfx_buf_overlay(g)) {}

    // The model matrix of (x, y) on the plane, scaled by (sx, sy) there (a
    // negative pair turns the piece half round, one negative mirrors it).
    void at(f32 x, f32 y, f32 sx = 1.0f, f32 sy = 1.0f) { mSM_load_plane_matrix(graph, list, x, y, sx, sy); }
    void model(const Gfx* m) {
        if (disc_list_fits(m)) mSM_draw_model_list(list, m);
    }
    void raw(const void* mode, u32 size) {
        if (mSM_raw_list_fits(mode, size)) gfx_buf_append(list, 0xDE000000u, gfx_addr(mode));
    }
    void prim(u32 r, u32 g, u32 b, u32 a = 255) { gfx_buf_append(list, 0xFA000000u, rgba(r, g, b, a)); }
    void env(u32 r, u32 g, u32 b, u32 a = 255) { gfx_buf_append(list, 0xFB000000u, rgba(r, g, b, a)); }
    void prim(const u8* c, u32 a = 255) { prim(c[0], c[1], c[2], a); }
    void env(const u8* c, u32 a = 255) { env(c[0], c[1], c[2], a); }
    void seg(u32 segment, const void* p) { gfx_buf_append(list, 0xDB060000u | (segment * 4), gfx_addr(p)); }
    void sync() { gfx_buf_append(list, 0xE7000000u, 0); }

    static u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }
};

// The segments the menus' models take their pictures from: a picture on 8,
// its palette on 9 (segment 10 is each model's own).
enum { mSM_PICTURE_SEGMENT = 8, mSM_PALETTE_SEGMENT = 9 };
