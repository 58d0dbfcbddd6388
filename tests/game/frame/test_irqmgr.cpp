// The IRQ manager's handlers: what each client queue receives. Its thread
// never runs in this program, so these are the only way its work happens.
#include "frame/irqmgr.h"

#include "frame/graph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A message is pointer-sized but carries a small number, so the cast goes through intptr_t before
// narrowing to s32.
s32 message_value(OSMesg m) { return static_cast<s32>(reinterpret_cast<intptr_t>(m)); }

// Receives without blocking until the queue has nothing left, so the result is in arrival order
// and the queue is empty afterwards.
std::vector<s32> drain(OSMesgQueue* q) {
    std::vector<s32> got;
    OSMesg m;
    while (osRecvMesg(q, &m, OS_MESG_NOBLOCK) == 0) got.push_back(message_value(m));
    return got;
}

TEST(IrqManager, MessagesGoOnlyToClientQueuesWithRoom) {
    static u8 stack[256];
    // The stack is passed by its upper end because it grows downwards.
    CreateIRQManager(stack + sizeof stack, sizeof stack, 18, 1);

    OSMesgQueue roomy, full;
    OSMesg roomy_slots[8], full_slot[1];
    osCreateMesgQueue(&roomy, roomy_slots, 8);
    osCreateMesgQueue(&full, full_slot, 1);
    // Takes the only slot before the first handler runs, so each message for this client finds its
    // queue full.
    osSendMesg(&full, reinterpret_cast<OSMesg>(static_cast<intptr_t>(99)), OS_MESG_NOBLOCK);
    irqmgr_client a{}, b{};
    irqmgr_AddClient(&a, &roomy);
    irqmgr_AddClient(&b, &full);

    const u32 retraces = RetraceCount;
    irqmgr_HandleRetrace();
    irqmgr_HandleRetrace();
    EXPECT_EQ(RetraceCount, retraces + 2);

    irqmgr_HandlePRENMI();
    EXPECT_EQ(ResetStatus, 1);
    EXPECT_EQ(irqmgr_class.reset_state, 1);
    irqmgr_HandlePRENMI450();
    EXPECT_EQ(ResetStatus, 2);
    EXPECT_EQ(irqmgr_class.reset_state, 2);

    // Order counts as well as content: two retraces, then one message for each reset step.
    EXPECT_EQ(drain(&roomy), (std::vector<s32>{IRQ_CLIENT_RETRACE, IRQ_CLIENT_RETRACE, IRQ_CLIENT_PRENMI,
                                               IRQ_CLIENT_PRENMI450}));
    EXPECT_EQ(drain(&full), std::vector<s32>{99}) << "a full queue keeps what it had";
    EXPECT_EQ(drain(&irqmgr_class.queue), std::vector<s32>{}) << "the timers are never armed";
    ResetStatus = 0;
}

}  // namespace
