// Byte-order fix-ups of game data, host copies of raw display lists, and the
// 32-bit handle table. Which of the game's objects are fixed up at boot is
// the game's list (frame/boot_fixups.cpp).
#include "pc_boot_fixup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void swap16_at(u8* p) {
    const u8 t = p[0];
    p[0] = p[1];
    p[1] = t;
}

void swap32_at(u8* p) {
    u32 v;
    memcpy(&v, p, 4);
    v = pc_bswap32(v);
    memcpy(p, &v, 4);
}

// A record layout: its size and the offsets of its 16- and 32-bit fields.
struct RecordLayout {
    u32 size;
    u8 half[6];
    u8 half_count;
    u8 word[3];
    u8 word_count;
};

const RecordLayout* layout_of(u32 kind) {
    static const RecordLayout rec24 = {24, {0, 16}, 2, {4, 8, 20}, 3};
    static const RecordLayout rec6 = {6, {0, 2}, 2, {}, 0};
    static const RecordLayout rec8_hi = {8, {4, 6}, 2, {}, 0};
    static const RecordLayout rec8_lo = {8, {0, 2}, 2, {}, 0};
    static const RecordLayout rec12 = {12, {0}, 1, {}, 0};
    static const RecordLayout rec16 = {16, {0, 2, 4, 6, 8, 10}, 6, {}, 0};
    switch (kind) {
    case PC_FIXUP_REC24: return &rec24;
    case PC_FIXUP_REC6: return &rec6;
    case PC_FIXUP_REC8_HI: return &rec8_hi;
    case PC_FIXUP_REC8_LO: return &rec8_lo;
    case PC_FIXUP_REC12: return &rec12;
    case PC_FIXUP_REC16: return &rec16;
    default: return nullptr;
    }
}

// The list-end command's opcode (the first word's top byte).
constexpr u8 kEndList = 0xDF;

struct RawDL {
    const u8* source;
    u32 length;
    u8* host;
};

RawDL raw_dls[PC_RAW_DL_MAX];
s32 raw_dl_count = 0;

void register_raw_dl(const u8* source, u32 length) {
    const u32 commands = length / 8;
    if (commands == 0) return;  // nothing a walk could address
    if (raw_dl_count >= PC_RAW_DL_MAX) {
        printf("[PC] too many raw display lists\n");
        return;
    }
    // One command more than the list holds: an end, so that a list without
    // one of its own (an object the disc leaves zero is all no-ops) ends at
    // its copy instead of walking on past it. A list that ends earlier never
    // reaches it.
    u8* host = static_cast<u8*>(calloc(commands + 1, 16));
    if (!host) {
        printf("[PC] no memory for a raw display list\n");
        return;
    }
    for (u32 i = 0; i < commands; i++) {
        u32 w0, w1;
        memcpy(&w0, source + i * 8, 4);
        memcpy(&w1, source + i * 8 + 4, 4);
        const u64 h0 = w0, h1 = w1;
        memcpy(host + i * 16, &h0, 8);
        memcpy(host + i * 16 + 8, &h1, 8);
    }
    const u64 end = u64{kEndList} << 24;
    memcpy(host + commands * 16, &end, 8);
    raw_dls[raw_dl_count++] = RawDL{source, length, host};
}

}  // namespace

void pc_fixup_apply(const PCDataFixup* f) {
    u8* p = static_cast<u8*>(f->data);
    if (!p) return;
    const u32 len = f->length;
    switch (f->kind) {
    case PC_FIXUP_U16:
        for (u32 o = 0; o + 2 <= len; o += 2) swap16_at(p + o);
        return;
    case PC_FIXUP_U32:
    case PC_FIXUP_RAW_DL:
        for (u32 o = 0; o + 4 <= len; o += 4) swap32_at(p + o);
        if (f->kind == PC_FIXUP_RAW_DL) register_raw_dl(p, len);
        return;
    default:
        break;
    }
    const RecordLayout* r = layout_of(f->kind);
    if (!r) return;
    for (u32 o = 0; len >= r->size && o <= len - r->size; o += r->size) {
        for (u32 i = 0; i < r->half_count; i++) swap16_at(p + o + r->half[i]);
        for (u32 i = 0; i < r->word_count; i++) swap32_at(p + o + r->word[i]);
    }
}

