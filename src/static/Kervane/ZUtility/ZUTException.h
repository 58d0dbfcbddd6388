// The framework's fatal-error handler. Every framework assertion goes
// through ZUTException::panic or panic_f with a source path, a line and a
// message.
//
// Where framework threads run, a dedicated thread then takes over the
// display and writes a report (error, registers, stack trace, symbols from
// linker map files) into a crash console drawn straight into the frame
// buffer. Here threads do not run, so a panic formats its message, reports
// it on the terminal (verbose runs) and on the crash console, queues the
// exception record and RETURNS to its caller, which carries on and fails its
// request.
#pragma once
#include <cstdarg>

#include "Kervane/ZKernel/ZKRThread.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZUTDirectPrint;
class ZUTGamePad;
class ZUTConsole;

class ZUTException : public ZKRThread {
public:
    typedef void (*UserCallback)(u16 error, OSContext* context, u32 dsisr, u32 dar);

    enum EInfoPage {
        EInfoPage_GPR = 1,
        EInfoPage_Float = 2,
        EInfoPage_Stack = 3,
        EInfoPage_GPRMap = 4,
        EInfoPage_SRR0Map = 5,
    };

    // One linker map file searched for symbol names.
    class ZUTExMapFile {
    public:
        explicit ZUTExMapFile(const char* path) : mPath(path), mLink(this) {}
        const char* mPath;  // the caller's string, not copied
        ZSULink<ZUTExMapFile> mLink;
    };

    // The record handed to the crash thread.
    struct ExCallbackObject {
        UserCallback mCallback;
        u16 mError;  // an OS error number, or 255 for a panic
        OSContext* mContext;
        u32 mDsisr;
        u32 mDar;
    };

    explicit ZUTException(ZUTDirectPrint* directPrint);
    virtual ~ZUTException();
    virtual void* run();

    // The existing manager, or a new one from the system heap, resumed at once.
    static ZUTException* create(ZUTDirectPrint* directPrint);

    static void setFPException(u32 bits);
    static UserCallback setPreUserCallback(UserCallback callback);
    static UserCallback setPostUserCallback(UserCallback callback);

    void enterPad(ZUTGamePad* pad) {
        mGamePad = pad;
        mPadPort = -1;
    }
    void enterAllPad() {
        mGamePad = allPads();
        mPadPort = -1;
    }
    // The game pad value that stands for all four ports.
    static ZUTGamePad* allPads() { return reinterpret_cast<ZUTGamePad*>(~static_cast<uintptr_t>(0)); }

    // Nothing for null or for a path already listed.
    static void appendMapFile(const char* path);
    static void setMapFile(const char* path) { appendMapFile(path); }

    // The crash console in caller memory (50 columns).
    static void createConsole(void* buffer, u32 size);

    static ZUTException* getManager() { return sErrorManager; }
    static ZUTConsole* getConsole() { return sConsole; }
    void* getFrameMemory() const { return mFrameMemory; }

    void setPrintFlags(u32 flags) { mPrintFlags = flags; }
    u32 getPrintFlags() const { return mPrintFlags; }
    void setTraceSuppress(u32 limit) { mTraceSuppress = limit; }
    void setGamePad(ZUTGamePad* pad) { mGamePad = pad; }
    void setPadPort(s32 port) { mPadPort = port; }
    void setRepeat(s32 repeat) { mPrintRepeat = repeat; }

    // Reports "<message> in \"<file>\" on line <line>" and returns.
    static void panic(const char* file, int line, const char* message);
    static void panic_f(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void panic_f_va(const char* file, int line, const char* format, va_list args);

    // The OS error handler: (error, context, DSISR, DAR).
    static void errorHandler(OSError error, OSContext* context, ...);

    // ---- the report, written by the crash thread into the crash console
    void printContext(u16 error, OSContext* context, u32 dsisr, u32 dar);
    void showMainInfo(u16 error, OSContext* context, u32 dsisr, u32 dar);
    void showGPR(OSContext* context);
    void showFloat(OSContext* context);
    void showFloatSub(int index, f32 value);
    void showStack(OSContext* context);
    void showGPRMap(OSContext* context);
    void showSRR0Map(OSContext* context);
    bool showMapInfo_subroutine(u32 address, bool leadingNewline);
    void printDebugInfo(EInfoPage page, u16 error, OSContext* context, u32 dsisr, u32 dar);
    bool readPad(u32* trigger, u32* button);
    bool isEnablePad() const;
    static void waitTime(s32 milliseconds);
    void createFB();

    static bool queryMapAddress(char* moduleName, u32 address, s32 section, u32* outStart, u32* outSize,
                                char* outLine, u32 lineSize, bool print, bool leadingNewline);
    static bool queryMapAddress_single(char* path, u32 address, s32 section, u32* outStart, u32* outSize,
                                       char* outLine, u32 lineSize, bool print, bool leadingNewline);
    static bool searchPartialModule(u32 address, u32* outModuleId, u32* outSection, u32* outOffset,
                                    char* outName, u32 nameSize);

    void* mFrameMemory;
    ZUTDirectPrint* mDirectPrint;
    ZUTGamePad* mGamePad;
    s32 mPadPort;
    s32 mPrintWaitTime0;
    s32 mPrintWaitTime1;
    u32 mTraceSuppress;
    s32 mPrintRepeat;
    u32 mPrintFlags;
    u32 mStackPointer;

    static ZUTException* sErrorManager;
    static OSMessageQueue sMessageQueue;
    static OSMessage sMessageBuffer[1];
    static UserCallback sPreUserCallback;
    static UserCallback sPostUserCallback;
    static ZUTConsole* sConsole;
    static void* sConsoleBuffer;
    static u32 sConsoleBufferSize;
    static u32 msr;
    static u32 fpscr;
    static ZSUList<ZUTExMapFile> sMapFileList;
    static const char* sCpuExpName[17];
    static ExCallbackObject exCallbackObject;
    static OSContext context;
    static OSTime sResetHeld[4];
    // The floating-point exceptions enabled by setFPException.
    static u32 sFpscrEnableBits;
};
