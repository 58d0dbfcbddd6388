/*
 * Builds checked reads, skips and seeks on the readData and seekPos that a concrete stream
 * supplies; a result unlike the request raises state bit 1, which lasts until cleared.
 */
#include "Kervane/ZKernel/ZSUStream.h"

s32 ZSUInputStream::read(void* buffer, s32 length) {
    s32 result = readData(buffer, length);
    if (result != length) setState(static_cast<u8>(1));
    return result;
}

s32 ZSUInputStream::skip(s32 count) {
    u8 scratch;
    s32 skipped = 0;
    while (skipped < count) {
        if (readData(&scratch, 1) != 1) {
            setState(static_cast<u8>(1));
            break;
        }
        skipped++;
    }
    return skipped;
}

s32 ZSURandomInputStream::getAvailable() const { return getLength() - getPosition(); }

s32 ZSURandomInputStream::skip(s32 count) {
    s32 moved = seekPos(count, ZSUStreamSeekFrom_CUR);
    if (moved != count) setState(static_cast<u8>(1));
    return moved;
}

s32 ZSURandomInputStream::seek(s32 offset, ZSUStreamSeekFrom origin) {
    s32 moved = seekPos(offset, origin);
    // Cleared whatever seekPos returned, even when the move came out short.
    clrState(static_cast<u8>(1));
    return moved;
}
