// The decorations calendar events put into the town as structure items:
// the ball toss's baskets and balls, the carp streamer, the lotus in the
// pond and the moon-viewing benches. No doors, lights or processes worth
// the name; the baskets, balls and benches go when the player leaves their
// block and are made again with it.
#pragma once
#include "ac_structure.h"

#define aKAG_PROFILE 157
#define aTAM_PROFILE 156
#define aKOI_PROFILE 163
#define aLOT_PROFILE 170
#define aTUK_PROFILE 130
enum : u16 {
    aKAG_ITEM = 0x5836,  // red; white 0x5837
    aTAM_ITEM = 0x5834,  // red; white 0x5835
    aKOI_ITEM = 0x583A,
    aLOT_ITEM = 0x5841,
    aTUK_ITEM = 0x582F,  // left; right 0x5830
    aKAG_DOOR_ITEM = 0xF124,
    aTAM_DOOR_ITEM = 0xF123,
    aKOI_DOOR_ITEM = 0xF127,
    aLOT_DOOR_ITEM = 0xF12E,
    aTUK_DOOR_ITEM = 0xF11D,
};
enum {
    aKAG_PAL = 76,  // the white variant takes the next
    aKOI_PAL = 80,
    aTUK_PAL = 71,
    aKOI_SOUND = 53,
    aLOT_FLOWER_JOINT = 18,
    aLOT_UKI_PROFILE = 111,
    aLOT_WAIT = 0,
    aLOT_SHAKE = 2,
    aTUK_SEAT_JOINT = 7,
};

extern Gfx* aKAG_model[2];
extern Gfx* aTAM_model[2];
extern cKF_Skeleton_R* aKOI_skeleton;
extern cKF_Animation_R* aKOI_anime;
extern u16* aKOI_palette[2];
extern cKF_Skeleton_R* aLOT_skeleton;
extern cKF_Animation_R* aLOT_anime;
extern u16 aLOT_palette[9][16];
extern cKF_Skeleton_R* aTUK_skeleton[2];
extern cKF_Animation_R* aTUK_anime[2];
extern Gfx* aTUK_seat_model[2];

// The lotus palette of a calendar term (0-17); -1 for a term out of range.
s32 aLOT_pal_no(s32 term);
// Whether the lotus flower shows on a date: May 26 to August 25.
s32 aLOT_flowering(s32 month, s32 day);
// One frame of the lotus animation's speed easing back toward 0.5.
void aLOT_ease_speed(f32* speed);

extern Actor_profile actor_profile_157;
extern Actor_profile actor_profile_156;
extern Actor_profile actor_profile_163;
extern Actor_profile actor_profile_170;
extern Actor_profile actor_profile_130;
