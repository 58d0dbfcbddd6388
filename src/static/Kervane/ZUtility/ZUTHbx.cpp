// The link-cable manager (see ZUTHbx.h).
#include "Kervane/ZUtility/ZUTHbx.h"

#include "sdk/hbx.h"
#include "sdk/si.h"

#include <cstdint>
#include <cstring>
#include <new>

// Carries one command at a time per port from a request to an answer. A do method stores its
// arguments in the port's param record and send posts the command number to that port's one-slot
// queue. stepPort takes the number out, runs the matching handler, and repeats or sleeps across
// frames until the handler leaves a result and sets done. The result methods read that same
// record, so they can be polled between steps. create has to run first, because it sets up the
// queues and workers that the rest relies on.
ZUTHbx* ZUTHbx::sManager = nullptr;

namespace {

u32 sdk_probe(s32 port) { return SIProbe(port); }
s32 sdk_joy_boot(s32 port, s32 colour, s32 speed, const u8* program, s32 length, u8* status) {
    return HBXJoyBoot(port, colour, speed, program, length, status);
}
s32 sdk_reset(s32 port, u8* status) { return HBXReset(port, status); }
s32 sdk_read(s32 port, u8* buffer, u8* status) { return HBXRead(port, buffer, status); }
s32 sdk_write(s32 port, const u8* buffer, u8* status) { return HBXWrite(port, buffer, status); }
s32 sdk_get_status(s32 port, u8* status) { return HBXGetStatus(port, status); }
// The SDK reports no progress of a boot: the progress byte is left alone.
s32 sdk_process_status(s32 port, u8*) { return HBXGetProcessStatus(port); }

// The entries are matched by position. reset, get_status and process_status share one signature,
// so swapping two of them would still compile.
const ZUTHbxDevice kSdkDevice = {sdk_probe,      sdk_joy_boot,       sdk_reset, sdk_read, sdk_write,
                                 sdk_get_status, sdk_process_status, OSGetTime};
const ZUTHbxDevice* s_device = &kSdkDevice;

// How long a command may take in all, and how long an init probe waits for
// a handheld to answer.
constexpr u32 kCommandMs = 4000;
constexpr u32 kInitProbeMs = 1000;
// Sleeps are checked once per step, so these are minimum waits. At 50 ms, about 20 unanswered
// tries at most fit in the init probe's 1000 ms.
constexpr u32 kBusyRetryMs = 15;
constexpr u32 kNoResponseRetryMs = 50;

// Time comes from the installed device, so start and wake are comparable with it only while the
// same time base stays in place.
OSTime now() { return s_device->time(); }

// A non-zero next is what tells stepPort to run the command again. A handler that leaves it at 0
// has ended its command, and the callback follows.
void retry(ZUTHbxThreadVar* var, u32 ms) {
    var->next = var->command;
    var->sleep = static_cast<u32>(ZUTHbx_ms(ms));
}

// Each handler makes its command's one device call and says whether the
// command is done or tried again.
void hbxThread_JoyBoot(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = s_device->joy_boot(p->port, p->palette_colour, p->palette_speed, p->program,
                                   static_cast<s32>(p->program_length), &p->status);
    // done stays 0 through the retries, and the 1 or 3 kept in result is read later by the time
    // limit and by resultJoyBoot's progress.
    if (p->result == 1 || p->result == 3) {
        retry(var, kBusyRetryMs);
    } else {
        // 0 is a booted handheld; any other answer is a failed boot, which
        // the caller must see as such rather than as a boot still going on.
        p->done = 1;
    }
}

void hbxThread_InitProbe(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = static_cast<s32>(s_device->probe(p->port));
    // Measured from when the worker took the command, not from the send. The limit comes before
    // the answer is looked at, so a handheld that first answers at 1001 ms is still reported as no
    // response.
    if (now() - var->start > ZUTHbx_ms(kInitProbeMs)) {
        p->result = static_cast<s32>(ZUTHBX_PROBE_NO_RESPONSE);
        p->done = 1;
    } else if (static_cast<u32>(p->result) == ZUTHBX_PROBE_BUSY) {
        retry(var, kBusyRetryMs);
    } else if (static_cast<u32>(p->result) == ZUTHBX_PROBE_NO_RESPONSE) {
        retry(var, kNoResponseRetryMs);
    } else {
        p->done = 1;
    }
}

// Here no response is a final answer; a busy port is retried until stepPort's overall limit ends
// the command.
void hbxThread_Probe(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = static_cast<s32>(s_device->probe(p->port));
    if (static_cast<u32>(p->result) == ZUTHBX_PROBE_BUSY) {
        retry(var, kBusyRetryMs);
    } else {
        p->done = 1;
    }
}

void hbxThread_Reset(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = s_device->reset(p->port, &p->status);
    // One attempt, whatever the answer: a failure reaches the caller as a non-zero result with
    // done set.
    p->done = 1;
}

void hbxThread_Read(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = s_device->read(p->port, p->buffer, &p->status);
    p->done = 1;
}

void hbxThread_Write(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = s_device->write(p->port, p->buffer, &p->status);
    p->done = 1;
}

void hbxThread_GetStatus(ZUTHbxThreadVar* var) {
    ZUTHbxParam* p = var->param;
    p->result = s_device->get_status(p->port, &p->status);
    p->done = 1;
}

void hbxThread_Destroy(ZUTHbxThreadVar* var) { var->param->result = 0; }

}  // namespace

