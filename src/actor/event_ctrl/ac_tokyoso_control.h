// The foot race's control: a bodiless actor (profile 127) that runs the
// race's cycle (warm-up, ready, set, go, goal, change of runners) in the
// saved event area (15, 8) and publishes the course and lap logic, with the
// runners' action set-ups, in clip slot 51. The starter and the runners
// (ac_tokyoso_npc) read and clear the record's flags to move the cycle on;
// this header is the one layout both sides use.
#pragma once
#include "actors/m_actor.h"

struct Game_play;
struct TokyosoNpc1_actor;

#define CLIP_TOKYOSO 51
#define aTKC_PROFILE_ID 127
#define aTKC_EVENT 15
#define aTKC_AREA_ID 8
#define aTKC_LAST_HALF_LAP 8
#define aTKC_HALF_LAPS 9

// Stage byte.
enum : u8 {
    aTKC_STAGE_WAIT = 0,     // waiting for a new cycle (a new starter resets to this)
    aTKC_STAGE_RUNNING = 1,  // the cycle runs; the starter takes it on
    aTKC_STAGE_BEGUN = 2,    // the starter has begun: the runners start
    aTKC_STAGE_STOP = 3,     // the starter left: the control stops, the runners go
};

// Flag word. The per-runner bits are base << r (r = 0 odd name, 1 even name):
// a spectator waiting to be sent to warm up reads its "warm-up" bit as its
// signal; a finished runner waiting to stand aside reads its "change" bit.
#define aTKC_FLAG_REMOVED_MASK 0x001F   // while stopping: runners that have gone, bit name - starter
#define aTKC_FLAG_WARMUP(r) (0x20 << (r))  // runner r sent to warm up (runner 1's bit also marks a race's end)
#define aTKC_FLAG_WARMUP_ANY 0x0060
#define aTKC_FLAG_RACE_ENDED 0x0040
#define aTKC_FLAG_READY(r) (0x80 << (r))   // runner r to its start
#define aTKC_FLAG_STARTER 0x0200           // the starter to set and fire
#define aTKC_FLAG_WAITING 0x0380           // ready signals and starter signal
#define aTKC_FLAG_RACE_ON 0x0400
#define aTKC_FLAG_CHANGE(r) (0x800 << (r))  // runner r stands aside (runner 1's bit: the change is under way)
#define aTKC_FLAG_CHANGING 0x1000
#define aTKC_FLAG_GOAL(r) (0x2000 << (r))   // runner r is at the goal (set by the runners)
#define aTKC_FLAG_GOAL_BOTH 0x6000

// The race record: the data bytes of the saved event area (15, 8).
struct aTKC_race {
    u8 stage;
    u8 goal_marks;         // bit (name + 1) & 3 per runner home
    u16 flags;             // aTKC_FLAG_*
    s16 shrine[3];         // x, z, y of the shrine's centre
    s16 runner_pos[2][2];  // x, z per runner, refreshed while it runs
    s16 angle[2];          // around the course centre
    s16 target_angle[2];
    u8 half_laps[2];
    u8 finish[2];  // 0 running, 1 first home, 2 second home
};
static_assert(sizeof(aTKC_race) <= 40, "the race record fits an event area's data");

// The race record, or none while the area is not reserved.
aTKC_race* aTKC_get_race(void);

// A runner's index by name, and its goal mark.
inline s32 aTKC_runner_idx(u16 name) { return (name & 1) ? 0 : 1; }
inline u8 aTKC_goal_mark(u16 name) { return static_cast<u8>(1u << ((name + 1u) & 3u)); }

struct Tokyoso_Control_clip {
    void (*next_run)(TokyosoNpc1_actor* runner);
    s16 (*get_angle)(TokyosoNpc1_actor* runner);
    void (*run_proc)(TokyosoNpc1_actor* runner);
    s32 (*run_check)(TokyosoNpc1_actor* runner);
    s32 (*top_check)(TokyosoNpc1_actor* runner);
    s32 (*goal_check)(TokyosoNpc1_actor* runner);
    void (*npc1_think_init)(TokyosoNpc1_actor* runner, Game_play* play, s32 index);
    void (*next_pos)(TokyosoNpc1_actor* runner, s32 index);
    void (*next_warmup)(TokyosoNpc1_actor* runner);
    void (*set_talk_request)(Actor* runner);
};

struct Tokyoso_Control_actor;
typedef void (*aTKC_proc)(Tokyoso_Control_actor* control, Game_play* play);
struct Tokyoso_Control_actor {
    Actor actor;
    Tokyoso_Control_clip clip;
    aTKC_proc process;
    s32 process_idx;
    s16 timer;
};

// The published clip, or none.
const Tokyoso_Control_clip* aTKC_clip(void);

// The race's cycle: one frame of the control's current process.
void aTKC_process_step(Tokyoso_Control_actor* control, Game_play* play);

extern Actor_profile actor_profile_127;
