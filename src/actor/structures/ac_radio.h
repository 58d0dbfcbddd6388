// The radio that stands on the ground and sends out a musical note at a
// steady beat, and the reserved sites: signboards where a facility will be
// built, read from the front.
#pragma once
#include "ac_event_structure.h"

#define aRAD_PROFILE 125
#define aRSV_PROFILE 63
enum : u16 { aRAD_ITEM = 0x582C, aRAD_DOOR_ITEM = 0xF11C, aRSV_ITEM = 0x5810, aRSV_DOOR_ITEM = 0xF115 };
enum { aRAD_BEAT = 36, aRAD_NOTE_EFFECT = 32, aRAD_PAL = 69, aRSV_PAL = 62 };
// The facility NPC the reserved sites of kinds 6 to 8 name.
enum : u16 { aRSV_NAMED_NPC = 0xD008 };

extern Gfx* aRAD_model;
extern Gfx* aRSV_model[2];        // seasons 0-2, winter
extern Gfx* aRSV_attention_model[2];

// The item the shop record keeps for the reserved sites of kinds 6 to 8.
u16 aRSV_shop_item(void);
void aRSV_set_shop_item(u16 item);
// The message a reserved site of a kind shows.
s32 aRSV_message(s32 kind);
// Whether a player at a point reads the site (stands south of it within 45
// degrees of straight ahead).
s32 aRSV_player_reads(const Actor* site, const Actor* player);

extern Actor_profile actor_profile_125;
extern Actor_profile actor_profile_63;