OSTime ZUTHbx_ms(u32 ms) { return static_cast<OSTime>(OS_TIMER_CLOCK / 1000) * ms; }

// The pointer is kept, not the table's contents, so an installed device must stay alive while it
// is in use.
void ZUTHbx_set_device(const ZUTHbxDevice* device) { s_device = device != nullptr ? device : &kSdkDevice; }
const ZUTHbxDevice* ZUTHbx_device(void) { return s_device; }

ZUTHbx* ZUTHbx::create(ZUTHbx* block) {
    if (block == nullptr) {
        void* mem = ::operator new(sizeof(ZUTHbx), std::align_val_t(32));
        std::memset(mem, 0, sizeof(ZUTHbx));
        block = static_cast<ZUTHbx*>(mem);
    }
    sManager = block;
    HBXInit();
    OSReport(":::HBX: Init()\n");
    for (s32 i = 0; i < ZUTHBX_PORTS; i++) {
        ZUTHbxParam* p = &block->mParam[i];
        // This also clears done, busy and abort, so a reused block starts clean. With no command
        // recorded, the result methods answer -1 until a worker takes one.
        std::memset(p, 0, sizeof *p);
        p->port = i;
        p->program = nullptr;
        p->program_length = 0;
        p->command = ZUTHBX_CMD_NONE;
        OSInitMessageQueue(&p->queue, &p->slot, 1);
        block->mWorker[i] = ZUTHbxWorker{};
        block->mWorker[i].var.param = p;
    }
    for (s32 i = 0; i < ZUTHBX_PORTS; i++) {
        OSReport(":::HBX: Create Thread %d\n", i);
        // The OS starts no thread here: `step` runs the worker instead.
        OSCreateThread(&block->mThread[i], nullptr, &block->mParam[i], block->mStack[i] + ZUTHBX_STACK_SIZE,
                       ZUTHBX_STACK_SIZE, 8, 0);
        OSResumeThread(&block->mThread[i]);
    }
    return block;
}

// The arguments must be in the record before this is called. done is cleared before posting so an
// old answer is not taken for the new one. The command field changes only when the worker takes
// the message: after a finished reset, a new read makes resultRead give -1 until the next step,
// then -2 or the result.
void ZUTHbx::send(s32 port, s32 command, ZUTHbxCallback callback, void* user) {
    ZUTHbxParam* p = &mParam[port];
    p->callback = callback;
    p->user = user;
    p->done = 0;
    OSSendMessage(&p->queue, reinterpret_cast<OSMessage>(static_cast<intptr_t>(command)), OS_MESSAGE_BLOCK);
}

