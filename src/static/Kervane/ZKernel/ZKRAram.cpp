/*
 * Moves data between main memory and ARAM, expanding compressed files on the way when asked. The
 * manager divides ARAM into audio, graphics and user areas once, puts a heap on the graphics area,
 * and its thread starts the DMA commands that arrive on the message queue. The copy functions go
 * through ZKRAramPcs instead of posting to that queue themselves. Data on its way to ARAM is
 * expanded in a temporary main memory buffer first; on the way back, Yaz0 data is decoded as a
 * stream through a small buffer, under a mutex, while the other compressed format is fetched
 * whole. create must have run before the ARAM heap can serve any request.
 */
#include "Kervane/ZKernel/ZKRAram.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRLazyMutex.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "sdk/ar.h"
#include "sdk/arq.h"

ZKRAram* ZKRAram::sAramObject = nullptr;
OSMessageQueue ZKRAram::sMessageQueue;
OSMessage ZKRAram::sMessageBuffer[4];
ZSUList<ZKRAMCommand> ZKRAram::sAramCommandList(false);
// Size of the streaming decoder's refill buffer. It must stay a multiple of 32, because transfers
// are rounded up to 32 bytes and would otherwise run past the buffer's end.
u32 ZKRAram::sSZSBufferSize = 1024;
// Marks success when the caller chose the ARAM address and no block was made. It differs from
// null, which means failure, and must never be dereferenced or deleted.
ZKRAramBlock* const ZKRAram::kCallerDestination = reinterpret_cast<ZKRAramBlock*>(~static_cast<uintptr_t>(0));

namespace {

const u32 kRingSize = 4384;  // the largest back-reference (4,096) and room to spare
const u32 kGroupMax = 25;    // one code byte and eight three-byte references

// Rounds up to 32 bytes, so 33 gives 64. Sizes above 0xFFFFFFE0 stay at that value, since adding
// 31 would wrap them to 0.
u32 round32(u32 size) { return size > 0xFFFFFFE0u ? 0xFFFFFFE0u : (size + 31) & ~31u; }

bool isCompressed(int type) { return type == ZKRCOMPRESSION_SZP || type == ZKRCOMPRESSION_SZS; }

// How many bytes of compressed data may be read at buffer: the size of the
// heap block that starts there when the framework handed it out, otherwise
// as much as the data itself says (the caller vouches for it).
u32 readableBytes(const u8* buffer) {
    // A size of 0 or less means that the pointer is not the start of a block in the heap found, so
    // the unlimited answer applies.
    ZKRHeap* heap = ZKRHeap::findFromRoot(const_cast<u8*>(buffer));
    if (heap != nullptr) {
        s32 size = heap->getSize(const_cast<u8*>(buffer));
        if (size > 0) return static_cast<u32>(size);
    }
    return 0xFFFFFFFFu;
}

bool aramToHost(u32 aramAddress, void* dst, u32 length) {
    return ZKRAramPcs(ZKRAMCommand::DIR_ARAM_TO_MRAM, aramAddress, reinterpret_cast<uintptr_t>(dst), length, nullptr);
}

bool hostToAram(const void* src, u32 aramAddress, u32 length, ZKRAramBlock* block) {
    return ZKRAramPcs(ZKRAMCommand::DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(src), aramAddress, length, block);
}

// A message of the manager's queue.
struct AramMessage {
    // run deletes the record after reading it, so a sender must create it with new. Type 1 asks
    // for a DMA start; other types are dropped.
    s32 type;
    ZKRAMCommand* command;
};

// Held for a whole streamed decode, so that two threads never decode from ARAM at the same time.
ZKRLazyMutex sDecompMutex;

// Streaming Yaz0 decoder over ARAM: the source passes through a small
// buffer that is refilled from ARAM when fewer bytes remain than one group
// of eight items can consume. Every read is checked against the bytes
// actually present, and references before the first expanded byte stop the
// decode.
class AramYaz0Reader {
public:
    AramYaz0Reader(u32 srcAddress, u32 srcLength, u8* buffer, u32 bufferSize)
        : mSrc(srcAddress), mOffset(0), mBuffer(buffer), mBufferEnd(buffer + bufferSize), mRead(buffer),
          mValidEnd(buffer), mLimit(buffer) {
        u32 aramSize = ARGetSize();
        // Length 0 means unknown: reading may then go on to the end of ARAM, and the decoder stops
        // by itself once it has its expanded bytes.
        mLeft = srcLength != 0 ? srcLength : 0xFFFFFFFFu;
        // Never read past the end of ARAM.
        if (srcAddress >= aramSize) {
            mLeft = 0;
        } else if (mLeft > aramSize - srcAddress) {
            mLeft = aramSize - srcAddress;
        }
        fill(mBuffer);
    }

