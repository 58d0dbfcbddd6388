// An archive whose file data lies in ARAM: the info block stays in main
// memory, a resource is copied (and expanded) into the archive's heap on its
// first fetch and kept until removed.
#pragma once
#include "Kervane/ZKernel/ZKRArchive.h"

class ZKRAramBlock;
class ZKRDvdFile;

class ZKRAramArchive : public ZKRArchive {
public:
    // A fixed archive, not mounted; its owner mounts it with mountFixed.
    ZKRAramArchive();
    ZKRAramArchive(s32 entryNum, EMountDirection direction);
    virtual ~ZKRAramArchive();

    virtual u32 getExpandedResSize(const void* ptr) const;
    virtual void* fetchResource(SDIFileEntry* entry, u32* outSize);
    virtual void* fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                ZKRExpandSwitch expandSwitch);

    bool mountFixed(s32 entryNum, EMountDirection direction);
    bool mountFixed(const char* path, EMountDirection direction);
    void unmountFixed();
    void fixedInit(s32 entryNum, EMountDirection direction);
    bool open(s32 entryNum);
    // Frees what a mounted archive holds: its loaded resources, tables, ARAM
    // block and disc file.
    void release();

    // The ARAM address of an entry's data (0 for no entry).
    u32 getAramAddress_Entry(SDIFileEntry* entry);
    u32 getAramAddress(u32 type, const char* name);

    // Allocates a block from heap and copies (expands) the data at address
    // into it; the block lands in *out (null when none). Returns the count.
    static u32 fetchResource_subroutine(u32 address, u32 size, ZKRHeap* heap, int compression, u8** out);
    // Copies (expands) into the caller's buffer; returns the count.
    static u32 fetchResource_subroutine(u32 address, u32 length, u8* buffer, u32 bufferSize, int compression);

    ZKRAramBlock* mBlock;
    ZKRDvdFile* mDvdFile;
};

bool ZKRMountFixedAramArchive(ZKRAramArchive* archive, const char* path);
void ZKRUnmountFixedAramArchive(ZKRAramArchive* archive);
