// Putting a verified release in place: every entry is checked against what a
// release may hold before the first write, staged as "<path>.new" (created
// relative to the program folder, never through a link) with its final mode,
// flushed, the staged program started once with "--help", and swapped in
// under a journal, so that an interrupted swap is finished or undone at the
// next start. A file's backup is a second name
// (or a copy) of it, and one rename puts the staged file over it: every name
// holds a whole file at every moment, and the program's name an executable
// program, since what finishes the swap is that program starting. Backups
// are listed in "update_old.txt" and deleted at the next start.
#include "pc_ko_codec.h"
#include "pc_update_formats.h"
#include "pc_update_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void (*g_pc_update_after_step)(s32 step);
bool g_pc_update_backup_by_copy;

namespace {

const char* const kOldList = "update_old.txt";

s32 s_step;
void step_done() {
    if (g_pc_update_after_step) g_pc_update_after_step(s_step++);
}

bool component_ok(const char* s, size_t n) {
    if (n == 0 || n > 100 || s[0] == '.') return false;
    for (size_t i = 0; i < n; i++) {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    }
    return true;
}

bool ends_with(const char* s, const char* suffix) {
    const size_t a = strlen(s), b = strlen(suffix);
    return a >= b && strcmp(s + a - b, suffix) == 0;
}

// Names that are the player's, whatever a release says.
bool is_user_data(const char* path) {
    static const char* const kFiles[] = {"settings.ini", "keybindings.ini", "update_old.txt", PC_UPDATE_JOURNAL};
    for (const char* f : kFiles)
        if (strcmp(path, f) == 0) return true;
    static const char* const kFolders[] = {"save/", "card_a/", "card_b/", "shots/", "patch/", "korean/", "rom/"};
    for (const char* f : kFolders)
        if (strncmp(path, f, strlen(f)) == 0) return true;
    return false;
}

// The folder holding path (relative to dirfd) opened without following a
// link, made when `create`; the leaf name in *leaf. -1 when it cannot be.
int open_parent(int dirfd, const char* path, const char** leaf, bool create) {
    const char* slash = strrchr(path, '/');
    if (!slash) {
        *leaf = path;
        return dup(dirfd);
    }
    char folder[256];
    const size_t n = static_cast<size_t>(slash - path);
    if (n >= sizeof folder) return -1;
    memcpy(folder, path, n);
    folder[n] = 0;
    if (create) mkdirat(dirfd, folder, 0755);
    *leaf = slash + 1;
    return openat(dirfd, folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool exists_at(int fd, const char* name) {
    struct stat st;
    return fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void join(char* out, size_t size, const char* a, const char* b) { snprintf(out, size, "%s%s", a, b); }

// The backup suffix ".old" or ".N.old" cut off; false when there is none.
bool strip_backup(const char* name, char* base, size_t size) {
    const size_t n = strlen(name);
    if (n < 5 || !ends_with(name, ".old")) return false;
    size_t cut = n - 4;
    if (cut >= 3 && name[cut - 2] == '.' && name[cut - 1] >= '1' && name[cut - 1] <= '9') cut -= 2;
    if (cut == 0 || cut >= size) return false;
    memcpy(base, name, cut);
    base[cut] = 0;
    return true;
}

bool backup_of(const char* path, const char* backup) {
    char base[256];
    return strip_backup(backup, base, sizeof base) && strcmp(base, path) == 0;
}

bool write_all(int fd, const void* data, size_t length) {
    const u8* p = static_cast<const u8*>(data);
    while (length > 0) {
        const ssize_t w = write(fd, p, length);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        length -= static_cast<size_t>(w);
    }
    return true;
}

// Replaces a small text file of the folder in one step, flushed to disk.
bool replace_text(int dirfd, const char* name, const char* text, size_t length) {
    char tmp[128];
    snprintf(tmp, sizeof tmp, "%s.tmp", name);
    unlinkat(dirfd, tmp, 0);
    const int fd = openat(dirfd, tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = write_all(fd, text, length) && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || renameat(dirfd, tmp, dirfd, name) != 0) {
        unlinkat(dirfd, tmp, 0);
        return false;
    }
    fsync(dirfd);
    return true;
}

// Reads a small text file of the folder (never through a link); null when
// missing or unreadable. The caller frees it.
char* read_text(int dirfd, const char* name, size_t max) {
    const int fd = openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    char* text = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<u64>(st.st_size) <= max) {
        const size_t size = static_cast<size_t>(st.st_size);
        text = static_cast<char*>(malloc(size + 1));
        size_t got = 0;
        while (text && got < size) {
            const ssize_t r = read(fd, text + got, size - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        if (text) text[got] = 0;
    }
    close(fd);
    return text;
}

void append_old_names(int dirfd, const char* const* names, s32 count) {
    if (count == 0) return;
    char* text = read_text(dirfd, kOldList, 1 << 20);
    size_t length = text ? strlen(text) : 0;
    size_t room = length + 2;
    for (s32 i = 0; i < count; i++) room += strlen(names[i]) + 1;
    char* all = static_cast<char*>(malloc(room));
    if (!all) {
        free(text);
        return;
    }
    if (length) memcpy(all, text, length);
    if (length && all[length - 1] != '\n') all[length++] = '\n';
    for (s32 i = 0; i < count; i++) length += static_cast<size_t>(sprintf(all + length, "%s\n", names[i]));
    replace_text(dirfd, kOldList, all, length);
    free(all);
    free(text);
}

mode_t mode_of(const char* path) { return strcmp(path, PC_UPDATE_PROGRAM) == 0 ? 0755 : 0644; }

// Copies the file `from` of the folder to the new name `to` with its mode,
// flushed: the backup where the folder's file system has no hard links.
bool copy_file_at(int parent, const char* from, const char* to) {
    const int in = openat(parent, from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    struct stat sb;
    int out = -1;
    if (fstat(in, &sb) == 0 && S_ISREG(sb.st_mode))
        out = openat(parent, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, sb.st_mode & 07777);
    bool ok = out >= 0;
    u8 chunk[16384];
    while (ok) {
        const ssize_t r = read(in, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        ok = write_all(out, chunk, static_cast<size_t>(r));
    }
    ok = ok && fchmod(out, sb.st_mode & 07777) == 0 && fsync(out) == 0;
    if (out >= 0 && close(out) != 0) ok = false;
    close(in);
    if (!ok && out >= 0) unlinkat(parent, to, 0);
    return ok;
}

// The file under a second name, its own name left in place.
bool make_backup(int parent, const char* leaf, const char* backup_leaf) {
    if (!g_pc_update_backup_by_copy && linkat(parent, leaf, parent, backup_leaf, 0) == 0) return true;
    return copy_file_at(parent, leaf, backup_leaf);
}

// The smallest program a release can plausibly hold: the game is built as
// one static executable of many megabytes.
constexpr u64 kMinProgram = 1u << 20;
// The kernel maps a segment by pages: its offset in the file and its address
// must agree below the page.
constexpr u64 kPage = 4096;

inline u32 rd16(const u8* p) { return p[0] | p[1] << 8; }
inline u32 rd32(const u8* p) { return rd16(p) | static_cast<u32>(rd16(p + 2)) << 16; }
inline u64 rd64(const u8* p) { return rd32(p) | static_cast<u64>(rd32(p + 4)) << 32; }

struct CheckWalk {
    int dirfd;
    PCUpdateStaging* st;
    char seen[PC_UPDATE_MAX_STAGED][256];
};

s32 check_entry(void* user, const char* name, const u8* data, size_t length) {
    CheckWalk* w = static_cast<CheckWalk*>(user);
    PCUpdateStaging* st = w->st;
    char path[256];
    if (!pc_update_entry_path(name, path, sizeof path)) {
        snprintf(st->message, sizeof st->message, "unexpected file in the zip");
        return 0;
    }
    if (is_user_data(path)) {
        snprintf(st->message, sizeof st->message, "the zip holds the player's files (%.100s)", path);
        return 0;
    }
    if (!pc_update_path_allowed(path)) {
        snprintf(st->message, sizeof st->message, "unexpected file in the zip");
        return 0;
    }
    if (st->count >= PC_UPDATE_MAX_STAGED) {
        snprintf(st->message, sizeof st->message, "too many files in the zip");
        return 0;
    }
    for (s32 i = 0; i < st->count; i++) {
        if (strcmp(w->seen[i], path) == 0) {
            snprintf(st->message, sizeof st->message, "unexpected file in the zip");
            return 0;
        }
    }
    // What is on disk at that place now: folders that are folders, a file
    // that is a plain file; a link anywhere is refused.
    const char* slash = strrchr(path, '/');
    struct stat sb;
    if (slash) {
        char folder[256];
        memcpy(folder, path, static_cast<size_t>(slash - path));
        folder[slash - path] = 0;
        if (fstatat(w->dirfd, folder, &sb, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(sb.st_mode)) {
            snprintf(st->message, sizeof st->message, "%.100s in the game folder is not a folder", folder);
            return 0;
        }
    }
    if (fstatat(w->dirfd, path, &sb, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(sb.st_mode)) {
        snprintf(st->message, sizeof st->message, "%.100s in the game folder is not a file", path);
        return 0;
    }
    if (strcmp(path, PC_UPDATE_PROGRAM) == 0) {
        // Swapped in, anything else would leave a game that cannot start.
        if (!pc_update_program_ok(data, length)) {
            snprintf(st->message, sizeof st->message, "the program in the zip is not a Linux x86-64 program");
            return 0;
        }
        st->has_program = 1;
    }
    memcpy(w->seen[st->count], path, sizeof w->seen[0]);
    st->count++;
    return 1;
}

struct StageWalk {
    int dirfd;
    PCUpdateStaging* st;
};

s32 stage_entry(void* user, const char* name, const u8* data, size_t length) {
    StageWalk* w = static_cast<StageWalk*>(user);
    PCUpdateStaging* st = w->st;
    char path[256];
    if (!pc_update_entry_path(name, path, sizeof path) || st->count >= PC_UPDATE_MAX_STAGED) {
        snprintf(st->message, sizeof st->message, "unexpected file in the zip");
        return 0;
    }
    const char* leaf = nullptr;
    const int parent = open_parent(w->dirfd, path, &leaf, true);
    if (parent < 0) {
        snprintf(st->message, sizeof st->message, "cannot write to the game folder (%.63s)", strerror(errno));
        return 0;
    }
    char staged[300];
    join(staged, sizeof staged, leaf, ".new");
    // A ".new" left by an earlier attempt is ours to replace.
    unlinkat(parent, staged, 0);
    const int fd = openat(parent, staged, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        snprintf(st->message, sizeof st->message, "cannot write to the game folder (%.63s)", strerror(errno));
        close(parent);
        return 0;
    }
    memcpy(st->path[st->count], path, sizeof st->path[0]);
    st->count++;
    // Its mode before it is flushed: the rename that puts it in place is
    // the last step, and the program must be runnable from that moment.
    const bool ok = write_all(fd, data, length) && fchmod(fd, mode_of(path)) == 0 && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    close(parent);
    if (!ok || !closed) {
        snprintf(st->message, sizeof st->message, "cannot write to the game folder (disk full?)");
        return 0;
    }
    step_done();
    return 1;
}

void remove_staged(int dirfd, const PCUpdateStaging* st) {
    for (s32 i = 0; i < st->count; i++) {
        const char* leaf = nullptr;
        const int parent = open_parent(dirfd, st->path[i], &leaf, false);
        if (parent < 0) continue;
        char staged[300];
        join(staged, sizeof staged, leaf, ".new");
        unlinkat(parent, staged, 0);
        close(parent);
    }
}

// The first backup name that is free or can be made free; false when none
// of the ten is.
bool choose_backup(int parent, const char* leaf, const char* path, char* leaf_out, char* path_out) {
    for (int k = 0; k < 10; k++) {
        // Paths are at most 255 bytes and so never cut here.
        char l[256], p[256];
        if (k == 0) {
            snprintf(l, sizeof l, "%.240s.old", leaf);
            snprintf(p, sizeof p, "%.240s.old", path);
        } else {
            snprintf(l, sizeof l, "%.240s.%c.old", leaf, static_cast<char>('0' + k));
            snprintf(p, sizeof p, "%.240s.%c.old", path, static_cast<char>('0' + k));
        }
        if (!exists_at(parent, l) || unlinkat(parent, l, 0) == 0) {
            memcpy(leaf_out, l, sizeof l);
            memcpy(path_out, p, sizeof p);
            return true;
        }
    }
    return false;
}

struct Swap {
    int parent;
    const char* leaf;
    char backup_leaf[256];
    char backup[256];  // empty when there was no file to keep
    bool backed_up;
    bool placed;
};

bool commit(int dirfd, PCUpdateStaging* st) {
    Swap* swaps = static_cast<Swap*>(calloc(static_cast<size_t>(st->count), sizeof(Swap)));
    if (!swaps) {
        snprintf(st->message, sizeof st->message, "out of memory");
        return false;
    }
    bool ok = true;
    for (s32 i = 0; i < st->count; i++) swaps[i].parent = -1;
    // Backup names first, then the journal, then the renames.
    size_t journal_room = 32;
    for (s32 i = 0; i < st->count && ok; i++) {
        Swap& s = swaps[i];
        s.parent = open_parent(dirfd, st->path[i], &s.leaf, false);
        if (s.parent < 0) {
            ok = false;
            break;
        }
        if (exists_at(s.parent, s.leaf) && !choose_backup(s.parent, s.leaf, st->path[i], s.backup_leaf, s.backup)) {
            errno = EEXIST;
            ok = false;
        }
        journal_room += strlen(st->path[i]) + strlen(s.backup) + 2;
    }
    char* journal = ok ? static_cast<char*>(malloc(journal_room)) : nullptr;
    if (ok && journal) {
        size_t n = static_cast<size_t>(sprintf(journal, "ostrel-update 1\n"));
        for (s32 i = 0; i < st->count; i++)
            n += static_cast<size_t>(sprintf(journal + n, "%s\t%s\n", st->path[i], swaps[i].backup));
        ok = replace_text(dirfd, PC_UPDATE_JOURNAL, journal, n);
        if (ok) step_done();
    } else {
        ok = false;
    }
    free(journal);
    // Every backup first, so that a failure leaves nothing replaced; then
    // each staged file renamed over its name in one step.
    for (s32 i = 0; i < st->count && ok; i++) {
        Swap& s = swaps[i];
        if (!s.backup[0]) continue;
        if (!make_backup(s.parent, s.leaf, s.backup_leaf)) {
            ok = false;
            break;
        }
        s.backed_up = true;
        fsync(s.parent);
        step_done();
    }
    for (s32 i = 0; i < st->count && ok; i++) {
        Swap& s = swaps[i];
        char staged[300];
        join(staged, sizeof staged, s.leaf, ".new");
        if (renameat(s.parent, staged, s.parent, s.leaf) != 0) {
            ok = false;
            break;
        }
        s.placed = true;
        step_done();
    }
    if (ok) {
        for (s32 i = 0; i < st->count; i++) fsync(swaps[i].parent);
        const char* names[PC_UPDATE_MAX_STAGED];
        s32 count = 0;
        for (s32 i = 0; i < st->count; i++)
            if (swaps[i].backup[0]) names[count++] = swaps[i].backup;
        append_old_names(dirfd, names, count);
        step_done();
    } else {
        snprintf(st->message, sizeof st->message, "%s", strerror(errno ? errno : EIO));
        for (s32 i = st->count - 1; i >= 0; i--) {
            Swap& s = swaps[i];
            if (s.parent < 0) continue;
            // The backup renamed over the new file: the name never lacks a file.
            if (s.placed && s.backed_up) renameat(s.parent, s.backup_leaf, s.parent, s.leaf);
            else if (s.placed) unlinkat(s.parent, s.leaf, 0);
            else if (s.backed_up) unlinkat(s.parent, s.backup_leaf, 0);
        }
        remove_staged(dirfd, st);
    }
    unlinkat(dirfd, PC_UPDATE_JOURNAL, 0);
    fsync(dirfd);
    for (s32 i = 0; i < st->count; i++)
        if (swaps[i].parent >= 0) close(swaps[i].parent);
    free(swaps);
    return ok;
}

int open_folder(const char* dir) { return open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The staged program asked for its help once, before anything is swapped:
// what the headers cannot tell (a loader it names, a crash before main)
// shows here while the old program is still in place.
bool program_starts(const char* dir, PCUpdateStaging* st) {
    char path[1400];
    if (snprintf(path, sizeof path, "%s%s.new", dir, PC_UPDATE_PROGRAM) >= static_cast<int>(sizeof path)) {
        snprintf(st->message, sizeof st->message, "the program in the zip cannot be started");
        return false;
    }
    return pc_update_trial_run(path, st->message, sizeof st->message);
}

}  // namespace

// A program cut short (a download or a copy that stopped) would be mapped
// past its end, and one the kernel cannot map, or whose entry is no code,
// fails at its first start, with no updater left to put the old one back.
bool pc_update_program_ok(const u8* data, size_t length) {
    if (length < kMinProgram) return false;
    static const u8 kIdent[7] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    if (memcmp(data, kIdent, sizeof kIdent) != 0) return false;
    const u32 type = rd16(data + 16), machine = rd16(data + 18);
    if ((type != 2 && type != 3) || machine != 62 || rd32(data + 20) != 1 || rd64(data + 24) == 0) return false;
    const u64 phoff = rd64(data + 32);
    const u32 phentsize = rd16(data + 54), phnum = rd16(data + 56);
    if (rd16(data + 52) != 64 || phentsize != 56 || phnum == 0 || phoff > length ||
        (length - phoff) / phentsize < phnum)
        return false;
    const u64 entry = rd64(data + 24);
    bool loadable = false, entry_in_code = false;
    for (u32 i = 0; i < phnum; i++) {
        const u8* ph = data + phoff + static_cast<u64>(i) * phentsize;
        if (rd32(ph) != 1) continue;
        const u32 flags = rd32(ph + 4);
        const u64 offset = rd64(ph + 8), vaddr = rd64(ph + 16), filesz = rd64(ph + 32), memsz = rd64(ph + 40);
        if (offset > length || length - offset < filesz) return false;
        if (filesz > memsz || offset % kPage != vaddr % kPage) return false;
        loadable = loadable || filesz > 0;
        if ((flags & 1) != 0 && entry >= vaddr && entry - vaddr < memsz) entry_in_code = true;
    }
    return loadable && entry_in_code;
}

bool pc_update_path_allowed(const char* path) {
    if (!path || is_user_data(path)) return false;
    if (ends_with(path, ".new") || ends_with(path, ".old") || ends_with(path, ".tmp")) return false;
    if (strcmp(path, PC_UPDATE_PROGRAM) == 0 || strcmp(path, "PellavineIvra.relmap") == 0) return true;
    // The menus' fonts and their licences, one level deep.
    if (strncmp(path, "fonts/", 6) == 0) {
        const char* leaf = path + 6;
        return !strchr(leaf, '/') && component_ok(leaf, strlen(leaf));
    }
    return false;
}

s32 pc_update_install_package(const char* dir, const u8* zip, size_t length, PCUpdateStaging* st) {
    memset(st, 0, sizeof *st);
    s_step = 0;
    const int dirfd = open_folder(dir);
    if (dirfd < 0) {
        snprintf(st->message, sizeof st->message, "cannot write to the game folder (%.63s)", strerror(errno));
        return 1;
    }
    const u64 kMax = 0x10000000;
    CheckWalk* check = static_cast<CheckWalk*>(calloc(1, sizeof(CheckWalk)));
    bool ok = check != nullptr;
    if (ok) {
        check->dirfd = dirfd;
        check->st = st;
        const char* why = nullptr;
        const s32 walked = pc_update_zip_foreach(zip, length, check_entry, check, kMax, kMax, &why);
        ok = walked > 0 && st->has_program;
        // The walk's own reason when the zip could not be read; a whole
        // zip without the program is another game's (or none).
        if (!ok && !st->message[0] && walked < 0 && why) snprintf(st->message, sizeof st->message, "%s", why);
        if (!ok && !st->message[0] && st->count > 0) snprintf(st->message, sizeof st->message, "the zip is not this game's");
        free(check);
    }
    s32 result = ok ? 0 : 1;
    if (ok) {
        const s32 checked = st->count;
        st->count = 0;
        StageWalk stage{dirfd, st};
        if (pc_update_zip_foreach(zip, length, stage_entry, &stage, kMax, kMax) != checked) {
            remove_staged(dirfd, st);
            result = 1;
        } else if (!program_starts(dir, st)) {
            remove_staged(dirfd, st);
            result = 1;
        } else if (!commit(dirfd, st)) {
            result = 2;
        }
    }
    close(dirfd);
    return result;
}

void pc_update_remove_replaced(const char* dir) {
    const int dirfd = open_folder(dir);
    if (dirfd < 0) return;
    char* text = read_text(dirfd, kOldList, 1 << 20);
    if (!text) {
        close(dirfd);
        return;
    }
    char* kept = static_cast<char*>(malloc(64 * 513 + 1));
    size_t kept_length = 0;
    s32 kept_count = 0;
    for (char* line = text; kept && line && *line;) {
        char* eol = strchr(line, '\n');
        if (eol) *eol = 0;
        char* next = eol ? eol + 1 : nullptr;
        const size_t n = strcspn(line, "\r");
        line[n] = 0;
        char base[256];
        // Only a backup of a file a release may hold, named as an update
        // names them.
        if (n >= 4 && n <= 511 && !strstr(line, "..") && strip_backup(line, base, sizeof base) &&
            pc_update_path_allowed(base)) {
            const char* leaf = nullptr;
            const int parent = open_parent(dirfd, line, &leaf, false);
            if (parent >= 0) {
                if (unlinkat(parent, leaf, 0) != 0 && errno != ENOENT && kept_count < 64) {
                    kept_length += static_cast<size_t>(sprintf(kept + kept_length, "%s\n", line));
                    kept_count++;
                }
                close(parent);
            }
        }
        line = next;
    }
    if (kept && kept_count > 0) replace_text(dirfd, kOldList, kept, kept_length);
    else unlinkat(dirfd, kOldList, 0);
    free(kept);
    free(text);
    close(dirfd);
}

void pc_update_remove_stale_staged(const char* dir) {
    const int top = open_folder(dir);
    if (top < 0) return;
    // The folders a release may write into, the program folder first.
    for (const char* sub : {"", "fonts/"}) {
        const int fd = sub[0] ? openat(top, sub, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : dup(top);
        DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!d) {
            if (fd >= 0) close(fd);
            continue;
        }
        while (struct dirent* e = readdir(d)) {
            char base[256];
            const size_t n = strlen(e->d_name);
            if (n <= 4 || !ends_with(e->d_name, ".new") ||
                snprintf(base, sizeof base, "%s%.*s", sub, static_cast<int>(n - 4), e->d_name) >=
                    static_cast<int>(sizeof base) ||
                !pc_update_path_allowed(base))
                continue;
            struct stat st;
            if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
            if (unlinkat(dirfd(d), e->d_name, 0) == 0) printf("[UPDATE] removed %s%s, left by an interrupted update\n", sub, e->d_name);
        }
        closedir(d);
    }
    close(top);
}

void pc_update_recover(const char* dir) {
    const int dirfd = open_folder(dir);
    if (dirfd < 0) return;
    char* text = read_text(dirfd, PC_UPDATE_JOURNAL, 1 << 16);
    if (!text) {
        close(dirfd);
        return;
    }
    struct Entry {
        char path[256];
        char backup[256];
    };
    Entry* entries = static_cast<Entry*>(calloc(PC_UPDATE_MAX_STAGED, sizeof(Entry)));
    s32 count = 0;
    bool valid = entries && strncmp(text, "ostrel-update 1\n", 16) == 0;
    for (char* line = valid ? text + 16 : nullptr; valid && line && *line;) {
        char* eol = strchr(line, '\n');
        if (eol) *eol = 0;
        char* tab = strchr(line, '\t');
        if (!tab || count >= PC_UPDATE_MAX_STAGED) {
            valid = false;
            break;
        }
        *tab = 0;
        Entry& e = entries[count];
        if (!pc_update_path_allowed(line) || (tab[1] && !backup_of(line, tab + 1)) || strlen(line) >= 256 ||
            strlen(tab + 1) >= 256) {
            valid = false;
            break;
        }
        snprintf(e.path, sizeof e.path, "%s", line);
        snprintf(e.backup, sizeof e.backup, "%s", tab + 1);
        count++;
        line = eol ? eol + 1 : nullptr;
    }
    if (valid) {
        // Finish when every file is either staged or already in place;
        // otherwise put every backup back.
        bool finishable = true;
        for (s32 i = 0; i < count; i++) {
            char staged[300];
            join(staged, sizeof staged, entries[i].path, ".new");
            if (!exists_at(dirfd, staged) && !exists_at(dirfd, entries[i].path)) finishable = false;
        }
        const char* names[PC_UPDATE_MAX_STAGED];
        s32 named = 0;
        for (s32 i = 0; i < count; i++) {
            const Entry& e = entries[i];
            const char* leaf = nullptr;
            const int parent = open_parent(dirfd, e.path, &leaf, false);
            if (parent < 0) continue;
            char staged[300], backup_leaf[256];
            join(staged, sizeof staged, leaf, ".new");
            const char* bslash = strrchr(e.backup, '/');
            snprintf(backup_leaf, sizeof backup_leaf, "%s", bslash ? bslash + 1 : e.backup);
            if (finishable) {
                if (exists_at(parent, staged)) {
                    if (e.backup[0] && exists_at(parent, leaf) && !exists_at(parent, backup_leaf))
                        make_backup(parent, leaf, backup_leaf);
                    // A file staged by an older install may lack its mode.
                    fchmodat(parent, staged, mode_of(e.path), 0);
                    renameat(parent, staged, parent, leaf);
                }
                if (e.backup[0] && exists_at(parent, backup_leaf)) names[named++] = e.backup;
            } else {
                if (e.backup[0] && exists_at(parent, backup_leaf)) renameat(parent, backup_leaf, parent, leaf);
                else if (!e.backup[0] && !exists_at(parent, staged)) unlinkat(parent, leaf, 0);
                unlinkat(parent, staged, 0);
            }
            fsync(parent);
            close(parent);
        }
        if (finishable) append_old_names(dirfd, names, named);
        printf("[UPDATE] %s an interrupted update\n", finishable ? "finished" : "rolled back");
    }
    unlinkat(dirfd, PC_UPDATE_JOURNAL, 0);
    fsync(dirfd);
    free(entries);
    free(text);
    close(dirfd);
}
