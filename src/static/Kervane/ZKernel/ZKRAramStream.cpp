/*
 * Copies part of a file stream into ARAM, chunk by chunk through a buffer in main memory.
 * write_StreamToAram_Async fills a command from the static buffer settings and runs writeToAram in
 * the caller's thread, so the command is finished on return; the thread body run passes commands
 * from sMessageQueue to the same function. writeToAram returns the byte total and also posts it to
 * the command's queue. The settings are copied into the command, so setTransBuffer affects later
 * commands only.
 */
#include "Kervane/ZKernel/ZKRAramStream.h"

#include <cstdint>
#include <new>

#include "Kervane/ZKernel/ZKRAramPiece.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTException.h"

ZKRAramStream* ZKRAramStream::sAramStreamObject = nullptr;
OSMessageQueue ZKRAramStream::sMessageQueue;
OSMessage ZKRAramStream::sMessageBuffer[4];
u8* ZKRAramStream::transBuffer = nullptr;
u32 ZKRAramStream::transSize = 0x8000;
ZKRHeap* ZKRAramStream::transHeap = nullptr;

ZKRAramStreamCommand::ZKRAramStreamCommand()
    : mCommandType(0),
      mAddress(0),
      mSize(0),
      mStream(nullptr),
      mOffset(0),
      mReturnCount(nullptr),
      mTransferBuffer(nullptr),
      mTransferBufferSize(0),
      mHeap(nullptr),
      mAllocatedTransferBuffer(false),
      mMessage(nullptr) {
    OSInitMessageQueue(&mMessageQueue, &mMessage, 1);
}

ZKRAramStream* ZKRAramStream::create(s32 priority) {
    if (sAramStreamObject == nullptr) {
        ZKRAramStream* stream = new (ZKRHeap::getSystemHeap(), 0) ZKRAramStream(priority);
        if (stream == nullptr) return nullptr;
        sAramStreamObject = stream;
        // The defaults are set before the thread may run, which also drops a buffer given before
        // the first create.
        setTransBuffer(nullptr, 0, nullptr);
        stream->resume();
    }
    return sAramStreamObject;
}

ZKRAramStream::ZKRAramStream(s32 priority) : ZKRThread(0x4000, 16, priority) {}

ZKRAramStream::~ZKRAramStream() {
    if (sAramStreamObject == this) sAramStreamObject = nullptr;
}

void* ZKRAramStream::run() {
    // The queue is emptied here, when the body starts, so a command sent earlier would be lost.
    OSInitMessageQueue(&sMessageQueue, sMessageBuffer, 4);
    for (;;) {
        OSMessage message;
        // Queues here never block: an empty queue ends the body instead of spinning.
        if (!OSReceiveMessage(&sMessageQueue, &message, OS_MESSAGE_BLOCK)) return nullptr;
        ZKRAramStreamCommand* command = static_cast<ZKRAramStreamCommand*>(message);
        if (command->mCommandType == ZKRAramStreamCommand::ECommandRead) {
            readFromAram(command);
        } else if (command->mCommandType == ZKRAramStreamCommand::ECommandWrite) {
            writeToAram(command);
        }
    }
}

s32 ZKRAramStream::readFromAram(ZKRAramStreamCommand*) { return 1; }

