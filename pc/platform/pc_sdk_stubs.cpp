// SDK calls for hardware the PC does not have (expansion bus, handheld link,
// serial bus, machine-state register, module linking, framework threads,
// progressive video, sound mode) and the earlier console's debug and
// controller calls. Each gives a fixed, harmless answer so that the game's
// code runs unchanged and concludes the hardware is absent. Two pieces do
// real work: the fixed-point sine and cosine, and the statistics of the
// earlier console's arena allocator.
#include "sdk/ai.h"
#include "pc_sd_virtual.h"
#include "sdk/exi.h"
#include "sdk/gx_peek.h"
#include "sdk/hbx.h"
#include "sdk/os.h"
#include "sdk/si.h"
#include "sdk/vi.h"

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------- semaphores

// Never block: a wait on an empty semaphore returns at once.
void OSInitSemaphore(OSSemaphore* sem, s32 count) {
    memset(sem, 0, sizeof *sem);
    sem->count = count;
}

s32 OSWaitSemaphore(OSSemaphore* sem) {
    const s32 before = sem->count;
    if (before > 0) sem->count = before - 1;
    return before;
}

s32 OSSignalSemaphore(OSSemaphore* sem) {
    const s32 before = sem->count;
    sem->count = before + 1;
    return before;
}

// ---------------------------------------------------------------- OS

static OSContext s_context;
static s32 os_sound_mode = 1;

OSContext* OSGetCurrentContext(void) { return &s_context; }
u8 OSGetLanguage(void) { return 0; }
s32 OSGetEuRgb60Mode(void) { return 0; }
u16 OSGetFontEncode(void) { return 0; }
u32 OSGetProgressiveMode(void) { return 0; }
void OSSetProgressiveMode(u32) {}
u32 OSGetSoundMode(void) { return static_cast<u32>(os_sound_mode); }
void OSSetSoundMode(u32 mode) { os_sound_mode = mode ? 1 : 0; }
void OSProtectRange(u32, void*, u32, u32) {}
OSErrorHandler OSSetErrorHandler(OSError, OSErrorHandler) { return nullptr; }
void OSReportEnable(void) {}
// The game's modules are part of the program: nothing to link.
BOOL OSLink(void*, void*) { return TRUE; }
BOOL OSUnlink(void*) { return TRUE; }

// Framework threads are never created; their work finishes inside the call
// that orders it.
BOOL OSCreateThread(OSThread*, void* (*)(void*), void*, void*, u32, OSPriority, u16) { return FALSE; }
void OSCancelThread(OSThread*) {}
void OSDetachThread(OSThread*) {}
void OSYieldThread(void) {}
void OSFillFPUContext(OSContext*) {}
s32 OSResumeThread(OSThread*) { return 0; }
s32 OSSuspendThread(OSThread*) { return 0; }
BOOL OSIsThreadTerminated(OSThread*) { return TRUE; }
BOOL OSEnableScheduler(void) { return 0; }
s32 OSCheckActiveThreads(void) { return 0; }

void OSInitAlarm(void) {}
void OSCreateAlarm(OSAlarm* alarm) {
    if (alarm) memset(alarm, 0, sizeof *alarm);
}
void OSSetAlarm(OSAlarm*, OSTime, OSAlarmHandler) {}
void OSCancelAlarm(OSAlarm*) {}

void OSInitMutex(OSMutex* mutex) { mutex->lock = 0; }
void OSLockMutex(OSMutex* mutex) { mutex->lock = 1; }
void OSUnlockMutex(OSMutex* mutex) { mutex->lock = 0; }

u32 PPCMfmsr(void) { return 0; }
void PPCMtmsr(u32) {}
void PPCSync(void) {}

s32 __abs(s32 value) {
    // Through unsigned arithmetic so that the most negative value does not
    // overflow (it comes back unchanged, as a two's-complement abs gives).
    const u32 u = static_cast<u32>(value);
    return static_cast<s32>(value < 0 ? 0u - u : u);
}

// ---------------------------------------------------------------- VI and GX

// Stands in for the console's external frame buffer: 640 x 480 16-bit pixels.
static u16 s_frame_buffer[640 * 480];

