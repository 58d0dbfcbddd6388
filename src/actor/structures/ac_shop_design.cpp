// The shop's floor design (see ac_shop_design.h). The room's item grid holds
// one reserve point per kind of goods; each item of the shop's list goes on
// the first free point of its kind, and whatever point is left over becomes
// an unusable unit. The room is rebuilt from the shop record on every entry,
// so a sold item shows as a sold-out sign until the stock changes.
#include "ac_shop_design.h"

#include "actor/event_ctrl/ac_garagara.h"
#include "actor/furniture/ac_my_room.h"
#include "actor/structures/ac_shop_manekin.h"
#include "actor/structures/ac_shop_umbrella.h"
#include "actors/m_clip.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"

namespace {

// The values pick the first index of l_layouts, so their order must match the order of that
// table's rows.
enum Variant { kNormal = 0, kBargain = 1, kLuckyBag = 2 };

// One reserve point of a layout: row (unit z), column (unit x), and the low
// digit of its code 0xFE00 + code.
struct Point {
    u8 row, col, code;
};
// A view of one point table. It does not own the points, so the table it refers to must outlive
// it; the ones here are static.
struct Layout {
    const Point* points;
    s32 count;
};

// The last argument is pasted behind 0x, so it must be a bare hex digit: P(4, 4, D) is row 4,
// column 4, code 0x0D, which puts 0xFE0D on the floor. The row comes first, the reverse of the x,
// z order of the grid calls.
#define P(r, c, k) Point{r, c, 0x##k}
const Point k0_normal[] = {P(1, 1, 2), P(1, 3, 4), P(1, 4, 3), P(1, 5, 6), P(1, 6, 6), P(3, 1, 1),
                           P(4, 3, 0), P(4, 4, D), P(4, 5, 8), P(4, 6, 5), P(5, 1, A)};
const Point k0_bargain[] = {P(1, 1, 2), P(1, 3, 4), P(1, 4, 3), P(1, 5, 6), P(1, 6, B), P(3, 1, 1),
                            P(4, 3, 8), P(4, 4, 8), P(4, 5, 8), P(4, 6, 5), P(5, 1, A)};
const Point k0_lucky[] = {P(1, 1, 2), P(1, 3, 4), P(1, 4, 3), P(1, 5, 8), P(1, 6, 8), P(3, 1, 1),
                          P(4, 3, 8), P(4, 4, 8), P(4, 5, 8), P(4, 6, 8), P(5, 1, A)};
const Point k1_normal[] = {P(1, 2, 5), P(1, 3, 8), P(1, 4, 8), P(1, 5, D), P(1, 6, 1), P(1, 7, 1),
                           P(1, 9, 2), P(3, 2, 3), P(3, 3, 4), P(3, 4, 0), P(3, 5, 0), P(3, 9, 2),
                           P(5, 2, 6), P(5, 3, 6), P(5, 4, 6), P(5, 5, A)};
const Point k1_bargain[] = {P(1, 2, 8), P(1, 3, 8), P(1, 4, 8), P(1, 5, 8), P(1, 6, 1), P(1, 7, 1),
                            P(1, 9, 2), P(3, 2, 3), P(3, 3, 4), P(3, 4, 6), P(3, 5, 6), P(3, 9, 2),
                            P(5, 2, B), P(5, 3, B), P(5, 4, 5), P(5, 5, A)};
const Point k1_lucky[] = {P(1, 2, 8), P(1, 3, 8), P(1, 4, 8), P(1, 5, 8), P(1, 6, 1), P(1, 7, 1),
                          P(1, 9, 2), P(3, 2, 3), P(3, 3, 4), P(3, 4, 8), P(3, 5, 8), P(3, 9, 2),
                          P(5, 2, 8), P(5, 3, 8), P(5, 4, 8), P(5, 5, 8)};
// Code 9 is the rare item's point. Of the normal grids just this one and k4_normal have it; k0, k1
// and k3 offer no point for a rare item.
const Point k2_normal[] = {P(1, 1, 9), P(1, 5, 2), P(1, 7, 2), P(1, 9, 2), P(4, 1, 5), P(4, 3, 4), P(4, 5, 4),
                           P(4, 7, 1), P(4, 8, 1), P(4, 9, 1), P(5, 1, 5), P(5, 3, 3), P(5, 5, 3), P(6, 1, 8),
                           P(6, 3, 6), P(6, 5, 0), P(7, 1, 8), P(7, 3, 6), P(7, 5, 0), P(8, 1, 8), P(8, 3, C),
                           P(8, 5, 0), P(9, 1, D), P(9, 3, B), P(9, 5, A)};
// The code 9 point at (1, 1) is missing here, in step with make_goods, which does not place the
// rare item while the status is 1.
const Point k2_bargain[] = {P(1, 5, 2), P(1, 7, 2), P(1, 9, 2), P(4, 1, B), P(4, 3, 4), P(4, 5, 4), P(4, 7, 1),
                            P(4, 8, 1), P(4, 9, 1), P(5, 1, B), P(5, 3, 3), P(5, 5, 3), P(6, 1, B), P(6, 3, 8),
                            P(6, 5, 5), P(7, 1, 6), P(7, 3, 8), P(7, 5, 5), P(8, 1, 6), P(8, 3, 8), P(8, 5, 5),
                            P(9, 1, 6), P(9, 3, 8), P(9, 5, A)};
const Point k2_lucky[] = {P(1, 1, 9), P(1, 5, 2), P(1, 7, 2), P(1, 9, 2), P(4, 1, 8), P(4, 3, 4), P(4, 5, 4),
                          P(4, 7, 1), P(4, 8, 1), P(4, 9, 1), P(5, 1, 8), P(5, 3, 3), P(5, 5, 3), P(6, 1, 8),
                          P(6, 3, 8), P(6, 5, 8), P(7, 1, 8), P(7, 3, 8), P(7, 5, 8), P(8, 1, 8), P(8, 3, 8),
                          P(8, 5, 8), P(9, 1, 8), P(9, 3, 8), P(9, 5, A)};
const Point k3_normal[] = {P(3, 2, 6), P(3, 3, 6),  P(3, 4, 6),  P(3, 5, C), P(3, 6, B),  P(4, 1, 5),
                           P(5, 1, 5), P(6, 1, 5),  P(6, 5, 0),  P(7, 1, 8), P(7, 5, 0),  P(8, 1, 8),
                           P(8, 5, 0), P(9, 1, 8),  P(9, 5, 0),  P(10, 1, 8), P(10, 5, 0), P(11, 1, D),
                           P(11, 5, A)};
const Point k3_bargain[] = {P(3, 2, 5), P(3, 3, 5), P(3, 4, 5), P(3, 5, 5),  P(3, 6, 5),  P(4, 1, B),
                            P(5, 1, B), P(6, 1, B), P(6, 5, 8), P(7, 1, B),  P(7, 5, 8),  P(8, 1, 6),
                            P(8, 5, 8), P(9, 1, 6), P(9, 5, 8), P(10, 1, 6), P(10, 5, 8), P(11, 1, 6),
                            P(11, 5, A)};
const Point k3_lucky[] = {P(3, 2, 8), P(3, 3, 8), P(3, 4, 8), P(3, 5, 8),  P(3, 6, 8),  P(4, 1, 8),
                          P(5, 1, 8), P(6, 1, 8), P(6, 5, 8), P(7, 1, 8),  P(7, 5, 8),  P(8, 1, 8),
                          P(8, 5, 8), P(9, 1, 8), P(9, 5, 8), P(10, 1, 8), P(10, 5, 8), P(11, 1, 8),
                          P(11, 5, A)};
const Point k4_normal[] = {P(3, 1, 3), P(4, 1, 3), P(4, 3, 2), P(4, 5, 2), P(5, 1, 3),  P(5, 8, 2),
                           P(6, 1, 4), P(7, 1, 4), P(7, 5, 9), P(7, 8, 2), P(8, 1, 4),  P(9, 8, 2),
                           P(10, 2, 1), P(10, 3, 1), P(10, 4, 1), P(10, 5, 1), P(10, 6, 1)};
// The upper floor's bargain grid lacks the rare item's point.
const Point k4_bargain[] = {P(3, 1, 3), P(4, 1, 3), P(4, 3, 2), P(4, 5, 2),  P(5, 1, 3),  P(5, 8, 2),
                            P(6, 1, 4), P(7, 1, 4), P(7, 8, 2), P(8, 1, 4),  P(9, 8, 2),  P(10, 2, 1),
                            P(10, 3, 1), P(10, 4, 1), P(10, 5, 1), P(10, 6, 1)};
#undef P

// The count comes from sizeof, so the argument must be a real array and not a pointer to its first
// element.
#define L(a) Layout{a, static_cast<s32>(sizeof(a) / sizeof(a[0]))}
// By variant, then layout kind; the upper floor has no lucky-bag grid of its
// own and shows its normal one.
const Layout l_layouts[3][5] = {
    {L(k0_normal), L(k1_normal), L(k2_normal), L(k3_normal), L(k4_normal)},
    {L(k0_bargain), L(k1_bargain), L(k2_bargain), L(k3_bargain), L(k4_bargain)},
    {L(k0_lucky), L(k1_lucky), L(k2_lucky), L(k3_lucky), L(k4_normal)},
};
#undef L

// Lottery drum positions by drum kind; the fifth row is reached by no kind.
const xyz_t l_garagara_pos[5] = {
    {160.0f, 60.0f, 190.0f}, {240.0f, 60.0f, 190.0f}, {240.0f, 60.0f, 350.0f}, {240.0f, 60.0f, 350.0f},
    {160.0f, 60.0f, 180.0f},
};

// The clip functions are called with unit numbers and no actor, so aSD_ReportGoodsSales finds the
// goods list through this. set_clip sets and clears it together with the clip slot.
Shop_Design_actor* l_design = nullptr;  // the published owner, for the clip functions

// Both ends count as inside.
bool in(u16 v, u16 lo, u16 hi) { return v >= lo && v <= hi; }
bool is_furniture(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }
// Furniture with an index from 1036 to 1043, both included. The index is looked up for every item,
// but it counts only once the item has proved to be furniture.
bool is_seasonal_furniture(u16 item) {
    const s32 idx = mNT_ftr_item_no_to_ftr_idx(item);
    return is_furniture(item) && idx >= 1036 && idx <= 1043;
}
bool is_reserve(u16 v) { return in(v, aSD_RESERVE_FIRST, aSD_RESERVE_LAST); }
s32 status() { return common_data.shop_status; }
s32 scene() { return Save_Get(scene_no); }

// The column of l_layouts for a scene, or -1 for a scene without a shop grid. Kind 4, scene 29, is
// the upper floor: it has layouts but no lottery drum.
s32 layout_kind(s32 scene_no) {
    switch (scene_no) {
    case 9: return 0;
    case 23: return 1;
    case 24: return 2;
    case 25: return 3;
    case 29: return 4;
    default: return -1;
    }
}

// The room fits in block (0, 0), a grid of 16 by 16 units stored row by row. Null has to be
// checked before the grid is read.
Item_no* floor_grid() { return mFI_BkNumtoUtFGTop(0, 0); }

// Empties the reserve points still on the floor, so that no point of the previous grid survives
// where the new one has none. Index 67, for example, is column 3, row 4.
void clean_reserve(Item_no* grid) {
    for (s32 i = 0; i < 256; i++)
        if (is_reserve(grid[i])) mFI_UtNumtoFGSet_common(0, i % 16, i / 16, 0);
}

void set_reserve(const Layout& layout) {
    for (s32 i = 0; i < layout.count; i++) {
        const Point& p = layout.points[i];
        // Column goes before row here, because the setter takes x first. P(4, 3, 0) thus lands on
        // x 3, z 4, which is index 67 of the grid.
        mFI_UtNumtoFGSet_common(static_cast<u16>(aSD_RESERVE_FIRST + p.code), p.col, p.row, 0);
    }
}

// Places the lottery drum on a lottery day, status 3, unless the shop was opened out of hours. It
// reads the actor's arg, so the constructor must have set that before; the range test also keeps
// -1 from indexing the position table.
void set_garagara(Shop_Design_actor* sd, Game_play* play) {
    const s16 kind = sd->actor.arg;
    if (mSP_force_opend() || status() != 3 || kind < 0 || kind > 3) return;
    const xyz_t& p = l_garagara_pos[kind];
    Actor_info_make_actor(&play->actor_info, play, aGaragara_PROFILE_ID, p.x, p.y, p.z, 0, 0, 0, -1, -1, -1, 0, 0,
                          -1, -1);
}

void get_goods_info(Shop_Design_actor* sd) {
    Shop_info& shop = Save_Get(shop);
    // This points into the saved shop record and is no copy, so a later sale is reported against
    // the record itself. Status 1 sells from the event list, the other states from the regular
    // one.
    sd->goods_list = status() == 1 ? shop.event_goods : shop.goods;
    sd->list_length = aSD_GOODS_LIST_LEN;
    sd->goods_count = 0;
    for (s32 i = 0; i < aSD_GOODS_LIST_LEN; i++) sd->goods_count += sd->goods_list[i] != 0 ? 1 : 0;
    mSP_SetNewVisitor();
}

// Code 0 means that the item has no point in the present state, as with 0x2806 outside status 2;
// such an item is left off the floor.
void put_on_point(u16 item, u16 code) {
    if (item != 0 && code != 0) mSP_SetGoods2ReservedPoint(item, code);
}

void make_goods(Shop_Design_actor* sd) {
    const Shop_info& shop = Save_Get(shop);
    if (status() != 3) {
        // Only the first n entries are walked, n being the count of the
        // non-empty ones: the lists keep their goods at the front.
        for (s32 i = 0; i < sd->goods_count; i++) {
            const u16 item = sd->goods_list[i];
            if (item != 0) put_on_point(item, aSD_ItemName2ReservePointName(item));
        }
        // The rare item has a field of its own outside the goods list and goes straight to the
        // code 9 point, whatever kind of item it is.
        if (status() != 1) put_on_point(shop.rare_goods, 0xFE09);
    } else if (!mSP_force_opend()) {
        // The three prizes share one kind of point and each takes the first one free, so the order
        // of these calls decides which prize stands where: entry 2 first, then 0, then 1.
        put_on_point(shop.lottery_goods[2], 0xFE02);
        put_on_point(shop.lottery_goods[0], 0xFE02);
        put_on_point(shop.lottery_goods[1], 0xFE02);
    }
}

// Must run after make_goods, since it turns the reserve points still on the floor into 0xFFFF and
// would otherwise leave the goods nowhere to go.
void fill_left_points() {
    Item_no* grid = floor_grid();
    if (grid == nullptr) return;
    for (s32 i = 0; i < 256; i++)
        if (is_reserve(grid[i])) mFI_UtNumtoFGSet_common(0xFFFF, i % 16, i / 16, 0);
}

// The first actor to publish keeps the slot. Clearing compares addresses first, so an actor that
// never published, such as one whose constructor returned early, cannot take down another's clip.
void set_clip(Shop_Design_actor* sd, bool clear) {
    if (clear) {
        if (CLIP(CLIP_SHOP_DESIGN) == &sd->clip) CLIP(CLIP_SHOP_DESIGN) = nullptr;
        if (l_design == sd) l_design = nullptr;
        return;
    }
    if (CLIP(CLIP_SHOP_DESIGN) != nullptr) return;
    sd->clip = {&sd->actor, aSD_UnitNum2ItemNo, aSD_ReportGoodsSales};
    CLIP(CLIP_SHOP_DESIGN) = &sd->clip;
    l_design = sd;
}

// The cover unit passes here although it is no item for sale itself; aSD_UnitNum2ItemNo then swaps
// it for the piece that lies over it.
bool saleable(u16 item) {
    return is_furniture(item) || in(item, 0x2000, 0x2100) || in(item, 0x2600, 0x2645) || in(item, 0x2700, 0x2745) ||
           in(item, 0x2400, 0x24FF) || in(item, 0x2200, 0x2268) || in(item, 0x2900, 0x290A) ||
           in(item, 0x2B00, 0x2B0F) || item == 0x2806 || item == 0x2E00 || item == 0x251E || item == 0x2267 ||
           item == aSD_FTR_COVER;
}

My_Room_clip* room_clip() { return static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT)); }

