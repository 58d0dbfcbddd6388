/*
 * Serves the files of an archive that lies whole in memory, either as pointers into the image or
 * as copies in a caller's buffer. An image loaded by entry number and one handed to mountFixed
 * both end in the same open, which has the header and tables prepared and then records where the
 * file data starts. mIsOpen records ownership: the image is freed on unmount or destruction only
 * when it is set. Every fetch relies on mArcFiles, so an open must have succeeded first.
 */
#include "Kervane/ZKernel/ZKRMemArchive.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTException.h"

static const char kSourcePath[] = "src/static/Kervane/ZKernel/ZKRMemArchive";

ZKRMemArchive::ZKRMemArchive() : mArcHeader(nullptr), mArcFiles(nullptr), mIsOpen(false) {
    mMountDirection = MOUNT_DIRECTION_HEAD;
}

ZKRMemArchive::ZKRMemArchive(s32 entryNum, EMountDirection direction)
    : ZKRArchive(entryNum, MOUNT_MEM), mArcHeader(nullptr), mArcFiles(nullptr), mIsOpen(false) {
    mMountDirection = direction;
    mIsMounted = false;
    // On failure the object stays unmounted, so the destructor neither frees an image nor leaves
    // the volume list.
    if (!open(entryNum, direction)) return;
    setMounted();
}

ZKRMemArchive::~ZKRMemArchive() {
    if (mIsMounted) {
        if (mIsOpen && mArcHeader != nullptr) ZKRHeap::free(mArcHeader, mArcHeap);
        leaveVolumeList();
    }
}

void ZKRMemArchive::forgetImage() {
    clearTables();
    mArcHeader = nullptr;
    mArcFiles = nullptr;
    mIsOpen = false;
}

bool ZKRMemArchive::open(s32 entryNum, EMountDirection direction) {
    forgetImage();

    u32 loaded = 0;
    int compression = 0;
    void* image = ZKRDvdRipper::loadToMainRAM(
        entryNum, nullptr, ZKRExpandSwitch_DECOMPRESS, 0, mArcHeap,
        direction == MOUNT_DIRECTION_HEAD ? ZKRDvdRipper::ALLOC_DIRECTION_FORWARD
                                          : ZKRDvdRipper::ALLOC_DIRECTION_BACKWARD,
        0, &compression, &loaded);
    if (image == nullptr) {
        mMountMode = UNKNOWN_MOUNT_MODE;
        return false;
    }
    ZKRHeap* heap = mArcHeap;
    if (!open(image, loaded, ZKRMEMBREAK_FLAG_OWN)) {
        // The failed inner open left mIsOpen false, so nothing else would release the loaded
        // image.
        ZKRHeap::free(image, heap);
        mMountMode = UNKNOWN_MOUNT_MODE;
        return false;
    }
    // Set last, because the inner open resets it to 0.
    mCompression = compression;
    return true;
}

bool ZKRMemArchive::open(void* image, u32 size, ZKRMemBreakFlag flag) {
    forgetImage();
    mCompression = 0;
    if (image == nullptr) return false;

    // The image is bounded by what the caller knows, by its own header and,
    // when it is a block of a framework heap, by that block.
    ZKRHeap* holder = ZKRHeap::findFromRoot(image);
    // A size of 0xFFFFFFFF with a block of 0x8000 bytes becomes 0x8000; a block size of zero or
    // less leaves it alone.
    if (holder != nullptr) {
        s32 blockSize = holder->getSize(image);
        if (blockSize > 0 && static_cast<u32>(blockSize) < size) size = static_cast<u32>(blockSize);
    }
    SArcHeader* header = static_cast<SArcHeader*>(image);
    // The header's lengths and offsets are used only after this call has accepted the image.
    if (!pcSwapMemImage(header, size)) return false;

    mArcHeader = header;
    mArcInfoBlock = reinterpret_cast<SArcInfo*>(static_cast<u8*>(image) + header->header_length);
    if (!setupInfoBlock(mArcInfoBlock, header->file_data_offset, header->file_data_length, false)) {
        mArcHeader = nullptr;
        mArcInfoBlock = nullptr;
        return false;
    }
    // The data offset counts from the end of the header: header_length 0x20 and file_data_offset
    // 0x400 put the files at image + 0x420.
    mArcFiles = static_cast<u8*>(image) + header->header_length + header->file_data_offset;
    mIsOpen = flag == ZKRMEMBREAK_FLAG_OWN;
    // The later free names mArcHeap, so it has to be the heap that holds the image.
    if (holder != nullptr) mArcHeap = holder;
    return true;
}

