// The players of a room as this machine sees them: the local player's look
// and state handed to the session, which remote players belong in the local
// scene, the puppet actor made for each of them, and the name tags drawn
// above the puppets.
#pragma once
#include "pc_mp.h"
#include "pc_types.h"

// What the players' part reads of (and asks of) the running game; the
// players' world unit fills it, tests put their own.
struct PcMpPlayersWorld {
    // The current player's look (sex, face, tan, cloth, hand item; the
    // language byte is the glue's); false when there is no current player.
    bool (*look)(PcMpLook* out);
    // The player actor's part of the state (movement, position, facing,
    // field, room, animations, held and carried items); false without a
    // player actor or a current player. Town, scene and the outdoors flag
    // are the glue's.
    bool (*state)(void* play, PcMpState* out);
    // Whether puppets can be made now: a player actor and no screen wipe.
    bool (*can_make)(void* play);
    // Makes a puppet actor for a slot, or null when the actor list refuses.
    void* (*make)(void* play, s32 slot, const f32 pos[3], s16 angle);
    // The extent of the current field in world units (x, z from 0); false
    // when no field is loaded.
    bool (*field_size)(f32* x, f32* z);
    // The window's size in pixels.
    void (*window)(s32* w, s32* h);
};
extern PcMpPlayersWorld g_pc_mp_players_world;

// Builds the look and names and hands them to the session (it sends the
// look only when it changed).
void pc_mp_players_update_me(void);
// Builds the local state and hands it to the session; every frame in a room.
void pc_mp_players_my_state(void* play);
// Makes the puppets of the remote players wanted here; every frame in a room.
void pc_mp_players_manage(void* play);
// Empties the puppet table (the puppets remove themselves on their next move).
void pc_mp_players_leave(void);
// A copy of the session's entry of a slot; false when the slot is not listed.
bool pc_mp_players_player_of(s32 slot, PcMpPlayer* out);
// The slot of the local entry; without one 0 for the host and -1 for a guest.
s32 pc_mp_players_my_slot(void);
// Whether the remote entry belongs in the local scene now.
bool pc_mp_players_wanted_here(const PcMpPlayer* p);
// A remote state and look made safe for the actor and the tables: false when
// the state cannot be used at all (a position that is not a number).
bool pc_mp_players_sanitize(PcMpState* state, PcMpLook* look);
// The state this machine built last.
const PcMpState* pc_mp_players_me(void);
// Forgets everything (tests).
void pc_mp_players_reset_for_test(void);

// The puppet actor's questions (C linkage names the game's actor calls).
// 1 with the remote player's state and look when that player is wanted here.
s32 pc_mp_game_puppet_target(s32 slot, PcMpState* state, PcMpLook* look);
// Clears the slot's table entry when it holds that actor.
void pc_mp_game_puppet_gone(s32 slot, void* actor);
// The tag anchor of a slot in the game's 320 x 240 screen, as drawn now.
void pc_mp_game_puppet_screen(s32 slot, f32 x, f32 y);
// The puppet of a slot, or null.
void* pc_mp_game_puppet(s32 slot);
// Whether the puppet of a room slot stands in the local scene.
s32 pc_mp_game_puppet_here(s32 slot);
