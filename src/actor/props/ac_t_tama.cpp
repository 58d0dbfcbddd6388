// The ball-toss balls (profile 13): a ball in the hand (kinds 48, 49) or
// the carried bundle (50, 51), textured by the count the holder shows.
// Nothing is drawn without a shown count and a fresh holder matrix.
#include "ac_t_prop.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"

// Picks one of two models and one of eight textures from the tool kind and the shown count, then
// draws it at the holder's hand. All the work is in the draw, and the count is only read here. A
// loose ball follows the hand's full matrix, while a bundle takes only its position and is offset
// by the holder's facing.
static Prop_model tama01_model, tol_tamaire_model;
PC_DATA_OBJECT(tama01_model);
PC_DATA_OBJECT(tol_tamaire_model);
alignas(32) u8 tama01_r_tex[0x200];
alignas(32) u8 tama01_w_tex[0x200];
alignas(32) u8 tol_tamaire_r1_tex[0x200];
alignas(32) u8 tol_tamaire_r2_tex[0x200];
alignas(32) u8 tol_tamaire_r3_tex[0x200];
alignas(32) u8 tol_tamaire_w1_tex[0x200];
alignas(32) u8 tol_tamaire_w2_tex[0x200];
alignas(32) u8 tol_tamaire_w3_tex[0x200];
PC_DATA_OBJECT(tama01_r_tex);
PC_DATA_OBJECT(tama01_w_tex);
PC_DATA_OBJECT(tol_tamaire_r1_tex);
PC_DATA_OBJECT(tol_tamaire_r2_tex);
PC_DATA_OBJECT(tol_tamaire_r3_tex);
PC_DATA_OBJECT(tol_tamaire_w1_tex);
PC_DATA_OBJECT(tol_tamaire_w2_tex);
PC_DATA_OBJECT(tol_tamaire_w3_tex);

namespace {

constexpr s32 kFirstKind = 48;
// Indexed by kind minus 48, then by count minus 1. A single ball looks the same at any count, so
// its rows repeat one texture. Kind 50 with count 3 gives row 2, column 2: tol_tamaire_r3_tex.
const u8* const kTextures[4][3] = {
    {tama01_r_tex, tama01_r_tex, tama01_r_tex},
    {tama01_w_tex, tama01_w_tex, tama01_w_tex},
    {tol_tamaire_r1_tex, tol_tamaire_r2_tex, tol_tamaire_r3_tex},
    {tol_tamaire_w1_tex, tol_tamaire_w2_tex, tol_tamaire_w3_tex},
};

void aTTM_actor_draw(Actor* actor, Game_play* play) {
    Prop_actor* p = reinterpret_cast<Prop_actor*>(actor);
    Tool_actor* t = &p->tool;
    const s32 kind = t->tool_name - kFirstKind;
    // A count past 3 or a kind outside the four has no texture to show.
    if (p->shown_count < 1 || p->shown_count > 3 || kind < 0 || kind > 3 || t->matrix_set != 1) return;
    const bool bundle = kind >= 2;
    if (!bundle) {
        aTPR_draw_matrix(t);
        Matrix_scale(0.5f, 0.5f, 0.5f, 1);
    } else {
        // Used only to find the hand's world position; the Matrix_translate below replaces the
        // matrix, so the bundle does not tilt with the hand. The flag is cleared here because
        // aTPR_draw_matrix is not called.
        Matrix_put(&t->matrix);
        xyz_t& origin = actor->world.position;
        Matrix_Position_Zero(&origin);
        t->matrix_set = 0;
        // A holder facing 0x4000 gives angle 0 and the offset (6, 3, 3); one facing 0 gives
        // -0x4000 and (-3, 3, 6).
        const s16 a = static_cast<s16>((actor->parent != nullptr ? actor->parent->shape_info.rot.y : 0) - 0x4000);
        // (6, 3, 3) turned about the vertical axis.
        const f32 s = sin_s(a), c = cos_s(a);
        Matrix_translate(origin.x + 6.0f * c + 3.0f * s, origin.y + 3.0f, origin.z - 6.0f * s + 3.0f * c, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    }
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* buf = gfx_buf_opaque(graph);
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    // The texture address must be set before the model's list is called.
    gfx_buf_append(buf, 0xDB060020u, gfx_addr(kTextures[kind][p->shown_count - 1]));
    gfx_buf_append(buf, 0xDE000000u, gfx_addr(bundle ? tol_tamaire_model.l : tama01_model.l));
}

}  // namespace

Actor_profile actor_profile_13 = {
    13, ACTOR_PART_BG, 0, 0x30, 0, 391, {}, sizeof(Prop_actor),
    aTPR_actor_none, aTPR_actor_none, aTPR_actor_none, aTTM_actor_draw, nullptr,
};
