// The port's autosave: keeps the town file on the memory card up to date by
// hand (Ctrl+S), on a timer, between scenes, after the first villager and on
// quitting; answers the settings menu's questions about the town files.
#pragma once
#include "pc_types.h"

#include <cstddef>

struct Game_play;

void pc_autosave_request_save(void);
// Once per game frame with the running game state. A save's commit runs in
// the background; a later frame sees its end and then reports it.
void pc_autosave_frame(void* game);
void pc_autosave_scene_end(void);
void pc_autosave_quit(void);
// 1 when quitting now saves the town: a town is being played, the run
// autosaves and nothing under the pause menu keeps the save from running.
s32 pc_autosave_quit_saves(void);
// 1 when a town is being played with autosave on but quitting now could not
// save it (a talk, a menu, a demo or the pause menu runs).
s32 pc_autosave_quit_loses(void);
// A write to the town's item layer (old and new item numbers).
void pc_autosave_unit_written(u16 old_item, u16 new_item);
// 1 when the slot's town file was read: its town name and its players'
// names (", " between them), both UTF-8.
s32 pc_autosave_town_info(s32 slot, char* name, s32 name_size, char* players, s32 players_size);
// 1 when the slot's town file was deleted; saving stops for the rest of the
// run once a deletion succeeded.
s32 pc_autosave_delete_town(s32 slot);
// False when Grumbolt never comes after an unsaved quit.
bool pc_grumbolt_enabled(void);

// What the autosave reads of the game and the clock. The game's own is used
// unless a test installs another.
struct PCAutosaveWorld {
    u32 (*ticks)(void);                      // ms
    Game_play* (*play_of)(void* game);       // the play scene, or null
    s32 (*change_requested)(Game_play* play);
    s32 (*paused)(void);
    s32 (*message_hidden)(void);
    s32 (*submenu_open)(Game_play* play);
    s32 (*field_id)(void);
    s32 (*on_island)(void);
    s32 (*scene_no)(void);
    s32 (*has_player_actor)(Game_play* play);
    s32 (*player_action)(Game_play* play);
    s32 (*title_demo)(void);
    s32 (*last_scene)(void);
    s32 (*player_no)(void);                  // -1 without a current player
    // The current player's own town (id and 6-byte name).
    void (*own_town)(u16* id, u8* name);
    s32 (*snapshot)(u8* image, Game_play* play);
    // The game's own first save: 1 made, 0 refused or failed, 25 while its
    // commit still runs (asked again in a later frame). Once its steps have
    // made the new town file, and before its card batch commits, it calls
    // `into_new_file` with the file's slot (when not null): what that writes
    // into the file is committed with the game's own writes.
    s32 (*first_save)(void (*into_new_file)(s32 slot));
    s32 (*first_save_due)(void);
    s32 (*patch_traveller)(u8* image);
    void (*storage_into_copy)(u8* image, u32 size);
    // A 6-byte name of the game's character set as UTF-8 (null-terminated).
    void (*name_utf8)(const u8* name, char* out, size_t size);
    void (*notify)(const char* text);
};
// Null: the game's world.
void pc_autosave_set_world(const PCAutosaveWorld* world);
// Back to the state of a fresh run (tests).
void pc_autosave_reset(void);
