// Line-by-line reading of a disc file through a 2,048-byte window.
#include "Kervane/ZUtility/ZUTDirectFile.h"

#include <cstring>

#include "sdk/os.h"

ZUTDirectFile::ZUTDirectFile() {
    mToReadBytes = 0;
    mLength = 0;
    mFilePos = 0;
    std::memset(&mFileInfo, 0, sizeof mFileInfo);
    uintptr_t base = reinterpret_cast<uintptr_t>(mBuffer);
    mSectorStart = mBuffer + (((base + 31) & ~static_cast<uintptr_t>(31)) - base);
    mIsOpen = false;
}

ZUTDirectFile::~ZUTDirectFile() { fclose(); }

bool ZUTDirectFile::fopen(const char* path) {
    if (!path) return false;
    // Opening over an open file would lose its handle (a loose host file
    // stays open for good): the old one is closed first.
    fclose();
    BOOL level = OSEnableInterrupts();
    BOOL opened = DVDOpen(path, &mFileInfo);
    OSRestoreInterrupts(level);
    if (!opened) {
        mIsOpen = false;
        return false;
    }
    mLength = mFileInfo.length;
    mFilePos = 0;
    // A window left from an earlier file is not this file's data.
    mToReadBytes = 0;
    mIsOpen = true;
    return true;
}

void ZUTDirectFile::fclose() {
    if (!mIsOpen) return;
    BOOL level = OSEnableInterrupts();
    DVDClose(&mFileInfo);
    OSRestoreInterrupts(level);
    mIsOpen = false;
}

// The read's result, kept where the wait below can see it.
static void read_done(s32 result, DVDFileInfo* info) { info->cb.userData = reinterpret_cast<void*>(static_cast<intptr_t>(result)); }

int ZUTDirectFile::fetch32byte() {
    u32 base = mFilePos & ~31u;
    u32 window = mLength - base;
    if (window > BufferSize) window = BufferSize;
    // The host reads at any length, so the window is read exactly rather
    // than rounded up to 32 bytes past the end of the file.
    mFileInfo.cb.userData = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
    BOOL level = OSEnableInterrupts();
    BOOL issued = DVDReadAsyncPrio(&mFileInfo, mSectorStart, static_cast<s32>(window), static_cast<s32>(base), read_done, 2);
    OSRestoreInterrupts(level);
    if (!issued) return -1;
    while (DVDGetCommandBlockStatus(&mFileInfo.cb) == 1) {
        // busy: the drive finishes every read before returning here
    }
    s32 result = static_cast<s32>(reinterpret_cast<intptr_t>(mFileInfo.cb.userData));
    // A failed or short read would leave stale bytes in the window.
    if (result != static_cast<s32>(window)) return -1;
    mToReadBytes = window;
    return static_cast<int>(window);
}

int ZUTDirectFile::fgets(char* buffer, int size) {
    if (!mIsOpen) return -1;
    if (size == 0) return 0;
    if (size == 1) return 1;
    if (!buffer || size < 0 || mFilePos >= mLength) return -1;

    int count = 0;
    for (;;) {
        if (mToReadBytes == 0 && fetch32byte() < 0) return -1;
        u32 index = mFilePos % BufferSize;
        u32 available = mToReadBytes > index ? mToReadBytes - index : 0;
        bool lineEnd = false;
        u32 n = 0;
        while (n < available && count + static_cast<int>(n) < size - 1) {
            char c = static_cast<char>(mSectorStart[index + n]);
            buffer[count + n] = c;
            n++;
            if (c == '\n') {
                lineEnd = true;
                break;
            }
        }
        count += static_cast<int>(n);
        mFilePos += n;
        if (index + n >= BufferSize) mToReadBytes = 0;  // the window is used up
        if (lineEnd || count == size - 1 || mFilePos >= mLength) {
            buffer[count] = '\0';
            return count;
        }
        if (n == 0) {
            return -1;  // the window holds nothing at this position: no progress possible
        }
    }
}
