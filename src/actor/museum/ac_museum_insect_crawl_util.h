// Small pieces the insect families of this group share: the player's
// position and speed, degree conversion, and the drawing steps every family
// repeats (preset, matrix load, environment colour, one display list of the
// kind's table).
#pragma once
#include "ac_museum_insect_crawl.h"

#include "actors/actor_neighbours.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "graphics/sys_math3d.h"

namespace mi_crawl {

// Degrees to an angle, truncated toward zero.
inline s16 deg(f32 d) { return static_cast<s16>(static_cast<s32>(182.04445f * d)); }
inline s32 trunc_rand(f32 range) { return static_cast<s32>(fqrand() * range); }
inline f32 fabs_f(f32 v) { return v < 0.0f ? -v : v; }

inline Actor* player(Game_play* play) { return play == nullptr ? nullptr : get_player_actor_withoutCheck(play); }
// 3-D and x-z distances from the insect to the player; a large value when
// there is no player.
inline f32 player_dist(const Museum_insect* insect, Game_play* play) {
    const Actor* p = player(play);
    return p == nullptr ? 1.0e9f : search_position_distance(&insect->position, &p->world.position);
}
inline f32 player_dist_xz(const Museum_insect* insect, Game_play* play) {
    const Actor* p = player(play);
    return p == nullptr ? 1.0e9f : search_position_distanceXZ(&insect->position, &p->world.position);
}
inline f32 player_speed(Game_play* play) {
    const Actor* p = player(play);
    return p == nullptr ? 0.0f : p->speed;
}
// The looping sounds are kept alive by the record's address.
inline s32 sound_id(const Museum_insect* insect) { return static_cast<s32>(reinterpret_cast<uintptr_t>(insect)); }

// Entry i of the kind's display-list table, or none when the table ends first.
inline const Gfx* model(const Museum_insect* insect, s32 i) { return minsect_model(insect, i); }

inline u64 rgba(u8 r, u8 g, u8 b, u8 a) {
    return (static_cast<u64>(r) << 24) | (static_cast<u64>(g) << 16) | (static_cast<u64>(b) << 8) | a;
}
// The current matrix, then (with `env`) the environment colour and the
// kind's display list i, on the buffer.
inline void draw_entry(Game_play* play, THA_GA* buf, const Museum_insect* insect, s32 i, u64 env, bool with_env) {
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return;
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    if (with_env) gfx_buf_append(buf, 0xFB000000u, env);
    const Gfx* list = model(insect, i);
    if (list != nullptr) gfx_buf_append(buf, 0xDE000000u, gfx_addr(list));
}
inline void draw_body(Game_play* play, const Museum_insect* insect, s32 i) {
    draw_entry(play, gfx_buf_opaque(play->game.graph), insect, i, rgba(0, 255, 155, 255), true);
}
// The translucent wings: preset, white environment, x scaled by `wing`.
inline void draw_wings(Game_play* play, const Museum_insect* insect, s32 i, f32 wing) {
    _texture_z_light_fog_prim_xlu(play->game.graph);
    Matrix_scale(wing, 1.0f, 1.0f, 1);
    draw_entry(play, gfx_buf_translucent(play->game.graph), insect, i, rgba(255, 255, 255, 255), true);
}

}  // namespace mi_crawl
