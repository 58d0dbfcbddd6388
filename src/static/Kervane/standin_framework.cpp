// The framework parts that are not built yet: system set-up, display and
// frame wrappers, archives, ARAM, the process bar, consoles and debug print,
// and game pads. A frame starts the GX frame and ends at the retrace hub;
// files load whole without expansion; system-heap blocks come from the host;
// no archive mounts; consoles keep their text in caller memory and draw
// nothing; pads report no buttons. Weak where the framework's own
// definitions replace them piece by piece.
#include "kervwrap.h"
#include "pc_gfx.h"
#include "sdk/vi.h"
#include "game/boot_neighbours.h"
#include "sdk/dvd.h"
#include "game/game_neighbours.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTGamePad.h"

#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>

#define STANDIN __attribute__((weak))

void pc_zfw_prepare_system_font(void) {}

void ZW_BeginFrame(void) { pc_gx_begin_frame(); }

void ZW_EndFrame(void) { VIWaitForRetrace(); }

STANDIN void ZW_Init(void) {}
STANDIN void ZW_Init2(void) {}
STANDIN void ZW_Init3(void) {}
STANDIN void ZW_Init4(void) {}
STANDIN void ZW_Cleanup(void) {}
STANDIN void ZW_Load_HBY_archive_special(void) {}
STANDIN void ZW_Unload_HBY_archive_special(void) {}
STANDIN void ZW_Load_picture_copy_archive(void) {}
STANDIN void ZW_Unload_picture_copy_archive(void) {}
STANDIN void* ZW_Get_HbyTarget_Special_archive_p(void) { return nullptr; }
STANDIN void* ZW_Get_picture_copy_archive_p(void) { return nullptr; }
STANDIN void ZW_ZUTGamePad_read(void) {}
STANDIN s32 ZW_SetRuvexMode(s32) { return 0; }
STANDIN s32 ZW_SetLowResoMode(s32) { return 0; }

STANDIN void* ZW_Alloc(u32 size, s32 alignment) {
    size_t align = alignment < 0 ? static_cast<size_t>(-alignment) : static_cast<size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);
    if (align & (align - 1)) return nullptr;
    const size_t rounded = (static_cast<size_t>(size) + align - 1) & ~(align - 1);
    return aligned_alloc(align, rounded ? rounded : align);
}
STANDIN void ZW_Free(void* block) { free(block); }

// Loads the whole file; into a new system-heap block when no destination is
// given. Null when the file cannot be opened or read.
STANDIN void* ZC__ZKRDvdToMainRam_byName(const char* path, void* destination, s32) {
    DVDFileInfo info;
    if (path == nullptr || !DVDOpen(path, &info)) return nullptr;
    const u32 length = info.length;
    void* buffer = destination != nullptr ? destination : ZW_Alloc(length ? length : 1, 32);
    if (buffer == nullptr) {
        DVDClose(&info);
        return nullptr;
    }
    const s32 got = length ? DVDRead(&info, buffer, static_cast<s32>(length), 0) : 0;
    DVDClose(&info);
    if (got != static_cast<s32>(length)) {
        if (buffer != destination) ZW_Free(buffer);
        return nullptr;
    }
    return buffer;
}

STANDIN void* ZC_ZFWSystem_getSystemHeap(void) { return nullptr; }
STANDIN void ZC_ZKRExpHeap_changeGroupID(void*, u8) {}
STANDIN void* ZC_ZKRAram_getAramHeap(void) { return nullptr; }
STANDIN void ZC_ZKRAramHeap_dump(void*) {}
STANDIN bool ZC_ZFWDisplay_startFadeIn(void*, u16) { return true; }
STANDIN void* ZC_ZUTDbPrint_getManager(void) { return nullptr; }
STANDIN void ZC_ZUTDbPrint_setVisible(void*, bool) {}
STANDIN void ZC_ZUTAssertion_changeDevice(u32) {}
STANDIN void ZC_ZUTAssertion_changeDisplayTime(u32) {}
STANDIN void* ZC_ZUTException_getManager(void) { return nullptr; }
STANDIN void* ZC_ZUTException_getConsole(void) { return nullptr; }
STANDIN void ZC_ZUTException_enterAllPad(void*) {}
STANDIN void ZC_ZUTException_setMapFile(const char*) {}
STANDIN bool ZC_ZUTException_isEnablePad(void*) { return false; }
STANDIN s32 ZC_ZUTConsole_getHeight(void*) { return 0; }
STANDIN s32 ZC_ZUTConsole_getUsedLine(void*) { return 0; }
STANDIN s32 ZC_ZUTConsole_getLineOffset(void*) { return 0; }
STANDIN void ZC_ZUTConsole_scroll(void*, s32) {}
STANDIN void ZC_ZUTConsole_scrollToFirstLine(void*) {}
STANDIN void ZC_ZUTConsole_scrollToLastLine(void*) {}

STANDIN void* ZC_ZFWDisplay_getManager(void) { return nullptr; }
STANDIN void ZC_ZFWDisplay_setFrameRate(void*, u16) {}
STANDIN void* ZC_ZUTProcBar_getManager(void) { return nullptr; }
STANDIN void ZC_ZUTProcBar_setVisible(void*, bool) {}
STANDIN void ZC_ZUTProcBar_setVisibleHeapBar(void*, bool) {}

ZUTConsoleManager* ZUTConsoleManager::sManager;

