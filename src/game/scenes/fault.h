// The fault clients: callbacks that the framework's exception screen runs
// before and after it shows a crash report, highest priority first, and the
// report of a broken invariant of the frame loop.
#pragma once
#include "frame/boot_neighbours.h"

// Flag bits of a client.
#define FAULT_FLAG_AFTER 0x01      // run after the crash report
#define FAULT_FLAG_BEFORE 0x02     // run before it
#define FAULT_FLAG_NO_LINE 0x04    // no separator line
#define FAULT_FLAG_NO_HEADER 0x08  // no header line

struct fault_class {
    u8 flags[4];  // the third is 1 after set-up
    u8 num_clients;
    fault_client* first;
};
extern fault_class this_fault;

// Runs the clients whose flag bit `bit` is set (1 before the report, 0
// after), when the exception console, console manager and exception
// manager all exist.
void fault_CallBackFunc(s32 bit);
void _dbg_hungup(const char* file, s32 line);
