// The waterfalls: no state and no ground of their own; every frame the
// looping sound follows them and every draw lays the water and, when there
// is one, the rainbow into the translucent list.
#include "ac_fall.h"
#include "ac_structure_data.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"

#include <cmath>

// Both waterfalls' water, its moving textures and their rainbows come with
// the game data.
aSTR_DISC_MODEL(obj_fallS_model);
aSTR_DISC_MODEL(obj_fallSESW_model);
aSTR_DISC_EVW(obj_fallS_evw_anime);
aSTR_DISC_EVW(obj_fallSE_evw_anime);
aSTR_DISC_MODEL(obj_fallS_rainbowT_model);
aSTR_DISC_MODEL(obj_fallSE_rainbowT_model);
Gfx* aFL_water_model[2] = {obj_fallS_model, obj_fallSESW_model};
Gfx* aFL_rainbow_model[2] = {obj_fallS_rainbowT_model, obj_fallSE_rainbowT_model};
const Evw_Anime* aFL_water_anime[2] = {obj_fallS_evw_anime, obj_fallSE_evw_anime};

namespace {

constexpr u32 kRainbowRenderMode = 0xC8104240u;
constexpr u32 kRainbowGeometry = 0x210004u;
// This is 32768 / pi: a full turn is 65536 units, so pi / 2 radians becomes 16384.
constexpr f32 kRadToAngle = 10430.378f;

bool mirrored(const Actor* a) { return a->fg_name == aFLEW_MIRROR_ITEM; }

void fall_move(Actor* a, Game_play*) {
    const xyz_t at = {a->world.position.x, a->world.position.y + 40.0f, a->world.position.z};
    sAdo_OngenPos((s32)(uintptr_t)a, aFL_SOUND, &at);
}

void draw_fall(Actor* a, Game_play* play, s32 kind) {
    Graph* graph = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(graph);
    if (xlu == nullptr) return;
    _texture_z_light_fog_prim_xlu(graph);
    // Only the diagonal fall has a mirrored item. The scale is multiplied onto the current matrix,
    // so it must come before the matrix is copied for the water.
    const bool mirror = kind == 1 && mirrored(a);
    if (mirror) Matrix_scale(-1.0f, 1.0f, 1.0f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    aSTR_evw_set(play, aFL_water_anime[kind]);
    aSTR_call_model(xlu, aFL_water_model[kind]);

    const f32 strength = common_data.rainbow_power;
    // Written as a negation so that a NaN strength ends here too; the water is already in the list
    // by then.
    if (!(strength > 0.0f)) return;
    const f32* row = play->billboard_mtxf.mf[2];
    xyz_t v = {row[0], row[1], row[2]};
    // The mirroring scale below flips x once more, so the direction is flipped beforehand: (0.6,
    // 0, 0.8) becomes (-0.6, 0, 0.8) and comes out facing 0.6 again.
    if (mirror) v.x = -v.x;
    xyz_t axis;
    s16 angle;
    if (!aFL_rainbow_turn(v, &axis, &angle)) return;
    const xyz_t& p = a->world.position;
    // The last argument 0 starts a fresh matrix at the position instead of multiplying onto the
    // water's, which is why the mirroring and the actor's scale are applied again below.
    Matrix_translate(p.x, p.y, p.z, 0);
    if (mirror) Matrix_scale(-1.0f, 1.0f, 1.0f, 1);
    Matrix_RotateVector(angle, &axis, 1);
    // 0xE000 as an s16 is -8192, a turn of -45 degrees that only the diagonal fall's rainbow gets.
    if (kind == 1) Matrix_RotateY((s16)0xE000, 1);
    Matrix_scale(a->scale.x, a->scale.y, a->scale.z, 1);
    TarnMtx* r = _Matrix_to_Mtx_new(graph);
    if (r == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(r));
    gfx_buf_append(xlu, 0xE200001Cu, kRainbowRenderMode);
    gfx_buf_append(xlu, 0xFB000000u, 0xFFFFFF00u | aFL_rainbow_alpha(strength));
    gfx_buf_append(xlu, 0xD9000000u, kRainbowGeometry);
    aSTR_call_model(xlu, aFL_rainbow_model[kind]);
}

void straight_draw(Actor* a, Game_play* play) { draw_fall(a, play, 0); }
void diagonal_draw(Actor* a, Game_play* play) { draw_fall(a, play, 1); }

}  // namespace

// v must have unit length, since the angle comes from v.z alone. For (0.6, 0, 0.8) the axis is (0,
// 1, 0) and the angle acos(0.8) = 0.6435 radians, or 6711 units. Straight along z, either way, no
// axis exists and both outputs stay unwritten.
s32 aFL_rainbow_turn(xyz_t v, xyz_t* axis, s16* angle) {
    // (0, 0, 1) x v
    xyz_t c = {-v.y, v.x, 0.0f};
    const f32 len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    if (len < 1e-7f) return 0;
    c.x /= len;
    c.y /= len;
    *axis = c;
    // Rounding can push v.z just past 1, where acos would give NaN.
    const f32 z = v.z > 1.0f ? 1.0f : v.z < -1.0f ? -1.0f : v.z;
    *angle = (s16)(s32)(std::acos(z) * kRadToAngle);
    return 1;
}

u8 aFL_rainbow_alpha(f32 strength) {
    // 0.5 gives 128. 1.0 gives 256, which would wrap to 0 in a u8 without the limit below.
    const s32 a = (s32)(256.0f * strength);
    return (u8)(a > 255 ? 255 : a < 0 ? 0 : a);
}

Actor_profile actor_profile_83 = {aFLS_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aFLS_ITEM, 3, {}, sizeof(Structure_actor),
                                  nullptr, nullptr, fall_move, straight_draw, nullptr};
extern Actor_profile FallS_Profile __attribute__((alias("actor_profile_83")));
Actor_profile actor_profile_84 = {aFLEW_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aFLEW_ITEM, 3, {}, sizeof(Structure_actor),
                                  nullptr, nullptr, fall_move, diagonal_draw, nullptr};
extern Actor_profile FallSESW_Profile __attribute__((alias("actor_profile_84")));
