// An archive whose whole image lies in main memory: a resource is the bytes
// inside the image, returned as stored (compressed files stay compressed).
#pragma once
#include "Kervane/ZKernel/ZKRArchive.h"

// 1: the archive owns the image and frees it with itself.
enum ZKRMemBreakFlag {
    ZKRMEMBREAK_FLAG_KEEP = 0,
    ZKRMEMBREAK_FLAG_OWN = 1,
};

class ZKRMemArchive : public ZKRArchive {
public:
    // A fixed archive, not mounted; its owner mounts it with mountFixed.
    ZKRMemArchive();
    // Loads the disc file whole (expanded when compressed) and opens it.
    ZKRMemArchive(s32 entryNum, EMountDirection direction);
    virtual ~ZKRMemArchive();

    virtual void removeResourceAll();
    virtual bool removeResource(void* ptr);
    virtual u32 getExpandedResSize(const void* ptr) const;
    virtual void* fetchResource(SDIFileEntry* entry, u32* outSize);
    virtual void* fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                ZKRExpandSwitch expandSwitch);

    // Mounts an image the caller loaded. False when an archive of the same
    // image is already mounted (its mount count grows) or the image is not
    // a well-formed archive.
    bool mountFixed(void* image, ZKRMemBreakFlag flag);
    void unmountFixed();
    void fixedInit(s32 entryNum);

    bool open(s32 entryNum, EMountDirection direction);
    // Forgets the image and the tables in it (frees nothing).
    void forgetImage();
    // size: the bytes known to be behind image; nothing past them is read.
    // Pass 0xFFFFFFFF when that is not known: the header's file length and,
    // when a framework heap holds the image, its block then bound it.
    bool open(void* image, u32 size, ZKRMemBreakFlag flag);

    // Copies (compression 0) or expands (1, 2) at most bufferSize bytes of
    // source into buffer; returns the count.
    static u32 fetchResource_subroutine(u8* source, u32 length, u8* buffer, u32 bufferSize, int compression);

    SArcHeader* mArcHeader;  // the image
    u8* mArcFiles;           // the file data inside it
    bool mIsOpen;            // the archive owns the image
};
