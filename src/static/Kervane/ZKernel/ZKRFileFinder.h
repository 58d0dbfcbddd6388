// Walkers over the entries of one directory. A finder stands on one entry
// at a time; findNextFile moves it on and says whether it still stands on
// one. The SD-card code derives its own finder from ZKRFileFinder.
#pragma once
#include "pc_types.h"

class ZKRArchive;

class ZKRFileFinder {
public:
    ZKRFileFinder()
        : mFileName(nullptr), mFileIndex(0), mFileId(0), mAttribute(0), mIsAvailable(false), mIsDirectory(false) {}
    virtual ~ZKRFileFinder() {}
    virtual bool findNextFile() = 0;

    bool isAvailable() const { return mIsAvailable; }
    bool isDirectory() const { return mIsDirectory; }

    const char* mFileName;  // the current entry's name (in the archive's string table)
    s32 mFileIndex;
    u16 mFileId;
    u8 mAttribute;
    bool mIsAvailable;
    bool mIsDirectory;
};

// A finder over count consecutive entries of an archive's file-entry table,
// standing on the first of them once built.
class ZKRArcFinder : public ZKRFileFinder {
public:
    ZKRArcFinder(ZKRArchive* archive, s32 firstIndex, s32 count);
    virtual ~ZKRArcFinder() {}
    virtual bool findNextFile();

    ZKRArchive* mArchive;
    s32 mStartIndex;
    s32 mEndIndex;
    s32 mNextIndex;
};

bool ZKRFindNextFile(ZKRFileFinder* finder);
bool ZKRIsFileFinderAvailable(const ZKRFileFinder* finder);
bool ZKRIsFileFinderDirectory(const ZKRFileFinder* finder);
// Destroys and deletes the finder; null is allowed.
void ZKRCloseFileFinder(ZKRFileFinder* finder);
