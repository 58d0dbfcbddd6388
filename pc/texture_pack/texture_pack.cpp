// HD texture packs: the index of every replacement image in "texture_pack"
// (loose files first, then zips), the lookup the GX texture cache makes on a
// miss, loading on the "texpack" thread or at once, the per-frame hand-off
// and keeping the packs' GPU memory under a budget.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gx_texture.h"
#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "texture_pack_internal.h"

#include <SDL.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The path is relative, so both the loose scan and the zip scan look in the process's current
// directory.
constexpr const char* kFolder = "texture_pack";
constexpr s32 kMaxDepth = 7;  // folders scanned below "texture_pack"
// The usual ceiling for texture memory in bytes, 1 GiB; the one below is 1.5 GiB and applies when
// the GPU takes BC7 and hd_quality is 0.
constexpr s64 kBudget = 1073741824;
constexpr s64 kBudgetBc7 = 1610612736;
// A texture used within this many frames is kept even when the budget is exceeded.
constexpr u32 kRecentFrames = 3;
// A readme that unpacks to more than 1 MiB is ignored; the zip's textures are still used.
constexpr u32 kMaxReadme = 1024 * 1024;

// A finished load on its way to the main thread.
struct Finished {
    // Whoever takes the record off the list owns it and must free both the image and the record.
    s32 index;
    bool ok;
    PCTpImage image;
    Finished* next;
};

// Zip files a loader keeps open, one per source.
struct ZipFiles {
    // Slots are indexed by an entry's source and filled on first use. The loader thread and the
    // main thread each have their own set, so neither moves the other's file position.
    FILE* f[PC_TEXTURE_PACK_MAX_SOURCES] = {};
    void close() {
        for (FILE*& file : f) {
            if (file) std::fclose(file);
            file = nullptr;
        }
    }
};

// One instance holds everything. The main thread owns entry states, textures and counters; the
// queue, its two ends, stop and the finished list are shared under the mutex. The loader reads
// entries, sources, pool and opt without the lock, so these must not be changed or freed while it
// runs.
struct Packs {
    bool indexed = false;
    bool enabled = false;
    // When false, a lookup reads and uploads the texture before it returns instead of queueing it.
    bool async = false;
    bool preloaded = false;
    u32 frame = 0;
    s32 replaced = 0;
    s32 loaded = 0;
    s64 gpu_bytes = 0;
    s64 budget = kBudget;
    s64 next_budget = 0;  // when set, the next index build takes it as its budget
    // Requests handed to the loader and not yet collected by the main thread.
    s32 pending = 0;
    s32 korean_left = 0;
    s32 has_bc7 = 0;
    s32 has_s3tc = 0;
    PCTpLoadOptions opt{};

    PCTexturePackSource sources[PC_TEXTURE_PACK_MAX_SOURCES];
    s32 source_count = 0;

    // Grown with realloc while indexing, so entries are referred to by index; a pointer holds only
    // once the scans are over.
    PCTexturePackEntry* entries = nullptr;
    s32 count = 0;
    s32 cap = 0;
    // Zero-terminated paths packed end to end. Entries keep an offset into it because the block
    // can move as it grows.
    char* pool = nullptr;
    u32 pool_len = 0;
    u32 pool_cap = 0;
    // Open-addressed hash table of entry indices; -1 marks an empty slot.
    s32* map = nullptr;
    u32 map_size = 0;

    // Loader thread.
    SDL_mutex* mutex = nullptr;
    SDL_cond* cond = nullptr;
    SDL_Thread* thread = nullptr;
    // Ring buffer that is empty when head equals tail, so it holds at most PC_TP_QUEUE - 1
    // requests.
    s32 queue[PC_TP_QUEUE];
    u32 head = 0;
    u32 tail = 0;
    bool stop = false;
    Finished* finished = nullptr;
};

Packs s;

void build_index();

// --- Index ----------------------------------------------------------------------

u64 key_hash(u64 th, u64 ph, u32 fmt, u32 w, u32 h, u32 any) {
    u64 x = th ^ (ph * 0x9E3779B97F4A7C15ull) ^ ((u64)fmt * 0x517CC1B727220A95ull) ^
            ((u64)w * 0x6C62272E07BB0142ull) ^ ((u64)h * 0x165667B19E3779F9ull) ^ ((u64)any * 0x85EBCA77C2B2AE63ull);
    // The table takes its slot from the low bits, so higher bits are folded down into them.
    return x ^ (x >> 29);
}

// Different keys can share a slot or even a hash, so a match is decided by comparing all the
// fields.
bool same_key(const PCTexturePackEntry& e, u64 th, u64 ph, u32 fmt, u32 w, u32 h, u32 any) {
    return e.tex_hash == th && e.pal_hash == ph && e.format == fmt && e.width == w && e.height == h &&
           e.any_palette == any;
}

// Probes slot by slot from the hashed position. The first empty slot proves the key absent,
// because build_map puts a key in the first free slot of its chain and nothing is removed later.
// Without a table, every key is absent.
s32 find_key(u64 th, u64 ph, u32 fmt, u32 w, u32 h, u32 any) {
    if (!s.map) return -1;
    const u32 mask = s.map_size - 1;
    for (u32 i = (u32)key_hash(th, ph, fmt, w, h, any) & mask, n = 0; n < s.map_size; i = (i + 1) & mask, n++) {
        const s32 e = s.map[i];
        if (e < 0) return -1;
        if (same_key(s.entries[e], th, ph, fmt, w, h, any)) return e;
    }
    return -1;
}

