/*
 * Mounts an archive whose file data is split three ways: one part kept in main memory, the next in
 * ARAM, the rest read from disc on demand. The constructor runs open, which loads the tables and
 * both resident parts and checks the split; the fetch methods rely on those checks and choose a
 * source from each entry's attribute bits. Resources from ARAM or disc get blocks of their own,
 * remembered in the entry's data pointer, while main-memory resources are pointers into the info
 * block's allocation. Code that releases a resource therefore asks isInMainRamPart first.
 */
#include "Kervane/ZKernel/ZKRCompArchive.h"

#include <cstring>
#include <new>

#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramArchive.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdAramRipper.h"
#include "Kervane/ZKernel/ZKRDvdArchive.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRMemArchive.h"
#include "Kervane/ZUtility/ZUTException.h"

namespace {

const char kSourcePath[] = "src/static/Kervane/ZKernel/ZKRCompArchive";

// Rounds up to a multiple of 32, so 33 gives 64. Sizes above 0xFFFFFFE0 are clamped to that value,
// because adding 31 to them would wrap round to a tiny result.
u32 round32(u32 size) { return size > 0xFFFFFFE0u ? 0xFFFFFFE0u : (size + 31) & ~31u; }

// Inside [0, limit): offset + size, without wrapping.
bool fits(u32 offset, u32 size, u32 limit) { return offset <= limit && size <= limit - offset; }

}  // namespace

ZKRCompArchive::ZKRCompArchive(s32 entryNum, EMountDirection direction)
    : ZKRArchive(entryNum, MOUNT_COMP),
      mMainRamPart(nullptr),
      mAramPart(nullptr),
      mDataOffset(0),
      mDvdFile(nullptr),
      mSizeOfMemPart(0),
      mSizeOfAramPart(0),
      mUnused(0) {
    // open reads the direction to choose its heap alignment, so it has to be stored before the
    // call.
    mMountDirection = direction;
    mIsMounted = false;
    // After a failed open the object still exists, with mIsMounted false and the mount mode
    // unknown; the destructor then skips leaveVolumeList.
    if (!open(entryNum)) return;
    setMounted();
}

ZKRCompArchive::~ZKRCompArchive() {
    // Files of the main-memory part are returned in place: only the others
    // were loaded into blocks of their own.
    if (mArcInfoBlock != nullptr && mFiles != nullptr) {
        // This loop must come before releaseInfoBlock: the entries it walks lie inside the info
        // block, and so does the main-memory part.
        for (u32 i = 0; i < mArcInfoBlock->num_file_entries; i++) {
            void* data = mFiles[i].data.get();
            if (data != nullptr && !isInMainRamPart(data)) ZKRHeap::free(data, mArcHeap);
            mFiles[i].data = nullptr;
        }
    }
    releaseInfoBlock();
    delete mAramPart;
    mAramPart = nullptr;
    delete mDvdFile;
    mDvdFile = nullptr;
    if (mIsMounted) leaveVolumeList();
}

// The ownership test for a resource pointer. Inside the half-open range it belongs to the info
// block's allocation and must not be freed alone; outside it is a heap block of its own. With no
// main-memory part, or one of size 0, nothing matches.
bool ZKRCompArchive::isInMainRamPart(const void* ptr) const {
    const u8* p = static_cast<const u8*>(ptr);
    return mMainRamPart != nullptr && p >= mMainRamPart && p < mMainRamPart + mSizeOfMemPart;
}

// Entry offsets count from the start of the file data, but the ARAM block begins with the byte
// after the main-memory part, so that size is taken off. With a main-memory part of 0x1000 and a
// block at 0x40000, offset 0x1800 gives 0x40800. The result has meaning just for entries with the
// ARAM attribute, whose offsets open has checked.
u32 ZKRCompArchive::getAramAddress_Entry(const SDIFileEntry* entry) const {
    if (entry == nullptr || mAramPart == nullptr) return 0;
    return mAramPart->getAddress() + entry->data_offset - mSizeOfMemPart;
}

