// A back-end table that records what the GX layer hands it: every draw with
// a snapshot of the render state and of the GX state at that moment, the
// clears, the read-backs (served from a fake frame) and the texture images.
#pragma once
#include "kept_objects.h"
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pi_test.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern s32 g_pc_skip_draw;
extern s32 g_pc_model_viewer_no_cull;

namespace gx_test {

struct Draw {
    s32 prim;
    std::vector<PCGXVertex> verts;
    u32 mask;
    PCGfxRenderState state;   // the render state the draw sees
    f32 tev_reg[4][4];        // GX registers at the moment of the draw
    s32 tev_ind_mtx0;         // stage 0's indirect matrix at the draw
};

struct Clear {
    s32 color, depth;
    f32 rgba[4];
    f32 depth_value;
};

struct Read {
    s32 x, y, w, h, rgba;
};

struct Image {
    s32 width, height, format;
    std::vector<u8> data;
};

struct Recorder {
    std::vector<Draw> draws;
    std::vector<Clear> clears;
    std::vector<Read> reads;
    std::vector<Image> images;
    std::vector<void*> freed; // back-end data of freed slots
    s32 next_id = 1;
};

inline Recorder* g_rec = nullptr;

// A vertex colour as hex bytes r, g, b, a.
inline std::string vertex_rgba(const PCGXVertex& v) { return pi_test::hex(v.color, 4); }

// The screen rectangle a draw's vertices span.
struct Bounds {
    f32 minx, miny, maxx, maxy;
};

inline Bounds vertex_bounds(const Draw& d) {
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const PCGXVertex& v : d.verts) {
        b.minx = std::min(b.minx, v.position[0]);
        b.maxx = std::max(b.maxx, v.position[0]);
        b.miny = std::min(b.miny, v.position[1]);
        b.maxy = std::max(b.maxy, v.position[1]);
    }
    return b;
}

inline s32 rec_tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 fmt, const void* data, u64 size) {
    Image img{w, h, fmt, {}};
    if (data) img.data.assign((const u8*)data, (const u8*)data + size);
    g_rec->images.push_back(img);
    tex->width = (u32)w;
    tex->height = (u32)h;
    tex->format = (u32)fmt;
    // Any non-null marker lets tex_free report which slot went.
    tex->backend = reinterpret_cast<void*>((uintptr_t)g_rec->next_id++);
    return 1;
}

inline void rec_tex_free(PCGfxTexture* tex) { g_rec->freed.push_back(tex->backend); }

inline void rec_clear(s32 color, s32 depth, const f32 rgba[4], f32 depth_value) {
    Clear c{color, depth, {rgba[0], rgba[1], rgba[2], rgba[3]}, depth_value};
    g_rec->clears.push_back(c);
}

inline void rec_draw_gx(s32 prim, const PCGXVertex* v, s32 count, u32 mask) {
    Draw d;
    d.prim = prim;
    d.verts.assign(v, v + count);
    d.mask = mask;
    d.state = g_gfx_state;
    std::memcpy(d.tev_reg, g_gx.tev_reg, sizeof(d.tev_reg));
    d.tev_ind_mtx0 = g_gx.tev[0].ind_mtx;
    g_rec->draws.push_back(std::move(d));
}

// The fake frame: pixel (x, y) counted from the bottom left is
// (x, y, x + y, 255), bytes wrapping.
inline void rec_read_pixels(s32 x, s32 y, s32 w, s32 h, s32 rgba, u8* out) {
    g_rec->reads.push_back({x, y, w, h, rgba});
    const s32 bpp = rgba ? 4 : 3;
    for (s32 row = 0; row < h; row++)
        for (s32 col = 0; col < w; col++) {
            u8* p = out + ((size_t)row * w + col) * bpp;
            p[0] = (u8)(x + col);
            p[1] = (u8)(y + row);
            p[2] = (u8)(x + col + y + row);
            if (rgba) p[3] = 255;
        }
}

inline PCGfxBackend make_recording_table() {
    PCGfxBackend t{};
    t.tex_image = rec_tex_image;
    t.tex_free = rec_tex_free;
    t.clear = rec_clear;
    t.draw_gx = rec_draw_gx;
    t.read_pixels = rec_read_pixels;
    std::strcpy(t.device_name, "recorder");
    return t;
}

// Installs the recording table, starts the GX layer in a 640 x 480 window
// and forgets what the start-up itself sent to the back end. The test's end
// closes the table, so no texture slot it handed out outlives it, and puts
// the window size and render state back as they were.
class GxRecording : public ::testing::Test {
protected:
    void SetUp() override {
        kept_ = std::make_unique<pi_test::KeptObjects>();
        kept_->keep(g_pc_window_w, g_pc_window_h, g_gfx_state);
        g_rec = &rec_;
        pc_gfx_set_backend(&table_);
        pc_gfx_state_reset();
        set_window(640, 480);
        g_pc_vi_skip = 0;
        g_pc_skip_draw = 0;
        g_pc_model_viewer_no_cull = 0;
        g_pc_frame_copies = 0;
        pc_gx_init();
        pc_gx_begin_frame();
        rec_ = Recorder{};
    }

    void TearDown() override {
        pc_gx_shutdown();
        // A test may have installed a table of its own meanwhile; only ours
        // is closed here (its slots freed through it, while g_rec still records).
        if (g_gfx_backend == &table_) pc_gfx_close_window();
        pc_gfx_set_backend(nullptr);
        g_pc_vi_skip = 0;
        g_pc_skip_draw = 0;
        g_pc_model_viewer_no_cull = 0;
        g_rec = nullptr;
        kept_.reset();
        pc_gx_update_aspect();
    }

    static void set_window(s32 w, s32 h) {
        g_pc_window_w = w;
        g_pc_window_h = h;
        pc_gx_update_aspect();
    }

    // One triangle of three positions, closed by GXEnd.
    static void triangle() {
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        GXPosition3f32(0, 0, 0);
        GXPosition3f32(1, 0, 0);
        GXPosition3f32(0, 1, 0);
        GXEnd();
    }

    const std::vector<Draw>& draws() const { return rec_.draws; }

    PCGfxBackend table_ = make_recording_table();
    Recorder rec_;
    std::unique_ptr<pi_test::KeptObjects> kept_;
};

} // namespace gx_test
