// The pad manager. On the PC the controllers are read inside the game frame,
// at most once per frame-hub call, and the result handed to the running
// state's four records.
#include "padmgr.h"

#include "boot_neighbours.h"
#include "services/m_debug.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "sdk/pad.h"
#include "sdk/vi.h"

#include <cstring>

// Turns controller samples into per-port records of held buttons, presses, releases and stick
// movement, and drives the rumble motors. Two routes fill the raw samples, padmgr_TakePADStatus
// from PADRead and padmgr_HandleRetraceMsg from the osCont calls; both then run
// padmgr_HandleDoneReadPadMsg, which folds raw into pads. Presses and releases pile up there until
// padmgr_RequestPadData hands them over. All of it lives in this one object, so padmgr_Init has to
// run before the locks or the records are used.
padmgr padmgr_class;

// Console pad bits.
#define CPAD_LEFT 0x0001
#define CPAD_RIGHT 0x0002
#define CPAD_DOWN 0x0004
#define CPAD_UP 0x0008
#define CPAD_Z 0x0010
#define CPAD_R 0x0020
#define CPAD_L 0x0040
#define CPAD_A 0x0100
#define CPAD_B 0x0200
#define CPAD_X 0x0400
#define CPAD_Y 0x0800
#define CPAD_START 0x1000

// The second stick counts as a C button beyond this deflection.
#define C_STICK_THRESHOLD 28

// The force-stop counter is stepped by padmgr_Rumble. ON goes 4, 3, 2, 1, sending three stops, and
// then rests at 1; RESET goes -3, -2, -1, 0, also sending three stops, after which rumble works
// again by itself.
#define PADMGR_FORCE_STOP_ON 4
#define PADMGR_FORCE_STOP_RESET (-3)
#define PADMGR_RUMBLE_TIME 240

static OSMesg msg_none(void) { return nullptr; }

// The queue's single message is the lock token: receiving it takes the lock and sending it back
// gives it up, so the two calls must be paired.
static void padmgr_LockContData(void) { osRecvMesg(&padmgr_class.lock_queue, nullptr, OS_MESG_BLOCK); }
static void padmgr_UnlockContData(void) { osSendMesg(&padmgr_class.lock_queue, msg_none(), OS_MESG_BLOCK); }

// Here the token is the serial queue pointer itself, so the queue is obtained by taking its lock
// and must be passed back on unlock.
static OSMesgQueue* padmgr_LockSerialMesgQ(void) {
    OSMesg queue = nullptr;
    osRecvMesg(&padmgr_class.serial_lock_queue, &queue, OS_MESG_BLOCK);
    return static_cast<OSMesgQueue*>(queue);
}
static void padmgr_UnlockSerialMesgQ(OSMesgQueue* queue) {
    osSendMesg(&padmgr_class.serial_lock_queue, queue, OS_MESG_BLOCK);
}

void padmgr_Init(OSMesgQueue* serial_queue) {
    // The clear has to come first, since it would wipe the lock queues set up below.
    memset(&padmgr_class, 0, sizeof padmgr_class);
    osCreateMesgQueue(&padmgr_class.serial_lock_queue, padmgr_class.serial_lock_slot, 1);
    // The first unlock puts the token into the new queue; without it the first lock would find no
    // message to take.
    padmgr_UnlockSerialMesgQ(serial_queue);
    osCreateMesgQueue(&padmgr_class.lock_queue, padmgr_class.lock_slot, 1);
    padmgr_UnlockContData();
    u8 pattern = 0;
    OSContStatus status[PADMGR_PORTS];
    osContInit(serial_queue, &pattern, status);
    padmgr_class.num_controllers = PADMGR_PORTS;
    osContSetCh(PADMGR_PORTS);
}

static void padmgr_thread_entry(void* arg) { padmgr_MainProc(arg); }

void padmgr_Create(OSMesgQueue* serial_queue, OSId id, OSPri priority, void* stack, u32 stack_size) {
    padmgr_Init(serial_queue);
    // The message queue is built after padmgr_Init, whose clear covers the whole object, and
    // before the thread starts.
    osCreateMesgQueue(&padmgr_class.queue, padmgr_class.queue_slots, 8);
    osCreateThread2(&padmgr_class.thread, id, padmgr_thread_entry, &padmgr_class, stack, stack_size, priority);
    osStartThread(&padmgr_class.thread);
}