void write_marker(u16 marker, s32 ux, s32 uz) { mFI_UtNumtoFGSet_common(marker, ux, uz, 0); }

// The order matters: the arg is set before the drum is placed, the reserve points are laid before
// the goods look for them, and leftovers are closed last. When mFI_CheckShop fails, the goods are
// not placed and no clip is published.
void Shop_Design_Actor_ct(Actor* actor, Game_play* play) {
    Shop_Design_actor* sd = reinterpret_cast<Shop_Design_actor*>(actor);
    sd->goods_list = nullptr;
    sd->goods_count = 0;
    sd->list_length = aSD_GOODS_LIST_LEN;
    actor->arg = aSD_SceneNoToArgData(scene());
    set_garagara(sd, play);
    aSD_ChangeSpecialLayout(scene());
    if (!mFI_CheckShop()) return;
    get_goods_info(sd);
    make_goods(sd);
    fill_left_points();
    set_clip(sd, false);
}

void Shop_Design_Actor_dt(Actor* actor, Game_play*) { set_clip(reinterpret_cast<Shop_Design_actor*>(actor), true); }

// Nothing happens per frame: the room is set up once in the constructor, and after that the actor
// works through its clip functions.
void Shop_Design_Actor_move(Actor*, Game_play*) {}
void Shop_Design_Actor_draw(Actor*, Game_play*) {}

}  // namespace

