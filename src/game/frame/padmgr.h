// The game's pad manager. Its thread never runs on the PC: the game frame
// reads the controllers itself, once per frame-hub call, through
// padmgr_UpdatePC, and hands the result to the running state's records.
#pragma once
#include "game.h"
#include "pc_types.h"
#include "sdk/os.h"

#define PADMGR_PORTS 4

// Pad types.
#define PADMGR_TYPE_UNKNOWN 0
#define PADMGR_TYPE_CONTROLLER 1
#define PADMGR_TYPE_OTHER 255

// Status values of a port's read.
#define PADMGR_STATUS_OK 0
#define PADMGR_STATUS_KEEP 4
#define PADMGR_STATUS_ERROR 8

struct padmgr_query {
    u16 type;
    u8 status;
    u8 err_no;
};

struct padmgr_raw {
    s16 button;
    s8 stick_x;
    s8 stick_y;
    u8 status;
    u8 pad;
};

struct padmgr_rumble {
    u8 current;    // motor state sent last
    u8 requested;  // state asked for by the game
    u8 countdown;  // frames of "off" still to send
    u8 pad;
};

struct padmgr {
    padmgr_query query[24];
    OSMesgQueue serial_lock_queue;
    OSMesg serial_lock_slot[1];
    OSMesgQueue lock_queue;
    OSMesg lock_slot[1];
    OSMesgQueue queue;
    OSMesg queue_slots[8];
    OSThread thread;
    Pad_input pads[PADMGR_PORTS];
    padmgr_raw raw[PADMGR_PORTS];
    u8 num_controllers;
    u8 pad_type[PADMGR_PORTS];
    u8 pak_flags[PADMGR_PORTS];
    u32 pak_check_port;
    u32 frame_count;
    // Ports 0-3: motor records. 4: force-stop counter (s16) and rumble timer.
    // 5: pre-reset flag.
    padmgr_rumble rumble[PADMGR_PORTS];
    s16 force_stop;
    u8 rumble_timer;
    u8 prenmi;
    // Frame-hub call of the last read (pc_frame_counter), and whether any read
    // has happened yet.
    u32 last_read_frame;
    u8 read_once;
    // Called before each controller read (the game's rumble manager), and
    // with each read's buttons on the console path only (the debug key
    // check; the PC read does not run it).
    void (*frame_callback)(void* param);
    void* frame_callback_param;
    void (*read_callback)(void* param);
    void* read_callback_param;
};

extern padmgr padmgr_class;

void padmgr_Init(OSMesgQueue* serial_queue);
void padmgr_Create(OSMesgQueue* serial_queue, OSId id, OSPri priority, void* stack, u32 stack_size);
void padmgr_RequestPadData(Pad_input* pads, s32 all);
void padmgr_RequestPadData_NonLock(Pad_input* pads, s32 all);
void padmgr_ClearPadData(Pad_input* pads);
s32 padmgr_isConnectedController(s32 port);
void padmgr_RumbleSet(s32 port, s32 state);
void padmgr_force_stop_ON(void);
void padmgr_force_stop_OFF(void);
void padmgr_RumbleReset(void);

struct PADStatus;

// Reading the controllers.
void padmgr_UpdatePC(void);
// The per-frame callback before a PC read.
void padmgr_FrameCallbackPC(void);
// The rumble step after a PC read: the motor requests reach the first
// controller (force stops hold them off).
void padmgr_RumblePC(void);
// The part of the PC read after the pad layer: the four ports' statuses
// become raw reads (emptied while the pause menu holds the input back),
// port 0 is marked a controller and the manager's records are updated.
void padmgr_TakePADStatus(const PADStatus* status);
void padmgr_HandleDoneReadPadMsg(void);
// Console button bits to the game's layout; the second stick gives the C buttons.
u16 padmgr_ConvertButtons(u16 console_buttons, s8 substick_x, s8 substick_y);

// The manager thread's work on the console (never run here).
void padmgr_MainProc(void* arg);
void padmgr_HandleRetraceMsg(void);
void padmgr_ConnectCheck(void);
void padmgr_PakConnectCheck(void);
void padmgr_RumbleControl(void);
void padmgr_RumbleStop(void);
void padmgr_HandlePreNMIMsg(void);
void padmgr_Rumble(void);
