// A random input stream over an open framework file.
#pragma once
#include "Kervane/ZKernel/ZSUStream.h"
#include "Kervane/ZKernel/ZKRFile.h"

class ZSUFileInputStream : public ZSURandomInputStream {
public:
    explicit ZSUFileInputStream(ZKRFile* file) : mFile(file), mPosition(0) {}
    virtual ~ZSUFileInputStream() {}

    virtual s32 readData(void* buffer, s32 length);
    virtual s32 getLength() const;
    virtual s32 getPosition() const;
    // Returns the distance moved after clamping: from 90 in a 100-byte file, 20 forward gives 10.
    virtual s32 seekPos(s32 offset, ZSUStreamSeekFrom origin);

    // Not closed or deleted here; it must outlive the stream's use.
    ZKRFile* mFile;
    s32 mPosition;
};
