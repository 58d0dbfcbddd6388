// The lines the event controls write when they come and go, for runs that
// follow the day's events (verbose only).
#pragma once
#include "pc_main.h"

inline void aEvCtrl_log_made(int profile, int event) {
    pc_log("[PC] event: control %d made (event %d)\n", profile, event);
}
inline void aEvCtrl_log_removed(int profile) { pc_log("[PC] event: control %d removed\n", profile); }
