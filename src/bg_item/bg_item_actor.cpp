// The bg-item actor in its four seasonal variants (ordinary, cherry
// blossom, winter, Christmas), one body of code over each variant's tables,
// and the swap of the variant while the play scene runs.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "field/m_field_pal.h"
#include "frame/m_play.h"
#include "services/m_time.h"
#include "actors/actor_neighbours.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstring>
#include <initializer_list>

// The two hole palettes of the item layer (palette slots 4 and 5).
alignas(32) u16 obj_g_hole_pal[16];
PC_DATA_OBJECT(obj_g_hole_pal);
alignas(32) u16 obj_b_hole_pal[16];
PC_DATA_OBJECT(obj_b_hole_pal);

namespace {

// Raises the two mFI_pc counters for as long as the object lives. The flag is copied at
// construction, so the destructor lowers exactly what was raised even if the effect record changes
// its kind or remote mark in between. Being counters, not booleans, they allow holds to nest.
struct RemoteHold {
    bool on;
    explicit RemoteHold(bool remote) : on(remote) {
        if (on) {
            mFI_pc_fg_hold++;
            mFI_pc_fx_visual++;
        }
    }
    ~RemoteHold() {
        if (on) {
            mFI_pc_fg_hold--;
            mFI_pc_fx_visual--;
        }
    }
};

// Gives null when there is no field info; the slot indexes the pal array unchecked, so it must be
// one of the field's palette slots.
u16* field_pal(s32 slot) {
    return (g_fdinfo != nullptr) ? g_fdinfo->pal[slot] : nullptr;
}

// Refills the item table around the player and resets the tree attributes to match it. With a null
// player the table is only initialised, not fetched.
void fetch_and_clear(bIT_item_data* work, Actor* player, bool clear_holes) {
    mFI_InitItemTable(&work->item_table);
    if (player != nullptr) mFI_GetItemTable(&work->item_table, player->world.position, __FILE__, __LINE__);
    // All four maps go to 255 first, so a map with no listed block behind it keeps no values from
    // an earlier fetch.
    for (s32 i = 0; i < 4; i++) std::memset(work->tree_atr[i], 255, 256);
    // The extra bound of 4 is the number of tree_atr maps; a longer table must not write past
    // them.
    for (s32 i = 0; i < work->item_table.count && i < 4; i++) {
        const mFI_item_table_entry& e = work->item_table.entry[i];
        bIT_common_clear_treeatr(e.block_x, e.block_z, work->tree_atr[i]);
        if (clear_holes) mFI_ClearHoleBlock(e.block_x, e.block_z);
    }
}

// Shared constructor of the four variants. It leaves draw_data.type_data and talk_check alone:
// common_mv sets them each frame before the shared move.
void common_ct(Actor* actor, Game_play* play, const bIT_variant* v) {
    bIT_item_data* work = bIT_actor_work(actor);
    bIT_clip_ct(actor);
    mFI_InitItemTable(&work->item_table);
    Actor* player = get_player_actor_withoutCheck(play);
    s32 event = mEvMN_GetEventTypeMap();
    // Holes in the listed blocks are kept only while an event type is found and it has a map
    // index. The sign test comes first, so a negative event number is never looked up.
    bool keep_holes = event >= 0 && mEvMN_GetMapIdx(event) >= 0;
    fetch_and_clear(work, player, !keep_holes);
    // Raising the born flag makes the first bg_item_common_move see flag 2 and build the draw
    // tables.
    if (player != nullptr) mFI_BornItemON();
    if (v->winter) {
        // The second fetch clears the born flag; it is raised again so that
        // a swap to winter builds its tables at once.
        fetch_and_clear(work, player, false);
        if (player != nullptr) mFI_BornItemON();
    }
    // The Christmas form walks 135 types, more than the 134 heads per table in the item data, so
    // its heads live in the light blocks.
    if (v->xmas) {
        bXI_actor* x = reinterpret_cast<bXI_actor*>(actor);
        for (s32 t = 0; t < 4; t++) {
            bIT_draw_tbl& tbl = work->draw_tbl[t];
            tbl.type_num = 135;
            tbl.type_head = x->light_block[t].type_head;
            for (s32 k = 0; k < 257; k++) {
                bXI_light& l = x->light_block[t].light[k];
                // Entry 0 stands for no unit; entry k is unit k - 1 of a 16 by 16 block. The phase
                // is (row + column) % 3, so units on one diagonal match and side-by-side units
                // differ. For k = 20, unit 19 is row 1, column 3, giving 4 % 3 = 1.
                l.phase = k == 0 ? 0 : (s16)((((k - 1) / 16) + ((k - 1) % 16)) % 3);
                l.colour = 0;
                tbl.entry[k].light = &l;
            }
        }
    }
    for (s32 i = 0; i < 4; i++) work->tbl_idx[i] = i;
    bIT_draw_data& d = work->draw_data;
    d.draw_part_table = v->draw_part_table;
    d.variant = v;
    d.palette[0] = field_pal(mFM_PAL_FLOWER1);
    d.palette[1] = field_pal(mFM_PAL_FLOWER2);
    d.palette[2] = field_pal(mFM_PAL_FLOWER3);
    d.palette[3] = field_pal(mFM_PAL_GRASS);
    d.palette[4] = obj_g_hole_pal;
    d.palette[5] = obj_b_hole_pal;
    d.palette[6] = field_pal(mFM_PAL_TREE);
    d.palette[7] = field_pal(mFM_PAL_PALM);
    d.palette[8] = field_pal(mFM_PAL_GOLD);
    d.palette[9] = field_pal(mFM_PAL_FLOWER4);
    // The Christmas tables got their larger heads above and must not be pointed back at the item
    // data's own.
    if (!v->xmas) {
        for (s32 t = 0; t < 4; t++) {
            work->draw_tbl[t].type_num = 133;
            work->draw_tbl[t].type_head = work->type_head[t];
        }
    }
    d.pos_table = pos_table;
    bg_item_common_chg_BGDataR(work);
    bg_item_common_construct(play, work);
}

// Shared frame of the variants. The type data and position table are set before the shared move
// because that move may rebuild the draw tables from them.
void common_mv(Actor* actor, Game_play* play, const bIT_variant* v) {
    bIT_item_data* work = bIT_actor_work(actor);
    work->draw_data.type_data = v->type_data;
    work->draw_data.pos_table = pos_table;
    work->flags = Camera2_CheckCullingMode() ? 1 : 0;
    work->talk_check = v->talk_check;
    bg_item_common_move(play, actor, work);
    if (v->xmas) {
        bXI_actor* x = reinterpret_cast<bXI_actor*>(actor);
        // Rounding the counter down to a multiple of 32 holds each colour for 32 frames. With
        // phase 1, frame 70 gives (64 + 1) % 3 = 2 and frame 96 gives (96 + 1) % 3 = 1.
        u32 c = play->frame_counter & ~31u;
        for (bXI_light_block& b : x->light_block)
            for (bXI_light& l : b.light) l.colour = (s16)((c + (u32)l.phase) % 3);
    }
}

void common_dt(Actor* actor, Game_play* play) { bg_item_common_destruct(play, actor, bIT_actor_work(actor)); }

void common_dw(Actor* actor, Game_play* play, const bIT_variant* v) {
    bg_item_common_draw(play, bIT_actor_work(actor), v->draw_part_table);
}

void none(Actor*, Game_play*) {}

}  // namespace

