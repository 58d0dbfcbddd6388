// The game's autosave world with its scene at the quietest moment a timed
// save waits for: outdoors in the town, no scene change, nothing paused,
// open or shown, the player standing. The clock, the play scene and what
// is saved stay the caller's to set.
#pragma once
#include "pc_autosave.h"
#include "pc_autosave_hooks.h"

inline PCAutosaveWorld autosave_quiet_world(void) {
    PCAutosaveWorld w = *pc_autosave_game_world();
    w.change_requested = [](Game_play*) -> s32 { return 0; };
    w.paused = []() -> s32 { return 0; };
    w.message_hidden = []() -> s32 { return 1; };
    w.submenu_open = [](Game_play*) -> s32 { return 0; };
    w.field_id = []() -> s32 { return 0; };
    w.on_island = []() -> s32 { return 0; };
    w.scene_no = []() -> s32 { return 7; };
    w.has_player_actor = [](Game_play*) -> s32 { return 1; };
    w.player_action = [](Game_play*) -> s32 { return 8; };
    w.title_demo = []() -> s32 { return 0; };
    w.last_scene = []() -> s32 { return 7; };
    return w;
}
