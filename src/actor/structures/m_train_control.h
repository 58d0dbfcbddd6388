// The train's timetable and run: not an actor but per-frame logic over the
// Train_data record of Common_data. It decides where the train is and how
// fast it goes, drives the train's sound and makes the locomotive and the
// passenger car through the structure manager when the train comes near the
// player; the cars only copy from Train_data.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Game_play;

#define mTRC_LOCO_ITEM 0x580A
#define mTRC_CAR_ITEM 0x580B

enum {
    mTRC_REQUEST_NONE = 0,
    mTRC_REQUEST_CALL = 2,
    mTRC_REQUEST_DEMO = 3,
    mTRC_REQUEST_HOLD = 4,
};

enum {
    mTRC_STATE_NONE = 0,
    mTRC_STATE_FAST_IN = 1,
    mTRC_STATE_SLOW_IN = 2,
    mTRC_STATE_BRAKE = 3,
    mTRC_STATE_STOPPED = 4,
    mTRC_STATE_STANDING = 5,
    mTRC_STATE_DOORS_CLOSE = 6,
    mTRC_STATE_START_OFF = 7,
    mTRC_STATE_RUN_OUT = 8,
};

// The sound triggers of a frame.
enum {
    mTRC_TRG_DEMO_ARRIVAL = 0,
    mTRC_TRG_COMING = 1,
    mTRC_TRG_STOPPED = 2,
    mTRC_TRG_START_OFF = 3,
    mTRC_TRG_GONE = 4,
};

#define mTRC_START_X 320.0f
#define mTRC_CALL_X 1904.0f
#define mTRC_DEMO_X 2037.0f
#define mTRC_BRAKE_X 2165.0f
#define mTRC_STAND_X 2367.0f
#define mTRC_GONE_X 4400.0f
#define mTRC_TRACK_Z 740.0f
#define mTRC_CAR_DISTANCE 250.0f
#define mTRC_TIMETABLE_NUM 25

extern const u32 mTRC_time_table[mTRC_TIMETABLE_NUM];

void mTRC_init(void);
void mTRC_move(Game_play* play);
s32 mTRC_go_process(void);
s32 mTRC_schedule(Game_play* play);
void mTRC_trainControl(Game_play* play, s32 trigger);
void mTRC_trainSet(Game_play* play);
s32 mTRC_get_depart_time(void);
s32 mTRC_time_check(void);
void mTRC_norm_init(void);
void mTRC_call_init(void);
void mTRC_demo_init(void);
void mTRC_mati_init(void);
s32 aTRC_area_check(Game_play* play, xyz_t pos);
xyz_t mTRC_SetMicPos(Game_play* play);
void mTRC_KishaStatusLevel(Game_play* play, f32 speed, const xyz_t* pos);
void mTRC_KishaStatusTrg(s32 code);

// Where the train's sound goes; tests listen here.
extern void (*mTRC_status_trg)(u8 status);
extern void (*mTRC_status_level)(s32 loco_id, u16 loco_angle, s32 car_id, u16 car_angle, f32 speed, f32 loco_distance,
                                 f32 car_distance);
