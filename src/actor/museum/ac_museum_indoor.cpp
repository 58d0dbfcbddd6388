// The museum's front walls (see ac_museum_indoor.h): 24 steps of alpha a
// frame toward opaque or clear, by the camera's turn bits.
#include "ac_museum_indoor.h"
#include "ac_museum_insect.h"

#include "camera_events/m_camera2.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

// The walls and the obstruction come with the game data; until they are in,
// their lists only end.
#define aMI_MODEL(name)                                               \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), 0}}; \
    PC_DATA_OBJECT(name)
// The constructor looks up the scene's row in the wall table, the move step shifts two alphas
// toward opaque or clear, and the draw step puts them into the translucent list with the room's
// light colour. The wall's alpha follows the camera's state bits, while the obstruction's follows
// the insect room's own test. A row index of -1 marks a scene without such a wall, and both the
// wall fade and the drawing then do nothing.
aMI_MODEL(rom_museum4_wall_model);
aMI_MODEL(rom_museum5_wall_model);
aMI_MODEL(rom_museum4_pp_jama_modelT);


// Row 0 must stay the insect room, since the move step tests for index 0 before fading the
// obstruction.
const aMI_cull_info aMI_museum_indoor_cull_info[2] = {
    {38, 1, rom_museum4_wall_model, 40.0f},
    {39, 0, rom_museum5_wall_model, -40.0f},
};

namespace {

constexpr f32 STEP = 24.0f;

Museum_Indoor_actor* mi(Actor* a) { return reinterpret_cast<Museum_Indoor_actor*>(a); }

// Packs one byte per channel, red highest: 255, 128, 0 with alpha 231 gives 0xFF8000E7. Only alpha
// is masked, so the colours must already fit a byte.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | (a & 0xFF); }

void Museum_Indoor_Actor_dt(Actor*, Game_play*) {}

}  // namespace

s32 aMI_GetThisSceneCullIndex(void) {
    for (s32 i = 0; i < 2; i++) {
        if (aMI_museum_indoor_cull_info[i].scene == Save_Get(scene_no)) return i;
    }
    return -1;
}

void aMI_AlphaToON(f32* alpha) {
    *alpha += STEP;
    if (*alpha > 255.0f) *alpha = 255.0f;
}

void aMI_AlphaToOFF(f32* alpha) {
    *alpha -= STEP;
    // The step does not divide 255 evenly: ten steps leave 15, and the eleventh would give -9
    // without this clamp.
    if (*alpha < 0.0f) *alpha = 0.0f;
}

void aMI_SetAlpha(Museum_Indoor_actor* actor, Game_play* play) {
    if (actor->cull_index < 0 || actor->cull_index > 1) return;
    const s32 s = Camera2NormalState_get(play);
    // The two rules watch different camera bits; either bit of the chosen pair is enough to fade
    // the wall.
    const s32 through = aMI_museum_indoor_cull_info[actor->cull_index].fade_rule == 0 ? (0x02 | 0x20) : (0x01 | 0x08);
    if ((s & through) != 0) {
        aMI_AlphaToOFF(&actor->wall_alpha);
    } else {
        aMI_AlphaToON(&actor->wall_alpha);
    }
}

void Museum_Indoor_Actor_ct(Actor* actor, Game_play*) {
    Museum_Indoor_actor* m = mi(actor);
    // Both parts start opaque, so a fade on entering begins from the full 255.
    m->wall_alpha = 255.0f;
    m->cull_index = aMI_GetThisSceneCullIndex();
    m->jama_alpha = 255.0f;
}

void Museum_Indoor_Actor_move(Actor* actor, Game_play* play) {
    Museum_Indoor_actor* m = mi(actor);
    aMI_SetAlpha(m, play);
    // Only the insect room has the obstruction; elsewhere it stays opaque.
    if (m->cull_index == 0 && !Museum_Insect_obstruct_draw(play)) {
        aMI_AlphaToOFF(&m->jama_alpha);
    } else {
        aMI_AlphaToON(&m->jama_alpha);
    }
}

void Museum_Indoor_Actor_draw(Actor* actor, Game_play* play) {
    Museum_Indoor_actor* m = mi(actor);
    Graph* g = play->game.graph;
    u8 r = 0, gr = 0, b = 0;
    mEnv_GetRoomPrimColor(&r, &gr, &b, play);
    _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim(g);
    if (m->cull_index < 0 || m->cull_index > 1) return;
    THA_GA* xlu = gfx_buf_translucent(g);
    const aMI_cull_info& row = aMI_museum_indoor_cull_info[m->cull_index];
    Matrix_translate(row.x_offset, 0.0f, 0.0f, 0);
    Matrix_RotateY(0, 1);
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 1);
    TarnMtx* wall = _Matrix_to_Mtx_new(g);
    // Without a matrix nothing is appended, so the model is not drawn with a transform left by
    // something else.
    if (wall == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(wall));
    gfx_buf_append(xlu, 0xFA000000u, rgba(r, gr, b, static_cast<u32>(static_cast<s32>(m->wall_alpha))));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(row.wall));
    if (Save_Get(scene_no) != 38) return;
    // The last argument 0 starts a new matrix, which drops the wall's x offset; the obstruction is
    // drawn from the room's origin.
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 0);
    TarnMtx* jama = _Matrix_to_Mtx_new(g);
    if (jama == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(jama));
    // The alpha is kept as a float for stepping and cut to a whole number only here.
    gfx_buf_append(xlu, 0xFA000000u, rgba(r, gr, b, static_cast<u32>(static_cast<s32>(m->jama_alpha) & 0xFF)));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(rom_museum4_pp_jama_modelT));
}

Actor_profile actor_profile_211 = {
    MUSEUM_INDOOR_PROFILE, ACTOR_PART_CONTROL, 0, 0x20000030, 0, 3, {}, sizeof(Museum_Indoor_actor),
    Museum_Indoor_Actor_ct, Museum_Indoor_Actor_dt, Museum_Indoor_Actor_move, Museum_Indoor_Actor_draw, nullptr,
};
