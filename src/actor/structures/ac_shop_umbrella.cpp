// The shop's umbrella stand (see ac_shop_umbrella.h). Entries are built once
// from the room's grid; a vanished umbrella keeps its entry (scale 0, no
// collision) until the scene ends.
#include "ac_shop_umbrella.h"

#include "actors/m_clip.h"
#include "actor/structures/ac_structure_data.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

// The 32 umbrellas the shop stocks, each an opaque and a translucent list
// of its own: the umbrella furniture's models (actor/furniture/
// ac_ftr_mannequin.cpp), which come with the game data.
#define aShopUmbrella_EACH(X) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32)
// Token pasting builds both names from the number as spelled, so 01 keeps its zero and gives
// obj_shop_umb01_model and obj_shop_umb01_modelT. The row macro goes through the same numbers in
// the same order, which makes table row 0 umbrella 01 and row 31 umbrella 32.
#define aShopUmbrella_LISTS(n)                              \
    extern Gfx obj_shop_umb##n##_model[aSTR_MODEL_ROOM]; \
    extern Gfx obj_shop_umb##n##_modelT[aSTR_MODEL_ROOM];
aShopUmbrella_EACH(aShopUmbrella_LISTS)
#define aShopUmbrella_ROW(n) {obj_shop_umb##n##_model, obj_shop_umb##n##_modelT},
Gfx* aShopUmbrella_model[aShopUmbrella_MODEL_NUM][2] = {aShopUmbrella_EACH(aShopUmbrella_ROW)};
#undef aShopUmbrella_ROW
#undef aShopUmbrella_LISTS
#undef aShopUmbrella_EACH

