// The Zip64 extra field of a zip's central directory entry, read the same
// way by every zip reader of the port (the updater's, the texture packs').
#pragma once
#include "pc_types.h"

// Fills each of the size, packed size and local-header offset that its
// header marks with all ones from the entry's Zip64 extra field (id 1), in
// the format's order. False when a marked field is missing from the extra
// data: the fields found before it are filled, the rest stay all ones.
inline bool pc_zip64_fields(const u8* extra, u32 extra_len, u64* size, u64* packed, u64* local) {
    auto le16 = [](const u8* p) { return static_cast<u32>(p[0] | p[1] << 8); };
    auto le64 = [](const u8* p) {
        u64 v = 0;
        for (s32 i = 7; i >= 0; i--) v = v << 8 | p[i];
        return v;
    };
    u64* wanted[3] = {size, packed, local};
    bool need = false;
    for (u64* w : wanted) need = need || *w == 0xFFFFFFFFu;
    if (!need) return true;
    for (u32 at = 0; at + 4 <= extra_len;) {
        const u32 id = le16(extra + at), n = le16(extra + at + 2);
        if (n > extra_len - at - 4) return false;
        if (id == 0x0001) {
            const u8* p = extra + at + 4;
            u32 left = n;
            for (u64* w : wanted) {
                if (*w != 0xFFFFFFFFu) continue;
                if (left < 8) return false;
                *w = le64(p);
                p += 8;
                left -= 8;
            }
            return true;
        }
        at += 4 + n;
    }
    return false;
}
