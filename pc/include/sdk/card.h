// Memory-card calls of the console SDK, served from host folders: each card
// file is an ordinary file of the same name in the slot's folder.
#pragma once
#include "pc_types.h"

#define CARD_RESULT_READY 0
#define CARD_RESULT_BUSY (-1)
#define CARD_RESULT_WRONGDEVICE (-2)
#define CARD_RESULT_NOCARD (-3)
#define CARD_RESULT_NOFILE (-4)
#define CARD_RESULT_IOERROR (-5)
#define CARD_RESULT_BROKEN (-6)
#define CARD_RESULT_EXIST (-7)
#define CARD_RESULT_NOENT (-8)
#define CARD_RESULT_INSSPACE (-9)
#define CARD_RESULT_LIMIT (-11)
#define CARD_RESULT_NAMETOOLONG (-12)
#define CARD_RESULT_FATAL_ERROR (-128)

#define CARD_SLOT_A 0
#define CARD_SLOT_B 1

#define CARD_FILENAME_MAX 32
#define CARD_MAX_FILE 127
#define CARD_ICON_MAX 8
#define CARD_SECTOR_SIZE 8192
#define CARD_MEMORY_SIZE 64
#define CARD_USABLE_BLOCKS 1019
#define CARD_WORKAREA_SIZE (5 * 8 * 1024)

typedef void (*CARDCallback)(s32 chan, s32 result);

struct CARDFileInfo {
    s32 chan;
    s32 fileNo;
    s32 offset;
    s32 length;
    u16 iBlock;
    u16 __padding;
};

struct CARDDirEntry {
    u8 gameName[4];
    u8 company[2];
    u8 _padding0;
    u8 bannerFormat;
    u8 fileName[CARD_FILENAME_MAX];
    u32 time;
    u32 iconAddr;
    u16 iconFormat;
    u16 iconSpeed;
    u8 permission;
    u8 copyTimes;
    u16 startBlock;
    u16 length;
    u8 _padding1[2];
    u32 commentAddr;
};

struct CARDStatus {
    char fileName[CARD_FILENAME_MAX];
    u32 length;
    u32 time;
    u8 gameName[4];
    u8 company[2];
    u8 bannerFormat;
    u8 __padding;
    u32 iconAddr;
    u16 iconFormat;
    u16 iconSpeed;
    u32 commentAddr;
    u32 offsetBanner;
    u32 offsetBannerTlut;
    u32 offsetIcon[CARD_ICON_MAX];
    u32 offsetIconTlut;
    u32 offsetData;
};

static_assert(sizeof(CARDDirEntry) == 64, "CARDDirEntry keeps the card's 64-byte layout");
static_assert(sizeof(CARDFileInfo) == 20, "CARDFileInfo keeps the SDK layout");
static_assert(sizeof(CARDStatus) == 108, "CARDStatus keeps the SDK layout");

void CARDInit(void);
s32 CARDMount(s32 chan, void* workArea, CARDCallback detachCallback);
s32 CARDMountAsync(s32 chan, void* workArea, CARDCallback detachCallback, CARDCallback attachCallback);
s32 CARDUnmount(s32 chan);
s32 CARDCheck(s32 chan);
s32 CARDCheckAsync(s32 chan, CARDCallback callback);
s32 CARDGetResultCode(s32 chan);
s32 CARDFormat(s32 chan);
s32 CARDFormatAsync(s32 chan, CARDCallback callback);
s32 CARDProbeEx(s32 chan, s32* memSize, s32* sectorSize);
s32 CARDOpen(s32 chan, const char* fileName, CARDFileInfo* fileInfo);
s32 CARDFastOpen(s32 chan, s32 fileNo, CARDFileInfo* fileInfo);
s32 CARDClose(CARDFileInfo* fileInfo);
s32 CARDCreate(s32 chan, const char* fileName, u32 size, CARDFileInfo* fileInfo);
s32 CARDCreateAsync(s32 chan, const char* fileName, u32 size, CARDFileInfo* fileInfo, CARDCallback callback);
s32 CARDRead(CARDFileInfo* fileInfo, void* buf, s32 length, s32 offset);
s32 CARDReadAsync(CARDFileInfo* fileInfo, void* buf, s32 length, s32 offset, CARDCallback callback);
s32 CARDWrite(CARDFileInfo* fileInfo, const void* buf, s32 length, s32 offset);
s32 CARDWriteAsync(CARDFileInfo* fileInfo, const void* buf, s32 length, s32 offset, CARDCallback callback);
s32 CARDDelete(s32 chan, const char* fileName);
s32 CARDDeleteAsync(s32 chan, const char* fileName, CARDCallback callback);
s32 CARDRename(s32 chan, const char* oldName, const char* newName);
s32 CARDFreeBlocks(s32 chan, s32* byteNotUsed, s32* filesNotUsed);
s32 CARDGetStatus(s32 chan, s32 fileNo, CARDStatus* stat);
s32 CARDSetStatus(s32 chan, s32 fileNo, CARDStatus* stat);
s32 CARDSetStatusAsync(s32 chan, s32 fileNo, CARDStatus* stat, CARDCallback callback);

