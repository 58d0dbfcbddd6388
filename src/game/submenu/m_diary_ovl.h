// The diary (menu kind 27): one month's page of one player's diary, read by
// scrolling; on the player's own diary the text editor writes it and the
// edit-end check stores it, then the lock prompt (kind 18) asks whether other
// players may read it.
#pragma once
#include "m_submenu.h"

#define mDI_TEXT_LEN 992
#define mDI_LINE_MAX 62
#define mDI_LINE_WIDTH 192
#define mDI_ENTRY_SIZE 1118
#define mDI_PLAYER_SIZE 13416
#define mDI_SAVE_SIZE 53696

// One diary entry of the save: the page text, 8-bit (992 codes, 32 empty,
// 205 a line break) or, when a code needs it, the 9-bit form that fills all
// 1,118 bytes.
struct Diary_info {
    u8 text[mDI_TEXT_LEN];
    u8 rest[mDI_ENTRY_SIZE - mDI_TEXT_LEN];
};
static_assert(sizeof(Diary_info) == mDI_ENTRY_SIZE, "diary entry");

// Play states.
enum { mDI_STATE_READ, mDI_STATE_TO_WRITE, mDI_STATE_EDITOR_IN, mDI_STATE_WRITE, mDI_STATE_TO_ENDCHK };

// Scroll commands.
enum { mDI_CMD_NONE = 0, mDI_CMD_UP = 3, mDI_CMD_DOWN = 4, mDI_CMD_TEN_UP = 5, mDI_CMD_TEN_DOWN = 6 };

struct Diary_Overlay {
    u8* save_data;  // the overlay's copy of the diary save (53,696 bytes)
    u8 scroll_line;
    s16 length;
    Diary_info* entry;
    u32 last_buttons;
    u8 repeat_on;
    u8 repeat_count;
    u8 repeat_wait;
    u32 moved;
    s32 top_line;
    s16 play_state;
    s16 roll_mode;
    s16 roll_timer;
    s16 last_line_chars;
    s16 line_count;
    f32 button_y;
    s16 button_frame;
    s16 roll_kind;
    u16 command;
    u32 trigger;
    u32 held;
    u32 stick_dir;
    u16 endchk_ready;
    s16 resume;
    s16 saved_cursor, saved_line, saved_col;
    u8 writable;  // the owner is the current player and opened it to write
};
extern Diary_Overlay diary_ovl_data;

void mDi_clear_diary(Diary_info* diary);
// Clears a new diary save's entry (the save set-up calls it for all 48).
void mDi_init_diary(void* diary);
// The offset of a player's month entry in the diary save.
u32 mDI_entry_offset(s32 player, s32 month);
// The units of a line the code at text[at] takes: 12, or in Korean mode
// what the Korean line check gives (a pair's second unit 0).
s32 mDI_char_width(const u16* text, s32 at);
// The index of the last line of the first n codes (61 at most) and the
// characters on that line.
s32 mDI_get_col_line_width(const u16* text, s32 n, s16* last_chars);

// The page's pictures with its top at (x, y) and the month's picture of
// `month` (0-11), and the write button at (x, y), into the menu list.
struct Graph;
void mDI_set_frame_dl(Graph* graph, f32 x, f32 y, s32 month);
void mDI_set_button_dl(Graph* graph, f32 x, f32 y);

void mDI_diary_ovl_init(Submenu* submenu);
void mDI_diary_ovl_move(Submenu* submenu);
void mDI_diary_ovl_draw(Submenu* submenu, Game_play* play);
void mDI_end_diary(Submenu* submenu, Menu_info* info);
// One frame's scroll command from the stick and the C-stick (reading state).
void mDI_Set_command_read(Diary_Overlay* di, u32 held, u32 trigger);
void mDI_control_diary_read(Diary_Overlay* di, u16 command);
