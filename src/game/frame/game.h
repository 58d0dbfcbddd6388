// frame/: the boot loader, the game entry, the game-state machine and the
// frame loop, the IRQ and pad managers, the arenas, the one global record
// (Common_data) and the play-scene shell with its scene data, environment and
// lights. It calls every game folder (through the *_neighbours.h headers for
// what their own headers do not declare), the framework's wrappers, the port
// and the SDK.
//
// The game-state machine: the common first part of every game state record,
// the state table, construction and destruction of a state, one game frame
// and the frame rate.
#pragma once
#include "pc_types.h"
#include "TwoHeadArena.h"
#include "game_alloc.h"

struct Graph;
struct Game;

typedef void (*GameStateFunc)(Game* game);

// One controller port's state as the game reads it. Button bits: A 0x8000,
// B 0x4000, Z 0x2000, START 0x1000, D-pad up 0x0800 down 0x0400 left 0x0200
// right 0x0100, Y 0x0080, X 0x0040, L 0x0020, R 0x0010, C up 0x0008 down
// 0x0004 left 0x0002 right 0x0001.
struct Pad_part {
    u16 button;
    s8 stick_x;
    s8 stick_y;
    s16 status;
};

struct Pad_input {
    Pad_part now;       // this frame
    Pad_part last;      // previous frame
    Pad_part pressed;   // buttons that went down; stick movement since the last hand-over
    Pad_part released;  // buttons that went up; the stick fields hold the corrected (logical) stick
};
static_assert(sizeof(Pad_input) == 24, "Pad_input is four 6-byte parts");

#define BUTTON_A 0x8000
#define BUTTON_B 0x4000
#define BUTTON_Z 0x2000
#define BUTTON_START 0x1000
#define BUTTON_DUP 0x0800
#define BUTTON_DDOWN 0x0400
#define BUTTON_DLEFT 0x0200
#define BUTTON_DRIGHT 0x0100
#define BUTTON_Y 0x0080
#define BUTTON_X 0x0040
#define BUTTON_L 0x0020
#define BUTTON_R 0x0010
#define BUTTON_CUP 0x0008
#define BUTTON_CDOWN 0x0004
#define BUTTON_CLEFT 0x0002
#define BUTTON_CRIGHT 0x0001

// The first controller's stick of a state: fractions of the full radius,
// then the same with the dead zone taken off.
struct mCon {
    f32 x, y, magnitude;
    s16 angle;
    f32 last_x, last_y, last_magnitude;
    s16 last_angle;
    f32 x2, y2, magnitude2;
    f32 last_x2, last_y2, last_magnitude2;
};

struct Game {
    Graph* graph;
    GameStateFunc exec;
    GameStateFunc cleanup;
    s32 dlftbl_no;                 // index of this state in game_dlftbls
    GameStateFunc next_game_init;  // null until chosen
    u64 next_game_class_size;
    Pad_input pads[4];
    u32 pad_request;  // 1: pads read each frame; otherwise cleared
    THA tha;          // the state's arena
    GameAlloc gamealloc;
    u8 doing_point;           // progress marker shown when a crash is caught
    u8 doing_point_specific;  // state-specific marker shown with it
    u8 skip_draw;             // set by exec: this frame's lists are not drawn
    u8 doing;                 // 1 while the state runs; 0 ends it
    u32 frame_counter;
    u32 reset_handled;  // the state handles the soft reset itself this frame
    mCon mcon;
};
static_assert(sizeof(Game) == 296, "Game keeps the record size the states are sized by");

struct Game_dlftbl {
    void* module[5];  // empty: every state is part of the executable
    GameStateFunc init;
    GameStateFunc cleanup;
    void* unused[3];
    u64 alloc_size;
};

#define GAME_DLFTBL_NUM 11
#define GAME_DLF_FIRST_GAME 0
#define GAME_DLF_SELECT 1
#define GAME_DLF_PLAY 2
#define GAME_DLF_SECOND_GAME 3
#define GAME_DLF_EMPTY 4
#define GAME_DLF_TRADEMARK 5
#define GAME_DLF_PLAYER_SELECT 6
#define GAME_DLF_SAVE_MENU 7
#define GAME_DLF_RUVEX_EMU 8
#define GAME_DLF_PRENMI 9
#define GAME_DLF_RELOAD_DATA 10

extern Game_dlftbl game_dlftbls[GAME_DLFTBL_NUM];
// The table the loop and the look-ups use: game_dlftbls unless a test
// points it elsewhere (count entries).
extern Game_dlftbl* game_dlftbls_p;
extern s32 game_dlftbls_num;

extern Game* gamePT;
extern Game* game_class_p;
extern u8 game_GameFrame;
extern f32 game_GameFrameF;
extern f32 game_GameFrame_2F;
extern f32 game_GameFrame__1F;

void game_ct(Game* game, GameStateFunc init, Graph* graph, s32 dlftbl_no);
void game_dt(Game* game);
void game_main(Game* game);
void SetGameFrame(s32 frames);

void game_init_gaspen(Game* game, u64 size);
void game_resize_gaspen(Game* game, s64 size);
s32 game_getFreeBytes(Game* game);

GameStateFunc game_get_next_game_init(Game* game);
s32 game_is_doing(Game* game);
s32 game_get_next_game_dlf_no(Game* game);
Game_dlftbl* game_get_next_game_dlftbl(Game* game);
void game_goto_next_game_reload_data(Game* game);

void game_get_controller(Game* game);
void game_draw_first(Graph* graph);
void game_draw_last(Graph* graph);
void game_debug_draw_last(Game* game, Graph* graph);
void game_move_first(Game* game);

void first_game_init(Game* game);
void first_game_cleanup(Game* game);
void exit_game(Game* game);

// Init and cleanup functions of the states of the table.
void select_init(Game* game);
void select_cleanup(Game* game);
void play_init(Game* game);
// The play state's exec function: a state running it is the play scene.
void play_main(Game* game);
void play_cleanup(Game* game);
void second_game_init(Game* game);
void second_game_cleanup(Game* game);
void trademark_init(Game* game);
void trademark_cleanup(Game* game);
void player_select_init(Game* game);
void player_select_cleanup(Game* game);
void save_menu_init(Game* game);
void save_menu_cleanup(Game* game);
void ruvex_emu_init(Game* game);
void ruvex_emu_cleanup(Game* game);
void prenmi_init(Game* game);
void prenmi_cleanup(Game* game);
void reload_data_init(Game* game);
void reload_data_cleanup(Game* game);

// Record sizes of the states, as the table and the state changes use them.
extern const u64 game_select_class_size;
extern const u64 game_play_class_size;
extern const u64 game_trademark_class_size;
extern const u64 game_player_select_class_size;
extern const u64 game_save_menu_class_size;
extern const u64 game_prenmi_class_size;
extern const u64 game_reload_data_class_size;
