// The hand tools that grow into the hand and shrink away: the fan (drawn
// by two kinds), the party cracker, the starter pistol and the paper cup.
// Taking out grows the scale from 0 to 1 by 0.05 a frame, putting away
// shrinks it back; the scale then stays until a new request.
#include "ac_t_prop.h"

#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"

static Prop_model main_utiwa1_model, tol_cracker_1T_model, tol_kenjyu_1T_model, tol_kamicup_1T_model;
PC_DATA_OBJECT(main_utiwa1_model);
PC_DATA_OBJECT(tol_cracker_1T_model);
PC_DATA_OBJECT(tol_kenjyu_1T_model);
PC_DATA_OBJECT(tol_kamicup_1T_model);

namespace {

constexpr s16 kCrackerRow = 136, kPistolRow = 138, kTumblerRow = 140;
constexpr f32 kStep = 0.05f;

void set_scale(Actor* a, f32 s) { a->scale = {s, s, s}; }

void grow(Prop_actor* prop, f32 target) {
    Actor* a = &prop->tool.actor;
    chase_f(&a->scale.x, target, kStep);
    a->scale.y = a->scale.z = a->scale.x;
}
void aTTL_takeout(Prop_actor* prop, Game_play*) { grow(prop, 1.0f); }
void aTTL_putaway(Prop_actor* prop, Game_play*) { grow(prop, 0.0f); }

const Prop_proc kProcs[aTPR_MODE_NUM] = {aTPR_none, aTTL_takeout, aTTL_putaway, aTPR_destruct, aTPR_none};

// Modes 0 and 1 start from nothing, the others at full size. The cup's
// set-up leaves the request alone, so a cup constructed late still takes
// the mode its holder asked for.
bool setup(Prop_actor* prop, s32 mode, Game_play*) {
    const bool keep = prop->tool.actor.id == kTumblerRow;
    if (!aTPR_setupAction(prop, kProcs, mode, keep)) return false;
    set_scale(&prop->tool.actor, mode <= aTPR_MODE_TAKEOUT ? 0.0f : 1.0f);
    return true;
}

void aTTL_actor_ct(Actor* actor, Game_play* play) {
    setup(reinterpret_cast<Prop_actor*>(actor), aTPR_MODE_TAKEOUT, play);
}

void aTTL_actor_move(Actor* actor, Game_play* play) {
    aTPR_move_common(reinterpret_cast<Prop_actor*>(actor), play, setup);
}

const Prop_model* model_of(s16 row) {
    switch (row) {
    case kCrackerRow: return &tol_cracker_1T_model;
    case kPistolRow: return &tol_kenjyu_1T_model;
    case kTumblerRow: return &tol_kamicup_1T_model;
    default: return &main_utiwa1_model;
    }
}

void aTTL_actor_draw(Actor* actor, Game_play* play) {
    aTPR_draw_matrix(reinterpret_cast<Tool_actor*>(actor));
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    aTPR_call_model(graph, model_of(actor->id)->l);
}

}  // namespace

// Each profile is written out by name: the build links a kind by its
// profile's line.
#define aTTL_PROFILE(row, bank)                                                                             \
    {row, ACTOR_PART_BG, 0, 0x30, 0, bank, {}, sizeof(Prop_actor),                                         \
     aTTL_actor_ct, aTPR_actor_none, aTTL_actor_move, aTTL_actor_draw, nullptr}

Actor_profile actor_profile_87 = aTTL_PROFILE(87, 53);    // the fan
Actor_profile actor_profile_94 = aTTL_PROFILE(94, 53);    // the fan of the fireworks
Actor_profile actor_profile_136 = aTTL_PROFILE(136, 395);  // the party cracker
Actor_profile actor_profile_138 = aTTL_PROFILE(138, 16);   // the starter pistol
Actor_profile actor_profile_140 = aTTL_PROFILE(140, 371);  // the paper cup
