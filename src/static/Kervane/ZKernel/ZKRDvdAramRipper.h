// Loads disc files into ARAM, expanding SZS data on the way (SZP data is
// copied as stored).
#pragma once
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"

class ZKRAramBlock;
class ZKRAramStreamCommand;

// One load into ARAM.
class ZKRADCommand {
public:
    typedef void (*LoadCallback)(ZKRADCommand* command);

    ZKRADCommand();
    // Leaves the list it is on.
    ~ZKRADCommand();
    ZKRADCommand(const ZKRADCommand&) = delete;
    ZKRADCommand& operator=(const ZKRADCommand&) = delete;

    ZSULink<ZKRADCommand> mLink;
    ZKRDvdFile* mFile;
    u32 mAddress;  // 0: the ripper allocates a block
    ZKRAramBlock* mBlock;
    ZKRExpandSwitch mExpandSwitch;
    LoadCallback mCallback;
    u32 mOffset;   // where in the file the copy starts
    u32 mMaxSize;  // 0: no limit
    u32* mReturnSize;
    s32 mResult;   // 0, or -1 when the transfer failed
    bool mOwnsFile;
    ZKRAramStreamCommand* mStreamCommand;  // the copy of a stored file, or null
};

class ZKRDvdAramRipper {
public:
    // Opens the disc entry itself; 0 when it does not open.
    static ZKRAramBlock* loadToAram(s32 entryNum, u32 aramAddress, ZKRExpandSwitch expandSwitch, u32 offset,
                                    u32 maxSize, u32* outSize);
    // The whole load: 0 when it failed, the all-bits-set pointer when the
    // caller gave the ARAM address, otherwise the new ARAM block.
    static ZKRAramBlock* loadToAram(ZKRDvdFile* file, u32 aramAddress, ZKRExpandSwitch expandSwitch, u32 offset,
                                    u32 maxSize, u32* outSize);
    // A new command (system heap, tail) run by callCommand_Async; null when
    // it cannot be had or fails.
    static ZKRADCommand* loadToAram_Async(ZKRDvdFile* file, u32 aramAddress, ZKRExpandSwitch expandSwitch,
                                          ZKRADCommand::LoadCallback callback, u32 offset, u32 maxSize,
                                          u32* outSize);
    // Runs the load; the command, or null when it failed (the file is then
    // free for the next load).
    static ZKRADCommand* callCommand_Async(ZKRADCommand* command);
    // Finishes the load; false only when mode is not 0 and the copy failed.
    static bool syncAram(ZKRADCommand* command, int mode);

    static u32 getSZSBufferSize() { return sSZSBufferSize; }
    static bool isErrorRetry() { return errorRetry; }

    static bool errorRetry;
    static u32 sSZSBufferSize;
    static ZSUList<ZKRADCommand> sDvdAramAsyncList;  // loads without a callback
};

// Streams the SZS file's data into ARAM at aramAddress, dropping the first
// fileOffset expanded bytes and writing at most maxDest bytes (in whole
// 32-byte units: the last write is rounded up). Reads from srcOffset in the
// file. outSize receives the expanded bytes written. Returns 0, or -1 when
// the data is not SZS, is malformed, a read failed or the work buffers
// cannot be had.
s32 ZKRDecompressFromDVDToAram(ZKRDvdFile* file, u32 aramAddress, u32 srcLength, u32 maxDest, u32 fileOffset,
                               u32 srcOffset, u32* outSize);

ZKRAramBlock* ZKRDvdToAram(s32 entryNum, u32 aramAddress, ZKRExpandSwitch expandSwitch, u32 offset, u32 maxSize,
                           u32* outSize);
