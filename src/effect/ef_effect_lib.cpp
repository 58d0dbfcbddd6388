// The effect kinds' shared helpers and the effect light.
#include "ef_effect_lib.h"
#include "services/m_lib.h"

#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "services/m_debug.h"
#include "field/m_field_info.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"

#include <cstring>

// Computes start speeds, ramps and camera-facing matrices for the effect kinds, and runs a single
// light ramp for the whole scene. eEL_RegistEffectLight fills eEL_light_data, and each call of
// eEL_CalcEffectLight_Set then works out one colour, writes it to the diffuse colour in
// eEC_ctrl_work and moves the count on. The state is split between those two globals: the ramp's
// plan is in the first, the colour now shown only in the second. Two lookups at the end compare or
// find field blocks.
xyz_t* Camera2_getCenterPos_p(Game* game);

eEL_light_data_t eEL_light_data;

s16 eEC_reg(s32 n) { return debug_mode != nullptr ? debug_mode->r[n] : 0; }

Actor* eEC_player(Game* game) { return get_player_actor_withoutCheck(reinterpret_cast<Game_play*>(game)); }

void eEL_InitUnchar(u8* bytes, s32 count, u8 value) {
    for (s32 i = 0; i < count; i++) bytes[i] = value;
}

void eEL_VectorRoteteY(xyz_t* v, f32 radians) {
    const f32 c = cosf_table(radians);
    const f32 s = sinf_table(radians);
    // Both old coordinates are read before either is written, since each new one needs both. A
    // quarter turn takes +z to +x.
    const f32 x = v->x;
    const f32 z = v->z;
    v->x = x * c + z * s;
    v->z = z * c - x * s;
}

// Tilts a straight-up speed at random about z, then about x. The spreads are full widths in
// degrees: with z_spread 40, a draw of 0.75 gives 30 - 20 = 10 degrees. A zero spread draws no
// random number. Only the z tilt is returned, as a binary angle (10 degrees gives 1820), and a
// null out is allowed for callers that want just that.
s32 eEL_RandomFirstSpeed(xyz_t* out, f32 speed, f32 z_spread, f32 x_spread) {
    xyz_t v = {0.0f, speed, 0.0f};
    f32 z_tilt = 0.0f;
    if (z_spread != 0.0f) {
        z_tilt = fqrand() * z_spread - 0.5f * z_spread;
        sMath_RotateZ(&v, z_tilt * 0.017453292f);
    }
    if (x_spread != 0.0f) {
        const f32 x_tilt = fqrand() * x_spread - 0.5f * x_spread;
        sMath_RotateX(&v, x_tilt * 0.017453292f);
    }
    if (out != nullptr) *out = v;
    return static_cast<s32>(z_tilt * 0.017453292f * 10430.378f);
}

void eEL_SetContiniousEnv(eEC_Effect* effect, s16, s16 frames) {
    // The timer is refilled only once it has run down to 1 or less, so calling this every frame
    // does not pile up time. An effect already ending (state 2) is not revived.
    if ((effect->state == eEC_STATE_RUN || effect->state == eEC_STATE_CONTINIOUS) && effect->timer <= 1) {
        effect->state = eEC_STATE_CONTINIOUS;
        effect->timer = frames;
    }
}

f32 eEL_CalcAdjust(s16 now, s16 start, s16 end, f32 from, f32 to) {
    // Equal ends return here, before the division below could divide by zero. The result is held
    // at from before the start and at to from the end onwards.
    if (start == end || now <= start) return from;
    if (now >= end) return to;
    return from + ((to - from) / static_cast<f32>(end - start)) * static_cast<f32>(now - start);
}