// Kinds 0 to 3 pass through and all else becomes -1, so the upper floor, kind 4, gets no drum.
s16 aSD_SceneNoToArgData(s32 scene_no) {
    const s32 kind = layout_kind(scene_no);
    return static_cast<s16>(kind >= 0 && kind <= 3 ? kind : -1);
}

// The reserve point for an item or for its sold-out marker, 0 if there is none. Markers are mapped
// because a sold entry in the list holds its marker: furniture and 0xFE11 both give 0xFE02, so the
// sign returns to the same kind of point on the next entry. Narrow ranges must stay ahead of the
// wide ones: 0x224C gives 0xFE0B here, but would give 0xFE06 from the range 0x2239 to 0x2268
// below.
u16 aSD_ItemName2ReservePointName(u16 item) {
    if (in(item, 0x224C, 0x2253)) return 0xFE0B;
    if (in(item, 0x2254, 0x225B)) return 0xFE06;
    if (item == 0x225C || item == 0x2E00) return 0xFE08;
    if (is_seasonal_furniture(item)) return 0xFE05;
    if (item == 0x2267 || item == 0xFE1B) return 0xFE0D;
    if (item == 0x251E || item == 0xFE1A) return 0xFE0C;
    if (is_furniture(item)) return 0xFE02;
    if (in(item, 0x2000, 0x2100) || in(item, 0x2B00, 0x2B0F) || item == 0xFE0F) return 0xFE00;
    if (in(item, 0x2200, 0x2203) || item == 0x222C || in(item, 0x2239, 0x2268) || item == 0xFE15) return 0xFE06;
    if (in(item, 0x2204, 0x222B) || item == 0xFE18) return 0xFE0A;
    if (in(item, 0x222D, 0x2238) || item == 0xFE19) return 0xFE0B;
    if (in(item, 0x2400, 0x24FF) || item == 0xFE10) return 0xFE01;
    if (in(item, 0x2600, 0x2645) || item == 0xFE12) return 0xFE03;
    if (in(item, 0x2700, 0x2745) || item == 0xFE13) return 0xFE04;
    if (item == 0xFE11) return 0xFE02;
    if (item == 0x2900 || item == 0x2901) return 0xFE05;
    if (in(item, 0x2902, 0x290A)) return (status() == 2 || status() == 5) ? 0xFE05 : 0xFE08;
    if (item == 0x2806) return status() == 2 ? 0xFE08 : 0;
    if (item == 0xFE14) return 0xFE05;
    if (item == 0xFE16) return 0xFE08;
    return 0;
}

