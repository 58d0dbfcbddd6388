// The streaming Yaz0 (SZS) decoder shared by the rippers: compressed data is
// read from a disc file through a small buffer and expanded into a sink
// (main memory or ARAM). Only the rippers include this.
#pragma once
#include <cstring>

#include "Kervane/ZKernel/ZKRDecompSink.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "pc_types.h"

namespace zkr_szs {

// One flag byte and eight items of at most three bytes.
constexpr u32 kGroupBytes = 25;

// Rounds a configured source buffer size to something the refill can use.
inline u32 bufferSize(u32 configured) {
    u32 size = configured & ~31u;
    return size < 64 ? 64 : size;
}

// The compressed side: reads the file from srcOffset through the buffer.
class Source {
public:
    Source(ZKRDvdFile* file, u8* buffer, u32 size, u32 srcOffset, u32 srcLength, bool retry, bool abortOnCancel)
        : mFile(file),
          mBuf(buffer),
          mBufEnd(buffer + size),
          mPos(buffer),
          mEnd(buffer),
          mOffset(srcOffset),
          mLeft(srcLength > srcOffset ? srcLength - srcOffset : 0),
          mRetry(retry),
          mAbortOnCancel(abortOnCancel) {}

    // The first fill. False when the read fails.
    bool fill() {
        u32 n = static_cast<u32>(mBufEnd - mBuf);
        if (n > mLeft) n = mLeft;
        if (!read(mBuf, n)) return false;
        mPos = mBuf;
        mEnd = mBuf + n;
        return true;
    }

    // The Yaz0 header at the read position: the expanded size, or false when
    // the data is not Yaz0.
    bool header(u32* size) {
        if (mEnd - mPos < 16 || memcmp(mPos, "Yaz0", 4) != 0) return false;
        *size = static_cast<u32>(mPos[4]) << 24 | mPos[5] << 16 | mPos[6] << 8 | mPos[7];
        mPos += 16;
        return true;
    }

    // Expands into sink until it is full. 0, or -1 for a failed read or a
    // malformed or truncated stream.
    template <class Sink>
    s32 decode(Sink& sink) {
        u32 flags = 0;
        int bits = 0;
        while (!sink.full()) {
            if (bits == 0) {
                if (static_cast<u32>(mEnd - mPos) < kGroupBytes && mLeft > 0 && !refill()) return -1;
                if (mPos >= mEnd) return -1;
                flags = *mPos++;
                bits = 8;
            }
            if (flags & 0x80) {
                if (mPos >= mEnd) return -1;
                sink.literal(*mPos++);
            } else {
                if (mEnd - mPos < 2) return -1;
                const u32 b0 = mPos[0], b1 = mPos[1];
                mPos += 2;
                u32 n = b0 >> 4;
                if (n == 0) {
                    if (mPos >= mEnd) return -1;
                    n = *mPos++ + 18u;
                } else {
                    n += 2;
                }
                if (!sink.copy(((b0 & 0x0F) << 8 | b1) + 1, n)) return -1;
            }
            flags <<= 1;
            bits--;
        }
        return 0;
    }

private:
    bool read(u8* at, u32 n) {
        if (n == 0) return true;
        if (ZKRDvdReadWithRetry(mFile, at, static_cast<s32>(n), static_cast<s32>(mOffset), mRetry, mAbortOnCancel) <
            0) {
            return false;
        }
        mOffset += n;
        mLeft -= n;
        return true;
    }

    // Moves the unread tail so that it ends on a 32-byte boundary of the
    // buffer and reads after it as much as fits.
    bool refill() {
        const u32 tail = static_cast<u32>(mEnd - mPos);
        u8* start = mBuf + ((32 - tail % 32) % 32);
        memmove(start, mPos, tail);
        u8* at = start + tail;
        u32 n = static_cast<u32>(mBufEnd - at);
        if (n > mLeft) n = mLeft;
        mPos = start;
        mEnd = at;
        if (!read(at, n)) return false;
        mEnd = at + n;
        return true;
    }

    ZKRDvdFile* mFile;
    u8* mBuf;
    u8* mBufEnd;
    u8* mPos;  // read position
    u8* mEnd;  // end of the data in the buffer
    u32 mOffset;  // next file offset to read
    u32 mLeft;    // compressed bytes not read yet
    bool mRetry;
    bool mAbortOnCancel;
};

}  // namespace zkr_szs
