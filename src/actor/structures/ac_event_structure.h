// The structures that stand on a site for an event or a visit: the summer
// camp tent, the fortune-teller's wagon and the snow hut. They keep the
// unit in front of their door clear while they stand, live only while the
// player is in their block (the block set-up makes them again), and walk
// the player in through the door.
#pragma once
#include "ac_structure_base.h"

// Takes the unit at a point: a snowman there is cleared, a dig spot's find
// or any other item goes to the police box's lost and found, and the unit
// is reserved (0xFFFF) with its buried mark cleared. Nothing outside the
// field.
void aEVS_take_front_unit(xyz_t pos);
// Frees the unit at a point (0).
void aEVS_free_front_unit(xyz_t pos);
// The point of the unit in front of the door: 80 ahead of the structure.
xyz_t aEVS_front(const Structure_actor* s);
// Whether the structure stays this frame: seamless drawing is on, the
// player runs a scroll demo (kinds 1, 5, 17), or the player is in its block.
s32 aEVS_stays(const Structure_actor* s, Game_play* play);
// Deletes the actor once it no longer stays with the player's block; true
// when it went.
bool aEVS_leave_with_block(Structure_actor* s, Game_play* play);
// One frame of a site structure: it deletes itself once it no longer
// stays; else its model plays (when animated), its process runs, then its
// light follows.
void aEVS_site_move(Structure_actor* s, Game_play* play, const Structure_family* f, bool animated);
// The player facing into the door (unsigned angle above 0x6000, at most
// 0x9FFF) within a squared distance of a point; 0 without a player.
s32 aEVS_player_at_door(Game_play* play, f32 x, f32 z, f32 dist2);
// The exit record of a walk-in structure at an exit point: the current
// scene, this structure's item, wipe 1, and the music wipe request. The y
// is the ground at the point, or the given y. Nothing while a scene change
// is under way.
void aEVS_rewrite_out_data(Structure_actor* s, Game_play* play, f32 x, f32 z, u8 direction, const f32* y);
