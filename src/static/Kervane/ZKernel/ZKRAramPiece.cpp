/*
 * Carries out single DMA transfers between main memory and ARAM. orderAsync builds a ZKRAMCommand
 * and hands it to startDMA, which posts the request embedded in it; doneDMA, called back with that
 * request's address, sends the reply. sync collects a reply sent as a message, and orderSync joins
 * order, wait and delete in one call. One mutex covers ordering and waiting, and orderSync still
 * holds it while the functions it calls lock it again, which an OSMutex allows its owning thread.
 */
#include "Kervane/ZKernel/ZKRAramPiece.h"

#include <cstddef>
#include <new>
#include <type_traits>

#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "sdk/ar.h"

// doneDMA finds the command from its request's address.
static_assert(std::is_standard_layout_v<ZKRAMCommand> && offsetof(ZKRAMCommand, mRequest) == 0);

OSMutex ZKRAramPiece::mMutex;
ZSUList<ZKRAMCommand> ZKRAramPiece::sAramPieceCommandList(false);

ZKRAMCommand::ZKRAMCommand()
    : mRequest(),
      mPieceLink(this),
      mLink2(this),
      mTransferDirection(0),
      mLength(0),
      mSrc(0),
      mDst(0),
      mAramBlock(nullptr),
      mCallback(nullptr),
      mReplyQueue(nullptr),
      mReplyKind(REPLY_CALLBACK_OR_MESSAGE),
      mDecompCommand(nullptr),
      mMessage(nullptr),
      mOwned1(nullptr),
      mOwned2(nullptr),
      mOwned3(nullptr) {
    // mMessage is the queue's one slot, so the command must stay where it is until its reply has
    // been received.
    OSInitMessageQueue(&mQueue, &mMessage, 1);
}

ZKRAMCommand::~ZKRAMCommand() {
    if (mOwned1 != nullptr) ::operator delete(mOwned1);
    if (mOwned2 != nullptr) ::operator delete(mOwned2);
    if (mOwned3 != nullptr) ZKRFree(mOwned3);
}

ZKRAMCommand* ZKRAramPiece::prepareCommand(int direction, uintptr_t src, uintptr_t dst, u32 length,
                                           ZKRAramBlock* block, ZKRAMCommand::AsyncCallback callback) {
    ZKRAMCommand* command = new (ZKRHeap::getSystemHeap(), -4) ZKRAMCommand();
    if (command == nullptr) return nullptr;
    command->mTransferDirection = direction;
    command->mSrc = src;
    command->mDst = dst;
    command->mAramBlock = block;
    command->mLength = length;
    command->mCallback = callback;
    return command;
}

ZKRAMCommand* ZKRAramPiece::orderAsync(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block,
                                       ZKRAMCommand::AsyncCallback callback) {
    lock();
    // Both addresses must be multiples of 32: 0x1010 & 31 gives 16 and panics. The length is
    // logged but not checked.
    if ((src & 31) != 0 || (dst & 31) != 0) {
        OSReport("direction = %x\n", static_cast<u32>(direction));
        OSReport("source = %x\n", static_cast<u32>(src));
        OSReport("destination = %x\n", static_cast<u32>(dst));
        OSReport("length = %x\n", length);
        ZUTException::panic("src/static/Kervane/ZKernel/ZKRAramPiece", 108, "illegal address. abort.");
    }
    ZKRAMCommand* command = prepareCommand(direction, src, dst, length, block, callback);
    // The callback, if there is one, runs inside this call with mMutex held, before the caller has
    // been given the command pointer.
    if (command != nullptr) startDMA(command);
    unlock();
    return command;
}

// Reads the command's own queue, so it suits orders without a callback or mReplyQueue, whose
// replies go elsewhere. Mode 0 uses the blocking receive; other modes poll and return false when
// no reply is there, leaving the command to be asked again.
bool ZKRAramPiece::sync(ZKRAMCommand* command, int mode) {
    lock();
    OSMessage message;
    if (mode == 0) {
        OSReceiveMessage(&command->mQueue, &message, OS_MESSAGE_BLOCK);
    } else if (!OSReceiveMessage(&command->mQueue, &message, OS_MESSAGE_NOBLOCK)) {
        unlock();
        return false;
    }
    sAramPieceCommandList.remove(&command->mPieceLink);
    unlock();
    return true;
}

namespace {

// The ARAM side of a transfer lies wholly inside the ARAM.
bool insideAram(int direction, uintptr_t src, uintptr_t dst, u32 length) {
    const uintptr_t address = direction == ZKRAMCommand::DIR_ARAM_TO_MRAM ? src : dst;
    const uintptr_t size = ARGetSize();
    // Subtracting after the first test cannot wrap, as adding address and length might. With
    // 0x1000000 bytes of ARAM, address 0xFFFFE0 leaves 0x20, so a length of 0x40 is refused.
    return address <= size && length <= size - address;
}

}  // namespace

bool ZKRAramPiece::orderSync(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block) {
    lock();
    // With no callback, doneDMA answers through the command's own queue, where sync looks.
    ZKRAMCommand* command = orderAsync(direction, src, dst, length, block, nullptr);
    if (command == nullptr) {
        unlock();
        return false;
    }
    bool result = sync(command, 0);
    delete command;
    unlock();
    // The DMA layer leaves a transfer that runs outside the ARAM undone (a
    // read gives zeros): the caller must not take it for data.
    return result && insideAram(direction, src, dst, length);
}

void ZKRAramPiece::startDMA(ZKRAMCommand* command) {
    if (command->mTransferDirection == ZKRAMCommand::DIR_ARAM_TO_MRAM) {
        // Drops cached lines of the target, so that none is written back later over the bytes the
        // DMA brings.
        DCInvalidateRange(reinterpret_cast<void*>(command->mDst), command->mLength);
    } else {
        // The DMA reads memory, not the cache, so pending writes must reach memory first.
        DCStoreRange(reinterpret_cast<void*>(command->mSrc), command->mLength);
    }
    ARQPostRequest(&command->mRequest, 0, static_cast<u32>(command->mTransferDirection), 0, command->mSrc,
                   command->mDst, command->mLength, doneDMA);
}

void ZKRAramPiece::doneDMA(uintptr_t request) {
    // The request is the command's first field.
    ZKRAMCommand* command = reinterpret_cast<ZKRAMCommand*>(request);
    if (command->mTransferDirection == ZKRAMCommand::DIR_ARAM_TO_MRAM) {
        DCInvalidateRange(reinterpret_cast<void*>(command->mDst), command->mLength);
    }
    // mCallback goes before the queues; a kind outside the two handled here gets no reply.
    if (command->mReplyKind == ZKRAMCommand::REPLY_CALLBACK_OR_MESSAGE) {
        if (command->mCallback != nullptr) {
            command->mCallback(command);
        } else {
            OSMessageQueue* queue = command->mReplyQueue != nullptr ? command->mReplyQueue : &command->mQueue;
            OSSendMessage(queue, command, OS_MESSAGE_NOBLOCK);
        }
    } else if (command->mReplyKind == ZKRAMCommand::REPLY_DECOMPRESS) {
        ZKRDecomp::sendCommand(command->mDecompCommand);
    }
}

bool ZKRAramPcs(int direction, uintptr_t src, uintptr_t dst, u32 length, ZKRAramBlock* block) {
    return ZKRAramPiece::orderSync(direction, src, dst, length, block);
}
