/*
 * Wraps opening, reading and closing one disc file on the DVD layer, turning its asynchronous read
 * into a call that returns the byte count. readData starts the read and sync waits on
 * mMessageQueue2, where doneProcess posts the result. mReadMutex covers both steps, and
 * mReadThread marks a read as under way. An open file sits in sDvdList from a successful open
 * until a successful close.
 */
#include "Kervane/ZKernel/ZKRDvdFile.h"

#include "Kervane/ZUtility/ZUTException.h"

ZSUList<ZKRDvdFile> ZKRDvdFile::sDvdList(false);

ZKRDvdFile::ZKRDvdFile() : mDvdLink(this) { initiate(); }

ZKRDvdFile::ZKRDvdFile(s32 entryNum) : mDvdLink(this) {
    initiate();
    mIsAvailable = open(entryNum);
}

ZKRDvdFile::~ZKRDvdFile() { close(); }

void ZKRDvdFile::initiate() {
    // doneProcess reaches its object through this pointer, so it must be set before the first
    // read.
    mFileInfo.mFile = this;
    OSInitMutex(&mReadMutex);
    OSInitMutex(&mAramMutex);
    OSInitMessageQueue(&mMessageQueue1, &mMessage1, 1);
    OSInitMessageQueue(&mMessageQueue2, &mMessage2, 1);
    mAramBlock = nullptr;
    mAramThread = nullptr;
    mInputStream = nullptr;
    mUnused = 0;
    mReadThread = nullptr;
}

bool ZKRDvdFile::open(const char* path) {
    if (mIsAvailable) return true;
    if (!path) return false;
    mIsAvailable = DVDOpen(path, &mFileInfo.mInfo) != 0;
    if (mIsAvailable) {
        sDvdList.append(&mDvdLink);
        DVDGetCommandBlockStatus(&mFileInfo.mInfo.cb);
    }
    return mIsAvailable;
}

bool ZKRDvdFile::open(s32 entryNum) {
    if (mIsAvailable) return true;
    mIsAvailable = DVDFastOpen(entryNum, &mFileInfo.mInfo) != 0;
    if (mIsAvailable) {
        sDvdList.append(&mDvdLink);
        DVDGetCommandBlockStatus(&mFileInfo.mInfo.cb);
    }
    return mIsAvailable;
}

bool ZKRDvdFile::close() {
    // A file already closed returns false here, so the destructor can follow an explicit close
    // without a second DVDClose or list removal.
    if (!mIsAvailable) return false;
    if (!DVDClose(&mFileInfo.mInfo)) {
        ZUTException::panic("src/static/Kervane/ZKernel/ZKRDvdFile", 213, "cannot close DVD file\n");
        return false;
    }
    mIsAvailable = false;
    sDvdList.remove(&mDvdLink);
    return true;
}

s32 ZKRDvdFile::readData(void* buffer, s32 length, s32 offset) {
    OSLockMutex(&mReadMutex);
    s32 result = -1;
    if (!mReadThread) {
        mReadThread = OSGetCurrentThread();
        if (DVDReadAsyncPrio(&mFileInfo.mInfo, buffer, length, offset, doneProcess, 2)) {
            // sync locks mReadMutex again on the same thread, which works because OS mutexes are
            // recursive.
            result = sync();
        } else {
            mReadThread = nullptr;
        }
    }
    OSUnlockMutex(&mReadMutex);
    return result;
}

s32 ZKRDvdFile::sync() {
    OSLockMutex(&mReadMutex);
    OSMessage message = nullptr;
    // The DVD layer completes a read before its call returns, so the result
    // is waiting; a missing one counts as a failed read.
    s32 result = -1;
    if (OSReceiveMessage(&mMessageQueue2, &message, OS_MESSAGE_BLOCK)) {
        result = static_cast<s32>(reinterpret_cast<intptr_t>(message));
    }
    mReadThread = nullptr;
    OSUnlockMutex(&mReadMutex);
    return result;
}

void ZKRDvdFile::doneProcess(s32 result, DVDFileInfo* info) {
    // The cast holds only while mInfo is the first member of TFileInfo and the read was started
    // with that record.
    ZKRDvdFile* file = reinterpret_cast<TFileInfo*>(info)->mFile;
    OSSendMessage(&file->mMessageQueue2, reinterpret_cast<OSMessage>(static_cast<intptr_t>(result)),
                  OS_MESSAGE_NOBLOCK);
}

s32 ZKRDvdFile::writeData(const void*, s32, s32) { return -1; }

s32 ZKRDvdFile::getFileSize() const { return static_cast<s32>(mFileInfo.mInfo.length); }
