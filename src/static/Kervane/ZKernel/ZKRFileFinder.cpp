/*
 * Steps through a run of consecutive archive entries, loading one at a time into the finder's
 * public fields, and wraps finders in free functions that, apart from closing, need a non-null
 * finder.
 */
#include "Kervane/ZKernel/ZKRFileFinder.h"

#include "Kervane/ZKernel/ZKRArchive.h"

ZKRArcFinder::ZKRArcFinder(ZKRArchive* archive, s32 firstIndex, s32 count)
    : mArchive(archive), mStartIndex(firstIndex), mEndIndex(firstIndex + count - 1), mNextIndex(firstIndex) {
    mIsAvailable = count > 0;
    findNextFile();
}

bool ZKRArcFinder::findNextFile() {
    if (!mIsAvailable) return false;
    // mEndIndex is inclusive: with firstIndex 10 and count 3 it is 12, so entries 10 to 12 load
    // and the call that finds mNextIndex at 13 ends the walk, leaving the last entry's fields in
    // place.
    mIsAvailable = mEndIndex >= mNextIndex;
    if (!mIsAvailable) return false;

    ZKRArchive::SDirEntry entry = {};
    mIsAvailable = mNextIndex >= 0 && mArchive->getDirEntry(&entry, static_cast<u32>(mNextIndex));
    if (mIsAvailable) {
        mFileName = entry.mName;
        mFileId = entry.mID;
        mAttribute = entry.mFlags;
    } else {
        mFileName = nullptr;
        mFileId = 0;
        mAttribute = 0;
    }
    mFileIndex = mNextIndex;
    mIsDirectory = (mAttribute & ARC_ATTR_DIRECTORY) != 0;
    mNextIndex++;
    return mIsAvailable;
}

bool ZKRFindNextFile(ZKRFileFinder* finder) { return finder->findNextFile(); }

bool ZKRIsFileFinderAvailable(const ZKRFileFinder* finder) { return finder->isAvailable(); }

bool ZKRIsFileFinderDirectory(const ZKRFileFinder* finder) { return finder->isDirectory(); }

void ZKRCloseFileFinder(ZKRFileFinder* finder) { delete finder; }
