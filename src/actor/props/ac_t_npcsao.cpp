// The anglers' rod (see ac_t_npcsao.h). The float follows the holder every
// move; a rod whose holder is gone keeps its float where it last was.
#include "ac_t_npcsao.h"

#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"

// Draws a rod at the matrix of the hand and a separate float at a world position. The move
// computes that position from the holder's place and facing, and the draw only reads it back.
static Prop_model tol_npcsao_1_sao_model, tol_npcsao_1_uki_model;
PC_DATA_OBJECT(tol_npcsao_1_sao_model);
PC_DATA_OBJECT(tol_npcsao_1_uki_model);

namespace {

const Prop_proc kProcs[aTPR_MODE_NUM] = {aTPR_none, aTPR_none, aTPR_none, aTPR_destruct, aTPR_none};

bool setup(Prop_actor* p, s32 mode, Game_play*) { return aTPR_setupAction(p, kProcs, mode, false); }

void aTNS_actor_ct(Actor* actor, Game_play* play) {
    setup(reinterpret_cast<Prop_actor*>(actor), aTPR_MODE_TAKEOUT, play);
}

void aTNS_actor_move(Actor* actor, Game_play* play) {
    TNpcSao_actor* rod = reinterpret_cast<TNpcSao_actor*>(actor);
    // False means the process deleted the prop, so its parent must not be read.
    if (!aTPR_move_common(&rod->prop, play, setup)) return;
    const Actor* holder = actor->parent;
    if (holder == nullptr) return;
    // With fqrand between 0 and 1 the factor truncates to 2 to 7, so the phase advances by 512 to
    // 1792 a move and wraps as an s16.
    rod->bob_angle = static_cast<s16>(rod->bob_angle + 256 * static_cast<s32>(2.0f + 6.0f * fqrand()));
    const s16 a = holder->shape_info.rot.y;
    const xyz_t& h = holder->world.position;
    // At yaw 0 the sine is 0 and the cosine 1, which puts the float 100 units along +z.
    rod->float_pos.x = h.x + 100.0f * sin_s(a);
    rod->float_pos.z = h.z + 100.0f * cos_s(a);
    rod->float_pos.y = h.y - 20.0f + 1.5f * sin_s(rod->bob_angle);
}

void aTNS_actor_draw(Actor* actor, Game_play* play) {
    TNpcSao_actor* rod = reinterpret_cast<TNpcSao_actor*>(actor);
    aTPR_draw_matrix(&rod->prop.tool);
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    aTPR_call_model(graph, tol_npcsao_1_sao_model.l);
    // The final 0 replaces the current matrix, so the hand's rotation does not carry the float.
    Matrix_translate(rod->float_pos.x, rod->float_pos.y, rod->float_pos.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    aTPR_call_model(graph, tol_npcsao_1_uki_model.l);
}

}  // namespace

Actor_profile actor_profile_109 = {
    109, ACTOR_PART_BG, 0, 0x30, 0, 370, {}, sizeof(TNpcSao_actor),
    aTNS_actor_ct, aTPR_actor_none, aTNS_actor_move, aTNS_actor_draw, nullptr,
};
