// The fortune stand: raised ground, the block rule and one model that
// carries its own palettes.
#include "ac_mikuji.h"
#include "ac_structure_data.h"

#include "ac_event_structure.h"
#include "ac_structure_base.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

// The stand's model and shadow come with the game data.
aSTR_DISC_MODEL(obj_e_mikuji_model);
// The model pointer, the matrix and the shadow meet in mik_draw; the ground is handled apart from
// them, through family().
aSTR_DISC_SHADOW(aMKJ_shadow_data, 40.0f);
Gfx* aMKJ_model = obj_e_mikuji_model;

namespace {

// The cast holds because the profile at the end asks for sizeof(Structure_actor) bytes for this
// actor.
Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

// Columns home x and x + 40, rows home z + 40 and z + 80.
const struct mCoBG_unit_offset kGround[4] = {
    {100, {2, 0, 2, 2, 2}, 1}, {100, {6, 6, 6, 6, 0}, 1},
    {100, {2, 2, 0, 2, 2}, 1}, {100, {2, 2, 2, 0, 2}, 1},
};

// Built on the first call and shared from then on, so mik_ct and mik_init hand over the same
// ground and door item.
const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        // Both table slots take the one layout, so either choice gives the same heights.
        r.ground.table[0] = r.ground.table[1] = kGround;
        r.ground.columns = 2;
        r.ground.rows = 2;
        r.ground.x0 = 0;
        r.ground.z0 = 40;
        r.ground.file = "src/actor/ac_mikuji_move";
        r.door_item = aMKJ_DOOR_ITEM;
        return r;
    }();
    return f;
}

void mik_ct(Actor* a, Game_play*) { aSTR_set_bgOffset(as(a), &family(), 1); }
// Deletes the stand once aEVS_stays returns zero.
void mik_move(Actor* a, Game_play* play) {
    if (!aEVS_stays(as(a), play)) Actor_delete(a);
}
void mik_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), mik_move); }
void mik_draw(Actor*, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Without a list or a matrix the shadow is skipped as well as the model.
    if (opa == nullptr || m == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    // The matrix has to go into the list ahead of the model that is drawn with it.
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    aSTR_call_model(opa, aMKJ_model);
    aSTR_draw_shadow(play, aMKJ_shadow_data, 0);
}
void none(Actor*, Game_play*) {}

}  // namespace

Actor_profile actor_profile_134 = {aMKJ_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aMKJ_ITEM, 3, {}, sizeof(Structure_actor),
                                   mik_ct, none, mik_init, mik_draw, nullptr};
// A second name for the same object, not a copy; the alias needs its target defined in this
// source.
extern Actor_profile Mikuji_Profile __attribute__((alias("actor_profile_134")));
