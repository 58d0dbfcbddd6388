// Line-by-line reading of a disc file through a 2,048-byte window, for the
// crash report's linker map files.
#pragma once
#include "pc_types.h"
#include "sdk/dvd.h"

class ZUTDirectFile {
public:
    ZUTDirectFile();
    ~ZUTDirectFile();

    bool fopen(const char* path);
    void fclose();
    // Reads up to size - 1 bytes, stopping after a line feed; returns the
    // count (the buffer is zero-terminated) or -1 at the end or on failure.
    int fgets(char* buffer, int size);
    // Fills the window from the current position; -1 when the read cannot be
    // issued, else the bytes in the window.
    int fetch32byte();

    enum { BufferSize = 2048 };

    u8 mBuffer[BufferSize + 32];
    u32 mToReadBytes;  // bytes in the window
    u32 mLength;       // file length
    u32 mFilePos;      // read position
    DVDFileInfo mFileInfo;
    u8* mSectorStart;  // the window: the first 32-byte boundary in mBuffer
    bool mIsOpen;
};
