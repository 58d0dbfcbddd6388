// Display and texture copies. The picture is drawn straight into the window,
// so a display copy only closes the open primitive, while a texture copy
// reads the drawn region back and keeps it as a screen capture that a later
// GXLoadTexObj of the copy's destination finds again.
#include "pc_gx_state.h"

#include "pc_gfx_backend.h"
#include "pc_input_script.h"
#include "pc_platform.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <cstdlib>
#include <cstring>

// --- Display copy --------------------------------------------------------------

void GXSetCopyClear(GXColor clear_color, u32 clear_z) {
    pc_gx_flush_if_begin_complete();
    u32 word;
    std::memcpy(&word, &clear_color, sizeof(word));
    pc_unpack_gxcolor_f(word, g_gx.clear_color);
    g_gx.clear_depth = (f32)clear_z / 16777215.0f;
}

void GXCopyDisp(void*, GXBool) { pc_gx_commit_pending_and_flush(); }

void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height) {
    pc_gx_flush_if_begin_complete();
    g_gx.disp_copy_src[0] = left;
    g_gx.disp_copy_src[1] = top;
    g_gx.disp_copy_src[2] = width;
    g_gx.disp_copy_src[3] = height;
}

void GXSetDispCopyDst(u16 width, u16 height) {
    pc_gx_flush_if_begin_complete();
    g_gx.disp_copy_dst[0] = width;
    g_gx.disp_copy_dst[1] = height;
}

// Float to unsigned with the value held to the target's range: a zero
// height or a wild scale must not turn into an undefined conversion.
static u32 to_unsigned(f32 v, u32 max) {
    if (!(v > 0.0f)) return 0;
    if (v >= (f32)max) return max;
    return (u32)v;
}

f32 GXGetYScaleFactor(u16 efb_height, u16 xfb_height) {
    if (efb_height == 0) return 0.0f;
    return (f32)xfb_height / (f32)efb_height;
}

u32 GXSetDispCopyYScale(f32 y_scale) { return to_unsigned(256.0f * y_scale, 0xFFFFFFFFu); }

u16 GXGetNumXfbLines(u16 efb_height, f32 y_scale) { return (u16)to_unsigned((f32)efb_height * y_scale, 0xFFFF); }

void GXSetDispCopyGamma(GXGamma) {}
void GXSetCopyClamp(GXFBClamp) {}

// --- Texture copy ----------------------------------------------------------------

static void dl_put32(u8* p, u32 v) {
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
    p[2] = (u8)(v >> 16);
    p[3] = (u8)(v >> 24);
}

void GXSetTexCopySrc(u16 left, u16 top, u16 width, u16 height) {
    if (g_pc_gx_dl.recording) {
        u8 cmd[20];
        dl_put32(cmd, PC_GX_DL_TEX_COPY_SRC);
        dl_put32(cmd + 4, left);
        dl_put32(cmd + 8, top);
        dl_put32(cmd + 12, width);
        dl_put32(cmd + 16, height);
        pc_gx_dl_write(cmd, sizeof(cmd));
        return;
    }
    pc_gx_flush_if_begin_complete();
    g_gx.tex_copy_src[0] = left;
    g_gx.tex_copy_src[1] = top;
    g_gx.tex_copy_src[2] = width;
    g_gx.tex_copy_src[3] = height;
}

void GXSetTexCopyDst(u16 width, u16 height, GXTexFmt fmt, GXBool mipmap) {
    if (g_pc_gx_dl.recording) {
        u8 cmd[20];
        dl_put32(cmd, PC_GX_DL_TEX_COPY_DST);
        dl_put32(cmd + 4, width);
        dl_put32(cmd + 8, height);
        dl_put32(cmd + 12, (u32)fmt);
        dl_put32(cmd + 16, mipmap ? 1u : 0u);
        pc_gx_dl_write(cmd, sizeof(cmd));
        return;
    }
    pc_gx_flush_if_begin_complete();
    g_gx.tex_copy_dst_w = width;
    g_gx.tex_copy_dst_h = height;
    g_gx.tex_copy_fmt = (u32)fmt;
    g_gx.tex_copy_mipmap = mipmap;
}

void GXSetCopyFilter(GXBool, const u8[12][2], GXBool, const u8[7]) {
    if (g_pc_gx_dl.recording) {
        u8 cmd[4];
        dl_put32(cmd, PC_GX_DL_COPY_FILTER);
        pc_gx_dl_write(cmd, sizeof(cmd));
    }
}

void GXCopyTex(void* dest, GXBool clear) {
    pc_vi_frame_needs_draw();
    if (g_pc_gx_dl.recording) {
        // Recorded while the frame's lists are made, before any of it is
        // drawn: a script's fast run draws this frame too, or the copy (a
        // menu's backdrop) would keep what an earlier frame left.
        g_pc_skip_draw = 0;
        u8 cmd[16];
        dl_put32(cmd, PC_GX_DL_COPY_TEX);
        u64 addr = (u64)(uintptr_t)dest;
        dl_put32(cmd + 4, (u32)addr);
        dl_put32(cmd + 8, (u32)(addr >> 32));
        dl_put32(cmd + 12, clear ? 1u : 0u);
        pc_gx_dl_write(cmd, sizeof(cmd));
        return;
    }
    pc_gx_copy_tex_execute(dest, clear);
}