    u32 validBytes() const { return static_cast<u32>(mValidEnd - mRead); }
    const u8* position() const { return mRead; }

    // Refills when the read position passed the limit and source remains.
    void refillIfNeeded() {
        // Checked between groups only. At or below the limit at least 25 bytes remain, enough for
        // the largest group, so no refill is needed halfway through one.
        if (mRead <= mLimit || mLeft == 0) return;
        u32 rest = static_cast<u32>(mValidEnd - mRead);
        // The unread tail is placed so that it ends on a 32-byte boundary, where the next transfer
        // must begin. With a 1,024-byte buffer and the read position at 1,000, 24 bytes remain;
        // they move to offset 8 and the refill starts at offset 32.
        u8* to = mBuffer + ((rest & 31) != 0 ? 32 - (rest & 31) : 0);
        std::memmove(to, mRead, rest);
        mRead = to;
        fill(to + rest);
    }

    bool next(u8* out) {
        // Running out of source is reported, not padded; the decoder then stops with what it has
        // written.
        if (mRead >= mValidEnd) return false;
        *out = *mRead++;
        return true;
    }

    // Has no bounds check of its own, so the caller must first make sure that validBytes covers n.
    void skip(u32 n) { mRead += n; }

private:
    // Copies the next chunk from ARAM to at (a 32-byte boundary of the buffer).
    void fill(u8* at) {
        u32 space = static_cast<u32>(mBufferEnd - at);
        u32 chunk = space < mLeft ? space : mLeft;
        mLimit = mBufferEnd - kGroupMax;
        // Whole 32-byte units are read, but never past the end of the ARAM.
        u32 length = round32(chunk);
        // For a source beyond the end of ARAM this subtraction wraps, but chunk is then 0 and no
        // transfer is made.
        u32 aramLeft = ARGetSize() - (mSrc + mOffset);
        if (length > aramLeft) length = aramLeft;
        if (chunk == 0 || !aramToHost(mSrc + mOffset, at, length)) {
            // An empty or failed transfer ends the source here. Bytes carried over in front of
            // this point stay readable.
            mLeft = 0;
            mValidEnd = at;
            mLimit = at;
            return;
        }
        // Advances by chunk and not by the rounded length, so padding read along with the last
        // piece never counts as source data.
        mOffset += chunk;
        mLeft -= chunk;
        mValidEnd = at + chunk;
        if (mLeft == 0) mLimit = mValidEnd;
    }