// Each failing step breaks out of the do block with ok still false, so all cleanup sits in one
// place after it. The work buffers are released on both outcomes; the info block, the ARAM block
// and the disc file are given up on failure only.
bool ZKRCompArchive::open(s32 entryNum) {
    mMainRamPart = nullptr;
    mAramPart = nullptr;
    mDataOffset = 0;
    mDvdFile = nullptr;
    mSizeOfMemPart = 0;
    mSizeOfAramPart = 0;
    mUnused = 0;
    clearTables();

    ZKRHeap* system = ZKRHeap::getSystemHeap();
    mDvdFile = new (system, 0) ZKRDvdFile(entryNum);
    if (mDvdFile == nullptr || !mDvdFile->isAvailable()) {
        delete mDvdFile;
        mDvdFile = nullptr;
        mMountMode = UNKNOWN_MOUNT_MODE;
        return false;
    }

    const bool head = mMountDirection == MOUNT_DIRECTION_HEAD;
    // The sign selects the end of the heap. The large work buffers further down use -align, which
    // keeps them at the opposite end from the lasting info block.
    const int align = head ? 32 : -32;
    bool ok = false;
    u8* info = nullptr;
    u8* compressed = nullptr;
    u8* image = nullptr;

    SArcHeader* header = static_cast<SArcHeader*>(ZKRHeap::alloc(sizeof(SArcHeader), -32, system));
    do {
        if (header == nullptr) break;
        std::memset(header, 0, sizeof(SArcHeader));
        u32 got = 0;
        mCompression = 0;
        // A packed archive is expanded through a work buffer: the system heap
        // lends it.
        if (ZKRDvdToMainRam(entryNum, reinterpret_cast<u8*>(header), ZKRExpandSwitch_DECOMPRESS, sizeof(SArcHeader),
                            system, ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, 0, &mCompression, &got) == nullptr ||
            got < sizeof(SArcHeader))
            break;
        // The words arrive big-endian, so the swap has to precede the signature test and every use
        // of a size.
        swapHeader(header);
        if (header->signature != VOLUME_TYPE_RARC) break;
        mSizeOfMemPart = header->mram_size;
        mSizeOfAramPart = header->aram_size;

        // The split comes from the file: the info block and both parts must
        // lie inside the file data, and the info block where it is read.
        const u32 dataOffset = header->file_data_offset;
        const u32 dataLength = header->file_data_length;
        // The info block is read from byte 32 onward below, so a header of another length would
        // shift every later offset.
        if (header->header_length != sizeof(SArcHeader)) break;
        // The data offset counts from the info block's start, which makes it the info block's size
        // too; it must cover at least the 26 head bytes that are read.
        if (dataOffset < ARC_INFO_HEAD_SIZE || !fits(mSizeOfMemPart, mSizeOfAramPart, dataLength)) break;
        if (!fits(dataOffset, mSizeOfMemPart, 0xFFFFFFE0u)) break;
        // The info block and the main-memory part are adjacent in the file and share one
        // allocation. With a data offset of 0x400 and a main-memory part of 0x1000, infoSize is
        // 0x1400 and the ARAM part starts at 0x1420 in the decoded file.
        const u32 infoSize = dataOffset + mSizeOfMemPart;
        const u32 aramSource = sizeof(SArcHeader) + infoSize;  // in the (decoded) file
        if (!fits(aramSource, mSizeOfAramPart, 0xFFFFFFE0u)) break;

        // These two kinds are read piece by piece straight from the disc; a Yay0 archive is
        // instead expanded whole in memory and then cut up.
        if (mCompression == ZKRCOMPRESSION_NONE || mCompression == ZKRCOMPRESSION_SZS) {
            info = static_cast<u8*>(ZKRHeap::alloc(infoSize, align, mArcHeap));
            if (info == nullptr) break;
            got = 0;
            if (ZKRDvdToMainRam(entryNum, info, ZKRExpandSwitch_DECOMPRESS, infoSize, nullptr,
                                ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, sizeof(SArcHeader), nullptr, &got) == nullptr ||
                got < infoSize)
                break;
            if (mSizeOfAramPart != 0) {
                // A stored part is copied in whole 32-byte units of the file:
                // a part that does not start on such a unit (a damaged split)
                // brings up to a unit more, which the block must hold too.
                u32 room = mSizeOfAramPart;
                // For example, a part of 0x100 bytes starting at 0x1430 ends at 0x1530, which
                // rounds to 0x1540, so 0x110 bytes are reserved. A part starting at 0x1420 needs
                // just its 0x100.
                if (mCompression == ZKRCOMPRESSION_NONE) room = round32(aramSource + mSizeOfAramPart) - aramSource;
                mAramPart = ZKRAllocFromAram(room, ZKRAramHeap::Head);
                if (mAramPart == nullptr) break;
                // Only the ARAM part goes in: the disc part behind it would
                // run past the block.
                if (mCompression == ZKRCOMPRESSION_SZS) {
                    const s32 fileSize = mDvdFile->getFileSize();
                    got = 0;
                    // The size is tested while still signed, before the cast. A short expansion
                    // also fails the mount, since files at the end of the part would otherwise be
                    // served from ARAM that was not filled.
                    if (fileSize <= 0 ||
                        ZKRDecompressFromDVDToAram(mDvdFile, mAramPart->getAddress(),
                                                   round32(static_cast<u32>(fileSize)), mSizeOfAramPart, aramSource,
                                                   0, &got) < 0 ||
                        got < mSizeOfAramPart)
                        break;
                } else if (ZKRDvdToAram(entryNum, mAramPart->getAddress(), ZKRExpandSwitch_DECOMPRESS, aramSource,
                                        aramSource + mSizeOfAramPart, nullptr) == nullptr) {
                    // The limit counts from the start of the file.
                    break;
                }
            }
        } else if (mCompression == ZKRCOMPRESSION_SZP) {
            const s32 fileSize = mDvdFile->getFileSize();
            if (fileSize <= 0) break;
            const u32 stored = round32(static_cast<u32>(fileSize));
            compressed = static_cast<u8*>(ZKRHeap::alloc(stored, -align, system));
            if (compressed == nullptr) break;
            got = 0;
            // The file is fetched still packed. A Yay0 header takes 16 bytes, and the expanded
            // size is read from it next, so fewer bytes are refused.
            if (ZKRDvdToMainRam(entryNum, compressed, ZKRExpandSwitch_NONDECOMPRESS, stored, nullptr,
                                ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, 0, nullptr, &got) == nullptr ||
                got < 16)
                break;
            const u32 expanded = ZKRDecompExpandSize(compressed);
            // The first test keeps the subtraction from wrapping; the second makes sure the image
            // reaches the end of the ARAM part, as the copies below read that far.
            if (expanded < aramSource || expanded - aramSource < mSizeOfAramPart) break;
            image = static_cast<u8*>(ZKRHeap::alloc(round32(expanded), -align, mArcHeap));
            if (image == nullptr) break;
            if (!ZKRDecompress(compressed, got, image, expanded, 0)) break;
            // Released early so that the packed copy does not take up room during the next
            // allocations. Clearing the pointer keeps the common cleanup from freeing it a second
            // time.
            ZKRHeap::free(compressed, system);
            compressed = nullptr;

            info = static_cast<u8*>(ZKRHeap::alloc(infoSize, align, mArcHeap));
            if (info == nullptr) break;
            std::memcpy(info, image + sizeof(SArcHeader), infoSize);
            if (mSizeOfAramPart != 0) {
                mAramPart = ZKRAllocFromAram(mSizeOfAramPart, ZKRAramHeap::Head);
                if (mAramPart == nullptr) break;
                if (ZKRAram::mainRamToAram(image + aramSource, mAramPart->getAddress(), mSizeOfAramPart,
                                           ZKRExpandSwitch_DEFAULT, 0, mArcHeap, -1, nullptr) == nullptr)
                    break;
            }
        } else {
            break;
        }

        mArcInfoBlock = reinterpret_cast<SArcInfo*>(info);
        // The size passed is dataOffset, not infoSize: the tables must end where the main-memory
        // part begins. The data length covers all three parts, so disc files are bounded here as
        // well.
        if (!setupInfoBlock(mArcInfoBlock, dataOffset, dataLength, true)) break;
        mMainRamPart = info + dataOffset;
        mDataOffset = sizeof(SArcHeader) + dataOffset;

        // Every file of the main-memory and ARAM parts must lie inside its part.
        bool split = true;
        const u32 n = mArcInfoBlock->num_file_entries;
        // Directory entries are skipped because their data_offset is a node index. The main-memory
        // bit is tested before the ARAM bit, the same precedence the fetch methods use.
        for (u32 i = 0; i < n && split; i++) {
            const SDIFileEntry& e = mFiles[i];
            if (!e.isUnknownFlag1()) continue;
            const u8 flags = e.getFlags();
            if ((flags & ARC_ATTR_MRAM) != 0) {
                split = fits(e.data_offset, e.data_size, mSizeOfMemPart);
            } else if ((flags & ARC_ATTR_ARAM) != 0) {
                // The first comparison guards the subtraction against wrapping. With parts of
                // 0x1000 and 0x800, a file at 0x1700 of size 0x200 is refused: 0x700 + 0x200
                // passes 0x800.
                split = e.data_offset >= mSizeOfMemPart &&
                        fits(e.data_offset - mSizeOfMemPart, e.data_size, mSizeOfAramPart);
            }
        }
        if (!split) break;
        // Files of the main-memory part are returned as stored.
        if (!allocExpandedSizeTable(ARC_ATTR_MRAM)) break;
        ok = true;
    } while (false);

    if (compressed != nullptr) ZKRHeap::free(compressed, system);
    if (image != nullptr) ZKRHeap::free(image, mArcHeap);
    if (header != nullptr) ZKRHeap::free(header, system);
    if (!ok) {
        // Freed through the local pointer, since mArcInfoBlock may not have been set yet when the
        // failure came.
        if (info != nullptr) ZKRHeap::free(info, mArcHeap);
        delete mAramPart;
        delete mDvdFile;
        clearTables();
        mMainRamPart = nullptr;
        mAramPart = nullptr;
        mDvdFile = nullptr;
        mMountMode = UNKNOWN_MOUNT_MODE;
    }
    return ok;
}