// Points slot B at another folder (null: back to "save/card_b"); the caller
// keeps the path's storage alive while it is in use.
void pc_card_set_slot_b(const char* path);
// 1 while slot B's folder is other than "save/card_b".
s32 pc_card_slot_b_is_net(void);
// The slot's folder; "" for other slot numbers.
const char* pc_card_dir(s32 chan);
// Whether a card folder's file looks like a town the game will not read:
// named like the town file but not it, or of its size (with or without an
// export's header) under another name. Hidden files are the card layer's own.
bool pc_card_stray_town(const char* name, s64 size, const char* town, s64 town_size);
// Says on standard error, for each slot, which files of its folder look like
// a town under another name, naming the one name the game reads; returns
// their count. Called once at start-up.
s32 pc_card_report_strays(void);

// 1 while some record holds the slot's file open (a procedure between its
// open and its close).
s32 pc_card_file_in_use(s32 chan, const char* fileName);
// Closes the record and drops its writes since the open, unless another
// record still holds the file (its close then decides).
s32 pc_card_discard(CARDFileInfo* fileInfo);

// A batch holds the commits of the files closed inside it: each file's writes
// of the whole batch (created files included) reach the card as one hidden
// copy, one fsync and one rename, and each folder is synced once, when the
// batch ends. Until then the card's calls see the batch's files as closed
// and committed. Batches do not nest.
void pc_card_batch_begin(void);
// Names the file of the batch that its end moves first: when that file's
// commit fails, the batch's other files are left as they were (the file a
// procedure wrote for the others' sake, such as a kept file the town
// records as saved). Forgotten at the batch's end.
void pc_card_batch_commit_first(s32 chan, const char* fileName);
// Ends the batch: commits what it holds. CARD_RESULT_READY, or
// CARD_RESULT_IOERROR when a commit failed; CARD_RESULT_BUSY while the
// commit runs in the background (see pc_card_set_background_commit).
s32 pc_card_batch_end(void);
// The result of a batch's background commit: CARD_RESULT_BUSY while it runs.
s32 pc_card_batch_poll(void);
// The number of the batch that ended last (batches are numbered from 1 as
// they end; 0 before the first).
u32 pc_card_batch_serial(void);
// The result of the batch numbered `serial`: CARD_RESULT_BUSY while its
// background commit runs, then its commit's result. A batch too long ago
// (the last eight are kept) or never ended gives CARD_RESULT_FATAL_ERROR,
// never a success.
s32 pc_card_batch_result(u32 serial);
// 1 between a batch's begin and its end (a card procedure under way).
s32 pc_card_batch_active(void);
// Waits for a background commit still running and gives the last commit's
// result, as pc_card_batch_poll would once it has ended.
s32 pc_card_batch_wait(void);
// 1: batches commit on a thread of their own, so the game's frames do not
// wait for the disk (the card's next call waits for it instead). 0 (the
// default): the batch's end commits before it returns. Either way a commit
// still running is waited for first.
void pc_card_set_background_commit(s32 on);

// A fault backend for tests: `before` sees each card call first (its name,
// slot and file name, or null) and answers 1 to let it run, or the result the
// call gives instead; a `sector_size` other than 0 is what a probe reports.
struct PcCardFaults {
    s32 (*before)(const char* call, s32 chan, const char* name, void* user);
    s32 sector_size;
    void* user;
    // When set and giving six characters for a file, its status reports
    // them as game code (4) and maker code (2) instead of this game's.
    const char* (*game_code)(s32 chan, const char* name, void* user);
    // When set, asked before each copy a commit moves over its file (the
    // file's host path), on the thread the commit runs on: 1 goes on, any
    // other answer fails that file's commit (its copy is removed, the file
    // stays as it was).
    s32 (*commit)(const char* path, void* user);
};
// Null removes the backend.
void pc_card_set_faults(const PcCardFaults* faults);
