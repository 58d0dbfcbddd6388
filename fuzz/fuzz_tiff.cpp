// The TIFF reader on arbitrary bytes: a photo file from the SD card is
// outside input. The tags, the strip arrays and the texture conversion must
// stay inside the buffer whatever the offsets and counts say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Kervane/ZUtility/ZUTTiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (2u << 20)) return 0;
    // A copy of exactly the input's size, so that any read past it is seen.
    std::vector<u8> file(data, data + size);
    ZUTTiff t;
    if (t.getInfo(file.data(), static_cast<u32>(file.size()))) {
        for (s32 i = 0; i < t.getStripCount(); i++) {
            const u32 off = t.getStripOffset(i), n = t.getStripByteCount(i);
            if (off > file.size() || n > file.size() - off) __builtin_trap();
        }
        if (t.getComment() && t.getCommentLength() > 0) {
            volatile u8 last = t.getComment()[t.getCommentLength() - 1];
            (void)last;
        }
    }
    static std::vector<u8> texture(32 + 4 * 1024 * 1024);
    for (s32 format : {ZUTTiff::TEX_RGB565, ZUTTiff::TEX_RGBA8}) {
        const u32 n = ZUTTiff::convertTiffToTimg(file.data(), static_cast<u32>(file.size()), texture.data(),
                                                 static_cast<u32>(texture.size()), format);
        if (n > texture.size()) __builtin_trap();
    }
    return 0;
}
