// The player select (game state 6): the town's four players and a fifth
// entry for a player from elsewhere; choosing one prepares the game data
// for it and goes on to the map select.
#pragma once
#include "frame/game.h"
#include "services/m_view.h"

#define PLAYER_SELECT_ENTRIES 5
#define PLAYER_SELECT_TEXT_LEN 16

struct Game_player_select;
typedef void (*Player_select_proc)(Game_player_select* ps);

struct Game_player_select {
    Game game;
    View view;
    Player_select_proc entry_proc[PLAYER_SELECT_ENTRIES];
    s32 cursor;
    s32 result;  // 0 none, 1 started, other values a failure
    s32 busy;    // 1 while a start runs
    u8 entry_text[PLAYER_SELECT_ENTRIES][PLAYER_SELECT_TEXT_LEN];
    u8 entry_kind[PLAYER_SELECT_ENTRIES];  // 0 plain, 1 new player, 2 saved town, 3 pak
    u8 town_name[6];
    u8 save_valid;
};

void player_select_init(Game* game);
void player_select_main(Game* game);
void player_select_cleanup(Game* game);
void player_select_game_data_init(Game_player_select* ps);
void player_select_game_data_init_new_player(Game_player_select* ps);
void player_select_game_data_init_save(Game_player_select* ps);
void player_select_game_data_init_pak(Game_player_select* ps);
void player_select_game_data_init_err(Game_player_select* ps);

// Copies len bytes of src, then len2 bytes of src2, into dst.
void str_add_word(u8* dst, const u8* src, const u8* src2, s32 len, s32 len2);