void build_map() {
    std::free(s.map);
    // The size is a power of two, so masking can replace a modulo, and at least twice the entry
    // count, so chains stay short. With 3000 entries it grows 1024, 2048, 4096, 8192, as 4096 is
    // still below 6000.
    u32 size = 1024;
    while (size < 2u * (u32)s.count) size *= 2;
    s.map = static_cast<s32*>(std::malloc(sizeof(s32) * size));
    // If the allocation fails the entries remain, but find_key then finds none of them.
    s.map_size = s.map ? size : 0;
    if (!s.map) return;
    for (u32 i = 0; i < size; i++) s.map[i] = -1;
    const u32 mask = size - 1;
    for (s32 n = 0; n < s.count; n++) {
        const PCTexturePackEntry& e = s.entries[n];
        u32 i = (u32)key_hash(e.tex_hash, e.pal_hash, e.format, e.width, e.height, e.any_palette) & mask;
        bool taken = false;
        while (s.map[i] >= 0) {
            const PCTexturePackEntry& o = s.entries[s.map[i]];
            if (same_key(o, e.tex_hash, e.pal_hash, e.format, e.width, e.height, e.any_palette)) {
                taken = true;  // the first in index order keeps the key
                break;
            }
            i = (i + 1) & mask;
        }
        if (!taken) s.map[i] = n;
    }
}

// Copies as much of src as fits, always zero-terminated.
void copy_text(char* dst, size_t size, const char* src) {
    // Size must be at least 1, since the terminator is written in any case.
    size_t n = std::strlen(src);
    if (n >= size) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Compares in lower case so that folder names match however they are spelled; only the first 511
// characters of the path are looked at.
bool korean_left_out(const char* path) {
    char low[512];
    size_t n = 0;
    for (; path[n] && n < sizeof low - 1; n++) {
        const char c = path[n];
        low[n] = c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
    }
    low[n] = '\0';
    return std::strstr(low, "localisation/") || std::strstr(low, "localization/") || std::strstr(low, "localisation\\");
}

// Offers a loose file (source -1, path kept in the pool) or a zip entry.
bool offer(const char* path, s32 source, u64 local, u32 comp, u32 uncomp, u32 method) {
    PCTexturePackName n;
    if (!pc_tp_parse_name(path, &n)) return false;
    // In Korean mode, textures from localisation folders are left out of the index and only
    // counted.
    if (g_pc_ko_mode && korean_left_out(path)) {
        s.korean_left++;
        return false;
    }
    // Doubles the array from 4096 entries. If realloc fails the old block is still valid, so only
    // this entry is lost.
    if (s.count == s.cap) {
        const s32 cap = s.cap ? s.cap * 2 : 4096;
        void* grown = std::realloc(s.entries, sizeof(PCTexturePackEntry) * (size_t)cap);
        if (!grown) return false;
        s.entries = static_cast<PCTexturePackEntry*>(grown);
        s.cap = cap;
    }
    PCTexturePackEntry e{};
    e.tex_hash = n.tex_hash;
    e.pal_hash = n.pal_hash;
    e.format = n.format;
    e.width = n.width;
    e.height = n.height;
    e.any_palette = n.any_palette;
    e.png = n.png;
    e.source = (s8)source;
    // The path (a zip entry's name) is kept for every entry: a loose file is
    // read by it, and a texture that cannot load is named by it.
    {
        // The length includes the terminator, so a name can be used straight from the pool as a C
        // string.
        const u32 len = (u32)std::strlen(path) + 1;
        if (s.pool_len + len > s.pool_cap) {
            u32 cap = s.pool_cap ? s.pool_cap : 64 * 1024;
            while (s.pool_len + len > cap) cap *= 2;
            char* grown = static_cast<char*>(std::realloc(s.pool, cap));
            // The entry is not counted yet at this point, so giving up leaves the index as it was.
            if (!grown) return false;
            s.pool = grown;
            s.pool_cap = cap;
        }
        std::memcpy(s.pool + s.pool_len, path, len);
        e.name_offset = s.pool_len;
        s.pool_len += len;
    }
    // Only zip entries have a place and sizes inside an archive; for a loose file these fields
    // stay zero.
    if (source >= 0) {
        e.local_offset = local;
        e.comp_size = comp;
        e.uncomp_size = uncomp;
        e.method = method;
    }
    s.entries[s.count++] = e;
    return true;
}

// Opens a regular file without following a link and without blocking on a
// FIFO or device that carries a pack's name.
int open_regular(const char* path, s64* size) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    // The check is made on the open descriptor, not the path, so it holds for the very file that
    // will be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    if (size) *size = (s64)st.st_size;
    return fd;
}

// Returns how many files were accepted here and below; a folder that is missing or cannot be
// opened counts as none. Order follows readdir, which matters because the first entry with a given
// key wins.
s32 scan_loose(const char* dir, s32 depth) {
    DIR* d = opendir(dir);
    if (!d) return 0;
    s32 found = 0;
    std::string base(dir);
    while (const dirent* de = readdir(d)) {
        // Skips "." and "..", which would otherwise recurse without progress, along with hidden
        // files.
        if (de->d_name[0] == '.') continue;
        const std::string path = base + "/" + de->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;  // links are never followed
        if (S_ISDIR(st.st_mode)) {
            if (depth <= kMaxDepth) found += scan_loose(path.c_str(), depth + 1);
        } else if (S_ISREG(st.st_mode)) {
            if (offer(path.c_str(), -1, 0, 0, 0, 0)) found++;
        }
    }
    closedir(d);
    return found;
}

