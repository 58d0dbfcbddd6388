// The lottery drum (see ac_garagara.h). Its model and animation come with
// the disc's banks; here it keeps the turn and the ball that the shop
// master's talk follows.
#include "ac_garagara.h"

#include "actors/m_clip.h"

namespace {

// Goes through the published clip's owner, so the clip procs need no actor argument; with no drum
// published it gives null and they change nothing.
Garagara_actor* drum() {
    Garagara_clip* c = static_cast<Garagara_clip*>(CLIP(CLIP_GARAGARA));
    return c != nullptr ? reinterpret_cast<Garagara_actor*>(c->owner) : nullptr;
}

void aGaragara_actor_ct(Actor* actor, Game_play*) {
    Garagara_actor* g = reinterpret_cast<Garagara_actor*>(actor);
    g->clip = {actor, aGaragara_GaragaraAnimeStart, aGaragara_DeleteBall};
    g->turn_frames = 0;
    g->ball = -1;
    g->ball_out = 0;
    CLIP(CLIP_GARAGARA) = &g->clip;
}

void aGaragara_actor_dt(Actor* actor, Game_play*) {
    Garagara_actor* g = reinterpret_cast<Garagara_actor*>(actor);
    // The slot is cleared only while it still holds this drum's clip, so another drum's clip stays
    // published.
    if (CLIP(CLIP_GARAGARA) == &g->clip) CLIP(CLIP_GARAGARA) = nullptr;
}

void aGaragara_actor_move(Actor* actor, Game_play*) {
    Garagara_actor* g = reinterpret_cast<Garagara_actor*>(actor);
    // The ball comes out on the frame the count goes from 1 to 0; a count already at 0 does
    // nothing.
    if (g->turn_frames > 0 && --g->turn_frames == 0) g->ball_out = 1;
}

}  // namespace

s32 aGaragara_GaragaraAnimeStart(s32 result) {
    if (Garagara_actor* g = drum()) {
        // Wraps any result into 0-3, negatives too: 6 gives 2, and -1 gives (-1 + 4) % 4 = 3.
        g->ball = ((result % 4) + 4) % 4;
        g->ball_out = 0;
        g->turn_frames = aGaragara_TURN_FRAMES;
    }
    return 1;
}

s32 aGaragara_DeleteBall(void) {
    if (Garagara_actor* g = drum()) {
        g->ball = -1;
        g->ball_out = 0;
        // Stops a turn under way, which would otherwise set ball_out later with ball at -1.
        g->turn_frames = 0;
    }
    return 1;
}

Actor_profile actor_profile_149 = {
    aGaragara_PROFILE_ID, ACTOR_PART_BG, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0, 3, {}, sizeof(Garagara_actor),
    aGaragara_actor_ct, aGaragara_actor_dt, aGaragara_actor_move, nullptr, nullptr,
};
