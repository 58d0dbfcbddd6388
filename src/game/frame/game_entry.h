// The game entry: the first hot-start function of the boot loader. It
// readies the pad manager and the debug record, finishes the start of the
// game and runs the game-state loop on the main thread until the program
// ends.
#pragma once
#include "pc_types.h"

// The game's logical screen.
extern s32 ScreenWidth;
extern s32 ScreenHeight;

#define GRAPH_THREAD_ID 4
#define PADMGR_THREAD_ID 7
#define IRQMGR_STACK_SIZE 6144
#define PADMGR_STACK_SIZE 6144
#define GRAPH_STACK_SIZE 0x2400

// Called by start-up before the boot loader: makes `entry` the hot start.
void ac_entry(void);
// Never return: the process exits when the game-state loop ends.
void* entry(void);
void mainproc(void* arg);
