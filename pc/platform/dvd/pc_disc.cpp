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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>
#include <strings.h>
#include <sys/stat.h>

PCDiscImage g_disc;
s32 g_disc_open = 0;
s32 g_disc_korean = 0;
u32 g_slr_offset = 0;
u32 g_slr_size = 0;
PCDiscFile* g_fst_files = nullptr;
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

// The index of the open image, and why each image tried last was refused.
std::vector<PCDiscFile> s_files;
std::string s_refusals;
char s_image_path[1024];
// The files already named as unreadable, and whether the image was said
// to look damaged. Fixed storage: the report may come while the game's
// own heap serves allocations.
char s_unreadable[64][128];
s32 s_unreadable_count = 0;
bool s_damage_said = false;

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
    img->stored_blocks = stored;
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

// The image files of a folder, as "folder/name", in name order.
void images_in_folder(const char* folder, std::vector<std::string>* out) {
    DIR* dir = opendir(folder);
    if (!dir) return;
    std::vector<std::string> found;
    while (struct dirent* ent = readdir(dir)) {
        if (!has_image_extension(ent->d_name)) continue;
        std::string path = std::string(folder) + "/" + ent->d_name;
        struct stat st;
        // Folders named like images are not images; anything else that is
        // not a regular file is tried and refused with its reason.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        found.push_back(path);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    out->insert(out->end(), found.begin(), found.end());
}

// Every image to try, in order: the rom_dir setting (an image file or a
// folder holding images), then the default folders.
std::vector<std::string> image_candidates() {
    std::vector<std::string> list;
    const char* rom_dir = g_pc_settings.rom_dir;
    if (rom_dir[0]) {
        if (has_image_extension(rom_dir))
            list.push_back(rom_dir);
        else
            images_in_folder(rom_dir, &list);
    }
    for (const char* folder : kDefaultFolders) images_in_folder(folder, &list);
    // A file reached twice (rom_dir naming a default folder or a file in
    // one) is tried once, under the first name it was found by.
    std::vector<std::string> unique;
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const std::string& p : list) {
        struct stat st;
        if (stat(p.c_str(), &st) == 0) {
            const std::pair<dev_t, ino_t> id(st.st_dev, st.st_ino);
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
        } else if (std::find(unique.begin(), unique.end(), p) != unique.end()) {
            continue;
        }
        unique.push_back(p);
    }
    return unique;
}

// Opens an image file for reading. Only regular files are opened, checked
// before the open, so that a FIFO named like an image cannot hang the start.
FILE* open_image_file(const char* path, const char** why) {
    struct stat st;
    if (stat(path, &st) != 0) {
        *why = "cannot be read";
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return nullptr;
    }
    FILE* f = pc_fopen_utf8(path, "rb");
    if (!f) {
        *why = "cannot be read";
        return nullptr;
    }
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        *why = "not a regular file";
        return nullptr;
    }
    return f;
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

