#include "Kervane/ZKernel/ZKRDvdArchive.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTException.h"

static const char kSourcePath[] = "src/static/Kervane/ZKernel/ZKRDvdArchive";

// Rounds up to 32 bytes; 0 when the result would not fit in 32 bits.
static u32 round32(u32 size) { return size > 0xFFFFFFE0u ? 0 : (size + 31) & ~31u; }

// Reads length bytes at offset of the disc file into buffer, expanding when
// the data there is compressed and expand is set; the bytes written, 0 on
// failure.
static u32 readDisc(s32 entryNum, void* buffer, u32 length, u32 offset, ZKRExpandSwitch expand) {
    u32 got = 0;
    if (ZKRDvdRipper::loadToMainRAM(entryNum, static_cast<u8*>(buffer), expand, length, nullptr,
                                    ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, offset, nullptr, &got) == nullptr)
        return 0;
    return got;
}

// Expands the SZP file of size bytes at offset into buffer (at most
// bufferSize bytes) through a copy of its stored bytes: the streaming reader
// only expands SZS data found inside a file. The bytes written, 0 on failure.
static u32 readSZP(s32 entryNum, u32 offset, u32 size, u8* buffer, u32 bufferSize) {
    const u32 aligned = round32(size);
    ZKRHeap* system = ZKRHeap::getSystemHeap();
    if (aligned == 0 || system == nullptr) return 0;
    u8* stored = static_cast<u8*>(ZKRHeap::alloc(aligned, -32, system));
    if (stored == nullptr) return 0;
    u32 written = 0;
    u32 got = readDisc(entryNum, stored, aligned, offset, ZKRExpandSwitch_NONDECOMPRESS);
    if (got >= size) {
        s32 result = ZKRDecomp::decode(stored, size, buffer, bufferSize, 0);
        if (result > 0) written = static_cast<u32>(result);
    }
    ZKRHeap::free(stored, system);
    return written;
}

ZKRDvdArchive::ZKRDvdArchive() : mDvdFile(nullptr), mDataOffset(0) { mMountDirection = MOUNT_DIRECTION_HEAD; }

ZKRDvdArchive::ZKRDvdArchive(s32 entryNum, EMountDirection direction)
    : ZKRArchive(entryNum, MOUNT_DVD), mDvdFile(nullptr), mDataOffset(0) {
    mMountDirection = direction;
    mIsMounted = false;
    if (!open(entryNum)) return;
    setMounted();
}

ZKRDvdArchive::~ZKRDvdArchive() {
    if (!mIsMounted) return;
    freeLoadedResources();
    releaseInfoBlock();
    delete mDvdFile;
    mDvdFile = nullptr;
    leaveVolumeList();
}

bool ZKRDvdArchive::open(s32 entryNum) {
    clearTables();
    mDvdFile = nullptr;

    const bool head = mMountDirection == MOUNT_DIRECTION_HEAD;
    ZKRHeap* system = ZKRHeap::getSystemHeap();
    mDvdFile = new (system, 4) ZKRDvdFile(entryNum);
    if (mDvdFile == nullptr || !mDvdFile->isAvailable()) {
        delete mDvdFile;
        mDvdFile = nullptr;
        mMountMode = UNKNOWN_MOUNT_MODE;
        return false;
    }

    bool ok = false;
    SArcHeader* header = static_cast<SArcHeader*>(ZKRHeap::alloc(sizeof(SArcHeader), 32, system));
    if (header != nullptr && readHeader(entryNum, header)) ok = checkHeader(header);
    ok = ok && loadInfoBlock(entryNum, header, head);
    ok = ok && allocExpandedSizeTable();
    if (ok) mDataOffset = static_cast<s32>(header->header_length + header->file_data_offset);

    if (header != nullptr) ZKRHeap::free(header, system);
    if (!ok) {
        releaseInfoBlock();
        delete mDvdFile;
        mDvdFile = nullptr;
        mMountMode = UNKNOWN_MOUNT_MODE;
    }
    return ok;
}

// A loaded packed file holds its expanded bytes only when the archive itself
// is stored plain: from an archive compressed as a whole a file is fetched
// as it is stored inside it, and its recorded expanded size (which
// getExpandedResSize finds) is then larger than what was loaded.
bool ZKRDvdArchive::holdsExpanded(const SDIFileEntry* entry) const {
    return mCompression == 0 && convertAttrToCompressionType(entry->getFlags()) != 0;
}

void* ZKRDvdArchive::fetchResource(SDIFileEntry* entry, u32* outSize) {
    const int compression = convertAttrToCompressionType(entry->getFlags());
    if (entry->data.get() == nullptr) {
        u8* block = nullptr;
        u32 count = fetchResource_subroutine(mEntryNum, static_cast<u32>(mDataOffset) + entry->data_offset,
                                             entry->data_size, mArcHeap, compression, mCompression, &block);
        if (count == 0 || block == nullptr) {
            if (outSize != nullptr) *outSize = 0;
            return nullptr;
        }
        entry->data = block;
        if (holdsExpanded(entry)) setExpandSize(entry, count);
    }
    if (outSize != nullptr) {
        u32 expanded = holdsExpanded(entry) ? getExpandSize(entry) : 0;
        *outSize = expanded != 0 ? expanded : entry->data_size;
    }
    return entry->data.get();
}

