// The autosave's reach into the running game: the game's form of the
// autosave world's calls (PCAutosaveWorld, pc_autosave.h), made above the
// game, which the autosave uses unless a test puts its own in.
#pragma once

struct PCAutosaveWorld;

const PCAutosaveWorld* pc_autosave_game_world(void);
