// The debug map select (game state 1): with a start-kind code set it starts
// that course at once; otherwise a text screen of the 53 courses and a
// set-up panel, START starting play in the chosen scene.
#pragma once
#include "frame/game.h"
#include "services/m_view.h"

#define SELECT_COURSE_NUM 53
#define SELECT_LIST_LINES 15
#define SELECT_STEP 32
#define SELECT_OPTION_NUM 11

enum {
    SELECT_MODE_LIST = 0,
    SELECT_MODE_SETUP = 1,
    SELECT_MODE_TIME = 2,
    SELECT_MODE_CLOTH = 3,
};

struct Game_select {
    Game game;
    View view;
    s32 mode;
    s32 time_cursor;    // mode 2: 0 year, 1 month, 2 day, 3 hour, 4 minute
    s32 option_cursor;  // panel row 0-10
    s32 step_accum;
    s32 step_speed;
    s32 course_no;
    s32 top_no;
    s32 repeat_count;
    u8 name_buf[6];
};

typedef void (*Select_start_func)(Game* game, s32 scene);
struct Select_course {
    const u8* label;  // game characters, ended by 0
    Select_start_func start;
    s32 scene;
};
extern const Select_course nf_tbl[SELECT_COURSE_NUM];
// The twelve wait messages and the panel's name tables, game characters.
extern const u8* const select_wait_messages[12];
extern const u8* const select_weather_names[5];

// 0 gives a space (32); any other byte b gives (b - 112) & 0xFF.
u8 data2fcode(u8 data);
// 32 gives 0; any other character c gives (c + 112) & 0xFF.
u8 fcode2data(u8 code);

void select_init(Game* game);
void select_main(Game* game);
void select_cleanup(Game* game);

void select_move(Game_select* sel);
void select_move_main(Game_select* sel);
void select_move_setup(Game_select* sel);
void select_move_time_set(Game_select* sel);
void select_move_cloth_sel(Game_select* sel);
void select_course_step(Game_select* sel, s32 step);
void select_adjust_top_no(Game_select* sel, s32 course, s32 direction);
void select_draw(Game_select* sel);
