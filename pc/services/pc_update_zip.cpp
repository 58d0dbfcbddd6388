// The update package: every file of a zip held in memory, checked against
// its CRC-32, and the safe path of an entry inside the program's folder.
// Archives that outside tools write in the Zip64 form (Info-ZIP's -fz, and
// any archive past 65,535 entries or 4 GiB) are read through their Zip64
// end record and the Zip64 extra field of each entry.
#include "pc_ko_codec.h"
#include "pc_update_formats.h"
#include "pc_zip64.h"

#include <cstdlib>
#include <cstring>

namespace {

// Walks a zip archive from its end record through its central directory and hands each unpacked
// file to a callback, one at a time. Offsets and lengths read from the archive are compared with
// the bytes that remain before they are followed, and a broken rule ends the walk through refuse.
// A separate function turns an entry's name into a path without its top folder. The two share no
// state and don't call each other.
inline u32 le16(const u8* p) { return p[0] | p[1] << 8; }
// The top byte is widened first because shifting a value of 128 or more left by 24 would overflow
// a signed int.
inline u32 le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }
inline u64 le64(const u8* p) { return le32(p) | static_cast<u64>(le32(p + 4)) << 32; }

const char* const kDamaged = "the zip is damaged";

s32 refuse(const char** why, const char* text) {
    if (why) *why = text;
    return -1;
}

}  // namespace

// Returns the number of files, or -1. Entries are checked as they are reached, so fn may already
// have received earlier files when a later one is refused.
s32 pc_update_zip_foreach(const u8* zip, size_t length, PCUpdateZipFn fn, void* user, u64 max_entry,
                          u64 max_total, const char** why) {
    if (why) *why = nullptr;
    if (!zip || length <= 21) return refuse(why, kDamaged);
    // The end record: a comment of up to 65,535 bytes may follow it.
    size_t end = 0;
    bool found = false;
    // Searches backwards, down to 22 + 65,535 = 65,557 bytes from the end. The break at 0 keeps
    // the unsigned index from wrapping.
    for (size_t at = length - 22;; at--) {
        if (length - at > 65557) break;
        if (le32(zip + at) == 0x06054B50) {
            end = at;
            found = true;
            break;
        }
        if (at == 0) break;
    }
    if (!found) return refuse(why, kDamaged);
    u64 entries = le16(zip + end + 10);
    u64 at = le32(zip + end + 16);
    // A Zip64 locator right before the end record points to the Zip64 end
    // record, which holds the real count and offset.
    if (end >= 20 && le32(zip + end - 20) == 0x07064B50) {
        const u8* loc = zip + end - 20;
        const u64 rec = le64(loc + 8);
        if (le32(loc + 4) != 0 || le32(loc + 16) > 1) return refuse(why, "the zip spans several disks");
        // Comparing rec first keeps the subtraction from wrapping; 56 is the record's fixed size.
        if (rec > end - 20 || end - 20 - rec < 56 || le32(zip + rec) != 0x06064B50) return refuse(why, kDamaged);
        entries = le64(zip + rec + 32);
        at = le64(zip + rec + 48);
    } else if (le16(zip + end + 4) != 0 || le16(zip + end + 6) != 0) {
        return refuse(why, "the zip spans several disks");
    }
    s32 files = 0;
    u64 total = 0;
    for (u64 e = 0; e < entries; e++) {
        if (at > length || length - at < 46) return refuse(why, kDamaged);
        const u8* h = zip + at;
        if (le32(h) != 0x02014B50) return refuse(why, kDamaged);
        const u32 name_len = le16(h + 28);
        const u32 extra_len = le16(h + 30);
        if (name_len < 1 || name_len > 511 || length - at - 46 < name_len) return refuse(why, kDamaged);
        if (length - at - 46 - name_len < extra_len) return refuse(why, kDamaged);
        char name[512];
        memcpy(name, h + 46, name_len);
        name[name_len] = 0;
        const u32 flags = le16(h + 8);
        const u32 method = le16(h + 10);
        const u32 crc = le32(h + 16);
        u64 packed = le32(h + 20);
        u64 size = le32(h + 24);
        u64 local = le32(h + 42);
        if (!pc_zip64_fields(h + 46 + name_len, extra_len, &size, &packed, &local)) return refuse(why, kDamaged);
        // Advances before the folder test, so that continue still moves on. An overlong comment is
        // caught by the next entry's bounds check.
        at += 46ull + name_len + extra_len + le16(h + 32);
        if (name[name_len - 1] == '/') continue;
        if (flags & 1) return refuse(why, "the zip is encrypted");
        if (method != 0 && method != 8) return refuse(why, "the zip uses a compression this program cannot read");
        if (local > length || length - local < 30 || le32(zip + local) != 0x04034B50) return refuse(why, kDamaged);
        // The local header has its own name and extra lengths, which may differ from the
        // directory's. With local 100, a 9-byte name and no extra field, data starts at 139.
        const u64 data = local + 30 + le16(zip + local + 26) + le16(zip + local + 28);
        if (data > length || length - data < packed) return refuse(why, kDamaged);
        // total never exceeds max_total, so the subtraction cannot wrap: with a limit of 100 and
        // 60 used, a size of 41 is refused before anything is allocated.
        if (size > max_entry || size > max_total - total) return refuse(why, "a file in the zip is too big");
        total += size;
        // malloc(0) may return null, which would look like exhausted memory for an empty file.
        u8* out = static_cast<u8*>(malloc(size ? size : 1));
        if (!out) return refuse(why, "out of memory");
        bool ok;
        if (method == 8) {
            ok = ko_inflate(zip + data, packed, out, size);
        } else {
            // Equal sizes keep the copy inside the packed range checked above.
            ok = packed == size;
            if (ok) memcpy(out, zip + data, size);
        }
        if (!ok || ko_crc32(0, out, size) != crc) {
            free(out);
            return refuse(why, kDamaged);
        }
        // The buffer is freed right after the call, so fn must copy what it keeps. A null fn just
        // checks and counts.
        const s32 go_on = fn ? fn(user, name, out, size) : 1;
        free(out);
        // A stop by fn leaves why null, which tells it from a refusal.
        if (!go_on) return -1;
        files++;
    }
    return files;
}

// Drops the first folder: "pkg/fonts/a.ttf" gives "fonts/a.ttf". A name without a folder is
// refused, and out is written only on success.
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
        // Catches both doubled and trailing slashes, as in "pkg/a//b" and "pkg/a/".
        if (len == 0) return false;
        if ((len == 1 && c[0] == '.') || (len == 2 && c[0] == '.' && c[1] == '.')) return false;
        if (!e) break;
        c = e + 1;
    }
    memcpy(out, path, n + 1);
    return true;
}
