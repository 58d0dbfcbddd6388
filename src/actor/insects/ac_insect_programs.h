// The insects' behaviour programs: the entries the insect manager installs
// as an insect's move routine by program number, each program's action
// set-up, and the small checks the programs share (ball, net, shovel, the
// flight away from the player).
//
// Every program is a state machine over one Insect_actor: its init prepares
// the insect on its first frame and installs the program's own move routine;
// a setupAction stores the state, takes the state's main routine and runs
// the state's init.
#pragma once
#include "pc_types.h"
#include "actor/insects/ac_insect.h"

struct Actor;
struct Game_play;

s32 mPlib_get_player_actor_main_index(Game_play* play);

// Each program's init (its entry in the manager's program table) is declared
// with the record in ac_insect.h.

// Their per-frame routines after the first frame.
void aICH_actor_move(Actor* actor, Game_play* play);
void aIBT_actor_first_move(Actor* actor, Game_play* play);
void aIBT_actor_move(Actor* actor, Game_play* play);
void aITB_actor_move(Actor* actor, Game_play* play);
void aITT_actor_move(Actor* actor, Game_play* play);
void aISM_actor_move(Actor* actor, Game_play* play);
void aIKB_actor_move(Actor* actor, Game_play* play);
void aIKA_actor_move(Actor* actor, Game_play* play);
void aIKR_actor_move(Actor* actor, Game_play* play);
void aIAB_actor_move(Actor* actor, Game_play* play);
void aINM_actor_move(Actor* actor, Game_play* play);
void aIDG_actor_move(Actor* actor, Game_play* play);
void aIGK_actor_move(Actor* actor, Game_play* play);
void aIHT_actor_move(Actor* actor, Game_play* play);
void aIHD_actor_move(Actor* actor, Game_play* play);
void aIKN_actor_move(Actor* actor, Game_play* play);
void aIMN_actor_move(Actor* actor, Game_play* play);

// State set-ups: store the state, take its main routine, run its init.
void aICH_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIBT_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aITB_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aITT_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aISM_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIKB_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIKA_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIKR_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIAB_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aINM_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIDG_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIGK_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIHT_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIHD_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIKN_setupAction(Insect_actor* insect, s32 action, Game_play* play);
void aIMN_setupAction(Insect_actor* insect, s32 action, Game_play* play);

// ---- shared checks -------------------------------------------------------------------
// Squared distance on the x-z plane.
f32 aINSP_dist_xz_sq(const xyz_t& a, const xyz_t& b);
// 1 when the player's net is holding this insect.
s32 aINSP_in_net(const Insect_actor* insect);
// 1 when the ball's last recorded position is nearer than the squared distance.
s32 aINSP_ball_near(const Insect_actor* insect, f32 dist_sq);
// The player's net stopping this frame: 2 on this very insect (the net holds
// it), 1 elsewhere nearer than the squared distance, 0 otherwise.
enum { aINSP_NET_NONE = 0, aINSP_NET_NEAR = 1, aINSP_NET_ON_SELF = 2 };
s32 aINSP_net_stop(const Insect_actor* insect, f32 dist_sq);
// 1 when the shovel dug this frame nearer than the squared distance.
s32 aINSP_dig_near(const Insect_actor* insect, f32 dist_sq);
// The item of the insect's unit, or none (0xFFFF with found 0) outside the field.
u16 aINSP_unit_item(const xyz_t& pos, s32* found);
// The angle of the first plain wall (not an item column) the last terrain
// check reported; 0 when there is none.
s32 aINSP_first_plain_wall(const Insect_actor* insect, s16* angle);
// Moves the model frame on by the step, kept within 0 to 2.
void aINSP_anime_step(Insect_actor* insect, f32 step);
// The common start of a flight away: the manager fades the insect out over
// 80 frames and the net no longer takes it; `escaping` also marks it as
// leaving for good.
void aINSP_set_fade_out(Insect_actor* insect, s32 escaping);
// With a player, faces the insect the player's way within a third of a turn
// (one draw); without one nothing changes and nothing is drawn.
void aINSP_face_away_with_player(Insect_actor* insect, Game_play* play);
// The insect's positional key for its looping sounds.
s32 aINSP_sound_key(const Insect_actor* insect);
// The first plain wall ahead (bit 0x80 of the terrain result) turns the world
// angle y along the wall; the shape angle y then turns toward the world angle
// by the step. 1 when the shape angle has reached it.
s32 aINSP_follow_wall(Insect_actor* insect, s16 step);
// Only while on the ground: 1 when the point ahead along the world angle y
// at speed + bg_range has a water attribute.
s32 aINSP_water_ahead(const Insect_actor* insect);
// 1 when the insect clip reports the player action at the given unit.
s32 aINSP_pl_act_at(s32 action, s32 unit_x, s32 unit_z);
// A splash (effect 70) at the water surface under the insect and sound 1080;
// the insect is then removed and not catchable, its shadow off.
void aINSP_drown(Insect_actor* insect, Game_play* play);
// A clod of mud (effect 84) of size n at the insect.
void aINSP_mud(Insect_actor* insect, Game_play* play, s32 n);
// The block's corner + 320 on x and z.
void aINSP_block_centre(const Insect_actor* insect, f32* x, f32* z);
// The glow of the night flyers while they are held or fleeing: a point
// light on the play scene's list that pulses with the model frame.
void aINSP_light_proc(Insect_actor* insect, Game_play* play);
// 1 when the item is a stump or the unit has no item record: the tree is gone.
s32 aINSP_tree_gone(const xyz_t& home);
// Puts a tree dweller beside its tree on the side away from the player, 65
// above the ground there: east (x + 30, z - 18) when the player stands west
// of the tree, else west (x - 30, z - 25). 1 for the west side.
s32 aINSP_drop_beside_tree(Insect_actor* insect, Game_play* play);
// The manager's own position move from here on (the clip's, when published).
void aINSP_use_clip_position_move(Insect_actor* insect);
