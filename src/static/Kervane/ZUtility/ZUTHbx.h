// The link-cable manager: up to four handhelds on the four controller ports.
// The SDK's handheld calls block; the manager turns them into commands that
// a per-port worker carries out, and a caller asks for each command's outcome
// once per frame (or is called back when it has finished).
//
// The workers run on the calling thread: `step` gives each port's worker one
// frame's share of work (a bounded number of device calls, and nothing while
// it sleeps between retries). The device behind the workers is the SDK's
// handheld calls unless another one is installed (`ZUTHbx_set_device`): the
// PC's SDK answers that no handheld is there.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

struct ZUTHbxParam;
typedef void (*ZUTHbxCallback)(ZUTHbxParam* param, void* user);

// The commands a port's worker takes.
enum {
    ZUTHBX_CMD_NONE = 0,
    ZUTHBX_CMD_JOYBOOT = 1,
    ZUTHBX_CMD_INIT_PROBE = 2,
    ZUTHBX_CMD_PROBE = 3,
    ZUTHBX_CMD_RESET = 4,
    ZUTHBX_CMD_READ = 5,
    ZUTHBX_CMD_WRITE = 6,
    ZUTHBX_CMD_GET_STATUS = 7,
    ZUTHBX_CMD_DESTROY = 8,
};

enum {
    ZUTHBX_PORTS = 4,
    ZUTHBX_STACK_SIZE = 4096,
    // Device calls a worker makes in one step at most: a callback chain that
    // polls the handheld goes on in the next frame.
    ZUTHBX_STEP_CALLS = 64,
};

// Device-type answers of the probe.
#define ZUTHBX_PROBE_BUSY 0x80u
#define ZUTHBX_PROBE_NO_RESPONSE 0x08u
#define ZUTHBX_DEVICE_HANDHELD 0x00040000u

// What the workers call. Each entry has the SDK call's arguments and result.
struct ZUTHbxDevice {
    u32 (*probe)(s32 port);
    s32 (*joy_boot)(s32 port, s32 palette_colour, s32 palette_speed, const u8* program, s32 length, u8* status);
    s32 (*reset)(s32 port, u8* status);
    s32 (*read)(s32 port, u8* buffer, u8* status);
    s32 (*write)(s32 port, const u8* buffer, u8* status);
    s32 (*get_status)(s32 port, u8* status);
    s32 (*process_status)(s32 port, u8* progress);
    OSTime (*time)(void);  // the time base of the workers' limits and sleeps
};

// Installs a device (null: the SDK's handheld calls again).
void ZUTHbx_set_device(const ZUTHbxDevice* device);
const ZUTHbxDevice* ZUTHbx_device(void);

struct ZUTHbxParam {
    OSMessageQueue queue;
    OSMessage slot;
    s32 command;
    s32 port;
    const u8* program;
    u32 program_length;
    s32 palette_colour;
    s32 palette_speed;
    u8 done;
    s32 result;
    u8 status;
    u8* buffer;
    ZUTHbxCallback callback;
    void* user;
    u8 busy;
    s32 abort;
};

// A worker's own record.
struct ZUTHbxThreadVar {
    ZUTHbxParam* param;
    OSTime start;
    s32 command;
    s32 next;
    u32 sleep;
};

// Where a worker stands between steps.
enum { ZUTHBX_WORKER_IDLE = 0, ZUTHBX_WORKER_ATTEMPT, ZUTHBX_WORKER_SLEEP, ZUTHBX_WORKER_ENDED };

struct ZUTHbxWorker {
    ZUTHbxThreadVar var;
    s32 phase;
    OSTime wake;
};

class alignas(32) ZUTHbx {
public:
    OSThread mThread[ZUTHBX_PORTS];
    u8 mStack[ZUTHBX_PORTS][ZUTHBX_STACK_SIZE];
    ZUTHbxParam mParam[ZUTHBX_PORTS];
    ZUTHbxWorker mWorker[ZUTHBX_PORTS];

    static ZUTHbx* sManager;

    // Makes the manager in the given block (used as it is), or in a new
    // zeroed block when it is null.
    static ZUTHbx* create(ZUTHbx* block);
    static ZUTHbx* getManager() { return sManager; }

    void doJoyBoot(s32 port, s32 palette_colour, s32 palette_speed, const u8* program, u32 length,
                   ZUTHbxCallback callback, void* user);
    void doInitProbe(s32 port, ZUTHbxCallback callback, void* user);
    void doReset(s32 port, ZUTHbxCallback callback, void* user);
    void doRead(s32 port, u8* buffer, ZUTHbxCallback callback, void* user);
    void doWrite(s32 port, u8* buffer, ZUTHbxCallback callback, void* user);
    void doGetStatus(s32 port, ZUTHbxCallback callback, void* user);

    // -1: another command is the port's; -2: not finished; else the result.
    s32 resultJoyBoot(s32 port, u8* progress);
    s32 resultInitProbe(s32 port, u32* type);
    s32 resultReset(s32 port, u8* status);
    s32 resultRead(s32 port, u8* status);
    s32 resultWrite(s32 port, u8* status);
    s32 resultGetStatus(s32 port, u8* status);

    // One frame's share of work for every port's worker.
    void step();
    void stepPort(s32 port);

private:
    void send(s32 port, s32 command, ZUTHbxCallback callback, void* user);
    s32 resultStatus(s32 port, s32 command, u8* status);
};

// Ticks of the workers' time base per millisecond.
OSTime ZUTHbx_ms(u32 ms);