bool ends_with_zip(const char* name) {
    const size_t n = std::strlen(name);
    // At least one character must stand before ".zip". Setting bit 0x20 below lets capital letters
    // match too.
    if (n < 5) return false;
    const char* e = name + n - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'z' && (e[2] | 0x20) == 'i' && (e[3] | 0x20) == 'p';
}

// Zips may use either slash, so the base name starts after the last of both kinds.
bool is_readme(const char* name) {
    const char* base = name;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    return strcasecmp(base, "readme.txt") == 0;
}

// What zip_entry gathers while pc_tp_zip_walk goes through one archive; scan_zips reads it
// afterwards to decide whether the zip is kept and what to warn about.
struct ZipScan {
    s32 source;
    s32 textures;
    bool has_readme;
    u64 readme_local;
    u32 readme_comp, readme_uncomp, readme_method;
    s32 named;                    // entries with a texture name
    u64 file_size;
    s32 skipped;                  // textures that cannot load
    char first_skipped[96];       // the first of them, for the warning
    const char* skipped_reason;
};

// Why a zip entry cannot be read back (see pc_tp_zip_read); null when it can.
// The entry's data starts after its local header (30 bytes) and its name;
// counting from the header alone would take an entry that overruns the end by
// less than that, which the reader then refuses.
const char* zip_entry_unloadable(const char* name, u64 local, u32 comp, u32 uncomp, u32 method, u64 file_size) {
    if (uncomp == 0) return "it is empty";
    if (uncomp > (u32)PC_TP_MAX_FILE) return "it is larger than 64 MB";
    if (method == 0 && comp != uncomp) return "its two sizes differ";
    // Testing local first keeps the unsigned subtraction from wrapping. An entry at offset 100
    // with a 20-character name and 50 packed bytes needs 30 + 20 + 50 bytes after it, so the file
    // must be at least 200 bytes long.
    if (local > file_size || file_size - local < 30 + std::strlen(name) + (u64)comp)
        return "it runs past the end of the zip";
    return nullptr;
}

void zip_entry(void* ctx, const char* name, u64 local, u32 comp, u32 uncomp, u32 method) {
    ZipScan* z = static_cast<ZipScan*>(ctx);
    // Only the zip methods stored (0) and deflate (8) are taken.
    if (method != 0 && method != 8) return;
    // The first readme that is not empty wins: an empty one is only held until a better one turns
    // up.
    if (is_readme(name) && (!z->has_readme || z->readme_uncomp == 0)) {
        if (!z->has_readme || uncomp != 0) {
            z->has_readme = true;
            z->readme_local = local;
            z->readme_comp = comp;
            z->readme_uncomp = uncomp;
            z->readme_method = method;
        }
        return;
    }
    PCTexturePackName parsed;
    if (!pc_tp_parse_name(name, &parsed)) return;
    z->named++;
    // Only what can load is counted; the rest is named once per zip.
    if (const char* why = zip_entry_unloadable(name, local, comp, uncomp, method, z->file_size)) {
        // Only the first skipped name and its reason are kept, so a zip with thousands of bad
        // entries gives one warning.
        if (z->skipped++ == 0) {
            copy_text(z->first_skipped, sizeof z->first_skipped, name);
            z->skipped_reason = why;
        }
        return;
    }
    if (offer(name, z->source, local, comp, uncomp, method)) z->textures++;
}

// One readme line: at most 127 characters, spaces and dashes trimmed.
void keep_line(const char* start, size_t len, char* out, size_t size) {
    // The text is not zero-terminated, so the work is done on a length. The cut at 127 comes
    // before trimming, so leading dashes count towards it. "-- My Pack --" becomes "My Pack".
    if (len > 127) len = 127;
    while (len && (*start == ' ' || *start == '-')) start++, len--;
    while (len && (start[len - 1] == ' ' || start[len - 1] == '-')) len--;
    if (len >= size) len = size - 1;
    std::memcpy(out, start, len);
    out[len] = '\0';
}

// Takes the first two lines that still hold text after trimming as the source's title and second
// line. A missing, empty, oversized or unreadable readme leaves both as they were.
void read_readme(FILE* f, const ZipScan& z, PCTexturePackSource* src) {
    if (!z.has_readme || z.readme_uncomp < 1 || z.readme_uncomp > kMaxReadme) return;
    u8* text = pc_tp_zip_read(f, z.readme_local, z.readme_comp, z.readme_uncomp, z.readme_method);
    if (!text) return;
    s32 lines = 0;
    size_t i = 0;
    const size_t n = z.readme_uncomp;
    while (i < n && lines < 2) {
        size_t j = i;
        while (j < n && text[j] != '\n' && text[j] != '\r') j++;
        char line[128];
        keep_line(reinterpret_cast<const char*>(text) + i, j - i, line, sizeof line);
        // A line of dashes is empty after trimming and does not use up one of the two places.
        if (line[0]) {
            if (lines == 0)
                copy_text(src->title, sizeof src->title, line);
            else
                copy_text(src->second_line, sizeof src->second_line, line);
            lines++;
        }
        // Steps over one line-end character. For "\r\n" the "\n" then gives an empty line, which
        // is skipped.
        i = j + 1;
    }
    std::free(text);
}

