// The SD card behind the framework's file and file-finder abstractions: the
// two card drives (set-up, mounting, formatting, folders, removing and
// renaming, the current drive and each drive's current folder), one open
// file and a folder listing, plus the framework's path-string helpers. Every
// operation hands back the file system's 16-bit code unchanged: 0 on
// success, the file system's 0xA0xx codes or the SD layer's error word.
#pragma once
#include "Kervane/ZKernel/ZKRFile.h"
#include "Kervane/ZKernel/ZKRFileFinder.h"
#include "pc_types.h"
#include "sdcard/fs.h"

// One element of a path: 0 none (null or empty), 1 a name or a separator,
// 2 an element starting with "..", 3 ".". *next points past the element and
// the separators after it (null when nothing follows).
s32 ZUTSeekPathString(const char* path, const char** next, const char** element, s32* length);
// Cuts the path at its last backslash ("\" when nothing is left).
void ZUTCutTailPath(char* path);
// Appends a relative or absolute path to a backslash folder path, element by
// element; the destination holds ZUT_SD_PATH_MAX bytes. Returns destination.
char* ZUTAppendDirectory(char* destination, const char* path);

constexpr s32 ZUT_SD_PATH_MAX = 64;   // a path buffer: 63 characters and the terminator
constexpr s32 ZUT_SD_CWD_MAX = 63;    // a current folder: 62 characters and the terminator

class ZUTSDDrive {
public:
    static bool init();
    static u16 setup(s32 drive);
    static u16 mount(s32 drive);
    static u16 unmount(s32 drive);
    static u16 format(s32 drive, u16 kind, const char* label);
    static u16 terminate(s32 drive);
    static u16 removeFile(s32 drive, const char* path);
    static u16 renameFile(s32 drive, const char* from, const char* to);
    static u16 setCurrentDirectory(s32 drive, const char* path);
    static u16 setCurrentDirectory(const char* path);
    static u16 makeDirectory(s32 drive, const char* path);
    static u16 makeDirectory(const char* path);
    // out (ZUT_SD_PATH_MAX bytes) = the drive's current folder with the
    // path appended; 0, or FS_ERR_LONG_PATH when the result does not fit.
    static u16 expandPath(s32 drive, const char* path, char* out);

    static s32 GetCurrentDrive() { return sCurrentDrive; }
    static s32 getCurrentDrive() { return sCurrentDrive; }
    static s32 setCurrentDrive(s32 drive);
    static FS_DRV_INFO* GetDriveInfoPtr(s32 drive);
    static const char* GetCurrentPath(s32 drive);
    static bool GetAvailable(s32 drive);
    static bool GetMounted(s32 drive);

    static bool sInitialized;
    static s32 sCurrentDrive;
    static FS_DRV_INFO* sDriveInfoPtr[2];
    static char sCurrentPath[2][ZUT_SD_CWD_MAX];
    static bool sAvailable[2];
    static bool sMounted[2];
};

class ZUTSDFile : public ZKRFile {
public:
    ZUTSDFile() : mDrive(0), mFile(nullptr), mIsOpen(false), mErrorStatus(0) {}
    virtual ~ZUTSDFile() {}

    // A drive that is not set up and mounted refuses the open with
    // FS_ERR_NOT_MOUNTED in the error status.
    bool open(s32 drive, const char* path, u16 mode);
    bool open(const char* path, u16 mode);
    virtual bool open(const char* path);  // create when missing, read and write
    virtual bool close();
    virtual s32 readData(void* buffer, s32 length, s32 offset);
    virtual s32 writeData(const void* buffer, s32 length, s32 offset);
    virtual s32 getFileSize() const;
    u16 getErrorStatus() const { return mErrorStatus; }
    bool isOpen() const { return mIsOpen; }

    s16 mDrive;
    FS_FILE* mFile;
    bool mIsOpen;
    mutable u16 mErrorStatus;
};

class ZUTSDCardFinder : public ZKRFileFinder {
public:
    // Lists the current drive's current folder with the path appended.
    explicit ZUTSDCardFinder(const char* path);
    virtual ~ZUTSDCardFinder();
    virtual bool findNextFile();
    const FS_DIRENT& getPathName() const { return mEntry; }
    u16 getStatus() const { return mStatus; }

    FS_DIR* mDir;
    FS_DIRENT mEntry;
    u16 mStatus;
};
