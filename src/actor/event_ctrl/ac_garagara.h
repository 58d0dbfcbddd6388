// The lottery drum: made by the shop's floor design on a lottery day; the
// shop master asks it through clip slot 48 to turn and let out the ball of
// a draw, and to take the ball away again.
#pragma once
#include "actors/m_actor.h"

#define aGaragara_PROFILE_ID 149
#define CLIP_GARAGARA 48
#define aGaragara_TURN_FRAMES 40  // a turn of the drum before the ball drops

struct Garagara_clip {
    Actor* owner;
    // Turns the drum; it lets out the ball of result (modulo 4). Always 1.
    s32 (*anime_start_proc)(s32 result);
    // Takes the ball that came out away. Always 1.
    s32 (*delete_ball_proc)(void);
};

struct Garagara_actor {
    Actor actor;
    Garagara_clip clip;
    s32 turn_frames;  // left of the turn; 0 at rest
    s32 ball;         // the ball's colour 0-3 while it is out or coming, -1 none
    u8 ball_out;      // 1 once the ball lies in the tray
};

s32 aGaragara_GaragaraAnimeStart(s32 result);
s32 aGaragara_DeleteBall(void);

extern Actor_profile actor_profile_149;