// Tries each zip in the next free source slot, and moves on to the following slot only when the
// zip gave at least one texture.
void scan_zips() {
    DIR* d = opendir(kFolder);
    if (!d) return;
    while (const dirent* de = readdir(d)) {
        if (s.source_count >= PC_TEXTURE_PACK_MAX_SOURCES) break;
        if (!ends_with_zip(de->d_name)) continue;
        PCTexturePackSource& src = s.sources[s.source_count];
        // The slot may hold remains of a zip that was turned down just before, so it is reset.
        src = PCTexturePackSource{};
        std::snprintf(src.path, sizeof src.path, "%s/%s", kFolder, de->d_name);
        // A path that did not fit was cut short and would name another file, so it is skipped.
        if (std::strlen(kFolder) + 1 + std::strlen(de->d_name) >= sizeof src.path) continue;
        s64 size = 0;
        const int fd = open_regular(src.path, &size);
        if (fd < 0) continue;
        // Once fdopen succeeds the stream owns the descriptor and fclose closes both; only on
        // failure is the descriptor closed by hand.
        FILE* f = fdopen(fd, "rb");
        if (!f) {
            close(fd);
            continue;
        }
        copy_text(src.name, sizeof src.name, de->d_name);
        src.kind = 1;
        src.size = size;
        ZipScan z{};
        // Entries are offered with this slot number before it is known whether the slot will be
        // kept, so source_count must not change during the walk.
        z.source = s.source_count;
        z.file_size = (u64)size;
        // Remembers where this zip's entries begin, so they can be cut off again below.
        const s32 before = s.count;
        const char* why = nullptr;
        const s32 walked = pc_tp_zip_walk(f, zip_entry, &z, &why);
        if (!walked)
            pc_warn("[TexturePack] %s is not used: %s\n", src.path, why);
        else if (z.named == 0)
            pc_warn("[TexturePack] %s is not used: it holds no texture names (tex1_*.dds/.png)\n", src.path);
        if (z.skipped > 0)
            fprintf(stderr, "[TexturePack] %s: %d texture(s) skipped, such as %s: %s\n", src.path, z.skipped,
                    z.first_skipped, z.skipped_reason);
        if (walked && z.textures > 0) {
            read_readme(f, z, &src);
            src.texture_count = z.textures;
            s.source_count++;
        } else {
            s.count = before;  // nothing of a zip that yields no textures stays
        }
        std::fclose(f);
    }
    closedir(d);
}

// --- Loading and uploading -------------------------------------------------------

u8* read_loose(const char* path, u64* len) {
    s64 size = 0;
    const int fd = open_regular(path, &size);
    if (fd < 0) return nullptr;
    u8* data = nullptr;
    // Empty files and files above PC_TP_MAX_FILE are refused before any memory is taken.
    if (size >= 1 && size <= PC_TP_MAX_FILE) {
        data = static_cast<u8*>(std::malloc((size_t)size));
        size_t got = 0;
        while (data && got < (size_t)size) {
            // A read may return less than was asked for, hence the loop. An error, or a file that
            // became shorter since its size was taken, ends the load. The caller frees the buffer.
            const ssize_t n = read(fd, data + got, (size_t)size - got);
            if (n <= 0) {
                std::free(data);
                data = nullptr;
                break;
            }
            got += (size_t)n;
        }
    }
    close(fd);
    if (data) *len = (u64)size;
    return data;
}

// Says once, on standard error, which texture is not used and why (its
// entry then stays failed and is not loaded again until the index is built
// anew).
void refuse(const PCTexturePackEntry& e, const char* why) {
    const char* name = s.pool ? s.pool + e.name_offset : "?";
    if (e.source >= 0)
        pc_warn("[TexturePack] %s: %s is not used: %s\n", s.sources[e.source].path, name, why);
    else
        pc_warn("[TexturePack] %s is not used: %s\n", name, why);
}

// Reads and decodes an entry (any thread: only fields fixed at indexing).
bool load_entry(s32 index, ZipFiles& files, PCTpImage* out) {
    // Runs on the loader thread as well as the main thread, so it leaves the entry's state alone;
    // the main thread records the outcome.
    const PCTexturePackEntry& e = s.entries[index];
    u8* data = nullptr;
    u64 len = 0;
    if (e.source >= 0) {
        // A reference to the slot, so the opened zip stays open for the next entry from the same
        // source.
        FILE*& f = files.f[e.source];
        if (!f) {
            const int fd = open_regular(s.sources[e.source].path, nullptr);
            if (fd >= 0 && !(f = fdopen(fd, "rb"))) close(fd);
        }
        if (!f) return refuse(e, "its zip cannot be opened"), false;
        data = pc_tp_zip_read(f, e.local_offset, e.comp_size, e.uncomp_size, e.method);
        len = e.uncomp_size;
        if (!data) return refuse(e, "it cannot be read from its zip"), false;
    } else {
        data = read_loose(s.pool + e.name_offset, &len);
        if (!data) return refuse(e, "it cannot be read, or is empty or larger than 64 MB"), false;
    }
    const char* why = nullptr;
    const s32 ok = pc_tp_image_from_file(data, len, e.png, s.opt, out, &why);
    // The file's bytes are released whether or not decoding worked; from here on only the decoded
    // image matters.
    std::free(data);
    if (!ok) refuse(e, why ? why : "its picture cannot be read");
    return ok != 0;
}

