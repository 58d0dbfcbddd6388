// The shader configurations each scene has drawn with, kept in
// "shader_cache/scenes.bin", so that when a scene starts again (in this run
// or a later one) the back end builds its specialised programs at once, in
// the background where it can, and the scene's first frames draw with them
// instead of the slow uber program.
//
// Layout (little-endian u32 throughout): "GXS1", the configuration word
// count, then records of the scene number, the configuration words and a
// checksum of both. Loading stops at the first record whose checksum fails
// and cuts the file there, so appends line up again.
#include "pc_gx_cache_bytes.h"
#include "pc_gx_config.h"
#include "pc_gx_state.h"
#include "pc_gfx_backend.h"
#include "pc_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using pc_gx_cache::get_u32;
using pc_gx_cache::put_u32;

constexpr u32 kMagic = 0x31535847;  // "GXS1"
constexpr const char* kDir = "shader_cache";
constexpr const char* kPath = "shader_cache/scenes.bin";
constexpr long kHeaderBytes = 8;
constexpr size_t kRecordBytes = 4 + sizeof(PCGXConfig) + 4;
constexpr s32 kIndexSlots = 2 * PC_GX_SCENE_CONFIGS_MAX;
static_assert((kIndexSlots & (kIndexSlots - 1)) == 0, "the index is a power of two");

struct Entry {
    s32 scene;
    u32 hash;
    PCGXConfig cfg;
};

Entry* s_entries = nullptr;  // PC_GX_SCENE_CONFIGS_MAX, allocated at the first use
s32 s_count = 0;
s16* s_index = nullptr;      // kIndexSlots entry numbers, -1 empty
FILE* s_file = nullptr;
bool s_loaded = false;
s32 s_scene = -1;
bool s_fresh = false;  // the scene has drawn nothing yet

u32 checksum(const u8* p, size_t n) { return pc_gx_cache::fnv_bytes(pc_gx_cache::kFnvStart, p, n); }

u32 slot_hash(s32 scene, u32 hash) { return (hash ^ ((u32)scene * 0x9E3779B1u)) & (u32)(kIndexSlots - 1); }

// The entry of (scene, cfg), or -1; *free_slot gets the index slot to fill.
s32 find(s32 scene, const PCGXConfig* cfg, u32 hash, s32* free_slot) {
    for (u32 i = slot_hash(scene, hash), n = 0; n < (u32)kIndexSlots; ++n, i = (i + 1) & (u32)(kIndexSlots - 1)) {
        const s32 e = s_index[i];
        if (e < 0) {
            if (free_slot) *free_slot = (s32)i;
            return -1;
        }
        const Entry& en = s_entries[e];
        if (en.scene == scene && en.hash == hash && std::memcmp(&en.cfg, cfg, sizeof *cfg) == 0) return e;
    }
    if (free_slot) *free_slot = -1;
    return -1;
}

// Adds (scene, cfg) when new and there is room; returns 1 when added.
s32 add(s32 scene, const PCGXConfig* cfg) {
    const u32 hash = pc_gx_config_hash(cfg);
    s32 free_slot = -1;
    if (find(scene, cfg, hash, &free_slot) >= 0) return 0;
    if (free_slot < 0 || s_count >= PC_GX_SCENE_CONFIGS_MAX) return 0;
    Entry& en = s_entries[s_count];
    en.scene = scene;
    en.hash = hash;
    en.cfg = *cfg;
    s_index[free_slot] = (s16)s_count++;
    return 1;
}

void encode(u8* rec, s32 scene, const PCGXConfig* cfg) {
    put_u32(rec, (u32)scene);
    for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) put_u32(rec + 4 + 4 * i, (u32)cfg->w[i]);
    put_u32(rec + kRecordBytes - 4, checksum(rec, kRecordBytes - 4));
}

