// The pictures a card file shows in the card directory: a banner or icon
// texture resource of the disc copied, frames first and its palette after
// them, into the file's buffer.
#include "m_card_work.h"

#include "Kervane/kervwrap.h"
#include "frame/brevik.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cstring>

namespace {

// Where the texture's header keeps its image data and its palette.
constexpr u32 kHeaderSize = 32;
constexpr u32 kImageOffsetAt = 28;
constexpr u32 kPaletteOffsetAt = 12;
// Far above any banner or icon (a passport's eight frames are 8 KiB): a
// larger size is not a card picture, and its rounding could overflow.
constexpr u32 kLargest = 0x100000;

u32 big_u32(const u8* p) {
    return (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) | p[3];
}

// Says once per resource why it left a file's picture blank: a short or
// absent resource is a disc that does not hold what the game expects.
void report_once(s32 resource, const char* why) {
    static u8 said[ZW_ARAM_RESOURCE_COUNT];
    if (resource >= 0 && resource < ZW_ARAM_RESOURCE_COUNT) {
        if (said[resource]) return;
        said[resource] = 1;
    }
    pc_log("[PC] card picture: resource %d %s: left blank\n", static_cast<int>(resource), why);
}

}  // namespace

u8* mCD_set_bti_data(u8* dst, s32 resource, u32 image_size, s32 frames, u32 palette_size, s32 random) {
    if (dst == nullptr || frames < 0) return dst;
    const u32 address = ZW_GetAramAddress(resource);
    const u32 size = ZW_GetResSizeFileNo(resource);
    if (address == 0 || size == 0) {
        report_once(resource, "is not on the disc");
        return dst;
    }
    if (size > kLargest) {
        report_once(resource, "is too large for a card picture");
        return dst;
    }
    const u32 stored = (size + 31) & ~31u;
    const u32 length = stored + palette_size;
    u8* buf = static_cast<u8*>(brevik_malloc_align(length, 32));
    if (buf == nullptr) return dst;
    std::memset(buf, 0, length);
    _ZW_GetResourceAram(address, buf, stored);
    // The offsets come from the disc: every span read must lie inside the
    // resource, or the picture is left as it was.
    const u32 image = size >= kHeaderSize ? big_u32(buf + kImageOffsetAt) : 0;
    const u32 palette = size >= kHeaderSize ? big_u32(buf + kPaletteOffsetAt) : 0;
    const u32 images = random ? 2 : static_cast<u32>(frames);
    const u64 image_end = static_cast<u64>(image) + static_cast<u64>(images) * image_size;
    const u64 palette_end = static_cast<u64>(palette) + palette_size;
    if (size < kHeaderSize || image_end > size || palette_end > size) {
        report_once(resource, "holds a picture that runs past its end");
        brevik_free(buf);
        return dst;
    }
    // With the random flag every frame is the first image but one, which
    // shows the second: the one written when `second` frames remain after it.
    const s32 second = random ? static_cast<s32>(fqrand() * static_cast<f32>(frames)) : -1;
    for (s32 k = 0; k < frames; k++) {
        u32 from = image + static_cast<u32>(k) * image_size;
        if (random) from = image + (frames - 1 - k == second ? image_size : 0);
        std::memcpy(dst, buf + from, image_size);
        dst += image_size;
    }
    std::memcpy(dst, buf + palette, palette_size);
    dst += palette_size;
    brevik_free(buf);
    return dst;
}