void eEL_AutoMatrixXlu(Game* game, const xyz_t* position, const xyz_t* scale) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    Graph* graph = game->graph;
    TarnMtx* m = reinterpret_cast<TarnMtx*>(gfx_buf_tail(gfx_buf_opaque(graph), sizeof(TarnMtx) / sizeof(Gfx)));
    _texture_z_light_fog_prim_xlu(graph);
    // Register 3195 resizes in steps of one percent: 50 gives 1.5, and 0, the value without a
    // debug mode, leaves the scale as it is.
    const f32 s = 1.0f + 0.01f * eEC_reg(3195);
    // Without room in the buffer's tail the sprite is left out this frame.
    if (m == nullptr) return;
    suMtxMakeTS(m, scale->x * s, scale->y * s, scale->z * s, position->x, position->y, position->z);
    THA_GA* xlu = gfx_buf_translucent(graph);
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xDA380001u, gfx_addr(play->billboard_mtx));
}

void eEL_AutoMatrixXlu_Offset(Game* game, const xyz_t* position, const xyz_t* scale, const xyz_t* offset) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    Graph* graph = game->graph;
    _texture_z_light_fog_prim_xlu(graph);
    const f32 s = 1.0f + 0.01f * eEC_reg(3195);
    // The order sets the offset's meaning: it is applied after the billboard matrix, so it runs
    // along the camera-facing axes and not along the world's.
    Matrix_translate(position->x, position->y, position->z, 0);
    Matrix_mult(&play->billboard_mtxf, 1);
    Matrix_translate(offset->x + eEC_reg(3192), offset->y + eEC_reg(3193), offset->z + eEC_reg(3194), 1);
    Matrix_scale(scale->x * s, scale->y * s, scale->z * s, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(gfx_buf_translucent(graph), 0xDA380003u, gfx_addr(m));
}

void eEC_MorphCombine(u8* out, const void* table, s16 now) {
    const eEC_morph_entry* entries = static_cast<const eEC_morph_entry*>(table);
    // The table must have nine rows and out room for nine bytes. Starts and ends are doubled from
    // half frames to frames, so a start of 5 begins the morph at frame 10. Rows without morph keep
    // their from value.
    for (s32 i = 0; i < 9; i++) {
        const eEC_morph_entry& e = entries[i];
        const f32 v = e.morph ? eEL_CalcAdjust(now, static_cast<s16>(2 * e.start), static_cast<s16>(2 * e.end), e.from,
                                               e.to)
                              : e.from;
        out[i] = static_cast<u8>(static_cast<s32>(v));
    }
}

// ---------------------------------------------------------------- the effect light

void eEL_InitEffectLight(void) {
    std::memset(&eEL_light_data, 0, sizeof(eEL_light_data));
    // With the rise and colours at zero, this lets a cleared light count through black frames 0 to
    // 10 before it is cleared again.
    eEL_light_data.end_frame = 10;
}

// Replaces whatever ramp is running. The start colour is read from the light as it is now, so a
// new flash carries on from the old one without a jump. For colour 0x00804020 the target is red
// 0x20, green 0x40, blue 0x80.
void eEL_RegistEffectLight(u32 colour, s16 rise_frames, s16 end_frame, u32 tag) {
    const u8* now = eEC_ctrl_work.light.lights.diffuse.color;
    eEL_light_data.start[0] = now[0];
    eEL_light_data.start[1] = now[1];
    eEL_light_data.start[2] = now[2];
    eEL_light_data.count = 0;
    eEL_light_data.target[0] = static_cast<u8>(colour);
    eEL_light_data.target[1] = static_cast<u8>(colour >> 8);
    eEL_light_data.target[2] = static_cast<u8>(colour >> 16);
    eEL_light_data.target[3] = static_cast<u8>(colour >> 24);
    eEL_light_data.rise_frames = rise_frames;
    eEL_light_data.end_frame = end_frame;
    eEL_light_data.tag = tag;
}

