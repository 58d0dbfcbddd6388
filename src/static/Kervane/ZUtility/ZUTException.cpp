// The framework's fatal-error handler and its crash report.
//
// A panic formats its message, reports it, queues the exception record for
// the crash thread and returns: the OS layer runs no framework threads, so
// the crash thread's report (run and everything below printContext) never
// starts here. The report is kept whole for an OS layer that runs threads.
#include "Kervane/ZUtility/ZUTException.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDirectFile.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "sdk/vi.h"

// Set by create() and cleared by the destructor. While it is null, panic_f_va() hands the message
// to OSPanic and touches neither the record nor the queue.
ZUTException* ZUTException::sErrorManager;
OSMessageQueue ZUTException::sMessageQueue;
// One slot, so the queue holds a single pending record. A panic that finds it full does not wait,
// because it sends with OS_MESSAGE_NOBLOCK.
OSMessage ZUTException::sMessageBuffer[1];
ZUTException::UserCallback ZUTException::sPreUserCallback;
ZUTException::UserCallback ZUTException::sPostUserCallback;
ZUTConsole* ZUTException::sConsole;
void* ZUTException::sConsoleBuffer;
u32 ZUTException::sConsoleBufferSize;
// msr and fpscr are captured by errorHandler() and printed by showFloat() and showMainInfo(). A
// panic does not set them, so after one they still hold what was there before.
u32 ZUTException::msr;
u32 ZUTException::fpscr;
ZSUList<ZUTException::ZUTExMapFile> ZUTException::sMapFileList(false);
// The one record shared by panics and CPU errors. The queue carries its address and not a copy, so
// the fields must be filled before the send, and the next error rewrites what a pending message
// points at.
ZUTException::ExCallbackObject ZUTException::exCallbackObject;
// A panic's copy of the running thread's context. It is static because the record keeps pointing
// at it after panic_f_va() has returned.
OSContext ZUTException::context;
// Per slot, the OSGetTime() value at which the reset buttons were first seen held; 0 means they
// are not held.
OSTime ZUTException::sResetHeld[4];
u32 ZUTException::sFpscrEnableBits;

// Indexed directly by the error number, so the order is fixed and the last index, 16, must agree
// with kLastCpuError. Entries 7 and 16 share the same text.
const char* ZUTException::sCpuExpName[17] = {
    "SYSTEM RESET", "MACHINE CHECK", "DSI",           "ISI",         "EXTERNAL INTERRUPT", "ALIGNMENT",
    "PROGRAM",      "FLOATING POINT", "DECREMENTER",  "SYSTEM CALL", "TRACE",              "PERFORMACE MONITOR",
    "BREAK POINT",  "SYSTEM INTERRUPT", "THERMAL INTERRUPT", "PROTECTION", "FLOATING POINT",
};

namespace {

// Errors past the last CPU exception number are panics.
const u16 kLastCpuError = 16;
// Anything above kLastCpuError would do. Being above it keeps this value from indexing sCpuExpName
// and makes showMainInfo() leave out the exception name.
const u16 kPanicError = 255;

// Console addresses that a map file can name.
const u32 kMapLow = 0x80000000u;
const u32 kMapHigh = 0x83000000u;

// The upper bound is exclusive: 0x82FFFFFF is in range, 0x83000000 is not.
bool in_map_range(u32 address) { return address >= kMapLow && address < kMapHigh; }

// The render mode the crash frame buffer is made for (NTSC 480 lines, interlaced).
struct CrashRenderMode {
    u16 fbWidth;
    u16 efbHeight;
    u16 xfbHeight;
};
const CrashRenderMode kNtsc480Int = {640, 480, 480};

// The record placed 32 bytes before a crash frame buffer.
struct ZUTExternalFB {
    // createFB() constructs this in the 32 bytes below the pixels, so the fields must never grow
    // past 32 bytes; with 8-byte pointers they take 24.
    ZUTExternalFB(const CrashRenderMode* mode, u16 gamma, void* buffer, u32 size)
        : mRenderMode(mode), mSize(size), mFlag1(1), mGamma(gamma), mFlag0(0) {
        (void)buffer;
    }
    const CrashRenderMode* mRenderMode;
    u32 mSize;
    u16 mFlag1;
    u16 mGamma;
    u8 mFlag0;
};

// The three-button reset: exactly START, X and B held.
const u32 kThreeButtonReset = 0x1600;

// The retrace count only moves when the frame hub runs on this thread: run it
// once. A hub that is shutting down leaves the count alone, and polling it
// again would never end, so one call is the whole wait.
void wait_retrace() { VIWaitForRetrace(); }

// Pushes the console's text to the frame buffer at once. The report calls it after each page, as
// nothing else draws while printContext() is running; without a console manager it does nothing.
void draw_direct() {
    if (ZUTConsoleManager* manager = ZUTConsoleManager::getManager()) {
        manager->drawDirect(true);
    }
}

// A stack word the trace may read: console-sized addresses only reach host
// memory inside the arena, so anything else ends the walk instead of faulting.
const u32* stack_words(u32 address) {
    // Widened to the host's pointer size before comparing, so that p + 8 cannot wrap at 32 bits.
    // The 8 covers the two words showStack() reads, the back chain and the saved LR, so a frame
    // whose second word would lie past the arena's end is refused.
    uintptr_t p = address;
    if (address == 0 || (address & 3) != 0) return nullptr;
    if (p < reinterpret_cast<uintptr_t>(pc_arena_base) || p + 8 > reinterpret_cast<uintptr_t>(pc_arena_end)) {
        return nullptr;
    }
    return reinterpret_cast<const u32*>(p);
}

// Reads digits until the first character that is not hexadecimal, so a column that ends in a blank
// needs no length. "1a4 " goes 1, 0x1A, 0x1A4. No digits give 0, and beyond eight digits the
// leading ones are shifted out.
u32 parse_hex(const char* s) {
    u32 value = 0;
    for (;; s++) {
        char c = *s;
        u32 digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return value;
        }
        value = (value << 4) | digit;
    }
}

}  // namespace

