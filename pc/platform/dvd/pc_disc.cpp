// The user's disc image of the game: finding it on the host, reading it as a
// plain or CISO image, indexing its file-system table by full path, and
// serving byte ranges and whole (Yaz0-decoded) files.
//
// Everything read from the image is outside input: offsets, counts and sizes
// are checked against the image before they are used.
#include "pc_disc.h"

#include "pc_file_picker.h"
#include "pc_main.h"
#include "pc_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

PCDiscImage g_disc;
s32 g_disc_open = 0;
s32 g_disc_korean = 0;
u32 g_slr_offset = 0;
u32 g_slr_size = 0;
PCDiscFile g_fst_files[PC_DISC_MAX_FILES];
s32 g_fst_file_count = 0;

namespace {

constexpr u32 kDiscMagic = 0xC2339F3D;
constexpr u32 kCisoHeaderSize = 0x8000;
constexpr u32 kFstEntrySize = 12;
constexpr s32 kMaxDirDepth = 32;  // the root included
constexpr u32 kMaxNameLen = 127;
constexpr u64 kDiscAddressSpace = 0x100000000ull;  // disc offsets are 32-bit

const char* const kImageExtensions[] = {".ciso", ".iso", ".vntm"};
const char* const kDefaultFolders[] = {".", "orig", "rom"};

// ---------------------------------------------------------------------------
// Image access

// Takes ownership of the handle. A CISO image is recognised by its header;
// anything else is read as a plain image.
bool disc_open(PCDiscImage* img, FILE* f) {
    memset(img, 0, sizeof *img);
    if (!f) return false;
    img->file = f;

    u8* header = static_cast<u8*>(malloc(kCisoHeaderSize));
    if (!header) return true;
    size_t got = fseeko(f, 0, SEEK_SET) == 0 ? fread(header, 1, kCisoHeaderSize, f) : 0;
    if (got != kCisoHeaderSize || memcmp(header, "CISO", 4) != 0) {
        free(header);
        return true;
    }
    u32 block_size = static_cast<u32>(header[4]) | static_cast<u32>(header[5]) << 8 |
                     static_cast<u32>(header[6]) << 16 | static_cast<u32>(header[7]) << 24;
    s32* map = block_size ? static_cast<s32*>(malloc(sizeof(s32) * PC_CISO_MAX_BLOCKS)) : nullptr;
    if (!map) {
        free(header);
        return true;
    }
    s32 stored = 0;
    for (s32 i = 0; i < PC_CISO_MAX_BLOCKS; i++) map[i] = header[8 + i] ? stored++ : -1;
    free(header);
    img->compressed = 1;
    img->block_size = block_size;
    img->block_count = PC_CISO_MAX_BLOCKS;
    img->block_map = map;
    return true;
}

void disc_close(PCDiscImage* img) {
    if (img->file) fclose(img->file);
    free(img->block_map);
    memset(img, 0, sizeof *img);
}

bool read_at(FILE* f, u64 pos, void* buf, size_t len) {
    if (len == 0) return true;
    if (pos > static_cast<u64>(INT64_MAX)) return false;
    if (fseeko(f, static_cast<off_t>(pos), SEEK_SET) != 0) return false;
    return fread(buf, 1, len, f) == len;
}

bool disc_read(PCDiscImage* img, u32 offset, void* buf, u32 length) {
    if (!img || !img->file) return false;
    if (length == 0) return true;
    if (!buf) return false;
    if (!img->compressed) return read_at(img->file, offset, buf, length);

    // Stored blocks are found in 64-bit arithmetic: with large blocks their
    // position in the container can lie beyond 4 GiB.
    u8* out = static_cast<u8*>(buf);
    u64 pos = offset;
    u64 left = length;
    const u64 bs = img->block_size;
    while (left > 0) {
        u64 block = pos / bs;
        u64 within = pos % bs;
        u64 piece = bs - within;
        if (piece > left) piece = left;
        s32 stored = block < static_cast<u64>(img->block_count) ? img->block_map[block] : -1;
        if (stored < 0) {
            memset(out, 0, piece);
        } else {
            u64 at = kCisoHeaderSize + static_cast<u64>(stored) * bs + within;
            if (!read_at(img->file, at, out, piece)) return false;
        }
        out += piece;
        pos += piece;
        left -= piece;
    }
    return true;
}

// How many bytes of disc the image can address: the file's length for a
// plain image, the whole block range for a CISO image; at most 4 GiB.
u64 disc_extent(PCDiscImage* img) {
    u64 size = 0;
    if (img->compressed) {
        size = static_cast<u64>(img->block_size) * static_cast<u64>(img->block_count);
    } else {
        struct stat st;
        if (fstat(fileno(img->file), &st) == 0 && st.st_size > 0) size = static_cast<u64>(st.st_size);
    }
    return size < kDiscAddressSpace ? size : kDiscAddressSpace;
}

bool range_inside(PCDiscImage* img, u64 offset, u64 length) {
    u64 extent = disc_extent(img);
    return offset <= extent && length <= extent - offset;
}

bool disc_read_u32(PCDiscImage* img, u32 offset, u32* out) {
    u8 b[4];
    if (!disc_read(img, offset, b, 4)) return false;
    *out = pc_be32(b);
    return true;
}

bool disc_magic_ok(PCDiscImage* img) {
    u32 magic = 0;
    return disc_read_u32(img, 0x1C, &magic) && magic == kDiscMagic;
}

// ---------------------------------------------------------------------------
// Finding the image on the host

bool has_image_extension(const char* name) {
    size_t n = strlen(name);
    for (const char* ext : kImageExtensions) {
        size_t e = strlen(ext);
        if (n >= e && strcasecmp(name + n - e, ext) == 0) return true;
    }
    return false;
}

// The first image file the folder's listing yields, as "folder/name".
bool find_image_in_folder(const char* folder, char* out, size_t out_size) {
    DIR* dir = opendir(folder);
    if (!dir) return false;
    bool found = false;
    while (struct dirent* ent = readdir(dir)) {
        if (!has_image_extension(ent->d_name)) continue;
        char path[2048];
        int n = snprintf(path, sizeof path, "%s/%s", folder, ent->d_name);
        if (n < 0 || static_cast<size_t>(n) >= sizeof path || static_cast<size_t>(n) >= out_size) continue;
        struct stat st;
        if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        memcpy(out, path, static_cast<size_t>(n) + 1);
        found = true;
        break;
    }
    closedir(dir);
    return found;
}

// Opens an image file for reading; anything but a regular file (a folder
// named like an image, say) is refused.
FILE* open_image_file(const char* path) {
    FILE* f = pc_fopen_utf8(path, "rb");
    if (!f) return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    return f;
}

// Opens the unpatched image: the rom_dir setting (an image file or a folder
// holding one), else the default folders. Writes the path used.
FILE* open_original(char* path, size_t path_size) {
    const char* rom_dir = g_pc_settings.rom_dir;
    if (rom_dir[0]) {
        bool have = false;
        if (has_image_extension(rom_dir)) {
            if (strlen(rom_dir) < path_size) {
                snprintf(path, path_size, "%s", rom_dir);
                have = true;
            }
        } else {
            have = find_image_in_folder(rom_dir, path, path_size);
        }
        if (have) {
            if (FILE* f = open_image_file(path)) return f;
        }
    }
    for (const char* folder : kDefaultFolders) {
        if (find_image_in_folder(folder, path, path_size)) return open_image_file(path);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The main executable and the file-system table

// The executable's size: the end of its furthest section. Zero when the
// header is unreadable or claims sections outside the image.
u32 executable_size(PCDiscImage* img, u32 offset) {
    u8 hdr[0xE4];
    if (!disc_read(img, offset, hdr, sizeof hdr)) return 0;
    u64 end = 0;
    for (int i = 0; i < 18; i++) {
        u64 file_off = pc_be32(hdr + i * 4);
        u64 size = pc_be32(hdr + 0x90 + i * 4);
        if (file_off + size > end) end = file_off + size;
    }
    if (!range_inside(img, offset, end)) return 0;
    return static_cast<u32>(end);
}

// Reads a NUL-terminated name of at most 127 bytes that must start inside
// the image; a name cut short by the image's end ends there.
bool read_name(PCDiscImage* img, u64 pos, u64 extent, char* out) {
    if (pos >= extent) return false;
    u64 avail = extent - pos;
    u32 len = avail < kMaxNameLen ? static_cast<u32>(avail) : kMaxNameLen;
    if (!disc_read(img, static_cast<u32>(pos), out, len)) return false;
    out[len] = '\0';
    return true;
}

struct OpenDir {
    u32 end;
    char name[kMaxNameLen + 1];
};

void build_fst_table(PCDiscImage* img) {
    g_fst_file_count = 0;
    const u64 extent = disc_extent(img);

    u32 fst = 0, count = 0;
    if (!disc_read_u32(img, 0x424, &fst) || !range_inside(img, fst, kFstEntrySize)) return;
    if (!disc_read_u32(img, fst + 8, &count)) return;
    // The entry table and the start of the name table must lie in the image.
    if (count < 1 || !range_inside(img, fst, static_cast<u64>(count) * kFstEntrySize)) return;
    const u64 names = static_cast<u64>(fst) + static_cast<u64>(count) * kFstEntrySize;

    static OpenDir stack[kMaxDirDepth];
    s32 depth = 1;
    stack[0].end = count;
    stack[0].name[0] = '\0';

    // Entries are read in chunks so that a large table costs few reads.
    constexpr u32 kChunk = 1024;
    static u8 chunk[kChunk * kFstEntrySize];
    u32 chunk_first = 0, chunk_len = 0;

    for (u32 i = 1; i < count && g_fst_file_count < PC_DISC_MAX_FILES; i++) {
        while (depth > 1 && stack[depth - 1].end <= i) depth--;

        if (i >= chunk_first + chunk_len) {
            chunk_first = i;
            chunk_len = count - i < kChunk ? count - i : kChunk;
            if (!disc_read(img, fst + i * kFstEntrySize, chunk, chunk_len * kFstEntrySize)) return;
        }
        const u8* e = chunk + (i - chunk_first) * kFstEntrySize;
        bool is_dir = e[0] == 1;
        u32 name_off = pc_be32(e) & 0x00FFFFFF;
        u32 word1 = pc_be32(e + 4);
        u32 word2 = pc_be32(e + 8);

        char name[kMaxNameLen + 1];
        bool name_ok = read_name(img, names + name_off, extent, name);

        if (is_dir) {
            // A folder can't reach past the folder that holds it; one whose
            // name lies outside the image is not entered.
            u32 end = word2;
            if (end > stack[depth - 1].end) end = stack[depth - 1].end;
            if (name_ok && end > i + 1 && depth < kMaxDirDepth) {
                stack[depth].end = end;
                memcpy(stack[depth].name, name, sizeof name);
                depth++;
            }
            continue;
        }
        if (!name_ok) continue;

        // Folder names joined by "/", then the file's own name; a path too
        // long for the index is cut.
        char full[kMaxDirDepth * (kMaxNameLen + 1) + kMaxNameLen + 1];
        size_t used = 0;
        for (s32 d = 1; d < depth; d++) {
            size_t n = strlen(stack[d].name);
            memcpy(full + used, stack[d].name, n);
            used += n;
            full[used++] = '/';
        }
        size_t n = strlen(name);
        memcpy(full + used, name, n + 1);
        PCDiscFile* f = &g_fst_files[g_fst_file_count];
        size_t keep = strnlen(full, sizeof f->path - 1);
        memcpy(f->path, full, keep);
        f->path[keep] = '\0';
        f->offset = word1;
        f->size = word2;
        g_fst_file_count++;
    }

    if (g_pc_verbose) {
        pc_log("[PC] FST: %d files indexed\n", g_fst_file_count);
        for (s32 i = 0; i < g_fst_file_count; i++)
            pc_log("[PC] FST[%d]: %s (%u bytes @ 0x%X)\n", i, g_fst_files[i].path, g_fst_files[i].size,
                   g_fst_files[i].offset);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Public interface

s32 pc_disc_init(void) {
    if (g_disc_open) return 1;
    g_disc_korean = 0;
    char path[2048] = "";
    bool opened = false;

    if (g_pc_settings.korean && g_pc_settings.ko_image[0]) {
        FILE* f = pc_fopen_utf8(g_pc_settings.ko_image, "rb");
        if (!f) {
            printf("[PC] Korean disc %s is missing, using the original\n", g_pc_settings.ko_image);
        } else {
            disc_open(&g_disc, f);
            if (!disc_magic_ok(&g_disc)) {
                printf("[PC] Korean disc %s is not a disc image, using the original\n", g_pc_settings.ko_image);
                disc_close(&g_disc);
            } else {
                snprintf(path, sizeof path, "%s", g_pc_settings.ko_image);
                g_disc_korean = 1;
                opened = true;
            }
        }
    }

    if (!opened) {
        FILE* f = open_original(path, sizeof path);
        if (!f || !disc_open(&g_disc, f)) return 0;
        if (!disc_magic_ok(&g_disc)) {
            pc_log("[PC] %s: not a valid VNT disc image\n", path);
            disc_close(&g_disc);
            return 0;
        }
    }

    char id[7] = "";
    if (!disc_read(&g_disc, 0, id, 6)) id[0] = '\0';
    id[6] = '\0';
    pc_log("[PC] Disc image: %s (%s, %s)\n", path, g_disc.compressed ? "CISO" : "ISO/VNTM", id);

    g_slr_offset = 0;
    g_slr_size = 0;
    if (disc_read_u32(&g_disc, 0x420, &g_slr_offset)) g_slr_size = executable_size(&g_disc, g_slr_offset);
    build_fst_table(&g_disc);
    g_disc_open = 1;
    return 1;
}

s32 pc_disc_is_open(void) { return g_disc_open; }

s32 pc_disc_is_korean_image(void) { return g_disc_open && g_disc_korean ? 1 : 0; }

s32 pc_disc_find_file(const char* path, u32* offset, u32* size) {
    if (!g_disc_open || !path) return 0;
    if (path[0] == '/') path++;
    for (s32 i = 0; i < g_fst_file_count; i++) {
        if (strcmp(g_fst_files[i].path, path) != 0) continue;
        if (offset) *offset = g_fst_files[i].offset;
        if (size) *size = g_fst_files[i].size;
        return 1;
    }
    return 0;
}

s32 pc_disc_read(u32 offset, void* buf, u32 length) {
    if (!g_disc_open) return 0;
    return disc_read(&g_disc, offset, buf, length) ? 1 : 0;
}

u8* pc_yaz0_decode(const u8* in, u32 in_size, u32* out_size) {
    if (!in || in_size < 16 || memcmp(in, "Yaz0", 4) != 0) return nullptr;
    const u32 size = pc_be32(in + 4);
    // Zeroed, so whatever a stream that ends early does not produce is 0.
    u8* out = static_cast<u8*>(calloc(size ? size : 1, 1));
    if (!out) return nullptr;

    u32 ip = 16, op = 0;
    while (op < size && ip < in_size) {
        u8 code = in[ip++];
        for (int bit = 7; bit >= 0 && op < size; bit--) {
            if (ip >= in_size) break;
            if (code & (1u << bit)) {
                out[op++] = in[ip++];
                continue;
            }
            if (in_size - ip < 2) {
                ip = in_size;
                break;
            }
            u8 b0 = in[ip], b1 = in[ip + 1];
            u32 dist = ((b0 & 0x0Fu) << 8 | b1) + 1;
            u32 len;
            if (b0 >> 4) {
                len = (b0 >> 4) + 2u;
                ip += 2;
            } else {
                if (in_size - ip < 3) {
                    ip = in_size;
                    break;
                }
                len = in[ip + 2] + 18u;
                ip += 3;
            }
            if (dist > op) {
                free(out);
                return nullptr;
            }
            if (len > size - op) len = size - op;
            // Byte by byte: the copy may overlap the bytes it produces.
            for (u32 k = 0; k < len; k++, op++) out[op] = out[op - dist];
        }
    }
    if (out_size) *out_size = size;
    return out;
}

void* pc_disc_load_file(const char* path, u32* size) {
    u32 offset = 0, length = 0;
    if (!pc_disc_find_file(path, &offset, &length)) return nullptr;
    if (!range_inside(&g_disc, offset, length)) return nullptr;
    u8* raw = static_cast<u8*>(malloc(length ? length : 1));
    if (!raw) return nullptr;
    if (!disc_read(&g_disc, offset, raw, length)) {
        free(raw);
        return nullptr;
    }
    if (length >= 16 && memcmp(raw, "Yaz0", 4) == 0) {
        u32 decoded_size = 0;
        u8* decoded = pc_yaz0_decode(raw, length, &decoded_size);
        free(raw);
        if (!decoded) return nullptr;
        if (size) *size = decoded_size;
        return decoded;
    }
    if (size) *size = length;
    return raw;
}

void* pc_disc_extract_slr(void) {
    if (!g_disc_open || g_slr_size == 0) return nullptr;
    void* buf = malloc(g_slr_size);
    if (!buf) return nullptr;
    if (!disc_read(&g_disc, g_slr_offset, buf, g_slr_size)) {
        free(buf);
        return nullptr;
    }
    return buf;
}

PCDiscImage* pc_disc_open_original(char* path_out, u32 path_size) {
    char path[2048] = "";
    FILE* f = open_original(path, sizeof path);
    if (!f) return nullptr;
    PCDiscImage* img = static_cast<PCDiscImage*>(malloc(sizeof(PCDiscImage)));
    if (!img) {
        fclose(f);
        return nullptr;
    }
    disc_open(img, f);
    if (!disc_magic_ok(img)) {
        disc_close(img);
        free(img);
        return nullptr;
    }
    if (path_out && path_size) snprintf(path_out, path_size, "%s", path);
    return img;
}

s32 pc_disc_image_read(PCDiscImage* img, u32 offset, void* buf, u32 length) {
    return disc_read(img, offset, buf, length) ? 1 : 0;
}

void pc_disc_image_close(PCDiscImage* img) {
    if (!img) return;
    disc_close(img);
    free(img);
}

void pc_disc_shutdown(void) {
    if (g_disc_open || g_disc.file) disc_close(&g_disc);
    g_disc_open = 0;
    g_disc_korean = 0;
    g_fst_file_count = 0;
    g_slr_offset = 0;
    g_slr_size = 0;
}
