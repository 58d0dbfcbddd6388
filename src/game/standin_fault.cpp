// The exception screen's fault list and the disc-error screen's set-up, until
// they are built: clients are linked by priority, the screen is never shown,
// so no client runs and there is no pad to read. Weak, so the real
// definitions replace them.
#include "boot_neighbours.h"

#define STANDIN __attribute__((weak))

static fault_client* standin_fault_head = nullptr;

STANDIN void fault_Init(void) { standin_fault_head = nullptr; }

STANDIN void fault_AddClientEx(fault_client* client, FaultCallback callback, void* user, u32 param, u8 priority,
                               u8 flags) {
    if (client == nullptr || callback == nullptr) return;
    fault_client** link = &standin_fault_head;
    for (fault_client* c = standin_fault_head; c != nullptr; c = c->next) {
        if (c == client) return;
    }
    while (*link != nullptr && (*link)->priority >= priority) link = &(*link)->next;
    client->callback = callback;
    client->user = user;
    client->param = param;
    client->priority = priority;
    client->flags = flags;
    client->next = *link;
    *link = client;
}

STANDIN void fault_AddClient(fault_client* client, FaultCallback callback, void* user, u32 param) {
    fault_AddClientEx(client, callback, user, param, 0, 1);
}

STANDIN void fault_Printf(const char*, ...) {}
STANDIN void fault_DrawUpdate(void) {}
STANDIN void fault_WaitTime(u32) {}
STANDIN s32 fault_ReadPad(u32* trigger, u32* button) {
    if (trigger) *trigger = 0;
    if (button) *button = 0;
    return -1;
}

STANDIN void dvderr_init(void) {}
