// The waterfalls on the river's drops: a straight one and a diagonal one
// (drawn mirrored in x for its second item). They keep a looping water
// sound going and draw translucent falling water and, while the sky shows
// a rainbow, a rainbow turned to face the camera.
#pragma once
#include "ac_structure.h"

struct Evw_Anime;

#define aFLS_PROFILE 83
#define aFLEW_PROFILE 84
enum : u16 { aFLS_ITEM = 0x580D, aFLEW_ITEM = 0x580E, aFLEW_MIRROR_ITEM = 0x580F };
enum { aFL_SOUND = 12 };

// The disc's models and material animations: index 0 the straight fall,
// 1 the diagonal one.
extern Gfx* aFL_water_model[2];
extern Gfx* aFL_rainbow_model[2];
extern const Evw_Anime* aFL_water_anime[2];
extern Gfx obj_fallS_model[], obj_fallSESW_model[], obj_fallS_rainbowT_model[], obj_fallSE_rainbowT_model[];
extern Evw_Anime obj_fallS_evw_anime[], obj_fallSE_evw_anime[];

// The rainbow's turn for a view direction v (the billboard matrix's third
// row): the axis (0, 0, 1) x v normalised and the angle acos(v.z) in 16-bit
// units. Returns 0 when the axis is too short to turn about (nothing drawn).
s32 aFL_rainbow_turn(xyz_t v, xyz_t* axis, s16* angle);
// The rainbow's alpha for a strength 0..1: (int)(256 r), at most 255.
u8 aFL_rainbow_alpha(f32 strength);

extern Actor_profile actor_profile_83;
extern Actor_profile actor_profile_84;
