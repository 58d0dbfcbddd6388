// The game's IRQ manager: hands retrace and pre-reset messages to its
// clients' queues. Its thread never runs on the PC, so it stays idle; the
// handlers are kept for the console path.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

#define IRQMGR_MSG_RETRACE 666
#define IRQMGR_MSG_PRENMI 669
#define IRQMGR_MSG_PRENMI450 671
#define IRQMGR_MSG_PRENMI480 672
#define IRQMGR_MSG_PRENMI500 673

// Messages the clients receive.
#define IRQ_CLIENT_RETRACE 1
#define IRQ_CLIENT_PRENMI450 3
#define IRQ_CLIENT_PRENMI 4

#define IRQMGR_THREAD_ID 9

struct irqmgr_client {
    irqmgr_client* next;
    OSMesgQueue* queue;
};

struct irqmgr {
    irqmgr_client* clients;
    s16 retrace_msg;
    s16 prenmi_msg;
    s16 prenmi450_msg;
    u8 reset_state;
    OSMesgQueue queue;
    OSMesg queue_slots[8];
    OSThread thread;
    OSTimer timer;
    OSTime reset_time;
    OSTime first_retrace_time;
};

extern irqmgr irqmgr_class;
extern u64 RetraceTime;
extern u32 RetraceCount;

void CreateIRQManager(void* stack, u32 stack_size, OSPri priority, u8 retrace_count);
void irqmgr_AddClient(irqmgr_client* client, OSMesgQueue* queue);
void irqmgr_HandleRetrace(void);
void irqmgr_HandlePRENMI(void);
void irqmgr_HandlePRENMI450(void);
void irqmgr_HandlePRENMI480(void);
void irqmgr_HandlePRENMI500(void);
void irqmgr_Main(void* arg);