void eEL_CalcEffectLight_Set(Game*) {
    eEL_light_data_t& d = eEL_light_data;
    u8* colour = eEC_ctrl_work.light.lights.diffuse.color;
    // The test comes before the step, so the frame where count equals end_frame is still worked
    // out and is black. With start 0, target 200, rise 4 and end 12, counts 0, 2, 4, 8 and 12 give
    // 0, 100, 200, 100 and 0; count 13 clears the ramp.
    if (d.count > d.end_frame) {
        eEL_InitEffectLight();
        colour[0] = colour[1] = colour[2] = 0;
        d.status = 0;
        return;
    }
    // The ramp goes through entry 5 of the clip like every kind's.
    Effect_clip* clip = eEC_clip();
    f32 (*adjust)(s16, s16, s16, f32, f32) =
        clip != nullptr && clip->calc_adjust_proc != nullptr ? clip->calc_adjust_proc : eEL_CalcAdjust;
    u8 c[3];
    if (d.count < d.rise_frames) {
        for (s32 i = 0; i < 3; i++)
            c[i] = static_cast<u8>(static_cast<s32>(adjust(d.count, 0, d.rise_frames, d.start[i], d.target[i])));
        d.status = 1;
    } else {
        for (s32 i = 0; i < 3; i++)
            c[i] = static_cast<u8>(
                static_cast<s32>(adjust(d.count, d.rise_frames, d.end_frame, d.target[i], 0.0f)));
        d.status = d.count == d.rise_frames ? 2 : 3;
    }
    colour[0] = c[0];
    colour[1] = c[1];
    colour[2] = c[2];
    d.count++;
}

s32 eEL_EffectLightStatus(u8* out, u32* tag) {
    const u8* colour = eEC_ctrl_work.light.lights.diffuse.color;
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
    out[3] = 0;
    *tag = eEL_light_data.tag;
    return eEL_light_data.status;
}

void eEL_DecideLightPower(u8* out, u32 colour, Game* game, xyz_t position, f32 near_power, f32 far_power,
                          f32 range) {
    const u8 c[4] = {static_cast<u8>(colour), static_cast<u8>(colour >> 8), static_cast<u8>(colour >> 16),
                     static_cast<u8>(colour >> 24)};
    Actor* player = eEC_player(game);
    if (player == nullptr) {
        std::memcpy(out, c, 4);
        return;
    }
    const f32 d = search_position_distance(&position, &player->world.position);
    // Falls in a straight line from near_power at the player to far_power at range, and stays
    // there beyond it. With powers 1 and 0.5, range 400 and distance 200, the power is 0.75 and a
    // channel of 200 becomes 150. Without a player the colour is copied unscaled, its top byte
    // included.
    const f32 power = d > range ? far_power : (1.0f - d / range) * (near_power - far_power) + far_power;
    for (s32 i = 0; i < 3; i++) out[i] = static_cast<u8>(static_cast<s32>(c[i] * power));
    out[3] = 255;
}

s32 mEL_CheckLookAtBlock(xyz_t position) {
    s32 bx, bz, cbx, cbz;
    if (gamePT == nullptr) return 0;
    const xyz_t* centre = Camera2_getCenterPos_p(gamePT);
    if (centre == nullptr) return 0;
    // A position or camera centre that lies in no block counts as not looked at.
    if (!mFI_Wpos2BlockNum(&bx, &bz, position) || !mFI_Wpos2BlockNum(&cbx, &cbz, *centre)) return 0;
    return bx == cbx && bz == cbz ? 1 : 0;
}

s32 eEL_SpecialBlockCenterPos(xyz_t* out, u32 block_kind) {
    *out = {0.0f, 0.0f, 0.0f};
    s32 bx, bz;
    f32 x, z;
    if (!mFI_BlockKind2BkNum(&bx, &bz, block_kind) || !mFI_BkNum2WposXZ(&x, &z, bx, bz)) return 0;
    // The 320 on each axis moves from the block's own position to its centre. The height stays 0,
    // and after a failed lookup out is all zero.
    out->x = x + 320.0f;
    out->z = z + 320.0f;
    return 1;
}

bool eEC_winter(void) { return common_data.time.season == mTM_SEASON_WINTER; }
