// The town's monuments: fifteen kinds under one profile, the kind from the
// structure item. The clock and the flower clock show the time with their
// hands, the windmill and the wind turbine turn with the wind, the gas light
// lights up at night, the fountain sounds and the heliport now and then has
// a helicopter heard.
#pragma once
#include "ac_structure.h"
#include "graphics/evw_anime.h"

#define aMNM_PROFILE 258
enum : u16 { aMNM_ITEM = 0x5853, aMNM_DOOR_ITEM = 0xF13B, aMNM_KINDS = 15 };
enum {
    aMNM_CLOCK = 0, aMNM_GASLIGHT = 1, aMNM_WINDMILL = 2, aMNM_FLOWERCLOCK = 3, aMNM_HELIPORT = 4,
    aMNM_TURBINE = 5, aMNM_SIGN = 12, aMNM_WELL = 13, aMNM_FOUNTAIN = 14,
};

extern cKF_Skeleton_R* aMNM_skeleton[2][4];  // by season set and skeleton model index
extern cKF_Animation_R* aMNM_anime[2][4];
extern Gfx* aMNM_model[2][11];                // by season set and model index
extern const Evw_Anime* aMNM_fountain_anime[2];  // the fountain's moving water, by season set

// The kind of a monument item (0-14), or -1 for another item.
s32 aMNM_kind(u16 item);
// 1 when a kind is drawn from a skeleton.
s32 aMNM_has_skeleton(s32 kind);
// The raised ground of a kind: 9 records, or null for none.
const struct mCoBG_unit_offset* aMNM_ground(s32 kind);
// The turning speed of the windmill for a wind power (or of the turbine for
// its signed wind).
f32 aMNM_wind_speed(f32 wind);
// Whether the gas light is lit at a time of day.
s32 aMNM_gaslight_on(s32 now_sec);
// A joint's turn in the clock and flower clock from the clock-hand angles.
void aMNM_hand_rotation(s32 kind, s32 joint, s16 minute_angle, s16 hour_angle, s_xyz* rotation);

extern Actor_profile actor_profile_258;
