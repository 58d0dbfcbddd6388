// An archive read from the disc on demand: the info block stays in main
// memory, a resource is read (and expanded) into the archive's heap on its
// first fetch and kept until removed.
#pragma once
#include "Kervane/ZKernel/ZKRArchive.h"

class ZKRDvdFile;

class ZKRDvdArchive : public ZKRArchive {
public:
    ZKRDvdArchive();
    ZKRDvdArchive(s32 entryNum, EMountDirection direction);
    virtual ~ZKRDvdArchive();

    virtual u32 getExpandedResSize(const void* ptr) const;
    virtual void* fetchResource(SDIFileEntry* entry, u32* outSize);
    virtual void* fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                ZKRExpandSwitch expandSwitch);

    bool open(s32 entryNum);

    // Allocates a block from heap and reads (expands) the data at the disc
    // offset into it; the block lands in *out (null when none). Returns the
    // count.
    static u32 fetchResource_subroutine(s32 entryNum, u32 offset, u32 size, ZKRHeap* heap, int fileCompression,
                                        int archiveCompression, u8** out);
    // Reads (expands) into the caller's buffer; returns the bytes written.
    static u32 fetchResource_subroutine(s32 entryNum, u32 offset, u32 size, u8* buffer, u32 bufferSize,
                                        int fileCompression, int archiveCompression);

    // The loaded data of entry is its expanded SZS data.
    bool holdsExpanded(const SDIFileEntry* entry) const;

    ZKRDvdFile* mDvdFile;
    s32 mDataOffset;  // the file data's offset in the disc file
};
