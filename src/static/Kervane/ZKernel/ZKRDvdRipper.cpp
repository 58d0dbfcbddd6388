/*
 * Loads disc files, or parts of them, into main memory, expanding SZS and SZP data on request. The
 * path and entry-number forms open a temporary file and pass it to the ZKRDvdFile form, which
 * picks a route from the header bytes: a plain read, a whole-file SZP expansion, or streamed SZS
 * through ZKRDecompressFromDVD. The loader's own reads go through ZKRDvdReadWithRetry, which
 * zero-fills past the file's end and can repeat failed reads. A destination allocated here is
 * freed on failure; a caller's buffer is not.
 */
#include "Kervane/ZKernel/ZKRDvdRipper.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdSZSStream.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRLazyMutex.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "pc_main.h"
#include "sdk/vi.h"

bool ZKRDvdRipper::errorRetry = true;
u32 ZKRDvdRipper::sSZSBufferSize = 0x400;
ZSUList<ZKRDMCommand> ZKRDvdRipper::sDvdAsyncList;

namespace {

const char kSourcePath[] = "src/static/Kervane/ZKernel/ZKRDvdRipper";

// Lets one streamed expansion run at a time; ZKRDecompressFromDVD holds it from before its work
// buffers are allocated until after they are freed.
ZKRLazyMutex sDecompMutex;

u32 align32(u32 n) { return (n + 31) & ~31u; }

void freeIfOwned(void* block, bool owned) {
    if (owned && block) ZKRHeap::free(block, nullptr);
}

}  // namespace

// Returns the full requested length on success, padding included, otherwise a negative result. For
// a 100-byte file, length 32 at offset 96 gives inFile 4: 28 bytes are zeroed, 4 are read and 32
// is returned. An offset at or past the end yields a zero-filled buffer and still counts as
// success.
s32 ZKRDvdReadWithRetry(ZKRDvdFile* file, void* buffer, s32 length, s32 offset, bool retry, bool abortOnCancel) {
    if (!file || length < 0 || offset < 0) return -1;
    // Reads are rounded up to 32 bytes, which may run past the end of the
    // file (and of the image, for its last file): only the file's own bytes
    // are read, the rest of the request is zero.
    const s64 fileSize = file->getFileSize();
    s64 inFile = fileSize - offset;
    if (inFile < 0) inFile = 0;
    const s32 n = inFile < length ? static_cast<s32>(inFile) : length;
    if (n < length) memset(static_cast<u8*>(buffer) + n, 0, static_cast<size_t>(length - n));
    if (n == 0) return length;
    for (int attempt = 1;; attempt++) {
        s32 result = DVDReadPrio(file->getFileInfo(), buffer, n, offset, 2);
        if (result == n) return length;
        // Fewer bytes than the file holds there (a loose host file that
        // shrank since it was opened) is a failed read too: zeros in their
        // place would pass for the file's data.
        if (result >= 0) result = -1;
        // A read that keeps failing (a damaged or cut-short image) fails the
        // load after a few frames instead of holding the game forever.
        if (!retry || attempt >= ZKR_DVD_READ_ATTEMPTS || !g_pc_running) return result;
        // With abortOnCancel set, result -3 ends the attempts at once; other failures wait one
        // frame before the next try.
        if (abortOnCancel && result == -3) return result;
        VIWaitForRetrace();
    }
}

// Lengths or offsets above 0x7FFFFFFF turn negative in the casts and are refused with -1.
static s32 ripperRead(ZKRDvdFile* file, void* buffer, u32 length, u32 offset) {
    return ZKRDvdReadWithRetry(file, buffer, static_cast<s32>(length), static_cast<s32>(offset),
                               ZKRDvdRipper::isErrorRetry(), true);
}

void* ZKRDvdRipper::loadToMainRAM(const char* path, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize,
                                  ZKRHeap* heap, EAllocDirection allocDirection, u32 offset, int* outCompression,
                                  u32* outSize) {
    ZKRDvdFile file;
    if (!file.open(path)) return nullptr;
    void* result =
        loadToMainRAM(&file, dst, expandSwitch, maxSize, heap, allocDirection, offset, outCompression, outSize);
    file.close();
    return result;
}

