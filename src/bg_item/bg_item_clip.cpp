// The bg-item clip (clip slot 29) and the small services beside it:
// structure shadows, fading items and the search for a fitting unit around
// a position.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "frame/brevik.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "pc_main.h"

#include <cmath>

// The clip is the one way in to the item actor's services. bIT_clip_ct fills it with the actor's
// work data and function pointers, bIT_clip_dt frees it, and in between the functions here and in
// other parts of the item layer reach the shared records through it. The pointer is null outside
// that span, so test it before use.
bIT_clip* bIT_get_clip(void) { return static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM)); }

bIT_item_data* bIT_clip_work(void) {
    bIT_clip* clip = bIT_get_clip();
    return clip != nullptr ? clip->item_data : nullptr;
}

void bIT_clip_ct(Actor* actor) {
    // A second call while a clip stands changes nothing, so the first actor and its work data stay
    // in place.
    if (CLIP(CLIP_BG_ITEM) != nullptr) return;
    bIT_clip* clip = static_cast<bIT_clip*>(brevik_malloc(sizeof(bIT_clip)));
    if (clip == nullptr) {
        pc_log("bg-item: no room for the clip; the item layer takes no requests");
        return;
    }
    clip->item_data = bIT_actor_work(actor);
    clip->draw_shadow = bIT_draw_shadow;
    clip->single_draw = bit_cmn_single_draw;
    clip->tree_cutcount_check = BIT_actor_tree_cutcount_check;
    clip->dig_hole_effect_entry = bIT_actor_dig_hole_effect_entry;
    clip->bury_hole_effect_entry = bIT_actor_bury_hole_effect_entry;
    clip->pit_fall = bIT_actor_pit_fall;
    clip->pit_fall_stop = bIT_actor_pit_fall_stop;
    clip->pit_exit = bIT_actor_pit_exit;
    clip->unused9 = nullptr;
    clip->rand_pos_get = bIT_actor_rand_pos_get;
    clip->ten_coin_entry = bg_item_ten_coin_entry_ex;
    clip->fruit_set = bIT_fruit_set;
    clip->fly_entry = bIT_actor_fly_entry;
    clip->tree_fruit_drop = bg_item_tree_fruit_drop;
    clip->player_drop_entry = bIT_actor_player_drop_entry;
    clip->drop_entry_v1 = bIT_drop_entry_v1;
    clip->unused17 = nullptr;
    clip->unused18 = nullptr;
    clip->actor = actor;
    clip->fade_entry = bIT_actor_fade_entry;
    // The slot is filled last, so a clip found there already has its work data and functions.
    CLIP(CLIP_BG_ITEM) = clip;
}

void bIT_clip_dt(void) {
    if (CLIP(CLIP_BG_ITEM) == nullptr) return;
    brevik_free(CLIP(CLIP_BG_ITEM));
    // Clearing the slot makes bIT_clip_work return null from here on, and lets a later bIT_clip_ct
    // build a new clip.
    CLIP(CLIP_BG_ITEM) = nullptr;
}

// ---- structure shadows --------------------------------------------------------------------

void bIT_draw_shadow(Game_play* play, const bIT_shadow_data* data, s32 mode) {
    if (data == nullptr) return;
    Graph* graph = play->game.graph;
    // The matrix first: without it nothing is written.
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return;
    // The stretch is the part's length times the sun's shadow position, cut to a whole number: a
    // length of 60 at 0.5 gives 30.
    Vtx* v = bIT_copy_vtx(graph, data->vtx, data->vtx_num, data->shift_flags,
                          (s32)(data->shift_factor * play->kankyo.shadow_pos));
    u8 r, g, b;
    mEnv_GetShadowPrimColor_Light(&r, &g, &b, play);
    u8 a = play->kankyo.shadow_alpha;
    THA_GA* buf = gfx_buf_shadow(graph);
    gfx_buf_append(buf, 0xE7000000, 0);
    gfx_buf_append(buf, 0xDA380003, gfx_addr(mtx));
    gfx_buf_append(buf, 0xDB060020, gfx_addr(v));
    gfx_buf_append(buf, 0xFA000000u | a, ((u32)r << 24) | ((u32)g << 16) | ((u32)b << 8) | a);
    // Mode 1 draws the same list twice, under geometry modes that differ only in bit 0x10.
    if (mode == 1) {
        gfx_buf_append(buf, 0xD9000000, 0x210455);
        gfx_buf_append(buf, 0xDE000000, gfx_addr(data->dl));
        gfx_buf_append(buf, 0xD9000000, 0x210445);
        gfx_buf_append(buf, 0xDE000000, gfx_addr(data->dl));
    } else {
        gfx_buf_append(buf, 0xDE000000, gfx_addr(data->dl));
    }
    // Clears bits 0x10 and 0x40, which mode 1 sets, and leaves the other geometry bits alone, so
    // they do not carry over to the next model.
    gfx_buf_append(buf, 0xD9FFFFAF, 0);
}

