// The multiplayer's reach into the running game. The shared town's parts in
// pc/multiplayer/ work over tables of calls (the PcMp*World records beside
// each part) so that the tests can put fakes in; the game's own forms of
// those calls are made above the game (src/port/multiplayer/) and put in
// place by these.
#pragma once
#include "pc_mp_houses.h"

// Puts the running game's world in place: the current player, the loaded
// town and where the player stands (and with it the villagers' and the saved
// regions' tables).
void pc_mp_world_install(void);
// The running game's villager records and actors.
void pc_mp_villagers_world_install(void);
// The running game's saved regions, event places, weather and clock.
void pc_mp_regions_world_install(void);
// The running game's item grids, the actors on them and the pockets.
void pc_mp_items_world_install(void);
// The running game's player record and actor, and the remote players'
// puppets.
void pc_mp_players_world_install(void);
// The running game's effect and bg-item entries the relay catches.
void pc_mp_fx_world_install(void);

// The houses' and designs' calls into the shared town's records; the game's
// forms from the start, tests swap their own in and back.
extern PcMpHomeWorld g_pc_mp_home_world;

// Called by the game for every positional one-shot sound: the effect relay
// sends it to the room.
struct xyz_t;
void pc_mp_fx_sound(u16 sound, const xyz_t* pos);
