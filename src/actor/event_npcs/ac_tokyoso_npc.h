// The foot race: a starter (profile 122, npc id 0xD02D) with a starting
// pistol who waits for the control's signal, sets and fires, then watches;
// and four runners (123, 0xD02E-0xD031) on two sides by the low bit of their
// name, two warming up and two watching at first. The race record and the
// course logic are the control's (actor/event_ctrl/ac_tokyoso_control.h).
#pragma once
#include "ac_ev_npc.h"

#define aTKN0_ID 0xD02D
#define aTKN1_FIRST_ID 0xD02E
#define aTKN1_COUNT 4

struct TokyosoNpc0_actor;
struct TokyosoNpc1_actor;
typedef void (*aTKN0_proc)(TokyosoNpc0_actor* npc, Game_play* play);
typedef void (*aTKN1_proc)(TokyosoNpc1_actor* npc, Game_play* play);

struct TokyosoNpc0_actor {
    Npc_actor npc;
    aTKN0_proc proc;
    s32 talk_step;
    s32 msg_base;
    s16 timer;
    s16 row;
    s16 after_talk;
    s16 talk_row;
    u8 skip_talk;
};

struct TokyosoNpc1_actor {
    Npc_actor npc;
    aTKN1_proc proc;
    s32 msg_base;
    f32 run_speed;  // set by the control
    s16 timer;      // warm-up and waypoint timer
    s16 target_x;   // course target, set by the control
    s16 target_z;
    u8 row;
    u8 after_talk;
    u8 next_row;  // chosen by the control
    u8 talk_row;
    u8 skip_talk;
    u8 run_flags;    // bit 0: the control's run step each frame
    u8 think_state;  // 0 warming up or running, 2 after congratulating
};

#define aTKN0_ROW_NUM 8
#define aTKN1_ROW_NUM 23
#define aTKN1_ROW_RUN 11

// A request of the runner's own (priority 4; refused under a higher one).
void aTKN1_set_request_act(TokyosoNpc1_actor* runner, u8 action, u8 move_kind, s16 x, s16 z);
// Enters a row: its procedure, talk and the control's set-up by its init.
void aTKN0_setup_think_proc(TokyosoNpc0_actor* npc, Game_play* play, s32 row);
void aTKN1_setup_think_proc(TokyosoNpc1_actor* npc, Game_play* play, s32 row);
// The schedule's second step: the think calls, and a running runner that
// the player stops is sent on.
void aTKN1_schedule_main(TokyosoNpc1_actor* npc, Game_play* play);
