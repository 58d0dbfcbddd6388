// Whether the X server a display name points at answers a connection, asked
// with a time limit: SDL's connect (XOpenDisplay) waits for ever on a server
// that takes the connection and never replies.
#pragma once
#include "pc_types.h"

enum PCXAnswer : s32 {
    PC_X_ANSWERS,  // its whole reply came (also to refuse us), or it closed: a connect will not hang
    PC_X_ABSENT,   // nothing listens there: a connect fails at once
    PC_X_SILENT,   // connected, or still waiting to, and no whole reply in time
};

// The display number of a display on this machine (":N", ":N.S",
// "unix:N.S"), or -1 for any other name (another host, a malformed one).
s32 pc_x_local_display(const char* display);
// Connects to a server's socket (`abstract`: the name in the abstract
// namespace, as Xlib tries first) and sends the connection's opening; how it
// answered within timeout_ms (its reply's header and the length it announces).
PCXAnswer pc_x_probe_socket(const char* path, bool abstract, s32 timeout_ms);
// The server of a local display name, over its abstract socket or its
// socket file; PC_X_ANSWERS for a name that is not local (not asked).
PCXAnswer pc_x_probe_display(const char* display, s32 timeout_ms);
