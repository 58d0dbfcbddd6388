// The groundhog control: runs the groundhog-day ceremony. Clip slot 61
// points at its record, whose first field is the ceremony's term by the
// clock; the chief and the burrow animal read it and report back. At 8:00
// it makes the animal at the stage; when the animal has gone it lets the
// chief speak, and after the speech the ceremony ends. While the ceremony
// runs the event's run-time area (7, 0) holds 1.
#pragma once
#include "actors/m_actor.h"

#define aGHC_PROFILE_ID 236
#define aGHC_EVENT 7
#define CLIP_GROUNDHOG 61
#define aGHC_ANIMAL_ID 0xD081
#define aGHC_CHIEF_ID 0xD087
#define aGHC_STAGE_ITEM 0x5845
#define aGHC_START_WAIT 60   // frames from 8:00 to the animal's coming up
#define aGHC_GONE_WAIT 60    // frames from the animal's going to the chief's speech

// Terms by the time of day.
enum { aGHC_TERM_CEREMONY = 5 };

enum {
    aGHC_STATE_BEFORE,       // waits for 8:00
    aGHC_STATE_START_WAIT,   // the ceremony has begun; the animal comes after a wait
    aGHC_STATE_ANIMAL,       // the animal speaks
    aGHC_STATE_ANIMAL_GONE,  // a pause after it went down
    aGHC_STATE_SPEECH = 6,   // the chief speaks
    aGHC_STATE_FADE_OUT,     // the ceremony ends
    aGHC_STATE_OVER,
};

enum { aGHC_REPORT_NONE, aGHC_REPORT_ANIMAL_GONE, aGHC_REPORT_SPEECH_DONE };

struct Groundhog_Control_record {
    s32 term;       // first: the clip slot's readers take it as the term
    Actor* animal;  // cleared by the animal when it goes
    Actor* chief;
    s32 flag;       // 1 while the ceremony runs
    s32 state;      // aGHC_STATE_*
    s32 report;     // aGHC_REPORT_*, written by the animal and the chief
};

struct Groundhog_Control_actor {
    Actor actor;
    Groundhog_Control_record rec;
    s32 timer;
    u8 saw_before;  // a term before the ceremony was seen: it may start
    u8 quiet;
};

// The term of a time of day in seconds.
s32 aGHC_term(s32 seconds);

extern Actor_profile actor_profile_236;