// Reads into a new block of room bytes from heap through read(block): the
// count read, with the block in *out; 0 when nothing was read, with the
// block freed.
template <class Read>
static u32 readIntoNewBlock(ZKRHeap* heap, u32 room, u8** out, Read read) {
    if (room == 0) return 0;
    u8* block = static_cast<u8*>(ZKRHeap::alloc(room, 32, heap));
    if (block == nullptr) return 0;
    const u32 got = read(block);
    if (got == 0) {
        ZKRHeap::free(block, heap);
        return 0;
    }
    *out = block;
    return got;
}

u32 ZKRDvdArchive::fetchResource_subroutine(s32 entryNum, u32 offset, u32 size, ZKRHeap* heap, int fileCompression,
                                            int archiveCompression, u8** out) {
    *out = nullptr;
    const u32 aligned = round32(size);
    switch (archiveCompression) {
    case 0: {
        if (fileCompression == 0) {
            return readIntoNewBlock(heap, aligned, out, [&](u8* block) {
                return readDisc(entryNum, block, aligned, offset, ZKRExpandSwitch_NONDECOMPRESS);
            });
        }
        if (fileCompression != 1 && fileCompression != 2) break;
        alignas(32) u8 head[32];
        if (readDisc(entryNum, head, 32, offset, ZKRExpandSwitch_NONDECOMPRESS) < 16) return 0;
        const u32 expanded = ZKRDecompExpandSize(head);
        return readIntoNewBlock(heap, round32(expanded), out, [&](u8* block) {
            return fileCompression == 1 ? readSZP(entryNum, offset, size, block, expanded)
                                        : readDisc(entryNum, block, expanded, offset, ZKRExpandSwitch_DECOMPRESS);
        });
    }
    case 2:
        return readIntoNewBlock(heap, aligned, out, [&](u8* block) {
            return readDisc(entryNum, block, size, offset, ZKRExpandSwitch_DECOMPRESS);
        });
    case 1:
        ZUTException::panic(kSourcePath, 754, "Sorry, not applied SZP archive.\n");
        break;
    default:
        break;
    }
    ZUTException::panic(kSourcePath, 758, "??? bad sequence\n");
    return 0;
}

void* ZKRDvdArchive::fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                   ZKRExpandSwitch expandSwitch) {
    u32 count = entry->data_size;
    void* data = entry->data.get();
    if (data != nullptr) {
        if (holdsExpanded(entry)) {
            u32 expanded = getExpandSize(entry);
            if (expanded != 0) count = expanded;
        }
        if (count > bufferSize) count = bufferSize;
        std::memmove(buffer, data, count);
    } else {
        int compression =
            expandSwitch == ZKRExpandSwitch_DECOMPRESS ? convertAttrToCompressionType(entry->getFlags()) : 0;
        count = fetchResource_subroutine(mEntryNum, static_cast<u32>(mDataOffset) + entry->data_offset,
                                         entry->data_size, static_cast<u8*>(buffer), bufferSize & ~31u, compression,
                                         mCompression);
    }
    if (outSize != nullptr) *outSize = count;
    return buffer;
}

u32 ZKRDvdArchive::fetchResource_subroutine(s32 entryNum, u32 offset, u32 size, u8* buffer, u32 bufferSize,
                                            int fileCompression, int archiveCompression) {
    const u32 aligned = round32(size);
    switch (archiveCompression) {
    case 0: {
        if (fileCompression == 0) {
            u32 length = aligned < bufferSize ? aligned : bufferSize;
            if (length == 0) return 0;
            return readDisc(entryNum, buffer, length, offset, ZKRExpandSwitch_NONDECOMPRESS);
        }
        if (fileCompression != 1 && fileCompression != 2) break;
        alignas(32) u8 head[32];
        if (readDisc(entryNum, head, 32, offset, ZKRExpandSwitch_NONDECOMPRESS) < 16) return 0;
        u32 length = round32(ZKRDecompExpandSize(head));
        if (length > bufferSize) length = bufferSize;
        if (length == 0) return 0;
        // The count reported is what was written, not the expanded size.
        if (fileCompression == 1) return readSZP(entryNum, offset, size, buffer, length);
        return readDisc(entryNum, buffer, length, offset, ZKRExpandSwitch_DECOMPRESS);
    }
    case 2: {
        u32 length = size < bufferSize ? size : bufferSize;
        if (length == 0) return 0;
        return readDisc(entryNum, buffer, length, offset, ZKRExpandSwitch_DECOMPRESS);
    }
    case 1:
        ZUTException::panic(kSourcePath, 649, "Sorry, not applied for SZP archive.\n");
        break;
    default:
        break;
    }
    ZUTException::panic(kSourcePath, 653, "??? bad sequence\n");
    return 0;
}

u32 ZKRDvdArchive::getExpandedResSize(const void* ptr) const {
    u32 size = 0;
    SDIFileEntry* entry = nullptr;
    if (knownExpandedSize(ptr, &size, &entry)) return size;
    alignas(32) u8 head[32];
    // In an archive that is itself SZS the offsets count in its expanded
    // bytes, so the file's header is read through the expansion.
    ZKRExpandSwitch expand = mCompression == 2 ? ZKRExpandSwitch_DECOMPRESS : ZKRExpandSwitch_NONDECOMPRESS;
    if (readDisc(mEntryNum, head, 32, static_cast<u32>(mDataOffset) + entry->data_offset, expand) < 8)
        return getResSize(ptr);
    return recordExpandedSize(entry, head);
}