void upload(s32 index, const PCTpImage& img) {
    // Main thread only. Makes the GPU texture and turns the entry to loaded or failed; the caller
    // still owns the image.
    PCTexturePackEntry& e = s.entries[index];
    // Reads off any earlier error first, so that the check after the upload speaks for this
    // texture alone.
    pc_gfx_tex_error();
    const s32 tex = pc_gfx_tex_new();
    if (!tex) {
        e.state = PC_TP_STATE_FAILED;
        return;
    }
    pc_gfx_bind(tex);
    pc_gfx_tex_image(img.width, img.height, img.format, img.data, (u64)img.size);
    // Mipmaps are generated for plain RGBA8 only; other formats are uploaded as one level and
    // filtered without mipmaps.
    const bool rgba = img.format == PC_GFX_TEXFMT_RGBA8;
    if (rgba) {
        pc_gfx_tex_generate_mipmap();
        pc_gfx_tex_filter(PC_GFX_FILTER_LINEAR_MIPMAP_LINEAR, PC_GFX_FILTER_LINEAR);
    } else {
        pc_gfx_tex_filter(PC_GFX_FILTER_LINEAR, PC_GFX_FILTER_LINEAR);
    }
    if (pc_gfx_tex_error()) {
        pc_gfx_tex_delete(tex);
        e.state = PC_TP_STATE_FAILED;
        return;
    }
    e.texture = (u32)tex;
    e.state = PC_TP_STATE_LOADED;
    // Sizes are kept in 16 bits, so they are capped at 65535.
    e.loaded_width = (u16)std::min(img.width, 65535);
    e.loaded_height = (u16)std::min(img.height, 65535);
    // A full mip chain adds 1/4 + 1/16 + ..., about a third. An RGBA8 image of 4194304 bytes is
    // counted as 4194304 + 1398101 = 5592405.
    e.gpu_bytes = (u32)img.size + (rgba ? (u32)img.size / 3 : 0);
    s.loaded++;
    s.gpu_bytes += e.gpu_bytes;
    // Counts as used now, so the eviction in the same frame does not throw it out at once.
    e.last_used = s.frame;
}

// Loads and uploads an entry on the main thread.
void load_now(s32 index, ZipFiles& files) {
    PCTpImage img{};
    if (load_entry(index, files, &img))
        upload(index, img);
    else
        s.entries[index].state = PC_TP_STATE_FAILED;
    // The pixels are on the GPU or not wanted by now, so they are freed on both paths.
    pc_tp_image_free(&img);
}

// Takes the texture off the GPU and makes the entry idle, so the next lookup loads it again.
void drop(s32 index) {
    PCTexturePackEntry& e = s.entries[index];
    if (e.state == PC_TP_STATE_LOADED && e.texture) {
        // The GX side must let go of the texture before it is deleted, or it could go on using a
        // name that no longer exists.
        pc_gx_texture_forget((s32)e.texture);
        pc_gfx_tex_delete((s32)e.texture);
        s.loaded--;
        s.gpu_bytes -= e.gpu_bytes;
    }
    e.texture = 0;
    e.state = PC_TP_STATE_IDLE;
}

// --- Loader thread ------------------------------------------------------------------

int loader_main(void*) {
    // The mutex is held throughout except while waiting, sleeping or loading. Requests still
    // queued when stop is set are left unread, but a load under way is finished and handed over
    // first.
    ZipFiles files;
    SDL_LockMutex(s.mutex);
    while (!s.stop) {
        if (s.head == s.tail) {
            // The wait gives up the mutex and takes it back on waking. Going round again rechecks
            // both stop and the queue, since a wake-up alone proves neither.
            SDL_CondWait(s.cond, s.mutex);
            continue;
        }
        // The result record comes first, so a finished load always reaches
        // the main thread and no entry stays loading.
        Finished* done = new (std::nothrow) Finished{};
        // Out of memory: the request is still in the queue, as head has not moved. The pause is
        // made without the mutex so the main thread can carry on.
        if (!done) {
            SDL_UnlockMutex(s.mutex);
            SDL_Delay(10);
            SDL_LockMutex(s.mutex);
            continue;
        }
        done->index = s.queue[s.head];
        s.head = (s.head + 1) % PC_TP_QUEUE;
        // Reading and decoding are slow, so they run unlocked; the main thread can queue and
        // collect meanwhile.
        SDL_UnlockMutex(s.mutex);
        done->ok = load_entry(done->index, files, &done->image);
        SDL_LockMutex(s.mutex);
        // Pushed at the front, so the main thread receives the newest load first.
        done->next = s.finished;
        s.finished = done;
    }
    SDL_UnlockMutex(s.mutex);
    files.close();
    return 0;
}

bool make_sync() {
    // Creates only what does not exist yet, so it can be called before every use of the queue.
    if (!s.mutex) s.mutex = SDL_CreateMutex();
    if (!s.cond) s.cond = SDL_CreateCond();
    return s.mutex && s.cond;
}

void start_loader() {
    if (s.thread || !make_sync()) return;
    s.stop = false;
    // Must happen before the thread exists, because the two ends are changed here without the
    // lock.
    s.head = s.tail = 0;
    s.thread = SDL_CreateThread(loader_main, "texpack", nullptr);
}

bool enqueue(s32 index) {
    if (!make_sync()) return false;
    SDL_LockMutex(s.mutex);
    // One slot stays free to tell a full queue from an empty one. With 8 slots, head 0 and tail 7,
    // next would be 0, so the eighth request is refused. The lookup then loads that texture
    // itself.
    const u32 next = (s.tail + 1) % PC_TP_QUEUE;
    const bool room = next != s.head;
    if (room) {
        s.queue[s.tail] = index;
        s.tail = next;
        SDL_CondSignal(s.cond);
    }
    SDL_UnlockMutex(s.mutex);
    return room;
}

// Takes the whole list in one short lock; the caller then owns it and can upload without holding
// up the loader.
Finished* take_finished() {
    if (!s.mutex) return nullptr;
    SDL_LockMutex(s.mutex);
    Finished* list = s.finished;
    s.finished = nullptr;
    SDL_UnlockMutex(s.mutex);
    return list;
}

void free_finished(Finished* list) {
    while (list) {
        Finished* next = list->next;
        pc_tp_image_free(&list->image);
        delete list;
        list = next;
    }
}

