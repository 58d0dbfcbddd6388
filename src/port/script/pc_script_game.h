// What the input script's game commands share: the running play scene, the
// group entry points the dispatcher hands a command to, and the game text of
// a name as UTF-8.
#pragma once
#include "pc_input_script.h"

#include <cstddef>

struct Game_play;

// The play scene while it runs; null in any other game state.
Game_play* pc_script_play(void);

// Each answers 1 when the command is of its group (and has acted).
s32 pc_script_menu_command(const PCScriptEvent* event, u32 frame);
s32 pc_script_field_command(const PCScriptEvent* event, u32 frame);
s32 pc_script_player_command(const PCScriptEvent* event, u32 frame);
s32 pc_script_event_command(const PCScriptEvent* event, u32 frame);
s32 pc_script_sound_command(const PCScriptEvent* event, u32 frame);
// RESETS: acts in any game state.
void pc_script_resets(const PCScriptEvent* event, u32 frame);

// A text in the game's character set as zero-terminated UTF-8: printable
// ASCII as it stands, in Korean mode a Korean character as its own, any
// other byte as '?', trailing spaces cut. Never writes more than size bytes.
void pc_script_game_text_utf8(const u8* text, s32 length, char* out, size_t size);
