// The framework's abstract file: disc files and the SD-card files derive
// from it.
#pragma once
#include "Kervane/ZKernel/ZKRDisposer.h"
#include "pc_types.h"

class ZKRFile : public ZKRDisposer {
public:
    ZKRFile() : mIsAvailable(false) {}
    virtual ~ZKRFile() {}

    virtual bool open(const char* path) = 0;
    // False when the file was not open or could not be closed.
    virtual bool close() = 0;
    // Byte count read or written, negative on failure.
    virtual s32 readData(void* buffer, s32 length, s32 offset) = 0;
    virtual s32 writeData(const void* buffer, s32 length, s32 offset) = 0;
    virtual s32 getFileSize() const = 0;

    bool isAvailable() const { return mIsAvailable; }

    bool mIsAvailable;  // the file is open
};