// ---- search around ----------------------------------------------------------------------------

// Tried from the last to the first: the unit, its sides, its corners.
static const f32 BI_chk_pos[9][2] = {{-40.0f, -40.0f}, {-40.0f, 40.0f}, {40.0f, 40.0f}, {40.0f, -40.0f}, {-40.0f, 0.0f},
                                     {0.0f, 40.0f},    {40.0f, 0.0f},   {0.0f, -40.0f}, {0.0f, 0.0f}};

// The offsets are whole units, so pos should be a unit centre. On success pos becomes the centre
// of the unit found, at ground height. On failure it is left as it was. Pass item 0 to find an
// empty unit.
s32 mFI_search_unit_around_high(xyz_t* pos, u16 item, xyz_t reference) {
    for (s32 i = 8; i >= 0; i--) {
        xyz_t c = {pos->x + BI_chk_pos[i][0], 0.0f, pos->z + BI_chk_pos[i][1]};
        c.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(c, 0.0f);
        u16* fg = mFI_GetUnitFG(c);
        if (fg == nullptr || *fg != item) continue;
        // A unit more than 40 above or below the reference is passed over, which keeps the result
        // off another ground level.
        if (std::fabs(c.y - reference.y) > 40.0f) continue;
        if (!mCoBG_CheckPlace(c)) continue;
        *pos = c;
        return 1;
    }
    return 0;
}

// ---- fades -----------------------------------------------------------------------------------

s32 bIT_actor_fade_entry(u16 item, xyz_t pos) {
    bIT_item_data* work = bIT_clip_work();
    if (work == nullptr) return 0;
    bIT_fade* pick = nullptr;
    for (bIT_fade& f : work->fade) {
        if (!f.active) {
            pick = &f;
            break;
        }
    }
    // With all records busy the most faded one is taken over: of alphas 255, 195 and 75 the last
    // goes. Records still at 255 are never taken, so if all are fresh the entry fails and the
    // field stays unchanged.
    if (pick == nullptr) {
        for (bIT_fade& f : work->fade)
            if (f.alpha < 255 && (pick == nullptr || f.alpha < pick->alpha)) pick = &f;
    }
    if (pick == nullptr) return 0;
    xyz_t c;
    mFI_Wpos2UtCenterWpos(&c, pos);
    c.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(c, -1.0f);
    pick->active = 1;
    pick->item = item;
    pick->alpha = 255;
    pick->position = c;
    // The unit is emptied at once. From here the item is seen only through the record, which keeps
    // its own number and position.
    mFI_SetFG_common(0, c, 1);
    return 1;
}

void bIT_actor_fade_move(Game_play*, bIT_fade* fades) {
    for (s32 i = 0; i < bIT_FADE_NUM; i++) {
        bIT_fade& f = fades[i];
        if (!f.active) continue;
        // The test comes before the subtraction so the byte cannot wrap. From 255 twelve moves
        // lead down to 15, and the thirteenth frees the record.
        if (f.alpha < 20) f.active = 0;
        else f.alpha = (u8)(f.alpha - 20);
    }
}

void bIT_actor_fade_draw(Game_play* play, bIT_draw_data* data, bIT_fade* fades) {
    for (s32 i = 0; i < bIT_FADE_NUM; i++) {
        bIT_fade& f = fades[i];
        if (!f.active) continue;
        s_xyz angle = {0, 0, 0};
        xyz_t scale = {0.01f, 0.01f, 0.01f};
        bit_cmn_single_drawS(play, data, f.item, &f.position, &angle, &scale, f.alpha, nullptr, nullptr, nullptr);
    }
}