void* VIGetCurrentFrameBuffer(void) { return s_frame_buffer; }
void* VIGetNextFrameBuffer(void) { return s_frame_buffer; }
void VIConfigurePan(u16, u16, u16, u16) {}

void GXPeekARGB(u16, u16, u32* color) {
    if (color) *color = 0;
}

// ---------------------------------------------------------------- buses

u32 SIProbe(s32 channel) { return channel == 0 ? SI_GC_CONTROLLER : SI_ERROR_NO_RESPONSE; }

void AIReset(void) {}
BOOL AICheckInit(void) { return TRUE; }

void EXIInit(void) {}
BOOL EXILock(s32, u32, EXICallback) { return TRUE; }
BOOL EXIUnlock(s32) { return TRUE; }
BOOL EXISelect(s32, u32, u32) { return TRUE; }
BOOL EXIDeselect(s32) { return TRUE; }
BOOL EXIAttach(s32, EXICallback) { return TRUE; }
BOOL EXIDetach(s32) { return TRUE; }
// Only the virtual SD card (the `sd_card_image` setting) answers a probe.
s32 EXIProbeEx(s32 channel) { return pc_sd_virtual_probe(channel); }
s32 EXISelectSD(s32) { return 0; }
s32 EXIImmEx(s32, void*, s32, u32) { return 0; }

void HBXInit(void) {}
s32 HBXGetStatus(s32, u8*) { return -1; }
s32 HBXGetProcessStatus(s32) { return -1; }
s32 HBXRead(s32, void*, u8*) { return -1; }
s32 HBXWrite(s32, const void*, u8*) { return -1; }
s32 HBXReset(s32, u8*) { return -1; }
s32 HBXJoyBoot(s32, s32, s32, const u8*, s32, u8*) { return 1; }

// ---------------------------------------------------------------- earlier console

// Controllers are read through the pad layer, not the serial bus.
s32 osContInit(OSMesgQueue*, u8*, OSContStatus*) { return 0; }
s32 osContSetCh(u8) { return 0; }
s32 osContStartQuery(OSMesgQueue*) { return 0; }
void osContGetQuery(OSContStatus*) {}
s32 osContStartReadData(OSMesgQueue*) { return 0; }
void osContGetReadData(OSContPad*) {}

// No timer is armed and no message is ever sent.
s32 osSetTimer(OSTimer*, OSTime, OSTime, OSMesgQueue*, OSMesg) { return 0; }

static struct {
    OSMesgQueue* queue;
    OSMesg msg;
    u32 retrace_count;
} s_vi_event;

void osViSetEvent(OSMesgQueue* queue, OSMesg msg, u32 retrace_count) {
    s_vi_event.queue = queue;
    s_vi_event.msg = msg;
    s_vi_event.retrace_count = retrace_count;
}
OSId osGetThreadId(OSThread*) { return 0; }
void osDestroyThread(OSThread*) {}
void osWritebackDCache(void*, s32) {}

// The game's debug prints are silent; OSReport is the route that prints.
void osSyncPrintf(const char*, ...) {}
s32 vaprintf(PrintCallback*, const char*, va_list) { return 0; }

s16 sins(u16 angle) { return static_cast<s16>(std::sin(angle * M_PI / 32768.0) * 32767.0); }
s16 coss(u16 angle) { return static_cast<s16>(std::cos(angle * M_PI / 32768.0) * 32767.0); }

static s32 s_malloc_initialised = 0;
static void* s_malloc_base = nullptr;
static u64 s_malloc_size = 0;

void MallocInit(void* base, u64 size) {
    s_malloc_base = base;
    s_malloc_size = size;
    s_malloc_initialised = 1;
}
void MallocCleanup(void) { s_malloc_initialised = 0; }
s32 MallocIsInitalized(void) { return s_malloc_initialised; }

void GetFreeArena(u64* max_free, u64* total_free, u64* total_alloc) {
    if (max_free) *max_free = s_malloc_size;
    if (total_free) *total_free = s_malloc_size;
    if (total_alloc) *total_alloc = 0;
}

void DisplayArena(void) {}
s32 CheckArena(void) { return 0; }
