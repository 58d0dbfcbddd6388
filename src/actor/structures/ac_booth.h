// The small doorless structures the calendar's events set out, and two
// that stand in the town: the food stall, the straw mats of the flower
// viewing, the groundhog-day stage, the designer's car and the town's dump.
// Each shapes the ground under it, marks its home unit and draws a model or
// two with a shadow; the dump offers a talk and the car shines as it is
// polished. All but the groundhog stage go when the player leaves their
// block; the block set-up makes them again from their items.
#pragma once
#include "ac_event_structure.h"

#define aYAT_PROFILE 126
#define aDUM_PROFILE 166
#define aGHOG_PROFILE 241
#define aGOZ_PROFILE 124
#define aSCR_PROFILE 99
enum : u16 {
    aYAT_ITEM = 0x582D,  // left; the right one is 0x582E
    aDUM_ITEM = 0x583B,
    aGHOG_ITEM = 0x5845,
    aGOZ_ITEM = 0x582A,  // kind 0; kind 1 is 0x582B
    aSCR_ITEM = 0x5828,
    aYAT_DOOR_ITEM = 0xF11D,
    aDUM_DOOR_ITEM = 0xF128,
    aGHOG_DOOR_ITEM = 0xF138,
    aGOZ_DOOR_ITEM = 0xF11B,
    aSCR_DOOR_ITEM = 0xF119,
};
enum {
    aYAT_PAL = 70,
    aDUM_PAL = 81,
    aDUM_MSG = 4970,
    aSCR_EVENT = 76,
    aSCR_SPARKLE_EFFECT = 90,
    aSCR_CHOSEN_MAX = 3,
};

// The disc's models: [kind][0] the model drawn first (the stall's and the
// groundhog stage's T model), [kind][1] the second.
extern Gfx* aYAT_model[2][2];
extern Gfx* aDUM_model[2];  // seasons 0-2, winter
extern Gfx* aGHOG_model[2];
extern Gfx* aGOZ_model[2][2];  // [kind][0] opaque, [kind][1] translucent
extern Gfx* aSCR_model;

// The designer's visit's run-time area as the car reads it.
struct __attribute__((packed)) aSCR_event_area {
    s32 polish;  // 0..100
    s32 state;
};
aSCR_event_area* aSCR_area(void);
// The count of items the designer has chosen, kept in the special event's
// record.
s32* aSCR_chosen_count(void);
// The car's colour at a polish value: dull brown (150, 120, 100) to white.
void aSCR_colour(const aSCR_event_area* area, u8 rgb[3]);

// Whether the dump offers its talk to a player: on or beyond its z line
// and within 45 degrees of straight ahead.
s32 aDUM_player_in_front(const Actor* dump, const Actor* player);

extern Actor_profile actor_profile_126;
extern Actor_profile actor_profile_166;
extern Actor_profile actor_profile_241;
extern Actor_profile actor_profile_124;
extern Actor_profile actor_profile_99;
