// An archive whose file data is split in three consecutive parts: the first
// stays in main memory with the info block, the second is copied into ARAM
// at mount time, the rest stays on the disc and is read on demand. The
// header's main-memory and ARAM sizes give the split; each file entry's
// attribute (0x10 main memory, 0x20 ARAM, 0x40 disc) says where its data is.
// The archive file itself may be stored plain, SZS- or SZP-compressed.
#pragma once
#include "Kervane/ZKernel/ZKRArchive.h"

class ZKRAramBlock;
class ZKRDvdFile;

class ZKRCompArchive : public ZKRArchive {
public:
    // Opens the archive; on failure the mount mode is 0 and mount deletes it.
    ZKRCompArchive(s32 entryNum, EMountDirection direction);
    virtual ~ZKRCompArchive();

    virtual void removeResourceAll();
    virtual bool removeResource(void* ptr);
    virtual u32 getExpandedResSize(const void* ptr) const;
    virtual void* fetchResource(SDIFileEntry* entry, u32* outSize);
    virtual void* fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                ZKRExpandSwitch expandSwitch);

    bool open(s32 entryNum);

    // Where an entry's data lies in each part.
    u32 getAramAddress_Entry(const SDIFileEntry* entry) const;
    u32 getDiscOffset_Entry(const SDIFileEntry* entry) const { return mDataOffset + entry->data_offset; }
    // True for a pointer inside the main-memory part.
    bool isInMainRamPart(const void* ptr) const;

    u8* mMainRamPart;         // just after the info block, in the same block
    ZKRAramBlock* mAramPart;  // holds the ARAM part, or null
    u32 mDataOffset;          // of the file data in the disc file
    ZKRDvdFile* mDvdFile;     // open while mounted
    u32 mSizeOfMemPart;
    u32 mSizeOfAramPart;
    u32 mUnused;
};
