// The framework's start-up: the set-up parameters the game adjusts before
// boot, and `init`, which builds the heaps, the ARAM manager, video, the
// graphics FIFO, pads, the crash screen, the system font, debug print and
// the system console in a fixed order.
#pragma once
#include "pc_types.h"

struct GXRenderModeObj;
struct ResFONT;
class ZKRExpHeap;
class ZKRThread;
class ZUTDbPrint;
class ZUTFont;
class ZUTResFont;
class ZUTConsoleManager;
class ZUTConsole;
class ZUTGraphFifo;

// Size in bytes of the built-in system font resource.
enum { ZUT_SYSTEM_FONT_SIZE = 16736 };

// The built-in system font, filled from the disc image by the relocation map
// in the console's big-endian order; pc_zfw_prepare_system_font makes it
// native once.
extern u8 ZUTResFONT_Ascfont_fix12[ZUT_SYSTEM_FONT_SIZE];

// Turns the system font resource into native byte order. Only the first call
// does anything, so the resource is never swapped back.
void pc_zfw_prepare_system_font(void);

// A graphics FIFO of `size` bytes, its record from the current heap; null
// (and nothing kept) when either allocation fails.
ZUTGraphFifo* ZUTCreateFifo(u32 size);

class ZFWSystem {
public:
    // The set-up parameters: defaults from program start, read once by init.
    struct CSetUpParam {
        static s32 maxStdHeaps;
        static u32 sysHeapSize;
        static u32 fifoBufSize;
        static u32 aramAudioBufSize;
        static u32 aramGraphBufSize;
        static s32 streamPriority;
        static s32 decompPriority;
        static s32 aPiecePriority;
        static const ResFONT* systemFontRes;
        static const GXRenderModeObj* renderMode;
        static u32 exConsoleBufferSize;
    };

    static void setMaxStdHeap(int count) { CSetUpParam::maxStdHeaps = count; }
    static void setSysHeapSize(u32 size) { CSetUpParam::sysHeapSize = size; }
    static void setFifoBufSize(u32 size) { CSetUpParam::fifoBufSize = size; }
    static void setAramAudioBufSize(u32 size) { CSetUpParam::aramAudioBufSize = size; }
    static void setAramGraphBufSize(u32 size) { CSetUpParam::aramGraphBufSize = size; }
    static void setRenderMode(const GXRenderModeObj* mode) { CSetUpParam::renderMode = mode; }

    static ZKRExpHeap* getSystemHeap() { return systemHeap; }
    static ZKRExpHeap* getRootHeap() { return rootHeap; }
    static ZUTConsole* getSystemConsole() { return systemConsole; }
    static ZKRThread* getMainThread() { return mainThread; }
    static ZUTDbPrint* getDebugPrint() { return debugPrint; }
    static ZUTResFont* getSystemFont() { return systemFont; }
    static ZUTConsoleManager* getSystemConsoleManager() { return systemConsoleManager; }

    // OS and DVD start, then the root heap and the system heap inside it.
    static void firstInit();
    // The whole framework start-up; runs firstInit when no root heap exists.
    static void init();
    // Cell size and place of the system console for a render mode: the
    // font's own size at (20, 50) from an EFB height of 300 lines up,
    // otherwise 0.85 x its width by half its height at (20, 25).
    static void placeSystemConsole(ZUTConsole* console, const ZUTFont* font, const GXRenderModeObj* mode);

    static ZKRExpHeap* rootHeap;
    static ZKRExpHeap* systemHeap;
    static ZKRThread* mainThread;
    static ZUTDbPrint* debugPrint;
    static ZUTResFont* systemFont;
    static ZUTConsoleManager* systemConsoleManager;
    static ZUTConsole* systemConsole;
    static u8 sInitCalled;
};
