// Internal entry points of the OS layer, shared between its modules and
// reachable by the tests.
#pragma once
#include "pc_types.h"

// Restarts the console clock (every OSInit call).
void pc_os_clock_start(void);
// Ticks that `elapsed` counts of a counter running at `freq` a second stand
// for, without overflow however long the program runs.
s64 pc_os_ticks_from_counter(u64 elapsed, u64 freq);
// 1 on the thread that started the clock (the one running the frame loop).
s32 pc_os_on_main_thread(void);
// Ticks from 2000-01-01 00:00:00 local time to the clock's start.
s64 pc_os_epoch_offset_ticks(void);

// 1 when the calling thread holds the interrupt lock.
s32 pc_os_interrupts_held(void);
