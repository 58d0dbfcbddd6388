// The ARAM manager: splits ARAM into an audio area, a graphics area run by
// the ARAM heap and a user area, and moves data between main memory and
// ARAM, expanding Yay0 (SZP) and Yaz0 (SZS) data on the way when asked.
#pragma once
#include <cstdint>

#include "Kervane/ZKernel/ZKRAramBlock.h"
#include "Kervane/ZKernel/ZKRAramHeap.h"
#include "Kervane/ZKernel/ZKRAramPiece.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRThread.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZKRHeap;

// What a transfer does with compressed data.
enum ZKRExpandSwitch {
    ZKRExpandSwitch_DEFAULT = 0,       // copy as stored
    ZKRExpandSwitch_DECOMPRESS = 1,    // expand Yay0/Yaz0 data
    ZKRExpandSwitch_NONDECOMPRESS = 2, // copy as stored
};

class ZKRAram : public ZKRThread {
public:
    // Creates the manager once (plus the stream and the decompressor) and
    // resumes its thread; returns the manager (null when it cannot be had).
    static ZKRAram* create(u32 audioSize, u32 graphSize, s32 streamPriority, s32 decompPriority, s32 piecePriority);

    // graphSize 0xFFFFFFFF: all ARAM after the audio area, no user area.
    ZKRAram(u32 audioSize, u32 graphSize, s32 priority);
    virtual ~ZKRAram();
    virtual void* run();

    static ZKRAram* getManager() { return sAramObject; }
    static ZKRAramHeap* getAramHeap() { return sAramObject ? sAramObject->mAramHeap : nullptr; }
    static u32 getSZSBufferSize() { return sSZSBufferSize; }

    u32 getAudioMemory() const { return mAudioMemoryPtr; }
    u32 getAudioMemSize() const { return mAudioMemorySize; }
    u32 getGraphMemory() const { return mGraphMemoryPtr; }
    u32 getGraphMemSize() const { return mGraphMemorySize; }
    u32 getUserMemory() const { return mUserMemoryPtr; }
    u32 getUserMemSize() const { return mUserMemorySize; }

    // group < 0: the ARAM heap's current group id.
    static u8 decideAramGroupId(int group);
    // False (after a panic) when neither address is 32-byte aligned, or the
    // block's address + offset is not.
    static bool checkOkAddress(u8* address, u32 aramAddress, ZKRAramBlock* block, u32 offset);
    // In an expanded current heap, sets the group of the block holding buffer.
    static void changeGroupIdIfNeed(u8* buffer, int group);

    // Main memory to ARAM. aramAddress 0 (or no block) allocates a block from
    // the ARAM heap's head and returns it; with the caller's destination the
    // result is kCallerDestination; null on failure (no block, no work
    // buffer, compressed data that does not expand).
    static ZKRAramBlock* mainRamToAram(u8* buffer, u32 aramAddress, u32 size, ZKRExpandSwitch expandSwitch,
                                       u32 maxExpandSize, ZKRHeap* heap, int group, u32* outSize);
    static ZKRAramBlock* mainRamToAram(u8* buffer, ZKRAramBlock* block, u32 size, ZKRExpandSwitch expandSwitch,
                                       u32 maxExpandSize, ZKRHeap* heap, int group, u32* outSize);
    // ARAM to main memory. Without a buffer one is allocated from heap (null:
    // the current heap). Returns the buffer, or null on failure.
    static u8* aramToMainRam(u32 aramAddress, u8* buffer, u32 size, ZKRExpandSwitch expandSwitch, u32 maxExpandSize,
                             ZKRHeap* heap, int group, u32* outSize);
    static u8* aramToMainRam(ZKRAramBlock* block, u8* buffer, u32 size, u32 offset, ZKRExpandSwitch expandSwitch,
                             u32 maxExpandSize, ZKRHeap* heap, int group, u32* outSize);

    // What mainRamToAram returns when the caller named the destination.
    static ZKRAramBlock* const kCallerDestination;

    u32 mAudioMemoryPtr;
    u32 mAudioMemorySize;
    u32 mGraphMemoryPtr;
    u32 mGraphMemorySize;
    u32 mUserMemoryPtr;
    u32 mUserMemorySize;
    ZKRAramHeap* mAramHeap;
    u32 mStackArray[3];

    static ZKRAram* sAramObject;
    static OSMessageQueue sMessageQueue;
    static OSMessage sMessageBuffer[4];
    static ZSUList<ZKRAMCommand> sAramCommandList;  // nothing is added to it here
    static u32 sSZSBufferSize;
};

// Expands Yaz0 data lying at srcAddress in ARAM into dst (at most maxDest
// bytes), streaming the source through a small buffer; with fileOffset the
// first fileOffset expanded bytes are skipped. srcLength 0: no limit. The
// byte count lands in outSize (0 when the data is not Yaz0). Returns 0, or -1
// when its work buffers cannot be had.
s32 ZKRDecompressFromAramToMainRam(u32 srcAddress, void* dst, u32 srcLength, u32 maxDest, u32 fileOffset,
                                   u32* outSize);

// A block from the ARAM heap: mode 0 head, 1 tail; null when none.
ZKRAramBlock* ZKRAllocFromAram(u32 size, int mode);

inline ZKRAramBlock* ZKRMainRamToAram(u8* buffer, u32 aramAddress, u32 size,
                                      ZKRExpandSwitch expandSwitch = ZKRExpandSwitch_DEFAULT, u32 maxExpandSize = 0,
                                      ZKRHeap* heap = nullptr, int group = -1, u32* outSize = nullptr) {
    return ZKRAram::mainRamToAram(buffer, aramAddress, size, expandSwitch, maxExpandSize, heap, group, outSize);
}

// Into a block of the ARAM heap: never past its end (the save and sound
// code keep their data in blocks of their own).
inline ZKRAramBlock* ZKRMainRamToAram(u8* buffer, ZKRAramBlock* block, u32 size,
                                      ZKRExpandSwitch expandSwitch = ZKRExpandSwitch_DEFAULT, u32 maxExpandSize = 0,
                                      ZKRHeap* heap = nullptr, int group = -1, u32* outSize = nullptr) {
    return ZKRAram::mainRamToAram(buffer, block, size, expandSwitch, maxExpandSize, heap, group, outSize);
}

inline u8* ZKRAramToMainRam(u32 aramAddress, u8* buffer, u32 size,
                            ZKRExpandSwitch expandSwitch = ZKRExpandSwitch_DEFAULT, u32 maxExpandSize = 0,
                            ZKRHeap* heap = nullptr, int group = -1, u32* outSize = nullptr) {
    return ZKRAram::aramToMainRam(aramAddress, buffer, size, expandSwitch, maxExpandSize, heap, group, outSize);
}

inline u8* ZKRAramToMainRam(ZKRAramBlock* block, u8* buffer, u32 size, u32 offset,
                            ZKRExpandSwitch expandSwitch = ZKRExpandSwitch_DEFAULT, u32 maxExpandSize = 0,
                            ZKRHeap* heap = nullptr, int group = -1, u32* outSize = nullptr) {
    return ZKRAram::aramToMainRam(block, buffer, size, offset, expandSwitch, maxExpandSize, heap, group, outSize);
}
