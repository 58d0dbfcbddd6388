// Pocket items leaving into the world: the search for a free unit beside the
// player, putting down, planting, burying, putting in the room, wallpaper and
// carpet, releasing creatures, letting balloons fly and the exchange of the
// full-pockets pick-up.
#include "m_tag_ovl.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_submenu_items.h"
#include "submenu_neighbours.h"

#include "actor/furniture/ac_my_indoor.h"
#include "actor/furniture/ac_my_room.h"
#include "actor/structures/ac_shop_goods.h"
#include "actors/actor_neighbours.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "collision/m_roll_lib.h"
#include "field/m_field_assessment.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_item_conv.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "sound/s_audio.h"

#include <cstring>
#include <initializer_list>
#include "player_records/m_private_types.h"

// Steps of one unit, 40 wide, to the eight neighbours in turning order from +z towards +x. Even
// indices are straight neighbours and odd ones diagonals, which the search relies on, and adding 4
// gives the opposite side.
static const f32 offset_pos[8][2] = {{0, 40}, {40, 40}, {40, 0}, {40, -40}, {0, -40}, {-40, -40}, {-40, 0}, {-40, 40}};

// ---- the search ----
s32 mTG_check_put_unit(xyz_t pos) {
    // Refuses units taken by a snowball, unfit for a sign or holding a hole. If the position has
    // no unit number the hole test is skipped and the unit passes.
    if (mRlib_snowman_ball_unit_check_from_pos(mSM_play(), &pos)) return 0;
    if (!mCoBG_CheckAcceptDesignSign(&pos)) return 0;
    s32 ux, uz;
    if (mFI_Wpos2UtNum(&ux, &uz, pos)) {
        const u32* col = mFI_UtNum2UtCol(ux, uz);
        if (col != nullptr && mCoBG_GetHoleNumber_ClData(*col) > 0) return 0;
    }
    return 1;
}

s32 mTG_put_place_check(xyz_t pos, s32 plant, s32 strict) {
    if (strict && !mTG_check_put_unit(pos)) return 0;
    // The two collision calls report differently: the planting check says no with -1, while the
    // placing check's result is passed on as it is.
    if (plant) return mCoBG_CheckPlant(pos) == -1 ? 0 : 1;
    return mCoBG_CheckPlace(pos);
}

s32 mTG_check_pos_slope(xyz_t pos) {
    for (const f32* o : offset_pos) {
        xyz_t p = {pos.x + o[0], pos.y, pos.z + o[1]};
        // The heights are compared for exact equality, so the slightest step on one of the eight
        // sides rejects the unit. pos.y must therefore be the ground height at the centre, as
        // unit_at supplies it.
        if (mCoBG_GetBgY_OnlyCenter_FromWpos2(p, 0.0f) != pos.y) return 0;
        const u32* col = mFI_GetUnitCol(p);
        if (col != nullptr && mCoBG_GetHoleNumber_ClData(*col) > 0) return 0;
    }
    return 1;
}

s32 mTG_check_wall_put_pos(xyz_t from, xyz_t to) {
    mCoBG_Check check;
    std::memset(&check, 0, sizeof(check));
    mCoBG_InitBgCheckClass(&check);
    xyz_t rev = {0, 0, 0};
    // On the ground and with the full check: the attribute walls of edges and
    // banks, hole columns and the walls between neighbouring trees stop the
    // item as they would stop her.
    mCoBG_VirtualBGCheck(&rev, &check, &from, &to, 0, 0, 10.0f, 20.0f, 1, 1, 0, 0);
    // Five bits for walls and five for attribute walls. One set bit is enough to call the way
    // blocked, so a result of 1 means that the item can't go there.
    const u32 walls = (0x1Fu << mCoBG_RES_WALL_SHIFT) | (0x1Fu << mCoBG_RES_ATR_WALL_SHIFT);
    return (check.result & walls) != 0;
}

// Turns an angle into an index of offset_pos. The sectors are 0x2000 wide and centred on the
// directions: 0x2000 gives 1, 0x4000 gives 2 and -0x4000 gives 6. Sector 4 lies across the s16
// wrap and so needs a test at both ends.
s32 mTG_first_put_direction(s16 a) {
    if (a > 0x7000 || a < -0x6FFF) return 4;
    if (a > 0x5000) return 3;
    if (a > 0x3000) return 2;
    if (a > 0x1000) return 1;
    if (a >= -0x0FFF) return 0;
    if (a >= -0x2FFF) return 7;
    if (a >= -0x4FFF) return 6;
    return 5;
}

