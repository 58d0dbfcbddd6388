// The snow hut: a model without a door animation and one process.
#include "ac_kamakura.h"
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

// The hut's model, its window and its shadow come with the game data.
aSTR_DISC_MODEL(obj_kamakura_model);
aSTR_DISC_MODEL(obj_kamakura_window_model);
aSTR_DISC_SHADOW(aKKR_shadow_data, 60.0f);
Gfx* aKKR_model = obj_kamakura_model;
Gfx* aKKR_window_model = obj_kamakura_window_model;
Door_data aKKR_kamakura_enter_data = {31, 4, 0, 0, {160, 0, 300}, 0, 1};
Structure_family aKKR_family;

namespace {

#define F(h) {100, {h, h, h, h, h}, 0}
// The middle unit is highest at 8 and the edges are flat at 6. Each corner has one value dropped
// to 0 and a 1 at its end.
const struct mCoBG_unit_offset kGround[9] = {
    {100, {6, 0, 6, 6, 6}, 1}, F(6), {100, {6, 6, 6, 6, 0}, 1},
    F(6),                      F(8), F(6),
    {100, {6, 6, 0, 6, 6}, 1}, F(6), {100, {6, 6, 6, 0, 6}, 1},
};
#undef F

s32 lit(Structure_actor*, Game_play*) { return aKKR_night(common_data.time.now_sec); }

// Entry takes two stages. A player at the front is first asked to walk to the door, with this
// actor passed along as the label; on a later call, when the player's door label is this actor,
// the scene changes. The label is tested first, so that call makes no new request.
void wait(Structure_actor* s, Game_play* play) {
    const xyz_t w = s->actor.world.position;
    if (aSTR_player_door_label(play) == static_cast<void*>(s)) {
        // The way out is set 86 in front of the hut, beyond the walk target at 68, before the
        // scene change is asked for.
        aEVS_rewrite_out_data(s, play, w.x, w.z + 86.0f, 0, nullptr);
        goto_other_scene(play, &aKKR_kamakura_enter_data, 1);
        return;
    }
    if (!aEVS_player_at_door(play, w.x, w.z + 40.0f, 1600.0f)) return;
    Player_actor* player = Player_actor_get(play);
    const xyz_t target = {w.x, player->actor.world.position.y, w.z + 68.0f};
    mPlib_request_main_door_type1(play, &target, (s16)0x8001, 1, s);
}

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

void hut_ct(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // hut_dt frees the same front unit, so the two calls must stay paired.
    aEVS_take_front_unit(aEVS_front(s));
    s->process = wait;
    s->action = 0;
    aSTR_set_bgOffset(s, &aKKR_family, 1);
    aSTR_ctrl_light(s, play, &aKKR_family, 1);
}
void hut_dt(Actor* a, Game_play*) { aEVS_free_front_unit(aEVS_front(as(a))); }

void hut_move(Actor* a, Game_play* play) { aEVS_site_move(as(a), play, &aKKR_family, false); }
void hut_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &aKKR_family, hut_move); }

// Nothing is masked, so each part must be at most 255 or it spills into the one above it.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

void hut_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment(67) : nullptr;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    const f32 l = s->fvalue0;
    // The light level scales the colour from black up to (255, 255, 150). At 0.5 it comes to 128,
    // 128 and 75. The level must not pass 1, or the parts outgrow their bytes in rgba.
    const u32 rg = (u32)(255.0f * l + 0.5f), b = (u32)(150.0f * l + 0.5f);
    THA_GA* opa = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    gfx_buf_append(opa, 0xE7000000u, 0);
    gfx_buf_append(opa, 0xFB000000u, rgba(rg, rg, b, 0));
    aSTR_call_model(opa, aKKR_model);
    _texture_z_light_fog_prim_xlu(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    const bool on = l > 0.0f;
    gfx_buf_append(xlu, 0xFA000000u | (on ? (u32)(120.0f * l + 0.5f) : 0u), on ? rgba(255, 255, 150, 0) : 0u);
    aSTR_call_model(xlu, aKKR_window_model);
    _texture_z_light_fog_prim_shadow(graph);
    aSTR_draw_shadow(play, aKKR_shadow_data, 0);
}

// Fills the family during static initialisation, ready for hut_ct and hut_init to pass it to the
// shared calls. pal_no is the same 67 that hut_draw asks the clip for, so change both together.
const bool ready = [] {
    Structure_family& f = aKKR_family;
    f.ground.table[0] = kGround;
    f.ground.table[1] = kGround;
    f.ground.columns = 3;
    f.ground.rows = 3;
    f.ground.x0 = -40;
    f.ground.z0 = -40;
    f.ground.file = "src/actor/ac_kamakura_move";
    f.ctrl_light = lit;
    f.float_light = 1;
    f.door_item = 0xF11A;
    f.entry_door = &aKKR_kamakura_enter_data;
    f.pal_no = 67;
    f.shadow = &aKKR_shadow_data;
    return true;
}();

}  // namespace

// The span crosses midnight, so the two tests are joined with "or". 64799 (17:59:59) gives 0 and
// 64800 gives 1; 21599 gives 1 and 21600 gives 0.
s32 aKKR_night(s32 t) { return (t > 64799 || t <= 21599) ? 1 : 0; }

Actor_profile actor_profile_106 = {aKKR_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5829, 3, {}, sizeof(Structure_actor),
                                   hut_ct, hut_dt, hut_init, hut_draw, nullptr};
extern Actor_profile Kamakura_Profile __attribute__((alias("actor_profile_106")));
