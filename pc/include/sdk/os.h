// The console's OS library on the PC: main-memory arena, clock and calendar,
// message queues, emulated threads, the interrupt lock, alarms, mutexes,
// semaphores, reports, plus the thread, message and timer calls of the
// maker's earlier console that the game still uses.
//
// Everything runs on the calling thread: message queues never block, game
// threads either run at once on the caller's thread or never, alarms never
// fire. The interrupt lock is the only part that guards against other threads.
#pragma once
#include "pc_types.h"

#include <cstdarg>

// ---------------------------------------------------------------- types

typedef s64 OSTime;
typedef s64 OSTick;
typedef s32 OSHeapHandle;
typedef s32 OSId;
typedef s32 OSPri;
typedef s32 OSPriority;

// Console timer: 40,500,000 ticks a second.
#define OS_TIMER_CLOCK 40500000LL
#define OSSecondsToTicks(s) ((OSTime)(s) * OS_TIMER_CLOCK)
#define OSMillisecondsToTicks(ms) ((OSTime)(ms) * (OS_TIMER_CLOCK / 1000))
#define OSMicrosecondsToTicks(us) ((OSTime)(us) * (OS_TIMER_CLOCK / 125000) / 8)
#define OSTicksToSeconds(t) ((t) / OS_TIMER_CLOCK)
#define OSTicksToMilliseconds(t) ((t) / (OS_TIMER_CLOCK / 1000))
#define OSTicksToMicroseconds(t) (((t) * 8) / (OS_TIMER_CLOCK / 125000))

// Size of console main memory (the arena).
#define PC_ARENA_SIZE 0x1800000u
// The first bytes of the arena stand for the console's low-memory area.
#define PC_ARENA_LOW_SIZE 0x3100u

typedef struct OSCalendarTime {
    s32 sec;   // 0-59 (60 for a leap second on the console, never here)
    s32 min;   // 0-59
    s32 hour;  // 0-23
    s32 mday;  // 1-31
    s32 mon;   // 0-11
    s32 year;
    s32 wday;  // 0 Sunday
    s32 yday;  // 0-365
    s32 msec;  // 0-999
    s32 usec;  // 0-999
} OSCalendarTime;

struct OSThread;

typedef struct OSThreadQueue {
    struct OSThread* head;
    struct OSThread* tail;
} OSThreadQueue;

// CPU register set of one thread: general, floating-point and paired-single
// registers plus the special registers. Only ever zero here.
typedef struct OSContext {
    u32 gpr[32];
    u32 cr;
    u32 lr;
    u32 ctr;
    u32 xer;
    f64 fpr[32];
    u32 fpscr_pad;
    u32 fpscr;
    u32 srr0;
    u32 srr1;
    u16 mode;
    u16 state;
    u32 gqr[8];
    u32 psf_pad;
    f64 psf[32];
} OSContext;

// A thread record. Callers own them; this layer only uses their addresses as
// keys, so the fields are never read.
typedef struct OSThread {
    OSContext context;
    u16 state;
    u16 attr;
    s32 suspend;
    s32 priority;
    s32 base;
    void* val;
    OSThreadQueue* queue;
    struct OSThread* link_next;
    struct OSThread* link_prev;
    OSThreadQueue queue_join;
    void* mutex;
    void* stack_base;
    void* stack_end;
} OSThread;

// One message: a pointer-sized value (64-bit slots on the PC).
typedef void* OSMessage;

typedef struct OSMessageQueue {
    OSThreadQueue queue_send;     // kept zero
    OSThreadQueue queue_receive;  // kept zero
    OSMessage* msg_array;
    s32 msg_count;    // capacity
    s32 first_index;  // oldest message
    s32 used_count;   // messages held
} OSMessageQueue;

#define OS_MESSAGE_NOBLOCK 0
#define OS_MESSAGE_BLOCK 1

typedef struct OSAlarm OSAlarm;
typedef void (*OSAlarmHandler)(OSAlarm* alarm, OSContext* context);
struct OSAlarm {
    OSAlarmHandler handler;
    u32 tag;
    OSTime fire;
    OSAlarm* prev;
    OSAlarm* next;
    OSTime period;
    OSTime start;
};

// Only the first word is used: 1 while "locked", 0 otherwise.
typedef struct OSMutex {
    s32 lock;
    s32 count;
    OSThread* thread;
    OSThreadQueue queue;
    struct OSMutex* link_next;
    struct OSMutex* link_prev;
} OSMutex;