// Reads the image's file-system table into `files`. Returns null when the
// table and every file it names lie inside the image, else why not.
const char* build_fst_table(PCDiscImage* img, std::vector<PCDiscFile>* files) {
    files->clear();
    const u64 extent = disc_extent(img);

    u32 fst = 0, count = 0;
    if (!disc_read_u32(img, 0x424, &fst) || !range_inside(img, fst, kFstEntrySize)) return "file table outside the image";
    if (!disc_read_u32(img, fst + 8, &count)) return "file table outside the image";
    // The entry table and the start of the name table must lie in the image.
    if (count < 1 || !range_inside(img, fst, static_cast<u64>(count) * kFstEntrySize))
        return "file table outside the image";
    const u64 names = static_cast<u64>(fst) + static_cast<u64>(count) * kFstEntrySize;

    static OpenDir stack[kMaxDirDepth];
    s32 depth = 1;
    stack[0].end = count;
    stack[0].name[0] = '\0';

    // Entries are read in chunks so that a large table costs few reads.
    constexpr u32 kChunk = 1024;
    static u8 chunk[kChunk * kFstEntrySize];
    u32 chunk_first = 0, chunk_len = 0;

    for (u32 i = 1; i < count; i++) {
        while (depth > 1 && stack[depth - 1].end <= i) depth--;

        if (i >= chunk_first + chunk_len) {
            chunk_first = i;
            chunk_len = count - i < kChunk ? count - i : kChunk;
            if (!disc_read(img, fst + i * kFstEntrySize, chunk, chunk_len * kFstEntrySize)) return "cut short";
        }
        const u8* e = chunk + (i - chunk_first) * kFstEntrySize;
        bool is_dir = e[0] == 1;
        u32 name_off = pc_be32(e) & 0x00FFFFFF;
        u32 word1 = pc_be32(e + 4);
        u32 word2 = pc_be32(e + 8);

        char name[kMaxNameLen + 1];
        if (!read_name(img, names + name_off, extent, name)) return "file names outside the image";

        if (is_dir) {
            // A folder ends after itself and within the folder that holds it.
            if (word2 <= i || word2 > stack[depth - 1].end) return "file table damaged";
            if (word2 > i + 1 && depth < kMaxDirDepth) {
                stack[depth].end = word2;
                memcpy(stack[depth].name, name, sizeof name);
                depth++;
            }
            continue;
        }
        if (!range_inside(img, word1, word2)) return "cut short (a file ends past the image's end)";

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
        PCDiscFile f;
        size_t keep = strnlen(full, sizeof f.path - 1);
        memcpy(f.path, full, keep);
        f.path[keep] = '\0';
        f.offset = word1;
        f.size = word2;
        files->push_back(f);
    }
    return nullptr;
}

// Why an opened image cannot be used, or null: its header, file table and
// every file must lie inside it, and a CISO container must hold every block
// its map names.
const char* check_image(PCDiscImage* img, std::vector<PCDiscFile>* files) {
    if (img->compressed) {
        struct stat st;
        const u64 need = kCisoHeaderSize + static_cast<u64>(img->stored_blocks) * img->block_size;
        if (fstat(fileno(img->file), &st) != 0 || static_cast<u64>(st.st_size) < need) return "cut short";
    }
    if (disc_extent(img) < 0x440) return "cut short";
    if (!disc_magic_ok(img)) return "not a disc image of the game";
    return build_fst_table(img, files);
}

void refuse(const std::string& path, const char* why) {
    s_refusals += path + ": " + why + "\n";
    pc_log("[PC] %s: %s\n", path.c_str(), why);
}

// Opens and checks one image; on success `img` is open and `files` holds its
// index. A refusal is recorded with its reason.
bool try_image(const std::string& path, PCDiscImage* img, std::vector<PCDiscFile>* files) {
    const char* why = nullptr;
    FILE* f = open_image_file(path.c_str(), &why);
    if (!f) {
        refuse(path, why);
        return false;
    }
    disc_open(img, f);
    why = check_image(img, files);
    if (why) {
        refuse(path, why);
        disc_close(img);
        return false;
    }
    return true;
}

