// The on-screen clock of the town: the game time with flipping digits, which
// slides out of the way of demos and of the player.
#pragma once
#include "pc_types.h"
#include "lb_rtc.h"
#include "graphics/evw_anime.h"

struct Game_play;

enum {
    BANTI_MONTH,
    BANTI_DAY,
    BANTI_WEEKDAY,
    BANTI_AMPM,
    BANTI_HOUR_TENS,
    BANTI_HOUR_ONES,
    BANTI_MIN_TENS,
    BANTI_MIN_ONES,
    BANTI_FLIP_NUM
};

typedef struct Banti {
    s32 hide_reason;
    s32 position_hide;
    s32 latch_count;
    s32 on_left;
    s32 in_corner;
    f32 corner_frames;
    f32 offset;  // 0 shown .. 1300 gone
    f32 speed;
    s32 slide_state;  // 0 shown, 1 sliding out, 2 hidden, 3 sliding in
    s32 slide_frames;
    u8 flip_timer[BANTI_FLIP_NUM];
    lbRTC_time shown_time;
    lbRTC_time new_time;
} Banti;

extern Banti banti;

void banti_ct(void);
void banti_move(Game_play* play);
void banti_draw(Game_play* play);
void banti_dt(void);
// The clock's pictures, which the disc fills. Each list has room for
// BANTI_MODEL_GFX commands (a longer one calls into the disc's shared list
// store); each flip animation room for BANTI_ANIME_ENTRIES entries; the
// value tables point at textures in the shared texture store.
enum { BANTI_MODEL_GFX = 32, BANTI_ANIME_ENTRIES = 4, BANTI_ROWS = 6, BANTI_DIGIT_TEXTURES = 33 };
extern Gfx clk_win_mode[BANTI_MODEL_GFX];
extern Gfx clk_itaT_model[BANTI_MODEL_GFX];
extern Gfx clk_etc_model[BANTI_MODEL_GFX];
extern Gfx clk_sec_model[BANTI_MODEL_GFX];
extern Gfx clk_yobi_aT_model[BANTI_MODEL_GFX];
extern Gfx clk_yobi_b_model[BANTI_MODEL_GFX];
extern Gfx clk_ampm_aT_model[BANTI_MODEL_GFX];
extern Gfx clk_ampm_b_model[BANTI_MODEL_GFX];
extern Gfx clk_num_aT_model[BANTI_ROWS][BANTI_MODEL_GFX];
extern Gfx clk_num_b_model[BANTI_ROWS][BANTI_MODEL_GFX];
extern Evw_Anime clk_yobi_a_evw_anime[BANTI_ANIME_ENTRIES];
extern Evw_Anime clk_ampm_a_evw_anime[BANTI_ANIME_ENTRIES];
extern Evw_Anime clk_num_evw_anime[BANTI_ROWS][BANTI_ANIME_ENTRIES];
// Values 0-31 and the blank (32); weekdays Sunday first; AM, PM.
extern const void* num_a_tex_table[BANTI_DIGIT_TEXTURES];
extern const void* num_tex_b_table[BANTI_DIGIT_TEXTURES];
extern const void* week_tex_table[7];
extern const void* week_tex_b_table[7];
extern const void* tex_table[2];
extern const void* tex_b_table[2];
typedef struct Banti_time_row {
    Gfx* a_model;
    Gfx* b_model;
    Evw_Anime* anime;
} Banti_time_row;
// Month, day, hour tens, hour ones, minute tens, minute ones.
extern const Banti_time_row time_disp_table[BANTI_ROWS];

// The hour as the clock shows it: 0 and 12 as 12.
s32 banti_hour12(s32 hour);
// The value a row of digits shows: month, day, hour tens (32, the blank,
// for a leading zero), hour ones, minute tens, minute ones.
s32 banti_row_value(s32 row, const lbRTC_time& time);
