// The update package: every file of a zip held in memory, checked against
// its CRC-32, and the safe path of an entry inside the program's folder.
#include "pc_ko_codec.h"
#include "pc_update_formats.h"

#include <cstdlib>
#include <cstring>

namespace {

inline u32 le16(const u8* p) { return p[0] | p[1] << 8; }
inline u32 le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

}  // namespace

s32 pc_update_zip_foreach(const u8* zip, size_t length, PCUpdateZipFn fn, void* user, u64 max_entry,
                          u64 max_total) {
    if (!zip || length <= 21) return -1;
    // The end record: a comment of up to 65,535 bytes may follow it.
    size_t end = 0;
    bool found = false;
    for (size_t at = length - 22;; at--) {
        if (length - at > 65557) break;
        if (le32(zip + at) == 0x06054B50) {
            end = at;
            found = true;
            break;
        }
        if (at == 0) break;
    }
    if (!found) return -1;
    const u32 entries = le16(zip + end + 10);
    u64 at = le32(zip + end + 16);
    s32 files = 0;
    u64 total = 0;
    for (u32 e = 0; e < entries; e++) {
        if (at > length || length - at < 46) return -1;
        const u8* h = zip + at;
        if (le32(h) != 0x02014B50) return -1;
        const u32 name_len = le16(h + 28);
        if (name_len < 1 || name_len > 511 || length - at - 46 < name_len) return -1;
        char name[512];
        memcpy(name, h + 46, name_len);
        name[name_len] = 0;
        const u32 method = le16(h + 10);
        const u32 crc = le32(h + 16);
        const u64 packed = le32(h + 20);
        const u64 size = le32(h + 24);
        const u64 local = le32(h + 42);
        at += 46ull + name_len + le16(h + 30) + le16(h + 32);
        if (name[name_len - 1] == '/') continue;
        if (local > length || length - local < 30 || le32(zip + local) != 0x04034B50) return -1;
        const u64 data = local + 30 + le16(zip + local + 26) + le16(zip + local + 28);
        if (data > length || length - data < packed) return -1;
        if (method != 0 && method != 8) return -1;
        if (size > max_entry || size > max_total - total) return -1;
        total += size;
        u8* out = static_cast<u8*>(malloc(size ? size : 1));
        if (!out) return -1;
        bool ok;
        if (method == 8) {
            ok = ko_inflate(zip + data, packed, out, size);
        } else {
            ok = packed == size;
            if (ok) memcpy(out, zip + data, size);
        }
        if (!ok || ko_crc32(0, out, size) != crc) {
            free(out);
            return -1;
        }
        const s32 go_on = fn ? fn(user, name, out, size) : 1;
        free(out);
        if (!go_on) return -1;
        files++;
    }
    return files;
}

bool pc_update_entry_path(const char* name, char* out, size_t size) {
    if (!name || !out || size == 0) return false;
    if (strchr(name, '\\') || strchr(name, ':')) return false;
    const char* slash = strchr(name, '/');
    if (!slash || slash == name) return false;
    const char* path = slash + 1;
    const size_t n = strlen(path);
    if (n == 0 || path[0] == '/' || n + 1 > size) return false;
    for (const char* c = path;;) {
        const char* e = strchr(c, '/');
        const size_t len = e ? static_cast<size_t>(e - c) : strlen(c);
        if (len == 0) return false;
        if ((len == 1 && c[0] == '.') || (len == 2 && c[0] == '.' && c[1] == '.')) return false;
        if (!e) break;
        c = e + 1;
    }
    memcpy(out, path, n + 1);
    return true;
}