typedef struct OSSemaphore {
    s32 count;
    OSThreadQueue queue;
} OSSemaphore;

typedef u16 OSError;
typedef void (*OSErrorHandler)(OSError error, OSContext* context, ...);

// ---------------------------------------------------------------- arena

// Bounds of console main memory: a 24 MiB block mapped below 4 GiB so that
// game data may keep arena pointers in 32-bit fields.
extern u8* pc_arena_base;
extern u8* pc_arena_end;

void OSInit(void);
void* OSGetArenaLo(void);
void* OSGetArenaHi(void);
void* OSSetArenaLo(void* lo);
void* OSSetArenaHi(void* hi);
// Zeroes [lo, hi): whole pages of the arena are given back to the system
// (they read as zero and cost nothing until touched), the rest is cleared.
void pc_os_arena_clear(void* lo, void* hi);
void* OSPhysicalToCached(u32 offset);
u32 OSGetPhysicalMemSize(void);
u32 OSGetConsoleType(void);
void* OSInitAlloc(void* lo, void* hi, s32 max_heaps);
void* OSAllocFromHeap(OSHeapHandle heap, u32 size);
void OSGetSaveRegion(void** start, void** end);

void DCFlushRange(void* addr, u32 length);
void DCTouchRange(void* addr, u32 length);
void DCStoreRange(void* addr, u32 length);
void DCInvalidateRange(void* addr, u32 length);
void DCFlushRangeNoSync(void* addr, u32 length);
void DCStoreRangeNoSync(void* addr, u32 length);
void DCZeroRange(void* addr, u32 length);

// ---------------------------------------------------------------- clock

OSTime OSGetTime(void);
OSTick OSGetTick(void);
OSTime osGetTime(void);
OSTime osGetCount(void);
void OSTicksToCalendarTime(OSTime ticks, OSCalendarTime* td);
OSTime OSCalendarTimeToTicks(const OSCalendarTime* td);
// Moves the console clock forward by whole seconds (ignored unless positive).
void pc_os_advance_clock(s32 seconds);

// ---------------------------------------------------------------- messages

void OSInitMessageQueue(OSMessageQueue* queue, OSMessage* slots, s32 capacity);
BOOL OSSendMessage(OSMessageQueue* queue, OSMessage msg, s32 flags);
BOOL OSReceiveMessage(OSMessageQueue* queue, OSMessage* msg, s32 flags);

// ---------------------------------------------------------------- threads

OSThread* OSGetCurrentThread(void);
void* OSGetStackPointer(void);
OSContext* OSGetCurrentContext(void);

// Framework threads: none is ever created or run.
BOOL OSCreateThread(OSThread* thread, void* (*entry)(void*), void* arg, void* stack, u32 stack_size,
                    OSPriority priority, u16 attributes);
void OSCancelThread(OSThread* thread);
void OSDetachThread(OSThread* thread);
void OSYieldThread(void);
void OSFillFPUContext(OSContext* context);
s32 OSResumeThread(OSThread* thread);
s32 OSSuspendThread(OSThread* thread);
BOOL OSIsThreadTerminated(OSThread* thread);
BOOL OSEnableScheduler(void);
s32 OSCheckActiveThreads(void);

// ---------------------------------------------------------------- interrupts

BOOL OSDisableInterrupts(void);
BOOL OSEnableInterrupts(void);
BOOL OSRestoreInterrupts(BOOL level);
// The calling thread lets go of the interrupt lock if it holds it.
void pc_os_interrupts_release(void);

// ---------------------------------------------------------------- alarms, mutexes, semaphores

void OSCreateAlarm(OSAlarm* alarm);
void OSInitAlarm(void);
void OSSetAlarm(OSAlarm* alarm, OSTime tick, OSAlarmHandler handler);
void OSCancelAlarm(OSAlarm* alarm);

void OSInitMutex(OSMutex* mutex);
void OSLockMutex(OSMutex* mutex);
void OSUnlockMutex(OSMutex* mutex);

void OSInitSemaphore(OSSemaphore* sem, s32 count);
s32 OSWaitSemaphore(OSSemaphore* sem);
s32 OSSignalSemaphore(OSSemaphore* sem);

// ---------------------------------------------------------------- system

u32 OSGetResetSwitchState(void);
u32 OSGetResetCode(void);
void OSResetSystem(s32 reset, u32 reset_code, BOOL force_menu);
void OSChangeBootMode(u32 mode);
void ReconfigBATs(void);
void OSSetStringTable(const void* table);
void __osInitialize_common(void);