// Loads a resource on first request and remembers it in the entry, so later calls return the same
// pointer until it is removed. An entry with none of the three location bits yields null and size
// 0.
void* ZKRCompArchive::fetchResource(SDIFileEntry* entry, u32* outSize) {
    if (entry->data.get() == nullptr) {
        const u8 flags = entry->getFlags();
        const int compression = convertAttrToCompressionType(flags);
        if ((flags & ARC_ATTR_MRAM) != 0) {
            // No copy is made: the caller gets a pointer into the info block's allocation, still
            // packed if the file is stored packed, and valid until the archive is destroyed.
            entry->data = mMainRamPart + entry->data_offset;
            if (outSize != nullptr) *outSize = entry->data_size;
        } else if ((flags & (ARC_ATTR_ARAM | ARC_ATTR_DVD)) != 0) {
            u8* block = nullptr;
            u32 count;
            if ((flags & ARC_ATTR_ARAM) != 0) {
                count = ZKRAramArchive::fetchResource_subroutine(getAramAddress_Entry(entry), entry->data_size,
                                                                 mArcHeap, compression, &block);
            } else {
                count = ZKRDvdArchive::fetchResource_subroutine(mEntryNum, getDiscOffset_Entry(entry),
                                                                entry->data_size, mArcHeap, compression, mCompression,
                                                                &block);
            }
            // The entry's data pointer stays null on failure, so a later request tries the load
            // again.
            if (count == 0 || block == nullptr) {
                if (block != nullptr) ZKRHeap::free(block, mArcHeap);
                if (outSize != nullptr) *outSize = 0;
                return nullptr;
            }
            entry->data = block;
            if (outSize != nullptr) *outSize = count;
            // The block holds the expanded bytes of either packing: its count
            // is what a later copy of the loaded file may take.
            if (compression != ZKRCOMPRESSION_NONE) setExpandSize(entry, count);
        } else if (outSize != nullptr) {
            *outSize = 0;
        }
    } else if (outSize != nullptr) {
        *outSize = entry->data_size;
    }
    return entry->data.get();
}

