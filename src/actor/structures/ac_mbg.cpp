// The moving test platform.
#include "ac_mbg.h"
#include "ac_structure_data.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

#include <cmath>

// The platform's model comes with the game data.
aSTR_DISC_MODEL(obj_mbg_model);
Gfx* aMBG_model = obj_mbg_model;

namespace {

Mbg_actor* as(Actor* a) { return reinterpret_cast<Mbg_actor*>(a); }

// Keeps the starting place as the middle of the slide. The collision is given pointers to the
// actor's own position and angle, so it must be released in mbg_dt before the actor goes.
void mbg_ct(Actor* a, Game_play*) {
    Mbg_actor* m = as(a);
    m->move_bg_idx = 0;
    m->base = a->world.position;
    m->phase = 0.0f;
    a->shape_info.rot.y = 0x2AAA;
    // A platform whose collision finds no slot still moves and draws.
    m->move_bg_idx = mCoBG_RegistMoveBg(&m->move_bg, &a->world.position, &a->last_world_pos, &a->shape_info.rot.y,
                                        40.0f, nullptr, nullptr, 80.0f, nullptr, nullptr, 7, 0);
}

void mbg_dt(Actor* a, Game_play*) {
    Mbg_actor* m = as(a);
    if (m->move_bg_idx >= 0) mCoBG_CrossOffMoveBg(m->move_bg_idx);
    // Marks the slot as gone, so a second call releases nothing.
    m->move_bg_idx = -1;
}

void mbg_move(Actor* a, Game_play*) { aMBG_step(as(a)); }

void mbg_draw(Actor* a, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    if (opa == nullptr) return;
    _texture_z_light_fog_prim(graph);
    Matrix_translate(a->world.position.x, a->world.position.y, a->world.position.z, 0);
    Matrix_RotateY(a->shape_info.rot.y, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(mtx));
    aSTR_call_model(opa, aMBG_model);
}

}  // namespace

// Works out x from the base each time, so rounding does not build up: phase 90 gives base plus 60,
// phase 270 base minus 60.
void aMBG_step(Mbg_actor* m) {
    constexpr f32 kDegToRad = 3.14159265358979f / 180.0f;
    m->actor.world.position.x = m->base.x + 60.0f * std::sin(m->phase * kDegToRad);
    // Two degrees a step makes 180 steps a round. The phase moves on after it is used, so the
    // first step stays at the base.
    m->phase += 2.0f;
    while (m->phase > 360.0f) m->phase -= 360.0f;
    // The cast lets the angle wrap past a half turn.
    m->actor.shape_info.rot.y = (s16)(m->actor.shape_info.rot.y + 47);
}

Actor_profile actor_profile_12 = {aMBG_PROFILE, ACTOR_PART_ITEM, 0, 0, 0x8003, 3, {}, sizeof(Mbg_actor),
                                  mbg_ct, mbg_dt, mbg_move, mbg_draw, nullptr};
extern Actor_profile Mbg_Profile __attribute__((alias("actor_profile_12")));