// Maps pad bits to game bits and adds C buttons for the second stick. CPAD_A with substick_x 40
// gives BUTTON_A and BUTTON_CRIGHT; a deflection of exactly 28 gives no C button, and a diagonal
// can give two.
u16 padmgr_ConvertButtons(u16 b, s8 substick_x, s8 substick_y) {
    static const struct {
        u16 from;
        u16 to;
    } map[] = {
        {CPAD_A, BUTTON_A},       {CPAD_B, BUTTON_B},         {CPAD_Z, BUTTON_Z},     {CPAD_START, BUTTON_START},
        {CPAD_UP, BUTTON_DUP},    {CPAD_DOWN, BUTTON_DDOWN},  {CPAD_LEFT, BUTTON_DLEFT},
        {CPAD_RIGHT, BUTTON_DRIGHT}, {CPAD_Y, BUTTON_Y},      {CPAD_X, BUTTON_X},     {CPAD_L, BUTTON_L},
        {CPAD_R, BUTTON_R},
    };
    u16 out = 0;
    for (const auto& m : map) {
        if (b & m.from) out |= m.to;
    }
    if (substick_y > C_STICK_THRESHOLD) out |= BUTTON_CUP;
    if (substick_y < -C_STICK_THRESHOLD) out |= BUTTON_CDOWN;
    if (substick_x < -C_STICK_THRESHOLD) out |= BUTTON_CLEFT;
    if (substick_x > C_STICK_THRESHOLD) out |= BUTTON_CRIGHT;
    return out;
}

void padmgr_HandleDoneReadPadMsg(void) {
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        Pad_input& in = padmgr_class.pads[port];
        const padmgr_raw& raw = padmgr_class.raw[port];
        // The previous sample must be saved before now is overwritten, as the changes below are
        // the difference between the two.
        in.last = in.now;
        if (padmgr_class.pad_type[port] == PADMGR_TYPE_CONTROLLER) {
            switch (raw.status) {
            case PADMGR_STATUS_OK:
                in.now.button = static_cast<u16>(raw.button);
                in.now.stick_x = raw.stick_x;
                in.now.stick_y = raw.stick_y;
                in.now.status = raw.status;
                break;
            case PADMGR_STATUS_ERROR:
                in.now.button = 0;
                in.now.stick_x = 0;
                in.now.stick_y = 0;
                in.now.status = raw.status;
                // With the type unknown, later calls take the neutral branch until a connection
                // check or padmgr_TakePADStatus marks the port as a controller again.
                padmgr_class.pad_type[port] = PADMGR_TYPE_UNKNOWN;
                break;
            default:  // 4 and anything else: the last values stay
                break;
            }
        } else {
            in.now.button = 0;
            in.now.stick_x = 0;
            in.now.stick_y = 0;
            in.now.status = raw.status;
        }
        // Bits set in the debug register count as changed on each call, so a button that is simply
        // held is reported as pressed and released again each time.
        const u16 forced = debug_mode != nullptr ? static_cast<u16>(SREG(16 + port)) : 0;
        const u16 changed = static_cast<u16>((in.now.button ^ in.last.button) | forced);
        // Changes are OR-ed in rather than assigned, so a press between two hand-overs is kept
        // even if the button is already up again.
        in.pressed.button |= in.now.button & changed;
        in.released.button |= in.last.button & changed;
        pad_correct_stick(&in);
        in.pressed.stick_x = static_cast<s8>(in.pressed.stick_x + (in.now.stick_x - in.last.stick_x));
        in.pressed.stick_y = static_cast<s8>(in.pressed.stick_y + (in.now.stick_y - in.last.stick_y));
    }
}

void padmgr_FrameCallbackPC(void) {
    if (padmgr_class.frame_callback != nullptr) padmgr_class.frame_callback(padmgr_class.frame_callback_param);
}

void padmgr_RumblePC(void) { padmgr_Rumble(); }

void padmgr_UpdatePC(void) {
    padmgr_FrameCallbackPC();
    ZW_ZUTGamePad_read();

    PADStatus status[PAD_MAX_CONTROLLERS];
    // Entries that PADRead leaves unwritten then read as neutral.
    memset(status, 0, sizeof status);
    PADRead(status);
    padmgr_TakePADStatus(status);
    padmgr_RumblePC();
}

void padmgr_TakePADStatus(const PADStatus* status) {
    bool any_held = false;
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        padmgr_raw& raw = padmgr_class.raw[port];
        raw.button = static_cast<s16>(padmgr_ConvertButtons(status[port].button, status[port].substickX,
                                                            status[port].substickY));
        raw.stick_x = status[port].stickX;
        raw.stick_y = status[port].stickY;
        raw.status = PADMGR_STATUS_OK;
        // This is noted before the drain below zeroes raw. A second stick past its threshold
        // counts as held, because it has become a button; a tilted main stick does not.
        if (raw.button != 0) any_held = true;
    }

    // While the pause menu is open, and after it closed until every button is
    // let go, the game sees no input: the press that closed the menu must not
    // reach it.
    bool drain = g_pc_paused != 0;
    if (!drain && g_pc_pause_input_drain) {
        if (any_held) {
            drain = true;
        } else {
            g_pc_pause_input_drain = 0;
        }
    }
    if (drain) {
        // Only raw is cleared, so a button held when the pause begins still goes through the
        // change logic and is reported as released.
        for (padmgr_raw& raw : padmgr_class.raw) {
            raw.button = 0;
            raw.stick_x = 0;
            raw.stick_y = 0;
        }
    }

    // Without this type the raw sample of port 0 would be ignored by the call below; the other
    // ports keep the type they have.
    padmgr_class.pad_type[0] = PADMGR_TYPE_CONTROLLER;
    padmgr_HandleDoneReadPadMsg();
}

