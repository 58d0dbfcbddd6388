// Expansion of the framework's two LZ77-style formats, SZP ("Yay0") and SZS
// ("Yaz0"), and the decompression manager that runs expansion orders.
//
// Compressed data comes from the disc and is outside input: every decoder is
// told how many source bytes it may read and how many bytes it may write,
// and refuses a back-reference that points before the start of the output
// or a stream that runs out before the output is complete.
#pragma once
#include <cstdint>

#include "Kervane/ZKernel/ZKRThread.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZKRAMCommand;
class ZKRDecompCommand;

// Compression of a block of data, by its first bytes.
enum ZKRCompression {
    ZKRCOMPRESSION_NONE = 0,
    ZKRCOMPRESSION_SZP = 1,  // "Yay0"
    ZKRCOMPRESSION_SZS = 2,  // "Yaz0"
    ZKRCOMPRESSION_ASR = 3,  // recognised, expanded elsewhere
};

// Result of a whole-buffer decode.
enum {
    ZKRDECOMP_BAD_DATA = -1,  // malformed stream: nothing more is written
};

// One expansion order.
class ZKRDecompCommand {
public:
    // Receives the finished command's address.
    typedef void (*AsyncCallback)(uintptr_t command);

    enum {
        REPLY_TO_CALLER = 0,  // callback, else message 1 to the reply queue
        REPLY_ARAM = 1,       // pass the linked ARAM command on
    };

    ZKRDecompCommand();
    ~ZKRDecompCommand();
    ZKRDecompCommand(const ZKRDecompCommand&) = delete;
    ZKRDecompCommand& operator=(const ZKRDecompCommand&) = delete;

    const u8* mSrc;
    u8* mDst;
    u32 mLength;  // bytes to write (the destination's capacity)
    u32 mSkip;    // leading expanded bytes not written
    AsyncCallback mCallback;
    ZKRDecompCommand* mSelf;
    OSMessageQueue* mReplyQueue;  // null: mQueue
    s32 mReplyKind;
    ZKRAMCommand* mAMCommand;
    OSMessageQueue mQueue;
    OSMessage mMessage;
    u32 mSrcLength;  // bytes of compressed data readable at mSrc
    s32 mResult;     // of the decode: bytes written, or ZKRDECOMP_BAD_DATA
};

class ZKRDecomp : public ZKRThread {
public:
    // The one manager, created from the system heap and resumed on the first
    // call; null when it cannot be allocated.
    static ZKRDecomp* create(s32 priority);

    explicit ZKRDecomp(s32 priority);
    virtual ~ZKRDecomp();
    virtual void* run();

    // Type by the first four bytes: ZKRCOMPRESSION_* (the pointer must give
    // at least four bytes).
    static int checkCompressed(const void* data);

    // Expands srcLength bytes of SZP or SZS data at src into dst: writes at
    // most length bytes, after dropping the first skip expanded bytes. Data
    // of any other kind is left alone (0). Returns the number of bytes
    // written, or ZKRDECOMP_BAD_DATA for a malformed or truncated stream.
    static s32 decode(const void* src, u32 srcLength, void* dst, u32 length, u32 skip);
    static s32 decodeSZP(const void* src, u32 srcLength, void* dst, u32 length, u32 skip);
    static s32 decodeSZS(const void* src, u32 srcLength, void* dst, u32 length, u32 skip);

    // A new command from the system heap's tail; null when none can be had.
    static ZKRDecompCommand* prepareCommand(const void* src, u32 srcLength, void* dst, u32 length, u32 skip,
                                            ZKRDecompCommand::AsyncCallback callback);
    // Prepares a command and decodes it at once on the calling thread (the
    // callback is not called); the caller frees the command. Null when no
    // command can be had.
    static ZKRDecompCommand* orderAsync(const void* src, u32 srcLength, void* dst, u32 length, u32 skip,
                                        ZKRDecompCommand::AsyncCallback callback);
    // The order is done already: true.
    static bool sync(ZKRDecompCommand* command, int mode);
    // Decodes at once; false when no command could be had or the data is
    // malformed.
    static bool orderSync(const void* src, u32 srcLength, void* dst, u32 length, u32 skip);
    // Posts the command to the manager's queue without waiting (nothing takes
    // it from there in this system, where framework threads do not run).
    static void sendCommand(ZKRDecompCommand* command);

    static ZKRDecomp* getManager() { return sDecompObject; }

    static ZKRDecomp* sDecompObject;
    static OSMessageQueue sMessageQueue;
    static OSMessage sMessageBuffer[8];
};

// ZKRDecomp::checkCompressed with ASR reported as none.
int ZKRCheckCompressed_noASR(const void* data);
// The expanded size: the big-endian word at offset 4 of the header.
u32 ZKRDecompExpandSize(const void* data);
// ZKRDecomp::orderSync.
bool ZKRDecompress(const void* src, u32 srcLength, void* dst, u32 length, u32 skip);
// Creates the decompression manager.
ZKRDecomp* ZKRCreateDecompManager(s32 priority);