// ---------------------------------------------------------------- set-up

ZUTException::ZUTException(ZUTDirectPrint* directPrint) : ZKRThread(0x4000, 16, 0) {
    mFrameMemory = nullptr;
    mDirectPrint = directPrint;
    mGamePad = nullptr;
    // No port chosen; readPad() and isEnablePad() take 0 and above as a port number.
    mPadPort = -1;
    mPrintWaitTime0 = 10;
    mPrintWaitTime1 = 10;
    // The largest u32, so showStack() never reaches its suppression limit unless this is lowered.
    mTraceSuppress = 0xFFFFFFFF;
    mPrintRepeat = 0;
    // All five page bits, 0x01 to 0x10, which printContext() tests one by one.
    mPrintFlags = 31;
    mStackPointer = 0;
    // The queue the records go to; the crash thread would receive from it.
    OSInitMessageQueue(&sMessageQueue, sMessageBuffer, 1);
    // The numbers are indexes into sCpuExpName: DSI, ISI, PROGRAM, ALIGNMENT and PROTECTION.
    // Number 16, floating point, is left to setFPException().
    OSSetErrorHandler(2, errorHandler);
    OSSetErrorHandler(3, errorHandler);
    OSSetErrorHandler(6, errorHandler);
    OSSetErrorHandler(5, errorHandler);
    OSSetErrorHandler(15, errorHandler);
    setFPException(0);
    // The constructor clears both callbacks, so they must be installed after create(); any set
    // earlier are lost.
    sPreUserCallback = nullptr;
    sPostUserCallback = nullptr;
}

// Unregisters the instance only if it is the current one. Later panics then take the OSPanic path.
ZUTException::~ZUTException() {
    if (sErrorManager == this) {
        sErrorManager = nullptr;
    }
}

// The first successful call decides the printer: later calls return the existing instance and
// ignore their argument. A failed allocation returns null and leaves sErrorManager null, so the
// next call tries again.
ZUTException* ZUTException::create(ZUTDirectPrint* directPrint) {
    if (!sErrorManager) {
        void* memory = ZKRHeap::alloc(sizeof(ZUTException), 0, ZKRHeap::getSystemHeap());
        if (!memory) {
            return nullptr;
        }
        sErrorManager = new (memory) ZUTException(directPrint);
        sErrorManager->resume();
    }
    return sErrorManager;
}

// Nonzero bits install the handler for error 16 and zero removes it. The bits are just stored
// here; the processor's FPSCR is not written.
void ZUTException::setFPException(u32 bits) {
    sFpscrEnableBits = bits;
    OSSetErrorHandler(16, bits ? errorHandler : nullptr);
}

// Returns the previous callback so that a caller can restore or chain it. The value is copied into
// the record when an error happens, so a change made after that does not affect a record already
// filled.
ZUTException::UserCallback ZUTException::setPreUserCallback(UserCallback callback) {
    UserCallback old = sPreUserCallback;
    sPreUserCallback = callback;
    return old;
}

// Unlike the pre callback, this one is not carried in the record: printContext() reads it when the
// first pass of the report is done, so a change made until then still counts.
ZUTException::UserCallback ZUTException::setPostUserCallback(UserCallback callback) {
    UserCallback old = sPostUserCallback;
    sPostUserCallback = callback;
    return old;
}

// A path already in the list, compared character by character, is ignored. Order matters: for an
// address outside any module, queryMapAddress() searches the first file in the list and no other.
void ZUTException::appendMapFile(const char* path) {
    if (!path) return;
    for (ZSULink<ZUTExMapFile>* link = sMapFileList.getFirst(); link; link = link->getNext()) {
        if (std::strcmp(path, link->getObject()->mPath) == 0) return;
    }
    ZUTExMapFile* file = new ZUTExMapFile(path);
    if (file) {
        sMapFileList.append(&file->mLink);
    }
}

