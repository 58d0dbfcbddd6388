// The tug of war's rope (see ac_rope.h).
#include "ac_rope.h"

#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "collision/m_collision_bg.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// The rope's mesh and models come with the game's data; until read, the
// mesh is empty and the models only end.
alignas(16) aRP_vtx tol_rope_1_v[aRP_VTX_NUM];
PC_DATA_OBJECT(tol_rope_1_v);
alignas(16) Gfx tol_rope_1T_model[64] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx tol_rope_1_shadowT_model[32] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(tol_rope_1T_model);
PC_DATA_OBJECT(tol_rope_1_shadowT_model);

namespace {

// One flag per vertex in mesh order: 1 is displaced with the rope, 0 keeps its stored x. Vertex 28
// stays put between moving neighbours, so the flags can't be replaced by a range test.
constexpr u8 kMoves[aRP_VTX_NUM] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,           // 0-15
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,                       // 16-27
    0,                                                        // 28
    1, 1,                                                     // 29, 30
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 31-50
    1, 1,                                                     // 51, 52
    0,                                                        // 53
    1, 1, 1, 1, 1, 1,                                         // 54-59
};

// The three units the rope lies on: the one under it and those 40 to either side.
void set_ground(const Actor* a, s16 change) {
    // Floor and the added 20 give the centre of the 40-wide unit, also below zero: x = -10 gives
    // -40 + 20 = -20, where a plain cast would give 20.
    const f32 cx = std::floor(a->world.position.x / 40.0f) * 40.0f + 20.0f;
    const f32 cz = std::floor(a->world.position.z / 40.0f) * 40.0f + 20.0f;
    for (f32 dx : {-40.0f, 0.0f, 40.0f}) mCoBG_SetPlussOffset({cx + dx, a->world.position.y, cz}, change, 100);
}

// Both calls work the units out from the current position, so the rope must not be moved in
// between, or the units lowered would not be those raised.
void aRP_actor_ct(Actor* a, Game_play*) { set_ground(a, 2); }
void aRP_actor_dt(Actor* a, Game_play*) { set_ground(a, 0); }
void aRP_actor_move(Actor*, Game_play*) {}

void aRP_actor_draw(Actor*, Game_play* play) {
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    const aTNC_rope* rope = aTNC_get_rope();
    const f32 offset = rope != nullptr ? rope->offset : 0.0f;
    // Without room at the buffer's top the stored mesh is drawn unshifted.
    auto* vtx = static_cast<aRP_vtx*>(THA_alloc16(&graph->polygon_opaque_thaga.tha, sizeof(tol_rope_1_v)));
    const void* mesh = tol_rope_1_v;
    if (vtx != nullptr) {
        // The shift goes into this frame's copy. The stored mesh stays as loaded, so offsets do
        // not add up from frame to frame.
        aRP_make_vtx(vtx, tol_rope_1_v, offset);
        mesh = vtx;
    }
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* opaque = gfx_buf_opaque(graph);
    // The matrix and the mesh address go in ahead of the model, which is drawn with them.
    gfx_buf_append(opaque, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opaque, 0xDB060020u, gfx_addr(mesh));
    gfx_buf_append(opaque, 0xDE000000u, gfx_addr(tol_rope_1T_model));
    _texture_z_light_fog_prim_shadow(graph);
    THA_GA* shadow = gfx_buf_shadow(graph);
    gfx_buf_append(shadow, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(shadow, 0xDE000000u, gfx_addr(tol_rope_1_shadowT_model));
}

}  // namespace

// The range test comes first, as the table ends at index 59.
bool aRP_vtx_moves(s32 i) { return i >= 0 && i < aRP_VTX_NUM && kMoves[i] != 0; }

void aRP_make_vtx(aRP_vtx* out, const aRP_vtx* mesh, f32 offset) {
    std::memcpy(out, mesh, sizeof(aRP_vtx) * aRP_VTX_NUM);
    // The cast cuts toward zero: an offset of 1.239 moves x by 123, and -1.239 by -123.
    const s32 shift = static_cast<s32>(100.0f * offset);
    for (s32 i = 0; i < aRP_VTX_NUM; i++) {
        if (kMoves[i]) out[i].x = static_cast<s16>(out[i].x + shift);
    }
}

Actor_profile actor_profile_167 = {
    aRP_PROFILE_ID, ACTOR_PART_BG, 0, 0x30, 0, 394, {}, sizeof(Actor),
    aRP_actor_ct, aRP_actor_dt, aRP_actor_move, aRP_actor_draw, nullptr,
};
