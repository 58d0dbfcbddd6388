// The debug registers and the debug level as the frame loop reads them:
// 3,648 signed 16-bit registers in 38 groups of 96, and zuru mode (the
// development mode switch: 0 off, 2 on).
#pragma once
#include "pc_types.h"

struct Game;
struct Graph;

#define DEBUG_REG_GROUP_SIZE 96
#define DEBUG_REG_GROUP_NUM 38
#define DEBUG_REG_NUM (DEBUG_REG_GROUP_SIZE * DEBUG_REG_GROUP_NUM)

struct Debug_mode {
    u8 page;
    u8 group;
    u8 cursor;
    u8 repeat_wait;
    s32 last_keys;
    s16 r[DEBUG_REG_NUM];
};

extern Debug_mode* debug_mode;
// Allocates the record (once) with every register 0.
void new_Debug_mode(void);
void Debug_mode_input(void* pad);
void Debug_mode_output(Graph* graph);

#define GETREG(group, index) (debug_mode->r[(group) * DEBUG_REG_GROUP_SIZE + (index)])
#define REG_GROUP_SREG 1
#define REG_GROUP_CRV 11
#define REG_GROUP_HREG 21
#define SREG(i) GETREG(REG_GROUP_SREG, i)
#define CRV(i) GETREG(REG_GROUP_CRV, i)
#define HREG(i) GETREG(REG_GROUP_HREG, i)

extern s32 zurumode_flag;
void zurumode_init(void);
void zurumode_cleanup(void);