// Profile 81 has its light blocks ahead of the item data, so the offset differs from the other
// three. Any other id is read as a bIT_actor; pass only actors of the four variants.
bIT_item_data* bIT_actor_work(Actor* actor) {
    if (actor->id == 81) return &reinterpret_cast<bXI_actor*>(actor)->work;
    return &reinterpret_cast<bIT_actor*>(actor)->work;
}

// The lists point into the actor's own record arrays, so they own nothing and end with the actor.
void bg_item_common_construct(Game_play*, bIT_item_data* work) {
    work->drop_list[0] = {work->drop_a, bIT_DROP_A_NUM};
    work->drop_list[1] = {work->drop_b, bIT_DROP_B_NUM};
}

// Effects move before the change flags are read, so a layer change made by one of them can be
// drawn from in the same frame.
void bg_item_common_move(Game_play* play, Actor* actor, bIT_item_data* work) {
    bIT_actor_drop_move(&work->drop_list[0]);
    bIT_actor_drop_move(&work->drop_list[1]);
    for (bIT_hole_effect& fx : work->holefx) {
        RemoteHold hold(fx.remote != 0 && fx.kind != 0);
        bIT_actor_hole_effect_move(&fx);
    }
    bIT_actor_shin_effect_move(play, &work->shine);
    bIT_actor_pit_move(play, work->pit);
    bIT_actor_ten_coin_move(work->ten_coin);
    bIT_actor_fade_move(play, work->fade);
    // Bit 2 stands for born items or a passed wade check, bit 1 for an updated layer; both
    // together give 3, and 0 skips the rebuild.
    s32 flags = (mFI_ItemisBorn() == 1 || mFI_CheckPlayerWade(3)) ? 2 : 0;
    if (mFI_FGisUpDate() == 1) flags |= 1;
    if (flags != 0) bg_item_common_renew_draw_and_crs_data_perfect(play, work, flags);
    // Runs after the rebuild so that the check works on this frame's tables; tables not marked
    // valid are passed over.
    for (bIT_draw_tbl& tbl : work->draw_tbl)
        if (tbl.valid == 1) bg_item_common_draw_check(play, work, actor, &tbl);
}