namespace {

const f32 kUmbrellaSize[4] = {13.0f, 13.0f, 13.0f, 13.0f};

// Both ends count: 0x2204 to 0x222B is 40 items, eight more than the model table has rows.
// Counting, searching and indexing share this one test, so they agree on which units get an entry.
bool is_umbrella(u16 item) { return item >= 0x2204 && item <= 0x222B; }

// Null until a stand has claimed the clip slot, and again once that stand is destroyed. The cast
// holds because Shop_Umbrella_actor has its Actor as first member.
Shop_Umbrella_actor* owner() {
    auto* c = static_cast<Shop_Umbrella_clip*>(CLIP(CLIP_SHOP_UMBRELLA));
    return c != nullptr && c->owner != nullptr ? reinterpret_cast<Shop_Umbrella_actor*>(c->owner) : nullptr;
}

s32 aShopUmbrella_CountCurrentBlockUmbrella(const Item_no* grid) {
    s32 n = 0;
    for (s32 i = 0; i < 256; i++) n += is_umbrella(grid[i]) ? 1 : 0;
    return n;
}

// Finds umbrella n, counted from 0, by using n up over the matches in grid order. With umbrellas
// at units 5, 37 and 40, n = 1 passes 5 and returns 37; -1 means the grid holds n umbrellas or
// fewer.
s32 aShopUmbrella_SearchUmbrellaPlace(const Item_no* grid, s32 n) {
    for (s32 i = 0; i < 256; i++) {
        if (!is_umbrella(grid[i])) continue;
        if (n-- == 0) return i;
    }
    return -1;
}

// Needs count and entries set beforehand, and the same grid the count was taken from. Then each
// search finds a unit, and the -1 that would index before the grid does not occur.
void aShopUmbrella_UmbrellaCt(Shop_Umbrella_actor* su, const Item_no* grid) {
    f32 cx = 0.0f, cz = 0.0f;
    mFI_BkNum2WposXZ(&cx, &cz, su->block_x, su->block_z);
    for (s32 i = 0; i < su->count; i++) {
        aShopUmbrella_entry& e = su->entries[i];
        e = {};
        e.process = aShopUmbrella_PROC_WAIT;
        e.scale = aShopUmbrella_SCALE;
        const s32 unit = aShopUmbrella_SearchUmbrellaPlace(grid, i);
        // Units run along x first, sixteen to a row. Unit 37 gives ux 5 and uz 2, so the centre
        // lies at cx + 5 * 40 + 20 = cx + 220 and cz + 2 * 40 + 20 = cz + 100.
        e.ux = unit % 16;
        e.uz = unit / 16;
        e.item = grid[unit];
        e.index = is_umbrella(e.item) ? e.item - 0x2204 : 0;
        e.pos.x = cx + e.ux * 40.0f + 20.0f;
        e.pos.z = cz + e.uz * 40.0f + 20.0f;
        // The ground lookup takes the finished x and z, and the registration below takes the
        // finished height, so this order matters.
        e.pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(e.pos, 0.0f);
        e.move_bg_idx = mCoBG_RegistMoveBg(&e.move_bg, &e.pos, nullptr, nullptr, 40.0f, kUmbrellaSize, nullptr, 40.0f,
                                           nullptr, nullptr, 6, 7);
    }
}

void aShopUmbrella_ProcWait(aShopUmbrella_entry& e) { e.scale = aShopUmbrella_SCALE; }

// From 0.01, steps of 0.001 reach zero in about ten calls, and the collision stays until then. The
// index of -1 keeps a repeated delete request or the destructor from taking the same collision off
// twice.
void aShopUmbrella_ProcDelete(aShopUmbrella_entry& e) {
    e.scale -= 0.001f;
    if (e.scale <= 0.0f) {
        e.process = aShopUmbrella_PROC_NONE;
        if (e.move_bg_idx >= 0) mCoBG_CrossOffMoveBg(e.move_bg_idx);
        e.move_bg_idx = -1;
    }
}

void aShopUmbrella_ProcNone(aShopUmbrella_entry& e) { e.scale = 0.0f; }

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

void Shop_Umbrella_Actor_ct(Actor* actor, Game_play*) {
    auto* su = reinterpret_cast<Shop_Umbrella_actor*>(actor);
    su->entries = nullptr;
    su->count = 0;
    // A unit is 40 wide and a block 16 units, so x = 1300 gives unit 32 and block 2.
    su->block_x = static_cast<s32>(actor->world.position.x / 40.0f) / 16;
    su->block_z = static_cast<s32>(actor->world.position.z / 40.0f) / 16;
    const Item_no* grid = mFI_BkNumtoUtFGTop(su->block_x, su->block_z);
    const s32 n = grid != nullptr ? aShopUmbrella_CountCurrentBlockUmbrella(grid) : 0;
    if (n > 0) {
        su->entries =
            static_cast<aShopUmbrella_entry*>(brevik_malloc(static_cast<u32>(n * sizeof(aShopUmbrella_entry))));
        // When the allocation fails, count stays 0 and the loops in move, draw and the destructor
        // never touch the null array.
        if (su->entries != nullptr) {
            su->count = n;
            aShopUmbrella_UmbrellaCt(su, grid);
        }
    }
    // The first stand keeps the slot. Another one built meanwhile has its own entries but is not
    // reachable through the clip, and its destructor leaves the slot alone.
    if (CLIP(CLIP_SHOP_UMBRELLA) == nullptr) {
        su->clip = {actor, aShopUmbrella_UmbrellaDmaAgain, aShopUmbrella_DeleteUmbrella};
        CLIP(CLIP_SHOP_UMBRELLA) = &su->clip;
    }
}

void Shop_Umbrella_Actor_dt(Actor* actor, Game_play*) {
    auto* su = reinterpret_cast<Shop_Umbrella_actor*>(actor);
    // Collisions come off before the array is freed, because each registered mCoBG_MoveBg lives
    // inside its entry.
    for (s32 i = 0; i < su->count; i++)
        if (su->entries[i].move_bg_idx >= 0) mCoBG_CrossOffMoveBg(su->entries[i].move_bg_idx);
    if (su->entries != nullptr) brevik_free(su->entries);
    su->entries = nullptr;
    su->count = 0;
    if (CLIP(CLIP_SHOP_UMBRELLA) == &su->clip) CLIP(CLIP_SHOP_UMBRELLA) = nullptr;
}

void Shop_Umbrella_Actor_move(Actor* actor, Game_play*) {
    auto* su = reinterpret_cast<Shop_Umbrella_actor*>(actor);
    for (s32 i = 0; i < su->count; i++) {
        aShopUmbrella_entry& e = su->entries[i];
        switch (e.process) {
        case aShopUmbrella_PROC_WAIT: aShopUmbrella_ProcWait(e); break;
        case aShopUmbrella_PROC_DELETE: aShopUmbrella_ProcDelete(e); break;
        case aShopUmbrella_PROC_NONE: aShopUmbrella_ProcNone(e); break;
        default: break;
        }
    }
}

void Shop_Umbrella_Actor_draw(Actor* actor, Game_play* play) {
    auto* su = reinterpret_cast<Shop_Umbrella_actor*>(actor);
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    for (s32 i = 0; i < su->count; i++) {
        const aShopUmbrella_entry& e = su->entries[i];
        // Umbrellas past the shop's 32 have no stand model: their entry keeps
        // its collision but draws nothing rather than reading past the table.
        if (e.index < 0 || e.index >= aShopUmbrella_MODEL_NUM) continue;
        Gfx* const opa_dl = aShopUmbrella_model[e.index][0];
        Gfx* const xlu_dl = aShopUmbrella_model[e.index][1];
        _texture_z_light_fog_prim(g);
        _texture_z_light_fog_prim_xlu(g);
        // Lights are chosen again for each umbrella from its own position.
        if (LightsN* lights = Global_light_read(&play->global_light, g)) {
            LightsN_list_check(lights, play->global_light.list, &e.pos);
            LightsN_disp(lights, g);
        }
        Matrix_translate(e.pos.x, e.pos.y, e.pos.z, 0);
        Matrix_scale(e.scale, e.scale, e.scale, 1);
        TarnMtx* m = _Matrix_to_Mtx_new(g);
        // Without a matrix the remaining umbrellas are given up too, not just this one. One matrix
        // serves both the opaque and the translucent list.
        if (m == nullptr) return;
        put(opa, 0xDA380003, m);
        put(xlu, 0xDA380003, m);
        aSTR_call_model(opa, opa_dl);
        aSTR_call_model(xlu, xlu_dl);
    }
}

}  // namespace

void aShopUmbrella_UmbrellaDmaAgain(void) {}

// Only marks the entry; the shrinking happens in later move calls. The mask lets world units and
// block units name the same entry, as 37 & 15 is 5.
void aShopUmbrella_DeleteUmbrella(s32 ux, s32 uz) {
    Shop_Umbrella_actor* su = owner();
    if (su == nullptr) return;
    for (s32 i = 0; i < su->count; i++) {
        aShopUmbrella_entry& e = su->entries[i];
        if (e.ux == (ux & 15) && e.uz == (uz & 15)) e.process = aShopUmbrella_PROC_DELETE;
    }
}

Actor_profile actor_profile_128 = {
    aShopUmbrella_PROFILE_ID, ACTOR_PART_BG, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0,
    3, {}, sizeof(Shop_Umbrella_actor), Shop_Umbrella_Actor_ct, Shop_Umbrella_Actor_dt, Shop_Umbrella_Actor_move,
    Shop_Umbrella_Actor_draw, nullptr,
};
