// The SD card's drives, files and folder listings over the FAT file system.
#include "Kervane/ZUtility/ZUTSDFile.h"

#include <cstring>

// Keeps the state of the two card drives in static arrays and gives files and folder listings
// access through it. A drive goes through init, setup and mount in that order; a file refuses to
// open until setup and mount have both set their flags. Paths are resolved element by element from
// the drive's current folder, and a result that does not fit its buffer is refused before the file
// system sees it. Status codes go back to the caller or stay in the object, where they tell one
// failure from another.
bool ZUTSDDrive::sInitialized = false;
s32 ZUTSDDrive::sCurrentDrive = 0;
FS_DRV_INFO* ZUTSDDrive::sDriveInfoPtr[2] = {nullptr, nullptr};
// Each folder starts at the root. A lone backslash is the one form that ends in a separator, and
// ZUTAppendDirectory tests for it.
char ZUTSDDrive::sCurrentPath[2][ZUT_SD_CWD_MAX] = {"\\", "\\"};
bool ZUTSDDrive::sAvailable[2] = {false, false};
bool ZUTSDDrive::sMounted[2] = {false, false};

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }
bool bad_drive(s32 drive) { return drive < 0 || drive > 1; }

// Appends into a copy that is large enough for any element, then checks the
// length: a path that does not fit is refused, never cut.
u16 append_checked(char* out, s32 size, const char* base, const char* path) {
    char work[2 * ZUT_SD_PATH_MAX + 256];
    const size_t base_len = std::strlen(base);
    if (base_len >= sizeof work) return FS_ERR_LONG_PATH;
    std::memcpy(work, base, base_len + 1);
    // The 2 covers one added separator and the terminator. With a 62-character base, a path of 320
    // characters just fits the 384 bytes.
    if (path && std::strlen(path) + base_len + 2 > sizeof work) return FS_ERR_LONG_PATH;
    ZUTAppendDirectory(work, path);
    const size_t n = std::strlen(work);
    // The limit applies to the resolved path, so a long input with ".." elements can still pass.
    // On refusal out is left untouched.
    if (n + 1 > static_cast<size_t>(size)) return FS_ERR_LONG_PATH;
    std::memcpy(out, work, n + 1);
    return 0;
}

}  // namespace

// ---- path strings ----

s32 ZUTSeekPathString(const char* path, const char** next, const char** element, s32* length) {
    if (next) *next = nullptr;
    if (element) *element = path;
    if (length) *length = 0;
    if (!path || !*path) return 0;
    s32 n = 0;
    if (is_sep(path[0])) {
        // A leading separator is an element of its own and means the root. "/a//b" yields "/", "a"
        // and "b", because the separators after an element are skipped with it.
        n = 1;
    } else {
        while (path[n] && !is_sep(path[n])) n++;
    }
    const char* rest = path + n;
    while (*rest && is_sep(*rest)) rest++;
    if (next) *next = *rest ? rest : nullptr;
    if (length) *length = n;
    if (n == 1 && path[0] == '.') return 3;
    // The second character is tested too, so a name such as ".txt" still counts as an ordinary
    // name.
    if (n >= 2 && path[0] == '.' && path[1] == '.') return 2;
    return 1;
}

// "\a\b" becomes "\a" and "\a" becomes "\", so going up from the root stays at the root. The
// buffer needs at least two bytes.
void ZUTCutTailPath(char* path) {
    char* last = std::strrchr(path, '\\');
    if (!last || last == path) {
        path[0] = '\\';
        path[1] = 0;
        return;
    }
    *last = 0;
}

// Handles one element per call and recurses on the rest: "\a" with "../b" goes to "\" and then to
// "\b". The caller must provide the room, as append_checked does with its work buffer. A "."
// changes nothing.
char* ZUTAppendDirectory(char* destination, const char* path) {
    const char* next = nullptr;
    const char* element = nullptr;
    s32 length = 0;
    const s32 kind = ZUTSeekPathString(path, &next, &element, &length);
    if (kind == 0) return destination;
    if (kind == 2) {
        ZUTCutTailPath(destination);
    } else if (kind == 1) {
        if (is_sep(element[0])) {
            destination[0] = '\\';
            destination[1] = 0;
        } else {
            size_t n = std::strlen(destination);
            // At the root the separator is already there; adding another would give a doubled
            // backslash.
            if (!(n == 1 && destination[0] == '\\')) destination[n++] = '\\';
            std::memcpy(destination + n, element, static_cast<size_t>(length));
            destination[n + static_cast<size_t>(length)] = 0;
        }
    }
    return next ? ZUTAppendDirectory(destination, next) : destination;
}

// ---- drives ----

bool ZUTSDDrive::init() {
    if (FS_CardIFReset() != 0) return false;
    sInitialized = true;
    // Both drives must go through setup and mount again after a reset. The current folders are not
    // touched here; setup puts them back to the root.
    for (s32 d = 0; d < 2; d++) sAvailable[d] = sMounted[d] = false;
    sCurrentDrive = 0;
    return true;
}

