// Disc drive calls of the console served from the disc image. A file the
// image does not hold is read loose from an assets folder on the host.
#include "sdk/dvd.h"

#include "pc_disc.h"
#include "pc_file_picker.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// One slot of the path table. The slot's index is the entry number handed to the game. Slots are
// only appended, so a number keeps naming the same path until pc_dvd_reset clears the table.
struct DvdEntry {
    char path[DVD_PATH_MAX + 1];
    s32 used;
};

DvdEntry dvd_entry_table[DVD_PATH_TABLE_SIZE];
// Doubles as the index of the next free slot; slots below it are filled.
s32 dvd_entry_count = 0;

char assets_base_path[512];
s32 assets_fallback_inited = 0;

// Tried in this order, and the first folder in which COPYDATE can be opened wins.
const char* const kAssetFolders[] = {
    "assets/files", "assets", "../assets/files", "../assets", "../../assets/files", "../../assets",
};

DVDDiskID disk_id = {{'V', 'P', 'K', 'E'}, {'7', '7'}, 0, 0, 0, 0, {}};

void choose_assets_folder() {
    if (assets_fallback_inited) return;
    // Set before the probing, so a search that finds nothing is not repeated on later opens; the
    // plain "assets" default written next then stays in force.
    assets_fallback_inited = 1;
    snprintf(assets_base_path, sizeof assets_base_path, "%s", "assets");
    for (const char* folder : kAssetFolders) {
        char probe[600];
        snprintf(probe, sizeof probe, "%s/COPYDATE", folder);
        if (FILE* f = pc_fopen_utf8(probe, "rb")) {
            fclose(f);
            snprintf(assets_base_path, sizeof assets_base_path, "%s", folder);
            return;
        }
    }
}

// A game path must stay inside the assets folder: any ".." component is
// refused rather than resolved.
bool path_climbs(const char* path) {
    const char* p = path;
    while (*p) {
        const char* end = strchr(p, '/');
        size_t n = end ? static_cast<size_t>(end - p) : strlen(p);
        // Only a component of exactly two dots counts: "a/../b" and a trailing "/.." are refused,
        // while "..." and "a..b" pass.
        if (n == 2 && p[0] == '.' && p[1] == '.') return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

FILE* open_loose(const char* path, u32* length) {
    if (path_climbs(path)) return nullptr;
    choose_assets_folder();
    char host[768];
    // Joins with exactly one slash, whether or not the game path begins with one.
    int n = path[0] == '/' ? snprintf(host, sizeof host, "%s%s", assets_base_path, path)
                           : snprintf(host, sizeof host, "%s/%s", assets_base_path, path);
    // A path cut short would name some other file.
    if (n < 0 || static_cast<size_t>(n) >= sizeof host) return nullptr;
    FILE* f = pc_fopen_utf8(host, "rb");
    if (!f) return nullptr;
    struct stat st;
    // On some hosts a directory can be opened like a file, so anything but a regular file is
    // turned away here.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || fseeko(f, 0, SEEK_END) != 0) {
        fclose(f);
        return nullptr;
    }
    // The position is left at the end of the file, which is harmless because DVDReadPrio seeks
    // before it reads.
    off_t end = ftello(f);
    *length = end > 0 ? static_cast<u32>(end) : 0;
    return f;
}

}  // namespace

void DVDInit(void) {}

// Returns the existing number for a path seen before, otherwise registers it. No file is looked up
// here, so a valid number does not mean the file exists; DVDFastOpen finds that out. Paths are
// compared byte for byte, so a different spelling takes another slot.
s32 DVDConvertPathToEntrynum(const char* path) {
    if (!path) return -1;
    // Longer paths can't be stored whole; cut, they would name another file.
    if (strlen(path) > DVD_PATH_MAX) return -1;
    for (s32 i = 0; i < dvd_entry_count; i++) {
        if (dvd_entry_table[i].used && strcmp(dvd_entry_table[i].path, path) == 0) return i;
    }
    if (dvd_entry_count >= DVD_PATH_TABLE_SIZE) {
        fprintf(stderr, "[PC/DVD] Entry table full (%d entries)! Cannot register: %s\n", DVD_PATH_TABLE_SIZE, path);
        return -1;
    }
    DvdEntry* e = &dvd_entry_table[dvd_entry_count];
    snprintf(e->path, sizeof e->path, "%s", path);
    e->used = 1;
    return dvd_entry_count++;
}

