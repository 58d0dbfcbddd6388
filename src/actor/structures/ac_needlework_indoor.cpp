// The tailor's room (see ac_needlework_indoor.h). The town's design set
// holds the clothing designs on show as records 0-3 and the umbrella
// designs as records 4-7.
#include "actor/structures/ac_needlework_indoor.h"

#include "actor/structures/ac_structure.h"
#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"
#include "player_records/m_private_types.h"

Actor_profile actor_profile_190 = {aNI_PROFILE_ID,
                                   ACTOR_PART_BG,
                                   0,
                                   0x20000030,
                                   0,
                                   3,
                                   {},
                                   sizeof(Needlework_Indoor_actor),
                                   Needlework_Indoor_Actor_ct,
                                   Needlework_Indoor_Actor_dt,
                                   Needlework_Indoor_Actor_move,
                                   Needlework_Indoor_Actor_draw,
                                   nullptr};
extern Actor_profile Needlework_Indoor_Profile __attribute__((alias("actor_profile_190")));

// The plain shapes until the game data gives the room's own models.
Gfx* aNI_manekin_model = aSTR_shape_model[aSTR_SHAPE_MANNEQUIN];
Gfx* aNI_umbrella_model = aSTR_shape_model[aSTR_SHAPE_UMBRELLA_STAND];