    u32 mSrc;
    u32 mOffset;
    u32 mLeft;
    u8* mBuffer;
    u8* mBufferEnd;
    u8* mRead;
    u8* mValidEnd;
    u8* mLimit;
};

// Decodes into dst up to dstEnd; returns the bytes written.
u32 decodeYaz0FromAram(AramYaz0Reader& in, u8* dst, u32 maxDest, u32 fileOffset, u8* ring) {
    // The 16-byte header must be present in full before it is parsed and skipped. Anything else
    // yields 0 bytes.
    if (in.validBytes() < 16 || std::memcmp(in.position(), "Yaz0", 4) != 0) return 0;
    const u8* head = in.position();
    u32 expanded = (u32(head[4]) << 24) | (u32(head[5]) << 16) | (u32(head[6]) << 8) | head[7];
    in.skip(16);
    // With 1,000 expanded bytes, an offset of 600 and room for 256, 256 bytes are wanted; with
    // room for 500 it would be 400. An offset at or past the end wants nothing.
    u32 want = expanded > fileOffset ? expanded - fileOffset : 0;
    if (want > maxDest) want = maxDest;

    u8* out = dst;
    u8* end = dst + want;
    u32 readCount = 0;  // expanded bytes so far, skipped ones included
    u32 ringPos = 0;
    u8 code = 0;
    int bits = 0;
    while (out < end) {
        // One code byte steers the next eight items, top bit first: 1 is a literal byte, 0 a
        // back-reference.
        if (bits == 0) {
            in.refillIfNeeded();
            if (!in.next(&code)) break;
            bits = 8;
        }
        if ((code & 0x80) != 0) {
            u8 b;
            if (!in.next(&b)) break;
            // Without a ring, the output itself is the history for back-references. That works
            // only from offset 0; with an offset the skipped bytes never reach dst, so the ring
            // has to remember them.
            if (ring == nullptr) {
                *out++ = b;
            } else {
                if (readCount >= fileOffset) *out++ = b;
                ring[ringPos] = b;
                ringPos = ringPos + 1 == kRingSize ? 0 : ringPos + 1;
            }
            readCount++;
        } else {
            u8 b0, b1, b2;
            if (!in.next(&b0) || !in.next(&b1)) break;
            // Bytes 0x31 0x04 give distance 0x104 + 1 = 261 and count 3 + 2 = 5. A zero upper half
            // takes the count from a third byte instead, giving 18 to 273.
            u32 distance = ((u32(b0) & 0x0F) << 8 | b1) + 1;
            u32 count = b0 >> 4;
            if (count == 0) {
                if (!in.next(&b2)) break;
                count = u32(b2) + 18;
            } else {
                count += 2;
            }
            // Nothing before the first expanded byte may be copied.
            if (distance > readCount) break;
            if (ring == nullptr) {
                // Must go byte by byte: a reference may overlap its own output. Distance 1 with
                // count 5 repeats the last byte five times, which a block copy would not do.
                for (; count != 0 && out < end; count--) {
                    *out = *(out - distance);
                    out++;
                    readCount++;
                }
            } else {
                for (; count != 0 && out < end; count--) {
                    // Steps back around the ring: at position 10 a distance of 261 reads from 10 +
                    // 4,384 - 261 = 4,133.
                    u32 from = ringPos >= distance ? ringPos - distance : ringPos + kRingSize - distance;
                    u8 b = ring[from];
                    ring[ringPos] = b;
                    ringPos = ringPos + 1 == kRingSize ? 0 : ringPos + 1;
                    // Bytes before the offset are only kept in the ring. They still count in
                    // readCount, which is what the distance check relies on.
                    if (readCount >= fileOffset) *out++ = b;
                    readCount++;
                }
            }
        }
        code <<= 1;
        bits--;
    }
    // Damaged or truncated input ends the loop early, so this can be less than was wanted.
    return static_cast<u32>(out - dst);
}

}  // namespace

// ---------------------------------------------------------------- the manager

ZKRAram* ZKRAram::create(u32 audioSize, u32 graphSize, s32 streamPriority, s32 decompPriority, s32 piecePriority) {
    // Only the first successful call uses the sizes and the piece priority; later calls keep the
    // existing object and its areas.
    if (sAramObject == nullptr) {
        ZKRAram* aram = new (ZKRHeap::getSystemHeap(), 0) ZKRAram(audioSize, graphSize, piecePriority);
        if (aram == nullptr) return nullptr;
        sAramObject = aram;
    }
    ZKRCreateAramStreamManager(streamPriority);
    ZKRCreateDecompManager(decompPriority);
    sAramObject->resume();
    return sAramObject;
}