void ZUTHbx::doJoyBoot(s32 port, s32 palette_colour, s32 palette_speed, const u8* program, u32 length,
                       ZUTHbxCallback callback, void* user) {
    // A port outside 0..3 is dropped silently: nothing is queued and the callback does not come.
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    ZUTHbxParam* p = &mParam[port];
    // The program is not copied here. It must stay valid until the boot ends, which can be many
    // frames later.
    p->program = program;
    p->program_length = length;
    p->palette_colour = palette_colour;
    p->palette_speed = palette_speed;
    send(port, ZUTHBX_CMD_JOYBOOT, callback, user);
}

void ZUTHbx::doInitProbe(s32 port, ZUTHbxCallback callback, void* user) {
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    send(port, ZUTHBX_CMD_INIT_PROBE, callback, user);
}

void ZUTHbx::doReset(s32 port, ZUTHbxCallback callback, void* user) {
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    send(port, ZUTHBX_CMD_RESET, callback, user);
}

void ZUTHbx::doRead(s32 port, u8* buffer, ZUTHbxCallback callback, void* user) {
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    // The caller's buffer is used when the worker runs, not now, so it must outlive the command.
    mParam[port].buffer = buffer;
    send(port, ZUTHBX_CMD_READ, callback, user);
}

void ZUTHbx::doWrite(s32 port, u8* buffer, ZUTHbxCallback callback, void* user) {
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    mParam[port].buffer = buffer;
    send(port, ZUTHBX_CMD_WRITE, callback, user);
}

void ZUTHbx::doGetStatus(s32 port, ZUTHbxCallback callback, void* user) {
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    send(port, ZUTHBX_CMD_GET_STATUS, callback, user);
}

s32 ZUTHbx::resultStatus(s32 port, s32 command, u8* status) {
    if (port < 0 || port >= ZUTHBX_PORTS) return -1;
    const ZUTHbxParam* p = &mParam[port];
    if (p->command != command) return -1;
    if (p->done != 1) return -2;
    // status is written only for result 0. Asking consumes nothing, so the same answer can be read
    // again until another command is sent.
    if (p->result == 0 && status != nullptr) *status = p->status;
    return p->result;
}

s32 ZUTHbx::resultReset(s32 port, u8* status) { return resultStatus(port, ZUTHBX_CMD_RESET, status); }
s32 ZUTHbx::resultRead(s32 port, u8* status) { return resultStatus(port, ZUTHBX_CMD_READ, status); }
s32 ZUTHbx::resultWrite(s32 port, u8* status) { return resultStatus(port, ZUTHBX_CMD_WRITE, status); }
s32 ZUTHbx::resultGetStatus(s32 port, u8* status) { return resultStatus(port, ZUTHBX_CMD_GET_STATUS, status); }

// Unlike its siblings, this returns 0 for any finished probe and puts the answer in type, even
// when that answer is no response. type must not be null.
s32 ZUTHbx::resultInitProbe(s32 port, u32* type) {
    if (port < 0 || port >= ZUTHBX_PORTS) return -1;
    const ZUTHbxParam* p = &mParam[port];
    if (p->command != ZUTHBX_CMD_INIT_PROBE) return -1;
    if (p->done != 1) {
        *type = 0;
        return -2;
    }
    *type = static_cast<u32>(p->result);
    return 0;
}

s32 ZUTHbx::resultJoyBoot(s32 port, u8* progress) {
    if (port < 0 || port >= ZUTHBX_PORTS) return -1;
    const ZUTHbxParam* p = &mParam[port];
    if (p->command != ZUTHBX_CMD_JOYBOOT) return -1;
    if (p->done != 1) {
        // 255 marks a boot whose last attempt answered 1; otherwise the device may fill in its own
        // figure. Once finished, 100 means booted and 0 failed.
        if (progress != nullptr) {
            if (p->result == 1) *progress = 255;
            else s_device->process_status(port, progress);
        }
        return -2;
    }
    if (progress != nullptr) *progress = p->result == 0 ? 100 : 0;
    return p->result;
}

void ZUTHbx::step() {
    for (s32 i = 0; i < ZUTHBX_PORTS; i++) stepPort(i);
}

