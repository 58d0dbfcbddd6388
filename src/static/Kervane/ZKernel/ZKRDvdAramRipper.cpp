/*
 * Loads disc files into ARAM, either copied as stored or, for SZS data, expanded on the way. A
 * command describes one load: callCommand_Async claims the file, finds or allocates the
 * destination and starts the transfer, and syncAram completes it and releases the file. SZS
 * expansion is finished within the start call, while a plain copy goes through a stream command
 * that syncAram waits on. The file's mAramThread marks it as busy from start to sync, with
 * mAramMutex guarding the change. The synchronous loadToAram calls wrap both steps and delete the
 * command.
 */
#include "Kervane/ZKernel/ZKRDvdAramRipper.h"

#include "Kervane/ZKernel/ZKRAramBlock.h"
#include "Kervane/ZKernel/ZKRAramHeap.h"
#include "Kervane/ZKernel/ZKRAramPiece.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdSZSStream.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRLazyMutex.h"
#include "Kervane/ZKernel/ZSUFileInputStream.h"

bool ZKRDvdAramRipper::errorRetry = true;
// A requested size; zkr_szs::bufferSize turns it into the size actually allocated.
u32 ZKRDvdAramRipper::sSZSBufferSize = 0x400;
ZSUList<ZKRADCommand> ZKRDvdAramRipper::sDvdAramAsyncList;

namespace {

// Lets one disc-to-ARAM expansion run at a time, whichever file it belongs to.
ZKRLazyMutex sDecompMutex;

constexpr u32 kDmaSize = 0x100;

// Rounds up to a multiple of 32: 33 becomes 64, while 32 and 0 stay as they are.
u32 align32(u32 n) { return (n + 31) & ~31u; }

// Non-null result for a load to an address the caller chose, where there is no block to return. It
// only signals success and must not be dereferenced or deleted.
ZKRAramBlock* const kGivenAddress = reinterpret_cast<ZKRAramBlock*>(~static_cast<uintptr_t>(0));

// Collects expanded bytes and sends them to ARAM in whole 32-byte units.
struct AramWriter {
    u8* buffer;
    u32 used;
    u32 address;  // next ARAM address to write
    bool failed;

    // Pads the last unit with zeros: 70 bytes used are sent as 96, with bytes 70 to 95 cleared.
    // Padding in mid-stream would leave a gap in the data, so a partial flush may come only at the
    // very end. A failed transfer is remembered in failed and decoding goes on.
    void flush() {
        if (used == 0) return;
        const u32 n = align32(used);
        for (u32 i = used; i < n; i++) buffer[i] = 0;
        if (!ZKRAramPcs(ZKRAMCommand::DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(buffer), address, n, nullptr)) {
            failed = true;
        }
        address += n;
        used = 0;
    }
};

struct AramEmit {
    AramWriter* writer;
    void operator()(u8 b) {
        writer->buffer[writer->used++] = b;
        // kDmaSize is a multiple of 32, so these flushes add no padding.
        if (writer->used == kDmaSize) writer->flush();
    }
};

}  // namespace

ZKRADCommand::ZKRADCommand()
    : mLink(this),
      mFile(nullptr),
      mAddress(0),
      mBlock(nullptr),
      mExpandSwitch(ZKRExpandSwitch_DEFAULT),
      mCallback(nullptr),
      mOffset(0),
      mMaxSize(0),
      mReturnSize(nullptr),
      mResult(0),
      mOwnsFile(false),
      mStreamCommand(nullptr) {}

ZKRADCommand::~ZKRADCommand() {
    // A command deleted while still listed would leave a dangling link in sDvdAramAsyncList.
    // Commands that were not listed have no list here.
    if (mLink.getList()) mLink.getList()->remove(&mLink);
}

ZKRAramBlock* ZKRDvdAramRipper::loadToAram(s32 entryNum, u32 aramAddress, ZKRExpandSwitch expandSwitch, u32 offset,
                                           u32 maxSize, u32* outSize) {
    // The file can live on the stack because the call below syncs the load before it returns.
    ZKRDvdFile file;
    if (!file.open(entryNum)) return nullptr;
    return loadToAram(&file, aramAddress, expandSwitch, offset, maxSize, outSize);
}

ZKRAramBlock* ZKRDvdAramRipper::loadToAram(ZKRDvdFile* file, u32 aramAddress, ZKRExpandSwitch expandSwitch,
                                           u32 offset, u32 maxSize, u32* outSize) {
    ZKRADCommand* command = loadToAram_Async(file, aramAddress, expandSwitch, nullptr, offset, maxSize, outSize);
    if (!command) return nullptr;
    syncAram(command, 0);
    ZKRAramBlock* result;
    if (command->mResult < 0) {
        // The block the load took holds nothing usable.
        if (!aramAddress && command->mBlock) {
            // The file may refer to the same block, so its pointer is cleared before the block
            // goes.
            if (file->mAramBlock == command->mBlock) file->mAramBlock = nullptr;
            delete command->mBlock;
        }
        result = nullptr;
    } else {
        result = aramAddress ? kGivenAddress : command->mBlock;
    }
    // The command's destructor does not free mBlock, so the returned block stays valid.
    delete command;
    return result;
}