// The disc image is asked first and the loose folder second. cb.addr records which source
// answered: the marker for the image, or the FILE pointer of a loose file, which DVDClose must
// release. On failure fileInfo is left untouched.
BOOL DVDFastOpen(s32 entrynum, DVDFileInfo* fileInfo) {
    if (!fileInfo || entrynum < 0 || entrynum >= dvd_entry_count || !dvd_entry_table[entrynum].used) return FALSE;
    const char* path = dvd_entry_table[entrynum].path;

    u32 offset = 0, size = 0;
    if (pc_disc_is_open() && pc_disc_find_file(path, &offset, &size)) {
        memset(fileInfo, 0, sizeof *fileInfo);
        fileInfo->cb.addr = DVD_DISC_FILE_MARKER;
        fileInfo->startAddr = offset;
        fileInfo->length = size;
        return TRUE;
    }

    u32 length = 0;
    FILE* f = open_loose(path, &length);
    if (!f) return FALSE;
    memset(fileInfo, 0, sizeof *fileInfo);
    fileInfo->cb.addr = f;
    fileInfo->startAddr = 0;
    fileInfo->length = length;
    return TRUE;
}

BOOL DVDOpen(const char* path, DVDFileInfo* fileInfo) {
    s32 entry = DVDConvertPathToEntrynum(path);
    if (entry < 0) return FALSE;
    return DVDFastOpen(entry, fileInfo);
}

BOOL DVDClose(DVDFileInfo* fileInfo) {
    if (!fileInfo) return TRUE;
    // The marker is not a stream, so it must not reach fclose. Clearing the field afterwards makes
    // a second close do nothing.
    if (fileInfo->cb.addr && fileInfo->cb.addr != DVD_DISC_FILE_MARKER) fclose(static_cast<FILE*>(fileInfo->cb.addr));
    fileInfo->cb.addr = nullptr;
    return TRUE;
}

// Returns the bytes read or -1. An image read gives the full length or fails, while a loose file
// may give a short count near its end. A zero length succeeds even with a null buffer, but still
// needs an open file.
s32 DVDReadPrio(DVDFileInfo* fileInfo, void* buf, s32 length, s32 offset, s32 prio) {
    (void)prio;
    if (!fileInfo || !fileInfo->cb.addr || length < 0 || offset < 0) return -1;
    if (length == 0) return 0;
    if (!buf) return -1;
    if (fileInfo->cb.addr == DVD_DISC_FILE_MARKER) {
        // Added in 64 bits so that a sum past the 32-bit range is seen instead of wrapping:
        // 0xFFFFFF00 + 0x200 gives 0x100000100 and is refused, not read at 0x100.
        u64 at = static_cast<u64>(fileInfo->startAddr) + static_cast<u64>(offset);
        if (at > 0xFFFFFFFFull) return -1;
        return pc_disc_read(static_cast<u32>(at), buf, static_cast<u32>(length)) ? length : -1;
    }
    FILE* f = static_cast<FILE*>(fileInfo->cb.addr);
    if (fseeko(f, offset, SEEK_SET) != 0) return -1;
    return static_cast<s32>(fread(buf, 1, static_cast<size_t>(length), f));
}

// The read finishes and the callback runs before this returns, so callers must be ready for the
// callback inside their own call. A failed read is reported only as the callback's -1 result; the
// return value is TRUE either way.
BOOL DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* buf, s32 length, s32 offset, DVDCallback callback, s32 prio) {
    s32 result = DVDReadPrio(fileInfo, buf, length, offset, prio);
    if (callback) callback(result, fileInfo);
    return TRUE;
}

DVDDiskID* DVDGetCurrentDiskID(void) { return &disk_id; }

s32 DVDGetDriveStatus(void) { return 0; }

s32 DVDGetCommandBlockStatus(const DVDCommandBlock* block) {
    (void)block;
    // Reads complete inside the call that starts them, so none is ever pending here.
    return DVD_STATE_END;
}

BOOL DVDCheckDisk(void) { return FALSE; }

BOOL DVDPrepareStreamAsync(DVDFileInfo* fileInfo, u32 length, u32 offset, DVDCallback callback) { return TRUE; }

s32 DVDCancelStream(DVDCommandBlock* block) { return 0; }

void OSDVDFatalError(void) { fprintf(stderr, "[PC/DVD] Fatal DVD error\n"); }

// Entry numbers handed out earlier become invalid, and the assets folder is searched for again on
// the next loose open. Files already open are unaffected, since reading and closing use only their
// DVDFileInfo.
void pc_dvd_reset(void) {
    memset(dvd_entry_table, 0, sizeof dvd_entry_table);
    dvd_entry_count = 0;
    assets_fallback_inited = 0;
    assets_base_path[0] = '\0';
}
