// The IRQ manager. On the PC its thread is created and never run, so no
// message ever reaches its queue; the handlers below are what the thread
// would do with them.
#include "irqmgr.h"

#include "graph.h"

#include <cstring>

irqmgr irqmgr_class;
u64 RetraceTime = 0;
u32 RetraceCount = 0;

static OSMesg msg_of(s32 value) { return reinterpret_cast<OSMesg>(static_cast<intptr_t>(value)); }

static void irqmgr_thread_entry(void* arg) { irqmgr_Main(arg); }

void CreateIRQManager(void* stack, u32 stack_size, OSPri priority, u8 retrace_count) {
    irqmgr& m = irqmgr_class;
    m.clients = nullptr;
    m.retrace_msg = IRQ_CLIENT_RETRACE;
    m.prenmi_msg = IRQ_CLIENT_PRENMI;
    m.prenmi450_msg = IRQ_CLIENT_PRENMI450;
    m.reset_state = 0;
    m.reset_time = 0;
    m.first_retrace_time = 0;
    osCreateMesgQueue(&m.queue, m.queue_slots, 8);
    osViSetEvent(&m.queue, msg_of(IRQMGR_MSG_RETRACE), retrace_count);
    osCreateThread2(&m.thread, IRQMGR_THREAD_ID, irqmgr_thread_entry, &m, stack, stack_size, priority);
    osStartThread(&m.thread);
}

void irqmgr_AddClient(irqmgr_client* client, OSMesgQueue* queue) {
    const BOOL level = OSDisableInterrupts();
    client->queue = queue;
    client->next = irqmgr_class.clients;
    irqmgr_class.clients = client;
    OSRestoreInterrupts(level);
}

// Posts to every client whose queue has room. The pre-reset message would be
// jammed to the front of a queue on the console; the message layer here has
// no jam, and the thread that would post it never runs, so it is sent to the
// back like the others.
static void send_to_clients(s16 message) {
    for (irqmgr_client* c = irqmgr_class.clients; c != nullptr; c = c->next) {
        OSMesgQueue* q = c->queue;
        if (q->used_count < q->msg_count) osSendMesg(q, msg_of(message), OS_MESG_NOBLOCK);
    }
}

void irqmgr_HandleRetrace(void) {
    const OSTime now = osGetTime();
    if (irqmgr_class.first_retrace_time == 0) {
        irqmgr_class.first_retrace_time = now;
    } else if (RetraceTime == 0) {
        RetraceTime = static_cast<u64>(now - irqmgr_class.first_retrace_time);
    }
    RetraceCount++;
    send_to_clients(irqmgr_class.retrace_msg);
}

void irqmgr_HandlePRENMI(void) {
    ResetStatus = 1;
    irqmgr_class.reset_state = 1;
    irqmgr_class.reset_time = osGetTime();
    osSetTimer(&irqmgr_class.timer, OSMillisecondsToTicks(50), 0, &irqmgr_class.queue, msg_of(IRQMGR_MSG_PRENMI450));
    send_to_clients(irqmgr_class.prenmi_msg);
}

void irqmgr_HandlePRENMI450(void) {
    ResetStatus = 2;
    irqmgr_class.reset_state = 2;
    // 6.25 ms.
    osSetTimer(&irqmgr_class.timer, OSMicrosecondsToTicks(6250), 0, &irqmgr_class.queue, msg_of(IRQMGR_MSG_PRENMI480));
    send_to_clients(irqmgr_class.prenmi450_msg);
}

void irqmgr_HandlePRENMI480(void) {
    osSetTimer(&irqmgr_class.timer, OSMicrosecondsToTicks(6250), 0, &irqmgr_class.queue, msg_of(IRQMGR_MSG_PRENMI500));
}

void irqmgr_HandlePRENMI500(void) {}

void irqmgr_Main(void*) {
    OSMesg msg;
    while (osRecvMesg(&irqmgr_class.queue, &msg, OS_MESG_BLOCK) == 0) {
        switch (static_cast<s32>(reinterpret_cast<intptr_t>(msg))) {
        case IRQMGR_MSG_RETRACE: irqmgr_HandleRetrace(); break;
        case IRQMGR_MSG_PRENMI: irqmgr_HandlePRENMI(); break;
        case IRQMGR_MSG_PRENMI450: irqmgr_HandlePRENMI450(); break;
        case IRQMGR_MSG_PRENMI480: irqmgr_HandlePRENMI480(); break;
        case IRQMGR_MSG_PRENMI500: irqmgr_HandlePRENMI500(); break;
        default: break;
        }
    }
}