// Splits the ARAM. With a total of 0x1000000 and a base of 0x4000, 0xFFC000 is free; 0x800000 for
// audio and 0x600000 for graphics leave 0x1FC000 for the user area.
ZKRAram::ZKRAram(u32 audioSize, u32 graphSize, s32 priority)
    : ZKRThread(0x4000, 16, priority),
      mAudioMemoryPtr(0),
      mAudioMemorySize(0),
      mGraphMemoryPtr(0),
      mGraphMemorySize(0),
      mUserMemoryPtr(0),
      mUserMemorySize(0),
      mAramHeap(nullptr),
      mStackArray() {
    // ARInit records allocations in this array, and three entries match the three areas claimed
    // below.
    u32 base = ARInit(mStackArray, 3);
    ARQInit();
    u32 total = ARGetSize();
    // Sizes that do not fit leave the later areas empty instead of wrapping.
    // ARAlloc takes whole 32-byte units, so what an area leaves to the next
    // is counted in those units: an odd audio or graphics size must not make
    // the area after it one unit too large for the ARAM, and so absent.
    u32 free = total > base ? total - base : 0;
    if (audioSize > free) audioSize = free;
    free -= round32(audioSize) < free ? round32(audioSize) : free;
    u32 userSize = 0;
    // This value asks for all that audio leaves over, so no user area is made.
    if (graphSize == 0xFFFFFFFFu) {
        graphSize = free;
    } else {
        if (graphSize > free) graphSize = free;
        userSize = free - (round32(graphSize) < free ? round32(graphSize) : free);
    }

    // ARAlloc rounds every area up to 32 bytes and reports 0 when it cannot
    // serve one: such an area is absent.
    mAudioMemoryPtr = ARAlloc(audioSize);
    mAudioMemorySize = mAudioMemoryPtr != 0 ? audioSize : 0;
    mGraphMemoryPtr = ARAlloc(graphSize);
    mGraphMemorySize = mGraphMemoryPtr != 0 ? graphSize : 0;
    if (userSize != 0) {
        mUserMemoryPtr = ARAlloc(userSize);
        mUserMemorySize = mUserMemoryPtr != 0 ? userSize : 0;
    }
    // The heap manages only the graphics area; its own record lies in the system heap and is
    // deleted by the destructor.
    mAramHeap = new (ZKRHeap::getSystemHeap(), 0) ZKRAramHeap(mGraphMemoryPtr, mGraphMemorySize);
}

ZKRAram::~ZKRAram() {
    // Clears the global pointer only if it names this object, so destroying another instance does
    // not unregister the manager.
    if (sAramObject == this) sAramObject = nullptr;
    delete mAramHeap;
    mAramHeap = nullptr;
}

void* ZKRAram::run() {
    OSInitMessageQueue(&sMessageQueue, sMessageBuffer, 4);
    for (;;) {
        OSMessage message;
        // Queues here never block: an empty queue ends the body.
        if (!OSReceiveMessage(&sMessageQueue, &message, OS_MESSAGE_BLOCK)) return nullptr;
        AramMessage* record = static_cast<AramMessage*>(message);
        s32 type = record->type;
        ZKRAMCommand* command = record->command;
        // Type and command were copied out above, so the record can go before the transfer starts.
        // The command itself is not freed here.
        delete record;
        if (type == 1 && command != nullptr) ZKRAramPiece::startDMA(command);
    }
}

u8 ZKRAram::decideAramGroupId(int group) {
    // A negative group means the ARAM heap's current one, or 255 without a heap. Other values keep
    // just their low 8 bits.
    if (group < 0) {
        ZKRAramHeap* heap = getAramHeap();
        return heap != nullptr ? heap->getCurrentGroupID() : 255;
    }
    return static_cast<u8>(group);
}

bool ZKRAram::checkOkAddress(u8* address, u32 aramAddress, ZKRAramBlock* block, u32 offset) {
    if ((reinterpret_cast<uintptr_t>(address) & 31) != 0 && (aramAddress & 31) != 0) {
        ZUTException::panic("src/static/Kervane/ZKernel/ZKRAram", 219, ":::address not 32Byte aligned.");
        return false;
    }
    // The sum counts, not the block alone: offset 16 into an aligned block is rejected.
    if (block != nullptr && ((block->getAddress() + offset) & 31) != 0) {
        ZUTException::panic("src/static/Kervane/ZKernel/ZKRAram", 227, ":::address not 32Byte aligned.");
        return false;
    }
    return true;
}

