// Reads the Korean font's glyphs out of the message data in ARAM.
#include "pc_ko_glyphs_hooks.h"

#include "Kervane/kervwrap.h"
#include "pc_ko_charset.h"

#include <cstring>

namespace {

// The message data that holds the Korean font and where the font begins in
// it.
constexpr s32 kFontResource = 68;
constexpr u32 kFontOffset = 3352448;
constexpr u32 kGlyphBytes = PC_KO_GLYPH_BYTES;

}  // namespace

void pc_ko_glyph_read(s32 glyph, u8* out) {
    memset(out, 0, kGlyphBytes);
    if (glyph < 0 || glyph >= KO_GLYPH_COUNT) return;
    const u32 base = ZW_GetAramAddress(kFontResource);
    const u64 at = kFontOffset + static_cast<u64>(glyph) * kGlyphBytes;
    if (base == 0 || at + kGlyphBytes > ZW_GetResSizeFileNo(kFontResource)) return;
    // The ARAM transfer takes 32-byte aligned addresses only (it refuses
    // others and leaves the glyph blank), wherever the caller's buffer is.
    alignas(32) u8 image[kGlyphBytes];
    _ZW_GetResourceAram(base + static_cast<u32>(at), image, kGlyphBytes);
    memcpy(out, image, kGlyphBytes);
}
