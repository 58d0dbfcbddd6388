// The room-sunshine kinds of the museum hall, the police box and the post
// office: one model each, a smaller scale and the right patch mirrored by a
// negative scale. The police box hides a patch while the camera looks at it
// from its own side, where the patch would show its edge.
#include "ef_room_sunshine.h"
#include "frame/m_common_data.h"

#include "ef_kind_common.h"

// Three kinds of patch are built here on the shared eRS functions, differing in models, scale,
// height and primitive alpha. The clock sets a patch's x scale in its move; its draw then asks
// eRS_lit, loads matrix and colour through the kind's setup function and queues the models in the
// translucent list. That order matters, since the models take whatever matrix and colour were
// loaded last. Each profile names the right patch's functions, while the constructor hands the
// left patch's to eRS_ct_common.
EF_MODEL(obj_museum1_shine_model);
EF_MODEL(obj_museum1_shine_modelT);
EF_MODEL(obj_koban_shine_modelT);
EF_MODEL(obj_yubinkyoku_shine_modelT);

namespace {
constexpr f32 kLift = -40.0f;  // the hall's and the police box's patches sit below the floor line
void sunshine_dt(Actor*, Game_play*) {}
// Queues a call of the model's display list. It loads no matrix or colour itself, so the kind's
// setup function must have run just before.
void dl(Game_play* play, const Gfx* list) { gfx_buf_append(gfx_buf_translucent(play->game.graph), 0xDE000000u, gfx_addr(list)); }
}  // namespace

// ---------------------------------------------------------------- museum hall

f32 calc_scale_Ef_Room_Sunshine_Museum(s32 flag, s32 sec) { return eRS_scale_curve(flag, sec, 0.01f); }
s32 calc_alpha_Ef_Room_Sunshine_Museum(void) { return eRS_alpha(120); }

void setup_mode_Ef_Room_Sunshine_Museum(Actor* actor, Game_play* play) {
    // The registers are read on each draw, so a changed value shifts the hall's patch from the
    // next draw on. The other two kinds pass a zero offset.
    const xyz_t offset = {static_cast<f32>(eEC_reg(3476)), static_cast<f32>(eEC_reg(3477)),
                          static_cast<f32>(eEC_reg(3478))};
    eRS_setup(actor, play, offset, calc_alpha_Ef_Room_Sunshine_Museum(), false, 0x4B, nullptr);
}

void Ef_Room_Sunshine_Museum_actor_ct(Actor* actor, Game_play* play) {
    // The scale given here matches the factor in the kind's calc_scale function; change the two
    // together or the patch's width and its other axes drift apart.
    eRS_ct_common(actor, play, 0.01f, kLift, Ef_Room_Sunshine_MuseumL_actor_move, Ef_Room_Sunshine_MuseumL_actor_draw);
}
void Ef_Room_Sunshine_MuseumR_actor_move(Actor* actor, Game_play*) {
    // The minus sign flips the model in x, which is how one model serves both sides. The size
    // grows and shrinks in x alone, as no move here touches y or z.
    actor->scale.x = -eRS_right_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Museum);
}
void Ef_Room_Sunshine_MuseumL_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = eRS_left_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Museum);
}
void Ef_Room_Sunshine_MuseumL_actor_draw(Actor* actor, Game_play* play) {
    if (!eRS_lit(actor)) return;
    setup_mode_Ef_Room_Sunshine_Museum(actor, play);
    dl(play, obj_museum1_shine_model);
    // Both hall models share the single matrix and colour load above.
    dl(play, obj_museum1_shine_modelT);
}
// The mirroring already sits in the actor's scale, so the left patch's draw works unchanged for
// the right one.
void Ef_Room_Sunshine_MuseumR_actor_draw(Actor* actor, Game_play* play) { Ef_Room_Sunshine_MuseumL_actor_draw(actor, play); }

Actor_profile actor_profile_189 = {
    189, ACTOR_PART_EFFECT, 0, 0x30, 0, 409, {}, sizeof(Room_Sunshine_actor),
    Ef_Room_Sunshine_Museum_actor_ct, sunshine_dt, Ef_Room_Sunshine_MuseumR_actor_move,
    Ef_Room_Sunshine_MuseumR_actor_draw, nullptr,
};

// ---------------------------------------------------------------- police box

f32 calc_scale_Ef_Room_Sunshine_Police(s32 flag, s32 sec) { return eRS_scale_curve(flag, sec, 0.01f); }
s32 calc_alpha_Ef_Room_Sunshine_Police(void) { return eRS_alpha(120); }