// Runs the port's state machine until the queue is empty, the worker sleeps or the call budget is
// spent. A quick command can thus finish, and one sent from its callback can start, within a
// single step.
void ZUTHbx::stepPort(s32 port) {
    if (port < 0 || port >= ZUTHBX_PORTS) return;
    ZUTHbxWorker* w = &mWorker[port];
    ZUTHbxThreadVar* var = &w->var;
    ZUTHbxParam* p = &mParam[port];
    var->param = p;
    s32 calls = 0;
    for (;;) {
        switch (w->phase) {
            case ZUTHBX_WORKER_ENDED:
                return;
            case ZUTHBX_WORKER_IDLE: {
                OSMessage msg = nullptr;
                if (!OSReceiveMessage(&p->queue, &msg, OS_MESSAGE_NOBLOCK)) {
                    p->busy = 0;
                    return;
                }
                p->busy = 1;
                p->result = 0;
                p->command = static_cast<s32>(reinterpret_cast<intptr_t>(msg));
                var->command = p->command;
                var->start = now();
                var->next = 0;
                var->sleep = 0;
                // The worker ends for good, without a callback: later steps return at once and
                // leave any queued command untaken.
                if (var->command == ZUTHBX_CMD_DESTROY) {
                    hbxThread_Destroy(var);
                    p->done = 1;
                    w->phase = ZUTHBX_WORKER_ENDED;
                    return;
                }
                w->phase = ZUTHBX_WORKER_ATTEMPT;
                break;
            }
            case ZUTHBX_WORKER_SLEEP:
                if (now() < w->wake) return;
                w->phase = ZUTHBX_WORKER_ATTEMPT;
                break;
            default: {
                // Checked before an attempt, so a sleeping command notices it on waking. The
                // command is dropped with done still 0 and no callback.
                if (p->abort != 0) {
                    w->phase = ZUTHBX_WORKER_IDLE;
                    break;
                }
                // start is not renewed by retries. A boot refused at 3990 ms sleeps 15 ms, wakes
                // at 4005 ms and is ended here without another device call.
                if (now() - var->start > ZUTHbx_ms(kCommandMs)) {
                    // Out of time: ended without the callback (a boot the
                    // handheld keeps refusing with 3 is left unfinished).
                    if (p->result != 3) {
                        p->result = 1;
                        p->done = 1;
                    }
                    w->phase = ZUTHBX_WORKER_IDLE;
                    break;
                }
                // The phase stays at attempt, so the next step resumes this command. Without the
                // budget, a callback that keeps sending commands could hold the loop forever.
                if (calls >= ZUTHBX_STEP_CALLS) return;
                calls++;
                switch (var->command) {
                    case ZUTHBX_CMD_JOYBOOT: hbxThread_JoyBoot(var); break;
                    case ZUTHBX_CMD_INIT_PROBE: hbxThread_InitProbe(var); break;
                    case ZUTHBX_CMD_PROBE: hbxThread_Probe(var); break;
                    case ZUTHBX_CMD_RESET: hbxThread_Reset(var); break;
                    case ZUTHBX_CMD_READ: hbxThread_Read(var); break;
                    case ZUTHBX_CMD_WRITE: hbxThread_Write(var); break;
                    case ZUTHBX_CMD_GET_STATUS: hbxThread_GetStatus(var); break;
                    default:
                        // A command no operation sends: it fails, and the
                        // caller's chain ends on that answer.
                        OSReport(":::HBX: unknown command %d on port %d\n", var->command, port);
                        p->result = -1;
                        p->done = 1;
                        break;
                }
                if (var->next != 0) {
                    var->command = var->next;
                    var->next = 0;
                    if (var->sleep != 0) {
                        w->wake = now() + var->sleep;
                        var->sleep = 0;
                        w->phase = ZUTHBX_WORKER_SLEEP;
                    }
                    break;
                }
                // Idle is set before the callback, so a callback that steps this port does not
                // repeat the finished command. done is already set, so it can also ask for the
                // result.
                w->phase = ZUTHBX_WORKER_IDLE;
                if (p->callback != nullptr) p->callback(p, p->user);
                break;
            }
        }
    }
}
