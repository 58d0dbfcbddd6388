// The alarm input (menu kind 31): the house alarm as a clock time or as a
// timer, written into the current player's house on closing; its window
// drawn from the disc's models beside the house's Wobblet.
#pragma once
#include "m_submenu.h"

struct Alarm_Overlay {
    s16 timer_hours;    // 0-5
    s16 timer_minutes;  // 0-59
    s16 alarm_hour;     // 0-23
    s16 alarm_minute;   // 0-59
    s32 field_cursor;   // 0 first number, 1 second, 2 the end button
};
extern Alarm_Overlay al_ovl_data;

// One step of a number: mode 1 clock time, 0 timer; field 0 or 1.
void mAL_step(Alarm_Overlay* al, s32 mode, s32 field, s32 dir);
void mAL_alarmIn_ovl_init(Submenu* submenu);
void mAL_alarmIn_ovl_move(Submenu* submenu);
void mAL_alarmIn_ovl_draw(Submenu* submenu, Game_play* play);
// The window, the Wobblet and the texts over the menu beneath.
void mAL_set_dl(Submenu* submenu, Game_play* play);
