/*
 * Mounts an archive from a disc file with its file data held in ARAM, and hands out its resources
 * in main memory. The constructor and mountFixed both rely on open, which reads the header and
 * info block and then fills one ARAM block with the whole data section. A fetch turns an entry
 * into an ARAM address and copies or expands the data from there; without a caller's buffer the
 * result stays in entry->data and serves later fetches. The archive owns mBlock and mDvdFile until
 * release.
 */
#include "Kervane/ZKernel/ZKRAramArchive.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdAramRipper.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "sdk/os.h"

static const char kSourcePath[] = "src/static/Kervane/ZKernel/ZKRAramArchive";

// Rounds up to 32 bytes; 0 when the result would not fit in 32 bits.
static u32 round32(u32 size) { return size > 0xFFFFFFE0u ? 0 : (size + 31) & ~31u; }

ZKRAramArchive::ZKRAramArchive() : mBlock(nullptr), mDvdFile(nullptr) { mMountDirection = MOUNT_DIRECTION_HEAD; }

ZKRAramArchive::ZKRAramArchive(s32 entryNum, EMountDirection direction)
    : ZKRArchive(entryNum, MOUNT_ARAM), mBlock(nullptr), mDvdFile(nullptr) {
    // The direction must be set before open, which reads it to choose the end of the ARAM heap.
    // When open fails, mIsMounted stays false and the destructor skips release, as open has
    // already undone its own work.
    mMountDirection = direction;
    mIsMounted = false;
    if (!open(entryNum)) return;
    setMounted();
}

ZKRAramArchive::~ZKRAramArchive() {
    if (mIsMounted) {
        release();
        leaveVolumeList();
    }
}

void ZKRAramArchive::release() {
    // Loaded resources go first, because the pointers to them are kept in the file entries.
    // Clearing the two members afterwards makes a second delete harmless.
    freeLoadedResources();
    releaseInfoBlock();
    delete mDvdFile;
    delete mBlock;
    mDvdFile = nullptr;
    mBlock = nullptr;
}

// Expects an archive that holds nothing: the members are overwritten here without being freed,
// which is why mountFixed refuses a mounted archive. Starting from null also lets the failure path
// delete both members whichever step went wrong.
bool ZKRAramArchive::open(s32 entryNum) {
    clearTables();
    mBlock = nullptr;
    mDvdFile = nullptr;

    const bool head = mMountDirection == MOUNT_DIRECTION_HEAD;
    ZKRHeap* system = ZKRHeap::getSystemHeap();
    mDvdFile = new (system, head ? 4 : -4) ZKRDvdFile(entryNum);
    if (mDvdFile == nullptr || !mDvdFile->isAvailable()) {
        delete mDvdFile;
        mDvdFile = nullptr;
        mMountMode = UNKNOWN_MOUNT_MODE;
        return false;
    }

    bool ok = false;
    SArcHeader* header = static_cast<SArcHeader*>(ZKRHeap::alloc(sizeof(SArcHeader), -32, system));
    if (header != nullptr && readHeader(entryNum, header)) {
        OSReport("[PC] RARC header: sig=%08x len=%u hdrlen=%u dataoff=%u datalen=%u\n", header->signature,
                 header->file_length, header->header_length, header->file_data_offset, header->file_data_length);
        ok = checkHeader(header);
    }
    // The chain of ok tests skips the remaining steps once one fails, so the header's sizes and
    // offsets are used only after checkHeader accepted them.
    ok = ok && loadInfoBlock(entryNum, header, head);
    if (ok) {
        OSReport("[PC] RARC info: nodes=%u files=%u\n", mArcInfoBlock->num_nodes,
                 mArcInfoBlock->num_file_entries);
    }
    ok = ok && allocExpandedSizeTable();

    if (ok) {
        const u32 dataSize = round32(header->file_data_length);
        ZKRAramHeap* aramHeap = ZKRAram::getAramHeap();
        // A rounded size of 0 has two meanings. With a stored length of 0 the archive has no file
        // data, and an empty block is still allocated so that a null mBlock always means failure.
        // With a length such as 0xFFFFFFF0 the rounding did not fit, and the mount fails.
        if (aramHeap != nullptr && (dataSize != 0 || header->file_data_length == 0)) {
            mBlock = aramHeap->alloc(dataSize, head ? ZKRAramHeap::Head : ZKRAramHeap::Tail);
        }
        ok = mBlock != nullptr;
        if (ok && dataSize != 0) {
            OSReport("[PC] RARC: loading %u bytes of file data to ARAM at %u\n", dataSize, mBlock->getAddress());
            // The data offset counts from the end of the header: header length 0x20 and offset
            // 0x400 give source 0x420, and with 0x1000 bytes of data the limit is 0x1420. The sum
            // is made in 64 bits so that it cannot wrap to a small limit.
            const u32 source = header->header_length + header->file_data_offset;
            // The limit keeps the copy inside the block when the disc file
            // holds more than its header says.
            const u64 limit = static_cast<u64>(source) + dataSize;
            ok = ZKRDvdToAram(entryNum, mBlock->getAddress(), ZKRExpandSwitch_DECOMPRESS, source,
                              limit > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(limit), nullptr) != nullptr;
        }
    }

    // The header is scratch data, freed on success and failure alike; the info block stays.
    if (header != nullptr) ZKRHeap::free(header, system);
    if (!ok) {
        releaseInfoBlock();
        delete mBlock;
        delete mDvdFile;
        mBlock = nullptr;
        mDvdFile = nullptr;
        mMountMode = UNKNOWN_MOUNT_MODE;
    }
    return ok;
}