namespace {

const xyz_t kPlaces[aNI_SLOT_NUM] = {{180, 40, 100}, {220, 40, 100}, {260, 40, 100}, {300, 40, 100},
                                     {180, 40, 180}, {220, 40, 180}, {260, 40, 180}, {300, 40, 180}};
const f32 kExtents[4] = {14.5f, 14.5f, 14.5f, 14.5f};

Needlework_Indoor_clip* clip() { return static_cast<Needlework_Indoor_clip*>(CLIP(CLIP_NEEDLEWORK_INDOOR)); }

Original_data* player_design(s32 n) {
    Private_info* p = common_data.now_private;
    return p != nullptr ? reinterpret_cast<Original_data*>(p->design[n & 7]) : nullptr;
}

// Puts a copy of source on display slot and into the town's record of it.
void copy_onto(Needlework_Indoor_actor* a, s32 slot, const Original_data* source, s32 sound) {
    if (source == nullptr) return;
    a->current[slot] ^= 1;
    Original_data* shown = a->design[a->current[slot]][slot];
    Original_data* town = &mNW_town_designs()[slot];
    // The source may be the town's record itself: the buffer is filled first.
    mNW_CopyOriginalTextureClass(shown, source);
    mNW_CopyOriginalTextureClass(town, source);
    if (sound == 1) sAdo_SysTrgStart(aNI_SHOW_SE);
}

// The design on show goes to the player's record, the player's onto the slot.
void exchange(Needlework_Indoor_actor* a, s32 slot, s32 design_no, s32 sound) {
    Original_data* mine = player_design(design_no);
    if (mine == nullptr) return;
    // The record on show is kept before the player's design replaces it; the
    // town's record stands in when the buffer could not be had.
    const Original_data* on_show = a->design[a->current[slot]][slot];
    Original_data kept;
    mNW_CopyOriginalTextureClass(&kept, on_show != nullptr ? on_show : &mNW_town_designs()[slot]);
    copy_onto(a, slot, mine, 0);
    mNW_CopyOriginalTextureClass(mine, &kept);
    if (sound == 1) sAdo_SysTrgStart(aNI_SHOW_SE);
}

void aNI_CopyAllData(Needlework_Indoor_actor* a) {
    Original_data* town = mNW_town_designs();
    for (s32 i = 0; i < 4; i++) aNI_CopyClothData(a, i, &town[i], 0);
    for (s32 i = 0; i < 4; i++) aNI_CopyUmbData(a, i, &town[4 + i], 0);
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

}  // namespace

void aNI_CopyClothData(Needlework_Indoor_actor* a, s32 mannequin, const Original_data* source, s32 sound) {
    copy_onto(a, mannequin & 3, source, sound);
}
void aNI_ExchangeCloth(Needlework_Indoor_actor* a, s32 mannequin, s32 design_no, s32 sound) {
    exchange(a, mannequin & 3, design_no & 7, sound);
}
void aNI_CopyUmbData(Needlework_Indoor_actor* a, s32 stand, const Original_data* source, s32 sound) {
    copy_onto(a, 4 + (stand & 3), source, sound);
}
void aNI_ExchangeUmb(Needlework_Indoor_actor* a, s32 stand, s32 design_no, s32 sound) {
    exchange(a, 4 + (stand & 3), design_no & 7, sound);
}

namespace {
s32 take_copy(aNI_copy_request Needlework_Indoor_clip::*which, s32 slot, Original_data* source) {
    Needlework_Indoor_clip* c = clip();
    if (c == nullptr || c->owner == nullptr || (c->*which).pending) return 0;
    (c->*which).pending = 1;
    (c->*which).slot = slot;
    (c->*which).source = source;
    return 1;
}
s32 take_exchange(aNI_exchange_request Needlework_Indoor_clip::*which, s32 slot, s32 design_no) {
    Needlework_Indoor_clip* c = clip();
    if (c == nullptr || c->owner == nullptr || (c->*which).pending) return 0;
    (c->*which).pending = 1;
    (c->*which).slot = slot;
    (c->*which).design_no = design_no;
    return 1;
}
}  // namespace

s32 aNI_RequestCopyClothData(s32 mannequin, Original_data* source) {
    return take_copy(&Needlework_Indoor_clip::copy_cloth, mannequin, source);
}
s32 aNI_RequestExchangeCloth(s32 mannequin, s32 design_no) {
    return take_exchange(&Needlework_Indoor_clip::exchange_cloth, mannequin, design_no);
}
s32 aNI_RequestCopyUmbData(s32 stand, Original_data* source) {
    return take_copy(&Needlework_Indoor_clip::copy_umb, stand, source);
}
s32 aNI_RequestExchangeUmb(s32 stand, s32 design_no) {
    return take_exchange(&Needlework_Indoor_clip::exchange_umb, stand, design_no);
}

void Needlework_Indoor_Actor_ct(Actor* actor, Game_play*) {
    Needlework_Indoor_actor* a = reinterpret_cast<Needlework_Indoor_actor*>(actor);
    a->clip = {};
    a->clip.owner = actor;
    a->clip.copy_cloth.request_proc = aNI_RequestCopyClothData;
    a->clip.exchange_cloth.request_proc = aNI_RequestExchangeCloth;
    a->clip.copy_umb.request_proc = aNI_RequestCopyUmbData;
    a->clip.exchange_umb.request_proc = aNI_RequestExchangeUmb;
    if (CLIP(CLIP_NEEDLEWORK_INDOOR) == nullptr) CLIP(CLIP_NEEDLEWORK_INDOOR) = &a->clip;
    for (auto& set : a->design)
        for (Original_data*& d : set) d = static_cast<Original_data*>(brevik_malloc_align(sizeof(Original_data), 32));
    for (s32 i = 0; i < aNI_SLOT_NUM; i++) {
        aNI_display& d = a->display[i];
        d.position = kPlaces[i];
        d.angle_y = 0;
        a->current[i] = 0;
        d.move_bg_idx = mCoBG_RegistMoveBg(&d.move_bg, &d.position, nullptr, &d.angle_y, 40.0f, kExtents, nullptr,
                                           40.0f, nullptr, nullptr, 6, 7);
    }
    aNI_CopyAllData(a);
}

void Needlework_Indoor_Actor_dt(Actor* actor, Game_play*) {
    Needlework_Indoor_actor* a = reinterpret_cast<Needlework_Indoor_actor*>(actor);
    for (aNI_display& d : a->display) {
        mCoBG_CrossOffMoveBg(d.move_bg_idx);
        d.move_bg_idx = -1;
    }
    for (auto& set : a->design)
        for (Original_data*& d : set) {
            if (d != nullptr) brevik_free(d);
            d = nullptr;
        }
    if (CLIP(CLIP_NEEDLEWORK_INDOOR) == &a->clip) CLIP(CLIP_NEEDLEWORK_INDOOR) = nullptr;
}

void Needlework_Indoor_Actor_move(Actor* actor, Game_play* play) {
    Needlework_Indoor_actor* a = reinterpret_cast<Needlework_Indoor_actor*>(actor);
    if (play != nullptr && play->submenu.process_status != 0) return;
    Needlework_Indoor_clip& c = a->clip;
    if (c.copy_cloth.pending) {
        aNI_CopyClothData(a, c.copy_cloth.slot, c.copy_cloth.source, 1);
        c.copy_cloth.pending = 0;
    }
    if (c.exchange_cloth.pending) {
        aNI_ExchangeCloth(a, c.exchange_cloth.slot, c.exchange_cloth.design_no, 1);
        c.exchange_cloth.pending = 0;
    }
    if (c.copy_umb.pending) {
        aNI_CopyUmbData(a, c.copy_umb.slot, c.copy_umb.source, 1);
        c.copy_umb.pending = 0;
    }
    if (c.exchange_umb.pending) {
        aNI_ExchangeUmb(a, c.exchange_umb.slot, c.exchange_umb.design_no, 1);
        c.exchange_umb.pending = 0;
    }
}

void Needlework_Indoor_Actor_draw(Actor* actor, Game_play* play) {
    Needlework_Indoor_actor* a = reinterpret_cast<Needlework_Indoor_actor*>(actor);
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    for (s32 i = 0; i < aNI_SLOT_NUM; i++) {
        const Original_data* d = a->design[a->current[i]][i];
        const bool mannequin = i < 4;
        Gfx* model = mannequin ? aNI_manekin_model : aNI_umbrella_model;
        if (d == nullptr || model == nullptr) continue;
        const u16* palette = mNW_PaletteIdx2Palette(d->palette);
        _texture_z_light_fog_prim(g);
        const xyz_t& p = a->display[i].position;
        Matrix_translate(p.x, p.y, p.z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        put(opa, mannequin ? 0xDB060020 : 0xDB060024, d->texture);
        put(opa, mannequin ? 0xDB060024 : 0xDB060020, palette);
        TarnMtx* m = _Matrix_to_Mtx_new(g);
        if (m == nullptr) return;
        put(opa, 0xDA380003, m);
        put(opa, 0xDE000000, model);
    }
}