// Corrects by one turn, which is enough for the search: an index of 0 to 7 moved by at most 7
// stays between -7 and 14.
static s32 wrap8(s32 d) { return d < 0 ? d + 8 : d >= 8 ? d - 8 : d; }

static xyz_t unit_at(xyz_t c, s32 d) {
    // The height lookup needs the x and z of the unit, so y starts at 0 and is filled in
    // afterwards.
    xyz_t q = {c.x + offset_pos[d][0], 0.0f, c.z + offset_pos[d][1]};
    q.y = mCoBG_Wpos2BgUtCenterHeight_AddColumn(q);
    return q;
}

// Collects up to most free units around the player and returns how many it found; out must have
// room for that many. The player's own unit comes first unless skip_a or skip_b is set, then the
// neighbours from the facing direction outwards. A null player or a position without a unit gives
// 0.
s32 mTG_search_put_pos2(Actor* player, xyz_t* out, s32 plant, s32 skip_a, s32 most, s32 skip_b, s32 strict,
                        s32 front) {
    if (player == nullptr || most <= 0) return 0;
    const xyz_t P = player->world.position;
    xyz_t c;
    if (!mFI_Wpos2UtCenterWpos(&c, P)) return 0;
    c.y = mCoBG_Wpos2BgUtCenterHeight_AddColumn(c);
    s32 count = 0;
    if (!skip_a && !skip_b) {
        const u16* fg = mFI_GetUnitFG(c);
        if (fg != nullptr && *fg == 0 && mTG_put_place_check(c, plant, strict)) out[count++] = c;
    }
    // The wall checks start from the centre of the player's unit, not from where she stands in it,
    // and 20 below her height.
    xyz_t o = c;
    o.y = P.y - 20.0f;
    s32 d = mTG_first_put_direction(player->shape_info.rot.y);
    const s32 tries = front ? 5 : 8;
    for (s32 i = 0; i < tries && count < most; i++) {
        // The growing step with changing sign swings around the facing direction: facing 0 gives
        // 0, 1, 7, 2, 6, 3, 5, 4. With front set it ends after 6, so the three units behind are
        // left out. d carries over from pass to pass and has to be updated before the first
        // continue.
        d = wrap8((i & 1) ? d + i : d - i);
        const xyz_t q = unit_at(c, d);
        const u16* fg = mFI_GetUnitFG(q);
        if (fg == nullptr || *fg != 0) continue;
        if (!mTG_put_place_check(q, plant, strict)) continue;
        // Strict placing also wants level ground all around. The player's own unit, handled above,
        // doesn't go through this test.
        if (strict && !mTG_check_pos_slope(q)) continue;
        if ((d & 1) == 0) {
            if (mTG_check_wall_put_pos(o, q)) continue;
        } else {
            // A diagonal unit is reached by way of one of the two straight units beside it. That
            // unit must not hold a colliding object, and both legs, centre to side and side to
            // diagonal, must be free of walls.
            bool served = false;
            for (s32 side : {wrap8(d + 1), wrap8(d - 1)}) {
                const xyz_t s = unit_at(c, side);
                const u16* sfg = mFI_GetUnitFG(s);
                if (sfg == nullptr || mCoBG_check_fg_collision(*sfg)) continue;
                if (mTG_check_wall_put_pos(o, s) || mTG_check_wall_put_pos(s, q)) continue;
                served = true;
                break;
            }
            if (!served) continue;
        }
        out[count++] = q;
    }
    return count;
}

s32 mTG_search_put_pos(Actor* player, xyz_t* out, s32 plant, s32 skip_a, s32 skip_b, s32 strict, s32 front) {
    // The fixed 1 caps the search at a single unit, so out may point to one position and the
    // result is 0 or 1.
    return mTG_search_put_pos2(player, out, plant, skip_a, 1, skip_b, strict, front);
}

