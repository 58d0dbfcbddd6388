// The text editor (menu kind 10): edits a text buffer that the opening menu
// owns, in place, through an on-screen keyboard, the pad and typed units.
#pragma once
#include "m_submenu.h"

// Edit kinds (param1 of the editor's Menu_info).
enum {
    mED_KIND_LETTER = 0,
    mED_KIND_HBOARD = 1,
    mED_KIND_NOTICE = 2,
    mED_KIND_LEDIT = 3,
    mED_KIND_TITLE = 4,
    mED_KIND_DIARY = 5,
    mED_KIND_PW_MAKE = 6,
    mED_KIND_PW_CHK = 7,
    mED_KIND_LEDIT_ALPHA = 8,
    mED_KIND_NUM = 9
};

// Commands of a frame.
enum {
    mED_CMD_NONE = 0,
    mED_CMD_RIGHT = 1,
    mED_CMD_LEFT = 2,
    mED_CMD_UP = 3,
    mED_CMD_DOWN = 4,
    mED_CMD_END = 5,
    mED_CMD_BACKSPACE = 6,
    mED_CMD_EXCHANGE = 7,
    mED_CMD_INPUT = 8,
    mED_CMD_WAIT = 9
};

constexpr u16 mED_CODE_SPACE = 32, mED_CODE_BREAK = 205, mED_CODE_BLANK = 128;
constexpr s32 mED_UNIT_WIDTH = 12;
// The scratch copy of the insertion check holds this many units.
constexpr s32 mED_SCRATCH_UNITS = 1000;

typedef void (*mED_DRAW_PROC)(Submenu* submenu, Game_play* play, f32 x, f32 y);

struct Edit_Overlay {
    u8 stick_area;       // 0-7, 8 neutral
    u8 prev_stick_area;
    u8 stick_moved;
    u8 page_turn_timer;  // 6 down to 0
    u8 char_set;         // 0 hiragana, 1 symbols, 2 second kana, 3 alphabet, 4 numbers, 5 pictographs
    u8 page_offset;
    s16 consonant;       // kana row chosen, -1 none
    u32 held_buttons;    // B and pad directions of the last frame
    s16 blink_timer;     // 0-39
    s8 repeat_fast;
    s8 repeat_count;
    s8 repeat_wait;
    u8 command;
    u16 code;
    u8 consonant_anim;   // 0-5
    u8 changed;
    s16 cursor;          // in units from the buffer's start
    s16 columns;
    s16 lines;
    s16 line_width;      // pixels
    s16 length;          // units in use
    s16 exchange_code;   // -1 none
    s16 cursor_col;
    s16 cursor_line;
    s16 cursor_x;
    u8* text8;
    u16* text16;
    mED_DRAW_PROC end_code_draw;
    mED_DRAW_PROC cursor_draw;
    u8 repeat_stage;     // 0, 2 every 7 frames, 3 every 3 frames
    u8 wide;             // 16-bit text
    u8 alpha_only;       // alphabet-only keyboard
};
extern Edit_Overlay edit_ovl_data;

// The records of the two item-password screens, as the editor uses them.
struct PasswordMake_Overlay {
    s32 table;       // 0 the town name, 1 the person's name
    u8 length[2];
    u8 text[2][6];   // the town name, then the person's name
    s32 spare;       // cleared with the record
};
struct PasswordChk_Overlay {
    s32 line;        // 0 or 1
    u8 text[2][16];  // space-filled
};

typedef void (*mED_EDIT_FUNC)(Submenu* submenu, Menu_info* info);

// The trail byte of the Korean character being inserted (-1 none) and the
// units of the shown composition.
extern s32 mED_pc_pair_trail;
extern s32 mED_pc_preedit_len;

// Text access and layout.
u16 mED_get_str_data(const Edit_Overlay* ed, s32 index);
void mED_set_str_data(Edit_Overlay* ed, s32 index, u16 code);
s32 mED_strlen(const Edit_Overlay* ed, s32 count, u16 fill);
// 0 when the first count units fit the lines; 1 a line break, 2 a wrap
// would open one line more. The position after them goes to col, line, x.
s32 mED_get_col_line_width(const Edit_Overlay* ed, s16* col, s16* line, s16* x, s32 count);
void mED_set_idxcol_inLineWidth(Edit_Overlay* ed);
s32 mED_get_single_line_width(const Edit_Overlay* ed);
void mED_check_line_over(Edit_Overlay* ed);
s32 mED_pc_char_size(const Edit_Overlay* ed, s32 pos, s32 limit);
s32 mED_pc_prev_char_size(const Edit_Overlay* ed, s32 pos);
s32 mED_pc_char_width(const Edit_Overlay* ed, s32 pos, s32 size);

// The exchange (ornament) table: the code an exchange puts in place.
u16 mED_ornament(u16 code);
s16 mED_get_exchange_code(const Edit_Overlay* ed);
// The exchange code after a change (the password entry reaches over its
// line boundary).
void mED_recompute_exchange(Submenu* submenu, Edit_Overlay* ed, s32 kind);

// One run of the kind's edit function with this command, code and trail;
// the change of `length`.
s32 mED_pc_run(Submenu* submenu, Menu_info* info, mED_EDIT_FUNC func, s32 command, u16 code, s32 trail);
mED_EDIT_FUNC mED_edit_func_of(s32 kind);
// Takes every queued typing unit; true when one was taken.
s32 mED_pc_typing(Submenu* submenu, Menu_info* info, mED_EDIT_FUNC func);

// The keyboard: the sector of a stick angle and magnitude, the code of an
// entry, the code A would enter (-1 none).
u8 mED_stick_sector(s16 angle, f32 magnitude);
s32 mED_get_code(const Edit_Overlay* ed, s32 row, s32 pos, s32 ring);
s32 mED_get_now_code(const Edit_Overlay* ed);

// A keyboard picture: 16 x 16 of 4-bit texels.
constexpr s32 mED_KEY_TEX = 128;
struct Graph;
// The direction pad's picture for the buttons held: left, down, right, up,
// none.
s32 mED_pad_picture(u16 held);
// The keyboard's models at (x, y) for the buttons held.
void mED_KeyDraw(Graph* graph, const Edit_Overlay* ed, u16 held, f32 x, f32 y);

void mED_init(Submenu* submenu, Menu_info* info);
void mED_editor_ovl_init(Submenu* submenu);
void mED_editor_ovl_move(Submenu* submenu);
void mED_editor_ovl_draw(Submenu* submenu, Game_play* play);
void mED_cursol_draw(Submenu* submenu, Game_play* play, f32 x, f32 y);
void mED_endCode_draw(Submenu* submenu, Game_play* play, f32 x, f32 y);
