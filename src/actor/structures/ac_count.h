// The New Year's Eve boards: the clock board that counts the last hour of
// the year down on four split-flap digits, and the celebration board that
// the clock board starts two seconds before midnight through the countdown
// clip (slot 52), which the celebration board publishes.
#pragma once
#include "ac_event_structure.h"

#define aCOU_CELEBRATION_PROFILE 148
#define aCOU_CLOCK_PROFILE 154
#define CLIP_COUNTDOWN 52
enum : u16 { aCOU_CELEBRATION_ITEM = 0x5832, aCOU_CLOCK_ITEM = 0x5833 };
enum : u16 { aCOU_CELEBRATION_DOOR_ITEM = 0xF121, aCOU_CLOCK_DOOR_ITEM = 0xF122 };
enum { aCOU_CELEBRATION_PAL = 74, aCOU_CLOCK_PAL = 75, aCOU_FLIP_STEPS = 8 };
// The celebration board's actions.
enum { aCOU_ACT_WAIT = 0, aCOU_ACT_MOVE = 1, aCOU_ACT_HAPPY = 2 };

struct aCOU_Clip {
    void (*anime_play)(void);
    s32 flag;
};

extern cKF_Skeleton_R* aCOU_clock_skeleton;
extern cKF_Animation_R* aCOU_clock_anime;
extern cKF_Skeleton_R* aCOU_celebration_skeleton;
extern cKF_Animation_R* aCOU_celebration_anime;
extern u8* aCOU_digit_tex[10];

// The seconds left of the year's last hour: in December after 23:00:00 the
// seconds to midnight (at most 59:59), before it 59:59; 0 in other months.
s32 aCOU_setNowTime(void);
// A digit of a count of seconds: 0 the seconds' ones, 1 their tens, 2 the
// minutes' ones, 3 their tens; any other digit 0.
s32 aCOU_getTime(s32 seconds, s32 digit);
// The flap mask of a change from the shown count to a new one: the first
// changed digit (from the minutes' tens) and all after it.
s32 aCOU_flip_mask(s32 shown, s32 now);
// The celebration lights' colour index of a joint (4-6).
s32 aCOU_light_index(s32 joint, s32 action, s32 counter);

extern Actor_profile actor_profile_148;
extern Actor_profile actor_profile_154;
