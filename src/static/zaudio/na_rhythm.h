// The music and rhythm helpers' records and counters as their callers see
// them: where a piece of music stands (the boatman's song, the radio
// exercise, the staff roll) and the room sequence's rhythm state, which a
// room saves as its waltz tempo.
#pragma once
#include "pc_types.h"

// The boatman's song: whole 192-tick units played and the fraction of the
// current one.
struct Na_kappa_counter {
    u16 bar;
    f32 fraction;
};

// The radio-exercise music: its section (0 the intro, 1-8 the exercises, 9
// the closing note), the fraction through it and the tempo in beats a minute.
struct Na_radio_counter {
    s8 section;
    f32 fraction;
    u16 tempo;
};

// The room sequence's tempo in beats a minute and its beat type; a tempo of
// 0 stands for "none saved". Two bytes, as a room's saved record keeps it.
struct Na_rhythm_info {
    u8 tempo;
    u8 beat_type;
};
static_assert(sizeof(Na_rhythm_info) == 2, "a room saves the rhythm state in two bytes");

// The staff-roll music: its state (4 or 11: no tune playing, 0: started and
// not yet sounding), the bar and the fraction of it, the singer's mouth
// shape, the flag of its port 1 and the beats a bar (3 or 4). Only the state
// is filled while nothing plays.
struct Na_staff_roll_info {
    u16 state;
    u16 bar;
    f64 fraction;
    u8 mouth;
    u8 flag;
    u8 beats;
};

void Na_SetKappaSeqHandle(u8 group);
s32 Na_GetKappaCounter(Na_kappa_counter* counter);
s32 Na_GetRadioCounter(Na_radio_counter* counter);
void Na_GetRhythmInfo(Na_rhythm_info* info);
void Na_SetRhythmInfo(const Na_rhythm_info* info);
s16 Na_GetRhythmBeatType(void);
void Na_StaffRollInit(void);
void Na_StaffRollStart(u16 seq);
void Na_GetStaffRollInfo(Na_staff_roll_info* info);
