// A file-scope lock that may be taken before any start-up code has run: the
// mutex is made on first use. Meant for static storage, which is zero-filled
// before anything runs (the type has no constructor of its own for that
// reason).
#pragma once
#include "sdk/os.h"

class ZKRLazyMutex {
public:
    void lock() {
        if (!mReady) {
            BOOL level = OSDisableInterrupts();
            if (!mReady) {
                OSInitMutex(&mMutex);
                mReady = true;
            }
            OSRestoreInterrupts(level);
        }
        OSLockMutex(&mMutex);
    }
    void unlock() { OSUnlockMutex(&mMutex); }

private:
    OSMutex mMutex;
    bool mReady;
};
