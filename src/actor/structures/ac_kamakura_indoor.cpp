// The snow hut's room.
#include "ac_kamakura_indoor.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

// The room's models, the halo and the room's flame and wall textures come
// with the game data.
aSTR_DISC_MODEL(rom_kamakura_model);
aSTR_DISC_MODEL(rom_kamakura_modelT);
aSTR_DISC_MODEL(rom_kamakura_ring_modelT);
aSTR_DISC_TEXTURE(rom_kamakura_fire1_rgb_i4);
aSTR_DISC_TEXTURE(rom_kamakura_fire2_rgb_i4);
aSTR_DISC_TEXTURE(rom_kamakura_fire3_rgb_i4);
aSTR_DISC_TEXTURE(rom_kamakura_a1);
aSTR_DISC_TEXTURE(rom_kamakura_a2_rgb_ci4);
Gfx* aKI_room_model = rom_kamakura_model;
Gfx* aKI_room_model_xlu = rom_kamakura_modelT;
Gfx* aKI_ring_model = rom_kamakura_ring_modelT;
const void* aKI_fire_texture[3] = {rom_kamakura_fire1_rgb_i4, rom_kamakura_fire2_rgb_i4, rom_kamakura_fire3_rgb_i4};
const void* aKI_wall_texture[2] = {rom_kamakura_a1, rom_kamakura_a2_rgb_ci4};

