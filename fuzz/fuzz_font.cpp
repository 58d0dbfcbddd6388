// Fuzzes the resource font reader: the input is a big-endian font file in a
// buffer of exactly its size; it is put into native order and opened with
// that length. When it opens, every one- and two-byte code is mapped to its
// glyph and width entry, glyph pages are loaded for the one-byte codes, a
// spread of two-byte codes and the edges of every glyph block, and a few
// strings are drawn through GX with a back end that draws nothing. Any read
// past the file is caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTResFont.h"
#include "fuzz_null_backend.h"
#include "pc_gfx_backend.h"
#include "pc_gx_screen.h"
#include "pc_gx_state.h"
#include "pc_gx_texture.h"
#include "pc_platform.h"

namespace {

// Font files are a few kilobytes; larger inputs only slow the code walk.
constexpr size_t kMaxInput = 4096;
constexpr u32 kArena = 0x20000;

// GX over the null back end, started once for the whole run.
void start_gx() {
    static PCGfxBackend table = make_null_table();
    static bool started = false;
    if (started) return;
    started = true;
    pc_gfx_set_backend(&table);
    pc_gfx_state_reset();
    g_pc_window_w = 640;
    g_pc_window_h = 480;
    pc_gx_update_aspect();
    pc_gx_init();
    pc_gx_begin_frame();
}

void exercise(ZUTResFont& font) {
    ZUTFont::TWidth width;
    for (int code = 0; code <= 0xFFFF; code++) {
        const int glyph = font.getFontCode(code);
        font.getWidthEntry(code, &width);
        if (code < 0x100 || code % 251 == 0) font.loadImage(glyph, GX_TEXMAP0);
    }
    for (u32 i = 0; i < font.mGlyphBlockNum; i++) {
        const ResFONT::GlyphBlock* g = font.mGly1[i];
        font.loadImage(g->mStartCode, GX_TEXMAP0);
        font.loadImage(g->mEndCode, GX_TEXMAP0);
        font.loadImage(g->mEndCode + 1, GX_TEXMAP0);
    }

    font.setGX();
    font.drawString(10, 20, "Ab0~", false);
    font.setFixedWidth(true, 9);
    font.drawString_scale(0, 40, 16, 16, "\x88\x9F\x89\x40 z", true);
    font.setFixedWidth(false, 0);
    font.setGX(ZUtility::TColor(0x20406080u), ZUtility::TColor(0xF0E0D0C0u));
    // A lead byte in last place: its partner lies outside the length.
    const char tail[2] = {'A', static_cast<char>(0x88)};
    font.drawString_size_scale(0, 60, 8, 8, tail, sizeof tail, false);
    font.getCellWidth();
    font.getCellHeight();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    start_gx();

    // Exactly the input's size, so that a read one byte past it is caught.
    u8* bytes = static_cast<u8*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(bytes, data, size);
    bswap_bfn1(bytes, static_cast<u32>(size));

    static u8* arena = static_cast<u8*>(std::aligned_alloc(32, kArena));
    const u32 obj = (sizeof(ZKRExpHeap) + 31) & ~31u;
    ZKRExpHeap* heap = new (arena) ZKRExpHeap(arena + obj, kArena - obj, nullptr, false);
    heap->mIsRoot = true;
    {
        ZUTResFont font;
        if (size != 0 && font.initiate(reinterpret_cast<const ResFONT*>(bytes), heap, static_cast<u32>(size)))
            exercise(font);
    }
    // The texture cache must not keep pages of a buffer about to be freed.
    pc_gx_texture_cache_invalidate();
    heap->destroy();
    ZKRHeap::sRootHeap = nullptr;
    ZKRHeap::sSystemHeap = nullptr;
    ZKRHeap::sCurrentHeap = nullptr;
    std::free(bytes);
    return 0;
}
