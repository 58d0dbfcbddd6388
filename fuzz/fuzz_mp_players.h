// The players' part of a fuzzed room: a player with a plain look that stands
// still, a field and a window of fixed sizes, and no puppets (they would be
// the running game's actors). Without it the part reaches for the game.
#pragma once
#include "pc_mp_players.h"

namespace fuzz_mp_players {

inline bool look(PcMpLook* out) {
    *out = PcMpLook{};
    return true;
}
inline bool state(void*, PcMpState* out) {
    *out = PcMpState{};
    return true;
}
inline bool can_make(void*) { return false; }
inline void* make(void*, s32, const f32*, s16) { return nullptr; }
inline bool field(f32* x, f32* z) {
    *x = 3200.0f;
    *z = 3840.0f;
    return true;
}
inline void window(s32* w, s32* h) {
    *w = 640;
    *h = 480;
}

inline void install() { g_pc_mp_players_world = PcMpPlayersWorld{look, state, can_make, make, field, window}; }

}  // namespace fuzz_mp_players
