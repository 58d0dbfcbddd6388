// Korean mode: the translated disc carries a patched main data module whose
// data section and added eighth section hold the Korean texts and tables.
// At start-up the module is read once; in Korean mode the game's modules
// fetch their texts and data through these hooks, which answer the caller's
// own (Japanese) value otherwise. The module is disc data: every offset in
// it is checked before it is followed.
#include "pc_main.h"
#include "pc_port_services.h"
#include "pc_disc.h"
#include "pc_ko_charset.h"
#include "pc_ko_mode_internal.h"
#include "pc_ko_glyphs_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Detects the patched module, keeps copies of its data and added sections, and answers lookups
// from them. Start-up checks the section table, copies the font offsets and both sections, then
// walks the relocations to build a sorted list of which position in the data section points where.
// The lookups search that list and return pointers into the copies, or the caller's fallback.
// Korean mode can be on without the copies; then the font offsets still work while texts and data
// stay the caller's own. Pointers handed out last until the copies are freed by a reset or another
// start-up.
s32 g_pc_ko_mode = 0;

namespace {

constexpr u64 kMinModule = 64;
constexpr u32 kDataSection = 5;
constexpr u32 kPatchSection = 7;
// The end of the 256 font offsets: 32192 + 256 = 32448.
constexpr u64 kMinDataSection = 32448;
constexpr u64 kFontOffsetAt = 32192;
constexpr u64 kMinPatchSection = 56486;

// One pointer of the data section: where it stands, and the section and offset it points to.
struct KoDataRedirect {
    u32 position;
    u32 section;
    u32 offset;
};

u8* s_s7 = nullptr;
u32 s_s7_size = 0;
u8* s_rel_data = nullptr;
u32 s_rel_data_size = 0;
KoDataRedirect* s_redirects = nullptr;
s32 s_redirect_count = 0;
s32 s_redirect_room = 0;
// Held apart from the section copies, so it stays filled when those are refused or freed for lack
// of memory.
u8 s_font_offset[256];

u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
u16 be16(const u8* p) { return static_cast<u16>(p[0] << 8 | p[1]); }

// True when [offset, offset + length) lies inside size bytes.
bool inside(u64 offset, u64 length, u64 size) { return offset <= size && length <= size - offset; }

// Pointers and sizes are cleared together, because the lookups test both and a second call must
// find nothing to free.
void free_copies(void) {
    free(s_s7);
    free(s_rel_data);
    free(s_redirects);
    s_s7 = s_rel_data = nullptr;
    s_redirects = nullptr;
    s_s7_size = s_rel_data_size = 0;
    s_redirect_count = s_redirect_room = 0;
}

u8* copy_of(const u8* data, u64 size) {
    u8* out = static_cast<u8*>(malloc(size ? size : 1));
    if (out != nullptr) memcpy(out, data, size);
    return out;
}

// False means only that memory ran out, which makes start-up drop the copies; a refused entry
// still returns true so the scan goes on.
bool add_redirect(u32 position, u32 section, u32 offset) {
    if (s_redirect_count > 0 && position <= s_redirects[s_redirect_count - 1].position) {
        // The lookups search the list: an entry out of order is refused.
        printf("[PC] Korean patch: relocation at %u out of order, left out\n", position);
        return true;
    }
    if (s_redirect_count == s_redirect_room) {
        const s32 room = s_redirect_room == 0 ? 1024 : s_redirect_room * 2;
        void* grown = realloc(s_redirects, static_cast<size_t>(room) * sizeof(KoDataRedirect));
        // A failed realloc leaves the old list in place, and free_copies releases it later.
        if (grown == nullptr) return false;
        s_redirects = static_cast<KoDataRedirect*>(grown);
        s_redirect_room = room;
    }
    s_redirects[s_redirect_count++] = {position, section, offset};
    return true;
}

// The module's own relocations of the data section into sections 5 and 7.
bool scan_relocations(const u8* data, u64 size) {
    const u32 own_id = be32(data);
    const u64 imports = be32(data + 40);
    const u64 import_size = be32(data + 44);
    for (u64 at = 0; at + 8 <= import_size; at += 8) {
        if (!inside(imports + at, 8, size)) break;
        const u8* entry = data + imports + at;
        // Import entries for other modules are passed over; only pointers from this module into
        // itself can be answered from the copies.
        if (be32(entry) != own_id) continue;
        u64 pos = 0;
        u32 section = 0;
        // Each relocation has 8 bytes: a 16-bit distance from the one before, a type, a target
        // section and a target offset.
        for (u64 r = be32(entry + 4); inside(r, 8, size); r += 8) {
            const u8* rel = data + r;
            const u8 type = rel[2];
            if (type == 203) break;
            if (type == 202) {
                // Type 202 names the section being patched and starts its positions again from 0;
                // type 203 ends the list.
                section = rel[3];
                pos = 0;
                continue;
            }
            // The distance counts for skipped types too, or later positions would be wrong:
            // distances 8 and 4 give positions 8 and 12. The 64-bit sum does not wrap before the
            // range check.
            pos += be16(rel);
            if (type == 1 && section == kDataSection && (rel[3] == kDataSection || rel[3] == kPatchSection) &&
                pos <= 0xFFFFFFFFu && !add_redirect(static_cast<u32>(pos), rel[3], be32(rel + 4)))
                return false;
        }
    }
    return true;
}

// Binary search for an exact position; it relies on the strictly rising order that add_redirect
// keeps.
const KoDataRedirect* find_redirect(u32 position) {
    s32 lo = 0, hi = s_redirect_count - 1;
    while (lo <= hi) {
        const s32 mid = lo + (hi - lo) / 2;
        const u32 p = s_redirects[mid].position;
        if (p == position) return &s_redirects[mid];
        if (p < position)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

}  // namespace

void pc_ko_mode_reset(void) {
    free_copies();
    g_pc_ko_mode = 0;
    memset(s_font_offset, 0, sizeof(s_font_offset));
}

void pc_ko_init_module(const u8* data, u64 size) {
    // The glyph cache is emptied before any check, so this happens for an unpatched module too.
    pc_ko_glyphs_reset();
    if (data == nullptr || size < kMinModule) return;
    const u64 sections = be32(data + 12);
    const u64 table = be32(data + 16);
    // Section entries have 8 bytes, an offset and a size. Requiring more than seven sections makes
    // entries 5 and 7 readable.
    if (sections <= kPatchSection || !inside(table, sections * 8, size)) return;
    const u8* s5 = data + table + kDataSection * 8;
    const u8* s7 = data + table + kPatchSection * 8;
    // The low bit of a section's offset is a flag in the module format, not part of the address,
    // so it is masked off.
    const u64 s5_at = be32(s5) & ~1u, s5_size = be32(s5 + 4);
    const u64 s7_at = be32(s7) & ~1u, s7_size = be32(s7 + 4);
    if (s7_size == 0 || s5_size < kMinDataSection || !inside(s5_at, s5_size, size)) return;
    memcpy(s_font_offset, data + s5_at + kFontOffsetAt, sizeof(s_font_offset));
    // Copies from an earlier start-up go first, so a refused section cannot leave old texts in
    // use.
    free_copies();
    if (s7_size >= kMinPatchSection && inside(s7_at, s7_size, size)) {
        s_s7 = copy_of(data + s7_at, s7_size);
        s_rel_data = copy_of(data + s5_at, s5_size);
        s_s7_size = static_cast<u32>(s7_size);
        s_rel_data_size = static_cast<u32>(s5_size);
        // The texts and the redirects come as a whole: if one allocation fails, all are freed and
        // the lookups fall back.
        if (s_s7 == nullptr || s_rel_data == nullptr || !scan_relocations(data, size)) {
            free_copies();
            printf("[PC] Korean patch: out of memory, text features off\n");
        }
    } else {
        printf("[PC] Korean patch: unexpected code section size %u, text features off\n",
               static_cast<u32>(s7_size));
    }
    g_pc_ko_mode = 1;
    printf("[PC] Korean patch detected\n");
}

void pc_ko_init(void) {
    u32 size = 0;
    u8* data = static_cast<u8*>(pc_disc_load_file("vinerya.rel.szs", &size));
    if (data == nullptr) return;
    pc_ko_init_module(data, size);
    // The module can be freed at once because everything kept from it was copied.
    free(data);
}

s32 pc_ko_redirect_count(void) { return s_redirect_count; }

bool pc_ko_redirect_at(s32 i, u32* position, u32* section, u32* offset) {
    if (i < 0 || i >= s_redirect_count) return false;
    *position = s_redirects[i].position;
    *section = s_redirects[i].section;
    *offset = s_redirects[i].offset;
    return true;
}

s32 pc_ko_text_features(void) { return s_s7 != nullptr ? 1 : 0; }

// Vouches for the single byte at offset. A caller that reads further has to ask for its last byte
// as well, as the dictionary lookup does.
const u8* pc_ko_s7(u32 offset) { return s_s7 != nullptr && offset < s_s7_size ? s_s7 + offset : nullptr; }

u32 pc_ko_s7_size(void) { return s_s7_size; }

const char* pc_ko_patched_str(s32 offset, const char* def) {
    if (!g_pc_ko_mode || offset < 0) return def;
    const u8* p = pc_ko_s7(static_cast<u32>(offset));
    return p != nullptr ? reinterpret_cast<const char*>(p) : def;
}

// The fallback comes back when the mode is off, no pointer stands at this position, or its target
// lies outside the copies.
const void* pc_ko_data_ptr(u32 position, const void* fallback) {
    if (!g_pc_ko_mode) return fallback;
    const KoDataRedirect* r = find_redirect(position);
    if (r == nullptr) return fallback;
    if (r->section == kPatchSection && s_s7 != nullptr && r->offset < s_s7_size) return s_s7 + r->offset;
    if (r->section == kDataSection && s_rel_data != nullptr && r->offset < s_rel_data_size)
        return s_rel_data + r->offset;
    return fallback;
}

// The offset a data-section pointer leads to, wide enough to keep -1 apart from every 32-bit
// offset. pc_ko_redirect_strings takes it as its position and ignores a negative one.
s64 pc_ko_data_target(u32 position) {
    if (!g_pc_ko_mode) return -1;
    const KoDataRedirect* r = find_redirect(position);
    if (r == nullptr || r->section != kDataSection || r->offset >= s_rel_data_size) return -1;
    return r->offset;
}

// Limits a length to the bytes that can be read at text. The caller's own text is held to
// own_length, a pointer into a copy to that copy's end, and any other pointer gives 0: with 10
// bytes left, a length of 16 becomes 10.
u32 pc_ko_text_fit(const void* text, u32 length, const void* own, u32 own_length) {
    if (text == own) return length < own_length ? length : own_length;
    const u8* b = static_cast<const u8*>(text);
    u32 room = 0;
    if (b != nullptr && s_s7 != nullptr && b >= s_s7 && b < s_s7 + s_s7_size)
        room = static_cast<u32>(s_s7 + s_s7_size - b);
    else if (b != nullptr && s_rel_data != nullptr && b >= s_rel_data && b < s_rel_data + s_rel_data_size)
        room = static_cast<u32>(s_rel_data + s_rel_data_size - b);
    return length < room ? length : room;
}

u32 pc_ko_data_u32(u32 position, u32 fallback) {
    if (!g_pc_ko_mode || s_rel_data == nullptr || !inside(position, 4, s_rel_data_size)) return fallback;
    return be32(s_rel_data + position);
}

// Walks a table of pointer and length pairs in the data section. Stride is the caller's distance
// in bytes between entries and step the table's: position 1000 and step 8 put entry 2's pointer at
// 1016 and its length at 1020. Values without a replacement stay as they were.
void pc_ko_redirect_strings(const void** pointers, u32* lengths, s32 stride, s32 count, s64 position, s32 step) {
    if (position < 0 || pointers == nullptr || lengths == nullptr) return;
    u8* ptr_base = reinterpret_cast<u8*>(pointers);
    u8* len_base = reinterpret_cast<u8*>(lengths);
    for (s32 i = 0; i < count; i++) {
        const s64 at = position + static_cast<s64>(i) * step;
        if (at < 0 || at + 4 > 0xFFFFFFFFll) break;
        const void** p = reinterpret_cast<const void**>(ptr_base + static_cast<s64>(i) * stride);
        u32* len = reinterpret_cast<u32*>(len_base + static_cast<s64>(i) * stride);
        *p = pc_ko_data_ptr(static_cast<u32>(at), *p);
        *len = pc_ko_data_u32(static_cast<u32>(at + 4), *len);
    }
}

u8 pc_ko_font_offset(u16 code) { return s_font_offset[code & 0xFF]; }