void ZKRMemArchive::fixedInit(s32 entryNum) { prepareMount(entryNum, MOUNT_MEM, ZKRHeap::getCurrentHeap()); }

bool ZKRMemArchive::mountFixed(void* image, ZKRMemBreakFlag flag) {
    if (mIsMounted || image == nullptr) return false;
    // The low 32 bits of the address serve as the entry number, so mounting the same image again
    // yields the same number for the check below.
    s32 entryNum = static_cast<s32>(static_cast<u32>(reinterpret_cast<uintptr_t>(image)));
    if (check_mount_already(entryNum) != nullptr) return false;
    fixedInit(entryNum);
    if (!open(image, 0xFFFFFFFF, flag)) {
        mMountMode = UNKNOWN_MOUNT_MODE;
        mMountCount = 0;
        if (sCurrentVolume == this) sCurrentVolume = nullptr;
        return false;
    }
    setMounted();
    return true;
}

void ZKRMemArchive::unmountFixed() {
    if (sCurrentVolume == this) sCurrentVolume = nullptr;
    if (!mIsMounted) return;
    // The free comes before forgetImage, which clears both the pointer and the ownership flag; the
    // destructor then finds no image to free again.
    if (mIsOpen && mArcHeader != nullptr) ZKRHeap::free(mArcHeader, mArcHeap);
    forgetImage();
    leaveVolumeList();
}

void* ZKRMemArchive::fetchResource(SDIFileEntry* entry, u32* outSize) {
    // The address is worked out on the first fetch and kept in the entry for later ones.
    if (entry->data.get() == nullptr) entry->data = mArcFiles + entry->data_offset;
    if (outSize != nullptr) *outSize = entry->data_size;
    return entry->data.get();
}

void* ZKRMemArchive::fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                   ZKRExpandSwitch expandSwitch) {
    u32 count = entry->data_size < bufferSize ? entry->data_size : bufferSize;
    void* data = entry->data.get();
    if (data != nullptr) {
        std::memmove(buffer, data, count);
    } else {
        int compression =
            expandSwitch == ZKRExpandSwitch_DECOMPRESS ? convertAttrToCompressionType(entry->getFlags()) : 0;
        // The source extent is the whole stored file, so that a compressed
        // file expands fully even into a buffer smaller than its stored size.
        count = fetchResource_subroutine(mArcFiles + entry->data_offset, entry->data_size, static_cast<u8*>(buffer),
                                         bufferSize, compression);
    }
    // Reports the bytes put into the buffer, not the stored size that the other overload gives.
    if (outSize != nullptr) *outSize = count;
    return buffer;
}

u32 ZKRMemArchive::fetchResource_subroutine(u8* source, u32 length, u8* buffer, u32 bufferSize, int compression) {
    switch (compression) {
    case 0: {
        u32 count = length < bufferSize ? length : bufferSize;
        std::memmove(buffer, source, count);
        return count;
    }
    case 1:
    case 2: {
        if (length < 16) return 0;
        u32 expanded = ZKRDecompExpandSize(source);
        // The expanded size is cut to the buffer: 0x3000 expanded bytes with a 0x2000 buffer ask
        // decode for 0x2000.
        if (expanded > bufferSize) expanded = bufferSize;
        s32 written = ZKRDecomp::decode(source, length, buffer, expanded, 0);
        return written > 0 ? static_cast<u32>(written) : 0;
    }
    default:
        ZUTException::panic(kSourcePath, 723, "??? bad sequence\n");
        return 0;
    }
}

// Files have no allocation of their own, so there is nothing to release.
void ZKRMemArchive::removeResourceAll() {}

bool ZKRMemArchive::removeResource(void* ptr) {
    SDIFileEntry* entry = findPtrResource(ptr);
    if (entry == nullptr) return false;
    // Only the kept address is dropped; the next fetch finds the same bytes in the image again.
    entry->data = nullptr;
    return true;
}

u32 ZKRMemArchive::getExpandedResSize(const void* ptr) const {
    SDIFileEntry* entry = findPtrResource(ptr);
    // 0xFFFFFFFF marks a pointer that matches no entry, since 0 could be a real size.
    if (entry == nullptr) return 0xFFFFFFFF;
    if (entry->isCompressed() && entry->data_size >= 8) return ZKRDecompExpandSize(ptr);
    return entry->data_size;
}
