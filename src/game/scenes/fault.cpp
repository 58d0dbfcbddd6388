// Fault clients of the exception screen.
#include "fault.h"

#include "sdk/os.h"

#include <cstdarg>
#include <cstdio>

// Keeps a list of callbacks sorted by priority and runs them around the exception screen's crash
// report. fault_Init empties the list and registers the two hooks, so it has to run before clients
// are added. When a hook fires, fault_CallBackFunc walks the list from this_fault.first and runs
// the clients whose flags match that phase. Their text goes out through fault_Printf and is drawn
// by fault_DrawUpdate.
fault_class this_fault;

// The argument is a bit number, not a mask: 1 selects FAULT_FLAG_BEFORE (1 << 1 = 0x02) and 0
// selects FAULT_FLAG_AFTER (1 << 0 = 0x01).
static void my_PreExceptionCallback(u16, OSContext*, u32, u32) { fault_CallBackFunc(1); }
static void my_PostExceptionCallback(u16, OSContext*, u32, u32) { fault_CallBackFunc(0); }

void fault_Init(void) {
    this_fault.flags[0] = 0;
    this_fault.flags[1] = 0;
    this_fault.flags[2] = 1;
    this_fault.flags[3] = 0;
    this_fault.num_clients = 0;
    this_fault.first = nullptr;
    ZC_ZUTException_setPreUserCallback(my_PreExceptionCallback);
    ZC_ZUTException_setPostUserCallback(my_PostExceptionCallback);
}

// Links the caller's own fault_client into the list without copying it, so it must stay alive
// while listed. A null client or callback is ignored.
void fault_AddClientEx(fault_client* client, FaultCallback callback, void* user, u32 param, u8 priority, u8 flags) {
    if (client == nullptr || callback == nullptr) return;
    const BOOL level = OSDisableInterrupts();
    bool linked = false;
    fault_client* after = nullptr;  // the last client of at least this priority
    for (fault_client* c = this_fault.first; c != nullptr; c = c->next) {
        if (c == client) {
            linked = true;
            break;
        }
        // The walk goes on past lower priorities so that a client already listed anywhere is
        // found. With 5, 3, 1 listed, a new 3 goes behind the old 3, so equal priorities run in
        // the order they were added.
        if (c->priority >= priority) after = c;
    }
    if (!linked) {
        client->callback = callback;
        client->user = user;
        client->param = param;
        client->priority = priority;
        client->flags = flags;
        if (after == nullptr) {
            client->next = this_fault.first;
            this_fault.first = client;
        } else {
            client->next = after->next;
            after->next = client;
        }
        this_fault.num_clients++;
    }
    OSRestoreInterrupts(level);
    if (linked) {
        OSReport("\033[41;37mfault_AddClient: %08x は既にリスト中にある\n\033[m",
                 static_cast<u32>(reinterpret_cast<uintptr_t>(client)));
    }
}

void fault_AddClient(fault_client* client, FaultCallback callback, void* user, u32 param) {
    fault_AddClientEx(client, callback, user, param, 0, FAULT_FLAG_AFTER);
}

void fault_Printf(const char* fmt, ...) {
    void* console = ZC_ZUTException_getConsole();
    if (console == nullptr) return;
    va_list args;
    va_start(args, fmt);
    ZC_ZUTConsole_print_f_va(console, fmt, args);
    va_end(args);
}

void fault_DrawUpdate(void) {
    void* manager = ZC_ZUTConsoleManager_getManager();
    if (manager != nullptr) ZC_ZUTConsoleManager_drawDirect(manager, 1);
}

void fault_WaitTime(u32 milliseconds) { ZC_ZUTException_waitTime(static_cast<s32>(milliseconds)); }

s32 fault_ReadPad(u32* trigger, u32* button) {
    void* manager = ZC_ZUTException_getManager();
    // On -1 neither output is written, so the caller has to test the result before using them.
    if (manager == nullptr) return -1;
    ZC_ZUTException_readPad(manager, trigger, button);
    return 0;
}

void fault_CallBackFunc(s32 bit) {
    if (ZC_ZUTException_getConsole() == nullptr || ZC_ZUTConsoleManager_getManager() == nullptr ||
        ZC_ZUTException_getManager() == nullptr) {
        return;
    }
    s32 number = 0;
    for (fault_client* c = this_fault.first; c != nullptr; c = c->next) {
        if (c->callback == nullptr || (c->flags & (1u << bit)) == 0) continue;
        if ((c->flags & FAULT_FLAG_NO_LINE) == 0) {
            fault_Printf("---------------------------------------------\n");
            fault_DrawUpdate();
        }
        if ((c->flags & FAULT_FLAG_NO_HEADER) == 0) {
            // The total counts skipped clients too: with three listed and two printing headers in
            // this phase, they read 0/3 and 1/3.
            fault_Printf("CallBack (%d/%d) %08x %08x %08x\n", number, this_fault.num_clients,
                         static_cast<u32>(reinterpret_cast<uintptr_t>(c)),
                         static_cast<u32>(reinterpret_cast<uintptr_t>(c->user)), c->param);
            fault_DrawUpdate();
            number++;
        }
        c->callback(c->user, c->param);
        fault_DrawUpdate();
    }
    fault_DrawUpdate();
}

void _dbg_hungup(const char* file, s32 line) {
    char text[256];
    std::snprintf(text, sizeof(text), "*** HungUp in thread %d, [%s:%d] ***\n",
                  static_cast<s32>(osGetThreadId(nullptr)), file != nullptr ? file : "", line);
    OSReport("%s", text);
}