// Copies a resource into the caller's buffer and does not record it in the entry. The buffer is
// returned even when nothing was copied, so outSize is what tells success from failure.
void* ZKRCompArchive::fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                    ZKRExpandSwitch expandSwitch) {
    u32 count = 0;
    void* data = entry->data.get();
    if (data != nullptr) {
        count = entry->data_size;
        // A packed file outside the main-memory part was loaded expanded:
        // the stored size says nothing about its bytes (a Yay0 file may be
        // stored larger than it expands), the recorded count does.
        if (entry->isCompressed() && !isInMainRamPart(data)) {
            u32 expanded = getExpandSize(entry);
            if (expanded != 0) count = expanded;
        }
        if (count > bufferSize) count = bufferSize;
        std::memmove(buffer, data, count);
    } else {
        const u8 flags = entry->getFlags();
        // With any other switch the type is 0, and the file's bytes are delivered as stored,
        // packed or not.
        const int compression =
            expandSwitch == ZKRExpandSwitch_DECOMPRESS ? convertAttrToCompressionType(flags) : 0;
        // Memory and ARAM copies work in 32-byte units: the length is rounded up and the room
        // down, so the copy cannot pass the buffer's end. A file of 101 bytes asks for 128, and a
        // buffer of 100 offers 96.
        u32 length = round32(entry->data_size);
        const u32 room = bufferSize & ~31u;
        u8* out = static_cast<u8*>(buffer);
        if ((flags & ARC_ATTR_MRAM) != 0) {
            // The rounding stops at the end of the main-memory part.
            const u32 left = mSizeOfMemPart - entry->data_offset;
            if (length > left) length = left;
            count = ZKRMemArchive::fetchResource_subroutine(mMainRamPart + entry->data_offset, length, out, room,
                                                            compression);
        } else if ((flags & ARC_ATTR_ARAM) != 0) {
            count = ZKRAramArchive::fetchResource_subroutine(getAramAddress_Entry(entry), length, out, room,
                                                             compression);
        } else if ((flags & ARC_ATTR_DVD) != 0) {
            count = ZKRDvdArchive::fetchResource_subroutine(mEntryNum, getDiscOffset_Entry(entry), entry->data_size,
                                                            out, room, compression, mCompression);
        } else {
            ZUTException::panic(kSourcePath, 776, "illegal archive.");
            count = 0;
        }
    }
    if (outSize != nullptr) *outSize = count;
    return buffer;
}

