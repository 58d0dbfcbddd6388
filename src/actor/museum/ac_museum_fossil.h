// The fossil room: one actor that lets the player read the plate before
// each of the 25 fossils (which fossil it is and who gave it).
#pragma once
#include "actors/m_actor.h"
#include "frame/m_play.h"

#define MUSEUM_FOSSIL_PROFILE 192
#define MUSEUM_FOSSIL_NUM 25

typedef struct Museum_Fossil_actor {
    Actor actor;
    s16 face_angle;  // heading from the player to the plate being read
    s32 msg_no;      // the message the talk shows
} Museum_Fossil_actor;

typedef struct aMF_fossil_data {
    s16 unit_x;
    s16 unit_z;
    s32 facing;  // the way the player faces to read the plate
} aMF_fossil_data;

extern const aMF_fossil_data aMF_fossil_data_table[MUSEUM_FOSSIL_NUM];
extern const u8 aMF_window_color[4];

// A plate's place in the room.
xyz_t aMF_plate_position(s32 fossil);
void Museum_Fossil_Actor_move(Actor* actor, Game_play* play);
void aMF_SetTalkInfo(Actor* actor);

extern Actor_profile actor_profile_192;