void ZUTException::createConsole(void* buffer, u32 size) {
    if (!buffer || size == 0) return;
    // A buffer too small for even one line of 50 columns is refused before any static is changed,
    // so an existing console stays in use.
    if (ZUTConsole::getLineFromObjectSize(size, 50) == 0) return;
    sConsoleBuffer = buffer;
    sConsoleBufferSize = size;
    sConsole = ZUTConsole::create(50, buffer, size);
    if (!sConsole) return;
    if (ZUTConsoleManager* manager = ZUTConsoleManager::getManager()) {
        manager->setDirectConsole(sConsole);
    }
    sConsole->setFontSize(10.0f, 6.0f);
    sConsole->setPosition(15, 26);
    sConsole->setHeight(23);
    sConsole->setVisible(true);
    // With OUTPUT_TERMINAL set, panic_f_va() skips its own OSReport, as the console already sends
    // the line to the terminal. Clearing that flag makes the OSReport come back.
    sConsole->setOutput(ZUTConsole::OUTPUT_CONSOLE | ZUTConsole::OUTPUT_TERMINAL);
}

// ---------------------------------------------------------------- panics

void ZUTException::panic(const char* file, int line, const char* message) { panic_f(file, line, "%s", message); }

void ZUTException::panic_f(const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    panic_f_va(file, line, format, args);
    va_end(args);
}

void ZUTException::panic_f_va(const char* file, int line, const char* format, va_list args) {
    // At most 254 characters of message.
    char message[256];
    vsnprintf(message, 255, format ? format : "", args);
    if (!file) file = "";

    // Without an instance there is no thread or console to take a record, so the OS reports the
    // panic by itself.
    if (!sErrorManager) {
        OSPanic(file, line, "%s", message);
        return;
    }

    // Copied and not referenced, since the thread's own context goes on changing after this call.
    // With no current context the earlier contents of the copy stay.
    if (OSContext* current = OSGetCurrentContext()) {
        std::memcpy(&context, current, sizeof context);
    }
    // showStack() starts its walk here. It has to be stored now because run() takes the stack
    // pointer from the context for CPU errors only.
    sErrorManager->mStackPointer = static_cast<u32>(reinterpret_cast<uintptr_t>(OSGetStackPointer()));
    exCallbackObject.mCallback = sPreUserCallback;
    exCallbackObject.mError = kPanicError;
    exCallbackObject.mContext = &context;
    exCallbackObject.mDsisr = 0;
    exCallbackObject.mDar = 0;

    // A console that writes to the terminal itself already reports the line.
    if (!sConsole || !(sConsole->getOutput() & ZUTConsole::OUTPUT_TERMINAL)) {
        OSReport("%s in \"%s\" on line %d\n", message, file, line);
    }
    if (sConsole) {
        sConsole->print_f("%s in \"%s\" on line %d\n", message, file, line);
    }
    // Sent without blocking: if an earlier record still fills the slot, waiting would stall the
    // caller, so this message is dropped.
    OSSendMessage(&sMessageQueue, &exCallbackObject, OS_MESSAGE_NOBLOCK);
    // Returns at once here: the caller goes on and fails its request.
    OSSuspendThread(OSGetCurrentThread());
}

// Installed for CPU errors. It saves the machine state, fills the shared record and wakes the
// crash thread; the pre callback is not called here but travels in the record for run() to call.
// The two variadic values must be read in this order, DSISR and then DAR.
void ZUTException::errorHandler(OSError error, OSContext* ctx, ...) {
    va_list args;
    va_start(args, ctx);
    u32 dsisr = va_arg(args, u32);
    u32 dar = va_arg(args, u32);
    va_end(args);

    msr = PPCMfmsr();
    fpscr = ctx ? ctx->fpscr : 0;
    if (ctx) OSFillFPUContext(ctx);
    // Uninstalls the handler for this error, so that a second error of the same kind does not
    // enter it again and overwrite the record being reported.
    OSSetErrorHandler(error, nullptr);
    // Number 15 is PROTECTION. The four channels are set to a null, zero-length range first, so
    // that the report's own memory accesses do not run into the ranges that raised the error.
    if (error == 15) {
        for (u32 channel = 0; channel < 4; channel++) {
            OSProtectRange(channel, nullptr, 0, 3);
        }
    }
    exCallbackObject.mCallback = sPreUserCallback;
    exCallbackObject.mError = error;
    exCallbackObject.mContext = ctx;
    exCallbackObject.mDsisr = dsisr;
    exCallbackObject.mDar = dar;
    OSSendMessage(&sMessageQueue, &exCallbackObject, OS_MESSAGE_BLOCK);
    OSEnableScheduler();
    OSYieldThread();
}

// ---------------------------------------------------------------- the crash thread

