// Emulated game threads. Everything of the game runs on the main thread:
// the data-reload worker and the SD-card thread run their entry at once on
// the thread that starts them; every other game thread is recorded and never
// runs (the game entry drives the graph loop itself).
#include "sdk/os.h"

struct PCThreadSlot {
    OSThread* thread;  // key; the slot is free while null
    OSId id;
    void (*entry)(void*);
    void* arg;
};

static const s32 kThreadSlots = 16;
static PCThreadSlot pc_threads[kThreadSlots];
static OSThread current_thread;
// Stands in for a stack pointer for the callers that record one.
static u8 pc_fake_stack[256] __attribute__((aligned(32)));

static bool runs_at_once(OSId id) { return id == PC_OS_THREAD_ID_RELOAD || id == PC_OS_THREAD_ID_SDCARD; }

static PCThreadSlot* slot_of(OSThread* thread) {
    if (!thread) return nullptr;
    for (PCThreadSlot& s : pc_threads)
        if (s.thread == thread) return &s;
    return nullptr;
}

void osCreateThread2(OSThread* thread, OSId id, void (*entry)(void*), void* arg, void*, u32, OSPri) {
    if (!thread) return;
    PCThreadSlot* slot = slot_of(thread);
    if (!slot) {
        for (PCThreadSlot& s : pc_threads) {
            if (!s.thread) {
                slot = &s;
                break;
            }
        }
    }
    if (!slot) return;  // all slots taken: this thread never runs
    slot->thread = thread;
    slot->id = id;
    slot->entry = entry;
    slot->arg = arg;
}

void osStartThread(OSThread* thread) {
    PCThreadSlot* slot = slot_of(thread);
    if (!slot || !slot->entry || !runs_at_once(slot->id)) return;
    void (*entry)(void*) = slot->entry;
    // Cleared first: the thread counts as finished from the moment it starts,
    // and a second start does nothing.
    slot->entry = nullptr;
    entry(slot->arg);
}

s32 osIsTerminatedThread(OSThread* thread) {
    PCThreadSlot* slot = slot_of(thread);
    if (slot && slot->entry && runs_at_once(slot->id)) return 0;
    return 1;
}

void osSetThreadPri(OSThread*, OSPri) {}
OSThread* OSGetCurrentThread(void) { return &current_thread; }
void* OSGetStackPointer(void) { return pc_fake_stack + sizeof pc_fake_stack; }