// Tags a main memory buffer with a group, but only if it belongs to the current heap and that heap
// has the expected type. A negative group leaves the tag alone.
void ZKRAram::changeGroupIdIfNeed(u8* buffer, int group) {
    ZKRHeap* heap = ZKRHeap::getCurrentHeap();
    if (heap == nullptr || group < 0 || heap->getHeapType() != 0x45585048u) return;
    // Only a block of that heap has a header in front of it.
    if (heap->getSize(buffer) < 0) return;
    if (ZKRExpHeap::CMemBlock* block = ZKRExpHeap::CMemBlock::getHeapBlock(buffer)) {
        block->newGroupId(static_cast<u8>(group));
    }
}

// ARAM address 0 asks for a new block from the ARAM heap, which the caller then owns. Returns that
// block, kCallerDestination when the address was given, or null on failure.
ZKRAramBlock* ZKRAram::mainRamToAram(u8* buffer, u32 aramAddress, u32 size, ZKRExpandSwitch expandSwitch,
                                     u32 maxExpandSize, ZKRHeap* heap, int group, u32* outSize) {
    checkOkAddress(buffer, aramAddress, nullptr, 0);
    if (buffer == nullptr) return nullptr;
    int compression = ZKRCOMPRESSION_NONE;
    if (expandSwitch == ZKRExpandSwitch_DECOMPRESS) compression = ZKRCheckCompressed_noASR(buffer);

    ZKRAramBlock* block = nullptr;
    if (isCompressed(compression)) {
        u32 expanded = ZKRDecompExpandSize(buffer);
        // Without a limit, 100 expanded bytes make this 128; a limit of 64 stays 64, and only the
        // first 64 bytes are expanded.
        if (maxExpandSize == 0 || maxExpandSize > expanded) maxExpandSize = round32(expanded);
        if (aramAddress == 0) {
            ZKRAramHeap* aramHeap = getAramHeap();
            block = aramHeap != nullptr ? aramHeap->alloc(maxExpandSize, ZKRAramHeap::Head) : nullptr;
            if (block == nullptr) return nullptr;
            block->newGroupID(decideAramGroupId(group));
            aramAddress = block->getAddress();
        }
        // For compressed input, size counts expanded bytes to send, not source bytes. Zero means
        // everything, up to the limit.
        if (size == 0 || size > expanded) size = round32(expanded);
        if (size > maxExpandSize) size = maxExpandSize;
        u8* work = static_cast<u8*>(ZKRHeap::alloc(maxExpandSize, -32, heap));
        if (work == nullptr) {
            // block is null when the caller supplied the address, and deleting null does nothing.
            delete block;
            return nullptr;
        }
        // The padding after the expanded bytes goes to ARAM too: keep it clean.
        if (maxExpandSize > expanded) std::memset(work + expanded, 0, maxExpandSize - expanded);
        bool expandedOk = ZKRDecompress(buffer, readableBytes(buffer), work, maxExpandSize, 0);
        bool sent = expandedOk && hostToAram(work, aramAddress, size, block);
        // Released straight after the copy, so hostToAram must have finished with the buffer by
        // the time it returns.
        ZKRHeap::free(work, heap);
        if (!sent) {
            delete block;
            return nullptr;
        }
    } else {
        // Plain data has no header to take a length from, so size must be given; the limit can
        // only shorten it.
        if (maxExpandSize != 0 && maxExpandSize < size) size = maxExpandSize;
        if (aramAddress == 0) {
            ZKRAramHeap* aramHeap = getAramHeap();
            block = aramHeap != nullptr ? aramHeap->alloc(size, ZKRAramHeap::Head) : nullptr;
            if (block == nullptr) return nullptr;
            block->newGroupID(decideAramGroupId(group));
            aramAddress = block->getAddress();
        }
        if (!hostToAram(buffer, aramAddress, size, block)) {
            delete block;
            return nullptr;
        }
    }
    // Written on success only; a failed call leaves the caller's value as it was.
    if (outSize != nullptr) *outSize = size;
    return block != nullptr ? block : kCallerDestination;
}