u16 ZUTSDDrive::setup(s32 drive) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    const u16 rc = FS_Init(0, 0, static_cast<u16>(drive));
    if (rc != 0) {
        sAvailable[drive] = sMounted[drive] = false;
        const u16 t = terminate(drive);
        // A failure while terminating hides the FS_Init code; otherwise the caller gets the code
        // that made the set-up fail.
        return t ? t : rc;
    }
    sAvailable[drive] = true;
    sMounted[drive] = false;
    std::strcpy(sCurrentPath[drive], "\\");
    return 0;
}

u16 ZUTSDDrive::mount(s32 drive) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    // A non-zero return does not prove failure, so callers should ask GetMounted. A failed attempt
    // on a mounted drive clears its flag.
    const u16 rc = FS_Mount(&sDriveInfoPtr[drive], static_cast<u16>(drive));
    // The file system's warnings (no partition table, a FAT read in pages)
    // come with a mounted drive: the code is passed on, the drive is usable.
    sMounted[drive] = rc == 0 || (sDriveInfoPtr[drive] && sDriveInfoPtr[drive]->state == 2 &&
                                  (rc == FS_WARN_NO_MBR || rc == FS_WARN_PAGED));
    return rc;
}

u16 ZUTSDDrive::unmount(s32 drive) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    const u16 rc = FS_Umount(sDriveInfoPtr[drive]);
    // When unmounting fails, the drive still counts as mounted.
    if (rc == 0) sMounted[drive] = false;
    return rc;
}

u16 ZUTSDDrive::format(s32 drive, u16 kind, const char* label) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    return FS_Format(label, kind, static_cast<u16>(drive));
}

u16 ZUTSDDrive::terminate(s32 drive) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    const u16 rc = SDTerm(static_cast<u16>(drive));
    // The flags change only on success, which is why setup clears them itself before calling here.
    if (rc == 0) sAvailable[drive] = sMounted[drive] = false;
    return rc;
}

u16 ZUTSDDrive::removeFile(s32 drive, const char* path) {
    char full[ZUT_SD_PATH_MAX];
    // expandPath also rejects a bad drive number, so the array index on the next line is in range.
    if (const u16 rc = expandPath(drive, path, full)) return rc;
    return FS_Delete(sDriveInfoPtr[drive], full);
}

u16 ZUTSDDrive::renameFile(s32 drive, const char* from, const char* to) {
    char a[ZUT_SD_PATH_MAX], b[ZUT_SD_PATH_MAX];
    if (const u16 rc = expandPath(drive, from, a)) return rc;
    if (const u16 rc = expandPath(drive, to, b)) return rc;
    return FS_Rename(sDriveInfoPtr[drive], a, b);
}

u16 ZUTSDDrive::setCurrentDirectory(s32 drive, const char* path) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    char next[ZUT_SD_CWD_MAX];
    if (const u16 rc = append_checked(next, ZUT_SD_CWD_MAX, sCurrentPath[drive], path)) return rc;
    const u16 rc = FS_Chdir(sDriveInfoPtr[drive], next);
    // The new folder is stored only once the file system has accepted it; a failure keeps the old
    // one.
    if (rc == 0) std::memcpy(sCurrentPath[drive], next, sizeof next);
    return rc;
}

u16 ZUTSDDrive::setCurrentDirectory(const char* path) { return setCurrentDirectory(sCurrentDrive, path); }

u16 ZUTSDDrive::makeDirectory(s32 drive, const char* path) {
    char full[ZUT_SD_PATH_MAX];
    if (const u16 rc = expandPath(drive, path, full)) return rc;
    return FS_Mkdir(sDriveInfoPtr[drive], full);
}

u16 ZUTSDDrive::makeDirectory(const char* path) { return makeDirectory(sCurrentDrive, path); }

u16 ZUTSDDrive::expandPath(s32 drive, const char* path, char* out) {
    if (bad_drive(drive)) return FS_ERR_PARAM;
    return append_checked(out, ZUT_SD_PATH_MAX, sCurrentPath[drive], path);
}

s32 ZUTSDDrive::setCurrentDrive(s32 drive) {
    sCurrentDrive = drive;
    return drive;
}

FS_DRV_INFO* ZUTSDDrive::GetDriveInfoPtr(s32 drive) { return bad_drive(drive) ? nullptr : sDriveInfoPtr[drive]; }
const char* ZUTSDDrive::GetCurrentPath(s32 drive) { return bad_drive(drive) ? nullptr : sCurrentPath[drive]; }
bool ZUTSDDrive::GetAvailable(s32 drive) { return !bad_drive(drive) && sAvailable[drive]; }
bool ZUTSDDrive::GetMounted(s32 drive) { return !bad_drive(drive) && sMounted[drive]; }

