// The worn accessories and event hats: one model at the matrix the holder
// writes (its accessory joint or its head), nothing else. Without a fresh
// matrix they draw nothing, so a holder that stops drawing takes them along.
#include "ac_t_prop.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

// Each model is one display list over its own vertices, whose first
// command loads them (the address is the program's; the disc gives the
// rest). Until the disc gives it the list only ends: the prop draws nothing.
#define aTACC_MODEL(name)                                                                                    \
    alignas(16) Vtx name##_v[aTACC_MODEL_VERTICES] = {};                                                   \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[aTACC_MODEL_COMMANDS] = {                                                         \
        {static_cast<u64>(G_ENDDL) << 24, gfx_addr(name##_v)}};                                            \
    static const PCDataObjectRegistration name##_registration(name, sizeof(name), 0, #name)

// Registers fixed-size model buffers for the disc to fill, then ties each one to a profile number
// through kWorn. All the profiles share one constructor, move and draw, so the actor's id alone
// decides which model appears. The constructor goes straight to the held mode, and the move does
// nothing visible except obey a request to delete the prop. The draw needs matrix_set to be 1 and
// uses it up, so the holder must write its matrix again before each draw.
enum { aTACC_MODEL_VERTICES = 16, aTACC_MODEL_COMMANDS = 32 };
aTACC_MODEL(crw_anrium1_body_model);
aTACC_MODEL(crw_bag1_body_model);
aTACC_MODEL(crw_bag2_body_model);
aTACC_MODEL(crw_biscus1_body_model);
aTACC_MODEL(crw_biscus2_body_model);
aTACC_MODEL(crw_biscus3_body_model);
aTACC_MODEL(crw_biscus4_body_model);
aTACC_MODEL(crw_hasu1_body_model);
aTACC_MODEL(crw_hat1_body_model);
aTACC_MODEL(crw_hat2_body_model);
aTACC_MODEL(crw_hat3_body_model);
aTACC_MODEL(crw_rei1_body_model);
aTACC_MODEL(crw_rei2_body_model);
aTACC_MODEL(crw_zinnia1_body_model);
aTACC_MODEL(crw_zinnia2_body_model);
aTACC_MODEL(crw_cobra_model);
aTACC_MODEL(hat_athletic1_body_model);
aTACC_MODEL(hat_athletic2_body_model);
aTACC_MODEL(hat_christmas1_body_model);
aTACC_MODEL(hat_harvest1_body_model);
aTACC_MODEL(hat_harvest2_body_model);
aTACC_MODEL(hat_party1_body_model);
aTACC_MODEL(hat_party2_body_model);
aTACC_MODEL(hat_party3_body_model);
aTACC_MODEL(hat_party4_body_model);

namespace {

// Pairs a profile number with the display list drawn for it. The pointer refers to the registered
// array itself, so a list that is filled later is picked up without touching this table.
struct Worn {
    s16 row;
    const Gfx* model;
};

// Searched by row and not indexed, so the order is free and gaps in the numbers (225, 228, 230 to
// 245) cost nothing. A new accessory needs three matching entries: a model above, a row here and a
// profile at the end of the file.
const Worn kWorn[] = {
    {212, crw_anrium1_body_model},   {226, crw_bag1_body_model},       {227, crw_bag2_body_model},
    {213, crw_biscus1_body_model},   {214, crw_biscus2_body_model},    {218, crw_biscus3_body_model},
    {219, crw_biscus4_body_model},   {215, crw_hasu1_body_model},      {216, crw_hat1_body_model},
    {221, crw_hat2_body_model},      {222, crw_hat3_body_model},       {223, crw_rei1_body_model},
    {224, crw_rei2_body_model},      {217, crw_zinnia1_body_model},    {220, crw_zinnia2_body_model},
    {229, crw_cobra_model},          {246, hat_athletic1_body_model},  {247, hat_athletic2_body_model},
    {248, hat_christmas1_body_model}, {249, hat_harvest1_body_model}, {250, hat_harvest2_body_model},
    {251, hat_party1_body_model},    {252, hat_party2_body_model},     {253, hat_party3_body_model},
    {254, hat_party4_body_model},
};

// Indexed by mode number. Only mode 3 has work to do, because an accessory has no take-out or
// put-away animation.
const Prop_proc kProcs[aTPR_MODE_NUM] = {aTPR_none, aTPR_none, aTPR_none, aTPR_destruct, aTPR_none};

// Passing false for keep_request makes the stored request equal to the new mode, so the next move
// does not set the same mode up again.
bool setup(Prop_actor* prop, s32 mode, Game_play*) { return aTPR_setupAction(prop, kProcs, mode, false); }

// Starts in mode 4, so the accessory is worn at once. This also overwrites any request_mode
// written before construction.
void aTACC_actor_ct(Actor* actor, Game_play* play) { setup(reinterpret_cast<Prop_actor*>(actor), aTPR_MODE_HELD, play); }

// The result of aTPR_move_common can be dropped because nothing here touches the actor after its
// process may have deleted it.
void aTACC_actor_move(Actor* actor, Game_play* play) {
    aTPR_move_common(reinterpret_cast<Prop_actor*>(actor), play, setup);
}

void aTACC_actor_draw(Actor* actor, Game_play* play) {
    Tool_actor* tool = reinterpret_cast<Tool_actor*>(actor);
    // Tested before aTPR_draw_matrix, whose fallback would otherwise draw the accessory at its own
    // world position.
    if (tool->matrix_set != 1) return;
    const Gfx* model = nullptr;
    // The scan runs to the end, so a repeated row would take its last entry. As an example, id 229
    // ends with crw_cobra_model.
    for (const Worn& w : kWorn) {
        if (w.row == actor->id) model = w.model;
    }
    // An id with no row leaves here before the matrix is used, so matrix_set stays 1.
    if (model == nullptr) return;
    // Makes the holder's matrix current and clears the flag. It has to come before
    // aTPR_call_model, which writes out whatever matrix is current.
    aTPR_draw_matrix(tool);
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    aTPR_call_model(graph, model);
}

}  // namespace

// Each profile is written out by name: the build links a kind by its
// profile's line.
#define aTACC_PROFILE(row)                                                                                   \
    {row, ACTOR_PART_BG, 0, 0x30, 0, 16, {}, sizeof(Prop_actor),                                            \
     aTACC_actor_ct, aTPR_actor_none, aTACC_actor_move, aTACC_actor_draw, nullptr}

// The number given to the macro must match a row in kWorn, since the draw looks the model up by
// the actor's id. The instance size is that of Prop_actor because the constructor and move cast
// the actor to that type.
Actor_profile actor_profile_212 = aTACC_PROFILE(212);
Actor_profile actor_profile_213 = aTACC_PROFILE(213);
Actor_profile actor_profile_214 = aTACC_PROFILE(214);
Actor_profile actor_profile_215 = aTACC_PROFILE(215);
Actor_profile actor_profile_216 = aTACC_PROFILE(216);
Actor_profile actor_profile_217 = aTACC_PROFILE(217);
Actor_profile actor_profile_218 = aTACC_PROFILE(218);
Actor_profile actor_profile_219 = aTACC_PROFILE(219);
Actor_profile actor_profile_220 = aTACC_PROFILE(220);
Actor_profile actor_profile_221 = aTACC_PROFILE(221);
Actor_profile actor_profile_222 = aTACC_PROFILE(222);
Actor_profile actor_profile_223 = aTACC_PROFILE(223);
Actor_profile actor_profile_224 = aTACC_PROFILE(224);
Actor_profile actor_profile_226 = aTACC_PROFILE(226);
Actor_profile actor_profile_227 = aTACC_PROFILE(227);
Actor_profile actor_profile_229 = aTACC_PROFILE(229);
Actor_profile actor_profile_246 = aTACC_PROFILE(246);
Actor_profile actor_profile_247 = aTACC_PROFILE(247);
Actor_profile actor_profile_248 = aTACC_PROFILE(248);
Actor_profile actor_profile_249 = aTACC_PROFILE(249);
Actor_profile actor_profile_250 = aTACC_PROFILE(250);
Actor_profile actor_profile_251 = aTACC_PROFILE(251);
Actor_profile actor_profile_252 = aTACC_PROFILE(252);
Actor_profile actor_profile_253 = aTACC_PROFILE(253);
Actor_profile actor_profile_254 = aTACC_PROFILE(254);
