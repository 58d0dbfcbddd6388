// What the effect kinds share beyond the effect library: reaching the clip,
// the ground under an effect, the season, and appending the usual commands
// to the frame's translucent list. A kind whose matrix found no room in the
// frame's buffer draws nothing that frame. A ct handed no construction
// block (a make from outside the kind's own init) uses neutral values.
#pragma once
#include "ef_effect_lib.h"

#include "frame/THA_GA.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "services/m_time.h"
#include "pc_data_objects.h"
#include "sound/s_audio.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"

#include <cmath>
#include <cstring>

// A model of the game data: a list that only ends until the data is
// loaded. The list finds its vertices in a block of its own (name_v) that
// the data fills too: its first command carries the block's address, which
// is the program's, so that a list whose first command loads the vertices
// draws them wherever the program was loaded.
#define EF_MODEL_VERTICES 16
#define EF_MODEL(name)                                                                                  \
    alignas(16) Vtx name##_v[EF_MODEL_VERTICES] = {};                                                   \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), static_cast<u64>(gfx_addr(name##_v))}}; \
    PC_DATA_OBJECT(name)
// A texture, palette or render-mode block of the game data.
#define EF_TEXTURE(name, bytes)          \
    alignas(32) u8 name[bytes] = {};     \
    PC_DATA_OBJECT(name)

inline Game_play* eEC_play(Game* game) { return reinterpret_cast<Game_play*>(game); }

// Kind work kept in a slot's effect_specific bytes.
template <typename T>
inline T* eEC_work(eEC_Effect* effect) {
    static_assert(sizeof(T) <= sizeof(effect->effect_specific), "a kind's work fits the slot");
    return reinterpret_cast<T*>(effect->effect_specific);
}

inline f32 eEC_adjust(s16 now, s16 start, s16 end, f32 from, f32 to) {
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->calc_adjust_proc != nullptr) return clip->calc_adjust_proc(now, start, end, from, to);
    return eEL_CalcAdjust(now, start, end, from, to);
}
// A ramp that gives a colour byte: truncated toward zero, low 8 bits.
inline u8 eEC_adjust_u8(s16 now, s16 start, s16 end, f32 from, f32 to) {
    return static_cast<u8>(static_cast<s32>(eEC_adjust(now, start, end, from, to)));
}
// Degrees to a binary angle, truncated toward zero.
inline s16 eEC_deg(f32 degrees) { return static_cast<s16>(static_cast<s32>(degrees * eEC_DEG2SHORT)); }

inline f32 eEC_ground_y(const xyz_t& pos) { return mCoBG_GetBgY_AngleS_FromWpos(nullptr, pos, 0.0f); }
inline u32 eEC_attr(const xyz_t& pos) { return mCoBG_Wpos2Attribute(pos); }
inline bool eEC_water_attr(u32 attr) { return mCoBG_CheckWaterAttribute(attr) != 0; }
// The game time's season is winter (out of line: the effects that ask need
// not read the global record's header).
bool eEC_winter(void);
// The identity a slot's held sound goes by: the same for the slot's whole
// life and a plain number, so that the sound layer never keeps an address.
inline s32 eEC_sound_id(const eEC_Effect* e) {
    return static_cast<s32>(0x45460000 + (e - eEC_ctrl_work.effects));
}

// ---------------------------------------------------------------- drawing

inline THA_GA* eEC_xlu(Game* game) { return gfx_buf_translucent(game->graph); }
inline bool eEC_frame_ok(Game* game) { return !THA_GA_isCrash(gfx_buf_opaque(game->graph)); }
inline void eEC_prim(Game* game, u8 lod, u8 r, u8 g, u8 b, u8 a) {
    gfx_buf_append(eEC_xlu(game), 0xFA000000u | lod, (static_cast<u64>(r) << 24) | (g << 16) | (b << 8) | a);
}
inline void eEC_env(Game* game, u8 r, u8 g, u8 b, u8 a) {
    gfx_buf_append(eEC_xlu(game), 0xFB000000u, (static_cast<u64>(r) << 24) | (g << 16) | (b << 8) | a);
}
inline void eEC_seg8(Game* game, const void* data) { gfx_buf_append(eEC_xlu(game), 0xDB060020u, gfx_addr(data)); }
inline void eEC_seg9(Game* game, const void* data) { gfx_buf_append(eEC_xlu(game), 0xDB060024u, gfx_addr(data)); }
inline void eEC_dl(Game* game, const void* list) { gfx_buf_append(eEC_xlu(game), 0xDE000000u, gfx_addr(list)); }
// Loads the current matrix as the model-view matrix; false when the frame's
// buffer has no room for it.
inline bool eEC_load(Game* game) {
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    if (m == nullptr) return false;
    gfx_buf_append(eEC_xlu(game), 0xDA380003u, gfx_addr(m));
    return true;
}
// The camera-facing matrices through the clip; false when they found no room.
inline bool eEC_mark_matrix(Game* game, eEC_Effect* e) {
    Effect_clip* clip = eEC_clip();
    if (clip == nullptr) return false;
    clip->auto_matrix_xlu_offset_proc(game, &e->position, &e->scale, &e->offset);
    return eEC_frame_ok(game);
}
inline bool eEC_sprite_matrix(Game* game, eEC_Effect* e) {
    Effect_clip* clip = eEC_clip();
    if (clip == nullptr) return false;
    clip->auto_matrix_xlu_proc(game, &e->position, &e->scale);
    return eEC_frame_ok(game);
}
inline f32 eEC_reg_scale(void) { return 1.0f + 0.01f * eEC_reg(3195); }

// The usual kind record.
#define EF_PROFILE(name, init, ct, mv, dw, kill, chain, dist) \
    extern const Effect_profile iam_ef_##name = {init, ct, mv, dw, kill, chain, dist}

// The colour index of the flower on the unit under pos (0-8), or -1.
inline s32 eEC_flower_index(const xyz_t& pos) {
    const u16* item = mFI_GetUnitFG(pos);
    if (item == nullptr) return -1;
    if (*item >= 2117 && *item <= 2125) return *item - 2117;
    if (*item == 146) return 7;
    return -1;
}
inline bool eEC_hole_item(u16 item) { return (item >= 17 && item <= 41) || item == 93; }
