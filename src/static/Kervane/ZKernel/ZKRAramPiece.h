// Transfers between main memory and ARAM. A ZKRAMCommand is one queued DMA
// order; ZKRAramPiece issues them. Here the DMA queue copies at once, so an
// order is complete (and its reply sent) when the call that issues it
// returns.
#pragma once
#include <cstdint>

#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/os.h"

#include "sdk/arq.h"

class ZKRAramBlock;
class ZKRDecompCommand;
class ZKRAMCommand;

class ZKRAMCommand {
public:
    // Receives the finished command.
    typedef void (*AsyncCallback)(ZKRAMCommand* command);

    enum {
        DIR_MRAM_TO_ARAM = 0,
        DIR_ARAM_TO_MRAM = 1,
    };
    enum {
        REPLY_CALLBACK_OR_MESSAGE = 0,
        REPLY_DECOMPRESS = 2,
    };

    ZKRAMCommand();
    // Deletes/frees the owned memory that is set; the links leave their lists.
    ~ZKRAMCommand();
    ZKRAMCommand(const ZKRAMCommand&) = delete;
    ZKRAMCommand& operator=(const ZKRAMCommand&) = delete;

    ARQRequest mRequest;  // first: the request's address is the command's
    ZSULink<ZKRAMCommand> mPieceLink;
    ZSULink<ZKRAMCommand> mLink2;
    s32 mTransferDirection;
    u32 mLength;
    uintptr_t mSrc;  // main-memory pointer or ARAM address, by direction
    uintptr_t mDst;
    ZKRAramBlock* mAramBlock;
    AsyncCallback mCallback;
    OSMessageQueue* mReplyQueue;  // null: mQueue
    s32 mReplyKind;
    ZKRDecompCommand* mDecompCommand;
    OSMessageQueue mQueue;
    OSMessage mMessage;
    // Memory owned by the command (none is set in this system): the first two
    // are deleted, the third freed to its heap.
    void* mOwned1;
    void* mOwned2;
    void* mOwned3;
};

class ZKRAramPiece {
public:
    static ZKRAMCommand* prepareCommand(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block,
                                        ZKRAMCommand::AsyncCallback callback);
    // Reports and panics on addresses that are not multiples of 32, then
    // copies anyway. Null only when no command object can be allocated.
    static ZKRAMCommand* orderAsync(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block,
                                    ZKRAMCommand::AsyncCallback callback);
    static bool sync(ZKRAMCommand* command, int mode);
    // One synchronous transfer; false when it could not be ordered or its
    // ARAM side runs outside the ARAM.
    static bool orderSync(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block);
    static void startDMA(ZKRAMCommand* command);
    static void doneDMA(uintptr_t request);
    static void sendCommand(ZKRAMCommand* command) { startDMA(command); }
    static void lock() { OSLockMutex(&mMutex); }
    static void unlock() { OSUnlockMutex(&mMutex); }

    static OSMutex mMutex;
    static ZSUList<ZKRAMCommand> sAramPieceCommandList;  // nothing is added to it here
};

// One synchronous transfer: direction 0 main memory (src pointer) to ARAM
// (dst address), 1 ARAM (src address) to main memory (dst pointer).
bool ZKRAramPcs(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block);
