// Plain-function doors into the framework's classes: each converts its
// arguments, calls one operation and hands the result back.
#include "Kervane/ZCWrap.h"

#include <new>

#include "Kervane/ZKernel/ZFWDisplay.h"
#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramArchive.h"
#include "Kervane/ZKernel/ZKRAramBlock.h"
#include "Kervane/ZKernel/ZKRAramHeap.h"
#include "Kervane/ZKernel/ZKRArchive.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "Kervane/ZUtility/ZUTAssertion.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "Kervane/ZUtility/ZUTFader.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/ZUtility/ZUTProcBar.h"
#include "Kervane/ZUtility/ZUTVideo.h"

namespace {

// static_cast from void* checks nothing and adjusts no address, so the handle must have come from
// a pointer of the very class named here. A console passed as a heap would compile and then be
// used as one.
ZKRHeap* heap_of(void* heap) { return static_cast<ZKRHeap*>(heap); }
ZUTConsole* console_of(void* console) { return static_cast<ZUTConsole*>(console); }
ZFWDisplay* display_of(void* display) { return static_cast<ZFWDisplay*>(display); }

}  // namespace

// ---- objects and managers

void* ZC_ZUTFader_new(s32 x, s32 y, s32 width, s32 height, const GXColor* color) {
    // A null colour gives a fill of zero in all four channels, so the colour is optional for the
    // caller; otherwise it is copied into a TColor before the fader is built.
    const ZUtility::TColor fill = color != nullptr ? ZUtility::TColor(*color) : ZUtility::TColor(0, 0, 0, 0);
    // The nothrow form yields null when no memory is left and then runs no constructor, so the
    // caller must test the handle before using it.
    return new (std::nothrow) ZUTFader(x, y, width, height, fill);
}

// Deleting null does nothing, which is why this needs no null test of its own. The cast picks the
// destructor, so only a handle from ZC_ZUTFader_new belongs here.
void ZC_ZUTFader_delete(void* fader) { delete static_cast<ZUTFader*>(fader); }

void* ZC_Z2DOrthoGraph_new(void) { return new (std::nothrow) Z2DOrthoGraph(); }

void ZC_Z2DOrthoGraph_delete(void* port) { delete static_cast<Z2DOrthoGraph*>(port); }

// The manager is handed on as it is, null included; the setter below ignores a null handle, so the
// two calls can be chained without a test between them.
void* ZC_ZUTDbPrint_getManager(void) { return ZUTDbPrint::getManager(); }

void ZC_ZUTDbPrint_setVisible(void* print, s32 visible) {
    // Comparing with zero keeps values such as 2 or -1 true whatever the width of the integer.
    if (print != nullptr) static_cast<ZUTDbPrint*>(print)->setVisible(visible != 0);
}

void* ZC_ZUTVideo_getManager(void) { return ZUTVideo::getManager(); }

void ZC_ZUTVideo_setRenderMode(void* video, const GXRenderModeObj* mode) {
    if (video != nullptr) static_cast<ZUTVideo*>(video)->setRenderMode(mode);
}

// Without a video manager the width reads as 0, so a caller that divides by it or sizes a buffer
// from it has to test for that first.
u16 ZC_ZUTVideo_getFbWidth(void* video) { return video != nullptr ? static_cast<ZUTVideo*>(video)->getFbWidth() : 0; }

u16 ZC_ZUTVideo_getEfbHeight(void* video) {
    return video != nullptr ? static_cast<ZUTVideo*>(video)->getEfbHeight() : 0;
}

void* ZC_ZUTProcBar_getManager(void) { return ZUTProcBar::getManager(); }

void ZC_ZUTProcBar_setVisible(void* bars, s32 visible) {
    if (bars != nullptr) static_cast<ZUTProcBar*>(bars)->setVisible(visible != 0);
}

void ZC_ZUTProcBar_setVisibleHeapBar(void* bars, s32 visible) {
    if (bars != nullptr) static_cast<ZUTProcBar*>(bars)->setVisibleHeapBar(visible != 0);
}

void ZC_ZUTAssertion_changeDevice(u32 device) { ZUTAssertion::changeDevice(static_cast<int>(device)); }

void ZC_ZUTAssertion_changeDisplayTime(u32 time) { ZUTAssertion::changeDisplayTime(static_cast<int>(time)); }

// ---- heaps

// A null heap means the current heap, as the framework's own allocation does.
void* ZC_ZKRHeap_alloc(void* heap, u32 size, s32 alignment) { return ZKRHeap::alloc(size, alignment, heap_of(heap)); }

// Null is an error here and gives -1, unlike in the alloc and free calls around it, where a null
// heap has a meaning of its own.
s32 ZC_ZKRHeap_resize(void* heap, void* block, u32 size) {
    return heap != nullptr ? heap_of(heap)->resize(block, size) : -1;
}

