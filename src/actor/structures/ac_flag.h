// The island's flag pole. The flag shows one of the island owner's own
// designs and waves with the wind; the owner may talk to the pole to lower
// the flag, choose another design and raise it again.
#pragma once
#include "ac_structure.h"

struct Home_info;

#define aFLAG_PROFILE 197
enum : u16 { aFLAG_ITEM = 0x584E, aFLAG_DOOR_ITEM = 0xF135 };
enum {
    aFLAG_MSG = 12390,
    aFLAG_FLAG_JOINT = 4,
    aFLAG_DESIGN_MENU = 23,
    aFLAG_SE_DOWN = 356,
    aFLAG_SE_UP = 355,
    aFLAG_SE_DESIGN = 1121,
    aFLAG_ISLAND_ACTION = 4,
};
enum {
    aFLAG_ACTION_WAIT = 0,
    aFLAG_ACTION_TALK = 1,
    aFLAG_ACTION_TALK_END = 2,
    aFLAG_ACTION_MENU_OPEN_WAIT = 3,
    aFLAG_ACTION_MENU_END_WAIT = 4,
    aFLAG_ACTION_UP = 5,
    aFLAG_ACTION_DOWN = 6,
};

// The flag's design as the island record keeps it: the design's palette
// number, 1 once a design was put on the flag, and its 32 x 32 texture of
// 4-bit colour indexes, laid out as in a design record.
struct aFLAG_design {
    u8 palette;
    u8 design_set;
    u8 unused[30];
    u8 texture[512];
};
// The flag's design in a house's island record.
aFLAG_design* aFLAG_design_of(Home_info* home);

extern cKF_Skeleton_R* aFLAG_skeleton[2];  // seasons 0-2, winter
extern cKF_Animation_R* aFLAG_anime[2];
extern u16 aFLAG_blank_palette[16];
extern u8 aFLAG_blank_texture[512];

// The flag's height on frame n of raising it and of lowering it; the
// constants come from the debug registers 2890-2898 where they are set.
f32 aFLAG_up_height(s32 n);
f32 aFLAG_down_height(s32 n);
// The waving speed at a wind power 0..1.
f32 aFLAG_wave_speed(f32 wind);
// Enters a process (the aFLAG_ACTION_* indexes).
void aFLAG_setup_action(Structure_actor* flag, s32 index);
// 1 when the island being visited belongs to the current player.
s32 aFLAG_is_owner(void);
// The design number a chosen place names, wrapped to the eight designs.
s32 aFLAG_design_no(s32 image_no);
// The palette the flag draws with: the design's, the blank one without a
// design, or for a palette number out of range.
const u16* aFLAG_palette(const aFLAG_design* d);

extern Actor_profile actor_profile_197;