void ZKRAramArchive::fixedInit(s32 entryNum, EMountDirection direction) {
    prepareMount(entryNum, MOUNT_ARAM, ZKRHeap::getCurrentHeap());
    mMountDirection = direction;
}

bool ZKRAramArchive::mountFixed(s32 entryNum, EMountDirection direction) {
    if (entryNum < 0 || mIsMounted) return false;
    // The mount is refused here before fixedInit changes any state of this object.
    if (check_mount_already(entryNum, ZKRHeap::getCurrentHeap()) != nullptr) return false;
    fixedInit(entryNum, direction);
    if (!open(entryNum)) {
        // Undoes what preparing the mount left behind, so that a failed archive is neither counted
        // as mounted nor left as the current volume.
        mMountCount = 0;
        if (sCurrentVolume == this) sCurrentVolume = nullptr;
        return false;
    }
    setMounted();
    return true;
}

bool ZKRAramArchive::mountFixed(const char* path, EMountDirection direction) {
    // A path that is not on the disc converts to a negative entry number, which the other overload
    // refuses.
    return mountFixed(DVDConvertPathToEntrynum(path), direction);
}

void ZKRAramArchive::unmountFixed() {
    if (sCurrentVolume == this) sCurrentVolume = nullptr;
    if (!mIsMounted) return;
    release();
    leaveVolumeList();
}

u32 ZKRAramArchive::getAramAddress_Entry(SDIFileEntry* entry) {
    if (entry == nullptr || mBlock == nullptr) return 0;
    // Entry offsets are relative to the block: a block at 0x8000 and an offset of 0x120 give
    // 0x8120.
    return mBlock->getAddress() + entry->data_offset;
}

u32 ZKRAramArchive::getAramAddress(u32 type, const char* name) {
    return getAramAddress_Entry(findTypeResource(type, name));
}

// Loads the resource on the first call and returns the same pointer afterwards. The reported size
// is the expanded one for packed entries, or the stored size when no expanded size is recorded.
void* ZKRAramArchive::fetchResource(SDIFileEntry* entry, u32* outSize) {
    const int compression = convertAttrToCompressionType(entry->getFlags());
    if (entry->data.get() == nullptr) {
        u8* block = nullptr;
        u32 count = fetchResource_subroutine(getAramAddress_Entry(entry), entry->data_size, mArcHeap, compression,
                                             &block);
        if (count == 0 || block == nullptr) {
            if (outSize != nullptr) *outSize = 0;
            return nullptr;
        }
        entry->data = block;
        // Either packed kind may expand to fewer bytes than it stores: the
        // loaded block holds only the expanded count.
        if (compression != 0) setExpandSize(entry, count);
    }
    if (outSize != nullptr) {
        u32 expanded = compression != 0 ? getExpandSize(entry) : 0;
        *outSize = expanded != 0 ? expanded : entry->data_size;
    }
    return entry->data.get();
}

// Returns the resource's byte count, not the size of its block: a stored file of 45 bytes gets a
// 64-byte block and returns 45. On failure the count is 0, *out stays null and a block already
// allocated is freed.
u32 ZKRAramArchive::fetchResource_subroutine(u32 address, u32 size, ZKRHeap* heap, int compression, u8** out) {
    *out = nullptr;
    const u32 aligned = round32(size);
    switch (compression) {
    case 0: {
        if (aligned == 0) return 0;
        u8* block = static_cast<u8*>(ZKRHeap::alloc(aligned, 32, heap));
        if (block == nullptr) return 0;
        if (ZKRAramToMainRam(address, block, aligned, ZKRExpandSwitch_DEFAULT, 0, heap, -1, nullptr) == nullptr) {
            ZKRHeap::free(block, heap);
            return 0;
        }
        *out = block;
        return size;
    }
    case 1:
    case 2: {
        // The first 32 bytes are enough to learn the expanded size, which must be known before the
        // block can be allocated. The buffer is aligned because the transfer works on 32-byte
        // boundaries.
        alignas(32) u8 head[32];
        if (aligned == 0 ||
            ZKRAramToMainRam(address, head, 32, ZKRExpandSwitch_DEFAULT, 0, heap, -1, nullptr) == nullptr)
            return 0;
        const u32 expanded = round32(ZKRDecompExpandSize(head));
        if (expanded == 0) return 0;
        u8* block = static_cast<u8*>(ZKRHeap::alloc(expanded, 32, heap));
        if (block == nullptr) return 0;
        u32 count = 0;
        // The block's own size is passed as the expansion limit, so the output cannot run past it.
        if (ZKRAramToMainRam(address, block, aligned, ZKRExpandSwitch_DECOMPRESS, expanded, heap, -1, &count) ==
                nullptr ||
            count == 0) {
            ZKRHeap::free(block, heap);
            return 0;
        }
        *out = block;
        return count;
    }
    default:
        ZUTException::panic(kSourcePath, 713, "??? bad sequence\n");
        return 0;
    }
}

