// The debug registers and the debug-mode switch until the debug screen and
// the key check are built: every register 0 unless code writes it, the
// level stays 0.
#include "m_debug.h"

#include <cstring>

// The record exists from the start, so that code reading a register before
// the game entry made it reads 0.
static Debug_mode standin_debug_mode_record;
Debug_mode* debug_mode = &standin_debug_mode_record;

void new_Debug_mode(void) { std::memset(debug_mode, 0, sizeof(*debug_mode)); }
void Debug_mode_input(void*) {}
void Debug_mode_output(Graph*) {}

s32 zurumode_flag = 0;
void zurumode_init(void) { zurumode_flag = 0; }
void zurumode_cleanup(void) { zurumode_flag = 0; }
