// What rides on a piece that is pushed, pulled or turned: the items and
// small pieces on its top leave layer 1 when the move is booked, follow the
// carrier's matrix while it moves and land on the units under them, turned by
// the carrier's turn, when it stops. One carrier at a time.
#include "actor/furniture/ac_my_room.h"
#include "actor/structures/ac_shop_goods.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "graphics/sys_matrix.h"

#include <cstring>

// The facings of the items standing on furniture tops are kept by the
// shop-goods actor, reached through its clip; without it every facing reads
// 0 and nothing is kept.
namespace {
Shop_Goods_clip* goods_clip() { return static_cast<Shop_Goods_clip*>(CLIP(CLIP_SHOP_GOODS)); }
s16 goods_angle_get(s32 unit_z, s32 unit_x, s32 layer) {
    Shop_Goods_clip* c = goods_clip();
    return c != nullptr && c->single_get_angle_y_proc != nullptr ? c->single_get_angle_y_proc(unit_z, unit_x, layer)
                                                                 : 0;
}
void goods_angle_set(s32 unit_z, s32 unit_x, s32 layer, s16 angle) {
    Shop_Goods_clip* c = goods_clip();
    if (c != nullptr && c->single_set_angle_y_proc != nullptr) c->single_set_angle_y_proc(unit_z, unit_x, layer, angle);
}
}  // namespace

s16 (*aMR_goods_angle_get)(s32 unit_z, s32 unit_x, s32 layer) = goods_angle_get;
void (*aMR_goods_angle_set)(s32 unit_z, s32 unit_x, s32 layer, s16 angle) = goods_angle_set;

namespace {

bool built(s32 slot) {
    return l_aMR_work.used != nullptr && slot >= 0 && slot < l_aMR_work.len && l_aMR_work.used[slot];
}

void clear_fits(My_Room_actor* room) {
    for (aMR_fit& f : room->fit) {
        std::memset(&f, 0, sizeof(f));
        f.slot = -1;
    }
}

// The units a piece covers from its position and footprint.
s32 footprint(s32* units, const Ftr_record* r) {
    s32 ux, uz;
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, r->shape, r->position.x, r->position.z)) return 0;
    return aMR_GetFurniturePoccessUnitNo(units, ux, uz, r->shape);
}

}  // namespace

void aMR_RegistItemToFitFurniture(My_Room_actor* room, const xyz_t* offset, s32 slot, Item_no* unit, s16 angle) {
    if (slot != -1)
        for (const aMR_fit& f : room->fit)
            if (f.in_use && f.slot == slot) return;
    for (aMR_fit& f : room->fit) {
        if (f.in_use) continue;
        f.in_use = 1;
        f.offset = *offset;
        f.slot = slot;
        f.angle = angle;
        if (unit != nullptr) {
            f.item = *unit;
            *unit = 0;
        } else {
            f.item = 0;
        }
        return;
    }
}

s32 aMR_RequestItemToFitFurniture(My_Room_actor* room, Ftr_record* carrier) {
    if (room->fit_ftr != -1) return 0;
    clear_fits(room);
    room->fit_ftr = carrier->own_index;
    room->fit_angle = carrier->angle_s;
    s32 units[4];
    const s32 n = footprint(units, carrier);
    Item_no* l1 = aMR_GetLayerTopFg(1);
    // A refused fit carries nothing: left set, every later move would be
    // refused and the room would never count as quiet.
    if (n == 0 || l1 == nullptr) {
        room->fit_ftr = -1;
        return 0;
    }
    const f32 top =
        mCoBG_GetBgY_OnlyCenter_FromWpos2(carrier->position, 0.0f) + aMR_GetFurnitureProfile(carrier->name)->collision_height;
    const xyz_t base = {carrier->position.x + carrier->shape_offset.x, carrier->position.y + carrier->shape_offset.y,
                        carrier->position.z + carrier->shape_offset.z};
    for (s32 i = 0; i < n; i++) {
        const s32 u = units[i];
        const s32 x = u & 15, z = u >> 4;
        if (l1[u] == 0) continue;
        u16 item;
        s32 slot;
        if (aMR_IsFurnitureItem(l1[u])) {
            if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, x, z, 1) || !built(slot)) continue;
            Ftr_record* rider = &l_aMR_work.records[slot];
            const xyz_t off = {rider->position.x - base.x, rider->position.y - base.y, rider->position.z - base.z};
            aMR_goods_angle_set(z, x, 1, 0);
            aMR_RegistItemToFitFurniture(room, &off, slot, nullptr, 0);
            aMR_SetFurniture2FG(rider, 0, rider->position.x, rider->position.z);
            aMR_place_table[1][u] = aMR_PLACE_FREE;
        } else {
            const s16 angle = aMR_goods_angle_get(z, x, 1);
            const xyz_t off = {20.0f + 40.0f * (f32)x - base.x, top - base.y, 20.0f + 40.0f * (f32)z - base.z};
            aMR_goods_angle_set(z, x, 1, 0);
            aMR_RegistItemToFitFurniture(room, &off, -1, &l1[u], angle);
        }
    }
    return 1;
}

void aMR_GetItemPosOnMovingFurniture(My_Room_actor* room, Ftr_record* piece) {
    if (room == nullptr || piece->own_index != room->fit_ftr) return;
    Matrix_push();
    Matrix_translate(piece->position.x, piece->position.y, piece->position.z, 0);
    Matrix_RotateY((s16)(piece->angle_s - room->fit_angle), 1);
    Matrix_translate(piece->shape_offset.x, piece->shape_offset.y, piece->shape_offset.z, 1);
    for (aMR_fit& f : room->fit) {
        if (!f.in_use) continue;
        Matrix_Position(&f.offset, &f.world);
        if (f.slot != -1 && built(f.slot)) l_aMR_work.records[f.slot].position = f.world;
    }
    Matrix_pull();
}

void aMR_RequestItemToUnFitFurniture(My_Room_actor* room) {
    Item_no* l1 = aMR_GetLayerTopFg(1);
    if (room->fit_ftr != -1 && l1 != nullptr && built(room->fit_ftr)) {
        Ftr_record* carrier = &l_aMR_work.records[room->fit_ftr];
        // The carrier has just snapped onto its end; the riders land under
        // where that puts them, not where the last frame left them.
        aMR_GetItemPosOnMovingFurniture(room, carrier);
        const s16 turn = (s16)(carrier->angle_s - room->fit_angle);
        for (aMR_fit& f : room->fit) {
            if (!f.in_use) continue;
            f.in_use = 0;
            if (f.world.x < 0.0f || f.world.z < 0.0f) continue;
            const s32 x = (s32)(f.world.x / 40.0f), z = (s32)(f.world.z / 40.0f);
            if (x > 15 || z > 15) continue;
            const s32 u = x + 16 * z;
            if (f.slot != -1) {
                const s32 slot = f.slot;
                f.slot = -1;
                if (!built(slot)) continue;
                Ftr_record* rider = &l_aMR_work.records[slot];
                mFI_Wpos2UtCenterWpos(&rider->position, f.world);
                rider->angle_s = (s16)(rider->angle_s + turn);
                rider->angle_y = (f32)rider->angle_s * (360.0f / 65536.0f);
                rider->target_angle_y = rider->angle_y;
                aMR_SetFurniture2FG(rider, 1, rider->position.x, rider->position.z);
                aMR_place_table[1][u] = (u8)rider->own_index;
            }
            if (f.item != 0) {
                l1[u] = f.item;
                aMR_goods_angle_set(z, x, 1, (s16)(f.angle + turn));
            }
        }
    }
    room->fit_ftr = -1;
}