s32 mTG_common_throw_put_field(Game_play* play, u16 item, xyz_t pos, s16 extra) {
    // Item 0x251E is set up by the sign code, and extra isn't used for it. Other items go to the
    // background item clip, and a missing clip or unit counts as a failed drop.
    if (item == 0x251E) return aSIGN_set_white_sign(play, &pos);
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return 0;
    bIT_clip* clip = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
    if (clip == nullptr || clip->player_drop_entry == nullptr) return 0;
    return clip->player_drop_entry(play, item, ux, uz, extra);
}

s32 mTG_common_throw_put_room(Game_play* play, u16 item, xyz_t pos, s32 extra, s32 layer) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return 0;
    auto* clip = static_cast<Shop_Goods_clip*>(CLIP(CLIP_SHOP_GOODS));
    if (clip == nullptr || clip->player_drop_entry_proc == nullptr) return 0;
    // The clip takes the layer before extra, the reverse of this function's own parameters. The
    // callers in this code count a result of 1 as success.
    return clip->player_drop_entry_proc(play, item, ux, uz, layer, extra);
}

void mTG_get_unit_front_player(xyz_t* out, xyz_t pos, s16 a) {
    // The same sectors as in mTG_first_put_direction, so a change to the angles belongs in both.
    // The height is copied from pos and isn't looked up for the new unit.
    s32 sector;
    if (a > 0x7000 || a <= -0x7000) {
        sector = 4;
    } else if (a > 0x5000) {
        sector = 3;
    } else if (a > 0x3000) {
        sector = 2;
    } else if (a > 0x1000) {
        sector = 1;
    } else if (a >= -0x0FFF) {
        sector = 0;
    } else if (a >= -0x2FFF) {
        sector = 7;
    } else if (a >= -0x4FFF) {
        sector = 6;
    } else {
        sector = 5;
    }
    out->x = pos.x + offset_pos[sector][0];
    out->y = pos.y;
    out->z = pos.z + offset_pos[sector][1];
}

// ---- island and mainland actions ----
void mTG_island_check_plant_plant(u16 item) {
    if (item == 0x2900 || item == 0x2901) {
        mISL_SetNowPlayerAction(0x100);
    } else if (item >= 0x2902 && item <= 0x290A) {
        mISL_SetNowPlayerAction(0x2);
    }
}
void mTG_island_check_fruit_plant(u16 item) {
    // Indexed by item - 0x2800 and not in rising order: 0x2803 takes 0x8000, which together with
    // the shared planting bit gives 0x8100.
    static const u32 bits[5] = {0x4000, 0x10000, 0x20000, 0x8000, 0x40000};
    if (item >= 0x2800 && item <= 0x2804) {
        mISL_SetNowPlayerAction(bits[item - 0x2800] | 0x100);
    } else if (item == 0x2807 && mFI_CheckInIsland()) {
        mISL_SetNowPlayerAction(0x80000 | 0x100);
    }
}
void mTG_island_check_fruit_eat(u16 item) {
    if (item == 0x2807 && mFI_CheckInIsland()) mISL_SetNowPlayerAction(0x200000);
}
static void land_check_put_item(s32 count) {
    // Takes at least seven items put down in one go, outside the island.
    if (count > 6 && !mFI_CheckInIsland()) {
        mISL_SetNowPlayerAction(0x200);
        mISL_UnsetNowPlayerAction(0x400);
    }
}
static void land_check_put_dust(u16 item) {
    // 0x80000 and 0x200000 are also set on the island, for planting and eating 0x2807. The island
    // test keeps the two uses apart.
    if (mFAs_CheckDust(item) && !mFI_CheckInIsland()) {
        mISL_SetNowPlayerAction(0x80000);
        mISL_UnsetNowPlayerAction(0x200000);
    }
}

// ---- command procs ----
static Actor* player_actor(void) {
    Game_play* play = mSM_play();
    return play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
}
static Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }
// Reads through the tag overlay, so the procs check tag_of before they call this.
static s32 cursor_slot(Submenu* submenu) { return tag_of(submenu)->get_table_idx_proc(&tag_of(submenu)->tags[0]); }
static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }

static void empty_pocket(Private_info* priv, s32 slot) { mPr_SetPossessionItem(priv, slot, 0, 0); }

// The tag is reset before the window is closed. Procs that end in a warning window skip this, so
// the menu stays with its tag.
static void close_done(Submenu* submenu, Menu_info* info, s32 sound) {
    mTG_return_tag_init(submenu, 0, 0);
    mTG_close_window(submenu, info, sound);
}

