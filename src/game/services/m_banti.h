// The on-screen clock of the town: the game time with flipping digits, which
// slides out of the way of demos and of the player.
#pragma once
#include "pc_types.h"
#include "lb_rtc.h"

struct Game_play;

enum {
    BANTI_MONTH,
    BANTI_DAY,
    BANTI_WEEKDAY,
    BANTI_AMPM,
    BANTI_HOUR_TENS,
    BANTI_HOUR_ONES,
    BANTI_MIN_TENS,
    BANTI_MIN_ONES,
    BANTI_FLIP_NUM
};

typedef struct Banti {
    s32 hide_reason;
    s32 position_hide;
    s32 latch_count;
    s32 on_left;
    s32 in_corner;
    f32 corner_frames;
    f32 offset;  // 0 shown .. 1300 gone
    f32 speed;
    s32 slide_state;  // 0 shown, 1 sliding out, 2 hidden, 3 sliding in
    s32 slide_frames;
    u8 flip_timer[BANTI_FLIP_NUM];
    lbRTC_time shown_time;
    lbRTC_time new_time;
} Banti;

extern Banti banti;

void banti_ct(void);
void banti_move(Game_play* play);
void banti_draw(Game_play* play);
void banti_dt(void);
// The hour as the clock shows it: 0 and 12 as 12.
s32 banti_hour12(s32 hour);
// The value a row of digits shows: month, day, hour tens (32, the blank,
// for a leading zero), hour ones, minute tens, minute ones.
s32 banti_row_value(s32 row, const lbRTC_time& time);
