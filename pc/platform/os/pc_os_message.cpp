// Message queues: rings over the caller's slots that never block. A full
// ring drops the message, an empty one delivers nothing; callers that would
// have waited see an immediate failure instead.
#include "sdk/os.h"

#include <cstring>

void OSInitMessageQueue(OSMessageQueue* queue, OSMessage* slots, s32 capacity) {
    memset(&queue->queue_send, 0, sizeof queue->queue_send);
    memset(&queue->queue_receive, 0, sizeof queue->queue_receive);
    queue->msg_array = slots;
    queue->msg_count = capacity;
    queue->first_index = 0;
    queue->used_count = 0;
}

void osCreateMesgQueue(OSMesgQueue* queue, OSMesg* slots, s32 capacity) { OSInitMessageQueue(queue, slots, capacity); }

BOOL OSSendMessage(OSMessageQueue* queue, OSMessage msg, s32) {
    if (queue->msg_count <= 0 || queue->used_count >= queue->msg_count) return FALSE;
    const s32 slot = (queue->first_index + queue->used_count) % queue->msg_count;
    queue->msg_array[slot] = msg;
    queue->used_count++;
    return TRUE;
}

BOOL OSReceiveMessage(OSMessageQueue* queue, OSMessage* msg, s32) {
    if (queue->used_count <= 0 || queue->msg_count <= 0) return FALSE;
    if (msg) *msg = queue->msg_array[queue->first_index];
    queue->first_index = (queue->first_index + 1) % queue->msg_count;
    queue->used_count--;
    return TRUE;
}

s32 osSendMesg(OSMesgQueue* queue, OSMesg msg, s32 flags) { return OSSendMessage(queue, msg, flags) ? 0 : -1; }
s32 osRecvMesg(OSMesgQueue* queue, OSMesg* msg, s32 flags) { return OSReceiveMessage(queue, msg, flags) ? 0 : -1; }