static s32 search_for(Actor* player, u16 item, xyz_t* out) {
    // The sign needs ground fit for planting, strict checks and one of the five units ahead or
    // beside, never the player's own. Other items may lie in her own unit or in any of the eight
    // around it.
    if (item == 0x251E) return mTG_search_put_pos(player, out, 1, 0, 1, 1, 1);
    return mTG_search_put_pos(player, out, 0, 0, 0, 0, 0);
}

// Puts the whole marked set down if the slot under the cursor is marked, otherwise just that slot.
// A pocket is emptied only after its drop has succeeded, so an item that finds no place stays with
// the player.
void mTG_field_put_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    if (priv == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot >= mPr_POCKETS_NUM) return;
    Actor* player = player_actor();
    Game_play* play = mSM_play();
    if (inv != nullptr && ((inv->mark_bits >> slot) & 1)) {
        s32 put = 0;
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
            if (!((inv->mark_bits >> i) & 1)) continue;
            const u16 item = priv->pockets[i];
            xyz_t pos;
            if (item == 0 || !search_for(player, item, &pos)) continue;
            // The count of items already put goes along as extra, so the first gets 0, the second
            // 1 and so on. Failed items don't raise it.
            if (!mTG_common_throw_put_field(play, item, pos, (s16)put)) continue;
            empty_pocket(priv, i);
            land_check_put_dust(item);
            put++;
        }
        inv->mark_bits = 0;
        land_check_put_item(put);
        // One item on the ground is enough to close the menu; the warning appears when none found
        // a place. The marks are gone in both cases.
        if (put == 0) {
            mTG_open_warning_window(submenu, info, 7);
        } else {
            close_done(submenu, info, 0);
        }
        return;
    }
    const u16 item = priv->pockets[slot];
    if (item == 0x251E && mLd_PlayerManKindCheck()) {
        mTG_open_warning_window(submenu, info, 16);
        return;
    }
    xyz_t pos;
    if (item != 0 && search_for(player, item, &pos) && mTG_common_throw_put_field(play, item, pos, 0)) {
        // With param1 at 13 the slot doesn't become empty: the item in param2, the one waiting to
        // be picked up, takes the place of the one put down.
        if (info->param1 == 13) {
            mPr_SetPossessionItem(priv, slot, (u16)info->param2, 0);
            mPlib_request_main_wait_from_submenu();
        } else {
            empty_pocket(priv, slot);
        }
        land_check_put_dust(item);
        close_done(submenu, info, 0);
        return;
    }
    mTG_open_warning_window(submenu, info, item == 0x251E ? 15 : 7);
}

// Asks the room for a place and reserves it if there is one. A negative result means that nothing
// was placed; -1 also stands for a missing clip. The caller shows warning 5 for -1 and 6 for other
// negative values.
static s32 mTG_drop_furniture(Game_play* play, u16 item) {
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip == nullptr || clip->judge_breed_new_furniture == nullptr) return -1;
    const u16 index = (u16)mNT_ftr_item_no_to_ftr_idx(item);
    s32 ux = 0, uz = 0, a = 0, b = 0;
    u16 dir = 0;
    const s32 r = clip->judge_breed_new_furniture(play, index, &ux, &uz, &dir, &a, &b);
    if (r >= 0 && clip->reserve_furniture != nullptr) clip->reserve_furniture(play, index, r, ux, uz, dir, a, b);
    return r;
}

static s32 mTG_check_free_2nd_layer(xyz_t pos) {
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, pos) || !mFI_Wpos2UtNum_inBlock(&ux, &uz, pos)) return 0;
    const Item_no* grid = mFI_BkNum2UtFGTop_layer(bx, bz, 1);
    if (grid == nullptr) return 0;
    // Units lie in rows of 16, so ux 3 and uz 2 read entry 35. A position or block without a grid
    // counts as not free.
    return grid[uz * 16 + ux] == 0;
}

