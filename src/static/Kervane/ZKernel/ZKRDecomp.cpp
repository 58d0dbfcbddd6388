/*
 * Expands SZP and SZS data from memory to memory, either at once on the calling thread or through
 * commands taken from the manager's message queue. The public entry points end in decode, which
 * picks the format from the first bytes; decodeFormat then checks the header and pairs one of two
 * stream readers with a sink. The readers guard the source bounds, while the sink guards the
 * output bounds and resolves back-references. Negative results mean malformed data, and 0 also
 * covers data that is not compressed in either format.
 */
#include "Kervane/ZKernel/ZKRDecomp.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRAramPiece.h"
#include "Kervane/ZKernel/ZKRDecompSink.h"
#include "Kervane/ZKernel/ZKRHeap.h"

ZKRDecomp* ZKRDecomp::sDecompObject;
OSMessageQueue ZKRDecomp::sMessageQueue;
OSMessage ZKRDecomp::sMessageBuffer[8];

namespace {

// Reads big-endian byte by byte, so src needs no alignment and the host's byte order does not
// matter: 00 01 02 03 gives 0x00010203. The cast on the first byte keeps values from 0x80 up out
// of an int's sign bit.
inline u32 rd32(const u8* p) { return static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
inline u32 rd16(const u8* p) { return static_cast<u32>(p[0]) << 8 | p[1]; }

// SZP keeps three streams apart: flag words from offset 16, 16-bit links and single chunk bytes,
// the last two found through header offsets. Each cursor moves on its own, so each is checked on
// its own. The caller must ensure srcLength is at least 16.
template <class Out>
s32 runSZP(const u8* src, u32 srcLength, Out& out) {
    u32 linkPos = rd32(src + 8);
    u32 chunkPos = rd32(src + 12);
    u32 flagPos = 16;
    u32 flags = 0;
    int bits = 0;
    while (!out.full()) {
        if (bits == 0) {
            // Cannot wrap below zero, because decodeFormat refuses sources under 16 bytes.
            if (flagPos > srcLength - 4) return ZKRDECOMP_BAD_DATA;
            flags = rd32(src + flagPos);
            flagPos += 4;
            bits = 32;
        }
        if (flags & 0x80000000u) {
            if (chunkPos >= srcLength) return ZKRDECOMP_BAD_DATA;
            out.literal(src[chunkPos++]);
        } else {
            // linkPos starts from a header value that may lie past the end, so it is compared
            // first; otherwise the subtraction could wrap and pass.
            if (linkPos >= srcLength || srcLength - linkPos < 2) return ZKRDECOMP_BAD_DATA;
            const u32 link = rd16(src + linkPos);
            linkPos += 2;
            // The top four bits give the length and the low twelve the distance minus one. Link
            // 0x3005 copies 3 + 2 = 5 bytes from 6 back. A zero nibble takes the length from a
            // chunk byte instead: 0x02 gives 20, so lengths run from 3 to 17 and from 18 to 273.
            u32 n = link >> 12;
            if (n == 0) {
                if (chunkPos >= srcLength) return ZKRDECOMP_BAD_DATA;
                n = src[chunkPos++] + 18u;
            } else {
                n += 2;
            }
            if (!out.copy((link & 0xFFF) + 1, n)) return ZKRDECOMP_BAD_DATA;
        }
        flags <<= 1;
        bits--;
    }
    return static_cast<s32>(out.written);
}

// SZS interleaves everything in one stream: a flag byte, then the literals and links for its eight
// bits, highest bit first. One cursor is enough, and it stays at or below srcLength because each
// step is checked before it advances.
template <class Out>
s32 runSZS(const u8* src, u32 srcLength, Out& out) {
    u32 ip = 16;
    u32 flags = 0;
    int bits = 0;
    while (!out.full()) {
        if (bits == 0) {
            if (ip >= srcLength) return ZKRDECOMP_BAD_DATA;
            flags = src[ip++];
            bits = 8;
        }
        if (flags & 0x80) {
            if (ip >= srcLength) return ZKRDECOMP_BAD_DATA;
            out.literal(src[ip++]);
        } else {
            if (srcLength - ip < 2) return ZKRDECOMP_BAD_DATA;
            const u32 b0 = src[ip], b1 = src[ip + 1];
            ip += 2;
            // Same link layout as SZP, but the extra length byte follows the link directly. Bytes
            // 0x2A 0x10 copy 2 + 2 = 4 bytes from 0xA10 + 1 = 2,577 back.
            u32 n = b0 >> 4;
            if (n == 0) {
                if (ip >= srcLength) return ZKRDECOMP_BAD_DATA;
                n = src[ip++] + 18u;
            } else {
                n += 2;
            }
            if (!out.copy(((b0 & 0x0F) << 8 | b1) + 1, n)) return ZKRDECOMP_BAD_DATA;
        }
        flags <<= 1;
        bits--;
    }
    return static_cast<s32>(out.written);
}

enum Format { kSZP, kSZS };

s32 decodeFormat(Format format, const void* srcv, u32 srcLength, void* dstv, u32 length, u32 skip) {
    const u8* src = static_cast<const u8*>(srcv);
    u8* dst = static_cast<u8*>(dstv);
    // Tested before the pointers, so an order for zero bytes succeeds even with a null
    // destination.
    if (length == 0) return 0;
    if (!src || !dst || srcLength < 16) return ZKRDECOMP_BAD_DATA;
    if (ZKRDecomp::checkCompressed(src) != (format == kSZP ? ZKRCOMPRESSION_SZP : ZKRCOMPRESSION_SZS)) {
        return ZKRDECOMP_BAD_DATA;
    }
    const u32 size = rd32(src + 4);
    // Skipping past the end of the expansion is not an error; there is just nothing to write.
    if (size < skip) return 0;
    if (skip == 0) {
        // The smaller of the two sizes ends the decode: 1,000 expanded bytes into room for 600
        // stop at 600, and the sink clips a copy that crosses that point.
        zkr_expand::DirectSink out{dst, 0, size < length ? size : length};
        return format == kSZP ? runSZP(src, srcLength, out) : runSZS(src, srcLength, out);
    }
    // The dropped bytes are never in the destination, so back-references
    // are served from a ring of the most recent expanded bytes.
    u8 ring[zkr_expand::kRingSize];
    // With size 1,000, skip 300 and length 500 the limit is 500, so decoding ends after 800
    // expanded bytes. The ring can start uninitialised, since a distance beyond the bytes decoded
    // so far is refused.
    zkr_expand::RingSink<zkr_expand::MemoryEmit> out{ring, 0, skip, 0, zkr_expand::outputLimit(size, skip, length),
                                                     zkr_expand::MemoryEmit{dst}};
    return format == kSZP ? runSZP(src, srcLength, out) : runSZS(src, srcLength, out);
}

}  // namespace

// ---------------------------------------------------------------- commands

ZKRDecompCommand::ZKRDecompCommand()
    : mSrc(nullptr),
      mDst(nullptr),
      mLength(0),
      mSkip(0),
      mCallback(nullptr),
      mSelf(this),
      mReplyQueue(nullptr),
      mReplyKind(REPLY_TO_CALLER),
      mAMCommand(nullptr),
      mMessage(nullptr),
      mSrcLength(0),
      mResult(0) {
    // The reply queue has a single slot inside the command itself, so the command must outlive the
    // wait for its reply.
    OSInitMessageQueue(&mQueue, &mMessage, 1);
}

ZKRDecompCommand::~ZKRDecompCommand() {}

// ---------------------------------------------------------------- manager

ZKRDecomp::ZKRDecomp(s32 priority) : ZKRThread(0x4000, 16, priority) {}

ZKRDecomp::~ZKRDecomp() {
    // The manager dies with its heap; a later create must not hand it out.
    if (sDecompObject == this) sDecompObject = nullptr;
}

// The priority counts only when a manager is actually created; later calls return the existing one
// unchanged.
ZKRDecomp* ZKRDecomp::create(s32 priority) {
    if (!sDecompObject) {
        ZKRDecomp* decomp = new (ZKRHeap::getSystemHeap(), 0) ZKRDecomp(priority);
        if (!decomp) return nullptr;
        sDecompObject = decomp;
        decomp->resume();
    }
    return sDecompObject;
}

void* ZKRDecomp::run() {
    OSInitMessageQueue(&sMessageQueue, sMessageBuffer, 8);
    for (;;) {
        OSMessage message;
        // Queues here never block: with nothing posted the body ends instead
        // of spinning.
        if (!OSReceiveMessage(&sMessageQueue, &message, OS_MESSAGE_BLOCK)) return nullptr;
        ZKRDecompCommand* command = static_cast<ZKRDecompCommand*>(message);
        // The result is stored before any reply goes out, as the receiver may read it at once. The
        // loop does not touch the command after replying, so a callback may free it.
        command->mResult =
            decode(command->mSrc, command->mSrcLength, command->mDst, command->mLength, command->mSkip);
        if (command->mReplyKind == ZKRDecompCommand::REPLY_TO_CALLER) {
            if (command->mCallback) {
                command->mCallback(reinterpret_cast<uintptr_t>(command));
            } else {
                OSMessageQueue* queue = command->mReplyQueue ? command->mReplyQueue : &command->mQueue;
                // The message is a plain 1 that signals completion; success or failure has to be
                // read from mResult.
                OSSendMessage(queue, reinterpret_cast<OSMessage>(static_cast<uintptr_t>(1)), OS_MESSAGE_NOBLOCK);
            }
        } else if (command->mReplyKind == ZKRDecompCommand::REPLY_ARAM) {
            if (command->mAMCommand) ZKRAramPiece::sendCommand(command->mAMCommand);
        }
    }
}

int ZKRDecomp::checkCompressed(const void* data) {
    const u8* p = static_cast<const u8*>(data);
    if (p[0] == 'Y' && p[1] == 'a' && p[3] == '0') {
        if (p[2] == 'y') return ZKRCOMPRESSION_SZP;
        if (p[2] == 'z') return ZKRCOMPRESSION_SZS;
    }
    if (p[0] == 'A' && p[1] == 'S' && p[2] == 'R') return ZKRCOMPRESSION_ASR;
    return ZKRCOMPRESSION_NONE;
}

s32 ZKRDecomp::decode(const void* src, u32 srcLength, void* dst, u32 length, u32 skip) {
    // Too short to hold the four type bytes, so it counts as unknown data (0) and not as a
    // malformed stream.
    if (!src || srcLength < 4) return 0;
    switch (checkCompressed(src)) {
    case ZKRCOMPRESSION_SZP:
        return decodeSZP(src, srcLength, dst, length, skip);
    case ZKRCOMPRESSION_SZS:
        return decodeSZS(src, srcLength, dst, length, skip);
    default:
        return 0;
    }
}

s32 ZKRDecomp::decodeSZP(const void* src, u32 srcLength, void* dst, u32 length, u32 skip) {
    return decodeFormat(kSZP, src, srcLength, dst, length, skip);
}

s32 ZKRDecomp::decodeSZS(const void* src, u32 srcLength, void* dst, u32 length, u32 skip) {
    return decodeFormat(kSZS, src, srcLength, dst, length, skip);
}

ZKRDecompCommand* ZKRDecomp::prepareCommand(const void* src, u32 srcLength, void* dst, u32 length, u32 skip,
                                            ZKRDecompCommand::AsyncCallback callback) {
    ZKRDecompCommand* command = new (ZKRHeap::getSystemHeap(), -4) ZKRDecompCommand();
    if (!command) return nullptr;
    command->mSrc = static_cast<const u8*>(src);
    command->mSrcLength = srcLength;
    command->mDst = static_cast<u8*>(dst);
    command->mLength = length;
    command->mSkip = skip;
    command->mCallback = callback;
    return command;
}

ZKRDecompCommand* ZKRDecomp::orderAsync(const void* src, u32 srcLength, void* dst, u32 length, u32 skip,
                                        ZKRDecompCommand::AsyncCallback callback) {
    ZKRDecompCommand* command = prepareCommand(src, srcLength, dst, length, skip, callback);
    if (!command) return nullptr;
    // The result is final when this returns, which is why sync has nothing to wait for.
    command->mResult = decode(src, srcLength, dst, length, skip);
    return command;
}

bool ZKRDecomp::sync(ZKRDecompCommand*, int) { return true; }

bool ZKRDecomp::orderSync(const void* src, u32 srcLength, void* dst, u32 length, u32 skip) {
    ZKRDecompCommand* command = orderAsync(src, srcLength, dst, length, skip, nullptr);
    if (!command) return false;
    sync(command, 0);
    // A result of 0 counts as success, so true also comes back for data of another kind, with
    // nothing written.
    const bool ok = command->mResult >= 0;
    delete command;
    return ok;
}

void ZKRDecomp::sendCommand(ZKRDecompCommand* command) {
    OSSendMessage(&sMessageQueue, command, OS_MESSAGE_NOBLOCK);
}

// ---------------------------------------------------------------- free functions

int ZKRCheckCompressed_noASR(const void* data) {
    // Callers see ASR data as uncompressed and so handle it as plain bytes.
    int type = ZKRDecomp::checkCompressed(data);
    return type == ZKRCOMPRESSION_ASR ? ZKRCOMPRESSION_NONE : type;
}

// Does not look at the type bytes, so the value means something only for SZP or SZS data; at least
// eight bytes must be readable.
u32 ZKRDecompExpandSize(const void* data) { return rd32(static_cast<const u8*>(data) + 4); }

bool ZKRDecompress(const void* src, u32 srcLength, void* dst, u32 length, u32 skip) {
    return ZKRDecomp::orderSync(src, srcLength, dst, length, skip);
}

ZKRDecomp* ZKRCreateDecompManager(s32 priority) { return ZKRDecomp::create(priority); }
