// CRC-32 of zip and zlib (reflected polynomial 0xEDB88320), slicing by eight.
#include "pc_ko_codec.h"

#include <cstring>
#include <mutex>

namespace {

u32 s_table[8][256];
std::once_flag s_once;

void build_table() {
    for (u32 i = 0; i < 256; i++) {
        u32 c = i;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        s_table[0][i] = c;
    }
    // Entry t is the effect of a byte followed by t zero bytes, each derived from the entry
    // before, so s_table[0] must be complete first.
    for (u32 i = 0; i < 256; i++) {
        for (int t = 1; t < 8; t++) s_table[t][i] = (s_table[t - 1][i] >> 8) ^ s_table[0][s_table[t - 1][i] & 0xFF];
    }
}

}  // namespace

u32 ko_crc32(u32 previous, const void* data, size_t length) {
    std::call_once(s_once, build_table);
    const u8* p = static_cast<const u8*>(data);
    // Undoes the final inversion, so a result can be passed back as previous to continue over the
    // next piece; start with 0.
    u32 c = ~previous;
    while (length >= 8) {
        u32 lo, hi;
        memcpy(&lo, p, 4);
        memcpy(&hi, p + 4, 4);
        // The running value belongs to the first four bytes, which lo holds in its low-to-high
        // order on a little-endian host. The earliest byte has seven behind it and so uses table
        // 7.
        lo ^= c;
        c = s_table[7][lo & 0xFF] ^ s_table[6][(lo >> 8) & 0xFF] ^ s_table[5][(lo >> 16) & 0xFF] ^ s_table[4][lo >> 24] ^
            s_table[3][hi & 0xFF] ^ s_table[2][(hi >> 8) & 0xFF] ^ s_table[1][(hi >> 16) & 0xFF] ^ s_table[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    while (length--) c = s_table[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}
