// The crash guard: signal handlers for SIGSEGV, SIGILL and SIGFPE that jump
// back to the guarded place when the fault happened on the thread that armed
// the guard, and let every other fault end the program as usual.
#include "pc_crash_guard.h"

#include "pc_os_internal.h"
#include "sdk/os.h"

#include <SDL.h>

#include <atomic>

sigjmp_buf* volatile pc_active_jmpbuf = nullptr;
static volatile SDL_threadID pc_jmpbuf_thread = 0;
static volatile u32 pc_last_crash_addr = 0;
static volatile u32 pc_last_crash_data_addr = 0;
static std::atomic<u32> pc_crash_count{0};
static bool installed = false;
// Whether the arming thread held the interrupt lock when it armed the guard.
static s32 pc_jmpbuf_held_lock = 0;

static const int kGuardedSignals[] = {SIGSEGV, SIGILL, SIGFPE};

void pc_signal_handler(int sig, siginfo_t* info, void*) {
    sigjmp_buf* jb = pc_active_jmpbuf;
    if (jb != nullptr && SDL_ThreadID() == pc_jmpbuf_thread) {
        const u32 addr = static_cast<u32>(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr));
        pc_last_crash_addr = addr;
        pc_last_crash_data_addr = sig == SIGSEGV ? addr : 0;
        pc_crash_count.fetch_add(1, std::memory_order_relaxed);
        pc_active_jmpbuf = nullptr;
        siglongjmp(*jb, 1);
    }
    // Not ours to catch: the default action, so the program ends with the
    // signal's normal effect.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

void pc_crash_protection_init(void) {
    if (installed) return;
    installed = true;
    struct sigaction sa = {};
    sa.sa_sigaction = pc_signal_handler;
    sigemptyset(&sa.sa_mask);
    // SA_NODEFER keeps the signal deliverable after the jump back even when
    // a guarded place saved its jump point without the signal mask.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    for (int sig : kGuardedSignals) sigaction(sig, &sa, nullptr);
}

void pc_crash_set_jmpbuf(sigjmp_buf* buf) {
    if (buf != nullptr) {
        pc_jmpbuf_thread = SDL_ThreadID();
        pc_jmpbuf_held_lock = pc_os_interrupts_held();
    }
    pc_active_jmpbuf = buf;
}

u32 pc_crash_get_addr(void) { return pc_last_crash_addr; }
u32 pc_crash_get_data_addr(void) { return pc_last_crash_data_addr; }
u32 pc_crash_get_count(void) { return pc_crash_count.load(std::memory_order_relaxed); }

void pc_crash_release_locks(void) {
    // A lock taken inside the guarded work has no owner left to give it
    // back; one held from before the guard was armed stays with its owner.
    if (!pc_jmpbuf_held_lock && pc_os_interrupts_held()) pc_os_interrupts_release();
}
