// The save menu (game state 7): two ways to save the current player, then
// back to the trademark scene.
#pragma once
#include "frame/game.h"
#include "services/m_view.h"

enum {
    SAVE_MENU_CHOOSING = 0,
    SAVE_MENU_FAILED = 1,
    SAVE_MENU_PAK_FAILED = 2,
    SAVE_MENU_FINISHED = 3,
};

struct Game_save_menu {
    Game game;
    View view;
    s32 blink;   // 0-39
    s32 cursor;  // 0 or 1
    s32 state;
    s32 colour[2][3];
};

void save_menu_init(Game* game);
void save_menu_main(Game* game);
void save_menu_cleanup(Game* game);
void save_menu_data_save_from(Game_save_menu* sm);
void save_menu_data_save_pak(Game_save_menu* sm);
void save_menu_move_do_save(Game_save_menu* sm);
void save_menu_move_err(Game_save_menu* sm);
void save_menu_move_finish(Game_save_menu* sm);
