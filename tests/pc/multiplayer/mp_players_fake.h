// A game for the players' part: a local look and state the test sets, puppets
// that are made as numbered tokens (no actor list), a field and a window of
// fixed sizes.
#pragma once
#include "pc_mp_players.h"

#include <cstdint>
#include <vector>

namespace mp_players_test {

struct Game {
    bool player = true;
    PcMpLook look{};
    PcMpState state{};
    bool can_make = true;
    bool refuse = false;  // the actor list is full
    std::vector<s32> made;
    f32 field_x = 3200.0f, field_z = 3840.0f;
    s32 window_w = 1280, window_h = 960;
};
inline Game g_game;

inline bool g_look(PcMpLook* out) {
    if (!g_game.player) return false;
    *out = g_game.look;
    return true;
}
inline bool g_state(void*, PcMpState* out) {
    if (!g_game.player) return false;
    *out = g_game.state;
    return true;
}
inline bool g_can_make(void*) { return g_game.can_make; }
inline void* g_make(void*, s32 slot, const f32*, s16) {
    if (g_game.refuse) return nullptr;
    g_game.made.push_back(slot);
    // A token standing for the actor: never dereferenced.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + 0x10 * g_game.made.size()));
}
inline bool g_field(f32* x, f32* z) {
    *x = g_game.field_x;
    *z = g_game.field_z;
    return true;
}
inline void g_window(s32* w, s32* h) {
    *w = g_game.window_w;
    *h = g_game.window_h;
}

// Puts the fake game in place of the running one's.
inline void install() {
    g_game = Game{};
    g_pc_mp_players_world = PcMpPlayersWorld{g_look, g_state, g_can_make, g_make, g_field, g_window};
}

}  // namespace mp_players_test
