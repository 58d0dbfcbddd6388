// The trademark scene and the title demo.
#pragma once
#include "pc_types.h"
#include "frame/game.h"
#include "frame/m_door_data_types.h"
#include "services/m_view.h"

struct Game_play;

#define TITLE_DEMO_NUM 5
#define TITLE_DEMO_FRAMES 3600

enum {
    TRADEMARK_START = 0,
    TRADEMARK_LEAD_IN = 1,
    TRADEMARK_FADE_IN = 2,
    TRADEMARK_FADE_OUT = 3,
    TRADEMARK_HOLD = 4,
    TRADEMARK_DONE = 5,
};

typedef struct Game_trademark {
    Game game;
    View view;
    u32 fade_level;     // 1/256 units; 0xFF00 black
    u16 hold_timer;
    u16 logo_level;     // 1/256 units
    u16 lead_in_timer;
    u8 stage;
    u8 cancel;          // 1 once the player skipped the logo
} Game_trademark;

typedef struct Title_demo_day {
    u8 month;
    u8 day;
    u8 hour;
    s16 weather;
} Title_demo_day;

extern s32 S_now_demono;
extern s32 S_tdemo_frame;
extern u16 S_titledemo_to_play;
extern const Door_data l_demo_door_data_table[TITLE_DEMO_NUM];
extern const Title_demo_day tradeday_table[TITLE_DEMO_NUM];
extern const s32 demo_npc_list[15][5];
extern const s32 demo_npc_num;

s32 mTD_get_titledemo_no(void);
s32 mTD_tdemo_button_ok_check(void);
void mTD_rtc_reserve(void);
s32 mTD_demono_get(void);
void mTD_rtc_set(void);
void mTD_player_keydata_init(Game_play* play);
void title_demo_move(Game_play* play);
void mTM_demotime_set(s32 n);
// One recorded word: A (bit 0), stick Y (bits 1-7), B (bit 8), stick X (bits 9-15).
void mTD_decode_key(u16 word, s32* a, s32* b, s32* stick_x, s32* stick_y);