void* ZUTException::run() {
    // Floating-point exceptions off (FE0 and FE1) while reporting.
    PPCMtmsr(PPCMfmsr() & ~0x900u);
    OSInitMessageQueue(&sMessageQueue, sMessageBuffer, 1);
    for (;;) {
        OSMessage message;
        // A queue that cannot block comes back empty instead of waiting:
        // there is nothing to report then.
        if (!OSReceiveMessage(&sMessageQueue, &message, OS_MESSAGE_BLOCK)) {
            return nullptr;
        }
        // Removes the application's retrace callbacks, so that its code does not run in the middle
        // of the report.
        VISetPreRetraceCallback(nullptr);
        VISetPostRetraceCallback(nullptr);
        ExCallbackObject* record = static_cast<ExCallbackObject*>(message);
        // The fields are copied to locals because the message points at the shared record, which
        // another error could rewrite while this report is being printed.
        u16 error = record->mError;
        OSContext* ctx = record->mContext;
        u32 dsisr = record->mDsisr;
        u32 dar = record->mDar;
        // For a CPU error the trace starts from R1 of the failing context, the PowerPC stack
        // pointer. For a panic, panic_f_va() has already stored the value.
        if (error <= kLastCpuError && ctx) {
            mStackPointer = ctx->gpr[1];
        }
        // A buffer already on display is drawn over. Only when there is none does createFB() make
        // one and set up the video mode.
        void* frameBuffer = VIGetCurrentFrameBuffer();
        if (frameBuffer) {
            mFrameMemory = frameBuffer;
            mDirectPrint->changeFrameBuffer(frameBuffer);
        } else {
            createFB();
        }
        if (record->mCallback) {
            record->mCallback(error, ctx, dsisr, dar);
        }
        OSDisableInterrupts();
        // Looked up again because the pre callback, which runs before interrupts go off, may have
        // switched frame buffers.
        if (void* current = VIGetCurrentFrameBuffer()) {
            mDirectPrint->changeFrameBuffer(current);
        }
        printContext(error, ctx, dsisr, dar);
    }
}

// Carves a frame buffer out of the top of the arena, without going through a heap that the crash
// may have damaged. When the arena's top is too low it returns early, leaving mDirectPrint as it
// was; printContext() then gives up if the printer is inactive.
void ZUTException::createFB() {
    const CrashRenderMode* mode = &kNtsc480Int;
    // Rounds the width up to a multiple of 16, the same stride rule as ZUTDirectPrint: 640 stays
    // 640, 650 would become 656. At 2 bytes a pixel the buffer takes 480 x 640 x 2 = 614400 bytes.
    u32 width = (mode->fbWidth + 15u) & ~15u;
    u32 size = mode->xfbHeight * width * 2;
    uintptr_t hi = reinterpret_cast<uintptr_t>(OSGetArenaHi());
    if (hi < size + 32) return;
    // Rounds down to a 32-byte boundary, which leaves the 32 bytes below for the record. With the
    // top at 0x81700010 and a size of 0x96000, the difference 0x8166A010 becomes 0x8166A000 and
    // the record goes to 0x81669FE0.
    u8* buffer = reinterpret_cast<u8*>((hi - size) & ~static_cast<uintptr_t>(31));
    ZUTExternalFB* record = new (buffer - 32) ZUTExternalFB(mode, 0, buffer, size);
    mDirectPrint->changeFrameBuffer(buffer, mode->fbWidth, mode->efbHeight);
    VIConfigure(mode);
    VISetNextFrameBuffer(buffer);
    VISetBlack(FALSE);
    VIFlush();
    VIFlush();
    for (int i = 0; i < 3; i++) wait_retrace();
    // Holds the record's address here, 32 bytes below the pixels, whereas run() stores the frame
    // buffer itself. The FrameMemory line of the report shows whichever was set.
    mFrameMemory = record;
}

// Decides how printContext() ends: with a pad the reader pages by hand, without one the report
// scrolls by itself.
bool ZUTException::isEnablePad() const { return mGamePad == allPads() || mPadPort >= 0 || mGamePad != nullptr; }

// Spins on the clock instead of sleeping, because the report uses it while interrupts are off and
// a sleeping thread might never be woken.
void ZUTException::waitTime(s32 milliseconds) {
    if (milliseconds == 0) return;
    OSTime start = OSGetTime();
    while (OSGetTime() - start < OSMillisecondsToTicks(milliseconds)) {
    }
}

// Tries the sources in a fixed order: all four pads, then a port number, then one pad object. With
// none it returns false and leaves both outputs untouched, so the caller must set them to 0
// beforehand.
bool ZUTException::readPad(u32* trigger, u32* button) {
    waitTime(50);
    // Tracks the three-button reset on one pad and hands the time it has been held on.
    auto track_reset = [](ZUTGamePad& pad, int slot) {
        // An exact match, so any further button held along with the three counts as a release. The
        // start time is kept from the first poll: if that was tick 1000, a poll at tick 5000
        // passes 4000. A release passes 0 and starts over.
        if ((pad.getButton() & 0xFFFF) == kThreeButtonReset) {
            if (sResetHeld[slot] == 0) sResetHeld[slot] = OSGetTime();
            pad.checkResetCallback(OSGetTime() - sResetHeld[slot]);
        } else {
            sResetHeld[slot] = 0;
            pad.checkResetCallback(0);
        }
    };
    // allPads() is a marker compared by address. This test must come before the mGamePad branch
    // below, which would call through it as if it were a real pad.
    if (mGamePad == allPads()) {
        ZUTGamePad pads[4] = {ZUTGamePad(ZUTGamePad::EPort1), ZUTGamePad(ZUTGamePad::EPort2),
                              ZUTGamePad(ZUTGamePad::EPort3), ZUTGamePad(ZUTGamePad::EPort4)};
        ZUTGamePad::read();
        *trigger = 0;
        *button = 0;
        // The four pads are merged with OR, so any of them can page through the report.
        for (int port = 0; port < 4; port++) {
            track_reset(pads[port], port);
            *trigger |= pads[port].getTrigger();
            *button |= pads[port].getButton();
        }
        return true;
    }
    if (mPadPort >= 0) {
        ZUTGamePad pad(static_cast<ZUTGamePad::EPadPort>(mPadPort));
        // A single port always uses slot 0, whatever its number.
        track_reset(pad, 0);
        ZUTGamePad::read();
        *trigger = pad.getTrigger();
        *button = pad.getButton();
        return true;
    }
    if (mGamePad) {
        ZUTGamePad::read();
        *trigger = mGamePad->getTrigger();
        *button = mGamePad->getButton();
        return true;
    }
    return false;
}

