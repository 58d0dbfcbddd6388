// GX display lists: the game records texture copies into small lists and
// replays them later. Only the four copy commands are recorded; every other
// GX call made while recording takes effect at once.
#include "pc_gx_state.h"

#include "sdk/gx.h"

#include <cstring>

// Holds the single recorder that the copy functions write through and that replay reads nothing
// from. GXBeginDisplayList points it at the caller's buffer, pc_gx_dl_write appends commands, and
// GXEndDisplayList gives the byte count to pass to GXCallDisplayList, which decodes the
// little-endian words and carries the copies out.
PCGXDisplayListRecorder g_pc_gx_dl;

void pc_gx_dl_write(const void* bytes, u32 length) {
    // Overflow is sticky: a shorter command that still fits must not land after a dropped one.
    if (!g_pc_gx_dl.recording || g_pc_gx_dl.overflow) return;
    if ((u64)g_pc_gx_dl.used + length > g_pc_gx_dl.capacity) {
        g_pc_gx_dl.overflow = 1;
        return;
    }
    std::memcpy(g_pc_gx_dl.buf + g_pc_gx_dl.used, bytes, length);
    g_pc_gx_dl.used += length;
}

void GXBeginDisplayList(void* list, u32 size) {
    g_pc_gx_dl.recording = 1;
    g_pc_gx_dl.buf = (u8*)list;
    // A null list gets no room, so the first write overflows and the final size is 0.
    g_pc_gx_dl.capacity = list ? size : 0;
    g_pc_gx_dl.used = 0;
    g_pc_gx_dl.overflow = 0;
}

u32 GXEndDisplayList(void) {
    u32 size = (g_pc_gx_dl.recording && !g_pc_gx_dl.overflow) ? g_pc_gx_dl.used : 0;
    g_pc_gx_dl.recording = 0;
    return size;
}

static u32 get32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

void GXCallDisplayList(const void* list, u32 nbytes) {
    if (!list || nbytes == 0) return;
    const u8* p = (const u8*)list;
    u32 left = nbytes;
    while (left >= 4) {
        switch (get32(p)) {
        case PC_GX_DL_TEX_COPY_SRC:
            if (left < 20) return;
            GXSetTexCopySrc((u16)get32(p + 4), (u16)get32(p + 8), (u16)get32(p + 12), (u16)get32(p + 16));
            p += 20, left -= 20;
            break;
        case PC_GX_DL_TEX_COPY_DST:
            if (left < 20) return;
            GXSetTexCopyDst((u16)get32(p + 4), (u16)get32(p + 8), (GXTexFmt)get32(p + 12),
                            get32(p + 16) != 0 ? GX_TRUE : GX_FALSE);
            p += 20, left -= 20;
            break;
        case PC_GX_DL_COPY_FILTER:
            p += 4, left -= 4;
            break;
        case PC_GX_DL_COPY_TEX: {
            if (left < 16) return;
            // The destination was stored as an address in two halves, so that memory must still be
            // valid at replay.
            u64 addr = (u64)get32(p + 4) | (u64)get32(p + 8) << 32;
            pc_gx_copy_tex_execute((void*)(uintptr_t)addr, get32(p + 12) != 0);
            p += 16, left -= 16;
            break;
        }
        default:
            // An unknown command has no known length, so the rest cannot be decoded.
            return;
        }
    }
}
