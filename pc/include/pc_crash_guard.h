// The crash guard of the main thread's game frame and display-list walk: a
// fault (SIGSEGV, SIGILL, SIGFPE) inside a guarded place jumps back to it, so
// the place drops the rest of its work and goes on. Faults anywhere else, or
// on another thread, end the program as they normally would.
//
// Use:
//     sigjmp_buf jb;
//     pc_crash_protection_init();
//     if (sigsetjmp(jb, 1) == 0) {
//         pc_crash_set_jmpbuf(&jb);
//         ... guarded work ...
//     } else {
//         ... report pc_crash_get_addr() / pc_crash_get_data_addr() ...
//     }
//     pc_crash_set_jmpbuf(nullptr);
#pragma once
#include "pc_types.h"

#include <csetjmp>
#include <csignal>

// The armed jump point, or null.
extern sigjmp_buf* volatile pc_active_jmpbuf;

// Installs the handlers once for the process.
void pc_crash_protection_init(void);
// Arms the guard for the calling thread, or disarms it with null.
void pc_crash_set_jmpbuf(sigjmp_buf* buf);
// Fault address of the last caught crash (low 32 bits), and the same address
// when it was a segmentation fault (else 0).
u32 pc_crash_get_addr(void);
u32 pc_crash_get_data_addr(void);
// Crashes caught since the program started.
u32 pc_crash_get_count(void);
// After a catch: gives back the interrupt lock when the interrupted code took
// it inside the guarded work, so other threads waiting on it (the audio
// producer) do not wait for ever.
void pc_crash_release_locks(void);

void pc_signal_handler(int sig, siginfo_t* info, void* context);
