// Console disc drive calls, served from the disc image with loose host files
// as a fallback. Every call finishes before it returns; asynchronous calls
// run their callbacks on the caller's thread before returning.
#pragma once
#include "pc_types.h"

struct DVDCommandBlock;
struct DVDFileInfo;

typedef void (*DVDCBCallback)(s32 result, DVDCommandBlock* block);
typedef void (*DVDCallback)(s32 result, DVDFileInfo* fileInfo);

// Bookkeeping of one drive request. Only `addr` is used here: it holds the
// open host file of a loose file, or DVD_DISC_FILE_MARKER for a file of the
// disc image.
struct DVDCommandBlock {
    DVDCommandBlock* next;
    DVDCommandBlock* prev;
    u32 command;
    s32 state;
    u32 offset;
    u32 length;
    void* addr;
    u32 transferred;
    void* userData;
    DVDCBCallback callback;
};

// An open file: its start on the disc (0 for a loose file) and its length in
// bytes (for a disc file the stored, possibly compressed, length).
struct DVDFileInfo {
    DVDCommandBlock cb;
    u32 startAddr;
    u32 length;
    DVDCallback callback;
};

struct DVDDiskID {
    char gameName[4];
    char company[2];
    u8 diskNumber;
    u8 gameVersion;
    u8 streaming;
    u8 streamingBufSize;
    u8 padding[22];
};

#define DVD_DISC_FILE_MARKER (reinterpret_cast<void*>(static_cast<uintptr_t>(0xDEADC0DEu)))

enum {
    DVD_PATH_TABLE_SIZE = 512,
    DVD_PATH_MAX = 255,
    DVD_STATE_END = 0,
};

void DVDInit(void);
s32 DVDConvertPathToEntrynum(const char* path);
BOOL DVDFastOpen(s32 entrynum, DVDFileInfo* fileInfo);
BOOL DVDOpen(const char* path, DVDFileInfo* fileInfo);
BOOL DVDClose(DVDFileInfo* fileInfo);
s32 DVDReadPrio(DVDFileInfo* fileInfo, void* buf, s32 length, s32 offset, s32 prio);
BOOL DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* buf, s32 length, s32 offset, DVDCallback callback, s32 prio);
DVDDiskID* DVDGetCurrentDiskID(void);
s32 DVDGetDriveStatus(void);
s32 DVDGetCommandBlockStatus(const DVDCommandBlock* block);
BOOL DVDCheckDisk(void);
BOOL DVDPrepareStreamAsync(DVDFileInfo* fileInfo, u32 length, u32 offset, DVDCallback callback);
s32 DVDCancelStream(DVDCommandBlock* block);
void OSDVDFatalError(void);

// The usual spellings of a read at the default priority.
static inline s32 DVDRead(DVDFileInfo* fileInfo, void* buf, s32 length, s32 offset) {
    return DVDReadPrio(fileInfo, buf, length, offset, 2);
}
static inline BOOL DVDReadAsync(DVDFileInfo* fileInfo, void* buf, s32 length, s32 offset, DVDCallback callback) {
    return DVDReadAsyncPrio(fileInfo, buf, length, offset, callback, 2);
}

// Forgets every registered path and the chosen loose-file folder, as at
// start-up. Entry numbers handed out before become invalid.
void pc_dvd_reset(void);
