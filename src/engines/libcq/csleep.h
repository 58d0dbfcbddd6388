// The game's tick sleeps. Game threads are emulated and the game waits frame
// by frame through the retrace hub, so these sleeps return at once.
//
// The game's usleep is its own function (cq_usleep) rather than a replacement
// of the C library's: the port's real threads (audio, loaders, network) must
// keep sleeping for real. Game sources that include this header get the game's
// version under its usual name; every other source keeps the system's.
#pragma once
#include "pc_types.h"

// Sleeps for the given console ticks: a one-shot timer that is never armed
// posts to a private queue, and the receive on the empty queue returns at once.
void csleep(u64 ticks);

// microseconds * 40.5 ticks (the bus clock over 4,000,000), then csleep.
extern "C" int cq_usleep(unsigned int microseconds);

#ifdef usleep
#undef usleep
#endif
#define usleep(microseconds) cq_usleep(microseconds)
