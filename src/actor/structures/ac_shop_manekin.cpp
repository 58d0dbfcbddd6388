// The shop's mannequins (see ac_shop_manekin.h). Built once from the room's
// grid when the shop scene starts and never rebuilt: a sold piece only
// switches its mannequin to the bare look.
#include "ac_shop_manekin.h"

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
#include "player/m_player_lib.h"

// The mannequin's model, the one the mannequin furniture wears too
// (actor/furniture/ac_ftr_mannequin.cpp), comes with the game data.
extern Gfx obj_shop_manekin_model[aSTR_MODEL_ROOM];
Gfx* aSM_manekin_model = obj_shop_manekin_model;

namespace {

const f32 kManekinSize[4] = {16.0f, 16.0f, 16.0f, 16.0f};

// 0xFE10 is a mannequin without clothes. The clothing range ends at 0x24FE, so 0x24FF is no
// mannequin.
bool is_manekin_unit(u16 item) { return (item >= 0x2400 && item <= 0x24FE) || item == 0xFE10; }

// Null while the slot is empty, and the public functions then do nothing.
Shop_Manekin_actor* owner() {
    auto* c = static_cast<Shop_Manekin_clip*>(CLIP(CLIP_SHOP_MANEKIN));
    return c != nullptr && c->owner != nullptr ? reinterpret_cast<Shop_Manekin_actor*>(c->owner) : nullptr;
}

// Counts with the same test the search below uses, so for any index under this count the search
// finds a unit and never gives -1.
s32 aSM_CountCurrentBlockManekin(const Item_no* grid) {
    s32 n = 0;
    for (s32 i = 0; i < 256; i++) n += is_manekin_unit(grid[i]) ? 1 : 0;
    return n;
}

// The unit of the n-th clothing unit in row-major order, -1 when none.
s32 aSM_SearchManekinPlace(const Item_no* grid, s32 n) {
    for (s32 i = 0; i < 256; i++) {
        if (!is_manekin_unit(grid[i])) continue;
        // Compares before it counts down: with n = 2 two matches are passed over and the third is
        // returned.
        if (n-- == 0) return i;
    }
    return -1;
}

void aSM_ManekinCt(Shop_Manekin_actor* sm, const Item_no* grid) {
    f32 cx = 0.0f, cz = 0.0f;
    mFI_BkNum2WposXZ(&cx, &cz, sm->block_x, sm->block_z);
    for (s32 i = 0; i < sm->count; i++) {
        aSM_manekin& e = sm->entries[i];
        e = {};
        // Set at once, since 0 left by the clearing would look like a registered index to the
        // destructor.
        e.move_bg_idx = -1;
        const s32 unit = aSM_SearchManekinPlace(grid, i);
        // The grid is 16 units wide: index 37 is column 5, row 2.
        e.ux = unit % 16;
        e.uz = unit / 16;
        e.item = grid[unit];
        // The bare mannequin gets the first cloth as its item, so that the texture loader has a
        // valid index, and the flag makes it draw bare.
        if (e.item == 0xFE10) {
            e.item = 0x2400;
            e.naked = 1;
        }
        // Units are 40 wide and the mannequin stands in the middle of its own: column 5 lies at 5
        // * 40 + 20 = 220 from the block's edge.
        e.pos.x = cx + e.ux * 40.0f + 20.0f;
        e.pos.z = cz + e.uz * 40.0f + 20.0f;
        // The ground height is looked up at x and z, so both must be set before this.
        e.pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(e.pos, 0.0f);
        // The registration is given addresses inside this entry. The entries therefore stay where
        // they are until the destructor has crossed them off.
        e.move_bg_idx =
            mCoBG_RegistMoveBg(&e.move_bg, &e.pos, nullptr, nullptr, 40.0f, kManekinSize, nullptr, 40.0f, nullptr,
                               nullptr, 6, 7);
    }
}

void aSM_SecureManekinBank(Shop_Manekin_actor* sm) {
    // One slot more than there are mannequins. With three of them, slots 0 to 2 hold their clothes
    // and slot 3 the bare look they share.
    sm->tex_block = static_cast<u8*>(brevik_malloc_align(static_cast<u32>((sm->count + 1) * aSM_TEX_SIZE), 32));
    sm->pal_block = static_cast<u8*>(brevik_malloc_align(static_cast<u32>((sm->count + 1) * aSM_PAL_SIZE), 32));
    if (sm->tex_block == nullptr || sm->pal_block == nullptr) {
        // Untextured mannequins are not drawn at all.
        if (sm->tex_block != nullptr) brevik_free(sm->tex_block);
        if (sm->pal_block != nullptr) brevik_free(sm->pal_block);
        // Both blocks exist or neither does, so the other functions need to test only tex_block.
        sm->tex_block = sm->pal_block = nullptr;
        return;
    }
    for (s32 i = 0; i < sm->count; i++) {
        sm->entries[i].tex = sm->tex_block + i * aSM_TEX_SIZE;
        sm->entries[i].pal = sm->pal_block + i * aSM_PAL_SIZE;
    }
    sm->naked_tex = sm->tex_block + sm->count * aSM_TEX_SIZE;
    sm->naked_pal = sm->pal_block + sm->count * aSM_PAL_SIZE;
}

void aSM_DmaManekinTexPal(Shop_Manekin_actor* sm) {
    for (s32 i = 0; i < sm->count; i++) {
        const aSM_manekin& e = sm->entries[i];
        // Item 0x2405 loads cloth 5. Anything outside the clothing range falls back to cloth 0.
        const s32 cloth = (e.item >= 0x2400 && e.item <= 0x24FE) ? e.item - 0x2400 : 0;
        mPlib_Load_PlayerTexAndPallet(e.tex, e.pal, cloth);
    }
    mPlib_Load_PlayerTexAndPallet(sm->naked_tex, sm->naked_pal, aSM_NAKED_CLOTH);
}

aSM_manekin* find(Shop_Manekin_actor* sm, s32 ux, s32 uz) {
    // Entries hold places within the block, so coordinates are brought to 0 to 15 first: 21
    // becomes 5, and -1 becomes 15, where a plain remainder would stay negative.
    const s32 x = ((ux % 16) + 16) % 16, z = ((uz % 16) + 16) % 16;
    for (s32 i = 0; i < sm->count; i++)
        if (sm->entries[i].ux == x && sm->entries[i].uz == z) return &sm->entries[i];
    return nullptr;
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

void Shop_Manekin_Actor_ct(Actor* actor, Game_play*) {
    auto* sm = reinterpret_cast<Shop_Manekin_actor*>(actor);
    // Everything is cleared before the first step that can fail, so draw and the destructor meet
    // null pointers and a count of 0.
    sm->naked_tex = sm->naked_pal = sm->tex_block = sm->pal_block = nullptr;
    sm->entries = nullptr;
    sm->count = 0;
    // A block is 16 units of 40, or 640 wide: x = 700 is unit 17 and so block 1.
    sm->block_x = static_cast<s32>(actor->world.position.x / 40.0f) / 16;
    sm->block_z = static_cast<s32>(actor->world.position.z / 40.0f) / 16;
    const Item_no* grid = mFI_BkNumtoUtFGTop(sm->block_x, sm->block_z);
    const s32 n = grid != nullptr ? aSM_CountCurrentBlockManekin(grid) : 0;
    if (n > 0) {
        sm->entries = static_cast<aSM_manekin*>(brevik_malloc(static_cast<u32>(n * sizeof(aSM_manekin))));
        if (sm->entries != nullptr) {
            // The count is set only once the entries exist, as every loop over them trusts it.
            sm->count = n;
            aSM_ManekinCt(sm, grid);
            aSM_SecureManekinBank(sm);
            if (sm->tex_block != nullptr) aSM_DmaManekinTexPal(sm);
        }
    }
    // Published even in a room without mannequins; lookups then find no entry and change nothing.
    if (CLIP(CLIP_SHOP_MANEKIN) == nullptr) {
        sm->clip = {actor, aSM_ManekinDmaAgain, aSM_Change2NakedManekin, aSM_Naked2Cloth};
        CLIP(CLIP_SHOP_MANEKIN) = &sm->clip;
    }
}

void Shop_Manekin_Actor_dt(Actor* actor, Game_play*) {
    auto* sm = reinterpret_cast<Shop_Manekin_actor*>(actor);
    // Crossed off before the entries are freed, because the registered data lies inside them.
    for (s32 i = 0; i < sm->count; i++)
        if (sm->entries[i].move_bg_idx >= 0) mCoBG_CrossOffMoveBg(sm->entries[i].move_bg_idx);
    if (sm->entries != nullptr) brevik_free(sm->entries);
    if (sm->tex_block != nullptr) brevik_free(sm->tex_block);
    if (sm->pal_block != nullptr) brevik_free(sm->pal_block);
    sm->entries = nullptr;
    sm->tex_block = sm->pal_block = sm->naked_tex = sm->naked_pal = nullptr;
    sm->count = 0;
    // Only this actor's own clip is withdrawn, as another actor may hold the slot.
    if (CLIP(CLIP_SHOP_MANEKIN) == &sm->clip) CLIP(CLIP_SHOP_MANEKIN) = nullptr;
}

void Shop_Manekin_Actor_move(Actor*, Game_play*) {}

void Shop_Manekin_Actor_draw(Actor* actor, Game_play* play) {
    auto* sm = reinterpret_cast<Shop_Manekin_actor*>(actor);
    if (sm->tex_block == nullptr || aSM_manekin_model == nullptr) return;
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    for (s32 i = 0; i < sm->count; i++) {
        const aSM_manekin& e = sm->entries[i];
        _texture_z_light_fog_prim(g);
        Matrix_translate(e.pos.x, e.pos.y, e.pos.z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        // The lights are chosen anew at each mannequin's own position. If none can be made, it is
        // drawn without this step.
        if (LightsN* lights = Global_light_read(&play->global_light, g)) {
            LightsN_list_check(lights, play->global_light.list, &e.pos);
            LightsN_disp(lights, g);
        }
        // The flag only picks which textures are bound. The mannequin's own clothes stay loaded,
        // so dressing it again needs no loading.
        put(opa, 0xDB060020, e.naked ? sm->naked_tex : e.tex);
        put(opa, 0xDB060024, e.naked ? sm->naked_pal : e.pal);
        TarnMtx* m = _Matrix_to_Mtx_new(g);
        // Ends the whole loop: the mannequins after this one are left out of the frame too.
        if (m == nullptr) return;
        put(opa, 0xDA380003, m);
        aSTR_call_model(opa, aSM_manekin_model);
    }
}

}  // namespace

void aSM_ManekinDmaAgain(void) {
    Shop_Manekin_actor* sm = owner();
    // Reloads the clothes and the shared bare look into the blocks already allocated. The naked
    // flags are untouched, so sold pieces stay off.
    if (sm != nullptr && sm->tex_block != nullptr) aSM_DmaManekinTexPal(sm);
}

void aSM_Change2NakedManekin(s32 ux, s32 uz) {
    // Takes effect at the next draw. A unit without a mannequin is ignored.
    if (Shop_Manekin_actor* sm = owner())
        if (aSM_manekin* e = find(sm, ux, uz)) e->naked = 1;
}

void aSM_Naked2Cloth(s32 ux, s32 uz) {
    // Brings back the clothes loaded at the start. A mannequin built from 0xFE10 would show cloth
    // 0, the item it was given then.
    if (Shop_Manekin_actor* sm = owner())
        if (aSM_manekin* e = find(sm, ux, uz)) e->naked = 0;
}

// The four functions named here sit in the unnamed namespace, so code elsewhere reaches them
// through this profile.
Actor_profile actor_profile_50 = {
    aSM_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Shop_Manekin_actor), Shop_Manekin_Actor_ct, Shop_Manekin_Actor_dt, Shop_Manekin_Actor_move,
    Shop_Manekin_Actor_draw, nullptr,
};