void ZUTException::printContext(u16 error, OSContext* ctx, u32 dsisr, u32 dar) {
    bool pads = isEnablePad();
    // The report needs both an active frame buffer and a console; with either missing it returns
    // without printing anything.
    if (!mDirectPrint || !mDirectPrint->isActive() || !sConsole) return;
    VISetPreRetraceCallback(nullptr);
    VISetPostRetraceCallback(nullptr);
    VISetBlack(FALSE);
    VIFlush();

    u32 frameMemory = static_cast<u32>(reinterpret_cast<uintptr_t>(mFrameMemory));
    if (error > kLastCpuError) {
        sConsole->print_f("******** USER HALT ********\nFrameMemory:%XH\n", frameMemory);
    } else {
        sConsole->print_f("******** EXCEPTION OCCURRED! ********\nFrameMemory:%XH\n", frameMemory);
    }

    bool first = true;
    for (;;) {
        showMainInfo(error, ctx, dsisr, dar);
        draw_direct();
        waitTime(mPrintWaitTime0);
        // The order of this table is the order on screen: the SRR0 map comes before the register
        // map although its bit is higher. The stack page follows separately, since it waits
        // mPrintWaitTime1 instead.
        static const struct {
            u32 bit;
            EInfoPage page;
        } pages[] = {
            {0x01, EInfoPage_GPR},
            {0x04, EInfoPage_SRR0Map},
            {0x02, EInfoPage_GPRMap},
            {0x08, EInfoPage_Float},
        };
        for (const auto& p : pages) {
            if (mPrintFlags & p.bit) {
                printDebugInfo(p.page, error, ctx, dsisr, dar);
                draw_direct();
                waitTime(mPrintWaitTime0);
            }
        }
        if (mPrintFlags & 0x10) {
            printDebugInfo(EInfoPage_Stack, error, ctx, dsisr, dar);
            draw_direct();
            waitTime(mPrintWaitTime1);
        }
        sConsole->print("--------------------------------\n");
        draw_direct();
        // Called after the first pass only, with interrupts on for the length of the call and off
        // again for the rest of the report.
        if (first && sPostUserCallback) {
            OSEnableInterrupts();
            sPostUserCallback(error, ctx, dsisr, dar);
            OSDisableInterrupts();
        }
        first = false;
        // One pass is enough with a pad, or when no repeat is asked for. Otherwise the passes go
        // on, and dropping the terminal output below keeps the terminal from receiving the report
        // more than once.
        if (!mPrintRepeat || pads) break;
        sConsole->setOutput(ZUTConsole::OUTPUT_CONSOLE);
    }

    if (!pads) {
        // No pad to page with: scroll through the report by itself, forever.
        for (;;) {
            // Scrolling back by the current offset returns to the first line.
            sConsole->scroll(-sConsole->getLineOffset());
            draw_direct();
            waitTime(2000);
            for (;;) {
                bool atEnd = false;
                // Moves one screenful at 20 ms a line and then pauses for 3 seconds, until the end
                // is reached and the outer loop starts again from the top.
                for (u32 i = 0; i < sConsole->getHeight(); i++) {
                    sConsole->scroll(1);
                    draw_direct();
                    waitTime(20);
                    // The cast keeps the sum signed. With 100 used lines and a height of 23 the
                    // end is offset 78; a report of 10 lines gives -12, so the test holds after
                    // the first step.
                    atEnd = sConsole->getLineOffset() >= sConsole->getUsedLine() - (int)sConsole->getHeight() + 1;
                    if (atEnd) break;
                }
                waitTime(3000);
                if (atEnd) break;
            }
        }
    }

    OSEnableInterrupts();
    int upCount = 0;
    int downCount = 0;
    // Held up or down scrolls faster the longer it is held.
    auto speed = [](int count) { return count < 3 ? 1 : count < 5 ? 2 : count < 7 ? 4 : 8; };
    // Never returns: the report stays on screen and the crash thread takes no further record.
    for (;;) {
        u32 trigger = 0;
        u32 button = 0;
        readPad(&trigger, &button);
        bool scrolled = false;
        // Compared for equality, so a press counts only when no other button is newly pressed in
        // the same poll. One value jumps toward the end, the other back to the top.
        if (trigger == 0x100) {
            sConsole->scroll(sConsole->getUsedLine());
            scrolled = true;
        } else if (trigger == 0x200) {
            sConsole->scroll(-sConsole->getLineOffset());
            scrolled = true;
        }
        if (button == 0x8) {
            sConsole->scroll(-speed(upCount));
            upCount++;
            downCount = 0;
            scrolled = true;
        } else if (button == 0x4) {
            sConsole->scroll(speed(downCount));
            downCount++;
            upCount = 0;
            scrolled = true;
        } else {
            // Releasing the direction, or holding another button with it, brings the speed back to
            // one line.
            upCount = 0;
            downCount = 0;
        }
        if (scrolled) {
            wait_retrace();
            draw_direct();
        }
        waitTime(30);
    }
}

