// Loads whole disc files (or their tail from an offset) into main memory,
// expanding SZP and SZS data on the way.
#pragma once
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"

class ZKRHeap;

// An asynchronous disc order; nothing creates one in this system.
class ZKRDMCommand {
public:
    ZKRDMCommand() : mLink(this) {}
    ZSULink<ZKRDMCommand> mLink;
};

class ZKRDvdRipper {
public:
    enum EAllocDirection {
        ALLOC_DIRECTION_FORWARD = 1,   // from the heap's head
        ALLOC_DIRECTION_BACKWARD = 2,  // from the heap's tail
    };

    // Open a file of their own (by path or entry number) and load it; null
    // when it does not open or the load fails.
    static void* loadToMainRAM(const char* path, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                               EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize);
    static void* loadToMainRAM(s32 entryNum, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                               EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize);
    // Loads the file into dst, or into a block of heap (null: the current
    // heap) when dst is null. expandSwitch ZKRExpandSwitch_DECOMPRESS expands
    // SZP and SZS files; maxSize (0: no limit) caps the bytes written; offset
    // starts the load inside the file. Returns the destination, or null on
    // failure (a block the load allocated is freed again).
    static void* loadToMainRAM(ZKRDvdFile* file, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                               EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize);

    static u32 getSZSBufferSize() { return sSZSBufferSize; }
    static bool isErrorRetry() { return errorRetry; }

    static bool errorRetry;      // failed reads are tried again (a bounded number of times)
    static u32 sSZSBufferSize;   // source buffer of the streaming decoder
    static ZSUList<ZKRDMCommand> sDvdAsyncList;
};

// Reads that fail are tried this many times in all before a load gives up,
// one frame apart.
enum { ZKR_DVD_READ_ATTEMPTS = 8 };

// One disc read at priority 2 with the rippers' retry: the byte count, or
// negative when it gave up. abortOnCancel: stop at once on -3 (cancelled).
s32 ZKRDvdReadWithRetry(ZKRDvdFile* file, void* buffer, s32 length, s32 offset, bool retry, bool abortOnCancel);

// Streams SZS data that starts at srcOffset in the file (srcLength: the file
// length rounded up to 32) into dst, dropping the first fileOffset expanded
// bytes and writing at most maxDest bytes; outSize receives the count
// written. Returns 0, or -1 when the data is not SZS, is malformed, a read
// failed or the work buffers cannot be had.
s32 ZKRDecompressFromDVD(ZKRDvdFile* file, void* dst, u32 srcLength, u32 maxDest, u32 fileOffset, u32 srcOffset,
                         u32* outSize);

void* ZKRDvdToMainRam(s32 entryNum, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                      ZKRDvdRipper::EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize);
void* ZKRDvdToMainRam(const char* path, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                      ZKRDvdRipper::EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize);
