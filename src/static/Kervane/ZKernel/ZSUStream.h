// Input streams with a sticky error state: a short read or a short skip sets
// the state, a seek on a random stream clears it.
#pragma once
#include "pc_types.h"

enum ZSUStreamSeekFrom {
    ZSUStreamSeekFrom_SET = 0,  // from the start
    ZSUStreamSeekFrom_CUR = 1,  // from the current position
    ZSUStreamSeekFrom_END = 2,  // back from the end
};

class ZSUIosBase {
public:
    ZSUIosBase() : mState(0) {}
    virtual ~ZSUIosBase() {}

    bool isGood() const { return mState == 0; }
    u8 getState() const { return mState; }
    void setState(u8 state) { mState |= state; }
    void clrState(u8 state) { mState &= static_cast<u8>(~state); }
    // -1 stands for the failure bit 1.
    void setState(int state) { setState(static_cast<u8>(state == -1 ? 1 : state)); }
    void clrState(int state) { clrState(static_cast<u8>(state == -1 ? 1 : state)); }

    u8 mState;
};

class ZSUInputStream : public ZSUIosBase {
public:
    virtual ~ZSUInputStream() {}
    virtual s32 getAvailable() const = 0;
    // Reads byte by byte; stops and sets the state at the first failed read.
    virtual s32 skip(s32 count);
    virtual s32 readData(void* buffer, s32 length) = 0;

    // readData; a result other than length sets the state.
    s32 read(void* buffer, s32 length);
};

class ZSURandomInputStream : public ZSUInputStream {
public:
    virtual ~ZSURandomInputStream() {}
    virtual s32 getAvailable() const;
    virtual s32 skip(s32 count);
    virtual s32 getLength() const = 0;
    virtual s32 getPosition() const = 0;
    // Returns the distance moved.
    virtual s32 seekPos(s32 offset, ZSUStreamSeekFrom origin) = 0;

    s32 seek(s32 offset, ZSUStreamSeekFrom origin);
    s32 seek(s32 offset, int origin) { return seek(offset, static_cast<ZSUStreamSeekFrom>(origin)); }
};