void ZUTException::showMainInfo(u16 error, OSContext* ctx, u32 dsisr, u32 dar) {
    if (!sConsole) return;
    u32 address = static_cast<u32>(reinterpret_cast<uintptr_t>(ctx));
    if (error > kLastCpuError) {
        sConsole->print_f("CONTEXT:%08XH\n", address);
    } else {
        sConsole->print_f("CONTEXT:%08XH  (%s EXCEPTION)\n", address, sCpuExpName[error]);
    }
    if (error == 16) {
        // Keeps the exceptions that are both raised and enabled. In the PowerPC FPSCR, shifting
        // left by 22 puts the enable bits 0x80 to 0x08 over the status bits 0x20000000 to
        // 0x02000000. For 0x04000010, 0x10 moves to 0x04000000, which is set, so "Zero division"
        // is printed; for 0x04000000 alone nothing is.
        u32 bits = fpscr & (((fpscr << 22) & 0x3E000000u) | 0x01F80700u);
        if (bits & 0x20000000u) {
            sConsole->print(" FPE: Invalid operation\n");
            static const struct {
                u32 bit;
                const char* text;
            } causes[] = {
                {0x01000000u, " SNaN\n"},
                {0x00800000u, " Infinity - Infinity\n"},
                {0x00400000u, " Infinity / Infinity\n"},
                {0x00200000u, " 0 / 0\n"},
                {0x00100000u, " Infinity * 0\n"},
                {0x00080000u, " Invalid compare\n"},
                {0x00000400u, " Software request\n"},
                {0x00000200u, " Invalid square root\n"},
                {0x00000100u, " Invalid integer convert\n"},
            };
            for (const auto& c : causes) {
                if (fpscr & c.bit) sConsole->print(c.text);
            }
        }
        if (bits & 0x10000000u) sConsole->print(" FPE: Overflow\n");
        if (bits & 0x08000000u) sConsole->print(" FPE: Underflow\n");
        if (bits & 0x04000000u) sConsole->print(" FPE: Zero division\n");
        if (bits & 0x02000000u) sConsole->print(" FPE: Inexact result\n");
    }
    // A null context prints as zeros, so this page is shown even when printDebugInfo() skips all
    // the others.
    u32 srr0 = ctx ? ctx->srr0 : 0;
    u32 srr1 = ctx ? ctx->srr1 : 0;
    sConsole->print_f("SRR0:   %08XH   SRR1:%08XH\n", srr0, srr1);
    sConsole->print_f("DSISR:  %08XH   DAR: %08XH\n", dsisr, dar);
}

void ZUTException::showGPR(OSContext* ctx) {
    sConsole->print("-------------------------------- GPR\n");
    // Three columns of ten rows cover R0-R9, R11-R20 and R22-R31. R10 and R21, left over at the
    // foot of the first two columns, get a last row of their own.
    for (int i = 0; i < 10; i++) {
        sConsole->print_f("R%02d:%08XH  R%02d:%08XH  R%02d:%08XH\n", i, ctx->gpr[i], i + 11, ctx->gpr[i + 11], i + 22,
                          ctx->gpr[i + 22]);
    }
    sConsole->print_f("R%02d:%08XH  R%02d:%08XH\n", 10, ctx->gpr[10], 21, ctx->gpr[21]);
}

// NaN is tested first because it compares false with everything and would fall through to the
// number format. Zero is padded to ten characters, the width of "+1.500E+00", to keep the columns
// in line; negative zero also prints as 0.0.
void ZUTException::showFloatSub(int index, f32 value) {
    if (std::isnan(value)) {
        sConsole->print_f("F%02d: Nan      ", index);
    } else if (std::isinf(value)) {
        sConsole->print_f(value > 0.0f ? "F%02d:+Inf     " : "F%02d:-Inf     ", index);
    } else if (value == 0.0f) {
        sConsole->print_f("F%02d: 0.0      ", index);
    } else {
        sConsole->print_f("F%02d:%+.3E", index, (f64)value);
    }
}

void ZUTException::showFloat(OSContext* ctx) {
    sConsole->print("-------------------------------- FPR\n");
    for (int i = 0; i < 10; i++) {
        // Registers are narrowed to single precision for display, so a double such as 1e-300 shows
        // as 0.0.
        showFloatSub(i, (f32)ctx->fpr[i]);
        sConsole->print(" ");
        showFloatSub(i + 11, (f32)ctx->fpr[i + 11]);
        sConsole->print(" ");
        showFloatSub(i + 22, (f32)ctx->fpr[i + 22]);
        sConsole->print("\n");
    }
    showFloatSub(10, (f32)ctx->fpr[10]);
    sConsole->print(" ");
    showFloatSub(21, (f32)ctx->fpr[21]);
    sConsole->print("\n");
    sConsole->print_f(" MSR:%08XH\t FPSCR:%08XH\n", msr, fpscr);
}

