// The game's tick sleeps over the console timer and message queue. The timer
// is never armed and a receive on an empty queue returns at once, so the game
// never sleeps; its waits are paced by the retrace hub instead.
#include "libcq/csleep.h"

#include "sdk/os.h"

void csleep(u64 ticks) {
    OSMesgQueue queue;
    OSMesg slot;
    OSTimer timer;
    osCreateMesgQueue(&queue, &slot, 1);
    osSetTimer(&timer, static_cast<OSTime>(ticks), 0, &queue, nullptr);
    osRecvMesg(&queue, nullptr, OS_MESG_BLOCK);
}

extern "C" int cq_usleep(unsigned int microseconds) {
    // 162,000,000 / 500,000 = 324 ticks per 8 microseconds.
    csleep((static_cast<u64>(microseconds) * (162000000u / 500000u)) >> 3);
    return 0;
}