void setup_mode_Ef_Room_Sunshine_Police(Actor* actor, Game_play* play) {
    eRS_setup(actor, play, {0.0f, 0.0f, 0.0f}, calc_alpha_Ef_Room_Sunshine_Police(), false, 0xFF, nullptr);
}

// Returns 1 when the patch is to be hidden. With the patch at x 100 and the eye at 80, side 0 is
// hidden and side 1 shown; at 120 it is the other way round. An eye at exactly 100 hides either
// side, and any side other than 0 counts as the right.
s32 cull_check_from_camera(Actor* actor, Game_play* play, s32 side) {
    const f32 eye_x = play->camera.now.eye.x;
    const f32 x = actor->world.position.x;
    if (side == 0) return eye_x <= x ? 1 : 0;
    return eye_x >= x ? 1 : 0;
}

void Ef_Room_Sunshine_Police_actor_ct(Actor* actor, Game_play* play) {
    eRS_ct_common(actor, play, 0.01f, kLift, Ef_Room_Sunshine_PoliceL_actor_move, Ef_Room_Sunshine_PoliceL_actor_draw);
}
void Ef_Room_Sunshine_PoliceR_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = -eRS_right_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Police);
}
void Ef_Room_Sunshine_PoliceL_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = eRS_left_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Police);
}

namespace {
void police_draw(Actor* actor, Game_play* play, s32 side) {
    // An unlit patch leaves before the camera is looked at, and a hidden one before anything is
    // queued, so no matrix is spent on it.
    if (!eRS_lit(actor) || cull_check_from_camera(actor, play, side) == 1) return;
    setup_mode_Ef_Room_Sunshine_Police(actor, play);
    dl(play, obj_koban_shine_modelT);
}
}  // namespace

void Ef_Room_Sunshine_PoliceL_actor_draw(Actor* actor, Game_play* play) { police_draw(actor, play, 0); }
void Ef_Room_Sunshine_PoliceR_actor_draw(Actor* actor, Game_play* play) { police_draw(actor, play, 1); }

Actor_profile actor_profile_118 = {
    118, ACTOR_PART_EFFECT, 0, 0x30, 0, 44, {}, sizeof(Room_Sunshine_actor),
    Ef_Room_Sunshine_Police_actor_ct, sunshine_dt, Ef_Room_Sunshine_PoliceR_actor_move,
    Ef_Room_Sunshine_PoliceR_actor_draw, nullptr,
};

// ---------------------------------------------------------------- post office

f32 calc_scale_Ef_Room_Sunshine_Posthouse(s32 flag, s32 sec) { return eRS_scale_curve(flag, sec, 0.05f); }
s32 calc_alpha_Ef_Room_Sunshine_Posthouse(void) { return eRS_alpha(120); }

void setup_mode_Ef_Room_Sunshine_Posthouse(Actor* actor, Game_play* play) {
    eRS_setup(actor, play, {0.0f, 0.0f, 0.0f}, calc_alpha_Ef_Room_Sunshine_Posthouse(), false, 0xFF, nullptr);
}

void Ef_Room_Sunshine_Posthouse_actor_ct(Actor* actor, Game_play* play) {
    // Both the scale and the curve's factor are 0.05 here, five times those of the other two
    // kinds, and the lift is zero, so the patch is not lowered by kLift.
    eRS_ct_common(actor, play, 0.05f, 0.0f, Ef_Room_Sunshine_PosthouseL_actor_move,
                  Ef_Room_Sunshine_PosthouseL_actor_draw);
}
void Ef_Room_Sunshine_PosthouseR_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = -eRS_right_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Posthouse);
}
void Ef_Room_Sunshine_PosthouseL_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = eRS_left_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Posthouse);
}
void Ef_Room_Sunshine_PosthouseL_actor_draw(Actor* actor, Game_play* play) {
    if (!eRS_lit(actor)) return;
    setup_mode_Ef_Room_Sunshine_Posthouse(actor, play);
    dl(play, obj_yubinkyoku_shine_modelT);
}
void Ef_Room_Sunshine_PosthouseR_actor_draw(Actor* actor, Game_play* play) {
    Ef_Room_Sunshine_PosthouseL_actor_draw(actor, play);
}

// The part, flags and object size follow the other two profiles here; the size must cover
// Room_Sunshine_actor, since the actors are of that type.
Actor_profile actor_profile_117 = {
    117, ACTOR_PART_EFFECT, 0, 0x30, 0, 43, {}, sizeof(Room_Sunshine_actor),
    Ef_Room_Sunshine_Posthouse_actor_ct, sunshine_dt, Ef_Room_Sunshine_PosthouseR_actor_move,
    Ef_Room_Sunshine_PosthouseR_actor_draw, nullptr,
};