ZKRADCommand* ZKRDvdAramRipper::loadToAram_Async(ZKRDvdFile* file, u32 aramAddress, ZKRExpandSwitch expandSwitch,
                                                 ZKRADCommand::LoadCallback callback, u32 offset, u32 maxSize,
                                                 u32* outSize) {
    ZKRADCommand* command = new (ZKRHeap::getSystemHeap(), -4) ZKRADCommand();
    if (!command) return nullptr;
    command->mFile = file;
    command->mAddress = aramAddress;
    command->mExpandSwitch = expandSwitch;
    command->mCallback = callback;
    command->mOffset = offset;
    command->mMaxSize = maxSize;
    command->mReturnSize = outSize;
    // Null here means the file is unavailable, already loading, or the start failed; the command
    // is of no further use.
    if (!callCommand_Async(command)) {
        delete command;
        return nullptr;
    }
    return command;
}

// The load on file is over: its stream goes, and the file is free for the
// next load (the caller holds its lock, which this releases).
static void endLoad(ZKRDvdFile* file) {
    delete file->mInputStream;
    file->mInputStream = nullptr;
    file->mAramThread = nullptr;
    OSUnlockMutex(&file->mAramMutex);
}

// Returns the command once the load has started, or null with the file released again. A null
// command or file is refused before anything is locked.
ZKRADCommand* ZKRDvdAramRipper::callCommand_Async(ZKRADCommand* command) {
    ZKRDvdFile* file = command ? command->mFile : nullptr;
    if (!file || !file->isAvailable()) return nullptr;
    OSLockMutex(&file->mAramMutex);
    if (command->mReturnSize) *command->mReturnSize = 0;
    // The mutex is released when this function returns, but the load lasts until syncAram. This
    // mark is what keeps a second load off the file in between.
    if (file->mAramThread) {
        OSUnlockMutex(&file->mAramMutex);
        return nullptr;
    }
    file->mAramThread = OSGetCurrentThread();

    bool ok = false;
    // Tells a block allocated here from one the command brought along; only the former is freed on
    // failure.
    bool ownBlock = false;
    // The loop body runs once; each break leads to the shared cleanup below with ok still false.
    do {
        file->mInputStream = new (ZKRHeap::getSystemHeap(), -4) ZSUFileInputStream(file);
        if (!file->mInputStream) break;

        u32 transferSize = static_cast<u32>(file->getFileSize());
        if (command->mMaxSize != 0 && command->mMaxSize < transferSize) transferSize = command->mMaxSize;
        // Rounding comes after the limit, so a maximum of 100 bytes transfers 128.
        transferSize = align32(transferSize);

        int compression = ZKRCOMPRESSION_NONE;
        u32 expandSize = 0;
        if (command->mExpandSwitch == ZKRExpandSwitch_DECOMPRESS) {
            alignas(32) u8 header[32];
            if (ZKRDvdReadWithRetry(file, header, 32, 0, ZKRDvdAramRipper::isErrorRetry(), false) < 0) break;
            compression = ZKRCheckCompressed_noASR(header);
            // For uncompressed data this word is just file content, but then the switch falls back
            // to the default and expandSize is not used.
            expandSize = ZKRDecompExpandSize(header);
            if (command->mMaxSize != 0 && command->mMaxSize < expandSize) expandSize = command->mMaxSize;
            if (compression == ZKRCOMPRESSION_NONE) command->mExpandSwitch = ZKRExpandSwitch_DEFAULT;
        }
        const bool expand = command->mExpandSwitch == ZKRExpandSwitch_DECOMPRESS;

        if (!command->mAddress && !command->mBlock) {
            // Stored SZP data is copied as it is, which may take more room
            // than its expanded size.
            u32 size = expand ? expandSize : transferSize;
            if (expand && compression == ZKRCOMPRESSION_SZP && transferSize > size) size = transferSize;
            ZKRAramHeap* heap = ZKRAram::getAramHeap();
            command->mBlock = heap ? heap->alloc(size, ZKRAramHeap::Head) : nullptr;
            if (!command->mBlock) break;
            ownBlock = true;
            if (expand) file->mAramBlock = command->mBlock;
        }
        // A block in the command takes precedence over an address given with it.
        if (command->mBlock) command->mAddress = command->mBlock->getAddress();
        if (!command->mAddress) break;

        if (expand && compression == ZKRCOMPRESSION_SZS) {
            // maxSize limits the expanded bytes; the compressed data is read
            // as far as they need, which may be further than maxSize.
            const u32 sourceSize = align32(static_cast<u32>(file->getFileSize()));
            if (ZKRDecompressFromDVDToAram(file, command->mAddress, sourceSize, expandSize, command->mOffset, 0,
                                           command->mReturnSize) < 0) {
                break;
            }
        } else {
            // Also keeps the subtraction below from wrapping. The limit counts from the start of
            // the file: a maximum of 0x400 with offset 0x100 copies 0x300 bytes.
            if (command->mOffset > transferSize) break;
            command->mStreamCommand =
                ZKRAramStream::write_StreamToAram_Async(file->mInputStream, command->mAddress,
                                                        transferSize - command->mOffset, command->mOffset,
                                                        command->mReturnSize);
            if (!command->mStreamCommand) break;
        }
        ok = true;
    } while (false);

    if (!ok) {
        if (ownBlock) {
            if (file->mAramBlock == command->mBlock) file->mAramBlock = nullptr;
            delete command->mBlock;
            command->mBlock = nullptr;
        }
        endLoad(file);
        return nullptr;
    }

    // The callback runs with the file's mutex still held and before syncAram has completed the
    // load. Only commands without a callback go on the async list.
    if (command->mCallback) {
        command->mCallback(command);
    } else {
        sDvdAramAsyncList.append(&command->mLink);
    }
    OSUnlockMutex(&file->mAramMutex);
    return command;
}