void ZUTException::showStack(OSContext* ctx) {
    (void)ctx;
    sConsole->print("-------------------------------- TRACE\n");
    sConsole->print("Address:   BackChain   LR save\n");
    u32 address = mStackPointer;
    // Follows the back chain from the newest frame to the oldest. The limit of 16 frames ends the
    // walk even if a damaged stack links back to itself.
    for (u32 frame = 1; address != 0 && address != 0xFFFFFFFFu && frame <= 16; frame++) {
        // With mTraceSuppress at 3, three frames are printed and the fourth becomes the "Suppress
        // trace." line.
        if (frame > mTraceSuppress) {
            sConsole->print("Suppress trace.\n");
            return;
        }
        const u32* words = stack_words(address);
        if (!words) return;
        sConsole->print_f("%08X:  %08X    %08X\n", address, words[0], words[1]);
        showMapInfo_subroutine(words[1], false);
        draw_direct();
        waitTime(mPrintWaitTime1);
        address = words[0];
    }
}

void ZUTException::showGPRMap(OSContext* ctx) {
    sConsole->print("-------------------------------- GPRMAP\n");
    bool any = false;
    for (int i = 0; i < 31; i++) {
        u32 value = ctx->gpr[i];
        // Values that cannot be console addresses are skipped, which saves reading through the map
        // file for plain numbers.
        if (!in_map_range(value)) continue;
        any = true;
        sConsole->print_f("R%02d: %08XH", i, value);
        // The register text above has no newline, so true is passed to have one printed before the
        // symbol.
        if (!showMapInfo_subroutine(value, true)) {
            sConsole->print("  no information\n");
        }
        draw_direct();
        waitTime(mPrintWaitTime1);
    }
    if (!any) {
        sConsole->print("  no register which seem to address.\n");
    }
}

void ZUTException::showSRR0Map(OSContext* ctx) {
    sConsole->print("-------------------------------- SRR0MAP\n");
    u32 srr0 = ctx->srr0;
    if (in_map_range(srr0)) {
        sConsole->print_f("SRR0: %08XH", srr0);
        if (!showMapInfo_subroutine(srr0, true)) {
            sConsole->print("  no information\n");
        }
        draw_direct();
    }
}

void ZUTException::printDebugInfo(EInfoPage page, u16 error, OSContext* ctx, u32 dsisr, u32 dar) {
    (void)error;
    (void)dsisr;
    (void)dar;
    // The single null check for the context: the page methods below read through ctx without
    // testing it, so they should be reached through here.
    if (!sConsole || !ctx) return;
    switch (page) {
    case EInfoPage_GPR:
        showGPR(ctx);
        break;
    case EInfoPage_Float:
        showFloat(ctx);
        break;
    case EInfoPage_Stack:
        showStack(ctx);
        break;
    case EInfoPage_GPRMap:
        showGPRMap(ctx);
        break;
    case EInfoPage_SRR0Map:
        showSRR0Map(ctx);
        break;
    }
}

// ---------------------------------------------------------------- symbols

bool ZUTException::showMapInfo_subroutine(u32 address, bool leadingNewline) {
    if (!in_map_range(address)) return false;
    u32 moduleId = 0;
    u32 section = 0;
    u32 offset = 0;
    char name[36];
    bool inModule = searchPartialModule(address, &moduleId, &section, &offset, name, sizeof name);
    if (inModule && sConsole) {
        sConsole->print_f("%s %s:%x section:%d\n", leadingNewline ? "\n" : "", name, offset, section);
        leadingNewline = false;
    }
    // Without a map file the result is false even if a module was named above, and callers then
    // add "no information".
    if (!sMapFileList.getFirst()) return false;
    u32 start = 0;
    u32 size = 0;
    char line[256];
    // Inside a module the search uses the offset within one section of that module's own map.
    // Otherwise it uses the absolute address, and section -1 stands for every section.
    if (inModule) {
        return queryMapAddress(name, offset, (s32)section, &start, &size, line, sizeof line, true, leadingNewline);
    }
    return queryMapAddress(nullptr, address, -1, &start, &size, line, sizeof line, true, leadingNewline);
}

// This host links no relocatable modules at console addresses, so no address
// falls inside one.
bool ZUTException::searchPartialModule(u32 address, u32* outModuleId, u32* outSection, u32* outOffset, char* outName,
                                       u32 nameSize) {
    (void)address;
    (void)outModuleId;
    (void)outSection;
    (void)outOffset;
    // Leaves a valid empty string, so a caller never holds an uninitialised name.
    if (outName && nameSize) outName[0] = '\0';
    return false;
}