void* ZKRDvdRipper::loadToMainRAM(s32 entryNum, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                                  EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize) {
    ZKRDvdFile file;
    if (!file.open(entryNum)) return nullptr;
    void* result =
        loadToMainRAM(&file, dst, expandSwitch, maxSize, heap, allocDirection, offset, outCompression, outSize);
    file.close();
    return result;
}

// The meaning of offset depends on the route. When a file compressed from its first byte is being
// expanded, it counts expanded bytes to skip, which only SZS supports; otherwise it is a position
// in the stored file. A maxSize of 0 means no limit.
void* ZKRDvdRipper::loadToMainRAM(ZKRDvdFile* file, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize,
                                  ZKRHeap* heap, EAllocDirection allocDirection, u32 offset, int* outCompression,
                                  u32* outSize) {
    if (!file || !file->isAvailable()) return nullptr;
    const u32 fileSize = static_cast<u32>(file->getFileSize());
    const u32 alignedSize = align32(fileSize);
    alignas(32) u8 header[32];

    int compression = ZKRCOMPRESSION_NONE;
    u32 expandSize = 0;
    if (expandSwitch == ZKRExpandSwitch_DECOMPRESS) {
        if (ripperRead(file, header, 32, 0) < 0) return nullptr;
        compression = ZKRCheckCompressed_noASR(header);
        expandSize = ZKRDecompExpandSize(header);
    }
    // Describes the head of the file only: compressed data found further down at a non-zero offset
    // leaves it at ZKRCOMPRESSION_NONE, as does a load without ZKRExpandSwitch_DECOMPRESS.
    if (outCompression) *outCompression = compression;

    const s32 alignment = allocDirection == ALLOC_DIRECTION_FORWARD ? 32 : -32;
    bool owned = false;
    const bool expand = expandSwitch == ZKRExpandSwitch_DECOMPRESS && compression != ZKRCOMPRESSION_NONE;

    if (expand) {
        if (maxSize != 0 && maxSize < expandSize) expandSize = maxSize;
        if (!dst) {
            dst = static_cast<u8*>(ZKRHeap::alloc(expandSize, alignment, heap));
            if (!dst) return nullptr;
            owned = true;
        }
        if (compression == ZKRCOMPRESSION_SZP) {
            if (offset != 0) {
                ZUTException::panic(kSourcePath, 333, "Not support SZP with offset read");
                freeIfOwned(dst, owned);
                return nullptr;
            }
            // When dst was allocated here too, heap must hold the stored copy and the expanded
            // block at the same time.
            u8* buffer = static_cast<u8*>(ZKRHeap::alloc(alignedSize, 32, heap));
            if (!buffer) {
                freeIfOwned(dst, owned);
                return nullptr;
            }
            const bool ok = ripperRead(file, buffer, alignedSize, 0) >= 0 &&
                            ZKRDecompress(buffer, fileSize, dst, expandSize, 0);
            ZKRHeap::free(buffer, nullptr);
            if (!ok) {
                freeIfOwned(dst, owned);
                return nullptr;
            }
            if (outSize) *outSize = expandSize;
        } else {
            if (ZKRDecompressFromDVD(file, dst, alignedSize, expandSize, offset, 0, outSize) < 0) {
                freeIfOwned(dst, owned);
                return nullptr;
            }
        }
        return dst;
    }

    // An offset past the end of the file leaves nothing to load.
    if (offset > alignedSize) return nullptr;
    // The check above keeps this subtraction from wrapping. A 100-byte file has alignedSize 128,
    // so offset 32 leaves 96, and a maxSize of 64 cuts that to 64.
    u32 size = alignedSize - offset;
    if (maxSize != 0 && maxSize < size) size = maxSize;

    if (offset != 0) {
        // A file that is plain at its head may hold compressed data inside, so the 32 bytes at
        // offset decide the route. This read happens whatever expandSwitch says, and its failure
        // ends the load.
        if (ripperRead(file, header, 32, offset) < 0) return nullptr;
        const int inner = ZKRCheckCompressed_noASR(header);
        if (inner != ZKRCOMPRESSION_NONE && expandSwitch != ZKRExpandSwitch_DEFAULT &&
            expandSwitch != ZKRExpandSwitch_NONDECOMPRESS) {
            if (inner != ZKRCOMPRESSION_SZS) {
                // Handing back a destination with no data in it would pass
                // for a successful load.
                ZUTException::panic(kSourcePath, 323, "Sorry, not applied for SZP archive.");
                return nullptr;
            }
            // The expanded data is limited by maxSize (0: none); a block of
            // the load's own is sized for it, not for the stored data.
            u32 limit = ZKRDecompExpandSize(header);
            if (maxSize != 0 && maxSize < limit) limit = maxSize;
            if (!dst) {
                dst = static_cast<u8*>(ZKRHeap::alloc(limit, alignment, heap));
                if (!dst) return nullptr;
                owned = true;
            }
            // Here offset is passed as srcOffset, where the SZS data starts, and no expanded bytes
            // are skipped.
            if (ZKRDecompressFromDVD(file, dst, alignedSize, limit, 0, offset, outSize) < 0) {
                freeIfOwned(dst, owned);
                return nullptr;
            }
            return dst;
        }
    }

    if (!dst) {
        dst = static_cast<u8*>(ZKRHeap::alloc(size, alignment, heap));
        if (!dst) return nullptr;
        owned = true;
    }
    if (ripperRead(file, dst, size, offset) < 0) {
        freeIfOwned(dst, owned);
        return nullptr;
    }
    // The size counts the rounded-up tail: with no maxSize, offset 96 in a 100-byte file reports
    // 32, of which 28 are zero padding.
    if (outSize) *outSize = size;
    return dst;
}