s32 ZKRAramStream::writeToAram(ZKRAramStreamCommand* command) {
    u8* buffer = command->mTransferBuffer;
    u32 size = command->mTransferBufferSize != 0 ? command->mTransferBufferSize : 0x8000;
    ZKRHeap* heap = command->mHeap;
    if (buffer == nullptr) {
        // Asks for 32-byte alignment because orderAsync panics on a source address that is not a
        // multiple of 32.
        buffer = static_cast<u8*>(ZKRHeap::alloc(size, -32, heap != nullptr ? heap : ZKRHeap::getSystemHeap()));
        // The flag limits the free below to a buffer taken here; one lent by the command is left
        // alone.
        command->mAllocatedTransferBuffer = buffer != nullptr;
    }

    u32 total = 0;
    if (buffer == nullptr) {
        ZKRHeap* dumpHeap = heap != nullptr ? heap : ZKRHeap::getCurrentHeap();
        if (dumpHeap != nullptr) dumpHeap->dump();
        ZUTException::panic("src/static/Kervane/ZKernel/ZKRAramStream", 172, ":::Cannot alloc memory\n");
    } else if (command->mStream != nullptr) {
        ZSUFileInputStream* stream = command->mStream;
        stream->seek(static_cast<s32>(command->mOffset), ZSUStreamSeekFrom_SET);
        u32 remaining = command->mSize;
        u32 address = command->mAddress;
        while (remaining != 0) {
            // With a 0x8000 buffer, 0x12000 bytes go as 0x8000, 0x8000 and 0x2000. The buffer size
            // must be a multiple of 32, or the address of the second chunk would no longer be
            // aligned, and the command's start address must be one too.
            u32 chunk = remaining < size ? remaining : size;
            if (stream->read(buffer, static_cast<s32>(chunk)) <= 0) {
                total = 0;
                break;
            }
            // A short read still sends the whole chunk: the size asked for is
            // what lands in ARAM. A transfer that cannot be made ends the
            // write like a failed read: nothing may be counted as written.
            if (!ZKRAramPcs(ZKRAMCommand::DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(buffer), address, chunk,
                            nullptr)) {
                total = 0;
                break;
            }
            remaining -= chunk;
            total += chunk;
            address += chunk;
            // Progress survives a failure: if the third chunk fails after two of 0x8000, the
            // counter shows 0x10000 while the total is 0.
            if (command->mReturnCount != nullptr) *command->mReturnCount += chunk;
        }
    }

    if (command->mAllocatedTransferBuffer) {
        ZKRHeap::free(buffer, nullptr);
        command->mAllocatedTransferBuffer = false;
    }
    // The message value is the byte total itself, not a pointer to it.
    OSSendMessage(&command->mMessageQueue, reinterpret_cast<OSMessage>(static_cast<uintptr_t>(total)),
                  OS_MESSAGE_NOBLOCK);
    return static_cast<s32>(total);
}

ZKRAramStreamCommand* ZKRAramStream::write_StreamToAram_Async(ZSUFileInputStream* stream, u32 address, u32 size,
                                                              u32 offset, u32* returnCount) {
    ZKRAramStreamCommand* command = new (ZKRHeap::getSystemHeap(), -4) ZKRAramStreamCommand();
    if (command == nullptr) return nullptr;
    command->mCommandType = ZKRAramStreamCommand::ECommandWrite;
    command->mAddress = address;
    command->mSize = size;
    command->mStream = stream;
    command->mOffset = offset;
    // Commands share this one buffer, so two writes must not overlap in time while it is set.
    command->mTransferBuffer = transBuffer;
    command->mTransferBufferSize = transSize;
    command->mHeap = transHeap;
    command->mReturnCount = returnCount;
    // writeToAram only adds to the counter, so it has to start at 0.
    if (returnCount != nullptr) *returnCount = 0;
    OSInitMessageQueue(&command->mMessageQueue, &command->mMessage, 1);
    writeToAram(command);
    return command;
}

ZKRAramStreamCommand* ZKRAramStream::sync(ZKRAramStreamCommand* command, bool) { return command; }

void ZKRAramStream::setTransBuffer(u8* buffer, u32 size, ZKRHeap* heap) {
    transBuffer = nullptr;
    transSize = 0x8000;
    transHeap = nullptr;
    if (buffer != nullptr) {
        uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
        uintptr_t aligned = (start + 31) & ~static_cast<uintptr_t>(31);
        transBuffer = reinterpret_cast<u8*>(aligned);
        // Moving the start up must not move the end past the caller's bytes:
        // a given size shrinks by the distance moved. When less than one
        // 32-byte unit is left, no buffer is kept and each write takes one.
        if (size != 0) {
            // A buffer at 0x1004 with size 0x100 moves up to 0x1020: shift is 0x1C, and the 0xE4
            // bytes left round down to 0xE0. With size 0x20 just 4 bytes are left and the size
            // becomes 0.
            u32 shift = static_cast<u32>(aligned - start);
            size = size > shift ? (size - shift) & ~31u : 0;
            if (size == 0) {
                transBuffer = nullptr;
                return;
            }
        }
    }
    // A buffer given with size 0 is taken to hold 0x8000 bytes from its aligned start. Without a
    // buffer, a size under 32 rounds to 0, which writeToAram reads as 0x8000.
    if (size != 0) transSize = size & ~31u;
    if (buffer == nullptr) transHeap = heap;
}

ZKRAramStream* ZKRCreateAramStreamManager(s32 priority) { return ZKRAramStream::create(priority); }
