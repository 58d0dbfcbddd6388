// The windmill: an inert structure. It has no model or state of its own, so
// its move and draw do nothing; the first frame marks the home unit.
#include "ac_windmill.h"

#include "ac_structure_base.h"

namespace {

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

#define FLAT {100, {0, 0, 0, 0, 0}, 0}
const struct mCoBG_unit_offset kFlat[9] = {FLAT, FLAT, FLAT, FLAT, FLAT, FLAT, FLAT, FLAT, FLAT};
#undef FLAT

u16 door_item_of(Structure_actor* s) { return aWIN_door_item(s->actor.fg_name); }

const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.ground.table[0] = kFlat;
        r.ground.table[1] = kFlat;
        r.ground.columns = 3;
        r.ground.rows = 3;
        r.ground.x0 = -40;
        r.ground.z0 = -40;
        r.ground.file = "src/actor/ac_windmill";
        r.door_item_of = door_item_of;
        return r;
    }();
    return f;
}

void windmill_move(Actor*, Game_play*) {}
void windmill_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), windmill_move); }
void windmill_dt(Actor* a, Game_play*) { aSTR_set_bgOffset(as(a), &family(), 0); }
void windmill_draw(Actor*, Game_play*) {}

}  // namespace

u16 aWIN_door_item(u16 item) {
    const s32 kind = item >= aWIN_ITEM && item < aWIN_ITEM + aWIN_KINDS ? item - aWIN_ITEM : 0;
    return (u16)(aWIN_DOOR_ITEM + kind);
}

Actor_profile actor_profile_169 = {aWIN_PROFILE, ACTOR_PART_ITEM, 0, 0, aWIN_ITEM, 3, {}, sizeof(Structure_actor),
                                   nullptr, windmill_dt, windmill_init, windmill_draw, nullptr};
extern Actor_profile Windmill_Profile __attribute__((alias("actor_profile_169")));
