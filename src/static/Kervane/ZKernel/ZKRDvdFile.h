// A file of the disc, read through the DVD layer.
#pragma once
#include "Kervane/ZKernel/ZKRFile.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/dvd.h"
#include "sdk/os.h"

class ZKRAramBlock;
class ZSUFileInputStream;

class ZKRDvdFile : public ZKRFile {
public:
    // The DVD layer's file record followed by the file that owns it, so that
    // the completion routine finds its file.
    struct TFileInfo {
        DVDFileInfo mInfo;
        ZKRDvdFile* mFile;
    };

    ZKRDvdFile();
    // Opens the disc entry at once (isAvailable tells whether it opened).
    explicit ZKRDvdFile(s32 entryNum);
    virtual ~ZKRDvdFile();

    virtual bool open(const char* path);
    virtual bool close();
    // Under the read mutex: the byte count, or negative (-1 when a read is
    // already under way on this file or the read could not start).
    virtual s32 readData(void* buffer, s32 length, s32 offset);
    // The disc cannot be written: -1.
    virtual s32 writeData(const void* buffer, s32 length, s32 offset);
    virtual s32 getFileSize() const;
    virtual bool open(s32 entryNum);

    void initiate();
    // Waits for the result of the read under way and returns it.
    s32 sync();
    // Completion routine of a read: posts the result to the file's queue.
    static void doneProcess(s32 result, DVDFileInfo* info);

    DVDFileInfo* getFileInfo() { return &mFileInfo.mInfo; }
    static ZSUList<ZKRDvdFile>& getDvdList() { return sDvdList; }

    OSMutex mReadMutex;            // held around every read
    OSMutex mAramMutex;            // held around a load into ARAM
    ZKRAramBlock* mAramBlock;      // block of the load into ARAM under way
    OSThread* mAramThread;         // thread running a load into ARAM, or null
    ZSUFileInputStream* mInputStream;  // over this file during a load into ARAM
    u32 mUnused;
    TFileInfo mFileInfo;
    OSMessageQueue mMessageQueue1;
    OSMessage mMessage1;
    OSMessageQueue mMessageQueue2;  // receives the result of a read
    OSMessage mMessage2;
    ZSULink<ZKRDvdFile> mDvdLink;  // node in sDvdList while open
    OSThread* mReadThread;         // reader of the read under way, or null

    // The open disc files. Static storage starts zeroed: the empty list.
    static ZSUList<ZKRDvdFile> sDvdList;
};