// --- Building ------------------------------------------------------------------------

void preload() {
    // Loads idle entries in index order on the main thread, showing progress in the window title.
    const u64 start = SDL_GetTicks64();
    ZipFiles files;
    char title[256] = "";
    // Copied, because the title is about to be replaced and has to be put back at the end.
    if (g_pc_window) copy_text(title, sizeof title, SDL_GetWindowTitle(g_pc_window));
    // Preloading stays within the budget like loading on use: what does not
    // fit loads when it is first used, and the budget then evicts as always.
    s32 left = 0;
    for (s32 i = 0; i < s.count; i++) {
        // Tested before each load, so the last texture loaded may carry the total a little over
        // the budget.
        if (s.gpu_bytes >= s.budget) {
            for (s32 j = i; j < s.count; j++) left += s.entries[j].state == PC_TP_STATE_IDLE;
            break;
        }
        if (s.entries[i].state == PC_TP_STATE_IDLE) load_now(i, files);
        if (g_pc_window && (i + 1) % 200 == 0) {
            char text[96];
            std::snprintf(text, sizeof text, "Loading HD textures... %d/%d", i, s.count);
            SDL_SetWindowTitle(g_pc_window, text);
            // Handles window events now and then, so the system does not take the window for hung
            // during a long load.
            SDL_PumpEvents();
        }
    }
    if (g_pc_window && s.count >= 200) SDL_SetWindowTitle(g_pc_window, title);
    files.close();
    // True only when no entry was left idle for lack of room.
    s.preloaded = left == 0;
    printf("[TexturePack] Preloaded %d textures (%lld MB) in %u ms\n", s.loaded, (long long)(s.gpu_bytes >> 20),
           (unsigned)(SDL_GetTicks64() - start));
    if (left > 0)
        pc_warn("[TexturePack] Preloading stopped at the texture budget (%lld MB): %d textures load when first used\n",
                (long long)(s.budget >> 20), left);
}

// Expects an empty index, so it is called either for the first time or after pc_tp_free_index. The
// scans come first, then the table, since the table stores final entry indices.
void build_index() {
    const u64 start = SDL_GetTicks64();
    // Set even if nothing is found, so a missing folder is not searched again on every call.
    s.indexed = true;
    s.preloaded = false;
    s.opt = PCTpLoadOptions{s.has_bc7, s.has_s3tc, g_pc_settings.hd_quality == 1 ? 1 : 0};

    const s32 loose = scan_loose(kFolder, 0);
    if (loose > 0) {
        // The loose folder takes slot 0 for display and the zips follow; its entries themselves
        // carry source -1.
        PCTexturePackSource& src = s.sources[0];
        src = PCTexturePackSource{};
        std::snprintf(src.name, sizeof src.name, "%s/", kFolder);
        src.kind = 0;
        src.texture_count = loose;
        s.source_count = 1;
    }
    scan_zips();
    build_map();

    s.enabled = s.count > 0 && g_pc_settings.hd_textures;
    // Background loads finish at varying times, so deterministic runs and input scripts load at
    // once; so does preloading.
    s.async = !g_pc_deterministic && !pc_input_script_active() && !g_pc_settings.preload_textures;
    s.budget = s.has_bc7 && g_pc_settings.hd_quality == 0 ? kBudgetBc7 : kBudget;
    // A budget asked for in advance replaces the default for this build only and is then cleared.
    if (s.next_budget > 0) s.budget = s.next_budget;
    s.next_budget = 0;
    printf("[TexturePack] %d textures in %d source(s), %d left out for Korean (BC7:%s S3TC:%s, %u ms)\n", s.count,
           s.source_count, s.korean_left, s.has_bc7 ? "yes" : "no", s.has_s3tc ? "yes" : "no",
           (unsigned)(SDL_GetTicks64() - start));
    if (s.count > 0) {
        // The loader starts even when HD textures are switched off, so it is ready if they are
        // switched on later.
        if (s.async && !s.thread) start_loader();
        if (g_pc_settings.preload_textures && s.enabled) preload();
    }
}

}  // namespace

// --- Inside the packs -------------------------------------------------------------------

s32 pc_tp_entry_count(void) { return s.count; }
// The pointer is good until the index is freed or rebuilt.
const PCTexturePackEntry* pc_tp_entry(s32 index) {
    return index >= 0 && index < s.count ? &s.entries[index] : nullptr;
}
u32 pc_tp_frame_counter(void) { return s.frame; }
void pc_tp_set_budget(s64 bytes) { s.budget = bytes; }
void pc_tp_set_next_budget(s64 bytes) { s.next_budget = bytes; }

void pc_tp_ensure_index(void) {
    if (!s.indexed) build_index();
}

// Safe to call with no thread running. Results not yet collected are thrown away, and their
// entries stay marked as loading, so the index should be freed next, as pc_tp_free_index does.
void pc_tp_stop_loader(void) {
    if (s.thread) {
        SDL_LockMutex(s.mutex);
        // Set and signalled under the mutex, so the loader cannot miss it between its test and its
        // wait.
        s.stop = true;
        SDL_CondSignal(s.cond);
        SDL_UnlockMutex(s.mutex);
        SDL_WaitThread(s.thread, nullptr);
        s.thread = nullptr;
    }
    // Only after the thread has ended is it certain that no further result will be added.
    free_finished(take_finished());
    s.pending = 0;
}