ZKRAramBlock* ZKRAram::mainRamToAram(u8* buffer, ZKRAramBlock* block, u32 size, ZKRExpandSwitch expandSwitch,
                                     u32 maxExpandSize, ZKRHeap* heap, int group, u32* outSize) {
    checkOkAddress(buffer, 0, block, 0);
    // No block given: the address form allocates one and returns it.
    if (block == nullptr) return mainRamToAram(buffer, 0u, size, expandSwitch, maxExpandSize, heap, group, outSize);
    u32 blockSize = block->getSize();
    // No limit (0) means the block's size: expansion never runs past the block.
    if (expandSwitch == ZKRExpandSwitch_DECOMPRESS && (maxExpandSize == 0 || maxExpandSize > blockSize)) {
        maxExpandSize = blockSize;
    }
    // A longer request is cut to the block. With a 64-byte block and data expanding to 100 bytes,
    // 64 are stored.
    if (size > blockSize) size = blockSize;
    return mainRamToAram(buffer, block->getAddress(), size, expandSwitch, maxExpandSize, heap, group, outSize);
}

// A null buffer means one is allocated from heap and becomes the caller's to free. Buffers
// allocated here are released again on failure; one passed in is not.
u8* ZKRAram::aramToMainRam(u32 aramAddress, u8* buffer, u32 size, ZKRExpandSwitch expandSwitch, u32 maxExpandSize,
                           ZKRHeap* heap, int group, u32* outSize) {
    if (outSize != nullptr) *outSize = 0;
    checkOkAddress(buffer, aramAddress, nullptr, 0);

    int compression = ZKRCOMPRESSION_NONE;
    u32 expanded = 0;
    if (expandSwitch == ZKRExpandSwitch_DECOMPRESS) {
        // Only the first 32 bytes are fetched to recognise the format and expanded size; the array
        // is aligned for the transfer.
        alignas(32) u8 head[32];
        if (!aramToHost(aramAddress, head, sizeof head)) return nullptr;
        compression = ZKRCheckCompressed_noASR(head);
        expanded = ZKRDecompExpandSize(head);
    }

    if (compression == ZKRCOMPRESSION_SZS) {
        if (maxExpandSize != 0 && maxExpandSize < expanded) expanded = maxExpandSize;
        bool allocated = false;
        if (buffer == nullptr) {
            buffer = static_cast<u8*>(ZKRHeap::alloc(expanded, 32, heap));
            if (buffer == nullptr) return nullptr;
            allocated = true;
        }
        changeGroupIdIfNeed(buffer, group);
        // Streams from ARAM, so the compressed file never needs its full size in main memory. Zero
        // means success; a decode cut short still counts as one, and outSize then shows how much
        // arrived.
        if (ZKRDecompressFromAramToMainRam(aramAddress, buffer, size, expanded, 0, outSize) != 0) {
            if (allocated) ZKRHeap::free(buffer, heap);
            return nullptr;
        }
        return buffer;
    }

    if (compression == ZKRCOMPRESSION_SZP) {
        // The streaming decoder accepts only Yaz0, so this format is brought over whole. size must
        // cover the compressed file, and for a while both buffers are in memory.
        u8* work = static_cast<u8*>(ZKRHeap::alloc(size, -32, heap));
        if (work == nullptr) return nullptr;
        if (!aramToHost(aramAddress, work, size)) {
            ZKRHeap::free(work, heap);
            return nullptr;
        }
        if (maxExpandSize != 0 && maxExpandSize < expanded) expanded = maxExpandSize;
        bool allocated = false;
        if (buffer == nullptr) {
            buffer = static_cast<u8*>(ZKRHeap::alloc(expanded, 32, heap));
            if (buffer == nullptr) {
                ZKRHeap::free(work, heap);
                return nullptr;
            }
            allocated = true;
        }
        changeGroupIdIfNeed(buffer, group);
        bool ok = ZKRDecompress(work, size, buffer, expanded, 0);
        ZKRHeap::free(work, heap);
        if (!ok) {
            if (allocated) ZKRHeap::free(buffer, heap);
            return nullptr;
        }
        if (outSize != nullptr) *outSize = expanded;
        return buffer;
    }

    // Plain copy, also used when expansion was not requested. size alone sets the length here;
    // maxExpandSize plays no part.
    bool allocated = false;
    if (buffer == nullptr) {
        buffer = static_cast<u8*>(ZKRHeap::alloc(size, 32, heap));
        if (buffer == nullptr) return nullptr;
        allocated = true;
    }
    changeGroupIdIfNeed(buffer, group);
    if (!aramToHost(aramAddress, buffer, size)) {
        if (allocated) ZKRHeap::free(buffer, heap);
        return nullptr;
    }
    if (outSize != nullptr) *outSize = size;
    return buffer;
}