// Opens the first usable unpatched image. Writes the path used.
bool open_original(PCDiscImage* img, std::vector<PCDiscFile>* files, std::string* path) {
    for (const std::string& candidate : image_candidates()) {
        if (try_image(candidate, img, files)) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

void log_index(void) {
    if (!g_pc_verbose) return;
    pc_log("[PC] FST: %d files indexed\n", g_fst_file_count);
    for (s32 i = 0; i < g_fst_file_count; i++)
        pc_log("[PC] FST[%d]: %s (%u bytes @ 0x%X)\n", i, g_fst_files[i].path, g_fst_files[i].size,
               g_fst_files[i].offset);
}

}  // namespace

// ---------------------------------------------------------------------------
// Public interface

s32 pc_disc_init(void) {
    if (g_disc_open) return 1;
    g_disc_korean = 0;
    s_refusals.clear();
    std::string path;
    bool opened = false;

    if (g_pc_settings.korean && g_pc_settings.ko_image[0]) {
        struct stat st;
        if (stat(g_pc_settings.ko_image, &st) != 0) {
            pc_warn("[PC] Korean disc %s is missing, using the original\n", g_pc_settings.ko_image);
        } else if (try_image(g_pc_settings.ko_image, &g_disc, &s_files)) {
            path = g_pc_settings.ko_image;
            g_disc_korean = 1;
            opened = true;
        } else {
            pc_warn("[PC] Korean disc %s is not usable, using the original\n", g_pc_settings.ko_image);
        }
        s_refusals.clear();  // the original is what the user must provide
    }

    if (!opened && !open_original(&g_disc, &s_files, &path)) return 0;

    char id[7] = "";
    if (!disc_read(&g_disc, 0, id, 6)) id[0] = '\0';
    id[6] = '\0';
    pc_log("[PC] Disc image: %s (%s, %s)\n", path.c_str(), g_disc.compressed ? "CISO" : "ISO/VNTM", id);
    snprintf(s_image_path, sizeof s_image_path, "%s", path.c_str());
    s_unreadable_count = 0;
    s_damage_said = false;

    g_slr_offset = 0;
    g_slr_size = 0;
    if (disc_read_u32(&g_disc, 0x420, &g_slr_offset)) g_slr_size = executable_size(&g_disc, g_slr_offset);
    g_fst_files = s_files.data();
    g_fst_file_count = static_cast<s32>(s_files.size());
    log_index();
    g_disc_open = 1;
    return 1;
}

const char* pc_disc_refusals(void) { return s_refusals.c_str(); }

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
    if (disc_read(&g_disc, offset, buf, length)) return 1;
    // The file the bytes belong to, by its place on the disc.
    for (s32 i = 0; i < g_fst_file_count; i++) {
        const PCDiscFile& f = g_fst_files[i];
        if (offset >= f.offset && offset - f.offset < (f.size ? f.size : 1)) {
            pc_disc_report_unreadable(f.path);
            break;
        }
    }
    return 0;
}

void pc_disc_report_unreadable(const char* file) {
    if (!file) return;
    if (file[0] == '/') file++;
    for (s32 i = 0; i < s_unreadable_count; i++)
        if (strncmp(s_unreadable[i], file, sizeof s_unreadable[i] - 1) == 0) return;
    if (s_unreadable_count < 64) snprintf(s_unreadable[s_unreadable_count++], sizeof s_unreadable[0], "%s", file);
    if (!g_disc_open) {
        pc_warn("[PC/DVD] Could not read %s: no disc image is open\n", file);
        return;
    }
    if (pc_disc_find_file(file, nullptr, nullptr)) pc_warn("[PC/DVD] Could not read %s from the disc image\n", file);
    else pc_warn("[PC/DVD] The disc image holds no %s\n", file);
    if (s_damage_said) return;
    s_damage_said = true;
    pc_warn("[PC/DVD] The disc image %s looks damaged or incomplete: the game goes on without what it could not "
            "read; a new copy of the disc should mend it\n",
            s_image_path);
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
    PCDiscImage* img = static_cast<PCDiscImage*>(calloc(1, sizeof(PCDiscImage)));
    if (!img) return nullptr;
    const std::string refusals = s_refusals;  // this search is not the start's
    std::vector<PCDiscFile> files;
    std::string path;
    const bool ok = open_original(img, &files, &path);
    s_refusals = refusals;
    if (!ok) {
        free(img);
        return nullptr;
    }
    if (path_out && path_size) snprintf(path_out, path_size, "%s", path.c_str());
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
    g_fst_files = nullptr;
    s_files.clear();
    s_image_path[0] = 0;
    s_unreadable_count = 0;
    s_damage_said = false;
    g_slr_offset = 0;
    g_slr_size = 0;
}
