// The tug of war's control: a bodiless actor (profile 160) that moves the
// rope by the pullers' pull each frame, shaking it while the pull is on. The
// rope's record lives in the saved event area (14, 9) so that the rope, the
// referee and the pullers share it and it outlasts the control. The same
// unit gives the field day's villagers their sports hats.
#pragma once
#include "actors/m_actor.h"

struct Game_play;

#define aTNC_PROFILE_ID 160
#define aTNC_EVENT 14
#define aTNC_AREA_ID 9
#define aTNC_ROPE_LIMIT 10.0f
#define aTNC_JITTER 0.3f
#define aTNC_PULL_SCALE 0.025f

// Flag word bits.
#define aTNC_FLAG_PULL 0x8000     // the pull is on
#define aTNC_FLAG_TALKING 0x03E0  // a puller talks: the rope holds still
#define aTNC_FLAG_REMOVED 0x001E  // pullers that have left

// The contest's state (its own word after the counter).
enum : u16 {
    aTNC_CONTEST_NONE = 0,
    aTNC_CONTEST_RUNNING = 1,
    aTNC_CONTEST_REFEREE_GONE = 2,
};

// The rope record: the 40 data bytes of the saved event area (14, 9).
struct aTNC_rope {
    f32 offset;     // position + jitter: where the rope is drawn
    f32 position;   // -10 to 10
    f32 pull;       // the rope's speed, set by the pullers
    f32 next_pull;  // the pull they switch to on their beat
    u16 counter;    // the shared beat, 2 to 64
    u16 flags;      // aTNC_FLAG_*
    u16 state;      // aTNC_CONTEST_*
    u16 spare;
    u8 unused[16];
};
static_assert(sizeof(aTNC_rope) == 40, "the rope record fills an event area's data");

// The rope record, or none while the area is not reserved.
aTNC_rope* aTNC_get_rope(void);

struct Tunahiki_Control_actor;
typedef void (*aTNC_proc)(Tunahiki_Control_actor* control, Game_play* play);
struct Tunahiki_Control_actor {
    Actor actor;
    aTNC_proc process;
    s32 process_idx;
};

// One frame of the rope (the control's wait step) on a record.
void aTNC_rope_step(aTNC_rope* rope, u32 frame_counter);

// The field day's sports hats: kind 69 for a villager of sex 0, else 68
// (worn at joint 25); by index, 68 for 0 and 69 for 1.
s32 aTNC_make_athletic(Actor* npc, Game_play* play);
s32 aTNC_make_athletic_type(Actor* npc, Game_play* play, s32 index);

extern Actor_profile actor_profile_160;
