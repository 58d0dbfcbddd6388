// One entry out of a zip archive held in memory, and the two keys a patch
// manifest needs from its JSON text.
#include "pc_ko_codec.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

inline u32 le16(const u8* p) { return p[0] | p[1] << 8; }
// The top byte is cast first because shifting a promoted int into its sign bit is a problem that
// u32 does not have.
inline u32 le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

// An empty suffix matches every name. The casts keep bytes above 0x7F within the range tolower
// accepts.
bool ends_with_nocase(const u8* name, size_t n, const char* suffix) {
    const size_t s = strlen(suffix);
    if (s > n) return false;
    for (size_t i = 0; i < s; i++) {
        if (tolower(name[n - s + i]) != tolower(static_cast<u8>(suffix[i]))) return false;
    }
    return true;
}

// Position just past the value's colon of the first member named key, or null.
const char* find_key(const char* text, const char* key) {
    // Steps over whole strings, so an escaped quote cannot end one early. A string equal to key
    // counts only if a colon follows: in {"a":"b","b":"x"} the first "b" is a value and is passed
    // over. Nesting is not tracked, so a member at any depth can match.
    const size_t klen = strlen(key);
    const char* p = text;
    for (;;) {
        p = strchr(p, '"');
        if (!p) return nullptr;
        const char* start = ++p;
        while (*p && *p != '"') {
            if (*p == '\\') {
                p++;
                if (!*p) return nullptr;
            }
            p++;
        }
        if (!*p) return nullptr;
        const bool equal = static_cast<size_t>(p - start) == klen && memcmp(start, key, klen) == 0;
        p++;
        if (!equal) continue;
        const char* q = p;
        while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n') q++;
        if (*q != ':') continue;
        q++;
        while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n') q++;
        return q;
    }
}

}  // namespace

// Returns a malloc'd buffer that the caller must free, or null on any failure, with out_length
// then 0. The result has been checked against the archive's CRC.
u8* ko_zip_extract(const u8* zip, size_t zip_length, const char* suffix, size_t* out_length, char* name,
                   size_t name_room, size_t max_size) {
    if (out_length) *out_length = 0;
    if (!zip || zip_length <= 21) return nullptr;
    if (!suffix) suffix = "";
    // The end record with a comment of up to 65,535 bytes.
    size_t end = SIZE_MAX;
    const size_t lowest = zip_length > 65558 ? zip_length - 65558 : 0;
    // Searches backwards from the last place where the 22-byte record fits. The length check above
    // keeps this start from wrapping, and the exit test sits in the body because an unsigned at
    // could not go below a lowest of 0.
    for (size_t at = zip_length - 22;; at--) {
        if (le32(zip + at) == 0x06054B50) {
            end = at;
            break;
        }
        if (at == lowest) break;
    }
    if (end == SIZE_MAX) return nullptr;
    const u32 entries = le16(zip + end + 10);
    u64 at = le32(zip + end + 16);
    for (u32 e = 0; e < entries; e++) {
        if (at > zip_length || zip_length - at < 46) return nullptr;
        const u8* h = zip + at;
        if (le32(h) != 0x02014B50) return nullptr;
        const u32 name_len = le16(h + 28);
        if (zip_length - at - 46 < name_len) return nullptr;
        const u8* entry_name = h + 46;
        if (!ends_with_nocase(entry_name, name_len, suffix)) {
            // Steps over the fixed 46 bytes, the name, the extra field and the comment. at is 64
            // bits wide, so the sum cannot wrap before the next bounds check.
            at += 46ull + name_len + le16(h + 30) + le16(h + 32);
            continue;
        }
        // The first matching entry is the only one tried.
        const u32 method = le16(h + 10);
        // The CRC and sizes come from the central directory, as a local header may leave them zero
        // when a data descriptor follows the data.
        const u32 crc = le32(h + 16);
        const u64 packed = le32(h + 20);
        const u64 size = le32(h + 24);
        const u64 local = le32(h + 42);
        if (local > zip_length || zip_length - local < 30 || le32(zip + local) != 0x04034B50) return nullptr;
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the central one.
        const u64 data = local + 30 + le16(zip + local + 26) + le16(zip + local + 28);
        if (data > zip_length || zip_length - data < packed) return nullptr;
        if (method != 0 && method != 8) return nullptr;
        if (method == 0 && packed != size) return nullptr;
        if (size > max_size) return nullptr;
        // At least one byte is requested, so an empty entry still returns a non-null pointer.
        u8* out = static_cast<u8*>(malloc(size ? size : 1));
        if (!out) return nullptr;
        const bool ok = method == 0 ? (memcpy(out, zip + data, size), true) : ko_inflate(zip + data, packed, out, size);
        if (!ok || ko_crc32(0, out, size) != crc) {
            free(out);
            return nullptr;
        }
        if (name && name_room) {
            size_t n = name_len < name_room - 1 ? name_len : name_room - 1;
            memcpy(name, entry_name, n);
            if (n < name_len) n = pc_utf8_whole(name, n);
            name[n] = 0;
        }
        if (out_length) *out_length = size;
        return out;
    }
    return nullptr;
}

bool ko_json_string(const char* text, const char* key, char* out, size_t room) {
    if (!text || !key || !out || room == 0) return false;
    const char* v = find_key(text, key);
    if (!v || *v != '"') return false;
    v++;
    // Find the closing quote first, so nothing is copied for an open string.
    const char* p = v;
    while (*p && *p != '"') {
        if (*p == '\\' && p[1]) p++;
        p++;
    }
    if (*p != '"') return false;
    size_t n = 0;
    bool cut = false;
    for (p = v; *p != '"'; p++) {
        char c = *p;
        if (c == '\\') {
            const char next = p[1];
            if (next == '"' || next == '\\') {
                c = next;
                p++;
            } else {
                if (n + 1 < room) out[n++] = c; else cut = true;
                c = next;
                p++;
            }
        }
        if (n + 1 < room) out[n++] = c; else cut = true;
    }
    // A cut can fall inside a multi-byte character, so the broken tail is removed before
    // terminating.
    if (cut) n = pc_utf8_whole(out, n);
    out[n] = 0;
    return true;
}

// Accepts only a value that starts with a digit, so quoted and negative numbers fail. Reading
// stops at the first other character: 12.5 gives 12.
bool ko_json_u64(const char* text, const char* key, u64* out) {
    if (!text || !key || !out) return false;
    const char* v = find_key(text, key);
    if (!v || !isdigit(static_cast<u8>(*v))) return false;
    u64 value = 0;
    for (; isdigit(static_cast<u8>(*v)); v++) {
        const u64 digit = static_cast<u64>(*v - '0');
        // Sticks at UINT64_MAX instead of wrapping: 18446744073709551616 is capped at its last
        // digit, and further digits leave it there.
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    }
    *out = value;
    return true;
}

// Returns the length without an unfinished last character. For "ab" followed by 0xE2 0x82, the
// lead byte is found 2 back but needs 3 bytes, so 4 becomes 2.
size_t pc_utf8_whole(const char* s, size_t n) {
    // Look back at most three bytes for the lead byte of the last sequence.
    for (size_t back = 1; back <= 4 && back <= n; back++) {
        const u8 c = static_cast<u8>(s[n - back]);
        if (c < 0x80) return n;               // plain ASCII: nothing open
        if ((c & 0xC0) == 0x80) continue;     // continuation byte
        const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return back >= need ? n : n - back;
    }
    // Reached when n is 0 or no lead byte turns up within four bytes; the length is then left
    // alone.
    return n;
}