// Takes no lock itself; padmgr_RequestPadData holds it around the call. pads needs room for
// PADMGR_PORTS records. With all set, the gathered changes are copied and then cleared, so they
// are delivered once. Otherwise the button changes are worked out against the caller's own
// previous record and the shared ones stay untouched.
void padmgr_RequestPadData_NonLock(Pad_input* pads, s32 all) {
    if (all) {
        memcpy(pads, padmgr_class.pads, sizeof padmgr_class.pads);
        for (Pad_input& in : padmgr_class.pads) {
            in.pressed.button = 0;
            in.pressed.stick_x = 0;
            in.pressed.stick_y = 0;
            in.released.button = 0;
        }
        return;
    }
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        Pad_input& out = pads[port];
        out.last = out.now;
        out.now = padmgr_class.pads[port].now;
        out.pressed.button = out.now.button & ~out.last.button;
        out.released.button = out.last.button & ~out.now.button;
        pad_correct_stick(&out);
        out.pressed.stick_x = static_cast<s8>(out.pressed.stick_x + (out.now.stick_x - out.last.stick_x));
        out.pressed.stick_y = static_cast<s8>(out.pressed.stick_y + (out.now.stick_y - out.last.stick_y));
    }
}

void padmgr_RequestPadData(Pad_input* pads, s32 all) {
    padmgr_LockContData();
    // read_once covers the first request: after the clear in padmgr_Init, last_read_frame is 0 and
    // could equal the frame counter before anything was read.
    if (!padmgr_class.read_once || padmgr_class.last_read_frame != pc_frame_counter) {
        // The frame callback runs inside this call with the data lock held, so it must not request
        // pad data itself.
        padmgr_UpdatePC();
        padmgr_class.read_once = 1;
        padmgr_class.last_read_frame = pc_frame_counter;
    } else {
        // A second request within one frame-hub call reads nothing new. The
        // hand-over below still runs: it holds no new presses, releases or
        // stick movement, so none already handed over counts twice.
        for (Pad_input& in : padmgr_class.pads) in.last = in.now;
    }
    padmgr_RequestPadData_NonLock(pads, all);
    padmgr_UnlockContData();
}

// Drops current input without reporting a release, keeping only the status. If a button is still
// down at the next request with all zero, it counts as a new press.
void padmgr_ClearPadData(Pad_input* pads) {
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        Pad_input& in = pads[port];
        in.last = in.now;
        const s16 now_status = in.now.status;
        memset(&in.now, 0, sizeof in.now);
        in.now.status = now_status;
        memset(&in.pressed, 0, sizeof in.pressed);
        memset(&in.released, 0, sizeof in.released);
    }
}

s32 padmgr_isConnectedController(s32 port) {
    if (port < 0 || port >= PADMGR_PORTS) return 0;
    return padmgr_class.pad_type[port] == PADMGR_TYPE_CONTROLLER;
}

void padmgr_RumbleSet(s32 port, s32 state) {
    if (port < 0 || port >= PADMGR_PORTS) return;
    padmgr_class.rumble[port].requested = static_cast<u8>(state);
    // Requesting state 1 does not refill the timer, so an unbroken run of such requests ends after
    // at most 240 timed padmgr_Rumble calls.
    if (state != 1) padmgr_class.rumble_timer = PADMGR_RUMBLE_TIME;
}

void padmgr_force_stop_ON(void) { padmgr_class.force_stop = PADMGR_FORCE_STOP_ON; }
void padmgr_force_stop_OFF(void) { padmgr_class.force_stop = 0; }
void padmgr_RumbleReset(void) { padmgr_class.force_stop = PADMGR_FORCE_STOP_RESET; }

// ---------------------------------------------------------------- console path

void padmgr_RumbleStop(void) {
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        PADControlMotor(port, 0);
        // Clearing the record makes requested equal current, so padmgr_RumbleControl sends nothing
        // more until a new request comes.
        memset(&padmgr_class.rumble[port], 0, sizeof padmgr_class.rumble[port]);
    }
}

