// The interrupt lock: one process-wide mutex behind the console's
// interrupt-disable calls, so that the game's critical sections on the main
// thread and the port's audio producer thread exclude each other. Each
// thread's own flag says whether it holds the mutex, which makes the calls
// nest on one thread: only a change of state locks or unlocks.
#include "sdk/os.h"

#include <SDL.h>

#include <atomic>

static std::atomic<SDL_mutex*> intr_lock{nullptr};
static thread_local s32 intr_disabled = 0;

static SDL_mutex* lock_get(void) {
    SDL_mutex* m = intr_lock.load(std::memory_order_acquire);
    if (m) return m;
    SDL_mutex* made = SDL_CreateMutex();
    if (!made) return nullptr;
    SDL_mutex* expected = nullptr;
    if (!intr_lock.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        // Another thread created it first.
        SDL_DestroyMutex(made);
        return expected;
    }
    return made;
}

// Moves the calling thread to the wanted state; returns 1 when it did not
// hold the lock before the call.
static BOOL intr_set(s32 disabled) {
    const BOOL was_enabled = intr_disabled ? FALSE : TRUE;
    if (intr_disabled == disabled) return was_enabled;
    SDL_mutex* m = lock_get();
    if (!m) return was_enabled;
    if (disabled) {
        if (SDL_LockMutex(m) != 0) return was_enabled;
    } else {
        SDL_UnlockMutex(m);
    }
    intr_disabled = disabled;
    return was_enabled;
}

BOOL OSDisableInterrupts(void) { return intr_set(1); }
BOOL OSEnableInterrupts(void) { return intr_set(0); }
BOOL OSRestoreInterrupts(BOOL level) { return intr_set(level ? 0 : 1); }

void pc_os_interrupts_release(void) {
    if (intr_disabled) intr_set(0);
}

s32 pc_os_interrupts_held(void) { return intr_disabled ? 1 : 0; }
