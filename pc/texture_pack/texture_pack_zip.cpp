// Zip files read in place: the central directory walk and one entry at a
// time, zip64 archives too (the end record's locator and the entries'
// extra fields). Packs are downloaded files, so every field is checked
// against the file before it is used, in 64-bit arithmetic.
#include "texture_pack_internal.h"
#include "pc_ko_codec.h"
#include "pc_zip64.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>



namespace {

constexpr u32 kEndSig = 0x06054B50;
constexpr u32 kCentralSig = 0x02014B50;
constexpr u32 kLocalSig = 0x04034B50;
constexpr u64 kEndRecord = 22;
constexpr u64 kCentralHeader = 46;
constexpr u64 kLocalHeader = 30;
constexpr u64 kMaxTail = 65557;  // the end record and the longest comment
constexpr u32 kZip64LocatorSig = 0x07064B50;
constexpr u32 kZip64EndSig = 0x06064B50;
constexpr u64 kZip64Locator = 20;
constexpr u64 kZip64EndRecord = 56;
constexpr u64 kSaturated = 0xFFFFFFFFu;
// A directory is about 80 bytes an entry: this takes millions of entries
// and refuses a size a lying record claims before anything is allocated.
constexpr u64 kMaxDirectory = 256ull << 20;

u16 le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }
u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
u64 le64(const u8* p) { return (u64)le32(p) | (u64)le32(p + 4) << 32; }

s64 file_size(FILE* f) {
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return (s64)st.st_size;
}

bool read_at(FILE* f, u64 offset, void* dst, u64 n) {
    if (offset > (u64)INT64_MAX) return false;
    if (fseeko(f, (off_t)offset, SEEK_SET) != 0) return false;
    return n == 0 || std::fread(dst, 1, (size_t)n, f) == n;
}

}  // namespace