// Sends a motor command when the request changes. A change to 0 sends the stop at once and repeats
// it on the next three calls; a change to a nonzero state sets the countdown to 0, so no leftover
// stop cuts it short.
void padmgr_RumbleControl(void) {
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        if (padmgr_class.pad_type[port] != PADMGR_TYPE_CONTROLLER) continue;
        padmgr_rumble& r = padmgr_class.rumble[port];
        if (r.requested != r.current) {
            PADControlMotor(port, r.requested);
            r.current = r.requested;
            r.countdown = r.requested == 0 ? 3 : 0;
        } else if (r.countdown > 0) {
            r.countdown--;
            PADControlMotor(port, 0);
        }
    }
}

void padmgr_Rumble(void) {
    // While the counter is nonzero the rumble timer stands still. A request made while it rests at
    // 1 stays stored and can start the motor once the force stop is off.
    s16& stop = padmgr_class.force_stop;
    if (stop != 0) {
        if (stop > 1) {
            stop--;
            padmgr_RumbleStop();
        } else if (stop < 0) {
            stop++;
            padmgr_RumbleStop();
        }
        return;  // a counter of 1 holds until the force stop is turned off
    }
    if (padmgr_class.rumble_timer == 0) {
        padmgr_RumbleStop();
    } else if (!padmgr_class.prenmi) {
        padmgr_RumbleControl();
        padmgr_class.rumble_timer--;
    }
}

// Derives each port's type from its last query, with an error outranking the reported type.
// padmgr_HandleDoneReadPadMsg accepts samples only from ports typed as controllers.
void padmgr_ConnectCheck(void) {
    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        const padmgr_query& q = padmgr_class.query[port];
        u8 type;
        if (q.err_no != 0) {
            type = PADMGR_TYPE_UNKNOWN;
        } else if (q.type == 2) {
            type = 3;
        } else if (q.type == 5) {
            type = PADMGR_TYPE_CONTROLLER;
        } else if (q.type == 256) {
            type = 4;
        } else {
            type = PADMGR_TYPE_OTHER;
        }
        padmgr_class.pad_type[port] = type;
    }
}

// Looks at one port per call in rotation; with four ports, 3 is followed by 0. Bit 0 of the query
// status becomes the flag.
void padmgr_PakConnectCheck(void) {
    const u32 port = padmgr_class.pak_check_port;
    padmgr_class.pak_flags[port] = (padmgr_class.query[port].status & 1) ? 1 : 0;
    padmgr_class.pak_check_port = (port + 1) % PADMGR_PORTS;
}

void padmgr_HandleRetraceMsg(void) {
    padmgr_FrameCallbackPC();
    OSMesgQueue* serial = padmgr_LockSerialMesgQ();
    OSContPad read[PADMGR_PORTS];
    memset(read, 0, sizeof read);
    osContStartReadData(serial);
    osContGetReadData(read);
    OSContStatus query[PADMGR_PORTS];
    memset(query, 0, sizeof query);
    osContStartQuery(serial);
    osContGetQuery(query);
    padmgr_UnlockSerialMesgQ(serial);

    for (s32 port = 0; port < PADMGR_PORTS; port++) {
        padmgr_class.raw[port].button = static_cast<s16>(read[port].button);
        padmgr_class.raw[port].stick_x = read[port].stick_x;
        padmgr_class.raw[port].stick_y = read[port].stick_y;
        padmgr_class.raw[port].status = read[port].err_no;
        padmgr_class.query[port].type = query[port].type;
        padmgr_class.query[port].status = query[port].status;
        padmgr_class.query[port].err_no = query[port].err_no;
    }
    // Types are refreshed before the samples are folded in, so a port that has just answered as a
    // controller is used in this same pass.
    padmgr_ConnectCheck();

    padmgr_LockContData();
    // The callback runs under the data lock and before the fold, so it sees the new raw samples
    // while pads still holds the previous ones.
    if (padmgr_class.read_callback != nullptr) padmgr_class.read_callback(padmgr_class.read_callback_param);
    padmgr_HandleDoneReadPadMsg();
    padmgr_UnlockContData();

    padmgr_Rumble();
    padmgr_PakConnectCheck();
    padmgr_class.frame_count++;
}

// The reset sends three rounds of stops, and the flag keeps padmgr_Rumble from driving the motors
// afterwards.
void padmgr_HandlePreNMIMsg(void) {
    padmgr_class.prenmi = 1;
    padmgr_RumbleReset();
}

// Ignores its argument and works on padmgr_class, one pass per retrace. The running flag is tested
// only between passes, so a pass under way is completed first.
void padmgr_MainProc(void*) {
    while (g_pc_running) {
        VIWaitForRetrace();
        padmgr_HandleRetraceMsg();
    }
}
