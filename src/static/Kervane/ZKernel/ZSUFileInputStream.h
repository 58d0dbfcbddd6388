// A random input stream over an open framework file.
#pragma once
#include "Kervane/ZKernel/ZSUStream.h"

#if __has_include("Kervane/ZKernel/ZKRFile.h")
#include "Kervane/ZKernel/ZKRFile.h"
#else
// STAND-IN until the framework's file classes land: the abstract file as
// the streams see it. Delete this block when ZKRFile.h exists.
#include "Kervane/ZKernel/ZKRDisposer.h"
class ZKRFile : public ZKRDisposer {
public:
    ZKRFile() : mIsAvailable(false) {}
    virtual ~ZKRFile() {}
    virtual bool open(const char* path) = 0;
    virtual void close() = 0;
    virtual s32 readData(void* buffer, s32 length, s32 offset) = 0;
    virtual s32 writeData(const void* buffer, s32 length, s32 offset) = 0;
    virtual s32 getFileSize() const = 0;
    bool isAvailable() const { return mIsAvailable; }

    bool mIsAvailable;
};
#endif

class ZSUFileInputStream : public ZSURandomInputStream {
public:
    explicit ZSUFileInputStream(ZKRFile* file) : mFile(file), mPosition(0) {}
    virtual ~ZSUFileInputStream() {}

    virtual s32 readData(void* buffer, s32 length);
    virtual s32 getLength() const;
    virtual s32 getPosition() const;
    virtual s32 seekPos(s32 offset, ZSUStreamSeekFrom origin);

    ZKRFile* mFile;
    s32 mPosition;
};
