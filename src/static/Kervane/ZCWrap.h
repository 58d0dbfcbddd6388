// Plain-function doors into the framework's classes for the game's code.
//
// The game's modules hold framework objects as opaque pointers and reach
// every class operation through one function here, named after the class and
// the operation (a free framework function gets a double underscore). Each
// one converts its arguments (any non-zero integer is true, a packed colour
// becomes a TColor), calls one operation and hands its result back; none adds
// logic of its own.
#pragma once
#include <cstdarg>

#include "pc_types.h"
#include "sdk/gx_enum.h"
#include "sdk/os.h"

struct GXRenderModeObj;

// Called around the crash report: (error, context, DSISR, DAR).
typedef void (*ZCExceptionCallback)(u16 error, OSContext* context, u32 dsisr, u32 dar);

// ---- objects and managers
void* ZC_ZUTFader_new(s32 x, s32 y, s32 width, s32 height, const GXColor* color);
void ZC_ZUTFader_delete(void* fader);
void* ZC_Z2DOrthoGraph_new(void);
void ZC_Z2DOrthoGraph_delete(void* port);
void* ZC_ZUTDbPrint_getManager(void);
void ZC_ZUTDbPrint_setVisible(void* print, s32 visible);
void* ZC_ZUTVideo_getManager(void);
void ZC_ZUTVideo_setRenderMode(void* video, const GXRenderModeObj* mode);
u16 ZC_ZUTVideo_getFbWidth(void* video);
u16 ZC_ZUTVideo_getEfbHeight(void* video);
void* ZC_ZUTProcBar_getManager(void);
void ZC_ZUTProcBar_setVisible(void* bars, s32 visible);
void ZC_ZUTProcBar_setVisibleHeapBar(void* bars, s32 visible);
void ZC_ZUTAssertion_changeDevice(u32 device);
void ZC_ZUTAssertion_changeDisplayTime(u32 time);

// ---- heaps
void* ZC_ZKRHeap_alloc(void* heap, u32 size, s32 alignment);
s32 ZC_ZKRHeap_resize(void* heap, void* block, u32 size);
void ZC_ZKRHeap_free(void* heap, void* block);
bool ZC_ZKRHeap_dump(void* heap);
s32 ZC_ZKRHeap_getFreeSize(void* heap);
s32 ZC_ZKRHeap_getTotalFreeSize(void* heap);
s32 ZC_ZKRHeap_getSize(void* heap, void* block);
void* ZC__ZKRGetSystemHeap(void);
void ZC_ZKRExpHeap_changeGroupID(void* heap, u8 group);

// ---- game pads, consoles and the crash screen
void ZC_ZUTGamePad_read(void);
void ZC_ZUTConsole_setOutput(void* console, u32 output);
u32 ZC_ZUTConsole_getOutput(void* console);
void ZC_ZUTConsole_setVisible(void* console, s32 visible);
bool ZC_ZUTConsole_isVisible(void* console);
void ZC_ZUTConsole_print(void* console, const char* text);
void ZC_ZUTConsole_print_f(void* console, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ZC_ZUTConsole_print_f_va(void* console, const char* format, va_list args);
s32 ZC_ZUTConsole_getHeight(void* console);
void ZC_ZUTConsole_setPosition(void* console, s32 x, s32 y);
s32 ZC_ZUTConsole_getPositionX(void* console);
void ZC_ZUTConsole_clear(void* console);
void ZC_ZUTConsole_scroll(void* console, s32 lines);
void ZC_ZUTConsole_scrollToLastLine(void* console);
void ZC_ZUTConsole_scrollToFirstLine(void* console);
s32 ZC_ZUTConsole_getUsedLine(void* console);
s32 ZC_ZUTConsole_getLineOffset(void* console);
void ZC_ZUTConsole_dumpToTerminal(void* console, u32 lines);
void* ZC_ZUTConsoleManager_getManager(void);
void ZC_ZUTConsoleManager_drawDirect(void* manager, s32 wait);
void* ZC_ZUTException_getManager(void);
void* ZC_ZUTException_getConsole(void);
void ZC_ZUTException_enterAllPad(void* manager);
void ZC_ZUTException_setPreUserCallback(ZCExceptionCallback callback);
void ZC_ZUTException_setPostUserCallback(ZCExceptionCallback callback);
void ZC_ZUTException_setMapFile(const char* path);
bool ZC_ZUTException_isEnablePad(void* manager);
bool ZC_ZUTException_readPad(void* manager, u32* trigger, u32* button);
void ZC_ZUTException_waitTime(s32 milliseconds);

// ---- display and system set-up
void* ZC_ZFWDisplay_createManager_0(void* heap, s32 xfbCount, s32 enableAlpha);
void ZC_ZFWDisplay_destroyManager(void);
void* ZC_ZFWDisplay_getManager(void);
void ZC_ZFWDisplay_setGamma(void* display, s32 gamma);
// Also restarts the display's frame count.
void ZC_ZFWDisplay_setFrameRate(void* display, u16 rate);
void ZC_ZFWDisplay_setFader(void* display, void* fader);
// The colour packed as red << 24 | green << 16 | blue << 8 | alpha.
void ZC_ZFWDisplay_setClearColor(void* display, u32 color);
// True at once when the display has no fader.
bool ZC_ZFWDisplay_startFadeIn(void* display, s32 frames);
bool ZC_ZFWDisplay_startFadeOut(void* display, s32 frames);
void ZC_ZFWDisplay_clearEfb(void* display, GXColor color);
void ZC_ZFWSystem_setMaxStdHeap(s32 count);
void ZC_ZFWSystem_setSysHeapSize(u32 size);
void ZC_ZFWSystem_setFifoBufSize(u32 size);
void ZC_ZFWSystem_setAramAudioBufSize(u32 size);
void ZC_ZFWSystem_setAramGraphBufSize(u32 size);
void ZC_ZFWSystem_init(void);
void* ZC_ZFWSystem_getSystemHeap(void);
void* ZC_ZFWSystem_getRootHeap(void);
void* ZC_ZFWSystem_getSystemConsole(void);

// ---- files, archives and ARAM
void* ZC__ZKRGetResource(const char* path);
u32 ZC__ZKRReadResource(void* buffer, u32 size, const char* path, s32 expandSwitch);
void ZC__ZKRDetachResource(void* resource);
// -1 when the pointer is no loaded resource.
s32 ZC__ZKRGetResourceSize(const void* resource);
void* ZC__ZKRMountArchive(const char* path, s32 mountMode, void* heap, s32 direction);
void* ZC__ZKRGetResourceEntry_byName(u32 type, const char* name, void* archive);
void* ZC_ZKRAramArchive_new(void);
void ZC_ZKRAramArchive_delete(void* archive);
bool ZC__ZKRMountFixedAramArchive(void* archive, const char* path);
void ZC__ZKRUnmountFixedAramArchive(void* archive);
u32 ZC_ZKRAramArchive_getAramAddress_byName(void* archive, u32 type, const char* name);
void* ZC_ZKRAram_getAramHeap(void);
void ZC_ZKRAramHeap_dump(void* aramHeap);
void* ZC__ZKRAllocFromAram(u32 size);
void ZC__ZKRAramToMainRam_block(void* block, void* destination, u32 size);
void ZC__ZKRMainRamToAram_block(const void* source, void* block, u32 size);
// Loads a whole disc file into destination, or into a new block of the
// current heap when destination is null; null when it cannot be loaded.
void* ZC__ZKRDvdToMainRam_byName(const char* path, void* destination, s32 expandSwitch);
