// Streams a file into ARAM through a main-memory bounce buffer.
#pragma once
#include "Kervane/ZKernel/ZKRThread.h"
#include "Kervane/ZKernel/ZSUFileInputStream.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZKRHeap;

class ZKRAramStreamCommand {
public:
    enum {
        ECommandRead = 1,
        ECommandWrite = 2,
    };

    ZKRAramStreamCommand();

    s32 mCommandType;
    u32 mAddress;  // ARAM destination
    u32 mSize;
    ZSUFileInputStream* mStream;
    u32 mOffset;        // in the stream
    u32* mReturnCount;  // progress counter, may be null
    u8* mTransferBuffer;
    u32 mTransferBufferSize;
    ZKRHeap* mHeap;  // supplies a transfer buffer when none is given
    bool mAllocatedTransferBuffer;
    OSMessageQueue mMessageQueue;
    OSMessage mMessage;
};

class ZKRAramStream : public ZKRThread {
public:
    // The one instance, created (and its thread resumed) on the first call.
    static ZKRAramStream* create(s32 priority);

    explicit ZKRAramStream(s32 priority);
    virtual ~ZKRAramStream();
    virtual void* run();

    // Does nothing; true.
    static s32 readFromAram(ZKRAramStreamCommand* command);
    // The whole transfer; returns the byte total (0 on a failed read or when
    // no transfer buffer can be had) and sends it to the command's queue.
    static s32 writeToAram(ZKRAramStreamCommand* command);

    // A write command from the system heap's tail, run at once; null when no
    // command object can be had. The caller frees the command.
    static ZKRAramStreamCommand* write_StreamToAram_Async(ZSUFileInputStream* stream, u32 address, u32 size, u32 offset,
                                                          u32* returnCount);
    // The command (complete already).
    static ZKRAramStreamCommand* sync(ZKRAramStreamCommand* command, bool mode);

    // Buffer null: none (one is taken per write), size 0: keep, heap kept
    // only without a buffer. Default settings: null, 0x8000, null.
    static void setTransBuffer(u8* buffer, u32 size, ZKRHeap* heap);

    static ZKRAramStream* sAramStreamObject;
    static OSMessageQueue sMessageQueue;
    static OSMessage sMessageBuffer[4];
    static u8* transBuffer;
    static u32 transSize;
    static ZKRHeap* transHeap;
};

ZKRAramStream* ZKRCreateAramStreamManager(s32 priority);

// The game's set-up hands the stream a transfer buffer of its own this way.
inline void ZKRSetAramTransferBuffer(u8* buffer, u32 size, ZKRHeap* heap) {
    ZKRAramStream::setTransBuffer(buffer, size, heap);
}