// A null heap means the heap that holds the block.
void ZC_ZKRHeap_free(void* heap, void* block) { ZKRHeap::free(block, heap_of(heap)); }

// The && stops at a null heap, so no call is made and the answer is false.
bool ZC_ZKRHeap_dump(void* heap) { return heap != nullptr && heap_of(heap)->dump(); }

// A missing heap reports 0 free bytes, the same answer as a full one. ZC_ZKRHeap_getSize uses -1
// instead, which keeps a missing heap apart from a block of size 0.
s32 ZC_ZKRHeap_getFreeSize(void* heap) { return heap != nullptr ? heap_of(heap)->getFreeSize() : 0; }

s32 ZC_ZKRHeap_getTotalFreeSize(void* heap) { return heap != nullptr ? heap_of(heap)->getTotalFreeSize() : 0; }

s32 ZC_ZKRHeap_getSize(void* heap, void* block) { return heap != nullptr ? heap_of(heap)->getSize(block) : -1; }

void* ZC__ZKRGetSystemHeap(void) { return ZKRGetSystemHeap(); }

// The call goes through the ZKRHeap base, so the handle is read as a ZKRHeap and is never cast to
// ZKRExpHeap.
void ZC_ZKRExpHeap_changeGroupID(void* heap, u8 group) {
    if (heap != nullptr) heap_of(heap)->changeGroupID(group);
}

// ---- game pads and consoles

void ZC_ZUTGamePad_read(void) { ZUTGamePad::read(); }

void ZC_ZUTConsole_setOutput(void* console, u32 output) {
    if (console != nullptr) console_of(console)->setOutput(output);
}

// A missing console reports 0, the value of an output mask with no bit set.
u32 ZC_ZUTConsole_getOutput(void* console) { return console != nullptr ? console_of(console)->getOutput() : 0; }

void ZC_ZUTConsole_setVisible(void* console, s32 visible) {
    if (console != nullptr) console_of(console)->setVisible(visible != 0);
}

bool ZC_ZUTConsole_isVisible(void* console) { return console != nullptr && console_of(console)->isVisible(); }

void ZC_ZUTConsole_print(void* console, const char* text) {
    if (console != nullptr) console_of(console)->print(text);
}

// Starts the argument list, lends it to the va_list version below and ends it here. The null test
// sits in that version, so va_start and va_end stay paired even when the console is null.
void ZC_ZUTConsole_print_f(void* console, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ZC_ZUTConsole_print_f_va(console, format, args);
    va_end(args);
}

// The caller keeps ownership of args and must still call va_end. After a call that read from it
// the list's position is unspecified, so printing the same arguments twice takes a va_copy made
// beforehand.
void ZC_ZUTConsole_print_f_va(void* console, const char* format, va_list args) {
    if (console != nullptr) console_of(console)->print_f_va(format, args);
}

s32 ZC_ZUTConsole_getHeight(void* console) {
    return console != nullptr ? static_cast<s32>(console_of(console)->getHeight()) : 0;
}

void ZC_ZUTConsole_setPosition(void* console, s32 x, s32 y) {
    if (console != nullptr) console_of(console)->setPosition(x, y);
}

// A null console also gives 0, which is a valid position too, so the result cannot tell whether a
// console exists.
s32 ZC_ZUTConsole_getPositionX(void* console) { return console != nullptr ? console_of(console)->getPositionX() : 0; }

void ZC_ZUTConsole_clear(void* console) {
    if (console != nullptr) console_of(console)->clear();
}

void ZC_ZUTConsole_scroll(void* console, s32 lines) {
    if (console != nullptr) console_of(console)->scroll(lines);
}

void ZC_ZUTConsole_scrollToLastLine(void* console) {
    if (console != nullptr) console_of(console)->scrollToLastLine();
}

void ZC_ZUTConsole_scrollToFirstLine(void* console) {
    if (console != nullptr) console_of(console)->scrollToFirstLine();
}

s32 ZC_ZUTConsole_getUsedLine(void* console) { return console != nullptr ? console_of(console)->getUsedLine() : 0; }

s32 ZC_ZUTConsole_getLineOffset(void* console) {
    return console != nullptr ? console_of(console)->getLineOffset() : 0;
}

void ZC_ZUTConsole_dumpToTerminal(void* console, u32 lines) {
    if (console != nullptr) console_of(console)->dumpToTerminal(lines);
}

void* ZC_ZUTConsoleManager_getManager(void) { return ZUTConsoleManager::getManager(); }

void ZC_ZUTConsoleManager_drawDirect(void* manager, s32 wait) {
    if (manager != nullptr) static_cast<ZUTConsoleManager*>(manager)->drawDirect(wait != 0);
}

// ---- the crash screen

void* ZC_ZUTException_getManager(void) { return ZUTException::getManager(); }