// Completes a started load. SZS loads have no stream command, so for them only the cleanup remains
// and mResult keeps its initial 0.
bool ZKRDvdAramRipper::syncAram(ZKRADCommand* command, int mode) {
    ZKRDvdFile* file = command->mFile;
    OSLockMutex(&file->mAramMutex);
    if (ZKRAramStreamCommand* stream = command->mStreamCommand) {
        ZKRAramStream::sync(stream, mode != 0);
        // The copy reports its byte total; nothing copied of a non-empty
        // transfer is a failed read.
        OSMessage message = nullptr;
        OSReceiveMessage(&stream->mMessageQueue, &message, OS_MESSAGE_NOBLOCK);
        const bool failed = stream->mSize != 0 && reinterpret_cast<uintptr_t>(message) == 0;
        command->mResult = failed ? -1 : 0;
        // With a non-zero mode a failed copy returns here, leaving the stream command, the list
        // entry and the file's busy mark in place. Mode 0 always cleans up and reports the failure
        // through mResult.
        if (failed && mode != 0) {
            OSUnlockMutex(&file->mAramMutex);
            return false;
        }
    }
    if (command->mLink.getList()) sDvdAramAsyncList.remove(&command->mLink);
    // Deleted only now, since the byte total was received from a queue inside it.
    delete command->mStreamCommand;
    command->mStreamCommand = nullptr;
    endLoad(file);
    return true;
}

// Expands SZS data, dropping fileOffset expanded bytes and writing at most maxDest. With an
// expanded size of 1,000, an offset of 200 and a maximum of 500, bytes 200 to 699 are written,
// sent as two transfers of 256 with 12 zeros at the end. A negative result means failure.
s32 ZKRDecompressFromDVDToAram(ZKRDvdFile* file, u32 aramAddress, u32 srcLength, u32 maxDest, u32 fileOffset,
                               u32 srcOffset, u32* outSize) {
    if (outSize) *outSize = 0;
    if (!file) return -1;
    sDecompMutex.lock();

    ZKRHeap* system = ZKRHeap::getSystemHeap();
    const u32 bufferSize = zkr_szs::bufferSize(ZKRDvdAramRipper::sSZSBufferSize);
    u8* buffer = static_cast<u8*>(ZKRHeap::alloc(bufferSize, 32, system));
    u8* ring = static_cast<u8*>(ZKRHeap::alloc(zkr_expand::kRingSize, 4, system));
    u8* dma = static_cast<u8*>(ZKRHeap::alloc(kDmaSize, 32, system));

    // Stays negative if an allocation, the first read or the header fails.
    s32 result = -1;
    if (buffer && ring && dma) {
        zkr_szs::Source source(file, buffer, bufferSize, srcOffset, srcLength, ZKRDvdAramRipper::isErrorRetry(),
                               false);
        u32 size = 0;
        // The header is taken from the source's buffer, so the first fill must come before it.
        if (source.fill() && source.header(&size)) {
            AramWriter writer{dma, 0, aramAddress, false};
            // AramEmit holds a pointer because the sink keeps its own copy of the emitter; the
            // final flush needs the writer that actually collected the bytes.
            zkr_expand::RingSink<AramEmit> sink{ring, 0, fileOffset, 0,
                                             zkr_expand::outputLimit(size, fileOffset, maxDest), AramEmit{&writer}};
            result = source.decode(sink);
            // Sends what is left below a full 256 bytes, and must precede the test of failed, as
            // this transfer can fail too.
            writer.flush();
            if (writer.failed) result = -1;
            // Counts expanded bytes without the zero padding, and is set even when decoding
            // stopped early.
            if (outSize) *outSize = sink.written;
        }
    }

    if (dma) ZKRHeap::free(dma, nullptr);
    if (ring) ZKRHeap::free(ring, nullptr);
    if (buffer) ZKRHeap::free(buffer, nullptr);
    sDecompMutex.unlock();
    return result;
}

ZKRAramBlock* ZKRDvdToAram(s32 entryNum, u32 aramAddress, ZKRExpandSwitch expandSwitch, u32 offset, u32 maxSize,
                           u32* outSize) {
    return ZKRDvdAramRipper::loadToAram(entryNum, aramAddress, expandSwitch, offset, maxSize, outSize);
}