namespace {

const xyz_t kCandle[2] = {{142.0f, 106.0f, 38.0f}, {178.0f, 106.0f, 38.0f}};
// The second candle runs 7 frames behind in its halo and 6 in its flame, so the two do not flicker
// together.
const u32 kHaloOffset[2] = {0, 7};
const u32 kFlameOffset[2] = {0, 6};
const f32 kBrazierSize[4] = {25.0f, 25.0f, 25.0f, 25.0f};

// The halo's keyframes: frame, green, alpha, size.
struct HaloKey {
    s32 frame;
    f32 green, alpha, size;
};
// The frames must rise from key to key. The last key repeats the first one's values, so a cycle of
// 33 frames closes without a jump.
const HaloKey kHaloKeys[5] = {{0, 230, 100, 95}, {9, 250, 60, 105}, {17, 230, 80, 100}, {25, 210, 50, 105},
                              {33, 230, 100, 95}};
// fire1, fire2, fire3 by index
const s32 kFlameTexture[6] = {1, 0, 1, 2, 1, 0};
// Each row lasts 2 frames and each entry of kFlameTexture 4, so both tables cover 24 frames; a
// longer flame cycle would read past their ends.
const u8 kFlameColour[12][4] = {
    {255, 220, 0, 180}, {255, 225, 0, 165}, {255, 230, 0, 150}, {255, 225, 0, 165},
    {255, 220, 0, 180}, {255, 215, 0, 202}, {255, 210, 0, 225}, {255, 215, 0, 235},
    {255, 220, 0, 245}, {255, 225, 0, 222}, {255, 230, 0, 200}, {255, 210, 0, 190},
};

Kamakura_Indoor_actor* as(Actor* a) { return reinterpret_cast<Kamakura_Indoor_actor*>(a); }

void ki_ct(Actor* a, Game_play*) {
    Kamakura_Indoor_actor* k = as(a);
    k->brazier = {160.0f, 40.0f, 160.0f};
    k->brazier_last = k->brazier;
    k->brazier_angle = 0;
    // The collision is given addresses of fields inside the actor, so ki_dt must take it off
    // before the actor's memory goes. Both positions start equal, so the brazier begins at rest.
    k->move_bg_idx = mCoBG_RegistMoveBg(&k->move_bg, &k->brazier, &k->brazier_last, &k->brazier_angle, 35.0f,
                                        kBrazierSize, nullptr, 100.0f, nullptr, nullptr, 6, 7);
    // Gives the candles valid textures and colours in case a draw comes before the first move.
    aKI_candles_at(k, 0);
}

void ki_dt(Actor* a, Game_play*) {
    Kamakura_Indoor_actor* k = as(a);
    // A negative index means nothing is registered. Setting it to -1 afterwards keeps a second
    // call from removing the entry again.
    if (k->move_bg_idx >= 0) mCoBG_CrossOffMoveBg(k->move_bg_idx);
    k->move_bg_idx = -1;
}

void ki_move(Actor* a, Game_play* play) {
    Kamakura_Indoor_actor* k = as(a);
    sAdo_OngenPos((s32)(uintptr_t)k, aKI_SE_BRAZIER, &k->brazier);
    // Smoke follows the play's own counter, one puff every eighth frame from 42 above the brazier,
    // while the candles follow the game's counter, which ki_draw reads too.
    if (play->frame_counter % 8 == 0) {
        auto* effects = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        if (effects != nullptr && effects->make_effect_proc != nullptr) {
            const xyz_t at = {k->brazier.x, k->brazier.y + 42.0f, k->brazier.z};
            effects->make_effect_proc(aKI_EFFECT_SMOKE, at, nullptr, &play->game, nullptr, 0xFFFF, 14, 1, 0);
        }
    }
    aKI_candles_at(k, play->game.frame_counter);
}

u32 rgba(u32 r, u32 g, u32 b, u32 al) { return (r << 24) | (g << 16) | (b << 8) | al; }

void ki_draw(Actor* a, Game_play* play) {
    Kamakura_Indoor_actor* k = as(a);
    Graph* graph = play->game.graph;
    const u32 frame = play->game.frame_counter;
    THA_GA* xlu = gfx_buf_translucent(graph);
    // The candles' colour lists, from the buffer's tail.
    Gfx* colours[2];
    for (s32 i = 0; i < 2; i++) {
        // The main list stores only the addresses of these colours, so they live in the graphics
        // buffer and not on the stack, which is gone when the list runs. With no room left, the
        // whole draw is dropped before the room is begun.
        colours[i] = gfx_buf_tail(xlu, 4);
        if (colours[i] == nullptr) return;
        colours[i][0] = Gfx{0xE7000000ull, 0};
        colours[i][1] = Gfx{0xFA000080ull, k->flame[i].rgba};
        colours[i][2] = Gfx{0xFB000000ull, rgba(255, 50, 0, 255)};
        colours[i][3] = Gfx{0xDF000000ull, 0};
    }
    _texture_z_light_fog_prim_bg(graph);
    _texture_z_light_fog_prim_xlu(graph);
    Global_kankyo_set_room_prim(play);
    Matrix_push();
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Pulled before the null test, so the matrix stack is balanced on either path. The 1/16 scale
    // of the room is then gone and does not reach the halos.
    Matrix_pull();
    if (m == nullptr) return;
    THA_GA* bg = gfx_buf_bg(graph);
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(bg, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xDB060024u, gfx_addr(k->flame[0].texture));
    gfx_buf_append(xlu, 0xDB060020u, gfx_addr(colours[0]));
    gfx_buf_append(xlu, 0xDB060028u, gfx_addr(k->flame[1].texture));
    gfx_buf_append(xlu, 0xDB060030u, gfx_addr(colours[1]));
    // The fire's two tiles scroll against each other.
    const s32 f = (s32)frame;
    // At frame 10 the first tile is given (-10, 0) and the second (10, 20).
    gfx_buf_append(xlu, 0xDB060034u, gfx_addr(two_tex_scroll(graph, 0, -f, 0, 32, 16, 1, f, 2 * f, 32, 16)));
    aSTR_call_model(xlu, aKI_room_model_xlu);
    // Swaps every 6 frames: 0 to 5 use the first texture, 6 to 11 the second.
    gfx_buf_append(bg, 0xDB06002Cu, gfx_addr(aKI_wall_texture[(frame / 6) & 1]));
    aSTR_call_model(bg, aKI_room_model);
    // The halos face the camera. Each starts from the translucent preset and
    // the room's colour again: the room's own list leaves its modes behind.
    u8 room[3];
    mEnv_GetRoomPrimColor(&room[0], &room[1], &room[2], play);
    for (s32 i = 0; i < 2; i++) {
        _texture_z_light_fog_prim_xlu(graph);
        gfx_buf_append(xlu, 0xE7000000u, 0);
        gfx_buf_append(xlu, 0xFA000080u, rgba(room[0], room[1], room[2], 255));
        Matrix_push();
        Matrix_translate(kCandle[i].x, kCandle[i].y, kCandle[i].z, 0);
        const f32 s = k->halo[i].size * 0.0001f;
        Matrix_scale(s, s, s, 1);
        TarnMtx* hm = _Matrix_to_Mtx_new(graph);
        Matrix_pull();
        if (hm == nullptr) continue;
        gfx_buf_append(xlu, 0xE7000000u, 0);
        gfx_buf_append(xlu, 0xDA380003u, gfx_addr(hm));
        if (play->billboard_mtx != nullptr) gfx_buf_append(xlu, 0xDA380001u, gfx_addr(play->billboard_mtx));
        gfx_buf_append(xlu, 0xFA0000FFu, rgba(k->halo[i].r, k->halo[i].g, k->halo[i].b, k->halo[i].a));
        aSTR_call_model(xlu, aKI_ring_model);
    }
}

}  // namespace

