// A graphics back end that keeps nothing: textures are accepted with their
// size, drawing, clearing and reading do nothing (reads give black). The
// targets that run GX without a window share it.
#pragma once
#include <cstdint>
#include <cstring>

#include "pc_gfx_backend.h"

namespace fuzz_null {

inline s32 tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 fmt, const void*, u64) {
    tex->width = static_cast<u32>(w);
    tex->height = static_cast<u32>(h);
    tex->format = static_cast<u32>(fmt);
    tex->backend = reinterpret_cast<void*>(uintptr_t{1});
    return 1;
}
inline void tex_free(PCGfxTexture*) {}
inline void clear(s32, s32, const f32*, f32) {}
inline void draw(s32, const PCGXVertex*, s32, u32) {}
inline void read(s32, s32, s32 w, s32 h, s32 rgba, u8* out) {
    std::memset(out, 0, static_cast<size_t>(w) * h * (rgba ? 4 : 3));
}

}  // namespace fuzz_null

inline PCGfxBackend make_null_table() {
    PCGfxBackend t{};
    t.tex_image = fuzz_null::tex_image;
    t.tex_free = fuzz_null::tex_free;
    t.clear = fuzz_null::clear;
    t.draw_gx = fuzz_null::draw;
    t.read_pixels = fuzz_null::read;
    std::strcpy(t.device_name, "null");
    return t;
}