void mTG_room_put_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    if (priv == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot >= mPr_POCKETS_NUM) return;
    Game_play* play = mSM_play();
    Actor* player = player_actor();
    // The pocket item is first turned into its room form, and that form decides the route: kinds 1
    // and 3 are placed as furniture, kind 2 is laid down, and other kinds leave the menu as it is.
    const u16 item = mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(priv->pockets[slot], 1);
    const s32 kind = mSM_item_kind(item);
    if (kind == 1 || kind == 3) {
        const s32 r = mTG_drop_furniture(play, item);
        if (r < 0) {
            mTG_open_warning_window(submenu, info, r == -1 ? 5 : 6);
            return;
        }
        empty_pocket(priv, slot);
        close_done(submenu, info, 0);
        mMkRm_ReportChangePlayerRoom();
        return;
    }
    if (kind != 2) return;
    if (inv != nullptr && ((inv->mark_bits >> slot) & 1)) {
        s32 put = 0;
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
            if (!((inv->mark_bits >> i) & 1) || priv->pockets[i] == 0) continue;
            const u16 it = mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(priv->pockets[i], 1);
            xyz_t pos;
            // The player's own unit is offered until one item has been put down; after that skip_a
            // keeps the following ones off it.
            if (!mTG_search_put_pos(player, &pos, 0, put == 0 ? 0 : 1, 0, 0, 0)) continue;
            if (mTG_common_throw_put_room(play, it, pos, put, 0) != 1) continue;
            empty_pocket(priv, i);
            put++;
        }
        inv->mark_bits = 0;
        if (put == 0) {
            mTG_open_warning_window(submenu, info, 7);
            return;
        }
        mTG_return_tag_init(submenu, 0, 0);
        mMkRm_ReportChangePlayerRoom();
        mTG_close_window(submenu, info, 0);
        return;
    }
    bool done = false;
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip != nullptr && player != nullptr) {
        xyz_t front;
        mTG_get_unit_front_player(&front, player->world.position, player->shape_info.rot.y);
        s32 ux, uz;
        // A single item is tried on the second layer of the unit in front first, which must be
        // empty and accepted by the room. If that fails, the search below looks for a place on
        // layer 0.
        if (mTG_check_free_2nd_layer(front) && mFI_Wpos2UtNum(&ux, &uz, front) && clip->judge_place_2nd_layer != nullptr &&
            clip->judge_place_2nd_layer(ux, uz)) {
            done = mTG_common_throw_put_room(play, item, front, 0, 1) == 1;
        }
    }
    if (!done) {
        xyz_t pos;
        done = mTG_search_put_pos(player, &pos, 0, 0, 0, 0, 0) && mTG_common_throw_put_room(play, item, pos, 0, 0) == 1;
    }
    if (!done) {
        mTG_open_warning_window(submenu, info, 7);
        return;
    }
    empty_pocket(priv, slot);
    mTG_return_tag_init(submenu, 0, 0);
    mMkRm_ReportChangePlayerRoom();
    mTG_close_window(submenu, info, 0);
}

void mTG_put_all_proc(Submenu* submenu, Menu_info* info) {
    if (common_data.field_type == 0) {
        mTG_field_put_proc(submenu, info);
    } else if (common_data.field_type == 1) {
        mTG_room_put_proc(submenu, info);
    }
}

static bool shovel_ready(Inventory_Overlay* inv) {
    Private_info* priv = common_data.now_private;
    const u16 equip = priv != nullptr ? priv->equip : 0;
    return (equip == 0x2202 || equip == 0x223B) && inv != nullptr && inv->scoop_ok == 1;
}

// inv must not be null, since the hole position comes from it. The item is read before the pocket
// is emptied and handed to the player's shovel action, which does the rest.
static void bury(Submenu* submenu, Menu_info* info, Private_info* priv, s32 slot, Inventory_Overlay* inv) {
    const u16 item = priv->pockets[slot];
    mTG_island_check_plant_plant(item);
    mTG_island_check_fruit_plant(item);
    mPlib_request_main_putin_scoop_from_submenu(&inv->scoop_pos, item, 0);
    empty_pocket(priv, slot);
    close_done(submenu, info, 1);
}