// The copy in the destination's memory as well, for the game code that reads
// the texel words itself (a photo's picture): RGB565 in 4 x 4 tiles, each
// texel a big-endian word, sampled from the window's pixels (RGBA8, top row
// first). Only that format is written; the others live on as captures only.
static void copy_to_memory(void* dest, const u8* pixels, s32 w, s32 h) {
    const u32 dw = g_gx.tex_copy_dst_w, dh = g_gx.tex_copy_dst_h;
    if (g_gx.tex_copy_fmt != (u32)GX_TF_RGB565 || g_gx.tex_copy_mipmap || dw == 0 || dh == 0 || dw > 1024 ||
        dh > 1024)
        return;
    u8* out = (u8*)dest;
    const u32 tiles_across = (dw + 3) / 4;
    for (u32 ty = 0; ty < dh; ty++) {
        const u8* line = pixels + (size_t)((u64)ty * (u32)h / dh) * (size_t)w * 4;
        for (u32 tx = 0; tx < dw; tx++) {
            const u8* p = line + (size_t)((u64)tx * (u32)w / dw) * 4;
            const u16 c = (u16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
            u8* at = out + ((size_t)(ty / 4) * tiles_across + tx / 4) * 32 + (ty % 4) * 8 + (tx % 4) * 2;
            at[0] = (u8)(c >> 8);
            at[1] = (u8)c;
        }
    }
}

void pc_gx_copy_tex_execute(void* dest, s32) {
    pc_gx_commit_pending_and_flush();
    if (!dest) return;
    // While the frame's drawing is skipped the window holds nothing of this
    // frame; reading it back would replace a good capture with stale pixels.
    if (g_pc_skip_draw || g_pc_vi_skip) return;
    s32 x = g_gx.tex_copy_src[0], y = g_gx.tex_copy_src[1];
    s32 w = g_gx.tex_copy_src[2], h = g_gx.tex_copy_src[3];
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;

    const s32 win_w = g_pc_window_w, win_h = g_pc_window_h;
    const f32 sx = (f32)win_w / 640.0f;
    const f32 sy = (f32)win_h / 480.0f;
    x = (s32)((f32)x * sx);
    y = (s32)((f32)y * sy);
    w = (s32)((f32)w * sx);
    h = (s32)((f32)h * sy);

    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (x + w > win_w) w = win_w - x;
    if (y + h > win_h) h = win_h - y;
    if (w <= 0 || h <= 0) return;

    const s32 bottom = win_h - y - h; // the back end's origin is the bottom left
    if (bottom < 0) return;

    const size_t row = (size_t)w * 4;
    u8* pixels = (u8*)std::malloc(row * (size_t)h);
    if (!pixels) return;
    pc_gfx_read_pixels(x, bottom, w, h, 1, pixels);

    // Rows arrive bottom first; textures want the top row first.
    u8* tmp = (u8*)std::malloc(row);
    if (!tmp) {
        std::free(pixels);
        return;
    }
    for (s32 i = 0; i < h / 2; i++) {
        u8* a = pixels + (size_t)i * row;
        u8* b = pixels + (size_t)(h - 1 - i) * row;
        std::memcpy(tmp, a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp, row);
    }
    std::free(tmp);
    copy_to_memory(dest, pixels, w, h);

    // Uploading by handle leaves every unit's binding as the draws expect it.
    // A texture that could not be made is not kept as a capture: it would
    // push out a good one and show nothing.
    s32 handle = pc_gfx_tex_new();
    if (handle) {
        pc_gfx_tex_error(); // earlier failures are not this upload's
        pc_gfx_tex_upload(handle, w, h, PC_GFX_TEXFMT_RGBA8, pixels, (u64)row * (u64)h, PC_GFX_FILTER_LINEAR);
        if (pc_gfx_tex_error())
            pc_gfx_tex_delete(handle);
        else
            pc_gx_efb_capture_store(dest, handle);
    }
    std::free(pixels);
}

// --- Screen captures ---------------------------------------------------------------

enum { MAX_CAPTURES = 4 };

struct Capture {
    const void* dest;
    s32 handle;
};

static Capture s_captures[MAX_CAPTURES];
static s32 s_capture_count;

// A texture map still bound to a deleted capture must not be bound again at
// the next draw: the handle may already name another texture. The map then
// has no texture, which changes what its stage samples, so the next draw
// rebuilds the configuration.
static void delete_capture_texture(s32 handle) {
    if (!handle) return;
    for (PCGXTexMap& m : g_gx.texmap)
        if (m.handle == handle) {
            m = PCGXTexMap{};
            g_gx.dirty |= PC_GX_DIRTY_TEXMAPS;
        }
    pc_gfx_tex_delete(handle);
}

void pc_gx_efb_capture_store(const void* dest, s32 handle) {
    for (s32 i = 0; i < s_capture_count; i++) {
        if (s_captures[i].dest != dest) continue;
        if (s_captures[i].handle != handle) delete_capture_texture(s_captures[i].handle);
        s_captures[i].handle = handle;
        return;
    }
    if (s_capture_count == MAX_CAPTURES) {
        delete_capture_texture(s_captures[0].handle);
        std::memmove(&s_captures[0], &s_captures[1], sizeof(Capture) * (MAX_CAPTURES - 1));
        s_capture_count--;
    }
    s_captures[s_capture_count].dest = dest;
    s_captures[s_capture_count].handle = handle;
    s_capture_count++;
}

s32 pc_gx_efb_capture_find(const void* dest) {
    for (s32 i = 0; i < s_capture_count; i++)
        if (s_captures[i].dest == dest) return s_captures[i].handle;
    return 0;
}

void pc_gx_efb_capture_cleanup(void) {
    for (s32 i = 0; i < s_capture_count; i++) delete_capture_texture(s_captures[i].handle);
    std::memset(s_captures, 0, sizeof(s_captures));
    s_capture_count = 0;
}