// Swaps the reserve points on the floor for the grid of the day. With status 1 in scene 24, for
// example, the result is l_layouts[1][2], which is k2_bargain. A scene without a shop grid is left
// untouched.
void aSD_ChangeSpecialLayout(s32 scene_no) {
    const s32 kind = layout_kind(scene_no);
    if (kind < 0) return;
    Variant variant = kNormal;
    switch (status()) {
    case 1: variant = kBargain; break;
    case 4: variant = kLuckyBag; break;
    case 3:
        // The lottery day keeps the room's own grid unless the shop was
        // opened out of hours.
        if (!mSP_force_opend()) return;
        break;
    default: break;
    }
    Item_no* grid = floor_grid();
    if (grid == nullptr) return;
    clean_reserve(grid);
    set_reserve(l_layouts[variant][kind]);
}

// The item for sale on a unit, or 0xFFFF if there is none. Unit (20, 5) lies in block (1, 0) at
// index 5 * 16 + 4 = 84. Negative units are refused first, because division rounds towards zero:
// -3 / 16 is block 0, and the remainder -3 would index the wrong place.
u16 aSD_UnitNum2ItemNo(s32 ux, s32 uz) {
    if (ux < 0 || uz < 0) return 0xFFFF;
    const Item_no* grid = mFI_BkNumtoUtFGTop(ux / 16, uz / 16);
    if (grid == nullptr) return 0xFFFF;
    const u16 item = grid[(uz % 16) * 16 + ux % 16];
    if (in(item, aSD_SOLDOUT_FIRST, aSD_SOLDOUT_LAST) || !saleable(item)) return 0xFFFF;
    if (item != aSD_FTR_COVER) return item;
    // A unit under a larger piece sells the piece itself.
    My_Room_clip* rc = room_clip();
    if (rc == nullptr || rc->unitnum2ftritemno_ftrid == nullptr) return 0xFFFF;
    u16 ftr = 0xFFFF;
    s32 id = 0;
    rc->unitnum2ftritemno_ftrid(&ftr, &id, ux, uz, 0);
    return ftr;
}

