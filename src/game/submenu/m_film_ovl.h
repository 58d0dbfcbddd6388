// The film window (menu kind 33): a photo frame with a message box and a
// choice box, through which the player saves the picture just taken to the
// SD card (mode 0, opened by the shutter), or looks at and erases a stored
// picture (modes 1 and 2, the picture's number as value), and formats the
// card. Card work steps once per frame through the SD services, which
// answer 38 while busy; the outcome goes to the submenu's result value.
#pragma once
#include "m_submenu.h"

enum {
    mFL_MSG_NUM = 48,
    mFL_MSG_LINES = 7,
    mFL_LINE_LEN = 32,
    mFL_SEL_KINDS = 4,
    mFL_SEL_ANSWERS = 3,
    mFL_ANSWER_LEN = 16,
    mFL_CARD_WAIT = 112,   // the shortest card step, in frames
    mFL_READ_MAX = 933120, // the most a stored picture may take
};

// Message box steps.
enum {
    mFL_STRB_NONE,
    mFL_STRB_OPEN,
    mFL_STRB_CHK_CARD,
    mFL_STRB_READ,           // typing and the message's action
    mFL_STRB_SELECT,         // choice with a message per answer
    mFL_STRB_SELECT_PREVIEW, // choice setting the result value
    mFL_STRB_SELECT_ERASE,   // choice whose first answer erases
    mFL_STRB_SAVE,
    mFL_STRB_FORMAT,
    mFL_STRB_ERASE,
    mFL_STRB_CLOSE_SE_OFF,
    mFL_STRB_CLOSE,
};

// Choice box steps.
enum { mFL_SELB_NONE, mFL_SELB_OPEN, mFL_SELB_SELECT, mFL_SELB_CLOSE };

struct Film_Overlay {
    // message box
    u8 done;           // the shown lines are complete
    u8 wait_mark;
    u8 card_busy;
    u8 mode_kind;      // the open mode
    s32 msg;           // -1 none
    s32 first_line;    // first shown line, counting present lines only
    s32 shown[2];      // characters shown of the two shown lines
    s32 delay;
    f32 blink;
    u8 blink_alpha;
    s32 lines;         // lines of the block (1 or 2)
    u8 end;            // the last block of the message is shown
    s32 pending;       // message set after the opening, -1 none
    f32 scale;
    s32 step;
    s32 after_open;
    s32 drive;
    s32 format_flag;
    s32 opened_mode1;
    u8 acted;          // the action waits for the button no more
    // choice box
    f32 sel_scale;
    s32 sel_step;
    s32 sel_kind;
    s32 answer;
    f32 sel_size[6];   // width, height, box offset x, y, text offset x, y
    u8 drop_b;
    // card work
    s32 wait;
    s32 result;
    s32 service;
    u8* read_buf;
    void* picture;
};

struct mFL_message {
    u8 lines;
    u8 action;
    s8 target;
    s8 a;
    s8 b;
};
extern const mFL_message fl_strb_str_data[mFL_MSG_NUM];
extern const u8 fl_selb_answers[mFL_SEL_KINDS];
// The message lines and answers (game text; an unfilled line is left out).
extern u8 fl_strb_text[mFL_MSG_NUM][mFL_MSG_LINES][mFL_LINE_LEN];
extern u8 fl_selb_text[mFL_SEL_KINDS][mFL_SEL_ANSWERS][mFL_ANSWER_LEN];
// The lines and answers as the window shows them: the texts above, or in
// Korean mode the patch's, each with its length (0: left out).
struct mFL_text {
    const u8* text;
    u32 length;
};
extern mFL_text fl_strb_lines[mFL_MSG_NUM][mFL_MSG_LINES];
extern mFL_text fl_selb_lines[mFL_SEL_KINDS][mFL_SEL_ANSWERS];
// Sets them up; the construct does it each time the window opens.
void mFL_setup_texts(void);

extern Film_Overlay fl_ovl_data;
// The photo frame, the error picture, the message box and the choice box
// (disc data).
struct Gfx;
extern Gfx fil_win_wakuT_model[], fil_win_errT_model[], fil_win_mesT_model[], fil_win_selT_model[];

// The message a card step's result leads to (step save, format or erase),
// given the current drive.
s32 mFL_card_result_msg(s32 step, s32 result, s32 drive);
// The choice box's size and offsets for a kind.
void mFL_selb_size(s32 kind, f32 out[6]);

void mFL_film_ovl_init(Submenu* submenu);
void mFL_film_ovl_move(Submenu* submenu);
void mFL_film_ovl_draw(Submenu* submenu, Game_play* play);