// This goes to a static function, as do the callback, map file and wait calls below, so no manager
// handle is needed.
void* ZC_ZUTException_getConsole(void) { return ZUTException::getConsole(); }

void ZC_ZUTException_enterAllPad(void* manager) {
    if (manager != nullptr) static_cast<ZUTException*>(manager)->enterAllPad();
}

void ZC_ZUTException_setPreUserCallback(ZCExceptionCallback callback) { ZUTException::setPreUserCallback(callback); }

void ZC_ZUTException_setPostUserCallback(ZCExceptionCallback callback) { ZUTException::setPostUserCallback(callback); }

void ZC_ZUTException_setMapFile(const char* path) { ZUTException::setMapFile(path); }

bool ZC_ZUTException_isEnablePad(void* manager) {
    return manager != nullptr && static_cast<ZUTException*>(manager)->isEnablePad();
}

// With a null manager the result is false and neither trigger nor button is written, so the caller
// should give both a value beforehand or read them only after true.
bool ZC_ZUTException_readPad(void* manager, u32* trigger, u32* button) {
    return manager != nullptr && static_cast<ZUTException*>(manager)->readPad(trigger, button);
}

void ZC_ZUTException_waitTime(s32 milliseconds) { ZUTException::waitTime(milliseconds); }

// ---- display and system set-up

void* ZC_ZFWDisplay_createManager_0(void* heap, s32 xfbCount, s32 enableAlpha) {
    // The count is cast to the enum unchecked; the display's switches handle the single, double
    // and triple values and do nothing for others. No render mode is passed, because the display
    // reads the video manager's mode whenever it draws.
    return ZFWDisplay::createManager(heap_of(heap), static_cast<ZUTXfb::EXfbNumber>(xfbCount), enableAlpha != 0);
}

// Handles obtained earlier from ZC_ZFWDisplay_getManager dangle after this call, and the null
// tests in this file cannot catch them; fetch the handle again instead of keeping it.
void ZC_ZFWDisplay_destroyManager(void) { ZFWDisplay::destroyManager(); }

void* ZC_ZFWDisplay_getManager(void) { return ZFWDisplay::getManager(); }

void ZC_ZFWDisplay_setGamma(void* display, s32 gamma) {
    if (display != nullptr) display_of(display)->setGamma(static_cast<GXGamma>(gamma));
}

void ZC_ZFWDisplay_setFrameRate(void* display, u16 rate) {
    if (display != nullptr) display_of(display)->setFrameRate(rate);
}

// The display calls control on its fader in endRender and its destructor deletes none, so the
// fader stays the caller's and must live as long as it is set. Set another or null here before
// passing it to ZC_ZUTFader_delete.
void ZC_ZFWDisplay_setFader(void* display, void* fader) {
    if (display != nullptr) display_of(display)->setFader(static_cast<ZUTFader*>(fader));
}

void ZC_ZFWDisplay_setClearColor(void* display, u32 color) {
    // The packed word 0xFF000080, for example, is full red with an alpha of 128.
    if (display != nullptr) display_of(display)->setClearColor(ZUtility::TColor(color));
}

// A null display answers true, just as a display without a fader does, so a caller that repeats
// the request until it is accepted does not wait forever.
bool ZC_ZFWDisplay_startFadeIn(void* display, s32 frames) {
    return display == nullptr || display_of(display)->startFadeIn(frames);
}

bool ZC_ZFWDisplay_startFadeOut(void* display, s32 frames) {
    return display == nullptr || display_of(display)->startFadeOut(frames);
}

void ZC_ZFWDisplay_clearEfb(void* display, GXColor color) {
    if (display != nullptr) display_of(display)->clearEfb(color);
}

// These forward to static functions and take no handle. Nothing at this level checks in which
// order the setters and init are called.
void ZC_ZFWSystem_setMaxStdHeap(s32 count) { ZFWSystem::setMaxStdHeap(count); }
void ZC_ZFWSystem_setSysHeapSize(u32 size) { ZFWSystem::setSysHeapSize(size); }
void ZC_ZFWSystem_setFifoBufSize(u32 size) { ZFWSystem::setFifoBufSize(size); }
void ZC_ZFWSystem_setAramAudioBufSize(u32 size) { ZFWSystem::setAramAudioBufSize(size); }
void ZC_ZFWSystem_setAramGraphBufSize(u32 size) { ZFWSystem::setAramGraphBufSize(size); }
void ZC_ZFWSystem_init(void) { ZFWSystem::init(); }
void* ZC_ZFWSystem_getSystemHeap(void) { return ZFWSystem::getSystemHeap(); }
void* ZC_ZFWSystem_getRootHeap(void) { return ZFWSystem::getRootHeap(); }
void* ZC_ZFWSystem_getSystemConsole(void) { return ZFWSystem::getSystemConsole(); }

