// The design broker (see ac_broker_design.h).
//
// The record comes from the card: a goods-sold count outside 0-3 is taken
// as the nearest of them, and units outside the tent room's item block are
// no floor. The goods lie on the room's item layer, one block.
#include "ac_broker_design.h"

#include "ac_event_ctrl_log.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event_records_types.h"

const u8 aBRD_good_ux[aBRD_GOODS_NUM] = {2, 4, 2};
const u8 aBRD_good_uz[aBRD_GOODS_NUM] = {2, 2, 4};

namespace {

// The floor unit's item slot, null off the floor.
u16* floor_unit(s32 ux, s32 uz) {
    if (ux < 0 || ux >= 16 || uz < 0 || uz >= 16) return nullptr;
    Item_no* grid = mFI_BkNumtoUtFGTop(0, 0);
    return grid != nullptr ? &grid[ux + 16 * uz] : nullptr;
}

bool is_furniture(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }

void lay_goods(Broker_record* r) {
    for (s32 i = 0; i < aBRD_GOODS_NUM; i++) {
        if (r->goods[i] == 0) continue;
        if (u16* slot = floor_unit(aBRD_good_ux[i], aBRD_good_uz[i])) *slot = r->goods[i];
    }
}

void aBRD_actor_ct(Actor* actor, Game_play*) {
    Broker_Design_actor* b = reinterpret_cast<Broker_Design_actor*>(actor);
    Broker_record* r = aBRD_record();
    if (r->goods_sold < 0) r->goods_sold = 0;
    if (r->goods_sold > aBRD_GOODS_NUM) r->goods_sold = aBRD_GOODS_NUM;
    lay_goods(r);
    b->clip = {aBRD_unit_to_item, aBRD_sales_report};
    CLIP(CLIP_BROKER_DESIGN) = &b->clip;
    aEvCtrl_log_made(aBRD_PROFILE_ID, aBRD_EVENT);
}

void aBRD_actor_dt(Actor* actor, Game_play*) {
    Broker_Design_actor* b = reinterpret_cast<Broker_Design_actor*>(actor);
    if (CLIP(CLIP_BROKER_DESIGN) == &b->clip) CLIP(CLIP_BROKER_DESIGN) = nullptr;
    aEvCtrl_log_removed(aBRD_PROFILE_ID);
}

// It only answers its clip; a null move would remove it.
void aBRD_actor_move(Actor*, Game_play*) {}

}  // namespace

Broker_record* aBRD_record(void) {
    return reinterpret_cast<Broker_record*>(Save_Get(event_save).special_event.data);
}

u16 aBRD_unit_to_item(s32 ux, s32 uz) {
    const u16* slot = floor_unit(ux, uz);
    if (slot == nullptr || !is_furniture(*slot)) return aBRD_NONE;
    return *slot;
}

void aBRD_sales_report(s32 ux, s32 uz) {
    u16* slot = floor_unit(ux, uz);
    if (slot == nullptr || *slot == 0) return;
    Broker_record* r = aBRD_record();
    // The good of this spot first; then any unsold good that lies here.
    s32 sold = -1;
    for (s32 i = 0; i < aBRD_GOODS_NUM; i++) {
        if (r->goods[i] != *slot) continue;
        if (sold < 0 || (aBRD_good_ux[i] == ux && aBRD_good_uz[i] == uz)) sold = i;
    }
    if (sold < 0) return;
    *slot = aBRD_EMPTY_FLOOR;
    r->goods[sold] = 0;
}

Actor_profile actor_profile_232 = {
    aBRD_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Broker_Design_actor), aBRD_actor_ct, aBRD_actor_dt, aBRD_actor_move, nullptr, nullptr,
};
