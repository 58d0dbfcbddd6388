// The museum's sign talks, shared by the aquarium and the insect room: a sign
// names its exhibits one by one with their givers, and the player stays
// turned to the sign while the talk runs. One copy, so both rooms page and
// end their talks alike.
#pragma once

#include "field/m_field_conv.h"

struct Game_play;

enum : s32 {
    MUSEUM_SIGN_MSG_LAST_PLAYER = 12191,
    MUSEUM_SIGN_MSG_LAST_GONE = 12192,
    MUSEUM_SIGN_MSG_NONE = 12193,
    MUSEUM_SIGN_MSG_MORE_PLAYER = 12194,
    MUSEUM_SIGN_MSG_MORE_GONE = 12195,
};

// Puts the exhibit's name, and the giver's name for a giver still in town
// (players 1-4), into the message window; answers the line that tells it:
// the "more follow" line unless it is the sign's last.
s32 museum_sign_exhibit_msg(Item_no item, s32 donor, bool more);

// The talk's opening set-up: its first line, the window, the camera.
void museum_sign_set_talk_info(s32 msg);

// One frame of a sign's talk: keeps the player turned to the sign and, at a
// stop answered "next", asks `next` for the following line (false when the
// sign has nothing more); any other answer, or nothing left, ends the talk.
void museum_sign_talk_frame(Game_play* play, bool (*next)(void* owner, s32* msg), void* owner);