// The clip goes last, so it is still there while the running effects are ended.
void bg_item_common_destruct(Game_play*, Actor*, bIT_item_data* work) {
    bIT_actor_drop_destruct(&work->drop_list[0]);
    bIT_actor_drop_destruct(&work->drop_list[1]);
    for (bIT_hole_effect& fx : work->holefx) {
        // Ending a remote effect needs the same hold as moving it.
        RemoteHold hold(fx.remote != 0 && fx.kind != 0);
        bIT_actor_hole_effect_destruct(&fx);
    }
    bIT_actor_pit_destruct(work->pit);
    bIT_actor_ten_coin_destruct(work->ten_coin);
    bIT_clip_dt();
}

void bIT_actor_ct(Actor* a, Game_play* p) { common_ct(a, p, &bIT_variant_normal); }
void bIT_actor_dt(Actor* a, Game_play* p) { common_dt(a, p); }
void bIT_actor_move(Actor* a, Game_play* p) { common_mv(a, p, &bIT_variant_normal); }
void bIT_actor_draw(Actor* a, Game_play* p) { common_dw(a, p, &bIT_variant_normal); }
void bCI_actor_ct(Actor* a, Game_play* p) { common_ct(a, p, &bIT_variant_cherry); }
void bCI_actor_dt(Actor* a, Game_play* p) { common_dt(a, p); }
void bCI_actor_move(Actor* a, Game_play* p) { common_mv(a, p, &bIT_variant_cherry); }
void bCI_actor_draw(Actor* a, Game_play* p) { common_dw(a, p, &bIT_variant_cherry); }
void bWI_actor_ct(Actor* a, Game_play* p) { common_ct(a, p, &bIT_variant_winter); }
void bWI_actor_dt(Actor* a, Game_play* p) { common_dt(a, p); }
void bWI_actor_move(Actor* a, Game_play* p) { common_mv(a, p, &bIT_variant_winter); }
void bWI_actor_draw(Actor* a, Game_play* p) { common_dw(a, p, &bIT_variant_winter); }
void bXI_actor_ct(Actor* a, Game_play* p) { common_ct(a, p, &bIT_variant_xmas); }
void bXI_actor_dt(Actor* a, Game_play* p) { common_dt(a, p); }
void bXI_actor_move(Actor* a, Game_play* p) { common_mv(a, p, &bIT_variant_xmas); }
void bXI_actor_draw(Actor* a, Game_play* p) { common_dw(a, p, &bIT_variant_xmas); }