ZUTConsole::ZUTConsole(u32 columns, u32 lines)
    : mListNext(nullptr),
      mListPrev(nullptr),
      mMaxColumns(columns),
      mMaxLines(lines),
      mBuf(nullptr),
      mTopLine(0),
      mOldestLine(0),
      mCurrentLine(0),
      mCurrentColumn(0),
      mPositionX(30),
      mPositionY(50),
      mHeight(lines < 20 ? lines : 20),
      mFont(nullptr),
      mFontSizeX(0.0f),
      mFontSizeY(0.0f),
      mOutput(OUTPUT_CONSOLE),
      mInactiveBackground{0, 0, 0, 100},
      mActiveBackground{0, 0, 0, 230},
      mTabSize(8),
      mVisible(true),
      mNumberedDump(false),
      mStopWhenFull(false),
      mStopAtLineEnd(false) {}

u32 ZUTConsole::getLineFromObjectSize(u32 size, u32 columns) {
    if (size < sizeof(ZUTConsole)) return 0;
    return (size - sizeof(ZUTConsole)) / (columns + 2);
}

u32 ZUTConsole::getObjectSizeFromBufferSize(u32 columns, u32 lines) { return sizeof(ZUTConsole) + lines * (columns + 2); }

ZUTConsole* ZUTConsole::create(u32 columns, void* memory, u32 size) {
    u32 lines = getLineFromObjectSize(size, columns);
    if (!memory || lines == 0) return nullptr;
    ZUTConsole* console = new (memory) ZUTConsole(columns, lines);
    console->mBuf = static_cast<u8*>(memory) + sizeof(ZUTConsole);
    console->clear();
    return console;
}

void ZUTConsole::clear() {
    mTopLine = mOldestLine = mCurrentLine = mCurrentColumn = 0;
    for (u32 i = 0; i < mMaxLines; i++) {
        mBuf[i * (mMaxColumns + 2)] = 0;
    }
    mBuf[0] = 0xFF;
    mBuf[1] = 0;
}

static s32 ring_next(s32 i, u32 lines) { return i + 1 >= (s32)lines ? 0 : i + 1; }
static s32 ring_distance(s32 a, s32 b, u32 lines) { return b - a < 0 ? b - a + (s32)lines : b - a; }

void ZUTConsole::print(const char* text) {
    if (!(mOutput & OUTPUT_CONSOLE) || !text) return;
    u8* line = mBuf + mCurrentLine * (mMaxColumns + 2);
    for (const char* p = text; *p; p++) {
        if (mStopWhenFull && ring_next(mCurrentLine, mMaxLines) == mOldestLine) break;
        if (*p == '\n') {
            line[1 + mCurrentColumn] = 0;
            mCurrentColumn = (s32)mMaxColumns;
        } else if (*p == '\t') {
            while (mCurrentColumn < (s32)mMaxColumns) {
                line[1 + mCurrentColumn++] = ' ';
                if (mCurrentColumn % mTabSize == 0) break;
            }
        } else {
            line[1 + mCurrentColumn++] = (u8)*p;
        }
        if (mCurrentColumn >= (s32)mMaxColumns) {
            if (*p != '\n') line[1 + mMaxColumns] = 0;
            mCurrentLine = ring_next(mCurrentLine, mMaxLines);
            mCurrentColumn = 0;
            line = mBuf + mCurrentLine * (mMaxColumns + 2);
            line[0] = 0xFF;
            line[1] = 0;
            if (ring_distance(mTopLine, mCurrentLine, mMaxLines) == (s32)mHeight) mTopLine = ring_next(mTopLine, mMaxLines);
            if (mCurrentLine == mOldestLine) mOldestLine = ring_next(mOldestLine, mMaxLines);
            if (mCurrentLine == mTopLine) mTopLine = ring_next(mTopLine, mMaxLines);
            if (mStopAtLineEnd) break;
        }
    }
    line[1 + mCurrentColumn] = 0;
}

void ZUTConsole::print_f(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    print(buffer);
}

void ZUTConsole::scroll(int lines) {
    if (lines < 0) {
        int back = ring_distance(mOldestLine, mTopLine, mMaxLines);
        if (lines < -back) lines = -back;
    } else if (lines > 0) {
        int used = ring_distance(mOldestLine, mCurrentLine, mMaxLines);
        if (used + 1 <= (int)mHeight) return;
        int most = ring_distance(mTopLine, mCurrentLine, mMaxLines) + 1 - (int)mHeight;
        if (lines > most) lines = most;
    }
    mTopLine = ((mTopLine + lines) % (s32)mMaxLines + (s32)mMaxLines) % (s32)mMaxLines;
}

int ZUTConsole::getUsedLine() const { return ring_distance(mOldestLine, mCurrentLine, mMaxLines); }

int ZUTConsole::getLineOffset() const { return ring_distance(mOldestLine, mTopLine, mMaxLines); }

ZUTConsoleManager* ZUTConsoleManager::createManager(ZKRHeap* heap) {
    if (!sManager) {
        void* memory = ZKRHeap::alloc(sizeof(ZUTConsoleManager), 4, heap);
        if (!memory) return nullptr;
        sManager = new (memory) ZUTConsoleManager();
        sManager->mActiveConsole = nullptr;
        sManager->mDirectConsole = nullptr;
    }
    return sManager;
}

void ZUTConsoleManager::drawDirect(bool wait) const { (void)wait; }

void ZUTConsoleManager::setDirectConsole(ZUTConsole* console) { mDirectConsole = console; }

ZUTGamePad::ZUTGamePad(s32 port) : mPort(port), mButton(0), mTrigger(0) {}

ZUTGamePad::~ZUTGamePad() {}

void ZUTGamePad::read() {}

void ZUTGamePad::checkResetCallback(OSTime heldTime) { (void)heldTime; }
