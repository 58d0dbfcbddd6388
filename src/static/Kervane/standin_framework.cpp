// The framework's set-up, display and game wrappers while they are not built:
// a frame starts the GX frame and ends at the retrace hub; files load whole
// without expansion; system-heap blocks come from the host; no archive
// mounts. Weak, so the framework's own definitions replace them.
#include "Kervane/kervwrap.h"
#include "Kervane/ZCWrap.h"
#include "pc_gfx.h"
#include "sdk/vi.h"
#include "game/boot_neighbours.h"
#include "sdk/dvd.h"
#include "game/game_neighbours.h"
#include "Kervane/ZKernel/ZKRHeap.h"

#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>

#define STANDIN __attribute__((weak))

STANDIN void pc_zfw_prepare_system_font(void) {}

STANDIN void ZW_BeginFrame(void) { pc_gx_begin_frame(); }

STANDIN void ZW_EndFrame(void) { VIWaitForRetrace(); }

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
STANDIN bool ZC_ZFWDisplay_startFadeIn(void*, s32) { return true; }
STANDIN void* ZC_ZUTDbPrint_getManager(void) { return nullptr; }
STANDIN void ZC_ZUTDbPrint_setVisible(void*, s32) {}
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
STANDIN void ZC_ZUTProcBar_setVisible(void*, s32) {}
STANDIN void ZC_ZUTProcBar_setVisibleHeapBar(void*, s32) {}
