// The flag (see ac_t_flag.h). The cloth is rebuilt each frame from the
// template vertices in the frame's own buffer; when the buffer has no room
// the template is drawn unbent rather than the template itself written to.
#include "ac_t_flag.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"

#include <cstring>

// Measures how far the flag's tip moved since the last draw, turns that into a target angle and
// lets the cloth's angle chase it. The opaque pole is drawn first, then the translucent cloth,
// both under the same matrix. The swing state lives in the actor, so it advances once per draw and
// not per move.
static Prop_model tol_hata_e_model, tol_hata_hataT_model;
PC_DATA_OBJECT(tol_hata_e_model);
PC_DATA_OBJECT(tol_hata_hataT_model);
alignas(16) Vtx tol_hata_01_v[aTFL_VTX_NUM];
PC_DATA_OBJECT(tol_hata_01_v);
alignas(16) Evw_Anime tol_hata_01_evw_anime[1];
PC_DATA_OBJECT(tol_hata_01_evw_anime);

// The speed changes by a fixed step toward the target, so the cloth overshoots and swings back. An
// equal angle counts as rising, so it never quite rests: from angle 0, speed 0 and target 0, the
// angle goes 480, 0, 0 and repeats.
void aTFL_swing(TFlag_actor* flag, s16 target) {
    s32 speed = flag->swing_speed;
    if (target < flag->swing_angle) {
        speed -= aTFL_SPEED_FALL;
        if (speed < -aTFL_SPEED_MAX) speed = -aTFL_SPEED_MAX;
    } else {
        speed += aTFL_SPEED_RISE;
        if (speed > aTFL_SPEED_MAX) speed = aTFL_SPEED_MAX;
    }
    flag->swing_speed = static_cast<s16>(speed);
    flag->swing_angle = static_cast<s16>(flag->swing_angle + speed);
}

namespace {

void aTFL_actor_draw(Actor* actor, Game_play* play) {
    TFlag_actor* flag = reinterpret_cast<TFlag_actor*>(actor);
    Graph* graph = play->game.graph;
    Vtx* v = reinterpret_cast<Vtx*>(gfx_buf_tail(gfx_buf_opaque(graph), aTFL_VTX_NUM));

    s16 target = 0;
    // Must run before aTPR_draw_matrix, which clears matrix_set. The first measured draw only
    // records the tip, as there is no earlier position to compare.
    if (flag->tool.matrix_set == 1) {
        Matrix_put(&flag->tool.matrix);
        Matrix_translate(0.0f, 0.0f, 48.1f, 1);
        xyz_t tip;
        Matrix_Position_Zero(&tip);
        if (flag->tip_known) {
            target = atans_table(tip.y - flag->prev_tip.y, -(tip.x - flag->prev_tip.x));
        } else {
            flag->tip_known = 1;
        }
        flag->prev_tip = tip;
    }
    // Outside the buffer check, so the swing keeps its pace even in a frame that draws the
    // template.
    aTFL_swing(flag, target);
    if (v != nullptr) {
        std::memcpy(v, tol_hata_01_v, sizeof(tol_hata_01_v));
        const f32 c = cos_s(flag->swing_angle);
        const f32 s = sin_s(flag->swing_angle);
        // Read from the template, so bending never builds up. At angle 0x4000 (a quarter turn), an
        // x of 1000 becomes about (0, 1000).
        const f32 x9 = tol_hata_01_v[9].x;
        const f32 x10 = tol_hata_01_v[10].x;
        v[9].x = v[12].x = static_cast<s16>(x9 * c);
        v[9].y = v[12].y = static_cast<s16>(x9 * s);
        v[10].x = v[11].x = static_cast<s16>(x10 * c);
        v[10].y = v[11].y = static_cast<s16>(x10 * s);
    }

    aTPR_draw_matrix(&flag->tool);
    _texture_z_light_fog_prim_npc(graph);
    aTPR_call_model(graph, tol_hata_e_model.l);
    Evw_Anime_Set(play, tol_hata_01_evw_anime);
    _texture_z_light_fog_prim_xlu(graph);
    // aTPR_call_model appends only to the opaque buffer, so the translucent cloth loads its matrix
    // by hand.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* xlu = gfx_buf_translucent(graph);
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xDB060028u, gfx_addr(v != nullptr ? v : tol_hata_01_v));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(tol_hata_hataT_model.l));
}

}  // namespace

Actor_profile actor_profile_139 = {
    139, ACTOR_PART_BG, 0, 0x30, 0, 6, {}, sizeof(TFlag_actor),
    aTPR_actor_none, aTPR_actor_none, aTPR_actor_none, aTFL_actor_draw, nullptr,
};
