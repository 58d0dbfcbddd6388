#include "Kervane/ZKernel/ZSUFileInputStream.h"

s32 ZSUFileInputStream::readData(void* buffer, s32 length) {
    if (!mFile->isAvailable()) return 0;
    // A negative length reads nothing: taken as a huge unsigned end it would
    // otherwise turn into "the rest of the file" and overrun the buffer.
    if (length <= 0) return 0;
    s32 fileSize = mFile->getFileSize();
    if (static_cast<s64>(mPosition) + length > fileSize) length = fileSize - mPosition;
    if (length <= 0) return 0;
    s32 result = mFile->readData(buffer, length, mPosition);
    if (result < 0) return 0;
    mPosition += result;
    return result;
}

s32 ZSUFileInputStream::getLength() const { return mFile->getFileSize(); }

s32 ZSUFileInputStream::getPosition() const { return mPosition; }

s32 ZSUFileInputStream::seekPos(s32 offset, ZSUStreamSeekFrom origin) {
    s32 old = mPosition;
    s64 fileSize = mFile->getFileSize();
    // Wide arithmetic: an offset near the s32 limits clamps instead of
    // wrapping round to a position inside the file.
    s64 position = old;
    switch (origin) {
    case ZSUStreamSeekFrom_SET:
        position = offset;
        break;
    case ZSUStreamSeekFrom_CUR:
        position = static_cast<s64>(old) + offset;
        break;
    case ZSUStreamSeekFrom_END:
        position = fileSize - offset;
        break;
    default:
        break;
    }
    if (position < 0) position = 0;
    if (position > fileSize) position = fileSize;
    mPosition = static_cast<s32>(position);
    return mPosition - old;
}
