/*
 * Turns the set-up parameters into a running framework. The parameters are plain statics, so a
 * change counts only when made before the step that reads it: the heap settings before firstInit,
 * the others before init. init works outward from the heaps, because the ARAM manager and the
 * crash console's buffer come out of the system heap, and the font built midway is handed on to
 * debug print and the system console. A null debug print, console or console buffer is stepped
 * over and does not end the start-up.
 */
#include "Kervane/ZKernel/ZFWSystem.h"

#include <new>

#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRThread.h"
#include "Kervane/ZUtility/ZUTAssertion.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/ZUtility/ZUTGraphFifo.h"
#include "Kervane/ZUtility/ZUTResFont.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "pc_data_objects.h"
#include "sdk/dvd.h"
#include "sdk/gx_frame.h"
#include "sdk/os.h"

// Filled from the disc image while the program starts; big-endian until
// pc_zfw_prepare_system_font runs.
alignas(32) u8 ZUTResFONT_Ascfont_fix12[ZUT_SYSTEM_FONT_SIZE];
PC_DATA_OBJECT(ZUTResFONT_Ascfont_fix12);

s32 ZFWSystem::CSetUpParam::maxStdHeaps = 2;
u32 ZFWSystem::CSetUpParam::sysHeapSize = 0x400000;
u32 ZFWSystem::CSetUpParam::fifoBufSize = 0x40000;
// Audio and graphics together ask for 14 MiB; the ARAM manager turns whatever is left after both
// into its user area.
u32 ZFWSystem::CSetUpParam::aramAudioBufSize = 0x800000;
u32 ZFWSystem::CSetUpParam::aramGraphBufSize = 0x600000;
// OS thread priorities run downwards, a lower number being more urgent: ARAM pieces go ahead of
// decompression, and decompression ahead of streaming.
s32 ZFWSystem::CSetUpParam::streamPriority = 8;
s32 ZFWSystem::CSetUpParam::decompPriority = 7;
s32 ZFWSystem::CSetUpParam::aPiecePriority = 6;
// init compares this pointer with the array's address to tell the built-in font from a
// replacement.
const ResFONT* ZFWSystem::CSetUpParam::systemFontRes = reinterpret_cast<const ResFONT*>(ZUTResFONT_Ascfont_fix12);
const GXRenderModeObj* ZFWSystem::CSetUpParam::renderMode = &GXNtsc480IntDf;
u32 ZFWSystem::CSetUpParam::exConsoleBufferSize = 0x24FC;

ZKRExpHeap* ZFWSystem::rootHeap;
ZKRExpHeap* ZFWSystem::systemHeap;
ZKRThread* ZFWSystem::mainThread;
ZUTDbPrint* ZFWSystem::debugPrint;
ZUTResFont* ZFWSystem::systemFont;
ZUTConsoleManager* ZFWSystem::systemConsoleManager;
ZUTConsole* ZFWSystem::systemConsole;
u8 ZFWSystem::sInitCalled;

void pc_zfw_prepare_system_font(void) {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    bswap_bfn1(ZUTResFONT_Ascfont_fix12, ZUT_SYSTEM_FONT_SIZE);
}

ZUTGraphFifo* ZUTCreateFifo(u32 size) {
    ZUTGraphFifo* fifo = new (std::nothrow) ZUTGraphFifo(size);
    // A FIFO without its memory is of no use to anyone.
    if (fifo != nullptr && !fifo->isValid()) {
        delete fifo;
        return nullptr;
    }
    return fifo;
}

void ZFWSystem::firstInit() {
    OSInit();
    DVDInit();
    rootHeap = ZKRExpHeap::createRoot(CSetUpParam::maxStdHeaps, false);
    systemHeap = ZKRExpHeap::create(CSetUpParam::sysHeapSize, rootHeap, false);
    // Blocks the framework takes "from the system heap" must come from this
    // one, whatever heap held that role before.
    if (systemHeap != nullptr) systemHeap->becomeSystemHeap();
}

void ZFWSystem::placeSystemConsole(ZUTConsole* console, const ZUTFont* font, const GXRenderModeObj* mode) {
    // A null mode counts as height 0 and so gets the small layout; a null font gives cells of size
    // 0.
    const u16 efbHeight = mode != nullptr ? mode->efbHeight : 0;
    const f32 width = font != nullptr ? static_cast<f32>(font->getWidth()) : 0.0f;
    const f32 height = font != nullptr ? static_cast<f32>(font->getHeight()) : 0.0f;
    if (efbHeight >= 300) {
        console->setFontSize(width, height);
        console->setPosition(20, 50);
    } else {
        // A 20 x 20 font becomes 17 x 10 here, so text keeps to the fewer lines of a low frame
        // buffer.
        console->setFontSize(width * 0.85f, height * 0.5f);
        console->setPosition(20, 25);
    }
}

void ZFWSystem::init() {
    // Heaps from an earlier firstInit call are kept, and the heap parameters are then not read
    // again.
    if (rootHeap == nullptr) firstInit();
    sInitCalled = 1;

    ZKRAram::create(CSetUpParam::aramAudioBufSize, CSetUpParam::aramGraphBufSize, CSetUpParam::streamPriority,
                    CSetUpParam::decompPriority, CSetUpParam::aPiecePriority);
    mainThread = new (std::nothrow) ZKRThread(OSGetCurrentThread(), 4);
    ZUTVideo::createManager(CSetUpParam::renderMode);
    ZUTCreateFifo(CSetUpParam::fifoBufSize);
    ZUTGamePad::init();

    // Made before the crash screen, which receives it as its printer.
    ZUTDirectPrint* directPrint = ZUTDirectPrint::start();
    ZUTAssertion::create();
    ZUTException::create(directPrint);

    // The built-in resource is read no further than its own block, whatever
    // its header claims.
    const u32 fontLength =
        CSetUpParam::systemFontRes == reinterpret_cast<const ResFONT*>(ZUTResFONT_Ascfont_fix12) ? ZUT_SYSTEM_FONT_SIZE : 0;
    systemFont = new (std::nothrow) ZUTResFont(CSetUpParam::systemFontRes, nullptr, fontLength);

    debugPrint = ZUTDbPrint::start(nullptr, nullptr);
    if (debugPrint != nullptr) debugPrint->changeFont(systemFont);

    systemConsoleManager = ZUTConsoleManager::createManager(nullptr);

    systemConsole = ZUTConsole::create(60, 200, nullptr);
    // The font may be null here if its allocation failed; placeSystemConsole copes with that.
    if (systemConsole != nullptr) {
        systemConsole->setFont(systemFont);
        placeSystemConsole(systemConsole, systemFont, CSetUpParam::renderMode);
        systemConsole->setHeight(25);
        // Hidden at first, though reports and warnings are directed to it from here on.
        systemConsole->setVisible(false);
        systemConsole->setOutput(ZUTConsole::OUTPUT_CONSOLE | ZUTConsole::OUTPUT_TERMINAL);
        ZUTSetReportConsole(systemConsole);
        ZUTSetWarningConsole(systemConsole);
    }

    // The block is handed over to the crash screen's console and so is not freed here. When the
    // heap cannot supply it, start-up finishes without that console.
    void* buffer = ZKRHeap::alloc(CSetUpParam::exConsoleBufferSize, 4, systemHeap);
    if (buffer != nullptr) ZUTException::createConsole(buffer, CSetUpParam::exConsoleBufferSize);
}