u32 OSGetConsoleSimulatedMemSize(void);
u8 OSGetLanguage(void);
s32 OSGetEuRgb60Mode(void);
u16 OSGetFontEncode(void);
u32 OSGetProgressiveMode(void);
void OSSetProgressiveMode(u32 mode);
u32 OSGetSoundMode(void);
void OSSetSoundMode(u32 mode);
void OSProtectRange(u32 channel, void* addr, u32 length, u32 control);
OSErrorHandler OSSetErrorHandler(OSError error, OSErrorHandler handler);
BOOL OSLink(void* module, void* bss);
BOOL OSUnlink(void* module);

// ---------------------------------------------------------------- reports

// Formatted report to standard output, only in verbose runs.
void OSReport(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void OSReportEnable(void);
void OSReportDisable(void);
// Reports the message on standard error and returns: the program goes on.
void OSPanic(const char* file, s32 line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// ---------------------------------------------------------------- CPU

u32 PPCMfmsr(void);
void PPCMtmsr(u32 value);
void PPCSync(void);
s32 __abs(s32 value);

// ---------------------------------------------------------------- earlier console

typedef OSMessageQueue OSMesgQueue;
typedef OSMessage OSMesg;

#define OS_MESG_NOBLOCK 0
#define OS_MESG_BLOCK 1

// A timer record of the earlier console; never armed here.
typedef struct OSTimer {
    struct OSTimer* next;
    struct OSTimer* prev;
    OSTime interval;
    OSTime value;
    OSMesgQueue* queue;
    OSMesg msg;
} OSTimer;

typedef struct OSContStatus {
    u16 type;
    u8 status;
    u8 err_no;
} OSContStatus;

typedef struct OSContPad {
    u16 button;
    s8 stick_x;
    s8 stick_y;
    u8 err_no;
} OSContPad;

void osCreateMesgQueue(OSMesgQueue* queue, OSMesg* slots, s32 capacity);
// 0 on success, -1 when the ring is full (send) or empty (receive).
s32 osSendMesg(OSMesgQueue* queue, OSMesg msg, s32 flags);
s32 osRecvMesg(OSMesgQueue* queue, OSMesg* msg, s32 flags);

// Only the thread ids below run (at once, on the thread that starts them);
// every other game thread is recorded and never runs.
#define PC_OS_THREAD_ID_RELOAD 14
#define PC_OS_THREAD_ID_SDCARD 15

void osCreateThread2(OSThread* thread, OSId id, void (*entry)(void*), void* arg, void* stack, u32 stack_size,
                     OSPri priority);
void osStartThread(OSThread* thread);
s32 osIsTerminatedThread(OSThread* thread);
void osSetThreadPri(OSThread* thread, OSPri priority);
OSId osGetThreadId(OSThread* thread);
void osDestroyThread(OSThread* thread);
void osShutdownStart(s32 flag);

s32 osSetTimer(OSTimer* timer, OSTime countdown, OSTime interval, OSMesgQueue* queue, OSMesg msg);
// Registers a queue for a message every few retraces; only recorded, no
// retrace ever posts to it.
void osViSetEvent(OSMesgQueue* queue, OSMesg msg, u32 retrace_count);
void osWritebackDCache(void* addr, s32 length);
void osSyncPrintf(const char* fmt, ...);

s32 osContInit(OSMesgQueue* queue, u8* pattern, OSContStatus* status);
s32 osContSetCh(u8 channels);
s32 osContStartQuery(OSMesgQueue* queue);
void osContGetQuery(OSContStatus* status);
s32 osContStartReadData(OSMesgQueue* queue);
void osContGetReadData(OSContPad* pads);

// Sleeps the game for the given time; in frame-driven audio runs the sound
// of that time is rendered instead.
void msleep(u32 milliseconds);

// Formatting route of the game's debug printers: formats nothing here.
typedef void* (*PrintCallback)(void* arg, const char* text, size_t length);
s32 vaprintf(PrintCallback* out, const char* fmt, va_list args);

// 16-bit fixed-point sine and cosine: 65,536 to the turn, scaled by 32,767.
s16 sins(u16 angle);
s16 coss(u16 angle);

// Statistics of the earlier console's arena allocator.
void MallocInit(void* base, u64 size);
void MallocCleanup(void);
s32 MallocIsInitalized(void);
void GetFreeArena(u64* max_free, u64* total_free, u64* total_alloc);
void DisplayArena(void);
s32 CheckArena(void);