bool ZUTException::queryMapAddress(char* moduleName, u32 address, s32 section, u32* outStart, u32* outSize,
                                   char* outLine, u32 lineSize, bool print, bool leadingNewline) {
    if (moduleName) {
        char path[80];
        std::snprintf(path, sizeof path, "%s.map", moduleName);
        return queryMapAddress_single(path, address, section, outStart, outSize, outLine, lineSize, print,
                                      leadingNewline);
    }
    ZSULink<ZUTExMapFile>* first = sMapFileList.getFirst();
    if (!first) return false;
    return queryMapAddress_single(const_cast<char*>(first->getObject()->mPath), address, -1, outStart, outSize, outLine,
                                  lineSize, print, leadingNewline);
}

// Copies a symbol line's description: from character 39, up to the first
// control character other than a tab, runs of blanks and tabs after the first
// character folded into one blank, no final blank.
static void copy_symbol_text(const char* line, u32 length, char* out, u32 outSize) {
    if (!out || outSize == 0) return;
    u32 n = 0;
    // A line of 39 characters or fewer has no description and gives an empty string.
    if (length > 39) {
        bool inBlank = false;
        for (u32 k = 39; line[k] != '\0' && n < outSize - 1; k++) {
            char c = line[k];
            if (static_cast<u8>(c) < 0x20 && c != '\t') break;
            bool blank = c == ' ' || c == '\t';
            // The first character is copied even if it is blank. After it, "foo \t  bar " becomes
            // "foo bar": the run in the middle gives one blank and the final one is removed below.
            if (blank && k > 39) {
                if (!inBlank) out[n++] = ' ';
                inBlank = true;
                continue;
            }
            inBlank = false;
            out[n++] = c;
        }
        if (n > 0 && out[n - 1] == ' ') n--;
    }
    out[n] = '\0';
}

bool ZUTException::queryMapAddress_single(char* path, u32 address, s32 section, u32* outStart, u32* outSize,
                                          char* outLine, u32 lineSize, bool print, bool leadingNewline) {
    ZUTDirectFile file;
    if (!file.fopen(path)) return false;

    char buffer[512];
    char localLine[256];
    // The printed line needs the symbol text even when the caller does not want it, so a local
    // buffer stands in.
    if (!outLine || lineSize == 0) {
        outLine = localLine;
        lineSize = sizeof localLine;
    }
    bool found = false;
    s32 sectionIndex = 0;
    for (;;) {
        // The next section header: ".<name> section layout".
        char sectionName[16];
        bool header = false;
        bool noMore = false;
        while (!header && !noMore) {
            if (file.fgets(buffer, sizeof buffer) < 0) {
                noMore = true;
                break;
            }
            if (buffer[0] != '.') continue;
            int i = 1;
            int n = 0;
            // Stops at 15 characters to leave room for the terminator. The loop after it skips the
            // rest of a longer name, so that i still ends on the blank before "section".
            while (buffer[i] != ' ' && buffer[i] != '\0' && buffer[i] != '\n' && n < 15) {
                sectionName[n++] = buffer[i++];
            }
            sectionName[n] = '\0';
            while (buffer[i] != ' ' && buffer[i] != '\0' && buffer[i] != '\n') i++;
            if (buffer[i] != ' ') {
                noMore = true;
                break;
            }
            // For ".text section layout" the name is "text", i is 5 and the comparison starts at
            // "section". A dotted line with another word there is passed over.
            if (std::strncmp(buffer + i + 1, "sect", 4) == 0) header = true;
        }
        if (!header) break;
        // Sections count from 1 in file order, so section 2 skips the first header and reads the
        // rows below the second. A negative section accepts each one.
        sectionIndex++;
        if (section >= 0 && sectionIndex != section) continue;

        for (;;) {
            int length = file.fgets(buffer, sizeof buffer);
            if (length <= 4) break;  // the section's end (or the file's)
            if (length < 28 || buffer[28] != '4') continue;
            // The first digit is converted separately and the other seven by parse_hex():
            // "80003100" gives 8 << 28 | 0x0003100 = 0x80003100. The size comes from column 11.
            u32 start = (static_cast<u32>(buffer[18] - '0') << 28) | parse_hex(buffer + 19);
            u32 size = parse_hex(buffer + 11);
            // The end is exclusive, so neighbouring symbols do not both match: start 0x800055A0
            // with size 0x40 covers up to 0x800055DF. A symbol of size 0 never matches.
            if (start <= address && address < start + size) {
                if (outStart) *outStart = start;
                if (outSize) *outSize = size;
                copy_symbol_text(buffer, static_cast<u32>(length), outLine, lineSize);
                if (print && sConsole) {
                    if (leadingNewline) sConsole->print("\n");
                    sConsole->print_f("  [%08X]: .%s [%08X: %XH]\n  %s\n", address, sectionName, start, size, outLine);
                    leadingNewline = false;
                }
                found = true;
                break;
            }
        }
        if (section >= 0) {
            // The caller's line is still open when no symbol was printed, so it is ended here.
            if (print && leadingNewline && sConsole) sConsole->print("\n");
            break;
        }
    }
    // The loops above leave by break and not by return, so that the file is closed on every path
    // after a successful open.
    file.fclose();
    return found;
}