// Books a sale in the shop record and on the floor. It returns 1 just for goods from 0x2000 to
// 0x2100, which stay in place, and 0 otherwise, also when no design actor is published.
s32 aSD_ReportGoodsSales(s32 ux, s32 uz) {
    const u16 item = aSD_UnitNum2ItemNo(ux, uz);
    const u32 price = mSP_ItemNo2ItemPrice_Vora(item);
    Shop_Design_actor* sd = l_design;
    if (sd == nullptr || CLIP(CLIP_SHOP_DESIGN) != &sd->clip || sd->goods_list == nullptr) return 0;
    u16* list = sd->goods_list;
    // Added before the kinds are told apart, so goods that stay on the floor count towards the
    // sales too.
    mSP_PlusSales(price);

    u16 direct = 0;
    // These need their own markers ahead of the general rules. 0x224C would otherwise fall under
    // the 0x2200 range and get 0xFE15, whose point is 0xFE06 and not the item's own 0xFE0B; 0x2E00
    // matches no later rule and would not be written back.
    if (item == 0x2E00 || item == 0x225C) direct = 0xFE16;
    else if (in(item, 0x224C, 0x2253)) direct = 0xFE19;
    else if (in(item, 0x2254, 0x225B)) direct = 0xFE15;
    if (direct != 0) {
        mSP_ShopSaleReport(item, list, aSD_GOODS_LIST_LEN, direct);
        write_marker(direct, ux, uz);
        return 0;
    }
    if (in(item, 0x2400, 0x24FF)) {
        // The list and the floor differ here: the list gets 0xFE10, which leads back to a 0xFE01
        // point on the next entry, while the unit itself becomes unusable for the rest of this
        // visit.
        mSP_ShopSaleReport(item, list, aSD_GOODS_LIST_LEN, 0xFE10);
        auto* mc = static_cast<Shop_Manekin_clip*>(CLIP(CLIP_SHOP_MANEKIN));
        if (mc != nullptr && mc->owner != nullptr && mc->change2naked_proc != nullptr) mc->change2naked_proc(ux, uz);
        write_marker(0xFFFF, ux, uz);
        return 0;
    }

    // Later rules override earlier ones.
    u16 marker = 0;
    if (item == 0x2900 || item == 0x2901) marker = 0xFE14;
    // Uses the same status test as aSD_ItemName2ReservePointName, so the marker leads back to the
    // kind of point the item stood on: 0xFE14 to 0xFE05, 0xFE16 to 0xFE08.
    if (in(item, 0x2902, 0x290A)) marker = (status() == 2 || status() == 5) ? 0xFE14 : 0xFE16;
    if (item == 0x2806) marker = 0xFE16;
    if (is_furniture(item)) {
        // The room manager, when the room has one, takes the sold piece off
        // the floor; the sold-out sign goes down either way, or the piece
        // would stay in the stock to be bought again.
        if (My_Room_clip* rc = room_clip()) {
            u16 ftr = 0xFFFF;
            s32 id = 0;
            if (rc->unitnum2ftritemno_ftrid != nullptr) rc->unitnum2ftritemno_ftrid(&ftr, &id, ux, uz, 0);
            if (rc->ftrid2extinguish_furniture != nullptr) rc->ftrid2extinguish_furniture(id);
        }
        marker = 0xFE11;
        if (is_seasonal_furniture(item)) marker = 0xFE14;
        // Comes last of the three so that a rare item keeps its own sign even if it is a seasonal
        // piece. With status 1 the rare item is not on show, so an equal piece is an ordinary
        // sale.
        if (item == Save_Get(shop).rare_goods && status() != 1) marker = aSD_RARE_SOLDOUT;
    }
    if (in(item, 0x2600, 0x2645)) marker = 0xFE12;
    if (in(item, 0x2700, 0x2745)) marker = 0xFE13;
    if (item == 0x251E) marker = 0xFE1A;
    // 0x2267 also lies inside the range below and would get 0xFE15 there, so it has to be tested
    // first.
    if (item == 0x2267) {
        marker = 0xFE1B;
    } else if (in(item, 0x2200, 0x2268)) {
        if (in(item, 0x2204, 0x222B)) {
            auto* uc = static_cast<Shop_Umbrella_clip*>(CLIP(CLIP_SHOP_UMBRELLA));
            if (uc != nullptr && uc->owner != nullptr && uc->delete_umbrella_proc != nullptr)
                uc->delete_umbrella_proc(ux, uz);
            marker = 0xFE18;
        } else if (in(item, 0x222D, 0x2238)) {
            marker = 0xFE19;
        } else {
            marker = 0xFE15;
        }
    }
    if (in(item, 0x2000, 0x2100)) return 1;  // letter paper and money bags stay
    if (in(item, 0x2B00, 0x2B0F)) marker = 0xFE0F;
    // A bargain-day sale is written back even when the sale event's flag is
    // already off: leaving it on the floor and in the list would let the
    // same item be bought again.
    if (marker == 0) return 0;
    // Both writes are needed: the list decides what the next entry shows, the floor what can still
    // be bought during this visit.
    mSP_ShopSaleReport(item, list, aSD_GOODS_LIST_LEN, marker);
    write_marker(marker, ux, uz);
    return 0;
}

// The instance size must be that of Shop_Design_actor, because the constructor casts its Actor to
// that type and writes the added fields.
Actor_profile actor_profile_37 = {
    aSD_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Shop_Design_actor), Shop_Design_Actor_ct, Shop_Design_Actor_dt, Shop_Design_Actor_move,
    Shop_Design_Actor_draw, nullptr,
};