void mTG_plant_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    if (priv == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot >= mPr_POCKETS_NUM) return;
    // With a shovel in hand and scoop_ok set, planting becomes burying at scoop_pos. Without them
    // the plant goes into a free unit nearby.
    if (shovel_ready(inv)) {
        bury(submenu, info, priv, slot, inv);
        return;
    }
    const u16 item = priv->pockets[slot];
    xyz_t pos;
    if (mTG_search_put_pos(player_actor(), &pos, 1, item == 0x251E, item == 0x251E, 0, 0)) {
        mTG_island_check_plant_plant(item);
        // Pocket codes become field codes here: the first two are given one by one and the rest
        // lie at a fixed distance, so 0x2902 becomes 0x0845.
        const u16 plant = item == 0x2900 ? 0x0800 : item == 0x2901 ? 0x085D : (u16)(item - 0x20BD);
        if (mTG_common_throw_put_field(mSM_play(), plant, pos, 0)) {
            empty_pocket(priv, slot);
            // The sound is played from the ground height at the plant, so y is looked up again
            // after the drop.
            pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f);
            sAdo_OngenTrgStart(42, &pos);
            close_done(submenu, info, 0);
            return;
        }
    }
    mTG_open_warning_window(submenu, info, 8);
}

void mTG_bury_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    if (priv == nullptr || inv == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot < mPr_POCKETS_NUM) bury(submenu, info, priv, slot, inv);
}

static void cover(Submenu* submenu, Menu_info* info, bool wall) {
    Private_info* priv = common_data.now_private;
    My_Indoor_clip* clip = static_cast<My_Indoor_clip*>(CLIP(aMI_CLIP_SLOT));
    if (priv == nullptr || clip == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot >= mPr_POCKETS_NUM) return;
    // This must be asked before the change, because afterwards the room has the new covering. If
    // the old one was the player's own design the pocket becomes empty, otherwise the old covering
    // goes into the slot of the new one.
    const bool own = wall ? mRmTp_CheckWallIsMyOriginalInThisScene() : mRmTp_CheckFloorIsMyOriginalInThisScene();
    u16 (*change)(u16) = wall ? clip->change_wall : clip->change_carpet;
    if (change == nullptr) return;
    const u16 old = change(priv->pockets[slot]);
    mPr_SetPossessionItem(priv, slot, own ? 0 : old, 0);
    close_done(submenu, info, 0);
}
void mTG_cover_proc(Submenu* submenu, Menu_info* info) { cover(submenu, info, true); }
void mTG_carpet_proc(Submenu* submenu, Menu_info* info) { cover(submenu, info, false); }

// ---- letting go ----
static s32 insect_index(u16 item) {
    // The result is the number the release action expects: 0x2D05 gives 5 and 0x2D2F gives 47.
    // Codes outside the range come out as 0.
    if (mSM_item_is_glimmet(item)) return 48;
    if (item >= 0x2D00 && item <= 0x2D2F) return item - 0x2D00;
    return 0;
}

static void select_one(Submenu* submenu, u16 item, s32 slot) {
    submenu->selected_list[0].item = item;
    submenu->selected_list[0].slot = (u8)slot;
    submenu->selected_count = 1;
}

// Lets the creature under the cursor go. The item is noted in the selected list before its pocket
// changes, and param1 at 13 again puts the item from param2 into the slot, with the direction then
// taken from param3 instead of the player.
void mTG_release_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    Inventory_Overlay* inv = inv_of(submenu);
    if (priv == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot >= mPr_POCKETS_NUM) return;
    const u16 d = priv->pockets[slot];
    select_one(submenu, d, slot);
    Actor* player = player_actor();
    s16 angle = player != nullptr ? player->shape_info.rot.y : 0;
    if (info->param1 == 13) {
        mPr_SetPossessionItem(priv, slot, (u16)info->param2, 0);
        angle = (s16)info->param3;
    } else {
        empty_pocket(priv, slot);
    }
    close_done(submenu, info, 1);
    // The category is the third hex digit from the right, so 0x2D05 has category 0xD.
    if (((d >> 8) & 0xF) == mSM_CAT_FISH) {
        if (inv != nullptr) submenu->water_pos = inv->water_pos;
        mPlib_request_main_release_creature_gyoei_from_submenu(d, (u16)angle, 0);
    } else if (d >= 0x2D31 && d <= 0x2D34) {
        // One creature of the stack flies off; the rest stay in the pocket.
        if (info->param1 != 13) mPr_SetPossessionItem(priv, slot, (u16)(d - 1), priv->pocket_cond[slot]);
        mPlib_request_main_release_creature_insect_from_submenu(48, 0);
    } else {
        mPlib_request_main_release_creature_insect_from_submenu(insect_index(d), 0);
    }
}