// Finds the expanded size from the first bytes of the stored file. A pointer that matches no
// loaded resource gives 0xFFFFFFFF; when the stored head cannot be read, the stored size is the
// answer.
u32 ZKRCompArchive::getExpandedResSize(const void* ptr) const {
    if (mExpandedSize == nullptr) return getResSize(ptr);
    SDIFileEntry* entry = findPtrResource(ptr);
    if (entry == nullptr) return 0xFFFFFFFF;
    if (!entry->isCompressed()) return getResSize(ptr);

    const u8 flags = entry->getFlags();
    if ((flags & ARC_ATTR_MRAM) != 0) {
        // The magic and the expanded size fill the first 8 bytes of a packed file, so a shorter
        // one has no size to read. Main-memory files are still packed in place, which lets ptr
        // itself serve as the source.
        if (entry->data_size < 8) return entry->data_size;
        return ZKRDecompExpandSize(static_cast<const u8*>(ptr));
    }
    // Files from ARAM or disc were expanded on loading, so ptr no longer leads to their packed
    // head; it is read again from where the file is stored.
    alignas(32) u8 head[32];
    std::memset(head, 0, sizeof head);
    if ((flags & ARC_ATTR_ARAM) != 0) {
        if (ZKRAramToMainRam(getAramAddress_Entry(entry), head, sizeof head, ZKRExpandSwitch_DEFAULT, 0, nullptr, -1,
                             nullptr) == nullptr)
            return entry->data_size;
    } else if ((flags & ARC_ATTR_DVD) != 0) {
        u32 got = 0;
        if (ZKRDvdToMainRam(mEntryNum, head, ZKRExpandSwitch_NONDECOMPRESS, sizeof head, nullptr,
                            ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, getDiscOffset_Entry(entry), nullptr,
                            &got) == nullptr ||
            got < 8)
            return entry->data_size;
    } else {
        ZUTException::panic(kSourcePath, 943, "illegal resource.");
        // A file in no part has no stored header to ask: its stored size.
        return entry->data_size;
    }
    u32 expanded = ZKRDecompExpandSize(head);
    // Recording the size lets the copying fetch know how many bytes the loaded block holds. The
    // cast is needed because this query is const.
    const_cast<ZKRCompArchive*>(this)->setExpandSize(entry, expanded);
    return expanded;
}

// Blocks loaded from ARAM or disc are freed, which invalidates pointers handed out for them.
// Main-memory entries are just forgotten, and their bytes stay. Either kind can be fetched again
// afterwards.
void ZKRCompArchive::removeResourceAll() {
    if (mArcInfoBlock == nullptr || mMountMode == MOUNT_MEM || mFiles == nullptr) return;
    for (u32 i = 0; i < mArcInfoBlock->num_file_entries; i++) {
        void* data = mFiles[i].data.get();
        if (data == nullptr) continue;
        if (!isInMainRamPart(data)) ZKRHeap::free(data, mArcHeap);
        mFiles[i].data = nullptr;
    }
}

// The pointer is looked up among the entries before anything is freed, so one that belongs to no
// entry is refused with false. Clearing the entry makes the next fetch load the file anew.
bool ZKRCompArchive::removeResource(void* ptr) {
    SDIFileEntry* entry = findPtrResource(ptr);
    if (entry == nullptr) return false;
    if (!isInMainRamPart(ptr)) ZKRHeap::free(ptr, mArcHeap);
    entry->data = nullptr;
    return true;
}
