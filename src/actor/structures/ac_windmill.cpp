// The windmill: an inert structure. It has no state of its own, so its move
// does nothing; the first frame marks the home unit, and its draw lays its
// kind's palette and model.
#include "ac_windmill.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

// The windmill's model comes with the game data.
aSTR_DISC_MODEL(obj_windmill_model);
// The draw reads the model through this pointer each time, so another list can be put in its
// place.
Gfx* aWIN_model = obj_windmill_model;

namespace {

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

#define FLAT {100, {0, 0, 0, 0, 0}, 0}
// One entry for each unit of the three by three block that family() describes.
const struct mCoBG_unit_offset kFlat[9] = {FLAT, FLAT, FLAT, FLAT, FLAT, FLAT, FLAT, FLAT, FLAT};
#undef FLAT

u16 door_item_of(Structure_actor* s) { return aWIN_door_item(s->actor.fg_name); }

// Built once on the first call and shared by every windmill, so it must hold nothing that belongs
// to a single actor. Both ground tables are the flat one, and the -40 origin puts the home unit in
// the middle of the block.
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
// Sits in the profile's move slot, so the set-up happens on the first move and not at
// construction; windmill_move is handed over as the move to use from then on.
void windmill_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), windmill_move); }
// Uses the same family as the set-up, so the flattened units match the ground layout given there.
void windmill_dt(Actor* a, Game_play*) { aSTR_set_bgOffset(as(a), &family(), 0); }
void windmill_draw(Actor* a, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (opa == nullptr || m == nullptr) return;
    // The kind is 0 to 4, because aWIN_door_item turns a foreign item into the first kind. Item
    // 0x583E gives door item 0xF12B, kind 2 and palette 84.
    const s32 kind = aWIN_door_item(a->fg_name) - aWIN_DOOR_ITEM;
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(aSTR_clip_pal_segment(static_cast<s16>(aWIN_PAL + kind))));
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    aSTR_call_model(opa, aWIN_model);
}

}  // namespace

// The range test comes before the subtraction, so an item below aWIN_ITEM cannot give a negative
// kind.
u16 aWIN_door_item(u16 item) {
    const s32 kind = item >= aWIN_ITEM && item < aWIN_ITEM + aWIN_KINDS ? item - aWIN_ITEM : 0;
    return (u16)(aWIN_DOOR_ITEM + kind);
}

Actor_profile actor_profile_169 = {aWIN_PROFILE, ACTOR_PART_ITEM, 0, 0, aWIN_ITEM, 3, {}, sizeof(Structure_actor),
                                   nullptr, windmill_dt, windmill_init, windmill_draw, nullptr};
extern Actor_profile Windmill_Profile __attribute__((alias("actor_profile_169")));
