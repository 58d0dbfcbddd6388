// The room-sunshine actors: the patch of sunlight (and at night moonlight)
// that a window throws on a room's floor. A room places two actors of one
// kind, the left patch and the right; at most one of them is lit at a time.
// Five kinds share the design: the plain kind for ordinary rooms and the
// museum's insect room, the museum hall, the police box and the post office.
#pragma once
#include "actors/m_actor.h"

struct Game_play;
struct Graph;
struct THA_GA;

struct Room_Sunshine_actor {
    Actor actor;
    u8 work;  // cleared at construction
};

extern Actor_profile actor_profile_6;    // plain
extern Actor_profile actor_profile_191;  // insect room
extern Actor_profile actor_profile_189;  // museum hall
extern Actor_profile actor_profile_118;  // police box
extern Actor_profile actor_profile_117;  // post office

// Which of the insect room's actors have drawn this frame, and whether the
// room's background has. (The debug screen already owns `draw_status`.)
enum : u8 { eRS_DRAWN_LEFT = 0x01, eRS_DRAWN_RIGHT = 0x02, eRS_DRAWN_BG = 0x04 };
extern u8 eRS_draw_status;

// ---------------------------------------------------------------- shared by the kinds

// 1.5 x factor x sin of the day's part: s seconds into a span of 14400
// (flag set) or 28800 seconds make a quarter turn.
f32 eRS_scale_curve(s32 flag, s32 sec, f32 factor);
// The patch's scale x at t seconds past midnight for the kind's curve.
f32 eRS_left_scale(s32 t, f32 (*calc)(s32, s32));
f32 eRS_right_scale(s32 t, f32 (*calc)(s32, s32));
// The patch's alpha at the present time and weather; n is the night's peak.
s32 eRS_alpha(s32 n);
// True when the window gives light and the patch has a size.
bool eRS_lit(const Actor* actor);
// Construction of the kinds that place patches by arguments 0, 2 and 3.
void eRS_ct_common(Actor* actor, Game_play* play, f32 scale, f32 lift, mActor_proc left_move, mActor_proc left_draw);
// Matrix, model-view load and primitive colour into the translucent list
// (and into `also` when given). The plain kind carries the level in the
// colour's alpha; the others in the command's low byte, with alpha a.
void eRS_setup(Actor* actor, Game_play* play, xyz_t offset, s32 alpha, bool plain, u8 a, THA_GA* also);

// ---------------------------------------------------------------- the kinds' functions

f32 calc_scale_Ef_Room_Sunshine(s32 flag, s32 sec);
s32 calc_alpha_Ef_Room_Sunshine(void);
void setup_mode_Ef_Room_Sunshine(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_actor_ct(Actor* actor, Game_play* play);
void Ef_Room_SunshineR_actor_move(Actor* actor, Game_play* play);
void Ef_Room_SunshineL_actor_move(Actor* actor, Game_play* play);
void Ef_Room_SunshineR_actor_draw(Actor* actor, Game_play* play);
void Ef_Room_SunshineL_actor_draw(Actor* actor, Game_play* play);

f32 calc_scale_Ef_Room_Sunshine_Minsect(s32 flag, s32 sec);
s32 calc_alpha_Ef_Room_Sunshine_Minsect(void);
void setup_mode_Ef_Room_Sunshine_Minsect(Actor* actor, Game_play* play);
void setup_mode_Ef_Room_Sunshine_Minsect_decal(Actor* actor, Game_play* play);
void BG_draw_Minsect(Actor* actor, Game_play* play);
void BG_draw_Minsect_niwa(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_Minsect_actor_ct(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MinsectR_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MinsectL_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MinsectR_actor_draw(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MinsectL_actor_draw(Actor* actor, Game_play* play);

f32 calc_scale_Ef_Room_Sunshine_Museum(s32 flag, s32 sec);
s32 calc_alpha_Ef_Room_Sunshine_Museum(void);
void setup_mode_Ef_Room_Sunshine_Museum(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_Museum_actor_ct(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MuseumR_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MuseumL_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MuseumR_actor_draw(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_MuseumL_actor_draw(Actor* actor, Game_play* play);

f32 calc_scale_Ef_Room_Sunshine_Police(s32 flag, s32 sec);
s32 calc_alpha_Ef_Room_Sunshine_Police(void);
void setup_mode_Ef_Room_Sunshine_Police(Actor* actor, Game_play* play);
s32 cull_check_from_camera(Actor* actor, Game_play* play, s32 side);
void Ef_Room_Sunshine_Police_actor_ct(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PoliceR_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PoliceL_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PoliceR_actor_draw(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PoliceL_actor_draw(Actor* actor, Game_play* play);

f32 calc_scale_Ef_Room_Sunshine_Posthouse(s32 flag, s32 sec);
s32 calc_alpha_Ef_Room_Sunshine_Posthouse(void);
void setup_mode_Ef_Room_Sunshine_Posthouse(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_Posthouse_actor_ct(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PosthouseR_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PosthouseL_actor_move(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PosthouseR_actor_draw(Actor* actor, Game_play* play);
void Ef_Room_Sunshine_PosthouseL_actor_draw(Actor* actor, Game_play* play);