// After the argument check there is a single exit, so the buffers are freed and the mutex released
// whichever step fails. The result stays -1 until decode runs, then is what decode returns.
// outSize is set even when decoding fails, so the return value, not the count, tells success.
s32 ZKRDecompressFromDVD(ZKRDvdFile* file, void* dst, u32 srcLength, u32 maxDest, u32 fileOffset, u32 srcOffset,
                         u32* outSize) {
    if (outSize) *outSize = 0;
    if (!file || !dst) return -1;
    sDecompMutex.lock();

    const u32 bufferSize = zkr_szs::bufferSize(ZKRDvdRipper::sSZSBufferSize);
    u8* buffer = static_cast<u8*>(ZKRHeap::alloc(bufferSize, -32, ZKRHeap::getSystemHeap()));
    u8* ring = nullptr;
    // SZS data copies from its own earlier output. When the first fileOffset bytes are dropped
    // they are missing from dst, so the ring keeps that history; with fileOffset 0 no ring is
    // allocated.
    if (fileOffset != 0) ring = static_cast<u8*>(ZKRHeap::alloc(zkr_expand::kRingSize, -4, ZKRHeap::getSystemHeap()));

    s32 result = -1;
    u32 written = 0;
    if (buffer && (fileOffset == 0 || ring)) {
        zkr_szs::Source source(file, buffer, bufferSize, srcOffset, srcLength, ZKRDvdRipper::isErrorRetry(), true);
        u32 size = 0;
        if (source.fill() && source.header(&size)) {
            const u32 limit = zkr_expand::outputLimit(size, fileOffset, maxDest);
            u8* out = static_cast<u8*>(dst);
            if (fileOffset == 0) {
                zkr_expand::DirectSink sink{out, 0, limit};
                result = source.decode(sink);
                written = sink.written;
            } else {
                zkr_expand::RingSink<zkr_expand::MemoryEmit> sink{ring, 0, fileOffset, 0, limit,
                                                                  zkr_expand::MemoryEmit{out}};
                result = source.decode(sink);
                written = sink.written;
            }
        }
    }
    if (outSize) *outSize = written;

    if (ring) ZKRHeap::free(ring, nullptr);
    if (buffer) ZKRHeap::free(buffer, nullptr);
    sDecompMutex.unlock();
    return result;
}

// The disc file is opened and closed within the call, so repeated partial loads each open it
// again; null means the open or the load failed.
void* ZKRDvdToMainRam(s32 entryNum, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                      ZKRDvdRipper::EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize) {
    return ZKRDvdRipper::loadToMainRAM(entryNum, dst, expandSwitch, maxSize, heap, allocDirection, offset,
                                       outCompression, outSize);
}

void* ZKRDvdToMainRam(const char* path, u8* dst, ZKRExpandSwitch expandSwitch, u32 maxSize, ZKRHeap* heap,
                      ZKRDvdRipper::EAllocDirection allocDirection, u32 offset, int* outCompression, u32* outSize) {
    return ZKRDvdRipper::loadToMainRAM(path, dst, expandSwitch, maxSize, heap, allocDirection, offset,
                                       outCompression, outSize);
}