void pc_tp_free_index(void) {
    // The loader reads entries and names without a lock, so it must have ended before they are
    // freed.
    pc_tp_stop_loader();
    s.head = s.tail = 0;  // requests of this index mean nothing to the next
    // Textures are released while the entries that name them still exist.
    for (s32 i = 0; i < s.count; i++) drop(i);
    std::free(s.entries);
    std::free(s.map);
    std::free(s.pool);
    s.entries = nullptr;
    s.map = nullptr;
    s.pool = nullptr;
    s.cap = s.count = 0;
    s.map_size = 0;
    s.pool_len = s.pool_cap = 0;
    s.source_count = 0;
    s.korean_left = 0;
    s.loaded = 0;
    s.gpu_bytes = 0;
    s.indexed = false;
    s.enabled = false;
}

// --- Interface -------------------------------------------------------------------------

void pc_texture_pack_init(void) {
    // build_index derives the load options and the budget from these two, so they must be known
    // before the index is first built.
    s.has_bc7 = pc_gfx_has_bc7();
    s.has_s3tc = pc_gfx_has_s3tc();
    s.replaced = 0;
}

s32 pc_texture_pack_active(void) {
    pc_tp_ensure_index();
    return s.enabled ? 1 : 0;
}

s32 pc_texture_pack_lookup(const void* data, u32 byte_size, s32 width, s32 height, s32 format, const void* tlut,
                           s32 tlut_count, s32 tlut_big_endian, s32* out_width, s32* out_height, s32* out_index,
                           u64* out_pending) {
    // Both outputs get their "nothing" values first, so the early returns below need not set them.
    if (out_index) *out_index = -1;
    if (out_pending) *out_pending = 0;
    pc_tp_ensure_index();
    // The cast also turns away sizes of 2^31 and above.
    if (!s.enabled || !data || (s32)byte_size <= 0 || width <= 0 || height <= 0) return 0;

    // Width, height and bytes of one tile in the given format; 8x4 and 32 bytes unless listed.
    u32 bw = 8, bh = 4, bb = 32;
    switch (format) {
    case 0:
    case 8:
    case 14: bw = 8, bh = 8; break;
    case 3:
    case 4:
    case 5: bw = 4, bh = 4; break;
    case 6: bw = 4, bh = 4, bb = 64; break;
    default: break;
    }
    // Size of the texture in whole tiles, each side rounded up. A 20x10 texture in 8x4 tiles takes
    // 3 * 3 * 32 = 288 bytes. Only this much is hashed, so extra bytes passed by the caller do not
    // change the key.
    const u64 whole = (u64)((width + bw - 1) / bw) * (u64)((height + bh - 1) / bh) * bb;
    const u64 len = std::min<u64>(byte_size, whole);
    const u8* bytes = static_cast<const u8*>(data);
    const u64 th = XXH64(bytes, (size_t)len, 0);

    u64 ph = 0;
    const bool palette = tlut && tlut_count > 0;
    if (palette) {
        // Finds the lowest and highest palette index the pixels use, so that only that part of the
        // palette is hashed and unused colours do not matter. Up to 16 colours a byte holds two
        // indices, up to 256 one, and above that two bytes hold one 14-bit index.
        s32 lo = 0x7FFFFFFF, hi = -1;
        if (tlut_count <= 16) {
            for (u64 i = 0; i < len; i++) {
                const s32 a = bytes[i] >> 4, b = bytes[i] & 15;
                lo = std::min(lo, std::min(a, b));
                hi = std::max(hi, std::max(a, b));
            }
        } else if (tlut_count <= 256) {
            for (u64 i = 0; i < len; i++) {
                lo = std::min(lo, (s32)bytes[i]);
                hi = std::max(hi, (s32)bytes[i]);
            }
        } else {
            for (u64 i = 0; i + 1 < len; i += 2) {
                const s32 v = ((bytes[i] << 8) | bytes[i + 1]) & 0x3FFF;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        u64 from = 0, to = 2;  // no index at all: the first entry only
        if (hi >= 0) {
            // A palette entry is 2 bytes: indices 3 to 9 give bytes 6 up to 20. The end is capped
            // at the palette's size.
            from = 2 * (u64)lo;
            to = std::min<u64>(2 * ((u64)hi + 1), 2 * (u64)tlut_count);
            // If even the lowest index lies outside the palette, all of it is hashed. With 8
            // colours and index 12 alone, from is 24 and to is capped at 16, so the range becomes
            // 0 to 16.
            if (to < from + 2) from = 0, to = 2 * (u64)tlut_count;
        }
        const u8* pal = static_cast<const u8*>(tlut);
        if (tlut_big_endian) {
            ph = XXH64(pal + from, (size_t)(to - from), 0);
        } else {
            // 32768 bytes is 16384 entries, as many as a 14-bit index can reach.
            if (to - from > 32768) return 0;
            u8 scratch[32768];
            // Swaps each pair to big-endian order, so the same colours give the same hash
            // whichever way the caller stores them.
            for (u64 i = 0; i + 1 < to - from; i += 2) {
                scratch[i] = pal[from + i + 1];
                scratch[i + 1] = pal[from + i];
            }
            ph = XXH64(scratch, (size_t)(to - from), 0);
        }
    }

    // An exact palette match comes first; an entry made for any palette, stored with palette hash
    // 0, is the fallback.
    s32 index = find_key(th, ph, (u32)format, (u32)width, (u32)height, 0);
    if (index < 0 && palette) index = find_key(th, 0, (u32)format, (u32)width, (u32)height, 1);
    if (index < 0) return 0;
    PCTexturePackEntry& e = s.entries[index];

    if (e.state == PC_TP_STATE_IDLE) {
        s.replaced++;
        // When the queue is full or cannot be used, the code falls through and loads the texture
        // right here.
        if (s.async && enqueue(index)) {
            e.state = PC_TP_STATE_LOADING;
            s.pending++;
            // The index plus one, so that 0 can mean nothing is pending. pc_texture_pack_frame
            // reports the load under the same number.
            if (out_pending) *out_pending = (u64)index + 1;
            return 0;
        }
        ZipFiles files;
        load_now(index, files);
        files.close();
        if (g_pc_verbose && e.state == PC_TP_STATE_LOADED)
            printf("[TexturePack] %dx%d fmt %u -> %dx%d\n", width, height, (unsigned)format, e.loaded_width,
                   e.loaded_height);
    }
    switch (e.state) {
    case PC_TP_STATE_LOADING:
        if (out_pending) *out_pending = (u64)index + 1;
        return 0;
    case PC_TP_STATE_LOADED:
        e.last_used = s.frame;
        if (out_width) *out_width = e.loaded_width;
        if (out_height) *out_height = e.loaded_height;
        if (out_index) *out_index = index;
        return (s32)e.texture;
    // A failed entry answers like one that was never found, and is not tried again.
    default: return 0;
    }
}

void pc_texture_pack_touch(s32 index) {
    // For textures reused without a new lookup: it renews their last use, so eviction does not
    // take them for idle.
    if (index >= 0 && index < s.count) s.entries[index].last_used = s.frame;
}

void pc_texture_pack_frame(void) {
    s.frame++;
    pc_tp_ensure_index();
    if (!s.thread) return;

    // The next pointer is read first, because the record is deleted at the end of the pass.
    for (Finished *f = take_finished(), *next; f; f = next) {
        next = f->next;
        s.pending--;
        // Only an entry still waiting for its load takes the result; otherwise the image is just
        // freed.
        if (f->index >= 0 && f->index < s.count && s.entries[f->index].state == PC_TP_STATE_LOADING) {
            if (f->ok)
                upload(f->index, f->image);
            else
                s.entries[f->index].state = PC_TP_STATE_FAILED;
            // Told after a failed load too, so that whatever waits on this number does not wait
            // on.
            pc_gx_texture_hd_ready((u64)f->index + 1);
        }
        pc_tp_image_free(&f->image);
        delete f;
    }

    if (s.preloaded || s.gpu_bytes <= s.budget) return;
    std::vector<s32> order;
    for (s32 i = 0; i < s.count; i++)
        if (s.entries[i].state == PC_TP_STATE_LOADED) order.push_back(i);
    // Least recently used first; entries with equal age keep their index order.
    std::stable_sort(order.begin(), order.end(),
                     [](s32 a, s32 b) { return s.entries[a].last_used < s.entries[b].last_used; });
    // Goes down to 85 percent, not just under the limit, so the next few loads do not start
    // another eviction. For 1 GiB the goal is 10737418 * 85 = 912680530 bytes.
    const s64 goal = s.budget / 100 * 85;
    for (s32 i : order) {
        if (s.gpu_bytes <= goal) break;
        // The list is sorted by age, so the first recent entry ends the loop. At frame 100 a
        // texture last used in 97 may go, one from 98 stays, and memory may then remain above the
        // goal.
        if (s.frame - s.entries[i].last_used < kRecentFrames) break;
        drop(i);
    }
}

// Nothing is left to do here: build_index itself preloads when the setting asks for it.
void pc_texture_pack_preload_all(void) {}

void pc_texture_pack_shutdown(void) {
    // Printed before the index is freed, which sets the loaded count and the memory total to zero.
    if (s.indexed)
        printf("[TexturePack] %d game textures replaced, %d on the GPU (%lld MB)\n", s.replaced, s.loaded,
               (long long)(s.gpu_bytes >> 20));
    pc_tp_free_index();
}

void pc_texture_pack_set_enabled(s32 on) {
    // Must come first: a build started later would work out enabled from the old setting.
    pc_tp_ensure_index();
    g_pc_settings.hd_textures = on ? 1 : 0;
    s.enabled = on && s.count > 0;
    // Cached textures were chosen under the old setting, so they have to be looked up again. The
    // packs' loaded textures and the index are kept.
    pc_gx_texture_cache_invalidate();
}

// The old index goes before the folder is read again, so changed, added or removed packs are
// picked up.
void pc_texture_pack_reload(void) {
    pc_tp_free_index();
    pc_gx_texture_cache_invalidate();
    s.replaced = 0;
    build_index();
}

void pc_texture_pack_info(PCTexturePackInfo* out) {
    if (!out) return;
    pc_tp_ensure_index();
    std::memset(out, 0, sizeof *out);
    out->source_count = s.source_count;
    for (s32 i = 0; i < s.source_count; i++) {
        PCTexturePackSourceInfo& d = out->sources[i];
        const PCTexturePackSource& src = s.sources[i];
        // Copies the size of the destination, so each text field in the source must be at least as
        // large as its counterpart.
        std::memcpy(d.name, src.name, sizeof d.name);
        d.kind = src.kind;
        d.texture_count = src.texture_count;
        d.size = src.size;
        std::memcpy(d.title, src.title, sizeof d.title);
        std::memcpy(d.second_line, src.second_line, sizeof d.second_line);
    }
    out->entries = s.count;
    out->korean_left_out = s.korean_left;
    out->loaded = s.loaded;
    out->replaced = s.replaced;
    out->pending = s.pending;
    out->gpu_bytes = s.gpu_bytes;
    // Reported as 0 when everything was preloaded.
    out->budget = s.preloaded ? 0 : s.budget;
    out->bc7 = s.has_bc7;
}