// The size argument must be the type the prefix's functions cast to, since it sets the instance
// size: Christmas needs bXI_actor for its light blocks.
#define BIT_PROFILE(id, bank, size, pfx)                                                                  \
    {id, ACTOR_PART_ITEM, 0, 0x30, 0, bank, {}, sizeof(size), pfx##_actor_ct, pfx##_actor_dt,              \
     pfx##_actor_move, pfx##_actor_draw, none}

Actor_profile actor_profile_1 = BIT_PROFILE(1, 4, bIT_actor, bIT);
Actor_profile actor_profile_79 = BIT_PROFILE(79, 36, bIT_actor, bCI);
Actor_profile actor_profile_80 = BIT_PROFILE(80, 37, bIT_actor, bWI);
Actor_profile actor_profile_81 = BIT_PROFILE(81, 38, bXI_actor, bXI);
Actor_profile actor_profile_78 = {78, ACTOR_PART_ITEM, 0, 0x30, 0, 3, {}, sizeof(bPI_actor), none, none,
                                  bPI_actor_move, bPI_actor_draw, none};
Actor_profile actor_profile_82 = {82, ACTOR_PART_ITEM, 0, 0x30, 0, 3, {}, sizeof(bPTI_actor), bPTI_actor_ct,
                                  none, none, bPTI_actor_draw, none};
// An alias is a second name for the same object, not a copy, and its target must be defined in
// this same source file.
extern Actor_profile BgItem_Profile __attribute__((alias("actor_profile_1")));
extern Actor_profile BgCherryItem_Profile __attribute__((alias("actor_profile_79")));
extern Actor_profile BgWinterItem_Profile __attribute__((alias("actor_profile_80")));
extern Actor_profile BgXmasItem_Profile __attribute__((alias("actor_profile_81")));
extern Actor_profile BgPoliceItem_Profile __attribute__((alias("actor_profile_78")));
extern Actor_profile BgPostItem_Profile __attribute__((alias("actor_profile_82")));

// ---- season swap ----------------------------------------------------------------------------------

static void (*mBI_maker)(Game_play* play) = nullptr;

// Drops a swap still pending from an earlier scene.
void mBI_ct(void) { mBI_maker = nullptr; }

// Calls the pending maker every frame until the maker clears itself.
void mBI_move(Game_play* play) {
    if (mBI_maker != nullptr) mBI_maker(play);
}

// Returns the first living actor of the four variants, or null.
Actor* mBI_search_bg_item(Actor_info* info) {
    for (s16 id : {(s16)79, (s16)1, (s16)80, (s16)81}) {
        Actor* a = Actor_info_name_search(info, id, ACTOR_PART_ITEM);
        if (a != nullptr) return a;
    }
    return nullptr;
}

// Starts a swap: deletes the old variant, notes the profile the time data asks for and leaves the
// making to mBI_move. With no item actor present nothing is armed.
void mBI_change_bg_item(Game_play* play) {
    Actor* old = mBI_search_bg_item(&play->actor_info);
    if (old == nullptr) return;
    Actor_delete(old);
    common_data.bg_item_profile = (s16)common_data.time.bg_item_profile;
    mBI_maker = mBI_make_bg_item;
}

void mBI_make_bg_item(Game_play* play) {
    // The deleted actor may still be listed; waiting until it is gone keeps two item layers from
    // sharing the one clip.
    if (mBI_search_bg_item(&play->actor_info) != nullptr) return;
    Actor* a = Actor_info_make_actor(&play->actor_info, play, common_data.bg_item_profile, 0.0f, 0.0f, 0.0f, 0, 0,
                                     0, -1, -1, -1, 0, -1, -1, -1);
    if (a == nullptr) {
        // Without it the scene would stay without an item layer: try again
        // next frame.
        pc_log("bg-item: actor %d could not be made; trying again next frame", common_data.bg_item_profile);
        return;
    }
    // Cleared only after success, which is what makes the retry above work.
    mBI_maker = nullptr;
}