f32 aKI_MakeSinPointHalf(s32 a, s32 b, s32 n, f32 u, f32 w) {
    // An empty span returns u here, so the division below never has a zero divisor.
    if (b <= a || n <= a) return u;
    if (n >= b) return w;
    const f32 m = (u + w) * 0.5f;
    const f32 h = std::fabs(w - m);
    // Half a cosine wave eases from u at frame a to w at frame b. 10430.378 turns radians into
    // 16-bit angle units, and 3.14 keeps the product under 32768. With a = 0, b = 9, n = 3, u = 95
    // and w = 105, the middle is 100, the angle about 60 degrees and the result about 97.5.
    const s16 t = (s16)(s32)(3.14f * (f32)(n - a) / (f32)(b - a) * 10430.378f);
    return u >= w ? m + h * cos_s(t) : m - h * cos_s(t);
}

void aKI_candles_at(Kamakura_Indoor_actor* k, u32 frame) {
    for (s32 i = 0; i < 2; i++) {
        // Unsigned, so the first frames still land in the cycle.
        const s32 n = (s32)((frame - kHaloOffset[i]) % aKI_HALO_FRAMES);
        // The search stops at 3 so that key + 1 stays inside the table. With n = 20, frames 9 and
        // 17 are passed but 25 is not, so key is 2 and the span runs from 17 to 25.
        s32 key = 0;
        while (key < 3 && n >= kHaloKeys[key + 1].frame) key++;
        const HaloKey& from = kHaloKeys[key];
        const HaloKey& to = kHaloKeys[key + 1];
        aKI_halo& h = k->halo[i];
        h.r = 255;
        h.g = (u8)(s32)std::fabs(aKI_MakeSinPointHalf(from.frame, to.frame, n, from.green, to.green));
        h.b = 0;
        h.a = (u8)(s32)std::fabs(aKI_MakeSinPointHalf(from.frame, to.frame, n, from.alpha, to.alpha));
        h.size = aKI_MakeSinPointHalf(from.frame, to.frame, n, from.size, to.size);
        // With f = 13 the colour is row 6 and the texture entry is 3, which holds 2 and so picks
        // fire3.
        const s32 f = (s32)((frame - kFlameOffset[i]) % aKI_FLAME_FRAMES);
        const u8* c = kFlameColour[f / 2];
        k->flame[i].texture = aKI_fire_texture[kFlameTexture[f / 4]];
        k->flame[i].rgba = rgba(c[0], c[1], c[2], c[3]);
    }
}

Actor_profile actor_profile_131 = {aKI_PROFILE, ACTOR_PART_FG, 0, 0x30, 0, 22, {}, sizeof(Kamakura_Indoor_actor),
                                   ki_ct, ki_dt, ki_move, ki_draw, nullptr};
extern Actor_profile Kamakura_Indoor_Profile __attribute__((alias("actor_profile_131")));