u8* ZKRAram::aramToMainRam(ZKRAramBlock* block, u8* buffer, u32 size, u32 offset, ZKRExpandSwitch expandSwitch,
                           u32 maxExpandSize, ZKRHeap* heap, int group, u32* outSize) {
    if (outSize != nullptr) *outSize = 0;
    checkOkAddress(buffer, 0, block, offset);
    // Rejecting an offset at or past the end also keeps the subtraction below from wrapping.
    if (block == nullptr || offset >= block->getSize()) return nullptr;
    u32 blockSize = block->getSize();
    // Zero means the rest of the block: for 0x100 bytes and offset 0x40, size becomes 0x100 and is
    // then cut to 0xC0.
    if (size == 0) size = blockSize;
    if (size > blockSize - offset) size = blockSize - offset;
    return aramToMainRam(block->getAddress() + offset, buffer, size, expandSwitch, maxExpandSize, heap, group,
                         outSize);
}

// ---------------------------------------------------------------- free functions

s32 ZKRDecompressFromAramToMainRam(u32 srcAddress, void* dst, u32 srcLength, u32 maxDest, u32 fileOffset,
                                   u32* outSize) {
    sDecompMutex.lock();

    u32 written = 0;
    // Points at a local when the caller wants no size, so the writes below need no null test.
    u32* out = outSize != nullptr ? outSize : &written;
    *out = 0;

    ZKRHeap* system = ZKRHeap::getSystemHeap();
    u32 bufferSize = ZKRAram::getSZSBufferSize();
    u8* buffer = static_cast<u8*>(ZKRHeap::alloc(bufferSize, 32, system));
    u8* ring = nullptr;
    if (buffer != nullptr && fileOffset != 0) ring = static_cast<u8*>(ZKRHeap::alloc(kRingSize, 0, system));
    // Either allocation failing ends the call with -1; the refill buffer must be given back and
    // the mutex released on this path too.
    if (buffer == nullptr || (fileOffset != 0 && ring == nullptr)) {
        if (buffer != nullptr) ZKRHeap::free(buffer, system);
        sDecompMutex.unlock();
        return -1;
    }

    AramYaz0Reader reader(srcAddress, srcLength, buffer, bufferSize);
    written = decodeYaz0FromAram(reader, static_cast<u8*>(dst), maxDest, fileOffset, ring);
    *out = written;

    if (ring != nullptr) ZKRHeap::free(ring, system);
    ZKRHeap::free(buffer, system);
    // Writes the decoded bytes from the data cache to memory, so hardware that reads memory
    // directly can see them. This variant does not wait for completion.
    DCStoreRangeNoSync(dst, written);
    sDecompMutex.unlock();
    return 0;
}

ZKRAramBlock* ZKRAllocFromAram(u32 size, int mode) {
    ZKRAramHeap* heap = ZKRAram::getAramHeap();
    if (heap == nullptr) return nullptr;
    // Mode 0 allocates from the head of the ARAM heap, any other value from its tail.
    return heap->alloc(size, mode == 0 ? ZKRAramHeap::Head : ZKRAramHeap::Tail);
}