void mTG_fly_proc(Submenu* submenu, Menu_info* info) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || tag_of(submenu) == nullptr) return;
    const s32 slot = cursor_slot(submenu);
    if (slot >= mPr_POCKETS_NUM) return;
    const u16 d = priv->pockets[slot];
    select_one(submenu, d, slot);
    if (info->param1 == 13) {
        mPr_SetPossessionItem(priv, slot, (u16)info->param2, 0);
    } else {
        empty_pocket(priv, slot);
    }
    close_done(submenu, info, 1);
    mPlib_request_main_release_creature_balloon_from_submenu(d, 0);
}

// Gives the wrapped code that stands in for a present. Four items have a form of their own; the
// rest share 0x251C.
static u16 wrapped_form(u16 item) {
    switch (item) {
        case 0x2239: return 0x251F;
        case 0x223A: return 0x2520;
        case 0x223B: return 0x2521;
        case 0x223C: return 0x2522;
        default: return 0x251C;
    }
}

// Finishes a pick-up made with full pockets: the item in the hand leaves and param2 names the one
// picked up. Creatures and balloons are let go; other items are dropped nearby or, failing that,
// buried.
void mTG_exchange_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = &ovl->menu_info[mSM_OVL_INVENTORY];
    Hand_Overlay* hand = ovl->hand_ovl;
    Private_info* priv = common_data.now_private;
    const u16 picked = (u16)info->param2;
    const bool demo_left = !mPlib_Check_golden_item_get_demo_end(3);
    u16 sound = mSM_SE_MENU_CLOSE;
    if (hand == nullptr || mTG_check_hand_condition(submenu)) {
        if (demo_left && picked == 0x223B) {
            mPlib_request_main_demo_get_golden_item_from_submenu();
        } else {
            mPlib_request_main_wait_from_submenu();
        }
    } else {
        u16 item = hand->item;
        // The wrapped code replaces the item before the category tests, so those judge the present
        // and not its contents.
        if (hand->item_cond == 1) item = wrapped_form(item);
        mTG_mark_main(submenu, info, 2, nullptr);
        // The golden item scene is due when 0x223B was picked up and its scene hasn't been shown.
        // It is left out if the item leaving is 0x223B too.
        const s32 gold = demo_left && picked == 0x223B && item != 0x223B;
        if (((item >> 8) & 0xF) == mSM_CAT_FISH && mSM_item_kind(item) == 2) {
            mPlib_request_main_release_creature_gyoei_from_submenu(item, (u16)info->param3, gold);
        } else if (mSM_item_is_cat(item, mSM_CAT_INSECT)) {
            mPlib_request_main_release_creature_insect_from_submenu(insect_index(item), gold);
        } else if (item >= 0x2244 && item <= 0x224B) {
            mPlib_request_main_release_creature_balloon_from_submenu(item, gold);
        } else {
            xyz_t pos;
            if (search_for(player_actor(), item, &pos) && mTG_common_throw_put_field(mSM_play(), item, pos, 0)) {
                if (gold) {
                    mPlib_request_main_demo_get_golden_item_from_submenu();
                } else {
                    mPlib_request_main_wait_from_submenu();
                    mPlib_request_main_wait_from_submenu();
                    // A plain drop closes the menu without the closing sound.
                    sound = 0;
                }
            } else {
                const u16 equip = priv != nullptr ? priv->equip : 0;
                // The last resort needs a hole position in param_data and a shovel among the
                // equipment.
                if (info->param_data != nullptr && (equip == 0x2202 || equip == 0x223B)) {
                    mTG_island_check_plant_plant(item);
                    mTG_island_check_fruit_plant(item);
                    mPlib_request_main_putin_scoop_from_submenu(static_cast<const xyz_t*>(info->param_data), item,
                                                                gold);
                } else {
                    mTG_open_warning_window(submenu, info, item == 0x251E ? 15 : 7);
                    // Returns before the menu changes its state, so it stays open behind the
                    // warning and the exchange can be tried with another item.
                    return;
                }
            }
        }
    }
    ovl->chg_base_proc(info, 0);
    if (sound != 0) sAdo_SysTrgStart(sound);
}