void* ZKRAramArchive::fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                    ZKRExpandSwitch expandSwitch) {
    u32 count = entry->data_size < bufferSize ? entry->data_size : bufferSize;
    void* data = entry->data.get();
    // A resource already loaded is copied from main memory, already expanded if it was packed,
    // whatever expandSwitch says. With 300 stored bytes, 1000 expanded and a 512-byte buffer,
    // count goes from 300 to 1000 and is then cut to 512.
    if (data != nullptr) {
        if (entry->isCompressed()) {
            u32 expanded = getExpandSize(entry);
            if (expanded != 0) count = expanded;
        }
        if (count > bufferSize) count = bufferSize;
        std::memmove(buffer, data, count);
    } else {
        int compression =
            expandSwitch == ZKRExpandSwitch_DECOMPRESS ? convertAttrToCompressionType(entry->getFlags()) : 0;
        // A compressed file is read whole so that it expands fully even into
        // a buffer smaller than its stored size.
        count = fetchResource_subroutine(getAramAddress_Entry(entry), compression != 0 ? entry->data_size : count,
                                         static_cast<u8*>(buffer), bufferSize & ~31u, compression);
    }
    if (outSize != nullptr) *outSize = count;
    // The buffer is returned even when nothing was copied, so a failure shows only as a count of 0
    // in outSize.
    return buffer;
}

u32 ZKRAramArchive::fetchResource_subroutine(u32 address, u32 length, u8* buffer, u32 bufferSize, int compression) {
    u32 aligned = round32(length);
    u32 count = 0;
    switch (compression) {
    case 0:
        // Rounding up may pass the buffer's end, so the length is cut back: 90 bytes round to 96,
        // but a 64-byte buffer receives 64.
        if (aligned > bufferSize) aligned = bufferSize;
        if (aligned == 0) return 0;
        if (ZKRAramToMainRam(address, buffer, aligned, ZKRExpandSwitch_DEFAULT, 0, nullptr, -1, &count) == nullptr)
            return 0;
        return count;
    case 1:
    case 2: {
        if (aligned == 0 || bufferSize == 0) return 0;
        // SZP data is expanded from a work copy in the current heap; the
        // system heap serves when there is none.
        ZKRHeap* work = ZKRHeap::getCurrentHeap() != nullptr ? nullptr : ZKRHeap::getSystemHeap();
        if (ZKRAramToMainRam(address, buffer, aligned, ZKRExpandSwitch_DECOMPRESS, bufferSize, work, -1, &count) ==
            nullptr)
            return 0;
        return count;
    }
    default:
        ZUTException::panic(kSourcePath, 655, "??? bad sequence\n");
        return 0;
    }
}

// Answers from what is already known if possible; otherwise it reads just the data's first 32
// bytes from ARAM and records the size found there. If that read fails, the result is getResSize.
u32 ZKRAramArchive::getExpandedResSize(const void* ptr) const {
    u32 size = 0;
    SDIFileEntry* entry = nullptr;
    if (knownExpandedSize(ptr, &size, &entry)) return size;
    alignas(32) u8 head[32];
    ZKRAramArchive* self = const_cast<ZKRAramArchive*>(this);
    if (ZKRAramToMainRam(self->getAramAddress_Entry(entry), head, 32, ZKRExpandSwitch_DEFAULT, 0, nullptr, -1,
                         nullptr) == nullptr)
        return getResSize(ptr);
    return recordExpandedSize(entry, head);
}

bool ZKRMountFixedAramArchive(ZKRAramArchive* archive, const char* path) {
    return archive->mountFixed(path, ZKRArchive::MOUNT_DIRECTION_HEAD);
}

void ZKRUnmountFixedAramArchive(ZKRAramArchive* archive) { archive->unmountFixed(); }