void* pc_raw_dl_host(const void* p) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    for (s32 i = 0; i < raw_dl_count; i++) {
        const RawDL& d = raw_dls[i];
        const uintptr_t s = reinterpret_cast<uintptr_t>(d.source);
        // Only whole commands have a host copy; a trailing partial command
        // would map past the copy's end.
        if (a >= s && a - s < (d.length / 8) * 8u) return d.host + ((a - s) / 8) * 16;
    }
    return const_cast<void*>(p);
}

s32 pc_raw_dl_count(void) { return raw_dl_count; }

// Handle table: slots are never freed, so a handle stays valid for the run.
// A hash of pointer to handle makes storing the same pointer again return its
// handle instead of taking a new slot each time.
namespace {

std::mutex s_lock;
void** s_table = nullptr;
u32 s_capacity = 0;
u32 s_count = 1;      // handle 0 is null
u32* s_hash = nullptr;  // open addressing, 0 = empty, else a handle
u32 s_hash_capacity = 0;  // power of two

u32 hash_slot(const void* p, u32 mask) {
    u64 x = reinterpret_cast<uintptr_t>(p);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return static_cast<u32>(x) & mask;
}

u32 find_locked(const void* p) {
    if (!s_hash) return 0;
    const u32 mask = s_hash_capacity - 1;
    for (u32 i = hash_slot(p, mask);; i = (i + 1) & mask) {
        const u32 h = s_hash[i];
        if (h == 0) return 0;
        if (s_table[h] == p) return h;
    }
}

void hash_insert(u32* hash, u32 capacity, const void* p, u32 handle) {
    const u32 mask = capacity - 1;
    u32 i = hash_slot(p, mask);
    while (hash[i] != 0) i = (i + 1) & mask;
    hash[i] = handle;
}

bool grow_locked() {
    if (s_count == UINT32_MAX) return false;  // every 32-bit handle given out
    if (s_count >= s_capacity) {
        const u32 cap = s_capacity ? (s_capacity > UINT32_MAX / 2 ? UINT32_MAX : s_capacity * 2) : 1024;
        if (cap <= s_capacity) return false;
        void** t = static_cast<void**>(realloc(s_table, sizeof(void*) * static_cast<size_t>(cap)));
        if (!t) return false;
        s_table = t;
        s_capacity = cap;
    }
    // Keep the hash at most half full.
    if (static_cast<u64>(s_count) * 2 >= s_hash_capacity) {
        const u64 cap64 = s_hash_capacity ? static_cast<u64>(s_hash_capacity) * 2 : 2048;
        if (cap64 > UINT32_MAX) return false;
        const u32 cap = static_cast<u32>(cap64);
        u32* h = static_cast<u32*>(calloc(cap, sizeof(u32)));
        if (!h) return false;
        for (u32 k = 1; k < s_count; k++) hash_insert(h, cap, s_table[k], k);
        free(s_hash);
        s_hash = h;
        s_hash_capacity = cap;
    }
    return true;
}

}  // namespace

u32 pc_ptr32_set(u32, const void* p) {
    if (!p) return 0;
    std::lock_guard<std::mutex> lock(s_lock);
    const u32 known = find_locked(p);
    if (known) return known;
    if (!grow_locked()) return 0;
    const u32 handle = s_count++;
    s_table[handle] = const_cast<void*>(p);
    hash_insert(s_hash, s_hash_capacity, p, handle);
    return handle;
}

void* pc_ptr32_get(u32 handle) {
    if (handle == 0) return nullptr;
    std::lock_guard<std::mutex> lock(s_lock);
    return handle < s_count ? s_table[handle] : nullptr;
}