s32 pc_tp_zip_walk(FILE* f, PCTpZipEntryFn fn, void* ctx, const char** why) {
    const char* unused = nullptr;
    const char*& reason = why ? *why : unused;
    reason = nullptr;
    if (!f) return reason = "it cannot be read", 0;
    const s64 size = file_size(f);
    if (size < (s64)kEndRecord) return reason = "it is too short for a zip", 0;
    const u64 fsize = (u64)size;
    const u64 tail_len = fsize < kMaxTail ? fsize : kMaxTail;
    std::vector<u8> tail((size_t)tail_len);
    if (!read_at(f, fsize - tail_len, tail.data(), tail_len)) return reason = "it cannot be read", 0;

    // The last end record that fits whole.
    s64 at = -1;
    for (s64 i = (s64)tail_len - (s64)kEndRecord; i >= 0; i--) {
        if (le32(&tail[(size_t)i]) == kEndSig) {
            at = i;
            break;
        }
    }
    if (at < 0) return reason = "it has no end of central directory (not a zip)", 0;
    const u8* end = &tail[(size_t)at];
    u64 total = le16(end + 10);
    u64 dir_size = le32(end + 12);
    u64 dir_offset = le32(end + 16);

    // A zip64 archive (more than 65,535 entries, past 4 GiB, or written so
    // on purpose) puts a locator just before the end record; the real counts
    // and offsets are in the zip64 end record it points at.
    const u64 end_pos = fsize - tail_len + (u64)at;
    u8 loc[kZip64Locator];
    if (end_pos >= kZip64Locator && read_at(f, end_pos - kZip64Locator, loc, kZip64Locator) &&
        le32(loc) == kZip64LocatorSig) {
        const u64 rec_at = le64(loc + 8);
        u8 rec[kZip64EndRecord];
        if (rec_at > end_pos - kZip64Locator || end_pos - kZip64Locator - rec_at < kZip64EndRecord ||
            !read_at(f, rec_at, rec, kZip64EndRecord) || le32(rec) != kZip64EndSig)
            return reason = "its zip64 end record is missing or damaged", 0;
        total = le64(rec + 32);
        dir_size = le64(rec + 40);
        dir_offset = le64(rec + 48);
    }
    if (dir_offset > fsize || dir_size > fsize - dir_offset)
        return reason = "its central directory lies past the end of the file", 0;
    if (dir_size > kMaxDirectory) return reason = "its central directory is too large", 0;
    std::vector<u8> dir((size_t)dir_size);
    if (!read_at(f, dir_offset, dir.data(), dir_size)) return reason = "its central directory cannot be read", 0;

    if (total == 0 || dir_size < kCentralHeader) return 1;
    u64 pos = 0;
    char name[PC_TP_MAX_ZIP_NAME + 1];
    for (u64 n = 0; n < total && pos + kCentralHeader <= dir_size; n++) {
        const u8* h = &dir[(size_t)pos];
        if (le32(h) != kCentralSig) break;
        const u32 method = le16(h + 10);
        u64 comp = le32(h + 20);
        u64 uncomp = le32(h + 24);
        const u64 name_len = le16(h + 28);
        const u64 extra_len = le16(h + 30);
        const u64 comment_len = le16(h + 32);
        u64 local = le32(h + 42);
        if (pos + kCentralHeader + name_len > dir_size) break;
        // The real values of the saturated fields are in the Zip64 extra
        // field. One that is not there stays saturated, which the readers
        // refuse as too large.
        const u64 extra_at = pos + kCentralHeader + name_len;
        const u64 extra_in = extra_len < dir_size - extra_at ? extra_len : dir_size - extra_at;
        pc_zip64_fields(dir.data() + extra_at, (u32)extra_in, &uncomp, &comp, &local);
        const u64 keep = name_len < (u64)PC_TP_MAX_ZIP_NAME ? name_len : (u64)PC_TP_MAX_ZIP_NAME;
        std::memcpy(name, h + kCentralHeader, (size_t)keep);
        name[keep] = '\0';
        // Sizes past 32 bits stay saturated: no entry that large is read.
        fn(ctx, name, local, (u32)(comp < kSaturated ? comp : kSaturated),
           (u32)(uncomp < kSaturated ? uncomp : kSaturated), method);
        pos += kCentralHeader + name_len + extra_len + comment_len;
    }
    return 1;
}

u8* pc_tp_zip_read(FILE* f, u64 local_offset, u32 comp_size, u32 uncomp_size, u32 method) {
    if (!f) return nullptr;
    // Nothing above the loose-file limit is allocated or inflated, so a
    // small entry that claims a huge size cannot take the memory.
    if (uncomp_size == 0 || uncomp_size > (u32)PC_TP_MAX_FILE) return nullptr;
    if (method != 0 && method != 8) return nullptr;
    if (method == 0 && comp_size != uncomp_size) return nullptr;
    const s64 size = file_size(f);
    if (size < 0) return nullptr;
    const u64 fsize = (u64)size;
    u8 h[kLocalHeader];
    if (local_offset > fsize || fsize - local_offset < kLocalHeader || !read_at(f, local_offset, h, kLocalHeader)) return nullptr;
    if (le32(h) != kLocalSig) return nullptr;
    const u64 data_at = local_offset + kLocalHeader + le16(h + 26) + le16(h + 28);
    if (data_at + comp_size > fsize) return nullptr;

    u8* out = static_cast<u8*>(std::malloc(uncomp_size));
    if (!out) return nullptr;
    if (method == 0) {
        if (read_at(f, data_at, out, comp_size)) return out;
        std::free(out);
        return nullptr;
    }
    u8* comp = static_cast<u8*>(std::malloc(comp_size ? comp_size : 1));
    const bool ok = comp && read_at(f, data_at, comp, comp_size) && ko_inflate(comp, comp_size, out, uncomp_size);
    std::free(comp);
    if (ok) return out;
    std::free(out);
    return nullptr;
}