// ---- files, archives and ARAM

void* ZC__ZKRGetResource(const char* path) { return ZKRFileLoader::getGlbResource(path); }

// The cast lets any number through, so expandSwitch has to be a real ZKRExpandSwitch value.
u32 ZC__ZKRReadResource(void* buffer, u32 size, const char* path, s32 expandSwitch) {
    return ZKRFileLoader::readGlbResource(buffer, size, path, static_cast<ZKRExpandSwitch>(expandSwitch));
}

void ZC__ZKRDetachResource(void* resource) { ZKRFileLoader::detachResource(resource, nullptr); }

s32 ZC__ZKRGetResourceSize(const void* resource) { return ZKRFileLoader::getResSize(resource, nullptr); }

// A null heap is not filtered out here as it is in the member calls; it reaches mount as null.
// Both mode numbers are cast without a range check.
void* ZC__ZKRMountArchive(const char* path, s32 mountMode, void* heap, s32 direction) {
    return ZKRArchive::mount(path, static_cast<ZKRArchive::EMountMode>(mountMode), heap_of(heap),
                             static_cast<ZKRArchive::EMountDirection>(direction));
}

// The archive comes last here although it is the object the search runs on; a null archive gives
// null without looking at the name.
void* ZC__ZKRGetResourceEntry_byName(u32 type, const char* name, void* archive) {
    return archive != nullptr ? static_cast<ZKRArchive*>(archive)->findTypeResource(type, name) : nullptr;
}

// Building the object mounts nothing. The path is given later to ZC__ZKRMountFixedAramArchive,
// which works on this same object, so its lifetime and its mount are handled by separate pairs of
// calls.
void* ZC_ZKRAramArchive_new(void) { return new (std::nothrow) ZKRAramArchive(); }

void ZC_ZKRAramArchive_delete(void* archive) { delete static_cast<ZKRAramArchive*>(archive); }

// False covers both a null archive and a mount that failed, so the result of ZC_ZKRAramArchive_new
// can be passed in directly and one test is enough.
bool ZC__ZKRMountFixedAramArchive(void* archive, const char* path) {
    return archive != nullptr && ZKRMountFixedAramArchive(static_cast<ZKRAramArchive*>(archive), path);
}

void ZC__ZKRUnmountFixedAramArchive(void* archive) {
    if (archive != nullptr) ZKRUnmountFixedAramArchive(static_cast<ZKRAramArchive*>(archive));
}

// The result is a number in ARAM's own address space, not a pointer the processor can read
// through; 0 stands for a null archive.
u32 ZC_ZKRAramArchive_getAramAddress_byName(void* archive, u32 type, const char* name) {
    return archive != nullptr ? static_cast<ZKRAramArchive*>(archive)->getAramAddress(type, name) : 0;
}

void* ZC_ZKRAram_getAramHeap(void) { return ZKRAram::getAramHeap(); }

void ZC_ZKRAramHeap_dump(void* aramHeap) {
    if (aramHeap != nullptr) static_cast<ZKRAramHeap*>(aramHeap)->dump();
}

// The result is a block handle for the two copy functions below, not memory to read or write
// directly. Head selects the end of the ARAM heap the block is taken from.
void* ZC__ZKRAllocFromAram(u32 size) { return ZKRAllocFromAram(size, ZKRAramHeap::Head); }

void ZC__ZKRAramToMainRam_block(void* block, void* destination, u32 size) {
    // A null block copies nothing and leaves destination as it was. The function returns nothing,
    // so the caller has to test the block itself to know whether the data arrived.
    if (block == nullptr) return;
    ZKRAramToMainRam(static_cast<ZKRAramBlock*>(block), static_cast<u8*>(destination), size, 0,
                     ZKRExpandSwitch_NONDECOMPRESS);
}

void ZC__ZKRMainRamToAram_block(const void* source, void* block, u32 size) {
    if (block == nullptr) return;
    // The framework's parameter is not const, so the const is cast off just for the call.
    // NONDECOMPRESS moves the bytes as they are, in both directions.
    ZKRMainRamToAram(static_cast<u8*>(const_cast<void*>(source)), static_cast<ZKRAramBlock*>(block), size,
                     ZKRExpandSwitch_NONDECOMPRESS);
}

void* ZC__ZKRDvdToMainRam_byName(const char* path, void* destination, s32 expandSwitch) {
    // The allocation direction matters only when destination is null, since no block is made
    // otherwise. A block made that way is the caller's to release, for instance with
    // ZC_ZKRHeap_free and a null heap.
    return ZKRDvdRipper::loadToMainRAM(path, static_cast<u8*>(destination),
                                       static_cast<ZKRExpandSwitch>(expandSwitch), 0, nullptr,
                                       ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, 0, nullptr, nullptr);
}
