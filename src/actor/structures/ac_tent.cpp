// The summer camp tent: one model, one state.
#include "ac_tent.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"

// The tent's model and shadow come with the game data.
aSTR_DISC_MODEL(obj_s_tent_model);
aSTR_DISC_SHADOW(aTnt_shadow_data, 60.0f);
Gfx* aTnt_model = obj_s_tent_model;
Door_data aTnt_tent_enter_data = {51, 4, 0, 0, {120, 0, 220}, 0, 1};
Structure_family aTnt_family;

namespace {

#define F(h) {100, {h, h, h, h, h}, 0}
// Nine units, three columns by three rows, in step with the columns and rows set in the family
// below. The middle column is level at 10 in each row, and the side columns of the first two rows
// mirror each other.
const struct mCoBG_unit_offset kGround[9] = {
    {100, {3, 1, 1, 7, 7}, 0}, F(10), {100, {3, 7, 7, 1, 1}, 0},
    {100, {3, 1, 1, 7, 7}, 0}, F(10), {100, {3, 7, 7, 1, 1}, 0},
    F(3),                      F(10), F(3),
};
#undef F

s32 night(Structure_actor*, Game_play*) { return aSTR_is_night(common_data.time.now_sec); }

// The door label is tested first, because the door request at the end hands s to the player and
// the label is compared with that same pointer. Once it matches, the way out is written before the
// scene change, and no second request is made.
void wait(Structure_actor* s, Game_play* play) {
    const xyz_t w = s->actor.world.position;
    if (aSTR_player_door_label(play) == static_cast<void*>(s)) {
        aEVS_rewrite_out_data(s, play, w.x, w.z + 86.0f, 0, nullptr);
        goto_other_scene(play, &aTnt_tent_enter_data, 1);
        return;
    }
    if (!aEVS_player_at_door(play, w.x, w.z + 40.0f, 1600.0f)) return;
    Player_actor* player = Player_actor_get(play);
    // The target keeps the player's own height, so the walk to the door is level. The angle of
    // -32768 is half a turn, which faces -z, towards the tent.
    const xyz_t target = {w.x, player->actor.world.position.y, w.z + 68.0f};
    mPlib_request_main_door_type1(play, &target, (s16)-32768, 1, s);
}

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

void tent_ct(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // The unit taken here is given back in tent_dt, which works it out with the same aEVS_front
    // call; the two must stay paired.
    aEVS_take_front_unit(aEVS_front(s));
    s->process = wait;
    s->action = 0;
    aSTR_set_bgOffset(s, &aTnt_family, 1);
    aSTR_ctrl_light(s, play, &aTnt_family, 1);
}
void tent_dt(Actor* a, Game_play*) { aEVS_free_front_unit(aEVS_front(as(a))); }

void tent_move(Actor* a, Game_play* play) { aEVS_site_move(as(a), play, &aTnt_family, false); }
// This sits in the profile slot where the trains keep their move, and hands tent_move on to
// aSTR_base_init.
void tent_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &aTnt_family, tent_move); }

// The tent glows through its window list: the model calls segment 8.
void tent_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(graph);
    Gfx* window = gfx_buf_tail(opa, 2);
    if (window == nullptr) return;
    const f32 l = s->fvalue0;
    // The light value is expected within 0 to 1, as a larger one would spill into the neighbouring
    // colour byte. At 1.0 the packed colour is 0xFFFF96FF, at 0.5 it is 0x7F7F4BFF.
    const u32 rg = (u32)(l * 255.0f), b = (u32)(l * 150.0f);
    window[0] = Gfx{0xFA0000FFull, (u64)((rg << 24) | (rg << 16) | (b << 8) | 255u)};
    window[1] = Gfx{0xDF000000ull, 0};
    _texture_z_light_fog_prim_npc(graph);
    _texture_z_light_fog_prim_shadow(graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    // Segment 8 has to point at the two-command window list before the model is called, since the
    // model jumps through it.
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(window));
    aSTR_call_model(opa, aTnt_model);
    aSTR_draw_shadow(play, aTnt_shadow_data, 0);
}

// The bool exists so that the lambda runs during static initialisation and fills the family before
// an actor uses it.
const bool ready = [] {
    Structure_family& f = aTnt_family;
    f.ground.table[0] = kGround;
    f.ground.table[1] = kGround;
    f.ground.columns = 3;
    f.ground.rows = 3;
    f.ground.x0 = -40;
    f.ground.z0 = -40;
    f.ground.file = "src/actor/ac_tent_move";
    f.ctrl_light = night;
    f.float_light = 1;
    f.door_item = 0xF13A;
    f.entry_door = &aTnt_tent_enter_data;
    f.shadow = &aTnt_shadow_data;
    return true;
}();

}  // namespace

Actor_profile actor_profile_242 = {aTnt_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5849, 3, {}, sizeof(Structure_actor),
                                   tent_ct, tent_dt, tent_init, tent_draw, nullptr};
extern Actor_profile Tent_Profile __attribute__((alias("actor_profile_242")));