bool allocate() {
    if (s_entries) return true;
    s_entries = static_cast<Entry*>(std::calloc(PC_GX_SCENE_CONFIGS_MAX, sizeof(Entry)));
    s_index = static_cast<s16*>(std::malloc(sizeof(s16) * kIndexSlots));
    if (!s_entries || !s_index) {
        std::free(s_entries);
        std::free(s_index);
        s_entries = nullptr;
        s_index = nullptr;
        return false;
    }
    std::memset(s_index, 0xFF, sizeof(s16) * kIndexSlots);
    s_count = 0;
    return true;
}

// Reads the file once per run and opens it for appending.
void load() {
    s_loaded = true;
    if (!allocate()) return;
    bool valid = false;
    long end = kHeaderBytes;
    if (FILE* f = pc_fopen_regular(kPath, "rb")) {
        u8 head[kHeaderBytes];
        valid = std::fread(head, 1, sizeof head, f) == sizeof head && get_u32(head) == kMagic &&
                get_u32(head + 4) == PC_GX_CONFIG_WORDS;
        u8 rec[kRecordBytes];
        while (valid && s_count < PC_GX_SCENE_CONFIGS_MAX && std::fread(rec, 1, sizeof rec, f) == sizeof rec) {
            if (get_u32(rec + kRecordBytes - 4) != checksum(rec, kRecordBytes - 4)) break;
            PCGXConfig cfg;
            for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) cfg.w[i] = (s32)get_u32(rec + 4 + 4 * i);
            add((s32)get_u32(rec), &cfg);
            end += (long)kRecordBytes;
        }
        std::fclose(f);
    }
    mkdir(kDir, 0755);  // an existing folder is fine
    // A damaged or torn record and all after it go, so what is appended
    // next can be read back.
    if (valid && truncate(kPath, end) != 0) valid = false;
    if (valid) {
        s_file = pc_fopen_regular(kPath, "ab");
        return;
    }
    // Another layout, another configuration size or no file: start anew.
    s_count = 0;
    std::memset(s_index, 0xFF, sizeof(s16) * kIndexSlots);
    s_file = pc_fopen_regular(kPath, "wb");
    if (s_file) {
        u8 head[kHeaderBytes];
        put_u32(head, kMagic);
        put_u32(head + 4, PC_GX_CONFIG_WORDS);
        if (std::fwrite(head, 1, sizeof head, s_file) != sizeof head || std::fflush(s_file) != 0) {
            std::fclose(s_file);
            s_file = nullptr;
        }
    }
}

}  // namespace

s32 pc_gx_scene_begin(s32 scene) {
    // Nothing to build ahead (no renderer, or the uber program only):
    // nothing is read or recorded either.
    if (!pc_gfx_gx_prepare(nullptr)) {
        s_scene = -1;
        s_fresh = false;
        return 0;
    }
    if (!s_loaded) load();
    s_scene = scene;
    s_fresh = true;
    if (!s_entries) return 0;
    s32 asked = 0;
    for (s32 i = 0; i < s_count; ++i) {
        if (s_entries[i].scene != scene) continue;
        pc_gfx_gx_prepare(&s_entries[i].cfg);
        ++asked;
    }
    if (asked) pc_gfx_gx_await();
    return asked;
}

void pc_gx_scene_note(const PCGXConfig* cfg, u32 changed) {
    // The configuration in use when the scene starts counts as met too.
    if (!(changed & PC_GX_CHANGED_CONFIG) && !s_fresh) return;
    s_fresh = false;
    if (s_scene < 0 || !s_entries || !cfg) return;
    if (!add(s_scene, cfg)) return;
    if (!s_file) return;
    u8 rec[kRecordBytes];
    encode(rec, s_scene, cfg);
    if (std::fwrite(rec, 1, sizeof rec, s_file) != sizeof rec || std::fflush(s_file) != 0) {
        // A torn record is cut at the next start; nothing more is written.
        std::fclose(s_file);
        s_file = nullptr;
    }
}

void pc_gx_scene_reset(void) {
    if (s_file) std::fclose(s_file);
    s_file = nullptr;
    std::free(s_entries);
    std::free(s_index);
    s_entries = nullptr;
    s_index = nullptr;
    s_count = 0;
    s_loaded = false;
    s_scene = -1;
    s_fresh = false;
}