// ---- files ----

bool ZUTSDFile::open(s32 drive, const char* path, u16 mode) {
    // Opening on a drive that is not ready is the caller's mistake, but the
    // card can go away between two steps: it is refused, not fatal.
    if (!ZUTSDDrive::GetAvailable(drive) || !ZUTSDDrive::GetMounted(drive)) {
        mErrorStatus = FS_ERR_NOT_MOUNTED;
        return false;
    }
    char full[ZUT_SD_PATH_MAX];
    u16 rc = ZUTSDDrive::expandPath(drive, path, full);
    if (rc == 0) rc = FS_Open(ZUTSDDrive::GetDriveInfoPtr(drive), &mFile, full, mode);
    mErrorStatus = rc;
    if (rc != 0) return false;
    mDrive = static_cast<s16>(drive);
    mIsOpen = true;
    return true;
}

bool ZUTSDFile::open(const char* path, u16 mode) { return open(ZUTSDDrive::getCurrentDrive(), path, mode); }

bool ZUTSDFile::open(const char* path) { return open(path, FS_O_CREAT | FS_O_RDWR); }

bool ZUTSDFile::close() {
    if (!mIsOpen) return false;
    mErrorStatus = FS_Close(mFile);
    // Cleared even when FS_Close fails, so a second close never reuses the handle.
    mIsOpen = false;
    return mErrorStatus == 0;
}

s32 ZUTSDFile::readData(void* buffer, s32 length, s32 offset) {
    if (!mIsOpen) {
        mErrorStatus = FS_ERR_BAD_FILE;
        return -1;
    }
    // Each call seeks to an absolute offset, so no position carries over between calls.
    u16 rc = FS_Seek(mFile, offset, FS_SEEK_SET);
    FS_IO_RESULT result{};
    if (rc == 0) rc = FS_Read(mFile, buffer, static_cast<u32>(length), 0, &result);
    // Nothing left to read is told by the call's code as well as its status.
    if (rc == FS_NOTE_EOF || (rc == 0 && result.status == FS_NOTE_EOF)) {
        mErrorStatus = FS_NOTE_EOF;
        return 0;
    }
    if (rc != 0) {
        mErrorStatus = rc;
        return -1;
    }
    if (result.status == 0 || result.status == FS_NOTE_SHORT) {
        // A short read counts as success: the returned count tells how much arrived.
        mErrorStatus = 0;
        return static_cast<s32>(result.bytes);
    }
    mErrorStatus = result.status;
    return -1;
}

s32 ZUTSDFile::writeData(const void* buffer, s32 length, s32 offset) {
    if (!mIsOpen) {
        mErrorStatus = FS_ERR_BAD_FILE;
        return -1;
    }
    u16 rc = FS_Seek(mFile, offset, FS_SEEK_SET);
    FS_IO_RESULT result{};
    if (rc == 0) rc = FS_Write(mFile, buffer, static_cast<u32>(length), 0, &result);
    // Unlike readData, any non-zero status makes the write fail, a short one included.
    if (rc == 0) rc = result.status;
    mErrorStatus = rc;
    return rc == 0 ? static_cast<s32>(result.bytes) : -1;
}

s32 ZUTSDFile::getFileSize() const {
    if (!mIsOpen) {
        mErrorStatus = FS_ERR_BAD_FILE;
        return 0;
    }
    u32 position = 0;
    u16 rc = FS_Seek(mFile, 0, FS_SEEK_END);
    if (rc == 0) rc = FS_Getpos(mFile, &position);
    mErrorStatus = rc;
    // 0 means an empty file or a failure; getErrorStatus tells them apart. The position is left at
    // the end, which readData and writeData undo by seeking first.
    return rc == 0 ? static_cast<s32>(position) : 0;
}

// ---- folder listings ----

ZUTSDCardFinder::ZUTSDCardFinder(const char* path) : mDir(nullptr), mEntry(), mStatus(0) {
    const s32 drive = ZUTSDDrive::getCurrentDrive();
    char full[ZUT_SD_PATH_MAX];
    mStatus = ZUTSDDrive::expandPath(drive, path, full);
    if (mStatus == 0) mStatus = FS_Opendir(ZUTSDDrive::GetDriveInfoPtr(drive), &mDir, full);
    mIsAvailable = mStatus == 0;
}

// The folder is closed only if it was opened.
ZUTSDCardFinder::~ZUTSDCardFinder() { mStatus = mIsAvailable ? FS_Closedir(mDir) : 0; }

bool ZUTSDCardFinder::findNextFile() {
    if (!mIsAvailable) return false;
    mStatus = FS_Readdir(mDir, &mEntry);
    if (mStatus != 0) return false;
    // 0x10 is the directory bit of a FAT attribute byte.
    mIsDirectory = (mEntry.attr & 0x10) != 0;
    return true;
}
