// The parts of the game framework that are not built yet: the scenes other
// than the running loop and the data reload, the disc-error screen and the
// fault list. Scenes run one frame and name the state the real
// scene goes to; play runs until the window closes. Weak where the real code
// may arrive piece by piece.
#include "game.h"
#include "graph.h"
#include "game_neighbours.h"
#include "m_debug.h"
#include "boot_neighbours.h"
#include "m_play.h"
#include "play_neighbours.h"

#include <cstring>

#define STANDIN __attribute__((weak))

// Record sizes: the common part alone until the scenes' own records exist.
const u64 game_play_class_size = sizeof(Game_play);
const u64 game_player_select_class_size = sizeof(Game);
const u64 game_save_menu_class_size = sizeof(Game);

static void standin_end(Game* game, GameStateFunc next, u64 size) {
    game_draw_last(game->graph);
    game->doing = 0;
    game->next_game_init = next;
    game->next_game_class_size = size;
}





static void player_select_main(Game* game) { standin_end(game, select_init, game_select_class_size); }
void player_select_cleanup(Game*) {}
void player_select_init(Game* game) {
    game->exec = player_select_main;
    game->cleanup = player_select_cleanup;
}

static void save_menu_main(Game* game) { standin_end(game, trademark_init, game_trademark_class_size); }
void save_menu_cleanup(Game*) {}
void save_menu_init(Game* game) {
    game->exec = save_menu_main;
    game->cleanup = save_menu_cleanup;
}




